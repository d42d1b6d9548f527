#include "script/zn_iformsrtti.h"

#include <string>

#include "platform/classes/DataModule.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "script/zn_events.h"
#include "script/zn_rttiargs.h"
#include "script/zn_iinterpreter.h"

using namespace zn_rtti;

namespace zn_iformsrtti {

namespace {

constexpr TConstant kConstants[] = {
    {"mrNone", 0}, {"mrOk", 1}, {"mrCancel", 2}, {"mrAbort", 3}, {"mrRetry", 4}, {"mrIgnore", 5},
    {"mrYes", 6}, {"mrNo", 7}, {"mrAll", 8}, {"mrNoToAll", 9}, {"mrYesToAll", 10},
    {"crDefault", 0}, {"crNone", -1}, {"crArrow", -2}, {"crCross", -3}, {"crIBeam", -4},
    {"crSize", -22}, {"crSizeNESW", -6}, {"crSizeNS", -7}, {"crSizeNWSE", -8}, {"crSizeWE", -9},
    {"crUpArrow", -10}, {"crHourGlass", -11}, {"crDrag", -12}, {"crNoDrop", -13}, {"crHSplit", -14},
    {"crVSplit", -15}, {"crMultiDrag", -16}, {"crSQLWait", -17}, {"crNo", -18}, {"crAppStart", -19},
    {"crHelp", -20}, {"crHandPoint", -21}, {"crSizeAll", -22},
    {"bsNone", 0}, {"bsSingle", 1}, {"bsSizeable", 2}, {"bsDialog", 3}, {"bsToolWindow", 4},
    {"bsSizeToolWin", 5},
    {"taLeftJustify", 0}, {"taRightJustify", 1}, {"taCenter", 2},
    {"VK_RBUTTON", 2}, {"VK_CANCEL", 3}, {"VK_MBUTTON", 4}, {"VK_BACK", 8}, {"VK_TAB", 9},
    {"VK_RETURN", 13}, {"VK_SHIFT", 16}, {"VK_CONTROL", 17}, {"VK_MENU", 18}, {"VK_PAUSE", 19},
    {"VK_CAPITAL", 20}, {"VK_ESCAPE", 27}, {"VK_SPACE", 32}, {"VK_PRIOR", 33}, {"VK_NEXT", 34},
    {"VK_END", 35}, {"VK_HOME", 36}, {"VK_LEFT", 37}, {"VK_UP", 38}, {"VK_RIGHT", 39},
    {"VK_DOWN", 40}, {"VK_INSERT", 45}, {"VK_DELETE", 46}, {"VK_HELP", 47}, {"VK_LWIN", 91},
    {"VK_RWIN", 92}, {"VK_APPS", 93}, {"VK_MULTIPLY", 106}, {"VK_ADD", 107},
    {"VK_SEPARATOR", 108}, {"VK_SUBTRACT", 109}, {"VK_DECIMAL", 110}, {"VK_DIVIDE", 111},
    {"VK_F1", 112}, {"VK_F3", 114}, {"VK_F4", 115}, {"VK_F5", 116}, {"VK_F6", 117}, {"VK_F7", 118},
    {"VK_F8", 119}, {"VK_F9", 120}, {"VK_F10", 121}, {"VK_F11", 122}, {"VK_F12", 123},
    {"VK_NUMLOCK", 144}, {"VK_SCROLL", 145},
};

constexpr TNames kSets[] = {
    {"TShiftState", "ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble"},
    {"TAnchors", "akLeft, akTop, akRight, akBottom"},
    {"TBorderIcons", "biSystemMenu, biMinimize, biMaximize, biHelp"},
};

constexpr TNames kEnums[] = {
    {"TAlign", "alNone, alTop, alBottom, alLeft, alRight, alClient"},
    {"TMouseButton", "mbLeft, mbRight, mbMiddle"},
    {"TBevelCut", "bvNone, bvLowered, bvRaised, bvSpace"},
    {"TTextLayout", "tlTop, tlCenter, tlBottom"},
    {"TEditCharCase", "ecNormal, ecUpperCase, ecLowerCase"},
    {"TScrollStyle", "ssNone, ssHorizontal, ssVertical, ssBoth"},
    {"TComboBoxStyle", "csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable"},
    {"TCheckBoxState", "cbUnchecked, cbChecked, cbGrayed"},
    {"TListBoxStyle", "lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable"},
    {"TWindowState", "wsNormal, wsMinimized, wsMaximized"},
    {"TFormStyle", "fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop"},
    {"TPosition", "poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, "
                  "poDesktopCenter"},
    {"TCloseAction", "caNone, caHide, caFree, caMinimize"},
};

// The event properties of the declared classes, each with the adapter that fits its signature.
struct TEventProperty {
  TClass Class;
  const char* Name;
  TznEventAdapterClass Adapter;
};

const TznEventAdapterClass kNotify = &CreateEventAdapter<TznNotifyEvent>;
const TznEventAdapterClass kKey = &CreateEventAdapter<TznKeyEvent>;
const TznEventAdapterClass kMouse = &CreateEventAdapter<TznMouseEvent>;

const TEventProperty kEvents[] = {
    {TControl::StaticClass(), "OnCanResize", &CreateEventAdapter<TznCanResizeEvent>},
    {TControl::StaticClass(), "OnClick", kNotify},
    {TControl::StaticClass(), "OnDblClick", kNotify},
    {TControl::StaticClass(), "OnResize", kNotify},
    {TControl::StaticClass(), "OnMouseDown", kMouse},
    {TControl::StaticClass(), "OnMouseUp", kMouse},
    {TControl::StaticClass(), "OnMouseMove", &CreateEventAdapter<TznMouseMoveEvent>},
    {TWinControl::StaticClass(), "OnEnter", kNotify},
    {TWinControl::StaticClass(), "OnExit", kNotify},
    {TWinControl::StaticClass(), "OnKeyDown", kKey},
    {TWinControl::StaticClass(), "OnKeyUp", kKey},
    {TWinControl::StaticClass(), "OnKeyPress", &CreateEventAdapter<TznKeyPressEvent>},
    {TCustomComboBox::StaticClass(), "OnChange", kNotify},
    {TCustomComboBox::StaticClass(), "OnDropDown", kNotify},
    {TCustomComboBox::StaticClass(), "OnCloseUp", kNotify},
    {TCustomForm::StaticClass(), "OnActivate", kNotify},
    {TCustomForm::StaticClass(), "OnCreate", kNotify},
    {TCustomForm::StaticClass(), "OnDestroy", kNotify},
    {TCustomForm::StaticClass(), "OnDeactivate", kNotify},
    {TCustomForm::StaticClass(), "OnHide", kNotify},
    {TCustomForm::StaticClass(), "OnPaint", kNotify},
    {TCustomForm::StaticClass(), "OnShow", kNotify},
    {TCustomForm::StaticClass(), "OnClose", &CreateEventAdapter<TznCloseEvent>},
    {TCustomForm::StaticClass(), "OnCloseQuery", &CreateEventAdapter<TznCloseQueryEvent>},
};

// Classes without members of their own, with their ancestors.
struct TPlainClass {
  TClass Class;
  const char* Ancestor;
};

Variant CallControl(TControl* Control, const String& Name, TznMethodHelper* Caller) {
  if (Name == "HIDE") Control->Hide();
  else if (Name == "SHOW") Control->Show();
  else if (Name == "SETBOUNDS")
    Control->SetBounds(IntArg(Caller, 0), IntArg(Caller, 1), IntArg(Caller, 2), IntArg(Caller, 3));
  return Variant(0);
}

Variant CallForm(TCustomForm* Form, const String& Name) {
  if (Name == "SHOWMODAL") return Variant(static_cast<Integer>(Form->ShowModal()));
  if (Name == "CLOSE") Form->Close();
  else if (Name == "HIDE") Form->Hide();
  else if (Name == "SHOW") Form->Show();
  return Variant(0);
}

Variant CallApplication(TApplication* App, const String& Name) {
  if (Name == "MINIMIZE") App->Minimize();
  else if (Name == "PROCESSMESSAGES") App->ProcessMessages();
  else if (Name == "RESTORE") App->Restore();
  return Variant(0);
}

}  // namespace

TFunctions::TFunctions(TznScript* AScript) : TznRTTIModule(AScript) {
  TznScript* s = AScript;
  TznInvokeMethodEvent invoke = &TFunctions::InvokeMethod;
  TznReadPropertyEvent read = &TFunctions::ReadProperty;
  TznWritePropertyEvent write = &TFunctions::WriteProperty;
  for (const TConstant& c : kConstants) s->DeclareConstant(c.Name, "Integer", Variant(c.Value));
  for (Integer i = 0; i <= 9; ++i)
    s->DeclareConstant("VK_NUMPAD" + std::to_string(i), "Integer", Variant(96 + i));
  for (const char* type : {"TFormBorderStyle", "TBorderStyle", "TAlignment", "TLeftRight"})
    s->DeclareType(type, ztInteger);
  for (const TNames& set : kSets) s->DeclareSetEnum(set.Type, set.Names);
  for (const TNames& e : kEnums) s->DeclareEnum(e.Type, e.Names);

  TznClassVariable* c = s->DeclareClass(TControl::StaticClass(), "TComponent");
  c->DeclareProperty("Parent", "TWinControl", read, write);
  c->DeclareMethod("procedure Hide", invoke);
  c->DeclareMethod("procedure Show", invoke);
  c->DeclareMethod("procedure SetBounds(ALeft, ATop, AWidth, AHeight: Integer)", invoke);
  c = s->DeclareClass(TWinControl::StaticClass(), "TControl");
  c->DeclareMethod("procedure SetFocus", invoke);
  for (const TPlainClass& p : {TPlainClass{TCustomControl::StaticClass(), "TWinControl"},
                               {TGraphicControl::StaticClass(), "TControl"},
                               {TGroupBox::StaticClass(), "TWinControl"},
                               {TLabel::StaticClass(), "TControl"},
                               {TEdit::StaticClass(), "TWinControl"},
                               {TMemo::StaticClass(), "TWinControl"}})
    s->DeclareClass(p.Class, p.Ancestor);
  c = s->DeclareClass(TCustomComboBox::StaticClass(), "TWinControl");
  c->DeclareProperty("DroppedDown", "Boolean", read, write);
  c->DeclareProperty("ItemIndex", "Integer", read, write);
  for (const TPlainClass& p : {TPlainClass{TComboBox::StaticClass(), "TCustomComboBox"},
                               {TButton::StaticClass(), "TWinControl"},
                               {TCheckBox::StaticClass(), "TWinControl"},
                               {TRadioButton::StaticClass(), "TWinControl"}})
    s->DeclareClass(p.Class, p.Ancestor);
  c = s->DeclareClass(TCustomListBox::StaticClass(), "TWinControl");
  c->DeclareProperty("ItemIndex", "Integer", read, write);
  c->DeclareProperty("SelCount", "Integer", read);
  c->DeclareIndexedProperty("Selected", "Integer", "Boolean", invoke, false);
  for (const TPlainClass& p : {TPlainClass{TListBox::StaticClass(), "TCustomListBox"},
                               {TControlScrollBar::StaticClass(), "TPersistent"},
                               {TScrollingWinControl::StaticClass(), "TWinControl"},
                               {TScrollBox::StaticClass(), "TScrollingWinControl"}})
    s->DeclareClass(p.Class, p.Ancestor);
  c = s->DeclareClass(TCustomForm::StaticClass(), "TScrollingWinControl");
  c->DeclareMethod("procedure Close", invoke);
  c->DeclareMethod("procedure Hide", invoke);
  c->DeclareMethod("procedure Show", invoke);
  c->DeclareMethod("function ShowModal: Integer", invoke);
  c->DeclareProperty("Canvas", "TCanvas", read);
  c->DeclareProperty("ModalResult", "Integer", read, write);
  s->DeclareClass(TForm::StaticClass(), "TCustomForm");
  s->DeclareClass(TDataModule::StaticClass(), "TComponent");
  c = s->DeclareClass(TApplication::StaticClass(), "TComponent");
  c->DeclareMethod("procedure Minimize", invoke);
  c->DeclareMethod("procedure ProcessMessages", invoke);
  c->DeclareMethod("procedure Restore", invoke);
  c->DeclareProperty("ExeName", "String", read);
  for (const TEventProperty& e : kEvents)
    DeclareEvent(s->FindClassSymbol(e.Class->ClassName()), e.Name, e.Adapter);
  if (Application) s->DeclareObject("Application", Application);
}

Variant TFunctions::InvokeMethod(TObject* Instance, TClass ClassType, const String& MethodName,
                                 TznMethodHelper* Caller) {
  if (!Instance) return Variant(0);
  if (ClassType == TControl::StaticClass())
    return CallControl(static_cast<TControl*>(Instance), MethodName, Caller);
  if (ClassType == TWinControl::StaticClass() && MethodName == "SETFOCUS")
    static_cast<TWinControl*>(Instance)->SetFocus();
  if (ClassType == TCustomForm::StaticClass())
    return CallForm(static_cast<TCustomForm*>(Instance), MethodName);
  if (ClassType == TApplication::StaticClass())
    return CallApplication(static_cast<TApplication*>(Instance), MethodName);
  if (ClassType == TCustomListBox::StaticClass()) {
    auto* list = static_cast<TCustomListBox*>(Instance);
    if (MethodName == "SELECTED.GET") return Variant(list->GetSelected(IntArg(Caller, 0)));
    if (MethodName == "SELECTED.SET") list->SetSelected(IntArg(Caller, 0), BoolArg(Caller, 1));
  }
  return Variant(0);
}

Variant TFunctions::ReadProperty(TObject* Instance, TClass ClassType, const String& PropName) {
  if (!Instance) return Variant(0);
  if (ClassType == TControl::StaticClass() && PropName == "PARENT")
    return Obj(static_cast<TControl*>(Instance)->GetParent());
  if (ClassType == TCustomComboBox::StaticClass()) {
    auto* combo = static_cast<TCustomComboBox*>(Instance);
    if (PropName == "DROPPEDDOWN") return Variant(combo->GetDroppedDown());
    if (PropName == "ITEMINDEX") return Variant(combo->GetItemIndex());
  }
  if (ClassType == TCustomListBox::StaticClass()) {
    auto* list = static_cast<TCustomListBox*>(Instance);
    if (PropName == "ITEMINDEX") return Variant(list->GetItemIndex());
    if (PropName == "SELCOUNT") return Variant(list->GetSelCount());
  }
  if (ClassType == TCustomForm::StaticClass()) {
    auto* form = static_cast<TCustomForm*>(Instance);
    if (PropName == "CANVAS") return Obj(form->GetCanvas());
    if (PropName == "MODALRESULT") return Variant(static_cast<Integer>(form->GetModalResult()));
  }
  if (ClassType == TApplication::StaticClass() && PropName == "EXENAME")
    return Variant(static_cast<TApplication*>(Instance)->GetExeName());
  return Variant(0);
}

void TFunctions::WriteProperty(TObject* Instance, TClass ClassType, const String& PropName,
                               const Variant& Value) {
  if (!Instance) return;
  if (ClassType == TControl::StaticClass() && PropName == "PARENT")
    static_cast<TControl*>(Instance)->SetParent(ObjectAs<TWinControl>(Value, "TWinControl"));
  if (ClassType == TCustomComboBox::StaticClass()) {
    auto* combo = static_cast<TCustomComboBox*>(Instance);
    if (PropName == "DROPPEDDOWN") combo->SetDroppedDown(Value.AsBoolean());
    if (PropName == "ITEMINDEX") combo->SetItemIndex(Value.AsInteger());
  }
  if (ClassType == TCustomListBox::StaticClass() && PropName == "ITEMINDEX")
    static_cast<TCustomListBox*>(Instance)->SetItemIndex(Value.AsInteger());
  if (ClassType == TCustomForm::StaticClass() && PropName == "MODALRESULT")
    static_cast<TCustomForm*>(Instance)->SetModalResult(static_cast<TModalResult>(Value.AsInteger()));
}

}  // namespace zn_iformsrtti
