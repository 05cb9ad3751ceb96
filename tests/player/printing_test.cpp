// Printing a listing into a printer file: pages, headers, form feeds, Esc, other keys, the break key,
// and a printer that cannot be opened or a spooler that fails, each met with the not-ready box.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/system/printer.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/printing.hpp"
#include "support/scratch_dir.hpp"
#include "tests/player/watching_host.hpp"

using namespace cp437::literals;
using testing_support::ScopedEnv;
using testing_support::ScratchDir;

namespace {

// Points the printer at a file in a scratch folder, so that a test can read back the bytes sent.
// tmp has to stay declared before lpt1, because members are initialised in that order and lpt1
// takes its path from tmp.
struct PrintTest : ::testing::Test, testing_support::WatchingPlayer {
  ScratchDir tmp;
  ScopedEnv lpt1{"TIZAMAR_LPT1", tmp / "lpt1"};



  // A listing of `file_lines` lines "L1", "L2", ... with its two empty lines.
  static player::ListingText listing(int file_lines) {
    // The result has file_lines + 2 entries, one empty line at each end, so listing(58) is 60
    // listing lines.
    player::ListingText text{""};
    for (int i = 1; i <= file_lines; ++i) text.push_back("L" + std::to_string(i));
    text.emplace_back();
    return text;
  }
  // The printout as lines between CR LF, the form feeds kept in them.
  std::vector<std::string> printed() {
    // What follows the last CR LF becomes a line of its own, so a finished printout ends with the
    // entry "\f" and one that was stopped does not. A form feed between pages has no CR LF after
    // it and stays at the front of the next header.
    const std::string all = tmp.read("lpt1");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t crlf; (crlf = all.find("\r\n", start)) != std::string::npos; start = crlf + 2)
      lines.push_back(all.substr(start, crlf - start));
    if (start < all.size()) lines.push_back(all.substr(start));
    return lines;
  }
  static bool holds(const platform::Screen& s, const std::string& utf8) {
    for (int r = 1; r <= 25; ++r)
      if (s.row_text(r).find(utf8) != std::string::npos) return true;
    return false;
  }
  // The name goes out in code page 437, hence the _cp on the accented word; the rest is ASCII and
  // needs no conversion.
  static std::string header(int page) {
    return std::string("Tizamar - Listado del fichero \"ORDENA.C\" - Ediciones Tizamar 1991 - ") +
           std::string("página"_cp) + " " + std::to_string(page);
  }
};

}  // namespace

// A page takes 60 listing lines. 58 file lines and the two empty ones fill it exactly, and one
// more line starts a second page.
TEST_F(PrintTest, FiftyEightLinesMakeOnePageAndFiftyNineTwo) {
  player::print_listing(player, listing(58), "ORDENA.C");
  // The header and its blank line come first; the second "" here is already the listing's own
  // first line.
  std::vector<std::string> page{header(1), "", ""};
  for (int i = 1; i <= 58; ++i) page.push_back("L" + std::to_string(i));
  page.push_back("");
  page.push_back("\f");
  EXPECT_EQ(printed(), page);

  // The first printout is removed so that printed() reads the second one alone.
  std::remove((tmp / "lpt1").c_str());
  player::print_listing(player, listing(59), "ORDENA.C");
  const std::vector<std::string> out = printed();
  // Page one has 2 header lines and 60 listing lines, entries 0 to 61. With the listing's empty
  // line at entry 2, L1 is entry 3 and L59 entry 61. The four entries of page two follow.
  ASSERT_EQ(out.size(), 62u + 4u);
  EXPECT_EQ(out[61], "L59");
  // The full page's form feed goes out when the next line is due, before the next header.
  EXPECT_EQ(out[62], "\f" + header(2));
  EXPECT_EQ(out[63], "");
  EXPECT_EQ(out[64], "");    // the closing empty line
  EXPECT_EQ(out[65], "\f");
}

