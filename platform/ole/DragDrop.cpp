// OLE initialisation, drop-target registration, the modal drag loop, drags from other programs
// and the drag cursors.

#include "platform/ole/DragDrop.h"

#include <array>
#include <map>
#include <optional>

#include "platform/windows/CaptureLoop.h"
#include "platform/windows/OwnMessages.h"

// ==== Initialisation and registration ========================================================================
namespace {

thread_local int oleInitCount = 0;

std::map<HWND, TComPtr<IDropTarget>>& Targets() {
  static std::map<HWND, TComPtr<IDropTarget>> targets;
  return targets;
}

// A window destroyed without revoking its registration no longer holds its target.
void ForgetDestroyedWindows() {
  std::erase_if(Targets(), [](const auto& entry) { return !IsWindow(entry.first); });
}

// The registered window at a screen point: the window there, or the nearest ancestor (within its
// top-level window) that is registered.
HWND RegisteredWindowAt(POINT pt) {
  for (HWND h = WindowFromPoint(pt); h; h = GetParent(h)) {
    if (Targets().count(h)) return h;
    if (!(GetWindowLong(h, GWL_STYLE) & WS_CHILD)) break;
  }
  return nullptr;
}

// Follows one drag over the registered windows: DragEnter when it comes over a window (a target
// refusing DragEnter is left alone until the drag comes back), DragOver while it stays, DragLeave
// when it goes; Drop at the end.
class TDropTracker {
public:
  explicit TDropTracker(TComPtr<IDataObject> data) : data_(std::move(data)) {}
  ~TDropTracker() { Leave(); }

  // The effect the window under pt chooses (scrolling included), DROPEFFECT_NONE without one.
  DWORD Move(POINT pt, DWORD keys, DWORD allowed) {
    HWND h = RegisteredWindowAt(pt);
    DWORD effect = allowed;
    if (h != window_) {
      Leave();
      window_ = h;
      if (!h) return DROPEFFECT_NONE;
      TComPtr<IDropTarget> target = Targets()[h];
      if (FAILED(target->DragEnter(data_.Get(), keys, pt, &effect))) return DROPEFFECT_NONE;
      target_ = target;
    } else if (!target_ || FAILED(target_->DragOver(keys, pt, &effect))) {
      return DROPEFFECT_NONE;
    }
    return effect & (allowed | DROPEFFECT_SCROLL);
  }

  void Leave() {
    if (TComPtr<IDropTarget> target = std::exchange(target_, {})) target->DragLeave();
    window_ = nullptr;
  }

  // Drops on the window under the drag when its last answer accepted the drop; the effect it
  // leaves counts whatever its result, as it may have acted on the data either way.
  std::optional<DWORD> Drop(POINT pt, DWORD keys, DWORD allowed, DWORD lastEffect) {
    if (!target_ || !(lastEffect & ~DROPEFFECT_SCROLL)) {
      Leave();
      return std::nullopt;
    }
    TComPtr<IDropTarget> target = std::exchange(target_, {});
    window_ = nullptr;
    DWORD effect = allowed;
    target->Drop(data_.Get(), keys, pt, &effect);
    return effect & allowed;
  }

  IDataObject* Data() const { return data_.Get(); }

private:
  TComPtr<IDataObject> data_;
  HWND window_ = nullptr;
  TComPtr<IDropTarget> target_;
};

// Drags from other programs, as the desktop reports them.
class TDesktopDrops : public TNativeDropSink {
public:
  DWORD DragEnter(const TDragFormats& data, POINT pt, DWORD keys, DWORD allowed) override {
    tracker_.emplace(CreateDataObject(data));
    return DragOver(pt, keys, allowed);
  }
  DWORD DragOver(POINT pt, DWORD keys, DWORD allowed) override {
    last_ = tracker_ ? tracker_->Move(pt, keys, allowed) : DROPEFFECT_NONE;
    return last_ & ~DROPEFFECT_SCROLL;
  }
  void DragLeave() override { tracker_.reset(); }
  DWORD Drop(POINT pt, DWORD keys, DWORD allowed) override {
    if (!tracker_) return DROPEFFECT_NONE;
    std::optional<DWORD> effect = tracker_->Drop(pt, keys, allowed, last_);
    tracker_.reset();
    return effect.value_or(DROPEFFECT_NONE);
  }

private:
  std::optional<TDropTracker> tracker_;
  DWORD last_ = DROPEFFECT_NONE;
};

TDesktopDrops& DesktopDrops() {
  static TDesktopDrops sink;
  return sink;
}

}  // namespace

