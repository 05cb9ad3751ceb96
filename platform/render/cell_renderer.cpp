// The cell renderer: a cell-by-cell difference turned into cursor moves, attribute changes, glyphs,
// erased and repeated runs, and scrolled bands.
#include "cell_renderer.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A cursor move costs about this many bytes: the estimate that weighs scrolling against rewriting.
constexpr int kMoveBytes = 8;
// Changed cells this close together are one run: the gap is rewritten rather than jumped.
constexpr int kShortGap = 3;

bool blank_glyph(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }

std::size_t index_of(int col, int row) { return static_cast<std::size_t>((row - 1) * Screen::kCols + col - 1); }

const Cell* row_cells(const Screen& s, int row) { return &s.cells()[index_of(1, row)]; }

}  // namespace

void CellRenderer::forget() {
  shown_valid_ = false;
  pen_known_ = false;
  row_ = col_ = 0;
  wrap_pending_ = false;
  cursor_visible_ = -1;
  glyphs_.forget();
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

int CellRenderer::blank_look(const Pen& pen) {
  if (pen.blink) return -1;
  // Reversed, the blank shows the foreground (which bold may brighten); else the background.
  if (pen.reverse) return 1000 + 2 * (pen.fg + 2) + (pen.bold ? 1 : 0);
  return pen.bg + 2;
}

int CellRenderer::blank_look(const Cell& c, ColourDepth depth, ColourDepth colour, bool blink) const {
  if (!blank_glyph(c.ch) && !cell_look(c.attr, depth).blank) return -1;
  return blank_look(pen_for(c, depth, colour, blink));
}

int CellRenderer::erased_look(const Pen& pen) const {
  if (pen.reverse || pen.blink) return -1;
  // Without bce the terminal erases in its own background: the look of a blank in no colours.
  return s_.erase_in_background ? pen.bg + 2 : (pen.bg < 0 ? 1 : -1);
}

void CellRenderer::take_looks(const Screen& screen, ColourDepth depth, ColourDepth colour, bool blink) {
  // One look per attribute and kind of glyph, worked out once.
  std::array<int, 256> blank_by_attr{};
  std::array<int, 256> mono_blank_by_attr{};
  for (int a = 0; a < 256; ++a) {
    const auto attr = static_cast<std::uint8_t>(a);
    blank_by_attr[static_cast<std::size_t>(a)] = blank_look(Cell{' ', attr}, depth, colour, blink);
    mono_blank_by_attr[static_cast<std::size_t>(a)] = blank_look(Cell{'x', attr}, depth, colour, blink);
  }
  auto fill = [&](const Screen& s, std::array<int, Screen::kRows * Screen::kCols>& looks) {
    const auto& cells = s.cells();
    for (std::size_t i = 0; i < cells.size(); ++i)
      looks[i] = blank_glyph(cells[i].ch) ? blank_by_attr[cells[i].attr] : mono_blank_by_attr[cells[i].attr];
  };
  fill(screen, looks_);
  fill(shown_, shown_looks_);
}

bool CellRenderer::looks_same(const Screen& screen, int index, int shown_index) const {
  const auto i = static_cast<std::size_t>(index);
  const auto j = static_cast<std::size_t>(shown_index);
  return screen.cells()[i] == shown_.cells()[j] || (looks_[i] >= 0 && looks_[i] == shown_looks_[j]);
}

namespace {

// Appends an attribute sequence; two SGR sequences in a row become one ("\e[1m\e[34m" is "\e[1;34m",
// "\e[m\e[34m" is "\e[0;34m").
void append_attribute(std::string& out, std::size_t start, const std::string& sequence) {
  auto sgr = [](std::string_view s) {
    return s.size() >= 3 && s.starts_with("\x1b[") && s.back() == 'm' &&
           s.find_first_not_of("0123456789;", 2) == s.size() - 1;
  };
  const std::string_view before = std::string_view(out).substr(start);
  if (sgr(sequence) && !before.empty() && before.back() == 'm') {
    const std::size_t open = out.rfind("\x1b[");
    if (open != std::string::npos && open >= start && sgr(std::string_view(out).substr(open))) {
      out.pop_back();
      // An empty parameter list is 0; spelt out, it keeps its meaning beside the others.
      if (out.size() - open == 2) out += '0';
      out += ';';
      out.append(sequence, 2);
      return;
    }
  }
  out += sequence;
}

}  // namespace

void CellRenderer::set_pen(std::string& out, const Pen& want) {
  if (pen_known_ && pen_ == want) return;
  const std::size_t start = out.size();
  // Attributes can only be switched off all together, colours with them.
  if (!pen_known_ || (pen_.bold && !want.bold) || (pen_.blink && !want.blink) || (pen_.reverse && !want.reverse) ||
      (want.fg < 0 && pen_.fg >= 0) || (want.bg < 0 && pen_.bg >= 0)) {
    out += s_.normal;
    glyphs_.attributes_reset();
    pen_ = Pen{};
    pen_known_ = true;
  }
  if (want.bold && !pen_.bold) append_attribute(out, start, s_.bold);
  if (want.blink && !pen_.blink) append_attribute(out, start, s_.blink);
  if (want.reverse && !pen_.reverse) append_attribute(out, start, s_.reverse);
  if (want.fg >= 0 && want.fg != pen_.fg) append_attribute(out, start, s_.foreground(want.fg));
  if (want.bg >= 0 && want.bg != pen_.bg) append_attribute(out, start, s_.background(want.bg));
  pen_ = want;
}

CellRenderer::Pen CellRenderer::blank_pen(const Pen& want) const {
  // A blank shows its background only: the foreground in force may stay.
  if (!pen_known_ || pen_.reverse || pen_.blink || want.reverse || want.blink || pen_.fg < 0) return want;
  if (want.bg < 0 && pen_.bg >= 0) return want;
  Pen p = pen_;
  p.bg = want.bg;
  return p;
}

const std::string* CellRenderer::move_string(MoveKind kind, int n) const {
  // Each string is worked out once: the terminal's capabilities do not change.
  auto& cache = move_cache_[static_cast<std::size_t>(kind)];
  if (cache.empty()) cache.resize(kind == MoveKind::kAddress ? Screen::kRows * Screen::kCols : Screen::kCols + 1);
  if (n < 0 || static_cast<std::size_t>(n) >= cache.size()) return nullptr;
  std::optional<std::string>& slot = cache[static_cast<std::size_t>(n)];
  if (!slot) {
    switch (kind) {
      case MoveKind::kAddress: slot = s_.move(n / Screen::kCols, n % Screen::kCols); break;
      case MoveKind::kColumn: slot = s_.to_column ? s_.to_column(n) : std::string(); break;
      case MoveKind::kRow: slot = s_.to_row ? s_.to_row(n) : std::string(); break;
      case MoveKind::kRight: slot = s_.right ? s_.right(n) : std::string(); break;
      case MoveKind::kLeft: slot = s_.left ? s_.left(n) : std::string(); break;
      case MoveKind::kDown: slot = s_.down ? s_.down(n) : std::string(); break;
      case MoveKind::kUp: slot = s_.up ? s_.up(n) : std::string(); break;
    }
  }
  return slot->empty() ? nullptr : &*slot;
}

CellRenderer::MovePlan CellRenderer::plan_move(int from_row, int from_col, int row, int col, bool wrap_pending) const {
  MovePlan best;
  if (row >= 1 && row <= Screen::kRows && col >= 1 && col <= Screen::kCols) {
    best.parts[0] = move_string(MoveKind::kAddress, (row - 1) * Screen::kCols + col - 1);
  } else {
    // Off the screen's cells: an address worked out now, and the only way there.
    uncached_move_ = s_.move(row - 1, col - 1);
    return MovePlan{{&uncached_move_}, uncached_move_.size()};
  }
  best.bytes = best.parts[0] ? best.parts[0]->size() : 0;
  if (row == 1 && col == 1 && !s_.home.empty() && s_.home.size() < best.bytes) best = MovePlan{{&s_.home}, s_.home.size()};
  if (from_row <= 0 || from_col <= 0) return best;
  if (wrap_pending) {
    // A carriage return first ends the wait at the last column; then down or up, and along the row.
    if (s_.line_start.empty()) return best;
    from_col = 1;
    if (row == from_row && col == 1) return MovePlan{{&s_.line_start}, s_.line_start.size()};
  }
  // From a known place: a way along the column and one along the row, each the
  // shortest the terminal has; a part the terminal lacks stays out.
  auto shorter = [](const std::string* a, const std::string* b) { return !a || (b && b->size() < a->size()) ? b : a; };
  const std::string* vertical = nullptr;
  if (row != from_row) {
    vertical = move_string(MoveKind::kRow, row - 1);
    vertical = shorter(vertical, move_string(row > from_row ? MoveKind::kDown : MoveKind::kUp, std::abs(row - from_row)));
    if (!vertical) return best;
  }
  std::array<const std::string*, 2> horizontal{};
  std::size_t horizontal_bytes = 0;
  if (col != from_col) {
    horizontal[0] = move_string(MoveKind::kColumn, col - 1);
    horizontal[0] = shorter(horizontal[0], move_string(col > from_col ? MoveKind::kRight : MoveKind::kLeft,
                                                       std::abs(col - from_col)));
    horizontal_bytes = horizontal[0] ? horizontal[0]->size() : 0;
    if (col < from_col && !s_.line_start.empty()) {
      // Back to the row's start, and on from there.
      const std::string* on = col == 1 ? nullptr : move_string(MoveKind::kRight, col - 1);
      const std::size_t bytes = s_.line_start.size() + (on ? on->size() : 0);
      if ((col == 1 || on) && (!horizontal[0] || bytes < horizontal_bytes)) {
        horizontal = {&s_.line_start, on};
        horizontal_bytes = bytes;
      }
    }
    if (!horizontal[0]) return best;
  }
  if (wrap_pending) {
    // From column 1 the way along the row is a single move.
    const std::size_t bytes = s_.line_start.size() + (vertical ? vertical->size() : 0) + horizontal_bytes;
    if (bytes < best.bytes) best = MovePlan{{&s_.line_start, vertical, horizontal[0]}, bytes};
    return best;
  }
  const std::size_t bytes = (vertical ? vertical->size() : 0) + horizontal_bytes;
  if (bytes < best.bytes) best = MovePlan{{vertical, horizontal[0], horizontal[1]}, bytes};
  return best;
}

std::string CellRenderer::cursor_move(int from_row, int from_col, int row, int col, bool wrap_pending) const {
  const MovePlan plan = plan_move(from_row, from_col, row, col, wrap_pending);
  std::string out;
  for (const std::string* part : plan.parts)
    if (part) out += *part;
  return out;
}

void CellRenderer::move(std::string& out, int row, int col) {
  // A cursor waiting on the last column would put the next glyph on the next row.
  if (row_ == row && col_ == col && !wrap_pending_) return;
  out += cursor_move(row_, col_, row, col, wrap_pending_);
  row_ = row;
  col_ = col;
  wrap_pending_ = false;
}

int CellRenderer::row_cost(const Screen& screen, int row, int shown_row, int fill_look) const {
  int cost = 0;
  int last_sent = -Screen::kCols;
  const int base = static_cast<int>(index_of(1, row));
  const int shown_base = static_cast<int>(index_of(1, shown_row));
  for (int c = 0; c < Screen::kCols; ++c) {
    const bool same = shown_row > 0 ? looks_same(screen, base + c, shown_base + c)
                                    : fill_look >= 0 && looks_[static_cast<std::size_t>(base + c)] == fill_look;
    if (same) continue;
    cost += c - last_sent > kShortGap + 1 ? kMoveBytes + 1 : c - last_sent;
    last_sent = c;
  }
  return cost;
}

std::optional<Cell> CellRenderer::erasing_blank(const Screen& screen, ColourDepth depth, ColourDepth colour,
                                                bool blink) const {
  // Blanks counted by their look (many attributes look alike), each with a cell that has it.
  struct Count {
    int look = -1;
    int cells = 0;
    Cell example;
  };
  std::array<Count, 16> counts{};  // a picture has few looks of blank; the rest are left out
  for (std::size_t i = 0; i < screen.cells().size(); ++i) {
    const int look = looks_[i];
    if (look < 0) continue;
    for (Count& c : counts) {
      if (c.look == look || c.look < 0) {
        if (c.look < 0) c = Count{look, 0, screen.cells()[i]};
        ++c.cells;
        break;
      }
    }
  }
  std::optional<Cell> best;
  int best_count = 0;
  for (const Count& c : counts) {
    if (c.look < 0 || c.cells <= best_count) continue;
    const Pen pen = pen_for(c.example, depth, colour, blink);
    if (erased_look(pen) != c.look) continue;
    best = Cell{' ', c.example.attr};
    best_count = c.cells;
  }
  return best;
}

CellRenderer::Shift CellRenderer::best_shift(const Screen& screen) const {
  constexpr int kRows = Screen::kRows;
  // The bytes each row would cost without scrolling, and their running sums.
  std::array<int, kRows + 1> direct{};
  std::array<int, kRows + 1> sum{};
  int rows_differing = 0;
  for (int r = 1; r <= kRows; ++r) {
    direct[static_cast<std::size_t>(r)] = stale_[static_cast<std::size_t>(r)] ? row_cost(screen, r, 0, -1)
                                                                              : row_cost(screen, r, r, -1);
    sum[static_cast<std::size_t>(r)] = sum[static_cast<std::size_t>(r - 1)] + direct[static_cast<std::size_t>(r)];
    rows_differing += direct[static_cast<std::size_t>(r)] > 0;
  }
  Shift best;
  if (rows_differing < 3) return best;
  // The rows a scroll brings in: written onto blanks of the fill's look, or whole.
  std::array<int, kRows + 1> incoming{};
  for (int r = 1; r <= kRows; ++r) incoming[static_cast<std::size_t>(r)] = row_cost(screen, r, 0, scroll_fill_look_);
  std::array<int, kRows + 1> incoming_sum{};
  for (int r = 1; r <= kRows; ++r)
    incoming_sum[static_cast<std::size_t>(r)] =
        incoming_sum[static_cast<std::size_t>(r - 1)] + incoming[static_cast<std::size_t>(r)];
  auto span = [](const std::array<int, kRows + 1>& sums, int from, int to) {
    return sums[static_cast<std::size_t>(to)] - sums[static_cast<std::size_t>(from - 1)];
  };
  // With automatic margins that scroll, the last cell is never written: no scroll may reach it.
  const int lowest = last_cell_scrolls_ ? kRows - 1 : kRows;
  for (int lines = 1; lines < lowest; ++lines) {
    for (int up = 0; up <= 1; ++up) {
      // moved[r]: row r of the new picture is the shown row `lines` below (up) or above it.
      std::array<bool, kRows + 2> moved{};
      for (int r = 1; r <= lowest; ++r) {
        const int from = up ? r + lines : r - lines;
        bool same = from >= 1 && from <= lowest && !stale_[static_cast<std::size_t>(from)];
        const int base = static_cast<int>(index_of(1, r));
        const int from_base = static_cast<int>(index_of(1, std::clamp(from, 1, kRows)));
        for (int c = 0; same && c < Screen::kCols; ++c) same = looks_same(screen, base + c, from_base + c);
        moved[static_cast<std::size_t>(r)] = same;
      }
      for (int a = 1; a <= lowest; ++a) {
        for (int b = a; b <= lowest && moved[static_cast<std::size_t>(b)]; ++b) {
          // The moved rows cost nothing; the rows brought in cost theirs instead of what they cost now.
          const int gain = up ? span(sum, a, b + lines) - span(incoming_sum, b + 1, b + lines)
                              : span(sum, a - lines, b) - span(incoming_sum, a - lines, a - 1);
          if (gain > best.gain) best = up ? Shift{a, b + lines, lines, gain} : Shift{a - lines, b, -lines, gain};
        }
      }
    }
  }
  return best;
}

std::string CellRenderer::shift_sequence(const Shift& shift) const {
  const int n = std::abs(shift.lines);
  // A scroll region and line feeds (ind, ri), or lines deleted at one end of the
  // band and as many inserted at the other, which puts the rows below it back in
  // their places: whichever is shorter.
  std::string region;
  if (s_.scroll_region && s_.scroll_forward && s_.scroll_reverse && terminal_rows_ >= Screen::kRows) {
    region += s_.scroll_region(shift.top - 1, shift.bottom - 1);
    if (shift.lines > 0) {
      region += s_.move(shift.bottom - 1, 0) + s_.scroll_forward(n);
    } else {
      region += s_.move(shift.top - 1, 0) + s_.scroll_reverse(n);
    }
    region += s_.scroll_region(0, terminal_rows_ - 1);
  }
  std::string lines;
  if (s_.delete_lines && s_.insert_lines) {
    const int gone = shift.lines > 0 ? shift.top : shift.bottom - n + 1;
    const int made = shift.lines > 0 ? shift.bottom - n + 1 : shift.top;
    lines += s_.move(gone - 1, 0) + s_.delete_lines(n) + s_.move(made - 1, 0) + s_.insert_lines(n);
  }
  if (region.empty()) return lines;
  if (lines.empty()) return region;
  return lines.size() < region.size() ? lines : region;
}

void CellRenderer::scroll_moved_rows(std::string& out, const Screen& screen, ColourDepth depth, ColourDepth colour,
                                     bool blink) {
  // The rows a scroll brings in take the pen's background where the terminal
  // erases in it and the terminal is no wider than the screen; else they are
  // in the terminal's own colours, which no cell of a colour picture has.
  std::optional<Cell> fill;
  if (!s_.erase_in_background || terminal_cols_ == Screen::kCols) fill = erasing_blank(screen, depth, colour, blink);
  Pen fill_pen;
  if (fill) fill_pen = blank_pen(pen_for(*fill, depth, colour, blink));
  if (fill && !s_.erase_in_background) fill_pen = Pen{};
  scroll_fill_look_ = fill ? erased_look(fill_pen) : -1;
  const Shift shift = best_shift(screen);
  if (shift.lines == 0) return;
  const std::string seq = shift_sequence(shift);
  const Pen pen_before = pen_;
  const bool pen_known_before = pen_known_;
  const GlyphEncoder::Mode glyph_mode_before = glyphs_.mode();
  std::string pen_change;
  set_pen(pen_change, fill_pen);
  if (seq.empty() || static_cast<std::size_t>(shift.gain) <= seq.size() + pen_change.size() + s_.normal.size()) {
    pen_ = pen_before;  // not worth it: nothing was sent
    pen_known_ = pen_known_before;
    glyphs_.set_mode(glyph_mode_before);
    return;
  }
  out += pen_change;
  out += seq;
  row_ = col_ = 0;  // setting a scroll region homes the cursor on some terminals
  wrap_pending_ = false;
  auto brought_in = [&](int r) {
    if (fill) {
      std::fill_n(&shown_.at(1, r), Screen::kCols, Cell{' ', fill->attr});
    } else {
      stale_[static_cast<std::size_t>(r)] = true;
    }
  };
  if (shift.lines > 0) {
    for (int r = shift.top; r <= shift.bottom; ++r) {
      if (r + shift.lines <= shift.bottom) {
        std::copy_n(row_cells(shown_, r + shift.lines), Screen::kCols, &shown_.at(1, r));
        stale_[static_cast<std::size_t>(r)] = stale_[static_cast<std::size_t>(r + shift.lines)];
      } else {
        stale_[static_cast<std::size_t>(r)] = false;
        brought_in(r);
      }
    }
  } else {
    for (int r = shift.bottom; r >= shift.top; --r) {
      if (r + shift.lines >= shift.top) {
        std::copy_n(row_cells(shown_, r + shift.lines), Screen::kCols, &shown_.at(1, r));
        stale_[static_cast<std::size_t>(r)] = stale_[static_cast<std::size_t>(r + shift.lines)];
      } else {
        stale_[static_cast<std::size_t>(r)] = false;
        brought_in(r);
      }
    }
  }
  take_looks(screen, depth, colour, blink);
}

void CellRenderer::append_glyph(std::string& out, const Cell& c, bool blank) {
  glyphs_.append(out, blank || blank_glyph(c.ch) ? std::uint8_t{' '} : c.ch);
}

int CellRenderer::send_cells(std::string& out, const Screen& screen, int row, int col, ColourDepth depth,
                             ColourDepth colour, bool blink) {
  const bool stale = stale_[static_cast<std::size_t>(row)];
  auto needed = [&](int c) {
    const auto i = static_cast<int>(index_of(c, row));
    return stale || !looks_same(screen, i, i);
  };
  // The last cell is never written where that would scroll.
  const int last_col = last_cell_scrolls_ && row == Screen::kRows ? Screen::kCols - 1 : Screen::kCols;
  const Cell& c = screen.at(col, row);
  const int look = looks_[index_of(col, row)];
  const Pen pen = pen_for(c, depth, colour, blink);

  // A short gap of unchanged cells in the pen's colours is cheaper rewritten than jumped.
  if (row_ == row && col_ < col && col - col_ < kMoveBytes && pen_known_) {
    std::string gap;
    const GlyphEncoder::Mode glyph_mode_before = glyphs_.mode();
    bool fits = true;
    for (int g = col_; g < col && fits; ++g) {
      const Cell& gc = screen.at(g, row);
      const int gap_look = looks_[index_of(g, row)];
      fits = pen_for(gc, depth, colour, blink) == pen_ || (gap_look >= 0 && gap_look == blank_look(pen_));
      append_glyph(gap, gc, cell_look(gc.attr, depth).blank);
    }
    if (fits && gap.size() < plan_move(row_, col_, row, col, false).bytes) {
      out += gap;
      col_ = col;
    } else {
      glyphs_.set_mode(glyph_mode_before);
    }
  }

  // The run of cells from here that look alike: blanks of this look, or this very cell.
  int run_end = col;  // last column of the run
  int last_needed = col;
  for (int k = col + 1; k <= Screen::kCols; ++k) {
    const bool alike = look >= 0 ? looks_[index_of(k, row)] == look : screen.at(k, row) == c;
    if (!alike) break;
    run_end = k;
    if (needed(k)) last_needed = k;
  }
  bool later_change = false;
  for (int k = run_end + 1; k <= last_col && !later_change; ++k) later_change = needed(k);

  // Blanks erased: the cursor stays, so cells after them cost a move.
  if (look >= 0 && s_.erase_cells && erased_look(pen) == look && last_needed > col) {
    const std::string erase = s_.erase_cells(run_end - col + 1);
    const std::size_t cost = erase.size() + (later_change ? plan_move(row, col, row, run_end + 1, false).bytes : 0);
    if (cost < static_cast<std::size_t>(last_needed - col + 1)) {
      move(out, row, col);
      set_pen(out, blank_pen(pen));
      out += erase;
      for (int k = col; k <= run_end; ++k) shown_.at(k, row) = screen.at(k, row);
      return run_end + 1;
    }
  }

  move(out, row, col);
  set_pen(out, look >= 0 ? blank_pen(pen) : pen);
  const bool blank = cell_look(c.attr, depth).blank;
  const std::size_t before_glyph = out.size();
  append_glyph(out, c, blank);
  int end = col;
  // One glyph repeated, up to the last cell that needs it, where that is shorter
  // than writing it again: a glyph of one byte of the normal set on every terminal
  // that repeats, one of several bytes (UTF-8) where the terminal repeats those too.
  const int repeat_end = std::min(last_needed, last_col);
  const std::uint8_t glyph = blank || blank_glyph(c.ch) ? ' ' : c.ch;
  const bool one_byte = glyphs_.single_byte(glyph);
  if (s_.repeat_last && repeat_end > col && (one_byte || (s_.repeat_any_glyph && !glyphs_.uses_alternate()))) {
    const std::string repeat = s_.repeat_last(repeat_end - col);
    const std::size_t glyph_bytes = one_byte ? 1 : out.size() - before_glyph;
    if (repeat.size() < static_cast<std::size_t>(repeat_end - col) * glyph_bytes) {
      out += repeat;
      end = repeat_end;
    }
  }
  for (int k = col; k <= end; ++k) shown_.at(k, row) = screen.at(k, row);
  // Past the last column the cursor stands beside the screen on a wider
  // terminal, waits on the last column where the terminal wraps only at the
  // next glyph, and is not known elsewhere.
  wrap_pending_ = false;
  if (end < Screen::kCols || terminal_cols_ > Screen::kCols) {
    col_ = end + 1;
  } else if (wrap_waits_) {
    wrap_pending_ = true;
  } else {
    row_ = col_ = 0;
  }
  return end + 1;
}

std::vector<CellRenderer::Piece> CellRenderer::changed_pieces(const Screen& screen, ColourDepth depth,
                                                               ColourDepth colour, bool blink) const {
  std::vector<Piece> pieces;
  for (int row = 1; row <= Screen::kRows; ++row) {
    const bool stale = stale_[static_cast<std::size_t>(row)];
    auto needed = [&](int col) {
      const int i = static_cast<int>(index_of(col, row));
      return stale || !looks_same(screen, i, i);
    };
    for (int col = 1; col <= Screen::kCols;) {
      if (!needed(col)) {
        ++col;
        continue;
      }
      Piece piece{row, col, col, false, Pen{}, looks_[index_of(col, row)]};
      if (piece.look < 0) {
        piece.has_pen = true;
        piece.pen = pen_for(screen.at(col, row), depth, colour, blink);
        piece.look = blank_look(piece.pen);
      }
      // On over the cells drawn in the same pen, blanks of its look among them.
      int k = col + 1;
      for (; k <= Screen::kCols; ++k) {
        const int look = looks_[index_of(k, row)];
        bool fits = look >= 0 && look == piece.look;
        if (look < 0) {
          const Pen pen = pen_for(screen.at(k, row), depth, colour, blink);
          fits = piece.has_pen ? pen == piece.pen : blank_look(pen) == piece.look;
          if (fits && !piece.has_pen) {
            piece.has_pen = true;
            piece.pen = pen;
          }
        }
        if (!fits) break;
        if (needed(k)) piece.last = k;
      }
      pieces.push_back(piece);
      col = k;
    }
  }
  return pieces;
}

std::uint64_t CellRenderer::pen_number(const Pen& p) {
  return (static_cast<std::uint64_t>(p.fg + 2) << 28) | (static_cast<std::uint64_t>(p.bg + 2) << 3) |
         (p.bold ? 4u : 0u) | (p.blink ? 2u : 0u) | (p.reverse ? 1u : 0u);
}

std::size_t CellRenderer::pen_change_bytes(const Pen& want) {
  return pen_known_ ? pen_change_bytes(pen_, want) : measured_pen_change(std::nullopt, want);
}

std::size_t CellRenderer::measured_pen_change(std::optional<Pen> from, const Pen& want) {
  const Pen pen_before = pen_;
  const bool pen_known_before = pen_known_;
  const GlyphEncoder::Mode glyph_mode_before = glyphs_.mode();
  if (from) pen_ = *from;
  pen_known_ = from.has_value();
  std::string bytes;
  set_pen(bytes, want);
  // Nothing was sent: the pen and the character set in force are as they were.
  pen_ = pen_before;
  pen_known_ = pen_known_before;
  glyphs_.set_mode(glyph_mode_before);
  return bytes.size();
}

std::size_t CellRenderer::pen_change_bytes(Pen from, Pen want) {
  // By value: either may be pen_ itself, which is set to `from` meanwhile.
  if (from == want) return 0;
  const PenChange change{pen_number(from), pen_number(want)};
  if (const auto known = pen_changes_.find(change); known != pen_changes_.end()) return known->second;
  const std::size_t bytes = measured_pen_change(from, want);
  // Few pens meet in one picture; with direct colours there may be many, so the memory is kept small.
  if (pen_changes_.size() >= 4096) pen_changes_.clear();
  pen_changes_.emplace(change, bytes);
  return bytes;
}

void CellRenderer::send_pieces(std::string& out, const Screen& screen, const std::vector<Piece>& pieces,
                               ColourDepth depth, ColourDepth colour, bool blink) {
  // In the order of the rows, except that a piece in the pen in force comes
  // first where reaching it costs less than changing the pen: a window's
  // shadow or a highlighted word is drawn with the others of its colours, not
  // between two colour changes on every row.
  struct Group {
    std::vector<std::size_t> members;  // in the order of the rows
    std::size_t next = 0;              // the first that may not be sent yet
  };
  // Pieces with glyphs by their pen, pieces of blanks only by their look.
  auto key_of_pen = [](const Pen& p) { return pen_number(p) | std::uint64_t{1} << 63; };
  auto key_of_look = [](int look) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(look)); };
  std::vector<Group> groups;
  std::unordered_map<std::uint64_t, std::size_t> group_of;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    const auto [g, added] = group_of.try_emplace(p.has_pen ? key_of_pen(p.pen) : key_of_look(p.look), groups.size());
    if (added) groups.emplace_back();
    groups[g->second].members.push_back(i);
  }
  std::vector<bool> sent(pieces.size(), false);
  auto first_unsent = [&](std::optional<std::size_t> g) -> std::optional<std::size_t> {
    if (!g) return std::nullopt;
    Group& group = groups[*g];
    while (group.next < group.members.size() && sent[group.members[group.next]]) ++group.next;
    if (group.next == group.members.size()) return std::nullopt;
    return group.members[group.next];
  };
  auto group_for = [&](std::uint64_t key) -> std::optional<std::size_t> {
    const auto g = group_of.find(key);
    if (g == group_of.end()) return std::nullopt;
    return g->second;
  };
  // The groups drawn in the pen in force, looked up again when it changes.
  Pen grouped_pen;
  bool grouped = false;
  std::optional<std::size_t> pen_group, look_group;
  // The pen a piece starts in, from the pen in force.
  auto start_pen = [&](const Piece& p) {
    const Pen pen = pen_for(screen.at(p.first, p.row), depth, colour, blink);
    return looks_[index_of(p.first, p.row)] >= 0 ? blank_pen(pen) : pen;
  };
  // The bytes to start on a piece, or `limit` or more when that is all that matters.
  auto cost = [&](const Piece& p, std::size_t limit) {
    const std::size_t pen_bytes = pen_change_bytes(start_pen(p));
    if ((row_ == p.row && col_ == p.first && !wrap_pending_) || pen_bytes >= limit) return pen_bytes;
    return pen_bytes + plan_move(row_, col_, p.row, p.first, wrap_pending_).bytes;
  };
  // The first unsent piece from an index on (pieces.size() when none), skipping sent ones once.
  std::vector<std::size_t> onward(pieces.size() + 1);
  for (std::size_t i = 0; i < onward.size(); ++i) onward[i] = i;
  auto unsent_from = [&](std::size_t i) {
    std::size_t root = i;
    while (onward[root] != root) root = onward[root];
    while (onward[i] != root) i = std::exchange(onward[i], root);
    return root;
  };
  for (std::size_t left = pieces.size(); left > 0; --left) {
    const std::size_t next = unsent_from(0);
    std::size_t best = next;
    std::size_t best_cost = cost(pieces[next], std::string::npos);
    if (best_cost > 0 && pen_known_) {
      // Changing the pen for the next piece may mean changing it back for the
      // one after; a piece in the pen in force costs instead the move to it now
      // and, about as much, a move back to the skipped piece later.
      const Piece& p = pieces[next];
      const Pen after = p.has_pen ? p.pen : start_pen(p);
      if (const std::size_t then_index = unsent_from(next + 1); then_index < pieces.size() && !(after == pen_)) {
        const Piece& then = pieces[then_index];
        if (then.has_pen ? then.pen == pen_ : then.look == blank_look(pen_)) best_cost += pen_change_bytes(after, pen_);
      }
      if (!grouped || !(grouped_pen == pen_)) {
        pen_group = group_for(key_of_pen(pen_));
        look_group = group_for(key_of_look(blank_look(pen_)));
        grouped_pen = pen_;
        grouped = true;
      }
      for (const std::optional<std::size_t> candidate : {first_unsent(pen_group), first_unsent(look_group)}) {
        if (!candidate || *candidate == best) continue;
        const Piece& c = pieces[*candidate];
        const std::size_t pen_bytes = pen_change_bytes(start_pen(c));
        if (pen_bytes >= best_cost) continue;
        const std::size_t move_bytes = row_ == c.row && col_ == c.first && !wrap_pending_
                                           ? 0
                                           : plan_move(row_, col_, c.row, c.first, wrap_pending_).bytes;
        if (pen_bytes + 2 * move_bytes < best_cost) {
          best = *candidate;
          best_cost = pen_bytes + 2 * move_bytes;
        }
      }
    }
    send_piece(out, screen, pieces[best], depth, colour, blink);
    sent[best] = true;
    onward[best] = best + 1;
  }
}

