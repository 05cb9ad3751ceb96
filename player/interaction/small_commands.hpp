// The commands g, h, z, t, s and d.
#pragma once

namespace player {

struct Player;

void cmd_goto(Player& p, const char* operand);
void cmd_highlight(Player& p, const char* operand);
void cmd_clear(Player& p, const char* operand);
void cmd_title(Player& p, const char* operand);
void cmd_sound(Player& p, const char* operand);
void cmd_delay(Player& p, const char* operand);

}  // namespace player
