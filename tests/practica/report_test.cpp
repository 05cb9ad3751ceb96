// The report's text: the count, the first failure shown line by line, each finding said plainly, the hints.
#include <gtest/gtest.h>

#include <signal.h>

#include <sstream>
#include <string>

#include "practica/diagnostics.hpp"
#include "practica/report.hpp"

using practica::CaseResult;
using practica::CheckResult;
using practica::CheckStage;
using practica::Verdict;

namespace {

// The given text becomes the wanted output of the second case only. The first case is there to be
// passed, so the report has something to count, and its description "Primero" lets a test check
// that a passed case is not shown. Tests that need another input change `cases[1]` afterwards.
practica::Exercise exercise_with(const std::string& expected) {
  practica::Exercise e;
  e.titulo = "Suma";
  e.fichero = "suma.c";
  practica::Case passed;
  passed.description = "Primero";
  passed.input = "1 1\n";
  passed.output = "2\n";
  practica::Case failing;
  failing.description = "Segundo";
  failing.input = "3 4\n";
  failing.output = expected;
  e.cases = {passed, failing};
  return e;
}

// Results are matched to the exercise's cases by position, so this list must have as many entries
// as `exercise_with` makes cases. A default `CaseResult` counts as a pass, which is why the
// reports below say 1 of 2 passed.
CheckResult second_case_fails(const CaseResult& failing) {
  CheckResult r;
  r.stage = CheckStage::kRan;
  r.cases = {CaseResult{}, failing};
  return r;
}

// Searching for parts rather than comparing the whole report keeps each test tied to the lines it
// is about. A part with "\n" in it also fixes which lines follow each other.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(Report, ShowsTheFirstFailureLineByLineWithTheDifferenceMarked) {
  CaseResult failing;
  failing.verdict = Verdict::kWrongOutput;
  // Lines are counted from 0 here and from 1 in the report: 1 is the line holding 2 in the
  // expected text and 9 in the output, shown as "la línea 2".
  failing.differing_line = 1;
  failing.outcome.output = "1\n9\n3\n";
  // The last argument is the number of failed attempts so far, which decides the closing hints.
  // The width is left at its default.
  const std::string text = practica::check_report("SUMA", exercise_with("1\n2\n3\n"), second_case_fails(failing), 1);
  EXPECT_TRUE(contains(text, "Pasó 1 de 2 casos.")) << text;
  EXPECT_TRUE(contains(text, "No pasa el caso 2: Segundo")) << text;
  EXPECT_TRUE(contains(text, "  Entrada:\n      3 4\n")) << text;
  EXPECT_TRUE(contains(text, "la línea 2.")) << text;
  EXPECT_TRUE(contains(text, "  Salida esperada:\n      1 | 1\n  >   2 | 2\n      3 | 3\n")) << text;
  EXPECT_TRUE(contains(text, "  Lo que escribió su programa:\n      1 | 1\n  >   2 | 9\n          ^\n      3 | 3\n")) << text;
  EXPECT_FALSE(contains(text, "Primero"));  // only the first failure is shown
  // The note explaining \xNN belongs only to reports that contain such a byte, and this output is
  // plain digits.
  EXPECT_FALSE(contains(text, "\\xNN")) << text;

  // Bytes that are not characters are shown as \xNN, and said what they are.
  failing.outcome.output = "1\n\xB3\xC3\n3\n";
  // The expected "ó" is the bytes C3 B3 in UTF-8, and the output has the same two the other way
  // round. B3 cannot start a character and C3 lacks the byte that must follow it, so both are
  // shown in hexadecimal.
  const std::string broken = practica::check_report("SUMA", exercise_with("1\nó\n3\n"), second_case_fails(failing), 1);
  EXPECT_TRUE(contains(broken, "  >   2 | \\xB3\\xC3\n")) << broken;
  EXPECT_TRUE(contains(broken, "(\\xNN es un byte que no se puede mostrar")) << broken;
}

