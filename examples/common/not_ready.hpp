// Placeholder answer of a program that this build does not carry yet.
#pragma once

#include "examples/common/stdio.hpp"
#include "platform/text/cp437.hpp"

namespace examples {

inline int not_available_yet(const char* name) {
  using namespace cp437::literals;
  putf("%s%s%s", "\n- El programa "_cp.data(), name, " todavía no está disponible.\n"_cp.data());
  flush_output();
  return 1;
}

}  // namespace examples
