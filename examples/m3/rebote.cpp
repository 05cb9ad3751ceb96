// REBOTE, a program of the example file M3: a point bouncing across the graphics screen.
#include "examples/m3/rebote.hpp"

#include "examples/common/linear.hpp"
#include "examples/common/stdio.hpp"
#include "examples/m3/graphics_start.hpp"
#include "examples/m3/programs.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;

namespace examples::m3 {

namespace {
constexpr int kStepsPerColour = 50;
}

void bounce_step(BouncingPoint& p, int max_x, int max_y, int max_colour) {
  // A point heading out over an edge turns back. In a corner it is heading out
  // over two edges at once and turns back along both, leaving the way it came.
  const bool turn_x = (p.x == max_x && p.dx == 1) || (p.x == 0 && p.dx == -1);
  const bool turn_y = (p.y == max_y && p.dy == 1) || (p.y == 0 && p.dy == -1);
  if (turn_x) p.dx = -p.dx;
  if (turn_y) p.dy = -p.dy;
  p.x += p.dx;
  p.y += p.dy;
  if (++p.steps == kStepsPerColour) {
    p.steps = 0;
    p.colour = p.colour == max_colour ? 0 : p.colour + 1;
  }
}

void bounce_point(platform::graphics::Graphics& g) {
  const int max_x = g.max_x(), max_y = g.max_y(), max_colour = g.max_colour();
  BouncingPoint point;
  point.colour = max_colour;
  g.discard_keys();
  while (!g.key_waiting()) {
    g.put_pixel(point.x, point.y, point.colour);
    bounce_step(point, max_x, max_y, max_colour);
  }
  g.read_key();
}

int rebote(int /*argc*/, char** /*argv*/) {
  if (linear_mode()) {
    put("\n- Rebote de un punto en la pantalla gráfica -\n\n"
        "Un punto sale de la esquina superior izquierda de la pantalla y avanza en\n"
        "diagonal, un píxel cada vez, dejando su rastro. Al llegar a un borde rebota\n"
        "y sigue, y cada 50 pasos cambia de color, pasando por los 16 colores. El\n"
        "dibujo sigue hasta que se pulsa una tecla.\n\n"
        "En modo lineal el programa sólo lo describe y termina.\n"_cp);
    flush_output();
    return 0;
  }
  return run_with_graphics([](platform::graphics::Graphics& g) { bounce_point(g); });
}

}  // namespace examples::m3
