// The lesson loader: a file read into the block of stored lines, with its labels.
#include "player/script/lesson_loader.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace player {

namespace {

constexpr std::size_t kReadBufferSize = 8192;

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// The high bit of each byte of `w` that is zero, and of no other.
constexpr std::uint64_t zero_bytes(std::uint64_t w) {
  constexpr std::uint64_t kLows = kOnes * 0x7F;
  return ~(((w & kLows) + kLows) | w) & kHighs;
}

// The bytes the splitting takes one at a time, marked eight at a time: line
// feeds, carriage returns, zero bytes and, in UTF-8, every byte of 0x80 or above.
std::uint64_t special_bytes(std::uint64_t w, bool utf8) {
  return zero_bytes(w) | zero_bytes(w ^ (kOnes * '\n')) | zero_bytes(w ^ (kOnes * '\r')) | (utf8 ? w & kHighs : 0);
}

// The number of bytes in memory order before the lowest marked byte of a word read with memcpy.
unsigned bytes_before_mark(std::uint64_t marks) {
  if constexpr (std::endian::native == std::endian::little) return static_cast<unsigned>(std::countr_zero(marks)) / 8;
  else return static_cast<unsigned>(std::countl_zero(marks)) / 8;
}

// Whether the eight bytes of `w` (read with memcpy on a little-endian machine)
// go on whole UTF-8 of ASCII and two-byte characters (C2-DF and a continuation
// byte): `carry` is 0x80 when the word before ended with such a lead byte, whose
// continuation byte comes first here. Sets `carry` for the next word.
inline bool continues_two_byte_utf8(std::uint64_t w, std::uint64_t& carry) {
  const std::uint64_t high = w & kHighs;
  const std::uint64_t bit6 = (w << 1) & kHighs;
  const std::uint64_t bit5 = (w << 2) & kHighs;
  const std::uint64_t continuation = high & ~bit6;
  const std::uint64_t lead = high & bit6 & ~bit5;
  // C0 and C1 would start overlong forms: their bits 1-4 are all zero.
  const std::uint64_t lead_bits = ((w & (kOnes * 0x1E)) + kOnes * 0x7F) & kHighs;
  // Longer characters, overlong leads, and continuation bytes that do not follow a lead byte.
  const std::uint64_t wrong = (high & bit6 & bit5) | (lead & ~lead_bits) | (continuation ^ ((lead << 8) | carry));
  carry = lead >> 56;
  return wrong == 0;
}

// Whether a block of bytes is whole ASCII and two-byte characters, from the masks
// (a bit a byte) of its bytes above ASCII, from C0, from C2 (lead bytes) and from E0
// (longer characters): every continuation byte follows a lead byte, the first one
// the lead byte that ended the block before when `carry` is 1.
template <typename Mask>
constexpr bool whole_two_byte_block(unsigned high, unsigned from_c0, unsigned lead, unsigned longer, unsigned carry) {
  const auto continuation = static_cast<Mask>(high & ~from_c0);
  return longer == 0 && (from_c0 & ~lead) == 0 && continuation == static_cast<Mask>((lead << 1) | carry);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define TIZAMAR_UTF8_AVX2 1
// The sixteen-byte check below, thirty-two bytes at a time, where the processor
// has AVX2: from `i` up to the first block of anything but ASCII and two-byte
// characters. Returns where the checking is to go on (the lead byte of a
// character the last block left open), and sets `beyond` when it met any byte
// above ASCII.
__attribute__((target("avx2"))) std::size_t pass_two_byte_utf8_avx2(const unsigned char* s, std::size_t i,
                                                                   std::size_t n, bool& beyond) {
  unsigned carry = 0;  // 1 when the block before ended with a lead byte
  unsigned highs = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const auto high = static_cast<unsigned>(_mm256_movemask_epi8(bytes));
    if ((high | carry) == 0) continue;  // ASCII
    const auto from_c0 =
        high & static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(-65))));
    const auto lead = high & static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(-63))));
    const auto longer =
        high & static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(-33))));
    if (!whole_two_byte_block<std::uint32_t>(high, from_c0, lead, longer, carry)) break;
    carry = lead >> 31;
    highs |= high;
  }
  beyond = beyond || highs != 0;
  return carry != 0 ? i - 1 : i;
}
#endif

