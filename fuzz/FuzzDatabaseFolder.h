#pragma once
// Keeps the database engine of a fuzz target inside one folder: a relative file name is taken in
// the folder, and whatever a fuzzed statement, connection string or stored form names (ATTACH,
// VACUUM INTO, a Data Source elsewhere), a file outside the folder cannot be opened or deleted, as
// if it were missing. The engine's own temporary files (no name) are its business. The process
// keeps its working folder, where the fuzzer keeps its corpus and findings.

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace fuzz_database_folder {

inline std::string& Folder() {
  static std::string folder;
  return folder;
}

inline sqlite3_vfs*& Base() {
  static sqlite3_vfs* base = nullptr;
  return base;
}

inline bool Inside(const char* Name) {
  if (!Name) return true;
  const std::string_view name(Name);
  return name.substr(0, Folder().size()) == Folder() && name.find("/..") == std::string_view::npos;
}

inline int Open(sqlite3_vfs*, const char* Name, sqlite3_file* File, int Flags, int* OutFlags) {
  if (!Inside(Name)) return SQLITE_CANTOPEN;
  return Base()->xOpen(Base(), Name, File, Flags, OutFlags);
}

inline int FullPathname(sqlite3_vfs*, const char* Name, int Size, char* Out) {
  const std::string name = Name[0] == '/' ? std::string(Name) : Folder() + Name;
  return Base()->xFullPathname(Base(), name.c_str(), Size, Out);
}

inline int Delete(sqlite3_vfs*, const char* Name, int SyncDir) {
  if (!Inside(Name)) return SQLITE_IOERR_DELETE;
  return Base()->xDelete(Base(), Name, SyncDir);
}

}  // namespace fuzz_database_folder

// Folder ends with '/'. Call once, before the first connection.
inline void ConfineDatabaseFiles(const std::string& Folder) {
  using namespace fuzz_database_folder;
  fuzz_database_folder::Folder() = Folder;
  Base() = sqlite3_vfs_find(nullptr);
  static sqlite3_vfs confined = *Base();
  confined.zName = "fuzz-confined";
  confined.xOpen = &Open;
  confined.xDelete = &Delete;
  confined.xFullPathname = &FullPathname;
  sqlite3_vfs_register(&confined, 1);
}
