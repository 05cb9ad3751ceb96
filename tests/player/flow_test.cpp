// The interpreter loop, the trail stack and the flow-control commands x, r, i, e, b, and going back.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp437.hpp"
#include "player/commands/command_table.hpp"
#include "player/interaction/going_back.hpp"
#include "player/screen/primitives.hpp"
#include "support/headless_player.hpp"

using namespace cp437::literals;
using player::IncludeCurrent;
using player::kKindAnswer;
using player::kKindKey;
using player::kKindOpened;
using testing_support::HeadlessPlayer;
using testing_support::RunEnd;
using testing_support::utf8;

namespace {

// The line the run stands on, up to its end.
std::string current_line(HeadlessPlayer& t) { return t.player.script_cursor; }

// A prompt is where the run waits: these stand for the learner at it (its prompt
// code comes with the prompts), then the run goes on.
void answer_prompt(HeadlessPlayer& t, int kind) {
  player::mark_window_entry(t.player, kind, t.player.script_cursor);
  player::show_status(t.player, {});
  player::next_line(t.player.script_cursor, 1);
}
void go_back_from_prompt(HeadlessPlayer& t, int kind, player::BackTarget target) {
  player::mark_window_entry(t.player, kind, t.player.script_cursor);
  player::navigate_back(t.player, target, IncludeCurrent::kNo);
  player::show_status(t.player, {});
}

// A window whose rows 10 to 12 are free for the lines of a test, written from column 4.
const std::string kWindow = "w 1 a h1 v4 t1\n\"          \n/3\n";

// What the lines of a test wrote in that window, row by row.
std::string window_rows(HeadlessPlayer& t) {
  std::string shown;
  for (int row = 10; row <= 12; ++row) {
    std::string text = t.text(4, row, 10);
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) shown += (shown.empty() ? "" : " ") + text;
  }
  return shown;
}

}  // namespace

TEST(Interpreter, PassesOverBlankCommentAndLabelLinesAndEndsAfterTheLastLine) {
  HeadlessPlayer t;
  EXPECT_EQ(t.play("\n   \n\t \n'\n' comentario\n@etiqueta\n  @ no etiqueta\n").exit_code, 0);
  // The two comment lines in a row are stored, and run, as one.
  EXPECT_EQ(t.player.steps, 6u);
}

TEST(Interpreter, LettersOutsideTheTableAreInvalidCommands) {
  for (const char* line : {"Hola, texto sin comillas", "E", "W 1 h3 v3 t1", "X etiqueta", "1", "!", "\xA4", "\t\t  Indentada"}) {
    SCOPED_TRACE(line);
    HeadlessPlayer t;
    t.press_later(13);
    EXPECT_EQ(t.play(std::string("'\n") + line + "\n\"nunca\n").exit_code, 1);
    EXPECT_EQ(t.error_message(), utf8(" - Instrucción no válida:"_cp));
    std::string shown = line;
    shown.erase(0, shown.find_first_not_of(" \t"));
    EXPECT_EQ(t.error_line(), "   " + utf8(shown));
  }
}

TEST(Interpreter, TheTableHoldsTheThirtyLetters) {
  const std::string letters = std::string(1, '\0') + "'@\">#/-:AaKkmbcdegihjlnrstwxz";
  ASSERT_EQ(letters.size(), 30u);
  int found = 0;
  for (int c = 0; c < 256; ++c) {
    const bool listed = letters.find(static_cast<char>(c)) != std::string::npos;
    EXPECT_EQ(player::find_command(static_cast<char>(c)) != nullptr, listed) << c;
    found += listed;
  }
  EXPECT_EQ(found, 30);
}

