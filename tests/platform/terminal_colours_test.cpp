// PC attributes to terminal colours: depth choice, colour numbers and looks, by tables.
#include <gtest/gtest.h>


#include "platform/screen/colours.hpp"

using platform::CellLook;
using platform::ColourDepth;

namespace {
// Short names keep the table rows below on one line each.
constexpr ColourDepth kMono = ColourDepth::kMono;
constexpr ColourDepth k8 = ColourDepth::kColour8;
constexpr ColourDepth k16 = ColourDepth::kColour16;
constexpr ColourDepth k256 = ColourDepth::kColour256;
constexpr ColourDepth kDirect = ColourDepth::kTrueColour;
constexpr platform::ColourModel kRgb = platform::ColourModel::kDirect;
}  // namespace

// The pair count limits the depth as well as the colour count: 256 colours with 64 pairs give only
// k8, and 8 colours with 32 pairs give kMono. A count between two depths falls to the lower one,
// so 88 colours give k16.
TEST(TerminalColours, DepthFollowsTheTerminalAndNoColor) {
  struct Row {
    const char* terminal;
    int colours, pairs;
    // Empty stands for no request; "1" forces kMono even where the model is direct.
    const char* no_color;
    ColourDepth depth;
    // Indexed rows leave this out. A direct model lifts an 8-colour terminal to kDirect, but not
    // one whose counts are -1.
    platform::ColourModel model = platform::ColourModel::kIndexed;
  } rows[] = {
      {"xterm-256color", 256, 65536, "", k256},
      {"xterm-256color, NO_COLOR=1", 256, 65536, "1", kMono},
      {"rxvt-unicode-256color", 256, 32767, "", k256},
      {"xterm-16color", 16, 256, "", k16},
      {"rxvt-88color", 88, 7744, "", k16},
      {"xterm, screen, linux", 8, 64, "", k8},
      {"256 colours, 64 pairs", 256, 64, "", k8},
      {"vt100", -1, -1, "", kMono},
      {"4 colours", 4, 16, "", kMono},
      {"8 colours, too few pairs", 8, 32, "", kMono},
      {"xterm-direct", 0x1000000, 0x10000, "", kDirect, kRgb},
      {"xterm with COLORTERM=truecolor", 8, 64, "", kDirect, kRgb},
      {"direct colour, NO_COLOR=1", 0x1000000, 0x10000, "1", kMono, kRgb},
      {"vt100 with COLORTERM=truecolor", -1, -1, "", kMono, kRgb},
  };
  for (const Row& r : rows)
    EXPECT_EQ(platform::choose_colour_depth(r.colours, r.pairs, r.no_color, r.model), r.depth) << r.terminal;
  for (const char* colorterm : {"truecolor", "24bit"}) EXPECT_TRUE(platform::colorterm_is_direct(colorterm));
  // The match is on the whole word and its case, so "TrueColor" is refused.
  for (const char* colorterm : {"", "yes", "256color", "TrueColor"}) EXPECT_FALSE(platform::colorterm_is_direct(colorterm));
}

// PC numbers hold blue in bit 0 and red in bit 2, terminal numbers the reverse: PC 1 is terminal
// 4, and PC 4 is terminal 1.
TEST(TerminalColours, PcColoursMapToTheMatchingTerminalColours) {
  struct Row {
    int pc;
    // The c256 values stay at 16 or above, clear of the sixteen entries that users often redefine:
    // 130 is 16 + 36*3 + 6*1, a brown. For PC 8 to 15, c8 is c16 less 8, which loses the
    // brightness.
    int c256, c16, c8;
  } rows[] = {
      {0, 16, 0, 0},     {1, 19, 4, 4},     {2, 34, 2, 2},     {3, 37, 6, 6},
      {4, 124, 1, 1},    {5, 127, 5, 5},    {6, 130, 3, 3},    {7, 248, 7, 7},
      {8, 240, 8, 0},    {9, 63, 12, 4},    {10, 83, 10, 2},   {11, 87, 14, 6},
      {12, 203, 9, 1},   {13, 207, 13, 5},  {14, 227, 11, 3},  {15, 231, 15, 7},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(platform::terminal_colour(r.pc, k256), r.c256) << r.pc;
    EXPECT_EQ(platform::terminal_colour(r.pc, k16), r.c16) << r.pc;
    EXPECT_EQ(platform::terminal_colour(r.pc, k8), r.c8) << r.pc;
    EXPECT_EQ(platform::terminal_colour(r.pc, kMono), -1) << r.pc;
  }
}

// The low four bits are the foreground, the next three the background and the top bit blink: 0x8E
// is 14 on 0, blinking. At k8 a bright foreground becomes its dark colour plus bold. In kMono
// equal colours set blank, since no colour is left to hide the glyph.
TEST(TerminalColours, LooksOfAttributes) {
  struct Row {
    // An int, so that a failure prints it as a hex number and not as a character.
    int attr;
    ColourDepth depth;
    CellLook look;  // fg, bg, bold, blink, reverse, blank
  } rows[] = {
      {0x1E, k256, {227, 19, false, false, false, false}},
      {0x8E, k256, {227, 16, false, true, false, false}},
      {0x60, k256, {16, 130, false, false, false, false}},
      {0x1E, k16, {11, 4, false, false, false, false}},
      {0x4F, k16, {15, 1, false, false, false, false}},
      {0x1E, k8, {3, 4, true, false, false, false}},  // yellow is bold brown
      {0x07, k8, {7, 0, false, false, false, false}},       // light grey on black
      {0x00, k8, {0, 0, false, false, false, false}},       // black on black
      {0x0F, k8, {7, 0, true, false, false, false}},
      {0xF1, k8, {4, 7, false, true, false, false}},
      {0x07, kMono, {-1, -1, false, false, false, false}},
      {0x0F, kMono, {-1, -1, true, false, false, false}},
      {0x70, kMono, {-1, -1, false, false, true, false}},
      {0x8F, kMono, {-1, -1, true, true, false, false}},
      {0x00, kMono, {-1, -1, false, false, false, true}},
      {0x77, kMono, {-1, -1, false, false, true, true}},
      {0x08, kMono, {-1, -1, true, false, false, false}},  // dark grey shows
  };
  for (const Row& r : rows) {
    const CellLook got = platform::cell_look(static_cast<std::uint8_t>(r.attr), r.depth);
    EXPECT_EQ(got, r.look) << std::hex << "attr " << r.attr << " depth " << static_cast<int>(r.depth) << ": got fg "
                           << std::dec << got.fg << " bg " << got.bg << " bold " << got.bold
                           << " blink " << got.blink << " reverse " << got.reverse << " blank " << got.blank;
  }
}

