// Resizing the framebuffer for a display so that thin lines survive.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/framebuffer.hpp"
#include "platform/render/half_blocks.hpp"

namespace platform::graphics {

// The frame as width x height pixels, row by row. Each pixel covers a block of
// the frame and takes the colour most of that block's non-background pixels
// have (the lower colour number on a tie); only an empty block is background.
// Growing, each pixel repeats the frame pixel under it.
std::vector<std::uint8_t> resample(const Framebuffer& frame, int width, int height);

// The largest size of the frame's proportions that fits width x height.
struct Size {
  int width;
  int height;
};
Size fit(const Framebuffer& frame, int width, int height);

// The frame over cols x rows half-block cells, row by row (see resample for the colours).
std::vector<CellColours> half_block_cells(const Framebuffer& frame, int cols, int rows);

}  // namespace platform::graphics
