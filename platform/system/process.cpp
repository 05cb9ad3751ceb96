// Program search (current directory, PATH, the example programs), fork and exec, exit status.
#include "process.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/system/files.hpp"
#include "platform/system/environment.hpp"
#include "platform/terminal/signals.hpp"
#include "platform/terminal/tty.hpp"
#include "platform/text/ascii.hpp"

namespace platform {

namespace {

// The suffix must be shorter than the name, so a file called just ".com" does not count as having
// an extension, and candidate_names never strips a name down to nothing.
bool ends_with_folded(std::string_view s, std::string_view suffix) {
  return s.size() > suffix.size() && ascii::equal_ignoring_case(s.substr(s.size() - suffix.size()), suffix);
}

// The names tried in each place. Lessons written for the PC name their programs
// with or without the extension: a name without one is tried as written, then
// with .COM, then with .EXE; and since Unix programs have none, a name ending in
// .COM or .EXE is tried as written, then without it.
std::vector<std::string> candidate_names(std::string_view base) {
  // "M3.EXE" gives M3.EXE, M3; "m3" gives m3, m3.COM, m3.EXE; "notes.txt" gives only itself, as it
  // has some other extension. The order is the order of preference within one folder.
  std::vector<std::string> names{std::string(base)};
  if (ends_with_folded(base, ".com") || ends_with_folded(base, ".exe")) {
    names.emplace_back(base.substr(0, base.size() - 4));
  } else if (base.find('.') == std::string_view::npos) {
    names.push_back(std::string(base) + ".COM");
    names.push_back(std::string(base) + ".EXE");
  }
  return names;
}

// The executable file `name` in `dir`: the exact name first, else the first in byte
// order of the names that match without regard to case.
std::optional<std::string> lookup(const std::string& dir, const std::string& name) {
  const std::string exact = join_path(dir, name);
  // An exact hit spares the folder scan and wins over names that differ only in case.
  if (is_executable_file(exact)) return exact;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* e = readdir(d)) {
    const std::string_view entry = e->d_name;
    // readdir gives names in no useful order, so the smallest match so far is kept: asked for
    // "Ab", a folder with "ab" and "AB" gives "AB". A name that cannot beat the best is skipped
    // before the costlier file check.
    if (!ascii::equal_ignoring_case(entry, name) || (best && entry >= *best)) continue;
    // Only an executable file becomes the best, so a plain file with a smaller name does not hide
    // a program. The entry is copied because the next readdir may overwrite its buffer.
    if (is_executable_file(join_path(dir, entry))) best = std::string(entry);
  }
  closedir(d);
  if (!best) return std::nullopt;
  return join_path(dir, *best);
}

// A spelling is tried in every letter case before the next one: for "foo", a file FOO wins over
// foo.COM.
std::optional<std::string> lookup_candidates(const std::string& dir, std::string_view base) {
  for (const std::string& name : candidate_names(base))
    if (auto found = lookup(dir, name)) return found;
  return std::nullopt;
}

// In the child between fork and exec: only async-signal-safe calls. A player
// killed outright (SIGKILL) takes the child along; one that was gone before the
// child got this far leaves it nothing to do.
[[noreturn]] void exec_child(const char* path, char* const argv[], char* const envp[], int error_fd, pid_t parent) {
  // The death signal is asked for before the parent is checked. In the other order, a parent that
  // died between the two steps would go unnoticed.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
  reset_signals_in_child();
  execve(path, argv, envp);
  // Saved at once, since the write below may change errno.
  const int e = errno;
  ssize_t ignored = write(error_fd, &e, sizeof e);
  (void)ignored;
  // _exit, not exit: the child must not run the exit handlers or flush the buffered output it
  // copied from the player.
  _exit(127);
}

}  // namespace

// "/bin::/usr/bin" gives "/bin", ".", "/usr/bin". A colon at the end adds a ".", and an empty
// value gives a single ".", so the list is never empty.
std::vector<std::string> split_path_variable(std::string_view value) {
  std::vector<std::string> dirs;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = value.find(':', start);
    const std::string_view entry = value.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
    dirs.emplace_back(entry.empty() ? "." : std::string(entry));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return dirs;
}

std::vector<std::string> path_dirs() {
  const std::optional<std::string> path = get_env("PATH");
  return path ? split_path_variable(*path) : std::vector<std::string>{};
}

std::optional<std::string> find_executable(std::string_view name, const std::vector<std::string>& dirs) {
  for (const std::string& dir : dirs) {
    const std::string candidate = join_path(dir, name);
    if (is_executable_file(candidate)) return candidate;
  }
  return std::nullopt;
}

