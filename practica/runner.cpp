// fork and execve under a supervising process that keeps the limits and ends everything the program started.
#include "practica/runner.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <memory>
#include <optional>

#include "platform/terminal/signals.hpp"
#include "practica/process_cap.hpp"
#include "practica/stopping.hpp"

namespace practica {

namespace {

using Clock = std::chrono::steady_clock;

// How long practica waits for a supervisor past the run's own time limit before it
// gives up on it.
constexpr int kSupervisorGraceMs = 10000;

struct Pipe {
  int read_end = -1;
  int write_end = -1;
  bool open() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    read_end = fds[0];
    write_end = fds[1];
    return true;
  }
  void close_read() {
    if (read_end >= 0) close(read_end);
    read_end = -1;
  }
  void close_write() {
    if (write_end >= 0) close(write_end);
    write_end = -1;
  }
  ~Pipe() {
    close_read();
    close_write();
  }
};

std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> out;
  for (std::string& w : words) out.push_back(w.data());
  out.push_back(nullptr);
  return out;
}

// Why the supervisor stopped waiting for the program.
enum class SupervisorEnd : int { kProgramEnded, kTimeLimit, kAsked };

// What the supervisor tells practica, in one write at its end.
struct SupervisorReport {
  int start_errno = 0;  // the program could not be started: why
  int wait_status = 0;  // the program's, as waitpid gives it
  SupervisorEnd end = SupervisorEnd::kAsked;
  int left_running = 0;
  long peak_memory_kb = 0;
};

// Everything the two forked processes need, made before the fork: after it they may
// only make async-signal-safe calls (practica may have threads, a test surely has).
struct ChildSetup {
  const RunRequest* request;
  char* const* argv;
  char* const* envp;
  int out_fd;
  int err_fd;
  const char* procs_file;  // the pids cgroup to join, or nullptr
  rlim_t process_limit;    // RLIMIT_NPROC, or RLIM_INFINITY
};

long monotonic_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void write_all(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

void set_limit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  setrlimit(resource, &limit);
}

// The program's process, between fork and exec.
[[noreturn]] void start_program(const ChildSetup& s, int report_fd) {
  const RunRequest& r = *s.request;
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // A group of its own, so that what it starts without detaching goes with it.
  setpgid(0, 0);
  if (s.procs_file != nullptr) {
    const int fd = open(s.procs_file, O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
      write_all(fd, "0", 1);
      close(fd);
    }
  }
  const int in_fd = open(r.input_path.empty() ? "/dev/null" : r.input_path.c_str(), O_RDONLY);
  int failure = 0;
  if (in_fd < 0 || dup2(in_fd, 0) < 0 || dup2(s.out_fd, 1) < 0 || dup2(s.err_fd, 2) < 0) failure = errno;
  if (failure == 0 && !r.work_dir.empty() && chdir(r.work_dir.c_str()) != 0) failure = errno;
  if (failure == 0) {
#ifdef SYS_close_range
    // Only its standard streams reach the program, whatever practica had open.
    syscall(SYS_close_range, 3U, ~0U, 4U /* CLOSE_RANGE_CLOEXEC */);
#endif
    set_limit(RLIMIT_CORE, 0);
    if (r.file_size_limit_bytes >= 0) set_limit(RLIMIT_FSIZE, static_cast<rlim_t>(r.file_size_limit_bytes));
    if (r.address_space_limit_bytes >= 0) set_limit(RLIMIT_AS, static_cast<rlim_t>(r.address_space_limit_bytes));
    if (s.process_limit != RLIM_INFINITY) set_limit(RLIMIT_NPROC, s.process_limit);
    execve(r.program.c_str(), s.argv, s.envp);
    failure = errno;
  }
  write_all(report_fd, &failure, sizeof failure);
  _exit(127);
}

// The number at the start of `s`, or -1.
long read_number(const char*& s, const char* end) {
  long n = -1;
  while (s < end && *s >= '0' && *s <= '9') n = (n < 0 ? 0 : n * 10) + (*s++ - '0');
  return n;
}

// Writes "/proc/<pid>/stat" into `path`.
void stat_path(const char* pid, char (&path)[64]) {
  std::size_t at = 0;
  for (const char* part : {"/proc/", pid, "/stat"})
    for (const char* c = part; *c != '\0' && at + 1 < sizeof path; ++c) path[at++] = *c;
  path[at] = '\0';
}

// The parent of a process as its /proc/<pid>/stat gives it ("pid (name) state ppid ..."), or -1.
long parent_of(const char* pid) {
  char path[64];
  stat_path(pid, path);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char buf[512];
  const ssize_t n = read(fd, buf, sizeof buf);
  close(fd);
  if (n <= 0) return -1;
  const char* end = buf + n;
  const char* close_paren = end;
  for (const char* c = buf; c < end; ++c)
    if (*c == ')') close_paren = c;  // the name may hold blanks and parentheses itself
  const char* p = close_paren + 3;   // ") S "
  return p < end ? read_number(p, end) : -1;
}

