// The Qt window backend: native windows showing the composed surfaces, the event loop, input,
// input methods, cursors and monitors.
//
// Qt delivers its events while the queue waits (WaitForInput). Input only goes into the window
// manager's input queue there; whatever sends messages (close requests, moves and resizes by the
// user, activation) runs after Qt's event processing has returned, because a window procedure may
// destroy the very Qt window whose event is being handled.

#include "platform/backend/desktop/QtWindowBackend.h"

#include <QAbstractEventDispatcher>
#include <QBackingStore>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "platform/backend/desktop/QtBackendInternal.h"
#include "platform/backend/desktop/QtDragDrop.h"
#include "platform/backend/desktop/QtWindowAccess.h"
#include "platform/backend/graphics/GuiApplication.h"
#include "platform/backend/graphics/QtStrings.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/SurfaceDC.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/windows/BackendHooks.h"

namespace qtbackend {
using backend::ToQString;
using backend::ToUtf8;

namespace {

// Where the mouse is taken to be once it has left every window of ours for somewhere unknown.
constexpr POINT kNowhere{-32000, -32000};
// Qt's largest window size (no limit).
constexpr int kUnlimited = (1 << 24) - 1;

// Key events carry the modifiers held; a modifier whose own key event went elsewhere (or was
// never sent) is pressed or released first, so that the keyboard state matches.
void SyncModifierKeys(Qt::KeyboardModifiers modifiers) {
  static const struct {
    Qt::KeyboardModifier Modifier;
    int Vk;
  } kModifiers[] = {{Qt::ShiftModifier, VK_SHIFT}, {Qt::ControlModifier, VK_CONTROL}, {Qt::AltModifier, VK_MENU}};
  for (const auto& m : kModifiers) {
    bool want = modifiers & m.Modifier, held = GetAsyncKeyState(m.Vk) & 0x8000;
    if (want != held) InjectKey(m.Vk, want);
  }
}

bool IsModifierKey(int vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU; }

std::optional<TMouseAction> ButtonAction(Qt::MouseButton button, bool down) {
  switch (button) {
    case Qt::LeftButton: return down ? TMouseAction::LeftDown : TMouseAction::LeftUp;
    case Qt::RightButton: return down ? TMouseAction::RightDown : TMouseAction::RightUp;
    case Qt::MiddleButton: return down ? TMouseAction::MiddleDown : TMouseAction::MiddleUp;
    default: return std::nullopt;
  }
}

Qt::CursorShape ShapeOf(HCURSOR cursor) {
  if (!cursor) return Qt::BlankCursor;
  switch (int(reinterpret_cast<uintptr_t>(cursor))) {
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_UPARROW: return Qt::UpArrowCursor;
    case IDC_SIZE:
    case IDC_SIZEALL: return Qt::SizeAllCursor;
    case IDC_SIZENWSE: return Qt::SizeFDiagCursor;
    case IDC_SIZENESW: return Qt::SizeBDiagCursor;
    case IDC_SIZEWE: return Qt::SizeHorCursor;
    case IDC_SIZENS: return Qt::SizeVerCursor;
    case IDC_NO: return Qt::ForbiddenCursor;
    case IDC_HAND: return Qt::PointingHandCursor;
    case IDC_APPSTARTING: return Qt::BusyCursor;
    case IDC_HELP: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;  // IDC_ARROW
  }
}

// Cursors of our own making (CreateCursor, cursor resources) show their picture.
QCursor CursorOf(HCURSOR cursor) {
  TCursorImage image;
  if (!GetCursorImage(cursor, &image)) return QCursor(ShapeOf(cursor));
  QImage picture(image.Width, image.Height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < image.Height; ++y)
    std::copy_n(image.Pixels.data() + size_t(y) * image.Width, image.Width,
                reinterpret_cast<uint32_t*>(picture.scanLine(y)));
  return QCursor(QPixmap::fromImage(picture), image.HotSpot.X, image.HotSpot.Y);
}

// Windows the desktop may activate: forms and dialogs, and unowned frameless windows (a
// borderless main form). Owned popups (menus, drop-downs, hints) and child windows placed on the
// desktop (free drop-downs) leave the activation as it is.
bool Activatable(HWND hwnd) {
  if (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE) return false;
  if (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) return false;
  return IsFormWindow(hwnd) || !GetWindow(hwnd, GW_OWNER);
}

// Every window is frameless: the window manager draws forms' frames and captions itself and
// hands moving and sizing to the desktop (StartSystemMoveSize).
Qt::WindowFlags FlagsOf(HWND hwnd) {
  DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE)), ex = DWORD(GetWindowLong(hwnd, GWL_EXSTYLE));
  Qt::WindowFlags f;
  if (IsFormWindow(hwnd))
    f = (ex & WS_EX_TOOLWINDOW) ? Qt::Tool : GetWindow(hwnd, GW_OWNER) ? Qt::Dialog : Qt::Window;
  else  // not Qt::Popup: it would grab the mouse away from the window manager's own capture
    f = (style & WS_POPUP) ? Qt::Tool : Qt::Window;
  f |= Qt::FramelessWindowHint;
  if (!Activatable(hwnd)) f |= Qt::WindowDoesNotAcceptFocus;
  if (ex & WS_EX_TOPMOST) f |= Qt::WindowStaysOnTopHint;
  return f;
}

