#include "report/qelDsgnIntf.h"

#include <array>

#include "platform/graphics/FontFamilies.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Units.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"

VCL_IMPLEMENT_CLASS(TqelObjectItem)
VCL_IMPLEMENT_CLASS(TqelObjectCollection)
VCL_IMPLEMENT_CLASS(TqelExportFilterItem)
VCL_IMPLEMENT_CLASS(TqelExportFilterCollection)
VCL_IMPLEMENT_CLASS(TqelPropertyEditor)
VCL_IMPLEMENT_CLASS(TqelIntegerProperty)
VCL_IMPLEMENT_CLASS(TqelStringProperty)
VCL_IMPLEMENT_CLASS(TqelClassProperty)
VCL_IMPLEMENT_CLASS(TqelNameProperty)
VCL_IMPLEMENT_CLASS(TqelColorProperty)
VCL_IMPLEMENT_CLASS(TqelFontProperty)
VCL_IMPLEMENT_CLASS(TqelFontNameProperty)
VCL_IMPLEMENT_CLASS(TqelFontCharsetProperty)
VCL_IMPLEMENT_CLASS(TqelModalResultProperty)
VCL_IMPLEMENT_CLASS(TqelShortCutProperty)
VCL_IMPLEMENT_CLASS(TqelCursorProperty)
VCL_IMPLEMENT_CLASS(TqelDateTimeProperty)
VCL_IMPLEMENT_CLASS(TqelDateProperty)
VCL_IMPLEMENT_CLASS(TqelTimeProperty)
VCL_IMPLEMENT_CLASS(TqelPropertyEditorItem)
VCL_IMPLEMENT_CLASS(TqelPropertyEditorCollection)

namespace {

constexpr TColor kGridLineColor = TColor(8421504);

const std::array<const char*, 11> kModalResultNames = {"mrNone",  "mrOk",      "mrCancel",  "mrAbort",
                                                       "mrRetry", "mrIgnore",  "mrYes",     "mrNo",
                                                       "mrAll",   "mrNoToAll", "mrYesToAll"};

// The shortcuts an inspector offers, in its order.
std::vector<TShortCut> OfferedShortCuts() {
  std::vector<TShortCut> keys;
  for (WORD key = 'A'; key <= 'Z'; ++key) keys.push_back(ShortCut(key, TShiftState{ssCtrl}));
  for (WORD key = 'A'; key <= 'Z'; ++key) keys.push_back(ShortCut(key, TShiftState{ssCtrl, ssAlt}));
  for (TShiftState shift : {TShiftState{}, TShiftState{ssCtrl}, TShiftState{ssShift}, TShiftState{ssCtrl, ssShift}})
    for (WORD key = VK_F1; key <= VK_F12; ++key) keys.push_back(ShortCut(key, shift));
  for (WORD key : {VK_INSERT, VK_DELETE})
    for (TShiftState shift : {TShiftState{}, TShiftState{ssShift}, TShiftState{ssCtrl}})
      keys.push_back(ShortCut(key, shift));
  keys.push_back(ShortCut(VK_BACK, TShiftState{ssAlt}));
  keys.push_back(ShortCut(VK_BACK, TShiftState{ssShift, ssAlt}));
  return keys;
}

void DrawSwatch(TCanvas* canvas, const TRect& rect, TColor color) {
  TRect swatch(rect.Left + 1, rect.Top + 1, rect.Left + rect.Bottom - rect.Top - 1, rect.Bottom - 1);
  canvas->GetBrush()->SetColor(color);
  canvas->GetPen()->SetColor(clBlack);
  canvas->Rectangle(swatch);
}

void RegisterStandardEditors(TqelPropertyEditorCollection* editors);

// The designer's registries: report object classes, export filters and property editors.
constinit TUnitObject<TqelObjectCollection> gObjectRegistry;
constinit TUnitObject<TqelExportFilterCollection> gExportFilterRegistry;
constinit TUnitObject<TqelPropertyEditorCollection> gPropertyEditorRegistry;

void StartDsgnIntf() {
  gObjectRegistry.Make();
  gExportFilterRegistry.Make();
  RegisterStandardEditors(&gPropertyEditorRegistry.Make());
}

void StopDsgnIntf() {
  gPropertyEditorRegistry.Free();
  gExportFilterRegistry.Free();
  gObjectRegistry.Free();
}

constinit TUnit qelDsgnIntfUnit("qelDsgnIntf", {&ClassesUnit}, StartDsgnIntf, StopDsgnIntf);

}  // namespace

// ---------------------------------------------------------------------------------------------
// Report object classes

TqelObjectItem::~TqelObjectItem() { delete toolBitmap_; }

