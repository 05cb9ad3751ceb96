// Bytes the terminal host writes for typical screen changes, and the CPU it uses while waiting for a key.
//
//   terminal_output [--quick]
//
// First the player itself: `tizamar n` on a small lesson (a title, a framed
// window of text, the key line), run on a pseudo-terminal of 80x25 and counted
// from its exec to the settled first screen, against the goal of 1,800 bytes.
//
// Runs the host on a pseudo-terminal of 100x40 for a few terminal types and
// counts what arrives on the other side: a full repaint of a lesson screen, one
// changed cell, one changed row, 17 rows of 78 columns redrawn (a page of a
// listing), those rows scrolled up by one with a new last row (a listing moved
// a line on), and the return from a child program run on a cleared screen (the
// lesson screen put back). "One cell" is a cell in other colours than the last one drawn, so
// it carries a cursor move and two colour changes; "typed" is the next cell in
// the same colours, as when the learner types. Then measures the CPU time of a
// host waiting 10 s (1 s with --quick) for a key that never comes. Targets: a
// typed cell under 20 bytes, a full repaint under 12 KB, the wait under 20 ms of CPU.
// The full repaint counts from the opening of the terminal, start-up bytes included.
// The far side of each pseudo-terminal answers what the program asks as xterm does
// (its cursor's position, its device attributes), so that the program draws as it
// would for a user of xterm, questions included in the count.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include <filesystem>
#include <fstream>

#include "bench/bench_support.hpp"
#include "platform/screen/console.hpp"
#include "platform/terminal/host/terminal_host.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;

namespace {

// The far side of a pseudo-terminal, drained by a thread that counts bytes and answers as xterm.
class PtyCounter {
 public:
  PtyCounter() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    winsize ws{};
    ws.ws_row = 40;
    ws.ws_col = 100;
    ioctl(master_, TIOCSWINSZ, &ws);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    reader_ = std::thread([this] { drain(); });
  }
  ~PtyCounter() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  int slave() const { return slave_; }

  // Bytes received since the last call, once the output has settled.
  long take() {
    long last = -1;
    while (count_.load() != last) {
      last = count_.load();
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    const long n = count_.exchange(0);
    return n;
  }

 private:
  void drain() {
    char buf[65536];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) {
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) continue;
        count_ += n;
        const std::string reply = xterm_.answer(std::string_view(buf, static_cast<std::size_t>(n)));
        if (!reply.empty() && write(master_, reply.data(), reply.size()) < 0) std::perror("write");
      }
    }
  }
  int master_ = -1;
  int slave_ = -1;
  bench::XtermAnswers xterm_;
  std::atomic<long> count_{0};
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

// A lesson screen: header and footer boxes, a framed window of text with a
// highlighted word and a shadow, over the black work area.
void draw_lesson(platform::Console& con) {
  con.set_attr(0x0E);
  con.clear_screen();
  auto frame = [&](int left, int top, int right, int bottom) {
    con.move_to(left, top);
    con.write("╔"_cp);
    for (int c = left + 1; c < right; ++c) con.write("═"_cp);
    con.write("╗"_cp);
    for (int r = top + 1; r < bottom; ++r) {
      con.move_to(left, r);
      con.write("║"_cp);
      con.move_to(right, r);
      con.write("║"_cp);
    }
    con.move_to(left, bottom);
    con.write("╚"_cp);
    for (int c = left + 1; c < right; ++c) con.write("═"_cp);
    con.write("╝"_cp);
  };
  frame(1, 1, 80, 3);
  con.move_to(3, 2);
  con.write("Lección 3: punteros y vectores"_cp);
  frame(1, 23, 80, 25);
  con.move_to(3, 24);
  con.write("Pulse una tecla para seguir, F1 para ayuda, Esc para volver al menú."_cp);
  con.set_attr(0x1B);
  frame(6, 6, 73, 18);
  for (int r = 7; r < 18; ++r) {
    con.set_attr(0x1F);
    con.move_to(7, r);
    con.write("  Un puntero guarda la dirección de otra variable; con él se llega   "_cp);
    con.set_attr(0x08);
    con.move_to(74, r);
    con.write("  ");
  }
  con.set_attr(0x1E);
  con.move_to(24, 9);
  con.write("dirección"_cp);
  con.set_attr(0x08);
  con.move_to(8, 19);
  for (int c = 8; c <= 75; ++c) con.put_char(' ');
}

struct Figures {
  long full, cell, typed, row, page, scroll, child;
};

Figures measure(const char* term) {
  setenv("TERM", term, 1);
  PtyCounter pty;
  std::string error;
  auto host = platform::open_terminal(pty.slave(), pty.slave(), error);
  if (!host) {
    std::fprintf(stderr, "%s: %s\n", term, cp437::to_utf8(error).c_str());
    std::exit(1);
  }
  platform::Console con(*host);
  con.set_cursor_visible(false);
  Figures f{};
  draw_lesson(con);
  con.flush();
  f.full = pty.take();
  con.set_attr(0x1F);
  con.move_to(40, 12);
  con.put_char('X');
  con.flush();
  f.cell = pty.take();
  con.put_char('Y');  // the next cell, as when typing
  con.flush();
  f.typed = pty.take();
  con.move_to(2, 20);
  con.set_attr(0x07);
  con.write("Una fila entera de texto nuevo, de setenta y ocho columnas exactas, aquí.    "_cp);
  con.flush();
  f.row = pty.take();
  for (int r = 4; r < 21; ++r) {
    con.set_attr(0x1F);
    con.move_to(2, r);
    std::string line = "  " + std::to_string(r) + "  for (i = 0; i < n; i++) suma += v[i] * peso[i]; /* línea */";
    line.resize(78, ' ');
    con.write(cp437::from_utf8(line));
  }
  con.flush();
  f.page = pty.take();
  con.move_rect(platform::Rect{2, 5, 79, 20}, 0, -1);
  con.move_to(2, 20);
  con.write(cp437::from_utf8(std::string("  21  return suma; /* la última línea, nueva */").append(31, ' ')));
  con.flush();
  f.scroll = pty.take();
  const platform::CellBlock lesson = con.copy_rect(platform::Rect{});
  con.set_attr(0x07);
  con.clear_screen();
  con.release_for_child();
  pty.take();
  con.paste_rect(lesson);
  con.reclaim_after_child();
  f.child = pty.take();
  return f;
}

