// Where a crashing case stopped in the learner's file and with what values, from running it again under gdb.
#pragma once

#include <string>
#include <vector>

#include "practica/runner.hpp"

namespace practica {

enum class CrashValuesState {
  kShown,         // the place and the values
  kNoDebugger,    // no gdb along PATH
  kTraceRefused,  // the system does not let gdb trace the program
  kNotRepeated,   // under gdb the program did not stop as it had
  kUnavailable,   // gdb failed or took too long, or no line of the learner's was running
};

struct CrashCall {
  std::string function;
  int line = 0;
};

struct CrashValues {
  CrashValuesState state = CrashValuesState::kUnavailable;
  int line = 0;                     // in the learner's file
  std::string source_line;          // that line of the learner's file
  std::vector<std::string> values;  // "cuantos = 0", "t (tabla de 3 int) = {4, 7, 1}"
  std::vector<CrashCall> calls;     // in the learner's file, the outermost first
  bool older_calls_left_out = false;
  std::string detail;               // why nothing is shown, for the developer
};

// What the first run showed, which the run under gdb must show again for its values to be the ones.
struct CrashSeen {
  int signal = 0;  // the signal that ended it; 0 when a sanitizer stopped it
  int line = 0;    // the first line of the learner's file its report names; 0: none
};

// The first line of `source_name` that a sanitizer's kept lines name ("media.c:6"), or 0.
int first_line_named(const std::vector<std::string>& report_lines, const std::string& source_name);

// Runs the case again under gdb as `run` gives it (its own fresh folder, its input, its
// limits, an environment in which the sanitizers abort at their report) and reads,
// at the stop, the innermost frame of the learner's file `source_name`: its line, the
// values of the variables that the line uses, the calls that led there.
// `source_path` is that file, for its line; `temp_dir` holds gdb's files.
CrashValues find_crash_values(const RunRequest& run, const std::string& source_path, const std::string& source_name,
                              const CrashSeen& seen, const std::string& temp_dir);

// The values as the crash script found them (its JSON), checked against what the first
// run showed; for find_crash_values and its tests.
CrashValues read_crash_findings(const std::string& findings_json, const std::string& source_path,
                                const CrashSeen& seen);

// The report's lines on them, indented under the finding and safe to show; empty when
// there is nothing to say.
std::string crash_values_report(const CrashValues& values, const std::string& source_name);

}  // namespace practica
