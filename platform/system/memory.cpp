// Large blocks as mappings of their own, marked for large pages where the system offers them; in a
// build with the tests, the refusal that makes blocks fail on purpose.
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

#ifdef TIZAMAR_ALLOCATION_FAULTS
namespace {
BlockRefusal* the_refusal = nullptr;
}  // namespace

BlockRefusal* set_block_refusal(BlockRefusal* refusal) {
  BlockRefusal* before = the_refusal;
  the_refusal = refusal;
  return before;
}

bool block_refused() { return the_refusal != nullptr && the_refusal->refuses(); }
#endif

}  // namespace platform
