// The lpt1 printer: a printer file or device in CP437 with CR LF, the spooler pipe, faults and retries.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <optional>

#include "platform/system/printer.hpp"
#include "testing/faults.hpp"
#include "support/scratch_dir.hpp"

using platform::Printer;
using platform::PrinterFault;
using testing_support::ScopedEnv;
using testing_support::ScratchDir;

TEST(PrinterDevice, AppendsCp437WithCarriageReturnLineFeed) {
  ScratchDir tmp;
  const std::string file = tmp.write("lpt1", "before\r\n");
  ScopedEnv lpt1("TIZAMAR_LPT1", file);
  {
    auto printer = Printer::open_lpt1();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->write("a\xA4\n"), PrinterFault::kNone);
    EXPECT_EQ(printer->write("\n\f"), PrinterFault::kNone);
  }
  // The old text stays in front, each line feed gains a carriage return, and the \xA4 byte and the
  // form feed pass unchanged.
  EXPECT_EQ(tmp.read("lpt1"), "before\r\na\xA4\r\n\r\n\f");
}

TEST(PrinterDevice, ThatCannotBeOpenedGivesNoPrinter) {
  ScratchDir tmp;
  const std::string fifo = tmp / "fifo";
  // Opening a FIFO for writing normally blocks until somebody reads it, so an open that waited
  // would hang the test here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  for (const std::string& device : {tmp / "no/such/dir/lpt1", fifo /* nobody reads it: not there */, tmp.path()})
    EXPECT_EQ(Printer::open(device), nullptr) << device;
}

TEST(PrinterDevice, AFullDeviceIsOutOfPaperUntilTheTextIsDropped) {
  // On Linux every write to /dev/full fails with ENOSPC, the error of a full disk.
  auto printer = Printer::open("/dev/full");
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(printer->write("line\n"), PrinterFault::kOutOfPaper);
  EXPECT_EQ(printer->retry(), PrinterFault::kOutOfPaper);
  printer->discard();
  EXPECT_EQ(printer->retry(), PrinterFault::kNone);  // nothing left to send
}

TEST(PrinterDevice, ARetryAfterAFailedWriteSendsTheTextOnce) {
  ScratchDir tmp;
  const std::string file = tmp / "lpt1";
  bool failing = false;
  // Two failures cover the write of "two" and its first retry; the second retry gets through.
  const Printer::Writer two_failures = platform::failing_writes(2, EIO);
  auto printer = Printer::open(file, [&](int fd, const char* data, std::size_t size) {
    return failing ? two_failures(fd, data, size) : static_cast<long>(::write(fd, data, size));
  });
  ASSERT_NE(printer, nullptr);
  ASSERT_EQ(printer->write("one\n"), PrinterFault::kNone);
  failing = true;
  EXPECT_EQ(printer->write("two\n"), PrinterFault::kNotReady);
  EXPECT_EQ(printer->retry(), PrinterFault::kNotReady);
  EXPECT_EQ(printer->retry(), PrinterFault::kNone);  // the device was opened again
  EXPECT_EQ(printer->write("three\n"), PrinterFault::kNone);
  printer->close();
  // "one" survives the reopening, and "two" is there once although it was tried three times.
  EXPECT_EQ(ScratchDir::read_file(file), "one\r\ntwo\r\nthree\r\n");
}

TEST(PrinterSpooler, PipesUtf8WithLineFeedsToLpElseLpr) {
  struct Case {
    std::vector<std::string> programs;  // the spoolers the PATH holds
    std::string used;
  };
  // With both programs present lp wins. Each script writes to a file of its own name, so the file
  // read below shows which one ran.
  for (const Case& c : {Case{{"lp", "lpr"}, "lp"}, Case{{"lpr"}, "lpr"}}) {
    ScratchDir tmp;
    for (const std::string& name : c.programs)
      tmp.script("bin/" + name, "/bin/cat > " + (tmp / name) + "; echo request id is 1 \\(1 file\\)");
    ScopedEnv lpt1("TIZAMAR_LPT1", std::nullopt);
    // PATH holds nothing but the scratch scripts, so a real lp on the machine is never started;
    // the scripts therefore call cat by its full path.
    ScopedEnv path("PATH", tmp / "bin");
    auto printer = Printer::open_lpt1();
    ASSERT_NE(printer, nullptr) << c.used;
    EXPECT_EQ(printer->write("Tizamar - p\xA0gina 1\n\nx\n\f"), PrinterFault::kNone);
    printer->close();  // waits for the spooler to take the job
    // The spooler gets UTF-8, so the CP437 byte \xA0 arrives as á, and line feeds stay without a
    // carriage return.
    EXPECT_EQ(tmp.read(c.used), "Tizamar - página 1\n\nx\n\f") << c.used;
  }
}

