// The window a lesson offers an exercise in shows the statement practica shows and
// names the learner's file: an exercise edited in one place and not the other would
// set the learner one task and check another.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/course_walk.hpp"

using testing_support::kCourse;
using testing_support::read_whole_file;

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Exercise {
  std::string file;                    // its fichero: key
  std::vector<std::string> statement;  // its enunciado block, empty lines at the end dropped
};

Exercise read_exercise(const std::string& name) {
  Exercise exercise;
  bool in_statement = false;
  for (const std::string& line : lines_of(read_whole_file(kCourse / "practicas" / name / "EJERCICIO"))) {
    if (line.rfind("fichero:", 0) == 0) exercise.file = line.substr(line.find_first_not_of(' ', 8));
    if (line.rfind("---", 0) == 0) {
      in_statement = line == "--- enunciado";
      continue;
    }
    if (in_statement) exercise.statement.push_back(line);
  }
  while (!exercise.statement.empty() && exercise.statement.back().empty()) exercise.statement.pop_back();
  return exercise;
}

// The names of INDICE, each with the number of the `leccion N Título` line above it.
std::vector<std::string> index_names(std::map<std::string, int>* lesson_of = nullptr) {
  std::vector<std::string> names;
  int lesson = 0;
  for (const std::string& line : lines_of(read_whole_file(kCourse / "practicas" / "INDICE"))) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("leccion ", 0) == 0) {
      lesson = std::stoi(line.substr(8));
      continue;
    }
    names.push_back(line);
    if (lesson_of != nullptr) (*lesson_of)[line] = lesson;
  }
  return names;
}

// What an exercise window shows: its text lines from the title to "Su programa es",
// the two columns of margin dropped and each doubled slash of the markup read as one.
struct Window {
  std::string lesson;
  std::vector<std::string> statement;
  std::string file_line;
};

std::map<std::string, std::vector<Window>> exercise_windows() {
  std::map<std::string, std::vector<Window>> windows;
  for (const auto& entry : std::filesystem::directory_iterator(kCourse)) {
    if (entry.path().extension() != ".LEC") continue;
    const auto lines = lines_of(read_whole_file(entry.path()));
    for (std::size_t at = 0; at < lines.size(); ++at) {
      const std::string title = "/t Ejercicio: ";
      if (lines[at].rfind(title, 0) != 0) continue;
      Window w{entry.path().filename().string(), {}, {}};
      for (std::size_t i = at + 2; i < lines.size() && lines[i].rfind('"', 0) == 0; ++i) {
        std::string text = lines[i].substr(1);
        if (text.rfind("  Su programa es ", 0) == 0) {
          w.file_line = text;
          break;
        }
        for (std::size_t slash = text.find("//"); slash != std::string::npos; slash = text.find("//", slash + 1))
          text.erase(slash, 1);
        w.statement.push_back(text.rfind("  ", 0) == 0 ? text.substr(2) : text);
      }
      while (!w.statement.empty() && w.statement.back().empty()) w.statement.pop_back();
      windows[lines[at].substr(title.size())].push_back(w);
    }
  }
  return windows;
}

}  // namespace

TEST(CourseExercises, EachIsOfferedInOneLessonWithItsStatementAndItsFile) {
  const auto windows = exercise_windows();
  std::map<std::string, int> lesson_of;
  const std::vector<std::string> names = index_names(&lesson_of);
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto found = windows.find(name);
    ASSERT_NE(found, windows.end()) << "no lesson offers it";
    ASSERT_EQ(found->second.size(), 1u) << "offered by more than one window";
    const Window& w = found->second.front();
    SCOPED_TRACE(w.lesson);
    const Exercise exercise = read_exercise(name);
    ASSERT_FALSE(exercise.statement.empty());
    EXPECT_EQ(w.statement, exercise.statement);
    EXPECT_EQ(w.file_line, "  Su programa es /h/" + exercise.file + "/n/, en su carpeta de trabajo.");
    // INDICE puts it under the lesson that offers it: L05FUNC.LEC is lesson 5.
    EXPECT_EQ(lesson_of[name], std::stoi(w.lesson.substr(1, 2))) << "INDICE's lesson line";
  }
  for (const auto& [name, shown] : windows)
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << shown.front().lesson << " offers " << name
                                                                        << ", which INDICE does not list";
}
