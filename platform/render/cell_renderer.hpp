// CellRenderer: the bytes that bring a terminal from what it shows to a new screen model.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/glyph_encoder.hpp"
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
  // Erasing `cells` from the cursor on, which stays where it is (ech); empty when the terminal cannot.
  std::function<std::string(int cells)> erase_cells;
  // The glyph just written, `times` more times (rep after the glyph); empty when the terminal cannot.
  std::function<std::string(int times)> repeat_last;
  // repeat_last repeats a glyph of several bytes too. Some terminals (tmux among them)
  // repeat nothing after one, so only glyphs of one byte are repeated unless the
  // terminal has shown that it does.
  bool repeat_any_glyph = false;
  // Cells the terminal erases or scrolls in take the background in force (bce), not its own.
  bool erase_in_background = false;
  // Cursor moves that may be shorter than `move`, each empty when the terminal lacks it.
  // Rows and columns are 0-based; counts are cells or rows, and never leave the screen.
  std::string home;             // to row 0, column 0
  std::string line_start;       // to column 0 of the cursor's row (cr)
  std::function<std::string(int col)> to_column;  // along the cursor's row (hpa)
  std::function<std::string(int row)> to_row;     // up or down the cursor's column (vpa)
  std::function<std::string(int cells)> right;
  std::function<std::string(int cells)> left;
  std::function<std::string(int rows)> down;  // never from the scroll region's bottom row
  std::function<std::string(int rows)> up;    // never from the scroll region's top row
};

// Remembers what the terminal shows (cells, attributes in force, cursor place
// and visibility) and sends only the difference. The attributes stay in force
// between updates, so a run of single changes in the same colours (typing in a
// field) costs the characters and little else. A band of rows that has moved up
// or down (a listing or a window scrolled by a line) is moved on the terminal by
// scrolling, when that is cheaper, and only the rows still different are sent.
// A blank cell (a space, 0 or 255, not blinking) shows nothing but its
// background, so it counts as shown when the terminal shows that background
// there, whatever foreground it was drawn in; runs of blanks are erased and runs
// of one glyph repeated where the terminal can, and rows a scroll brings in
// take the picture's background where the terminal erases in it. The changed
// cells go out in pieces of one pen each, those in one pen together where that
// spares pen changes, and the cursor takes the shortest way the terminal has.
class CellRenderer {
 public:
  // `glyphs`: how glyphs go out in the terminal's character set (UTF-8 unless told).
  explicit CellRenderer(ControlStrings strings, GlyphEncoder glyphs = {})
      : s_(std::move(strings)), glyphs_(std::move(glyphs)) {}

  // What the terminal shows is unknown: the next update clears and draws everything.
  void forget();

  // Bytes from what the terminal shows to `screen` drawn at `depth`. `colour`:
  // the terminal has colours (a monochrome picture is then light grey on black,
  // not the terminal's own colours). `blink`: the terminal can blink.
  std::string update(const Screen& screen, const CursorView& cursor, ColourDepth depth, ColourDepth colour,
                     bool blink);

  // Bytes that put the attributes back to normal, before someone else writes.
  std::string normal_attributes();

  // Someone else has written: which character set (normal or line drawing) is in force is unknown.
  void forget_character_set() { glyphs_.forget(); }

  // When the bottom-right cell of the terminal is the screen's last cell and
  // writing there would scroll (automatic margins without the xenl delay), it is left out.
  void set_last_cell_scrolls(bool scrolls) { last_cell_scrolls_ = scrolls; }

  // After writing the last column the cursor waits there until the next glyph,
  // when that would wrap it (automatic margins with xenl, as in today's
  // terminals); a carriage return ends the wait. Else it is not known there.
  void set_wrap_waits(bool waits) { wrap_waits_ = waits; }

  // The terminal's height: a scroll region is put back to all of it.
  void set_terminal_rows(int rows) { terminal_rows_ = rows; }

