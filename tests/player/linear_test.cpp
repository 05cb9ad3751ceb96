// The linear forms of the script commands: a lesson played through a voice of typed lines, and what it says.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/process.hpp"
#include "platform/text/cp437.hpp"
#include "player/state/linear.hpp"
#include "support/headless_player.hpp"
#include "support/scratch_dir.hpp"

namespace linear_test {

using testing_support::HeadlessPlayer;
using testing_support::RunEnd;
using testing_support::RunResult;
using testing_support::ScopedCwd;
using testing_support::ScopedEnv;

// Says into a transcript (UTF-8), echoing each typed line after its prompt as a terminal would.
class ScriptedVoice final : public player::LineVoice {
 public:
  // The lines go into a deque because read_line() takes them off the front one at a time.
  explicit ScriptedVoice(std::vector<std::string> typed) : typed_(typed.begin(), typed.end()) {}
  // The player speaks in code page 437 and the transcript is UTF-8, so the expected texts can be
  // written as plain literals. Each said line gets its own line end here; ask() adds none, so a
  // typed line lands right after its prompt.
  void say(std::string_view line) override { transcript += cp437::to_utf8(std::string(line)) + "\n"; }
  void ask(std::string_view prompt) override { transcript += cp437::to_utf8(std::string(prompt)); }
  void bell() override { transcript += "\a"; }
  // An empty queue stands for the end of the input, and then nothing is echoed: the transcript
  // stops just after the prompt, as "(Return sigue) " without a line end in the last case.
  // Otherwise the echo is added in UTF-8 as typed, and the player gets the code page 437 form.
  std::optional<std::string> read_line() override {
    if (typed_.empty()) return std::nullopt;
    std::string line = typed_.front();
    typed_.pop_front();
    transcript += line + "\n";
    return cp437::from_utf8(line);
  }
  std::string transcript;

