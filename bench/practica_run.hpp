// What the practica benchmarks share: one run of practica timed from fork to exit.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"

namespace bench {

// `practica WORDS…` with the course in `dir`/curso and the workspace in `dir`/trabajo, its
// standard input empty and its output kept in `out`: the milliseconds from fork to exit,
// or -1 when it could not run or ended with a status above `highest_status`.
inline double practica_ms(const std::string& practica, const std::filesystem::path& dir,
                          const std::vector<std::string>& words, int highest_status, std::string& out) {
  const std::filesystem::path output = dir / "salida";
  std::vector<std::string> argv{"practica"};
  argv.insert(argv.end(), words.begin(), words.end());
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null_fd = open("/dev/null", O_RDONLY);
    if (fd < 0 || null_fd < 0 || dup2(null_fd, 0) < 0 || dup2(fd, 1) < 0) _exit(126);
    setenv("TIZAMAR_CURSO", (dir / "curso").c_str(), 1);
    setenv("TIZAMAR_WORKSPACE", (dir / "trabajo").c_str(), 1);
    execv(practica.c_str(), args.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  const double ms = ms_between(start, Clock::now());
  std::ostringstream text;
  text << std::ifstream(output).rdbuf();
  out = text.str();
  return WIFEXITED(status) && WEXITSTATUS(status) <= highest_status ? ms : -1;
}

}  // namespace bench
