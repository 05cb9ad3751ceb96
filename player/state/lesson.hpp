// The loaded lesson script: one block of NUL-ended lines, its labels, and the two line walkers.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/system/memory.hpp"
#include "platform/text/ascii.hpp"

namespace player {

inline constexpr int kMaxLabels = 1000;
inline constexpr std::size_t kMaxLineLength = 239;

// What the stored bytes alone cannot tell, as the loader found it in the file:
// the offsets in the block (ascending) of control codes (1-31, 127) that came as
// characters, glyphs to be shown, and of the '?' bytes that stand for characters
// code page 437 lacks.
struct CharacterMarks {
  std::vector<std::size_t> glyphs;
  std::vector<std::size_t> lost;
};

// Label names hashed and compared as x compares them: A-Z the same as a-z, nothing else folded.
struct LabelNameHash {
  std::size_t operator()(std::string_view name) const;
};
struct LabelNameEqual {
  bool operator()(std::string_view a, std::string_view b) const;
};

struct Lesson {
  std::vector<char, platform::BlockAllocator<char>> block;  // the lines, each ended by a zero byte
  std::vector<const char*> labels;        // each label's name inside its line
  // The first label of each name, so that a call finds it without walking the table.
  std::unordered_map<std::string_view, const char*, LabelNameHash, LabelNameEqual> label_index;
  // Builds label_index from labels; the loader calls it once the lines are stored.
  void index_labels();
  // The first label whose name matches `name` without regard to case, or null.
  const char* find_label(std::string_view name) const;
  const char* text() const { return block.data(); }
  const char* end() const { return block.data() + stored_size; }
  std::size_t stored_size = 0;
  CharacterMarks marks;
  // True when the byte at `at` (in the block) came from the file as a glyph.
  bool is_glyph(const char* at) const;
  // True when the line holding `at`, from `at` to its end, has a character the code page lacks.
  bool lost_in_line(const char* at) const;
};

// Passes spaces and tabs; returns the character reached (0 at the end of a line).
// Inline, as the interpreter calls both walkers for every line it runs.
inline char skip_blanks(const char*& p) {
  while (ascii::is_space_or_tab(*p)) ++p;
  return *p;
}
// Steps n times past the next zero byte.
inline void next_line(const char*& p, int n = 1) {
  for (int i = 0; i < n; ++i) p += std::strlen(p) + 1;
}

}  // namespace player
