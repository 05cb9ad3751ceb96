// The opening sequence and the main screen.
#pragma once

namespace player {

struct Player;

void show_title_sequence(Player& p);
void set_up_main_screen(Player& p, char mode_letter);
// Pauses for a number of ticks unless a key is waiting; -1 clears the skip flag.
void pause_ticks(Player& p, int ticks);

}  // namespace player
