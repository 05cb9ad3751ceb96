// Large blocks as mappings of their own, marked for large pages where the system offers them.
#include "platform/system/memory.hpp"

#include <sys/mman.h>

namespace platform {

void* map_large_block(std::size_t bytes) {
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(block, bytes, MADV_HUGEPAGE);  // only advice: without large pages the block works the same
#endif
  return block;
}

void unmap_large_block(void* block, std::size_t bytes) { munmap(block, bytes); }

}  // namespace platform
