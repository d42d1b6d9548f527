#pragma once
// What the sources of the prepared pages share.
#include "platform/classes/Classes.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "report/qelPreviewPages.h"
#include "report/qelUtils.h"
#include "report/qelClassBands.h"
#include "report/qelClassViews.h"

// An attribute of a prepared-pages element, which may come from a file: a value whose character
// references are no numbers reads as empty.
inline String SafeAttr(const TqelXMLItem* Item, const String& Name) {
  try {
    return Item->GetAttr(Name);
  } catch (const EConvertError&) {
    return String();
  }
}
// A number attribute; Default when it is absent or no number.
inline Extended FloatAttr(const TqelXMLItem* Item, const String& Name, Extended Default) {
  const String text = SafeAttr(Item, Name);
  if (text.empty()) return Default;
  try {
    return StrToFloatAny(text);
  } catch (const EConvertError&) {
    return Default;
  }
}
inline Integer IntAttr(const TqelXMLItem* Item, const String& Name, Integer Default) {
  return StrToIntDef(SafeAttr(Item, Name), Default);
}

// What may stand on a prepared page under its class name: bands and views.
inline bool IsPreparedObjectClass(TClass Class) {
  return Class && (Class->InheritsFrom(TqelBand::StaticClass()) || Class->InheritsFrom(TqelView::StaticClass()));
}

// The alias prefix of a source copy: the first letter of its base name, in lower case.
inline String AliasPrefix(const TqelComponent* Copy) { return LowerCase(Copy->GetBaseName().substr(0, 1)); }

// Copy takes over Design's properties (not its children), as a source copy or a re-created page.
void CopyProperties(TqelComponent* Copy, TqelComponent* Design);

// A page of class Class read whole from Item. A page whose size or a margin was refused cannot
// be drawn: it raises "Invalid file format".
std::unique_ptr<TqelReportPage> ReadWholePage(TClass Class, TqelXMLItem* Item);
