// The pseudo-terminal player of terminal answers: a child on the slave side, the test on the master.
#include "e2e/pty_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace e2e {

namespace {

// Forks a program onto the slave side of a pseudo-terminal and plays the terminal on the master.
// wait_for, run_for and wait_exit all go through read_for, which appends what the program writes
// to output_, has answer look there for new requests and types the replies. No thread runs in the
// background, so a question is answered only during one of these calls. Late replies wait in due_
// until the same loop finds them due. running reaps the child and keeps its status for wait_exit
// and the destructor.
constexpr std::string_view kDeviceAttributesRequest = "\x1b[c";
constexpr std::string_view kPositionRequest = "\x1b[6n";
constexpr std::string_view kSixelAttributes = "\x1b[?63;1;2;4;6;9;15;22c";  // a VT340-like terminal
constexpr std::string_view kKittyOk = "\x1b_Gi=31;OK\x1b\\";
constexpr std::string_view kKittyAttributes = "\x1b[?62;c";
// A late answer comes in two pieces further apart than an Esc's wait.
constexpr int kLatePieceGapMs = 80;

long long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

PtyTerminal::PtyTerminal(const std::vector<std::string>& argv, Answering answering, const PtyOptions& options)
    : answering_(answering), position_report_(options.position_report) {
  // O_CLOEXEC keeps the program from inheriting the master. If a step here fails, pid_ stays -1
  // and started() is false.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
  // Set before the fork, so the program finds its size from the start.
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(options.cols);
  ws.ws_row = static_cast<unsigned short>(options.rows);
  ws.ws_xpixel = static_cast<unsigned short>(options.width_px);
  ws.ws_ypixel = static_cast<unsigned short>(options.height_px);
  ioctl(master_, TIOCSWINSZ, &ws);
  const std::string slave_name = ptsname(master_);
  pid_ = fork();
  if (pid_ == 0) {
    // Only a session leader without a controlling terminal can take the slave as its own with
    // TIOCSCTTY.
    setsid();
    const int slave = open(slave_name.c_str(), O_RDWR);
    if (slave < 0) _exit(126);
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    for (const char* name : {"TMUX", "TERM_PROGRAM", "KITTY_WINDOW_ID", "COLORTERM", "TIZAMAR_GRAPHICS"})
      unsetenv(name);
    setenv("TERM", options.term.c_str(), 1);
    // Applied last, so a test can override TERM or put back a variable removed above.
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execv does not search PATH, so argv[0] has to be a path.
    execv(args[0], args.data());
    // _exit leaves the test's copied stdio buffers and exit handlers alone.
    _exit(127);
  }
}

PtyTerminal::~PtyTerminal() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

// The last three bytes stay unscanned unless already consumed: if 10 bytes end in ESC [ 6,
// scanned_ becomes 7 and the next read completes the request.
void PtyTerminal::answer() {
  // The questions in the order they were asked, each answered in its turn.
  std::size_t from = scanned_;
  for (;;) {
    const std::size_t position = output_.find(kPositionRequest, from);
    const std::size_t at = output_.find(kDeviceAttributesRequest, from);
    // npos is the largest value, so a position request also wins when no attributes request
    // follows.
    if (position < at) {
      if (!position_report_.empty()) type(position_report_);
      from = position + kPositionRequest.size();
      continue;
    }
    if (at == std::string::npos) break;
    from = at + kDeviceAttributesRequest.size();
    ++questions_;
    switch (answering_) {
      case Answering::kSixelTerminal:
        type(kSixelAttributes);
        break;
      case Answering::kKitty:
        // The query came first: kitty answers it, then the attributes.
        type(std::string(kKittyOk) + std::string(kKittyAttributes));
        break;
      case Answering::kLateKitty:
        late_answer_ = std::string(kKittyOk) + std::string(kKittyAttributes);
        late_after_ = from;
        break;
      case Answering::kNothing:
        break;
    }
    // scanned_ moves on only after the loop, so a callback that reads from the terminal again
    // would get this question answered twice.
    if (on_question_) on_question_();
  }
  // A request cut in two by a read is looked at again with its rest.
  scanned_ = std::max(from, output_.size() >= kPositionRequest.size() ? output_.size() - kPositionRequest.size() + 1 : 0);
}

void PtyTerminal::read_for(int ms) {
  const long long until = now_ms() + ms;
  for (;;) {
    const long long now = now_ms();
    while (!due_.empty() && due_.front().first <= now) {
      type(due_.front().second);
      due_.erase(due_.begin());
    }
    if (now >= until || master_ < 0) return;
    long long wait = until - now;
    // Wakes for the next due piece even if the program stays silent.
    if (!due_.empty()) wait = std::min(wait, due_.front().first - now);
    pollfd p{master_, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(wait));
    if (ready <= 0) continue;
    char buf[65536];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      // No slave side open (EIO): the program has not opened it yet, or has gone. Poll
      // says so at once, so this waits a little before looking again.
      if (!running()) return;
      poll(nullptr, 0, 10);
      continue;
    }
    output_.append(buf, static_cast<std::size_t>(n));
    answer();
    if (!late_answer_.empty() && output_.size() > late_after_) {
      // Half of the 12-byte OK is 6, so the cut falls inside the graphics reply, after "i=3".
      const std::size_t half = kKittyOk.size() / 2;
      due_.emplace_back(now_ms(), late_answer_.substr(0, half));
      due_.emplace_back(now_ms() + kLatePieceGapMs, late_answer_.substr(half));
      late_answer_.clear();
    }
  }
}

bool PtyTerminal::wait_for(const std::function<bool(const std::string&)>& done, int timeout_ms) {
  const long long until = now_ms() + timeout_ms;
  while (!done(output_)) {
    const long long left = until - now_ms();
    if (left <= 0) return false;
    // Short slices let done see new output within about 20 ms.
    read_for(static_cast<int>(std::min<long long>(left, 20)));
  }
  return true;
}

void PtyTerminal::run_for(int ms) { read_for(ms); }

void PtyTerminal::type(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // write may take only part of the bytes; the rest goes in the next round.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool PtyTerminal::running() {
  if (pid_ <= 0 || ended_) return false;
  int status = 0;
  // waitpid gives 0 while the child lives. Once it is reaped, ended_ prevents a second wait, and a
  // kill of a pid that may have been reused.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  ended_ = true;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return false;
}

int PtyTerminal::wait_exit(int timeout_ms) {
  const long long until = now_ms() + timeout_ms;
  while (running() && now_ms() < until) read_for(20);
  return running() ? -1 : status_;
}

}  // namespace e2e