HRESULT OleInitialize(void*) {
  if (oleInitCount++ > 0) return S_FALSE;
  SetNativeDropSink(&DesktopDrops());
  return S_OK;
}

void OleUninitialize() {
  if (oleInitCount == 0 || --oleInitCount > 0) return;
  SetNativeDropSink(nullptr);
  DesktopDrops().DragLeave();
  Targets().clear();
}

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target) {
  if (oleInitCount == 0) return CO_E_NOTINITIALIZED;
  if (!target) return E_INVALIDARG;
  if (!IsWindow(hwnd)) return DRAGDROP_E_INVALIDHWND;
  ForgetDestroyedWindows();
  if (Targets().count(hwnd)) return DRAGDROP_E_ALREADYREGISTERED;
  Targets().emplace(hwnd, TComPtr<IDropTarget>(target));
  return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
  // A window being destroyed may still revoke its registration.
  if (Targets().erase(hwnd)) return S_OK;
  return IsWindow(hwnd) ? DRAGDROP_E_NOTREGISTERED : DRAGDROP_E_INVALIDHWND;
}

// ==== Cursors =================================================================================================
namespace {

// Cursor pictures: ' ' transparent, '#' black, '.' white.
using TPicture = std::array<std::string, 32>;

void Paint(TPicture& picture, int x, int y, std::initializer_list<const char*> rows) {
  for (const char* row : rows) {
    std::string& line = picture[size_t(y++)];
    for (int i = 0; row[i]; ++i)
      if (row[i] != ' ') line[size_t(x + i)] = row[i];
  }
}

HCURSOR CursorOf(const TPicture& picture) {
  std::array<BYTE, 32 * 4> andMask{}, xorMask{};
  for (size_t y = 0; y < 32; ++y)
    for (size_t x = 0; x < 32; ++x) {
      BYTE bit = BYTE(0x80 >> (x % 8));
      char c = picture[y][x];
      if (c == ' ') andMask[y * 4 + x / 8] |= bit;
      if (c == '.') xorMask[y * 4 + x / 8] |= bit;
    }
  return CreateCursor(nullptr, 0, 0, 32, 32, andMask.data(), xorMask.data());
}

// The arrow with a box beside it showing the effect.
HCURSOR EffectCursor(std::initializer_list<const char*> mark) {
  TPicture picture;
  picture.fill(std::string(32, ' '));
  Paint(picture, 0, 0,
        {"#", "##", "#.#", "#..#", "#...#", "#....#", "#.....#", "#......#", "#.......#", "#........#", "#.....#####",
         "#..#..#", "#.# #..#", "##  #..#", "#    #..#", "     #..#", "      ##"});
  Paint(picture, 12, 18, {"#############"});
  for (int y = 19; y < 27; ++y) Paint(picture, 12, y, {"#...........#"});
  Paint(picture, 12, 27, {"#############"});
  Paint(picture, 15, 20, mark);
  return CursorOf(picture);
}

}  // namespace

HCURSOR DragCursor(DWORD effect) {
  static const HCURSOR copy = EffectCursor({"   #", "   #", " #####", "   #", "   #"});
  static const HCURSOR move = EffectCursor({});
  static const HCURSOR link = EffectCursor({"  ####", "    ##", "   # #", "  #", " #"});
  if (effect & DROPEFFECT_COPY) return copy;
  if (effect & DROPEFFECT_MOVE) return move;
  if (effect & DROPEFFECT_LINK) return link;
  return LoadCursor(nullptr, IDC_NO);
}

