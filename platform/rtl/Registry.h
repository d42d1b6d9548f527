#pragma once
// The registry: a tree of keys holding named, typed values under a few root keys, kept for each
// root in a file <store>/<root name>.ini (HKEY_CURRENT_USER.ini, HKEY_LOCAL_MACHINE.ini, ...).
// The store folder is $XDG_CONFIG_HOME/velmora/registry (~/.config/velmora/registry), or the
// folder given to SetRegistryStoreFolder - which is how tests keep their own registry.
//
// Every call reads the file as it is (under a shared lock) and every change rewrites it
// atomically (under an exclusive lock), so several programs can share one store.
//
// Keys are paths of names split by '\'; a path beginning with '\' starts at the root key,
// any other is relative to the open key. Key and value names ignore case. In the file, each
// key is a section named by its path and each value a line name=type:data, with the characters
// that the ini form cannot hold written as %XX.

#include "platform/rtl/IniFiles.h"

VELMORA_EXCEPTION(ERegistryException, Exception)

using HKEY = NativeUInt;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
constexpr HKEY HKEY_USERS = 0x80000003;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// "" returns to the default folder.
void SetRegistryStoreFolder(const String& Value);
// The folder in use, with a trailing '/'.
String RegistryStoreFolder();

class TRegistry : public TObject {
  VCL_DECLARE_CLASS(TRegistry, TObject)
public:
  // A root other than the constants above raises ERegistryException.
  HKEY GetRootKey() const { return rootKey_; }
  void SetRootKey(HKEY Value);  // closes the open key
  // The open key's path without the leading '\'; "" for the root itself.
  const String& GetCurrentPath() const { return currentPath_; }

  // Opens Key, creating it and its parents when missing and CanCreate; false when it is missing
  // and may not be created.
  bool OpenKey(const String& Key, bool CanCreate);
  // Opens an existing key for reading; writes to it then raise ERegistryException.
  bool OpenKeyReadOnly(const String& Key);
  // Back to the root key.
  void CloseKey();
  bool CreateKey(const String& Key);
  // Deletes Key with its values and all keys below it; false when it did not exist.
  bool DeleteKey(const String& Key);
  bool KeyExists(const String& Key);
  bool HasSubKeys();
  // Both clear Strings first.
  void GetKeyNames(TStrings* Strings);
  void GetValueNames(TStrings* Strings);

  // Values of the open key (of the root key when none is open).
  bool ValueExists(const String& Name);
  bool DeleteValue(const String& Name);
  // rdUnknown when the value does not exist.
  TRegDataType GetDataType(const String& Name);
  // Bytes of the data: a string's UTF-8 bytes plus its terminating zero, 4 for an integer, the
  // length of binary data; -1 when the value does not exist.
  Integer GetDataSize(const String& Name);

  // Reading a missing value raises ERegistryException "Failed to get data for '<name>'" - except
  // ReadString, which gives "" - and reading a value of another type raises
  // ERegistryException "Invalid data type for '<name>'". Floats and date-times are 8-byte binary
  // values, Booleans integers.
  String ReadString(const String& Name);
  void WriteString(const String& Name, const String& Value);
  Integer ReadInteger(const String& Name);
  void WriteInteger(const String& Name, Integer Value);
  bool ReadBool(const String& Name);
  void WriteBool(const String& Name, bool Value);
  double ReadFloat(const String& Name);
  void WriteFloat(const String& Name, double Value);
  TDateTime ReadDateTime(const String& Name);
  void WriteDateTime(const String& Name, TDateTime Value);
  // Copies the binary data into Buffer and returns its size; a BufSize smaller than the data
  // raises "Failed to get data for '<name>'".
  Integer ReadBinaryData(const String& Name, void* Buffer, Integer BufSize);
  void WriteBinaryData(const String& Name, const void* Buffer, Integer BufSize);

private:
  String Resolve(const String& Key) const;
  void WriteValue(const String& Name, const String& Stored);
  // The type and data of a value; false when it does not exist.
  bool ReadValue(const String& Name, TRegDataType& Type, String& Data);
  String ReadTyped(const String& Name, TRegDataType Type);
  double ReadDouble(const String& Name);

  HKEY rootKey_ = HKEY_CURRENT_USER;
  String currentPath_;
  bool readOnly_ = false;
};

// Settings in the style of an ini file kept under a registry key of the current user:
// sections are the key's subkeys, names their values. Integers and Booleans are stored as
// integers (ReadString gives them as decimal text), everything else as strings. As for every ini
// file, a value that does not read as the type asked for (binary data read as a string) gives the
// default.
class TRegistryIniFile : public TCustomIniFile {
  VCL_DECLARE_CLASS(TRegistryIniFile, TCustomIniFile)
public:
  // FileName is the key path, such as "\Software\Ostrel".
  explicit TRegistryIniFile(const String& FileName);

  String ReadString(const String& Section, const String& Ident, const String& Default) override;
  void WriteString(const String& Section, const String& Ident, const String& Value) override;
  Integer ReadInteger(const String& Section, const String& Ident, Integer Default) override;
  void WriteInteger(const String& Section, const String& Ident, Integer Value) override;
  void WriteBool(const String& Section, const String& Ident, bool Value) override;
  void ReadSection(const String& Section, TStrings* Strings) override;
  void ReadSections(TStrings* Strings) override;
  void ReadSectionValues(const String& Section, TStrings* Strings) override;
  bool SectionExists(const String& Section) override;
  bool ValueExists(const String& Section, const String& Ident) override;
  void EraseSection(const String& Section) override;
  void DeleteKey(const String& Section, const String& Ident) override;
  void UpdateFile() override {}

private:
  String SectionKey(const String& Section) const;
  // Opens the section's key for reading; false when it does not exist.
  bool OpenSection(TRegistry& reg, const String& Section) const;
};
