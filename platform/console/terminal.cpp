// The terminal host: placeholder until the ncursesw backend lands.
#include "terminal.hpp"

namespace platform {

std::unique_ptr<Host> open_terminal(std::string& error) {
  error = "Este programa necesita un terminal de texto.";
  return nullptr;
}

}  // namespace platform
