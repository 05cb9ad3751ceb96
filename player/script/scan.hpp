// Operand scanning with scanf-style patterns: a blank matches any run of blanks.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

namespace player {

// Conversions: %d (decimal after optional blanks, optional sign), %x (hexadecimal
// after optional blanks), %c (one character, blanks not skipped), %s (a run of
// non-blank characters after optional blanks) into a std::string, and %n (the
// characters consumed so far, not counted). Any other pattern character must match
// exactly. Returns the number of conversions made, or -1 when the text ended before
// the first one. Numbers beyond the int range are clamped to it.
// Where one conversion stores its value: %d, %x and %n an int, %c a char, %s a string.
using ScanTarget = std::variant<int*, char*, std::string*>;

namespace scan_detail {

template <typename T>
constexpr int kind_of() {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, char> || std::is_same_v<T, std::string>,
                "scan targets are int, char or std::string");
  return std::is_same_v<T, int> ? 0 : std::is_same_v<T, char> ? 1 : 2;
}

// The target kind a conversion letter stores into; -1 for a letter that is no conversion.
constexpr int kind_of_conversion(char conv) {
  switch (conv) {
    case 'd': case 'x': case 'n': return 0;
    case 'c': return 1;
    case 's': return 2;
    default: return -1;
  }
}

}  // namespace scan_detail

// A pattern checked when it is compiled against the targets it is given: one
// target a conversion, each of the conversion's type. A mismatch does not compile.
template <typename... Out>
struct ScanPattern {
  const char* text;
  consteval ScanPattern(const char* pattern) : text(pattern) {
    constexpr int kinds[] = {scan_detail::kind_of<Out>()..., -1};
    std::size_t n = 0;
    for (const char* f = pattern; *f != '\0'; ++f) {
      if (*f != '%') continue;
      ++f;
      if (n >= sizeof...(Out) || scan_detail::kind_of_conversion(*f) != kinds[n]) throw "a conversion does not fit its target";
      ++n;
    }
    if (n != sizeof...(Out)) throw "more targets than conversions";
  }
};

class Scan {
 public:
  explicit Scan(const char* text) : text_(text) {}
  template <typename... Out>
  int operator()(std::type_identity_t<ScanPattern<Out...>> pattern, Out*... out) {
    const std::array<ScanTarget, sizeof...(Out)> targets{ScanTarget(out)...};
    return run(pattern.text, targets);
  }
  // The same with a pattern known only when the program runs: a conversion
  // whose target is missing or of another type ends the scan there.
  template <typename... Out>
  int with_pattern(const char* pattern, Out*... out) {
    const std::array<ScanTarget, sizeof...(Out)> targets{ScanTarget(out)...};
    return run(pattern, targets);
  }

 private:
  int run(const char* pattern, std::span<const ScanTarget> targets);
  const char* text_;
};

}  // namespace player
