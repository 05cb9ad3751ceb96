// The authors' long options: --from ETIQUETA, --replay TECLAS and --attributes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace player {

// The long options in front of the usual words: --from ETIQUETA, --replay TECLAS,
// --attributes and --linear, in any order.
struct AuthorsOptions {
  std::optional<std::string> from_label;
  std::optional<std::string> replay_keys;  // the keys file
  bool attributes = false;
  bool linear = false;  // --linear: the lesson said a line at a time, for a screen reader
};
// Takes the options off the front of `words`; false, with a Spanish `error`, for
// an option without its value or an unknown long option.
bool take_authors_options(std::vector<std::string>& words, AuthorsOptions& options, std::string& error);

}  // namespace player
