// The listing viewer: reading the file into lines, the framed view, scrolling, help, print and run keys.
#include "player/script/operands.hpp"
#include "player/interaction/listing.hpp"

#include <algorithm>
#include <new>
#include <optional>

#include "platform/system/files.hpp"
#include "platform/system/environment.hpp"
#include "platform/text/cp437.hpp"
#include "platform/text/file_text.hpp"
#include "player/interaction/errors.hpp"
#include "player/state/player.hpp"
#include "player/interaction/programs.hpp"
#include "player/script/scan.hpp"
#include "player/interaction/going_back.hpp"
#include "player/interaction/linear.hpp"
#include "player/interaction/notebox.hpp"
#include "player/interaction/printing.hpp"
#include "player/screen/primitives.hpp"

using namespace cp437::literals;

namespace player {

namespace {

constexpr int kViewTop = 5;
constexpr int kViewBottom = kViewTop + kListingRows - 1;  // 21
constexpr int kViewLeft = 2;
constexpr int kViewRight = kViewLeft + kListingColumns - 1;  // 79
constexpr int kPageLines = kListingRows - 1;                 // one line of the old page stays in view
constexpr std::size_t kPieceLength = 80;                     // one read of at most 80 characters

struct Viewer {
  Player& p;
  const Listing& listing;
  const WindowType& type;
  int top = 0;  // the line shown on the first row

  int count() const { return static_cast<int>(listing.lines.size()); }
  int last_top() const { return std::max(0, count() - kListingRows); }

  void write_line(int index, int row) {
    // The viewer acts on no control code in a listing: none rings, moves the cursor or breaks the row.
    p.console.move_to(kViewLeft, row);
    p.console.write_glyphs(listing.lines[static_cast<std::size_t>(index)]);
  }

  void redraw() {
    clear_area(p, type.normal_bg, kViewLeft, kViewTop, kViewRight, kViewBottom);
    for (int i = 0; i < kListingRows && top + i < count(); ++i) write_line(top + i, kViewTop + i);
  }
  void scroll_to(int new_top) {
    top = new_top;
    redraw();
  }
  // One line on: the cells move up, and only the new bottom row is written.
  void line_down() {
    p.console.move_rect(platform::Rect{kViewLeft, kViewTop + 1, kViewRight, kViewBottom}, 0, -1);
    ++top;
    clear_area(p, type.normal_bg, kViewLeft, kViewBottom, kViewRight, kViewBottom);
    write_line(top + kListingRows - 1, kViewBottom);
  }
  void line_up() {
    p.console.move_rect(platform::Rect{kViewLeft, kViewTop, kViewRight, kViewBottom - 1}, 0, 1);
    --top;
    clear_area(p, type.normal_bg, kViewLeft, kViewTop, kViewRight, kViewTop);
    write_line(top, kViewTop);
  }
};

// The whole file as listing lines. A read error asks, as for any disk, whether to retry.
Listing read_listing(Player& p, const std::string& name) {
  // File names on this system are UTF-8: canción.c is looked for as such, and each
  // byte of the name as its character. A disk whose names are code page 437 bytes
  // is still read, by the bytes as they are.
  const std::optional<std::string> utf8_found = platform::find_named_file(cp437::to_utf8(name), {p.lesson_dir});
  const std::string path = utf8_found ? *utf8_found : platform::locate_named_file(name, {p.lesson_dir});
  const std::unique_ptr<platform::FileReader> file = p.services.open_file(path);
  if (!file) status_error(p, "No puedo leer el fichero "_cp, name);
  const platform::FileRead read = platform::read_rest(*file, [&p] { return retry_disk_read(p); });
  if (read.status != platform::ReadStatus::kOk) status_error(p, "No puedo leer el fichero "_cp, name);
  try {
    return read_listing_lines(read.bytes);
  } catch (const std::bad_alloc&) {
    status_error(p, "No hay suficiente memoria"_cp);
  }
}

}  // namespace

namespace {

bool is_control_code(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 0x20 || code == 0x7F;
}

// Splits CP437 text into listing lines; `glyph` tells, for each byte of the text,
// whether it came from the file as a character (so a ◙ there is no line end).
Listing split_lines(std::string_view text, const std::vector<bool>& glyph) {
  const auto is_glyph = [&glyph](std::size_t at) { return at < glyph.size() && glyph[at]; };
  Listing listing{ListingText{std::string()}, {}};
  bool previous_ended_line = true;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    std::size_t length = std::min(kPieceLength, text.size() - pos);
    for (std::size_t i = 0; i < length; ++i)
      if (text[start + i] == '\n' && !is_glyph(start + i)) {
        length = i + 1;
        break;
      }
    std::string_view piece = text.substr(start, length);
    pos += length;
    piece = piece.substr(0, piece.find('\0'));  // the stored line ends at its first NUL
    const bool ended_line = !piece.empty() && piece.back() == '\n' && !is_glyph(start + piece.size() - 1);
    if (ended_line) piece.remove_suffix(1);
    piece = piece.substr(0, std::min<std::size_t>(piece.size(), kListingColumns));
    if (!piece.empty() || previous_ended_line) {
      const std::size_t line = listing.lines.size();
      listing.lines.emplace_back(piece);
      for (std::size_t c = 0; c < piece.size(); ++c)
        if (is_glyph(start + c) && is_control_code(piece[c])) listing.glyphs.at.emplace_back(line, c);
    }
    previous_ended_line = ended_line;
  }
  listing.lines.emplace_back();
  return listing;
}

}  // namespace

