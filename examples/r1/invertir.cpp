// INVERTIR, a program of the example file R1: reverses the order of the data typed.
#include <array>
#include <utility>

#include "examples/common/number_input.hpp"
#include "examples/common/stdio.hpp"
#include "examples/r1/programs.hpp"
#include "platform/text/cp437.hpp"

namespace examples::r1 {

using namespace cp437::literals;

namespace {

void list_data(const int* data, int count) {
  for (int i = 0; i < count; ++i) putf(" %d)  %d\n", i + 1, data[i]);
}

}  // namespace

int invertir(int /*argc*/, char** /*argv*/) {
  // Both the array size and the upper limit given for the count, so the entry loop's index stays
  // within the array.
  constexpr int kMaxCount = 8;
  std::array<int, kMaxCount> data{};

  put("\n Inversión del orden de los datos:\n\n"_cp);
  putf("¿Cuántos datos desea introducir (%d-%d)? "_cp.data(), 2, kMaxCount);
  const int count = read_int_between(2, kMaxCount);
  put("\n");
  for (int i = 0; i < count; ++i) {
    putf("Dato número %d: "_cp.data(), i + 1);
    data[static_cast<std::size_t>(i)] = read_int_between(-800, 800);
  }

  put("\nHa introducido los datos en este orden:\n\n"_cp);
  // Must come before the swaps, which reverse the array in place and keep no copy of the entry
  // order.
  list_data(data.data(), count);

  // The two indexes walk inward and stop when they meet or cross. With 5 entries, 0 swaps with 4
  // and 1 with 3, and entry 2 stays put; with 4 entries, 0 swaps with 3 and 1 with 2.
  for (int front = 0, back = count - 1; front < back; ++front, --back)
    std::swap(data[static_cast<std::size_t>(front)], data[static_cast<std::size_t>(back)]);

  put("\nPero los prefiero al contrario:\n\n"_cp);
  list_data(data.data(), count);
  return 0;
}

}  // namespace examples::r1
