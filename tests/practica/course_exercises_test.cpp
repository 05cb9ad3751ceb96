// Every exercise of the course, read from its index at run time: the solution passes, the
// starting file does not, and the deliberate fault is caught with the finding its EJERCICIO names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "practica/course.hpp"
#include "practica/exercise.hpp"
#include "practica_run.hpp"
#include "support/scratch_dir.hpp"

using practica::FindingKind;
using testing_support::fixture_course;
using testing_support::PracticaRun;
using testing_support::run_practica;
using testing_support::ScratchDir;

namespace {

// Feeds the names in a course index to a parameterised suite, which copies an exercise's sources
// one at a time into an empty workspace and judges the exit status and report of `practica
// probar`. Plain tests beside it compare the index with the folders on disk and look at the hints.
// The same checks serve the real course and a small test course, so a new line in either index
// brings its own test without a change here. The report is recognised by its Spanish phrases,
// which must therefore follow the program's wording.
const std::string kCourseFolder = std::string(TIZAMAR_SOURCE_DIR) + "/curso";

// Carries the course folder along with the name because the suite is instantiated for two courses,
// and a name alone would not say where to look.
struct ExerciseRef {
  std::string course;
  std::string name;
};

// Test names show the exercise, not the bytes of the parameter.
void PrintTo(const ExerciseRef& ref, std::ostream* os) { *os << ref.name; }

std::vector<ExerciseRef> exercises_of(const std::string& course) {
  std::vector<ExerciseRef> refs;
  for (const std::string& name : practica::read_index(course)) refs.push_back({course, name});
  return refs;
}

// What the report says for each kind of finding.
std::vector<std::string> phrases_of(FindingKind kind) {
  // There is no default case, so a compiler that checks enum switches can point at a new
  // FindingKind left out here. Such a kind would get an empty list, and says() would then answer
  // false for it.
  switch (kind) {
    case FindingKind::kSalida:
      return {"Su programa no escribe lo esperado", "no tiene lo esperado", "y no lo escribió", "escribió más de"};
    case FindingKind::kEstado:
      return {"termina con el estado"};
    case FindingKind::kTiempo:
      return {"no terminó en 2 segundos"};
    case FindingKind::kMemoria:
      return {"El comprobador de memoria detuvo su programa", "terminó de golpe por una señal"};
    case FindingKind::kFuga:
      return {"tiene una fuga de memoria"};
    case FindingKind::kCompilacion:
      return {"no se puede compilar"};
    case FindingKind::kAviso:
      return {"pero no está bien:\nel compilador ha encontrado"};
    case FindingKind::kProhibida:
      return {"El enunciado pide no usar"};
    case FindingKind::kRecursion:
      return {"() sea recursiva", "El enunciado pide una función recursiva"};
  }
  return {};
}

// One phrase is enough, since a kind can be worded in several ways: wrong output, for instance,
// may be text that differs, text that is missing or text in excess.
bool says(const std::string& report, FindingKind kind) {
  const std::vector<std::string> phrases = phrases_of(kind);
  return std::any_of(phrases.begin(), phrases.end(), [&](const std::string& p) { return report.find(p) != std::string::npos; });
}

class CourseExercise : public ::testing::TestWithParam<ExerciseRef> {
 protected:
  // `practica probar` on `source` (a file of the exercise's folder) as the learner's file.
  PracticaRun probar(const practica::Exercise& exercise, const std::string& source) {
    // A new workspace for each call, so that nothing an earlier run wrote can influence the next.
    // The source goes in under the name the exercise asks for, whatever it is called in the course
    // folder.
    ScratchDir workspace;
    workspace.write(exercise.fichero, ScratchDir::read_file(folder() + "/" + source));
    return run_practica({"probar", GetParam().name}, GetParam().course, workspace.path());
  }
  std::string folder() const { return practica::exercise_dir(GetParam().course, GetParam().name); }
};

}  // namespace

