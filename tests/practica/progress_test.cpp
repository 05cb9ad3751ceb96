// The progress file: what is recorded reads back, and a damaged file is told and keeps what it can.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "practica/progress.hpp"
#include "support/scratch_dir.hpp"

using practica::Progress;
using testing_support::ScratchDir;

TEST(ProgressFile, WhatIsRecordedReadsBack) {
  ScratchDir dir;
  const std::string path = dir / "progreso";
  Progress missing = Progress::load(path);  // no file yet: nothing done
  EXPECT_FALSE(missing.damaged());
  EXPECT_FALSE(missing.of("SUMA").passed);
  EXPECT_EQ(missing.record_failure("SUMA"), 1);
  EXPECT_EQ(missing.record_failure("SUMA"), 2);
  missing.record_pass("SUMA");
  missing.record_failure("RESTA");
  ASSERT_TRUE(missing.save(path));

  const Progress back = Progress::load(path);
  EXPECT_FALSE(back.damaged());
  EXPECT_TRUE(back.of("SUMA").passed);
  EXPECT_EQ(back.of("SUMA").failures, 2);
  EXPECT_FALSE(back.of("RESTA").passed);
  EXPECT_EQ(back.of("RESTA").failures, 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary file left
}

// The exercises are found by their names in any case, and so is their progress.
TEST(ProgressFile, NamesInAnyCaseAreOneExercise) {
  ScratchDir dir;
  const std::string path = dir.write("progreso", "suma no 1\nSUMA si 3\n");
  Progress p = Progress::load(path);
  EXPECT_TRUE(p.damaged());
  EXPECT_TRUE(p.of("Suma").passed);
  EXPECT_EQ(p.of("SUMA").failures, 3);
  EXPECT_EQ(p.record_failure("SUMA"), 4);
  ASSERT_TRUE(p.save(path));
  EXPECT_EQ(dir.read("progreso").substr(dir.read("progreso").find('\n') + 1), "suma si 4 0\n");
}

// Runs at once each count their own: every update is read, changed and written under
// the lock, in a temporary file of its own.
TEST(ProgressFile, UpdatesAtOnceAreNeverLost) {
  ScratchDir dir;
  const std::string path = dir / practica::kProgressFileName;
  constexpr int kRuns = 8, kUpdates = 40;
  std::vector<std::thread> runs;
  for (int r = 0; r < kRuns; ++r)
    runs.emplace_back([&] {
      for (int u = 0; u < kUpdates; ++u) {
        const practica::ProgressLock lock(dir.path());
        Progress p = Progress::load(path);
        p.record_failure("SUMA");
        EXPECT_TRUE(p.save(path));
      }
    });
  for (std::thread& t : runs) t.join();
  EXPECT_EQ(Progress::load(path).of("SUMA").failures, kRuns * kUpdates);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary file left
}

TEST(ProgressFile, ADamagedFileKeepsTheEntriesThatRead) {
  struct Case {
    const char* what;
    std::string bytes;
    bool suma_passed;
  };
  const Case cases[] = {
      {"a line of garbage", "SUMA si 2\nrevuelto\n", true},
      {"a word too many", "SUMA si 2 0 extra\n", false},
      {"hints not a number", "SUMA si 2 extra\n", false},
      {"a negative hint count", "SUMA si 2 -1\n", false},
      {"not si or no", "SUMA quizá 2\n", false},
      {"a negative count", "SUMA si -1\n", false},
      {"a count too big", "SUMA si 99999999999999999999\n", false},
      {"binary", std::string("\0\x01\x02\xff", 4), false},
      {"cut short", "RESTA no 1\nSUMA si", false},
      {"the same exercise twice", "SUMA si 1\nSUMA no 4\n", true},
      {"the same exercise twice, with hints", "SUMA si 1 0\nSUMA no 4 2\n", true},
      {"the same exercise in another case", "suma no 1\nSUMA si 0\n", true},
      {"a line of 3 MB", "SUMA si 0\n" + std::string(3 << 20, 'A') + " si 0\n", true},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const std::string path = dir.write("progreso", c.bytes);
    Progress p = Progress::load(path);
    EXPECT_TRUE(p.damaged()) << c.what;
    EXPECT_EQ(p.of("SUMA").passed, c.suma_passed) << c.what;
    ASSERT_TRUE(p.save(path));
    EXPECT_FALSE(Progress::load(path).damaged()) << c.what;
  }
}

// Hints seen are the fourth field; files written before it have three, read as none seen.
TEST(ProgressFile, HintsSeenReadBackAndOldLinesHaveNone) {
  ScratchDir dir;
  const std::string path = dir.write("progreso", "# antiguo\nSUMA si 2\nRESTA no 1 2\n");
  Progress p = Progress::load(path);
  EXPECT_FALSE(p.damaged());
  EXPECT_EQ(p.of("SUMA").hints, 0);
  EXPECT_EQ(p.of("SUMA").failures, 2);
  EXPECT_EQ(p.of("RESTA").hints, 2);
  EXPECT_EQ(p.of("NUNCA").hints, 0);

  // The stage goes up by one each time, up to the exercise's last hint, and stays there.
  EXPECT_EQ(p.record_hint("suma", 3), 1);
  EXPECT_EQ(p.record_hint("SUMA", 3), 2);
  EXPECT_EQ(p.record_hint("SUMA", 3), 3);
  EXPECT_EQ(p.record_hint("SUMA", 3), 3);
  EXPECT_EQ(p.record_hint("RESTA", 1), 1);  // an exercise with fewer hints than once seen
  EXPECT_EQ(p.record_hint("NUNCA", 2), 1);
  ASSERT_TRUE(p.save(path));
  const std::string saved = dir.read("progreso");
  EXPECT_EQ(saved.substr(saved.find('\n') + 1), "NUNCA no 0 1\nRESTA no 1 1\nSUMA si 2 3\n");

  const Progress back = Progress::load(path);
  EXPECT_FALSE(back.damaged());
  EXPECT_EQ(back.of("SUMA").hints, 3);
  EXPECT_TRUE(back.of("SUMA").passed);

  // Merged duplicates keep the furthest stage.
  const std::string twice = dir.write("dos", "SUMA no 1 3\nsuma si 0 1\n");
  EXPECT_EQ(Progress::load(twice).of("SUMA").hints, 3);
}
