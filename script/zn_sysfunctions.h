#pragma once
// The binding module every script loads first: the built-in type names, True, False, nil and
// Null, the Variant type constants, the variables a try-except statement fills, the helpers
// for indexing strings and arrays, and the standard functions.

#include "script/zn_bindings.h"
#include "script/zn_symbols.h"

class TznSysFunctions : public TznRTTIModule {
public:
  explicit TznSysFunctions(TznScript* AScript);

private:
  static Variant CallConv(TObject*, TClass, const String& Name, TznMethodHelper* Caller);
  static Variant CallFormat(TObject*, TClass, const String& Name, TznMethodHelper* Caller);
  static Variant CallDate(TObject*, TClass, const String& Name, TznMethodHelper* Caller);
  static Variant CallString(TObject*, TClass, const String& Name, TznMethodHelper* Caller);
  static Variant CallMath(TObject*, TClass, const String& Name, TznMethodHelper* Caller);
  static Variant CallOther(TObject*, TClass, const String& Name, TznMethodHelper* Caller);
};
