// practica on a real terminal: vigilar's screen and keys and every way out of it, solucion's question, editar's wait before vi, paso's view.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/bin_dir.hpp"
#include "e2e/patience.hpp"
#include "e2e/tmux_session.hpp"
#include "support/scratch_dir.hpp"

using e2e::SessionOptions;
using e2e::TmuxSession;
using testing_support::ScratchDir;

namespace practica_terminal_test {

std::string fixture_course() { return std::string(TIZAMAR_SOURCE_DIR) + "/tests/practica/curso"; }

// practica with the fixture course and a workspace of its own, in tmux; with job
// control, as a learner's shell starts it, so that Ctrl+C reaches practica alone.
struct PracticaOnATerminal {
  ScratchDir dir;
  std::string workspace = dir.mkdir("tizamar");
  std::unique_ptr<TmuxSession> session;

  // `settings`: NAME=value words for practica alone (PATH among them).
  void start(const std::string& words, const std::string& settings = "") {
    SessionOptions options = SessionOptions::sized(80, 25);
    options.cwd = dir.path();
    options.env = {{"TIZAMAR_CURSO", fixture_course()}, {"TIZAMAR_WORKSPACE", workspace}};
    const std::string practica = settings + " " + e2e::shell_quote(e2e::bin_dir() + "/practica") + " " + words;
    session = std::make_unique<TmuxSession>("bash -c " + e2e::shell_quote("set -m; " + practica + "; exit $?"), options);
  }
  // practica itself, the one job of the session's bash; 0 when there is none.
  int practica_pid() {
    const std::vector<int> job = e2e::child_pids(session->command_pid());
    return job.size() == 1 ? job.front() : 0;
  }
  std::string screen() {
    std::string all;
    for (const std::string& row : session->text()) all += row + "\n";
    return all;
  }
};

std::string fixture(const std::string& exercise, const std::string& file) {
  return ScratchDir::read_file(fixture_course() + "/practicas/" + exercise + "/" + file);
}

struct WayOut {
  const char* name;
  const char* key;  // typed, or nullptr
  int signal;       // sent, or 0
  int status;
};

const WayOut kWaysOut[] = {
    {"Q", "q", 0, 0},
    {"CtrlC", "C-c", 0, 128 + SIGINT},
    {"Terminate", nullptr, SIGTERM, 128 + SIGTERM},
    {"HangUp", nullptr, SIGHUP, 128 + SIGHUP},
};

struct VigilarWayOut : ::testing::TestWithParam<WayOut> {};

// Keys one by one without echo while it watches; on a save the screen is cleared and
// the new report is at its top; every way out gives the terminal back as it was.
TEST_P(VigilarWayOut, TheScreenIsClearedOnASaveAndTheTerminalGivenBack) {
  const WayOut& way = GetParam();
  PracticaOnATerminal t;
  t.start("vigilar SUMA");
  ASSERT_TRUE(t.session->started()) << t.session->error();
  ASSERT_TRUE(t.session->wait_for_text("Use «practica pista SUMA»")) << t.screen();
  const std::string modes = t.session->terminal_modes();
  EXPECT_TRUE(e2e::has_terminal_mode(modes, "-icanon")) << modes;
  EXPECT_TRUE(e2e::has_terminal_mode(modes, "-echo")) << modes;
  EXPECT_TRUE(e2e::has_terminal_mode(modes, "isig")) << modes;  // Ctrl+C still interrupts

  t.dir.write("tizamar/suma.c", fixture("SUMA", "solucion.c"));
  ASSERT_TRUE(t.session->wait_for_text("✓ El siguiente ejercicio es COPIA")) << t.screen();
  EXPECT_EQ(t.session->row_text(1), "Vigilando suma.c: se prueba cada vez que lo guarde.") << t.screen();
  EXPECT_FALSE(t.session->wait_for_text("Pasó 0 de", 0)) << t.screen();  // the first report is gone

  if (way.key != nullptr) t.session->send_keys({way.key});
  if (way.signal != 0) {
    const int pid = t.practica_pid();
    ASSERT_GT(pid, 0);
    kill(pid, way.signal);
  }
  EXPECT_EQ(t.session->wait_exit(), way.status) << t.screen();
  EXPECT_TRUE(t.session->modes_restored()) << t.session->terminal_modes();
}

INSTANTIATE_TEST_SUITE_P(Practica, VigilarWayOut, ::testing::ValuesIn(kWaysOut),
                         [](const ::testing::TestParamInfo<WayOut>& w) { return std::string(w.param.name); });

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The state letter of /proc/PID/stat ('T' stopped), or 0.
char process_state(int pid) {
  const std::string stat = ScratchDir::read_file("/proc/" + std::to_string(pid) + "/stat");
  const auto end = stat.rfind(')');
  return end == std::string::npos || end + 2 >= stat.size() ? 0 : stat[end + 2];
}

// Stopped with Ctrl+Z, the shell gets its terminal back; after `fg` a q alone (no
// Return) leaves again, for the keys are taken one by one once more.
TEST(VigilarOnATerminal, AfterAStopAndFgItTakesKeysOneByOneAgain) {
  ScratchDir dir;
  SessionOptions options = SessionOptions::sized(80, 25);
  options.env = {{"TIZAMAR_CURSO", fixture_course()}, {"TIZAMAR_WORKSPACE", dir.mkdir("tizamar")}, {"PS1", "listo> "}};
  TmuxSession s("bash --norc --noprofile -i", options);
  ASSERT_TRUE(s.started()) << s.error();
  const auto prompts = [&](std::size_t n) {
    return s.wait_for([&] {
      std::string all;
      for (const std::string& row : s.text()) all += row + "\n";
      return count_of(all, "listo> ") >= n;
    });
  };
  ASSERT_TRUE(prompts(1));
  s.send_text(e2e::shell_quote(e2e::bin_dir() + "/practica") + " vigilar SUMA");
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("Use «practica pista SUMA»"));
  const std::vector<int> job = e2e::child_pids(s.command_pid());
  ASSERT_EQ(job.size(), 1u);
  s.send_keys({"C-z"});
  ASSERT_TRUE(prompts(1));  // the screen was cleared of the first
  s.send_text("fg");
  s.send_keys({"Enter"});
  ASSERT_TRUE(e2e::poll_until([&] { return process_state(job.front()) != 'T'; }));
  ASSERT_TRUE(s.wait_for_text("vigilar SUMA", e2e::kPatienceMs));
  s.send_text("q");
  EXPECT_TRUE(prompts(2));
  s.send_text("exit");
  s.send_keys({"Enter"});
  EXPECT_EQ(s.wait_exit(), 0);
}

