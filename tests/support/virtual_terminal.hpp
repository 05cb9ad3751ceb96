// VirtualTerminal: a small terminal in memory that carries out the readable stand-in control
// strings of the renderer tests, so a test can check what a terminal would show.
#pragma once

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/cell_renderer.hpp"

namespace testing_support {

// The stand-ins: <row,col> moves (0-based), <fN> <bN> colours, <0> normal, <B> bold,
// <K> blink, <R> reverse, <C> clear, <S> <H> cursor shown or hidden, <rT-B> a scroll
// region, <UN> <DN> scrolling up or down at the region's edge, <dlN> <ilN> lines
// deleted or inserted at the cursor's row, <EN> N cells erased from the cursor, <*N> the
// last glyph written N more times, <A> <N> the alternate (line-drawing) character set
// entered or left. With the shorter moves: <hm> home, a carriage return,
// <xN> <yN> column and row (0-based), <+N> <-N> <vN> <^N> right, left, down and up (<+>
// one right), a backspace and a line feed; each as long as its usual ANSI form, so that
// the renderer chooses among them as on a terminal (only <row,col> is one byte shorter).
inline platform::ControlStrings stand_in_strings() {
  platform::ControlStrings s;
  s.move = [](int row, int col) { return "<" + std::to_string(row) + "," + std::to_string(col) + ">"; };
  s.foreground = [](int c) { return "<f" + std::to_string(c) + ">"; };
  s.background = [](int c) { return "<b" + std::to_string(c) + ">"; };
  s.normal = "<0>";
  s.bold = "<B>";
  s.blink = "<K>";
  s.reverse = "<R>";
  s.clear = "<C>";
  s.show_cursor = "<S>";
  s.hide_cursor = "<H>";
  return s;
}

enum class Scrolling { kRegion, kLines, kNone };

// Whether the terminal erases runs of cells and repeats glyphs, and in which background it erases.
enum class Erasing { kNone, kCellsAndRepeats, kCellsAndRepeatsInBackground };

// Whether the cursor is moved by address only, also relative to where it stands, or that
// without the column and row addresses (hpa, vpa) as on older terminals.
enum class Moves { kAddressOnly, kAll, kRelativeOnly };

// The stand-ins with as many of the row-moving capabilities as the terminal is given.
inline platform::ControlStrings stand_in_strings(Scrolling how, Erasing erasing = Erasing::kNone,
                                                 Moves moves = Moves::kAddressOnly) {
  platform::ControlStrings s = stand_in_strings();
  if (moves != Moves::kAddressOnly) {
    // A counted form or the one-step form repeated, whichever is shorter, as a terminal's are.
    auto steps = [](std::string name, std::string one) {
      return [name, one](int n) {
        std::string counted = "<" + name + std::to_string(n) + ">";
        if (one.empty() || counted.size() <= one.size() * static_cast<std::size_t>(n)) return counted;
        std::string repeated;
        for (int i = 0; i < n; ++i) repeated += one;
        return repeated;
      };
    };
    s.home = "<hm>";
    s.line_start = "\r";
    if (moves == Moves::kAll) {
      s.to_column = [](int col) { return "<x" + std::to_string(col) + ">"; };
      s.to_row = [](int row) { return "<y" + std::to_string(row) + ">"; };
    }
    s.right = steps("+", "<+>");
    s.left = steps("-", "\b");
    s.down = steps("v", "\n");
    s.up = steps("^", "");
  }
  if (erasing != Erasing::kNone) {
    s.erase_cells = [](int n) { return "<E" + std::to_string(n) + ">"; };
    s.repeat_last = [](int n) { return "<*" + std::to_string(n) + ">"; };
  }
  s.erase_in_background = erasing == Erasing::kCellsAndRepeatsInBackground;
  auto counted = [](std::string name) { return [name](int n) { return "<" + name + std::to_string(n) + ">"; }; };
  if (how == Scrolling::kRegion) {
    s.scroll_region = [](int top, int bottom) { return "<r" + std::to_string(top) + "-" + std::to_string(bottom) + ">"; };
    s.scroll_forward = counted("U");
    s.scroll_reverse = counted("D");
  }
  if (how != Scrolling::kNone) {
    s.delete_lines = counted("dl");
    s.insert_lines = counted("il");
  }
  return s;
}

// Automatic margins: writing the last column either leaves the cursor there until
// the next character (most terminals today) or moves on at once, scrolling at the bottom.
enum class Margins { kWrapOnNextCharacter, kWrapAtOnce };

class VirtualTerminal {
 public:
  struct Pen {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  struct Cell {
    std::string glyph = " ";
    Pen pen;
    friend bool operator==(const Cell&, const Cell&) = default;
  };

  // A terminal of `cols` columns (80 or more) and `rows` rows. `background_erase`:
  // cells it clears, erases or scrolls in take the background in force; else its own.
  VirtualTerminal(int rows, Margins margins, int cols = 80, bool background_erase = false)
      : rows_(rows),
        cols_(cols),
        margins_(margins),
        background_erase_(background_erase),
        cells_(static_cast<std::size_t>(rows_ * cols_)) {
    bottom_ = rows_ - 1;
  }

