#include "grid/base/CalculatorWub.h"

#include <cmath>

#include "platform/classes/Filer.h"
#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TCalculatorWub)
VCL_IMPLEMENT_CLASS(TPopupCalculatorWub)
VCL_IMPLEMENT_MESSAGES(TPopupCalculatorWub)

namespace {

// The character of each key, by the key's Tag.
constexpr WideChar kCalculatorKeys[] = {0,    u'7', u'8', u'9', u'/', u'S', u'C',    u'4', u'5', u'6', u'*', u'%',
                                        u'A', u'1', u'2', u'3', u'-', u'R', VK_BACK, u'0', u'I', u'.', u'+', u'='};

constexpr WideChar kCtrlC = 3, kCtrlV = 22;

void RegisterCalculatorClasses() {
  RegisterClasses({TSpeedButtonWub::StaticClass(), TCalculatorWub::StaticClass(), TPopupCalculatorWub::StaticClass()});
}

Integer ScreenPixelsPerInch() { return Screen->GetPixelsPerInch(); }

WideChar UpperKey(WideChar Key) { return Key >= u'a' && Key <= u'z' ? WideChar(Key - u'a' + u'A') : Key; }

bool IsBinaryOperator(WideChar Op) { return Op == u'*' || Op == u'+' || Op == u'-' || Op == u'/'; }

}  // namespace

// ---- Calculator ----------------------------------------------------------------------------------

TCalculatorWub::TCalculatorWub(TComponent* AOwner) : TCustomControl(AOwner), pixelsPerInch_(ScreenPixelsPerInch()) {
  static const bool registered = (RegisterCalculatorClasses(), true);
  (void)registered;
  if (!InitInheritedComponent(this, TCustomControl::StaticClass()))
    throw EResNotFound("Resource TCALCULATORWUB not found");
  for (Integer i = 0; i < GetControlCount(); ++i) {
    if (auto* key = dynamic_cast<TSpeedButtonWub*>(GetControl(i))) {
      key->SetStyle(ebsGlyphWub);
      key->SetActive(true);
    }
  }
  SetAutoSize(true);
}

void TCalculatorWub::DescribePublished(TPublishedInfo& P) {
  using C = TCalculatorWub;
  P.Property("BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle).Default(bsNone);
  P.Property(
       "ClientHeight", [](C* c) { return c->GetClientHeight(); }, &C::SetStoredClientHeight)
      .Stored(false);
  P.Property(
       "ClientWidth", [](C* c) { return c->GetClientWidth(); }, &C::SetStoredClientWidth)
      .Stored(false);
  P.Property("Color", &C::GetColor, &C::SetColor).Default(clWindow);
  P.Property(
       "OldCreateOrder", [](C*) { return false; }, [](C*, bool) {})
      .Stored(false);
  P.Property("PixelsPerInch", &C::GetPixelsPerInch, &C::SetPixelsPerInch).Stored(false);
  P.Field("Panel1", &C::Panel1);
  P.Field("TextBox", &C::TextBox);
  P.Field("SpeedButton1", &C::SpeedButton1);
  P.Field("SpeedButton2", &C::SpeedButton2);
  P.Field("SpeedButton3", &C::SpeedButton3);
  P.Field("SpeedButton4", &C::SpeedButton4);
  P.Field("SpeedButton5", &C::SpeedButton5);
  P.Field("SpeedButton6", &C::SpeedButton6);
  P.Field("SpeedButton7", &C::SpeedButton7);
  P.Field("SpeedButton8", &C::SpeedButton8);
  P.Field("SpeedButton9", &C::SpeedButton9);
  P.Field("SpeedButton10", &C::SpeedButton10);
  P.Field("SpeedButton11", &C::SpeedButton11);
  P.Field("SpeedButton12", &C::SpeedButton12);
  P.Field("SpeedButton13", &C::SpeedButton13);
  P.Field("SpeedButton14", &C::SpeedButton14);
  P.Field("SpeedButton15", &C::SpeedButton15);
  P.Field("SpeedButton16", &C::SpeedButton16);
  P.Field("SpeedButton18", &C::SpeedButton18);
  P.Field("SpeedButton19", &C::SpeedButton19);
  P.Field("SpeedButton20", &C::SpeedButton20);
  P.Field("SpeedButton22", &C::SpeedButton22);
  P.Field("SpeedButton23", &C::SpeedButton23);
  P.Field("SpeedButton24", &C::SpeedButton24);
  P.Field("spEqual", &C::spEqual);
  P.Method("SpeedButtonClick", &C::SpeedButtonClick);
}

// The description's text height, written by the designer beside the published properties.
void TCalculatorWub::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  Filer->DefineProperty(
      "TextHeight", [this](TReader* Reader) { textHeight_ = Reader->ReadInteger(); }, nullptr, false);
}

