// A headless host that keeps what the display showed when a child took it over, and can
// deliver keys while the player is busy (at a given poll of the keyboard).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/console/console.hpp"
#include "platform/console/headless.hpp"
#include "player/core/player.hpp"

namespace testing_support {

class WatchingHost final : public platform::Host {
 public:
  struct Handover {
    platform::Screen screen;        // the picture the child started on
    platform::CursorView cursor;    // where its output begins
  };

  platform::HeadlessHost inner;
  std::vector<Handover> handovers;
  std::vector<std::string> return_prompts;  // CP437 prompts of the waits after a child
  int reclaims = 0;
  int polls = 0;  // looks at the keyboard that do not wait
  std::map<int, platform::KeyCode> keys_at_poll;

  // The key arrives at the n-th look from now that does not wait.
  void key_at_poll(int n, platform::KeyCode key) { keys_at_poll[polls + n] = key; }

  void present(const platform::Screen& s, const platform::CursorView& c, platform::VideoMode m) override {
    inner.present(s, c, m);
  }
  bool wait_input(std::deque<platform::KeyCode>& keys, int timeout_ms) override {
    if (timeout_ms == 0) {
      const auto due = keys_at_poll.find(++polls);
      if (due != keys_at_poll.end()) {
        keys.push_back(due->second);
        keys_at_poll.erase(due);
        return true;
      }
    }
    return inner.wait_input(keys, timeout_ms);
  }
  void bell() override { inner.bell(); }
  platform::Clock& clock() override { return inner.clock(); }
  bool has_colour() const override { return inner.has_colour(); }
  void release_for_child(const platform::CursorView& cursor) override {
    handovers.push_back({inner.shown(), cursor});
  }
  void reclaim_after_child() override { ++reclaims; }
  void wait_return_after_child(std::string_view prompt) override {
    return_prompts.emplace_back(prompt);
    Host::wait_return_after_child(prompt);
  }
};

// A player on that host.
struct WatchingPlayer {
  WatchingHost host;
  platform::Console console{host};
  player::Player player{console};

  // Fills the screen with cells that all differ from their neighbours.
  void paint_pattern() {
    for (int row = 1; row <= platform::Screen::kRows; ++row)
      for (int col = 1; col <= platform::Screen::kCols; ++col)
        console.screen().at(col, row) =
            platform::Cell{static_cast<std::uint8_t>('A' + (col + row) % 26), static_cast<std::uint8_t>((col * 7 + row) % 128)};
  }
};

}  // namespace testing_support
