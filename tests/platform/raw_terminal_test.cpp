// The example programs' raw terminal: keys typed before the program looks, and dropping them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/raw_terminal.hpp"
#include "support/pty_output.hpp"

namespace {

// Standard input from a pipe for the length of a test, the bytes typed ahead in it.
struct TypedAhead {
  int saved = dup(STDIN_FILENO);
  int pipe_fds[2] = {-1, -1};
  explicit TypedAhead(std::string_view typed) {
    EXPECT_EQ(pipe(pipe_fds), 0);
    EXPECT_EQ(write(pipe_fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    dup2(pipe_fds[0], STDIN_FILENO);
  }
  void type(std::string_view more) const {
    EXPECT_EQ(write(pipe_fds[1], more.data(), more.size()), static_cast<ssize_t>(more.size()));
  }
  ~TypedAhead() {
    dup2(saved, STDIN_FILENO);
    close(saved);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
  }
};

TEST(RawTerminal, AKeyTypedAheadIsThereAtOnce) {
  TypedAhead input("x");
  auto terminal = platform::RawTerminal::open();
  std::deque<platform::KeyCode> keys;
  EXPECT_TRUE(terminal->wait_keys(keys, 0));
  EXPECT_EQ(keys, std::deque<platform::KeyCode>{'x'});
}

TEST(RawTerminal, DiscardingDropsEverythingTypedAheadHalfSequencesToo) {
  TypedAhead input("ab\x1b[");  // two keys and the start of an arrow key
  auto terminal = platform::RawTerminal::open();
  terminal->discard_input();
  std::deque<platform::KeyCode> keys;
  terminal->wait_keys(keys, 50);
  EXPECT_TRUE(keys.empty()) << keys.front();
  input.type("z");
  EXPECT_TRUE(terminal->wait_keys(keys, 1000));
  EXPECT_EQ(keys, std::deque<platform::KeyCode>{'z'});
}

// Standard input and output on a pseudo-terminal for the length of a test; the test is the terminal.
struct PtyStdio {
  int saved_in = dup(STDIN_FILENO);
  int saved_out = dup(STDOUT_FILENO);
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  PtyStdio() {
    EXPECT_GE(master, 0);
    grantpt(master);
    unlockpt(master);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave, 0);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    close(slave);
  }
  ~PtyStdio() {
    dup2(saved_in, STDIN_FILENO);
    dup2(saved_out, STDOUT_FILENO);
    close(saved_in);
    close(saved_out);
    close(master);
  }
  void type(std::string_view bytes) const {
    EXPECT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string shown() const { return testing_support::read_all_written(master, STDOUT_FILENO); }
};

using SteadyClock = std::chrono::steady_clock;

// A time limit for a question already answered, so long that no busy machine takes it to
// find the answer: reaching it means the answer was missed.
constexpr int kAskLimitMs = 30000;

// The checks come after the pseudo-terminal has given standard output back, where gtest reports them.
TEST(RawTerminal, AskingEndsWithTheDeviceAttributesAndKeepsTheKeysTypedMeanwhile) {
  std::vector<std::string> replies;
  std::string asked;
  std::deque<platform::KeyCode> keys;
  SteadyClock::duration took{};
  {
    PtyStdio pty;
    auto terminal = platform::RawTerminal::open();
    // Typed and answered before the question is read: a key, kitty's answer, the attributes, another key.
    pty.type("a\x1b_Gi=31;OK\x1b\\\x1b[?62;4cb");
    const auto start = SteadyClock::now();
    replies = terminal->ask("\x1b[c", kAskLimitMs);
    took = SteadyClock::now() - start;
    asked = pty.shown();
    while (keys.size() < 2 && terminal->wait_keys(keys, 1000)) {
    }
  }
  // It ended at the attributes, not at its time limit.
  EXPECT_LT(took, std::chrono::milliseconds(kAskLimitMs));
  EXPECT_EQ(replies, (std::vector<std::string>{"\x1b_Gi=31;OK\x1b\\", "\x1b[?62;4c"}));
  EXPECT_EQ(asked, "\x1b[c");
  EXPECT_EQ(keys, (std::deque<platform::KeyCode>{'a', 'b'}));
}

TEST(RawTerminal, ATerminalThatAnswersNothingCostsTheWaitAndALateAnswerIsNoKey) {
  std::vector<std::string> replies;
  std::deque<platform::KeyCode> keys;
  SteadyClock::duration waited{};
  {
    PtyStdio pty;
    auto terminal = platform::RawTerminal::open();
    const auto start = SteadyClock::now();
    replies = terminal->ask("\x1b[c", 100);
    waited = SteadyClock::now() - start;
    pty.type("\x1b[?62;4c");
    terminal->wait_keys(keys, 100);
  }
  EXPECT_TRUE(replies.empty());
  // The terminal counts its clock's whole milliseconds: measured finer, the wait may end
  // up to one short of them. It ends at its limit, not a second later: a second is the
  // terminal's longest wait of its own (for the rest of a reply begun), which is what
  // tells them apart however busy the machine.
  EXPECT_GE(waited, std::chrono::milliseconds(99));
  EXPECT_LT(waited, std::chrono::milliseconds(100 + platform::KeyDecoder::kReplyWaitMs));
  EXPECT_TRUE(keys.empty()) << keys.front();
}

}  // namespace
