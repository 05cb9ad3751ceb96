// What the benchmarks share: a program run on a pseudo-terminal and its output counted, medians,
// and the line each figure is reported on, which make bench gathers into its summary.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

template <typename T>
T median(std::vector<T> v) {
  if (v.empty()) return T{};
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One figure against its goal: printed for the reader and as a line make bench gathers
// ("RESULT|what|measured|goal|holds").
inline bool report(const std::string& what, const std::string& measured, const std::string& goal, bool holds) {
  std::printf("  %-58s %14s   goal %-18s %s\n", what.c_str(), measured.c_str(), goal.c_str(),
              holds ? "holds" : "DOES NOT HOLD");
  std::printf("RESULT|%s|%s|%s|%s\n", what.c_str(), measured.c_str(), goal.c_str(), holds ? "holds" : "fails");
  std::fflush(stdout);
  return holds;
}

inline std::string fixed(double x, int decimals = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
  return buf;
}

// A program on the far side of a pseudo-terminal of 80x25 cells.
class PtyChild {
 public:
  // Starts `argv` in `cwd` with TERM=`term`; the clock of the figures starts at the fork.
  PtyChild(const std::vector<std::string>& argv, const std::string& cwd, const char* term, int cols = 80,
           int rows = 25) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    started_ = Clock::now();
    pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (chdir(cwd.c_str()) != 0) _exit(126);
      setenv("TERM", term, 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      for (const char* v : {"LESS", "LESSOPEN", "LESSCLOSE", "NO_COLOR", "TMUX", "STY"}) unsetenv(v);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;
  ~PtyChild() { finish(""); }

  bool ok() const { return pid_ > 0; }
  Clock::time_point started() const { return started_; }

  // Output until the program has been quiet for `quiet_ms`: its bytes and the time of its last byte.
  struct Burst {
    long bytes = 0;
    Clock::time_point last{};
    std::string text;
  };
  Burst drain(int quiet_ms = 300, int cap_ms = 20000) {
    Burst b;
    b.last = Clock::now();
    const auto cap = Clock::now() + std::chrono::milliseconds(cap_ms);
    std::array<char, 65536> buf{};
    while (Clock::now() < cap) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, quiet_ms) <= 0) break;
      const ssize_t n = read(fd_, buf.data(), buf.size());
      if (n <= 0) {
        exited_ = true;
        break;
      }
      b.bytes += n;
      b.text.append(buf.data(), static_cast<std::size_t>(n));
      b.last = Clock::now();
    }
    return b;
  }

  // Reads until the program ends (its terminal closes); the time of that end.
  Burst drain_to_end(int cap_ms = 60000) {
    Burst b = drain(cap_ms, cap_ms);
    return b;
  }
  bool exited() const { return exited_; }

  // Sends keys; returns when they were sent.
  Clock::time_point type(std::string_view keys) {
    if (write(fd_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::perror("write");
    return Clock::now();
  }

  void finish(std::string_view quit_keys) {
    if (pid_ <= 0) return;
    if (!quit_keys.empty() && !exited_) {
      type(quit_keys);
      drain(200, 2000);
    }
    for (int i = 0; i < 50; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      usleep(20000);
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    close(fd_);
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  bool exited_ = false;
  Clock::time_point started_;
};

inline bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  const std::string p = path;
  for (std::size_t start = 0;;) {
    const std::size_t colon = p.find(':', start);
    const std::string dir = p.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    if (colon == std::string::npos) return false;
    start = colon + 1;
  }
}

}  // namespace bench
