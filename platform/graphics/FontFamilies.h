#pragma once
// The installed font families: what a font dialog or an object inspector offers as the screen's
// fonts.

#include <vector>

#include "platform/rtl/System.h"

// Sorted family names.
std::vector<String> GetFontFamilies();
