// Fatal reports: placeholder until the error window lands.
#include "player/core/errors.hpp"

#include "player/core/player.hpp"

namespace player {

void StatusError(Player& p, std::string_view, std::string_view) { LeavePlayer(p, 1); }
void ScriptError(Player& p, std::string_view) { LeavePlayer(p, 1); }
void BadParameters(Player& p) { LeavePlayer(p, 1); }
CriticalAnswer CriticalErrorHandler(Player&, int, CriticalDevice) { return CriticalAnswer::kFail; }
void BreakHandler(Player& p) { p.print_active = false; }

}  // namespace player
