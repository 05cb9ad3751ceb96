// Names a lesson gives, found from the current folder and then from the lesson's own; the course played from anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/files.hpp"
#include "platform/system/process.hpp"
#include "platform/text/cp437.hpp"
#include "player/run/startup.hpp"
#include "support/headless_player.hpp"
#include "support/scratch_dir.hpp"

using namespace cp437::literals;
using testing_support::HeadlessPlayer;
using testing_support::RunEnd;
using testing_support::ScopedCwd;
using testing_support::ScopedEnv;
using testing_support::ScratchDir;

// Scratch folders stand in for the current folder, the lesson's, the course's and one on the path,
// and the tests check which of them a name is found in. The result itself tells: a hit in the
// current folder comes back as a bare name, one elsewhere as a path joined to its folder. The
// current folder must be switched before a lookup by name, since relative names depend on it; the
// default lesson is given both folders as arguments instead. One test plays a whole lesson, to
// show that the player passes its folder on.
TEST(NamedFiles, TheCurrentFolderFirstThenEachGivenFolderWithTheDosRules) {
  ScratchDir here;
  ScratchDir lesson;
  here.write("AQUI.TXT", "a");
  here.write("AMBOS.TXT", "a");
  lesson.write("AMBOS.TXT", "b");
  lesson.write("fuentes/ordena.c", "c");
  lesson.write("ALLI.LEC", "d");
  // Kept in a variable because the table below holds only a pointer to its characters.
  const std::string abs_missing = here / "NADA.TXT";
  ScopedCwd cwd(here.path());
  const struct {
    const char* name;
    std::optional<std::string> found;
  } cases[] = {
      {"AQUI.TXT", "AQUI.TXT"},
      {"AMBOS.TXT", "AMBOS.TXT"},  // the current folder wins
      {"ALLI.LEC", lesson / "ALLI.LEC"},
      {"alli.lec", lesson / "ALLI.LEC"},
      {"FUENTES\\ORDENA.C", lesson / "fuentes/ordena.c"},
      {"A:\\FUENTES\\ORDENA.C", lesson / "fuentes/ordena.c"},
      {"NINGUNO.TXT", std::nullopt},
      {abs_missing.c_str(), std::nullopt},  // an absolute name is looked for nowhere else
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::find_named_file(c.name, {lesson.path()}), c.found);
  }
  // Where the search finds nothing, this variant hands the name back as given, which leaves a
  // caller something to open or report.
  EXPECT_EQ(platform::locate_named_file("NINGUNO.TXT", {lesson.path()}), "NINGUNO.TXT");
}

TEST(NamedFiles, ProgramsNotInTheCurrentFolderAreLookedForInTheLessonsFolderBeforePath) {
  ScratchDir here;
  ScratchDir lesson;
  ScratchDir on_path;
  // The same name stands in the lesson's folder and on the path, so the result shows which is
  // searched first.
  lesson.script("demo", "exit 0");
  lesson.script("bin/otro", "exit 0");
  on_path.script("demo", "exit 0");
  on_path.script("solo", "exit 0");
  ScopedCwd cwd(here.path());
  platform::SearchPlaces places;
  places.path_dirs = {on_path.path()};
  places.lesson_dir = lesson.path();
  EXPECT_EQ(platform::find_program("DEMO", places), lesson / "demo");
  EXPECT_EQ(platform::find_program("BIN\\OTRO", places), lesson / "bin/otro");
  EXPECT_EQ(platform::find_program("solo", places), on_path / "solo");
  // Without a lesson folder the same name falls through to the path, and bin/otro, which exists
  // only under the lesson, is no longer found.
  places.lesson_dir.clear();
  EXPECT_EQ(platform::find_program("demo", places), on_path / "demo");
  EXPECT_EQ(platform::find_program("bin/otro", places), std::nullopt);
}

TEST(NamedFiles, ALessonPlayedByItsPathFindsItsListingsAndProgramsAndHandsItsFolderOn) {
  HeadlessPlayer h;
  ScratchDir elsewhere;
  h.dir.write("NOTA.TXT", "primera linea del listado\n");
  // The script records the folder it was handed and exits with 3, the value that "i 3" tests
  // before the listing is shown. Seeing the listing therefore proves that the program ran and its
  // code came back.
  h.dir.script("muestra", "printf '%s' \"$TIZAMAR_LESSON_DIR\" > \"$TIZAMAR_LESSON_DIR/visto\"; exit 3");
  ScopedCwd cwd(elsewhere.path());
  // Removed first, so that the value the script sees can only come from the player.
  ScopedEnv lesson_env("TIZAMAR_LESSON_DIR", std::nullopt);
  h.press(13);
  const auto r = h.play("- MUESTRA\nw 1 h3 v3 t1\n\"/r0/\ni 3\nl t1 NOTA.TXT\ne\nk\n");
  EXPECT_EQ(r.end, RunEnd::kWaitingForKey) << h.status_line();
  EXPECT_EQ(h.text(2, 6, 25), "primera linea del listado");  // below the listing's empty first line
  // The temporary folder may be reached through a symbolic link, so the expected path is resolved
  // before comparing.
  const std::string folder = std::filesystem::canonical(h.dir.path()).string();
  EXPECT_EQ(h.dir.read("visto"), folder);
}

TEST(CourseFromAnywhere, TheCurrentFoldersFirstLessonElseTheCoursesElseNone) {
  ScratchDir here;
  ScratchDir course;
  course.write("CURSO.LEC", "");
  course.write("TEXTOS.LEC", "");
  // Both lessons are in the course folder, and CURSO.LEC comes first by name.
  EXPECT_EQ(player::default_lesson(here.path(), course.path()), course / "CURSO.LEC");
  EXPECT_EQ(player::default_lesson(here.path(), ""), std::nullopt);
  here.write("MIA.LEC", "");
  EXPECT_EQ(player::default_lesson(here.path(), course.path()), "MIA.LEC");
}

TEST(CourseFromAnywhere, ALessonNamedOnTheCommandLineIsLookedForInTheStartingLessonsFolder) {
  ScratchDir here;
  ScratchDir lesson;
  lesson.write("NUMEROS.LEC", "");
  here.write("PROPIA.LEC", "");
  ScopedCwd cwd(here.path());
  EXPECT_EQ(player::find_named_lesson("numeros.lec", lesson.path()), lesson / "NUMEROS.LEC");
  EXPECT_EQ(player::find_named_lesson("PROPIA.LEC", lesson.path()), "PROPIA.LEC");
  // With no starting lesson there is no second folder to search, so the name comes back unchanged
  // although the current folder lacks it.
  EXPECT_EQ(player::find_named_lesson("NUMEROS.LEC", std::nullopt), "NUMEROS.LEC");
}
