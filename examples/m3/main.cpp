// The example file M3: its table of programs and the dispatcher.
#include <array>

#include "examples/common/dispatcher.hpp"
#include "examples/m3/programs.hpp"

namespace {

constexpr std::array<examples::ExampleEntry, 4> kRows{{
    {"ORDENA", examples::m3::ordena, false},
    {"ALFAPAR", examples::m3::alfapar, false},
    {"REBOTE", examples::m3::rebote, false},
    {"ESPIRAL", examples::m3::espiral, false},
}};

}  // namespace

int main(int argc, char** argv) { return examples::dispatch({"M3", kRows}, argc, argv); }
