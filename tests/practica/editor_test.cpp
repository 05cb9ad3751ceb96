// Which editor practica editar opens in each kind of system, what it says first, and what practica editor tells.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "practica_run.hpp"
#include "support/scratch_dir.hpp"

using testing_support::fixture_course;
using testing_support::PracticaRun;
using testing_support::run_practica;
using testing_support::ScratchDir;

namespace editor_test {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One system: the variables, the editors along PATH (each a script that records its
// name and arguments), links (`from` -> `to`, relative to the scratch folder), and
// what should follow.
struct EditorCase {
  // Also becomes the last part of the gtest name, so it must be unique and hold nothing but
  // letters, digits and underscores.
  const char* name;
  std::vector<std::string> settings;
  std::vector<std::string> programs;  // scripts made in programs/
  // An empty `to` makes `from` a real script instead of a link. A link's target is resolved from
  // the folder that holds the link, hence the leading `../` in the targets.
  std::vector<std::pair<std::string, std::string>> links;
  // Includes options that come from the variable, but not the exercise file, which the test
  // appends itself.
  std::string runs;                  // the script that should run, as it records itself
  std::vector<std::string> foreword;  // what editar says first; empty: nothing
  // Each is searched for as a substring, so neither order nor extra lines make a case fail.
  std::vector<std::string> told;      // lines of practica editor, "@" standing for the scratch folder
};

// gtest finds this by argument lookup, so it has to stay in the namespace of EditorCase; failures
// then show the case name rather than raw bytes.
void PrintTo(const EditorCase& c, std::ostream* os) { *os << c.name; }

// These two strings must stay above kEditorCases, which copies them while the globals of this file
// are initialised in order of definition.
const std::string kVimFirst = "Se abre vim. Para guardar y salir: pulse Esc, escriba :wq y pulse Return.\n";
const std::string kViLeave = "Para salir sin guardar: Esc, :q! y Return.\n";

// The cases walk down the order of preference: VISUAL, EDITOR, nano, the system's `editor` link,
// vi. Most also install an editor of lower rank, so a wrong order shows up as another name in the
// log.
const std::vector<EditorCase> kEditorCases = {
    {"VisualFirstAndUnknown",
     {"VISUAL=mi-editor --espera", "EDITOR=vim"},
     {"mi-editor", "vim", "nano"},
     {},
     "mi-editor [--espera]",
     {"Se abre mi-editor, el editor que indica la variable VISUAL.\n",
      "No conozco sus teclas: busque en su ayuda cómo guardar y salir.\n"},
     {"Su editor es mi-editor (@/bin/mi-editor).\n", "Lo elige la variable VISUAL.\n"}},
    {"EditorNext",
     {"VISUAL=", "EDITOR=emacs"},
     {"emacs", "nano"},
     {},
     "emacs",
     {"Se abre emacs. Para guardar: Ctrl+X y luego Ctrl+S.\n", "Para salir: Ctrl+X y luego Ctrl+C.\n"},
     {"Su editor es emacs (@/bin/emacs).\n", "Lo elige la variable EDITOR.\n"}},
    {"NanoWhenNeitherIsSet",
     {},
     {"nano", "vi"},
     {},
     "nano",
     {},
     {"Su editor es nano (@/bin/nano).\n", "Es el del curso: ni VISUAL ni EDITOR eligen otro.\n",
      "Para guardar: Ctrl+O y luego Return.\n", "Para salir: Ctrl+X.\n"}},
    {"TheSystemsEditorFollowedToVim",
     {},
     {"vi"},
     {{"real/vim.basic", ""}, {"alternatives/editor", "../real/vim.basic"}, {"bin/editor", "../alternatives/editor"}},
     "vim.basic",
     {kVimFirst, kViLeave},
     {"Su editor es vim (@/real/vim.basic).\n", "Es el editor del sistema, pues nano no está instalado.\n",
      "Para guardar y salir: pulse Esc, escriba :wq y pulse Return.\n", kViLeave}},
    {"NeverSensibleEditor",
     {},
     {"vi", "sensible-editor"},
     {{"bin/editor", "sensible-editor"}},
     "vi",
     {"Se abre vi. Para guardar y salir: pulse Esc, escriba :wq y pulse Return.\n", kViLeave},
     {"Su editor es vi (@/bin/vi).\n", "Es vi, pues no hay nano ni editor del sistema.\n"}},
    {"OnlyVi", {}, {"vi"}, {}, "vi", {"Se abre vi. ", kViLeave}, {"Su editor es vi (@/bin/vi).\n"}},
};

struct EditorChoiceTest : ::testing::TestWithParam<EditorCase> {};

TEST_P(EditorChoiceTest, OpensTheRightOneAndTellsItsKeys) {
  const EditorCase& c = GetParam();
  ScratchDir dir;
  const std::string log = dir / "editor.log";
  // The script's name is fixed when it is written, so one started through a link still records its
  // real name: bin/editor leads to `vim.basic` in the log. The first printf truncates the log, the
  // rest append. It keeps to shell built-ins because PATH will hold nothing but bin.
  const auto fake = [&](const std::string& path) {
    const std::string me = std::filesystem::path(path).filename().string();
    dir.script(path, "printf '%s' '" + me + "' > '" + log + "'\nfor a in \"$@\"; do printf ' [%s]' \"$a\" >> '" + log +
                         "'; done\necho >> '" + log + "'");
  };
  dir.mkdir("bin");
  for (const std::string& p : c.programs) fake("bin/" + p);
  for (const auto& [from, to] : c.links) {
    if (to.empty()) {
      fake(from);
      continue;
    }
    // The folder of the link has to exist first, while its target need not.
    std::filesystem::create_directories(std::filesystem::path(dir / from).parent_path());
    std::filesystem::create_symlink(to, dir / from);
  }
  std::vector<std::string> settings = c.settings;
  // An empty value counts as not set: EditorNext gives `VISUAL=` and expects EDITOR to decide.
  for (const std::string var : {"VISUAL=", "EDITOR="})  // unset unless the case sets it
    if (std::none_of(settings.begin(), settings.end(), [&](const std::string& s) { return s.starts_with(var); }))
      settings.push_back(var);
  // With bin alone on PATH, editors installed on the machine running the tests can't be picked.
  // `/` binds tighter than `+`, so the folder is joined before the prefix.
  settings.push_back("PATH=" + dir / "bin");
  const std::string workspace = dir / "tizamar";

  const PracticaRun told = run_practica({"editor"}, fixture_course(), workspace, settings);
  EXPECT_EQ(told.status, 0) << told.err;
  for (std::string line : c.told) {
    // Replaces the first "@" alone, so an expected line can hold one path.
    if (const auto at = line.find('@'); at != std::string::npos) line.replace(at, 1, dir.path());
    EXPECT_TRUE(has(told.out, line)) << line << "\nin:\n" << told.out;
  }
  EXPECT_LE(std::count(told.out.begin(), told.out.end(), '\n'), 4) << told.out;  // short enough for a lesson

  const PracticaRun edited = run_practica({"editar", "SUMA"}, fixture_course(), workspace, settings);
  EXPECT_EQ(edited.status, 0) << edited.err;
  // The whole log is compared, so the file must come last and as a single argument:
  // `VISUAL=mi-editor --espera` has to give `mi-editor [--espera] [.../suma.c]`, with SUMA turned
  // into its lower-case file name.
  EXPECT_EQ(dir.read("editor.log"), c.runs + " [" + workspace + "/suma.c]\n");
  for (const std::string& line : c.foreword) EXPECT_TRUE(has(edited.out, line)) << line << "\nin:\n" << edited.out;
  // Without this, a case with no foreword would accept any output, since the loop above checks
  // nothing.
  if (c.foreword.empty()) {
    EXPECT_EQ(edited.out, "");
  }
  // The search is case-sensitive, so the `pulse Return` in the vim instructions doesn't match.
  EXPECT_FALSE(has(edited.out, "Pulse Return")) << edited.out;  // no terminal: nothing to wait for
}

INSTANTIATE_TEST_SUITE_P(Systems, EditorChoiceTest, ::testing::ValuesIn(kEditorCases),
                         [](const ::testing::TestParamInfo<EditorCase>& c) { return std::string(c.param.name); });

}  // namespace editor_test
