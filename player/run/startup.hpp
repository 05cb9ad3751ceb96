// The player's main sequence: memory check, command line, display kind, console, lesson, run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/host.hpp"
#include "player/state/services.hpp"

namespace player {

// What the main sequence reaches outside the player, so that tests can stand in for it.
struct StartupHooks {
  // Opens the display when the console is set up; nullptr, with a Spanish
  // explanation in `error`, when there is no text terminal to play on.
  std::function<platform::Host*(std::string& error)> open_display;
  // Writes CP437 text to the console before the display is set up.
  std::function<void(std::string_view)> write_console;
  // Writes the refusal of a display that cannot be opened (CP437), where it is
  // seen although the console is redirected; write_console when null.
  std::function<void(std::string_view)> write_error;
  // The first *.LEC of the current folder.
  std::function<std::optional<std::string>()> find_lesson;
  // The machine the player runs on; the system's own when null.
  Services* services = nullptr;
};

// The option word's letters; v is tested before all others.
struct OptionWord {
  bool version = false;
  bool bios_output = false;  // d
  bool no_title = false;     // n
  char display = 0;          // b, c or g: the first of them present, in that order; 0 for none
};
OptionWord read_option_word(std::string_view word);

struct Player;
// Console set-up for the run: the break key, the saved video state, text mode, no cursor.
void SetUpConsole(Player& p);

// Runs the player with the command line's words (the program name not among
// them) and returns its exit code.
int PlayerMain(const std::vector<std::string>& words, const StartupHooks& hooks);

}  // namespace player
