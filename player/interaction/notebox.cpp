// NoteBox and the help screens: placeholder.
#include "player/interaction/notebox.hpp"

#include "player/core/player.hpp"

namespace player {

platform::KeyCode NoteBox(Player&, std::span<const std::string_view>, int, std::string_view) { return 13; }
void show_prompt_help(Player&, HelpVariant) {}
void show_listing_help(Player&, ListingProgram) {}

}  // namespace player
