// The learner's progress: which exercises passed, how many tests failed and how many hints were seen, kept in the workspace.
#pragma once

#include <map>
#include <string>

namespace practica {

struct ExerciseProgress {
  bool passed = false;
  int failures = 0;
  int hints = 0;  // hints seen so far: the stage `practica pista` reached
};

// The name of the progress file inside the workspace.
inline constexpr const char* kProgressFileName = ".progreso";

// Exercise names are matched without regard to case, as the exercises are found.
class Progress {
 public:
  // Reads the file; a missing file is an empty progress. Lines that cannot be read
  // (or that name an exercise a second time) make it damaged(): the readable entries
  // are kept, those of one exercise merged, and the caller reports the fault and
  // saves, which replaces the damaged file.
  static Progress load(const std::string& path);

  bool damaged() const { return damaged_; }
  ExerciseProgress of(const std::string& exercise) const;
  void record_pass(const std::string& exercise);
  // Counts a failed test; returns the failures of the exercise so far, this one included.
  int record_failure(const std::string& exercise);
  // Counts one more hint seen, up to `available` (the exercise's hints); returns the
  // stage reached, from 1 to `available`: the hint to show now.
  int record_hint(const std::string& exercise, int available);

  // Writes the file through a temporary one of its own beside it; false when it cannot.
  bool save(const std::string& path) const;

 private:
  struct Entry {
    std::string name;  // as first written
    ExerciseProgress progress;
  };
  Entry& entry(const std::string& exercise);
  std::map<std::string, Entry> entries_;  // by the name in lower case
  bool damaged_ = false;
};

// Keeps other runs of practica from the workspace's progress between reading and
// writing it (otherwise two checks at once lose one's count): an advisory lock on the
// workspace folder itself, which adds no file. Where the file system has no locks,
// runs go on without.
class ProgressLock {
 public:
  explicit ProgressLock(const std::string& workspace);
  ~ProgressLock();
  ProgressLock(const ProgressLock&) = delete;
  ProgressLock& operator=(const ProgressLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace practica
