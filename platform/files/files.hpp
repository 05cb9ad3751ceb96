// Files as the player sees them: DOS-style names, text reading, the first *.LEC of a folder.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The name as given when such a file exists; otherwise with a drive prefix
// dropped, '\' read as '/', and each component matched without regard to case.
// Returns the name unchanged when nothing matches.
std::string resolve_dos_path(std::string_view name);

// The first regular, non-hidden file of `dir` whose name matches *.LEC in any
// case, in byte order of names; nullopt when there is none.
std::optional<std::string> find_first_lec(const std::string& dir = ".");

enum class ReadStatus { kOk, kCannotOpen, kReadError };

struct FileRead {
  ReadStatus status = ReadStatus::kOk;
  std::string bytes;  // the file's bytes as stored
};

// Reads a whole file by the resolved name.
FileRead read_file(std::string_view name);

// Text as a lesson or listing reads it: CR dropped, Ctrl-Z ends the text,
// valid UTF-8 with non-ASCII characters converted to CP437.
std::string text_from_bytes(std::string_view bytes);

// Tests make reads fail: the hook gets the resolved path and returns true for a read error.
void set_read_failure_hook(std::function<bool(const std::string& path)> hook);

}  // namespace platform