// A description made where "0" was of another height is scaled to this font: the keys and the
// client size grow or shrink with the text.
void TCalculatorWub::ReadState(TReader* Reader) {
  DisableAlign();
  auto enableAlign = Finally([&] { EnableAlign(); });
  clientWidth_ = clientHeight_ = textHeight_ = 0;
  TCustomControl::ReadState(Reader);
  if (pixelsPerInch_ > 0 && textHeight_ > 0) {
    Integer screenPixels = ScreenPixelsPerInch();
    if (screenPixels != pixelsPerInch_)
      GetFont()->SetHeight(MulDiv(GetFont()->GetHeight(), screenPixels, pixelsPerInch_));
    pixelsPerInch_ = screenPixels;
    Integer measured = MeasureTextHeight();
    if (measured != textHeight_) {
      ScaleControls(measured, textHeight_);
      clientWidth_ = MulDiv(clientWidth_, measured, textHeight_);
      clientHeight_ = MulDiv(clientHeight_, measured, textHeight_);
    }
  }
  NotifyControls(CM_PARENTBIDIMODECHANGED);
}

Integer TCalculatorWub::MeasureTextHeight() {
  TWindowDC screen(nullptr);
  TSelectedObject font(screen.GetDC(), GetFont()->GetHandle());
  SIZE size{};
  GetTextExtentPoint32(screen.GetDC(), "0", 1, &size);
  return size.cy;
}

Integer TCalculatorWub::GetPixelsPerInch() const { return pixelsPerInch_ ? pixelsPerInch_ : ScreenPixelsPerInch(); }

// 0 or a plausible resolution; while loading only over a value already set.
void TCalculatorWub::SetPixelsPerInch(Integer Value) {
  bool loading = GetComponentState().Contains(csLoading);
  if (Value != pixelsPerInch_ && (Value == 0 || Value >= 36) && (!loading || pixelsPerInch_ != 0))
    pixelsPerInch_ = Value;
}

// Read from a description, the client size waits for the scaling; set otherwise, it resizes.
void TCalculatorWub::SetStoredClientWidth(Integer Value) {
  clientWidth_ = Value;
  if (!GetComponentState().Contains(csReading)) SetClientWidth(Value);
}

void TCalculatorWub::SetStoredClientHeight(Integer Value) {
  clientHeight_ = Value;
  if (!GetComponentState().Contains(csReading)) SetClientHeight(Value);
}

void TCalculatorWub::SetBorderStyle(TBorderStyle Value) {
  if (Value == borderStyle_) return;
  borderStyle_ = Value;
  if (HandleAllocated()) RecreateWnd();
  AdjustSize();
}

void TCalculatorWub::AddFrameStyle(TCreateParams& Params) {
  if (borderStyle_ != bsSingle) return;
  if (GetCtl3D())
    Params.ExStyle |= WS_EX_CLIENTEDGE;
  else
    Params.Style |= WS_BORDER;
}

void TCalculatorWub::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  AddFrameStyle(Params);
}

Integer TCalculatorWub::FrameHeight() {
  TCreateParams params;
  AddFrameStyle(params);
  RECT r{};
  AdjustWindowRectEx(&r, params.Style, FALSE, params.ExStyle);
  return r.Bottom - r.Top;
}

bool TCalculatorWub::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  NewWidth = FrameHeight() + clientWidth_;
  NewHeight = FrameHeight() + clientHeight_;
  return true;
}

// ---- The display ---------------------------------------------------------------------------------

String TCalculatorWub::GetDisplayString() const { return TextBox->GetCaption(); }

