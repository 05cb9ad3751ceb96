// PARIMPAR, a program of the example file R1: splits the numbers typed into even and odd.
#include <array>

#include "examples/common/number_input.hpp"
#include "examples/common/stdio.hpp"
#include "examples/r1/programs.hpp"
#include "platform/text/cp437.hpp"

namespace examples::r1 {

using namespace cp437::literals;

namespace {

// The numbers with the given remainder on division by 2, in entry order, or "Ninguno.".
void list_with_remainder(const int* numbers, int count, int remainder) {
  bool first = true;
  for (int i = 0; i < count; ++i) {
    if (numbers[i] % 2 != remainder) continue;
    putf(first ? "%d" : ", %d", numbers[i]);
    first = false;
  }
  if (first) put("Ninguno.");
  put("\n");
}

}  // namespace

int parimpar(int /*argc*/, char** /*argv*/) {
  constexpr int kMaxCount = 10;
  std::array<int, kMaxCount> numbers{};

  put("\n Subdivisión de los números en pares e impares:\n\n"_cp);
  putf("¿Cuántos números desea introducir (%d-%d)? "_cp.data(), 1, kMaxCount);
  const int count = read_int_between(1, kMaxCount);
  put("\n");
  for (int i = 0; i < count; ++i) {
    putf("Número %d: "_cp.data(), i + 1);
    numbers[static_cast<std::size_t>(i)] = read_int_between(0, 3276);
  }

  put("\nHa introducido los siguientes números pares:\n\n "_cp);
  list_with_remainder(numbers.data(), count, 0);
  put("\nHa introducido los siguientes números impares:\n\n "_cp);
  list_with_remainder(numbers.data(), count, 1);
  return 0;
}

}  // namespace examples::r1
