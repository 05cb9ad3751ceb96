// The dispatcher shared by the example files: a table of programs, looked up by name.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace examples {

// A program gets its own name as argv[0] and the further words after it.
using ExampleMain = int (*)(int argc, char** argv);

struct ExampleEntry {
  std::string_view name;
  ExampleMain entry;
  bool takes_arguments;
};

struct ExampleTable {
  std::string_view lesson_code;  // two characters, such as "M3"
  std::span<const ExampleEntry> rows;
};

// Runs the program named by argv[1], or prints the usage listing and returns 1; for
// --help the listing and 0, for --version the file's name and version and 0.
int dispatch(const ExampleTable& table, int argc, char** argv);

// The usage listing, in CP437.
std::string usage_listing(const ExampleTable& table);

}  // namespace examples
