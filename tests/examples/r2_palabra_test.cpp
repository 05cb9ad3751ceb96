// PALABRA: the opening and its checks, the letter prompt, a game won, "basta", end of input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/transcript.hpp"
#include "support/run_process.hpp"

using testing_support::Transcript;
using testing_support::bin_path;
using testing_support::run_process;

namespace {

// Plays the palabra program of r2 from typed input and compares the whole output. The player who
// starts is drawn at random, so the expected text cannot be fixed beforehand: first_player reads
// the name from the real output, and the tests then either put it in place of '@' or choose
// between two complete transcripts. The strings here are the pieces those transcripts are joined
// from.
const std::string kScroll(25, '\n');  // the blanked screen
// Built from kScroll, which must stay declared above it: strings at this level are initialised in
// the order of their declaration. The same holds for kAnaEvaNames and kAnaEvaWords below.
const std::string kOpening = kScroll + std::string(15, ' ') +
                             "- Palabra: un desafío entre dos jugadores -\n\n"
                             "Reglas:\n\n"
                             "- Cada jugador escribe una palabra que el otro deberá adivinar,\n"
                             "  después se juega introduciendo por turno una letra.\n\n"
                             "- Si la letra está en la palabra, se muestra y se tiene derecho\n"
                             "  a otro intento.\n\n"
                             "- Gana quien consiga descubrir antes la palabra entera.\n\n"
                             "\n";
const std::string kName1 = "Nombre del jugador n. 1: ";
const std::string kName2 = "Nombre del jugador n. 2: ";
// Follows a refused name, and the same player's prompt then comes again. The rows try 2, 21 and
// 200 characters against the limits 3 and 20.
const std::string kNameLength = "\n- de 3 a 20 caracteres.\a\n\n";
const std::string kWordLength = "\n- de 8 a 16 caracteres.\a\n\n";
// An answer at the letter prompt may have up to 5 characters, just enough for "basta"; "bastante"
// is refused. After this message the prompt returns at once, without the board.
const std::string kLetterLength = "\n- de 1 a 5 caracteres.\a\n\n";
const std::string kOnlyLetters = "\n- Sólo se pueden utilizar letras no acentuadas.\a\n\n";
// Unlike a wrong length, this refusal shows the board again before the prompt. The player keeps
// the turn.
const std::string kNotALetter = "- Debes escribir una letra,  no acentuada.\a\n\n";
const std::string kAnaWrites = "Ana, escribe la palabra que Eva\ndeberá adivinar (Eva, ¡no mires!) : ";
const std::string kEvaWrites = "Eva, escribe la palabra que Ana\ndeberá adivinar (Ana, ¡no mires!) : ";
const std::string kAnaEvaNames = kName1 + "\n" + kName2 + "\n";
// The blanked screen after an accepted word moves it out of the other player's sight.
const std::string kAnaEvaWords = kAnaWrites + kScroll + kEvaWrites + kScroll;
// The board before any letter. A player's column shows the word that player must guess, a dot for
// each hidden letter, and below it the letters tried. It fits games where both words have 8
// letters.
const std::string kPalabraStart =
    "   Ana: ........                        Eva: ........\n\n"
    "   (probadas: )                         (probadas: )\n\n";
// Leaving with "basta" is a normal end with status 0; the words are not revealed.
const std::string kQuit = "- De acuerdo, interrumpo esta apasionante partida.\n\n¡Adiós!\n";

// The letter prompt of whoever plays first: the first player is drawn at random.
const std::string kFirst = "@, prueba una letra (\"basta\" para salir): ";

// The name in the first letter prompt of a transcript, or "" when play never began.
std::string first_player(const std::string& out) {
  // The first match is the opening turn; later prompts may carry the other name.
  const std::size_t prompt = out.find(", prueba una letra");
  if (prompt == std::string::npos) return "";
  // The name runs from the start of the prompt's line to the comma: "\nAna, prueba una letra"
  // gives "Ana". Without an earlier line end, npos + 1 wraps to 0 and the name would start at the
  // beginning of the output.
  const std::size_t line = out.rfind('\n', prompt);
  return out.substr(line + 1, prompt - line - 1);
}

// Works on its own copy of the text, so the rows stay as written. Text without '@' comes back
// unchanged, as for the rows where play does not begin.
std::string with_first_player(std::string text, const std::string& name) {
  // The search restarts at the beginning after each replacement, so the loop ends only if the name
  // itself contains no '@'.
  for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, name);
  return text;
}

