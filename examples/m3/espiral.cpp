// ESPIRAL, a program of the example file M3.
#include "examples/m3/programs.hpp"

#include "examples/common/not_ready.hpp"

namespace examples::m3 {

int espiral(int /*argc*/, char** /*argv*/) { return not_available_yet("ESPIRAL"); }

}  // namespace examples::m3
