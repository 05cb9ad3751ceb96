// The two line walkers over the stored lesson lines.
#include "platform/text/ascii.hpp"
#include "player/state/lesson.hpp"

#include <algorithm>
#include <cstring>

namespace player {

char SkipBlanks(const char*& p) {
  while (ascii::is_space_or_tab(*p)) ++p;
  return *p;
}

void NextLine(const char*& p, int n) {
  for (int i = 0; i < n; ++i) p += std::strlen(p) + 1;
}

namespace {
// The offset of `at` in the block, or nothing when it lies outside.
bool offset_in(const Lesson& lesson, const char* at, std::size_t& offset) {
  if (lesson.block.empty() || at < lesson.block.data() || at >= lesson.block.data() + lesson.block.size()) return false;
  offset = static_cast<std::size_t>(at - lesson.block.data());
  return true;
}
}  // namespace

bool Lesson::is_glyph(const char* at) const {
  std::size_t offset = 0;
  return offset_in(*this, at, offset) && std::binary_search(marks.glyphs.begin(), marks.glyphs.end(), offset);
}

bool Lesson::lost_in_line(const char* at) const {
  std::size_t offset = 0;
  if (!offset_in(*this, at, offset)) return false;
  const std::size_t end = offset + std::strlen(at);
  const auto first = std::lower_bound(marks.lost.begin(), marks.lost.end(), offset);
  return first != marks.lost.end() && *first < end;
}

}  // namespace player
