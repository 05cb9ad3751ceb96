// What was written to a pseudo-terminal, read whole on its master side.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

namespace testing_support {

// Everything written to the slave side of a pseudo-terminal so far, read on its master
// side. The kernel hands written bytes on to the master a moment later, in a task of
// its own that a busy machine may run late: a mark written to the slave after them
// comes through after them, so reading up to the mark reads them all, however late.
// Gives up after 30 s, with what came.
inline std::string read_all_written(int master, int slave) {
  constexpr std::string_view kMark = "\x1b_pty-output-ends\x1b\\";
  std::string out;
  if (write(slave, kMark.data(), kMark.size()) != static_cast<ssize_t>(kMark.size())) return out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  char buf[65536];
  while (!out.ends_with(kMark) && std::chrono::steady_clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  if (out.ends_with(kMark)) out.resize(out.size() - kMark.size());
  return out;
}

}  // namespace testing_support
