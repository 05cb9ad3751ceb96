// The catalogue of explanations, gcc's JSON and the linker's lines read as diagnostics, matching, rendering, and blocking warnings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practica/check.hpp"
#include "practica/diagnostics.hpp"
#include "practica/report.hpp"
#include "practica_run.hpp"
#include "support/scratch_dir.hpp"

using practica::CatalogueEntry;
using practica::Diagnostic;
using practica::DiagnosticKind;
using practica::EntryKind;
using practica::ShownDiagnostic;
using testing_support::ScratchDir;

namespace diagnostics_test {

// Follows a compiler message from gcc's raw output to the text a learner reads. Captured outputs
// or hand-made Diagnostic values are parsed, matched with the entries of a catalogue, ordered,
// stripped of repeats and rendered. Most tests stop at one of these stages and build their input
// with the small helpers at the top. The later ones compile real sources, through check_program()
// or the whole program, to see that a blocking warning keeps right output from passing.
std::string fixture(const std::string& name) {
  return ScratchDir::read_file(std::string(TIZAMAR_SOURCE_DIR) + "/tests/practica/gcc/" + name);
}

// Throws instead of returning an empty value, so that a mistake in a test's own catalogue ends
// that test with the line and message of the parser.
practica::DiagnosticCatalogue catalogue_of(const std::string& text) {
  auto parsed = practica::parse_catalogue(text);
  if (!parsed.catalogue) throw std::runtime_error(std::to_string(parsed.error.line) + ": " + parsed.error.message);
  return *parsed.catalogue;
}

// An entry with the keys given, and a short explanation and example.
std::string entry_text(const std::string& name, const std::string& keys) {
  return "--- mensaje " + name + "\n" + keys + "--- explicacion\nE " + name + "\n--- ejemplo\nint main(void) {}\n";
}

Diagnostic diagnostic(DiagnosticKind kind, const std::string& option, const std::string& message,
                      std::vector<std::string> notes = {}) {
  Diagnostic d;
  d.kind = kind;
  d.option = option;
  d.message = message;
  d.notes = std::move(notes);
  d.file = "suma.c";
  d.line = 1;
  d.column = d.byte_column = 1;
  return d;
}

}  // namespace diagnostics_test

using namespace diagnostics_test;

TEST(DiagnosticCatalogue, ReadsEveryKeyAndBothBlocks) {
  const auto catalogue = catalogue_of(
      "# Un comentario antes de la primera entrada.\n"
      "\n"
      "--- mensaje formato-scanf\n"
      "# Y otro en la cabecera.\n"
      "opcion: -Wformat=\n"
      "texto: expects argument of type\n"
      "texto: '[^']*\\*'\n"
      "nota: here\n"
      "linea: scanf\n"
      "tipo: bloquea\n"
      "leccion: 3, «Datos»\n"
      "--- explicacion\n"
      "A scanf le falta el & delante de la variable.\n"
      "\n"
      "Escriba &{1}.\n"
      "\n"
      "--- ejemplo\n"
      "#include <stdio.h>\n"
      "int main(void) { int n; scanf(\"%d\", n); }\n"
      "\n"
      "--- mensaje otro\n"
      "texto: x\n"
      "tipo: aviso\n"
      "--- explicacion\n"
      "E\n"
      "--- ejemplo\n"
      "int main(void) {}\n");
  // Must be an ASSERT, since both entries are reached by index below.
  ASSERT_EQ(catalogue.entries.size(), 2u);
  const CatalogueEntry& e = catalogue.entries[0];
  EXPECT_EQ(e.name, "formato-scanf");
  // The line of the entry's heading in the file, after the comment and the blank line, both of
  // which count.
  EXPECT_EQ(e.line, 3);
  EXPECT_EQ(e.option, "-Wformat=");
  // `texto` may be repeated and its values add up, whereas a second `opcion` is refused in the
  // next test.
  EXPECT_EQ(e.texts.size(), 2u);
  EXPECT_EQ(e.notes.size(), 1u);
  EXPECT_TRUE(e.source_line.has_value());
  EXPECT_EQ(e.kind, EntryKind::kBlocking);
  EXPECT_EQ(e.lesson, "3, «Datos»");
  // Blank lines inside a block stay; those at its end go. '#' lines of a block are its text.
  EXPECT_EQ(e.explanation, "A scanf le falta el & delante de la variable.\n\nEscriba &{1}.\n");
  EXPECT_EQ(e.example, "#include <stdio.h>\nint main(void) { int n; scanf(\"%d\", n); }\n");
  EXPECT_EQ(catalogue.entries[1].kind, EntryKind::kWarning);
  EXPECT_TRUE(catalogue.entries[1].lesson.empty());
  EXPECT_TRUE(catalogue.entries[1].option.empty());

  // An empty file explains nothing, and is no fault.
  EXPECT_TRUE(catalogue_of("# nada todavía\n").entries.empty());
}

