// The half-block picture of the framebuffer and the terminal text that draws it.
#include "half_blocks.hpp"

#include <string_view>

#include "platform/screen/palette.hpp"

namespace platform::graphics {

namespace {

constexpr std::string_view kUpperHalf = "\u2580";
constexpr std::string_view kLowerHalf = "\u2584";
constexpr std::string_view kFullBlock = "\u2588";

// What one cell is drawn with.
struct Glyph {
  std::string_view text;
  int fg;
  int bg;
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

Glyph glyph_for(CellColours c, ColourDepth depth, CellPixels pixels) {
  if (pixels == CellPixels::kBackgroundOnly) {
    // Eight colours have no bright backgrounds: the dark one of the same hue.
    const std::uint8_t shown = c.top != 0 ? c.top : c.bottom;
    const bool dark_only = depth == ColourDepth::kColour8 || depth == ColourDepth::kMono;
    return Glyph{" ", 0, dark_only ? shown & 7 : shown};
  }
  if (depth == ColourDepth::kColour8 || depth == ColourDepth::kMono) {
    // Eight colours: a bright colour only as a bold foreground. (Pixels are never
    // shown without colour; a monochrome depth is taken as the least of them.)
    if (c.top == c.bottom) return c.top >= 8 ? Glyph{kFullBlock, c.top, 0} : Glyph{" ", 0, c.top};
    if (c.bottom >= 8 && c.top < 8) return Glyph{kLowerHalf, c.bottom, c.top};
    return Glyph{kUpperHalf, c.top, c.bottom & 7};
  }
  if (c.top == c.bottom) return Glyph{" ", 0, c.top};
  return Glyph{kUpperHalf, c.top, c.bottom};
}

void append_number(std::string& out, int n) { out += std::to_string(n); }

void append_colours(std::string& out, int fg, int bg, ColourDepth depth) {
  out += "\x1b[";
  switch (depth) {
    case ColourDepth::kMono:
    case ColourDepth::kColour8:
      out += fg >= 8 ? "0;1;3" : "0;3";
      append_number(out, ansi_colour(fg) & 7);
      out += ";4";
      append_number(out, ansi_colour(bg) & 7);
      break;
    case ColourDepth::kColour16:
      out += fg >= 8 ? "9" : "3";
      append_number(out, ansi_colour(fg) & 7);
      out += bg >= 8 ? ";10" : ";4";
      append_number(out, ansi_colour(bg) & 7);
      break;
    case ColourDepth::kColour256:
      out += "38;5;";
      append_number(out, kVga256[static_cast<std::size_t>(fg)]);
      out += ";48;5;";
      append_number(out, kVga256[static_cast<std::size_t>(bg)]);
      break;
    case ColourDepth::kTrueColour: {
      const Rgb f = kVgaPalette[static_cast<std::size_t>(fg)], b = kVgaPalette[static_cast<std::size_t>(bg)];
      for (auto [prefix, rgb] : {std::pair{"38;2;", f}, std::pair{";48;2;", b}}) {
        out += prefix;
        append_number(out, rgb.r);
        out += ';';
        append_number(out, rgb.g);
        out += ';';
        append_number(out, rgb.b);
      }
      break;
    }
  }
  out += 'm';
}

}  // namespace

std::string half_block_update(const std::vector<CellColours>& shown, const std::vector<CellColours>& next, int cols,
                              int rows, ColourDepth depth, CellPixels pixels) {
  std::string out;
  const bool all = shown.size() != next.size();
  int fg = -1, bg = -1;
  for (int row = 0; row < rows; ++row) {
    int cursor_col = -1;  // where the terminal's cursor stands on this row, -1: elsewhere
    for (int col = 0; col < cols; ++col) {
      const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col);
      if (!all && shown[i] == next[i]) continue;
      if (cursor_col != col) {
        out += "\x1b[";
        append_number(out, row + 1);
        out += ';';
        append_number(out, col + 1);
        out += 'H';
      }
      const Glyph g = glyph_for(next[i], depth, pixels);
      // A blank shows only its background, whatever the foreground.
      const bool fg_matters = g.text != " ";
      if (g.bg != bg || (fg_matters && g.fg != fg)) {
        const int new_fg = fg_matters || fg < 0 ? g.fg : fg;
        append_colours(out, new_fg, g.bg, depth);
        fg = new_fg;
        bg = g.bg;
      }
      out += g.text;
      cursor_col = col + 1;
    }
  }
  return out;
}

}  // namespace platform::graphics
