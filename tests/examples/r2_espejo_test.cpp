// ESPEJO: the phrase mirrored, the 60-character limit, the answer to an empty line, end of input.
#include <gtest/gtest.h>

#include "support/transcript.hpp"

using testing_support::expect_transcripts;
using testing_support::Transcript;

namespace {

// Checks that the espejo program of r2 returns a phrase reversed, cut to 60 characters and
// followed by a full stop. The question is written once; empty lines bring the nudge until a
// phrase or the end of input comes.
const std::string kEspejoAsk = "\n Inversión de una frase:\n\n¿Qué piensa? ";
// Replaces the question after an empty line; \a rings the bell.
const std::string kNudge = "No sea tímido, ponga cualquier cosa: \a";
const std::string kEspejoAnswer = "\nYo creo, por el contrario, que ";

}  // namespace

// Text without a final line end is still a phrase, so "sol" gives "los." and status 0. Status 1 is
// for input that ends with no phrase at all.
TEST(Espejo, Transcripts) {
  expect_transcripts("r2", "espejo", {
      {"a phrase", "hola mundo\n", kEspejoAsk + kEspejoAnswer + "odnum aloh.\n", 0},
      // Reversed as code page 437 characters, not as UTF-8 bytes.
      {"accented letters and inverted marks", "¿Qué?\n", kEspejoAsk + kEspejoAnswer + "?éuQ¿.\n", 0},
      {"exactly 60 characters",
       "abcdefghijABCDEFGHIJabcdefghijABCDEFGHIJabcdefghijABCDEFGHIJ\n",
       kEspejoAsk + kEspejoAnswer + "JIHGFEDCBAjihgfedcbaJIHGFEDCBAjihgfedcbaJIHGFEDCBAjihgfedcba.\n", 0},
      {"70 characters: only the first 60",
       "abcdefghijABCDEFGHIJabcdefghijABCDEFGHIJabcdefghijABCDEFGHIJ0123456789\n",
       kEspejoAsk + kEspejoAnswer + "JIHGFEDCBAjihgfedcbaJIHGFEDCBAjihgfedcbaJIHGFEDCBAjihgfedcba.\n", 0},
      {"empty lines are answered until a phrase comes", "\n\nsí\n",
       kEspejoAsk + kNudge + kNudge + kEspejoAnswer + "ís.\n", 0},
      {"a carriage return before the line end is no character", "ab\r\n", kEspejoAsk + kEspejoAnswer + "ba.\n", 0},
      {"a last line without its line end", "sol", kEspejoAsk + kEspejoAnswer + "los.\n", 0},
      {"end of input at once", "", kEspejoAsk + "\n", 1},
      {"end of input after empty lines", "\n\n", kEspejoAsk + kNudge + kNudge + "\n", 1},
  });
}
