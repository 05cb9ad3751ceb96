// A player on the headless console, for scenario tests: a lesson and keys in; screen, answer and exit code out.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/screen/console.hpp"
#include "platform/terminal/host/memory_host.hpp"
#include "player/interaction/errors.hpp"
#include "player/state/player.hpp"
#include "player/state/fault.hpp"
#include "player/screen/primitives.hpp"
#include "support/scratch_dir.hpp"
#include "support/test_services.hpp"

namespace testing_support {

// How a run ended.
enum class RunEnd {
  kExit,            // through leave_player: see exit_code
  kWaitingForKey,   // it waited for a key and none was queued: the screen is as it stands
  kStepLimit,       // it ran `max_lines` lines without ending
};

struct RunResult {
  RunEnd end = RunEnd::kExit;
  int exit_code = -1;
};

std::ostream& operator<<(std::ostream& out, const RunResult& r);

// Thrown by the fixture's run when a lesson reaches its line limit: it ends the run as kStepLimit.
struct LineLimitReached {};

// A player set up as start-up leaves it (console set up, main screen drawn, no
// opening sequence) on the headless console with its fake clock, and with
// services that the test may set to fail.
struct HeadlessPlayer {
  // mode_letter: 'c' colour, 'b' monochrome, 'g' the third kind.
  explicit HeadlessPlayer(char mode_letter = 'c');

  TestServices services;
  platform::MemoryHost host;
  platform::Console console{host};
  ::player::Player player{console, services};
  ScratchDir dir;
  // The lines a run may go through: when it would start line number `max_lines`
  // (counted over the player's life, Player::steps), it stops there instead; 0 for no limit.
  std::uint64_t max_lines = 0;

  // Writes the lesson's bytes (UTF-8 is converted, as from a file) to LECCION.LEC
  // in `dir` and loads it with the loader. Gives {kExit, -1} when the lesson
  // loaded; a fatal report while loading gives the end of the run it caused.
  RunResult load(std::string_view lesson_bytes);
  // Runs the loaded lesson to its end (then leave_player(0)).
  RunResult run();
  // Runs the script from the script cursor, a line at a time, up to the line limit.
  void run_lines();
  // load, then run.
  RunResult play(std::string_view lesson_bytes);
  // Runs any step of the player as a run, catching its exits; a fault thrown by
  // the layers below gets its fatal report, as the interpreter gives it.
  template <typename F>
  RunResult attempt(F&& step) {
    try {
      try {
        step();
      } catch (const ::player::LessonFault& fault) {
        ::player::report_fault(player, fault);
      }
    } catch (const ::player::PlayerExit& e) {
      return RunResult{RunEnd::kExit, e.code};
    } catch (const platform::NoMoreKeys&) {
      return RunResult{RunEnd::kWaitingForKey, -1};
    } catch (const LineLimitReached&) {
      return RunResult{RunEnd::kStepLimit, -1};
    }
    return RunResult{RunEnd::kExit, -1};
  }

  // Keys typed ahead, in order.
  void press(platform::KeyCode key);
  void press(std::initializer_list<platform::KeyCode> keys);
  // UTF-8 text typed as CP437 character keys.
  void type(std::string_view utf8);
  // A key typed an hour after the keys before it: it outlives a flush of the keyboard.
  void press_later(platform::KeyCode key);

  platform::Screen& screen() { return console.screen(); }
  const platform::Cell& cell(int col, int row) { return console.screen().at(col, row); }
  int attr(int col, int row) { return console.screen().at(col, row).attr; }
  // The characters of a row from `col`, `length` cells, as UTF-8.
  std::string text(int col, int row, int length);
  // The same on the screen shown at the last key wait (a fatal report's screen).
  std::string waited_text(int col, int row, int length);
  int waited_attr(int col, int row) { return host.screen_at_last_wait().at(col, row).attr; }
  // At the last key wait, blanks at the end dropped: the error window's message
  // row and script-line row (rows 13 and 14 from column 3), and the status line.
  std::string error_message();
  std::string error_line();
  std::string status_line();
  // The current window's answer buffer, as UTF-8.
  std::string answer();

 private:
  std::int64_t last_key_ms_ = 0;
};

// Compares a screen with tests/player/golden/<name>.txt (25 rows of characters,
// then 25 rows of attributes); a mismatch lists the differing cells. With
// TIZAMAR_UPDATE_GOLDENS=1 in the environment the file is written instead.
::testing::AssertionResult MatchesGolden(const platform::Screen& screen, const std::string& name);

// The UTF-8 text of a CP437 string, for messages.
std::string utf8(std::string_view cp437_text);

}  // namespace testing_support