void TqelObjectItem::Init(TClass ObjectClass, TBitmap* ToolBitmap, const String& Hint, const String& CategoryName,
                          Word SubKey, Integer ToolImageIndex, Integer ObjectKind) {
  objectClass_ = ObjectClass;
  toolBitmap_ = ToolBitmap;
  hint_ = Hint;
  categoryName_ = CategoryName;
  subKey_ = SubKey;
  toolImageIndex_ = ToolImageIndex;
  objectKind_ = ObjectKind;
}

TqelObjectCollection* ObjectRegistry() { return &gObjectRegistry.In(qelDsgnIntfUnit); }

void RegisterObject(TClass AClass, TBitmap* Bitmap, const String& Hint, const String& CategoryName, Word SubKey,
                    Integer ImageIndex, Integer ObjectKind) {
  TqelObjectCollection* registry = ObjectRegistry();
  for (Integer i = 0; i < registry->GetCount(); ++i) {
    TqelObjectItem* item = registry->GetItems(i);
    if (item->GetObjectClass() == AClass && item->GetSubKey() == SubKey) {
      delete Bitmap;
      return;
    }
  }
  if (AClass) RegisterClass(AClass);
  if (Bitmap) Bitmap->Dormant();
  if (AClass && ObjectKind == 0) {
    if (AClass->InheritsFrom(TqelDataSet::StaticClass()) || AClass->InheritsFrom(TqelCustomDatabase::StaticClass()))
      ObjectKind = okDataComponent;
    else if (AClass->InheritsFrom(TqelDialogControl::StaticClass()) ||
             AClass->InheritsFrom(TqelDialogComponent::StaticClass()))
      ObjectKind = okDialogControl;
    else
      ObjectKind = okReportObject;
  }
  static_cast<TqelObjectItem*>(registry->Add())
      ->Init(AClass, Bitmap, Hint, CategoryName, SubKey, ImageIndex, ObjectKind);
}

TqelExportFilterCollection* ExportFilterRegistry() { return &gExportFilterRegistry.In(qelDsgnIntfUnit); }

// ---------------------------------------------------------------------------------------------
// Property editor base

TqelPropertyEditor::TqelPropertyEditor(TObject* Designer)
    : designer_(Designer), values_(std::make_unique<TStringList>()) {}

TqelPropertyEditor::~TqelPropertyEditor() = default;

void TqelPropertyEditor::AddComponent(TPersistent* Component, const TPropInfo* Prop) {
  components_.push_back({Component, Prop});
}

String TqelPropertyEditor::GetName() { return components_.empty() ? String() : GetProp(0)->GetName(); }

void TqelPropertyEditor::GetValues() {
  values_->Clear();
  values_->SetSorted((GetAttributes() & paSortList) != 0);
}

bool TqelPropertyEditor::Edit() {
  GetValues();
  if (values_->GetCount() == 0) return false;
  Integer next = (values_->IndexOf(GetValue()) + 1) % values_->GetCount();
  SetValue((*values_)[next]);
  return true;
}

void TqelPropertyEditor::ListDrawValue(TCanvas* Canvas, Integer Index, const TRect& Rect) {
  Canvas->FillRect(Rect);
  Canvas->TextOut(Rect.Left + indent_ + 4, Rect.Top + 1, (*values_)[Index]);
  Canvas->GetPen()->SetColor(kGridLineColor);
}

void TqelPropertyEditor::PropDrawValue(TCanvas* Canvas, const TRect& Rect) {
  Canvas->FillRect(Rect);
  Canvas->TextOut(Rect.Left + indent_ - 2, Rect.Top + 1, GetValue());
  Canvas->GetPen()->SetColor(kGridLineColor);
}

