// An exercise as its EJERCICIO file describes it, and the parser that reads that file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace practica {

// The kind of finding a case, or a whole check, gives; also what fallo.c must give.
// kAviso: every case right, but the compiler warned of an almost certain fault.
// kProhibida: the program calls a library function the exercise forbids; kRecursion:
// a function the exercise wants recursive does not call itself.
enum class FindingKind { kSalida, kEstado, kTiempo, kMemoria, kFuga, kCompilacion, kAviso, kProhibida, kRecursion };

// The key word of a finding kind as EJERCICIO's `fallo:` writes it, and back.
std::string_view finding_key(FindingKind kind);
std::optional<FindingKind> finding_from_key(std::string_view key);

// A file created in the run's folder before the case runs, or expected there afterwards.
struct NamedText {
  std::string name;
  std::string text;
};

// Which program a case runs: the learner's own, or the exercise's test program (its
// `--- prueba` block) built together with the learner's functions.
enum class CaseProgram { kLearners, kPrueba };

struct Case {
  std::string description;
  CaseProgram program = CaseProgram::kLearners;
  std::vector<std::string> arguments;
  std::string input;                     // empty: empty input
  std::vector<NamedText> files;          // created first
  std::optional<std::string> output;     // absent: not compared
  std::vector<NamedText> results;        // files the program must write
  int status = 0;
  int line = 0;                          // where the case opens, for messages
};

struct Exercise {
  std::string titulo;
  std::string fichero;
  bool fugas = false;
  FindingKind fallo = FindingKind::kSalida;
  std::string enunciado;
  std::vector<std::string> pistas;  // one or more, in order: from the idea to nearly the code
  std::string prueba;               // the test program's C text; empty: none
  int prueba_line = 0;              // the line of EJERCICIO where its text starts
  std::vector<std::string> prohibidas;  // library functions the program may not call
  std::vector<std::string> recursivas;  // functions that must call themselves
  bool reto = false;                // a challenge: not counted in its lesson's totals
  std::vector<Case> cases;
};

struct ParseError {
  int line = 0;  // 0 for the file as a whole
  std::string message;
};

struct ParseResult {
  std::optional<Exercise> exercise;
  ParseError error;  // when there is no exercise
};

// The longest line of a statement or a hint, in characters, so that a lesson's window holds it.
inline constexpr int kStatementColumns = 76;

// Reads the text of an EJERCICIO file (UTF-8, line feeds; carriage returns before
// a line feed are dropped). The first fault found is reported, in Spanish.
ParseResult parse_exercise(std::string_view text);

// Columns a UTF-8 line takes: one per character.
int utf8_columns(std::string_view line);

}  // namespace practica
