// The command operand readers shared by the handlers and the lesson checker.
#include "player/script/operands.hpp"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "platform/text/ascii.hpp"
#include "player/script/scan.hpp"
#include "player/state/colour_scheme.hpp"
#include "player/state/lesson.hpp"

namespace player {

namespace {

// Turns the text after a command letter into a small operand record, one reader per command. Each
// reader matches the text against the forms its command accepts, by Scan patterns or by the first
// character after the blanks, and returns the record filled in. A bad operand is reported through
// the record itself, with ok false and a Spanish explanation in why, so the readers neither stop
// the program nor touch the screen. Callers must therefore look at ok before using the other
// fields.
bool in_range(int value, int low, int high) { return value >= low && value <= high; }

// Takes the record as read so far and keeps its fields, so a refusal can still carry what was
// understood.
template <typename R>
R refused(R r, std::string why) {
  r.ok = false;
  r.why = std::move(why);
  return r;
}

// For example, range_text("h", 1, 5) gives "h debe ir de 1 a 5".
std::string range_text(const char* what, int low, int high) {
  return std::string(what) + " debe ir de " + std::to_string(low) + " a " + std::to_string(high);
}

// An operand of one letter, the first character after the blanks: one of `allowed`
// (where "nothing" is the end of the line, 0).
template <typename Read>
Read read_letter(const char* operand, char Read::*letter, std::initializer_list<char> allowed,
                 const char* refusal) {
  // The member pointer says which field gets the letter, and the field is set even when the letter
  // is refused.
  Read r;
  const char* s = operand;
  r.*letter = skip_blanks(s);
  if (std::find(allowed.begin(), allowed.end(), r.*letter) == allowed.end()) return refused(r, refusal);
  return r;
}

}  // namespace

WindowOperand read_window_operand(const char* operand) {
  WindowOperand w;
  // The count of converted fields tells the forms apart: "2 a h10 v5 t3" stops here after the 2,
  // because an a stands where h is expected, and goes on to the absolute pattern.
  const int relative = Scan(operand)(" %d h%d v%d t%d", &w.number, &w.h, &w.v, &w.type);
  if (relative == 4 && in_range(w.h, 1, 5) && in_range(w.v, 1, 5) && in_range(w.type, 1, kWindowTypeCount)) return w;
  // What a relative operand got wrong, told before the absolute form is tried.
  std::string why;
  if (relative == 4) {
    if (!in_range(w.h, 1, 5)) why = range_text("h", 1, 5) + " (o use la forma absoluta «w N a hH vV tT»)";
    else if (!in_range(w.v, 1, 5)) why = range_text("v", 1, 5) + " (o use la forma absoluta «w N a hH vV tT»)";
    else why = range_text("el tipo de ventana t", 1, kWindowTypeCount);
  }
  WindowOperand a;
  a.absolute = true;
  const int absolute = Scan(operand)(" %d a h%d v%d t%d", &a.number, &a.h, &a.v, &a.type);
  if (absolute == 4 && in_range(a.h, 1, 75) && in_range(a.v, 4, 19) && in_range(a.type, 1, kWindowTypeCount))
    return a;
  if (absolute == 4) {
    if (!in_range(a.h, 1, 75)) why = "en la forma absoluta, " + range_text("h", 1, 75);
    else if (!in_range(a.v, 4, 19)) why = "en la forma absoluta, " + range_text("v", 4, 19);
    else why = range_text("el tipo de ventana t", 1, kWindowTypeCount);
  }
  // Reached with an empty reason only when neither form yielded its four numbers; a range message
  // found above is more precise and is kept.
  if (why.empty()) why = "se espera «w N hH vV tT» (h y v de 1 a 5) o «w N a hH vV tT»";
  return refused(w, why);
}

SlashOperand read_slash_operand(const char* operand) {
  SlashOperand r;
  const char* s = operand;
  const char sub = skip_blanks(s);
  // At the end of the line there is no character to pass, and stepping on would leave the string.
  if (sub != '\0') ++s;
  skip_blanks(s);
  if (sub >= '0' && sub <= '9') return r;  // rows reserved for the w line above
  if (sub == 't') {
    r.kind = SlashOperand::Kind::kTitle;
    r.title = s;
    return r;
  }
  return refused(r, "tras «/» va un número de filas o «t» y un título; para escribir «/» en el texto use «\"//»");
}

ReservedRows read_reserved_rows(const char* operand) {
  ReservedRows r;
  int reserved = 0;
  // No number is not a refusal: a title line such as "/t Menú" also comes through here from
  // size_window and must not fail. Only a number below 1 is refused.
  if (Scan(operand)(" %d", &reserved) != 1) return r;
  if (reserved <= 0) return refused(r, "las filas reservadas con «/» deben ser 1 o más");
  r.rows = reserved;
  return r;
}

// With "/cr prog a  b" both flags are set and the words are prog, a and b. Other letters in the
// flag word are passed over without a refusal.
RunOperand read_run_operand(const char* text) {
  RunOperand r;
  skip_blanks(text);
  if (*text == '/') {
    // The flag word up to the next white space; only the lower-case letters count.
    for (++text; *text != '\0' && !ascii::is_blank(*text); ++text) {
      if (*text == 'c') r.clear = true;
      if (*text == 'r') r.wait_return = true;
    }
  }
  skip_blanks(text);
  if (*text == '\0') return refused(r, "falta el nombre del programa que se ejecuta");
  // The words, split at spaces only (runs of them count as one).
  const std::string_view line = std::string_view(text).substr(0, kMaxLineLength);
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    // Trailing spaces leave an empty stretch at the end, which must not become a word. A tab does
    // not split, so it stays inside its word.
    if (i > start) r.words.emplace_back(line.substr(start, i - start));
  }
  return r;
}

