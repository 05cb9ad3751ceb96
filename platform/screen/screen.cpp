// Text dumps of the screen model for tests and golden files.
#include "screen.hpp"

#include "platform/text/cp437.hpp"

namespace platform {

// Turns the cell grid into plain text: snapshot() stacks every row's characters first, then every
// row's attributes, using the two row helpers.
std::string Screen::row_text(int row) const {
  std::string bytes;
  for (int col = 1; col <= kCols; ++col) bytes += static_cast<char>(at(col, row).ch);
  return cp437::to_utf8(bytes);
}

std::string Screen::row_attrs(int row) const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int col = 1; col <= kCols; ++col) {
    const auto a = at(col, row).attr;
    // High nibble first, so background and blink precede the foreground: 0x1F prints as "1F".
    out += kHex[a >> 4];
    out += kHex[a & 15];
  }
  return out;
}

std::string Screen::snapshot() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) out += row_text(row) + '\n';
  for (int row = 1; row <= kRows; ++row) out += row_attrs(row) + '\n';
  return out;
}

}  // namespace platform
