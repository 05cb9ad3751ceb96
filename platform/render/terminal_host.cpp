// The terminal host: ncursesw knows the terminal (terminfo, tty modes), the cell renderer draws,
// raw input bytes go through the key decoder, and signal handlers give the terminal back.
#include "terminal_host.hpp"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/screen/colours.hpp"
#include "platform/render/cell_renderer.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/terminal_info.hpp"
#include "platform/text/cp437.hpp"

#define NCURSES_NOMACROS
#include <curses.h>

using namespace cp437::literals;

namespace platform {

namespace {

// ---------------------------------------------------------------------------
// What the signal handlers need, kept where they can reach it without locks.

struct Sequence {
  char text[1024];
  std::size_t size;
};

struct SignalShared {
  int in_fd = -1;
  int out_fd = -1;
  termios shell_modes{};  // as found
  termios prog_modes{};   // raw, as the host runs
  // What gives the terminal back, in two buffers so that it can be rebuilt
  // (after a resize) while a handler may be reading the published one.
  Sequence leave[2]{};
  std::atomic<int> leave_index{0};
  Sequence enter{};  // takes the terminal again after a suspension
  int wake[2] = {-1, -1};
  volatile sig_atomic_t active = 0;  // the host owns the terminal
  volatile sig_atomic_t child = 0;   // a child process has it for now
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
};

SignalShared g;

constexpr int kFatalSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

void write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void wake_up() {
  const char c = 1;
  [[maybe_unused]] ssize_t w = ::write(g.wake[1], &c, 1);
}

// Async-signal-safe: a write and a tcsetattr.
void give_back_terminal() {
  const Sequence& s = g.leave[g.leave_index.load()];
  write_all(g.out_fd, s.text, s.size);
  tcsetattr(g.in_fd, TCSAFLUSH, &g.shell_modes);
}

void on_fatal_signal(int sig) {
  if (g.active) {
    g.active = 0;
    give_back_terminal();
  }
  // The signal stays blocked until the handler returns, then takes its usual effect.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void on_stop_signal(int) {
  const int saved_errno = errno;
  if (g.active && !g.child) give_back_terminal();
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  std::raise(SIGTSTP);  // stops here until SIGCONT
  struct sigaction again {};
  again.sa_handler = on_stop_signal;
  sigemptyset(&again.sa_mask);
  sigaction(SIGTSTP, &again, nullptr);
  errno = saved_errno;
}

void on_continue_signal(int) {
  const int saved_errno = errno;
  if (g.active && !g.child) {
    tcsetattr(g.in_fd, TCSADRAIN, &g.prog_modes);
    write_all(g.out_fd, g.enter.text, g.enter.size);
    g.resumed = 1;
    wake_up();
  }
  errno = saved_errno;
}

void on_resize_signal(int) {
  const int saved_errno = errno;
  g.resized = 1;
  wake_up();
  errno = saved_errno;
}

void restore_at_exit() {
  if (g.active) {
    g.active = 0;
    give_back_terminal();
  }
}

// A terminfo string capability, or empty when the terminal lacks it.
std::string capability(const char* name) {
  const char* s = terminfo_string(name);
  return s ? s : "";
}

std::string with_params(const char* name, int a, int b) {
  const std::string cap = capability(name);
  if (cap.empty()) return {};
  const char* s = tiparm(cap.c_str(), a, b);
  return s ? s : "";
}

void store(Sequence& s, const std::string& text) {
  s.size = std::min(text.size(), sizeof s.text);
  std::memcpy(s.text, text.data(), s.size);
}

std::string refusal(std::string_view why) {
  std::string e(
      "Tizamar necesita un terminal de texto: "_cp);
  e += why;
  return e;
}

// ---------------------------------------------------------------------------

class TerminalHost final : public Host {
 public:
  TerminalHost() = default;
  ~TerminalHost() override;

  bool start(int in_fd, int out_fd, std::string& error);

  void present(const Screen& screen, const CursorView& cursor, VideoMode mode) override;
  bool wait_input(std::deque<KeyCode>& keys, int timeout_ms) override;
  void bell() override;
  Clock& clock() override { return clock_; }
  bool has_colour() const override { return depth_ != ColourDepth::kMono; }
  void release_for_child(const CursorView& cursor) override;
  void reclaim_after_child() override;
  void begin_prompt_after_child(std::string_view prompt) override;
  void end_prompt_after_child() override;