ListingText split_listing_lines(std::string_view text) { return split_lines(text, {}).lines; }

Listing read_listing_lines(std::string_view file_bytes) {
  cp437::FileText file(file_bytes);
  std::string text;
  std::vector<bool> glyph;
  text.reserve(file_bytes.size());
  glyph.reserve(file_bytes.size());
  char byte = 0;
  bool converted = false;
  while (file.next(byte, converted)) {
    text += byte;
    glyph.push_back(converted);
  }
  return split_lines(text, glyph);
}

bool ListingGlyphs::is_glyph(std::size_t line, std::size_t column) const {
  return std::binary_search(at.begin(), at.end(), std::pair{line, column});
}

namespace {

// The frame over the work area, with the file's name centred in its top border;
// a name too long for the screen is cut, not wrapped over the frame.
void draw_listing_frame(Player& p, const WindowType& type, const std::string& name) {
  auto& con = p.console;
  draw_frame(p, FrameStyle::kSingle, 1, kWorkTop, 80, kWorkBottom, type.frame_fg, type.frame_bg);
  clear_area(p, type.normal_bg, kViewLeft, kViewTop, kViewRight, kViewBottom);
  const int title_col = std::max(1, (76 - static_cast<int>(name.size())) / 2 + 2);
  std::string title = " " + name + " ";
  title.resize(std::min<std::size_t>(title.size(), static_cast<std::size_t>(81 - title_col)));
  con.set_foreground(type.title_fg);
  con.set_background(type.title_bg);
  con.move_to(title_col, kWorkTop);
  con.write_glyphs(title);
}

// Carries out a browsing key: scrolling, help, running the program, printing;
// any other key beeps.
void take_browsing_key(Viewer& view, KeyCode key, const std::string& name, const char* program) {
  Player& p = view.p;
  const bool has_program = *program != '\0';
  const bool can_go_down = view.top + kListingRows < view.count();
  const bool can_go_up = view.top > 0;
  switch (key) {
    case platform::key::kF1:
      show_listing_help(p, has_program ? ListingProgram::kRunnable : ListingProgram::kNone);
      break;
    case platform::key::kDown:
      if (can_go_down) view.line_down();
      break;
    case platform::key::kPgDn:
      if (can_go_down) view.scroll_to(std::min(view.last_top(), view.top + kPageLines));
      break;
    case platform::key::kCtrlPgDn:
      if (can_go_down) view.scroll_to(view.last_top());
      break;
    case platform::key::kUp:
      if (can_go_up) view.line_up();
      break;
    case platform::key::kPgUp:
      if (can_go_up) view.scroll_to(std::max(0, view.top - kPageLines));
      break;
    case platform::key::kCtrlPgUp:
      if (can_go_up) view.scroll_to(0);
      break;
    case 'r':
    case 'R':
      if (has_program) run_program_text(p, program);
      else beep(p);  // nothing to run: a key like any other the viewer does not take
      break;
    case platform::key::kCtrlPrtSc:
      print_listing(p, view.listing.lines, name, view.listing.glyphs);
      flush_keys(p);
      break;
    default:
      beep(p);
  }
}

// Browses the listing until a key that leaves it (Return, Right, Left or Esc), which it returns.
KeyCode browse(Viewer& view, const std::string& name, const char* program) {
  auto& con = view.p.console;
  show_status(view.p, *program != '\0' ? "↑ ↓desplaza texto, R ejecuta, Return continúa, F1=ayuda: "_cp
                                         : "↑ ↓ desplaza texto, Return continúa, F1=ayuda: "_cp);
  const int prompt_col = con.col();
  const int prompt_row = con.row();
  flush_keys(view.p);
  for (;;) {
    const KeyCode key = read_key(view.p, ShowCursor::kYes);
    if (key == platform::key::kReturn || key == platform::key::kRight || key == platform::key::kLeft ||
        key == platform::key::kEsc)
      return key;
    flush_keys(view.p);
    take_browsing_key(view, key, name, program);
    con.move_to(prompt_col, prompt_row);
  }
}

}  // namespace

