// The example programs' raw terminal: keys typed before the program looks, and dropping them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <string_view>

#include "platform/terminal/raw_terminal.hpp"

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

}  // namespace
