// The terminal this process has taken over: its modes, and the one signal policy that gives it
// back on every way out (exit, the ending signals, a crash) and takes it again after a stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::tty {

// How the keys are taken while the terminal is raw. Either way nothing is
// echoed, lines are not collected and Return arrives as 13.
enum class KeySignals {
  kKept,    // Ctrl-C and Ctrl-Z interrupt and stop, as they usually do; output is sent untranslated
  kAsKeys,  // Ctrl-C and Ctrl-\ arrive as keys, Ctrl-Z still stops; output keeps its usual translation but for line feeds
};

// Takes the terminal on `in_fd`/`out_fd`: when `in_fd` is a terminal its modes
// are saved and it is made raw. The signal handlers go in (a signal the process
// inherited as ignored, as nohup leaves SIGHUP, stays ignored) and give the
// terminal back, whatever takes the process: exit, SIGHUP, SIGINT, SIGQUIT,
// SIGTERM, SIGPIPE, a crash; SIGTSTP gives it back for the stop and SIGCONT
// takes it again. Returns false when one is already taken.
bool take(int in_fd, int out_fd, KeySignals keys);
// True while taken; raw() while taken and `in_fd` is a terminal in raw mode.
bool taken();
bool raw();

// Written when the terminal is given back, before its modes are restored (show
// the cursor, leave the alternate screen), and when it is taken again after a
// stop (hide the cursor again). Either may be changed at any time.
void set_leave_text(std::string_view text);
void set_resume_text(std::string_view text);

// Gives the terminal back: the leave text, the modes found, the handlers as they were.
void give_back();

// The modes as found, for a child process (the handlers then leave the
// terminal alone on a stop), and the raw modes again.
void lend_to_child();
void take_back_from_child();
bool lent_to_child();
// Switches the modes alone, leaving everything else as it is.
void use_shell_modes();
void use_raw_modes();

// The child process being waited for, or 0 for none. A signal that ends this
// process ends that child first: the same signal (SIGTERM for a crash of our own),
// a wait of up to half a second for it to go, then SIGKILL. `pidfd` (from
// pidfd_open, or -1) lets the wait end as soon as the child does.
void set_waited_child(int pid, int pidfd);

// True once after the window changed size, or after the process went on from a stop.
bool take_resized();
bool take_resumed();
// A descriptor that becomes readable when either happens (drain it with drain_wake_ups);
// -1 when there is none.
int wake_fd();
void drain_wake_ups();

// Writes everything, going on after interruptions and while the descriptor is full.
void write_all(int fd, const char* data, std::size_t size);
inline void write_all(int fd, std::string_view text) { write_all(fd, text.data(), text.size()); }

// Milliseconds on the monotonic clock.
std::int64_t monotonic_ms();

}  // namespace platform::tty
