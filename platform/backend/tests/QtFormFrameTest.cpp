// Forms' own frames under the Qt backend (offscreen): the Qt window is frameless and shows the
// window manager's frame and caption, and dragging the caption or a border moves or sizes the Qt
// window too; the desktop shows the themed form without its caption's rounded corners, so that
// what lies behind shows there. The offscreen desktop cannot move windows itself, so the window manager follows
// the mouse; the messages are the same either way.

#include <QWindow>

#include "platform/backend/desktop/QtWindowAccess.h"
#include "platform/testing/TestFixtures.h"

namespace {

class QtFormFrameTest : public TQtTest {
protected:
  static inline std::vector<UINT> SizeMoves;

  static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_ENTERSIZEMOVE || m == WM_EXITSIZEMOVE) SizeMoves.push_back(m);
    return DefWindowProc(h, m, w, l);
  }

  HWND Form = nullptr;

  void SetUp() override {
    TQtTest::SetUp();
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc;
      wc.lpfnWndProc = Proc;
      wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
      wc.lpszClassName = "QtFrameForm";
      RegisterClass(wc);
      registered = true;
    }
    SizeMoves.clear();
    Form = CreateWindowEx(0, "QtFrameForm", "Orders", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                          nullptr, nullptr, nullptr);
    PumpMessages();
  }

  // Drags from a point of the window (window coordinates) by (dx, dy).
  void DragBy(int x, int y, int dx, int dy) {
    RECT r;
    GetWindowRect(Form, &r);
    POINT p{r.Left + x, r.Top + y};
    ScreenToClient(Form, &p);
    Drag(Form, p, POINT{p.X + dx, p.Y + dy});
  }
  QRect QtGeometry() {
    PumpMessages();
    return QtWindowOf(Form)->geometry();
  }
};

TEST_F(QtFormFrameTest, TheQtWindowIsFramelessAndShowsTheWholeWindow) {
  QWindow* q = QtWindowOf(Form);
  ASSERT_NE(q, nullptr);
  EXPECT_TRUE(q->flags() & Qt::FramelessWindowHint);
  EXPECT_EQ(QtGeometry(), QRect(100, 100, 300, 200));
}

TEST_F(QtFormFrameTest, DraggingTheCaptionMovesTheQtWindow) {
  DragBy(150, 10, 40, 30);
  RECT r;
  GetWindowRect(Form, &r);
  EXPECT_EQ(r, (RECT{140, 130, 440, 330}));
  EXPECT_EQ(QtGeometry(), QRect(140, 130, 300, 200));
  EXPECT_EQ(SizeMoves, (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
}

TEST_F(QtFormFrameTest, DraggingTheBottomRightCornerSizesTheQtWindow) {
  DragBy(299, 199, 50, 20);
  EXPECT_EQ(QtGeometry(), QRect(100, 100, 350, 220));
  EXPECT_EQ(SizeMoves, (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
}

// A themed caption rounds the form's top corners: the desktop leaves the pixels outside the
// rounding out of the window (on a desktop that does not blend windows they would read black),
// and the rest shows; a bigger form is shown by its new shape.
TEST_F(QtFormFrameTest, TheDesktopLeavesTheThemedCaptionsRoundedCornersOut) {
  for (QSize size : {QSize(300, 200), QSize(360, 240)}) {
    SetWindowPos(Form, nullptr, 0, 0, size.width(), size.height(), SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
    FlushWindowSurfaces();
    const QRegion mask = QtWindowOf(Form)->mask();
    const int right = size.width() - 1;
    for (QPoint out :
         {QPoint(0, 0), QPoint(2, 0), QPoint(0, 2), QPoint(right, 0), QPoint(right - 2, 0), QPoint(right, 2)})
      EXPECT_FALSE(mask.contains(out)) << out.x() << "," << out.y() << " of " << size.width();
    for (QPoint in : {QPoint(3, 0), QPoint(1, 1), QPoint(0, 3), QPoint(right - 3, 0), QPoint(0, size.height() - 1)})
      EXPECT_TRUE(mask.contains(in)) << in.x() << "," << in.y() << " of " << size.width();
    const QRect belowTheRounding(0, 3, size.width(), size.height() - 3);
    EXPECT_EQ(mask.intersected(belowTheRounding), QRegion(belowTheRounding));
  }
}

}  // namespace
