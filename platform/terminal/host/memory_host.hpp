// MemoryHost: a display and keyboard in memory, on an instant clock, for replays (--replay) and tests.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/screen/host.hpp"
#include "platform/system/clock.hpp"
#include "platform/system/speaker.hpp"

namespace platform {

// Thrown when the program waits for a key without a time limit and none is left.
struct NoMoreKeys : std::runtime_error {
  NoMoreKeys() : std::runtime_error("the program waits for a key and none is left") {}
};

// Which waits get the keys that are due.
enum class KeyRelease {
  kAnyWait,              // any wait, a look at the keyboard too: keys are there as typed ahead
  kWaitsWithoutLimit,    // only a wait for a key: a look or a flush finds none, so none is lost
};

class MemoryHost final : public Host {
 public:
  // One key of the queue, with the name it was written with (for a replay's record).
  struct QueuedKey {
    std::vector<KeyCode> codes;  // given all at once
    std::int64_t at_ms = 0;      // held back until the clock gets there (kAnyWait)
    std::string written;
  };
  // Called at each wait for a key without a time limit with the screen shown, and
  // the key it is about to take (nullptr when none is left).
  using KeyWaitObserver = std::function<void(const Screen& shown, const QueuedKey* next)>;

  // Sounds ring this host's bell (or nothing under TIZAMAR_SILENT), as on a
  // terminal without a sound server; `sounds` chooses otherwise.
  MemoryHost();
  explicit MemoryHost(SoundMode sounds);

  void set_key_release(KeyRelease release) { release_ = release; }
  void set_key_wait_observer(KeyWaitObserver observer) { observer_ = std::move(observer); }

  // Keys become available in order; `at_ms` holds one back until the clock gets there.
  void push_key(KeyCode key, std::int64_t at_ms = 0) { pending_.push_back({{key}, at_ms, {}}); }
  void push_keys(const std::vector<KeyCode>& keys) {
    for (KeyCode k : keys) push_key(k);
  }
  void push_key(QueuedKey key) { pending_.push_back(std::move(key)); }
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
  InstantClock& instant_clock() { return clock_; }

  void present(const Screen& screen, const CursorView& cursor, VideoMode mode) override;
  bool wait_input(std::deque<KeyCode>& keys, int timeout_ms) override;
  void bell() override { ++bells_; }
  Clock& clock() override { return clock_; }
  Speaker& speaker() override { return speaker_; }
  bool has_colour() const override { return colour_; }
  void release_for_child(const CursorView& cursor) override { cursor_ = cursor; }
  void reclaim_after_child() override {}

 private:
  bool wait_for_due_key(std::deque<KeyCode>& keys, int timeout_ms);
  void take(const QueuedKey& key, std::deque<KeyCode>& keys) { keys.insert(keys.end(), key.codes.begin(), key.codes.end()); }

  std::deque<QueuedKey> pending_;
  KeyRelease release_ = KeyRelease::kAnyWait;
  KeyWaitObserver observer_;
  InstantClock clock_;
  Speaker speaker_;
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
