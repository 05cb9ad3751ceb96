// The console's writing rules, rectangle operations, keyboard buffer and cursor shape.
#include "console.hpp"

#include <algorithm>
#include <cstddef>


namespace platform {

Console::Console(Host& host) : host_(host) { screen_.fill(Cell{' ', 0x07}); }

// Every operation that alters the picture ends here. On the kBios path the change is shown at
// once; otherwise it stays in screen_ until something flushes, such as a wait for a key, a bell or
// a sleep.
void Console::changed() {
  if (path_ == OutputPath::kBios) flush();
}

CursorView Console::cursor_view() const {
  return CursorView{col_, row_, (shape_start_ & 0x20) == 0, reading_col_, reading_row_};
}

void Console::flush() { host_.present(screen_, cursor_view(), mode_); }

void Console::set_reading_position(int col, int row) {
  if (!Screen::contains(col, row)) col = row = 0;
  reading_col_ = col;
  reading_row_ = row;
}

void Console::move_to(int col, int row) {
  // A position off the screen leaves the cursor where it was. This keeps col_ and row_ always
  // valid, and put_char and put_glyph index screen_ with them unchecked.
  if (!Screen::contains(col, row)) return;
  col_ = col;
  row_ = row;
  changed();
}

void Console::put_char(std::uint8_t ch) {
  switch (ch) {
    case 7:
      bell();
      return;
    case 8:
      // Backspace only moves the cursor; the character stays, and column 1 is the limit.
      if (col_ > 1) --col_;
      break;
    case 10:
      if (row_ < Screen::kRows) {
        ++row_;
      } else {
        // On the last row the cursor stays put and rows 2-25 move up by one. move_rect leaves the
        // old bottom row in place, so it must then be filled, in the current attribute. The column
        // is kept, as only code 13 resets it.
        move_rect(Rect{1, 2, Screen::kCols, Screen::kRows}, 0, -1);
        fill_rect(Rect{1, Screen::kRows, Screen::kCols, Screen::kRows}, Cell{' ', attr_});
      }
      break;
    case 13:
      col_ = 1;
      break;
    default:
      screen_.at(col_, row_) = Cell{ch, attr_};
      col_ = col_ == Screen::kCols ? 1 : col_ + 1;
  }
  changed();
}

// Unlike put_char, this draws codes 7, 8, 10 and 13 as characters instead of obeying them.
void Console::put_glyph(std::uint8_t ch) {
  screen_.at(col_, row_) = Cell{ch, attr_};
  col_ = col_ == Screen::kCols ? 1 : col_ + 1;
  changed();
}

void Console::put_glyphs(std::string_view chars) {
  if (chars.empty()) return;
  if (path_ == OutputPath::kBios) {
    // Each character reaches the display on its own, as put_glyph sends it.
    for (char c : chars) put_glyph(static_cast<std::uint8_t>(c));
    return;
  }
  const std::uint8_t attr = attr_;  // held here: the cells' bytes could alias the member
  while (!chars.empty()) {
    // Up to the end of the row; column 80 wraps to column 1 of the same row.
    const std::size_t room = static_cast<std::size_t>(Screen::kCols - col_ + 1);
    const std::size_t n = std::min(room, chars.size());
    Cell* cell = &screen_.at(col_, row_);
    for (std::size_t i = 0; i < n; ++i) {
      cell[i].ch = static_cast<std::uint8_t>(chars[i]);
      cell[i].attr = attr;
    }
    col_ = n == room ? 1 : col_ + static_cast<int>(n);
    chars.remove_prefix(n);
  }
  changed();
}

void Console::write(std::string_view text) {
  const OutputPath path = path_;
  // While the path is kDirect, changed() does nothing for the single characters. The real path has
  // to be back before the last changed(), or a kBios console would not show the text. A bell in
  // the text still flushes midway.
  path_ = OutputPath::kDirect;  // one update for the whole text on either path
  for (char c : text) put_char(static_cast<std::uint8_t>(c));
  path_ = path;
  changed();
}

void Console::write_glyphs(std::string_view text) {
  const OutputPath path = path_;
  path_ = OutputPath::kDirect;
  for (char c : text) put_glyph(static_cast<std::uint8_t>(c));
  path_ = path;
  changed();
}

// A rectangle wholly off the screen comes out with right < left or bottom < top, so the callers'
// loops don't run.
static Rect clip(const Rect& r) {
  return Rect{std::max(r.left, 1), std::max(r.top, 1), std::min(r.right, Screen::kCols),
              std::min(r.bottom, Screen::kRows)};
}

CellBlock Console::copy_rect(const Rect& r) const {
  CellBlock block{r, {}};
  // The size is clamped before the cast because an inverted rectangle has a negative width or
  // height, which would turn into a huge reservation.
  block.cells.reserve(static_cast<std::size_t>(std::max(0, r.width()) * std::max(0, r.height())));
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col)
      block.cells.push_back(Screen::contains(col, row) ? screen_.at(col, row) : Cell{' ', 0x07});
  return block;
}

