// How long the end-to-end tests wait for what they expect, and a wait by polling.
#pragma once

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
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

// The number a process writes into `file` as a line (its process number, say), once the
// line is there whole; nullopt when it is not by `timeout_ms`.
inline std::optional<int> number_written(const std::string& file, int timeout_ms = kPatienceMs) {
  std::optional<int> number;
  poll_until(
      [&] {
        std::ostringstream text;
        text << std::ifstream(file).rdbuf();
        const std::string line = text.str();
        if (!line.empty() && line.back() == '\n') number = std::stoi(line);
        return number.has_value();
      },
      timeout_ms);
  return number;
}

}  // namespace e2e
