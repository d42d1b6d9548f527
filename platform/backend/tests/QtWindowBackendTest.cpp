// The Qt window backend under the offscreen platform: pixels reach the Qt window's backing store,
// Qt's input events arrive as the right window messages, the desktop's requests (close, move,
// activation) reach the window manager, the clipboard, cursors, monitors and the event loop.

#include <QClipboard>
#include <QDragEnterEvent>
#include <QFont>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QWheelEvent>
#include <cstring>
#include <functional>
#include <thread>

#include "platform/backend/desktop/QtDragDrop.h"
#include "platform/backend/desktop/QtWindowAccess.h"
#include "platform/graphics/Gdi.h"
#include "platform/testing/TestFixtures.h"
#include "tests/Screenshots.h"

namespace {

struct Logged {
  HWND Hwnd;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

class QtBackendTest : public TQtTest {
protected:
  static inline std::vector<Logged> Log;
  static inline bool CloseDestroys = true;
  static inline HWND RaiseOnClose = nullptr;

  static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    Log.push_back({h, m, w, l});
    if (m == WM_CLOSE && h == RaiseOnClose) throw Exception("the close handler raised");
    if (m == WM_CLOSE && !CloseDestroys) return 0;
    return DefWindowProc(h, m, w, l);
  }

  void SetUp() override {
    TQtTest::SetUp();
    static bool registered = false;
    if (!registered) {
      for (auto [name, color, style] :
           {std::tuple{"QtRed", RGB(200, 0, 0), 0u}, std::tuple{"QtBlue", RGB(0, 0, 220), UINT(CS_DBLCLKS)}}) {
        WNDCLASS wc;
        wc.style = style;
        wc.lpfnWndProc = Proc;
        wc.hbrBackground = CreateSolidBrush(color);
        wc.lpszClassName = name;
        RegisterClass(wc);
      }
      registered = true;
    }
    Log.clear();
    CloseDestroys = true;
    RaiseOnClose = nullptr;
  }

  // A frameless top-level window at (100, 100), 200 x 150, with a blue child at (20, 20).
  void MakeWindows() {
    top = CreateWindowEx(0, "QtRed", "Sample", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150, nullptr, nullptr, nullptr,
                         nullptr);
    child = CreateWindowEx(0, "QtBlue", "", WS_CHILD | WS_VISIBLE, 20, 20, 80, 60, top, reinterpret_cast<HMENU>(1),
                           nullptr, nullptr);
    PumpMessages();
    Log.clear();
  }

  QWindow* Q(HWND h) const { return QtWindowOf(h); }

  static std::vector<Logged> Only(std::initializer_list<UINT> kinds) {
    std::vector<Logged> out;
    for (const Logged& l : Log)
      for (UINT k : kinds)
        if (l.Msg == k) out.push_back(l);
    return out;
  }

  void SendMouse(QEvent::Type type, QPointF at, Qt::MouseButton button,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, at, Q(top)->mapToGlobal(at), button, held, modifiers);
    QCoreApplication::sendEvent(Q(top), &e);
  }

  void SendKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent e(type, key, modifiers, text);
    QCoreApplication::sendEvent(Q(top), &e);
  }

  HWND top = nullptr;
  HWND child = nullptr;
};

// The window's backing store as the offscreen screen shows it.
QImage Grab(QWindow* w) { return w->screen()->grabWindow(w->winId()).toImage(); }

// Pixels where the grab and the composed surface differ.
int Differences(const QImage& grab, HBITMAP surface) {
  TPixelBuffer px = GetBitmapPixels(surface);
  if (grab.width() != px.Width || grab.height() != px.Height) return -1;
  int n = 0;
  for (int y = 0; y < px.Height; ++y)
    for (int x = 0; x < px.Width; ++x)
      if ((grab.pixel(x, y) & 0xFFFFFF) != (px.Bits[size_t(y) * px.Stride + x] & 0xFFFFFF)) ++n;
  return n;
}

TEST_F(QtBackendTest, ShowsTheComposedSurfaceInTheBackingStore) {
  MakeWindows();
  ASSERT_NE(Q(top), nullptr);
  EXPECT_TRUE(Q(top)->isVisible());
  EXPECT_EQ(Q(top)->geometry(), QRect(100, 100, 200, 150));
  EXPECT_EQ(Q(child), nullptr);  // children are ours, not Qt's
  QImage grab = Grab(Q(top));
  EXPECT_EQ(Differences(grab, GetWindowSurface(top)), 0);
  EXPECT_EQ(grab.pixel(5, 5) & 0xFFFFFF, 0xC80000u);
  EXPECT_EQ(grab.pixel(30, 30) & 0xFFFFFF, 0x0000DCu);

  // A change reaches the store through the dirty rectangles.
  MoveWindow(child, 100, 70, 80, 60, TRUE);
  PumpMessages();
  grab = Grab(Q(top));
  EXPECT_EQ(Differences(grab, GetWindowSurface(top)), 0);
  EXPECT_EQ(grab.pixel(30, 30) & 0xFFFFFF, 0xC80000u);
  EXPECT_EQ(grab.pixel(110, 80) & 0xFFFFFF, 0x0000DCu);
  EXPECT_TRUE(MatchesReference(top, "backend-sample.png"));
}

