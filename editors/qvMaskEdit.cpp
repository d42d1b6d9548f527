#include "editors/qvMaskEdit.h"

#include <algorithm>

#include "editors/qvTextEditInternal.h"
#include "editors/qvEditUtils.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/windows/Windows.h"

namespace {

std::u32string MaskEditChars(const String& AText) {
  std::u32string chars;
  for (size_t pos = 0; pos < AText.size();) chars.push_back(Utf8Next(AText, pos));
  return chars;
}

String MaskEditString(std::u32string_view AChars) {
  String s;
  for (char32_t ch : AChars) Utf8Append(s, ch);
  return s;
}

Integer MaskEditLength(const String& AText) { return Integer(Utf8Length(AText)); }

}  // namespace

bool IsBlankMask(const String& AText) {
  for (char c : AText)
    if (c != 0 && c != 9 && c != 10 && c != 12 && c != 13 && c != 32) return false;
  return true;
}

// ==== The base ======================================================================================

TqvMaskEditCustomMode::TqvMaskEditCustomMode(IqvMaskEditHost* AEdit, const IqvMaskEditSettings* AProperties)
    : properties_(AEdit ? nullptr : AProperties), edit_(AEdit) {}

const IqvMaskEditSettings& TqvMaskEditCustomMode::Settings() const {
  return edit_ ? edit_->GetMaskSettings() : *properties_;
}

void TqvMaskEditCustomMode::Beep() const {
  if (Settings().GetBeepOnError()) MessageBeep(0);
}

void TqvMaskEditCustomMode::RefreshEditValue() {
  if (!IsBound()) return;
  edit_->SetDisplayText(edit_->IsChangedSinceEnter() ? FormatText(edit_->GetInnerText(), true)
                                                     : edit_->GetPreparedDisplayText());
}

// ==== Standard mode =================================================================================

void TqvMaskEditStandardMode::CompileMask(const String& AMask) {
  SetMaskText(AMask);
  if (IsBlankMask(AMask)) return;
  mask_.SetMask(AMask);
  needUpdateEditValue_ = !IsBound();
}

String TqvMaskEditStandardMode::FormatText(const String& AText, bool ATextHasLiterals) {
  String text = AText;
  mask_.Format(text, true, ATextHasLiterals);
  return text;
}

String TqvMaskEditStandardMode::MakeValueText(const String& AText, bool ATextHasLiterals) {
  if (mask_.GetCount() == 0) return AText;
  String text = AText;
  mask_.Format(text, GetCharCase() == ecNormal, ATextHasLiterals);
  mask_.ToValueText(text);
  return text;
}

bool TqvMaskEditStandardMode::IsTextValid(const String& AText) {
  String text = AText;
  if (mask_.IsValid(text)) return true;
  return Settings().GetIgnoreMaskBlank() && text == FormatText(String(), true);
}

bool TqvMaskEditStandardMode::IsLiteralAt(Integer P) const {
  return P >= 0 && P < mask_.GetCount() && dynamic_cast<const TqvStandardMaskLiteralItem*>(mask_.GetItem(P)) != nullptr;
}

bool TqvMaskEditStandardMode::IsManyAt(Integer P) const { return P >= 0 && P < mask_.GetCount() && !IsLiteralAt(P); }

Integer TqvMaskEditStandardMode::LiteralRun(Integer P, Integer Step) const {
  Integer n = 0;
  while (IsLiteralAt(P + n * Step)) ++n;
  return n;
}

bool TqvMaskEditStandardMode::IsCursorAtStart() {
  IqvMaskEditHost& e = *GetEdit();
  Integer selStart = e.GetSelStart();
  return LiteralRun(0, 1) >= selStart && (e.GetSelLength() < 2 || e.GetCaretPosition() == selStart);
}

bool TqvMaskEditStandardMode::IsCursorAtEnd() {
  return MaskEditLength(GetEdit()->GetInnerText()) == GetEdit()->GetSelStart();
}

void TqvMaskEditStandardMode::HandleMouseDown() {
  IqvMaskEditHost* e = GetEdit();
  if (IsBound() && e->IsMasked() && e->GetSelLength() == 0) e->SetSelLengthQuietly(1);
}

void TqvMaskEditStandardMode::RefreshEditValue() {
  TqvMaskEditCustomMode::RefreshEditValue();
  HandleMouseDown();
}

void TqvMaskEditStandardMode::ApplyPendingEmptyValue() {
  if (needUpdateEditValue_ && GetEdit()) GetEdit()->ChangeEditValue(GetEmptyText());
  needUpdateEditValue_ = false;
}

void TqvMaskEditStandardMode::PreparePaste() {
  IqvMaskEditHost& e = *GetEdit();
  pasteStart_ = e.GetSelStart();
  e.SetSelStartQuietly(pasteStart_);
  e.SetSelLengthQuietly(GetClipboardTextLength());
}

void TqvMaskEditStandardMode::FinishPaste() {
  IqvMaskEditHost& e = *GetEdit();
  Integer length = MaskEditLength(e.GetInnerText());
  Integer p = pasteStart_ + GetClipboardTextLength();
  if (p >= length) p = length - 1;
  e.SetSelStart(std::max(p, 0));
  if (IsLiteralAt(e.GetSelStart())) {
    e.SetShiftFlag(false);
    PressRight();
  }
}

// The selection start is written as 0 first, so that the write always reaches the inner edit.
void TqvMaskEditStandardMode::MoveSelection(Integer AStart) {
  GetEdit()->SetSelStart(0);
  GetEdit()->SetSelStart(AStart);
}

bool TqvMaskEditStandardMode::PressChar(char32_t& ACh) {
  IqvMaskEditHost& e = *GetEdit();
  std::u32string text = MaskEditChars(e.GetInnerText());
  Integer p = e.GetSelStart();
  if (text.empty() || p >= Integer(text.size())) return false;
  if (IsLiteralAt(p)) {
    e.SetShiftFlag(false);
    if (e.GetSelLength() > 1) PressDelete();
    PressRight();
    if (e.GetSelStart() > p) PressChar(ACh);
    return false;
  }
  if (!IsManyAt(p)) return false;  // past the mask: the text is longer than its mask
  char32_t ch = ACh;
  if (!mask_.GetItem(p)->Check(ch) || !e.AcceptsMaskChar(ch, p + 1)) return false;
  ACh = ch;
  if (ch == 0) {
    Beep();
    return false;
  }
  if (e.GetSelLength() > 1) {
    PressDelete();
    text = MaskEditChars(e.GetInnerText());
  }
  text[size_t(p)] = ch;
  e.SetDisplayText(MaskEditString(text));
  e.SetSelStart(p);
  e.SetShiftFlag(false);
  PressRight();
  return false;
}

bool TqvMaskEditStandardMode::PressDelete() {
  IqvMaskEditHost& e = *GetEdit();
  std::u32string text = MaskEditChars(e.GetInnerText());
  Integer start = e.GetSelStart(), length = e.GetSelLength();
  // A selection holding a many position becomes the cursor at its start, also when it was blank.
  bool blanked = false;
  for (Integer p = start; p < start + length && p < Integer(text.size()); ++p) {
    char32_t blank = IsManyAt(p) ? BlankCharAt(p) : 0;
    if (blank != 0) {
      text[size_t(p)] = blank;
      blanked = true;
    }
  }
  if (blanked) {
    e.SetDisplayText(MaskEditString(text));
    e.SetSelStart(start);
  }
  return false;
}

bool TqvMaskEditStandardMode::PressBackspace() {
  if (GetEdit()->GetSelLength() <= 1) PressLeft();
  PressDelete();
  return false;
}

bool TqvMaskEditStandardMode::PressHome() {
  IqvMaskEditHost& e = *GetEdit();
  if (e.GetShiftFlag()) return true;
  e.SetSelStart(0);
  if (mask_.GetCount() > 0 && IsLiteralAt(0)) PressRight();
  return false;
}

bool TqvMaskEditStandardMode::PressEnd() {
  IqvMaskEditHost& e = *GetEdit();
  if (e.GetShiftFlag()) return true;
  e.SetSelStart(MaskEditLength(e.GetInnerText()));
  return false;
}