SearchPlaces search_places(std::vector<std::string> program_dirs) {
  SearchPlaces places;
  places.path_dirs = path_dirs();
  places.program_dirs = std::move(program_dirs);
  return places;
}

// The regular-file test is needed because folders carry execute permission too.
bool is_executable_file(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool holds_any_program(const std::string& dir, const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return is_executable_file(join_path(dir, name)); });
}

std::string companion_folder(const std::vector<std::string>& names, const std::string& exe_dir,
                             const std::string& from_exe, const std::string& installed_dir) {
  if (!exe_dir.empty()) {
    if (holds_any_program(exe_dir, names)) return exe_dir;
    if (!from_exe.empty() && holds_any_program(join_path(exe_dir, from_exe), names)) return join_path(exe_dir, from_exe);
  }
  // The last resort is returned without a check, so the caller may get a folder that holds none of
  // the programs.
  return installed_dir;
}

std::string own_dir() {
  std::array<char, PATH_MAX> buf{};
  // readlink adds no terminating zero; the string below is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  const std::string exe(buf.data(), static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  // For a program directly in the root, "/player" has its slash at 0; taking at least one
  // character keeps "/" instead of an empty name.
  return slash == std::string::npos ? std::string() : exe.substr(0, std::max<std::size_t>(slash, 1));
}

std::optional<std::string> find_program(std::string_view name, const SearchPlaces& places) {
  if (name.empty()) return std::nullopt;
  std::string written(name);
  bool has_dir = false;
  if (ascii::has_drive_prefix(written)) {
    written.erase(0, 2);
    // A drive prefix counts as a folder even without a slash: "C:M3" becomes "M3", looked for in
    // the current and the lesson's folder but not along PATH.
    has_dir = true;
  }
  std::replace(written.begin(), written.end(), '\\', '/');
  const std::size_t slash = written.rfind('/');
  if (slash != std::string::npos) has_dir = true;

  if (has_dir) {
    std::string dir = slash == std::string::npos ? std::string() : written.substr(0, slash);
    const std::string base = slash == std::string::npos ? written : written.substr(slash + 1);
    if (base.empty()) return std::nullopt;
    // For "/m3" the part before the slash is empty, which would otherwise read as a relative
    // folder.
    if (slash == 0) dir.assign(1, '/');
    auto look_in = [&](const std::string& root) {
      std::string d = dir;
      if (slash != 0 && (d.empty() || d.front() != '/')) d = join_path(root, d);
      // The folder part is matched without regard to case only when the exact path leads to no
      // program. lookup_candidates then does the same for the file name.
      if (!is_executable_file(join_path(d, base))) d = resolve_dos_path(d);
      return lookup_candidates(d, base);
    };
    if (auto found = look_in(places.current_dir)) return found;
    // An absolute folder does not depend on the root, so a second search would only repeat the
    // first.
    if (slash == 0 || (!dir.empty() && dir.front() == '/') || places.lesson_dir.empty()) return std::nullopt;
    return look_in(places.lesson_dir);
  }

  if (auto found = lookup_candidates(places.current_dir, written)) return found;
  if (!places.lesson_dir.empty())
    if (auto found = lookup_candidates(places.lesson_dir, written)) return found;
  for (const std::string& dir : places.path_dirs) {
    // "." in PATH means the current directory of `places`, which a caller may have set to
    // something else.
    const std::string d = dir == "." ? places.current_dir : dir;
    if (auto found = lookup_candidates(d, written)) return found;
  }
  for (const std::string& dir : places.program_dirs)
    if (!dir.empty())
      if (auto found = lookup_candidates(dir, written)) return found;
  return std::nullopt;
}

StartError start_error_from_errno(int error_number) {
  switch (error_number) {
    case ENOENT:
      return StartError::kNotFound;
    case ENOMEM:
    case EAGAIN:
      return StartError::kNoMemory;
    default:
      return StartError::kOther;
  }
}

// Exit code 3 gives 3, an end by SIGINT 256, an end by SIGSEGV 512. The player can thus tell a
// Ctrl-C from an exit code, which never exceeds 255.
int exit_status_from_wait(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return WTERMSIG(wait_status) == SIGINT ? 256 : 512;
  return 512;
}

