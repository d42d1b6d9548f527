#pragma once
// Publishes the platform's controls, forms, data modules and the application object to scripts,
// with the constants scripts need for dialogs and keyboard handling.

#include "script/zn_bindings.h"
#include "script/zn_symbols.h"

namespace zn_iformsrtti {

class TFunctions : public TznRTTIModule {
public:
  explicit TFunctions(TznScript* AScript);

private:
  static Variant InvokeMethod(TObject* Instance, TClass ClassType, const String& MethodName,
                              TznMethodHelper* Caller);
  static Variant ReadProperty(TObject* Instance, TClass ClassType, const String& PropName);
  static void WriteProperty(TObject* Instance, TClass ClassType, const String& PropName,
                            const Variant& Value);
};

}  // namespace zn_iformsrtti
