// The shared test support beside the input simulator: the virtual clock backend's scripted waits
// and presented surfaces, temporary folders, expecting an exception with its message, and
// reading pixels of bitmaps, memory DCs and composed windows.

#include <filesystem>
#include <fstream>

#include "platform/graphics/Gdi.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestPixels.h"

namespace {

// ==== The virtual clock backend =====================================================================
// Paints its client area red, into the DC WM_PAINT hands it as controls do, else its own.
LRESULT PaintRed(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m != WM_PAINT) return DefWindowProc(h, m, w, l);
  PAINTSTRUCT ps;
  HDC dc = w ? reinterpret_cast<HDC>(w) : BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &r, red);
  DeleteObject(red);
  if (!w) EndPaint(h, &ps);
  return 0;
}

class SupportTest : public THeadlessTest {
protected:
  // A red popup at (100, 50), 40 x 30, with a blue child at (10, 10), 8 x 6 of its client area.
  HWND Top = nullptr, Inner = nullptr;

  void SetUp() override {
    THeadlessTest::SetUp();
    WNDCLASS wc;
    wc.lpfnWndProc = PaintRed;
    wc.lpszClassName = "SupportRed";
    RegisterClass(wc);
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = CreateSolidBrush(RGB(0, 0, 255));
    wc.lpszClassName = "SupportBlue";
    RegisterClass(wc);
    Top =
        CreateWindowEx(0, "SupportRed", "", WS_POPUP | WS_VISIBLE, 100, 50, 40, 30, nullptr, nullptr, nullptr, nullptr);
    Inner = CreateWindowEx(0, "SupportBlue", "", WS_CHILD | WS_VISIBLE, 10, 10, 8, 6, Top, nullptr, nullptr, nullptr);
  }
};

TEST_F(SupportTest, AWaitRunsTheScriptedStepThenMovesTheClockByItsTimeout) {
  std::vector<DWORD> clockAtSteps;
  Backend.SetOnWait([&] { clockAtSteps.push_back(Backend.GetTickCount()); });
  DWORD start = Backend.GetTickCount();
  WindowBackend().WaitForInput(25);
  WindowBackend().WaitForInput(INFINITE_WAIT);  // the step feeds the queue: no error, no time
  EXPECT_EQ(clockAtSteps, (std::vector<DWORD>{start, start + 25}));
  EXPECT_EQ(Backend.GetTickCount(), start + 25);
  // A timer is run by the waits alone: PumpFor waits for it under the virtual clock.
  Backend.SetOnWait(nullptr);
  PumpFor(120);
  EXPECT_GE(Backend.GetTickCount(), start + 25 + 120);
}

// A scripted step that clears or replaces itself goes on with its own captures to its end.
TEST_F(SupportTest, AStepThatClearsOrReplacesItselfKeepsItsCapturesToItsEnd) {
  for (bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "cleared");
    std::vector<String> seen;
    const String name(40, 'x');  // a capture too large to sit inside the callback's own room
    Backend.SetOnWait([&, name] {
      if (replaced)
        Backend.SetOnWait([&] { seen.push_back("next"); });
      else
        Backend.SetOnWait(nullptr);
      seen.push_back(name);
    });
    WindowBackend().WaitForInput(0);
    WindowBackend().WaitForInput(0);
    const std::vector<String> expected = replaced ? std::vector<String>{name, "next"} : std::vector<String>{name};
    EXPECT_EQ(seen, expected);
    Backend.SetOnWait(nullptr);
  }
}

// A wait is woken, so a loop waiting for a user goes round, while the pumps' polls post nothing,
// so PumpMessages finds the queue idle.
TEST_F(SupportTest, WakingWaitsPostsForEveryWaitButAPoll) {
  Backend.SetWakeWaits(true);
  PumpMessages();
  DWORD start = Backend.GetTickCount();
  WindowBackend().WaitForInput(0);
  EXPECT_EQ(HIWORD(GetQueueStatus(QS_POSTMESSAGE)), 0u) << "a poll posts nothing";
  EXPECT_NO_THROW(PumpMessages());
  for (DWORD timeout : {DWORD(25), INFINITE_WAIT}) {
    WindowBackend().WaitForInput(timeout);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) << timeout;
    EXPECT_EQ(m.message, UINT(WM_NULL));
    EXPECT_EQ(m.hwnd, nullptr);
  }
  EXPECT_EQ(Backend.GetTickCount(), start + 25);
}

