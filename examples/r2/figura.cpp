// FIGURA, a program of the example file R2: a square or a triangle, drawn on request.
#include "examples/r2/programs.hpp"

#include "examples/common/stdio.hpp"
#include "examples/common/text_input.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;

namespace examples::r2 {

namespace {

// Longer than the longest word compared, the 9 characters of "triángulo", so an answer cut to this
// length can't become a match.
constexpr std::size_t kAnswerChars = 20;

constexpr auto kPrompt =
    "¿Qué figura geométrica desea?\n (\"Cuadrado\",\"Triángulo\", o \"Ninguna\" para salir) "_cp;

constexpr auto kSquare =
    "+--------+\n"
    "|        |\n"
    "|        |\n"
    "|        |\n"
    "+--------+"_cp;

constexpr auto kTriangle =
    "|\\\n"
    "|  \\\n"
    "|    \\\n"
    "|      \\\n"
    "+--------"_cp;

}  // namespace

int figura(int /*argc*/, char** /*argv*/) {
  put("\n Selección de una figura:\n\n"_cp);
  for (;;) {
    std::string answer;
    for (;;) {
      putf("%s ", kPrompt.data());
      answer = read_text_line();
      if (!answer.empty()) break;
      put("\a");
    }
    if (answer.size() > kAnswerChars) answer.resize(kAnswerChars);
    // The words compared below are in lower case, so this must come before them.
    lower_text(answer);
    if (answer == "ninguna") break;

    put("\n");
    // The accented word is matched in code page 437: "triangulo" without its accent is a different
    // text and gets the refusal.
    if (answer == "cuadrado")
      put(kSquare);
    else if (answer == "triángulo"_cp)
      put(kTriangle);
    else
      put("- Siento decepcionarle, pero por ahora sólo dispongo de cuadrados y triángulos."_cp);
    // The figures and the refusal have no line end of their own: this one closes their last row,
    // the next leaves a blank line before the prompt.
    put("\n");
    put("\n");
  }
  flush_output();
  return 0;
}

}  // namespace examples::r2
