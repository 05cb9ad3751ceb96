// The in-memory host: queued keys released by the fake clock, the last picture kept.
#include "headless_host.hpp"

namespace platform {

// Pictures are only recorded, and waiting for input moves the fake clock instead of blocking, so a
// test follows the program's timing without real delay.
void HeadlessHost::present(const Screen& screen, const CursorView& cursor, VideoMode mode) {
  shown_ = screen;
  cursor_ = cursor;
  mode_ = mode;
  ++presents_;
}

bool HeadlessHost::wait_input(std::deque<KeyCode>& keys, int timeout_ms) {
  waited_ = shown_;
  waited_cursor_ = cursor_;
  if (pending_.empty()) {
    if (timeout_ms < 0) throw NoMoreKeys();
    clock_.sleep_ms(timeout_ms);
    return false;
  }
  const std::int64_t now = clock_.now_ms();
  const std::int64_t due = pending_.front().at_ms;
  if (due > now) {
    // A negative timeout has no limit and goes straight to the key. With now 100, due 250 and a
    // timeout of 100, the wait gives up at 200.
    if (timeout_ms >= 0 && due > now + timeout_ms) {
      clock_.sleep_ms(timeout_ms);
      return false;
    }
    clock_.sleep_ms(due - now);
  }
  while (!pending_.empty() && pending_.front().at_ms <= clock_.now_ms()) {
    keys.push_back(pending_.front().key);
    pending_.pop_front();
  }
  return true;
}

}  // namespace platform
