// REPITE, a program of the example file R2: a word repeated, the lines wrapped below column 78.
#include "examples/r2/programs.hpp"

#include <string>
#include <string_view>

#include "platform/text/ascii.hpp"
#include "examples/common/stdio.hpp"
#include "examples/common/text_input.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;

namespace examples::r2 {

namespace {

constexpr int kFewest = 1;
constexpr int kMost = 500;
constexpr std::size_t kLineWidth = 78;

// White space as the C library's formatted input knows it in the "C" locale.

bool is_digit(char c) { return c >= '0' && c <= '9'; }

struct CountAndWord {
  int fields = 0;  // how many of the two the scan yielded, as the scanf family counts
  int count = 0;
  std::string word;
};

// The scan "%d %s": white space, an optionally signed decimal integer, white space,
// then a run of characters up to the next white space. A number too large for any
// count is held at a value beyond the range instead of overflowing, so it is
// refused like any other count out of range.
CountAndWord scan_count_and_word(std::string_view line) {
  CountAndWord result;
  std::size_t i = 0;
  while (i < line.size() && ascii::is_blank(line[i])) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  if (i == line.size() || !is_digit(line[i])) return result;
  int magnitude = 0;
  for (; i < line.size() && is_digit(line[i]); ++i)
    if (magnitude <= kMost) magnitude = magnitude * 10 + (line[i] - '0');
  result.count = negative ? -magnitude : magnitude;
  result.fields = 1;

  while (i < line.size() && ascii::is_blank(line[i])) ++i;
  const std::size_t start = i;
  while (i < line.size() && !ascii::is_blank(line[i])) ++i;
  if (i == start) return result;
  result.word = std::string(line.substr(start, i - start));
  result.fields = 2;
  return result;
}

}  // namespace

int repite(int /*argc*/, char** /*argv*/) {
  put("\n Repetición de una palabra:\n\n"_cp);
  CountAndWord answer;
  for (;;) {
    put("Número de repeticiones y palabra para repetir: "_cp);
    const std::string line = read_text_line();
    if (line.empty()) {
      put("\a");
      continue;
    }
    answer = scan_count_and_word(line);
    if (answer.fields != 2) {
      put("\n- Debe indicar un número seguido de una palabra (por ej. 14 Adiós).\n\a"_cp);
      put("\n");
      continue;
    }
    if (answer.count < kFewest || answer.count > kMost) {
      putf("\n- El número de repeticiones debe estar comprendido entre %d y %d.\n\n\a"_cp.data(), kFewest,
           kMost);
      continue;
    }
    break;
  }

  put("\n");
  std::size_t width = 0;
  const std::size_t length = answer.word.size();
  for (int i = 0; i < answer.count; ++i) {
    if (i > 0) {
      put(",");
      ++width;
    }
    if (width + length >= kLineWidth) {
      put("\n");
      width = 0;
    }
    put(answer.word);
    width += length;
  }
  put(".\n");
  flush_output();
  return 0;
}

}  // namespace examples::r2
