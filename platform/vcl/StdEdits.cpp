// Labels, edits, memos and static texts.

#include <algorithm>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/CodePage.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/StdCtrls.h"

VCL_IMPLEMENT_CLASS(TCustomLabel)
VCL_IMPLEMENT_MESSAGES(TCustomLabel)
VCL_IMPLEMENT_CLASS(TLabel)
VCL_IMPLEMENT_CLASS(TCustomEdit)
VCL_IMPLEMENT_MESSAGES(TCustomEdit)
VCL_IMPLEMENT_CLASS(TEdit)
VCL_IMPLEMENT_CLASS(TMemoStrings)
VCL_IMPLEMENT_CLASS(TCustomMemo)
VCL_IMPLEMENT_MESSAGES(TCustomMemo)
VCL_IMPLEMENT_CLASS(TMemo)
VCL_IMPLEMENT_CLASS(TCustomStaticText)
VCL_IMPLEMENT_MESSAGES(TCustomStaticText)
VCL_IMPLEMENT_CLASS(TStaticText)

namespace {

// Focuses Control for an accelerator when it can take the focus; answers whether it did.
bool FocusByAccelerator(TWinControl* Control) {
  if (!Control || !Control->CanFocus()) return false;
  Control->SetFocus();
  return true;
}

}  // namespace

Integer TextLineHeight(TFont* Font) {
  TWindowDC screen(nullptr);
  TSelectedObject font(screen.GetDC(), Font->GetHandle());
  TEXTMETRIC tm;
  GetTextMetrics(screen.GetDC(), &tm);
  return Integer(tm.tmHeight);
}

// ==== TCustomLabel =====================================================================================

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(GetControlStyle() << csOpaque << csReplicatable);
  SetBounds(0, 0, 65, 17);
  SetAutoSize(true);
}

void TCustomLabel::DescribePublished(TPublishedInfo& P) {
  P.Property("Alignment", &TCustomLabel::GetAlignment, &TCustomLabel::SetAlignment).Default(taLeftJustify);
  P.Property("AutoSize", &TCustomLabel::GetAutoSize, &TCustomLabel::SetAutoSize).Default(true);
  P.Property("EllipsisPosition", &TCustomLabel::GetEllipsisPosition, &TCustomLabel::SetEllipsisPosition)
      .Default(epNone);
  P.Property("FocusControl", &TCustomLabel::GetFocusControl, &TCustomLabel::SetFocusControl);
  P.Property("Layout", &TCustomLabel::GetLayout, &TCustomLabel::SetLayout).Default(tlTop);
  P.Property("ShowAccelChar", &TCustomLabel::GetShowAccelChar, &TCustomLabel::SetShowAccelChar).Default(true);
  P.Property("Transparent", &TCustomLabel::GetTransparent, &TCustomLabel::SetTransparent).Default(false);
  P.Property("WordWrap", &TCustomLabel::GetWordWrap, &TCustomLabel::SetWordWrap).Default(false);
}

