#pragma once
// Tests of every area drive windows with these: an input simulator that feeds the window manager's
// queue through the same entry points as the desktop backends (InjectMouse, InjectKey, InjectWheel,
// InjectText), message pumps, scripted answers for modal windows, and screenshots.
//
// Every input function pumps the queue until it is idle before it returns, so the input's effects
// (messages, painting) have happened. Coordinates are client coordinates of the window given.
// modifiers: MK_SHIFT, MK_CONTROL and MK_ALT; their keys are pressed before the input and released
// after it, as a user does.

#include <functional>
#include <utility>
#include <vector>

#include "platform/rtl/LocalClock.h"
#include "platform/windows/WindowBackend.h"
#include "platform/windows/Windows.h"

enum class TTestButton { Left, Right, Middle };

void MoveMouse(HWND hwnd, int x, int y);
// A button pressed and held (a held arrow repeats, a held toolbar button stays sunken), and
// released: each moves the mouse to the point first, unless it is there already (a person who
// presses without moving sends no move). modifiers go down with the press and up with the release.
void MouseDown(HWND hwnd, int x, int y, TTestButton button = TTestButton::Left, UINT modifiers = 0);
void MouseUp(HWND hwnd, int x, int y, TTestButton button = TTestButton::Left, UINT modifiers = 0);
// Two clicks at one place within the double-click time make a double click, as on the desktop.
void Click(HWND hwnd, int x, int y, TTestButton button = TTestButton::Left, UINT modifiers = 0);
void DoubleClick(HWND hwnd, int x, int y, TTestButton button = TTestButton::Left, UINT modifiers = 0);
// Presses at from, moves to `to` in `steps` equal moves, releases there. Each move is read before
// the next goes in, also when the press starts a modal loop (moving a window by its caption).
void Drag(HWND hwnd, POINT from, POINT to, int steps = 5, TTestButton button = TTestButton::Left, UINT modifiers = 0);
// As Drag, with the keys of `modifiers` pressed part-way: after move `keyStep` (1..steps) they go
// down, as a person presses Ctrl once a drag runs to make it a copy; they stay down for the rest
// of the moves and the release and go up after it.
void DragPressingKeys(HWND hwnd, POINT from, POINT to, UINT modifiers, int keyStep, int steps = 5,
                      TTestButton button = TTestButton::Left);
// Turns the wheel over the window under the mouse (WM_MOUSEWHEEL goes to the focus window).
void Wheel(int notches);     // whole notches; positive turns away from the user
void WheelDelta(int delta);  // 1/120 notches, as a high-resolution wheel sends them

void KeyDown(int vk, UINT modifiers = 0);
void KeyUp(int vk, UINT modifiers = 0);
void PressKey(int vk, UINT modifiers = 0);
// Types UTF-8 text: characters a key types (ASCII) as key presses, read through TranslateMessage;
// each run of other characters as one input-method commit (InjectText: the WM_IME_* messages, and
// the default window procedure's WM_IME_CHAR and WM_CHAR per UTF-16 unit).
void TypeText(const String& utf8);

// Runs messages until the queue is idle: nothing posted, no input, no paint due (and the surfaces
// presented). Throws EInvalidOperation when it is not idle after maxMessages messages (a window
// that keeps posting to itself, a zero-interval timer). A WM_QUIT read stays posted.
void PumpMessages(int maxMessages = 100000);
// Runs messages for the milliseconds of the backend's clock (at least the shortest timer
// interval, 10 ms); under a virtual clock only the waits advance it, so timers fire in order.
void PumpFor(DWORD ms);
// Pumps until the predicate holds (true) or the milliseconds of the backend's clock pass (false).
bool WaitUntil(const std::function<bool()>& predicate, DWORD timeoutMs);

// Saves the window as it is composed on its top-level window's surface (a top-level window: the
// whole surface; a child: its rectangle), after painting what is due. False when the window does
// not exist or the file cannot be written.
bool Screenshot(HWND hwnd, const String& fileName);

// The answer runs when the next form or dialog opens modally (BackendHooks.h, OpensModally),
// once its modal loop reads its first message, with the dialog's handle: it may click its
// buttons, send it keys or close it. Answers are used in the order given.
void AnswerNextModal(std::function<void(HWND dialog)> answer);
// Answers not used yet (a test expecting a modal window that never opened); ClearModalAnswers
// drops them.
size_t PendingModalAnswers();
void ClearModalAnswers();

// A backend for deterministic tests: no native windows, the clipboard in memory, and a clock that
// moves only when the queue waits, by the wait's timeout. A wait without a timeout (nothing could
// ever arrive) throws EInvalidOperation instead of hanging the test, unless OnWait is set.
class TVirtualClockBackend : public TWindowBackend {
public:
  TVirtualClockBackend() = default;
  TVirtualClockBackend(const TVirtualClockBackend&) = delete;
  TVirtualClockBackend& operator=(const TVirtualClockBackend&) = delete;
  ~TVirtualClockBackend() override;

  // Moves the tick count on, as time passing between two inputs would.
  void AdvanceClock(DWORD Ms) { clock_ += Ms; }
  // From here on the local clock (Now, Date, Time) reads Moment and moves on with the tick count,
  // so a screen meets a chosen day and its timers and date agree; the clock that was set before
  // comes back when the backend goes.
  void SetLocalTime(TDateTime Moment);
  // Runs at every wait of the queue (the pumps' polls too), before the clock moves: a scripted
  // user gives its next input here, so a wait without a timeout finds something to read. A
  // callback may clear or replace itself: the one running is a copy, so its captures stay.
  const std::function<void()>& GetOnWait() const { return onWait_; }
  void SetOnWait(std::function<void()> Value) { onWait_ = std::move(Value); }
  void SetOnWait(std::nullptr_t) { onWait_ = nullptr; }
  // A wait posts WM_NULL (a thread message) after OnWait, so that a loop waiting for a user no
  // test script plays goes round instead of blocking. A poll (no timeout) posts nothing: the
  // pumps still find the queue idle.
  void SetWakeWaits(bool Value) { wakeWaits_ = Value; }
  // The surfaces presented, with their dirty rectangles, in order.
  const std::vector<std::pair<HWND, std::vector<RECT>>>& GetPresented() const { return presented_; }
  void ClearPresented() { presented_.clear(); }

  DWORD GetTickCount() override { return clock_; }
  void WaitForInput(DWORD timeoutMs) override;
  // Runs OnWait, as a wait does (the scripted user acts while the program pauses), and moves the
  // clock by timeoutMs; nothing is posted.
  void Pause(DWORD timeoutMs) override;
  void Wake() override {}
  void Present(HWND hwnd, HBITMAP surface, const std::vector<RECT>& dirty, bool opaque) override;

private:
  class TLocalTime : public TLocalClock {
  public:
    explicit TLocalTime(const TVirtualClockBackend& Backend) : backend_(Backend) {}
    // Reads Moment now, and later as much further on as the backend's clock moved.
    void Start(TDateTime Moment) {
      moment_ = Moment;
      startTick_ = backend_.clock_;
    }
    TDateTime Now() override;

  private:
    const TVirtualClockBackend& backend_;
    TDateTime moment_ = 0;
    DWORD startTick_ = 0;
  };
  DWORD clock_ = 1000;
  std::function<void()> onWait_;
  // Runs a copy of OnWait; false when there is none.
  bool RunOnWait() const;
  bool wakeWaits_ = false;
  std::vector<std::pair<HWND, std::vector<RECT>>> presented_;
  TLocalTime localTime_{*this};
  TLocalClock* previousClock_ = nullptr;
  bool localTimeSet_ = false;
};
