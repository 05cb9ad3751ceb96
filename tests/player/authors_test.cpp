// Playing a lesson from a label and replaying it headless: the screens written at each wait, the keys file, the exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/run/startup.hpp"
#include "support/scratch_dir.hpp"

using testing_support::ScratchDir;

namespace {

// Runs the player's main function in process with hooks that collect its output in strings, so a
// test can check exit status, screens and messages without a terminal. A test hands replay() a
// lesson and a keys file, which become command-line words for run(). The output then lies in out,
// where lines(), between_screens() and shows() read it. Both strings only grow, so each run needs
// a fresh Replay for its counts to hold.
struct Replay {
  ScratchDir dir;
  std::string out;
  std::string err;

  int run(const std::vector<std::string>& words) {
    player::StartupHooks hooks;
    hooks.open_display = [](std::string&) -> platform::Host* {
      ADD_FAILURE() << "a replay opens no display";
      return nullptr;
    };
    // Console and standard output share one string, which keeps their relative order; errors stay
    // apart so they cannot upset the line counts.
    hooks.write_console = [&](std::string_view t) { out += t; };
    hooks.write_out = [&](std::string_view t) { out += t; };
    hooks.write_err = [&](std::string_view t) { err += t; };
    hooks.find_lesson = [] { return std::nullopt; };
    return player::player_main(words, hooks);
  }
  // Replays the lesson with the keys file's text.
  int replay(const std::string& lesson, const std::string& keys, std::vector<std::string> before = {}) {
    // Extra options go in front of the fixed words, and the lesson's path comes last.
    before.insert(before.end(), {"--replay", dir.write("TECLAS", keys), "n", dir.write("L.LEC", lesson)});
    return run(before);
  }
  // The output's lines.
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    std::size_t start = 0;
    // Only text closed by a newline counts as a line; an unfinished tail is dropped.
    for (std::size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
      v.push_back(out.substr(start, nl - start));
    return v;
  }
  // Lines that are neither screen rows nor empty: the key separators and marker lines.
  std::vector<std::string> between_screens() const {
    std::vector<std::string> v;
    for (const std::string& l : lines())
      if (l.starts_with("=== ") || l.starts_with("[")) v.push_back(l);
    return v;
  }
  bool shows(const std::string& text) const { return out.find(text) != std::string::npos; }
};

const char* const kLesson =
    "t Mi lección\n"
    "w 1 h3 v3 t1\n"
    "\"Primera línea de la ventana, bastante larga\n"
    "/3\n"
    "- /r M3 ORDENA 5\n"
    "i 0\n"
    "\"el programa dio 0\n"
    "e\n"
    "k\n"
    "\"¿Qué función? /r0/\n"
    ": ls -l\n"
    "a :printf\n"
    "i 1\n"
    "\"bien\n"
    "e\n"
    "k\n";

}  // namespace

TEST(Replay, WritesTheScreenAtEveryWaitWithTheKeyThatFollowsAndRunsNothing) {
  Replay r;
  // The comment and the blank line give no key. The quoted text is one entry and the Return that
  // submits it another, so four entries remain for four waits.
  EXPECT_EQ(r.replay(kLesson, "Return\n# the answer\n\"printf\"\nReturn\n\nReturn\n"), 0) << r.err;
  EXPECT_EQ(r.between_screens(), (std::vector<std::string>{"[ejecutaría: /r M3 ORDENA 5]", "=== Return",
                                                           "[ejecutaría: ls -l]", "=== \"printf\"", "=== Return",
                                                           "=== Return"}));
  // Four waits of 25 rows each, the keys between them.
  EXPECT_EQ(r.lines().size(), 4u * 25u + 6u);
  EXPECT_TRUE(r.shows("Mi lección"));
  // Though no command runs, the i 0 branch is taken, as if the program had ended with 0.
  EXPECT_TRUE(r.shows("el programa dio 0"));
  EXPECT_TRUE(r.shows("bien"));
}

TEST(Replay, EndsWith3WhenTheKeysRunOutAndTheLessonStillWaits) {
  Replay r;
  EXPECT_EQ(r.replay(kLesson, "Return\n"), 3);
  EXPECT_EQ(r.between_screens(), (std::vector<std::string>{"[ejecutaría: /r M3 ORDENA 5]", "=== Return", "[ejecutaría: ls -l]"}));
  // Two screens, two markers and one separator: the second screen is written before the missing
  // key ends the run, so it has no separator after it.
  EXPECT_EQ(r.lines().size(), 2u * 25u + 3u);
}

