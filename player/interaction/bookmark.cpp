// The course's bookmark: written at each section a lesson marks, read back by the course's menu.
#include "player/interaction/bookmark.hpp"

#include <array>
#include <vector>

#include "platform/system/files.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/notebox.hpp"
#include "player/script/lesson_loader.hpp"
#include "player/state/player.hpp"

using namespace cp437::literals;

namespace player {

namespace {

// Without a slash the path is already a bare name and comes back whole; "curso/uno.txt" gives
// "uno.txt".
std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The j line of `label` in the lesson: its titles, or nullopt.
std::optional<BookmarkOperand> bookmark_line(const Lesson& lesson, std::string_view label) {
  // A j line that is malformed or names another label is passed over, so the first good line for
  // the label wins. The scan uses a copy of `line`, because skip_blanks moves its pointer and
  // next_line must start from the line's beginning.
  for (const char* line = lesson.text(); line < lesson.end(); next_line(line)) {
    const char* s = line;
    if (skip_blanks(s) != 'j') continue;
    BookmarkOperand read = read_bookmark_operand(s + 1);
    if (read.ok && read.label == label) return read;
  }
  return std::nullopt;
}

void report_damaged(Player& p) {
  constexpr std::array<std::string_view, 5> kNote{
      "El marcador de su carpeta de trabajo (.marcador)"_cp,
      "está dañado: no dice una lección y un apartado."_cp,
      "Se borra, y el curso sigue sin él."_cp,
      ""_cp,
      "(Pulse Return para seguir) "_cp,
  };
  note_box(p, kNote, 2, "Aviso:"_cp);
  // Emptying the file is what makes the note appear once: the next read_bookmark finds no text and
  // returns quietly.
  p.services.write_workspace_file(kBookmarkFile, "");
}

}  // namespace

BookmarkOperand read_bookmark_operand(const char* operand) {
  BookmarkOperand read;
  std::vector<std::string> fields;
  std::string_view rest(operand);
  // Empty fields are kept, so the count is always one more than the bars: "a|b" gives two and
  // "a||b" three. Both are refused below, with `ok` still false.
  for (;;) {
    const std::size_t bar = rest.find('|');
    fields.emplace_back(ascii::trimmed(rest.substr(0, bar)));
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  if (fields.size() != 3) return read;
  for (const std::string& f : fields)
    if (f.empty()) return read;
  // The label must be a single word, since bookmark_player_words sets it between blanks among the
  // player's words.
  for (char c : fields[0])
    if (ascii::is_space_or_tab(c)) return read;
  read.ok = true;
  read.label = fields[0];
  read.lesson_title = fields[1];
  read.section_title = fields[2];
  return read;
}

void record_bookmark(Player& p, std::string_view label) {
  // Only the file name is stored; read_bookmark looks it up in the lesson directory and refuses a
  // name holding a slash.
  std::string line = base_name(p.lesson_name);
  line.append(" ").append(label).append("\n");
  p.services.write_workspace_file(kBookmarkFile, line);
}

void read_bookmark(Player& p) {
  // Cleared first, so every early return below leaves no bookmark rather than the previous one.
  p.bookmark.reset();
  const std::optional<std::string> bytes = p.services.read_workspace_file(kBookmarkFile);
  if (!bytes) return;
  const std::string text(ascii::trimmed(std::string_view(*bytes).substr(0, bytes->find('\n'))));
  // One newline is allowed, and only as the last byte: "uno.txt intro\n" passes, while any byte
  // after that newline makes the file damaged.
  const bool one_line = bytes->find('\n') == std::string::npos || bytes->find('\n') + 1 == bytes->size();
  if (text.empty() && one_line) return;
  // The first blank parts the two: "uno.txt intro" gives the file "uno.txt" and the label "intro".
  const std::size_t blank = text.find(' ');
  if (!one_line || blank == std::string::npos) return report_damaged(p);
  const std::string lesson_file = text.substr(0, blank);
  const std::string label(ascii::trimmed(std::string_view(text).substr(blank + 1)));
  if (lesson_file.find('/') != std::string::npos || label.empty()) return report_damaged(p);
  const std::optional<std::string> found = platform::find_named_file(lesson_file, {p.lesson_dir});
  Lesson lesson;
  // The order matters: `found` is dereferenced only when it holds a path, and the label is sought
  // only in a lesson that loaded.
  if (!found || load_lesson_text(p.services, *found, lesson, [] { return false; }) != LoadFault::kNone ||
      lesson.find_label(label) == nullptr)
    return report_damaged(p);
  const std::optional<BookmarkOperand> titles = bookmark_line(lesson, label);
  if (!titles) return report_damaged(p);
  // Filled in only after every check has passed, so p.bookmark never holds a half-verified place.
  Bookmark b;
  b.lesson_file = lesson_file;
  b.label = label;
  b.shown = titles->lesson_title + " - " + titles->section_title;
  p.bookmark = b;
}

std::string bookmark_player_words(const Player& p, std::string_view option_word) {
  std::string words = "--from ";
  // p.bookmark must hold a value here; nothing in this function tests it.
  words.append(p.bookmark->label).append(" ").append(option_word).append(" ").append(p.bookmark->lesson_file);
  return words;
}

}  // namespace player
