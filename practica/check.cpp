// Compiling the learner's file, running the cases in folders of their own, and judging each run.
#include "practica/check.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <regex>
#include <sstream>
#include <string_view>

#include "platform/system/environment.hpp"
#include "platform/system/process.hpp"
#include "platform/text/ascii.hpp"
#include "practica/compare.hpp"
#include "practica/course.hpp"
#include "practica/stopping.hpp"

namespace fs = std::filesystem;

namespace practica {

namespace {

// Builds a learner's C program in a temporary folder, runs it once for each case under time,
// output and file-size limits, and turns each run into a verdict. check_program drives the work:
// it finds the compiler, probes with a tiny program whether the sanitizers run here, compiles the
// exercise, then prepares, runs and judges case by case. What the probe found settles both the
// build flags and the environment of the runs. judge_case reads the sanitizer text before it
// compares output, result files and exit status, and CheckResult then draws its finding from the
// first case that failed.
constexpr int kCompileTimeLimitMs = 60000;
constexpr long kFileSizeLimitBytes = 4L * 1024 * 1024;

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A final line break adds no empty line, while empty lines in the middle are kept. A carriage
// return stays on its line until trim takes it off.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "==1234==ERROR: ..." without its process number.
std::string_view without_pid(std::string_view line) {
  if (line.substr(0, 2) != "==") return line;
  // For "==1234==ERROR: x" the second "==" is at 6, the characters 2 to 5 are digits, and the text
  // from 8 on, "ERROR: x", is returned. Anything but digits in between leaves the line whole.
  const std::size_t end = line.find("==", 2);
  if (end == std::string_view::npos) return line;
  for (std::size_t i = 2; i < end; ++i)
    if (line[i] < '0' || line[i] > '9') return line;
  return line.substr(end + 2);
}

// Folder parts before the learner's file name dropped: "/home/a/tizamar/suma.c:3" is "suma.c:3".
std::string shorten_paths(std::string_view line, const std::string& source_name) {
  std::string out(line);
  for (std::size_t at = out.find("/" + source_name); at != std::string::npos; at = out.find("/" + source_name, at)) {
    // Walks back to the start of the path, which a space, an opening bracket or a quote ends. In
    // "/home/a/suma.c:3" the match is at 7 and start reaches 0, so 8 characters go.
    std::size_t start = at;
    while (start > 0 && out[start - 1] != ' ' && out[start - 1] != '(' && out[start - 1] != '\'') --start;
    out.erase(start, at + 1 - start);
    // The search goes on behind the name just kept, so each pass moves forward and the loop ends.
    at = start + source_name.size();
  }
  return out;
}

// A stack frame "#0 0x55 in main /dir/suma.c:7" as "en main, suma.c:7" when it is in
// the learner's file; empty otherwise.
std::string learner_frame(std::string_view line, const std::string& source_name) {
  const std::size_t in = line.find(" in ");
  if (in == std::string_view::npos) return {};
  std::string_view rest = line.substr(in + 4);
  // The split is at the last space, so a function name that has spaces in it stays in one piece.
  const std::size_t space = rest.rfind(' ');
  if (space == std::string_view::npos) return {};
  const std::string_view function = rest.substr(0, space);
  std::string_view place = rest.substr(space + 1);
  const std::size_t slash = place.rfind('/');
  if (slash != std::string_view::npos) place.remove_prefix(slash + 1);
  // The colon belongs to the comparison: without it a frame in "suma.cpp:7" would pass for one in
  // "suma.c".
  if (place.substr(0, source_name.size() + 1) != source_name + ":") return {};
  return "en " + std::string(function) + ", " + std::string(place);
}

// A case's environment: practica's, with the settings of the run, and without the
// course's own (TIZAMAR_WORKSPACE names the learner's files, which a program under test
// has no business with).
// Under gdb the sanitizers abort at their report, so that gdb stops there; the leak
// checker, which cannot work under ptrace, is off; and local variables stay on the
// stack, where the crash script finds them.
enum class RunUnder { kItself, kDebugger };

std::vector<std::string> run_environment(const std::string& run_dir, bool leaks, RunUnder under = RunUnder::kItself) {
  const bool debugged = under == RunUnder::kDebugger;
  std::vector<std::string> env;
  for (std::string& entry : platform::environment_with({
           "LC_ALL=C.UTF-8",
           "HOME=" + run_dir,
           "TMPDIR=" + run_dir,
           // exitcode=0 lets a leak leave the program's own exit status as it was; errors
           // are told by their report, never by the status. The memory limit is the
           // checker's own: its shadow memory takes more address space than any limit.
           std::string("ASAN_OPTIONS=detect_leaks=") + (leaks && !debugged ? "1" : "0") +
               ":exitcode=0:abort_on_error=" + (debugged ? "1:detect_stack_use_after_return=0" : "0") +
               ":disable_coredump=1:color=never:hard_rss_limit_mb=" + std::to_string(kMemoryLimitMb),
           std::string("UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:color=never") +
               (debugged ? ":abort_on_error=1" : ""),
       }))
    if (!starts_with(entry, "TIZAMAR_")) env.push_back(std::move(entry));
  return env;
}


// The program built from `source` with `flags` (the sanitizers), debugging information and the maths library.
RunOutcome compile(const std::string& compiler, const std::vector<std::string>& flags, const std::string& source,
                   const std::string& program, const std::string& work_dir, const std::string& temp_dir) {
  std::vector<std::string> arguments{"-g"};
  arguments.insert(arguments.end(), flags.begin(), flags.end());
  arguments.insert(arguments.end(), {source, "-o", program, "-lm"});
  return run_limited(compile_request(compiler, arguments, work_dir, temp_dir, CompilerSpeech::kJson));
}

// An optimised compile that only looks: the analysis behind it finds variables used
// uninitialised (and other faults) that the unoptimised build does not see.
RunRequest optimised_pass(const std::string& compiler, const std::string& source, const std::string& work_dir,
                          const std::string& temp_dir) {
  return compile_request(compiler, {"-O2", "-S", "-o", "/dev/null", source}, work_dir, temp_dir, CompilerSpeech::kJson);
}

// Whether two diagnostics of the two compiles are one finding: the same place and
// message, or a variable used uninitialised, which the optimised one may call "may be".
bool same_finding(const Diagnostic& a, const Diagnostic& b) {
  if (a.line != b.line || a.column != b.column || a.file != b.file) return false;
  const auto uninitialised = [](const std::string& option) {
    return option == "-Wuninitialized" || option == "-Wmaybe-uninitialized";
  };
  return a.message == b.message || (uninitialised(a.option) && uninitialised(b.option));
}

// The diagnostics of the build, then the warnings only the optimised compile found.
std::vector<Diagnostic> diagnostics_of(const RunOutcome& built, const RunOutcome& optimised) {
  std::vector<Diagnostic> all = read_compiler_output(built.errors);
  if (optimised.end != RunEnd::kExited) return all;
  const std::size_t built_count = all.size();
  for (Diagnostic& d : read_compiler_output(optimised.errors)) {
    if (d.kind != DiagnosticKind::kWarning) continue;
    const auto begin = all.begin(), end = all.begin() + static_cast<long>(built_count);
    if (std::none_of(begin, end, [&](const Diagnostic& seen) { return same_finding(seen, d); }))
      all.push_back(std::move(d));
  }
  return all;
}

// gcc's own texts, in Spanish where it has them, for the diagnostics no entry explains:
// a compile as text that only looks, each message taken at its diagnostic's place.
void add_spanish_texts(std::vector<ShownDiagnostic>& shown, const std::string& compiler, const std::string& source,
                       const std::string& work_dir, const std::string& temp_dir) {
  if (std::all_of(shown.begin(), shown.end(), [](const ShownDiagnostic& s) { return !s.entry.empty(); })) return;
  const RunOutcome said = run_limited(
      compile_request(compiler, {"-fsyntax-only", source}, work_dir, temp_dir, CompilerSpeech::kSpanishText));
  if (said.end != RunEnd::kExited) return;
  std::vector<PlacedText> texts = read_compiler_text(said.errors, source);
  std::vector<bool> taken(texts.size(), false);
  for (ShownDiagnostic& s : shown) {
    const Diagnostic& d = s.diagnostic;
    if (d.line <= 0) continue;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (taken[i] || texts[i].line != d.line || texts[i].column != d.column || texts[i].kind != d.kind) continue;
      taken[i] = true;
      if (s.entry.empty()) s.compiler_text = texts[i].text;
      break;
    }
  }
}

// A name as gcc's call graph titles it: "mcd", or "mcd.c:mcd" for a static function.
std::string plain_function_name(std::string_view title) {
  const std::size_t colon = title.rfind(':');
  return std::string(colon == std::string_view::npos ? title : title.substr(colon + 1));
}

// The line of a call graph's "mcd.c:17:12" when it is in the learner's file, else 0.
int line_in_source(std::string_view place, const std::string& source_name) {
  const std::size_t column_colon = place.rfind(':');
  if (column_colon == std::string_view::npos || column_colon == 0) return 0;
  const std::size_t line_colon = place.rfind(':', column_colon - 1);
  if (line_colon == std::string_view::npos) return 0;
  const std::string_view file = place.substr(0, line_colon);
  if (file != source_name && !(file.size() > source_name.size() && file.substr(file.size() - source_name.size() - 1) ==
                                                                      "/" + source_name))
    return 0;
  int line = 0;
  const std::string_view digits = place.substr(line_colon + 1, column_colon - line_colon - 1);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), line);
  return ec == std::errc() && end == digits.data() + digits.size() ? line : 0;
}

