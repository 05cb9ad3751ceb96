// Checking a learner's program: the compiler, compiling, and running every case of an exercise.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "practica/crash_values.hpp"
#include "practica/diagnostics.hpp"
#include "practica/exercise.hpp"
#include "practica/runner.hpp"

namespace practica {

inline constexpr int kCaseTimeLimitMs = 2000;
inline constexpr std::size_t kOutputLimitBytes = 64 * 1024;
// The memory a case's program may use, and the processes it may start.
inline constexpr int kMemoryLimitMb = 512;
inline constexpr int kProcessLimit = 64;

// `cc` along PATH, or nullopt.
std::optional<std::string> find_compiler();

// Finds a program along PATH only (never the current folder), in the way the player
// finds programs; a name with a '/' is taken as it is.
std::optional<std::string> find_along_path(const std::string& name);

enum class Verdict {
  kPassed,
  kWrongOutput,   // standard output differs
  kWrongFile,     // a file the program should write differs or is missing
  kWrongStatus,   // exit status differs
  kTimedOut,      // the time limit ended it
  kOutputLimit,   // it wrote too much
  kCrashed,       // ended by a signal
  kSanitizer,     // the memory or undefined-behaviour checker stopped it
  kMemoryLimit,   // it used more memory than a case may
  kLeftRunning,   // everything right but processes it started still ran when it ended
  kLeak,          // everything right but memory left unfreed
  kNotStarted,    // could not be run at all
};

// What a failing verdict counts as for an exercise's `fallo:` key.
FindingKind finding_of(Verdict verdict);

struct CaseResult {
  Verdict verdict = Verdict::kPassed;
  RunOutcome outcome;
  std::size_t differing_line = 0;  // kWrongOutput, kWrongFile: index from 0
  std::string file_name;           // kWrongFile
  std::optional<std::string> file_found;  // kWrongFile: what the file holds, nullopt when missing
  std::vector<std::string> report_lines;  // kSanitizer, kLeak: the essential lines of the report
  std::string report_kind;                // kSanitizer: the checker's name for the error
  std::optional<CrashValues> crash_values;  // kCrashed, kSanitizer of the first failing case: from gdb
};

// What the sanitizers left in a program's standard error. `source_name` is the
// learner's file: the stack frames kept are those in it.
struct SanitizerReport {
  bool memory_error = false;  // an address or undefined-behaviour error
  bool leak = false;
  bool memory_limit = false;  // the address checker's memory limit was reached
  std::string kind;           // such as heap-buffer-overflow, or the runtime error's text
  std::vector<std::string> lines;
};
SanitizerReport read_sanitizer_report(const std::string& errors, const std::string& source_name);

// The verdict on one run of a case (files the program wrote are in `run_dir`).
CaseResult judge_case(const Case& c, const RunOutcome& outcome, const std::string& run_dir, const std::string& source_name,
                      bool leaks_checked);

// A rule of the statement that the program breaks: a library function it may not
// call and calls (at `lines` of the learner's file, when the call graph gives them), or
// a function that must call itself and does not, or that the program lacks.
enum class RuleKind { kForbiddenCall, kNotRecursive, kMissingFunction };

struct RuleBreak {
  RuleKind kind = RuleKind::kForbiddenCall;
  std::string function;
  std::vector<int> lines;
};

// The rules of `exercise` (prohibido, recursiva) that the learner's file `source_name`
// breaks, from `undefined_symbols` (what `nm -u` lists for its object file) and
// `call_graph` (what gcc -fcallgraph-info wrote for it).
std::vector<RuleBreak> rule_breaks_in(const Exercise& exercise, const std::string& undefined_symbols,
                                      const std::string& call_graph, const std::string& source_name);

// The C text the exercise's test program is built from: the learner's file with its main
// set aside as main_del_alumno, then the `--- prueba` block, its lines numbered as in
// EJERCICIO. Compiled with `-iquote` the learner's folder.
std::string prueba_translation_unit(const Exercise& exercise);

enum class CheckStage {
  kNoCompiler,
  kMachineProblem,  // something of the machine's failed, not the learner's program
  kStopped,         // a stopping signal came (see stopping.hpp)
  kCompileError,
  kRan,
};

struct CheckResult {
  CheckStage stage = CheckStage::kRan;
  std::string compiler;           // the compiler's path
  std::string compiler_messages;  // what the compiler wrote: its JSON, the linker's lines
  // The compiler's errors and warnings as the report shows them: errors first, then
  // warnings, each in the compiler's order.
  std::vector<ShownDiagnostic> diagnostics;
  bool sanitizers = false;
  bool leaks_checked = false;     // an exercise with leak detection, and a leak checker that works here
  std::string problem;            // kMachineProblem: what failed, in Spanish
  // kCompileError: the learner's file compiles alone, but not with the exercise's test program.
  bool prueba_failed = false;
  std::vector<RuleBreak> rule_breaks;  // kRan: the statement's rules the program breaks
  std::vector<CaseResult> cases;

  int passed() const;
  // A warning that the catalogue says means an almost certain fault: the program is not
  // passed, whatever its output.
  bool blocked() const;
  bool all_passed() const {
    return stage == CheckStage::kRan && passed() == static_cast<int>(cases.size()) && !blocked() &&
           rule_breaks.empty();
  }
  // The first failing case, or nullopt.
  std::optional<std::size_t> first_failure() const;
  // The kind of finding of the whole check, or nullopt when it passed.
  std::optional<FindingKind> finding() const;
};

// A private temporary folder, removed with everything in it at the end of the scope.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  // Where it is made ($TMPDIR, else /tmp), and why it could not be.
  const std::string& parent() const { return parent_; }
  int error() const { return error_; }
  // Why it could not be made, as the learner is told a problem of the machine.
  std::string problem() const;

 private:
  std::string parent_;
  std::string path_;
  int error_ = 0;
};

// A failure of the system in Spanish, as the learner is told it: "no queda espacio en el disco".
std::string system_error_text(int error_number);

// What the compiler's messages say failed on the machine (a full disk, no memory, the
// compiler's own fault), in Spanish; empty when they say nothing of the kind.
std::string machine_failure_in(const std::string& compiler_messages);

// How the compiler is asked to speak: its diagnostics as JSON in the C locale, whose
// English texts stay the same from one machine to the next, for reading; or as text in
// Spanish, for the messages the course does not explain.
enum class CompilerSpeech { kJson, kSpanishText };

// A run of the C compiler in `work_dir` with the course's standard and warnings, then
// `arguments`, speaking as `speech` says, its temporary files in `temp_dir`.
RunRequest compile_request(const std::string& compiler, const std::vector<std::string>& arguments,
                           const std::string& work_dir, const std::string& temp_dir, CompilerSpeech speech);

// What a compiler run that neither ended by itself nor was stopped says of the machine
// (it could not start, it ran out of time, it crashed), in Spanish; empty otherwise.
std::string compiler_run_problem(const RunOutcome& built, const std::string& compiler);

// Compiles `source` (a file in `work_dir`, named as the exercise names it), explains
// the compiler's messages by the course's `catalogue` (which also says which warnings
// block; null: none), and runs every case. Writes only inside its own temporary folder.
CheckResult check_program(const Exercise& exercise, const std::string& work_dir,
                          const DiagnosticCatalogue* catalogue = nullptr);

}  // namespace practica
