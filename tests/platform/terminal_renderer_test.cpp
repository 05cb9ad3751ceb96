// The cell renderer's bytes for screen changes, with readable stand-ins for the control strings.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/cell_renderer.hpp"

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

namespace {

enum class Scrolling { kRegion, kLines, kNone };

// Stand-ins for the row-moving capabilities, as many as the terminal is given.
platform::ControlStrings scrolling_strings(Scrolling how) {
  platform::ControlStrings s = fake_strings();
  auto counted = [](std::string name) { return [name](int n) { return "<" + name + std::to_string(n) + ">"; }; };
  if (how == Scrolling::kRegion) {
    s.scroll_region = [](int top, int bottom) {
      return "<r" + std::to_string(top) + "-" + std::to_string(bottom) + ">";
    };
    s.scroll_forward = counted("U");
    s.scroll_reverse = counted("D");
  }
  if (how != Scrolling::kNone) {
    s.delete_lines = counted("dl");
    s.insert_lines = counted("il");
  }
  return s;
}

// A row of text padded to the width with the frame's bar in the last column.
std::string framed(const std::string& text) {
  std::string row = text;
  row.resize(Screen::kCols - 1, ' ');
  return row + "|";
}

// Each row unlike the others in most cells, a bar at column 80 as the listing frame has it.
Screen numbered_rows() {
  Screen s;
  for (int r = 1; r <= Screen::kRows; ++r) {
    const std::string row = framed(std::string(40, static_cast<char>('a' + r)));
    for (int c = 1; c <= Screen::kCols; ++c) s.at(c, r) = Cell{static_cast<std::uint8_t>(row[c - 1]), 0x07};
  }
  return s;
}

void put_row(Screen& s, int row, const std::string& text) {
  const std::string r = framed(text);
  for (int c = 1; c <= Screen::kCols; ++c) s.at(c, row) = Cell{static_cast<std::uint8_t>(r[c - 1]), 0x07};
}

// Rows `top`..`bottom` take the rows `lines` below them (above them when negative).
void move_rows(Screen& s, int top, int bottom, int lines) {
  const Screen old = s;
  for (int r = top; r <= bottom; ++r)
    for (int c = 1; c <= Screen::kCols; ++c) s.at(c, r) = old.at(c, r + lines);
}

}  // namespace

TEST(RendererScrollTest, MovedBandsAreScrolledOnTheTerminalAndOnlyTheNewRowsSent) {
  const std::string pen = "<f7><b0>";
  struct Row {
    const char* name;
    Scrolling how;
    bool last_cell_scrolls;
    std::function<void(Screen&)> change;
    std::string want;  // empty: sent cell by cell, without any scrolling
  } rows[] = {
      {"a listing one line on: rows 5-21 up one", Scrolling::kRegion, false,
       [](Screen& s) {
         move_rows(s, 5, 20, 1);
         put_row(s, 21, "nueva");
       },
       "<0><r4-20><20,0><U1><r0-39><20,0>" + pen + framed("nueva")},
      {"one line back: rows 5-21 down two", Scrolling::kRegion, false,
       [](Screen& s) {
         move_rows(s, 7, 21, -2);
         put_row(s, 5, "arriba");
         put_row(s, 6, "");
       },
       "<0><r4-20><4,0><D2><r0-39><4,0>" + pen + framed("arriba") + "<5,0>" + framed("")},
      {"without a scroll region lines are deleted above and inserted below", Scrolling::kLines, false,
       [](Screen& s) {
         move_rows(s, 5, 20, 1);
         put_row(s, 21, "nueva");
       },
       "<0><4,0><dl1><20,0><il1><20,0>" + pen + framed("nueva")},
      {"and the other way, deleted below and inserted above", Scrolling::kLines, false,
       [](Screen& s) {
         move_rows(s, 6, 21, -1);
         put_row(s, 5, "arriba");
       },
       "<0><20,0><dl1><4,0><il1><4,0>" + pen + framed("arriba")},
      {"the whole screen below the first row up one", Scrolling::kRegion, false,
       [](Screen& s) {
         move_rows(s, 2, 24, 1);
         put_row(s, 25, "abajo");
       },
       "<0><r1-24><24,0><U1><r0-39><24,0>" + pen + framed("abajo")},
      {"a scroll stops short of a last cell that cannot be written", Scrolling::kRegion, true,
       [](Screen& s) {
         move_rows(s, 2, 24, 1);
         put_row(s, 25, "abajo");
       },
       "<0><r1-23><23,0><U1><r0-39><23,0>" + pen + framed(std::string(40, 'z')) + "<24,0>abajo" +
           std::string(35, ' ')},
      {"a terminal that cannot move rows", Scrolling::kNone, false,
       [](Screen& s) {
         move_rows(s, 5, 20, 1);
         put_row(s, 21, "nueva");
       },
       ""},
      {"two changed rows are cheaper sent", Scrolling::kRegion, false,
       [](Screen& s) {
         move_rows(s, 5, 5, 1);
         put_row(s, 6, "nueva");
       },
       ""},
  };
  for (const Row& row : rows) {
    CellRenderer r{scrolling_strings(row.how)};
    r.set_terminal_rows(40);
    r.set_last_cell_scrolls(row.last_cell_scrolls);
    Screen screen = numbered_rows();
    r.update(screen, kHidden, k8, k8, true);
    row.change(screen);
    const std::string got = r.update(screen, kHidden, k8, k8, true);
    if (!row.want.empty()) {
      EXPECT_EQ(got, row.want) << row.name;
    } else {
      for (const char* op : {"<r", "<U", "<D", "<dl", "<il"}) EXPECT_EQ(got.find(op), std::string::npos) << row.name;
    }
    // Whatever was sent, the renderer now knows the terminal holds the new picture.
    EXPECT_EQ(r.update(screen, kHidden, k8, k8, true), "") << row.name;
  }
}

TEST(RendererScrollTest, TheCursorIsPlacedAgainAfterAScrollAndThePenSetAgain) {
  CellRenderer r{scrolling_strings(Scrolling::kRegion)};
  r.set_terminal_rows(25);
  Screen screen = numbered_rows();
  for (int c = 1; c <= Screen::kCols; ++c) screen.at(c, 10).attr = 0x1F;  // rows in two colours
  const CursorView cursor{50, 24, true};
  r.update(screen, cursor, k8, k8, true);
  move_rows(screen, 3, 11, 1);
  put_row(screen, 12, "x");
  // Row 9 now has row 10's colours; the cursor stands where it stood, so it is moved there again.
  EXPECT_EQ(r.update(screen, cursor, k8, k8, true),
            "<0><r2-11><11,0><U1><r0-24><11,0><f7><b0>" + framed("x") + "<23,49>");
}
