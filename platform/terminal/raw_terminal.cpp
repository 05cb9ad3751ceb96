// Raw mode on standard input and untranslated output for the example programs, through the one taken terminal.
#include "raw_terminal.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/terminal/tty.hpp"

namespace platform {

std::unique_ptr<RawTerminal> RawTerminal::open() {
  std::unique_ptr<RawTerminal> t(new RawTerminal);
  t->strings_ = describe_terminal(nullptr, MissingStrings::kAnsiForms);
  t->terminal_ = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  t->charset_ = cp437::Charset::of_locale();
  t->decoder_ = KeyDecoder(KeyDecoder::kDefaultWaitMs, t->charset_);
  tty::take(STDIN_FILENO, STDOUT_FILENO, tty::KeySignals::kKept);
  return t;
}

RawTerminal::~RawTerminal() {
  flush();
  tty::give_back();
}

void RawTerminal::set_restore_text(std::string_view restore, std::string_view resume) {
  tty::set_leave_text(restore);
  tty::set_resume_text(resume);
}

void RawTerminal::flush() {
  if (out_.empty()) return;
  tty::write_all(STDOUT_FILENO, out_);
  out_.clear();
}

bool RawTerminal::wait_keys(std::deque<KeyCode>& keys, int timeout_ms) {
  flush();
  const std::size_t before = keys.size();
  keys.insert(keys.end(), typed_.begin(), typed_.end());
  typed_.clear();
  const std::int64_t deadline = timeout_ms < 0 ? -1 : tty::monotonic_ms() + timeout_ms;
  bool looked = false;
  while (!ended_) {
    const std::int64_t now = tty::monotonic_ms();
    decoder_.expire(now, keys);
    if (keys.size() > before) return true;
    // Even without time to wait, what is ready to read is read once; bytes held
    // back then wait for the next call.
    if (deadline >= 0 && now >= deadline && looked) return true;
    looked = true;
    std::int64_t wait = deadline < 0 ? -1 : std::max<std::int64_t>(0, deadline - now);
    if (decoder_.pending()) {
      const std::int64_t hold = std::max<std::int64_t>(0, decoder_.deadline_ms() - now);
      wait = wait < 0 ? hold : std::min(wait, hold);
    }
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(wait));
    if (ready < 0 && errno != EINTR) ended_ = true;
    if (ready <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      ended_ = true;
      decoder_.expire(decoder_.deadline_ms(), keys);
      break;
    }
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), tty::monotonic_ms(), keys);
  }
  return keys.size() > before;
}

// Reads what is ready on standard input into the decoder, waiting up to wait_ms for it;
// false once the input has ended.
bool RawTerminal::read_ready(std::deque<KeyCode>& keys, int wait_ms) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  const int ready = ::poll(&p, 1, wait_ms);
  if (ready < 0 && errno != EINTR) return false;
  if (ready <= 0) return true;
  char buffer[256];
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) return false;
  decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), tty::monotonic_ms(), keys);
  return true;
}

std::vector<std::string> RawTerminal::ask(std::string_view question, int timeout_ms) {
  std::vector<std::string> replies;
  if (!terminal_ || ended_) return replies;
  flush();
  tty::write_all(STDOUT_FILENO, question);
  const std::int64_t deadline = tty::monotonic_ms() + timeout_ms;
  bool answered = false;
  while (!answered) {
    const std::int64_t now = tty::monotonic_ms();
    if (now >= deadline) break;
    // A held Esc becomes a key in its time; a reply begun is held for longer than this wait.
    decoder_.expire(now, typed_);
    if (!read_ready(typed_, static_cast<int>(deadline - now))) {
      ended_ = true;
      break;
    }
    for (std::string& r : decoder_.take_replies()) {
      answered = answered || is_device_attributes(r);
      replies.push_back(std::move(r));
    }
  }
  return replies;
}

void RawTerminal::discard_input() {
  // What is ready to read goes through the decoder and its keys are dropped: a reply
  // of the terminal that has begun to arrive is then known for one to its end,
  // where flushing the input could leave its rest to be taken for keys.
  std::deque<KeyCode> dropped;
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), tty::monotonic_ms(), dropped);
  }
  decoder_.drop_held_keys();
  typed_.clear();
}

WindowSize RawTerminal::size() const {
  const std::optional<WindowSize> reported = reported_window_size(STDOUT_FILENO);
  return reported && reported->cols > 0 && reported->rows > 0 ? *reported : WindowSize{};
}

bool RawTerminal::take_resumed() { return tty::take_resumed(); }

}  // namespace platform