// The window's edges a sizing border (HTLEFT ... HTBOTTOMRIGHT) moves.
Qt::Edges EdgesOf(int hit) {
  Qt::Edges e;
  if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) e |= Qt::LeftEdge;
  if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) e |= Qt::RightEdge;
  if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) e |= Qt::TopEdge;
  if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) e |= Qt::BottomEdge;
  return e;
}

class TQtBackend;
TQtBackend& Backend();

// The desktop's colours, fonts or locale changed: the program hears it as the platform tells it,
// a broadcast to the top-level windows (WM_SYSCOLORCHANGE, WM_SETTINGCHANGE with the changed
// parameter or section), once Qt's event processing has returned.
class TSettingsWatch final : public QObject {
protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
};

// The Qt window of one top-level window.
class TQtWindow final : public QWindow {
public:
  explicit TQtWindow(HWND hwnd);
  // Flags, title, owner and modality from the window's styles, before it is shown.
  void Configure();
  void Place(const RECT& screenRect);
  // At the place the window manager has for it now.
  void PlaceAsWindowManager();
  // Shown in the state the window manager has for it (QWindow::show would make it normal).
  void ShowAsWindowManager();
  // Copies the region (all of it when the store changes size) from the surface and flushes it.
  // Opaque: the surface's alpha byte is not kept and every pixel shows whole.
  void Paint(HBITMAP surface, QRegion region, bool opaque);
  // The desktop shows only what the window's region holds (a themed form's caption leaves its
  // top corners out): the pixels outside, which the composition leaves transparent, would read
  // black on a desktop that does not blend windows.
  void FollowShape();
  void UpdateTitle();
  // Minimized, maximized or normal as the window manager has it (SW_SHOWMINIMIZED, ...).
  void ShowState(int showCmd);
  // Tells the input method when the caret has moved.
  void FollowCaret();
  // The desktop moves (HTCAPTION) or sizes the window while the button is held; false when it
  // cannot.
  bool StartMoveSize(int hit);

protected:
  bool event(QEvent* e) override;
  void exposeEvent(QExposeEvent*) override;
  void moveEvent(QMoveEvent*) override { SyncGeometryLater(); }
  void resizeEvent(QResizeEvent*) override { SyncGeometryLater(); }
  void mousePressEvent(QMouseEvent* e) override { Mouse(e, ButtonAction(e->button(), true)); }
  void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, ButtonAction(e->button(), false)); }
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, TMouseAction::Move); }
  // The window manager makes double clicks from the presses and releases.
  void mouseDoubleClickEvent(QMouseEvent*) override {}
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent*) override;
  void StateChangedByDesktop();

private:
  POINT ScreenPoint(QPointF local) const;
  void Mouse(QMouseEvent* e, std::optional<TMouseAction> action);
  void Leave();
  void Close();
  void InputMethod(const QInputMethodEvent& e);
  void AnswerQuery(QInputMethodQueryEvent& e) const;
  QRect CaretRect() const;  // window coordinates; empty when the caret is in another window
  QRect PreeditRect() const;
  void DrawPreedit(QPainter& p, const QRect& r) const;
  void SyncGeometryLater();
  // The desktop has let go of the mouse after moving or sizing: the release the window manager
  // waits for goes in.
  void EndMoveSize();

  HWND hwnd_;
  QBackingStore store_{this};
  QString preedit_;
  QRect overlay_;  // where the preedit text is drawn
  QRect caret_;
  std::set<int> textOnlyKeys_;  // pressed keys whose character went in as committed text
  // While the desktop moves or sizes the window it keeps the mouse and no release reaches the
  // window: the end is noticed by polling the buttons and by the next mouse event.
  QTimer moveSizeWatch_;
};

class TQtBackend final : public TWindowBackend {
public:
  TQtBackend();

