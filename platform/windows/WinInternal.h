#pragma once
// The window manager's own records, shared by its sources. Not for use outside platform/windows.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/windows/ScrollBarDrawInternal.h"
#include "platform/windows/WindowBackend.h"
#include "platform/windows/Windows.h"

namespace wm {

// SetWindowPos flags the platform passes to WM_WINDOWPOSCHANGED for an unchanged client area.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// An owned region handle (nullptr stands for the empty region).
class Rgn {
public:
  Rgn() = default;
  explicit Rgn(const RECT& r);
  Rgn(const Rgn& o);
  Rgn& operator=(const Rgn& o);
  Rgn(Rgn&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Rgn& operator=(Rgn&& o) noexcept;
  ~Rgn();
  static Rgn Copy(HRGN h);  // nullptr: empty
  HRGN get() const { return h_; }
  bool IsEmpty() const;
  RECT GetBox() const;
  void Or(const Rgn& o);
  void And(const Rgn& o);
  void Diff(const Rgn& o);
  void Offset(int dx, int dy);
  int GetComplexity() const;
  std::vector<RECT> GetRects() const;  // band by band, left to right

private:
  void Combine(const Rgn& o, int mode);
  HRGN h_ = nullptr;
};

struct ClassInfo {
  WNDCLASSEX Def;  // as registered, with the extra byte counts never negative
  ATOM Atom = 0;
  int Windows = 0;
};

using ScrollBar = sbar::TState;  // a window's own scroll bar

struct Window {
  HWND Handle = nullptr;
  ClassInfo* Class = nullptr;
  WNDPROC Proc;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  Window* Parent = nullptr;  // the desktop for top-level windows, the message root for
                             // message-only ones
  HWND Owner = nullptr;
  std::vector<Window*> Children;  // z-order, the top first
  RECT Rect{};                    // the window, in the parent's client coordinates
  RECT Client{};                  // the client area, in window coordinates
  String Text;
  std::u16string ImeResult;  // the last composition committed to the window (GCS_RESULTSTR)
  HINSTANCE Instance = nullptr;
  LONG_PTR UserData = 0;
  LONG_PTR Id = 0;
  std::vector<BYTE> Extra;
  std::map<String, HANDLE> Props;
  bool Destroying = false;

  // Painting: the client area's update region (client coordinates) and what else is due.
  Rgn Update;
  bool Erase = false;
  bool NcPending = false;
  bool InternalPaint = false;
  bool Redraw = true;  // WM_SETREDRAW
  HBITMAP ClientPixels = nullptr;
  bool ClientDrawn = false;  // ClientPixels were handed to a DC since they were made
  // A child whose client area is painted straight into the surface of the top-level window
  // DirectTop, at DirectAt (its coordinates), rather than into ClientPixels (Paint.cpp).
  bool Direct = false;
  HWND DirectTop = nullptr;
  RECT DirectAt{};
  HBITMAP FramePixels = nullptr;  // the whole window, when it has a non-client area
  RECT FrameHole{};               // the client area as FramePixels were made for it
  HRGN Shape = nullptr;           // SetWindowRgn, window coordinates
  bool FrameShaped = false;       // Shape is the themed frame's own, not the program's
  HBITMAP ShapeMask = nullptr;    // the shape rendered: white inside

  // Layered windows.
  DWORD LayeredFlags = 0;
  COLORREF LayeredKey = 0;
  BYTE LayeredAlpha = 255;

  ScrollBar HScroll, VScroll;
  HMENU Menu = nullptr;          // a top-level window's menu bar (Menus.h)
  bool NcActive = false;         // the caption shows active (WM_NCACTIVATE)
  int PressedCaptionButton = 0;  // HTCLOSE, HTMINBUTTON or HTMAXBUTTON held down, or 0
  RECT RestoreRect{};            // before maximizing or minimizing

  // Top-level windows: the composed surface and the part of it that changed.
  HBITMAP Surface = nullptr;
  std::vector<RECT> Dirty;

  bool IsChild() const { return (Style & WS_CHILD) != 0; }
  int GetWidth() const { return Rect.Right - Rect.Left; }
  int GetHeight() const { return Rect.Bottom - Rect.Top; }
};

struct Timer {
  HWND Hwnd = nullptr;
  UINT_PTR Id = 0;
  UINT Interval = 0;
  TIMERPROC Proc = nullptr;
  DWORD Due = 0;
};

struct InputEvent {
  // Char: a character typed by a key; ImeStart and ImeResult: a committed composition.
  enum Kind { Mouse, Key, Wheel, Char, ImeStart, ImeResult } What = Mouse;
  POINT Pt{};
  TMouseAction Action = TMouseAction::Move;
  UINT Modifiers = 0;
  int Vk = 0;
  bool Down = false;
  int Scan = 0;
  bool Extended = false;
  int Delta = 0;
  bool Horizontal = false;  // wheel: WM_MOUSEHWHEEL
  char16_t Unit = 0;
  std::u16string Text;  // ImeResult
  DWORD Time = 0;
};

struct Hook {
  HHOOK Handle = nullptr;
  int Kind = 0;
  HOOKPROC Proc = nullptr;
};

struct State {
  std::thread::id GuiThread = std::this_thread::get_id();  // the first user of the manager
  std::unordered_map<HWND, std::unique_ptr<Window>> Windows;
  std::unordered_map<String, std::unique_ptr<ClassInfo>> Classes;  // by lower-case name
  ATOM NextAtom = 0xC000;
  uintptr_t NextHandle = 0x10000;
  Window* Desktop = nullptr;
  Window* MessageRoot = nullptr;

