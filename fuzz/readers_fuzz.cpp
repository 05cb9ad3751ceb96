// Fuzz target: the example programs' number and line readers on standard input.
// The first byte picks the reader; the rest is the input, read line after line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "examples/common/number_input.hpp"
#include "examples/common/text_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // A last line with a number, so that no reader meets the end of input with nothing
  // read (which ends the program, as it must, but would end the fuzzer too).
  std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  input += "\n0\n";
  FILE* in = ::fmemopen(input.data(), input.size(), "r");
  if (in == nullptr) return 0;
  FILE* const saved = stdin;
  stdin = in;
  for (int c = std::getc(stdin); c != EOF; c = std::getc(stdin)) {
    std::ungetc(c, stdin);
    switch (data[0] % 3) {
      case 0:
        examples::read_int_line();
        break;
      case 1: {
        char buffer[examples::kLineChars + 1];
        const int limit = 1 + data[0] % static_cast<int>(examples::kLineChars);
        if (examples::read_chars(buffer, limit) > limit) std::abort();
        break;
      }
      default:
        if (examples::read_text_line().size() > examples::kLineChars) std::abort();
        break;
    }
  }
  stdin = saved;
  std::fclose(in);
  return 0;
}