 private:
  void install_handlers();
  void remove_handlers();
  void build_leave_sequence();
  void handle_events();
  void update_size();
  void measure_size();
  void repaint_all();
  void draw();
  void show_notice();
  void read_input();
  void send(const std::string& bytes) { write_all(out_fd_, bytes.data(), bytes.size()); }

  SCREEN* screen_ = nullptr;
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  int in_fd_ = -1;
  int out_fd_ = -1;
  int rows_ = 0;
  int cols_ = 0;
  SystemClock clock_;
  KeyDecoder decoder_;
  std::deque<KeyCode> ready_;  // decoded, not yet handed over
  ColourDepth depth_ = ColourDepth::kMono;
  bool blink_ = false;
  bool auto_margin_scrolls_ = false;
  bool confine_ = false;  // a child's scrolling was confined to rows 1-25
  std::optional<CellRenderer> renderer_;

  Screen model_;
  CursorView cursor_;
  VideoMode mode_ = VideoMode::kColour80;
  bool too_small_ = false;
  struct sigaction saved_[NSIG]{};
};

bool TerminalHost::start(int in_fd, int out_fd, std::string& error) {
  if (g.active) {
    error = refusal("el terminal ya está en uso."_cp);
    return false;
  }
  if (!isatty(in_fd)) {
    error = refusal("la entrada estándar no es un terminal."_cp);
    return false;
  }
  if (!isatty(out_fd)) {
    error = refusal("la salida estándar no es un terminal."_cp);
    return false;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = refusal("la variable TERM no está definida."_cp);
    return false;
  }
  const std::string term_name = cp437::from_utf8(term);
  if (std::string_view(term) == "dumb") {
    error = refusal("el terminal \"dumb\" no puede situar el cursor."_cp);
    return false;
  }

  // Glyphs go out as UTF-8; the character type follows, so that curses and the
  // C library see the same. Only LC_CTYPE changes: numbers print as before.
  std::setlocale(LC_CTYPE, "");
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");

  in_fd_ = in_fd;
  out_fd_ = out_fd;
  if (tcgetattr(in_fd, &g.shell_modes) != 0) {
    error = refusal("no puedo leer el modo del terminal."_cp);
    return false;
  }
  const int out_copy = dup(out_fd);
  const int in_copy = dup(in_fd);
  out_ = out_copy >= 0 ? fdopen(out_copy, "w") : nullptr;
  in_ = in_copy >= 0 ? fdopen(in_copy, "r") : nullptr;
  if (out_ == nullptr || in_ == nullptr) {
    if (out_ == nullptr && out_copy >= 0) close(out_copy);
    if (in_ == nullptr && in_copy >= 0) close(in_copy);
    error = refusal("no puedo abrir el terminal."_cp);
    return false;
  }
  // The terminal description is checked first, so that a refused terminal sees
  // nothing (and curses allocates nothing it would keep).
  const TerminalKind kind = probe_terminal(term, out_fd);
  if (kind == TerminalKind::kUnknown) {
    error = refusal("no conozco el tipo de terminal \""_cp);
    error += term_name;
    error += "\"."_cp;
    return false;
  }
  if (kind == TerminalKind::kNoCursorAddressing) {
    error = refusal("el terminal \""_cp);
    error += term_name;
    error += "\" no puede situar el cursor."_cp;
    return false;
  }
  // Our handlers go in first: curses then installs none of its own.
  install_handlers();
  screen_ = newterm(term, out_, in_);
  if (screen_ == nullptr) {
    remove_handlers();
    error = refusal("no puedo abrir el terminal."_cp);
    return false;
  }
  set_term(screen_);
  rows_ = std::max(LINES, 1);
  cols_ = std::max(COLS, 1);

  // Raw bytes feed our own decoder: no keypad translation, no echo, no signals from keys.
  raw();
  noecho();
  nonl();
  def_prog_mode();
  tcgetattr(in_fd, &g.prog_modes);

  const char* no_color = std::getenv("NO_COLOR");
  const int colours = has_colors() ? tigetnum("colors") : 0;
  const int pairs = has_colors() ? tigetnum("pairs") : 0;
  depth_ = choose_colour_depth(colours, pairs, no_color ? no_color : "");
  blink_ = !capability("blink").empty();
  auto_margin_scrolls_ = tigetflag("am") > 0 && tigetflag("xenl") <= 0;

  ControlStrings cs;
  const std::string cup = capability("cup");
  cs.move = [cup](int row, int col) { return std::string(tiparm(cup.c_str(), row, col)); };
  const std::string setaf = capability("setaf");
  const std::string setab = capability("setab");
  cs.foreground = [setaf](int c) { return setaf.empty() ? std::string() : std::string(tiparm(setaf.c_str(), c)); };
  cs.background = [setab](int c) { return setab.empty() ? std::string() : std::string(tiparm(setab.c_str(), c)); };
  cs.normal = capability("sgr0");
  cs.bold = capability("bold");
  cs.blink = capability("blink");
  cs.reverse = capability("rev");
  cs.clear = capability("clear");
  cs.show_cursor = capability("cnorm");
  cs.hide_cursor = capability("civis");
  // Scrolling a band of rows: a scroll region and line feeds (ind, ri, or their
  // counted forms), else deleted and inserted lines. A missing capability leaves its entry empty.
  const std::string csr = capability("csr");
  if (!csr.empty())
    cs.scroll_region = [csr](int top, int bottom) { return std::string(tiparm(csr.c_str(), top, bottom)); };
  // A counted form or the single one repeated, whichever is shorter.
  auto lines = [](const char* counted, const char* single) -> std::function<std::string(int)> {
    const std::string many = capability(counted);
    const std::string one = capability(single);
    if (many.empty() && one.empty()) return {};
    return [many, one](int n) {
      std::string repeated;
      if (!one.empty())
        for (int i = 0; i < n; ++i) repeated += one;
      if (many.empty()) return repeated;
      std::string counted_form = tiparm(many.c_str(), n);
      return one.empty() || counted_form.size() < repeated.size() ? counted_form : repeated;
    };
  };
  cs.scroll_forward = lines("indn", "ind");
  cs.scroll_reverse = lines("rin", "ri");
  cs.delete_lines = lines("dl", "dl1");
  cs.insert_lines = lines("il", "il1");
  renderer_.emplace(std::move(cs));

  if (const char* delay = std::getenv("ESCDELAY")) {
    const int ms = std::atoi(delay);
    if (ms > 0 && ms < 10000) decoder_ = KeyDecoder(ms);
  }

  if (g.wake[0] < 0) {
    if (pipe(g.wake) != 0) g.wake[0] = g.wake[1] = -1;
    for (int fd : g.wake)
      if (fd >= 0) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
      }
  }
  g.in_fd = in_fd;
  g.out_fd = out_fd;
  store(g.enter, capability("smcup"));
  build_leave_sequence();
  g.child = 0;
  g.resized = 0;
  g.resumed = 0;
  g.active = 1;
  static bool at_exit_registered = false;
  if (!at_exit_registered) at_exit_registered = std::atexit(restore_at_exit) == 0;

