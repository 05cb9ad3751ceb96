// What loading a lesson costs a learner: the course's lessons played on a pseudo-terminal, from
// exec to the first settled screen and from a key to its settled answer, each lesson loaded in this
// process; and a generated 1 MB lesson loaded and run to its end, a guard against a loader or an
// interpreter that grows faster than the text (goal: under 100 ms).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "platform/terminal/host/memory_host.hpp"
#include "player/run/interpreter.hpp"
#include "player/run/load_lesson.hpp"
#include "player/run/startup.hpp"
#include "player/screen/primitives.hpp"
#include "player/screen/main_screen.hpp"
#include "player/screen/title.hpp"
#include "player/state/fault.hpp"
#include "player/state/player.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kCourse = fs::path(TIZAMAR_SOURCE_DIR) / "curso";

// The course's lessons, largest first.
std::vector<fs::path> course_lessons() {
  std::vector<fs::path> lessons;
  for (const auto& entry : fs::directory_iterator(kCourse))
    if (entry.path().extension() == ".LEC") lessons.push_back(entry.path());
  std::sort(lessons.begin(), lessons.end(),
            [](const fs::path& a, const fs::path& b) { return fs::file_size(a) > fs::file_size(b); });
  return lessons;
}

// A player on the headless console, ready to load a lesson.
struct HeadlessPlay {
  platform::MemoryHost host;
  platform::Console console{host};
  player::Player p{console};
  HeadlessPlay() {
    player::set_up_console(p);
    player::set_up_main_screen(p, 'c');
  }
};

double ms_since(bench::Clock::time_point start) { return bench::ms_between(start, bench::Clock::now()); }

// The slowest of the course's lessons to load, in this process: the median of many loads each.
double slowest_course_load_ms(std::string& which) {
  double slowest = 0;
  for (const fs::path& lesson : course_lessons()) {
    std::vector<double> loads;
    for (int i = 0; i < 51; ++i) {
      HeadlessPlay play;
      const auto start = bench::Clock::now();
      player::load_lesson(play.p, lesson.string());
      loads.push_back(ms_since(start));
    }
    const double ms = bench::median(loads);
    if (ms > slowest) {
      slowest = ms;
      which = lesson.filename().string();
    }
  }
  return slowest;
}

// The lesson's first screen and the answer to Return there, on a pseudo-terminal answering as
// xterm: from the fork to the last byte of the settled first screen, and from the key to the last
// byte of its answer; medians of several runs.
struct Latencies {
  double first_screen_ms = -1;
  double answer_ms = -1;
};
Latencies play_on_terminal(const std::string& tizamar, const fs::path& lesson) {
  constexpr int kRuns = 11;
  constexpr int kQuietMs = 300;  // the screen has settled when nothing comes for this long
  std::vector<double> starts, answers;
  for (int i = 0; i < kRuns; ++i) {
    bench::PtyChild c({tizamar, "n", lesson.filename().string()}, kCourse.string(), "xterm-256color", 80, 25,
                      bench::Answering::kAsXterm);
    const auto first = c.drain(kQuietMs);
    const auto typed = c.type("\r");
    const auto answer = c.drain(kQuietMs);
    c.finish("");
    if (first.bytes == 0 || answer.bytes == 0) return {};
    if (i == 0) std::printf("  first screen %ld bytes, the answer %ld bytes\n", first.bytes, answer.bytes);
    starts.push_back(bench::ms_between(c.started(), first.last));
    answers.push_back(bench::ms_between(typed, answer.last));
  }
  return {bench::median(starts), bench::median(answers)};
}

constexpr std::size_t kGuardBytes = 1024 * 1024;
constexpr int kGuardLabels = 100;

// The lesson calls each of its sections in turn and ends. A section is comments (UTF-8,
// so the whole file is converted), conditional blocks that are skipped or taken,
// reserved-row lines, a few text lines written on the bare screen, and its return.
std::size_t write_guard_lesson(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < kGuardLabels; ++i) out << "x seccion " << i << "\n";
  out << "r\n";
  const std::size_t section = kGuardBytes / kGuardLabels;
  for (int i = 0; i < kGuardLabels; ++i) {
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

// The 1 MB lesson loaded and run to its end in this process, the median of several runs.
double guard_ms(const std::string& path) {
  std::vector<double> runs;
  for (int i = 0; i < 11; ++i) {
    HeadlessPlay play;
    const auto start = bench::Clock::now();
    try {
      player::load_lesson(play.p, path);
      player::run_script(play.p);
      player::leave_player(play.p, 0);
    } catch (const player::PlayerExit& e) {
      if (e.code != 0) return -1;
    }
    runs.push_back(ms_since(start));
  }
  return bench::median(runs);
}

}  // namespace

int main() {
  std::error_code ec;
  const fs::path own = fs::read_symlink("/proc/self/exe", ec).parent_path();
  const std::string tizamar = (own / ".." / "bin" / "tizamar").string();
  bool ok = true;

  const std::vector<fs::path> lessons = course_lessons();
  for (const fs::path& lesson : {lessons.front(), kCourse / "CURSO.LEC"}) {
    const std::string name = lesson.filename().string();
    std::printf("%s, %ju bytes, on a pseudo-terminal (medians of 11 runs):\n", name.c_str(),
                static_cast<std::uintmax_t>(fs::file_size(lesson)));
    const Latencies l = play_on_terminal(tizamar, lesson);
    ok &= bench::report("tizamar n " + name + ": exec to the first screen, ms", bench::fixed(l.first_screen_ms, 1),
                        "< 100", l.first_screen_ms > 0 && l.first_screen_ms < 100);
    ok &= bench::report("tizamar n " + name + ": Return to its answer, ms", bench::fixed(l.answer_ms, 1), "< 50",
                        l.answer_ms > 0 && l.answer_ms < 50);
  }

  std::string slowest;
  const double load_ms = slowest_course_load_ms(slowest);
  std::printf("the slowest of the course's %zu lessons to load in this process: %s\n", lessons.size(),
              slowest.c_str());
  ok &= bench::report("a course lesson loaded, slowest of the course, ms", bench::fixed(load_ms, 3), "< 10",
                      load_ms < 10);

  const std::string path = (fs::temp_directory_path() / ("tizamar-bench-" + std::to_string(getpid()) + ".lec")).string();
  const std::size_t size = write_guard_lesson(path);
  std::printf("generated lesson: %.2f MB, %d labels, loaded and run to its end (median of 11 runs)\n",
              static_cast<double>(size) / (1024 * 1024), kGuardLabels);
  const double guard = guard_ms(path);
  fs::remove(path);
  ok &= bench::report("1 MB lesson loaded and run to its end, ms", bench::fixed(guard, 1), "< 100",
                      guard > 0 && guard < 100);
  return ok ? 0 : 1;
}