// Pixels of the grab whose word's alpha byte is not 255, read from its memory as Qt holds it.
int NotOpaque(const QImage& grab) {
  int n = 0;
  for (int y = 0; y < grab.height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(grab.constScanLine(y));
    for (int x = 0; x < grab.width(); ++x) n += (row[x] >> 24) != 0xFF;
  }
  return n;
}

// A window that is not layered is presented opaque, its children's pixels too (they paint
// straight into its surface, whose alpha the presentation does not read); a layered window is
// presented with its colour key's holes and its alpha.
TEST_F(QtBackendTest, OpaqueWindowsShowOpaqueAndLayeredOnesThroughTheirAlpha) {
  MakeWindows();
  InvalidateRect(child, nullptr, TRUE);
  PumpMessages();
  QImage grab = Grab(Q(top));
  EXPECT_EQ(NotOpaque(grab), 0);
  EXPECT_EQ(Differences(grab, GetWindowSurface(top)), 0);

  // The offscreen store has no alpha: what shows through a pixel's alpha is black there.
  SetWindowLong(top, GWL_EXSTYLE, WS_EX_LAYERED);
  SetLayeredWindowAttributes(top, RGB(0, 0, 220), 0, LWA_COLORKEY);
  PumpMessages();
  grab = Grab(Q(top));
  EXPECT_EQ(grab.pixel(30, 30) & 0xFFFFFF, 0u) << "the blue child is keyed out";
  EXPECT_EQ(grab.pixel(5, 5) & 0xFFFFFF, 0xC80000u);

  SetLayeredWindowAttributes(top, 0, 128, LWA_ALPHA);
  PumpMessages();
  grab = Grab(Q(top));
  EXPECT_EQ(grab.pixel(5, 5) & 0xFFFFFF, 0x640000u) << "half of the red";
}

