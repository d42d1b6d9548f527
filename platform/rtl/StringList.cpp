#include "platform/rtl/StringList.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

VCL_IMPLEMENT_CLASS(TStrings)
VCL_IMPLEMENT_CLASS(TStringList)

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

String Utf16LeToUtf8(std::string_view bytes) {
  WideString wide(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(static_cast<Byte>(bytes[2 * i]) | static_cast<Byte>(bytes[2 * i + 1]) << 8);
  String text = WideToUtf8(wide);
  if (bytes.size() % 2) Utf8Append(text, kReplacementChar);  // a lone trailing byte
  return text;
}

std::string Utf8ToUtf16Le(const String& text) {
  WideString wide = Utf8ToWide(text);
  std::string bytes;
  bytes.reserve(wide.size() * 2);
  for (char16_t c : wide) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

// The text of bytes in the given encoding; Auto follows the rules in the header.
String DecodeText(std::string_view bytes, TTextEncoding encoding) {
  if (encoding == TTextEncoding::Auto) {
    if (StartsWith(bytes, kUtf16LeBom))
      encoding = TTextEncoding::UTF16LE;
    else if (StartsWith(bytes, kUtf8Bom) || IsValidUtf8(bytes))
      encoding = TTextEncoding::UTF8;
    else
      encoding = TTextEncoding::ANSI;
  }
  switch (encoding) {
    case TTextEncoding::UTF16LE:
      if (StartsWith(bytes, kUtf16LeBom)) bytes.remove_prefix(kUtf16LeBom.size());
      return Utf16LeToUtf8(bytes);
    case TTextEncoding::ANSI: return Ansi936ToUtf8(bytes);
    default:
      if (StartsWith(bytes, kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
      return ValidUtf8(bytes);
  }
}

std::string EncodeText(const String& text, TTextEncoding encoding) {
  switch (encoding) {
    case TTextEncoding::UTF16LE: return std::string(kUtf16LeBom) + Utf8ToUtf16Le(text);
    case TTextEncoding::ANSI: return Utf8ToAnsi936(text);
    default:
      // Reading drops one leading mark, so a text that starts with U+FEFF of its own gets a mark
      // in front to keep that character.
      return StartsWith(text, kUtf8Bom) ? std::string(kUtf8Bom) + text : text;
  }
}

}  // namespace

// ---- TStrings ----

void TStrings::Error(const String& Message) { throw EStringListError(Message); }

void TStrings::IndexError(Integer Index) { Error("List index out of bounds (" + std::to_string(Index) + ")"); }

void TStrings::Put(Integer Index, const String& S) {
  TObject* object = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, object);
}

Integer TStrings::Add(const String& S) { return AddObject(S, nullptr); }

Integer TStrings::AddObject(const String& S, TObject* AObject) {
  Integer index = GetCount();
  InsertObject(index, S, AObject);
  return index;
}

void TStrings::AddStrings(const TStrings* Strings) {
  BeginUpdate();
  auto endUpdate = Finally([&] { EndUpdate(); });
  for (Integer i = 0; i < Strings->GetCount(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
}

void TStrings::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TStrings*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  if (source == this) return;
  BeginUpdate();
  auto endUpdate = Finally([&] { EndUpdate(); });
  Clear();
  delimiter_ = source->delimiter_;
  quoteChar_ = source->quoteChar_;
  nameValueSeparator_ = source->nameValueSeparator_;
  strictDelimiter_ = source->strictDelimiter_;
  AddStrings(source);
}

bool TStrings::Equals(const TStrings* Strings) const {
  if (Strings->GetCount() != GetCount()) return false;
  for (Integer i = 0; i < GetCount(); ++i)
    if (Get(i) != Strings->Get(i)) return false;
  return true;
}

void TStrings::Exchange(Integer Index1, Integer Index2) {
  BeginUpdate();
  auto endUpdate = Finally([&] { EndUpdate(); });
  String s1 = Get(Index1), s2 = Get(Index2);
  TObject* o1 = GetObject(Index1);
  TObject* o2 = GetObject(Index2);
  Put(Index1, s2);
  PutObject(Index1, o2);
  Put(Index2, s1);
  PutObject(Index2, o1);
}

void TStrings::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  if (NewIndex < 0 || NewIndex >= GetCount()) IndexError(NewIndex);
  BeginUpdate();
  auto endUpdate = Finally([&] { EndUpdate(); });
  String s = Get(CurIndex);
  TObject* object = GetObject(CurIndex);
  // Detach the object first, so that an owning list does not delete it on the way.
  PutObject(CurIndex, nullptr);
  Delete(CurIndex);
  InsertObject(NewIndex, s, object);
}

int TStrings::CompareStrings(const String& S1, const String& S2) const { return AnsiCompareText(S1, S2); }

Integer TStrings::IndexOf(const String& S) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

Integer TStrings::IndexOfName(const String& Name) const {
  for (Integer i = 0; i < GetCount(); ++i) {
    String s = Get(i);
    size_t sep = s.find(nameValueSeparator_);
    if (sep != String::npos && CompareStrings(s.substr(0, sep), Name) == 0) return i;
  }
  return -1;
}

Integer TStrings::IndexOfObject(TObject* AObject) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

String TStrings::GetNames(Integer Index) const {
  String s = Get(Index);
  size_t sep = s.find(nameValueSeparator_);
  return sep == String::npos ? String() : s.substr(0, sep);
}

String TStrings::GetValueFromIndex(Integer Index) const {
  String s = Get(Index);
  size_t sep = s.find(nameValueSeparator_);
  return sep == String::npos ? String() : s.substr(sep + 1);
}

String TStrings::GetValues(const String& Name) const {
  Integer index = IndexOfName(Name);
  return index < 0 ? String() : GetValueFromIndex(index);
}

void TStrings::SetValues(const String& Name, const String& Value) {
  Integer index = IndexOfName(Name);
  if (Value.empty()) {
    if (index >= 0) Delete(index);
  } else if (index < 0) {
    Add(Name + nameValueSeparator_ + Value);
  } else {
    Put(index, Name + nameValueSeparator_ + Value);
  }
}

void TStrings::SetValueFromIndex(Integer Index, const String& Value) {
  if (Value.empty()) {
    Delete(Index);
  } else {
    Put(Index, GetNames(Index) + nameValueSeparator_ + Value);
  }
}

String TStrings::GetText() const {
  // Each line appended in place: no text of a line and its line end is made on the way.
  String text;
  for (Integer i = 0; i < GetCount(); ++i) {
    text += Get(i);
    text += "\r\n";
  }
  return text;
}

void TStrings::SetText(const String& Value) {
  BeginUpdate();
  auto endUpdate = Finally([&] { EndUpdate(); });
  Clear();
  size_t start = 0;
  while (start < Value.size()) {
    size_t end = Value.find_first_of("\r\n", start);
    if (end == String::npos) end = Value.size();
    Add(Value.substr(start, end - start));
    start = end + 1;
    if (end < Value.size() && Value[end] == '\r' && start < Value.size() && Value[start] == '\n') ++start;
  }
}

String TStrings::JoinDelimited(char delimiter, char quote, bool strict) const {
  if (GetCount() == 1 && Get(0).empty()) return String(2, quote);
  String result;
  for (Integer i = 0; i < GetCount(); ++i) {
    String s = Get(i);
    // Reading skips blanks around items, so with a blank delimiter an empty item is quoted
    // to hold its place.
    bool quoted = (s.empty() && !strict && IsBlankOrControl(delimiter)) || std::any_of(s.begin(), s.end(), [&](char c) {
                    return c == quote || c == delimiter || (!strict && IsBlankOrControl(c));
                  });
    if (i > 0) result += delimiter;
    result += quoted ? AnsiQuotedStr(s, quote) : s;
  }
  return result;
}

void TStrings::SplitDelimited(const String& value, char delimiter, char quote, bool strict) {
  std::string_view rest(value);
  auto skipBlanks = [&] {
    if (strict) return;
    while (!rest.empty() && IsBlankOrControl(rest.front())) rest.remove_prefix(1);
  };
  BeginUpdate();
  auto endUpdate = Finally([&] { EndUpdate(); });
  Clear();
  skipBlanks();
  while (!rest.empty()) {
    if (rest.front() == quote) {
      Add(AnsiExtractQuotedStr(rest, quote));
    } else {
      size_t end = 0;
      while (end < rest.size() && rest[end] != delimiter && (strict || !IsBlankOrControl(rest[end]))) ++end;
      Add(String(rest.substr(0, end)));
      rest.remove_prefix(end);
    }
    skipBlanks();
    if (!rest.empty() && rest.front() == delimiter) {
      rest.remove_prefix(1);
      if (rest.empty()) Add(String());  // a delimiter at the very end ends an empty item
      skipBlanks();
    }
  }
}

String TStrings::GetCommaText() const { return JoinDelimited(',', '"', false); }
void TStrings::SetCommaText(const String& Value) { SplitDelimited(Value, ',', '"', false); }

String TStrings::GetDelimitedText() const { return JoinDelimited(delimiter_, quoteChar_, strictDelimiter_); }

void TStrings::SetDelimitedText(const String& Value) {
  SplitDelimited(Value, delimiter_, quoteChar_, strictDelimiter_);
}

// The hook runs while UpdateCount is 0, so that it can still announce the change.
void TStrings::BeginUpdate() {
  if (updateCount_ == 0) SetUpdateState(true);
  ++updateCount_;
}

void TStrings::EndUpdate() {
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0) SetUpdateState(false);
}

void TStrings::LoadFromFile(const String& FileName, TTextEncoding Encoding) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file, Encoding);
}