TEST(DiagnosticCatalogue, EachFaultIsReportedWithItsLine) {
  const std::string good_keys = "texto: a\ntipo: error\n";
  struct Bad {
    const char* what;
    std::string text;
    int line;
    const char* message_part;
  };
  const Bad rows[] = {
      {"text before any entry", "hola\n" + entry_text("a", good_keys), 1, "se esperaba una entrada «--- mensaje"},
      {"no name", "--- mensaje\n", 1, "necesita detrás el nombre"},
      {"a name with capitals", "--- mensaje Falta\n", 1, "minúsculas, cifras y guiones"},
      {"a name twice", entry_text("a", good_keys) + entry_text("a", good_keys), 8, "ya hay una entrada «a» (en la línea 1)"},
      {"an unknown key", "--- mensaje a\ntexto: a\ntipo: error\ncolor: rojo\n", 4, "clave desconocida «color»"},
      {"a key without a colon", "--- mensaje a\ntexto a\n", 2, "«clave: valor»"},
      {"a key without value", "--- mensaje a\ntexto:\n", 2, "no tiene valor"},
      {"two options", "--- mensaje a\nopcion: -Wa\nopcion: -Wb\n", 3, "«opcion» aparece dos veces"},
      {"an option that is none", "--- mensaje a\nopcion: Wformat\n", 2, "como -Wformat="},
      {"a bad regular expression", "--- mensaje a\ntexto: expected (\n", 2, "«texto: expected (» no es una expresión regular"},
      {"a bad note expression", "--- mensaje a\nnota: [a\n", 2, "«nota: [a» no es una expresión regular"},
      {"an unknown tipo", "--- mensaje a\ntexto: a\ntipo: grave\n", 3, "«tipo» vale error, aviso o bloquea"},
      {"no tipo", entry_text("a", "texto: a\n"), 1, "le falta la clave «tipo»"},
      {"neither opcion nor texto", entry_text("a", "tipo: error\nnota: a\n"), 1, "necesita «opcion» o «texto»"},
      {"no explanation", "--- mensaje a\ntexto: a\ntipo: error\n--- ejemplo\nx\n", 4, "va después de «--- explicacion»"},
      {"no explanation at the end", "--- mensaje a\ntexto: a\ntipo: error\n", 1, "le falta el bloque «--- explicacion»"},
      {"no example", "--- mensaje a\ntexto: a\ntipo: error\n--- explicacion\nE\n", 1, "le falta el bloque «--- ejemplo»"},
      {"an empty explanation", "--- mensaje a\ntexto: a\ntipo: error\n--- explicacion\n\n--- ejemplo\nx\n", 4,
       "la explicación de «a» está vacía"},
      {"an empty example", "--- mensaje a\ntexto: a\ntipo: error\n--- explicacion\nE\n--- ejemplo\n\n", 1,
       "el ejemplo de «a» está vacío"},
      {"an explanation too wide", "--- mensaje a\ntexto: a\ntipo: error\n--- explicacion\n" + std::string(73, 'x') + "\n", 5,
       "pasa de 72 columnas"},
      {"an unknown block", entry_text("a", good_keys) + "--- pista\n", 8, "bloque desconocido «--- pista»"},
      {"a second explanation", entry_text("a", good_keys) + "--- explicacion\n", 8, "ya tiene una explicación"},
      {"a block outside an entry", "--- explicacion\nE\n", 1, "debe ir dentro de una entrada"},
      {"a block with an argument", "--- mensaje a\ntexto: a\ntipo: error\n--- explicacion larga\n", 4, "no lleva nada detrás"},
      {"not UTF-8", "--- mensaje a\ntexto: \xE1\n", 2, "UTF-8"},
  };
  for (const Bad& bad : rows) {
    const auto parsed = practica::parse_catalogue(bad.text);
    ASSERT_FALSE(parsed.catalogue) << bad.what;
    EXPECT_EQ(parsed.error.line, bad.line) << bad.what << ": " << parsed.error.message;
    // Just a part of the message is compared, so its other words can change without touching the
    // table.
    EXPECT_NE(parsed.error.message.find(bad.message_part), std::string::npos) << bad.what << ": " << parsed.error.message;
  }
  // The width counts characters: 72 accented letters fit.
  std::string accented;
  // Each ñ takes two bytes, so this line has 144 bytes but 72 columns, exactly the limit. A count
  // in bytes would refuse it.
  for (int i = 0; i < 72; ++i) accented += "ñ";
  EXPECT_TRUE(practica::parse_catalogue("--- mensaje a\ntexto: a\ntipo: error\n--- explicacion\n" + accented +
                                        "\n--- ejemplo\nx\n")
                  .catalogue);
}

TEST(DiagnosticCatalogue, ACourseWithoutOneExplainsNothingAndABadOneIsNamed) {
  ScratchDir course;
  course.mkdir("practicas");
  // A missing catalogue and a bad one both come back without a value; the error text is what tells
  // them apart. It is empty here, since a course may do without explanations.
  const practica::CatalogueLoad none = practica::load_catalogue(course.path());
  EXPECT_FALSE(none.catalogue);
  EXPECT_TRUE(none.error.empty());
  course.write("practicas/DIAGNOSTICOS", "--- mensaje a\ntipo: nada\n");
  const practica::CatalogueLoad bad = practica::load_catalogue(course.path());
  EXPECT_FALSE(bad.catalogue);
  // The message has to name the full path as well as the line, because the reader sees it outside
  // any editor.
  EXPECT_NE(bad.error.find(course.path() + "/practicas/DIAGNOSTICOS, línea 2: «tipo» vale"), std::string::npos)
      << bad.error;
}

