// Going back along the trail stack (closing the windows it passes), and the flow-control commands.
#pragma once

#include <string_view>

#include "player/interaction/going_back.hpp"

namespace player {

struct Player;

enum class IncludeCurrent { kNo, kYes };

// Drops the newest entry, closing its window when it is the current one.
void PopTrail(Player& p);
// target: 'k' any recorded prompt, 'm' a menu, 'a' a typed answer.
void NavigateBack(Player& p, char target, IncludeCurrent include);

// Script commands x, r, i, e, b.
void cmd_call(Player& p, const char* operand);
void cmd_return(Player& p, const char* operand);
void cmd_if(Player& p, const char* operand);
void cmd_else(Player& p, const char* operand);
void cmd_back(Player& p, const char* operand);

// The text after the letter e of a line that starts (after blanks) with e, or
// nullptr when the line is no e line. An end line (the letter alone) gives an
// empty text at its zero byte; the scans of i and e stop only at such a line.
const char* e_line_text(const char* line);

// Texts match when equal, the letters a-z taken as A-Z; trailing blanks count.
bool texts_match(std::string_view a, std::string_view b);

}  // namespace player
