// The example file R1: its table of programs and the dispatcher.
#include <array>

#include "examples/common/dispatcher.hpp"
#include "examples/r1/programs.hpp"

namespace {

constexpr std::array<examples::ExampleEntry, 5> kRows{{
    {"PARIMPAR", examples::r1::parimpar, false},
    {"HERON", examples::r1::heron, false},
    {"INVERTIR", examples::r1::invertir, false},
    {"PRIMOS", examples::r1::primos, false},
    {"DADOS", examples::r1::dados, false},
}};

}  // namespace

int main(int argc, char** argv) { return examples::dispatch({"R1", kRows}, argc, argv); }
