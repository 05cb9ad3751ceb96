// Fuzz target: the compiler's output read as diagnostics (gcc's JSON and the linker's
// lines), explained by a small catalogue, and drawn under the learner's source lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "practica/diagnostics.hpp"

namespace {

// Entries that use every key and both kinds of placeholder, so that the pieces of the
// fuzzed messages reach the explanations.
constexpr std::string_view kCatalogue =
    "--- mensaje punto-y-coma\ntexto: ^expected ';'\ntipo: error\nleccion: 1\n--- explicacion\nFalta ; ante {1}{2}{9}\n"
    "--- ejemplo\nint main(void) { return 0 }\n"
    "--- mensaje cabecera\nopcion: -Wimplicit-function-declaration\nnota: include\ntipo: bloquea\n--- explicacion\n"
    "{1} está en {n1} {n2}\n--- ejemplo\nint main(void) { f(); }\n"
    "--- mensaje scanf\nopcion: -Wformat=\nlinea: scanf\ntipo: bloquea\n--- explicacion\n& ante {3}\n--- ejemplo\nx\n"
    "--- mensaje enlazar\ntexto: undefined reference\ntipo: error\n--- explicacion\n{1}\n--- ejemplo\nx\n";

}  // namespace

// The input is the learner's source, a NUL byte, then what the compiler wrote on its
// standard error.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const practica::DiagnosticCatalogue catalogue = [] {
    practica::CatalogueParse parsed = practica::parse_catalogue(kCatalogue);
    if (!parsed.catalogue) std::abort();
    return *parsed.catalogue;
  }();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string source(input.substr(0, nul));
  const std::string errors(nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1));

  const auto diagnostics = practica::read_compiler_output(errors);
  (void)practica::compiler_output_as_text(errors);
  (void)practica::read_compiler_text(errors, "suma.c");
  for (const auto& shown : practica::explained_diagnostics(diagnostics, &catalogue, source, "suma.c")) {
    const std::string text = practica::diagnostic_report(shown, 80);
    // What comes from the learner or the compiler is made safe: no escape reaches the terminal.
    if (text.find('\x1b') != std::string::npos) std::abort();
  }
  return 0;
}