// ==== The drag loop ============================================================================================
namespace {

DWORD KeyState() {
  static const struct {
    int Vk;
    DWORD Flag;
  } keyFlags[] = {{VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_MBUTTON, MK_MBUTTON},
                  {VK_SHIFT, MK_SHIFT},     {VK_CONTROL, MK_CONTROL}, {VK_MENU, MK_ALT}};
  DWORD keys = 0;
  for (const auto& k : keyFlags)
    if (GetKeyState(k.Vk) & 0x8000) keys |= k.Flag;
  return keys;
}

bool IsMouseMessage(UINT msg) {
  return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

bool IsKeyMessage(UINT msg) {
  return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

// One run of DoDragDrop: the mouse is captured by a hidden window, input goes to the drag and
// every other message is dispatched. While the hand rests (no input for kRestInterval) the drag
// is followed as after a move: the source is asked again and the target under the mouse gets
// DragOver, so a target whose content changed under the resting mouse (a page turned, a list
// scrolled by its own timer) chooses its place and effect anew before the drop.
class TDragLoop {
public:
  TDragLoop(IDataObject* data, IDropSource* source, DWORD okEffects)
      : tracker_(TComPtr<IDataObject>(data)),
        source_(source),
        ok_(okEffects),
        window_(AllocateHWnd([](TMessage&) {})),
        cursor_(GetCursor()) {
    SetCapture(window_);
    GetCursorPos(&pt_);
  }

  ~TDragLoop() {
    KillTimer(window_, kRestTimer);
    if (GetCapture() == window_) ReleaseCapture();
    DeallocateHWnd(window_);
    SetCursor(cursor_);
  }

  HRESULT Run(DWORD* effect) {
    *effect = DROPEFFECT_NONE;
    HRESULT hr = Step(false);
    while (hr == S_OK && !out_) hr = Step(NextInput());
    if (out_) return *out_ ? Result(effect, *out_) : DRAGDROP_S_CANCEL;
    if (hr == DRAGDROP_S_DROP) {
      std::optional<DWORD> dropped = tracker_.Drop(pt_, keys_, ok_, last_);
      return dropped ? Result(effect, *dropped) : DRAGDROP_S_CANCEL;
    }
    tracker_.Leave();
    return hr;
  }

private:
  static HRESULT Result(DWORD* effect, DWORD dropped) {
    *effect = dropped;
    return DRAGDROP_S_DROP;
  }

  // Dispatches messages until input for the drag arrives, or the resting mouse's timer; answers
  // whether Esc was pressed. The drag is cancelled when the capture is taken away or the program
  // quits.
  bool NextInput() {
    bool escape = false;
    bool input = RunCaptureLoop(window_, [&](MSG& m) {
      if (IsMouseMessage(m.message))
        pt_ = m.pt;
      else if (IsKeyMessage(m.message))
        escape = m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE;
      else if (m.message != WM_TIMER || m.hwnd != window_ || m.wParam != kRestTimer)
        return TCaptureStep::Dispatch;
      return TCaptureStep::Stop;
    });
    if (!input) cancelled_ = true;
    return escape;
  }

  // Asks the source whether to go on after an input and, when it does, follows the mouse.
  HRESULT Step(bool escape) {
    if (cancelled_) return DRAGDROP_S_CANCEL;
    SetTimer(window_, kRestTimer, kRestInterval, nullptr);  // the rest is counted from here
    keys_ = KeyState();
    HRESULT hr = source_->QueryContinueDrag(escape ? TRUE : FALSE, keys_);
    if (hr != S_OK) return hr;
    if (!WindowFromPoint(pt_) && NativeDragDrop().CanDragOut()) {
      DragOut();
      return S_OK;
    }
    last_ = tracker_.Move(pt_, keys_, ok_);
    if (source_->GiveFeedback(last_) == DRAGDROP_S_USEDEFAULTCURSORS) SetCursor(DragCursor(last_));
    return S_OK;
  }

  // The mouse left every window of the program: the desktop carries the drag on.
  void DragOut() {
    tracker_.Leave();
    out_ = NativeDragDrop().DragOut(DragFormatsOf(tracker_.Data()), ok_) & ok_;
    // The release that ended the desktop's drag belongs to the drag, not to a window.
    MSG m;
    while (PeekOwnMessage(m, window_, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {}
  }

  static constexpr UINT_PTR kRestTimer = 1;
  static constexpr UINT kRestInterval = 50;  // ms

  TDropTracker tracker_;
  IDropSource* source_;
  DWORD ok_;
  HWND window_;
  HCURSOR cursor_;
  POINT pt_{};
  DWORD keys_ = 0;
  DWORD last_ = DROPEFFECT_NONE;
  bool cancelled_ = false;
  std::optional<DWORD> out_;  // the effect of a drag the desktop took over
};

}  // namespace

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect) {
  if (!data || !source || !effect) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  if (oleInitCount == 0) return CO_E_NOTINITIALIZED;
  TComPtr<IDropSource> keep(source);
  TDragLoop loop(data, source, okEffects);
  return loop.Run(effect);
}
