// Runs the built practica program with a course and a workspace of the test's choosing.
#pragma once

#include <string>
#include <vector>

#include "platform/system/environment.hpp"
#include "practica/runner.hpp"
#include "support/run_process.hpp"

namespace testing_support {

struct PracticaRun {
  int status = -1;
  std::string out;
  std::string err;
};

// build/bin/practica with TIZAMAR_CURSO and TIZAMAR_WORKSPACE set, and any further
// NAME=value settings; standard input empty, no terminal.
inline PracticaRun run_practica(const std::vector<std::string>& words, const std::string& course,
                                const std::string& workspace, std::vector<std::string> settings = {}) {
  settings.push_back("TIZAMAR_CURSO=" + course);
  settings.push_back("TIZAMAR_WORKSPACE=" + workspace);
  practica::RunRequest r;
  r.program = bin_path("practica");
  r.argv0 = "practica";
  r.arguments = words;
  r.environment = platform::environment_with(settings);
  r.time_limit_ms = 120000;
  r.output_limit_bytes = 1024 * 1024;
  const practica::RunOutcome outcome = practica::run_limited(r);
  PracticaRun run;
  run.status = outcome.end == practica::RunEnd::kExited ? outcome.exit_code : -1;
  run.out = outcome.output;
  run.err = outcome.errors;
  return run;
}

// The test exercises beside this file: SUMA (standard input and output), COPIA
// (arguments, files and exit status) and LISTA (dynamic memory, leaks checked).
inline std::string fixture_course() { return std::string(TIZAMAR_SOURCE_DIR) + "/tests/practica/curso"; }

}  // namespace testing_support
