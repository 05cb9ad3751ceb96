// Transcript tables for the example programs run as processes: standard input in, output and status out.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_process.hpp"

namespace testing_support {

struct Transcript {
  std::string label;
  std::string input;   // what is typed, in UTF-8, end of input after it
  std::string out;     // everything the program writes, in UTF-8, as a learner's terminal receives it
  int exit_code = 0;
};

// Runs `file program` (build/bin/file with the program's name) once per row and
// checks its whole output and its exit status.
inline void expect_transcripts(const std::string& file, const std::string& program,
                               const std::vector<Transcript>& rows) {
  for (const Transcript& row : rows) {
    SCOPED_TRACE(program + ": " + row.label);
    const auto result = run_process(bin_path(file), {program}, row.input);
    EXPECT_EQ(result.out, row.out);
    EXPECT_EQ(result.exit_code, row.exit_code);
  }
}

}  // namespace testing_support
