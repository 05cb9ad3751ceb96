// The text writer with its inline markup, window scrolling and titles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace player {

struct Player;

// The character of a number code: its digits taken modulo 256.
inline std::uint8_t code_character(const char* s) {
  unsigned value = 0;
  for (; *s >= '0' && *s <= '9'; ++s) value = (value * 10 + static_cast<unsigned>(*s - '0')) % 256;
  return static_cast<std::uint8_t>(value);
}
[[noreturn]] void fail_odd_slashes();

// kMeasure only counts; kNewLine writes a new line; kContinue goes on where the last line stopped.
enum class LineMode { kMeasure, kNewLine, kContinue };

// Writes (or measures) one line of lesson text; returns the screen positions it takes.
int write_text_line(Player& p, const char* text, LineMode mode);
// The positions a line takes, as write_text_line counts them without writing; an
// opening / without its closing one is the script fault "Número impar de '/'".
// `bookmark_width`: the room each /m/ takes (the bookmark's titles, 0 without one).
int measure_text_line(const char* text, int bookmark_width = 0);
void new_line(Player& p);

// A letter code of the markup, read from the character after its opening /:
// blanks passed, the letter lower-cased, the number of c, b and r.
enum class CodeFault { kNone, kUnknownLetter, kBadNumber };
struct LetterCode {
  char letter = 0;
  int number = 0;
  CodeFault fault = CodeFault::kNone;  // a letter other than b c f h n r; c, b or r out of range
};
LetterCode read_letter_code(const char* code);

// Walks a line of lesson text as the writer reads it, with the characters that
// stand for themselves taken in runs: on_run(run, n) for each run of them (up to
// the next /), on_char(byte) for // and a number code, on_code(code) for every
// letter code (pointing after its opening /). Returns the positions counted. An
// opening / without its closing one is the fault "Número impar de '/'"; `odd`,
// when given, is first pointed at that /.
template <typename OnRun, typename OnChar, typename OnCode>
int walk_text_runs(const char* text, OnRun on_run, OnChar on_char, OnCode on_code, const char** odd = nullptr) {
  int count = 0;
  for (const char* s = text; *s != '\0';) {
    if (*s != '/') {
      const char* end = s + std::strcspn(s, "/");
      on_run(s, static_cast<std::size_t>(end - s));
      count += static_cast<int>(end - s);
      s = end;
      continue;
    }
    const char next = s[1];
    if (next == '\0') break;  // a / at the end of the line is ignored
    if (next == '/') {
      on_char(static_cast<std::uint8_t>('/'));
      ++count;
      s += 2;
      continue;
    }
    if (next >= '0' && next <= '9') {
      on_char(code_character(s + 1));
      ++count;
    } else {
      on_code(s + 1);
    }
    const char* close = s + 1;
    while (*close != '\0' && *close != '/') ++close;
    if (*close == '\0') {
      if (odd != nullptr) *odd = s;
      fail_odd_slashes();
    }
    s = close + 1;
  }
  return count;
}

// The same a character at a time: on_char(byte, at) for every character it shows
// (a plain one, at its place in the line; // and a number code, at null).
template <typename OnChar, typename OnCode>
int walk_text_line(const char* text, OnChar on_char, OnCode on_code, const char** odd = nullptr) {
  return walk_text_runs(
      text,
      [&](const char* run, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) on_char(static_cast<std::uint8_t>(run[i]), run + i);
      },
      [&](std::uint8_t ch) { on_char(ch, nullptr); }, on_code, odd);
}
void scroll_window_up(Player& p);
void scroll_window_down(Player& p);
void draw_window_title(Player& p, std::string_view text);


}  // namespace player
