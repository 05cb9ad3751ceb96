// The compiler's diagnostics: reading gcc's JSON and the linker's lines, the course's catalogue of explanations, matching and showing them.
#pragma once

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "practica/exercise.hpp"

namespace practica {

// What a catalogue entry explains, as its `tipo:` says: a compile error, a warning to
// revise, or a warning that means undefined behaviour or an almost certain bug.
enum class EntryKind { kError, kWarning, kBlocking };

struct CatalogueEntry {
  std::string name;
  int line = 0;                 // where `--- mensaje` stands, for messages
  std::string option;           // empty: any
  std::vector<std::regex> texts;
  std::vector<std::regex> notes;
  std::optional<std::regex> source_line;
  EntryKind kind = EntryKind::kError;
  std::string lesson;       // empty: none
  std::string explanation;  // with its {1}, {n1} placeholders
  std::string example;      // a C program that provokes it
};

// The explanations of a course, in file order: the first entry that matches explains.
struct DiagnosticCatalogue {
  std::vector<CatalogueEntry> entries;
};

struct CatalogueParse {
  std::optional<DiagnosticCatalogue> catalogue;
  ParseError error;  // when there is no catalogue
};

// The longest explanation line, in characters.
inline constexpr int kExplanationColumns = 72;

// Reads the text of a DIAGNOSTICOS file; the first fault found is reported, in Spanish.
CatalogueParse parse_catalogue(std::string_view text);

// The course's catalogue file, <course>/practicas/DIAGNOSTICOS.
std::string catalogue_path(const std::string& course);

struct CatalogueLoad {
  std::shared_ptr<const DiagnosticCatalogue> catalogue;  // null: the course has none
  std::string error;  // in Spanish, with the file and the line: it cannot be read, or is badly written
};
// The course's catalogue; a course without one explains nothing.
CatalogueLoad load_catalogue(const std::string& course);

enum class DiagnosticKind { kError, kWarning };

// One diagnostic of the compiler or the linker, with its texts in the C locale.
struct Diagnostic {
  DiagnosticKind kind = DiagnosticKind::kError;
  std::string option;   // such as -Wformat=; empty for errors
  std::string message;
  std::vector<std::string> notes;
  std::string file;     // empty: no place (the linker's)
  int line = 0;
  int column = 0;       // as gcc counts it in its text (a tab to the next multiple of 8)
  int byte_column = 0;  // from 1, in bytes
  // Where each note stands, in the order of `notes` (empty file: no place).
  struct NotePlace {
    std::string file;
    int line = 0;
    int column = 0;
    int byte_column = 0;
  };
  std::vector<NotePlace> note_places = {};
};

// The diagnostics in what the compiler wrote on its standard error with
// -fdiagnostics-format=json: its JSON array, and the linker's plain lines beside it.
// Notes are kept with the diagnostic they belong to.
std::vector<Diagnostic> read_compiler_output(const std::string& errors);

// The compiler's output as plain "file:line:column: kind: message" lines, with the
// lines that were not JSON as they are: where the machine's failures are looked for.
std::string compiler_output_as_text(const std::string& errors);

// The pieces quoted in a C-locale message, in order: "'x'" and the linker's "`x'".
std::vector<std::string> quoted_pieces(std::string_view message);

// The first entry whose keys all match, or nullptr. `source_line` is the learner's
// line at the diagnostic's place.
const CatalogueEntry* explaining_entry(const DiagnosticCatalogue& catalogue, const Diagnostic& diagnostic,
                                       std::string_view source_line);

// A diagnostic as the report shows it.
struct ShownDiagnostic {
  Diagnostic diagnostic;
  std::string source_line;  // the learner's line at its place, as it is; empty: none
  std::string entry;        // the explaining entry's name; empty: none
  EntryKind kind = EntryKind::kError;
  std::string explanation;  // placeholders filled, pieces made safe
  std::string lesson;
  std::string compiler_text;  // with no entry: gcc's text, in Spanish where it has it
};

// The explanation of `entry` for `diagnostic`: {1}, {2}… the quoted pieces of its
// message, {n1}, {n2}… those of its notes, each made safe to show; a placeholder with
// no piece is left empty.
std::string filled_explanation(const CatalogueEntry& entry, const Diagnostic& diagnostic);

// Each diagnostic with its explanation, or without one; errors first, then warnings,
// each in the compiler's order. `source` is the learner's file, named `source_name`.
std::vector<ShownDiagnostic> explained_diagnostics(const std::vector<Diagnostic>& diagnostics,
                                                   const DiagnosticCatalogue* catalogue, const std::string& source,
                                                   const std::string& source_name);

// The messages at "line:column" of gcc's text output in Spanish, in order, without
// their "[-Wopcion]".
struct PlacedText {
  int line = 0;
  int column = 0;
  DiagnosticKind kind = DiagnosticKind::kError;
  std::string text;
};
std::vector<PlacedText> read_compiler_text(const std::string& errors, const std::string& source_name);

// One diagnostic for the learner: the place, the source line with a ^ under the column,
// then the explanation and its lesson, or the compiler's own text. Fitted to `columns`.
std::string diagnostic_report(const ShownDiagnostic& shown, int columns);

}  // namespace practica
