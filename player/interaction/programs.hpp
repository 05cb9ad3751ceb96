// Running programs over the lesson screen (-), and the command interpreter (:).
#pragma once

#include <optional>
#include <string>

#include "platform/system/process.hpp"

namespace player {

struct Player;

// The environment variable that tells a player its depth (Player::depth); past
// kMaxPlayerDepth a player refuses to play, so that a lesson that starts itself
// stops there instead of starting players without end.
inline constexpr const char* kDepthVariable = "TIZAMAR_DEPTH";
inline constexpr int kMaxPlayerDepth = 16;
// The depth a value of the variable gives: 0 when there is none or it is not a
// number; a number past kMaxPlayerDepth counts as kMaxPlayerDepth + 1.
int player_depth(const std::optional<std::string>& value);

// Runs a command text ("/cr" flags, program, arguments); returns the exit status.
int run_program_text(Player& p, const char* text);
// The same in a linear session: the program writes on the terminal as it stands, the
// screen is neither saved nor cleared, and /r asks for Return as a typed line.
int linear_run_program_text(Player& p, const char* text);

// The variable that starts a linear session, which every program a linear player starts inherits.
inline constexpr const char* kLinearVariable = "TIZAMAR_LINEAR";

// Hands the text, as it stands, to the command interpreter; an empty text starts
// it for interactive use. Nothing runs when the text is over 123 characters.
void run_shell_command(Player& p, const char* text);

// The folder of the example programs: the running program's own folder when it
// holds them (played from the build tree); else the install folder as seen from
// the program's own (`from_exe`, relative), when it holds them; else the folder
// they are installed in.
std::string examples_dir(const std::string& exe_dir, const std::string& from_exe, const std::string& installed_dir);
std::string examples_dir();
// Where a lesson's programs are looked for: ".", PATH, the example programs'
// folder, and last the player's own folder (so a lesson can run the player itself);
// a name not found from the current folder is looked for in the lesson's folder.
platform::SearchPlaces program_places(const std::string& lesson_dir);

}  // namespace player
