#pragma once
// Publishes the platform's ini files to scripts, with three operations of the module's own:
// a section's values without their names, and a whole ini file copied to and from a stream.

#include "script/zn_bindings.h"

namespace zn_iinirtti {

void DeclareInto(TznScript* Script);
using TFunctions = TznDeclaringModule<&DeclareInto>;

}  // namespace zn_iinirtti
