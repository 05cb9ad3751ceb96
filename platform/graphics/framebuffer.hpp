// Framebuffer: the emulated graphics screen, one PC colour number a pixel, and its drawing operations.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::graphics {

// Coordinates are pixels, (0, 0) at the top left, y growing downwards. Colour 0
// is the background. Everything drawn outside the screen is clipped away.
class Framebuffer {
 public:
  Framebuffer(int width, int height, int colours);

  int width() const { return width_; }
  int height() const { return height_; }
  int max_x() const { return width_ - 1; }
  int max_y() const { return height_ - 1; }
  int max_colour() const { return colours_ - 1; }

  // The colour of a pixel; 0 outside the screen.
  int at(int x, int y) const;
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // Colours outside 0..max_colour wrap round, as a colour register would take them.
  void put_pixel(int x, int y, int colour);

  int colour() const { return colour_; }
  void set_colour(int colour) { colour_ = wrap(colour); }

  // Every pixel to the background; the current position back to (0, 0).
  void clear();

  int current_x() const { return x_; }
  int current_y() const { return y_; }
  void move_to(int x, int y);
  // A Bresenham line in the drawing colour from the current position to (x, y),
  // both ends included; (x, y) becomes the current position. Returns the number
  // of pixels it set on the screen.
  int line_to(int x, int y);

  // Changes whenever a pixel may have changed, so a display knows when to redraw.
  std::uint64_t version() const { return version_; }

 private:
  int wrap(int colour) const;
  void set(int x, int y, int colour) {
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        static_cast<std::uint8_t>(colour);
  }

  int width_;
  int height_;
  int colours_;
  std::vector<std::uint8_t> pixels_;
  int colour_;
  int x_ = 0;
  int y_ = 0;
  std::uint64_t version_ = 0;
};

}  // namespace platform::graphics
