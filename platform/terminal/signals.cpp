// A signal ignored for a scope, and a forked child's signals put back to their defaults.
#include "signals.hpp"

namespace platform {

IgnoredSignal::IgnoredSignal(int sig) : sig_(sig) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(sig_, &ignore, &old_);
}

IgnoredSignal::~IgnoredSignal() { sigaction(sig_, &old_, nullptr); }

void reset_signals_in_child() {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace platform
