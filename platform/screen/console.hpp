// Console: cursor, colours, writing rules, rectangles, keyboard buffer and video state over a Host.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/screen/host.hpp"
#include "platform/screen/screen.hpp"
#include "platform/system/memory.hpp"
#include "platform/terminal/keycode.hpp"

namespace platform {

// A rectangle of screen positions, all four edges inclusive.
struct Rect {
  int left = 1;
  int top = 1;
  int right = Screen::kCols;
  int bottom = Screen::kRows;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// Cells of a rectangle, row by row, left to right: a block whose lack the player reports.
struct CellBlock {
  Rect rect;
  std::vector<Cell, BlockAllocator<Cell>> cells;
};

// How screen writes reach the display: batched until the next wait, or each at once.
enum class OutputPath { kDirect, kBios };

// What becomes of a child's output on the display once the console takes it back.
enum class ChildOutput { kReplaced, kStays };

class Console {
 public:
  explicit Console(Host& host);

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Host& host() { return host_; }
  Clock& clock() { return host_.clock(); }

  // Cursor. A move outside the screen is ignored.
  int col() const { return col_; }
  int row() const { return row_; }
  void move_to(int col, int row);

  // The reading position: where the learner is (a menu's chosen item, an answer's
  // insertion point). Only the display's cursor goes there; the console's stays.
  void set_reading_position(int col, int row);
  void clear_reading_position() { set_reading_position(0, 0); }
  int reading_col() const { return reading_col_; }
  int reading_row() const { return reading_row_; }

  // Colours. A foreground keeps bits 0-3 and the blink bit 7; a background its three low bits.
  std::uint8_t attr() const { return attr_; }
  int foreground() const { return attr_ & 0x8F; }
  int background() const { return (attr_ >> 4) & 7; }
  void set_foreground(int fg) { attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | (fg & 0x8F)); }
  void set_background(int bg) { attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((bg & 7) << 4)); }
  void set_attr(std::uint8_t attr) { attr_ = attr; }

  // Writes a character at the cursor in the current colours. Column 80 wraps to
  // column 1 of the same row; nothing ever scrolls, except a line feed on row 25.
  // 7 rings the bell, 8 steps left, 10 goes down a row, 13 to column 1.
  void put_char(std::uint8_t ch);
  // Writes the character's glyph, a control code's too, and steps right as put_char does.
  void put_glyph(std::uint8_t ch);
  // Writes each character's glyph in turn as put_glyph does, a row's cells at a time.
  void put_glyphs(std::string_view chars);
  void write(std::string_view text);
  // Writes every byte of the text as put_glyph does, in one update as write does.
  void write_glyphs(std::string_view text);

  // Rectangles: parts off the screen are neither read nor written.
  CellBlock copy_rect(const Rect& r) const;
  void paste_rect(const CellBlock& block);
  void fill_rect(const Rect& r, Cell cell);
  // Gives every cell of `r` the attribute, keeping its character.
  void recolour_rect(const Rect& r, std::uint8_t attr);
  // Moves the cells of `r` by (dx, dy); the cells left behind keep their content.
  void move_rect(const Rect& r, int dx, int dy);
  // Clears the whole screen in the current colours and homes the cursor.
  void clear_screen();

  // Cursor shape: hiding saves the shape (start, end scan lines); showing restores it.
  void set_cursor_visible(bool visible);
  bool cursor_visible() const { return cursor_visible_; }

  // Keyboard: the BIOS buffer keeps keys in the order they were typed. read_key
  // and wait_key_for show the picture before they wait; key_waiting and
  // flush_keys only look, and draw nothing.
  KeyCode read_key();
  bool key_waiting();
  void flush_keys();
  // Sleeps until a key is waiting or `ms` have passed; consumes nothing.
  bool wait_key_for(std::int64_t ms);
  // Ctrl-C and Ctrl-Break do not come through as keys: they call this hook.
  void set_break_hook(std::function<void()> hook) { break_hook_ = std::move(hook); }
  // Ctrl-Q read by read_key calls this hook instead of being delivered (it may
  // throw to end the program); a Ctrl-Q read while the hook runs is a plain key.
  void set_quit_hook(std::function<void()> hook) { quit_hook_ = std::move(hook); }

  void bell();
  void sleep_ms(std::int64_t ms);

  // Video state: the mode and normal attribute found at start, and the text mode.
  void save_video_state();
  void restore_video_state();
  void enter_text_mode(bool mono);
  VideoMode mode() const { return mode_; }

  void set_output_path(OutputPath path) { path_ = path; }
  OutputPath output_path() const { return path_; }

  // Sends the screen to the display now (done at every wait anyway).
  void flush();

  // Runs a child over the screen: the display shows the cursor where the console has it.
  void release_for_child();
  // kReplaced: the screen the console holds is shown again in full; kStays: what
  // the child wrote stays on the display until the console writes over it.
  void reclaim_after_child(ChildOutput output = ChildOutput::kReplaced);

 private:
  void changed();
  CursorView cursor_view() const;
  void pump(int timeout_ms);

  Host& host_;
  Screen screen_;
  int col_ = 1;
  int row_ = 1;
  int reading_col_ = 0;
  int reading_row_ = 0;
  std::uint8_t attr_ = 0x07;
  bool cursor_visible_ = true;
  std::uint8_t shape_start_ = 6;
  std::uint8_t shape_end_ = 7;
  std::uint8_t saved_shape_start_ = 6;
  std::uint8_t saved_shape_end_ = 7;
  VideoMode mode_ = VideoMode::kColour80;
  VideoMode saved_mode_ = VideoMode::kColour80;
  std::uint8_t saved_attr_ = 0x07;
  bool video_saved_ = false;
  OutputPath path_ = OutputPath::kDirect;
  std::deque<KeyCode> keys_;
  std::function<void()> break_hook_;
  std::function<void()> quit_hook_;
  bool in_quit_hook_ = false;
};

}  // namespace platform
