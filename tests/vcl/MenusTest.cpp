// Menus of the class library: a form's main menu read from its description and worked with the
// mouse and keyboard, shortcuts, item states, actions, pop-up menus, owner drawing, and writing
// the menus back as a description.

#include <deque>
#include <functional>
#include <stdexcept>
#include <utility>

#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/graphics/Gdi.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/Screenshots.h"
#include "tests/vcl/VclFixture.h"

namespace {

const char* const kMenuForm = R"(object MenuForm: TMenuForm
  Left = 40
  Top = 30
  Width = 420
  Height = 300
  Caption = '外协加工管理'
  Menu = MainMenu1
  object Panel1: TTestPanel
    Left = 10
    Top = 10
    Width = 120
    Height = 40
    PopupMenu = PopupMenu1
  end
  object Shape1: TTestShape
    Left = 150
    Top = 10
    Width = 40
    Height = 40
    PopupMenu = PopupMenu1
  end
  object MainMenu1: TMainMenu
    object N3: TMenuItem
      Caption = '【基础数据&I】'
      object N2: TMenuItem
        Caption = '外协单位'
        OnClick = ItemClick
      end
    end
    object N7: TMenuItem
      Caption = '【外协系统&R】'
      OnClick = ItemClick
      object N4: TMenuItem
        Caption = '新增加工单'
        ShortCut = 16467
        OnClick = ItemClick
      end
      object N5: TMenuItem
        Caption = '选择查询'
        OnClick = ItemClick
      end
      object N8: TMenuItem
        Caption = '-'
      end
      object N6: TMenuItem
        Caption = '到货查询'
        OnClick = ItemClick
      end
    end
    object N1: TMenuItem
      Caption = '〖退出系统&X〗'
      OnClick = ItemClick
    end
  end
  object PopupMenu1: TPopupMenu
    OnPopup = PopupMenu1Popup
    object N11: TMenuItem
      Caption = '删除'
      OnClick = ItemClick
    end
  end
end
)";

}  // namespace

class TMenuForm : public TForm {
  VCL_DECLARE_CLASS(TMenuForm, TForm)
public:
  // Built in code and read from kMenuForm (a form class of the tests has no embedded description).
  explicit TMenuForm(TComponent* AOwner) : TForm(AOwner, CreateNewTag{}) {}
  static void DescribePublished(TPublishedInfo& P) {
    for (auto [name, field] : {std::pair{"N1", &TMenuForm::N1},
                               {"N2", &TMenuForm::N2},
                               {"N3", &TMenuForm::N3},
                               {"N4", &TMenuForm::N4},
                               {"N5", &TMenuForm::N5},
                               {"N6", &TMenuForm::N6},
                               {"N7", &TMenuForm::N7},
                               {"N8", &TMenuForm::N8},
                               {"N11", &TMenuForm::N11}})
      P.Field(name, field);
    P.Field("MainMenu1", &TMenuForm::MainMenu1);
    P.Field("PopupMenu1", &TMenuForm::PopupMenu1);
    P.Field("Panel1", &TMenuForm::Panel1);
    P.Field("Shape1", &TMenuForm::Shape1);
    P.Method("ItemClick", &TMenuForm::ItemClick);
    P.Method("PopupMenu1Popup", &TMenuForm::PopupMenu1Popup);
  }
  TMenuItem *N1 = nullptr, *N2 = nullptr, *N3 = nullptr, *N4 = nullptr, *N5 = nullptr, *N6 = nullptr, *N7 = nullptr,
            *N8 = nullptr, *N11 = nullptr;
  TMainMenu* MainMenu1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TTestPanel* Panel1 = nullptr;
  TTestShape* Shape1 = nullptr;
  std::vector<String> Log;
  void ItemClick(TObject* Sender) { Log.push_back(static_cast<TComponent*>(Sender)->GetName()); }
  void PopupMenu1Popup(TObject*) {
    TComponent* c = PopupMenu1->GetPopupComponent();
    Log.push_back("popup for " + (c ? c->GetName() : String("nothing")));
  }
};
VCL_IMPLEMENT_CLASS(TMenuForm)

class MenusTest : public VclTest {
protected:
  TMenuForm* Form = nullptr;
  std::deque<std::function<void()>> Script;

  void SetUp() override {
    VclTest::SetUp();
    // The scripted user: each step runs when a loop (a menu being tracked) waits for input.
    Backend.SetOnWait([this] {
      if (Script.empty()) throw std::runtime_error("the scripted user has nothing more to do");
      auto step = std::move(Script.front());
      Script.pop_front();
      step();
    });
    RegisterClasses({TMenuForm::StaticClass()});
    Form = new TMenuForm(App.get());
    ReadComponentFromText(kMenuForm, Form);
  }
  void TearDown() override {
    EXPECT_TRUE(Script.empty()) << Script.size() << " steps of the scripted user were not used";
    VclTest::TearDown();
  }
  void ShowForm() {
    Form->Show();
    Pump();
    Form->Log.clear();
  }

