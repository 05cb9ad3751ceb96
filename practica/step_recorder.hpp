// Recording a C program's run line by line under gdb, for `practica paso`.
#pragma once

#include <string>

#include "practica/check.hpp"
#include "practica/diagnostics.hpp"
#include "practica/exercise.hpp"
#include "practica/step_recording.hpp"

namespace practica {

enum class RecordState {
  kRecorded,
  kCompileError,    // `compiled` holds the compiler's messages, explained
  kNoCompiler,
  kNoDebugger,
  kTraceRefused,    // the system does not let gdb trace the program
  kMachineProblem,  // `problem`, in Spanish
  kStopped,         // a stopping signal came to practica
};

struct RecordResult {
  RecordState state = RecordState::kRecorded;
  Recording recording;
  CheckResult compiled;  // kCompileError: stage kCompileError and its diagnostics
  std::string problem;
  std::string detail;    // what gdb said when it failed, for the developer
};

// Compiles `source_path` for debugging (no optimisation, no sanitizers, local
// variables filled with a pattern until written) in a temporary folder, and records
// its run under gdb on a case's input, arguments and files (its expected results are
// not looked at), up to the limits of step_recording.hpp.
RecordResult record_program(const std::string& source_path, const Case& run_case,
                            const DiagnosticCatalogue* catalogue);

// The recording as the recording script wrote it (its JSON); the source, the output
// and the input are the caller's to fill. Throws std::runtime_error on JSON that is not a recording.
Recording read_recording(const std::string& findings_json);

}  // namespace practica
