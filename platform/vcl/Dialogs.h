#pragma once
// The platform's dialogs, built here as modal forms of built-in window classes (so they run the
// same offscreen and tests answer them through their buttons and keys):
//
// - MessageBox (the window layer's function) and the class library's message functions:
//   MessageDlg, MessageDlgPos, CreateMessageDialog, ShowMessage, ShowMessageFmt, InputBox,
//   InputQuery. Button texts and captions follow the user's language (Chinese under zh_CN).
//   RegisterDialogClasses installs MessageBox as the application's MessageBoxProc (unless a
//   program or test installed its own first).
// - The common dialogs: TOpenDialog, TSaveDialog, TColorDialog, TFontDialog (the print dialogs
//   are in PrintDlgs.h). Execute shows the dialog modally and answers whether the user confirmed.
//
// Keys in every dialog: Enter presses the active button (the focused one, else the default),
// Esc the cancel button, Tab moves on; a message box also answers its buttons' accelerators
// (Y, N, A, R, I) and copies its text with Ctrl+C.

#include <initializer_list>

#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/Forms.h"

// ---- Message boxes ------------------------------------------------------------------------------------
inline constexpr UINT MB_DEFBUTTON4 = 0x300, MB_TYPEMASK = 0xF, MB_ICONMASK = 0xF0, MB_DEFMASK = 0xF00,
                      MB_MODEMASK = 0x3000;

// Shows the box modally and answers the button pressed (IDOK, IDCANCEL, IDABORT, IDRETRY,
// IDIGNORE, IDYES, IDNO). Closing the box (Esc, the close box) answers IDCANCEL when the set has Cancel, IDOK for MB_OK, and is not possible
// otherwise. Unknown button sets show OK. Like every modal form the box is owned by the active
// window (hWnd is taken for the platform's signature). EInvalidOperation without an Application
// object or while it terminates (no loop could run the box).
int MessageBox(HWND hWnd, const String& Text, const String& Caption, UINT Type);

// What a message box window shows; false when Box is not one. Ctrl+C copies it in the platform's
// layout (caption, text and button texts between dashed lines).
struct TMessageBoxContent {
  String Text;
  String Caption;
  UINT Flags = 0;
};
bool GetMessageBoxContent(HWND Box, TMessageBoxContent& Content);

// ---- Message dialogs --------------------------------------------------------------------------------------
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
VCL_ENUM_TYPEINFO(TMsgDlgType, "mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom")
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
VCL_ENUM_TYPEINFO(TMsgDlgBtn, "mbYes", "mbNo", "mbOK", "mbCancel", "mbAbort", "mbRetry", "mbIgnore", "mbAll",
                  "mbNoToAll", "mbYesToAll", "mbHelp")
using TMsgDlgButtons = Set<TMsgDlgBtn>;
VCL_SET_TYPEINFO(TMsgDlgButtons)
inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline const TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

// The message dialog form (not shown): the type's icon and caption (the application's title for
// mtCustom), the message, the buttons in the platform's order; the first of OK/Yes is the default
// button, Cancel (else No, else OK) answers Esc. The caller owns the form; ShowModal answers the
// button's modal result (mrYes, mrNo, mrOk, ..., mrAll, mrNoToAll, mrYesToAll; mrNone for Help).
TForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
Integer MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx);
// X, Y: the screen position of the dialog's top left; -1 centres it on that axis.
Integer MessageDlgPos(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx, Integer X,
                      Integer Y);
// An OK box with the application's title as caption.
void ShowMessage(const String& Msg);
void ShowMessageFmt(const String& Msg, std::initializer_list<FormatArg> Params);

// A caption, a prompt and an edit holding Value, with OK and Cancel. InputQuery writes the edited
// text to Value whichever button ends it and answers whether it was OK; InputBox answers the
// edited text on OK and Default otherwise.
bool InputQuery(const String& ACaption, const String& APrompt, String& Value);
String InputBox(const String& ACaption, const String& APrompt, const String& ADefault);

// Registers the dialog components for descriptions and installs MessageBox as MessageBoxProc.
void RegisterDialogClasses();

// ---- Common dialogs ------------------------------------------------------------------------------------------
class TCommonDialog : public TComponent {
  VCL_DECLARE_CLASS(TCommonDialog, TComponent)
public:
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);
  // Shows the dialog modally; true when the user confirmed it.
  virtual bool Execute() = 0;
  bool GetCtl3D() const { return ctl3D_; }
  void SetCtl3D(bool Value) { ctl3D_ = Value; }
  Integer GetHelpContext() const { return helpContext_; }
  void SetHelpContext(Integer Value) { helpContext_ = Value; }
  TNotifyEvent GetOnShow() const { return onShow_; }
  void SetOnShow(const TNotifyEvent& Value) { onShow_ = Value; }
  TNotifyEvent GetOnClose() const { return onClose_; }
  void SetOnClose(const TNotifyEvent& Value) { onClose_ = Value; }

