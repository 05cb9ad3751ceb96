// The graphics facility in memory for tests: frames counted, keys typed at given times, a fake clock.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "platform/system/clock.hpp"
#include "platform/terminal/host/memory_host.hpp"
#include "platform/graphics/graphics.hpp"

namespace testing_support {

class CountingDisplay final : public platform::graphics::Display {
 public:
  explicit CountingDisplay(platform::Clock& clock) : clock_(clock) {}
  void present(const platform::graphics::Framebuffer&) override { shown_at_ms.push_back(clock_.now_ms()); }
  std::vector<std::int64_t> shown_at_ms;  // the clock at every frame shown

 private:
  platform::Clock& clock_;
};

// Keys that arrive when the fake clock reaches their time. Waiting without limit
// for a key that never comes throws NoMoreKeys.
class TimedKeys final : public platform::graphics::KeyInput {
 public:
  explicit TimedKeys(platform::InstantClock& clock) : clock_(clock) {}
  void type(platform::KeyCode key, std::int64_t at_ms) { pending_.emplace_back(at_ms, key); }
  std::size_t left() const { return pending_.size(); }
  int polls = 0;

  void poll_keys(std::deque<platform::KeyCode>& keys, int timeout_ms) override {
    ++polls;
    const std::int64_t now = clock_.now_ms();
    if (pending_.empty() || pending_.front().first > now) {
      if (timeout_ms < 0 && pending_.empty()) throw platform::NoMoreKeys();
      const std::int64_t until = pending_.empty() ? now + timeout_ms
                                 : timeout_ms < 0 ? pending_.front().first
                                                  : std::min(now + timeout_ms, pending_.front().first);
      clock_.sleep_ms(until - now);
    }
    while (!pending_.empty() && pending_.front().first <= clock_.now_ms()) {
      keys.push_back(pending_.front().second);
      pending_.pop_front();
    }
  }
  // The keys typed by now are dropped.
  void discard_waiting() override {
    while (!pending_.empty() && pending_.front().first <= clock_.now_ms()) pending_.pop_front();
  }

 private:
  platform::InstantClock& clock_;
  std::deque<std::pair<std::int64_t, platform::KeyCode>> pending_;
};

// Type the keys that are to be waiting already, then open graphics.
struct GraphicsHarness {
  platform::InstantClock clock;
  CountingDisplay display{clock};
  TimedKeys keys{clock};
  std::unique_ptr<platform::graphics::Graphics> graphics;

  platform::graphics::Graphics& open(platform::graphics::Mode mode = {}) {
    graphics = std::make_unique<platform::graphics::Graphics>(display, keys, clock, mode);
    return *graphics;
  }
};

}  // namespace testing_support
