// tizamar's opening sequence in a real terminal (tmux): the frame and credits drawn, a key shortens it, the lesson follows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/bin_dir.hpp"
#include "e2e/tmux_session.hpp"
#include "platform/screen/colours.hpp"
#include "support/scratch_dir.hpp"

using e2e::PaneCell;
using e2e::SessionOptions;
using e2e::TmuxSession;
using testing_support::ScratchDir;
using platform::ColourDepth;

namespace {

const std::string kPlayerPath = e2e::bin_dir() + "/tizamar";

// One lesson: a title, a window with one line, a key prompt.
const char* const kHelloLesson = "t Lección de prueba\nw 1 h3 v3 t1\n\"Hola desde la lección\nk\n";

struct DisplayRow {
  const char* name;
  const char* no_color;
  ColourDepth depth;
  std::uint8_t frame_attr;  // the frame in its colour on the frame screen's background
  std::uint8_t text_attr;   // "presenta:" and the publisher's line
};

// Printed by its name, so that the test list reads as the rows do.
void PrintTo(const DisplayRow& row, std::ostream* out) { *out << row.name; }

// What tmux holds for a cell drawn with `attr`. Without colours (NO_COLOR) the
// terminal's default colours stand for every colour.
void expect_look(const PaneCell& got, std::uint8_t attr, const DisplayRow& row, const char* what) {
  const platform::CellLook look = platform::cell_look(attr, row.depth);
  const bool colours = row.depth != ColourDepth::kMono;
  EXPECT_EQ(got.fg, colours ? look.fg : -1) << what;
  EXPECT_EQ(got.bg, colours ? look.bg : -1) << what;
  EXPECT_EQ(got.bold, look.bold) << what;
  EXPECT_EQ(got.reverse, look.reverse) << what;
  EXPECT_FALSE(got.blink) << what;
}

class OpeningSequenceTest : public testing::TestWithParam<DisplayRow> {};

TEST_P(OpeningSequenceTest, AKeyShortensItAndTheLessonFollows) {
  const DisplayRow& row = GetParam();
  ScratchDir lesson;
  lesson.write("PRUEBA.LEC", kHelloLesson);
  ASSERT_FALSE(lesson.path().empty());
  SessionOptions o;
  o.cwd = lesson.path();
  o.env = {{"NO_COLOR", row.no_color}};
  TmuxSession s(e2e::shell_quote(kPlayerPath), o);
  ASSERT_TRUE(s.started()) << s.error();

  // "presenta:" comes after the frame's pause, and stays for about a second.
  ASSERT_TRUE(s.wait_for_text("presenta:")) << s.text()[4];
  const auto text = s.text();
  ASSERT_GE(text.size(), 25u);
  EXPECT_EQ(text[1].substr(0, text[1].find("╡")), "∙  ╔" + [] {
    std::string rule;
    for (int i = 0; i < 25; ++i) rule += "═";
    return rule;
  }()) << text[1];
  EXPECT_NE(text[1].find("╡ Ediciones Tizamar ╞"), std::string::npos) << text[1];
  EXPECT_EQ(text[24].rfind("∙  ╚", 0), 0u) << text[24];
  const auto cells = s.cells();
  expect_look(cells[11][0], row.frame_attr, row, "the frame's left edge");
  expect_look(cells[4][35], row.text_attr, row, "presenta:");
  EXPECT_EQ(cells[4][35].glyph, "p");

  // A key: the rest of the title and the credits draw without pausing, and the
  // blinking and the colour cycle are left out. Without it, the pauses and steps
  // after "presenta:" take over 14 s, and still over 11 s of them are ahead four
  // seconds on: only that tells a shortened sequence from a whole one, however long
  // the machine takes over the rest.
  const auto pressed = std::chrono::steady_clock::now();
  s.send_keys({"x"});
  ASSERT_TRUE(s.wait_for_text("Hola desde la lección")) << s.text()[11];
  const auto took = std::chrono::steady_clock::now() - pressed;
  EXPECT_LT(took, std::chrono::seconds(10)) << "the key did not shorten the sequence";
  EXPECT_NE(s.text()[1].find("Lección de prueba"), std::string::npos) << s.text()[1];

  // The key was kept for start-up to drop after loading: the prompt still waits.
  EXPECT_FALSE(s.wait_exit(600).has_value());
  s.send_keys({"Enter"});
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(s.wait_for_format("#{alternate_on}", "0"), "0");
  EXPECT_TRUE(s.modes_restored());
}

INSTANTIATE_TEST_SUITE_P(Displays, OpeningSequenceTest,
                         testing::Values(DisplayRow{"Colour", "", ColourDepth::kColour256, 0x2E, 0x2F},
                                         DisplayRow{"Monochrome", "1", ColourDepth::kMono, 0x0F, 0x0F}),
                         [](const testing::TestParamInfo<DisplayRow>& p) { return std::string(p.param.name); });

}  // namespace
