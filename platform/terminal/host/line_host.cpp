// The linear session's host and its stream of plain lines.
#include "platform/terminal/host/line_host.hpp"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include <unistd.h>

#include "platform/text/cp437.hpp"

namespace platform {

LineStream::LineStream(int in_fd, int out_fd, cp437::Charset charset)
    : in_fd_(in_fd), out_fd_(out_fd), charset_(std::move(charset)), echo_(::isatty(in_fd) == 0) {}

void LineStream::write_bytes(std::string_view bytes) {
  // One write may take only part of the bytes: if 4 of 10 go out, the other 6 are left for the
  // next turn.
  while (!bytes.empty()) {
    const ssize_t n = ::write(out_fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a closed reader: the session goes on unheard
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Every byte is its glyph, a control code too: nothing written acts on the terminal.
void LineStream::write_text(std::string_view cp437_text) {
  std::string out;
  for (char c : cp437_text) {
    const auto b = static_cast<std::uint8_t>(c);
    // The set's own glyph comes first, then a plain letter, then an ASCII shape, and '?' last, so
    // a byte with none of these still shows.
    const std::string_view glyph = charset_.glyph(b);
    if (!glyph.empty()) {
      out += glyph;
    } else if (const char plain = cp437::spanish_plain(cp437::kGlyph[b]); plain != 0) {
      // An accented letter the set lacks as its plain letter; ¿ and ¡ are left out of lines.
      if (plain != ' ') out += plain;
    } else if (const char shape = cp437::ascii_shape(b); shape != 0) {
      out += shape;
    } else {
      out += '?';
    }
  }
  write_bytes(out);
}

void LineStream::write_line(std::string_view cp437_text) {
  write_text(cp437_text);
  // Written as a raw byte, since write_text would turn the line end into a glyph.
  write_bytes("\n");
}

void LineStream::write_prompt(std::string_view cp437_text) { write_text(cp437_text); }

void LineStream::bell() { write_bytes("\a"); }

std::optional<std::string> LineStream::read_line() {
  // Once a read has ended or failed, the descriptor is not read again.
  if (ended_) return std::nullopt;
  std::string bytes;
  bool got_any = false;
  for (;;) {
    char c = 0;
    const ssize_t n = ::read(in_fd_, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended_ = true;
      // A last line without a line end still counts: "abc" and then the end gives "abc", and the
      // next call gives nothing. An empty line gives an empty string.
      if (!got_any) return std::nullopt;
      break;
    }
    got_any = true;
    if (c == '\n') break;
    bytes += c;
  }
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  if (echo_) {
    // Echoed before decoding, so characters the code page lacks still appear.
    write_bytes(bytes);
    write_bytes("\n");
  }
  std::string line;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t length = 1;
    const int code = charset_.decode_to_cp437(std::string_view(bytes).substr(at), length);
    if (code >= 0) line += static_cast<char>(code);
    // Moves on by at least one byte, so the loop ends even if a length of 0 comes back.
    at += std::max<std::size_t>(length, 1);
  }
  return line;
}

LineHost::LineHost(LineStream& stream, ToneOutput output)
    : stream_(stream), speaker_(open_speaker(output, clock_, [this] { stream_.bell(); })) {}

void LineHost::present(const Screen&, const CursorView&, VideoMode) {}

bool LineHost::wait_input(std::deque<KeyCode>&, int timeout_ms) {
  if (timeout_ms < 0) throw std::logic_error("a linear session reads lines, not keys");
  // Queued sound is heard out first; the full timeout then follows.
  speaker_->drain();
  clock_.sleep_ms(timeout_ms);
  return false;
}

}  // namespace platform
