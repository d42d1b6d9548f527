#pragma once
// What report scripts and expressions see of the report library: the unit's constants, the
// enumeration and set types as scripts spell them, the report classes with the members their
// published properties do not give, the process's variables as qelGlobalVariables, and the
// report's functions. The unit appends its module to the script engine's list of binding
// modules when it starts, so every script that loads its modules gets these declarations.

#include "platform/rtl/Units.h"
#include "script/zn_bindings.h"

namespace qelClassRTTI {

void DeclareInto(TznScript* Script);
using TFunctions = TznDeclaringModule<&DeclareInto>;

}  // namespace qelClassRTTI

extern TUnit qelClassRTTIUnit;
