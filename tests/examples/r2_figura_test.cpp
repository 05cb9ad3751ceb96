// FIGURA: the square, the triangle, the apology, exact matching after lowering, end of input.
#include <gtest/gtest.h>

#include "support/transcript.hpp"

using testing_support::expect_transcripts;
using testing_support::Transcript;

namespace {

const std::string kFiguraTitle = "\n Selección de una figura:\n\n";
const std::string kFiguraAsk =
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
      {"ninguna ends at once", "Ninguna\n", kFiguraTitle + kFiguraAsk, 0},
      {"the square", "CUADRADO\nninguna\n", kFiguraTitle + kFiguraAsk + kSquare + kFiguraAsk, 0},
      {"the triangle", "Triángulo\nninguna\n", kFiguraTitle + kFiguraAsk + kTriangle + kFiguraAsk, 0},
      {"small accented letter among capitals", "TRIáNGULO\nninguna\n",
       kFiguraTitle + kFiguraAsk + kTriangle + kFiguraAsk, 0},
      {"another figure, then a square", "círculo\ncuadrado\nNINGUNA\n",
       kFiguraTitle + kFiguraAsk + kSorry + kFiguraAsk + kSquare + kFiguraAsk, 0},
      // A capital Á has no code page 437 form, and accents are never folded.
      {"capital accented letter", "TRIÁNGULO\nninguna\n", kFiguraTitle + kFiguraAsk + kSorry + kFiguraAsk, 0},
      {"no accent", "triangulo\nninguna\n", kFiguraTitle + kFiguraAsk + kSorry + kFiguraAsk, 0},
      {"a blank before", " cuadrado\nninguna\n", kFiguraTitle + kFiguraAsk + kSorry + kFiguraAsk, 0},
      {"a blank after", "cuadrado \nninguna\n", kFiguraTitle + kFiguraAsk + kSorry + kFiguraAsk, 0},
      {"a line ended by carriage return and line feed", "cuadrado\r\nninguna\r\n",
       kFiguraTitle + kFiguraAsk + kSquare + kFiguraAsk, 0},
      // As in a zero-terminated buffer, the answer ends at a NUL.
      {"a NUL ends the answer", std::string("cuadrado\0 xyz\nninguna\n", 22),
       kFiguraTitle + kFiguraAsk + kSquare + kFiguraAsk, 0},
      {"an empty line brings the bell", "\nninguna\n", kFiguraTitle + kFiguraAsk + "\a" + kFiguraAsk, 0},
      // Beyond 127 characters the rest of the line is dropped, not read as the next answer.
      {"a line longer than the line buffer", line_of_127 + "ninguna\n",
       kFiguraTitle + kFiguraAsk + kSorry + kFiguraAsk + "\n", 1},
      {"end of input at once", "", kFiguraTitle + kFiguraAsk + "\n", 1},
      {"end of input after a figure", "cuadrado\n", kFiguraTitle + kFiguraAsk + kSquare + kFiguraAsk + "\n", 1},
  });
}
