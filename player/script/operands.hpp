// The operands of the script commands, read as their handlers read them; the lesson checker reads them the same way.
#pragma once

#include <string>
#include <vector>

#include "player/state/trail.hpp"

namespace player {

// What a reader found wrong: the handler's fatal report is chosen by it, and
// `why` says in Spanish (UTF-8) what is wrong and what is allowed, for authors.
struct OperandRead {
  bool ok = true;
  std::string why;
};

// w: " %d h%d v%d t%d" (relative, h and v 1-5) or " %d a h%d v%d t%d" (absolute,
// h 1-75, v 4-19); the type 1-30.
struct WindowOperand : OperandRead {
  int number = 0;
  int h = 0;
  int v = 0;
  int type = 0;
  bool absolute = false;
};
WindowOperand read_window_operand(const char* operand);

// /: a number of reserved rows, t and a title, or (invalid) anything else.
struct SlashOperand : OperandRead {
  enum class Kind { kRows, kTitle } kind = Kind::kRows;
  const char* title = nullptr;  // kTitle: the rest of the line
};
SlashOperand read_slash_operand(const char* operand);
// The rows a slash line reserves in the window a w line sizes: 0 for a title;
// ok false for a number of 0 or less.
struct ReservedRows : OperandRead {
  int rows = 0;
};
ReservedRows read_reserved_rows(const char* operand);

// -, and the program of an l line: "/" flags, then the program and its words.
struct RunOperand : OperandRead {
  bool clear = false;        // c: a cleared screen for the program
  bool wait_return = false;  // r: wait for Return after it
  // The program name, then its words (split at spaces), as views into the lesson
  // line, so that what each character was in the file can still be asked.
  std::vector<std::string_view> words;
};
RunOperand read_run_operand(const char* text);

// a, A: the mode character (: required, ? free) and the expected answer.
struct AnswerOperand : OperandRead {
  bool required = true;
  std::string expected;
};
AnswerOperand read_answer_operand(const char* operand);

// l: " t%d %s%n", the type 1-30, the file name and the program command after it.
struct ListingOperand : OperandRead {
  bool bad_type = false;  // the type is outside 1-30 (its own report)
  int type = 0;
  std::string name;
  const char* program = nullptr;
};
ListingOperand read_listing_operand(const char* operand);

// m: " %d s%d d%d".
struct MenuOperand : OperandRead {
  int items = 0;
  int spacing = 0;
  int right_mode = 0;
};
MenuOperand read_menu_operand(const char* operand);

// b: k (any prompt), m (a menu) or a (a typed answer).
struct BackOperand : OperandRead {
  BackTarget target = BackTarget::kAnyPrompt;
};
BackOperand read_back_operand(const char* operand);

// g: " x%d y%d" or " y%d" (a position), " r%d" (a mark 0-9), or anything else (mark 0).
inline constexpr int kNotGiven = -999;  // a coordinate a g operand did not give
struct GotoOperand : OperandRead {
  enum class Kind { kPosition, kMark } kind = Kind::kMark;
  int x = kNotGiven;
  int y = kNotGiven;
  int mark = 0;
};
GotoOperand read_goto_operand(const char* operand);

// h: " %d y%d n%d", " %d x%d y%d n%d" (a place in the window) or " %d r%d n%d" (a
// mark 0-9); the mode 0 or 1 is checked only where there is something to recolour.
struct HighlightOperand : OperandRead {
  bool at_mark = false;
  int mode = 0;
  int x = 0;
  int y = 0;
  int mark = 0;
  bool count_given = false;
  int count = 0;
};
HighlightOperand read_highlight_operand(const char* operand);

// z: l, w or nothing.
struct ClearOperand : OperandRead {
  char what = 0;  // 'l', 'w' or 0 for the whole window
};
ClearOperand read_clear_operand(const char* operand);

// s: " f%d d%d" (a tone) or nothing or one number (that many beeps).
struct SoundOperand : OperandRead {
  bool tone = false;
  int frequency_hz = 0;
  int duration_ms = 0;
  int beeps = 1;
};
SoundOperand read_sound_operand(const char* operand);

// d: " %d".
struct DelayOperand : OperandRead {
  int ms = 0;
};
DelayOperand read_delay_operand(const char* operand);

}  // namespace player
