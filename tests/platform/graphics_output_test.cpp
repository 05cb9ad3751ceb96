// Showing the framebuffer: resampling that keeps thin lines, half blocks in exact colours,
// sixel and kitty images, and the choice among them.
#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/detect.hpp"
#include "platform/graphics/framebuffer.hpp"
#include "platform/render/half_blocks.hpp"
#include "platform/screen/palette.hpp"
#include "platform/render/pixel_protocols.hpp"
#include "platform/graphics/resample.hpp"

namespace {

using namespace platform::graphics;
using platform::ColourDepth;
using platform::kVgaPalette;
using platform::Rgb;

// Small frames with known pixels are drawn, turned into terminal output and compared with exact
// expectations, from shrinking the picture to choosing how to send it. The half-block tests
// compare cells and literal escape strings. The sixel and kitty images are decoded again by
// helpers here and compared pixel by pixel, so their encoders may pack the data differently as
// long as the picture is the same. The detection tests begin with one plain xterm description and
// change a few facts per row, so a failing row points at the fact that decided it. The tests share
// no mutable state and can run in any order.
TEST(GraphicsResample, AOnePixelLineSurvivesShrinkingInItsOwnColour) {
  Framebuffer f(640, 480, 16);
  f.set_colour(14);
  f.move_to(0, 0);
  f.line_to(639, 479);  // the diagonal, one pixel thin
  f.set_colour(2);
  f.move_to(0, 301);
  f.line_to(639, 301);  // a horizontal line
  // The target divides the frame evenly, 640 / 80 = 8 and 480 / 48 = 10, so each reduced pixel has
  // a block of its own and the expected result can be computed by brute force.
  const auto px = resample(f, 80, 48);
  // A reduced pixel is lit exactly when its block of 8 x 10 holds a lit pixel.
  for (int ty = 0; ty < 48; ++ty)
    for (int tx = 0; tx < 80; ++tx) {
      bool lit = false;
      for (int y = ty * 10; y < ty * 10 + 10; ++y)
        for (int x = tx * 8; x < tx * 8 + 8; ++x) lit = lit || f.at(x, y) != 0;
      const int c = px[static_cast<std::size_t>(ty * 80 + tx)];
      EXPECT_EQ(c != 0, lit) << tx << "," << ty;
      // Row 30 is left out of the colour check because there both lines can fall into one block,
      // and colour 2, drawn last and lying flat across all 8 columns, may outnumber 14.
      if (lit && ty != 30) {
        EXPECT_EQ(c, 14) << tx << "," << ty;
      }
    }
  // Row 30 (frame rows 300..309) is the horizontal line's, but where the diagonal crosses.
  EXPECT_EQ(px[30 * 80 + 10], 2);
}

// Black counts only when the whole block is black: {0, 0, 0, 5} gives 5 although three of its four
// pixels are 0. Among the lit colours the count decides, and a tie goes to the smaller number, so
// {9, 9, 4, 4} gives 4.
TEST(GraphicsResample, ABlockTakesItsMostFrequentColourAndTheLowerOnATie) {
  struct Row {
    std::vector<int> block;  // a 2 x 2 block, row by row
    int expected;
  } rows[] = {
      {{0, 0, 0, 0}, 0}, {{0, 0, 0, 5}, 5}, {{3, 5, 5, 0}, 5}, {{9, 4, 0, 0}, 4}, {{9, 9, 4, 4}, 4}, {{7, 7, 7, 1}, 7},
  };
  for (const Row& r : rows) {
    Framebuffer f(2, 2, 16);
    // Index i runs through the block row by row: i = 2 is column 0 of row 1.
    for (int i = 0; i < 4; ++i) f.put_pixel(i % 2, i / 2, r.block[static_cast<std::size_t>(i)]);
    EXPECT_EQ(resample(f, 1, 1)[0], r.expected) << r.block[0] << r.block[1] << r.block[2] << r.block[3];
  }
}

TEST(GraphicsResample, GrowingRepeatsPixelsAndFitKeepsTheProportions) {
  Framebuffer f(2, 1, 16);
  f.put_pixel(1, 0, 4);
  // Doubling both directions turns the row 0, 4 into 0, 0, 4, 4 and then repeats that row.
  EXPECT_EQ(resample(f, 4, 2), (std::vector<std::uint8_t>{0, 0, 4, 4, 0, 0, 4, 4}));
  Framebuffer vga(640, 480, 16);
  struct Row {
    int w, h, fw, fh;
  } rows[] = {{1280, 1000, 1280, 960}, {1000, 480, 640, 480}, {800, 600, 800, 600}, {321, 1000, 321, 240}};
  for (const Row& r : rows) {
    // The tighter side sets the scale and the other follows, rounded down: at 321 x 1000 the width
    // limits, and 321 * 480 / 640 = 240.75 becomes 240. At 1000 x 480 the height limits, so the
    // width stays 640.
    const Size s = fit(vga, r.w, r.h);
    EXPECT_EQ(s.width, r.fw) << r.w << "x" << r.h;
    EXPECT_EQ(s.height, r.fh) << r.w << "x" << r.h;
  }
}

TEST(GraphicsHalfBlocks, EachCellHoldsTwoPixelsOfTheFrame) {
  // A cell's top half comes from the even frame row and its bottom half from the odd one. Pixel
  // (3, 1) is therefore the bottom of the second cell, {0, 2}, and the two pixels of colour 12 in
  // row 3 merge into the bottom of the last.
  Framebuffer f(4, 4, 16);  // onto 2 x 2 cells: each cell half is a 2 x 1 block
  f.put_pixel(0, 0, 1);
  f.put_pixel(3, 1, 2);
  f.put_pixel(2, 3, 12);
  f.put_pixel(3, 3, 12);
  EXPECT_EQ(half_block_cells(f, 2, 2),
            (std::vector<CellColours>{{1, 0}, {0, 2}, {0, 0}, {0, 12}}));
}

TEST(GraphicsHalfBlocks, ColoursAreTheVgaOnesAtEveryDepth) {
  // One cell: brown above light blue; one of a single colour.
  struct Row {
    // The depth decides how a colour number is written. VGA and terminal numbering swap the red
    // and blue bits, so VGA 6 is terminal colour 3 (33 as foreground) and VGA 9 is bright 4 (104
    // as background).
    ColourDepth depth;
    CellColours cell;
    // The glyph follows from the colours. Normally the upper half block has the top colour in
    // front, and a cell of one colour can be a space on that background. With eight colours a
    // bright half must be the foreground, so {6, 9} switches to the lower half block, and {14, 14}
    // needs a full block because a background cannot be bright.
    std::string expected;
  } rows[] = {
      {ColourDepth::kTrueColour, {6, 9}, "\x1b[1;1H\x1b[38;2;170;85;0;48;2;85;85;255m\u2580"},
      {ColourDepth::kColour256, {6, 9}, "\x1b[1;1H\x1b[38;5;130;48;5;63m\u2580"},
      {ColourDepth::kColour16, {6, 9}, "\x1b[1;1H\x1b[33;104m\u2580"},
      {ColourDepth::kColour16, {12, 1}, "\x1b[1;1H\x1b[91;44m\u2580"},
      {ColourDepth::kColour16, {4, 4}, "\x1b[1;1H\x1b[30;41m "},
      // Eight colours: bright only in the foreground, with bold.
      {ColourDepth::kColour8, {6, 9}, "\x1b[1;1H\x1b[0;1;34;43m\u2584"},
      {ColourDepth::kColour8, {9, 6}, "\x1b[1;1H\x1b[0;1;34;43m\u2580"},
      {ColourDepth::kColour8, {14, 14}, "\x1b[1;1H\x1b[0;1;33;40m\u2588"},
      {ColourDepth::kColour8, {2, 5}, "\x1b[1;1H\x1b[0;32;45m\u2580"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(half_block_update({}, {r.cell}, 1, 1, r.depth), r.expected)
        << static_cast<int>(r.depth) << " " << int(r.cell.top) << "/" << int(r.cell.bottom);
}

TEST(GraphicsHalfBlocks, AnUpdateSendsOnlyTheCellsThatChanged) {
  const std::vector<CellColours> before(6, CellColours{0, 0});
  std::vector<CellColours> after = before;
  // Equal frames must give an empty string, without even a cursor move.
  EXPECT_EQ(half_block_update(before, after, 3, 2, ColourDepth::kColour256), "");
  // Cells 4 and 5 are columns 2 and 3 of the second row. Being neighbours of equal colour, they
  // share one cursor move to 2;2 and one colour setting.
  after[4] = {15, 0};
  after[5] = {15, 0};
  EXPECT_EQ(half_block_update(before, after, 3, 2, ColourDepth::kColour256),
            "\x1b[2;2H\x1b[38;5;231;48;5;16m\u2580\u2580");
  // Everything, when nothing was shown yet: colours only where they change.
  EXPECT_EQ(half_block_update({}, after, 3, 2, ColourDepth::kColour16),
            "\x1b[1;1H\x1b[30;40m   \x1b[2;1H \x1b[97;40m\u2580\u2580");
}

// Decodes a sixel image into colour numbers (255 where nothing was painted).
std::vector<std::uint8_t> decode_sixel(const std::string& s, int& width, int& height,
                                       std::map<int, std::vector<int>>& palette) {
  EXPECT_EQ(s.substr(0, 2), "\x1bP");
  EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
  std::size_t i = s.find('q') + 1;
  // Reads a decimal number at i and leaves i on the first character that is no digit. Without
  // digits it returns 0 and does not move.
  auto number = [&] {
    int n = 0;
    while (i < s.size() && isdigit(static_cast<unsigned char>(s[i]))) n = n * 10 + (s[i++] - '0');
    return n;
  };
  EXPECT_EQ(s[i], '"');
  ++i;
  // The two aspect numbers are skipped, each with its separator. The width and height behind them
  // give the size of the decoded picture.
  number(), ++i, number(), ++i;
  width = number();
  ++i;
  height = number();
  // The value 255 is no palette colour, so a pixel the image forgot to paint differs from every
  // expected one and fails the comparison.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width * height), 255);
  int colour = 0, x = 0, band = 0;
  while (i < s.size() - 2) {
    const char c = s[i];
    if (c == '#') {
      ++i;
      colour = number();
      // A colour number followed by parameters defines the colour as well as selecting it:
      // #6;2;66;33;0 stores {2, 66, 33, 0} under 6. A bare #6 only selects.
      if (s[i] == ';') {
        std::vector<int> def;
        while (s[i] == ';') ++i, def.push_back(number());
        palette[colour] = def;
      }
    } else if (c == '$') {
      // Going back to the left edge within the same band lets the next colour paint over the same
      // six rows, as one sixel character carries a single colour.
      x = 0, ++i;
    } else if (c == '-') {
      x = 0, band += 6, ++i;
    } else {
      int repeat = 1;
      if (c == '!') ++i, repeat = number();
      // A data character holds six vertical pixels as its distance from '?', the lowest bit on
      // top: '~' is 63 and paints all six, '@' is 1 and paints just the top one.
      const int bits = s[i++] - '?';
      EXPECT_GE(bits, 0);
      for (int r = 0; r < repeat; ++r, ++x)
        for (int k = 0; k < 6; ++k)
          if (bits & (1 << k)) {
            EXPECT_LT(x, width);
            // In the last band of a 14-row image, which starts at row 12, only the lowest two bits
            // may be set.
            EXPECT_LT(band + k, height);
            px[static_cast<std::size_t>((band + k) * width + x)] = static_cast<std::uint8_t>(colour);
          }
    }
  }
  return px;
}

TEST(GraphicsSixel, TheImageHoldsEveryPixelInItsVgaColour) {
  const int w = 37, h = 14;  // a last band of two rows
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h), 0);
  // The pattern stays within 0 to 7, which leaves 9 and 15 unique to the places set next.
  for (int i = 0; i < w * h; ++i) px[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i / 7 + i % 5) % 8);
  // The bottom right corner shows that neither the last column nor the incomplete band is cut off.
  px[static_cast<std::size_t>(13 * w + 36)] = 15;  // the last pixel
  // Columns 3 to 29 are 27 equal pixels. Colour 9 appears nowhere else, so its sixel characters
  // are identical along the run and must be written with the count !27.
  for (int x = 3; x < 30; ++x) px[static_cast<std::size_t>(6 * w + x)] = 9;  // a long run
  int dw = 0, dh = 0;
  std::map<int, std::vector<int>> palette;
  const std::string image = sixel_image(px, w, h);
  EXPECT_NE(image.find("!27"), std::string::npos) << "runs are counted";
  EXPECT_EQ(decode_sixel(image, dw, dh, palette), px);
  EXPECT_EQ(dw, w);
  EXPECT_EQ(dh, h);
  // All 16 colours are defined although this picture uses fewer. The size is checked before the
  // lookups below because operator[] would add a missing entry.
  ASSERT_EQ(palette.size(), 16u);
  // Percentages are rounded down: 170 of 255 is 66.7 and becomes 66, and 85 of 255 becomes 33.
  EXPECT_EQ(palette[6], (std::vector<int>{2, 66, 33, 0}));  // brown, in percent
  EXPECT_EQ(palette[15], (std::vector<int>{2, 100, 100, 100}));
}

