// CommandRow: one script command as the player plays it and as --check checks it.
#pragma once

#include <cstddef>

namespace player {

struct Player;
class LessonCheck;

// A handler gets the character right after the command letter.
using CommandHandler = void (*)(Player& p, const char* operand);
// A check gets the stored line's index and its command letter (the operand follows it).
// Null for a command whose lines --check has nothing to say about.
using CommandCheck = void (*)(LessonCheck& check, std::size_t line, const char* letter);

// Each family of commands is one header (player/commands/text.hpp, …) that holds its
// handlers, its checks and its rows, so that adding a command is one file's change and the
// command table sees every row at compile time.
struct CommandRow {
  char letter;
  CommandHandler play;
  CommandCheck check;
};

}  // namespace player
