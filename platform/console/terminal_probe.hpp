// A look at a terminal's description before the terminal host takes it over.
#pragma once

namespace platform {

enum class TerminalKind { kUnknown, kNoCursorAddressing, kUsable };

// What the terminfo entry of `term` says, without writing to the terminal on `fd`.
TerminalKind probe_terminal(const char* term, int fd);

}  // namespace platform
