// The operand scanner: sscanf's matching rules without its undefined overflow.
#include "scan.hpp"
#include "platform/text/ascii.hpp"

#include <climits>

namespace player {

namespace {

int digit_value(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

// Reads a number at s; returns false when no digit follows the optional sign.
bool read_number(const char*& s, int base, int& out) {
  const char* q = s;
  bool negative = false;
  if (*q == '+' || *q == '-') negative = *q++ == '-';
  if (base == 16 && q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && digit_value(q[2], 16) >= 0) q += 2;
  if (digit_value(*q, base) < 0) return false;
  long long value = 0;
  for (int d; (d = digit_value(*q, base)) >= 0; ++q)
    if (value <= INT_MAX) value = value * base + d;
  if (negative) value = -value;
  out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
  s = q;
  return true;
}

}  // namespace

int Scan::run(const char* pattern, void* const* targets) {
  const char* s = text_;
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
    if (conv == 'n') {
      *static_cast<int*>(*targets++) = static_cast<int>(s - text_);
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
      *static_cast<int*>(*targets++) = value;
    } else if (conv == 'c') {
      *static_cast<char*>(*targets++) = *s++;
    } else if (conv == 's') {
      auto* out = static_cast<std::string*>(*targets++);
      out->clear();
      while (*s && !ascii::is_blank(*s)) *out += *s++;
    } else {
      break;
    }
    ++converted;
  }
  return converted == 0 && input_failure ? -1 : converted;
}

}  // namespace player