TEST(Report, AMissingLineAndALongOutputAreShownAroundTheDifference) {
  CaseResult failing;
  failing.verdict = Verdict::kWrongOutput;
  // Index 2 is the third line, one past the end of an output of two lines. The report must name
  // the line as missing instead of reading a line that is not there.
  failing.differing_line = 2;
  failing.outcome.output = "1\n2\n";
  std::string text = practica::check_report("SUMA", exercise_with("1\n2\n3\n"), second_case_fails(failing), 1);
  EXPECT_TRUE(contains(text, "lo esperado: falta la línea 3.\n")) << text;
  EXPECT_TRUE(contains(text, "  Lo que escribió su programa:\n      1 | 1\n      2 | 2\n  >   3 | (falta esta línea)\n")) << text;

  // A line too many is the program's, and the expected side says it ends there.
  failing.outcome.output = "1\n2\n3\n4\n";
  // Index 3 is the fourth line, which exists in the output but not in the three expected lines,
  // the reverse of the case above.
  failing.differing_line = 3;
  text = practica::check_report("SUMA", exercise_with("1\n2\n3\n"), second_case_fails(failing), 1);
  EXPECT_TRUE(contains(text, "lo esperado: sobra la línea 4.\n")) << text;
  // Running on into the next heading proves that nothing else is listed after the line that says
  // no more was expected.
  EXPECT_TRUE(contains(text, "      3 | 3\n  >   4 | (no se esperaba nada más)\n  Lo que escribió")) << text;
  EXPECT_TRUE(contains(text, "  >   4 | 4\n")) << text;
  // The two placeholders must not be mixed up: "falta esta línea" is for a line the program did
  // not write, and here it wrote one too many.
  EXPECT_FALSE(contains(text, "falta esta línea")) << text;

  std::string expected, actual;
  for (int i = 1; i <= 30; ++i) {
    expected += std::to_string(i) + "\n";
    actual += (i == 20 ? std::string("x") : std::to_string(i)) + "\n";
  }
  failing.differing_line = 19;
  failing.outcome.output = actual;
  text = practica::check_report("SUMA", exercise_with(expected), second_case_fails(failing), 1);
  EXPECT_TRUE(contains(text, "        | …\n     16 | 16\n")) << text;
  EXPECT_TRUE(contains(text, "  >  20 | x\n")) << text;
  EXPECT_TRUE(contains(text, "     23 | 23\n        | … (7 líneas más)\n")) << text;
  // The line just before the first one listed, so the listing starts at 16 exactly. The bar in the
  // searched text keeps a 15 elsewhere in the report from matching.
  EXPECT_FALSE(contains(text, "| 15\n")) << text;
}

TEST(Report, SaysEachFindingPlainly) {
  struct Row {
    const char* what;
    Verdict verdict;
    // One number serves two fields: for a crash it is the signal, for a wrong status the exit
    // code. Rows whose phrase uses neither leave it at 0.
    int signal_or_status;
    // A piece of the report that must appear word for word, including any line break and
    // indentation the report itself puts in, as in the sanitizer row.
    const char* phrase;
  };
  const Row rows[] = {
      {"time-out", Verdict::kTimedOut, 0, "no terminó en 2 segundos"},
      {"output limit", Verdict::kOutputLimit, 0, "escribió más de 64 KB"},
      {"segmentation", Verdict::kCrashed, SIGSEGV, "por una señal: violación de segmento"},
      {"division", Verdict::kCrashed, SIGFPE, "operación de coma flotante errónea (una división por cero)"},
      {"abort", Verdict::kCrashed, SIGABRT, "abortado"},
      {"status", Verdict::kWrongStatus, 3, "termina con el estado 3, y se esperaba 0"},
      {"sanitizer", Verdict::kSanitizer, 0, "El comprobador de memoria detuvo su programa por\n  un acceso fuera de los límites"},
      {"leak", Verdict::kLeak, 0, "tiene una fuga de memoria"},
      {"missing file", Verdict::kWrongFile, 0, "debía escribir el fichero fuera.txt, y no lo escribió"},
  };
  // Each row fills in every field, whatever its verdict, so the verdict alone must choose which
  // are told. The status row, for instance, also has signal 3, yet the report has to speak of a
  // state.
  for (const Row& row : rows) {
    CaseResult failing;
    failing.verdict = row.verdict;
    failing.outcome.signal = row.signal_or_status;
    failing.outcome.exit_code = row.signal_or_status;
    // The kind is translated in the sentence: heap-buffer-overflow has to come out as "un acceso
    // fuera de los límites".
    failing.report_kind = "heap-buffer-overflow";
    failing.report_lines = {"WRITE of size 4", "  en main, suma.c:7"};
    failing.file_name = "fuera.txt";
    // Wide enough that no phrase is cut to fit.
    const std::string text = practica::check_report("SUMA", exercise_with("7\n"), second_case_fails(failing), 1, 200);
    EXPECT_TRUE(contains(text, row.phrase)) << row.what << "\n" << text;
    // The sanitizer's own lines follow its sentence, translated and set in by six blanks. "WRITE
    // of size 4" becomes "escritura de 4 bytes", while the line that is already Spanish keeps its
    // own two blanks on top of the six. The legend takes its example, suma.c:7, from those lines.
    if (row.verdict == Verdict::kSanitizer) {
      EXPECT_TRUE(contains(text,
                      "(«suma.c:7» es la línea 7 de su programa):\n"
                      "      escritura de 4 bytes\n"
                      "        en main, suma.c:7\n"))
          << text;
    }
  }
}

