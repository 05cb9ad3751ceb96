// The file watcher in both of its modes: saves in place and by rename seen, editors' own files and unchanged bytes not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e/patience.hpp"
#include "practica/watch.hpp"
#include "support/scratch_dir.hpp"

using practica::FileWatcher;
using practica::WaitEnd;
using practica::WaitResult;
using practica::WatchMode;
using testing_support::ScratchDir;

namespace watch_test {

// Long enough for a save's events, its settle delay and a polling look to have come
// and gone: the time a wait for nothing gives.
constexpr int kNothingMs = 4 * (practica::kPollIntervalMs + practica::kSettleCapMs);

// Every save in these tests changes the file's size: polling, which looks at the
// file's status, cannot tell two writes of one size within the file system's clock tick.
struct WatcherTest : ::testing::TestWithParam<WatchMode> {
  ScratchDir dir;
  std::string file = dir.write("suma.c", "uno\n");
  FileWatcher watcher{file, GetParam()};

  WaitResult wait(const std::string& known, int timeout_ms = e2e::kPatienceMs) { return watcher.wait(known, {}, timeout_ms); }
};

// nano writes the file in place; vim writes a new one beside it and renames it over.
TEST_P(WatcherTest, ASaveInPlaceAndARenameOverAreEachSeen) {
  if (GetParam() == WatchMode::kPolling) {
    ASSERT_EQ(watcher.mode(), WatchMode::kPolling);
  }
  dir.write("suma.c", "dos\n\n");
  WaitResult r = wait("uno\n");
  ASSERT_EQ(r.end, WaitEnd::kSaved);
  EXPECT_EQ(r.content, "dos\n\n");

  dir.write("suma.c.nuevo", "tres\n");
  std::filesystem::rename(dir / "suma.c.nuevo", file);
  r = wait("dos\n\n");
  ASSERT_EQ(r.end, WaitEnd::kSaved);
  EXPECT_EQ(r.content, "tres\n");

  // Removed, then made again (a save through a backup copy): the new file counts.
  std::filesystem::remove(file);
  dir.write("suma.c", "cuatro\n");
  r = wait("tres\n");
  ASSERT_EQ(r.end, WaitEnd::kSaved);
  EXPECT_EQ(r.content, "cuatro\n");
}

TEST_P(WatcherTest, EditorsFilesBesideItAndUnchangedBytesAreNoSave) {
  dir.write(".suma.c.swp", "vim\n");
  dir.write("4913", "");
  std::filesystem::remove(dir / "4913");
  dir.write("suma.c~", "copia\n");
  dir.write("suma.c", "uno\n");  // the same bytes again
  EXPECT_EQ(wait("uno\n", kNothingMs).end, WaitEnd::kTimedOut);
  dir.write("suma.c", "dos\n\n");
  const WaitResult r = wait("uno\n");
  ASSERT_EQ(r.end, WaitEnd::kSaved);
  EXPECT_EQ(r.content, "dos\n\n");
}

// A save while the caller was busy (checking the last one) is seen by the next wait,
// and one begun before a key came is not lost by the wait the key ended.
TEST_P(WatcherTest, ASaveBetweenWaitsOrBeforeAKeyIsStillSeen) {
  dir.write("suma.c", "dos\n\n");
  WaitResult r = wait("uno\n");
  ASSERT_EQ(r.end, WaitEnd::kSaved);

  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  dir.write("suma.c", "tres\n");
  ASSERT_EQ(write(keys[1], "x", 1), 1);
  r = watcher.wait("dos\n\n", {-1, keys[0]}, e2e::kPatienceMs);
  EXPECT_EQ(r.end, WaitEnd::kReadable);
  EXPECT_EQ(r.descriptor, keys[0]);
  close(keys[0]);
  close(keys[1]);
  r = wait("dos\n\n");
  ASSERT_EQ(r.end, WaitEnd::kSaved);
  EXPECT_EQ(r.content, "tres\n");
}

INSTANTIATE_TEST_SUITE_P(BothModes, WatcherTest, ::testing::Values(WatchMode::kNotify, WatchMode::kPolling),
                         [](const ::testing::TestParamInfo<WatchMode>& mode) { return mode.param == WatchMode::kNotify ? "Notify" : "Polling"; });

// Where inotify cannot watch the folder (here: not there yet) the watcher polls, and
// sees the file once folder and file appear.
TEST(FileWatcherFallback, AFolderInotifyCannotWatchIsPolled) {
  ScratchDir dir;
  FileWatcher watcher(dir / "aun-no/suma.c", WatchMode::kNotify);
  EXPECT_EQ(watcher.mode(), WatchMode::kPolling);
  dir.write("aun-no/suma.c", "uno\n");
  const WaitResult r = watcher.wait("", {}, e2e::kPatienceMs);
  ASSERT_EQ(r.end, WaitEnd::kSaved);
  EXPECT_EQ(r.content, "uno\n");
}

}  // namespace watch_test
