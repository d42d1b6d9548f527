// Message boxes, message dialogs and the input query (Dialogs.h).

#include <algorithm>
#include <vector>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/DialogsInternal.h"
#include "platform/vcl/PrintDlgs.h"

using namespace dialogs;

namespace {

constexpr Integer kMargin = 12;
constexpr Integer kIconSize = 32;
constexpr Integer kButtonWidth = 75, kButtonHeight = 23, kButtonGap = 6;
// Longer lines wrap at this width.
constexpr Integer kMaxTextWidth = 420;
constexpr const char* kBoxProp = "VelmoraMessageBox";

struct TBoxButton {
  String Caption;
  TModalResult Result;
  bool Default = false;
  bool Cancel = false;
};

// Lays out a box form: the icon, the text wrapped at kMaxTextWidth, the buttons centred below.
// Answers the default button.
TButton* BuildBox(TForm* form, const String& text, UINT icon, const std::vector<TBoxButton>& buttons) {
  Integer textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
  TSize textSize = MeasureText(form->GetFont(), text, kMaxTextWidth);
  Integer iconBottom = icon ? kMargin + kIconSize : 0;
  Integer textTop = kMargin + (icon && textSize.cy < kIconSize ? (kIconSize - textSize.cy) / 2 : 0);
  Integer buttonsTop = std::max(iconBottom, textTop + textSize.cy) + 2 * kMargin;
  Integer buttonsWidth = Integer(buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  Integer width = std::max({textLeft + textSize.cx + kMargin, buttonsWidth + 2 * kMargin, 160});
  form->SetClientWidth(width);
  form->SetClientHeight(buttonsTop + kButtonHeight + kMargin);

  if (icon) {
    auto* iconBox = Place<TDlgPaintBox>(form, Bounds(kMargin, kMargin, kIconSize, kIconSize));
    iconBox->SetOnPaintCanvas([icon](TCanvas* c, const TRect&) { DrawMessageIcon(c, 0, 0, icon); });
  }
  PlaceLabel(form, Bounds(textLeft, textTop, textSize.cx + 1, textSize.cy), text);
  Integer x = (width - buttonsWidth) / 2;
  TButton* defaultButton = nullptr;
  for (const TBoxButton& b : buttons) {
    TButton* button = PlaceButton(form, Bounds(x, buttonsTop, kButtonWidth, kButtonHeight), b.Caption, b.Result);
    button->SetDefault(b.Default);
    button->SetCancel(b.Cancel);
    if (b.Default) defaultButton = button;
    x += kButtonWidth + kButtonGap;
  }
  return defaultButton;
}

// ---- Message boxes ----

String ButtonText(int id) {
  switch (id) {
    case IDOK: return OkText();
    case IDCANCEL: return CancelText();
    case IDABORT: return Tr("&Abort", "中止(&A)");
    case IDRETRY: return Tr("&Retry", "重试(&R)");
    case IDIGNORE: return Tr("&Ignore", "忽略(&I)");
    case IDYES: return Tr("&Yes", "是(&Y)");
    case IDNO: return Tr("&No", "否(&N)");
  }
  return String();
}

std::vector<int> ButtonSet(UINT flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

// A button's text without its accelerator mark, as the box's copied text shows it.
String WithoutAccel(const String& caption) {
  String s;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&') continue;
    s += caption[i];
  }
  return s;
}

String CopiedText(const TMessageBoxContent& content) {
  const String line = "---------------------------\r\n";
  String buttons;
  for (int id : ButtonSet(content.Flags)) buttons += WithoutAccel(ButtonText(id)) + "   ";
  String text;
  for (char c : content.Text) text += c == '\n' ? String("\r\n") : String(1, c);
  return line + content.Caption + "\r\n" + line + text + "\r\n" + line + buttons + "\r\n" + line;
}

void CopyToClipboard(HWND owner, const String& text) {
  std::u16string wide = Utf8ToWide(text);
  size_t bytes = (wide.size() + 1) * sizeof(char16_t);
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
  auto* p = static_cast<char16_t*>(GlobalLock(mem));
  std::copy(wide.begin(), wide.end(), p);
  p[wide.size()] = 0;
  GlobalUnlock(mem);
  if (!OpenClipboard(owner)) {
    GlobalFree(mem);
    return;
  }
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, mem);
  CloseClipboard();
}

// The box's behaviour beyond its buttons: it names itself to GetMessageBoxContent once shown,
// copies its text on Ctrl+C, and refuses the close box when its set has no way to cancel.
class TBoxBehaviour {
public:
  TBoxBehaviour(TForm* form, TButton* focus, TMessageBoxContent content)
      : form_(form), focus_(focus), content_(std::move(content)) {
    form->SetOnShow(TNotifyEvent::Bind<&TBoxBehaviour::Shown>(this));
    form->SetOnShortCut(TShortCutEvent::Bind<&TBoxBehaviour::ShortCut>(this));
    form->SetOnCloseQuery(TCloseQueryEvent::Bind<&TBoxBehaviour::CloseQuery>(this));
  }
  ~TBoxBehaviour() {
    form_->SetOnShow({});
    form_->SetOnShortCut({});
    form_->SetOnCloseQuery({});
    if (form_->HandleAllocated()) RemoveProp(form_->GetHandle(), kBoxProp);
  }

private:
  void Shown(TObject*) {
    form_->SetActiveControl(focus_);
    SetProp(form_->GetHandle(), kBoxProp, &content_);
    if (content_.Flags & MB_SETFOREGROUND) SetForegroundWindow(form_->GetHandle());
  }
  void ShortCut(TMessage& Msg, bool& Handled) {
    if (Msg.WParam != 'C' || GetKeyState(VK_CONTROL) >= 0) return;
    CopyToClipboard(form_->GetHandle(), CopiedText(content_));
    Handled = true;
  }
  // A close (the close box, Alt+F4) arrives as mrCancel, which only OK and Cancel sets allow.
  void CloseQuery(TObject*, bool& CanClose) {
    UINT set = content_.Flags & MB_TYPEMASK;
    bool closable =
        set == MB_OK || set == MB_OKCANCEL || set == MB_YESNOCANCEL || set == MB_RETRYCANCEL || set > MB_RETRYCANCEL;
    CanClose = closable || form_->GetModalResult() != mrCancel;
  }

