// LineHost and LineStream: the display of a linear session, which shows no picture, and its lines in and out.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen/host.hpp"
#include "platform/system/clock.hpp"
#include "platform/system/sound.hpp"
#include "platform/system/speaker.hpp"
#include "platform/text/charset.hpp"

namespace platform {

// Plain lines on a terminal left as it is (its own line editing, no escape
// sequence): out, each glyph in the character set's form and a line end; in, one
// line as typed, in code page 437. Written and read a byte at a time through the
// descriptors, so that nothing typed for a program the session starts is read ahead.
class LineStream {
 public:
  LineStream(int in_fd, int out_fd, cp437::Charset charset);

  void write_line(std::string_view cp437_text);
  void write_prompt(std::string_view cp437_text);
  void bell();
  // The next line without its end (a carriage return before it is dropped too);
  // characters the code page lacks are left out. Nothing at the end of the input.
  // Input that is no terminal is echoed.
  std::optional<std::string> read_line();

 private:
  void write_text(std::string_view cp437_text);
  void write_bytes(std::string_view bytes);

  int in_fd_;
  int out_fd_;
  cp437::Charset charset_;
  bool ended_ = false;
  // Lines read from a file or a pipe are written back after their prompt, as a
  // terminal's echo would show them, so that what is written reads as the session went.
  bool echo_ = false;
};

// The host of a linear session: the screen is kept, never shown; nothing takes the
// terminal, so a program started runs on it as it stands. Sounds ring the stream's
// bell (or go to the sound server, as `output` says; nothing under TIZAMAR_SILENT) and
// take their time on the system's clock. Keys are never read from it: the session
// reads lines.
class LineHost final : public Host {
 public:
  LineHost(LineStream& stream, ToneOutput output);

  void present(const Screen& screen, const CursorView& cursor, VideoMode mode) override;
  bool wait_input(std::deque<KeyCode>& keys, int timeout_ms) override;
  void bell() override { stream_.bell(); }
  Clock& clock() override { return clock_; }
  Speaker& speaker() override { return *speaker_; }
  bool has_colour() const override { return false; }
  void release_for_child(const CursorView&) override {}
  void reclaim_after_child() override {}

 private:
  LineStream& stream_;
  SystemClock clock_;
  std::unique_ptr<Speaker> speaker_;
};

}  // namespace platform
