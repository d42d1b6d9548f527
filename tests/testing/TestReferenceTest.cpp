// The reference picture comparison: an exact match passes, any differing pixel (a single one
// too) fails with a difference picture, ignored areas are left out, a different size fails, a
// missing reference says how to make it, and the update switch rewrites the reference.

#include <unistd.h>

#include <filesystem>

#include "platform/backend/graphics/FontEngine.h"
#include "platform/graphics/Gdi.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestReference.h"
#include "tests/Screenshots.h"

namespace {

class TestReferenceTest : public THeadlessTest {
protected:
  HWND Window = nullptr;
  String Dir;

  void SetUp() override {
    THeadlessTest::SetUp();
    Dir = ScreenshotPath("reference-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(Dir + "/out");
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
    wc.lpszClassName = "ReferenceTestWnd";
    RegisterClass(wc);
    Window = CreateWindowEx(0, "ReferenceTestWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr, nullptr,
                            nullptr);
    PumpMessages();
  }
  void TearDown() override {
    THeadlessTest::TearDown();
    std::filesystem::remove_all(Dir);
  }

  TReferenceCheck Check(bool update = false) { return {Dir + "/pic.png", Dir + "/out", update, {}}; }
  void Paint(RECT r, COLORREF c) {
    HDC dc = GetDC(Window);
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(Window, dc);
  }
};

TEST_F(TestReferenceTest, AMissingReferenceFailsAndTheUpdateWritesIt) {
  String missing = CompareWithReference(Window, Check());
  EXPECT_NE(missing.find("VELMORA_UPDATE_REFERENCES=1"), String::npos) << missing;
  EXPECT_EQ(CompareWithReference(Window, Check(true)), "");
  EXPECT_TRUE(std::filesystem::exists(Dir + "/pic.png"));
  EXPECT_EQ(CompareWithReference(Window, Check()), "");
}

TEST_F(TestReferenceTest, ADifferentPixelFailsWithADifferencePicture) {
  ASSERT_EQ(CompareWithReference(Window, Check(true)), "");
  Paint({5, 6, 7, 7}, RGB(0, 0, 255));  // two pixels
  String differs = CompareWithReference(Window, Check());
  EXPECT_EQ(differs.rfind("2 pixel(s) differ", 0), 0u) << differs;
  std::vector<uint32_t> diff;
  int w = 0, h = 0;
  ASSERT_TRUE(backend::LoadPng(Dir + "/out/pic-diff.png", &diff, &w, &h));
  ASSERT_EQ(w, 40);
  EXPECT_EQ(diff[size_t(6) * 40 + 5], 0xFFFF0000u);
  EXPECT_EQ(diff[size_t(6) * 40 + 6], 0xFFFF0000u);
  EXPECT_NE(diff[size_t(6) * 40 + 7], 0xFFFF0000u);
  EXPECT_TRUE(std::filesystem::exists(Dir + "/out/pic.png"));  // the picture taken
}

TEST_F(TestReferenceTest, OneChangedPixelFails) {
  ASSERT_EQ(CompareWithReference(Window, Check(true)), "");
  Paint({39, 29, 40, 30}, RGB(0, 0, 255));  // the last pixel
  String differs = CompareWithReference(Window, Check());
  EXPECT_EQ(differs.rfind("1 pixel(s) differ", 0), 0u) << differs;
}

TEST_F(TestReferenceTest, IgnoredAreasAreLeftOut) {
  ASSERT_EQ(CompareWithReference(Window, Check(true)), "");
  Paint({5, 6, 7, 7}, RGB(0, 0, 255));
  TReferenceCheck check = Check();
  check.Ignored = {{4, 5, 7, 8}};
  EXPECT_EQ(CompareWithReference(Window, check), "");
  check.Ignored = {{5, 6, 6, 7}};  // one of the two changed pixels
  String differs = CompareWithReference(Window, check);
  EXPECT_EQ(differs.rfind("1 pixel(s) differ", 0), 0u) << differs;
}

TEST_F(TestReferenceTest, ADifferentSizeFails) {
  ASSERT_EQ(CompareWithReference(Window, Check(true)), "");
  MoveWindow(Window, 0, 0, 41, 30, TRUE);
  PumpMessages();
  String differs = CompareWithReference(Window, Check());
  EXPECT_NE(differs.find("41 x 30, the reference 40 x 30"), String::npos) << differs;
}

}  // namespace