TEST(Report, TheHintFromTheFirstFailureAndTheSolutionFromTheSecond) {
  CaseResult failing;
  failing.verdict = Verdict::kTimedOut;
  // The same exercise and failure serve all the calls below, so only the number of failed attempts
  // can change the hints.
  const auto e = exercise_with("7\n");
  const std::string hint = "Use «practica pista SUMA» si necesita una pista.\n";
  const std::string solution = "Use «practica solucion SUMA» para ver una solución.\n";
  const std::string first = practica::check_report("SUMA", e, second_case_fails(failing), 1);
  EXPECT_TRUE(contains(first, hint));
  EXPECT_FALSE(contains(first, solution));
  const std::string second = practica::check_report("SUMA", e, second_case_fails(failing), 2);
  // Searching for both joined together checks that the hint comes first and the solution right
  // after it, and that the second failure does not take the hint away.
  EXPECT_TRUE(contains(second, hint + solution)) << second;
  // The solution is offered from the second failure onwards, not just at the second.
  EXPECT_TRUE(contains(practica::check_report("SUMA", e, second_case_fails(failing), 7), solution));

  // The stage is left at its default, and two default results are two passed cases.
  CheckResult passed;
  passed.cases = {CaseResult{}, CaseResult{}};
  const std::string good = practica::check_report("SUMA", e, passed, 0);
  EXPECT_TRUE(contains(good, "Pasó los 2 casos. Ejercicio SUMA superado.")) << good;
  // Both hints start with these words, so neither may be offered once the exercise is passed.
  EXPECT_FALSE(contains(good, "Use «"));
}

namespace report_test {

// A diagnostic as check_program gives it: without an entry, with gcc's text.
practica::ShownDiagnostic unexplained(practica::DiagnosticKind kind, int line, const std::string& text) {
  practica::ShownDiagnostic d;
  d.diagnostic.kind = kind;
  d.diagnostic.file = "suma.c";
  d.diagnostic.line = line;
  // The source line made below has four blanks before x, so column 5 is where x stands and where
  // the mark must fall. The byte and character columns agree because everything before it is
  // ASCII.
  d.diagnostic.column = d.diagnostic.byte_column = 5;
  d.kind = kind == practica::DiagnosticKind::kError ? practica::EntryKind::kError : practica::EntryKind::kWarning;
  d.source_line = "    x = " + std::to_string(line) + ";";
  d.compiler_text = text;
  return d;
}

}  // namespace report_test

