#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const String& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

private:
  const char* name_;
  String old_;
  bool had_ = false;
};

}  // namespace

TEST(FileNames, ExtractAndChangeParts) {
  struct Case {
    const char* name;
    const char* path;
    const char* dir;
    const char* file;
    const char* ext;
  } cases[] = {
      {"/a/b/c.txt", "/a/b/", "/a/b", "c.txt", ".txt"},
      {"/c.txt", "/", "/", "c.txt", ".txt"},
      {"c.tar.gz", "", "", "c.tar.gz", ".gz"},
      {"/a.d/file", "/a.d/", "/a.d", "file", ""},
      {"/a/b/", "/a/b/", "/a/b", "", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
    EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
    EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
    EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    EXPECT_EQ(ExtractFileDrive(c.name), "");
  }
  EXPECT_EQ(ChangeFileExt("/a/b.txt", ".bak"), "/a/b.bak");
  EXPECT_EQ(ChangeFileExt("/a.d/b", ".ini"), "/a.d/b.ini");
  EXPECT_EQ(ChangeFileExt("b.txt", ""), "b");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
  EXPECT_EQ(ExpandFileName("/a/./b/../c"), "/a/c");
  EXPECT_EQ(ExpandFileName("x/y"), GetCurrentDir() + "/x/y");
}

class Files : public TTempFolderTest {};

TEST_F(Files, CopyFileCopiesBytesModeAndTime) {
  WriteBytes(Path("src"), std::string("bytes\0\xff", 7));
  ::chmod(Path("src").c_str(), 0640);
  ASSERT_TRUE(FileSetDate(Path("src"), EncodeDateTime(2020, 5, 6, 7, 8, 9, 0)));
  ASSERT_TRUE(CopyFile(Path("src"), Path("dst"), true));
  EXPECT_EQ(ReadBytes(Path("dst")), std::string("bytes\0\xff", 7));
  struct stat st;
  ASSERT_EQ(::stat(Path("dst").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  TDateTime age;
  ASSERT_TRUE(FileAge(Path("dst"), age));
  EXPECT_EQ(DateTimeToISO(age), "2020-05-06 07:08:09");
}

TEST_F(Files, CopyFileFailIfExistsLeavesTheTarget) {
  WriteBytes(Path("src"), "new");
  WriteBytes(Path("dst"), "old");
  EXPECT_FALSE(CopyFile(Path("src"), Path("dst"), true));
  EXPECT_EQ(ReadBytes(Path("dst")), "old");
  EXPECT_TRUE(CopyFile(Path("src"), Path("dst"), false));
  EXPECT_EQ(ReadBytes(Path("dst")), "new");
  EXPECT_EQ(ListFiles(GetDir(), "*"), (std::vector<String>{"dst", "src"}));  // no temporary left
}

TEST_F(Files, FailedCopyLeavesNoPartialFile) {
  WriteBytes(Path("dst"), "old");
  EXPECT_FALSE(CopyFile(Path("missing"), Path("dst"), false));
  EXPECT_FALSE(CopyFile(GetDir(), Path("dst"), false));  // a folder is no file to copy
  EXPECT_FALSE(CopyFile(Path("dst"), Path("nofolder/x"), false));
  EXPECT_EQ(ReadBytes(Path("dst")), "old");
  EXPECT_EQ(ListFiles(GetDir(), "*"), std::vector<String>{"dst"});
}

TEST_F(Files, DeleteRenameAndFolders) {
  WriteBytes(Path("a"), "1");
  WriteBytes(Path("b"), "2");
  EXPECT_TRUE(FileExists(Path("a")));
  EXPECT_FALSE(FileExists(GetDir()));
  EXPECT_TRUE(DirectoryExists(GetDir()));
  EXPECT_FALSE(RenameFile(Path("a"), Path("b")));  // never replaces
  EXPECT_TRUE(RenameFile(Path("a"), Path("c")));
  EXPECT_TRUE(DeleteFile(Path("c")));
  EXPECT_FALSE(DeleteFile(Path("c")));

  EXPECT_TRUE(ForceDirectories(Path("x/y/z/")));
  EXPECT_TRUE(DirectoryExists(Path("x/y/z")));
  EXPECT_TRUE(ForceDirectories(Path("x/y")));
  EXPECT_FALSE(ForceDirectories(Path("b/sub")));  // b is a file
  EXPECT_THROW(ForceDirectories(""), EInOutError);
  EXPECT_FALSE(CreateDir(Path("x")));
  EXPECT_FALSE(RemoveDir(Path("x")));  // not empty
  EXPECT_FALSE(DeleteFile(Path("x")));
  EXPECT_TRUE(RemoveDir(Path("x/y/z")));
}

TEST_F(Files, ListFilesMatchesMasksIgnoringCase) {
  for (const char* name : {"a.TXT", "b.txt", "c.ini", "noext", "d.txt.bak"}) WriteBytes(Path(name), "");
  CreateDir(Path("dir.txt"));
  struct Case {
    const char* mask;
    std::vector<String> names;
  } cases[] = {
      {"*.txt", {"a.TXT", "b.txt"}},
      {"?.*", {"a.TXT", "b.txt", "c.ini", "d.txt.bak"}},
      {"*.*", {"a.TXT", "b.txt", "c.ini", "d.txt.bak", "noext"}},
      {"NOEXT", {"noext"}},
      {"*t*.b?k", {"d.txt.bak"}},
      {"z*", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ListFiles(GetDir(), c.mask), c.names) << c.mask;
  EXPECT_TRUE(ListFiles(Path("missing"), "*").empty());
}

TEST_F(Files, TempFileNamesAreNewFilesWithThePrefix) {
  String a = GetTempFileName(GetDir(), "qe"), b = GetTempFileName(GetDir(), "qe");
  EXPECT_NE(a, b);
  for (const String& name : {a, b}) {
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(ExtractFilePath(name), GetDir());
    EXPECT_EQ(ExtractFileName(name).substr(0, 2), "qe");
    EXPECT_EQ(ExtractFileExt(name), ".tmp");
  }
  EXPECT_THROW(GetTempFileName(Path("missing"), "qe"), EInOutError);
  ScopedEnv tmp("TMPDIR", GetDir());
  EXPECT_EQ(GetTempPath(), GetDir());
  EXPECT_EQ(ExtractFilePath(GetTempFileName("", "x")), GetDir());
}

TEST_F(Files, NativePathMapsWindowsNamesAndResolvesCase) {
  ForceDirectories(Path("Prog/data"));
  WriteBytes(Path("Prog/data/Quenby_DB.mdb"), "");
  String prog = Path("Prog/");
  struct Case {
    String in, out;
  } cases[] = {
      {prog + "\\Data\\quenby_db.mdb", prog + "data/Quenby_DB.mdb"},
      {GetDir() + "prog\\DATA\\", prog + "data/"},
      {prog + "Data\\new\\File.txt", prog + "data/new/File.txt"},  // missing parts as written
      {prog + "Data\\..\\DATA", prog + "data/../data"},
      {"C:\\x\\y.txt", "/x/y.txt"},
      {"a\\\\b", "a/b"},
  };
  for (const Case& c : cases) EXPECT_EQ(NativePath(c.in), c.out) << c.in;
}

TEST_F(Files, NativePathPrefersTheExactNameThenTheFirstMatch) {
  ForceDirectories(Path("data"));
  ForceDirectories(Path("DATA"));
  EXPECT_EQ(NativePath(Path("DATA")), Path("DATA"));
  EXPECT_EQ(NativePath(Path("Data")), Path("DATA"));  // "DATA" < "data" in byte order
}

TEST_F(Files, WriteFileAtomicReplacesKeepsModeAndFollowsLinks) {
  WriteBytes(Path("real"), "old");
  ::chmod(Path("real").c_str(), 0600);
  ::symlink(Path("real").c_str(), Path("link").c_str());
  WriteFileAtomic(Path("link"), "new");
  EXPECT_EQ(ReadBytes(Path("real")), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link")));
  struct stat st;
  ::stat(Path("real").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_RAISES(WriteFileAtomic(Path("none/x"), "x"), EFCreateError,
                "Cannot create file \"" + Path("none/x") + "\". No such file or directory");
  EXPECT_EQ(ListFiles(GetDir(), "*"), (std::vector<String>{"link", "real"}));
}

TEST_F(Files, UserFoldersFollowXdg) {
  ForceDirectories(Path("cfg"));
  WriteBytes(Path("cfg/user-dirs.dirs"), "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  ScopedEnv home("HOME", Path("home"));
  ScopedEnv config("XDG_CONFIG_HOME", Path("cfg"));
  EXPECT_EQ(UserConfigFolder(), Path("cfg/"));
  EXPECT_EQ(UserDocumentsFolder(), Path("home/Papers/"));
  ScopedEnv relative("XDG_CONFIG_HOME", "relative");  // ignored, as XDG says
  EXPECT_EQ(UserConfigFolder(), Path("home/.config/"));
  EXPECT_EQ(UserDocumentsFolder(), Path("home/Documents/"));
}

TEST(ProgramFolder, IsTheFolderOfThisTest) {
  String folder = ProgramFolder();
  EXPECT_EQ(folder.back(), '/');
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(folder, self.parent_path().string() + "/");
  EXPECT_TRUE(FileExists(folder + self.filename().string()));
}
