// Running one program with limits: time, output, memory, processes, no terminal, and nothing left behind.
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
  long address_space_limit_bytes = -1;         // the program's memory, mapped or not; -1: none
  int process_limit = 0;                       // processes and threads it may start; 0: no cap
};

enum class RunEnd {
  kExited,
  kSignalled,
  kTimedOut,
  kOutputLimit,
  kStopped,     // a stopping signal came to practica (see stopping.hpp)
  kNotStarted,
};

struct RunOutcome {
  RunEnd end = RunEnd::kNotStarted;
  int exit_code = 0;    // kExited
  int signal = 0;       // kSignalled; kStopped: the signal practica got
  int start_errno = 0;  // kNotStarted
  std::string output;   // standard output, up to the limit
  std::string errors;   // the end of standard error, up to what is kept
  int left_running = 0;     // processes it started that still ran when it ended (and were ended)
  long peak_memory_kb = 0;  // its largest resident size; 0 when no larger than practica's own
};

// Runs the program in a session of its own (so it has no controlling terminal and a
// signal sent to practica's terminal does not reach it), under a supervising process
// that ends it at the time limit, or when practica asks or goes away, and afterwards
// ends every process it started, however they detached themselves (it is their
// subreaper). Collects the output and waits for the end or a limit.
RunOutcome run_limited(const RunRequest& request);

}  // namespace practica
