// `m3 rebote` and `m3 espiral` in a real terminal: half blocks drawn at a steady pace, any key ends
// them, the terminal is back in text mode; without colour they refuse with their message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "m3_tmux.hpp"

namespace {

std::string m3() { return std::string(TIZAMAR_BIN_DIR) + "/m3"; }

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

std::string all_rows(e2e::TmuxRun& t) {
  std::string s;
  for (const auto& r : t.screen()) s += r + "\n";
  return s;
}

// Processor time a process has used, in seconds.
double cpu_seconds(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string f;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::stol(f);
    if (i == 15) stime = std::stol(f);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

TEST(M3GraphicsInATerminal, ReboteDrawsAGrowingTrailAndAKeyGivesTheTextScreenBack) {
  e2e::TmuxRun t("echo before; TERM=xterm-256color " + m3() + " rebote", 100, 30);
  ASSERT_TRUE(e2e::TmuxRun::wait_until([&] { return t.show("#{alternate_on}") == "1"; }, 5000));
  ASSERT_TRUE(t.wait_for("\u2580"));
  EXPECT_EQ(t.show("#{cursor_flag}"), "0");
  const std::string pid = e2e::run_command("pgrep -P " + t.show("#{pane_pid}"));
  const double cpu_before = cpu_seconds(pid.substr(0, pid.find('\n')));
  const int early = count(all_rows(t), "\u2580") + count(all_rows(t), "\u2584");
  usleep(1500 * 1000);
  const int later = count(all_rows(t), "\u2580") + count(all_rows(t), "\u2584");
  EXPECT_GT(later, early) << "the trail grows";
  // It sleeps between frames rather than keeping a processor busy.
  EXPECT_LT(cpu_seconds(pid.substr(0, pid.find('\n'))) - cpu_before, 1.0);

  t.send("x");
  EXPECT_EQ(t.wait_status(), 0);
  EXPECT_EQ(t.show("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_EQ(t.row(1), "before");
  EXPECT_EQ(all_rows(t).find("\u2580"), std::string::npos);
}

TEST(M3GraphicsInATerminal, EspiralDrawsSpiralsUntilAKey) {
  e2e::TmuxRun t("TERM=xterm-256color " + m3() + " espiral", 80, 24);
  ASSERT_TRUE(e2e::TmuxRun::wait_until([&] { return count(all_rows(t), "\u2580") + count(all_rows(t), "\u2584") > 20; }, 5000));
  t.send("F1");  // a whole escape sequence, consumed
  EXPECT_EQ(t.wait_status(), 0);
  EXPECT_EQ(t.show("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_EQ(t.row(1), "");  // nothing of the key's sequence was left for the shell
}

TEST(M3GraphicsInATerminal, WithoutColourTheDemosRefuseWithTheirMessage) {
  const std::string message = "- No se pueden utilizar los gráficos de este ordenador.";
  for (const char* setting : {"NO_COLOR=1 TERM=xterm-256color", "TERM=vt100", "TERM=dumb", "TERM="})
    for (const char* program : {"rebote", "espiral"}) {
      e2e::TmuxRun t(std::string(setting) + " " + m3() + " " + program, 80, 24);
      EXPECT_EQ(t.wait_status(), 1) << setting << " " << program;
      EXPECT_EQ(t.row(2), message) << setting << " " << program;
      EXPECT_EQ(t.show("#{alternate_on}"), "0");
    }
}

}  // namespace