TEST_F(QtBackendTest, WindowsAreFramelessAndFormsKeepTheirTitle) {
  HWND form = CreateWindowEx(0, "QtRed", "Orders", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
  HWND popup = CreateWindowEx(0, "QtRed", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 60, 60, 50, 50, form, nullptr, nullptr,
                              nullptr);
  PumpMessages();
  EXPECT_EQ(Q(form)->title(), QString("Orders"));
  // The window manager draws the form's frame and caption: the desktop adds none.
  EXPECT_TRUE(Q(form)->flags() & Qt::FramelessWindowHint);
  EXPECT_EQ(Q(form)->flags() & Qt::WindowType_Mask, Qt::Window);
  EXPECT_TRUE(Q(popup)->flags() & Qt::FramelessWindowHint);
  EXPECT_NE(Q(popup)->flags() & Qt::WindowType_Mask, Qt::Popup);
  EXPECT_EQ(Q(popup)->transientParent(), Q(form));

  SetWindowText(form, "Orders - 2");  // told at once, without waiting for a repaint
  EXPECT_EQ(Q(form)->title(), QString("Orders - 2"));
  SetWindowLong(form, GWL_STYLE, LONG(WS_POPUP | WS_VISIBLE));  // the frame goes
  EXPECT_TRUE(Q(form)->flags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(Q(form)->isVisible());
  SetWindowLong(form, GWL_STYLE, LONG(WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  EXPECT_TRUE(Q(form)->flags() & Qt::FramelessWindowHint);
  SetWindowPos(form, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(Q(form)->flags() & Qt::WindowStaysOnTopHint);

  // A dialog shown while its owner is disabled is modal.
  EnableWindow(form, FALSE);
  HWND dialog = CreateWindowEx(WS_EX_DLGMODALFRAME, "QtRed", "Confirm", WS_POPUP | WS_CAPTION | WS_VISIBLE, 80, 80, 120,
                               80, form, nullptr, nullptr, nullptr);
  PumpMessages();
  EXPECT_EQ(Q(dialog)->modality(), Qt::WindowModal);
  EXPECT_EQ(Q(popup)->modality(), Qt::NonModal);
}

TEST_F(QtBackendTest, MinimizingAndMaximizingGoBothWays) {
  HWND form = CreateWindowEx(0, "QtRed", "Orders", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
  PumpMessages();
  ShowWindow(form, SW_SHOWMINIMIZED);
  EXPECT_TRUE(Q(form)->windowStates() & Qt::WindowMinimized);
  ShowWindow(form, SW_RESTORE);
  EXPECT_EQ(Q(form)->windowStates(), Qt::WindowNoState);
  PumpMessages();
  Log.clear();
  Q(form)->showMaximized();  // as the desktop's maximize button does
  PumpMessages();
  EXPECT_TRUE(IsZoomed(form));
  auto commands = Only({WM_SYSCOMMAND});
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].WParam, WPARAM(SC_MAXIMIZE));
  Log.clear();
  Q(form)->showMinimized();
  PumpMessages();
  EXPECT_TRUE(IsIconic(form));
  auto sizes = Only({WM_SIZE});
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().WParam, WPARAM(SIZE_MINIMIZED));
}

// A form made maximized is maximized on the desktop from its first showing, over the work area
// (placed there before the request, so that a bare X server without a window manager shows it
// there too); restored, it goes back to its place.
TEST_F(QtBackendTest, AFormMadeMaximizedShowsMaximizedOverTheWorkArea) {
  HWND form = CreateWindowEx(0, "QtRed", "Orders", WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | WS_VISIBLE, 50, 50, 300, 200,
                             nullptr, nullptr, nullptr, nullptr);
  PumpMessages();
  EXPECT_TRUE(IsZoomed(form));
  EXPECT_TRUE(Q(form)->windowStates() & Qt::WindowMaximized);
  // (The offscreen desktop maximizes over a screen of its own size; the window manager follows.)
  RECT r;
  GetWindowRect(form, &r);
  EXPECT_EQ(Q(form)->geometry(), QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
  ShowWindow(form, SW_RESTORE);
  PumpMessages();
  EXPECT_FALSE(IsZoomed(form));
  EXPECT_EQ(Q(form)->windowStates(), Qt::WindowNoState);
  EXPECT_EQ(Q(form)->geometry(), QRect(50, 50, 300, 200));
}

TEST_F(QtBackendTest, AnotherProgramTakingTheFocusDeactivatesTheApplication) {
  HWND form = CreateWindowEx(0, "QtRed", "Orders", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
  PumpMessages();
  Q(form)->requestActivate();
  PumpMessages();
  ASSERT_EQ(QGuiApplication::focusWindow(), Q(form));
  ASSERT_EQ(GetActiveWindow(), form);
  Log.clear();
  QWindow other;  // not one of ours: another program's window
  other.setGeometry(500, 500, 50, 50);
  other.show();
  other.requestActivate();
  PumpMessages();
  ASSERT_EQ(QGuiApplication::focusWindow(), &other);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  auto app = Only({WM_ACTIVATEAPP});
  ASSERT_FALSE(app.empty());
  EXPECT_EQ(app[0].WParam, WPARAM(FALSE));
  EXPECT_EQ(Only({WM_ACTIVATE})[0].WParam, WPARAM(WA_INACTIVE));
}

TEST_F(QtBackendTest, MouseEventsArriveAsClientMessages) {
  MakeWindows();
  struct Case {
    QEvent::Type Type;
    Qt::MouseButton Button;
    Qt::KeyboardModifiers Modifiers;
    UINT Msg;
    WPARAM Keys;
  } cases[] = {
      {QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier, WM_LBUTTONDOWN, MK_LBUTTON},
      {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoModifier, WM_LBUTTONUP, 0},
      {QEvent::MouseButtonPress, Qt::RightButton, Qt::ShiftModifier, WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT},
      {QEvent::MouseButtonRelease, Qt::RightButton, Qt::ControlModifier, WM_RBUTTONUP, MK_CONTROL},
      {QEvent::MouseButtonPress, Qt::MiddleButton, Qt::NoModifier, WM_MBUTTONDOWN, MK_MBUTTON},
      {QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoModifier, WM_MBUTTONUP, 0},
      {QEvent::MouseMove, Qt::NoButton, Qt::NoModifier, WM_MOUSEMOVE, 0},
  };
  int i = 0;
  for (const Case& c : cases) {
    Log.clear();
    QPointF at(30 + i, 45 + i);  // in the child, which starts at (20, 20)
    SendMouse(c.Type, at, c.Button, c.Modifiers);
    PumpMessages();
    auto got = Only({c.Msg});
    ASSERT_EQ(got.size(), 1u) << "case " << i;
    EXPECT_EQ(got[0].Hwnd, child) << "case " << i;
    EXPECT_EQ(got[0].WParam, c.Keys) << "case " << i;
    EXPECT_EQ(got[0].LParam, PointToLParam(10 + i, 25 + i)) << "case " << i;
    ++i;
  }
}

TEST_F(QtBackendTest, DoubleClicksAreMadeByTheWindowManagerFromPresses) {
  MakeWindows();
  QPointF at(30, 30);
  // Qt's order for a double click: press, release, press, double click, release.
  SendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
  SendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton);
  SendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
  SendMouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
  SendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton);
  PumpMessages();
  std::vector<UINT> got;
  for (const Logged& l : Only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK})) got.push_back(l.Msg);
  EXPECT_EQ(got, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

TEST_F(QtBackendTest, WheelNotchesGoToTheFocusWindow) {
  MakeWindows();
  SetFocus(child);
  PumpMessages();
  Log.clear();
  for (int delta : {120, 60, 60, -240}) {
    QWheelEvent e(QPointF(30, 30), Q(top)->mapToGlobal(QPointF(30, 30)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Q(top), &e);
  }
  PumpMessages();
  std::vector<SHORT> deltas;
  for (const Logged& l : Only({WM_MOUSEWHEEL})) {
    if (l.Hwnd != child) continue;                 // DefWindowProc passes each on to the parent
    EXPECT_EQ(l.LParam, PointToLParam(130, 130));  // screen coordinates
    deltas.push_back(SHORT(HIWORD(l.WParam)));
  }
  EXPECT_EQ(deltas, (std::vector<SHORT>{120, 120, -240}));
}

TEST_F(QtBackendTest, HorizontalWheelArrivesAsHWheelWithThePlatformsSign) {
  MakeWindows();
  SetFocus(child);
  PumpMessages();
  Log.clear();
  // Qt's positive horizontal angle scrolls to the left; the platform's positive tilt is right.
  QWheelEvent e(QPointF(40, 30), Q(top)->mapToGlobal(QPointF(40, 30)), QPoint(), QPoint(120, 0), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(Q(top), &e);
  PumpMessages();
  auto tilt = Only({WM_MOUSEHWHEEL});
  ASSERT_FALSE(tilt.empty());
  EXPECT_EQ(tilt[0].Hwnd, child);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(tilt[0].WParam), -120);
  EXPECT_EQ(tilt[0].LParam, PointToLParam(140, 130));
  EXPECT_TRUE(Only({WM_MOUSEWHEEL}).empty());
}

TEST_F(QtBackendTest, KeysArriveWithVirtualKeysLParamBitsAndCharacters) {
  MakeWindows();
  SetFocus(child);
  PumpMessages();
  constexpr LPARAM kExtended = LPARAM(1) << 24, kAlt = LPARAM(1) << 29;
  struct Case {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Text;
    UINT Msg;  // the key's own message
    int Vk;
    int Scan;
    LPARAM Bits;  // extended and context bits expected set
    int Char;     // the WM_CHAR / WM_SYSCHAR made of it, 0: none
  } cases[] = {
      {Qt::Key_A, Qt::NoModifier, "a", WM_KEYDOWN, 'A', 0x1E, 0, 'a'},
      {Qt::Key_A, Qt::ShiftModifier, "A", WM_KEYDOWN, 'A', 0x1E, 0, 'A'},
      {Qt::Key_At, Qt::ShiftModifier, "@", WM_KEYDOWN, '2', 0x03, 0, '@'},
      {Qt::Key_7, Qt::NoModifier, "7", WM_KEYDOWN, '7', 0x08, 0, '7'},
      {Qt::Key_5, Qt::KeypadModifier, "5", WM_KEYDOWN, VK_NUMPAD5, 0, 0, '5'},
      {Qt::Key_Left, Qt::NoModifier, "", WM_KEYDOWN, VK_LEFT, 0x4B, kExtended, 0},
      {Qt::Key_Home, Qt::KeypadModifier, "", WM_KEYDOWN, VK_HOME, 0x47, 0, 0},
      {Qt::Key_PageDown, Qt::NoModifier, "", WM_KEYDOWN, VK_NEXT, 0x51, kExtended, 0},
      {Qt::Key_Delete, Qt::NoModifier, "\x7f", WM_KEYDOWN, VK_DELETE, 0x53, kExtended, 0},
      {Qt::Key_Insert, Qt::NoModifier, "", WM_KEYDOWN, VK_INSERT, 0x52, kExtended, 0},
      {Qt::Key_F5, Qt::NoModifier, "", WM_KEYDOWN, VK_F5, 0x3F, 0, 0},
      {Qt::Key_Return, Qt::NoModifier, "\r", WM_KEYDOWN, VK_RETURN, 0x1C, 0, '\r'},
      {Qt::Key_Enter, Qt::KeypadModifier, "\r", WM_KEYDOWN, VK_RETURN, 0x1C, kExtended, '\r'},
      {Qt::Key_Tab, Qt::NoModifier, "\t", WM_KEYDOWN, VK_TAB, 0x0F, 0, '\t'},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", WM_KEYDOWN, VK_ESCAPE, 0x01, 0, 0x1B},
      {Qt::Key_Backspace, Qt::NoModifier, "\b", WM_KEYDOWN, VK_BACK, 0x0E, 0, '\b'},
      {Qt::Key_C, Qt::ControlModifier, "\x03", WM_KEYDOWN, 'C', 0x2E, 0, 3},
      {Qt::Key_F, Qt::AltModifier, "f", WM_SYSKEYDOWN, 'F', 0x21, kAlt, 'f'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Vk);
    Log.clear();
    SendKey(QEvent::KeyPress, c.Key, c.Modifiers, QString::fromLatin1(c.Text));
    SendKey(QEvent::KeyRelease, c.Key, c.Modifiers, QString::fromLatin1(c.Text));
    PumpMessages();
    auto keys = Only({c.Msg});
    ASSERT_FALSE(keys.empty());
    const Logged& down = keys.back();  // after any modifier the event carried
    EXPECT_EQ(down.Hwnd, child);
    EXPECT_EQ(down.WParam, WPARAM(c.Vk));
    if (c.Scan) {
      EXPECT_EQ((down.LParam >> 16) & 0xFF, c.Scan);
    }
    EXPECT_EQ(down.LParam & (kExtended | kAlt), c.Bits);
    EXPECT_EQ(down.LParam & 0xFFFF, 1);
    UINT upMsg = c.Msg == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP;
    bool released = false;
    for (const Logged& l : Only({upMsg}))
      if (l.WParam == WPARAM(c.Vk)) {
        released = true;
        EXPECT_EQ(uint32_t(l.LParam) & 0xC0000000u, 0xC0000000u);  // previous state, transition
      }
    EXPECT_TRUE(released);
    auto chars = Only({WM_CHAR, WM_SYSCHAR});
    if (c.Char) {
      ASSERT_EQ(chars.size(), 1u);
      EXPECT_EQ(chars[0].WParam, WPARAM(c.Char));
    } else {
      EXPECT_TRUE(chars.empty());
    }
    // Modifiers the event carried are released with the next event that lacks them.
    SendKey(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString());
    PumpMessages();
  }
}

TEST_F(QtBackendTest, CharactersNoKeyTypesArriveAsText) {
  MakeWindows();
  SetFocus(child);
  PumpMessages();
  Log.clear();
  SendKey(QEvent::KeyPress, Qt::Key_Odiaeresis, Qt::NoModifier, QString::fromUtf8("ö"));
  SendKey(QEvent::KeyRelease, Qt::Key_Odiaeresis, Qt::NoModifier, QString::fromUtf8("ö"));
  PumpMessages();
  EXPECT_TRUE(Only({WM_KEYDOWN, WM_KEYUP}).empty());
  auto chars = Only({WM_CHAR});
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].WParam, WPARAM(0xF6));
  // A key's character is typed, not composed.
  EXPECT_TRUE(Only({WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_CHAR}).empty());
}

TEST_F(QtBackendTest, InputMethodCommitsArriveAsOneCharPerCharacter) {
  MakeWindows();
  SetFocus(child);
  PumpMessages();
  Log.clear();
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("中文输入"));
  QCoreApplication::sendEvent(Q(top), &commit);
  PumpMessages();
  std::u16string got;
  for (const Logged& l : Only({WM_CHAR})) {
    EXPECT_EQ(l.Hwnd, child);
    got.push_back(char16_t(l.WParam));
  }
  EXPECT_EQ(got, u"中文输入");
  // As a composition: its start, the result with one WM_IME_CHAR per character, its end.
  std::vector<UINT> composition;
  std::u16string imeChars;
  for (const Logged& l : Only({WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_CHAR, WM_IME_ENDCOMPOSITION})) {
    EXPECT_EQ(l.Hwnd, child);
    if (l.Msg == WM_IME_CHAR)
      imeChars.push_back(char16_t(l.WParam));
    else
      composition.push_back(l.Msg);
  }
  EXPECT_EQ(composition, (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION}));
  EXPECT_EQ(imeChars, u"中文输入");
}

