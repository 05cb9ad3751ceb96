// The example files' dispatcher: names in any ASCII case, the usage listing and its status.
#include <gtest/gtest.h>

#include "support/run_process.hpp"

using testing_support::bin_path;
using testing_support::run_process;

TEST(Dispatcher, WithoutANameEachFileListsItsProgramsAndEndsWithStatus1) {
  struct Row {
    const char* file;
    // Rows follow the order in which the program prints them, since the whole output is compared
    // exactly.
    const char* listing;
  } rows[] = {
      {"m3", "  M3 ORDENA\n  M3 ALFAPAR\n  M3 REBOTE\n  M3 ESPIRAL\n"},
      {"r1", "  R1 PARIMPAR\n  R1 HERON\n  R1 INVERTIR\n  R1 PRIMOS\n  R1 DADOS\n"},
      {"r2", "  R2 ESPEJO\n  R2 SEPARA\n  R2 FIGURA\n  R2 REPITE\n  R2 PALABRA\n"},
  };
  for (const Row& row : rows) {
    const auto r = run_process(bin_path(row.file), {}, "");
    EXPECT_EQ(r.exit_code, 1) << row.file;
    // Subtracting 32 turns a lowercase ASCII letter into its capital: 'm' (109) becomes 'M' (77),
    // so "m3" gives "M3". File names here must therefore start with a lowercase letter.
    const std::string code = std::string(1, static_cast<char>(row.file[0] - 32)) + row.file[1];
    EXPECT_EQ(r.out,
              "\n\n"
              "          +++  Tizamar, curso de programación en C, del equipo Tizamar  +++\n"
              "          +++  Ediciones Tizamar, 1991  +++\n"
              "\n"
              "- Debe indicar el nombre de uno de los programas de la lección " + code + ":\n\n" +
                  row.listing)
        << row.file;
  }
}

TEST(Dispatcher, NamesThatAreNotInTheTableGiveTheListing) {
  // Near misses of ORDENA: a prefix, a longer word, and a last letter outside ASCII; then an
  // argument that is present but empty.
  for (const char* name : {"ORDEN", "ORDENAR", "ordenä", ""}) {
    const auto r = run_process(bin_path("m3"), {name}, "");
    EXPECT_EQ(r.exit_code, 1) << name;
    // ESPIRAL is the listing's last row, so finding it shows the listing was written to its end.
    EXPECT_NE(r.out.find("  M3 ESPIRAL\n"), std::string::npos) << name;
  }
}
