// Reads the terminal's capabilities from the terminfo database.
#include "terminfo.hpp"

#include <string_view>

#include <curses.h>
#include <term.h>

namespace platform {

namespace {

// Padding ("$<5>") asks a slow terminal for a pause; today's terminals need none.
std::string without_padding(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      const std::size_t end = s.find('>', i);
      // An unclosed "$<" is no padding and is kept as text.
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::string string_cap(const char* name, const std::string& fallback) {
  const char* s = tigetstr(const_cast<char*>(name));
  // tigetstr gives null for a capability the terminal lacks and -1 for a name that is not a string
  // capability.
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return fallback;
  return without_padding(s);
}

}  // namespace

TerminalStrings look_up_terminal() {
  TerminalStrings t;
  // Set before the lookup, so the early return below still hands back usable strings.
  t.clear = "\x1b[H\x1b[2J";
  t.hide_cursor = "\x1b[?25l";
  t.show_cursor = "\x1b[?25h";
  t.enter_alternate = "\x1b[?1049h";
  t.leave_alternate = "\x1b[?1049l";
  t.normal_attributes = "\x1b[m";
  // Given somewhere to store the error, setupterm returns on failure; with a null pointer it would
  // print a message and exit the program.
  int error = 0;
  // -1 as the descriptor: the database only, without touching the terminal.
  if (setupterm(nullptr, -1, &error) != OK) return t;
  t.known = true;
  const int colours = tigetnum(const_cast<char*>("colors"));
  // Negative results, for a missing or non-numeric capability, become 0.
  t.colours = colours > 0 ? colours : 0;
  const char* cup = tigetstr(const_cast<char*>("cup"));
  t.cursor_addressing = cup != nullptr && cup != reinterpret_cast<const char*>(-1);
  t.clear = string_cap("clear", t.clear);
  t.hide_cursor = string_cap("civis", t.hide_cursor);
  t.show_cursor = string_cap("cnorm", t.show_cursor);
  // A known terminal without an alternate screen gets empty strings here, not the ANSI defaults.
  t.enter_alternate = string_cap("smcup", "");
  t.leave_alternate = string_cap("rmcup", "");
  t.normal_attributes = string_cap("sgr0", t.normal_attributes);
  // Frees the entry setupterm loaded. This must come last, after every capability has been copied
  // into t.
  del_curterm(set_curterm(nullptr));
  return t;
}

}  // namespace platform