bool TqvMaskEditStandardMode::PressLeft() {
  IqvMaskEditHost& e = *GetEdit();
  Integer start = e.GetSelStart(), length = e.GetSelLength();
  if (e.GetShiftFlag()) {
    if (length == 1) {
      e.SetSelStartQuietly(start + 1);
      e.SetSelLengthQuietly(0);
      e.SendKeyDown(VK_LEFT, TShiftState{ssShift});
      e.SendKeyDown(VK_LEFT, TShiftState{ssShift});
    }
    return true;
  }
  if (length >= 2) {
    Integer target = start;
    bool allLiteral = LiteralRun(start, 1) >= length;
    if (allLiteral && start + length >= MaskEditLength(e.GetInnerText())) target += length;
    MoveSelection(target);
    return false;
  }
  Integer literals = LiteralRun(start - 1, -1);
  if (start > 0 && literals < start) e.SetSelStart(start - literals - 1);
  return false;
}

bool TqvMaskEditStandardMode::PressRight() {
  IqvMaskEditHost& e = *GetEdit();
  Integer start = e.GetSelStart(), length = e.GetSelLength();
  Integer textLength = MaskEditLength(e.GetInnerText());
  if (e.GetShiftFlag()) {
    if (length == 1 && e.GetCaretPosition() == start) e.SetSelLength(0);
    return true;
  }
  if (length >= 2) {
    Integer end = start + length;
    if (end < textLength) {
      Integer trailing = std::min(LiteralRun(end - 1, -1), length);
      end -= trailing >= length ? 1 : 1 + trailing;
    }
    MoveSelection(end);
    return false;
  }
  Integer literals = LiteralRun(start + 1, 1);
  if (start + literals + 1 <= textLength) e.SetSelStart(start + literals + 1);
  return false;
}

// ==== Regular-expression mode =======================================================================

TqvMaskEditRegExprMode::TqvMaskEditRegExprMode(IqvMaskEditHost* AEdit, const IqvMaskEditSettings* AProperties)
    : TqvMaskEditCustomMode(AEdit, AProperties) {
  regExpr_.SetCaseInsensitive(Settings().GetCaseInsensitive());
}

void TqvMaskEditRegExprMode::CompileMask(const String& AMask) {
  SetMaskText(AMask);
  if (IsBlankMask(AMask)) return;
  try {
    TStringStream source(AMask);
    regExpr_.CompileFrom(&source);
  } catch (const EqvRegExprError& error) {
    String message = EditResString("Regular expression errors:");
    for (Integer i = 0; i < error.GetErrors().GetErrorCount(); ++i)
      message += "\r\n" + error.GetErrors().GetError(i).GetPositionedText();
    throw EqvMaskEditError(message);
  }
}

String TqvMaskEditRegExprMode::FormatText(const String& AText, bool) {
  if (!regExpr_.IsReady()) return {};
  regExpr_.Rewind();
  String accepted;
  regExpr_.AdvanceText(AText, accepted);
  return accepted;
}

std::unique_ptr<TqvRegExpr> TqvMaskEditRegExprMode::CopyCompilation() const {
  if (!regExpr_.IsReady()) return nullptr;
  auto copy = std::make_unique<TqvRegExpr>();
  copy->SetCaseInsensitive(Settings().GetCaseInsensitive());
  copy->CompileFrom(const_cast<TqvRegExpr&>(regExpr_).GetSourceStream());
  return copy;
}

bool TqvMaskEditRegExprMode::IsTextValid(const String& AText) {
  if (AText.empty()) return true;
  std::unique_ptr<TqvRegExpr> copy = CopyCompilation();
  if (!copy) return false;
  for (char32_t ch : MaskEditChars(AText))
    if (!copy->Advance(ch)) return false;
  return Settings().GetIgnoreMaskBlank() || copy->IsAtAcceptingState();
}

String TqvMaskEditRegExprMode::GetHead() const { return MaskEditString(head_); }
String TqvMaskEditRegExprMode::GetTail() const { return MaskEditString(tail_); }

bool TqvMaskEditRegExprMode::FeedToHead(char32_t ACh) {
  bool fed = regExpr_.Advance(ACh);
  head_.push_back(ACh);
  fed_.push_back(fed);
  return fed;
}

void TqvMaskEditRegExprMode::MoveHeadToTail() {
  if (fed_.back()) regExpr_.StepBack();
  tail_.insert(tail_.begin(), head_.back());
  head_.pop_back();
  fed_.pop_back();
}

void TqvMaskEditRegExprMode::MoveTailToHead() {
  char32_t ch = tail_.front();
  tail_.erase(0, 1);
  FeedToHead(ch);
}

bool TqvMaskEditRegExprMode::IsOutOfStep() { return head_ + tail_ != MaskEditChars(GetEdit()->GetInnerText()); }

void TqvMaskEditRegExprMode::Restart(const String& AText) {
  regExpr_.Rewind();
  head_.clear();
  fed_.clear();
  tail_ = MaskEditChars(AText);
}

// The caret may stand anywhere in the editor's text: Head takes the characters before it, fed
// one by one, so that Head always ends where the caret is and the expression's history holds
// exactly the characters it accepted (a refused one is kept in Head but never stepped back over).
// Head and Tail that no longer make up the editor's text (it was changed past the mode) are
// rebuilt too, so that the cursor and the expression never drift apart.
void TqvMaskEditRegExprMode::Resync() {
  if (!mouseAction_ && !IsOutOfStep()) return;
  mouseAction_ = false;
  Restart(GetEdit()->GetInnerText());
  Integer caret = std::min(GetEdit()->GetCaretPosition(), Integer(tail_.size()));
  for (Integer i = 0; i < caret; ++i) MoveTailToHead();
}

bool TqvMaskEditRegExprMode::TailFits() {
  Integer accepted = 0;
  bool fits = true;
  for (char32_t ch : tail_) {
    if (!regExpr_.Advance(ch)) {
      fits = false;
      break;
    }
    ++accepted;
  }
  for (Integer i = 0; i < accepted; ++i) regExpr_.StepBack();
  return fits;
}

void TqvMaskEditRegExprMode::TruncateTail() {
  IqvMaskEditHost& e = *GetEdit();
  std::u32string display = MaskEditChars(e.GetBindingDisplayText());
  size_t cursor = std::min(size_t(std::max(e.GetSelStart(), 0)), display.size());
  display.erase(cursor, std::min(tail_.size(), display.size() - cursor));
  e.SetBindingDisplayText(MaskEditString(display));
  e.SetSelStartQuietly(Integer(display.size()));
  tail_.clear();
}

void TqvMaskEditRegExprMode::CutSelection() {
  IqvMaskEditHost& e = *GetEdit();
  Integer start = e.GetSelStart(), length = e.GetSelLength();
  if (start == HeadLength()) {
    size_t n = std::min(size_t(length), tail_.size());
    select_ = tail_.substr(0, n);
    tail_.erase(0, n);
    beginCursor_ = true;
  } else if (start + length == HeadLength()) {
    select_.clear();
    for (Integer i = 0; i < length && !head_.empty(); ++i) {
      if (fed_.back()) regExpr_.StepBack();
      select_.insert(select_.begin(), head_.back());
      head_.pop_back();
      fed_.pop_back();
    }
    beginCursor_ = false;
  }
}

void TqvMaskEditRegExprMode::PutSelectionBack() {
  if (beginCursor_)
    tail_ = select_ + tail_;
  else
    for (char32_t ch : select_) FeedToHead(ch);
}

bool TqvMaskEditRegExprMode::PressChar(char32_t& ACh) {
  Resync();
  IqvMaskEditHost& e = *GetEdit();
  bool selection = e.GetSelLength() > 0;
  if (selection) CutSelection();
  bool result = false;
  char32_t ch = ACh;
  if (regExpr_.Advance(ch)) {
    ACh = ch;
    head_.push_back(ch);
    fed_.push_back(true);
    result = true;
    if (!TailFits()) {
      if (selection) {
        e.SendKeyDown(VK_DELETE, {});
        e.SendChar(ch);
        result = false;
      }
      TruncateTail();
    }
  } else {
    PutSelectionBack();
  }
  select_.clear();
  if (!result) Beep();
  return result;
}

bool TqvMaskEditRegExprMode::DeleteSelection(bool ABackwards) {
  CutSelection();
  if (TailFits()) return true;
  // What follows the selection no longer fits: the editor deletes the selection with the same
  // key, and the tail that cannot follow goes with it.
  IqvMaskEditHost& e = *GetEdit();
  if (ABackwards)
    e.SendChar(8);
  else
    e.SendKeyDown(VK_DELETE, {});
  TruncateTail();
  return false;
}

