// DADOS, a program of the example file R1: throws two six-sided dice and counts the sums.
#include <array>
#include <cstdlib>
#include <ctime>
#include <string>

#include "examples/common/number_input.hpp"
#include "examples/common/stdio.hpp"
#include "examples/r1/programs.hpp"
#include "platform/text/cp437.hpp"

namespace examples::r1 {

using namespace cp437::literals;

int dados(int /*argc*/, char** /*argv*/) {
  std::array<int, 13> counters{};  // entries 2 to 12 count the throws with that sum

  put("\n Lanzamientos de dos dados de seis caras:\n\n"_cp);
  std::srand(static_cast<unsigned>(std::time(nullptr)));

  for (;;) {
    put("¿Cuántas veces desea lanzar (0 para salir)? "_cp);
    const int throws = read_int_between(0, 300);
    if (throws == 0) return 0;

    put("\nEjecuto los lanzamientos...");
    for (int sum = 2; sum <= 12; ++sum) counters[static_cast<std::size_t>(sum)] = 0;
    for (int i = 0; i < throws; ++i) {
      const int first_die = std::rand() % 6 + 1;
      const int second_die = std::rand() % 6 + 1;
      ++counters[static_cast<std::size_t>(first_die + second_die)];
    }
    put("\n");

    put("\n");
    for (int sum = 2; sum <= 12; ++sum) {
      const int count = counters[static_cast<std::size_t>(sum)];
      putf("%2d)  %2d  ", sum, count);
      put(std::string(static_cast<std::size_t>(count), '#'));
      put("\n");
    }
    put("\n");
  }
}

}  // namespace examples::r1