// A diagnostic of the test program's build that stands in the test program but
// concerns the learner's file (a function defined there with other types than the
// statement's prototype) is moved to the learner's line, and said as gcc says it when
// the prototype comes first: "have" the learner's type, "previous declaration" the
// statement's.
void place_in_learners_file(Diagnostic& d, const std::string& source_name) {
  const auto in_source = [&](const std::string& file) {
    return file == source_name || (file.size() > source_name.size() &&
                                   file.compare(file.size() - source_name.size() - 1, std::string::npos,
                                                "/" + source_name) == 0);
  };
  if (d.file.empty() || in_source(d.file)) return;
  for (std::size_t i = 0; i < d.note_places.size(); ++i) {
    const Diagnostic::NotePlace& place = d.note_places[i];
    if (!in_source(place.file)) continue;
    const std::vector<std::string> said = quoted_pieces(d.message);
    const std::vector<std::string> noted = quoted_pieces(d.notes[i]);
    if (starts_with(d.message, "conflicting types for ") && said.size() == 2 && noted.size() == 2) {
      d.message = "conflicting types for '" + said[0] + "'; have '" + noted[1] + "'";
      d.notes[i] = "previous declaration of '" + said[0] + "' with type '" + said[1] + "'";
    }
    d.file = place.file;
    d.line = place.line;
    d.column = place.column;
    d.byte_column = place.byte_column;
    return;
  }
}