  void CreateNativeWindow(HWND hwnd) override;
  void DestroyNativeWindow(HWND hwnd) override;
  void ShowNativeWindow(HWND hwnd, bool show) override;
  void MoveNativeWindow(HWND hwnd, const RECT& screenRect) override;
  void SetNativeWindowText(HWND hwnd, const String&) override;
  void RestyleNativeWindow(HWND hwnd) override;
  void SetNativeWindowState(HWND hwnd, int showCmd) override;
  void RestackNativeWindow(HWND hwnd) override;
  void ActivateNativeWindow(HWND hwnd) override;
  void Present(HWND hwnd, HBITMAP surface, const std::vector<RECT>& dirty, bool opaque) override;
  void SetCursorShape(HCURSOR Value) override;
  bool StartSystemMoveSize(HWND hwnd, int hit) override;
  void WaitForInput(DWORD timeoutMs) override;
  // Qt's events go on (the windows' expose events, input into the queue), the actions they defer
  // wait for the next WaitForInput.
  void Pause(DWORD timeoutMs) override;
  void Wake() override { dispatcher_->wakeUp(); }
  void StoreClipboard(const ClipboardContents& contents) override { qtbackend::StoreClipboard(contents); }
  ClipboardContents LoadClipboard() override { return qtbackend::LoadClipboard(); }

  TQtWindow* WindowOf(HWND hwnd) const;
  const QCursor& Cursor() const { return cursor_; }
  void Defer(std::function<void()> action) { deferred_.push_back(std::move(action)); }
  // The last window the desktop activated in one round of event processing wins.
  void RequestActivation(HWND hwnd) { activation_ = hwnd; }
  void UpdateMonitors();

private:
  void RunDeferred();
  void WatchScreen(QScreen* screen);
  // Qt's focus window changed: when it left a window of ours that still shows, for none of
  // ours, another program took the activation.
  void FocusMoved(QWindow* now);
  bool Ours(QWindow* w) const;

  std::unordered_map<HWND, std::unique_ptr<TQtWindow>> windows_;
  std::deque<std::function<void()>> deferred_;
  HWND activation_ = nullptr;
  QTimer timeout_;
  QAbstractEventDispatcher* dispatcher_;
  QCursor cursor_{Qt::ArrowCursor};
  QPointer<QWindow> focus_;  // the focus window Qt reported last, when it is ours
  TSettingsWatch settings_;
};

TQtBackend*& Installed() {
  static TQtBackend* backend = nullptr;
  return backend;
}
TQtBackend& Backend() { return *Installed(); }

// ==== TQtWindow =======================================================================================

TQtWindow::TQtWindow(HWND hwnd) : hwnd_(hwnd) {
  setSurfaceType(QSurface::RasterSurface);
  // Layered windows and window regions carry transparency in the surface's alpha byte.
  QSurfaceFormat f = format();
  f.setAlphaBufferSize(8);
  setFormat(f);
  setCursor(Backend().Cursor());
  QObject::connect(this, &QWindow::windowStateChanged, this, [this](Qt::WindowState) { StateChangedByDesktop(); });
  moveSizeWatch_.setInterval(50);
  QObject::connect(&moveSizeWatch_, &QTimer::timeout, this, [this] {
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) EndMoveSize();
  });
}

bool TQtWindow::StartMoveSize(int hit) {
  bool started = hit == HTCAPTION ? startSystemMove() : startSystemResize(EdgesOf(hit));
  if (started) moveSizeWatch_.start();
  return started;
}

void TQtWindow::EndMoveSize() {
  if (!moveSizeWatch_.isActive()) return;
  moveSizeWatch_.stop();
  QPoint global = QCursor::pos();
  InjectMouse(global.x(), global.y(), TMouseAction::LeftUp, HeldModifiers());
}

void TQtWindow::Configure() {
  setFlags(FlagsOf(hwnd_));
  TQtWindow* owner = Backend().WindowOf(GetWindow(hwnd_, GW_OWNER));
  setTransientParent(owner);
  if (OpensModally(hwnd_))
    setModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
  else
    setModality(Qt::NonModal);
  UpdateTitle();
}

