#pragma once
// What the fuzz targets of a person's input share. The input is a sequence of a person's actions
// on a shown form, decoded from the fuzzer's bytes and put in through the input simulator (the
// window manager's queue, as the desktop delivers it) on a headless desktop with a virtual clock:
// the form or a control resized (below its contents, to nothing), clicks, double clicks and drags
// anywhere over a control and its frame (scroll bars included), the wheel, keys with Shift, Ctrl
// and Alt, typed text (as keys, or committed by an input method: characters beyond the basic plane
// among them), single halves of a surrogate pair, the focus moved, a control hidden and shown,
// time passing (timers) and the event handlers of the target raising an error. A target adds
// actions of its own (its data changed under it, a list opened) and checks of its own.
//
// After every step: no exception left the message loop, the caret lies in its window, and the
// checks of the target hold. A failed check names what broke on standard error and ends the run,
// so the fuzzer keeps the input. Modal windows a step opens are closed as a person closes them;
// message boxes are answered at once.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/classes/LifeWatch.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/Forms.h"

// A place and size for a control from the input, read in order (left, top, width, height in
// Right and Bottom): partly outside its parent, below its contents, nothing.
inline TRect RectFrom(FuzzedDataProvider& Data) {
  const Integer left = Data.ConsumeIntegralInRange<Integer>(-20, 400);
  const Integer top = Data.ConsumeIntegralInRange<Integer>(-20, 300);
  const Integer width = Data.ConsumeIntegralInRange<Integer>(0, 600);
  return {left, top, width, Data.ConsumeIntegralInRange<Integer>(0, 500)};
}

// Ends the run with What on standard error unless Condition holds.
inline void CheckThat(bool Condition, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", What);
  std::abort();
}

// The headless desktop every input runs on, made once: the virtual clock, the application with a
// recorder of the errors its loop handles, and message boxes answered with their default button.
inline TVirtualClockBackend& FuzzDesktop() {
  static TVirtualClockBackend* backend = [] {
    auto* made = new TVirtualClockBackend;
    SetWindowBackend(made);
    Application = new TApplication(nullptr);
    Application->SetOnException(TExceptionEvent::FromFunction([](TObject*, Exception*) {}));
    MessageBoxProc = [](const String&, const String&, UINT Flags) { return DefaultMessageBoxAnswer(Flags); };
    return made;
  }();
  return *backend;
}

class TFuzzPerson {
public:
  // The common actions; a target's own actions are numbered after them.
  static constexpr uint8_t kActions = 14;

  TFuzzPerson(FuzzedDataProvider& AData, TForm* AForm) : Data(AData), Form(AForm) {}

  FuzzedDataProvider& Data;
  TForm* Form;
  // What the person points at, resizes, shows and hides (the form's controls of interest).
  std::vector<TControl*> Controls;
  // Set by the input: the target's handlers raise while it is.
  bool Raising = false;
  // The target's checks, run after every step.
  std::function<void()> Checks;
  // How the target closes a modal window a step opens, when not by closing it at once.
  std::function<void(HWND)> CloseModal;

  // Throws the error a refusing handler raises, while the input says the handlers raise.
  void RaiseIfAsked() const {
    if (Raising) throw Exception("拒绝: a handler refused");
  }

  // Runs the input: each step a common action or one of the target's (Own gets its number from
  // 0), followed by the checks. The form is shown first. A form the program frees as the person
  // closes it ends the input.
  void Run(const std::function<void(uint8_t)>& Own, uint8_t OwnActions) {
    const TComponentLife life(Form);
    Step([this] {
      Form->Show();
      PumpMessages();
    });
    while (Data.remaining_bytes() > 0 && life.IsAlive()) {
      const uint8_t action = Data.ConsumeIntegralInRange<uint8_t>(0, kActions + OwnActions - 1);
      Step([&] {
        if (action < kActions)
          Act(action);
        else
          Own(uint8_t(action - kActions));
      });
    }
  }

  // Runs the input as Run does, with Check after every step while the form lives, then frees the
  // form unless the input freed it.
  void RunOnForm(const std::function<void()>& Check, const std::function<void(uint8_t)>& Own, uint8_t OwnActions) {
    const TComponentLife life(Form);
    Checks = [&] {
      if (life.IsAlive()) Check();
    };
    Run(Own, OwnActions);
    if (life.IsAlive()) delete Form;
    PumpMessages();
  }

