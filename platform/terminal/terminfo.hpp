// What the system knows of a terminal: one description read from its terminfo entry, and the
// size it reports; the one place that includes term.h, whose macros would clash with ordinary names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The capabilities the programs use, padding ("$<5>") stripped from every one:
// today's terminals need no pauses, and a terminal shown one prints it.
// A capability the entry lacks is empty.
struct TerminalDescription {
  bool known = false;  // the database has the terminal
  int colours = 0;     // 0: none
  int pairs = 0;
  bool cursor_addressing = false;
  bool auto_margins = false;        // am
  bool eat_newline_glitch = false;  // xenl
  bool back_colour_erase = false;   // bce: erased cells take the background in force
  bool direct_colour = false;       // RGB (or the older Tc): colours may be given as red, green and blue
  std::string clear;                // clears the screen and homes the cursor
  std::string hide_cursor;
  std::string show_cursor;
  std::string enter_alternate;
  std::string leave_alternate;
  std::string normal_attributes;
  std::string bold;
  std::string blink;
  std::string reverse;
  std::string bell;
  // The alternate character set of line drawing.
  std::string enter_alternate_charset;   // smacs
  std::string leave_alternate_charset;   // rmacs
  std::string enable_alternate_charset;  // enacs: makes it reachable, once
  std::string alternate_charset_pairs;   // acsc
  // Parameterised capabilities, for expand().
  std::string cursor_address;    // cup: row, column (0-based)
  std::string set_foreground;    // setaf
  std::string set_background;    // setab
  std::string scroll_region;     // csr: top, bottom rows
  std::string scroll_forward;    // ind
  std::string scroll_forward_n;  // indn
  std::string scroll_reverse;    // ri
  std::string scroll_reverse_n;  // rin
  std::string delete_line;       // dl1
  std::string delete_lines_n;    // dl
  std::string insert_line;       // il1
  std::string insert_lines_n;    // il
  std::string erase_chars;       // ech: cells from the cursor, which stays
  std::string repeat_char;       // rep: character, count
  // Cursor moves cheaper than cup, relative or along one axis.
  std::string home;              // home: row 0, column 0
  std::string carriage_return;   // cr: column 0 of the row
  std::string column_address;    // hpa: column (0-based)
  std::string row_address;       // vpa: row (0-based)
  std::string cursor_right;      // cuf1
  std::string cursor_right_n;    // cuf
  std::string cursor_left;       // cub1
  std::string cursor_left_n;     // cub
  std::string cursor_down;       // cud1
  std::string cursor_down_n;     // cud
  std::string cursor_up;         // cuu1
  std::string cursor_up_n;       // cuu

  // True when the terminal can show colours (with colour pairs and both colour setters).
  bool has_colours() const { return colours > 0 && pairs > 0 && !set_foreground.empty() && !set_background.empty(); }
};

// Missing plain strings (clear, cursor, attributes) are left empty, or given the
// common ANSI forms so that a program can still clear the screen.
enum class MissingStrings { kEmpty, kAnsiForms };

// Describes the terminal `term` (TERM when null) from the database, without
// writing to any terminal. An unknown terminal leaves `known` false.
TerminalDescription describe_terminal(const char* term, MissingStrings missing);

// A parameterised capability with its parameters filled in; empty for an empty one.
std::string expand(const std::string& capability, int first, int second = 0);

// The text without its padding requests ("$<5>", "$<2*/>").
std::string without_padding(std::string_view capability);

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
