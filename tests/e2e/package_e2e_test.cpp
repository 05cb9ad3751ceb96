// The Debian package as a learner gets it: unpacked into a scratch root, it holds the
// programs, the course, the documents and the manual pages, says what it depends on, and
// its player plays the installed course in a terminal, lessons in a second installed player,
// and runs the example programs from where the package put them.
// `make test` names the package in TIZAMAR_PACKAGE; without it these tests are skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/tmux_session.hpp"
#include "support/scratch_dir.hpp"

using e2e::SessionOptions;
using e2e::TmuxSession;
using testing_support::ScratchDir;

namespace {

// What a shell command writes on its standard output; fails the test when it fails.
std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << command;
  return out;
}

struct InstalledPackage : ::testing::Test {
  std::string package;
  ScratchDir root;

  void SetUp() override {
    const char* named = std::getenv("TIZAMAR_PACKAGE");
    if (named == nullptr || *named == '\0') GTEST_SKIP() << "no package named in TIZAMAR_PACKAGE (make package-test)";
    package = named;
    output_of("dpkg-deb -x " + e2e::shell_quote(package) + " " + e2e::shell_quote(root.path()));
  }
  std::string field(const std::string& name) const {
    return output_of("dpkg-deb -f " + e2e::shell_quote(package) + " " + name);
  }
};

}  // namespace

TEST_F(InstalledPackage, HoldsTheProgramsTheCourseAndTheDocumentsAndSaysWhatItNeeds) {
  for (const char* program :
       {"usr/bin/tizamar", "usr/bin/practica", "usr/libexec/tizamar/m3", "usr/libexec/tizamar/r1", "usr/libexec/tizamar/r2"})
    EXPECT_EQ(::access((root / std::string(program)).c_str(), X_OK), 0) << program;
  for (const char* file :
       {"usr/share/tizamar/curso/CURSO.LEC", "usr/share/tizamar/curso/fuentes/ordena.c",
        "usr/share/tizamar/curso/practicas/INDICE", "usr/share/doc/tizamar/README",
        "usr/share/doc/tizamar/copyright", "usr/share/doc/tizamar/changelog.Debian.gz",
        "usr/share/man/man1/tizamar.1.gz", "usr/share/man/man1/practica.1.gz", "usr/share/man/man5/tizamar-lec.5.gz"})
    EXPECT_TRUE(std::filesystem::is_regular_file(root / std::string(file))) << file;
  // The learner's quick start sends them to the example programs where the package put them.
  const std::string readme = root.read("usr/share/doc/tizamar/README");
  EXPECT_NE(readme.find("/usr/libexec/tizamar/m3 ordena"), std::string::npos) << readme;
  EXPECT_EQ(field("Package"), "tizamar\n");
  EXPECT_EQ(field("Version"), "1.0.0-1\n");
  const std::string depends = field("Depends");
  for (const char* library : {"libc6", "libstdc++6", "libtinfo6"})
    EXPECT_NE(depends.find(library), std::string::npos) << depends;
  const std::string recommends = field("Recommends");
  for (const char* package_name : {"libpulse0", "gcc", "gdb", "nano"})
    EXPECT_NE(recommends.find(package_name), std::string::npos) << recommends;
}

TEST_F(InstalledPackage, PlaysTheInstalledCourseAndItsLessonsInTheInstalledPlayer) {
  const std::string bin = root / "usr/bin";
  SessionOptions o = SessionOptions::sized(80, 25);
  o.cwd = root / "usr/share/tizamar/curso";
  // As if installed: its folder first on PATH, so a lesson's `- TIZAMAR` and the menu's
  // practica are the installed ones, even with the package installed on this machine too;
  // the learner's workspace in the scratch root. (PATH is set in the command: tmux gives a
  // new session its client's PATH.)
  o.env = {{"HOME", root / "home"}, {"TIZAMAR_WORKSPACE", root / "home/tizamar"}};
  TmuxSession s("PATH=" + e2e::shell_quote(bin + ":/usr/bin:/bin") + " " + e2e::shell_quote(bin + "/tizamar"), o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("presenta:")) << "no opening sequence";
  s.send_keys({"Space"});
  ASSERT_TRUE(s.wait_for_text("¡Bienvenido!"));
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("Las teclas del curso"));
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("Menú del curso"));
  s.send_keys({"Down", "Enter"});
  ASSERT_TRUE(s.wait_for_text("Tres lecciones que aplican"));
  s.send_keys({"Down", "Enter"});
  ASSERT_TRUE(s.wait_for_text("Lección: Números")) << "the lesson did not start";
  const std::vector<int> children = e2e::child_pids(s.command_pid());
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(children.front()) + "/exe"),
            std::filesystem::path(bin + "/tizamar"));
}

TEST_F(InstalledPackage, TheInstalledPlayerRunsTheExampleProgramsFromTheirOwnFolder) {
  // Not on PATH, beside practica, as installed: the player finds them in libexec/tizamar.
  const std::string bin = root / "usr/bin";
  root.write("leccion/EJEMPLO.LEC", "- /c/r M3\n");
  SessionOptions o = SessionOptions::sized(80, 25);
  o.cwd = root / "leccion";
  o.env = {{"HOME", root / "home"}};
  TmuxSession s("PATH=" + e2e::shell_quote(bin + ":/usr/bin:/bin") + " " + e2e::shell_quote(bin + "/tizamar") + " n EJEMPLO.LEC", o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("M3 ORDENA")) << "m3 did not run";
  s.send_keys({"Enter"});
  EXPECT_EQ(s.wait_exit(), 0);
}