TEST(Printer, BytesMarkedAsGlyphsPrintAsCharactersAndTheRestAsTheyAre) {
  ScratchDir tmp;
  tmp.script("bin/lp", "/bin/cat > " + (tmp / "spooled"));
  ScopedEnv path("PATH", tmp / "bin");
  // • and ◙ at 1 and 2 are characters; the tab, the new-line and the form feed controls.
  const std::string text = "a\x07\x0A\tb\n\f";
  // These are byte offsets into the text: the \x0A at 2 is a glyph, while the new-line at 5 still
  // ends a line.
  const std::size_t glyphs[] = {1, 2};
  struct Case {
    const char* what;
    std::optional<std::string> device;
    std::string sent;
  };
  // Sent raw to a device, bytes 7 and 10 would act as bell and line feed, so each marked one
  // becomes a question mark there.
  for (const Case& c : {Case{"spooler", std::nullopt, "a•◙\tb\n\f"}, Case{"device", tmp / "lpt1", "a??\tb\r\n\f"}}) {
    ScopedEnv lpt1("TIZAMAR_LPT1", c.device);
    auto printer = Printer::open_lpt1();
    ASSERT_NE(printer, nullptr) << c.what;
    EXPECT_EQ(printer->write(text, glyphs), PrinterFault::kNone) << c.what;
    printer->close();
    EXPECT_EQ(tmp.read(c.device ? "lpt1" : "spooled"), c.sent) << c.what;
  }
}

TEST(PrinterSpooler, NoSpoolerGivesNoPrinter) {
  ScratchDir tmp;
  // An executable with a similar name does not count as a spooler.
  tmp.script("bin/lpq", "exit 0");
  ScopedEnv lpt1("TIZAMAR_LPT1", std::nullopt);
  ScopedEnv path("PATH", tmp / "bin");
  EXPECT_EQ(Printer::open_lpt1(), nullptr);
}

TEST(PrinterSpooler, ASpoolerThatEndsEarlyMakesThePrinterNotReady) {
  ScratchDir tmp;
  tmp.script("bin/lp", "exit 1");
  ScopedEnv path("PATH", tmp / "bin");
  auto printer = Printer::open("");
  ASSERT_NE(printer, nullptr);
  // Writes go into the pipe until the spooler has gone; then the pipe is broken. The
  // spooler goes once a busy machine lets it run: a line every few milliseconds till
  // then, for what the pipe does not take waits in the printer.
  const std::string line(1024, 'x');
  PrinterFault fault = PrinterFault::kNone;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (fault == PrinterFault::kNone && std::chrono::steady_clock::now() < deadline) {
    fault = printer->write(line);
    if (fault == PrinterFault::kNone) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(fault, PrinterFault::kNotReady);
}

TEST(PrinterSpooler, ClosingSaysWhetherTheSpoolerTookTheJob) {
  struct Case {
    std::string ending;  // how the spooler ends once it has read its input
    PrinterFault fault;
  };
  for (const Case& c : {Case{"exit 0", PrinterFault::kNone}, Case{"exit 2", PrinterFault::kNotReady},
                        Case{"kill -9 $$", PrinterFault::kNotReady}}) {
    ScratchDir tmp;
    // The script reads its input to the end first, so the write succeeds and the bad ending shows
    // only at close.
    tmp.script("bin/lp", "/bin/cat > /dev/null; " + c.ending);
    ScopedEnv path("PATH", tmp / "bin");
    auto printer = Printer::open("");
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->write("x\n"), PrinterFault::kNone);
    EXPECT_EQ(printer->close(), c.fault) << c.ending;
    // A failed job is reported once; closing again gives kNone even after exit 2 or a kill.
    EXPECT_EQ(printer->close(), PrinterFault::kNone) << "closed already";
  }
  ScratchDir tmp;
  auto device = Printer::open(tmp / "lpt1");
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->close(), PrinterFault::kNone);
}