void TCustomLabel::DescribeMessages(TMessageMapBuilder<TCustomLabel>& M) {
  M.On<&TCustomLabel::CMTextChanged>(CM_TEXTCHANGED)
      .On<&TCustomLabel::CMFontChanged>(CM_FONTCHANGED)
      .On<&TCustomLabel::CMDialogChar>(CM_DIALOGCHAR);
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
  if (focusControl_) focusControl_->RemoveFreeNotification(this);
  focusControl_ = Value;
  if (Value) Value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

void TCustomLabel::SetAlignment(TAlignment Value) {
  if (Value == alignment_) return;
  alignment_ = Value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (Value == layout_) return;
  layout_ = Value;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
  if (Value == wordWrap_) return;
  wordWrap_ = Value;
  AdjustSize();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (Value == GetTransparent()) return;
  if (Value)
    SetControlStyle(GetControlStyle() >> csOpaque);
  else
    SetControlStyle(GetControlStyle() << csOpaque);
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
  if (Value == showAccelChar_) return;
  showAccelChar_ = Value;
  AdjustSize();
  Invalidate();
}

void TCustomLabel::SetEllipsisPosition(TEllipsisPosition Value) {
  if (Value == ellipsisPosition_) return;
  ellipsisPosition_ = Value;
  Invalidate();
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustSize();
}

String TCustomLabel::GetLabelText() { return GetCaption(); }

TTextFormat TCustomLabel::GetTextFormat() const {
  static constexpr TTextFormats kAlign[] = {tfLeft, tfRight, tfCenter};
  TTextFormat format{tfExpandTabs, kAlign[alignment_]};
  if (wordWrap_)
    format << tfWordBreak;
  else if (ellipsisPosition_ == epPathEllipsis)
    format << tfPathEllipsis;
  else if (ellipsisPosition_ == epEndEllipsis)
    format << tfEndEllipsis;
  else if (ellipsisPosition_ == epWordEllipsis)
    format << tfWordEllipsis;
  if (!showAccelChar_) format << tfNoPrefix;
  return format;
}

void TCustomLabel::DoDrawText(TRect& Rect, TTextFormat Format) {
  String text = GetLabelText();
  bool measuring = Format.Contains(tfCalcRect);
  // An empty line still has a height, so an auto-sized empty label does not vanish.
  if (measuring && (text.empty() || (showAccelChar_ && text == "&"))) text += " ";
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(GetFont());
  canvas->GetBrush()->SetStyle(bsClear);
  if (GetEnabled() || measuring) {
    canvas->TextRect(Rect, text, Format);
    return;
  }
  // Disabled: the text embossed, a highlight copy one pixel down-right under a shadow copy.
  TRect shifted = Rect;
  OffsetRect(shifted, 1, 1);
  canvas->GetFont()->SetColor(clBtnHighlight);
  canvas->TextRect(shifted, text, Format);
  canvas->GetFont()->SetColor(clBtnShadow);
  canvas->TextRect(Rect, text, Format);
}

void TCustomLabel::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect client = GetClientRect();
  if (!GetTransparent()) {
    canvas->GetBrush()->SetColor(GetColor());
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->FillRect(client);
  }
  TRect rect = client;
  TTextFormat format = GetTextFormat();
  if (layout_ != tlTop) {
    TRect measured = client;
    DoDrawText(measured, format + TTextFormat{tfCalcRect});
    Integer offset = client.GetHeight() - measured.GetHeight();
    rect.Top += layout_ == tlBottom ? offset : offset / 2;
  }
  DoDrawText(rect, format);
}

void TCustomLabel::AdjustSize() {
  if (!GetAutoSize() || GetComponentState().Contains(csLoading) || !GetParent()) return;
  TRect rect = GetClientRect();
  if (!wordWrap_) rect.Right = rect.Left + 0x3FFF;
  {
    TWindowDC screen(nullptr);
    GetCanvas()->SetHandle(screen.GetDC());
    auto leave = Finally([this] { GetCanvas()->SetHandle(nullptr); });
    DoDrawText(rect,
               GetTextFormat() - TTextFormat{tfEndEllipsis, tfPathEllipsis, tfWordEllipsis} + TTextFormat{tfCalcRect});
  }
  Integer left = GetLeft();
  // Right-aligned and centred labels keep their right edge or centre while they grow.
  if (!wordWrap_ && alignment_ == taRightJustify)
    left += GetWidth() - rect.GetWidth();
  else if (!wordWrap_ && alignment_ == taCenter)
    left += (GetWidth() - rect.GetWidth()) / 2;
  SetBounds(left, GetTop(), rect.GetWidth(), rect.GetHeight());
}

void TCustomLabel::CMTextChanged(TMessage& Message) {
  Invalidate();
  AdjustSize();
}

void TCustomLabel::CMFontChanged(TMessage& Message) {
  TGraphicControl::CMFontChanged(Message);
  AdjustSize();
}

void TCustomLabel::CMDialogChar(TMessage& Message) {
  if (!focusControl_ || !GetEnabled() || !showAccelChar_ || !IsAccel(WORD(Message.WParam), GetCaption())) return;
  if (FocusByAccelerator(focusControl_)) Message.Result = 1;
}

// ==== TCustomEdit ======================================================================================

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight});
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
  TControl::SetAutoSize(true);
}

