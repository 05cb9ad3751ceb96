// The window stack (opening, closing, the c and n commands), the # command and the w command.
#include "player/screen/windows.hpp"

#include <algorithm>
#include <new>

#include "platform/system/environment.hpp"
#include "platform/text/cp437.hpp"
#include "player/screen/scheme.hpp"
#include "player/state/player.hpp"
#include "player/script/scan.hpp"
#include "player/screen/primitives.hpp"
#include "player/screen/text.hpp"

using namespace cp437::literals;

namespace player {

void open_window(Player& p, int number, int left, int top, int right, int bottom, int type) {
  WindowStack& ws = p.windows;
  if (ws.count() >= kMaxWindows) fail_status("Demasiadas ventanas abiertas"_cp);
  WindowRecord& cur = ws.current;
  cur.return_x = p.console.col();
  cur.return_y = p.console.row();

  // The new window starts as a copy of the one below, which keeps its own saved screen.
  ws.saved.reserve(kMaxWindows);
  ws.saved.push_back(std::move(cur));
  cur = ws.saved.back();
  cur.saved_screen.reset();

  if (p.services.allocation_fails()) fail_status("No queda memoria para otra ventana"_cp);
  try {
    cur.saved_screen = p.console.copy_rect(platform::Rect{left, top, right, bottom});
  } catch (const std::bad_alloc&) {
    fail_status("No queda memoria para otra ventana"_cp);
  }

  const WindowType& t = p.scheme.type(type);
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
  if (ws.current.saved_screen) p.console.paste_rect(*ws.current.saved_screen);
  ws.current = std::move(ws.saved.back());
  ws.saved.pop_back();
  apply_window_colours(p);
  p.console.move_to(ws.current.return_x, ws.current.return_y);
}

void close_all_windows(Player& p) {
  WindowStack& ws = p.windows;
  if (ws.count() == 0) return;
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
  WindowType& c = d.colours;
  if (Scan(operand)(" %d f%d,%d,%d t%d,%d n%d,%d h%d,%d", &d.number, &c.frame_fg, &c.frame_bg, &c.shadow_bg,
                    &c.title_fg, &c.title_bg, &c.normal_fg, &c.normal_bg, &c.highlight_fg, &c.highlight_bg) != 10)
    fail_parameters();
  WindowType stored;
  switch (check_window_type(d, p.scheme.mono, stored)) {
    case TypeCheck::kOk:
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

struct WindowPlace {
  int number = 0;
  int h = 0;
  int v = 0;
  int type = 0;
  bool absolute = false;
};

bool in_range(int value, int low, int high) { return value >= low && value <= high; }

WindowPlace read_window_operand(const char* operand) {
  WindowPlace w;
  if (Scan(operand)(" %d h%d v%d t%d", &w.number, &w.h, &w.v, &w.type) == 4 && in_range(w.h, 1, 5) &&
      in_range(w.v, 1, 5) && in_range(w.type, 1, kWindowTypeCount))
    return w;
  w = WindowPlace{};
  w.absolute = true;
  if (Scan(operand)(" %d a h%d v%d t%d", &w.number, &w.h, &w.v, &w.type) == 4 && in_range(w.h, 1, 75) &&
      in_range(w.v, 4, 19) && in_range(w.type, 1, kWindowTypeCount))
    return w;
  fail_parameters();
}

// Offset of a window in its free space for the place 1 to 5: near one edge, centred, near the other.
int relative_offset(int place, int free_space, int near_div, int mid_div) {
  switch (place) {
    case 1: return free_space / near_div;
    case 2: return free_space / mid_div;
    case 3: return free_space / 2;
    case 4: return free_space - free_space / mid_div;
    default: return free_space - free_space / near_div;
  }
}

}  // namespace

void cmd_window(Player& p, const char* operand) {
  const WindowPlace place = read_window_operand(operand);

  // The text and slash lines right after the w line size the window.
  int width = 0;
  int rows = 0;
  const char* end = p.lesson.end();
  for (const char* line = p.script_cursor;;) {
    NextLine(line, 1);
    if (line >= end) break;
    const char letter = SkipBlanks(line);
    if (letter == '"') {
      rows = std::min(rows + 1, 1 << 20);
      width = std::max(width, write_text_line(p, line + 1, LineMode::kMeasure));
    } else if (letter == '/') {
      int reserved = 0;
      if (Scan(line + 1)(" %d", &reserved) == 1) {
        if (reserved <= 0) fail_parameters();
        rows = std::min(rows, 1 << 20) + std::min(reserved, 1 << 20);
      }
    } else {
      break;
    }
  }
  width = std::clamp(width + 2, 1, 76);
  rows = std::clamp(rows, 1, 16);

  int x = place.h;
  int y = place.v;
  if (!place.absolute) {
    x = relative_offset(place.h, 76 - width, 12, 4);
    y = relative_offset(place.v, 16 - rows, 8, 3);
  }
  open_window(p, place.number, x + 1, y + 4, width + x + 4, rows + y + 6, place.type);
  PushTrail(p, p.script_cursor, p.win().serial, kKindOpened, nullptr);
}

}  // namespace player
