// The window stack (opening, closing, the c and n commands), the # command and the w command.
#include "player/screen/windows.hpp"

#include <algorithm>
#include <new>

#include "platform/system/environment.hpp"
#include "platform/text/cp437.hpp"
#include "player/screen/scheme.hpp"
#include "player/state/player.hpp"
#include "player/script/operands.hpp"
#include "player/script/scan.hpp"
#include "player/screen/primitives.hpp"
#include "player/screen/text.hpp"

using namespace cp437::literals;

namespace player {

void open_window(Player& p, int number, int left, int top, int right, int bottom, int type) {
  WindowStack& ws = p.windows;
  // Refused before anything changes, so the stack and the screen stay as they were.
  if (ws.count() >= kMaxWindows) fail_status("Demasiadas ventanas abiertas"_cp);
  WindowRecord& cur = ws.current;
  // The cursor is kept in the record of the window below, because close_window reads it from there
  // once that record is current again.
  cur.return_x = p.console.col();
  cur.return_y = p.console.row();

  // The new window starts as a copy of the one below, which keeps its own saved screen.
  ws.saved.reserve(kMaxWindows);
  ws.saved.push_back(std::move(cur));
  cur = ws.saved.back();
  // Only the record below may hold that screen; this one gets its own copy of what the new window
  // is about to cover.
  cur.saved_screen.reset();

  if (p.services.allocation_fails()) fail_status("No queda memoria para otra ventana"_cp);
  try {
    cur.saved_screen = p.console.copy_rect(platform::Rect{left, top, right, bottom});
  } catch (const std::bad_alloc&) {
    fail_status("No queda memoria para otra ventana"_cp);
  }

  const WindowType& t = p.scheme.type(type);
  // The text area leaves out the frame, two shadow columns on the right and one shadow row below:
  // left 1 and right 24 give columns 2 to 21, top 4 and bottom 11 give rows 5 to 9.
  cur.left = left + 1;
  cur.top = top + 1;
  cur.right = right - 3;
  cur.bottom = bottom - 2;
  cur.title_fg = t.title_fg;
  cur.title_bg = t.title_bg;
  cur.normal_fg = cur.current_fg = t.normal_fg;
  cur.normal_bg = cur.current_bg = t.normal_bg;
  cur.highlight_fg = t.highlight_fg;
  cur.highlight_bg = t.highlight_bg;
  cur.menu_choice = 0;
  cur.mark_x.fill(cur.left + 1);
  cur.mark_y.fill(cur.top);
  cur.resume_x = cur.mark_x[0];
  cur.resume_y = cur.mark_y[0];
  cur.number = number;
  // Serials go up with each opening, so two windows opened under the same number can still be told
  // apart.
  cur.serial = ws.serial_counter++;

  draw_frame(p, FrameStyle::kDouble, left, top, right - 2, bottom - 1, t.frame_fg, t.frame_bg);
  clear_area(p, t.shadow_bg, left + 2, bottom, right, bottom);
  clear_area(p, t.shadow_bg, right - 1, top + 1, right, bottom);
  clear_area(p, cur.normal_bg, cur.left, cur.top, cur.right, cur.bottom);
  apply_window_colours(p);
  p.console.move_to(cur.left + 1, cur.top);
}

void close_window(Player& p) {
  WindowStack& ws = p.windows;
  if (ws.count() == 0) fail_status("No hay ventanas que cerrar"_cp);
  // Pasted before the next line replaces the record that owns the copy. A window whose copy failed
  // is already on the stack without one.
  if (ws.current.saved_screen) p.console.paste_rect(*ws.current.saved_screen);
  ws.current = std::move(ws.saved.back());
  ws.saved.pop_back();
  apply_window_colours(p);
  p.console.move_to(ws.current.return_x, ws.current.return_y);
}

void close_all_windows(Player& p) {
  WindowStack& ws = p.windows;
  if (ws.count() == 0) return;
  // Each closing overwrites the current record, so the answer is first put in the bottom one,
  // which becomes current last.
  ws.saved.front().answer = ws.current.answer;
  while (ws.count() > 0) close_window(p);
}

void apply_window_colours(Player& p) {
  p.console.set_foreground(p.win().current_fg);
  p.console.set_background(p.win().current_bg);
}

void cmd_close(Player& p, const char*) { close_window(p); }
void cmd_close_all(Player& p, const char*) { close_all_windows(p); }

void cmd_define_type(Player& p, const char* operand) {
  TypeDefinition d;
  WindowType stored;
  switch (read_type_definition(operand, p.scheme.mono, d, stored)) {
    case TypeCheck::kOk:
      // Stored only when the whole definition is valid. Windows already open keep the colours they
      // copied from the old one.
      p.scheme.type(d.number) = stored;
      return;
    case TypeCheck::kBadParameters:
      fail_parameters();
    case TypeCheck::kBadTypeNumber:
      fail_script("Número de tipo de ventana no válido"_cp);
    case TypeCheck::kBadColour:
      fail_script("Número de color no válido"_cp);
    case TypeCheck::kBadBackground:
      fail_script("Número de fondo no válido"_cp);
  }
}

namespace {

// Offset of a window in its free space for the place 1 to 5: near one edge, centred, near the other.
int relative_offset(int place, int free_space, int near_div, int mid_div) {
  // Places 4 and 5 mirror 2 and 1. With 56 free columns and divisors 12 and 4, places 1 to 5 give
  // 4, 14, 28, 42 and 52.
  switch (place) {
    case 1: return free_space / near_div;
    case 2: return free_space / mid_div;
    case 3: return free_space / 2;
    case 4: return free_space - free_space / mid_div;
    default: return free_space - free_space / near_div;
  }
}

}  // namespace

WindowSize size_window(const char* w_line, const char* end) {
  WindowSize size;
  for (const char* line = w_line;;) {
    NextLine(line, 1);
    if (line >= end) break;
    const char letter = SkipBlanks(line);
    if (letter == '"') {
      // The caps keep the sum within an int; cmd_window later cuts it to kMaxWindowRows anyway.
      size.rows = std::min(size.rows + 1, 1 << 20);
      size.width = std::max(size.width, measure_text_line(line + 1));
    } else if (letter == '/') {
      const ReservedRows reserved = read_reserved_rows(line + 1);
      if (!reserved.ok) fail_parameters();
      size.rows = std::min(size.rows, 1 << 20) + std::min(reserved.rows, 1 << 20);
    } else {
      // The first line of another kind ends the measuring, even if more text follows it.
      break;
    }
  }
  return size;
}

void cmd_window(Player& p, const char* operand) {
  const WindowOperand place = read_window_operand(operand);
  if (!place.ok) fail_parameters();

  // The text and slash lines right after the w line size the window.
  const WindowSize size = size_window(p.script_cursor, p.lesson.end());
  // The two extra columns are the margins: writing starts one column inside the text area. With no
  // text lines the window is 2 columns by 1 row.
  const int width = std::clamp(size.width + 2, 1, kMaxWindowWidth);
  const int rows = std::clamp(size.rows, 1, kMaxWindowRows);

  int x = place.h;
  int y = place.v;
  if (!place.absolute) {
    x = relative_offset(place.h, kMaxWindowWidth - width, 12, 4);
    y = relative_offset(place.v, kMaxWindowRows - rows, 8, 3);
  }
  // These offsets undo the insets of open_window, leaving exactly `width` by `rows` for text. At x
  // 0 the widest window, 76, spans columns 1 to 80.
  open_window(p, place.number, x + 1, y + 4, width + x + 4, rows + y + 6, place.type);
  // The measuring moved only its own pointer, so the cursor still stands where it did before the
  // sizing.
  PushTrail(p, p.script_cursor, p.win().serial, kKindOpened, nullptr);
}

}  // namespace player
