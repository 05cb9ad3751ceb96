// Fatal reports (status line, error window), the critical-error box for disk and printer, the break key.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/files.hpp"
#include "platform/system/environment.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/errors.hpp"
#include "player/screen/windows.hpp"
#include "player/run/load_lesson.hpp"
#include "testing/failing_allocations.hpp"
#include "support/headless_player.hpp"

using namespace cp437::literals;
using testing_support::HeadlessPlayer;
using testing_support::RunEnd;
using testing_support::utf8;

// The report is provoked through load_lesson with a file it cannot read, so the test covers both
// the text and the way the player ends, with exit code 1. The run is over by the time of the
// checks, so the waited_ calls look at the screen as it stood at the last wait for a key.
TEST(StatusError, WritesMessageAndDetailInTheStatusLineRingsAndWaitsForOneKey) {
  for (char mode : {'c', 'b'}) {
    SCOPED_TRACE(mode);
    HeadlessPlayer t(mode);
    const int bells = t.host.bells();
    t.press('x');  // typed before the report: dropped
    t.press_later(' ');
    const auto r = t.attempt([&] { player::load_lesson(t.player, "LESSON2.LEC"); });
    EXPECT_EQ(r.exit_code, 1);
    // Message and name take 27 + 11 = 38 characters from column 3, so they end in column 40. The
    // two blanks read after them are columns 41 and 42, and the cursor waits in 42.
    EXPECT_EQ(t.waited_text(3, 24, 40), "- No puedo leer el fichero LESSON2.LEC  ");
    EXPECT_EQ(t.waited_attr(3, 24), mode == 'b' ? 0x0F : 0x0E);
    EXPECT_EQ(t.waited_attr(41, 24), mode == 'b' ? 0x0F : 0x0E);  // the blank after the name
    EXPECT_EQ(t.host.bells(), bells + 1);
    EXPECT_TRUE(t.host.cursor_at_last_wait().visible);
    EXPECT_EQ(t.host.cursor_at_last_wait().col, 42);
    // Both keys are gone: the x was thrown away and the blank alone answered the report. If the x
    // had counted as the answer, the blank would still be queued.
    EXPECT_EQ(t.host.keys_left(), 0u);
    // Then the console is given back: cleared, normal colours, cursor shown.
    EXPECT_EQ(t.host.shown().at(3, 24), (platform::Cell{' ', 0x07}));
    EXPECT_TRUE(t.host.shown_cursor().visible);
  }
}

// Row 24 keeps its border in columns 1 and 80 and a blank inside each, which leaves columns 3 to
// 78 for the report. The message with its dash fills 3 to 29, so 49 of the 100 letters are shown.
TEST(StatusError, ALongReportIsCutAtTheEndOfTheStatusLine) {
  HeadlessPlayer t;
  t.press_later(13);
  const std::string name(100, 'n');
  EXPECT_EQ(t.attempt([&] { player::status_error(t.player, "No puedo leer el fichero "_cp, name); }).exit_code, 1);
  EXPECT_EQ(t.waited_text(76, 24, 5), "nnn ║");
  EXPECT_EQ(t.waited_text(1, 24, 5), "║ - N");
}

TEST(ScriptError, ShowsTheMessageAndTheLineFromItsCommandLetterInAWindow) {
  HeadlessPlayer t;
  const int bells = t.host.bells();
  t.press_later(13);
  EXPECT_EQ(t.play("'a comment\n \t Hola, esto es texto sin comillas\n\"never\n").exit_code, 1);
  EXPECT_EQ(t.error_message(), utf8(" - Instrucción no válida:"_cp));
  // The blank, tab and blank before the H are dropped, and the line is shown after a fixed indent
  // of three blanks.
  EXPECT_EQ(t.error_line(), "   Hola, esto es texto sin comillas");
  EXPECT_EQ(t.host.bells(), bells + 1);
  // Window type 2 over (1,12)-(80,16): frame to (78,15), shadow beside and below.
  EXPECT_EQ(t.waited_text(1, 12, 1), "╔");
  EXPECT_EQ(t.waited_text(78, 15, 1), "╝");
  EXPECT_EQ(t.waited_attr(80, 16), 0x2F);
  EXPECT_EQ(t.waited_attr(3, 13), 0x0F);
  EXPECT_TRUE(t.host.cursor_at_last_wait().visible);
}

// The X stands in column 6 and the frame in column 78, so 71 of the 200 y's fit, in columns 7 to
// 77. Columns 79 and 80 belong to the shadow and must stay free of text.
TEST(ScriptError, ALongLineIsCutAtTheWindowsEdge) {
  HeadlessPlayer t;
  t.press_later(13);
  EXPECT_EQ(t.play("X" + std::string(200, 'y')).exit_code, 1);
  EXPECT_EQ(t.waited_text(75, 14, 6), "yyy║  ");
  EXPECT_EQ(t.waited_text(1, 14, 7), "║    Xy");
}

// Q is no command, so each run has to open the error window. When that fails, the status line
// gives the reason the window could not open, not the message about Q.
TEST(ScriptError, FallsBackToTheStatusLineWhenItsWindowCannotOpen) {
  {
    HeadlessPlayer t;
    ASSERT_EQ(t.load("Q\n").exit_code, -1);
    // These 30 windows use up all the places, so the error window would be the 31st.
    for (int i = 0; i < 30; ++i) player::open_window(t.player, 1, 10, 5, 30, 12, 1);
    t.press_later(13);
    EXPECT_EQ(t.run().exit_code, 1);
    EXPECT_EQ(t.status_line(), "- Demasiadas ventanas abiertas");
  }
  {
    HeadlessPlayer t;
    ASSERT_EQ(t.load("Q\n").exit_code, -1);
    // Set up after the load, so that the lesson is already in memory and the failure meets the
    // error window; it lasts until the end of the block.
    const platform::FailingAllocations failing(0, 1);
    t.press_later(13);
    EXPECT_EQ(t.run().exit_code, 1);
    EXPECT_EQ(t.status_line(), "- No queda memoria para otra ventana");
  }
}

