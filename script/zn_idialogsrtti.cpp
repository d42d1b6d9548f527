#include "script/zn_idialogsrtti.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/PrintDlgs.h"
#include "script/zn_rttiargs.h"
#include "script/zn_iinterpreter.h"

using namespace zn_rtti;

namespace zn_idialogsrtti {

namespace {

constexpr TNames kSets[] = {
    {"TOpenOptions",
     "ofReadOnly, ofOverwritePrompt, ofHideReadOnly,ofNoChangeDir, ofShowHelp, ofNoValidate, "
     "ofAllowMultiSelect,ofExtensionDifferent, ofPathMustExist, ofFileMustExist, "
     "ofCreatePrompt,ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, "
     "ofNoNetworkButton,ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks, "
     "ofEnableIncludeNotify,ofEnableSizing"},
    {"TColorDialogOptions", "cdFullOpen, cdPreventFullOpen, cdShowHelp,cdSolidColor, cdAnyColor"},
    {"TFontDialogOptions",
     "fdAnsiOnly, fdTrueTypeOnly, fdEffects,fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel, "
     "fdNoOEMFonts,fdNoSimulations, fdNoSizeSel, fdNoStyleSel,  fdNoVectorFonts,fdShowHelp, "
     "fdWysiwyg, fdLimitSize, fdScalableOnly, fdApplyButton"},
    {"TPrintDialogOptions", "poPrintToFile, poPageNums, poSelection,poWarning, poHelp, poDisablePrintToFile"},
    {"TMsgDlgButtons",
     "mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, "
     "mbYesToAll, mbHelp"},
};

constexpr TNames kEnums[] = {
    {"TFileEditStyle", "fsEdit, fsComboBox"},
    {"TFontDialogDevice", "fdScreen, fdPrinter, fdBoth"},
    {"TPrintRange", "prAllPages, prSelection, prPageNums"},
    {"TMsgDlgType", "mtWarning, mtError, mtInformation, mtConfirmation, mtCustom"},
};

TMsgDlgType DialogType(TznMethodHelper* Caller) {
  Integer type = IntArg(Caller, 1);
  if (type < mtWarning || type > mtCustom) throw EznScriptError("Invalid dialog type " + IntToStr(type));
  return static_cast<TMsgDlgType>(type);
}

// The buttons of a script's set: one bit per button in the order of TMsgDlgButtons.
TMsgDlgButtons DialogButtons(TznMethodHelper* Caller) {
  Int64 bits = SetArg(Caller, 2);
  if (bits < 0 || bits >= (Int64{1} << (mbHelp + 1))) throw EznScriptError("Invalid dialog buttons " + IntToStr(bits));
  return TMsgDlgButtons::FromBits(static_cast<UInt64>(bits));
}

Variant InputQueryOf(TObject*, TznMethodHelper* Caller) {
  String value = StrArg(Caller, 2);
  bool ok = InputQuery(StrArg(Caller, 0), StrArg(Caller, 1), value);
  Caller->SetParamValue(2, Variant(value));
  return Variant(ok);
}

const TznMember kFunctions[] = {
    {"function MessageDlg(Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; HelpCtx: Longint): Integer",
     [](TObject*, TznMethodHelper* C) {
       return Variant(MessageDlg(StrArg(C, 0), DialogType(C), DialogButtons(C), IntArg(C, 3)));
     }},
    {"function InputBox(ACaption, APrompt, ADefault: string): string",
     [](TObject*, TznMethodHelper* C) { return Variant(InputBox(StrArg(C, 0), StrArg(C, 1), StrArg(C, 2))); }},
    {"function InputQuery(ACaption, APrompt: string; var Value: string): Boolean", &InputQueryOf},
};

const char* const kExecute = "function Execute: Boolean";

const TznMemberTable& DialogMembers() {
  static const TznMemberTable table = [] {
    TznMemberTable t;
    t.Declared(TCommonDialog::StaticClass(), kExecute,
               [](TObject* I, TznMethodHelper*) { return Variant(static_cast<TCommonDialog*>(I)->Execute()); });
    t.Declared(nullptr, kFunctions);
    return t;
  }();
  return table;
}

}  // namespace

void DeclareInto(TznScript* Script) {
  TznScript* s = Script;
  TznInvokeMethodEvent invoke = DialogMembers().Invoker();
  for (const TNames& set : kSets) s->DeclareSetEnum(set.Type, set.Names);
  for (const TNames& e : kEnums) s->DeclareEnum(e.Type, e.Names);
  s->DeclareClass(TCommonDialog::StaticClass(), "TComponent")->DeclareMethod(kExecute, invoke);
  for (TClass c : {TOpenDialog::StaticClass(), TSaveDialog::StaticClass(), TColorDialog::StaticClass(),
                   TFontDialog::StaticClass(), TPrintDialog::StaticClass(), TPrinterSetupDialog::StaticClass()})
    s->DeclareClass(c, "TCommonDialog");
  for (const TznMember& f : kFunctions) s->DeclareFunction(f.Syntax, "ctOther", "", invoke);
}

}  // namespace zn_idialogsrtti
