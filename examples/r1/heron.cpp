// HERON, a program of the example file R1: the area of a triangle by Heron's formula.
#include <cmath>
#include <optional>

#include "examples/common/number_input.hpp"
#include "examples/common/stdio.hpp"
#include "examples/r1/programs.hpp"
#include "platform/text/cp437.hpp"

namespace examples::r1 {

using namespace cp437::literals;

namespace {

// A side length: an integer read as read_int_between reads it, its limits compared as
// reals. The message shows the range of the integers that pass, here 1 and 1000.
double read_side(double lower, double upper) {
  for (;;) {
    const std::optional<long long> n = read_int_line();
    if (n && static_cast<double>(*n) >= lower && static_cast<double>(*n) <= upper)
      return static_cast<double>(*n);
    say_int_range(static_cast<int>(std::ceil(lower)), static_cast<int>(std::floor(upper)));
  }
}

}  // namespace

int heron(int /*argc*/, char** /*argv*/) {
  put("\n Calcula el área de un triángulo con la fórmula de Herón:\n\n"_cp);
  put("Longitud del primer lado   : "_cp);
  const double a = read_side(0.01, 1000);
  put("Longitud del segundo lado  : "_cp);
  const double b = read_side(0.01, 1000);
  put("Longitud del tercer lado   : "_cp);
  const double c = read_side(0.01, 1000);

  // Sides that cannot form a triangle make the product negative; its root is no number.
  const double p = a + b + c;
  const double s = p / 2;
  const double area = std::sqrt((s - a) * s * (s - b) * (s - c));

  if (std::isnan(area))
    put("\nArea del triángulo      : no existe, esos lados no forman un triángulo\n"_cp);
  else
    putf("\nArea del triángulo      : %.2lf\n"_cp.data(), area);
  putf("Perímetro del triángulo : %.2lf\n"_cp.data(), p);
  return 0;
}

}  // namespace examples::r1
