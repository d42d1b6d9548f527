#pragma once
// Publishes the platform's common dialogs and the message box, input box and input query to
// scripts.

#include "script/zn_bindings.h"

namespace zn_idialogsrtti {

void DeclareInto(TznScript* Script);
using TFunctions = TznDeclaringModule<&DeclareInto>;

}  // namespace zn_idialogsrtti
