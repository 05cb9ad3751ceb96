// ALFAPAR, a program of the example file M3: the words of a phrase in character-code order.
#include "examples/m3/programs.hpp"

#include <array>
#include <cstdlib>
#include <cstring>

#include "examples/common/stdio.hpp"
#include "examples/common/text_input.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;

namespace examples::m3 {

namespace {

constexpr const char* kDelimiters = " \t.,;:'`";

// A phrase of 127 characters holds at most 64 words, one character and one delimiter each.
constexpr std::size_t kMostWords = (kLineChars + 1) / 2;

// strcmp compares unsigned character codes: capitals first, then small letters, then
// the accented letters and ñ of code page 437.
int compare_words(const void* a, const void* b) {
  return std::strcmp(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}

}  // namespace

int alfapar(int /*argc*/, char** /*argv*/) {
  put("\n- Ordenación alfabética de las palabras de una frase -\n"_cp);
  put("\n");
  put("Frase: ");
  const std::string phrase = read_text_line();

  // The words are cut out of the line buffer in place, each delimiter after one ending it.
  std::array<char, kLineChars + 1> line{};
  phrase.copy(line.data(), kLineChars);
  std::array<const char*, kMostWords> words{};
  std::size_t count = 0;
  for (char* word = std::strtok(line.data(), kDelimiters); word != nullptr && count < words.size();
       word = std::strtok(nullptr, kDelimiters))
    words[count++] = word;
  if (count == 0) return 0;

  std::qsort(words.data(), count, sizeof words[0], compare_words);
  put("\n");
  for (std::size_t i = 0; i < count; ++i) {
    put(words[i]);
    put("\n");
  }
  flush_output();
  return 0;
}

}  // namespace examples::m3