  // Glyphs arrive in UTF-8, or one byte each (a locale's older character set).
  enum class Glyphs { kUtf8, kSingleBytes };
  void set_glyphs(Glyphs glyphs) { glyphs_ = glyphs; }
  // True while the alternate character set is in force.
  bool alternate() const { return alternate_; }
  // A glyph written in the alternate set: its byte after a shift-out.
  static std::string alternate_glyph(char c) { return std::string("\x0e") + c; }

  // Carries out the bytes; a stand-in it does not know fails the test through `error`.
  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\b') {
        // A carriage return, line feed or backspace ends a pending wrap; a line
        // feed on the scroll region's bottom row scrolls it.
        wrap_pending_ = false;
        last_glyph_.clear();
        if (bytes[i] == '\r') col_ = 0;
        else if (bytes[i] == '\n') line_feed();
        else col_ = std::max(0, col_ - 1);
        ++i;
        continue;
      }
      if (bytes[i] == '<') {
        const std::size_t end = bytes.find('>', i);
        if (end == std::string_view::npos) {
          error_ += "unended control string; ";
          return;
        }
        control(bytes.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
      std::size_t n = 1;
      const auto lead = static_cast<unsigned char>(bytes[i]);
      if (glyphs_ == Glyphs::kSingleBytes) n = 1;
      else if (lead >= 0xF0) n = 4;
      else if (lead >= 0xE0) n = 3;
      else if (lead >= 0xC0) n = 2;
      // Line drawing is a set of its own for the letters; a space is a space in either.
      const std::string_view glyph = bytes.substr(i, n);
      if (alternate_ && glyph != " ") {
        const char shifted[] = {'\x0e', glyph[0]};
        put(std::string_view(shifted, 2));
      } else {
        put(glyph);
      }
      i += n;
    }
  }

  const Cell& at(int col, int row) const { return cells_[static_cast<std::size_t>((row - 1) * cols_ + col - 1)]; }
  void set(int col, int row, const Cell& c) { cells_[static_cast<std::size_t>((row - 1) * cols_ + col - 1)] = c; }
  int cols() const { return cols_; }
  int cursor_col() const { return col_ + 1; }
  int cursor_row() const { return row_ + 1; }
  bool cursor_visible() const { return cursor_visible_; }
  const std::string& error() const { return error_; }

  // Whether two cells look the same: a space shows only its background (its
  // foreground when reversed, which bold may brighten), unless it blinks.
  static bool look_alike(const Cell& a, const Cell& b) {
    if (a == b) return true;
    if (a.glyph != " " || b.glyph != " " || a.pen.blink || b.pen.blink || a.pen.reverse != b.pen.reverse) return false;
    return a.pen.reverse ? a.pen.fg == b.pen.fg && a.pen.bold == b.pen.bold : a.pen.bg == b.pen.bg;
  }

  // The first cell of rows 1..`rows` in which two terminals differ, as "col,row: a / b"; empty when none.
  static std::string first_difference(const VirtualTerminal& a, const VirtualTerminal& b, int rows) {
    for (int row = 1; row <= rows; ++row)
      for (int col = 1; col <= std::min(a.cols(), b.cols()); ++col)
        if (!look_alike(a.at(col, row), b.at(col, row)))
          return std::to_string(col) + "," + std::to_string(row) + ": '" + a.at(col, row).glyph + "' " +
                 describe(a.at(col, row).pen) + " / '" + b.at(col, row).glyph + "' " + describe(b.at(col, row).pen);
    return {};
  }

 private:
  static std::string describe(const Pen& p) {
    return "fg" + std::to_string(p.fg) + " bg" + std::to_string(p.bg) + (p.bold ? " bold" : "") +
           (p.blink ? " blink" : "") + (p.reverse ? " reverse" : "");
  }

  Cell& cell(int row, int col) { return cells_[static_cast<std::size_t>(row * cols_ + col)]; }
  // A cleared cell takes the background in force on a terminal with that habit.
  Cell blank() const {
    Cell c;
    if (background_erase_) c.pen.bg = pen_.bg;
    return c;
  }

  void scroll_up(int top, int bottom, int n) {
    for (int k = 0; k < n; ++k) {
      for (int r = top; r < bottom; ++r)
        for (int c = 0; c < cols_; ++c) cell(r, c) = cell(r + 1, c);
      for (int c = 0; c < cols_; ++c) cell(bottom, c) = blank();
    }
  }
  void scroll_down(int top, int bottom, int n) {
    for (int k = 0; k < n; ++k) {
      for (int r = bottom; r > top; --r)
        for (int c = 0; c < cols_; ++c) cell(r, c) = cell(r - 1, c);
      for (int c = 0; c < cols_; ++c) cell(top, c) = blank();
    }
  }
  void line_feed() {
    if (row_ == bottom_) scroll_up(top_, bottom_, 1);
    else if (row_ < rows_ - 1) ++row_;
  }

