// The linear mode's dialogues: window text said once as it is written, and prompts read as typed lines.
#pragma once

#include <string>
#include <string_view>

#include "player/interaction/prompts.hpp"
#include "player/screen/text.hpp"

namespace player {

struct Player;
struct MenuOperand;

// Records the row a text line (") or its continuation (>) has just written in the
// current window, to be said at the next prompt; a continuation replaces its row's line.
void note_text_row(Player& p, LineMode mode);
// Before a text line: when writing it scrolls the window, the rows noted move with the text.
void note_scroll(Player& p);
// Records a line of its own: a window's title, the header title, a gap before a window.
void note_line(Player& p, std::string_view cp437_text);
void note_gap(Player& p);
// Says the lines written so far, in order, each once.
void say_pending(Player& p);
// Says the pending lines, then this one.
void say_line(Player& p, std::string_view cp437_text);

// Lesson text with its markup codes taken out: what a line shows, without colours or marks.
std::string plain_text(std::string_view text);
// The characters of a screen row from column `first` to `last`, trailing blanks dropped.
std::string row_text(const Player& p, int row, int first, int last);

// The key words (< > ? .), said at the first prompt and again when the learner types ?.
void say_key_words(Player& p, bool again);

// The linear forms of the prompts: a key prompt (k, K) and a menu (m).
void linear_key_prompt(Player& p, ExpectedKey expected, KeyMatch match);
void linear_menu(Player& p, const MenuOperand& read);

}  // namespace player
