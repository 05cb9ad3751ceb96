// The label lookup and the character marks of the stored lesson lines.
#include "platform/text/ascii.hpp"
#include "player/state/lesson.hpp"

#include <algorithm>
#include <cstring>

namespace player {

namespace {
// The offset of `at` in the block, or nothing when it lies outside.
bool offset_in(const Lesson& lesson, const char* at, std::size_t& offset) {
  if (lesson.block.empty() || at < lesson.block.data() || at >= lesson.block.data() + lesson.block.size()) return false;
  offset = static_cast<std::size_t>(at - lesson.block.data());
  return true;
}
}  // namespace

std::size_t LabelNameHash::operator()(std::string_view name) const {
  std::size_t h = 14695981039346656037ull;  // FNV-1a over the lower-cased bytes
  for (char c : name) h = (h ^ static_cast<unsigned char>(ascii::to_lower(c))) * 1099511628211ull;
  return h;
}

bool LabelNameEqual::operator()(std::string_view a, std::string_view b) const {
  return ascii::equal_ignoring_case(a, b);
}

void Lesson::index_labels() {
  label_index.clear();
  label_index.reserve(labels.size());
  // emplace keeps the entry already there: a name defined again still leads to its first line.
  for (const char* name : labels) label_index.emplace(std::string_view(name), name);
}

const char* Lesson::find_label(std::string_view name) const {
  const auto found = label_index.find(name);
  return found == label_index.end() ? nullptr : found->second;
}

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
