#include "report/qelWideStrings.h"

#include "platform/classes/Filer.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"

VCL_IMPLEMENT_CLASS(TWideStrings)

namespace {

constexpr char16_t kLineSeparator = u'\u2028';

bool IsLineEnd(char16_t Ch) { return (Ch <= u'\r' && (Ch == 0 || Ch == u'\n' || Ch == u'\r')) || Ch == kLineSeparator; }

// Where the line that starts at Pos ends: the first line end from Pos, or S's size.
size_t LineEnd(const WideString& S, size_t Pos) {
  while (Pos < S.size() && !IsLineEnd(S[Pos])) ++Pos;
  return Pos;
}

// Whether Text holds a line end anywhere: looked for in the whole text rather than up to the
// first, which saves a branch on every unit of the texts that hold none.
bool HasLineEnd(std::u16string_view Text) {
  bool found = false;
  for (char16_t ch : Text) found |= IsLineEnd(ch);
  return found;
}

// S's size without the line break that ends it, if one does.
size_t WithoutLastBreak(const WideString& S) {
  size_t end = S.size();
  if (end > 0 && S[end - 1] == kLineSeparator) --end;
  if (end > 0 && S[end - 1] == u'\n') --end;
  if (end > 0 && S[end - 1] == u'\r') --end;
  return end;
}

// Past the line break at Pos: CR LF (and a following U+2028) counts as one.
size_t PastLineBreak(const WideString& S, size_t Pos) {
  if (Pos < S.size() && S[Pos] == u'\r') ++Pos;
  if (Pos < S.size() && S[Pos] == u'\n') ++Pos;
  if (Pos < S.size() && S[Pos] == kLineSeparator) ++Pos;
  return Pos;
}

// A "UTF8" line as the form description holds it. The designs keep each line's UTF-8 bytes as
// a string in the system code page, so the line is those bytes again read as UTF-8; a line
// stored as plain text (its code-page bytes are no UTF-8) is taken as it stands.
WideString DecodeUtf8Line(const String& Stored) {
  const std::string bytes = Utf8ToAnsi936(Stored);
  if (bytes != Stored && IsValidUtf8(bytes) && Ansi936ToUtf8(bytes) == Stored) return Utf8ToWide(bytes);
  return Utf8ToWide(Stored);
}

// The inverse: the line's UTF-8 bytes read through the system code page, when that reads back;
// otherwise the line itself, so that nothing is lost.
String EncodeUtf8Line(const WideString& Line) {
  const String utf8 = WideToUtf8(Line);
  const String stored = Ansi936ToUtf8(utf8);
  if (Utf8ToAnsi936(stored) == utf8 && DecodeUtf8Line(stored) == Line) return stored;
  return utf8;
}

// Whether every line reads back as it is from the "UTF8" form. A short line whose code-page bytes
// happen to be UTF-8 themselves ("元" is D4 AA in code page 936, which reads as U+052A) would
// come back as another character: such lists are stored under "Strings" as they stand.
bool KeepsAsUtf8(const TWideStrings& Lines) {
  for (Integer i = 0; i < Lines.GetCount(); ++i)
    if (DecodeUtf8Line(EncodeUtf8Line(Lines.GetString(i))) != Lines.GetString(i)) return false;
  return true;
}

}  // namespace

WideString TWideStrings::GetString(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) return WideString();
  return items_[Index].Text;
}

const WideString& TWideStrings::GetLine(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) throw EStringListError("Wide String Out of Bounds");
  return items_[static_cast<size_t>(Index)].Text;
}

void TWideStrings::SetString(Integer Index, const WideString& S) {
  if (Index == GetCount()) {
    Add(S);
  } else if (Index >= 0 && Index < GetCount()) {
    items_[Index].Text = S;
    ++changes_;
  } else {
    throw EStringListError("Wide String Out of Bounds");
  }
}

TObject* TWideStrings::GetObject(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) return nullptr;
  return items_[Index].Object;
}

void TWideStrings::SetObject(Integer Index, TObject* Obj) {
  if (Index < 0 || Index >= GetCount()) return;
  items_[Index].Object = Obj;
  ++changes_;
}

Integer TWideStrings::AddObject(const WideString& S, TObject* Obj) {
  items_.push_back({S, Obj});
  ++changes_;
  return GetCount() - 1;
}

void TWideStrings::AddStrings(const TWideStrings* Other) {
  const std::vector<TItem> copy = Other->items_;  // Other may be this list
  items_.insert(items_.end(), copy.begin(), copy.end());
  ++changes_;
}

void TWideStrings::Delete(Integer Index) {
  if (Index < 0 || Index >= GetCount()) ListError("index", Index);
  items_.erase(items_.begin() + Index);
  ++changes_;
}

void TWideStrings::Insert(Integer Index, const WideString& S) {
  if (Index < 0 || Index > GetCount()) throw EStringListError("Wide String Out of Bounds");
  items_.insert(items_.begin() + Index, TItem{S, nullptr});
  ++changes_;
}

Integer TWideStrings::IndexOf(const WideString& S) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (items_[i].Text == S) return i;
  return -1;
}

WideString TWideStrings::GetText() const {
  size_t size = 0;
  for (const TItem& item : items_) size += item.Text.size() + 2;
  WideString text;
  text.reserve(size);
  for (const TItem& item : items_) {
    text += item.Text;
    text += u"\r\n";
  }
  return text;
}