// gcc's JSON as captured from gcc 12, with the linker's lines after it.
TEST(CompilerOutput, ReadsTheJsonAndTheLinkersLines) {
  struct Expected {
    DiagnosticKind kind;
    std::string option;
    std::string message;
    int line, column, byte_column;
    std::vector<std::string> notes;
  };
  const auto W = DiagnosticKind::kWarning;
  const auto E = DiagnosticKind::kError;
  // One note that gcc attaches to two diagnostics of the same fixture, so it is expected in both.
  const std::string include_note = "include '<stdio.h>' or provide a declaration of 'printf'";
  struct Row {
    const char* file;
    std::vector<Expected> expected;
  };
  // gcc's column counts a leading tab as eight places and the byte column counts it as one, hence
  // pairs seven apart: 17 and 10, 13 and 6, 37 and 30. Without a tab both are equal. The linker's
  // messages have 0 in all three numbers, as they have no place in the source.
  const Row rows[] = {
      // A tab before scanf: the column is as gcc counts it, the byte column in bytes.
      {"formato-condicion-punto-y-coma.stderr",
       {{W, "-Wformat=", "format '%d' expects argument of type 'int *', but argument 2 has type 'int'", 4, 17, 10, {}},
        {W, "-Wparentheses", "suggest parentheses around assignment used as truth value", 5, 13, 6, {}},
        {E, "", "expected ';' before 'return'", 5, 37, 30, {}}}},
      // A note as a child and a note on its own both go with their diagnostic.
      {"sin-include-sin-valor.stderr",
       {{W, "-Wimplicit-function-declaration", "implicit declaration of function 'printf'", 1, 25, 25, {include_note}},
        {W, "-Wbuiltin-declaration-mismatch", "incompatible implicit declaration of built-in function 'printf'", 1, 25,
         25, {include_note}},
        {W, "-Wuninitialized", "'x' is used uninitialized", 1, 25, 25, {"'x' was declared here"}}}},
      {"cabecera-que-no-existe.stderr", {{E, "", "stdioh.h: No such file or directory", 1, 10, 10, {}}}},
      // "collect2: error: ld returned 1 exit status" and "in function" lines are no diagnostics.
      {"sin-main.stderr", {{E, "", "undefined reference to `main'", 0, 0, 0, {}}}},
      {"funciones-sin-definir.stderr",
       {{W, "-Wimplicit-function-declaration", "implicit declaration of function 'g'", 2, 31, 31, {}},
        {E, "", "undefined reference to `f'", 0, 0, 0, {}},
        {E, "", "undefined reference to `g'", 0, 0, 0, {}}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    const std::vector<Diagnostic> found = practica::read_compiler_output(fixture(row.file));
    // The sizes must agree before the loop, which indexes `expected` with the positions of
    // `found`.
    ASSERT_EQ(found.size(), row.expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      const Expected& want = row.expected[i];
      EXPECT_EQ(found[i].kind, want.kind) << i;
      EXPECT_EQ(found[i].option, want.option) << i;
      EXPECT_EQ(found[i].message, want.message) << i;
      EXPECT_EQ(found[i].line, want.line) << i;
      EXPECT_EQ(found[i].column, want.column) << i;
      EXPECT_EQ(found[i].byte_column, want.byte_column) << i;
      EXPECT_EQ(found[i].notes, want.notes) << i;
      // The file name is empty exactly when there is no line, so the two can be relied on to go
      // together.
      EXPECT_EQ(found[i].file.empty(), want.line == 0) << i;
    }
  }
  // What is not JSON after all stays a plain line.
  EXPECT_TRUE(practica::read_compiler_output("[1, 2\ncompilation terminated.\n").empty());
  // A place that is not gcc's (a line past any int, a number for a file) is no place.
  const std::vector<Diagnostic> odd = practica::read_compiler_output(
      R"([{"kind": "error", "message": "m", "locations": [{"caret": {"line": 42222222222222222222222, "file": 7,)"
      R"( "column": -3, "byte-column": 1.5}}]}])");
  // The diagnostic survives with its message although its whole place is unusable. A line too
  // large for int, a negative column and a fractional byte column each turn into 0, and a number
  // for the file into an empty name.
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].line, 0);
  EXPECT_EQ(odd[0].column, 0);
  EXPECT_EQ(odd[0].byte_column, 0);
  EXPECT_EQ(odd[0].file, "");
}

// The machine's failures are found in the JSON's messages and in the linker's lines;
// a learner's text quoted in a message is not.
TEST(CompilerOutput, TheMachinesFailuresAreFoundInTheJsonToo) {
  // The second member is how the answer must begin, or an empty string where no failure of the
  // machine may be found. The two fixtures at the end are ordinary mistakes in a learner's program
  // and guard against a false alarm.
  const std::pair<std::string, const char*> rows[] = {
      {"[{\"kind\": \"fatal error\", \"locations\": [], \"children\": [], \"message\": \"error writing to "
       "/tmp/x/cc9RRxLF.s: No space left on device\"}]\ncompilation terminated.\n",
       "no queda espacio en el disco"},
      {"[]\n/usr/bin/ld: final link failed: No space left on device\ncollect2: error: ld returned 1 exit status\n",
       "no queda espacio en el disco"},
      {"[{\"kind\": \"internal compiler error\", \"locations\": [], \"children\": [], \"message\": \"Segmentation "
       "fault\"}]\n",
       "el compilador ha fallado"},
      {fixture("formato-condicion-punto-y-coma.stderr"), ""},
      {fixture("sin-main.stderr"), ""},
  };
  for (const auto& [errors, said] : rows) {
    // The JSON is turned into plain text first, so a single search covers both gcc's messages and
    // the linker's lines after them.
    const std::string found = practica::machine_failure_in(practica::compiler_output_as_text(errors));
    // `*said` is the first character, which is zero for the empty string, so such rows demand an
    // empty answer.
    EXPECT_TRUE(*said ? found.rfind(said, 0) == 0 : found.empty()) << errors << "\n" << found;
  }
}

