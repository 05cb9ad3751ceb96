// practica probar run from a lesson, stopped as a learner stops it: Ctrl-C, or the terminal closed.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "e2e/bin_dir.hpp"
#include "e2e/patience.hpp"
#include "e2e/tmux_session.hpp"
#include "support/scratch_dir.hpp"

using e2e::SessionOptions;
using e2e::TmuxSession;

namespace {

// A lesson that checks the exercise SUMA of the test course, in a folder of its own
// whose suma.c writes its process number into a file there and then waits for ever.
struct CheckFromALesson {
  testing_support::ScratchDir dir;
  std::string marker = dir / "pid";
  std::string tmp = dir.mkdir("tmp");
  std::unique_ptr<TmuxSession> session;

  CheckFromALesson() {
    dir.write("PRUEBA.LEC", "- /cr PRACTICA probar SUMA\nk\n");
    dir.write("tizamar/suma.c", "#include <stdio.h>\n#include <unistd.h>\nint main(void) {\n  FILE *f = fopen(\"" +
                                    marker + "\", \"w\");\n  fprintf(f, \"%d\\n\", (int)getpid());\n  fclose(f);\n"
                                    "  for (;;) pause();\n}\n");
    SessionOptions options = SessionOptions::sized(80, 25);
    options.cwd = dir.path();
    options.env = {{"TIZAMAR_CURSO", std::string(TIZAMAR_SOURCE_DIR) + "/tests/practica/curso"},
                   {"TIZAMAR_WORKSPACE", dir / "tizamar"},
                   {"TMPDIR", tmp}};
    // With job control, as a learner's shell starts it: the player in a process group of
    // its own, which alone gets the terminal's Ctrl-C (a command after it keeps bash from
    // running it in its own place).
    const std::string player = e2e::shell_quote(e2e::bin_dir() + "/tizamar") + " n PRUEBA.LEC";
    session = std::make_unique<TmuxSession>("bash -c " + e2e::shell_quote("set -m; " + player + "; exit $?"), options);
  }

  // The learner's program, once it runs: nullopt when the session or the program did not start.
  std::optional<int> program() {
    if (!session->started()) return std::nullopt;
    return e2e::number_written(marker, 2 * e2e::kPatienceMs);  // a check compiles with the sanitizers first
  }
};

bool process_gone(int pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

TEST(PracticaInALesson, CtrlCMidCheckEndsTheProgramAndTheLessonGoesOn) {
  CheckFromALesson c;
  const std::optional<int> program = c.program();
  ASSERT_TRUE(program) << "the learner's program did not start " << c.session->error();
  c.session->send_keys({"C-c"});
  ASSERT_TRUE(c.session->wait_for_text("(pulse Return para continuar)"));
  EXPECT_TRUE(process_gone(*program));
  EXPECT_TRUE(std::filesystem::is_empty(c.tmp));
  EXPECT_FALSE(std::filesystem::exists(c.dir / "tizamar/.progreso"));  // nothing counted
  c.session->send_keys({"Enter"});
  ASSERT_TRUE(c.session->wait_for_text("Return continúa"));  // the lesson's screen, at its last key
  c.session->send_keys({"Enter"});
  EXPECT_EQ(c.session->wait_exit(), 0);
  EXPECT_TRUE(c.session->modes_restored());
}

TEST(PracticaInALesson, TheTerminalClosedMidCheckLeavesNothing) {
  CheckFromALesson c;
  const std::optional<int> program = c.program();
  ASSERT_TRUE(program) << "the learner's program did not start " << c.session->error();
  c.session->tmux({"kill-server"});
  EXPECT_TRUE(e2e::poll_until([&] { return process_gone(*program); }));
  EXPECT_TRUE(e2e::poll_until([&] { return std::filesystem::is_empty(c.tmp); }));
}
