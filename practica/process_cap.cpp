// Finding practica's pids cgroup and making one for a run; counting the user's tasks for RLIMIT_NPROC.
#include "practica/process_cap.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>


namespace practica {

namespace {

// An empty field between two separators is kept, so positions hold, but a separator at the very
// end adds none: "a,,b," gives "a", "" and "b".
std::vector<std::string> fields_of(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  return fields;
}

bool has_word(const std::string& list, std::string_view word) {
  for (const std::string& w : fields_of(list, ','))
    if (w == word) return true;
  return false;
}

// The folder of this process's cgroup in the hierarchy that holds the pids controller:
// the version 1 hierarchy of that name, else the unified one.
std::optional<std::string> own_pids_cgroup() {
  // Lines read "id:controllers:path". "4:cpu,pids:/a" sets v1_path to "/a"; "0::/b", with id 0 and
  // no controllers, sets v2_path to "/b".
  std::ifstream cgroups("/proc/self/cgroup");
  std::optional<std::string> v1_path, v2_path;
  for (std::string line; std::getline(cgroups, line);) {
    const std::size_t a = line.find(':'), b = line.find(':', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    const std::string controllers = line.substr(a + 1, b - a - 1), path = line.substr(b + 1);
    if (has_word(controllers, "pids")) v1_path = path;
    if (line.compare(0, a, "0") == 0 && controllers.empty()) v2_path = path;
  }
  // /proc/self/mountinfo: "id parent dev root mount-point options ... - type source super-options".
  std::ifstream mounts("/proc/self/mountinfo");
  for (std::string line; std::getline(mounts, line);) {
    const std::vector<std::string> f = fields_of(line, ' ');
    // The optional fields before the "-" vary in number, so the type and super options are counted
    // from the dash, not from the start of the line.
    std::size_t dash = 0;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (f.size() < 5 || dash + 3 >= f.size()) continue;
    const std::string& root = f[3];
    const std::string& point = f[4];
    const std::string& type = f[dash + 1];
    // The unified mount counts only when no version 1 hierarchy holds pids, since a controller
    // belongs to one hierarchy at a time.
    const std::optional<std::string>& path =
        type == "cgroup" && has_word(f[dash + 3], "pids") ? v1_path : type == "cgroup2" && !v1_path ? v2_path : std::nullopt;
    if (!path || path->compare(0, root.size(), root) != 0) continue;
    // The mount may show only a subtree: with root "/box", point "/sys/fs/cgroup" and path
    // "/box/run", the folder is "/sys/fs/cgroup/run".
    const std::string rest = root == "/" ? *path : path->substr(root.size());
    return point + (rest == "/" ? "" : rest);
  }
  return std::nullopt;
}

bool write_to(const std::string& file, const std::string& text) {
  std::ofstream out(file);
  out << text;
  // The stream buffers the text, so a refusal by the kernel shows only once it is flushed.
  return static_cast<bool>(out.flush());
}

}  // namespace

std::unique_ptr<PidsGroup> PidsGroup::make(int max_processes) {
  // Looked up once per process; a failed lookup is remembered too.
  static const std::optional<std::string> parent = own_pids_cgroup();
  if (!parent || access(parent->c_str(), W_OK) != 0) return nullptr;
  static std::atomic<int> made{0};
  const std::string dir = *parent + "/practica-" + std::to_string(getpid()) + "-" + std::to_string(++made);
  if (mkdir(dir.c_str(), 0755) != 0) return nullptr;
  // From here the group owns the folder, so the early return below also removes it.
  std::unique_ptr<PidsGroup> group(new PidsGroup(dir));
  // In the unified hierarchy the folder has no pids.max unless the controller is
  // handed down to it.
  if (!write_to(dir + "/pids.max", std::to_string(max_processes)) || access(group->procs_file_.c_str(), W_OK) != 0)
    return nullptr;
  return group;
}

// The kernel's own files in a cgroup folder do not stop rmdir, but a process still in the group
// does.
PidsGroup::~PidsGroup() { rmdir(dir_.c_str()); }

long user_task_count() {
  const uid_t me = getuid();
  long tasks = 0;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return 0;
  while (const dirent* e = readdir(proc)) {
    if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
    // A process that ended since readdir leaves the stream unopened and uid at -1, so it adds
    // nothing.
    std::ifstream status(std::string("/proc/") + e->d_name + "/status");
    long uid = -1, threads = 0;
    for (std::string line; std::getline(status, line);) {
      // The line lists the real, effective, saved and file system ids; stol stops after the first,
      // the real one.
      if (line.rfind("Uid:", 0) == 0) uid = std::stol(line.substr(4));
      else if (line.rfind("Threads:", 0) == 0) threads = std::stol(line.substr(8));
    }
    if (uid == static_cast<long>(me)) tasks += threads;
  }
  closedir(proc);
  return tasks;
}

}  // namespace practica