// A chosen moment is what Now and Date read; waits move it on with the clock, and the system's
// clock is back once the backend goes.
TEST(VirtualLocalTime, TheChosenMomentMovesWithTheClockUntilTheBackendGoes) {
  const TDateTime moment = EncodeDateTime(2024, 2, 29, 23, 59, 59, 900);
  {
    TVirtualClockBackend backend;
    backend.SetLocalTime(moment);
    EXPECT_EQ(Now(), moment);
    backend.WaitForInput(50);
    Word hour, min, sec, msec;
    DecodeTime(Now(), hour, min, sec, msec);
    EXPECT_EQ(msec, 950);
    EXPECT_EQ(Date(), EncodeDate(2024, 2, 29));
    backend.WaitForInput(100);
    EXPECT_EQ(Date(), EncodeDate(2024, 3, 1));
    backend.SetLocalTime(EncodeDate(2025, 12, 31));
    EXPECT_EQ(Date(), EncodeDate(2025, 12, 31));
  }
  EXPECT_EQ(GetLocalClock(), nullptr);
  EXPECT_GT(Date(), EncodeDate(2026, 1, 1));
}

TEST_F(SupportTest, PresentedSurfacesAreRecordedWithTheirDirtyAreas) {
  Backend.ClearPresented();
  PumpMessages();
  FlushWindowSurfaces();
  ASSERT_FALSE(Backend.GetPresented().empty());
  EXPECT_EQ(Backend.GetPresented().back().first, Top);
  EXPECT_FALSE(Backend.GetPresented().back().second.empty());
  Backend.ClearPresented();
  FlushWindowSurfaces();
  EXPECT_TRUE(Backend.GetPresented().empty()) << "nothing changed, nothing presented";
}

// ==== Pixels ========================================================================================
TEST_F(SupportTest, WindowPixelsAreReadAsComposedAfterPainting) {
  EXPECT_EQ(WindowPixel(Top, 2, 2), 0xFF0000u);
  EXPECT_EQ(WindowPixel(Inner, 0, 0), 0x0000FFu);
  EXPECT_EQ(WindowPixel(Top, 10, 10), 0x0000FFu) << "the child over its parent";
  EXPECT_EQ(ComposedPixel(Top, 17, 15), 0x0000FFu);
  EXPECT_EQ(ComposedPixel(Top, 18, 16), 0xFF0000u);
  EXPECT_EQ(ScreenPixel(Top, POINT{117, 65}), 0x0000FFu);
  EXPECT_EQ(SurfacePixel(Top, 0, 0), 0xFF0000u);
  EXPECT_EQ(ColorOf(WindowPixel(Top, 2, 2)), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(RGB(1, 2, 3)), 0x010203u);
  EXPECT_EQ(PaintedPixel(Top, 5, 5), RGB(255, 0, 0));
  EXPECT_THROW(SurfacePixel(Top, 40, 0), EInvalidOperation);
}

TEST(Pixels, MemoryDCsBitmapsAndAreas) {
  TMemoryDC a(6, 4), b(6, 4);
  EXPECT_EQ(BitmapPixels(a.GetBitmap()), std::vector<uint32_t>(24, 0xFFFFFF)) << "starts white";
  SetPixel(a.GetHandle(), 1, 2, RGB(0, 128, 0));
  SetPixel(a.GetHandle(), 5, 3, RGB(0, 0, 0));
  EXPECT_EQ(a.GetPixelColor(1, 2), RGB(0, 128, 0));
  EXPECT_EQ(BitmapPixel(a.GetBitmap(), 1, 2), 0x008000u);
  EXPECT_EQ(BitmapPixels(a.GetBitmap(), RECT{0, 2, 3, 3}), (std::vector<uint32_t>{0xFFFFFF, 0x008000, 0xFFFFFF}));
  EXPECT_EQ(DifferentPixels(a.GetBitmap(), b.GetBitmap()), 2);
  EXPECT_EQ(PixelsOtherThan(a.GetBitmap(), RGB(255, 255, 255)), 2);
  a.Clear();
  EXPECT_EQ(DifferentPixels(a.GetBitmap(), b.GetBitmap()), 0);
  TMemoryDC other(5, 4);
  EXPECT_THROW(DifferentPixels(a.GetBitmap(), other.GetBitmap()), EInvalidOperation);
  EXPECT_THROW(BitmapPixels(a.GetBitmap(), RECT{4, 0, 7, 1}), EInvalidOperation);
}