  // ---- steps of the scripted user ----
  void Then(std::function<void()> step) { Script.push_back(std::move(step)); }
  void KeyStep(int vk) {
    Then([vk] {
      InjectKey(vk, true);
      InjectKey(vk, false);
    });
  }
  static void ClickNow(POINT p, TMouseAction down = TMouseAction::LeftDown, TMouseAction up = TMouseAction::LeftUp) {
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    InjectMouse(p.X, p.Y, down);
    InjectMouse(p.X, p.Y, up);
  }
  void ClickStep(std::function<POINT()> where) {
    Then([where] { ClickNow(where()); });
  }
  // The centre of an item of a shown pop-up (hwnd nullptr) or of a window's menu bar.
  static std::function<POINT()> ItemOf(HMENU menu, int pos, HWND hwnd = nullptr) {
    return [=] {
      RECT r{};
      EXPECT_TRUE(GetMenuItemRect(hwnd, menu, UINT(pos), &r)) << "item " << pos << " not shown";
      return POINT{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    };
  }
  POINT BarItem(int pos) { return ItemOf(Form->MainMenu1->GetHandle(), pos, Form->GetHandle())(); }
  static HWND ShownPopup() {
    HWND found = nullptr;
    EnumWindows(
        [&](HWND h, LPARAM) {
          if (GetClassName(h) == "#32768" && IsWindowVisible(h)) found = h;
          return TRUE;
        },
        0);
    return found;
  }
  static int Hilited(HMENU menu) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
      if (GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_HILITE) return i;
    return -1;
  }
  void CtrlKey(int vk) {
    InjectKey(VK_CONTROL, true);
    Key(vk);
    InjectKey(VK_CONTROL, false);
    Pump();
  }
  static std::vector<String> Texts(HMENU menu) {
    std::vector<String> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
      out.push_back((GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_SEPARATOR)
                        ? String("-")
                        : GetMenuString(menu, UINT(i), MF_BYPOSITION));
    return out;
  }
};

using Strings = std::vector<String>;

// ==== Shortcut names ====================================================================================

TEST(ShortCutNames, TextAndShortCutTranslateBothWays) {
  struct Case {
    TShortCut ShortCut;
    const char* Text;
  } cases[] = {
      {scCtrl | 'S', "Ctrl+S"},
      {VK_F2, "F2"},
      {VK_DELETE, "Del"},
      {scShift | VK_INSERT, "Shift+Ins"},
      {scAlt | VK_F4, "Alt+F4"},
      {scShift | scCtrl | scAlt | VK_RETURN, "Shift+Ctrl+Alt+Enter"},
      {scCtrl | '1', "Ctrl+1"},
      {VK_ESCAPE, "Esc"},
      {scAlt | VK_DOWN, "Alt+Down"},
      {scCtrl | VK_NEXT, "Ctrl+PgDn"},
      {VK_BACK, "BkSp"},
      {scShift | VK_F10, "Shift+F10"},
      {VK_NUMPAD5, "Num 5"},
      {scCtrl | VK_SPACE, "Ctrl+Space"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCutToText(c.ShortCut), c.Text);
    EXPECT_EQ(TextToShortCut(c.Text), c.ShortCut) << c.Text;
  }
  EXPECT_EQ(TextToShortCut("ctrl+s"), TShortCut(scCtrl | 'S'));  // names ignore case
  EXPECT_EQ(TextToShortCut("ALT+DEL"), TShortCut(scAlt | VK_DELETE));
  for (const char* bad : {"", "Ctrl+", "Ctrl+Nothing", "Hyper+S", "F99"}) EXPECT_EQ(TextToShortCut(bad), 0) << bad;
  EXPECT_EQ(ShortCutToText(0), "");
  EXPECT_EQ(ShortCutToText(scCtrl | 0xFF), "");  // a key without a name
  EXPECT_EQ(StripHotkey("〖退出系统&X〗"), "〖退出系统X〗");
  EXPECT_EQ(StripHotkey("A&&B"), "A&B");
}

// ==== The main menu from the description ===================================================================

