// The bundled course as `make run` plays it: the player started in curso/ with no
// arguments, the opening sequence, the course menu and a part's menu, and a lesson
// played by a second player over the first.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/bin_dir.hpp"
#include "e2e/tmux_session.hpp"
#include "support/scratch_dir.hpp"

using e2e::SessionOptions;
using e2e::TmuxSession;

namespace {

const std::string kPlayer = e2e::bin_dir() + "/tizamar";

// The same command as the run target of the Makefile: the player in the course's folder.
SessionOptions in_course_folder(const testing_support::ScratchDir& workspace) {
  SessionOptions o = SessionOptions::sized(80, 25);
  o.cwd = std::string(TIZAMAR_SOURCE_DIR) + "/curso";
  // A workspace of the session's own: no bookmark, the opening not yet seen.
  o.env = {{"TIZAMAR_WORKSPACE", workspace.path()}};
  return o;
}

void reach_menu(TmuxSession& s) {
  ASSERT_TRUE(s.wait_for_text("presenta:")) << "no opening sequence";
  s.send_keys({"Space"});  // shortens the opening; the key itself is dropped when the lesson loads
  ASSERT_TRUE(s.wait_for_text("¡Bienvenido!"));
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("Las teclas del curso"));
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("Menú del curso"));
}

}  // namespace

TEST(CourseInTerminal, StartsWithTheOpeningAndTheFirstLessonAndEndsFromItsMenu) {
  const testing_support::ScratchDir workspace;
  TmuxSession s(e2e::shell_quote(kPlayer), in_course_folder(workspace));
  ASSERT_TRUE(s.started()) << s.error();
  reach_menu(s);
  s.send_keys({"Down", "Down", "Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(s.wait_for_text("Hasta pronto"));
  // The goodbye plays two tones before its prompt, which drops keys typed earlier.
  ASSERT_TRUE(s.wait_for([&] { return s.row_text(24).find("Return continúa") != std::string::npos; }));
  s.send_keys({"Enter"});
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(s.modes_restored());
}

TEST(CourseInTerminal, AMenuChoicePlaysItsLessonInASecondPlayerAndComesBack) {
  const testing_support::ScratchDir workspace;
  TmuxSession s(e2e::shell_quote(kPlayer), in_course_folder(workspace));
  ASSERT_TRUE(s.started()) << s.error();
  reach_menu(s);
  s.send_keys({"Down", "Enter"});
  ASSERT_TRUE(s.wait_for_text("Tres lecciones que aplican"));
  s.send_keys({"Down", "Enter"});
  ASSERT_TRUE(s.wait_for_text("Lección: Números")) << "the lesson did not start";
  ASSERT_TRUE(s.wait_for_text("Números en C"));
  // The second player, a child of the first, ends as a learner's terminal would end it.
  const std::vector<int> children = e2e::child_pids(s.command_pid());
  ASSERT_EQ(children.size(), 1u);
  ::kill(children.front(), SIGTERM);
  ASSERT_TRUE(s.wait_for_text("Tres lecciones que aplican")) << "the first player did not take the screen back";
  EXPECT_TRUE(s.wait_for_text("Curso de programación en C"));
  s.send_keys({"Escape"});  // the part's menu to the course menu, on its second option
  ASSERT_TRUE(s.wait_for_text("Menú del curso"));
  s.send_keys({"Down", "Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(s.wait_for_text("Hasta pronto"));
  // The goodbye plays two tones before its prompt, which drops keys typed earlier.
  ASSERT_TRUE(s.wait_for([&] { return s.row_text(24).find("Return continúa") != std::string::npos; }));
  s.send_keys({"Enter"});
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(s.modes_restored());
}

TEST(CourseInTerminal, StartedInAnEmptyFolderItPlaysTheCourseAndItsLessonsFindTheirNeighbours) {
  // No lesson named and none in the session's scratch folder: the course of the
  // build tree is played, and its second player finds NUMEROS.LEC beside CURSO.LEC.
  TmuxSession s(e2e::shell_quote(kPlayer) + " n", SessionOptions::sized(80, 25));
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("¡Bienvenido!"));
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("Las teclas del curso"));
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("Menú del curso"));
  s.send_keys({"Down", "Enter"});
  ASSERT_TRUE(s.wait_for_text("Tres lecciones que aplican"));
  s.send_keys({"Down", "Enter"});
  ASSERT_TRUE(s.wait_for_text("Números en C")) << "the lesson was not found beside the course";
  const std::vector<int> children = e2e::child_pids(s.command_pid());
  ASSERT_EQ(children.size(), 1u);
  ::kill(children.front(), SIGTERM);
  ASSERT_TRUE(s.wait_for_text("Tres lecciones que aplican"));
  ::kill(s.command_pid(), SIGTERM);
  EXPECT_NE(s.wait_exit(), 0);
}

TEST(CourseInTerminal, AnEditorThatCannotBeOpenedIsSaidUntilReturnThenTheLessonGoesOn) {
  // A lesson runs `editar` without waiting after it; the reason it failed must stay.
  const std::string dir = ::testing::TempDir() + "tizamar-editar";
  std::filesystem::create_directories(dir + "/trabajo");
  std::ofstream(dir + "/EDITAR.LEC") << "- PRACTICA editar SALUDO\n"
                                        "w 1 h3 v3 t1\n"
                                        "\"De vuelta en la lección.\n"
                                        "k\n";
  SessionOptions o = SessionOptions::sized(80, 25);
  o.cwd = dir;
  o.env = {{"VISUAL", "editor-que-no-existe"},
           {"TIZAMAR_CURSO", std::string(TIZAMAR_SOURCE_DIR) + "/curso"},
           {"TIZAMAR_WORKSPACE", dir + "/trabajo"}};
  TmuxSession s(e2e::shell_quote(kPlayer) + " n EDITAR.LEC", o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("(pulse Return para continuar)"));
  EXPECT_TRUE(s.wait_for_text("no encuentro el editor «editor-que-no-existe»"));
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("De vuelta en la lección."));
  s.send_keys({"Enter"});
  EXPECT_EQ(s.wait_exit(), 0);
}