  TForm* form_;
  TButton* focus_;
  TMessageBoxContent content_;
};

TModalResult RunModal(TForm* form) {
  if (!Application) throw EInvalidOperation("A modal dialog needs the Application object");
  if (Application->GetTerminated()) throw EInvalidOperation("Cannot open a dialog: the application is ending");
  return form->ShowModal();
}

}  // namespace

int MessageBox(HWND hWnd, const String& Text, const String& Caption, UINT Type) {
  std::unique_ptr<TForm> form = NewDialogForm(Caption, 160, 80);
  if (Type & (MB_TOPMOST | MB_SYSTEMMODAL)) form->SetFormStyle(fsStayOnTop);
  std::vector<int> ids = ButtonSet(Type);
  size_t defaultIndex = (Type & MB_DEFMASK) >> 8;
  if (defaultIndex >= ids.size()) defaultIndex = 0;
  bool hasCancel = std::find(ids.begin(), ids.end(), IDCANCEL) != ids.end();
  std::vector<TBoxButton> buttons;
  for (size_t i = 0; i < ids.size(); ++i)
    buttons.push_back(
        {ButtonText(ids[i]), ids[i], i == defaultIndex, ids[i] == IDCANCEL || (!hasCancel && ids[i] == IDOK)});
  TButton* defaultButton = BuildBox(form.get(), Text, Type & MB_ICONMASK, buttons);
  TBoxBehaviour behaviour(form.get(), defaultButton, {Text, Caption, Type});
  TModalResult result = RunModal(form.get());
  // Closing an OK box answers OK.
  return result == mrCancel && !hasCancel ? IDOK : result;
}

