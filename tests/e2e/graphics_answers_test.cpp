// The graphics demos on a terminal that is asked what it can show: a pseudo-terminal answering
// as a sixel terminal, as kitty, not at all or too late; the answer picks the output, and no
// answer is ever taken for a key.
#include <gtest/gtest.h>

#include <string>

#include "e2e/bin_dir.hpp"
#include "e2e/pty_terminal.hpp"

using e2e::Answering;
using e2e::PtyOptions;
using e2e::PtyTerminal;

namespace {

std::string m3_path() { return e2e::bin_dir() + "/m3"; }

enum class Shown { kSixel, kKitty, kHalfBlocks };

bool shows(const std::string& out, Shown what) {
  switch (what) {
    case Shown::kSixel:
      return out.find("\x1bP0;1;0q") != std::string::npos;
    case Shown::kKitty:
      return out.find("\x1b_Ga=T") != std::string::npos;
    case Shown::kHalfBlocks:
      return out.find("\u2580") != std::string::npos || out.find("\u2584") != std::string::npos;
  }
  return false;
}

const char* name_of(Shown s) { return s == Shown::kSixel ? "sixel" : s == Shown::kKitty ? "kitty" : "half blocks"; }

}  // namespace

TEST(GraphicsAnswers, TheTerminalsAnswerChoosesTheOutputAndIsNoKey) {
  struct Row {
    const char* name;
    Answering answering;
    std::vector<std::pair<std::string, std::string>> env;
    int width_px;
    Shown shown;
    bool asked;
  } rows[] = {
      {"a sixel terminal", Answering::kSixelTerminal, {}, 640, Shown::kSixel, true},
      {"kitty", Answering::kKitty, {}, 640, Shown::kKitty, true},
      {"a terminal that answers nothing", Answering::kNothing, {}, 640, Shown::kHalfBlocks, true},
      {"kitty answering too late, in pieces", Answering::kLateKitty, {}, 640, Shown::kHalfBlocks, true},
      {"a sixel terminal that gives no size in pixels", Answering::kSixelTerminal, {}, 0, Shown::kHalfBlocks, true},
      {"kitty, half blocks forced", Answering::kKitty, {{"TIZAMAR_GRAPHICS", "half-blocks"}}, 640, Shown::kHalfBlocks,
       false},
      {"a silent terminal, sixel forced", Answering::kNothing, {{"TIZAMAR_GRAPHICS", "sixel"}}, 640, Shown::kSixel,
       false},
      {"kitty through tmux", Answering::kKitty, {{"TMUX", "/tmp/tmux-1/default,1,0"}}, 640, Shown::kHalfBlocks, false},
  };
  for (const Row& r : rows) {
    PtyOptions options;
    options.env = r.env;
    options.width_px = r.width_px;
    options.height_px = r.width_px > 0 ? 500 : 0;
    PtyTerminal t({m3_path(), "rebote"}, r.answering, options);
    ASSERT_TRUE(t.started()) << r.name;
    EXPECT_TRUE(t.wait_for([&](const std::string& out) { return shows(out, r.shown); }))
        << r.name << ": no " << name_of(r.shown) << " in " << testing::PrintToString(t.output().substr(0, 300));
    // A late answer comes whole within this, and the demo goes on, as it would not after a key.
    t.run_for(1000);
    EXPECT_TRUE(t.running()) << r.name << ": ended as on a key";
    EXPECT_EQ(t.questions(), r.asked ? 1 : 0) << r.name;
    for (Shown other : {Shown::kSixel, Shown::kKitty, Shown::kHalfBlocks}) {
      if (other == r.shown) continue;
      EXPECT_FALSE(shows(t.output(), other)) << r.name << ": also " << name_of(other);
    }
    t.type("x");
    EXPECT_EQ(t.wait_exit(), 0) << r.name;
  }
}
