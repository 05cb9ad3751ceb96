// The PC's colours: the 16 of the VGA's default palette, how terminals are asked for them, and colour depths.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// How many colours a terminal can be asked for, and how.
enum class ColourDepth { kMono, kColour8, kColour16, kColour256, kTrueColour };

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

}  // namespace platform
