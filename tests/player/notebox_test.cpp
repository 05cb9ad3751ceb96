// note_box and the help screens: size and place, keys, the screen, colours and cursor put back.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/text/cp437.hpp"
#include "player/interaction/notebox.hpp"
#include "support/headless_player.hpp"

using namespace cp437::literals;
using testing_support::HeadlessPlayer;
using testing_support::RunEnd;
using testing_support::utf8;

namespace {

// The column of a text on a row of the screen shown at the last wait, or 0.
int column_of(HeadlessPlayer& t, int row, const std::string& utf8_text) {
  // The search gives a byte offset into UTF-8 text, which is not a column: box glyphs and accented
  // letters take more than one byte each.
  const std::string line = t.host.screen_at_last_wait().row_text(row);
  const std::size_t at = line.find(utf8_text);
  // Columns count from 1, so 0 is free to mean that the row lacks the text; tests below compare
  // with 0 to check absence.
  if (at == std::string::npos) return 0;
  // Count glyphs before it.
  int col = 1;
  // next_utf8 moves i past one whole character, so each pass counts one column. With a single "║"
  // before the text, at is 3, the loop runs once and the column is 2.
  for (std::size_t i = 0; i < at;) {
    cp437::next_utf8(line, i);
    ++col;
  }
  return col;
}

}  // namespace

TEST(NoteBox, KeyPromptHelpIsNineLinesCentredAndSilent) {
  HeadlessPlayer t;
  t.console.move_to(40, 20);
  t.console.set_attr(0x1C);
  const platform::Screen before = t.screen();
  const int bells = t.host.bells();
  t.press_later(13);
  ASSERT_EQ(t.attempt([&] { player::show_prompt_help(t.player, player::HelpVariant::kReturn); }).end, RunEnd::kExit);
  EXPECT_EQ(t.host.bells(), bells);
  // Outer corners (20,7) and (61,18): the frame to (59,17), the shadow to (61,18).
  EXPECT_EQ(t.waited_text(20, 7, 1), "╔");
  EXPECT_EQ(t.waited_text(59, 17, 1), "╝");
  EXPECT_EQ(t.waited_attr(61, 18), 0x2F);
  EXPECT_EQ(t.waited_text(36, 7, 7), " Ayuda ");
  EXPECT_EQ(t.waited_text(22, 8, 28), "Pulse Return para continuar,");
  EXPECT_EQ(t.waited_attr(22, 8), 0x70);  // highlight of the default type
  EXPECT_EQ(t.waited_attr(49, 8), 0x0F);  // the comma after /n/
  EXPECT_EQ(t.waited_text(22, 11, 30), utf8(" ←    Vuelve al punto anterior"_cp));
  EXPECT_EQ(column_of(t, 12, "Pasa"), 22 + 6);
  EXPECT_EQ(column_of(t, 13, "Vuelve"), 22 + 6);
  EXPECT_EQ(t.waited_text(22, 14, 36), " Ctrl-Q  Termina la sesión del curso");
  EXPECT_EQ(t.waited_text(22, 16, 26), "(Pulse Return para salir) ");
  // The display's cursor reads the note from its first line; the console's stays after the last.
  EXPECT_EQ(t.host.cursor_at_last_wait().reading_col, 22);
  EXPECT_EQ(t.host.cursor_at_last_wait().reading_row, 8);
  EXPECT_EQ(t.host.cursor_at_last_wait().col, 22 + 26);
  EXPECT_EQ(t.host.cursor_at_last_wait().row, 16);
  EXPECT_TRUE(t.host.cursor_at_last_wait().visible);
  // Then everything is as it was.
  EXPECT_EQ(t.screen(), before);
  EXPECT_EQ(t.console.col(), 40);
  EXPECT_EQ(t.console.row(), 20);
  EXPECT_EQ(t.console.attr(), 0x1C);
  EXPECT_FALSE(t.console.cursor_visible());
}