double cpu_ms() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);  // the pty reader thread is not the host
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

std::string own_dir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

// Bytes from the player's exec to its first settled screen, the median of a few runs.
long first_screen_bytes(const char* term) {
  namespace fs = std::filesystem;
  char tmpl[] = "/tmp/tizamar-bench-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return -1;
  const std::string dir = tmpl;
  std::ofstream(dir + "/PEQUENA.LEC")
      << "t Tizamar - Lección de prueba\n"
         "w 1 h3 v2 t4\n"
         "/t Bienvenida\n"
         "\"Bienvenido a /h/Tizamar/n/, el curso de programación en C.\n"
         "\"\n"
         "\"Cada pantalla de una lección se abre en una ventana con\n"
         "\"marco y sombra, del tamaño justo para su texto.\n"
         "\"\n"
         "\"Pulse Return para seguir.\n"
         "k\n";
  const std::string tizamar = (fs::path(own_dir()) / ".." / "bin" / "tizamar").string();
  std::vector<long> runs;
  for (int i = 0; i < 5; ++i) {
    bench::PtyChild child({tizamar, "n", "PEQUENA.LEC"}, dir, term);
    // Read in short slices, each question answered as it comes, until 500 ms pass without output.
    bench::XtermAnswers xterm;
    long bytes = 0;
    for (auto quiet_since = bench::Clock::now(); bench::Clock::now() - quiet_since < std::chrono::milliseconds(500);) {
      const bench::PtyChild::Burst burst = child.drain(5, 1000);
      if (burst.bytes > 0) {
        bytes += burst.bytes;
        quiet_since = bench::Clock::now();
        if (const std::string reply = xterm.answer(burst.text); !reply.empty()) child.type(reply);
      }
      if (child.exited()) break;
    }
    runs.push_back(bytes);
    child.finish("\x1b");
  }
  fs::remove_all(dir);
  return bench::median(runs);
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  bool ok = true;
  std::printf("The first screen of `tizamar n` on a small lesson, counted from exec (80x25):\n");
  for (const char* term : {"xterm-256color", "tmux-256color", "xterm"}) {
    const long bytes = first_screen_bytes(term);
    std::printf("  %-16s %ld bytes\n", term, bytes);
    if (std::strcmp(term, "xterm-256color") == 0)
      ok &= bench::report("bytes to the first screen of tizamar n (xterm-256color)", std::to_string(bytes),
                          "<= 1800", bytes > 0 && bytes <= 1800);
  }
  long worst_typed = 0, worst_full = 0;
  std::printf("Bytes written by the terminal host (pseudo-terminal 100x40)\n");
  std::printf("%-16s %12s %10s %10s %10s %14s %10s %12s\n", "TERM", "full screen", "one cell", "typed", "one row",
              "17 rows x 78", "scrolled", "after child");
  for (const char* term : {"xterm-256color", "tmux-256color", "xterm-16color", "xterm", "linux"}) {
    const Figures f = measure(term);
    std::printf("%-16s %12ld %10ld %10ld %10ld %14ld %10ld %12ld\n", term, f.full, f.cell, f.typed, f.row, f.page,
                f.scroll, f.child);
    worst_typed = std::max(worst_typed, f.typed);
    worst_full = std::max(worst_full, f.full);
  }

  setenv("TERM", "xterm-256color", 1);
  PtyCounter pty;
  std::string error;
  auto host = platform::open_terminal(pty.slave(), pty.slave(), error);
  if (!host) return 1;
  const int wait_ms = quick ? 1000 : 10000;
  std::deque<platform::KeyCode> keys;
  const double before = cpu_ms();
  host->wait_input(keys, wait_ms);
  const double used = cpu_ms() - before;
  std::printf("CPU time waiting %d s for a key: %.2f ms\n", wait_ms / 1000, used);
  std::printf(
      "one cell: a cell in other colours than the last drawn (a move, the colours, the glyph);\n"
      "typed: the cell after it in the same colours.\n");
  ok &= bench::report("host: a typed cell, bytes (every terminal)", std::to_string(worst_typed), "< 20", worst_typed < 20);
  ok &= bench::report("host: a full lesson screen from opening, bytes (worst)", std::to_string(worst_full), "< 12288",
                      worst_full < 12 * 1024);
  ok &= bench::report("host: CPU waiting for a key, ms per 10 s", bench::fixed(used * 10000 / wait_ms, 2), "< 20",
                      used < 20.0 * wait_ms / 10000);
  return ok ? 0 : 1;
}