bool TqvMaskEditRegExprMode::PressBackspace() {
  Resync();
  IqvMaskEditHost& e = *GetEdit();
  bool result = true;
  if (e.GetSelLength() > 0) {
    result = DeleteSelection(true);
  } else if (!head_.empty()) {
    // The character before the caret goes either way: when what follows no longer fits without
    // it, that goes too.
    if (fed_.back()) regExpr_.StepBack();
    if (!TailFits()) TruncateTail();
    head_.pop_back();
    fed_.pop_back();
  }
  select_.clear();
  if (!result) Beep();
  return result;
}

bool TqvMaskEditRegExprMode::PressDelete() {
  Resync();
  IqvMaskEditHost& e = *GetEdit();
  bool result = true;
  if (e.GetSelLength() > 0) {
    result = DeleteSelection(false);
  } else if (!tail_.empty()) {
    tail_.erase(0, 1);
    if (!TailFits()) {
      TruncateTail();
      if (e.GetSelStart() > 0) e.SetSelStartQuietly(e.GetSelStart() - 1);
    }
  }
  select_.clear();
  if (!result) Beep();
  return result;
}

bool TqvMaskEditRegExprMode::PressHome() {
  Resync();
  if (!head_.empty()) {
    tail_ = head_ + tail_;
    head_.clear();
    fed_.clear();
    regExpr_.Rewind();
  }
  select_.clear();
  return true;
}

bool TqvMaskEditRegExprMode::PressEnd() {
  Resync();
  while (!tail_.empty()) MoveTailToHead();
  select_.clear();
  return true;
}

bool TqvMaskEditRegExprMode::PressLeft() {
  Resync();
  IqvMaskEditHost& e = *GetEdit();
  if (!head_.empty()) {
    Integer length = e.GetSelLength();
    if (length > 0 && !e.GetShiftFlag()) {
      if (e.GetCaretPosition() == e.GetSelStart() + length)
        for (Integer i = 0; i < length && !head_.empty(); ++i) MoveHeadToTail();
    } else {
      MoveHeadToTail();
    }
  }
  select_.clear();
  return true;
}

bool TqvMaskEditRegExprMode::PressRight() {
  Resync();
  IqvMaskEditHost& e = *GetEdit();
  if (!tail_.empty()) {
    Integer length = e.GetSelLength();
    if (length > 0 && !e.GetShiftFlag()) {
      if (e.GetCaretPosition() == e.GetSelStart())
        for (Integer i = 0; i < length && !tail_.empty(); ++i) MoveTailToHead();
    } else {
      MoveTailToHead();
    }
  }
  select_.clear();
  return true;
}

void TqvMaskEditRegExprMode::PrepareSelectAll() {
  Resync();
  while (!tail_.empty()) MoveTailToHead();
}

bool TqvMaskEditRegExprMode::IsCursorAtStart() { return GetEdit()->GetSelStart() == 0; }

bool TqvMaskEditRegExprMode::IsCursorAtEnd() {
  return MaskEditLength(GetEdit()->GetInnerText()) == GetEdit()->GetSelStart();
}

void TqvMaskEditRegExprMode::SyncToText(const String& AText) {
  Restart(AText);
  if (GetClipboardTextLength() < 1 || AText.empty()) return;
  Integer pasted = std::min(GetEdit()->GetSelStart() + GetClipboardTextLength(), Integer(tail_.size()));
  for (Integer i = 0; i < pasted; ++i) MoveTailToHead();
  SetClipboardTextLength(0);
}

void TqvMaskEditRegExprMode::RefreshEditValue() {
  TqvMaskEditCustomMode::RefreshEditValue();
  if (!IsBound()) return;
  IqvMaskEditHost& e = *GetEdit();
  String text = e.GetInnerText();
  e.SetSelStart(MaskEditLength(text));
  SyncToText(text);
  mouseAction_ = true;
}

// ==== Extended regular-expression mode ==============================================================

TqvMaskEditRegExprExMode::TqvMaskEditRegExprExMode(IqvMaskEditHost* AEdit, const IqvMaskEditSettings* AProperties)
    : TqvMaskEditRegExprMode(AEdit, AProperties) {
  regExpr_.SetOnAutoLiteralAdded(TqvAutoLiteralAddedEvent::FromFunction([this](char32_t ACh) { update_ += ACh; }));
  regExpr_.SetOnAutoLiteralRemoved(TqvAutoLiteralRemovedEvent::FromFunction([this] { ++deleteNumber_; }));
  regExpr_.SetAutoLiterals(true);
  ClearBuffers();
}

IqvMaskEditHost& TqvMaskEditRegExprExMode::BeginKey() {
  Resync();
  ClearBuffers();
  return *GetEdit();
}

void TqvMaskEditRegExprExMode::EndKey() {
  select_.clear();
  ClearBuffers();
}

void TqvMaskEditRegExprExMode::ClearBuffers() {
  update_.clear();
  deleteNumber_ = 0;
}

void TqvMaskEditRegExprExMode::CompileMask(const String& AMask) {
  ClearBuffers();
  TqvMaskEditRegExprMode::CompileMask(AMask);
  if (!IsBlankMask(AMask)) needUpdateEditValue_ = !IsBound();
}

std::u32string TqvMaskEditRegExprExMode::LeadingLiterals(TqvRegExpr& ACopy) {
  internalUpdate_.clear();
  ACopy.SetOnAutoLiteralAdded(TqvAutoLiteralAddedEvent::FromFunction([this](char32_t ACh) { internalUpdate_ += ACh; }));
  ACopy.SetAutoLiterals(true);
  ACopy.SetAutoLiterals(false);
  return internalUpdate_;
}

String TqvMaskEditRegExprExMode::GetEmptyText() {
  std::unique_ptr<TqvRegExpr> copy = CopyCompilation();
  return copy ? MaskEditString(LeadingLiterals(*copy)) : String();
}

void TqvMaskEditRegExprExMode::ApplyPendingEmptyValue() {
  if (needUpdateEditValue_ && GetEdit()) GetEdit()->ChangeEditValue(GetEmptyText());
  needUpdateEditValue_ = false;
}

String TqvMaskEditRegExprExMode::FormatText(const String& AText, bool ATextHasLiterals) {
  if (!regExpr_.IsReady()) return {};
  regExpr_.SetAutoLiterals(false);
  ClearBuffers();
  String text = TqvMaskEditRegExprMode::FormatText(AText, ATextHasLiterals);
  regExpr_.SetAutoLiterals(true);
  text += MaskEditString(update_);
  ClearBuffers();
  return text;
}

bool TqvMaskEditRegExprExMode::IsTextValid(const String& AText) {
  std::unique_ptr<TqvRegExpr> copy = CopyCompilation();
  if (!copy) return false;
  std::u32string text = MaskEditChars(AText);
  if (text == LeadingLiterals(*copy)) return true;
  copy->Rewind();
  for (char32_t ch : text)
    if (!copy->Advance(ch)) return false;
  return Settings().GetIgnoreMaskBlank() || copy->IsAtAcceptingState();
}

void TqvMaskEditRegExprExMode::SyncToText(const String& AText) {
  regExpr_.SetAutoLiterals(false);
  Restart(String());
  for (char32_t ch : MaskEditChars(AText)) FeedToHead(ch);
  ClearBuffers();
  regExpr_.SetAutoLiterals(true);
  for (char32_t ch : update_) {
    head_ += ch;
    fed_.push_back(true);
  }
  ClearBuffers();
  if (IsBound()) {
    mouseAction_ = true;
    Resync();
  }
  SetClipboardTextLength(0);
}

void TqvMaskEditRegExprExMode::ShiftHeadToTail(size_t ACount) {
  ACount = std::min(ACount, head_.size());
  tail_.insert(0, head_.substr(head_.size() - ACount));
  head_.resize(head_.size() - ACount);
  fed_.resize(head_.size());
}

void TqvMaskEditRegExprExMode::StepRight() {
  ClearBuffers();
  MoveTailToHead();
  for (char32_t ch : update_) {
    if (tail_.empty() || tail_.front() != ch) break;
    tail_.erase(0, 1);
    head_ += ch;
    fed_.push_back(true);
  }
  ClearBuffers();
}

