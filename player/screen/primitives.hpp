// Console primitives of the player: keys, cursor, sounds, writing, boxes and the status line.
#pragma once

#include <string_view>

#include "platform/terminal/keycode.hpp"

namespace player {

struct Player;

using platform::KeyCode;

// Fixed regions of the screen.
inline constexpr int kHeaderRow = 2;
inline constexpr int kWorkTop = 4;
inline constexpr int kWorkBottom = 22;
inline constexpr int kStatusRow = 24;

enum class ShowCursor { kNo, kYes };
enum class FrameStyle { kSingle = 1, kDouble = 2 };

KeyCode read_key(Player& p, ShowCursor show);
void flush_keys(Player& p);
bool key_waiting(Player& p);
void set_cursor_visible(Player& p, bool visible);

void beep(Player& p);
void play_tone(Player& p, int frequency_hz, int duration_ms);

void write_at(Player& p, int col, int row, std::string_view text);
void write_repeated(Player& p, int count, char ch);
// Writes text of the lesson (a view into its block) at the cursor as write_at does,
// but a byte that came from the lesson file as a glyph is shown as that glyph.
void write_lesson_text(Player& p, std::string_view text);
void clear_area(Player& p, int background, int left, int top, int right, int bottom);
void draw_frame(Player& p, FrameStyle style, int left, int top, int right, int bottom, int fg, int bg);
void recolour_row(Player& p, int fg, int bg, int first_col, int last_col, int row);
void show_status(Player& p, std::string_view text);

void save_video_state(Player& p);
void restore_video_state(Player& p);
void enter_text_mode(Player& p, bool mono);

// The undo of the console set-up, which every way out goes through.
void restore_console(Player& p);
// Restores the console and leaves the interpreter with `code` (throws PlayerExit).
[[noreturn]] void leave_player(Player& p, int code);

}  // namespace player