TEST_F(MenusTest, TheDescriptionBuildsTheTreeAndTheFormsMenuBar) {
  EXPECT_EQ(Form->GetMenu(), Form->MainMenu1);
  TMenuItem* root = Form->MainMenu1->GetItems();
  ASSERT_EQ(root->GetCount(), 3);
  EXPECT_EQ(root->GetItem(1), Form->N7);
  EXPECT_EQ(Form->N7->GetCount(), 4);
  EXPECT_EQ(Form->N4->GetParent(), Form->N7);
  EXPECT_EQ(Form->N4->GetMenuIndex(), 0);
  EXPECT_EQ(Form->N7->GetParentComponent(), Form->MainMenu1);
  EXPECT_EQ(Form->N4->GetParentComponent(), Form->N7);
  EXPECT_EQ(Form->N4->GetParentMenu(), Form->MainMenu1);
  EXPECT_EQ(Form->N4->GetShortCut(), TShortCut(scCtrl | 'S'));
  EXPECT_TRUE(Form->N8->IsLine());
  EXPECT_EQ(Form->N7->Find("选择查询"), Form->N5);
  EXPECT_EQ(root->Find("〖退出系统X〗"), Form->N1);  // hotkey marks do not count
  EXPECT_EQ(Form->N4->GetOwner(), Form);
  EXPECT_EQ(Form->PopupMenu1->GetItems()->GetItem(0), Form->N11);
  EXPECT_EQ(Form->Panel1->GetPopupMenu(), Form->PopupMenu1);

  ShowForm();
  HMENU bar = GetMenu(Form->GetHandle());
  ASSERT_EQ(bar, Form->MainMenu1->GetHandle());
  EXPECT_EQ(Texts(bar), (Strings{"【基础数据&I】", "【外协系统&R】", "〖退出系统&X〗"}));
  EXPECT_EQ(GetSubMenu(bar, 1), Form->N7->GetHandle());
  EXPECT_EQ(GetMenuItemID(bar, 2), Form->N1->GetCommand());
  // The platform's menu text shows the shortcut after a tab.
  EXPECT_EQ(Texts(Form->N7->GetHandle()), (Strings{"新增加工单\tCtrl+S", "选择查询", "-", "到货查询"}));
}

TEST_F(MenusTest, ClickingThroughTheBarRunsTheItemAfterItsSubmenuItemWasClicked) {
  ShowForm();
  ClickNow(BarItem(1));
  Then([&] {
    EXPECT_EQ(Form->Log, Strings{"N7"});  // WM_INITMENUPOPUP clicked the submenu's item
    EXPECT_NE(ShownPopup(), nullptr);
  });
  ClickStep(ItemOf(Form->N7->GetHandle(), 1));
  Pump();
  EXPECT_EQ(Form->Log, (Strings{"N7", "N5"}));
  EXPECT_EQ(ShownPopup(), nullptr);

  Form->Log.clear();
  ClickNow(BarItem(2));  // a command on the bar itself
  Pump();
  EXPECT_EQ(Form->Log, Strings{"N1"});
}

TEST_F(MenusTest, AltLetterAndF10WorkTheBarFromTheKeyboard) {
  ShowForm();
  Form->Panel1->SetFocus();
  Then([&] { EXPECT_EQ(Hilited(Form->N7->GetHandle()), 0); });
  KeyStep(VK_DOWN);
  KeyStep(VK_RETURN);
  InjectKey(VK_MENU, true);
  InjectKey('R', true);
  InjectKey('R', false);
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(Form->Log, (Strings{"N7", "N5"}));

  Form->Log.clear();
  Then([&] { EXPECT_EQ(Hilited(Form->MainMenu1->GetHandle()), 0); });
  KeyStep(VK_RIGHT);
  KeyStep(VK_DOWN);  // opens 【外协系统】 with its first item selected
  KeyStep(VK_RETURN);
  InjectKey(VK_F10, true);
  InjectKey(VK_F10, false);
  Pump();
  EXPECT_EQ(Form->Log, (Strings{"N7", "N4"}));
}

TEST_F(MenusTest, AShortCutRunsItsItemFromAnywhereOnTheForm) {
  ShowForm();
  Form->Panel1->SetFocus();
  CtrlKey('S');
  EXPECT_EQ(Form->Log, (Strings{"N7", "N4"}));  // the submenu's handler first, as when opened

  // A hidden item keeps its shortcut, as on the platform.
  Form->Log.clear();
  Form->N4->SetVisible(false);
  CtrlKey('S');
  EXPECT_EQ(Form->Log, (Strings{"N7", "N4"}));
  EXPECT_EQ(Texts(Form->N7->GetHandle()), (Strings{"选择查询", "-", "到货查询"}));

  // The form's OnShortCut comes first and may take the key.
  Form->Log.clear();
  Form->SetOnShortCut(TShortCutEvent::FromFunction([&](TMessage& Msg, bool& Handled) {
    Form->Log.push_back("form");
    Handled = Msg.WParam == 'S';
  }));
  CtrlKey('S');
  EXPECT_EQ(Form->Log, (Strings{"form", "form"}));  // Ctrl's own key, then Ctrl+S, which it took
}

