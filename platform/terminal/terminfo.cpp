// Reads the terminal's capabilities from the terminfo database and its size from the kernel.
#include "terminfo.hpp"

#include <sys/ioctl.h>

#include <curses.h>
#include <term.h>

// term.h names every capability by a macro; the description's fields share some names.
#undef auto_margins
#undef eat_newline_glitch
#undef bell
#undef cursor_address
#undef set_foreground
#undef set_background
#undef scroll_forward
#undef scroll_reverse
#undef delete_line
#undef insert_line
#undef erase_chars
#undef repeat_char
#undef carriage_return
#undef column_address
#undef row_address
#undef cursor_right
#undef cursor_left
#undef cursor_down
#undef cursor_up

namespace platform {

namespace {

// Absence comes back from tigetstr in two forms, null for a capability the entry lacks and -1 for
// a name that is no string capability; both become an empty string. The result is a copy, so it
// outlives the entry it was read from.
std::string string_cap(const char* name) {
  const char* s = tigetstr(name);
  return s == nullptr || s == reinterpret_cast<const char*>(-1) ? std::string() : without_padding(s);
}

// Fills in only what the entry left empty. Capabilities with parameters get no substitute, so
// cursor_address stays empty when the entry has none. The clear form homes first because erasing
// with 2J does not move the cursor.
void give_ansi_forms(TerminalDescription& t) {
  if (t.clear.empty()) t.clear = "\x1b[H\x1b[2J";
  if (t.hide_cursor.empty()) t.hide_cursor = "\x1b[?25l";
  if (t.show_cursor.empty()) t.show_cursor = "\x1b[?25h";
  if (t.normal_attributes.empty()) t.normal_attributes = "\x1b[m";
}

// Looks names up in whichever entry is current, so it must run after setupterm succeeds and before
// that entry is deleted.
void read_strings(TerminalDescription& t) {
  t.clear = string_cap("clear");
  t.hide_cursor = string_cap("civis");
  t.show_cursor = string_cap("cnorm");
  t.enter_alternate = string_cap("smcup");
  t.leave_alternate = string_cap("rmcup");
  t.normal_attributes = string_cap("sgr0");
  t.bold = string_cap("bold");
  t.blink = string_cap("blink");
  t.reverse = string_cap("rev");
  t.bell = string_cap("bel");
  t.enter_alternate_charset = string_cap("smacs");
  t.leave_alternate_charset = string_cap("rmacs");
  t.enable_alternate_charset = string_cap("enacs");
  t.alternate_charset_pairs = string_cap("acsc");
  t.cursor_address = string_cap("cup");
  t.set_foreground = string_cap("setaf");
  t.set_background = string_cap("setab");
  t.scroll_region = string_cap("csr");
  t.scroll_forward = string_cap("ind");
  t.scroll_forward_n = string_cap("indn");
  t.scroll_reverse = string_cap("ri");
  t.scroll_reverse_n = string_cap("rin");
  t.delete_line = string_cap("dl1");
  t.delete_lines_n = string_cap("dl");
  t.insert_line = string_cap("il1");
  t.insert_lines_n = string_cap("il");
  t.erase_chars = string_cap("ech");
  t.repeat_char = string_cap("rep");
  t.home = string_cap("home");
  t.carriage_return = string_cap("cr");
  t.column_address = string_cap("hpa");
  t.row_address = string_cap("vpa");
  t.cursor_right = string_cap("cuf1");
  t.cursor_right_n = string_cap("cuf");
  t.cursor_left = string_cap("cub1");
  t.cursor_left_n = string_cap("cub");
  t.cursor_down = string_cap("cud1");
  t.cursor_down_n = string_cap("cud");
  t.cursor_up = string_cap("cuu1");
  t.cursor_up_n = string_cap("cuu");
}

}  // namespace

std::string without_padding(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      const std::size_t end = s.find('>', i);
      if (end != std::string_view::npos) {
        // Lands on the '>', and the loop's own increment steps past it: in "ab$<5>c" i goes from 2
        // to 5, then 6, giving "abc". A "$<" that is never closed is kept as ordinary text.
        i = end;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

TerminalDescription describe_terminal(const char* term, MissingStrings missing) {
  TerminalDescription t;
  int error = 0;
  // setupterm replaces the process-wide current entry, so the caller's is remembered and put back
  // on both paths.
  TERMINAL* previous = cur_term;
  // -1 as the descriptor: the database only, without touching the terminal.
  if (setupterm(term, -1, &error) == OK) {
    t.known = true;
    const int colours = tigetnum("colors");
    const int pairs = tigetnum("pairs");
    // tigetnum answers -1 or -2 when there is no such number; both are brought to 0.
    t.colours = colours > 0 ? colours : 0;
    t.pairs = pairs > 0 ? pairs : 0;
    t.auto_margins = tigetflag("am") > 0;
    t.eat_newline_glitch = tigetflag("xenl") > 0;
    t.back_colour_erase = tigetflag("bce") > 0;
    // RGB is a flag in most entries, a number or a string (bits or a template) in some.
    const char* rgb = tigetstr("RGB");
    // A lookup under the wrong type gives zero, a negative number, null or -1, so asking for RGB
    // in all three ways is harmless and any one hit is enough.
    t.direct_colour = tigetflag("RGB") > 0 || tigetnum("RGB") > 0 ||
                      (rgb != nullptr && rgb != reinterpret_cast<const char*>(-1)) || tigetflag("Tc") > 0;
    read_strings(t);
    t.cursor_addressing = !t.cursor_address.empty();
    // set_curterm returns the entry it replaces, here the one just loaded, which is then freed.
    del_curterm(set_curterm(previous));
  } else {
    set_curterm(previous);
  }
  if (missing == MissingStrings::kAnsiForms) {
    give_ansi_forms(t);
    // Without an entry at all, the alternate screen of the common terminals.
    if (!t.known) {
      t.enter_alternate = "\x1b[?1049h";
      t.leave_alternate = "\x1b[?1049l";
    }
  }
  return t;
}

std::string expand(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  // tiparm's result lies in storage that a later call may reuse, hence the copy. With a cup of
  // "\x1b[%i%p1%d;%p2%dH", parameters 4 and 9 give "\x1b[5;10H", since %i adds one to both.
  const char* s = tiparm(capability.c_str(), first, second);
  return s == nullptr ? std::string() : std::string(s);
}

std::optional<WindowSize> reported_window_size(int fd) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0) return std::nullopt;
  return WindowSize{ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
}

}  // namespace platform
