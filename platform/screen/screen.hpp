// Screen: the 80x25 text screen as cells of (CP437 byte, attribute byte), the video memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class Screen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  // Positions are 1-based, column before row.
  static constexpr bool contains(int col, int row) { return col >= 1 && col <= kCols && row >= 1 && row <= kRows; }
  Cell& at(int col, int row) { return cells_[index(col, row)]; }
  const Cell& at(int col, int row) const { return cells_[index(col, row)]; }
  void fill(Cell c) { cells_.fill(c); }
  const std::array<Cell, kCols * kRows>& cells() const { return cells_; }

  // One row's characters as UTF-8 glyphs (trailing blanks kept), for tests and goldens.
  std::string row_text(int row) const;
  // One row's attributes as two hex digits a cell.
  std::string row_attrs(int row) const;
  // 25 rows of characters, then 25 rows of attributes, each row ended by a line feed.
  std::string snapshot() const;

  friend bool operator==(const Screen&, const Screen&) = default;

 private:
  static constexpr std::size_t index(int col, int row) {
    return static_cast<std::size_t>((row - 1) * kCols + (col - 1));
  }
  std::array<Cell, kCols * kRows> cells_{};
};

}  // namespace platform
