// Going back from real prompts: Left to the previous point, Esc to the previous menu, b k.
#include <gtest/gtest.h>

#include "prompts_scenario.hpp"

namespace prompts_test {
namespace {

struct FirstPromptRow {
  const char* name;
  const char* prompt;
  std::vector<KeyCode> keys;
};

const FirstPromptRow kFirstPromptRows[] = {
    {"key prompt, Left", "k", {key::kLeft}},
    {"key prompt, Esc", "k", {key::kEsc}},
    {"menu, Left", "m 1 s1 d0", {key::kLeft}},
    {"menu, Esc", "m 1 s1 d0", {key::kEsc}},
    {"typed answer, Left", "a :x", keys_of({"x", key::kLeft})},
    {"typed answer, Esc", "a ?x", keys_of({key::kEsc})},
};

// At the lesson's first prompt there is nothing to go back to: the window's
// own entry is passed over and popped, its window closes, and the lesson
// starts again at its first line, which opens the window anew.
TEST(Navigation, GoingBackFromTheFirstPromptRestartsTheLesson) {
  for (const FirstPromptRow& row : kFirstPromptRows) {
    PROMPTS_ROW(row);
    Play play{"w 1 a h10 v4 t1", "\"Primera /r0/", row.prompt};
    play.keys(row.keys);
    ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
    EXPECT_EQ(play.player.windows.count(), 1);
    EXPECT_EQ(play.player.win().serial, 1);
    EXPECT_EQ(play.player.trail.count, 1);
    EXPECT_EQ(play.player.trail.entries[0].kind, player::kKindOpened);
    EXPECT_TRUE(play.shows("Primera"));
  }
}

// Window A asks something, then window B opens inside it. The prompt of A is
// recognised by its status text when it runs again.
struct TwoWindowRow {
  const char* name;
  const char* prompt_in_a;
  std::vector<KeyCode> answer_a;
  KeyCode back;  // pressed at the key prompt of B
  const char* status_of_a;
};

const TwoWindowRow kTwoWindowRows[] = {
    {"Left back to a key prompt", "k", {key::kReturn}, key::kLeft,
     "Return continúa, ← atrás, → adelante, Esc vuelve al menú, F1 = ayuda:"},
    {"Left back to a typed answer", "a :x", keys_of({"x", key::kReturn}), key::kLeft,
     "Teclee la respuesta (Return acepta, Retroceso corrige, F1=ayuda)"},
    {"Left back to a menu", "m 2 s1 d0", {key::kDown, key::kReturn}, key::kLeft,
     "↑ ↓ cambia opción, Return acepta opción, F1=ayuda:"},
    {"Esc back to a menu", "m 2 s1 d0", {key::kDown, key::kReturn}, key::kEsc,
     "↑ ↓ cambia opción, Return acepta opción, F1=ayuda:"},
    {"Esc back to a menu left with Right in d0", "m 2 s1 d0", {key::kRight}, key::kEsc,
     "↑ ↓ cambia opción, Return acepta opción, F1=ayuda:"},
};

TEST(Navigation, BackFromAWindowOpenedAfterAPromptInAnother) {
  for (const TwoWindowRow& row : kTwoWindowRows) {
    PROMPTS_ROW(row);
    Play play{"w 1 a h10 v4 t1", "\"/r0/En A", "\"Dos", row.prompt_in_a,
              "w 2 a h40 v10 t1", "\"En B", "k"};
    play.keys(row.answer_a);
    play.keys({row.back});
    // The screen as it was before B opened comes back when B closes.
    Play before_b{"w 1 a h10 v4 t1", "\"/r0/En A", "\"Dos", row.prompt_in_a};
    before_b.keys(row.answer_a);
    ASSERT_EQ(stop_name(before_b.run()), stop_name(Stop::kEnded));

    ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
    EXPECT_EQ(play.status(), row.status_of_a);
    EXPECT_EQ(play.player.windows.count(), 1);
    EXPECT_EQ(play.player.win().serial, 0) << "A is the window it was";
    EXPECT_EQ(play.player.trail.count, 1);
    EXPECT_EQ(play.text(13, 10, 3), "Dos");
    // B's rectangle, frame and shadow, columns 41 to 50 of rows 14 to 17.
    for (int r = 14; r <= 17; ++r)
      for (int c = 41; c <= 50; ++c)
        EXPECT_EQ(play.cell(c, r), before_b.cell(c, r)) << "column " << c << ", row " << r;
  }
}

// A menu that is asked again in its own open window keeps the choice it had.
TEST(Navigation, EscBackToAnOpenMenuKeepsItsChoice) {
  Play play{"w 1 a h10 v4 t1", "\"/r0/uno", "\"dos", "m 2 s1 d0", "w 2 a h40 v10 t1", "\"En B", "k"};
  play.keys({key::kDown, key::kReturn, key::kEsc, key::kReturn});
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting)) << "back in B's key prompt";
  EXPECT_EQ(play.player.win().serial, 2);
  // B copied A's answer: the menu asked again took item 2 once more.
  EXPECT_EQ(play.answer(), "2");
}

struct RebuildRow {
  const char* name;
  const char* menu;
  std::vector<KeyCode> menu_keys;
  int choice_after_rebuild;
};

