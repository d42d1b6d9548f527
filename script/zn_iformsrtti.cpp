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
    {"mrNone", 0},        {"mrOk", 1},           {"mrCancel", 2},       {"mrAbort", 3},       {"mrRetry", 4},
    {"mrIgnore", 5},      {"mrYes", 6},          {"mrNo", 7},           {"mrAll", 8},         {"mrNoToAll", 9},
    {"mrYesToAll", 10},   {"crDefault", 0},      {"crNone", -1},        {"crArrow", -2},      {"crCross", -3},
    {"crIBeam", -4},      {"crSize", -22},       {"crSizeNESW", -6},    {"crSizeNS", -7},     {"crSizeNWSE", -8},
    {"crSizeWE", -9},     {"crUpArrow", -10},    {"crHourGlass", -11},  {"crDrag", -12},      {"crNoDrop", -13},
    {"crHSplit", -14},    {"crVSplit", -15},     {"crMultiDrag", -16},  {"crSQLWait", -17},   {"crNo", -18},
    {"crAppStart", -19},  {"crHelp", -20},       {"crHandPoint", -21},  {"crSizeAll", -22},   {"bsNone", 0},
    {"bsSingle", 1},      {"bsSizeable", 2},     {"bsDialog", 3},       {"bsToolWindow", 4},  {"bsSizeToolWin", 5},
    {"taLeftJustify", 0}, {"taRightJustify", 1}, {"taCenter", 2},       {"VK_RBUTTON", 2},    {"VK_CANCEL", 3},
    {"VK_MBUTTON", 4},    {"VK_BACK", 8},        {"VK_TAB", 9},         {"VK_RETURN", 13},    {"VK_SHIFT", 16},
    {"VK_CONTROL", 17},   {"VK_MENU", 18},       {"VK_PAUSE", 19},      {"VK_CAPITAL", 20},   {"VK_ESCAPE", 27},
    {"VK_SPACE", 32},     {"VK_PRIOR", 33},      {"VK_NEXT", 34},       {"VK_END", 35},       {"VK_HOME", 36},
    {"VK_LEFT", 37},      {"VK_UP", 38},         {"VK_RIGHT", 39},      {"VK_DOWN", 40},      {"VK_INSERT", 45},
    {"VK_DELETE", 46},    {"VK_HELP", 47},       {"VK_LWIN", 91},       {"VK_RWIN", 92},      {"VK_APPS", 93},
    {"VK_MULTIPLY", 106}, {"VK_ADD", 107},       {"VK_SEPARATOR", 108}, {"VK_SUBTRACT", 109}, {"VK_DECIMAL", 110},
    {"VK_DIVIDE", 111},   {"VK_F1", 112},        {"VK_F3", 114},        {"VK_F4", 115},       {"VK_F5", 116},
    {"VK_F6", 117},       {"VK_F7", 118},        {"VK_F8", 119},        {"VK_F9", 120},       {"VK_F10", 121},
    {"VK_F11", 122},      {"VK_F12", 123},       {"VK_NUMLOCK", 144},   {"VK_SCROLL", 145},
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
    {"TPosition",
     "poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, "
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

const TznMember kControlMembers[] = {
    {"procedure Hide", [](TObject* O, TznMethodHelper*) { As<TControl>(O)->Hide(); }},
    {"procedure Show", [](TObject* O, TznMethodHelper*) { As<TControl>(O)->Show(); }},
    {"procedure SetBounds(ALeft, ATop, AWidth, AHeight: Integer)",
     [](TObject* O, TznMethodHelper* C) {
       As<TControl>(O)->SetBounds(IntArg(C, 0), IntArg(C, 1), IntArg(C, 2), IntArg(C, 3));
     }},
};

const TznMember kWinControlMembers[] = {
    {"procedure SetFocus", [](TObject* O, TznMethodHelper*) { As<TWinControl>(O)->SetFocus(); }},
};

const TznMember kFormMembers[] = {
    {"procedure Close", [](TObject* O, TznMethodHelper*) { As<TCustomForm>(O)->Close(); }},
    {"procedure Hide", [](TObject* O, TznMethodHelper*) { As<TCustomForm>(O)->Hide(); }},
    {"procedure Show", [](TObject* O, TznMethodHelper*) { As<TCustomForm>(O)->Show(); }},
    {"function ShowModal: Integer",
     [](TObject* O, TznMethodHelper*) { return Variant(static_cast<Integer>(As<TCustomForm>(O)->ShowModal())); }},
};

const TznMember kApplicationMembers[] = {
    {"procedure Minimize", [](TObject* O, TznMethodHelper*) { As<TApplication>(O)->Minimize(); }},
    {"procedure ProcessMessages", [](TObject* O, TznMethodHelper*) { As<TApplication>(O)->ProcessMessages(); }},
    {"procedure Restore", [](TObject* O, TznMethodHelper*) { As<TApplication>(O)->Restore(); }},
};

void AddFormProperties(TznMemberTable& T) {
  T.Property(
      TControl::StaticClass(), "Parent", [](TObject* O) { return Obj(As<TControl>(O)->GetParent()); },
      [](TObject* O, const Variant& V) { As<TControl>(O)->SetParent(ObjectAs<TWinControl>(V, "TWinControl")); });
  TClass combo = TCustomComboBox::StaticClass();
  T.Property(
      combo, "DroppedDown", [](TObject* O) { return Variant(As<TCustomComboBox>(O)->GetDroppedDown()); },
      [](TObject* O, const Variant& V) { As<TCustomComboBox>(O)->SetDroppedDown(V.AsBoolean()); });
  T.Property(
      combo, "ItemIndex", [](TObject* O) { return Variant(As<TCustomComboBox>(O)->GetItemIndex()); },
      [](TObject* O, const Variant& V) { As<TCustomComboBox>(O)->SetItemIndex(V.AsInteger()); });
  TClass list = TCustomListBox::StaticClass();
  T.Property(
      list, "ItemIndex", [](TObject* O) { return Variant(As<TCustomListBox>(O)->GetItemIndex()); },
      [](TObject* O, const Variant& V) { As<TCustomListBox>(O)->SetItemIndex(V.AsInteger()); });
  T.Property(list, "SelCount", [](TObject* O) { return Variant(As<TCustomListBox>(O)->GetSelCount()); });
  T.Method(list, "SELECTED.GET",
           [](TObject* O, TznMethodHelper* C) { return Variant(As<TCustomListBox>(O)->GetSelected(IntArg(C, 0))); });
  T.Method(list, "SELECTED.SET",
           [](TObject* O, TznMethodHelper* C) { As<TCustomListBox>(O)->SetSelected(IntArg(C, 0), BoolArg(C, 1)); });
  TClass form = TCustomForm::StaticClass();
  T.Property(form, "Canvas", [](TObject* O) { return Obj(As<TCustomForm>(O)->GetCanvas()); });
  T.Property(
      form, "ModalResult",
      [](TObject* O) { return Variant(static_cast<Integer>(As<TCustomForm>(O)->GetModalResult())); },
      [](TObject* O, const Variant& V) {
        As<TCustomForm>(O)->SetModalResult(static_cast<TModalResult>(V.AsInteger()));
      });
  T.Property(TApplication::StaticClass(), "ExeName",
             [](TObject* O) { return Variant(As<TApplication>(O)->GetExeName()); });
}

const TznMemberTable& FormMembers() {
  static const TznMemberTable table = [] {
    TznMemberTable t;
    t.Declared(TControl::StaticClass(), kControlMembers);
    t.Declared(TWinControl::StaticClass(), kWinControlMembers);
    t.Declared(TCustomForm::StaticClass(), kFormMembers);
    t.Declared(TApplication::StaticClass(), kApplicationMembers);
    AddFormProperties(t);
    return t;
  }();
  return table;
}

}  // namespace