TEST(CompilerOutput, QuotedPiecesAndSpanishTextByPlace) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(practica::quoted_pieces("format '%d' expects argument of type 'int *', but argument 2 has type 'int'"),
            (Pieces{"%d", "int *", "int"}));
  // The linker opens with a backquote and closes with an apostrophe, and this pair counts as
  // quotes too. An apostrophe without a partner, as in the last case, yields no piece.
  EXPECT_EQ(practica::quoted_pieces("undefined reference to `main'"), (Pieces{"main"}));
  EXPECT_EQ(practica::quoted_pieces("stray '\\342' in program"), (Pieces{"\\342"}));
  EXPECT_EQ(practica::quoted_pieces("missing terminating ' character"), Pieces{});

  // Of these eight lines two are wanted. The heading about main, the quoted source line and the
  // note are passed over, and so are the line about another file and the one without a column.
  const std::string spanish =
      "suma.c: En la función ‘main’:\n"
      "suma.c:4:17: aviso: el formato ‘%d’ espera un argumento de tipo ‘int *’ [-Wformat=]\n"
      "    4 |         scanf(\"%d\", n);\n"
      "suma.c:5:37: error: expected ‘;’ before ‘return’\n"
      "suma.c:5:37: nota: una nota\n"
      "otro.c:1:1: error: de otro fichero\n"
      "suma.c:9: sin columna\n";
  const auto texts = practica::read_compiler_text(spanish, "suma.c");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].line, 4);
  EXPECT_EQ(texts[0].column, 17);
  EXPECT_EQ(texts[0].kind, DiagnosticKind::kWarning);
  // The option in brackets is cut from the end; the typographic quotes stay as the compiler wrote
  // them.
  EXPECT_EQ(texts[0].text, "el formato ‘%d’ espera un argumento de tipo ‘int *’");
  EXPECT_EQ(texts[1].kind, DiagnosticKind::kError);
  EXPECT_EQ(texts[1].text, "expected ‘;’ before ‘return’");
}

TEST(DiagnosticMatching, TheFirstEntryWhoseKeysAllMatch) {
  // The order of the entries is part of the test, because the first match wins. The narrow scanf
  // entry stands before the general one for the same option, and the semicolon entry before the
  // one for any missing token. Turned round, the general entries would hide the narrow ones.
  const auto catalogue = catalogue_of(
      entry_text("scanf-sin-ampersand", "opcion: -Wformat=\ntexto: type '[^']*\\*'\nlinea: scanf\ntipo: bloquea\n") +
      entry_text("formato", "opcion: -Wformat=\ntipo: bloquea\n") +
      entry_text("falta-include", "opcion: -Wimplicit-function-declaration\nnota: include '<\ntipo: bloquea\n") +
      entry_text("implicita", "opcion: -Wimplicit-function-declaration\ntipo: bloquea\n") +
      entry_text("punto-y-coma", "texto: ^expected ';' before\ntipo: error\n") +
      entry_text("antes-de", "texto: ^expected .* before\ntipo: error\n") +
      entry_text("sin-declarar-aviso", "texto: undeclared\ntipo: aviso\n") +
      entry_text("sin-main", "texto: undefined reference to `main'\ntipo: error\n"));
  const auto W = DiagnosticKind::kWarning;
  const auto E = DiagnosticKind::kError;
  const std::string pointer = "format '%d' expects argument of type 'int *', but argument 2 has type 'int'";
  struct Row {
    const char* what;
    Diagnostic diagnostic;
    const char* source_line;
    const char* entry;  // nullptr: none
  };
  // All the keys an entry has must match. The same message goes to the scanf entry or to the
  // general one depending on the source line alone. The entry for `undeclared` is of type aviso,
  // so it does not explain an error with that word.
  const Row rows[] = {
      {"option, texto and linea", diagnostic(W, "-Wformat=", pointer), "  scanf(\"%d\", n);", "scanf-sin-ampersand"},
      {"linea does not match: the next", diagnostic(W, "-Wformat=", pointer), "  printf(\"%d\", n);", "formato"},
      {"texto does not match: the next",
       diagnostic(W, "-Wformat=", "format '%d' expects argument of type 'int', but argument 2 has type 'double'"),
       "  scanf(\"%d\", x);", "formato"},
      {"a note that matches",
       diagnostic(W, "-Wimplicit-function-declaration", "implicit declaration of function 'printf'",
                  {"include '<stdio.h>' or provide a declaration of 'printf'"}),
       "", "falta-include"},
      {"no note", diagnostic(W, "-Wimplicit-function-declaration", "implicit declaration of function 'f'"), "",
       "implicita"},
      {"file order decides", diagnostic(E, "", "expected ';' before 'return'"), "", "punto-y-coma"},
      {"the general one after it", diagnostic(E, "", "expected ')' before ';' token"), "", "antes-de"},
      {"an error is no warning's", diagnostic(E, "", "'x' undeclared (first use in this function)"), "", nullptr},
      {"another option", diagnostic(W, "-Wunused-variable", "unused variable 'x'"), "", nullptr},
      {"the linker's", diagnostic(E, "", "undefined reference to `main'"), "", "sin-main"},
  };
  for (const Row& row : rows) {
    const CatalogueEntry* found = practica::explaining_entry(catalogue, row.diagnostic, row.source_line);
    if (row.entry == nullptr) {
      // The streamed text is evaluated only if the check fails, that is, when `found` is not null,
      // so reading its name is sound.
      EXPECT_EQ(found, nullptr) << row.what << ": " << found->name;
    } else {
      ASSERT_NE(found, nullptr) << row.what;
      EXPECT_EQ(found->name, row.entry) << row.what;
    }
  }
}