  // One refresh sends what curses prepared (alternate screen, scrolling region,
  // attributes off) and empties its buffer; from here on the renderer draws.
  doupdate();
  update_size();
  return true;
}

TerminalHost::~TerminalHost() {
  if (screen_ == nullptr) {
    if (out_) std::fclose(out_);
    if (in_) std::fclose(in_);
    return;
  }
  if (g.child) reclaim_after_child();
  // The screen is left cleared, the cursor shown, the terminal as it was found.
  g.active = 0;
  const Sequence& leave = g.leave[g.leave_index.load()];
  write_all(out_fd_, leave.text, leave.size);
  reset_shell_mode();
  tcsetattr(in_fd_, TCSADRAIN, &g.shell_modes);
  remove_handlers();
  delscreen(screen_);
  std::fclose(out_);
  std::fclose(in_);
}

void TerminalHost::install_handlers() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = on_fatal_signal;
  for (int sig : kFatalSignals) sigaction(sig, &sa, &saved_[sig]);
  sa.sa_handler = on_stop_signal;
  sigaction(SIGTSTP, &sa, &saved_[SIGTSTP]);
  sa.sa_handler = on_continue_signal;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &sa, &saved_[SIGCONT]);
  sa.sa_handler = on_resize_signal;
  sigaction(SIGWINCH, &sa, &saved_[SIGWINCH]);
}

