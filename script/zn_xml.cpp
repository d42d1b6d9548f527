#include "script/zn_xml.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <memory>
#include <tuple>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

VCL_IMPLEMENT_CLASS(TznXMLItem)
VCL_IMPLEMENT_CLASS(TznXMLReader)
VCL_IMPLEMENT_CLASS(TznXMLWriter)
VCL_IMPLEMENT_CLASS(TznXMLDocument)

namespace {

const char kInvalidFormat[] = "Invalid file format";

// Below this many children a search compares names directly; above it, by the name index.
constexpr size_t kIndexedCount = 16;

bool NeedsReference(char C) { return C == '\n' || C == '\r' || C == '"' || C == '<' || C == '>' || C == '&'; }

bool SameLetters(char A, char B) { return AsciiUpper(A) == AsciiUpper(B); }

// Names are mostly asked for as they are written: equal bytes settle it before letters are mapped.
bool SameName(std::string_view A, std::string_view B) {
  return A.size() == B.size() && (A == B || std::equal(A.begin(), A.end(), B.begin(), SameLetters));
}

// Where the attribute Name (in any case) begins in Text (0-based), or npos: the name at the start
// or after a blank, followed by '=' and a quote. Read on every look-up of an attribute, so it
// copies nothing, and it stops only at the equals signs, the few places a name can end.
size_t FindAttribute(const String& Text, std::string_view Name) {
  const size_t n = Name.size();
  for (size_t equals = Text.find('=', n); equals != String::npos; equals = Text.find('=', equals + 1)) {
    const size_t at = equals - n;
    if ((at > 0 && Text[at - 1] != ' ') || equals + 1 >= Text.size() || Text[equals + 1] != '"') continue;
    size_t k = 0;
    while (k < n && SameLetters(Text[at + k], Name[k])) ++k;
    if (k == n) return at;
  }
  return String::npos;
}

// The names of the kinds, in upper case and in the order of their spelling, for a binary search.
struct TKindName {
  std::string_view Name;
  TznILKind Kind;
};
constexpr TKindName kKindNames[] = {
    {"ADDR", TznILKind::Addr},
    {"ARRAY", TznILKind::Array},
    {"ASSIGNSTMT", TznILKind::AssignStmt},
    {"BREAK", TznILKind::Break},
    {"CALLSTMT", TznILKind::CallStmt},
    {"CASESELECTOR", TznILKind::CaseSelector},
    {"CASESTMT", TznILKind::CaseStmt},
    {"CATCHESBREAK", TznILKind::CatchesBreak},
    {"COMPOUNDSTMT", TznILKind::CompoundStmt},
    {"CONST", TznILKind::Const},
    {"CONTINUE", TznILKind::Continue},
    {"CPPFORSTMT", TznILKind::CppForStmt},
    {"DELETE", TznILKind::Delete},
    {"DOWNTO", TznILKind::DownTo},
    {"DSGN", TznILKind::Dsgn},
    {"ELSESTMT", TznILKind::ElseStmt},
    {"EXCEPTSTMT", TznILKind::ExceptStmt},
    {"EXIT", TznILKind::Exit},
    {"EXPR", TznILKind::Expr},
    {"FINALLYSTMT", TznILKind::FinallyStmt},
    {"FORSTMT", TznILKind::ForStmt},
    {"FUNCTION", TznILKind::Function},
    {"IDENT", TznILKind::Ident},
    {"IFSTMT", TznILKind::IfStmt},
    {"INIT", TznILKind::Init},
    {"INVERSE", TznILKind::Inverse},
    {"MODIFICATOR", TznILKind::Modificator},
    {"NAME", TznILKind::Name},
    {"NEW", TznILKind::New},
    {"NODE", TznILKind::Node},
    {"NUMBER", TznILKind::Number},
    {"OP", TznILKind::Op},
    {"PARAMETERS", TznILKind::Parameters},
    {"PROCEDURE", TznILKind::Procedure},
    {"RANGE", TznILKind::Range},
    {"REPEATSTMT", TznILKind::RepeatStmt},
    {"RETURN", TznILKind::Return},
    {"SET", TznILKind::Set},
    {"STRING", TznILKind::String},
    {"THENSTMT", TznILKind::ThenStmt},
    {"TRYSTMT", TznILKind::TryStmt},
    {"TYPE", TznILKind::Type},
    {"TYPES", TznILKind::Types},
    {"USES", TznILKind::Uses},
    {"VAR", TznILKind::Var},
    {"VARPARAM", TznILKind::VarParam},
    {"VARPARAMS", TznILKind::VarParams},
    {"VBFORSTMT", TznILKind::VbForStmt},
    {"WHILESTMT", TznILKind::WhileStmt},
    {"WITH", TznILKind::With},
};
constexpr size_t kLongestKindName = 12;
static_assert(std::is_sorted(std::begin(kKindNames), std::end(kKindNames),
                             [](const TKindName& A, const TKindName& B) { return A.Name < B.Name; }));

}  // namespace

