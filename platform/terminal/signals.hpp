// Signals around child processes: one ignored for a while, and a child's set back before exec.
#pragma once

#include <signal.h>

namespace platform {

// Ignores a signal for the length of a scope, then puts the old action back.
class IgnoredSignal {
 public:
  explicit IgnoredSignal(int sig);
  ~IgnoredSignal();
  IgnoredSignal(const IgnoredSignal&) = delete;
  IgnoredSignal& operator=(const IgnoredSignal&) = delete;

 private:
  int sig_;
  struct sigaction old_ {};
};

// In a child between fork and exec (async-signal-safe): every signal at its default
// action and none blocked, whatever the parent had set up.
void reset_signals_in_child();

}  // namespace platform
