#pragma once
// Lists of strings: TStrings is the abstract interface every string list of the component model
// offers (list boxes, memo lines, combo items, ...), TStringList the concrete list with sorting,
// duplicates handling and change events.
//
// Text forms:
// - Text: every line followed by CR LF; setting it splits on CR LF, LF or CR (a final line break
//   does not start another line).
// - CommaText: items separated by ','; an item holding a space, a control character, ',' or '"'
//   is enclosed in '"' with inner '"' doubled; a list of one empty item is "". Reading splits on
//   ',' and on runs of blanks outside quotes; blanks around items are dropped.
// - DelimitedText: the same with Delimiter and QuoteChar; with StrictDelimiter only Delimiter
//   splits, blanks are kept and only items holding Delimiter or QuoteChar are quoted. Without
//   StrictDelimiter, a blank or control Delimiter also gets empty items quoted.
//   Writing and reading back gives the same items when Delimiter and QuoteChar differ and,
//   without StrictDelimiter, QuoteChar is neither a blank nor a control character.
// - Name=value lines: the name is the text before the first NameValueSeparator.
//
// Files and streams (LoadFromFile/LoadFromStream with TTextEncoding::Auto):
// - a UTF-8 byte-order mark (EF BB BF): UTF-8, the mark dropped;
// - a UTF-16 little-endian mark (FF FE): UTF-16LE;
// - otherwise bytes that are valid UTF-8 are taken as UTF-8, and any other bytes as the ANSI code
//   page 936 (GBK) - files written by the system's Windows predecessor.
// Malformed bytes read as UTF-8 (after a mark, or with TTextEncoding::UTF8) become U+FFFD.
// Saving writes UTF-8 without a mark unless another encoding is asked for (UTF-16LE is written
// with its mark) or the text itself starts with U+FEFF, which then follows a mark so that it
// survives reading. SaveToFile replaces the file atomically: a failed save leaves the old file.

#include <functional>
#include <vector>

#include "platform/rtl/Events.h"
#include "platform/rtl/Persistent.h"

class TStream;

enum class TTextEncoding { Auto, UTF8, UTF16LE, ANSI };

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings : public TPersistent {
  VCL_DECLARE_CLASS(TStrings, TPersistent)
public:
  // ---- the core that every list implements ----
  virtual Integer GetCount() const = 0;
  virtual String Get(Integer Index) const = 0;
  virtual TObject* GetObject(Integer Index) const { return nullptr; }
  virtual void Put(Integer Index, const String& S);
  virtual void PutObject(Integer Index, TObject* AObject) {}
  virtual void Clear() = 0;
  virtual void Delete(Integer Index) = 0;
  virtual void InsertObject(Integer Index, const String& S, TObject* AObject) = 0;

  // ---- built on the core ----
  virtual Integer Add(const String& S);
  virtual Integer AddObject(const String& S, TObject* AObject);
  void Append(const String& S) { Add(S); }
  void Insert(Integer Index, const String& S) { InsertObject(Index, S, nullptr); }
  void AddStrings(const TStrings* Strings);
  void Assign(TPersistent* Source) override;
  // Same count and the same strings in the same order (objects are not compared).
  bool Equals(const TStrings* Strings) const;
  virtual void Exchange(Integer Index1, Integer Index2);
  virtual void Move(Integer CurIndex, Integer NewIndex);
  virtual Integer IndexOf(const String& S) const;
  Integer IndexOfName(const String& Name) const;
  Integer IndexOfObject(TObject* AObject) const;

  String GetStrings(Integer Index) const { return Get(Index); }
  void SetStrings(Integer Index, const String& S) { Put(Index, S); }
  String operator[](Integer Index) const { return Get(Index); }
  TObject* GetObjects(Integer Index) const { return GetObject(Index); }
  void SetObjects(Integer Index, TObject* AObject) { PutObject(Index, AObject); }

  String GetNames(Integer Index) const;
  String GetValues(const String& Name) const;
  // An empty value removes the line.
  void SetValues(const String& Name, const String& Value);
  String GetValueFromIndex(Integer Index) const;
  void SetValueFromIndex(Integer Index, const String& Value);
  char GetNameValueSeparator() const { return nameValueSeparator_; }
  void SetNameValueSeparator(char Value) { nameValueSeparator_ = Value; }

  virtual String GetText() const;
  virtual void SetText(const String& Value);
  String GetCommaText() const;
  void SetCommaText(const String& Value);
  String GetDelimitedText() const;
  void SetDelimitedText(const String& Value);
  char GetDelimiter() const { return delimiter_; }
  void SetDelimiter(char Value) { delimiter_ = Value; }
  char GetQuoteChar() const { return quoteChar_; }
  void SetQuoteChar(char Value) { quoteChar_ = Value; }
  bool GetStrictDelimiter() const { return strictDelimiter_; }
  void SetStrictDelimiter(bool Value) { strictDelimiter_ = Value; }

  // Nested calls count; SetUpdateState(true) runs on the outermost BeginUpdate and
  // SetUpdateState(false) on the matching EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  Integer GetUpdateCount() const { return updateCount_; }

  void LoadFromFile(const String& FileName, TTextEncoding Encoding = TTextEncoding::Auto);
  // Reads from the stream's position to its end.
  virtual void LoadFromStream(TStream* Stream, TTextEncoding Encoding = TTextEncoding::Auto);
  void SaveToFile(const String& FileName, TTextEncoding Encoding = TTextEncoding::UTF8) const;
  void SaveToStream(TStream* Stream, TTextEncoding Encoding = TTextEncoding::UTF8) const;

protected:
  virtual void SetUpdateState(bool Updating) {}
  // How two strings compare for IndexOf, IndexOfName and Values: case-insensitively
  // (AnsiCompareText) unless a list says otherwise.
  virtual int CompareStrings(const String& S1, const String& S2) const;
  [[noreturn]] static void Error(const String& Message);
  [[noreturn]] static void IndexError(Integer Index);

private:
  String JoinDelimited(char delimiter, char quote, bool strict) const;
  void SplitDelimited(const String& value, char delimiter, char quote, bool strict);

  Integer updateCount_ = 0;
  char delimiter_ = ',';
  char quoteChar_ = '"';
  char nameValueSeparator_ = '=';
  bool strictDelimiter_ = false;
};

