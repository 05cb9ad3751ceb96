// The text commands: text lines ("), continued lines (>), window titles and reserved rows (/), the header title (t).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/text/cp437.hpp"
#include "player/commands/command_row.hpp"
#include "player/commands/lesson_check.hpp"
#include "player/interaction/linear.hpp"
#include "player/screen/primitives.hpp"
#include "player/screen/text.hpp"
#include "player/script/operands.hpp"
#include "player/state/fault.hpp"
#include "player/state/lesson.hpp"
#include "player/state/player.hpp"

namespace player {

// The header line shows columns 3 to 78.
inline constexpr int kHeaderWidth = 76;

inline void cmd_text(Player& p, const char* operand) { write_text_line(p, operand, LineMode::kNewLine); }
inline void cmd_continue(Player& p, const char* operand) { write_text_line(p, operand, LineMode::kContinue); }

inline void cmd_slash(Player& p, const char* operand) {
  using namespace cp437::literals;
  const SlashOperand slash = read_slash_operand(operand);
  if (!slash.ok) fail_script("Subcomando no válido"_cp);
  // Rows reserved for the w line above do nothing now.
  if (slash.kind == SlashOperand::Kind::kTitle) draw_window_title(p, slash.title);
}

inline void cmd_title(Player& p, const char* operand) {
  auto& con = p.console;
  const std::uint8_t attr = con.attr();
  const int col = con.col();
  const int row = con.row();
  skip_blanks(operand);
  clear_area(p, p.scheme.screen_bg, 3, kHeaderRow, 78, kHeaderRow);
  con.set_foreground(p.scheme.screen_fg);
  con.set_background(p.scheme.screen_bg);
  con.move_to(3, kHeaderRow);
  write_lesson_text(p, operand);
  con.set_attr(attr);
  con.move_to(col, row);
}

// Linear: each line is said once, as the window shows it (markup out), at the next prompt;
// a continuation completes its line before it is said.
inline void linear_text(Player& p, const char* operand) {
  note_scroll(p);
  cmd_text(p, operand);
  note_text_row(p, LineMode::kNewLine);
}
inline void linear_continue(Player& p, const char* operand) {
  cmd_continue(p, operand);
  note_text_row(p, LineMode::kContinue);
}
// Linear: a window's title is a line of its own, before the window's text.
inline void linear_slash(Player& p, const char* operand) {
  cmd_slash(p, operand);
  const SlashOperand slash = read_slash_operand(operand);
  if (slash.kind == SlashOperand::Kind::kTitle) note_line(p, plain_text(slash.title));
}
// Linear: the header title is said as a line.
inline void linear_title(Player& p, const char* operand) {
  cmd_title(p, operand);
  const char* text = operand;
  skip_blanks(text);
  note_line(p, text);
}

inline void check_text(LessonCheck& c, std::size_t i, const char* letter) {
  const char* text = letter + 1;
  c.tabs(i, text);
  c.markup(i, text);
  c.width_in_window(i, text);
  c.follow_mark0(text, false);
}

inline void check_continue(LessonCheck& c, std::size_t i, const char* letter) {
  const char* text = letter + 1;
  c.tabs(i, text);
  c.markup(i, text);
  c.follow_mark0(text, true);
}

inline void check_slash(LessonCheck& c, std::size_t i, const char* letter) {
  const SlashOperand slash = read_slash_operand(letter + 1);
  if (!slash.ok) {
    c.at(i, letter, Severity::kError, "Subcomando no válido: " + slash.why);
    return;
  }
  if (slash.kind == SlashOperand::Kind::kTitle) c.tabs(i, slash.title);
}

inline void check_title(LessonCheck& c, std::size_t i, const char* letter) {
  c.tabs(i, letter + 1);
  const char* text = letter + 1;
  skip_blanks(text);
  if (std::strlen(text) > static_cast<std::size_t>(kHeaderWidth))
    c.at(i, text, Severity::kWarning,
         "título de " + std::to_string(std::strlen(text)) + " caracteres: la línea de título muestra " +
             std::to_string(kHeaderWidth));
}

inline constexpr CommandRow kTextCommands[] = {
    {'"', cmd_text, check_text, linear_text},
    {'>', cmd_continue, check_continue, linear_continue},
    {'/', cmd_slash, check_slash, linear_slash},
    {'t', cmd_title, check_title, linear_title},
};

}  // namespace player
