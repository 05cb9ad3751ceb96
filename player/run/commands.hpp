// The command table: every script command letter and its handler.
#pragma once

namespace player {

struct Player;

// A handler gets the character right after the command letter.
using CommandHandler = void (*)(Player& p, const char* operand);

// The handler of a command letter, or nullptr for a letter that is not a command.
CommandHandler find_command(char letter);

}  // namespace player
