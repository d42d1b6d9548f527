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
    {"TPenMode", "pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, "
                 "pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor"},
    {"TBrushStyle", "bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, "
                    "bsDiagCross"},
};

const char* const kCanvasMethods[] = {
    "procedure Draw(X, Y: Integer; Graphic: TGraphic)",
    "procedure Ellipse(X1, Y1, X2, Y2: Integer)",
    "procedure LineTo(X, Y: Integer)",
    "procedure MoveTo(X, Y: Integer)",
    "procedure Rectangle(X1, Y1, X2, Y2: Integer)",
    "procedure RoundRect(X1, Y1, X2, Y2, X3, Y3: Integer)",
    "procedure StretchDraw(X1, Y1, X2, Y2: Integer; Graphic: TGraphic)",
    "function TextHeight(const Text: string): Integer",
    "procedure TextOut(X, Y: Integer; const Text: string)",
    "function TextWidth(const Text: string): Integer",
};

Variant CallCanvas(TCanvas* Canvas, const String& Name, TznMethodHelper* Caller) {
  auto i = [&](Integer Index) { return IntArg(Caller, Index); };
  if (Name == "TEXTHEIGHT") return Variant(Canvas->TextHeight(StrArg(Caller, 0)));
  if (Name == "TEXTWIDTH") return Variant(Canvas->TextWidth(StrArg(Caller, 0)));
  if (Name == "PIXELS.GET") return Variant(static_cast<Integer>(Canvas->GetPixels(i(0), i(1))));
  if (Name == "PIXELS.SET") Canvas->SetPixels(i(0), i(1), TColor(i(2)));
  else if (Name == "DRAW") Canvas->Draw(i(0), i(1), NeedArg<TGraphic>(Caller, 2, "TGraphic"));
  else if (Name == "ELLIPSE") Canvas->Ellipse(i(0), i(1), i(2), i(3));
  else if (Name == "LINETO") Canvas->LineTo(i(0), i(1));
  else if (Name == "MOVETO") Canvas->MoveTo(i(0), i(1));
  else if (Name == "RECTANGLE") Canvas->Rectangle(i(0), i(1), i(2), i(3));
  else if (Name == "ROUNDRECT") Canvas->RoundRect(i(0), i(1), i(2), i(3), i(4), i(5));
  else if (Name == "STRETCHDRAW")
    Canvas->StretchDraw(TRect{i(0), i(1), i(2), i(3)}, NeedArg<TGraphic>(Caller, 4, "TGraphic"));
  else if (Name == "TEXTOUT") Canvas->TextOut(i(0), i(1), StrArg(Caller, 2));
  return Variant(0);
}

}  // namespace

TFunctions::TFunctions(TznScript* AScript) : TznRTTIModule(AScript) {
  TznScript* s = AScript;
  TznInvokeMethodEvent invoke = &TFunctions::InvokeMethod;
  TznReadPropertyEvent read = &TFunctions::ReadProperty;
  TznWritePropertyEvent write = &TFunctions::WriteProperty;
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
  for (const char* syntax : kCanvasMethods) c->DeclareMethod(syntax, invoke);
  c->DeclareIndexedProperty("Pixels", "Integer, Integer", "TColor", invoke, false);

  c = s->DeclareClass(TGraphic::StaticClass(), "TPersistent");
  c->DeclareConstructor("constructor Create", invoke);
  c->DeclareMethod("procedure LoadFromFile(const Filename: string)", invoke);
  c->DeclareMethod("procedure SaveToFile(const Filename: string)", invoke);
  c->DeclareProperty("Height", "Integer", read, write);
  c->DeclareProperty("Width", "Integer", read, write);

  c = s->DeclareClass(TPicture::StaticClass(), "TPersistent");
  c->DeclareMethod("procedure LoadFromFile(const Filename: string)", invoke);
  c->DeclareMethod("procedure SaveToFile(const Filename: string)", invoke);
  c->DeclareProperty("Height", "Integer", read);
  c->DeclareProperty("Width", "Integer", read);

  s->DeclareClass(TMetafile::StaticClass(), "TGraphic");
  s->DeclareClass(TMetafileCanvas::StaticClass(), "TCanvas")
      ->DeclareConstructor("constructor Create(AMetafile: TMetafile; ReferenceDevice: Integer)", invoke);
  s->DeclareClass(TBitmap::StaticClass(), "TGraphic")->DeclareProperty("Canvas", "TCanvas", read);
}

Variant TFunctions::InvokeMethod(TObject* Instance, TClass ClassType, const String& MethodName,
                                 TznMethodHelper* Caller) {
  if (MethodName == "CREATE") {
    if (ClassType == TMetafileCanvas::StaticClass()) {
      // Only the screen (0) is a reference device a script can name.
      if (IntArg(Caller, 1) != 0) throw EznScriptError("Invalid reference device");
      return Obj(new TMetafileCanvas(NeedArg<TMetafile>(Caller, 0, "TMetafile"), nullptr));
    }
    return ZnConstructNamed(Caller, ClassType, nullptr);
  }
  if (!Instance) return Variant(0);
  if (ClassType == TCanvas::StaticClass())
    return CallCanvas(static_cast<TCanvas*>(Instance), MethodName, Caller);
  if (ClassType == TGraphic::StaticClass()) {
    auto* graphic = static_cast<TGraphic*>(Instance);
    if (MethodName == "LOADFROMFILE") graphic->LoadFromFile(StrArg(Caller, 0));
    if (MethodName == "SAVETOFILE") graphic->SaveToFile(StrArg(Caller, 0));
  } else if (ClassType == TPicture::StaticClass()) {
    auto* picture = static_cast<TPicture*>(Instance);
    if (MethodName == "LOADFROMFILE") picture->LoadFromFile(StrArg(Caller, 0));
    if (MethodName == "SAVETOFILE") picture->SaveToFile(StrArg(Caller, 0));
  }
  return Variant(0);
}

Variant TFunctions::ReadProperty(TObject* Instance, TClass ClassType, const String& PropName) {
  if (!Instance) return Variant(0);
  if (ClassType == TGraphic::StaticClass()) {
    auto* graphic = static_cast<TGraphic*>(Instance);
    if (PropName == "HEIGHT") return Variant(graphic->GetHeight());
    if (PropName == "WIDTH") return Variant(graphic->GetWidth());
  }
  if (ClassType == TPicture::StaticClass()) {
    auto* picture = static_cast<TPicture*>(Instance);
    if (PropName == "HEIGHT") return Variant(picture->GetHeight());
    if (PropName == "WIDTH") return Variant(picture->GetWidth());
  }
  if (ClassType == TBitmap::StaticClass() && PropName == "CANVAS")
    return Obj(static_cast<TBitmap*>(Instance)->GetCanvas());
  return Variant(0);
}

void TFunctions::WriteProperty(TObject* Instance, TClass ClassType, const String& PropName,
                               const Variant& Value) {
  if (!Instance || ClassType != TGraphic::StaticClass()) return;
  auto* graphic = static_cast<TGraphic*>(Instance);
  if (PropName == "HEIGHT") graphic->SetHeight(Value.AsInteger());
  if (PropName == "WIDTH") graphic->SetWidth(Value.AsInteger());
}

}  // namespace zn_igraphicsrtti
