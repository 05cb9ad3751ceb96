// The interpreter loop over the loaded lesson.
#pragma once

namespace player {

struct Player;

// Runs the line at ScriptCursor and moves on past it (unless the command moved the
// cursor); false, running nothing, once the cursor is at the end of the script.
// Faults of the layers below become their fatal reports.
bool RunLine(Player& p);
// Runs the script from ScriptCursor to its end.
void RunScript(Player& p);

}  // namespace player
