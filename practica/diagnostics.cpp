// The DIAGNOSTICOS parser, gcc's JSON and the linker's lines read as diagnostics, their matching and their rendering.
#include "practica/diagnostics.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "platform/text/cp437.hpp"
#include "practica/course.hpp"
#include "practica/report.hpp"

namespace practica {

namespace {

// Only spaces and tabs count. A '\r' is not blank here, since lines_of takes it off the line end
// beforehand.
bool is_blank_char(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the same bytes, so it lives only as long as the text it was cut from.
// A line of blanks alone gives an empty view.
std::string_view without_blanks(std::string_view s) {
  while (!s.empty() && is_blank_char(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank_char(s.back())) s.remove_suffix(1);
  return s;
}

// substr clamps its length, so an `s` shorter than the prefix compares unequal and needs no size
// check.
bool begins_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool finishes_with(std::string_view s, std::string_view suffix) {
  // The size test must come first: with a shorter `s` the unsigned subtraction would wrap and
  // substr would throw.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Splits at '\n' and drops one '\r' before it, so CRLF files read the same. A closing newline adds
// no empty last line: "a\n\nb\n" gives "a", "" and "b". The views point into `text`, which must
// outlive them.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return lines;
}

// Lower-case ASCII letters, digits and hyphens, compared as plain ranges so that the locale plays
// no part; an empty name is refused.
bool valid_entry_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// A state machine over the lines of the catalogue: a line that begins with "---" changes the
// state, and the state decides what any other line means. An entry is appended as soon as its
// "mensaje" line is read, then filled in place, and finish_entry closes it at the next "mensaje"
// or at the end of the text. The first error ends the parse, and no partial catalogue is returned.
// An object serves for one run, as run() moves the catalogue out.
class CatalogueParser {
 public:
  // The lines are views into `text`, so the caller's text must stay alive until run() returns. A
  // leading UTF-8 byte order mark is dropped, or it would hide a "---" on the first line.
  explicit CatalogueParser(std::string_view text) {
    if (begins_with(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    lines_ = lines_of(text);
  }

  CatalogueParse run() {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const int number = static_cast<int>(i) + 1;
      const std::string_view line = lines_[i];
      if (!cp437::is_valid_utf8(line)) return failed(number, "la línea no está escrita en UTF-8");
      // This test comes before the state is looked at, so neither an explanation nor an example
      // can hold a line that begins with "---". The blanks after the dashes are optional.
      if (begins_with(line, "---")) {
        if (!take_block_line(number, without_blanks(line.substr(3)))) return failed();
        continue;
      }
      if (!take_line(number, line)) return failed();
    }
    // No later "mensaje" line closes the last entry, so it is closed here. A text without entries
    // passes and gives an empty catalogue.
    if (!finish_entry()) return failed();
    return CatalogueParse{std::move(catalogue_), {}};
  }

 private:
  // An entry moves from kHeader to kExplanation to kExample, in that order and with no step left
  // out; finish_entry leads back to kOutside.
  enum class State { kOutside, kHeader, kExplanation, kExample };

  // Returns false so that a check can record its error and leave in one statement, `return
  // fail(...)`. run() then hands out error_ through failed().
  bool fail(int line, std::string message) {
    error_ = ParseError{line, std::move(message)};
    return false;
  }
  CatalogueParse failed() { return CatalogueParse{std::nullopt, error_}; }
  CatalogueParse failed(int line, std::string message) {
    fail(line, std::move(message));
    return failed();
  }

  // The entry being filled, which is the last one. Call it only when the state is not kOutside, as
  // the list may be empty then. Appending an entry can move the others, so don't keep the
  // reference across a push_back.
  CatalogueEntry& entry() { return catalogue_.entries.back(); }

  // Splits "mensaje formato-int" into the name "mensaje" and the argument "formato-int", then
  // checks that the block is allowed in the present state before it changes that state.
  bool take_block_line(int number, std::string_view rest) {
    std::size_t end = 0;
    while (end < rest.size() && !is_blank_char(rest[end])) ++end;
    const std::string name(rest.substr(0, end));
    const std::string argument(without_blanks(rest.substr(end)));
    if (name.empty()) return fail(number, "falta el nombre del bloque tras «---»");
    if (name == "mensaje") {
      // The entry before must be closed first: this checks that it is complete and empties
      // explanation_ and example_, which the new entry will fill again.
      if (!finish_entry()) return false;
      if (argument.empty()) return fail(number, "«--- mensaje» necesita detrás el nombre de la entrada");
      if (!valid_entry_name(argument))
        return fail(number, "el nombre «" + argument + "» solo puede llevar minúsculas, cifras y guiones");
      // A linear search is enough to keep names unique; the line kept in each entry lets the
      // message point to the first use.
      for (const CatalogueEntry& e : catalogue_.entries)
        if (e.name == argument)
          return fail(number, "ya hay una entrada «" + argument + "» (en la línea " + std::to_string(e.line) + ")");
      CatalogueEntry e;
      e.name = argument;
      e.line = number;
      catalogue_.entries.push_back(std::move(e));
      // Keys are counted per entry. Without this, a second entry's "tipo" would be refused as a
      // repeat.
      seen_keys_.clear();
      state_ = State::kHeader;
      return true;
    }
    if (name != "explicacion" && name != "ejemplo") return fail(number, "bloque desconocido «--- " + name + "»");
    if (!argument.empty()) return fail(number, "«--- " + name + "» no lleva nada detrás");
    if (state_ == State::kOutside) return fail(number, "«--- " + name + "» debe ir dentro de una entrada, tras «--- mensaje NOMBRE»");
    if (name == "explicacion") {
      // Any state but kHeader means that the explanation has already begun, or even the example
      // after it, since kOutside was ruled out above.
      if (state_ != State::kHeader) return fail(number, "la entrada «" + entry().name + "» ya tiene una explicación");
      // The header ends here, so this is the moment to check the keys as a whole; later lines are
      // no longer read as keys.
      if (!check_header()) return false;
      state_ = State::kExplanation;
      // Kept so that an explanation found empty, which is known only when the entry closes, can be
      // reported at its own block line.
      explanation_line_ = number;
      return true;
    }
    if (state_ == State::kHeader) return fail(number, "«--- ejemplo» va después de «--- explicacion»");
    if (state_ == State::kExample) return fail(number, "la entrada «" + entry().name + "» ya tiene un ejemplo");
    state_ = State::kExample;
    return true;
  }

  // Blank lines and lines with '#' are skipped outside entries and in headers only. In the
  // explanation and the example they are text, so an example may hold "#include <stdio.h>" as it
  // stands.
  bool take_line(int number, std::string_view line) {
    switch (state_) {
      case State::kOutside: {
        const std::string_view t = without_blanks(line);
        if (t.empty() || t.front() == '#') return true;
        return fail(number, "se esperaba una entrada «--- mensaje NOMBRE»");
      }
      case State::kHeader:
        return take_key(number, line);
      case State::kExplanation:
        // The limit is in columns as shown, not in bytes, so that an accented letter of two bytes
        // does not count twice.
        if (utf8_columns(line) > kExplanationColumns)
          return fail(number, "la línea de la explicación pasa de " + std::to_string(kExplanationColumns) + " columnas");
        explanation_.emplace_back(line);
        return true;
      case State::kExample:
        example_.emplace_back(line);
        return true;
    }
    return true;
  }

  // Turns the exception for a bad expression into a parse error with its line. On failure `into`
  // keeps what it had.
  bool compiled(int number, const std::string& key, const std::string& value, std::regex& into) {
    try {
      into = std::regex(value);
    } catch (const std::regex_error&) {
      return fail(number, "«" + key + ": " + value + "» no es una expresión regular válida");
    }
    return true;
  }

  bool take_key(int number, std::string_view line) {
    const std::string_view t = without_blanks(line);
    if (t.empty() || t.front() == '#') return true;
    // Only the first colon separates, so a value may contain others: "texto: a: b" gives the key
    // "texto" and the value "a: b".
    const std::size_t colon = t.find(':');
    if (colon == std::string_view::npos)
      return fail(number, "se esperaba una línea «clave: valor» o el bloque «--- explicacion»");
    const std::string key(without_blanks(t.substr(0, colon)));
    const std::string value(without_blanks(t.substr(colon + 1)));
    static const std::string_view kKeys[] = {"opcion", "texto", "nota", "linea", "tipo", "leccion"};
    if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
      return fail(number, "clave desconocida «" + key + "» (se admiten opcion, texto, nota, linea, tipo y leccion)");
    if (value.empty()) return fail(number, "la clave «" + key + "» no tiene valor");
    // "texto" and "nota" may come several times and add up: explaining_entry asks that every one
    // of them be found. The other keys hold a single value, so a repeat is an error.
    const bool repeatable = key == "texto" || key == "nota";
    if (!repeatable && std::find(seen_keys_.begin(), seen_keys_.end(), key) != seen_keys_.end())
      return fail(number, "la clave «" + key + "» aparece dos veces");
    seen_keys_.push_back(key);
    CatalogueEntry& e = entry();
    if (key == "opcion") {
      // The value is later compared whole with the option of the diagnostic, so a text with
      // spaces, or without the leading hyphen, is refused here.
      if (value.front() != '-' || value.find(' ') != std::string::npos)
        return fail(number, "«opcion» es una opción de aviso de gcc, como -Wformat=");
      e.option = value;
    } else if (key == "texto" || key == "nota") {
      std::regex re;
      if (!compiled(number, key, value, re)) return false;
      (key == "texto" ? e.texts : e.notes).push_back(std::move(re));
    } else if (key == "linea") {
      std::regex re;
      if (!compiled(number, key, value, re)) return false;
      e.source_line = std::move(re);
    } else if (key == "tipo") {
      if (value == "error") e.kind = EntryKind::kError;
      else if (value == "aviso") e.kind = EntryKind::kWarning;
      else if (value == "bloquea") e.kind = EntryKind::kBlocking;
      else return fail(number, "«tipo» vale error, aviso o bloquea, no «" + value + "»");
    } else {
      e.lesson = value;
    }
    return true;
  }

  // seen_keys_ tells whether "tipo" was written. An entry also needs an option or a text: "nota"
  // and "linea" only narrow a match and do not suffice alone. Both errors point to the "mensaje"
  // line, as what is absent has no line of its own.
  bool check_header() {
    const CatalogueEntry& e = entry();
    if (std::find(seen_keys_.begin(), seen_keys_.end(), "tipo") == seen_keys_.end())
      return fail(e.line, "a la entrada «" + e.name + "» le falta la clave «tipo»");
    if (e.option.empty() && e.texts.empty())
      return fail(e.line, "la entrada «" + e.name + "» necesita «opcion» o «texto» para saber qué mensaje explica");
    return true;
  }

  // Joins the lines with '\n' after dropping the blank ones at the end, which usually just
  // separate this block from the next. Blank lines inside or at the start stay. The vector is left
  // empty, ready for the next entry, and a block of blank lines alone gives an empty string.
  static std::string text_of(std::vector<std::string>& lines) {
    while (!lines.empty() && without_blanks(lines.back()).empty()) lines.pop_back();
    std::string out;
    for (const std::string& l : lines) out += l + '\n';
    lines.clear();
    return out;
  }

  // Closes the open entry, if there is one. The checks follow the order of the blocks, so the
  // first thing absent is the one reported; an empty explanation is reported before an absent
  // example.
  bool finish_entry() {
    if (state_ == State::kOutside) return true;
    CatalogueEntry& e = entry();
    if (state_ == State::kHeader) return fail(e.line, "a la entrada «" + e.name + "» le falta el bloque «--- explicacion»");
    e.explanation = text_of(explanation_);
    if (e.explanation.empty()) return fail(explanation_line_, "la explicación de «" + e.name + "» está vacía");
    if (state_ == State::kExplanation) return fail(e.line, "a la entrada «" + e.name + "» le falta el bloque «--- ejemplo»");
    e.example = text_of(example_);
    if (e.example.empty()) return fail(e.line, "el ejemplo de «" + e.name + "» está vacío");
    state_ = State::kOutside;
    return true;
  }

  std::vector<std::string_view> lines_;
  DiagnosticCatalogue catalogue_;
  State state_ = State::kOutside;
  std::vector<std::string> seen_keys_;
  std::vector<std::string> explanation_;
  std::vector<std::string> example_;
  int explanation_line_ = 0;
  ParseError error_;
};

// Everything that is not known to be a warning counts as an error, including "fatal error" and a
// kind that is absent or unknown.
DiagnosticKind kind_of(const std::string& json_kind) {
  return json_kind == "warning" || json_kind == "pedwarn" ? DiagnosticKind::kWarning : DiagnosticKind::kError;
}

// An absent key and a value that is not a string both give "", so odd JSON never throws from here.
std::string json_text(const nlohmann::json& d, const char* key) {
  const auto it = d.find(key);
  return it != d.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A line or column: a whole number that an int holds, else `otherwise` (what the file
// says is read as gcc writes it, and nothing else).
int json_count(const nlohmann::json& d, const char* key, int otherwise) {
  const auto it = d.find(key);
  if (it == d.end() || !it->is_number_integer()) return otherwise;
  // The value is read in 64 bits and checked before it is narrowed: -1 or 3000000000 gives
  // `otherwise`. An unsigned value too large for 64 signed bits turns negative and fails the same
  // test.
  const auto n = it->get<std::int64_t>();
  return n >= 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : otherwise;
}

// The place of a JSON diagnostic: its first location's caret.
void take_place(const nlohmann::json& d, Diagnostic& out) {
  const auto locations = d.find("locations");
  if (locations == d.end() || !locations->is_array() || locations->empty() || !locations->front().is_object()) return;
  const auto caret = locations->front().find("caret");
  if (caret == locations->front().end() || !caret->is_object()) return;
  out.file = json_text(*caret, "file");
  out.line = json_count(*caret, "line", 0);
  out.column = json_count(*caret, "column", 0);
  // Without a byte column the display column stands in; the two agree as long as the text before
  // the caret is plain ASCII without tabs.
  out.byte_column = json_count(*caret, "byte-column", out.column);
}

// Borrows take_place through a throwaway Diagnostic. A note without a place still gives an empty
// one, which keeps note_places in step with notes, index by index.
Diagnostic::NotePlace note_place(const nlohmann::json& d) {
  Diagnostic place;
  take_place(d, place);
  return {place.file, place.line, place.column, place.byte_column};
}

// What a linker line says, as a diagnostic, or nullopt for lines that only frame
// another ("in function `main':", "ld returned 1 exit status") and lines of no linker.
std::optional<Diagnostic> linker_diagnostic(std::string_view line) {
  // Must come before the searches below: a line such as "/usr/bin/ld: a.o: in function `main':"
  // would otherwise pass the "ld: " test and become an error of its own.
  if (finishes_with(line, "exit status") || finishes_with(line, "':")) return std::nullopt;
  static const std::string_view kPhrases[] = {"undefined reference to `", "multiple definition of `"};
  for (std::string_view phrase : kPhrases)
    if (const std::size_t at = line.find(phrase); at != std::string_view::npos) {
      // Drops the object file and offset in front, then what follows a ';'. From "a.o: multiple
      // definition of `f'; b.o: first defined here" there remains "multiple definition of `f'".
      std::string_view message = line.substr(at);
      message = message.substr(0, message.find(';'));
      return Diagnostic{DiagnosticKind::kError, {}, std::string(message), {}, {}, 0, 0, 0};
    }
  const std::size_t ld = line.find("ld: ");
  // What stands before "ld: " must be one word, the program's path, so that "ld: " in the middle
  // of a sentence is not taken for the linker speaking. "/usr/bin/ld: cannot find -lm" gives
  // "cannot find -lm".
  if (ld == std::string_view::npos || line.substr(0, ld).find(' ') != std::string_view::npos) return std::nullopt;
  return Diagnostic{DiagnosticKind::kError, {}, std::string(line.substr(ld + 4)), {}, {}, 0, 0, 0};
}

// Walks the compiler's output: `json` is called with each JSON array, `plain` with each other line.
template <typename Json, typename Plain>
void walk_output(const std::string& errors, Json&& json, Plain&& plain) {
  // `at` is the start of a line at each turn, and both branches must move it forward past a
  // newline or to the end.
  std::size_t at = 0;
  while (at < errors.size()) {
    std::size_t end = errors.find('\n', at);
    if (end == std::string::npos) end = errors.size();
    if (errors[at] == '[') {
      // The stream gets all that remains, not just this line, because an array may span several
      // lines; extraction stops at its closing bracket, so linker lines after it do no harm.
      std::istringstream in(errors.substr(at));
      try {
        nlohmann::json array;
        in >> array;
        if (array.is_array()) {
          json(array);
          const auto read = in.tellg();
          // tellg counts from where the stream began, hence the added `at`. It gives -1 once the
          // stream has hit its end, which means that nothing is left to walk. What follows the
          // array on its last line is skipped with that line.
          const std::size_t after = read < 0 ? errors.size() : at + static_cast<std::size_t>(read);
          at = errors.find('\n', after);
          at = at == std::string::npos ? errors.size() : at + 1;
          continue;
        }
      } catch (const nlohmann::json::exception&) {
        // Not JSON after all (a truncated array, say): a plain line.
      }
    }
    plain(std::string_view(errors).substr(at, end - at));
    // Without a final newline this goes one past the size, and the loop condition ends the walk.
    at = end + 1;
  }
}

std::string place_of(const Diagnostic& d) {
  if (d.line <= 0) return d.file;
  return d.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column);
}

// The line with each tab widened to the next multiple of 8 columns, as the compiler counts them.
std::string without_tabs(std::string_view line) {
  std::string out;
  std::size_t column = 0;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t start = i;
    cp437::next_utf8(line, i);
    if (line[start] == '\t') {
      // A tab at column 3 gives (3 / 8 + 1) * 8 = 8, so 5 spaces; one at column 8 is already on a
      // stop and goes on to 16, so 8 spaces.
      const std::size_t next = (column / 8 + 1) * 8;
      out.append(next - column, ' ');
      column = next;
    } else {
      out.append(line.substr(start, i - start));
      ++column;
    }
  }
  return out;
}

// The characters of a UTF-8 line, each as its bytes (a byte that is no character alone).
std::vector<std::string> characters_of(std::string_view line) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t start = i;
    // A byte that starts no valid character is taken alone, which also makes sure that the loop
    // moves on.
    if (cp437::next_utf8(line, i) < 0) i = start + 1;
    out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

// The whole line made safe to show, as safe_text makes it.
std::string escaped(std::string_view line) {
  std::string out = safe_text(std::string(line));
  // Takes off the newline that safe_text puts at the end, since the callers need the bare
  // characters to count and cut them.
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace

CatalogueParse parse_catalogue(std::string_view text) { return CatalogueParser(text).run(); }

std::string catalogue_path(const std::string& course) { return course + "/practicas/DIAGNOSTICOS"; }

CatalogueLoad load_catalogue(const std::string& course) {
  CatalogueLoad load;
  const std::string path = catalogue_path(course);
  std::error_code ec;
  // A course without a catalogue is not an error: the result has neither a catalogue nor a
  // message. A file that exists but cannot be read, or is badly written, does set the message.
  if (!std::filesystem::exists(path, ec)) return load;
  const auto text = read_text_file(path);
  if (!text) {
    load.error = "no se puede leer " + path;
    return load;
  }
  CatalogueParse parsed = parse_catalogue(*text);
  if (!parsed.catalogue) {
    load.error = "el catálogo de mensajes del compilador está mal escrito: " + path;
    if (parsed.error.line > 0) load.error += ", línea " + std::to_string(parsed.error.line);
    load.error += ": " + parsed.error.message;
    return load;
  }
  load.catalogue = std::make_shared<const DiagnosticCatalogue>(std::move(*parsed.catalogue));
  return load;
}

// Gives the diagnostics in the order of the output. Notes, whether nested as children or standing
// alone, are attached to their diagnostic and get no element of their own; plain lines that
// linker_diagnostic does not recognise are dropped.
std::vector<Diagnostic> read_compiler_output(const std::string& errors) {
  std::vector<Diagnostic> out;
  walk_output(
      errors,
      [&](const nlohmann::json& array) {
        for (const nlohmann::json& d : array) {
          if (!d.is_object()) continue;
          const std::string kind = json_text(d, "kind");
          const std::string message = json_text(d, "message");
          // A note on its own belongs to the diagnostic before it.
          if (kind == "note") {
            // A note with no diagnostic before it has nothing to belong to and is dropped.
            if (!out.empty()) {
              out.back().notes.push_back(message);
              out.back().note_places.push_back(note_place(d));
            }
            continue;
          }
          Diagnostic diagnostic;
          diagnostic.kind = kind_of(kind);
          diagnostic.option = json_text(d, "option");
          diagnostic.message = message;
          take_place(d, diagnostic);
          if (const auto children = d.find("children"); children != d.end() && children->is_array())
            for (const nlohmann::json& child : *children) {
              if (!child.is_object()) continue;
              // An unclosed quote comes as a warning that carries the error of the same
              // text as its child: it is that error, and the program does not compile.
              if (json_text(child, "kind") == "error" && json_text(child, "message") == message) {
                diagnostic.kind = DiagnosticKind::kError;
                continue;
              }
              diagnostic.notes.push_back(json_text(child, "message"));
              diagnostic.note_places.push_back(note_place(child));
            }
          out.push_back(std::move(diagnostic));
        }
      },
      [&](std::string_view line) {
        if (auto d = linker_diagnostic(line)) out.push_back(std::move(*d));
      });
  return out;
}

// The same walk as read_compiler_output, but nothing is filtered: each diagnostic and each of its
// children becomes a "file:line:column: kind: message" line, and plain lines pass through as they
// came.
std::string compiler_output_as_text(const std::string& errors) {
  std::string out;
  walk_output(
      errors,
      [&](const nlohmann::json& array) {
        auto line_of = [&](const nlohmann::json& d) {
          Diagnostic place;
          take_place(d, place);
          out += place_of(place) + ": " + json_text(d, "kind") + ": " + json_text(d, "message") + '\n';
        };
        for (const nlohmann::json& d : array) {
          if (!d.is_object()) continue;
          line_of(d);
          if (const auto children = d.find("children"); children != d.end() && children->is_array())
            for (const nlohmann::json& child : *children)
              if (child.is_object()) line_of(child);
        }
      },
      [&](std::string_view line) { out += std::string(line) + '\n'; });
  return out;
}

std::vector<std::string> quoted_pieces(std::string_view message) {
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < message.size(); ++at) {
    // A piece may open with ' or with the linker's `, but it closes with ' in both cases:
    // "undefined reference to `sqrt'" gives "sqrt". An opening quote that is never closed ends the
    // search.
    if (message[at] != '\'' && message[at] != '`') continue;
    const std::size_t close = message.find('\'', at + 1);
    if (close == std::string_view::npos) break;
    // gcc writes some types with a doubled blank ('int(int,  int)'): one is enough.
    std::string piece(message.substr(at + 1, close - at - 1));
    // The search resumes at the same position after an erase, so a run of three or more blanks
    // also shrinks to one.
    for (std::size_t blanks = piece.find("  "); blanks != std::string::npos; blanks = piece.find("  ", blanks))
      piece.erase(blanks, 1);
    pieces.push_back(std::move(piece));
    // Continues after the closing quote, which would otherwise be taken for the opening of the
    // next piece.
    at = close;
  }
  return pieces;
}

// The first entry that matches wins, so in the catalogue a specific entry has to stand before a
// general one. Each condition that an entry leaves out is passed over. The pointer is into
// `catalogue` and lives as long as it does; nullptr means that no entry explains the message.
const CatalogueEntry* explaining_entry(const DiagnosticCatalogue& catalogue, const Diagnostic& diagnostic,
                                       std::string_view source_line) {
  const std::string line(source_line);
  for (const CatalogueEntry& e : catalogue.entries) {
    // Only the split between error and non-error counts, so a kBlocking entry matches warnings: it
    // raises what gcc only warns about.
    if ((e.kind == EntryKind::kError) != (diagnostic.kind == DiagnosticKind::kError)) continue;
    if (!e.option.empty() && e.option != diagnostic.option) continue;
    const bool texts = std::all_of(e.texts.begin(), e.texts.end(),
                                   [&](const std::regex& re) { return std::regex_search(diagnostic.message, re); });
    if (!texts) continue;
    // Each expression must be found in some note, but different ones may be satisfied by the same
    // note.
    const bool notes = std::all_of(e.notes.begin(), e.notes.end(), [&](const std::regex& re) {
      return std::any_of(diagnostic.notes.begin(), diagnostic.notes.end(),
                         [&](const std::string& note) { return std::regex_search(note, re); });
    });
    if (!notes) continue;
    if (e.source_line && !std::regex_search(line, *e.source_line)) continue;
    return &e;
  }
  return nullptr;
}

// Fills the marks of the explanation: {1} is the first quoted piece of the message and {n1} the
// first quoted piece of its notes, numbered through all the notes together. With the message "'x'
// undeclared", "{1} no existe" becomes "x no existe".
std::string filled_explanation(const CatalogueEntry& entry, const Diagnostic& diagnostic) {
  const std::vector<std::string> pieces = quoted_pieces(diagnostic.message);
  std::vector<std::string> note_pieces;
  for (const std::string& note : diagnostic.notes)
    for (std::string& p : quoted_pieces(note)) note_pieces.push_back(std::move(p));
  const std::string& text = entry.explanation;
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '{') {
      const std::size_t close = text.find('}', at);
      const std::string_view inside =
          close == std::string::npos ? std::string_view() : std::string_view(text).substr(at + 1, close - at - 1);
      const bool of_note = !inside.empty() && inside.front() == 'n';
      const std::string_view digits = of_note ? inside.substr(1) : inside;
      // At most three digits, so stoi cannot overflow. Other braces, as in a C block quoted in the
      // explanation, fall through and are copied as they are.
      if (!digits.empty() && digits.size() < 4 &&
          std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const std::size_t n = static_cast<std::size_t>(std::stoi(std::string(digits)));
        const std::vector<std::string>& from = of_note ? note_pieces : pieces;
        // Counting starts at 1. A mark with no such piece, {0} included, leaves nothing in the
        // text.
        if (n >= 1 && n <= from.size()) out += shown_line(from[n - 1]);
        at = close;
        continue;
      }
    }
    out += text[at];
  }
  return out;
}

// Pairs each diagnostic with its source line and its explanation, drops echoes of what is already
// in the list, and puts errors first. `catalogue` may be null, and then each message keeps the
// compiler's own text.
std::vector<ShownDiagnostic> explained_diagnostics(const std::vector<Diagnostic>& diagnostics,
                                                   const DiagnosticCatalogue* catalogue, const std::string& source,
                                                   const std::string& source_name) {
  const std::vector<std::string_view> lines = lines_of(source);
  std::vector<ShownDiagnostic> out;
  for (const Diagnostic& d : diagnostics) {
    ShownDiagnostic shown;
    shown.diagnostic = d;
    // The "/" in the suffix matters: it accepts "/tmp/suma.c" for "suma.c" but not "resuma.c".
    const bool in_source = d.file == source_name || finishes_with(d.file, "/" + source_name);
    if (in_source && d.line >= 1 && static_cast<std::size_t>(d.line) <= lines.size())
      shown.source_line = std::string(lines[static_cast<std::size_t>(d.line) - 1]);
    const CatalogueEntry* entry = catalogue ? explaining_entry(*catalogue, d, shown.source_line) : nullptr;
    if (entry) {
      shown.entry = entry->name;
      shown.kind = entry->kind;
      shown.explanation = filled_explanation(*entry, d);
      shown.lesson = entry->lesson;
    } else {
      shown.kind = d.kind == DiagnosticKind::kError ? EntryKind::kError : EntryKind::kWarning;
      shown.compiler_text = d.message;
    }
    // gcc may say one thing twice: at one place (an implicit declaration, then the same
    // function's "incompatible implicit declaration"), or once for each argument of a
    // call. One explanation is enough, and an explained message beats one that is not.
    const auto same_place = [&](const ShownDiagnostic& s) {
      return d.line > 0 && s.diagnostic.kind == d.kind && s.diagnostic.file == d.file &&
             s.diagnostic.line == d.line && s.diagnostic.column == d.column;
    };
    // Compares without the column, which is what joins the repeats for several arguments of one
    // call. It asks for an entry, so two unexplained messages on a line both stay.
    const auto same_entry_on_line = [&](const ShownDiagnostic& s) {
      return !shown.entry.empty() && s.entry == shown.entry && s.diagnostic.file == d.file && s.diagnostic.line == d.line;
    };
    if (const auto echo = std::find_if(out.begin(), out.end(), same_place); echo != out.end()) {
      // The newcomer replaces the earlier one only if it is explained and that one is not, or if
      // it blocks and that one does not. It takes over its position in the list.
      const bool stronger = !shown.entry.empty() &&
                            (echo->entry.empty() || (shown.kind == EntryKind::kBlocking && echo->kind != EntryKind::kBlocking));
      if (stronger) *echo = std::move(shown);
      continue;
    }
    if (std::any_of(out.begin(), out.end(), same_entry_on_line)) continue;
    out.push_back(std::move(shown));
  }
  // Sorts by the compiler's kind, not the entry's, so blocking warnings stay among the warnings.
  // The partition is stable and keeps gcc's order within each group.
  std::stable_partition(out.begin(), out.end(),
                        [](const ShownDiagnostic& s) { return s.diagnostic.kind == DiagnosticKind::kError; });
  return out;
}

// Reads gcc's plain text, in Spanish or English, and keeps only the lines with a line and a column
// in `source_name`. Source excerpts, carets, notes and "In function" lines fail one of the tests
// and are skipped.
std::vector<PlacedText> read_compiler_text(const std::string& errors, const std::string& source_name) {
  static const std::pair<std::string_view, DiagnosticKind> kKinds[] = {
      {"error fatal", DiagnosticKind::kError}, {"fatal error", DiagnosticKind::kError},
      {"error", DiagnosticKind::kError},       {"aviso", DiagnosticKind::kWarning},
      {"warning", DiagnosticKind::kWarning},
  };
  std::vector<PlacedText> out;
  for (std::string_view line : lines_of(errors)) {
    // "suma.c:5:17: aviso: el formato ‘%d’ espera … [-Wformat=]"
    if (!begins_with(line, source_name + ":")) continue;
    std::string_view rest = line.substr(source_name.size() + 1);
    // Line and column, in that order. Each must be 1 to 8 digits followed by a colon; 8 digits
    // always fit an int, so stoi cannot throw.
    int numbers[2] = {0, 0};
    bool placed = true;
    for (int& n : numbers) {
      const std::size_t colon = rest.find(':');
      const std::string_view digits = rest.substr(0, colon);
      if (colon == std::string_view::npos || digits.empty() || digits.size() > 8 ||
          !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        placed = false;
        break;
      }
      n = std::stoi(std::string(digits));
      rest.remove_prefix(colon + 1);
    }
    if (!placed || !begins_with(rest, " ")) continue;
    rest.remove_prefix(1);
    for (const auto& [word, kind] : kKinds) {
      // The ": " must follow the word directly, so "error" does not match "error fatal: " and the
      // order of the table is free.
      if (!begins_with(rest, std::string(word) + ": ")) continue;
      std::string_view text = rest.substr(word.size() + 2);
      if (finishes_with(text, "]")) {
        // Looks for the last " [-W", so only the option at the end is cut; brackets that belong to
        // the message itself stay.
        const std::size_t open = text.rfind(" [-W");
        if (open != std::string_view::npos) text = text.substr(0, open);
      }
      out.push_back({numbers[0], numbers[1], kind, std::string(text)});
      break;
    }
  }
  return out;
}

std::string diagnostic_report(const ShownDiagnostic& shown, int columns) {
  const Diagnostic& d = shown.diagnostic;
  std::ostringstream out;
  const std::string kind = d.kind == DiagnosticKind::kError ? "error" : "aviso";
  // What has no place comes from the linker, when an entry knows it; else it is said as it came.
  if (d.line > 0) out << place_of(d) << ": " << kind;
  else if (!shown.entry.empty()) out << kind << " al enlazar el programa";
  else out << kind;
  if (shown.entry.empty()) out << ": " << shown_line(shown.compiler_text);
  out << '\n';
  if (!shown.source_line.empty() && d.line > 0) {
    // The line as the terminal shows it (tabs widened, escapes written out), and the
    // caret under the character at the byte column, in a window that fits.
    const std::string widened = without_tabs(shown.source_line);
    // gcc counts bytes from 1. The max turns an absent byte column, 0, into the start of the line
    // instead of letting the subtraction wrap.
    const std::size_t byte_column = static_cast<std::size_t>(std::max(d.byte_column, 1)) - 1;
    // The text before the caret goes through the same widening and escaping as the whole line, so
    // its length in characters is the caret's place in what is shown. For "\tx = 1" and byte
    // column 2, the tab becomes 8 spaces and the caret goes under the x.
    const std::string before =
        without_tabs(std::string_view(shown.source_line).substr(0, std::min(byte_column, shown.source_line.size())));
    std::vector<std::string> chars = characters_of(escaped(widened));
    std::size_t caret = characters_of(escaped(before)).size();
    std::string number = std::to_string(d.line);
    if (number.size() < 5) number.insert(0, 5 - number.size(), ' ');
    // What remains after the number and " | ". Taking at least 20 columns keeps this unsigned
    // subtraction from wrapping, since an int has at most 10 digits: 20 - 10 - 3 = 7.
    const std::size_t room = static_cast<std::size_t>(std::max(columns, 20)) - number.size() - 3;
    if (chars.size() > room) {
      std::size_t first = 0;
      if (caret + 2 > room) first = caret - room / 2;
      std::vector<std::string> window(chars.begin() + static_cast<long>(first),
                                      chars.begin() + static_cast<long>(std::min(chars.size(), first + room)));
      // The mark replaces a character instead of adding one, so the window keeps its width and the
      // caret needs no further shift.
      if (first > 0) window.front() = "…";
      if (first + room < chars.size()) window.back() = "…";
      caret -= first;
      chars = std::move(window);
    }
    std::string shown_text;
    for (const std::string& c : chars) shown_text += c;
    out << number << " | " << shown_text << '\n';
    // The caret may stand just past the last character, as for a semicolon that is absent at the
    // line end, but no further.
    out << std::string(number.size(), ' ') << " | " << std::string(std::min(caret, chars.size()), ' ') << "^\n";
  }
  if (!shown.entry.empty()) {
    std::istringstream lines(shown.explanation);
    // Blank lines are written without the indent, so that they carry no trailing spaces.
    for (std::string line; std::getline(lines, line);) out << (line.empty() ? "\n" : "  " + safe_text(line));
    if (!shown.lesson.empty()) out << "  Se explica en la lección " << shown_line(shown.lesson) << ".\n";
  }
  return fit_to_width(out.str(), columns);
}

}  // namespace practica
