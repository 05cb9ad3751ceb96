// Runs a program as a child process with given standard input; collects its output and status.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
  std::string out;     // standard output, as bytes
  int exit_code = -1;  // the exit status, or -1 when it did not end normally
};

// Runs `program` (a path) with `args`, feeding `input` on standard input (then end
// of input). Standard error is left alone. Gives up after `timeout_ms`.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::string& input, int timeout_ms = 10000);

// Path of a program built into build/bin.
std::string bin_path(const std::string& name);

}  // namespace testing_support
