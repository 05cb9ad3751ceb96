// The commands g, h, z, t, s and d: placeholder.
#include "player/interaction/small_commands.hpp"

#include "player/core/player.hpp"

namespace player {

void cmd_goto(Player&, const char*) {}
void cmd_highlight(Player&, const char*) {}
void cmd_clear(Player&, const char*) {}
void cmd_title(Player&, const char*) {}
void cmd_sound(Player&, const char*) {}
void cmd_delay(Player&, const char*) {}

}  // namespace player
