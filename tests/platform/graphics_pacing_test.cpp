// The graphics facility's pace: each operation takes its time on the PC, frames go out at a
// steady rate while the program sleeps, and keys are seen within a frame.
#include <gtest/gtest.h>

#include "support/graphics_harness.hpp"

namespace {

using platform::graphics::Graphics;
using testing_support::GraphicsHarness;

TEST(GraphicsPacing, TenThousandPixelsTakeASecondShownInThirtyFrames) {
  GraphicsHarness h;
  Graphics& g = h.open();
  for (int i = 0; i < 10000; ++i) {
    g.put_pixel(i % 640, i / 640, 15);
    g.key_waiting();  // REBOTE's step: a pixel and a key test
  }
  EXPECT_EQ(g.elapsed_us(), 1000000);
  EXPECT_EQ(h.clock.slept_ms(), h.clock.now_ms());  // the time went by sleeping
  EXPECT_GE(h.clock.now_ms(), 966);
  EXPECT_LE(h.clock.now_ms(), 1000);
  ASSERT_EQ(h.display.shown_at_ms.size(), 30u);
  for (std::size_t i = 0; i < 30; ++i) {
    // Frame i ends at (i + 1) / 30 s of the program's time.
    EXPECT_NEAR(static_cast<double>(h.display.shown_at_ms[i]), (static_cast<double>(i) + 1) * 1000 / 30, 1.0) << i;
  }
}

TEST(GraphicsPacing, AFrameIsShownOnlyWhenSomethingChanged) {
  GraphicsHarness h;
  Graphics& g = h.open();
  g.put_pixel(1, 1, 3);
  g.wait_for_key_ms(1000);
  EXPECT_EQ(h.display.shown_at_ms.size(), 1u);
  g.put_pixel(1, 1, 3);  // the same pixel again counts as a change; nothing at all does not
  g.wait_for_key_ms(1000);
  EXPECT_EQ(h.display.shown_at_ms.size(), 2u);
  EXPECT_EQ(h.clock.now_ms(), 2000);
}

TEST(GraphicsPacing, AKeyIsSeenWithinAFrameAndEndsAWaitAtOnce) {
  GraphicsHarness h;
  h.keys.type('a', 1500);
  Graphics& g = h.open();
  EXPECT_FALSE(g.key_waiting());
  g.wait_for_key_ms(10000);
  EXPECT_GE(h.clock.now_ms(), 1500);
  EXPECT_LE(h.clock.now_ms(), 1500 + 34);
  EXPECT_TRUE(g.key_waiting());
  EXPECT_EQ(g.read_key(), 'a');
  EXPECT_FALSE(g.key_waiting());
}

TEST(GraphicsPacing, KeysTypedBeforeGraphicsOpenAreWaitingAtOnce) {
  GraphicsHarness h;
  h.keys.type('x', 0);
  Graphics& g = h.open();
  EXPECT_TRUE(g.key_waiting());
  EXPECT_EQ(g.elapsed_us(), 40);
}

TEST(GraphicsPacing, CalendarSecondsRunWithTheProgramsTime) {
  GraphicsHarness h;
  Graphics& g = h.open();
  const auto start = g.calendar_seconds();
  g.wait_for_key_ms(999);
  EXPECT_EQ(g.calendar_seconds(), start);
  g.wait_for_key_ms(1);
  EXPECT_EQ(g.calendar_seconds(), start + 1);
}

// A display that takes its time, as a slow terminal would.
class SlowDisplay final : public platform::graphics::Display {
 public:
  explicit SlowDisplay(platform::InstantClock& clock) : clock_(clock) {}
  void present(const platform::graphics::Framebuffer&) override {
    clock_.advance_ms(200);
    ++frames;
  }
  int frames = 0;

 private:
  platform::InstantClock& clock_;
};

TEST(GraphicsPacing, BehindTheClockTheProgramGoesOnFromNowWithoutABurst) {
  platform::InstantClock clock;
  SlowDisplay display(clock);
  testing_support::TimedKeys keys(clock);
  Graphics g(display, keys, clock);
  for (int i = 0; i < 20000; ++i) g.put_pixel(0, 0, i % 16);  // 1.2 s of drawing
  // Every frame costs 200 ms: after the first (due at 33 ms) the program is
  // always behind, never sleeps again, and no frame is skipped.
  EXPECT_EQ(display.frames, 36);
  EXPECT_EQ(clock.slept_ms(), 33);
  EXPECT_EQ(clock.now_ms(), 33 + 36 * 200);
}

}  // namespace
