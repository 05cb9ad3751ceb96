// Typed answers a and A: the field, its editing, the two modes, the notes, Right giving up.
#include <gtest/gtest.h>

#include "prompts_scenario.hpp"

namespace prompts_test {
namespace {

// The question window's text area is columns 12 to 32 of rows 9 to 11; mark 0
// follows "Respuesta: " on row 10, so the field starts at column 24 and may
// be at most nine characters wide.
Play answer_lesson(std::string_view answer_line) {
  // The command under test is the last line of the lesson, so once it accepts an answer there is
  // nothing left to play and the run stops with kEnded.
  return Play{"w 1 a h10 v4 t1", "\"Escriba la función:", "\"Respuesta: /r0/", "/1", answer_line};
}

// Text on this row starts at column 13 and the prompt "Respuesta: " takes 11 cells, so 13 + 11 =
// 24. Nine characters then fill columns 24 to 32.
constexpr int kFieldCol = 24;
constexpr int kFieldRow = 10;

// The answer buffer as start-up leaves it, on a colour display.
const char* const kUntouched = "#c";
// A part of each note is enough to tell the two apart on the screen.
const char* const kCaseNote = "En esta ocasión es importante la diferencia";
const char* const kWrongNote = "La respuesta no es correcta. Lea atentamente";

// The colours expected in the field's cells: highlighted while the field is still being edited,
// normal once the answer has been taken.
enum class Field { kHighlight, kNormal };

// One run of the player: the command, the keys it is fed, and the state in which it must stop.
// When note is set, field and colours are not compared, so in those rows they only record what was
// typed.
struct AnswerRow {
  const char* name;
  const char* line;
  std::vector<KeyCode> keys;
  // kWaiting means the player wanted another key after the last one in keys; kEnded means the
  // lesson was played to its end.
  Stop stop;
  // Blanks count here, because the width to compare is taken from this text: "pr    " checks six
  // cells, four of them blank.
  const char* field;  // the field's cells, as wide as the expected answer
  Field colours;
  // "1" stands for a right answer, including one given up with Right, and "0" for a wrong one in
  // free mode. Until an answer is taken the buffer keeps its start-up value, so a wrong try in
  // required mode leaves no trace in it.
  const char* answer;  // the answer buffer
  const char* note;    // a note open at the stop, or nullptr
  // Each refused key adds one more beep. In the row that types "a", 0xA4, "o" against "año", the
  // middle key is refused (1) and the wrong answer opens a note (2), which makes 3.
  int bells;           // an error note beeps twice
};

// In these lines ":" is required mode and "?" is free mode. A Return that follows a note or the F1
// help closes that box and does not submit the field, so key lists need one more Return to answer
// again. For "a :42", the keys 41, Return, Return, Backspace, 2, Return open the note, close it,
// turn 41 into 42 and submit it. Likewise "421" against "42" loses its third digit with one beep
// and is then right, since the field is no wider than the answer.
const AnswerRow kAnswerRows[] = {
    {"a ignores the case of A to Z", "a :printf", keys_of({"PRINTF", key::kReturn}), Stop::kEnded, "PRINTF",
     Field::kNormal, "1", nullptr, 0},
    {"A takes the exact text", "A :printf", keys_of({"printf", key::kReturn}), Stop::kEnded, "printf", Field::kNormal,
     "1", nullptr, 0},
    {"A answers another case with the case note", "A :printf", keys_of({"PRINTF", key::kReturn}), Stop::kWaiting,
     "PRINTF", Field::kNormal, kUntouched, kCaseNote, 2},
    {"after the case note the try is back in the field", "A :printf",
     keys_of({"PRINTF", key::kReturn, key::kReturn}), Stop::kWaiting, "PRINTF", Field::kHighlight, kUntouched, nullptr, 2},
    {"Esc closes a note as Return does", "A :printf",
     keys_of({"PRINTF", key::kReturn, key::kEsc, key::kBackspace, key::kBackspace, key::kBackspace, key::kBackspace,
              key::kBackspace, key::kBackspace, "printf", key::kReturn}),
     Stop::kEnded, "printf", Field::kNormal, "1", nullptr, 2},
    {"A answers other text with the wrong-answer note", "A :printf", keys_of({"scanf", key::kReturn}),
     Stop::kWaiting, "scanf ", Field::kNormal, kUntouched, kWrongNote, 2},
    {"free mode takes a wrong answer without a note", "a ?42", keys_of({"41", key::kReturn}), Stop::kEnded, "41",
     Field::kNormal, "0", nullptr, 0},
    {"free mode takes a right answer", "a ?42", keys_of({"42", key::kReturn}), Stop::kEnded, "42", Field::kNormal,
     "1", nullptr, 0},
    {"required mode answers a wrong answer with a note", "a :42", keys_of({"41", key::kReturn}), Stop::kWaiting,
     "41", Field::kNormal, kUntouched, kWrongNote, 2},
    {"required mode goes on once the answer is right", "a :42",
     keys_of({"41", key::kReturn, key::kReturn, key::kBackspace, "2", key::kReturn}), Stop::kEnded, "42",
     Field::kNormal, "1", nullptr, 2},
    {"Right with nothing typed shows the answer", "a :42", keys_of({key::kRight}), Stop::kEnded, "42",
     Field::kNormal, "1", nullptr, 0},
    {"Right over a partial try in free mode", "a ?printf", keys_of({"pri", key::kRight}), Stop::kEnded, "printf",
     Field::kNormal, "1", nullptr, 0},
    {"Right over a wrong try after its note", "a :42", keys_of({"41", key::kReturn, key::kReturn, key::kRight}),
     Stop::kEnded, "42", Field::kNormal, "1", nullptr, 2},
    {"Return on an empty field beeps", "a :42", keys_of({key::kReturn}), Stop::kWaiting, "  ", Field::kHighlight,
     kUntouched, nullptr, 1},
    {"a blank as the first character beeps", "a :42", keys_of({" "}), Stop::kWaiting, "  ", Field::kHighlight, kUntouched,
     nullptr, 1},
    {"later blanks must match, trailing ones too", "a :a b ", keys_of({"a b", key::kReturn}), Stop::kWaiting,
     "a b ", Field::kNormal, kUntouched, kWrongNote, 2},
    {"with the trailing blank typed the answer is right", "a :a b ", keys_of({"a b ", key::kReturn}),
     Stop::kEnded, "a b ", Field::kNormal, "1", nullptr, 0},
    {"a full field beeps", "a ?42", keys_of({"421", key::kReturn}), Stop::kEnded, "42", Field::kNormal, "1",
     nullptr, 1},
    {"Backspace takes the last character back", "a :printf",
     keys_of({"prx", key::kBackspace, "intf", key::kReturn}), Stop::kEnded, "printf", Field::kNormal, "1", nullptr,
     0},
    {"Backspace blanks the cell it takes back", "a :printf", keys_of({"prin", key::kBackspace, key::kBackspace}),
     Stop::kWaiting, "pr    ", Field::kHighlight, kUntouched, nullptr, 0},
    {"Backspace on an empty field beeps", "a :42", keys_of({key::kBackspace, "42", key::kReturn}), Stop::kEnded,
     "42", Field::kNormal, "1", nullptr, 1},
    {"keys outside 32 to 126 beep", "a :42",
     keys_of({key::kTab, 0x82, 0x7F, key::kF2, key::kUp, key::kDown, key::kHome, "42", key::kReturn}), Stop::kEnded,
     "42", Field::kNormal, "1", nullptr, 7},
    {"an answer above 126 cannot be typed", "a :año", keys_of({"a", 0xA4, "o", key::kReturn}), Stop::kWaiting,
     "ao ", Field::kNormal, kUntouched, kWrongNote, 3},
    {"an answer above 126 passes with Right", "a :año", keys_of({"a", key::kRight}), Stop::kEnded, "año",
     Field::kNormal, "1", nullptr, 0},
    {"Ctrl-C types nothing and does not end the player", "a :42", keys_of({"4", key::kBreak, "2", key::kReturn}),
     Stop::kEnded, "42", Field::kNormal, "1", nullptr, 0},
    {"after F1 the typed text is still in the field", "a :printf", keys_of({"pri", key::kF1, key::kReturn}),
     Stop::kWaiting, "pri   ", Field::kHighlight, kUntouched, nullptr, 0},
    {"typing goes on after F1", "a :printf", keys_of({"pri", key::kF1, key::kReturn, "ntf", key::kReturn}),
     Stop::kEnded, "printf", Field::kNormal, "1", nullptr, 0},
    {"an answer ending on the last column of the text area", "a :123456789", keys_of({"123456789", key::kReturn}),
     Stop::kEnded, "123456789", Field::kNormal, "1", nullptr, 0},
    {"blanks after the mode character are not part of the answer", "a:   42", keys_of({"42", key::kReturn}),
     Stop::kEnded, "42", Field::kNormal, "1", nullptr, 0},
};

TEST(Answer, TypingCheckingAndTheNotes) {
  for (const AnswerRow& row : kAnswerRows) {
    PROMPTS_ROW(row);
    Play play = answer_lesson(row.line);
    // All keys are queued before the run starts. The player takes them in order and stops at the
    // first wait that finds the queue empty, so a row chooses its stopping point by where its key
    // list ends.
    play.keys(row.keys);
    EXPECT_EQ(stop_name(play.run()), stop_name(row.stop));
    const std::string field = row.field;
    // The width is counted in screen cells, not in bytes: "año" has four bytes in UTF-8 but three
    // characters in code page 437, one for each cell.
    const int width = static_cast<int>(cp437::from_utf8(field).size());
    // Without an expected note, the absence of "Error:" shows that none is left open, and the
    // field can be read from the screen. With one, only the note itself is looked for.
    if (row.note == nullptr) {
      EXPECT_FALSE(play.shows("Error:"));
      EXPECT_EQ(play.text(kFieldCol, kFieldRow, width), field);
      const int want = row.colours == Field::kHighlight ? kHighlightAttr : kNormalAttr;
      // The colour is checked cell by cell over the whole width, because the blank cells of a
      // field that is not full must be highlighted like the typed ones.
      for (int c = kFieldCol; c < kFieldCol + width; ++c) EXPECT_EQ(play.attr(c, kFieldRow), want) << "column " << c;
      // The cell after the field is untouched.
      EXPECT_EQ(play.attr(kFieldCol + width, kFieldRow), kNormalAttr);
    } else {
      EXPECT_TRUE(play.shows("Error:"));
      EXPECT_TRUE(play.shows(row.note));
    }
    EXPECT_EQ(play.answer(), row.answer);
    EXPECT_EQ(play.bells(), row.bells);
    // A run that stopped too early could still show the right screen. Keys left in the queue give
    // it away, for instance when a lesson ends on the first Return of a row that expects a note in
    // between.
    EXPECT_EQ(play.host.keys_left(), 0u);
  }
}

// While the learner types, the status asks for the answer and the cursor blinks in the field.
TEST(Answer, StatusAndCursorWhileTyping) {
  Play play = answer_lesson("a :printf");
  // There is no Return, so the run stops in the middle of the typing, with the field still open.
  play.keys(keys_of({"pri"}));
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
  EXPECT_EQ(play.status(), "Teclee la respuesta (Return acepta, Retroceso corrige, F1=ayuda)");
  EXPECT_TRUE(play.host.shown_cursor().visible);
  // The three characters fill columns 24 to 26, which puts the cursor at 27.
  EXPECT_EQ(play.host.shown_cursor().col, kFieldCol + 3);
  EXPECT_EQ(play.host.shown_cursor().row, kFieldRow);
}

// After a note the field is drawn again and the cursor stands after the text kept in it.
TEST(Answer, CursorAfterTheKeptTextWhenANoteCloses) {
  // Two runs are needed because each one can be looked at only where its keys end. The first stops
  // with the note open and proves that it appeared; otherwise the second, which adds the Return
  // that closes it, would also pass if no note had ever been shown.
  Play play = answer_lesson("a :42");
  play.keys(keys_of({"4", key::kReturn}));
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
  ASSERT_TRUE(play.shows(kWrongNote));
  Play after = answer_lesson("a :42");
  after.keys(keys_of({"4", key::kReturn, key::kReturn}));
  ASSERT_EQ(stop_name(after.run()), stop_name(Stop::kWaiting));
  EXPECT_FALSE(after.shows(kWrongNote));
  // The wrong "4" is still in column 24, so the cursor stands at 25, ready to go on typing or to
  // take it back.
  EXPECT_EQ(after.host.shown_cursor().col, kFieldCol + 1);
  EXPECT_EQ(after.host.shown_cursor().row, kFieldRow);
}

TEST(Answer, AfterwardsTheStatusIsClearAndTheCursorOnTheNextRow) {
  Play play = answer_lesson("a :42");
  play.keys(keys_of({"42", key::kReturn}));
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kEnded));
  EXPECT_EQ(play.status(), "");
  // Column 13 is where the text of a row begins, so whatever the lesson writes next starts on a
  // fresh line under the question.
  EXPECT_EQ(play.console.col(), 13);
  EXPECT_EQ(play.console.row(), kFieldRow + 1);
  ASSERT_EQ(play.player.trail.count, 1);
  EXPECT_EQ(play.player.trail.entries[0].kind, player::kKindAnswer);
  // This has to stop the test on null: the next line builds a string_view from the pointer, which
  // would read through it.
  ASSERT_NE(play.player.trail.entries[0].resume, nullptr);
  // The comparison is by text, not by address: the entry must lead back to the whole answer
  // command, mode and expected answer included.
  EXPECT_EQ(std::string_view(play.player.trail.entries[0].resume), "a :42");
}

