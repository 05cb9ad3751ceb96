// A private tmux server per test session: start a command, send keys, read text, colours and flags.
#include "tmux_session.hpp"

#include "support/utf8_locale.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {


// A final line feed adds no extra row, while blank lines inside the text are kept: "a\n\nb\n"
// gives "a", "", "b". Empty input gives no lines.
std::vector<std::string> split_lines(const std::string& s) {
  std::vector<std::string> lines;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Updates `pen` in place and leaves alone what the sequence does not mention, so attributes add up
// over successive calls. Codes outside the cases below are ignored.
void apply_sgr(const std::string& params, PaneCell& pen) {
  std::vector<int> p;
  std::string cur;
  // The added ";" flushes the last number. An empty parameter counts as 0, so a bare ESC[m resets
  // the pen.
  for (char c : params + ";") {
    if (c == ';' || c == ':') {
      p.push_back(cur.empty() ? 0 : std::atoi(cur.c_str()));
      cur.clear();
    } else {
      cur += c;
    }
  }
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    if (v == 0) {
      pen = PaneCell{};
    } else if (v == 1) {
      pen.bold = true;
    } else if (v == 22) {
      pen.bold = false;
    } else if (v == 4) {
      pen.underline = true;
    } else if (v == 24) {
      pen.underline = false;
    } else if (v == 5) {
      pen.blink = true;
    } else if (v == 25) {
      pen.blink = false;
    } else if (v == 7) {
      pen.reverse = true;
    } else if (v == 27) {
      pen.reverse = false;
    } else if (v >= 30 && v <= 37) {
      pen.fg = v - 30;
    } else if (v >= 40 && v <= 47) {
      pen.bg = v - 40;
    } else if (v >= 90 && v <= 97) {
      // Bright colours follow the eight basic ones in the palette: 94 becomes 12.
      pen.fg = v - 90 + 8;
    } else if (v >= 100 && v <= 107) {
      pen.bg = v - 100 + 8;
    } else if (v == 39) {
      pen.fg = -1;
    } else if (v == 49) {
      pen.bg = -1;
    } else if ((v == 38 || v == 48) && i + 1 < p.size()) {
      int colour = -2;  // direct colour: not a palette entry
      if (p[i + 1] == 5 && i + 2 < p.size()) {
        colour = p[i + 2];
        // Steps over the 5 and the colour number, which would otherwise be read as attributes: in
        // "48;5;7" they would turn on blink and reverse.
        i += 2;
      } else if (p[i + 1] == 2) {
        // Steps over the 2 and three components; a component of 0 would otherwise reset the whole
        // pen.
        i += 4;
      }
      (v == 38 ? pen.fg : pen.bg) = colour;
    }
  }
}

}  // namespace

