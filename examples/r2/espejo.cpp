// ESPEJO, a program of the example file R2: a phrase written back in reverse.
#include "examples/r2/programs.hpp"

#include <string>

#include "examples/common/stdio.hpp"
#include "examples/common/text_input.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;

namespace examples::r2 {

int espejo(int /*argc*/, char** /*argv*/) {
  constexpr int kPhraseChars = 60;
  char phrase[kPhraseChars];  // no terminator: the count says where the phrase ends

  put("\n Inversión de una frase:\n\n"_cp);
  put("¿Qué piensa? "_cp);
  int count = read_chars(phrase, kPhraseChars);
  while (count == 0) {
    put("No sea tímido, ponga cualquier cosa: \a"_cp);
    count = read_chars(phrase, kPhraseChars);
  }

  put("\nYo creo, por el contrario, que "_cp);
  std::string mirrored;
  for (int i = count; i-- > 0;) mirrored += phrase[i];
  put(mirrored);
  put(".\n");
  flush_output();
  return 0;
}

}  // namespace examples::r2