void TQtWindow::Place(const RECT& r) {
  // A minimized or maximized window has the place the desktop gives it (a new geometry would
  // end the state); the window manager follows it (SyncGeometryLater).
  if (windowStates() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
  QRect g(r.Left, r.Top, std::max(r.Right - r.Left, 1), std::max(r.Bottom - r.Top, 1));
  setMinimumSize(QSize(0, 0));
  setMaximumSize(QSize(kUnlimited, kUnlimited));
  setGeometry(g);
  // A form without a sizing frame cannot be resized by the user.
  if (IsFormWindow(hwnd_) && !(GetWindowLong(hwnd_, GWL_STYLE) & WS_THICKFRAME)) {
    setMinimumSize(g.size());
    setMaximumSize(g.size());
  }
}

void TQtWindow::PlaceAsWindowManager() {
  RECT r;
  GetWindowRect(hwnd_, &r);
  Place(r);
}

// The state goes with the window from the start: showing it may run a modal loop (a login over
// the main window) before the window manager tells the desktop the state it gave it.
void TQtWindow::ShowAsWindowManager() {
  if (IsIconic(hwnd_))
    showMinimized();
  else if (IsZoomed(hwnd_))
    showMaximized();
  else
    showNormal();
}

void TQtWindow::UpdateTitle() {
  QString title = ToQString(GetWindowText(hwnd_));
  if (title != this->title()) setTitle(title);
}

// Without a window manager on the desktop (a bare X server) nothing acts on the request: the
// window has the place the window manager gives it already (the work area when maximized, placed
// before the request), and takes its restored place itself once the state is gone.
void TQtWindow::ShowState(int showCmd) {
  Qt::WindowStates want = showCmd == SW_SHOWMINIMIZED   ? Qt::WindowMinimized
                          : showCmd == SW_SHOWMAXIMIZED ? Qt::WindowMaximized
                                                        : Qt::WindowNoState;
  if (windowStates() == want) return;
  setWindowStates(want);
  if (want == Qt::WindowNoState) PlaceAsWindowManager();
}

// The desktop minimized, maximized or restored the window: the window manager hears it as the
// system command, unless it is in that state already (its own change coming back). The state is
// read when the deferred action runs, so that notices arriving late change nothing.
void TQtWindow::StateChangedByDesktop() {
  HWND h = hwnd_;
  Backend().Defer([h] {
    TQtWindow* w = Backend().WindowOf(h);
    if (!w) return;
    Qt::WindowStates states = w->windowStates();
    WPARAM command = (states & Qt::WindowMinimized)   ? (IsIconic(h) ? 0 : SC_MINIMIZE)
                     : (states & Qt::WindowMaximized) ? (IsZoomed(h) ? 0 : SC_MAXIMIZE)
                     : (IsIconic(h) || IsZoomed(h))   ? SC_RESTORE
                                                      : 0;
    if (command) SendMessage(h, WM_SYSCOMMAND, command, 0);
  });
}

QRect TQtWindow::PreeditRect() const {
  if (preedit_.isEmpty()) return QRect();
  QFontMetrics fm(QGuiApplication::font());
  QRect caret = CaretRect();
  QPoint at = caret.isNull() ? QPoint(0, 0) : caret.topLeft();
  return QRect(at, QSize(fm.horizontalAdvance(preedit_) + 2, fm.height() + 1));
}

// The composition in progress, underlined on white at the caret, over the window's pixels.
void TQtWindow::DrawPreedit(QPainter& p, const QRect& r) const {
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.fillRect(r, Qt::white);
  p.setFont(QGuiApplication::font());
  p.setPen(Qt::black);
  p.drawText(r.adjusted(1, 0, -1, -1), Qt::AlignLeft | Qt::AlignVCenter, preedit_);
  p.drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
}

namespace {

// The store's own pixels when a window's pixels (bounds) go into them word for word: 32-bit
// 0xAARRGGBB words, one to a window pixel. nullptr for any other store.
QImage* PlainStoreImage(QBackingStore& store, const QRect& bounds) {
  auto* image = dynamic_cast<QImage*>(store.paintDevice());
  if (!image || image->devicePixelRatio() != 1.0 || !image->rect().contains(bounds)) return nullptr;
  const QImage::Format f = image->format();
  const bool plain =
      f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
  return plain ? image : nullptr;
}

// The rectangle r of the surface into the image at `at`, every pixel opaque.
void CopyOpaque(const TPixelBuffer& px, const QRect& r, QImage& image, QPoint at) {
  const int stride = int(image.bytesPerLine() / 4);
  CopyPixelsShown(reinterpret_cast<uint32_t*>(image.bits()) + size_t(at.y()) * stride + at.x(), stride,
                  px.Bits + size_t(r.top()) * px.Stride + r.left(), px.Stride, r.width(), r.height(), 0xFF000000u);
}

// The area of the surface through a painter; an opaque surface's a rectangle at a time with the
// alpha set.
void DrawSurface(QPainter& p, const TPixelBuffer& px, const QRegion& area, bool opaque) {
  const QImage view(reinterpret_cast<const uchar*>(px.Bits), px.Width, px.Height, qsizetype(px.Stride) * 4,
                    QImage::Format_ARGB32);
  for (const QRect& r : area) {
    if (!opaque) {
      p.drawImage(r.topLeft(), view, r);
      continue;
    }
    QImage part(r.size(), QImage::Format_RGB32);
    CopyOpaque(px, r, part, QPoint(0, 0));
    p.drawImage(r.topLeft(), part);
  }
}

}  // namespace

// An opaque window's pixels go into a plain store in one pass that sets their alpha; other stores
// take them through a painter.
void TQtWindow::Paint(HBITMAP surface, QRegion region, bool opaque) {
  TPixelBuffer px = GetBitmapPixels(surface);
  if (!px.Bits || px.Width <= 0 || px.Height <= 0) return;
  QRect bounds(0, 0, px.Width, px.Height);
  if (store_.size() != bounds.size()) {
    store_.resize(bounds.size());
    region = bounds;
  }
  QRect preedit = PreeditRect() & bounds;
  QRegion area = (region | overlay_ | preedit) & bounds;
  overlay_ = preedit;
  if (area.isEmpty()) return;
  store_.beginPaint(area);
  QImage* plain = opaque ? PlainStoreImage(store_, bounds) : nullptr;
  if (plain)
    for (const QRect& r : area) CopyOpaque(px, r, *plain, r.topLeft());
  if (!plain || !preedit.isEmpty()) {
    QPainter p(store_.paintDevice());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (!plain) DrawSurface(p, px, area, opaque);
    if (!preedit.isEmpty()) DrawPreedit(p, preedit);
  }
  store_.endPaint();
  if (isExposed()) store_.flush(area);
}

void TQtWindow::FollowShape() {
  QRegion shape;
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  if (GetWindowRgn(hwnd_, rgn) != ERROR)
    for (const RECT& r : GetRegionRects(rgn)) shape += QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  DeleteObject(rgn);
  if (shape != mask()) setMask(shape);
}

void TQtWindow::FollowCaret() {
  QRect caret = CaretRect();
  if (caret == caret_) return;
  caret_ = caret;
  if (QGuiApplication::focusWindow() == this) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void TQtWindow::exposeEvent(QExposeEvent*) {
  if (!isExposed()) return;
  if (HBITMAP surface = GetWindowSurface(hwnd_)) {
    TPixelBuffer px = GetBitmapPixels(surface);
    Paint(surface, QRect(0, 0, px.Width, px.Height), false);  // GetWindowSurface keeps the alpha
  }
}

bool TQtWindow::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::Leave: Leave(); return true;
    case QEvent::Close:
      e->ignore();  // the window closes only when the window manager destroys or hides it
      Close();
      return true;
    case QEvent::InputMethod: InputMethod(static_cast<QInputMethodEvent&>(*e)); return true;
    case QEvent::InputMethodQuery: AnswerQuery(static_cast<QInputMethodQueryEvent&>(*e)); return true;
    default: return QWindow::event(e);
  }
}

