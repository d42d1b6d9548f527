#pragma once
// The report engine's own XML layer: report designs and prepared pages are stored with it.
//
// It reads and writes the narrow subset of XML that the engine itself writes: elements whose
// attributes are kept as one raw text (values stay escaped inside it), text between tags skipped,
// no namespaces, CDATA sections or entity declarations. Bytes pass through unchanged; a caller
// that needs UTF-8 encodes before handing text over.
//
// A document can park the children of an element marked unloadable in a temporary file ("qe"
// prefix, in the document's TempDir or the system's) and bring them back on demand; such
// elements are written with the marker ` ld="0"`.
//
// What the writer writes reads back as the same tree: an attribute text that ends in a space
// keeps it (the reader drops one space before ">"), and an element name holding a "/" other than
// the one closing an empty element is malformed.
//
// Malformed input raises TqelInvalidXMLException "Invalid file format"; what was read until then
// stays attached to the root, each element with its name and attributes, and is written back so
// that it reads the same. Elements nest at most kqelXMLMaxDepth levels, so a hostile file
// cannot exhaust the stack.

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/Streams.h"
#include "platform/rtl/System.h"
#include "platform/rtl/Variant.h"

constexpr int kqelXMLMaxDepth = 256;

class TqelInvalidXMLException : public Exception {
public:
  TqelInvalidXMLException() : Exception("Invalid file format") {}
};

// A plain object, not a TObject: prepared pages make and free a hundred thousand of them in a
// pass, nothing names one through the script's object table, and so none needs to pass the hook
// that hears every object freed. For the same reason each thread keeps the storage of elements
// it freed and makes its next elements in it.
class TqelXMLItem final {
public:
  TqelXMLItem() = default;
  TqelXMLItem(const TqelXMLItem&) = delete;
  TqelXMLItem& operator=(const TqelXMLItem&) = delete;
  // Frees the children and leaves the parent's list.
  ~TqelXMLItem();

  static void* operator new(size_t Size);
  static void operator delete(void* Block, size_t Size) noexcept;

  // A new element appended to the children (empty name and attribute text).
  TqelXMLItem* AddChild();
  // Appends an existing element, taking it out of its old parent's list first.
  void AppendItem(TqelXMLItem* Item);
  // As AppendItem, then moves it to Index.
  void InsertItemAt(Integer Index, TqelXMLItem* Item);
  TqelXMLItem* ChildAt(Integer Index) const;  // EListError when out of range
  Integer GetChildCount() const { return static_cast<Integer>(Children().size()); }
  // Room for Count children, so that adding that many makes no further allocation.
  void ReserveChildren(Integer Count) { Children().reserve(static_cast<size_t>(std::max<Integer>(Count, 0))); }
  // The first child of that name (ignoring case), or -1 / a new child of that name.
  Integer IndexOfName(const String& Name) const;
  TqelXMLItem* ChildByName(const String& Name);
  Integer IndexOfItem(const TqelXMLItem* Item) const;
  // Frees the children; an unloadable element is then marked not loaded.
  void RemoveChildren();
  // Keeps the children as their markup (as the writer writes them, without indentation), deflated,
  // in one text and frees them: a prepared page then costs a fraction of its markup's bytes
  // instead of an element with its own texts for every object on it. Whatever asks for the children reads them back
  // first, so a packed element reads, changes and is written as before. Elements with an
  // unloadable descendant stay as they are (reading back would lose the marker).
  void Pack();
  bool IsPacked() const { return !packed_.empty(); }
  // The children's markup while packed, else "".
  String GetPackedMarkup() const;
  // A packed element's copy (name, attribute text and children read from the markup) with no
  // parent; the element itself stays packed. Raises as reading the children does.
  std::unique_ptr<TqelXMLItem> UnpackedCopy() const;

  // Attributes by name, ignoring case; names are matched only where an attribute starts, never
  // inside a value. GetAttr answers the unescaped value ("" when absent); SetAttr replaces the
  // value in place (keeping the order) or appends the attribute.
  String GetAttr(const String& Name) const;
  void SetAttr(const String& Name, const String& Value);

  const String& GetName() const { return name_; }
  void SetName(const String& Value) { name_ = Value; }
  void SetName(String&& Value) { name_ = std::move(Value); }
  // The attribute text as it stands inside the start tag.
  const String& GetText() const { return text_; }
  void SetText(String Value) { text_ = std::move(Value); }
  TqelXMLItem* GetParent() const { return parent_; }
  bool IsLoaded() const { return loaded_; }
  void SetLoaded(bool Value) { loaded_ = Value; }
  bool IsUnloadable() const { return unloadable_; }
  void SetUnloadable(bool Value) { unloadable_ = Value; }
  // Where the element's markup starts in the document's temporary stream while it is parked.
  Int64 GetOffset() const { return offset_; }
  void SetOffset(Int64 Value) { offset_ = Value; }

private:
  void Detach();
  void FreeChildren();
  // Appends the children packed in Packed.
  void ReadPackedChildren(const String& Packed);
  bool HasUnloadableDescendant() const;
  // The children, read back first when packed.
  std::vector<TqelXMLItem*>& Children() const;

