// Waiting for the learner's file to be saved (inotify on its folder, else a look at its status every quarter of a second), and the keys read meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace practica {

enum class WatchMode {
  kNotify,   // inotify on the file's folder; polling where inotify cannot be used or a
             // network or shared file system holds the folder
  kPolling,  // the file's status looked at every kPollIntervalMs
};

inline constexpr int kPollIntervalMs = 250;
// A save is often a burst of events (vim writes a new file, renames it, sets its mode):
// the file is read once they have stopped for kSettleMs, or kSettleCapMs after the first.
inline constexpr int kSettleMs = 50;
inline constexpr int kSettleCapMs = 200;

enum class WaitEnd {
  kSaved,     // the file holds something new: `content`
  kReadable,  // one of the other descriptors: `descriptor`
  kTimedOut,
  kFailed,    // poll itself failed: `error_number`
};

struct WaitResult {
  WaitEnd end = WaitEnd::kTimedOut;
  int descriptor = -1;
  std::string content;
  int error_number = 0;
};

// Watches one file. Only events that name it count, so an editor's swap and backup
// files beside it (.suma.c.swp, 4913, suma.c~) are never taken for a save.
class FileWatcher {
 public:
  // `file`'s folder must exist; the file need not.
  FileWatcher(const std::string& file, WatchMode wanted);
  ~FileWatcher();
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;

  // The mode in use: kPolling when inotify was asked for but could not be had.
  WatchMode mode() const { return mode_; }

  // Waits, without busy waiting, until the file has been saved with a content other
  // than `known`, or one of `others` (negative ones skipped) is readable or closed,
  // or `timeout_ms` has passed (negative: no limit). A save begun before a return
  // for another descriptor is carried to the next wait; one made between two waits
  // is seen by the next.
  WaitResult wait(const std::string& known, const std::vector<int>& others, int timeout_ms = -1);

 private:
  struct Status {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    bool operator==(const Status&) const = default;
  };
  Status status_now() const;
  bool status_changed();  // polling: the status differs from the last look's
  bool read_events();     // inotify: an event named the file (or some may have been lost)
  void start_polling();

  std::string file_;
  std::string name_;  // the file's name in its folder
  WatchMode mode_;
  int inotify_ = -1;
  Status last_;
  std::int64_t next_look_ms_ = 0;
  std::int64_t settle_first_ms_ = -1;  // the first and last event of a save not yet read
  std::int64_t settle_last_ms_ = -1;
};

// What clears a terminal on standard output: its terminfo entry's, else ECMA-48's
// "ESC [H ESC [2J". Empty when standard output is not a terminal.
std::string clear_screen_text();

}  // namespace practica
