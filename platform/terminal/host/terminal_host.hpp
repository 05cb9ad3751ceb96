// The terminal host: the screen model shown through ncursesw, keys decoded from the terminal.
#pragma once

#include <memory>
#include <string>

#include "platform/screen/host.hpp"
#include "platform/system/sound.hpp"

namespace platform {

// Takes over the terminal on standard input and output (raw mode, alternate
// screen, hidden cursor) and gives it back on every way out, signals included.
// Returns nullptr, with a Spanish explanation in `error` (code page 437, like
// every text of the system), when standard input or output is not a terminal,
// TERM is unset or unknown, or the terminal cannot address the cursor.
//
// While the host lives, Ctrl-C arrives as key::kBreak (the terminal is raw);
// SIGINT, SIGTERM, SIGHUP, SIGQUIT and the crash signals restore the terminal
// and then take their usual effect; SIGTSTP suspends with the terminal restored
// and the picture comes back on SIGCONT. A terminal smaller than 80x25 shows a
// notice instead of the picture, and waits for input hold until it has grown.
// A terminal whose entry repeats characters (rep) is asked at start-up, for
// 150 ms at most, whether it repeats those of several bytes too.
// Its speaker sounds tones as `tones` says (silent under TIZAMAR_SILENT), drained
// before each wait for keys and before a child takes the terminal, and closed,
// the last tone heard out, before the terminal is given back.
std::unique_ptr<Host> open_terminal(std::string& error, ToneOutput tones = ToneOutput::kBell);

// The same on other descriptors, for instance a pseudo-terminal in tests.
std::unique_ptr<Host> open_terminal(int in_fd, int out_fd, std::string& error, ToneOutput tones = ToneOutput::kBell);

}  // namespace platform
