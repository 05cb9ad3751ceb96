// Fuzz target: the exercise checker's EJERCICIO parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "practica/exercise.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const practica::ParseResult result = practica::parse_exercise(text);
  if (!result.exercise) {
    // A refusal always says why.
    if (result.error.message.empty()) std::abort();
    return 0;
  }
  // An accepted exercise is whole: its file, its statement's width and a case that checks something.
  const practica::Exercise& e = *result.exercise;
  if (e.titulo.empty() || e.fichero.empty() || e.cases.empty()) std::abort();
  std::size_t start = 0;
  while (start <= e.enunciado.size()) {
    const std::size_t end = std::min(e.enunciado.find('\n', start), e.enunciado.size());
    if (practica::utf8_columns(std::string_view(e.enunciado).substr(start, end - start)) > practica::kStatementColumns)
      std::abort();
    start = end + 1;
  }
  return 0;
}
