// Playing from a label: the window types and title set above it, then the label's line as the start.
#include "player/run/from_label.hpp"

#include <string>

#include "platform/text/cp437.hpp"
#include "player/commands/command_table.hpp"
#include "player/interaction/errors.hpp"
#include "player/state/lesson.hpp"
#include "player/state/player.hpp"

using namespace cp437::literals;

namespace player {

void start_from_label(Player& p, std::string_view label) {
  const std::string wanted = cp437::from_utf8(label);
  const char* found = p.lesson.find_label(wanted);
  if (found == nullptr) status_error(p, "Etiqueta no encontrada: "_cp, wanted);
  const char* label_line = found;
  while (label_line > p.lesson.text() && label_line[-1] != '\0') --label_line;

  // The window types and the title that the lines above the label set.
  for (const char* line = p.lesson.text(); line < label_line; next_line(line, 1)) {
    const char* at = line;
    const char letter = skip_blanks(at);
    if (letter != '#' && letter != 't') continue;
    p.script_cursor = at;
    find_command(letter)->play(p, at + 1);
  }
  p.script_cursor = label_line;
  p.restart_line = label_line;
}

}  // namespace player
