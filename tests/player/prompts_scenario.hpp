// A lesson played on the headless console to its end or to the key wait where the queued keys ran out.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/cp437.hpp"
#include "player/core/errors.hpp"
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
inline constexpr std::uint8_t kNormalAttr = 0x0F;
inline constexpr std::uint8_t kHighlightAttr = 0x70;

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

class Play : public testing_support::HeadlessPlayer {
 public:
  // The lesson lines are UTF-8 here and CP437 in the player.
  explicit Play(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view l : lines) {
      text += cp437::from_utf8(l);
      text += '\n';
    }
    source_ = text;
    player::build_lesson_text(source_, player.lesson);
    player.script_cursor = player.lesson.text();
    player::SetUpConsole(player);
  }

  // Each key comes long after the one before, as a learner presses keys after
  // looking at the screen: so the flushes before each wait drop none of them.
  Play& keys(const std::vector<KeyCode>& ks) {
    for (KeyCode k : ks) {
      next_key_ms_ += 1'000'000;
      host.push_key(k, next_key_ms_);
    }
    return *this;
  }
  // Printable text typed key by key (UTF-8, sent as CP437 codes).
  Play& type(std::string_view utf8) {
    std::vector<KeyCode> ks;
    for (char c : cp437::from_utf8(utf8)) ks.push_back(static_cast<std::uint8_t>(c));
    return keys(ks);
  }

  Stop run() {
    try {
      player::RunScript(player);
      return Stop::kEnded;
    } catch (const platform::NoMoreKeys&) {
      return Stop::kWaiting;
    } catch (const player::PlayerExit& e) {
      exit_code = e.code;
      return Stop::kExit;
    }
  }

  // The start of the script's line n (1-based), as ScriptCursor points at it.
  const char* line_at(int n) const {
    const char* p = player.lesson.text();
    player::NextLine(p, n - 1);
    return p;
  }

  std::string answer() const { return cp437::to_utf8(player.windows.current.answer); }
  // Columns 3 to 78 of row 24, trailing blanks dropped.
  std::string status() { return trimmed(text(3, 24, 76)); }
  std::uint8_t attr(int col, int row) { return cell(col, row).attr; }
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

 private:
  std::string source_;
  std::int64_t next_key_ms_ = 0;
};

// Labels a table row in failure messages.
#define PROMPTS_ROW(row) SCOPED_TRACE(testing::Message() << "row: " << (row).name)

}  // namespace prompts_test
