// The course's place on disk, its exercise index, the workspace and careful copying.
#include "practica/course.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/system/environment.hpp"
#include "platform/system/process.hpp"
#include "platform/text/ascii.hpp"

#ifndef TIZAMAR_COURSE_DIR
#define TIZAMAR_COURSE_DIR ""
#endif
#ifndef TIZAMAR_COURSE_FROM_BIN
#define TIZAMAR_COURSE_FROM_BIN ""
#endif
#ifndef TIZAMAR_BUILD_BIN_DIR
#define TIZAMAR_BUILD_BIN_DIR ""
#endif
#ifndef TIZAMAR_SOURCE_COURSE_DIR
#define TIZAMAR_SOURCE_COURSE_DIR ""
#endif

namespace fs = std::filesystem;

namespace practica {

namespace {

// Only the bytes a to z change, whatever the locale. The bytes of an accented letter in UTF-8 pass
// unchanged, so names that differ in the case of such a letter do not match.
char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Sizes are compared first because std::equal is given no end for b and would read past it if b
// were shorter.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x) == fold(y); });
}

// The error_code overload turns a missing or unreadable path into false instead of an exception,
// so find_course goes on to the next place.
bool holds_exercises(const std::string& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_directory(fs::path(dir) / "practicas", ec);
}

// Compares the folders themselves, not their spelling, so a symbolic link to the same folder
// matches too.
bool same_folder(const std::string& a, const std::string& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}

}  // namespace

// A value in TIZAMAR_CURSO stands alone in the list: when it holds no practicas/, find_course
// gives nullopt and does not fall back on an installed course.
std::vector<std::string> course_candidates() {
  std::vector<std::string> places;
  if (auto env = platform::get_env("TIZAMAR_CURSO"); env && !env->empty()) return {*env};
  const std::string own = platform::own_dir();
  // lexically_normal works on the text alone, without looking at the disk: /opt/x/bin joined with
  // ../share/y becomes /opt/x/share/y.
  if (!own.empty() && std::string_view(TIZAMAR_COURSE_FROM_BIN).size() > 0)
    places.push_back((fs::path(own) / TIZAMAR_COURSE_FROM_BIN).lexically_normal().string());
  // The source tree counts only when the running program lies in the build's own folder of
  // programs, so an installed copy does not pick it up.
  if (same_folder(own, TIZAMAR_BUILD_BIN_DIR)) places.emplace_back(TIZAMAR_SOURCE_COURSE_DIR);
  if (std::string_view(TIZAMAR_COURSE_DIR).size() > 0) places.emplace_back(TIZAMAR_COURSE_DIR);
  return places;
}

std::optional<std::string> find_course() {
  for (const std::string& place : course_candidates())
    if (holds_exercises(place)) return place;
  return std::nullopt;
}

// An empty file gives an empty string, not nullopt: inserting no bytes sets the fail state of s,
// not that of in.
std::optional<std::string> read_text_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

int write_file(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = 0;
  for (std::size_t at = 0; at < bytes.size() && error == 0;) {
    // write may take fewer bytes than offered, so at advances by what it took and the loop offers
    // the rest. An interrupted call (EINTR) leaves at where it was and is tried again.
    const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) at += static_cast<std::size_t>(n);
  }
  // close can report a failure that write did not, so its result counts too, unless an earlier
  // error is already held.
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

std::vector<IndexLesson> read_lessons(const std::string& course) {
  std::vector<IndexLesson> lessons;
  const auto text = read_text_file((fs::path(course) / "practicas" / "INDICE").string());
  if (!text) return lessons;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    const std::string name(ascii::trimmed(line));
    if (name.empty() || name.front() == '#') continue;
    std::string_view rest;
    // The blank after the word is required, so an exercise called lecciones stays a name. A bare
    // leccion does too, since trimming has removed any blank after it. rest points into name and
    // is valid only while name lives.
    for (std::string_view word : {std::string_view("leccion"), std::string_view("lección")})
      if (name.compare(0, word.size(), word) == 0 && name.size() > word.size() &&
          (name[word.size()] == ' ' || name[word.size()] == '\t'))
        rest = std::string_view(name).substr(word.size());
    // An exercise name joins the last lesson opened; the first name of an index without lessons
    // opens the one of number 0.
    if (rest.empty()) {
      if (lessons.empty()) lessons.emplace_back();
      lessons.back().names.push_back(name);
      continue;
    }
    // "leccion 7 Caracteres y cadenas": the number, then the title.
    IndexLesson lesson;
    std::string title(ascii::trimmed(rest));
    // At most six digits are counted, which keeps std::stoi within int. With seven, a digit
    // follows the count, the test below fails and the whole text becomes the title.
    std::size_t digits = 0;
    while (digits < title.size() && digits < 6 && title[digits] >= '0' && title[digits] <= '9') ++digits;
    // "7 Caracteres y cadenas" gives number 7 and the rest as title, and "7" alone an empty title.
    // "3D" is no number, as no blank follows the digit, so it stays whole in the title with number
    // 0.
    if (digits > 0 && (digits == title.size() || title[digits] == ' ' || title[digits] == '\t')) {
      lesson.number = std::stoi(title.substr(0, digits));
      title = ascii::trimmed(std::string_view(title).substr(digits));
    }
    lesson.title = std::move(title);
    lessons.push_back(std::move(lesson));
  }
  return lessons;
}

