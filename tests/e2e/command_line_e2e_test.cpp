// The programs' command lines as a shell user meets them: --help and --version on standard
// output with status 0, a bad word or option named on standard error with plain line ends,
// the example programs' listing for any other name, the player's defined start-up failures
// in their own form.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/bin_dir.hpp"
#include "e2e/tmux_session.hpp"
#include "support/scratch_dir.hpp"

using testing_support::ScratchDir;

namespace command_line_e2e {

enum class Compare { kWhole, kStart };

struct Expected {
  std::string text;
  Compare compare;
};
Expected whole(std::string text) { return {std::move(text), Compare::kWhole}; }
Expected start(std::string text) { return {std::move(text), Compare::kStart}; }

void expect(const std::string& got, const Expected& expected, const char* stream) {
  if (expected.compare == Compare::kWhole)
    EXPECT_EQ(got, expected.text) << stream;
  else
    EXPECT_TRUE(got.starts_with(expected.text)) << stream << ":\n" << got;
}

struct Outcome {
  std::string out;
  std::string err;
  int status;
};

// The program of this build run in `dir` under a UTF-8 locale, without input, each output
// stream kept apart.
Outcome run(const ScratchDir& dir, const std::string& program, const std::vector<std::string>& words) {
  std::string command = "cd " + e2e::shell_quote(dir.path()) + " && LC_ALL=C.UTF-8 exec " + e2e::shell_quote(e2e::bin_dir() + "/" + program);
  for (const std::string& word : words) command += " " + e2e::shell_quote(word);
  command += " </dev/null 2>" + e2e::shell_quote(dir / "stderr");
  Outcome outcome{"", "", -1};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return outcome;
  }
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.out.append(buffer, n);
  const int status = ::pclose(pipe);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.err = dir.read("stderr");
  return outcome;
}

const std::string kBanner = "\n\n          +++  Tizamar, curso de programación en C, del equipo Tizamar  +++\n";

}  // namespace command_line_e2e

using namespace command_line_e2e;

TEST(CommandLine, HelpVersionAndBadWordsOfEveryProgram) {
  ScratchDir dir;
  dir.write("LECCION.LEC", "\"hola\nk\n");
  const struct {
    const char* program;
    std::vector<std::string> words;
    Expected out;
    Expected err;
    int status;
  } cases[] = {
      {"tizamar", {"--help"}, start("Empleo: TIZAMAR [bcgdn-] [<fichero>]\n\nReproduce una lección"), whole(""), 0},
      {"tizamar", {"--version"}, whole("tizamar " TIZAMAR_VERSION "\n\n VORM 1.4.1 esp - 29 Aug 1990\n Tizamar esp.1 - 28 Jan 1991\n"),
       whole(""), 0},
      {"tizamar", {"--bogus"}, whole(""), whole("tizamar: opción desconocida --bogus (tizamar --help las explica)\n"), 2},
      {"tizamar", {"--from"}, whole(""), whole("tizamar: --from necesita una etiqueta\n"), 2},
      {"tizamar", {"n", "LECCION.LEC"}, whole(""),
       whole("tizamar: Tizamar necesita un terminal de texto: la entrada estándar no es un terminal.\n"), 1},
      // The player's own start-up failure, which a lesson's author knows, keeps its form.
      {"tizamar", {"a", "b", "c"}, whole("\n\r- Empleo: TIZAMAR [bcgdn-] [<fichero>] \n\r"), whole(""), 1},
      {"m3", {"--help"}, start(kBanner), whole(""), 0},
      {"r1", {"--help", "PRIMOS"}, start(kBanner), whole(""), 0},
      {"r2", {"--help"}, start(kBanner), whole(""), 0},
      {"m3", {"--version"}, whole("m3 " TIZAMAR_VERSION "\n"), whole(""), 0},
      {"r1", {"--version"}, whole("r1 " TIZAMAR_VERSION "\n"), whole(""), 0},
      {"r2", {"--version"}, whole("r2 " TIZAMAR_VERSION "\n"), whole(""), 0},
      {"m3", {"bogus"}, start(kBanner), whole(""), 1},
      {"r2", {"-h"}, start(kBanner), whole(""), 1},
      {"r1", {"--HELP"}, start(kBanner), whole(""), 1},
      {"practica", {"--help"}, start(kBanner), whole(""), 0},
      {"practica", {"--version"}, whole("practica " TIZAMAR_VERSION "\n"), whole(""), 0},
      {"practica", {"bogus"}, whole(""), start("practica: «bogus» no es una orden de practica.\n" + kBanner), 2},
      {"practica", {}, whole(""), start("practica: falta la orden.\n" + kBanner), 2},
  };
  for (const auto& c : cases) {
    std::string line = c.program;
    for (const std::string& word : c.words) line += " " + word;
    SCOPED_TRACE(line);
    const Outcome r = run(dir, c.program, c.words);
    expect(r.out, c.out, "standard output");
    expect(r.err, c.err, "standard error");
    EXPECT_EQ(r.status, c.status);
  }
  // The help is the whole listing that a missing name gets.
  for (const char* program : {"m3", "r1", "r2"}) {
    SCOPED_TRACE(program);
    const Outcome help = run(dir, program, {"--help"});
    const Outcome listing = run(dir, program, {});
    EXPECT_EQ(help.out, listing.out);
    EXPECT_EQ(listing.status, 1);
  }
  EXPECT_EQ(run(dir, "practica", {"--help"}).out, run(dir, "practica", {"lista", "de", "más"}).err.substr(
                                                       std::string("practica: sobra «de»: «lista» va sola.\n").size()));
}
