// The lesson checker (--check): an author's mistakes found without playing, as FICHERO:LÍNEA:COLUMNA diagnostics.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "player/commands/lesson_check.hpp"

namespace player {

// Checks a lesson's bytes as the player would load and run them. `lesson_dir` is
// the lesson's own folder, where the files it names are looked for after the
// current folder, as the player looks for them; `lesson_file` the lesson's own
// file, to tell a lesson that starts a player on itself (empty: not known).
std::vector<Diagnostic> check_lesson(std::string_view bytes, const std::string& lesson_dir,
                                     const std::string& lesson_file = {});

// "FICHERO:LÍNEA:COLUMNA: error: mensaje" (or "aviso"), with a line end.
std::string format_diagnostic(const std::string& file, const Diagnostic& d);

// Checks each file and writes its diagnostics through `out` (UTF-8); a file that
// cannot be read gets one line through `err`. Returns 0 without errors (warnings
// allowed), 1 with errors, 2 when a file cannot be read.
using TextOut = std::function<void(std::string_view)>;
int check_files(const std::vector<std::string>& files, const TextOut& out, const TextOut& err);

}  // namespace player