// The answer given up with Right is written in the colours text had when the
// question began, also when markup had changed them from the normal ones.
TEST(Answer, RightWritesTheAnswerInTheTextColoursOfTheQuestion) {
  // The colour change comes after the field's mark /r0/ and before the answer command. Colour 12
  // is 0x0C in hexadecimal, the attribute expected in both cells, so an answer written in the
  // normal colours would be noticed.
  Play play{"w 1 a h10 v4 t1", "\"Escriba la función:", "\"Respuesta: /r0//c12/", "/1", "a :42"};
  play.keys({key::kRight});
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kEnded));
  EXPECT_EQ(play.text(kFieldCol, kFieldRow, 2), "42");
  EXPECT_EQ(play.attr(kFieldCol, kFieldRow), 0x0C);
  EXPECT_EQ(play.attr(kFieldCol + 1, kFieldRow), 0x0C);
}

// One command and the help text that F1 must bring up for it.
struct HelpRow {
  const char* name;
  const char* line;
  const char* first_line;
};

// The help depends on the mode character alone: a and A share the text of required mode.
const HelpRow kHelpRows[] = {
    {"required mode", "a :42", "Teclee la respuesta requerida"},
    {"required mode of A", "A :42", "Teclee la respuesta requerida"},
    {"free mode", "a ?42", "Teclee la respuesta que crea correcta"},
};

