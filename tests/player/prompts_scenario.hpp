// A lesson played on the headless console to its end or to the key wait where the queued keys ran out.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/cp437.hpp"
#include "player/interaction/errors.hpp"
#include "player/state/lesson.hpp"
#include "player/run/interpreter.hpp"
#include "support/headless_player.hpp"

namespace prompts_test {

using platform::KeyCode;
namespace key = platform::key;

// How a play stopped: the script ran out, the player waited for a key that was
// never queued, or the player left with an exit code.
enum class Stop { kEnded, kWaiting, kExit };

inline const char* stop_name(Stop s) {
  return s == Stop::kEnded ? "ended" : s == Stop::kWaiting ? "waiting" : "exit";
}

// Default window type colours: normal text 15 on 0, highlight 0 on 7.
inline constexpr int kNormalAttr = 0x0F;
inline constexpr int kHighlightAttr = 0x70;

// One step of typing: a text (UTF-8, typed key by key as CP437 codes) or one key.
struct Press {
  Press(const char* utf8) : text(utf8) {}
  Press(int k) : code(static_cast<KeyCode>(k)) {}
  const char* text = nullptr;
  KeyCode code = 0;
};

inline std::vector<KeyCode> keys_of(std::initializer_list<Press> presses) {
  std::vector<KeyCode> out;
  for (const Press& p : presses) {
    if (p.text == nullptr) {
      out.push_back(p.code);
      continue;
    }
    for (char c : cp437::from_utf8(p.text)) out.push_back(static_cast<std::uint8_t>(c));
  }
  return out;
}

// A lesson loaded on the headless player (main screen drawn, answer buffer "#c").
// Unlike the fixture's run, a lesson that runs to its end is not followed by
// leaving the player, so the screen it leaves can be checked.
class Play : public testing_support::HeadlessPlayer {
 public:
  explicit Play(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view l : lines) {
      text += l;
      text += '\n';
    }
    const testing_support::RunResult loaded = load(text);
    if (loaded.end != testing_support::RunEnd::kExit || loaded.exit_code != -1)
      ADD_FAILURE() << "the lesson did not load: " << loaded;
    // A lesson that goes back for ever ends the test instead of hanging it.
    max_lines = 10000;
  }

  // Each key comes long after the one before, as a learner presses keys after
  // looking at the screen: the flushes before each wait drop none of them.
  Play& keys(const std::vector<KeyCode>& ks) {
    for (KeyCode k : ks) press_later(k);
    return *this;
  }

  Stop run() {
    const testing_support::RunResult r = attempt([&] { run_lines(); });
    switch (r.end) {
      case testing_support::RunEnd::kWaitingForKey: return Stop::kWaiting;
      case testing_support::RunEnd::kStepLimit: ADD_FAILURE() << "the lesson did not stop"; return Stop::kExit;
      case testing_support::RunEnd::kExit: break;
    }
    if (r.exit_code == -1) return Stop::kEnded;
    exit_code = r.exit_code;
    return Stop::kExit;
  }

  // The start of the script's line n (1-based), as script_cursor points at it.
  const char* line_at(int n) const {
    const char* p = player.lesson.text();
    player::next_line(p, n - 1);
    return p;
  }

  // Columns 3 to 78 of row 24 as the screen stands, trailing blanks dropped.
  std::string status() { return trimmed(text(3, 24, 76)); }
  // True when some row of the screen holds the text.
  bool shows(std::string_view utf8) {
    for (int r = 1; r <= platform::Screen::kRows; ++r)
      if (screen().row_text(r).find(utf8) != std::string::npos) return true;
    return false;
  }
  int bells() const { return host.bells(); }

  static std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  int exit_code = -1;
};

// Labels a table row in failure messages.
#define PROMPTS_ROW(row) SCOPED_TRACE(testing::Message() << "row: " << (row).name)

}  // namespace prompts_test
