// The listing viewer (l) and the printing of a listing.
#pragma once

namespace player {

struct Player;

void cmd_listing(Player& p, const char* operand);

}  // namespace player
