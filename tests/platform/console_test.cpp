// The console's writing rules, rectangles, cursor shape and keyboard buffer on the headless host.
#include <gtest/gtest.h>

#include "platform/screen/console.hpp"
#include "platform/terminal/host/memory_host.hpp"

using platform::Cell;
using platform::Console;
using platform::MemoryHost;
using platform::Rect;

namespace {

// Each test gets a fresh pair. The host must be declared before the console, which is built on it:
// members are constructed in this order and destroyed in reverse.
struct ConsoleTest : ::testing::Test {
  MemoryHost host;
  Console con{host};
};

}  // namespace

// Positions count from 1, up to column 80 and row 25. A bad move is dropped whole, not clamped:
// after (81, 5) the column is still 10, not 80.
TEST_F(ConsoleTest, MovesOffTheScreenAreIgnored) {
  con.move_to(10, 5);
  for (auto [col, row] : {std::pair{0, 5}, {81, 5}, {10, 0}, {10, 26}, {-3, -3}}) {
    con.move_to(col, row);
    EXPECT_EQ(con.col(), 10) << col << "," << row;
    EXPECT_EQ(con.row(), 5) << col << "," << row;
  }
}

// Row 25 is the telling place, since a wrap that went on to a new line there would have to scroll.
TEST_F(ConsoleTest, WritingAtColumn80WrapsToColumn1OfTheSameRowWithoutScrolling) {
  con.move_to(80, 25);
  con.put_char('x');
  EXPECT_EQ(con.col(), 1);
  EXPECT_EQ(con.row(), 25);
  EXPECT_EQ(con.screen().at(80, 25).ch, 'x');
  con.put_char('y');
  EXPECT_EQ(con.screen().at(1, 25).ch, 'y');
  EXPECT_EQ(con.screen().at(1, 24).ch, ' ');
}

TEST(ConsoleGlyphs, ARunOfGlyphsIsWrittenAsTheGlyphsOneByOne) {
  // Starting columns and lengths around the wrap at column 80, which stays on the row.
  const struct {
    int col;
    std::size_t length;
  } cases[] = {{1, 0}, {1, 1}, {1, 79}, {1, 80}, {1, 81}, {75, 5}, {75, 6}, {75, 12}, {80, 1}, {80, 2}, {3, 239}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + " + " + std::to_string(c.length));
    std::string chars;
    // Every third byte is a control code, 0 to 31, and the rest are letters. At i = 42 the byte is
    // 10, a line feed, which must be drawn as a glyph and not obeyed; hence the check that the row
    // is still 7.
    for (std::size_t i = 0; i < c.length; ++i) chars += static_cast<char>(i % 3 == 0 ? i % 32 : 'A' + i % 26);
    // Two separate hosts, so that neither way of writing can touch the other's screen. From column
    // 75, 12 glyphs fill 75 to 80 and then 1 to 6; with 239 from column 3 the row is overwritten
    // several times, and the last glyph of each cell must win.
    MemoryHost host_runs, host_glyphs;
    Console runs(host_runs), glyphs(host_glyphs);
    for (Console* con : {&runs, &glyphs}) {
      con->move_to(c.col, 7);
      con->set_attr(0x1E);
    }
    runs.put_glyphs(chars);
    for (char ch : chars) glyphs.put_glyph(static_cast<std::uint8_t>(ch));
    EXPECT_EQ(runs.screen(), glyphs.screen());
    EXPECT_EQ(runs.col(), glyphs.col());
    EXPECT_EQ(runs.row(), 7);
  }
}

TEST_F(ConsoleTest, ControlCharactersMoveTheCursor) {
  con.move_to(1, 3);
  con.put_char(8);  // backspace in column 1 stays
  EXPECT_EQ(con.col(), 1);
  con.move_to(5, 3);
  con.put_char(8);
  EXPECT_EQ(con.col(), 4);
  // A line feed moves down only: the column stays 4 until the carriage return.
  con.put_char(10);
  EXPECT_EQ(con.row(), 4);
  EXPECT_EQ(con.col(), 4);
  con.put_char(13);
  EXPECT_EQ(con.col(), 1);
  const int bells = host.bells();
  con.put_char(7);
  EXPECT_EQ(host.bells(), bells + 1);
  // The bell wrote nothing in the cell under the cursor.
  EXPECT_EQ(con.screen().at(1, 4).ch, ' ');
}

