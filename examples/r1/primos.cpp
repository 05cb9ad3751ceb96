// PRIMOS, a program of the example file R1: prime numbers by the sieve of Eratosthenes.
#include <array>
#include <cstdio>

#include "examples/common/number_input.hpp"
#include "examples/common/stdio.hpp"
#include "examples/r1/programs.hpp"
#include "platform/text/cp437.hpp"

namespace examples::r1 {

using namespace cp437::literals;

namespace {

constexpr int kTableSize = 10000;

// Entry n holds n when n is prime, 0 otherwise.
using Sieve = std::array<int, kTableSize>;

void fill_sieve(Sieve& sieve) {
  for (int n = 2; n < kTableSize; ++n) sieve[static_cast<std::size_t>(n)] = n;
  for (int n = 2; n < kTableSize; ++n) {
    if (sieve[static_cast<std::size_t>(n)] == 0) continue;
    for (int multiple = 2 * n; multiple < kTableSize; multiple += n) sieve[static_cast<std::size_t>(multiple)] = 0;
  }
}

// The primes from first to last, comma-separated, a new line once a line passes 70 characters.
void list_primes(const Sieve& sieve, int first, int last) {
  put("\n");
  int line_length = 0;
  for (int n = first; n <= last; ++n) {
    if (sieve[static_cast<std::size_t>(n)] == 0) continue;
    if (line_length > 70) {
      put("\n");
      line_length = 0;
    } else if (line_length > 0) {
      put(", ");
      line_length += 2;
    }
    char digits[12];
    line_length += std::snprintf(digits, sizeof digits, "%d", n);
    put(digits);
  }
  put("\n\n");
}

}  // namespace

int primos(int /*argc*/, char** /*argv*/) {
  static Sieve sieve{};  // lives for the whole run; too large to sit on the stack comfortably

  put("\n Números primos mediante criba de Eratóstenes:\n\n"_cp);
  put("un poco de paciencia...");
  fill_sieve(sieve);
  put("\n\n");

  for (;;) {
    put("Muestra los números primos a partir de   : "_cp);
    const int first = read_int_between(2, kTableSize - 1);
    put("Hasta (igual que el anterior para salir) : ");
    const int last = read_int_between(2, kTableSize - 1);
    if (last <= first) return 0;
    list_primes(sieve, first, last);
  }
}

}  // namespace examples::r1
