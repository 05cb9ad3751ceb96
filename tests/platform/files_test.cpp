// The file layer: DOS-style names, the *.LEC search, text conversion, reading with failures and retries.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/system/files.hpp"
#include "testing/faults.hpp"
#include "platform/text/cp437.hpp"
#include "support/headless_player.hpp"

using namespace cp437::literals;
using platform::ReadStatus;
using testing_support::ScratchDir;

namespace {

// GoogleTest builds a new fixture for each test, so the files one test writes are not there for
// the next.
struct FilesTest : ::testing::Test {
  ScratchDir dir;
  std::string at(const std::string& name) const { return dir.path() + "/" + name; }
};

// Runs a step with the current folder changed, and changes it back.
template <typename F>
void in_folder(const std::string& folder, F&& step) {
  // The current folder belongs to the whole process, so it is saved here and set back after the
  // step. A failed EXPECT inside the step does not leave it, so the last line is still reached.
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  step();
  std::filesystem::current_path(before);
}

}  // namespace

TEST_F(FilesTest, DosNamesResolveWithoutRegardToCase) {
  dir.write("fuentes/ordena.c", "x");
  // Two names that differ only in case need a case-sensitive file system; elsewhere this write
  // would replace the file above.
  dir.write("fuentes/Ordena.C", "y");  // an exact match is taken before a case-blind one
  dir.write("Curso/Leccion1.lec", "z");
  const struct {
    std::string given;
    std::string resolved;
  } cases[] = {
      {at("fuentes/ordena.c"), at("fuentes/ordena.c")},
      {at("fuentes/Ordena.C"), at("fuentes/Ordena.C")},
      {dir.path() + "\\FUENTES\\ORDENA.C", at("fuentes/Ordena.C")},  // capitals sort first
      {"A:" + dir.path() + "\\curso\\LECCION1.LEC", at("Curso/Leccion1.lec")},
      {dir.path() + "/CURSO/./leccion1.lec", at("Curso/./Leccion1.lec")},
      {at("nada/ordena.c"), at("nada/ordena.c")},  // nothing matches: the name as given
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::resolve_dos_path(c.given), c.resolved) << c.given;
}

TEST_F(FilesTest, ARootedDosNameFallsBackToTheCurrentFolder) {
  dir.write("FUENTES/primos.c", "x");
  in_folder(dir.path(), [] {
    // The name is rooted, yet the result is relative: it was found under the current folder
    // instead of under /.
    EXPECT_EQ(platform::resolve_dos_path("C:\\FUENTES\\PRIMOS.C"), "FUENTES/primos.c");
    EXPECT_EQ(platform::resolve_dos_path("fuentes\\primos.c"), "FUENTES/primos.c");
  });
}

TEST_F(FilesTest, TheFirstLessonIsTheFirstRegularVisibleMatchInByteOrder) {
  EXPECT_EQ(platform::find_first_lec(dir.path()), std::nullopt);
  dir.write("x.txt", "");
  dir.write(".a.lec", "");
  // A0.LEC and .a.lec both sort before b.lec and M.LEC in byte order, so counting either one would
  // change every result below.
  std::filesystem::create_directories(at("A0.LEC"));
  EXPECT_EQ(platform::find_first_lec(dir.path()), std::nullopt);
  dir.write("leccion.Lec", "");
  dir.write("b.lec", "");
  EXPECT_EQ(platform::find_first_lec(dir.path()), "b.lec");
  dir.write("M.LEC", "");
  EXPECT_EQ(platform::find_first_lec(dir.path()), "M.LEC");  // capitals sort first
  in_folder(dir.path(), [] { EXPECT_EQ(platform::find_first_lec(), "M.LEC"); });
}

TEST_F(FilesTest, TextFromBytesDropsCarriageReturnsStopsAtCtrlZAndConvertsUtf8) {
  // Some literals below are split because a hex escape takes every hex digit that follows: "\x1Ab"
  // would be one escape, not Ctrl-Z and then b.
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\x1A" "b", "a"},
      {"plain ASCII\n", "plain ASCII\n"},
      {"año\n", std::string("año"_cp) + "\n"},
      {"\xEF\xBB\xBF" "año", std::string("año"_cp)},
      {"a\xA4o\n", "a\xA4o\n"},            // not UTF-8: CP437 as it stands
      {"\xC3\xB1 \xFF", "\xC3\xB1 \xFF"},  // one bad byte makes the whole file CP437
  };
  for (const auto& c : cases) EXPECT_EQ(platform::text_from_bytes(c.bytes), c.text) << c.bytes;
}

TEST_F(FilesTest, ReadFileTellsCannotOpenFromReadErrorsAndRetriesWhenAsked) {
  const std::string path = dir.write("lec.lec", "contenido");
  EXPECT_EQ(platform::read_file(at("no.lec")).status, ReadStatus::kCannotOpen);
  // On Linux a folder can be opened for reading and fails only when read, yet it must be reported
  // as one that cannot be opened.
  EXPECT_EQ(platform::read_file(dir.path()).status, ReadStatus::kCannotOpen);
  const auto ok = platform::read_file(path);
  EXPECT_EQ(ok.status, ReadStatus::kOk);
  EXPECT_EQ(ok.bytes, "contenido");

  int failures = 2;
  // The counter is captured by reference, so setting it again below arms the same open reader for
  // a second round.
  platform::FaultyFileReader failing([&](const std::string& p) { return p == path && failures-- > 0; });
  ASSERT_TRUE(failing.open(path));
  EXPECT_EQ(platform::read_rest(failing).status, ReadStatus::kReadError);
  failures = 2;
  int asked = 0;
  // Each failed read asks once: two failures give asked = 1 and 2, both below 5, and the third
  // read succeeds. The limit ends the loop if the failures never stop.
  const auto retried = platform::read_rest(failing, [&] { return ++asked < 5; });
  EXPECT_EQ(retried.status, ReadStatus::kOk);
  EXPECT_EQ(retried.bytes, "contenido");
  EXPECT_EQ(asked, 2);
}

TEST_F(FilesTest, AFailedPieceIsReadAgainFromTheSamePlace) {
  const std::string path = dir.write("lec.lec", "0123456789");
  bool fail = false;
  // The exchange hands over the flag and clears it, so setting it makes just one read fail.
  platform::FaultyFileReader reader([&](const std::string&) { return std::exchange(fail, false); });
  ASSERT_TRUE(reader.open(path));
  EXPECT_EQ(reader.length(), 10);
  char buffer[4];
  ASSERT_EQ(reader.read(buffer, 4), 4);
  fail = true;
  // Four bytes are already read, so the place is 4. The failure must not move it: the next read
  // gives "4567", then 2 bytes are left of 10, then 0 marks the end.
  EXPECT_EQ(reader.read(buffer, 4), -1);
  ASSERT_EQ(reader.read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "4567");
  EXPECT_EQ(reader.read(buffer, 4), 2);
  EXPECT_EQ(reader.read(buffer, 4), 0);
  EXPECT_FALSE(reader.open(at("missing")));
}
