// Running programs: placeholder.
#include "player/core/run.hpp"

#include "player/core/player.hpp"

namespace player {

int RunProgram(Player&, const char*) { return 0; }
void cmd_run(Player&, const char*) {}
void cmd_shell(Player&, const char*) {}

}  // namespace player
