// The terminfo look-up behind probe_terminal, kept apart because term.h defines names as macros.
#include "terminal_probe.hpp"

#include <curses.h>
#include <term.h>

namespace platform {

TerminalKind probe_terminal(const char* term, int fd) {
  int error = 0;
  TERMINAL* previous = cur_term;
  if (setupterm(term, fd, &error) != OK) {
    set_curterm(previous);
    return TerminalKind::kUnknown;
  }
  const char* cup = tigetstr("cup");
  const bool addresses = cup != nullptr && cup != reinterpret_cast<const char*>(-1);
  del_curterm(set_curterm(previous));
  return addresses ? TerminalKind::kUsable : TerminalKind::kNoCursorAddressing;
}

}  // namespace platform