TEST_F(MenusTest, DisabledItemsDoNotRunButTheirShortCutIsUsedUp) {
  ShowForm();
  Form->Panel1->SetFocus();
  Form->SetKeyPreview(true);
  Strings keys;
  Form->SetOnKeyDown(
      TKeyEvent::FromFunction([&](TObject*, Word& Key, TShiftState) { keys.push_back(std::to_string(Key)); }));
  Form->N4->SetEnabled(false);
  EXPECT_TRUE(GetMenuState(Form->N7->GetHandle(), 0, MF_BYPOSITION) & MF_GRAYED);
  CtrlKey('S');
  EXPECT_EQ(Form->Log, Strings{"N7"});
  EXPECT_TRUE(keys.empty() || keys == Strings{std::to_string(VK_CONTROL)});

  // A disabled submenu stops its items' shortcuts before any handler runs.
  Form->Log.clear();
  Form->N4->SetEnabled(true);
  Form->N7->SetEnabled(false);
  CtrlKey('S');
  EXPECT_TRUE(Form->Log.empty());

  // Clicking a disabled item in the open menu does nothing; the menu stays open.
  Form->N7->SetEnabled(true);
  Form->N5->SetEnabled(false);
  ClickNow(BarItem(1));
  ClickStep(ItemOf(Form->N7->GetHandle(), 1));
  Then([&] { EXPECT_NE(ShownPopup(), nullptr); });
  KeyStep(VK_ESCAPE);
  KeyStep(VK_ESCAPE);
  Pump();
  EXPECT_EQ(Form->Log, Strings{"N7"});
  Form->N5->Click();  // Click itself refuses too
  EXPECT_EQ(Form->Log, Strings{"N7"});
}

// ==== Item states ============================================================================================

TEST_F(MenusTest, RadioItemsOfAGroupExcludeEachOtherAndAutoCheckToggles) {
  TMenuItem* view = Form->N3;
  auto radio = [&](const char* caption, Byte group) {
    auto* item = new TMenuItem(Form);
    item->SetCaption(caption);
    item->SetRadioItem(true);
    item->SetGroupIndex(group);
    view->Add(item);
    return item;
  };
  TMenuItem* large = radio("大图标", 1);
  TMenuItem* small = radio("小图标", 1);
  TMenuItem* list = radio("列表", 2);
  large->SetChecked(true);
  list->SetChecked(true);
  small->SetChecked(true);
  EXPECT_FALSE(large->GetChecked());
  EXPECT_TRUE(small->GetChecked());
  EXPECT_TRUE(list->GetChecked());  // another group

  HMENU menu = view->GetHandle();
  MENUITEMINFO info;
  info.fMask = MIIM_FTYPE | MIIM_STATE;
  ASSERT_TRUE(GetMenuItemInfo(menu, 2, TRUE, &info));
  EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
  EXPECT_TRUE(info.fState & MFS_CHECKED);
  EXPECT_FALSE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_CHECKED);

  Form->N2->SetAutoCheck(true);
  Form->N2->Click();
  EXPECT_TRUE(Form->N2->GetChecked());
  EXPECT_TRUE(GetMenuState(menu, 0, MF_BYPOSITION) & MF_CHECKED);
  Form->N2->Click();
  EXPECT_FALSE(Form->N2->GetChecked());
  EXPECT_EQ(Form->Log, (Strings{"N2", "N2"}));
}

TEST_F(MenusTest, TheTreeEditsKeepThePlatformsMenuInStep) {
  HMENU menu = Form->N7->GetHandle();
  Form->N7->Delete(0);  // taken out, not destroyed
  EXPECT_EQ(Form->N4->GetParent(), nullptr);
  EXPECT_EQ(Texts(menu), (Strings{"选择查询", "-", "到货查询"}));
  Form->N7->Insert(3, Form->N4);
  EXPECT_EQ(Texts(menu), (Strings{"选择查询", "-", "到货查询", "新增加工单\tCtrl+S"}));
  EXPECT_THROW(Form->N3->Add(Form->N4), EMenuError);  // already has a parent
  EXPECT_THROW(Form->N4->Add(Form->N7), EMenuError);  // would hold its own parent
  EXPECT_THROW(Form->N7->GetItem(9), EMenuError);

  // Separators are not shown first, last or twice in a row.
  Form->N6->SetVisible(false);
  EXPECT_EQ(Texts(menu), (Strings{"选择查询", "-", "新增加工单\tCtrl+S"}));
  Form->N4->SetVisible(false);
  EXPECT_EQ(Texts(menu), Strings{"选择查询"});
  Form->MainMenu1->SetAutoLineReduction(maManual);
  EXPECT_EQ(Texts(menu), (Strings{"选择查询", "-"}));

  // A destroyed item leaves its menu; Clear destroys the rest.
  delete Form->N5;
  EXPECT_EQ(Form->N5, nullptr);  // the form's field follows
  EXPECT_EQ(Texts(menu), Strings{"-"});
  Form->N7->Clear();
  EXPECT_EQ(Form->N7->GetCount(), 0);
  EXPECT_EQ(Form->N4, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 0);
  EXPECT_EQ(GetSubMenu(Form->MainMenu1->GetHandle(), 1), nullptr);  // now a plain command
}

// ==== Actions ===================================================================================================