AnswerOperand read_answer_operand(const char* operand) {
  AnswerOperand r;
  const char* s = operand;
  const char mode_char = skip_blanks(s);
  if (mode_char != ':' && mode_char != '?')
    return refused(r, "tras la letra va «:» (respuesta obligada) o «?» (libre) y la respuesta esperada");
  ++s;
  // The blanks after the mode character are dropped, so the expected answer starts at its first
  // visible character.
  if (skip_blanks(s) == '\0') return refused(r, "falta la respuesta esperada");
  r.required = mode_char == ':';
  r.expected = s;
  return r;
}

ListingOperand read_listing_operand(const char* operand) {
  ListingOperand r;
  int consumed = 0;
  if (Scan(operand)(" t%d %s%n", &r.type, &r.name, &consumed) != 2)
    return refused(r, "se espera «l tT FICHERO [programa]», con el tipo de ventana T de 1 a 30");
  // The offset is where the name ended, so the blanks before the program name are still there: "t3
  // demo.bas gw" gives 11 and leaves " gw".
  r.program = operand + consumed;
  if (!in_range(r.type, 1, kWindowTypeCount)) {
    // Lets a caller tell a type out of range from a malformed operand; name and program are
    // already filled in.
    r.bad_type = true;
    return refused(r, range_text("el tipo de ventana t", 1, kWindowTypeCount));
  }
  return r;
}

MenuOperand read_menu_operand(const char* operand) {
  MenuOperand r;
  // All three numbers are required, but their ranges are not checked here.
  if (Scan(operand)(" %d s%d d%d", &r.items, &r.spacing, &r.right_mode) != 3)
    return refused(r, "se espera «m N sS dD»: N opciones, S filas entre ellas, D el efecto de →");
  return r;
}

BackOperand read_back_operand(const char* operand) {
  BackOperand r;
  const char* s = operand;
  switch (skip_blanks(s)) {
    case 'k': r.target = BackTarget::kAnyPrompt; return r;
    case 'm': r.target = BackTarget::kMenu; return r;
    case 'a': r.target = BackTarget::kAnswer; return r;
    default:
      return refused(r, "tras «b» va k (la última pregunta), m (el último menú) o a (la última respuesta)");
  }
}

GotoOperand read_goto_operand(const char* operand) {
  GotoOperand r;
  // One conversion is enough, so "x5" alone is a position and y keeps its initial value. The
  // second pattern takes "y7" alone, which the first cannot match for want of an x.
  if (Scan(operand)(" x%d y%d", &r.x, &r.y) >= 1 || Scan(operand)(" y%d", &r.y) == 1) {
    r.kind = GotoOperand::Kind::kPosition;
    return r;
  }
  // Only a mark that was read and lies outside 0 to 9 is refused; an operand without position or
  // mark returns with its initial values.
  if (Scan(operand)(" r%d", &r.mark) == 1 && !in_range(r.mark, 0, 9))
    return refused(r, range_text("la marca r", 0, 9));
  return r;
}

HighlightOperand read_highlight_operand(const char* operand) {
  HighlightOperand r;
  int converted = Scan(operand)(" %d y%d n%d", &r.mode, &r.y, &r.count);
  r.count_given = converted == 3;
  if (converted < 2) {
    // This form has one number more, so taking 1 off puts it on the first form's scale: 2 is a
    // full position, 3 adds the count. "1 x3 y5 n10" converts 4 and gives 3.
    converted = Scan(operand)(" %d x%d y%d n%d", &r.mode, &r.x, &r.y, &r.count) - 1;
    r.count_given = converted == 3;
  }
  if (converted >= 2) return r;
  // A position read only in part, as in "1 x3", must not linger in the record.
  r.x = 0;
  r.y = 0;
  converted = Scan(operand)(" %d r%d n%d", &r.mode, &r.mark, &r.count);
  if (converted >= 2) {
    r.at_mark = true;
    r.count_given = converted == 3;
    if (!in_range(r.mark, 0, 9)) return refused(r, range_text("la marca r", 0, 9));
    return r;
  }
  return refused(r, "se espera «h M yY [nN]», «h M xX yY [nN]» o «h M rR [nN]», con M 1 (resaltar) o 0 (normal)");
}

ClearOperand read_clear_operand(const char* operand) {
  // The zero in the list accepts a bare z, since the end of the line reads as character 0.
  return read_letter(operand, &ClearOperand::what, {'l', 'w', '\0'},
                     "tras «z» va l (el resto de la línea), w (el resto de la ventana) o nada (toda la ventana)");
}

SoundOperand read_sound_operand(const char* operand) {
  SoundOperand r;
  if (Scan(operand)(" f%d d%d", &r.frequency_hz, &r.duration_ms) == 2) {
    r.tone = true;
    return r;
  }
  int second = 0;
  // The second number is read only to detect it: "3" gives three beeps, "3 5" is refused, and no
  // number at all leaves beeps at its initial value.
  if (Scan(operand)(" %d %d", &r.beeps, &second) == 2)
    return refused(r, "se espera «s fF dD» (un tono de F Hz durante D ms) o «s N» (N pitidos)");
  return r;
}

DelayOperand read_delay_operand(const char* operand) {
  DelayOperand r;
  // Unlike the sound operand, a missing number is refused here.
  if (Scan(operand)(" %d", &r.ms) != 1) return refused(r, "se espera «d N», una pausa de N milisegundos");
  return r;
}

}  // namespace player
