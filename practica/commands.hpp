// The commands of practica: lista, ver, editar, editor, probar, vigilar, pista, solucion, terminal.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace practica {

// The listing printed for bad or missing words (on standard error, under a line that
// names what is wrong) and for --help, in the style of the example programs.
std::string usage_listing();

// Runs the command the words name (the words after the program's name); returns the
// exit status. Editors and the shell are started on the real terminal.
int run_command(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace practica
