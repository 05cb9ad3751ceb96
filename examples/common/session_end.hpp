// Ctrl-Q in the example programs: the question that ends the course's session.
#pragma once

#include "platform/system/process.hpp"

namespace examples {

// The key that asks for it.
inline constexpr int kSessionEndKey = 0x11;  // Ctrl-Q

// On a terminal read line by line: Ctrl-Q ends the line at once (it is made a line
// end, and no longer stops the output), so a program reading lines sees it as it is
// typed. The terminal's settings come back on every way out. Does nothing when
// standard input is not a terminal or is not read by lines.
void let_session_end_key_through();
// Whether it did: Ctrl-Q on any other input (a pipe, a file) is a character like another.
bool session_end_key_through();

// Asks "¿Terminar la sesión del curso? (S/N)" on the lines of standard output and
// reads the answer; S (or s) ends the program with platform::kEndSessionStatus, which
// ends the player that started it at once too.
void ask_end_session_on_lines();

class DirectConsole;

// The same on the raw console of a program that draws its screen: the question on the
// row below the cursor, answered by a key; S ends the program, N or Esc blanks it and
// returns false.
bool ask_end_session_on_console(DirectConsole& console);

}  // namespace examples
