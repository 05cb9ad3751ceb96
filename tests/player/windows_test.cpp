// The window stack, the c, n, # and w commands: shapes on the screen, limits, placements, errors.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/environment.hpp"
#include "platform/text/cp437.hpp"
#include "player/screen/text.hpp"
#include "player/commands/windows.hpp"
#include "player/screen/windows.hpp"
#include "testing/failing_allocations.hpp"
#include "support/headless_player.hpp"

using namespace cp437::literals;
using player::close_window;
using player::open_window;
using testing_support::HeadlessPlayer;
using testing_support::RunEnd;
using testing_support::utf8;

namespace {

// Every cell different, so that a restored screen shows any cell out of place.
void fill_pattern(HeadlessPlayer& t) {
  // Columns and rows count from 1. A step of one column or one row changes both the letter and the
  // attribute: cell (1,1) is 'C' with attribute 8, and (2,1) is 'D' with 15. A restored area that
  // is off by one therefore can't pass.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      t.screen().at(col, row) = platform::Cell{static_cast<std::uint8_t>('A' + (col + row) % 26),
                                               static_cast<std::uint8_t>((col * 7 + row) & 0x7F)};
}

}  // namespace

// Follows one rectangle through everything derived from it: the text area, the starting cursor,
// the frame and the shadow.
TEST(OpenWindow, DrawsTheFrameTheShadowAndTheTextArea) {
  HeadlessPlayer t;
  fill_pattern(t);
  const platform::Screen before = t.screen();
  // All nine numbers differ, so a mixed-up field shows. The checks below find them as frame 14 on
  // 1, shadow background 3, title 11 on 5, text 15 on 6 and highlight 0 on 7.
  t.player.scheme.type(4) = player::WindowType{14, 1, 3, 11, 5, 15, 6, 0, 7};
  // The rectangle 10,5 to 30,12 includes the shadow, which takes the last two columns and the last
  // row. The frame itself ends at column 28 and row 11.
  open_window(t.player, 7, 10, 5, 30, 12, 4);

  const player::WindowRecord& w = t.player.win();
  // The text area lies inside the frame: left and top are one more than those passed, right is
  // three less (30 to 27) and bottom two less (12 to 10).
  EXPECT_EQ((std::array{w.left, w.top, w.right, w.bottom}), (std::array{11, 6, 27, 10}));
  EXPECT_EQ(w.number, 7);
  // The cursor starts one column inside the text area, at 12 and not 11, so text keeps a blank
  // beside the frame. Mark 9 and the resume column start at the same place.
  EXPECT_EQ(t.console.col(), 12);
  EXPECT_EQ(t.console.row(), 6);
  EXPECT_EQ(w.mark_x[9], 12);
  EXPECT_EQ(w.mark_y[9], 6);
  EXPECT_EQ(w.resume_x, 12);
  EXPECT_EQ((std::array{w.current_fg, w.current_bg, w.highlight_fg, w.highlight_bg, w.title_fg, w.title_bg}),
            (std::array{15, 6, 0, 7, 11, 5}));

  EXPECT_EQ(t.text(10, 5, 19), "╔═════════════════╗");
  EXPECT_EQ(t.text(10, 11, 19), "╚═════════════════╝");
  for (int row = 6; row <= 10; ++row) {
    EXPECT_EQ(t.text(10, row, 1), "║");
    EXPECT_EQ(t.text(28, row, 1), "║");
    EXPECT_EQ(t.text(11, row, 17), std::string(17, ' '));
    // An attribute holds the background in the high four bits and the foreground in the low four:
    // 15 on 6 is 0x6F, and the frame's 14 on 1 is 0x1E.
    EXPECT_EQ(t.attr(11, row), 0x6F);
  }
  EXPECT_EQ(t.attr(10, 5), 0x1E);
  // The shadow: row 12 from column 12, columns 29-30 from row 6.
  for (int col = 12; col <= 30; ++col) EXPECT_EQ(t.cell(col, 12), (platform::Cell{' ', 0x3F})) << col;
  for (int row = 6; row <= 12; ++row) {
    EXPECT_EQ(t.cell(29, row), (platform::Cell{' ', 0x3F})) << row;
    EXPECT_EQ(t.cell(30, row), (platform::Cell{' ', 0x3F})) << row;
  }
  // The corners beside the shadow keep what was there.
  for (auto [col, row] : {std::pair{10, 12}, {11, 12}, {29, 5}, {30, 5}})
    EXPECT_EQ(t.cell(col, row), before.at(col, row)) << col << "," << row;
  EXPECT_EQ(t.cell(31, 12), before.at(31, 12));
}

