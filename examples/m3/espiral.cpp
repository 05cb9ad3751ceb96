// ESPIRAL, a program of the example file M3: random spirals from the centre of the graphics screen.
#include "examples/m3/espiral.hpp"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "examples/common/linear.hpp"
#include "examples/common/stdio.hpp"
#include "examples/m3/graphics_start.hpp"
#include "examples/m3/programs.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;

namespace examples::m3 {

namespace {
constexpr int kPauseSeconds = 3;
// The pause looks at the clock this often.
constexpr int kPauseSliceMs = 50;
}  // namespace

// The aspect is the pixel proportions measured against 4:3: a 640 by 480 screen gives 1.0, while
// 640 by 350 gives about 1.37 and so stretches x.
SpiralScreen measure_screen(const platform::graphics::Graphics& g) {
  const double width = g.max_x() + 1, height = g.max_y() + 1;
  return SpiralScreen{g.max_colour(), (g.max_x() + 1) / 2, (g.max_y() + 1) / 2, (width / height) / (4.0 / 3.0),
                      4.0 * std::atan(1.0) / 180.0};
}

void draw_spiral_shape(platform::graphics::Graphics& g, const SpiralScreen& screen, const SpiralShape& shape) {
  // The limit is 2.5 times half the height: with 480 rows, cy is 240 and the radius grows to 600,
  // past the corners of a 4:3 screen.
  const double limit = screen.cy * 2.5;
  const double step = shape.angle_step_tenths / 10.0 * screen.radians_per_degree;
  // Sine and cosine are computed once; each point's direction then comes from turning the previous
  // one by the angle-addition formulas.
  const double step_cos = std::cos(step), step_sin = std::sin(step);
  double cosine = 1.0, sine = 0.0, radius = 0.0;
  g.set_colour(shape.colour);
  g.clear();
  g.move_to(screen.cx, screen.cy);
  while (radius < limit) {
    // Held apart because the sine's line still needs the cosine from before the turn.
    const double turned_cos = cosine * step_cos - sine * step_sin;
    sine = sine * step_cos + cosine * step_sin;
    cosine = turned_cos;
    // Adding 0.5 before floor rounds to the nearest pixel on both sides of the centre; a bare cast
    // would cut -2.7 to -2 instead of -3.
    const int x = screen.cx + static_cast<int>(std::floor(radius * cosine * screen.aspect + 0.5));
    const int y = screen.cy + static_cast<int>(std::floor(radius * sine + 0.5));
    g.line_to(x, y);
    // The step must be positive, or the loop would never reach its limit.
    radius += shape.radius_step;
  }
}

void draw_spiral(platform::graphics::Graphics& g, const SpiralScreen& screen) {
  SpiralShape shape{};
  // 0 gives a straight line and 1800, half a turn, a line swinging from side to side.
  shape.angle_step_tenths = std::rand() % 3600;
  shape.radius_step = (std::rand() % 200) / 100.0 + 1.0;
  // With a largest colour of 15 this gives 1 to 15, never 0. The largest colour must be at least
  // 1, since it is the divisor.
  shape.colour = std::rand() % screen.max_colour + 1;
  draw_spiral_shape(g, screen, shape);
}

void pause_after_spiral(platform::graphics::Graphics& g) {
  const std::int64_t deadline = g.calendar_seconds() + kPauseSeconds;
  while (!g.key_waiting() && g.calendar_seconds() < deadline) g.wait_for_key_ms(kPauseSliceMs);
}

void spirals(platform::graphics::Graphics& g) {
  const SpiralScreen screen = measure_screen(g);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // Keys typed before the start would otherwise end the loop before the first spiral.
  g.discard_keys();
  while (!g.key_waiting()) {
    draw_spiral(g, screen);
    pause_after_spiral(g);
  }
  if (g.key_waiting()) g.read_key();
}

int espiral(int /*argc*/, char** /*argv*/) {
  // Decided before graphics are opened, so linear mode also works where they cannot be.
  if (linear_mode()) {
    put("\n- Espirales en la pantalla gráfica -\n\n"
        "Desde el centro de la pantalla se dibuja una espiral en un color al azar:\n"
        "una línea que en cada tramo gira un ángulo elegido al azar y se aleja un\n"
        "poco más del centro, hasta salir de la pantalla, así que unas veces sale\n"
        "una espiral redonda y otras una estrella o una red de líneas. Tras unos\n"
        "tres segundos se borra la pantalla y se dibuja otra, hasta que se pulsa\n"
        "una tecla.\n\n"
        "En modo lineal el programa sólo lo describe y termina.\n"_cp);
    flush_output();
    return 0;
  }
  return run_with_graphics(spirals);
}

}  // namespace examples::m3
