// The course's C listings: each compiles, and those of the standard-stream programs
// behave like the example program they explain, transcript for transcript.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ctime>
#include <map>
#include <string>

#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"
#include "support/run_process.hpp"
#include "support/scratch_dir.hpp"

using testing_support::bin_path;
using testing_support::run_process;

namespace {

const std::string kListings = std::string(TIZAMAR_SOURCE_DIR) + "/curso/fuentes/";
const std::string kPcHeaders = std::string(TIZAMAR_SOURCE_DIR) + "/tests/support/pc_headers";

std::string c_compiler() {
  for (const char* cc : {"/usr/bin/cc", "/usr/bin/gcc"})
    if (access(cc, X_OK) == 0) return cc;
  return "cc";
}

// Listings are UTF-8 files; compiled for a PC their strings are CP437, as the
// example programs keep them inside.
std::string compile(const std::string& name) {
  static const testing_support::ScratchDir dir;  // the programs built, removed at the end
  static std::map<std::string, std::string> built;
  if (auto it = built.find(name); it != built.end()) return it->second;
  const std::string exe = dir / name;
  const auto r = run_process(c_compiler(),
                             {"-std=c99", "-Wall", "-Wextra", "-Wpedantic", "-Werror", "-O1",
                              "-finput-charset=UTF-8", "-fexec-charset=IBM437", "-o", exe,
                              kListings + ascii::lowered(name) + ".c", "-lm"},
                             "", 60000);
  EXPECT_EQ(r.exit_code, 0) << name << ".c does not compile";
  built[name] = exe;
  return exe;
}

struct ListingRow {
  const char* file;     // example file
  const char* program;  // program name, also the listing's name
  const char* input;    // standard input, UTF-8
};

// Inputs chosen to cover each program's paths; the random programs only where
// the outcome does not depend on the draw, or on nothing but its seed.
const ListingRow kListingRows[] = {
    {"r1", "PARIMPAR", "3\n4\n7\n0\n"},
    {"r1", "PARIMPAR", "11\n0\n3x\n1\n-5\n3277\n9\n"},
    {"r1", "PARIMPAR", "2\n1\n3\n"},
    {"r1", "PARIMPAR", "abc\n\n  2\n+4\n6\n"},
    {"r1", "HERON", "3\n4\n5\n"},
    {"r1", "HERON", "0\n1001\n1\n1\n2\n"},
    {"r1", "HERON", "1\n1\n3\n"},
    {"r1", "INVERTIR", "3\n1\n2\n3\n"},
    {"r1", "INVERTIR", "1\n9\n2\n-800\n801\n800\n"},
    {"r1", "PRIMOS", "2\n30\n24\n28\n9990\n9999\n100\n100\n"},
    {"r1", "PRIMOS", "2\n1000\n5\n3\n"},
    {"r1", "DADOS", "0\n"},
    {"r1", "DADOS", "301\n-1\n0\n"},
    {"r2", "ESPEJO", "hola mundo\n"},
    {"r2", "ESPEJO", "\n\n0123456789012345678901234567890123456789012345678901234567890123456789\n"},
    {"r2", "SEPARA", "¡Hola, mundo! 2 veces\n"},
    {"r2", "SEPARA", "\ncanción\n"},
    {"r2", "FIGURA", "Cuadrado\nTriángulo\nTRIáNGULO\ncírculo\n\ntriangulo\nNINGUNA\n"},
    {"r2", "REPITE", "3 hola\n"},
    {"r2", "REPITE", "hola 3\n0 hola\n501 hola\n\n40 palabras\n"},
    {"r2", "REPITE", "3 hola mundo\n"},
    {"r2", "PALABRA", "ana maria\nbo\nLUIS\nelefante\nbicicleta\nbasta\n"},
    {"m3", "ALFAPAR", "la casa, el perro; el gato.\n"},
    {"m3", "ALFAPAR", "Zorro abeja árbol ¿Qué? zeta\n"},
    {"m3", "ALFAPAR", "   ,\n"},
};

}  // namespace

TEST(CourseListings, StandardStreamProgramsBehaveLikeTheExamplePrograms) {
  for (const ListingRow& row : kListingRows) {
    const std::string exe = compile(row.program);
    // The programs that draw seed with the clock's second (PALABRA's draw chooses who
    // plays first): the two agree when they start in the same second, so a pair that
    // straddles one is run again, however often a busy machine makes it. A pair that
    // began and ended within one second must agree.
    testing_support::ProcessResult listing;
    testing_support::ProcessResult example;
    for (int run = 0; run < 100; ++run) {
      const std::time_t before = std::time(nullptr);
      listing = run_process(exe, {}, cp437::from_utf8(row.input));
      example = run_process(bin_path(row.file), {row.program}, row.input);
      if (cp437::to_utf8_stream(listing.out) == example.out || std::time(nullptr) == before) break;
    }
    EXPECT_EQ(cp437::to_utf8_stream(listing.out), example.out) << row.program << " with input:\n" << row.input;
    EXPECT_EQ(listing.exit_code, example.exit_code) << row.program << " with input:\n" << row.input;
  }
}

TEST(CourseListings, EndOfInputStopsTheListingsAsItStopsTheExamples) {
  for (const ListingRow& row :
       {ListingRow{"r1", "PRIMOS", "2\n"}, ListingRow{"r2", "ESPEJO", ""}, ListingRow{"r2", "REPITE", "x\n"},
        ListingRow{"r2", "PALABRA", "ana\n"}, ListingRow{"m3", "ALFAPAR", ""}}) {
    const auto listing = run_process(compile(row.program), {}, cp437::from_utf8(row.input));
    const auto example = run_process(bin_path(row.file), {row.program}, row.input);
    EXPECT_EQ(cp437::to_utf8_stream(listing.out), example.out) << row.program;
    EXPECT_EQ(listing.exit_code, 1) << row.program;
    EXPECT_EQ(example.exit_code, 1) << row.program;
  }
}

TEST(CourseListings, ConsoleAndGraphicsProgramsCompileAgainstPcDeclarations) {
  for (const char* name : {"ORDENA", "REBOTE", "ESPIRAL"}) {
    const auto r = run_process(c_compiler(),
                               {"-std=c99", "-Wall", "-Wextra", "-Wpedantic", "-Werror",
                                "-fsyntax-only", "-finput-charset=UTF-8", "-I", kPcHeaders, kListings + ascii::lowered(name) + ".c"},
                               "", 60000);
    EXPECT_EQ(r.exit_code, 0) << name << ".c does not compile against the PC declarations";
  }
}

// The listing viewer and the printout show 78 columns: a longer line loses its end.
// Listings are UTF-8, so a line's width is its number of characters, not of bytes.
TEST(CourseListings, EveryLineFitsInTheViewer) {
  constexpr std::size_t kColumns = 78;
  std::size_t listings = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kListings)) {
    if (entry.path().extension() != ".c") continue;
    ++listings;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::size_t characters = 0;
      for (unsigned char byte : line)
        if ((byte & 0xC0) != 0x80) ++characters;  // continuation bytes are part of a character
      EXPECT_LE(characters, kColumns) << entry.path().filename().string() << ":" << number << ": " << line;
    }
  }
  EXPECT_GT(listings, 0u) << "no listings in " << kListings;
}
