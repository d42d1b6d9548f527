#pragma once
// Files, folders and file names.
//
// File names use '/' (PathDelim); the name routines (Extract..., ChangeFileExt, ...) treat only
// '/' as a separator. A Windows-style name the system builds ("\Data\quenby_db.mdb" after the
// program folder, "C:\x\y.txt") goes through NativePath first.
//
// Functions answering with a Boolean report failure by false, as the platform's do; the others
// raise EInOutError (or the stream errors named) with the system's reason.

#include <string_view>
#include <vector>

#include "platform/rtl/System.h"

inline constexpr char PathDelim = '/';

bool FileExists(const String& FileName);  // a file (following links), not a folder
bool DirectoryExists(const String& Directory);
bool DeleteFile(const String& FileName);
// Fails, as on the platform, when NewName already exists.
bool RenameFile(const String& OldName, const String& NewName);
// Copies the bytes, permissions and modification time of Source. The copy is written under a
// temporary name in Dest's folder and then renamed to Dest, so a failed copy leaves no partial
// file and Dest is replaced in one step. With FailIfExists an existing Dest is left untouched
// and the result is false.
bool CopyFile(const String& Source, const String& Dest, bool FailIfExists);
bool CreateDir(const String& Dir);
bool RemoveDir(const String& Dir);  // an empty folder only
// Creates Dir and every missing folder above it; true when Dir exists afterwards. An empty name
// raises EInOutError "Unable to create directory".
bool ForceDirectories(const String& Dir);
String GetCurrentDir();

String ExtractFilePath(const String& FileName);   // "/a/b/" of "/a/b/c.txt"
String ExtractFileDir(const String& FileName);    // "/a/b" of "/a/b/c.txt" ("/" of "/c.txt")
String ExtractFileName(const String& FileName);   // "c.txt"
String ExtractFileExt(const String& FileName);    // ".txt"; "" without a '.' in the name
String ExtractFileDrive(const String& FileName);  // always "": there are no drives
String ChangeFileExt(const String& FileName, const String& Extension);
String IncludeTrailingPathDelimiter(const String& S);
String ExcludeTrailingPathDelimiter(const String& S);  // keeps the root "/"
// The absolute form of FileName against the current folder, with "." and ".." resolved by name.
String ExpandFileName(const String& FileName);

// Modification time as a local TDateTime; false when the file does not exist.
bool FileAge(const String& FileName, TDateTime& FileDateTime);
bool FileSetDate(const String& FileName, TDateTime Age);

// Names (without folder) of the files in Dir matching Mask, sorted. Mask takes '*' and '?' and
// ignores case; "*" and "*.*" match every file. Folders are not listed.
std::vector<String> ListFiles(const String& Dir, const String& Mask);

// The temporary folder ($TMPDIR or /tmp) with a trailing '/'.
String GetTempPath();
// Creates a new empty file named <Prefix><random>.tmp in Dir (GetTempPath() when Dir is empty)
// and returns its full name.
String GetTempFileName(const String& Dir, const String& Prefix);

// Per-user folders, each with a trailing '/': configuration ($XDG_CONFIG_HOME, else
// ~/.config), documents (XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents), and the folder
// of the running program (what ExtractFilePath(ParamStr(0)) gives on the platform).
String UserConfigFolder();
String UserDocumentsFolder();
String ProgramFolder();

// Maps a file name written the Windows way to this system:
// 1. every '\' becomes '/';
// 2. a drive prefix ("C:") is dropped, so "C:\x\y.txt" is "/x/y.txt";
// 3. runs of separators become one, so program folder + "\Data\x.mdb" joins cleanly;
// 4. each component that does not exist as written is looked up case-insensitively (ASCII) in
//    its folder and replaced by the existing entry's name ("Data" finds "data"); when several
//    entries match, the first in byte order wins. From the first component that exists in no
//    case on, the rest stays as written, so new files are created with the names given.
// "." and ".." are kept.
String NativePath(const String& FileName);

// Replaces FileName's contents with Bytes atomically: written to a new file in the same folder,
// flushed, then renamed over FileName (a link is followed, an existing file keeps its
// permissions). Failure raises EFCreateError "Cannot create file "<name>". <reason>" and leaves
// the old file as it was.
void WriteFileAtomic(const String& FileName, std::string_view Bytes);
