// Times `practica paso FICHERO.c --texto` on a loop of about 1,000 steps, compiling and recording under gdb included (goal: under 3 s): the median of several runs.
#include <unistd.h>

#include <cstdio>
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

}  // namespace

int main() {
  std::error_code ec;
  const std::string practica = (fs::read_symlink("/proc/self/exe", ec).parent_path() / ".." / "bin" / "practica").string();
  const fs::path dir = fs::temp_directory_path() / ("tizamar-bench-paso-" + std::to_string(getpid()));
  fs::create_directories(dir / "curso/practicas", ec);
  std::ofstream(dir / "curso/practicas/INDICE") << "";
  fs::create_directories(dir / "trabajo", ec);
  std::ofstream(dir / "trabajo/bucle.c") << kLoop;

  constexpr int kRuns = 5;
  constexpr double kGoalMs = 3000;
  const std::string what = "practica paso, recording a loop of 1,005 steps";
  std::vector<double> times;
  bool as_meant = true;
  for (int i = 0; i < kRuns; ++i) {
    std::string out;
    const double ms = bench::practica_ms(practica, dir, {"paso", "bucle.c", "--texto"}, 0, out);
    if (ms < 0 || out.find("Paso 1005 de 1005:") == std::string::npos ||
        out.find("El programa terminó con el estado 0.") == std::string::npos) {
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
  fs::remove_all(dir, ec);
  return holds ? 0 : 1;
}
