// DOS-style file names and text reading: placeholder.
#include "files.hpp"

namespace platform {

// Gives fixed answers: names and bytes come back unchanged, the folder search finds nothing, reads
// report that the file cannot be opened, and the hook is ignored.
std::string resolve_dos_path(std::string_view name) { return std::string(name); }
std::optional<std::string> find_first_lec(const std::string&) { return std::nullopt; }
FileRead read_file(std::string_view) { return FileRead{ReadStatus::kCannotOpen, {}}; }
std::string text_from_bytes(std::string_view bytes) { return std::string(bytes); }
void set_read_failure_hook(std::function<bool(const std::string&)>) {}

}  // namespace platform
