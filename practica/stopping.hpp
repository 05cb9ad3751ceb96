// Signals that stop a check: SIGINT, SIGTERM and SIGHUP end the running program first, then practica.
#pragma once

namespace practica {

// While one lives, SIGINT, SIGTERM and SIGHUP (Ctrl-C, a `kill`, the terminal closed)
// no longer end practica at once: they are recorded, run_limited ends the program it
// runs (with everything it started) and starts no other, and the caller cleans up
// and then ends by the signal with end_if_stopped(). A signal that was ignored when
// it was made stays ignored. Only one lives at a time.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Puts the signals' actions back and, when one came, ends this process by it, as it
  // would have ended without this.
  void end_if_stopped();
};

// The signal that came while a StopSignals lived, or 0.
int stop_signal();

// A descriptor that becomes readable when a stopping signal comes, for poll; -1 while
// no StopSignals lives.
int stop_descriptor();

}  // namespace practica
