// Graphics: the pixel graphics facility of the example programs, drawing at the speed of a PC of the time.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/system/clock.hpp"
#include "platform/graphics/framebuffer.hpp"
#include "platform/terminal/keycode.hpp"

namespace platform::graphics {

// Result codes of opening graphics; failures are negative.
enum GraphicsResult : int { kGraphicsOk = 0, kGraphicsNotDetected = -2 };

// The one mode detection ever reports: VGA, 640 x 480 in 16 colours, so the
// programs draw the same picture on every terminal.
struct Mode {
  int width = 640;
  int height = 480;
  int colours = 16;
};

// Where frames go: a terminal back end, or nowhere.
class Display {
 public:
  virtual ~Display() = default;
  virtual void present(const Framebuffer& frame) = 0;
};

// Where keys come from while graphics are shown.
class KeyInput {
 public:
  virtual ~KeyInput() = default;
  // Waits up to timeout_ms (0: not at all) for input and appends the decoded
  // keys. Returns early when a key comes; sleeps in the system while it waits.
  virtual void poll_keys(std::deque<KeyCode>& keys, int timeout_ms) = 0;
  // Drops every key waiting at the source, those not yet read included.
  virtual void discard_waiting() = 0;
};

// What each operation cost on a PC of the time (a 16 MHz machine drawing in
// VGA's planar mode, floating point in software), in microseconds. REBOTE's
// step (a pixel and a key test) thus runs 10000 times a second, so its trail
// grows visibly; a line of ESPIRAL, with the arithmetic of its turn, takes
// about 3 ms, so a spiral of some 300 lines takes about a second.
struct PcSpeed {
  int pixel_us = 60;
  int key_test_us = 40;
  int line_us = 3000;
  int line_pixel_us = 1;
  int clear_us = 20000;
};

class Graphics {
 public:
  // Frames go out at this steady rate; the program's time runs in step with the clock.
  static constexpr int kFramesPerSecond = 30;

  Graphics(Display& display, KeyInput& keys, Clock& clock, Mode mode = {}, PcSpeed speed = {});

  int max_x() const { return frame_.max_x(); }
  int max_y() const { return frame_.max_y(); }
  int max_colour() const { return frame_.max_colour(); }
  void put_pixel(int x, int y, int colour);
  void set_colour(int colour) { frame_.set_colour(colour); }
  void clear();
  void move_to(int x, int y) { frame_.move_to(x, y); }
  void line_to(int x, int y);

  // The keyboard, as the programs test and read it.
  bool key_waiting();
  KeyCode read_key();  // waits for a key when none is waiting
  // Discards every key that is waiting, typed ahead at the terminal too.
  void discard_keys();

  // Calendar time in whole seconds, running with the program's time.
  std::int64_t calendar_seconds() const;
  // Lets `ms` of the program's time pass, or less when a key comes first.
  void wait_for_key_ms(std::int64_t ms);

  // Sends what was drawn to the display now, if anything changed.
  void show();

  const Framebuffer& framebuffer() const { return frame_; }
  // The program's time since graphics were opened.
  std::int64_t elapsed_us() const { return elapsed_us_; }

 private:
  void spend_us(std::int64_t us);
  void end_frame();

  Display& display_;
  KeyInput& input_;
  Clock& clock_;
  PcSpeed speed_;
  Framebuffer frame_;
  std::deque<KeyCode> keys_;
  std::int64_t elapsed_us_ = 0;     // the program's time
  std::int64_t frames_ = 0;         // frames ended so far
  std::int64_t next_frame_us_;      // when the next frame is due, in the program's time
  std::int64_t origin_ms_;          // the clock's reading at the program's time 0
  std::int64_t calendar_origin_s_;  // the calendar at the program's time 0
  std::uint64_t shown_version_ = ~std::uint64_t{0};
};

}  // namespace platform::graphics
