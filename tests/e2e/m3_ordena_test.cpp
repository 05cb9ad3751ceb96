// `m3 ordena` in a real terminal: the menu, one sort with its time and counts and its Return waits, F6, and the
// terminal given back.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/bin_dir.hpp"
#include "e2e/tmux_session.hpp"

using e2e::has_terminal_mode;
using e2e::SessionOptions;
using e2e::TmuxSession;

namespace {

std::string m3_program() { return e2e::bin_dir() + "/m3"; }

// The length of the run of digits at the start of `s`.
std::size_t digits(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
  return n;
}

// Whether `s` is a number with a decimal point and exactly `decimals` digits after it, blanks before.
bool is_decimal(std::string_view s, std::size_t decimals) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  const std::size_t whole = digits(s);
  if (whole == 0 || whole >= s.size() || s[whole] != '.') return false;
  s.remove_prefix(whole + 1);
  return s.size() == decimals && digits(s) == decimals;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The values on rows first..last, checking their layout: 11 a line, seven wide.
std::vector<double> values(TmuxSession& t, int first, int last) {
  std::vector<double> v;
  for (int r = first; r <= last; ++r) {
    const std::string row = t.row_text(r);
    EXPECT_EQ(row.size(), r < last ? 77u : 14u) << "row " << r << ": " << row;
    for (std::size_t i = 0; i + 7 <= row.size(); i += 7) {
      EXPECT_TRUE(is_decimal(row.substr(i, 7), 2)) << row;
      v.push_back(std::stod(row.substr(i, 7)));
    }
  }
  return v;
}

TEST(M3OrdenaInATerminal, OneSortThenF6) {
  TmuxSession t("TERM=xterm-256color " + m3_program() + " ordena", SessionOptions::sized(80, 25));
  ASSERT_TRUE(t.wait_for_text("Seleccione F1..F6:")) << t.row_text(14);
  const char* const menu[] = {
      "", "", "", "", "- Comparación entre técnicas de ordenación -", "", "  F1) Ordenación por selección",
      "  F2) Ordenación por inserción", "  F3) Burbuja", "  F4) Shell", "  F5) Quicksort", "  F6) Salir", "",
      "Seleccione F1..F6:",
  };
  for (int r = 1; r <= 14; ++r) EXPECT_EQ(t.row_text(r), menu[r - 1]) << "row " << r;
  // The cursor is shown once a key is awaited.
  EXPECT_EQ(t.wait_for_format("#{cursor_x},#{cursor_y} #{cursor_flag}", "19,13 1"), "19,13 1");

  // Raw keys, and output without translation: a line feed alone does not return.
  const std::string raw = t.terminal_modes();
  for (const char* mode : {"-opost", "-icanon", "-echo", "-icrnl", "isig"}) EXPECT_TRUE(has_terminal_mode(raw, mode)) << mode << " in " << raw;

  t.send_keys({"Escape"});
  t.send_keys({"F8"});
  t.send_keys({"F3"});
  ASSERT_TRUE(t.wait_for_text("Pulse Return para continuar:"));
  EXPECT_EQ(t.row_text(1), "Extracción aleatoria de datos para ordenar:");
  EXPECT_EQ(t.row_text(23), "Pulse Return para continuar:");
  std::vector<double> drawn = values(t, 3, 21);
  ASSERT_EQ(drawn.size(), 200u);

  t.send_keys({"x"});
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("ejecutado en"));
  ASSERT_TRUE(t.wait_for_text("Pulse Return para continuar:"));
  // The time of one sort, in seconds with seven decimals: well below the 0.2 s
  // the sorts were repeated for.
  const std::string timing = t.row_text(1);
  const std::string before = "Ordenación por burbuja en curso...ejecutado en ", after = " segundos.";
  ASSERT_TRUE(timing.size() > before.size() + after.size() && timing.starts_with(before) && timing.ends_with(after))
      << timing;
  const std::string time = timing.substr(before.size(), timing.size() - before.size() - after.size());
  ASSERT_TRUE(is_decimal(time, 7) && time.front() != ' ') << timing;
  EXPECT_GT(std::stod(time), 0.0);
  EXPECT_LT(std::stod(time), 0.05);
  // Bubble sort exchanges each pair out of order once, and makes one pass more
  // than the most places any value has to travel to the left.
  std::int64_t out_of_order = 0, most_to_the_left = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    std::int64_t greater_before = 0;
    for (std::size_t j = 0; j < i; ++j) greater_before += drawn[j] > drawn[i];
    out_of_order += greater_before;
    most_to_the_left = std::max(most_to_the_left, greater_before);
  }
  EXPECT_EQ(t.row_text(2), "Comparaciones: " + std::to_string(199 * (most_to_the_left + 1)) +
                               "   Movimientos: " + std::to_string(3 * out_of_order));
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(values(t, 3, 21), drawn);

  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("Seleccione F1..F6:"));
  t.send_keys({"F6"});
  EXPECT_EQ(t.wait_exit(), 0);
  const auto blank = [&] {
    for (const std::string& row : t.text())
      if (!trimmed(row).empty()) return false;
    return true;
  };
  EXPECT_TRUE(t.wait_for(blank)) << t.row_text(1);
  EXPECT_EQ(t.wait_for_format("#{cursor_flag}", "1"), "1");
  const std::string cooked = t.terminal_modes();
  for (const char* mode : {"opost", "icanon", "echo", "icrnl"}) EXPECT_TRUE(has_terminal_mode(cooked, mode)) << mode << " in " << cooked;
}

