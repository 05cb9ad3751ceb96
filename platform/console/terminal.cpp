// The terminal host: ncursesw draws the cells, raw input bytes go through the key decoder,
// and signal handlers give the terminal back from a precomputed sequence.
#include "terminal.hpp"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/console/terminal_colours.hpp"
#include "platform/keyboard/decoder.hpp"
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
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return s;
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

// UTF-8 to wide characters for the notice (the locale is UTF-8 by then).
std::wstring wide(std::string_view utf8) {
  std::wstring w;
  for (std::size_t i = 0; i < utf8.size();) {
    const long u = cp437::next_utf8(utf8, i);
    if (u >= 0) w.push_back(static_cast<wchar_t>(u));
  }
  return w;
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
  void wait_return_after_child(std::string_view prompt) override;

 private:
  void install_handlers();
  void remove_handlers();
  void build_leave_sequence();
  void handle_events();
  void update_size();
  void repaint_all();
  void draw();
  void show_notice();
  void set_cursor(bool visible, int col, int row);
  void force_cursor();
  void read_input();

  SCREEN* screen_ = nullptr;
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  int in_fd_ = -1;
  int out_fd_ = -1;
  SystemClock clock_;
  KeyDecoder decoder_;
  std::deque<KeyCode> ready_;  // decoded, not yet handed over
  ColourDepth depth_ = ColourDepth::kMono;
  bool blink_ = false;
  bool confine_ = false;  // a child's scrolling was confined to rows 1-25

  Screen model_;
  CursorView cursor_;
  VideoMode mode_ = VideoMode::kColour80;
  Screen drawn_;
  ColourDepth drawn_depth_ = ColourDepth::kMono;
  bool full_ = true;  // everything must be drawn again
  bool too_small_ = false;
  int cursor_state_ = -1;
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

  // ncursesw needs a UTF-8 character type to draw anything beyond ASCII.
  // Only LC_CTYPE changes: numbers keep printing as the C library does.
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
  // Our handlers go in first: curses then installs none of its own.
  install_handlers();
  screen_ = newterm(term, out_, in_);
  if (screen_ == nullptr) {
    remove_handlers();
    error = refusal("no conozco el tipo de terminal \""_cp);
    error += term_name;
    error += "\"."_cp;
    return false;
  }
  set_term(screen_);
  if (capability("cup").empty()) {
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    tcsetattr(in_fd, TCSADRAIN, &g.shell_modes);
    remove_handlers();
    error = refusal("el terminal \""_cp);
    error += term_name;
    error += "\" no puede situar el cursor."_cp;
    return false;
  }

  // Raw bytes feed our own decoder: no keypad translation, no echo, no signals from keys.
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  meta(stdscr, TRUE);
  def_prog_mode();
  tcgetattr(in_fd, &g.prog_modes);

  const char* no_color = std::getenv("NO_COLOR");
  const int colours = has_colors() ? tigetnum("colors") : 0;
  const int pairs = has_colors() ? tigetnum("pairs") : 0;
  depth_ = choose_colour_depth(colours, pairs, no_color ? no_color : "");
  if (depth_ != ColourDepth::kMono) {
    start_color();
    for (const PairDefinition& p : pair_definitions(depth_))
      init_pair(static_cast<short>(p.pair), static_cast<short>(p.fg), static_cast<short>(p.bg));
  }
  blink_ = (termattrs() & A_BLINK) != 0;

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

  leaveok(stdscr, TRUE);
  werase(stdscr);
  set_cursor(false, 1, 1);
  wnoutrefresh(stdscr);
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
  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
  curs_set(1);
  endwin();
  g.active = 0;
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
  const std::string seq = capability("sgr0") + with_params("csr", 0, LINES - 1) + capability("clear") +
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
    cursor_state_ = -1;
    repaint_all();
  }
  if (g.resized) {
    g.resized = 0;
    update_size();
  }
}

void TerminalHost::update_size() {
  winsize ws{};
  if (ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      (ws.ws_row != LINES || ws.ws_col != COLS))
    resizeterm(ws.ws_row, ws.ws_col);
  build_leave_sequence();
  too_small_ = LINES < Screen::kRows || COLS < Screen::kCols;
  repaint_all();
}

void TerminalHost::repaint_all() {
  werase(stdscr);
  clearok(curscr, TRUE);
  full_ = true;
  if (too_small_)
    show_notice();
  else
    draw();
}

void TerminalHost::present(const Screen& screen, const CursorView& cursor, VideoMode mode) {
  handle_events();
  model_ = screen;
  cursor_ = cursor;
  mode_ = mode;
  if (!too_small_) draw();
}

