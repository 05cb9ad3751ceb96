// The progress file: what is recorded reads back, and a damaged file is told and keeps what it can.
#include <gtest/gtest.h>

#include <string>

#include "practica/progress.hpp"
#include "support/scratch_dir.hpp"

using practica::Progress;
using testing_support::ScratchDir;

// Records in one object, saves it and loads another, so the checks after the save rest on what the
// file holds and not on memory.
TEST(ProgressFile, WhatIsRecordedReadsBack) {
  ScratchDir dir;
  const std::string path = dir / "progreso";
  Progress missing = Progress::load(path);  // no file yet: nothing done
  EXPECT_FALSE(missing.damaged());
  EXPECT_FALSE(missing.of("SUMA").passed);
  // The value returned counts this failure too.
  EXPECT_EQ(missing.record_failure("SUMA"), 1);
  EXPECT_EQ(missing.record_failure("SUMA"), 2);
  missing.record_pass("SUMA");
  missing.record_failure("RESTA");
  ASSERT_TRUE(missing.save(path));

  const Progress back = Progress::load(path);
  EXPECT_FALSE(back.damaged());
  EXPECT_TRUE(back.of("SUMA").passed);
  // A pass does not clear the failures recorded before it.
  EXPECT_EQ(back.of("SUMA").failures, 2);
  EXPECT_FALSE(back.of("RESTA").passed);
  EXPECT_EQ(back.of("RESTA").failures, 1);
  // A finished save leaves no file with this suffix beside the real one.
  EXPECT_FALSE(std::filesystem::exists(path + ".nuevo"));
}

TEST(ProgressFile, ADamagedFileKeepsTheEntriesThatRead) {
  struct Case {
    const char* what;
    std::string bytes;
    // Whether SUMA still counts as passed once the damaged text is loaded.
    bool suma_passed;
  };
  // A line that does not read in full is dropped whole: "SUMA si 2 extra" gives no pass. Of two
  // lines for one exercise, the pass survives the later "no". The binary row gives its length
  // because it starts with a NUL, which would end a C string at once.
  const Case cases[] = {
      {"a line of garbage", "SUMA si 2\nrevuelto\n", true},
      {"a word too many", "SUMA si 2 extra\n", false},
      {"not si or no", "SUMA quizá 2\n", false},
      {"a negative count", "SUMA si -1\n", false},
      {"a count too big", "SUMA si 99999999999999999999\n", false},
      {"binary", std::string("\0\x01\x02\xff", 4), false},
      {"cut short", "RESTA no 1\nSUMA si", false},
      {"the same exercise twice", "SUMA si 1\nSUMA no 4\n", true},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const std::string path = dir.write("progreso", c.bytes);
    Progress p = Progress::load(path);
    EXPECT_TRUE(p.damaged()) << c.what;
    EXPECT_EQ(p.of("SUMA").passed, c.suma_passed) << c.what;
    ASSERT_TRUE(p.save(path));
    // Saving writes only what was understood, so the next load finds no damage.
    EXPECT_FALSE(Progress::load(path).damaged()) << c.what;
  }
}
