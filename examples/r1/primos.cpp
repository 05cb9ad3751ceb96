// PRIMOS, a program of the example file R1.
#include "examples/r1/programs.hpp"

#include "examples/common/not_ready.hpp"

namespace examples::r1 {

int primos(int /*argc*/, char** /*argv*/) { return not_available_yet("PRIMOS"); }

}  // namespace examples::r1
