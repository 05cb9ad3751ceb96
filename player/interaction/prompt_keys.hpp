// What every prompt does with the keys that leave it: Left goes back, Esc returns to a menu.
#pragma once

#include "platform/terminal/keycode.hpp"
#include "player/interaction/going_back.hpp"

namespace player {

// Records the prompt in its window's trail entry, then follows Left or Esc.
// The prompt's own line (script_cursor, at its command letter) is the resume line.
void leave_prompt(Player& p, int kind, platform::KeyCode key);

}  // namespace player
