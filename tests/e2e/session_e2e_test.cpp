// The course's session across nested players in a real terminal: the bookmark a lesson
// records, the menu that continues from it, and Ctrl-Q ending every player at once.
#include <gtest/gtest.h>

#include <string>

#include "e2e/bin_dir.hpp"
#include "e2e/tmux_session.hpp"
#include "support/scratch_dir.hpp"

namespace session_e2e {

using e2e::SessionOptions;
using e2e::TmuxSession;
using testing_support::ScratchDir;

// The outer lesson continues from the bookmark when there is one, else starts the inner
// lesson from its beginning; the inner one marks its second part.
const char* const kOuter =
    "j ?\n"
    "x seguir\n"
    "e sin marcador\n"
    "- TIZAMAR n INNER.LEC\n"
    "e\n"
    "w 1 h3 v3 t1\n"
    "\"Fin de la lección de fuera\n"
    "k\n"
    "r\n"
    "@seguir\n"
    "w 1 h3 v3 t1\n"
    "\"/r0/ Continuar: /m/\n"
    "\" Otra cosa\n"
    "m 2 s1 d1\n"
    "j - n\n"
    "r\n";
const char* const kInner =
    "w 1 h3 v3 t1\n"
    "\"Primera parte\n"
    "k\n"
    "@segunda\n"
    "j segunda|Lección de prueba|La segunda parte\n"
    "n\n"
    "w 1 h3 v3 t1\n"
    "\"Segunda parte\n"
    "k\n";

struct Course {
  ScratchDir dir;
  Course() {
    dir.write("OUTER.LEC", kOuter);
    dir.write("INNER.LEC", kInner);
  }
  std::string workspace() const { return dir / "trabajo"; }
  SessionOptions options() const {
    SessionOptions o;
    o.cwd = dir.path();
    o.env = {{"TIZAMAR_WORKSPACE", workspace()}};
    return o;
  }
  std::string command() const {
    return "env -u TIZAMAR_DEPTH " + e2e::shell_quote(e2e::bin_dir() + "/tizamar") + " n OUTER.LEC";
  }
};

const std::string kQuestion = "¿Terminar la sesión del curso? (S/N)";

TEST(SessionE2E, CtrlQEndsTheNestedPlayersAndTheNextSessionContinuesFromTheBookmark) {
  Course course;
  {
    // No bookmark: the inner lesson plays from its start and marks its second part.
    TmuxSession s(course.command(), course.options());
    ASSERT_TRUE(s.started()) << s.error();
    ASSERT_TRUE(s.wait_for_text("Primera parte"));
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_for_text("Segunda parte"));
    EXPECT_EQ(ScratchDir::read_file(course.workspace() + "/.marcador"), "INNER.LEC segunda\n");
    s.send_keys({"C-q"});
    ASSERT_TRUE(s.wait_for_text(kQuestion));
    s.send_text("s");
    // Both players end at once: the outer one's last window never shows.
    EXPECT_EQ(s.wait_exit(), 0);
    EXPECT_TRUE(s.modes_restored());
    EXPECT_EQ(s.format("#{alternate_on} #{cursor_flag}"), "0 1");
    EXPECT_EQ(ScratchDir::read_file(course.workspace() + "/.marcador"), "INNER.LEC segunda\n");
  }
  {
    // The bookmark: the menu offers it, with the terminal's cursor on the item.
    TmuxSession s(course.command(), course.options());
    ASSERT_TRUE(s.started()) << s.error();
    ASSERT_TRUE(s.wait_for_text("Continuar: Lección de prueba - La segunda parte"));
    const std::vector<std::string> rows = s.text();
    int item_row = -1;
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (rows[r].find("Continuar:") != std::string::npos) item_row = static_cast<int>(r);
    EXPECT_TRUE(s.wait_for([&] { return s.number("cursor_y") == item_row; }));
    s.send_keys({"Enter"});
    // The inner lesson plays from the label; N gives the question up.
    ASSERT_TRUE(s.wait_for_text("Segunda parte"));
    EXPECT_EQ(s.row_text(5).find("Primera parte"), std::string::npos);
    s.send_keys({"C-q"});
    ASSERT_TRUE(s.wait_for_text(kQuestion));
    s.send_text("n");
    ASSERT_TRUE(s.wait_for([&] {
      const std::vector<std::string> shown = s.text();
      for (const std::string& row : shown)
        if (row.find(kQuestion) != std::string::npos) return false;
      return true;
    }));
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_for_text("Fin de la lección de fuera"));
    s.send_keys({"Enter"});
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

TEST(SessionE2E, ADamagedBookmarkIsReportedOnceAndReplaced) {
  Course course;
  course.dir.write("trabajo/.marcador", "NOHAY.LEC segunda\n");
  TmuxSession s(course.command(), course.options());
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("está dañado"));
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("Primera parte"));
  EXPECT_EQ(ScratchDir::read_file(course.workspace() + "/.marcador"), "");
  s.send_keys({"C-q"});
  ASSERT_TRUE(s.wait_for_text(kQuestion));
  s.send_text("S");
  EXPECT_EQ(s.wait_exit(), 0);
}


// Ctrl-Q in the example programs: one reading lines and one drawing its screen ask the same
// question; no goes on, yes ends with the status that ends the player above at once, the
// terminal as it was.
struct ExampleEnd {
  const char* name;
  const char* command;
  const char* shown;  // once it has started
  const char* go_on;  // typed after the no ("": nothing, on a drawn screen)
  const char* after;  // what it brings
};

const ExampleEnd kExampleEnds[] = {
    {"LinesOfR1", "r1 parimpar", "desea introducir", "7\n", "N\u00famero 1:"},
    {"ScreenOfM3", "m3 ordena", "Seleccione F1..F6", "", "Seleccione F1..F6"},
};

class ExampleSessionEnd : public ::testing::TestWithParam<ExampleEnd> {};

TEST_P(ExampleSessionEnd, CtrlQAsksAndYesEndsWithTheSessionsStatus) {
  const ExampleEnd& e = GetParam();
  ScratchDir dir;
  SessionOptions o = SessionOptions::sized(80, 25);
  o.cwd = dir.path();
  TmuxSession s(e2e::bin_dir() + "/" + e.command, o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text(e.shown));
  s.send_keys({"C-q"});
  ASSERT_TRUE(s.wait_for_text("\u00bfTerminar la sesi\u00f3n del curso? (S/N)"));
  s.send_text("n");
  if (std::string(e.go_on).empty()) {
    // On a drawn screen the question's row is blanked again.
    ASSERT_TRUE(s.wait_for([&] {
      for (const std::string& row : s.text())
        if (row.find("Terminar la sesi") != std::string::npos) return false;
      return true;
    }));
  } else {
    s.send_keys({"Enter"});
    s.send_text(e.go_on);
    ASSERT_TRUE(s.wait_for_text(e.after));
  }
  s.send_keys({"C-q"});
  s.send_text("s");
  s.send_keys({"Enter"});
  EXPECT_EQ(s.wait_exit(), 75);
  EXPECT_TRUE(s.modes_restored()) << s.terminal_modes();
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleSessionEnd, ::testing::ValuesIn(kExampleEnds),
                         [](const ::testing::TestParamInfo<ExampleEnd>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace session_e2e
