// Loading the lesson at start-up, with its status line and its fatal reports.
#pragma once

#include <string>

namespace player {

struct Player;

// Loads the script and points the script cursor at its start; fatal reports on failure.
void load_lesson(Player& p, const std::string& name);

}  // namespace player
