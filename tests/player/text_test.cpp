// The text writer: markup codes and their errors, measuring, the cut at the edge, > lines, scrolling, titles, /.
#include <gtest/gtest.h>

#include "platform/text/cp437.hpp"
#include "player/screen/text.hpp"
#include "player/screen/windows.hpp"
#include "support/headless_player.hpp"

using namespace cp437::literals;
using player::LineMode;
using player::write_text_line;
using testing_support::HeadlessPlayer;
using testing_support::RunEnd;

namespace {

// A window from (1,4) to (80,10): text area columns 2-77, rows 5-8; text starts in column 3.
// Type 1 is normal 15 on 1, highlight 14 on 4, title 11 on 5 so every colour pair is told apart.
struct TextTest : ::testing::Test {
  explicit TextTest(char mode = 'c') : t(mode) {}
  void SetUp() override {
    ASSERT_EQ(t.load("").exit_code, -1);
    player::WindowType& type = t.player.scheme.type(1);
    type = player::WindowType{15, 0, 2, 11, 5, 15, 1, 14, 4};
    player::open_window(t.player, 1, 1, 4, 80, 10, 1);
  }
  int write(const char* text, LineMode mode = LineMode::kNewLine) {
    int n = -1;
    last = t.attempt([&] { n = write_text_line(t.player, text, mode); });
    return n;
  }
  HeadlessPlayer t;
  testing_support::RunResult last;
};

struct MonoTextTest : TextTest {
  MonoTextTest() : TextTest('b') {}
};

struct MarkupCase {
  const char* text;
  const char* shown;  // from column 3 of the first row
  int count;
  int col_offset;  // a cell to check, counted from column 3
  int attr;        // its attribute
};

const MarkupCase kMarkup[] = {
    {"Hola /h/mundo/n/.", "Hola mundo.", 11, 5, 0x4E},
    {"Hola /h/mundo/n/.", "Hola mundo.", 11, 10, 0x1F},
    {"a//b", "a/b", 3, 1, 0x1F},
    {"/65/", "A", 1, 0, 0x1F},
    {"/321/", "A", 1, 0, 0x1F},  // codes are taken modulo 256
    {"abc/", "abc", 3, 2, 0x1F},
    {"/H/x", "x", 1, 0, 0x4E},
    {"/ \th/x", "x", 1, 0, 0x4E},
    {"/h and the rest/x", "x", 1, 0, 0x4E},
    {"/f/x", "x", 1, 0, 0x9F},
    {"/h//f/x", "x", 1, 0, 0xCE},
    {"/c4/x", "x", 1, 0, 0x14},
    {"/C 12/x", "x", 1, 0, 0x1C},
    {"/c+3/x", "x", 1, 0, 0x13},
    {"/c/x", "x", 1, 0, 0x10},
    {"/b2/x", "x", 1, 0, 0x2F},
    {"/c4//b7/x/n/y", "xy", 2, 0, 0x74},
    {"/c4//b7/x/n/y", "xy", 2, 1, 0x1F},
    {"/r3/x", "x", 1, 0, 0x1F},
};

}  // namespace

TEST_F(TextTest, MarkupCodesSetColoursAndCharactersAndCountOnlyWhatIsShown) {
  for (const MarkupCase& c : kMarkup) {
    SCOPED_TRACE(c.text);
    player::open_window(t.player, 1, 1, 4, 80, 10, 1);
    EXPECT_EQ(write(c.text), c.count);
    EXPECT_EQ(t.text(3, 5, static_cast<int>(std::string_view(c.shown).size())), c.shown);
    EXPECT_EQ(t.text(3 + static_cast<int>(std::string_view(c.shown).size()), 5, 1), " ");
    EXPECT_EQ(t.attr(3 + c.col_offset, 5), c.attr);
    player::close_window(t.player);
  }
}

TEST_F(MonoTextTest, ColourCodesTakeTheContrastOnAMonochromeDisplay) {
  const struct {
    const char* text;
    int attr;
  } cases[] = {
      {"/c4/x", 0x04},  // foreground 4, background the contrast of 4: black
      {"/c0/x", 0x70},  // black text on light grey
      {"/b1/x", 0x10},  // background 1, foreground its contrast: black
      {"/b0/x", 0x07},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    player::open_window(t.player, 1, 1, 4, 80, 10, 1);
    write(c.text);
    EXPECT_EQ(t.attr(3, 5), c.attr);
    player::close_window(t.player);
  }
}

TEST_F(TextTest, MeasuringCountsWithoutWritingOrCarryingOutCodes) {
  const auto before = t.screen();
  const int col = t.console.col();
  EXPECT_EQ(write("12345678901234567890", LineMode::kMeasure), 20);
  EXPECT_EQ(write("1234567/h/8901234/n/567890", LineMode::kMeasure), 20);
  EXPECT_EQ(write("/q/ and /r99/ are not looked at", LineMode::kMeasure), 23);
  EXPECT_EQ(write("/65//66/ab//", LineMode::kMeasure), 5);
  EXPECT_EQ(last.end, RunEnd::kExit);
  EXPECT_EQ(t.screen(), before);
  EXPECT_EQ(t.console.col(), col);
  EXPECT_EQ(t.player.win().current_fg, 15);
  EXPECT_EQ(t.player.win().mark_x[9], 3);
}

