// The tizamar program itself without a terminal: what it writes before the console is set up, and its exit codes.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/headless_player.hpp"
#include "support/run_process.hpp"

using testing_support::bin_path;
using testing_support::run_process;
using testing_support::ScratchDir;

namespace {

// tizamar run in `folder` with standard input and output as pipes.
testing_support::ProcessResult tizamar_in(const std::string& folder, const std::string& args) {
  return run_process("/bin/sh", {"-c", "cd \"$0\" && exec \"$1\" " + args, folder, bin_path("tizamar")}, "");
}

}  // namespace

TEST(TizamarProgram, WritesItsStartupMessagesWithoutATerminal) {
  ScratchDir empty;
  ScratchDir with_lesson;
  with_lesson.write("UNO.LEC", "\"hola\n");
  const struct {
    const std::string* folder;
    const char* args;
    std::string out;
    int code;
  } cases[] = {
      {&empty.path(), "nv UNO.LEC", "\r\n VORM 1.4.1 esp - 29 Aug 1990\r\n Tizamar esp.1 - 28 Jan 1991\r\n", 0},
      {&empty.path(), "a b c", "\n\r- Empleo: TIZAMAR [bcgdn-] [<fichero>] \n\r", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = tizamar_in(*c.folder, c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.exit_code, c.code);
  }
  const auto version = tizamar_in(empty.path(), "--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_TRUE(version.out.starts_with("tizamar 1.")) << version.out;
  EXPECT_TRUE(version.out.ends_with("\n\n VORM 1.4.1 esp - 29 Aug 1990\n Tizamar esp.1 - 28 Jan 1991\n")) << version.out;

  // The terminal layer words its own explanation; it comes as the program's message on
  // standard error, so that it is seen when standard output is redirected.
  const auto no_terminal = tizamar_in(with_lesson.path(), "n 2>" + (with_lesson / "error"));
  EXPECT_EQ(no_terminal.exit_code, 1);
  EXPECT_EQ(no_terminal.out, "");
  const std::string refusal = with_lesson.read("error");
  EXPECT_TRUE(refusal.starts_with("tizamar: ") && refusal.ends_with(".\n")) << refusal;
  EXPECT_EQ(refusal.find('\r'), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("necesita un terminal"), std::string::npos) << refusal;

  const auto help = tizamar_in(empty.path(), "--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.out.starts_with("Empleo: TIZAMAR [bcgdn-] [<fichero>]\n\nReproduce una lección")) << help.out;

  // Without a lesson here and without a course beside the program (a copy of it
  // elsewhere, far from the build tree's and the installed course).
  ScratchDir lone;
  const std::string copy = lone / "bin/tizamar";
  std::filesystem::create_directories(lone / "bin");
  std::filesystem::copy_file(bin_path("tizamar"), copy);
  const auto none = run_process("/bin/sh", {"-c", "cd \"$0\" && exec \"$1\" n", empty.path(), copy}, "");
  if (none.out.find("terminal") != std::string::npos) GTEST_SKIP() << "a course is installed on this machine";
  EXPECT_EQ(none.out, "\n\r- No encuentro los datos en el disco actual.\r\n  Compruebe atentamente las instrucciones de carga. \n\r");
  EXPECT_EQ(none.exit_code, 1);
}
