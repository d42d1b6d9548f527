#include "platform/rtl/IniFiles.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

VCL_IMPLEMENT_CLASS(TCustomIniFile)
VCL_IMPLEMENT_CLASS(TMemIniFile)
VCL_IMPLEMENT_CLASS(TIniFile)

// ---- the parsed file ----

namespace {

// A line of a section: a name=value entry, or any other line kept as written.
struct IniLine {
  bool isEntry;
  String name;   // entries
  String value;  // entries; the whole line otherwise
};

struct IniSection {
  String name;
  std::vector<IniLine> lines;
};

// The line as the file holds it: "name=value" for an entry, as read otherwise.
String LineText(const IniLine& line) { return line.isEntry ? line.name + "=" + line.value : line.value; }

void DropTrailingBlankLines(std::vector<IniLine>& lines) {
  while (!lines.empty() && !lines.back().isEntry && Trim(lines.back().value).empty()) lines.pop_back();
}

}  // namespace

class TIniContent {
public:
  void Parse(const TStrings& list) {
    Clear();
    std::vector<IniLine>* target = &preamble_;
    for (Integer i = 0; i < list.GetCount(); ++i) {
      String line = list.Get(i);
      String trimmed = Trim(line);
      if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
        target = &Section(Trim(trimmed.substr(1, trimmed.size() - 2))).lines;
        continue;
      }
      size_t eq = trimmed.find('=');
      if (trimmed.empty() || trimmed.front() == ';' || eq == String::npos)
        target->push_back({false, String(), line});
      else
        target->push_back({true, TrimRight(trimmed.substr(0, eq)), TrimLeft(trimmed.substr(eq + 1))});
    }
    // Blank lines between sections are written anew on saving.
    DropTrailingBlankLines(preamble_);
    for (IniSection& s : sections_) DropTrailingBlankLines(s.lines);
  }

  void Write(TStrings& list) const {
    list.BeginUpdate();
    auto endUpdate = Finally([&] { list.EndUpdate(); });
    list.Clear();
    for (const IniLine& l : preamble_) list.Add(LineText(l));
    for (const IniSection& s : sections_) {
      if (list.GetCount() > 0) list.Add(String());
      list.Add("[" + s.name + "]");
      for (const IniLine& l : s.lines) list.Add(LineText(l));
    }
  }

  void Clear() {
    preamble_.clear();
    sections_.clear();
  }

  IniSection* Find(const String& section) {
    for (IniSection& s : sections_)
      if (AnsiSameText(s.name, section)) return &s;
    return nullptr;
  }

  // The section, added at the end when missing.
  IniSection& Section(const String& section) {
    if (IniSection* s = Find(section)) return *s;
    sections_.push_back({section, {}});
    return sections_.back();
  }

  IniLine* Find(const String& section, const String& name) {
    IniSection* s = Find(section);
    if (!s) return nullptr;
    for (IniLine& l : s->lines)
      if (l.isEntry && AnsiSameText(l.name, name)) return &l;
    return nullptr;
  }

  void Set(const String& section, const String& name, const String& value) {
    if (IniLine* l = Find(section, name))
      l->value = value;
    else
      Section(section).lines.push_back({true, name, value});
  }

  void Erase(const String& section) {
    std::erase_if(sections_, [&](const IniSection& s) { return AnsiSameText(s.name, section); });
  }

  void Erase(const String& section, const String& name) {
    if (IniSection* s = Find(section))
      std::erase_if(s->lines, [&](const IniLine& l) { return l.isEntry && AnsiSameText(l.name, name); });
  }

  const std::vector<IniSection>& Sections() const { return sections_; }

private:
  std::vector<IniLine> preamble_;  // lines before the first section
  std::vector<IniSection> sections_;
};

// ---- typed values ----

String BinToHex(std::string_view Bytes) {
  static const char digits[] = "0123456789ABCDEF";
  String hex;
  hex.reserve(Bytes.size() * 2);
  for (char c : Bytes) {
    hex += digits[static_cast<Byte>(c) >> 4];
    hex += digits[static_cast<Byte>(c) & 15];
  }
  return hex;
}