TEST(M3OrdenaInATerminal, AnAsciiLocaleShowsTheMenuWithoutAccents) {
  SessionOptions options = SessionOptions::sized(80, 25);
  options.env = {{"LC_ALL", "C"}};
  TmuxSession t("TERM=xterm-256color " + m3_program() + " ordena", options);
  ASSERT_TRUE(t.wait_for_text("Seleccione F1..F6:")) << t.row_text(14);
  EXPECT_EQ(t.row_text(5), "- Comparacion entre tecnicas de ordenacion -");
  EXPECT_EQ(t.row_text(7), "  F1) Ordenacion por seleccion");
  EXPECT_EQ(t.row_text(8), "  F2) Ordenacion por insercion");
  t.send_keys({"F6"});
  EXPECT_EQ(t.wait_exit(), 0);
}

TEST(M3OrdenaInATerminal, TheTerminalIsGivenBackWhenTheProgramIsEndedBySignal) {
  const struct {
    int number;
    const char* name;
  } signals[] = {{SIGINT, "INT"}, {SIGTERM, "TERM"}, {SIGHUP, "HUP"}};
  for (const auto& signal : signals) {
    TmuxSession t("TERM=xterm-256color " + m3_program() + " ordena", SessionOptions::sized(80, 25));
    ASSERT_TRUE(t.wait_for_text("Seleccione F1..F6:"));
    t.send_keys({"F1"});
    ASSERT_TRUE(t.wait_for_text("Pulse Return para continuar:"));
    t.send_keys({"Enter"});
    ASSERT_TRUE(t.wait_for_text("ejecutado en"));
    ASSERT_TRUE(t.wait_for_text("Pulse Return para continuar:"));
    // Selection compares every pair of the 200 once and exchanges at every place.
    EXPECT_EQ(t.row_text(2), "Comparaciones: 19900   Movimientos: 600");
    EXPECT_EQ(t.wait_for_format("#{cursor_flag}", "1"), "1") << "waiting for Return";
    // The program is the only child of the pane's shell.
    const int pid = t.command_pid();
    ASSERT_GT(pid, 0);
    kill(pid, signal.number);
    const std::optional<int> status = t.wait_exit();
    EXPECT_GT(status, 128) << signal.name;  // ended by the signal itself, after giving the terminal back
    EXPECT_EQ(t.wait_for_format("#{cursor_flag}", "1"), "1") << signal.name;
    const std::string cooked = t.terminal_modes();
    for (const char* mode : {"opost", "icanon", "echo"}) EXPECT_TRUE(has_terminal_mode(cooked, mode)) << signal.name << " " << mode;
  }
}

}  // namespace