TEST(OpenWindow, ClosingPutsBackTheScreenTheCursorAndTheRecordBeneath) {
  HeadlessPlayer t;
  fill_pattern(t);
  t.console.move_to(44, 20);
  // With no window open, win() gives a base record, told by its serial of -1. It must come back
  // unchanged once the last window closes.
  t.player.win().set_answer("#c");
  const platform::Screen before = t.screen();
  open_window(t.player, 1, 10, 5, 30, 12, 1);
  // This answer and the mark below belong to the outer window. Opening and closing the inner one
  // must leave both as they are.
  t.player.win().set_answer("2");
  t.player.win().mark_x[3] = 20;
  open_window(t.player, 2, 20, 8, 60, 20, 1);
  // Moves the cursor away from both windows, so that the next check passes only if closing really
  // restores it.
  t.console.move_to(5, 5);
  close_window(t.player);
  EXPECT_EQ(t.console.col(), 12);  // where the cursor stood when the inner window opened
  EXPECT_EQ(t.player.win().answer, "2");
  EXPECT_EQ(t.player.win().mark_x[3], 20);
  close_window(t.player);
  EXPECT_EQ(t.screen(), before);
  EXPECT_EQ(t.console.col(), 44);
  EXPECT_EQ(t.console.row(), 20);
  EXPECT_EQ(t.player.win().answer, "#c");
  EXPECT_EQ(t.player.win().serial, -1);
  EXPECT_EQ(t.player.windows.count(), 0);
}

TEST(OpenWindow, SerialsGrowOverTheWholeRun) {
  HeadlessPlayer t;
  // Each window closes before the next opens, so the stack never holds more than one, yet the
  // serial still grows. Trail entries name their window by this serial.
  for (int expected : {0, 1, 2}) {
    open_window(t.player, 1, 10, 5, 30, 12, 1);
    EXPECT_EQ(t.player.win().serial, expected);
    close_window(t.player);
  }
}

TEST(OpenWindow, TheThirtiethOpensAndTheThirtyFirstEndsTheRun) {
  HeadlessPlayer t;
  ASSERT_EQ(t.load("").exit_code, -1);
  // The left edge runs from 1 to 30 and the right from 40 to 69, so all thirty fit on the screen
  // and only their number is tested.
  for (int i = 0; i < 30; ++i) open_window(t.player, 1, 1 + i, 4, 40 + i, 12, 1);
  EXPECT_EQ(t.player.windows.count(), 30);
  // The key has to be queued first, because the call below runs on to the end of the run and
  // leaves no moment to press one.
  t.press_later(13);
  const auto r = t.attempt([&] { open_window(t.player, 1, 1, 4, 40, 12, 1); });
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(t.status_line(), "- Demasiadas ventanas abiertas");
}

TEST(OpenWindow, NoMemoryForTheSavedScreenEndsTheRun) {
  HeadlessPlayer t;
  ASSERT_EQ(t.load("").exit_code, -1);
  // Set up only after the lesson has loaded, so that the failure meets the saving of the screen
  // and not the loading.
  const platform::FailingAllocations failing(0, 1);
  t.press_later(13);
  const auto r = t.attempt([&] { open_window(t.player, 1, 1, 4, 40, 12, 1); });
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(t.status_line(), "- No queda memoria para otra ventana");
}