const RebuildRow kRebuildRows[] = {
    {"the option chosen with Return", "m 3 s1 d0", {key::kDown, key::kDown, key::kReturn}, 3},
    {"the option accepted with Right in d1", "m 3 s1 d1", {key::kDown, key::kRight}, 2},
    {"Right in d0 recorded option 0: the menu starts on item 1", "m 3 s1 d0", {key::kDown, key::kRight}, 1},
};

// Esc after a menu whose window was closed with c: the menu's w line runs
// again, the window is rebuilt with its text, and the menu starts on the
// option chosen before (Player::menu_preselect).
TEST(Navigation, EscRebuildsAClosedMenuOnTheOptionChosenBefore) {
  for (const RebuildRow& row : kRebuildRows) {
    PROMPTS_ROW(row);
    Play play{"w 1 a h10 v4 t1", "\"/r0/uno", "\"dos", "\"tres", row.menu, "c",
              "w 2 a h40 v10 t1", "\"Otra", "k"};
    play.keys(row.menu_keys);
    play.keys({key::kEsc});
    ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
    EXPECT_EQ(play.player.windows.count(), 1);
    EXPECT_EQ(play.player.win().serial, 2) << "a new window for the menu";
    EXPECT_TRUE(play.shows("uno"));
    EXPECT_FALSE(play.shows("Otra"));
    EXPECT_EQ(play.player.win().menu_choice, row.choice_after_rebuild);
    EXPECT_EQ(play.player.menu_preselect, 0);
    // Items on rows 9, 10 and 11; the bar spans the text area, columns 12 to 17.
    const int bar_row = 8 + row.choice_after_rebuild;
    for (int r = 9; r <= 11; ++r)
      EXPECT_EQ(play.attr(12, r), r == bar_row ? kHighlightAttr : kNormalAttr) << "row " << r;
    EXPECT_EQ(play.attr(17, bar_row), kHighlightAttr);
    EXPECT_EQ(play.status(), "↑ ↓ cambia opción, Return acepta opción, F1=ayuda:");
  }
}

// b k takes the current window's own entry into account; Left at a prompt of
// the same window passes over it and closes the window.
TEST(Navigation, BackKIncludesTheCurrentWindowWhereLeftDoesNot) {
  Play back{"w 1 a h10 v4 t1", "\"Texto", "k", "b k"};
  back.keys({key::kReturn});
  ASSERT_EQ(stop_name(back.run()), stop_name(Stop::kWaiting));
  EXPECT_EQ(back.player.win().serial, 0) << "the prompt runs again in its open window";
  EXPECT_EQ(back.player.trail.count, 1);

  Play left{"w 1 a h10 v4 t1", "\"Texto", "k", "k"};
  left.keys({key::kReturn, key::kLeft});
  ASSERT_EQ(stop_name(left.run()), stop_name(Stop::kWaiting));
  EXPECT_EQ(left.player.win().serial, 1) << "the window closed and the lesson began again";
}

// Left and Esc record the prompt before they navigate: a typed answer left
// with Left keeps the result of the text typed so far in the answer buffer,
// which the rebuilt window of the earlier prompt then carries.
TEST(Navigation, LeftAfterTypingTheRightAnswerStoresItFirst) {
  struct Row {
    const char* name;
    std::vector<KeyCode> keys;
    const char* answer;
  };
  const Row rows[] = {
      {"right answer typed", keys_of({key::kReturn, "42", key::kLeft}), "1"},
      {"wrong answer typed", keys_of({key::kReturn, "4", key::kLeft}), "0"},
      {"right answer, Esc", keys_of({key::kReturn, "42", key::kEsc}), "1"},
  };
  for (const Row& row : rows) {
    PROMPTS_ROW(row);
    // The answer is asked without a window of its own (in the base record,
    // mark 0 at (1, 1)), after a prompt in a window closed since.
    Play play{"w 1 a h10 v4 t1", "\"Antes", "k", "c", "a :42"};
    play.keys(row.keys);
    ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
    // Left finds the closed window's recorded prompt and runs its w line again;
    // Esc finds no menu and starts the lesson again. Either way the first
    // window is opened anew over the base record, which holds the answer.
    EXPECT_EQ(play.player.trail.count, 1);
    EXPECT_EQ(play.player.win().serial, 1);
    EXPECT_EQ(play.answer(), row.answer);
    EXPECT_EQ(play.player.windows.saved[0].answer, row.answer);
  }
}

// Esc in a menu leaves the answer buffer alone but records the item it was on:
// here the record lands in the entry of a closed window (the menu runs in the
// base record), whose menu is then rebuilt on that item.
TEST(Navigation, EscInAMenuRecordsTheItemButStoresNoAnswer) {
  Play play{"w 1 a h10 v4 t1", "\"/r0/uno", "\"dos", "\"tres", "m 3 s1 d0", "c", "m 3 s1 d0"};
  play.keys({key::kReturn, key::kDown, key::kDown, key::kEsc});
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
  EXPECT_EQ(play.player.win().serial, 1);
  EXPECT_EQ(play.player.win().menu_choice, 3);
  EXPECT_EQ(play.answer(), "#c") << "the base record's answer, untouched by Esc";
}

}  // namespace
}  // namespace prompts_test
