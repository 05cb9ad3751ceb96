// HeadlessHost: a display and keyboard in memory for tests, on a fake clock.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/screen/host.hpp"
#include "platform/system/sound.hpp"
#include "testing/fake_clock.hpp"

namespace platform {

// Thrown when the program waits for a key that the test never queued.
struct NoMoreKeys : std::runtime_error {
  NoMoreKeys() : std::runtime_error("the program waits for a key and the test queued no more") {}
};

class HeadlessHost final : public Host {
 public:
  // Keys become available in order; `at_ms` holds one back until the fake clock gets there.
  void push_key(KeyCode key, std::int64_t at_ms = 0) { pending_.push_back({key, at_ms}); }
  void push_keys(const std::vector<KeyCode>& keys) {
    for (KeyCode k : keys) push_key(k);
  }
  std::size_t keys_left() const { return pending_.size(); }

  int bells() const { return bells_; }
  int presents() const { return presents_; }
  const Screen& shown() const { return shown_; }
  const CursorView& shown_cursor() const { return cursor_; }
  // The screen and cursor as shown when the program last waited for input
  // (a fatal report's screen, although leaving clears the screen afterwards).
  const Screen& screen_at_last_wait() const { return waited_; }
  const CursorView& cursor_at_last_wait() const { return waited_cursor_; }
  VideoMode shown_mode() const { return mode_; }

  void set_colour(bool colour) { colour_ = colour; }
  FakeClock& fake_clock() { return clock_; }

  void present(const Screen& screen, const CursorView& cursor, VideoMode mode) override;
  bool wait_input(std::deque<KeyCode>& keys, int timeout_ms) override;
  void bell() override { ++bells_; }
  Clock& clock() override { return clock_; }
  Speaker& speaker() override { return speaker_; }
  bool has_colour() const override { return colour_; }
  void release_for_child(const CursorView& cursor) override {
    cursor_ = cursor;
  }
  void reclaim_after_child() override {}

 private:
  struct Pending {
    KeyCode key;
    std::int64_t at_ms;
  };
  std::deque<Pending> pending_;
  FakeClock clock_;
  // The terminal's bell for every sound, as a terminal without a sound server has it.
  Speaker speaker_{silenced() ? SoundMode::kSilent : SoundMode::kBell, clock_, [this] { bell(); }};
  Screen shown_;
  CursorView cursor_;
  Screen waited_;
  CursorView waited_cursor_;
  VideoMode mode_ = VideoMode::kColour80;
  int bells_ = 0;
  int presents_ = 0;
  bool colour_ = true;
};

}  // namespace platform
