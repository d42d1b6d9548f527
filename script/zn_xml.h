#pragma once
// The script engine's own small XML layer: a tree of elements with their attribute text, which
// holds the language grammars and the intermediate programs the grammar interpreter writes.
// Character data between tags is never kept. Attribute values are stored encoded inside Text
// and are read and written through GetProp and SetProp.

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Object.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Types.h"
#include "script/zn_types.h"

// Encodes a value for an attribute: line feed, carriage return, double quote, "<", ">" and "&"
// become character references ("&#10;"), everything else stays as it is. "&" is always encoded,
// so a value that itself holds a reference ("&#65;") reads back as written.
String StrToXML(const String& Value);
// Appends Value to Out encoded as StrToXML encodes it.
void AppendXML(String& Out, const String& Value);
// Decodes an attribute value: "&#" + decimal code + ";" becomes that character (UTF-8),
// "&quot;" a double quote; anything else, a lone "&" included, stays. A reference whose digits
// are no number raises EConvertError; a reference without ";" stays as it is.
String XMLToStr(String Value);
// Appends a source position as an intermediate program writes it: "line:column" (X the column,
// Y the line).
void AppendSourcePos(String& Out, TPoint Pos);

// The elements of an intermediate program that the program builder tells apart. An item knows
// its kind from the moment it is named, so the builder's many tests of what an element is
// compare a number, not a name. Every other name is Other.
enum class TznILKind : Byte {
  Other,
  Addr,
  Array,
  AssignStmt,
  Break,
  CallStmt,
  CaseSelector,
  CaseStmt,
  CatchesBreak,
  CompoundStmt,
  Const,
  Continue,
  CppForStmt,
  Delete,
  DownTo,
  Dsgn,
  ElseStmt,
  ExceptStmt,
  Exit,
  Expr,
  FinallyStmt,
  ForStmt,
  Function,
  Ident,
  IfStmt,
  Init,
  Inverse,
  Modificator,
  Name,
  New,
  Node,
  Number,
  Op,
  Parameters,
  Procedure,
  Range,
  RepeatStmt,
  Return,
  Set,
  String,
  ThenStmt,
  TryStmt,
  Type,
  Types,
  Uses,
  Var,
  VarParam,
  VarParams,
  VbForStmt,
  WhileStmt,
  With,
};
// The kind of an element named Name, its letters compared ignoring ASCII case.
TznILKind ILKindOf(std::string_view Name);

// A name that many elements take, as a grammar gives it. It carries a number that no other name
// ever has (copies share it), so an element named from it knows it still holds the name without
// comparing text: a program is written again and again into the elements of the one before.
class TznXMLName {
public:
  explicit TznXMLName(String Text = String());
  const String& GetText() const { return text_; }
  bool IsEmpty() const { return text_.empty(); }
  Int64 GetId() const { return id_; }

private:
  String text_;
  Int64 id_;
};

class TznXMLItem : public TObject {
  VCL_DECLARE_CLASS(TznXMLItem, TObject)
public:
  TznXMLItem() = default;
  // Frees the children, then leaves the parent's list.
  ~TznXMLItem() override;

  const String& GetName() const { return name_; }
  // What the name makes the item in an intermediate program.
  TznILKind GetKind() const { return kind_; }
  // Assigned into the room the item already has (a reused item takes a new text without
  // allocating). Inline: an element reused for the same construct mostly keeps the name it had,
  // and the grammar interpreter names every element of every program it writes.
  void SetName(const String& Value) {
    if (name_ != Value) Rename(Value);
  }
  // SetName from a shared name; an item named from the same name last, and not renamed since,
  // is left as it is.
  void SetName(const TznXMLName& Value) {
    if (nameId_ == Value.GetId()) return;
    SetName(Value.GetText());
    nameId_ = Value.GetId();
  }
  // The raw attribute text: everything after the name inside the tag, values encoded.
  const String& GetText() const;
  void SetText(const String& Value);
  // Gives the item the attributes an element of an intermediate program has, as values rather
  // than text: Text (when given) becomes the attribute text, Pos the attribute pos and Pos1 (when
  // its line is not 0) the attribute pos1. The grammar interpreter writes thousands of elements
  // whose attributes are mostly only read back by the program builder, so the attribute text is
  // written from these values only when it is asked for; GetProp answers from them directly.
  // Inline, as SetName: it is called for every element of every program.
  void SetMarks(const String* Text, TPoint Pos, TPoint Pos1) {
    marked_ = true;
    textWritten_ = false;
    hasMarkText_ = Text != nullptr;
    // Into the room of the text before; without a text it is empty, as GetTextProp answers.
    if (Text)
      markText_.assign(*Text);
    else
      markText_.clear();
    pos_ = Pos;
    pos1_ = Pos1;
  }
  // For the caller's use; copied by Assign, never interpreted.
  Integer GetData() const { return data_; }
  void SetData(Integer Value) { data_ = Value; }
  TznXMLItem* GetParent() const { return parent_; }

