// The interpreter loop over the loaded lesson.
#pragma once

namespace player {

struct Player;

// Runs the script from ScriptCursor to its end; faults of the layers below become their fatal reports.
void RunScript(Player& p);

}  // namespace player
