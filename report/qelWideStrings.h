#pragma once
// TWideStrings: the list of UTF-16 lines that holds a text object's memo and the wrapped lines of
// the text layout. Each line carries an object reference it does not own. The lines travel
// through form descriptions as "UTF8" (and are read from the older "Strings").

#include <cstdint>
#include <vector>

#include "platform/rtl/Persistent.h"

class TStream;
class TReader;
class TWriter;

class TWideStrings : public TPersistent {
  VCL_DECLARE_CLASS(TWideStrings, TPersistent)
public:
  Integer GetCount() const { return static_cast<Integer>(items_.size()); }
  // Empty out of range.
  WideString GetString(Integer Index) const;
  // The line itself, without a copy, for as long as the lines stay as they are; out of range
  // raises EStringListError "Wide String Out of Bounds".
  const WideString& GetLine(Integer Index) const;
  // Replaces a line, or appends at Index = Count; any other index raises EStringListError
  // "Wide String Out of Bounds".
  void SetString(Integer Index, const WideString& S);
  // nil out of range; setting out of range is ignored.
  TObject* GetObject(Integer Index) const;
  void SetObject(Integer Index, TObject* Obj);

  Integer Add(const WideString& S) { return AddObject(S, nullptr); }
  Integer AddObject(const WideString& S, TObject* Obj);
  void AddStrings(const TWideStrings* Other);
  // A bad index raises EListError as the platform's lists do.
  void Delete(Integer Index);
  // Puts a line before Index; Index = Count appends. Any other index raises EStringListError
  // "Wide String Out of Bounds".
  void Insert(Integer Index, const WideString& S);
  void Clear() {
    items_.clear();
    ++changes_;
  }
  // The first line equal code unit by code unit, or -1.
  Integer IndexOf(const WideString& S) const;
  // Grows with every change to the lines or their objects: whoever keeps a copy of them knows,
  // without comparing, whether it still holds.
  uint64_t GetChangeCount() const { return changes_; }

  // Every line followed by CR LF, the last one too.
  WideString GetText() const;
  // Whether GetText would give S, without making it.
  bool IsText(const WideString& S) const;
  // Lines end at NUL, LF, CR or U+2028; CR LF (and a following U+2028) counts as one break, and
  // a break at the very end adds no empty line.
  void SetText(const WideString& S);
  // SetText(S) that gives a text of one line S's own room, handing S the room of the line it
  // replaces instead of copying into it: S is left holding some text, to be cleared and filled
  // again (a text object sets its lines on every row it prints).
  void ExchangeText(WideString& S);

  void LoadFromFile(const String& FileName);
  // UTF-16 little endian after a mark FF FE; anything else is 8-bit text (UTF-8, or code page
  // 936 when it is not).
  void LoadFromStream(TStream* Stream);
  // The mark FF FE, then the stream form (nothing at all for an empty list).
  void SaveToFile(const String& FileName) const;
  // The text as UTF-16 little endian, without a mark.
  void SaveToStream(TStream* Stream) const;

  // From another TWideStrings or an 8-bit TStrings; anything else is the platform's assign error.
  void Assign(TPersistent* Source) override;
  // Another list's lines and objects, into the lines there are: a text object saves and restores
  // its lines on every row it prints.
  void AssignLines(const TWideStrings& Source) {
    items_ = Source.items_;
    ++changes_;
  }
  // The two lists' lines and objects change places, copying no line: a text object keeps its
  // design's lines aside this way while a printed copy shows in their place.
  void SwapLines(TWideStrings& Other) {
    items_.swap(Other.items_);
    ++changes_;
    ++Other.changes_;
  }

protected:
  void AssignTo(TPersistent* Dest) override;
  void DefineProperties(TFiler* Filer) override;

private:
  struct TItem {
    WideString Text;
    TObject* Object = nullptr;
  };
  void ReadUtf8Lines(TReader* Reader);
  void WriteUtf8Lines(TWriter* Writer) const;
  // "Strings": the older form, and the lines the "UTF8" form would change, as they stand.
  void ReadStrings(TReader* Reader);
  void WriteStrings(TWriter* Writer) const;

  std::vector<TItem> items_;
  uint64_t changes_ = 0;
};