bool TWideStrings::IsText(const WideString& S) const {
  size_t pos = 0;
  for (const TItem& item : items_) {
    const size_t end = pos + item.Text.size();
    if (S.size() < end + 2 || S.compare(pos, item.Text.size(), item.Text) != 0 || S[end] != u'\r' ||
        S[end + 1] != u'\n')
      return false;
    pos = end + 2;
  }
  return pos == S.size();
}

void TWideStrings::SetText(const WideString& S) {
  // The lines there are take the new texts in place: a text object's lines are set on every row
  // it prints, mostly to as many lines as before.
  size_t count = 0;
  size_t pos = 0;
  while (pos < S.size() && S[pos] != 0) {
    const size_t start = pos;
    pos = LineEnd(S, pos);
    if (count == items_.size()) items_.emplace_back();
    items_[count].Text.assign(S, start, pos - start);
    items_[count++].Object = nullptr;
    pos = PastLineBreak(S, pos);
  }
  items_.resize(count);
  ++changes_;
}

void TWideStrings::ExchangeText(WideString& S) {
  const size_t end = WithoutLastBreak(S);
  if (end == 0 || HasLineEnd(std::u16string_view(S).substr(0, end))) {
    SetText(S);
    return;
  }
  S.resize(end);
  items_.resize(1);
  items_[0].Text.swap(S);
  items_[0].Object = nullptr;
  ++changes_;
}

void TWideStrings::LoadFromFile(const String& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TWideStrings::LoadFromStream(TStream* Stream) {
  const Int64 left = Stream->GetSize() - Stream->GetPosition();
  if (left <= 0) {
    Clear();
    return;
  }
  std::string bytes(static_cast<size_t>(left), '\0');
  Stream->ReadBuffer(bytes.data(), static_cast<Integer>(left));
  if (left > 2 && static_cast<Byte>(bytes[0]) == 0xFF && static_cast<Byte>(bytes[1]) == 0xFE) {
    WideString text((bytes.size() - 2) / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<char16_t>(static_cast<Byte>(bytes[2 + 2 * i]) | static_cast<Byte>(bytes[3 + 2 * i]) << 8);
    SetText(text);
  } else {
    // 8-bit text as the platform's lists read it: UTF-8 when it is, else code page 936.
    SetText(Utf8ToWide(IsValidUtf8(bytes) ? bytes : Ansi936ToUtf8(bytes)));
  }
}

void TWideStrings::SaveToFile(const String& FileName) const {
  TFileStream stream(FileName, fmCreate);
  // The stream form carries no mark, and text without one reads back as 8-bit text: a file gets
  // the mark so that LoadFromFile gives back what was saved. An empty list stays an empty file.
  if (GetCount() > 0) stream.WriteBuffer("\xFF\xFE", 2);
  SaveToStream(&stream);
}

void TWideStrings::SaveToStream(TStream* Stream) const {
  const WideString text = GetText();
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  if (!bytes.empty()) Stream->WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
}

void TWideStrings::Assign(TPersistent* Source) {
  if (auto* wide = dynamic_cast<TWideStrings*>(Source)) {
    AssignLines(*wide);
  } else if (auto* strings = dynamic_cast<TStrings*>(Source)) {
    Clear();
    for (Integer i = 0; i < strings->GetCount(); ++i) AddObject(Utf8ToWide(strings->Get(i)), strings->GetObject(i));
  } else {
    TPersistent::Assign(Source);
  }
}

void TWideStrings::AssignTo(TPersistent* Dest) {
  if (auto* wide = dynamic_cast<TWideStrings*>(Dest)) {
    wide->Assign(this);
  } else if (auto* strings = dynamic_cast<TStrings*>(Dest)) {
    strings->BeginUpdate();
    auto endUpdate = Finally([strings] { strings->EndUpdate(); });
    strings->Clear();
    for (const TItem& item : items_) strings->AddObject(WideToUtf8(item.Text), item.Object);
  } else {
    TPersistent::AssignTo(Dest);
  }
}

void TWideStrings::DefineProperties(TFiler* Filer) {
  const bool hasLines = GetCount() > 0;
  const bool asUtf8 = !hasLines || KeepsAsUtf8(*this);
  Filer->DefineProperty(
      "UTF8", [this](TReader* Reader) { ReadUtf8Lines(Reader); }, [this](TWriter* Writer) { WriteUtf8Lines(Writer); },
      hasLines && asUtf8);
  Filer->DefineProperty(
      "Strings", [this](TReader* Reader) { ReadStrings(Reader); }, [this](TWriter* Writer) { WriteStrings(Writer); },
      hasLines && !asUtf8);
}

void TWideStrings::ReadUtf8Lines(TReader* Reader) {
  Clear();
  Reader->ReadListBegin();
  while (!Reader->EndOfList()) Add(DecodeUtf8Line(Reader->ReadString()));
  Reader->ReadListEnd();
}

void TWideStrings::WriteUtf8Lines(TWriter* Writer) const {
  Writer->WriteListBegin();
  for (const TItem& item : items_) Writer->WriteString(EncodeUtf8Line(item.Text));
  Writer->WriteListEnd();
}

void TWideStrings::WriteStrings(TWriter* Writer) const {
  Writer->WriteListBegin();
  for (const TItem& item : items_) Writer->WriteString(WideToUtf8(item.Text));
  Writer->WriteListEnd();
}

void TWideStrings::ReadStrings(TReader* Reader) {
  Clear();
  Reader->ReadListBegin();
  while (!Reader->EndOfList()) Add(Utf8ToWide(Reader->ReadString()));
  Reader->ReadListEnd();
}
