// `m3 rebote` and `m3 espiral` in a real terminal: half blocks drawn at a steady pace, any key ends
// them, the terminal is back in text mode; without colour they refuse with their message.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/bin_dir.hpp"
#include "e2e/tmux_session.hpp"

using e2e::SessionOptions;
using e2e::TmuxSession;

namespace {

// Each test starts a demo in a tmux session and judges it from outside: half blocks in the
// captured rows, tmux's alternate_on and cursor_flag, the terminal modes and the exit status.
// Tests that send a key or a signal first wait for half blocks, so the demo has already taken the
// terminal by then. Once it has given the terminal back, the two flags must read "0 1": normal
// screen, cursor visible.
std::string m3() { return e2e::bin_dir() + "/m3"; }

int count(const std::string& text, const std::string& what) {
  int n = 0;
  // `what` must not be empty, or the search would advance by 0 and never end.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

std::string all_rows(TmuxSession& t) {
  std::string s;
  for (const auto& r : t.text()) s += r + "\n";
  return s;
}

// Processor time a process has used, in seconds.
double cpu_seconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name, field 2, stands in parentheses and may itself hold blanks or a ")", so
  // splitting starts after the last one. The first field read is then number 3.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string f;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::stol(f);
    if (i == 15) stime = std::stol(f);
  }
  // Both times are in clock ticks: at 100 a second, 150 + 50 ticks give 2.0 seconds.
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

TEST(M3GraphicsInATerminal, ReboteDrawsAGrowingTrailAndAKeyGivesTheTextScreenBack) {
  TmuxSession t("echo before; TERM=xterm-256color " + m3() + " rebote", SessionOptions::sized(100, 30));
  ASSERT_TRUE(t.wait_for([&] { return t.format("#{alternate_on}") == "1"; }));
  ASSERT_TRUE(t.wait_for_text("\u2580"));
  EXPECT_EQ(t.format("#{cursor_flag}"), "0");
  const int pid = t.command_pid();
  const double cpu_before = cpu_seconds(pid);
  const auto blocks = [&] { return count(all_rows(t), "\u2580") + count(all_rows(t), "\u2584"); };
  const int early = blocks();
  // It sleeps between frames rather than keeping a processor busy: over a second and a
  // half it takes less than a second of processor time (a busy machine gives it less).
  usleep(1500 * 1000);
  EXPECT_LT(cpu_seconds(pid) - cpu_before, 1.0);
  EXPECT_TRUE(t.wait_for([&] { return blocks() > early; })) << "the trail grows";

  t.send_keys({"x"});
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(t.wait_for_format("#{alternate_on} #{cursor_flag}", "0 1"), "0 1");
  EXPECT_EQ(t.row_text(1), "before");
  EXPECT_EQ(all_rows(t).find("\u2580"), std::string::npos);
}

TEST(M3GraphicsInATerminal, EspiralDrawsSpiralsUntilAKey) {
  TmuxSession t("TERM=xterm-256color " + m3() + " espiral", SessionOptions::sized(80, 24));
  ASSERT_TRUE(t.wait_for([&] { return count(all_rows(t), "\u2580") + count(all_rows(t), "\u2584") > 20; }));
  t.send_keys({"F1"});  // a whole escape sequence, consumed
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(t.wait_for_format("#{alternate_on} #{cursor_flag}", "0 1"), "0 1");
  EXPECT_EQ(t.row_text(1), "");  // nothing of the key's sequence was left for the shell
}

TEST(M3GraphicsInATerminal, WithoutColourTheDemosRefuseWithTheirMessage) {
  const std::string message = "- No se pueden utilizar los gráficos de este ordenador.";
  for (const char* setting : {"NO_COLOR=1 TERM=xterm-256color", "TERM=vt100", "TERM=dumb", "TERM="})
    for (const char* program : {"rebote", "espiral"}) {
      TmuxSession t(std::string(setting) + " " + m3() + " " + program, SessionOptions::sized(80, 24));
      EXPECT_EQ(t.wait_exit(), 1) << setting << " " << program;
      EXPECT_EQ(t.row_text(2), message) << setting << " " << program;
      EXPECT_EQ(t.format("#{alternate_on}"), "0");
    }
}

}  // namespace

namespace {

TEST(M3GraphicsInATerminal, StoppedTheTerminalIsGivenBackAndTakenAgainOnContinuing) {
  // A shell with job control, as at a prompt: Ctrl-Z stops the job, fg brings it back
  // once the test has looked at the terminal and says so with the file "go".
  TmuxSession t("bash -c " + e2e::shell_quote("set -m; TERM=xterm-256color " + m3() +
                                              " rebote; until [ -e go ]; do sleep 0.05; done; fg"),
                SessionOptions::sized(80, 24));
  ASSERT_TRUE(t.wait_for_text("\u2580"));
  const std::vector<int> job = e2e::child_pids(t.command_pid());  // bash's one job
  ASSERT_FALSE(job.empty());
  const int pid = job.front();
  kill(pid, SIGTSTP);
  ASSERT_TRUE(t.wait_for([&] { return t.format("#{alternate_on} #{cursor_flag}") == "0 1"; }));
  EXPECT_TRUE(e2e::has_terminal_mode(t.terminal_modes(), "icanon"));
  EXPECT_TRUE(e2e::has_terminal_mode(t.terminal_modes(), "opost"));

  std::ofstream(t.path("go")).flush();
  ASSERT_TRUE(t.wait_for([&] { return t.format("#{alternate_on} #{cursor_flag}") == "1 0"; }));
  EXPECT_TRUE(e2e::has_terminal_mode(t.terminal_modes(), "-icanon"));
  EXPECT_TRUE(t.wait_for_text("\u2580"));  // drawn again whole
  t.send_keys({"q"});
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(t.wait_for_format("#{alternate_on} #{cursor_flag}", "0 1"), "0 1");
}

TEST(M3GraphicsInATerminal, EndedBySignalTheTerminalIsBackInTextMode) {
  TmuxSession t("TERM=xterm-256color " + m3() + " espiral", SessionOptions::sized(80, 24));
  ASSERT_TRUE(t.wait_for_text("\u2580"));
  const int pid = t.command_pid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  EXPECT_EQ(t.wait_exit(), 128 + 15);
  EXPECT_EQ(t.wait_for_format("#{alternate_on} #{cursor_flag}", "0 1"), "0 1");
  EXPECT_TRUE(e2e::has_terminal_mode(t.terminal_modes(), "icanon"));
}

TEST(M3GraphicsInATerminal, AHangUpIgnoredByTheParentStaysIgnored) {
  TmuxSession t("trap '' HUP; TERM=xterm-256color exec " + m3() + " rebote", SessionOptions::sized(80, 24));
  ASSERT_TRUE(t.wait_for_text("\u2580"));
  const int pid = t.command_pid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGHUP);
  usleep(200 * 1000);
  EXPECT_EQ(kill(pid, 0), 0);  // still running
  EXPECT_EQ(t.format("#{alternate_on}"), "1");
  t.send_keys({"q"});
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(t.wait_for_format("#{alternate_on} #{cursor_flag}", "0 1"), "0 1");
}

}  // namespace
