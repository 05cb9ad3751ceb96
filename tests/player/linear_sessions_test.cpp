// Lessons of the course played by the real player in linear mode, typed lines in, transcript out, against tests/linear/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/run_process.hpp"
#include "support/scratch_dir.hpp"

namespace linear_sessions_test {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every session folder: its lesson, the lines typed and the transcript the player is to write,
// as scripts/update-linear.sh writes it (the same settings here).
TEST(LinearSessions, EachTranscriptIsPlainLinesAsRecorded) {
  const fs::path sessions = fs::path(TIZAMAR_SOURCE_DIR) / "tests/linear";
  int played = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(sessions)) {
    if (!entry.is_directory()) continue;
    ++played;
    const fs::path dir = entry.path();
    std::string lesson = read_all(dir / "lesson");
    while (!lesson.empty() && (lesson.back() == '\n' || lesson.back() == ' ')) lesson.pop_back();
    testing_support::ScratchDir home;
    const std::string command = "cd '" + std::string(TIZAMAR_SOURCE_DIR) + "/curso' && exec env HOME='" +
                                home.path() + "' TIZAMAR_WORKSPACE='" + home.path() +
                                "/tizamar' TIZAMAR_SILENT=1 LC_ALL=C.UTF-8 PATH='" TIZAMAR_BIN_DIR
                                ":/usr/bin:/bin' '" TIZAMAR_BIN_DIR "/tizamar' --linear n " + lesson;
    const auto result = testing_support::run_process("/bin/sh", {"-c", command}, read_all(dir / "typed"), 60000);
    const std::string name = dir.filename().string();
    EXPECT_EQ(result.exit_code, 0) << name;
    // Nothing but text, line ends and the bell: no escape sequence, no cursor motion.
    for (char c : result.out) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x20 && c != '\n' && c != '\a') {
        ADD_FAILURE() << name << ": control code " << int(b) << " in the transcript";
        break;
      }
    }
    EXPECT_EQ(result.out, read_all(dir / "transcript"))
        << name << ": the transcript changed (scripts/update-linear.sh writes it anew)";
  }
  EXPECT_GT(played, 0) << "no sessions in " << sessions;
}

}  // namespace linear_sessions_test
