// TmuxSession: runs a command in a private tmux server for end-to-end tests and reads the pane back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/patience.hpp"

namespace e2e {

// One cell of the pane as tmux holds it.
struct PaneCell {
  std::string glyph = " ";  // UTF-8
  int fg = -1;              // colour number 0-255; -1 is the terminal's default
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  // Past the last character tmux reported for its row: a blank whose colours tmux did not say.
  bool trailing = false;
};

struct SessionOptions {
  int cols = 100;
  int rows = 40;
  std::string term = "xterm-256color";                   // TERM inside the pane
  std::vector<std::pair<std::string, std::string>> env;  // more environment for the command
  std::string cwd;                                       // empty: the session's scratch directory

  // A pane of that size, the rest as above.
  static SessionOptions sized(int cols, int rows) {
    SessionOptions o;
    o.cols = cols;
    o.rows = rows;
    return o;
  }
};

// Each session has its own tmux server (its socket in a scratch directory of
// its own), so tests can run in parallel. The command runs through /bin/sh in
// that directory (or options.cwd), without core dumps. When it ends, a shell
// behind it keeps the pane alive as the command left it, so its last picture,
// cursor and modes can be read; its exit status and whether the terminal modes
// (stty) are those it started with are kept. The server and the directory go
// away with the object.
class TmuxSession {
 public:
  explicit TmuxSession(const std::string& shell_command, const SessionOptions& options = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // False when tmux could not start the session (the reason in error()).
  bool started() const { return started_; }
  const std::string& error() const { return error_; }

  // The scratch directory, for pid files, models and logs; path() names a file in it.
  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  // Keys by tmux name ("Up", "F1", "Escape", "BSpace", "C-c", "M-a", "Enter"), each as its own key.
  void send_keys(const std::vector<std::string>& keys);
  // Text typed as it stands (UTF-8).
  void send_text(const std::string& text);
  void resize(int cols, int rows);

  // The pane's rows as UTF-8 text, trailing blanks kept.
  std::vector<std::string> text();
  // One row (1-based) without its trailing blanks; "" past the last row.
  std::string row_text(int row);
  // The pane's cells with their colours and attributes.
  std::vector<std::vector<PaneCell>> cells();
  // A tmux format about the pane, e.g. "#{alternate_on} #{cursor_x},#{cursor_y}".
  std::string format(const std::string& fmt);
  // One numeric format variable (alternate_on, cursor_flag, cursor_x, scroll_region_lower...).
  int number(const std::string& variable);
  // The format once it reads `expected`, or as it reads at the deadline: what a program
  // wrote just before it ended or waited may not have been read by tmux yet when the
  // test looks. EXPECT_EQ(s.wait_for_format(f, "0 1"), "0 1") says what it read instead.
  std::string wait_for_format(const std::string& fmt, const std::string& expected);

  // Polls every few milliseconds until `ready` holds or the time is up.
  bool wait_for(const std::function<bool()>& ready, int timeout_ms = kPatienceMs);
  // Until some row of the pane contains `needle`.
  bool wait_for_text(const std::string& needle, int timeout_ms = kPatienceMs);
  // Until the command has ended; its exit status as the shell reports it (128 + n
  // for signal n), or nothing when it is still running at the deadline.
  std::optional<int> wait_exit(int timeout_ms = kPatienceMs);
  // After wait_exit: the terminal modes are those the command started with.
  bool modes_restored() const;
  // The pane's terminal modes now, as `stty -a` shows them ("-icanon", "opost"...).
  std::string terminal_modes();
  // The command's process, the only child of the pane's shell; 0 when there is none.
  int command_pid();

  // Runs tmux on this session's server; returns its standard output.
  std::string tmux(const std::vector<std::string>& args);

 private:
  std::string dir_;
  std::string socket_;
  int cols_;
  bool started_ = false;
  std::string error_;
};

// Parses `capture-pane -p -e -N` output (rows separated by line feeds, SGR
// sequences carried from one row to the next) into rows of `cols` cells.
std::vector<std::vector<PaneCell>> parse_capture(std::string_view captured, int cols);

// Runs a program with arguments (no shell) to its end, with `env` added to its
// environment, and gives its standard output; `exit_code` gets its exit status, or -1
// when it did not end normally.
using Environment = std::vector<std::pair<std::string, std::string>>;
enum class ErrorOutput { kKept, kDropped };
std::string run_to_end(const std::vector<std::string>& args, int* exit_code = nullptr, const Environment& env = {},
                       ErrorOutput error = ErrorOutput::kKept);

// Single-quotes a word for /bin/sh.
std::string shell_quote(const std::string& word);

// The processes whose parent is `pid`; empty when there are none.
std::vector<int> child_pids(int pid);

// Whether `mode` ("icanon", "-opost") stands as a word in `stty -a` output.
bool has_terminal_mode(const std::string& modes, const std::string& mode);

}  // namespace e2e
