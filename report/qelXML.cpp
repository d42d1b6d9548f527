#include "report/qelXML.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include <zlib.h>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Memory.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

namespace {

constexpr Integer kXMLBlock = 4096;
const char kXMLHeader[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Where one attribute stands in an attribute text: its name starts at NameStart, its value
// (still escaped) lies between the quotes at ValueStart - 1 and ValueEnd.
struct TXMLAttrSpan {
  size_t NameStart = 0;
  size_t ValueStart = 0;
  size_t ValueEnd = 0;
};

// Walks the text attribute by attribute, so that a name is only ever matched where an
// attribute begins and never inside a value.
bool FindXMLAttr(const String& text, std::string_view name, TXMLAttrSpan& span) {
  size_t i = 0;
  const size_t n = text.size();
  for (;;) {
    while (i < n && text[i] == ' ') ++i;
    if (i >= n) return false;
    size_t eq = text.find('=', i);
    if (eq == String::npos) return false;
    size_t open = text.find('"', eq + 1);
    if (open == String::npos) return false;
    size_t close = text.find('"', open + 1);
    if (close == String::npos) return false;
    // The name stands directly before "=" and the opening quote: "a = \"1\"" holds no "a".
    if (open == eq + 1 && SameText(text.substr(i, eq - i), String(name))) {
      span = {i, open + 1, close};
      return true;
    }
    i = close + 1;
  }
}

// The numeric reference that stands for C in attribute text, nullptr for a character that needs
// none.
constexpr const char* XMLReference(char C) {
  switch (C) {
    case '\n': return "&#10;";
    case '\r': return "&#13;";
    case '"': return "&#34;";
    case '&': return "&#38;";
    case '<': return "&#60;";
    case '>': return "&#62;";
    default: return nullptr;
  }
}

// The reference for the character at Text[I], nullptr when it needs none. An "&" that starts
// "&quot;" stands for one quote already escaped: I is then moved to the end of it.
template <class TChar>
const char* ReferenceAt(std::basic_string_view<TChar> Text, size_t& I) {
  static constexpr TChar kQuot[] = {'q', 'u', 'o', 't', ';'};
  const char* reference = XMLReference(static_cast<char>(Text[I]));
  if (!reference || Text[I] != '&' || Text.substr(I + 1, 5) != std::basic_string_view<TChar>(kQuot, 5))
    return reference;
  I += 5;
  return "&#34;";
}

// Whether an ASCII character is written as it is, without a reference.
constexpr std::array<bool, 0x80> kXMLPlainASCII = [] {
  std::array<bool, 0x80> plain{};
  for (size_t c = 0; c < plain.size(); ++c) plain[c] = !XMLReference(static_cast<char>(c));
  return plain;
}();

// Packed markup is held deflated: the markup of a page of text objects repeats its element names
// and attribute names row after row, and shrinks to a fraction at the fastest level. The
// markup's length goes first, four bytes, low byte first.
// Each thread keeps one deflater and resets it for every page: making one afresh zeroes a few
// hundred kilobytes of state each time, which cost more than the deflating.
struct TDeflater {
  z_stream Stream{};
  bool Ready = deflateInit(&Stream, Z_BEST_SPEED) == Z_OK;
  ~TDeflater() { deflateEnd(&Stream); }
};

String Deflated(const String& Markup) {
  thread_local TDeflater deflater;
  z_stream& stream = deflater.Stream;
  const uLong bound = deflateBound(&stream, static_cast<uLong>(Markup.size()));
  String packed(4 + bound, '\0');
  for (int i = 0; i < 4; ++i) packed[size_t(i)] = static_cast<char>((Markup.size() >> (8 * i)) & 0xFF);
  if (!deflater.Ready || deflateReset(&stream) != Z_OK) throw std::bad_alloc();
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Markup.data()));
  stream.avail_in = static_cast<uInt>(Markup.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data() + 4);
  stream.avail_out = static_cast<uInt>(bound);
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::bad_alloc();
  packed.resize(4 + stream.total_out);
  packed.shrink_to_fit();
  return packed;
}