TEST(Call, GoesToTheLineAfterTheFirstMatchingLabelAndReturnsAfterTheCall) {
  // A name given twice, in the same or in another case, or once as the piece of a
  // line cut at 239 characters: the first of them is the one called.
  const struct {
    const char* name;
    std::string first;
    std::string second;
  } cases[] = {
      {"the same name twice", "@destino", "@destino"},
      {"names that differ in case", "@DESTINO", "@destino"},
      {"the second written as the call writes it", "@destino", "@Destino"},
      {"the first on a cut line", std::string(239, '\'') + "@destino", "@destino"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessPlayer t;
    EXPECT_EQ(t.play(kWindow + "x  Destino\n\"despues\nk\n" + c.first + "\n\"primera\nr\n" + c.second +
                     "\n\"segunda\nr\n")
                  .end,
              RunEnd::kWaitingForKey);
    EXPECT_EQ(window_rows(t), "primera despues");
    EXPECT_EQ(t.player.trail.count, 1);
  }
}

TEST(Call, FindsEachOfAThousandLabels) {
  // Labels 0 to 999, each writing its last digit after the one before when called;
  // the calls go from the last label down.
  std::string lesson = kWindow + "\"\n";
  for (int i = 999; i >= 0; i -= 111) lesson += "x parte " + std::to_string(i) + "\n";
  lesson += "k\n";
  for (int i = 0; i < 1000; ++i) lesson += "@Parte " + std::to_string(i) + "\n>" + std::to_string(i % 10) + "\nr\n";
  HeadlessPlayer t;
  EXPECT_EQ(t.play(lesson).end, RunEnd::kWaitingForKey);
  EXPECT_EQ(t.text(4, 10, 10), "9876543210");
}

TEST(Call, TheNameRuleTrailingBlanksAndMissingLabels) {
  const struct {
    const char* lesson;
    const char* status;  // empty: found
  } cases[] = {
      {"x intro\nr\n@ intro\n", ""},
      {"x INTRO\nr\n@intro\n", ""},
      {"x intro\nr\n@intro \n", "- Etiqueta no encontrada: intro"},
      {"x intro \nr\n@intro\n", "- Etiqueta no encontrada: intro"},
      {"x intro\nr\n  @intro\n", "- Etiqueta no encontrada: intro"},
      {"x año\nr\n@AÑO\n", "- Etiqueta no encontrada: año"},
      {"x año\nr\n@AñO\n", ""},
      {"x\nr\n", "- Etiqueta no encontrada:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lesson);
    HeadlessPlayer t;
    t.press_later(13);
    const auto r = t.play(c.lesson);
    if (*c.status == '\0') {
      EXPECT_EQ(r.exit_code, 0);
    } else {
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(t.status_line(), c.status);
    }
  }
}

TEST(Return, ClosesTheWindowsOpenedSinceTheCallAndWithoutACallEndsTheLesson) {
  HeadlessPlayer t;
  EXPECT_EQ(t.play(kWindow + "\"fuera\nx abre\n\"de vuelta\nk\n"
                   "@abre\nw 2 h5 v5 t1\n\"dentro\nw 3 h3 v3 t1\n\"mas dentro\nr\n")
                .end,
            RunEnd::kWaitingForKey);
  EXPECT_EQ(t.player.windows.count(), 1);
  EXPECT_EQ(t.player.trail.count, 1);
  EXPECT_EQ(current_line(t), "k");
  EXPECT_EQ(window_rows(t), "fuera de vuelta");

  HeadlessPlayer u;
  EXPECT_EQ(u.play("w 1 h1 v1 t1\n\"uno\nr\n\"nunca\nk\n").exit_code, 0);
}

TEST(Trail, The1001stPushStopsTheLesson) {
  HeadlessPlayer t;
  t.press_later(13);
  EXPECT_EQ(t.play("@otra vez\n  x otra vez\n").exit_code, 1);
  EXPECT_EQ(t.error_message(), " - No queda sitio en el trail stack:");
  EXPECT_EQ(t.error_line(), "   x otra vez");
  EXPECT_EQ(t.player.trail.count, 1000);
}

TEST(Trail, APromptWithoutAWindowEntryRecordsNothing) {
  HeadlessPlayer t;
  ASSERT_EQ(t.load("x a\n@a\nk\n").exit_code, -1);
  EXPECT_EQ(t.run().end, RunEnd::kWaitingForKey);
  answer_prompt(t, kKindKey);
  ASSERT_EQ(t.player.trail.count, 1);
  EXPECT_EQ(t.player.trail.entries[0].kind, kKindOpened);
  EXPECT_EQ(t.player.trail.entries[0].resume, nullptr);
}

TEST(Conditional, RunsAtMostTheOneMatchingBranch) {
  const std::string block = "i 1\n\"uno\ne 2\n\"dos\ne\n\"fin\nk\n";
  const struct {
    const char* answer;
    const char* shown;
  } cases[] = {{"1", "uno fin"}, {"2", "dos fin"}, {"3", "fin"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    HeadlessPlayer t;
    t.player.win().set_answer(c.answer);
    EXPECT_EQ(t.play(kWindow + block).end, RunEnd::kWaitingForKey);
    EXPECT_EQ(window_rows(t), c.shown);
  }
}

TEST(Conditional, TextsMatchIgnoringTheCaseOfUnaccentedLettersOnly) {
  const struct {
    const char* lesson;
    const char* answer;
    bool matched;
  } cases[] = {
      {"i abc\n", "ABC", true},
      {"i   abc\n", "abc", true},
      {"i abc \n", "ABC", false},
      {"i #C\n", "#c", true},
      {"i AÑO\n", "AñO", false},
      {"i \n", "", true},
      {"i\n", "x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lesson);
    HeadlessPlayer t;
    t.player.win().set_answer(cp437::from_utf8(c.answer));
    t.press_later(13);
    const auto r = t.play(std::string(c.lesson) + "\"dentro\ne\n");
    // A text that does not match scans on to the end line; there is none without the e.
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(t.player.steps, c.matched ? 3u : 1u);
  }
}

TEST(Conditional, ScansStopAtTheFirstFittingELineAndReportAnUnendedBlock) {
  {
    // An e line with only blanks is a branch with an empty text; reached in sequence it ends the branch.
    HeadlessPlayer t;
    EXPECT_EQ(t.play("i #c\n\"a\ne   \n\"b\ne\n").exit_code, 0);
    EXPECT_EQ(t.player.steps, 5u);
    HeadlessPlayer u;
    EXPECT_EQ(u.play("i zz\n\"a\ne   \n\"b\ne\n\"c\n").exit_code, 0);
    EXPECT_EQ(u.player.steps, 2u);  // i, then the line after the end line
  }
  for (const char* lesson : {"i 9\n\"x\n", "i 9\n\"x\nE\n", "i #c\ne 2\n\"x\n", "  i 9\n\"x\ne 3\n"}) {
    SCOPED_TRACE(lesson);
    HeadlessPlayer t;
    t.press_later(13);
    EXPECT_EQ(t.play(lesson).exit_code, 1);
    EXPECT_EQ(t.error_message(), " - If no terminado:");
    std::string first(lesson, std::string_view(lesson).find('\n'));
    first.erase(0, first.find_first_not_of(' '));
    const std::string expected = std::string(lesson).starts_with("i #c") ? "e 2" : first;
    EXPECT_EQ(t.error_line(), "   " + expected);
  }
}

TEST(GoBack, LeftAtTheFirstPromptClosesTheWindowAndRestartsTheLesson) {
  HeadlessPlayer t;
  ASSERT_EQ(t.load("w 1 h3 v3 t1\n\"primera\nk\n").exit_code, -1);
  const platform::Screen before = t.screen();
  ASSERT_EQ(t.run().end, RunEnd::kWaitingForKey);
  go_back_from_prompt(t, kKindKey, player::BackTarget::kAnyPrompt);
  EXPECT_EQ(t.player.script_cursor, t.player.lesson.text());
  EXPECT_TRUE(t.player.cursor_moved);
  EXPECT_EQ(t.player.trail.count, 0);
  EXPECT_EQ(t.player.windows.count(), 0);
  EXPECT_EQ(t.screen(), before);
}

TEST(GoBack, LeftInAWindowOpenedOverAnotherRunsThePromptOfTheOneBeneath) {
  HeadlessPlayer t;
  ASSERT_EQ(t.load("w 1 h1 v1 t1\n\"Ventana A\nk\nw 2 h5 v5 t1\n\"Ventana B\nk\n").exit_code, -1);
  ASSERT_EQ(t.run().end, RunEnd::kWaitingForKey);
  const char* prompt_a = t.player.script_cursor;
  answer_prompt(t, kKindKey);
  const platform::Screen with_a = t.screen();
  ASSERT_EQ(t.run().end, RunEnd::kWaitingForKey);
  go_back_from_prompt(t, kKindKey, player::BackTarget::kAnyPrompt);
  EXPECT_EQ(t.player.script_cursor, prompt_a);
  EXPECT_EQ(t.player.windows.count(), 1);
  EXPECT_EQ(t.player.trail.count, 1);
  EXPECT_EQ(t.screen(), with_a);
  EXPECT_EQ(t.run().end, RunEnd::kWaitingForKey);  // the prompt of A runs again
  EXPECT_EQ(t.player.script_cursor, prompt_a);
}

TEST(GoBack, EscAfterAMenuInAClosedWindowRebuildsItWithTheOptionChosenBefore) {
  HeadlessPlayer t;
  ASSERT_EQ(t.load("w 1 h3 v3 t1\n\"El menú\nm 2 s1 d1\nc\nw 2 h3 v3 t1\n\"Otra\nk\n").exit_code, -1);
  ASSERT_EQ(t.run().end, RunEnd::kWaitingForKey);
  const platform::Screen with_menu = t.screen();
  answer_prompt(t, 2);  // the menu was left on option 2
  ASSERT_EQ(t.run().end, RunEnd::kWaitingForKey);
  go_back_from_prompt(t, kKindKey, player::BackTarget::kMenu);
  EXPECT_EQ(t.player.script_cursor, t.player.lesson.text());
  EXPECT_EQ(t.player.menu_preselect, 2);
  EXPECT_EQ(t.player.trail.count, 0);
  EXPECT_EQ(t.player.windows.count(), 0);
  ASSERT_EQ(t.run().end, RunEnd::kWaitingForKey);  // w runs again and the menu waits in the rebuilt window
  // The same text; the bar now stands on option 2.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.screen().row_text(row), with_menu.row_text(row)) << "row " << row;
  EXPECT_EQ(t.player.win().menu_choice, 2);
  EXPECT_EQ(t.player.trail.count, 1);
}

TEST(GoBack, TargetsFitTheirKinds) {
  // Three windows: a menu in A, a typed answer in B, a key prompt in C; going back from a
  // fresh window D to each target.
  const struct {
    player::BackTarget target;
    int windows_left;  // A, B or C current again
  } cases[] = {{player::BackTarget::kAnyPrompt, 3}, {player::BackTarget::kAnswer, 2}, {player::BackTarget::kMenu, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windows_left);
    HeadlessPlayer t;
    ASSERT_EQ(t.load("w 1 h1 v1 t1\nk\nw 2 h2 v2 t1\nk\nw 3 h3 v3 t1\nk\nw 4 h4 v4 t1\nk\n").exit_code, -1);
    const int kinds[] = {0, kKindAnswer, kKindKey};
    for (int kind : kinds) {
      ASSERT_EQ(t.run().end, RunEnd::kWaitingForKey);
      answer_prompt(t, kind);
    }
    ASSERT_EQ(t.run().end, RunEnd::kWaitingForKey);
    player::navigate_back(t.player, c.target, IncludeCurrent::kNo);
    EXPECT_EQ(t.player.windows.count(), c.windows_left);
    EXPECT_EQ(t.player.trail.count, c.windows_left);
    EXPECT_EQ(current_line(t), "k");
  }
}

TEST(GoBack, BKRunsThePromptOfItsOwnWindowAgain) {
  HeadlessPlayer t;
  ASSERT_EQ(t.load("w 1 h3 v3 t1\n\"x\nk\nb k\n").exit_code, -1);
  ASSERT_EQ(t.run().end, RunEnd::kWaitingForKey);
  const char* prompt = t.player.script_cursor;
  answer_prompt(t, kKindKey);
  ASSERT_EQ(t.run().end, RunEnd::kWaitingForKey);
  EXPECT_EQ(t.player.script_cursor, prompt);
  EXPECT_EQ(t.player.windows.count(), 1);
  // Left at that prompt instead skips its own window: it closes and the lesson restarts.
  go_back_from_prompt(t, kKindKey, player::BackTarget::kAnyPrompt);
  EXPECT_EQ(t.player.script_cursor, t.player.lesson.text());
  EXPECT_EQ(t.player.windows.count(), 0);
}

TEST(GoBack, BWithNothingToFindRestartsAndBadOperandsAreRejected) {
  {
    HeadlessPlayer t;
    t.press_later(13);
    EXPECT_EQ(t.play("k\nb m ignored\n").end, RunEnd::kWaitingForKey);
    EXPECT_EQ(t.player.steps, 3u);
  }
  {
    HeadlessPlayer t;  // no blank is needed; with nothing to find, the lesson starts over and over
    t.max_lines = 100;
    EXPECT_EQ(t.play("bk").end, RunEnd::kStepLimit);
  }
  for (const char* line : {"b", "b x", "b K"}) {
    SCOPED_TRACE(line);
    HeadlessPlayer t;
    t.press_later(13);
    EXPECT_EQ(t.play(line).exit_code, 1);
    EXPECT_EQ(t.error_message(), utf8(" - Parámetros incorrectos:"_cp));
  }
}
