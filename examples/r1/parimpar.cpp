// PARIMPAR, a program of the example file R1.
#include "examples/r1/programs.hpp"

#include "examples/common/not_ready.hpp"

namespace examples::r1 {

int parimpar(int /*argc*/, char** /*argv*/) { return not_available_yet("PARIMPAR"); }

}  // namespace examples::r1
