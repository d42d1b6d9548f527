// What the window manager tells the desktop backend after a window is created (text, styles,
// minimized and maximized states, stacking of top-level windows), and the pictures of cursors
// made by CreateCursor or loaded from cursor resources.

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Resources.h"
#include "tests/windows/WinFixture.h"

namespace {

// Records the notifications, one line each.
class TRecordingBackend : public TVirtualClockBackend {
public:
  std::vector<std::string> Calls;
  std::map<HWND, std::string> Names;
  std::string Name(HWND h) { return Names.count(h) ? Names[h] : "?"; }
  void SetNativeWindowText(HWND h, const String& text) override { Calls.push_back("text " + Name(h) + " " + text); }
  void RestyleNativeWindow(HWND h) override { Calls.push_back("style " + Name(h)); }
  void SetNativeWindowState(HWND h, int cmd) override {
    Calls.push_back("state " + Name(h) + " " + std::to_string(cmd));
  }
  void RestackNativeWindow(HWND h) override { Calls.push_back("stack " + Name(h)); }
};

class DesktopTest : public WinTest {
protected:
  TRecordingBackend Recorder;
  void SetUp() override {
    WinTest::SetUp();
    SetWindowBackend(&Recorder);
  }
  HWND Named(const char* name, HWND h) {
    Recorder.Names[h] = name;
    return h;
  }
};

using Calls = std::vector<std::string>;

TEST_F(DesktopTest, TextAndStyleChangesOfTopLevelWindowsAreTold) {
  HWND top = Named("top", Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  HWND child = Named("child", Child(top, {0, 0, 10, 10}));
  Recorder.Calls.clear();
  SetWindowText(top, "Orders");
  SetWindowText(child, "not a title");
  SetWindowLong(top, GWL_STYLE, LONG(WS_POPUP | WS_VISIBLE));  // the frame goes
  SetWindowLong(top, GWL_STYLE, LONG(WS_POPUP | WS_VISIBLE));  // no change: nothing to tell
  SetWindowLong(child, GWL_STYLE, LONG(WS_CHILD | WS_VISIBLE | WS_BORDER));
  EXPECT_EQ(Recorder.Calls, (Calls{"text top Orders", "style top"}));
}

TEST_F(DesktopTest, MinimizingMaximizingAndRestoringAreTold) {
  HWND top = Named("top", Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  Recorder.Calls.clear();
  ShowWindow(top, SW_SHOWMINIMIZED);
  ShowWindow(top, SW_SHOWMINIMIZED);  // already minimized
  ShowWindow(top, SW_RESTORE);
  ShowWindow(top, SW_SHOWMAXIMIZED);
  SendMessage(top, WM_SYSCOMMAND, SC_RESTORE, 0);  // as the desktop's commands arrive
  EXPECT_EQ(Recorder.Calls,
            (Calls{"state top " + std::to_string(SW_SHOWMINIMIZED), "state top " + std::to_string(SW_RESTORE),
                   "state top " + std::to_string(SW_SHOWMAXIMIZED), "state top " + std::to_string(SW_RESTORE)}));
}

TEST_F(DesktopTest, StackingChangesOfTopLevelWindowsAreTold) {
  HWND a = Named("a", Top());
  HWND b = Named("b", Top());
  HWND child = Named("child", Child(a, {0, 0, 10, 10}));
  HWND sibling = Named("sibling", Child(a, {0, 0, 10, 10}));
  Recorder.Calls.clear();
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // on top already
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(a, GW_HWNDPREV), nullptr);
  SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(sibling, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // children: ours alone
  EXPECT_EQ(GetWindow(sibling, GW_HWNDNEXT), child);
  EXPECT_EQ(Recorder.Calls, (Calls{"stack a", "style b", "stack b"}));
}

// A drop-down made a child of the desktop stays above the stay-on-top windows when asked to.
TEST_F(DesktopTest, AChildOfTheDesktopJoinsTheTopmostBand) {
  HWND onTop = Top();
  SetWindowPos(onTop, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  HWND dropDown = Child(Top(), {0, 0, 10, 10});
  SetParent(dropDown, nullptr);
  SetWindowPos(dropDown, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(GetWindowLong(dropDown, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetWindow(dropDown, GW_HWNDNEXT), onTop);
  SetWindowPos(dropDown, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(GetWindowLong(dropDown, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

// ---- Cursors ------------------------------------------------------------------------------------
TEST_F(DesktopTest, CreatedCursorsShowTheirMasks) {
  // 16 x 2: the four AND/XOR combinations in the first four pixels of the first row.
  BYTE andMask[4] = {0x30, 0, 0, 0}, xorMask[4] = {0x50, 0, 0, 0};
  HCURSOR c = CreateCursor(nullptr, 3, 1, 16, 2, andMask, xorMask);
  ASSERT_NE(c, nullptr);
  TCursorImage image;
  ASSERT_TRUE(GetCursorImage(c, &image));
  EXPECT_EQ(image.Width, 16);
  EXPECT_EQ(image.Height, 2);
  EXPECT_EQ(image.HotSpot, (POINT{3, 1}));
  EXPECT_EQ((std::vector<uint32_t>(image.Pixels.begin(), image.Pixels.begin() + 4)),
            (std::vector<uint32_t>{0xFF000000u, 0xFFFFFFFFu, 0x00000000u, 0xFF000000u}));
  EXPECT_FALSE(GetCursorImage(LoadCursor(nullptr, IDC_ARROW), &image));
  EXPECT_TRUE(DestroyCursor(c));
  EXPECT_FALSE(GetCursorImage(c, &image));
}

// A cursor file of one 2 x 2 image: red, clear / green, inverted (top-down), hot spot (1, 0).
std::vector<Byte> CursorFile(int bits) {
  const uint32_t picture[4] = {0xFF0000, 0x000000, 0x00FF00, 0xFFFFFF};  // 0xRRGGBB
  const bool clear[4] = {false, true, false, true};
  std::vector<uint32_t> palette;
  if (bits <= 8)
    for (uint32_t p : picture)
      if (std::find(palette.begin(), palette.end(), p) == palette.end()) palette.push_back(p);
  std::vector<Byte> f;
  auto u16 = [&](unsigned v) {
    f.push_back(Byte(v));
    f.push_back(Byte(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  const size_t xorStride = (2 * size_t(bits) + 31) / 32 * 4, andStride = 4;
  const size_t dib = 40 + palette.size() * 4 + 2 * xorStride + 2 * andStride;
  u16(0), u16(2), u16(1);  // a cursor file with one image
  f.insert(f.end(), {2, 2, 0, 0}), u16(1), u16(0), u32(uint32_t(dib)), u32(22);
  u32(40), u32(2), u32(4), u16(1), u16(unsigned(bits)), u32(0), u32(0), u32(0), u32(0);
  u32(uint32_t(palette.size())), u32(0);
  for (uint32_t p : palette) u32(p);
  for (int row = 1; row >= 0; --row) {  // bottom-up
    std::vector<Byte> line(xorStride, 0);
    for (int x = 0; x < 2; ++x) {
      const uint32_t p = picture[row * 2 + x];
      if (bits == 24) {
        line[size_t(x) * 3] = Byte(p), line[size_t(x) * 3 + 1] = Byte(p >> 8), line[size_t(x) * 3 + 2] = Byte(p >> 16);
      } else {
        const size_t index = size_t(std::find(palette.begin(), palette.end(), p) - palette.begin());
        const size_t bit = size_t(x) * size_t(bits);
        line[bit / 8] |= Byte(index << (8 - bits - bit % 8));
      }
    }
    f.insert(f.end(), line.begin(), line.end());
  }
  for (int row = 1; row >= 0; --row)
    f.insert(f.end(), {Byte((clear[row * 2] ? 0x80 : 0) | (clear[row * 2 + 1] ? 0x40 : 0)), 0, 0, 0});
  return f;
}

class CursorFileTest : public DesktopTest, public ::testing::WithParamInterface<int> {};

TEST_P(CursorFileTest, CursorResourcesLoadByNameWithHotSpotAndMask) {
  static std::map<int, std::vector<Byte>> files;
  static std::map<int, std::string> names;
  const int bits = GetParam();
  files[bits] = CursorFile(bits);
  names[bits] = "TESTHAND" + std::to_string(bits);
  const TResourceEntry entry{names[bits].c_str(), RT_CURSOR, files[bits].data(), files[bits].size()};
  RegisterResources(&entry, 1);
  HCURSOR c = LoadCursor(nullptr, "testHand" + std::to_string(bits));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(LoadCursor(nullptr, names[bits]), c);  // shared
  TCursorImage image;
  ASSERT_TRUE(GetCursorImage(c, &image));
  EXPECT_EQ(image.HotSpot, (POINT{1, 0}));
  EXPECT_EQ(image.Pixels, (std::vector<uint32_t>{0xFFFF0000u, 0u, 0xFF00FF00u, 0xFF000000u}));
  EXPECT_TRUE(DestroyCursor(c));  // a shared cursor stays
  EXPECT_TRUE(GetCursorImage(c, &image));
}

INSTANTIATE_TEST_SUITE_P(Depths, CursorFileTest, ::testing::Values(4, 8, 24));

TEST_F(DesktopTest, MissingAndBrokenCursorResources) {
  EXPECT_EQ(LoadCursor(nullptr, "NOSUCHCURSOR"), nullptr);
  static const Byte stub[] = {0, 0, 2, 0, 1, 0};  // one image announced, none there
  const TResourceEntry entry{"BROKENCURSOR", RT_CURSOR, stub, sizeof stub};
  RegisterResources(&entry, 1);
  EXPECT_THROW(LoadCursor(nullptr, "BROKENCURSOR"), EInvalidGraphic);
}

}  // namespace
