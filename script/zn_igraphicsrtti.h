#pragma once
// Publishes the platform's drawing classes and the colour names to scripts: fonts, pens,
// brushes, canvases, graphics, pictures, metafiles and bitmaps.

#include "script/zn_bindings.h"
#include "script/zn_symbols.h"

namespace zn_igraphicsrtti {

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

}  // namespace zn_igraphicsrtti