TEST(DiagnosticMatching, ErrorsFirstThenWarningsInTheCompilersOrder) {
  const auto catalogue = catalogue_of(entry_text("condicion", "opcion: -Wparentheses\ntipo: bloquea\n"));
  const std::string source = "#include <stdio.h>\nint main(void) {\n\tint n, s;\n\tscanf(\"%d\", n);\n"
                             "\tif (n = 3) printf(\"%d\\n\", s)\n\treturn 0;\n}\n";
  // gcc gives the two warnings first and the error last. The error moves to the front, and the
  // warnings keep their order behind it.
  const std::vector<ShownDiagnostic> shown = practica::explained_diagnostics(
      practica::read_compiler_output(fixture("formato-condicion-punto-y-coma.stderr")), &catalogue, source, "a.c");
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].diagnostic.message, "expected ';' before 'return'");
  EXPECT_EQ(shown[0].kind, EntryKind::kError);
  // With no entry to explain it, a diagnostic carries the compiler's own words. An explained one
  // leaves this field empty and carries the explanation, as the last lines check.
  EXPECT_EQ(shown[0].compiler_text, shown[0].diagnostic.message);  // unexplained: gcc's own text
  EXPECT_EQ(shown[1].diagnostic.option, "-Wformat=");
  EXPECT_EQ(shown[1].source_line, "\tscanf(\"%d\", n);");
  EXPECT_EQ(shown[2].entry, "condicion");
  EXPECT_EQ(shown[2].kind, EntryKind::kBlocking);
  EXPECT_EQ(shown[2].explanation, "E condicion\n");
  EXPECT_TRUE(shown[2].compiler_text.empty());
}

TEST(DiagnosticMatching, WhatGccSaysTwiceIsExplainedOnce) {
  const auto catalogue = catalogue_of(
      entry_text("implicita", "opcion: -Wimplicit-function-declaration\ntipo: bloquea\n") +
      entry_text("sin-puntero", "opcion: -Wint-conversion\ntipo: bloquea\n") +
      entry_text("sin-usar", "opcion: -Wunused-variable\ntipo: aviso\n"));
  const auto W = DiagnosticKind::kWarning;
  // Takes the diagnostic by value, so the four below stay unchanged and can be reused in several
  // rows.
  auto at = [](Diagnostic d, int line, int column) {
    d.line = line;
    d.column = d.byte_column = column;
    return d;
  };
  const Diagnostic implicit = diagnostic(W, "-Wimplicit-function-declaration", "implicit declaration of function 'printf'");
  // Its option has no entry in the catalogue, which makes it the unexplained one in the rows.
  const Diagnostic builtin = diagnostic(W, "-Wbuiltin-declaration-mismatch", "incompatible implicit declaration");
  const Diagnostic pointer = diagnostic(W, "-Wint-conversion", "passing argument 1 makes pointer from integer");
  const Diagnostic unused = diagnostic(W, "-Wunused-variable", "unused variable 'x'");
  struct Row {
    const char* what;
    std::vector<Diagnostic> given;
    std::vector<std::string> shown;  // the entries shown, "" for an unexplained one
  };
  const Row rows[] = {
      {"an unexplained echo at the same place goes", {at(implicit, 3, 5), at(builtin, 3, 5)}, {"implicita"}},
      {"the explained one is kept where it comes second", {at(builtin, 3, 5), at(implicit, 3, 5)}, {"implicita"}},
      {"a blocking one beats a plain warning at one place", {at(unused, 3, 5), at(pointer, 3, 5)}, {"sin-puntero"}},
      {"the same entry twice on a line: once", {at(pointer, 4, 9), at(pointer, 4, 12)}, {"sin-puntero"}},
      {"on two lines: twice", {at(pointer, 4, 9), at(pointer, 5, 9)}, {"sin-puntero", "sin-puntero"}},
      {"other places stay", {at(builtin, 3, 5), at(builtin, 3, 9)}, {"", ""}},
  };
  for (const Row& row : rows) {
    const std::vector<ShownDiagnostic> shown = practica::explained_diagnostics(row.given, &catalogue, "", "suma.c");
    std::vector<std::string> entries;
    for (const ShownDiagnostic& s : shown) entries.push_back(s.entry);
    EXPECT_EQ(entries, row.shown) << row.what;
  }
}

