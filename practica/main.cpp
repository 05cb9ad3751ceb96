// practica: the course's exercise checker.
#include <iostream>
#include <string>
#include <vector>

#include "practica/commands.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  const int status = practica::run_command(words, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
