// The authors' long options, taken off the front of the command line's words.
#include "player/run/authors_options.hpp"

namespace player {

// Peels words off the front of the list while they begin with "--" and are longer than that,
// filling in `options` as it goes; a bare "--" or a usual word ends the loop with true. On failure
// the words and options already handled stay handled.
bool take_authors_options(std::vector<std::string>& words, AuthorsOptions& options, std::string& error) {
  while (!words.empty() && words.front().starts_with("--") && words.front().size() > 2) {
    const std::string option = words.front();
    if (option == "--attributes" || option == "--linear") {
      (option == "--linear" ? options.linear : options.attributes) = true;
      words.erase(words.begin());
      continue;
    }
    if (option != "--from" && option != "--replay") {
      error = "opción desconocida " + option + " (tizamar --help las explica)";
      return false;
    }
    if (words.size() < 2) {
      error = option == "--from" ? "--from necesita una etiqueta" : "--replay necesita un fichero de teclas";
      return false;
    }
    (option == "--from" ? options.from_label : options.replay_keys) = words[1];
    // The value is taken whatever it looks like: --from --linear makes "--linear" the label.
    words.erase(words.begin(), words.begin() + 2);
  }
  return true;
}

}  // namespace player