TEST_F(QtBackendTest, PreeditIsShownAtTheCaretUntilCommitted) {
  MakeWindows();
  SetFocus(child);
  CreateCaret(child, nullptr, 1, 14);
  SetCaretPos(5, 6);
  PumpMessages();

  QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImCursorRectangle);
  QCoreApplication::sendEvent(Q(top), &query);
  EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());
  EXPECT_EQ(query.value(Qt::ImCursorRectangle).toRect(), QRect(25, 26, 1, 14));  // the caret's size

  QInputMethodEvent preedit(QString::fromUtf8("zhong"), {});
  QCoreApplication::sendEvent(Q(top), &preedit);
  QImage shown = Grab(Q(top));
  EXPECT_GT(Differences(shown, GetWindowSurface(top)), 0);
  EXPECT_EQ(shown.pixel(27, 28) & 0xFFFFFF, 0xFFFFFFu);  // the overlay's white over the child

  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("中"));
  QCoreApplication::sendEvent(Q(top), &commit);
  PumpMessages();
  EXPECT_EQ(Differences(Grab(Q(top)), GetWindowSurface(top)), 0);
  DestroyCaret();
}

TEST_F(QtBackendTest, LeavingTheWindowReportsTheTrackedLeave) {
  MakeWindows();
  SendMouse(QEvent::MouseMove, QPointF(30, 30), Qt::NoButton);
  PumpMessages();
  TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, child, HOVER_DEFAULT};
  ASSERT_TRUE(TrackMouseEvent(&tme));
  Log.clear();
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(Q(top), &leave);
  PumpMessages();
  auto left = Only({WM_MOUSELEAVE});
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].Hwnd, child);
}

