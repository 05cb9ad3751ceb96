// The opening sequence and its ornamental frame.
#pragma once

#include <string_view>

namespace player {

struct Player;

void show_title_sequence(Player& p);
// Pauses for a number of ticks unless a key is waiting; -1 clears the skip flag.
void pause_ticks(Player& p, int ticks);
// Draws the ornamental frame round the whole screen with `title` (at most 70
// characters) in a small box in its top border, then pauses.
void draw_title_frame(Player& p, std::string_view title);

}  // namespace player