// Up to `max` children of this single-threaded process, into `pids`; -1 when they cannot be listed.
int list_children(pid_t self, pid_t* pids, int max) {
  int count = 0;
  const int fd = open("/proc/thread-self/children", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    close(fd);
    const char* p = buf;
    const char* end = buf + std::max<ssize_t>(n, 0);
    while (p < end && count < max) {
      const long pid = read_number(p, end);
      if (pid > 0) pids[count++] = static_cast<pid_t>(pid);
      else ++p;
    }
    return count;
  }
  // Kernels without that file: every process's parent, from its stat.
  const int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (proc < 0) return -1;
  alignas(8) char buf[8192];
  for (;;) {
    const long n = syscall(SYS_getdents64, proc, buf, sizeof buf);
    if (n <= 0) break;
    for (long at = 0; at < n;) {
      struct Entry {
        ino64_t ino;
        off64_t off;
        unsigned short reclen;
        unsigned char type;
        char name[1];
      };
      const Entry* e = reinterpret_cast<const Entry*>(buf + at);
      at += e->reclen;
      if (e->name[0] < '1' || e->name[0] > '9' || count >= max) continue;
      if (parent_of(e->name) == self) {
        const char* p = e->name;
        pids[count++] = static_cast<pid_t>(read_number(p, p + 16));
      }
    }
  }
  close(proc);
  return count;
}

// Ends every process left below the supervisor, which as their subreaper inherits
// each as its parent ends, and reaps them all. Returns how many were still running.
int end_descendants(pid_t self) {
  int were_running = 0;
  int quiet_rounds = 0;
  for (;;) {
    pid_t pids[256];
    const int n = list_children(self, pids, 256);
    for (int i = 0; i < n; ++i) kill(pids[i], SIGKILL);
    int status = 0;
    // Blocking only when something was just ended: a child that could not be listed
    // is waited for a while, not for ever.
    const pid_t reaped = waitpid(-1, &status, __WALL | (n > 0 ? 0 : WNOHANG));
    if (reaped < 0 && errno == EINTR) continue;
    if (reaped < 0) return were_running;  // no children left
    if (reaped == 0) {
      if (++quiet_rounds > 200) return were_running;
      const timespec pause{0, 10 * 1000 * 1000};
      nanosleep(&pause, nullptr);
      continue;
    }
    quiet_rounds = 0;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++were_running;
  }
}

// close_range(2) where the system has it, else one descriptor at a time (both are safe
// between fork and exec).
void close_range_of(unsigned first, unsigned last) {
#ifdef SYS_close_range
  if (syscall(SYS_close_range, first, last, 0U) == 0) return;
#endif
  rlimit open_files{};
  const unsigned end = getrlimit(RLIMIT_NOFILE, &open_files) == 0 && open_files.rlim_cur != RLIM_INFINITY
                           ? static_cast<unsigned>(std::min<rlim_t>(open_files.rlim_cur, 65536))
                           : 65536U;
  for (unsigned fd = first; fd <= last && fd < end; ++fd) close(static_cast<int>(fd));
}

// Closes every descriptor from 3 up but those in `keep`. A supervisor never execs, so
// O_CLOEXEC does not close what it inherited from another thread's run: without this,
// two runs at once (the two compiles) would each hold the other's control pipe open,
// and neither would hear practica go away until the other ended.
void close_all_but(std::array<int, 4> keep) {
  std::sort(keep.begin(), keep.end());
  unsigned from = 3;
  for (const int fd : keep) {
    if (fd < static_cast<int>(from)) continue;
    if (static_cast<unsigned>(fd) > from) close_range_of(from, static_cast<unsigned>(fd) - 1);
    from = static_cast<unsigned>(fd) + 1;
  }
  close_range_of(from, ~0U);
}