TznILKind ILKindOf(std::string_view Name) {
  if (Name.size() > kLongestKindName) return TznILKind::Other;
  char upper[kLongestKindName];
  for (size_t i = 0; i < Name.size(); ++i) upper[i] = AsciiUpper(Name[i]);
  const std::string_view key(upper, Name.size());
  auto found = std::lower_bound(std::begin(kKindNames), std::end(kKindNames), key,
                                [](const TKindName& Entry, std::string_view Key) { return Entry.Name < Key; });
  return found != std::end(kKindNames) && found->Name == key ? found->Kind : TznILKind::Other;
}

String StrToXML(const String& Value) {
  if (std::none_of(Value.begin(), Value.end(), NeedsReference)) return Value;
  String out;
  out.reserve(Value.size());
  AppendXML(out, Value);
  return out;
}

void AppendXML(String& Out, const String& Value) {
  // Runs without a character to encode are appended whole.
  auto run = Value.begin();
  for (auto c = Value.begin(); c != Value.end(); ++c) {
    if (!NeedsReference(*c)) continue;
    Out.append(run, c);
    Out += "&#";
    Out += std::to_string(static_cast<unsigned char>(*c));
    Out += ';';
    run = c + 1;
  }
  Out.append(run, Value.end());
}

String XMLToStr(String Value) {
  // Most values (names, positions, operators) hold no reference at all.
  if (Value.find('&') == String::npos) return Value;
  String out;
  out.reserve(Value.size());
  size_t i = 0;
  while (i < Value.size()) {
    if (Value.compare(i, 2, "&#") == 0 && i + 3 < Value.size()) {
      size_t semicolon = Value.find(';', i + 2);
      if (semicolon == String::npos) {  // no end: the rest stays as written
        out += Value.substr(i);
        break;
      }
      String digits = Value.substr(i + 2, semicolon - i - 2);
      Integer code = StrToInt(digits);
      if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        throw EConvertError("'" + digits + "' is not a valid character code");
      Utf8Append(out, static_cast<char32_t>(code));
      i = semicolon + 1;
    } else if (Value.compare(i, 6, "&quot;") == 0) {
      out += '"';
      i += 6;
    } else {
      out += Value[i++];
    }
  }
  return out;
}

void AppendSourcePos(String& Out, TPoint Pos) {
  // Written into a buffer that always holds it (an Integer has at most 11 characters in
  // decimal) and appended at once: every element of a program has a position.
  char text[32];
  char* end = std::to_chars(text, text + 12, Pos.Y).ptr;
  *end++ = ':';
  end = std::to_chars(end, end + 12, Pos.X).ptr;
  Out.append(text, static_cast<size_t>(end - text));
}

// ---- TznXMLName

TznXMLName::TznXMLName(String Text) : text_(std::move(Text)) {
  // Numbers are never used twice, not even after the name that had one is gone.
  static std::atomic<Int64> lastId{0};
  id_ = ++lastId;
}

// ---- TznXMLItem

TznXMLItem::~TznXMLItem() {
  Clear();
  if (parent_) parent_->Detach(this);
}

void TznXMLItem::Detach(TznXMLItem* Child) {
  auto it = std::find(children_.begin(), children_.end(), Child);
  if (it != children_.end()) children_.erase(it);
  Child->parent_ = nullptr;
  DropIndex();
}

void TznXMLItem::Rename(const String& Value) {
  TznXMLItem* parent = parent_;
  if (parent && parent->index_) {
    // The item just appended and then named is the usual case, and keeps the index; a rename
    // elsewhere may change which child comes first for two names.
    if (parent->children_.back() != this) {
      parent->DropIndex();
    } else {
      auto old = parent->index_->find(name_);
      if (old != parent->index_->end() && old->second == parent->GetCount() - 1) parent->index_->erase(old);
    }
  }
  name_ = Value;
  nameId_ = 0;
  kind_ = ILKindOf(name_);
  if (parent && parent->index_) parent->IndexLast();
}