enum class Before { kNothing, kAFailure, kAPass };

struct SolucionCase {
  const char* name;
  Before before;
  const char* answer;  // typed before Return; nullptr: no question expected
  bool shown;
};

const SolucionCase kSolucionCases[] = {
    {"NeverTriedYes", Before::kNothing, "s", true},
    {"NeverTriedSiWithAccent", Before::kNothing, "Sí", true},
    {"NeverTriedReturn", Before::kNothing, "", false},
    {"NeverTriedNo", Before::kNothing, "n", false},
    {"AfterAFailure", Before::kAFailure, nullptr, true},
    {"AfterAPass", Before::kAPass, nullptr, true},
};

struct SolucionOnATerminal : ::testing::TestWithParam<SolucionCase> {};

TEST_P(SolucionOnATerminal, AsksBeforeAFirstAttemptOnly) {
  const SolucionCase& c = GetParam();
  PracticaOnATerminal t;
  if (c.before != Before::kNothing) {
    // An attempt as the learner makes one: the starting file fails, the solution passes.
    t.dir.write("tizamar/suma.c", fixture("SUMA", c.before == Before::kAPass ? "solucion.c" : "inicio.c"));
    int status = -1;
    e2e::run_to_end({e2e::bin_dir() + "/practica", "probar", "SUMA"}, &status,
                    {{"TIZAMAR_CURSO", fixture_course()}, {"TIZAMAR_WORKSPACE", t.workspace}});
    ASSERT_EQ(status, c.before == Before::kAPass ? 0 : 1);
  }
  t.start("solucion SUMA");
  ASSERT_TRUE(t.session->started()) << t.session->error();
  if (c.answer != nullptr) {
    ASSERT_TRUE(t.session->wait_for_text("Aún no lo ha intentado: ¿ver la solución? (s/N)")) << t.screen();
    if (*c.answer != '\0') t.session->send_text(c.answer);
    t.session->send_keys({"Enter"});
  }
  EXPECT_EQ(t.session->wait_exit(), 0) << t.screen();
  const std::string screen = t.screen();
  EXPECT_EQ(screen.find("int main") != std::string::npos, c.shown) << screen;
  if (c.answer == nullptr) {
    EXPECT_EQ(screen.find("(s/N)"), std::string::npos) << screen;
  }
  if (!c.shown) {
    EXPECT_NE(screen.find("Inténtelo antes con «practica probar SUMA»"), std::string::npos) << screen;
  }
  if (c.before == Before::kAPass) {
    EXPECT_NE(screen.find("Ya lo ha superado. Otra forma de escribirlo (suma.c):"), std::string::npos) << screen;
  }
}