// Everything that allocates is done before the fork, as the child may make only async-signal-safe
// calls. The parent first learns from the pipe whether exec worked, then waits for the child in
// either case, so no zombie is left.
ChildResult run_file(const std::string& path, const std::string& argv0, const std::vector<std::string>& args,
                     const ChildVariables& variables) {
  std::vector<std::string> words{argv0};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into `words`, so it must be complete before this loop and stay unchanged
  // until the fork; the same holds for `environment` below.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> changes;
  for (const auto& [name, value] : variables) changes.push_back(name + "=" + value);
  std::vector<std::string> environment = environment_with(changes);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  // The child reports a failed exec through this pipe; a successful exec closes it.
  int error_pipe[2];
  if (pipe2(error_pipe, O_CLOEXEC) != 0) {
    const int e = errno;
    return ChildResult{start_error_from_errno(e), e, 0};
  }

  // Ctrl-C, Ctrl-\ and Ctrl-Z at the terminal are meant for the child.
  IgnoredSignal no_interrupt(SIGINT);
  IgnoredSignal no_quit(SIGQUIT);
  IgnoredSignal no_stop(SIGTSTP);

  // Taken before the fork, so the child can compare it with getppid and notice that the player is
  // already gone.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    const int e = errno;
    close(error_pipe[0]);
    close(error_pipe[1]);
    return ChildResult{start_error_from_errno(e), e, 0};
  }
  if (pid == 0) {
    close(error_pipe[0]);
    exec_child(path.c_str(), argv.data(), envp.data(), error_pipe[1], parent);
  }
  // The parent's copy of the write end must go, or the read below would never see the end of the
  // pipe after a successful exec.
  close(error_pipe[1]);
  // A signal that ends the player ends this child first.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  // Where the system gives no pidfd, the value is -1 and the pid alone identifies the child.
  tty::set_waited_child(pid, pidfd);

  int exec_errno = 0;
  ssize_t got;
  // Blocks until the child's exec is decided: 0 bytes mean that it succeeded and closed the pipe,
  // a whole int is the errno of its failure.
  do got = read(error_pipe[0], &exec_errno, sizeof exec_errno);
  while (got < 0 && errno == EINTR);
  close(error_pipe[0]);

  int wait_status = 0;
  for (;;) {
    // WUNTRACED makes waitpid return for a stopped child too; without it the loop could not wake
    // one.
    const pid_t r = waitpid(pid, &wait_status, WUNTRACED);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // A child stopped from the terminal would leave the player waiting for ever.
    if (WIFSTOPPED(wait_status)) {
      kill(pid, SIGCONT);
      continue;
    }
    break;
  }
  // Cleared before the descriptor is closed, so the terminal code is not left with a closed pidfd
  // or the number of a child already waited for.
  tty::set_waited_child(0, -1);
  if (pidfd >= 0) close(pidfd);

  // The pipe decides, not the exit code: a program that itself exits with 127 counts as started,
  // with status 127.
  if (got == static_cast<ssize_t>(sizeof exec_errno))
    return ChildResult{start_error_from_errno(exec_errno), exec_errno, 0};
  return ChildResult{StartError::kNone, 0, exit_status_from_wait(wait_status)};
}

ChildResult run_utf8_program(std::string_view utf8_name, const std::vector<std::string>& utf8_args,
                             const SearchPlaces& places, const ChildVariables& variables) {
  const std::optional<std::string> path = find_program(utf8_name, places);
  if (!path) return ChildResult{StartError::kNotFound, ENOENT, 0};
  // The program sees the name as it was given in argv[0], not the path where it was found.
  return run_file(*path, std::string(utf8_name), utf8_args, variables);
}


std::string command_interpreter() {
  for (const char* var : {"COMSPEC", "SHELL"})
    if (auto v = get_env(var); v && !v->empty()) return *v;
  return "/bin/sh";
}

ChildResult run_utf8_command_interpreter(std::string_view utf8_command, const ChildVariables& variables) {
  const std::string interpreter = command_interpreter();
  // A bare name is looked for along PATH only, as a shell would.
  std::optional<std::string> path;
  // An interpreter with a slash is taken exactly as written, with no search and no matching of
  // letter case; lookup below does ignore case.
  if (interpreter.find('/') != std::string::npos) {
    if (is_executable_file(interpreter)) path = interpreter;
  } else if (auto value = get_env("PATH")) {
    for (const std::string& dir : split_path_variable(*value))
      if ((path = lookup(dir, interpreter))) break;
  }
  if (!path) return ChildResult{StartError::kNotFound, ENOENT, 0};
  std::vector<std::string> args;
  // Without arguments the interpreter starts for interactive use. The command stays one single
  // argument, so splitting it into words is left to the interpreter.
  if (!utf8_command.empty()) args = {"-c", std::string(utf8_command)};
  return run_file(*path, interpreter, args, variables);
}

}  // namespace platform
