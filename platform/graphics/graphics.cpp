// The graphics facility: drawing on the framebuffer, charging each operation its time on the PC,
// and ending a frame (show it, sleep until it is due) whenever the program's time reaches one.
#include "graphics.hpp"

#include <algorithm>
#include <ctime>

namespace platform::graphics {

namespace {
constexpr std::int64_t frame_due_us(std::int64_t frame) { return frame * 1000000 / Graphics::kFramesPerSecond; }
// Further behind the clock than this (a slow terminal), the program's time is
// not made to catch up in a burst: it goes on from now.
constexpr std::int64_t kMaxLagMs = 250;
}  // namespace

Graphics::Graphics(Display& display, KeyInput& keys, Clock& clock, Mode mode, PcSpeed speed)
    : display_(display),
      input_(keys),
      clock_(clock),
      speed_(speed),
      frame_(mode.width, mode.height, mode.colours),
      next_frame_us_(frame_due_us(1)),
      origin_ms_(clock.now_ms()),
      calendar_origin_s_(static_cast<std::int64_t>(std::time(nullptr))) {
  // Keys typed before graphics opened are waiting already, as in a PC's keyboard buffer.
  input_.poll_keys(keys_, 0);
}

void Graphics::put_pixel(int x, int y, int colour) {
  frame_.put_pixel(x, y, colour);
  spend_us(speed_.pixel_us);
}

void Graphics::clear() {
  frame_.clear();
  spend_us(speed_.clear_us);
}

void Graphics::line_to(int x, int y) {
  const int drawn = frame_.line_to(x, y);
  spend_us(speed_.line_us + static_cast<std::int64_t>(drawn) * speed_.line_pixel_us);
}

bool Graphics::key_waiting() {
  spend_us(speed_.key_test_us);
  return !keys_.empty();
}

KeyCode Graphics::read_key() {
  while (keys_.empty()) {
    show();
    input_.poll_keys(keys_, -1);
  }
  const KeyCode key = keys_.front();
  keys_.pop_front();
  return key;
}

void Graphics::discard_keys() {
  keys_.clear();
  input_.discard_waiting();
}

std::int64_t Graphics::calendar_seconds() const { return calendar_origin_s_ + elapsed_us_ / 1000000; }

void Graphics::wait_for_key_ms(std::int64_t ms) {
  const std::int64_t until = elapsed_us_ + ms * 1000;
  while (keys_.empty() && elapsed_us_ < until) {
    // Up to the next frame at a time, so a key ends the wait within a frame.
    const std::int64_t step = std::min(until, next_frame_us_) - elapsed_us_;
    spend_us(step);
  }
}

void Graphics::show() {
  if (frame_.version() == shown_version_) return;
  display_.present(frame_);
  shown_version_ = frame_.version();
}

void Graphics::spend_us(std::int64_t us) {
  elapsed_us_ += us;
  while (elapsed_us_ >= next_frame_us_) end_frame();
}

void Graphics::end_frame() {
  // The frame shows the program's drawing up to now; it goes out when it is due.
  const std::int64_t due_ms = origin_ms_ + next_frame_us_ / 1000;
  std::int64_t now = clock_.now_ms();
  if (now > due_ms + kMaxLagMs) origin_ms_ += now - due_ms;
  input_.poll_keys(keys_, 0);
  while (keys_.empty() && (now = clock_.now_ms()) < due_ms) input_.poll_keys(keys_, static_cast<int>(due_ms - now));
  show();
  next_frame_us_ = frame_due_us(++frames_ + 1);
}

}  // namespace platform::graphics