TEST(DiagnosticReport, TheLineWithACaretUnderTheColumnThenTheExplanation) {
  ShownDiagnostic shown;
  shown.diagnostic = diagnostic(DiagnosticKind::kWarning, "-Wformat=", "x");
  shown.entry = "e";
  shown.kind = EntryKind::kBlocking;
  shown.explanation = "Falta el &.\n\nEscriba &n.\n";
  shown.lesson = "3, «Datos»";
  struct Row {
    const char* what;
    std::string source_line;
    std::string marked;  // where the caret goes, in the source line
    std::string shown_line;
    std::size_t caret;  // spaces before the ^ under "    5 | "
  };
  // The caret counts what the terminal shows. A tab fills up to the next multiple of eight, so a
  // leading tab and `if (` make 8 + 4 = 12, and `ab` with a tab makes 8. Before `niño` there are
  // 23 bytes but 22 characters. The escape byte is written out as four characters, which moves the
  // caret from 12 to 15.
  const Row rows[] = {
      {"plain", "  scanf(\"%d\", n);", "n);", "  scanf(\"%d\", n);", 14},
      {"after a tab, as the terminal widens it", "\tif (n = 3)", "n = 3", "        if (n = 3)", 12},
      {"a tab after text goes to the next stop", "ab\tc", "c", "ab      c", 8},
      {"after accented letters: characters, not bytes", "  printf(\"año: %d\\n\", niño);", "niño", 
       "  printf(\"año: %d\\n\", niño);", 22},
      {"an escape character written out, the caret after it", "t = \"\x1b[2J\"; x;", "x;", "t = \"\\x1B[2J\"; x;", 15},
  };
  for (const Row& row : rows) {
    shown.source_line = row.source_line;
    shown.diagnostic.line = 5;
    // `marked` must occur in the source line, and its first occurrence counts. The byte column
    // starts at 1, hence the addition.
    shown.diagnostic.byte_column = static_cast<int>(row.source_line.find(row.marked)) + 1;
    // Fixed and unrelated to the caret: the heading prints this column, while the caret is placed
    // from the byte column.
    shown.diagnostic.column = 9;
    const std::string text = practica::diagnostic_report(shown, 80);
    EXPECT_EQ(text,
              "suma.c:5:9: aviso\n"
              "    5 | " + row.shown_line + "\n"
              "      | " + std::string(row.caret, ' ') + "^\n"
              "  Falta el &.\n"
              "\n"
              "  Escriba &n.\n"
              "  Se explica en la lección 3, «Datos».\n")
        << row.what;
  }

  // A line too long for the terminal: a window around the column, the caret in it.
  shown.source_line = std::string(100, 'a') + "X" + std::string(100, 'b');
  // The X has 100 letters before it. The line is 201 long and has to fit into 60 with its margin,
  // so both ends are cut and the X must stay inside.
  shown.diagnostic.byte_column = 101;
  const std::string text = practica::diagnostic_report(shown, 60);
  const std::size_t line_at = text.find("    5 | …");
  ASSERT_NE(line_at, std::string::npos) << text;
  const std::string line = text.substr(line_at, text.find('\n', line_at) - line_at);
  // The caret's line starts right after the line feed that ends the source line.
  const std::size_t caret_line_at = line_at + line.size() + 1;
  const std::string caret_line = text.substr(caret_line_at, text.find('\n', caret_line_at) - caret_line_at);
  EXPECT_LE(practica::utf8_columns(line), 60) << text;
  // Compares columns and not positions in the string: the ellipsis takes three bytes but one
  // column, and it stands before the X and not before the caret.
  EXPECT_EQ(practica::utf8_columns(caret_line.substr(0, caret_line.find('^'))),
            practica::utf8_columns(line.substr(0, line.find('X'))))
      << text;
  // If the first and the last ellipsis are at different positions, there are at least two.
  EXPECT_NE(line.rfind("…"), line.find("…")) << "cut at both ends: " << text;
}

TEST(DiagnosticReport, PlaceholdersUnexplainedTextsAndTheLinker) {
  // {1} and up stand for the quoted pieces of the message, and {n1} for the first quoted piece of
  // the notes. {4} has no piece here and becomes empty, while {x} and {12a} are no placeholders
  // and stay as written.
  const auto catalogue = catalogue_of(
      "--- mensaje formato\nopcion: -Wformat=\ntipo: bloquea\n--- explicacion\n"
      "%{1} espera {2}, y recibe {3}; {4} no hay;\nnota: {n1}; {x} y {12a} quedan.\n--- ejemplo\nx\n");
  Diagnostic d = diagnostic(DiagnosticKind::kWarning, "-Wformat=",
                            "format '%d' expects argument of type 'int *', but argument 2 has type 'char \x1b[2J'",
                            {"declared 'here'"});
  // The doubled percent sign is right: one comes from the explanation and the other belongs to the
  // piece %d. The control character in the third piece is written out before it can reach a
  // terminal.
  EXPECT_EQ(practica::filled_explanation(catalogue.entries[0], d),
            "%%d espera int *, y recibe char \\x1B[2J;  no hay;\nnota: here; {x} y {12a} quedan.\n");

  ShownDiagnostic unexplained;
  unexplained.diagnostic = diagnostic(DiagnosticKind::kError, "", "'x' undeclared");
  unexplained.diagnostic.line = 3;
  unexplained.diagnostic.column = unexplained.diagnostic.byte_column = 3;
  unexplained.source_line = "  x = 1;";
  // Differs from the message on purpose: the report must print this text and not gcc's English
  // one.
  unexplained.compiler_text = "‘x’ no se declaró aquí";
  EXPECT_EQ(practica::diagnostic_report(unexplained, 80),
            "suma.c:3:3: error: ‘x’ no se declaró aquí\n    3 |   x = 1;\n      |   ^\n");

  ShownDiagnostic linker;
  linker.diagnostic = diagnostic(DiagnosticKind::kError, "", "undefined reference to `main'");
  linker.diagnostic.file.clear();
  // Without a line there is nothing to quote, so the report opens with a heading about linking and
  // goes straight to the explanation.
  linker.diagnostic.line = linker.diagnostic.column = linker.diagnostic.byte_column = 0;
  linker.entry = "sin-main";
  linker.explanation = "Falta la función main.\n";
  EXPECT_EQ(practica::diagnostic_report(linker, 80), "error al enlazar el programa\n  Falta la función main.\n");
}