  // Queue. Posted messages and raw input may arrive from other threads.
  std::mutex QueueLock;
  std::deque<MSG> Posted;
  std::deque<InputEvent> Input;
  std::deque<MSG> Ready;  // input already turned into messages
  bool QuitPosted = false;
  int QuitCode = 0;
  MSG Last{};  // the last message read (GetMessageTime/GetMessagePos)

  std::vector<Timer> Timers;
  UINT_PTR NextTimerId = 0x7FFF0000;
  std::vector<Hook> Hooks;

  // Focus, activation, capture.
  HWND Focus = nullptr;
  HWND Active = nullptr;
  HWND Capture = nullptr;

  // Input state.
  BYTE SyncKeys[256]{};
  BYTE AsyncKeys[256]{};
  POINT Cursor{};
  int WheelRest[2]{};  // vertical, horizontal
  struct {
    UINT Button = 0;
    HWND Hwnd = nullptr;
    DWORD Time = 0;
    POINT Pt{};
  } LastClick;
  UINT DoubleClickTime = 500;
  struct {
    HWND Hwnd = nullptr;
    DWORD Flags = 0;
    DWORD HoverTime = 400;
  } Tracking;
  // Windows changed under the resting mouse (shown, hidden, moved, sized, restacked so that it
  // rests on another window or point): the next read of input with none waiting makes a mouse move
  // where the mouse is.
  bool MouseMoveDue = false;

