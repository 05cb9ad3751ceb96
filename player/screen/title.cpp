// The opening sequence: placeholder.
#include "player/screen/title.hpp"

#include "player/core/player.hpp"

namespace player {

void pause_ticks(Player&, int) {}
void show_title_sequence(Player&) {}

}  // namespace player
