// The teacher's view of a class: finding the learners' workspaces and tabulating their progress by lesson.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "practica/progress.hpp"

namespace practica {

// A lesson as a column of the table: the exercises that count in it (challenges do not).
struct LessonColumn {
  int number = 0;  // 0: the exercises the index names before any lesson
  std::string title;
  std::vector<std::string> exercises;
};

// One learner: the name their row shows and the progress read from their workspace.
struct LearnerRow {
  std::string name;
  Progress progress;
};

// A lesson's exercises for one learner: passed; tried (not passed, but a test failed or
// a hint was seen); untouched.
struct LessonCount {
  int passed = 0;
  int tried = 0;
  int untouched = 0;
};
LessonCount count_lesson(const Progress& progress, const std::vector<std::string>& exercises);

enum class ClassFormat { kTable, kCsv };

// The whole class: a row per learner, a column per lesson. As a table, each cell is
// "superados/intentados/sin empezar" under the lesson's "L1", with a legend of the
// lessons below; as CSV, three columns a lesson, for a spreadsheet.
std::string class_table(const std::vector<LessonColumn>& lessons, const std::vector<LearnerRow>& learners,
                        ClassFormat format);

// A workspace found for the class view, and the name of its row.
struct ClassWorkspace {
  std::string path;
  std::string name;
};

// The workspaces of `folders`: a folder that holds a progress file is one; otherwise
// those one level down, FOLDER/*/tizamar (as in /home). Rows are named by each
// workspace's owner (the user name of its uid) when no two share one; otherwise by the
// folder's name (of FOLDER/ana/tizamar: ana). What yields none is named on `err`.
std::vector<ClassWorkspace> class_workspaces(const std::vector<std::string>& folders, std::ostream& err);

}  // namespace practica
