// The lesson loader: a file read into the block of stored lines, with its labels.
#include "player/script/lesson_loader.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/text/cp437.hpp"

namespace player {

namespace {

constexpr std::size_t kReadBufferSize = 8192;

// Eight bytes at a time: whether any is a carriage return, a zero byte or (when
// `high` counts) a byte of 0x80 or above, the bytes the splitting looks at one by one.
bool word_has_special(std::uint64_t w, bool high) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  auto has_zero = [](std::uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
  return has_zero(w) || has_zero(w ^ (kOnes * '\r')) || (high && (w & kHighs) != 0);
}

// The first byte of [from, to) that is not plain: a carriage return, a zero byte or, in UTF-8, a non-ASCII byte.
std::size_t plain_run_end(std::string_view text, std::size_t from, std::size_t to, bool utf8) {
  std::size_t i = from;
  for (; i + 8 <= to; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    if (word_has_special(w, utf8)) break;
  }
  for (; i < to; ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\0' || (utf8 && static_cast<unsigned char>(c) >= 0x80)) break;
  }
  return i;
}

// Whether the text is UTF-8 with characters beyond ASCII: the ASCII runs skipped eight bytes at a time.
bool is_utf8_beyond_ascii(std::string_view text) {
  bool beyond = false;
  for (std::size_t i = 0; i < text.size();) {
    if (i + 8 <= text.size()) {
      std::uint64_t w;
      std::memcpy(&w, text.data() + i, 8);
      if ((w & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    beyond = true;
    if (cp437::next_utf8(text, i) < 0) return false;
  }
  return beyond;
}

// The CP437 byte of a character of the Basic Multilingual Plane, worked out once per character.
char cp437_byte(long u) {
  static std::array<std::int16_t, 0x10000> known{};  // the byte + 1; 0 when not yet known
  if (u < 0) return '?';
  if (u >= 0x10000) {
    const int b = cp437::encode_char_fast(static_cast<char32_t>(u));
    return b < 0 ? '?' : static_cast<char>(b);
  }
  std::int16_t& k = known[static_cast<std::size_t>(u)];
  if (k == 0) {
    const int b = cp437::encode_char_fast(static_cast<char32_t>(u));
    k = static_cast<std::int16_t>((b < 0 ? '?' : b) + 1);
  }
  return static_cast<char>(k - 1);
}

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
  const bool utf8 = is_utf8_beyond_ascii(text);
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

  while (at < text.size()) {
    const void* found = std::memchr(text.data() + at, '\n', text.size() - at);
    const std::size_t line_end = found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
                                       : text.size();
    while (at < line_end) {
      const std::size_t run = plain_run_end(text, at, line_end, utf8);
      if (run - at < 16 && length + (run - at) <= kMaxLineLength && (length > 0 || text[at] != '@')) {
        // A short run between UTF-8 characters: copied here rather than through store.
        for (std::size_t k = at; k < run; ++k) *out++ = text[k];
        length += run - at;
        open = open || run > at;
      } else if (run > at && !store(text.data() + at, run - at)) {
        return false;
      }
      at = run;
      // Carriage returns, a zero byte and UTF-8 characters, one at a time until plain bytes come again.
      while (at < line_end) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c == '\r') {
          ++at;
        } else if (c == 0) {
          open = true;  // a zero byte ends the line: the rest of it is lost
          at = line_end;
        } else if (utf8 && c >= 0x80) {
          // The text is valid UTF-8 (checked above): a two-byte character needs no more checking.
          long u;
          if ((c >> 5) == 6) {
            u = static_cast<long>(((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[at + 1]) & 0x3Fu));
            at += 2;
          } else {
            u = cp437::next_utf8(text, at);
          }
          const char byte = cp437_byte(u);
          if (length < kMaxLineLength && (length > 0 || byte != '@')) {
            *out++ = byte;
            ++length;
            open = true;
          } else if (!store(&byte, 1)) {
            return false;
          }
          // Beyond ASCII, a '?' stands for a character the code page lacks.
          mark_character(lesson.marks, byte, byte == '?', static_cast<std::size_t>(out - 1 - base));
        } else {
          break;
        }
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
  lesson.index_labels();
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
  // A regular file is read straight into the block.
  while (got < length) {
    const long n = file.read(lesson.block.data() + slack + got, length - got);
    if (n == 0) break;
    if (n < 0) {
      if (on_read_error()) continue;
      return LoadFault::kCannotRead;
    }
    got += static_cast<std::size_t>(n);
  }
  buffer = {};

  if (!store_lines(lesson, slack, slack + got)) return LoadFault::kTooManyLabels;
  out = std::move(lesson);
  return LoadFault::kNone;
}

}  // namespace player
