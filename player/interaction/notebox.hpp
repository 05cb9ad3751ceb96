// note_box, the centred message window, and the help screens built on it.
#pragma once

#include <span>
#include <string_view>

#include "platform/terminal/keycode.hpp"

namespace player {

struct Player;

// Shows the lines (at most 16) in a window of the type, waits for Return or Esc.
platform::KeyCode note_box(Player& p, std::span<const std::string_view> lines, int type, std::string_view title);

// Asks "¿Terminar la sesión del curso? (S/N)": true for S, false for N or Esc.
bool ask_end_session(Player& p);

enum class HelpVariant { kReturn, kKey, kMenu, kRequired, kFree };
enum class ListingProgram { kNone, kRunnable };

void show_prompt_help(Player& p, HelpVariant variant);
void show_listing_help(Player& p, ListingProgram program);

}  // namespace player
