// Operand scanning with scanf-style patterns: a blank matches any run of blanks.
#pragma once

#include <string>

namespace player {

// Conversions: %d (decimal after optional blanks, optional sign), %x (hexadecimal
// after optional blanks), %c (one character, blanks not skipped), %s (a run of
// non-blank characters after optional blanks) into a std::string, and %n (the
// characters consumed so far, not counted). Any other pattern character must match
// exactly. Returns the number of conversions made, or -1 when the text ended before
// the first one. Numbers beyond the int range are clamped to it.
class Scan {
 public:
  explicit Scan(const char* text) : text_(text) {}
  template <typename... Out>
  int operator()(const char* pattern, Out*... out) {
    void* targets[] = {static_cast<void*>(out)..., nullptr};
    return run(pattern, targets);
  }

 private:
  int run(const char* pattern, void* const* targets);
  const char* text_;
};


}  // namespace player
