// The loaded lesson script: one block of NUL-ended lines, its labels, and the two line walkers.
#pragma once

#include <string_view>
#include <vector>

namespace player {

inline constexpr int kMaxLabels = 1000;
inline constexpr std::size_t kMaxLineLength = 239;

struct Lesson {
  std::vector<char> block;                // LessonText: the lines, each ended by a zero byte
  std::vector<const char*> labels;        // LabelTable: each label's name inside its line
  const char* text() const { return block.data(); }               // LessonText
  const char* end() const { return block.data() + stored_size; }  // EndOfText
  std::size_t stored_size = 0;
};

// Passes spaces and tabs; returns the character reached (0 at the end of a line).
char SkipBlanks(const char*& p);
// Steps n times past the next zero byte.
void NextLine(const char*& p, int n = 1);

}  // namespace player