void DeclareInto(TznScript* Script) {
  TznScript* s = Script;
  auto [invoke, read, write] = FormMembers().GetCallbacks();
  for (const TConstant& c : kConstants) s->DeclareConstant(c.Name, "Integer", Variant(c.Value));
  for (Integer i = 0; i <= 9; ++i) s->DeclareConstant("VK_NUMPAD" + std::to_string(i), "Integer", Variant(96 + i));
  for (const char* type : {"TFormBorderStyle", "TBorderStyle", "TAlignment", "TLeftRight"})
    s->DeclareType(type, ztInteger);
  for (const TNames& set : kSets) s->DeclareSetEnum(set.Type, set.Names);
  for (const TNames& e : kEnums) s->DeclareEnum(e.Type, e.Names);

  TznClassVariable* c = s->DeclareClass(TControl::StaticClass(), "TComponent");
  c->DeclareProperty("Parent", "TWinControl", read, write);
  DeclareMembers(c, kControlMembers, invoke);
  DeclareMembers(s->DeclareClass(TWinControl::StaticClass(), "TControl"), kWinControlMembers, invoke);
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
  DeclareMembers(c, kFormMembers, invoke);
  c->DeclareProperty("Canvas", "TCanvas", read);
  c->DeclareProperty("ModalResult", "Integer", read, write);
  s->DeclareClass(TForm::StaticClass(), "TCustomForm");
  s->DeclareClass(TDataModule::StaticClass(), "TComponent");
  c = s->DeclareClass(TApplication::StaticClass(), "TComponent");
  DeclareMembers(c, kApplicationMembers, invoke);
  c->DeclareProperty("ExeName", "String", read);
  for (const TEventProperty& e : kEvents) DeclareEvent(s->FindClassSymbol(e.Class->ClassName()), e.Name, e.Adapter);
  if (Application) s->DeclareObject("Application", Application);
}

}  // namespace zn_iformsrtti
