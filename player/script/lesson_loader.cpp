// The lesson loader: a file read into the block of stored lines, with its labels.
#include "player/script/lesson_loader.hpp"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/text/cp437.hpp"

namespace player {

namespace {

constexpr std::size_t kReadBufferSize = 8192;

// Room in front of the file's bytes for the zero bytes that cut lines add; the
// stored lines are written from the block's start and never overtake the bytes
// still to be read (each cut takes at least 239 of them).
std::size_t slack_for(std::size_t length) { return length / kMaxLineLength + 4; }

// Notes what the stored byte at `offset` cannot say for itself: a character read
// from UTF-8 whose code is a control code is a glyph, and a '?' may stand for a
// character the code page lacks.
void mark_character(CharacterMarks& marks, char byte, bool lost, std::size_t offset) {
  const auto code = static_cast<unsigned char>(byte);
  if (lost) marks.lost.push_back(offset);
  else if (code < 0x20 || code == 0x7F) marks.glyphs.push_back(offset);
}

// Turns the bytes at block[raw, raw_end) into stored lines from block[0]. Returns
// false at the 1001st label line. Lines are found with memchr and runs of plain
// bytes copied whole; only carriage returns, zero bytes and UTF-8 sequences are
// taken a character at a time. `file_lines`, when given, gets each stored line's
// line number in the file.
bool store_lines(Lesson& lesson, std::size_t raw, std::size_t raw_end, std::vector<int>* file_lines = nullptr) {
  char* const base = lesson.block.data();
  // The bytes are read ahead of the lines written behind them, in the same block.
  std::string_view text(base + raw, raw_end - raw);
  text = text.substr(0, text.find('\x1A'));  // Ctrl-Z ends the text
  const bool utf8 = cp437::has_non_ascii(text) && cp437::is_valid_utf8(text);
  std::size_t at = utf8 && text.starts_with("\xEF\xBB\xBF") ? 3 : 0;  // a byte-order mark is no text

  std::vector<std::size_t> label_lines;
  lesson.marks = {};
  char* out = base;
  std::size_t length = 0;  // characters in the stored line being filled
  bool open = false;       // a line has been started and not yet ended
  int file_line = 1;
  auto end_piece = [&] {
    if (file_lines != nullptr) file_lines->push_back(file_line);
    *out++ = '\0';
    length = 0;
    open = false;
  };
  // Stores characters; a line longer than 239 characters goes on as a line of its own.
  auto store = [&](const char* from, std::size_t n) {
    while (n > 0) {
      if (length == kMaxLineLength) end_piece();
      if (length == 0 && *from == '@') {
        if (label_lines.size() == kMaxLabels) return false;
        label_lines.push_back(static_cast<std::size_t>(out - base));
      }
      const std::size_t take = std::min(n, kMaxLineLength - length);
      std::memmove(out, from, take);  // behind the reading, perhaps overlapping it
      out += take;
      length += take;
      open = true;
      from += take;
      n -= take;
    }
    return true;
  };
  auto plain = [utf8](char c) { return c != '\r' && c != '\0' && !(utf8 && static_cast<unsigned char>(c) >= 0x80); };

  while (at < text.size()) {
    const void* found = std::memchr(text.data() + at, '\n', text.size() - at);
    const std::size_t line_end = found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
                                       : text.size();
    while (at < line_end) {
      std::size_t run = at;
      while (run < line_end && plain(text[run])) ++run;
      if (run > at && !store(text.data() + at, run - at)) return false;
      at = run;
      if (at == line_end) break;
      const char c = text[at];
      if (c == '\r') {
        ++at;
      } else if (c == '\0') {
        open = true;  // a zero byte ends the line: the rest of it is lost
        at = line_end;
      } else {
        const long u = cp437::next_utf8(text, at);
        const int b = u < 0 ? -1 : cp437::encode_char_fast(static_cast<char32_t>(u));
        const char byte = b < 0 ? '?' : static_cast<char>(b);
        if (!store(&byte, 1)) return false;
        mark_character(lesson.marks, byte, b < 0, static_cast<std::size_t>(out - 1 - base));
      }
    }
    if (found) {
      end_piece();
      ++file_line;
      at = line_end + 1;
    }
  }
  if (open) end_piece();

  lesson.stored_size = static_cast<std::size_t>(out - base);
  // Two zero bytes behind the last line, so walkers that look past it stop at once.
  lesson.block[lesson.stored_size] = '\0';
  lesson.block[lesson.stored_size + 1] = '\0';
  lesson.block.resize(lesson.stored_size + 2);
  lesson.labels.clear();
  lesson.labels.reserve(label_lines.size());
  for (std::size_t line_at : label_lines) {
    const char* name = lesson.block.data() + line_at + 1;
    SkipBlanks(name);
    lesson.labels.push_back(name);
  }
  return true;
}

}  // namespace

bool build_lesson_text(std::string_view text, Lesson& lesson, std::vector<int>* file_lines) {
  lesson = Lesson{};
  if (file_lines != nullptr) file_lines->clear();
  const std::size_t slack = slack_for(text.size());
  lesson.block.assign(slack + text.size() + 2, '\0');
  std::memcpy(lesson.block.data() + slack, text.data(), text.size());
  return store_lines(lesson, slack, slack + text.size(), file_lines);
}

LoadFault load_lesson_text(Services& services, const std::string& name, Lesson& out,
                           const platform::ReadErrorAnswer& on_read_error) {
  const std::unique_ptr<platform::FileReader> opened = services.open_file(name);
  if (!opened) return LoadFault::kCannotRead;
  platform::FileReader& file = *opened;

  std::vector<char> buffer;
  if (services.allocation_fails()) return LoadFault::kNoMemory;
  try {
    buffer.resize(kReadBufferSize);
  } catch (const std::bad_alloc&) {
    return LoadFault::kNoMemory;
  }

  // A regular file is read into a block of its length; a pipe, which has no
  // length, is gathered first and then stored in the same way.
  std::string gathered;
  if (!file.regular()) {
    for (;;) {
      const long n = file.read(buffer.data(), buffer.size());
      if (n == 0) break;
      if (n < 0) {
        if (on_read_error()) continue;
        return LoadFault::kCannotRead;
      }
      gathered.append(buffer.data(), static_cast<std::size_t>(n));
    }
  }
  const std::size_t length = file.regular() ? static_cast<std::size_t>(file.length()) : gathered.size();
  const std::size_t slack = slack_for(length);
  Lesson lesson;
  if (services.allocation_fails()) return LoadFault::kNoMemory;
  try {
    lesson.block.assign(slack + length + 2, '\0');
  } catch (const std::bad_alloc&) {
    return LoadFault::kNoMemory;
  }

  // The bytes go behind the slack; a read error asks on_read_error whether to read again.
  std::size_t got = 0;
  if (!file.regular()) {
    std::memcpy(lesson.block.data() + slack, gathered.data(), length);
    got = length;
    gathered = {};
  }
  while (got < length) {
    const long n = file.read(buffer.data(), std::min(buffer.size(), length - got));
    if (n == 0) break;
    if (n < 0) {
      if (on_read_error()) continue;
      return LoadFault::kCannotRead;
    }
    std::memcpy(lesson.block.data() + slack + got, buffer.data(), static_cast<std::size_t>(n));
    got += static_cast<std::size_t>(n);
  }
  buffer = {};

  if (!store_lines(lesson, slack, slack + got)) return LoadFault::kTooManyLabels;
  out = std::move(lesson);
  return LoadFault::kNone;
}

}  // namespace player
