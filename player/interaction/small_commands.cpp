// The commands g (cursor), h (highlight), z (clear), t (title), s (sound) and d (delay).
#include "player/script/operands.hpp"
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

// Operands may hold any int: positions are worked out wide and brought back to
// the screen's range, so no sum overflows.
int to_int(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -100000, 100000)); }

}  // namespace

// A typed position is relative to the window: x is added to the left edge and y counts from 1 at
// the top row, so x 3, y 2 in a window with left 10 and top 5 gives column 13, row 6. A coordinate
// left out is taken from mark 0.
void cmd_goto(Player& p, const char* operand) {
  const WindowRecord& w = p.win();
  const GotoOperand read = read_goto_operand(operand);
  if (!read.ok) BadParameters(p);
  int col = w.mark_x[0];
  int row = w.mark_y[0];
  if (read.kind == GotoOperand::Kind::kPosition) {
    col = read.x == kNotGiven ? w.mark_x[0] : to_int(std::int64_t{w.left} + read.x);
    row = read.y == kNotGiven ? w.mark_y[0] : to_int(std::int64_t{w.top} + read.y - 1);
    // The column stays within the text area even when it came from mark 0.
    col = std::clamp(col, w.left, w.right);
    // One row outside the text area is allowed: the text writer scrolls from there.
    if (row < w.top) row = w.top - 1;
    if (row > w.bottom) row = w.bottom + 1;
  } else {
    // A mark's position is used as stored, without the limits put on a typed one.
    col = w.mark_x[static_cast<std::size_t>(read.mark)];
    row = w.mark_y[static_cast<std::size_t>(read.mark)];
  }
  p.console.move_to(col, row);
}

void cmd_highlight(Player& p, const char* operand) {
  const WindowRecord& w = p.win();
  const HighlightOperand read = read_highlight_operand(operand);
  if (!read.ok) BadParameters(p);
  // With left 10, right 50 and no count, the count is 40; from column 11 that would reach column
  // 50, and the limit on `end` cuts it to 49.
  const int count = read.count_given ? read.count : w.right - w.left;
  int start = 0;
  int row = 0;
  if (!read.at_mark) {
    // A typed x of 0 or less acts as x 1, and the row is held inside the text area; a mark gets
    // neither limit.
    start = std::max(to_int(std::int64_t{w.left} + read.x), w.left + 1);
    row = std::clamp(to_int(std::int64_t{w.top} + read.y - 1), w.top, w.bottom);
  } else {
    start = w.mark_x[static_cast<std::size_t>(read.mark)];
    row = w.mark_y[static_cast<std::size_t>(read.mark)];
  }
  // The right column of the text area is never recoloured.
  const int end = to_int(std::min<std::int64_t>(std::int64_t{start} + count - 1, w.right - 1));
  // Nothing to recolour ends the command before the mode is looked at. Past this line `end` is
  // never before `start`.
  if (start >= w.right || count <= 0) return;
  if (read.mode != 0 && read.mode != 1) BadParameters(p);
  const int fg = read.mode == 1 ? w.highlight_fg : w.normal_fg;
  const int bg = read.mode == 1 ? w.highlight_bg : w.normal_bg;
  recolour_row(p, fg, bg, start, end, row);
}

void cmd_clear(Player& p, const char* operand) {
  const WindowRecord& w = p.win();
  const ClearOperand read = read_clear_operand(operand);
  if (!read.ok) BadParameters(p);
  const int col = p.console.col();
  // cmd_goto can leave the cursor one row below the text area; the bottom row is then the one
  // cleared.
  const int row = std::min(p.console.row(), w.bottom);
  switch (read.what) {
    case 'l':
      clear_area(p, w.current_bg, col, row, w.right, row);
      break;
    case 'w':
      clear_area(p, w.current_bg, col, row, w.right, row);
      // On the bottom row no rows are left below, and the area would start under its own end.
      if (row < w.bottom) clear_area(p, w.current_bg, w.left, row + 1, w.right, w.bottom);
      break;
    default:
      clear_area(p, w.current_bg, w.left, w.top, w.right, w.bottom);
      // The cursor lands where cmd_goto puts x 1, y 1.
      p.console.move_to(w.left + 1, w.top);
      break;
  }
}

// The title is written in the screen's own colours, outside the window, so the attribute and
// cursor are saved first and put back last for the text that follows.
void cmd_title(Player& p, const char* operand) {
  auto& con = p.console;
  const std::uint8_t attr = con.attr();
  const int col = con.col();
  const int row = con.row();
  SkipBlanks(operand);
  // Clearing the row first keeps the tail of a longer, earlier title from showing after a shorter
  // one.
  clear_area(p, p.scheme.screen_bg, 3, kHeaderRow, 78, kHeaderRow);
  con.set_foreground(p.scheme.screen_fg);
  con.set_background(p.scheme.screen_bg);
  con.move_to(3, kHeaderRow);
  write_lesson_text(p, operand);
  con.set_attr(attr);
  con.move_to(col, row);
}

void cmd_sound(Player& p, const char* operand) {
  constexpr int kMaxBeeps = 20;
  constexpr int kGapMs = 50;
  const SoundOperand read = read_sound_operand(operand);
  if (!read.ok) BadParameters(p);
  if (read.tone) {
    play_tone(p, read.frequency_hz, read.duration_ms);
    return;
  }
  // A count of zero or less makes no sound. The pause follows the last beep too, so 20 beeps add
  // 1000 ms of pauses.
  for (int i = 0; i < std::min(read.beeps, kMaxBeeps); ++i) {
    beep(p);
    p.console.sleep_ms(kGapMs);
  }
}

void cmd_delay(Player& p, const char* operand) {
  const DelayOperand read = read_delay_operand(operand);
  if (!read.ok) BadParameters(p);
  // The wait is a 16-bit unsigned count: -1 stands for 65535 ms.
  p.console.sleep_ms(static_cast<std::uint16_t>(read.ms));
}

}  // namespace player