void TznXMLItem::IndexLast() const {
  if (index_) index_->emplace(children_.back()->name_, GetCount() - 1);
}

// Descendants are freed from an explicit list, not by recursion: a tree built item by item may
// be deeper than any stack.
void TznXMLItem::Clear() {
  std::vector<TznXMLItem*> doomed;
  doomed.swap(children_);
  DropIndex();
  while (!doomed.empty()) {
    TznXMLItem* item = doomed.back();
    doomed.pop_back();
    doomed.insert(doomed.end(), item->children_.begin(), item->children_.end());
    item->children_.clear();
    item->parent_ = nullptr;
    delete item;
  }
}

void TznXMLItem::ReleaseDescendants(std::vector<std::unique_ptr<TznXMLItem>>& Into, Integer From) {
  if (From < 0) From = 0;
  if (static_cast<size_t>(From) >= children_.size()) return;
  // In document order, from an explicit list again (trees of any depth): each released item
  // hands its children on before its own list is emptied (keeping its room).
  const auto first = children_.begin() + From;
  std::vector<TznXMLItem*> pending(children_.rbegin(), std::make_reverse_iterator(first));
  children_.erase(first, children_.end());
  DropIndex();
  while (!pending.empty()) {
    TznXMLItem* item = pending.back();
    pending.pop_back();
    Into.emplace_back(item);
    item->parent_ = nullptr;
    pending.insert(pending.end(), item->children_.rbegin(), item->children_.rend());
    item->children_.clear();
    item->DropIndex();
  }
}