// The supervisor: the subreaper of the program and of all it starts, in a session of
// their own. It keeps the time limit itself, so that a practica stopped with Ctrl-Z
// leaves no endless loop running, and takes practica's going away (the control pipe
// closing, whatever ended it) as a request to end the run.
[[noreturn]] void supervise(const ChildSetup& s, int control_fd, int report_fd) {
  platform::reset_signals_in_child();
  setsid();
  close_all_but({control_fd, report_fd, s.out_fd, s.err_fd});
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  SupervisorReport report;
  sigset_t chld;
  sigemptyset(&chld);
  sigaddset(&chld, SIGCHLD);
  sigprocmask(SIG_BLOCK, &chld, nullptr);
  const int child_fd = signalfd(-1, &chld, SFD_CLOEXEC | SFD_NONBLOCK);
  int started[2];
  if (child_fd < 0 || pipe2(started, O_CLOEXEC) != 0) {
    report.start_errno = errno;
    write_all(report_fd, &report, sizeof report);
    _exit(0);
  }
  // A program's largest resident size counts what its process held before the exec too,
  // the supervisor's copy of practica (or of a test, large under the sanitizers): a size
  // no larger than that says nothing of the program's own.
  rusage own{};
  getrusage(RUSAGE_SELF, &own);
  const pid_t program = fork();
  if (program == 0) {
    close(started[0]);
    close(control_fd);
    close(report_fd);
    close(child_fd);
    start_program(s, started[1]);
  }
  close(started[1]);
  close(s.out_fd);
  close(s.err_fd);
  // practica's terminal is not the supervisor's to hold open.
  const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  for (int fd = 0; fd <= 2 && null_fd >= 0; ++fd) dup2(null_fd, fd);
  if (program < 0) {
    report.start_errno = errno;
    write_all(report_fd, &report, sizeof report);
    _exit(0);
  }
  int exec_errno = 0;
  ssize_t got;
  do got = read(started[0], &exec_errno, sizeof exec_errno);
  while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof exec_errno)) {
    waitpid(program, nullptr, 0);
    report.start_errno = exec_errno;
    write_all(report_fd, &report, sizeof report);
    _exit(0);
  }

  // The time is the program's own, from its start.
  const long deadline_ms = monotonic_ms() + s.request->time_limit_ms;
  for (;;) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(program), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == program) {
      report.end = SupervisorEnd::kProgramEnded;
      break;
    }
    const long left_ms = deadline_ms - monotonic_ms();
    if (left_ms <= 0) {
      report.end = SupervisorEnd::kTimeLimit;
      break;
    }
    pollfd fds[2] = {{control_fd, POLLIN, 0}, {child_fd, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(std::min<long>(left_ms, INT_MAX))) < 0 && errno != EINTR) break;
    if (fds[0].revents != 0) break;  // practica asks, or is gone
    signalfd_siginfo drained;
    while (read(child_fd, &drained, sizeof drained) > 0) {
    }
  }
  // The program's group goes first, while the program is not reaped yet and its group
  // id cannot be another's; then whatever detached itself.
  kill(-program, SIGKILL);
  kill(program, SIGKILL);
  rusage usage{};
  int status = 0;
  while (wait4(program, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  report.wait_status = status;
  report.peak_memory_kb = usage.ru_maxrss > own.ru_maxrss ? usage.ru_maxrss : 0;
  const int left = end_descendants(getpid());
  if (report.end == SupervisorEnd::kProgramEnded) report.left_running = left;
  write_all(report_fd, &report, sizeof report);
  _exit(0);
}

enum class Keep { kHead, kTail };

// Appends what can be read now, keeping the first or the last `keep` bytes; false at
// the end of the stream.
bool drain(int fd, std::string& into, std::size_t keep, std::size_t& total, Keep which = Keep::kHead) {
  char buf[8192];
  // A bounded number of reads, so that a program that writes without pause cannot
  // keep the caller from looking at the other pipes.
  for (int reads = 0; reads < 16; ++reads) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EAGAIN;
    if (n == 0) return false;
    const std::size_t got = static_cast<std::size_t>(n);
    total += got;
    if (which == Keep::kTail) {
      into.append(buf, got);
      if (into.size() > 2 * keep) into.erase(0, into.size() - keep);
    } else if (into.size() < keep) {
      into.append(buf, std::min(got, keep - into.size()));
    }
  }
  return true;
}

// Reads what is left in a pipe whose writers are gone, up to `limit` bytes in all.
void drain_rest(int fd, std::string& into, std::size_t keep, std::size_t& total, Keep which, std::size_t limit) {
  while (total <= limit && drain(fd, into, keep, total, which)) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) break;
  }
}

}  // namespace