POINT TQtWindow::ScreenPoint(QPointF local) const {
  RECT r;
  GetWindowRect(hwnd_, &r);
  QPoint p = local.toPoint();
  return POINT{r.Left + p.x(), r.Top + p.y()};
}

void TQtWindow::Mouse(QMouseEvent* e, std::optional<TMouseAction> action) {
  if (moveSizeWatch_.isActive() && !(e->buttons() & Qt::LeftButton)) {
    EndMoveSize();
    if (action == TMouseAction::LeftUp) return;  // that release has just gone in
  }
  if (!action) return;
  POINT p = ScreenPoint(e->position());
  InjectMouse(p.X, p.Y, *action, MouseModifiersOf(e->modifiers()));
}

// Qt's horizontal angle is positive to the left, the platform's to the right.
void TQtWindow::wheelEvent(QWheelEvent* e) {
  POINT at = ScreenPoint(e->position());
  SyncModifierKeys(e->modifiers());
  if (int delta = e->angleDelta().y()) InjectWheel(delta, TWheelAxis::Vertical, at);
  if (int delta = e->angleDelta().x()) InjectWheel(-delta, TWheelAxis::Horizontal, at);
}

// The mouse moved off the window: a move to where it is now lets the window manager's tracking
// report the leave. While a window has the capture it keeps getting the moves, so nothing is due.
void TQtWindow::Leave() {
  if (GetCapture()) return;
  QPoint global = QCursor::pos();
  POINT p{global.x(), global.y()};
  RECT r;
  GetWindowRect(hwnd_, &r);
  if (PtInRect(r, p)) p = kNowhere;  // a stale position, or another program's window on top
  InjectMouse(p.X, p.Y, TMouseAction::Move, HeldModifiers());
}

void TQtWindow::keyPressEvent(QKeyEvent* e) {
  TKeyCode key = VirtualKeyOf(e->key(), e->modifiers());
  if (!IsModifierKey(key.Vk)) SyncModifierKeys(e->modifiers());
  QString text = e->text();
  bool typed = !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
  int translated = key.Vk ? CharForKeyPress(key.Vk) : 0;
  if (!typed || (text.size() == 1 && translated == text.at(0).unicode())) {
    if (key.Vk) InjectKey(key.Vk, true, 0, key.Extended);
    return;
  }
  // The window manager's keyboard translation would not type this character (another layout, a
  // dead key, anything beyond ASCII, a keypad digit while our Num Lock state is off): it arrives
  // as typed text, after the key itself when the key types nothing of its own.
  if (key.Vk && !translated)
    InjectKey(key.Vk, true, 0, key.Extended);
  else
    textOnlyKeys_.insert(e->key());
  InjectTypedText(ToUtf8(text));
}

