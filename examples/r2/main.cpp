// The example file R2: its table of programs and the dispatcher.
#include <array>

#include "examples/common/dispatcher.hpp"
#include "examples/r2/programs.hpp"

namespace {

constexpr std::array<examples::ExampleEntry, 5> kRows{{
    {"ESPEJO", examples::r2::espejo, false},
    {"SEPARA", examples::r2::separa, false},
    {"FIGURA", examples::r2::figura, false},
    {"REPITE", examples::r2::repite, false},
    {"PALABRA", examples::r2::palabra, false},
}};

}  // namespace

int main(int argc, char** argv) { return examples::dispatch({"R2", kRows}, argc, argv); }