RunOutcome run_limited(const RunRequest& request) {
  RunOutcome outcome;
  if (stop_signal() != 0) {
    outcome.end = RunEnd::kStopped;
    outcome.signal = stop_signal();
    return outcome;
  }
  std::vector<std::string> words{request.argv0.empty() ? request.program : request.argv0};
  words.insert(words.end(), request.arguments.begin(), request.arguments.end());
  std::vector<std::string> env = request.environment;
  std::vector<char*> argv = pointers(words);
  std::vector<char*> envp = pointers(env);
  std::unique_ptr<PidsGroup> group;
  rlim_t process_limit = RLIM_INFINITY;
  if (request.process_limit > 0) {
    group = PidsGroup::make(request.process_limit);
    // Also where the group holds them: the limit costs nothing, and covers a group
    // that the program could not join.
    process_limit = static_cast<rlim_t>(user_task_count() + request.process_limit);
  }

  Pipe out, err, report, control;
  if (!out.open() || !err.open() || !report.open() || !control.open()) {
    outcome.start_errno = errno;
    return outcome;
  }
  const ChildSetup setup{&request, argv.data(), envp.data(), out.write_end, err.write_end,
                         group ? group->procs_file().c_str() : nullptr, process_limit};
  const pid_t supervisor = fork();
  if (supervisor < 0) {
    outcome.start_errno = errno;
    return outcome;
  }
  if (supervisor == 0) {
    close(out.read_end);
    close(err.read_end);
    close(report.read_end);
    close(control.write_end);
    supervise(setup, control.read_end, report.write_end);
  }
  out.close_write();
  err.close_write();
  report.close_write();
  control.close_read();

  fcntl(out.read_end, F_SETFL, O_NONBLOCK);
  fcntl(err.read_end, F_SETFL, O_NONBLOCK);
  const auto give_up = Clock::now() + std::chrono::milliseconds(request.time_limit_ms + kSupervisorGraceMs);
  std::size_t out_total = 0, err_total = 0;
  bool out_open = true, err_open = true, reported = false;
  SupervisorReport said;
  std::optional<RunEnd> asked;  // why practica asked the supervisor to end the run
  auto ask = [&](RunEnd why) {
    if (asked) return;
    asked = why;
    control.close_write();
  };

  while (!reported) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now()).count();
    if (left <= 0) {
      kill(supervisor, SIGKILL);
      break;
    }
    pollfd fds[4];
    nfds_t n = 0;
    int out_at = -1, err_at = -1, stop_at = -1;
    if (out_open) fds[out_at = static_cast<int>(n++)] = {out.read_end, POLLIN, 0};
    if (err_open) fds[err_at = static_cast<int>(n++)] = {err.read_end, POLLIN, 0};
    const int report_at = static_cast<int>(n++);
    fds[report_at] = {report.read_end, POLLIN, 0};
    if (!asked && stop_descriptor() >= 0) fds[stop_at = static_cast<int>(n++)] = {stop_descriptor(), POLLIN, 0};
    if (poll(fds, n, static_cast<int>(std::min<long>(left, INT_MAX))) < 0 && errno != EINTR) break;
    if (out_at >= 0 && fds[out_at].revents)
      out_open = drain(out.read_end, outcome.output, request.output_limit_bytes, out_total);
    if (err_at >= 0 && fds[err_at].revents)
      err_open = drain(err.read_end, outcome.errors, request.error_keep_bytes, err_total, Keep::kTail);
    if (out_total > request.output_limit_bytes) ask(RunEnd::kOutputLimit);
    if ((stop_at >= 0 && fds[stop_at].revents) || stop_signal() != 0) ask(RunEnd::kStopped);
    if (fds[report_at].revents) {
      ssize_t got;
      do got = read(report.read_end, &said, sizeof said);
      while (got < 0 && errno == EINTR);
      reported = got == static_cast<ssize_t>(sizeof said);
      if (!reported) break;  // the supervisor ended without a word
    }
  }
  // Everything the program started is gone by now: what it wrote last is still in the pipes.
  if (out_open)
    drain_rest(out.read_end, outcome.output, request.output_limit_bytes, out_total, Keep::kHead,
               request.output_limit_bytes);
  if (err_open)
    drain_rest(err.read_end, outcome.errors, request.error_keep_bytes, err_total, Keep::kTail, 16 * 1024 * 1024);
  if (outcome.errors.size() > request.error_keep_bytes)
    outcome.errors.erase(0, outcome.errors.size() - request.error_keep_bytes);
  while (waitpid(supervisor, nullptr, 0) < 0 && errno == EINTR) {
  }
  group.reset();

  if (!reported) {
    outcome.end = RunEnd::kNotStarted;
    outcome.start_errno = ECHILD;
    return outcome;
  }
  if (said.start_errno != 0) {
    outcome.start_errno = said.start_errno;
    return outcome;
  }
  outcome.left_running = said.left_running;
  outcome.peak_memory_kb = said.peak_memory_kb;
  if (out_total > request.output_limit_bytes) asked = asked.value_or(RunEnd::kOutputLimit);
  if (asked) {
    outcome.end = *asked;
    if (*asked == RunEnd::kStopped) outcome.signal = stop_signal();
  } else if (said.end == SupervisorEnd::kTimeLimit) {
    outcome.end = RunEnd::kTimedOut;
  } else if (WIFEXITED(said.wait_status)) {
    outcome.end = RunEnd::kExited;
    outcome.exit_code = WEXITSTATUS(said.wait_status);
  } else {
    outcome.end = RunEnd::kSignalled;
    outcome.signal = WTERMSIG(said.wait_status);
  }
  return outcome;
}

}  // namespace practica
