// How long the end-to-end tests wait for what they expect, and a wait by polling.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace e2e {

// The deadline of a wait for something a test expects (a text, an exit, a recording): a
// safety net that a passing test never reaches, however busy the machine, for the wait
// ends as soon as the thing is there. A wait for something not to happen gives its own
// short time instead.
inline constexpr int kPatienceMs = 30000;

// Calls `ready` every few milliseconds until it holds (true) or `timeout_ms` of wall time
// have passed (false).
inline bool poll_until(const std::function<bool()>& ready, int timeout_ms = kPatienceMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (ready()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace e2e