  Int64 offset_ = 0;
  // Mutable: a packed element reads its children back when a reader first asks for them.
  mutable std::vector<TqelXMLItem*> children_;
  mutable String packed_;
  bool loaded_ = true;
  String name_;
  TqelXMLItem* parent_ = nullptr;
  String text_;
  bool unloadable_ = false;
};

// Reads elements from a stream in blocks of 4096 bytes. When destroyed it puts the stream just
// after the last byte it consumed.
class TqelXMLReader : public TObject {
public:
  explicit TqelXMLReader(TStream* Stream);
  ~TqelXMLReader() override;

  // Reads the first tag, whose name must start with "?xml".
  void ReadHeader();
  // Reads one element with its children into Item; false when an end tag or the end of the
  // stream came instead. An element marked ` ld="0"` is read whole but, unless KeepAll, parked:
  // its children are dropped and its offset set to where its markup starts.
  bool ReadItem(TqelXMLItem* Item, bool KeepAll);
  void SeekTo(Int64 Position);
  Int64 GetPosition() const { return position_; }

private:
  bool ReadItemAt(TqelXMLItem* Item, bool KeepAll, int Depth);
  int NextByte();
  // The next tag's text (name and attributes); "" at the end of the stream outside a tag.
  String ReadTag();

  TStream* stream_;
  std::vector<char> buffer_;
  Integer fill_ = 0;
  Integer index_ = 0;
  Int64 position_ = 0;
  Int64 size_ = 0;
  String lastName_;
};

// Writes elements to a stream, flushing whenever more than 4096 characters are collected.
class TqelXMLWriter : public TObject {
public:
  // TempStream: where parked elements are read back from while they are written (may be null).
  TqelXMLWriter(TStream* Stream, TStream* TempStream);
  ~TqelXMLWriter() override;

  void WriteHeader();
  void WriteItem(TqelXMLItem* Item);
  bool IsAutoIndent() const { return autoIndent_; }
  void SetAutoIndent(bool Value) { autoIndent_ = Value; }

private:
  void WriteAt(TqelXMLItem* Item, int Level);
  void WriteLine(const String& Text, int Level);
  void Flush();

  TStream* stream_;
  TStream* tempStream_;
  String buffer_;
  bool autoIndent_ = false;
};

class TqelXMLDocument : public TObject {
public:
  TqelXMLDocument();
  ~TqelXMLDocument() override;

  TqelXMLItem* GetRoot() const { return root_; }
  bool IsAutoIndent() const { return autoIndent_; }
  void SetAutoIndent(bool Value) { autoIndent_ = Value; }
  const String& GetTempDir() const { return tempDir_; }
  void SetTempDir(const String& Value) { tempDir_ = Value; }
  const String& GetTempFile() const { return tempFile_; }

  // Empties the tree and drops the temporary file.
  void Clear();
  // Reads the header and the root element. With Partial, elements marked ` ld="0"` stay parked in
  // Stream, which the document then owns; otherwise the stream is only read.
  void ReadStream(TStream* Stream, bool Partial);
  // The header line and the whole tree (parked elements included, read back for the purpose).
  void WriteStream(TStream* Stream);
  // Parks an unloadable, loaded element's children in the temporary file.
  void UnloadItem(TqelXMLItem* Item);
  // Brings a parked element's children back; its attributes stay as they are in memory.
  void LoadItem(TqelXMLItem* Item);
  // Frees the temporary stream and deletes the temporary file.
  void DropTempFile();

private:
  void CreateTempFile();

  bool autoIndent_ = false;
  TqelXMLItem* root_;
  String tempDir_;
  String tempFile_;
  TStream* tempStream_ = nullptr;
  bool tempFileCreated_ = false;
};

// The six characters LF, CR, ", &, <, > as numeric references "&#n;" ("&quot;" counts as one
// quote). Every "&" is escaped, so no text reads back as something else.
String EscapeXML(const String& Text);
// The same, appended to Out: the stored differences of prepared pages are written into one text.
void AppendEscapedXML(String& Out, std::string_view Text);
// The same for UTF-16 text, appended as UTF-8 (as WideToUtf8 encodes it) without a copy between.
void AppendEscapedXML(String& Out, std::u16string_view Text);
// The most bytes AppendEscapedXML appends for Text (exactly as many unless Text holds "&quot;" or
// surrogates), and those bytes written at Out, which has that room, answering their end: a text
// made of several pieces grows once and is written in place.
size_t EscapedXMLBound(std::u16string_view Text);
char* WriteEscapedXML(char* Out, std::u16string_view Text);
// Numeric references and "&quot;" back to characters; a reference without ";" stays as it is.
// Digits that are no number raise EConvertError.
String UnescapeXML(const String& Text);
// A variant as attribute text: integers in decimal, floats and dates in the locale's form,
// strings escaped, Booleans "1"/"0", anything else empty.
String ValueToXML(const Variant& Value);
