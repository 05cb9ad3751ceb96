// Time for the player and the examples: milliseconds, BIOS-style ticks, sleeping waits; the system's clock and one in memory.
#pragma once

#include <cstdint>

namespace platform {

// The PC timer ticks 18.2 times a second (1193182 / 65536 Hz, to be exact).
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a monotonic clock, from an arbitrary origin.
  virtual std::int64_t now_ms() = 0;
  // Sleeps (never spins) for the given time; 0 or less returns at once.
  virtual void sleep_ms(std::int64_t ms) = 0;

  // The time-of-day tick count: whole ticks since the clock's origin.
  std::int64_t ticks() { return ticks_at(now_ms()); }
  static std::int64_t ticks_at(std::int64_t ms) {
    return static_cast<std::int64_t>(static_cast<double>(ms) * kTicksPerSecond / 1000.0);
  }
  // First millisecond at which the tick count reaches `tick`.
  static std::int64_t ms_at_tick(std::int64_t tick);
};

class SystemClock final : public Clock {
 public:
  std::int64_t now_ms() override;
  void sleep_ms(std::int64_t ms) override;
};

// A clock in memory, for a display without a terminal: time passes only when something
// sleeps on it or it is told to, so a pause takes no time at all.
class InstantClock final : public Clock {
 public:
  std::int64_t now_ms() override { return now_; }
  void sleep_ms(std::int64_t ms) override {
    if (ms > 0) {
      now_ += ms;
      slept_ += ms;
    }
  }
  void advance_ms(std::int64_t ms) { now_ += ms; }
  // Total time spent in sleep_ms, for those who sum up pauses.
  std::int64_t slept_ms() const { return slept_; }

 private:
  std::int64_t now_ = 0;
  std::int64_t slept_ = 0;
};

}  // namespace platform
