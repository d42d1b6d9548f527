#include "controls/navbar/ZembarEditor.h"
#include "platform/classes/PublishedDescription.h"

#include "controls/navbar/Zembar.h"
#include "platform/classes/LifeWatch.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TfepInplaceEdit)
VCL_IMPLEMENT_MESSAGES(TfepInplaceEdit)
VCL_IMPLEMENT_CLASS(TfepInplaceEditor)

// ==== TfepInplaceEdit ===============================================================================
TfepInplaceEdit::TfepInplaceEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  SetAutoSize(false);
  SetVisible(false);
  SetTop(-1000);
}

void TfepInplaceEdit::DescribePublished(TPublishedInfo& P) {
  using E = TfepInplaceEdit;
  P.Property("Alignment", &E::GetAlignment, &E::SetAlignment).Default(taLeftJustify);
  P.Property("Activate", &E::GetActivate, &E::SetActivate).Default(false);
  P.Property("BorderColor", &E::GetBorderColor, &E::SetBorderColor);
  P.Property("Flat", &E::GetFlat, &E::SetFlat).Default(true);
  P.Property("ShowBorder", &E::GetShowBorder, &E::SetShowBorder).Default(true);
  P.Property("WordWrap", &E::GetWordWrap, &E::SetWordWrap).Default(true);
}

void TfepInplaceEdit::DescribeMessages(TMessageMapBuilder<TfepInplaceEdit>& M) {
  M.On<&TfepInplaceEdit::WMKillFocus>(WM_KILLFOCUS);
  M.On<&TfepInplaceEdit::WMNCPaint>(WM_NCPAINT);
  M.On<&TfepInplaceEdit::CMMouseEnter>(CM_MOUSEENTER);
  M.On<&TfepInplaceEdit::CMMouseLeave>(CM_MOUSELEAVE);
}

void TfepInplaceEdit::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  static const DWORD kAlign[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  Params.Style |= ES_MULTILINE | kAlign[alignment_];
  if (wordWrap_) Params.Style &= ~DWORD(ES_AUTOHSCROLL);
}

