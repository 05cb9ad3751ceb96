// Capping the processes a program may start: a pids cgroup where one can be made, else the user's process limit.
#pragma once

#include <memory>
#include <string>

namespace practica {

// A pids cgroup of its own for one run, made under practica's own where the machine
// lets practica make one (a cgroup hierarchy delegated to the user, or run as root),
// holding at most `max_processes` processes and threads. Removed when it goes; it
// must be empty by then.
class PidsGroup {
 public:
  // nullptr where no such group can be made here.
  static std::unique_ptr<PidsGroup> make(int max_processes);
  ~PidsGroup();
  PidsGroup(const PidsGroup&) = delete;
  PidsGroup& operator=(const PidsGroup&) = delete;

  // The file a process writes "0" into to join the group.
  const std::string& procs_file() const { return procs_file_; }

 private:
  explicit PidsGroup(std::string dir) : dir_(std::move(dir)), procs_file_(dir_ + "/cgroup.procs") {}
  std::string dir_;
  std::string procs_file_;
};

// The processes and threads of this process's real user, as RLIMIT_NPROC counts them.
long user_task_count();

}  // namespace practica