void TqvMaskEditRegExprExMode::StepLeft() {
  ClearBuffers();
  if (!fed_.back()) {
    ShiftHeadToTail(1);
    return;
  }
  regExpr_.StepBack();
  ShiftHeadToTail(regExpr_.IsAtStartState() ? head_.size() : size_t(deleteNumber_) + 1);
  ClearBuffers();
}

// Steps to the editor's selection: Head grows or shrinks to its start (never ending before an
// inserted literal), then Tail's characters up to its end are fed too. Each step takes at least
// one character, and stepping right ends with Tail, so the loops always end.
void TqvMaskEditRegExprExMode::Resync() {
  if (!IsBound() || (!mouseAction_ && !IsOutOfStep())) return;
  IqvMaskEditHost& e = *GetEdit();
  mouseAction_ = false;
  // Literals on, then back to the start: the leading literals are completed only by the first step.
  regExpr_.SetAutoLiterals(true);
  Restart(e.GetInnerText());
  Integer start = e.GetSelStart(), end = start + e.GetSelLength();
  if (HeadLength() < start) {
    while (HeadLength() < start && !tail_.empty()) StepRight();
    if (HeadLength() > start) StepLeft();
    if (HeadLength() != start) e.SetSelStartQuietly(HeadLength());
  } else {
    while (HeadLength() > start) StepLeft();
    if (HeadLength() < start) e.SetSelStartQuietly(HeadLength());
  }
  if (start < end) {
    while (HeadLength() < end && !tail_.empty()) StepRight();
    e.SetSelLengthQuietly(HeadLength() - e.GetSelStart());
  }
}

bool TqvMaskEditRegExprExMode::LiteralsOn() {
  ClearBuffers();
  // After a character the expression refused (a text changed past the mode) nothing is known to
  // follow: the literals stay off until the next key starts afresh from the editor.
  if (std::find(fed_.begin(), fed_.end(), false) != fed_.end()) {
    mouseAction_ = true;
    return false;
  }
  regExpr_.SetAutoLiterals(true);
  if (update_.empty()) return false;
  IqvMaskEditHost& e = *GetEdit();
  for (char32_t ch : update_) {
    fed_.push_back(true);
    head_ += ch;
    if (!tail_.empty() && tail_.front() == ch) {
      tail_.erase(0, 1);
    } else {
      e.SetSelStartQuietly(HeadLength() - 1);
      e.SendChar(ch);
    }
  }
  e.SetSelStartQuietly(HeadLength());
  ClearBuffers();
  return true;
}

void TqvMaskEditRegExprExMode::AcceptTail() {
  IqvMaskEditHost& e = *GetEdit();
  ClearBuffers();
  size_t accepted = 0;
  for (char32_t ch : tail_) {
    if (!regExpr_.Advance(ch)) break;
    ++accepted;
  }
  e.SetSelStartQuietly(HeadLength() + Integer(tail_.size()));
  regExpr_.SetAutoLiterals(true);
  for (char32_t ch : update_) {
    tail_ += ch;
    e.SendChar(ch);
  }
  accepted += update_.size();
  regExpr_.SetAutoLiterals(false);
  for (size_t i = 0; i < accepted; ++i) regExpr_.StepBack();
  e.SetSelStartQuietly(HeadLength());
  ClearBuffers();
}

void TqvMaskEditRegExprExMode::HandleTail() {
  regExpr_.SetAutoLiterals(false);
  if (TailFits())
    AcceptTail();
  else
    TruncateTail();
  LiteralsOn();
}

void TqvMaskEditRegExprExMode::CutSelection() {
  regExpr_.SetAutoLiterals(false);
  TqvMaskEditRegExprMode::CutSelection();
  KeepLiteralsBehindHead();
}

void TqvMaskEditRegExprExMode::PutSelectionBack() {
  regExpr_.SetAutoLiterals(false);
  TqvMaskEditRegExprMode::PutSelectionBack();
  KeepLiteralsBehindHead();
}

// The editor still shows the selection here, so nothing may be typed: when literals would follow
// Head, the expression goes back to Head with the literals off, and the next key starts afresh
// from the editor.
void TqvMaskEditRegExprExMode::KeepLiteralsBehindHead() {
  ClearBuffers();
  regExpr_.SetAutoLiterals(true);
  if (!update_.empty()) {
    regExpr_.SetAutoLiterals(false);
    std::u32string head = head_;
    Restart(String());
    for (char32_t ch : head) FeedToHead(ch);
    mouseAction_ = true;
  }
  ClearBuffers();
}

bool TqvMaskEditRegExprExMode::SkipLeadingLiterals() {
  IqvMaskEditHost& e = *GetEdit();
  Integer length = e.GetSelLength();
  if (e.GetSelStart() != 0) return false;
  std::u32string leading = MaskEditChars(GetEmptyText());
  Integer literals = Integer(leading.size());
  // Only a text that begins with them has them to skip (the cursor then rests right after them).
  if (literals == 0 || MaskEditChars(e.GetInnerText()).compare(0, leading.size(), leading) != 0) return false;
  e.SetSelStartQuietly(literals);
  e.SetSelLengthQuietly(std::max(length - literals, 0));
  mouseAction_ = true;
  return true;
}

// The resync runs before the literals are switched off, so that it never leaves the cursor
// before an inserted literal.
void TqvMaskEditRegExprExMode::PrepareSelectAll() {
  Resync();
  regExpr_.SetAutoLiterals(false);
  TqvMaskEditRegExprMode::PrepareSelectAll();
  LiteralsOn();
}

bool TqvMaskEditRegExprExMode::PressChar(char32_t& ACh) {
  IqvMaskEditHost& e = BeginKey();
  bool selection = e.GetSelLength() > 0;
  if (selection) {
    if (SkipLeadingLiterals()) return PressChar(ACh);
    CutSelection();
  }
  char32_t ch = ACh;
  if (regExpr_.Advance(ch)) {
    ACh = ch;
    head_ += ch;
    fed_.push_back(true);
    e.SendChar(ch);
    for (char32_t literal : update_) {
      head_ += literal;
      fed_.push_back(true);
      e.SendChar(literal);
    }
    HandleTail();
  } else {
    if (selection) PutSelectionBack();
    Beep();
  }
  EndKey();
  return false;
}

bool TqvMaskEditRegExprExMode::PressBackspace() {
  IqvMaskEditHost& e = BeginKey();
  if (e.GetSelLength() > 0) {
    if (SkipLeadingLiterals()) return PressBackspace();
    CutSelection();
    e.SendChar(8);
    HandleTail();
  } else if (!head_.empty()) {
    bool fed = fed_.back();
    if (fed) regExpr_.StepBack();
    if (fed && regExpr_.IsAtStartState() && e.GetSelStart() == deleteNumber_) {
      // Only the literals the expression begins with stand before the cursor: they stay.
      ClearBuffers();
      char32_t first = head_.front();
      regExpr_.Advance(first);
      Beep();
    } else {
      size_t count = std::min(head_.size(), size_t(fed ? deleteNumber_ + 1 : 1));
      head_.resize(head_.size() - count);
      fed_.resize(head_.size());
      for (size_t i = 0; i < count; ++i) e.SendChar(8);
      HandleTail();
    }
  }
  EndKey();
  return false;
}

bool TqvMaskEditRegExprExMode::PressDelete() {
  IqvMaskEditHost& e = BeginKey();
  if (e.GetSelLength() > 0) return PressBackspace();
  if (tail_.empty()) return false;
  if (head_.empty() && !GetEmptyText().empty()) {
    // The literals the expression begins with cannot be deleted.
    Beep();
    return false;
  }
  char32_t ch = tail_.front();
  bool fed = regExpr_.Advance(ch);
  size_t count = std::min(tail_.size(), 1 + update_.size());
  for (size_t i = 0; i < count; ++i) e.SendKeyDown(VK_DELETE, {});
  tail_.erase(0, count);
  if (fed) {
    regExpr_.SetAutoLiterals(false);
    for (size_t i = 0; i < 1 + update_.size(); ++i) regExpr_.StepBack();
  }
  ClearBuffers();
  HandleTail();
  return false;
}

bool TqvMaskEditRegExprExMode::PressHome() {
  TqvMaskEditRegExprMode::PressHome();
  ClearBuffers();
  return true;
}