  // The terminal's width. Only on a terminal as wide as the screen are whole rows
  // erased in a background: a wider one keeps its own colours beside the screen.
  void set_terminal_cols(int cols) { terminal_cols_ = cols; }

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
  // What a blank drawn in `pen` shows, as a number; -1 for a cell that is not blank.
  static int blank_look(const Pen& pen);
  int blank_look(const Cell& c, ColourDepth depth, ColourDepth colour, bool blink) const;
  // The look of a blank the terminal erases in `pen`; -1 when it cannot be relied on.
  int erased_look(const Pen& pen) const;
  // Fills looks_ (the new picture's) and shown_looks_ (what the terminal shows).
  void take_looks(const Screen& screen, ColourDepth depth, ColourDepth colour, bool blink);
  bool looks_same(const Screen& screen, int index, int shown_index) const;
  void set_pen(std::string& out, const Pen& want);
  // The pen to draw a blank of `want`'s look in: the one in force where only the background must change.
  Pen blank_pen(const Pen& want) const;
  void move(std::string& out, int row, int col);
  // A cell's glyph, or a space where it shows as a blank.
  void append_glyph(std::string& out, const Cell& c, bool blank);
  // The shortest bytes that take the cursor from `from_row`, `from_col` (0: unknown) to `row`, `col`; 1-based.
  // `wrap_pending`: the cursor waits on the last column, where it has just written.
  std::string cursor_move(int from_row, int from_col, int row, int col, bool wrap_pending) const;
  // The same as the move strings it is made of, and its length.
  struct MovePlan {
    std::array<const std::string*, 3> parts{};
    std::size_t bytes = 0;
  };
  MovePlan plan_move(int from_row, int from_col, int row, int col, bool wrap_pending) const;
  enum class MoveKind { kAddress, kColumn, kRow, kRight, kLeft, kDown, kUp };
  static constexpr std::size_t kMoveKinds = 7;
  // One move string (an address by its cell index, the others by their count);
  // null when the terminal lacks it.
  const std::string* move_string(MoveKind kind, int n) const;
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
  void scroll_moved_rows(std::string& out, const Screen& screen, ColourDepth depth, ColourDepth colour, bool blink);
  // Bytes to bring shown row `row` to the picture's, roughly: the cells and a move for each run.
  int row_cost(const Screen& screen, int row, int shown_row, int fill_look) const;
  // The commonest blank of the picture that the terminal can erase in, as a cell; nothing when none.
  std::optional<Cell> erasing_blank(const Screen& screen, ColourDepth depth, ColourDepth colour, bool blink) const;
  // Writes the picture's cells from `col` of `row`; returns the column after the last one handled.
  int send_cells(std::string& out, const Screen& screen, int row, int col, ColourDepth depth, ColourDepth colour,
                 bool blink);

  // A stretch of one row to send, from `first` to `last` (1-based), in one pen:
  // glyphs in `pen` (when `has_pen`) and blanks of `look`.
  struct Piece {
    int row = 0;
    int first = 0;
    int last = 0;
    bool has_pen = false;
    Pen pen;
    int look = -1;
  };
  // The stretches of the picture that differ from what the terminal shows, in the order of the rows.
  std::vector<Piece> changed_pieces(const Screen& screen, ColourDepth depth, ColourDepth colour, bool blink) const;
  // Sends the pieces in an order that spares pen changes; each one once.
  void send_pieces(std::string& out, const Screen& screen, const std::vector<Piece>& pieces, ColourDepth depth,
                   ColourDepth colour, bool blink);
  void send_piece(std::string& out, const Screen& screen, const Piece& piece, ColourDepth depth, ColourDepth colour,
                  bool blink);
  // The bytes set_pen would send for `want` now, or from the pen `from`.
  std::size_t pen_change_bytes(const Pen& want);
  std::size_t pen_change_bytes(Pen from, Pen want);
  // Works the bytes out by set_pen from `from` (nothing: the pen in force unknown), sending nothing.
  std::size_t measured_pen_change(std::optional<Pen> from, const Pen& want);
  // A pen as one number (never 0): colours, direct ones too, and the attributes.
  static std::uint64_t pen_number(const Pen& p);

  ControlStrings s_;
  GlyphEncoder glyphs_;
  mutable std::array<std::vector<std::optional<std::string>>, kMoveKinds> move_cache_;
  mutable std::string uncached_move_;
  // The bytes of pen changes already worked out, by the pens from and to.
  struct PenChange {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    friend bool operator==(const PenChange&, const PenChange&) = default;
  };
  struct PenChangeHash {
    std::size_t operator()(const PenChange& c) const { return std::hash<std::uint64_t>()(c.from * 31 + c.to); }
  };
  std::unordered_map<PenChange, std::size_t, PenChangeHash> pen_changes_;
  Screen shown_;
  bool shown_valid_ = false;
  Pen pen_;
  bool pen_known_ = false;
  int row_ = 0;  // cursor, 1-based; 0: unknown
  int col_ = 0;
  int cursor_visible_ = -1;  // -1: unknown
  bool wrap_pending_ = false;  // the cursor waits on the last column of row_
  bool wrap_waits_ = false;
  bool last_cell_scrolls_ = false;
  int terminal_rows_ = 0;
  int terminal_cols_ = 0;
  // The look of the blanks a scroll brings in now; -1 when they must be sent whole.
  int scroll_fill_look_ = -1;
  // Blank looks of the picture being drawn and of what the terminal shows, by cell index.
  std::array<int, Screen::kRows * Screen::kCols> looks_{};
  std::array<int, Screen::kRows * Screen::kCols> shown_looks_{};
  // Rows a scroll has left blank on the terminal: every cell is sent again.
  std::array<bool, Screen::kRows + 1> stale_{};
};

}  // namespace platform
