// The linear mode's state: the voice that writes and reads whole lines, and the lines waiting to be said.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/keycode.hpp"

namespace player {

// Where a linear session writes its lines and reads the learner's: plain text in
// reading order, for a screen reader or a braille display. Texts are CP437.
class LineVoice {
 public:
  virtual ~LineVoice() = default;
  // Writes the line and its end.
  virtual void say(std::string_view cp437_line) = 0;
  // Writes a prompt that the learner's typing follows on the same line.
  virtual void ask(std::string_view cp437_prompt) = 0;
  // The bell.
  virtual void bell() = 0;
  // The next line the learner typed, without its end; nullopt when the input has ended.
  virtual std::optional<std::string> read_line() = 0;
};

// A line of window text written and not said yet: the window it is in, its screen row.
struct PendingLine {
  int serial = 0;
  int row = 0;
  std::string text;
};

// The serial given to the header title's line, which is in no window.
inline constexpr int kHeaderSerial = -2;

struct LinearState {
  std::vector<PendingLine> pending;
  bool last_said_blank = true;  // runs of empty lines are said as one
  bool keys_said = false;       // the key words are said once, then on ?

  // Says a line now; a blank line after another (or first of all) is not said.
  void say(LineVoice& voice, std::string_view text) {
    const bool blank = text.find_first_not_of(' ') == std::string_view::npos;
    if (blank && last_said_blank) return;
    voice.say(blank ? std::string_view{} : text);
    last_said_blank = blank;
  }
  // Says the lines written so far, in order, each once.
  void say_pending(LineVoice& voice) {
    std::vector<PendingLine> lines;
    lines.swap(pending);
    for (const PendingLine& line : lines) say(voice, line.text);
  }
};

// The keys that have no line-editing form, typed as a word alone on a line.
struct KeyWord {
  std::string_view word;
  platform::KeyCode key;
};
inline constexpr KeyWord kKeyWords[] = {
    {"<", platform::key::kLeft},
    {">", platform::key::kRight},
    {"?", platform::key::kF1},
    {".", platform::key::kEsc},
};

// The key a typed line stands for: Return for an empty line, a key word's key, the
// character of a one-character line; 0 for any other line.
inline platform::KeyCode key_of_line(std::string_view line) {
  if (line.empty()) return platform::key::kReturn;
  for (const KeyWord& k : kKeyWords)
    if (line == k.word) return k.key;
  if (line.size() == 1) return static_cast<unsigned char>(line[0]);
  return 0;
}

}  // namespace player
