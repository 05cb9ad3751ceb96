// run_script: the interpreter loop over the loaded lesson, a line at a time.
#include "player/run/interpreter.hpp"

#include "player/commands/command_table.hpp"
#include "player/interaction/errors.hpp"
#include "player/state/player.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;

namespace player {

// Each call plays one script line, and run_script repeats the call until the cursor reaches the
// lesson's end; handlers share the Player, whose script_cursor says which line comes next.
bool run_line(Player& p) {
  if (p.script_cursor >= p.lesson.end()) return false;
  ++p.steps;
  // Cleared before dispatch, or a jump made by an earlier line would leave the cursor stuck on
  // this one.
  p.cursor_moved = false;
  const char letter = skip_blanks(p.script_cursor);
  const CommandRow* command = find_command(letter);
  if (command == nullptr) script_error(p, "Instrucción no válida"_cp);
  try {
    (p.linear != nullptr ? command->linear : command->play)(p, p.script_cursor + 1);
  } catch (const LessonFault& fault) {
    report_fault(p, fault);
  }
  if (!p.cursor_moved) next_line(p.script_cursor, 1);
  return true;
}

void run_script(Player& p) {
  while (run_line(p)) {
  }
}

}  // namespace player