TEST(Answer, F1ShowsTheHelpOfTheMode) {
  for (const HelpRow& row : kHelpRows) {
    PROMPTS_ROW(row);
    Play play = answer_lesson(row.line);
    // F1 is the last key, so the help is still open when the run stops. The "4" before it makes
    // sure that help can be asked for with a try already begun.
    play.keys({'4', key::kF1});
    ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
    EXPECT_TRUE(play.shows("Ayuda"));
    EXPECT_TRUE(play.shows(row.first_line));
    EXPECT_TRUE(play.shows("(puede corregir con Retroceso)."));
    // Unlike an error note, the help opens without a beep.
    EXPECT_EQ(play.bells(), 0);
  }
}

// Every answer command starts with an empty field, whatever the one before it left.
TEST(Answer, EachCommandStartsWithAnEmptyField) {
  // The first command takes the wrong 41 without a note because it is in free mode, so the last
  // Return goes to the second command. There it finds an empty field and beeps. Had 41 been kept,
  // that Return would have submitted it and the run would have ended without a beep.
  Play play{"w 1 a h10 v4 t1", "\"Escriba la función:", "\"Respuesta: /r0/", "/1", "a ?42", "a ?42"};
  play.keys(keys_of({"41", key::kReturn, key::kReturn}));
  ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
  EXPECT_EQ(play.text(kFieldCol, kFieldRow, 2), "  ");
  EXPECT_EQ(play.attr(kFieldCol, kFieldRow), kHighlightAttr);
  EXPECT_EQ(play.bells(), 1);
}

