// The file watcher (inotify or polling, with a settle delay for the bursts of a save) and the terminal's key-by-key mode.
#include "practica/watch.hpp"

#include <poll.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>

#include "platform/system/environment.hpp"
#include "platform/terminal/terminfo.hpp"
#include "practica/course.hpp"

namespace practica {

namespace {

std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::int64_t nanoseconds(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

// What an editor's save may look like in the folder: written in place (nano), a new
// file made or renamed onto the name (vim), the file removed and made anew.
constexpr std::uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;
// A write that goes on keeps the wait for the end of the save going, without starting one.
constexpr std::uint32_t kOngoing = IN_MODIFY;
// The folder itself went away or was moved: its watch ends.
constexpr std::uint32_t kFolderGone = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF;

constexpr unsigned long kVirtualBoxSharedFolder = 0x786f4256;  // vboxsf, not in linux/magic.h

// A folder of a network or shared file system (NFS, SMB, 9p as WSL and virtual machines
// share the host's folders, FUSE as sshfs), where inotify hears only this machine's
// writes and a save made from elsewhere would never be seen.
bool on_shared_file_system(const std::string& dir) {
  struct statfs fs {};
  if (statfs(dir.c_str(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case V9FS_MAGIC:
    case FUSE_SUPER_MAGIC:
    case kVirtualBoxSharedFolder:
      return true;
    default:
      return false;
  }
}

}  // namespace

FileWatcher::FileWatcher(const std::string& file, WatchMode wanted)
    : file_(file), name_(std::filesystem::path(file).filename().string()), mode_(wanted) {
  if (mode_ == WatchMode::kNotify) {
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    const std::string dir = parent.empty() ? std::string(".") : parent.string();
    if (on_shared_file_system(dir) || inotify_ < 0 ||
        inotify_add_watch(inotify_, dir.c_str(), kFolderEvents | kOngoing | IN_ONLYDIR) < 0)
      start_polling();
  }
  if (mode_ == WatchMode::kPolling) start_polling();
}

FileWatcher::~FileWatcher() {
  if (inotify_ >= 0) close(inotify_);
}

void FileWatcher::start_polling() {
  if (inotify_ >= 0) close(inotify_);
  inotify_ = -1;
  mode_ = WatchMode::kPolling;
  last_ = status_now();
  next_look_ms_ = now_ms() + kPollIntervalMs;
}

FileWatcher::Status FileWatcher::status_now() const {
  struct stat st {};
  Status s;
  if (stat(file_.c_str(), &st) != 0) return s;
  s.exists = true;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.modified_ns = nanoseconds(st.st_mtim);
  s.changed_ns = nanoseconds(st.st_ctim);
  return s;
}

bool FileWatcher::status_changed() {
  const Status now = status_now();
  if (now == last_) return false;
  last_ = now;
  return true;
}

bool FileWatcher::read_events() {
  bool named = false;
  bool gone = false;
  alignas(inotify_event) char buffer[8192];
  for (;;) {
    const ssize_t n = read(inotify_, buffer, sizeof buffer);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;  // EAGAIN: all read
    }
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      if (e->mask & IN_Q_OVERFLOW) named = true;  // events were lost: the file may be among them
      if (e->mask & kFolderGone) gone = true;
      if (e->len == 0 || name_ != e->name) continue;
      if (e->mask & kFolderEvents) named = true;
      if ((e->mask & kOngoing) && settle_first_ms_ >= 0) settle_last_ms_ = now_ms();
    }
  }
  if (gone) {
    // A folder made again under the same name is not watched: look at the file instead.
    start_polling();
    named = true;
  }
  return named;
}

WaitResult FileWatcher::wait(const std::string& known, const std::vector<int>& others, int timeout_ms) {
  const std::int64_t start = now_ms();
  for (;;) {
    std::int64_t now = now_ms();
    std::int64_t until = timeout_ms >= 0 ? start + timeout_ms : -1;
    const auto sooner = [&until](std::int64_t t) {
      if (until < 0 || t < until) until = t;
    };
    if (settle_first_ms_ >= 0) sooner(std::min(settle_last_ms_ + kSettleMs, settle_first_ms_ + kSettleCapMs));
    if (mode_ == WatchMode::kPolling) sooner(next_look_ms_);

    std::vector<pollfd> fds;
    for (int fd : others)
      if (fd >= 0) fds.push_back({fd, POLLIN, 0});
    const std::size_t watched = fds.size();
    if (inotify_ >= 0) fds.push_back({inotify_, POLLIN, 0});
    const int wait_ms = until < 0 ? -1 : static_cast<int>(std::max<std::int64_t>(0, until - now));
    if (poll(fds.data(), fds.size(), wait_ms) < 0) {
      if (errno == EINTR) continue;
      return {WaitEnd::kFailed, -1, {}, errno};
    }
    for (std::size_t i = 0; i < watched; ++i)
      if (fds[i].revents != 0) return {WaitEnd::kReadable, fds[i].fd, {}, 0};

    bool changed = watched < fds.size() && fds[watched].revents != 0 && read_events();
    now = now_ms();
    if (mode_ == WatchMode::kPolling && now >= next_look_ms_) {
      changed = status_changed() || changed;
      next_look_ms_ = now + kPollIntervalMs;
    }
    if (changed) {
      if (settle_first_ms_ < 0) settle_first_ms_ = now;
      settle_last_ms_ = now;
    }
    if (settle_first_ms_ >= 0 && now >= std::min(settle_last_ms_ + kSettleMs, settle_first_ms_ + kSettleCapMs)) {
      // Polling sees a write still going on only by looking once more.
      if (mode_ == WatchMode::kPolling && now < settle_first_ms_ + kSettleCapMs && status_changed()) {
        settle_last_ms_ = now;
        continue;
      }
      settle_first_ms_ = settle_last_ms_ = -1;
      // A file not there (between a rename and the new file) waits for the next event.
      if (auto content = read_text_file(file_); content && *content != known)
        return {WaitEnd::kSaved, -1, std::move(*content), 0};
    }
    if (timeout_ms >= 0 && now >= start + timeout_ms) return {WaitEnd::kTimedOut, -1, {}, 0};
  }
}

std::string clear_screen_text() {
  // A linear session (TIZAMAR_LINEAR, for a screen reader) keeps every report, one after the other.
  if (!isatty(STDOUT_FILENO) || platform::env_flag("TIZAMAR_LINEAR")) return {};
  return platform::describe_terminal(nullptr, platform::MissingStrings::kAnsiForms).clear;
}

}  // namespace practica