TEST_F(QtBackendTest, CloseRequestsSendWmCloseAndTheWindowManagerDecides) {
  MakeWindows();
  CloseDestroys = false;
  QCloseEvent refused;
  QCoreApplication::sendEvent(Q(top), &refused);
  PumpMessages();
  EXPECT_EQ(Only({WM_CLOSE}).size(), 1u);
  ASSERT_TRUE(IsWindow(top));
  EXPECT_TRUE(Q(top)->isVisible());

  CloseDestroys = true;
  QCloseEvent accepted;
  QCoreApplication::sendEvent(Q(top), &accepted);
  PumpMessages();
  EXPECT_FALSE(IsWindow(top));
  EXPECT_EQ(Q(top), nullptr);
}

// The desktop's requests are acted on in the window manager's wait, where a handler that raises
// raises as from any dispatch; the requests after it still arrive, at the next wait.
TEST_F(QtBackendTest, ARequestWhoseHandlerRaisesLosesNoneAfterIt) {
  MakeWindows();
  HWND other = CreateWindowEx(0, "QtRed", "Other", WS_POPUP | WS_VISIBLE, 400, 100, 200, 150, nullptr, nullptr, nullptr,
                              nullptr);
  PumpMessages();
  Log.clear();
  CloseDestroys = false;
  RaiseOnClose = top;
  QCloseEvent first, second;
  QCoreApplication::sendEvent(Q(top), &first);
  QCoreApplication::sendEvent(Q(other), &second);
  EXPECT_THROW(PumpMessages(), Exception);
  PumpMessages();
  auto closes = Only({WM_CLOSE});
  ASSERT_EQ(closes.size(), 2u);
  EXPECT_EQ(closes[0].Hwnd, top);
  EXPECT_EQ(closes[1].Hwnd, other);
}