  // Frees every child.
  void Clear();
  // Takes the children from index From on, with their descendants, out of the tree into Into, in
  // document order, each without parent or children and keeping its name, text and the room they
  // had, for a caller that builds trees again and again to reuse instead of allocating.
  void ReleaseDescendants(std::vector<std::unique_ptr<TznXMLItem>>& Into, Integer From = 0);
  Integer GetCount() const { return static_cast<Integer>(children_.size()); }
  // The child at Index; an index out of range raises EListError. Inline: the program builder
  // walks every child of a program this way.
  TznXMLItem* GetItem(Integer Index) const {
    if (static_cast<size_t>(Index) >= children_.size()) RaiseIndexError(Index);
    return children_[static_cast<size_t>(Index)];
  }
  // The children in order, for a reader that walks them all without index checks.
  const std::vector<TznXMLItem*>& GetItems() const { return children_; }
  // A new empty child at the end.
  TznXMLItem* Add();
  // Appends Item, taking it from its previous parent (an item already here moves to the end).
  void AddItem(TznXMLItem* Item);
  // AddItem, then moves the item to Index.
  void InsertItem(Integer Index, TznXMLItem* Item);
  // The index of the first child named Name (ignoring case), or -1.
  Integer Find(const String& Name) const;
  // The child Find names; a missing one is appended, empty, so the result is never null.
  TznXMLItem* FindItem(const String& Name);
  // The topmost item above this one (this item when it has no parent).
  TznXMLItem* GetRoot();
  // The decoded value of attribute Name, or "" when it is absent.
  String GetProp(std::string_view Name) const;
  // GetProp("text") without a copy: the program builder reads the text of nearly every element.
  // An element the grammar interpreter wrote answers with the text it keeps; any other decodes
  // its attribute anew at each call. The answer holds until the item is changed or asked again.
  const String& GetTextProp() { return marked_ ? markText_ : DecodeTextProp(); }
  // The positions the attributes pos and pos1 hold (an expression's start and end), read
  // without writing them as text first.
  TznSourcePos GetPos() const { return marked_ ? TznSourcePos(pos_.Y, pos_.X) : ParsedPos("pos"); }
  TznSourcePos GetEndPos() const;
  // Sets attribute Name; an existing attribute keeps its place among the others.
  void SetProp(const String& Name, const String& Value);
  // A deep copy of Item's name, text, data and descendants (Item null: the children go only).
  void Assign(const TznXMLItem* Item);

private:
  // Which child comes first for each name (ignoring case), kept for items with many children so
  // that Find does not compare every name: a program's thousands of declarations are found by
  // name one by one as they are built.
  using TNameIndex = std::unordered_map<String, Integer, TAnsiTextHash, TAnsiTextEqual>;

  [[noreturn]] static void RaiseIndexError(Integer Index);
  // GetTextProp of an item without marks: its attribute text decoded into markText_.
  const String& DecodeTextProp();
  // SetName for a name that differs from the one the item has.
  void Rename(const String& Value);
  // The position the attribute Name holds as text.
  TznSourcePos ParsedPos(std::string_view Name) const;
  void Detach(TznXMLItem* Child);
  // A child was appended (or the last child renamed): the index, if any, learns of it.
  void IndexLast() const;
  // The children changed otherwise: the index is built anew when it is next needed.
  void DropIndex() const { index_.reset(); }

  // The attribute text is written from the marks when it is next asked for.
  void WriteMarks() const;

  String name_;
  Int64 nameId_ = 0;  // the TznXMLName the name was set from last; 0: none, or renamed since
  mutable String text_;
  // Set by SetMarks until the attributes change otherwise; the attribute text is then written
  // from them, and is up to date while textWritten_.
  bool marked_ = false;
  mutable bool textWritten_ = false;
  bool hasMarkText_ = false;
  TznILKind kind_ = TznILKind::Other;
  // The text mark; an item without marks decodes its attribute text into it for GetTextProp.
  String markText_;
  TPoint pos_, pos1_;
  Integer data_ = 0;
  TznXMLItem* parent_ = nullptr;
  std::vector<TznXMLItem*> children_;  // owned
  mutable std::unique_ptr<TNameIndex> index_;
};

// Reads elements from a stream, between the position and the size the stream has when the reader
// is created. Malformed input raises "Invalid file format"; elements nested deeper than
// kMaxDepth raise an error too, instead of exhausting the stack. When the reader goes, the
// stream stands just after the last byte it consumed.
class TznXMLReader : public TObject {
  VCL_DECLARE_CLASS(TznXMLReader, TObject)
public:
  static constexpr Integer kMaxDepth = 4096;

  explicit TznXMLReader(TStream* Stream);
  ~TznXMLReader() override;
  // Reads the header tag, which must begin with "?xml".
  void ReadHeader();
  // Reads one element with its descendants into Item; false when a closing tag or the end of the
  // stream came instead (Item then holds that tag).
  bool ReadItem(TznXMLItem* Item, Integer Depth = 0);

private:
  bool ReadChar(char& C);
  String ReadTag();
  void SkipComment();

  TStream* stream_;
  Int64 size_, position_;
  char buffer_[4096];
  Integer count_ = 0, index_ = 0;
};

// Writes elements into a stream; with AutoIndent each line ends in CR LF and is indented two
// blanks per level, without it everything stands on one line.
class TznXMLWriter : public TObject {
  VCL_DECLARE_CLASS(TznXMLWriter, TObject)
public:
  TznXMLWriter(TStream* Stream, bool AutoIndent);
  ~TznXMLWriter() override;
  void WriteHeader();
  void WriteItem(const TznXMLItem* Item, Integer Level = 0);
  // Writes what is pending.
  void Flush();

private:
  void WriteLine(const String& Line, Integer Level);

  TStream* stream_;
  bool autoIndent_;
  String pending_;
};

class TznXMLDocument : public TObject {
  VCL_DECLARE_CLASS(TznXMLDocument, TObject)
public:
  TznXMLDocument();
  ~TznXMLDocument() override;

  TznXMLItem* GetRoot() const { return root_; }
  bool GetAutoIndent() const { return autoIndent_; }
  void SetAutoIndent(bool Value) { autoIndent_ = Value; }

  // Clears the root, reads the header and the document element into the root itself. What was
  // read before an error stays in the tree.
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream) const;
  void LoadFromFile(const String& FileName);
  void SaveToFile(const String& FileName) const;

private:
  TznXMLItem* root_;
  bool autoIndent_ = false;
};
