// PC colours to terminal colours and attributes, as pure functions.
#include "colours.hpp"

namespace platform {

namespace {

// Pairs 1 + fg + 16 * bg cover 16 foregrounds on 8 backgrounds.
constexpr int kWidePairs = 1 + 16 * 8;

}  // namespace

bool colorterm_is_direct(std::string_view colorterm) { return colorterm == "truecolor" || colorterm == "24bit"; }

// The monochrome test comes first, so not even direct colour overrides it. Sixteen colours or more
// also need 129 pairs: a terminal with 256 colours but only 64 pairs falls through to kColour8.
ColourDepth choose_colour_depth(int colours, int colour_pairs, std::string_view no_color, ColourModel model) {
  if (!no_color.empty() || colours < 8 || colour_pairs < 64) return ColourDepth::kMono;
  if (model == ColourModel::kDirect) return ColourDepth::kTrueColour;
  if (colour_pairs >= kWidePairs) {
    if (colours >= 256) return ColourDepth::kColour256;
    if (colours >= 16) return ColourDepth::kColour16;
  }
  return ColourDepth::kColour8;
}

int terminal_colour(int pc_colour, ColourDepth depth) {
  const int c = pc_colour & 15;
  switch (depth) {
    case ColourDepth::kTrueColour: {
      const Rgb rgb = kVgaPalette[static_cast<std::size_t>(c)];
      return rgb.r << 16 | rgb.g << 8 | rgb.b;
    }
    case ColourDepth::kColour256:
      return kVga256[static_cast<std::size_t>(c)];
    case ColourDepth::kColour16:
      return ansi_colour(c);
    case ColourDepth::kColour8:
      // The mask drops the bright bit: PC 12 becomes ANSI 9, then 1, the same red as PC 4.
      // cell_look makes up for the loss with bold.
      return ansi_colour(c) & 7;
    case ColourDepth::kMono:
      break;
  }
  return -1;
}

CellLook cell_look(std::uint8_t attr, ColourDepth depth) {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  CellLook look;
  look.blink = (attr & 0x80) != 0;
  if (depth == ColourDepth::kMono) {
    look.reverse = bg != 0;
    look.bold = fg >= 8;
    // Without colours the host can't hide text by matching them, so the look says it: 0x77 is
    // blank, while 0x1F is reverse and bold. A bright foreground never equals a background of 0-7.
    look.blank = fg == bg;
    return look;
  }
  look.fg = terminal_colour(fg, depth);
  look.bg = terminal_colour(bg, depth);
  look.bold = depth == ColourDepth::kColour8 && fg >= 8;
  return look;
}

}  // namespace platform