namespace diagnostics_test {

// Compiles and runs `source` for an exercise with one case that asks for exit status 0 and no
// particular output. The name written must be the exercise's `fichero`. Throws if the exercise
// text itself is wrong, so a test does not go on without one.
practica::CheckResult checked(const std::string& source) {
  const auto parsed = practica::parse_exercise(
      "titulo: T\nfichero: prueba.c\nfallo: salida\n--- enunciado\nE\n--- pista\nP\n--- caso C\n--- estado\n0\n");
  if (!parsed.exercise) throw std::runtime_error(parsed.error.message);
  ScratchDir dir;
  dir.write("prueba.c", source);
  return practica::check_program(*parsed.exercise, dir.path());
}

std::vector<std::string> options_of(const practica::CheckResult& r) {
  std::vector<std::string> options;
  for (const ShownDiagnostic& d : r.diagnostics) options.push_back(d.diagnostic.option);
  return options;
}

}  // namespace diagnostics_test

// The optimised look finds a variable that only may be used uninitialised; one that
// both compiles find is shown once.
TEST(OptimisedLook, FindsWhatTheBuildMissesAndShowsWhatBothFindOnce) {
  using Options = std::vector<std::string>;
  // `veces` stays unset only when the loop does not run, that is, for argc = 0, so it may be
  // uninitialised but is not surely so. The cast of argv to void avoids a warning about an unused
  // parameter, which would add a second option to the list.
  const practica::CheckResult only_optimised = checked(
      "int main(int argc, char **argv) {\n  (void)argv;\n  int veces;\n  for (int i = 0; i < argc; i++)\n    veces = i;\n"
      "  return veces;\n}\n");
  EXPECT_EQ(options_of(only_optimised), Options{"-Wmaybe-uninitialized"}) << only_optimised.compiler_messages;
  // The table is read without ever being filled, a use that both compiles report. `s & 0` is 0
  // whatever the sum, which keeps the exit status at the one the case expects.
  const practica::CheckResult both = checked(
      "int main(void) {\n  int t[5];\n  int s = 0;\n  for (int i = 0; i < 5; i++) s += t[i];\n  return s & 0;\n}\n");
  ASSERT_EQ(both.diagnostics.size(), 1u) << both.compiler_messages;
  EXPECT_EQ(both.diagnostics[0].diagnostic.line, 4);
}