struct SanitizersHere {
  bool work = false;        // a program builds and runs with them
  bool leaks_work = false;  // and the leak checker can run at its end
  std::string machine_problem;  // the probe could not be made: why
  bool stopped = false;
};

// Whether the compiler builds and runs a program with the sanitizers on this machine,
// and whether the leak checker works here: it stops the program's threads at the end
// with ptrace, which fails under a debugger or tracer and in some containers, and
// then writes a fatal error instead of a report, losing what the program wrote.
SanitizersHere sanitizers_here(const std::string& compiler, const std::vector<std::string>& flags,
                               const TempFolder& temp, bool leaks_wanted) {
  const std::string& temp_dir = temp.path();
  SanitizersHere here;
  const std::string dir = temp_dir + "/sonda";
  std::error_code ec;
  fs::create_directory(dir, ec);
  int error = ec.value();
  if (error == 0) error = write_file(dir + "/sonda.c", "int main(void) { return 0; }\n");
  if (error != 0) {
    here.machine_problem = "no se puede escribir en " + temp.parent() + ": " + system_error_text(error);
    return here;
  }
  const RunOutcome built = compile(compiler, flags, "sonda.c", dir + "/sonda", dir, temp_dir);
  here.stopped = built.end == RunEnd::kStopped;
  if (built.end != RunEnd::kExited || built.exit_code != 0) {
    if (const std::string failure = machine_failure_in(compiler_output_as_text(built.errors)); !failure.empty())
      here.machine_problem = "al compilar en " + temp.parent() + ": " + failure;
    return here;
  }
  RunRequest r;
  r.program = dir + "/sonda";
  r.work_dir = dir;
  r.time_limit_ms = 10000;
  auto runs_clean = [&](bool leaks) {
    r.environment = run_environment(dir, leaks);
    const RunOutcome ran = run_limited(r);
    here.stopped = here.stopped || ran.end == RunEnd::kStopped;
    return ran.end == RunEnd::kExited && ran.exit_code == 0 && ran.errors.empty();
  };
  here.work = runs_clean(false);
  here.leaks_work = here.work && leaks_wanted && runs_clean(true);
  return here;
}

// Whether the disk of `dir` has `bytes` free now.
bool room_for(const std::string& dir, unsigned long bytes) {
  struct statvfs disk {};
  if (statvfs(dir.c_str(), &disk) != 0) return true;
  return disk.f_bavail >= bytes / std::max<unsigned long>(disk.f_frsize, 1);
}

}  // namespace

RunRequest compile_request(const std::string& compiler, const std::vector<std::string>& arguments,
                           const std::string& work_dir, const std::string& temp_dir, CompilerSpeech speech) {
  RunRequest r;
  r.program = compiler;
  r.argv0 = "cc";
  r.arguments = {"-std=c17", "-Wall", "-Wextra"};
  if (speech == CompilerSpeech::kJson) r.arguments.push_back("-fdiagnostics-format=json");
  r.arguments.insert(r.arguments.end(), arguments.begin(), arguments.end());
  r.work_dir = work_dir;
  if (speech == CompilerSpeech::kJson) {
    for (std::string& entry : platform::environment_with({"LC_ALL=C", "TMPDIR=" + temp_dir}))
      if (!starts_with(entry, "LANGUAGE=")) r.environment.push_back(std::move(entry));
  } else {
    r.environment = platform::environment_with({"LANGUAGE=es", "LC_ALL=C.UTF-8", "TMPDIR=" + temp_dir});
  }
  r.time_limit_ms = kCompileTimeLimitMs;
  r.output_limit_bytes = 1024 * 1024;
  r.error_keep_bytes = 256 * 1024;
  return r;
}

std::string compiler_run_problem(const RunOutcome& built, const std::string& compiler) {
  switch (built.end) {
    case RunEnd::kNotStarted:
      return "no se puede ejecutar el compilador " + compiler + ": " + system_error_text(built.start_errno);
    case RunEnd::kTimedOut:
      return "el compilador no terminó en un minuto";
    case RunEnd::kSignalled:
      return "el compilador terminó de golpe (señal " + std::to_string(built.signal) + ")";
    default:
      return {};
  }
}

