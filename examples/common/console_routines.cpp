// The M3 console routines, and the console they use on a terminal.
#include "examples/common/console_routines.hpp"

#include <cstdlib>
#include <deque>

#include "examples/common/session_end.hpp"
#include "platform/system/sound.hpp"
#include "platform/terminal/raw_terminal.hpp"
#include "platform/text/charset.hpp"

namespace examples {

namespace {

class TerminalConsole final : public DirectConsole {
 public:
  TerminalConsole() : terminal_(platform::RawTerminal::open()) {
    const auto& s = terminal_->strings();
    terminal_->set_restore_text(s.normal_attributes + s.show_cursor);
  }

  void write(std::string_view text) override {
    // One cell a character, as the column count below assumes.
    std::string out = terminal_->charset().encode_stream(text, '?', cp437::Medium::kScreen);
    if (platform::silenced()) std::erase(out, '\a');
    terminal_->write(out);
    // The terminal wraps at its own width; the column follows it.
    const int width = terminal_->size().cols;
    for (char c : text) {
      switch (c) {
        case '\a':
        case '\n':
          break;
        case '\r':
          column_ = 1;
          break;
        case '\b':
          if (column_ > 1) --column_;
          break;
        default:
          column_ = column_ >= width ? 1 : column_ + 1;
      }
    }
  }

  void clear_screen() override {
    terminal_->write(terminal_->strings().clear);
    column_ = 1;
  }

  int cursor_column() override { return column_; }

  void show_cursor(bool shown) override {
    const auto& s = terminal_->strings();
    terminal_->write(shown ? s.show_cursor : s.hide_cursor);
    terminal_->set_restore_text(s.normal_attributes + s.show_cursor, shown ? "" : s.hide_cursor);
    terminal_->flush();
  }

  platform::KeyCode read_key() override {
    // One wait may queue several keys; keys already queued are returned even if the wait fails.
    while (keys_.empty())
      if (!terminal_->wait_keys(keys_, -1) && keys_.empty()) {
        // No key will ever come: end as the programs on standard input do.
        terminal_.reset();
        // exit does not destroy objects held by callers on the stack, so the terminal is released
        // just before it.
        std::exit(1);
      }
    const platform::KeyCode key = keys_.front();
    keys_.pop_front();
    return key;
  }

  bool key_waiting() override {
    if (keys_.empty()) terminal_->wait_keys(keys_, 0);
    return !keys_.empty();
  }

  std::uint8_t attribute() override { return 0x07; }

 private:
  std::unique_ptr<platform::RawTerminal> terminal_;
  std::deque<platform::KeyCode> keys_;
  int column_ = 1;
};

}  // namespace

std::unique_ptr<DirectConsole> open_terminal_console() { return std::make_unique<TerminalConsole>(); }

void ConsoleRoutines::set_cursor_visible(int visible) {
  // Any nonzero value means visible; an unchanged state sends nothing to the console.
  if ((visible != 0) == (cursor_visible_ != 0)) return;
  console_.show_cursor(visible != 0);
  cursor_visible_ = visible;
}

int ConsoleRoutines::read_key_code(int show_cursor) {
  if (show_cursor) set_cursor_visible(1);
  platform::KeyCode key = console_.read_key();
  // Ctrl-Q asks whether to end the course's session; a no waits for the next key.
  while ((key & 0xFF) == kSessionEndKey && !ask_end_session_on_console(console_)) key = console_.read_key();
  if (show_cursor) set_cursor_visible(0);
  // A PC reports an extended key as character 0 and its scan code.
  const int character = key & 0xFF;
  return character != 0 ? character : 1000 + (key >> 8);
}

// Each read follows a positive key_waiting, so on the terminal console it takes a queued key
// without blocking.
void ConsoleRoutines::flush_keyboard() {
  while (console_.key_waiting()) console_.read_key();
}

// Keeps bits 0 to 3 and bit 7 in place: 0x97 gives 0x87 here and 1 in text_background.
int ConsoleRoutines::text_foreground() { return console_.attribute() & 0x8F; }

int ConsoleRoutines::text_background() { return (console_.attribute() >> 4) & 7; }

}  // namespace examples
