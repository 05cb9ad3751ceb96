// SEPARA: words of unaccented letters and digits, one a line; the 60-character limit; end of input.
#include <gtest/gtest.h>

#include "support/transcript.hpp"

using testing_support::expect_transcripts;
using testing_support::Transcript;

namespace {

const std::string kSeparaTitle = "\n Separación de las palabras de una frase:\n\n";
const std::string kSeparaAsk = "¿Qué me dice? ";
const std::string kSeparaWords = "\nUna palabra cada vez:\n\n";

}  // namespace

TEST(Separa, Transcripts) {
  expect_transcripts("r2", "separa", {
      {"punctuation is never written", "¡Hola, mundo! 2 veces\n",
       kSeparaTitle + kSeparaAsk + kSeparaWords + " Hola\n mundo\n 2\n veces\n", 0},
      {"an accented letter or ñ splits a word", "canción año\n",
       kSeparaTitle + kSeparaAsk + kSeparaWords + " canci\n n\n a\n o\n", 0},
      {"an empty line brings the bell; a phrase without words writes none", "\n¡¿...?!\n",
       kSeparaTitle + kSeparaAsk + "\a" + kSeparaAsk + kSeparaWords, 0},
      // 58 x, a blank, then "yzw...": the 60th character is the y.
      {"only the first 60 characters",
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx yzwwwwwwww\n",
       kSeparaTitle + kSeparaAsk + kSeparaWords + " xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n y\n",
       0},
      {"end of input at once", "", kSeparaTitle + kSeparaAsk + "\n", 1},
      {"end of input after an empty line", "\n", kSeparaTitle + kSeparaAsk + "\a" + kSeparaAsk + "\n", 1},
  });
}
