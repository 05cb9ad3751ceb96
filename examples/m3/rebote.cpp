// REBOTE, a program of the example file M3: a point bouncing across the graphics screen.
#include "examples/m3/rebote.hpp"

#include "examples/m3/graphics_start.hpp"
#include "examples/m3/programs.hpp"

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
  return run_with_graphics([](platform::graphics::Graphics& g) { bounce_point(g); });
}

}  // namespace examples::m3
