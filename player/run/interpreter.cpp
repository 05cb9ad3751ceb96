// RunScript: the interpreter loop over the loaded lesson.
#include "player/run/interpreter.hpp"

#include "player/commands/command_table.hpp"
#include "player/interaction/errors.hpp"
#include "player/state/player.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;

namespace player {

void RunScript(Player& p) {
  // Asked once: the services set their limit before the lesson runs.
  const std::uint64_t step_limit = p.services.step_limit();
  while (p.script_cursor < p.lesson.end()) {
    if (++p.steps == step_limit) throw StepLimitReached{};
    p.cursor_moved = false;
    const char letter = SkipBlanks(p.script_cursor);
    const CommandRow* command = find_command(letter);
    if (command == nullptr) ScriptError(p, "Instrucción no válida"_cp);
    try {
      command->play(p, p.script_cursor + 1);
    } catch (const LessonFault& fault) {
      ReportFault(p, fault);
    }
    if (!p.cursor_moved) NextLine(p.script_cursor, 1);
  }
}

}  // namespace player
