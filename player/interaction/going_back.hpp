// Going back along the trail stack, closing the windows it passes.
#pragma once

#include <string_view>

namespace player {

struct Player;

enum class IncludeCurrent { kNo, kYes };

// Drops the newest entry, closing its window when it is the current one.
void PopTrail(Player& p);
// target: 'k' any recorded prompt, 'm' a menu, 'a' a typed answer.
void NavigateBack(Player& p, char target, IncludeCurrent include);

// Texts match when equal, the letters a-z taken as A-Z; trailing blanks count.
bool texts_match(std::string_view a, std::string_view b);

}  // namespace player
