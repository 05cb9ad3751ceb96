// TestServices: the player's services with the knobs tests turn (memory, reads, printer).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "player/state/services.hpp"
#include "testing/faults.hpp"

namespace testing_support {

struct TestServices : ::player::Services {
  int memory = 0;                  // kilobytes reported; 0 for the real figure
  // Reads fail while this answers true for the resolved path.
  std::function<bool(const std::string& path)> read_fails;
  // The next printer writes fail: this many, with this errno.
  int printer_failures = 0;
  int printer_errno = 0;
  // The next openings of the printer fail: this many.
  int printer_unavailable = 0;
  // Printer writes go through this when set (a slow printer, say).
  platform::Printer::Writer printer_writer;
  // The learner's workspace, in memory: a test never reaches the real one.
  ::player::WorkspaceInMemory workspace;

  std::optional<std::string> read_workspace_file(std::string_view name) override { return workspace.read(name); }
  bool write_workspace_file(std::string_view name, std::string_view bytes) override {
    workspace.write(name, bytes);
    return true;
  }
  int memory_kb() override { return memory > 0 ? memory : Services::memory_kb(); }
  std::unique_ptr<platform::FileReader> open_file(std::string_view name) override {
    if (!read_fails) return Services::open_file(name);
    auto reader = std::make_unique<platform::FaultyFileReader>(read_fails);
    if (!reader->open(name)) return nullptr;
    return reader;
  }
  std::unique_ptr<platform::Printer> open_printer() override {
    if (printer_unavailable > 0) {
      --printer_unavailable;
      return nullptr;
    }
    if (printer_writer) return platform::Printer::open_lpt1(printer_writer);
    if (printer_failures == 0) return Services::open_printer();
    return platform::Printer::open_lpt1(platform::failing_writes(std::exchange(printer_failures, 0), printer_errno));
  }
};

}  // namespace testing_support
