// SEPARA, a program of the example file R2: the words of a phrase, one a line.
#include "examples/r2/programs.hpp"

#include <string_view>

#include "platform/text/ascii.hpp"
#include "examples/common/stdio.hpp"
#include "examples/common/text_input.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;

namespace examples::r2 {

namespace {

// Only the unaccented letters and the digits make words: an accented letter or ñ
// (codes 128 and above) ends one.
bool is_word_char(char c) {
  return ascii::is_letter(c) || ascii::is_digit(c);
}

}  // namespace

int separa(int /*argc*/, char** /*argv*/) {
  constexpr int kPhraseChars = 60;
  char text[kPhraseChars + 1];

  put("\n Separación de las palabras de una frase:\n\n"_cp);
  int count;
  for (;;) {
    putf("%s ", "¿Qué me dice?"_cp.data());
    count = read_chars(text, kPhraseChars);
    if (count != 0) break;
    put("\a");
  }
  text[count] = '\0';

  put("\nUna palabra cada vez:\n\n"_cp);
  const char* start = text;
  for (;;) {
    while (*start != '\0' && !is_word_char(*start)) ++start;
    if (*start == '\0') break;
    const char* end = start;
    while (*end != '\0' && is_word_char(*end)) ++end;
    put(" ");
    put(std::string_view(start, static_cast<std::size_t>(end - start)));
    put("\n");
    start = end;
  }
  flush_output();
  return 0;
}

}  // namespace examples::r2