// Forks, sends the child's standard output into a pipe and reads that to its end before reaping
// the child. When the pipe cannot be made, `exit_code` is left untouched.
std::string run_to_end(const std::vector<std::string>& args, int* exit_code, const Environment& env,
                       ErrorOutput error) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    // Set after the fork, so the test process keeps its own environment.
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    dup2(out[1], STDOUT_FILENO);
    if (error == ErrorOutput::kDropped) {
      const int null_fd = open("/dev/null", O_WRONLY);
      dup2(null_fd, STDERR_FILENO);
    }
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails; _exit leaves without running the exit handlers or flushing
    // the stdio buffers copied from the parent.
    _exit(127);
  }
  // The parent must drop its own write end, or the read below would never see end of file.
  close(out[1]);
  std::string text;
  char buf[8192];
  for (;;) {
    // Reading comes before waitpid: a child with more output than the pipe holds would block, and
    // waiting for it first would hang both.
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n > 0) {
      text.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(out[0]);
  int st = 0;
  while (pid > 0 && waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  if (exit_code) *exit_code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return text;
}

// Each inner quote closes the word, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'. An empty word becomes ''.
std::string shell_quote(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::vector<int> child_pids(int pid) {
  std::vector<int> pids;
  for (const std::string& line : split_lines(run_to_end({"pgrep", "-P", std::to_string(pid)})))
    if (!line.empty()) pids.push_back(std::atoi(line.c_str()));
  return pids;
}

bool has_terminal_mode(const std::string& modes, const std::string& mode) {
  // stty's modes are words between blanks; the mode must be one of them whole.
  std::istringstream words(modes);
  for (std::string word; words >> word;)
    if (word == mode) return true;
  return false;
}

// Walks the bytes once, with one pen for all rows because tmux does not restate colours at a line
// start. Each character becomes a cell with a copy of the pen.
std::vector<std::vector<PaneCell>> parse_capture(std::string_view s, int cols) {
  std::vector<std::vector<PaneCell>> rows(1);
  PaneCell pen;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == 0x1b && i + 1 < s.size() && s[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < s.size() && !(s[j] >= 0x40 && s[j] <= 0x7E)) ++j;
      // Only sequences ending in "m" change the pen; others are dropped. One cut off by the end of
      // input puts i past the end, which stops the loop.
      if (j < s.size() && s[j] == 'm') apply_sgr(std::string(s.substr(i + 2, j - i - 2)), pen);
      i = j + 1;
      continue;
    }
    if (c == 0x1b) {  // another escape (charset selection): skip it and its byte
      i += 3;
      continue;
    }
    if (c == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    // The lead byte tells the character's length in bytes, e.g. 0xC3 starts two; a stray
    // continuation byte counts as one.
    std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    PaneCell cell = pen;
    cell.glyph = std::string(s.substr(i, n));
    rows.back().push_back(cell);
    i += n;
  }
  // The line feed after the last row has opened one row too many. Empty input ends up with no
  // rows.
  if (rows.back().empty()) rows.pop_back();
  PaneCell padding;
  padding.trailing = true;
  // Makes every row exactly `cols` long: short ones get default-coloured cells marked trailing,
  // longer ones are cut.
  for (auto& r : rows) r.resize(static_cast<std::size_t>(cols), padding);
  return rows;
}

// The command runs in a subshell, so an `exit 3` in it ends only that and the outer shell still
// records 3. If the cd fails, the shell leaves before writing either result file.
TmuxSession::TmuxSession(const std::string& shell_command, const SessionOptions& options) : cols_(options.cols) {
  char tmpl[] = "/tmp/tizamar-e2e-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) {
    error_ = "mkdtemp failed";
    return;
  }
  // Stays empty when mkdtemp fails, which tells the destructor there is nothing to remove. path()
  // builds on it, so it is set before any file is named.
  dir_ = tmpl;
  socket_ = path("tmux.sock");
  {
    // The inner block closes the file, and so flushes it, before tmux reads it.
    std::ofstream conf(path("tmux.conf"));
    conf << "set -g remain-on-exit on\n"
            "set -g status off\n"
            "set -g default-shell /bin/sh\n"
            "set -g history-limit 100\n"
            "set -g default-terminal "
         << options.term << "\n";
  }
  // Behind the command a shell records its exit status and whether the terminal modes
  // came back, then waits: the pane stays alive as the command left it (a dead pane's
  // flags are tmux's own). No core files from the crash tests.
  const std::string command = "cd " + shell_quote(options.cwd.empty() ? dir_ : options.cwd) +
                              " || exit 99\nulimit -c 0\nbefore=$(stty -g)\n(" + shell_command +
                              "\n)\nst=$?\nafter=$(stty -g)\nif [ \"$before\" = \"$after\" ]; then echo same; else "
                              "echo \"before $before\"; echo \"after $after\"; fi > " +
                              shell_quote(path("modes")) + "\necho $st > " + shell_quote(path("exit_status")) +
                              "\nread ignored\n";
  std::vector<std::string> args = {"tmux", "-u", "-S", socket_, "-f", path("tmux.conf"), "new-session", "-d",
                                   "-x", std::to_string(options.cols), "-y", std::to_string(options.rows)};
  for (const auto& [name, value] : options.env) {
    args.push_back("-e");
    args.push_back(name + "=" + value);
  }
  args.push_back(command);
  // Starts as a failure because run_to_end may return without setting it.
  int code = -1;
  run_to_end(args, &code);
  started_ = code == 0;
  if (!started_) error_ = "tmux new-session failed";
}

