// Going back along the trail stack, closing the windows it passes.
#pragma once

#include <string_view>

#include "player/state/trail.hpp"

namespace player {

struct Player;

enum class IncludeCurrent { kNo, kYes };

// Drops the newest entry, closing its window when it is the current one.
void pop_trail(Player& p);
// Goes back to the newest window entry whose recorded prompt fits the target (not
// the current window's unless `include`), or to the restart line when there is none.
void navigate_back(Player& p, BackTarget target, IncludeCurrent include);

// Texts match when equal, the letters a-z taken as A-Z; trailing blanks count.
bool texts_match(std::string_view a, std::string_view b);

}  // namespace player
