// Running programs over the lesson screen (-), and the command interpreter (:).
#pragma once

namespace player {

struct Player;

// Runs a command text ("/cr" flags, program, arguments); returns the exit status.
int RunProgram(Player& p, const char* text);

void cmd_run(Player& p, const char* operand);
void cmd_shell(Player& p, const char* operand);

}  // namespace player
