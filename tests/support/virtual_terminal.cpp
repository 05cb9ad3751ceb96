// The virtual terminal's reading of the bytes, out of line: the test programs share one
// copy of it, which the sanitizer build compiles optimised (see tests/CMakeLists.txt).
#include "support/virtual_terminal.hpp"

namespace testing_support {

void VirtualTerminal::feed(std::string_view bytes) {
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

bool VirtualTerminal::look_alike(const Cell& a, const Cell& b) {
  if (a == b) return true;
  if (a.glyph != " " || b.glyph != " " || a.pen.blink || b.pen.blink || a.pen.reverse != b.pen.reverse) return false;
  return a.pen.reverse ? a.pen.fg == b.pen.fg && a.pen.bold == b.pen.bold : a.pen.bg == b.pen.bg;
}

std::string VirtualTerminal::first_difference(const VirtualTerminal& a, const VirtualTerminal& b, int rows) {
  for (int row = 1; row <= rows; ++row)
    for (int col = 1; col <= std::min(a.cols(), b.cols()); ++col)
      if (!look_alike(a.at(col, row), b.at(col, row)))
        return std::to_string(col) + "," + std::to_string(row) + ": '" + a.at(col, row).glyph + "' " +
               describe(a.at(col, row).pen) + " / '" + b.at(col, row).glyph + "' " + describe(b.at(col, row).pen);
  return {};
}

std::string VirtualTerminal::describe(const Pen& p) {
  return "fg" + std::to_string(p.fg) + " bg" + std::to_string(p.bg) + (p.bold ? " bold" : "") +
         (p.blink ? " blink" : "") + (p.reverse ? " reverse" : "");
}

void VirtualTerminal::scroll_up(int top, int bottom, int n) {
  for (int k = 0; k < n; ++k) {
    for (int r = top; r < bottom; ++r)
      for (int c = 0; c < cols_; ++c) cell(r, c) = cell(r + 1, c);
    for (int c = 0; c < cols_; ++c) cell(bottom, c) = blank();
  }
}

void VirtualTerminal::scroll_down(int top, int bottom, int n) {
  for (int k = 0; k < n; ++k) {
    for (int r = bottom; r > top; --r)
      for (int c = 0; c < cols_; ++c) cell(r, c) = cell(r - 1, c);
    for (int c = 0; c < cols_; ++c) cell(top, c) = blank();
  }
}

void VirtualTerminal::line_feed() {
  if (row_ == bottom_) scroll_up(top_, bottom_, 1);
  else if (row_ < rows_ - 1) ++row_;
}

void VirtualTerminal::put(std::string_view glyph) {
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

void VirtualTerminal::control(std::string_view c) {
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

}  // namespace testing_support