 private:
  std::deque<std::string> typed_;
};

// Expected before the first prompt of a lesson and again after a typed ?, but not before the later
// prompts.
constexpr const char* kKeys =
    "Teclas, cada una sola en su línea: Return solo sigue, < atrás, > adelante, ? ayuda, . vuelve al menú.\n";

struct Case {
  const char* name;
  const char* lesson;
  // One entry for each line read, in UTF-8. An empty string is a bare Return; a list that runs out
  // is the end of the input.
  std::vector<std::string> typed;
  std::string said;
  int exit_code = 0;
  // Null means the case does not check the answer.
  const char* answer = nullptr;  // the window's answer when the input ran out
};

// Gives a std::string so that the table can join it to literals with +, which two plain literals
// do not allow.
std::string keys() { return kKeys; }

// Each lesson holds one script command per line. In the menu case "3" lies outside 1 to 2, so the
// bell and the range come before the same prompt again; "2" is then taken, and the text under "i
// 2" is said. In the question cases "a" accepts "  PRINTF" for printf, blanks and capitals
// ignored, while "A" refuses "PRINTF".
const Case kCases[] = {
    {"text, titles and markup that only colours drop out",
     "t Curso de C\nw 1 h3 v3 t1\n/t Saludo\n\"Hola /h/mundo/n/, /16/ flecha\n\"\n\"\n\"Una línea más ancha que las demás, y mucho\n"
     "\"Tras /c4/dos/n/ vacías\n> y sigue\nk\n",
     {""},
     "Curso de C\n\nSaludo\nHola mundo, ► flecha\n\nUna línea más ancha que las demás, y mucho\nTras dos vacías y sigue\n" + keys() + "(Return sigue) \n"},
    {"a menu is a numbered list with the chosen item, answered with its number",
     "w 1 h3 v3 t1\n\"Escoja una de estas:\n\"/r0/1. Uno\n\"2. Dos\n\"Pie\nm 2 s1 d1\ni 2\n\"Eligió dos\nk\ne\n",
     {"3", "2", ""},
     "Escoja una de estas:\n1. Uno\n2. Dos\nPie\nElegida: 1. Uno\n" + keys() +
         "Número de la opción y Return (1 a 2): 3\n\aNo hay esa opción: teclee un número de 1 a 2.\n"
         "Número de la opción y Return (1 a 2): 2\nEligió dos\n(Return sigue) \n"},
    {"> with d0 leaves the menu choosing none",
     "w 1 h3 v3 t1\n\"/r0/Sí\n\"No\nm 2 s1 d0\n",
     {">"},
     "1. Sí\n2. No\nElegida: 1. Sí\n" + keys() + "Número de la opción y Return (1 a 2): >\n",
     0, "0"},
    {"a question ends in its prompt; a wrong answer is told and asked again",
     "w 1 h3 v3 t1\n\"¿Qué función escribe?\n\"Respuesta: /r0/\na :printf\n",
     {"puts", "  PRINTF"},
     "¿Qué función escribe?\n" + keys() + "Respuesta: puts\n\aLa respuesta no es correcta. Lea atentamente la "
         "pregunta y teclee todos los caracteres exactamente. No olvide los posibles espacios.\n"
         "Respuesta:   PRINTF\nCorrecto.\n",
     0, "1"},
    {"A tells the case apart; > gives the question up and shows the answer",
     "w 1 h3 v3 t1\n\"Escriba el nombre:\n\"/r0/\nA :printf\n",
     {"PRINTF", ">"},
     "Escriba el nombre:\n" + keys() + "Respuesta: PRINTF\n\aEn esta ocasión es importante la diferencia entre mayúsculas y minúsculas. "
              "Vuelva a teclear la respuesta con mayor atención.\nRespuesta: >\nLa respuesta es: printf\n",
     0, "1"},
    {"a free answer takes any line but an empty one, and a blank before < answers <",
     "w 1 h3 v3 t1\n\"Operador: /r0/\na ?x\n",
     {"", " <"},
     keys() + "Operador: \n\aOperador:  <\n", 0, "0"},
    {"a named key is asked for in words; other lines ring the bell",
     "w 1 h3 v3 t1\n\"Pulse s\nk 's\n\"Hecho\nk\n",
     {"x", "S", ""},
     "Pulse s\n" + keys() + "(Teclee s y Return) x\n\a(Teclee s y Return) S\nHecho\n(Return sigue) \n"},
    {"< goes back to the prompt before, and its window's text is said again",
     "w 1 h3 v3 t1\n\"Primera\nk\nc\nw 1 h3 v3 t1\n\"Segunda\nk\nc\n\"Fin\n",
     {"", "<", "", ""},
     "Primera\n" + keys() + "(Return sigue) \n\nSegunda\n(Return sigue) <\n\nPrimera\n(Return sigue) \n\n"
         "Segunda\n(Return sigue) \n Fin\n"},
    {"? says the key words again, then the help",
     "w 1 h3 v3 t1\n\"Texto\nk\n",
     {"?"},
     "Texto\n" + keys() + "(Return sigue) ?\n" + keys() +
         "Ayuda\nPulse Return para continuar,\no pulse una de estas teclas:\n\n ←    Vuelve al punto anterior\n"
         " →    Pasa al punto siguiente\n Esc  Vuelve al menú anterior\n\n(Pulse Return para salir) \n"},
    {"an error is a line with the bell, and any line ends the player",
     "w 1 h3 v3 t1\n\"Antes\nm 0 zz\n",
     {""},
     "Antes\n\a- Parámetros incorrectos:\n   m 0 zz\n(Return termina)\n\n", 1},
    {"a pause takes no time and says nothing; the input's end ends the lesson",
     "w 1 h3 v3 t1\n\"Uno\nd 60000\n\"Dos\nk\n\"Nunca\n",
     {},
     "Uno\nDos\n" + keys() + "(Return sigue) "},
};

TEST(LinearCommands, EachCommandSaysWhatItShows) {
  for (const Case& c : kCases) {
    // A player and a voice for each case, so that no window, answer or unread line passes from one
    // lesson to the next.
    HeadlessPlayer h;
    ScriptedVoice voice(c.typed);
    // Only the address is handed over, before play(), so the voice has to live until the lesson
    // has ended.
    h.player.linear = &voice;
    const auto result = h.play(c.lesson);
    // The whole transcript is compared, so the order of texts, prompts, echoes and bells counts,
    // and so do the blanks at line ends.
    EXPECT_EQ(voice.transcript, c.said) << c.name;
    EXPECT_EQ(result.exit_code, c.exit_code) << c.name;
    if (c.answer != nullptr) {
      EXPECT_EQ(h.player.win().answer, c.answer) << c.name;
    }
  }
}

TEST(LinearCommands, AListingIsPagedWithLineNumbersAndQLeaves) {
  HeadlessPlayer h;
  // The lesson names the listing without a folder, so it is looked for in the current one. This h
  // only lends its folder; the lessons are played by the players made in the loop.
  ScopedCwd cwd{h.dir.path()};
  std::string text;
  for (int i = 1; i <= 23; ++i) text += "linea " + std::to_string(i) + "\n";
  h.dir.write("NOTA.TXT", text);
  // Numbers are set right in four columns with two blanks after them: 7 gives "   7  linea 7" and
  // 21 gives "  21  linea 21". The width is computed unsigned, so numbers must stay below 10000.
  auto numbered = [](int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i) {
      std::string n = std::to_string(i);
      out += std::string(4 - n.size(), ' ') + n + "  linea " + n + "\n";
    }
    return out;
  };
  struct Paging {
    std::vector<std::string> typed;
    std::string said;
  };
  // Both ways start alike: the window's text, the count of lines and a first page of 20.
  const std::string head = "Texto del listado\nListado NOTA.TXT, 23 líneas:\n" + numbered(1, 20);
  // With 23 lines, Return at the first prompt brings 21 to 23 and then the closing prompt. A q at
  // the first prompt skips both, and the lesson goes on with its next command.
  for (const Paging& c : {Paging{{"", ""}, head + "(Return: más líneas; q deja el listado) \n" + numbered(21, 23) +
                                               "Fin del listado. (Return sigue) \nDespués\n"},
                          Paging{{"q"}, head + "(Return: más líneas; q deja el listado) q\nDespués\n"}}) {
    HeadlessPlayer run;
    ScriptedVoice voice(c.typed);
    run.player.linear = &voice;
    run.play("w 1 h3 v3 t1\n\"Texto del listado\nl t1 NOTA.TXT\n\"Después\n");
    EXPECT_EQ(voice.transcript, c.said);
  }
}

