// The player and the example programs as a Unix user meets them: Ctrl-Z typed at a shell
// stops the player and fg brings it back drawn again; TIZAMAR_SILENT keeps every bell from
// the terminal and TIZAMAR_NO_BLINK every blink, looking at the bytes the terminal gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/bin_dir.hpp"
#include "e2e/tmux_session.hpp"
#include "support/scratch_dir.hpp"

using e2e::SessionOptions;
using e2e::TmuxSession;
using testing_support::ScratchDir;

namespace {

const std::string kBin = e2e::bin_dir();

// A lesson with a bell in its text, a blinking word, and a key prompt that beeps at a
// key other than Return.
const char* const kBellLesson =
    "w 1 h3 v3 t1\n"
    "\"Una campana:/7/ y una palabra que /f/parpadea/n/.\n"
    "k\n";

// The bytes the terminal got while `command` ran in the lesson's folder, with the
// environment given: once `ready` shows, `keys` are typed and the command must end.
std::string terminal_bytes(const std::string& command, const std::string& ready, const std::vector<std::string>& keys,
                           const std::vector<std::pair<std::string, std::string>>& env) {
  ScratchDir dir;
  dir.write("LECCION.LEC", kBellLesson);
  SessionOptions o = SessionOptions::sized(80, 25);
  o.cwd = dir.path();
  o.env = env;
  o.env.push_back({"PULSE_SERVER", "unix:" + dir / "no-server"});  // the bell, not the sound server
  // script(1) keeps a copy of everything written to its terminal.
  TmuxSession s("script -q -e -c " + e2e::shell_quote(command) + " " + e2e::shell_quote(dir / "typescript"), o);
  EXPECT_TRUE(s.started()) << s.error();
  EXPECT_TRUE(s.wait_for_text(ready)) << command;
  for (const std::string& k : keys) s.send_keys({k});
  EXPECT_EQ(s.wait_exit(), 0) << command;
  return dir.read("typescript");
}

std::string shell_output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

}  // namespace

TEST(UnixConventions, CtrlZAtAShellStopsThePlayerAndFgBringsItBackDrawnAgain) {
  SessionOptions o = SessionOptions::sized(80, 25);
  o.cwd = std::string(TIZAMAR_SOURCE_DIR) + "/curso";
  TmuxSession s("bash --norc --noprofile -i", o);
  ASSERT_TRUE(s.started()) << s.error();
  s.send_text("PS1='listo$ '; " + e2e::shell_quote(kBin + "/tizamar") + " n TIZAMAR.LEC");
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("Bienvenida"));
  s.send_keys({"C-c"});  // the break key: the player goes on
  s.send_keys({"C-z"});
  ASSERT_TRUE(s.wait_for_text("Stopped")) << "the shell did not see the player stop";
  EXPECT_EQ(s.number("alternate_on"), 0);
  s.send_text("fg");
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for([&] { return s.number("alternate_on") == 1; }));
  EXPECT_TRUE(s.wait_for_text("Bienvenida")) << "not drawn again";
  EXPECT_TRUE(s.wait_for_text("Lección de muestra"));
  EXPECT_TRUE(e2e::has_terminal_mode(s.terminal_modes(), "-icanon"));
  // Still playing: Return goes on through the lesson.
  const std::vector<std::string> before = s.text();
  s.send_keys({"Enter"});
  EXPECT_TRUE(s.wait_for([&] { return s.text() != before; }));
}

TEST(UnixConventions, SilentAndNoBlinkKeepBellsAndBlinkingFromTheTerminal) {
  using Env = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    Env env;
    bool bells;
    bool blinks;
  };
  const std::string player = e2e::shell_quote(kBin + "/tizamar") + " n LECCION.LEC";
  for (const Case& c : {Case{{}, true, true}, Case{{{"TIZAMAR_SILENT", "1"}}, false, true},
                        Case{{{"TIZAMAR_NO_BLINK", "1"}}, true, false},
                        Case{{{"TIZAMAR_SILENT", "0"}, {"TIZAMAR_NO_BLINK", ""}}, true, true}}) {
    const std::string what = c.env.empty() ? "no setting" : c.env.front().first + "=" + c.env.front().second;
    // The player: the text's bell, then a wrong key's.
    const std::string bytes = terminal_bytes(player, "parpadea", {"x", "Enter"}, c.env);
    ASSERT_NE(bytes.find("parpadea"), std::string::npos) << what;
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\a'), c.bells ? 2 : 0) << what;
    EXPECT_EQ(bytes.find("\033[5m") != std::string::npos, c.blinks) << what;  // xterm's blink
    // m3's menu rings at a key it does not take; F6 ends it.
    const std::string m3 = terminal_bytes(e2e::shell_quote(kBin + "/m3") + " ordena", "Seleccione", {"x", "F6"}, c.env);
    EXPECT_EQ(std::count(m3.begin(), m3.end(), '\a'), c.bells ? 1 : 0) << what;
  }
}

TEST(UnixConventions, SilentKeepsTheExampleProgramsBellsFromTheirOutput) {
  struct Case {
    std::string input;  // printf's format: an answer the program rings the bell at, then a good one
    std::string command;
  };
  for (const auto& [input, command] : {Case{"abc\\n5\\n", kBin + "/r1 parimpar"}, Case{"\\nhola\\n", kBin + "/r2 espejo"}}) {
    const std::string run = "printf '" + input + "' | ";
    const std::string loud = shell_output(run + command);
    const std::string quiet = shell_output(run + "TIZAMAR_SILENT=1 " + command);
    EXPECT_NE(loud.find('\a'), std::string::npos) << command;
    EXPECT_EQ(quiet.find('\a'), std::string::npos) << command;
    std::string without = loud;
    std::erase(without, '\a');
    EXPECT_EQ(quiet, without) << command << ": only the bells go";
  }
}