void TStrings::LoadFromStream(TStream* Stream, TTextEncoding Encoding) {
  Int64 size = Stream->GetSize() - Stream->GetPosition();
  std::string bytes(static_cast<size_t>(std::max<Int64>(size, 0)), '\0');
  Stream->ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  SetText(DecodeText(bytes, Encoding));
}

void TStrings::SaveToFile(const String& FileName, TTextEncoding Encoding) const {
  WriteFileAtomic(FileName, EncodeText(GetText(), Encoding));
}

void TStrings::SaveToStream(TStream* Stream, TTextEncoding Encoding) const {
  std::string bytes = EncodeText(GetText(), Encoding);
  Stream->WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
}

// ---- TStringList ----

TStringList::~TStringList() {
  onChange_.Clear();
  onChanging_.Clear();
  Clear();
}

void TStringList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
}

String TStringList::Get(Integer Index) const {
  CheckIndex(Index);
  return items_[Index].text;
}

String TStringList::GetText() const {
  size_t size = 0;
  for (const Item& item : items_) size += item.text.size() + 2;
  String text;
  text.reserve(size);
  for (const Item& item : items_) {
    text += item.text;
    text += "\r\n";
  }
  return text;
}

TObject* TStringList::GetObject(Integer Index) const {
  CheckIndex(Index);
  return items_[Index].object;
}