INSTANTIATE_TEST_SUITE_P(Practica, SolucionOnATerminal, ::testing::ValuesIn(kSolucionCases),
                         [](const ::testing::TestParamInfo<SolucionCase>& c) { return std::string(c.param.name); });

// Before vi the learner reads how to leave it: the editor opens only after Return.
TEST(EditarOnATerminal, ViOpensAfterItsKeysAreReadAndReturnPressed) {
  PracticaOnATerminal t;
  const std::string log = t.dir / "vi.log";
  t.dir.script("bin/vi", "echo \"$@\" > '" + log + "'");
  t.start("editar SUMA", "PATH=" + e2e::shell_quote(t.dir / "bin") + " VISUAL= EDITOR=");
  ASSERT_TRUE(t.session->started()) << t.session->error();
  ASSERT_TRUE(t.session->wait_for_text("Pulse Return para abrirlo.")) << t.screen();
  EXPECT_NE(t.screen().find("Para guardar y salir: pulse Esc, escriba :wq y pulse Return."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(log));
  t.session->send_keys({"Enter"});
  EXPECT_EQ(t.session->wait_exit(), 0) << t.screen();
  EXPECT_EQ(ScratchDir::read_file(log), t.workspace + "/suma.c\n");
}

// The step view in a terminal: the keys move through the steps, the last one tells how the
// program ended, and q gives the terminal back as it was.
TEST(PasoOnATerminal, TheKeysMoveThroughTheStepsAndQGivesTheTerminalBack) {
  PracticaOnATerminal t;
  t.dir.write("tizamar/dos.c",
              "#include <stdio.h>\nint doble(int n)\n{\n    int d = n * 2;\n    return d;\n}\n"
              "int main(void)\n{\n    int x = doble(4);\n    printf(\"%d\\n\", x);\n    return 0;\n}\n");
  t.start("paso dos.c");
  ASSERT_TRUE(t.session->started()) << t.session->error();
  ASSERT_TRUE(t.session->wait_for_text("Paso 1 de ")) << t.screen();
  EXPECT_EQ(t.session->number("alternate_on"), 1);
  EXPECT_NE(t.screen().find("   9\u25ba     int x = doble(4);"), std::string::npos) << t.screen();
  t.session->send_keys({"Right"});
  ASSERT_TRUE(t.session->wait_for_text("Paso 2 de ")) << t.screen();
  EXPECT_NE(t.screen().find("doble, línea 4"), std::string::npos) << t.screen();
  EXPECT_NE(t.screen().find("n = 4"), std::string::npos) << t.screen();
  t.session->send_keys({"Up"});  // out of doble: back in main, past the call's line
  ASSERT_TRUE(t.session->wait_for_text("main, línea 10")) << t.screen();
  EXPECT_NE(t.screen().find("x = 8"), std::string::npos) << t.screen();
  t.session->send_keys({"End"});
  ASSERT_TRUE(t.session->wait_for_text("El programa terminó con el estado 0.")) << t.screen();
  EXPECT_NE(t.screen().find("\n 8 "), std::string::npos) << "its output: " << t.screen();
  t.session->send_text("2");
  t.session->send_keys({"Enter"});
  ASSERT_TRUE(t.session->wait_for_text("Paso 2 de ")) << t.screen();
  t.session->send_keys({"F1"});
  ASSERT_TRUE(t.session->wait_for_text("Teclas del paso a paso")) << t.screen();
  t.session->send_keys({"Escape"});
  ASSERT_TRUE(t.session->wait_for([&] { return t.screen().find("Teclas del paso a paso") == std::string::npos; }));
  t.session->send_text("q");
  EXPECT_EQ(t.session->wait_exit(), 0) << t.screen();
  EXPECT_TRUE(t.session->modes_restored()) << t.session->terminal_modes();
  EXPECT_EQ(t.session->wait_for_format("#{alternate_on}", "0"), "0");
}

}  // namespace practica_terminal_test