// An answer command that must be refused, with a part of the report it causes.
struct BadRow {
  const char* line;
  const char* message;
};

// The operand needs a mode character, ":" or "?", and then at least one character that is not a
// blank; "A ?   " fails because the blanks after the mode are dropped and nothing remains. The
// last row has ten characters, one more than the nine cells between the mark and the edge of the
// text area.
const BadRow kBadRows[] = {
    {"a printf", "Parámetros incorrectos"},
    {"a !printf", "Parámetros incorrectos"},
    {"a", "Parámetros incorrectos"},
    {"a :", "Parámetros incorrectos"},
    {"A ?   ", "Parámetros incorrectos"},
    {"a :1234567890", "Respuesta demasiado larga para la ventana"},
};

TEST(Answer, OperandErrors) {
  for (const BadRow& row : kBadRows) {
    SCOPED_TRACE(row.line);
    // No keys are queued, so the run stops at the first wait it meets.
    Play play = answer_lesson(row.line);
    // The error report waits for its key.
    ASSERT_EQ(stop_name(play.run()), stop_name(Stop::kWaiting));
    EXPECT_TRUE(play.shows(row.message));
    // The status line never asks for an answer, which shows that the wait belongs to the report
    // and that the field was not opened.
    EXPECT_FALSE(play.shows("Teclee la respuesta"));
  }
}

}  // namespace
}  // namespace prompts_test
