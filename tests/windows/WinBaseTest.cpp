// Libraries bound by name the way the look-and-feel binds visual styles at start-up, the version
// the program presents, locale information, the user's profile and stepping through UTF-8 text.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/graphics/Gdi.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Registry.h"
#include "platform/windows/UxTheme.h"
#include "platform/windows/Windows.h"
#include "platform/testing/TempFolder.h"
#include "tests/print/CupsServer.h"
#include "tests/windows/WinFixture.h"

namespace {

// An entry point as the function it is, through void(*)(), the type that stands for "any
// function", as a caller of GetProcAddress does.
template <class F>
F ProcAs(FARPROC proc) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

// The start-up binding: the version decides, the library is loaded, and every name is looked up;
// a name the library lacks stays nullptr.
struct TThemeBinding {
  bool WinXPOrNewer = false;
  HMODULE Library = nullptr;
  decltype(&OpenThemeData) Open = nullptr;
  decltype(&CloseThemeData) Close = nullptr;
  decltype(&IsThemeActive) Active = nullptr;
  decltype(&GetThemePartSize) PartSize = nullptr;
  FARPROC DocumentationProperty = nullptr;  // an entry point this platform does not offer

  void Bind() {
    OSVERSIONINFO version;
    version.dwOSVersionInfoSize = 148;
    if (!GetVersionExA(&version)) return;
    WinXPOrNewer = version.dwMajorVersion > 5 || (version.dwMajorVersion == 5 && version.dwMinorVersion != 0);
    if (!WinXPOrNewer) return;
    Library = LoadLibraryA("UxTheme.dll");
    if (!Library) return;
    Open = ProcAs<decltype(Open)>(GetProcAddress(Library, "OpenThemeData"));
    Close = ProcAs<decltype(Close)>(GetProcAddress(Library, "CloseThemeData"));
    Active = ProcAs<decltype(Active)>(GetProcAddress(Library, "IsThemeActive"));
    PartSize = ProcAs<decltype(PartSize)>(GetProcAddress(Library, "GetThemePartSize"));
    DocumentationProperty = GetProcAddress(Library, "GetThemeDocumentationProperty");
  }
};

class Modules : public WinTest {};

TEST_F(Modules, VisualStylesBindByNameAsAtStartUp) {
  EnableTheming(TRUE);
  TThemeBinding binding;
  binding.Bind();
  EXPECT_TRUE(binding.WinXPOrNewer);
  ASSERT_NE(binding.Library, nullptr);
  ASSERT_NE(binding.Open, nullptr);
  ASSERT_NE(binding.Close, nullptr);
  ASSERT_NE(binding.Active, nullptr);
  ASSERT_NE(binding.PartSize, nullptr);
  EXPECT_EQ(binding.DocumentationProperty, nullptr);

  // The bound pointers are the theme functions themselves.
  EXPECT_TRUE(binding.Active());
  HTHEME theme = binding.Open(nullptr, u"Button");
  ASSERT_NE(theme, nullptr);
  SIZE size{};
  EXPECT_EQ(binding.PartSize(theme, nullptr, BP_CHECKBOX, CBS_UNCHECKEDNORMAL, nullptr, TS_TRUE, &size), S_OK);
  EXPECT_EQ(size.cx, 13);
  EXPECT_EQ(binding.Close(theme), S_OK);
  EXPECT_TRUE(FreeLibrary(binding.Library));
}

TEST_F(Modules, SwitchedOffStylesStillLoadButAnswerInactive) {
  EnableTheming(FALSE);
  HMODULE library = LoadLibrary("uxtheme");
  ASSERT_NE(library, nullptr);
  auto active = ProcAs<decltype(&IsThemeActive)>(GetProcAddress(library, "IsThemeActive"));
  ASSERT_NE(active, nullptr);
  EXPECT_FALSE(active());
  FreeLibrary(library);
  EnableTheming(TRUE);
}

TEST_F(Modules, NamesMatchWithoutCaseExtensionOrFolder) {
  for (const char* name : {"UxTheme.dll", "UXTHEME.DLL", "uxtheme", "C:\\WINDOWS\\system32\\uxtheme.dll"}) {
    HMODULE h = LoadLibrary(name);
    EXPECT_NE(h, nullptr) << name;
    EXPECT_TRUE(FreeLibrary(h)) << name;
  }
  for (const char* name : {"", "kernel32.dll", "uxtheme.exe", "libc.so.6", "uxtheme.dll.dll"})
    EXPECT_EQ(LoadLibrary(name), nullptr) << name;
}

TEST_F(Modules, OtherBuiltInLibrariesOfferTheirOptionalEntryPoints) {
  HMODULE user32 = LoadLibrary("USER32");
  ASSERT_NE(user32, nullptr);
  auto fromPoint = ProcAs<decltype(&MonitorFromPoint)>(GetProcAddress(user32, "MonitorFromPoint"));
  auto info = ProcAs<decltype(&GetMonitorInfo)>(GetProcAddress(user32, "GetMonitorInfoA"));
  ASSERT_NE(fromPoint, nullptr);
  ASSERT_NE(info, nullptr);
  MONITORINFO mi;
  mi.cbSize = 40;
  EXPECT_TRUE(info(fromPoint(POINT{0, 0}, MONITOR_DEFAULTTONEAREST), &mi));
  EXPECT_GT(mi.rcWork.Right, mi.rcWork.Left);
  EXPECT_NE(GetProcAddress(user32, "GetScrollBarInfo"), nullptr);
  EXPECT_EQ(GetProcAddress(user32, "monitorfrompoint"), nullptr);  // export names keep their case
  FreeLibrary(user32);

  HMODULE msimg = LoadLibrary("msimg32.dll");
  ASSERT_NE(msimg, nullptr);
  EXPECT_EQ(ProcAs<decltype(&AlphaBlend)>(GetProcAddress(msimg, "AlphaBlend")), &AlphaBlend);
  EXPECT_EQ(GetProcAddress(msimg, "TransparentBlt"), nullptr);
  FreeLibrary(msimg);
}

TEST_F(Modules, FreeLibraryGivesBackOneReferenceAtATime) {
  HMODULE first = LoadLibrary("UxTheme.dll");
  HMODULE second = LoadLibrary("UxTheme.dll");
  ASSERT_EQ(first, second);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_NE(GetProcAddress(first, "OpenThemeData"), nullptr);  // one reference left
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(GetProcAddress(first, "OpenThemeData"), nullptr);  // unloaded
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_FALSE(FreeLibrary(nullptr));
  EXPECT_EQ(GetProcAddress(nullptr, "OpenThemeData"), nullptr);
  HMODULE again = LoadLibrary("UxTheme.dll");
  EXPECT_EQ(GetProcAddress(again, nullptr), nullptr);
  FreeLibrary(again);
}

TEST(Version, ReadsAsVersionWithVisualStylesOnlyForTheRightRecordSize) {
  OSVERSIONINFO v;
  v.dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
  ASSERT_TRUE(GetVersionEx(&v));
  EXPECT_EQ(v.dwMajorVersion, 5u);
  EXPECT_EQ(v.dwMinorVersion, 1u);
  EXPECT_EQ(v.dwPlatformId, DWORD(VER_PLATFORM_WIN32_NT));
  EXPECT_STREQ(v.szCSDVersion, "Service Pack 3");

  OSVERSIONINFO wrong;
  wrong.dwOSVersionInfoSize = 100;
  EXPECT_FALSE(GetVersionEx(&wrong));
  EXPECT_EQ(wrong.dwMajorVersion, 0u);
  EXPECT_FALSE(GetVersionEx(nullptr));
}

// The locale the program runs in for one test, put back afterwards.
class LocaleInfoTest : public ::testing::Test {
protected:
  TSysLocale saved_ = SysLocale;
  void TearDown() override { SysLocale = saved_; }
  String FirstDay(LCID locale) {
    char buffer[8] = "x";
    int n = GetLocaleInfo(locale, LOCALE_IFIRSTDAYOFWEEK, buffer, sizeof buffer);
    return n ? String(buffer) : String("(none)");
  }
};

TEST_F(LocaleInfoTest, FirstDayOfWeekFollowsTheLocale) {
  struct Case {
    const char* Locale;
    const char* FirstDay;
  } cases[] = {{"zh_CN.UTF-8", "0"}, {"en_US", "6"}, {"ar_SA", "5"}, {"de_DE", "0"}, {"C", "6"}};
  for (const Case& c : cases) {
    SysLocale = GetSysLocale(c.Locale);
    EXPECT_EQ(FirstDay(LOCALE_USER_DEFAULT), c.FirstDay) << c.Locale;
    EXPECT_EQ(FirstDay(GetThreadLocale()), c.FirstDay) << c.Locale;
  }
  EXPECT_EQ(FirstDay(0x0809), "0");  // an explicit locale, whatever the current one
  EXPECT_EQ(FirstDay(0x7777), "(none)");
}

TEST_F(LocaleInfoTest, BufferRulesAsThePlatformHasThem) {
  SysLocale = GetSysLocale("en_US");
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, nullptr, 0), 2);
  char one[1] = {'x'};
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, one, 1), 0);
  EXPECT_EQ(one[0], 'x');
  char two[2];
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, two, 2), 2);
  EXPECT_STREQ(two, "6");
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, 0x1234, two, 2), 0);
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, two, -1), 0);
}

