// The text of a check's report: the count of cases passed, then the first failure in detail.
#include "practica/report.hpp"

#include <signal.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/cp437.hpp"
#include "practica/compare.hpp"

namespace practica {

namespace {

// Counted in characters of the line as read: a byte that escaped_line writes as \xNN takes four
// columns but counts as one here.
constexpr int kLongestShownLine = 120;
constexpr std::size_t kLinesBeforeDifference = 4;
constexpr std::size_t kLinesAfterDifference = 3;
// Lines of standard error past this number are not printed; append_errors says how many were left
// out.
constexpr std::size_t kLinesOfErrors = 10;

std::string cases_word(std::size_t n) { return n == 1 ? "caso" : "casos"; }

// What a memory checker's name for an error means, said plainly.
std::string memory_error_meaning(const std::string& kind) {
  // Order matters, since the first key found anywhere in the kind wins. "free" is a substring of
  // "double-free" and "heap-use-after-free", so it has to stay below both, or they would get the
  // meaning of a bad free.
  static const std::pair<std::string_view, std::string_view> kMeanings[] = {
      {"heap-buffer-overflow", "un acceso fuera de los límites de un bloque de memoria pedido con malloc"},
      {"stack-buffer-overflow", "un acceso fuera de los límites de una tabla o variable local"},
      {"global-buffer-overflow", "un acceso fuera de los límites de una tabla global"},
      {"heap-use-after-free", "un uso de memoria que ya se había liberado con free"},
      {"double-free", "liberar dos veces la misma memoria"},
      {"stack-use-after-return", "un uso de una variable local de una función que ya había terminado"},
      {"stack-use-after-scope", "un uso de una variable local fuera de su bloque"},
      {"SEGV", "una violación de segmento: un acceso a una dirección no válida (¿un puntero nulo o sin valor?)"},
      {"stack-overflow", "un desbordamiento de la pila (¿una recursión que no acaba?)"},
      {"FPE", "una operación de coma flotante errónea (una división por cero)"},
      {"BUS", "un error de bus: un acceso a memoria no válido"},
      {"ABRT", "un abort"},
      {"allocation-size-too-big", "un malloc de un tamaño imposible (¿un número negativo?)"},
      {"out-of-memory", "pedir más memoria de la que hay"},
      {"memcpy-param-overlap", "un memcpy con origen y destino solapados"},
      {"strcpy-param-overlap", "un strcpy con origen y destino solapados"},
      {"free", "un free de una dirección que no vino de malloc"},
      {"division by zero", "una división entera por cero"},
      {"negation of", "un cambio de signo que no cabe en el tipo (el menor int no tiene opuesto)"},
      {"signed integer overflow", "un desbordamiento de un entero con signo: el resultado no cabe en el tipo"},
      {"out of bounds for type", "un índice fuera de los límites de una tabla"},
      {"null pointer", "un uso de un puntero nulo"},
      {"shift exponent", "un desplazamiento de bits de una cantidad no válida"},
      {"left shift", "un desplazamiento de bits a la izquierda que no cabe en el tipo"},
      {"misaligned address", "un acceso a una dirección mal alineada para su tipo"},
      {"is outside the range of representable values", "una conversión a un tipo en el que el valor no cabe"},
      {"reached the end of a value-returning function", "una función que debe devolver un valor acabó sin return"},
  };
  // The key may sit anywhere in `kind`, so a bare name such as "SEGV" and a whole message such as
  // "index 5 out of bounds for type 'int [3]'" are both recognised.
  for (const auto& [key, meaning] : kMeanings)
    if (kind.find(key) != std::string::npos) return std::string(meaning);
  // A kind that no key matches still gets a sentence that fits after "detuvo su programa por" in
  // append_failure.
  return "un error de memoria o una operación de resultado indefinido";
}

// The number at the start of `s` (after blanks), or -1.
long leading_number(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  // -1 stands for "no digit seen yet", which keeps a real 0 apart from a missing number. Callers
  // rely on that: an offset of 0 bytes is valid, a negative result means the text is not of the
  // expected form.
  long n = -1;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    // The first digit replaces the -1 and the following ones shift it: "48)" goes from -1 to 4 to
    // 48, and the ")" ends the loop.
    n = (n < 0 ? 0 : n * 10) + (c - '0');
  }
  // A minus sign is not a digit, so "-5" also gives -1.
  return n;
}

// "16 bytes", "1 bloque": a count with its noun, singular or plural.
std::string counted(long n, std::string_view one, std::string_view many) {
  // Only exactly 1 takes the singular, so 0 gives "0 bytes".
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// The text between the first pair of `quote` after `from`, or empty.
std::string quoted_after(std::string_view line, std::size_t from, char quote = '\'') {
  // A `from` past the end of the line makes find return npos, so the result is empty rather than
  // an error.
  const std::size_t open = line.find(quote, from);
  if (open == std::string_view::npos) return {};
  const std::size_t close = line.find(quote, open + 1);
  if (close == std::string_view::npos) return {};
  // Returned as a string of its own, so it does not depend on how long the viewed line lives.
  return std::string(line.substr(open + 1, close - open - 1));
}

// "g.c:2:5" as "g.c:2".
std::string without_column(std::string place) {
  // The last number is taken for a column only when an earlier colon exists. "g.c:2:5" has colons
  // at 3 and 5 and loses ":5"; "g.c:2" has a single colon and must keep its line number.
  const std::size_t last = place.rfind(':');
  if (last != std::string::npos && last > 0 && place.find(':') != last) place.erase(last);
  return place;
}

}  // namespace

// Translates one line of a sanitizer's report by trying each known form in turn and returning at
// the first that fits. Most forms are tested at position 0, so the line has to come without its
// indentation. A form whose numbers cannot be read falls through to the later tests, and a line
// that fits none comes back unchanged, so new wordings appear in English instead of being lost.
std::string spanish_report_line(const std::string& line) {
  const std::string_view text(line);
  // "d.c:11:13: runtime error: negation of -2147483648 cannot be represented in type 'int'; cast to…"
  if (const std::size_t runtime = line.find(": runtime error: "); runtime != std::string::npos) {
    // 17 is the length of ": runtime error: ", so `what` begins at the message itself.
    std::string_view what = text.substr(runtime + 17);
    // Drops the advice after a semicolon. Without one, find gives npos and substr keeps the whole
    // message.
    what = what.substr(0, what.find(';'));
    // Starts as the English message, so a text that none of the tables below knows is still
    // reported.
    std::string said(what);
    static const std::pair<std::string_view, std::string_view> kRuntime[] = {
        {"negation of ", "el opuesto de "},
        {"signed integer overflow: ", "desbordamiento: "},
    };
    // Both messages in kRuntime have the form of prefix, value, this phrase, type. The phrase is
    // 31 characters long, hence the + 31 below. "negation of -2147483648 cannot be represented in
    // type 'int'" becomes "el opuesto de -2147483648 no cabe en el tipo 'int'".
    const std::size_t cannot = what.find(" cannot be represented in type ");
    for (const auto& [english, spanish] : kRuntime)
      if (what.rfind(english, 0) == 0 && cannot != std::string_view::npos)
        said = std::string(spanish) + std::string(what.substr(english.size(), cannot - english.size())) +
               " no cabe en el tipo " + std::string(what.substr(cannot + 31));
    if (what == "division by zero") said = "división por cero";
    // The other checks' texts a beginner's program meets, with the values they name.
    static const std::pair<std::regex, std::string_view> kChecks[] = {
        {std::regex("^index (-?[0-9]+) out of bounds for type '(.*)'$"),
         "el índice $1 está fuera de la tabla (de tipo $2)"},
        {std::regex("^member access within null pointer of type '(.*)'$"),
         "acceso a un campo a través de un puntero nulo (NULL) de tipo $1"},
        {std::regex("^load of null pointer of type '(.*)'$"), "lectura a través de un puntero nulo (NULL) de tipo $1"},
        {std::regex("^store to null pointer of type '(.*)'$"), "escritura a través de un puntero nulo (NULL) de tipo $1"},
        {std::regex("^(load of|store to|member access within) misaligned address (0x[0-9a-f]+) for type '(.*)', "
                    "which requires ([0-9]+) byte alignment$"),
         "acceso a la dirección $2, mal alineada para el tipo $3 (¿un número usado como dirección?)"},
        {std::regex("^shift exponent (-?[0-9]+) is too large for ([0-9]+)-bit type '(.*)'$"),
         "desplazamiento de $1 bits, demasiados para el tipo $3, de $2 bits"},
        {std::regex("^shift exponent (-?[0-9]+) is negative$"), "desplazamiento de $1 bits, un número negativo"},
        {std::regex("^left shift of (-?[0-9]+) by ([0-9]+) places cannot be represented in type '(.*)'$"),
         "desplazar $1 $2 bits a la izquierda no cabe en el tipo $3"},
        {std::regex("^execution reached the end of a value-returning function without returning a value$"),
         "la función llegó a su final sin return, y debía devolver un valor"},
        {std::regex("^variable length array bound evaluates to non-positive value (-?[0-9]+)$"),
         "una tabla de tamaño variable de tamaño $1 (ha de ser mayor que 0)"},
        {std::regex("^(-?[0-9.e+]+) is outside the range of representable values of type '(.*)'$"),
         "$1 no cabe en el tipo $2"},
    };
    // The patterns are anchored to a whole English message, so once one has been replaced by its
    // Spanish text the rest no longer match and the loop needs no break. "index 5 out of bounds
    // for type 'int [5]'" gives "el índice 5 está fuera de la tabla (de tipo int [5])". The table
    // is static because building a std::regex is costly; it is done once, on the first runtime
    // error.
    for (const auto& [english, spanish] : kChecks)
      if (std::regex_match(said, english)) said = std::regex_replace(said, english, std::string(spanish));
    // What precedes the marker is the place, so "d.c:11:13" is shown as "d.c:11".
    return without_column(line.substr(0, runtime)) + ": error en ejecución: " + said;
  }
  for (const auto& [english, spanish] : {std::pair<std::string_view, std::string_view>{"READ of size ", "lectura de "},
                                        {"WRITE of size ", "escritura de "}})
    if (line.rfind(english, 0) == 0) {
      // "READ of size 4 at 0x…" becomes "lectura de 4 bytes"; the address and the thread after the
      // number are dropped.
      const long n = leading_number(text.substr(english.size()));
      if (n >= 0) return std::string(spanish) + counted(n, "byte", "bytes");
    }
  // Shares its beginning with the lines handled just below but has no distance in bytes, so it is
  // dealt with on its own. The colon leads into the stack frame that the report lists next.
  if (line.rfind("is located in stack of thread", 0) == 0) return "es una variable local de la función:";
  // Two English wordings exist for "after" and two for "before", and each pair maps to the same
  // Spanish. The blanks at both ends of the Spanish text are needed, because it is joined directly
  // to the words around it.
  static const std::pair<std::string_view, std::string_view> kPlaces[] = {
      {" bytes to the right of ", " después del final de "},
      {" bytes after ", " después del final de "},
      {" bytes to the left of ", " antes del principio de "},
      {" bytes before ", " antes del principio de "},
      {" bytes inside of ", " dentro de "},
  };
  if (line.rfind("is located ", 0) == 0) {
    for (const auto& [english, spanish] : kPlaces) {
      const std::size_t at = line.find(english);
      // This wording is not in the line; try the next one.
      if (at == std::string::npos) continue;
      // "is located " is 11 characters long, so the distance starts there. "is located 0 bytes
      // after 16-byte region" gives offset 0 and size 16: "está justo después del final de un
      // bloque de 16 bytes".
      const long offset = leading_number(text.substr(11));
      const std::string_view what = text.substr(at + english.size());
      // No readable distance: leave the loop and let the line go on to the later tests, which
      // normally means it is shown as it came.
      if (offset < 0) break;
      const std::string where =
          offset == 0 ? "está justo" + std::string(spanish) : "está a " + counted(offset, "byte", "bytes") + std::string(spanish);
      // "global variable 'tabla' defined in 'g.c:2:5' (0x55...) of size 40"
      if (what.rfind("global variable ", 0) == 0) {
        // The first quoted text is the variable's name; the second, searched from " defined in ",
        // is the place of its definition.
        const std::string name = quoted_after(what, 0);
        const std::size_t defined = what.find(" defined in ");
        // Searched from the end, since the size closes the line. Place and size are each optional:
        // a part that is missing is left out of the sentence.
        const std::size_t size_at = what.rfind(" of size ");
        std::string out = where + "la variable global " + name;
        if (defined != std::string_view::npos) out += " (" + without_column(quoted_after(what, defined)) + ")";
        if (size_at != std::string_view::npos) out += ", de " + counted(leading_number(what.substr(size_at + 9)), "byte", "bytes");
        // For the line above, with an offset of 4, this is "está a 4 bytes después del final de la
        // variable global tabla (g.c:2), de 40 bytes".
        return out;
      }
      // "8-byte region"
      const long size = leading_number(what);
      // A region that does not begin with its size is not described here, and the line stays
      // available to the tests that follow.
      if (size >= 0) return where + "un bloque de " + counted(size, "byte", "bytes");
    }
  }
  // "[32, 48) 't' (line 1) <== Memory access at offset 48 overflows this variable"
  if (const std::size_t arrow = line.find("<== Memory access"); arrow != std::string::npos) {
    // The "partially" entries have to come first, because "partially overflows" also contains
    // "overflows" and the first match returns.
    static const std::pair<std::string_view, std::string_view> kAccesses[] = {
        {"partially overflows", "se sale en parte por el final de"},
        {"partially underflows", "se sale en parte por el principio de"},
        {"overflows", "se sale por el final de"},
        {"underflows", "queda antes del principio de"},
        {"is inside", "es dentro de"},
    };
    // The variable's name is the first quoted text of the line, here "t".
    const std::string name = quoted_after(text, 0);
    std::string source_line;
    // The line number is optional, and it counts only when it stands before the arrow, next to the
    // variable. The example gives "el acceso se sale por el final de la variable t (línea 1)".
    if (const std::size_t l = line.find("(line "); l != std::string::npos && l < arrow)
      source_line = " (línea " + std::to_string(leading_number(text.substr(l + 6))) + ")";
    for (const auto& [english, spanish] : kAccesses)
      if (line.find(english, arrow) != std::string::npos)
        return "el acceso " + std::string(spanish) + " la variable " + name + source_line;
  }
  // These are compared as beginnings of the line, so whatever follows them in the report is
  // dropped from the translation.
  static const std::pair<std::string_view, std::string_view> kSignalCauses[] = {
      {"The signal is caused by a READ memory access.", "La señal la causó una lectura de memoria."},
      {"The signal is caused by a WRITE memory access.", "La señal la causó una escritura en memoria."},
      {"The signal is caused by a UNKNOWN memory access.", "La señal la causó un acceso a memoria."},
      {"Hint: address points to the zero page.",
       "La dirección está cerca de 0: ¿un puntero nulo, o un número usado como dirección?"},
      {"Hint: this fault was caused by a dereference of a high value address",
       "La dirección es muy alta: ¿un puntero sin valor?"},
      {"Hint: PC is at a non-executable region.", "El programa saltó a una dirección que no es código."},
  };
  for (const auto& [english, spanish] : kSignalCauses)
    if (line.rfind(english, 0) == 0) return std::string(spanish);
  // "Direct leak of 16 byte(s) in 1 object(s) allocated from:"
  // An indirect leak is memory reached only from other lost memory: it goes when that is freed.
  for (const auto& [english, spanish] : {std::pair<std::string_view, std::string_view>{"Direct leak of ", "fuga de "},
                                        {"Indirect leak of ", "fuga indirecta de "}})
    if (line.rfind(english, 0) == 0) {
      // The example becomes "fuga de 16 bytes en 1 bloque, pedido con malloc aquí:".
      const long bytes = leading_number(text.substr(english.size()));
      const std::size_t in = line.find(" in ");
      // A line without " in " gets the same -1 as an unreadable number, so the test below covers
      // both.
      const long blocks = in == std::string::npos ? -1 : leading_number(text.substr(in + 4));
      // Both counts are required; with just one the line is left to the tests below rather than
      // half translated.
      if (bytes >= 0 && blocks >= 0)
        return std::string(spanish) + counted(bytes, "byte", "bytes") + " en " + counted(blocks, "bloque", "bloques") +
               (blocks == 1 ? ", pedido con malloc aquí:" : ", pedidos con malloc aquí:");
    }
  // "SUMMARY: AddressSanitizer: 48 byte(s) leaked in 3 allocation(s)."
  if (const std::size_t leaked = line.find(" byte(s) leaked in "); leaked != std::string::npos) {
    // The byte count stands before the phrase that was found, so its start is reached by walking
    // back over the digits. If there are none, `digits` stays on the blank before "byte(s)" and
    // leading_number gives -1.
    std::size_t digits = leaked;
    while (digits > 0 && line[digits - 1] >= '0' && line[digits - 1] <= '9') --digits;
    const long bytes = leading_number(text.substr(digits));
    // 19 is the length of " byte(s) leaked in ". The example gives "En total, 48 bytes sin liberar
    // en 3 bloques."
    const long blocks = leading_number(text.substr(leaked + 19));
    if (bytes >= 0 && blocks >= 0)
      return "En total, " + counted(bytes, "byte", "bytes") + " sin liberar en " + counted(blocks, "bloque.", "bloques.");
  }
  // Matched at the start of the line, so "previously allocated by thread" cannot be taken for
  // "allocated by thread", whatever their order.
  static const std::pair<std::string_view, std::string_view> kWhere[] = {
      {"previously allocated by thread", "pedido antes con malloc aquí:"},
      {"allocated by thread", "pedido con malloc aquí:"},
      {"freed by thread", "liberado con free aquí:"},
  };
  for (const auto& [english, spanish] : kWhere)
    if (line.rfind(english, 0) == 0) return std::string(spanish);
  // Stack frames and lines of unknown form end here, untouched.
  return line;
}

namespace {

// "suma.c:17" as the report names the learner's file first, or empty.
std::string first_place(const std::vector<std::string>& lines, const std::string& source_name) {
  // Goes line by line until the name is followed by a colon and a positive number. A mention
  // without a number is skipped, and an empty result makes append_report leave out its explanation
  // of what "suma.c:17" means.
  for (const std::string& l : lines) {
    const std::size_t at = l.find(source_name + ":");
    if (at == std::string::npos) continue;
    const long n = leading_number(std::string_view(l).substr(at + source_name.size() + 1));
    if (n > 0) return source_name + ":" + std::to_string(n);
  }
  return {};
}

// Shared by the memory-error and leak verdicts. It translates each line before shown_line escapes
// and cuts it, so the 120-character limit applies to the Spanish text and the patterns see the
// full English line.
void append_report(std::ostringstream& out, const std::vector<std::string>& lines, const std::string& source_name) {
  // Looked up in the untranslated lines, where the place still has the form name, colon, line.
  const std::string place = first_place(lines, source_name);
  out << "  Lo esencial de su informe";
  if (!place.empty())
    out << " («" << place << "» es la línea " << place.substr(source_name.size() + 1) << " de su programa)";
  out << ":\n";
  for (const std::string& l : lines) out << "      " << shown_line(spanish_report_line(l)) << '\n';
}

// `past_end` is what the marked line says when the listing ends before it: on the
// expected side nothing more was expected, on the program's side a line is missing.
void append_listing(std::ostringstream& out, const std::vector<std::string>& lines, std::optional<std::size_t> marked,
                    const std::string& indent, std::string_view past_end = "(falta esta línea)",
                    const std::string& under_marked = {}) {
  // An empty text shows just this word: no line is marked, and `past_end` is not used.
  if (lines.empty()) {
    out << indent << "    (nada)\n";
    return;
  }
  std::size_t first = 0, last = lines.size();
  if (marked) {
    // The subtraction is guarded because the indexes are unsigned: with the mark at 2, 2 - 4 would
    // wrap to a huge number instead of stopping at 0.
    first = *marked > kLinesBeforeDifference ? *marked - kLinesBeforeDifference : 0;
    // `last` is one past the final line shown. The mark may equal the number of lines, when this
    // text ends before the other, so it is limited to the size.
    last = std::min(lines.size(), *marked + kLinesAfterDifference + 1);
  }
  // Tells the reader that earlier lines were left out; the printed numbers keep counting from the
  // start of the text.
  if (first > 0) out << indent << "      | …\n";
  for (std::size_t i = first; i < last; ++i) {
    std::string number = std::to_string(i + 1);
    // Right-aligned in three columns. caret_under_difference depends on this layout: an indent of
    // 2, the marker's 2, the number's 3 and " | " make the 10 columns of kListingPrefix.
    number.insert(0, number.size() < 3 ? 3 - number.size() : 0, ' ');
    out << indent << (marked && i == *marked ? "> " : "  ") << number << " | " << shown_line(lines[i]) << '\n';
    // Written without `indent`, because the caret line already holds all the blanks it needs from
    // the left margin.
    if (marked && i == *marked && !under_marked.empty()) out << under_marked << '\n';
  }
  // The mark falls past the last line, so the loop never reached it. It gets a row of its own with
  // the next number and the words of `past_end`.
  if (marked && *marked >= lines.size()) {
    std::string number = std::to_string(*marked + 1);
    number.insert(0, number.size() < 3 ? 3 - number.size() : 0, ' ');
    out << indent << "> " << number << " | " << past_end << '\n';
  }
  // With 20 lines and the mark at index 10, `last` is 14 and this says "… (6 líneas más)".
  if (last < lines.size()) out << indent << "      | … (" << lines.size() - last << " líneas más)\n";
}

// The two texts side by side from around their first difference, with what the
// difference is: a line that differs, a line too many or a line missing.
// A "^" under the first character where the program's line `actual` differs from
// `expected`, as they are shown after a listing's "  >   1 | "; empty when the line
// would not fit in `columns`, so the mark would be out of place.
std::string caret_under_difference(const std::string& expected, const std::string& actual, int columns) {
  // Width of what append_listing prints before the text when its indent is two blanks, as in
  // append_difference. A change to that layout has to be made here too.
  constexpr std::size_t kListingPrefix = 10;
  // Compares the escaped and cut forms, since columns are counted on what is printed. When two
  // lines first differ beyond the cut, their shown forms are equal and no caret is drawn.
  const std::string e = shown_line(expected), a = shown_line(actual);
  // `width` runs to the end of the program's line, while `column` stops where the common beginning
  // ends. For "Suma: 5" and "Suma: 6", six equal characters take `column` to 16 and `width`
  // finishes at 17, so the caret goes after 16 blanks, right under the 6.
  std::size_t column = kListingPrefix, width = kListingPrefix;
  bool differs = false;
  for (std::size_t i = 0, j = 0; i < a.size() || j < e.size();) {
    // next_utf8 advances the index it is given, so the starting positions are kept to know whether
    // each text still had a character in this round.
    const std::size_t a_start = i, e_start = j;
    // -1 marks a text that has ended. It differs from any character, so a line that is the
    // beginning of the other one differs just after its last character.
    const long ca = i < a.size() ? cp437::next_utf8(a, i) : -1;
    const long ce = j < e.size() ? cp437::next_utf8(e, j) : -1;
    if (a_start >= a.size() && e_start >= e.size()) break;
    if (!differs && ca != ce) differs = true;
    // A tab jumps to the next multiple of 8 counted from the left edge of the screen, prefix
    // included: from column 10 it goes to 16.
    if (a_start < a.size()) width = ca == '\t' ? (width / 8 + 1) * 8 : width + 1;
    // Updated after the comparison, so in the round where the difference appears `column` keeps
    // its value from before that character.
    if (!differs) column = width;
    if (a_start >= a.size()) i = a.size();
    if (e_start >= e.size()) j = e.size();
  }
  // A line wider than the screen would be broken by fit_to_width, and the caret would then stand
  // under the wrong piece. The second test covers a caret placed just after a line that fills the
  // width exactly.
  if (!differs || width > static_cast<std::size_t>(columns) || column + 1 > static_cast<std::size_t>(columns)) return {};
  return std::string(column, ' ') + "^";
}

// `differing_line` counts from 0 and indexes both texts. When one text is the beginning of the
// other, it equals the size of the shorter one, and that is how a line too many or missing is told
// from a line that differs.
void append_difference(std::ostringstream& out, const std::string& headline, const std::string& expected_title,
                       const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                       std::size_t differing_line, int columns) {
  const std::string number = std::to_string(differing_line + 1);
  out << "  " << headline;
  if (differing_line >= expected.size())
    out << ": sobra la línea " << number << ".\n";
  else if (differing_line >= actual.size())
    out << ": falta la línea " << number << ".\n";
  else
    out << ". La primera diferencia está en la línea " << number << ".\n";
  out << expected_title;
  // Here the marked row can lie past the end because the program wrote too much, hence the
  // different words.
  append_listing(out, expected, differing_line, "  ", "(no se esperaba nada más)");
  out << "  Lo que escribió su programa:\n";
  // Both texts must have the line before either is indexed; with a line too many or missing there
  // is nothing to compare.
  const std::string caret = differing_line < expected.size() && differing_line < actual.size()
                                ? caret_under_difference(expected[differing_line], actual[differing_line], columns)
                                : std::string();
  append_listing(out, actual, differing_line, "  ", "(falta esta línea)", caret);
  // The note about \xNN appears when shown_line itself introduced an escape. A line in which the
  // program printed the characters "\x" proves nothing, so it is passed over.
  const bool escaped = std::any_of(actual.begin(), actual.end(), [](const std::string& l) {
    return l.find("\\x") == std::string::npos && shown_line(l).find("\\x") != std::string::npos;
  });
  if (escaped)
    out << "  (\\xNN es un byte que no se puede mostrar: un carácter de control, o un trozo\n"
           "  de una letra de UTF-8 partida, como los dos bytes de la ó por separado)\n";
}

// The title is written before the line break is decided, so an empty text stays on one line, as in
// "Entrada: (ninguna)".
void append_text_block(std::ostringstream& out, const std::string& title, const std::string& text) {
  out << "  " << title << ":";
  const std::vector<std::string> lines = comparable_lines(text);
  if (lines.empty()) {
    out << " (ninguna)\n";
    return;
  }
  out << '\n';
  for (const std::string& l : lines) out << "      " << shown_line(l) << '\n';
}

std::string quoted_arguments(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) {
    // Testing `s` is enough to place the separators even after an empty argument, because that one
    // has already added its «». The arguments "a b" and "" give «a b» «», where the quotes show
    // the blank and the empty text.
    if (!s.empty()) s += ' ';
    s += "«" + shown_line(a) + "»";
  }
  return s;
}

// A line of the program's standard error as the report shows it: the sanitizers'
// "==1234==" left out, and their warning on a printf format said in Spanish.
std::string shown_error_line(std::string line) {
  if (line.rfind("==", 0) == 0) {
    const std::size_t end = line.find("==", 2);
    // All between the two "==" must be digits. "==1234==ERROR" has the second pair at 6 and loses
    // its first 8 characters; a row of "=" gives 2 for `end` and is kept whole.
    if (end != std::string::npos && end > 2 && line.find_first_not_of("0123456789", 2) == end) line.erase(0, end + 2);
  }
  constexpr std::string_view kFormat = "AddressSanitizer: WARNING: unexpected format specifier in printf interceptor: ";
  // Tested after the process number has been removed, since the phrase has to be at the very
  // start.
  if (line.rfind(kFormat, 0) == 0) {
    std::string conversion = line.substr(kFormat.size());
    // Keeps just the conversion, without the remark in parentheses. If there is no remark, the
    // rest of the line is kept.
    conversion = conversion.substr(0, conversion.find(" (reported once"));
    return "printf recibió un formato que no entiende: «" + conversion + "» (¿un % que debía ser %%?)";
  }
  return line;
}

// Adds nothing, not even the heading, when the program wrote no errors, so the verdicts that use
// it call it without checking first.
void append_errors(std::ostringstream& out, const std::string& errors) {
  std::vector<std::string> lines = comparable_lines(errors);
  // Translated before being cut, so that shown_line does not shorten the English line that
  // shown_error_line has to recognise.
  for (std::string& l : lines) l = shown_error_line(l);
  if (lines.empty()) return;
  out << "  Su programa escribió en la salida de errores:\n";
  for (std::size_t i = 0; i < lines.size() && i < kLinesOfErrors; ++i) out << "      " << shown_line(lines[i]) << '\n';
  if (lines.size() > kLinesOfErrors) out << "      … (" << lines.size() - kLinesOfErrors << " líneas más)\n";
}

// Prints what is needed to repeat the case (arguments, files, input) and then the explanation for
// its verdict. `index` counts from 0 and `r` must be the result of that same case, since the
// expected data come from the exercise and the actual data from `r`.
void append_failure(std::ostringstream& out, const Exercise& exercise, std::size_t index, const CaseResult& r,
                    int columns) {
  const Case& c = exercise.cases[index];
  out << "No pasa el caso " << index + 1 << ": " << c.description << "\n\n";
  // Said first, because otherwise a learner would look in main for the cause of a failure in one
  // of the functions.
  if (c.program == CaseProgram::kPrueba)
    out << "  En este caso no se ejecuta su main: la prueba del ejercicio llama a sus\n"
        << "  funciones tal como las pide el enunciado.\n\n";
  if (!c.arguments.empty()) out << "  Argumentos: " << quoted_arguments(c.arguments) << '\n';
  for (const NamedText& f : c.files) append_text_block(out, "Fichero " + f.name, f.text);
  append_text_block(out, "Entrada", c.input);
  out << '\n';
  // Each verdict reads just the fields of the result that belong to it. There is no default, so a
  // compiler that warns about unhandled enumerators will point here when a verdict is added.
  switch (r.verdict) {
    case Verdict::kWrongOutput:
      // `c.output` is dereferenced without a test: this verdict presupposes a case that states its
      // expected output. Both texts are split with comparable_lines, the division that
      // `differing_line` refers to.
      append_difference(out, "Su programa no escribe lo esperado", "  Salida esperada:\n", comparable_lines(*c.output),
                        comparable_lines(r.outcome.output), r.differing_line, columns);
      append_errors(out, r.outcome.errors);
      break;
    case Verdict::kWrongFile: {
      std::string expected;
      // The expected text is found by the name of the file that failed. If no result has that name
      // it stays empty, and the listing shows "(nada)".
      for (const NamedText& f : c.results)
        if (f.name == r.file_name) expected = f.text;
      // A file that was never written is told apart from one with the wrong content, even an empty
      // one. The other branch relies on this test to dereference `file_found`.
      if (!r.file_found) {
        out << "  Su programa debía escribir el fichero " << r.file_name << ", y no lo escribió.\n";
      } else {
        append_difference(out, "El fichero " + r.file_name + " no tiene lo esperado", "  Contenido esperado:\n",
                          comparable_lines(expected), comparable_lines(*r.file_found), r.differing_line, columns);
      }
      append_errors(out, r.outcome.errors);
      break;
    }
    case Verdict::kWrongStatus:
      out << "  Su programa escribe lo esperado, pero termina con el estado " << r.outcome.exit_code
          << ", y se esperaba " << c.status << "\n  (el estado es el valor que devuelve main, o el que se da a exit).\n";
      append_errors(out, r.outcome.errors);
      break;
    case Verdict::kTimedOut:
      // The limit is kept in milliseconds and the integer division drops any fraction of a second.
      out << "  Su programa no terminó en " << kCaseTimeLimitMs / 1000 << " segundos y se detuvo. Puede que tenga un\n"
          << "  bucle sin fin, o que espere más datos de entrada de los que da el caso\n"
          << "  (su entrada se acaba tras ellos: scanf y getchar devuelven EOF).\n";
      break;
    case Verdict::kOutputLimit:
      out << "  Su programa escribió más de " << kOutputLimitBytes / 1024
          << " KB y se detuvo: ¿un bucle sin fin que escribe?\n"
          << "  Lo primero que escribió:\n";
      {
        std::vector<std::string> lines = comparable_lines(r.outcome.output);
        // An unmarked listing prints every line it is given, so the output, which has passed the
        // limit, is reduced to its first five lines beforehand.
        if (lines.size() > 5) lines.resize(5);
        append_listing(out, lines, std::nullopt, "  ");
      }
      break;
    case Verdict::kCrashed:
      out << "  Su programa terminó de golpe por una señal: " << signal_name(r.outcome.signal) << ".\n";
      // The values at the moment of the crash are optional; without them the report goes straight
      // on to the error output.
      if (r.crash_values) out << crash_values_report(*r.crash_values, exercise.fichero);
      append_errors(out, r.outcome.errors);
      break;
    case Verdict::kSanitizer:
      out << "  El comprobador de memoria detuvo su programa por\n  " << memory_error_meaning(r.report_kind) << ".\n";
      if (r.crash_values) out << crash_values_report(*r.crash_values, exercise.fichero);
      // Here the selected lines of the checker's report are shown, translated, instead of the raw
      // error output that the crash verdict prints.
      append_report(out, r.report_lines, exercise.fichero);
      break;
    case Verdict::kLeak:
      out << "  Su programa escribe lo esperado, pero no libera con free toda la memoria que\n"
          << "  pidió con malloc: tiene una fuga de memoria.\n";
      append_report(out, r.report_lines, exercise.fichero);
      break;
    case Verdict::kMemoryLimit:
      out << "  Su programa usó más de " << kMemoryLimitMb << " MB de memoria y se detuvo. ¿Pide memoria con malloc\n"
          << "  en un bucle que no acaba, o una tabla mucho mayor de lo que necesita?\n";
      break;
    case Verdict::kLeftRunning:
      // The count decides the whole phrase, not just the noun, because the verb and the participle
      // also agree in Spanish.
      out << "  Su programa escribe lo esperado, pero al terminar dejó "
          << (r.outcome.left_running == 1 ? std::string("un proceso en marcha, que se ha detenido")
                                         : std::to_string(r.outcome.left_running) +
                                               " procesos en marcha, que se han detenido")
          << ".\n  Un programa que crea procesos con fork espera a que terminen (con wait)\n"
          << "  antes de terminar él.\n";
      break;
    case Verdict::kNotStarted:
      // Uses the error number stored in the result, since errno itself may have changed by the
      // time the report is written.
      out << "  No se pudo ejecutar su programa: " << std::strerror(r.outcome.start_errno) << ".\n";
      break;
    case Verdict::kPassed:
      // Nothing to explain; check_report calls this function for the first failing case.
      break;
  }
}

// The compiler's diagnostics, explained: the first two, and the first that keeps the
// program from passing when it is not among them; the rest counted.
void append_compiler_messages(std::ostringstream& out, const std::vector<ShownDiagnostic>& diagnostics,
                              int columns) {
  constexpr std::size_t kDiagnosticsShown = 2;
  // Pointers into `diagnostics`, which outlives this list, so no diagnostic is copied.
  std::vector<const ShownDiagnostic*> shown;
  for (std::size_t i = 0; i < diagnostics.size() && i < kDiagnosticsShown; ++i) shown.push_back(&diagnostics[i]);
  const bool blocking_shown = std::any_of(shown.begin(), shown.end(),
                                          [](const ShownDiagnostic* d) { return d->kind == EntryKind::kBlocking; });
  // With three warnings followed by a blocking error, the first, second and fourth are shown and
  // one is counted as left out. Without this the learner would not see the message that keeps the
  // exercise from passing.
  if (!blocking_shown)
    for (const ShownDiagnostic& d : diagnostics)
      if (d.kind == EntryKind::kBlocking) {
        // The loop variable has to be a reference: the address of a copy would be invalid once the
        // loop moves on.
        shown.push_back(&d);
        break;
      }
  for (std::size_t i = 0; i < shown.size(); ++i) out << (i > 0 ? "\n" : "") << diagnostic_report(*shown[i], columns);
  // Cannot go below zero: the extra message is added only when no blocking one is among the first
  // two, so none is counted twice.
  const std::size_t left_out = diagnostics.size() - shown.size();
  if (left_out > 0)
    out << "\n(y " << left_out << (left_out == 1 ? " mensaje más" : " mensajes más")
        << "; los siguientes saldrán cuando corrija estos)\n";
}

// A rule of the statement that the program breaks, said in a sentence.
std::string rule_break_text(const RuleBreak& b) {
  switch (b.kind) {
    case RuleKind::kForbiddenCall: {
      std::string text = "El enunciado pide no usar " + b.function + "(), y su programa la llama";
      // Without known lines the sentence does without the parentheses.
      if (!b.lines.empty()) {
        text += b.lines.size() == 1 ? " (línea " : " (líneas ";
        // Joins the numbers with commas and puts "y" before the last: 3, 7 and 9 give "(líneas 3,
        // 7 y 9)", and a single 3 gives "(línea 3)".
        for (std::size_t i = 0; i < b.lines.size(); ++i)
          text += (i == 0 ? "" : i + 1 == b.lines.size() ? " y " : ", ") + std::to_string(b.lines[i]);
        text += ")";
      }
      return text + ".";
    }
    case RuleKind::kNotRecursive:
      return "El enunciado pide que " + b.function +
             "() sea recursiva, es decir, que se llame a sí misma; la de su programa no se llama.";
    case RuleKind::kMissingFunction:
      return "El enunciado pide una función recursiva " + b.function +
             "(), y su programa no tiene ninguna función con ese nombre.";
  }
  // Reached just for a value outside the kinds above; the function still has to return something.
  return {};
}

void append_rule_breaks(std::ostringstream& out, const std::vector<RuleBreak>& breaks) {
  for (const RuleBreak& b : breaks) out << "  " << rule_break_text(b) << '\n';
}

}  // namespace

