// The text writer with its inline markup codes, window scrolling, titles and the " > / commands.
#include "player/screen/text.hpp"

#include <algorithm>
#include <climits>

#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"
#include "player/state/player.hpp"
#include "player/screen/primitives.hpp"
#include "player/screen/windows.hpp"

using namespace cp437::literals;

namespace player {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number of a /c, /b or /r code: blanks, an optional sign, digits; none gives 0.
int code_number(const char* s) {
  while (ascii::is_space_or_tab(*s)) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  long long value = 0;
  for (; is_digit(*s); ++s)
    if (value <= INT_MAX) value = value * 10 + (*s - '0');
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The character of a number code: its digits taken modulo 256.
std::uint8_t code_character(const char* s) {
  unsigned value = 0;
  for (; is_digit(*s); ++s) value = (value * 10 + static_cast<unsigned>(*s - '0')) % 256;
  return static_cast<std::uint8_t>(value);
}

// Carries out the letter code that starts at `code` (the character after its opening /).
void apply_markup(Player& p, const char* code) {
  WindowRecord& w = p.win();
  while (ascii::is_space_or_tab(*code)) ++code;
  const char letter = ascii::to_lower(*code);
  switch (letter) {
    case 'h':
      w.current_fg = w.highlight_fg;
      w.current_bg = w.highlight_bg;
      break;
    case 'n':
      w.current_fg = w.normal_fg;
      w.current_bg = w.normal_bg;
      break;
    case 'f':
      w.current_fg |= 128;
      break;
    case 'c': {
      const int n = code_number(code + 1);
      if (n < 0 || n > 15) fail_parameters();
      w.current_fg = n;
      if (p.scheme.mono) w.current_bg = mono_contrast(n);
      break;
    }
    case 'b': {
      const int n = code_number(code + 1);
      if (n < 0 || n > 7) fail_parameters();
      w.current_bg = n;
      if (p.scheme.mono) w.current_fg = mono_contrast(n);
      break;
    }
    case 'r': {
      const int n = code_number(code + 1);
      if (n < 0 || n > 9) fail_parameters();
      w.mark_x[static_cast<std::size_t>(n)] = p.console.col();
      w.mark_y[static_cast<std::size_t>(n)] = p.console.row();
      return;
    }
    default:
      fail_script("Comando de impresión no válido"_cp);
  }
  apply_window_colours(p);
}

}  // namespace

int write_text_line(Player& p, const char* text, LineMode mode) {
  const WindowRecord& w = p.win();
  auto& con = p.console;
  const bool write = mode != LineMode::kMeasure;
  if (mode == LineMode::kContinue) {
    con.move_to(w.resume_x, w.resume_y);
  } else if (write) {
    if (con.row() > w.bottom) {
      scroll_window_up(p);
      con.move_to(con.col(), w.bottom);
    } else if (con.row() < w.top) {
      scroll_window_down(p);
      con.move_to(con.col(), w.top);
    }
  }
  // The cut is at the window's right edge, and never past the screen's: the
  // console would carry on in column 1 of the same row.
  const int limit = std::min(w.right, platform::Screen::kCols) - con.col() + 1;

  int count = 0;
  for (const char* s = text; *s != '\0';) {
    if (*s != '/') {
      // A control code that came from the file as a character is shown as its glyph.
      if (write && count < limit) {
        if (p.lesson.is_glyph(s)) con.put_glyph(static_cast<std::uint8_t>(*s));
        else con.put_char(static_cast<std::uint8_t>(*s));
      }
      ++count;
      ++s;
      continue;
    }
    const char next = s[1];
    if (next == '\0') break;  // a / at the end of the line is ignored
    if (next == '/') {
      if (write && count < limit) con.put_char('/');
      ++count;
      s += 2;
      continue;
    }
    if (is_digit(next)) {
      if (write && count < limit) con.put_char(code_character(s + 1));
      ++count;
    } else if (write) {
      apply_markup(p, s + 1);
    }
    const char* close = s + 1;
    while (*close != '\0' && *close != '/') ++close;
    if (*close == '\0') fail_script("Número impar de '/'"_cp);
    s = close + 1;
  }
  if (write) {
    WindowRecord& cur = p.win();
    cur.resume_x = con.col();
    cur.resume_y = con.row();
    new_line(p);
  }
  return count;
}

void new_line(Player& p) { p.console.move_to(p.win().left + 1, p.console.row() + 1); }

void scroll_window_up(Player& p) {
  const WindowRecord& w = p.win();
  p.console.move_rect(platform::Rect{w.left, w.top + 1, w.right, w.bottom}, 0, -1);
  clear_area(p, p.console.background(), w.left, w.bottom, w.right, w.bottom);
}

void scroll_window_down(Player& p) {
  const WindowRecord& w = p.win();
  p.console.move_rect(platform::Rect{w.left, w.top, w.right, w.bottom - 1}, 0, 1);
  clear_area(p, p.console.background(), w.left, w.top, w.right, w.top);
}

void draw_window_title(Player& p, std::string_view text) {
  const WindowRecord& w = p.win();
  auto& con = p.console;
  const std::uint8_t attr = con.attr();
  const int col = con.col();
  const int row = con.row();
  const int room = std::max(0, w.right - w.left - 1);
  const int n = std::min(static_cast<int>(text.size()), room);
  con.move_to(w.left + (room - n) / 2, w.top - 1);
  con.set_foreground(w.title_fg);
  con.set_background(w.title_bg);
  con.put_char(' ');
  con.write(text.substr(0, static_cast<std::size_t>(n)));
  con.put_char(' ');
  con.set_attr(attr);
  con.move_to(col, row);
}

void cmd_text(Player& p, const char* operand) { write_text_line(p, operand, LineMode::kNewLine); }
void cmd_continue(Player& p, const char* operand) { write_text_line(p, operand, LineMode::kContinue); }

void cmd_slash(Player& p, const char* operand) {
  const char* s = operand;
  const char sub = SkipBlanks(s);
  if (sub != '\0') ++s;
  SkipBlanks(s);
  if (is_digit(sub)) return;  // rows reserved for the w line above; nothing to do now
  if (sub == 't') {
    draw_window_title(p, s);
    return;
  }
  fail_script("Subcomando no válido"_cp);
}

}  // namespace player