void TQtWindow::keyReleaseEvent(QKeyEvent* e) {
  if (e->isAutoRepeat()) return;  // repeats arrive as further presses
  if (textOnlyKeys_.erase(e->key())) return;
  TKeyCode key = VirtualKeyOf(e->key(), e->modifiers());
  if (key.Vk) InjectKey(key.Vk, false, 0, key.Extended);
}

void TQtWindow::focusInEvent(QFocusEvent*) { Backend().RequestActivation(hwnd_); }

void TQtWindow::Close() {
  HWND h = hwnd_;
  Backend().Defer([h] {
    if (IsWindow(h)) SendMessage(h, WM_CLOSE, 0, 0);
  });
}

void TQtWindow::SyncGeometryLater() {
  HWND h = hwnd_;
  // Compared when it runs: the window manager's own moves come back here as well.
  Backend().Defer([h] {
    TQtWindow* w = Backend().WindowOf(h);
    if (!w || !IsWindowVisible(h)) return;
    QRect g = w->geometry();
    RECT r;
    GetWindowRect(h, &r);
    if (r == RECT{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()}) return;
    SetWindowPos(h, nullptr, g.x(), g.y(), g.width(), g.height(), SWP_NOZORDER | SWP_NOACTIVATE);
  });
}

void TQtWindow::InputMethod(const QInputMethodEvent& e) {
  if (!e.commitString().isEmpty()) InjectText(ToUtf8(e.commitString()));
  if (e.preeditString() == preedit_) return;
  preedit_ = e.preeditString();
  if (HBITMAP surface = GetWindowSurface(hwnd_)) Paint(surface, QRegion(), false);
}

QRect TQtWindow::CaretRect() const {
  GUITHREADINFO gui;
  if (!GetGUIThreadInfo(0, &gui) || !gui.hwndCaret || GetAncestor(gui.hwndCaret, GA_ROOT) != hwnd_) return QRect();
  POINT p{gui.rcCaret.Left, gui.rcCaret.Top};
  ClientToScreen(gui.hwndCaret, &p);
  RECT r;
  GetWindowRect(hwnd_, &r);
  return QRect(p.X - r.Left, p.Y - r.Top, gui.rcCaret.Right - gui.rcCaret.Left, gui.rcCaret.Bottom - gui.rcCaret.Top);
}

void TQtWindow::AnswerQuery(QInputMethodQueryEvent& e) const {
  if (e.queries() & Qt::ImEnabled) e.setValue(Qt::ImEnabled, true);
  if (e.queries() & Qt::ImCursorRectangle) e.setValue(Qt::ImCursorRectangle, CaretRect());
  e.accept();
}

// ==== TSettingsWatch ==================================================================================

bool TSettingsWatch::eventFilter(QObject* watched, QEvent* e) {
  static constexpr char kWindowMetrics[] = "WindowMetrics";
  static constexpr char kLocale[] = "intl";
  if (watched != qGuiApp) return false;
  struct {
    UINT Msg;
    WPARAM WParam;
    const char* Section;
  } change;
  switch (e->type()) {
    case QEvent::ApplicationPaletteChange: change = {WM_SYSCOLORCHANGE, 0, nullptr}; break;
    case QEvent::ApplicationFontChange: change = {WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, kWindowMetrics}; break;
    case QEvent::LocaleChange: change = {WM_SETTINGCHANGE, 0, kLocale}; break;
    default: return false;
  }
  Backend().Defer(
      [change] { BroadcastSettingChange(change.Msg, change.WParam, reinterpret_cast<LPARAM>(change.Section)); });
  return false;
}

// ==== TQtBackend ======================================================================================

TQtBackend::TQtBackend() : dispatcher_(QAbstractEventDispatcher::instance()) {
  timeout_.setSingleShot(true);
  timeout_.setTimerType(Qt::PreciseTimer);
  for (QScreen* s : QGuiApplication::screens()) WatchScreen(s);
  // The watches go with the backend (their context): the application outlives it, and its screens
  // go as it ends.
  QObject::connect(qGuiApp, &QGuiApplication::screenAdded, &settings_, [this](QScreen* s) {
    WatchScreen(s);
    UpdateMonitors();
  });
  QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &settings_, [this] { UpdateMonitors(); });
  QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &settings_, [this] { UpdateMonitors(); });
  QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &settings_,
                   [this](QWindow* now) { FocusMoved(now); });
  qGuiApp->installEventFilter(&settings_);
}

bool TQtBackend::Ours(QWindow* w) const {
  for (const auto& [h, window] : windows_)
    if (window.get() == w) return true;
  return false;
}

