// RawTerminal: standard input and output reached directly, as the example programs use them
// for pixel graphics and for M3's console: raw keys, untranslated output, the terminal given back.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/keycode.hpp"
#include "platform/terminal/terminfo.hpp"
#include "platform/text/charset.hpp"

namespace platform {

// While one is open and standard input is a terminal, keys come unbuffered and
// unechoed and output goes out untranslated (a line feed alone goes down without
// returning to column 1). Ctrl-C and Ctrl-Z keep their usual meaning. The modes
// found at opening, and whatever the restore text undoes, are given back when it
// closes, when the process exits, and on every signal that ends or stops it (and
// taken again when a stopped process goes on). Only one is open at a time.
class RawTerminal {
 public:
  // Standard input and output need not be terminals: then the bytes are read
  // and written as they come, without raw mode.
  static std::unique_ptr<RawTerminal> open();
  ~RawTerminal();
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  // True when standard input and output are terminals.
  bool is_terminal() const { return terminal_; }
  const TerminalDescription& strings() const { return strings_; }
  // The locale's character set, in which the terminal shows text and keys are read.
  const cp437::Charset& charset() const { return charset_; }

  // Written when the terminal is given back, before its modes are restored
  // (for example: show the cursor, leave the alternate screen); and written again
  // when a stopped process goes on (for example: hide the cursor again).
  void set_restore_text(std::string_view restore, std::string_view resume = {});

  // Output is collected and written at flush() and before every wait for keys.
  void write(std::string_view bytes) { out_ += bytes; }
  void flush();

  // Waits up to timeout_ms (negative: without limit, 0: not at all) for keys and
  // appends them. Returns false once standard input has ended.
  bool wait_keys(std::deque<KeyCode>& keys, int timeout_ms);

  // Drops every key waiting: those read already, the bytes held back as the start
  // of a sequence, and whatever the terminal has ready to read.
  void discard_input();

  // Writes `question` and reads the terminal's replies for up to timeout_ms, or
  // until one of them is a device attributes report (CSI ? ... c): every terminal
  // answers a request for those, and answers in order, so a question that ends
  // with one is answered whole when that report is in. Keys typed meanwhile wait
  // for wait_keys. Nothing is asked of what is no terminal.
  std::vector<std::string> ask(std::string_view question, int timeout_ms);

  WindowSize size() const;

  // True once after the process was stopped and went on: the screen may have
  // been overwritten meanwhile.
  bool take_resumed();

 private:
  RawTerminal() = default;
  bool read_ready(std::deque<KeyCode>& keys, int wait_ms);

  bool terminal_ = false;
  bool ended_ = false;
  TerminalDescription strings_;
  cp437::Charset charset_ = cp437::Charset::utf8();
  std::string out_;
  KeyDecoder decoder_;
  std::deque<KeyCode> typed_;  // keys typed while the terminal was asked something
};

}  // namespace platform
