// The index's lessons, `practica clase` over a folder of homes, and the listings' folder that `paso` searches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practica/course.hpp"
#include "practica_run.hpp"
#include "support/scratch_dir.hpp"

using testing_support::fixture_course;
using testing_support::PracticaRun;
using testing_support::run_practica;
using testing_support::ScratchDir;

namespace class_view_test {

// Gives a plain bool, so a failed check would show just true or false; the callers stream the
// searched text after it for that reason.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CourseIndex, ReadsEachLessonWithItsExercises) {
  struct Row {
    const char* what;
    const char* index;
    std::vector<practica::IndexLesson> expected;
  };
  // Number 0 stands for a lesson without a number. Names met before a lesson line go into a lesson
  // 0 with an empty title, and a lesson that lists no names is still returned, with an empty list.
  const Row rows[] = {
      {"lessons with numbers and titles",
       "# comentario\nleccion 1 Primer programa\nSALUDO\n  CARTEL \n\nlección 10  Ficheros y línea de órdenes\nCONTAR\n",
       {{1, "Primer programa", {"SALUDO", "CARTEL"}}, {10, "Ficheros y línea de órdenes", {"CONTAR"}}}},
      {"an index of names only, as before", "# 1. Primer programa\nSALUDO\nCARTEL\n", {{0, "", {"SALUDO", "CARTEL"}}}},
      {"names before the first lesson, a lesson with no number, one with none listed",
       "SUELTO\nleccion Repaso\nA\nleccion 3 Vacía\n",
       {{0, "", {"SUELTO"}}, {0, "Repaso", {"A"}}, {3, "Vacía", {}}}},
  };
  for (const Row& row : rows) {
    // A new folder for each row, so that no row reads the index of the one before.
    ScratchDir course;
    course.write("practicas/INDICE", row.index);
    const auto lessons = practica::read_lessons(course.path());
    // ASSERT and not EXPECT: the loop below indexes row.expected by the size of lessons, and would
    // run past its end if the sizes differed.
    ASSERT_EQ(lessons.size(), row.expected.size()) << row.what;
    for (std::size_t i = 0; i < lessons.size(); ++i) {
      EXPECT_EQ(lessons[i].number, row.expected[i].number) << row.what;
      EXPECT_EQ(lessons[i].title, row.expected[i].title) << row.what;
      EXPECT_EQ(lessons[i].names, row.expected[i].names) << row.what;
    }
  }
}

// A folder of homes, as /home is: FOLDER/NAME/tizamar, each with its progress file.
struct ClassTest : ::testing::Test {
  ScratchDir dir;
  // The workspace given to run_practica is a path that is never created: the homes to read come
  // from the words alone.
  PracticaRun clase(const std::vector<std::string>& words) {
    std::vector<std::string> all{"clase"};
    all.insert(all.end(), words.begin(), words.end());
    return run_practica(all, fixture_course(), dir / "no-se-usa");
  }
};