void Console::paste_rect(const CellBlock& block) {
  const Rect& r = block.rect;
  std::size_t i = 0;
  // The index advances for cells off the screen too, in step with copy_rect, which stores a blank
  // for each of them. If the block holds too few cells, the rest of the rectangle is left as it
  // was.
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col, ++i)
      if (Screen::contains(col, row) && i < block.cells.size()) screen_.at(col, row) = block.cells[i];
  changed();
}

void Console::fill_rect(const Rect& r, Cell cell) {
  const Rect c = clip(r);
  for (int row = c.top; row <= c.bottom; ++row)
    for (int col = c.left; col <= c.right; ++col) screen_.at(col, row) = cell;
  changed();
}

void Console::recolour_rect(const Rect& r, std::uint8_t attr) {
  const Rect c = clip(r);
  for (int row = c.top; row <= c.bottom; ++row)
    for (int col = c.left; col <= c.right; ++col) screen_.at(col, row).attr = attr;
  changed();
}

void Console::move_rect(const Rect& r, int dx, int dy) {
  // Working from a copy lets source and destination overlap in any direction. Cells the move
  // uncovers keep their old contents, so a caller that wants them empty fills them afterwards.
  CellBlock block = copy_rect(r);
  block.rect = Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  // Cells that came from off the screen are not written to it.
  std::size_t i = 0;
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col, ++i)
      if (Screen::contains(col, row) && Screen::contains(col + dx, row + dy))
        screen_.at(col + dx, row + dy) = block.cells[i];
  changed();
}

void Console::clear_screen() {
  screen_.fill(Cell{' ', attr_});
  col_ = 1;
  row_ = 1;
  changed();
}

void Console::set_cursor_visible(bool visible) {
  // Without this return, hiding twice would save 0x20 as the shape, and showing the cursor again
  // would leave it hidden.
  if (visible == cursor_visible_) return;
  if (!visible) {
    saved_shape_start_ = shape_start_;
    saved_shape_end_ = shape_end_;
    shape_start_ = 0x20;
  } else {
    shape_start_ = saved_shape_start_;
    shape_end_ = saved_shape_end_;
  }
  cursor_visible_ = visible;
  changed();
}

void Console::pump(int timeout_ms) {
  // Only a wait shows the picture: a look at the keys (key_waiting, flush_keys) sends nothing.
  if (timeout_ms != 0) flush();
  std::deque<KeyCode> fresh;
  host_.wait_input(fresh, timeout_ms);
  for (KeyCode k : fresh) {
    if (k == key::kBreak) {
      if (break_hook_) break_hook_();
    } else {
      keys_.push_back(k);
    }
  }
}

KeyCode Console::read_key() {
  for (;;) {
    while (keys_.empty()) pump(-1);
    const KeyCode k = keys_.front();
    keys_.pop_front();
    if (k != key::kCtrlQ || !quit_hook_ || in_quit_hook_) return k;
    // The hook asks its own question, whose keys come through here as plain keys.
    struct InHook {
      bool& flag;
      explicit InHook(bool& f) : flag(f) { flag = true; }
      ~InHook() { flag = false; }
    } in_hook(in_quit_hook_);
    quit_hook_();
  }
}

bool Console::key_waiting() {
  if (keys_.empty()) pump(0);
  return !keys_.empty();
}

// Clearing once would miss keys the host has still to deliver, so it polls again until a poll
// brings none. Breaks met on the way still run the hook.
void Console::flush_keys() {
  while (key_waiting()) keys_.clear();
}

bool Console::wait_key_for(std::int64_t ms) {
  if (!keys_.empty()) return true;
  // Needed because pump(0), used when ms is zero or negative, would not show the picture.
  flush();
  const std::int64_t end = clock().now_ms() + std::max<std::int64_t>(ms, 0);
  for (;;) {
    const std::int64_t left = end - clock().now_ms();
    // The deadline is fixed, so a wait cut short by a break resumes with only the time left. The
    // clamp keeps the value within int and never below 0, since read_key passes -1 to wait without
    // a limit.
    pump(static_cast<int>(std::clamp<std::int64_t>(left, 0, 1 << 30)));
    if (!keys_.empty()) return true;
    if (left <= 0 || clock().now_ms() >= end) return false;
  }
}

void Console::bell() {
  flush();
  host_.bell();
}

void Console::sleep_ms(std::int64_t ms) {
  flush();
  clock().sleep_ms(ms);
}

void Console::save_video_state() {
  saved_mode_ = mode_;
  saved_attr_ = 0x07;
  video_saved_ = true;
}

void Console::restore_video_state() {
  // Nothing happens before a first save. The flag stays set afterwards, so one save serves several
  // restores.
  if (!video_saved_) return;
  mode_ = saved_mode_;
  attr_ = saved_attr_;
  changed();
}

void Console::enter_text_mode(bool mono) {
  mode_ = mono ? VideoMode::kBw80 : VideoMode::kColour80;
  changed();
}

void Console::release_for_child() {
  flush();
  host_.set_child_colours(attr_);
  host_.release_for_child(CursorView{col_, row_, true});
}

void Console::reclaim_after_child(ChildOutput output) {
  if (output == ChildOutput::kStays) host_.reclaim_keeping_child_output();
  else host_.reclaim_after_child();
  // screen_ still holds the picture from before the child ran, so either way the host is given it
  // again here.
  flush();
}

}  // namespace platform
