// Loads a generated 10 MB lesson with 1000 labels and runs it to its end: in this process with no
// window drawn (the time and the peak memory, under 3 times the file's size), and as the player
// itself on a pseudo-terminal, from exec to exit, beside `wc -l` on the same file (goal: 4 times).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_support.hpp"
#include "platform/terminal/host/memory_host.hpp"
#include "player/interaction/errors.hpp"
#include "player/state/player.hpp"
#include "player/screen/main_screen.hpp"
#include "player/screen/title.hpp"
#include "player/state/fault.hpp"
#include "player/screen/primitives.hpp"
#include "player/run/interpreter.hpp"
#include "player/run/load_lesson.hpp"
#include "player/run/startup.hpp"

namespace {

constexpr std::size_t kTargetBytes = 10u * 1024 * 1024;
constexpr int kLabels = 1000;

// The lesson calls each of its 1000 sections in turn and ends. A section is
// comments (UTF-8, so the whole file is converted), conditional blocks that are
// skipped or taken, reserved-row lines, a few text lines written on the bare
// screen, and its return.
std::size_t write_lesson(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < kLabels; ++i) out << "x seccion " << i << "\n";
  out << "r\n";
  const std::size_t section = kTargetBytes / kLabels;
  for (int i = 0; i < kLabels; ++i) {
    out << "@seccion " << i << "\n";
    std::size_t written = 0;
    for (int n = 0; written < section - 64; ++n) {
      std::string line;
      switch (n % 12) {
        case 0: line = "i 9\n"; break;
        case 1: line = "\"una rama que no se escribe\n"; break;
        case 2: line = "e #c\n"; break;
        case 3: line = "/3\n"; break;
        case 4: line = "e\n"; break;
        case 5: line = "\"Texto en la pantalla, con /h/marcas/n/ de color.\n"; break;
        default: line = "' Comentario de la lección número " + std::to_string(i) + ", con acentos: áéíóú ñ.\n";
      }
      out << line;
      written += line.size();
    }
    out << "r\n";
  }
  out.flush();
  return static_cast<std::size_t>(out.tellp());
}

long resident_kb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// In a child process, so that its peak memory is the run's alone.
int load_and_run(const std::string& path) {
  const long baseline_kb = resident_kb();
  platform::MemoryHost host;
  platform::Console console(host);
  player::Player p(console);
  player::set_up_console(p);
  player::set_up_main_screen(p, 'c');
  const auto start = std::chrono::steady_clock::now();
  int code = -1;
  try {
    player::load_lesson(p, path);
    const auto loaded = std::chrono::steady_clock::now();
    player::run_script(p);
    const auto ran = std::chrono::steady_clock::now();
    std::printf("load %.3f s, run %.3f s (%llu lines)\n", std::chrono::duration<double>(loaded - start).count(),
                std::chrono::duration<double>(ran - loaded).count(), static_cast<unsigned long long>(p.steps));
    player::leave_player(p, 0);
  } catch (const player::PlayerExit& e) {
    code = e.code;
  }
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("in this process: total %.3f s, exit code %d, memory before loading %ld KB\n", total, code, baseline_kb);
  std::fflush(stdout);
  return code == 0 ? 0 : 1;
}

}  // namespace

int main() {
  const std::string path = (std::filesystem::temp_directory_path() / ("tizamar-bench-" + std::to_string(getpid()) + ".lec")).string();
  const std::size_t size = write_lesson(path);
  std::printf("lesson: %.1f MB, %d labels\n", static_cast<double>(size) / (1024 * 1024), kLabels);
  std::fflush(stdout);

  // The player on a pseudo-terminal and wc -l, each from exec to exit, medians of several runs.
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path own = fs::read_symlink("/proc/self/exe", ec).parent_path();
  const std::string tizamar = (own / ".." / "bin" / "tizamar").string();
  const std::string dir = fs::path(path).parent_path().string();
  auto run_ms = [&](const std::vector<std::string>& argv) {
    // Answering as xterm: the player asks the terminal a question at start-up.
    bench::PtyChild c(argv, dir, "xterm-256color", 80, 25, bench::Answering::kAsXterm);
    const auto b = c.drain_to_end();
    const double ms = bench::ms_between(c.started(), b.last);
    c.finish("");
    return c.exited() ? ms : -1.0;
  };
  // Many runs, each player run beside a wc run: this machine's speed drifts with the load of others.
  constexpr int kRuns = 21;
  std::vector<double> player_ms, wc_ms;
  for (int i = 0; i < kRuns; ++i) {
    player_ms.push_back(run_ms({tizamar, "n", path}));
    wc_ms.push_back(run_ms({"wc", "-l", path}));
  }
  const double player = bench::median(player_ms), wc = bench::median(wc_ms);
  std::printf("in a pseudo-terminal, exec to exit (medians of %d): tizamar n %.1f ms, wc -l %.1f ms\n", kRuns, player,
              wc);
  const bool pty_ok = bench::report("10 MB lesson loaded and run to its end, beside wc -l",
                                    bench::fixed(player / wc, 2) + "x", "<= 4x wc -l",
                                    player > 0 && wc > 0 && player <= 4 * wc);

  const pid_t child = fork();
  if (child == 0) _exit(load_and_run(path));
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  fs::remove(path);

  const double peak_mb = static_cast<double>(usage.ru_maxrss) / 1024;
  const double ratio = peak_mb * 1024 * 1024 / static_cast<double>(size);
  std::printf("peak memory %.1f MB, %.2f times the file (target under 3)\n", peak_mb, ratio);
  const bool ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const bool memory_ok = bench::report("peak memory loading and running it, times the file", bench::fixed(ratio, 2),
                                       "< 3", ran && ratio < 3.0);
  return pty_ok && memory_ok ? 0 : 1;
}
