#pragma once
// The binding module every script loads first: the built-in type names, True, False, nil and
// Null, the Variant type constants, the variables a try-except statement fills, the helpers
// for indexing strings and arrays, and the standard functions.

#include "script/zn_bindings.h"

void DeclareSysFunctions(TznScript* Script);

using TznSysFunctions = TznDeclaringModule<&DeclareSysFunctions>;
