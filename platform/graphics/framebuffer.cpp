// The framebuffer's pixels and its clipped Bresenham lines.
#include "framebuffer.hpp"

#include <algorithm>
#include <cstdlib>

namespace platform::graphics {

namespace {
// Products of two coordinate spans can pass 64 bits when the ends lie far off the screen.
__extension__ using Wide = __int128;
}  // namespace

Framebuffer::Framebuffer(int width, int height, int colours)
    : width_(width),
      height_(height),
      colours_(colours),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0),
      colour_(colours - 1) {}

int Framebuffer::wrap(int colour) const { return ((colour % colours_) + colours_) % colours_; }

int Framebuffer::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Framebuffer::put_pixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  set(x, y, wrap(colour));
  ++version_;
}

void Framebuffer::clear() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  x_ = 0;
  y_ = 0;
  ++version_;
}

void Framebuffer::move_to(int x, int y) {
  x_ = x;
  y_ = y;
}

int Framebuffer::line_to(int x1, int y1) {
  const std::int64_t x0 = x_, y0 = y_;
  x_ = x1;
  y_ = y1;
  // Pixel i of the line lies i steps along the major axis from the start, and
  // the minor coordinate is the rounded exact one: a closed form, so the steps
  // that fall off the screen can be skipped without walking them.
  const std::int64_t dx = x1 - x0, dy = y1 - y0;
  const std::int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  const bool x_major = adx >= ady;
  const std::int64_t major = x_major ? adx : ady, minor = x_major ? ady : adx;
  const int s_major = (x_major ? dx : dy) < 0 ? -1 : 1;
  const int s_minor = (x_major ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t m0 = x_major ? x0 : y0, n0 = x_major ? y0 : x0;
  const std::int64_t major_limit = (x_major ? width_ : height_) - 1;
  const std::int64_t minor_limit = (x_major ? height_ : width_) - 1;

  // Steps whose major coordinate lies on the screen.
  std::int64_t first = s_major > 0 ? -m0 : m0 - major_limit;
  std::int64_t last = s_major > 0 ? major_limit - m0 : m0;
  first = std::max<std::int64_t>(first, 0);
  last = std::min(last, major);

  int drawn = 0;
  for (std::int64_t i = first; i <= last; ++i) {
    const auto offset =
        major == 0 ? 0 : static_cast<std::int64_t>((Wide{2} * i * minor + major) / (Wide{2} * major));
    const std::int64_t n = n0 + s_minor * offset;
    if (n < 0 || n > minor_limit) continue;
    const std::int64_t m = m0 + s_major * i;
    if (x_major) set(static_cast<int>(m), static_cast<int>(n), colour_);
    else set(static_cast<int>(n), static_cast<int>(m), colour_);
    ++drawn;
  }
  if (drawn > 0) ++version_;
  return drawn;
}

}  // namespace platform::graphics