TEST_F(PrintTest, PagesAreNumberedFromOneAndHold60ListingLines) {
  player::print_listing(player, listing(200), "ORDENA.C");
  const std::string all = tmp.read("lpt1");
  int pages = 0;
  // The search text occurs once in a header, since the second "Tizamar" there is followed by the
  // year, so each match counts one page and is compared with the header of that number.
  for (std::size_t at = 0; (at = all.find("Tizamar - ", at)) != std::string::npos; ++at) {
    ++pages;
    EXPECT_EQ(all.compare(at, header(pages).size(), header(pages)), 0) << pages;
  }
  EXPECT_EQ(pages, 4);  // 202 lines: 60 + 60 + 60 + 22
  EXPECT_EQ(std::count(all.begin(), all.end(), '\f'), 4);
  EXPECT_TRUE(all.ends_with("L200\r\n\r\n\f"));
}

TEST_F(PrintTest, EscStopsAfterTheLineInProgressWithoutAFormFeed) {
  // Esc turns up at the sixth poll, with L3 already out whole. L4 is not begun, and the missing
  // "\f" shows that stopping does not eject the page.
  host.key_at_poll(1 + 5, platform::key::kEsc);  // the flush, then five steps
  player::print_listing(player, listing(30), "ORDENA.C");
  EXPECT_EQ(printed(), (std::vector<std::string>{header(1), "", "", "L1", "L2", "L3"}));
}

TEST_F(PrintTest, OtherKeysBeepAndAreConsumed) {
  // Both keys come after the flush at the first poll; a key found by the flush would be dropped
  // without a beep.
  host.key_at_poll(1 + 3, 'x');
  host.key_at_poll(1 + 4, platform::key::kF1);
  const int bells = host.inner.bells();
  player::print_listing(player, listing(10), "ORDENA.C");
  EXPECT_EQ(host.inner.bells(), bells + 2);
  EXPECT_EQ(printed().size(), 2u + 12u + 1u);  // everything, with the form feed
  // A key left waiting here would reach whatever reads the keyboard after the printout.
  EXPECT_FALSE(console.key_waiting());
}

TEST_F(PrintTest, TheBreakKeyStopsThePrintout) {
  // One poll earlier than in the Esc test, and so one line less: L2 is the last.
  host.key_at_poll(1 + 4, platform::key::kBreak);
  player::print_listing(player, listing(30), "ORDENA.C");
  EXPECT_EQ(printed(), (std::vector<std::string>{header(1), "", "", "L1", "L2"}));
}

TEST_F(PrintTest, KeysTypedBeforeThePrintoutAreDropped) {
  // If the flush at the start missed these, Esc would cut the printout short and 'x' would ring
  // the bell.
  host.inner.push_keys({platform::key::kEsc, 'x'});
  const int bells = host.inner.bells();
  player::print_listing(player, listing(3), "ORDENA.C");
  EXPECT_EQ(printed().size(), 2u + 5u + 1u);
  EXPECT_EQ(host.inner.bells(), bells);
}

TEST_F(PrintTest, APrinterThatCannotBeOpenedIsNotReadyAndEscCancels) {
  struct Case {
    const char* what;
    std::optional<std::string> lpt1;  // unset: the spooler, of which PATH has none
  };
  for (const Case& c : {Case{"a device in a missing folder", tmp / "no/such/dir/lpt1"}, Case{"no spooler", std::nullopt}}) {
    // The host serves both rows, so its recorded waits are emptied for the count of one box to
    // hold for each.
    host.waits.clear();
    ScopedEnv device("TIZAMAR_LPT1", c.lpt1);
    // PATH is an existing but empty folder, so the search for a spooler finds nothing; the first
    // row does not depend on it.
    ScopedEnv path("PATH", tmp.mkdir("empty"));
    type_keys({platform::key::kEsc});
    // The -1 is also what attempt gives when a printout goes out, so cancelling ends the printout
    // and nothing more.
    EXPECT_EQ(attempt([&] { player::print_listing(player, listing(3), "ORDENA.C"); }), -1) << c.what;
    ASSERT_EQ(host.waits.size(), 1u) << c.what;
    EXPECT_TRUE(holds(host.waits[0].screen, "- La impresora no está lista")) << c.what;
    EXPECT_FALSE(player.print_active) << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists(tmp / "no"));
}

