#pragma once
// Publishes the platform's basic classes to scripts: objects, persistent objects, collections,
// lists, string lists, streams, components, and the engine's own XML tree.

#include "script/zn_bindings.h"
#include "script/zn_symbols.h"

namespace zn_iclassesrtti {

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

}  // namespace zn_iclassesrtti

// Runs the virtual constructor of the class a script named (Arg: a component's owner) and
// returns the new object's handle; a class without one is a script error. Shared by the modules
// whose classes construct through the class library.
Variant ZnConstructNamed(TznMethodHelper* Caller, TClass Declared, TObject* Arg);