class ProfileTest : public TTempFolderTest {
protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    SetRegistryStoreFolder(GetDir());
    std::ofstream(Path("win.ini")) << "[windows]\ndevice=Office Printer,winspool,LPT1:\n"
                                   << "[intl]\nsCountry=中国\n";
  }
  void TearDown() override {
    SetRegistryStoreFolder("");
    TTempFolderTest::TearDown();
  }
};

TEST_F(ProfileTest, ReadsValuesAndDefaultsFromTheUserProfile) {
  char buffer[64];
  EXPECT_EQ(GetProfileString("windows", "device", "", buffer, sizeof buffer), 29u);
  EXPECT_STREQ(buffer, "Office Printer,winspool,LPT1:");
  EXPECT_EQ(GetProfileString("WINDOWS", "Device", "", buffer, sizeof buffer), 29u);
  EXPECT_EQ(GetProfileString("windows", "missing", "fallback", buffer, sizeof buffer), 8u);
  EXPECT_STREQ(buffer, "fallback");
  EXPECT_EQ(GetProfileString("nosuch", "device", "", buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
}

TEST_F(ProfileTest, CutsLongValuesWithoutSplittingACharacter) {
  char small[7];
  EXPECT_EQ(GetProfileString("windows", "device", "", small, sizeof small), 6u);
  EXPECT_STREQ(small, "Office");
  char cut[5];  // "中国" is 6 bytes: only the first character fits in 4
  EXPECT_EQ(GetProfileString("intl", "sCountry", "", cut, sizeof cut), 3u);
  EXPECT_STREQ(cut, "中");
  EXPECT_EQ(GetProfileString("intl", "sCountry", "", nullptr, 10), 0u);
  EXPECT_EQ(GetProfileString("intl", "sCountry", "", cut, 0), 0u);
}

// Without a "device" key of its own the profile names the print server's default queue, so that
// programs reading the default printer from it find one.
TEST_F(ProfileTest, TheDefaultPrinterIsTheServersWhenTheProfileHasNone) {
  CupsServer& server = CupsServer::Instance();
  if (!server.Available()) GTEST_SKIP() << server.Why();
  backend::cups::SetServer(server.Address());
  std::ofstream(Path("win.ini")) << "[intl]\nsCountry=中国\n";
  char buffer[256];
  const String expected = "velmora,winspool,file://" + server.Output().string();
  EXPECT_EQ(GetProfileString("windows", "device", "", buffer, sizeof buffer), expected.size());
  EXPECT_EQ(String(buffer), expected);
  EXPECT_EQ(GetProfileString("windows", "other", "none", buffer, sizeof buffer), 4u);
  // A value the profile holds is kept, even an empty one.
  std::ofstream(Path("win.ini")) << "[windows]\ndevice=\n";
  EXPECT_EQ(GetProfileString("windows", "device", "x", buffer, sizeof buffer), 0u);
  backend::cups::SetServer("");
}

TEST(CharNext, StepsOverWholeUtf8Characters) {
  const char* text = "a中\xF0\x9F\x98\x80\x80z";
  const char* p = CharNext(text);
  EXPECT_EQ(p, text + 1);
  p = CharNext(p);
  EXPECT_EQ(p, text + 4);  // a three-byte character
  p = CharNext(p);
  EXPECT_EQ(p, text + 8);  // a four-byte one
  p = CharNext(p);
  EXPECT_EQ(p, text + 9);  // a stray continuation byte is one step
  p = CharNext(p);
  EXPECT_EQ(p, text + 10);
  EXPECT_EQ(CharNext(p), p);     // at the end it stays
  const char* cut = "\xE4\xB8";  // a character cut short
  EXPECT_EQ(CharNext(cut), cut + 1);
}

}  // namespace