TEST_F(PrintTest, ReturnOpensThePrinterAgainAndThePrintoutGoesOut) {
  // The first two openings fail and the third succeeds, which takes one Return for each box.
  // Nothing was sent before that, so the file holds a single copy.
  services.printer_unavailable = 2;
  type_keys({platform::key::kReturn, platform::key::kReturn});
  EXPECT_EQ(attempt([&] { player::print_listing(player, listing(3), "ORDENA.C"); }), -1);
  EXPECT_EQ(host.waits.size(), 2u);  // one box for each failed opening
  EXPECT_EQ(printed(), (std::vector<std::string>{header(1), "", "", "L1", "L2", "L3", "", "\f"}));
}

TEST_F(PrintTest, ASpoolerThatEndsWithAnErrorIsNotReadyAfterThePrintoutAndReturnSendsItAgain) {
  struct Case {
    int spooler_status;
    std::vector<platform::KeyCode> keys;  // the answers to the boxes
    std::size_t boxes;
    int copies;  // printouts the spooler took
  };
  // The spooler's status is known when it ends, after it has taken the text. Esc therefore still
  // leaves one copy, and Return sends the whole printout again, making two before Esc answers the
  // second box.
  for (const Case& c : {Case{0, {}, 0, 1}, Case{1, {platform::key::kEsc}, 1, 1},
                        Case{1, {platform::key::kReturn, platform::key::kEsc}, 2, 2}}) {
    ScratchDir spool;
    // The script appends, so that repeated printouts add up in the file, and names cat by its full
    // path because PATH is about to hold just this bin folder.
    spool.script("bin/lp", "/bin/cat >> " + (spool / "taken") + "; exit " + std::to_string(c.spooler_status));
    ScopedEnv device("TIZAMAR_LPT1", std::nullopt);
    ScopedEnv path("PATH", spool / "bin");
    host.waits.clear();
    type_keys(c.keys);
    EXPECT_EQ(attempt([&] { player::print_listing(player, listing(3), "ORDENA.C"); }), -1);
    ASSERT_EQ(host.waits.size(), c.boxes) << c.spooler_status;
    for (const auto& box : host.waits) EXPECT_TRUE(holds(box.screen, "- La impresora no está lista"));
    const std::string taken = spool.read("taken");
    // The spooler gets UTF-8 with bare LF line ends, unlike the device file, which gets code page
    // 437 with CR LF.
    std::string one = cp437::to_utf8(header(1)) + "\n\n\nL1\nL2\nL3\n\n\f";
    std::string all;
    for (int i = 0; i < c.copies; ++i) all += one;
    EXPECT_EQ(taken, all) << c.spooler_status;
  }
}

TEST_F(PrintTest, TheHeaderNamesTheCourseTheFileAndThePage) {
  // \xA0 is á in code page 437, and the escape ends at the g, which is no hexadecimal digit. The
  // header ends in a bare LF here, though it reaches the device file with CR LF.
  EXPECT_EQ(player::print_header("A:\\FUENTES\\X.C", 12),
            std::string("Tizamar - Listado del fichero \"A:\\FUENTES\\X.C\" - Ediciones Tizamar 1991 - p\xA0gina 12\n"));
}

