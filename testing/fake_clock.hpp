// FakeClock: a clock that advances only when told to or slept on, so tests never wait.
#pragma once

#include <cstdint>

#include "platform/system/clock.hpp"

namespace platform {

// Advances only when told to, or when something sleeps on it.
class FakeClock final : public Clock {
 public:
  std::int64_t now_ms() override { return now_; }
  void sleep_ms(std::int64_t ms) override {
    if (ms > 0) {
      now_ += ms;
      slept_ += ms;
    }
  }
  void advance_ms(std::int64_t ms) { now_ += ms; }
  // Total time spent in sleep_ms, for tests that sum up pauses.
  std::int64_t slept_ms() const { return slept_; }

 private:
  std::int64_t now_ = 0;
  std::int64_t slept_ = 0;
};

}  // namespace platform