TEST(OpenWindow, PartsOffTheScreenAreNeitherDrawnNorWrapped) {
  HeadlessPlayer t;
  fill_pattern(t);
  const platform::Screen before = t.screen();
  open_window(t.player, 1, 70, 20, 95, 30, 1);  // text area columns 71-92, rows 21-28
  // The frame is drawn up to column 80 and row 25; the text area, cleared after it, covers its far edges.
  EXPECT_EQ(t.text(70, 20, 11), "╔═════════╗");
  // Row 25 is inside the text area, so clearing it wipes columns 71 to 80 and leaves only the
  // frame's left edge. Row 20 is above that area and keeps its corner at column 80.
  EXPECT_EQ(t.text(70, 25, 11), "╚          ");
  EXPECT_EQ(t.cell(1, 20), before.at(1, 20));
  // The text starts at column 72, so forty letters would reach column 111. Only the nine up to
  // column 80 may appear. A call that returns normally counts as kExit.
  ASSERT_EQ(t.attempt([&] { player::write_text_line(t.player, std::string(40, 'x').c_str(), player::LineMode::kNewLine); }).end,
            RunEnd::kExit);
  EXPECT_EQ(t.text(72, 21, 9), "xxxxxxxxx");
  EXPECT_EQ(t.cell(1, 21), before.at(1, 21));  // the cut stops at column 80
  close_window(t.player);
  EXPECT_EQ(t.screen(), before);
}

TEST(CloseCommands, CWithoutAWindowIsFatalAndNKeepsTheInnermostAnswer) {
  {
    HeadlessPlayer t;
    t.press_later(13);
    EXPECT_EQ(t.play("c\n").exit_code, 1);
    EXPECT_EQ(t.status_line(), "- No hay ventanas que cerrar");
  }
  {
    HeadlessPlayer t;
    // The lesson is only loaded here. Its n runs at the end of this block, after the windows have
    // been closed by a direct call.
    ASSERT_EQ(t.load("n\n").exit_code, -1);
    open_window(t.player, 1, 10, 5, 30, 12, 1);
    open_window(t.player, 1, 12, 6, 32, 13, 1);
    t.player.win().set_answer("2");
    // Closing all windows hands the innermost answer down to the base record. A plain
    // close_window, tried in the next block, drops the answer with its window and the base
    // record's "#c" is back.
    player::close_all_windows(t.player);
    EXPECT_EQ(t.player.windows.count(), 0);
    EXPECT_EQ(t.answer(), "2");
    EXPECT_EQ(t.run().exit_code, 0);  // n without windows changes nothing
  }
  {
    HeadlessPlayer t;
    open_window(t.player, 1, 10, 5, 30, 12, 1);
    t.player.win().set_answer("2");
    close_window(t.player);
    EXPECT_EQ(t.answer(), "#c");
  }
}

