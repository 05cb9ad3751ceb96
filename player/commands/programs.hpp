// The program commands: running a program over the lesson screen (-) and a command line (:).
#pragma once

#include <string>

#include "player/commands/command_row.hpp"
#include "player/commands/lesson_check.hpp"
#include "player/interaction/linear.hpp"
#include "player/interaction/programs.hpp"
#include "player/state/player.hpp"

namespace player {

// The program's exit status becomes the answer.
inline void cmd_run(Player& p, const char* operand) {
  const int status = run_program_text(p, operand);
  p.win().set_answer(std::to_string(status));
}

inline void cmd_shell(Player& p, const char* operand) { run_shell_command(p, operand); }

// Linear: what was written is said first; the program writes on the terminal as it
// stands, and /r asks for Return as a line. A command line (:) runs as it does on the screen.
inline void linear_run(Player& p, const char* operand) {
  say_pending(p);
  const int status = linear_run_program_text(p, operand);
  p.win().set_answer(std::to_string(status));
}
inline void linear_shell(Player& p, const char* operand) {
  say_pending(p);
  cmd_shell(p, operand);
}

inline void check_run(LessonCheck& c, std::size_t i, const char* letter) { c.run_command(i, letter, letter + 1); }

inline constexpr CommandRow kProgramCommands[] = {
    {'-', cmd_run, check_run, linear_run},
    {':', cmd_shell, nullptr, linear_shell},
};

}  // namespace player
