// The player's main sequence: memory check, command line, display kind, console, lesson, run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/host.hpp"
#include "player/state/linear.hpp"
#include "player/state/services.hpp"

namespace player {

// What the main sequence reaches outside the player, so that tests can stand in for it.
struct StartupHooks {
  // Opens the display when the console is set up; nullptr, with a Spanish
  // explanation in `error`, when there is no text terminal to play on.
  std::function<platform::Host*(std::string& error)> open_display;
  // Writes CP437 text to the console before the display is set up.
  std::function<void(std::string_view)> write_console;
  // UTF-8 text to standard output and standard error: the authors' tools, and the
  // refusal of a display that cannot be opened, seen although the console is redirected.
  std::function<void(std::string_view)> write_out;
  std::function<void(std::string_view)> write_err;
  // The lesson played when none is named: the first *.LEC of the current
  // folder, else the installed course's (default_lesson).
  std::function<std::optional<std::string>()> find_lesson;
  // Opens the display and the voice of a linear session (--linear, TIZAMAR_LINEAR):
  // a host that shows nothing and the lines in and out.
  struct LinearDisplay {
    platform::Host* host = nullptr;
    LineVoice* voice = nullptr;
  };
  std::function<LinearDisplay()> open_linear;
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

// The installed course's folder: share/tizamar/curso as seen from the player's
// own folder, else (for the player in build/bin) the source tree's curso/, else
// the folder it is installed in; empty when none of them holds a lesson.
std::string course_dir();
// The first *.LEC of `current`, else that of `course` (with its folder); nullopt for none.
std::optional<std::string> default_lesson(const std::string& current, const std::string& course);
// A lesson named on the command line: found from the current folder, else in
// `lesson_dir` (TIZAMAR_LESSON_DIR, the folder of the lesson that started this
// player); the name unchanged when it is in neither.
std::string find_named_lesson(const std::string& name, const std::optional<std::string>& lesson_dir);

struct Player;
// Console set-up for the run: the break key, the saved video state, text mode, no cursor.
void set_up_console(Player& p);

// Runs the player with the command line's words (the program name not among
// them) and returns its exit code.
int player_main(const std::vector<std::string>& words, const StartupHooks& hooks);

}  // namespace player
