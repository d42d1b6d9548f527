#pragma once
// Publishes the platform's drawing classes and the colour names to scripts: fonts, pens,
// brushes, canvases, graphics, pictures, metafiles and bitmaps.

#include "script/zn_bindings.h"

namespace zn_igraphicsrtti {

void DeclareInto(TznScript* Script);
using TFunctions = TznDeclaringModule<&DeclareInto>;

}  // namespace zn_igraphicsrtti