// Returns a noun phrase or participle to follow "por una señal: ". The cases use the platform's
// macros because signal numbers vary between systems, and a signal not listed is given by its
// number.
std::string signal_name(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "violación de segmento (un acceso a memoria no válido)";
    case SIGFPE:
      return "operación de coma flotante errónea (una división por cero)";
    case SIGABRT:
      return "abortado (abort, o un assert que no se cumplió)";
    case SIGBUS:
      return "error de bus (un acceso a memoria no válido)";
    case SIGILL:
      return "instrucción ilegal";
    case SIGKILL:
      return "terminado a la fuerza";
    case SIGTERM:
      return "terminado";
    case SIGINT:
      return "interrumpido";
    case SIGQUIT:
      return "abandonado";
    case SIGHUP:
      return "colgado";
    case SIGPIPE:
      return "tubería rota";
    case SIGALRM:
      return "alarma";
    case SIGTRAP:
      return "trampa de depuración";
    case SIGSYS:
      return "llamada al sistema errónea";
    case SIGXCPU:
      return "superó el tiempo de procesador permitido";
    case SIGXFSZ:
      return "superó el tamaño de fichero permitido";
    default:
      return "la señal " + std::to_string(sig);
  }
}

namespace {

// The line with every control character but the tab, and every byte that is not
// UTF-8, written as \xNN, cut after `longest` characters.
std::string escaped_line(const std::string& line, std::size_t longest) {
  std::string out;
  // Counts characters, not bytes: "ó" takes two bytes and adds one.
  std::size_t columns = 0;
  for (std::size_t i = 0; i < line.size();) {
    // Checked before reading the next character, so the "…" appears when something is really left
    // out. A line of exactly `longest` characters is shown whole.
    if (columns >= longest) {
      out += "…";
      break;
    }
    const std::size_t start = i;
    const long u = cp437::next_utf8(line, i);
    // A negative value from next_utf8 means that the bytes are not valid UTF-8. The tab is let
    // through, and caret_under_difference allows for its width.
    if (u < 0 || (u < 0x20 && u != '\t') || u == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      const unsigned char b = static_cast<unsigned char>(line[start]);
      out += "\\x";
      // One hexadecimal digit for each half of the byte: 0x1B gives 1 and 11, written "\x1B".
      out += kHex[b >> 4];
      out += kHex[b & 15];
      // Goes on from the very next byte, wherever the decoder stopped, so that each bad byte gets
      // its own \xNN and a valid character right after it is not swallowed.
      i = start + 1;
    } else {
      out.append(line, start, i - start);
    }
    ++columns;
  }
  return out;
}

}  // namespace

