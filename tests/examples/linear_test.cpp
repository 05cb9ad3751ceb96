// The example programs in linear mode (TIZAMAR_LINEAR=1): each one's transcript for a typical run, plain lines only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_process.hpp"

namespace linear_test {

// What varies from run to run (random values, times), put in a fixed form before comparing.
struct Mask {
  const char* pattern;
  const char* replacement;
};

struct LinearRun {
  const char* file;
  const char* program;
  std::string input;
  int exit_code;
  std::vector<Mask> masks;
};

std::filesystem::path golden_path(const LinearRun& run) {
  return std::filesystem::path(TIZAMAR_SOURCE_DIR) / "tests/examples/linear" /
         (std::string(run.file) + "_" + run.program + ".txt");
}

// Only printable text, line ends and the bell: no escape sequence, no carriage return.
bool plain_lines(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\a') return false;
  return true;
}

TEST(ExamplesLinear, EachProgramWritesPlainLinesInReadingOrder) {
  const Mask reals{"[ ]*[0-9]+\\.[0-9]+", " #.##"};
  const std::vector<LinearRun> runs = {
      // A wrong answer, then selection (its counts never vary), then leaving.
      {"m3", "ordena", "x\n9\n1\n\n\n6\n", 0, {reals}},
      {"m3", "alfapar", "el perro come pan\n", 0, {}},
      {"m3", "rebote", "", 0, {}},
      {"m3", "espiral", "", 0, {}},
      {"r1", "parimpar", "3\n4\n7\n10\n", 0, {}},
      {"r1", "heron", "3\n4\n5\n", 0, {}},
      {"r1", "invertir", "3\n1\n2\n3\n", 0, {}},
      {"r1", "primos", "2\n30\n30\n30\n", 0, {}},
      {"r1", "dados", "5\n0\n", 0, {{"([0-9]\\))  ( [0-9]|[0-9]+)  #*\n", "$1  n  ###\n"}}},
      {"r2", "espejo", "Hola, mundo\n", 0, {}},
      {"r2", "separa", "Uno dos, tres.\n", 0, {}},
      {"r2", "figura", "cuadrado\nninguna\n", 0, {}},
      {"r2", "repite", "3 eco\n", 0, {}},
      // Who plays first is drawn by lot.
      {"r2", "palabra", "ana\nbeto\nelefante\nmariposa\nbasta\n", 0, {{"(Ana|Beto), prueba", "X, prueba"}}},
  };
  const char* update = std::getenv("TIZAMAR_UPDATE_GOLDENS");
  for (const LinearRun& run : runs) {
    SCOPED_TRACE(std::string(run.file) + " " + run.program);
    const auto result = testing_support::run_process(
        "/usr/bin/env", {"TIZAMAR_LINEAR=1", testing_support::bin_path(run.file), run.program}, run.input);
    EXPECT_EQ(result.exit_code, run.exit_code);
    EXPECT_TRUE(plain_lines(result.out)) << testing::PrintToString(result.out);
    std::string text = result.out;
    for (const Mask& m : run.masks) text = std::regex_replace(text, std::regex(m.pattern), m.replacement);
    const std::filesystem::path file = golden_path(run);
    if (update != nullptr && std::string(update) == "1") {
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << text;
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "no golden transcript " << file << " (TIZAMAR_UPDATE_GOLDENS=1 writes it)";
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str());
  }
}

TEST(ExamplesLinear, WithoutTheSwitchTheGraphicsDemosStillOpenTheGraphics) {
  // No terminal here, so opening the graphics fails with its own message.
  for (const char* program : {"rebote", "espiral"}) {
    SCOPED_TRACE(program);
    const auto result = testing_support::run_process(
        "/usr/bin/env", {"TIZAMAR_LINEAR=0", testing_support::bin_path("m3"), program}, "");
    EXPECT_EQ(result.out, "\r\n- No se pueden utilizar los gráficos de este ordenador.");
    EXPECT_EQ(result.exit_code, 1);
  }
}

}  // namespace linear_test