std::optional<std::string> find_along_path(const std::string& name) {
  if (name.empty()) return std::nullopt;
  // A name with a slash is taken as a path and is not looked for along PATH.
  if (name.find('/') != std::string::npos) {
    if (platform::is_executable_file(name)) return name;
    return std::nullopt;
  }
  const auto path = platform::get_env("PATH");
  std::vector<std::string> dirs;
  for (const std::string& d : platform::split_path_variable(path ? *path : "/usr/local/bin:/usr/bin:/bin"))
    if (d != "." && !d.empty()) dirs.push_back(d);
  if (dirs.empty()) return std::nullopt;
  platform::SearchPlaces places;
  // The first folder kept from PATH goes in as the current folder: "/a:.:/b" gives current_dir
  // "/a" and path_dirs "/b". The "." and empty entries, which mean the real current folder, have
  // been left out above.
  places.current_dir = dirs.front();
  places.path_dirs.assign(dirs.begin() + 1, dirs.end());
  return platform::find_program(name, places);
}

std::optional<std::string> find_compiler() { return find_along_path("cc"); }

FindingKind finding_of(Verdict verdict) {
  switch (verdict) {
    case Verdict::kWrongStatus:
      return FindingKind::kEstado;
    case Verdict::kTimedOut:
      return FindingKind::kTiempo;
    case Verdict::kCrashed:
    case Verdict::kSanitizer:
    case Verdict::kMemoryLimit:
      return FindingKind::kMemoria;
    case Verdict::kLeftRunning:
      return FindingKind::kEstado;
    case Verdict::kLeak:
      return FindingKind::kFuga;
    default:
      return FindingKind::kSalida;
  }
}

SanitizerReport read_sanitizer_report(const std::string& errors, const std::string& source_name) {
  SanitizerReport report;
  constexpr std::size_t kMaxLines = 16;
  constexpr int kMaxFrames = 3;
  int frames_left = 0;
  for (const std::string& raw : split_lines(errors)) {
    const std::string_view line = ascii::trimmed(without_pid(raw));
    auto keep = [&](std::string_view text) {
      if (report.lines.size() < kMaxLines) report.lines.push_back(shorten_paths(text, source_name));
    };
    if (line.find("ERROR: LeakSanitizer:") != std::string_view::npos) {
      report.leak = true;
      continue;
    }
    // "AddressSanitizer: hard rss limit exhausted (512Mb vs 679Mb)", with no ERROR before it.
    if (line.find("AddressSanitizer: hard rss limit exhausted") != std::string_view::npos) {
      report.memory_limit = true;
      continue;
    }
    const std::size_t asan = line.find("ERROR: AddressSanitizer: ");
    if (asan != std::string_view::npos) {
      std::string_view text = line.substr(asan + 7);
      text = text.substr(0, text.find(" on "));
      if (!report.memory_error) {
        // "attempting double-free", "attempting free on address which was not malloc()-ed"
        std::string_view kind = text.substr(18);
        if (kind.substr(0, 11) == "attempting ") kind.remove_prefix(11);
        report.kind = std::string(kind.substr(0, kind.find(' ')));
      }
      report.memory_error = true;
      keep(text);
      frames_left = kMaxFrames;
      continue;
    }
    const std::size_t runtime = line.find(": runtime error: ");
    if (runtime != std::string_view::npos) {
      if (!report.memory_error) report.kind = std::string(line.substr(runtime + 17));
      report.memory_error = true;
      keep(line);
      frames_left = kMaxFrames;
      continue;
    }
    if (!report.memory_error && !report.leak) continue;
    if (starts_with(line, "#")) {
      if (frames_left > 0) {
        const std::string frame = learner_frame(line, source_name);
        if (!frame.empty()) {
          keep("  " + frame);
          --frames_left;
        }
      }
      continue;
    }
    if (starts_with(line, "READ of size") || starts_with(line, "WRITE of size")) {
      keep(line.substr(0, line.find(" at 0x")));
    } else if (line.find("by thread") != std::string_view::npos && line.find("here:") != std::string_view::npos) {
      keep(line);
      frames_left = kMaxFrames;
    } else if (starts_with(line, "Direct leak of") || starts_with(line, "Indirect leak of")) {
      keep(line);
      frames_left = kMaxFrames;
    } else if (line.find(" is located ") != std::string_view::npos) {
      std::string_view text = line.substr(line.find(" is located ") + 1);
      text = text.substr(0, text.find(" ["));
      keep(text);
      // A local variable's report names its function in the frame that follows.
      if (starts_with(text, "is located in stack")) frames_left = 1;
    } else if (line.find("<== Memory access") != std::string_view::npos || starts_with(line, "The signal is caused") ||
               starts_with(line, "Hint: ")) {
      keep(line);
    } else if (starts_with(line, "SUMMARY: ")) {
      // Worth its line when it sums up the leaks; an error's repeats what the report
      // has said already, in the checker's words.
      if (line.find(" leaked in ") != std::string_view::npos) keep(line);
    }
  }
  return report;
}

