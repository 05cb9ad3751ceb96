// Times `practica probar` from exec to exit on a passing program (goal: under 0.3 s) and on one that
// divides by zero, whose report shows the values from gdb (goal: under 2 s): medians of several runs.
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

// The one case feeds 4 7 1 and expects 4, since (4 + 7 + 1) / 3 = 12 / 3 = 4.
constexpr const char* kExercise =
    "titulo: Media\nfichero: media.c\nfallo: memoria\n\n--- enunciado\nEscriba la media de tres números.\n\n"
    "--- pista\nDivida la suma entre 3.\n\n--- caso Tres números\n--- entrada\n4 7 1\n--- salida\n4\n";

constexpr const char* kPassing =
    "#include <stdio.h>\n\nint main(void) {\n  int a, b, c;\n  if (scanf(\"%d %d %d\", &a, &b, &c) != 3) return 1;\n"
    "  printf(\"%d\\n\", (a + b + c) / 3);\n  return 0;\n}\n";

// The same input gives suma = 12, and cuantos is still 0 at the call, so media divides 12 by 0.
// Those are the two values the second measure looks for in the report.
constexpr const char* kCrashing =
    "#include <stdio.h>\n\nint media(int suma, int cuantos) { return suma / cuantos; }\n\nint main(void) {\n"
    "  int a, b, c, cuantos = 0;\n  if (scanf(\"%d %d %d\", &a, &b, &c) != 3) return 1;\n"
    "  printf(\"%d\\n\", media(a + b + c, cuantos));\n  return 0;\n}\n";

// Replaces any earlier content. The stream is a temporary, closed when its statement ends, so the
// text is in the file before practica runs. A directory that cannot be made throws; a file that
// cannot be opened does not.
void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

int main() {
  std::error_code ec;
  const std::string practica = (fs::read_symlink("/proc/self/exe", ec).parent_path() / ".." / "bin" / "practica").string();
  const fs::path dir = fs::temp_directory_path() / ("tizamar-bench-probar-" + std::to_string(getpid()));
  write(dir / "curso/practicas/INDICE", "MEDIA\n");
  write(dir / "curso/practicas/MEDIA/EJERCICIO", kExercise);
  for (const char* file : {"inicio.c", "solucion.c", "fallo.c"}) write(dir / "curso/practicas/MEDIA" / file, kPassing);

  constexpr int kRuns = 7;
  struct Measure {
    const char* what;
    const char* source;
    const char* must_say;  // the report is the one meant
    double goal_ms;
  };
  const Measure measures[] = {
      {"practica probar, a passing program", kPassing, "Ejercicio MEDIA superado", 300},
      {"practica probar, a crash with its values from gdb", kCrashing, "Con estos valores: suma = 12, cuantos = 0", 2000},
  };
  bool all_hold = true;
  for (const Measure& m : measures) {
    // The exercise's own files stay the same for both measures; only this one, which the exercise
    // names as its fichero, changes.
    write(dir / "trabajo/media.c", m.source);
    std::vector<double> times;
    bool as_meant = true;
    for (int i = 0; i < kRuns; ++i) {
      std::string out;
      // Status 1 counts as a run too, so the text looked for below is what tells the report meant
      // from another.
      const double ms = bench::practica_ms(practica, dir, {"probar", "MEDIA"}, 1, out);
      if (ms < 0 || out.find(m.must_say) == std::string::npos) {
        as_meant = false;
        std::printf("unexpected report:\n%s\n", out.c_str());
        break;
      }
      times.push_back(ms);
    }
    // If the first run fails, times is empty and the median is 0, which is under either goal;
    // as_meant keeps that from counting as holding.
    const double median_ms = bench::median(times);
    std::printf("%s: median of %d runs %.0f ms\n", m.what, kRuns, median_ms);
    all_hold &= bench::report(m.what, bench::fixed(median_ms) + " ms", "< " + bench::fixed(m.goal_ms) + " ms",
                              as_meant && median_ms < m.goal_ms);
  }
  fs::remove_all(dir, ec);
  return all_hold ? 0 : 1;
}
