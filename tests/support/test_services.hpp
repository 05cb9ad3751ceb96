// TestServices: the player's services with the knobs tests turn (memory, failing allocations, reads, printer, step limit).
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
  std::uint64_t step_limit_lines = 0;
  // Reads fail while this answers true for the resolved path.
  std::function<bool(const std::string& path)> read_fails;
  // The next printer writes fail: this many, with this errno.
  int printer_failures = 0;
  int printer_errno = 0;
  // The next openings of the printer fail: this many.
  int printer_unavailable = 0;
  // Printer writes go through this when set (a slow printer, say).
  platform::Printer::Writer printer_writer;

  // The next allocations fail: `count` failures, after `after` successes.
  void fail_allocations(int after, int count) {
    allocations_before_failure_ = after;
    failures_left_ = count;
  }

  int memory_kb() override { return memory > 0 ? memory : Services::memory_kb(); }
  bool allocation_fails() override {
    if (failures_left_ <= 0) return false;
    if (allocations_before_failure_ > 0) {
      --allocations_before_failure_;
      return false;
    }
    --failures_left_;
    return true;
  }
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
  std::uint64_t step_limit() override { return step_limit_lines; }

 private:
  int allocations_before_failure_ = 0;
  int failures_left_ = 0;
};

}  // namespace testing_support
