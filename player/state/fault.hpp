// Faults found by the layers below the error reporting, thrown to the layer that reports them.
#pragma once

#include <string>
#include <string_view>

namespace player {

enum class FaultKind {
  kStatus,         // a message (and a detail) in the status line
  kScript,         // the error window with the message and the script line
  kBadParameters,  // the error window's "Parámetros incorrectos"
};

// Thrown by the state, script and screen layers; the interaction layer's
// report_fault shows it as the matching fatal report.
struct LessonFault {
  FaultKind kind;
  std::string message;  // CP437
  std::string detail;   // CP437, the status line's only
};

[[noreturn]] inline void fail_status(std::string_view message, std::string_view detail = {}) {
  throw LessonFault{FaultKind::kStatus, std::string(message), std::string(detail)};
}
[[noreturn]] inline void fail_script(std::string_view message) {
  throw LessonFault{FaultKind::kScript, std::string(message), {}};
}
[[noreturn]] inline void fail_parameters() { throw LessonFault{FaultKind::kBadParameters, {}, {}}; }

// Thrown by leave_player: main (or a test) catches it and ends with the code.
struct PlayerExit {
  int code;
};

}  // namespace player
