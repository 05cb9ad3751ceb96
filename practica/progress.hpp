// The learner's progress: which exercises passed and how many tests failed, kept in the workspace.
#pragma once

#include <map>
#include <string>

namespace practica {

struct ExerciseProgress {
  bool passed = false;
  int failures = 0;
};

// The name of the progress file inside the workspace.
inline constexpr const char* kProgressFileName = ".progreso";

class Progress {
 public:
  // Reads the file; a missing file is an empty progress. Lines that cannot be read
  // make it damaged(): the readable entries are kept, and the caller reports the
  // fault and saves, which replaces the damaged file.
  static Progress load(const std::string& path);

  bool damaged() const { return damaged_; }
  ExerciseProgress of(const std::string& exercise) const;
  void record_pass(const std::string& exercise);
  // Counts a failed test; returns the failures of the exercise so far, this one included.
  int record_failure(const std::string& exercise);

  // Writes the file through a temporary one beside it; false when it cannot.
  bool save(const std::string& path) const;

 private:
  std::map<std::string, ExerciseProgress> entries_;
  bool damaged_ = false;
};

}  // namespace practica