class TStringList;
// Compares the items at two indexes of List: < 0, 0 or > 0.
using TStringListSortCompare = std::function<int(TStringList* List, Integer Index1, Integer Index2)>;

class TStringList : public TStrings {
  VCL_DECLARE_CLASS(TStringList, TStrings)
public:
  // An owning list deletes the objects of the lines it deletes or clears (replacing an object
  // with SetObjects does not delete the old one).
  explicit TStringList(bool AOwnsObjects = false) : ownsObjects_(AOwnsObjects) {}
  ~TStringList() override;

  Integer GetCount() const override { return static_cast<Integer>(items_.size()); }
  String Get(Integer Index) const override;
  TObject* GetObject(Integer Index) const override;
  // A sorted list refuses Put with EStringListError "Operation not allowed on sorted list".
  void Put(Integer Index, const String& S) override;
  void PutObject(Integer Index, TObject* AObject) override;
  void Clear() override;
  void Delete(Integer Index) override;
  // A sorted list refuses inserting at an index: EStringListError "Operation not allowed on
  // sorted list"; Add and AddObject insert at the sorted position.
  void InsertObject(Integer Index, const String& S, TObject* AObject) override;
  Integer AddObject(const String& S, TObject* AObject) override;
  Integer Add(const String& S) override { return AddObject(S, nullptr); }
  void Exchange(Integer Index1, Integer Index2) override;
  // A sorted list refuses Move (EStringListError "Operation not allowed on sorted list").
  void Move(Integer CurIndex, Integer NewIndex) override;
  Integer IndexOf(const String& S) const override;
  // Joined straight from the lines held, in room reserved once: a script joins its source on
  // every compile.
  String GetText() const override;

  // Binary search of a sorted list: true when S is listed, with Index at its first occurrence;
  // otherwise false with Index where S would be inserted.
  virtual bool Find(const String& S, Integer& Index) const;
  // Sorts an unsorted list once (a sorted list is already in order).
  virtual void Sort();
  // Stable sort of an unsorted list by Compare; a sorted list raises EStringListError
  // "Operation not allowed on sorted list".
  virtual void CustomSort(const TStringListSortCompare& Compare);

  bool GetSorted() const { return sorted_; }
  void SetSorted(bool Value);
  // What a sorted list does when a string already listed is added again: dupIgnore returns the
  // existing index, dupError raises EStringListError "String list does not allow duplicates",
  // dupAccept adds it.
  TDuplicates GetDuplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates Value) { duplicates_ = Value; }
  // false (the default): comparisons ignore case (AnsiCompareText); true: AnsiCompareStr.
  bool GetCaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool Value);
  bool GetOwnsObjects() const { return ownsObjects_; }
  void SetOwnsObjects(bool Value) { ownsObjects_ = Value; }

  // OnChanging fires before and OnChange after every change, except while an update is open:
  // then OnChanging fires once at the outermost BeginUpdate and OnChange once at its EndUpdate.
  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }
  TNotifyEvent GetOnChanging() const { return onChanging_; }
  void SetOnChanging(const TNotifyEvent& Value) { onChanging_ = Value; }

protected:
  virtual void Changed();
  virtual void Changing();
  void SetUpdateState(bool Updating) override;
  int CompareStrings(const String& S1, const String& S2) const override;

private:
  TNotifyEvent onChanging_;
  TNotifyEvent onChange_;
  struct Item {
    String text;
    TObject* object;
  };
  void CheckIndex(Integer Index) const;
  void InsertItem(Integer Index, const String& S, TObject* AObject);
  bool SortsAfterLast(const String& S) const;
  void SortItems();

  std::vector<Item> items_;
  TDuplicates duplicates_ = dupIgnore;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  bool ownsObjects_;
};