namespace {

// Finds a text on a screen; returns its (col, row) or (0, 0).
std::pair<int, int> find(HeadlessPlayer& t, const platform::Screen& s, std::string_view cp437_text) {
  // Columns and rows count from 1, which leaves (0, 0) free to mean not found. The text must fit
  // in one row: one of 10 characters is tried from columns 1 to 71.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col + static_cast<int>(cp437_text.size()) - 1 <= 80; ++col) {
      bool same = true;
      // The cast matters for accented letters and frame characters: their codes are above 127 and
      // would be negative in a signed char, never equal to the cell's code.
      for (std::size_t i = 0; same && i < cp437_text.size(); ++i)
        same = s.at(col + static_cast<int>(i), row).ch == static_cast<std::uint8_t>(cp437_text[i]);
      if (same) return {col, row};
    }
  (void)t;
  return {0, 0};
}

}  // namespace

TEST(CriticalError, TheDiskBoxRetriesTheReadOnReturn) {
  HeadlessPlayer t;
  int failures = 1;
  // The count drops at each read, failed or not: 1 fails and leaves 0, then 0 succeeds and leaves
  // -1. A further read would leave -2, so the final value also proves there was no extra one.
  t.services.read_fails = [&](const std::string&) { return failures-- > 0; };
  const int bells = t.host.bells();
  t.press_later(' ');  // not an answer: a beep, the box stays
  t.press(13);
  t.press_later(13);  // for the k of the lesson, which flushes the keys typed before it
  EXPECT_EQ(t.play("\"loaded\nk\n").exit_code, 0);
  EXPECT_EQ(t.host.bells(), bells + 3);  // two for the box, one for the wrong key
  EXPECT_EQ(failures, -1);  // the first read failed, the one retry read the file
}

TEST(CriticalError, TheDiskBoxShowsItsLinesAndEscEndsThePlayer) {
  HeadlessPlayer t;
  t.services.read_fails = [](const std::string&) { return true; };
  t.press_later(27);
  EXPECT_EQ(t.play("\"never\n").exit_code, 1);
  const platform::Screen& s = t.host.screen_at_last_wait();
  const auto [col, row] = find(t, s, "- No puedo leer del disquete"_cp);
  ASSERT_NE(row, 0);
  // The other lines are looked for relative to the first one, so the box may move on the screen
  // without breaking the test, but its lines must keep their distances and their common left
  // column.
  EXPECT_EQ(find(t, s, "  Compruebe que está correctamente insertado en la unidad."_cp), std::pair(col, row + 1));
  EXPECT_EQ(find(t, s, "Pulse Return para reintentar, Esc para volver al DOS:"_cp), std::pair(col, row + 3));
  EXPECT_NE(find(t, s, " Problema: "_cp).second, 0);
  EXPECT_EQ(t.host.shown().at(col, row), (platform::Cell{' ', 0x07}));  // the console was given back
  EXPECT_TRUE(t.host.shown_cursor().visible);
}

TEST(CriticalError, ThePrinterBoxRetriesOrCancelsThePrintout) {
  const struct {
    int error_code;
    platform::KeyCode key;
    std::string_view first_line;
    player::CriticalAnswer answer;
    bool print_active;
  } cases[] = {
      {9, 13, "- La impresora no tiene papel."_cp, player::CriticalAnswer::kRetry, true},
      {9, 27, "- La impresora no tiene papel."_cp, player::CriticalAnswer::kFail, false},
      {2, 13, "- La impresora no está lista"_cp, player::CriticalAnswer::kRetry, true},
      {2, 27, "- La impresora no está lista"_cp, player::CriticalAnswer::kFail, false},
  };
  for (const auto& c : cases) {
    // Labels a failing case by its code and key: 913 is code 9 with Return, 227 is code 2 with
    // Esc.
    SCOPED_TRACE(c.error_code * 100 + c.key);
    HeadlessPlayer t;
    // Starts from the opposite of the expected value, so that a handler that left the flag alone
    // would fail: Return has to switch it on and Esc has to switch it off.
    t.player.print_active = !c.print_active;
    const platform::Screen before = t.screen();
    t.press_later(c.key);
    player::CriticalAnswer answer{};
    ASSERT_EQ(t.attempt([&] { answer = player::critical_error_handler(t.player, c.error_code, player::CriticalDevice::kPrinter); })
                  .end,
              RunEnd::kExit);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(t.player.print_active, c.print_active);
    const platform::Screen& s = t.host.screen_at_last_wait();
    const auto [col, row] = find(t, s, c.first_line);
    ASSERT_NE(row, 0);
    EXPECT_EQ(find(t, s, "Pulse Return para reintentar, Esc para anular la impresión: "_cp), std::pair(col, row + 2));
    // Whichever key answers, the box must put back what it covered, since the lesson goes on after
    // it.
    EXPECT_EQ(t.screen(), before);
  }
}

TEST(BreakKey, StopsAPrintoutAndNeverEndsThePlayer) {
  HeadlessPlayer t;
  t.player.print_active = true;
  t.press(platform::key::kBreak);
  t.press_later(13);  // the k flushes the keys typed before it
  // Exit code 0 means that the lesson ran past its last line: the break ended the printout but not
  // the run.
  EXPECT_EQ(t.play("\"uno\nk\n\"dos\n").exit_code, 0);
  EXPECT_FALSE(t.player.print_active);
}