void TQtBackend::FocusMoved(QWindow* now) {
  QPointer<QWindow> left = std::exchange(focus_, Ours(now) ? now : nullptr);
  if (focus_ || !left || !left->isVisible()) return;
  Defer([this] {
    if (!Ours(QGuiApplication::focusWindow())) NotifyAppDeactivated();
  });
}

void TQtBackend::WatchScreen(QScreen* screen) {
  QObject::connect(screen, &QScreen::geometryChanged, &settings_, [this] { UpdateMonitors(); });
  QObject::connect(screen, &QScreen::availableGeometryChanged, &settings_, [this] { UpdateMonitors(); });
}

void TQtBackend::UpdateMonitors() {
  auto rectOf = [](const QRect& r) { return RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; };
  std::vector<TMonitorConfig> monitors;
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
    // Tests see the same desktop as under the headless backend.
    monitors.push_back({RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 738}});
  } else {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) monitors.push_back({rectOf(primary->geometry()), rectOf(primary->availableGeometry())});
    for (QScreen* s : QGuiApplication::screens())
      if (s != primary) monitors.push_back({rectOf(s->geometry()), rectOf(s->availableGeometry())});
  }
  if (!monitors.empty()) SetMonitors(monitors);
}

TQtWindow* TQtBackend::WindowOf(HWND hwnd) const {
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : it->second.get();
}

void TQtBackend::CreateNativeWindow(HWND hwnd) { windows_[hwnd] = std::make_unique<TQtWindow>(hwnd); }

void TQtBackend::DestroyNativeWindow(HWND hwnd) {
  if (activation_ == hwnd) activation_ = nullptr;
  windows_.erase(hwnd);
}

void TQtBackend::ShowNativeWindow(HWND hwnd, bool show) {
  TQtWindow* w = WindowOf(hwnd);
  if (!w) return;
  if (!show) {
    w->hide();
    return;
  }
  w->Configure();
  w->PlaceAsWindowManager();
  w->ShowAsWindowManager();
  if (GetActiveWindow() == hwnd) ActivateNativeWindow(hwnd);
}

void TQtBackend::MoveNativeWindow(HWND hwnd, const RECT& screenRect) {
  if (TQtWindow* w = WindowOf(hwnd)) w->Place(screenRect);
}

void TQtBackend::SetNativeWindowText(HWND hwnd, const String&) {
  if (TQtWindow* w = WindowOf(hwnd)) w->UpdateTitle();
}

void TQtBackend::RestyleNativeWindow(HWND hwnd) {
  TQtWindow* w = WindowOf(hwnd);
  if (!w) return;
  // Qt takes new flags only while the window is hidden: it is shown again with them.
  bool shown = w->isVisible();
  if (shown) w->hide();
  w->Configure();
  w->PlaceAsWindowManager();
  if (shown) w->ShowAsWindowManager();
}

void TQtBackend::SetNativeWindowState(HWND hwnd, int showCmd) {
  if (TQtWindow* w = WindowOf(hwnd)) w->ShowState(showCmd);
}

// The window and every window above it are raised in turn, from the window up, so that the
// desktop's stacking matches the window manager's from the window to the top.
void TQtBackend::RestackNativeWindow(HWND hwnd) {
  for (HWND h = hwnd; h; h = GetWindow(h, GW_HWNDPREV))
    if (TQtWindow* w = WindowOf(h); w && w->isVisible()) w->raise();
}

// A window Qt focuses already is left alone, so that the desktop's own activation (focusInEvent)
// does not come back to it; one not shown yet takes the focus when it shows.
void TQtBackend::ActivateNativeWindow(HWND hwnd) {
  TQtWindow* w = WindowOf(hwnd);
  if (w && w->isVisible() && QGuiApplication::focusWindow() != w) w->requestActivate();
}

void TQtBackend::Present(HWND hwnd, HBITMAP surface, const std::vector<RECT>& dirty, bool opaque) {
  TQtWindow* w = WindowOf(hwnd);
  if (!w) return;
  QRegion region;
  for (const RECT& r : dirty) region += QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  w->FollowShape();
  w->Paint(surface, region, opaque);
  w->FollowCaret();
}

bool TQtBackend::StartSystemMoveSize(HWND hwnd, int hit) {
  TQtWindow* w = WindowOf(hwnd);
  return w && w->StartMoveSize(hit);
}

void TQtBackend::SetCursorShape(HCURSOR Value) {
  cursor_ = CursorOf(Value);
  for (auto& [h, w] : windows_) w->setCursor(cursor_);
}

void TQtBackend::WaitForInput(DWORD timeoutMs) {
  if (deferred_.empty() && !activation_) {
    if (timeoutMs == 0) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
      if (timeoutMs != INFINITE_WAIT) timeout_.start(int(std::min<DWORD>(timeoutMs, INT_MAX)));
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      timeout_.stop();
    }
  }
  RunDeferred();
}