void TCustomEdit::DescribePublished(TPublishedInfo& P) {
  // The text is the Text property (TEdit); an edit has no caption of its own.
  P.Property("Caption", &TCustomEdit::GetCaption, &TCustomEdit::SetCaption).Stored(false);
  P.Property("AutoSelect", &TCustomEdit::GetAutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
  P.Property("AutoSize", &TCustomEdit::GetAutoSize, &TCustomEdit::SetAutoSize).Default(true);
  P.Property("BorderStyle", &TCustomEdit::GetBorderStyle, &TCustomEdit::SetBorderStyle).Default(bsSingle);
  P.Property("CharCase", &TCustomEdit::GetCharCase, &TCustomEdit::SetCharCase).Default(ecNormal);
  P.Property("HideSelection", &TCustomEdit::GetHideSelection, &TCustomEdit::SetHideSelection).Default(true);
  P.Property("MaxLength", &TCustomEdit::GetMaxLength, &TCustomEdit::SetMaxLength).Default(0);
  P.Property("OEMConvert", &TCustomEdit::GetOEMConvert, &TCustomEdit::SetOEMConvert).Default(false);
  P.Property("PasswordChar", &TCustomEdit::GetPasswordChar, &TCustomEdit::SetPasswordChar).Default(WideChar(0));
  P.Property("ReadOnly", &TCustomEdit::GetReadOnly, &TCustomEdit::SetReadOnly).Default(false);
  P.Property("TabStop", &TCustomEdit::GetTabStop, &TCustomEdit::SetTabStop).Default(true);
  P.Property("Color", &TCustomEdit::GetColor, &TCustomEdit::SetColor).Default(clWindow);
  P.Property("ParentColor", &TCustomEdit::GetParentColor, &TCustomEdit::SetParentColor).Default(false);
  P.Event("OnChange", &TCustomEdit::GetOnChange, &TCustomEdit::SetOnChange);
}

void TCustomEdit::DescribeMessages(TMessageMapBuilder<TCustomEdit>& M) {
  M.On<&TCustomEdit::CNCommand>(CN_COMMAND)
      .On<&TCustomEdit::CMEnter>(CM_ENTER)
      .On<&TCustomEdit::CMFontChanged>(CM_FONTCHANGED)
      .On<&TCustomEdit::CMTextChanged>(CM_TEXTCHANGED);
}

void TEdit::DescribePublished(TPublishedInfo& P) { P.Property("Text", &TEdit::GetText, &TEdit::SetText); }

void TCustomEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, "EDIT");
  static constexpr DWORD kCase[] = {0, ES_UPPERCASE, ES_LOWERCASE};
  Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL | kCase[charCase_];
  if (readOnly_) Params.Style |= ES_READONLY;
  if (!hideSelection_) Params.Style |= ES_NOHIDESEL;
  if (passwordChar_) Params.Style |= ES_PASSWORD;
  if (oemConvert_) Params.Style |= ES_OEMCONVERT;
  if (borderStyle_ == bsSingle) {
    if (GetCtl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
}

void TCustomEdit::CreateWnd() {
  creating_ = true;
  auto reset = Finally([&] { creating_ = false; });
  TWinControl::CreateWnd();
  SendMessage(handle_, EM_LIMITTEXT, WPARAM(maxLength_), 0);
  if (passwordChar_) SendMessage(handle_, EM_SETPASSWORDCHAR, WPARAM(passwordChar_), 0);
  SendMessage(handle_, EM_SETMODIFY, modified_ ? TRUE : FALSE, 0);
}

void TCustomEdit::DestroyWnd() {
  modified_ = GetModified();
  TWinControl::DestroyWnd();
}

void TCustomEdit::Change() {
  if (onChange_) onChange_(this);
}

void TCustomEdit::CNCommand(TMessage& Message) {
  if (HIWORD(Message.WParam) == EN_CHANGE && !creating_) Change();
}

// Text the program sets into the window is a change: a single-line window reports it with
// EN_CHANGE; a multi-line one tells nothing of it, so the edit reports it itself. Text set before
// the window exists changes nothing yet.
void TCustomEdit::CMTextChanged(TMessage& Message) {
  InheritedMessage<TCustomEdit>(Message);
  if (HandleAllocated() && (GetWindowLongPtr(GetHandle(), GWL_STYLE) & ES_MULTILINE)) Change();
}

// Entering by keyboard (not by a click, which places the caret) selects the whole text.
void TCustomEdit::CMEnter(TMessage& Message) {
  if (autoSelect_ && !GetControlState().Contains(csLButtonDown) &&
      !(GetWindowLongPtr(GetHandle(), GWL_STYLE) & ES_MULTILINE))
    SelectAll();
  TWinControl::CMEnter(Message);
}

void TCustomEdit::CMFontChanged(TMessage& Message) {
  TWinControl::CMFontChanged(Message);
  AdjustSize();
}

// Only a bordered edit fits its height to the font: one without a border is laid over something
// (a grid cell, a control's inner part) and takes the height it is given.
bool TCustomEdit::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  if (borderStyle_ == bsNone) return false;
  NewHeight = TextLineHeight(GetFont()) + (GetCtl3D() ? 8 : 6);
  return true;
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  if (Value != bsNone && Value != bsSingle) throw EInvalidOperation("An edit's BorderStyle is bsNone or bsSingle");
  if (Value == borderStyle_) return;
  borderStyle_ = Value;
  AdjustSize();
  RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase Value) { SetAndRecreate(charCase_, Value); }