TEST_F(MenusTest, AnActionDrivesItsItemAndRunsWhenTheItemIsChosen) {
  auto* actions = new TActionList(Form);
  auto* find = new TAction(Form);
  find->SetActionList(actions);
  find->SetCaption("查找");
  find->SetShortCut(TShortCut(scCtrl | 'F'));
  find->SetHint("查找加工单|按条件查找加工单");
  int runs = 0;
  find->SetOnExecute(TNotifyEvent::FromFunction([&](TObject*) { ++runs; }));
  Form->N5->SetOnClick(TNotifyEvent());
  Form->N5->SetAction(find);
  EXPECT_EQ(Form->N5->GetCaption(), "查找");
  EXPECT_EQ(Form->N5->GetShortCut(), TShortCut(scCtrl | 'F'));
  HMENU menu = Form->N7->GetHandle();
  EXPECT_EQ(GetMenuString(menu, 1, MF_BYPOSITION), "查找\tCtrl+F");

  find->SetEnabled(false);
  EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED);
  find->SetEnabled(true);
  find->SetCaption("查找...");
  EXPECT_EQ(GetMenuString(menu, 1, MF_BYPOSITION), "查找...\tCtrl+F");

  ShowForm();
  EXPECT_TRUE(Form->MainMenu1->DispatchCommand(WORD(Form->N5->GetCommand())));
  EXPECT_EQ(runs, 1);
  CtrlKey('F');
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Form->Log, Strings{"N7"});

  // The action's update handler decides the state before a shortcut runs.
  find->SetOnUpdate(TNotifyEvent::FromFunction([&](TObject*) { find->SetEnabled(false); }));
  CtrlKey('F');
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(Form->N5->GetEnabled());

  delete find;
  EXPECT_EQ(Form->N5->GetAction(), nullptr);
}

// ==== Pop-up menus =================================================================================================

TEST_F(MenusTest, OnPopupRunsBeforeTheMenuShowsAndTheChosenItemRunsAfterIt) {
  ShowForm();
  bool shownDuringOnPopup = true;
  Form->PopupMenu1->SetOnPopup(TNotifyEvent::FromFunction([&](TObject*) {
    shownDuringOnPopup = ShownPopup() != nullptr;
    Form->N11->SetCaption("删除本行");  // the handler prepares the items
  }));
  int closed = 0;
  Form->PopupMenu1->SetOnClose(TNotifyEvent::FromFunction([&](TObject*) { ++closed; }));
  TPoint at = Form->ClientToScreen({200, 150});
  Then([&] {
    HWND popup = ShownPopup();
    ASSERT_NE(popup, nullptr);
    RECT r;
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.Left, at.X);
    EXPECT_EQ(r.Top, at.Y);
    EXPECT_EQ(Texts(Form->PopupMenu1->GetHandle()), Strings{"删除本行"});
  });
  ClickStep(ItemOf(Form->PopupMenu1->GetHandle(), 0));
  Form->PopupMenu1->Popup(at.X, at.Y);
  EXPECT_FALSE(shownDuringOnPopup);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Form->PopupMenu1->GetPopupPoint(), at);
  EXPECT_TRUE(Form->Log.empty());  // the command is a message still on its way
  Pump();
  EXPECT_EQ(Form->Log, Strings{"N11"});
}

// A menu living longer than the window that hears its commands (every top-level window closed)
// makes that window again when it pops up.
TEST_F(MenusTest, APopupMenuOutlivingItsCommandWindowStillRunsTheChosenItem) {
  ShowForm();
  DestroyWindow(Form->PopupMenu1->GetWindowHandle());
  TPoint at = Form->ClientToScreen({200, 150});
  ClickStep(ItemOf(Form->PopupMenu1->GetHandle(), 0));
  Form->PopupMenu1->Popup(at.X, at.Y);
  EXPECT_TRUE(IsWindow(Form->PopupMenu1->GetWindowHandle()));
  Pump();
  EXPECT_EQ(Form->Log, (Strings{"popup for nothing", "N11"}));
}

