// The step view: its moves and keys, its screen for pointers, arrays, structures and the heap, and stepping back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen/screen.hpp"
#include "practica/step_recorder.hpp"
#include "practica/step_view.hpp"
#include "support/scratch_dir.hpp"

using practica::Frame;
using practica::HeapBlock;
using practica::KeyOutcome;
using practica::NamedValue;
using practica::Recording;
using practica::Step;
using practica::StepMove;
using practica::StepViewState;
using practica::Value;
using testing_support::ScratchDir;

namespace step_view_test {

// The kind is left at its default, which stands for a plain value shown by its text.
Value number(const std::string& text) {
  Value v;
  v.text = text;
  return v;
}

Value uninitialised() {
  Value v;
  v.kind = Value::Kind::kUninitialised;
  return v;
}

// The text says what is pointed at, in the view's own words, such as "t[1]" or "bloque 1". The
// view draws it after the arrow sign and finds by it where a long arrow must end, so it has to
// match a name on the screen.
Value pointer(const std::string& to, Value::Target target = Value::Target::kNamed) {
  Value v;
  v.kind = Value::Kind::kPointer;
  v.target = target;
  v.text = to;
  return v;
}

// A count of 0 means that the items are all there are. A larger count describes an array of which
// only the first items were recorded, as in `array(items, 200)` with 20 items.
Value array(const std::vector<Value>& items, std::size_t count = 0) {
  Value v;
  v.kind = Value::Kind::kArray;
  v.items = items;
  v.count = count ? count : items.size();
  return v;
}

Value structure(const std::vector<NamedValue>& fields) {
  Value v;
  v.kind = Value::Kind::kStruct;
  v.fields = fields;
  return v;
}

// Steps at these call depths, each in a frame of its own function.
Recording at_depths(const std::vector<int>& depths) {
  Recording r;
  for (const int d : depths) {
    Step s;
    s.line = 1;
    // The innermost call comes first and main last: depth 2 gives f2, f1, main. Depth 0 still
    // gives one frame, so every step has main.
    for (int k = d; k >= 0; --k) s.frames.push_back(Frame{k == 0 ? "main" : "f" + std::to_string(k), 1, k, {}});
    r.steps.push_back(s);
  }
  return r;
}

// `from` and `to` are positions in the recording, counted from 0.
struct Move {
  const char* what;
  std::size_t from;
  StepMove move;
  std::size_t to;
};

// main calls f1 at step 1, f1 calls f2 at 3; f2 returns at 5, f1 at 6.
const std::vector<int> kDepths = {0, 0, 1, 1, 2, 1, 0, 0};

// The moves compare depths. Over goes to the next step that is no deeper: from 1, at depth 0, it
// skips steps 2 to 5 and stops at 6. Out needs a shallower one: from 2, at depth 1, step 5 is
// again at depth 1 and does not count, so it also stops at 6. When no such step is left, as for
// out of main, the move ends at the last, 7.
const Move kMoves[] = {
    {"next", 2, StepMove::kNext, 3},
    {"next at the end stays", 7, StepMove::kNext, 7},
    {"back", 3, StepMove::kBack, 2},
    {"back at the start stays", 0, StepMove::kBack, 0},
    {"over a call that calls again", 1, StepMove::kOver, 6},
    {"over a line that calls nothing", 2, StepMove::kOver, 3},
    {"over from a callee's last line into its caller", 4, StepMove::kOver, 5},
    {"out of the innermost call", 4, StepMove::kOut, 5},
    {"out of a call with a call below it", 2, StepMove::kOut, 6},
    {"out of main is the end", 0, StepMove::kOut, 7},
    {"first", 5, StepMove::kFirst, 0},
    {"last", 1, StepMove::kLast, 7},
};

TEST(StepViewTest, MovesGoWhereTheirKeysSay) {
  const Recording r = at_depths(kDepths);
  for (const Move& m : kMoves) EXPECT_EQ(practica::step_after(r, m.from, m.move), m.to) << m.what;
}

// Gives the braced list one element type, so that character literals and named keys can be mixed
// in a loop.
std::vector<platform::KeyCode> keys(std::initializer_list<platform::KeyCode> list) { return list; }

TEST(StepViewTest, ANumberAndReturnGoToThatStepAndEscLeavesOnlyWhenNothingIsTyped) {
  const Recording r = at_depths(kDepths);
  // One state goes through the whole test, so each check starts from what the keys before it left
  // behind.
  StepViewState s;
  for (const platform::KeyCode k : keys({'1', '2', platform::key::kBackspace})) practica::press_step_key(r, s, k);
  EXPECT_EQ(s.typed_number, "1");
  // Esc undoes one thing at a time: first a number being typed, then the help, and only with
  // neither does it leave. The position is not touched by dropping the number.
  EXPECT_EQ(practica::press_step_key(r, s, platform::key::kEsc), KeyOutcome::kRedraw) << "Esc drops the number";
  EXPECT_EQ(s.typed_number, "");
  EXPECT_EQ(s.index, 0u);
  for (const platform::KeyCode k : keys({'5', platform::key::kReturn})) practica::press_step_key(r, s, k);
  // Typed steps count from 1 as on the screen, so 5 is index 4.
  EXPECT_EQ(s.index, 4u);
  for (const platform::KeyCode k : keys({'9', '9', platform::key::kReturn})) practica::press_step_key(r, s, k);
  EXPECT_EQ(s.index, 7u) << "a step past the last is the last";
  for (const platform::KeyCode k : keys({'0', platform::key::kReturn})) practica::press_step_key(r, s, k);
  EXPECT_EQ(s.index, 0u) << "step 0 is the first";
  EXPECT_EQ(practica::press_step_key(r, s, platform::key::kF1), KeyOutcome::kRedraw);
  EXPECT_TRUE(s.help_shown);
  EXPECT_EQ(practica::press_step_key(r, s, platform::key::kEsc), KeyOutcome::kRedraw) << "Esc closes the help";
  EXPECT_FALSE(s.help_shown);
  EXPECT_EQ(practica::press_step_key(r, s, 'x'), KeyOutcome::kIgnored);
  // Same key as before, but now no number is typed and the help is closed.
  EXPECT_EQ(practica::press_step_key(r, s, platform::key::kEsc), KeyOutcome::kLeave);
  EXPECT_EQ(practica::press_step_key(r, s, 'q'), KeyOutcome::kLeave);
}

// The memory pane's text, columns 45 to 80 of the pane's rows (arrow lanes included).
std::vector<std::string> memory_rows(const platform::Screen& screen) {
  std::vector<std::string> rows;
  // Empty rows in the middle are kept and only those at the end dropped, so `rows[i]` is always
  // screen row i + 3.
  for (int row = 3; row <= 19; ++row) {
    std::string text = screen.row_text(row);
    // The pane begins after the divider "│", which is three bytes in UTF-8.
    text = text.substr(text.find("\xe2\x94\x82") + 3);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    rows.push_back(text);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// Two steps of a program with a pointer into an array, a structure, a list on the heap
// and a freed block; between them p moves, t[2] and the node's value change.
Recording pointers_program() {
  Recording r;
  r.source_lines = {"int main(void) {", "  int t[3] = {5, 6, 7};", "  int *p = &t[1];", "  *p = 40;", "}"};
  Step a;
  // `line` is the line about to run and `executed_line` the one just run; the source pane marks
  // each with its own sign.
  a.line = 3;
  a.executed_line = 2;
  Frame main_frame{"main", 3, 0, {}};
  main_frame.variables = {
      {"t", array({number("5"), number("6"), number("7")})},
      {"p", pointer("t[1]")},
      {"punto", structure({{"x", number("1")}, {"y", uninitialised()}})},
      {"lista", pointer("bloque 1")},
      {"viejo", pointer("(liberado)", Value::Target::kFreed)},
  };
  a.frames = {main_frame};
  HeapBlock node{1, 16, 9, "main", false, array({structure({{"valor", number("1")}, {"siguiente", pointer("NULL", Value::Target::kNull)}})})};
  HeapBlock gone{2, 8, 12, "main", true, {}};
  a.heap = {node, gone};
  // A copy, so the two steps differ only in what is set below. The test of marked changes depends
  // on that.
  Step b = a;
  b.line = 4;
  b.executed_line = 3;
  b.frames[0].variables[0].value.items[2] = number("70");
  b.frames[0].variables[1].value.text = "t[2]";
  b.heap[0].contents.items[0].fields[0].value = number("2");
  // The length of "hola\n": how much of the recording's output had been written by this step.
  b.output_bytes = 5;
  r.steps = {a, b};
  r.output = "hola\n";
  return r;
}

TEST(StepViewTest, PointersPointWithArrowsAtWhatIsOnTheScreen) {
  const Recording r = pointers_program();
  platform::Screen screen;
  StepViewState state;
  state.index = 1;
  practica::draw_step_view(r, "punteros.c", state, screen);
  // Two arrows share the lane at the left: p's goes up to t, and lista's goes down past viejo and
  // the heading to its block. The freed pointer and the NULL one have no arrow, as there is
  // nothing to point at.
  const std::vector<std::string> expected = {
      "   main",
      "  ┌─►t │ 5 │ 6 │ 70 │",
      "  │      0   1   2",
      "  └──p → t[2]",
      "     punto",
      "       .x = 1",
      "       .y = ?",
      "  ┌──lista → bloque 1",
      "  │  viejo → (liberado)",
      "  │memoria dinámica",
      "  └─►bloque 1: 16 bytes, línea 9",
      "       .valor = 2",
      "       .siguiente → NULL",
      "       sin liberar: fuga de memoria",
      "     bloque 2: liberado",
  };
  EXPECT_EQ(memory_rows(screen), expected);
  EXPECT_NE(screen.row_text(6).find("   4►"), std::string::npos) << "the line to run next";
  EXPECT_NE(screen.row_text(5).find("   3•"), std::string::npos) << "the line just run";
  EXPECT_NE(screen.row_text(21).find("hola"), std::string::npos) << "the output so far";
  EXPECT_NE(screen.row_text(25).find("Paso 2 de 2"), std::string::npos);
}

// The attribute of the first cell on `row` that starts `text`.
std::uint8_t attr_of(const platform::Screen& screen, int row, const std::string& text) {
  // A cell holds one CP437 byte, and ASCII is the same in CP437. Text with accents or line-drawing
  // characters could not be looked for this way.
  const std::string cp437_text = text;  // ASCII
  for (int col = 1; col + static_cast<int>(text.size()) - 1 <= platform::Screen::kCols; ++col) {
    bool here = true;
    for (std::size_t i = 0; i < text.size() && here; ++i)
      here = screen.at(col + static_cast<int>(i), row).ch == static_cast<unsigned char>(cp437_text[i]);
    if (here) return screen.at(col, row).attr;
  }
  // The failure does not stop the test, so a value must still be returned to the caller.
  ADD_FAILURE() << "no " << text << " on row " << row << ": " << screen.row_text(row);
  return 0;
}

TEST(StepViewTest, WhatChangedInTheLastStepIsMarkedAndNothingAtTheFirst) {
  const Recording r = pointers_program();
  platform::Screen first;
  platform::Screen second;
  StepViewState state;
  // At the first step there is no earlier one to compare with, so nothing may be marked.
  practica::draw_step_view(r, "punteros.c", state, first);
  state.index = 1;
  practica::draw_step_view(r, "punteros.c", state, second);
  // Rows 4 (t), 6 (p) and 14 (valor) hold the values that change; 8 (x) the one that stays.
  EXPECT_EQ(attr_of(first, 4, "7"), attr_of(first, 4, "5"));
  // t[2] goes from 7 to 70 between the two steps, while t[0] keeps its 5.
  EXPECT_NE(attr_of(second, 4, "70"), attr_of(second, 4, "5")) << "the element written";
  EXPECT_NE(attr_of(second, 6, "t[2]"), attr_of(first, 6, "t[1]")) << "the pointer moved";
  EXPECT_NE(attr_of(second, 14, "2"), attr_of(first, 14, "1")) << "the node's field";
  EXPECT_EQ(attr_of(second, 8, "1"), attr_of(first, 8, "1")) << "the field that stayed";
}

TEST(StepViewTest, ALongArrayIsFoldedAndSaysHowLongItIs) {
  Recording r;
  r.source_lines = {"int main(void) {", "}"};
  Step s;
  s.line = 2;
  std::vector<Value> items;
  for (int i = 0; i < 20; ++i) items.push_back(number(std::to_string(i * 11)));
  // Twenty values recorded of an array of 200. The pane has room for three, and the total under
  // the dots must be the real length, not the 20.
  s.frames = {Frame{"main", 2, 0, {{"muchos", array(items, 200)}}}};
  r.steps = {s};
  platform::Screen screen;
  practica::draw_step_view(r, "largo.c", StepViewState{}, screen);
  const std::vector<std::string> rows = memory_rows(screen);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[1], "     muchos │ 0 │ 11 │ 22 │ ... │");
  EXPECT_EQ(rows[2], "              0   1    2   de 200");
}

TEST(StepViewTest, AStringShowsItsLettersAndItsEndAsBackslashZero) {
  Recording r;
  r.source_lines = {"int main(void) {", "}"};
  Step s;
  s.line = 2;
  // Values with a letter beside their code make s an array of characters, so its 0 is shown as the
  // end of the string. The 0 in n has only numbers around it. Four items of 20 are given, which is
  // why s ends in dots.
  s.frames = {Frame{"main", 2, 0, {{"s", array({number("104 'h'"), number("105 'i'"), number("0"), uninitialised()}, 20)},
                                   {"n", array({number("0"), number("7")})}}}};
  r.steps = {s};
  platform::Screen screen;
  practica::draw_step_view(r, "cadena.c", StepViewState{}, screen);
  const std::vector<std::string> rows = memory_rows(screen);
  ASSERT_GE(rows.size(), 5u);
  // Each array takes two rows, cells and indices, so s is at 1 and n at 3.
  EXPECT_EQ(rows[1], "     s │ h │ i │ \\0 │ ? │ ... │");
  EXPECT_EQ(rows[3], "     n │ 0 │ 7 │") << "a 0 in an array of numbers stays 0";
}

// Every screen of a real recording, drawn going forwards, is drawn again exactly going back.
TEST(StepViewTest, SteppingBackShowsExactlyTheEarlierScreens) {
  ScratchDir dir;
  const std::string file = dir.write(
      "lista.c",
      "#include <stdlib.h>\nstruct nodo { int valor; struct nodo *siguiente; };\n"
      "void pon(struct nodo **lista, int v) {\n  struct nodo *n = malloc(sizeof *n);\n  n->valor = v;\n"
      "  n->siguiente = *lista;\n  *lista = n;\n}\nint main(void) {\n  struct nodo *lista = NULL;\n"
      "  for (int i = 1; i <= 3; i++)\n    pon(&lista, i);\n  free(lista);\n  return 0;\n}\n");
  // The program is really recorded here, unlike the hand-made steps above, so the screens come
  // from what the recorder sees.
  const practica::RecordResult recorded = practica::record_program(file, practica::Case{}, nullptr);
  ASSERT_EQ(recorded.state, practica::RecordState::kRecorded) << recorded.problem << recorded.detail;
  const Recording& r = recorded.recording;
  ASSERT_GT(r.steps.size(), 20u);
  StepViewState state;
  std::vector<platform::Screen> forwards;
  for (std::size_t i = 0; i < r.steps.size(); ++i) {
    forwards.emplace_back();
    practica::draw_step_view(r, "lista.c", state, forwards.back());
    // The last press changes nothing, since the next step from the last is the last itself. The
    // state therefore ends on the final step, where the way back begins.
    practica::press_step_key(r, state, platform::key::kRight);
  }
  ASSERT_EQ(state.index, r.steps.size() - 1);
  // Tests i before lowering it, so the unsigned index runs from the last step down to 0 without
  // wrapping.
  for (std::size_t i = r.steps.size(); i-- > 0;) {
    platform::Screen again;
    practica::draw_step_view(r, "lista.c", state, again);
    EXPECT_EQ(again.snapshot(), forwards[i].snapshot()) << "step " << i + 1;
    practica::press_step_key(r, state, platform::key::kLeft);
  }
  // The end: the block never freed is a leak, and the arrow from pon's *lista is drawn.
  const std::string last = forwards.back().snapshot();
  // Three nodes are allocated and `free(lista)` frees only the first of the list, so two remain.
  EXPECT_NE(last.find("Quedan 2 bloques sin liberar."), std::string::npos) << last;
  EXPECT_NE(last.find("sin liberar: fuga de memoria"), std::string::npos) << last;
  platform::Screen in_pon;
  state.index = 0;
  // Six steps from the start are inside pon. Its parameter and main's variable are both called
  // lista, so the view adds "(main)" to say whose variable is pointed at.
  for (int i = 0; i < 6; ++i) practica::press_step_key(r, state, platform::key::kRight);
  practica::draw_step_view(r, "lista.c", state, in_pon);
  EXPECT_NE(in_pon.snapshot().find("lista → lista (main)"), std::string::npos) << in_pon.snapshot();
  EXPECT_NE(in_pon.snapshot().find("─►lista"), std::string::npos) << in_pon.snapshot();
}

}  // namespace step_view_test