  // ---- choices from the input ----
  TControl* AnyControl() {
    const size_t i = Data.ConsumeIntegralInRange<size_t>(0, Controls.size());
    return i < Controls.size() ? Controls[i] : Form;
  }
  // A point of the control's client area or just outside it (its frame and scroll bars, its
  // neighbours), on the screen.
  POINT PointOver(TControl* Control) {
    const Integer w = Control->GetClientWidth(), h = Control->GetClientHeight();
    TPoint client{Data.ConsumeIntegralInRange<Integer>(-24, w + 24), Data.ConsumeIntegralInRange<Integer>(-24, h + 24)};
    const TPoint screen = Control->ClientToScreen(client);
    return {screen.X, screen.Y};
  }
  // The same in the form's client coordinates, as the simulator's drags take them.
  POINT FormPointOver(TControl* Control) {
    POINT p = PointOver(Control);
    ScreenToClient(Form->GetHandle(), &p);
    return p;
  }
  // A left click at a point of the screen, read by the application's loop.
  void ClickAt(POINT Screen);
  UINT Modifiers() {
    const uint8_t bits = Data.ConsumeIntegral<uint8_t>();
    return (bits & 1 ? MK_SHIFT : 0) | (bits & 2 ? MK_CONTROL : 0) | (bits & 4 ? MK_ALT : 0);
  }
  // Text as a person types it: keys, Chinese through an input method, a character beyond the
  // basic plane.
  String SomeText() {
    static const char* const pieces[] = {"a",
                                         "Z",
                                         "7",
                                         "0",
                                         "-",
                                         ".",
                                         ",",
                                         " ",
                                         "'",
                                         "%",
                                         "中",
                                         "华东",
                                         "\xF0\xA0\xAE\xB7",
                                         "2024-01-02",
                                         "12:30",
                                         "1e9",
                                         "x\xF0\xA0\xAE\xB7y"};
    String text;
    for (uint8_t n = Data.ConsumeIntegralInRange<uint8_t>(1, 3); n > 0; --n)
      text += pieces[Data.ConsumeIntegralInRange<size_t>(0, std::size(pieces) - 1)];
    return text;
  }

private:
  // A loop of the program that waits for the person (a menu's, a window moved by a held press)
  // hears Escape and the button let go once it has waited a second, as the person gives up on
  // it; a step's time passing stays below that.
  static constexpr DWORD kGivingUp = 1000;
  static void GiveUp(HWND, UINT, UINT_PTR, DWORD) {
    InjectKey(VK_ESCAPE, true);
    InjectKey(VK_ESCAPE, false);
    POINT at{};
    GetCursorPos(&at);
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) InjectMouse(at.X, at.Y, TMouseAction::LeftUp);
  }

  // One step, its modal windows closed as they open, then the checks.
  void Step(const std::function<void()>& Action) {
    for (int i = 0; i < 4; ++i)
      AnswerNextModal(CloseModal ? CloseModal : [](HWND Dialog) { PostMessage(Dialog, WM_CLOSE, 0, 0); });
    const UINT_PTR givingUp = SetTimer(nullptr, 0, kGivingUp, GiveUp);
    try {
      Action();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "an exception left the message loop: %s\n", e.what());
      std::abort();
    } catch (...) {
      CheckThat(false, "an exception left the message loop");
    }
    KillTimer(nullptr, givingUp);
    ClearModalAnswers();
    CheckCaret();
    if (Checks) Checks();
  }

  // A caret shown in a window with room for it lies at least partly inside the window.
  static void CheckCaret() {
    GUITHREADINFO info{};
    GetGUIThreadInfo(0, &info);
    if (!info.hwndCaret || !(info.flags & GUI_CARETBLINKING) || !IsWindowVisible(info.hwndCaret)) return;
    RECT client{};
    GetClientRect(info.hwndCaret, &client);
    if (client.Right <= 0 || client.Bottom <= 0) return;
    const RECT& c = info.rcCaret;
    CheckThat(c.Left <= client.Right && c.Right >= 0 && c.Top < client.Bottom && c.Bottom > 0,
              "the caret lies outside its window");
  }

  void Act(uint8_t Action);
};

namespace fuzz_person {

// What the input put in the queue, read by the application's loop as the program reads it (keys
// go to the form and the controls' parents first), until the queue is idle.
inline void Pump() {
  Application->ProcessMessages();
  PumpMessages();
}

constexpr int kModifierKeys[][2] = {{MK_SHIFT, VK_SHIFT}, {MK_CONTROL, VK_CONTROL}, {MK_ALT, VK_MENU}};

inline void PressModifiers(UINT Modifiers, bool Down) {
  for (const auto& [bit, vk] : kModifierKeys)
    if (Modifiers & UINT(bit)) InjectKey(vk, Down);
}

inline void KeyPress(int Vk, UINT Modifiers) {
  PressModifiers(Modifiers, true);
  InjectKey(Vk, true);
  InjectKey(Vk, false);
  PressModifiers(Modifiers, false);
  Pump();
}

inline void MouseClick(POINT P, TMouseAction Down, TMouseAction Up, UINT Modifiers, int Times) {
  PressModifiers(Modifiers, true);
  InjectMouse(P.X, P.Y, TMouseAction::Move, Modifiers);
  for (int i = 0; i < Times; ++i) {
    InjectMouse(P.X, P.Y, Down, Modifiers);
    InjectMouse(P.X, P.Y, Up, Modifiers);
  }
  PressModifiers(Modifiers, false);
  Pump();
}

constexpr int kKeys[] = {VK_LEFT, VK_RIGHT,  VK_UP,     VK_DOWN,     VK_PRIOR,    VK_NEXT, VK_HOME,
                         VK_END,  VK_TAB,    VK_RETURN, VK_ESCAPE,   VK_F2,       VK_F4,   VK_DELETE,
                         VK_BACK, VK_INSERT, VK_SPACE,  'A',         'C',         'V',     'X',
                         'Z',     VK_F3,     VK_ADD,    VK_SUBTRACT, VK_MULTIPLY, VK_APPS, VK_F10};

}  // namespace fuzz_person