namespace {

// One # line, the display kind it is played on, and the type that must be stored, in the field
// order of WindowType.
struct TypeCase {
  const char* line;
  char mode;
  player::WindowType stored;
};

// A foreground above 15 is stored with 128 in place of 16: 30 is 14 + 16 and becomes 142. On 'b'
// each pair turns into 15 on 0 or 0 on 7, still keeping the 128, so 30,1 becomes 143,0 and 16,7
// becomes 128,7. The rows without blanks or with a tab show that spacing is free there.
const TypeCase kTypes[] = {
    {"# 2 f 14,1,0 t 15,4 n 15,1 h 1,7", 'c', {14, 1, 0, 15, 4, 15, 1, 1, 7}},
    {"# 2 f 14,1,0 t 15,4 n 15,1 h 1,7", 'b', {15, 0, 0, 15, 0, 15, 0, 0, 7}},
    {"# 5 f 30,1,0 t 15,1 n 15,1 h 0,7", 'c', {142, 1, 0, 15, 1, 15, 1, 0, 7}},
    {"# 5 f 30,1,0 t 15,1 n 15,1 h 0,7", 'b', {143, 0, 0, 15, 0, 15, 0, 0, 7}},
    {"# 5 f 30,1,0 t 15,1 n 15,1 h 0,7", 'g', {142, 1, 0, 15, 1, 15, 1, 0, 7}},
    {"#30 f0,0,7 t16,7 n31,0 h8,1", 'c', {0, 0, 7, 128, 7, 143, 0, 8, 1}},
    {"#30 f0,0,7 t16,7 n31,0 h8,1", 'b', {0, 7, 7, 128, 7, 143, 0, 0, 7}},
    {"#1f1,2,3t4,5n6,7h8,0", 'c', {1, 2, 3, 4, 5, 6, 7, 8, 0}},
    {"#\t1 f 1, 2,3 t 4,5 n 6,7 h 8,0", 'c', {1, 2, 3, 4, 5, 6, 7, 8, 0}},
};

}  // namespace

TEST(DefineType, StoresTheColoursForTheDisplayKind) {
  for (const TypeCase& c : kTypes) {
    SCOPED_TRACE(std::string(c.line) + " on " + c.mode);
    HeadlessPlayer t(c.mode);
    ASSERT_EQ(t.play(c.line).exit_code, 0);
    int number = 0;
    // The %d skips blanks and tabs, so "# 2", "#30" and "#\t1" all give their number.
    std::sscanf(c.line, "#%d", &number);
    EXPECT_EQ(t.player.scheme.type(number), c.stored);
  }
}