std::string shown_line(const std::string& line) { return escaped_line(line, kLongestShownLine); }

// Escapes a text of several lines without cutting any. The text is split first, because a newline
// is itself a control character and would be written as \x0A. Each line of the result ends in a
// newline, even if the last one of `text` had none.
std::string safe_text(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out += escaped_line(line, std::string::npos) + '\n';
  return out;
}

// Breaks the lines that are longer than `columns` and copies the others. It works on character
// positions and converts them to bytes when cutting, so that no UTF-8 letter is split.
std::string fit_to_width(const std::string& text, int columns) {
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Where each character of the line starts, so that the line is cut between characters.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < line.size();) {
      starts.push_back(i);
      // A byte that is not UTF-8 counts as one character, and the index is set just past it, so
      // the loop moves forward whatever the decoder did.
      if (cp437::next_utf8(line, i) < 0) i = starts.back() + 1;
    }
    // The lower limit of 20 also covers a zero or negative `columns`, which would turn into a huge
    // number when converted to unsigned.
    const std::size_t limit = static_cast<std::size_t>(std::max(columns, 20));
    if (starts.size() <= limit) {
      out += line + '\n';
      continue;
    }
    // A continuation starts where the line's text starts: after the bar of a listing's
    // "  >  12 | ", else after the indentation.
    std::size_t indent = line.find_first_not_of(' ');
    // The bar counts as a listing's when it is near the start and nothing but blanks, ">" and
    // digits comes before it. In "  >  12 | x" the " | " is at 7 and the first other character,
    // the bar, at 8, so the text starts at 10. A " | " within an ordinary sentence fails the
    // second test.
    if (const std::size_t bar = line.find(" | "); bar != std::string::npos && bar < 12 &&
                                                 line.find_first_not_of(" >0123456789") == bar + 1)
      indent = bar + 3;
    // An indent over half the width would leave too little room for text. This also ensures that
    // `room` below is at least half of `limit`, so each piece advances. A line of blanks has no
    // text start and gets 0.
    if (indent == std::string::npos || indent > limit / 2) indent = 0;
    // In a listing the bar is repeated under the first one: for an indent of 10, eight blanks and
    // "| ", again 10 columns.
    const std::string prefix = indent >= 3 && line.compare(indent - 3, 3, " | ") == 0
                                   ? std::string(indent - 2, ' ') + "| "
                                   : std::string(indent, ' ');
    std::size_t first = 0;  // the character the piece starts at
    bool continued = false;
    while (first < starts.size()) {
      // The first piece already holds its own indentation; the later ones give up the width of the
      // prefix.
      const std::size_t room = limit - (continued ? prefix.size() : 0);
      std::size_t end = std::min(starts.size(), first + room);
      if (end < starts.size()) {
        // Cut after the last blank that leaves at least half the room used.
        for (std::size_t k = end; k > first + room / 2; --k)
          if (line[starts[k - 1]] == ' ') {
            // The blank stays at the end of this piece, so the next one starts with a word. With a
            // room of 80 the search goes from the 80th character down to the 41st; if no blank is
            // found, the word is cut at the full room.
            end = k;
            break;
          }
      }
      const std::size_t from = starts[first];
      // `starts` has no entry past the last character, so the final piece ends at the end of the
      // line.
      const std::size_t to = end < starts.size() ? starts[end] : line.size();
      out += (continued ? prefix : std::string()) + line.substr(from, to - from) + '\n';
      first = end;
      continued = true;
    }
  }
  return out;
}

