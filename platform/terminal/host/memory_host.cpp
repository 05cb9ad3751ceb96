// The memory host: queued keys released to the waits, the last picture kept, time on an instant clock.
#include "platform/terminal/host/memory_host.hpp"

#include "platform/system/sound.hpp"

namespace platform {

MemoryHost::MemoryHost() : MemoryHost(silenced() ? SoundMode::kSilent : SoundMode::kBell) {}

MemoryHost::MemoryHost(SoundMode sounds) : speaker_(sounds, clock_, [this] { bell(); }) {}

void MemoryHost::present(const Screen& screen, const CursorView& cursor, VideoMode mode) {
  shown_ = screen;
  cursor_ = cursor;
  mode_ = mode;
  ++presents_;
}

bool MemoryHost::wait_input(std::deque<KeyCode>& keys, int timeout_ms) {
  waited_ = shown_;
  waited_cursor_ = cursor_;
  if (timeout_ms < 0 && observer_) observer_(shown_, pending_.empty() ? nullptr : &pending_.front());
  if (release_ == KeyRelease::kAnyWait) return wait_for_due_key(keys, timeout_ms);
  // Waits that may time out find no key; a wait without a limit takes the next one.
  if (timeout_ms >= 0) {
    clock_.sleep_ms(timeout_ms);
    return false;
  }
  if (pending_.empty()) throw NoMoreKeys();
  take(pending_.front(), keys);
  pending_.pop_front();
  return true;
}

bool MemoryHost::wait_for_due_key(std::deque<KeyCode>& keys, int timeout_ms) {
  if (pending_.empty()) {
    if (timeout_ms < 0) throw NoMoreKeys();
    clock_.sleep_ms(timeout_ms);
    return false;
  }
  const std::int64_t now = clock_.now_ms();
  const std::int64_t due = pending_.front().at_ms;
  if (due > now) {
    if (timeout_ms >= 0 && due > now + timeout_ms) {
      clock_.sleep_ms(timeout_ms);
      return false;
    }
    clock_.sleep_ms(due - now);
  }
  while (!pending_.empty() && pending_.front().at_ms <= clock_.now_ms()) {
    take(pending_.front(), keys);
    pending_.pop_front();
  }
  return true;
}

}  // namespace platform
