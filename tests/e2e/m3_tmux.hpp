// A program run in a real terminal for end-to-end tests: a tmux session of its own, keys in, screen out.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

inline std::string run_command(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

inline std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The program runs in a pane of the given size under a tmux server of its own;
// when it ends, its exit status is written to a file and the pane stays, so the
// screen it left can be read.
class TmuxRun {
 public:
  TmuxRun(const std::string& command, int cols, int rows) {
    static int count = 0;
    name_ = "tizamar-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++count);
    status_file_ = "/tmp/" + name_ + ".status";
    std::remove(status_file_.c_str());
    const std::string script = command + "; echo $? > " + status_file_ + "; exec sleep 600";
    run_command(tmux() + " -f /dev/null new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) +
                " " + quoted(script));
  }
  ~TmuxRun() { run_command(tmux() + " kill-server 2>/dev/null"); std::remove(status_file_.c_str()); }
  TmuxRun(const TmuxRun&) = delete;
  TmuxRun& operator=(const TmuxRun&) = delete;

  // Keys by tmux's names (F1, Enter, Escape) or as text.
  void send(const std::string& keys) { run_command(tmux() + " send-keys " + keys); }

  std::vector<std::string> screen() {
    std::vector<std::string> rows;
    std::istringstream in(run_command(tmux() + " capture-pane -p"));
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
  }
  std::string row(int r) {  // 1-based; "" past the end
    const auto rows = screen();
    return r >= 1 && r <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(r - 1)] : "";
  }

  // tmux's format variables, such as #{cursor_flag} or #{alternate_on}.
  std::string show(const std::string& format) {
    std::string out = run_command(tmux() + " display -p " + quoted(format));
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  // The terminal modes of the pane's terminal, as stty shows them.
  std::string modes() { return run_command("stty -a -F " + show("#{pane_tty}") + " 2>/dev/null"); }

  // Waits until a row holds `text`; false after `timeout_ms`.
  bool wait_for(const std::string& text, int timeout_ms = 5000) {
    return wait_until([&] {
      for (const auto& r : screen())
        if (r.find(text) != std::string::npos) return true;
      return false;
    }, timeout_ms);
  }

  // The program's exit status once it has ended, or -1 after `timeout_ms`.
  int wait_status(int timeout_ms = 5000) {
    int status = -1;
    wait_until([&] {
      std::ifstream in(status_file_);
      return static_cast<bool>(in >> status);
    }, timeout_ms);
    return status;
  }

  template <typename Test>
  static bool wait_until(Test test, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!test()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

 private:
  std::string tmux() const { return "tmux -L " + name_; }
  std::string name_;
  std::string status_file_;
};

}  // namespace e2e