std::string base64_decode(const std::string& s) {
  static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned v = 0;
  int bits = 0;
  for (char c : s) {
    // Padding ends the data. The bits still left over then are filler and are dropped.
    if (c == '=') break;
    v = v << 6 | static_cast<unsigned>(digits.find(c));
    bits += 6;
    // Six bits come in per character, and a byte goes out once eight are there. For "TW", 19 and
    // 22 make 1238 in twelve bits; shifted right by the four that remain, that is 77, 'M'. Older
    // bits may stay in v, since the mask removes them.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>(v >> bits & 0xFF);
    }
  }
  return out;
}

TEST(GraphicsKitty, TheImageIsCompressedRgbInChunksWithoutReplies) {
  const int w = 200, h = 150;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h), 0);
  // Noise, so that even compressed the image needs several chunks.
  std::mt19937 noise(1);
  // Sixteen equally likely colours carry 4 bits per pixel, so 30000 pixels hardly compress below
  // 15000 bytes, or 20000 base64 characters. The fixed seed makes every run use the same picture.
  for (auto& p : px) p = static_cast<std::uint8_t>(noise() % 16);
  const std::string image = kitty_image(px, w, h, 80, 24);

  std::vector<std::string> controls;
  std::string payload;
  for (std::size_t at = 0; at < image.size();) {
    // Each chunk must start exactly where the previous one ended, so stray bytes between chunks
    // fail here.
    ASSERT_EQ(image.compare(at, 3, "\x1b_G"), 0) << at;
    const std::size_t end = image.find("\x1b\\", at);
    const std::size_t semi = image.find(';', at);
    ASSERT_LT(semi, end);
    controls.push_back(image.substr(at + 3, semi - at - 3));
    // The limit of 4096 applies to the base64 text of a chunk, without its control keys and
    // framing.
    EXPECT_LE(end - semi - 1, 4096u);
    // The pieces are joined before decoding, because the chunks together carry one base64 text of
    // one compressed stream.
    payload += image.substr(semi + 1, end - semi - 1);
    at = end + 2;
  }
  ASSERT_GT(controls.size(), 1u);
  // The first chunk alone describes the image: its size in pixels (s, v), the cells it covers (c,
  // r), and m=1 for more to come. The later ones repeat just q=2, which keeps the terminal from
  // replying into the keyboard input, and m, which is 0 on the last.
  EXPECT_EQ(controls.front(), "a=T,f=24,o=z,i=1,p=1,q=2,C=1,s=200,v=150,c=80,r=24,m=1");
  for (std::size_t i = 1; i + 1 < controls.size(); ++i) EXPECT_EQ(controls[i], "q=2,m=1");
  EXPECT_EQ(controls.back(), "q=2,m=0");

  const std::string packed = base64_decode(payload);
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w * h * 3));
  // On entry size is the room in the buffer, on return the number of bytes unpacked. A stream that
  // is too long makes uncompress fail, and one that is too short shows in the size check.
  uLongf size = static_cast<uLongf>(rgb.size());
  ASSERT_EQ(uncompress(rgb.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size())),
            Z_OK);
  ASSERT_EQ(size, rgb.size());
  // ASSERT stops at the first wrong pixel instead of reporting up to 30000 of them.
  for (std::size_t i = 0; i < px.size(); ++i) {
    const Rgb& c = kVgaPalette[px[i]];
    ASSERT_EQ(rgb[3 * i], c.r) << i;
    ASSERT_EQ(rgb[3 * i + 1], c.g) << i;
    ASSERT_EQ(rgb[3 * i + 2], c.b) << i;
  }
}

