// Fuzz target: the exercise checker's EJERCICIO parser.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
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
  // An accepted exercise is whole: its file, its statement and hints within their
  // width, at least one hint, and a case that checks something.
  const practica::Exercise& e = *result.exercise;
  if (e.titulo.empty() || e.fichero.empty() || e.cases.empty() || e.pistas.empty()) std::abort();
  const auto check_width = [](std::string_view block) {
    std::size_t start = 0;
    while (start <= block.size()) {
      const std::size_t end = std::min(block.find('\n', start), block.size());
      if (practica::utf8_columns(block.substr(start, end - start)) > practica::kStatementColumns) std::abort();
      start = end + 1;
    }
  };
  check_width(e.enunciado);
  for (const std::string& hint : e.pistas) {
    if (hint.empty()) std::abort();
    check_width(hint);
  }
  return 0;
}
