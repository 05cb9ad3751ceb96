// Finding and starting programs without a shell, their exit status, and the command interpreter.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Where a program without a directory part is looked for, in this order.
struct SearchPlaces {
  std::string current_dir = ".";
  std::string lesson_dir;                 // the folder of the lesson played: after the current one; empty for none
  std::vector<std::string> path_dirs;     // PATH, an empty entry meaning the current directory
  std::vector<std::string> program_dirs;  // the caller's own places, searched last, in order
};

// The places of this process: ".", the PATH entries, then `program_dirs`.
SearchPlaces search_places(std::vector<std::string> program_dirs);

// Splits a PATH value at ':'; an empty entry stands for the current directory.
std::vector<std::string> split_path_variable(std::string_view value);
// The directories of this process's PATH; none when it is unset.
std::vector<std::string> path_dirs();
// The first executable file named exactly `name` in one of `dirs`, in their order.
std::optional<std::string> find_executable(std::string_view name, const std::vector<std::string>& dirs);

// The folder of the running program, or empty when it cannot be told.
std::string own_dir();
// True when the directory holds at least one of the named programs as an executable file.
bool holds_any_program(const std::string& dir, const std::vector<std::string>& names);
// The folder of a program's companion programs (`names`): the program's own folder
// (`exe_dir`) when it holds one of them, as in a build tree; else the install folder
// as seen from the program's own (`from_exe`, relative), so a moved install finds
// its own; else the folder they are installed in.
std::string companion_folder(const std::vector<std::string>& names, const std::string& exe_dir,
                             const std::string& from_exe, const std::string& installed_dir);

// True for a regular file (links followed) that may be executed.
bool is_executable_file(const std::string& path);

// Finds the executable file for a program name (UTF-8, as the file system holds it).
// In each place the name is tried as written and then, when it has no extension,
// with .COM and then .EXE appended, or, when it ends in .COM or .EXE, without it; letters match without regard to case (M3 finds m3). A name
// with a directory part ('/' or '\', a drive prefix dropped) is looked for there only,
// relative to the current directory and then to the lesson's folder. Returns nullopt when nothing fits.
std::optional<std::string> find_program(std::string_view name, const SearchPlaces& places);

// Why a program did not start.
enum class StartError { kNone, kNotFound, kNoMemory, kOther };

// The start error for an errno of fork or exec: ENOENT not found, ENOMEM and
// EAGAIN not enough memory, anything else other.
StartError start_error_from_errno(int error_number);

// The exit status of a program of the course that ends because the learner ended the
// course's session (Ctrl-Q, then S): a player that started it ends at once with it.
inline constexpr int kEndSessionStatus = 75;

struct ChildResult {
  StartError error = StartError::kNone;
  int error_number = 0;  // errno of a failed start
  int status = 0;        // exit code + 256 x how it ended, when it started
  bool ran() const { return error == StartError::kNone; }
};

// The exit status of a wait status: the exit code (0-255) plus 256 times how the
// child ended: 0 normally, 1 by SIGINT (Ctrl-C), 2 by any other signal.
int exit_status_from_wait(int wait_status);

// Variables a child gets besides this process's environment, each in place of one
// of the same name there: (name, value).
using ChildVariables = std::vector<std::pair<std::string, std::string>>;

// Starts the file at `path` with argv[0] = `argv0` and the further `args`, without a
// shell, and waits for its end. While it runs the player ignores the terminal's
// interrupt, quit and stop keys; the child gets every signal at its default, and this
// process's environment with `variables`.
ChildResult run_file(const std::string& path, const std::string& argv0, const std::vector<std::string>& args,
                     const ChildVariables& variables = {});

// find_program, then run_file; the name and arguments in UTF-8 (the player turns its
// code page 437 text into UTF-8 by its own rule for commands).
ChildResult run_utf8_program(std::string_view utf8_name, const std::vector<std::string>& utf8_args,
                             const SearchPlaces& places, const ChildVariables& variables = {});

// The command interpreter: COMSPEC if set, else SHELL, else /bin/sh.
std::string command_interpreter();

// Hands a command line in UTF-8 to the command interpreter with its -c switch; an
// empty command starts it for interactive use. Waits for its end.
ChildResult run_utf8_command_interpreter(std::string_view utf8_command, const ChildVariables& variables = {});

}  // namespace platform
