// Looks a program up in an example table (last row first, ASCII letters in any case); --help and --version.
#include "dispatcher.hpp"

#include "platform/text/ascii.hpp"
#include "examples/common/stdio.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;

#ifndef TIZAMAR_VERSION
#define TIZAMAR_VERSION ""
#endif

namespace examples {

std::string usage_listing(const ExampleTable& table) {
  std::string out(2, '\n');
  out += "          +++  Tizamar, curso de programación en C, del equipo Tizamar  +++\n"_cp;
  out += "          +++  Ediciones Tizamar, 1991  +++\n"_cp;
  out += "\n"_cp;
  out += "- Debe indicar el nombre de uno de los programas de la lección "_cp;
  out += table.lesson_code;
  out += ":\n\n";
  for (const ExampleEntry& row : table.rows) {
    out += "  ";
    out += table.lesson_code;
    out += ' ';
    out += row.name;
    if (row.takes_arguments) out += " <argumentos>";
    out += '\n';
  }
  return out;
}

int dispatch(const ExampleTable& table, int argc, char** argv) {
  // Asked for, the listing is the help: on standard output, status 0. The version is the
  // file's name as the shell types it, in lower case, and the build's version.
  if (argc > 1 && std::string_view(argv[1]) == "--help") {
    put(usage_listing(table));
    flush_output();
    return 0;
  }
  if (argc > 1 && std::string_view(argv[1]) == "--version") {
    put(ascii::lowered(std::string(table.lesson_code)).append(" " TIZAMAR_VERSION "\n"));
    flush_output();
    return 0;
  }
  if (argc > 1) {
    // The name comes from the outside world in UTF-8; the table is CP437.
    const std::string wanted = cp437::file_text_to_cp437(argv[1]);
    for (std::size_t i = table.rows.size(); i-- > 0;)
      if (ascii::equal_ignoring_case(table.rows[i].name, wanted)) return table.rows[i].entry(argc - 1, argv + 1);
  }
  put(usage_listing(table));
  flush_output();
  return 1;
}

}  // namespace examples