TEST(NoteBox, EveryVariantShowsItsLines) {
  const struct {
    player::HelpVariant variant;
    int lines;
    std::string first;
  } cases[] = {
      {player::HelpVariant::kReturn, 9, "Pulse Return para continuar,"},
      {player::HelpVariant::kKey, 9, "Pulse la tecla requerida,"},
      {player::HelpVariant::kMenu, 9, "Escoja con ↑ ↓ y confirme con Return,"},
      {player::HelpVariant::kRequired, 12, "Teclee la respuesta requerida"},
      {player::HelpVariant::kFree, 12, "Teclee la respuesta que crea correcta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    HeadlessPlayer t;
    t.press_later(27);
    ASSERT_EQ(t.attempt([&] { player::show_prompt_help(t.player, c.variant); }).end, RunEnd::kExit);
    const int top = 4 + (16 - c.lines) / 2;  // the frame's top row
    const int first_col = column_of(t, top + 1, c.first);
    EXPECT_GT(first_col, 0);
    EXPECT_EQ(column_of(t, top + c.lines, "(Pulse Return para salir)"), first_col);
    if (c.lines == 12) {
      EXPECT_EQ(column_of(t, top + 2, "(puede corregir con Retroceso)."), first_col);
      EXPECT_EQ(column_of(t, top + 4, "Pulse Return para aceptar la respuesta,"), first_col);
    }
  }
}

TEST(NoteBox, ListingHelpFillsTheWorkAreaWithItsColumnsLinedUp) {
  for (auto program : {player::ListingProgram::kRunnable, player::ListingProgram::kNone}) {
    HeadlessPlayer t;
    t.press_later(13);
    ASSERT_EQ(t.attempt([&] { player::show_listing_help(t.player, program); }).end, RunEnd::kExit);
    // The widest line takes 41 positions: the window runs from (17,4) to (63,22).
    const int left = column_of(t, 4, "╔");
    EXPECT_EQ(left, 17);
    EXPECT_EQ(column_of(t, 21, "╝"), 61);
    EXPECT_EQ(t.waited_attr(left + 2, 22), 0x2F);  // the shadow on row 22
    const int desc = column_of(t, 7, "Desplaza");
    for (auto [row, word] : {std::pair{8, "Sube"}, {9, "Baja"}, {10, "Va al inicio"}, {11, "Va al final"},
                             {15, "Punto anterior/siguiente"}, {16, "Vuelve"}, {17, "Imprime"}})
      EXPECT_EQ(column_of(t, row, word), desc) << word;
    EXPECT_EQ(column_of(t, 17, "Ctrl-P "), column_of(t, 16, "Esc"));  // the key that prints, in the keys' column
    EXPECT_EQ(column_of(t, 19, "Ctrl-Q "), column_of(t, 16, "Esc"));  // and the one that ends the session
    EXPECT_EQ(column_of(t, 19, "Termina la sesión del curso"), desc);
    if (program == player::ListingProgram::kRunnable) {
      EXPECT_EQ(column_of(t, 18, "Ejecuta el programa"), desc);
      const int r = column_of(t, 18, "R");
      EXPECT_EQ(t.waited_attr(r, 18), 0x8F);  // R blinks
    } else {
      EXPECT_EQ(column_of(t, 18, "Ejecuta"), 0);
    }
  }
}

TEST(NoteBox, OnlyReturnAndEscCloseItAndTypeTwoBeepsTwice) {
  HeadlessPlayer t;
  const std::array<std::string_view, 2> lines{"Una nota"_cp, "de dos líneas"_cp};
  const int bells = t.host.bells();
  t.press_later('a');
  t.press(platform::key::kF1);
  t.press(27);
  platform::KeyCode key = 0;
  ASSERT_EQ(t.attempt([&] { key = player::note_box(t.player, lines, 2, {}); }).end, RunEnd::kExit);
  EXPECT_EQ(key, 27);
  EXPECT_EQ(t.host.bells(), bells + 4);
  // Width 13, two lines: x0 = 30, y0 = 7.
  EXPECT_EQ(t.waited_text(31, 11, 17), "╔═══════════════╗");
  EXPECT_EQ(t.waited_text(33, 12, 8), "Una nota");
}

TEST(NoteBox, ShowsAtMostSixteenLines) {
  HeadlessPlayer t;
  std::vector<std::string_view> lines(20, "linea"_cp);
  lines[15] = "la ultima"_cp;
  lines[16] = "de sobra"_cp;
  t.press_later(13);
  ASSERT_EQ(t.attempt([&] { player::note_box(t.player, lines, 3, "Nota"_cp); }).end, RunEnd::kExit);
  EXPECT_EQ(column_of(t, 20, "la ultima"), 35);
  EXPECT_EQ(column_of(t, 21, "╝"), 45);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(column_of(t, row, "de sobra"), 0);
}
