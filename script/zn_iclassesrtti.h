#pragma once
// Publishes the platform's basic classes to scripts: objects, persistent objects, collections,
// lists, string lists, streams, components, and the engine's own XML tree.

#include "script/zn_bindings.h"

namespace zn_iclassesrtti {

void DeclareInto(TznScript* Script);
using TFunctions = TznDeclaringModule<&DeclareInto>;

}  // namespace zn_iclassesrtti

// Runs the virtual constructor of the class a script named (Arg: a component's owner) and
// returns the new object's handle; a class without one is a script error. Shared by the modules
// whose classes construct through the class library.
Variant ZnConstructNamed(TznMethodHelper* Caller, TClass Declared, TObject* Arg);