bool TqvMaskEditRegExprExMode::PressEnd() {
  Resync();
  regExpr_.SetAutoLiterals(false);
  TqvMaskEditRegExprMode::PressEnd();
  LiteralsOn();
  return true;
}

bool TqvMaskEditRegExprExMode::PressLeft() {
  IqvMaskEditHost& e = BeginKey();
  Integer start = e.GetSelStart(), length = e.GetSelLength();
  bool shift = e.GetShiftFlag();
  if (length > 0 && !shift) {
    if (e.GetCaretPosition() == start + length) {
      regExpr_.SetAutoLiterals(false);
      for (Integer i = 0; i < length && !head_.empty(); ++i) MoveHeadToTail();
      // A selection that began before inserted literals leaves the cursor after them.
      if (LiteralsOn()) return false;
    }
    return true;
  }
  if (head_.empty()) return true;
  if (!fed_.back()) {
    ShiftHeadToTail(1);
    return true;
  }
  regExpr_.StepBack();
  Integer literals = deleteNumber_;
  if (regExpr_.IsAtStartState() && literals > 0 && (start == literals || (start == 0 && length == literals)))
    --literals;
  ShiftHeadToTail(regExpr_.IsAtStartState() ? head_.size() : size_t(deleteNumber_) + 1);
  for (Integer i = 0; i < literals; ++i) e.SendKeyDown(VK_LEFT, shift ? TShiftState{ssShift} : TShiftState{});
  ClearBuffers();
  return true;
}

bool TqvMaskEditRegExprExMode::PressRight() {
  IqvMaskEditHost& e = BeginKey();
  Integer start = e.GetSelStart(), length = e.GetSelLength();
  bool shift = e.GetShiftFlag();
  if (length > 0 && !shift) {
    if (e.GetCaretPosition() == start) {
      regExpr_.SetAutoLiterals(false);
      for (Integer i = 0; i < length && !tail_.empty(); ++i) MoveTailToHead();
      if (LiteralsOn()) return false;
    }
    return true;
  }
  if (tail_.empty()) return true;
  Integer before = HeadLength();
  StepRight();
  for (Integer i = before + 1; i < HeadLength(); ++i)
    e.SendKeyDown(VK_RIGHT, shift ? TShiftState{ssShift} : TShiftState{});
  return true;
}

// ==== The masked editor's settings ==================================================================

VCL_IMPLEMENT_CLASS(TqvCustomMaskEditProperties)
VCL_IMPLEMENT_CLASS(TqvMaskEditProperties)
VCL_IMPLEMENT_CLASS(TqvCustomMaskEdit)
VCL_IMPLEMENT_CLASS(TqvMaskEdit)

namespace {
template <class TMode>
std::unique_ptr<TqvMaskEditCustomMode> MakeMode(IqvMaskEditHost* AEdit, const IqvMaskEditSettings* AProperties) {
  return std::make_unique<TMode>(AEdit, AProperties);
}
}  // namespace

TqvCustomMaskEditProperties::TqvCustomMaskEditProperties(TPersistent* AOwner) : TqvCustomTextEditProperties(AOwner) {
  SetValidateOnEnter(true);
}

TqvCustomMaskEditProperties::~TqvCustomMaskEditProperties() = default;

void TqvCustomMaskEditProperties::Assign(TPersistent* Source) {
  AssignInUpdate<TqvCustomMaskEditProperties, TqvCustomTextEditProperties>(Source, [&](auto* source) {
    SetMaskKind(source->GetMaskKind());
    SetEditMask(source->GetEditMask());
    SetCaseInsensitive(source->GetCaseInsensitive());
    SetIgnoreMaskBlank(source->GetIgnoreMaskBlank());
    SetAlwaysShowBlanksAndLiterals(source->GetAlwaysShowBlanksAndLiterals());
  });
}

void TqvCustomMaskEditProperties::SetAlwaysShowBlanksAndLiterals(bool Value) {
  Store(alwaysShowBlanksAndLiterals_, Value);
}

void TqvCustomMaskEditProperties::SetCaseInsensitive(bool Value) {
  caseInsensitive_ = GetCharCase() != ecNormal || Value;
  Changed();
}

String TqvCustomMaskEditProperties::GetEditMask() const {
  if (maskKind_ != emkStandard || !IsBlankMask(editMask_)) return editMask_;
  IqvEditDefaultValuesProvider* provider = GetDefaultsProvider();
  return provider ? provider->GetEditMaskDefault() : String();
}

void TqvCustomMaskEditProperties::SetEditMask(const String& Value) {
  if (GetEditMask() == Value) {
    editMask_ = Value;
    return;
  }
  CreateBareMode()->CompileMask(Value);
  editMask_ = Value;
  Changed();
}

void TqvCustomMaskEditProperties::SetIgnoreMaskBlank(bool Value) { Store(ignoreMaskBlank_, Value); }

void TqvCustomMaskEditProperties::SetMaskKind(TqvEditMaskKind Value) { Store(maskKind_, Value); }

TqvMaskEditModeClass TqvCustomMaskEditProperties::GetModeClass(TqvEditMaskKind AKind) const {
  switch (AKind) {
    case emkRegExpr: return &MakeMode<TqvMaskEditRegExprMode>;
    case emkRegExprEx: return &MakeMode<TqvMaskEditRegExprExMode>;
    default: return &MakeMode<TqvMaskEditStandardMode>;
  }
}

std::unique_ptr<TqvMaskEditCustomMode> TqvCustomMaskEditProperties::CreateBareMode() const {
  return GetModeClass(maskKind_)(nullptr, this);
}

std::unique_ptr<TqvMaskEditCustomMode> TqvCustomMaskEditProperties::CreateDisplayMode() const {
  if (!IsMasked()) return nullptr;
  std::unique_ptr<TqvMaskEditCustomMode> mode = CreateBareMode();
  mode->CompileMask(GetEditMask());
  return mode;
}

void TqvCustomMaskEditProperties::Changed() {
  displayMode_.reset();
  TqvCustomTextEditProperties::Changed();
}

Byte TqvCustomMaskEditProperties::GetSourceFormatOptions() const {
  return IsMasked() ? 0 : TqvCustomTextEditProperties::GetSourceFormatOptions();
}

bool TqvCustomMaskEditProperties::UsesLookupData() const {
  return !IsMasked() && TqvCustomTextEditProperties::UsesLookupData();
}

bool TqvCustomMaskEditProperties::IsEditValueValid(Variant& AEditValue, bool AEditFocused) {
  return IsMasked() || TqvCustomTextEditProperties::IsEditValueValid(AEditValue, AEditFocused);
}

void TqvCustomMaskEditProperties::MaxLengthChanged() {
  if (!IsMasked()) return TqvCustomTextEditProperties::MaxLengthChanged();
  if (resettingMaxLength_) return;
  auto resetting = SaveAndRestore(resettingMaxLength_, true);
  BeginUpdate();
  auto endUpdate = Finally([&] { EndUpdate(); });
  SetMaxLength(0);
}

void TqvCustomMaskEditProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue,
                                                      bool AEditFocused) {
  IqvEditDefaultValuesProvider* provider = GetDefaultsProvider();
  if (!IsMasked() || (!AEditFocused && provider && !provider->GetDisplayFormatDefault().empty()))
    return TqvCustomTextEditProperties::PrepareDisplayValue(AEditValue, ADisplayValue, AEditFocused);
  const String text = VarToStr(AEditValue);
  if (!displayMode_ || displayMode_->GetKind() != maskKind_ || displayMode_->GetMaskText() != GetEditMask())
    displayMode_ = CreateDisplayMode();
  if (!displayMode_) return;
  const bool standard = displayMode_->GetKind() == emkStandard;
  if (AEditFocused || !standard || alwaysShowBlanksAndLiterals_)
    ADisplayValue = Variant(displayMode_->FormatText(text, false));
  else
    ADisplayValue = Variant(displayMode_->MakeValueText(text, false));
}

void TqvCustomMaskEditProperties::ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                                                       TqvCustomEdit* AEdit) {
  auto* edit = dynamic_cast<TqvCustomMaskEdit*>(AEdit);
  if (!AError && IsMasked() && edit && !edit->GetMode()->IsTextValid(VarToStr(ADisplayValue))) {
    AError = true;
    AErrorText = "The edit value is invalid";
  }
  TqvCustomTextEditProperties::ValidateDisplayValue(ADisplayValue, AErrorText, AError, AEdit);
}

