// What the terminal database says about the terminal named by TERM, kept apart from terminfo's macros.
#pragma once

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

}  // namespace platform
