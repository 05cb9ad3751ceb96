// Key prompts k and K: which keys end them, which beep, and what they leave behind.
#include <gtest/gtest.h>

#include "prompts_scenario.hpp"

namespace prompts_test {
namespace {

// A window whose text area is columns 12 to 18 of rows 9 and 10; "Texto" on
// row 9 leaves the cursor at (13, 10), where "Sigue" shows once the prompt
// has let the lesson go on.
Play key_lesson(std::string_view prompt_line) {
  return Play{"w 1 a h10 v4 t1", "\"Texto", "/1", prompt_line, "\"Sigue"};
}

enum class Outcome {
  kGoesOn,     // the lesson went past the prompt
  kWaits,      // still waiting in the prompt
  kRestarted,  // Left or Esc went back and the lesson began again: the window is new
};

struct KeyRow {
  const char* name;
  const char* line;
  std::vector<KeyCode> keys;
  Outcome outcome;
  int bells;
};

// 0x82 is é, 0x90 É in code page 437.
const KeyRow kKeyRows[] = {
    {"plain k waits for Return", "k", {key::kReturn}, Outcome::kGoesOn, 0},
    {"plain k beeps at other keys", "k", {'x', key::kDown, key::kTab, key::kReturn}, Outcome::kGoesOn, 3},
    {"text that is no key form asks for Return", "k hola", {'h', key::kReturn}, Outcome::kGoesOn, 1},
    {"Right goes on", "k", {key::kRight}, Outcome::kGoesOn, 0},
    {"Right goes on at a named key too", "K 'x", {key::kRight}, Outcome::kGoesOn, 0},
    {"Left at the only prompt restarts", "k", {key::kLeft}, Outcome::kRestarted, 0},
    {"Esc at the only prompt restarts", "k", {key::kEsc}, Outcome::kRestarted, 0},
    {"a quote and a blank wait for the space bar", "k ' ", {key::kReturn, ' '}, Outcome::kGoesOn, 1},
    {"k 'A takes a", "k 'A", {'a'}, Outcome::kGoesOn, 0},
    {"k 'A takes A", "k 'A", {'A'}, Outcome::kGoesOn, 0},
    {"k 'a takes A", "k 'a", {'A'}, Outcome::kGoesOn, 0},
    {"K 'A refuses a", "K 'A", {'a', 'A'}, Outcome::kGoesOn, 1},
    {"K 'a refuses A", "K 'a", {'A', 'a'}, Outcome::kGoesOn, 1},
    {"k $41 is folded and takes a", "k $41", {'a'}, Outcome::kGoesOn, 0},
    {"k $41 takes A", "k $41", {'A'}, Outcome::kGoesOn, 0},
    {"K $41 refuses a", "K $41", {'a', 'A'}, Outcome::kGoesOn, 1},
    {"k 'x does not take Return", "k 'x", {key::kReturn, 'x'}, Outcome::kGoesOn, 1},
    {"accented letters compare exactly", "k 'É", {0x82, 0x90}, Outcome::kGoesOn, 1},
    {"k $4800 waits for Up", "k $4800", {key::kReturn, key::kUp}, Outcome::kGoesOn, 1},
    {"k $4b00 waits for Left, which still goes back", "k $4b00", {key::kLeft}, Outcome::kRestarted, 0},
    {"k $1b waits for Esc, which still goes back", "k $1b", {key::kEsc}, Outcome::kRestarted, 0},
    {"F1 as the named key ends the prompt", "k $3b00", {key::kF1}, Outcome::kGoesOn, 0},
    {"Ctrl-C neither ends the player nor beeps", "k", {key::kBreak, key::kBreak, key::kReturn}, Outcome::kGoesOn, 0},
    {"after F1 the prompt still waits", "k", {key::kF1, key::kReturn}, Outcome::kWaits, 0},
    {"Return closes the help, the next Return the prompt", "k", {key::kF1, key::kReturn, key::kReturn},
     Outcome::kGoesOn, 0},
    {"the help window's keys do not end the prompt", "k 'q",
     {key::kF1, 'q', key::kRight, key::kEsc, 'q'}, Outcome::kGoesOn, 2},
};

TEST(KeyPrompt, KeysThatEndItAndKeysThatBeep) {
  for (const KeyRow& row : kKeyRows) {
    PROMPTS_ROW(row);
    Play play = key_lesson(row.line);
    play.keys(row.keys);
    const Stop stop = play.run();
    switch (row.outcome) {
      case Outcome::kGoesOn:
        EXPECT_EQ(stop_name(stop), stop_name(Stop::kEnded));
        EXPECT_EQ(play.text(13, 10, 5), "Sigue");
        EXPECT_EQ(play.player.win().serial, 0);
        break;
      case Outcome::kWaits:
        EXPECT_EQ(stop_name(stop), stop_name(Stop::kWaiting));
        EXPECT_EQ(play.text(13, 10, 5), "     ");
        EXPECT_EQ(play.player.win().serial, 0);
        break;
      case Outcome::kRestarted:
        EXPECT_EQ(stop_name(stop), stop_name(Stop::kWaiting));
        EXPECT_EQ(play.player.win().serial, 1);
        EXPECT_EQ(play.player.windows.count(), 1);
        EXPECT_EQ(play.text(13, 9, 5), "Texto");
        EXPECT_EQ(play.text(13, 10, 5), "     ");
        break;
    }
    EXPECT_EQ(play.bells(), row.bells);
    EXPECT_EQ(play.host.keys_left(), 0u);
  }
}

struct StatusRow {
  const char* name;
  const char* line;
  const char* status;
};

const StatusRow kStatusRows[] = {
    {"Return prompt", "k", "Return continúa, ← atrás, → adelante, Esc vuelve al menú, F1 = ayuda: "},
    {"Return prompt of K", "K", "Return continúa, ← atrás, → adelante, Esc vuelve al menú, F1 = ayuda: "},
    {"named character", "k 'x", "Pulse la tecla indicada (F1 = ayuda): "},
    {"named key code", "K $4800", "Pulse la tecla indicada (F1 = ayuda): "},
    {"named key code 0d is still a named key", "k $0d", "Pulse la tecla indicada (F1 = ayuda): "},
};

// The arrows are the code page's 0x18 to 0x1B; the cursor blinks right after the text.
TEST(KeyPrompt, StatusTextAndTheCursorAfterIt) {
  for (const StatusRow& row : kStatusRows) {
    PROMPTS_ROW(row);
    Play play = key_lesson(row.line);
    ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
    const auto length = static_cast<int>(cp437::from_utf8(row.status).size());
    EXPECT_EQ(play.text(3, 24, length), row.status);
    EXPECT_EQ(play.status() + " ", row.status);
    const platform::CursorView cursor = play.host.shown_cursor();
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.col, 3 + length);
    EXPECT_EQ(cursor.row, 24);
  }
}

TEST(KeyPrompt, ArrowsAreCodePageBytes) {
  Play play = key_lesson("k");
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
  // "Return continúa, " is 17 cells: the Left arrow follows at column 20,
  // and "← atrás, " puts the Right arrow at column 29.
  EXPECT_EQ(play.cell(20, 24).ch, 0x1B);
  EXPECT_EQ(play.cell(29, 24).ch, 0x1A);
}

struct KeyHelpRow {
  const char* name;
  const char* line;
  const char* leading_line;
};

const KeyHelpRow kKeyHelpRows[] = {
    {"Return variant", "k", "Pulse Return para continuar,"},
    {"Return variant for a K", "K", "Pulse Return para continuar,"},
    {"key variant", "k 'x", "Pulse la tecla requerida,"},
    {"key variant for a key code", "k $4800", "Pulse la tecla requerida,"},
    {"a named Return gets the Return variant", "k $0d", "Pulse Return para continuar,"},
};

TEST(KeyPrompt, F1ShowsTheHelpVariantOfTheExpectedKey) {
  for (const KeyHelpRow& row : kKeyHelpRows) {
    PROMPTS_ROW(row);
    Play play = key_lesson(row.line);
    play.keys({key::kF1});
    ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
    EXPECT_TRUE(play.shows("Ayuda"));
    EXPECT_TRUE(play.shows(row.leading_line));
  }
}

// After the help closes, the screen, and the cursor after the status text, are as before.
TEST(KeyPrompt, HelpLeavesThePromptAsItWas) {
  Play before = key_lesson("k");
  ASSERT_EQ(stop_name(before.run()), stop_name(Stop::kWaiting));
  Play after = key_lesson("k");
  after.keys({key::kF1, key::kReturn});
  ASSERT_EQ(stop_name(after.run()), stop_name(Stop::kWaiting));
  EXPECT_EQ(after.screen().snapshot(), before.screen().snapshot());
  EXPECT_EQ(after.host.shown_cursor().col, before.host.shown_cursor().col);
  EXPECT_EQ(after.host.shown_cursor().row, 24);
}

TEST(KeyPrompt, GoingOnClearsTheStatusAndRecordsTheKeyPrompt) {
  Play play = key_lesson("k");
  play.keys({key::kReturn});
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kEnded));
  EXPECT_EQ(play.status(), "");
  // "Sigue" at (13, 10) shows that the cursor went back to where the prompt found it.
  EXPECT_EQ(play.text(13, 10, 5), "Sigue");
  ASSERT_EQ(play.player.trail.count, 1);
  const player::TrailEntry& entry = play.player.trail.entries[0];
  EXPECT_EQ(entry.kind, player::kKindKey);
  ASSERT_NE(entry.resume, nullptr);
  EXPECT_EQ(std::string_view(entry.resume), "k");
}

TEST(KeyPrompt, WritesNothingIntoTheAnswerBuffer) {
  Play play = key_lesson("k 'x");
  play.player.win().set_answer("7");
  play.keys({'x'});
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kEnded));
  EXPECT_EQ(play.answer(), "7");
}

// Before the lesson's first window no trail entry exists: nothing is recorded.
TEST(KeyPrompt, WithoutAWindowEntryRecordsNothing) {
  Play play{"k", "k"};
  play.keys({key::kReturn, key::kRight});
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kEnded));
  EXPECT_EQ(play.player.trail.count, 0);
}

}  // namespace
}  // namespace prompts_test
