// The commands g (cursor), h (highlight), z (clear), t (title), s (sound) and d (delay).
#include "player/interaction/small_commands.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "player/interaction/errors.hpp"
#include "player/state/lesson.hpp"
#include "player/state/player.hpp"
#include "player/script/scan.hpp"
#include "player/screen/primitives.hpp"

namespace player {

namespace {

// Stands for a coordinate that a g operand did not give.
constexpr int kNotGiven = -999;

constexpr int kMarkCount = 10;

// Operands may hold any int: positions are worked out wide and brought back to
// the screen's range, so no sum overflows.
int to_int(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -100000, 100000)); }

void check_mark(Player& p, int mark) {
  if (mark < 0 || mark >= kMarkCount) BadParameters(p);
}

}  // namespace

void cmd_goto(Player& p, const char* operand) {
  const WindowRecord& w = p.win();
  int x = kNotGiven;
  int y = kNotGiven;
  int col = w.mark_x[0];
  int row = w.mark_y[0];
  if (Scan(operand)(" x%d y%d", &x, &y) >= 1 || Scan(operand)(" y%d", &y) == 1) {
    col = x == kNotGiven ? w.mark_x[0] : to_int(std::int64_t{w.left} + x);
    row = y == kNotGiven ? w.mark_y[0] : to_int(std::int64_t{w.top} + y - 1);
    col = std::clamp(col, w.left, w.right);
    // One row outside the text area is allowed: the text writer scrolls from there.
    if (row < w.top) row = w.top - 1;
    if (row > w.bottom) row = w.bottom + 1;
  } else if (int mark = 0; Scan(operand)(" r%d", &mark) == 1) {
    check_mark(p, mark);
    col = w.mark_x[static_cast<std::size_t>(mark)];
    row = w.mark_y[static_cast<std::size_t>(mark)];
  }
  p.console.move_to(col, row);
}

void cmd_highlight(Player& p, const char* operand) {
  const WindowRecord& w = p.win();
  int mode = 0;
  int x = 0;
  int y = 0;
  int count = w.right - w.left;
  int start = 0;
  int row = 0;
  int converted = Scan(operand)(" %d y%d n%d", &mode, &y, &count);
  if (converted < 2) converted = Scan(operand)(" %d x%d y%d n%d", &mode, &x, &y, &count) - 1;
  if (converted >= 2) {
    start = std::max(to_int(std::int64_t{w.left} + x), w.left + 1);
    row = std::clamp(to_int(std::int64_t{w.top} + y - 1), w.top, w.bottom);
  } else if (int mark = 0; Scan(operand)(" %d r%d n%d", &mode, &mark, &count) >= 2) {
    check_mark(p, mark);
    start = w.mark_x[static_cast<std::size_t>(mark)];
    row = w.mark_y[static_cast<std::size_t>(mark)];
  } else {
    BadParameters(p);
  }
  // The right column of the text area is never recoloured.
  const int end = to_int(std::min<std::int64_t>(std::int64_t{start} + count - 1, w.right - 1));
  if (start >= w.right || count <= 0) return;
  if (mode != 0 && mode != 1) BadParameters(p);
  const int fg = mode == 1 ? w.highlight_fg : w.normal_fg;
  const int bg = mode == 1 ? w.highlight_bg : w.normal_bg;
  recolour_row(p, fg, bg, start, end, row);
}

void cmd_clear(Player& p, const char* operand) {
  const WindowRecord& w = p.win();
  const char what = SkipBlanks(operand);
  const int col = p.console.col();
  const int row = std::min(p.console.row(), w.bottom);
  switch (what) {
    case 'l':
      clear_area(p, w.current_bg, col, row, w.right, row);
      break;
    case 'w':
      clear_area(p, w.current_bg, col, row, w.right, row);
      if (row < w.bottom) clear_area(p, w.current_bg, w.left, row + 1, w.right, w.bottom);
      break;
    case '\0':
      clear_area(p, w.current_bg, w.left, w.top, w.right, w.bottom);
      p.console.move_to(w.left + 1, w.top);
      break;
    default:
      BadParameters(p);
  }
}

void cmd_title(Player& p, const char* operand) {
  auto& con = p.console;
  const std::uint8_t attr = con.attr();
  const int col = con.col();
  const int row = con.row();
  SkipBlanks(operand);
  clear_area(p, p.scheme.screen_bg, 3, kHeaderRow, 78, kHeaderRow);
  con.set_foreground(p.scheme.screen_fg);
  con.set_background(p.scheme.screen_bg);
  write_at(p, 3, kHeaderRow, operand);
  con.set_attr(attr);
  con.move_to(col, row);
}

void cmd_sound(Player& p, const char* operand) {
  constexpr int kMaxBeeps = 20;
  constexpr int kGapMs = 50;
  if (int hz = 0, ms = 0; Scan(operand)(" f%d d%d", &hz, &ms) == 2) {
    play_tone(p, hz, ms);
    return;
  }
  int count = 1;
  int second = 0;
  if (Scan(operand)(" %d %d", &count, &second) == 2) BadParameters(p);
  for (int i = 0; i < std::min(count, kMaxBeeps); ++i) {
    beep(p);
    p.console.sleep_ms(kGapMs);
  }
}

void cmd_delay(Player& p, const char* operand) {
  int ms = 0;
  if (Scan(operand)(" %d", &ms) != 1) BadParameters(p);
  // The wait is a 16-bit unsigned count: -1 stands for 65535 ms.
  p.console.sleep_ms(static_cast<std::uint16_t>(ms));
}

}  // namespace player