void TCalculatorWub::SetDisplayString(const String& Value) { TextBox->SetCaption(Value); }

Extended TCalculatorWub::GetDisplayNumber() const {
  return entryState_ == ceError ? 0 : StrToFloat(Trim(GetDisplayString()));
}

void TCalculatorWub::SetDisplayNumber(Extended Value) { SetDisplayString(FloatToStrF(Value, ffGeneral, 15, 0)); }

// A result too large for a number would show a text that reads as none.
void TCalculatorWub::ShowResult(Extended Value) {
  if (std::isfinite(Value))
    SetDisplayNumber(Value);
  else
    ShowError();
}

bool TCalculatorWub::ShowsExponent() const { return GetDisplayString().find('E') != String::npos; }

void TCalculatorWub::BeginNumber() {
  if (entryState_ != ceNewNumber) return;
  entryState_ = ceEntering;
  SetDisplayString("0");
}

void TCalculatorWub::Reset() {
  entryState_ = ceNewNumber;
  SetDisplayNumber(0);
  pendingOperator_ = u'=';
  firstOperand_ = 0;
  RefreshEqualKey();
}

void TCalculatorWub::ShowError() {
  entryState_ = ceError;
  SetDisplayString("Error");
}

void TCalculatorWub::RefreshEqualKey() {
  bool computes = firstOperand_ != 0 && entryState_ == ceEntering && IsBinaryOperator(pendingOperator_);
  spEqual->SetCaption(computes ? "=" : "Ok");
}

void TCalculatorWub::CopyDisplay() { Clipboard()->SetAsText(GetDisplayString()); }

void TCalculatorWub::PasteDisplay() {
  if (Clipboard()->HasFormat(CF_TEXT)) SetDisplayNumber(StrToFloat(Trim(Clipboard()->GetAsText())));
}

// ---- Keys ----------------------------------------------------------------------------------------

void TCalculatorWub::HandleKey(WideChar Key) {
  Key = UpperKey(Key);
  if (entryState_ == ceError && Key != u'C') {
    RefreshEqualKey();
    return;
  }
  if (Key == WideChar(FormatSettings.DecimalSeparator) || Key == u'.' || Key == u',') {
    TypeDecimalSeparator();
    return;
  }
  if (Key >= u'0' && Key <= u'9') {
    TypeDigit(Key);
  } else {
    switch (Key) {
      case VK_BACK: TypeBackspace(); break;
      case VK_RETURN:
      case u'%':
      case u'*':
      case u'+':
      case u'-':
      case u'/':
      case u'=': ApplyOperator(Key); break;
      // 0 - x: the sign of a zero never shows.
      case u'I': SetDisplayNumber(0 - GetDisplayNumber()); break;
      case u'R': {
        entryState_ = ceNewNumber;
        Extended x = GetDisplayNumber();
        if (x == 0)
          ShowError();
        else
          ShowResult(1 / x);
        break;
      }
      case u'S': {
        entryState_ = ceNewNumber;
        Extended x = GetDisplayNumber();
        if (x < 0)
          ShowError();
        else
          ShowResult(std::sqrt(x));
        break;
      }
      case u'C':
      case VK_ESCAPE: Reset(); break;
      case kCtrlC: CopyDisplay(); break;
      case kCtrlV: PasteDisplay(); break;
      default: break;
    }
  }
  RefreshEqualKey();
}

// A number in exponent form is a result, not typed: digits, the separator and Backspace leave it.
void TCalculatorWub::TypeDigit(WideChar Digit) {
  BeginNumber();
  String display = GetDisplayString();
  if (display == "0") display.clear();
  if (ShowsExponent()) return;
  bool negative = display.find('-') != String::npos;
  if (display.size() < MaxDigits + (negative ? 1 : 0)) display += char(Digit);
  SetDisplayString(display);
}

void TCalculatorWub::TypeDecimalSeparator() {
  BeginNumber();
  String display = GetDisplayString();
  if (ShowsExponent() || display.find(FormatSettings.DecimalSeparator) != String::npos) return;
  SetDisplayString(display + FormatSettings.DecimalSeparator);
}

