// FIGURA, a program of the example file R2.
#include "examples/r2/programs.hpp"

#include "examples/common/not_ready.hpp"

namespace examples::r2 {

int figura(int /*argc*/, char** /*argv*/) { return not_available_yet("FIGURA"); }

}  // namespace examples::r2
