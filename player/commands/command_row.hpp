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
// handlers, its checks, its linear forms and its rows, so that adding a command is one file's change and the
// command table sees every row at compile time.
//
// `linear` plays the command in a linear session (--linear): the screen is still drawn,
// unseen, so that windows, marks and going back work as they do on the screen, and what
// the learner reads is said through the player's voice, a line at a time. A command
// whose linear form is its handler says nothing of its own.
struct CommandRow {
  char letter;
  CommandHandler play;
  CommandCheck check;
  CommandHandler linear;
};

}  // namespace player