// Builds the whole report for the stage the check reached, then adds the note on leaks and the
// hints, and wraps everything once at the end. The helpers can therefore write long lines; those
// that take `columns` need it for their own layout, such as the caret.
std::string check_report(const std::string& name, const Exercise& exercise, const CheckResult& result, int failures,
                         int columns) {
  std::ostringstream out;
  if (result.stage == CheckStage::kCompileError) {
    // Tells a program that does not compile from one that compiles alone but does not fit the
    // exercise's test, where the cause is usually a function's name or parameters.
    if (result.prueba_failed)
      out << "Su programa " << exercise.fichero << " se compila solo, pero no junto con la prueba\n"
          << "del ejercicio, que llama a sus funciones tal como las pide el enunciado.\n"
          << "Esto dice el compilador al juntarlos:\n\n";
    else
      out << "Su programa " << exercise.fichero << " no se puede compilar. Esto dice el compilador:\n\n";
    append_compiler_messages(out, result.diagnostics, columns);
    out << "\nCorrija el primer error (los demás suelen venir de él) y pruebe otra vez.\n";
  } else if (result.stage == CheckStage::kRan) {
    const std::size_t total = result.cases.size();
    const int passed = result.passed();
    const bool cases_passed = passed == static_cast<int>(total);
    // Passing every case is not enough when a diagnostic is blocking. This branch comes first so
    // that such a program is never told that it passed.
    if (result.blocked() && cases_passed) {
      out << "Su programa escribe lo esperado en " << (total == 1 ? "el caso" : "los " + std::to_string(total) + " casos")
          << ", pero no está bien:\nel compilador ha encontrado en él un fallo casi seguro, que con otros\n"
             "datos, otro día o en otro ordenador puede dar otro resultado:\n\n";
      append_compiler_messages(out, result.diagnostics, columns);
      if (!result.rule_breaks.empty()) {
        out << "\nAdemás, no hace lo que pide el enunciado:\n";
        append_rule_breaks(out, result.rule_breaks);
      }
      out << "\nEjercicio " << name << " no superado: corrija lo que explica el compilador y pruebe\notra vez.\n";
    } else {
      // Some case failed or nothing blocks. The diagnostics go before the results, introduced as
      // the likely cause if one is blocking and as a mere warning if not.
      if (result.blocked())
        out << "El compilador ha encontrado un fallo casi seguro en su programa, que puede ser\n"
               "la causa de lo que sigue:\n\n";
      else if (!result.diagnostics.empty())
        out << "El compilador avisa de algo que conviene revisar:\n\n";
      if (!result.diagnostics.empty()) {
        append_compiler_messages(out, result.diagnostics, columns);
        out << '\n';
      }
      // The only path that declares the exercise passed: all cases right, no rule of the statement
      // broken and, from the test above, nothing blocking.
      if (cases_passed && result.rule_breaks.empty()) {
        out << (total == 1 ? "Pasó el caso" : "Pasó los " + std::to_string(total) + " casos") << ". Ejercicio " << name
            << " superado.\n";
      } else if (cases_passed) {
        out << "Su programa escribe lo esperado en "
            << (total == 1 ? "el caso" : "los " + std::to_string(total) + " casos")
            << ", pero no hace lo\nque pide el enunciado:\n\n";
        append_rule_breaks(out, result.rule_breaks);
        out << "\nEjercicio " << name << " no superado: hágalo como pide el enunciado y pruebe otra vez.\n";
      } else {
        out << "Pasó " << passed << " de " << total << " " << cases_word(total) << ".\n\n";
        // Dereferenced without a test because this branch is reached when at least one case did
        // not pass. The same index selects the case and its result.
        const std::size_t first = *result.first_failure();
        append_failure(out, exercise, first, result.cases[first], columns);
        if (!result.rule_breaks.empty()) {
          out << "\nAdemás, no hace lo que pide el enunciado:\n";
          append_rule_breaks(out, result.rule_breaks);
        }
      }
    }
  }
  // Said when the exercise asks for the leak check and the sanitizers were in use but leaks could
  // not be looked for, so that a pass is not read as proof that all memory was freed.
  if (result.stage == CheckStage::kRan && exercise.fugas && result.sanitizers && !result.leaks_checked)
    out << "\nNo se han podido buscar fugas de memoria: el comprobador de fugas no funciona\n"
           "aquí (pasa bajo un depurador, con strace o en algunos contenedores).\n"
           "Lo demás está comprobado.\n";
  // Help comes in steps: one failure offers the hint, and from the second on the solution is
  // offered as well.
  if (failures > 0) {
    out << "\nUse «practica pista " << name << "» si necesita una pista.\n";
    if (failures >= 2) out << "Use «practica solucion " << name << "» para ver una solución.\n";
  }
  // Must be given the same `columns` as caret_under_difference, which leaves out carets for lines
  // that would be broken here.
  return fit_to_width(out.str(), columns);
}

}  // namespace practica
