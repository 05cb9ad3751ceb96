// Loading a lesson file into stored lines and labels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/system/files.hpp"
#include "player/state/lesson.hpp"
#include "player/state/services.hpp"

namespace player {

enum class LoadFault { kNone, kCannotRead, kNoMemory, kTooManyLabels };

// Reads the file through `services` and stores its lines into `lesson` (left as
// it was on a fault). A failed read asks `on_read_error` whether to read again.
LoadFault load_lesson_text(Services& services, const std::string& name, Lesson& lesson,
                           const platform::ReadErrorAnswer& on_read_error);

// Splits a file's bytes into stored lines as the loader does (CR dropped, Ctrl-Z
// ends, valid UTF-8 converted to CP437, lines cut at 239 characters); labels are
// collected into `labels`. Returns false when more than 1000 labels were found.
// `file_lines`, when given, gets the file's line number (from 1) of every stored
// line, in order: a cut line's pieces share their line's number.
bool build_lesson_text(std::string_view text, Lesson& lesson, std::vector<int>* file_lines = nullptr);

}  // namespace player
