#include "platform/windows/SystemClasses.h"

void RegisterSystemClasses() {
  // Each built-in class module adds its registration call here.
}