// A 256-colour xterm on a terminal, as the environment tells it: nothing more known.
TerminalFacts xterm_256() {
  // Fields not set here keep their defaults, so each test row has to add whatever else it relies
  // on, such as the size in pixels or the terminal's answers.
  TerminalFacts xterm;
  xterm.is_terminal = true;
  xterm.cursor_addressing = true;
  xterm.colours = 256;
  xterm.term = "xterm-256color";
  return xterm;
}

TEST(GraphicsDetection, TheOutputFollowsWhatTheTerminalIsKnownToDo) {
  const TerminalFacts xterm = xterm_256();
  // Each change is made to a fresh copy, so no row sees the facts of another.
  auto with = [&](auto change) {
    TerminalFacts f = xterm;
    change(f);
    return f;
  };
  // The depth here is a filler: the loop below does not compare it when nothing can be shown.
  const OutputChoice none{Output::kNone, ColourDepth::kColour8};
  struct Row {
    const char* name;
    // The rows pin down which fact wins. Lacking a terminal, cursor addressing or colour gives no
    // graphics, and forcing does not override NO_COLOR. A forced output beats the terminal's
    // answers, and tmux or screen reduces images to half blocks. Answers beat the environment: an
    // empty TerminalAnswers{} means asked and neither supported, so an inherited KITTY_WINDOW_ID
    // no longer counts.
    TerminalFacts facts;
    // Sixel needs a known size in pixels unless it is forced; kitty does not, and it is preferred
    // when both are answered.
    OutputChoice expected;
  } rows[] = {
      {"xterm", xterm, {Output::kHalfBlocks, ColourDepth::kColour256}},
      {"not a terminal", with([](TerminalFacts& f) { f.is_terminal = false; }), none},
      {"no cursor addressing (dumb)", with([](TerminalFacts& f) { f.cursor_addressing = false; }), none},
      {"NO_COLOR", with([](TerminalFacts& f) { f.no_color = "1"; }), none},
      {"two colours", with([](TerminalFacts& f) { f.colours = 2; }), none},
      {"no colours even with COLORTERM", with([](TerminalFacts& f) { f.colours = 0, f.colorterm = "truecolor"; }), none},
      {"8 colours", with([](TerminalFacts& f) { f.colours = 8; }), {Output::kHalfBlocks, ColourDepth::kColour8}},
      {"16 colours", with([](TerminalFacts& f) { f.colours = 16; }), {Output::kHalfBlocks, ColourDepth::kColour16}},
      {"true colour", with([](TerminalFacts& f) { f.colorterm = "truecolor"; }), {Output::kHalfBlocks, ColourDepth::kTrueColour}},
      {"direct colour in the entry", with([](TerminalFacts& f) { f.direct_colour = true; }),
       {Output::kHalfBlocks, ColourDepth::kTrueColour}},
      {"kitty by window id", with([](TerminalFacts& f) { f.kitty_window_id = "1"; }), {Output::kKitty, ColourDepth::kColour256}},
      {"kitty by TERM", with([](TerminalFacts& f) { f.term = "xterm-kitty"; }), {Output::kKitty, ColourDepth::kColour256}},
      {"foot", with([](TerminalFacts& f) { f.term = "foot", f.pixel_size_known = true; }), {Output::kSixel, ColourDepth::kColour256}},
      {"WezTerm", with([](TerminalFacts& f) { f.term_program = "WezTerm", f.pixel_size_known = true; }),
       {Output::kSixel, ColourDepth::kColour256}},
      {"sixel, size in pixels unknown", with([](TerminalFacts& f) { f.term = "mlterm"; }),
       {Output::kHalfBlocks, ColourDepth::kColour256}},
      {"kitty inside tmux", with([](TerminalFacts& f) { f.kitty_window_id = "1", f.tmux = "/tmp/x,1,0"; }),
       {Output::kHalfBlocks, ColourDepth::kColour256}},
      {"foot inside screen", with([](TerminalFacts& f) { f.term = "screen-256color", f.term_program = "WezTerm", f.pixel_size_known = true; }),
       {Output::kHalfBlocks, ColourDepth::kColour256}},
      {"forced sixel", with([](TerminalFacts& f) { f.forced = "sixel"; }), {Output::kSixel, ColourDepth::kColour256}},
      {"forced half blocks in kitty", with([](TerminalFacts& f) { f.forced = "half-blocks", f.kitty_window_id = "1"; }),
       {Output::kHalfBlocks, ColourDepth::kColour256}},
      {"forcing does not give colour", with([](TerminalFacts& f) { f.forced = "kitty", f.no_color = "1"; }), none},
      // What the terminal answered outweighs what its environment says.
      {"answered kitty", with([](TerminalFacts& f) { f.answers = TerminalAnswers{false, true}; }),
       {Output::kKitty, ColourDepth::kColour256}},
      {"answered sixel", with([](TerminalFacts& f) { f.answers = TerminalAnswers{true, false}, f.pixel_size_known = true; }),
       {Output::kSixel, ColourDepth::kColour256}},
      {"answered sixel, size in pixels unknown", with([](TerminalFacts& f) { f.answers = TerminalAnswers{true, false}; }),
       {Output::kHalfBlocks, ColourDepth::kColour256}},
      {"answered both", with([](TerminalFacts& f) { f.answers = TerminalAnswers{true, true}, f.pixel_size_known = true; }),
       {Output::kKitty, ColourDepth::kColour256}},
      {"answered neither, KITTY_WINDOW_ID inherited", with([](TerminalFacts& f) { f.answers = TerminalAnswers{}, f.kitty_window_id = "1"; }),
       {Output::kHalfBlocks, ColourDepth::kColour256}},
      {"answered kitty, half blocks forced", with([](TerminalFacts& f) { f.answers = TerminalAnswers{false, true}, f.forced = "half-blocks"; }),
       {Output::kHalfBlocks, ColourDepth::kColour256}},
      {"answered kitty inside tmux", with([](TerminalFacts& f) { f.answers = TerminalAnswers{false, true}, f.tmux = "/tmp/x,1,0"; }),
       {Output::kHalfBlocks, ColourDepth::kColour256}},
  };
  for (const Row& r : rows) {
    const OutputChoice c = choose_output(r.facts);
    EXPECT_EQ(c.output, r.expected.output) << r.name;
    if (c.output != Output::kNone) {
      EXPECT_EQ(c.depth, r.expected.depth) << r.name;
    }
  }
}