// Foregrounds go up to 31 and backgrounds up to 7. The third f number, though limited to 7, is
// reported with the colour message, not the background one.
TEST(DefineType, RejectsBadDefinitionsWithTheirMessageAndKeepsTheType) {
  const struct {
    const char* line;
    std::string_view message;
  } cases[] = {
      {"# 0 f 14,1,0 t 15,4 n 15,1 h 1,7", "Número de tipo de ventana no válido"_cp},
      {"# 31 f 14,1,0 t 15,4 n 15,1 h 1,7", "Número de tipo de ventana no válido"_cp},
      {"# 2 f 14,1,8 t 15,4 n 15,1 h 1,7", "Número de color no válido"_cp},
      {"# 2 f 32,1,0 t 15,4 n 15,1 h 1,7", "Número de color no válido"_cp},
      {"# 2 f 14,1,0 t 15,4 n -1,1 h 1,7", "Número de color no válido"_cp},
      {"# 2 f 14,1,0 t 15,8 n 15,1 h 1,7", "Número de fondo no válido"_cp},
      {"# 2 f 14,1,0 t 15,4 n 15,1 h 1,-1", "Número de fondo no válido"_cp},
      {"# 2 f 14,9,9 t 15,4 n 15,1 h 1,7", "Número de color no válido"_cp},  // the colour check comes first
      {"# 2 f 14,1,0 t 15,4 n 15,1", "Parámetros incorrectos"_cp},
      {"# 2 f 14 ,1,0 t 15,4 n 15,1 h 1,7", "Parámetros incorrectos"_cp},
      {"# 2 F 14,1,0 t 15,4 n 15,1 h 1,7", "Parámetros incorrectos"_cp},
      {"#", "Parámetros incorrectos"_cp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    HeadlessPlayer t;
    t.press_later(13);
    EXPECT_EQ(t.play(c.line).exit_code, 1);
    // The messages are held in code page 437, so they are turned into UTF-8 before being compared
    // with the text read from the screen.
    EXPECT_EQ(t.error_message(), " - " + utf8(c.message) + ":");
    EXPECT_EQ(t.error_line(), std::string("   ") + c.line);
    // Type 2 must still equal a default WindowType, even where the line was good up to its last
    // number.
    EXPECT_EQ(t.player.scheme.type(2), player::WindowType{});
  }
}

namespace {

struct PlacementCase {
  const char* name;
  std::string lesson;  // the w line and what follows it
  int left, top, right, bottom;  // the rectangle passed to open_window
};

// The opening quote marks a text line and is not part of its width.
std::string text_line(int length) { return "\"" + std::string(static_cast<std::size_t>(length), 'x') + "\n"; }

std::string text_lines(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += text_line(5);
  return s;
}

// The width is the longest line plus 6 (two for margins, two for the frame, two for the shadow)
// and the height is the rows plus 3. Three lines of at most 20 give 26 by 6; centred, 54 columns
// are left over, 27 on each side, so the window spans 28 to 53. In the row with codes, 6 + 7 + 1
// letters count, giving 14 + 6 = 20 columns.
const PlacementCase kPlacements[] = {
    {"three lines centred", "w 1 h3 v3 t1\n" + text_line(10) + text_line(20) + text_line(15), 28, 10, 53, 15},
    {"title and reserved rows", "w 1 h3 v3 t1\n/t Title\n" + text_line(10) + text_line(20) + "/4\n", 28, 9, 53, 17},
    {"no lines: one row, two columns", "w 1 h3 v3 t1\n", 38, 11, 43, 14},
    {"wide line fills the width", "w 1 h1 v3 t1\n" + text_line(75), 1, 11, 80, 14},
    {"wide line, h5", "w 1 h5 v3 t1\n" + text_line(90), 1, 11, 80, 14},
    {"rows at most 16", "w 1 h3 v3 t1\n" + text_lines(20), 35, 4, 45, 22},
    {"h1 v1", "w 1 h1 v1 t1\n" + text_line(20) + text_lines(2), 5, 5, 30, 10},
    {"h2 v2", "w 1 h2 v2 t1\n" + text_line(20) + text_lines(2), 14, 8, 39, 13},
    {"h4 v4", "w 1 h4 v4 t1\n" + text_line(20) + text_lines(2), 42, 13, 67, 18},
    {"h5 v5", "w 1 h5 v5 t1\n" + text_line(20) + text_lines(2), 51, 16, 76, 21},
    {"absolute", "w 1 a h10 v5 t1\n" + text_line(10), 11, 9, 26, 12},
    {"absolute, blanks anywhere", "w1 a h 10v 5 t 1\n" + text_line(10), 11, 9, 26, 12},
    {"codes take no width", "w 1 h3 v3 t1\n\"123456/h/7890123/n/4\n", 31, 11, 50, 14},
    {"indented lines count", "w 1 h3 v3 t1\n   \"" + std::string(20, 'x') + "\n\t/2\n", 28, 10, 53, 15},
    {"an empty line ends the measuring", "w 1 h3 v3 t1\n\n" + text_line(30), 38, 11, 43, 14},
    {"a comment ends the measuring", "w 1 h3 v3 t1\n'x\n" + text_line(30), 38, 11, 43, 14},
    {"a > line ends the measuring", "w 1 h3 v3 t1\n>xxxxxxxxxxxxxxxxxxxx\n" + text_line(30), 38, 11, 43, 14},
};

}  // namespace

TEST(WindowCommand, SizesAndPlacesTheWindowFromTheLinesThatFollow) {
  for (const PlacementCase& c : kPlacements) {
    SCOPED_TRACE(c.name);
    HeadlessPlayer t;
    ASSERT_EQ(t.load(c.lesson).exit_code, -1);
    // Calls the command by itself, past its letter w, so the lines that follow are measured but
    // not run.
    ASSERT_EQ(t.attempt([&] {
                 player::skip_blanks(t.player.script_cursor);
                 player::cmd_window(t.player, t.player.script_cursor + 1);
               }).end,
              RunEnd::kExit);
    const player::WindowRecord& w = t.player.win();
    // Undoes the arithmetic of open_window to get from the text area back to the outer rectangle:
    // a text area of 29,11 to 50,13 gives 28,10 to 53,15.
    EXPECT_EQ((std::array{w.left - 1, w.top - 1, w.right + 3, w.bottom + 2}),
              (std::array{c.left, c.top, c.right, c.bottom}));
    ASSERT_EQ(t.player.trail.count, 1);
    const player::TrailEntry& e = t.player.trail.entries[0];
    // The entry points at the start of the w line, which here is the start of the lesson.
    EXPECT_EQ(e.line, t.player.lesson.text());
    EXPECT_EQ(e.window_id, w.serial);
    EXPECT_EQ(e.kind, player::kKindOpened);
    EXPECT_EQ(e.resume, nullptr);
    EXPECT_EQ(w.number, 1);
  }
}

TEST(WindowCommand, TheMeasuredLinesFillTheWindowWhenTheyRun) {
  HeadlessPlayer t;
  // The closing k leaves the run waiting for a key with the window still open, so its contents can
  // be read.
  ASSERT_EQ(t.play("w 1 h3 v3 t1\n\"" + std::string(10, 'a') + "\n\"" + std::string(20, 'b') + "\n\"" +
                   std::string(15, 'c') + "\nk\n")
                .end,
            RunEnd::kWaitingForKey);
  EXPECT_EQ(t.text(28, 10, 24), "╔══════════════════════╗");
  EXPECT_EQ(t.text(28, 11, 24), "║ aaaaaaaaaa           ║");
  EXPECT_EQ(t.text(28, 12, 24), "║ bbbbbbbbbbbbbbbbbbbb ║");
  EXPECT_EQ(t.text(28, 13, 24), "║ ccccccccccccccc      ║");
  EXPECT_EQ(t.text(28, 14, 24), "╚══════════════════════╝");
  // The frame ends at column 51 and row 14, so column 52 and row 15 are the first of the shadow.
  // Along the bottom it starts two columns in from the frame, at column 30.
  EXPECT_EQ(t.attr(52, 11), 0x2F);  // the shadow, default type: background 2
  EXPECT_EQ(t.attr(30, 15), 0x2F);
}

TEST(WindowCommand, BadOperandsAndReservedRowsAreScriptErrors) {
  const struct {
    std::string lesson;
    std::string_view message;
  } cases[] = {
      {"w 1 h3 v3 t0", "Parámetros incorrectos"_cp},
      {"w 1 h3 v3 t31", "Parámetros incorrectos"_cp},
      {"w 1 h6 v3 t1", "Parámetros incorrectos"_cp},
      {"w 1 h0 v3 t1", "Parámetros incorrectos"_cp},
      {"w 1 a h10 v3 t1", "Parámetros incorrectos"_cp},
      {"w 1 a h76 v4 t1", "Parámetros incorrectos"_cp},
      {"w 1 a h1 v20 t1", "Parámetros incorrectos"_cp},
      {"w 1 h3 v3", "Parámetros incorrectos"_cp},
      {"w", "Parámetros incorrectos"_cp},
      {"w 1 h3 v3 t1\n\"abc\n/0", "Parámetros incorrectos"_cp},
      {"w 1 h3 v3 t1\n/-2", "Parámetros incorrectos"_cp},
      {"w 1 h3 v3 t1\n\"abc/h", "Número impar de '/'"_cp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lesson);
    HeadlessPlayer t;
    t.press_later(13);
    EXPECT_EQ(t.play(c.lesson).exit_code, 1);
    EXPECT_EQ(t.error_message(), " - " + utf8(c.message) + ":");
    // The line shown is the w line even when the bad operand is in a later line, such as /0,
    // because those lines are read while w measures them.
    EXPECT_EQ(t.error_line(), "   " + c.lesson.substr(0, c.lesson.find('\n')));
  }
}

