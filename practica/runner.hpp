// Running one program with limits: time, output, no terminal, its own process group.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace practica {

struct RunRequest {
  std::string program;                   // the file executed (never through a shell)
  std::string argv0;
  std::vector<std::string> arguments;
  std::string work_dir;                  // the child's current folder
  std::string input_path;                // standard input; empty: /dev/null
  std::vector<std::string> environment;  // the child's whole environment, NAME=value
  int time_limit_ms = 2000;
  std::size_t output_limit_bytes = 64 * 1024;  // standard output beyond this ends the run
  std::size_t error_keep_bytes = 64 * 1024;    // the last bytes of standard error kept, where a
                                               // sanitizer's report stands
  long file_size_limit_bytes = -1;             // for each file the child writes; -1: none
};

enum class RunEnd { kExited, kSignalled, kTimedOut, kOutputLimit, kNotStarted };

struct RunOutcome {
  RunEnd end = RunEnd::kNotStarted;
  int exit_code = 0;    // kExited
  int signal = 0;       // kSignalled
  int start_errno = 0;  // kNotStarted
  std::string output;   // standard output, up to the limit
  std::string errors;   // the end of standard error, up to what is kept
};

// Starts the program in a new session (so it has no controlling terminal and forms a
// process group of its own), collects its output and waits for its end or a limit;
// on a limit the whole process group is killed. Whatever the program started and
// left behind is killed too when it ends.
RunOutcome run_limited(const RunRequest& request);

// The environment of this process, with `NAME=value` entries replacing or adding.
std::vector<std::string> environment_with(const std::vector<std::string>& changes);

}  // namespace practica
