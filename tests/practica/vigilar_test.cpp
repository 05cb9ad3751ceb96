// practica vigilar run as a learner leaves it beside the editor: a report for every save, none for an editor's own files, q to leave.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/patience.hpp"
#include "platform/system/environment.hpp"
#include "practica/progress.hpp"
#include "practica_run.hpp"
#include "support/scratch_dir.hpp"

using testing_support::fixture_course;
using testing_support::ScratchDir;

namespace vigilar_test {

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

std::string fixture(const std::string& exercise, const std::string& file) {
  return ScratchDir::read_file(fixture_course() + "/practicas/" + exercise + "/" + file);
}

// `practica vigilar NAME` with the fixture course, its standard input a pipe of the
// test's, its output (both streams) gathered as it comes.
class Watching {
 public:
  Watching(const std::string& exercise, const std::string& workspace, const std::string& tmp) {
    std::vector<std::string> env = platform::environment_with(
        {"TIZAMAR_CURSO=" + fixture_course(), "TIZAMAR_WORKSPACE=" + workspace, "TMPDIR=" + tmp});
    std::vector<std::string> argv = {"practica", "vigilar", exercise};
    const std::string program = testing_support::bin_path("practica");
    std::vector<char*> argv_p, env_p;
    for (std::string& a : argv) argv_p.push_back(a.data());
    for (std::string& e : env) env_p.push_back(e.data());
    argv_p.push_back(nullptr);
    env_p.push_back(nullptr);
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(out[1], 2);
      execve(program.c_str(), argv_p.data(), env_p.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    reader_ = std::thread([this, fd = out[0]] {
      char buf[4096];
      for (ssize_t n; (n = read(fd, buf, sizeof buf)) != 0;) {
        if (n < 0) {
          if (errno == EINTR) continue;
          break;
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        output_.append(buf, static_cast<std::size_t>(n));
      }
      close(fd);
    });
  }
  ~Watching() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close_input();
    if (reader_.joinable()) reader_.join();
  }
  Watching(const Watching&) = delete;
  Watching& operator=(const Watching&) = delete;

  bool started() const { return pid_ > 0; }
  int pid() const { return pid_; }
  std::string output() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return output_;
  }
  // Until the output holds `part` `times` times.
  bool wait_for(const std::string& part, std::size_t times, int timeout_ms = e2e::kPatienceMs) {
    return e2e::poll_until([&] { return count_of(output(), part) >= times; }, timeout_ms);
  }
  void type(const std::string& bytes) { ASSERT_EQ(write(input_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  void close_input() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }
  // The exit status, or 128 + the signal that ended it; nullopt while it runs.
  std::optional<int> wait_exit() {
    e2e::poll_until([&] {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return true;
    });
    if (status_ && reader_.joinable()) reader_.join();  // the output's end
    return status_;
  }

 private:
  int pid_ = -1;
  int input_ = -1;
  std::optional<int> status_;
  std::thread reader_;
  std::mutex mutex_;
  std::string output_;
};

struct VigilarTest : ::testing::Test {
  ScratchDir dir;
  std::string workspace = dir.mkdir("tizamar");
  std::string tmp = dir.mkdir("tmp");

  void save(const std::string& file, const std::string& text) { dir.write("tizamar/" + file, text); }
  // As vim saves: a swap file beside it first, then a new file renamed over it.
  void save_as_vim(const std::string& file, const std::string& text) {
    dir.write("tizamar/." + file + ".swp", "b0VIM 9.0");
    dir.write("tizamar/4913", "");
    std::filesystem::remove(dir / "tizamar/4913");
    dir.write("tizamar/" + file + ".nuevo", text);
    std::filesystem::rename(dir / ("tizamar/" + file + ".nuevo"), dir / ("tizamar/" + file));
  }
  // Nothing of the checks is left: no program, no temporary folder.
  void expect_nothing_left(const Watching& w) {
    EXPECT_NE(kill(-w.pid(), 0), 0);
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
  }
};

constexpr const char* kReport = "Probando ";
constexpr const char* kFailed = "Pasó 0 de 2 casos.";
// The time given to a check that should not start: a save's settling many times over.
constexpr int kNoCheckMs = 1500;

// The first report comes at once (inicio.c, copied in); then one for each save, the
// pass with the next exercise named; q leaves.
TEST_F(VigilarTest, TwoSavesInARowGiveTwoReportsAndQLeaves) {
  Watching w("SUMA", workspace, tmp);
  ASSERT_TRUE(w.started());
  ASSERT_TRUE(w.wait_for(kFailed, 1)) << w.output();
  EXPECT_TRUE(w.output().starts_with("Vigilando suma.c: se prueba cada vez que lo guarde.\n"
                                     "Para terminar, pulse q (o Ctrl+C).\n"))
      << w.output();

  save("suma.c", fixture("SUMA", "solucion.c"));
  ASSERT_TRUE(w.wait_for("✓ El siguiente ejercicio es COPIA: «practica ver COPIA».\n", 1)) << w.output();
  save("suma.c", fixture("SUMA", "fallo.c"));
  ASSERT_TRUE(w.wait_for(kFailed, 2)) << w.output();

  w.type("xq");
  EXPECT_EQ(w.wait_exit(), 0) << w.output();
  EXPECT_EQ(count_of(w.output(), kReport), 3u) << w.output();
  expect_nothing_left(w);
  // Counted as probar counts: the pass kept, two failures.
  const practica::Progress progress = practica::Progress::load(dir / "tizamar/.progreso");
  EXPECT_TRUE(progress.of("SUMA").passed);
  EXPECT_EQ(progress.of("SUMA").failures, 2);
}

// vim's swap and test files start no check; its save by rename is one; the last
// exercise of the course says so.
TEST_F(VigilarTest, AnEditorsRenameIsOneCheckAndItsOwnFilesNone) {
  Watching w("LISTA", workspace, tmp);
  ASSERT_TRUE(w.started());
  ASSERT_TRUE(w.wait_for("Use «practica pista LISTA»", 1)) << w.output();
  save_as_vim("lista.c", fixture("LISTA", "solucion.c"));
  ASSERT_TRUE(w.wait_for("✓ Es el último ejercicio del curso.\n", 1)) << w.output();
  save_as_vim("lista.c", fixture("LISTA", "solucion.c"));  // the same bytes: nothing to check
  EXPECT_FALSE(w.wait_for(kReport, 3, kNoCheckMs)) << w.output();
  w.type("Q");
  EXPECT_EQ(w.wait_exit(), 0) << w.output();
  EXPECT_EQ(count_of(w.output(), kReport), 2u) << w.output();
  expect_nothing_left(w);
}

// Standard input that ends is not a q: the watch goes on, and a stopping signal ends it.
TEST_F(VigilarTest, TheEndOfInputIsNoQAndASignalEndsTheWatch) {
  Watching w("SUMA", workspace, tmp);
  ASSERT_TRUE(w.started());
  w.close_input();
  ASSERT_TRUE(w.wait_for(kFailed, 1)) << w.output();
  save("suma.c", fixture("SUMA", "solucion.c"));
  ASSERT_TRUE(w.wait_for("✓ El siguiente ejercicio es COPIA", 1)) << w.output();
  kill(w.pid(), SIGTERM);
  EXPECT_EQ(w.wait_exit(), 128 + SIGTERM) << w.output();
  expect_nothing_left(w);
}

}  // namespace vigilar_test
