// The desktop shell: which documents and addresses are opened and how the handler is started,
// the special folders from the XDG variables, and HTML help.

#include "platform/ole/Shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/rtl/Files.h"
#include "platform/testing/TempFolder.h"

namespace {

struct TLaunch {
  std::vector<String> Argv;
  String Directory;
};

int Code(HINSTANCE result) { return int(reinterpret_cast<intptr_t>(result)); }

// Sets an environment variable for the life of the object (unset: nullopt).
class TEnv {
public:
  TEnv(const char* name, std::optional<String> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~TEnv() { Set(old_); }

private:
  void Set(const std::optional<String>& value) {
    if (value)
      ::setenv(name_, value->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  const char* name_;
  std::optional<String> old_;
};

}  // namespace

// A fresh folder (Root, without a trailing '/') for each test.
class ShellFolderTest : public TTempFolderTest {
protected:
  String Root() const { return ExcludeTrailingPathDelimiter(GetDir()); }
};

class ShellTest : public ShellFolderTest {
protected:
  std::vector<TLaunch> Launched;
  int LaunchError = 0;

  void SetUp() override {
    ShellFolderTest::SetUp();
    SetShellLauncher([this](const std::vector<String>& argv, const String& dir) {
      Launched.push_back({argv, dir});
      return LaunchError;
    });
  }
  void TearDown() override {
    SetShellLauncher(nullptr);
    ShellFolderTest::TearDown();
  }

  HINSTANCE Open(const String& file, UINT allow = 0, const String& dir = "") {
    return ShellExecute(GetDesktopWindow(), "open", file, "", dir, SW_SHOWNORMAL, allow);
  }
};

TEST_F(ShellTest, AddressesOfAllowedSchemesGoToTheDesktopHandler) {
  for (String url : {"http://example.com/a?b=1", "HTTPS://example.com", "mailto:orders@example.com"}) {
    Launched.clear();
    EXPECT_GT(Code(Open(url)), 32) << url;
    ASSERT_EQ(Launched.size(), 1u) << url;
    EXPECT_EQ(Launched[0].Argv, (std::vector<String>{"xdg-open", url}));
  }
}

TEST_F(ShellTest, OtherSchemesFilesAndVerbsAreRefusedWithoutBeingLaunched) {
  String file = Root() + "/order.pdf";
  std::ofstream(file) << "%PDF";
  struct Case {
    const char* What;
    String Operation, File, Parameters;
    UINT Allow;
    int Expected;
  } cases[] = {
      {"other scheme", "open", "ftp://example.com/x", "", 0, SE_ERR_NOASSOC},
      {"script scheme", "", "javascript:alert(1)", "", SHELL_ALLOW_FILES, SE_ERR_NOASSOC},
      {"a file without the flag", "open", file, "", 0, SE_ERR_ACCESSDENIED},
      {"a file: address without the flag", "open", "file://" + file, "", SHELL_ALLOW_ANY_SCHEME, SE_ERR_ACCESSDENIED},
      {"a missing file", "open", Root() + "/none.pdf", "", SHELL_ALLOW_FILES, ERROR_FILE_NOT_FOUND},
      {"nothing", "open", "", "", SHELL_ALLOW_FILES, ERROR_FILE_NOT_FOUND},
      {"printing", "print", "http://example.com", "", 0, SE_ERR_NOASSOC},
      {"parameters", "open", "http://example.com", "-x", 0, SE_ERR_NOASSOC},
      {"a line break", "open", "http://example.com/\nrm", "", 0, SE_ERR_NOASSOC},
  };
  for (const Case& c : cases) {
    HINSTANCE r = ShellExecute(nullptr, c.Operation, c.File, c.Parameters, "", SW_SHOWNORMAL, c.Allow);
    EXPECT_EQ(Code(r), c.Expected) << c.What;
  }
  EXPECT_TRUE(Launched.empty());
}

TEST_F(ShellTest, FilesAndOtherSchemesOpenWhenAskedForExplicitly) {
  String file = Root() + "/order list.pdf";
  std::ofstream(file) << "%PDF";
  EXPECT_GT(Code(Open(file, SHELL_ALLOW_FILES)), 32);
  EXPECT_GT(Code(Open("file://" + Root() + "/order%20list.pdf", SHELL_ALLOW_FILES)), 32);
  // A relative name is taken from the directory given, and the handler starts there.
  EXPECT_GT(Code(Open("order list.pdf", SHELL_ALLOW_FILES, Root())), 32);
  EXPECT_GT(Code(Open("ftp://example.com/x", SHELL_ALLOW_ANY_SCHEME)), 32);
  ASSERT_EQ(Launched.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Launched[size_t(i)].Argv[1], file);
  EXPECT_EQ(Launched[2].Directory, Root());
  EXPECT_EQ(Launched[3].Argv[1], "ftp://example.com/x");
}

TEST_F(ShellTest, AnAddressIsOneArgumentAndNeverInterpreted) {
  String url = "https://example.com/a b?q=\"x\";rm -rf ~ &x=$(id)`id`|'y'";
  EXPECT_GT(Code(Open(url)), 32);
  ASSERT_EQ(Launched.size(), 1u);
  EXPECT_EQ(Launched[0].Argv, (std::vector<String>{"xdg-open", url}));
}

TEST_F(ShellTest, ALauncherFailureIsReported) {
  LaunchError = ENOENT;
  EXPECT_EQ(Code(Open("http://example.com")), SE_ERR_NOASSOC);
  LaunchError = ENOMEM;
  EXPECT_EQ(Code(Open("http://example.com")), SE_ERR_OOM);
}

// The real launcher: the argument vector reaches the program untouched, no shell runs it, and a
// program that does not exist is an error.
using ShellLauncherTest = ShellFolderTest;

TEST_F(ShellLauncherTest, StartsTheProgramWithItsArgumentVector) {
  TShellLauncher real = SetShellLauncher(nullptr);
  String out = Root() + "/args.txt";
  String arg = "a b;\"c\" $(touch " + Root() + "/pwned)";
  ASSERT_EQ(real({"sh", "-c", "printf '%s' \"$1\" > args.tmp && mv args.tmp args.txt", "sh", arg}, Root()), 0);
  for (int i = 0; i < 500 && !FileExists(out); ++i) ::usleep(10000);
  std::ifstream in(out);
  String got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, arg);
  EXPECT_FALSE(FileExists(Root() + "/pwned"));
  EXPECT_EQ(real({"velmora-no-such-program"}, ""), ENOENT);
  EXPECT_EQ(real({"sh", "-c", "true"}, Root() + "/missing"), ENOENT);
}

TEST_F(ShellTest, SpecialFoldersComeFromTheXdgVariables) {
  String home = Root() + "/home";
  String config = Root() + "/config";
  ForceDirectories(config);
  std::ofstream(config + "/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                               "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                               "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n";
  TEnv h("HOME", home), c("XDG_CONFIG_HOME", config), d("XDG_DATA_HOME", "relative/ignored"),
      t("XDG_TEMPLATES_DIR", Root() + "/tpl"), dd("XDG_DATA_DIRS", "rel:/opt/share/:/usr/share"),
      desk("XDG_DESKTOP_DIR", std::nullopt), docs("XDG_DOCUMENTS_DIR", std::nullopt);
  struct Case {
    int Csidl;
    String Expected;
  } cases[] = {
      {CSIDL_DESKTOPDIRECTORY, home + "/Schreibtisch"},
      {CSIDL_PERSONAL, "/srv/docs"},
      {CSIDL_TEMPLATES, Root() + "/tpl"},
      {CSIDL_APPDATA, config},
      {CSIDL_LOCAL_APPDATA, home + "/.local/share"},
      {CSIDL_COMMON_APPDATA, "/opt/share"},
  };
  for (const Case& k : cases) {
    String path;
    EXPECT_EQ(SHGetFolderPath(nullptr, k.Csidl, nullptr, 0, &path), DirectoryExists(k.Expected) ? S_OK : S_FALSE);
    EXPECT_EQ(path, k.Expected) << k.Csidl;
  }
  String path = "unchanged";
  EXPECT_EQ(SHGetFolderPath(nullptr, 0x7777, nullptr, 0, &path), E_INVALIDARG);
  EXPECT_EQ(path, "unchanged");
}

TEST_F(ShellTest, AMissingFolderIsMadeOnlyWhenAskedFor) {
  TEnv h("HOME", Root()), t("XDG_TEMPLATES_DIR", std::nullopt), c("XDG_CONFIG_HOME", Root() + "/cfg");
  String path;
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, &path, CSIDL_TEMPLATES, FALSE));
  EXPECT_FALSE(DirectoryExists(Root() + "/Templates"));
  EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, &path, CSIDL_TEMPLATES, TRUE));
  EXPECT_EQ(path, Root() + "/Templates");
  EXPECT_TRUE(DirectoryExists(path));
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, &path), S_OK);
  EXPECT_TRUE(DirectoryExists(Root() + "/.local/share"));
}

TEST(HtmlHelpTest, AnswersNotAvailable) {
  EXPECT_EQ(HtmlHelp(nullptr, "/opt/velmora/QEUser.chm::/Designer.htm", HH_DISPLAY_TOC, 0), nullptr);
  EXPECT_EQ(HtmlHelp(nullptr, "", HH_CLOSE_ALL, 0), nullptr);
}
