// The window stack (opening, closing), and the size a w line's window asks for.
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

// Keeps a stack of overlapping windows: one live record, with the records below it waiting in a
// vector. Opening files the live record away, saves the screen the new rectangle covers, then
// paints frame, shadow and text area. Closing pastes that screen back and revives the record
// below, so windows come off innermost first. size_window stands apart from the stack and only
// measures script lines.
void open_window(Player& p, int number, int left, int top, int right, int bottom, int type) {
  WindowStack& ws = p.windows;
  if (ws.count() >= kMaxWindows) fail_status("Demasiadas ventanas abiertas"_cp);
  WindowRecord& cur = ws.current;
  // Stored in the record of the window below before it is filed away; close_window revives that
  // record and puts the cursor back here.
  cur.return_x = p.console.col();
  cur.return_y = p.console.row();

  // The new window starts as a copy of the one below, which keeps its own saved screen.
  ws.saved.reserve(kMaxWindows);
  ws.saved.push_back(std::move(cur));
  cur = ws.saved.back();
  cur.saved_screen.reset();

  try {
    cur.saved_screen = p.console.copy_rect(platform::Rect{left, top, right, bottom});
  } catch (const std::bad_alloc&) {
    fail_status("No queda memoria para otra ventana"_cp);
  }

  const WindowType& t = p.scheme.type(type);
  // The rectangle includes a shadow two columns wide and one row high. With left 10, top 5, right
  // 30, bottom 12, the frame spans columns 10 to 28 and rows 5 to 11, the text columns 11 to 27
  // and rows 6 to 10.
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
  // Must precede the move below, which overwrites the record holding the saved screen.
  if (ws.current.saved_screen) p.console.paste_rect(*ws.current.saved_screen);
  ws.current = std::move(ws.saved.back());
  ws.saved.pop_back();
  apply_window_colours(p);
  p.console.move_to(ws.current.return_x, ws.current.return_y);
}

void close_all_windows(Player& p) {
  WindowStack& ws = p.windows;
  if (ws.count() == 0) return;
  // Copied before the loop, since each close discards the live record.
  ws.saved.front().answer = ws.current.answer;
  while (ws.count() > 0) close_window(p);
}

void apply_window_colours(Player& p) {
  p.console.set_foreground(p.win().current_fg);
  p.console.set_background(p.win().current_bg);
}

WindowSize size_window(const char* w_line, const char* end, int bookmark_width) {
  WindowSize size;
  for (const char* line = w_line;;) {
    next_line(line, 1);
    if (line >= end) break;
    const char letter = skip_blanks(line);
    if (letter == '"') {
      size.rows = std::min(size.rows + 1, 1 << 20);
      size.width = std::max(size.width, measure_text_line(line + 1, bookmark_width));
    } else if (letter == '/') {
      const ReservedRows reserved = read_reserved_rows(line + 1);
      if (!reserved.ok) fail_parameters();
      // Capping both terms keeps the sum within an int. The lines "Hola, /3 and "a//b give 1 + 3 +
      // 1 = 5 rows and width 4.
      size.rows = std::min(size.rows, 1 << 20) + std::min(reserved.rows, 1 << 20);
    } else {
      break;
    }
  }
  return size;
}

}  // namespace player
