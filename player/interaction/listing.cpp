// The listing viewer: placeholder.
#include "player/interaction/listing.hpp"

#include "player/core/player.hpp"

namespace player {

void cmd_listing(Player&, const char*) {}

}  // namespace player
