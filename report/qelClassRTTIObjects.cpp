// The report's binding module: report datasets and the objects of a design (the tree, views,
// text objects, dialog controls and dialog pages).
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassViews.h"
#include "report/qelClassMemo.h"
#include "report/qelClassGraphicViews.h"
#include "report/qelClassReport.h"
#include "report/qelClassDialogPage.h"
#include "report/qelClassRTTIInternal.h"
#include "report/qelWindows.h"
#include "script/zn_rttiargs.h"

namespace qelClassRTTI {

using namespace zn_rtti;

namespace {

TqelDataSet* DataSet(TObject* Instance) { return As<TqelDataSet>(Instance); }
String FieldArg(TznMethodHelper* Caller) { return StrArg(Caller, 0); }

const TznMember kDataSetMethods[] = {
    {"procedure Open", [](TObject* I, TznMethodHelper*) { DataSet(I)->Open(); }},
    {"procedure Close", [](TObject* I, TznMethodHelper*) { DataSet(I)->Close(); }},
    {"procedure First", [](TObject* I, TznMethodHelper*) { DataSet(I)->First(); }},
    {"procedure Next", [](TObject* I, TznMethodHelper*) { DataSet(I)->Next(); }},
    {"procedure Prior", [](TObject* I, TznMethodHelper*) { DataSet(I)->Prior(); }},
    {"function Eof: Boolean", [](TObject* I, TznMethodHelper*) { return Variant(DataSet(I)->Eof()); }},
    {"function FieldsCount: Integer", [](TObject* I, TznMethodHelper*) { return Variant(DataSet(I)->FieldsCount()); }},
    {"function HasField(const fName: String): Boolean",
     [](TObject* I, TznMethodHelper* C) { return Variant(DataSet(I)->HasField(FieldArg(C))); }},
    {"function IsBlobField(const fName: String): Boolean",
     [](TObject* I, TznMethodHelper* C) { return Variant(DataSet(I)->IsBlobField(FieldArg(C))); }},
    {"function RecordCount: Integer", [](TObject* I, TznMethodHelper*) { return Variant(DataSet(I)->RecordCount()); }},
    {"procedure GetFieldList(List: TStrings)",
     [](TObject* I, TznMethodHelper* C) { DataSet(I)->GetFieldList(NeedArg<TStrings>(C, 0, "TStrings")); }},
};

const TProperty kDataSetProperties[] = {
    {"RecNo", "Integer", [](TObject* I) { return Variant(DataSet(I)->GetRecNo()); }},
};

const TIndexedProperty kDataSetIndexed[] = {
    {"DisplayText", "String", "String",
     [](TObject* I, TznMethodHelper* C) { return Variant(DataSet(I)->DisplayText(FieldArg(C))); }},
    {"DisplayWidth", "String", "Integer",
     [](TObject* I, TznMethodHelper* C) { return Variant(DataSet(I)->DisplayWidth(FieldArg(C))); }},
    {"FieldType", "String", "TqelFieldType",
     [](TObject* I, TznMethodHelper* C) { return Variant(static_cast<Integer>(DataSet(I)->FieldType(FieldArg(C)))); }},
    {"Value", "String", "Variant", [](TObject* I, TznMethodHelper* C) { return DataSet(I)->Value(FieldArg(C)); }},
};

TqelComponent* Component(TObject* Instance) { return As<TqelComponent>(Instance); }

// The page the object lies on: the nearest page up its parents (the object itself included).
TqelPage* EnclosingPage(TqelComponent* Object) {
  for (TqelComponent* c = Object; c; c = c->GetParent())
    if (auto* page = dynamic_cast<TqelPage*>(c)) return page;
  return nullptr;
}

const TznMember kComponentMethods[] = {
    {"procedure Clear", [](TObject* I, TznMethodHelper*) { Component(I)->Clear(); }},
    {"function FindObject(s: String): TqelComponent",
     [](TObject* I, TznMethodHelper* C) { return Obj(Component(I)->FindObject(StrArg(C, 0))); }},
    {"procedure LoadFromStream(Stream: TStream)",
     [](TObject* I, TznMethodHelper* C) { Component(I)->LoadFromStream(NeedArg<TStream>(C, 0, "TStream")); }},
    {"procedure SaveToStream(Stream: TStream; SaveChildren: Boolean = True)",
     [](TObject* I, TznMethodHelper* C) {
       Component(I)->SaveToStream(NeedArg<TStream>(C, 0, "TStream"), BoolArg(C, 1));
     }},
    {"procedure SetBounds(ALeft, ATop, AWidth, AHeight: Extended)",
     [](TObject* I, TznMethodHelper* C) {
       Component(I)->SetBounds(FloatArg(C, 0), FloatArg(C, 1), FloatArg(C, 2), FloatArg(C, 3));
     }},
};

const TProperty kComponentProperties[] = {
    {"Objects", "TList", [](TObject* I) { return Obj(Component(I)->GetObjectsList()); }},
    {"AllObjects", "TList", [](TObject* I) { return Obj(Component(I)->GetAllObjectsList()); }},
    {"Page", "TqelPage", [](TObject* I) { return Obj(EnclosingPage(Component(I))); }},
    {"AbsLeft", "Extended", [](TObject* I) { return Variant(Component(I)->GetAbsLeft()); }},
    {"AbsTop", "Extended", [](TObject* I) { return Variant(Component(I)->GetAbsTop()); }},
    {"Parent", "TqelComponent", [](TObject* I) { return Obj(Component(I)->GetParent()); },
     [](TObject* I, const Variant& V) { Component(I)->SetParent(ObjectAs<TqelComponent>(V, "TqelComponent")); }},
};

const TznMember kDialogControlMethods[] = {
    {"procedure SetFocus",
     [](TObject* I, TznMethodHelper*) {
       if (auto* control = dynamic_cast<TWinControl*>(As<TqelDialogControl>(I)->GetControl())) control->SetFocus();
     }},
};

const TProperty kViewProperties[] = {
    {"TagStr", "String", [](TObject* I) { return Variant(As<TqelView>(I)->GetTagStr()); },
     [](TObject* I, const Variant& V) { As<TqelView>(I)->SetTagStr(VarToStr(V)); }},
};

const TProperty kBandProperties[] = {
    {"Overflow", "Boolean", [](TObject* I) { return Variant(As<TqelBand>(I)->IsOverflow()); }},
};

const TznMember kStretcheableMethods[] = {
    {"function CalcHeight: Extended",
     [](TObject* I, TznMethodHelper*) { return Variant(As<TqelStretcheable>(I)->CalcHeight()); }},
};

TqelCustomMemoView* Memo(TObject* Instance) { return As<TqelCustomMemoView>(Instance); }

// The lines a script gives a text object: a wide string list, or the platform's string list.
TPersistent* LinesOf(const Variant& Value) {
  auto* lines = NeedObject<TPersistent>(Value, "TWideStrings");
  if (!dynamic_cast<TWideStrings*>(lines) && !dynamic_cast<TStrings*>(lines))
    throw EznScriptError("TWideStrings expected, not " + lines->ClassName());
  return lines;
}

const TznMember kCustomMemoViewMethods[] = {
    {"function CalcWidth: Extended", [](TObject* I, TznMethodHelper*) { return Variant(Memo(I)->CalcWidth()); }},
};

const TProperty kCustomMemoViewProperties[] = {
    {"Text", "String", [](TObject* I) { return Variant(Memo(I)->GetMemoText()); },
     [](TObject* I, const Variant& V) { Memo(I)->SetMemoText(VarToWideStr(V)); }},
    // Assigning copies the lines given; the list assigned stays the script's own.
    {"Lines", "TWideStrings", [](TObject* I) { return Obj(Memo(I)->GetMemo()); },
     [](TObject* I, const Variant& V) { Memo(I)->GetMemo()->Assign(LinesOf(V)); }},
    {"Value", "Variant", [](TObject* I) { return Memo(I)->GetValue(); }},
};

const TznMember kPictureViewMethods[] = {
    {"procedure LoadFromFile(filename: String)",
     [](TObject* I, TznMethodHelper* C) { As<TqelPictureView>(I)->GetPicture()->LoadFromFile(StrArg(C, 0)); }},
};

TqelDialogPage* DialogPage(TObject* Instance) { return As<TqelDialogPage>(Instance); }

const TznMember kDialogPageMethods[] = {
    {"function ShowModal: Integer",
     [](TObject* I, TznMethodHelper*) { return Variant(static_cast<Integer>(DialogPage(I)->ShowDialog())); }},
};

const TProperty kDialogPageProperties[] = {
    {"ModalResult", "Integer",
     [](TObject* I) { return Variant(static_cast<Integer>(DialogPage(I)->GetForm()->GetModalResult())); },
     [](TObject* I, const Variant& V) { DialogPage(I)->GetForm()->SetModalResult(V.AsInteger()); }},
};

}  // namespace

const TMembers kDataSetMembers{kDataSetMethods, kDataSetProperties, kDataSetIndexed};
const TMembers kComponentMembers{kComponentMethods, kComponentProperties};
const TMembers kDialogControlMembers{kDialogControlMethods};
const TMembers kViewMembers{{}, kViewProperties};
const TMembers kBandMembers{{}, kBandProperties};
const TMembers kStretcheableMembers{kStretcheableMethods};
const TMembers kCustomMemoViewMembers{kCustomMemoViewMethods, kCustomMemoViewProperties};
const TMembers kPictureViewMembers{kPictureViewMethods};
const TMembers kDialogPageMembers{kDialogPageMethods, kDialogPageProperties};

}  // namespace qelClassRTTI
