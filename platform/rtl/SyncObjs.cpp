#include "platform/rtl/SyncObjs.h"

#include <chrono>

VCL_IMPLEMENT_CLASS(TCriticalSection)

Cardinal GetTickCount() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<Cardinal>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