TEST_P(CourseExercise, SolutionPassesStartDoesNotFaultIsCaught) {
  const auto text = practica::read_text_file(folder() + "/EJERCICIO");
  // This must be an ASSERT: the next line dereferences the optional, as does the one after the
  // parse.
  ASSERT_TRUE(text) << folder();
  const auto parsed = practica::parse_exercise(*text);
  ASSERT_TRUE(parsed.exercise) << "EJERCICIO, línea " << parsed.error.line << ": " << parsed.error.message;
  const practica::Exercise& exercise = *parsed.exercise;

  const PracticaRun solution = probar(exercise, "solucion.c");
  EXPECT_EQ(solution.status, 0) << "solucion.c\n" << solution.out << solution.err;
  // Warnings teach the learner to write them; the reference solution has none.
  EXPECT_EQ(solution.out.find("El compilador avisa"), std::string::npos) << solution.out;

  const PracticaRun start = probar(exercise, "inicio.c");
  EXPECT_EQ(start.status, 1) << "inicio.c\n" << start.out << start.err;
  // Status 1 alone would also fit a file that does not compile, so that reason is ruled out
  // separately.
  EXPECT_FALSE(says(start.out, FindingKind::kCompilacion)) << "inicio.c must compile\n" << start.out;

  const PracticaRun fault = probar(exercise, "fallo.c");
  EXPECT_EQ(fault.status, 1) << "fallo.c\n" << fault.out << fault.err;
  EXPECT_TRUE(says(fault.out, exercise.fallo))
      << "fallo.c should give «" << practica::finding_key(exercise.fallo) << "»\n" << fault.out;
}

// The index and the folders agree, and each folder holds what an exercise needs.
void check_index(const std::string& course) {
  const std::vector<std::string> names = practica::read_index(course);
  std::vector<std::string> folders = practica::exercise_folders(course);
  std::vector<std::string> all_folders;
  for (const auto& entry : std::filesystem::directory_iterator(course + "/practicas"))
    if (entry.is_directory()) all_folders.push_back(entry.path().filename().string());
  // The iterator gives folders in no fixed order and comparing vectors depends on order, so this
  // side is sorted to match the list from exercise_folders().
  std::sort(all_folders.begin(), all_folders.end());
  EXPECT_EQ(all_folders, folders) << "a folder without EJERCICIO";
  for (const std::string& name : names) {
    EXPECT_TRUE(std::find(folders.begin(), folders.end(), name) != folders.end()) << name << " has no folder";
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name << " is listed twice";
    // The ranges are written out to accept ASCII alone, whatever the locale; a byte of an accented
    // letter fails.
    const auto capital = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; };
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), capital))
        << name << ": names are in capitals";
    for (const char* file : {"inicio.c", "solucion.c", "fallo.c"})
      EXPECT_TRUE(std::filesystem::is_regular_file(practica::exercise_dir(course, name) + "/" + file)) << name << "/" << file;
  }
  for (const std::string& folder : folders)
    EXPECT_TRUE(std::find(names.begin(), names.end(), folder) != names.end()) << folder << " is not in INDICE";
}

// `practica pista` leads from the idea to nearly the code: every course exercise has
// stages to go through, each its own.
TEST(CourseHints, EveryExerciseHasTwoHintsOrMore) {
  const std::vector<std::string> names = practica::read_index(kCourseFolder);
  // Without this an empty index would skip the loop and pass.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    const auto text = practica::read_text_file(practica::exercise_dir(kCourseFolder, name) + "/EJERCICIO");
    ASSERT_TRUE(text) << name;
    const auto parsed = practica::parse_exercise(*text);
    ASSERT_TRUE(parsed.exercise) << name << ", línea " << parsed.error.line << ": " << parsed.error.message;
    const std::vector<std::string>& hints = parsed.exercise->pistas;
    EXPECT_GE(hints.size(), 2u) << name;
    // Compares hint i with the ones before it. With hints A, B, A the count is 0 at i = 1 and 1 at
    // i = 2, which fails.
    for (std::size_t i = 1; i < hints.size(); ++i)
      EXPECT_EQ(std::count(hints.begin(), hints.begin() + static_cast<std::ptrdiff_t>(i), hints[i]), 0) << name << ": a hint twice";
  }
}

TEST(CourseIndex, EveryNameHasAFolderAndEveryFolderIsListed) { check_index(kCourseFolder); }
TEST(CourseIndex, TheTestExercisesToo) { check_index(fixture_course()); }

// GoogleTest takes only letters, digits and underscores in a parameter name. The cast matters
// because isalnum is undefined for a negative char. Two names that differ only in a replaced
// character would collide.
std::string readable_name(const ::testing::TestParamInfo<ExerciseRef>& info) {
  std::string name;
  for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// The prefixes Curso and Prueba keep the test names apart when both courses have an exercise of
// the same name.
INSTANTIATE_TEST_SUITE_P(Curso, CourseExercise, ::testing::ValuesIn(exercises_of(kCourseFolder)), readable_name);
INSTANTIATE_TEST_SUITE_P(Prueba, CourseExercise, ::testing::ValuesIn(exercises_of(fixture_course())), readable_name);
