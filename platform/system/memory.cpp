// In a build with the tests, the refusal that makes blocks fail on purpose.
#include "platform/system/memory.hpp"

namespace platform {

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
