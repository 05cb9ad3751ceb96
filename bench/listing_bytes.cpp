// Bytes sent to the terminal for one line and one page of scrolling: the listing viewer beside less.
//
// Both run in a pseudo-terminal of 80x25 cells with the same TERM, on the same
// 100-line file. After the first picture has settled, one Down key and then one
// PgDn key are typed; everything each program writes until it goes quiet again is
// counted. The viewer's page is 16 lines (one line of the old page stays), less's
// is the screen height less its prompt line.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kCols = 80;
constexpr int kRows = 25;
constexpr const char* kTerm = "xterm-256color";
constexpr int kQuietMs = 400;     // no output for this long: the picture has settled
constexpr int kSettleCapMs = 10000;

// Keys as a terminal in keypad-transmit mode sends them (both programs turn it on).
constexpr std::string_view kDown = "\x1bOB";
constexpr std::string_view kPgDn = "\x1b[6~";

struct Child {
  pid_t pid = -1;
  int fd = -1;
};

std::optional<Child> start(const std::vector<std::string>& argv, const std::string& cwd) {
  winsize ws{};
  ws.ws_col = kCols;
  ws.ws_row = kRows;
  Child c;
  c.pid = forkpty(&c.fd, nullptr, nullptr, &ws);
  if (c.pid < 0) return std::nullopt;
  if (c.pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(126);
    setenv("TERM", kTerm, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LESS");
    unsetenv("LESSOPEN");
    unsetenv("LESSCLOSE");
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return c;
}

// Reads until the program has written nothing for kQuietMs; returns the byte count.
long drain(const Child& c) {
  long total = 0;
  const auto cap = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettleCapMs);
  std::array<char, 65536> buf{};
  while (std::chrono::steady_clock::now() < cap) {
    pollfd p{c.fd, POLLIN, 0};
    if (poll(&p, 1, kQuietMs) <= 0) break;
    const ssize_t n = read(c.fd, buf.data(), buf.size());
    if (n <= 0) break;
    total += n;
  }
  return total;
}

void type(const Child& c, std::string_view keys) {
  if (write(c.fd, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::perror("write");
}

void finish(Child& c, std::string_view quit_keys) {
  type(c, quit_keys);
  drain(c);
  for (int i = 0; i < 50; ++i) {
    int status = 0;
    if (waitpid(c.pid, &status, WNOHANG) == c.pid) {
      c.pid = -1;
      break;
    }
    usleep(20000);
  }
  if (c.pid > 0) {
    kill(c.pid, SIGKILL);
    waitpid(c.pid, nullptr, 0);
  }
  close(c.fd);
}

struct Figures {
  long first_picture = -1;
  long line = -1;
  long page = -1;
};

Figures measure(const std::vector<std::string>& argv, const std::string& cwd, std::string_view quit_keys) {
  Figures f;
  std::optional<Child> c = start(argv, cwd);
  if (!c) return f;
  f.first_picture = drain(*c);
  type(*c, kDown);
  f.line = drain(*c);
  type(*c, kPgDn);
  f.page = drain(*c);
  finish(*c, quit_keys);
  return f;
}

std::string own_dir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string p = path;
  for (std::size_t start = 0;;) {
    const std::size_t colon = p.find(':', start);
    const std::string dir = p.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    if (colon == std::string::npos) return false;
    start = colon + 1;
  }
}

std::string shown(long bytes) { return bytes < 0 ? "-" : std::to_string(bytes); }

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
    // Lines of a C program, each unlike its neighbours, as a listing's are.
    static const char* const kCode[] = {
        "#include <stdio.h>",
        "int tabla[100], n = 0, suma = 0;",
        "int main(void)",
        "{",
        "    int i;",
        "    printf(\"Cuantos numeros? \");",
        "    scanf(\"%d\", &n);",
        "    for (i = 0; i < n; i++) {",
        "        tabla[i] = rand() % 1000;",
        "        suma += tabla[i];",
        "    if (n > 0) printf(\"Media: %d\\n\", suma / n);",
        "    return 0;",
        "/* Fin del ejemplo */",
    };  // 13 lines: no page of either program is a whole number of repeats
    std::ofstream text(dir + "/TEXTO.TXT");
    for (int i = 0; i < 100; ++i) text << kCode[(i * 7) % std::size(kCode)] << "\n";
    std::ofstream(dir + "/LECCION.LEC") << "l t1 TEXTO.TXT\n";
  }

  const Figures viewer = measure({tizamar.string(), "n", "LECCION.LEC"}, dir, "\r");
  Figures pager;
  const bool have_less = on_path("less");
  if (have_less) pager = measure({"less", "TEXTO.TXT"}, dir, "q");
  fs::remove_all(dir);

  std::printf("Bytes written to a %dx%d terminal (TERM=%s), a 100-line file:\n", kCols, kRows, kTerm);
  std::printf("  %-22s %12s %12s\n", "", "viewer", have_less ? "less" : "less (absent)");
  std::printf("  %-22s %12s %12s\n", "first picture", shown(viewer.first_picture).c_str(), shown(pager.first_picture).c_str());
  std::printf("  %-22s %12s %12s\n", "one line (Down)", shown(viewer.line).c_str(), shown(pager.line).c_str());
  std::printf("  %-22s %12s %12s\n", "one page (PgDn)", shown(viewer.page).c_str(), shown(pager.page).c_str());
  std::printf("  (the viewer's page is 16 lines; less's is %d)\n", kRows - 1);
  return viewer.line > 0 && viewer.page > 0 ? 0 : 1;
}
