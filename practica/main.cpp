// practica: the course's exercise checker.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/ascii.hpp"
#include "practica/commands.hpp"
#include "practica/locale_output.hpp"

int main(int argc, char** argv) {
  // Its messages are written in UTF-8; the learner reads them in the locale's set.
  practica::speak_locale_charset();
  const std::vector<std::string> words(argv + 1, argv + argc);
  // A lesson runs `editar` without waiting after it, so that a learner back from the
  // editor is back in the lesson at once; when no editor could be opened, the reason
  // would vanish with the lesson's screen. The player names the lesson's folder to
  // the programs it runs, so that tells practica who started it.
  const bool editar = !words.empty() && ascii::lowered(words[0]) == "editar";
  if (!editar || std::getenv("TIZAMAR_LESSON_DIR") == nullptr || ::isatty(STDIN_FILENO) != 1) {
    const int status = practica::run_command(words, std::cout, std::cerr);
    std::cout.flush();
    return status;
  }
  std::ostringstream reason;
  const int status = practica::run_command(words, std::cout, reason);
  std::cout.flush();
  if (status != 0) {
    // From the start of a line of its own: the player's screen is still there.
    std::cerr << "\n\n" << reason.str() << "\n(pulse Return para continuar)" << std::flush;
    std::string line;
    std::getline(std::cin, line);
  }
  return status;
}
