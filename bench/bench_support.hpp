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

// Answers the questions in a program's output as xterm does: the device attributes
// (CSI c) and the cursor's position (CSI 6n), worked out from the last cursor address
// before the question and what was written after it on that row (a character a
// column, a repeat CSI n b n more: xterm repeats any character).
class XtermAnswers {
 public:
  // The answers to the questions that `bytes`, the next output, completes.
  std::string answer(std::string_view bytes) {
    seen_.append(bytes);
    std::string out;
    for (;;) {
      const std::size_t position = seen_.find("\x1b[6n", scanned_);
      const std::size_t attributes = seen_.find("\x1b[c", scanned_);
      const std::size_t next = std::min(position, attributes);
      if (next == std::string::npos) break;
      if (next == position) {
        out += cursor_report(next);
        scanned_ = next + 4;
      } else {
        out += "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
        scanned_ = next + 3;
      }
    }
    // A question cut in two by a read is looked for again with its rest.
    scanned_ = std::max(scanned_, seen_.size() >= 3 ? seen_.size() - 3 : 0);
    return out;
  }

 private:
  std::string cursor_report(std::size_t question) const {
    int row = 1;
    int col = 1;
    std::size_t from = 0;
    // The last cursor address (CSI row ; col H) before the question.
    for (std::size_t at = seen_.rfind("\x1b[", question); at != std::string::npos && at > 0;
         at = seen_.rfind("\x1b[", at - 1)) {
      int r = 0;
      int c = 0;
      int length = 0;
      if (seen_.compare(at, 3, "\x1b[H") == 0) {
        from = at + 3;
        break;
      }
      if (std::sscanf(seen_.c_str() + at, "\x1b[%d;%dH%n", &r, &c, &length) == 2 && length > 0) {
        row = r;
        col = c;
        from = at + static_cast<std::size_t>(length);
        break;
      }
    }
    bool after_character = false;
    for (std::size_t i = from; i < question;) {
      const auto b = static_cast<unsigned char>(seen_[i]);
      if (b == 0x1b && i + 1 < question && seen_[i + 1] == '[') {
        std::size_t end = i + 2;
        while (end < question && !(seen_[end] >= 0x40 && seen_[end] <= 0x7e)) ++end;
        if (end < question && seen_[end] == 'b' && after_character) col += std::max(1, std::atoi(seen_.c_str() + i + 2));
        after_character = false;
        i = end + 1;
        continue;
      }
      if (b >= 0x20 && (b & 0xC0) != 0x80) {
        ++col;
        after_character = true;
      }
      ++i;
    }
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "R";
  }

  std::string seen_;
  std::size_t scanned_ = 0;
};

// Whether the far side of a pseudo-terminal answers the program's questions as xterm does.
enum class Answering { kNothing, kAsXterm };

// A program on the far side of a pseudo-terminal of 80x25 cells.
class PtyChild {
 public:
  // Starts `argv` in `cwd` with TERM=`term`; the clock of the figures starts at the fork.
  PtyChild(const std::vector<std::string>& argv, const std::string& cwd, const char* term, int cols = 80,
           int rows = 25, Answering answering = Answering::kNothing)
      : answering_(answering) {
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
      if (answering_ == Answering::kAsXterm)
        if (const std::string reply = xterm_.answer(std::string_view(buf.data(), static_cast<std::size_t>(n)));
            !reply.empty())
          type(reply);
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
  Answering answering_;
  XtermAnswers xterm_;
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
