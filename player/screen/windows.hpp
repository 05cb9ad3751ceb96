// Opening and closing windows, and the commands c, n, # and w.
#pragma once

#include "player/state/windows.hpp"

namespace player {

struct Player;

// Opens a window over the rectangle (frame and shadow included) with the colours of `type`.
void open_window(Player& p, int number, int left, int top, int right, int bottom, int type);
// Closes the current window and puts back the screen under it.
void close_window(Player& p);
// Closes every window; the base record keeps the innermost window's answer.
void close_all_windows(Player& p);
// The console's colours become the current window's current colours.
void apply_window_colours(Player& p);

// Script commands c, n and #.
void cmd_close(Player& p, const char* operand);
void cmd_close_all(Player& p, const char* operand);
void cmd_define_type(Player& p, const char* operand);
// Script command w.
void cmd_window(Player& p, const char* operand);

}  // namespace player
