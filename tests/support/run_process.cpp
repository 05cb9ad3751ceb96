// A small process runner for tests: pipes for input and output, a deadline, no shell.
#include "support/run_process.hpp"
#include "support/utf8_locale.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace testing_support {

// Connects a child to two pipes, then feeds its input and drains its output in one poll loop, so
// that neither side waits forever on a full pipe. The loop ends at end of output or at the
// deadline; the child is then reaped and its status decoded.
std::string bin_path(const std::string& name) { return std::string(TIZAMAR_BIN_DIR) + "/" + name; }

ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::string& input, int timeout_ms) {
  int in_pipe[2], out_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    close(in_pipe[0]);
    // Were this copy left open, the child would never see the end of its own input.
    close(in_pipe[1]);
    close(out_pipe[0]);
    close(out_pipe[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails: the caller sees 127, and the parent's exit handlers do not
    // run here.
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  // Writing to a child that has stopped reading then fails with EPIPE instead of ending the test
  // program.
  signal(SIGPIPE, SIG_IGN);
  fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);

  ProcessResult result;
  std::size_t written = 0;
  if (input.empty()) {
    close(in_pipe[1]);
    in_pipe[1] = -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool out_open = true;
  while (out_open) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {in_pipe[1], POLLOUT, 0}};
    const int nfds = in_pipe[1] >= 0 ? 2 : 1;
    if (poll(fds, static_cast<nfds_t>(nfds), static_cast<int>(left)) < 0) continue;
    if (fds[0].revents) {
      char buf[4096];
      const ssize_t n = read(out_pipe[0], buf, sizeof buf);
      if (n <= 0) out_open = false;
      else result.out.append(buf, static_cast<std::size_t>(n));
    }
    if (nfds == 2 && fds[1].revents) {
      const ssize_t n = write(in_pipe[1], input.data() + written, input.size() - written);
      // A write may be partial: if 4 of 10 bytes go, the next starts at offset 4.
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 || written == input.size()) {
        close(in_pipe[1]);
        in_pipe[1] = -1;
      }
    }
  }
  if (in_pipe[1] >= 0) close(in_pipe[1]);
  close(out_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed at the deadline ended by signal, so it gives -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace testing_support
