// DOS-style file names, whole-file and piecewise reading, and the *.LEC search.
#include "files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cerrno>
#include <vector>

#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"
#include "platform/text/file_text.hpp"

namespace platform {

namespace {

// Finds files by DOS-style names and reads them. A name is tried as written first, then with its
// drive and backslashes translated, and last by walking the path and comparing folder entries
// without regard to case. Searches over several folders build on that resolution and test
// existence afterwards, because an unresolved name comes back unchanged. FileReader opens the
// resolved path and keeps its own reading position, which the whole-file functions rely on to
// repeat a failed read.
bool exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// Names in a folder, in byte order.
std::vector<std::string> folder_names(const std::string& dir) {
  std::vector<std::string> names;
  // An empty folder name means the current folder; one that cannot be opened yields an empty list,
  // so callers see no match rather than an error.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return names;
  while (const dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  // readdir gives no fixed order; sorting makes the choice repeatable when names differ only in
  // case, with "A.LEC" before "a.lec".
  std::sort(names.begin(), names.end());
  return names;
}

// Matches each component of `path` without regard to case, from `root` ("" or "/").
std::optional<std::string> match_components(const std::string& root, std::string_view path) {
  std::string result = root;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string component(path.substr(start, slash - start));
    start = slash + 1;
    // Leading, doubled and trailing slashes give empty components, which are skipped.
    if (component.empty()) continue;
    const std::string direct = join_path(result, component);
    // An exact spelling wins over a case-blind match, and it spares listing the folder.
    if (component == "." || component == ".." || exists(direct)) {
      result = direct;
      continue;
    }
    std::optional<std::string> found;
    for (const std::string& n : folder_names(result))
      if (ascii::equal_ignoring_case(n, component)) {
        found = n;
        break;
      }
    if (!found) return std::nullopt;
    result = join_path(result, *found);
  }
  // A path with no components, such as "/", has matched nothing.
  if (result.empty() || result == root) return std::nullopt;
  return result;
}

}  // namespace

std::string join_path(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

std::string resolve_dos_path(std::string_view name) {
  const std::string given(name);
  if (given.empty() || exists(given)) return given;
  std::string path = given;
  if (ascii::has_drive_prefix(path)) path.erase(0, 2);
  // Noted before the slashes are turned round, since afterwards "\X" and "/X" look the same. For
  // "C:\LEC\A.TXT" the path becomes "/LEC/A.TXT", is tried from the real root, and then as
  // "LEC/A.TXT" from the current folder.
  const bool dos_rooted = !path.empty() && path[0] == '\\';
  std::replace(path.begin(), path.end(), '\\', '/');
  if (exists(path)) return path;
  const bool rooted = !path.empty() && path[0] == '/';
  if (auto found = match_components(rooted ? "/" : "", path)) return *found;
  // The root of a lesson's disk is the folder the course is played from.
  if (dos_rooted)
    if (auto found = match_components("", path)) return *found;
  return given;
}

std::optional<std::string> find_first_lec(const std::string& dir) {
  for (const std::string& n : folder_names(dir)) {
    // The length test comes before the subtraction, which would wrap round for names shorter than
    // four characters.
    if (n[0] == '.' || n.size() < 4 || !ascii::equal_ignoring_case(std::string_view(n).substr(n.size() - 4), ".lec"))
      continue;
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts, while a folder named
    // "X.LEC" is passed over.
    if (::stat(join_path(dir, n).c_str(), &st) == 0 && S_ISREG(st.st_mode)) return n;
  }
  return std::nullopt;
}

std::optional<std::string> find_named_file(std::string_view name, const std::vector<std::string>& dirs) {
  if (name.empty()) return std::nullopt;
  const std::string here = resolve_dos_path(name);
  // Resolution may hand back the name unmatched, so only this test tells a find from a miss.
  if (exists(here)) return here;
  std::string written(name);
  if (ascii::has_drive_prefix(written)) written.erase(0, 2);
  // A DOS name from the disk's root (\FUENTES) is read from each folder too; only
  // a Unix absolute name is looked for nowhere else.
  if (!written.empty() && written[0] == '/') return std::nullopt;
  // Leading slashes are stripped next so that "\FUENTES" joins onto each folder as "FUENTES".
  std::replace(written.begin(), written.end(), '\\', '/');
  while (!written.empty() && written[0] == '/') written.erase(0, 1);
  if (written.empty()) return std::nullopt;
  for (const std::string& dir : dirs) {
    // An empty entry would mean the current folder, already tried above.
    if (dir.empty()) continue;
    const std::string there = resolve_dos_path(join_path(dir, written));
    if (exists(there)) return there;
  }
  return std::nullopt;
}

std::string locate_named_file(std::string_view name, const std::vector<std::string>& dirs) {
  if (auto found = find_named_file(name, dirs)) return *found;
  return std::string(name);
}

std::string absolute_folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // A bare name gives ".", "/a.lec" gives "/" rather than an empty string, and "x/a.lec" gives
  // "x".
  std::string dir = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
  char resolved[PATH_MAX];
  // If the folder cannot be resolved, it is returned as written, possibly still relative.
  if (::realpath(dir.c_str(), resolved) != nullptr) return resolved;
  return dir;
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileReader::open(std::string_view name) {
  // A reader can be reused: the earlier descriptor is closed and the position rewound before the
  // new name is tried.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_ = resolve_dos_path(name);
  position_ = 0;
  length_ = 0;
  if (path_.empty()) return false;
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // Opening a folder read-only succeeds on Unix, so it has to be refused here. fstat asks about
  // the descriptor itself, not whatever the path names by now.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  regular_ = S_ISREG(st.st_mode);
  length_ = regular_ ? static_cast<std::int64_t>(st.st_size) : 0;
  return true;
}

long FileReader::read(char* buffer, std::size_t size) {
  if (fd_ < 0) return -1;
  for (;;) {
    // Pipes and devices cannot be read at a position: they go on where they are.
    const ssize_t n = regular_ ? ::pread(fd_, buffer, size, static_cast<off_t>(position_)) : ::read(fd_, buffer, size);
    if (n >= 0) {
      position_ += n;
      return static_cast<long>(n);
    }
    // An interrupted call is repeated here, without reaching the caller's error answer.
    if (errno != EINTR) return -1;
  }
}

FileRead read_file(std::string_view name, const ReadErrorAnswer& on_read_error) {
  FileReader reader;
  if (!reader.open(name)) return FileRead{ReadStatus::kCannotOpen, {}};
  return read_rest(reader, on_read_error);
}

FileRead read_rest(FileReader& reader, const ReadErrorAnswer& on_read_error) {
  FileRead result;
  // Only a starting size: pipes report 0, and the loop runs until a read returns 0, whatever the
  // length was.
  result.bytes.reserve(static_cast<std::size_t>(reader.length()));
  std::vector<char> buffer(65536);
  for (;;) {
    const long n = reader.read(buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0) {
      // The position has not moved, so for a regular file going round again asks for the same
      // bytes, and those already gathered stay.
      if (on_read_error && on_read_error()) continue;
      // Giving up discards the part already read; a caller never receives a truncated file as if
      // whole.
      return FileRead{ReadStatus::kReadError, {}};
    }
    result.bytes.append(buffer.data(), static_cast<std::size_t>(n));
  }
  return result;
}

std::string text_from_bytes(std::string_view bytes) {
  cp437::FileText text(bytes);
  std::string out;
  // Reserves for the unconverted size; dropped CRs and an early Ctrl-Z make the result shorter.
  out.reserve(bytes.size());
  char byte = 0;
  bool converted = false;
  while (text.next(byte, converted)) out += byte;
  return out;
}

}  // namespace platform
