// Accelerator tables: translation of key messages into commands.

#include <optional>

#include "tests/windows/MenuFixture.h"

namespace {

class AccelTest : public MenuTest {
protected:
  HMENU Bar = CreateMenu();
  HMENU File = CreatePopupMenu();
  HACCEL Table = nullptr;

  void SetUp() override {
    MenuTest::SetUp();
    AppendMenu(File, MF_STRING, 101, "&Open\tCtrl+O");
    AppendMenu(File, MF_STRING | MF_GRAYED, 102, "&Save\tCtrl+S");
    AppendMenu(Bar, MF_POPUP, reinterpret_cast<UINT_PTR>(File), "&File");
    SetMenu(Owner, Bar);
    ACCEL entries[] = {
        {FVIRTKEY | FCONTROL, 'O', 101},
        {FVIRTKEY | FCONTROL, 'S', 102},
        {FVIRTKEY | FSHIFT | FCONTROL, 'N', 500},  // not on the menu
        {FVIRTKEY | FALT, VK_F2, 501},
        {0, '+', 502},                // a character
        {FVIRTKEY, VK_F4, SC_CLOSE},  // a system command
    };
    Table = CreateAcceleratorTable(entries, int(std::size(entries)));
    Log.clear();
  }
  void TearDown() override {
    DestroyAcceleratorTable(Table);
    MenuTest::TearDown();
  }
  // Translates a key message made with the given modifier keys held.
  int Translate(UINT msg, WPARAM key, std::initializer_list<int> held = {}) {
    BYTE keys[256]{};
    for (int vk : held) keys[vk] = 0x80;
    SetKeyboardState(keys);
    MSG m;
    m.hwnd = Owner;
    m.message = msg;
    m.wParam = key;
    m.lParam = (msg == WM_SYSKEYDOWN || msg == WM_SYSCHAR) ? (LPARAM(1) << 29) : 0;
    return TranslateAccelerator(Owner, Table, &m);
  }
  std::vector<Logged> Sent() const { return OwnerLog({WM_COMMAND, WM_SYSCOMMAND}); }
};

TEST_F(AccelTest, KeysWithTheirModifiersBecomeCommandsMarkedAsAccelerators) {
  struct Case {
    UINT msg;
    WPARAM key;
    std::initializer_list<int> held;
    UINT sent;  // WM_COMMAND/WM_SYSCOMMAND, or 0 for none
    WPARAM wParam;
  } cases[] = {
      {WM_KEYDOWN, 'O', {VK_CONTROL}, WM_COMMAND, MAKEWPARAM(101, 1)},
      {WM_KEYDOWN, 'O', {}, 0, 0},                      // Ctrl missing
      {WM_KEYDOWN, 'O', {VK_CONTROL, VK_SHIFT}, 0, 0},  // an extra Shift
      {WM_KEYDOWN, 'N', {VK_CONTROL, VK_SHIFT}, WM_COMMAND, MAKEWPARAM(500, 1)},
      {WM_SYSKEYDOWN, VK_F2, {VK_MENU}, WM_COMMAND, MAKEWPARAM(501, 1)},
      {WM_KEYDOWN, VK_F2, {}, 0, 0},  // Alt missing
      {WM_CHAR, '+', {}, WM_COMMAND, MAKEWPARAM(502, 1)},
      {WM_KEYDOWN, '+', {}, 0, 0},  // a character entry wants WM_CHAR
      {WM_KEYDOWN, VK_F4, {}, WM_SYSCOMMAND, SC_CLOSE},
      {WM_KEYUP, 'O', {VK_CONTROL}, 0, 0},
  };
  Handlers[Owner] = [](UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_SYSCOMMAND) return 0;  // keep the window
    return std::nullopt;
  };
  for (const Case& c : cases) {
    Log.clear();
    int translated = Translate(c.msg, c.key, c.held);
    auto sent = Sent();
    EXPECT_EQ(translated != 0, c.sent != 0) << c.msg << " " << c.key;
    if (!c.sent) {
      EXPECT_TRUE(sent.empty()) << c.msg << " " << c.key;
      continue;
    }
    ASSERT_EQ(sent.size(), 1u) << c.key;
    EXPECT_EQ(sent[0].Msg, c.sent);
    EXPECT_EQ(sent[0].WParam, c.wParam);
  }
}

TEST_F(AccelTest, MenuCommandsAreInitialisedFirstAndSkippedWhenDisabled) {
  EXPECT_EQ(Translate(WM_KEYDOWN, 'S', {VK_CONTROL}), 1);  // consumed, but Save is grayed
  EXPECT_TRUE(Sent().empty());
  auto init = OwnerLog({WM_INITMENU, WM_INITMENUPOPUP});
  ASSERT_EQ(init.size(), 2u);
  EXPECT_EQ(init[0].WParam, reinterpret_cast<WPARAM>(Bar));
  EXPECT_EQ(init[1].WParam, reinterpret_cast<WPARAM>(File));
  EXPECT_EQ(init[1].LParam, MAKELPARAM(0, 0));

  // The owner enables the command while the menu is being initialised: it runs.
  Handlers[Owner] = [&](UINT msg, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_INITMENUPOPUP) EnableMenuItem(reinterpret_cast<HMENU>(w), 102, MF_ENABLED);
    return std::nullopt;
  };
  Log.clear();
  EXPECT_EQ(Translate(WM_KEYDOWN, 'S', {VK_CONTROL}), 1);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].WParam, MAKEWPARAM(102, 1));

  // Commands not on the menu are sent without initialising it.
  Log.clear();
  Translate(WM_KEYDOWN, 'N', {VK_CONTROL, VK_SHIFT});
  EXPECT_TRUE(OwnerLog({WM_INITMENU}).empty());
}

TEST_F(AccelTest, TablesCopyAndDestroy) {
  EXPECT_EQ(CopyAcceleratorTable(Table, nullptr, 0), 6);
  ACCEL two[2];
  EXPECT_EQ(CopyAcceleratorTable(Table, two, 2), 2);
  EXPECT_EQ(two[1].key, WORD('S'));
  EXPECT_EQ(two[1].cmd, 102);
  EXPECT_EQ(two[1].fVirt, BYTE(FVIRTKEY | FCONTROL));
  EXPECT_EQ(CreateAcceleratorTable(two, 0), nullptr);
  HACCEL copy = CreateAcceleratorTable(two, 2);
  EXPECT_TRUE(DestroyAcceleratorTable(copy));
  EXPECT_FALSE(DestroyAcceleratorTable(copy));
  MSG m;
  m.message = WM_KEYDOWN;
  EXPECT_EQ(TranslateAccelerator(Owner, copy, &m), 0);
}

}  // namespace
