// Pixels shown in text cells: each cell two pixels, the upper half block in two colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen/palette.hpp"


namespace platform::graphics {

struct CellColours {
  std::uint8_t top;
  std::uint8_t bottom;
  friend bool operator==(const CellColours&, const CellColours&) = default;
};

// How a cell shows its two pixels: half blocks in two colours, or, where the
// terminal's character set has no block glyphs (a locale that is not UTF-8), a
// blank in one of them, a lit pixel before black.
enum class CellPixels { kHalfBlocks, kBackgroundOnly };

// The text that turns the cells `shown` into `next` on the terminal: only the
// cells that differ, each reached by cursor addressing. With `shown` empty,
// every cell. Leaves the terminal's colours set to whatever the last cell needed.
std::string half_block_update(const std::vector<CellColours>& shown, const std::vector<CellColours>& next, int cols,
                              int rows, ColourDepth depth, CellPixels pixels = CellPixels::kHalfBlocks);

}  // namespace platform::graphics
