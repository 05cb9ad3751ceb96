// The command table: the rows of every family, indexed by their letters.
#include "player/commands/command_table.hpp"

#include <array>
#include <span>

#include "player/commands/bookmark.hpp"
#include "player/commands/flow.hpp"
#include "player/commands/listings.hpp"
#include "player/commands/programs.hpp"
#include "player/commands/prompts.hpp"
#include "player/commands/sound_and_pause.hpp"
#include "player/commands/text.hpp"
#include "player/commands/window_area.hpp"
#include "player/commands/windows.hpp"

namespace player {

namespace {

constexpr std::span<const CommandRow> kFamilies[] = {
    kFlowCommands, kTextCommands,     kWindowCommands,       kPromptCommands,
    kProgramCommands, kListingCommands, kWindowAreaCommands, kSoundAndPauseCommands,
    kBookmarkCommands,
};

// Letters index a 256-entry table built once from the families' rows; a letter
// given two rows, in one family or in two, does not compile.
consteval std::array<const CommandRow*, 256> build_index() {
  std::array<const CommandRow*, 256> index{};
  for (std::span<const CommandRow> family : kFamilies)
    for (const CommandRow& row : family) {
      const auto at = static_cast<unsigned char>(row.letter);
      if (index[at] != nullptr) throw "a command letter has two rows";
      index[at] = &row;
    }
  return index;
}

constexpr std::array<const CommandRow*, 256> kIndex = build_index();

}  // namespace

const CommandRow* find_command(char letter) { return kIndex[static_cast<unsigned char>(letter)]; }

}  // namespace player