void TCustomEdit::SetHideSelection(bool Value) { SetAndRecreate(hideSelection_, Value); }

void TCustomEdit::SetOEMConvert(bool Value) { SetAndRecreate(oemConvert_, Value); }

void TCustomEdit::SetMaxLength(Integer Value) {
  if (Value < 0) throw ERangeError("MaxLength must not be negative");
  maxLength_ = Value;
  if (HandleAllocated()) SendMessage(handle_, EM_LIMITTEXT, WPARAM(Value), 0);
}

void TCustomEdit::SetReadOnly(bool Value) {
  readOnly_ = Value;
  if (HandleAllocated()) SendMessage(handle_, EM_SETREADONLY, Value ? TRUE : FALSE, 0);
}

void TCustomEdit::SetPasswordChar(WideChar Value) {
  if (Value == passwordChar_) return;
  passwordChar_ = Value;
  if (!HandleAllocated()) return;
  SendMessage(handle_, EM_SETPASSWORDCHAR, WPARAM(Value), 0);
  Invalidate();
}

bool TCustomEdit::GetModified() {
  return HandleAllocated() ? SendMessage(handle_, EM_GETMODIFY, 0, 0) != 0 : modified_;
}

void TCustomEdit::SetModified(bool Value) {
  modified_ = Value;
  if (HandleAllocated()) SendMessage(handle_, EM_SETMODIFY, Value ? TRUE : FALSE, 0);
}

bool TCustomEdit::GetCanUndo() { return HandleAllocated() && SendMessage(handle_, EM_CANUNDO, 0, 0) != 0; }

Integer TCustomEdit::GetSelStart() {
  DWORD start = 0, end = 0;
  SendMessage(GetHandle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
  return Integer(start);
}

void TCustomEdit::SetSelStart(Integer Value) { SendMessage(GetHandle(), EM_SETSEL, WPARAM(Value), LPARAM(Value)); }

Integer TCustomEdit::GetSelLength() {
  DWORD start = 0, end = 0;
  SendMessage(GetHandle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
  return Integer(end - start);
}

void TCustomEdit::SetSelLength(Integer Value) {
  Integer start = GetSelStart();
  SendMessage(handle_, EM_SETSEL, WPARAM(start), LPARAM(start + Value));
  SendMessage(handle_, EM_SCROLLCARET, 0, 0);
}

String TCustomEdit::GetSelText() {
  Integer start = GetSelStart(), length = GetSelLength();
  WideString text = Utf8ToWide(GetText());
  return WideToUtf8(text.substr(size_t(start), size_t(length)));
}

void TCustomEdit::SetSelText(const String& Value) {
  SendMessage(GetHandle(), EM_REPLACESEL, TRUE, LPARAM(Value.c_str()));
}

void TCustomEdit::Clear() { SetText(""); }

void TCustomEdit::ClearSelection() { SendMessage(GetHandle(), WM_CLEAR, 0, 0); }

void TCustomEdit::CopyToClipboard() { SendMessage(GetHandle(), WM_COPY, 0, 0); }

void TCustomEdit::CutToClipboard() { SendMessage(GetHandle(), WM_CUT, 0, 0); }

void TCustomEdit::PasteFromClipboard() { SendMessage(GetHandle(), WM_PASTE, 0, 0); }

void TCustomEdit::SelectAll() { SendMessage(GetHandle(), EM_SETSEL, 0, -1); }

void TCustomEdit::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (Key == 'A' && Shift == TShiftState{ssCtrl}) SelectAll();
}

void TCustomEdit::Undo() {
  if (HandleAllocated()) SendMessage(handle_, WM_UNDO, 0, 0);
}

void TCustomEdit::ClearUndo() {
  if (HandleAllocated()) SendMessage(handle_, EM_EMPTYUNDOBUFFER, 0, 0);
}

// ==== TMemoStrings =====================================================================================

namespace {

// The lines of a memo's text: split at CR LF, LF or CR; a break at the very end opens no line.
std::vector<String> SplitLines(const String& Text) {
  std::vector<String> lines;
  size_t start = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '\r' && Text[i] != '\n') continue;
    lines.push_back(Text.substr(start, i - start));
    if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < Text.size()) lines.push_back(Text.substr(start));
  return lines;
}

