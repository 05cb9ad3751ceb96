// REBOTE: the point's first steps, its turns at the edges and corners, its colours, and the key that ends it.
#include <gtest/gtest.h>

#include "examples/m3/rebote.hpp"
#include "support/graphics_harness.hpp"

namespace {

using examples::m3::BouncingPoint;
using examples::m3::bounce_point;
using examples::m3::bounce_step;
using testing_support::GraphicsHarness;

TEST(ReboteStep, TurnsAtTheEdgesItHeadsForAndLeavesCornersTheWayItCame) {
  struct Row {
    const char* name;
    BouncingPoint before;
    BouncingPoint after;
  } rows[] = {
      {"the start", {0, 0, 1, 1, 15, 0}, {1, 1, 1, 1, 15, 1}},
      {"right edge", {639, 100, 1, 1, 15, 0}, {638, 101, -1, 1, 15, 1}},
      {"left edge", {0, 100, -1, -1, 15, 0}, {1, 99, 1, -1, 15, 1}},
      {"bottom edge", {300, 479, 1, 1, 15, 0}, {301, 478, 1, -1, 15, 1}},
      {"top edge", {300, 0, -1, -1, 15, 0}, {299, 1, -1, 1, 15, 1}},
      {"at an edge, heading away", {639, 0, -1, 1, 15, 0}, {638, 1, -1, 1, 15, 1}},
      {"bottom right corner", {639, 479, 1, 1, 15, 0}, {638, 478, -1, -1, 15, 1}},
      {"top right corner", {639, 0, 1, -1, 15, 0}, {638, 1, -1, 1, 15, 1}},
      {"top left corner", {0, 0, -1, -1, 15, 0}, {1, 1, 1, 1, 15, 1}},
      {"the 50th step changes colour", {10, 10, 1, 1, 3, 49}, {11, 11, 1, 1, 4, 0}},
      {"after the largest colour, the background", {10, 10, 1, 1, 15, 49}, {11, 11, 1, 1, 0, 0}},
  };
  for (const Row& r : rows) {
    BouncingPoint p = r.before;
    bounce_step(p, 639, 479, 15);
    EXPECT_EQ(p.x, r.after.x) << r.name;
    EXPECT_EQ(p.y, r.after.y) << r.name;
    EXPECT_EQ(p.dx, r.after.dx) << r.name;
    EXPECT_EQ(p.dy, r.after.dy) << r.name;
    EXPECT_EQ(p.colour, r.after.colour) << r.name;
    EXPECT_EQ(p.steps, r.after.steps) << r.name;
  }
}

TEST(ReboteStep, ThePathStaysOnTheScreenThroughItsFirstCorner) {
  // 639 and 479 have no common factor: the first corner comes after 639 x 479 steps.
  BouncingPoint p;
  p.colour = 15;
  long first_corner = 0;
  for (long step = 1; step <= 2L * 639 * 479 + 2; ++step) {
    bounce_step(p, 639, 479, 15);
    ASSERT_TRUE(p.x >= 0 && p.x <= 639 && p.y >= 0 && p.y <= 479) << "step " << step;
    if (first_corner == 0 && (p.x == 0 || p.x == 639) && (p.y == 0 || p.y == 479)) first_corner = step;
  }
  EXPECT_EQ(first_corner, 639L * 479);
}

TEST(Rebote, DrawsItsTrailFromTheCornerInColoursChangingEvery50Steps) {
  GraphicsHarness h;
  h.keys.type(' ', 30);  // seen at the end of the first frame
  auto& g = h.open();
  bounce_point(g);
  const auto& f = g.framebuffer();
  // A step is a pixel and a key test, 100 us on the PC: some 333 steps in the first frame.
  EXPECT_NEAR(static_cast<double>(g.elapsed_us()), 33333, 100);
  for (int y = 0; y <= f.max_y(); ++y)
    for (int x = 0; x <= f.max_x(); ++x)
      if (f.at(x, y) != 0) {
        EXPECT_EQ(x, y) << "off the diagonal";
        EXPECT_LT(x, 334) << "beyond the first frame";
      }
  for (int i = 0; i < 330; ++i) {
    // 15 for 50 steps, then the background for 50 (nothing to see), then 1, 2, ...
    const int colour = (15 + i / 50) % 16;
    EXPECT_EQ(f.at(i, i), colour) << "step " << i;
  }
  EXPECT_FALSE(g.key_waiting());  // the key was consumed
}

TEST(Rebote, AKeyTypedBeforeItStartsIsDiscarded) {
  GraphicsHarness h;
  h.keys.type('a', 0);
  h.keys.type('b', 0);
  h.keys.type('c', 2000);
  auto& g = h.open();
  bounce_point(g);
  EXPECT_GE(h.clock.now_ms(), 2000);
  EXPECT_LE(h.clock.now_ms(), 2034);
  EXPECT_EQ(h.keys.left(), 0u);
  EXPECT_FALSE(g.key_waiting());
}

TEST(Rebote, WithTwoColoursItAlternates50VisibleStepsWith50Erasing) {
  GraphicsHarness h;
  h.keys.type(' ', 30);
  auto& g = h.open({640, 480, 2});
  bounce_point(g);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(g.framebuffer().at(i, i), (i / 50) % 2 == 0 ? 1 : 0) << "step " << i;
}

}  // namespace