void TqvCustomMaskEditProperties::SetCharCase(TEditCharCase Value) {
  if (Value != ecNormal) caseInsensitive_ = true;
  TqvCustomTextEditProperties::SetCharCase(Value);
}

TClass TqvCustomMaskEditProperties::EditClass() const { return TqvMaskEdit::StaticClass(); }

const TqvSettingRows& MaskEditSettingRows() {
  using M = TqvCustomMaskEditProperties;
  static const TqvSettingRows rows = [] {
    TqvSettingRows all = TextEditSettingRows();
    all.insert({
        {"AlwaysShowBlanksAndLiterals",
         [](TPublishedInfo& P) {
           P.Property("AlwaysShowBlanksAndLiterals", &M::GetAlwaysShowBlanksAndLiterals,
                      &M::SetAlwaysShowBlanksAndLiterals)
               .Default(false);
         }},
        {"CaseInsensitive",
         [](TPublishedInfo& P) {
           P.Property("CaseInsensitive", &M::GetCaseInsensitive, &M::SetCaseInsensitive).Default(true);
         }},
        {"IgnoreMaskBlank",
         [](TPublishedInfo& P) {
           P.Property("IgnoreMaskBlank", &M::GetIgnoreMaskBlank, &M::SetIgnoreMaskBlank).Default(false);
         }},
        {"MaskKind",
         [](TPublishedInfo& P) { P.Property("MaskKind", &M::GetMaskKind, &M::SetMaskKind).Default(emkStandard); }},
        {"EditMask", [](TPublishedInfo& P) { P.Property("EditMask", &M::GetEditMask, &M::SetEditMask); }},
    });
    return all;
  }();
  return rows;
}

void TqvMaskEditProperties::DescribePublished(TPublishedInfo& P) {
  DescribeSettingRows(P, MaskEditSettingRows(),
                      {"Alignment",
                       "AlwaysShowBlanksAndLiterals",
                       "AssignedValues",
                       "AutoSelect",
                       "BeepOnError",
                       "CaseInsensitive",
                       "CharCase",
                       "ClearKey",
                       "EchoMode",
                       "HideSelection",
                       "IgnoreMaskBlank",
                       "ImeMode",
                       "ImeName",
                       "IncrementalSearch",
                       "LookupItems",
                       "LookupItemsSorted",
                       "MaskKind",
                       "EditMask",
                       "MaxLength",
                       "OEMConvert",
                       "PasswordChar",
                       "ReadOnly",
                       "UseLeftAlignmentOnEditing",
                       "ValidateOnEnter",
                       "OnChange",
                       "OnEditValueChanged",
                       "OnNewLookupDisplayText",
                       "OnValidate"});
}

// ==== The masked editor =============================================================================

namespace {

bool IsEmptyText(const Variant& AValue) { return !VarIsNull(AValue) && VarToStr(AValue).empty(); }

// The characters that begin in the first AUnits units of AText (a position inside a pair counts
// the pair's character).
Integer CharsInUnits(const WideString& AText, Integer AUnits) {
  const size_t end = std::min(size_t(std::max(AUnits, 0)), AText.size());
  Integer chars = 0;
  for (size_t i = 0; i < end; ++i)
    if (!(i > 0 && IsLowSurrogate(AText[i]) && IsHighSurrogate(AText[i - 1]))) ++chars;
  return chars;
}

// The units the first AChars characters of AText take (at most the whole text).
Integer UnitsOfChars(const WideString& AText, Integer AChars) {
  size_t i = 0;
  for (Integer n = 0; n < AChars && i < AText.size(); ++n)
    i += IsHighSurrogate(AText[i]) && i + 1 < AText.size() && IsLowSurrogate(AText[i + 1]) ? 2 : 1;
  return Integer(i);
}

}  // namespace

// The masked editor as its mode sees it: positions in characters, converted to and from the inner
// edit's UTF-16 units on every crossing.
class TqvMaskEditHost final : public IqvMaskEditHost {
public:
  explicit TqvMaskEditHost(TqvCustomMaskEdit& AEdit) : edit_(AEdit) {}

  const IqvMaskEditSettings& GetMaskSettings() override { return *edit_.GetActiveProperties(); }
  bool HasWindow() override { return edit_.HasWindow(); }
  bool IsMasked() override { return edit_.IsMasked(); }
  String GetInnerText() override { return edit_.GetInnerText(); }
  void SetDisplayText(const String& AText) override { edit_.TqvCustomTextEdit::SetDisplayText(AText); }
  String GetBindingDisplayText() override { return edit_.GetBindingDisplayText(); }
  void SetBindingDisplayText(const String& AText) override { edit_.SetBindingDisplayText(AText); }
  Integer GetSelStart() override { return CharsInUnits(Text(), edit_.GetSelStart()); }
  Integer GetSelLength() override {
    const WideString text = Text();
    const Integer start = edit_.GetSelStart();
    return CharsInUnits(text, start + edit_.GetSelLength()) - CharsInUnits(text, start);
  }
  void SetSelStart(Integer Value) override { edit_.SetSelStart(UnitsOfChars(Text(), Value)); }
  void SetSelLength(Integer Value) override { edit_.SetSelLength(LengthInUnits(Value)); }
  void SetSelStartQuietly(Integer Value) override { edit_.SetSelStartQuietly(UnitsOfChars(Text(), Value)); }
  void SetSelLengthQuietly(Integer Value) override { edit_.SetSelLengthQuietly(LengthInUnits(Value)); }
  Integer GetCaretPosition() override { return CharsInUnits(Text(), edit_.GetCaretPosition()); }
  void SendKeyDown(Word AKey, TShiftState AShift) override { edit_.SendKeyDown(AKey, AShift); }
  void SendChar(char32_t ACh) override { edit_.SendChar(ACh); }
  bool GetShiftFlag() override { return edit_.shiftFlag_; }
  void SetShiftFlag(bool Value) override { edit_.shiftFlag_ = Value; }
  bool AcceptsMaskChar(char32_t& ACh, Integer APosition) override { return edit_.AcceptsMaskChar(ACh, APosition); }
  bool IsChangedSinceEnter() override { return edit_.IsChangedSinceEnter(); }
  String GetPreparedDisplayText() override { return edit_.GetPreparedDisplayText(); }
  void ChangeEditValue(const String& AValue) override { edit_.TqvCustomEdit::ChangeEditValue(Variant(AValue)); }

private:
  WideString Text() { return Utf8ToWide(edit_.GetInnerText()); }
  // A selection of AChars characters from the current start, in units.
  Integer LengthInUnits(Integer AChars) {
    const WideString text = Text();
    const Integer start = edit_.GetSelStart();
    return UnitsOfChars(text, CharsInUnits(text, start) + AChars) - start;
  }

  TqvCustomMaskEdit& edit_;
};

TqvCustomMaskEdit::TqvCustomMaskEdit(TComponent* AOwner, bool AIsInplace)
    : TqvCustomTextEdit(AOwner, AIsInplace), host_(std::make_unique<TqvMaskEditHost>(*this)) {}

TqvCustomMaskEdit::~TqvCustomMaskEdit() { mode_.reset(); }

TqvMaskEditCustomMode* TqvCustomMaskEdit::GetMode() {
  if (!mode_) {
    mode_ = GetActiveProperties()->GetModeClass(emkStandard)(host_.get(), nullptr);
    shiftFlag_ = false;
  }
  return mode_.get();
}

void TqvCustomMaskEdit::ReapplyText() { ApplyDisplayValue(Variant(GetText())); }

bool TqvCustomMaskEdit::HasWindow() {
  return HandleAllocated() && InnerTextEdit() && InnerTextEdit()->HandleAllocated();
}

String TqvCustomMaskEdit::GetBindingDisplayText() {
  Variant value;
  GetDataBinding()->GetDisplayValue(value);
  return VarToStr(value);
}

void TqvCustomMaskEdit::SetBindingDisplayText(const String& AText) { GetDataBinding()->SetDisplayText(AText); }

void TqvCustomMaskEdit::SetSelStartQuietly(Integer Value) {
  auto quiet = SaveAndRestore(quietSelection_, true);
  TqvCustomTextEdit::SetSelStart(Value);
}

void TqvCustomMaskEdit::SetSelLengthQuietly(Integer Value) {
  auto quiet = SaveAndRestore(quietSelection_, true);
  TqvCustomTextEdit::SetSelLength(Value);
}