void view_listing(Player& p, const ListingOperand& read) {
  auto& con = p.console;
  const std::string& name = read.name;
  const char* const program = read.program;
  const WindowType& type = p.scheme.type(read.type);

  platform::CellBlock saved;
  try {
    saved = con.copy_rect(platform::Rect{1, kWorkTop, 80, kWorkBottom});
  } catch (const std::bad_alloc&) {
    script_error(p, "No hay suficiente memoria"_cp);
  }
  const std::uint8_t attr = con.attr();
  const int col = con.col();
  const int row = con.row();

  draw_listing_frame(p, type, name);
  show_status(p, "Un momento, por favor..."_cp);
  const Listing listing = read_listing(p, name);
  Viewer view{p, listing, type};
  con.set_foreground(type.normal_fg);
  con.set_background(type.normal_bg);
  view.redraw();
  const KeyCode key = browse(view, name, program);

  con.paste_rect(saved);
  con.set_attr(attr);
  show_status(p, "");
  if (key == platform::key::kLeft) navigate_back(p, BackTarget::kAnyPrompt, IncludeCurrent::kYes);
  else if (key == platform::key::kEsc) navigate_back(p, BackTarget::kMenu, IncludeCurrent::kYes);
  else con.move_to(col, row);
}

namespace {

// Lines said at a time in a linear session.
constexpr int kLinearPage = 20;

}  // namespace

void linear_view_listing(Player& p, const ListingOperand& read) {
  const std::string& name = read.name;
  const bool has_program = *read.program != '\0';
  say_pending(p);
  const Listing listing = read_listing(p, name);
  // The viewer's empty lines before the first and after the last are no lines of the file.
  const int count = std::max(0, static_cast<int>(listing.lines.size()) - 2);
  say_line(p, std::string("Listado ") + name + ", " + std::to_string(count) + std::string(count == 1 ? " línea:"_cp : " líneas:"_cp));
  int next = 0;
  auto say_page = [&] {
    for (int i = 0; i < kLinearPage && next < count; ++i, ++next) {
      std::string number = std::to_string(next + 1);
      number.insert(0, number.size() < 4 ? 4 - number.size() : 0, ' ');
      say_line(p, number + "  " + listing.lines[static_cast<std::size_t>(next + 1)]);
    }
  };
  say_page();
  KeyCode key = 0;
  for (;;) {
    std::string prompt(next < count ? "(Return: más líneas; q deja el listado"_cp : "Fin del listado. (Return sigue"_cp);
    prompt += has_program ? "; R lo ejecuta) "_cp : ") "_cp;
    p.linear->ask(prompt);
    const std::optional<std::string> line = p.linear->read_line();
    if (!line) leave_player(p, 0);
    key = key_of_line(*line);
    if (key == platform::key::kReturn && next < count) {
      say_page();
      continue;
    }
    if (key == platform::key::kReturn || key == 'q' || key == 'Q' || key == platform::key::kRight ||
        key == platform::key::kLeft || key == platform::key::kEsc)
      break;
    if (key == platform::key::kF1) {
      say_key_words(p, true);
      show_listing_help(p, has_program ? ListingProgram::kRunnable : ListingProgram::kNone);
    } else if ((key == 'r' || key == 'R') && has_program) {
      linear_run_program_text(p, read.program);
    } else {
      p.linear->bell();
    }
  }
  if (key == platform::key::kLeft) navigate_back(p, BackTarget::kAnyPrompt, IncludeCurrent::kYes);
  else if (key == platform::key::kEsc) navigate_back(p, BackTarget::kMenu, IncludeCurrent::kYes);
}

}  // namespace player
