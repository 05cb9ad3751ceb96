// Whole screens a learner sees, against golden files: the main screen, lesson windows, both fatal reports.
#include <gtest/gtest.h>

#include "support/headless_player.hpp"

using testing_support::HeadlessPlayer;
using testing_support::MatchesGolden;
using testing_support::RunEnd;

namespace {

// Two overlapping windows with a title, every colour code and a restyled type.
const char* const kWindowsLesson =
    "# 4 f 14,1,0 t 15,4 n 15,1 h 1,7\n"
    "i #b\n"
    "# 4 f 15,0,7 t 15,0 n 15,0 h 0,7\n"
    "e\n"
    "w 1 h1 v1 t4\n"
    "/t Ventanas\n"
    "\"Texto /h/resaltado/n/, /f/parpadeante/n/ y /c12/de color/n/.\n"
    "\"Un fondo /b3/distinto/n/ y un carácter por su código: /3/.\n"
    "/1\n"
    "\"Una barra: // y nada más.\n"
    "w 2 h4 v4 t2\n"
    "\"Segunda ventana,\n"
    "\"encima de la primera.\n"
    "k\n";

}  // namespace

TEST(GoldenScreen, MainScreenInColourAndMonochrome) {
  for (char mode : {'c', 'b'}) {
    HeadlessPlayer t(mode);
    // A lesson of a lone key wait draws nothing of its own, so the screen compared is the
    // player's. Asserting the end first keeps a run that stopped elsewhere from being compared.
    ASSERT_EQ(t.play("k\n").end, RunEnd::kWaitingForKey);
    EXPECT_TRUE(MatchesGolden(t.screen(), std::string("main_screen_") + mode));
  }
}

TEST(GoldenScreen, TwoWindowsWithTitleAndMarkup) {
  // The lesson restyles type 4 again inside its "i #b" block, so each mode has a golden file of
  // its own, named by the mode letter.
  for (char mode : {'c', 'b'}) {
    HeadlessPlayer t(mode);
    ASSERT_EQ(t.play(kWindowsLesson).end, RunEnd::kWaitingForKey);
    EXPECT_TRUE(MatchesGolden(t.screen(), std::string("two_windows_") + mode));
  }
}

TEST(GoldenScreen, ErrorWindowOverALessonWindow) {
  HeadlessPlayer t;
  t.press_later(13);
  // The last line starts with no known command. The report waits for the queued Enter and the
  // player then exits, so the picture is the one kept at the last wait, not the final screen.
  ASSERT_EQ(t.play("w 1 h3 v2 t1\n\"Una ventana debajo del error.\n  \"Línea buena\n  Z línea mala\n").exit_code, 1);
  EXPECT_TRUE(MatchesGolden(t.host.screen_at_last_wait(), "error_window"));
}

TEST(GoldenScreen, StatusLineReport) {
  HeadlessPlayer t;
  t.press_later(13);
  // No line defines the label, so the call itself is the fatal error.
  ASSERT_EQ(t.play("w 1 h3 v3 t1\n\"Llamada a una etiqueta que no existe.\nx  nada \n").exit_code, 1);
  EXPECT_TRUE(MatchesGolden(t.host.screen_at_last_wait(), "status_error"));
}
