// fork and execve with pipes, a deadline, and the child alone in its own session.
#include "practica/runner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>

#include "platform/terminal/signals.hpp"

extern char** environ;

namespace practica {

namespace {

using Clock = std::chrono::steady_clock;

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

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void start_child(const RunRequest& r, char* const argv[], char* const envp[], int out_fd, int err_fd,
                              int report_fd) {
  platform::reset_signals_in_child();
  setsid();
  const int in_fd = open(r.input_path.empty() ? "/dev/null" : r.input_path.c_str(), O_RDONLY);
  int failure = 0;
  if (in_fd < 0 || dup2(in_fd, 0) < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0) failure = errno;
  if (failure == 0 && !r.work_dir.empty() && chdir(r.work_dir.c_str()) != 0) failure = errno;
  if (failure == 0) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (r.file_size_limit_bytes >= 0) {
      const rlimit fsize{static_cast<rlim_t>(r.file_size_limit_bytes), static_cast<rlim_t>(r.file_size_limit_bytes)};
      setrlimit(RLIMIT_FSIZE, &fsize);
    }
    execve(r.program.c_str(), argv, envp);
    failure = errno;
  }
  ssize_t ignored = write(report_fd, &failure, sizeof failure);
  (void)ignored;
  _exit(127);
}

enum class Keep { kHead, kTail };

// Appends what can be read now, keeping the first or the last `keep` bytes; false at
// the end of the stream.
bool drain(int fd, std::string& into, std::size_t keep, std::size_t& total, Keep which = Keep::kHead) {
  char buf[8192];
  // A bounded number of reads, so that a program that writes without pause cannot
  // keep the caller from looking at the clock.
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

int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

}  // namespace

std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& c : changes)
      if (c.substr(0, c.find('=')) == name) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), changes.begin(), changes.end());
  return env;
}

RunOutcome run_limited(const RunRequest& request) {
  RunOutcome outcome;
  std::vector<std::string> words{request.argv0.empty() ? request.program : request.argv0};
  words.insert(words.end(), request.arguments.begin(), request.arguments.end());
  std::vector<std::string> env = request.environment;
  std::vector<char*> argv = pointers(words);
  std::vector<char*> envp = pointers(env);

  Pipe out, err, report;
  if (!out.open() || !err.open() || !report.open()) {
    outcome.start_errno = errno;
    return outcome;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    outcome.start_errno = errno;
    return outcome;
  }
  if (pid == 0) start_child(request, argv.data(), envp.data(), out.write_end, err.write_end, report.write_end);
  out.close_write();
  err.close_write();
  report.close_write();

  int exec_errno = 0;
  ssize_t got;
  do got = read(report.read_end, &exec_errno, sizeof exec_errno);
  while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof exec_errno)) {
    waitpid(pid, nullptr, 0);
    outcome.start_errno = exec_errno;
    return outcome;
  }

  fcntl(out.read_end, F_SETFL, O_NONBLOCK);
  fcntl(err.read_end, F_SETFL, O_NONBLOCK);
  const int pidfd = open_pidfd(pid);
  const auto deadline = Clock::now() + std::chrono::milliseconds(request.time_limit_ms);
  std::size_t out_total = 0, err_total = 0;
  bool out_open = true, err_open = true, exited = false;
  std::optional<RunEnd> limit;

  while (!exited && !limit) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      limit = RunEnd::kTimedOut;
      break;
    }
    pollfd fds[3];
    nfds_t n = 0;
    int out_at = -1, err_at = -1, pid_at = -1;
    if (out_open) fds[out_at = static_cast<int>(n++)] = {out.read_end, POLLIN, 0};
    if (err_open) fds[err_at = static_cast<int>(n++)] = {err.read_end, POLLIN, 0};
    if (pidfd >= 0) fds[pid_at = static_cast<int>(n++)] = {pidfd, POLLIN, 0};
    // Without a pidfd (an old kernel) the end is looked for now and then once the
    // pipes are closed.
    const int wait_ms = pidfd < 0 && !out_open && !err_open ? std::min<long>(left, 10) : static_cast<int>(left);
    if (poll(fds, n, wait_ms) < 0 && errno != EINTR) break;
    if (out_at >= 0 && fds[out_at].revents)
      out_open = drain(out.read_end, outcome.output, request.output_limit_bytes, out_total);
    if (err_at >= 0 && fds[err_at].revents)
      err_open = drain(err.read_end, outcome.errors, request.error_keep_bytes, err_total, Keep::kTail);
    if (out_total > request.output_limit_bytes) limit = RunEnd::kOutputLimit;
    if (pid_at >= 0 && fds[pid_at].revents) exited = true;
    if (pidfd < 0 && !out_open && !err_open) {
      siginfo_t info{};
      if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) exited = true;
    }
  }
  // The whole group goes: on a limit the program itself, and in any case whatever it
  // started. The leader is not reaped yet, so its group id cannot have been reused.
  kill(-pid, SIGKILL);
  if (exited) {
    // What the program wrote just before it ended is still in the pipes.
    if (out_open)
      drain_rest(out.read_end, outcome.output, request.output_limit_bytes, out_total, Keep::kHead,
                 request.output_limit_bytes);
    if (err_open)
      drain_rest(err.read_end, outcome.errors, request.error_keep_bytes, err_total, Keep::kTail, 16 * 1024 * 1024);
    if (out_total > request.output_limit_bytes) limit = RunEnd::kOutputLimit;
  }
  if (outcome.errors.size() > request.error_keep_bytes)
    outcome.errors.erase(0, outcome.errors.size() - request.error_keep_bytes);
  if (pidfd >= 0) close(pidfd);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (limit) {
    outcome.end = *limit;
  } else if (WIFEXITED(status)) {
    outcome.end = RunEnd::kExited;
    outcome.exit_code = WEXITSTATUS(status);
  } else {
    outcome.end = RunEnd::kSignalled;
    outcome.signal = WTERMSIG(status);
  }
  return outcome;
}

}  // namespace practica
