// Graphics opened for REBOTE and ESPIRAL, or their message when this computer cannot show them.
#include "examples/m3/graphics_start.hpp"

#include "examples/common/stdio.hpp"
#include "platform/graphics/session.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;

namespace examples::m3 {

int run_with_graphics(const std::function<void(platform::graphics::Graphics&)>& program) {
  int result = platform::graphics::kGraphicsOk;
  auto session = platform::graphics::GraphicsSession::open(result);
  if (result < 0 || !session) {
    put("\r\n- No se pueden utilizar los gráficos de este ordenador."_cp);
    flush_output();
    return 1;
  }
  program(session->graphics());
  session.reset();
  return 0;
}

}  // namespace examples::m3
