#pragma once
// Publishes the platform's controls, forms, data modules and the application object to scripts,
// with the constants scripts need for dialogs and keyboard handling.

#include "script/zn_bindings.h"

namespace zn_iformsrtti {

void DeclareInto(TznScript* Script);
using TFunctions = TznDeclaringModule<&DeclareInto>;

}  // namespace zn_iformsrtti
