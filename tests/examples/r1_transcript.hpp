// Transcript tables for the programs of R1: standard input in, standard output and status out.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "support/run_process.hpp"

namespace r1_test {

struct Transcript {
  const char* label;
  std::string input;
  std::string output;  // UTF-8, as a learner's terminal receives it
  int exit_code = 0;
};

// Runs `program` of R1 once per row and compares the whole output and the status.
inline void expect_transcripts(const char* program, std::initializer_list<Transcript> rows) {
  for (const Transcript& row : rows) {
    const auto result = testing_support::run_process(testing_support::bin_path("r1"), {program}, row.input);
    EXPECT_EQ(result.out, row.output) << program << ": " << row.label;
    EXPECT_EQ(result.exit_code, row.exit_code) << program << ": " << row.label;
  }
}

}  // namespace r1_test
