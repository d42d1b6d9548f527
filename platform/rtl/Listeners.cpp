#include "platform/rtl/Listeners.h"

#include <atomic>

namespace velmora::detail {

// Listeners belong to the user-interface thread, but a counter costs nothing to make safe.
uint64_t NextListenerRegistration() {
  static constinit std::atomic<uint64_t> next{0};
  return ++next;
}

}  // namespace velmora::detail
