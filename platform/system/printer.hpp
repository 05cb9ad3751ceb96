// The lpt1 printer: a file or device named by TIZAMAR_LPT1, or a pipe to the print spooler.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Why a write to the printer failed, as a PC printer would say it.
enum class PrinterFault { kNone, kOutOfPaper, kNotReady };

class Printer {
 public:
  // Writes bytes to the printer's descriptor as write(2) does: the count written,
  // or -1 with errno set. ::write unless a caller gives another.
  using Writer = std::function<long(int fd, const char* data, std::size_t size)>;

  // Opens lpt1. When TIZAMAR_LPT1 is set it names a file or device that the printout
  // is appended to, in CP437 with CR LF line ends, as a PC printer takes it. Otherwise
  // the printout goes to the print spooler (lp, else lpr) as UTF-8 with line feeds.
  // Returns nullptr when the printer cannot be opened (no such device, no spooler).
  static std::unique_ptr<Printer> open_lpt1(Writer writer = {});

  // The same on a given device, or on the spooler when `device` is empty.
  static std::unique_ptr<Printer> open(const std::string& device, Writer writer = {});

  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Sends CP437 text: '\n' ends a line, '\f' a page. Nothing waits: what the
  // printer does not take at once stays unsent (busy()), as does the part of the
  // text that did not go out on a fault. retry() sends it, as much as the printer
  // takes now; discard() drops it.
  // The bytes at `glyphs` (offsets into the text, ascending) are characters to
  // print even where their code is a control code: the spooler gets their glyph;
  // a CP437 device, which has no printable byte for them, gets a '?'.
  PrinterFault write(std::string_view cp437_text, std::span<const std::size_t> glyphs = {});
  PrinterFault retry();
  void discard();
  bool busy() const { return !pending_.empty(); }
  std::size_t unsent() const { return pending_.size(); }

  // Closes the device, or ends the spooler's input and waits for it to take the job.
  // kNotReady when the job did not get through: the spooler ended with an error (no
  // print server, no such printer) or the device would not close.
  PrinterFault close();

 private:
  enum class Kind { kDevice, kSpooler };
  Printer(Kind kind, std::string device, Writer writer)
      : kind_(kind), device_(std::move(device)), writer_(std::move(writer)) {}
  bool connect();
  // Closes the descriptor and waits for the spooler; false when either failed.
  bool disconnect();
  PrinterFault send_pending();

  Kind kind_;
  std::string device_;
  Writer writer_;
  int fd_ = -1;
  int spooler_pid_ = -1;
  bool broken_ = false;  // the connection failed: a retry opens it again
  std::string pending_;  // bytes, already in the device's form, not yet written
};

}  // namespace platform