// A drop target that raises while the desktop carries a drag over a window: the drag is refused
// and the error comes out of the window manager's wait, as a window procedure's does, instead of
// unwinding through Qt's delivery of the drag.
TEST_F(QtBackendTest, ADropTargetRaisingRefusesTheDragAndRaisesFromTheWait) {
  struct TRaisingSink : TNativeDropSink {
    DWORD DragEnter(const TDragFormats&, POINT, DWORD, DWORD) override { throw Exception("the drop target raised"); }
    DWORD DragOver(POINT, DWORD, DWORD allowed) override { return allowed; }
    void DragLeave() override {}
    DWORD Drop(POINT, DWORD, DWORD allowed) override { return allowed; }
  } sink;
  InstallQtDragDrop();
  MakeWindows();
  SetNativeDropSink(&sink);
  QMimeData mime;
  mime.setText(QString::fromUtf8("订单"));
  QDragEnterEvent enter(QPoint(10, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  EXPECT_NO_THROW(QCoreApplication::sendEvent(Q(top), &enter));
  SetNativeDropSink(nullptr);
  EXPECT_FALSE(enter.isAccepted());
  EXPECT_THROW(PumpMessages(), Exception);
}

// A pause inside work that must not be entered again (a wait for another workstation's lock)
// lets Qt's events arrive but acts on none of the desktop's requests: the close asked meanwhile
// reaches the window at the next wait for input.
TEST_F(QtBackendTest, APauseKeepsTheDesktopsRequestsForTheNextWait) {
  MakeWindows();
  CloseDestroys = false;
  QCoreApplication::postEvent(Q(top), new QCloseEvent);
  WindowBackend().Pause(30);
  EXPECT_TRUE(Only({WM_CLOSE}).empty());
  PumpMessages();
  EXPECT_EQ(Only({WM_CLOSE}).size(), 1u);
}

TEST_F(QtBackendTest, MovesAndResizesByTheUserReachTheWindowManager) {
  MakeWindows();
  Q(top)->setGeometry(QRect(150, 120, 260, 180));
  PumpMessages();
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r, (RECT{150, 120, 410, 300}));
  auto changed = Only({WM_WINDOWPOSCHANGED});
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(changed.back().Hwnd, top);
  EXPECT_EQ(Differences(Grab(Q(top)), GetWindowSurface(top)), 0);  // repainted at the new size
}

TEST_F(QtBackendTest, ActivationByTheDesktopActivatesTheForm) {
  HWND a = CreateWindowEx(0, "QtRed", "A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 100, 100, nullptr, nullptr,
                          nullptr, nullptr);
  HWND b = CreateWindowEx(0, "QtRed", "B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 10, 100, 100, nullptr, nullptr,
                          nullptr, nullptr);
  PumpMessages();
  SetActiveWindow(b);
  PumpMessages();
  Log.clear();
  QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(Q(a), &in);
  PumpMessages();
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_FALSE(Only({WM_ACTIVATE}).empty());
}

TEST_F(QtBackendTest, ActivationByTheProgramGivesTheDesktopsFocus) {
  HWND a = CreateWindowEx(0, "QtRed", "A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 100, 100, nullptr, nullptr,
                          nullptr, nullptr);
  PumpMessages();
  EXPECT_EQ(QGuiApplication::focusWindow(), Q(a));  // shown active
  HWND b = CreateWindowEx(0, "QtRed", "B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 10, 100, 100, nullptr, nullptr,
                          nullptr, nullptr);
  PumpMessages();
  EXPECT_EQ(QGuiApplication::focusWindow(), Q(b));
  // A modal window going away gives the activation back: keys must reach the window it left.
  DestroyWindow(b);
  PumpMessages();
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(QGuiApplication::focusWindow(), Q(a));
}

// Qt on X11 asks the desktop to focus a window at every press in it, also in one a modal window
// disables (a click on the form under a message box, or the second click of a double click that
// opened the box). The window manager keeps the modal window active, and the desktop's focus must
// go back to it: Qt withholds the keys from the window it blocks, and Enter and Escape would do
// nothing in the box.
TEST_F(QtBackendTest, TheDesktopFocusingADisabledWindowGivesItBackToTheActiveOne) {
  HWND form = CreateWindowEx(0, "QtRed", "Orders", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
  PumpMessages();
  EnableWindow(form, FALSE);
  HWND box = CreateWindowEx(0, "QtBlue", "Saved", WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 60, 160, 90, form, nullptr,
                            nullptr, nullptr);
  PumpMessages();
  ASSERT_EQ(GetActiveWindow(), box);
  ASSERT_EQ(QGuiApplication::focusWindow(), Q(box));
  Log.clear();
  Q(form)->requestActivate();
  PumpMessages();  // the desktop focuses the form
  PumpMessages();  // and the box again
  EXPECT_EQ(GetActiveWindow(), box);
  EXPECT_EQ(QGuiApplication::focusWindow(), Q(box));
  EXPECT_TRUE(Only({WM_ACTIVATE}).empty());
}

// A drop-down made as a child window placed on the desktop: the desktop is told not to give it
// the focus, and should it still do so, the form stays active with the focus in its editor.
TEST_F(QtBackendTest, ChildWindowsOnTheDesktopAreNeverActivated) {
  HWND form = CreateWindowEx(0, "QtRed", "Orders", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
  HWND editor = CreateWindowEx(0, "QtBlue", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, form,
                               reinterpret_cast<HMENU>(1), nullptr, nullptr);
  HWND dropDown = CreateWindowEx(WS_EX_TOOLWINDOW, "QtBlue", "", WS_CHILD, 0, 0, 100, 80, form,
                                 reinterpret_cast<HMENU>(2), nullptr, nullptr);
  SetParent(dropDown, nullptr);
  SetFocus(editor);
  SetWindowPos(dropDown, HWND_TOPMOST, 20, 240, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  PumpMessages();
  ASSERT_NE(Q(dropDown), nullptr);
  EXPECT_TRUE(Q(dropDown)->isVisible());
  EXPECT_TRUE(Q(dropDown)->flags() & Qt::WindowDoesNotAcceptFocus);
  Log.clear();
  QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(Q(dropDown), &in);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Q(dropDown)->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Q(dropDown), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Q(dropDown)->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Q(dropDown), &release);
  PumpMessages();
  EXPECT_EQ(Only({WM_LBUTTONDOWN}).size(), 1u);
  EXPECT_EQ(GetActiveWindow(), form);
  EXPECT_EQ(GetFocus(), editor);
  EXPECT_TRUE(Only({WM_ACTIVATE, WM_KILLFOCUS}).empty());
}

// The desktop's colour, font and locale changes reach every top-level window as the platform's
// broadcasts; children hear of them from their forms, not from the desktop.
TEST_F(QtBackendTest, DesktopSettingChangesAreBroadcastToTopLevelWindows) {
  MakeWindows();
  struct Case {
    const char* What;
    std::function<void()> Change;
    UINT Msg;
    WPARAM WParam;
    const char* Section;
  };
  const QPalette palette = QGuiApplication::palette();
  const QFont font = QGuiApplication::font();
  const Case cases[] = {
      {"colours",
       [&] {
         QPalette changed = palette;
         changed.setColor(QPalette::Window, QColor(10, 20, 30));
         QGuiApplication::setPalette(changed);
       },
       WM_SYSCOLORCHANGE, 0, nullptr},
      {"fonts",
       [&] {
         QFont changed = font;
         changed.setPointSize(font.pointSize() + 3);
         QGuiApplication::setFont(changed);
       },
       WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, "WindowMetrics"},
      {"locale",
       [] {
         QEvent e(QEvent::LocaleChange);
         QCoreApplication::sendEvent(qGuiApp, &e);
       },
       WM_SETTINGCHANGE, 0, "intl"},
  };
  for (const Case& c : cases) {
    Log.clear();
    c.Change();
    EXPECT_TRUE(Only({WM_SYSCOLORCHANGE, WM_SETTINGCHANGE}).empty()) << c.What;  // not inside Qt
    PumpMessages();
    auto heard = Only({WM_SYSCOLORCHANGE, WM_SETTINGCHANGE});
    ASSERT_EQ(heard.size(), 1u) << c.What;
    EXPECT_EQ(heard[0].Hwnd, top) << c.What;
    EXPECT_EQ(heard[0].Msg, c.Msg) << c.What;
    EXPECT_EQ(heard[0].WParam, c.WParam) << c.What;
    const char* section = reinterpret_cast<const char*>(heard[0].LParam);
    EXPECT_EQ(section ? String(section) : String(), c.Section ? String(c.Section) : String()) << c.What;
  }
  QGuiApplication::setPalette(palette);
  QGuiApplication::setFont(font);
  PumpMessages();
}

TEST_F(QtBackendTest, StockCursorsMapToQtShapes) {
  MakeWindows();
  struct Case {
    int Id;
    Qt::CursorShape Shape;
  } cases[] = {
      {IDC_IBEAM, Qt::IBeamCursor},        {IDC_WAIT, Qt::WaitCursor},       {IDC_CROSS, Qt::CrossCursor},
      {IDC_SIZEWE, Qt::SizeHorCursor},     {IDC_SIZENS, Qt::SizeVerCursor},  {IDC_SIZENWSE, Qt::SizeFDiagCursor},
      {IDC_SIZENESW, Qt::SizeBDiagCursor}, {IDC_SIZEALL, Qt::SizeAllCursor}, {IDC_HAND, Qt::PointingHandCursor},
      {IDC_NO, Qt::ForbiddenCursor},       {IDC_HELP, Qt::WhatsThisCursor},  {IDC_APPSTARTING, Qt::BusyCursor},
      {IDC_UPARROW, Qt::UpArrowCursor},    {IDC_ARROW, Qt::ArrowCursor}};
  for (const Case& c : cases) {
    SetCursor(LoadCursor(nullptr, c.Id));
    EXPECT_EQ(Q(top)->cursor().shape(), c.Shape) << c.Id;
  }
}

TEST_F(QtBackendTest, CustomCursorsShowTheirPicture) {
  MakeWindows();
  std::vector<BYTE> andMask(32 * 4, 0xFF), xorMask(32 * 4, 0);
  andMask[0] = 0x3F;  // two black pixels at the top left
  HCURSOR c = CreateCursor(nullptr, 5, 7, 32, 32, andMask.data(), xorMask.data());
  SetCursor(c);
  QCursor shown = Q(top)->cursor();
  EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
  EXPECT_EQ(shown.hotSpot(), QPoint(5, 7));
  QImage picture = shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(picture.pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(qAlpha(picture.pixel(5, 5)), 0);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  DestroyCursor(c);
}

TEST_F(QtBackendTest, TheOffscreenDesktopIsOne1024x768Screen) {
  MONITORINFO mi;
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi));
  EXPECT_EQ(mi.rcMonitor, (RECT{0, 0, 1024, 768}));
  EXPECT_EQ(MonitorFromPoint(POINT{1100, 10}, MONITOR_DEFAULTTONULL), nullptr);
}

// ==== The event loop ====================================================================================

TEST_F(QtBackendTest, WaitForInputReturnsOnQtInput) {
  MakeWindows();
  QCoreApplication::postEvent(Q(top), new QMouseEvent(QEvent::MouseMove, QPointF(30, 30), QPointF(130, 130),
                                                      Qt::NoButton, Qt::NoButton, Qt::NoModifier));
  MSG m;
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));  // blocks in Qt until the event is processed
  EXPECT_EQ(m.message, WM_MOUSEMOVE);
  EXPECT_EQ(m.hwnd, child);
}