  HCURSOR CurrentCursor = nullptr;
  int CursorCount = 0;
  std::vector<UINT> Beeps;
};

State& S();
Window* Find(HWND h);           // nullptr for anything but a live window
Window* TopLevelOf(Window* w);  // the child of the desktop (or message root) holding w
bool IsDescendant(Window* ancestor, Window* w);
DWORD TickNow();

// Geometry (geometry lives in Window.cpp).
POINT ClientOriginOnScreen(Window* w);
POINT WindowOriginOnScreen(Window* w);
POINT WindowOriginInTop(Window* w);  // the window's origin on its top-level's surface
RECT NcInsets(Window* w);            // the frame, caption, edges and scroll bars around the client area
// Forms and dialogs: top-level windows with a caption, a dialog frame or a sizing frame. Their
// frame and caption are drawn inside the window rectangle like every other window's frame; the
// desktop shows them without a frame of its own.
bool FormFramed(Window* w);
int FrameThickness(Window* w);                // the border, dialog frame or sizing frame, 0 for none
int CaptionHeight(Window* w);                 // a top-level window's caption with the line below it, 0 for none
void RecalcClient(Window* w);                 // WM_NCCALCSIZE
void TakeClient(Window* w, RECT calculated);  // the client area WM_NCCALCSIZE answered (parent coordinates)
LPARAM ClientSizeParam(Window* w);            // WM_SIZE's width and height
LPARAM ClientPosParam(Window* w);             // WM_MOVE's client-area origin
bool Visible(Window* w);                      // IsWindowVisible
LRESULT Send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);

// Activation and focus (Focus.cpp).
void Activate(HWND hwnd, int how);
void ActivateOther(Window* leaving);
void ForgetFocusWithin(Window* w);

// Painting (Paint.cpp).
void EnsurePixels(Window* w, bool keepContents);
void FreePixels(Window* w);
void MarkDirty(Window* w, const RECT& windowRect);  // window coordinates
void MarkDirtyAll(Window* w);
void InvalidateWhole(Window* w, bool erase);
// Whether a child lets its parent's pixels show through it: a layered child does.
bool LetsParentThrough(const Window* c);
// What a child hides of its parent's client area (the parent's client coordinates): its
// rectangle, or its shape, while it is shown. Nothing of a layered child, which lets the parent
// through, or of a transparent one, which is drawn over the parent's picture. A parent that clips
// its children (WS_CLIPCHILDREN) draws nowhere in it.
Rgn CoveredByChild(Window* c);
Rgn CoveredByChildren(Window* w);  // client coordinates
// A parent that clips its children never drew under them: an area of it (client coordinates) that
// a child covered and covers no longer is due for painting, with its background.
void Uncover(Window* parent, const Rgn& area);
void UncoverParent(Window* child, Rgn before);  // what the child covered before a change

Window* FindPaintable(Window* root, HWND filter);
void PaintNonClient(Window* w);
HDC DcForWindow(Window* w, bool frame, HRGN clip);
void CaretBlink();
DWORD CaretNextDue();
void ReleaseWindowDCs(Window* w);
// Whether the layered window's colour key hides its pixel at the point (window coordinates): the
// mouse goes through such pixels to the window below.
bool ColourKeyedAt(Window* w, POINT pt);
void OnDestroyed(Window* w);  // caret, scroll tracking, dirty state

// Non-client area (NonClient.cpp).
LRESULT DefNcHitTest(Window* w, POINT screen);
void DrawFrame(Window* w, HDC dc);
void RedrawFrame(Window* w);  // paints the non-client area now
// The classic raised frame of the thickness inside r; r becomes what lies within it.
void DrawRaisedFrame(HDC dc, RECT& r, int thickness);
// A modal loop while the left button is held on the window, which has the capture: each
// message read goes to handle (true: handled), the others are dispatched. True when the button
// is released (where: releasedAt, screen); false when the window is destroyed or loses the
// capture, or WM_QUIT is read (and posted again).
bool TrackHeldButton(HWND hwnd, const std::function<bool(const MSG&)>& handle, POINT* releasedAt);
RECT ScrollBarRect(Window* w, int bar);  // window coordinates; empty when not shown
void TrackScrollBar(HWND hwnd, int bar, POINT screen);
void DrawScrollBars(Window* w, HDC dc);
// The menu bar's place in the frame, window coordinates (empty when none).
RECT MenuBarRect(Window* w, int windowWidth);

// A captioned or sizeable top-level window is held to its tracking sizes whenever it is made or
// sized (Window.cpp): TrackingLimits asks WM_GETMINMAXINFO, starting from the system's defaults,
// and KeepWithinTracking brings a width and height within them.
bool HeldToTrackingSize(const Window* w);
MINMAXINFO TrackingLimits(HWND h);
void KeepWithinTracking(const MINMAXINFO& limits, int& cx, int& cy);

// Forms' captions and frames (Caption.cpp).
int CaptionHitTest(Window* w, POINT p);  // window coordinates; HTNOWHERE off the caption
void DrawFormFrame(Window* w, HDC dc);   // the frame and caption of a form (FormFramed)
// A themed form's shape follows its size, frame and theme (NonClient.cpp).
void ShapeThemedFrame(Window* w);
// The window's shape becomes rgn (taken over; nullptr: none), and what it covers is due.
void SetShape(Window* w, HRGN rgn);
// A caption button (HTCLOSE, HTMINBUTTON, HTMAXBUTTON) held down: it shows pressed while the
// mouse is over it, and its WM_SYSCOMMAND goes out when the button is released over it.
void TrackCaptionButton(HWND hwnd, int hit);
// Moves (HTCAPTION) or sizes (HTLEFT ... HTBOTTOMRIGHT) the window while the left button is
// held, between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE; the desktop does it where it can.
void MoveOrSize(HWND hwnd, int hit, POINT start);

// Menu bar (MenuBar.cpp): its height laid out over a width, its painting, the default
// procedure's menu keys and commands, and the window's menus going with it.
int MenuBarHeight(Window* w, int width);
void PaintMenuBar(Window* w, HDC dc, const RECT& bar);
void AttachMenuBar(Window* w, HMENU menu);
void MenuSysCommand(HWND hwnd, WPARAM command, LPARAM lParam);  // SC_KEYMENU, SC_MOUSEMENU
void DestroyWindowMenus(Window* w);

// Queue (Queue.cpp).
void DropMessagesFor(HWND hwnd);
void KillTimersFor(HWND hwnd);
bool HasHooks(int kind);
LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam);
// Names registered for window messages and clipboard formats share one numbering from 0xC000.
UINT RegisterName(const String& name);
String RegisteredName(UINT id);
// Runs messages until done() holds (checked after each message); a modal loop.
template <class Done>
void PumpUntil(Done done);
// Waits for and dispatches one message; false on WM_QUIT, which is put back for the outer loop.
bool PumpOne();

// Input (Input.cpp).
bool TranslateNextInput();  // turns the next raw input into Ready messages; false when none
// With no raw input left, the mouse move due after windows changed under the mouse; false when
// none is due.
bool TranslateDueMouseMove();
// Puts a button press that a loop holding the capture read back at the head of the raw input, to
// be translated anew for the window under the pointer once the capture has gone.
void RepeatButtonPress(const MSG& press);
void OnWindowGone(Window* w);
int CharForKey(int vk, const BYTE keys[256]);  // 0: the key types nothing
Window* HitWindow(POINT screen, int* hit);

template <class Done>
void PumpUntil(Done done) {
  while (!done() && PumpOne()) {}
}

}  // namespace wm