String JoinLines(const std::vector<String>& Lines) {
  String text;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (i) text += "\r\n";
    text += Lines[i];
  }
  return text;
}

}  // namespace

void TMemoStrings::CheckIndex(Integer Index, Integer Limit) const {
  if (Index < 0 || Index > Limit) throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
}

Integer TMemoStrings::GetCount() const { return Integer(SplitLines(memo_->GetText()).size()); }

String TMemoStrings::Get(Integer Index) const {
  std::vector<String> lines = SplitLines(memo_->GetText());
  CheckIndex(Index, Integer(lines.size()) - 1);
  return lines[size_t(Index)];
}

void TMemoStrings::Put(Integer Index, const String& S) {
  std::vector<String> lines = SplitLines(memo_->GetText());
  CheckIndex(Index, Integer(lines.size()) - 1);
  lines[size_t(Index)] = S;
  memo_->SetText(JoinLines(lines));
}

void TMemoStrings::Clear() { memo_->SetText(""); }

void TMemoStrings::Delete(Integer Index) {
  std::vector<String> lines = SplitLines(memo_->GetText());
  CheckIndex(Index, Integer(lines.size()) - 1);
  lines.erase(lines.begin() + Index);
  memo_->SetText(JoinLines(lines));
}

void TMemoStrings::InsertObject(Integer Index, const String& S, TObject*) {
  std::vector<String> lines = SplitLines(memo_->GetText());
  CheckIndex(Index, Integer(lines.size()));
  lines.insert(lines.begin() + Index, S);
  memo_->SetText(JoinLines(lines));
}

String TMemoStrings::GetText() const { return memo_->GetText(); }

void TMemoStrings::SetText(const String& Value) { memo_->SetText(Value); }

void TMemoStrings::SetUpdateState(bool Updating) {
  if (!memo_->HandleAllocated()) return;
  SendMessage(memo_->GetHandle(), WM_SETREDRAW, Updating ? FALSE : TRUE, 0);
  if (!Updating) memo_->Refresh();
}

