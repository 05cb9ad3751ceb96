// Running a program under gdb, in batch, with a Python script that writes what it finds as JSON.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace practica {

// gdb along PATH, or nullopt.
std::optional<std::string> find_debugger();

// The script runs inside gdb after a common prelude, which gives it:
//   practica_settings   the request's `settings_json`, parsed (None when empty)
//   practica_run(verb="run")
//                       starts the program as the request says (its arguments, its
//                       input, its environment exactly, its output where asked) and
//                       returns how it stopped: {"signal": "SIGSEGV"}, {"exited": 0},
//                       or {"stopped": True} for a breakpoint or a step; raises
//                       gdb.error when it cannot be started
//   practica_resume(command="continue")
//                       runs a gdb command that lets the program go on ("continue",
//                       "next", "step") and returns how it stopped, as practica_run
//   practica_write(findings)
//                       writes the findings (anything json.dumps takes) for the caller
// The program is loaded already; pagination and confirmations are off.
struct GdbRequest {
  std::string script;         // Python
  std::string settings_json;  // a JSON value for the script; empty: none
  std::string program;
  std::vector<std::string> arguments;
  std::string work_dir;                  // gdb's and the program's current folder
  std::string input_path;                // the program's standard input; empty: /dev/null
  std::string output_path;               // its standard output and error; empty: discarded
  std::vector<std::string> environment;  // the program's whole environment, NAME=value
  std::string temp_dir;                  // where the script, its data and its findings go
  int time_limit_ms = 2000;              // the program's; gdb's start-up is added to it
  int process_limit = 0;                 // the program's; gdb's own threads are added to it
  long file_size_limit_bytes = -1;
};

enum class GdbEnd {
  kFindings,      // the script wrote its findings
  kNoDebugger,    // no gdb along PATH
  kTraceRefused,  // the system does not let gdb trace the program (ptrace)
  kTimedOut,
  kStopped,       // a stopping signal came to practica (see stopping.hpp)
  kFailed,        // gdb or the script failed otherwise
};

struct GdbResult {
  GdbEnd end = GdbEnd::kFailed;
  std::string findings;  // kFindings: the script's JSON, checked to parse
  std::string detail;    // kFailed: what went wrong, for the developer; never for the learner
};

// How long gdb may take to start and load a program, beyond the program's own time.
inline constexpr int kGdbStartUpMs = 3000;

// Runs gdb -nx -q -batch on the program with the script under run_limited (a session of
// its own, no terminal, the time limit, the process cap, nothing left running). gdb's
// own messages are never shown; they only tell its failures apart.
GdbResult run_under_gdb(const GdbRequest& request);

}  // namespace practica
