#include "editors/qvMaskEdit.h"

#include <algorithm>

#include "editors/qvEditUtils.h"
#include "platform/rtl/CodePage.h"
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
  return P >= 0 && P < mask_.GetCount() &&
         dynamic_cast<const TqvStandardMaskLiteralItem*>(mask_.GetItem(P)) != nullptr;
}

bool TqvMaskEditStandardMode::IsManyAt(Integer P) const {
  return P >= 0 && P < mask_.GetCount() && !IsLiteralAt(P);
}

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
  bool changed = false;
  for (Integer p = start; p < start + length && p < Integer(text.size()); ++p) {
    char32_t blank = IsManyAt(p) ? BlankCharAt(p) : 0;
    if (blank != 0 && text[size_t(p)] != blank) {
      text[size_t(p)] = blank;
      changed = true;
    }
  }
  if (changed) {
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

bool TqvMaskEditRegExprMode::IsOutOfStep() {
  return head_ + tail_ != MaskEditChars(GetEdit()->GetInnerText());
}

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

bool TqvMaskEditRegExprMode::PressBackspace() {
  Resync();
  IqvMaskEditHost& e = *GetEdit();
  bool result = true;
  if (e.GetSelLength() > 0) {
    CutSelection();
    if (!TailFits()) {
      e.SendChar(8);
      TruncateTail();
      result = false;
    }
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
    CutSelection();
    if (!TailFits()) {
      e.SendKeyDown(VK_DELETE, {});
      TruncateTail();
      result = false;
    }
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
  ACopy.SetOnAutoLiteralAdded(
      TqvAutoLiteralAddedEvent::FromFunction([this](char32_t ACh) { internalUpdate_ += ACh; }));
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