TEST_F(PrintTest, TheWindowSaysWhatPrintsAndHowToStopAndGoesAway) {
  paint_pattern();
  const platform::Screen before = console.screen();
  console.set_attr(0x4E);
  console.move_to(5, 20);
  player::print_listing(player, listing(3), "ORDENA.C");
  ASSERT_FALSE(host.polled.empty());
  const platform::Screen& s = host.polled.front().screen;  // as printing starts
  // Cells hold code page bytes, so they are converted before being compared with UTF-8 text such
  // as "impresión".
  auto text = [&](int col, int row, int length) {
    std::string bytes;
    for (int c = col; c < col + length; ++c) bytes += static_cast<char>(s.at(c, row).ch);
    return cp437::to_utf8(bytes);
  };
  EXPECT_EQ(text(24, 11, 23), "Imprimiendo ORDENA.C...");
  // The 35 letters from column 24 end at column 58, just inside the frame's right side at column
  // 59.
  EXPECT_EQ(text(24, 13, 35), "Pulse Esc para detener la impresión");
  // Widened by a column, so that the last letter stays inside the frame.
  EXPECT_EQ(s.at(22, 10).ch, 0xC9);
  EXPECT_EQ(s.at(59, 10).ch, 0xBB);
  EXPECT_EQ(s.at(59, 13).ch, 0xBA);
  EXPECT_EQ(host.polled.front().cursor.col, 24 + 23);
  EXPECT_EQ(host.polled.front().cursor.row, 11);
  EXPECT_EQ(console.screen(), before);
  EXPECT_EQ(console.attr(), 0x4E);
  EXPECT_EQ(console.col(), 5);
  EXPECT_EQ(console.row(), 20);
}

TEST_F(PrintTest, ALongNameWidensTheWindowUpToTheScreen) {
  const std::string name(40, 'N');
  player::print_listing(player, listing(1), name);
  const platform::Screen& s = host.polled.front().screen;
  EXPECT_EQ(s.at(21, 10).ch, 0xC9);  // moved left to make room
  EXPECT_EQ(s.at(78, 10).ch, 0xBB);
  // "Imprimiendo ", 40 letters and "..." make 55 characters. From column 23 they end at 23 + 54 =
  // 77, next to the frame at 78.
  EXPECT_EQ(s.at(23 + 52, 11).ch, '.');
  EXPECT_EQ(s.at(23 + 54, 11).ch, '.');
  EXPECT_EQ(s.at(78, 11).ch, 0xBA);
  const std::string first = tmp.read("lpt1").substr(0, tmp.read("lpt1").find("\r\n"));
  EXPECT_NE(first.find("\"" + name + "\""), std::string::npos);  // printed whole in the header
}

TEST_F(PrintTest, OutOfPaperAsksAndEscCancelsTheRestOfThePrintout) {
  // On Linux /dev/full opens normally and refuses writes with ENOSPC, so the failure comes while
  // printing and not at the opening.
  ScopedEnv full("TIZAMAR_LPT1", "/dev/full");
  type_keys({platform::key::kEsc});
  EXPECT_EQ(attempt([&] { player::print_listing(player, listing(3), "ORDENA.C"); }), -1);
  ASSERT_EQ(host.waits.size(), 1u);  // one box, then no more writes
  EXPECT_TRUE(holds(host.waits[0].screen, "- La impresora no tiene papel."));
  EXPECT_FALSE(player.print_active);
}

TEST_F(PrintTest, APrinterThatIsNotReadyIsRetriedWithReturn) {
  services.printer_failures = 1;
  // EIO leads to the not-ready box, where a full device leads to the one about paper. After Return
  // the output has no line lost or doubled.
  services.printer_errno = EIO;
  type_keys({platform::key::kReturn});
  EXPECT_EQ(attempt([&] { player::print_listing(player, listing(3), "ORDENA.C"); }), -1);
  ASSERT_EQ(host.waits.size(), 1u);
  EXPECT_TRUE(holds(host.waits[0].screen, "- La impresora no está lista"));
  EXPECT_EQ(printed(), (std::vector<std::string>{header(1), "", "", "L1", "L2", "L3", "", "\f"}));
}

