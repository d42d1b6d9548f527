// Keyboard accelerator tables and their translation into commands.

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/windows/MenuInternal.h"

using namespace menus;

namespace {

struct Table {
  std::vector<ACCEL> Entries;
};

struct Store {
  std::unordered_map<HACCEL, std::unique_ptr<Table>> Tables;
  uintptr_t Next = 0x30000;
};

Store& Tables() {
  static Store store;
  return store;
}

Table* FindTable(HACCEL h) {
  auto& all = Tables().Tables;
  auto it = all.find(h);
  return it == all.end() ? nullptr : it->second.get();
}

bool Down(int vk) { return GetKeyState(vk) < 0; }

bool Matches(const ACCEL& a, const MSG& msg) {
  bool keyMessage = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  bool alt = msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSCHAR || Down(VK_MENU);
  if (bool(a.fVirt & FALT) != alt) return false;
  if (!(a.fVirt & FVIRTKEY)) return !keyMessage && a.key == WORD(msg.wParam);
  return keyMessage && a.key == WORD(msg.wParam) && bool(a.fVirt & FSHIFT) == Down(VK_SHIFT) &&
         bool(a.fVirt & FCONTROL) == Down(VK_CONTROL);
}

// As if the user opened the menu holding the command: WM_INITMENU for the bar and
// WM_INITMENUPOPUP for the popup holding it, so the owner can update the command's state.
void InitMenusFor(HWND hwnd, HMENU bar, HMENU holder, int holderIndex) {
  SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  if (holder != bar && IsMenu(holder))
    SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(holder), MAKELPARAM(WORD(holderIndex), 0));
}

// The position of `holder` within its parent menu somewhere below `root`, -1 when not found.
int IndexInParent(HMENU root, HMENU holder) {
  Menu* m = Find(root);
  if (!m) return -1;
  for (size_t i = 0; i < m->Items.size(); ++i) {
    HMENU sub = m->Items[i].Sub;
    if (!sub) continue;
    if (sub == holder) return int(i);
    int inner = IndexInParent(sub, holder);
    if (inner >= 0) return inner;
  }
  return -1;
}

void Execute(HWND hwnd, WORD cmd) {
  HMENU bar = GetMenu(hwnd);
  Menu* holder = nullptr;
  if (bar && Locate(bar, cmd, false, &holder)) {
    if (IsWindowEnabled(hwnd) && !GetCapture())
      InitMenusFor(hwnd, bar, holder->Handle, IndexInParent(bar, holder->Handle));
    if (!IsWindow(hwnd)) return;
    const Item* it = Locate(GetMenu(hwnd), cmd, false);
    if (it && it->IsDisabled()) return;  // a disabled command is swallowed, not sent
  } else if (cmd >= SC_SIZE) {
    SendMessage(hwnd, WM_SYSCOMMAND, cmd, 0);
    return;
  }
  SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
}

}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return nullptr;
  Store& s = Tables();
  auto t = std::make_unique<Table>();
  t->Entries.assign(entries, entries + count);
  HACCEL h = reinterpret_cast<HACCEL>(s.Next);
  s.Next += 4;
  s.Tables[h] = std::move(t);
  return h;
}

BOOL DestroyAcceleratorTable(HACCEL table) { return Tables().Tables.erase(table) ? TRUE : FALSE; }

int CopyAcceleratorTable(HACCEL table, ACCEL* dest, int count) {
  Table* t = FindTable(table);
  if (!t) return 0;
  if (!dest) return int(t->Entries.size());
  int n = std::min(count, int(t->Entries.size()));
  std::copy(t->Entries.begin(), t->Entries.begin() + std::max(n, 0), dest);
  return std::max(n, 0);
}

int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg) {
  Table* t = FindTable(table);
  if (!t || !msg || !IsWindow(hwnd)) return 0;
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR: break;
    default: return 0;
  }
  for (const ACCEL& a : t->Entries) {
    if (!Matches(a, *msg)) continue;
    Execute(hwnd, a.cmd);
    return 1;
  }
  return 0;
}