void TerminalHost::remove_handlers() {
  for (int sig : kFatalSignals) sigaction(sig, &saved_[sig], nullptr);
  for (int sig : kOtherSignals) sigaction(sig, &saved_[sig], nullptr);
}

void TerminalHost::build_leave_sequence() {
  // Plain attributes, the whole screen for scrolling, the picture cleared, the
  // cursor shown, the alternate screen left.
  const std::string seq = capability("sgr0") + with_params("csr", 0, rows_ - 1) + capability("clear") +
                          capability("cnorm") + capability("rmcup");
  const int next = 1 - g.leave_index.load();
  store(g.leave[next], seq);
  g.leave_index.store(next);
}

void TerminalHost::handle_events() {
  if (g.wake[0] >= 0) {
    char buf[64];
    while (::read(g.wake[0], buf, sizeof buf) > 0) {
    }
  }
  if (g.resumed) {
    g.resumed = 0;
    update_size();  // the window may have changed while the program was stopped
  }
  if (g.resized) {
    g.resized = 0;
    update_size();
  }
}

void TerminalHost::update_size() {
  measure_size();
  repaint_all();
}

void TerminalHost::measure_size() {
  if (const auto size = reported_window_size(out_fd_); size && size->rows > 0 && size->cols > 0) {
    rows_ = size->rows;
    cols_ = size->cols;
  }
  build_leave_sequence();
  too_small_ = rows_ < Screen::kRows || cols_ < Screen::kCols;
  renderer_->set_last_cell_scrolls(auto_margin_scrolls_ && rows_ == Screen::kRows && cols_ == Screen::kCols);
  renderer_->set_terminal_rows(rows_);
}

void TerminalHost::repaint_all() {
  renderer_->forget();
  if (too_small_)
    show_notice();
  else
    draw();
}

void TerminalHost::present(const Screen& screen, const CursorView& cursor, VideoMode mode) {
  // The new picture first: a resize noticed now repaints it, not the one before.
  model_ = screen;
  cursor_ = cursor;
  mode_ = mode;
  handle_events();
  if (!too_small_) draw();
}

void TerminalHost::draw() {
  const ColourDepth depth = mode_ == VideoMode::kBw80 ? ColourDepth::kMono : depth_;
  send(renderer_->update(model_, cursor_, depth, depth_, blink_));
}

void TerminalHost::show_notice() {
  std::string out = renderer_->normal_attributes() + capability("clear") + capability("civis");
  std::string text = "La ventana del terminal es demasiado pequeña: necesita 80×25 y tiene ";
  text += std::to_string(cols_) + "×" + std::to_string(rows_) + ". Agrándela para seguir.";
  // Word-wrapped to the width the terminal has, counted in characters.
  std::vector<std::string> words;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t j = std::min(text.find(' ', i), text.size());
    words.push_back(text.substr(i, j - i));
    i = j + 1;
  }
  auto width = [](const std::string& w) {
    std::size_t n = 0;
    for (unsigned char c : w) n += (c & 0xC0) != 0x80;
    return n;
  };
  std::string line;
  int row = 0;
  const auto limit = static_cast<std::size_t>(std::max(cols_, 1));
  for (std::size_t k = 0; k <= words.size() && row < rows_; ++k) {
    if (k == words.size() || (!line.empty() && width(line) + 1 + width(words[k]) > limit)) {
      out += with_params("cup", row++, 0) + line;
      line.clear();
      if (k == words.size()) break;
    }
    if (!line.empty()) line += ' ';
    line += words[k];
  }
  send(out);
}

void TerminalHost::read_input() {
  char buf[4096];
  const ssize_t n = ::read(in_fd_, buf, sizeof buf);
  if (n > 0) {
    decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), clock_.now_ms(), ready_);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // The terminal has gone away: end as a hang-up does.
    std::raise(SIGHUP);
  }
}

