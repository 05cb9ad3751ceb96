// M3's console: text written straight to the screen at the cursor, keys read raw, and the
// routines its programs call on it (cursor switch, key codes, keyboard flush, colours).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/terminal/keycode.hpp"

namespace examples {

// The text console as M3 reaches it directly, not through standard output.
class DirectConsole {
 public:
  virtual ~DirectConsole() = default;
  // Writes CP437 text at the cursor: 13 returns to column 1, 10 goes down a row
  // without returning, 7 sounds the bell, 8 steps back a column.
  virtual void write(std::string_view cp437_text) = 0;
  // Clears the screen; the cursor goes to column 1 of row 1.
  virtual void clear_screen() = 0;
  // The cursor's column, counted from 1.
  virtual int cursor_column() = 0;
  virtual void show_cursor(bool shown) = 0;
  // Waits for a key.
  virtual platform::KeyCode read_key() = 0;
  virtual bool key_waiting() = 0;
  // The text attribute writes use (PC colours: background in bits 4-6, foreground and blink below).
  virtual std::uint8_t attribute() = 0;
};

// The console of standard input and output: the terminal in raw mode, output
// untranslated, given back on every way out. When standard input ends for good,
// the process ends with status 1.
std::unique_ptr<DirectConsole> open_terminal_console();

// The routines over a console, with their state: the cursor-visible flag.
class ConsoleRoutines {
 public:
  explicit ConsoleRoutines(DirectConsole& console) : console_(console) {}

  DirectConsole& console() { return console_; }

  // 0 hides the text cursor, anything else shows it; nothing when it already is so.
  void set_cursor_visible(int visible);
  // Waits for one key: its character code, or 1000 plus its scan code for an
  // extended key (F1 = 1059 ... F6 = 1064). With a nonzero flag the cursor shows
  // while it waits and is hidden afterwards.
  int read_key_code(int show_cursor);
  // Discards every key waiting.
  void flush_keyboard();
  // The attribute's foreground with the blink bit, and its background (0..7).
  int text_foreground();
  int text_background();

 private:
  DirectConsole& console_;
  int cursor_visible_ = 1;
};

}  // namespace examples
