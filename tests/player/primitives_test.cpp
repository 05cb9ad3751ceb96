// The console primitives of the player: keys and the cursor, sounds, boxes, clearing, recolouring, the status line.
#include <gtest/gtest.h>

#include "platform/text/cp437.hpp"
#include "player/screen/primitives.hpp"
#include "support/headless_player.hpp"

using namespace cp437::literals;
using testing_support::HeadlessPlayer;

TEST(Primitives, ReadKeyGivesTheCodeAndLeavesTheCursorHidden) {
  HeadlessPlayer t;
  t.press({13, 'a', platform::key::kF1, 0x1E00});
  // Only the first pass starts with the cursor shown; read_key leaves it hidden, so from 'a' on
  // the call itself has to show it for the wait.
  player::set_cursor_visible(t.player, true);
  for (int expected : {13, int{'a'}, 0x3B00, 0x1E00}) {
    EXPECT_EQ(player::read_key(t.player, player::ShowCursor::kYes), expected);
    EXPECT_TRUE(t.host.cursor_at_last_wait().visible);
    EXPECT_FALSE(t.console.cursor_visible());
  }
}

TEST(Primitives, BeepTakes120MillisecondsAndRingsOnce) {
  HeadlessPlayer t;
  const auto start = t.host.instant_clock().now_ms();
  const int bells = t.host.bells();
  player::beep(t.player);
  EXPECT_EQ(t.host.instant_clock().now_ms() - start, 120);
  EXPECT_EQ(t.host.bells(), bells + 1);
}

TEST(Primitives, WriteRepeatedWritesAtMostEightyCharacters) {
  // 100 is cut to the limit of 80, and 0 and -3 leave the row without a star.
  for (auto [count, written] : {std::pair{100, 80}, {80, 80}, {5, 5}, {0, 0}, {-3, 0}}) {
    HeadlessPlayer t;
    t.console.move_to(1, 10);
    player::write_repeated(t.player, count, '*');
    int stars = 0;
    for (int col = 1; col <= 80; ++col) stars += t.cell(col, 10).ch == '*';
    EXPECT_EQ(stars, written) << count;
  }
}

TEST(Primitives, FramesAreClippedToTheScreenAndLeaveTheCursorAndTheFrameColours) {
  HeadlessPlayer t;
  t.console.move_to(5, 5);
  // The right and bottom sides are pulled in to the 80 by 25 screen: columns 70 to 80 give 11
  // characters, and the lower corners land on row 25. Colours 14 on 1 make the attribute 1 * 16 +
  // 14 = 0x1E, which stays set while the cursor returns to (5, 5).
  player::draw_frame(t.player, player::FrameStyle::kSingle, 70, 20, 85, 30, 14, 1);
  EXPECT_EQ(t.text(70, 20, 11), "┌─────────┐");
  EXPECT_EQ(t.text(70, 24, 11), "│         │");
  EXPECT_EQ(t.text(70, 25, 11), "└─────────┘");
  EXPECT_EQ(t.attr(80, 25), 0x1E);
  EXPECT_EQ(t.console.col(), 5);
  EXPECT_EQ(t.console.row(), 5);
  EXPECT_EQ(t.console.attr(), 0x1E);
  // Corners off the top left draw nothing anywhere else.
  const platform::Screen before = t.screen();
  // Sides off the left and top are dropped, not pulled in: row 1 shows just the right side, at
  // column 4, and row 6 starts without a corner.
  player::draw_frame(t.player, player::FrameStyle::kDouble, -3, -2, 4, 6, 15, 0);
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      if (!(col <= 4 && row <= 6)) {
        EXPECT_EQ(t.cell(col, row), before.at(col, row)) << col << "," << row;
      }
  EXPECT_EQ(t.text(4, 1, 1), "║");
  EXPECT_EQ(t.text(1, 6, 4), "═══╝");
}

TEST(Primitives, ClearAreaUsesWhiteTextOnColourAndTheContrastOnMonochrome) {
  // Mode 'c' puts text colour 15 on both backgrounds, as in 3 * 16 + 15 = 0x3F; mode 'b' puts 7 on
  // background 0, and 0 on 2 and 7.
  for (auto [mode, background, attr] : {std::tuple{'c', 3, 0x3F}, {'c', 0, 0x0F}, {'b', 0, 0x07}, {'b', 7, 0x70}, {'b', 2, 0x20}}) {
    HeadlessPlayer t(mode);
    t.console.move_to(7, 7);
    t.console.set_attr(0x4E);
    // One column right of the area, whose last column 12 and last row 11 are themselves cleared.
    const platform::Cell outside = t.cell(13, 11);
    player::clear_area(t.player, background, 10, 10, 12, 11);
    EXPECT_EQ(t.cell(12, 11), (platform::Cell{' ', static_cast<std::uint8_t>(attr)})) << mode << background;
    EXPECT_EQ(t.cell(13, 11), outside);
    EXPECT_EQ(t.console.attr(), 0x4E);
    EXPECT_EQ(t.console.col(), 7);
  }
}

TEST(Primitives, RecolourRowKeepsTheCharacters) {
  HeadlessPlayer t;
  player::write_at(t.player, 10, 10, "abcdef");
  player::recolour_row(t.player, 14, 4, 11, 13, 10);
  EXPECT_EQ(t.text(10, 10, 6), "abcdef");
  // Columns 10 and 14 lie just outside the range 11 to 13, so both keep what write_at gave them.
  EXPECT_EQ(t.attr(10, 10), t.attr(14, 10));
  EXPECT_EQ(t.attr(11, 10), 0x4E);
  EXPECT_EQ(t.attr(13, 10), 0x4E);
}

TEST(Primitives, ShowStatusWritesInTheScreenColoursAndKeepsTheCurrentOnes) {
  HeadlessPlayer t;
  t.console.set_attr(0x1F);
  player::show_status(t.player, "Pulse Return"_cp);
  EXPECT_EQ(t.text(3, 24, 12), "Pulse Return");
  EXPECT_EQ(t.attr(3, 24), 0x0E);
  EXPECT_EQ(t.console.col(), 15);
  EXPECT_EQ(t.console.attr(), 0x1F);
  // Empty text blanks the row between the frame's sides and leaves the cursor at column 3, where a
  // text begins.
  player::show_status(t.player, {});
  EXPECT_EQ(t.text(3, 24, 12), std::string(12, ' '));
  EXPECT_EQ(t.text(1, 24, 1), "║");
  EXPECT_EQ(t.text(80, 24, 1), "║");
  EXPECT_EQ(t.console.col(), 3);
  EXPECT_EQ(t.console.row(), 24);
}
