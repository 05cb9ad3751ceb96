// The commands on the current window's text area: placing the cursor (g), highlighting (h), clearing (z).
#pragma once

#include <algorithm>
#include <cstdint>

#include "player/commands/command_row.hpp"
#include "player/commands/lesson_check.hpp"
#include "player/interaction/errors.hpp"
#include "player/screen/primitives.hpp"
#include "player/script/operands.hpp"
#include "player/state/player.hpp"

namespace player {

namespace window_area_commands {

// Operands may hold any int: positions are worked out wide and brought back to
// the screen's range, so no sum overflows.
inline int to_int(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -100000, 100000)); }

}  // namespace window_area_commands

inline void cmd_goto(Player& p, const char* operand) {
  using window_area_commands::to_int;
  const WindowRecord& w = p.win();
  const GotoOperand read = read_goto_operand(operand);
  if (!read.ok) bad_parameters(p);
  int col = w.mark_x[0];
  int row = w.mark_y[0];
  if (read.kind == GotoOperand::Kind::kPosition) {
    col = read.x == kNotGiven ? w.mark_x[0] : to_int(std::int64_t{w.left} + read.x);
    row = read.y == kNotGiven ? w.mark_y[0] : to_int(std::int64_t{w.top} + read.y - 1);
    col = std::clamp(col, w.left, w.right);
    // One row outside the text area is allowed: the text writer scrolls from there.
    if (row < w.top) row = w.top - 1;
    if (row > w.bottom) row = w.bottom + 1;
  } else {
    col = w.mark_x[static_cast<std::size_t>(read.mark)];
    row = w.mark_y[static_cast<std::size_t>(read.mark)];
  }
  p.console.move_to(col, row);
}

inline void cmd_highlight(Player& p, const char* operand) {
  using window_area_commands::to_int;
  const WindowRecord& w = p.win();
  const HighlightOperand read = read_highlight_operand(operand);
  if (!read.ok) bad_parameters(p);
  const int count = read.count_given ? read.count : w.right - w.left;
  int start = 0;
  int row = 0;
  if (!read.at_mark) {
    start = std::max(to_int(std::int64_t{w.left} + read.x), w.left + 1);
    row = std::clamp(to_int(std::int64_t{w.top} + read.y - 1), w.top, w.bottom);
  } else {
    start = w.mark_x[static_cast<std::size_t>(read.mark)];
    row = w.mark_y[static_cast<std::size_t>(read.mark)];
  }
  // The right column of the text area is never recoloured.
  const int end = to_int(std::min<std::int64_t>(std::int64_t{start} + count - 1, w.right - 1));
  if (start >= w.right || count <= 0) return;
  if (read.mode != 0 && read.mode != 1) bad_parameters(p);
  const int fg = read.mode == 1 ? w.highlight_fg : w.normal_fg;
  const int bg = read.mode == 1 ? w.highlight_bg : w.normal_bg;
  recolour_row(p, fg, bg, start, end, row);
}

inline void cmd_clear(Player& p, const char* operand) {
  const WindowRecord& w = p.win();
  const ClearOperand read = read_clear_operand(operand);
  if (!read.ok) bad_parameters(p);
  const int col = p.console.col();
  const int row = std::min(p.console.row(), w.bottom);
  switch (read.what) {
    case 'l':
      clear_area(p, w.current_bg, col, row, w.right, row);
      break;
    case 'w':
      clear_area(p, w.current_bg, col, row, w.right, row);
      if (row < w.bottom) clear_area(p, w.current_bg, w.left, row + 1, w.right, w.bottom);
      break;
    default:
      clear_area(p, w.current_bg, w.left, w.top, w.right, w.bottom);
      p.console.move_to(w.left + 1, w.top);
      break;
  }
}

inline void check_goto(LessonCheck& c, std::size_t i, const char* letter) {
  c.parameters(i, letter, read_goto_operand(letter + 1));
}

inline void check_highlight(LessonCheck& c, std::size_t i, const char* letter) {
  const HighlightOperand h = read_highlight_operand(letter + 1);
  c.parameters(i, letter, h);
  if (h.ok && h.mode != 0 && h.mode != 1)
    c.at(i, letter, Severity::kWarning, "Parámetros incorrectos: el modo de h es 1 (resaltar) o 0 (normal)");
}

inline void check_clear(LessonCheck& c, std::size_t i, const char* letter) {
  c.parameters(i, letter, read_clear_operand(letter + 1));
}

// Linear: placing the cursor, colouring and clearing change only the unseen screen.
inline constexpr CommandRow kWindowAreaCommands[] = {
    {'g', cmd_goto, check_goto, cmd_goto},
    {'h', cmd_highlight, check_highlight, cmd_highlight},
    {'z', cmd_clear, check_clear, cmd_clear},
};

}  // namespace player
