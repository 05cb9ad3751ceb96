// ALFAPAR, a program of the example file M3.
#include "examples/m3/programs.hpp"

#include "examples/common/not_ready.hpp"

namespace examples::m3 {

int alfapar(int /*argc*/, char** /*argv*/) { return not_available_yet("ALFAPAR"); }

}  // namespace examples::m3
