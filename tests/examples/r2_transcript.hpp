// Tables of transcripts for the example programs run as processes: input in, output and status out.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_process.hpp"

namespace example_tests {

struct Transcript {
  std::string label;
  std::string input;  // what is typed, in UTF-8, end of input after it
  std::string out;    // everything the program writes, in UTF-8
  int exit_code;
};

// Runs `file program` once per row and checks its whole output and its exit status.
inline void expect_transcripts(const std::string& file, const std::string& program,
                               const std::vector<Transcript>& rows) {
  for (const Transcript& row : rows) {
    SCOPED_TRACE(row.label);
    const auto result = testing_support::run_process(testing_support::bin_path(file), {program}, row.input);
    EXPECT_EQ(result.out, row.out);
    EXPECT_EQ(result.exit_code, row.exit_code);
  }
}

}  // namespace example_tests
