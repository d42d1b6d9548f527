#include "application/MessageHook.h"

#include <cstdio>

namespace {

int WriteToStandardError(const String& Text, const String& Caption, UINT Flags) {
  std::fprintf(stderr, "%s: %s\n", Caption.c_str(), Text.c_str());
  return IDOK;
}

}  // namespace

TShowMessageBox ShowMessageBox = WriteToStandardError;
