// The text writer with its inline markup, window scrolling and titles; the commands " > and /.
#pragma once

#include <string_view>

namespace player {

struct Player;

// kMeasure only counts; kNewLine writes a new line; kContinue goes on where the last line stopped.
enum class LineMode { kMeasure, kNewLine, kContinue };

// Writes (or measures) one line of lesson text; returns the screen positions it takes.
int write_text_line(Player& p, const char* text, LineMode mode);
void new_line(Player& p);
void scroll_window_up(Player& p);
void scroll_window_down(Player& p);
void draw_window_title(Player& p, std::string_view text);

void cmd_text(Player& p, const char* operand);
void cmd_continue(Player& p, const char* operand);
void cmd_slash(Player& p, const char* operand);

}  // namespace player
