// Time for the player and the examples: milliseconds, BIOS-style ticks, sleeping waits.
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

}  // namespace platform