TEST(Replay, AFatalReportIsWrittenAndEndsWith1WithoutTakingAKey) {
  Replay r;
  // The jump to a missing label stops the lesson before its k, so the Return stays unused and no
  // separator appears.
  EXPECT_EQ(r.replay("w 1 h3 v3 t1\n\"Hola\nx nada\nk\n", "Return\n"), 1);
  EXPECT_TRUE(r.between_screens().empty());
  ASSERT_EQ(r.lines().size(), 25u);
  EXPECT_NE(r.lines()[23].find("- Etiqueta no encontrada: nada"), std::string::npos) << r.out;
}

TEST(Replay, WithAttributesEachScreenIsFollowedByItsAttributes) {
  Replay r;
  EXPECT_EQ(r.replay("w 1 h3 v3 t1\n\"/h/Hola\nk\n", "Return\n", {"--attributes"}), 0);
  const std::vector<std::string> lines = r.lines();
  // 25 text rows, 25 attribute rows and one separator; attributes start at index 25, two hex
  // digits per cell.
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[25].substr(0, 4), "0E0E");  // the header box, yellow on black
  EXPECT_EQ(lines[50], "=== Return");
}

TEST(Replay, KeysFilesAndOptionsThatCannotBeUsedEndWith2) {
  const struct {
    const char* what;
    std::vector<std::string> words;
    std::string keys;
    const char* says;
  } cases[] = {
      {"an unknown key", {}, "Return\nIntro\n", "línea 2: tecla desconocida «Intro»"},
      {"a missing keys file", {"--replay", "/no/such/TECLAS", "n"}, "", "no puedo leer el fichero de teclas"},
      {"an unknown long option", {"--desde", "x"}, "", "opción desconocida --desde"},
      {"--from without its label", {"--from"}, "", "--from necesita una etiqueta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Replay r;
    // The lesson waits once, so the first Return would be enough to finish it; status 2 shows that
    // the bad second line is refused anyway.
    const int code = c.words.empty() ? r.replay("k\n", c.keys) : r.run(c.words);
    EXPECT_EQ(code, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST(FromLabel, RunsTheTypesAndTitleAboveThenPlaysFromTheLabelAndGoingBackStopsThere) {
  Replay r;
  const std::string lesson =
      "# 2 f 14,1,0 t 15,4 n 15,1 h 1,7\n"
      "t Título de la lección\n"
      "w 1 h3 v3 t1\n"
      "\"no se ve\n"
      "k\n"
      "@medio\n"
      "w 1 h3 v3 t2\n"
      "\"desde el medio\n"
      "k\n";
  // Left uses up the only key, and the label's second wait then ends with 3. MEDIO finds @medio,
  // so case does not matter.
  EXPECT_EQ(r.replay(lesson, "Left\n", {"--attributes", "--from", "MEDIO"}), 3);
  const std::vector<std::string> lines = r.lines();
  ASSERT_EQ(lines.size(), 2u * 50u + 1u);
  EXPECT_FALSE(r.shows("no se ve"));
  EXPECT_TRUE(r.shows("Título de la lección"));
  // The window of type 2: text 15 on 1, on both screens: Left at the first prompt
  // after the label plays the label again instead of the lesson's start.
  const std::size_t row = 11;
  // A found flag rather than a column: the assertion stops the test if the row lacks the text.
  const std::size_t col = lines[row].find("desde") == std::string::npos ? 0 : 1;
  ASSERT_EQ(col, 1u) << r.out;
  // Background 1 and text 15 give 1F; three in a row mean three adjacent cells.
  EXPECT_NE(lines[25 + row].find("1F1F1F"), std::string::npos) << lines[25 + row];
  EXPECT_EQ(lines[51 + row], lines[row]);
  EXPECT_EQ(lines[51 + 25 + row], lines[25 + row]);
}

TEST(FromLabel, AMissingLabelIsTheStatusLineReport) {
  Replay r;
  EXPECT_EQ(r.replay("@uno\nk\n", "Return\n", {"--from", "dos"}), 1);
  EXPECT_TRUE(r.shows("- Etiqueta no encontrada: dos")) << r.out;
}
