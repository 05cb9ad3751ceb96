// The command table: one row per script command letter.
#include "commands.hpp"

#include <array>

#include "player/interaction/programs.hpp"
#include "player/interaction/going_back.hpp"
#include "player/interaction/listing.hpp"
#include "player/interaction/prompts.hpp"
#include "player/interaction/small_commands.hpp"
#include "player/screen/text.hpp"
#include "player/screen/windows.hpp"

namespace player {

namespace {

// Empty lines, comments and label lines do nothing when they run.
void cmd_nothing(Player&, const char*) {}

struct Command {
  char letter;
  CommandHandler handler;
};

constexpr Command kCommands[] = {
    {'\0', cmd_nothing},
    {'\'', cmd_nothing},
    {'@', cmd_nothing},
    {'"', cmd_text},
    {'>', cmd_continue},
    {'#', cmd_define_type},
    {'/', cmd_slash},
    {'-', cmd_run},
    {':', cmd_shell},
    {'A', cmd_answer_exact},
    {'a', cmd_answer},
    {'K', cmd_key_prompt_exact},
    {'k', cmd_key_prompt},
    {'m', cmd_menu},
    {'b', cmd_back},
    {'c', cmd_close},
    {'d', cmd_delay},
    {'e', cmd_else},
    {'g', cmd_goto},
    {'h', cmd_highlight},
    {'i', cmd_if},
    {'l', cmd_listing},
    {'n', cmd_close_all},
    {'r', cmd_return},
    {'s', cmd_sound},
    {'t', cmd_title},
    {'w', cmd_window},
    {'x', cmd_call},
    {'z', cmd_clear},
};

// Letters index a 256-entry table built once from the rows above; a letter
// given two rows does not compile.
consteval std::array<CommandHandler, 256> build_index() {
  std::array<CommandHandler, 256> index{};
  for (const Command& c : kCommands) {
    if (index[static_cast<unsigned char>(c.letter)] != nullptr) throw "a command letter has two rows";
    index[static_cast<unsigned char>(c.letter)] = c.handler;
  }
  return index;
}

constexpr std::array<CommandHandler, 256> kIndex = build_index();

}  // namespace

CommandHandler find_command(char letter) { return kIndex[static_cast<unsigned char>(letter)]; }

}  // namespace player
