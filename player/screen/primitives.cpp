// The console primitives over the platform console and the colour scheme.
#include "primitives.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "player/state/player.hpp"

namespace player {

namespace {

// A key in a linear session: one typed line, read whole (see key_of_line). The end of
// the input leaves the player as the learner would leave the course, with status 0.
KeyCode read_line_key(Player& p) {
  for (;;) {
    const std::optional<std::string> line = p.linear->read_line();
    if (!line) leave_player(p, 0);
    if (const KeyCode k = key_of_line(*line)) return k;
    p.linear->bell();
  }
}

}  // namespace

KeyCode read_key(Player& p, ShowCursor show) {
  if (p.linear != nullptr) return read_line_key(p);
  if (show == ShowCursor::kYes) p.console.set_cursor_visible(true);
  const KeyCode k = p.console.read_key();
  if (show == ShowCursor::kYes) p.console.set_cursor_visible(false);
  return k;
}

// Typed lines are never dropped, and none is looked at before it is asked for.
void flush_keys(Player& p) {
  if (p.linear == nullptr) p.console.flush_keys();
}
bool key_waiting(Player& p) { return p.linear == nullptr && p.console.key_waiting(); }
void set_cursor_visible(Player& p, bool visible) { p.console.set_cursor_visible(visible); }

// The picture as it stands goes out before the sound starts.
void beep(Player& p) {
  p.console.flush();
  p.console.host().speaker().beep();
}
void play_tone(Player& p, int frequency_hz, int duration_ms) {
  p.console.flush();
  p.console.host().speaker().play_tone(frequency_hz, duration_ms);
}

void write_at(Player& p, int col, int row, std::string_view text) {
  p.console.move_to(col, row);
  p.console.write(text);
}

// The glyph marks are looked up by the address of each byte, so a copy of the text will not do.
void write_lesson_text(Player& p, std::string_view text) {
  // Runs of bytes alike, each run in one update.
  std::size_t from = 0;
  while (from < text.size()) {
    const bool glyphs = p.lesson.is_glyph(text.data() + from);
    // Starts one past `from`, so each pass advances even on a run of one byte. Bytes marked plain,
    // plain, glyph, glyph, plain make three writes, of 2, 2 and 1.
    std::size_t to = from + 1;
    while (to < text.size() && p.lesson.is_glyph(text.data() + to) == glyphs) ++to;
    if (glyphs) p.console.write_glyphs(text.substr(from, to - from));
    else p.console.write(text.substr(from, to - from));
    from = to;
  }
}

void write_repeated(Player& p, int count, char ch) {
  count = std::min(count, 80);
  // Tested before the cast to size_t, where a negative count would become a huge length.
  if (count <= 0) return;
  p.console.write(std::string(static_cast<std::size_t>(count), ch));
}

void clear_area(Player& p, int background, int left, int top, int right, int bottom) {
  const int fg = p.scheme.mono ? mono_contrast(background) : 15;
  // Foreground in the low four bits, background above them: 15 on 1 gives 31. The mask keeps the
  // top bit clear, so a background of 9 gives 31 as well.
  const auto attr = static_cast<std::uint8_t>(fg + 16 * (background & 7));
  p.console.fill_rect(platform::Rect{left, top, right, bottom}, platform::Cell{' ', attr});
}

void draw_frame(Player& p, FrameStyle style, int left, int top, int right, int bottom, int fg, int bg) {
  struct Pieces {
    char tl, tr, bl, br, h, v;
  };
  static constexpr Pieces kSingle{'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
  static constexpr Pieces kDouble{'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};
  const Pieces& k = style == FrameStyle::kSingle ? kSingle : kDouble;
  // A frame reaching too far right or down is closed at the screen's edge: right 90 draws its side
  // in column 80. Left and top are not moved; `put` skips their cells when they lie outside.
  right = std::min(right, 80);
  bottom = std::min(bottom, 25);
  auto& con = p.console;
  const int col = con.col();
  const int row = con.row();
  con.set_foreground(fg);
  con.set_background(bg);
  // Cell by cell, so that a corner off the screen draws nothing rather than
  // writing where the cursor happens to stand.
  auto put = [&](int c, int r, char ch) {
    if (!platform::Screen::contains(c, r)) return;
    con.move_to(c, r);
    con.put_char(static_cast<std::uint8_t>(ch));
  };
  auto edge = [&](int r, char first, char last) {
    put(left, r, first);
    for (int c = left + 1; c <= right - 1; ++c) put(c, r, k.h);
    put(right, r, last);
  };
  edge(top, k.tl, k.tr);
  for (int r = top + 1; r <= bottom - 1; ++r) {
    put(left, r, k.v);
    put(right, r, k.v);
  }
  edge(bottom, k.bl, k.br);
  con.move_to(col, row);
}

void recolour_row(Player& p, int fg, int bg, int first_col, int last_col, int row) {
  // The background is not masked as in clear_area. A blinking foreground brings its own top bit:
  // 135 on 1 gives 151.
  p.console.recolour_rect(platform::Rect{first_col, row, last_col, row}, static_cast<std::uint8_t>(fg + 16 * bg));
}

void show_status(Player& p, std::string_view text) {
  auto& con = p.console;
  const std::uint8_t attr = con.attr();
  // Clears first, so a shorter message leaves nothing of a longer one. The box's sides in columns
  // 1 and 80 stay, and the text itself is not cut, so it should fit the 76 columns.
  clear_area(p, p.scheme.screen_bg, 3, kStatusRow, 78, kStatusRow);
  con.set_foreground(p.scheme.screen_fg);
  con.set_background(p.scheme.screen_bg);
  write_at(p, 3, kStatusRow, text);
  con.set_attr(attr);
}

void save_video_state(Player& p) { p.console.save_video_state(); }
void restore_video_state(Player& p) { p.console.restore_video_state(); }
void enter_text_mode(Player& p, bool mono) { p.console.enter_text_mode(mono); }

void restore_console(Player& p) {
  if (!p.console_set_up) return;
  restore_video_state(p);
  set_cursor_visible(p, true);
  p.console.clear_screen();
  p.console.flush();
}

void leave_player(Player& p, int code) {
  // What the lesson wrote last is said before it ends.
  if (p.linear != nullptr) p.linear_state.say_pending(*p.linear);
  restore_console(p);
  throw PlayerExit{code};
}

}  // namespace player
