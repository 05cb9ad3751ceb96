// Playing a lesson from a label (--from).
#pragma once

#include <string_view>

namespace player {

struct Player;

// Runs the # and t lines above the label (so that windows have their colours and
// the header its title) and places the script cursor on the label's line, which
// going back now starts again from. A missing label is the status-line report.
void start_from_label(Player& p, std::string_view label);

}  // namespace player
