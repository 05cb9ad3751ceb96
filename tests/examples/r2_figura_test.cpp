// FIGURA: the square, the triangle, the apology, exact matching after lowering, end of input.
#include <gtest/gtest.h>

#include "support/transcript.hpp"

using testing_support::expect_transcripts;
using testing_support::Transcript;

namespace {

const std::string kTitle = "\n Selección de una figura:\n\n";
const std::string kAsk =
    "¿Qué figura geométrica desea?\n"
    " (\"Cuadrado\",\"Triángulo\", o \"Ninguna\" para salir)  ";
const std::string kSquare =
    "\n"
    "+--------+\n"
    "|        |\n"
    "|        |\n"
    "|        |\n"
    "+--------+\n"
    "\n";
const std::string kTriangle =
    "\n"
    "|\\\n"
    "|  \\\n"
    "|    \\\n"
    "|      \\\n"
    "+--------\n"
    "\n";
const std::string kSorry =
    "\n- Siento decepcionarle, pero por ahora sólo dispongo de cuadrados y triángulos.\n\n";

}  // namespace

TEST(Figura, Transcripts) {
  const std::string line_of_127(127, 'x');
  expect_transcripts("r2", "figura", {
      {"ninguna ends at once", "Ninguna\n", kTitle + kAsk, 0},
      {"the square", "CUADRADO\nninguna\n", kTitle + kAsk + kSquare + kAsk, 0},
      {"the triangle", "Triángulo\nninguna\n", kTitle + kAsk + kTriangle + kAsk, 0},
      {"small accented letter among capitals", "TRIáNGULO\nninguna\n", kTitle + kAsk + kTriangle + kAsk, 0},
      {"another figure, then a square", "círculo\ncuadrado\nNINGUNA\n",
       kTitle + kAsk + kSorry + kAsk + kSquare + kAsk, 0},
      // A capital Á has no code page 437 form, and accents are never folded.
      {"capital accented letter", "TRIÁNGULO\nninguna\n", kTitle + kAsk + kSorry + kAsk, 0},
      {"no accent", "triangulo\nninguna\n", kTitle + kAsk + kSorry + kAsk, 0},
      {"a blank before", " cuadrado\nninguna\n", kTitle + kAsk + kSorry + kAsk, 0},
      {"a blank after", "cuadrado \nninguna\n", kTitle + kAsk + kSorry + kAsk, 0},
      {"a line ended by carriage return and line feed", "cuadrado\r\nninguna\r\n", kTitle + kAsk + kSquare + kAsk, 0},
      // As in a zero-terminated buffer, the answer ends at a NUL.
      {"a NUL ends the answer", std::string("cuadrado\0 xyz\nninguna\n", 22), kTitle + kAsk + kSquare + kAsk, 0},
      {"an empty line brings the bell", "\nninguna\n", kTitle + kAsk + "\a" + kAsk, 0},
      // Beyond 127 characters the rest of the line is dropped, not read as the next answer.
      {"a line longer than the line buffer", line_of_127 + "ninguna\n", kTitle + kAsk + kSorry + kAsk + "\n", 1},
      {"end of input at once", "", kTitle + kAsk + "\n", 1},
      {"end of input after a figure", "cuadrado\n", kTitle + kAsk + kSquare + kAsk + "\n", 1},
  });
}