void TCalculatorWub::TypeBackspace() {
  BeginNumber();
  String display = GetDisplayString();
  if (ShowsExponent()) return;
  if (display.size() == 1 || (display.size() == 2 && display[0] == '-'))
    display = "0";
  else
    display.pop_back();
  SetDisplayString(display);
}

// A typed number ends: the pending operator joins it to the first operand ("%" first turns it
// into a percentage: of 1 for * and /, of the first operand for + and -), and the key waits for
// the next number.
void TCalculatorWub::ApplyOperator(WideChar Key) {
  if (entryState_ == ceEntering) {
    entryState_ = ceNewNumber;
    Extended v = GetDisplayNumber();
    if (Key == u'%') {
      if (pendingOperator_ == u'*' || pendingOperator_ == u'/')
        v = v / 100;
      else if (pendingOperator_ == u'+' || pendingOperator_ == u'-')
        v = firstOperand_ * v / 100;
    }
    switch (pendingOperator_) {
      case u'*': ShowResult(firstOperand_ * v); break;
      case u'+': ShowResult(firstOperand_ + v); break;
      case u'-': ShowResult(firstOperand_ - v); break;
      case u'/':
        if (v == 0)
          ShowError();
        else
          ShowResult(firstOperand_ / v);
        break;
      default: ShowResult(v); break;
    }
  }
  pendingOperator_ = Key;
  firstOperand_ = GetDisplayNumber();
}

void TCalculatorWub::SpeedButtonClick(TObject* Sender) {
  auto* key = dynamic_cast<TComponent*>(Sender);
  if (!key || key->GetTag() < 0 || key->GetTag() >= NativeInt(std::size(kCalculatorKeys))) return;
  HandleKey(kCalculatorKeys[key->GetTag()]);
}

void TCalculatorWub::KeyPress(WideChar& Key) {
  TCustomControl::KeyPress(Key);
  // A key that closes a drop-down calculator may free it (its editor's close-up handler freeing
  // the editor): the key is eaten then.
  if (!Survives(this, [&] { HandleKey(Key); })) Key = 0;
}

void TCalculatorWub::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == VK_DELETE) HandleKey(u'C');
}

void TCalculatorWub::StepDisplay(Extended By) {
  if (entryState_ != ceError) SetDisplayNumber(GetDisplayNumber() + By);
}

bool TCalculatorWub::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  if (!TCustomControl::DoMouseWheelDown(Shift, MousePos)) StepDisplay(-1);
  return true;
}

bool TCalculatorWub::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  if (!TCustomControl::DoMouseWheelUp(Shift, MousePos)) StepDisplay(1);
  return true;
}

// ---- Drop-down form ------------------------------------------------------------------------------

TPopupCalculatorWub::TPopupCalculatorWub(TComponent* AOwner) : TCalculatorWub(AOwner) {
  SetControlStyle(GetControlStyle() << csReplicatable);
  SetCtl3D(true);
  SetParentCtl3D(false);
  SetTabStop(false);
  frameWidth_ = GetCtl3D() ? 2 : 0;
  Panel1->SetParentBackground(false);
}

void TPopupCalculatorWub::DescribeMessages(TMessageMapBuilder<TPopupCalculatorWub>& M) {
  M.On<&TPopupCalculatorWub::WMMouseActivate>(WM_MOUSEACTIVATE)
      .On<&TPopupCalculatorWub::WMGetDlgCode>(WM_GETDLGCODE)
      .On<&TPopupCalculatorWub::CMWantSpecialKey>(CM_WANTSPECIALKEY)
      .On<&TPopupCalculatorWub::WMNCCalcSize>(WM_NCCALCSIZE)
      .On<&TPopupCalculatorWub::WMNCPaint>(WM_NCPAINT)
      .On<&TPopupCalculatorWub::CMCtl3DChanged>(CM_CTL3DCHANGED)
      .On<&TPopupCalculatorWub::WMCloseUpLater>(WM_CLOSEUPLATER_WUB);
}

void TPopupCalculatorWub::AddFrameStyle(TCreateParams& Params) {
  TCalculatorWub::AddFrameStyle(Params);
  if (!GetCtl3D()) Params.Style |= WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW;
}