void TQtBackend::Pause(DWORD timeoutMs) {
  const DWORD end = GetTickCount() + timeoutMs;
  for (LONG left = LONG(timeoutMs); left > 0; left = LONG(end - GetTickCount())) {
    timeout_.start(int(left));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    timeout_.stop();
  }
}

// One action at a time off the front: an action that raises leaves the ones after it (and those
// it deferred) for the next wait.
void TQtBackend::RunDeferred() {
  while (!deferred_.empty()) {
    std::function<void()> action = std::move(deferred_.front());
    deferred_.pop_front();
    action();
  }
  HWND h = std::exchange(activation_, nullptr);
  if (!h || !IsWindow(h) || GetActiveWindow() == h) return;
  if (Activatable(h) && IsWindowVisible(h) && IsWindowEnabled(h))
    SetActiveWindow(h);
  else if (HWND active = GetActiveWindow())
    // A window the window manager does not activate (one a modal window disables) took the
    // desktop's focus, which Qt asks for at every press: the focus goes back to the active
    // window, which the keys must reach.
    ActivateNativeWindow(active);
}

}  // namespace

void RaiseAfterEvents(std::exception_ptr error) {
  Backend().Defer([error] { std::rethrow_exception(error); });
}

}  // namespace qtbackend

void InstallQtWindowBackend() {
  using namespace qtbackend;
  EnsureGuiApplication();
  if (!Installed()) {
    Installed() = new TQtBackend;
    // Until the program's end, where it goes before the application: the windows a program left
    // (its own are closed by then) with their timers, and the watches. Whatever asks the desktop
    // afterwards finds the headless one.
    AtProgramEnd([] {
      if (&WindowBackend() == Installed()) SetWindowBackend(nullptr);
      delete std::exchange(Installed(), nullptr);
    });
  }
  SetWindowBackend(Installed());
  Installed()->UpdateMonitors();
}

QWindow* QtWindowOf(HWND hwnd) {
  using namespace qtbackend;
  return Installed() ? Backend().WindowOf(hwnd) : nullptr;
}

String DesktopPlatforms(const char* QpaPlatform, const char* WaylandDisplay, const char* Display) {
  auto named = [](const char* value) { return value && *value; };
  if (named(QpaPlatform)) return QpaPlatform;
  String platforms;
  if (named(WaylandDisplay)) platforms = "wayland";
  if (named(Display)) platforms += platforms.empty() ? "xcb" : ";xcb";
  return platforms;
}

namespace {

// The termination signal's way into the event loop: its handler only writes a byte here (all a
// signal handler may safely do), which Qt's event processing reads.
int gTerminationPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(gTerminationPipe[1], &byte, 1);
  errno = saved;
}

// The desktop's ways of ending the program end it as the platform's end of the session does
// (EndSession), once the window manager's queue waits again: SIGTERM, where nobody may be asked,
// and the session manager's logout, which lets the program ask when it allows interaction and
// cancels the logout when the program stays.
void WatchTheSessionsEnd() {
  using namespace qtbackend;
  if (::pipe2(gTerminationPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    auto* notifier = new QSocketNotifier(gTerminationPipe[0], QSocketNotifier::Read, QGuiApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
      char bytes[16];
      while (::read(gTerminationPipe[0], bytes, sizeof bytes) > 0) {}
      Backend().Defer([] { EndSession(true); });
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
  }
  auto* app = static_cast<QGuiApplication*>(QGuiApplication::instance());
  QObject::connect(
      app, &QGuiApplication::commitDataRequest, app,
      [](QSessionManager& manager) {
        if (!EndSession(!manager.allowsInteraction())) manager.cancel();
      },
      Qt::DirectConnection);
}

}  // namespace

void InstallQtDesktopBackend() {
  static constexpr char kNeeded[] =
      "Velmora shows its windows on the desktop and needs a desktop session (an X11 or Wayland "
      "display); ";
  const String platforms =
      DesktopPlatforms(std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"));
  if (platforms.empty()) throw EDesktopUnavailable(String(kNeeded) + "none is named (DISPLAY is not set).");
  if (QGuiApplication::instance())
    throw EInvalidOperation("InstallQtDesktopBackend: the GUI application exists already");
  // Qt ends the process when no platform of its list starts; offscreen always starts, so it stands
  // last as the sign that none of the desktops could be reached.
  const bool offscreenAsked = platforms.find("offscreen") != String::npos;
  qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(offscreenAsked ? platforms : platforms + ";offscreen"));
  InstallQtWindowBackend();
  if (!offscreenAsked && QGuiApplication::platformName() == QLatin1String("offscreen"))
    throw EDesktopUnavailable(String(kNeeded) + "the one named cannot be reached (Qt platforms tried: " + platforms +
                              ").");
  InstallQtDragDrop();
  WatchTheSessionsEnd();
}
