// The commands g, h, z, t, s and d on a window of the headless player: cursor, cells, sounds and time.
#include "player/commands/sound_and_pause.hpp"
#include "player/commands/text.hpp"
#include "player/commands/window_area.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/cp437.hpp"
#include "player/interaction/errors.hpp"
#include "player/screen/windows.hpp"
#include "support/headless_player.hpp"

using namespace cp437::literals;

namespace {

// A window whose text area spans columns 10 to 40 and rows 5 to 9 (text from
// column 11), in white on blue with black-on-grey highlights, its text area full
// of x. Mark 0 stands at (15, 6) and mark 3 at (20, 8); the others at the first
// text position.
struct SmallCommandsTest : ::testing::Test {
  static constexpr int kLeft = 10, kTop = 5, kRight = 40, kBottom = 9;
  static constexpr std::uint8_t kNormal = 0x1F, kHighlight = 0x70;

  testing_support::HeadlessPlayer hp;
  player::Player& p = hp.player;

  void SetUp() override {
    ASSERT_EQ(hp.load("").exit_code, -1);
    p.scheme.type(5) = player::WindowType{15, 0, 2, 11, 5, 15, 1, 0, 7};
    player::open_window(p, 1, kLeft - 1, kTop - 1, kRight + 3, kBottom + 2, 5);
    player::WindowRecord& w = p.win();
    ASSERT_EQ(w.left, kLeft);
    ASSERT_EQ(w.bottom, kBottom);
    w.mark_x[0] = 15;
    w.mark_y[0] = 6;
    w.mark_x[3] = 20;
    w.mark_y[3] = 8;
    fill_text_area(kNormal);
  }

  void fill_text_area(std::uint8_t attr) {
    hp.console.fill_rect(platform::Rect{kLeft, kTop, kRight, kBottom}, platform::Cell{'x', attr});
  }