TEST_F(ClassTest, ARowPerLearnerAColumnPerLessonChallengesLeftOut) {
  // SUMA is lesson 1; COPIA and the challenge LISTA lesson 2.
  dir.write("casas/ana/tizamar/.progreso", "# Progreso\nSUMA si 1 0\nCOPIA no 2 0\nLISTA si 0 0\n");
  // The name is in lower case and still counts for COPIA. With no line for SUMA, bea gets 0/0/1 in
  // L1 (passed, tried, not started) and 0/1/0 in L2.
  dir.write("casas/bea/tizamar/.progreso", "copia no 0 1\n");  // a hint seen is an attempt
  // The first line is well formed, but the damage in the second keeps dani out of the table
  // altogether.
  dir.write("casas/dani/tizamar/.progreso", "SUMA si 0 0\n\x01 basura\n");
  dir.mkdir("casas/eva/tizamar");  // never started: no progress file
  dir.mkdir("casas/otro");         // no workspace
  const std::string before = dir.read("casas/ana/tizamar/.progreso");

  PracticaRun r = clase({dir / "casas"});
  // Learners who can't be read are told on standard error and don't change the status while others
  // can be shown.
  EXPECT_EQ(r.status, 0) << r.err;
  // Every workspace is this user's: rows are named by their folders.
  EXPECT_TRUE(has(r.out, "Alumno  L1     L2\nana     1/0/0  0/1/0\nbea     0/0/1  0/1/0\n")) << r.out;
  // Lesson 2 lists two exercises but counts one, as LISTA is a challenge; so ana's pass in LISTA
  // leaves her L2 at 0/1/0 and not 1/1/0.
  EXPECT_TRUE(has(r.out, "L1   Primero (1 ejercicio)\nL2   Después (1 ejercicio)\n")) << r.out;
  EXPECT_FALSE(has(r.out, "dani")) << r.out;
  EXPECT_TRUE(has(r.err, "dani: el fichero de progreso")) << r.err;
  EXPECT_TRUE(has(r.err, "dañado")) << r.err;
  EXPECT_TRUE(has(r.err, "eva: no hay fichero de progreso")) << r.err;
  // It only reads.
  EXPECT_EQ(dir.read("casas/ana/tizamar/.progreso"), before);
  // Unlike `lista`, which replaces a damaged progress file, `clase` must leave a learner's file
  // byte for byte as it was.
  EXPECT_EQ(dir.read("casas/dani/tizamar/.progreso"), "SUMA si 0 0\n\x01 basura\n");

  // A workspace named by itself, and CSV for a spreadsheet.
  r = clase({"--csv", dir / "casas/ana/tizamar", dir / "casas/bea/tizamar"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The whole output is compared, so the legend of lessons must not appear in the CSV. The names
  // come from the folder above tizamar.
  EXPECT_EQ(r.out,
            "alumno,L1 superados,L1 intentados,L1 sin empezar,L2 superados,L2 intentados,L2 sin empezar\n"
            "ana,1,0,0,0,1,0\nbea,0,0,1,0,1,0\n");
}

TEST_F(ClassTest, BadWordsAndNoWorkspaceGiveStatusTwo) {
  dir.mkdir("vacia");
  struct Row {
    std::vector<std::string> words;
    const char* said;
  };
  // Both rows end in status 2, so the message is what tells a bad option from folders that hold no
  // workspace.
  const Row rows[] = {
      {{"--html", dir / "vacia"}, "no conozco la opción --html"},
      {{dir / "vacia", dir / "no-existe"}, "ninguna carpeta de trabajo"},
  };
  for (const Row& row : rows) {
    const PracticaRun r = clase(row.words);
    EXPECT_EQ(r.status, 2) << testing::PrintToString(row.words);
    EXPECT_TRUE(has(r.err, row.said)) << r.err;
  }
  const PracticaRun r = run_practica({"clase"}, fixture_course(), dir / "no-se-usa");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(has(r.err, "practica clase <carpeta>")) << r.err;
}

// `paso` finds a listing in the workspace's ejemplos/, where `terminal` puts them.
TEST(PasoListings, FoundInTheWorkspacesListingsFolder) {
  ScratchDir dir;
  // The listing goes in ejemplos/ under the workspace, while the command below gives its bare
  // name.
  dir.write("trabajo/ejemplos/solo_aqui.c", "int main(void)\n{\n    return 0;\n}\n");
  PracticaRun r = run_practica({"paso", "solo_aqui.c", "--texto"}, fixture_course(), dir / "trabajo");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  r = run_practica({"paso", "falta.c"}, fixture_course(), dir / "trabajo");
  EXPECT_EQ(r.status, 2);
  // The message must give the full path under ejemplos/, so the learner sees where the listing was
  // looked for.
  EXPECT_TRUE(has(r.err, dir / "trabajo/ejemplos/falta.c")) << r.err;
}

}  // namespace class_view_test
