#pragma once
// Short spellings of the values the script tests compare with.

#include "platform/rtl/Variant.h"

inline Variant V(Integer i) { return Variant(i); }
inline Variant V(const char* s) { return Variant(String(s)); }