TmuxSession::~TmuxSession() {
  // The server goes first, while the socket that reaches it still exists in the directory.
  if (started_) tmux({"kill-server"});
  if (!dir_.empty()) {
    // With an error code, a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

std::string TmuxSession::tmux(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"tmux", "-u", "-S", socket_};
  all.insert(all.end(), args.begin(), args.end());
  return run_to_end(all);
}

void TmuxSession::send_keys(const std::vector<std::string>& keys) {
  for (const std::string& k : keys) tmux({"send-keys", k});
}

// -l turns off key names: "Enter" is typed as five letters.
void TmuxSession::send_text(const std::string& text) { tmux({"send-keys", "-l", text}); }

void TmuxSession::resize(int cols, int rows) {
  // cells() pads and cuts rows to this width, so it has to follow the window. Calling tmux's
  // resize-window directly would leave it stale.
  cols_ = cols;
  tmux({"resize-window", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

std::vector<std::string> TmuxSession::text() { return split_lines(tmux({"capture-pane", "-p", "-N"})); }

std::string TmuxSession::row_text(int row) {
  const std::vector<std::string> rows = text();
  // Rows count from 1, so 0 and negative numbers also give "".
  if (row < 1 || row > static_cast<int>(rows.size())) return "";
  std::string s = rows[static_cast<std::size_t>(row - 1)];
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<std::vector<PaneCell>> TmuxSession::cells() {
  return parse_capture(tmux({"capture-pane", "-p", "-e", "-N"}), cols_);
}

std::string TmuxSession::format(const std::string& fmt) {
  std::string s = tmux({"display-message", "-p", fmt});
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

int TmuxSession::number(const std::string& variable) {
  const std::string s = format("#{" + variable + "}");
  // -1 means tmux printed nothing; text that is not a number reads as 0.
  return s.empty() ? -1 : std::atoi(s.c_str());
}

std::string TmuxSession::wait_for_format(const std::string& fmt, const std::string& expected) {
  std::string now;
  // Each poll stores its reading in `now`, so the last one survives a timeout.
  wait_for([&] { return (now = format(fmt)) == expected; });
  return now;
}

bool TmuxSession::wait_for(const std::function<bool()>& ready, int timeout_ms) { return poll_until(ready, timeout_ms); }

// Captures the whole pane at each poll and searches row by row, so a needle wrapped over two rows
// is not found.
bool TmuxSession::wait_for_text(const std::string& needle, int timeout_ms) {
  return wait_for(
      [&] {
        for (const std::string& line : text())
          if (line.find(needle) != std::string::npos) return true;
        return false;
      },
      timeout_ms);
}

std::optional<int> TmuxSession::wait_exit(int timeout_ms) {
  std::optional<int> status;
  wait_for(
      [&] {
        std::ifstream in(path("exit_status"));
        int st = -1;
        // The shell creates the file before echo writes to it; an empty file therefore counts as
        // not ended yet.
        if (!(in >> st)) return false;
        status = st;
        return true;
      },
      timeout_ms);
  return status;
}

// The shell writes this file before exit_status, so it is complete once wait_exit has returned a
// status. A missing file gives false.
bool TmuxSession::modes_restored() const {
  std::ifstream in(path("modes"));
  std::string word;
  return in >> word && word == "same";
}

// Asks the pane's own terminal device, since stty would otherwise report on the test's standard
// input.
std::string TmuxSession::terminal_modes() { return run_to_end({"stty", "-a", "-F", format("#{pane_tty}")}); }

int TmuxSession::command_pid() {
  const std::vector<int> pids = child_pids(number("pane_pid"));
  return pids.empty() ? 0 : pids.front();
}

}  // namespace e2e
