// Running programs over the lesson screen (-, the listing's R key) and the command interpreter (:).
#include "player/interaction/programs.hpp"

#include <algorithm>
#include <deque>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/ascii.hpp"
#include "platform/system/environment.hpp"
#include "platform/system/files.hpp"
#include "platform/system/process.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/errors.hpp"
#include "player/script/operands.hpp"
#include "player/state/lesson.hpp"
#include "player/state/player.hpp"
#include "player/screen/primitives.hpp"

using namespace cp437::literals;

#ifndef TIZAMAR_EXAMPLES_DIR
#define TIZAMAR_EXAMPLES_DIR ""
#endif
#ifndef TIZAMAR_EXAMPLES_FROM_BIN
#define TIZAMAR_EXAMPLES_FROM_BIN ""
#endif

namespace player {

namespace {

// The example programs, by which their folder is known. Not practica: installed, it is
// in the player's folder (found there as the player's own), and the examples are not.
const std::vector<std::string> kExamplePrograms = {"m3", "r1", "r2"};

constexpr std::size_t kMaxArguments = 10;
constexpr std::size_t kMaxCommandTail = 126;
constexpr std::size_t kMaxShellText = 123;


// The arguments that make the command tail: at most ten, each counted with the blank
// before it, at most 126 characters in all; from the first that does not fit on, none.
std::vector<std::string_view> command_tail(const std::vector<std::string_view>& words) {
  std::vector<std::string_view> args;
  std::size_t length = 0;
  for (std::size_t i = 1; i < words.size() && args.size() < kMaxArguments; ++i) {
    length += 1 + words[i].size();
    if (length > kMaxCommandTail) break;
    args.push_back(words[i]);
  }
  return args;
}

// Lesson text (CP437, in the lesson's block) in UTF-8 for a program or the command
// interpreter: a command goes on as the lesson holds it, as the PC handed it on. So
// every control code (1-31, 127) stays that code, whichever it is: a tab still parts
// the shell's words and an Esc still starts a terminal's sequence, where a glyph in
// their place would make another word. Only a character the file wrote as a glyph
// (☺, ♪) goes as that character. A replay shows the same text.
std::string utf8_for_child(const Player& p, std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    const bool control = b < 0x20 || b == 0x7F;
    if (control && !p.lesson.is_glyph(text.data() + i)) out += text[i];
    else cp437::append_utf8(out, cp437::kGlyph[b]);
  }
  return out;
}

// What every program the player starts finds in its environment: the depth it
// would have as a player, one more than this player's.
platform::ChildVariables child_variables(const Player& p) {
  return {{kDepthVariable, std::to_string(p.depth + 1)}};
}

// After a child: shows the prompt after its output, drops the keys typed before
// it, and waits for Return, sounding the bell for 120 ms at any other key.
void wait_return_after_child(platform::Host& host, std::string_view prompt) {
  host.begin_prompt_after_child(prompt);
  std::deque<platform::KeyCode> keys;
  while (host.wait_input(keys, 0)) keys.clear();
  for (;;) {
    while (keys.empty()) host.wait_input(keys, -1);
    const platform::KeyCode k = keys.front();
    keys.pop_front();
    if (k == 13) break;
    if (k == platform::key::kBreak) continue;
    host.bell();
    host.clock().sleep_ms(120);
  }
  host.end_prompt_after_child();
}

}  // namespace

int player_depth(const std::optional<std::string>& value) {
  if (!value) return 0;
  int depth = 0;
  for (char c : *value) {
    if (!ascii::is_digit(c)) return 0;
    depth = std::min(depth * 10 + (c - '0'), kMaxPlayerDepth + 1);
  }
  return depth;
}

std::string examples_dir(const std::string& exe_dir, const std::string& from_exe, const std::string& installed_dir) {
  return platform::companion_folder(kExamplePrograms, exe_dir, from_exe, installed_dir);
}

std::string examples_dir() { return examples_dir(platform::own_dir(), TIZAMAR_EXAMPLES_FROM_BIN, TIZAMAR_EXAMPLES_DIR); }

platform::SearchPlaces program_places(const std::string& lesson_dir) {
  const std::string own = platform::own_dir();
  platform::SearchPlaces places = platform::search_places({examples_dir(own, TIZAMAR_EXAMPLES_FROM_BIN, TIZAMAR_EXAMPLES_DIR), own});
  places.lesson_dir = lesson_dir;
  return places;
}