void TPopupCalculatorWub::CreateParams(TCreateParams& Params) {
  TCalculatorWub::CreateParams(Params);
  Params.Style |= WS_POPUP;
  Params.WindowClass.style |= CS_SAVEBITS;
}

// The window leaves its parent for the desktop, where it never takes the activation.
void TPopupCalculatorWub::CreateWnd() {
  TCalculatorWub::CreateWnd();
  ::SetParent(GetHandle(), nullptr);
}

bool TPopupCalculatorWub::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  TCalculatorWub::CanAutoSize(NewWidth, NewHeight);
  NewWidth += 2 * frameWidth_;
  NewHeight += 2 * frameWidth_;
  return true;
}

void TPopupCalculatorWub::WMMouseActivate(TMessage& Message) { Message.Result = MA_NOACTIVATE; }

void TPopupCalculatorWub::WMGetDlgCode(TMessage& Message) {
  DefaultHandler(Message);
  Message.Result |= DropDownDialogCodes;
}

void TPopupCalculatorWub::CMWantSpecialKey(TMessage& Message) {
  if (!TakeDropDownCloseKey(GetOwner(), Message)) InheritedMessage<TPopupCalculatorWub>(Message);
}

void TPopupCalculatorWub::WMNCCalcSize(TMessage& Message) {
  DefaultHandler(Message);
  ShrinkClientByFrame(Message, frameWidth_);
}

void TPopupCalculatorWub::WMNCPaint(TMessage& Message) {
  DefaultHandler(Message);
  if (frameWidth_ > 0) PaintWindowFrame(GetHandle(), [this](HDC DC, TRect Rect) { DrawBorder(DC, Rect); });
}

// A line of the darkest shadow, and a raised edge inside it.
void TPopupCalculatorWub::DrawBorder(HDC DC, TRect Rect) {
  if (!GetCtl3D()) return;
  RECT r = Rect;
  HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_3DDKSHADOW));
  FrameRect(DC, &r, shadow);
  DeleteObject(shadow);
  InflateRect(r, -1, -1);
  DrawEdge(DC, &r, BDR_RAISEDINNER, BF_RECT);
}

void TPopupCalculatorWub::CMCtl3DChanged(TMessage& Message) {
  InheritedMessage<TPopupCalculatorWub>(Message);
  frameWidth_ = GetCtl3D() ? 2 : 0;
  if (HandleAllocated()) RecreateWnd();
}

void TPopupCalculatorWub::WMCloseUpLater(TMessage&) { CloseDropDown(GetOwner(), false); }

// Enter and "=" take the value when there is nothing left to compute (the equal key reads "Ok").
void TPopupCalculatorWub::HandleKey(WideChar Key) {
  if ((Key == VK_RETURN || Key == u'=') && ClosesOnEnter())
    CloseDropDown(GetOwner(), true);
  else
    TCalculatorWub::HandleKey(Key);
}

void TPopupCalculatorWub::KeyDown(Word& Key, TShiftState Shift) {
  TCalculatorWub::KeyDown(Key, Shift);
  if (Key != VK_ESCAPE) return;
  CloseDropDown(GetOwner(), false);
  Key = 0;
}

// The wheel turns this calculator, not the focused control of the form it came from.
void TPopupCalculatorWub::MouseWheelHandler(TMessage& Message) {
  Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

bool TPopupCalculatorWub::ClosesOnEnter() { return spEqual->GetCaption() == "Ok"; }

Variant TPopupCalculatorWub::GetCalcValue() {
  return GetEntryState() == ceError ? VarAsError(-1) : Variant(GetDisplayNumber());
}

// An empty value (a cell without a number) starts from 0.
void TPopupCalculatorWub::SetCalcValue(const Variant& Value) {
  Reset();
  if (!VarIsNull(Value) && !VarIsEmpty(Value)) SetDisplayNumber(Value.AsDouble());
}

void TPopupCalculatorWub::SetCalcFlat(bool Value) {
  if (Value == flatKeys_) return;
  flatKeys_ = Value;
  for (Integer i = 0; i < GetControlCount(); ++i)
    if (auto* key = dynamic_cast<TSpeedButtonWub*>(GetControl(i))) key->SetFlat(Value);
  Invalidate();
}
