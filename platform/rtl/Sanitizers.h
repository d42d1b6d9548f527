#pragma once
// VELMORA_ADDRESS_SANITIZER is defined when this build runs under AddressSanitizer. GCC says so
// through a macro, Clang (which builds the fuzz targets) only through __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ADDRESS_SANITIZER 1
#endif
#endif