TEST(GraphicsDetection, TheTerminalIsAskedOnlyWhereItsAnswerCounts) {
  const TerminalFacts xterm = xterm_256();
  // The unchanged xterm is the counterpart to the rows below: each of them alters one fact, and
  // that alone must turn the answer to false.
  EXPECT_TRUE(worth_asking(xterm));
  auto with = [&](auto change) {
    TerminalFacts f = xterm;
    change(f);
    return f;
  };
  for (const auto& [name, facts] : {
           std::pair{"not a terminal", with([](TerminalFacts& f) { f.is_terminal = false; })},
           std::pair{"NO_COLOR", with([](TerminalFacts& f) { f.no_color = "1"; })},
           std::pair{"forced", with([](TerminalFacts& f) { f.forced = "kitty"; })},
           std::pair{"inside tmux", with([](TerminalFacts& f) { f.tmux = "/tmp/x,1,0"; })},
           std::pair{"TERM=screen", with([](TerminalFacts& f) { f.term = "screen"; })},
       })
    EXPECT_FALSE(worth_asking(facts)) << name;
  // A value TIZAMAR_GRAPHICS does not know forces nothing.
  EXPECT_TRUE(worth_asking(with([](TerminalFacts& f) { f.forced = "pixels"; })));
}

TEST(GraphicsDetection, AnswersAreReadFromTheReplies) {
  // The number 31 marks the reply to the query. A reply with i=3 belongs to another image and
  // proves nothing, even with OK.
  const std::string kitty_ok = "\x1b_Gi=31;OK\x1b\\";
  struct Row {
    const char* name;
    std::vector<std::string> replies;
    // No value means that no reply came, which differs from a reply that names neither protocol.
    // Sixel is attribute 4 as a whole number, so 42 and 14 do not count, and its position in the
    // list does not matter. Kitty needs both the right number and OK; a refusal leaves it false.
    std::optional<TerminalAnswers> answers;
  } rows[] = {
      {"nothing came", {}, std::nullopt},
      {"a VT340", {"\x1b[?63;1;2;3;4;6;9;15;22;29c"}, TerminalAnswers{true, false}},
      {"sixel last", {"\x1b[?62;22;4c"}, TerminalAnswers{true, false}},
      {"a VT220, no sixel", {"\x1b[?62;1;2;6;7;8;9c"}, TerminalAnswers{false, false}},
      {"42 is not 4", {"\x1b[?62;42;14c"}, TerminalAnswers{false, false}},
      {"the Linux console", {"\x1b[?6c"}, TerminalAnswers{false, false}},
      {"kitty", {kitty_ok, "\x1b[?62;c"}, TerminalAnswers{false, true}},
      {"the query refused", {"\x1b_Gi=31;EINVAL:unsupported\x1b\\", "\x1b[?62;4c"}, TerminalAnswers{true, false}},
      {"another image's answer", {"\x1b_Gi=3;OK\x1b\\", "\x1b[?62c"}, TerminalAnswers{false, false}},
      {"several keys before OK", {"\x1b_Gq=1,i=31;OK\x1b\\", "\x1b[?62c"}, TerminalAnswers{false, true}},
      {"the query's answer late, alone", {kitty_ok}, TerminalAnswers{false, true}},
  };
  for (const Row& r : rows) EXPECT_EQ(read_answers(r.replies), r.answers) << r.name;
}

}  // namespace

// Each cell is a space, so only its background shows and one of its two pixels has to give way.
// The top one wins unless it is black: {6, 9} shows 6 as 43, while {0, 9} shows 9 as 104.
TEST(GraphicsHalfBlocks, WithoutBlockGlyphsACellShowsItsLitPixelAsABackground) {
  // Brown above light blue, black above light blue, one colour; eight colours darken.
  const std::vector<CellColours> cells = {{6, 9}, {0, 9}, {4, 4}};
  EXPECT_EQ(half_block_update({}, cells, 3, 1, ColourDepth::kColour16, CellPixels::kBackgroundOnly),
            "\x1b[1;1H\x1b[30;43m \x1b[30;104m \x1b[30;41m ");
  // Eight colours have no bright background, and bold would affect only the foreground, so light
  // blue 9 falls back to plain blue, 44.
  EXPECT_EQ(half_block_update({}, {{0, 9}}, 1, 1, ColourDepth::kColour8, CellPixels::kBackgroundOnly),
            "\x1b[1;1H\x1b[0;30;44m ");
}
