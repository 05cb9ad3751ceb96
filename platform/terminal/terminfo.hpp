// What the system knows of a terminal: its terminfo entry and the size it reports; the one
// place that includes term.h, whose macros would clash with ordinary names elsewhere.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct TerminalStrings {
  bool known = false;       // TERM names a terminal the database has
  int colours = 0;          // 0: none
  bool cursor_addressing = false;
  std::string clear;        // clears the screen and homes the cursor
  std::string hide_cursor;
  std::string show_cursor;
  std::string enter_alternate;
  std::string leave_alternate;
  std::string normal_attributes;
};

// Looks TERM up; an unknown or missing TERM leaves `known` false and the strings
// at the common ANSI forms, so a program can still clear the screen.
TerminalStrings look_up_terminal();

enum class TerminalKind { kUnknown, kNoCursorAddressing, kUsable };

// What the terminfo entry of `term` says, without writing to the terminal on `fd`.
// The entry in use before (curses' own, say) is in use again afterwards.
TerminalKind probe_terminal(const char* term, int fd);

// A string capability of the terminfo entry in use (the one curses set up), as it
// stands; nullptr when the entry lacks it or cancels it.
const char* terminfo_string(const char* name);

struct WindowSize {
  int cols = 80;
  int rows = 24;
  int width_px = 0;  // 0 when the terminal does not say
  int height_px = 0;
};

// The size the terminal on `fd` reports, as it reports it (a field may be 0);
// nothing when `fd` is no terminal.
std::optional<WindowSize> reported_window_size(int fd);

}  // namespace platform