// Whether the text is UTF-8 with characters beyond ASCII. Blocks of ASCII and
// two-byte characters pass thirty-two, sixteen or eight bytes at a time; from a
// block with anything else one character is checked by next_utf8, and the blocks
// go on after it.
bool is_utf8_beyond_ascii(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  bool beyond = false;
#if defined(TIZAMAR_UTF8_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
#endif
  for (std::size_t i = 0; i < n;) {
#if defined(TIZAMAR_UTF8_AVX2)
    if (avx2) i = pass_two_byte_utf8_avx2(s, i, n, beyond);
#endif
#if defined(__SSE2__)
    {
      // Sixteen bytes at a time, as signed bytes: continuation bytes are -128 to
      // -65, lead bytes of two-byte characters -62 to -33 (C0 and C1, -64 and -63,
      // would start overlong forms), longer characters' -32 and up.
      unsigned carry = 0;  // 1 when the sixteen before ended with a lead byte
      unsigned highs = 0;
      for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        if ((high | carry) == 0) continue;  // ASCII
        const auto above = [&](char floor) {
          return high & static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(floor))));
        };
        const unsigned from_c0 = above(-65), lead = above(-63), longer = above(-33);
        if (!whole_two_byte_block<std::uint16_t>(high, from_c0, lead, longer, carry)) break;
        carry = lead >> 15;
        highs |= high;
      }
      beyond = beyond || highs != 0;
      if (carry != 0) --i;  // back to the lead byte whose character the last sixteen left open
      if (i >= n) break;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
      std::uint64_t carry = 0;
      std::uint64_t highs = 0;
      for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s + i, 8);
        if ((w & kHighs) == 0 && carry == 0) continue;  // ASCII
        std::uint64_t next_carry = carry;
        if (!continues_two_byte_utf8(w, next_carry)) break;
        carry = next_carry;
        highs |= w & kHighs;
      }
      beyond = beyond || highs != 0;
      if (carry != 0) --i;  // back to the lead byte whose character the last word left open
      if (i >= n) break;
    }
    if (s[i] < 0x80) {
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

// Set in an entry of two_byte_characters() whose byte is to be marked: a control
// code that came as a character, or a '?' for a character the code page lacks.
constexpr std::uint16_t kMarked = 0x100;

// The CP437 bytes of the characters of two UTF-8 bytes, U+0080 to U+07FF, by code,
// each in the low byte of its entry, with kMarked where the byte needs a mark.
const std::array<std::uint16_t, 0x800>& two_byte_characters() {
  static const std::array<std::uint16_t, 0x800> table = [] {
    std::array<std::uint16_t, 0x800> t{};
    for (long u = 0x80; u < 0x800; ++u) {
      const auto code = static_cast<unsigned char>(cp437_byte(u));
      const bool marked = code < 0x20 || code == 0x7F || code == '?';
      t[static_cast<std::size_t>(u)] = static_cast<std::uint16_t>(code | (marked ? kMarked : 0));
    }
    return t;
  }();
  return table;
}

// The table's entry for the two-byte character whose lead byte is at `lead`.
inline std::uint16_t two_byte_entry(const std::array<std::uint16_t, 0x800>& table, const unsigned char* lead) {
  return table[((lead[0] & 0x1Fu) << 6) | (lead[1] & 0x3Fu)];
}

// Room in the block beyond the file's length: the zero bytes that cut lines add
// (each cut takes at least 239 bytes), and sixteen bytes more, as lines are
// written sixteen bytes at a time. When the file's bytes are read into the block
// itself, behind this room, the lines written from the block's start stay that
// far behind the bytes still to be read.
constexpr std::size_t kWordGap = 16;
std::size_t slack_for(std::size_t length) { return length / kMaxLineLength + kWordGap + 4; }

// The stored form of a run of comment lines: one apostrophe. Nothing reads a
// comment's text, and one comment line or many run as nothing and end a window's
// measuring alike, so the notes of a large lesson cost neither memory nor time.
constexpr char kStoredComment = '\'';

// Notes what the stored byte at `offset` cannot say for itself: a character read
// from UTF-8 whose code is a control code is a glyph, and a '?' may stand for a
// character the code page lacks.
__attribute__((noinline)) void mark_character(CharacterMarks& marks, char byte, bool lost, std::size_t offset) {
  const auto code = static_cast<unsigned char>(byte);
  if (lost) marks.lost.push_back(offset);
  else if (code < 0x20 || code == 0x7F) marks.glyphs.push_back(offset);
}

// Turns the bytes of `raw` into stored lines from block[0]; `raw` is a mapped
// file, or the file's bytes read into the same block behind room of
// slack_for(raw.size()). Returns false at the 1001st label line. Inside a line,
// plain bytes are copied many at a time and two-byte characters converted
// between them; line starts, the cut, zero bytes and longer characters are taken
// one at a time, and comment lines that need no cut are passed at once.
// `file_lines`, when given, gets each stored line's line number in the file.
bool store_lines(Lesson& lesson, std::string_view raw, std::vector<int>* file_lines = nullptr) {
  char* const base = lesson.block.data();
  std::string_view text = raw.substr(0, raw.find('\x1A'));  // Ctrl-Z ends the text
  const bool utf8 = is_utf8_beyond_ascii(text);
  const char* const in = text.data();
  const std::size_t n = text.size();
  std::size_t at = utf8 && text.starts_with("\xEF\xBB\xBF") ? 3 : 0;  // a byte-order mark is no text

  std::vector<std::size_t> label_lines;
  lesson.marks = {};
  char* out = base;
  std::size_t length = 0;  // characters in the stored line being filled
  bool open = false;       // a line has been started and not yet ended
  int file_line = 1;
  std::size_t line_start = at;  // where the file line being read began
  // The helpers below are inlined so that the loop's cursors stay in registers.
  auto end_piece = [&]() __attribute__((always_inline)) {
    if (file_lines != nullptr) file_lines->push_back(file_line);
    *out++ = '\0';
    length = 0;
    open = false;
  };
  // Stores one character: a full line goes on as a line of its own, and a line
  // whose first character is @ is a label line.
  auto put = [&](char byte) __attribute__((always_inline)) {
    if (length == kMaxLineLength) end_piece();
    if (length == 0 && byte == '@') {
      if (label_lines.size() == kMaxLabels) return false;
      label_lines.push_back(static_cast<std::size_t>(out - base));
    }
    *out++ = byte;
    ++length;
    open = true;
    return true;
  };
  // Takes the byte at `at`, or the UTF-8 character that starts there, by every rule.
  auto step = [&]() __attribute__((always_inline)) {
    const auto c = static_cast<unsigned char>(in[at]);
    if (c == '\n') {
      end_piece();
      ++file_line;
      line_start = ++at;
    } else if (c == '\r') {
      ++at;
    } else if (c == 0) {
      open = true;  // a zero byte ends the line: the rest of it is lost
      const void* line_feed = std::memchr(in + at, '\n', n - at);
      at = line_feed ? static_cast<std::size_t>(static_cast<const char*>(line_feed) - in) : n;
    } else if (utf8 && c >= 0x80) {
      // The text was checked above: a two-byte character needs no more checking.
      long u;
      if ((c >> 5) == 6) {
        u = static_cast<long>(((c & 0x1Fu) << 6) | (static_cast<unsigned char>(in[at + 1]) & 0x3Fu));
        at += 2;
      } else {
        u = cp437::next_utf8(text, at);
      }
      const char byte = cp437_byte(u);
      if (!put(byte)) return false;
      // Beyond ASCII, a '?' stands for a character the code page lacks.
      mark_character(lesson.marks, byte, byte == '?', static_cast<std::size_t>(out - 1 - base));
    } else {
      if (!put(static_cast<char>(c))) return false;
      ++at;
    }
    return true;
  };

  const std::array<std::uint16_t, 0x800>& two_byte = two_byte_characters();
  // A two-byte character whose lead byte is at `at`, converted and stored.
  auto put_two_byte = [&]() __attribute__((always_inline)) {
    const std::uint16_t entry = two_byte_entry(two_byte, reinterpret_cast<const unsigned char*>(in + at));
    const auto byte = static_cast<char>(entry);
    *out++ = byte;
    ++length;
    open = true;
    at += 2;
    if ((entry & kMarked) != 0) mark_character(lesson.marks, byte, byte == '?', static_cast<std::size_t>(out - 1 - base));
  };
  // Where the reading goes on behind the comment line that starts at `from`, a
  // file line's start, when that line has at most 239 bytes (so at most 239
  // characters, and no cut): behind its line feed, or at the end of the text.
  // kNotComment for any other line.
  constexpr std::size_t kNotComment = static_cast<std::size_t>(-1);
  auto comment_end = [&](std::size_t from) __attribute__((always_inline)) {
    const std::size_t window = std::min(n - from, kMaxLineLength + 1);
    std::size_t first = from;
    while (first < from + window && ascii::is_space_or_tab(in[first])) ++first;
    if (first == from + window || in[first] != '\'') return kNotComment;
    const auto* line_feed = static_cast<const char*>(std::memchr(in + from, '\n', window));
    if (line_feed == nullptr) return n - from > kMaxLineLength ? kNotComment : n;
    return static_cast<std::size_t>(line_feed - in) + 1;
  };
  // Such a comment line, and those right behind it, run as nothing, one or many:
  // they are stored as one apostrophe, numbered as the first of them.
  auto pass_comments = [&]() __attribute__((always_inline)) {
    std::size_t next = comment_end(at);
    if (next == kNotComment) return false;
    *out++ = kStoredComment;
    end_piece();
    do {
      if (in[next - 1] == '\n') ++file_line;
      at = line_start = next;
    } while (at < n && (in[at] == '\'' || ascii::is_space_or_tab(in[at])) && (next = comment_end(at)) != kNotComment);
    return true;
  };
  while (at < n) {
    if (at == line_start && (in[at] == '\'' || ascii::is_space_or_tab(in[at])) && pass_comments()) continue;
#if defined(__SSE2__)
    // In a line with room for sixteen more characters, sixteen bytes at a time.
    // The bytes up to the first line end, carriage return, zero byte or character
    // of three or four bytes are plain bytes and two-byte characters: the runs
    // between the two-byte characters are copied sixteen bytes at a time (the bytes
    // past a run land behind the reading, on room the next bytes overwrite), each
    // character converted by the table between them. A line that starts with @ or
    // a byte above ASCII, and the byte that stops the sixteen, go to the
    // one-character path.
    if (length + 16 <= kMaxLineLength && at + 32 <= n &&
        (length > 0 || (in[at] != '@' && static_cast<unsigned char>(in[at]) < 0x80))) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
      const __m128i controls = _mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))),
          _mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
      unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(controls));
      unsigned leads = 0;
      if (utf8) {
        // As signed bytes, lead bytes are -64 and up, and those of longer characters -32 and up.
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        leads = high & static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-65))));
        stops |= high & static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-33))));
      }
      if ((stops | leads) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
        out += 16;
        at += 16;
        length += 16;
        open = true;
        continue;
      }
      // The bytes taken here: up to the first stop, and short of a lead byte whose
      // continuation is in the next sixteen.
      unsigned take = stops == 0 ? 16u : static_cast<unsigned>(std::countr_zero(stops));
      const bool stopped = take < 16;
      leads &= (1u << take) - 1;
      if (take == 16 && (leads & 0x8000u) != 0) {
        take = 15;
        leads &= 0x7FFFu;
      }
      if (take > 0) {
        // Local cursors, so that the loop keeps them in registers.
        const auto* const from = reinterpret_cast<const unsigned char*>(in + at);
        char* o = out;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), bytes);
        const unsigned chunk_leads = leads;
        unsigned done = 0;     // bytes of `from` taken
        unsigned entries = 0;  // the table entries met, or-ed: kMarked when one needs a mark
        while (leads != 0) {
          const unsigned lead = static_cast<unsigned>(std::countr_zero(leads));
          leads &= leads - 1;
          o += lead - done;
          const std::uint16_t entry = two_byte_entry(two_byte, from + lead);
          *o++ = static_cast<char>(entry);
          entries |= entry;
          done = lead + 2;
          _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done)));
        }
        o += take - done;
        if ((entries & kMarked) != 0) [[unlikely]] {
          // The characters again, to find where the marked ones were stored.
          char* stored = out;
          unsigned taken = 0;
          for (unsigned l = chunk_leads; l != 0; l &= l - 1) {
            const unsigned lead = static_cast<unsigned>(std::countr_zero(l));
            stored += lead - taken;
            if ((two_byte_entry(two_byte, from + lead) & kMarked) != 0)
              mark_character(lesson.marks, *stored, *stored == '?', static_cast<std::size_t>(stored - base));
            ++stored;
            taken = lead + 2;
          }
        }
        length += static_cast<std::size_t>(o - out);
        out = o;
        at += take;
        open = true;
      }
      if (stopped && in[at] == '\n') {
        end_piece();
        ++file_line;
        line_start = ++at;
        continue;
      }
      if (stopped && !step()) return false;
      continue;
    }
