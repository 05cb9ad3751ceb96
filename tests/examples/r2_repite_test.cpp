// REPITE: the "%d %s" scan, the range of the count, wrapping below column 78, end of input.
#include <gtest/gtest.h>

#include "support/transcript.hpp"

using testing_support::expect_transcripts;
using testing_support::Transcript;

namespace {

// Each table row runs the program once with a whole typed input and states the exact output and
// the final status. The expected output is joined from the strings below in the order they appear
// on the screen: the title once, the question, then either the repetitions or a complaint and the
// question again. A refused answer does not end the program, so its row needs a later good answer
// to reach status 0. Where the input runs out first, the status is 1.
const std::string kRepiteTitle = "\n Repetición de una palabra:\n\n";
const std::string kRepiteAsk = "Número de repeticiones y palabra para repetir: ";
// The bell stands between the two line ends here, while in kRange it comes after both. The
// comparison is exact, so the order counts.
const std::string kNotBoth = "\n- Debe indicar un número seguido de una palabra (por ej. 14 Adiós).\n\a\n";
const std::string kRange = "\n- El número de repeticiones debe estar comprendido entre 1 y 500.\n\n\a";

// Puts a good answer after a refused one, so that the program asks again, writes kHola and ends
// with 0. The argument must bring its own line end: "0 hola\n" becomes "0 hola\n3 hola\n".
std::string repite(const std::string& answer_line) { return answer_line + "3 hola\n"; }
const std::string kHola = "\nhola,hola,hola.\n";

}  // namespace

// A number followed by any word passes the scan, and only then is the range looked at. That is why
// "0x10 hola" gets kRange and not kNotBoth: the number stops after the 0, and "x10" is left as the
// word.
TEST(Repite, AnswersThatAreTakenAndAnswersThatAreRefused) {
  expect_transcripts("r2", "repite", {
      {"3 hola", "3 hola\n", kRepiteTitle + kRepiteAsk + kHola, 0},
      {"only the first word", "3 hola mundo\n", kRepiteTitle + kRepiteAsk + kHola, 0},
      {"white space around and between", "\t 3 \t hola \n", kRepiteTitle + kRepiteAsk + kHola, 0},
      {"no white space needed after the number", "3hola\n", kRepiteTitle + kRepiteAsk + kHola, 0},
      {"a plus sign and leading zeros", "+003 hola\n", kRepiteTitle + kRepiteAsk + kHola, 0},
      {"the bounds", "1 sí\n", kRepiteTitle + kRepiteAsk + "\nsí.\n", 0},
      {"the word ends at white space only", "2 ¿qué?.\n", kRepiteTitle + kRepiteAsk + "\n¿qué?.,¿qué?..\n", 0},
      {"word before number", repite("hola 3\n"), kRepiteTitle + kRepiteAsk + kNotBoth + kRepiteAsk + kHola, 0},
      {"number alone", repite("3\n"), kRepiteTitle + kRepiteAsk + kNotBoth + kRepiteAsk + kHola, 0},
      {"number and blanks", repite("3   \n"), kRepiteTitle + kRepiteAsk + kNotBoth + kRepiteAsk + kHola, 0},
      {"sign alone", repite("- 3 hola\n"), kRepiteTitle + kRepiteAsk + kNotBoth + kRepiteAsk + kHola, 0},
      {"blanks only", repite("   \n"), kRepiteTitle + kRepiteAsk + kNotBoth + kRepiteAsk + kHola, 0},
      {"0", repite("0 hola\n"), kRepiteTitle + kRepiteAsk + kRange + kRepiteAsk + kHola, 0},
      {"501", repite("501 hola\n"), kRepiteTitle + kRepiteAsk + kRange + kRepiteAsk + kHola, 0},
      {"negative", repite("-3 hola\n"), kRepiteTitle + kRepiteAsk + kRange + kRepiteAsk + kHola, 0},
      {"a hexadecimal prefix reads as 0", repite("0x10 hola\n"),
       kRepiteTitle + kRepiteAsk + kRange + kRepiteAsk + kHola, 0},
      {"too large for any integer", repite("99999999999999999999999 hola\n"),
       kRepiteTitle + kRepiteAsk + kRange + kRepiteAsk + kHola, 0},
      {"too small for any integer", repite("-99999999999999999999999 hola\n"),
       kRepiteTitle + kRepiteAsk + kRange + kRepiteAsk + kHola, 0},
      {"an empty line brings the bell", repite("\n"), kRepiteTitle + kRepiteAsk + "\a" + kRepiteAsk + kHola, 0},
  });
}

// The comma counts towards the width. "años," takes 5 columns, so 15 of them reach column 75 and a
// 16th would reach 80. A word of 77 with its comma makes exactly 78; one of 78 makes 79, so a line
// end comes even before the first repetition and leaves an empty line.
TEST(Repite, LinesWrapBeforeColumn78WithTheCommaAtTheEnd) {
  const std::string x77(77, 'x');
  const std::string x78(78, 'x');
  const std::string x125(125, 'x');
  expect_transcripts("r2", "repite", {
      // 26 repetitions and their commas fill 78 columns; the 27th would reach beyond.
      {"a short word", "40 ab\n",
       kRepiteTitle + kRepiteAsk + "\n"
           "ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,\n"
           "ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab.\n",
       0},
      // Widths count characters: "años" is 4 wide though 5 bytes long in UTF-8.
      {"an accented word", "20 años\n",
       kRepiteTitle + kRepiteAsk + "\n"
           "años,años,años,años,años,años,años,años,años,años,años,años,años,años,años,\n"
           "años,años,años,años,años.\n",
       0},
      {"a word of 77 characters fits after the first line end", "2 " + x77 + "\n",
       kRepiteTitle + kRepiteAsk + "\n" + x77 + ",\n" + x77 + ".\n", 0},
      {"a word of 78 characters: a line end before every repetition", "2 " + x78 + "\n",
       kRepiteTitle + kRepiteAsk + "\n\n" + x78 + ",\n" + x78 + ".\n", 0},
      // "3 " and 125 x fill the line buffer; the y after them are dropped.
      {"a line longer than the line buffer", "3 " + x125 + "yyyyy\n",
       kRepiteTitle + kRepiteAsk + "\n\n" + x125 + ",\n" + x125 + ",\n" + x125 + ".\n", 0},
  });
}

// These inputs do not go through repite(), since a good answer at the end would give status 0. The
// last question is followed by a line end of the program's own.
TEST(Repite, EndOfInputEndsTheProgram) {
  expect_transcripts("r2", "repite", {
      {"at once", "", kRepiteTitle + kRepiteAsk + "\n", 1},
      {"after an empty line", "\n", kRepiteTitle + kRepiteAsk + "\a" + kRepiteAsk + "\n", 1},
      {"after a refused answer", "hola\n", kRepiteTitle + kRepiteAsk + kNotBoth + kRepiteAsk + "\n", 1},
  });
}
