// The test input simulator, the pumps and the modal answers, on a small button-like window that
// counts clicks and a typing window that collects characters; once headless with the virtual
// clock, once through the Qt backend.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/graphics/Gdi.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestFixtures.h"

namespace {

// Per-window records of what the windows saw.
struct Seen {
  int Clicks = 0;  // a press and a release inside the window
  int DoubleClicks = 0;
  bool Pressed = false;
  WPARAM PressKeys = 0;  // MK_* of the last press
  std::u16string Typed;  // WM_CHAR code units
  std::vector<UINT> KeyMessages;
  std::vector<UINT> ImeMessages;  // the input method's, WM_IME_CHAR once per UTF-16 unit
  std::vector<POINT> DragPath;    // WM_MOUSEMOVE points while the button is held
  std::vector<WPARAM> DragKeys;   // and their MK_* flags
  WPARAM ReleaseKeys = 0;         // MK_* of the last release
  int WheelDelta = 0;
  int Timers = 0;
};
std::map<HWND, Seen>& Records() {
  static std::map<HWND, Seen> records;
  return records;
}

LRESULT SampleProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Seen& s = Records()[h];
  switch (m) {
    case WM_LBUTTONDOWN:
      s.Pressed = true;
      s.PressKeys = w;
      SetCapture(h);
      SetFocus(h);
      return 0;
    case WM_LBUTTONDBLCLK: ++s.DoubleClicks; return 0;
    case WM_MOUSEMOVE:
      if (w & MK_LBUTTON) {
        s.DragPath.push_back(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
        s.DragKeys.push_back(w);
      }
      return 0;
    case WM_LBUTTONUP: {
      RECT r;
      GetClientRect(h, &r);
      if (s.Pressed && PtInRect(r, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)})) ++s.Clicks;
      s.ReleaseKeys = w;
      s.Pressed = false;
      ReleaseCapture();
      return 0;
    }
    case WM_CHAR: s.Typed.push_back(char16_t(w)); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: s.KeyMessages.push_back(m); break;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_CHAR: s.ImeMessages.push_back(m); break;
    case WM_MOUSEWHEEL: s.WheelDelta += SHORT(HIWORD(w)); return 0;
    case WM_TIMER: ++s.Timers; return 0;
  }
  return DefWindowProc(h, m, w, l);
}

void RegisterSampleClasses() {
  static bool done = false;
  if (done) return;
  for (auto [name, style, color] : {std::tuple{"SampleButton", 0u, RGB(212, 208, 200)},
                                    std::tuple{"SampleDblButton", UINT(CS_DBLCLKS), RGB(160, 200, 160)},
                                    std::tuple{"SampleForm", 0u, RGB(255, 255, 255)}}) {
    WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = SampleProc;
    wc.hbrBackground = CreateSolidBrush(color);
    wc.lpszClassName = name;
    RegisterClass(wc);
  }
  done = true;
}

// The same tests run on both fixtures.
template <class Fixture>
class TestInputTest : public Fixture {
protected:
  void SetUp() override {
    Fixture::SetUp();
    RegisterSampleClasses();
    Records().clear();
    form = CreateWindowEx(0, "SampleForm", "Sample", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                          nullptr, nullptr, nullptr);
    button = Child("SampleButton", 10, 10, 80, 24, 1);
    typing = Child("SampleButton", 10, 50, 200, 24, 2);
    PumpMessages();
  }
  void TearDown() override {
    Fixture::TearDown();
    Records().clear();
  }
  HWND Child(const char* cls, int x, int y, int cx, int cy, int id) {
    return CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE, x, y, cx, cy, form, reinterpret_cast<HMENU>(intptr_t(id)),
                          nullptr, nullptr);
  }
  HWND form = nullptr, button = nullptr, typing = nullptr;
};

using Fixtures = ::testing::Types<THeadlessTest, TQtTest>;
TYPED_TEST_SUITE(TestInputTest, Fixtures);

TYPED_TEST(TestInputTest, ClicksCountOnTheButton) {
  Click(this->button, 5, 5);
  Click(this->button, 40, 12);
  Click(this->button, 200, 5);  // outside: the form gets it
  EXPECT_EQ(Records()[this->button].Clicks, 2);
  EXPECT_EQ(Records()[this->button].DoubleClicks, 0);  // the class asks for no double clicks
}