TEST(Pixels, AMemoryDCKeepsTheLastFontItWasGiven) {
  TMemoryDC dc(60, 20);
  LOGFONT font;
  font.lfHeight = -13;
  font.lfFaceName = "Arial";
  dc.UseFont(font);
  font.lfHeight = -26;
  dc.UseFont(font);
  TEXTMETRIC tm;
  GetTextMetrics(dc.GetHandle(), &tm);
  EXPECT_GT(tm.tmHeight, 26 - 1);
  TextOut(dc.GetHandle(), 0, 0, "x", 1);
  EXPECT_GT(PixelsOtherThan(dc.GetBitmap(), RGB(255, 255, 255)), 0);
}

// ==== Temporary folders =============================================================================
TEST(TempFolders, AFolderOfItsOwnGoesWithEverythingInIt) {
  std::string name;
  {
    TTempFolder folder("support");
    name = folder.GetName();
    EXPECT_EQ(folder.GetDir(), name + "/");
    EXPECT_NE(name.find("velmora-support-"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(name));
    std::filesystem::create_directories(folder.Path("a/b"));
    std::ofstream(folder.Path("a/b/c.txt")) << "x";
    TTempFolder second("support");
    EXPECT_NE(second.GetDir(), folder.GetDir());
  }
  EXPECT_FALSE(std::filesystem::exists(name));
}

// ==== Expecting an exception with its message =======================================================
TEST(ExpectRaises, TheTypeAndTheMessageBothCount) {
  auto raise = [] { throw EConvertError("'x' is not a valid integer value"); };
  EXPECT_TRUE(RaisesWithMessage<EConvertError>(raise, "EConvertError", "'x' is not a valid integer value",
                                               TMessageMatch::Whole));
  EXPECT_TRUE(
      RaisesWithMessage<Exception>(raise, "Exception", "'x' is not a valid integer value", TMessageMatch::Whole))
      << "a derived class is what a catch would take";
  EXPECT_TRUE(RaisesWithMessage<EConvertError>(raise, "EConvertError", "not a valid", TMessageMatch::Part));

  ::testing::AssertionResult other = RaisesWithMessage<EConvertError>(
      raise, "EConvertError", "'y' is not a valid integer value", TMessageMatch::Whole);
  EXPECT_FALSE(other);
  EXPECT_NE(String(other.message()).find("'x' is not"), String::npos) << other.message();
  ::testing::AssertionResult wrongType =
      RaisesWithMessage<EInvalidOperation>(raise, "EInvalidOperation", "", TMessageMatch::Part);
  EXPECT_FALSE(wrongType);
  EXPECT_NE(String(wrongType.message()).find("raised EConvertError"), String::npos);
  ::testing::AssertionResult none = RaisesWithMessage<EConvertError>([] {}, "EConvertError", "", TMessageMatch::Part);
  EXPECT_FALSE(none);
  EXPECT_NE(String(none.message()).find("nothing was raised"), String::npos);
  EXPECT_FALSE(RaisesWithMessage<EConvertError>([] { throw std::runtime_error("plain"); }, "EConvertError", "plain",
                                                TMessageMatch::Part));
  EXPECT_RAISES(raise(), EConvertError, "'x' is not a valid integer value");
  EXPECT_RAISES_CONTAINING(raise(), EConvertError, "valid integer");
}

}  // namespace