String Inflated(const String& Packed) {
  uLongf size = 0;
  for (int i = 0; i < 4; ++i) size |= uLongf(static_cast<unsigned char>(Packed[size_t(i)])) << (8 * i);
  String markup(size, '\0');
  if (uncompress(reinterpret_cast<Bytef*>(markup.data()), &size, reinterpret_cast<const Bytef*>(Packed.data() + 4),
                 static_cast<uLong>(Packed.size() - 4)) != Z_OK)
    throw TqelInvalidXMLException();
  return markup;
}

// Reads a parked element back from Stream; the attributes it has in memory win over the stored.
// A copy that cannot be read back leaves the element parked as it was, without the children read
// until the error: reading it again would add them a second time.
void ReadParkedItem(TStream* stream, TqelXMLItem* item) {
  String attributes = item->GetText();
  auto stayParked = OnFailure([item, &attributes] {
    item->RemoveChildren();
    item->SetText(attributes);
  });
  {
    TqelXMLReader reader(stream);
    reader.SeekTo(item->GetOffset());
    reader.ReadItem(item, true);
  }
  item->SetText(attributes);
  item->SetLoaded(true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Elements

// Elements are freed and made again by the thousand as reports load: their blocks are kept for
// reuse.
static_assert(sizeof(TqelXMLItem) <= kLargestSpareBlock);
void* TqelXMLItem::operator new(size_t Size) { return NewSpareBlock(Size); }

void TqelXMLItem::operator delete(void* Block, size_t Size) noexcept { DeleteSpareBlock(Block, Size); }

TqelXMLItem::~TqelXMLItem() {
  RemoveChildren();
  Detach();
}

void TqelXMLItem::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

std::vector<TqelXMLItem*>& TqelXMLItem::Children() const {
  if (packed_.empty()) return children_;
  // A failure leaves the element packed as it was.
  auto* self = const_cast<TqelXMLItem*>(this);
  String kept = std::move(packed_);
  packed_.clear();
  try {
    self->ReadPackedChildren(kept);
  } catch (...) {
    self->FreeChildren();
    packed_ = std::move(kept);
    throw;
  }
  return children_;
}

void TqelXMLItem::ReadPackedChildren(const String& Packed) {
  TStringStream markup(Inflated(Packed));
  TqelXMLReader reader(&markup);
  for (;;) {
    TqelXMLItem* child = AddChild();
    if (!reader.ReadItem(child, true)) {
      delete child;
      break;
    }
  }
}

std::unique_ptr<TqelXMLItem> TqelXMLItem::UnpackedCopy() const {
  auto copy = std::make_unique<TqelXMLItem>();
  copy->name_ = name_;
  copy->text_ = text_;
  copy->ReadPackedChildren(packed_);
  return copy;
}

bool TqelXMLItem::HasUnloadableDescendant() const {
  return std::any_of(children_.begin(), children_.end(),
                     [](const TqelXMLItem* child) { return child->unloadable_ || child->HasUnloadableDescendant(); });
}

void TqelXMLItem::Pack() {
  if (children_.empty() || HasUnloadableDescendant()) return;
  TStringStream markup;
  {
    TqelXMLWriter writer(&markup, nullptr);
    for (TqelXMLItem* child : children_) writer.WriteItem(child);
  }
  String packed = Deflated(markup.GetDataString());
  FreeChildren();
  packed_ = std::move(packed);
}

TqelXMLItem* TqelXMLItem::AddChild() {
  // A new element has no parent list to leave first.
  auto* item = new TqelXMLItem();
  Children().push_back(item);
  item->parent_ = this;
  return item;
}

void TqelXMLItem::AppendItem(TqelXMLItem* Item) {
  Item->Detach();
  Children().push_back(Item);
  Item->parent_ = this;
}

void TqelXMLItem::InsertItemAt(Integer Index, TqelXMLItem* Item) {
  AppendItem(Item);
  children_.pop_back();
  Index = std::clamp<Integer>(Index, 0, GetChildCount());
  children_.insert(children_.begin() + Index, Item);
}

TqelXMLItem* TqelXMLItem::ChildAt(Integer Index) const {
  if (Index < 0 || Index >= GetChildCount()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return children_[static_cast<size_t>(Index)];
}

Integer TqelXMLItem::IndexOfName(const String& Name) const {
  const std::vector<TqelXMLItem*>& children = Children();
  for (size_t i = 0; i < children.size(); ++i)
    if (SameText(children[i]->name_, Name)) return static_cast<Integer>(i);
  return -1;
}

TqelXMLItem* TqelXMLItem::ChildByName(const String& Name) {
  Integer index = IndexOfName(Name);
  if (index >= 0) return children_[static_cast<size_t>(index)];
  TqelXMLItem* item = AddChild();
  item->name_ = Name;
  return item;
}

Integer TqelXMLItem::IndexOfItem(const TqelXMLItem* Item) const {
  const std::vector<TqelXMLItem*>& children = Children();
  auto it = std::find(children.begin(), children.end(), Item);
  return it == children.end() ? -1 : static_cast<Integer>(it - children.begin());
}

void TqelXMLItem::FreeChildren() {
  std::vector<TqelXMLItem*> children;
  children.swap(children_);
  for (TqelXMLItem* child : children) {
    child->parent_ = nullptr;
    delete child;
  }
}

void TqelXMLItem::RemoveChildren() {
  // Swapped, not cleared: a cleared string keeps its block.
  String().swap(packed_);
  FreeChildren();
  if (unloadable_) loaded_ = false;
}

String TqelXMLItem::GetPackedMarkup() const { return packed_.empty() ? String() : Inflated(packed_); }

String TqelXMLItem::GetAttr(const String& Name) const {
  TXMLAttrSpan span;
  if (!FindXMLAttr(text_, Name, span)) return String();
  return UnescapeXML(text_.substr(span.ValueStart, span.ValueEnd - span.ValueStart));
}

void TqelXMLItem::SetAttr(const String& Name, const String& Value) {
  String attribute = Name + "=\"" + EscapeXML(Value) + "\"";
  TXMLAttrSpan span;
  size_t at = text_.size();
  if (FindXMLAttr(text_, Name, span)) {
    at = span.NameStart;
    text_.erase(at, span.ValueEnd + 1 - at);
  }
  if (at > 0 && text_[at - 1] != ' ') attribute.insert(attribute.begin(), ' ');
  text_.insert(at, attribute);
}

// ---------------------------------------------------------------------------------------------
// Reader

TqelXMLReader::TqelXMLReader(TStream* Stream)
    : stream_(Stream), buffer_(kXMLBlock), position_(Stream->GetPosition()), size_(Stream->GetSize()) {}

TqelXMLReader::~TqelXMLReader() {
  try {
    stream_->SetPosition(position_);
  } catch (const Exception&) {
    // A stream that cannot seek back is left where the read-ahead put it.
  }
}

void TqelXMLReader::SeekTo(Int64 Position) {
  position_ = Position;
  stream_->SetPosition(Position);
  fill_ = index_ = 0;
}

int TqelXMLReader::NextByte() {
  if (index_ >= fill_) {
    fill_ = stream_->Read(buffer_.data(), kXMLBlock);
    index_ = 0;
    if (fill_ <= 0) {
      fill_ = 0;
      return -1;
    }
  }
  ++position_;
  return static_cast<unsigned char>(buffer_[static_cast<size_t>(index_++)]);
}

String TqelXMLReader::ReadTag() {
  enum { Outside, Inside, InComment } state = Outside;
  String tag;
  int dashes = 0;
  for (;;) {
    int c = NextByte();
    if (c < 0) {
      if (state == Outside) return String();
      throw TqelInvalidXMLException();
    }
    switch (state) {
      case Outside:
        if (c == '<') {
          state = Inside;
          tag.clear();
        }
        break;
      case Inside:
        if (c == '<') throw TqelInvalidXMLException();
        if (c == '>') {
          if (!tag.empty() && tag.back() == ' ') tag.pop_back();
          return tag;
        }
        tag += static_cast<char>(c);
        if (tag.size() == 3 && tag == "!--") {
          state = InComment;
          dashes = 0;
        }
        break;
      case InComment:
        // "-->" ends a comment; a third dash starts the count again.
        if (c == '-')
          dashes = dashes == 2 ? 0 : dashes + 1;
        else if (c == '>' && dashes == 2)
          state = Outside;
        else
          dashes = 0;
        break;
    }
  }
}

void TqelXMLReader::ReadHeader() {
  if (!ReadTag().starts_with("?xml")) throw TqelInvalidXMLException();
}

bool TqelXMLReader::ReadItem(TqelXMLItem* Item, bool KeepAll) { return ReadItemAt(Item, KeepAll, 0); }

bool TqelXMLReader::ReadItemAt(TqelXMLItem* Item, bool KeepAll, int Depth) {
  if (Depth > kqelXMLMaxDepth) throw TqelInvalidXMLException();
  const Int64 start = position_;
  String tag = ReadTag();
  size_t space = tag.find(' ');
  String name = tag.substr(0, space);
  String attributes = space == String::npos ? String() : tag.substr(space);
  if (name.empty() || name[0] == '/') {
    lastName_ = name;
    return false;
  }
  const bool empty = name.back() == '/' || (!attributes.empty() && attributes.back() == '/');
  if (name.back() == '/')
    name.pop_back();
  else if (empty)
    attributes.pop_back();
  // A name keeps no other "/": "<a// b>" would be written back as an element of another name.
  if (name.find('/') != String::npos) throw TqelInvalidXMLException();
  TXMLAttrSpan marker;
  bool parked = FindXMLAttr(attributes, "ld", marker) &&
                attributes.compare(marker.ValueStart, marker.ValueEnd - marker.ValueStart, "0") == 0;
  if (parked) {
    size_t from =
        marker.NameStart > 0 && attributes[marker.NameStart - 1] == ' ' ? marker.NameStart - 1 : marker.NameStart;
    attributes.erase(from, marker.ValueEnd + 1 - from);
  }
  // The element is whole from its start tag on: a failure among its children leaves it in the
  // tree with its name and attributes, and what is read until then is written back as it was.
  Item->SetName(name);
  Item->SetText(attributes);
  if (!empty) {
    for (;;) {
      TqelXMLItem* child = Item->AddChild();
      // A child whose start tag could not be read is not left behind without a name.
      auto drop = OnFailure([child] {
        if (child->GetName().empty()) delete child;
      });
      if (!ReadItemAt(child, KeepAll, Depth + 1)) {
        delete child;
        break;
      }
    }
    if (!lastName_.empty() && !SameText(lastName_, "/" + name)) throw TqelInvalidXMLException();
  }
  if (parked && !KeepAll) {
    Item->SetUnloadable(true);
    Item->RemoveChildren();
    Item->SetOffset(start);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Writer

TqelXMLWriter::TqelXMLWriter(TStream* Stream, TStream* TempStream) : stream_(Stream), tempStream_(TempStream) {}

TqelXMLWriter::~TqelXMLWriter() = default;

void TqelXMLWriter::Flush() {
  if (!buffer_.empty()) stream_->WriteBuffer(buffer_.data(), static_cast<Integer>(buffer_.size()));
  buffer_.clear();
}

void TqelXMLWriter::WriteLine(const String& Text, int Level) {
  if (autoIndent_) buffer_.append(static_cast<size_t>(Level) * 2, ' ');
  buffer_ += Text;
  if (autoIndent_) buffer_ += "\r\n";
  if (buffer_.size() > static_cast<size_t>(kXMLBlock)) Flush();
}

void TqelXMLWriter::WriteHeader() { WriteLine(kXMLHeader, 0); }

void TqelXMLWriter::WriteItem(TqelXMLItem* Item) {
  WriteAt(Item, 0);
  Flush();
}

void TqelXMLWriter::WriteAt(TqelXMLItem* Item, int Level) {
  if (!Item->IsLoaded() && Item->IsUnloadable() && tempStream_) {
    ReadParkedItem(tempStream_, Item);
    // Parked again whatever happens to the target stream.
    auto parkAgain = Finally([Item] { Item->RemoveChildren(); });
    WriteAt(Item, Level);
    return;
  }
  const String& text = Item->GetText();
  String line = "<" + Item->GetName();
  if (!text.empty() || Item->IsUnloadable()) {
    if (text.empty() || text[0] != ' ') line += ' ';
    line += text;
    if (Item->IsUnloadable()) {
      if (!text.empty() && text.back() != ' ') line += ' ';
      line += "ld=\"0\"";
    }
  }
  // Packed children are written as they were packed: reading them back only to write them would
  // hold every page of a saved report in memory at once. Indented writing lays them out anew.
  const bool packed = Item->IsPacked() && !autoIndent_;
  if (!packed && Item->GetChildCount() == 0) {
    WriteLine(line + "/>", Level);
    return;
  }
  // The reader drops one space before ">": a text that ends in one gets it back.
  if (!text.empty() && text.back() == ' ' && !Item->IsUnloadable()) line += ' ';
  WriteLine(line + ">", Level);
  if (packed)
    WriteLine(Item->GetPackedMarkup(), Level + 1);
  else
    for (Integer i = 0; i < Item->GetChildCount(); ++i) WriteAt(Item->ChildAt(i), Level + 1);
  WriteLine("</" + Item->GetName() + ">", Level);
}

// ---------------------------------------------------------------------------------------------
// Document

TqelXMLDocument::TqelXMLDocument() : root_(new TqelXMLItem()) {}

TqelXMLDocument::~TqelXMLDocument() {
  DropTempFile();
  delete root_;
}

void TqelXMLDocument::Clear() {
  root_->RemoveChildren();
  DropTempFile();
}

void TqelXMLDocument::ReadStream(TStream* Stream, bool Partial) {
  DropTempFile();
  root_->RemoveChildren();
  root_->SetName(String());
  root_->SetText(String());
  root_->SetOffset(0);
  if (Partial) tempStream_ = Stream;
  TqelXMLReader reader(Stream);
  reader.ReadHeader();
  reader.ReadItem(root_, !Partial);
}

void TqelXMLDocument::WriteStream(TStream* Stream) {
  TqelXMLWriter writer(Stream, tempStream_);
  writer.SetAutoIndent(autoIndent_);
  writer.WriteHeader();
  writer.WriteItem(root_);
}

void TqelXMLDocument::CreateTempFile() {
  if (tempFileCreated_) return;
  String dir = tempDir_.empty() ? GetTempPath() : IncludeTrailingPathDelimiter(tempDir_);
  String name = GetTempFileName(dir, "qe");
  auto file = std::make_unique<TFileStream>(name, fmOpenReadWrite);
  // After a partial load the parked elements live in the source stream: they move into the file
  // at the same offsets, so that what is parked from now on never overwrites them.
  if (tempStream_) file->CopyFrom(tempStream_, 0);
  delete tempStream_;
  tempStream_ = file.release();
  tempFile_ = name;
  tempFileCreated_ = true;
}

void TqelXMLDocument::UnloadItem(TqelXMLItem* Item) {
  if (!Item->IsLoaded() || !Item->IsUnloadable()) return;
  CreateTempFile();
  // The element is written apart first: its own parked descendants are read from the file.
  TMemoryStream markup;
  TqelXMLWriter(&markup, tempStream_).WriteItem(Item);
  Int64 end = tempStream_->Seek(0, soEnd);
  tempStream_->WriteBuffer(markup.GetMemory(), static_cast<Integer>(markup.GetSize()));
  Item->SetOffset(end);
  Item->RemoveChildren();
}

void TqelXMLDocument::LoadItem(TqelXMLItem* Item) {
  if (!tempStream_ || !Item->IsUnloadable() || Item->IsLoaded()) return;
  ReadParkedItem(tempStream_, Item);
}

void TqelXMLDocument::DropTempFile() {
  delete tempStream_;
  tempStream_ = nullptr;
  if (tempFileCreated_) DeleteFile(tempFile_);
  tempFile_.clear();
  tempFileCreated_ = false;
}

// ---------------------------------------------------------------------------------------------
// Escaping

String EscapeXML(const String& Text) {
  String result;
  result.reserve(Text.size() + Text.size() / 8);
  AppendEscapedXML(result, Text);
  return result;
}

void AppendEscapedXML(String& Out, std::string_view Text) {
  // Runs of characters that need no reference are appended whole.
  size_t run = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    const size_t at = i;
    const char* reference = ReferenceAt(Text, i);
    if (!reference) continue;
    Out.append(Text.substr(run, at - run));
    Out += reference;
    run = i + 1;
  }
  Out.append(Text.substr(std::min(run, Text.size())));
}

void AppendEscapedXML(String& Out, std::u16string_view Text) {
  // Grown once to the most it can take, written in place, and cut to what was written.
  const size_t at = Out.size();
  Out.resize(at + EscapedXMLBound(Text));
  Out.resize(static_cast<size_t>(WriteEscapedXML(Out.data() + at, Text) - Out.data()));
}

size_t EscapedXMLBound(std::u16string_view Text) {
  // A reference is five bytes, other ASCII one, and a unit from U+0800 on (a surrogate too: a
  // pair is four bytes, one alone the three of U+FFFD) three.
  size_t size = Text.size();
  for (const char16_t unit : Text) {
    if (unit < 0x80)
      size += kXMLPlainASCII[unit] ? 0 : 4;
    else
      size += unit < 0x800 ? 1 : 2;
  }
  return size;
}

char* WriteEscapedXML(char* Out, std::u16string_view Text) {
  // As WideToUtf8 encodes: a surrogate without its partner becomes U+FFFD.
  for (size_t i = 0; i < Text.size(); ++i) {
    const char16_t unit = Text[i];
    if (unit < 0x80) {
      if (kXMLPlainASCII[unit]) {
        *Out++ = static_cast<char>(unit);
        continue;
      }
      for (const char* reference = ReferenceAt(Text, i); *reference; ++reference) *Out++ = *reference;
    } else {
      const bool pair = IsHighSurrogate(unit) && i + 1 < Text.size() && IsLowSurrogate(Text[i + 1]);
      Out += EncodeUtf8(pair ? JoinSurrogates(unit, Text[++i]) : char32_t(unit), Out);
    }
  }
  return Out;
}

String UnescapeXML(const String& Text) {
  if (Text.find('&') == String::npos) return Text;
  String result;
  result.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '&') {
      result += Text[i];
      continue;
    }
    if (i + 2 < Text.size() && Text[i + 1] == '#') {
      size_t semicolon = Text.find(';', i + 2);
      if (semicolon != String::npos) {
        result += static_cast<char>(StrToInt(Text.substr(i + 2, semicolon - i - 2)) & 0xFF);
        i = semicolon;
        continue;
      }
    } else if (Text.compare(i + 1, 5, "quot;") == 0) {
      result += '"';
      i += 5;
      continue;
    }
    result += '&';
  }
  return result;
}

String ValueToXML(const Variant& Value) {
  switch (VarType(Value)) {
    case varSmallint:
    case varInteger:
    case varByte: return IntToStr(Value.AsInt64());
    case varSingle:
    case varDouble:
    case varCurrency: return FloatToStr(Value.AsDouble());
    case varDate: return DateToStr(Value.AsDateTime());
    case varOleStr:
    case varString: return EscapeXML(Value.AsString());
    case varBoolean: return Value.AsBoolean() ? "1" : "0";
    default: return String();
  }
}
