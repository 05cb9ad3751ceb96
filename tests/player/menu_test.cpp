// Menus: the highlight bar, its wrap-around, Right in the d0 and d1 settings, the choice stored.
#include <gtest/gtest.h>

#include "prompts_scenario.hpp"

namespace prompts_test {
namespace {

// Three items two rows apart: the text area is columns 12 to 17 of rows 9 to
// 13, mark 0 is on row 9, so the items lie on rows 9, 11 and 13.
Play menu_lesson(std::string_view menu_line) {
  return Play{"w 1 a h10 v4 t1", "\"/r0/uno", "\"", "\"dos", "\"", "\"tres", menu_line};
}

constexpr int kItemRows[] = {9, 11, 13};
constexpr int kAreaLeft = 12;
constexpr int kAreaRight = 17;

// Checks that exactly `bar_row` (0: none) of the item rows carries the bar
// across the whole text area, and that the frame keeps its colours.
void expect_bar(Play& play, int bar_row) {
  for (int row : kItemRows) {
    SCOPED_TRACE(testing::Message() << "item row " << row);
    const int want = row == bar_row ? kHighlightAttr : kNormalAttr;
    for (int col = kAreaLeft; col <= kAreaRight; ++col) EXPECT_EQ(play.attr(col, row), want) << "column " << col;
    EXPECT_NE(play.attr(kAreaLeft - 1, row), kHighlightAttr);
    EXPECT_NE(play.attr(kAreaRight + 1, row), kHighlightAttr);
  }
}

struct MenuRow {
  const char* name;
  const char* line;
  int preselect;
  std::vector<KeyCode> keys;
  int choice;
  const char* answer;
  int bar_row;
  int bells;
};

const MenuRow kMenuRows[] = {
    {"Return takes the first item", "m 3 s2 d0", 0, {key::kReturn}, 1, "1", 9, 0},
    {"Down moves the bar", "m 3 s2 d0", 0, {key::kDown, key::kReturn}, 2, "2", 11, 0},
    {"Up on item 1 gives item 3", "m 3 s2 d0", 0, {key::kUp, key::kReturn}, 3, "3", 13, 0},
    {"Down on item 3 gives item 1", "m 3 s2 d0", 0, {key::kUp, key::kDown, key::kReturn}, 1, "1", 9, 0},
    {"Up and Down return to the start", "m 3 s2 d0", 0, {key::kDown, key::kDown, key::kUp, key::kUp, key::kReturn},
     1, "1", 9, 0},
    {"Right with d0 takes the bar away and stores 0", "m 3 s2 d0", 0, {key::kDown, key::kRight}, 0, "0", 0, 0},
    {"Right with d1 accepts as Return does", "m 3 s2 d1", 0, {key::kDown, key::kRight}, 2, "2", 11, 0},
    {"any d other than 0 accepts with Right", "m 3 s2 d-4", 0, {key::kRight}, 1, "1", 9, 0},
    {"other keys beep", "m 3 s2 d0", 0, {'x', key::kPgDn, key::kTab, key::kBackspace, key::kReturn}, 1, "1", 9, 4},
    {"Ctrl-C is no key to the menu", "m 3 s2 d0", 0, {key::kBreak, key::kDown, key::kReturn}, 2, "2", 11, 0},
    {"F1 and the help's Return leave the menu waiting", "m 3 s2 d0", 0,
     {key::kF1, key::kReturn, key::kDown, key::kReturn}, 2, "2", 11, 0},
    {"MenuPreselect picks the first item shown", "m 3 s2 d0", 2, {key::kReturn}, 2, "2", 11, 0},
    {"MenuPreselect beyond N is used as it is", "m 3 s2 d0", 5, {key::kReturn}, 5, "5", 0, 0},
    {"Down after a MenuPreselect beyond N gives item 1", "m 3 s2 d0", 5, {key::kDown, key::kReturn}, 1, "1", 9, 0},
    {"s1 puts the items on consecutive rows", "m 3 s1 d0", 0, {key::kDown, key::kDown, key::kReturn}, 3, "3", 11, 0},
    {"with no items Up can make the choice 0", "m 0 s2 d0", 0, {key::kUp, key::kReturn}, 0, "0", 0, 0},
};

TEST(Menu, BarKeysAndTheStoredChoice) {
  for (const MenuRow& row : kMenuRows) {
    PROMPTS_ROW(row);
    Play play = menu_lesson(row.line);
    play.player.menu_preselect = row.preselect;
    play.keys(row.keys);
    ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kEnded));
    EXPECT_EQ(play.player.win().menu_choice, row.choice);
    EXPECT_EQ(play.answer(), row.answer);
    expect_bar(play, row.bar_row);
    EXPECT_EQ(play.bells(), row.bells);
    EXPECT_EQ(play.player.menu_preselect, 0);
    ASSERT_EQ(play.player.trail.count, 1);
    EXPECT_EQ(play.player.trail.entries[0].kind, row.choice);
    ASSERT_NE(play.player.trail.entries[0].resume, nullptr);
    EXPECT_EQ(*play.player.trail.entries[0].resume, 'm');
    // The item texts never change.
    EXPECT_EQ(play.text(13, 9, 3), "uno");
    EXPECT_EQ(play.text(13, 11, 3), "dos");
    EXPECT_EQ(play.text(13, 13, 4), "tres");
  }
}

