// Showing the framebuffer as an image: the sixel and kitty graphics protocols.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::graphics {

// A sixel image of indexed pixels (width x height, row by row) in the 16 VGA
// colours, every pixel painted, background included.
std::string sixel_image(const std::vector<std::uint8_t>& pixels, int width, int height);

// A kitty graphics image (id 1) of indexed pixels in the VGA colours, placed at
// the cursor without moving it, replacing the image sent before. With cols and
// rows above 0 the terminal scales it to that many cells.
std::string kitty_image(const std::vector<std::uint8_t>& pixels, int width, int height, int cols = 0, int rows = 0);

// Removes every kitty image from the screen.
inline constexpr const char* kKittyDeleteAll = "\x1b_Ga=d,d=A,q=2\x1b\\";

}  // namespace platform::graphics
