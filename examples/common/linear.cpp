// The linear-mode switch of the example programs, read from the environment.
#include "examples/common/linear.hpp"

#include "platform/system/environment.hpp"

namespace examples {

bool linear_mode() { return platform::env_flag("TIZAMAR_LINEAR"); }

}  // namespace examples