bool GetMessageBoxContent(HWND Box, TMessageBoxContent& Content) {
  auto* shown = IsWindow(Box) ? static_cast<TMessageBoxContent*>(GetProp(Box, kBoxProp)) : nullptr;
  if (!shown) return false;
  Content = *shown;
  return true;
}

namespace {
// What MessageBoxProc holds before anything replaces it.
const TMessageBoxProc kStartupBoxProc = MessageBoxProc;
// The box is the application's: once the application has gone (on the program's way out, say),
// a message goes where it went before the dialogs came, instead of raising for want of it.
int BoxFromApplication(const String& Text, const String& Caption, UINT Flags) {
  if (!Application) return kStartupBoxProc(Text, Caption, Flags);
  return MessageBox(GetActiveWindow(), Text, Caption, Flags);
}
}  // namespace

void RegisterDialogClasses() {
  RegisterClasses({TOpenDialog::StaticClass(), TSaveDialog::StaticClass(), TColorDialog::StaticClass(),
                   TFontDialog::StaticClass(), TPrintDialog::StaticClass(), TPrinterSetupDialog::StaticClass()});
  if (MessageBoxProc == kStartupBoxProc) MessageBoxProc = BoxFromApplication;
}

// ==== Message dialogs ======================================================================================
namespace {

String DlgButtonText(TMsgDlgBtn b) {
  switch (b) {
    case mbYes: return ButtonText(IDYES);
    case mbNo: return ButtonText(IDNO);
    case mbOK: return OkText();
    case mbCancel: return CancelText();
    case mbAbort: return ButtonText(IDABORT);
    case mbRetry: return ButtonText(IDRETRY);
    case mbIgnore: return ButtonText(IDIGNORE);
    case mbAll: return Tr("&All", "全部(&A)");
    case mbNoToAll: return Tr("N&o to All", "全否(&O)");
    case mbYesToAll: return Tr("Yes to &All", "全是(&L)");
    case mbHelp: return Tr("&Help", "帮助(&H)");
  }
  return String();
}

TModalResult DlgButtonResult(TMsgDlgBtn b) {
  static const TModalResult results[] = {mrYes,    mrNo,  mrOk,      mrCancel,   mrAbort, mrRetry,
                                         mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone};
  return results[b];
}

String DlgCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return Tr("Warning", "警告");
    case mtError: return Tr("Error", "错误");
    case mtInformation: return Tr("Information", "信息");
    case mtConfirmation: return Tr("Confirm", "确认");
    case mtCustom: break;
  }
  return Application ? Application->GetTitle() : String();
}

UINT DlgIcon(TMsgDlgType type) {
  static const UINT icons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, 0};
  return icons[type];
}

// OK, else Yes, else the first button is the default; Cancel, else No, else OK answers Esc.
std::vector<TBoxButton> DlgButtons(TMsgDlgButtons set) {
  if (set.IsEmpty()) set << mbOK;
  TMsgDlgBtn defaultButton = set.Contains(mbOK) ? mbOK : set.Contains(mbYes) ? mbYes : mbHelp;
  TMsgDlgBtn cancelButton = set.Contains(mbCancel) ? mbCancel : set.Contains(mbNo) ? mbNo : mbOK;
  std::vector<TBoxButton> buttons;
  for (int i = mbYes; i <= mbHelp; ++i) {
    auto b = TMsgDlgBtn(i);
    if (!set.Contains(b)) continue;
    buttons.push_back({DlgButtonText(b), DlgButtonResult(b), b == defaultButton, b == cancelButton && set.Contains(b)});
  }
  if (defaultButton == mbHelp) buttons.front().Default = true;
  return buttons;
}

}  // namespace

TForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  std::unique_ptr<TForm> form = NewDialogForm(DlgCaption(DlgType), 160, 80);
  FocusWhenShown(form.get(), BuildBox(form.get(), Msg, DlgIcon(DlgType), DlgButtons(Buttons)));
  return form.release();
}

