// Scripted answers for the class library's dialogs (TestDialogs.h).

#include "platform/testing/vcl/TestDialogs.h"

#include "platform/rtl/CodePage.h"
#include "platform/testing/TestInput.h"
#include "platform/windows/BackendHooks.h"
#include "platform/windows/WindowBackend.h"

namespace {

TDialogScript* Active = nullptr;

struct TModifier {
  UINT Flag;
  int Vk;
};
constexpr TModifier kModifiers[] = {{MK_SHIFT, VK_SHIFT}, {MK_CONTROL, VK_CONTROL}, {MK_ALT, VK_MENU}};

String Describe(HWND window) {
  TMessageBoxContent box;
  if (GetMessageBoxContent(window, box)) return "message box \"" + box.Caption + "\": " + box.Text;
  return "window \"" + GetWindowText(window) + "\"";
}

// Cancels a window that must not stay open: its Cancel button, else Enter (its default button).
void Dismiss(HWND window) {
  if (HWND cancel = GetDlgItem(window, IDCANCEL))
    InjectClickOn(cancel);
  else
    InjectKeyPress(VK_RETURN);
}

}  // namespace

void InjectClickOn(HWND Window) {
  RECT r{};
  GetWindowRect(Window, &r);
  int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
  InjectMouse(x, y, TMouseAction::Move);
  InjectMouse(x, y, TMouseAction::LeftDown);
  InjectMouse(x, y, TMouseAction::LeftUp);
}

void InjectKeyPress(int Vk, UINT Modifiers) {
  for (const TModifier& m : kModifiers)
    if (Modifiers & m.Flag) InjectKey(m.Vk, true);
  InjectKey(Vk, true);
  InjectKey(Vk, false);
  for (const TModifier& m : kModifiers)
    if (Modifiers & m.Flag) InjectKey(m.Vk, false);
}

void InjectTyping(const String& Text) {
  std::u16string text = Utf8ToWide(Text);
  for (size_t i = 0; i < text.size(); ++i) {
    int vk = 0;
    bool shift = false;
    if (text[i] < 0x80 && KeyForCharacter(text[i], &vk, &shift)) {
      InjectKeyPress(vk, shift ? UINT(MK_SHIFT) : 0u);
      continue;
    }
    size_t n = IsHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
    InjectText(WideToUtf8(text.substr(i, n)));
    i += n - 1;
  }
}

// ---- The script ----

TDialogScript::TDialogScript() {
  if (Active) throw EInvalidOperation("Only one dialog script can run at a time");
  // The answers' own hooks must exist before ours: a hook installed later runs first, so ours
  // sees a window before the answers take it and can tell that none is left for it.
  AnswerNextModal([](HWND) {});
  ClearModalAnswers();
  hook_ = SetWindowsHookEx(WH_CALLWNDPROC, WatchShows, nullptr, GetCurrentThreadId());
  Active = this;
}

TDialogScript::~TDialogScript() {
  UnhookWindowsHookEx(hook_);
  Active = nullptr;
}

LRESULT TDialogScript::WatchShows(int Code, WPARAM WParam, LPARAM LParam) {
  auto* cwp = reinterpret_cast<CWPSTRUCT*>(LParam);
  if (Code == HC_ACTION && Active && cwp->message == WM_WINDOWPOSCHANGED &&
      (reinterpret_cast<WINDOWPOS*>(cwp->lParam)->flags & SWP_SHOWWINDOW) && PendingModalAnswers() == 0 &&
      OpensModally(cwp->hwnd))
    Active->Unanswered(cwp->hwnd);
  return CallNextHookEx(Active ? Active->hook_ : nullptr, Code, WParam, LParam);
}

void TDialogScript::Unanswered(HWND Window) {
  AnswerNextModal([this](HWND window) {
    failures_.push_back("A modal " + Describe(window) + " opened with no scripted answer");
    Dismiss(window);
  });
}

bool TDialogScript::RecordBox(HWND Window) {
  TMessageBoxContent box;
  if (!GetMessageBoxContent(Window, box)) {
    failures_.push_back("Expected a message box, but a " + Describe(Window) + " opened");
    Dismiss(Window);
    return false;
  }
  boxes_.push_back(box);
  return true;
}

void TDialogScript::ClickMessageBox(int Result) {
  Answer([this, Result](HWND box) {
    if (!RecordBox(box)) return;
    if (HWND button = GetDlgItem(box, Result)) return InjectClickOn(button);
    failures_.push_back("The " + Describe(box) + " has no button answering " + std::to_string(Result));
    Dismiss(box);
  });
}

void TDialogScript::PressKeyInMessageBox(int Vk, UINT Modifiers) {
  Answer([this, Vk, Modifiers](HWND box) {
    if (RecordBox(box)) InjectKeyPress(Vk, Modifiers);
  });
}

void TDialogScript::TypeAndEnter(const String& Text) {
  Answer([Text](HWND) {
    InjectTyping(Text);
    InjectKeyPress(VK_RETURN);
  });
}

void TDialogScript::FillFileDialog(const String& Name) {
  Answer([this, Name](HWND dialog) {
    HWND edit = GetDlgItem(dialog, edt1);
    if (!edit) {
      failures_.push_back("Expected a file dialog, but a " + Describe(dialog) + " opened");
      return Dismiss(dialog);
    }
    InjectClickOn(edit);
    InjectKeyPress(VK_HOME);
    InjectKeyPress(VK_END, MK_SHIFT);
    InjectTyping(Name);
    InjectKeyPress(VK_RETURN);
  });
}

void TDialogScript::CancelNextDialog() {
  Answer([](HWND) { InjectKeyPress(VK_ESCAPE); });
}

void TDialogScript::Answer(std::function<void(HWND Dialog)> Answer) { AnswerNextModal(std::move(Answer)); }
