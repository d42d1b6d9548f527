// Compiling a mask into the regular-expression engine, as the tests of the engine do.
#pragma once

#include "editors/qvRegExpr.h"
#include "platform/rtl/Streams.h"

inline void Compile(TqvRegExpr& R, const String& Mask) {
  TStringStream stream(Mask);
  R.CompileFrom(&stream);
}
