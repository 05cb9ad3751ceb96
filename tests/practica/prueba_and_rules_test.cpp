// The exercise's test program built with the learner's functions, forbidden library calls and required recursion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practica/check.hpp"
#include "practica/exercise.hpp"
#include "practica/report.hpp"
#include "support/scratch_dir.hpp"

using practica::CaseProgram;
using practica::CheckResult;
using practica::CheckStage;
using practica::RuleKind;
using practica::Verdict;
using testing_support::ScopedEnv;
using testing_support::ScratchDir;

namespace prueba_and_rules_test {

// An exercise on largo.c whose test program prints largo() of each input line.
const std::string kPruebaExercise =
    "titulo: Largo\nfichero: largo.c\nfallo: salida\n--- enunciado\nE\n--- pista\nP\n"
    "--- prueba\n"
    "#include <stdio.h>\n"
    "#include <string.h>\n"
    "int largo(const char s[]);\n"
    "int main(void)\n"
    "{\n"
    "    char linea[100];\n"
    "    while (fgets(linea, sizeof linea, stdin) != NULL) {\n"
    "        linea[strcspn(linea, \"\\n\")] = '\\0';\n"
    "        printf(\"%d\\n\", largo(linea));\n"
    "    }\n"
    "    return 0;\n"
    "}\n"
    "--- caso Su main\n--- salida\nhola\n"
    "--- caso prueba: La función\n--- entrada\nabc\n\nuna frase\n--- salida\n3\n0\n9\n";

const std::string kLearnersMain = "#include <stdio.h>\nint main(void)\n{\n    puts(\"hola\");\n    return 0;\n}\n";

// Throws when the text does not parse, so a mistake in a test's own exercise text ends that test
// with the parser's message instead of reaching the checks with no exercise.
practica::Exercise exercise_of(const std::string& text) {
  const auto parsed = practica::parse_exercise(text);
  if (!parsed.exercise) throw std::runtime_error(parsed.error.message);
  return *parsed.exercise;
}

// Runs the whole check on one source. The source sits alone in trabajo, apart from the temporary
// folder. The result is returned by value because both folders go with dir at the end; tmp is
// declared after dir, so TMPDIR is restored before the folder it names is removed.
CheckResult check(const std::string& exercise_text, const std::string& file, const std::string& source) {
  ScratchDir dir;
  dir.write("trabajo/" + file, source);
  dir.mkdir("tmp");
  ScopedEnv tmp("TMPDIR", dir / "tmp");
  return practica::check_program(exercise_of(exercise_text), dir / "trabajo");
}

// Each row: the learner's largo(), after kLearnersMain, and what the prueba case gives.
TEST(PruebaProgram, CallsTheLearnersFunctionsUnderTheSameLimits) {
  struct Row {
    const char* what;
    const char* function;
    Verdict verdict;
    int line = 0;  // kSanitizer: the learner's line the report names
  };
  // The prueba case feeds the lines abc, an empty one and "una frase", and wants 3, 0 and 9. The
  // wrong result gives 1, 0 and 1; the endless loop already hangs on abc, as i stays 0.
  const Row rows[] = {
      {"a right function", "int largo(const char s[])\n{\n    int i = 0;\n    while (s[i]) i++;\n    return i;\n}\n",
       Verdict::kPassed},
      {"a wrong result", "int largo(const char s[])\n{\n    return s[0] != '\\0';\n}\n", Verdict::kWrongOutput},
      {"an endless loop", "int largo(const char s[])\n{\n    int i = 0;\n    while (s[i]) ;\n    return i;\n}\n",
       Verdict::kTimedOut},
      {"reading past the string",
       "int largo(const char s[])\n{\n    int i = 0;\n    while (s[i] || s[i + 100]) i++;\n    return i;\n}\n",
       Verdict::kSanitizer, 10},
  };
  // The index 10 of the last row is the while line: six lines of main, then the header, the brace
  // and the declaration of i. With abc, s[3] is zero, so s[103] is read, beyond the 100 bytes of
  // linea.
  for (const Row& row : rows) {
    const CheckResult r = check(kPruebaExercise, "largo.c", kLearnersMain + row.function);
    // This and the next check are ASSERTs because the lines after them index cases 0 and 1.
    ASSERT_EQ(r.stage, CheckStage::kRan) << row.what << "\n" << r.compiler_messages;
    ASSERT_EQ(r.cases.size(), 2u);
    EXPECT_EQ(r.cases[0].verdict, Verdict::kPassed) << row.what << ": the learner's own main runs the first case";
    EXPECT_EQ(r.cases[1].verdict, row.verdict) << row.what << "\n" << r.cases[1].outcome.output
                                                << r.cases[1].outcome.errors;
    if (row.line > 0) {
      const std::string report = practica::check_report("LARGO", exercise_of(kPruebaExercise), r, 1);
      EXPECT_NE(report.find("largo.c:" + std::to_string(row.line)), std::string::npos) << row.what << "\n" << report;
      // The learner's main is not part of the program that failed here, so the report has to say
      // so, or the learner would look for the fault there.
      EXPECT_NE(report.find("no se ejecuta su main"), std::string::npos) << report;
    }
  }
}

// A function of other types than the statement's prototype: the compiler's error stands
// at the learner's line, said as for a prototype before the definition.
TEST(PruebaProgram, AConflictingDefinitionIsACompileErrorAtTheLearnersLine) {
  // The translation unit includes the learner's file before the prueba's prototype, so the
  // compiler meets this definition first. The expected diagnostic is the other way round: the
  // definition is the conflict, and the prototype is the previous declaration.
  const CheckResult r =
      check(kPruebaExercise, "largo.c", kLearnersMain + "long largo(char *s)\n{\n    return s[0];\n}\n");
  ASSERT_EQ(r.stage, CheckStage::kCompileError) << r.compiler_messages;
  // Tells an error that appears only when the file is joined to the prueba from one in the
  // learner's file by itself; the report's wording checked below depends on that difference.
  EXPECT_TRUE(r.prueba_failed);
  ASSERT_FALSE(r.diagnostics.empty());
  const practica::Diagnostic& d = r.diagnostics.front().diagnostic;
  EXPECT_EQ(d.file, "largo.c");
  EXPECT_EQ(d.line, 7);
  EXPECT_EQ(d.message, "conflicting types for 'largo'; have 'long int(char *)'");
  ASSERT_FALSE(d.notes.empty());
  // The prototype is written with const char s[], but an array parameter is a pointer in C, hence
  // this type.
  EXPECT_EQ(d.notes.front(), "previous declaration of 'largo' with type 'int(const char *)'");
  EXPECT_EQ(r.diagnostics.front().source_line, "long largo(char *s)");
  const std::string report = practica::check_report("LARGO", exercise_of(kPruebaExercise), r, 1);
  EXPECT_NE(report.find("se compila solo, pero no junto con la prueba"), std::string::npos) << report;

  // The function missing altogether: the linker's error.
  const CheckResult missing = check(kPruebaExercise, "largo.c", kLearnersMain);
  // The file alone builds, since its main does not use largo(), and the prueba compiles thanks to
  // its own prototype. Only the link fails, and that too is expected as kCompileError.
  ASSERT_EQ(missing.stage, CheckStage::kCompileError);
  EXPECT_TRUE(missing.prueba_failed);
  ASSERT_FALSE(missing.diagnostics.empty());
  EXPECT_EQ(missing.diagnostics.front().diagnostic.message, "undefined reference to `largo'");
}

// The test program's file: the learner's file, its main set aside, then the prueba numbered as in EJERCICIO.
TEST(PruebaProgram, TheTranslationUnitSetsTheLearnersMainAside) {
  practica::Exercise e = exercise_of(kPruebaExercise);
  const std::string unit = practica::prueba_translation_unit(e);
  // The macro renames the learner's main so that the prueba's is the only main in the program, and
  // it must be undefined before the prueba's text or that main would be renamed as well. If no
  // #line were found, substr would give the whole unit and the comparison would fail.
  EXPECT_EQ(unit.substr(0, unit.find("#line")),
            "#define main main_del_alumno\n#include \"largo.c\"\n#undef main\n");
  // In kPruebaExercise the prueba's first line is the ninth: three header lines, two each for the
  // statement and the hint, and the prueba mark.
  EXPECT_NE(unit.find("#line 9 \"EJERCICIO\"\n#include <stdio.h>\n"), std::string::npos) << unit;
}

const char* kGraph =
    "graph: { title: \"m.c\"\n"
    "node: { title: \"main\" label: \"main\\nm.c:6:5\" }\n"
    "node: { title: \"strlen\" label: \"strlen\\n/usr/include/string.h:407:15\" shape : ellipse }\n"
    "edge: { sourcename: \"main\" targetname: \"strlen\" label: \"m.c:9:5\" }\n"
    "edge: { sourcename: \"cuenta\" targetname: \"strlen\" label: \"m.c:21:12\" }\n"
    "edge: { sourcename: \"main\" targetname: \"strlen\" label: \"m.c:9:20\" }\n"
    "node: { title: \"mcd\" label: \"mcd\\nm.c:13:5\" }\n"
    "edge: { sourcename: \"mcd\" targetname: \"mcd\" label: \"m.c:17:12\" }\n"
    "node: { title: \"m.c:par\" label: \"par\\nm.c:25:12\" }\n"
    "edge: { sourcename: \"m.c:par\" targetname: \"m.c:par\" label: \"m.c:27:12\" }\n"
    "node: { title: \"impar\" label: \"impar\\nm.c:30:5\" }\n"
    "edge: { sourcename: \"impar\" targetname: \"m.c:par\" label: \"m.c:31:12\" }\n"
    "node: { title: \"suma\" label: \"suma\\nm.c:35:5\" shape : ellipse }\n"
    "edge: { sourcename: \"main\" targetname: \"suma\" label: \"m.c:10:5\" }\n"
    "}\n";

// What the object's undefined symbols and gcc's call graph say of each rule.
TEST(StatementRules, ForbiddenCallsAndRecursionFromTheObjectAndTheCallGraph) {
  struct Row {
    const char* what;
    std::vector<std::string> prohibidas;
    std::vector<std::string> recursivas;
    const char* undefined;
    std::vector<practica::RuleBreak> expected;
  };
  // The undefined symbols decide whether a forbidden function is used, and the graph only adds the
  // lines: strcat is a break though no edge leads to it. Recursion needs an edge from a function
  // to itself, so impar, which calls par, does not count. A node with an ellipse is as missing as
  // no node at all.
  const Row rows[] = {
      {"a forbidden call, each line once, in order", {"strlen"}, {}, "                 U printf\n                 U strlen\n",
       {{RuleKind::kForbiddenCall, "strlen", {9, 21}}}},
      {"a forbidden function not used", {"strcpy"}, {}, "                 U strlen\n", {}},
      {"its address taken: no call, no line", {"strcat"}, {}, "                 U strcat\n",
       {{RuleKind::kForbiddenCall, "strcat", {}}}},
      {"recursive, and recursive static", {}, {"mcd", "par"}, "", {}},
      {"calls another function only", {}, {"impar"}, "", {{RuleKind::kNotRecursive, "impar", {}}}},
      {"only declared, or missing", {}, {"suma", "falta"}, "",
       {{RuleKind::kMissingFunction, "suma", {}}, {RuleKind::kMissingFunction, "falta", {}}}},
  };
  for (const Row& row : rows) {
    practica::Exercise e;
    e.prohibidas = row.prohibidas;
    e.recursivas = row.recursivas;
    const auto breaks = practica::rule_breaks_in(e, row.undefined, kGraph, "m.c");
    // An ASSERT, because the loop indexes expected by the positions in breaks. The order counts
    // too: suma before falta, as in recursivas.
    ASSERT_EQ(breaks.size(), row.expected.size()) << row.what;
    for (std::size_t i = 0; i < breaks.size(); ++i) {
      EXPECT_EQ(breaks[i].kind, row.expected[i].kind) << row.what;
      EXPECT_EQ(breaks[i].function, row.expected[i].function) << row.what;
      EXPECT_EQ(breaks[i].lines, row.expected[i].lines) << row.what;
    }
  }
}

// Through the compiler: a program right in every case that breaks a rule does not pass.
TEST(StatementRules, AProgramRightInEveryCaseThatBreaksARuleDoesNotPass) {
  const std::string header = "titulo: T\nfichero: cuenta.c\nprohibido: strlen\nrecursiva: cuenta\nfallo: prohibida\n"
                             "--- enunciado\nE\n--- pista\nP\n--- caso C\n--- entrada\nhola\n--- salida\n4\n";
  const std::string main_part =
      "#include <stdio.h>\n#include <string.h>\nint cuenta(const char *s);\nint main(void)\n{\n"
      "    char l[50];\n    if (scanf(\"%49s\", l) != 1) return 1;\n    printf(\"%d\\n\", cuenta(l));\n    return 0;\n}\n";
  struct Row {
    const char* what;
    const char* function;
    std::vector<RuleKind> breaks;
    std::vector<int> lines;  // of the first break
  };
  // All three functions return 4 for hola, so the only thing that can separate them is the rules.
  // A missing recursion has no line to point at, so its lines stay empty.
  const Row rows[] = {
      {"recursive, by hand", "int cuenta(const char *s)\n{\n    return *s ? 1 + cuenta(s + 1) : 0;\n}\n", {}, {}},
      {"strlen, and not recursive", "int cuenta(const char *s)\n{\n    return (int) strlen(s);\n}\n",
       {RuleKind::kForbiddenCall, RuleKind::kNotRecursive}, {13}},
      {"a loop", "int cuenta(const char *s)\n{\n    int n = 0;\n    while (s[n]) n++;\n    return n;\n}\n",
       {RuleKind::kNotRecursive}, {}},
  };
  for (const Row& row : rows) {
    const CheckResult r = check(header, "cuenta.c", main_part + row.function);
    ASSERT_EQ(r.stage, CheckStage::kRan) << row.what << "\n" << r.problem << r.compiler_messages;
    // The single case passes in every row; all_passed() below must still be false when a rule is
    // broken.
    EXPECT_EQ(r.passed(), 1) << row.what;
    ASSERT_EQ(r.rule_breaks.size(), row.breaks.size()) << row.what;
    for (std::size_t i = 0; i < row.breaks.size(); ++i) EXPECT_EQ(r.rule_breaks[i].kind, row.breaks[i]) << row.what;
    EXPECT_EQ(r.all_passed(), row.breaks.empty()) << row.what;
    // The checks that follow take front() of the breaks, which must not be done on an empty
    // vector.
    if (row.breaks.empty()) continue;
    EXPECT_EQ(r.rule_breaks.front().lines, row.lines) << row.what;
    // With two breaks the first one names the finding: the strlen row is also not recursive, yet
    // kProhibida is expected.
    const practica::FindingKind expected = row.breaks.front() == RuleKind::kForbiddenCall
                                               ? practica::FindingKind::kProhibida
                                               : practica::FindingKind::kRecursion;
    EXPECT_EQ(r.finding(), expected) << row.what;
  }
}

}  // namespace prueba_and_rules_test
