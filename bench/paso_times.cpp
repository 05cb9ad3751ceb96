// Times `practica paso` on a loop of about 1,000 steps: the recording, compiling included (goal: under 3 s), and in the view on a terminal each step's screen after its key (goal: within 50 ms).
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "bench/practica_run.hpp"

namespace {

namespace fs = std::filesystem;

// Three lines a turn, 333 turns, and the lines around them: 1,005 steps.
constexpr const char* kLoop =
    "#include <stdio.h>\nint main(void) {\n  int suma = 0;\n  int t[10] = {0};\n"
    "  for (int i = 0; i < 333; i++) {\n    suma += i;\n    t[i % 10] = suma;\n  }\n"
    "  printf(\"%d\\n\", suma);\n  return 0;\n}\n";

// The view on a pseudo-terminal: the time from each key to the last byte of the screen it
// brings, over steps forwards, backwards and jumps to either end.
bool view_times(const std::string& practica, const fs::path& dir) {
  const std::string what = "practica paso, a step's screen after its key (slowest)";
  constexpr double kGoalMs = 50;
  // PtyChild has no parameter for extra variables, so the two directories go in through env, which
  // then runs practica.
  const std::string env = "TIZAMAR_CURSO=" + (dir / "curso").string();
  const std::string workspace = "TIZAMAR_WORKSPACE=" + (dir / "trabajo").string();
  bench::PtyChild child({"env", env, workspace, practica, "paso", "bucle.c"}, dir.string(), "xterm-256color", 80, 25,
                        bench::Answering::kAsXterm);
  std::string seen;
  // The text is gathered across drains, because the phrase may arrive cut between two of them. A
  // drain ends after 100 ms of silence, so 100 of them give a silent program about 10 s to show
  // its first step.
  for (int i = 0; i < 100 && seen.find("Paso 1 de 1005") == std::string::npos && !child.exited(); ++i)
    seen += child.drain(100, 2000).text;
  if (seen.find("Paso 1 de 1005") == std::string::npos) {
    std::printf("the view did not show its first step:\n%s\n", seen.substr(0, 2000).c_str());
    return bench::report(what, "-", "< 50 ms", false);
  }
  const char* const kKeys[] = {"\x1b[C", " ", "\x1b[C", "\x1b[D", "\x1b[F", "\x1b[D", "\x1b[H", "\x1b[B"};
  std::vector<double> times;
  bool answered = true;
  for (int round = 0; round < 15; ++round)
    for (const char* key : kKeys) {
      const auto sent = child.type(key);
      const bench::PtyChild::Burst burst = child.drain(60, 2000);
      // A drain without output sets last to its own start, which would pass for an answer in
      // almost 0 ms; this flag makes the report fail instead. An answer that begins only after the
      // 60 ms of quiet fails the same way.
      if (burst.bytes == 0) answered = false;
      times.push_back(bench::ms_between(sent, burst.last));
    }
  child.finish("q");
  // The goal is held against the slowest of the 120 timings (8 keys, 15 rounds), so one late
  // screen is enough to miss it; the median is only printed.
  const double slowest = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
  std::printf("%s: median %.1f ms, slowest %.1f ms of %zu keys\n", what.c_str(), bench::median(times), slowest,
              times.size());
  return bench::report(what, bench::fixed(slowest, 1) + " ms", "< " + bench::fixed(kGoalMs) + " ms",
                       answered && slowest < kGoalMs);
}

}  // namespace

int main() {
  std::error_code ec;
  const std::string practica = (fs::read_symlink("/proc/self/exe", ec).parent_path() / ".." / "bin" / "practica").string();
  const fs::path dir = fs::temp_directory_path() / ("tizamar-bench-paso-" + std::to_string(getpid()));
  fs::create_directories(dir / "curso/practicas", ec);
  std::ofstream(dir / "curso/practicas/INDICE") << "";
  fs::create_directories(dir / "trabajo", ec);
  // The temporary stream closes at the end of its statement, so the source is complete before
  // practica is started.
  std::ofstream(dir / "trabajo/bucle.c") << kLoop;

  constexpr int kRuns = 5;
  constexpr double kGoalMs = 3000;
  const std::string what = "practica paso, recording a loop of 1,005 steps";
  std::vector<double> times;
  bool as_meant = true;
  for (int i = 0; i < kRuns; ++i) {
    std::string out;
    // With 0 as the highest status, any other exit comes back as -1.
    const double ms = bench::practica_ms(practica, dir, {"paso", "bucle.c", "--texto"}, 0, out);
    if (ms < 0 || out.find("Paso 1005 de 1005:") == std::string::npos ||
        out.find("El programa terminó con el estado 0.") == std::string::npos) {
      // Good runs before this one stay in times, and their median could still be under the goal;
      // this flag is what fails the report.
      as_meant = false;
      std::printf("unexpected output:\n%s\n", out.substr(0, 2000).c_str());
      break;
    }
    times.push_back(ms);
  }
  const double median_ms = times.empty() ? 0 : bench::median(times);
  std::printf("%s: median of %d runs %.0f ms\n", what.c_str(), kRuns, median_ms);
  const bool holds = bench::report(what, bench::fixed(median_ms) + " ms", "< " + bench::fixed(kGoalMs) + " ms",
                                   as_meant && median_ms < kGoalMs);
  // Called before the two results are combined, so the view is measured even when the recording
  // misses its goal.
  const bool view_holds = view_times(practica, dir);
  fs::remove_all(dir, ec);
  return holds && view_holds ? 0 : 1;
}