TEST_F(ConsoleTest, LineFeedOnTheLastRowScrollsTheWholeScreen) {
  con.move_to(1, 1);
  con.write("top");
  con.move_to(1, 25);
  con.write("bottom");
  con.put_char(10);
  EXPECT_EQ(con.row(), 25);
  EXPECT_EQ(con.screen().at(1, 24).ch, 'b');
  EXPECT_EQ(con.screen().at(1, 25).ch, ' ');
  // Row 1 now holds what was the blank row 2; "top" has scrolled away.
  EXPECT_EQ(con.screen().at(1, 1).ch, ' ');
}

TEST_F(ConsoleTest, RectanglesCopyPasteAndMoveClippedToTheScreen) {
  con.set_attr(0x1E);
  con.move_to(78, 1);
  con.write("abc");  // c wraps to column 1
  auto block = con.copy_rect(Rect{78, 1, 82, 1});
  // Both ends of a rectangle count: 78 to 82 makes five cells, although the screen stops at 80.
  // The copy keeps its full size, and pasting it back skips the cells beyond the edge.
  ASSERT_EQ(block.cells.size(), 5u);
  EXPECT_EQ(block.cells[0], (Cell{'a', 0x1E}));
  // Wipes out the a and b, so finding b again below proves that the paste wrote it.
  con.fill_rect(Rect{70, 1, 90, 3}, Cell{'.', 0x07});
  EXPECT_EQ(con.screen().at(80, 3).ch, '.');
  con.paste_rect(block);
  EXPECT_EQ(con.screen().at(79, 1), (Cell{'b', 0x1E}));
  con.move_rect(Rect{78, 1, 80, 1}, 0, 1);
  EXPECT_EQ(con.screen().at(78, 2).ch, 'a');
  EXPECT_EQ(con.screen().at(78, 1).ch, 'a');  // what it leaves behind stays
}

TEST_F(ConsoleTest, HidingTheCursorTwiceKeepsTheFirstSavedShape) {
  EXPECT_TRUE(con.cursor_visible());
  con.set_cursor_visible(false);
  // If this second call saved the shape again, it would save the hidden one, and showing the
  // cursor would bring back nothing.
  con.set_cursor_visible(false);
  con.set_cursor_visible(true);
  con.flush();
  EXPECT_TRUE(host.shown_cursor().visible);
  con.set_cursor_visible(false);
  con.flush();
  EXPECT_FALSE(host.shown_cursor().visible);
}

// The break key never reaches read_key: the second read passes over it to F1, and the hook runs
// once. With no keys left, reading throws instead of waiting for ever.
TEST_F(ConsoleTest, KeysComeInTheOrderTypedAndBreakGoesToItsHook) {
  int breaks = 0;
  con.set_break_hook([&] { ++breaks; });
  host.push_keys({'a', platform::key::kBreak, platform::key::kF1});
  EXPECT_TRUE(con.key_waiting());
  EXPECT_EQ(con.read_key(), 'a');
  EXPECT_EQ(con.read_key(), platform::key::kF1);
  EXPECT_EQ(breaks, 1);
  EXPECT_FALSE(con.key_waiting());
  EXPECT_THROW(con.read_key(), platform::NoMoreKeys);
}

// The key is due at 500 ms. The first wait runs out at exactly 100; the second could last until
// 1100 but ends at 500, and leaves the key to be read.
TEST_F(ConsoleTest, WaitingForAKeySleepsUntilItComes) {
  host.push_key('q', 500);
  EXPECT_FALSE(con.wait_key_for(100));
  EXPECT_EQ(host.instant_clock().now_ms(), 100);
  EXPECT_TRUE(con.wait_key_for(1000));
  EXPECT_EQ(host.instant_clock().now_ms(), 500);
  EXPECT_EQ(con.read_key(), 'q');
}

TEST_F(ConsoleTest, BatchedOutputReachesTheDisplayAtWaitsOnlyUnlessUnbatched) {
  con.move_to(1, 1);
  con.write("hi");
  EXPECT_NE(host.shown().at(1, 1).ch, 'h');
  con.key_waiting();  // a look at the keys is no wait
  con.flush_keys();
  EXPECT_NE(host.shown().at(1, 1).ch, 'h');
  con.wait_key_for(10);
  EXPECT_EQ(host.shown().at(1, 1).ch, 'h');
  // From here on output is no longer held back: the ! in column 3 and "ok" in 4 and 5 show without
  // any wait.
  con.set_output_path(platform::OutputPath::kBios);
  con.put_char('!');
  EXPECT_EQ(host.shown().at(3, 1).ch, '!');
  con.put_glyphs("ok");
  EXPECT_EQ(host.shown().at(5, 1).ch, 'k');
}
