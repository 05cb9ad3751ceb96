// Printing a listing: the "Imprimiendo" window, pages of 62 lines, Esc and printer faults.
#include "player/interaction/printing.hpp"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "platform/system/printer.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/errors.hpp"
#include "player/state/player.hpp"
#include "player/screen/primitives.hpp"
#include "player/screen/text.hpp"
#include "player/screen/windows.hpp"

using namespace cp437::literals;

namespace player {

namespace {

constexpr std::string_view kPublisherMark = "Ediciones Tizamar";
constexpr std::string_view kMarkYear = "1991";

// The printer's error code for a fault: 9 is out of paper, 2 not ready.
int error_code_of(platform::PrinterFault fault) { return fault == platform::PrinterFault::kOutOfPaper ? 9 : 2; }

// While the printer takes no more, it is tried again this often, the keyboard watched in between.
constexpr int kPrinterRetryMs = 50;
// A printer that takes nothing for this long is not ready.
constexpr std::int64_t kNotReadyMs = 10'000;

// Sends text without waiting on the printer, watching the keyboard while it takes
// its time: Esc (or the break key) lets the text go out while the printer takes
// it, and drops the rest at once when it takes nothing; other keys beep. A fault,
// or a printer that takes nothing for 10 s, asks the learner to retry or cancel,
// and cancelling stops the printout.
void send(Player& p, platform::Printer& printer, std::string_view text, std::span<const std::size_t> glyphs = {}) {
  auto& clock = p.console.clock();
  platform::PrinterFault fault = printer.write(text, glyphs);
  std::int64_t took_ms = clock.now_ms();
  std::size_t unsent = printer.unsent();
  for (;;) {
    if (fault == platform::PrinterFault::kNone && printer.busy() && clock.now_ms() - took_ms >= kNotReadyMs)
      fault = platform::PrinterFault::kNotReady;
    if (fault != platform::PrinterFault::kNone) {
      if (critical_error_handler(p, error_code_of(fault), CriticalDevice::kPrinter) != CriticalAnswer::kRetry) {
        printer.discard();
        p.print_active = false;
        return;
      }
      fault = printer.retry();
      took_ms = clock.now_ms();
      unsent = printer.unsent();
      continue;
    }
    if (!printer.busy()) return;
    p.console.wait_key_for(kPrinterRetryMs);
    while (key_waiting(p)) {
      if (read_key(p, ShowCursor::kNo) == platform::key::kEsc) p.print_active = false;
      else beep(p);
    }
    fault = printer.retry();
    if (printer.unsent() < unsent) {
      took_ms = clock.now_ms();
      unsent = printer.unsent();
    } else if (!p.print_active && fault == platform::PrinterFault::kNone) {
      printer.discard();
      return;
    }
  }
}

// Opens the printer. One that cannot be opened (no spooler, a device that cannot be
// written) is a printer that is not ready: the learner retries or cancels, and
// cancelling gives nullptr with print_active cleared.
std::unique_ptr<platform::Printer> open_ready(Player& p) {
  for (;;) {
    std::unique_ptr<platform::Printer> printer = p.services.open_printer();
    if (printer) return printer;
    if (critical_error_handler(p, error_code_of(platform::PrinterFault::kNotReady), CriticalDevice::kPrinter) !=
        CriticalAnswer::kRetry)
      return nullptr;
  }
}

// Where the header holds the file name's control codes: a name's bytes are all
// characters, to be printed as such.
std::vector<std::size_t> header_glyphs(std::string_view file_name) {
  const std::size_t name_at = print_header({}, 1).find('"') + 1;
  std::vector<std::size_t> glyphs;
  for (std::size_t i = 0; i < file_name.size(); ++i) {
    const auto code = static_cast<unsigned char>(file_name[i]);
    if (code < 0x20 || code == 0x7F) glyphs.push_back(name_at + i);
  }
  return glyphs;
}

// Every line of the listing in pages, while print_active holds; Esc stops it.
void print_pages(Player& p, platform::Printer& printer, const ListingText& text, const ListingGlyphs& glyphs,
                 std::string_view file_name) {
  int on_page = 0;
  int page = 1;
  flush_keys(p);
  auto line = text.begin();
  auto glyph = glyphs.at.begin();
  std::vector<std::size_t> columns;  // of the line's glyphs
  const std::vector<std::size_t> name_glyphs = header_glyphs(file_name);
  while (p.print_active && line != text.end()) {
    if (on_page == 0) {
      send(p, printer, print_header(file_name, page), name_glyphs);
      if (p.print_active) send(p, printer, "\n");
      on_page = 2;
    } else if (on_page >= kPrintPageLines) {
      send(p, printer, "\f");
      ++page;
      on_page = 0;
    } else {
      const auto index = static_cast<std::size_t>(line - text.begin());
      columns.clear();
      for (; glyph != glyphs.at.end() && glyph->first <= index; ++glyph)
        if (glyph->first == index) columns.push_back(glyph->second);
      send(p, printer, *line + "\n", columns);
      ++line;
      ++on_page;
    }
    while (key_waiting(p)) {
      if (read_key(p, ShowCursor::kNo) == platform::key::kEsc) p.print_active = false;
      else beep(p);
    }
  }
  if (p.print_active) send(p, printer, "\f");
}

}  // namespace

std::string print_header(std::string_view file_name, int page) {
  std::string header;
  header.append("Tizamar - ").append("Listado del fichero"_cp).append(" \"").append(file_name).append("\" - ");
  header.append(kPublisherMark).append(" ").append(kMarkYear).append(" - ").append("página"_cp).append(" ");
  header.append(std::to_string(page)).append("\n");
  return header;
}

void print_listing(Player& p, const ListingText& text, std::string_view file_name, const ListingGlyphs& glyphs) {
  auto& con = p.console;
  const std::uint8_t attr = con.attr();
  const int col = con.col();
  const int row = con.row();

  // Wide enough for both lines: "Pulse Esc..." needs 35 columns, the first line the name's.
  const std::string_view first = "Imprimiendo"_cp;
  const std::string_view second = "Pulse Esc para detener la impresión"_cp;
  const int needed = std::min(75, std::max(static_cast<int>(second.size()), static_cast<int>(first.size() + file_name.size()) + 4));
  const int left = std::min(22, 80 - needed - 4);
  open_window(p, 1, left, 10, left + needed + 4, 15, 1);

  std::string heading = std::string(first) + " " + std::string(file_name) + "...";
  heading.resize(std::min(heading.size(), static_cast<std::size_t>(needed)));
  // The name as the lesson gives it: a control code in it is a character of the name.
  con.write_glyphs(heading);
  const int after_col = con.col();
  const int after_row = con.row();
  new_line(p);
  new_line(p);
  con.write(second);
  con.move_to(after_col, after_row);

  p.print_active = true;
  con.flush();  // the window is in view while the printout goes
  // Once more each time the learner answers Return to a printer that took nothing.
  while (p.print_active) {
    std::unique_ptr<platform::Printer> printer = open_ready(p);
    if (!printer) break;
    print_pages(p, *printer, text, glyphs, file_name);
    const platform::PrinterFault ended = printer->close();
    // A spooler that ended with an error printed nothing: say so, as for a printer
    // that is not ready, now that the whole listing has gone to it.
    if (!p.print_active || ended == platform::PrinterFault::kNone) break;
    critical_error_handler(p, error_code_of(ended), CriticalDevice::kPrinter);
  }

  close_window(p);
  con.set_attr(attr);
  con.move_to(col, row);
}

}  // namespace player