TEST_F(QtBackendTest, WakeFromAnotherThreadEndsTheWait) {
  MakeWindows();
  std::thread poster([this] { PostMessage(top, WM_USER + 7, 1, 2); });
  MSG m{};
  // Posting wakes the wait: GetMessage would block forever otherwise.
  while (GetMessage(&m, nullptr, 0, 0) && m.message != WM_USER + 7) DispatchMessage(&m);
  poster.join();
  EXPECT_EQ(m.message, UINT(WM_USER + 7));

  std::thread waker([] { WindowBackend().Wake(); });
  WindowBackend().WaitForInput(INFINITE_WAIT);  // returns once woken
  waker.join();
}

// ==== The clipboard ===================================================================================

void PutClipboard(UINT format, const void* bytes, size_t size) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(h), bytes, size);
  GlobalUnlock(h);
  SetClipboardData(format, h);
  CloseClipboard();
}

std::vector<BYTE> ReadClipboard(UINT format) {
  std::vector<BYTE> out;
  if (!OpenClipboard(nullptr)) return out;
  if (HANDLE h = GetClipboardData(format)) {
    auto* p = static_cast<const BYTE*>(GlobalLock(h));
    out.assign(p, p + GlobalSize(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

TEST_F(QtBackendTest, UnicodeTextGoesToTheDesktopClipboard) {
  std::u16string text = u"价格 price";
  PutClipboard(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * 2);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf16(text.c_str()));
}

TEST_F(QtBackendTest, DesktopTextReadsAsCodePage936Text) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8("中文"));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(ReadClipboard(CF_TEXT), (std::vector<BYTE>{0xD6, 0xD0, 0xCE, 0xC4, 0}));

  const char gb[] = "\xB6\xA9\xB5\xA5";  // 订单 in code page 936
  PutClipboard(CF_TEXT, gb, sizeof gb);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("订单"));
}

