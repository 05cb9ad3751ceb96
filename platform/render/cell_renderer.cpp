// The cell renderer: a cell-by-cell difference turned into cursor moves, attribute changes and glyphs.
#include "cell_renderer.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/text/cp437.hpp"

namespace platform {

void CellRenderer::forget() {
  shown_valid_ = false;
  pen_known_ = false;
  row_ = col_ = 0;
  cursor_visible_ = -1;
}

CellRenderer::Pen CellRenderer::pen_for(const Cell& c, ColourDepth depth, ColourDepth colour, bool blink) const {
  const CellLook look = cell_look(c.attr, depth);
  Pen p;
  p.fg = look.fg;
  p.bg = look.bg;
  if (p.fg < 0 && colour != ColourDepth::kMono) {
    p.fg = terminal_colour(7, colour);
    p.bg = terminal_colour(0, colour);
  }
  p.bold = look.bold;
  p.blink = look.blink && blink;
  p.reverse = look.reverse;
  return p;
}

void CellRenderer::set_pen(std::string& out, const Pen& want) {
  if (pen_known_ && pen_ == want) return;
  // Attributes can only be switched off all together, colours with them.
  if (!pen_known_ || (pen_.bold && !want.bold) || (pen_.blink && !want.blink) || (pen_.reverse && !want.reverse) ||
      (want.fg < 0 && pen_.fg >= 0) || (want.bg < 0 && pen_.bg >= 0)) {
    out += s_.normal;
    pen_ = Pen{};
    pen_known_ = true;
  }
  if (want.bold && !pen_.bold) out += s_.bold;
  if (want.blink && !pen_.blink) out += s_.blink;
  if (want.reverse && !pen_.reverse) out += s_.reverse;
  if (want.fg >= 0 && want.fg != pen_.fg) out += s_.foreground(want.fg);
  if (want.bg >= 0 && want.bg != pen_.bg) out += s_.background(want.bg);
  pen_ = want;
}

void CellRenderer::move(std::string& out, int row, int col) {
  if (row_ == row && col_ == col) return;
  out += s_.move(row - 1, col - 1);
  row_ = row;
  col_ = col;
}

namespace {

const Cell* row_cells(const Screen& s, int row) {
  return &s.cells()[static_cast<std::size_t>((row - 1) * Screen::kCols)];
}

bool same_row(const Screen& a, int row_a, const Screen& b, int row_b) {
  const Cell* x = row_cells(a, row_a);
  return std::equal(x, x + Screen::kCols, row_cells(b, row_b));
}

}  // namespace

CellRenderer::Shift CellRenderer::best_shift(const Screen& screen) const {
  constexpr int kRows = Screen::kRows;
  // The cells each row would send without scrolling, and their running sums.
  std::array<int, kRows + 1> differ{};
  std::array<int, kRows + 1> sum{};
  int rows_differing = 0;
  for (int r = 1; r <= kRows; ++r) {
    const Cell* x = row_cells(screen, r);
    const Cell* y = row_cells(shown_, r);
    for (int c = 0; c < Screen::kCols; ++c) differ[r] += x[c] == y[c] ? 0 : 1;
    sum[r] = sum[r - 1] + differ[r];
    rows_differing += differ[r] > 0;
  }
  Shift best;
  if (rows_differing < 3) return best;
  // Writing a row a scroll has left blank costs its unchanged cells as well.
  auto blank_cost = [&](int from, int to) { return (to - from + 1) * Screen::kCols - (sum[to] - sum[from - 1]); };
  // With automatic margins that scroll, the last cell is never written: no scroll may reach it.
  const int lowest = last_cell_scrolls_ ? kRows - 1 : kRows;
  for (int lines = 1; lines < lowest; ++lines) {
    for (int up = 0; up <= 1; ++up) {
      // moved[r]: row r of the new picture is the shown row `lines` below (up) or above it.
      std::array<bool, kRows + 2> moved{};
      for (int r = 1; r <= lowest; ++r) {
        const int from = up ? r + lines : r - lines;
        moved[r] = from >= 1 && from <= lowest && same_row(screen, r, shown_, from);
      }
      for (int a = 1; a <= lowest; ++a) {
        for (int b = a; b <= lowest && moved[b]; ++b) {
          const int gain = sum[b] - sum[a - 1] - (up ? blank_cost(b + 1, b + lines) : blank_cost(a - lines, a - 1));
          if (gain > best.gain) best = up ? Shift{a, b + lines, lines, gain} : Shift{a - lines, b, -lines, gain};
        }
      }
    }
  }
  return best;
}

std::string CellRenderer::shift_sequence(const Shift& shift) const {
  const int n = std::abs(shift.lines);
  std::string out;
  if (s_.scroll_region && s_.scroll_forward && s_.scroll_reverse && terminal_rows_ >= Screen::kRows) {
    out += s_.scroll_region(shift.top - 1, shift.bottom - 1);
    if (shift.lines > 0) {
      out += s_.move(shift.bottom - 1, 0) + s_.scroll_forward(n);
    } else {
      out += s_.move(shift.top - 1, 0) + s_.scroll_reverse(n);
    }
    out += s_.scroll_region(0, terminal_rows_ - 1);
  } else if (s_.delete_lines && s_.insert_lines) {
    // Lines deleted at one end of the band and as many inserted at the other: the
    // rows below it come back to their places.
    const int gone = shift.lines > 0 ? shift.top : shift.bottom - n + 1;
    const int made = shift.lines > 0 ? shift.bottom - n + 1 : shift.top;
    out += s_.move(gone - 1, 0) + s_.delete_lines(n) + s_.move(made - 1, 0) + s_.insert_lines(n);
  }
  return out;
}

void CellRenderer::scroll_moved_rows(std::string& out, const Screen& screen) {
  const Shift shift = best_shift(screen);
  if (shift.lines == 0) return;
  const std::string seq = shift_sequence(shift);
  // The attributes are set again afterwards: a scroll must save more than that too.
  if (seq.empty() || static_cast<std::size_t>(shift.gain) <= seq.size() + 2 * s_.normal.size()) return;
  // The rows a scroll brings in take the current background on many terminals;
  // in normal attributes they match the terminal's columns beyond the screen.
  out += normal_attributes();
  out += seq;
  row_ = col_ = 0;  // setting a scroll region homes the cursor on some terminals
  if (shift.lines > 0) {
    for (int r = shift.top; r <= shift.bottom; ++r) {
      if (r + shift.lines <= shift.bottom) {
        std::copy_n(row_cells(shown_, r + shift.lines), Screen::kCols, &shown_.at(1, r));
      } else {
        stale_[static_cast<std::size_t>(r)] = true;
      }
    }
  } else {
    for (int r = shift.bottom; r >= shift.top; --r) {
      if (r + shift.lines >= shift.top) {
        std::copy_n(row_cells(shown_, r + shift.lines), Screen::kCols, &shown_.at(1, r));
      } else {
        stale_[static_cast<std::size_t>(r)] = true;
      }
    }
  }
}

static void append_glyph(std::string& out, const Cell& c, bool blank) {
  if (blank || c.ch == 0) {
    out += ' ';
  } else {
    cp437::append_utf8(out, cp437::kGlyph[c.ch]);
  }
}

std::string CellRenderer::update(const Screen& screen, const CursorView& cursor, ColourDepth depth,
                                 ColourDepth colour, bool blink) {
  std::string out;
  if (!shown_valid_) {
    pen_known_ = false;
    set_pen(out, Pen{});
    out += s_.clear;
    row_ = col_ = 1;
  } else {
    scroll_moved_rows(out, screen);
  }
  for (int row = 1; row <= Screen::kRows; ++row) {
    const bool stale = stale_[static_cast<std::size_t>(row)];
    for (int col = 1; col <= Screen::kCols; ++col) {
      const Cell& c = screen.at(col, row);
      if (shown_valid_ && !stale && c == shown_.at(col, row)) continue;
      if (last_cell_scrolls_ && row == Screen::kRows && col == Screen::kCols) continue;
      // A short gap of unchanged cells in the pen's colours is cheaper rewritten than jumped.
      if (row_ == row && col_ < col && col - col_ <= 3 && pen_known_) {
        std::string gap;
        bool fits = true;
        for (int g = col_; g < col && fits; ++g) {
          const Cell& gc = screen.at(g, row);
          fits = pen_for(gc, depth, colour, blink) == pen_;
          append_glyph(gap, gc, cell_look(gc.attr, depth).blank);
        }
        if (fits && gap.size() < s_.move(row - 1, col - 1).size()) {
          out += gap;
          col_ = col;
        }
      }
      move(out, row, col);
      set_pen(out, pen_for(c, depth, colour, blink));
      append_glyph(out, c, cell_look(c.attr, depth).blank);
      // Past the last column terminals differ on where the cursor is.
      if (col == Screen::kCols) {
        row_ = col_ = 0;
      } else {
        ++col_;
      }
    }
  }
  shown_ = screen;
  shown_valid_ = true;
  stale_.fill(false);
  if (cursor.visible) {
    move(out, cursor.row, cursor.col);
    if (cursor_visible_ != 1) out += s_.show_cursor;
    cursor_visible_ = 1;
  } else if (cursor_visible_ != 0) {
    out += s_.hide_cursor;
    cursor_visible_ = 0;
  }
  return out;
}

std::string CellRenderer::normal_attributes() {
  std::string out;
  if (!pen_known_ || !(pen_ == Pen{})) out = s_.normal;
  pen_ = Pen{};
  pen_known_ = true;
  return out;
}

}  // namespace platform