bool HexToBin(std::string_view Hex, String& Bytes) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (Hex.size() % 2) return false;
  String bytes(Hex.size() / 2, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    int high = digit(Hex[2 * i]), low = digit(Hex[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<char>(high << 4 | low);
  }
  Bytes = std::move(bytes);
  return true;
}

namespace {

// The locale-independent forms in which typed values are written.
const TFormatSettings& StorageFormat() {
  static const TFormatSettings settings = [] {
    TFormatSettings s = FormatSettings;
    s.DecimalSeparator = '.';
    s.ThousandSeparator = ',';
    s.DateSeparator = '-';
    s.TimeSeparator = ':';
    s.ShortDateFormat = "yyyy-mm-dd";
    s.LongTimeFormat = "hh:nn:ss";
    s.TimeAMString = "AM";
    s.TimePMString = "PM";
    return s;
  }();
  return settings;
}

using DateParser = bool (*)(const String&, TDateTime&, const TFormatSettings&);

// Stored form first, then the locale's.
TDateTime ParseDateValue(const String& text, TDateTime fallback, DateParser parse) {
  TDateTime value;
  if (text.empty()) return fallback;
  if (parse(text, value, StorageFormat()) || parse(text, value, FormatSettings)) return value;
  return fallback;
}

String FormatStored(const char* format, TDateTime value) { return FormatDateTime(format, value, StorageFormat()); }

[[noreturn]] void RaiseAbstractIniOperation() { throw EAbstractError("Abstract Error"); }

}  // namespace

String TCustomIniFile::ReadString(const String&, const String&, const String&) { RaiseAbstractIniOperation(); }
void TCustomIniFile::WriteString(const String&, const String&, const String&) { RaiseAbstractIniOperation(); }
void TCustomIniFile::ReadSection(const String&, TStrings*) { RaiseAbstractIniOperation(); }
void TCustomIniFile::ReadSections(TStrings*) { RaiseAbstractIniOperation(); }
void TCustomIniFile::ReadSectionValues(const String&, TStrings*) { RaiseAbstractIniOperation(); }
void TCustomIniFile::EraseSection(const String&) { RaiseAbstractIniOperation(); }
void TCustomIniFile::DeleteKey(const String&, const String&) { RaiseAbstractIniOperation(); }
void TCustomIniFile::UpdateFile() { RaiseAbstractIniOperation(); }

Integer TCustomIniFile::ReadInteger(const String& Section, const String& Ident, Integer Default) {
  Integer value;
  return TryStrToInt(ReadString(Section, Ident, String()), value) ? value : Default;
}

void TCustomIniFile::WriteInteger(const String& Section, const String& Ident, Integer Value) {
  WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const String& Section, const String& Ident, bool Default) {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const String& Section, const String& Name, double Default) {
  String text = ReadString(Section, Name, String());
  double value;
  if (TryStrToFloat(text, value, StorageFormat()) || TryStrToFloat(text, value, FormatSettings)) return value;
  return Default;
}

void TCustomIniFile::WriteFloat(const String& Section, const String& Name, double Value) {
  WriteString(Section, Name, FloatToStr(Value, StorageFormat()));
}

TDateTime TCustomIniFile::ReadDate(const String& Section, const String& Name, TDateTime Default) {
  return ParseDateValue(ReadString(Section, Name, String()), Default, &TryStrToDate);
}

void TCustomIniFile::WriteDate(const String& Section, const String& Name, TDateTime Value) {
  WriteString(Section, Name, FormatStored("yyyy-mm-dd", Value));
}

TDateTime TCustomIniFile::ReadDateTime(const String& Section, const String& Name, TDateTime Default) {
  return ParseDateValue(ReadString(Section, Name, String()), Default, &TryStrToDateTime);
}

void TCustomIniFile::WriteDateTime(const String& Section, const String& Name, TDateTime Value) {
  WriteString(Section, Name, FormatStored("yyyy-mm-dd hh:nn:ss", Value));
}

TDateTime TCustomIniFile::ReadTime(const String& Section, const String& Name, TDateTime Default) {
  return ParseDateValue(ReadString(Section, Name, String()), Default, &TryStrToTime);
}

void TCustomIniFile::WriteTime(const String& Section, const String& Name, TDateTime Value) {
  WriteString(Section, Name, FormatStored("hh:nn:ss", Value));
}

Integer TCustomIniFile::ReadBinaryStream(const String& Section, const String& Name, TStream* Value) {
  String bytes;
  if (!HexToBin(ReadString(Section, Name, String()), bytes))
    throw EConvertError("Invalid binary value for '" + Name + "'");
  Value->WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  return static_cast<Integer>(bytes.size());
}

void TCustomIniFile::WriteBinaryStream(const String& Section, const String& Name, TStream* Value) {
  String bytes(static_cast<size_t>(Value->GetSize() - Value->GetPosition()), '\0');
  Value->ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  WriteString(Section, Name, BinToHex(bytes));
}

bool TCustomIniFile::SectionExists(const String& Section) {
  TStringList names;
  ReadSection(Section, &names);
  return names.GetCount() > 0;
}

bool TCustomIniFile::ValueExists(const String& Section, const String& Ident) {
  TStringList names;
  ReadSection(Section, &names);
  return names.IndexOf(Ident) >= 0;
}

// ---- TMemIniFile ----

TMemIniFile::TMemIniFile(const String& AFileName)
    : TCustomIniFile(AFileName), content_(std::make_unique<TIniContent>()) {
  if (!FileExists(AFileName)) return;
  TStringList lines;
  lines.LoadFromFile(AFileName);
  content_->Parse(lines);
}

TMemIniFile::~TMemIniFile() = default;

String TMemIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
  const IniLine* line = content_->Find(Section, Ident);
  return line ? line->value : Default;
}

void TMemIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  content_->Set(Section, Ident, Value);
}

void TMemIniFile::ReadSection(const String& Section, TStrings* Strings) {
  Strings->BeginUpdate();
  auto endUpdate = Finally([&] { Strings->EndUpdate(); });
  Strings->Clear();
  if (const IniSection* s = content_->Find(Section))
    for (const IniLine& l : s->lines)
      if (l.isEntry) Strings->Add(l.name);
}

void TMemIniFile::ReadSections(TStrings* Strings) {
  Strings->BeginUpdate();
  auto endUpdate = Finally([&] { Strings->EndUpdate(); });
  Strings->Clear();
  for (const IniSection& s : content_->Sections()) Strings->Add(s.name);
}

void TMemIniFile::ReadSectionValues(const String& Section, TStrings* Strings) {
  Strings->BeginUpdate();
  auto endUpdate = Finally([&] { Strings->EndUpdate(); });
  Strings->Clear();
  if (const IniSection* s = content_->Find(Section))
    for (const IniLine& l : s->lines)
      if (l.isEntry) Strings->Add(l.name + "=" + l.value);
}

bool TMemIniFile::SectionExists(const String& Section) { return content_->Find(Section) != nullptr; }

bool TMemIniFile::ValueExists(const String& Section, const String& Ident) {
  return content_->Find(Section, Ident) != nullptr;
}

void TMemIniFile::EraseSection(const String& Section) { content_->Erase(Section); }

void TMemIniFile::DeleteKey(const String& Section, const String& Ident) { content_->Erase(Section, Ident); }

void TMemIniFile::UpdateFile() {
  TStringList lines;
  content_->Write(lines);
  lines.SaveToFile(GetFileName());
}

void TMemIniFile::Clear() { content_->Clear(); }

void TMemIniFile::GetStrings(TStrings* List) { content_->Write(*List); }

void TMemIniFile::SetStrings(TStrings* Value) { content_->Parse(*Value); }

// ---- TIniFile: each call works on the file as it is now ----

String TIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
  return TMemIniFile(GetFileName()).ReadString(Section, Ident, Default);
}

void TIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  TMemIniFile file(GetFileName());
  file.WriteString(Section, Ident, Value);
  file.UpdateFile();
}

void TIniFile::ReadSection(const String& Section, TStrings* Strings) {
  TMemIniFile(GetFileName()).ReadSection(Section, Strings);
}

void TIniFile::ReadSections(TStrings* Strings) { TMemIniFile(GetFileName()).ReadSections(Strings); }

void TIniFile::ReadSectionValues(const String& Section, TStrings* Strings) {
  TMemIniFile(GetFileName()).ReadSectionValues(Section, Strings);
}

bool TIniFile::SectionExists(const String& Section) { return TMemIniFile(GetFileName()).SectionExists(Section); }

bool TIniFile::ValueExists(const String& Section, const String& Ident) {
  return TMemIniFile(GetFileName()).ValueExists(Section, Ident);
}

void TIniFile::EraseSection(const String& Section) {
  TMemIniFile file(GetFileName());
  if (!file.SectionExists(Section)) return;
  file.EraseSection(Section);
  file.UpdateFile();
}

void TIniFile::DeleteKey(const String& Section, const String& Ident) {
  TMemIniFile file(GetFileName());
  if (!file.ValueExists(Section, Ident)) return;
  file.DeleteKey(Section, Ident);
  file.UpdateFile();
}