  std::int64_t now_ms() { return hp.host.instant_clock().now_ms(); }
};

// --- g ---------------------------------------------------------------------

struct GotoCase {
  const char* operand;
  int col;
  int row;
};

TEST_F(SmallCommandsTest, GotoPlacesTheCursorInTheWindowOrOneRowOutside) {
  const GotoCase cases[] = {
      {" x1 y1", 11, 5},             // the first text position
      {" x0", 10, 6},                // the margin column, on the row of mark 0
      {" x5", 15, 6},                // y not given: mark 0's row
      {" y3", 15, 7},                // x not given: mark 0's column
      {" x-999 y3", 15, 7},          // -999 stands for "not given"
      {"   x5    y2", 15, 6},        // blanks anywhere
      {" y0", 15, 4},                // just above the text area
      {" y-7", 15, 4},
      {" y99", 15, 10},              // just below it
      {" x99 y2", 40, 6},            // kept within left and right
      {" x-5 y2", 10, 6},
      {" x2147483647 y2147483647", 40, 10},
      {"", 15, 6},                   // nothing: mark 0
      {" r0", 15, 6},
      {" r3", 20, 8},
      {" q7", 15, 6},                // anything else: mark 0
      {" x", 15, 6},                 // a letter without its number
  };
  for (const GotoCase& c : cases) {
    hp.console.move_to(70, 20);
    player::cmd_goto(p, c.operand);
    EXPECT_EQ(hp.console.col(), c.col) << "g" << c.operand;
    EXPECT_EQ(hp.console.row(), c.row) << "g" << c.operand;
  }
}


// --- h ---------------------------------------------------------------------

struct HighlightCase {
  const char* operand;
  std::uint8_t before;  // attribute of the whole text area beforehand
  int row;              // the cells from `first` to `last` on `row` get `after`; 0: nothing changes
  int first;
  int last;
  std::uint8_t after;
};

TEST_F(SmallCommandsTest, HighlightRecoloursARunOfOneRowButNeverTheRightColumn) {
  const HighlightCase cases[] = {
      {" 1 y2 n5", kNormal, 6, 11, 15, kHighlight},
      {" 1 y2", kNormal, 6, 11, 39, kHighlight},        // default count: up to right - 1
      {" 0 y2", kHighlight, 6, 11, 39, kNormal},        // back to the normal colours
      {" 1 x3 y1 n4", kNormal, 5, 13, 16, kHighlight},
      {" 1 x0 y1 n3", kNormal, 5, 11, 13, kHighlight},  // left of the text: its first column
      {" 1 x25 y1", kNormal, 5, 35, 39, kHighlight},    // the default count is cut too
      {" 1 x29 y3 n9", kNormal, 7, 39, 39, kHighlight},
      {" 1 y0 n2", kNormal, 5, 11, 12, kHighlight},     // rows kept within the text area
      {" 1 y99 n2", kNormal, 9, 11, 12, kHighlight},
      {" 1 r3 n2", kNormal, 8, 20, 21, kHighlight},     // from a mark, as it stands
      {" 1 r3", kNormal, 8, 20, 39, kHighlight},
      {" 1 x30 y1", kNormal, 0, 0, 0, 0},               // starting on the right column
      {" 1 x70 y1", kNormal, 0, 0, 0, 0},               // right of a narrower text area
      {" 1 y1 n0", kNormal, 0, 0, 0, 0},
      {" 1 y1 n-3", kNormal, 0, 0, 0, 0},
      {" 3 x200 y1", kNormal, 0, 0, 0, 0},              // nothing to recolour: no error
      {" 3 y1 n0", kNormal, 0, 0, 0, 0},
  };
  for (const HighlightCase& c : cases) {
    fill_text_area(c.before);
    player::cmd_highlight(p, c.operand);
    for (int row = kTop; row <= kBottom; ++row)
      for (int col = kLeft; col <= kRight; ++col) {
        const bool inside = row == c.row && col >= c.first && col <= c.last;
        const platform::Cell& cell = hp.cell(col, row);
        ASSERT_EQ(cell.attr, inside ? c.after : c.before) << "h" << c.operand << " at " << col << "," << row;
        ASSERT_EQ(cell.ch, 'x') << "h" << c.operand;
      }
  }
}


// --- z ---------------------------------------------------------------------

struct ClearCase {
  const char* operand;
  int cursor_col;
  int cursor_row;
  std::vector<platform::Rect> cleared;
  int end_col;
  int end_row;
};

TEST_F(SmallCommandsTest, ClearBlanksTheLineTheRestOfTheWindowOrAllOfItInTheCurrentBackground) {
  const ClearCase cases[] = {
      {"l", 20, 6, {{20, 6, 40, 6}}, 20, 6},
      {"   l", 20, 6, {{20, 6, 40, 6}}, 20, 6},
      {"w", 20, 6, {{20, 6, 40, 6}, {10, 7, 40, 9}}, 20, 6},
      {"w", 20, 9, {{20, 9, 40, 9}}, 20, 9},
      {"l", 20, 10, {{20, 9, 40, 9}}, 20, 10},  // below the text area: its bottom row
      {"w", 20, 10, {{20, 9, 40, 9}}, 20, 10},
      {"", 20, 6, {{10, 5, 40, 9}}, 11, 5},     // all of it, and the cursor home
      {"  ", 30, 8, {{10, 5, 40, 9}}, 11, 5},
  };
  // A markup code has changed the current background to red.
  p.win().current_bg = 4;
  constexpr std::uint8_t kCleared = 0x4F;
  for (const ClearCase& c : cases) {
    fill_text_area(kNormal);
    hp.console.move_to(c.cursor_col, c.cursor_row);
    player::cmd_clear(p, c.operand);
    for (int row = kTop; row <= kBottom; ++row)
      for (int col = kLeft; col <= kRight; ++col) {
        bool cleared = false;
        for (const platform::Rect& r : c.cleared)
          cleared = cleared || (col >= r.left && col <= r.right && row >= r.top && row <= r.bottom);
        const platform::Cell expected = cleared ? platform::Cell{' ', kCleared} : platform::Cell{'x', kNormal};
        ASSERT_EQ(hp.cell(col, row), expected)
            << "z \"" << c.operand << "\" from " << c.cursor_col << "," << c.cursor_row << " at " << col << ","
            << row;
      }
    EXPECT_EQ(hp.console.col(), c.end_col) << "z \"" << c.operand << "\"";
    EXPECT_EQ(hp.console.row(), c.end_row) << "z \"" << c.operand << "\"";
  }
}


// --- t ---------------------------------------------------------------------

TEST_F(SmallCommandsTest, TitleReplacesTheHeaderLineAndLeavesColoursAndCursorAsTheyWere) {
  struct Case {
    const char* operand;
    std::string shown;  // columns 3 to 78 of row 2, as UTF-8
  };
  const Case cases[] = {
      {"   Lección 1: Sumas"_cp.data(), "Lección 1: Sumas"},
      {" /h/Hola//"_cp.data(), "/h/Hola//"},  // no markup in titles
      {"", ""},
  };
  for (const Case& c : cases) {
    hp.console.fill_rect(platform::Rect{1, 2, 80, 2}, platform::Cell{'#', 0x4E});
    hp.console.move_to(33, 7);
    hp.console.set_attr(0x5A);
    player::cmd_title(p, c.operand);
    EXPECT_EQ(hp.text(3, 2, 76), c.shown + std::string(76 - cp437::from_utf8(c.shown).size(), ' ')) << c.shown;
    // The text in the screen colours (yellow on black), the rest blank on black.
    const int length = static_cast<int>(cp437::from_utf8(c.shown).size());
    for (int col = 3; col <= 78; ++col)
      ASSERT_EQ(col < 3 + length ? hp.cell(col, 2).attr : hp.cell(col, 2).attr & 0xF0, col < 3 + length ? 0x0E : 0)
          << c.shown << " at " << col;
    for (int col : {1, 2, 79, 80}) EXPECT_EQ(hp.cell(col, 2), (platform::Cell{'#', 0x4E})) << col;
    EXPECT_EQ(hp.console.col(), 33);
    EXPECT_EQ(hp.console.row(), 7);
    EXPECT_EQ(hp.console.attr(), 0x5A);
  }
}

// --- s and d -----------------------------------------------------------------

struct TimedCase {
  const char* operand;
  int bells;
  std::int64_t elapsed_ms;
};

TEST_F(SmallCommandsTest, SoundGivesBeepsOrATone) {
  // A beep lasts 120 ms and is followed by 50 ms of silence.
  const TimedCase cases[] = {
      {"", 1, 170},         {" 3", 3, 510},          {" 20", 20, 3400},         {" 50", 20, 3400},
      {" 0", 0, 0},         {" -4", 0, 0},           {" f440", 1, 170},         {" f440 d250", 1, 250},
      {" f 440 d 1000", 1, 1000}, {" f440 d0", 1, 0}, {" 2 x", 2, 340},
  };
  for (const TimedCase& c : cases) {
    const int bells = hp.host.bells();
    const std::int64_t start = now_ms();
    player::cmd_sound(p, c.operand);
    EXPECT_EQ(hp.host.bells() - bells, c.bells) << "s" << c.operand;
    EXPECT_EQ(now_ms() - start, c.elapsed_ms) << "s" << c.operand;
  }
}


TEST_F(SmallCommandsTest, DelayWaitsAnUnsigned16BitNumberOfMilliseconds) {
  const TimedCase cases[] = {
      {" 500", 0, 500},     {"500", 0, 500},         {" 0", 0, 0},          {" -1", 0, 65535},
      {" -100", 0, 65436},  {" 65535", 0, 65535},    {" 65536", 0, 0},      {" 70000", 0, 4464},
      {" 250 ms", 0, 250},
  };
  for (const TimedCase& c : cases) {
    const std::int64_t start = now_ms();
    player::cmd_delay(p, c.operand);
    EXPECT_EQ(now_ms() - start, c.elapsed_ms) << "d" << c.operand;
  }
}


}  // namespace

