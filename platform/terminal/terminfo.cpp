// Reads the terminal's capabilities from the terminfo database and its size from the kernel.
#include "terminal_info.hpp"

#include <sys/ioctl.h>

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
  const char* s = terminfo_string(name);
  return s == nullptr ? fallback : without_padding(s);
}

}  // namespace

const char* terminfo_string(const char* name) {
  const char* s = tigetstr(name);
  return s == nullptr || s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

TerminalStrings look_up_terminal() {
  TerminalStrings t;
  t.clear = "\x1b[H\x1b[2J";
  t.hide_cursor = "\x1b[?25l";
  t.show_cursor = "\x1b[?25h";
  t.enter_alternate = "\x1b[?1049h";
  t.leave_alternate = "\x1b[?1049l";
  t.normal_attributes = "\x1b[m";
  int error = 0;
  // -1 as the descriptor: the database only, without touching the terminal.
  if (setupterm(nullptr, -1, &error) != OK) return t;
  t.known = true;
  const int colours = tigetnum(const_cast<char*>("colors"));
  t.colours = colours > 0 ? colours : 0;
  t.cursor_addressing = terminfo_string("cup") != nullptr;
  t.clear = string_cap("clear", t.clear);
  t.hide_cursor = string_cap("civis", t.hide_cursor);
  t.show_cursor = string_cap("cnorm", t.show_cursor);
  t.enter_alternate = string_cap("smcup", "");
  t.leave_alternate = string_cap("rmcup", "");
  t.normal_attributes = string_cap("sgr0", t.normal_attributes);
  del_curterm(set_curterm(nullptr));
  return t;
}

TerminalKind probe_terminal(const char* term, int fd) {
  int error = 0;
  TERMINAL* previous = cur_term;
  if (setupterm(term, fd, &error) != OK) {
    set_curterm(previous);
    return TerminalKind::kUnknown;
  }
  const bool addresses = terminfo_string("cup") != nullptr;
  del_curterm(set_curterm(previous));
  return addresses ? TerminalKind::kUsable : TerminalKind::kNoCursorAddressing;
}

std::optional<WindowSize> reported_window_size(int fd) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0) return std::nullopt;
  return WindowSize{ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
}

}  // namespace platform
