// ESPIRAL: the screen's measures, spirals of fixed shape on the in-memory framebuffer, the pause and the key.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "examples/m3/espiral.hpp"
#include "support/graphics_harness.hpp"

namespace {

using namespace examples::m3;
using testing_support::GraphicsHarness;

std::set<std::pair<int, int>> lit_pixels(const platform::graphics::Framebuffer& f, int* colour = nullptr) {
  std::set<std::pair<int, int>> lit;
  for (int y = 0; y <= f.max_y(); ++y)
    for (int x = 0; x <= f.max_x(); ++x)
      if (f.at(x, y) != 0) {
        lit.insert({x, y});
        if (colour) *colour = f.at(x, y);
      }
  return lit;
}

TEST(EspiralScreen, CentreAndAspectMakeSpiralsRoundOnA4To3Screen) {
  struct Row {
    platform::graphics::Mode mode;
    int cx, cy;
    double aspect;
  } rows[] = {
      {{640, 480, 16}, 320, 240, 1.0},
      {{320, 200, 4}, 160, 100, 1.2},
      {{640, 350, 16}, 320, 175, 1.3714285714},
      {{720, 348, 2}, 360, 174, 1.5517241379},
  };
  for (const Row& r : rows) {
    GraphicsHarness h;
    const SpiralScreen s = measure_screen(h.open(r.mode));
    EXPECT_EQ(s.cx, r.cx) << r.mode.width;
    EXPECT_EQ(s.cy, r.cy) << r.mode.width;
    EXPECT_NEAR(s.aspect, r.aspect, 1e-9) << r.mode.width;
    EXPECT_EQ(s.max_colour, r.mode.colours - 1);
    EXPECT_DOUBLE_EQ(s.radians_per_degree, M_PI / 180);
  }
}

TEST(EspiralShape, AnAngleStepOf0IsAStraightLineFromTheCentreRightOffTheScreen) {
  GraphicsHarness h;
  auto& g = h.open();
  g.put_pixel(5, 5, 9);  // the spiral starts on a cleared screen
  const SpiralScreen s = measure_screen(g);
  draw_spiral_shape(g, s, {0, 1.5, 12});
  int colour = 0;
  const auto lit = lit_pixels(g.framebuffer(), &colour);
  std::set<std::pair<int, int>> ray;
  for (int x = 320; x <= 639; ++x) ray.insert({x, 240});
  EXPECT_EQ(lit, ray);
  EXPECT_EQ(colour, 12);
}

TEST(EspiralShape, At90DegreesThePointsLieOnTheAxesJoinedInADiamond) {
  GraphicsHarness h;
  auto& g = h.open();
  const SpiralScreen s = measure_screen(g);
  draw_spiral_shape(g, s, {900, 2.0, 3});
  const auto& f = g.framebuffer();
  // Point k lies at radius 2k and angle 90 (k + 1) degrees, y growing downwards.
  const std::pair<int, int> points[] = {{320, 240}, {318, 240}, {320, 236}, {326, 240}, {320, 248}, {310, 240}};
  for (auto [x, y] : points) EXPECT_EQ(f.at(x, y), 3) << x << "," << y;
  EXPECT_EQ(f.at(319, 238), 3);  // midway from (318, 240) to (320, 236)
  EXPECT_EQ(f.at(323, 238), 3);  // from (320, 236) to (326, 240)
  // No line runs along an axis near the centre, nor through the middle of a quadrant.
  for (auto [x, y] : {std::pair{322, 240}, {320, 242}, {321, 241}, {317, 237}}) EXPECT_EQ(f.at(x, y), 0) << x << "," << y;
  // The diamonds are symmetric across the axes in their corners' distances.
  for (const auto& [x, y] : lit_pixels(f)) {
    const int d = std::abs(x - s.cx) + std::abs(y - s.cy);
    EXPECT_LE(d, 600 + 2);
  }
}

TEST(EspiralShape, LinesBeyondTheEdgesAreClipped) {
  // At 180 degrees each line crosses the centre from one side to the other and
  // beyond: the whole middle row, and nothing else.
  GraphicsHarness h;
  auto& g = h.open();
  draw_spiral_shape(g, measure_screen(g), {1800, 2.99, 15});
  std::set<std::pair<int, int>> row;
  for (int x = 0; x <= 639; ++x) row.insert({x, 240});
  EXPECT_EQ(lit_pixels(g.framebuffer()), row);
}

TEST(EspiralShape, ASpiralOfMiddlingStepTakesAboutASecond) {
  GraphicsHarness h;
  auto& g = h.open();
  draw_spiral_shape(g, measure_screen(g), {451, 2.0, 15});  // 300 lines out to radius 600
  EXPECT_GT(g.elapsed_us(), 800000);
  EXPECT_LT(g.elapsed_us(), 1300000);
  EXPECT_EQ(h.clock.slept_ms(), h.clock.now_ms());
}

TEST(EspiralRandom, EverySpiralOnATwoColourScreenIsInColour1) {
  GraphicsHarness h;
  auto& g = h.open({640, 480, 2});
  const SpiralScreen s = measure_screen(g);
  for (int i = 0; i < 5; ++i) {
    draw_spiral(g, s);
    for (auto c : g.framebuffer().pixels()) ASSERT_LE(c, 1);
    EXPECT_FALSE(lit_pixels(g.framebuffer()).empty());
  }
}

TEST(EspiralPause, LastsTwoToThreeSecondsOrEndsAtOnceOnAKey) {
  {
    GraphicsHarness h;
    auto& g = h.open();
    pause_after_spiral(g);
    EXPECT_GT(g.elapsed_us(), 2000000);
    EXPECT_LE(g.elapsed_us(), 3000000 + 50000);
  }
  {
    GraphicsHarness h;
    h.keys.type('k', 700);
    auto& g = h.open();
    pause_after_spiral(g);
    EXPECT_GE(h.clock.now_ms(), 700);
    EXPECT_LE(h.clock.now_ms(), 734);
    EXPECT_TRUE(g.key_waiting());  // left for the program to consume
  }
}

TEST(Espiral, RunsUntilAKeyAndConsumesItDiscardingOneTypedBefore) {
  GraphicsHarness h;
  h.keys.type('a', 0);      // typed before: discarded
  h.keys.type('b', 20000);  // ends it, once the spiral being drawn is done
  auto& g = h.open();
  spirals(g);
  EXPECT_GE(h.clock.now_ms(), 20000);
  EXPECT_LE(h.clock.now_ms(), 20000 + 3000);
  EXPECT_EQ(h.keys.left(), 0u);
  EXPECT_FALSE(g.key_waiting());
  EXPECT_GE(h.display.shown_at_ms.size(), 100u);  // frames all along
}

}  // namespace
