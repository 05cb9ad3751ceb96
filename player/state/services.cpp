// The system's own services: the real memory figure, files, printer and programs.
#include "player/state/services.hpp"

#include "platform/system/environment.hpp"

namespace player {

int Services::memory_kb() { return platform::kConventionalMemoryKb; }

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

Services& system_services() {
  static Services services;
  return services;
}

}  // namespace player
