// The system's own services: the real memory figure, files, printer and programs.
#include "player/state/services.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/system/environment.hpp"
#include "platform/system/files.hpp"

namespace player {

int Services::memory_kb() { return platform::kConventionalMemoryKb; }

// The reader is handed over only once it is open, so a non-null result can be read at once, and
// the caller owns it.
std::unique_ptr<platform::FileReader> Services::open_file(std::string_view name) {
  auto reader = std::make_unique<platform::FileReader>();
  if (!reader->open(name)) return nullptr;
  return reader;
}

std::unique_ptr<platform::Printer> Services::open_printer() { return platform::Printer::open_lpt1(); }

platform::ChildResult Services::run_program(std::string_view utf8_name, const std::vector<std::string>& utf8_args,
                                           const platform::SearchPlaces& places,
                                           const platform::ChildVariables& variables) {
  return platform::run_utf8_program(utf8_name, utf8_args, places, variables);
}

platform::ChildResult Services::run_command(std::string_view utf8_command, const platform::ChildVariables& variables) {
  return platform::run_utf8_command_interpreter(utf8_command, variables);
}

namespace {

// A variable set to an empty string counts as unset. With HOME=/home/ana and no TIZAMAR_WORKSPACE
// the result is /home/ana/tizamar; with neither it is empty, which both callers take as having no
// workspace.
std::string workspace_dir() {
  if (auto env = platform::get_env("TIZAMAR_WORKSPACE"); env && !env->empty()) return *env;
  const std::optional<std::string> home = platform::get_env("HOME");
  return home && !home->empty() ? platform::join_path(*home, "tizamar") : std::string();
}

}  // namespace

// Every status but kOk gives nullopt, so callers cannot tell a missing file from an unreadable
// one.
std::optional<std::string> Services::read_workspace_file(std::string_view name) {
  const std::string dir = workspace_dir();
  if (dir.empty()) return std::nullopt;
  const platform::FileRead read = platform::read_file(platform::join_path(dir, name));
  if (read.status != platform::ReadStatus::kOk) return std::nullopt;
  return read.bytes;
}

bool Services::write_workspace_file(std::string_view name, std::string_view bytes) {
  const std::string dir = workspace_dir();
  if (dir.empty()) return false;
  std::error_code error;
  // The error is not looked at here: if the folder is still missing, the stream below cannot open
  // and the function returns false.
  std::filesystem::create_directories(dir, error);
  const std::string path = platform::join_path(dir, name);
  // Being in the same folder keeps the rename within one file system, and the process id keeps two
  // players from sharing a temporary file: process 412 writes to a name ending in .nuevo-412.
  const std::string temporary = path + ".nuevo-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk shows in the stream's state before the test
    // below.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, path, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

// Built on the first call and shared by every Player constructed without services of its own.
Services& system_services() {
  static Services services;
  return services;
}

}  // namespace player