std::vector<RuleBreak> rule_breaks_in(const Exercise& exercise, const std::string& undefined_symbols,
                                      const std::string& call_graph, const std::string& source_name) {
  std::vector<std::string> undefined;
  for (const std::string& line : split_lines(undefined_symbols)) {
    const std::string_view t = ascii::trimmed(line);
    const std::size_t blank = t.find_last_of(" \t");
    undefined.emplace_back(blank == std::string_view::npos ? t : t.substr(blank + 1));
  }
  // The call graph's nodes (functions; those only declared are drawn as ellipses) and
  // its edges, each a call with its place.
  static const std::regex kNode(R"re(^node: \{ title: "([^"]*)" label: "[^"]*"(.*)\}$)re");
  static const std::regex kEdge(R"re(^edge: \{ sourcename: "([^"]*)" targetname: "([^"]*)" label: "([^"]*)" \}$)re");
  std::vector<std::string> defined;
  struct Call {
    std::string from, to;
    int line;
  };
  std::vector<Call> calls;
  for (const std::string& line : split_lines(call_graph)) {
    std::smatch m;
    if (std::regex_match(line, m, kNode)) {
      if (m[2].str().find("ellipse") == std::string::npos) defined.push_back(plain_function_name(m[1].str()));
    } else if (std::regex_match(line, m, kEdge)) {
      calls.push_back({plain_function_name(m[1].str()), plain_function_name(m[2].str()),
                       line_in_source(m[3].str(), source_name)});
    }
  }
  std::vector<RuleBreak> breaks;
  for (const std::string& name : exercise.prohibidas) {
    if (std::find(undefined.begin(), undefined.end(), name) == undefined.end()) continue;
    RuleBreak b{RuleKind::kForbiddenCall, name, {}};
    for (const Call& c : calls)
      if (c.to == name && c.line > 0 && std::find(b.lines.begin(), b.lines.end(), c.line) == b.lines.end())
        b.lines.push_back(c.line);
    std::sort(b.lines.begin(), b.lines.end());
    breaks.push_back(std::move(b));
  }
  for (const std::string& name : exercise.recursivas) {
    if (std::find(defined.begin(), defined.end(), name) == defined.end()) {
      breaks.push_back({RuleKind::kMissingFunction, name, {}});
      continue;
    }
    const bool recursive =
        std::any_of(calls.begin(), calls.end(), [&](const Call& c) { return c.from == name && c.to == name; });
    if (!recursive) breaks.push_back({RuleKind::kNotRecursive, name, {}});
  }
  return breaks;
}

std::string prueba_translation_unit(const Exercise& exercise) {
  return "#define main main_del_alumno\n#include \"" + exercise.fichero + "\"\n#undef main\n#line " +
         std::to_string(exercise.prueba_line) + " \"EJERCICIO\"\n" + exercise.prueba;
}

CaseResult judge_case(const Case& c, const RunOutcome& outcome, const std::string& run_dir, const std::string& source_name,
                      bool leaks_checked) {
  CaseResult r;
  r.outcome = outcome;
  auto with = [&](Verdict v) {
    r.verdict = v;
    return r;
  };
  switch (outcome.end) {
    case RunEnd::kNotStarted:
      return with(Verdict::kNotStarted);
    case RunEnd::kTimedOut:
      return with(Verdict::kTimedOut);
    case RunEnd::kOutputLimit:
      return with(Verdict::kOutputLimit);
    default:
      break;
  }
  const SanitizerReport report = read_sanitizer_report(outcome.errors, source_name);
  // Without the address checker the limit is on its address space: a program that
  // reached it ends by a failed malloc, mostly by the null pointer that it gave.
  constexpr long kNearTheLimitKb = kMemoryLimitMb * 1024L * 3 / 4;
  if (report.memory_limit ||
      (outcome.peak_memory_kb >= kNearTheLimitKb && (outcome.end == RunEnd::kSignalled || outcome.exit_code != 0)))
    return with(Verdict::kMemoryLimit);
  if (report.memory_error) {
    r.report_lines = report.lines;
    r.report_kind = report.kind;
    return with(Verdict::kSanitizer);
  }
  if (outcome.end == RunEnd::kSignalled) return with(Verdict::kCrashed);
  if (c.output) {
    if (const auto diff = first_difference(*c.output, outcome.output)) {
      r.differing_line = *diff;
      return with(Verdict::kWrongOutput);
    }
  }
  for (const NamedText& expected : c.results) {
    r.file_found = read_text_file(run_dir + "/" + expected.name);
    const auto diff = r.file_found ? first_difference(expected.text, *r.file_found) : std::optional<std::size_t>(0);
    if (diff) {
      r.file_name = expected.name;
      r.differing_line = *diff;
      return with(Verdict::kWrongFile);
    }
  }
  r.file_found.reset();
  if (outcome.exit_code != c.status) return with(Verdict::kWrongStatus);
  if (outcome.left_running > 0) return with(Verdict::kLeftRunning);
  if (leaks_checked && report.leak) {
    r.report_lines = report.lines;
    return with(Verdict::kLeak);
  }
  return with(Verdict::kPassed);
}

int CheckResult::passed() const {
  int n = 0;
  for (const CaseResult& c : cases)
    if (c.verdict == Verdict::kPassed) ++n;
  return n;
}

std::optional<std::size_t> CheckResult::first_failure() const {
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (cases[i].verdict != Verdict::kPassed) return i;
  return std::nullopt;
}

bool CheckResult::blocked() const {
  return stage == CheckStage::kRan && std::any_of(diagnostics.begin(), diagnostics.end(), [](const ShownDiagnostic& d) {
           return d.kind == EntryKind::kBlocking;
         });
}

std::optional<FindingKind> CheckResult::finding() const {
  if (stage == CheckStage::kCompileError) return FindingKind::kCompilacion;
  if (stage != CheckStage::kRan) return std::nullopt;
  if (const auto i = first_failure()) return finding_of(cases[*i].verdict);
  if (!rule_breaks.empty())
    return rule_breaks.front().kind == RuleKind::kForbiddenCall ? FindingKind::kProhibida : FindingKind::kRecursion;
  if (blocked()) return FindingKind::kAviso;
  return std::nullopt;
}

std::string system_error_text(int error_number) {
  switch (error_number) {
    case ENOSPC:
      return "no queda espacio en el disco";
    case EDQUOT:
      return "se ha llegado a la cuota de disco";
    case EROFS:
      return "el disco es de solo lectura";
    case EIO:
      return "error de lectura o escritura en el disco";
    case ENOMEM:
      return "no queda memoria libre";
    case EAGAIN:
      return "no se pueden crear más procesos";
    case EACCES:
    case EPERM:
      return "no hay permiso";
    case ENOENT:
      return "no existe";
    case EMFILE:
    case ENFILE:
      return "hay demasiados ficheros abiertos";
    default:
      return std::strerror(error_number);
  }
}

std::string machine_failure_in(const std::string& compiler_messages) {
  // The system's texts in English and in the Spanish the compiler is asked to speak,
  // and the compiler's own failures.
  static const std::pair<std::string_view, int> kSystemTexts[] = {
      {"No space left on device", ENOSPC},       {"No queda espacio en el dispositivo", ENOSPC},
      {"Disk quota exceeded", EDQUOT},           {"Se ha excedido la cuota de disco", EDQUOT},
      {"Read-only file system", EROFS},          {"Sistema de ficheros de sólo lectura", EROFS},
      {"Input/output error", EIO},               {"Error de entrada/salida", EIO},
      {"Cannot allocate memory", ENOMEM},        {"No se pudo asignar memoria", ENOMEM},
      {"out of memory allocating", ENOMEM},      {"virtual memory exhausted", ENOMEM},
      {"memoria virtual agotada", ENOMEM},
  };
  static const std::string_view kCompilerFaults[] = {"internal compiler error", "error interno del compilador"};
  for (const std::string& line : split_lines(compiler_messages)) {
    // The learner's own lines, which a diagnostic shows indented, may say anything.
    if (line.empty() || line.front() == ' ') continue;
    for (const auto& [text, error] : kSystemTexts)
      if (line.find(text) != std::string::npos) return system_error_text(error);
    for (std::string_view text : kCompilerFaults)
      if (line.find(text) != std::string::npos) return "el compilador ha fallado (un error suyo, no del programa)";
  }
  return {};
}

TempFolder::TempFolder() {
  const auto tmp = platform::get_env("TMPDIR");
  parent_ = tmp && !tmp->empty() ? *tmp : std::string("/tmp");
  std::string tmpl = parent_ + "/practica-XXXXXX";
  if (mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
  else error_ = errno;
}

std::string TempFolder::problem() const {
  return "no se puede crear una carpeta temporal en " + parent_ + ": " + system_error_text(error_);
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  // A program may have taken away the permissions of what it made; give them back so
  // that everything can go.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code e2;
    // The permissions are set before the iterator moves on, as that step opens the folder. Links
    // are left out because chmod would change what they point to.
    if (it->is_directory(e2) && !it->is_symlink(e2)) chmod(it->path().c_str(), 0700);
  }
  fs::remove_all(path_, ec);
}

CheckResult check_program(const Exercise& exercise, const std::string& work_dir, const DiagnosticCatalogue* catalogue) {
  CheckResult result;
  const auto machine_problem = [&result](std::string problem) {
    result.stage = CheckStage::kMachineProblem;
    result.problem = std::move(problem);
    return result;
  };
  const auto stopped = [&result] {
    result.stage = CheckStage::kStopped;
    return result;
  };
  TempFolder temp;
  if (!temp.ok())
    return machine_problem(temp.problem());
  const auto compiler = find_compiler();
  if (!compiler) {
    result.stage = CheckStage::kNoCompiler;
    return result;
  }
  result.compiler = *compiler;
  std::vector<std::string> flags{"-fsanitize=address,undefined"};
  const SanitizersHere here = sanitizers_here(*compiler, flags, temp, exercise.fugas);
  if (here.stopped) return stopped();
  if (!here.machine_problem.empty()) return machine_problem(here.machine_problem);
  result.sanitizers = here.work;
  result.leaks_checked = exercise.fugas && here.leaks_work;
  if (!result.sanitizers) flags.clear();

  const std::string program = temp.path() + "/programa";
  // The optimised look runs beside the build, so that it costs no time of its own; so
  // does the compile that the statement's rules are checked on: an object file without
  // the built-in functions (so that each call of a library function stays one) and
  // gcc's call graph beside it.
  auto optimised = std::async(std::launch::async, run_limited,
                              optimised_pass(*compiler, exercise.fichero, work_dir, temp.path()));
  const bool has_rules = !exercise.prohibidas.empty() || !exercise.recursivas.empty();
  const std::string object = temp.path() + "/analisis.o";
  std::future<RunOutcome> analysed;
  if (has_rules)
    analysed = std::async(std::launch::async, run_limited,
                          compile_request(*compiler, {"-O0", "-fno-builtin", "-fcallgraph-info", "-c", exercise.fichero,
                                                      "-o", object},
                                          work_dir, temp.path(), CompilerSpeech::kJson));
  const RunOutcome built = compile(*compiler, flags, exercise.fichero, program, work_dir, temp.path());
  const RunOutcome looked = optimised.get();
  if (looked.end == RunEnd::kStopped) return stopped();
  result.compiler_messages = built.output + built.errors;
  const std::string source = read_text_file(work_dir + "/" + exercise.fichero).value_or(std::string());
  result.diagnostics = explained_diagnostics(diagnostics_of(built, looked), catalogue, source,
                                             exercise.fichero);
  if (built.end == RunEnd::kStopped) return stopped();
  // What a build that left no program says: a problem of the machine's, or nullopt
  // when the compiler refused the program.
  const auto build_problem = [&](const RunOutcome& run, const std::string& made) -> std::optional<std::string> {
    if (std::string problem = compiler_run_problem(run, *compiler); !problem.empty()) return problem;
    if (run.end == RunEnd::kExited && run.exit_code == 0 && platform::is_executable_file(made)) return std::nullopt;
    // The compiler says it when it could not write; a disk that filled up meanwhile is
    // looked at too, for the linker may just say that it failed.
    std::string failure = machine_failure_in(compiler_output_as_text(run.output + run.errors));
    if (failure.empty() && run.end == RunEnd::kExited) {
      constexpr unsigned long kRoomForAProgram = 1024 * 1024;
      if (!room_for(temp.path(), kRoomForAProgram)) failure = system_error_text(ENOSPC);
    }
    if (!failure.empty()) return "al compilar en " + temp.parent() + ": " + failure;
    if (run.exit_code == 0 && run.end == RunEnd::kExited) return "el compilador no dejó el programa compilado";
    return std::nullopt;
  };
  const auto compiled = [&](const RunOutcome& run, const std::string& made) {
    return run.end == RunEnd::kExited && run.exit_code == 0 && platform::is_executable_file(made);
  };
  if (!compiled(built, program)) {
    if (auto problem = build_problem(built, program)) return machine_problem(std::move(*problem));
    result.stage = CheckStage::kCompileError;
    // A failure that is neither JSON nor the linker's is shown as the compiler said it.
    if (result.diagnostics.empty())
      for (const std::string& line : split_lines(compiler_output_as_text(built.output + built.errors)))
        if (!ascii::trimmed(line).empty() && line != "compilation terminated.")
          result.diagnostics.push_back(ShownDiagnostic{Diagnostic{DiagnosticKind::kError, {}, line, {}, {}, 0, 0, 0},
                                                       {}, {}, EntryKind::kError, {}, {}, line});
    add_spanish_texts(result.diagnostics, *compiler, exercise.fichero, work_dir, temp.path());
    return result;
  }
  add_spanish_texts(result.diagnostics, *compiler, exercise.fichero, work_dir, temp.path());

  // The exercise's test program: the learner's file, its main set aside, then the
  // `--- prueba` block, compiled as one file, which the compiler reads as C whatever
  // its name (it must not be the learner's), the learner's file found by -iquote.
  const std::string prueba_program = temp.path() + "/programa-prueba";
  const bool has_prueba = std::any_of(exercise.cases.begin(), exercise.cases.end(),
                                      [](const Case& c) { return c.program == CaseProgram::kPrueba; });
  if (has_prueba) {
    const std::string unit = temp.path() + "/con-la-prueba";
    if (const int error = write_file(unit, prueba_translation_unit(exercise)); error != 0)
      return machine_problem("no se puede preparar la prueba del ejercicio en " + temp.parent() + ": " +
                             system_error_text(error));
    std::vector<std::string> with_prueba = flags;
    with_prueba.insert(with_prueba.end(), {"-iquote", ".", "-x", "c"});
    const RunOutcome tested = compile(*compiler, with_prueba, unit, prueba_program, work_dir, temp.path());
    if (tested.end == RunEnd::kStopped) return stopped();
    if (!compiled(tested, prueba_program)) {
      if (auto problem = build_problem(tested, prueba_program)) return machine_problem(std::move(*problem));
      // Its errors only: the warnings of the learner's file were shown by its own build.
      std::vector<Diagnostic> errors;
      for (Diagnostic& d : read_compiler_output(tested.errors))
        if (d.kind == DiagnosticKind::kError) {
          place_in_learners_file(d, exercise.fichero);
          if (starts_with(d.file, "./")) d.file.erase(0, 2);  // as found by -iquote
          errors.push_back(std::move(d));
        }
      result.stage = CheckStage::kCompileError;
      result.prueba_failed = true;
      result.compiler_messages = tested.output + tested.errors;
      result.diagnostics = explained_diagnostics(errors, catalogue, source, exercise.fichero);
      if (result.diagnostics.empty())
        for (const std::string& line : split_lines(compiler_output_as_text(tested.output + tested.errors)))
          if (!ascii::trimmed(line).empty() && line != "compilation terminated.")
            result.diagnostics.push_back(ShownDiagnostic{Diagnostic{DiagnosticKind::kError, {}, line, {}, {}, 0, 0, 0},
                                                         {}, {}, EntryKind::kError, {}, {}, line});
      return result;
    }
  }

  if (has_rules) {
    const RunOutcome analysis = analysed.get();
    if (analysis.end == RunEnd::kStopped) return stopped();
    if (std::string problem = compiler_run_problem(analysis, *compiler); !problem.empty())
      return machine_problem(std::move(problem));
    if (analysis.end != RunEnd::kExited || analysis.exit_code != 0)
      return machine_problem("el compilador " + *compiler +
                             " no pudo hacer el análisis que comprueba las funciones que usa el programa "
                             "(se necesita gcc)");
    const auto nm = find_along_path("nm");
    if (!nm)
      return machine_problem("no encuentro la orden nm (del paquete binutils), que dice qué funciones llama el "
                             "programa");
    RunRequest listing;
    listing.program = *nm;
    listing.argv0 = "nm";
    listing.arguments = {"-u", object};
    listing.work_dir = temp.path();
    listing.environment = platform::environment_with({"LC_ALL=C"});
    listing.time_limit_ms = kCompileTimeLimitMs;
    listing.output_limit_bytes = 1024 * 1024;
    const RunOutcome listed = run_limited(listing);
    if (listed.end == RunEnd::kStopped) return stopped();
    if (listed.end != RunEnd::kExited || listed.exit_code != 0)
      return machine_problem("la orden " + *nm + " no pudo leer el programa compilado");
    const std::string graph = read_text_file(temp.path() + "/analisis.ci").value_or(std::string());
    result.rule_breaks = rule_breaks_in(exercise, listed.output, graph, exercise.fichero);
  }

  // A case's run in a folder of its own, named `folder`, with its files and its input.
  const auto prepare_run = [&](std::size_t i, const std::string& folder, RunUnder under, RunRequest& r) {
    const Case& c = exercise.cases[i];
    const std::string run_dir = temp.path() + "/" + folder;
    const std::string input = temp.path() + "/entrada-" + std::to_string(i + 1);
    std::error_code ec;
    fs::create_directory(run_dir, ec);
    int error = ec.value();
    if (error == 0) error = write_file(input, c.input);
    for (const NamedText& f : c.files)
      if (error == 0) error = write_file(run_dir + "/" + f.name, f.text);
    r.program = c.program == CaseProgram::kPrueba ? prueba_program : program;
    r.argv0 = "./" + exercise.fichero.substr(0, exercise.fichero.size() - 2);
    r.arguments = c.arguments;
    r.work_dir = run_dir;
    r.input_path = input;
    r.environment = run_environment(run_dir, result.leaks_checked, under);
    r.time_limit_ms = kCaseTimeLimitMs;
    r.output_limit_bytes = kOutputLimitBytes;
    r.file_size_limit_bytes = kFileSizeLimitBytes;
    // The address checker keeps its own limit (see run_environment).
    if (!result.sanitizers) r.address_space_limit_bytes = kMemoryLimitMb * 1024L * 1024;
    r.process_limit = kProcessLimit;
    return error;
  };
  for (std::size_t i = 0; i < exercise.cases.size(); ++i) {
    const Case& c = exercise.cases[i];
    RunRequest r;
    if (const int error = prepare_run(i, "caso-" + std::to_string(i + 1), RunUnder::kItself, r); error != 0)
      return machine_problem("no se pueden preparar los datos del caso " + std::to_string(i + 1) + " en " +
                             temp.parent() + ": " + system_error_text(error));
    const std::string& run_dir = r.work_dir;
    const RunOutcome outcome = run_limited(r);
    if (outcome.end == RunEnd::kStopped) return stopped();
    if (outcome.end == RunEnd::kNotStarted)
      return machine_problem("no se puede ejecutar el programa compilado: " + system_error_text(outcome.start_errno));
    result.cases.push_back(judge_case(c, outcome, run_dir, exercise.fichero, result.leaks_checked));
  }

  // The failure the report shows, when it is a crash: the same case again under gdb, for
  // where it stopped and with what values.
  if (const auto first = result.first_failure();
      first && (result.cases[*first].verdict == Verdict::kCrashed || result.cases[*first].verdict == Verdict::kSanitizer)) {
    CaseResult& crashed = result.cases[*first];
    RunRequest r;
    if (prepare_run(*first, "gdb-caso-" + std::to_string(*first + 1), RunUnder::kDebugger, r) == 0) {
      CrashSeen seen;
      if (crashed.verdict == Verdict::kCrashed) seen.signal = crashed.outcome.signal;
      else seen.line = first_line_named(crashed.report_lines, exercise.fichero);
      crashed.crash_values = find_crash_values(r, work_dir + "/" + exercise.fichero, exercise.fichero, seen, temp.path());
      if (stop_signal() != 0) return stopped();
    }
  }
  return result;
}

}  // namespace practica
