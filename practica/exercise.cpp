// The EJERCICIO parser: a header of `clave: valor` lines, then `--- nombre` blocks.
//
// The format, in short (README "Writing exercises" and practica(1) have it whole):
//
//   titulo: Texto            required, shown by `practica lista`
//   fichero: nombre.c        required, the learner's file
//   fallo: salida            required: what fallo.c gives (salida, estado, tiempo, memoria,
//                            fuga, compilacion, aviso, prohibida, recursion)
//   fugas: si|no             leaks are findings
//   prohibido: strlen, strcpy   library functions the program may not call (fallo: prohibida)
//   recursiva: mcd           functions that must call themselves directly (fallo: recursion)
//   reto: si|no              a challenge, outside its lesson's totals
//
//   --- enunciado            the statement
//   --- pista                one or more hints
//   --- prueba               optional: a test program in C with its own main, compiled after
//                            the learner's file, whose main is set aside as main_del_alumno
//   --- caso TEXTO           a case run with the learner's program, or, written
//   --- caso prueba: TEXTO   this way, with the test program (same blocks, same limits)
//     --- argumentos / entrada / fichero NOMBRE / salida / resultado NOMBRE / estado
#include "practica/exercise.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"

namespace practica {

namespace {

// One table serves both directions: finding_key goes from kind to key, finding_from_key from key
// to kind. The size must follow the rows: an extra row does not compile, while a size larger than
// the rows leaves trailing entries with an empty key. The message in check_header lists the same
// nine words by hand.
constexpr std::array<std::pair<FindingKind, std::string_view>, 9> kFindingKeys{{
    {FindingKind::kSalida, "salida"},
    {FindingKind::kEstado, "estado"},
    {FindingKind::kTiempo, "tiempo"},
    {FindingKind::kMemoria, "memoria"},
    {FindingKind::kFuga, "fuga"},
    {FindingKind::kCompilacion, "compilacion"},
    {FindingKind::kAviso, "aviso"},
    {FindingKind::kProhibida, "prohibida"},
    {FindingKind::kRecursion, "recursion"},
}};

// read_header accepts a key only if it stands here. A key added here also needs its own branch in
// check_header, whose last branch takes whatever is left as «fallo».
constexpr std::array<std::string_view, 7> kHeaderKeys{"titulo", "fichero", "fugas", "fallo", "prohibido", "recursiva",
                                                      "reto"};

// A C identifier: a letter or '_', then letters, digits and '_'.
bool is_identifier(std::string_view s) {
  // Plain ASCII ranges, with no locale involved, so the bytes of an accented letter or ñ are
  // refused.
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (s.empty() || !letter(s.front())) return false;
  for (char c : s)
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

// The number counts from 1 and goes into the error messages. The text is a view into the string
// being parsed, without its line ending.
struct Line {
  int number;
  std::string_view text;
};

// Splits at LF and drops one CR before it, so files with CRLF endings read the same. A final
// newline opens no extra line: "a\nb\n" gives two lines, and "a\n\nb" gives three, the second
// empty.
std::vector<Line> numbered_lines(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({++number, line});
    // The last line had no newline after it; going on would add npos + 1, which is 0, and read the
    // same text for ever.
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return lines;
}

// The dashes must be the first characters of the line: an indented "---" is ordinary text. Inside
// a block, a line that starts with "---" always opens another block, so no block can hold such a
// line.
bool opens_block(std::string_view line) { return line.substr(0, 3) == "---"; }

// One `--- nombre argumento` line with the text lines after it.
struct RawBlock {
  int line;
  std::string name;
  std::string argument;
  // Views into the parsed text; text() makes the copy that outlives it.
  std::vector<std::string_view> lines;

  // Joins the lines with an LF after each one, the last included, so "a" and "b" give "a\nb\n". A
  // block with no lines gives an empty string.
  std::string text() const {
    std::string out;
    for (std::string_view l : lines) {
      out += l;
      out += '\n';
    }
    return out;
  }
};

// A plain file name for the run's folder: no folder part, not hidden, not empty.
bool plain_file_name(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

// Reads one text, once: run() moves the exercise out at the end. The header is read and checked
// first, then the blocks are taken in file order, each one judged by what exercise_ already holds.
// The first failure stops everything. The lines are views, so the text must outlive the parser.
class Parser {
 public:
  explicit Parser(std::string_view text) {
    // A UTF-8 byte order mark is dropped, since it would otherwise stick to the first key and make
    // it unknown.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    lines_ = numbered_lines(text);
  }

  ParseResult run() {
    // Every line is checked before anything else, so the steps after it, which count columns and
    // quote pieces of the text in messages, work on valid UTF-8.
    for (const Line& line : lines_)
      if (!cp437::is_valid_utf8(line.text)) {
        fail(line.number, "la línea no está escrita en UTF-8");
        return failed();
      }
    // Shared by the two readers: read_header leaves it at the first block line, or at the end, and
    // read_blocks starts there.
    std::size_t i = 0;
    if (!read_header(i)) return failed();
    if (!check_header()) return failed();
    std::vector<RawBlock> blocks = read_blocks(i);
    for (const RawBlock& b : blocks)
      if (!take_block(b)) return failed();
    if (!finish()) return failed();
    return ParseResult{std::move(exercise_), {}};
  }

 private:
  bool fail(int line, std::string message) {
    error_ = ParseError{line, std::move(message)};
    return false;
  }
  ParseResult failed() { return ParseResult{std::nullopt, error_}; }

  // Collects the pairs without judging their values, which check_header does afterwards. Blank
  // lines and lines starting with '#' are skipped here only; inside a block they are kept as text.
  bool read_header(std::size_t& i) {
    for (; i < lines_.size() && !opens_block(lines_[i].text); ++i) {
      const Line& line = lines_[i];
      const std::string_view t = ascii::trimmed(line.text);
      if (t.empty() || t.front() == '#') continue;
      // Only the first colon separates, so "titulo: Bucles: repaso" gives the value "Bucles:
      // repaso".
      const std::size_t colon = t.find(':');
      if (colon == std::string_view::npos)
        return fail(line.number, "se esperaba una línea «clave: valor» o un bloque «--- nombre»");
      const std::string key(ascii::trimmed(t.substr(0, colon)));
      const std::string value(ascii::trimmed(t.substr(colon + 1)));
      if (std::find(kHeaderKeys.begin(), kHeaderKeys.end(), key) == kHeaderKeys.end())
        return fail(line.number, "clave desconocida «" + key +
                                     "» (se admiten titulo, fichero, fugas, fallo, prohibido, recursiva y reto)");
      for (const auto& seen : header_)
        if (seen.first == key) return fail(line.number, "la clave «" + key + "» aparece dos veces");
      if (value.empty()) return fail(line.number, "la clave «" + key + "» no tiene valor");
      header_.emplace_back(key, value);
      // Kept in step with header_: entry k of one belongs to entry k of the other.
      header_lines_.push_back(line.number);
    }
    return true;
  }

  bool check_header() {
    bool have_titulo = false, have_fichero = false, have_fallo = false;
    for (std::size_t k = 0; k < header_.size(); ++k) {
      const auto& [key, value] = header_[k];
      const int line = header_lines_[k];
      if (key == "titulo") {
        exercise_.titulo = value;
        have_titulo = true;
      } else if (key == "fichero") {
        // The length is tested before substr: with a one-letter value, size() - 2 would wrap round
        // and substr would throw.
        if (!plain_file_name(value) || value.size() < 3 || value.substr(value.size() - 2) != ".c")
          return fail(line, "«fichero» debe ser un nombre de fichero sin carpeta que acabe en .c");
        exercise_.fichero = value;
        have_fichero = true;
      } else if (key == "fugas" || key == "reto") {
        if (value != "si" && value != "no") return fail(line, "«" + key + "» vale si o no");
        (key == "fugas" ? exercise_.fugas : exercise_.reto) = value == "si";
      } else if (key == "prohibido" || key == "recursiva") {
        // Both keys share the same list syntax and differ only in where the names go.
        std::vector<std::string>& names = key == "prohibido" ? exercise_.prohibidas : exercise_.recursivas;
        std::string_view rest = value;
        while (true) {
          const std::size_t comma = rest.find(',');
          // On the last name comma is npos, and substr then takes all that remains.
          std::string_view name = ascii::trimmed(rest.substr(0, comma));
          // A name may be written as a call: "strlen, strcpy()" gives strlen and strcpy. A lone
          // "()" is left whole, and is_identifier refuses it.
          if (name.size() > 2 && name.substr(name.size() - 2) == "()") name.remove_suffix(2);
          if (!is_identifier(name))
            return fail(line, "«" + key + "» lleva nombres de funciones de C separados por comas, como strlen, strcpy");
          names.emplace_back(name);
          // Tested after the name is stored, so "strlen," goes round once more with an empty name
          // and is refused.
          if (comma == std::string_view::npos) break;
          rest.remove_prefix(comma + 1);
        }
      } else {
        const auto kind = finding_from_key(value);
        if (!kind)
          return fail(line, "«fallo» vale salida, estado, tiempo, memoria, fuga, compilacion, aviso, prohibida o "
                            "recursion, no «" + value + "»");
        exercise_.fallo = *kind;
        have_fallo = true;
        fallo_line_ = line;
      }
    }
    if (!have_titulo) return fail(0, "falta la clave «titulo»");
    if (!have_fichero) return fail(0, "falta la clave «fichero»");
    if (!have_fallo) return fail(0, "falta la clave «fallo»");
    // These checks between keys wait until the loop is over because the keys may come in any
    // order: «fallo: fuga» may stand above «fugas: si».
    if (exercise_.fallo == FindingKind::kFuga && !exercise_.fugas)
      return fail(fallo_line_, "«fallo: fuga» necesita «fugas: si»");
    if (exercise_.fallo == FindingKind::kProhibida && exercise_.prohibidas.empty())
      return fail(fallo_line_, "«fallo: prohibida» necesita la clave «prohibido»");
    if (exercise_.fallo == FindingKind::kRecursion && exercise_.recursivas.empty())
      return fail(fallo_line_, "«fallo: recursion» necesita la clave «recursiva»");
    return true;
  }

  // Groups the remaining lines under their "---" lines. It refuses nothing: names and contents are
  // judged by take_block.
  std::vector<RawBlock> read_blocks(std::size_t i) {
    std::vector<RawBlock> blocks;
    for (; i < lines_.size(); ++i) {
      const Line& line = lines_[i];
      if (opens_block(line.text)) {
        const std::string_view rest = ascii::trimmed(line.text.substr(3));
        std::size_t end = 0;
        while (end < rest.size() && !ascii::is_space_or_tab(rest[end])) ++end;
        // The name ends at the first blank and the rest is the argument: "--- caso suma de dos"
        // gives "caso" and "suma de dos". A bare "---" gives an empty name, which take_block
        // reports.
        blocks.push_back({line.number, std::string(rest.substr(0, end)), std::string(ascii::trimmed(rest.substr(end))), {}});
      } else {
        // There is a block to add to because read_header stops only at a line that opens one, or
        // at the end of the file.
        blocks.back().lines.push_back(line.text);
      }
    }
    // Blank lines at the end of a block only separate it from the next.
    for (RawBlock& b : blocks)
      while (!b.lines.empty() && ascii::trimmed(b.lines.back()).empty()) b.lines.pop_back();
    return blocks;
  }

  // A statement or hint line wider than a lesson's window would be cut there.
  bool narrow_enough(const RawBlock& b, const std::string& of_what) {
    for (std::size_t k = 0; k < b.lines.size(); ++k)
      if (utf8_columns(b.lines[k]) > kStatementColumns)
        return fail(b.line + 1 + static_cast<int>(k),
                    "la línea " + of_what + " pasa de " + std::to_string(kStatementColumns) + " columnas");
    return true;
  }

  bool no_argument(const RawBlock& b) {
    if (!b.argument.empty()) return fail(b.line, "«--- " + b.name + "» no lleva nada detrás");
    return true;
  }

  bool in_case(const RawBlock& b) {
    if (exercise_.cases.empty()) return fail(b.line, "«--- " + b.name + "» debe ir dentro de un caso, tras «--- caso»");
    return true;
  }

  // Checks and records at once, so it must run after the other checks and once per block.
  bool once_in_case(const RawBlock& b) {
    for (const std::string& seen : case_blocks_)
      if (seen == b.name) return fail(b.line, "el caso ya tiene un bloque «--- " + b.name + "»");
    case_blocks_.push_back(b.name);
    return true;
  }

  // Keeps the order of the file: the statement, the hints, the optional test program, then the
  // cases. The case blocks fill the last case in exercise_.cases, so a case's own blocks must
  // follow its line.
  bool take_block(const RawBlock& b) {
    if (b.name.empty()) return fail(b.line, "falta el nombre del bloque tras «---»");
    if (b.name == "enunciado") {
      if (have_enunciado_) return fail(b.line, "el ejercicio ya tiene un enunciado");
      if (!no_argument(b)) return false;
      if (b.lines.empty()) return fail(b.line, "el enunciado está vacío");
      if (!narrow_enough(b, "del enunciado")) return false;
      exercise_.enunciado = b.text();
      have_enunciado_ = true;
      return true;
    }
    if (!have_enunciado_) return fail(b.line, "el primer bloque debe ser «--- enunciado»");
    if (b.name == "pista") {
      // The hints come one after another, before the cases, in the order they are shown.
      if (!exercise_.cases.empty()) return fail(b.line, "las pistas van todas antes del primer «--- caso»");
      if (!no_argument(b)) return false;
      if (b.lines.empty()) return fail(b.line, "la pista está vacía");
      if (!narrow_enough(b, "de la pista")) return false;
      exercise_.pistas.push_back(b.text());
      return true;
    }
    if (b.name == "prueba") {
      // The test program comes once, after the hints, before the cases that use it.
      if (!exercise_.prueba.empty()) return fail(b.line, "el ejercicio ya tiene una prueba");
      if (exercise_.pistas.empty()) return fail(b.line, "falta «--- pista» antes de la prueba");
      if (!exercise_.cases.empty()) return fail(b.line, "la prueba va antes del primer «--- caso»");
      if (!no_argument(b)) return false;
      if (b.lines.empty()) return fail(b.line, "la prueba está vacía");
      exercise_.prueba = b.text();
      // The line of the program's first line of text, one below "--- prueba"; finish() subtracts
      // the 1 to point back at the block.
      exercise_.prueba_line = b.line + 1;
      return true;
    }
    // Only the known case blocks get this message; another name goes on to the unknown block error
    // at the end.
    if (exercise_.pistas.empty() && (b.name == "caso" || b.name == "argumentos" || b.name == "entrada" ||
                                     b.name == "fichero" || b.name == "salida" || b.name == "resultado" ||
                                     b.name == "estado"))
      return fail(b.line, "falta «--- pista» antes de los casos");
    if (b.name == "caso") {
      // The previous case ends where a new one begins, so it is checked now, before case_blocks_
      // is cleared. The last case has no successor, and finish() checks it.
      if (!check_case_done()) return false;
      if (b.argument.empty()) return fail(b.line, "«--- caso» necesita una descripción breve detrás");
      if (!b.lines.empty()) return fail(b.line + 1, "texto suelto tras «--- caso»: ¿falta «--- entrada» o «--- salida»?");
      Case c;
      c.description = b.argument;
      // "--- caso prueba: TEXTO" runs the exercise's test program.
      constexpr std::string_view kPruebaMark = "prueba:";
      // "--- caso prueba: suma 2 y 3" runs the test program and is described as "suma 2 y 3".
      // Without the colon, "prueba" is just the first word of an ordinary description.
      if (c.description.substr(0, kPruebaMark.size()) == kPruebaMark) {
        if (exercise_.prueba.empty())
          return fail(b.line, "«--- caso prueba:» necesita antes un bloque «--- prueba»");
        c.program = CaseProgram::kPrueba;
        c.description = std::string(ascii::trimmed(std::string_view(c.description).substr(kPruebaMark.size())));
        if (c.description.empty()) return fail(b.line, "«--- caso prueba:» necesita una descripción breve detrás");
      }
      c.line = b.line;
      exercise_.cases.push_back(std::move(c));
      case_blocks_.clear();
      return true;
    }
    if (b.name == "argumentos" || b.name == "entrada" || b.name == "salida" || b.name == "estado") {
      // once_in_case comes last because it records the name; in_case comes before cases.back(),
      // which needs a case to exist.
      if (!in_case(b) || !no_argument(b) || !once_in_case(b)) return false;
      Case& c = exercise_.cases.back();
      if (b.name == "argumentos") {
        // One argument per line, blanks included: a line "hola mundo" is a single argument, and an
        // empty line between others is an empty one.
        for (std::string_view l : b.lines) c.arguments.emplace_back(l);
      } else if (b.name == "entrada") {
        c.input = b.text();
      } else if (b.name == "salida") {
        // An empty block still sets the output, to an empty string, and so counts as a check in
        // check_case_done.
        c.output = b.text();
      } else {
        // Anything other than exactly one line becomes an empty view, which the test below
        // refuses.
        const std::string_view t = b.lines.size() == 1 ? ascii::trimmed(b.lines[0]) : std::string_view();
        int value = -1;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
        // from_chars stops at the first character it cannot use, so end must reach the end of the
        // text: "3x" is refused, as are "-1" and "256".
        if (t.empty() || ec != std::errc() || end != t.data() + t.size() || value < 0 || value > 255)
          return fail(b.line, "«--- estado» lleva una línea con un número de 0 a 255");
        c.status = value;
      }
      return true;
    }
    if (b.name == "fichero" || b.name == "resultado") {
      if (!in_case(b)) return false;
      if (!plain_file_name(b.argument))
        return fail(b.line, "«--- " + b.name + "» necesita detrás un nombre de fichero sin carpeta");
      // The file name is made part of the recorded name, so a case may have several «fichero» or
      // «resultado» blocks, but not two of the same kind for the same file.
      if (!once_in_case(RawBlock{b.line, b.name + " " + b.argument, {}, {}})) return false;
      Case& c = exercise_.cases.back();
      (b.name == "fichero" ? c.files : c.results).push_back({b.argument, b.text()});
      return true;
    }
    return fail(b.line, "bloque desconocido «--- " + b.name + "»");
  }

  // The case just read must compare something; an exit status of 0 alone is not taken
  // for granted, it is asked for with `--- estado`.
  bool check_case_done() {
    if (exercise_.cases.empty()) return true;
    const Case& c = exercise_.cases.back();
    bool checks = c.output.has_value() || !c.results.empty();
    // «estado» is looked for among the recorded names, where its presence shows whatever the
    // number is, even 0.
    for (const std::string& seen : case_blocks_)
      if (seen == "estado") checks = true;
    if (!checks)
      return fail(c.line, "el caso «" + c.description +
                              "» no comprueba nada: le falta «--- salida», «--- resultado» o «--- estado»");
    return true;
  }

  // What can be known only at the end of the file: blocks that never came, a test program that no
  // case runs, and the last case.
  bool finish() {
    if (!have_enunciado_) return fail(0, "falta el bloque «--- enunciado»");
    if (exercise_.pistas.empty()) return fail(0, "falta el bloque «--- pista»");
    if (exercise_.cases.empty()) return fail(0, "el ejercicio no tiene ningún «--- caso»");
    if (!exercise_.prueba.empty() &&
        std::none_of(exercise_.cases.begin(), exercise_.cases.end(),
                     [](const Case& c) { return c.program == CaseProgram::kPrueba; }))
      return fail(exercise_.prueba_line - 1, "ningún caso usa la prueba: escriba «--- caso prueba: TEXTO»");
    return check_case_done();
  }

  std::vector<Line> lines_;
  std::vector<std::pair<std::string, std::string>> header_;
  std::vector<int> header_lines_;
  // Kept for the checks that run after the loop in check_header, so that they can point at the
  // «fallo» line.
  int fallo_line_ = 0;
  Exercise exercise_;
  bool have_enunciado_ = false;
  // The blocks seen since the last «--- caso», with the file name added for «fichero» and
  // «resultado».
  std::vector<std::string> case_blocks_;
  ParseError error_;
};

}  // namespace

// Gives an empty view for a kind that is not in the table.
std::string_view finding_key(FindingKind kind) {
  for (const auto& [k, key] : kFindingKeys)
    if (k == kind) return key;
  return {};
}

// The match is exact, capitals and blanks included; check_header passes a value already trimmed.
std::optional<FindingKind> finding_from_key(std::string_view key) {
  for (const auto& [k, name] : kFindingKeys)
    if (name == key) return k;
  return std::nullopt;
}

// Counts one column per decoded character, not per byte: "año" is four bytes and three columns.
// next_utf8 moves i forward, which is why the loop has no step of its own.
int utf8_columns(std::string_view line) {
  int columns = 0;
  for (std::size_t i = 0; i < line.size();) {
    cp437::next_utf8(line, i);
    ++columns;
  }
  return columns;
}

// The parser lives only for this expression, so its views never outlast the caller's text.
ParseResult parse_exercise(std::string_view text) { return Parser(text).run(); }

}  // namespace practica