void TqvCustomMaskEdit::SendToInnerEdit(UINT AMsg, WPARAM AParam) {
  if (!HasWindow()) return;
  auto suppress = SaveAndRestore(suppressKeys_, true);
  SendMessage(InnerTextEdit()->GetHandle(), AMsg, AParam, 0);
}

// The inner edit reads Shift from the keyboard, as it does for a key the person presses.
void TqvCustomMaskEdit::SendKeyDown(Word AKey, TShiftState) { SendToInnerEdit(WM_KEYDOWN, AKey); }

void TqvCustomMaskEdit::SendChar(char32_t ACh) {
  String text;
  Utf8Append(text, ACh);
  for (char16_t unit : Utf8ToWide(text)) SendToInnerEdit(WM_CHAR, unit);
}

String TqvCustomMaskEdit::GetPreparedDisplayText() {
  Variant display;
  GetActiveProperties()->PrepareDisplayValue(GetEditValue(), display, true);
  return VarToStr(display);
}

// ---- Text flow ----

String TqvCustomMaskEdit::FormatForDisplay(const String& AText) {
  TqvMaskEditCustomMode* mode = GetMode();
  if (Focused() || mode->GetKind() != emkStandard || GetActiveProperties()->GetAlwaysShowBlanksAndLiterals())
    return mode->FormatText(AText, true);
  return mode->MakeValueText(AText, true);
}

void TqvCustomMaskEdit::Loaded() {
  TqvCustomTextEdit::Loaded();
  if (!IsMasked()) return;
  LockChangeEvents(true);
  auto unlockChangeEvents = Finally([&] { LockChangeEvents(false); });
  ReapplyText();
}

void TqvCustomMaskEdit::InnerEditChanged(TObject* Sender) {
  valueText_ = GetMode()->MakeValueText(GetInnerText(), true);
  TqvCustomTextEdit::InnerEditChanged(Sender);
}

String TqvCustomMaskEdit::GetText() { return IsMasked() ? valueText_ : TqvCustomTextEdit::GetText(); }

bool TqvCustomMaskEdit::SetText(const String& AText) {
  if (!IsMasked()) return TqvCustomTextEdit::SetText(AText);
  InternalSetEditValue(Variant(AText), false);
  // The inner edit reports no change while a form is read: the value text is taken here.
  valueText_ = GetMode()->MakeValueText(GetInnerText(), true);
  StoreEditValue(Variant(valueText_));
  return true;
}

void TqvCustomMaskEdit::DisplayToEditValue(const Variant& ADisplay, Variant& AEdit, bool AEditFocused) {
  if (!IsMasked()) return TqvCustomTextEdit::DisplayToEditValue(ADisplay, AEdit, AEditFocused);
  auto* mode = dynamic_cast<TqvMaskEditStandardMode*>(GetMode());
  if (!AEditFocused && mode &&
      (mode->GetMask().GetSaveLiteralCharacters() || GetActiveProperties()->GetAlwaysShowBlanksAndLiterals()))
    AEdit = ADisplay;
  else
    AEdit = Variant(GetMode()->MakeValueText(VarToStr(ADisplay), true));
}

void TqvCustomMaskEdit::ApplyDisplayValue(const Variant& AValue) {
  if (!IsMasked() || IsLoadingOrDestroying()) return TqvCustomTextEdit::ApplyDisplayValue(AValue);
  TqvCustomTextEdit::ApplyDisplayValue(Variant(FormatForDisplay(VarToStr(AValue))));
  GetMode()->SyncToText(GetInnerText());
}

void TqvCustomMaskEdit::SynchronizeDisplayValue() {
  TqvCustomTextEdit::SynchronizeDisplayValue();
  if (IsMasked()) GetMode()->SyncToText(GetInnerText());
}

void TqvCustomMaskEdit::ApplyPropertiesToMode(TqvCustomMaskEditProperties* AProperties) {
  const String mask = AProperties->GetEditMask();
  // A change of the locale's formats changes what the mask's separators stand for.
  const bool maskChanged = GetMode()->GetMaskText() != mask || AProperties->IsFormatChanging();
  const bool kindChanged = mode_->GetKind() != AProperties->GetMaskKind();
  const bool caseChanged = mode_->GetCharCase() != AProperties->GetCharCase();
  bool maskCleared = false;
  if (kindChanged) {
    // A standard mask is no regular expression, nor the other way round.
    maskCleared = (mode_->GetKind() == emkStandard) != (AProperties->GetMaskKind() == emkStandard);
    if (maskCleared) AProperties->StoreEditMask(String());
    mode_ = AProperties->GetModeClass(AProperties->GetMaskKind())(host_.get(), nullptr);
    mode_->SetCharCase(AProperties->GetCharCase());
    mode_->CompileMask(AProperties->GetEditMask());
    if (!IsBlankMask(AProperties->GetEditMask())) mode_->RefreshEditValue();
  }
  if (maskChanged) {
    AProperties->SetMaxLength(0);
    mode_->CompileMask(mask);
    if (maskCleared) AProperties->StoreEditMask(mask);
    if (!IsBlankMask(mask))
      mode_->RefreshEditValue();
    else if (mode_->GetKind() == emkStandard && HasWindow() && host_->GetSelLength() == 1)
      SetSelLengthQuietly(0);
  }
  if (caseChanged) {
    if (AProperties->GetCharCase() == ecNormal) {
      if (InnerTextEdit()) InnerTextEdit()->SetCharCase(ecNormal);
      mode_->RefreshEditValue();
    }
    mode_->SetCharCase(AProperties->GetCharCase());
  }
  // The empty text a mask compiled before the window existed leaves pending is for an editor still
  // without a value: a value given since stays.
  if (AProperties->IsMasked() && (!GetInnerEdit() || IsEmptyText(GetEditValue()))) mode_->ApplyPendingEmptyValue();
  if (maskChanged || kindChanged || caseChanged) valueText_ = mode_->MakeValueText(GetInnerText(), true);
}

void TqvCustomMaskEdit::PropertiesChanged(TObject* Sender) {
  TqvCustomMaskEditProperties* properties = GetActiveProperties();
  const bool locked = properties->GetNotificationsLocked();
  properties->SetNotificationsLocked(true);
  {
    auto restoreLocked = Finally([&] { properties->SetNotificationsLocked(locked); });
    ApplyPropertiesToMode(properties);
  }
  if (auto* regExpr = dynamic_cast<TqvMaskEditRegExprMode*>(mode_.get()))
    regExpr->GetRegExpr().SetCaseInsensitive(properties->GetCaseInsensitive());
  const bool echoChanged = mode_->GetEchoMode() != Byte(properties->GetEchoMode()) && HasWindow();
  const Integer selStart = echoChanged ? GetSelStart() : 0, selLength = echoChanged ? GetSelLength() : 0;
  TqvCustomTextEdit::PropertiesChanged(Sender);
  if (echoChanged) {
    SetSelStartQuietly(selStart);
    SetSelLengthQuietly(selLength);
  }
  mode_->SetEchoMode(Byte(properties->GetEchoMode()));
  if (IsMasked()) valueText_ = mode_->MakeValueText(GetInnerText(), true);
}

// ---- Keys ----

bool TqvCustomMaskEdit::RouteMaskKey(Word& Key, TShiftState Shift) {
  TqvMaskEditCustomMode* mode = GetMode();
  const bool ctrl = Shift.Contains(ssCtrl);
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
      if (HasOpenPopup()) return true;
      FireNavigationKey(Key, Shift);
      return false;
    case VK_LEFT:
    case VK_RIGHT: {
      const bool left = Key == VK_LEFT;
      if (ctrl) {
        SendKeyDown(left ? VK_HOME : VK_END, Shift);
        return left ? mode->PressHome() : mode->PressEnd();
      }
      const bool atEnd = left ? mode->IsCursorAtStart() : mode->IsCursorAtEnd();
      const bool allowed = left ? mode->PressLeft() : mode->PressRight();
      if (!allowed && atEnd) FireNavigationKey(Key, Shift);
      return allowed;
    }
    case VK_DELETE:
      if (!Shift.Contains(ssShift)) return mode->PressDelete();
      if (GetSelLength() > 0) return true;  // cut
      // Backspace, which moves the cursor rather than extending a selection.
      shiftFlag_ = false;
      return mode->PressBackspace();
    case VK_HOME: return mode->PressHome();
    case VK_END: return mode->PressEnd();
    default: return true;
  }
}

