// Files as the player sees them: DOS-style names, text reading, the first *.LEC of a folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// `name` inside `dir`; `name` alone when `dir` is empty.
std::string join_path(const std::string& dir, std::string_view name);

// The name as given when such a file exists; otherwise with a drive prefix
// dropped, '\' read as '/', and each component matched without regard to case.
// Returns the name unchanged when nothing matches.
std::string resolve_dos_path(std::string_view name);

// The name (without the folder) of the first regular, non-hidden file of `dir`
// whose name matches *.LEC in any case, in byte order of names; nullopt when
// there is none.
std::optional<std::string> find_first_lec(const std::string& dir = ".");

// A name a lesson gives, found as the player finds it: resolved from the current
// folder when a file (or folder) of that name is there; else resolved inside each
// of `dirs` in turn (an absolute name is looked for nowhere else); nullopt when
// nothing fits.
std::optional<std::string> find_named_file(std::string_view name, const std::vector<std::string>& dirs);
// The same, with the name unchanged when nothing fits.
std::string locate_named_file(std::string_view name, const std::vector<std::string>& dirs);

// The absolute form of the folder that holds `path` (the current folder for a bare name).
std::string absolute_folder_of(const std::string& path);

// True when both paths name one existing file (links followed), whatever names they give it.
bool same_file(const std::string& a, const std::string& b);

enum class ReadStatus { kOk, kCannotOpen, kReadError };

struct FileRead {
  ReadStatus status = ReadStatus::kOk;
  std::string bytes;  // the file's bytes as stored
};

// Asked after a failed read: true tries the same read again, false gives up.
using ReadErrorAnswer = std::function<bool()>;

class FileReader;

// Reads a whole file by the resolved name. A read error is retried while
// `on_read_error` answers true (without it, a read error is final).
FileRead read_file(std::string_view name, const ReadErrorAnswer& on_read_error = {});
// The same from an open reader, from its reading position to the end.
FileRead read_rest(FileReader& reader, const ReadErrorAnswer& on_read_error = {});

// Text as a lesson or listing reads it: CR dropped, Ctrl-Z ends the text,
// valid UTF-8 with non-ASCII characters converted to CP437.
std::string text_from_bytes(std::string_view bytes);

// A file open for reading in pieces, for readers that keep no second copy.
class FileReader {
 public:
  FileReader() = default;
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  virtual ~FileReader();

  // Opens the file by the resolved name; false when there is no readable regular file.
  bool open(std::string_view name);
  const std::string& path() const { return path_; }
  // The file's length in bytes when it was opened; 0 for a pipe or a device,
  // which have no length to seek to (regular() is false for them).
  std::int64_t length() const { return length_; }
  bool regular() const { return regular_; }
  // Reads up to `size` bytes at the reading position and moves on past them.
  // Returns the count (0 at the end), or -1 for a read error, which leaves the
  // position where it was so that the same read can be tried again.
  virtual long read(char* buffer, std::size_t size);

 private:
  int fd_ = -1;
  std::string path_;
  std::int64_t length_ = 0;
  std::int64_t position_ = 0;
  bool regular_ = false;
};

}  // namespace platform