void TznXMLItem::RaiseIndexError(Integer Index) {
  throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

TznXMLItem* TznXMLItem::Add() {
  auto* item = new TznXMLItem;
  AddItem(item);
  return item;
}

void TznXMLItem::AddItem(TznXMLItem* Item) {
  if (Item->parent_) Item->parent_->Detach(Item);
  // Most elements of a program have a few children: room for them at once, not one by one.
  if (children_.empty()) children_.reserve(4);
  children_.push_back(Item);
  Item->parent_ = this;
  IndexLast();
}

void TznXMLItem::InsertItem(Integer Index, TznXMLItem* Item) {
  AddItem(Item);
  if (Index < 0 || Index >= GetCount()) RaiseIndexError(Index);
  children_.pop_back();
  children_.insert(children_.begin() + Index, Item);
  DropIndex();
}

Integer TznXMLItem::Find(const String& Name) const {
  if (children_.size() < kIndexedCount) {
    for (size_t i = 0; i < children_.size(); ++i) {
      // Element names are mostly asked for as they are written.
      const String& name = children_[i]->name_;
      if (name == Name || AnsiCompareText(name, Name) == 0) return static_cast<Integer>(i);
    }
    return -1;
  }
  if (!index_) {
    // Built from the first child on, so that of equal names the first one stays.
    index_ = std::make_unique<TNameIndex>(children_.size());
    for (size_t i = 0; i < children_.size(); ++i) index_->emplace(children_[i]->name_, static_cast<Integer>(i));
  }
  auto found = index_->find(Name);
  return found == index_->end() ? -1 : found->second;
}

TznXMLItem* TznXMLItem::FindItem(const String& Name) {
  Integer i = Find(Name);
  if (i >= 0) return children_[static_cast<size_t>(i)];
  TznXMLItem* item = Add();
  item->SetName(Name);
  return item;
}

TznXMLItem* TznXMLItem::GetRoot() {
  TznXMLItem* item = this;
  while (item->parent_) item = item->parent_;
  return item;
}

const String& TznXMLItem::GetText() const {
  if (marked_ && !textWritten_) WriteMarks();
  return text_;
}

void TznXMLItem::SetText(const String& Value) {
  marked_ = false;
  text_ = Value;
}

void TznXMLItem::WriteMarks() const {
  // As the attributes would have been written one by one: text, pos, then pos1.
  using namespace std::string_view_literals;
  text_.clear();
  if (hasMarkText_) {
    text_ += "text=\""sv;
    AppendXML(text_, markText_);
    text_ += "\" "sv;
  }
  text_ += "pos=\""sv;
  AppendSourcePos(text_, pos_);
  text_ += '"';
  if (pos1_.Y != 0) {
    text_ += " pos1=\""sv;
    AppendSourcePos(text_, pos1_);
    text_ += '"';
  }
  textWritten_ = true;
}

String TznXMLItem::GetProp(std::string_view Name) const {
  if (marked_) {
    // The text, which the program builder reads of nearly every element, is copied once.
    if (SameName(Name, "text")) return hasMarkText_ ? markText_ : String();
    String value;
    if (SameName(Name, "pos")) {
      AppendSourcePos(value, pos_);
    } else if (SameName(Name, "pos1")) {
      if (pos1_.Y != 0) AppendSourcePos(value, pos1_);
    }
    return value;
  }
  size_t at = FindAttribute(text_, Name);
  if (at == String::npos) return String();
  size_t start = at + Name.size() + 2;  // after name, '=' and the quote (the blank shifts by one)
  size_t end = text_.find('"', start);
  if (end == String::npos) end = text_.size();
  std::string_view value(text_.data() + start, end - start);
  // Most values (names, positions, operators) hold no reference and are taken as they stand.
  if (value.find('&') == std::string_view::npos) return String(value);
  return XMLToStr(String(value));
}

const String& TznXMLItem::DecodeTextProp() {
  markText_ = GetProp("text");
  return markText_;
}

TznSourcePos TznXMLItem::ParsedPos(std::string_view Name) const { return TznSourcePos::Parse(GetProp(Name)); }

// As GetProp reads the marks: pos is always there, pos1 only with a line.
TznSourcePos TznXMLItem::GetEndPos() const {
  if (!marked_) return ParsedPos("pos1");
  return pos1_.Y != 0 ? TznSourcePos(pos1_.Y, pos1_.X) : TznSourcePos();
}

void TznXMLItem::SetProp(const String& Name, const String& Value) {
  GetText();
  marked_ = false;
  size_t insertAt = text_.size();
  size_t at = FindAttribute(text_, Name);
  if (at != String::npos) {
    size_t open = at + Name.size() + 1;  // the opening quote
    size_t close = text_.find('"', open + 1);
    size_t end = close == String::npos ? text_.size() : close + 1;
    text_.erase(at, end - at);
    insertAt = at;
  }
  String attribute = Name + "=\"" + StrToXML(Value) + "\"";
  if (insertAt > 0 && text_[insertAt - 1] != ' ') attribute = " " + attribute;
  text_.insert(insertAt, attribute);
}

void TznXMLItem::Assign(const TznXMLItem* Item) {
  Clear();
  if (!Item) return;
  // Copied level by level from an explicit list, for trees of any depth; copying an item without
  // children (a grammar's types, copied into every program) makes no list.
  std::vector<std::pair<const TznXMLItem*, TznXMLItem*>> todo;
  const TznXMLItem* from = Item;
  TznXMLItem* to = this;
  for (;;) {
    to->SetName(from->name_);
    to->text_ = from->text_;
    to->marked_ = from->marked_;
    to->textWritten_ = from->textWritten_;
    to->hasMarkText_ = from->hasMarkText_;
    to->markText_ = from->markText_;
    to->pos_ = from->pos_;
    to->pos1_ = from->pos1_;
    to->data_ = from->data_;
    for (const TznXMLItem* child : from->children_) todo.emplace_back(child, to->Add());
    if (todo.empty()) return;
    std::tie(from, to) = todo.back();
    todo.pop_back();
  }
}

// ---- TznXMLReader

TznXMLReader::TznXMLReader(TStream* Stream)
    : stream_(Stream), size_(Stream->GetSize()), position_(Stream->GetPosition()) {}

TznXMLReader::~TznXMLReader() {
  // Back over what was buffered but not consumed, so the caller can go on after the document.
  stream_->SetPosition(position_ - (count_ - index_));
}

bool TznXMLReader::ReadChar(char& C) {
  if (index_ >= count_) {
    Int64 left = size_ - position_;
    if (left <= 0) return false;
    Integer want = static_cast<Integer>(std::min<Int64>(left, sizeof buffer_));
    count_ = stream_->Read(buffer_, want);
    index_ = 0;
    if (count_ <= 0) {
      count_ = 0;
      return false;
    }
    position_ += count_;
  }
  C = buffer_[index_++];
  return true;
}

void TznXMLReader::SkipComment() {
  Integer dashes = 0;
  char c;
  while (ReadChar(c)) {
    if (c == '>' && dashes == 2) return;
    dashes = c == '-' && dashes < 2 ? dashes + 1 : 0;  // a third dash starts the count again
  }
}

String TznXMLReader::ReadTag() {
  char c;
  for (;;) {
    do {
      if (!ReadChar(c)) return String();
    } while (c != '<');
    String tag;
    for (;;) {
      if (!ReadChar(c)) throw Exception(kInvalidFormat);
      if (c == '>') break;
      if (c == '<') throw Exception(kInvalidFormat);
      tag += c;
      if (tag == "!--") break;
    }
    if (tag == "!--") {
      SkipComment();
      continue;
    }
    if (!tag.empty() && tag.back() == ' ') tag.pop_back();
    return tag;
  }
}

void TznXMLReader::ReadHeader() {
  if (!ReadTag().starts_with("?xml")) throw Exception(kInvalidFormat);
}

bool TznXMLReader::ReadItem(TznXMLItem* Item, Integer Depth) {
  if (Depth > kMaxDepth)
    throw Exception("Invalid file format: elements nested deeper than " + std::to_string(kMaxDepth) + " levels");
  String tag = ReadTag();
  size_t blank = tag.find(' ');
  String name = tag.substr(0, blank);
  String text = blank == String::npos ? String() : tag.substr(blank + 1);
  Item->SetName(name);
  Item->SetText(text);
  if (name.empty() || name[0] == '/') return false;
  if (name.back() == '/') {
    Item->SetName(name.substr(0, name.size() - 1));
    return true;
  }
  if (!text.empty() && text.back() == '/') {
    Item->SetText(text.substr(0, text.size() - 1));
    return true;
  }
  for (;;) {
    auto child = std::make_unique<TznXMLItem>();
    if (!ReadItem(child.get(), Depth + 1)) {
      const String& end = child->GetName();
      if (!end.empty() && CompareText(end, "/" + name) != 0) throw Exception(kInvalidFormat);
      return true;
    }
    Item->AddItem(child.release());
  }
}

// ---- TznXMLWriter

TznXMLWriter::TznXMLWriter(TStream* Stream, bool AutoIndent) : stream_(Stream), autoIndent_(AutoIndent) {}

TznXMLWriter::~TznXMLWriter() {
  try {
    Flush();
  } catch (...) {  // a destructor must not throw; callers that care call Flush themselves
  }
}

void TznXMLWriter::Flush() {
  if (pending_.empty()) return;
  String out;
  out.swap(pending_);
  stream_->WriteBuffer(out.data(), static_cast<Integer>(out.size()));
}

void TznXMLWriter::WriteLine(const String& Line, Integer Level) {
  if (autoIndent_) pending_ += String(static_cast<size_t>(2 * Level), ' ');
  pending_ += Line;
  if (autoIndent_) pending_ += "\r\n";
  if (pending_.size() > 4096) Flush();
}

void TznXMLWriter::WriteHeader() { WriteLine("<?xml version=\"1.0\"?>", 0); }

void TznXMLWriter::WriteItem(const TznXMLItem* Item, Integer Level) {
  // Each open element with the index of its next child to write: an explicit stack instead of
  // recursion, for trees of any depth.
  std::vector<std::pair<const TznXMLItem*, Integer>> open = {{Item, 0}};
  auto opening = [](const TznXMLItem* item) {
    const String& text = item->GetText();
    String tag = "<" + item->GetName();
    if (!text.empty() && text[0] != ' ') tag += ' ';
    return tag + text;
  };
  WriteLine(opening(Item) + (Item->GetCount() == 0 ? "/>" : ">"), Level);
  if (Item->GetCount() == 0) return;
  while (!open.empty()) {
    auto& [item, next] = open.back();
    Integer level = Level + static_cast<Integer>(open.size()) - 1;
    if (next == item->GetCount()) {
      WriteLine("</" + item->GetName() + ">", level);
      open.pop_back();
      continue;
    }
    const TznXMLItem* child = item->GetItem(next++);
    bool leaf = child->GetCount() == 0;
    WriteLine(opening(child) + (leaf ? "/>" : ">"), level + 1);
    if (!leaf) open.emplace_back(child, 0);
  }
}

// ---- TznXMLDocument

TznXMLDocument::TznXMLDocument() : root_(new TznXMLItem) {}

TznXMLDocument::~TznXMLDocument() { delete root_; }

void TznXMLDocument::LoadFromStream(TStream* Stream) {
  root_->Clear();
  TznXMLReader reader(Stream);
  reader.ReadHeader();
  reader.ReadItem(root_);
}

void TznXMLDocument::SaveToStream(TStream* Stream) const {
  TznXMLWriter writer(Stream, autoIndent_);
  writer.WriteHeader();
  writer.WriteItem(root_);
  writer.Flush();
}

void TznXMLDocument::LoadFromFile(const String& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TznXMLDocument::SaveToFile(const String& FileName) const {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}