void TqvCustomMaskEdit::DoEditKeyDown(Word& Key, TShiftState Shift) {
  if (!IsMasked() || IsClearOrDefaultButtonKey(Key, Shift)) return TqvCustomTextEdit::DoEditKeyDown(Key, Shift);
  if (!CanKeyDownModify(Key, Shift)) {
    FireNavigationKey(Key, Shift);
    Key = 0;
    return;
  }
  if (Key == VK_TAB) return TqvCustomTextEdit::DoEditKeyDown(Key, Shift);
  shiftFlag_ = Shift.Contains(ssShift);
  bool allowed = false;
  if (!HoldChangeEvents([&] { allowed = RouteMaskKey(Key, Shift); }) || !allowed) Key = 0;
  if (Key != 0) TqvCustomTextEdit::DoEditKeyDown(Key, Shift);
}

void TqvCustomMaskEdit::DoEditKeyPress(char16_t& Key) {
  if (!IsMasked()) return TqvCustomTextEdit::DoEditKeyPress(Key);
  if (Key == u'\t' || Key == 27 || !CanKeyPressModify(Key)) {
    Key = 0;
    return;
  }
  if (Key == u'\r') return;
  if (Key == 3 || Key == 22 || Key == 24) return TqvCustomTextEdit::DoEditKeyPress(Key);
  char32_t ch = JoinTypedUnit(Key);
  Key = 0;
  if (ch == 0) return;
  // The mode writes the text and the caret itself; the change handlers run once it is done.
  bool allowed = false;
  if (!HoldChangeEvents([&] { allowed = ch == 8 ? GetMode()->PressBackspace() : GetMode()->PressChar(ch); }) ||
      !allowed)
    return;
  if (ch < 0x10000)
    Key = char16_t(ch);
  else
    SendChar(ch);  // both halves, as one character
}

// A character beyond the basic plane arrives as two units, one key press each: the mode is asked
// about the whole character once its second half is there.
char32_t TqvCustomMaskEdit::JoinTypedUnit(char16_t AUnit) {
  const char16_t high = typedHigh_;
  typedHigh_ = IsHighSurrogate(AUnit) ? AUnit : 0;
  if (IsHighSurrogate(AUnit)) return 0;
  if (!IsLowSurrogate(AUnit)) return AUnit;
  if (!high) return 0;
  return JoinSurrogates(high, AUnit);
}

void TqvCustomMaskEdit::KeyDown(Word& Key, TShiftState Shift) {
  if (!suppressKeys_) TqvCustomTextEdit::KeyDown(Key, Shift);
}

void TqvCustomMaskEdit::KeyPress(WideChar& Key) {
  if (!suppressKeys_) TqvCustomTextEdit::KeyPress(Key);
}

void TqvCustomMaskEdit::KeyUp(Word& Key, TShiftState Shift) {
  if (!suppressKeys_) TqvCustomTextEdit::KeyUp(Key, Shift);
}

// ---- Clipboard and selection ----

void TqvCustomMaskEdit::PasteFromClipboard() {
  if (!IsMasked() || !Clipboard()->HasFormat(CF_TEXT)) return TqvCustomTextEdit::PasteFromClipboard();
  ReplaceSelection(Clipboard()->GetAsText());
}

void TqvCustomMaskEdit::ReplaceSelection(const String& AText) {
  if (!IsMasked()) return TqvCustomTextEdit::ReplaceSelection(AText);
  GetMode()->SetClipboardTextLength(MaskEditLength(AText));
  GetMode()->PreparePaste();
  TqvCustomTextEdit::ReplaceSelection(AText);
  // The caret goes where the text before the mask refused part of it ended: it may fall between
  // the two units of a character, and moves past it.
  const WideString text = Utf8ToWide(GetInnerText());
  const Integer caret = GetSelStart(), whole = UnitsOfChars(text, CharsInUnits(text, caret));
  if (GetSelLength() == 0 && whole != caret) SetSelStart(whole);
  GetMode()->FinishPaste();
}

void TqvCustomMaskEdit::CutToClipboard() {
  if (!IsMasked()) return TqvCustomTextEdit::CutToClipboard();
  if (GetSelLength() == 0) return;
  TqvCustomTextEdit::CopyToClipboard();
  if (GetMode()->PressDelete()) SendChar(8);
}

void TqvCustomMaskEdit::SelectionChanged(TObject* Sender) {
  TqvCustomTextEdit::SelectionChanged(Sender);
  if (!quietSelection_ && mode_) mode_->HandleMouseDown();
}

// ---- Mouse and focus ----

void TqvCustomMaskEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft && IsMasked()) GetMode()->HandleMouseDown();
  TqvCustomTextEdit::MouseDown(Button, Shift, X, Y);
}

void TqvCustomMaskEdit::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (Shift.Contains(ssLeft) && IsMasked()) {
    auto shift = SaveAndRestore(shiftFlag_, true);
    GetMode()->HandleMouseDown();
  }
  TqvCustomTextEdit::MouseMove(Shift, X, Y);
}

void TqvCustomMaskEdit::DblClick() {
  if (IsMasked()) GetMode()->PrepareSelectAll();
  TqvCustomTextEdit::DblClick();
}

void TqvCustomMaskEdit::DoEnter() {
  if (IsMasked() && GetActiveProperties()->GetAutoSelect()) GetMode()->PrepareSelectAll();
  TqvCustomTextEdit::DoEnter();
}

// ==== The published editor, the filter helper and registration ====================================

void TqvMaskEdit::DescribePublished(TPublishedInfo& P) { DescribeTextEditPublished<TqvMaskEdit>(P); }

const TqvFilterMaskEditHelper qvFilterMaskEditHelper;

TClass TqvFilterMaskEditHelper::FilterEditorClass() const { return TqvMaskEdit::StaticClass(); }

void TqvFilterMaskEditHelper::AllowedOperators(TqvCustomEditProperties* AEditProperties,
                                               TqvValueTypeClass AValueTypeClass, TqvFilterOperators& AOperators,
                                               bool AExtended) const {
  TqvFilterTextEditHelper::AllowedOperators(AEditProperties, AValueTypeClass, AOperators, AExtended);
  // Patterns make sense on free text of any type not known to be other than text; a mask fixes
  // the text's shape, so it takes none.
  auto* properties = dynamic_cast<TqvCustomMaskEditProperties*>(AEditProperties);
  const bool patterns = (!AValueTypeClass || AValueTypeClass->IsTextType()) && !(properties && properties->IsMasked());
  AOperators.set(7, patterns);
  AOperators.set(8, patterns);
}

void TqvFilterMaskEditHelper::PrepareFilterProperties(TqvCustomEditProperties* AProperties,
                                                      TqvCustomEditProperties* ASourceProperties,
                                                      bool AKeepButtons) const {
  TqvFilterTextEditHelper::PrepareFilterProperties(AProperties, ASourceProperties, AKeepButtons);
  auto* properties = dynamic_cast<TqvCustomMaskEditProperties*>(AProperties);
  auto* source = dynamic_cast<TqvCustomMaskEditProperties*>(ASourceProperties);
  if (!properties) return;
  if (source && source->GetMaskKind() == emkRegExpr) properties->SetMaskKind(emkRegExprEx);
  properties->SetAutoSelect(!properties->IsMasked());
}

namespace {

void StartMaskEdit() {
  GetEditPropertiesRegistry().Register(TqvMaskEditProperties::StaticClass(),
                                       EditResString("MaskEdit|Represents a generic masked edit control."));
  GetFilterEditsController().Register(TqvMaskEditProperties::StaticClass(), &qvFilterMaskEditHelper);
  RegisterClass(TqvMaskEdit::StaticClass());
}

void StopMaskEdit() { UnregisterFilterEditHelper(TqvMaskEditProperties::StaticClass(), &qvFilterMaskEditHelper); }

}  // namespace

constinit TUnit qvMaskEditUnit("qvMaskEdit", {&qvTextEditUnit}, StartMaskEdit, StopMaskEdit);

namespace {
// The masked editor's classes are known from the program's start.
[[maybe_unused]] const TUnitAtStartUp gMaskEditAtStartUp(qvMaskEditUnit);
}  // namespace

void RegisterMaskEditClasses() { qvMaskEditUnit.Require(); }