// --- in lessons ----------------------------------------------------------------

// Runs a lesson and stops before its last line, a comment, so that the screen
// stays as the lesson left it.
testing_support::RunResult run_to_end(testing_support::HeadlessPlayer& t, const std::string& lesson) {
  const std::string text = lesson + "'fin\n";
  t.max_lines = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
  return t.play(text);
}

TEST(SmallCommandsInALesson, BadOperandsEndTheLessonWithParametrosIncorrectos) {
  const char* lines[] = {
      "g r10", "g r-1",                                     // marks 0 to 9 only
      "h", "h 1", "h 1 x5", "h y2", "h 1 q2",               // no form matches
      "h 1 r10", "h 1 r-1 n2",                              // marks
      "h 3 y1", "h 2 r3", "h -1 x2 y2",                     // modes other than 0 and 1
      "zL", "z W", "z q", "z x",                            // l, w or nothing
      "s 2 3",                                              // two plain numbers
      "d", "d medio", "d x500",                             // no number
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    testing_support::HeadlessPlayer t;
    t.press_later(platform::key::kReturn);
    const int bells = t.host.bells();
    const auto r = t.play(std::string("\"antes\n") + line + "\n\"nunca\n");
    EXPECT_EQ(r.exit_code, 1) << r;
    EXPECT_EQ(t.error_message(), testing_support::utf8(" - Parámetros incorrectos:"_cp));
    EXPECT_EQ(t.error_line(), std::string("   ") + line);
    EXPECT_EQ(t.host.bells(), bells + 1) << "only the report's bell";
  }
}