// A pop-up menu freed by its own OnPopup, or by a submenu's OnClick as the submenu opens after the
// pointer rested on it, ends its tracking: its windows close, nothing stays captured, and the
// form's menu bar works on.
TEST_F(MenusTest, APopupMenuFreedByItsOwnHandlerEndsWithoutATrace) {
  ShowForm();
  for (const bool bySubmenu : {false, true}) {
    SCOPED_TRACE(bySubmenu ? "a submenu's OnClick" : "OnPopup");
    auto* menu = new TPopupMenu(Form);
    TMenuItem* sub = NewSubMenu("子菜单", 0, "", {NewItem("项", 0, false, true, TNotifyEvent(), 0, "")});
    menu->GetItems()->Add(NewItem("删除", 0, false, true, TNotifyEvent(), 0, ""));
    menu->GetItems()->Add(sub);
    const TNotifyEvent freeing = TNotifyEvent::FromFunction([&](TObject*) { delete std::exchange(menu, nullptr); });
    if (bySubmenu)
      sub->SetOnClick(freeing);
    else
      menu->SetOnPopup(freeing);
    int closed = 0;
    menu->SetOnClose(TNotifyEvent::FromFunction([&](TObject*) { ++closed; }));
    if (bySubmenu) {
      Then([&] {
        POINT p = ItemOf(menu->GetHandle(), 1)();
        InjectMouse(p.X, p.Y, TMouseAction::Move);
      });
      Then([&] { Backend.AdvanceClock(500); });  // past the delay: the submenu opens
    }
    TPoint at = Form->ClientToScreen({200, 150});
    menu->Popup(at.X, at.Y);
    Pump();
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(ShownPopup(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);

    Form->Log.clear();
    Backend.AdvanceClock(1000);  // the next click is no second click
    ClickNow(BarItem(1));
    KeyStep(VK_DOWN);
    KeyStep(VK_RETURN);
    Pump();
    EXPECT_EQ(Form->Log, (Strings{"N7", "N4"}));
  }
}

TEST_F(MenusTest, AlignmentPlacesThePopupAroundThePoint) {
  ShowForm();
  TPoint at = Form->ClientToScreen({200, 120});
  for (TPopupAlignment alignment : {paLeft, paRight, paCenter}) {
    Form->PopupMenu1->SetAlignment(alignment);
    Then([&, alignment] {
      RECT r;
      GetWindowRect(ShownPopup(), &r);
      int expected = alignment == paLeft    ? at.X
                     : alignment == paRight ? r.Left + (at.X - r.Right)
                                            : at.X - (r.Right - r.Left) / 2;
      if (alignment == paRight) {
        EXPECT_EQ(r.Right, at.X);
      }
      EXPECT_EQ(r.Left, expected) << alignment;
    });
    KeyStep(VK_ESCAPE);
    Form->PopupMenu1->Popup(at.X, at.Y);
  }
}

TEST_F(MenusTest, ARightClickPopsTheControlsMenuUpWithItsPopupComponent) {
  ShowForm();
  TPoint p = At(Form->Shape1, 10, 10);
  ClickNow(p, TMouseAction::RightDown, TMouseAction::RightUp);
  Then([&] {
    RECT r;
    GetWindowRect(ShownPopup(), &r);
    EXPECT_EQ(r.Left, p.X);
    EXPECT_EQ(r.Top, p.Y);
  });
  ClickStep(ItemOf(Form->PopupMenu1->GetHandle(), 0));
  Pump();
  EXPECT_EQ(Form->Log, (Strings{"popup for Shape1", "N11"}));
  EXPECT_EQ(Form->PopupMenu1->GetPopupComponent(), Form->Shape1);

  // Without AutoPopup a right click shows nothing.
  Form->Log.clear();
  Form->PopupMenu1->SetAutoPopup(false);
  ClickNow(p, TMouseAction::RightDown, TMouseAction::RightUp);
  Pump();
  EXPECT_TRUE(Form->Log.empty());
  EXPECT_EQ(ShownPopup(), nullptr);
}

// The menu key and Shift+F10 reach a control as WM_CONTEXTMENU at (-1, -1): the menu shows at the
// control's top left.
TEST_F(MenusTest, TheKeyboardsContextMenuShowsAtTheControl) {
  ShowForm();
  Form->Panel1->SetFocus();
  TPoint origin = Form->Panel1->ClientToScreen({0, 0});
  Then([&] {
    RECT r;
    GetWindowRect(ShownPopup(), &r);
    EXPECT_EQ(r.Left, origin.X);
    EXPECT_EQ(r.Top, origin.Y);
  });
  KeyStep(VK_DOWN);  // onto the first item
  KeyStep(VK_RETURN);
  SendMessage(Form->Panel1->GetHandle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Form->Panel1->GetHandle()),
              LPARAM(-1));
  Pump();
  EXPECT_EQ(Form->Log, (Strings{"popup for Panel1", "N11"}));
}

// A windowed control hears of the right click from the default window procedure (WM_CONTEXTMENU),
// and of the keyboard's request too: its pop-up menu comes before the edit's own menu. Without a
// pop-up menu the edit shows its standard editing menu.
TEST_F(MenusTest, AWindowedControlsMenuComesFromTheRightClickAndTheKeyboard) {
  ShowForm();
  auto* edit = new TEdit(Form);
  edit->SetName("Edit1");
  edit->SetParent(Form);
  edit->SetBounds(10, 70, 120, 24);
  edit->SetText("Hello world");
  edit->SetPopupMenu(Form->PopupMenu1);
  Pump();
  TPoint p = At(edit, 10, 5);
  TPoint origin = At(edit, 0, 0);
  auto expectShownAt = [this](TPoint at) {
    Then([at] {
      RECT r;
      ASSERT_TRUE(GetWindowRect(ShownPopup(), &r));
      EXPECT_EQ(r.Left, at.X);
      EXPECT_EQ(r.Top, at.Y);
    });
  };
  expectShownAt(p);
  ClickStep(ItemOf(Form->PopupMenu1->GetHandle(), 0));
  ClickNow(p, TMouseAction::RightDown, TMouseAction::RightUp);
  Pump();
  EXPECT_EQ(Form->Log, (Strings{"popup for Edit1", "N11"}));
  EXPECT_EQ(Form->PopupMenu1->GetPopupComponent(), edit);

  Form->Log.clear();
  edit->SetFocus();
  expectShownAt(origin);
  KeyStep(VK_ESCAPE);
  ShiftKey(VK_F10);
  expectShownAt(origin);
  KeyStep(VK_ESCAPE);
  Key(VK_APPS);
  EXPECT_EQ(Form->Log, (Strings{"popup for Edit1", "popup for Edit1"}));
  EXPECT_EQ(ShownPopup(), nullptr);  // and Shift+F10 did not go on into the menu bar

  Form->Log.clear();
  edit->SetPopupMenu(nullptr);
  edit->SetSelStart(0);
  KeyStep('A');  // the edit's "Select &All"
  ClickNow(p, TMouseAction::RightDown, TMouseAction::RightUp);
  Pump();
  EXPECT_TRUE(Form->Log.empty());
  EXPECT_EQ(edit->GetSelLength(), 11);
}