TEST_F(TextTest, MarkCodeStoresTheCursorPosition) {
  write("ab/r4/cd");
  write("/r0/");
  EXPECT_EQ(t.player.win().mark_x[4], 5);
  EXPECT_EQ(t.player.win().mark_y[4], 5);
  EXPECT_EQ(t.player.win().mark_x[0], 3);
  EXPECT_EQ(t.player.win().mark_y[0], 6);
}

TEST_F(TextTest, CodeErrorsStopTheLessonWithTheirMessage) {
  const struct {
    const char* text;
    LineMode mode;
    std::string_view message;
  } cases[] = {
      {"abc/h", LineMode::kNewLine, "Número impar de '/'"_cp},
      {"abc/h", LineMode::kMeasure, "Número impar de '/'"_cp},
      {"/65", LineMode::kMeasure, "Número impar de '/'"_cp},
      {"/q/", LineMode::kNewLine, "Comando de impresión no válido"_cp},
      {"/ /", LineMode::kNewLine, "Comando de impresión no válido"_cp},
      {"/c16/", LineMode::kNewLine, "Parámetros incorrectos"_cp},
      {"/c-1/", LineMode::kNewLine, "Parámetros incorrectos"_cp},
      {"/b8/", LineMode::kNewLine, "Parámetros incorrectos"_cp},
      {"/r10/", LineMode::kNewLine, "Parámetros incorrectos"_cp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    HeadlessPlayer p;
    ASSERT_EQ(p.load("").exit_code, -1);
    player::open_window(p.player, 1, 1, 4, 80, 10, 1);
    p.press_later(13);
    const auto r = p.attempt([&] { write_text_line(p.player, c.text, c.mode); });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(p.error_message(), " - " + testing_support::utf8(c.message) + ":");
  }
}

TEST_F(TextTest, CodesBeforeAnErrorHaveTakenEffect) {
  t.press_later(13);
  write("ab/h/cd/q/ef");
  EXPECT_EQ(last.exit_code, 1);
  // The error window covers rows 12-16; the window beneath still shows what was written.
  EXPECT_EQ(t.waited_text(3, 5, 4), "abcd");
  EXPECT_EQ(t.waited_attr(5, 5), 0x4E);
  EXPECT_EQ(t.waited_text(7, 5, 1), " ");
}

TEST_F(TextTest, ALongLineIsCutAtTheRightEdgeButCountedWholeAndItsCodesStillAct) {
  // Text area columns 2-77: from column 3, 75 positions fit.
  std::string line(80, 'x');
  line += "/h/";
  EXPECT_EQ(write(line.c_str()), 80);
  EXPECT_EQ(t.text(77, 5, 1), "x");
  EXPECT_EQ(t.text(78, 5, 3), "║  ");  // the frame and the shadow are untouched
  EXPECT_EQ(t.player.win().current_fg, 14);
  EXPECT_EQ(t.player.win().resume_x, 78);
  EXPECT_EQ(t.console.col(), 3);
  EXPECT_EQ(t.console.row(), 6);
}

TEST(TextCut, TheCutFallsOnTheSameCharacterWhereverRunsAndCodesMeetIt) {
  // From column 3, 75 positions fit before the frame in column 78.
  const struct {
    const char* name;
    std::string line;
    std::string last_shown;  // in columns 73-77
    int count;
    int last_attr;  // of column 77
  } cases[] = {
      {"a run that ends at the edge", std::string(75, 'y'), "yyyyy", 75, 0x1F},
      {"a run cut inside after a code", "/h/" + std::string(72, 'y') + "zzzzzz", "yyzzz", 78, 0x4E},
      {"a number code then a run", "/65/" + std::string(72, 'x') + "/66/abc", "xxxBa", 77, 0x1F},
      {"the edge falls on a number code", std::string(74, 'x') + "/67//68/", "xxxxC", 76, 0x1F},
      {"a code just past the edge still acts", std::string(75, 'x') + "/h/tail", "xxxxx", 79, 0x1F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessPlayer t;
    ASSERT_EQ(t.load("").exit_code, -1);
    t.player.scheme.type(1) = player::WindowType{15, 0, 2, 11, 5, 15, 1, 14, 4};
    player::open_window(t.player, 1, 1, 4, 80, 10, 1);
    int count = -1;
    t.attempt([&] { count = write_text_line(t.player, c.line.c_str(), LineMode::kNewLine); });
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(t.text(73, 5, 5), c.last_shown);
    EXPECT_EQ(t.text(78, 5, 1), "║");
    EXPECT_EQ(t.screen().at(77, 5).attr, c.last_attr);
    EXPECT_EQ(t.player.win().resume_x, 78);
  }
}

TEST_F(TextTest, ControlCodesInARunActWhenTheyAreNotGlyphsFromTheFile) {
  // Written from outside the lesson, so none of them is a glyph: the backspace
  // steps back over the b, the carriage return goes to column 1 of the row.
  EXPECT_EQ(write("ab\bc de\rZ"), 9);
  EXPECT_EQ(t.text(1, 5, 8), "Z ac de ");
}

TEST_F(TextTest, ContinuationGoesOnWhereThePreviousLineStopped) {
  write(">first", LineMode::kContinue);  // right after opening: the start of the first row
  EXPECT_EQ(t.text(3, 5, 6), ">first");
  write("Hola");
  write(" mundo", LineMode::kContinue);
  EXPECT_EQ(t.text(3, 6, 10), "Hola mundo");
  EXPECT_EQ(t.console.col(), 3);
  EXPECT_EQ(t.console.row(), 7);
  write("siguiente");
  EXPECT_EQ(t.text(3, 7, 9), "siguiente");
}

TEST_F(TextTest, ALineAfterTheLastRowScrollsTheWindowUpFirst) {
  t.console.set_background(3);  // the freed row takes the current background
  for (const char* line : {"uno", "dos", "tres", "cuatro"}) write(line);
  EXPECT_EQ(t.console.row(), 9);  // below the text area: nothing scrolled yet
  EXPECT_EQ(t.text(3, 5, 3), "uno");
  player::apply_window_colours(t.player);
  write("cinco");
  EXPECT_EQ(t.text(3, 5, 3), "dos");
  EXPECT_EQ(t.text(3, 7, 6), "cuatro");
  EXPECT_EQ(t.text(3, 8, 5), "cinco");
  EXPECT_EQ(t.text(2, 4, 1), "═");  // the frame did not move
  EXPECT_EQ(t.text(2, 9, 1), "═");
}

TEST_F(TextTest, ALineAboveTheFirstRowScrollsTheWindowDown) {
  write("uno");
  write("dos");
  t.console.move_to(3, 4);  // the cursor put above the text area (the frame's row)
  t.console.set_background(6);
  write("cero");
  EXPECT_EQ(t.text(3, 5, 4), "cero");
  EXPECT_EQ(t.text(3, 6, 3), "uno");
  EXPECT_EQ(t.text(3, 7, 3), "dos");
  EXPECT_EQ(t.text(2, 4, 1), "═");
  EXPECT_EQ(t.attr(40, 5), 0x6F);  // the freed row is cleared in the current background
}

TEST_F(TextTest, TitleIsCentredInTheTopBorderAndCutToFit) {
  player::draw_window_title(t.player, "Sumas");
  // room = 77 - 2 - 1 = 74; column 2 + (74 - 5) / 2 = 36
  EXPECT_EQ(t.text(35, 4, 9), "═ Sumas ═");
  EXPECT_EQ(t.attr(36, 4), 0x5B);
  EXPECT_EQ(t.attr(35, 4), 0x0F);

  player::open_window(t.player, 1, 10, 10, 20, 14, 1);  // text area 11-17: room 5
  const int col = t.console.col();
  player::draw_window_title(t.player, "Un título largo"_cp);
  EXPECT_EQ(t.text(10, 10, 9), "╔ Un tí ╗");
  EXPECT_EQ(t.console.col(), col);
  EXPECT_EQ(t.player.win().current_fg, 15);
  EXPECT_EQ(t.console.attr(), 0x1F);
}

TEST(SlashCommand, ReservesRowsSetsTitlesOrRejectsOtherSubcommands) {
  HeadlessPlayer t;
  EXPECT_EQ(t.play("w 1 h3 v3 t1\n/ t  Sumas\n\"abcdefghijklmnopqrstuvwxyz\n/3\nk\n").end, RunEnd::kWaitingForKey);
  // Width 26 + 2, rows 1 + 3: the window (25,10)-(56,16), its text area columns 26-53.
  EXPECT_EQ(t.text(25, 10, 30), "╔══════════ Sumas ═══════════╗");
  EXPECT_EQ(t.text(25, 15, 30), "╚════════════════════════════╝");
  EXPECT_EQ(t.text(27, 11, 26), "abcdefghijklmnopqrstuvwxyz");

  for (const char* line : {"/x", "/", "/ T title", "/-3"}) {
    SCOPED_TRACE(line);
    HeadlessPlayer e;
    e.press_later(13);
    EXPECT_EQ(e.play(line).exit_code, 1);
    EXPECT_EQ(e.error_message(), testing_support::utf8(" - Subcomando no válido:"_cp));
    EXPECT_EQ(e.error_line(), std::string("   ") + line);
  }
}