std::vector<std::string> read_index(const std::string& course) {
  std::vector<std::string> names;
  for (const IndexLesson& lesson : read_lessons(course)) names.insert(names.end(), lesson.names.begin(), lesson.names.end());
  return names;
}

std::vector<std::string> exercise_folders(const std::string& course) {
  std::vector<std::string> folders;
  std::error_code ec;
  // With an error code, a missing practicas/ gives an iterator already at its end, and so an empty
  // list.
  for (const auto& entry : fs::directory_iterator(fs::path(course) / "practicas", ec)) {
    std::error_code e2;
    if (entry.is_directory(e2) && fs::is_regular_file(entry.path() / "EJERCICIO", e2))
      folders.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting also settles which folder find_exercise picks when
  // several match in another case.
  std::sort(folders.begin(), folders.end());
  return folders;
}

// Returns the spelling on disk, not the one typed. The name is only matched against listed
// folders, so one holding a slash finds nothing.
std::optional<std::string> find_exercise(const std::string& course, const std::string& name) {
  if (name.empty()) return std::nullopt;
  const std::vector<std::string> folders = exercise_folders(course);
  // The exact spelling first, so that two folders differing only in case stay reachable.
  for (const std::string& f : folders)
    if (f == name) return f;
  for (const std::string& f : folders)
    if (same_name(f, name)) return f;
  return std::nullopt;
}

std::string exercise_dir(const std::string& course, const std::string& folder) {
  return (fs::path(course) / "practicas" / folder).string();
}

std::string workspace_dir() {
  if (auto env = platform::get_env("TIZAMAR_WORKSPACE"); env && !env->empty()) return *env;
  const auto home = platform::get_env("HOME");
  // Without a HOME the workspace is tizamar under the current folder.
  return (fs::path(home && !home->empty() ? *home : ".") / "tizamar").string();
}

bool ensure_dir(const std::string& dir, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    error = "no se puede crear la carpeta " + dir + ": " + ec.message();
    return false;
  }
  return true;
}

bool copy_if_missing(const std::string& from, const std::string& to, std::string& error) {
  std::error_code ec;
  // symlink_status does not follow links, so even a link that points nowhere counts as existing
  // and is left alone.
  if (fs::exists(fs::symlink_status(to, ec))) return true;
  const auto bytes = read_text_file(from);
  if (!bytes) {
    error = "no se puede leer " + from;
    return false;
  }
  // Written under a passing name and linked into place, so that a file made meanwhile
  // is never replaced and a half-written copy never stands under the real name.
  const std::string part = to + ".copiando";
  {
    // The inner block closes the stream before the file is linked. A failed open needs no test of
    // its own, because flush then reports failure as well.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    if (!out.flush()) {
      fs::remove(part, ec);
      error = "no se puede escribir " + to;
      return false;
    }
  }
  // Making a hard link fails when the name is taken, and that failure is what protects a file made
  // since the first check.
  fs::create_hard_link(part, to, ec);
  std::error_code ignored;
  // A file system without hard links (a memory stick) gets the copy renamed into
  // place, once more only when nothing stands under the name.
  if (ec && !fs::exists(fs::symlink_status(to, ignored))) fs::rename(part, to, ec);
  // ec now holds the outcome of the link or, if that was tried, of the rename. When another file
  // took the name meanwhile, ec stays set, yet the check below finds the file and the result is
  // true.
  const bool linked = !ec;
  // After a link this drops the second name and the content stays under the real one; after a
  // rename there is nothing left to remove.
  fs::remove(part, ignored);
  if (!linked && !fs::exists(fs::symlink_status(to, ignored))) {
    error = "no se puede escribir " + to + ": " + ec.message();
    return false;
  }
  return true;
}

bool is_standard_listing(const std::string& source) {
  // The size is written out: a header added to the list needs it raised, and a size too large
  // would leave empty names at the end.
  static constexpr std::array<std::string_view, 29> kStandard = {
      "assert.h", "complex.h", "ctype.h",    "errno.h",    "fenv.h",   "float.h",     "inttypes.h", "iso646.h",
      "limits.h", "locale.h",  "math.h",     "setjmp.h",   "signal.h", "stdalign.h",  "stdarg.h",   "stdatomic.h",
      "stdbool.h", "stddef.h", "stdint.h",   "stdio.h",    "stdlib.h", "stdnoreturn.h", "string.h", "tgmath.h",
      "threads.h", "time.h",   "uchar.h",    "wchar.h",    "wctype.h"};
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) {
    std::string_view l = line;
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    // Lines that are not directives, and directives other than include, do not matter, so a
    // listing with no include at all gives true.
    if (l.substr(0, 1) != "#") continue;
    l.remove_prefix(1);
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    if (l.substr(0, 7) != "include") continue;
    const std::size_t open = l.find('<');
    const std::size_t close = l.find('>');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) continue;
    // From "# include <stdio.h>" this takes stdio.h. The comparison is exact, so a header with a
    // folder, such as sys/types.h, is not in the list and ends the search with false.
    const std::string_view header = l.substr(open + 1, close - open - 1);
    if (std::find(kStandard.begin(), kStandard.end(), header) == kStandard.end()) return false;
  }
  return true;
}

}  // namespace practica
