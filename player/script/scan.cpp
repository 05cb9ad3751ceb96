// The operand scanner: sscanf's matching rules without its undefined overflow.
#include "scan.hpp"

#include <climits>

#include "platform/text/ascii.hpp"

namespace player {

namespace {

// A digit too large for the base gives -1 just like a character that is no digit, so 'a' ends a
// decimal number.
int digit_value(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

// Reads a number at s; returns false when no digit follows the optional sign.
bool read_number(const char*& s, int base, int& out) {
  // Works on a copy, so s does not move when no number is found.
  const char* q = s;
  bool negative = false;
  if (*q == '+' || *q == '-') negative = *q++ == '-';
  // The prefix is skipped only when a hexadecimal digit follows it; "0xg" reads as 0 and leaves s
  // at the x.
  if (base == 16 && q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && digit_value(q[2], 16) >= 0) q += 2;
  if (digit_value(*q, base) < 0) return false;
  long long value = 0;
  // Once the value exceeds INT_MAX, further digits are consumed but not added, so it cannot
  // overflow: "99999999999" stops growing at 9999999999 and is clamped to INT_MAX below.
  for (int d; (d = digit_value(*q, base)) >= 0; ++q)
    if (value <= INT_MAX) value = value * base + d;
  if (negative) value = -value;
  out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
  s = q;
  return true;
}

// The next target when it has the type T, else nullptr (the scan then ends).
template <typename T>
T* next_target(std::span<const ScanTarget> targets, std::size_t& used) {
  if (used >= targets.size()) return nullptr;
  T* const* target = std::get_if<T*>(&targets[used]);
  if (target == nullptr) return nullptr;
  ++used;
  return *target;
}

}  // namespace

// Walks pattern and text together and stops at the first mismatch; targets filled before that keep
// their values.
int Scan::run(const char* pattern, std::span<const ScanTarget> targets) {
  const char* s = text_;
  std::size_t used = 0;
  int converted = 0;
  bool input_failure = false;
  for (const char* f = pattern; *f && !input_failure; ++f) {
    if (ascii::is_blank(*f)) {
      while (ascii::is_blank(*s)) ++s;
      continue;
    }
    if (*f != '%') {
      if (*s == '\0') input_failure = true;
      else if (*s != *f) break;
      else ++s;
      continue;
    }
    const char conv = *++f;
    if (conv == '\0') break;
    // Handled before the end-of-text test, so a %n closing the pattern still stores its count when
    // the text is used up.
    if (conv == 'n') {
      int* const count = next_target<int>(targets, used);
      if (count == nullptr) break;
      *count = static_cast<int>(s - text_);
      continue;
    }
    if (conv != 'c')
      while (ascii::is_blank(*s)) ++s;
    if (*s == '\0') {
      input_failure = true;
      break;
    }
    if (conv == 'd' || conv == 'x') {
      int value = 0;
      if (!read_number(s, conv == 'd' ? 10 : 16, value)) break;
      int* const out = next_target<int>(targets, used);
      if (out == nullptr) break;
      *out = value;
    } else if (conv == 'c') {
      char* const out = next_target<char>(targets, used);
      if (out == nullptr) break;
      *out = *s++;
    } else if (conv == 's') {
      std::string* const out = next_target<std::string>(targets, used);
      if (out == nullptr) break;
      out->clear();
      while (*s && !ascii::is_blank(*s)) *out += *s++;
    } else {
      break;
    }
    ++converted;
  }
  // Only text that ran out before any conversion gives -1. For " %d", "" returns -1 and "abc"
  // returns 0.
  return converted == 0 && input_failure ? -1 : converted;
}

}  // namespace player
