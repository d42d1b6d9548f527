#include "platform/rtl/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

VCL_IMPLEMENT_CLASS(TRegistry)
VCL_IMPLEMENT_CLASS(TRegistryIniFile)

namespace {

std::mutex folderLock;
String storeFolder;  // "" = the default

const char* RootName(HKEY root) {
  switch (root) {
    case HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS: return "HKEY_USERS";
    case HKEY_CURRENT_CONFIG: return "HKEY_CURRENT_CONFIG";
    default: return nullptr;
  }
}

[[noreturn]] void Fail(const char* what, const String& name) {
  throw ERegistryException(String(what) + " '" + name + "'");
}

// ---- the file form of names and data ----

bool NeedsEscape(unsigned char c) { return c <= ' ' || c == 0x7F || std::strchr("%=;[]@", c) != nullptr; }

// Writes the bytes the ini form cannot hold as %XX: blanks, control characters, the characters
// that mean something in an ini line, and bytes that are not part of valid UTF-8 - so the file
// stays UTF-8 and every name and string reads back byte for byte.
String Escape(std::string_view text) {
  String out;
  for (size_t pos = 0; pos < text.size();) {
    size_t start = pos;
    auto c = static_cast<unsigned char>(text[pos]);
    bool keep;
    if (c < 0x80) {
      keep = !NeedsEscape(c);
      ++pos;
    } else {
      // A malformed sequence advances by one byte.
      keep = !(Utf8Next(text, pos) == kReplacementChar && pos - start == 1);
    }
    if (keep)
      out.append(text.substr(start, pos - start));
    else
      out += "%" + BinToHex(text.substr(start, 1));
  }
  return out;
}

// A '%' not followed by two hexadecimal digits stays as it is.
String Unescape(std::string_view text) {
  String out, byte;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && HexToBin(text.substr(i + 1, 2), byte) && byte.size() == 1) {
      out += byte;
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The default value (empty name) is written "@".
String NameInFile(const String& name) { return name.empty() ? "@" : Escape(name); }
String NameFromFile(const String& stored) { return stored == "@" ? String() : Unescape(stored); }
String SectionOf(const String& path) { return Escape(path); }

// Strings are escaped text, integers and binary data hexadecimal bytes (integers little-endian).
struct StoredKind {
  const char* prefix;
  TRegDataType type;
};
constexpr StoredKind kKinds[] = {{"sz:", rdString}, {"dword:", rdInteger}, {"hex:", rdBinary}};

String StoredValue(TRegDataType type, std::string_view data) {
  for (const StoredKind& k : kKinds)
    if (k.type == type) return k.prefix + (type == rdString ? Escape(data) : BinToHex(data));
  throw ERegistryException("Unsupported registry data type");
}

// A value of a kind this store does not write reads as rdUnknown, and so does an integer that is
// not four bytes.
void ParseStored(const String& stored, TRegDataType& type, String& data) {
  for (const StoredKind& k : kKinds) {
    if (stored.rfind(k.prefix, 0) != 0) continue;
    std::string_view body = std::string_view(stored).substr(std::strlen(k.prefix));
    if (k.type == rdString)
      data = Unescape(body);
    else if (!HexToBin(body, data) || (k.type == rdInteger && data.size() != 4))
      break;
    type = k.type;
    return;
  }
  type = rdUnknown;
  data = stored;
}

String IntegerData(Integer value) {
  String data(4, '\0');
  std::memcpy(data.data(), &value, 4);
  return data;
}

// ---- one root's file, read under a lock ----

class Store {
public:
  Store(HKEY root, bool forWriting) {
    String folder = RegistryStoreFolder();
    if (forWriting && !ForceDirectories(folder))
      throw ERegistryException("Cannot create the registry folder \"" + folder + "\"");
    // A store whose folder does not exist yet is empty: reading needs no lock then.
    lock_ = ::open((folder + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock_ >= 0) {
      while (::flock(lock_, forWriting ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {}
    }
    ini_ = std::make_unique<TMemIniFile>(folder + RootName(root) + ".ini");
  }
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store() {
    if (lock_ >= 0) ::close(lock_);  // releases the lock
  }
  TMemIniFile& Ini() { return *ini_; }
  void Save() { ini_->UpdateFile(); }

  bool KeyExists(const String& path) {
    if (path.empty()) return true;
    String section = SectionOf(path);
    if (ini_->SectionExists(section)) return true;
    TStringList sections;
    ini_->ReadSections(&sections);
    for (Integer i = 0; i < sections.GetCount(); ++i)
      if (AnsiStartsText(section + "\\", sections[i])) return true;
    return false;
  }

  // Adds the key and each missing key above it as a section of its own, so that deleting a
  // subkey never makes its parent vanish.
  void CreateKey(const String& path) {
    TStringList lines;
    ini_->GetStrings(&lines);
    bool added = false;
    for (size_t end = 0; end != String::npos;) {
      end = path.find('\\', end + 1);
      String section = SectionOf(path.substr(0, end));
      if (!ini_->SectionExists(section) && lines.IndexOf("[" + section + "]") < 0) {
        lines.Add("[" + section + "]");
        added = true;
      }
    }
    if (added) ini_->SetStrings(&lines);
  }

private:
  int lock_ = -1;
  std::unique_ptr<TMemIniFile> ini_;
};

}  // namespace

void SetRegistryStoreFolder(const String& Value) {
  std::lock_guard guard(folderLock);
  storeFolder = Value.empty() ? String() : IncludeTrailingPathDelimiter(Value);
}

String RegistryStoreFolder() {
  std::lock_guard guard(folderLock);
  return storeFolder.empty() ? UserConfigFolder() + "velmora/registry/" : storeFolder;
}

// ---- TRegistry: keys ----

void TRegistry::SetRootKey(HKEY Value) {
  if (!RootName(Value)) throw ERegistryException("Invalid root key (" + IntToStr(Value) + ")");
  CloseKey();
  rootKey_ = Value;
}

String TRegistry::Resolve(const String& Key) const {
  String path = !Key.empty() && Key[0] == '\\' ? String() : currentPath_;
  for (size_t start = 0; start <= Key.size();) {
    size_t end = Key.find('\\', start);
    if (end == String::npos) end = Key.size();
    if (end > start) path += (path.empty() ? "" : "\\") + Key.substr(start, end - start);
    start = end + 1;
  }
  return path;
}

bool TRegistry::OpenKey(const String& Key, bool CanCreate) {
  String path = Resolve(Key);
  Store store(rootKey_, CanCreate);
  if (!store.KeyExists(path)) {
    if (!CanCreate) return false;
    store.CreateKey(path);
    store.Save();
  }
  currentPath_ = path;
  readOnly_ = false;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const String& Key) {
  if (!OpenKey(Key, false)) return false;
  readOnly_ = true;
  return true;
}

void TRegistry::CloseKey() {
  currentPath_.clear();
  readOnly_ = false;
}

bool TRegistry::CreateKey(const String& Key) {
  String path = Resolve(Key);
  if (path.empty()) return true;
  Store store(rootKey_, true);
  if (!store.KeyExists(path)) {
    store.CreateKey(path);
    store.Save();
  }
  return true;
}

bool TRegistry::DeleteKey(const String& Key) {
  String path = Resolve(Key);
  if (path.empty()) return false;
  Store store(rootKey_, true);
  String section = SectionOf(path);
  TStringList sections;
  store.Ini().ReadSections(&sections);
  bool found = false;
  for (Integer i = 0; i < sections.GetCount(); ++i) {
    if (AnsiSameText(sections[i], section) || AnsiStartsText(section + "\\", sections[i])) {
      store.Ini().EraseSection(sections[i]);
      found = true;
    }
  }
  if (found) store.Save();
  return found;
}

bool TRegistry::KeyExists(const String& Key) { return Store(rootKey_, false).KeyExists(Resolve(Key)); }

bool TRegistry::HasSubKeys() {
  TStringList names;
  GetKeyNames(&names);
  return names.GetCount() > 0;
}

void TRegistry::GetKeyNames(TStrings* Strings) {
  Store store(rootKey_, false);
  TStringList sections;
  store.Ini().ReadSections(&sections);
  String prefix = currentPath_.empty() ? String() : SectionOf(currentPath_) + "\\";
  TStringList names;
  for (Integer i = 0; i < sections.GetCount(); ++i) {
    const String section = sections[i];
    if (section.size() <= prefix.size() || !AnsiStartsText(prefix, section)) continue;
    String child = section.substr(prefix.size(), section.find('\\', prefix.size()) - prefix.size());
    if (!child.empty() && names.IndexOf(child) < 0) names.Add(child);
  }
  Strings->BeginUpdate();
  auto endUpdate = Finally([&] { Strings->EndUpdate(); });
  Strings->Clear();
  for (Integer i = 0; i < names.GetCount(); ++i) Strings->Add(Unescape(names[i]));
}

void TRegistry::GetValueNames(TStrings* Strings) {
  TStringList names;
  Store(rootKey_, false).Ini().ReadSection(SectionOf(currentPath_), &names);
  Strings->BeginUpdate();
  auto endUpdate = Finally([&] { Strings->EndUpdate(); });
  Strings->Clear();
  for (Integer i = 0; i < names.GetCount(); ++i) Strings->Add(NameFromFile(names[i]));
}

// ---- TRegistry: values ----

bool TRegistry::ReadValue(const String& Name, TRegDataType& Type, String& Data) {
  Store store(rootKey_, false);
  String section = SectionOf(currentPath_), name = NameInFile(Name);
  if (!store.Ini().ValueExists(section, name)) return false;
  ParseStored(store.Ini().ReadString(section, name, String()), Type, Data);
  return true;
}

String TRegistry::ReadTyped(const String& Name, TRegDataType Type) {
  TRegDataType type;
  String data;
  if (!ReadValue(Name, type, data)) Fail("Failed to get data for", Name);
  if (type != Type) Fail("Invalid data type for", Name);
  return data;
}

void TRegistry::WriteValue(const String& Name, const String& Stored) {
  if (readOnly_) Fail("Failed to set data for", Name);
  Store store(rootKey_, true);
  if (!store.KeyExists(currentPath_)) store.CreateKey(currentPath_);
  store.Ini().WriteString(SectionOf(currentPath_), NameInFile(Name), Stored);
  store.Save();
}

bool TRegistry::ValueExists(const String& Name) {
  return Store(rootKey_, false).Ini().ValueExists(SectionOf(currentPath_), NameInFile(Name));
}

bool TRegistry::DeleteValue(const String& Name) {
  if (readOnly_) return false;
  Store store(rootKey_, true);
  String section = SectionOf(currentPath_), name = NameInFile(Name);
  if (!store.Ini().ValueExists(section, name)) return false;
  store.Ini().DeleteKey(section, name);
  store.Save();
  return true;
}

TRegDataType TRegistry::GetDataType(const String& Name) {
  TRegDataType type;
  String data;
  return ReadValue(Name, type, data) ? type : rdUnknown;
}

Integer TRegistry::GetDataSize(const String& Name) {
  TRegDataType type;
  String data;
  if (!ReadValue(Name, type, data)) return -1;
  return static_cast<Integer>(data.size()) + (type == rdString ? 1 : 0);
}

String TRegistry::ReadString(const String& Name) {
  TRegDataType type;
  String data;
  if (!ReadValue(Name, type, data)) return String();
  if (type != rdString) Fail("Invalid data type for", Name);
  return data;
}

void TRegistry::WriteString(const String& Name, const String& Value) { WriteValue(Name, StoredValue(rdString, Value)); }

Integer TRegistry::ReadInteger(const String& Name) {
  String data = ReadTyped(Name, rdInteger);
  if (data.size() != 4) Fail("Invalid data type for", Name);
  Integer value;
  std::memcpy(&value, data.data(), 4);
  return value;
}

void TRegistry::WriteInteger(const String& Name, Integer Value) {
  WriteValue(Name, StoredValue(rdInteger, IntegerData(Value)));
}

bool TRegistry::ReadBool(const String& Name) { return ReadInteger(Name) != 0; }

void TRegistry::WriteBool(const String& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

double TRegistry::ReadDouble(const String& Name) {
  String data = ReadTyped(Name, rdBinary);
  if (data.size() != sizeof(double)) Fail("Invalid data type for", Name);
  double value;
  std::memcpy(&value, data.data(), sizeof value);
  return value;
}

double TRegistry::ReadFloat(const String& Name) { return ReadDouble(Name); }

void TRegistry::WriteFloat(const String& Name, double Value) { WriteBinaryData(Name, &Value, sizeof Value); }

TDateTime TRegistry::ReadDateTime(const String& Name) { return ReadDouble(Name); }

void TRegistry::WriteDateTime(const String& Name, TDateTime Value) { WriteBinaryData(Name, &Value, sizeof Value); }

Integer TRegistry::ReadBinaryData(const String& Name, void* Buffer, Integer BufSize) {
  String data = ReadTyped(Name, rdBinary);
  if (static_cast<size_t>(BufSize) < data.size()) Fail("Failed to get data for", Name);
  std::memcpy(Buffer, data.data(), data.size());
  return static_cast<Integer>(data.size());
}

void TRegistry::WriteBinaryData(const String& Name, const void* Buffer, Integer BufSize) {
  WriteValue(Name,
             StoredValue(rdBinary, std::string_view(static_cast<const char*>(Buffer), static_cast<size_t>(BufSize))));
}

// ---- TRegistryIniFile ----

TRegistryIniFile::TRegistryIniFile(const String& FileName) : TCustomIniFile(FileName) {}

String TRegistryIniFile::SectionKey(const String& Section) const { return "\\" + GetFileName() + "\\" + Section; }

bool TRegistryIniFile::OpenSection(TRegistry& reg, const String& Section) const {
  return reg.OpenKeyReadOnly(SectionKey(Section));
}

String TRegistryIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
  TRegistry reg;
  if (!OpenSection(reg, Section)) return Default;
  switch (reg.GetDataType(Ident)) {
    case rdString: return reg.ReadString(Ident);
    case rdInteger: return IntToStr(reg.ReadInteger(Ident));
    default: return Default;  // missing, or binary data another writer left: not text
  }
}

void TRegistryIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  TRegistry reg;
  reg.OpenKey(SectionKey(Section), true);
  reg.WriteString(Ident, Value);
}

Integer TRegistryIniFile::ReadInteger(const String& Section, const String& Ident, Integer Default) {
  TRegistry reg;
  if (!OpenSection(reg, Section)) return Default;
  switch (reg.GetDataType(Ident)) {
    case rdInteger: return reg.ReadInteger(Ident);
    case rdString: return StrToIntDef(reg.ReadString(Ident), Default);
    default: return Default;
  }
}

void TRegistryIniFile::WriteInteger(const String& Section, const String& Ident, Integer Value) {
  TRegistry reg;
  reg.OpenKey(SectionKey(Section), true);
  reg.WriteInteger(Ident, Value);
}

void TRegistryIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
  WriteInteger(Section, Ident, Value ? 1 : 0);
}

void TRegistryIniFile::ReadSection(const String& Section, TStrings* Strings) {
  TRegistry reg;
  if (OpenSection(reg, Section))
    reg.GetValueNames(Strings);
  else
    Strings->Clear();
}

void TRegistryIniFile::ReadSections(TStrings* Strings) {
  TRegistry reg;
  if (reg.OpenKeyReadOnly("\\" + GetFileName()))
    reg.GetKeyNames(Strings);
  else
    Strings->Clear();
}

void TRegistryIniFile::ReadSectionValues(const String& Section, TStrings* Strings) {
  TStringList names;
  ReadSection(Section, &names);
  Strings->BeginUpdate();
  auto endUpdate = Finally([&] { Strings->EndUpdate(); });
  Strings->Clear();
  for (Integer i = 0; i < names.GetCount(); ++i) Strings->Add(names[i] + "=" + ReadString(Section, names[i], String()));
}

bool TRegistryIniFile::SectionExists(const String& Section) { return TRegistry().KeyExists(SectionKey(Section)); }

bool TRegistryIniFile::ValueExists(const String& Section, const String& Ident) {
  TRegistry reg;
  return OpenSection(reg, Section) && reg.ValueExists(Ident);
}

void TRegistryIniFile::EraseSection(const String& Section) { TRegistry().DeleteKey(SectionKey(Section)); }

void TRegistryIniFile::DeleteKey(const String& Section, const String& Ident) {
  TRegistry reg;
  if (reg.OpenKey(SectionKey(Section), false)) reg.DeleteValue(Ident);
}
