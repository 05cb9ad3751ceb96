// The cell renderer's bytes for screen changes, with readable stand-ins for the control strings.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/console/terminal_renderer.hpp"

using platform::Cell;
using platform::CellRenderer;
using platform::ColourDepth;
using platform::CursorView;
using platform::Screen;

namespace {

platform::ControlStrings fake_strings() {
  platform::ControlStrings s;
  s.move = [](int row, int col) { return "<" + std::to_string(row) + "," + std::to_string(col) + ">"; };
  s.foreground = [](int c) { return "<f" + std::to_string(c) + ">"; };
  s.background = [](int c) { return "<b" + std::to_string(c) + ">"; };
  s.normal = "<0>";
  s.bold = "<B>";
  s.blink = "<K>";
  s.reverse = "<R>";
  s.clear = "<C>";
  s.show_cursor = "<S>";
  s.hide_cursor = "<H>";
  return s;
}

constexpr CursorView kHidden{1, 1, false};
constexpr ColourDepth k256 = ColourDepth::kColour256;
constexpr ColourDepth k8 = ColourDepth::kColour8;
constexpr ColourDepth kMono = ColourDepth::kMono;

struct RendererTest : ::testing::Test {
  CellRenderer r{fake_strings()};
  Screen screen;
  // Draws the screen once so that later updates are differences.
  void settle(ColourDepth depth = k256, ColourDepth terminal = k256) {
    r.update(screen, kHidden, depth, terminal, true);
  }
  std::string update(ColourDepth depth = k256, ColourDepth terminal = k256, CursorView cursor = kHidden) {
    return r.update(screen, cursor, depth, terminal, true);
  }
};

}  // namespace

TEST_F(RendererTest, FirstUpdateClearsAndDrawsEveryCellThenNothingIsResent) {
  screen.fill(Cell{'x', 0x1F});
  const std::string first = update();
  EXPECT_EQ(first.rfind("<0><C><f231><b19>x", 0), 0u) << first.substr(0, 40);
  EXPECT_EQ(std::count(first.begin(), first.end(), 'x'), 2000);
  EXPECT_EQ(update(), "");
}

TEST_F(RendererTest, SingleChangesInTheSameColoursCostTheCharactersOnly) {
  screen.fill(Cell{' ', 0x1F});
  settle();
  screen.at(40, 12) = Cell{'a', 0x1F};
  EXPECT_EQ(update(), "<11,39>a");
  screen.at(41, 12) = Cell{'b', 0x1F};
  EXPECT_EQ(update(), "b");  // the cursor stands there already
  screen.at(40, 13) = Cell{'c', 0x4E};
  EXPECT_EQ(update(), "<12,39><f227><b124>c");
}

TEST_F(RendererTest, AttributesThatGoOffResetEverythingFirst) {
  screen.fill(Cell{' ', 0x07});
  settle(k8, k8);
  screen.at(1, 1) = Cell{'A', 0x8F};  // blinking white: bold light grey on 8 colours
  screen.at(2, 1) = Cell{'B', 0x07};
  EXPECT_EQ(update(k8, k8), "<0,0><B><K>A<0><f7><b0>B");
}

TEST_F(RendererTest, ShortGapsInThePensColoursAreRewrittenLongerOnesJumped) {
  screen.fill(Cell{'.', 0x07});
  settle();
  screen.at(10, 5) = Cell{'a', 0x07};
  screen.at(12, 5) = Cell{'b', 0x07};  // one unchanged cell between
  screen.at(30, 5) = Cell{'c', 0x07};  // far away
  EXPECT_EQ(update(), "<4,9>a.b<4,29>c");
}

TEST_F(RendererTest, CursorIsPlacedAndShownOnlyWhenItChanges) {
  settle();
  EXPECT_EQ(update(k256, k256, CursorView{5, 23, true}), "<22,4><S>");
  EXPECT_EQ(update(k256, k256, CursorView{5, 23, true}), "");
  EXPECT_EQ(update(k256, k256, CursorView{5, 23, false}), "<H>");
  EXPECT_EQ(update(k256, k256, CursorView{5, 23, false}), "");
}

TEST_F(RendererTest, AfterTheLastColumnTheCursorPlaceIsNotTrusted) {
  settle();
  screen.at(80, 3) = Cell{'z', 0x07};
  screen.at(1, 4) = Cell{'y', 0x07};
  EXPECT_EQ(update(), "<2,79>z<3,0>y");
}

TEST_F(RendererTest, TheLastCellIsLeftOutWhereWritingItWouldScroll) {
  r.set_last_cell_scrolls(true);
  settle();
  screen.at(80, 25) = Cell{'#', 0x07};
  screen.at(79, 25) = Cell{'-', 0x07};
  EXPECT_EQ(update(), "<24,78>-");
}

TEST_F(RendererTest, MonochromeIsGreyOnBlackOnAColourTerminalAndPlainWithout) {
  screen.fill(Cell{' ', 0x07});
  settle(kMono, k256);
  screen.at(1, 1) = Cell{'r', 0x70};
  screen.at(2, 1) = Cell{'i', 0x00};  // black on black: a blank
  EXPECT_EQ(update(kMono, k256), "<0,0><R>r<0><f248><b16> ");
  CellRenderer plain{fake_strings()};
  EXPECT_EQ(plain.update(screen, kHidden, kMono, kMono, true).substr(0, 12), "<0><C><R>r<0");
}

TEST_F(RendererTest, ForgettingDrawsEverythingAgainAndNormalAttributesResetOnce) {
  settle();
  EXPECT_EQ(r.normal_attributes(), "<0>");
  EXPECT_EQ(r.normal_attributes(), "");
  r.forget();
  EXPECT_EQ(update().substr(0, 6), "<0><C>");
}