#endif
    // Inside a line with room for nine more characters, plain bytes go eight at a
    // time and a two-byte UTF-8 character after them at once; the whole word is
    // written even when fewer of its bytes count, the rest landing behind the
    // reading on room the next bytes overwrite.
    if (length > 0 && length + 9 <= kMaxLineLength && at + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, in + at, 8);
      const std::uint64_t marks = special_bytes(word, utf8);
      std::memcpy(out, &word, 8);
      if (marks == 0) {
        out += 8;
        at += 8;
        length += 8;
        continue;
      }
      const std::size_t plain = bytes_before_mark(marks);
      out += plain;
      at += plain;
      length += plain;
      const auto c = static_cast<unsigned char>(in[at]);
      if (utf8 && (c >> 5) == 6) {
        put_two_byte();
        continue;
      }
    }
    if (!step()) return false;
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
    skip_blanks(name);
    lesson.labels.push_back(name);
  }
  lesson.index_labels();
  return true;
}

}  // namespace

bool build_lesson_text(std::string_view text, Lesson& lesson, std::vector<int>* file_lines) {
  lesson = Lesson{};
  if (file_lines != nullptr) file_lines->clear();
  lesson.block.resize(text.size() + slack_for(text.size()) + 2);
  return store_lines(lesson, text, file_lines);
}