// Through the program, on the test course and its small catalogue.
TEST(BlockingWarnings, RightOutputWithAnAlmostCertainFaultDoesNotPass) {
  // The part that solves SUMA correctly. The rows wrap it in different faults, so that its output
  // is right and the warning alone decides.
  const std::string read_and_add =
      "    int a, b;\n    if (scanf(\"%d %d\", &a, &b) != 2)\n        return 1;\n    printf(\"%d\\n\", a + b);\n";
  struct Row {
    const char* what;
    std::string source;
    int status;
    std::vector<std::string> said;  // in this order
    const char* progress;           // the line .progreso holds afterwards
  };
  // In the first three rows the cases pass but the status is 1: `cero = 0`, for example, has the
  // value 0, so the branch is not taken and the sum comes out right. The unused variable is the
  // contrast: a warning is shown, yet the exercise passes. The row with a - b has a warning and
  // wrong output, and the warning must come first.
  const Row rows[] = {
      {"a variable that may be read uninitialised",
       "#include <stdio.h>\n\nint main(void)\n{\n    int a, b, veces;\n    if (scanf(\"%d %d\", &a, &b) != 2)\n"
       "        return 1;\n    for (int i = 0; i < a; i++)\n        veces = i;\n    if (b < 0 && veces > 5)\n"
       "        printf(\"muchas\\n\");\n    printf(\"%d\\n\", a + b);\n    return 0;\n}\n",
       1,
       {"Su programa escribe lo esperado en los 2 casos, pero no está bien:",
        "suma.c:10:15: aviso\n   10 |     if (b < 0 && veces > 5)\n", "La variable veces se usa antes de tener un valor.",
        "Ejercicio SUMA no superado"},
       "SUMA no 1"},
      {"a missing include", "int main(void)\n{\n" + read_and_add + "    return 0;\n}\n", 1,
       {"pero no está bien:", "La función scanf se usa sin declarar: falta #include <stdio.h> al principio."},
       "SUMA no 1"},
      {"= for ==",
       "#include <stdio.h>\n\nint main(void)\n{\n    int cero = 0;\n" + read_and_add +
           "    if (cero = 0)\n        return 2;\n    return 0;\n}\n",
       1, {"pero no está bien:", "La condición asigna con = en vez de comparar con ==."}, "SUMA no 1"},
      {"a warning that does not block",
       "#include <stdio.h>\n\nint main(void)\n{\n    int sobra;\n" + read_and_add + "    return 0;\n}\n", 0,
       {"El compilador avisa de algo que conviene revisar:", "La variable sobra no se usa: sobra.",
        "Pasó los 2 casos. Ejercicio SUMA superado."},
       "SUMA si 0"},
      {"a blocking warning and a failing case: the warning first, as the likely cause",
       "int main(void)\n{\n    int a, b;\n    if (scanf(\"%d %d\", &a, &b) != 2)\n        return 1;\n"
       "    printf(\"%d\\n\", a - b);\n    return 0;\n}\n",
       1,
       {"El compilador ha encontrado un fallo casi seguro en su programa, que puede ser\nla causa de lo que sigue:",
        "falta #include <stdio.h>", "Pasó 0 de 2 casos.", "No pasa el caso 1"},
       "SUMA no 1"},
      {"a compile error, explained with its lesson",
       "#include <stdio.h>\n\nint main(void)\n{\n    printf(\"hola\\n\")\n    return 0;\n}\n", 1,
       {"no se puede compilar. Esto dice el compilador:\n\nsuma.c:5:21: error\n",
        "    5 |     printf(\"hola\\n\")\n      |                     ^\n",
        "  Falta un punto y coma (;) al final de la instrucción anterior a return.\n",
        "  Se explica en la lección 1, «Primer programa».\n", "Corrija el primer error"},
       "SUMA no 1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new folder per row, so .progreso holds the result of this run alone.
    ScratchDir workspace;
    workspace.write("suma.c", row.source);
    const testing_support::PracticaRun run =
        testing_support::run_practica({"probar", "SUMA"}, testing_support::fixture_course(), workspace.path());
    EXPECT_EQ(run.status, row.status) << run.out << run.err;
    std::size_t at = 0;
    for (const std::string& part : row.said) {
      const std::size_t found = run.out.find(part, at);
      EXPECT_NE(found, std::string::npos) << "«" << part << "» (in this order)\n" << run.out;
      // The next search starts after the piece just found, which enforces the order. If a piece is
      // missing, the position stays, so the following ones are still checked and reported.
      if (found != std::string::npos) at = found + part.size();
    }
    EXPECT_NE(workspace.read(".progreso").find(row.progress), std::string::npos) << workspace.read(".progreso");
  }
}

// All cases right and a blocking warning: not passed, the finding is `aviso`, and the
// blocking warning is shown even when two others come before it.
TEST(BlockingWarnings, TheCheckIsNotPassedAndTheBlockingOneIsShown) {
  auto warning = [](int line, const std::string& explanation, EntryKind kind) {
    ShownDiagnostic d;
    d.diagnostic = diagnostic(DiagnosticKind::kWarning, "-Wx", "m");
    d.diagnostic.line = line;
    d.entry = "e";
    d.kind = kind;
    d.explanation = explanation + "\n";
    return d;
  };
  practica::Exercise e;
  e.fichero = "suma.c";
  e.cases.resize(2);
  practica::CheckResult r;
  // Cases left as they are created count as passed, so the warnings alone decide the finding
  // below.
  r.cases.resize(2);
  // The blocking one is last on purpose: a report that showed the first three would leave out the
  // reason for not passing.
  r.diagnostics = {warning(1, "Primero.", EntryKind::kWarning), warning(2, "Segundo.", EntryKind::kWarning),
                   warning(3, "Tercero.", EntryKind::kWarning), warning(4, "El que bloquea.", EntryKind::kBlocking)};
  EXPECT_TRUE(r.blocked());
  EXPECT_FALSE(r.all_passed());
  EXPECT_EQ(r.finding(), practica::FindingKind::kAviso);
  const std::string text = practica::check_report("SUMA", e, r, 1);
  EXPECT_NE(text.find("Su programa escribe lo esperado en los 2 casos, pero no está bien:"), std::string::npos) << text;
  // Three are shown: the first two and, in the third place, the blocking one, which pushes out
  // «Tercero.». With four in all, one remains for the count at the end.
  EXPECT_NE(text.find("  Segundo.\n\nsuma.c:4:1: aviso\n  El que bloquea.\n\n(y 1 mensaje más;"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("Tercero"), std::string::npos) << text;
  EXPECT_EQ(text.find("superado."), std::string::npos) << text;

  // A failing case decides the finding; without a blocking warning the check passes.
  r.cases[1].verdict = practica::Verdict::kWrongOutput;
  // The blocking warning is still in the list; a wrong output takes precedence over it.
  EXPECT_EQ(r.finding(), practica::FindingKind::kSalida);
  r.cases[1].verdict = practica::Verdict::kPassed;
  // Removes the blocking warning, the last of the four. The three plain ones that remain do not
  // stop the check from passing, and there is no finding.
  r.diagnostics.pop_back();
  EXPECT_TRUE(r.all_passed());
  EXPECT_EQ(r.finding(), std::nullopt);
}