TEST_F(MenusTest, APopupMenusShortCutsWorkForItsControl) {
  ShowForm();
  Form->N11->SetShortCut(TShortCut(VK_DELETE));
  Form->Panel1->SetFocus();
  Key(VK_DELETE);
  EXPECT_EQ(Form->Log, Strings{"N11"});
}

// ==== Owner drawing =======================================================================================================

TEST_F(MenusTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheirEvents) {
  ShowForm();
  TPopupMenu* menu = Form->PopupMenu1;
  auto* second = new TMenuItem(Form);
  second->SetCaption("第二项");
  menu->GetItems()->Add(second);
  menu->SetOwnerDraw(true);
  std::vector<std::pair<String, TOwnerDrawState>> drawn;
  for (TMenuItem* item : {Form->N11, second}) {
    item->SetOnMeasureItem(TMenuMeasureItemEvent::FromFunction([](TObject*, TCanvas*, Integer& Width, Integer& Height) {
      Width = 150;
      Height = 30;
    }));
    item->SetOnAdvancedDrawItem(TAdvancedMenuDrawItemEvent::FromFunction(
        [&drawn](TObject* Sender, TCanvas* Canvas, TRect Rect, TOwnerDrawState State) {
          drawn.push_back({static_cast<TMenuItem*>(Sender)->GetCaption(), State});
          Canvas->GetBrush()->SetColor(State.Contains(odSelected) ? clRed : clYellow);
          Canvas->FillRect(Rect);
        }));
  }
  TPoint at = Form->ClientToScreen({20, 20});
  Then([&] {
    RECT r;
    ASSERT_TRUE(GetMenuItemRect(nullptr, menu->GetHandle(), 1, &r));
    EXPECT_EQ(r.Bottom - r.Top, 30);
    EXPECT_GE(r.Right - r.Left, 150);
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].first, "删除");
    EXPECT_FALSE(drawn[0].second.Contains(odSelected));
    drawn.clear();
    POINT p = ItemOf(menu->GetHandle(), 1)();
    InjectMouse(p.X, p.Y, TMouseAction::Move);
  });
  Then([&] {
    HWND popup = ShownPopup();
    UpdateWindow(popup);
    bool selectedDrawn = false;
    for (auto& [caption, state] : drawn) selectedDrawn |= caption == "第二项" && state.Contains(odSelected);
    EXPECT_TRUE(selectedDrawn);
  });
  KeyStep(VK_ESCAPE);
  menu->Popup(at.X, at.Y);
}

// With Images the items of pop-ups are drawn by the menu itself: the image in the gutter, the
// caption beside it.
TEST_F(MenusTest, ImagesMakeTheMenuDrawItsItemsWithThem) {
  ShowForm();
  auto* images = new TCustomImageList(Form);
  images->SetWidth(16);
  images->SetHeight(16);
  TBitmap red;
  red.SetSize(16, 16);
  red.GetCanvas()->GetBrush()->SetColor(clRed);
  red.GetCanvas()->FillRect(Rect(0, 0, 16, 16));
  ASSERT_EQ(images->Add(&red, nullptr), 0);
  Form->PopupMenu1->SetImages(images);
  Form->N11->SetImageIndex(0);
  MENUITEMINFO info;
  info.fMask = MIIM_FTYPE;
  ASSERT_TRUE(GetMenuItemInfo(Form->PopupMenu1->GetHandle(), 0, TRUE, &info));
  EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
  ASSERT_TRUE(GetMenuItemInfo(Form->MainMenu1->GetHandle(), 0, TRUE, &info));
  EXPECT_FALSE(info.fType & MFT_OWNERDRAW);  // the bar keeps its own look
  Then([&] {
    HWND popup = ShownPopup();
    UpdateWindow(popup);
    FlushWindowSurfaces();
    RECT item, window;
    GetMenuItemRect(nullptr, Form->PopupMenu1->GetHandle(), 0, &item);
    GetWindowRect(popup, &window);
    EXPECT_GE(item.Bottom - item.Top, 20);
    TPixelBuffer px = GetBitmapPixels(GetWindowSurface(popup));
    int x = item.Left - window.Left + 10, y = (item.Top + item.Bottom) / 2 - window.Top;
    EXPECT_EQ(px.Bits[size_t(y) * size_t(px.Stride) + size_t(x)] & 0xFFFFFF, 0xFF0000u);
  });
  KeyStep(VK_ESCAPE);
  TPoint at = Form->ClientToScreen({30, 30});
  Form->PopupMenu1->Popup(at.X, at.Y);
  delete images;
  EXPECT_EQ(Form->PopupMenu1->GetImages(), nullptr);
  info.fMask = MIIM_FTYPE;
  ASSERT_TRUE(GetMenuItemInfo(Form->PopupMenu1->GetHandle(), 0, TRUE, &info));
  EXPECT_FALSE(info.fType & MFT_OWNERDRAW);
}