TEST(Menu, StatusTextAndCursor) {
  Play play = menu_lesson("m 3 s2 d0");
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
  const std::string_view status = "↑ ↓ cambia opción, Return acepta opción, F1=ayuda: ";
  const auto length = static_cast<int>(cp437::from_utf8(status).size());
  EXPECT_EQ(play.text(3, 24, length), status);
  EXPECT_EQ(play.cell(3, 24).ch, 0x18);
  EXPECT_EQ(play.cell(5, 24).ch, 0x19);
  EXPECT_TRUE(play.host.shown_cursor().visible);
  EXPECT_EQ(play.host.shown_cursor().col, 3 + length);
  EXPECT_EQ(play.host.shown_cursor().row, 24);
  // The bar is on at the first item while the menu waits.
  expect_bar(play, 9);
}

// While the bar moves the cursor stays after the status text.
TEST(Menu, CursorStaysAfterTheStatusWhileTheBarMoves) {
  Play play = menu_lesson("m 3 s2 d0");
  play.keys({key::kDown, key::kF1, key::kReturn, 'x'});
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
  EXPECT_EQ(play.host.shown_cursor().col, 3 + 51);
  EXPECT_EQ(play.host.shown_cursor().row, 24);
  expect_bar(play, 11);
}

TEST(Menu, LeavesTheCursorOnTheStatusLine) {
  Play play = menu_lesson("m 3 s2 d0");
  play.keys({key::kReturn});
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kEnded));
  EXPECT_EQ(play.status(), "");
  EXPECT_EQ(play.console.col(), 3);
  EXPECT_EQ(play.console.row(), 24);
}

TEST(Menu, F1ShowsTheMenuHelp) {
  Play play = menu_lesson("m 3 s2 d0");
  play.keys({key::kF1});
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
  EXPECT_TRUE(play.shows("Ayuda"));
  EXPECT_TRUE(play.shows("Escoja con ↑ ↓ y confirme con Return,"));
}

// A second menu in the same window starts where the first one was left and
// draws nothing of its own: the bar stays where the first menu left it.
TEST(Menu, SecondMenuInTheWindowStartsOnTheFirstOnesItem) {
  Play play{"w 1 a h10 v4 t1", "\"/r0/uno", "\"", "\"dos", "\"", "\"tres", "m 3 s2 d0", "m 3 s2 d0"};
  play.keys({key::kDown, key::kDown, key::kReturn, key::kReturn});
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kEnded));
  EXPECT_EQ(play.answer(), "3");
  expect_bar(play, 13);
}

// After Right in d0 the window's choice is 0 again, so the next menu starts anew on item 1.
TEST(Menu, AfterRightInD0TheNextMenuStartsOnItemOne) {
  Play play{"w 1 a h10 v4 t1", "\"/r0/uno", "\"", "\"dos", "\"", "\"tres", "m 3 s2 d0", "m 3 s2 d0"};
  play.keys({key::kDown, key::kRight, key::kReturn});
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kEnded));
  EXPECT_EQ(play.answer(), "1");
  expect_bar(play, 9);
}

// Player::menu_preselect is for a window without a choice: a menu in a window that
// already has one keeps it and leaves the preselect for a later menu.
TEST(Menu, MenuPreselectWaitsForAWindowWithoutAChoice) {
  Play play = menu_lesson("m 3 s2 d0");
  play.keys({key::kDown, key::kReturn});
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kEnded));
  play.player.menu_preselect = 3;
  play.player.script_cursor = play.line_at(7);
  play.keys({key::kReturn});
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kEnded));
  EXPECT_EQ(play.answer(), "2");
  EXPECT_EQ(play.player.menu_preselect, 3);
  expect_bar(play, 11);
}

const char* const kBadMenus[] = {"m", "m 3", "m 3 s2", "m 3 2 0", "m x s2 d0", "m 3 s2 0"};

TEST(Menu, OperandsThatDoNotReadGiveBadParameters) {
  for (const char* line : kBadMenus) {
    SCOPED_TRACE(line);
    Play play = menu_lesson(line);
    // The error report waits for its key.
    ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
    EXPECT_TRUE(play.shows("Parámetros incorrectos"));
  }
}

}  // namespace
}  // namespace prompts_test
