// The framebuffer: pixels, colours, the current position, and clipped Bresenham lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/framebuffer.hpp"

namespace {

using platform::graphics::Framebuffer;

// The frame as rows of characters: '.' background, a hex digit per colour.
std::vector<std::string> picture(const Framebuffer& f) {
  // Row 0 is the top line. The colour is used as an index into the 16 digits, so the frame must
  // have no more than 16 colours.
  std::vector<std::string> rows;
  for (int y = 0; y < f.height(); ++y) {
    std::string row;
    for (int x = 0; x < f.width(); ++x) row += f.at(x, y) == 0 ? '.' : "0123456789ABCDEF"[f.at(x, y)];
    rows.push_back(row);
  }
  return rows;
}

// In the shallow line y is 3x/7 rounded: x = 1 gives 0.43 and stays on row 0, x = 2 gives 0.86 and
// goes to row 1. The steep line steps along y instead, and x changes once on the way.
TEST(Framebuffer, LinesIncludeBothEndsAndRoundToTheNearestPixel) {
  struct Row {
    const char* name;
    int x0, y0, x1, y1;
    std::vector<std::string> expected;
  } rows[] = {
      {"a point", 2, 1, 2, 1, {"........", "..F.....", "........", "........"}},
      {"horizontal", 1, 2, 6, 2, {"........", "........", ".FFFFFF.", "........"}},
      {"vertical upwards", 7, 3, 7, 0, {".......F", ".......F", ".......F", ".......F"}},
      {"diagonal", 0, 0, 3, 3, {"F.......", ".F......", "..F.....", "...F...."}},
      {"shallow", 0, 0, 7, 3, {"FF......", "..FF....", "....FF..", "......FF"}},
      {"steep, leftwards", 3, 0, 2, 3, {"...F....", "...F....", "..F.....", "..F....."}},
  };
  for (const Row& r : rows) {
    Framebuffer f(8, 4, 16);
    f.move_to(r.x0, r.y0);
    f.line_to(r.x1, r.y1);
    EXPECT_EQ(picture(f), r.expected) << r.name;
    EXPECT_EQ(f.current_x(), r.x1) << r.name;
    EXPECT_EQ(f.current_y(), r.y1) << r.name;
  }
}

TEST(Framebuffer, AClippedLineIsExactlyTheVisiblePartOfTheWholeLine) {
  // The same lines on a large frame and on a small one that is a window of it.
  constexpr int kOffset = 40;
  struct Line {
    int x0, y0, x1, y1;
  } lines[] = {
      {-30, -20, 50, 45}, {45, -35, -25, 44}, {-39, 3, 79, 9}, {5, -39, 12, 79},
      {-39, -39, 79, 79}, {79, 0, -39, 11},   {0, 79, 11, -39}, {-10, 0, 60, 1},
  };
  for (const Line& l : lines) {
    // The ends run from -39 to 79, so with the offset they lie between 1 and 119 and the whole
    // line fits the large frame. It is never clipped there and can serve as the model.
    Framebuffer big(120, 120, 16), small(30, 20, 16);
    big.move_to(l.x0 + kOffset, l.y0 + kOffset);
    big.line_to(l.x1 + kOffset, l.y1 + kOffset);
    small.move_to(l.x0, l.y0);
    // line_to() returns the number of pixels it set inside the frame, which is compared with a
    // count of the picture below.
    const int drawn = small.line_to(l.x1, l.y1);
    int visible = 0;
    for (int y = 0; y < small.height(); ++y)
      for (int x = 0; x < small.width(); ++x) {
        // Cutting the line at the border and starting afresh from the rounded point would change
        // its slope slightly and shift some pixels. The clipped line must keep the steps of the
        // whole one.
        EXPECT_EQ(small.at(x, y), big.at(x + kOffset, y + kOffset))
            << "(" << l.x0 << "," << l.y0 << ")-(" << l.x1 << "," << l.y1 << ") at " << x << "," << y;
        visible += small.at(x, y) != 0;
      }
    EXPECT_EQ(drawn, visible);
  }
}

TEST(Framebuffer, LinesFarOffTheScreenCostNothingAndClipExactly) {
  Framebuffer f(6, 4, 16);
  // The ends are 4,000,000,000 apart, more than a 32-bit int holds, so the differences need a
  // wider type. Visiting each point of the line would also take far too long.
  f.move_to(-2000000000, 2);
  f.line_to(2000000000, 2);
  EXPECT_EQ(picture(f)[2], "FFFFFF");
  f.clear();
  f.move_to(-2000000000, -2000000000);
  // The diagonal enters at (0,0) and leaves after (3,3), since the frame is only 4 rows high: 4
  // pixels.
  EXPECT_EQ(f.line_to(2000000000, 2000000000), 4);
  EXPECT_EQ(picture(f), (std::vector<std::string>{"F.....", ".F....", "..F...", "...F.."}));
  f.clear();
  f.move_to(-5, -1);  // passes above the screen
  EXPECT_EQ(f.line_to(20, -1), 0);
  // Here y falls from 10 to 4, while the last row is 3, so the line crosses all the columns
  // without touching the frame.
  f.move_to(-100, 10);  // below it
  EXPECT_EQ(f.line_to(100, 4), 0);
  EXPECT_EQ(picture(f), (std::vector<std::string>(4, "......")));
}

TEST(Framebuffer, PixelsColoursAndClearing) {
  Framebuffer f(4, 2, 16);
  EXPECT_EQ(f.max_x(), 3);
  EXPECT_EQ(f.max_y(), 1);
  EXPECT_EQ(f.max_colour(), 15);
  EXPECT_EQ(f.colour(), 15);  // drawing starts in the brightest colour
  // Pixels outside the frame are dropped, not wrapped round to the other side.
  f.put_pixel(-1, 0, 3);
  f.put_pixel(4, 1, 3);
  f.put_pixel(0, 2, 3);
  EXPECT_EQ(picture(f), (std::vector<std::string>{"....", "...."}));
  // With 16 colours, 17 becomes 1, -1 becomes 15 and 18 becomes 2.
  f.put_pixel(0, 0, 17);  // colour numbers wrap round the palette
  f.put_pixel(1, 0, -1);
  f.set_colour(18);
  EXPECT_EQ(f.colour(), 2);
  f.move_to(2, 1);
  f.line_to(3, 1);
  EXPECT_EQ(picture(f), (std::vector<std::string>{"1F..", "..22"}));
  // The version changes with the contents, so a change can be noticed without comparing pixels.
  const auto version = f.version();
  f.clear();
  EXPECT_NE(f.version(), version);
  EXPECT_EQ(picture(f), (std::vector<std::string>{"....", "...."}));
  // The line above had left the position at (3,1), so clearing is what brought it back to the
  // corner.
  EXPECT_EQ(f.current_x(), 0);
  EXPECT_EQ(f.current_y(), 0);
  EXPECT_EQ(f.colour(), 2);  // clearing keeps the drawing colour
}

}  // namespace
