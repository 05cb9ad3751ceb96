// The text writer with its inline markup codes, window scrolling and titles.
#include "player/screen/text.hpp"

#include <algorithm>
#include <climits>

#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"
#include "player/script/operands.hpp"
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

}  // namespace

void fail_odd_slashes() { fail_script("Número impar de '/'"_cp); }

LetterCode read_letter_code(const char* code) {
  while (ascii::is_space_or_tab(*code)) ++code;
  LetterCode c;
  c.letter = ascii::to_lower(*code);
  if (c.letter == 'c' || c.letter == 'b' || c.letter == 'r') c.number = code_number(code + 1);
  switch (c.letter) {
    case 'h': case 'n': case 'f': case 'm': break;
    case 'c': if (c.number < 0 || c.number > 15) c.fault = CodeFault::kBadNumber; break;
    case 'b': if (c.number < 0 || c.number > 7) c.fault = CodeFault::kBadNumber; break;
    case 'r': if (c.number < 0 || c.number > 9) c.fault = CodeFault::kBadNumber; break;
    default: c.fault = CodeFault::kUnknownLetter;
  }
  return c;
}

namespace {

// Carries out the letter code that starts at `code` (the character after its opening /).
void apply_markup(Player& p, const char* code) {
  WindowRecord& w = p.win();
  const LetterCode c = read_letter_code(code);
  if (c.fault == CodeFault::kUnknownLetter) fail_script("Comando de impresión no válido"_cp);
  if (c.fault == CodeFault::kBadNumber) fail_parameters();
  switch (c.letter) {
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
    case 'c':
      w.current_fg = c.number;
      if (p.scheme.mono) w.current_bg = mono_contrast(c.number);
      break;
    case 'b':
      w.current_bg = c.number;
      if (p.scheme.mono) w.current_fg = mono_contrast(c.number);
      break;
    case 'r':
      w.mark_x[static_cast<std::size_t>(c.number)] = p.console.col();
      w.mark_y[static_cast<std::size_t>(c.number)] = p.console.row();
      return;
    case 'm':
      // The bookmark's titles, up to the window's edge; nothing without a bookmark.
      if (p.bookmark)
        for (char ch : p.bookmark->shown) {
          if (p.console.col() > std::min(w.right, platform::Screen::kCols)) break;
          p.console.put_glyph(static_cast<std::uint8_t>(ch));
        }
      return;
  }
  apply_window_colours(p);
}

// The place of the first byte of run[i, n) that acts when written, or n.
std::size_t next_acting(const char* run, std::size_t i, std::size_t n) {
  for (; i < n; ++i) {
    const auto ch = static_cast<std::uint8_t>(run[i]);
    if (ch == 7 || ch == 8 || ch == 10 || ch == 13) return i;
  }
  return n;
}

// Writes characters as they stand in a line of the lesson. Only the bell, the
// backspace, the line feed and the carriage return act when written; one that
// came from the file as a character is shown as its glyph. The rest go to the
// screen as a run of cells.
void write_run(Player& p, const char* run, std::size_t n) {
  auto& con = p.console;
  std::size_t from = 0;
  for (std::size_t i = next_acting(run, 0, n); i < n; i = next_acting(run, i + 1, n)) {
    const auto ch = static_cast<std::uint8_t>(run[i]);
    con.put_glyphs({run + from, i - from});
    if (p.lesson.is_glyph(run + i)) con.put_glyph(ch);
    else con.put_char(ch);
    from = i + 1;
  }
  con.put_glyphs({run + from, n - from});
}

}  // namespace

int measure_text_line(const char* text, int bookmark_width) {
  int codes_width = 0;
  const int count = walk_text_line(text, [](std::uint8_t, const char*) {}, [&](const char* code) {
    const LetterCode c = read_letter_code(code);
    if (c.fault == CodeFault::kNone && c.letter == 'm') codes_width += bookmark_width;
  });
  return count + codes_width;
}

int write_text_line(Player& p, const char* text, LineMode mode) {
  if (mode == LineMode::kMeasure) return measure_text_line(text);
  const WindowRecord& w = p.win();
  auto& con = p.console;
  if (mode == LineMode::kContinue) {
    con.move_to(w.resume_x, w.resume_y);
  } else if (con.row() > w.bottom) {
    scroll_window_up(p);
    con.move_to(con.col(), w.bottom);
  } else if (con.row() < w.top) {
    scroll_window_down(p);
    con.move_to(con.col(), w.top);
  }
  // The cut is at the window's right edge, and never past the screen's: the
  // console would carry on in column 1 of the same row.
  const int limit = std::min(w.right, platform::Screen::kCols) - con.col() + 1;
  int shown = 0;
  const int count = walk_text_runs(
      text,
      [&](const char* run, std::size_t n) {
        // The characters past the cut are counted, not shown.
        const std::size_t room = shown >= limit ? 0 : std::min(n, static_cast<std::size_t>(limit - shown));
        shown += static_cast<int>(n);
        write_run(p, run, room);
      },
      [&](std::uint8_t ch) {
        if (shown++ >= limit) return;
        con.put_char(ch);
      },
      [&](const char* code) { apply_markup(p, code); });
  WindowRecord& cur = p.win();
  cur.resume_x = con.col();
  cur.resume_y = con.row();
  new_line(p);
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
  write_lesson_text(p, text.substr(0, static_cast<std::size_t>(n)));
  con.put_char(' ');
  con.set_attr(attr);
  con.move_to(col, row);
}

}  // namespace player