void TerminalHost::draw() {
  const ColourDepth depth = mode_ == VideoMode::kBw80 ? ColourDepth::kMono : depth_;
  if (depth != drawn_depth_) full_ = true;
  cchar_t run[Screen::kCols];
  for (int row = 1; row <= Screen::kRows; ++row) {
    int col = 1;
    while (col <= Screen::kCols) {
      if (!full_ && model_.at(col, row) == drawn_.at(col, row)) {
        ++col;
        continue;
      }
      const int first = col;
      int n = 0;
      while (col <= Screen::kCols && (full_ || !(model_.at(col, row) == drawn_.at(col, row)))) {
        const Cell& c = model_.at(col, row);
        const CellLook look = cell_look(c.attr, depth);
        attr_t attrs = A_NORMAL;
        if (look.bold) attrs |= A_BOLD;
        if (look.blink && blink_) attrs |= A_BLINK;
        if (look.reverse) attrs |= A_REVERSE;
        const char32_t glyph = look.blank || c.ch == 0 ? U' ' : cp437::kGlyph[c.ch];
        const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
        setcchar(&run[n++], text, attrs, static_cast<short>(look.pair), nullptr);
        ++col;
      }
      mvwadd_wchnstr(stdscr, row - 1, first - 1, run, n);
    }
  }
  drawn_ = model_;
  drawn_depth_ = depth;
  full_ = false;
  set_cursor(cursor_.visible, cursor_.col, cursor_.row);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalHost::show_notice() {
  werase(stdscr);
  std::string text = "La ventana del terminal es demasiado pequeña: necesita 80×25 y tiene ";
  text += std::to_string(COLS) + "×" + std::to_string(LINES) + ". Agrándela para seguir.";
  const std::wstring w = wide(text);
  // Word-wrapped to the width the terminal has.
  std::size_t start = 0;
  int row = 0;
  const auto width = static_cast<std::size_t>(std::max(COLS, 1));
  while (start < w.size() && row < LINES) {
    std::size_t end = std::min(w.size(), start + width);
    if (end < w.size()) {
      const std::size_t space = w.rfind(L' ', end);
      if (space != std::wstring::npos && space > start) end = space;
    }
    mvwaddnwstr(stdscr, row++, 0, w.data() + start, static_cast<int>(end - start));
    start = end;
    while (start < w.size() && w[start] == L' ') ++start;
  }
  set_cursor(false, 1, 1);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalHost::set_cursor(bool visible, int col, int row) {
  leaveok(stdscr, visible ? FALSE : TRUE);
  if (visible) wmove(stdscr, row - 1, col - 1);
  const int want = visible ? 1 : 0;
  if (cursor_state_ != want) {
    curs_set(want);
    cursor_state_ = want;
  }
}

void TerminalHost::force_cursor() {
  // curses skips a cursor change it thinks already done; a child may have undone it.
  const int want = cursor_state_ < 0 ? 0 : cursor_state_;
  curs_set(1 - want);
  curs_set(want);
  cursor_state_ = want;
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
  beep();
}

void TerminalHost::release_for_child(const CursorView& cursor) {
  handle_events();
  // The picture goes out with the cursor shown where the child is to write.
  if (!too_small_) {
    set_cursor(true, cursor.col, cursor.row);
    wnoutrefresh(stdscr);
    doupdate();
  }
  std::string seq;
  confine_ = LINES > Screen::kRows && !capability("csr").empty();
  if (confine_) {
    // The child scrolls the lesson screen only, as on a PC; setting the region homes the cursor.
    seq += with_params("csr", 0, Screen::kRows - 1);
    seq += with_params("cup", cursor.row - 1, cursor.col - 1);
  }
  seq += capability("sgr0");
  write_all(out_fd_, seq.data(), seq.size());
  // Cooked modes again, without leaving the alternate screen (endwin would).
  reset_shell_mode();
  g.child = 1;
}

void TerminalHost::reclaim_after_child() {
  if (!g.child) return;
  reset_prog_mode();
  g.child = 0;
  std::string seq;
  if (confine_) seq += with_params("csr", 0, LINES - 1);
  confine_ = false;
  // A curses child leaves the alternate screen on its way out.
  seq += capability("smcup") + capability("sgr0");
  write_all(out_fd_, seq.data(), seq.size());
  force_cursor();
  // The window may have changed size meanwhile; everything is drawn again.
  update_size();
}

void TerminalHost::wait_return_after_child(std::string_view prompt) {
  // The prompt follows the child's output, which stays in view: nothing is drawn
  // until the terminal is taken back. Keys are read raw meanwhile, then the
  // child's cooked modes come back for reclaim_after_child.
  if (!g.child) return Host::wait_return_after_child(prompt);
  const std::string text = cp437::to_utf8_stream(prompt);
  write_all(out_fd_, text.data(), text.size());
  reset_prog_mode();
  Host::wait_return_after_child(prompt);
  reset_shell_mode();
}

}  // namespace

std::unique_ptr<Host> open_terminal(int in_fd, int out_fd, std::string& error) {
  auto host = std::make_unique<TerminalHost>();
  if (!host->start(in_fd, out_fd, error)) return nullptr;
  return host;
}

std::unique_ptr<Host> open_terminal(std::string& error) { return open_terminal(STDIN_FILENO, STDOUT_FILENO, error); }

}  // namespace platform