void TfepInplaceEdit::SetAlignment(TAlignment Value) {
  if (alignment_ == Value) return;
  alignment_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TfepInplaceEdit::SetWordWrap(bool Value) {
  if (wordWrap_ == Value) return;
  wordWrap_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TfepInplaceEdit::SetBorderColor(TColor Value) {
  if (borderColor_ == Value) return;
  borderColor_ = Value;
  if (flat_) RepaintFrame();
}

void TfepInplaceEdit::SetFlat(bool Value) {
  if (flat_ == Value) return;
  flat_ = Value;
  if (!GetComponentState().Contains(csLoading)) RepaintFrame();
}

void TfepInplaceEdit::SetShowBorder(bool Value) {
  if (showBorder_ == Value) return;
  showBorder_ = Value;
  if (!GetComponentState().Contains(csLoading)) RepaintFrame();
}

void TfepInplaceEdit::RepaintFrame() {
  if (HandleAllocated()) RedrawWindow(GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// Enter applies the edit, Escape cancels it; both keys are used up.
void TfepInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
  if (Shift.IsEmpty() && (Key == VK_RETURN || Key == VK_ESCAPE) && settings_) {
    bool cancel = Key == VK_ESCAPE;
    Key = 0;
    settings_->EndEdit(cancel);
    return;
  }
  TCustomEdit::KeyDown(Key, Shift);
}

void TfepInplaceEdit::WMKillFocus(TMessage& Message) {
  InheritedMessage<TfepInplaceEdit>(Message);
  if (settings_) settings_->EndEdit(false);
}

// The frame over the whole window, by kind: sunken edges, a line in BorderColor, or none.
void TfepInplaceEdit::WMNCPaint(TMessage& Message) {
  InheritedMessage<TfepInplaceEdit>(Message);
  TWindowDC window(GetHandle(), GetWindowDC(GetHandle()));
  HDC dc = window.GetDC();
  RECT w{};
  GetWindowRect(GetHandle(), &w);
  RECT r{0, 0, w.Right - w.Left, w.Bottom - w.Top};
  HBRUSH own = CreateSolidBrush(ColorToRGB(GetColor()));
  FrameRect(dc, &r, own);
  RECT inner{1, 1, r.Right - 1, r.Bottom - 1};
  FrameRect(dc, &inner, own);
  if (!flat_) {
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  } else if (showBorder_) {
    HBRUSH border = CreateSolidBrush(ColorToRGB(borderColor_));
    FrameRect(dc, &r, border);
    DeleteObject(border);
  }
  DeleteObject(own);
}

void TfepInplaceEdit::CMMouseEnter(TMessage& Message) {
  InheritedMessage<TfepInplaceEdit>(Message);
  hot_ = true;
  if (flat_ && activate_) RepaintFrame();
}

void TfepInplaceEdit::CMMouseLeave(TMessage& Message) {
  InheritedMessage<TfepInplaceEdit>(Message);
  hot_ = false;
  if (flat_ && activate_) RepaintFrame();
}

// The bar's editor event, with the point in the bar's coordinates.
void TfepInplaceEdit::DoContextPopup(const TPoint& MousePos, bool& Handled) {
  auto* bar = dynamic_cast<TZembar*>(GetParent());
  if (!bar || !settings_ || GetOnContextPopup()) return TCustomEdit::DoContextPopup(MousePos, Handled);
  Handled = false;
  bar->GetOnEditorContextPopup()(settings_, TPoint(MousePos.X + GetLeft(), MousePos.Y + GetTop()), Handled);
}

// ==== TfepInplaceEditor =============================================================================
// The window has no owner: it is not one of the components a description of the bar lists.
TfepInplaceEditor::TfepInplaceEditor(TZembar* Bar) : bar_(Bar), edit_(new TfepInplaceEdit(nullptr)) {
  edit_->SetSettings(this);
  edit_->SetParent(Bar);
}

TfepInplaceEditor::~TfepInplaceEditor() {
  edit_->SetSettings(nullptr);
  delete edit_;
}

void TfepInplaceEditor::DescribePublished(TPublishedInfo& P) {
  using S = TfepInplaceEditor;
  P.Property("Alignment", &S::GetAlignment, &S::SetAlignment).NoDefault();
  P.Property("BorderColor", &S::GetBorderColor, &S::SetBorderColor).NoDefault();
  P.Property("Flat", &S::GetFlat, &S::SetFlat).NoDefault();
  P.Property("ShowBorder", &S::GetShowBorder, &S::SetShowBorder).NoDefault();
  P.Property("Font", &S::GetFont, &S::SetFont);
  P.Property("WordWrap", &S::GetWordWrap, &S::SetWordWrap).NoDefault();
  P.Property("PopupMenu", &S::GetPopupMenu, &S::SetPopupMenu);
  P.Event("OnContextPopup", &S::GetOnContextPopup, &S::SetOnContextPopup);
  P.Event("OnChange", &S::GetOnChange, &S::SetOnChange);
}

void TfepInplaceEditor::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TfepInplaceEditor*>(Source);
  if (!s) return TPersistent::Assign(Source);
  edit_->GetFont()->Assign(s->edit_->GetFont());
  edit_->SetFlat(s->edit_->GetFlat());
  edit_->SetBorderColor(s->edit_->GetBorderColor());
  edit_->SetShowBorder(s->edit_->GetShowBorder());
  edit_->GetOnChange()(edit_);
  onChange_(this);
}

void TfepInplaceEditor::EndEdit(bool Cancel) {
  if (!editing_) return;
  editing_ = false;
  edit_->SetTop(-1000);
  // The editor is put away even when a handler of the applied text raises: left shown, it would
  // keep the focus and take keys meant for the bar. A handler that freed the bar (closing the part
  // of the form that holds it) freed this editor and its window with it: nothing is left to put
  // away.
  TComponentLife window(edit_);
  auto putAway = Finally([this, &window] {
    if (!window.IsAlive()) return;
    edit_->Hide();
    target_ = nullptr;
  });
  if (Cancel || !target_) return;
  String text = edit_->GetText();
  if (targetIsHeader_)
    static_cast<TfepHeader*>(target_)->SetCaption(text);
  else
    static_cast<TfepButton*>(target_)->SetCaption(text);
  if (window.IsAlive()) onChange_(this);
}
