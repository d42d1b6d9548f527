#pragma once
// Settings files of sections and name=value lines:
//
//   ; a comment
//   [Section]
//   Name=Value
//
// Sections and names ignore case (AnsiSameText); blanks around names and values are dropped.
// Comment lines (';'), blank lines and other lines without '=' are kept where they are when a
// file is rewritten; the first of two equal sections or names is the one read and written.
// Files are read with the text rules of TStrings (UTF-8 with or without a mark, UTF-16LE with its
// mark, otherwise code page 936) and written as UTF-8 with CR LF line ends, atomically.
//
// Typed values are stored as text: integers in decimal (reading also takes "$1F" and "0x1F"),
// Booleans as "1"/"0" (any non-zero integer reads as true), floats with '.' as the decimal
// point whatever the locale (reading also takes the locale's separator), dates as
// "YYYY-MM-DD", times as "HH:MM:SS", date-times as "YYYY-MM-DD HH:MM:SS" (reading also takes the
// locale's short date format), binary data as upper-case hexadecimal pairs. A value that is
// missing or does not read as its type gives the default - except binary data, whose malformed
// text raises EConvertError.

#include <memory>
#include <string_view>

#include "platform/rtl/StringList.h"

class TStream;

// The hexadecimal form of binary data in settings files: two upper-case digits per byte.
// HexToBin takes either case and fails (false) on anything else.
String BinToHex(std::string_view Bytes);
bool HexToBin(std::string_view Hex, String& Bytes);

// Calling an operation that a class leaves to its descendants, on an instance of that class.
VELMORA_EXCEPTION(EAbstractError, Exception)

// The base of the settings files. It can be created (it keeps its file name), but only its
// descendants read and write: the operations they supply raise EAbstractError here.
class TCustomIniFile : public TObject {
  VCL_DECLARE_CLASS(TCustomIniFile, TObject)
public:
  explicit TCustomIniFile(const String& AFileName) : fileName_(AFileName) {}
  const String& GetFileName() const { return fileName_; }

  virtual String ReadString(const String& Section, const String& Ident, const String& Default);
  virtual void WriteString(const String& Section, const String& Ident, const String& Value);
  virtual Integer ReadInteger(const String& Section, const String& Ident, Integer Default);
  virtual void WriteInteger(const String& Section, const String& Ident, Integer Value);
  virtual bool ReadBool(const String& Section, const String& Ident, bool Default);
  virtual void WriteBool(const String& Section, const String& Ident, bool Value);
  virtual double ReadFloat(const String& Section, const String& Name, double Default);
  virtual void WriteFloat(const String& Section, const String& Name, double Value);
  virtual TDateTime ReadDate(const String& Section, const String& Name, TDateTime Default);
  virtual void WriteDate(const String& Section, const String& Name, TDateTime Value);
  virtual TDateTime ReadDateTime(const String& Section, const String& Name, TDateTime Default);
  virtual void WriteDateTime(const String& Section, const String& Name, TDateTime Value);
  virtual TDateTime ReadTime(const String& Section, const String& Name, TDateTime Default);
  virtual void WriteTime(const String& Section, const String& Name, TDateTime Value);
  // Writes the stored bytes to Value at its position; returns their number (0 when missing).
  virtual Integer ReadBinaryStream(const String& Section, const String& Name, TStream* Value);
  // Stores the bytes of Value from its position to its end.
  virtual void WriteBinaryStream(const String& Section, const String& Name, TStream* Value);

  // Each of these clears Strings first: the names of a section, the section names, and the
  // section's lines as name=value.
  virtual void ReadSection(const String& Section, TStrings* Strings);
  virtual void ReadSections(TStrings* Strings);
  virtual void ReadSectionValues(const String& Section, TStrings* Strings);
  virtual bool SectionExists(const String& Section);
  virtual bool ValueExists(const String& Section, const String& Ident);
  virtual void EraseSection(const String& Section);
  virtual void DeleteKey(const String& Section, const String& Ident);
  // Writes pending changes to the file (nothing to do for files written through).
  virtual void UpdateFile();

private:
  String fileName_;
};

class TIniContent;  // the parsed sections, private to the ini files

// Keeps the whole file in memory: reads it when created, writes it only on UpdateFile.
class TMemIniFile : public TCustomIniFile {
  VCL_DECLARE_CLASS(TMemIniFile, TCustomIniFile)
public:
  explicit TMemIniFile(const String& AFileName);
  ~TMemIniFile() override;

  String ReadString(const String& Section, const String& Ident, const String& Default) override;
  void WriteString(const String& Section, const String& Ident, const String& Value) override;
  void ReadSection(const String& Section, TStrings* Strings) override;
  void ReadSections(TStrings* Strings) override;
  void ReadSectionValues(const String& Section, TStrings* Strings) override;
  // An empty section ("[Name]" alone) exists.
  bool SectionExists(const String& Section) override;
  bool ValueExists(const String& Section, const String& Ident) override;
  void EraseSection(const String& Section) override;
  void DeleteKey(const String& Section, const String& Ident) override;
  void UpdateFile() override;

  // Forgets every section.
  void Clear();
  // The contents as the lines of the file, and replacing them by such lines.
  void GetStrings(TStrings* List);
  void SetStrings(TStrings* Value);

private:
  std::unique_ptr<TIniContent> content_;
};

// Reads the file at every call and writes every change through to it at once.
class TIniFile : public TCustomIniFile {
  VCL_DECLARE_CLASS(TIniFile, TCustomIniFile)
public:
  using TCustomIniFile::TCustomIniFile;

  String ReadString(const String& Section, const String& Ident, const String& Default) override;
  void WriteString(const String& Section, const String& Ident, const String& Value) override;
  void ReadSection(const String& Section, TStrings* Strings) override;
  void ReadSections(TStrings* Strings) override;
  void ReadSectionValues(const String& Section, TStrings* Strings) override;
  bool SectionExists(const String& Section) override;
  bool ValueExists(const String& Section, const String& Ident) override;
  void EraseSection(const String& Section) override;
  void DeleteKey(const String& Section, const String& Ident) override;
  void UpdateFile() override {}
};
