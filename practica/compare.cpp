// Output comparison that forgives what a reader cannot see: trailing blanks and final empty lines.
#include "practica/compare.hpp"

#include <algorithm>

namespace practica {

// Cuts texts into cleaned lines and finds the first place where two of them part; both sides go
// through the same cleaning, so blanks are forgiven equally in each.
std::vector<std::string> comparable_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::optional<std::size_t> first_difference(std::string_view expected, std::string_view actual) {
  const std::vector<std::string> a = comparable_lines(expected);
  const std::vector<std::string> b = comparable_lines(actual);
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i)
    if (a[i] != b[i]) return i;
  // When the shorter text matches as far as it goes, the difference is its first missing line: 3
  // lines against 5 give index 3.
  if (a.size() != b.size()) return common;
  return std::nullopt;
}

}  // namespace practica
