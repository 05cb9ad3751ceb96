// The terminal host in a real pseudo-terminal (tmux): picture, colours, keys, cursor, children,
// resizing and the terminal given back on every way out.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <fstream>
#include <sstream>

#include "e2e/bin_dir.hpp"
#include "platform/screen/colours.hpp"
#include "e2e/tmux_session.hpp"

using e2e::PaneCell;
using e2e::SessionOptions;
using e2e::TmuxSession;
using platform::ColourDepth;

namespace {

const std::string kDemo = e2e::bin_dir() + "/console_demo";

std::string demo_command(const std::string& args = "") {
  return e2e::shell_quote(kDemo) + " --model model --pid-file pid " + args;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> utf8_chars(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// The demo's cell model as it last wrote it.
struct Model {
  std::vector<std::vector<std::string>> glyphs;  // 25 x 80
  std::vector<std::vector<int>> attrs;
  int cursor_col = 0, cursor_row = 0;
  bool cursor_visible = false;
  bool ok() const { return glyphs.size() == 25 && attrs.size() == 25; }
};

Model read_model(const TmuxSession& s) {
  Model m;
  std::istringstream in(slurp(s.path("model")));
  std::string line;
  for (int r = 0; r < 25 && std::getline(in, line); ++r) m.glyphs.push_back(utf8_chars(line));
  for (int r = 0; r < 25 && std::getline(in, line); ++r) {
    std::vector<int> row;
    for (std::size_t i = 0; i + 1 < line.size(); i += 2) row.push_back(std::stoi(line.substr(i, 2), nullptr, 16));
    m.attrs.push_back(row);
  }
  std::string word;
  if (in >> word >> m.cursor_col >> m.cursor_row >> m.cursor_visible && word == "cursor") return m;
  return Model{};
}

// What tmux should hold for a cell of the model drawn at `depth` on a terminal of
// `terminal` colours. A monochrome picture on a colour terminal is grey on black.
PaneCell expected_cell(const std::string& glyph, int attr, ColourDepth depth, ColourDepth terminal) {
  const platform::CellLook look = platform::cell_look(static_cast<std::uint8_t>(attr), depth);
  PaneCell c;
  // A no-break space is a blank, drawn as a space.
  c.glyph = look.blank || glyph == "\u00a0" ? " " : glyph;
  const bool grey = look.fg < 0 && terminal != ColourDepth::kMono;
  c.fg = grey ? platform::terminal_colour(7, terminal) : look.fg;
  c.bg = grey ? platform::terminal_colour(0, terminal) : look.bg;
  c.bold = look.bold;
  c.blink = look.blink;
  c.reverse = look.reverse;
  return c;
}

std::string describe(const PaneCell& c) {
  std::ostringstream s;
  s << "'" << c.glyph << "' fg " << c.fg << " bg " << c.bg << (c.bold ? " bold" : "") << (c.blink ? " blink" : "")
    << (c.reverse ? " reverse" : "");
  return s.str();
}

// What can be seen: a blank shows only its background (and reverse video); a blank
// that tmux left out at the end of a row shows nothing that can be checked.
bool same(const PaneCell& got, const PaneCell& want) {
  if (want.glyph == " ") return got.glyph == " " && (got.trailing || (got.bg == want.bg && got.reverse == want.reverse));
  return got.glyph == want.glyph && got.fg == want.fg && got.bg == want.bg && got.bold == want.bold &&
         got.blink == want.blink && got.reverse == want.reverse;
}

// Differences between the pane and the model (empty when they agree), the cursor included.
// Outside the 80x25 screen the pane is blank, black or in the terminal's default colours.
std::string compare_with_model(TmuxSession& s, ColourDepth depth, ColourDepth terminal) {
  const Model m = read_model(s);
  if (!m.ok()) return "no model yet";
  const auto cells = s.cells();
  std::ostringstream diff;
  int shown = 0;
  for (int r = 0; r < 40 && shown < 10; ++r)
    for (int c = 0; c < 100 && shown < 10; ++c) {
      const PaneCell got = r < static_cast<int>(cells.size()) ? cells[r][c] : PaneCell{};
      PaneCell want;
      if (r < 25 && c < 80) {
        want = expected_cell(m.glyphs[r][c], m.attrs[r][c], depth, terminal);
      } else if (got.bg == 0) {
        want.bg = 0;
      }
      if (!same(got, want)) {
        diff << "cell (" << c + 1 << "," << r + 1 << "): pane " << describe(got) << ", model " << describe(want) << "\n";
        ++shown;
      }
    }
  if (s.number("cursor_flag") != (m.cursor_visible ? 1 : 0)) diff << "cursor visibility differs\n";
  if (m.cursor_visible && (s.number("cursor_x") != m.cursor_col - 1 || s.number("cursor_y") != m.cursor_row - 1))
    diff << "cursor at " << s.format("#{cursor_x},#{cursor_y}") << ", model " << m.cursor_col << "," << m.cursor_row
         << "\n";
  return diff.str();
}

// Waits for the pane to show the model; returns the differences left at the deadline.
std::string wait_for_model(TmuxSession& s, ColourDepth depth, ColourDepth terminal) {
  std::string diff;
  s.wait_for([&] { return (diff = compare_with_model(s, depth, terminal)).empty(); });
  return diff;
}

int demo_pid(const TmuxSession& s) {
  std::ifstream in(s.path("pid"));
  int pid = 0;
  in >> pid;
  return pid;
}

// The terminal is as the demo found it: main screen, cursor shown, whole-screen scrolling, same modes.
void expect_terminal_given_back(TmuxSession& s) {
  EXPECT_EQ(s.wait_for_format("#{alternate_on} #{cursor_flag} #{scroll_region_upper}-#{scroll_region_lower}", "0 1 0-39"),
            "0 1 0-39");
  EXPECT_TRUE(s.modes_restored()) << slurp(s.path("modes"));
}

// ---------------------------------------------------------------------------

struct PictureRow {
  const char* name;
  const char* term;
  const char* no_color;
  const char* args;
  ColourDepth depth;
  ColourDepth terminal;
  // A brown cell (7,2), the yellow-on-blue frame (1,14): colour numbers fixed by hand.
  int brown_fg, frame_fg, frame_bg;
  bool frame_bold;
};

// Printed by its name, so that the test list reads as the rows do.
void PrintTo(const PictureRow& row, std::ostream* out) { *out << row.name; }

class PictureTest : public testing::TestWithParam<PictureRow> {};

TEST_P(PictureTest, PaneShowsTheCellModel) {
  const PictureRow& row = GetParam();
  SessionOptions o;
  o.term = row.term;
  o.env = {{"NO_COLOR", row.no_color}};
  TmuxSession s(demo_command(row.args), o);
  ASSERT_TRUE(s.started()) << s.error();
  EXPECT_EQ(wait_for_model(s, row.depth, row.terminal), "");
  EXPECT_EQ(s.number("alternate_on"), 1);

  const auto cells = s.cells();
  ASSERT_GE(cells.size(), 25u);
  EXPECT_EQ(cells[1][6].glyph, "6");
  EXPECT_EQ(cells[1][6].fg, row.brown_fg);
  EXPECT_EQ(cells[13][0].glyph, "╔");
  EXPECT_EQ(cells[13][0].fg, row.frame_fg);
  EXPECT_EQ(cells[13][0].bg, row.frame_bg);
  EXPECT_EQ(cells[13][0].bold, row.frame_bold);
  EXPECT_TRUE(cells[9][0].blink);
  EXPECT_EQ(cells[24][79].glyph, "#");
  EXPECT_EQ(cells[10][0].glyph, "☺");

  // Hiding the cursor hides it on the terminal too.
  s.send_keys({"h"});
  EXPECT_TRUE(s.wait_for([&] { return s.number("cursor_flag") == 0; }));
  EXPECT_EQ(wait_for_model(s, row.depth, row.terminal), "");
  s.send_keys({"q"});
  EXPECT_EQ(s.wait_exit(), 0);
  expect_terminal_given_back(s);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, PictureTest,
    testing::Values(
        PictureRow{"xterm256", "xterm-256color", "", "", ColourDepth::kColour256, ColourDepth::kColour256, 130, 227, 19, false},
        PictureRow{"tmux256", "tmux-256color", "", "", ColourDepth::kColour256, ColourDepth::kColour256, 130, 227, 19, false},
        PictureRow{"xterm16", "xterm-16color", "", "", ColourDepth::kColour16, ColourDepth::kColour16, 3, 11, 4, false},
        PictureRow{"xterm8", "xterm", "", "", ColourDepth::kColour8, ColourDepth::kColour8, 3, 3, 4, true},
        PictureRow{"screen8", "screen", "", "", ColourDepth::kColour8, ColourDepth::kColour8, 3, 3, 4, true},
        PictureRow{"NoColor", "xterm-256color", "1", "", ColourDepth::kMono, ColourDepth::kMono, -1, -1, -1, true},
        PictureRow{"Bw80Mode", "xterm-256color", "", "--mono", ColourDepth::kMono, ColourDepth::kColour256, 248, 248, 16, true}),
    [](const testing::TestParamInfo<PictureRow>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------

class KeysTest : public testing::TestWithParam<const char*> {};

TEST_P(KeysTest, KeysSentByTmuxAreDecoded) {
  SessionOptions o;
  o.term = GetParam();
  TmuxSession s(demo_command(), o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("Teclas:"));
  s.send_keys({"Up", "Down", "Left", "Right", "F1", "F10"});
  ASSERT_TRUE(s.wait_for_text("Teclas: 4800 5000 4B00 4D00 3B00 4400")) << s.text()[19];
  s.send_keys({"Escape"});  // alone: it must come out once its wait is over
  ASSERT_TRUE(s.wait_for_text("4400 001B")) << s.text()[19];
  s.send_keys({"BSpace", "Home", "End", "PPage", "NPage", "C-PPage", "C-NPage", "M-a", "Enter"});
  s.send_text("é");
  EXPECT_TRUE(s.wait_for_text("001B 0008 4700 4F00 4900 5100 8400 7600 1E00 000D 0082")) << s.text()[19];
  // Ctrl-C is the break key: counted, and the demo goes on.
  s.send_keys({"C-c"});
  EXPECT_TRUE(s.wait_for_text("Interrupciones: 1"));
  s.send_keys({"x"});
  EXPECT_TRUE(s.wait_for_text("0082 0078")) << s.text()[19];
  s.send_keys({"q"});
  EXPECT_EQ(s.wait_exit(), 0);
  expect_terminal_given_back(s);
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeysTest, testing::Values("xterm-256color", "screen"),
                         [](const testing::TestParamInfo<const char*>& p) {
                           std::string n = p.param;
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// ---------------------------------------------------------------------------

struct EndRow {
  const char* name;
  int signal;  // 0: the q key
  int status;
};

void PrintTo(const EndRow& row, std::ostream* out) { *out << row.name; }

class WayOutTest : public testing::TestWithParam<EndRow> {};

TEST_P(WayOutTest, TerminalIsGivenBack) {
  const EndRow& row = GetParam();
  TmuxSession s(demo_command());
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_EQ(wait_for_model(s, ColourDepth::kColour256, ColourDepth::kColour256), "");
  ASSERT_EQ(s.number("alternate_on"), 1);
  if (row.signal == 0) {
    s.send_keys({"q"});
  } else {
    const int pid = demo_pid(s);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, row.signal), 0);
  }
  EXPECT_EQ(s.wait_exit(), row.status);
  expect_terminal_given_back(s);
}

INSTANTIATE_TEST_SUITE_P(Ends, WayOutTest,
                         testing::Values(EndRow{"QuitKey", 0, 0}, EndRow{"Sigterm", SIGTERM, 128 + SIGTERM},
                                         EndRow{"Sighup", SIGHUP, 128 + SIGHUP},
                                         EndRow{"SigintByKill", SIGINT, 128 + SIGINT},
                                         EndRow{"Sigquit", SIGQUIT, 128 + SIGQUIT},
                                         EndRow{"Sigsegv", SIGSEGV, 128 + SIGSEGV},
                                         EndRow{"Sigabrt", SIGABRT, 128 + SIGABRT}),
                         [](const testing::TestParamInfo<EndRow>& p) { return std::string(p.param.name); });

// Started with hang-ups ignored (as nohup starts a program), it keeps ignoring them.
TEST(TerminalE2E, AHangUpIgnoredByTheParentStaysIgnored) {
  TmuxSession s("trap '' HUP; " + demo_command());
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_EQ(wait_for_model(s, ColourDepth::kColour256, ColourDepth::kColour256), "");
  const int pid = demo_pid(s);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGHUP), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(s.number("alternate_on"), 1);
  s.send_keys({"a"});
  EXPECT_TRUE(s.wait_for_text("Teclas: 0061"));
  s.send_keys({"q"});
  EXPECT_EQ(s.wait_exit(), 0);
  expect_terminal_given_back(s);
}

// A program whose hang-up is ignored (nohup) still ends when its terminal goes: it
// must not read an ended terminal for ever.
TEST(TerminalE2E, ATerminalThatGoesAwayEndsTheProgramThoughItsHangUpIsIgnored) {
  TmuxSession s("trap '' HUP; " + demo_command());
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_EQ(wait_for_model(s, ColourDepth::kColour256, ColourDepth::kColour256), "");
  const int pid = demo_pid(s);
  ASSERT_GT(pid, 0);
  s.tmux({"kill-server"});
  const bool ended = e2e::poll_until([&] { return kill(pid, 0) != 0; });
  EXPECT_TRUE(ended) << "the program still runs without its terminal";
  if (!ended) kill(pid, SIGKILL);
}

// ---------------------------------------------------------------------------

TEST(TerminalE2E, SuspendGivesTheTerminalBackAndResumeRepaints) {
  TmuxSession s(demo_command());
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_EQ(wait_for_model(s, ColourDepth::kColour256, ColourDepth::kColour256), "");
  const int pid = demo_pid(s);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGTSTP), 0);
  EXPECT_TRUE(s.wait_for([&] { return s.number("alternate_on") == 0 && s.number("cursor_flag") == 1; }));
  ASSERT_EQ(kill(pid, SIGCONT), 0);
  EXPECT_TRUE(s.wait_for([&] { return s.number("alternate_on") == 1; }));
  EXPECT_EQ(wait_for_model(s, ColourDepth::kColour256, ColourDepth::kColour256), "");
  s.send_keys({"a"});
  EXPECT_TRUE(s.wait_for_text("Teclas: 0061"));
  s.send_keys({"q"});
  EXPECT_EQ(s.wait_exit(), 0);
  expect_terminal_given_back(s);
}

TEST(TerminalE2E, SmallWindowShowsANoticeAndHoldsUntilItGrows) {
  TmuxSession s(demo_command());
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_EQ(wait_for_model(s, ColourDepth::kColour256, ColourDepth::kColour256), "");
  s.resize(60, 20);
  EXPECT_TRUE(s.wait_for_text("demasiado pequeña")) << s.text()[0];
  EXPECT_TRUE(s.wait_for_text("tiene 60×20"));
  // A key typed meanwhile would act on a screen nobody sees: it is dropped.
  s.send_keys({"a"});
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(slurp(s.path("model")).find("0061"), std::string::npos);
  s.resize(100, 40);
  EXPECT_EQ(wait_for_model(s, ColourDepth::kColour256, ColourDepth::kColour256), "");
  s.send_keys({"b"});
  EXPECT_TRUE(s.wait_for_text("Teclas: 0062"));
  EXPECT_EQ(slurp(s.path("model")).find("0061"), std::string::npos);
  s.send_keys({"q"});
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(TerminalE2E, ChildWritesOverTheScreenInCookedModeAndThePictureComesBack) {
  TmuxSession s(demo_command("--child " + e2e::shell_quote("printf 'SALIDA-DEL-HIJO\\n'; read x")));
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_EQ(wait_for_model(s, ColourDepth::kColour256, ColourDepth::kColour256), "");
  s.send_keys({"r"});
  ASSERT_TRUE(s.wait_for_text("SALIDA-DEL-HIJO"));
  // The child starts where the console cursor stands (1,24), still on the alternate screen,
  // scrolling confined to the 25 rows of the lesson screen.
  EXPECT_NE(s.text()[23].find("SALIDA-DEL-HIJO"), std::string::npos);
  EXPECT_EQ(s.number("alternate_on"), 1);
  EXPECT_EQ(s.format("#{scroll_region_upper}-#{scroll_region_lower}"), "0-24");
  EXPECT_EQ(s.number("cursor_flag"), 1);
  s.send_text("fin");
  EXPECT_TRUE(s.wait_for_text("fin"));  // echoed: the terminal is cooked
  s.send_keys({"Enter"});
  EXPECT_TRUE(s.wait_for_text("Hijo terminado: 0"));
  EXPECT_EQ(wait_for_model(s, ColourDepth::kColour256, ColourDepth::kColour256), "");
  EXPECT_EQ(s.format("#{scroll_region_upper}-#{scroll_region_lower}"), "0-39");
  EXPECT_EQ(s.number("alternate_on"), 1);
  s.send_keys({"z"});
  EXPECT_TRUE(s.wait_for_text("0072 007A"));
  s.send_keys({"q"});
  EXPECT_EQ(s.wait_exit(), 0);
  expect_terminal_given_back(s);
}

}  // namespace
