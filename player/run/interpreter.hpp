// The interpreter loop over the loaded lesson.
#pragma once

namespace player {

struct Player;

// Runs the line at the script cursor and moves on past it (unless the command moved the
// cursor); false, running nothing, once the cursor is at the end of the script.
// Faults of the layers below become their fatal reports.
bool run_line(Player& p);
// Runs the script from the script cursor to its end.
void run_script(Player& p);

}  // namespace player
