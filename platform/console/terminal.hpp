// The terminal host: the screen model shown through ncursesw, keys decoded from the terminal.
#pragma once

#include <memory>
#include <string>

#include "platform/console/host.hpp"

namespace platform {

// Takes over the terminal on standard input and output (raw mode, alternate
// screen, hidden cursor) and gives it back on every way out, signals included.
// Returns nullptr, with a Spanish explanation in `error`, when standard input or
// output is not a terminal or the terminal cannot address the cursor.
std::unique_ptr<Host> open_terminal(std::string& error);

}  // namespace platform
