// Key prompts and menus: waiting for the learner, and leaving a mark in the trail.
#include "player/script/operands.hpp"
#include "player/interaction/prompts.hpp"

#include <string>

#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/errors.hpp"
#include "player/interaction/going_back.hpp"
#include "player/state/player.hpp"
#include "player/script/scan.hpp"
#include "player/interaction/notebox.hpp"
#include "player/interaction/prompt_keys.hpp"
#include "player/screen/primitives.hpp"

using namespace cp437::literals;

namespace player {

namespace key = platform::key;

namespace {

constexpr int kReturnKey = key::kReturn;

}  // namespace

void key_prompt(Player& p, ExpectedKey expected, KeyMatch match) {
  auto& con = p.console;
  const int col = con.col();
  const int row = con.row();

  if (expected.named) show_status(p, "Pulse la tecla indicada (F1 = ayuda): "_cp);
  else show_status(p, "Return continúa, ← atrás, → adelante, Esc vuelve al menú, F1 = ayuda: "_cp);
  flush_keys(p);

  KeyCode pressed = 0;
  for (;;) {
    pressed = read_key(p, ShowCursor::kYes);
    if (pressed == expected.value) break;
    if (match == KeyMatch::kFoldLetters && ascii::to_lower(pressed) == expected.value) break;
    if (pressed == key::kLeft || pressed == key::kRight || pressed == key::kEsc) break;
    if (pressed == key::kF1) {
      show_prompt_help(p, expected.value == kReturnKey ? HelpVariant::kReturn : HelpVariant::kKey);
    } else {
      beep(p);
    }
  }

  // Left and Esc navigate even when they were the key the prompt asked for.
  leave_prompt(p, kKindKey, pressed);
  show_status(p, {});
  con.move_to(col, row);
}

namespace {

// Moves the bar by recolouring the whole width of the window's text area.
void menu_bar(Player& p, int row, bool on) {
  const WindowRecord& w = p.win();
  if (on) recolour_row(p, w.highlight_fg, w.highlight_bg, w.left, w.right, row);
  else recolour_row(p, w.normal_fg, w.normal_bg, w.left, w.right, row);
}

}  // namespace

void menu(Player& p, const MenuOperand& read) {
  const int items = read.items;
  const int spacing = read.spacing;
  const int right_mode = read.right_mode;

  // No range limit on the operands: an item whose row falls off the screen has
  // no bar (row 0 is never drawn), and the arithmetic cannot overflow.
  const int first_row = p.win().mark_y[0];
  auto item_row = [&](int item) {
    const long long r = first_row + (static_cast<long long>(item) - 1) * spacing;
    return r < 1 || r > platform::Screen::kRows ? 0 : static_cast<int>(r);
  };

  WindowRecord& w = p.win();
  if (w.menu_choice == 0) {
    w.menu_choice = p.menu_preselect > 0 ? p.menu_preselect : 1;
    p.menu_preselect = 0;
    menu_bar(p, item_row(w.menu_choice), true);
  }

  show_status(p, "↑ ↓ cambia opción, Return acepta opción, F1=ayuda: "_cp);
  const int status_col = p.console.col();
  const int status_row = p.console.row();
  flush_keys(p);

  KeyCode pressed = 0;
  for (;;) {
    // A reader that follows the cursor reads the chosen item.
    p.console.set_reading_position(w.left + 1, item_row(w.menu_choice));
    pressed = read_key(p, ShowCursor::kYes);
    if (pressed == key::kReturn || pressed == key::kRight || pressed == key::kLeft || pressed == key::kEsc) break;
    int item = w.menu_choice;
    if (pressed == key::kF1) {
      show_prompt_help(p, HelpVariant::kMenu);
    } else if (pressed == key::kDown) {
      item = item >= items ? 1 : item + 1;
    } else if (pressed == key::kUp) {
      item = item <= 1 ? items : item - 1;
    } else {
      beep(p);
    }
    if (item != w.menu_choice) {
      menu_bar(p, item_row(w.menu_choice), false);
      menu_bar(p, item_row(item), true);
      p.console.move_to(status_col, status_row);
      w.menu_choice = item;
    }
  }

  p.console.clear_reading_position();
  if (pressed == key::kRight && right_mode == 0) {
    menu_bar(p, item_row(w.menu_choice), false);
    w.menu_choice = 0;
  }
  if (pressed == key::kReturn || pressed == key::kRight) w.set_answer(std::to_string(w.menu_choice));

  leave_prompt(p, w.menu_choice, pressed);
  show_status(p, {});
}

}  // namespace player
