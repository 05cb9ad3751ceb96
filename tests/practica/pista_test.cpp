// practica pista: one hint more each time, kept in the progress across runs, then the last again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "practica/progress.hpp"
#include "practica_run.hpp"
#include "support/scratch_dir.hpp"

using testing_support::fixture_course;
using testing_support::PracticaRun;
using testing_support::run_practica;
using testing_support::ScratchDir;

namespace pista_test {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct PistaTest : ::testing::Test {
  ScratchDir dir;
  std::string workspace = dir / "tizamar";
  PracticaRun run(const std::vector<std::string>& words) { return run_practica(words, fixture_course(), workspace); }
  std::string progress_line(const std::string& exercise) {
    const std::string text = ScratchDir::read_file(workspace + "/" + practica::kProgressFileName);
    const std::size_t at = text.find("\n" + exercise + " ");
    return at == std::string::npos ? "" : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
  }
};

// SUMA of the test course has three hints: the idea, the functions, nearly the code.
TEST_F(PistaTest, HintsAdvanceAreKeptAndStopAtTheLast) {
  struct Stage {
    const char* heading;
    const char* hint_part;
    const char* what_next;
  };
  const Stage stages[] = {
      {"Pista 1 de 3 para SUMA:", "dos variables int", "Quedan 2: «practica pista SUMA» muestra la siguiente."},
      {"Pista 2 de 3 para SUMA:", "scanf lee los números", "Queda 1: «practica pista SUMA» muestra la siguiente."},
      {"Pista 3 de 3 para SUMA:", "scanf(\"%d %d\", &a, &b)", "Es la última pista."},
      {"Pista 3 de 3 para SUMA:", "scanf(\"%d %d\", &a, &b)", "Es la última pista."},  // the last again
  };
  int seen = 0;
  for (const Stage& s : stages) {
    // Each run is a process of its own: the stage comes from the progress file.
    const PracticaRun r = run({"pista", seen % 2 ? "suma" : "SUMA"});
    SCOPED_TRACE(s.heading);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind(std::string(s.heading) + "\n\n", 0), 0u) << r.out;
    EXPECT_TRUE(has(r.out, s.hint_part)) << r.out;
    EXPECT_TRUE(has(r.out, std::string("\n") + s.what_next + "\n")) << r.out;
    ++seen;
  }
  EXPECT_FALSE(has(run({"pista", "SUMA"}).out, "dos variables int"));  // one hint a time, not all so far
  EXPECT_EQ(progress_line("SUMA"), "SUMA no 0 3");
}

// Hints and tests share the exercise's line: neither loses what the other wrote.
TEST_F(PistaTest, TheStageLivesBesideTheAttempts) {
  dir.write(std::string("tizamar/") + practica::kProgressFileName, "SUMA no 2\n");  // written before hints counted
  PracticaRun r = run({"pista", "SUMA"});
  EXPECT_TRUE(has(r.out, "Pista 1 de 3")) << r.out;
  EXPECT_EQ(r.err, "");  // three fields are no damage
  EXPECT_EQ(progress_line("SUMA"), "SUMA no 2 1");
  r = run({"probar", "SUMA"});  // inicio.c fails: one more failure, the stage stays
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(progress_line("SUMA"), "SUMA no 3 1");
  EXPECT_TRUE(has(run({"pista", "SUMA"}).out, "Pista 2 de 3"));
}

// An exercise with one hint shows it as it always did, with no stages to count.
TEST_F(PistaTest, OneHintIsShownPlain) {
  for (int i = 0; i < 2; ++i) {
    const PracticaRun r = run({"pista", "COPIA"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Pista para COPIA:\n\nAbra los dos ficheros con fopen", 0), 0u) << r.out;
    EXPECT_FALSE(has(r.out, "de 1")) << r.out;
    EXPECT_FALSE(has(r.out, "última")) << r.out;
  }
}

TEST_F(PistaTest, UnknownExerciseRecordsNothing) {
  const PracticaRun r = run({"pista", "RESTA"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(has(r.err, "no hay ningún ejercicio llamado RESTA")) << r.err;
  EXPECT_FALSE(std::filesystem::exists(workspace));
}

}  // namespace pista_test
