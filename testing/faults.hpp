// Stand-ins that fail on purpose: a file reader whose reads fail when told, printer writes that fail.
#pragma once

#include <cerrno>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/system/files.hpp"
#include "platform/system/printer.hpp"

namespace platform {

// A file reader whose read fails (as a disk error would, -1 and the position
// kept) whenever `fails` answers true for the reader's resolved path.
class FaultyFileReader final : public FileReader {
 public:
  using Predicate = std::function<bool(const std::string& path)>;
  explicit FaultyFileReader(Predicate fails) : fails_(std::move(fails)) {}
  long read(char* buffer, std::size_t size) override {
    if (fails_ && fails_(path())) return -1;
    return FileReader::read(buffer, size);
  }

 private:
  Predicate fails_;
};

// A printer writer whose first `count` writes fail with `error_number`; the
// later ones write.
inline Printer::Writer failing_writes(int count, int error_number) {
  auto left = std::make_shared<int>(count);
  return [left, error_number](int fd, const char* data, std::size_t size) -> long {
    if (*left > 0) {
      --*left;
      errno = error_number;
      return -1;
    }
    return static_cast<long>(::write(fd, data, size));
  };
}

}  // namespace platform
