// Times `practica paso FICHERO.c --texto` on a loop of about 1,000 steps, compiling and recording under gdb included (goal: under 3 s): the median of several runs.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"

namespace {

namespace fs = std::filesystem;

// Three lines a turn, 333 turns, and the lines around them: 1,005 steps.
constexpr const char* kLoop =
    "#include <stdio.h>\nint main(void) {\n  int suma = 0;\n  int t[10] = {0};\n"
    "  for (int i = 0; i < 333; i++) {\n    suma += i;\n    t[i % 10] = suma;\n  }\n"
    "  printf(\"%d\\n\", suma);\n  return 0;\n}\n";

// practica paso bucle.c --texto from fork to exit, its output kept in `out`; -1 when it could not run.
double paso_ms(const std::string& practica, const fs::path& dir, std::string& out) {
  const fs::path output = dir / "salida";
  const auto start = bench::Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null_fd = open("/dev/null", O_RDONLY);
    if (fd < 0 || null_fd < 0 || dup2(null_fd, 0) < 0 || dup2(fd, 1) < 0) _exit(126);
    setenv("TIZAMAR_CURSO", (dir / "curso").c_str(), 1);
    setenv("TIZAMAR_WORKSPACE", (dir / "trabajo").c_str(), 1);
    execl(practica.c_str(), "practica", "paso", "bucle.c", "--texto", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  const double ms = bench::ms_between(start, bench::Clock::now());
  std::ostringstream text;
  text << std::ifstream(output).rdbuf();
  out = text.str();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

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
    const double ms = paso_ms(practica, dir, out);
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
