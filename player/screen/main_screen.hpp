// The main screen on which lessons run.
#pragma once

namespace player {

struct Player;

// Header and footer boxes, the engine line, the default window types; the answer
// buffer holds '#' and the display's letter (b, c or g).
void set_up_main_screen(Player& p, char mode_letter);

}  // namespace player
