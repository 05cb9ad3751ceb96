// PALABRA, a program of the example file R2: two players each guess the word the other wrote.
#include "examples/r2/programs.hpp"

#include <array>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/text/ascii.hpp"
#include "examples/common/stdio.hpp"
#include "examples/common/text_input.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;

namespace examples::r2 {

namespace {

struct Player {
  std::string name;   // 3 to 20 characters, the first a capital when it is a letter
  std::string word;   // what this player must guess: 8 to 16 letters a to z
  std::string shown;  // the word with a '.' for every letter not yet uncovered
  std::string tried;  // the letters proposed so far, each once
};

enum class TurnResult { Missed, Hit, Complete, Quit };

constexpr char kQuitMark = 0;
constexpr int kColumnWidth = 40;
constexpr int kRuleWidth = 78;

std::array<Player, 2> players;


// Writes the prompt and a blank, then reads a line until its length lies within the
// limits (an empty line never does).
std::string read_sized_line(std::string_view prompt, std::size_t fewest, std::size_t most) {
  for (;;) {
    put(prompt);
    put(" ");
    std::string line = read_text_line();
    if (line.size() >= fewest && line.size() <= most) return line;
    putf("\n- de %d a %d caracteres.\a\n\n", static_cast<int>(fewest), static_cast<int>(most));
  }
}

// 25 line ends scroll everything off a 25-line screen.
void blank_screen() { put(std::string(25, '\n')); }

void pad_with(int count, char c) {
  if (count > 0) put(std::string(static_cast<std::size_t>(count), c));
}

// Writes a text in player 0's column and pads it to where player 1's column starts.
void put_left_column(const std::string& text) {
  put(text);
  pad_with(kColumnWidth - static_cast<int>(text.size()), ' ');
}

void show_progress() {
  put_left_column("   " + players[0].name + ": " + players[0].shown);
  put(players[1].name + ": " + players[1].shown + "\n\n");
  put_left_column("   (probadas: " + players[0].tried + ")");
  put("(probadas: " + players[1].tried + ")\n\n");
}

char read_letter(Player& p) {
  for (;;) {
    show_progress();
    std::string answer = read_sized_line(p.name + ", prueba una letra (\"basta\" para salir):", 1, 5);
    put("\n");
    lower_text(answer);
    if (answer == "basta") return kQuitMark;

    const char letter = answer[0];
    if (!ascii::is_lower(letter)) {
      put("- Debes escribir una letra,  no acentuada.\a\n"_cp);
      put("\n");
    } else if (p.tried.find(letter) != std::string::npos) {
      putf("- Ya has probado la letra %c.\a\n\n", letter);
    } else {
      return letter;
    }
  }
}

TurnResult play_turn(Player& p) {
  const char letter = read_letter(p);
  if (letter == kQuitMark) return TurnResult::Quit;
  p.tried += letter;
  if (p.word.find(letter) == std::string::npos) {
    putf("- ¡La letra '%c' no está en la  palabra que hay que adivinar!\a\n\n"_cp.data(), letter);
    return TurnResult::Missed;
  }
  for (std::size_t i = 0; i < p.word.size(); ++i)
    if (p.word[i] == letter) p.shown[i] = letter;
  return p.shown == p.word ? TurnResult::Complete : TurnResult::Hit;
}

void show_winner(int winner) {
  pad_with(kRuleWidth, '-');
  put("\n\n");
  show_progress();
  pad_with(kRuleWidth, '-');
  put("\n\n");

  const std::string banner = "||   ¡"_cp.data() + players[winner].name + " gana la partida!   ||";
  const int inner = static_cast<int>(banner.size()) - 4;
  put("   ++");
  pad_with(inner, '=');
  put("++\a\n");
  put("   ||");
  pad_with(inner, ' ');
  put("||\a\n");
  put("   " + banner + "\a\n");
  put("   ||");
  pad_with(inner, ' ');
  put("||\a\n");
  put("   ++");
  pad_with(inner, '=');
  put("++\a\n\n");

  const Player& other = players[1 - winner];
  put("   (la palabra de " + other.name + " era \"" + other.word + "\").\n\n");
}

void read_names() {
  for (int n = 0; n < 2; ++n) {
    std::string name = read_sized_line("Nombre del jugador n. " + std::to_string(n + 1) + ":", 3, 20);
    lower_text(name);
    if (ascii::is_lower(name[0])) name[0] = ascii::to_upper(name[0]);
    players[n].name = name;
    put("\n");
  }
}

// The writer types the word that the guesser must find; the screen is blanked after it.
void read_word(const Player& writer, Player& guesser) {
  const std::string prompt = writer.name + ", escribe la palabra que "_cp.data() + guesser.name +
                             "\ndeberá adivinar ("_cp.data() + guesser.name + ", ¡no mires!) :"_cp.data();
  for (;;) {
    std::string word = read_sized_line(prompt, 8, 16);
    lower_text(word);
    bool letters_only = true;
    for (char c : word) letters_only = letters_only && ascii::is_lower(c);
    if (letters_only) {
      guesser.word = word;
      break;
    }
    put("\n- Sólo se pueden utilizar letras no acentuadas.\a\n"_cp);
    put("\n");
  }
  blank_screen();
}

}  // namespace

int palabra(int /*argc*/, char** /*argv*/) {
  blank_screen();
  putf("%60s", "- Palabra: un desafío entre dos jugadores -\n\n"_cp.data());
  put("Reglas:\n\n"
      "- Cada jugador escribe una palabra que el otro deberá adivinar,\n"
      "  después se juega introduciendo por turno una letra.\n\n"
      "- Si la letra está en la palabra, se muestra y se tiene derecho\n"
      "  a otro intento.\n\n"
      "- Gana quien consiga descubrir antes la palabra entera.\n\n"_cp);
  put("\n");
  std::srand(static_cast<unsigned>(std::time(nullptr)));

  read_names();
  read_word(players[0], players[1]);
  read_word(players[1], players[0]);
  for (Player& p : players) {
    p.shown.assign(p.word.size(), '.');
    p.tried.clear();
  }

  int current = std::rand() % 2;  // the player before the first: play starts with the other
  for (;;) {
    current = 1 - current;
    TurnResult result;
    do result = play_turn(players[current]);
    while (result == TurnResult::Hit);
    if (result == TurnResult::Complete) {
      show_winner(current);
      break;
    }
    if (result == TurnResult::Quit) {
      put("- De acuerdo, interrumpo esta apasionante partida.\n");
      put("\n");
      break;
    }
  }
  put("¡Adiós!"_cp);
  put("\n");
  flush_output();
  return 0;
}

}  // namespace examples::r2
