// REBOTE and ESPIRAL without a terminal: graphics cannot open, the message and status 1.
#include <gtest/gtest.h>

#include "support/run_process.hpp"

using testing_support::bin_path;
using testing_support::run_process;

TEST(M3GraphicsStart, WithoutATerminalTheDemosGiveTheirMessageAndStatus1) {
  for (const char* program : {"rebote", "espiral", "REBOTE"}) {
    const auto r = run_process(bin_path("m3"), {program}, "x");
    EXPECT_EQ(r.exit_code, 1) << program;
    EXPECT_EQ(r.out, "\r\n- No se pueden utilizar los gráficos de este ordenador.") << program;
  }
}
