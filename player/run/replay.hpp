// Replaying a lesson headless with given keys (--replay): the keys file, the replay's display and machine.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/host.hpp"
#include "player/state/services.hpp"

namespace player {

// One key of a replay, and the keys file's line that gave it.
struct ReplayKey {
  std::vector<platform::KeyCode> codes;  // a quoted text gives all its characters at once
  std::string written;
};
// Reads a keys file (UTF-8): one key name a line (Return, Left, Esc, F1, PgDn, …),
// or text in double quotes; blank lines and lines starting with # are passed over.
// False, with a Spanish `error` naming the line, for an unknown name.
bool read_replay_keys(std::string_view text, std::vector<ReplayKey>& keys, std::string& error);

// Thrown when a replay waits for a key and none is left: the player ends with 3.
struct ReplayKeysRanOut {};

// A display without a terminal for replays: every wait for a key writes the
// screen (and with attributes, its attributes) as UTF-8 text through `out`,
// followed by the key that comes next; time passes only when slept on.
class ReplayHost final : public platform::Host {
 public:
  ReplayHost(std::vector<ReplayKey> keys, bool attributes, std::function<void(std::string_view)> out);

  void present(const platform::Screen& screen, const platform::CursorView& cursor, platform::VideoMode mode) override;
  bool wait_input(std::deque<platform::KeyCode>& keys, int timeout_ms) override;
  void bell() override {}
  platform::Clock& clock() override { return clock_; }
  // Sounds take no time and make no noise, as pauses do.
  platform::Speaker& speaker() override { return speaker_; }
  bool has_colour() const override { return true; }
  void release_for_child(const platform::CursorView&) override {}
  void reclaim_after_child() override {}

  // Writes a screen as a wait writes it.
  void write_screen(const platform::Screen& screen);
  void write_line(std::string_view utf8_line);

 private:
  class InstantClock final : public platform::Clock {
   public:
    std::int64_t now_ms() override { return now_; }
    void sleep_ms(std::int64_t ms) override {
      if (ms > 0) now_ += ms;
    }

   private:
    std::int64_t now_ = 0;
  };
  std::vector<ReplayKey> keys_;
  std::size_t next_ = 0;
  bool attributes_;
  std::function<void(std::string_view)> out_;
  platform::Screen shown_;
  InstantClock clock_;
  platform::Speaker speaker_{platform::SoundMode::kSilent, clock_, {}};
};

// The machine as a replay sees it: no program runs (a marker line says what would
// have run), a printer that prints nowhere, and a fatal report written out and
// ended at once with 1.
class ReplayServices final : public Services {
 public:
  explicit ReplayServices(ReplayHost& host) : host_(host) {}
  std::unique_ptr<platform::Printer> open_printer() override;
  bool runs_programs() override { return false; }
  void program_not_run(std::string_view command) override;
  void fatal_report_shown(const platform::Screen& screen) override;

 private:
  ReplayHost& host_;
};

}  // namespace player