TEST(Report, ACompileErrorShowsTheCompilersMessages) {
  using practica::DiagnosticKind;
  using report_test::unexplained;
  CheckResult r;
  r.stage = CheckStage::kCompileError;
  // No case results are set, since a program that does not compile runs no case. The report must
  // rely on the stage and not look for a failing case.
  r.diagnostics = {unexplained(DiagnosticKind::kError, 3, "se esperaba «;»")};
  const std::string text = practica::check_report("SUMA", exercise_with("7\n"), r, 1);
  EXPECT_TRUE(contains(text, "Su programa suma.c no se puede compilar.")) << text;
  EXPECT_TRUE(contains(text, "suma.c:3:5: error: se esperaba «;»\n    3 |     x = 3;\n      |     ^\n")) << text;
  EXPECT_TRUE(contains(text, "Corrija el primer error")) << text;
  EXPECT_TRUE(contains(text, "Use «practica pista SUMA»")) << text;
  // Nothing was run, so no count of passed cases may appear.
  EXPECT_FALSE(contains(text, "Pasó"));

  // The first two, each with its line; the rest counted.
  r.diagnostics = {unexplained(DiagnosticKind::kError, 3, "‘x’ no se declaró aquí"),
                   unexplained(DiagnosticKind::kWarning, 4, "declaración implícita de la función ‘Printf’"),
                   unexplained(DiagnosticKind::kWarning, 9, "otro"), unexplained(DiagnosticKind::kWarning, 10, "más")};
  // Four messages: the first two are shown in full and the other 4 - 2 = 2 only counted. An error
  // is labelled "error" and a warning "aviso".
  const std::string many = practica::check_report("SUMA", exercise_with("7\n"), r, 1);
  EXPECT_TRUE(contains(many,
                       "Esto dice el compilador:\n\n"
                       "suma.c:3:5: error: ‘x’ no se declaró aquí\n"
                       "    3 |     x = 3;\n"
                       "      |     ^\n"
                       "\n"
                       "suma.c:4:5: aviso: declaración implícita de la función ‘Printf’\n"
                       "    4 |     x = 4;\n"
                       "      |     ^\n"
                       "\n(y 2 mensajes más;"))
      << many;
  // "otro" is the text of the third message, the first of those that are only counted.
  EXPECT_FALSE(contains(many, "otro")) << many;
}

TEST(Report, OutputIsMadeSafeToShow) {
  EXPECT_EQ(practica::shown_line("canción"), "canción");
  EXPECT_EQ(practica::shown_line("a\tb"), "a\tb");
  // The length 7 is given for a, ESC, [, 2, J, b and the byte 01. Just the two control bytes are
  // rewritten; the rest of the sequence stays as harmless letters.
  EXPECT_EQ(practica::shown_line(std::string("a\x1b[2Jb\x01", 7)), "a\\x1B[2Jb\\x01");  // no terminal control
  // C3 announces a character of two bytes, but "(" cannot be its second. Only C3 is replaced and
  // "(" is kept, so a bad byte does not swallow the good one after it.
  EXPECT_EQ(practica::shown_line("\xC3(x"), "\\xC3(x");                              // not UTF-8
  // The cut comes after 120 characters, and the ellipsis is added to them, not counted among them.
  EXPECT_EQ(practica::shown_line(std::string(200, 'x')), std::string(120, 'x') + "…");
}