// ==== TCustomMemo ======================================================================================

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), lines_(std::make_unique<TMemoStrings>(this)) {
  SetControlStyle(GetControlStyle() >> csFixedHeight);
  SetBounds(GetLeft(), GetTop(), 185, 89);
  TControl::SetAutoSize(false);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::DescribePublished(TPublishedInfo& P) {
  P.Property("Alignment", &TCustomMemo::GetAlignment, &TCustomMemo::SetAlignment).Default(taLeftJustify);
  P.Property("AutoSize", &TCustomMemo::GetAutoSize, &TCustomMemo::SetAutoSize).Default(false);
  P.Property("ScrollBars", &TCustomMemo::GetScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone);
  P.Property("WantReturns", &TCustomMemo::GetWantReturns, &TCustomMemo::SetWantReturns).Default(true);
  P.Property("WantTabs", &TCustomMemo::GetWantTabs, &TCustomMemo::SetWantTabs).Default(false);
  P.Property("WordWrap", &TCustomMemo::GetWordWrap, &TCustomMemo::SetWordWrap).Default(true);
}

void TCustomMemo::DescribeMessages(TMessageMapBuilder<TCustomMemo>& M) {
  M.On<&TCustomMemo::WMGetDlgCode>(WM_GETDLGCODE);
}

void TMemo::DescribePublished(TPublishedInfo& P) { P.Property("Lines", &TMemo::GetLines, &TMemo::SetLines); }

void TCustomMemo::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  static constexpr DWORD kAlign[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  static constexpr DWORD kBars[] = {0, WS_HSCROLL, WS_VSCROLL, WS_HSCROLL | WS_VSCROLL};
  Params.Style |= ES_MULTILINE | kAlign[alignment_] | kBars[scrollBars_];
  if (wantReturns_) Params.Style |= ES_WANTRETURN;
  if (wordWrap_) Params.Style &= ~DWORD(ES_AUTOHSCROLL);
}

void TCustomMemo::SetAlignment(TAlignment Value) { SetAndRecreate(alignment_, Value); }

void TCustomMemo::SetScrollBars(TScrollStyle Value) { SetAndRecreate(scrollBars_, Value); }

void TCustomMemo::SetWordWrap(bool Value) { SetAndRecreate(wordWrap_, Value); }

TPoint TCustomMemo::GetCaretPos() {
  DWORD start = 0, end = 0;
  SendMessage(GetHandle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
  LRESULT line = SendMessage(handle_, EM_LINEFROMCHAR, WPARAM(end), 0);
  LRESULT lineStart = SendMessage(handle_, EM_LINEINDEX, WPARAM(line), 0);
  return {Integer(end - DWORD(lineStart)), Integer(line)};
}

void TCustomMemo::SetCaretPos(const TPoint& Value) {
  LRESULT pos = SendMessage(GetHandle(), EM_LINEINDEX, WPARAM(Value.Y), 0) + Value.X;
  SendMessage(handle_, EM_SETSEL, WPARAM(pos), LPARAM(pos));
}

void TCustomMemo::KeyPress(WideChar& Key) {
  TCustomEdit::KeyPress(Key);
  if (Key == u'\r' && !wantReturns_) Key = 0;
}

void TCustomMemo::WMGetDlgCode(TMessage& Message) {
  DefaultHandler(Message);
  if (wantTabs_)
    Message.Result |= DLGC_WANTTAB;
  else
    Message.Result &= ~LRESULT(DLGC_WANTTAB);
  if (!wantReturns_) Message.Result &= ~LRESULT(DLGC_WANTALLKEYS);
}

// ==== TCustomStaticText ===============================================================================

TCustomStaticText::TCustomStaticText(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(GetControlStyle() << csCaptureMouse << csClickEvents << csSetCaption << csReplicatable
                                    << csDoubleClicks);
  SetBounds(0, 0, 65, 17);
}

void TCustomStaticText::DescribePublished(TPublishedInfo& P) {
  P.Property("Alignment", &TCustomStaticText::GetAlignment, &TCustomStaticText::SetAlignment).Default(taLeftJustify);
  P.Property("BorderStyle", &TCustomStaticText::GetBorderStyle, &TCustomStaticText::SetBorderStyle).Default(sbsNone);
  P.Property("FocusControl", &TCustomStaticText::GetFocusControl, &TCustomStaticText::SetFocusControl);
  P.Property("ShowAccelChar", &TCustomStaticText::GetShowAccelChar, &TCustomStaticText::SetShowAccelChar).Default(true);
}

void TCustomStaticText::DescribeMessages(TMessageMapBuilder<TCustomStaticText>& M) {
  M.On<&TCustomStaticText::CMDialogChar>(CM_DIALOGCHAR);
}

void TCustomStaticText::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, "STATIC");
  static constexpr DWORD kAlign[] = {SS_LEFT, SS_RIGHT, SS_CENTER};
  Params.Style |= SS_NOTIFY | kAlign[alignment_];
  if (!showAccelChar_) Params.Style |= SS_NOPREFIX;
  if (borderStyle_ == sbsSingle)
    Params.Style |= WS_BORDER;
  else if (borderStyle_ == sbsSunken)
    Params.Style |= SS_SUNKEN;
}

void TCustomStaticText::SetAlignment(TAlignment Value) { SetAndRecreate(alignment_, Value); }

void TCustomStaticText::SetBorderStyle(TStaticBorderStyle Value) { SetAndRecreate(borderStyle_, Value); }

void TCustomStaticText::SetShowAccelChar(bool Value) { SetAndRecreate(showAccelChar_, Value); }

void TCustomStaticText::SetFocusControl(TWinControl* Value) {
  if (focusControl_) focusControl_->RemoveFreeNotification(this);
  focusControl_ = Value;
  if (Value) Value->FreeNotification(this);
}

void TCustomStaticText::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

void TCustomStaticText::CMDialogChar(TMessage& Message) {
  if (!focusControl_ || !GetEnabled() || !showAccelChar_ || !IsAccel(WORD(Message.WParam), GetCaption())) return;
  if (FocusByAccelerator(focusControl_)) Message.Result = 1;
}
