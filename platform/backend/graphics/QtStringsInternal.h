#pragma once
// Our strings (UTF-8) as Qt's, for the backends: the only code that sees Qt.

#include <QString>

#include "platform/rtl/System.h"

namespace backend {

inline QString ToQString(const String& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace backend
