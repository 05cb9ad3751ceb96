// Whole numbers typed by the learner: scanning, dropping the rest of the line, range checks.
#include "examples/common/number_input.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/text/ascii.hpp"
#include "examples/common/stdio.hpp"
#include "platform/text/cp437.hpp"

namespace examples {

using namespace cp437::literals;

namespace {

// Once standard input has ended it stays ended, whatever the stream would say later.
bool input_ended = false;

int next_char() {
  if (input_ended) return EOF;
  const int c = get_char();
  if (c == EOF) input_ended = true;
  return c;
}

// White space as the C locale has it.

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Beyond every int; digits past it do not make the value grow any further.
constexpr long long kBeyondInt = 1LL << 40;

}  // namespace

std::optional<long long> read_int_line() {
  int c = next_char();
  while (ascii::is_blank(c)) c = next_char();
  if (c == EOF) end_of_input();

  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = next_char();
  }
  std::optional<long long> value;
  for (; is_digit(c); c = next_char()) value = std::min(value.value_or(0) * 10 + (c - '0'), kBeyondInt);
  if (value && negative) *value = -*value;

  // The character that ended the number is the first of the rest of the line, dropped
  // with it. Input that ends here ends the dropping; the next read notices the end.
  while (c != '\n' && c != EOF) c = next_char();
  return value;
}

void say_int_range(int lower, int upper) {
  putf("Debe introducir un entero comprendido entre %d y %d: \a"_cp.data(), lower, upper);
}

int read_int_between(int lower, int upper) {
  for (;;) {
    const std::optional<long long> n = read_int_line();
    if (n && *n >= lower && *n <= upper) return static_cast<int>(*n);
    say_int_range(lower, upper);
  }
}

}  // namespace examples