TEST(LinearCommands, AProgramRunsAfterWhatWasWrittenIsSaidAndRAsksForReturnAsALine) {
  HeadlessPlayer h;
  testing_support::ScratchDir bin;
  ScopedEnv path{"PATH", bin.path() + ":/usr/bin:/bin"};
  // The program writes to a file, so the test can see that it ran without its output mixing with
  // the transcript. Its status 3 is looked for in the window's answer at the end.
  bin.script("prog", "echo corrió > " + (bin / "ran") + "\nexit 3");
  // In order: Return for the pause after "- /r prog", R to run the program from the listing, and q
  // to leave it.
  ScriptedVoice voice({"", "R", "q"});
  h.player.linear = &voice;
  h.dir.write("P.C", "int main;\n");
  ScopedCwd cwd{h.dir.path()};
  h.play("w 1 h3 v3 t1\n\"Antes\n- /r prog\nl t1 P.C prog\n");
  EXPECT_EQ(bin.read("ran"), "corrió\n");
  // "Antes" has to come before the pause, so text still waiting in the window is said before the
  // program takes over. The closing prompt appears twice because R comes back to it, and one line
  // is counted as "1 línea".
  EXPECT_EQ(voice.transcript, "Antes\n(pulse Return para continuar) \nListado P.C, 1 línea:\n   1  int main;\n"
                              "Fin del listado. (Return sigue; R lo ejecuta) R\n"
                              "Fin del listado. (Return sigue; R lo ejecuta) q\n");
  EXPECT_EQ(h.player.win().answer, "3");
}

// A program that ends the course's session (Ctrl-Q in an example program) ends a linear
// player at once too: with the session's status when it is nested, else with 0.
TEST(LinearCommands, AProgramThatEndsTheSessionEndsThePlayer) {
  // Depth 0 is the outermost player, 1 a nested one.
  for (const int depth : {0, 1}) {
    HeadlessPlayer h;
    testing_support::ScratchDir bin;
    ScopedEnv path{"PATH", bin.path() + ":/usr/bin:/bin"};
    bin.script("prog", "exit " + std::to_string(platform::kEndSessionStatus));
    ScriptedVoice voice({""});
    h.player.linear = &voice;
    h.player.depth = depth;
    const RunResult r = h.play("- /r prog\n\"Después\nk\n");
    EXPECT_EQ(r.end, RunEnd::kExit) << depth;
    // A nested player passes the status on, so that the player around it can end as well; the
    // outermost one turns it into a plain 0.
    EXPECT_EQ(r.exit_code, depth == 0 ? 0 : platform::kEndSessionStatus) << depth;
    // The command after the program must not be reached.
    EXPECT_EQ(voice.transcript.find("Después"), std::string::npos) << voice.transcript;
  }
}

}  // namespace linear_test
