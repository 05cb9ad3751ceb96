// A headless host that keeps what the display showed when a child took it over, and can
// deliver keys while the player is busy (at a given poll of the keyboard).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/screen/console.hpp"
#include "platform/terminal/host/memory_host.hpp"
#include "support/test_services.hpp"
#include "platform/system/files.hpp"
#include "platform/system/environment.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/errors.hpp"
#include "player/state/player.hpp"
#include "player/screen/main_screen.hpp"
#include "player/screen/title.hpp"
#include "player/state/fault.hpp"
#include "player/run/startup.hpp"

namespace testing_support {

class WatchingHost final : public platform::Host {
 public:
  struct Handover {
    platform::Screen screen;        // the picture the child started on
    platform::CursorView cursor;    // where its output begins
  };

  platform::MemoryHost inner;
  std::vector<Handover> handovers;
  std::vector<std::string> return_prompts;  // CP437 prompts of the waits after a child
  int reclaims = 0;
  struct Shown {
    platform::Screen screen;
    platform::CursorView cursor;
  };
  std::vector<Shown> waits;   // the display each time the player waited for a key
  std::vector<Shown> polled;  // the display each time it looked for a key without waiting
  int polls = 0;             // looks at the keyboard that do not wait
  bool return_when_out_of_keys = false;  // a wait with no key left gets Return
  std::map<int, platform::KeyCode> keys_at_poll;

  // The key arrives at the n-th look from now that does not wait.
  void key_at_poll(int n, platform::KeyCode key) { keys_at_poll[polls + n] = key; }

  void present(const platform::Screen& s, const platform::CursorView& c, platform::VideoMode m) override {
    inner.present(s, c, m);
  }
  bool wait_input(std::deque<platform::KeyCode>& keys, int timeout_ms) override {
    if (timeout_ms == 0) {
      polled.push_back({inner.shown(), inner.shown_cursor()});
      const auto due = keys_at_poll.find(++polls);
      if (due != keys_at_poll.end()) {
        keys.push_back(due->second);
        keys_at_poll.erase(due);
        return true;
      }
    }
    if (timeout_ms < 0) {
      waits.push_back({inner.shown(), inner.shown_cursor()});
      if (return_when_out_of_keys && inner.keys_left() == 0) {
        keys.push_back(platform::key::kReturn);
        return true;
      }
    }
    return inner.wait_input(keys, timeout_ms);
  }
  void bell() override { inner.bell(); }
  platform::Clock& clock() override { return inner.clock(); }
  platform::Speaker& speaker() override { return inner.speaker(); }
  bool has_colour() const override { return inner.has_colour(); }
  void release_for_child(const platform::CursorView& cursor) override {
    handovers.push_back({inner.shown(), cursor});
  }
  void reclaim_after_child() override { ++reclaims; }
  void begin_prompt_after_child(std::string_view prompt) override { return_prompts.emplace_back(prompt); }
};

// A player on that host, set up as start-up leaves it (console set up, main screen).
struct WatchingPlayer {
  TestServices services;
  WatchingHost host;
  platform::Console console{host};
  player::Player player{console, services};

  WatchingPlayer() {
    player::set_up_console(player);
    player::set_up_main_screen(player, 'c');
  }
  WatchingPlayer(const WatchingPlayer&) = delete;
  WatchingPlayer& operator=(const WatchingPlayer&) = delete;

  // Queues keys a second apart, so that each is read by a wait of its own (a beep
  // or a pause in between takes far less).
  void type_keys(const std::vector<platform::KeyCode>& keys) {
    std::int64_t at = host.inner.instant_clock().now_ms();
    for (platform::KeyCode k : keys) host.inner.push_key(k, at += 1000);
  }

  // Runs a step of the player: -1 when it returns, else the exit code. A wait for a
  // key when none is left (a fatal report's) gets Return.
  template <typename F>
  int attempt(F&& step) {
    host.return_when_out_of_keys = true;
    int code = -1;
    try {
      try {
        step();
      } catch (const player::LessonFault& fault) {
        player::report_fault(player, fault);
      }
    } catch (const player::PlayerExit& e) {
      code = e.code;
    }
    host.return_when_out_of_keys = false;
    return code;
  }

  // Text of the screen at the last key wait (a fatal report's), blanks at the end dropped.
  std::string waited_text(int col, int row, int length) const {
    std::string bytes;
    const platform::Screen& s = host.waits.empty() ? host.inner.shown() : host.waits.back().screen;
    for (int c = col; c < col + length && c <= platform::Screen::kCols; ++c) bytes += static_cast<char>(s.at(c, row).ch);
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return cp437::to_utf8(bytes);
  }
  // The error window's message and the status line at the last key wait.
  std::string error_message() const { return waited_text(3, 13, 75); }
  std::string status_line() const { return waited_text(3, 24, 76); }

  // Fills the screen with cells that all differ from their neighbours.
  void paint_pattern() {
    for (int row = 1; row <= platform::Screen::kRows; ++row)
      for (int col = 1; col <= platform::Screen::kCols; ++col)
        console.screen().at(col, row) =
            platform::Cell{static_cast<std::uint8_t>('A' + (col + row) % 26), static_cast<std::uint8_t>((col * 7 + row) % 128)};
  }
};

}  // namespace testing_support
