// Running programs over the lesson screen (-), and the command interpreter (:).
#pragma once

namespace player {

struct Player;

// Runs a command text ("/cr" flags, program, arguments); returns the exit status.
int RunProgram(Player& p, const char* text);

// Hands the text, as it stands, to the command interpreter; an empty text starts
// it for interactive use. Nothing runs when the text is over 123 characters.
void RunShellCommand(Player& p, const char* text);

void cmd_run(Player& p, const char* operand);
void cmd_shell(Player& p, const char* operand);

}  // namespace player