Integer MessageDlgPos(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx, Integer X,
                      Integer Y) {
  std::unique_ptr<TForm> form(CreateMessageDialog(Msg, DlgType, Buttons));
  form->SetHelpContext(HelpCtx);
  if (X >= 0 || Y >= 0) {
    Integer centreX = (Screen->GetWidth() - form->GetWidth()) / 2;
    Integer centreY = (Screen->GetHeight() - form->GetHeight()) / 2;
    form->SetPosition(poDesigned);
    form->SetBounds(X >= 0 ? X : centreX, Y >= 0 ? Y : centreY, form->GetWidth(), form->GetHeight());
  }
  return RunModal(form.get());
}

Integer MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx) {
  return MessageDlgPos(Msg, DlgType, Buttons, HelpCtx, -1, -1);
}

void ShowMessage(const String& Msg) { MessageDlg(Msg, mtCustom, TMsgDlgButtons{mbOK}, 0); }

void ShowMessageFmt(const String& Msg, std::initializer_list<FormatArg> Params) { ShowMessage(Format(Msg, Params)); }

// ==== Input query ===========================================================================================

bool InputQuery(const String& ACaption, const String& APrompt, String& Value) {
  std::unique_ptr<TForm> form = NewDialogForm(ACaption, 260, 100);
  TSize prompt = MeasureText(form->GetFont(), APrompt, 0);
  Integer width = std::max<Integer>(260, prompt.cx + 2 * kMargin);
  form->SetClientWidth(width);
  PlaceLabel(form.get(), Bounds(kMargin, 10, prompt.cx + 1, prompt.cy), APrompt);
  Integer editTop = 14 + prompt.cy;
  TEdit* edit = PlaceEdit(form.get(), Bounds(kMargin, editTop, width - 2 * kMargin, 21), 0);
  edit->SetText(Value);
  Integer buttonsTop = editTop + 21 + 14;
  Integer left = width - kMargin - 2 * kButtonWidth - kButtonGap;
  PlaceButton(form.get(), Bounds(left, buttonsTop, kButtonWidth, kButtonHeight), OkText(), mrOk)->SetDefault(true);
  PlaceButton(form.get(), Bounds(left + kButtonWidth + kButtonGap, buttonsTop, kButtonWidth, kButtonHeight),
              CancelText(), mrCancel)
      ->SetCancel(true);
  form->SetClientHeight(buttonsTop + kButtonHeight + kMargin);
  FocusWhenShown(form.get(), edit, [edit] { edit->SelectAll(); });
  bool confirmed = RunModal(form.get()) == mrOk;
  Value = edit->GetText();
  return confirmed;
}

String InputBox(const String& ACaption, const String& APrompt, const String& ADefault) {
  String value = ADefault;
  return InputQuery(ACaption, APrompt, value) ? value : ADefault;
}

// ==== Common dialog base ======================================================================================

VCL_IMPLEMENT_CLASS(TCommonDialog)

void TCommonDialog::DescribePublished(TPublishedInfo& P) {
  P.Property("Ctl3D", &TCommonDialog::GetCtl3D, &TCommonDialog::SetCtl3D).Default(true);
  P.Property("HelpContext", &TCommonDialog::GetHelpContext, &TCommonDialog::SetHelpContext).Default(0);
  P.Event("OnShow", &TCommonDialog::GetOnShow, &TCommonDialog::SetOnShow);
  P.Event("OnClose", &TCommonDialog::GetOnClose, &TCommonDialog::SetOnClose);
}

TModalResult TCommonDialog::Run(TForm* Form) {
  Form->SetHelpContext(helpContext_);
  if (onShow_) onShow_(this);
  auto close = Finally([&] {
    if (onClose_) onClose_(this);
  });
  return RunModal(Form);
}

namespace dialogs {
int DialogBox(const String& Text, const String& Caption, UINT Flags) {
  return MessageBox(GetActiveWindow(), Text, Caption, Flags);
}
}  // namespace dialogs
