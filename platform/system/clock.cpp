// The monotonic system clock and the tick arithmetic.
#include "clock.hpp"

#include <cerrno>
#include <cmath>
#include <ctime>

#include "platform/terminal/tty.hpp"

namespace platform {

// Converts ticks to milliseconds and supplies the system clock; the floating-point estimate is
// corrected against ticks_at() so both directions agree: tick 1 gives 54.93, rounded up to 55.
std::int64_t Clock::ms_at_tick(std::int64_t tick) {
  auto ms = static_cast<std::int64_t>(std::ceil(static_cast<double>(tick) * 1000.0 / kTicksPerSecond));
  while (ticks_at(ms) < tick) ++ms;
  while (ms > 0 && ticks_at(ms - 1) >= tick) --ms;
  return ms;
}

std::int64_t SystemClock::now_ms() { return tty::monotonic_ms(); }

void SystemClock::sleep_ms(std::int64_t ms) {
  if (ms <= 0) return;
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000)};
  // A signal leaves the unslept time in ts.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
