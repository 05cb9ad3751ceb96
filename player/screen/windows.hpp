// Opening and closing windows, and the size a w line's window asks for.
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

// The widest and highest a w line's window can be, its text area counted.
inline constexpr int kMaxWindowWidth = 76;
inline constexpr int kMaxWindowRows = 16;
// What the text and slash lines after a w line ask for: the widest text line's
// positions and the rows, before the margins are added and the limits applied.
struct WindowSize {
  int width = 0;
  int rows = 0;
};
// `bookmark_width` as measure_text_line takes it.
WindowSize size_window(const char* w_line, const char* end, int bookmark_width = 0);

}  // namespace player