// The names are either two, the players as the program writes them, or none when input ends before
// the first letter prompt. The check below reads both entries once the list is not empty.
struct GameRow {
  Transcript transcript;  // '@' stands for the name of the player asked first
  std::vector<std::string> names;
};

}  // namespace

// Covers what comes before real play: limits and refusals for names, words and letters, leaving
// with "basta" in either case, and input ending at several points.
TEST(Palabra, OpeningChecksLetterPromptAndBasta) {
  // Far longer than a name may be, yet it must bring just one refusal: the rest of the line may
  // not be read as further answers.
  const std::string line_of_200(200, 'x');
  // In the row on words, the first two fail by length, 7 and 17 letters. The next four have 8 or 9
  // characters, so only the check for unaccented letters can refuse them. The word Eva writes is
  // the one Ana guesses, so in the row with the longest name its 16 dots stand in the first
  // column.
  const std::vector<GameRow> rows = {
      {{"Basta at the first letter", "ana\neva\ncocoloco\nlocococo\nBasta\n",
        kOpening + kAnaEvaNames + kAnaEvaWords + kPalabraStart + kFirst + "\n" + kQuit, 0},
       {"Ana", "Eva"}},
      {{"names: too short, too long, longer than the line buffer, then lowered and capitalised",
        "an\nabcdefghijklmnopqrstu\n" + line_of_200 + "\nANA MARIA\neva\ncocoloco\nlocococo\nbasta\n",
        kOpening + kName1 + kNameLength + kName1 + kNameLength + kName1 + kNameLength + kName1 + "\n" +
            kName2 + "\n" +
            "Ana maria, escribe la palabra que Eva\ndeberá adivinar (Eva, ¡no mires!) : " + kScroll +
            "Eva, escribe la palabra que Ana maria\ndeberá adivinar (Ana maria, ¡no mires!) : " + kScroll +
            "   Ana maria: ........                  Eva: ........\n\n"
            "   (probadas: )                         (probadas: )\n\n" +
            kFirst + "\n" + kQuit,
        0},
       {"Ana maria", "Eva"}},
      // 3 + 20 + 2 + 16 characters reach column 41: player 1's column follows at once.
      {{"the longest name and word", "abcdefghijklmnopqrst\neva\ncocoloco\nabcdefghijklmnop\nbasta\n",
        kOpening + kAnaEvaNames +
            "Abcdefghijklmnopqrst, escribe la palabra que Eva\ndeberá adivinar (Eva, ¡no mires!) : " +
            kScroll +
            "Eva, escribe la palabra que Abcdefghijklmnopqrst\n"
            "deberá adivinar (Abcdefghijklmnopqrst, ¡no mires!) : " +
            kScroll +
            "   Abcdefghijklmnopqrst: ................Eva: ........\n\n"
            "   (probadas: )                         (probadas: )\n\n" +
            kFirst + "\n" + kQuit,
        0},
       {"Abcdefghijklmnopqrst", "Eva"}},
      {{"words: 7 and 17 letters, a blank, a digit, an accented letter, ñ",
        "ana\neva\ncocoloc\ncocolococolococoo\ncoco loco\ncocoloc0\nacordeón\nmontañas\ncocoloco\n"
        "locococo\nbasta\n",
        kOpening + kAnaEvaNames + kAnaWrites + kWordLength + kAnaWrites + kWordLength + kAnaWrites +
            kOnlyLetters + kAnaWrites + kOnlyLetters + kAnaWrites + kOnlyLetters + kAnaWrites +
            kOnlyLetters + kAnaWrites + kScroll + kEvaWrites + kScroll + kPalabraStart + kFirst + "\n" + kQuit,
        0},
       {"Ana", "Eva"}},
      {{"letter prompt: empty, too long, a digit, an accented letter",
        "ana\neva\ncocoloco\nlocococo\n\nbastante\n1\ná\nbasta\n",
        kOpening + kAnaEvaNames + kAnaEvaWords + kPalabraStart + kFirst + kLetterLength + kFirst +
            kLetterLength + kFirst + "\n" + kNotALetter + kPalabraStart + kFirst + "\n" + kNotALetter + kPalabraStart +
            kFirst + "\n" + kQuit,
        0},
       {"Ana", "Eva"}},
      {{"end of input at the first name", "", kOpening + kName1 + "\n", 1}, {}},
      {{"end of input after a refused name", "an\n", kOpening + kName1 + kNameLength + kName1 + "\n", 1},
       {}},
      {{"end of input at the second word", "ana\neva\ncocoloco\n",
        kOpening + kAnaEvaNames + kAnaWrites + kScroll + kEvaWrites + "\n", 1},
       {}},
      {{"end of input at the first letter", "ana\neva\ncocoloco\nlocococo\n",
        kOpening + kAnaEvaNames + kAnaEvaWords + kPalabraStart + kFirst + "\n", 1},
       {"Ana", "Eva"}},
  };
  for (const GameRow& row : rows) {
    const Transcript& t = row.transcript;
    // Names the row in the message of a failed check.
    SCOPED_TRACE(t.label);
    const auto result = run_process(bin_path("r2"), {"palabra"}, t.input);
    const std::string first = first_player(result.out);
    // An empty list asserts that no letter prompt was written at all.
    if (row.names.empty()) {
      EXPECT_EQ(first, "");
    } else {
      // Checks the name before it goes into the expected text. Otherwise whatever stood before the
      // prompt would be copied there and would match itself.
      EXPECT_TRUE(first == row.names[0] || first == row.names[1]) << "first player: " << first;
    }
    EXPECT_EQ(result.out, with_first_player(t.out, first));
    EXPECT_EQ(result.exit_code, t.exit_code);
  }
}