inline void TFuzzPerson::ClickAt(POINT Screen) {
  fuzz_person::MouseClick(Screen, TMouseAction::LeftDown, TMouseAction::LeftUp, 0, 1);
}

inline void TFuzzPerson::Act(uint8_t Action) {
  using namespace fuzz_person;
  auto key = [this] { return kKeys[Data.ConsumeIntegralInRange<size_t>(0, std::size(kKeys) - 1)]; };
  switch (Action) {
    case 0: {  // the form resized, down to nothing
      const Integer width = Data.ConsumeIntegralInRange<Integer>(0, 900);
      const Integer height = Data.ConsumeIntegralInRange<Integer>(0, 700);
      Form->SetBounds(Form->GetLeft(), Form->GetTop(), width, height);
      break;
    }
    case 1: {  // a control resized or moved, below its contents and to nothing
      TControl* control = AnyControl();
      if (control == Form) break;
      const TRect r = RectFrom(Data);
      control->SetBounds(r.Left, r.Top, r.Right, r.Bottom);
      break;
    }
    case 2: {  // a click of any button, with Shift, Ctrl or Alt held
      const POINT p = PointOver(AnyControl());
      static const TMouseAction buttons[][2] = {{TMouseAction::LeftDown, TMouseAction::LeftUp},
                                                {TMouseAction::RightDown, TMouseAction::RightUp},
                                                {TMouseAction::MiddleDown, TMouseAction::MiddleUp}};
      const auto& button = buttons[Data.ConsumeIntegralInRange<size_t>(0, 2)];
      MouseClick(p, button[0], button[1], Modifiers(), 1);
      break;
    }
    case 3: {
      const POINT p = PointOver(AnyControl());
      MouseClick(p, TMouseAction::LeftDown, TMouseAction::LeftUp, Modifiers(), 2);
      break;
    }
    case 4: {  // a drag within a control or out of it, a scroll bar's thumb among the places
      TControl* control = AnyControl();
      const POINT from = FormPointOver(control), to = FormPointOver(control);
      const UINT modifiers = Modifiers();
      Drag(Form->GetHandle(), from, to, Data.ConsumeIntegralInRange<int>(1, 6), TTestButton::Left, modifiers);
      break;
    }
    case 5: {  // the wheel over a control, by notches or finer, up, down or sideways
      const POINT p = PointOver(AnyControl());
      const int delta = Data.ConsumeIntegralInRange<int>(-360, 360);
      InjectWheel(delta, Data.ConsumeBool() ? TWheelAxis::Vertical : TWheelAxis::Horizontal, p);
      break;
    }
    case 6: {
      const int vk = key();
      KeyPress(vk, Modifiers());
      break;
    }
    case 7: {  // text typed key by key, or committed by an input method
      const String text = SomeText();
      if (Data.ConsumeBool())
        InjectText(text);
      else
        InjectTypedText(text);
      break;
    }
    case 8: {  // one half of a pair alone, as a broken input method sends it
      const WPARAM half = Data.ConsumeBool() ? 0xD842 : 0xDFB7;
      if (HWND focus = GetFocus()) PostMessage(focus, WM_CHAR, half, 1);
      break;
    }
    case 9:  // the focus moved to a control, as the program moves it
      try {
        if (auto* control = dynamic_cast<TWinControl*>(AnyControl()); control && control->CanFocus())
          control->SetFocus();
      } catch (const EInvalidOperation&) {
        // a form not shown refuses the focus with its clear error
      }
      break;
    case 10: {  // a control, or the whole form, hidden and perhaps shown again
      TControl* control = AnyControl();
      const bool back = Data.ConsumeBool();
      control->SetVisible(!control->GetVisible());
      Pump();
      if (back) control->SetVisible(!control->GetVisible());
      break;
    }
    case 11: PumpFor(Data.ConsumeIntegralInRange<DWORD>(10, kGivingUp - 100)); break;  // time passing: timers, blinks
    case 12: Raising = !Raising; break;
    default: {  // a press held while a key goes down, released elsewhere
      const TComponentLife life(Form);
      const POINT p = PointOver(AnyControl());
      InjectMouse(p.X, p.Y, TMouseAction::Move);
      InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
      Pump();
      KeyPress(key(), 0);
      // The key may have closed the form and freed it with its controls: the button goes up
      // where it went down.
      const POINT q = life.IsAlive() ? PointOver(AnyControl()) : p;
      InjectMouse(q.X, q.Y, TMouseAction::Move);
      InjectMouse(q.X, q.Y, TMouseAction::LeftUp);
      break;
    }
  }
  Pump();
}
