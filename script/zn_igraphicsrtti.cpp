#include "script/zn_igraphicsrtti.h"

#include "platform/graphics/Graphics.h"
#include "script/zn_iclassesrtti.h"
#include "script/zn_rttiargs.h"
#include "script/zn_iinterpreter.h"

using namespace zn_rtti;

namespace zn_igraphicsrtti {

namespace {

constexpr TNames kEnums[] = {
    {"TFontPitch", "fpDefault, fpVariable, fpFixed"},
    {"TPenStyle", "psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame"},
    {"TPenMode",
     "pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, "
     "pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor"},
    {"TBrushStyle",
     "bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, "
     "bsDiagCross"},
};

Integer I(TznMethodHelper* Caller, Integer Index) { return IntArg(Caller, Index); }

const TznMember kCanvasMembers[] = {
    {"procedure Draw(X, Y: Integer; Graphic: TGraphic)",
     [](TObject* O, TznMethodHelper* C) {
       As<TCanvas>(O)->Draw(I(C, 0), I(C, 1), NeedArg<TGraphic>(C, 2, "TGraphic"));
     }},
    {"procedure Ellipse(X1, Y1, X2, Y2: Integer)",
     [](TObject* O, TznMethodHelper* C) { As<TCanvas>(O)->Ellipse(I(C, 0), I(C, 1), I(C, 2), I(C, 3)); }},
    {"procedure LineTo(X, Y: Integer)",
     [](TObject* O, TznMethodHelper* C) { As<TCanvas>(O)->LineTo(I(C, 0), I(C, 1)); }},
    {"procedure MoveTo(X, Y: Integer)",
     [](TObject* O, TznMethodHelper* C) { As<TCanvas>(O)->MoveTo(I(C, 0), I(C, 1)); }},
    {"procedure Rectangle(X1, Y1, X2, Y2: Integer)",
     [](TObject* O, TznMethodHelper* C) { As<TCanvas>(O)->Rectangle(I(C, 0), I(C, 1), I(C, 2), I(C, 3)); }},
    {"procedure RoundRect(X1, Y1, X2, Y2, X3, Y3: Integer)",
     [](TObject* O, TznMethodHelper* C) {
       As<TCanvas>(O)->RoundRect(I(C, 0), I(C, 1), I(C, 2), I(C, 3), I(C, 4), I(C, 5));
     }},
    {"procedure StretchDraw(X1, Y1, X2, Y2: Integer; Graphic: TGraphic)",
     [](TObject* O, TznMethodHelper* C) {
       As<TCanvas>(O)->StretchDraw(TRect{I(C, 0), I(C, 1), I(C, 2), I(C, 3)}, NeedArg<TGraphic>(C, 4, "TGraphic"));
     }},
    {"function TextHeight(const Text: string): Integer",
     [](TObject* O, TznMethodHelper* C) { return Variant(As<TCanvas>(O)->TextHeight(StrArg(C, 0))); }},
    {"procedure TextOut(X, Y: Integer; const Text: string)",
     [](TObject* O, TznMethodHelper* C) { As<TCanvas>(O)->TextOut(I(C, 0), I(C, 1), StrArg(C, 2)); }},
    {"function TextWidth(const Text: string): Integer",
     [](TObject* O, TznMethodHelper* C) { return Variant(As<TCanvas>(O)->TextWidth(StrArg(C, 0))); }},
};

const TznMember kGraphicMembers[] = {
    {"procedure LoadFromFile(const Filename: string)",
     [](TObject* O, TznMethodHelper* C) { As<TGraphic>(O)->LoadFromFile(StrArg(C, 0)); }},
    {"procedure SaveToFile(const Filename: string)",
     [](TObject* O, TznMethodHelper* C) { As<TGraphic>(O)->SaveToFile(StrArg(C, 0)); }},
};

const TznMember kPictureMembers[] = {
    {"procedure LoadFromFile(const Filename: string)",
     [](TObject* O, TznMethodHelper* C) { As<TPicture>(O)->LoadFromFile(StrArg(C, 0)); }},
    {"procedure SaveToFile(const Filename: string)",
     [](TObject* O, TznMethodHelper* C) { As<TPicture>(O)->SaveToFile(StrArg(C, 0)); }},
};

Variant MetafileCanvasCreate(TObject*, TznMethodHelper* Caller) {
  // Only the screen (0) is a reference device a script can name.
  if (IntArg(Caller, 1) != 0) throw EznScriptError("Invalid reference device");
  return Obj(new TMetafileCanvas(NeedArg<TMetafile>(Caller, 0, "TMetafile"), nullptr));
}

// The classes a script creates through the class library's constructor.
const TClass kCreatable[] = {TFont::StaticClass(), TPen::StaticClass(), TBrush::StaticClass(), TCanvas::StaticClass(),
                             TGraphic::StaticClass()};

const TznMemberTable& GraphicsMembers() {
  static const TznMemberTable table = [] {
    TznMemberTable t;
    for (TClass c : kCreatable)
      t.Constructor(c, [](TObject*, TznMethodHelper* C) { return ZnConstructNamed(C, C->GetClassRef(), nullptr); });
    t.Constructor(TMetafileCanvas::StaticClass(), &MetafileCanvasCreate);
    t.Declared(TCanvas::StaticClass(), kCanvasMembers);
    t.Method(TCanvas::StaticClass(), "PIXELS.GET", [](TObject* O, TznMethodHelper* C) {
      return Variant(static_cast<Integer>(As<TCanvas>(O)->GetPixels(I(C, 0), I(C, 1))));
    });
    t.Method(TCanvas::StaticClass(), "PIXELS.SET",
             [](TObject* O, TznMethodHelper* C) { As<TCanvas>(O)->SetPixels(I(C, 0), I(C, 1), TColor(I(C, 2))); });
    t.Declared(TGraphic::StaticClass(), kGraphicMembers);
    t.Declared(TPicture::StaticClass(), kPictureMembers);
    t.Property(
        TGraphic::StaticClass(), "Height", [](TObject* O) { return Variant(As<TGraphic>(O)->GetHeight()); },
        [](TObject* O, const Variant& V) { As<TGraphic>(O)->SetHeight(V.AsInteger()); });
    t.Property(
        TGraphic::StaticClass(), "Width", [](TObject* O) { return Variant(As<TGraphic>(O)->GetWidth()); },
        [](TObject* O, const Variant& V) { As<TGraphic>(O)->SetWidth(V.AsInteger()); });
    t.Property(TPicture::StaticClass(), "Height", [](TObject* O) { return Variant(As<TPicture>(O)->GetHeight()); });
    t.Property(TPicture::StaticClass(), "Width", [](TObject* O) { return Variant(As<TPicture>(O)->GetWidth()); });
    t.Property(TBitmap::StaticClass(), "Canvas", [](TObject* O) { return Obj(As<TBitmap>(O)->GetCanvas()); });
    return t;
  }();
  return table;
}

}  // namespace

void DeclareInto(TznScript* Script) {
  TznScript* s = Script;
  auto [invoke, read, write] = GraphicsMembers().GetCallbacks();
  GetColorValues([s](const String& Name) {
    Integer color = 0;
    if (IdentToColor(Name, color)) s->DeclareConstant(Name, "Integer", Variant(color));
  });
  s->DeclareSetEnum("TFontStyles", "fsBold, fsItalic, fsUnderline, fsStrikeout");
  for (const TNames& e : kEnums) s->DeclareEnum(e.Type, e.Names);

  for (TClass c : {TFont::StaticClass(), TPen::StaticClass(), TBrush::StaticClass()})
    s->DeclareClass(c, "TPersistent")->DeclareConstructor("constructor Create", invoke);
  TznClassVariable* c = s->DeclareClass(TCanvas::StaticClass(), "TPersistent");
  c->DeclareConstructor("constructor Create", invoke);
  DeclareMembers(c, kCanvasMembers, invoke);
  c->DeclareIndexedProperty("Pixels", "Integer, Integer", "TColor", invoke, false);

  c = s->DeclareClass(TGraphic::StaticClass(), "TPersistent");
  c->DeclareConstructor("constructor Create", invoke);
  DeclareMembers(c, kGraphicMembers, invoke);
  c->DeclareProperty("Height", "Integer", read, write);
  c->DeclareProperty("Width", "Integer", read, write);

  c = s->DeclareClass(TPicture::StaticClass(), "TPersistent");
  DeclareMembers(c, kPictureMembers, invoke);
  c->DeclareProperty("Height", "Integer", read);
  c->DeclareProperty("Width", "Integer", read);

  s->DeclareClass(TMetafile::StaticClass(), "TGraphic");
  s->DeclareClass(TMetafileCanvas::StaticClass(), "TCanvas")
      ->DeclareConstructor("constructor Create(AMetafile: TMetafile; ReferenceDevice: Integer)", invoke);
  s->DeclareClass(TBitmap::StaticClass(), "TGraphic")->DeclareProperty("Canvas", "TCanvas", read);
}

}  // namespace zn_igraphicsrtti