// ==== Descriptions ==========================================================================================================

TEST_F(MenusTest, WritingAndReadingTheFormKeepsTheNestedItems) {
  Form->N5->SetEnabled(false);
  Form->N6->SetRadioItem(true);
  Form->N6->SetChecked(true);
  Form->N6->SetBreak(mbBarBreak);
  const String text = WriteComponentToText(Form);
  EXPECT_NE(text.find("object MainMenu1: TMainMenu"), String::npos) << text;

  auto* copy = new TMenuForm(App.get());
  ReadComponentFromText(text, copy);
  ASSERT_NE(copy->MainMenu1, nullptr);
  EXPECT_EQ(copy->GetMenu(), copy->MainMenu1);
  std::function<void(TMenuItem*, TMenuItem*)> same = [&](TMenuItem* a, TMenuItem* b) {
    ASSERT_EQ(a->GetCount(), b->GetCount()) << a->GetName();
    EXPECT_EQ(a->GetName(), b->GetName());
    EXPECT_EQ(a->GetCaption(), b->GetCaption());
    EXPECT_EQ(a->GetShortCut(), b->GetShortCut());
    EXPECT_EQ(a->GetEnabled(), b->GetEnabled());
    EXPECT_EQ(a->GetChecked(), b->GetChecked());
    EXPECT_EQ(a->GetRadioItem(), b->GetRadioItem());
    EXPECT_EQ(a->GetBreak(), b->GetBreak());
    EXPECT_EQ(bool(a->GetOnClick()), bool(b->GetOnClick()));
    for (Integer i = 0; i < a->GetCount(); ++i) same(a->GetItem(i), b->GetItem(i));
  };
  same(Form->MainMenu1->GetItems(), copy->MainMenu1->GetItems());
  same(Form->PopupMenu1->GetItems(), copy->PopupMenu1->GetItems());
  EXPECT_EQ(copy->N4->GetParent(), copy->N7);
  copy->N4->Click();
  EXPECT_EQ(copy->Log, Strings{"N4"});
}

TEST_F(MenusTest, AMenuServesOneFormAtATime) {
  TForm* other = TForm::CreateNew(App.get());
  EXPECT_THROW(other->SetMenu(Form->MainMenu1), EInvalidOperation);
  ShowForm();
  HWND window = Form->GetHandle();
  Form->SetMenu(nullptr);
  EXPECT_EQ(GetMenu(window), nullptr);
  Form->SetMenu(Form->MainMenu1);
  EXPECT_EQ(GetMenu(window), Form->MainMenu1->GetHandle());
  delete Form->MainMenu1;  // the bar goes with it
  EXPECT_EQ(Form->GetMenu(), nullptr);
  EXPECT_EQ(GetMenu(window), nullptr);
}

// A new window (the form's border changed) destroys the old bar with the old window: the menu makes
// its menus again for the new one and keeps working.
TEST_F(MenusTest, TheBarFollowsTheFormToANewWindow) {
  ShowForm();
  HWND before = Form->GetHandle();
  Form->SetBorderStyle(bsSingle);
  Pump();
  ASSERT_NE(Form->GetHandle(), before);
  HMENU bar = GetMenu(Form->GetHandle());
  ASSERT_TRUE(IsMenu(bar));
  EXPECT_EQ(bar, Form->MainMenu1->GetHandle());
  EXPECT_EQ(GetSubMenu(bar, 1), Form->N7->GetHandle());
  EXPECT_EQ(Texts(Form->N7->GetHandle()), (Strings{"新增加工单\tCtrl+S", "选择查询", "-", "到货查询"}));
  Form->Panel1->SetFocus();
  CtrlKey('S');
  EXPECT_EQ(Form->Log, (Strings{"N7", "N4"}));
}

// ==== Picture ===================================================================================================================

TEST_F(MenusTest, Screenshot) {
  Form->N4->SetChecked(true);
  Form->N6->SetEnabled(false);
  ShowForm();
  ClickNow(BarItem(1));
  Then([&] {
    HBITMAP shot = ScreenArea({0, 0, 480, 350});  // the form and its open menu
    EXPECT_TRUE(MatchesReference(shot, "vcl-menus.png"));
    DeleteObject(shot);
  });
  KeyStep(VK_ESCAPE);
  KeyStep(VK_ESCAPE);
  Pump();
}