  void put(std::string_view glyph) {
    last_glyph_ = glyph;
    if (wrap_pending_) {
      wrap_pending_ = false;
      col_ = 0;
      line_feed();
    }
    // Written in place: the cell's own string takes the glyph without a temporary cell.
    Cell& written = cell(row_, col_);
    written.glyph = glyph;
    written.pen = pen_;
    if (col_ < cols_ - 1) {
      ++col_;
    } else if (margins_ == Margins::kWrapOnNextCharacter) {
      wrap_pending_ = true;
    } else {
      col_ = 0;
      line_feed();
    }
  }

  // The number a stand-in's digits give (as atoi reads them: 0 when there are none).
  static int number(std::string_view s) {
    int n = 0;
    std::from_chars(s.data(), s.data() + s.size(), n);
    return n;
  }
  // A move's count, one when left out.
  static int count(std::string_view s) { return s.empty() ? 1 : number(s); }

  void control(std::string_view c) {
    // A repeat applies to the glyph right before it: any other control string in
    // between voids it. A pending wrap waits through attribute changes and the
    // cursor shown or hidden, as on the terminals that have it; anything else ends it.
    const bool attribute = c == "0" || c == "B" || c == "K" || c == "R" || c == "S" || c == "H" ||
                           (!c.empty() && (c[0] == 'f' || c[0] == 'b'));
    if (c.empty() || c[0] != '*') {
      if (!attribute) wrap_pending_ = false;
      if (!c.empty()) last_glyph_.clear();
    }
    if (c == "0") pen_ = Pen{};
    else if (c == "A") alternate_ = true;
    else if (c == "N") alternate_ = false;
    else if (c == "B") pen_.bold = true;
    else if (c == "K") pen_.blink = true;
    else if (c == "R") pen_.reverse = true;
    else if (c == "S") cursor_visible_ = true;
    else if (c == "H") cursor_visible_ = false;
    else if (c == "hm") row_ = col_ = 0;
    else if (c[0] == '+') col_ = std::min(cols_ - 1, col_ + count(c.substr(1)));
    else if (c[0] == '-') col_ = std::max(0, col_ - count(c.substr(1)));
    // Moving up or down stops at the scroll region's edge, from inside it.
    else if (c[0] == 'v') row_ = std::min(row_ <= bottom_ ? bottom_ : rows_ - 1, row_ + count(c.substr(1)));
    else if (c[0] == '^') row_ = std::max(row_ >= top_ ? top_ : 0, row_ - count(c.substr(1)));
    else if (c[0] == 'x') col_ = std::min(cols_ - 1, number(c.substr(1)));
    else if (c[0] == 'y') row_ = std::min(rows_ - 1, number(c.substr(1)));
    else if (c == "C") {
      for (Cell& x : cells_) x = blank();
      row_ = col_ = 0;
    } else if (c[0] == 'f') pen_.fg = number(c.substr(1));
    else if (c[0] == 'b') pen_.bg = number(c.substr(1));
    else if (c[0] == 'r') {
      const std::size_t dash = c.find('-');
      top_ = number(c.substr(1, dash - 1));
      bottom_ = number(c.substr(dash + 1));
      row_ = col_ = 0;  // setting a region homes the cursor
    } else if (c[0] == 'U') scroll_up(top_, bottom_, number(c.substr(1)));
    else if (c[0] == 'D') scroll_down(top_, bottom_, number(c.substr(1)));
    else if (c[0] == 'E') {
      // Erasing moves nothing: the cursor stays, no wrap is pending.
      for (int k = col_; k < std::min(cols_, col_ + number(c.substr(1))); ++k) cell(row_, k) = blank();
    } else if (c[0] == '*') {
      // Repeating is writing the glyph again, wrapping as writing does.
      if (!last_glyph_.empty()) {
        const std::string glyph = last_glyph_;
        for (int k = number(c.substr(1)); k > 0; --k) put(glyph);
      } else {
        error_ += "repeat without a glyph before it; ";
      }
    } else if (c.starts_with("dl")) scroll_up(row_, bottom_, number(c.substr(2)));
    else if (c.starts_with("il")) scroll_down(row_, bottom_, number(c.substr(2)));
    else if (const std::size_t comma = c.find(','); comma != std::string_view::npos) {
      row_ = number(c.substr(0, comma));
      col_ = number(c.substr(comma + 1));
    } else {
      error_ += "unknown control string <" + std::string(c) + ">; ";
    }
  }

  int rows_;
  int cols_;
  Margins margins_;
  bool background_erase_;
  std::vector<Cell> cells_;
  std::string last_glyph_;  // the glyph written last, for a repeat
  Glyphs glyphs_ = Glyphs::kUtf8;
  bool alternate_ = false;
  int row_ = 0;
  int col_ = 0;
  bool wrap_pending_ = false;
  int top_ = 0;
  int bottom_ = 0;
  Pen pen_;
  bool cursor_visible_ = true;
  std::string error_;
};

}  // namespace testing_support
