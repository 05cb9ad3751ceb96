// The lesson loader: a file read into the block of stored lines, with its labels.
#include "player/script/lesson_loader.hpp"

#include <array>
#include <new>
#include <string_view>
#include <vector>

#include "platform/system/memory.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/file_text.hpp"

namespace player {

namespace {

// The stored form of a run of comment lines: one apostrophe. Nothing reads a
// comment's text, and one comment line or many run as nothing and end a window's
// measuring alike.
constexpr char kStoredComment = '\'';

// Whether the file line that starts at `from` is a comment line the loader keeps
// as one apostrophe: its first character after blanks is an apostrophe, and it has
// at most 239 bytes (a longer one is stored and cut as any line).
bool is_short_comment(std::string_view text, std::size_t from) {
  const std::size_t feed = text.find('\n', from);
  const std::string_view line = text.substr(from, feed == std::string_view::npos ? std::string_view::npos : feed - from);
  if (line.size() > kMaxLineLength) return false;
  std::size_t first = 0;
  while (first < line.size() && ascii::is_space_or_tab(line[first])) ++first;
  return first < line.size() && line[first] == '\'';
}

// The stored lines as they are filled, one character at a time.
class LineStore {
 public:
  LineStore(Lesson& lesson, std::vector<int>* file_lines) : lesson_(lesson), file_lines_(file_lines) {}

  // Adds one character to the line being filled; a full line goes on as a line of
  // its own, and a line whose first character is @ is a label line. False at the
  // 1001st label line.
  bool put(char byte) {
    if (length_ == kMaxLineLength) end_line();
    if (length_ == 0 && byte == '@') {
      if (label_lines_.size() == kMaxLabels) return false;
      label_lines_.push_back(lesson_.block.size());
    }
    lesson_.block.push_back(byte);
    ++length_;
    open_ = true;
    return true;
  }
  // Offset in the block of the character put last.
  std::size_t last_offset() const { return lesson_.block.size() - 1; }

  // A line is open, though nothing may have gone into it (a zero byte ended it early).
  void open() { open_ = true; }
  bool is_open() const { return open_; }

  // Ends the line being filled, which came from file line `file_line_`.
  void end_line() {
    if (file_lines_ != nullptr) file_lines_->push_back(file_line_);
    lesson_.block.push_back('\0');
    length_ = 0;
    open_ = false;
  }
  void next_file_line() { ++file_line_; }

  // Two zero bytes behind the last line, so walkers that look past it stop at
  // once; then the labels, each pointing at its name inside its line.
  void finish() {
    lesson_.stored_size = lesson_.block.size();
    lesson_.block.push_back('\0');
    lesson_.block.push_back('\0');
    lesson_.labels.clear();
    lesson_.labels.reserve(label_lines_.size());
    for (std::size_t line_at : label_lines_) {
      const char* name = lesson_.block.data() + line_at + 1;
      skip_blanks(name);
      lesson_.labels.push_back(name);
    }
    lesson_.index_labels();
  }

