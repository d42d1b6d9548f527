#include "platform/classes/PublishedDescription.h"
#include "platform/vcl/Mask.h"

#include <algorithm>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ScopeGuard.h"

const char* const SMaskEditErr = "Invalid input value. Use escape key to abandon changes";

// ==== The parsed mask ===================================================================================

namespace {
bool IsAsciiLetter(WideChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsLetter(WideChar c) { return IsAsciiLetter(c) || c >= 0x80; }
bool IsDigit(WideChar c) { return c >= u'0' && c <= u'9'; }

// The mask's sections: the mask, the literal flag, the blank character ('\' escapes a ';').
std::vector<WideString> SplitSections(const WideString& text) {
  std::vector<WideString> parts;
  WideString cur;
  for (size_t k = 0; k < text.size(); ++k) {
    WideChar c = text[k];
    if (c == u'\\' && k + 1 < text.size()) {
      cur += c;
      cur += text[++k];
    } else if (c == u';' && parts.size() < 2) {
      parts.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(std::move(cur));
  return parts;
}

struct TInputKind {
  WideChar Ch;
  TEditMask::TKind Kind;
  bool Required;
};
constexpr TInputKind kInputKinds[] = {
    {u'L', TEditMask::mkLetter, true},    {u'l', TEditMask::mkLetter, false}, {u'A', TEditMask::mkAlphaNum, true},
    {u'a', TEditMask::mkAlphaNum, false}, {u'C', TEditMask::mkAnyChar, true}, {u'c', TEditMask::mkAnyChar, false},
    {u'0', TEditMask::mkDigit, true},     {u'9', TEditMask::mkDigit, false},  {u'#', TEditMask::mkDigitOrSign, false}};
}  // namespace

TEditMask::TEditMask(const String& EditMask) {
  std::vector<WideString> parts = SplitSections(Utf8ToWide(EditMask));
  if (parts.size() > 1 && !parts[1].empty()) saveLiterals_ = parts[1][0] != u'0';
  if (parts.size() > 2 && !parts[2].empty()) blank_ = parts[2][0];
  const WideString& m = parts[0];
  TCase caseMode = mcNone;
  auto literal = [&](WideChar c) { positions_.push_back({mkLiteral, false, mcNone, c}); };
  for (size_t k = 0; k < m.size(); ++k) {
    WideChar c = m[k];
    if (c == u'\\') {
      if (k + 1 < m.size()) literal(m[++k]);
    } else if (c == u'<' && k + 1 < m.size() && m[k + 1] == u'>') {
      caseMode = mcNone;
      ++k;
    } else if (c == u'<') {
      caseMode = mcLower;
    } else if (c == u'>') {
      caseMode = mcUpper;
    } else if (c == u'!') {
      reverse_ = true;
    } else if (c == u':') {
      literal(WideChar(FormatSettings.TimeSeparator));
    } else if (c == u'/') {
      literal(WideChar(FormatSettings.DateSeparator));
    } else if (c == u'_') {
      literal(u' ');
    } else {
      auto kind =
          std::find_if(std::begin(kInputKinds), std::end(kInputKinds), [c](const TInputKind& k) { return k.Ch == c; });
      if (kind == std::end(kInputKinds))
        literal(c);
      else
        positions_.push_back({kind->Kind, kind->Required, caseMode, 0});
    }
  }
}

bool TEditMask::IsInput(Integer Index) const {
  return Index >= 0 && Index < GetLength() && At(Index).Kind != mkLiteral;
}

WideChar TEditMask::Accept(Integer Index, WideChar Ch) const {
  if (!IsInput(Index)) return 0;
  const TPosition& p = At(Index);
  bool fits = false;
  switch (p.Kind) {
    case mkLetter: fits = IsLetter(Ch); break;
    case mkAlphaNum: fits = IsLetter(Ch) || IsDigit(Ch); break;
    case mkAnyChar: fits = Ch >= u' '; break;
    case mkDigit: fits = IsDigit(Ch); break;
    case mkDigitOrSign: fits = IsDigit(Ch) || Ch == u'+' || Ch == u'-'; break;
    case mkLiteral: break;
  }
  if (!fits) return 0;
  if (p.Case == mcUpper && Ch >= u'a' && Ch <= u'z') return WideChar(Ch - 32);
  if (p.Case == mcLower && Ch >= u'A' && Ch <= u'Z') return WideChar(Ch + 32);
  return Ch;
}

WideString TEditMask::Format(const WideString& Value, bool ValueHasLiterals, WideChar Blank) const {
  const size_t n = positions_.size();
  WideString out(n, Blank);
  // Walks the positions and the value in the same direction: from the end for '!' when the value
  // is the input characters alone (a value with literals has them in their places already).
  const bool reverse = reverse_ && !ValueHasLiterals;
  size_t taken = 0;
  for (size_t step = 0; step < n; ++step) {
    size_t i = reverse ? n - 1 - step : step;
    bool more = taken < Value.size();
    WideChar c = more ? Value[reverse ? Value.size() - 1 - taken : taken] : 0;
    const TPosition& p = positions_[i];
    if (p.Kind == mkLiteral) {
      out[i] = p.Literal;
      if (ValueHasLiterals && more && c == p.Literal) ++taken;
      continue;
    }
    if (!more) continue;
    ++taken;
    if (c == u' ' || c == Blank || c == blank_) continue;
    WideChar cased = Accept(Integer(i), c);
    out[i] = cased ? cased : c;  // a character that does not fit stays for validation to find
  }
  return out;
}

WideString TEditMask::Data(const WideString& EditText, bool WithLiterals) const {
  WideString out;
  for (size_t i = 0; i < positions_.size(); ++i) {
    const TPosition& p = positions_[i];
    if (p.Kind == mkLiteral) {
      if (WithLiterals) out += p.Literal;
      continue;
    }
    WideChar c = i < EditText.size() ? EditText[i] : blank_;
    out += c == blank_ ? u' ' : c;
  }
  return out;
}

Integer TEditMask::FirstInvalid(const WideString& EditText) const {
  for (Integer i = 0; i < GetLength(); ++i) {
    if (!IsInput(i)) continue;
    WideChar c = size_t(i) < EditText.size() ? EditText[size_t(i)] : blank_;
    bool empty = c == blank_ || c == u' ';
    if (empty ? At(i).Required : !Accept(i, c)) return i;
  }
  return -1;
}

Integer TEditMask::NextInput(Integer Index) const {
  Integer i = std::max(Index, 0);
  while (i < GetLength() && !IsInput(i)) ++i;
  return std::min(i, GetLength());
}

Integer TEditMask::PriorInput(Integer Index) const {
  Integer i = std::clamp(Index, 0, GetLength()) - 1;
  while (i >= 0 && !IsInput(i)) --i;
  return i;
}

String FormatMaskText(const String& EditMask, const String& Value) {
  TEditMask mask(EditMask);
  if (mask.IsEmpty()) return Value;
  return WideToUtf8(mask.Format(Utf8ToWide(Value), mask.SaveLiterals(), u' '));
}

String MaskDoFormatText(const String& EditMask, const String& Value, WideChar Blank) {
  TEditMask mask(EditMask);
  if (mask.IsEmpty()) return Value;
  return WideToUtf8(mask.Format(Utf8ToWide(Value), false, Blank));
}

// ==== TCustomMaskEdit ===================================================================================

VCL_IMPLEMENT_CLASS(TCustomMaskEdit)
VCL_IMPLEMENT_MESSAGES(TCustomMaskEdit)
VCL_IMPLEMENT_CLASS(TMaskEdit)

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::DescribePublished(TPublishedInfo& P) {
  P.Property("MaxLength", &TCustomMaskEdit::GetMaxLength, &TCustomMaskEdit::SetMaxLength).Default(0);
}

void TCustomMaskEdit::DescribeMessages(TMessageMapBuilder<TCustomMaskEdit>& M) {
  M.On<&TCustomMaskEdit::CMEnter>(CM_ENTER)
      .On<&TCustomMaskEdit::CMExit>(CM_EXIT)
      .On<&TCustomMaskEdit::CMWantSpecialKey>(CM_WANTSPECIALKEY)
      .On<&TCustomMaskEdit::WMPaste>(WM_PASTE)
      .On<&TCustomMaskEdit::WMCut>(WM_CUT)
      .On<&TCustomMaskEdit::WMClear>(WM_CLEAR)
      .On<&TCustomMaskEdit::WMLButtonUp>(WM_LBUTTONUP);
}

void TMaskEdit::DescribePublished(TPublishedInfo& P) {
  P.Property("EditMask", &TMaskEdit::GetEditMask, &TMaskEdit::SetEditMask);
  P.Property("Text", &TMaskEdit::GetText, &TMaskEdit::SetText);
}

void TCustomMaskEdit::SetEditMask(const String& Value) {
  if (Value == editMask_) return;
  // The data survive the change of mask: without literals from one mask to the other.
  WideString data = IsMasked() ? mask_.Data(GetWindowTextWide(), false) : Utf8ToWide(TCustomEdit::GetTextValue());
  bool dataHasLiterals = !IsMasked();
  editMask_ = Value;
  mask_ = TEditMask(Value);
  TCustomEdit::SetMaxLength(IsMasked() ? mask_.GetLength() : maxLength_);
  if (IsMasked())
    PutEditText(mask_.Format(data, dataHasLiterals && mask_.SaveLiterals(), mask_.GetBlank()), 0);
  else
    TCustomEdit::SetTextValue(WideToUtf8(data));
}

Integer TCustomMaskEdit::GetMaxLength() const { return IsMasked() ? mask_.GetLength() : maxLength_; }

void TCustomMaskEdit::SetMaxLength(Integer Value) {
  if (Value < 0) throw ERangeError("MaxLength must not be negative");
  maxLength_ = Value;
  TCustomEdit::SetMaxLength(IsMasked() ? mask_.GetLength() : Value);
}

String TCustomMaskEdit::GetEditText() { return TCustomEdit::GetTextValue(); }

void TCustomMaskEdit::SetEditText(const String& Value) {
  if (!IsMasked())
    TCustomEdit::SetTextValue(Value);
  else
    PutEditText(mask_.Format(Utf8ToWide(Value), true, mask_.GetBlank()), 0);
  Perform(CM_TEXTCHANGED);
}

// While the window is made or destroyed, the text it takes or leaves is the edit text.
void TCustomMaskEdit::CreateWnd() {
  auto raw = RaiseFlag(rawText_);
  TCustomEdit::CreateWnd();
}

void TCustomMaskEdit::DestroyWnd() {
  auto raw = RaiseFlag(rawText_);
  TCustomEdit::DestroyWnd();
}

String TCustomMaskEdit::GetTextValue() {
  if (!IsMasked() || rawText_) return TCustomEdit::GetTextValue();
  return WideToUtf8(mask_.Data(GetWindowTextWide(), mask_.SaveLiterals()));
}

void TCustomMaskEdit::SetTextValue(const String& Value) {
  if (!IsMasked() || rawText_)
    TCustomEdit::SetTextValue(Value);
  else
    PutEditText(mask_.Format(Utf8ToWide(Value), mask_.SaveLiterals(), mask_.GetBlank()), 0);
}

void TCustomMaskEdit::ValidateEdit() {
  if (!IsMasked() || !GetModified()) return;
  Integer pos = mask_.FirstInvalid(GetWindowTextWide());
  if (pos < 0) return;
  if (HandleAllocated() && !Focused() && CanFocus()) {
    reEntering_ = true;
    SetFocus();
  }
  SetCaret(pos);
  ValidateError();
}

void TCustomMaskEdit::ValidateError() {
  MessageBeep(0);
  throw EDBEditError(SMaskEditErr);
}

void TCustomMaskEdit::Reset() {
  if (!IsMasked() || !GetModified()) return;
  PutEditText(enteredText_, 0);
  SetModified(false);
}

bool TCustomMaskEdit::EditCanModify() { return !GetReadOnly(); }

// ---- keys ----

void TCustomMaskEdit::KeyDown(Word& Key, TShiftState Shift) {
  TCustomEdit::KeyDown(Key, Shift);
  if (!IsMasked() || Key == 0 || !HandleAllocated()) return;
  if (Shift.Contains(ssShift) || Shift.Contains(ssAlt)) return;  // selecting, shortcuts: the edit's
  switch (Key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
      MoveCaret(Key);
      Key = 0;
      break;
    case VK_DELETE:
      if (EditCanModify()) DeleteKey(false);
      Key = 0;
      break;
    default: break;
  }
}

void TCustomMaskEdit::KeyPress(WideChar& Key) {
  TCustomEdit::KeyPress(Key);
  // A handler that frees the edit eats the key: nothing of the edit is asked after it.
  if (Key == 0 || !IsMasked() || !HandleAllocated()) return;
  switch (Key) {
    case 8:
      if (EditCanModify()) DeleteKey(true);
      Key = 0;
      break;
    case 27:
      Reset();
      Key = 0;
      break;
    case 22:  // Ctrl+V
      Perform(WM_PASTE);
      Key = 0;
      break;
    case 24:  // Ctrl+X
      Perform(WM_CUT);
      Key = 0;
      break;
    default:
      if (Key < u' ') break;
      if (EditCanModify()) TypeChar(Key);
      Key = 0;
      break;
  }
}

void TCustomMaskEdit::TypeChar(WideChar Ch) {
  WideString text = GetWindowTextWide();
  Integer start = GetSelStart(), length = GetSelLength();
  Integer pos = mask_.NextInput(start);
  WideChar c = mask_.Accept(pos, Ch);
  if (!c) {
    MessageBeep(0);
    return;
  }
  if (length > 0) text = Blanked(text, start, start + length);
  text[size_t(pos)] = c;
  ReplaceText(text, mask_.NextInput(pos + 1));
}

void TCustomMaskEdit::DeleteKey(bool Backspace) {
  Integer start = GetSelStart(), length = GetSelLength();
  Integer from = start, to = start + length;
  if (length == 0) {
    from = Backspace ? mask_.PriorInput(start) : mask_.NextInput(start);
    if (from < 0 || from >= mask_.GetLength()) return;
    to = from + 1;
  }
  ReplaceText(Blanked(GetWindowTextWide(), from, to), from);
}

void TCustomMaskEdit::MoveCaret(Word Key) {
  Integer start = GetSelStart();
  Integer pos = start;
  switch (Key) {
    case VK_LEFT:
      pos = mask_.PriorInput(start);
      if (pos < 0) pos = mask_.NextInput(0);
      break;
    case VK_RIGHT: pos = start < mask_.GetLength() ? mask_.NextInput(mask_.NextInput(start) + 1) : start; break;
    case VK_HOME: pos = mask_.NextInput(0); break;
    case VK_END: pos = mask_.GetLength(); break;
    default: break;
  }
  SetCaret(pos);
}

void TCustomMaskEdit::InsertThroughMask(const WideString& Text) {
  WideString text = GetWindowTextWide();
  Integer start = GetSelStart(), length = GetSelLength();
  if (length > 0) text = Blanked(text, start, start + length);
  Integer pos = start;
  for (WideChar ch : Text) {
    if (pos >= mask_.GetLength()) break;
    if (!mask_.IsInput(pos) && mask_.At(pos).Literal == ch) {
      ++pos;
      continue;
    }
    Integer p = mask_.NextInput(pos);
    if (p >= mask_.GetLength()) break;
    if (WideChar c = mask_.Accept(p, ch)) {
      text[size_t(p)] = c;
      pos = p + 1;
    }
  }
  ReplaceText(text, mask_.NextInput(pos));
}

WideString TCustomMaskEdit::Blanked(WideString Text, Integer Start, Integer End) const {
  for (Integer i = std::max(Start, 0); i < std::min(End, Integer(Text.size())); ++i)
    if (mask_.IsInput(i)) Text[size_t(i)] = mask_.GetBlank();
  return Text;
}

// ---- clipboard ----

namespace {
WideString ClipboardText(HWND owner) {
  WideString text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE mem = GetClipboardData(CF_UNICODETEXT)) {
    size_t units = GlobalSize(mem) / sizeof(WideChar);
    if (auto* p = static_cast<const WideChar*>(GlobalLock(mem))) {
      text.assign(p, std::find(p, p + units, u'\0'));
      GlobalUnlock(mem);
    }
  }
  CloseClipboard();
  return text;
}
}  // namespace

void TCustomMaskEdit::WMPaste(TMessage& Message) {
  if (!IsMasked()) return InheritedMessage<TCustomMaskEdit>(Message);
  if (EditCanModify() && HandleAllocated()) InsertThroughMask(ClipboardText(GetHandle()));
}

void TCustomMaskEdit::WMCut(TMessage& Message) {
  if (!IsMasked()) return InheritedMessage<TCustomMaskEdit>(Message);
  if (!HandleAllocated() || GetSelLength() == 0) return;
  Perform(WM_COPY);
  if (EditCanModify()) DeleteKey(false);
}

void TCustomMaskEdit::WMClear(TMessage& Message) {
  if (!IsMasked()) return InheritedMessage<TCustomMaskEdit>(Message);
  if (EditCanModify() && HandleAllocated() && GetSelLength() > 0) DeleteKey(false);
}

// ---- focus and caret ----

void TCustomMaskEdit::CMEnter(TMessage& Message) {
  if (reEntering_) {  // back after a failed validation: keep the text to restore and the caret
    reEntering_ = false;
    return;
  }
  enteredText_ = GetWindowTextWide();
  InheritedMessage<TCustomMaskEdit>(Message);
}

void TCustomMaskEdit::CMExit(TMessage& Message) {
  if (IsMasked() && !GetComponentState().Contains(csDesigning)) ValidateEdit();
  InheritedMessage<TCustomMaskEdit>(Message);
}

void TCustomMaskEdit::CMWantSpecialKey(TMessage& Message) {
  if (IsMasked() && Message.WParam == VK_ESCAPE && GetModified()) {
    Message.Result = 1;
    return;
  }
  InheritedMessage<TCustomMaskEdit>(Message);
}

void TCustomMaskEdit::WMLButtonUp(TMessage& Message) {
  InheritedMessage<TCustomMaskEdit>(Message);
  if (IsMasked() && HandleAllocated() && GetSelLength() == 0) {
    Integer pos = mask_.NextInput(GetSelStart());
    if (pos < mask_.GetLength()) SetCaret(pos);
  }
}

// ---- the window's text ----

WideString TCustomMaskEdit::GetWindowTextWide() {
  WideString text = Utf8ToWide(TCustomEdit::GetTextValue());
  if (IsMasked() && text.size() < size_t(mask_.GetLength()))
    text = mask_.Format(text, true, mask_.GetBlank());  // a text shorter than the mask fills up
  return text;
}

void TCustomMaskEdit::PutEditText(const WideString& Text, Integer Caret) {
  TCustomEdit::SetTextValue(WideToUtf8(Text));
  if (HandleAllocated()) SetCaret(Caret);
}

// A change the user made: through the edit's own replacement, so that it counts as a modification
// and reports the change.
void TCustomMaskEdit::ReplaceText(const WideString& Text, Integer Caret) {
  String utf8 = WideToUtf8(Text);
  SendMessage(GetHandle(), EM_SETSEL, 0, -1);
  SendMessage(GetHandle(), EM_REPLACESEL, TRUE, LPARAM(utf8.c_str()));
  SetCaret(Caret);
}

void TCustomMaskEdit::SetCaret(Integer Value) {
  if (HandleAllocated()) SendMessage(GetHandle(), EM_SETSEL, WPARAM(Value), LPARAM(Value));
}

void RegisterMaskClasses() { RegisterClasses({TCustomMaskEdit::StaticClass(), TMaskEdit::StaticClass()}); }