// A window of three rows: "w 1 h3 v3 t1" sized by three lines of at most 4
// positions has its text area in columns 37 to 42 and rows 11 to 13.
constexpr const char* kThreeRows = "w 1 h3 v3 t1\n\"uno\n\"dos\n\"tres\n";

TEST(SmallCommandsInALesson, ACursorAboveOrBelowTheTextAreaScrollsTheWindowForTheNextLine) {
  struct Case {
    const char* lines;
    const char* rows[3];  // rows 11 to 13 from column 38
  };
  const Case cases[] = {
      {"g y0\n\"cero\n", {"cero", "uno ", "dos "}},   // scrolled down, written on the top row
      {"g y99\n\"seis\n", {"dos ", "tres", "seis"}},  // scrolled up, written on the bottom row
      {"g y2\n\"DOS\n", {"uno ", "DOS ", "tres"}},    // inside: written over the row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    testing_support::HeadlessPlayer t;
    const auto r = run_to_end(t, std::string(kThreeRows) + c.lines);
    ASSERT_EQ(r.end, testing_support::RunEnd::kStepLimit) << r;
    ASSERT_EQ(t.player.win().left, 37);
    ASSERT_EQ(t.player.win().top, 11);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.text(38, 11 + i, 4), c.rows[i]) << "row " << 11 + i;
  }
}

TEST(SmallCommandsInALesson, HighlightAWordWrittenBeforeAndClearTheWindowForNewText) {
  testing_support::HeadlessPlayer t;
  const auto r = run_to_end(t, std::string(kThreeRows) + "h 1 x1 y2 n3\n");
  ASSERT_EQ(r.end, testing_support::RunEnd::kStepLimit) << r;
  const player::WindowRecord& w = t.player.win();
  const int highlight = w.highlight_fg + 16 * w.highlight_bg;
  const int normal = w.normal_fg + 16 * w.normal_bg;
  EXPECT_EQ(t.text(38, 12, 3), "dos");
  for (int col = 37; col <= 42; ++col)
    EXPECT_EQ(t.attr(col, 12), col >= 38 && col <= 40 ? highlight : normal) << col;

  testing_support::HeadlessPlayer u;
  ASSERT_EQ(run_to_end(u, std::string(kThreeRows) + "z\n\"otra\n").end, testing_support::RunEnd::kStepLimit);
  EXPECT_EQ(u.text(37, 11, 6), " otra ");
  EXPECT_EQ(u.text(37, 12, 6), "      ");
  EXPECT_EQ(u.text(37, 13, 6), "      ");
}

TEST(SmallCommandsInALesson, TitleStaysWhileWindowsOpenAndClose) {
  testing_support::HeadlessPlayer t;
  const auto r = run_to_end(t, "t Lección 3: bucles\n" + std::string(kThreeRows) + "c\n");
  ASSERT_EQ(r.end, testing_support::RunEnd::kStepLimit) << r;
  EXPECT_EQ(t.text(1, 2, 24), "║ Lección 3: bucles     ");
  EXPECT_EQ(t.text(76, 2, 5), "    ║");
}