void TStringList::Put(Integer Index, const String& S) {
  if (sorted_) Error("Operation not allowed on sorted list");
  CheckIndex(Index);
  Changing();
  items_[Index].text = S;
  Changed();
}

void TStringList::PutObject(Integer Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  items_[Index].object = AObject;
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  Changing();
  std::vector<Item> old;
  old.swap(items_);
  if (ownsObjects_)
    for (Item& item : old) delete item.object;
  Changed();
}

void TStringList::Delete(Integer Index) {
  CheckIndex(Index);
  Changing();
  TObject* object = items_[Index].object;
  items_.erase(items_.begin() + Index);
  if (ownsObjects_) delete object;
  Changed();
}

void TStringList::InsertObject(Integer Index, const String& S, TObject* AObject) {
  if (sorted_) Error("Operation not allowed on sorted list");
  if (Index < 0 || Index > GetCount()) IndexError(Index);
  InsertItem(Index, S, AObject);
}

void TStringList::InsertItem(Integer Index, const String& S, TObject* AObject) {
  Changing();
  items_.insert(items_.begin() + Index, Item{S, AObject});
  Changed();
}

Integer TStringList::AddObject(const String& S, TObject* AObject) {
  Integer index = GetCount();
  if (sorted_ && !SortsAfterLast(S) && Find(S, index)) {
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError) Error("String list does not allow duplicates");
  }
  InsertItem(index, S, AObject);
  return index;
}

void TStringList::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(items_[Index1], items_[Index2]);
  Changed();
}

void TStringList::Move(Integer CurIndex, Integer NewIndex) {
  if (sorted_) Error("Operation not allowed on sorted list");
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  if (CurIndex == NewIndex) return;
  Changing();
  Item item = std::move(items_[CurIndex]);
  items_.erase(items_.begin() + CurIndex);
  items_.insert(items_.begin() + NewIndex, std::move(item));
  Changed();
}

Integer TStringList::IndexOf(const String& S) const {
  Integer index;
  if (sorted_) return Find(S, index) ? index : -1;
  // The strings compared where they lie: reading them through Get copies each one.
  const auto found =
      std::find_if(items_.begin(), items_.end(), [&](const Item& item) { return CompareStrings(item.text, S) == 0; });
  return found == items_.end() ? -1 : static_cast<Integer>(found - items_.begin());
}

// A string that sorts after the last one goes to the end without a search, so that a sorted list
// filled in its own order costs one comparison a string.
bool TStringList::SortsAfterLast(const String& S) const {
  return !items_.empty() && CompareStrings(items_.back().text, S) < 0;
}

bool TStringList::Find(const String& S, Integer& Index) const {
  auto first = std::partition_point(items_.begin(), items_.end(),
                                    [&](const Item& item) { return CompareStrings(item.text, S) < 0; });
  Index = static_cast<Integer>(first - items_.begin());
  return first != items_.end() && CompareStrings(first->text, S) == 0;
}

void TStringList::Sort() {
  if (!sorted_) SortItems();
}

void TStringList::SortItems() {
  if (GetCount() < 2) return;
  // The items themselves are sorted: through a list of indexes each comparison would reach for
  // two strings far apart in memory, which on a long list costs more than the comparison.
  Changing();
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Item& a, const Item& b) { return CompareStrings(a.text, b.text) < 0; });
  Changed();
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  if (sorted_) Error("Operation not allowed on sorted list");
  if (GetCount() < 2) return;
  // The comparer sees the list unchanged while the order is worked out; the list is then
  // rearranged in one step.
  std::vector<Integer> order(items_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) { return Compare(this, a, b) < 0; });
  Changing();
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  for (Integer i : order) sorted.push_back(std::move(items_[i]));
  items_.swap(sorted);
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (Value == sorted_) return;
  if (Value) SortItems();
  sorted_ = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (Value == caseSensitive_) return;
  caseSensitive_ = Value;
  if (sorted_) SortItems();
}

int TStringList::CompareStrings(const String& S1, const String& S2) const {
  return caseSensitive_ ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

void TStringList::Changed() {
  if (GetUpdateCount() == 0) onChange_(this);
}

void TStringList::Changing() {
  if (GetUpdateCount() == 0) onChanging_(this);
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}