TYPED_TEST(TestInputTest, DoubleClickOnAClassThatWantsThem) {
  HWND dbl = this->Child("SampleDblButton", 100, 10, 80, 24, 3);
  DoubleClick(dbl, 5, 5);
  EXPECT_EQ(Records()[dbl].DoubleClicks, 1);
  EXPECT_EQ(Records()[dbl].Clicks, 1);  // the first press and the last release
}

TYPED_TEST(TestInputTest, AHeldButtonStaysDownUntilReleasedAndAPressInPlaceSendsNoMove) {
  MoveMouse(this->button, 5, 5);
  MouseDown(this->button, 5, 5, TTestButton::Left, MK_SHIFT);
  Seen& s = Records()[this->button];
  EXPECT_TRUE(s.Pressed);
  EXPECT_EQ(s.PressKeys, WPARAM(MK_LBUTTON | MK_SHIFT));
  EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);  // held with the button
  EXPECT_TRUE(s.DragPath.empty());              // the mouse was there: no move
  MouseUp(this->button, 30, 10, TTestButton::Left, MK_SHIFT);
  EXPECT_FALSE(s.Pressed);
  EXPECT_EQ(s.Clicks, 1);
  ASSERT_EQ(s.DragPath.size(), 1u);  // the move to where it is released, with the button held
  EXPECT_EQ(s.DragPath[0].X, 30);
  EXPECT_EQ(s.DragPath[0].Y, 10);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

TYPED_TEST(TestInputTest, ModifiersAreHeldDuringTheClickOnly) {
  Click(this->button, 5, 5, TTestButton::Left, MK_SHIFT | MK_CONTROL);
  EXPECT_EQ(Records()[this->button].Clicks, 1);
  EXPECT_EQ(Records()[this->button].PressKeys, WPARAM(MK_LBUTTON | MK_SHIFT | MK_CONTROL));
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
}

TYPED_TEST(TestInputTest, DragMovesInStepsWithTheButtonHeld) {
  Drag(this->button, POINT{2, 2}, POINT{102, 22}, 4);
  std::vector<POINT> path = Records()[this->button].DragPath;
  ASSERT_EQ(path.size(), 4u);
  EXPECT_EQ(path.front(), (POINT{27, 7}));
  EXPECT_EQ(path.back(), (POINT{102, 22}));      // the button has the capture
  EXPECT_EQ(Records()[this->button].Clicks, 0);  // released outside the button
}

TYPED_TEST(TestInputTest, KeysPressedPartWayThroughADragAreHeldToItsEnd) {
  DragPressingKeys(this->button, POINT{2, 2}, POINT{102, 22}, MK_CONTROL, 2, 4);
  const Seen& s = Records()[this->button];
  EXPECT_EQ(s.PressKeys, WPARAM(MK_LBUTTON));
  EXPECT_EQ(s.DragKeys,
            (std::vector<WPARAM>{MK_LBUTTON, MK_LBUTTON, MK_LBUTTON | MK_CONTROL, MK_LBUTTON | MK_CONTROL}));
  EXPECT_EQ(s.ReleaseKeys, WPARAM(MK_CONTROL));
  // Ctrl went down once, between the second and the third move, and up after the release.
  EXPECT_EQ(s.KeyMessages, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
  EXPECT_THROW(DragPressingKeys(this->button, POINT{2, 2}, POINT{9, 9}, MK_CONTROL, 5, 4), EInvalidOperation);
}

TYPED_TEST(TestInputTest, TypedTextArrivesAsCharactersAsciiByKeys) {
  Click(this->typing, 5, 5);  // takes the focus
  TypeText("Hi, 世界! 😀\n");
  EXPECT_EQ(Records()[this->typing].Typed, u"Hi, 世界! 😀\r");
  // ASCII went by key presses (down and up each, shift for the capitals and '!'), the rest as text.
  auto& keys = Records()[this->typing].KeyMessages;
  EXPECT_EQ(std::count(keys.begin(), keys.end(), UINT(WM_KEYDOWN)),
            std::count(keys.begin(), keys.end(), UINT(WM_KEYUP)));
  EXPECT_EQ(std::count(keys.begin(), keys.end(), UINT(WM_KEYDOWN)), 7 + 2);  // and shift twice
}

TYPED_TEST(TestInputTest, TextNoKeyTypesComesThroughTheInputMethod) {
  Click(this->typing, 5, 5);
  TypeText("a世界b");
  EXPECT_EQ(Records()[this->typing].Typed, u"a世界b");
  // One composition for the run of characters no key types.
  EXPECT_EQ(Records()[this->typing].ImeMessages, (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION,
                                                                    WM_IME_CHAR, WM_IME_CHAR, WM_IME_ENDCOMPOSITION}));
}

