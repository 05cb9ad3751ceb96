// The linear mode's dialogues: pending window text, key words, key prompts and menus as typed lines.
#include "player/interaction/linear.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/going_back.hpp"
#include "player/interaction/notebox.hpp"
#include "player/interaction/prompt_keys.hpp"
#include "player/screen/primitives.hpp"
#include "player/screen/text.hpp"
#include "player/script/operands.hpp"
#include "player/state/player.hpp"

using namespace cp437::literals;

namespace player {

namespace key = platform::key;

namespace {

// Skips the pending lines, so a caller that needs them in order says them first, as say_line and
// linear_menu do.
void say_now(Player& p, std::string_view text) { p.linear_state.say(*p.linear, text); }

// The typed line, or the end of the session when the input has ended.
std::string read_typed_line(Player& p) {
  std::optional<std::string> line = p.linear->read_line();
  // The dereference below relies on leave_player not returning.
  if (!line) leave_player(p, 0);
  p.linear_state.last_said_blank = false;
  return *line;
}

// A menu item's words: the number the lesson wrote before them is said once, by the list.
std::string item_words(std::string_view text, int item) {
  std::string words(ascii::trimmed(text));
  const std::string number = std::to_string(item);
  // The character after the number must end it: for item 3, "3. Salir" becomes "Salir", but "30
  // fichas" stays whole.
  if (words.starts_with(number) && (words.size() == number.size() || words[number.size()] == '.' ||
                                    words[number.size()] == ')' || words[number.size()] == ' ')) {
    std::size_t at = number.size();
    while (at < words.size() && (words[at] == '.' || words[at] == ')' || words[at] == ' ')) ++at;
    words.erase(0, at);
  }
  return words;
}

}  // namespace

std::string row_text(const Player& p, int row, int first, int last) {
  std::string out;
  // linear_menu counts on this: an item that falls off the screen has row 0 and so gets empty
  // text.
  if (row < 1 || row > platform::Screen::kRows) return out;
  first = std::max(first, 1);
  last = std::min(last, platform::Screen::kCols);
  for (int col = first; col <= last; ++col) out += static_cast<char>(p.console.screen().at(col, row).ch);
  while (!out.empty() && (out.back() == ' ' || out.back() == '\0')) out.pop_back();
  // Done after the trimming, so only the NUL cells between characters are left to become blanks.
  std::replace(out.begin(), out.end(), '\0', ' ');
  return out;
}

std::string plain_text(std::string_view text) {
  // The walker takes a NUL-terminated string, which a view does not promise, hence the copy.
  const std::string line(text);
  std::string out;
  try {
    walk_text_line(line.c_str(), [&](std::uint8_t ch, const char*) { out += static_cast<char>(ch); },
                   [](const char*) {});
  } catch (const LessonFault&) {
    // An odd slash: what came before it is the text.
  }
  return out;
}

void note_scroll(Player& p) {
  const WindowRecord& w = p.win();
  const int row = p.console.row();
  // With the bottom at row 20 and the cursor on 21, the text moves up one, so a line noted on row
  // 20 is now on 19. Without this, note_text_row could not match a continuation to its row, and
  // linear_menu would take the wrong lines for items.
  const int shift = row > w.bottom ? -1 : row < w.top ? 1 : 0;
  if (shift == 0) return;
  for (PendingLine& line : p.linear_state.pending)
    if (line.serial == w.serial) line.row += shift;
}

void note_text_row(Player& p, LineMode mode) {
  const WindowRecord& w = p.win();
  const int row = w.resume_y;
  std::vector<PendingLine>& pending = p.linear_state.pending;
  // The line's text ends where the writer stopped: past it the row holds the frame.
  std::string text = row_text(p, row, w.left + 1, std::min(w.right, w.resume_x - 1));
  // The row is read back from the screen whole, so it already holds the earlier part and replaces
  // it. When the newest pending line belongs to another row or window, or nothing is pending, the
  // row is added as a new line.
  if (mode == LineMode::kContinue && !pending.empty() && pending.back().serial == w.serial &&
      pending.back().row == row) {
    pending.back().text = std::move(text);
    return;
  }
  pending.push_back({w.serial, row, std::move(text)});
}

void note_line(Player& p, std::string_view cp437_text) {
  // Filed under kHeaderSerial and row 0 instead of the current window and its row, as this text
  // has no row of its own to follow.
  p.linear_state.pending.push_back({kHeaderSerial, 0, std::string(cp437_text)});
}

void note_gap(Player& p) { p.linear_state.pending.push_back({kHeaderSerial, 0, {}}); }

void say_pending(Player& p) { p.linear_state.say_pending(*p.linear); }

void say_line(Player& p, std::string_view cp437_text) {
  say_pending(p);
  say_now(p, cp437_text);
}

void say_key_words(Player& p, bool again) {
  // `again` overrides the flag, which is how typing ? repeats the words at a later prompt.
  if (p.linear_state.keys_said && !again) return;
  p.linear_state.keys_said = true;
  say_line(p, "Teclas, cada una sola en su línea: Return solo sigue, < atrás, > adelante, "
              "? ayuda, . vuelve al menú."_cp);
}

void linear_key_prompt(Player& p, ExpectedKey expected, KeyMatch match) {
  say_pending(p);
  say_key_words(p, false);
  std::string prompt;
  if (!expected.named || expected.value == key::kReturn) {
    prompt = "(Return sigue) "_cp;
  } else if (expected.value >= 33 && expected.value <= 255) {
    prompt = "(Teclee "_cp;
    prompt += static_cast<char>(expected.value);
    prompt += " y Return) "_cp;
  } else {
    prompt = "(Return sigue) "_cp;
  }
  KeyCode pressed = 0;
  for (;;) {
    p.linear->ask(prompt);
    const std::string line = read_typed_line(p);
    pressed = key_of_line(line);
    // A key with no typed form (an arrow up, a function key) is taken by Return.
    const bool untypeable = expected.value > 255 && expected.value != key::kF1 && expected.value != key::kLeft &&
                            expected.value != key::kRight;
    // If the lesson expects the up arrow, Return is turned into that key and the next test ends
    // the loop, so leave_prompt receives the key the lesson named.
    if (pressed == key::kReturn && untypeable) pressed = expected.value;
    // Tested before the help branch, so a prompt that expects F1 takes it as the answer instead of
    // showing help.
    if (pressed == expected.value) break;
    // Only the typed key is folded, so `expected` must already be lower case: S typed for an
    // expected s matches. `pressed` keeps its own case when handed on.
    if (match == KeyMatch::kFoldLetters && pressed != 0 && ascii::to_lower(pressed) == expected.value) break;
    // These keys leave the prompt even though they do not match; leave_prompt gets them as
    // pressed.
    if (pressed == key::kLeft || pressed == key::kRight || pressed == key::kEsc) break;
    if (pressed == key::kF1) {
      say_key_words(p, true);
      show_prompt_help(p, expected.value == key::kReturn ? HelpVariant::kReturn : HelpVariant::kKey);
    } else {
      p.linear->bell();
    }
  }
  leave_prompt(p, kKindKey, pressed);
}

void linear_menu(Player& p, const MenuOperand& read) {
  const int items = read.items;
  WindowRecord& w = p.win();
  const int first_row = w.mark_y[0];
  auto item_row = [&](int item) {
    // Mark 0 is the first item's place: from row 8 with spacing 2, item 3 is on row 12. The wide
    // type keeps a large spacing from overflowing before the range test, and a row off the screen
    // becomes 0.
    const long long r = first_row + (static_cast<long long>(item) - 1) * read.spacing;
    return r < 1 || r > platform::Screen::kRows ? 0 : static_cast<int>(r);
  };
  // The items' own lines give way to the numbered list, said where they stand: the
  // window's lines below the last item come after it.
  std::vector<PendingLine>& pending = p.linear_state.pending;
  auto is_item_row = [&](int row) {
    for (int i = 1; i <= items && i <= 99; ++i)
      if (item_row(i) == row) return true;
    return false;
  };
  // The larger of the two ends is taken because the last item need not be the lowest: its row may
  // be off the screen, and so 0.
  const int last_row = std::max(item_row(1), item_row(std::min(items, 99)));
  // This must come before say_pending, or the items would be said twice: once as window text and
  // once in the list.
  std::erase_if(pending, [&](const PendingLine& line) { return line.serial == w.serial && is_item_row(line.row); });
  std::vector<PendingLine> after;
  // Lines below the items are set aside in their order, while those above or between them stay
  // pending and are said before the list.
  std::erase_if(pending, [&](const PendingLine& line) {
    if (line.serial != w.serial || line.row <= last_row) return false;
    after.push_back(line);
    return true;
  });
  say_pending(p);
  auto item_text = [&](int item) {
    return std::to_string(item) + ". " + item_words(row_text(p, item_row(item), w.mark_x[0], w.right), item);
  };
  // Zero means nothing is chosen yet. A preselection left by navigate_back is used once and
  // cleared; a window that already has a choice keeps it.
  if (w.menu_choice == 0) {
    w.menu_choice = p.menu_preselect > 0 ? p.menu_preselect : 1;
    p.menu_preselect = 0;
  }
  auto say_menu = [&] {
    for (int i = 1; i <= items; ++i) say_now(p, item_text(i));
  };
  // Reads the choice at each call, so after help it names the current one.
  auto say_chosen = [&] { say_now(p, std::string("Elegida: "_cp) + item_text(w.menu_choice)); };
  say_menu();
  for (const PendingLine& line : after) say_now(p, line.text);
  say_chosen();
  say_key_words(p, false);
  constexpr std::string_view kMenuPrompt = "Número de la opción y Return (1 a "_cp;
  std::string prompt(kMenuPrompt);
  prompt.append(std::to_string(items)).append("): ");
  KeyCode pressed = 0;
  for (;;) {
    p.linear->ask(prompt);
    const std::string line(ascii::trimmed(read_typed_line(p)));
    pressed = key_of_line(line);
    // Return on its own accepts the item already chosen, without a number.
    if (pressed == key::kReturn || pressed == key::kRight || pressed == key::kLeft || pressed == key::kEsc) break;
    if (pressed == key::kF1) {
      say_key_words(p, true);
      show_prompt_help(p, HelpVariant::kMenu);
      say_menu();
      say_chosen();
      continue;
    }
    int number = 0;
    // Four digits at most keep std::stoi within range; "007" is read as 7, while "12345" goes to
    // the error message.
    const bool digits = !line.empty() && line.size() <= 4 &&
                        std::all_of(line.begin(), line.end(), [](char c) { return ascii::is_digit(c); });
    if (digits) number = std::stoi(line);
    if (digits && number >= 1 && number <= items) {
      w.menu_choice = number;
      // A valid number both chooses and confirms, so from here on it is handled as Return.
      pressed = key::kReturn;
      break;
    }
    p.linear->bell();
    say_now(p, std::string("No hay esa opción: teclee un número de 1 a "_cp) + std::to_string(items) + ".");
  }
  // Must come before the answer is set: in this mode Right records "0" rather than the highlighted
  // item.
  if (pressed == key::kRight && read.right_mode == 0) w.menu_choice = 0;
  // Left and Esc skip this, so going back leaves the window's answer as it was.
  if (pressed == key::kReturn || pressed == key::kRight) w.set_answer(std::to_string(w.menu_choice));
  // The choice is passed where a key prompt passes kKindKey. navigate_back turns a recorded kind
  // of 0 or more into menu_preselect when it rebuilds a window.
  leave_prompt(p, w.menu_choice, pressed);
}

}  // namespace player
