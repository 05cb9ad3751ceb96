// The 16 colours of the VGA's default palette and how terminals are asked for them.
#pragma once

#include <array>
#include <cstdint>

namespace platform::graphics {

struct Rgb {
  std::uint8_t r, g, b;
};

// PC colour numbers 0..15: black, blue, green, cyan, red, magenta, brown, light grey,
// dark grey, and the bright forms.
inline constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// The nearest colours of the 256-colour set's fixed part (its cube and greys),
// which no theme changes, so brown stays brown.
inline constexpr std::array<int, 16> kVga256 = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};

// ANSI numbers red as 1 and blue as 4, the PC the other way round.
constexpr int ansi_colour(int pc) { return (pc & 8) | (pc & 1) << 2 | (pc & 2) | (pc & 4) >> 2; }

}  // namespace platform::graphics
