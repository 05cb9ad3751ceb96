// Where the course and the learner's workspace are, the exercise index, and copying files in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace practica {

// The course folder (the one that holds practicas/): $TIZAMAR_CURSO when set; else
// the installed course as seen from this program's folder; else, for a program run
// from the build tree, the source tree's curso/; else the installed course's own
// path. nullopt when none of them holds practicas/.
std::optional<std::string> find_course();

// The places find_course tries, in order, for messages and tests.
std::vector<std::string> course_candidates();

// One lesson of the index, as its line `leccion N TÍTULO` opens it, with the exercises
// named after that line. Exercises named before any such line (an index without
// lessons) make a lesson of number 0 and no title.
struct IndexLesson {
  int number = 0;
  std::string title;
  std::vector<std::string> names;
};

// curso/practicas/INDICE: one exercise name a line, in course order, each lesson's
// exercises after its `leccion` line (`lección` is read too); blank lines and '#' lines
// skipped, blanks around a name dropped. Empty when there is no index.
std::vector<IndexLesson> read_lessons(const std::string& course);

// The names of the index in course order, whatever their lessons.
std::vector<std::string> read_index(const std::string& course);

// The exercise folders under practicas/ (each holding an EJERCICIO), sorted.
std::vector<std::string> exercise_folders(const std::string& course);

// The folder name of the exercise called `name` in any case, or nullopt.
std::optional<std::string> find_exercise(const std::string& course, const std::string& name);

std::string exercise_dir(const std::string& course, const std::string& folder);

// $TIZAMAR_WORKSPACE when set and not empty, else $HOME/tizamar.
std::string workspace_dir();

// The folder of the workspace where `practica terminal` puts the course's listings.
inline constexpr const char* kListingsFolder = "ejemplos";

// Makes the folder (and its parents) when missing; false with a reason otherwise.
bool ensure_dir(const std::string& dir, std::string& error);

// Copies `from` to `to` when `to` does not exist yet; never replaces a file.
// True when `to` exists afterwards.
bool copy_if_missing(const std::string& from, const std::string& to, std::string& error);

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> read_text_file(const std::string& path);

// Writes the file whole, replacing what it held; 0, or the reason (an errno) it could not be written.
int write_file(const std::string& path, std::string_view bytes);

// True for a C listing whose every #include names a standard C header, so that a
// compiler of today builds it (the PC console and graphics listings do not).
bool is_standard_listing(const std::string& source);

}  // namespace practica
