// Block resampling by the most frequent non-background colour.
#include "resample.hpp"

#include <algorithm>
#include <array>

namespace platform::graphics {

namespace {

// Source span [first, end) of target pixel i out of n over a source of size m; never empty.
struct Span {
  int first;
  int end;
};
// Neighbouring spans meet, since the end for i is the first for i + 1, so shrinking counts each
// source pixel exactly once. With n = 3 and m = 10 the spans are [0,3), [3,6) and [6,10). Growing,
// the division can give an empty span, which the max widens to one pixel: n = 4, m = 2 reads
// source pixels 0, 0, 1, 1.
Span span(int i, int n, int m) {
  const int first = static_cast<int>(static_cast<long long>(i) * m / n);
  const int end = static_cast<int>(static_cast<long long>(i + 1) * m / n);
  return {first, std::max(end, first + 1)};
}

}  // namespace

std::vector<std::uint8_t> resample(const Framebuffer& frame, int width, int height) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)));
  const auto& px = frame.pixels();
  const int fw = frame.width(), fh = frame.height();
  std::vector<Span> columns(static_cast<std::size_t>(std::max(width, 0)));
  for (int x = 0; x < width; ++x) columns[static_cast<std::size_t>(x)] = span(x, width, fw);
  // Shared by all target pixels, so each must hand it on all zero.
  std::array<int, 256> count{};
  std::size_t o = 0;
  for (int y = 0; y < height; ++y) {
    const Span rows = span(y, height, fh);
    for (int x = 0; x < width; ++x) {
      const Span cols = columns[static_cast<std::size_t>(x)];
      int best = 0, best_count = 0;
      for (int sy = rows.first; sy < rows.end; ++sy) {
        const std::uint8_t* line = px.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(fw);
        for (int sx = cols.first; sx < cols.end; ++sx) {
          const int c = line[sx];
          if (c == 0) continue;
          const int n = ++count[static_cast<std::size_t>(c)];
          // The tie rule makes the result independent of scan order: for 5, 5, 3, 3 the second 3
          // draws level at 2 and wins as the lower number.
          if (n > best_count || (n == best_count && c < best)) {
            best = c;
            best_count = n;
          }
        }
      }
      out[o++] = static_cast<std::uint8_t>(best);
      // Resets just the counters this block touched, by walking it again; an empty block touched
      // none.
      if (best_count > 0)
        for (int sy = rows.first; sy < rows.end; ++sy) {
          const std::uint8_t* line = px.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(fw);
          for (int sx = cols.first; sx < cols.end; ++sx) count[line[sx]] = 0;
        }
    }
  }
  return out;
}

Size fit(const Framebuffer& frame, int width, int height) {
  const long long fw = frame.width(), fh = frame.height();
  // Compares the proportions by cross-multiplying in 64 bits, without fractions. For a 640 x 480
  // frame in 800 x 480, 384000 > 307200, so height limits and the result is 640 x 480.
  if (width * fh <= height * fw) return {width, static_cast<int>(width * fh / fw)};
  return {static_cast<int>(height * fw / fh), height};
}

std::vector<CellColours> half_block_cells(const Framebuffer& frame, int cols, int rows) {
  const std::vector<std::uint8_t> px = resample(frame, cols, rows * 2);
  std::vector<CellColours> cells(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      // The cell's lower pixel lies one pixel row, cols entries, further on: with 80 columns, row
      // 1, col 3 pairs pixels 163 and 243.
      const std::size_t top = static_cast<std::size_t>(2 * row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col);
      cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col)] =
          CellColours{px[top], px[top + static_cast<std::size_t>(cols)]};
    }
  return cells;
}

}  // namespace platform::graphics
