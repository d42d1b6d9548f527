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
    {"TMsgDlgButtons", "mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, "
                       "mbYesToAll, mbHelp"},
};

constexpr TNames kEnums[] = {
    {"TFileEditStyle", "fsEdit, fsComboBox"},
    {"TFontDialogDevice", "fdScreen, fdPrinter, fdBoth"},
    {"TPrintRange", "prAllPages, prSelection, prPageNums"},
    {"TMsgDlgType", "mtWarning, mtError, mtInformation, mtConfirmation, mtCustom"},
};

const char* const kFunctions[] = {
    "function MessageDlg(Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; HelpCtx: Longint): Integer",
    "function InputBox(ACaption, APrompt, ADefault: string): string",
    "function InputQuery(ACaption, APrompt: string; var Value: string): Boolean",
};

TMsgDlgType DialogType(TznMethodHelper* Caller) {
  Integer type = IntArg(Caller, 1);
  if (type < mtWarning || type > mtCustom) throw EznScriptError("Invalid dialog type " + IntToStr(type));
  return static_cast<TMsgDlgType>(type);
}

// The buttons of a script's set: one bit per button in the order of TMsgDlgButtons.
TMsgDlgButtons DialogButtons(TznMethodHelper* Caller) {
  Int64 bits = SetArg(Caller, 2);
  if (bits < 0 || bits >= (Int64{1} << (mbHelp + 1)))
    throw EznScriptError("Invalid dialog buttons " + IntToStr(bits));
  return TMsgDlgButtons::FromBits(static_cast<UInt64>(bits));
}

}  // namespace

TFunctions::TFunctions(TznScript* AScript) : TznRTTIModule(AScript) {
  TznScript* s = AScript;
  TznInvokeMethodEvent invoke = &TFunctions::InvokeMethod;
  for (const TNames& set : kSets) s->DeclareSetEnum(set.Type, set.Names);
  for (const TNames& e : kEnums) s->DeclareEnum(e.Type, e.Names);
  s->DeclareClass(TCommonDialog::StaticClass(), "TComponent")
      ->DeclareMethod("function Execute: Boolean", invoke);
  for (TClass c : {TOpenDialog::StaticClass(), TSaveDialog::StaticClass(), TColorDialog::StaticClass(),
                   TFontDialog::StaticClass(), TPrintDialog::StaticClass(),
                   TPrinterSetupDialog::StaticClass()})
    s->DeclareClass(c, "TCommonDialog");
  for (const char* syntax : kFunctions) s->DeclareFunction(syntax, "ctOther", "", invoke);
}

Variant TFunctions::InvokeMethod(TObject* Instance, TClass ClassType, const String& MethodName,
                                 TznMethodHelper* Caller) {
  if (ClassType == TCommonDialog::StaticClass()) {
    auto* dialog = dynamic_cast<TCommonDialog*>(Instance);
    if (dialog && MethodName == "EXECUTE") return Variant(dialog->Execute());
    return Variant(0);
  }
  if (MethodName == "MESSAGEDLG")
    return Variant(MessageDlg(StrArg(Caller, 0), DialogType(Caller), DialogButtons(Caller), IntArg(Caller, 3)));
  if (MethodName == "INPUTBOX")
    return Variant(InputBox(StrArg(Caller, 0), StrArg(Caller, 1), StrArg(Caller, 2)));
  if (MethodName == "INPUTQUERY") {
    String value = StrArg(Caller, 2);
    bool ok = InputQuery(StrArg(Caller, 0), StrArg(Caller, 1), value);
    Caller->SetParamValue(2, Variant(value));
    return Variant(ok);
  }
  return Variant(0);
}

}  // namespace zn_idialogsrtti
