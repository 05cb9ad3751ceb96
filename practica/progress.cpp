// The progress file: one line per exercise, "NOMBRE si|no FALLOS PISTAS", after a comment line.
#include "practica/progress.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "platform/text/ascii.hpp"
#include "practica/course.hpp"

namespace practica {

namespace {

// Longer names are no exercise's: a line that long is damage, not a name.
constexpr std::size_t kLongestName = 64;

// A count of the file: digits only, no sign, within an int.
bool read_count(const std::string& word, int& count) {
  count = -1;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), count);
  return ec == std::errc() && end == word.data() + word.size() && count >= 0;
}

// A line "NOMBRE si|no FALLOS PISTAS"; files written before hints were counted have no
// PISTAS, which reads as no hint seen.
bool read_entry(std::string_view line, std::string& name, ExerciseProgress& p) {
  if (line.size() > kLongestName + 32) return false;
  std::istringstream in{std::string(line)};
  std::string passed, failures, hints, extra;
  if (!(in >> name >> passed >> failures)) return false;
  const bool have_hints = static_cast<bool>(in >> hints);
  if (in >> extra) return false;
  if (passed != "si" && passed != "no") return false;
  int failure_count = 0, hint_count = 0;
  if (!read_count(failures, failure_count) || (have_hints && !read_count(hints, hint_count))) return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F) return false;
  p.passed = passed == "si";
  p.failures = failure_count;
  p.hints = hint_count;
  return true;
}

bool write_all(int fd, const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t n = write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Progress Progress::load(const std::string& path) {
  Progress progress;
  const auto text = read_text_file(path);
  if (!text) return progress;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.front() == '#') continue;
    std::string name;
    ExerciseProgress p;
    if (!read_entry(line, name, p)) {
      progress.damaged_ = true;
      continue;
    }
    const auto [it, added] = progress.entries_.try_emplace(ascii::lowered(name), Entry{name, p});
    if (added) continue;
    // The same exercise twice: one entry, passed if either says so.
    progress.damaged_ = true;
    it->second.progress.passed = it->second.progress.passed || p.passed;
    it->second.progress.failures = std::max(it->second.progress.failures, p.failures);
    it->second.progress.hints = std::max(it->second.progress.hints, p.hints);
  }
  // A file cut short in the middle of a line is damaged too.
  if (!text->empty() && text->back() != '\n') progress.damaged_ = true;
  return progress;
}

Progress::Entry& Progress::entry(const std::string& exercise) {
  return entries_.try_emplace(ascii::lowered(exercise), Entry{exercise, {}}).first->second;
}

ExerciseProgress Progress::of(const std::string& exercise) const {
  const auto it = entries_.find(ascii::lowered(exercise));
  return it == entries_.end() ? ExerciseProgress{} : it->second.progress;
}

void Progress::record_pass(const std::string& exercise) { entry(exercise).progress.passed = true; }

int Progress::record_failure(const std::string& exercise) {
  int& failures = entry(exercise).progress.failures;
  if (failures < INT_MAX) ++failures;
  return failures;
}

int Progress::record_hint(const std::string& exercise, int available) {
  int& hints = entry(exercise).progress.hints;
  hints = hints < available ? hints + 1 : std::max(available, 1);  // then the last one again
  return hints;
}

bool Progress::save(const std::string& path) const {
  std::string text = "# Progreso de practica: ejercicio, superado (si o no), pruebas fallidas, pistas vistas.\n";
  for (const auto& [key, e] : entries_)
    text += e.name + ' ' + (e.progress.passed ? "si" : "no") + ' ' + std::to_string(e.progress.failures) + ' ' +
            std::to_string(e.progress.hints) + '\n';
  // A name of this run's own, so that two runs at once never write into one file.
  static std::atomic<int> saves{0};
  const std::string part = path + "." + std::to_string(getpid()) + "-" + std::to_string(++saves) + ".nuevo";
  const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // On the disk before it takes the old one's place, so that a crash leaves one or the other.
  const bool written = write_all(fd, text) && fsync(fd) == 0;
  if (close(fd) != 0 || !written || std::rename(part.c_str(), path.c_str()) != 0) {
    std::remove(part.c_str());
    return false;
  }
  return true;
}

ProgressLock::ProgressLock(const std::string& workspace) {
  fd_ = open(workspace.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

ProgressLock::~ProgressLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace practica
