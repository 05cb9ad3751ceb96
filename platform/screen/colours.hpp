// How a cell's attribute byte looks on a terminal of a given colour depth: colours, bold, blink.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/screen/palette.hpp"

namespace platform {

// How colours are named to the terminal: by number from its palette, or as red, green and blue.
enum class ColourModel { kIndexed, kDirect };

// True when COLORTERM says the terminal takes red, green and blue ("truecolor", "24bit").
bool colorterm_is_direct(std::string_view colorterm);

// The depth to draw with, from the terminal's colour and pair counts (0 or
// less: none), the value of NO_COLOR (empty when it is unset) and how the
// terminal takes colours. A terminal of direct colour still needs the 8 colours
// and 64 pairs of a colour terminal, so that NO_COLOR and a monochrome entry win.
ColourDepth choose_colour_depth(int colours, int colour_pairs, std::string_view no_color,
                                ColourModel model = ColourModel::kIndexed);

// The terminal colour number of PC colour 0-15 at a depth (-1 in monochrome).
// PC colours keep red in bit 2 and blue in bit 0, ANSI the other way round; on
// 256 colours the VGA colours are taken from the colour cube and the grey ramp,
// so they look the same whatever the user's palette (brown stays brown). On
// direct colour the number is the VGA colour itself, 0xRRGGBB.
int terminal_colour(int pc_colour, ColourDepth depth);

struct CellLook {
  int fg = -1;    // terminal colour numbers, -1 in monochrome
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool blank = false;  // the character cannot be seen (same colour as its background)
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The look of an attribute byte (foreground bits 0-3, background 4-6, blink 7).
// 8 colours show bright foregrounds as bold; monochrome shows a background as
// reverse video and a bright foreground as bold.
CellLook cell_look(std::uint8_t attr, ColourDepth depth);

}  // namespace platform