// Both words hold the letters c, o and l only, and the letters typed serve whoever
// starts: the first player misses h (typed as "hola"), the second is refused 1 and
// misses x, the first is refused h again (typed H), then uncovers o in four places and
// c, keeping the turn, and wins with l.
TEST(Palabra, AGameWonByWhoeverStarts) {
  // The last seven lines are answers at the letter prompt. The words cocoloco and locococo hold
  // the same letters with the l elsewhere, so o, c and l in that order win for either player, with
  // l completing the word.
  const std::string input = "ana\neva\nCocoLoco\nlocococo\nhola\n1\nx\nH\no\nc\nl\n";
  const std::string opening = kOpening + kAnaEvaNames + kAnaEvaWords;
  // Frames the final board above and below.
  const std::string rule(78, '-');
  // A miss passes the turn, while a refused character, a repeated letter and a hit keep it. The
  // repeated h is not added to the letters tried. Ana's column goes from .o.o.o.o to .ocococo and
  // then locococo. The closing line gives the loser's unsolved word: Eva's is cocoloco, which Ana
  // typed as CocoLoco, so capitals are lowered.
  const std::string ana_starts =
      opening + kPalabraStart +
      "Ana, prueba una letra (\"basta\" para salir): \n"
      "- ¡La letra 'h' no está en la  palabra que hay que adivinar!\a\n\n"
      "   Ana: ........                        Eva: ........\n\n"
      "   (probadas: h)                        (probadas: )\n\n"
      "Eva, prueba una letra (\"basta\" para salir): \n" +
      kNotALetter +
      "   Ana: ........                        Eva: ........\n\n"
      "   (probadas: h)                        (probadas: )\n\n"
      "Eva, prueba una letra (\"basta\" para salir): \n"
      "- ¡La letra 'x' no está en la  palabra que hay que adivinar!\a\n\n"
      "   Ana: ........                        Eva: ........\n\n"
      "   (probadas: h)                        (probadas: x)\n\n"
      "Ana, prueba una letra (\"basta\" para salir): \n"
      "- Ya has probado la letra h.\a\n\n"
      "   Ana: ........                        Eva: ........\n\n"
      "   (probadas: h)                        (probadas: x)\n\n"
      "Ana, prueba una letra (\"basta\" para salir): \n"
      "   Ana: .o.o.o.o                        Eva: ........\n\n"
      "   (probadas: ho)                       (probadas: x)\n\n"
      "Ana, prueba una letra (\"basta\" para salir): \n"
      "   Ana: .ocococo                        Eva: ........\n\n"
      "   (probadas: hoc)                      (probadas: x)\n\n"
      "Ana, prueba una letra (\"basta\" para salir): \n" +
      rule + "\n\n"
      "   Ana: locococo                        Eva: ........\n\n"
      "   (probadas: hocl)                     (probadas: x)\n\n" +
      rule + "\n\n"
      "   ++===========================++\a\n"
      "   ||                           ||\a\n"
      "   ||   ¡Ana gana la partida!   ||\a\n"
      "   ||                           ||\a\n"
      "   ++===========================++\a\n\n"
      "   (la palabra de Eva era \"cocoloco\").\n\n"
      "¡Adiós!\n";
  // Written out in full because changing the names is not enough: Ana stays in the left column
  // whoever starts, so the tried letters change sides, and the winner now uncovers cocoloco, by
  // way of coco.oco.
  const std::string eva_starts =
      opening + kPalabraStart +
      "Eva, prueba una letra (\"basta\" para salir): \n"
      "- ¡La letra 'h' no está en la  palabra que hay que adivinar!\a\n\n"
      "   Ana: ........                        Eva: ........\n\n"
      "   (probadas: )                         (probadas: h)\n\n"
      "Ana, prueba una letra (\"basta\" para salir): \n" +
      kNotALetter +
      "   Ana: ........                        Eva: ........\n\n"
      "   (probadas: )                         (probadas: h)\n\n"
      "Ana, prueba una letra (\"basta\" para salir): \n"
      "- ¡La letra 'x' no está en la  palabra que hay que adivinar!\a\n\n"
      "   Ana: ........                        Eva: ........\n\n"
      "   (probadas: x)                        (probadas: h)\n\n"
      "Eva, prueba una letra (\"basta\" para salir): \n"
      "- Ya has probado la letra h.\a\n\n"
      "   Ana: ........                        Eva: ........\n\n"
      "   (probadas: x)                        (probadas: h)\n\n"
      "Eva, prueba una letra (\"basta\" para salir): \n"
      "   Ana: ........                        Eva: .o.o.o.o\n\n"
      "   (probadas: x)                        (probadas: ho)\n\n"
      "Eva, prueba una letra (\"basta\" para salir): \n"
      "   Ana: ........                        Eva: coco.oco\n\n"
      "   (probadas: x)                        (probadas: hoc)\n\n"
      "Eva, prueba una letra (\"basta\" para salir): \n" +
      rule + "\n\n"
      "   Ana: ........                        Eva: cocoloco\n\n"
      "   (probadas: x)                        (probadas: hocl)\n\n" +
      rule + "\n\n"
      "   ++===========================++\a\n"
      "   ||                           ||\a\n"
      "   ||   ¡Eva gana la partida!   ||\a\n"
      "   ||                           ||\a\n"
      "   ++===========================++\a\n\n"
      "   (la palabra de Ana era \"locococo\").\n\n"
      "¡Adiós!\n";

  const auto result = run_process(bin_path("r2"), {"palabra"}, input);
  const std::string first = first_player(result.out);
  // Stops the test here, since the choice below would take any other name, or none, for Eva.
  ASSERT_TRUE(first == "Ana" || first == "Eva") << result.out;
  EXPECT_EQ(result.out, first == "Ana" ? ana_starts : eva_starts);
  EXPECT_EQ(result.exit_code, 0);
}