protected:
  // Runs the dialog's form modally with OnShow and OnClose around it.
  TModalResult Run(TForm* Form);

private:
  TNotifyEvent onShow_;
  TNotifyEvent onClose_;
  bool ctl3D_ = true;
  Integer helpContext_ = 0;
};

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing
};
VCL_ENUM_TYPEINFO(TOpenOption, "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp",
                  "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist",
                  "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton",
                  "ofNoLongNames", "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify",
                  "ofEnableSizing")
using TOpenOptions = Set<TOpenOption>;
VCL_SET_TYPEINFO(TOpenOptions)

// The identifiers of the dialogs' controls (GetDlgItem finds them), with the platform's names: every
// button carries the result it answers (IDOK, IDCANCEL, IDYES, ...).
//   file dialog:   lst1 the files, cmb1 the filter, edt1 the file name, chx1 read-only
//   font dialog:   cmb1 the faces, cmb2 the styles, cmb3 the size edit, lst1 the sizes, chx1 strike-out,
//                  chx2 underline, cmb4 the colour
//   print dialog:  cmb4 the printer, rad1 all pages, rad2 selection, rad3 pages, edt1 from, edt2 to,
//                  edt3 copies, chx1 print to file, chx2 collate
//   printer setup: cmb1 the printer, cmb2 paper, cmb3 source, cmb5 two-sided, rad1 portrait,
//                  rad2 landscape
//   colour dialog: edt1..edt3 red, green and blue (full open)
inline constexpr int chx1 = 0x410, chx2 = 0x411, rad1 = 0x420, rad2 = 0x421, rad3 = 0x422, lst1 = 0x460, cmb1 = 0x470,
                     cmb2 = 0x471, cmb3 = 0x472, cmb4 = 0x473, cmb5 = 0x474, edt1 = 0x480, edt2 = 0x481, edt3 = 0x482;

// How a file dialog takes the file name: an edit, or a combo box with earlier names (the
// dialog here always shows an edit). Scripts and descriptions name the values.
enum TFileEditStyle { fsEdit, fsComboBox };
VCL_ENUM_TYPEINFO(TFileEditStyle, "fsEdit", "fsComboBox")

// The file dialog: the folder shown (its path above the list), its sub-folders ("[name]", with
// "[..]" for the parent) and the files matching the chosen filter, the file-name edit, the filter
// list, OK and Cancel. Double click or Enter on a folder opens it; a folder or a pattern typed in
// the name edit opens it or filters by it. OK checks the name against the options (the messages
// keep the dialog open), calls OnCanClose, and fills FileName and Files (full paths).
class TOpenDialog : public TCommonDialog {
  VCL_DECLARE_CLASS(TOpenDialog, TCommonDialog)
public:
  explicit TOpenDialog(TComponent* AOwner);
  ~TOpenDialog() override;
  static void DescribePublished(TPublishedInfo& P);
  bool Execute() override;

  const String& GetFileName() const { return fileName_; }
  void SetFileName(const String& Value) { fileName_ = Value; }
  // "Text files (*.txt)|*.txt|All files (*.*)|*.*": description and patterns (";"-separated)
  // in pairs; a text without "|" is one filter that is its own description.
  const String& GetFilter() const { return filter_; }
  void SetFilter(const String& Value) { filter_ = Value; }
  Integer GetFilterIndex() const { return filterIndex_; }  // 1-based
  void SetFilterIndex(Integer Value) { filterIndex_ = Value; }
  const String& GetInitialDir() const { return initialDir_; }
  void SetInitialDir(const String& Value) { initialDir_ = Value; }
  // Appended (after a dot) to a chosen name without an extension.
  const String& GetDefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const String& Value) { defaultExt_ = Value; }
  TOpenOptions GetOptions() const { return options_; }
  void SetOptions(TOpenOptions Value) { options_ = Value; }
  const String& GetTitle() const { return title_; }
  void SetTitle(const String& Value) { title_ = Value; }
  // The chosen files (one unless ofAllowMultiSelect).
  TStrings* GetFiles() const { return files_.get(); }

  TCloseQueryEvent GetOnCanClose() const { return onCanClose_; }
  void SetOnCanClose(const TCloseQueryEvent& Value) { onCanClose_ = Value; }
  TNotifyEvent GetOnTypeChange() const { return onTypeChange_; }
  void SetOnTypeChange(const TNotifyEvent& Value) { onTypeChange_ = Value; }
  TNotifyEvent GetOnFolderChange() const { return onFolderChange_; }
  void SetOnFolderChange(const TNotifyEvent& Value) { onFolderChange_ = Value; }

protected:
  virtual bool IsSaveDialog() const { return false; }

