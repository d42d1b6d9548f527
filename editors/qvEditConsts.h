#pragma once
// The editor family's own texts shown to the user. Each is read through EditResString, which
// passes it through the family's resource-string hook, so an installed translation replaces it.

#include "platform/rtl/System.h"

inline constexpr const char* sqvEditRepositoryItemNotAcceptable = "The repository item is not acceptable";
inline constexpr const char* sqvEditInvalidInputValue = "Invalid input value. Use escape key to abandon changes";
inline constexpr const char* sqvEditCircularReference = "Circular referencing is not allowed";