// Other programs end lines with LF (or a lone CR); the program reads every line end as CR LF, in
// the Unicode text and in the 8-bit text made from it.
TEST_F(QtBackendTest, DesktopTextReadsWithCrLfLineEnds) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8("a\tb\nc\r\nd\re\n"));
  const std::u16string wide = u"a\tb\r\nc\r\nd\r\ne\r\n";
  std::vector<BYTE> expected;
  for (char16_t c : wide) expected.insert(expected.end(), {BYTE(c & 0xFF), BYTE(c >> 8)});
  expected.insert(expected.end(), {0, 0});
  EXPECT_EQ(ReadClipboard(CF_UNICODETEXT), expected);
  const char narrow[] = "a\tb\r\nc\r\nd\r\ne\r\n";
  EXPECT_EQ(ReadClipboard(CF_TEXT), std::vector<BYTE>(narrow, narrow + sizeof narrow));
}

// What the grid copies as comma-separated values and as rich text reaches other programs under
// the types they know, and rich text another program offers under either usual type is read.
TEST_F(QtBackendTest, CsvAndRichTextTravelUnderTheirUsualTypes) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  for (const char* name : {"Csv", "Rich Text Format"}) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 2);
    std::memcpy(GlobalLock(h), name, 2);
    GlobalUnlock(h);
    SetClipboardData(RegisterClipboardFormat(name), h);
  }
  CloseClipboard();
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  EXPECT_EQ(mime->data("text/csv"), QByteArray("Cs"));
  EXPECT_EQ(mime->data("text/rtf"), QByteArray("Ri"));

  auto* rtf = new QMimeData;
  rtf->setData("application/rtf", "{\\rtf1 x}");
  QGuiApplication::clipboard()->setMimeData(rtf);
  std::vector<BYTE> got = ReadClipboard(RegisterClipboardFormat("Rich Text Format"));
  EXPECT_EQ(String(got.begin(), got.end()), "{\\rtf1 x}");
}

TEST_F(QtBackendTest, RegisteredFormatsTravelAsMimeTypes) {
  UINT rows = RegisterClipboardFormat("Velmora Grid Rows");
  const BYTE data[] = {1, 2, 0, 3};
  PutClipboard(rows, data, sizeof data);
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(mime->hasFormat("application/x-velmora-Velmora%20Grid%20Rows"));
  EXPECT_EQ(mime->data("application/x-velmora-Velmora%20Grid%20Rows"), QByteArray("\x01\x02\x00\x03", 4));
  EXPECT_EQ(ReadClipboard(rows), (std::vector<BYTE>{1, 2, 0, 3}));

  // Another program's comma-separated values are the registered "Csv" format.
  auto* csv = new QMimeData;
  csv->setData("text/csv", "a,b\r\n1,2\r\n");
  QGuiApplication::clipboard()->setMimeData(csv);
  UINT csvFormat = RegisterClipboardFormat("Csv");
  EXPECT_TRUE(IsClipboardFormatAvailable(csvFormat));
  EXPECT_FALSE(IsClipboardFormatAvailable(rows));
  std::vector<BYTE> got = ReadClipboard(csvFormat);
  EXPECT_EQ(String(got.begin(), got.end()), "a,b\r\n1,2\r\n");
}

}  // namespace
