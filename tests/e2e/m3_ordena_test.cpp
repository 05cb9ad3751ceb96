// `m3 ordena` in a real terminal: the menu, one sort with its Return waits, F6, and the terminal given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "m3_tmux.hpp"

namespace {

std::string m3() { return std::string(TIZAMAR_BIN_DIR) + "/m3"; }

bool has_mode(const std::string& modes, const std::string& mode) {
  return std::regex_search(modes, std::regex("(^|\\s)" + mode + "(\\s|$)"));
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The values on rows first..last, checking their layout: 11 a line, seven wide.
std::vector<double> values(e2e::TmuxRun& t, int first, int last) {
  std::vector<double> v;
  const std::regex field(" *[0-9]+\\.[0-9][0-9]");
  for (int r = first; r <= last; ++r) {
    const std::string row = trimmed(t.row(r));
    EXPECT_EQ(row.size(), r < last ? 77u : 14u) << "row " << r << ": " << row;
    for (std::size_t i = 0; i + 7 <= row.size(); i += 7) {
      EXPECT_TRUE(std::regex_match(row.substr(i, 7), field)) << row;
      v.push_back(std::stod(row.substr(i, 7)));
    }
  }
  return v;
}

TEST(M3OrdenaInATerminal, OneSortThenF6) {
  e2e::TmuxRun t("TERM=xterm-256color " + m3() + " ordena", 80, 25);
  ASSERT_TRUE(t.wait_for("Seleccione F1..F6:")) << t.row(14);
  const char* const menu[] = {
      "", "", "", "", "- Comparación entre técnicas de ordenación -", "", "  F1) Ordenación por selección",
      "  F2) Ordenación por inserción", "  F3) Burbuja", "  F4) Shell", "  F5) Quicksort", "  F6) Salir", "",
      "Seleccione F1..F6:",
  };
  for (int r = 1; r <= 14; ++r) EXPECT_EQ(trimmed(t.row(r)), menu[r - 1]) << "row " << r;
  EXPECT_EQ(t.show("#{cursor_x},#{cursor_y} #{cursor_flag}"), "19,13 1");  // shown while a key is awaited

  // Raw keys, and output without translation: a line feed alone does not return.
  const std::string raw = t.modes();
  for (const char* mode : {"-opost", "-icanon", "-echo", "-icrnl", "isig"}) EXPECT_TRUE(has_mode(raw, mode)) << mode << " in " << raw;

  t.send("Escape");
  t.send("F8");
  t.send("F3");
  ASSERT_TRUE(t.wait_for("Pulse Return para continuar:"));
  EXPECT_EQ(trimmed(t.row(1)), "Extracción aleatoria de datos para ordenar:");
  EXPECT_EQ(trimmed(t.row(23)), "Pulse Return para continuar:");
  std::vector<double> drawn = values(t, 3, 21);
  ASSERT_EQ(drawn.size(), 200u);

  t.send("x");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("ejecutado en"));
  ASSERT_TRUE(t.wait_for("Pulse Return para continuar:"));
  EXPECT_TRUE(std::regex_match(trimmed(t.row(1)),
                               std::regex("Ordenación por burbuja en curso\\.\\.\\.ejecutado en [0-9]\\.[0-9][0-9] segundos\\.")))
      << t.row(1);
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(values(t, 3, 21), drawn);

  t.send("Enter");
  ASSERT_TRUE(t.wait_for("Seleccione F1..F6:"));
  t.send("F6");
  EXPECT_EQ(t.wait_status(), 0);
  for (const std::string& row : t.screen()) EXPECT_EQ(trimmed(row), "");
  EXPECT_EQ(t.show("#{cursor_flag}"), "1");
  const std::string cooked = t.modes();
  for (const char* mode : {"opost", "icanon", "echo", "icrnl"}) EXPECT_TRUE(has_mode(cooked, mode)) << mode << " in " << cooked;
}

TEST(M3OrdenaInATerminal, TheTerminalIsGivenBackWhenTheProgramIsEndedBySignal) {
  for (const char* signal : {"INT", "TERM", "HUP"}) {
    e2e::TmuxRun t("TERM=xterm-256color " + m3() + " ordena", 80, 25);
    ASSERT_TRUE(t.wait_for("Seleccione F1..F6:"));
    t.send("F1");
    ASSERT_TRUE(t.wait_for("Pulse Return para continuar:"));
    t.send("Enter");
    ASSERT_TRUE(t.wait_for("ejecutado en"));
    EXPECT_EQ(t.show("#{cursor_flag}"), "1") << "waiting for Return";
    // The program is the only child of the pane's shell.
    const std::string pid = e2e::run_command("pgrep -P " + t.show("#{pane_pid}"));
    ASSERT_FALSE(pid.empty());
    e2e::run_command(std::string("kill -") + signal + " " + pid);
    const int status = t.wait_status();
    EXPECT_GT(status, 128) << signal;  // ended by the signal itself, after giving the terminal back
    EXPECT_EQ(t.show("#{cursor_flag}"), "1") << signal;
    const std::string cooked = t.modes();
    for (const char* mode : {"opost", "icanon", "echo"}) EXPECT_TRUE(has_mode(cooked, mode)) << signal << " " << mode;
  }
}

}  // namespace
