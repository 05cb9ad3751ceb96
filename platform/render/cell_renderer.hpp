// CellRenderer: the bytes that bring a terminal from what it shows to a new screen model.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/screen/host.hpp"
#include "platform/screen/screen.hpp"
#include "platform/screen/colours.hpp"

namespace platform {

// The terminal's control strings, as its terminfo entry gives them.
struct ControlStrings {
  std::function<std::string(int row, int col)> move;  // 0-based
  std::function<std::string(int colour)> foreground;
  std::function<std::string(int colour)> background;
  std::string normal;  // all attributes and colours off
  std::string bold;
  std::string blink;
  std::string reverse;
  std::string clear;  // clears the screen and homes the cursor
  std::string show_cursor;
  std::string hide_cursor;
  // Moving whole rows, each left empty when the terminal cannot. Rows are 0-based.
  std::function<std::string(int top, int bottom)> scroll_region;  // later scrolls stay between these rows
  std::function<std::string(int lines)> scroll_forward;           // at the region's bottom row: up `lines`
  std::function<std::string(int lines)> scroll_reverse;           // at the region's top row: down `lines`
  std::function<std::string(int lines)> delete_lines;             // at the cursor's row; the rest move up
  std::function<std::string(int lines)> insert_lines;             // at the cursor's row; the rest move down
};

// Remembers what the terminal shows (cells, attributes in force, cursor place
// and visibility) and sends only the difference. The attributes stay in force
// between updates, so a run of single changes in the same colours (typing in a
// field) costs the characters and little else. A band of rows that has moved up
// or down (a listing or a window scrolled by a line) is moved on the terminal by
// scrolling, when that is cheaper, and only the rows still different are sent.
class CellRenderer {
 public:
  explicit CellRenderer(ControlStrings strings) : s_(std::move(strings)) {}

  // What the terminal shows is unknown: the next update clears and draws everything.
  void forget();

  // Bytes from what the terminal shows to `screen` drawn at `depth`. `colour`:
  // the terminal has colours (a monochrome picture is then light grey on black,
  // not the terminal's own colours). `blink`: the terminal can blink.
  std::string update(const Screen& screen, const CursorView& cursor, ColourDepth depth, ColourDepth colour,
                     bool blink);

  // Bytes that put the attributes back to normal, before someone else writes.
  std::string normal_attributes();

  // When the bottom-right cell of the terminal is the screen's last cell and
  // writing there would scroll (automatic margins without the xenl delay), it is left out.
  void set_last_cell_scrolls(bool scrolls) { last_cell_scrolls_ = scrolls; }

  // The terminal's height: a scroll region is put back to all of it.
  void set_terminal_rows(int rows) { terminal_rows_ = rows; }

 private:
  struct Pen {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  Pen pen_for(const Cell& c, ColourDepth depth, ColourDepth colour, bool blink) const;
  void set_pen(std::string& out, const Pen& want);
  void move(std::string& out, int row, int col);
  // Rows `top`..`bottom` (1-based) moved by `lines`, up when positive; `gain`:
  // the cells that need not be sent when the terminal scrolls them.
  struct Shift {
    int top = 0;
    int bottom = 0;
    int lines = 0;
    int gain = 0;
  };
  Shift best_shift(const Screen& screen) const;
  std::string shift_sequence(const Shift& shift) const;
  void scroll_moved_rows(std::string& out, const Screen& screen);

  ControlStrings s_;
  Screen shown_;
  bool shown_valid_ = false;
  Pen pen_;
  bool pen_known_ = false;
  int row_ = 0;  // cursor, 1-based; 0: unknown
  int col_ = 0;
  int cursor_visible_ = -1;  // -1: unknown
  bool last_cell_scrolls_ = false;
  int terminal_rows_ = 0;
  // Rows a scroll has left blank on the terminal: every cell is sent again.
  std::array<bool, Screen::kRows + 1> stale_{};
};

}  // namespace platform