private:
  TCloseQueryEvent onCanClose_;
  TNotifyEvent onTypeChange_;
  TNotifyEvent onFolderChange_;
  class TFileDialogForm;
  friend class TFileDialogForm;
  String fileName_, filter_, initialDir_, defaultExt_, title_;
  Integer filterIndex_ = 1;
  TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
  std::unique_ptr<TStringList> files_;
};

// As the open dialog, titled for saving; ofOverwritePrompt asks before an existing file is chosen.
class TSaveDialog : public TOpenDialog {
  VCL_DECLARE_CLASS(TSaveDialog, TOpenDialog)
public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

protected:
  bool IsSaveDialog() const override { return true; }
};

enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
VCL_ENUM_TYPEINFO(TColorDialogOption, "cdFullOpen", "cdPreventFullOpen", "cdShowHelp", "cdSolidColor", "cdAnyColor")
using TColorDialogOptions = Set<TColorDialogOption>;
VCL_SET_TYPEINFO(TColorDialogOptions)

// The 48 basic colours and 16 custom colours as cells (click chooses); cdFullOpen adds red,
// green and blue edits for any colour. CustomColors holds "ColorA=RRGGBB" .. "ColorP=RRGGBB".
class TColorDialog : public TCommonDialog {
  VCL_DECLARE_CLASS(TColorDialog, TCommonDialog)
public:
  explicit TColorDialog(TComponent* AOwner);
  ~TColorDialog() override;
  static void DescribePublished(TPublishedInfo& P);
  bool Execute() override;
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value) { color_ = Value; }
  TColorDialogOptions GetOptions() const { return options_; }
  void SetOptions(TColorDialogOptions Value) { options_ = Value; }
  TStrings* GetCustomColors() const { return customColors_.get(); }
  void SetCustomColors(TStrings* Value) { customColors_->Assign(Value); }

private:
  class TColorDialogForm;
  TColor color_ = clBlack;
  TColorDialogOptions options_;
  std::unique_ptr<TStringList> customColors_;
};

enum TFontDialogOption {
  fdAnsiOnly,
  fdTrueTypeOnly,
  fdEffects,
  fdFixedPitchOnly,
  fdForceFontExist,
  fdNoFaceSel,
  fdNoOEMFonts,
  fdNoSimulations,
  fdNoSizeSel,
  fdNoStyleSel,
  fdNoVectorFonts,
  fdShowHelp,
  fdWysiwyg,
  fdLimitSize,
  fdScalableOnly,
  fdApplyButton
};
VCL_ENUM_TYPEINFO(TFontDialogOption, "fdAnsiOnly", "fdTrueTypeOnly", "fdEffects", "fdFixedPitchOnly",
                  "fdForceFontExist", "fdNoFaceSel", "fdNoOEMFonts", "fdNoSimulations", "fdNoSizeSel", "fdNoStyleSel",
                  "fdNoVectorFonts", "fdShowHelp", "fdWysiwyg", "fdLimitSize", "fdScalableOnly", "fdApplyButton")
using TFontDialogOptions = Set<TFontDialogOption>;
VCL_SET_TYPEINFO(TFontDialogOptions)
enum TFontDialogDevice { fdScreen, fdPrinter, fdBoth };
VCL_ENUM_TYPEINFO(TFontDialogDevice, "fdScreen", "fdPrinter", "fdBoth")

// Face (the faces the font engine stands in for), style, size (fdLimitSize: MinFontSize ..
// MaxFontSize), and with fdEffects strike-out, underline and colour, over a sample.
class TFontDialog : public TCommonDialog {
  VCL_DECLARE_CLASS(TFontDialog, TCommonDialog)
public:
  explicit TFontDialog(TComponent* AOwner);
  ~TFontDialog() override;
  static void DescribePublished(TPublishedInfo& P);
  bool Execute() override;
  TFont* GetFont() const { return font_.get(); }
  void SetFont(TFont* Value) { font_->Assign(Value); }
  TFontDialogOptions GetOptions() const { return options_; }
  void SetOptions(TFontDialogOptions Value) { options_ = Value; }
  TFontDialogDevice GetDevice() const { return device_; }
  void SetDevice(TFontDialogDevice Value) { device_ = Value; }
  Integer GetMinFontSize() const { return minFontSize_; }
  void SetMinFontSize(Integer Value) { minFontSize_ = Value; }
  Integer GetMaxFontSize() const { return maxFontSize_; }
  void SetMaxFontSize(Integer Value) { maxFontSize_ = Value; }

private:
  class TFontDialogForm;
  std::unique_ptr<TFont> font_;
  TFontDialogOptions options_{fdEffects};
  TFontDialogDevice device_ = fdScreen;
  Integer minFontSize_ = 0, maxFontSize_ = 0;
};
