// A lesson that starts itself in a real terminal: the players stop at the limit, and one key ends them all.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <string>
#include <vector>

#include "e2e/bin_dir.hpp"
#include "e2e/tmux_session.hpp"
#include "support/scratch_dir.hpp"

using e2e::SessionOptions;
using e2e::TmuxSession;
using testing_support::ScratchDir;

namespace {

std::string command_name(int pid) {
  std::string name = ScratchDir::read_file("/proc/" + std::to_string(pid) + "/comm");
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

// The players among `pid` and the chain of processes under it, each the only child of the one before.
std::vector<int> players_from(int pid) {
  std::vector<int> players;
  for (std::vector<int> next{pid}; next.size() == 1; next = e2e::child_pids(next.front()))
    if (command_name(next.front()) == "tizamar") players.push_back(next.front());
  return players;
}

bool gone(int pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

TEST(NestingE2E, ALessonThatStartsItselfStopsAtTheLimitAndEveryPlayerEndsAfterTheReport) {
  ScratchDir dir;
  dir.write("SELF.LEC", "- TIZAMAR n SELF.LEC\n");
  SessionOptions o;
  o.cwd = dir.path();
  TmuxSession s("env -u TIZAMAR_DEPTH " + e2e::shell_quote(e2e::bin_dir() + "/tizamar") + " n SELF.LEC", o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("Demasiadas lecciones una dentro de otra", 60000));
  EXPECT_TRUE(s.wait_for_text("SELF.LEC"));

  // The first player, sixteen inside it, and the refused one, which waits for its key.
  const std::vector<int> players = players_from(s.command_pid());
  EXPECT_EQ(players.size(), 18u);

  s.send_keys({"Enter"});
  EXPECT_EQ(s.wait_exit(30000), 0);  // the first player's lesson ends after its line
  EXPECT_TRUE(s.modes_restored());
  EXPECT_EQ(s.format("#{alternate_on} #{cursor_flag}"), "0 1");
  for (int pid : players) EXPECT_TRUE(gone(pid)) << pid;
}
