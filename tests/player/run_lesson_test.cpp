// Program runs inside a lesson: the status they leave is what the conditional commands test.
#include <gtest/gtest.h>

#include "support/headless_player.hpp"
#include "support/scratch_dir.hpp"

using testing_support::HeadlessPlayer;
using testing_support::RunEnd;
using testing_support::ScopedCwd;
using testing_support::ScopedEnv;
using testing_support::ScratchDir;

// The lesson runs PROG, then a block of i 3, e 0 and a bare e that closes it, and each part leaves
// its own marker file. With status 7 neither 3 nor 0 matches, so only the mark after the block
// appears. A new player and marks directory per case keep one case's files from satisfying the
// next.
TEST(RunInALesson, TheExitStatusChoosesTheBranch) {
  struct Case {
    const char* body;
    const char* branch;  // the mark the branch taken leaves
  };
  for (const Case& c : {Case{"exit 3", "tres"}, Case{"exit 0", "cero"}, Case{"exit 7", "ninguna"}}) {
    HeadlessPlayer t;
    ScopedCwd cwd(t.dir.path());
    ScopedEnv path("PATH", "/usr/bin:/bin");
    ScratchDir marks;
    t.dir.write("prog", std::string("#!/bin/sh\n") + c.body + "\n");
    std::filesystem::permissions(t.dir.path() + "/prog", std::filesystem::perms::owner_all);
    const std::string mark = ": echo x > " + marks.path() + "/";
    const std::string lesson = "- PROG\ni 3\n" + mark + "tres\ne 0\n" + mark + "cero\ne\n" + mark + "ninguna\n";
    const auto r = t.play(lesson);
    EXPECT_EQ(r.end, RunEnd::kExit) << c.body;
    EXPECT_EQ(r.exit_code, 0) << c.body;
    // For exit 7 the branch is "ninguna", which equals neither name, so both files must be absent.
    for (const char* name : {"tres", "cero"})
      EXPECT_EQ(std::filesystem::exists(marks / name), std::string(c.branch) == name) << c.body << " " << name;
    EXPECT_TRUE(std::filesystem::exists(marks / "ninguna")) << c.body;  // after the block, always
  }
}