void CellRenderer::send_piece(std::string& out, const Screen& screen, const Piece& piece, ColourDepth depth,
                              ColourDepth colour, bool blink) {
  const int row = piece.row;
  const bool stale = stale_[static_cast<std::size_t>(row)];
  for (int col = piece.first; col <= piece.last;) {
    const int i = static_cast<int>(index_of(col, row));
    if (!stale && looks_same(screen, i, i)) {
      ++col;
      continue;
    }
    if (last_cell_scrolls_ && row == Screen::kRows && col == Screen::kCols) {
      // Writing the last cell would scroll; a blank there can still be erased.
      const Pen pen = pen_for(screen.at(col, row), depth, colour, blink);
      const int look = looks_[static_cast<std::size_t>(i)];
      if (look >= 0 && s_.erase_cells && erased_look(pen) == look) {
        move(out, row, col);
        set_pen(out, blank_pen(pen));
        out += s_.erase_cells(1);
      }
      ++col;
      continue;
    }
    col = send_cells(out, screen, row, col, depth, colour, blink);
  }
}

std::string CellRenderer::update(const Screen& screen, const CursorView& cursor, ColourDepth depth,
                                 ColourDepth colour, bool blink) {
  std::string out;
  if (!shown_valid_) {
    // Cleared in the picture's commonest blank where the terminal erases in it
    // and shows nothing beside the screen; else in normal attributes, and every
    // cell a colour picture has is sent.
    shown_valid_ = true;
    pen_known_ = false;
    take_looks(screen, depth, colour, blink);
    std::optional<Cell> fill;
    if (!s_.erase_in_background || (terminal_cols_ == Screen::kCols && terminal_rows_ == Screen::kRows))
      fill = erasing_blank(screen, depth, colour, blink);
    Pen fill_pen = fill && s_.erase_in_background ? pen_for(*fill, depth, colour, blink) : Pen{};
    set_pen(out, fill_pen);
    out += s_.clear;
    row_ = col_ = 1;
    wrap_pending_ = false;
    if (fill) {
      shown_.fill(*fill);
      stale_.fill(false);
    } else {
      stale_.fill(true);
    }
    take_looks(screen, depth, colour, blink);
  } else {
    take_looks(screen, depth, colour, blink);
    scroll_moved_rows(out, screen, depth, colour, blink);
  }
  send_pieces(out, screen, changed_pieces(screen, depth, colour, blink), depth, colour, blink);
  shown_ = screen;
  stale_.fill(false);
  // Whatever else writes to the terminal writes in its normal character set.
  glyphs_.leave(out);
  // The terminal's cursor stands where the learner reads when a dialogue says so,
  // else where the console's is; shown or hidden as the console's.
  if (cursor.visible) {
    if (cursor.has_reading()) move(out, cursor.reading_row, cursor.reading_col);
    else move(out, cursor.row, cursor.col);
    if (cursor_visible_ != 1) out += s_.show_cursor;
    cursor_visible_ = 1;
  } else {
    if (cursor_visible_ != 0) {
      out += s_.hide_cursor;
      cursor_visible_ = 0;
    }
    if (cursor.has_reading()) move(out, cursor.reading_row, cursor.reading_col);
  }
  return out;
}

std::string CellRenderer::normal_attributes() {
  std::string out;
  glyphs_.leave(out);
  if (!pen_known_ || !(pen_ == Pen{})) {
    out += s_.normal;
    glyphs_.attributes_reset();
  }
  pen_ = Pen{};
  pen_known_ = true;
  return out;
}

}  // namespace platform