TYPED_TEST(TestInputTest, KeysAndWheelGoToTheFocus) {
  Click(this->typing, 5, 5);
  PressKey('A', MK_CONTROL);
  EXPECT_EQ(Records()[this->typing].Typed, u"\x01");
  Wheel(-2);
  WheelDelta(60);
  WheelDelta(60);
  EXPECT_EQ(Records()[this->typing].WheelDelta, -240 + 120);
}

TYPED_TEST(TestInputTest, PumpForRunsTimersByTheBackendsClock) {
  SetTimer(this->button, 1, 20, nullptr);
  PumpFor(100);
  KillTimer(this->button, 1);
  EXPECT_GE(Records()[this->button].Timers, 1);
  EXPECT_LE(Records()[this->button].Timers, 5);
  bool met = WaitUntil([&] { return Records()[this->button].Timers >= 100; }, 50);
  EXPECT_FALSE(met);  // the timer is gone
  SetTimer(this->button, 2, 10, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return Records()[this->button].Timers >= 3; }, 5000));
  KillTimer(this->button, 2);
}

constexpr int kYesId = 6;

// A modal loop as a dialog runs one: the owner disabled, the dialog shown, messages pumped until
// the dialog is gone.
HWND RunModal(HWND owner) {
  EnableWindow(owner, FALSE);
  HWND dialog =
      CreateWindowEx(WS_EX_DLGMODALFRAME, "SampleForm", "Question", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                     150, 150, 200, 100, owner, nullptr, nullptr, nullptr);
  HWND yes = CreateWindowEx(0, "SampleButton", "", WS_CHILD | WS_VISIBLE, 10, 10, 60, 24, dialog,
                            reinterpret_cast<HMENU>(intptr_t(kYesId)), nullptr, nullptr);
  MSG m;
  while (IsWindow(dialog) && Records()[yes].Clicks == 0 && GetMessage(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  EnableWindow(owner, TRUE);
  DestroyWindow(dialog);
  return yes;
}

TYPED_TEST(TestInputTest, ModalAnswersRunInsideTheModalLoop) {
  HWND answered = nullptr;
  AnswerNextModal([&](HWND dialog) {
    answered = dialog;
    EXPECT_FALSE(IsWindowEnabled(this->form));
    Click(GetDlgItem(dialog, kYesId), 5, 5);
  });
  HWND yes = RunModal(this->form);
  EXPECT_NE(answered, nullptr);
  EXPECT_EQ(Records()[yes].Clicks, 1);
  EXPECT_EQ(PendingModalAnswers(), 0u);
}

TYPED_TEST(TestInputTest, ScreenshotsSaveTheComposedWindow) {
  namespace fs = std::filesystem;
  TTempFolder folder("shots");
  fs::path dir = folder.GetName();
  EXPECT_TRUE(Screenshot(this->form, (dir / "form.png").string()));
  EXPECT_TRUE(Screenshot(this->button, (dir / "button.png").string()));
  EXPECT_FALSE(Screenshot(nullptr, (dir / "none.png").string()));
  // The child's image is its own size: PNG's header holds width and height at bytes 16..23.
  std::ifstream png(dir / "button.png", std::ios::binary);
  std::vector<unsigned char> head(24);
  png.read(reinterpret_cast<char*>(head.data()), 24);
  EXPECT_EQ((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19], 80);
  EXPECT_EQ((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23], 24);
}

TEST(TestInputErrors, BadInputIsRefusedClearly) {
  TVirtualClockBackend backend;
  SetWindowBackend(&backend);
  EXPECT_THROW(Click(nullptr, 1, 1), EInvalidOperation);
  EXPECT_THROW(WindowBackend().WaitForInput(INFINITE_WAIT), EInvalidOperation);
  SetWindowBackend(nullptr);
}

}  // namespace