LoadFault load_lesson_text(Services& services, const std::string& name, Lesson& out,
                           const platform::ReadErrorAnswer& on_read_error) {
  const std::unique_ptr<platform::FileReader> opened = services.open_file(name);
  if (!opened) return LoadFault::kCannotRead;
  platform::FileReader& file = *opened;

  std::vector<char, platform::BlockAllocator<char>> buffer;
  try {
    buffer.resize(kReadBufferSize);
  } catch (const std::bad_alloc&) {
    return LoadFault::kNoMemory;
  }

  // A regular file is mapped and its lines stored from the mapping; one that
  // cannot be mapped is read into the block behind the room its lines need, and
  // a pipe, which has no length, is gathered first.
  const platform::MappedBytes mapped = file.map_whole();
  std::string gathered;
  if (mapped.empty() && !file.regular()) {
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
  const std::size_t length = !mapped.empty() ? mapped.bytes().size()
                             : file.regular() ? static_cast<std::size_t>(file.length())
                                              : gathered.size();
  const std::size_t slack = slack_for(length);
  Lesson lesson;
  try {
    // Left unfilled: the pages the lines never reach are never touched.
    lesson.block.resize(slack + length + 2);
  } catch (const std::bad_alloc&) {
    return LoadFault::kNoMemory;
  }

  std::string_view raw = mapped.bytes();
  if (mapped.empty()) {
    // The bytes go behind the slack; a read error asks on_read_error whether to read again.
    char* const into = lesson.block.data() + slack;
    std::size_t got = 0;
    if (!file.regular()) {
      std::memcpy(into, gathered.data(), length);
      got = length;
      gathered = {};
    }
    while (got < length) {
      const long n = file.read(into + got, length - got);
      if (n == 0) break;
      if (n < 0) {
        if (on_read_error()) continue;
        return LoadFault::kCannotRead;
      }
      got += static_cast<std::size_t>(n);
    }
    raw = std::string_view(into, got);
  }
  buffer = {};

  if (!store_lines(lesson, raw)) return LoadFault::kTooManyLabels;
  out = std::move(lesson);
  return LoadFault::kNone;
}

}  // namespace player