namespace {

// A printer whose reader has stopped reading: a FIFO, full, that nobody empties.
struct StalledPrintTest : PrintTest {
  std::string fifo = tmp / "stalled";
  // The base's lpt1 is set first and this one replaces it; the two are undone in the reverse
  // order.
  ScopedEnv lpt1_fifo{"TIZAMAR_LPT1", fifo};
  int reader = -1;
  int filler = -1;
  void SetUp() override {
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // The reading end has to be opened first: a non-blocking open for writing fails on a FIFO
    // without a reader. It then stays open, so that a full FIFO refuses writes with EAGAIN and not
    // with a broken pipe.
    reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    filler = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'x');
    // Ends when the FIFO is full and the non-blocking write returns -1.
    while (write(filler, block.data(), block.size()) > 0) {
    }
  }
  void TearDown() override {
    close(filler);
    close(reader);
  }
  // What the reader would get once it read again, beyond the bytes that filled it.
  std::string sent_by_printer() {
    std::string all;
    char buffer[4096];
    // The reader is non-blocking, so the loop ends once the FIFO is empty although filler still
    // holds it open.
    for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<std::size_t>(n));
    // Drops the filling; if nothing else came, the search gives npos and the whole string goes.
    // This relies on printed text not beginning with 'x', and a header begins with 'T'.
    all.erase(0, all.find_first_not_of('x'));
    return all.find_first_not_of('x') == std::string::npos ? std::string() : all;
  }
};

}  // namespace

TEST_F(StalledPrintTest, EscStopsAtOnceWhenThePrinterTakesNothingAndIsNotSeenAgain) {
  type_keys({platform::key::kEsc});
  player::print_listing(player, listing(30), "ORDENA.C");
  EXPECT_FALSE(player.print_active);
  // Well short of the ten seconds after which a stalled printer is reported, so it was Esc that
  // ended the wait.
  EXPECT_LT(host.inner.instant_clock().now_ms(), 2000);
  EXPECT_FALSE(console.key_waiting());  // the listing does not get it too
  EXPECT_EQ(sent_by_printer(), "");
}

TEST_F(StalledPrintTest, APrinterThatTakesNothingForTenSecondsIsNotReady) {
  const std::int64_t start = host.inner.instant_clock().now_ms();
  // Half a second past the limit. Pressed earlier, Esc would stop the printout itself and no box
  // would appear.
  host.inner.push_key(platform::key::kEsc, start + 10'500);  // at the box: cancel
  EXPECT_EQ(attempt([&] { player::print_listing(player, listing(3), "ORDENA.C"); }), -1);
  ASSERT_EQ(host.waits.size(), 1u);
  EXPECT_TRUE(holds(host.waits[0].screen, "- La impresora no está lista"));
  EXPECT_GE(host.inner.instant_clock().now_ms(), start + 10'000);
  EXPECT_FALSE(player.print_active);
}

TEST_F(PrintTest, WithASlowPrinterEscStopsAfterTheLineInProgressAndIsConsumed) {
  // The printer takes three bytes at a time, and nothing every other time it is asked.
  auto calls = std::make_shared<int>(0);
  services.printer_writer = [calls](int fd, const char* data, std::size_t size) -> long {
    // Odd calls take nothing and even ones up to three bytes, so the 78 bytes of header and CR LF
    // need at least 26 calls that take some. The count is shared through a pointer, so copies of
    // the writer go on with the same one.
    if (++*calls % 2 == 1) {
      errno = EAGAIN;
      return -1;
    }
    return static_cast<long>(::write(fd, data, std::min<std::size_t>(size, 3)));
  };
  type_keys({platform::key::kEsc});  // a second in: the header is still going out
  player::print_listing(player, listing(30), "ORDENA.C");
  // The header is finished although Esc came in the middle of it, and the blank line after it is
  // not begun.
  EXPECT_EQ(printed(), (std::vector<std::string>{header(1)}));
  EXPECT_TRUE(host.waits.empty());  // no box
  EXPECT_FALSE(console.key_waiting());
}
