// Bytes and time for one line and one page of scrolling in the listing viewer, beside less on the same file.
//
// Both run in a pseudo-terminal of 80x25 cells with TERM=xterm-256color, on three
// files: 200 distinct lines of 34 characters, 200 numbered lines that differ only
// in their digits, and the course's ORDENA listing. After the first picture has
// settled, Down is typed several times and then PgDn several times; each key's
// output is counted until the program goes quiet, and its time runs from the key
// to the last byte. Figures are medians. The viewer's page is 16 lines, less's is
// the screen less its prompt line, so pages are compared per line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"

namespace {

constexpr const char* kTerm = "xterm-256color";
constexpr std::string_view kDown = "\x1bOB";  // keypad-transmit mode, which both programs turn on
constexpr std::string_view kPgDn = "\x1b[6~";
constexpr int kDowns = 7;
constexpr int kPages = 5;
constexpr int kViewerPageLines = 16;
constexpr int kLessPageLines = 24;

struct Figures {
  bool ran = false;
  long first_picture = 0;
  long line_bytes = 0;
  double line_ms = 0;
  long page_bytes = 0;
  double page_ms = 0;
};

Figures measure(const std::vector<std::string>& argv, const std::string& cwd, std::string_view quit_keys) {
  Figures f;
  bench::PtyChild c(argv, cwd, kTerm);
  if (!c.ok()) return f;
  f.first_picture = c.drain(500).bytes;
  std::vector<long> line_bytes, page_bytes;
  std::vector<double> line_ms, page_ms;
  for (int i = 0; i < kDowns; ++i) {
    const auto sent = c.type(kDown);
    const auto b = c.drain();
    line_bytes.push_back(b.bytes);
    line_ms.push_back(bench::ms_between(sent, b.last));
  }
  for (int i = 0; i < kPages; ++i) {
    const auto sent = c.type(kPgDn);
    const auto b = c.drain();
    page_bytes.push_back(b.bytes);
    page_ms.push_back(bench::ms_between(sent, b.last));
  }
  c.finish(quit_keys);
  f.ran = !c.exited() || f.first_picture > 0;
  f.line_bytes = bench::median(line_bytes);
  f.line_ms = bench::median(line_ms);
  f.page_bytes = bench::median(page_bytes);
  f.page_ms = bench::median(page_ms);
  return f;
}

std::string own_dir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

std::string line_of_34(int n) {
  std::string line = "    suma += tabla[" + std::to_string(n) + "] * peso; /* " + std::to_string(n % 10) + " */";
  line.resize(34, ' ');
  while (!line.empty() && line.back() == ' ') line.back() = '.';
  return line;
}

std::string numbered_line(int n) {
  char text[64];
  std::snprintf(text, sizeof text, "/* linea %03d */ int v%03d = 1;", n, n);
  return text;
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path tizamar = fs::path(own_dir()) / ".." / "bin" / "tizamar";
  if (!fs::exists(tizamar)) {
    std::fprintf(stderr, "listing_bytes: %s not built\n", tizamar.c_str());
    return 1;
  }
  char tmpl[] = "/tmp/tizamar-bench-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return 1;
  const std::string dir = tmpl;
  {
    std::ofstream a(dir + "/CORTAS.TXT"), b(dir + "/NUMERADA.TXT");
    for (int i = 1; i <= 200; ++i) {
      a << line_of_34(i) << "\n";
      b << numbered_line(i) << "\n";
    }
  }
  fs::copy_file(fs::path(TIZAMAR_SOURCE_DIR) / "curso" / "fuentes" / "ordena.c", dir + "/ORDENA.C");

  const bool have_less = bench::on_path("less");
  struct File {
    const char* name;
    const char* label;
    long line_goal;
    bool page_goal;
  } files[] = {
      {"CORTAS.TXT", "200 lines of 34 characters", 90, true},
      {"NUMERADA.TXT", "200 numbered lines", 90, true},
      {"ORDENA.C", "the ORDENA listing", 100, false},
  };
  bool ok = true;
  std::printf("Listing viewer and less, %s, 80x25 (medians of %d Down and %d PgDn)\n", kTerm, kDowns, kPages);
  std::printf("  %-14s %10s %10s %10s %10s %12s %12s\n", "", "first", "Down B", "Down ms", "PgDn B", "PgDn B/line",
              "PgDn ms");
  for (const File& file : files) {
    std::ofstream(dir + "/LECCION.LEC") << "l t1 " << file.name << "\n";
    const Figures viewer = measure({tizamar.string(), "n", "LECCION.LEC"}, dir, "\x1b");
    Figures pager;
    if (have_less) pager = measure({"less", file.name}, dir, "q");
    const double viewer_per_line = static_cast<double>(viewer.page_bytes) / kViewerPageLines;
    const double less_per_line = static_cast<double>(pager.page_bytes) / kLessPageLines;
    std::printf("%s:\n", file.label);
    std::printf("  %-14s %10ld %10ld %10.2f %10ld %12.1f %12.2f\n", "viewer", viewer.first_picture, viewer.line_bytes,
                viewer.line_ms, viewer.page_bytes, viewer_per_line, viewer.page_ms);
    if (have_less)
      std::printf("  %-14s %10ld %10ld %10.2f %10ld %12.1f %12.2f\n", "less", pager.first_picture, pager.line_bytes,
                  pager.line_ms, pager.page_bytes, less_per_line, pager.page_ms);
    ok &= bench::report(std::string("bytes for one Down, ") + file.label, std::to_string(viewer.line_bytes),
                        "<= " + std::to_string(file.line_goal), viewer.ran && viewer.line_bytes > 0 &&
                                                                     viewer.line_bytes <= file.line_goal);
    if (!file.page_goal) continue;
    if (!have_less) {
      std::printf("  less is not installed: the PgDn comparison is not made (scripts/ensure-deps.sh --bench)\n");
      ok &= bench::report(std::string("PgDn bytes per line beside less, ") + file.label, "no less", "<= 0.90x less",
                          false);
      continue;
    }
    const double ratio = less_per_line > 0 ? viewer_per_line / less_per_line : 99;
    ok &= bench::report(std::string("PgDn bytes per line beside less, ") + file.label, bench::fixed(ratio, 2) + "x",
                        "<= 0.90x less", viewer.page_bytes > 0 && ratio <= 0.9);
  }
  fs::remove_all(dir);
  return ok ? 0 : 1;
}
