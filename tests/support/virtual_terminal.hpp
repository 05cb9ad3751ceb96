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
  void feed(std::string_view bytes);

  const Cell& at(int col, int row) const { return cells_[static_cast<std::size_t>((row - 1) * cols_ + col - 1)]; }
  void set(int col, int row, const Cell& c) { cells_[static_cast<std::size_t>((row - 1) * cols_ + col - 1)] = c; }
  int cols() const { return cols_; }
  int cursor_col() const { return col_ + 1; }
  int cursor_row() const { return row_ + 1; }
  bool cursor_visible() const { return cursor_visible_; }
  const std::string& error() const { return error_; }

  // Whether two cells look the same: a space shows only its background (its
  // foreground when reversed, which bold may brighten), unless it blinks.
  static bool look_alike(const Cell& a, const Cell& b);

  // The first cell of rows 1..`rows` in which two terminals differ, as "col,row: a / b"; empty when none.
  static std::string first_difference(const VirtualTerminal& a, const VirtualTerminal& b, int rows);

 private:
  static std::string describe(const Pen& p);

  Cell& cell(int row, int col) { return cells_[static_cast<std::size_t>(row * cols_ + col)]; }
  // A cleared cell takes the background in force on a terminal with that habit.
  Cell blank() const {
    Cell c;
    if (background_erase_) c.pen.bg = pen_.bg;
    return c;
  }

  void scroll_up(int top, int bottom, int n);
  void scroll_down(int top, int bottom, int n);
  void line_feed();

  void put(std::string_view glyph);

  // The number a stand-in's digits give (as atoi reads them: 0 when there are none).
  static int number(std::string_view s) {
    int n = 0;
    std::from_chars(s.data(), s.data() + s.size(), n);
    return n;
  }
  // A move's count, one when left out.
  static int count(std::string_view s) { return s.empty() ? 1 : number(s); }

  void control(std::string_view c);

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
