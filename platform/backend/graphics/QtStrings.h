#pragma once
// Our strings (UTF-8) as Qt's and back, for the two backends, the only code that sees Qt: the
// graphics backend's sources and the desktop backend, which links Qt itself.

#include <QString>

#include "platform/rtl/System.h"

namespace backend {

inline QString ToQString(const String& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

inline String ToUtf8(const QString& s) {
  QByteArray b = s.toUtf8();
  return String(b.constData(), size_t(b.size()));
}

}  // namespace backend