TEST(Report, TheSanitizersLinesInSpanish) {
  struct Row {
    const char* english;
    const char* spanish;
  };
  // The rows also fix the details: one byte is singular and more are plural, addresses and column
  // numbers are dropped ("g.c:2:5" becomes "g.c:2"), and 0 bytes to the right becomes "justo
  // después". A runtime error of no known form keeps its English text after a translated start,
  // and a line that nothing matches comes back unchanged.
  const Row rows[] = {
      {"WRITE of size 1", "escritura de 1 byte"},
      {"is located 0 bytes to the right of 3-byte region", "está justo después del final de un bloque de 3 bytes"},
      {"is located 4 bytes inside of 8-byte region", "está a 4 bytes dentro de un bloque de 8 bytes"},
      {"is located 0 bytes to the right of global variable 'tabla' defined in 'g.c:2:5' (0x55c81162d4c0) of size 40",
       "está justo después del final de la variable global tabla (g.c:2), de 40 bytes"},
      {"is located in stack of thread T0 at offset 48 in frame", "es una variable local de la función:"},
      {"[32, 48) 'numeros' (line 8) <== Memory access at offset 48 overflows this variable",
       "el acceso se sale por el final de la variable numeros (línea 8)"},
      {"[32, 48) 't' (line 3) <== Memory access at offset 30 partially underflows this variable",
       "el acceso se sale en parte por el principio de la variable t (línea 3)"},
      {"The signal is caused by a WRITE memory access.", "La señal la causó una escritura en memoria."},
      {"Hint: address points to the zero page.",
       "La dirección está cerca de 0: ¿un puntero nulo, o un número usado como dirección?"},
      {"Direct leak of 16 byte(s) in 1 object(s) allocated from:", "fuga de 16 bytes en 1 bloque, pedido con malloc aquí:"},
      {"Indirect leak of 32 byte(s) in 2 object(s) allocated from:",
       "fuga indirecta de 32 bytes en 2 bloques, pedidos con malloc aquí:"},
      {"SUMMARY: AddressSanitizer: 48 byte(s) leaked in 3 allocation(s).", "En total, 48 bytes sin liberar en 3 bloques."},
      {"d.c:11:13: runtime error: negation of -2147483648 cannot be represented in type 'int'; cast to an unsigned "
       "type to negate this value to itself",
       "d.c:11: error en ejecución: el opuesto de -2147483648 no cabe en el tipo 'int'"},
      {"s.c:4:9: runtime error: signed integer overflow: 2147483647 + 1 cannot be represented in type 'int'",
       "s.c:4: error en ejecución: desbordamiento: 2147483647 + 1 no cabe en el tipo 'int'"},
      {"m.c:6:11: runtime error: division by zero", "m.c:6: error en ejecución: división por cero"},
      {"m.c:6:11: runtime error: load of misaligned address 0x1", "m.c:6: error en ejecución: load of misaligned address 0x1"},
      {"i.c:9:19: runtime error: index 26 out of bounds for type 'int [26]'",
       "i.c:9: error en ejecución: el índice 26 está fuera de la tabla (de tipo int [26])"},
      {"p.c:14:10: runtime error: member access within null pointer of type 'struct punto'",
       "p.c:14: error en ejecución: acceso a un campo a través de un puntero nulo (NULL) de tipo struct punto"},
      {"x.c:5:13: runtime error: load of misaligned address 0x000000000003 for type 'int', which requires 4 byte alignment",
       "x.c:5: error en ejecución: acceso a la dirección 0x000000000003, mal alineada para el tipo int (¿un número usado "
       "como dirección?)"},
      {"f.c:3:1: runtime error: execution reached the end of a value-returning function without returning a value",
       "f.c:3: error en ejecución: la función llegó a su final sin return, y debía devolver un valor"},
      {"AddressSanitizer: heap-buffer-overflow", "AddressSanitizer: heap-buffer-overflow"},  // named above in Spanish
  };
  // The whole line is compared, so English words left over at the end of a translation would fail
  // too.
  for (const Row& row : rows) EXPECT_EQ(practica::spanish_report_line(row.english), row.spanish) << row.english;
}

TEST(Report, FitsTheTerminalsWidth) {
  struct Row {
    const char* what;
    std::string line;
    std::string fitted;
  };
  // The listing's prefix "  >   1 | " takes 10 of the 80 columns. That leaves 70 letters for the
  // first line and 100 - 70 = 30 for the second, which repeats the bar under the first but neither
  // the number nor the mark.
  const std::string letters(100, 'x');
  const Row rows[] = {
      {"short lines stay", "  corto\n", "  corto\n"},
      {"prose cut at a blank, with its indentation",
       "  una violación de segmento: un acceso a una dirección no válida (¿un puntero nulo o sin valor?).\n",
       "  una violación de segmento: un acceso a una dirección no válida (¿un puntero \n"
       "  nulo o sin valor?).\n"},
      {"a listing's line goes on after its bar", "  >   1 | " + letters + "\n",
       "  >   1 | " + std::string(70, 'x') + "\n        | " + std::string(30, 'x') + "\n"},
  };
  // In the prose row the blank at the cut stays at the end of the first line. That line has 78
  // columns, and "nulo" would take it to 82.
  for (const Row& row : rows) {
    EXPECT_EQ(practica::fit_to_width(row.line, 80), row.fitted) << row.what;
  }
  // No blank: cut between characters, never inside an accented letter's bytes.
  std::string accented;
  for (int i = 0; i < 100; ++i) accented += "ñ";
  // Six blanks of indentation leave 80 - 6 = 74 letters for the first line. Each ñ is two bytes,
  // so the cut is at byte 148, and the other 26 letters go on a second line with the same
  // indentation.
  const std::string fitted = practica::fit_to_width("      " + accented + "\n", 80);
  EXPECT_EQ(fitted, "      " + accented.substr(0, 2 * 74) + "\n      " + accented.substr(2 * 74) + "\n");

  // The whole report: an input line too long for the terminal is shown on two.
  CaseResult failing;
  failing.verdict = Verdict::kTimedOut;
  auto e = exercise_with("7\n");
  // Only the failing case's input is shown, so it is the second case that gets the long line. At
  // width 60, less six blanks, 54 letters fit and 46 go on the next line.
  e.cases[1].input = letters + "\n";
  const std::string text = practica::check_report("SUMA", e, second_case_fails(failing), 1, 60);
  std::istringstream lines(text);
  for (std::string l; std::getline(lines, l);) EXPECT_LE(l.size(), 60u + 10) << l;  // a few accents are 2 bytes
  EXPECT_TRUE(contains(text, "      " + std::string(54, 'x') + "\n      " + std::string(46, 'x') + "\n")) << text;
}

