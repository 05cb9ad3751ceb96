// The cell renderer: a cell-by-cell difference turned into cursor moves, attribute changes and glyphs.
#include "terminal_renderer.hpp"

#include "platform/text/cp437.hpp"

namespace platform {

// Turns a screen into the bytes that bring the terminal from the picture last shown to the new
// one. For each changed cell, update has move place the cursor, set_pen switch attributes and
// append_glyph add the character. Last screen, pen, cursor position and visibility are remembered
// between calls, so returned strings must be written whole and in order. When that memory no
// longer matches the terminal, forget drops it and the next update clears and repaints.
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
  // A look without a foreground on a terminal that has colour gets 7 on 0 explicitly, not the
  // terminal's own defaults.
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
    // Normal drops the colours too, so the lines below send again what is still wanted: bold 7 on
    // 0 to plain 7 on 0 gives normal, then both colours.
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
    // Attributes go back to normal before the clear, since many terminals fill erased cells with
    // the current background.
    set_pen(out, Pen{});
    out += s_.clear;
    row_ = col_ = 1;
  }
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      const Cell& c = screen.at(col, row);
      if (shown_valid_ && c == shown_.at(col, row)) continue;
      if (last_cell_scrolls_ && row == Screen::kRows && col == Screen::kCols) continue;
      // A short gap of unchanged cells in the pen's colours is cheaper rewritten than jumped.
      if (row_ == row && col_ < col && col - col_ <= 3 && pen_known_) {
        // With the cursor at column 10 and the next change at 13, cells 10 to 12 are rewritten if
        // they share the pen and take fewer bytes than the move.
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
        // Zero matches no real position, so the next move is always sent.
        row_ = col_ = 0;
      } else {
        ++col_;
      }
    }
  }
  shown_ = screen;
  shown_valid_ = true;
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
