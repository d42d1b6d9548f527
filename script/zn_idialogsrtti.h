#pragma once
// Publishes the platform's common dialogs and the message box, input box and input query to
// scripts.

#include "script/zn_bindings.h"
#include "script/zn_symbols.h"

namespace zn_idialogsrtti {

class TFunctions : public TznRTTIModule {
public:
  explicit TFunctions(TznScript* AScript);

private:
  static Variant InvokeMethod(TObject* Instance, TClass ClassType, const String& MethodName,
                              TznMethodHelper* Caller);
};

}  // namespace zn_idialogsrtti
