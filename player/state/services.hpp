// Services: what the player reaches outside itself that a test stands in for.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/screen.hpp"
#include "platform/system/files.hpp"
#include "platform/system/printer.hpp"
#include "platform/system/process.hpp"

namespace player {

// The machine as the player sees it: the memory figure, file reads, the printer
// and the programs it starts. A Player is given one; the system's own serves
// unless a replay or a test gives another.
class Services {
 public:
  virtual ~Services() = default;

  // Conventional memory in kilobytes, as the BIOS reports it.
  virtual int memory_kb();
  // A reader open on the file (the name resolved as DOS names are), or nullptr
  // when there is no readable regular file of that name.
  virtual std::unique_ptr<platform::FileReader> open_file(std::string_view name);
  // The printer lpt1, or nullptr when it cannot be opened.
  virtual std::unique_ptr<platform::Printer> open_printer();
  // Finds and runs a program (-) and waits for it; the name and arguments in UTF-8.
  // The program gets `variables` in its environment.
  virtual platform::ChildResult run_program(std::string_view utf8_name, const std::vector<std::string>& utf8_args,
                                            const platform::SearchPlaces& places,
                                            const platform::ChildVariables& variables);
  // Hands a command line (:, in UTF-8) to the command interpreter and waits for its end.
  virtual platform::ChildResult run_command(std::string_view utf8_command, const platform::ChildVariables& variables);
  // False where programs are not to be run (a replay of a lesson): the command
  // (in UTF-8, as a program would get it) is handed to program_not_run instead, and
  // a program run that way ends with status 0.
  virtual bool runs_programs() { return true; }
  virtual void program_not_run(std::string_view command) { (void)command; }
  // The files the player keeps in the learner's workspace ($TIZAMAR_WORKSPACE, else
  // ~/tizamar): the bookmark and the opening's mark. A read gives nullopt for a file
  // that is not there; a write replaces the file whole (a temporary file renamed over
  // it), making the workspace when it is missing, and says whether it could.
  virtual std::optional<std::string> read_workspace_file(std::string_view name);
  virtual bool write_workspace_file(std::string_view name, std::string_view bytes);
  // Called with the screen of a fatal report before it waits for its key.
  virtual void fatal_report_shown(const platform::Screen& screen) { (void)screen; }
};

// Workspace files kept in memory, for a replay and for tests: nothing reaches the disk.
class WorkspaceInMemory {
 public:
  std::optional<std::string> read(std::string_view name) const {
    const auto found = files_.find(std::string(name));
    if (found == files_.end()) return std::nullopt;
    return found->second;
  }
  void write(std::string_view name, std::string_view bytes) { files_[std::string(name)] = bytes; }

 private:
  std::map<std::string, std::string> files_;
};

// The services of the machine the player runs on.
Services& system_services();

}  // namespace player
