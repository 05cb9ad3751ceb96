// Replaying a lesson headless with given keys (--replay): the keys file, the replay's display and machine.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/screen.hpp"
#include "platform/terminal/host/memory_host.hpp"
#include "player/state/services.hpp"

namespace player {

// One key of a replay, and the keys file's line that gave it (a quoted text gives
// all its characters at once).
using ReplayKey = platform::MemoryHost::QueuedKey;
// Reads a keys file (UTF-8): one key name a line (Return, Left, Esc, F1, PgDn, …),
// or text in double quotes; blank lines and lines starting with # are passed over.
// False, with a Spanish `error` naming the line, for an unknown name.
bool read_replay_keys(std::string_view text, std::vector<ReplayKey>& keys, std::string& error);

// What a replay writes through `out`: every screen shown at a wait for a key as
// UTF-8 text (with attributes, its attributes too), the key that follows, the
// programs that would have run.
class ReplayRecord {
 public:
  ReplayRecord(bool attributes, std::function<void(std::string_view)> out);
  void write_screen(const platform::Screen& screen);
  void write_line(std::string_view utf8_line);

 private:
  bool attributes_;
  std::function<void(std::string_view)> out_;
};

// Sets the memory host up for a replay: the keys given only to waits for a key,
// and each such wait written to the record. When the keys run out the host throws
// platform::NoMoreKeys, and the player ends with 3.
void set_up_replay(platform::MemoryHost& host, std::vector<ReplayKey> keys, ReplayRecord& record);

// The machine as a replay sees it: no program runs (a marker line says what would
// have run), a printer that prints nowhere, and a fatal report written out and
// ended at once with 1.
class ReplayServices final : public Services {
 public:
  explicit ReplayServices(ReplayRecord& record) : record_(record) {}
  std::unique_ptr<platform::Printer> open_printer() override;
  bool runs_programs() override { return false; }
  void program_not_run(std::string_view command) override;
  void fatal_report_shown(const platform::Screen& screen) override;
  // A replay leaves the learner's workspace alone: it starts with no bookmark.
  std::optional<std::string> read_workspace_file(std::string_view name) override { return workspace_.read(name); }
  bool write_workspace_file(std::string_view name, std::string_view bytes) override {
    workspace_.write(name, bytes);
    return true;
  }

 private:
  ReplayRecord& record_;
  WorkspaceInMemory workspace_;
};

}  // namespace player