TEST(Report, SaysWhenLeaksCouldNotBeLookedFor) {
  auto e = exercise_with("7\n");
  CheckResult passed;
  passed.cases = {CaseResult{}, CaseResult{}};
  // The note needs three things together: sanitizers in use, an exercise that counts leaks, and a
  // check for leaks that was not made. The steps below set them one at a time on the same two
  // objects, so their order matters.
  passed.sanitizers = true;
  const std::string note = "No se han podido buscar fugas de memoria";
  EXPECT_FALSE(contains(practica::check_report("SUMA", e, passed, 0), note));  // leaks do not count here
  e.fugas = true;
  EXPECT_TRUE(contains(practica::check_report("SUMA", e, passed, 0), note));
  // With the check made there is nothing to warn about, though the exercise still counts leaks.
  passed.leaks_checked = true;
  EXPECT_FALSE(contains(practica::check_report("SUMA", e, passed, 0), note));
}

TEST(Report, MarksWhereTheDifferingLineStartsToDiffer) {
  struct Row {
    const char* what;
    std::string expected, actual;
    std::string shown;  // the program's line and the mark under it; empty: no mark
  };
  // The mark stands ten columns in, plus the characters that agree. "Hola," agrees for 5, so 15
  // blanks; "canción: " is 9 characters though 10 bytes, so 19; "7 x 10" agrees to its end, so the
  // mark falls just after it, at 16. The last line needs 10 + 75 = 85 columns, and on a line that
  // is broken in two the mark would point at nothing.
  const Row rows[] = {
      {"a missing blank", "Hola, mundo", "Hola,mundo", "  >   1 | Hola,mundo\n               ^\n"},
      {"an accented letter counts as one", "canción: 7", "canción: 8", "  >   1 | canción: 8\n                   ^\n"},
      {"a tab where a blank was", "a b", "a\tb", "  >   1 | a\tb\n           ^\n"},
      {"the program's line ends early", "7 x 10 = 70", "7 x 10", "  >   1 | 7 x 10\n                ^\n"},
      {"a line too long to fit has none", std::string(75, 'a'), std::string(74, 'a') + "b", ""},
  };
  for (const Row& row : rows) {
    CaseResult failing;
    failing.verdict = Verdict::kWrongOutput;
    failing.differing_line = 0;
    failing.outcome.output = row.actual + "\n";
    const std::string text =
        practica::check_report("SUMA", exercise_with(row.expected + "\n"), second_case_fails(failing), 1);
    // The heading has 29 characters but 30 bytes, because ó takes two, and `find` and `substr`
    // count bytes. Cutting there leaves the program's listing at the very start, so the comparison
    // below cannot match the expected listing.
    const std::string ours = text.substr(text.find("Lo que escribió su programa:\n") + 30);
    if (row.shown.empty())
      EXPECT_EQ(ours.find('^'), std::string::npos) << row.what << "\n" << text;
    else
      EXPECT_EQ(ours.substr(0, row.shown.size()), row.shown) << row.what << "\n" << text;
  }
}

TEST(Report, ThePrintfFormatWarningOnStandardErrorInSpanish) {
  CaseResult failing;
  failing.verdict = Verdict::kWrongStatus;
  failing.outcome.exit_code = 1;
  // The first line is AddressSanitizer's own warning, mixed into the program's standard error; the
  // second is the program's. The warning is put in Spanish without its process number, and the
  // program's line must pass through as it is.
  failing.outcome.errors =
      "==26014==AddressSanitizer: WARNING: unexpected format specifier in printf interceptor: % | "
      "(reported once per process)\nsuma: sin datos\n";
  const std::string text = practica::check_report("SUMA", exercise_with("7\n"), second_case_fails(failing), 1, 200);
  EXPECT_TRUE(contains(text,
                  "  Su programa escribió en la salida de errores:\n"
                  "      printf recibió un formato que no entiende: «% |» (¿un % que debía ser %%?)\n"
                  "      suma: sin datos\n"))
      << text;
}
