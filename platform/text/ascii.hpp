// The ASCII rules the system applies to names, answers and script text: case folding and blanks.
#pragma once

#include <string>
#include <string_view>

namespace ascii {

// Only the letters A-Z and a-z have another case: accented CP437 letters keep theirs.
constexpr bool is_upper(int c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_lower(int c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_letter(int c) { return is_upper(c) || is_lower(c); }
constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr int to_lower(int c) { return is_upper(c) ? c + ('a' - 'A') : c; }
constexpr int to_upper(int c) { return is_lower(c) ? c - ('a' - 'A') : c; }
constexpr char to_lower(char c) { return is_upper(c) ? static_cast<char>(c + ('a' - 'A')) : c; }
constexpr char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - ('a' - 'A')) : c; }
inline std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = to_lower(c);
  return out;
}
inline std::string uppered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = to_upper(c);
  return out;
}

// Equal texts, the letters compared without regard to case.
constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (to_lower(a[i]) != to_lower(b[i])) return false;
  return true;
}

// The blanks of C's isspace: space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
// The blanks inside a script line: space and tab.
constexpr bool is_space_or_tab(int c) { return c == ' ' || c == '\t'; }
// The text without the blanks, tabs and carriage returns (a DOS line end's) at either end.
constexpr std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (is_space_or_tab(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (is_space_or_tab(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A DOS drive prefix ("A:") at the start of a name.
constexpr bool has_drive_prefix(std::string_view name) { return name.size() >= 2 && name[1] == ':' && is_letter(name[0]); }

}  // namespace ascii
