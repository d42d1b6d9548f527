#pragma once
// Publishes the platform's ini files to scripts, with three operations of the module's own:
// a section's values without their names, and a whole ini file copied to and from a stream.

#include "script/zn_bindings.h"
#include "script/zn_symbols.h"

namespace zn_iinirtti {

class TFunctions : public TznRTTIModule {
public:
  explicit TFunctions(TznScript* AScript);

private:
  static Variant InvokeMethod(TObject* Instance, TClass ClassType, const String& MethodName,
                              TznMethodHelper* Caller);
  static Variant ReadProperty(TObject* Instance, TClass ClassType, const String& PropName);
};

}  // namespace zn_iinirtti