const TqelPropertyEditor::TEdited& TqelPropertyEditor::Edited(Integer Index) const {
  if (Index < 0 || Index >= GetComponentCount()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return components_[static_cast<size_t>(Index)];
}

Int64 TqelPropertyEditor::GetOrdValue() const { return GetOrdProp(GetComponent(0), GetProp(0)); }
String TqelPropertyEditor::GetStrValue() const { return GetStrProp(GetComponent(0), GetProp(0)); }
double TqelPropertyEditor::GetFloatValue() const { return GetFloatProp(GetComponent(0), GetProp(0)); }

void TqelPropertyEditor::SetOrdValue(Int64 Value) {
  for (const TEdited& e : components_)
    if (e.Prop->IsWritable()) SetOrdProp(e.Object, e.Prop, Value);
}

void TqelPropertyEditor::SetStrValue(const String& Value) {
  for (const TEdited& e : components_)
    if (e.Prop->IsWritable()) SetStrProp(e.Object, e.Prop, Value);
}

void TqelPropertyEditor::SetFloatValue(double Value) {
  for (const TEdited& e : components_)
    if (e.Prop->IsWritable()) SetFloatProp(e.Object, e.Prop, Value);
}

void TqelPropertyEditor::SetObjectValue(TObject* Value) {
  for (const TEdited& e : components_)
    if (e.Prop->IsWritable()) SetObjectProp(e.Object, e.Prop, Value);
}

// ---------------------------------------------------------------------------------------------
// Editors

String TqelIntegerProperty::GetValue() { return IntToStr(GetOrdValue()); }
void TqelIntegerProperty::SetValue(const String& Value) { SetOrdValue(StrToInt(Value)); }

String TqelClassProperty::GetValue() { return "(" + GetProp(0)->GetPropType()->GetName() + ")"; }

String TqelColorProperty::GetValue() {
  String ident;
  return ColorToIdent(static_cast<Integer>(GetOrdValue()), ident) ? ident : IntToStr(GetOrdValue());
}

void TqelColorProperty::GetValues() {
  TqelPropertyEditor::GetValues();
  GetColorValues([this](const String& name) { GetValueList()->Add(name); });
}

void TqelColorProperty::SetValue(const String& Value) {
  Integer color;
  SetOrdValue(IdentToColor(Value, color) ? color : StrToInt(Value));
}

bool TqelColorProperty::Edit() {
  TColorDialog dialog(nullptr);
  dialog.SetColor(TColor(GetOrdValue()));
  if (!dialog.Execute()) return false;
  SetOrdValue(dialog.GetColor());
  return true;
}

void TqelColorProperty::ListDrawValue(TCanvas* Canvas, Integer Index, const TRect& Rect) {
  TqelPropertyEditor::ListDrawValue(Canvas, Index, Rect);
  Integer color;
  if (IdentToColor((*GetValueList())[Index], color)) DrawSwatch(Canvas, Rect, TColor(color));
}

void TqelColorProperty::PropDrawValue(TCanvas* Canvas, const TRect& Rect) {
  TqelPropertyEditor::PropDrawValue(Canvas, Rect);
  DrawSwatch(Canvas, Rect, TColor(GetOrdValue()));
}

bool TqelFontProperty::Edit() {
  auto* font = dynamic_cast<TFont*>(GetObjectProp(GetComponent(0), GetProp(0)));
  TFontDialog dialog(nullptr);
  if (font) dialog.GetFont()->Assign(font);
  dialog.SetDevice(fdBoth);
  dialog.SetOptions(dialog.GetOptions() + TFontDialogOptions{fdForceFontExist});
  if (!dialog.Execute()) return false;
  // Written as the property is: its setter takes the font, and a font that is only shown stays.
  SetObjectValue(dialog.GetFont());
  return true;
}

void TqelFontNameProperty::GetValues() {
  TqelPropertyEditor::GetValues();
  for (const String& family : GetFontFamilies()) GetValueList()->Add(family);
}

String TqelFontCharsetProperty::GetValue() {
  String ident;
  return CharsetToIdent(static_cast<Integer>(GetOrdValue()), ident) ? ident : Format("%d", {GetOrdValue()});
}

void TqelFontCharsetProperty::GetValues() {
  TqelPropertyEditor::GetValues();
  for (Integer charset = 0; charset <= 255; ++charset) {
    String ident;
    if (CharsetToIdent(charset, ident)) GetValueList()->Add(ident);
  }
}

void TqelFontCharsetProperty::SetValue(const String& Value) {
  Integer charset;
  SetOrdValue(IdentToCharset(Value, charset) ? charset : StrToInt(Value));
}

String TqelModalResultProperty::GetValue() {
  Int64 value = GetOrdValue();
  return value >= 0 && value < static_cast<Int64>(kModalResultNames.size())
             ? String(kModalResultNames[static_cast<size_t>(value)])
             : IntToStr(value);
}

void TqelModalResultProperty::GetValues() {
  TqelPropertyEditor::GetValues();
  for (const char* name : kModalResultNames) GetValueList()->Add(name);
}

void TqelModalResultProperty::SetValue(const String& Value) {
  if (Value.empty()) {
    SetOrdValue(0);
    return;
  }
  for (size_t i = 0; i < kModalResultNames.size(); ++i)
    if (SameText(Value, kModalResultNames[i])) {
      SetOrdValue(static_cast<Int64>(i));
      return;
    }
  SetOrdValue(StrToInt(Value));
}

String TqelShortCutProperty::GetValue() {
  TShortCut key = static_cast<TShortCut>(GetOrdValue());
  return key == 0 ? String("(None)") : ShortCutToText(key);
}

void TqelShortCutProperty::GetValues() {
  TqelPropertyEditor::GetValues();
  GetValueList()->Add("(None)");
  for (TShortCut key : OfferedShortCuts()) GetValueList()->Add(ShortCutToText(key));
}

void TqelShortCutProperty::SetValue(const String& Value) {
  if (Value.empty() || SameText(Value, "(None)")) {
    SetOrdValue(0);
    return;
  }
  // A text that names no key is a typing error, not a wish to clear the shortcut.
  const TShortCut key = TextToShortCut(Value);
  if (key == 0) throw EConvertError("'" + Value + "' is not a valid shortcut");
  SetOrdValue(key);
}

String TqelCursorProperty::GetValue() {
  String ident;
  return CursorToIdent(static_cast<Integer>(GetOrdValue()), ident) ? ident : IntToStr(GetOrdValue());
}

void TqelCursorProperty::GetValues() {
  TqelPropertyEditor::GetValues();
  for (Integer cursor = crDefault; cursor >= crSizeAll; --cursor) {
    String ident;
    if (CursorToIdent(cursor, ident)) GetValueList()->Add(ident);
  }
}

void TqelCursorProperty::SetValue(const String& Value) {
  Integer cursor;
  SetOrdValue(IdentToCursor(Value, cursor) ? cursor : StrToInt(Value));
}

String TqelDateTimeProperty::GetValue() {
  double value = GetFloatValue();
  return value == 0 ? String() : DateTimeToStr(value);
}

void TqelDateTimeProperty::SetValue(const String& Value) { SetFloatValue(Value.empty() ? 0 : StrToDateTime(Value)); }

String TqelDateProperty::GetValue() {
  double value = GetFloatValue();
  return value == 0 ? String() : DateToStr(value);
}

void TqelDateProperty::SetValue(const String& Value) { SetFloatValue(Value.empty() ? 0 : StrToDate(Value)); }

String TqelTimeProperty::GetValue() {
  double value = GetFloatValue();
  return value == 0 ? String() : TimeToStr(value);
}

void TqelTimeProperty::SetValue(const String& Value) { SetFloatValue(Value.empty() ? 0 : StrToTime(Value)); }

// ---------------------------------------------------------------------------------------------
// Property editor registry

void TqelPropertyEditorItem::Init(const TTypeInfo* PropertyType, TClass ComponentClass, const String& PropertyName,
                                  TqelPropertyEditorClass EditorClass) {
  propertyType_ = PropertyType;
  componentClass_ = ComponentClass;
  propertyName_ = PropertyName;
  editorClass_ = EditorClass;
}

namespace {

void RegisterStandardEditors(TqelPropertyEditorCollection* editors) {
  auto add = [editors](const TTypeInfo* type, TClass cls, const char* name, TClass editor) {
    static_cast<TqelPropertyEditorItem*>(editors->Add())->Init(type, cls, name, editor);
  };
  add(TypeInfoOf<TComponentName>(), nullptr, "Name", TqelNameProperty::StaticClass());
  add(TypeInfoOf<TColor>(), nullptr, "", TqelColorProperty::StaticClass());
  add(TypeInfoOf<TFont*>(), nullptr, "", TqelFontProperty::StaticClass());
  add(TypeInfoOf<String>(), TFont::StaticClass(), "Name", TqelFontNameProperty::StaticClass());
  add(TypeInfoOf<TFontCharset>(), TFont::StaticClass(), "Charset", TqelFontCharsetProperty::StaticClass());
  add(TypeInfoOf<TModalResult>(), nullptr, "", TqelModalResultProperty::StaticClass());
  add(TypeInfoOf<TShortCut>(), nullptr, "", TqelShortCutProperty::StaticClass());
  add(TypeInfoOf<TCursor>(), nullptr, "", TqelCursorProperty::StaticClass());
  add(TypeInfoDateTime(), nullptr, "", TqelDateTimeProperty::StaticClass());
  add(TypeInfoDate(), nullptr, "", TqelDateProperty::StaticClass());
  add(TypeInfoTime(), nullptr, "", TqelTimeProperty::StaticClass());
}

}  // namespace

TqelPropertyEditorCollection* PropertyEditorRegistry() { return &gPropertyEditorRegistry.In(qelDsgnIntfUnit); }

void RegisterPropertyEditor(const TTypeInfo* PropertyType, TClass ComponentClass, const String& PropertyName,
                            TqelPropertyEditorClass EditorClass) {
  static_cast<TqelPropertyEditorItem*>(PropertyEditorRegistry()->Add())
      ->Init(PropertyType, ComponentClass, PropertyName, EditorClass);
}
