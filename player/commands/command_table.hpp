// The command table: every script command letter, with what plays it and what checks it.
#pragma once

#include "player/commands/command_row.hpp"

namespace player {

// The row of a command letter, or nullptr for a letter that is not a command.
const CommandRow* find_command(char letter);

}  // namespace player