 private:
  Lesson& lesson_;
  std::vector<int>* file_lines_;
  std::vector<std::size_t> label_lines_;  // offsets of the label lines in the block
  std::size_t length_ = 0;                // characters in the line being filled
  bool open_ = false;
  int file_line_ = 1;
};

// Turns a file's bytes into stored lines, by the rules of cp437::FileText (Ctrl-Z
// ends the text, carriage returns are dropped, valid UTF-8 is converted): a line
// feed ends a line, a line is cut after 239 characters, a zero byte ends its line
// (the rest of it is lost), and runs of comment lines are stored as one
// apostrophe. Returns false at the 1001st label line.
bool store_lines(Lesson& lesson, std::string_view bytes, std::vector<int>* file_lines) {
  lesson.block.reserve(bytes.size() + bytes.size() / kMaxLineLength + 4);
  lesson.marks = {};
  const std::string_view text = bytes.substr(0, bytes.find('\x1A'));
  cp437::FileText reader(text);
  LineStore store(lesson, file_lines);

  bool line_start = true;       // the next character starts a file line
  bool after_comment = false;   // the last stored line stands for comment lines
  bool rest_lost = false;       // a zero byte came: the rest of the file line is not stored
  char byte = 0;
  bool converted = false;
  for (;;) {
    if (line_start) {
      line_start = false;
      if (is_short_comment(text, reader.position())) {
        if (!after_comment) {
          store.put(kStoredComment);
          store.end_line();
          after_comment = true;
        }
        // Passes the comment line with its line feed.
        bool more = false;
        while ((more = reader.next(byte, converted)) && !(byte == '\n' && !converted)) {
        }
        if (!more) break;
        store.next_file_line();
        line_start = true;
        continue;
      }
      after_comment = false;
    }
    if (!reader.next(byte, converted)) break;
    if (byte == '\n' && !converted) {
      store.end_line();
      store.next_file_line();
      line_start = true;
      rest_lost = false;
      continue;
    }
    if (rest_lost) continue;
    if (byte == '\0' && !converted) {
      store.open();
      rest_lost = true;
      continue;
    }
    if (!store.put(byte)) return false;
    if (!converted) continue;
    // Beyond ASCII, a control code is a glyph and a '?' stands for a character the code page lacks.
    const auto code = static_cast<unsigned char>(byte);
    if (reader.lost()) lesson.marks.lost.push_back(store.last_offset());
    else if (code < 0x20 || code == 0x7F) lesson.marks.glyphs.push_back(store.last_offset());
  }
  if (store.is_open()) store.end_line();
  store.finish();
  return true;
}

// A file's bytes, in a block that the tests can make fail.
using Bytes = std::vector<char, platform::BlockAllocator<char>>;

// The file's bytes: a regular file up to the length it had when it was opened, a pipe
// or a device to its end. A failed read asks `on_read_error` whether to read again.
bool read_bytes(platform::FileReader& file, const platform::ReadErrorAnswer& on_read_error, Bytes& bytes) {
  const bool sized = file.regular();
  bytes.assign(sized ? static_cast<std::size_t>(file.length()) : 0, '\0');
  std::array<char, 8192> piece;
  std::size_t got = 0;
  while (!sized || got < bytes.size()) {
    const long n = sized ? file.read(bytes.data() + got, bytes.size() - got) : file.read(piece.data(), piece.size());
    if (n == 0) break;
    if (n < 0) {
      if (on_read_error()) continue;
      return false;
    }
    if (!sized) bytes.insert(bytes.end(), piece.data(), piece.data() + n);
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return true;
}

}  // namespace

bool build_lesson_text(std::string_view text, Lesson& lesson, std::vector<int>* file_lines) {
  lesson = Lesson{};
  if (file_lines != nullptr) file_lines->clear();
  return store_lines(lesson, text, file_lines);
}

LoadFault load_lesson_text(Services& services, const std::string& name, Lesson& out,
                           const platform::ReadErrorAnswer& on_read_error) {
  const std::unique_ptr<platform::FileReader> opened = services.open_file(name);
  if (!opened) return LoadFault::kCannotRead;

  // Two allocations, each of which may fail: the file's bytes, then the block of lines.
  Bytes bytes;
  try {
    if (!read_bytes(*opened, on_read_error, bytes)) return LoadFault::kCannotRead;
  } catch (const std::bad_alloc&) {
    return LoadFault::kNoMemory;
  }

  Lesson lesson;
  try {
    if (!store_lines(lesson, std::string_view(bytes.data(), bytes.size()), nullptr)) return LoadFault::kTooManyLabels;
  } catch (const std::bad_alloc&) {
    return LoadFault::kNoMemory;
  }
  out = std::move(lesson);
  return LoadFault::kNone;
}

}  // namespace player