bool TerminalHost::wait_input(std::deque<KeyCode>& keys, int timeout_ms) {
  const std::int64_t start = clock_.now_ms();
  bool first = true;
  for (;;) {
    handle_events();
    const std::int64_t now = clock_.now_ms();
    decoder_.expire(now, ready_);
    if (!too_small_ && !ready_.empty()) {
      keys.insert(keys.end(), ready_.begin(), ready_.end());
      ready_.clear();
      return true;
    }
    // While the terminal is too small the lesson holds, whatever the time limit.
    int wait_ms = -1;
    if (!too_small_ && timeout_ms >= 0) {
      const std::int64_t left = start + timeout_ms - now;
      if (left <= 0 && !first) return false;
      wait_ms = static_cast<int>(std::clamp<std::int64_t>(left, 0, 1 << 30));
    }
    if (decoder_.pending()) {
      const int until = static_cast<int>(std::clamp<std::int64_t>(decoder_.deadline_ms() - now, 0, 1 << 30));
      wait_ms = wait_ms < 0 ? until : std::min(wait_ms, until);
    }
    first = false;
    pollfd fds[2] = {{in_fd_, POLLIN, 0}, {g.wake[0], POLLIN, 0}};
    const int n = poll(fds, g.wake[0] >= 0 ? 2 : 1, wait_ms);
    if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) read_input();
  }
}

void TerminalHost::bell() {
  const std::string bel = capability("bel");
  send(bel.empty() ? std::string("\a") : bel);
}

void TerminalHost::release_for_child(const CursorView& cursor) {
  handle_events();
  // The picture goes out with the cursor shown where the child is to write.
  std::string seq;
  if (!too_small_) {
    CursorView shown = cursor;
    shown.visible = true;
    const ColourDepth depth = mode_ == VideoMode::kBw80 ? ColourDepth::kMono : depth_;
    seq = renderer_->update(model_, shown, depth, depth_, blink_);
  }
  confine_ = rows_ > Screen::kRows && !capability("csr").empty();
  if (confine_) {
    // The child scrolls the lesson screen only, as on a PC; setting the region homes the cursor.
    seq += with_params("csr", 0, Screen::kRows - 1);
    seq += with_params("cup", cursor.row - 1, cursor.col - 1);
  }
  seq += renderer_->normal_attributes();
  send(seq);
  // Cooked modes again, without leaving the alternate screen (endwin would).
  reset_shell_mode();
  g.child = 1;
}

void TerminalHost::reclaim_after_child() {
  if (!g.child) return;
  reset_prog_mode();
  g.child = 0;
  std::string seq;
  if (confine_) seq += with_params("csr", 0, rows_ - 1);
  confine_ = false;
  // A curses child leaves the alternate screen on its way out.
  seq += capability("smcup");
  send(seq);
  // The window may have changed size meanwhile. What the terminal shows is the
  // child's: the console's next picture (the screen as it restores it) is drawn
  // in full then, once, rather than the picture from before the child now.
  g.resized = 0;
  measure_size();
  renderer_->forget();
  if (too_small_) show_notice();
}

void TerminalHost::begin_prompt_after_child(std::string_view prompt) {
  // The prompt follows the child's output, which stays in view: nothing is drawn
  // until the terminal is taken back. Keys are read raw meanwhile.
  if (!g.child) return;
  const std::string text = cp437::to_utf8_stream(prompt);
  write_all(out_fd_, text.data(), text.size());
  reset_prog_mode();
}

void TerminalHost::end_prompt_after_child() {
  // The child's cooked modes come back for reclaim_after_child.
  if (g.child) reset_shell_mode();
}

}  // namespace

std::unique_ptr<Host> open_terminal(int in_fd, int out_fd, std::string& error) {
  auto host = std::make_unique<TerminalHost>();
  if (!host->start(in_fd, out_fd, error)) return nullptr;
  return host;
}

std::unique_ptr<Host> open_terminal(std::string& error) { return open_terminal(STDIN_FILENO, STDOUT_FILENO, error); }

}  // namespace platform
