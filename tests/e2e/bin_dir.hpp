// Where the end-to-end tests find the programs they drive.
#pragma once

#include <cstdlib>
#include <string>

namespace e2e {

// The folder of this build's programs, or the one TIZAMAR_TEST_BIN_DIR names: the sanitizer
// suite runs the plain build's end-to-end tests, which drive their programs from outside and
// need no instrumenting of their own, on the sanitizer build's programs.
inline std::string bin_dir() {
  const char* other = std::getenv("TIZAMAR_TEST_BIN_DIR");
  return other != nullptr && *other != '\0' ? other : TIZAMAR_BIN_DIR;
}

}  // namespace e2e
