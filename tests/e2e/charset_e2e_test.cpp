// A lesson played in a locale whose character set is not UTF-8: the windows' frames drawn
// with the terminal's line drawing, letters in the set's bytes or without their marks, keys read in the set.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "e2e/bin_dir.hpp"
#include "e2e/patience.hpp"
#include "e2e/tmux_session.hpp"
#include "support/latin1_locale.hpp"
#include "support/scratch_dir.hpp"

namespace {

using e2e::TmuxSession;
using testing_support::ScratchDir;

// Written in UTF-8, as a lesson author's editor saves it.
const char* const kLesson =
    "w 2 h3 v4 t1\n"
    "\"¿Cómo se llamaba la función de salida en el año 1978?\n"
    "\"Respuesta: /r0/\n"
    "/1\n"
    "a :printf\n"
    "\"¡Bien!\n"
    "k\n";

const std::string kTizamar = e2e::bin_dir() + "/tizamar";

}  // namespace

TEST(LocaleInATerminal, AsciiDrawsFramesWithLineDrawingAndShowsLettersWithoutTheirMarks) {
  ScratchDir dir;
  dir.write("LECCION.LEC", kLesson);
  e2e::SessionOptions options;
  options.cwd = dir.path();
  options.env = {{"LC_ALL", "C"}};
  TmuxSession s(e2e::shell_quote(kTizamar) + " n LECCION.LEC", options);
  ASSERT_TRUE(s.started()) << s.error();
  // The opening mark keeps its cell, as a blank.
  ASSERT_TRUE(s.wait_for_text(" Como se llamaba la funcion de salida en el ano 1978?"));
  // The frame is line drawing (tmux marks it with shift-out), and nothing but
  // ASCII reached the terminal: no UTF-8 glyph at all.
  const std::string coloured = s.tmux({"capture-pane", "-p", "-e"});
  EXPECT_NE(coloured.find("\x0e" "lqq"), std::string::npos) << coloured;
  for (const std::string& row : s.text())
    for (unsigned char c : row) ASSERT_LT(c, 0x80) << row;
  s.send_text("printf");
  ASSERT_TRUE(s.wait_for_text("Respuesta: printf"));
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text(" Bien!"));
  s.send_keys({"Enter"});
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(s.modes_restored());
}

namespace {

// The player on a pseudo-terminal of 80x25, its bytes read raw: tmux would take
// them for UTF-8 and drop the Latin-1 ones.
class RawSession {
 public:
  RawSession(const std::string& dir, const std::vector<std::string>& environment) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(99);
      for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
      execl(kTizamar.c_str(), "tizamar", "n", "LECCION.LEC", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~RawSession() {
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0 && master_ >= 0; }

  // Reads until the output so far holds `needle`, or the time is up.
  bool wait_for(const std::string& needle, int timeout_ms = e2e::kPatienceMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (output_.find(needle) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return false;
      output_.append(buf, static_cast<std::size_t>(n));
    }
    return true;
  }
  void type(const std::string& bytes) { [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size()); }
  const std::string& output() const { return output_; }
  // The exit status once the player has ended, -1 when it did not end in time.
  // The terminal is read meanwhile, so that the player is never held up writing.
  int wait_exit(int timeout_ms = e2e::kPatienceMs) {
    const int exited = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (exited < 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    bool terminal_open = true;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p[2] = {{exited, POLLIN, 0}, {master_, POLLIN, 0}};
      if (poll(p, terminal_open ? 2 : 1, static_cast<int>(left.count())) <= 0) continue;
      if (p[0].revents) break;
      char buf[4096];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) output_.append(buf, static_cast<std::size_t>(n));
      else terminal_open = false;
    }
    close(exited);
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};

}  // namespace

TEST(LocaleInATerminal, Latin1WritesLettersInItsOwnBytesAndFramesWithLineDrawing) {
  const auto locales = testing_support::latin1_locale_path();
  if (!locales) GTEST_SKIP() << "no ISO-8859-1 locale could be made (localedef and the locales package)";
  ScratchDir dir;
  dir.write("LECCION.LEC", kLesson);
  RawSession s(dir.path(), {"TERM=xterm", "LOCPATH=" + *locales, std::string("LC_ALL=") + testing_support::kLatin1Locale});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.wait_for("\xbf" "C\xf3mo se llamaba la funci\xf3n de salida en el a\xf1o 1978?"))
      << testing::PrintToString(s.output());
  // Frames in xterm's line drawing; no UTF-8 box glyph or letter anywhere.
  EXPECT_NE(s.output().find("\x1b(0lqq"), std::string::npos);
  EXPECT_EQ(s.output().find("\xe2\x95"), std::string::npos);
  EXPECT_EQ(s.output().find("\xc3"), std::string::npos);
  s.type("printf\r");
  ASSERT_TRUE(s.wait_for("\xa1" "Bien!")) << testing::PrintToString(s.output());
  s.type("\r");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(LocaleInATerminal, MessagesBesideThePictureAreInTheLocalesSetToo) {
  int code = -1;
  const std::string help = e2e::run_to_end({kTizamar, "-h"}, &code, {{"LC_ALL", "C"}});
  EXPECT_EQ(code, 0);
  EXPECT_NE(help.find("Reproduce una leccion del curso"), std::string::npos) << help;
  const auto locales = testing_support::latin1_locale_path();
  if (!locales) GTEST_SKIP() << "no ISO-8859-1 locale could be made (localedef and the locales package)";
  const std::string latin1 = e2e::run_to_end(
      {kTizamar, "-h"}, &code, {{"LOCPATH", *locales}, {"LC_ALL", testing_support::kLatin1Locale}});
  EXPECT_NE(latin1.find("Reproduce una lecci\xf3n del curso"), std::string::npos) << latin1;
}
