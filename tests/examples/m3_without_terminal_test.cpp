// M3 without a terminal: REBOTE and ESPIRAL cannot open graphics; ORDENA runs on the plain streams.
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

TEST(M3OrdenaStart, WhenItsInputEndsForGoodOrdenaEndsWithStatus1) {
  // No terminal: the console is standard input and output as they come.
  const auto r = run_process(bin_path("m3"), {"ordena"}, "");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("\r\n\n\n\n- Comparación entre técnicas de ordenación -\r\n\n  F1) Ordenación por selección\r\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("Seleccione F1..F6: "), std::string::npos);
}