namespace {

// A program that could not start stops the lesson with the reason.
void report_start_error(Player& p, platform::StartError error) {
  switch (error) {
    case platform::StartError::kNone:
      return;
    case platform::StartError::kNotFound:
      script_error(p, "Fichero no encontrado"_cp);
    case platform::StartError::kNoMemory:
      script_error(p, "No hay suficiente memoria"_cp);
    case platform::StartError::kOther:
      script_error(p, "No puedo ejecutar"_cp);
  }
}

// The run operand, checked; nothing when the services run no programs (a replay, a
// test), which are told of the program instead.
std::optional<RunOperand> operand_to_run(Player& p, const char* text) {
  RunOperand flags = read_run_operand(text);
  if (!flags.ok) bad_parameters(p);
  // A character the code page lacks stands as a '?', which would name other files.
  if (p.lesson.lost_in_line(text)) bad_parameters(p);
  if (!p.services.runs_programs()) {
    const char* command = text;
    skip_blanks(command);
    p.services.program_not_run(utf8_for_child(p, command));
    return std::nullopt;
  }
  return flags;
}

}  // namespace

int run_program_text(Player& p, const char* text) {
  auto& con = p.console;
  const std::optional<RunOperand> to_run = operand_to_run(p, text);
  if (!to_run) return 0;
  const RunOperand& flags = *to_run;
  const std::vector<std::string_view>& words = flags.words;
  const std::vector<std::string_view> args = command_tail(words);
  std::vector<std::string> utf8_args;
  for (std::string_view a : args) utf8_args.push_back(utf8_for_child(p, a));

  platform::CellBlock saved;
  try {
    saved = con.copy_rect(platform::Rect{});
  } catch (const std::bad_alloc&) {
    script_error(p, "No hay suficiente memoria"_cp);
  }

  show_status(p, "Un momento, por favor..."_cp);
  const std::uint8_t attr = con.attr();
  const int col = con.col();
  const int row = con.row();
  con.set_foreground(15);
  con.set_background(0);
  if (flags.clear) con.clear_screen();
  set_cursor_visible(p, true);

  // Nothing is shown while the child has the terminal, whichever output path is chosen.
  const platform::OutputPath path = con.output_path();
  con.release_for_child();
  con.set_output_path(platform::OutputPath::kDirect);
  const platform::ChildResult result =
      p.services.run_program(utf8_for_child(p, words[0]), utf8_args, program_places(p.lesson_dir), child_variables(p));
  // A program that ended the course's session ends this player too, at once.
  const bool session_ended = result.ran() && result.status == platform::kEndSessionStatus;
  if (flags.wait_return && result.ran() && !session_ended) wait_return_after_child(con.host(), "\n\r(pulse Return para continuar) "_cp);

  set_cursor_visible(p, false);
  con.set_attr(attr);
  con.move_to(col, row);
  con.paste_rect(saved);
  con.set_output_path(path);
  if (session_ended) {
    con.clear_screen();
    con.reclaim_after_child();
    leave_player(p, p.depth == 0 ? 0 : platform::kEndSessionStatus);
  }
  con.reclaim_after_child();

  report_start_error(p, result.error);
  flush_keys(p);
  return result.status;
}

int linear_run_program_text(Player& p, const char* text) {
  const std::optional<RunOperand> to_run = operand_to_run(p, text);
  if (!to_run) return 0;
  const RunOperand& flags = *to_run;
  const std::vector<std::string_view>& words = flags.words;
  std::vector<std::string> utf8_args;
  for (std::string_view a : command_tail(words)) utf8_args.push_back(utf8_for_child(p, a));
  p.console.release_for_child();
  const platform::ChildResult result =
      p.services.run_program(utf8_for_child(p, words[0]), utf8_args, program_places(p.lesson_dir), child_variables(p));
  p.console.reclaim_after_child(platform::ChildOutput::kStays);
  // A program that ended the course's session ends this player too, at once.
  if (result.ran() && result.status == platform::kEndSessionStatus)
    leave_player(p, p.depth == 0 ? 0 : platform::kEndSessionStatus);
  report_start_error(p, result.error);
  if (flags.wait_return) {
    p.linear->ask("(pulse Return para continuar) "_cp);
    if (!p.linear->read_line()) leave_player(p, 0);
  }
  return result.status;
}

// The command interpreter runs the text as it stands; nothing on the screen changes.
void run_shell_command(Player& p, const char* text) {
  const std::string_view command(text);
  if (command.size() > kMaxShellText) return;
  // A character the code page lacks stands as a '?', a wildcard to the shell.
  if (p.lesson.lost_in_line(text)) bad_parameters(p);
  if (!p.services.runs_programs()) {
    const char* shown = text;
    skip_blanks(shown);
    p.services.program_not_run(utf8_for_child(p, shown));
    return;
  }
  p.console.release_for_child();
  p.services.run_command(utf8_for_child(p, command), child_variables(p));
  // No screen is saved or restored: the command's output stays over the lesson screen.
  p.console.reclaim_after_child(platform::ChildOutput::kStays);
}

}  // namespace player
