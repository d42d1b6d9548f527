// The drop-down editor on a form, through a small editor of its own whose popup shows nothing but
// its frame: the drop-down keys, Escape and Enter, the popup's size and its memory stand-alone and
// in place, in-place activation, the glyph button, the popup's look and feel, hints, docking,
// bidirectional mode, translucency, the pasted text re-selecting the combo box's item, and the
// filter helper.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "editors/qvDropDownEdit.h"
#include "platform/classes/Filer.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/windows/WindowBackend.h"
#include "tests/editors/EditorFormFixture.h"

namespace {

// The least a drop-down editor needs: a popup that can open and a content size.
class TTestDropDownEdit : public TqvCustomDropDownEdit {
public:
  using TqvCustomDropDownEdit::DoStartDock;
  using TqvCustomDropDownEdit::TqvCustomDropDownEdit;
  bool CanDropDown() override { return true; }
  void GetPopupContentSize(TSize& ASize) override { ASize = TSize{120, 80}; }
  void PopupLookAndFeelChanged(TqvLookAndFeel*, TqvLookAndFeelValues AValues) override {
    LookChanges.push_back(AValues);
  }
  std::vector<TqvLookAndFeelValues> LookChanges;
};

// A repository item sharing drop-down settings.
class TDropDownRepositoryItem : public TqvEditRepositoryItem {
  VCL_DECLARE_CLASS(TDropDownRepositoryItem, TqvEditRepositoryItem)
public:
  using TqvEditRepositoryItem::TqvEditRepositoryItem;
  TClass GetPropertiesClass() const override { return TqvCustomDropDownEditProperties::StaticClass(); }
};
VCL_IMPLEMENT_CLASS(TDropDownRepositoryItem)

class TDropDownEditTest : public TEditorFormTest {
protected:
  void SetUp() override {
    TEditorFormTest::SetUp();
    OpenForm();
    Form->SetBounds(100, 100, 400, 300);
    Edit = MakeEdit(false);
    Edit->SetBounds(20, 20, 150, 21);
    Edit->GetProperties()->SetPopupAutoSize(false);
    Edit->GetProperties()->SetOnCloseUp(TNotifyEvent::FromFunction([this](TObject*) {
      ++CloseUps;
      PostingAtCloseUp = Edit->IsPosting();
    }));
    Next = new TqvTextEdit(Form);
    Next->SetBounds(20, 200, 150, 21);
    Next->SetParent(Form);
    ShowForm();
    Click(Inner(Edit), 5, 5);
    PumpMessages();
    ASSERT_TRUE(Edit->Focused());
  }
  TTestDropDownEdit* MakeEdit(bool AInplace) {
    auto* edit = new TTestDropDownEdit(Form, AInplace);
    edit->SetParent(Form);
    return edit;
  }
  // A combo box on the form below the editor, listing AItems.
  TqvComboBox* MakeComboBox(std::initializer_list<const char*> AItems, bool AInplace = false) {
    auto* combo = new TqvComboBox(Form, AInplace);
    combo->SetParent(Form);
    combo->SetBounds(20, 60, 150, 21);
    for (const char* item : AItems) combo->GetProperties()->GetItems()->Add(item);
    return combo;
  }
  static HWND Inner(TqvCustomTextEdit* AEdit) {
    return static_cast<TqvCustomInnerTextEdit*>(AEdit->GetInnerTextEdit())->GetHandle();
  }
  TqvCustomEditPopupWindow* Popup() { return Edit->GetPopupWindow(); }
  void Open() {
    PressKey(VK_F4);
    PumpMessages();
    ASSERT_TRUE(Edit->HasOpenPopup());
  }
  // Drags the popup's size grip by (dx, dy).
  void DragGrip(Integer dx, Integer dy) {
    const TRect g = Popup()->GetViewInfo()->GetGripSizingRect();
    const POINT from{(g.Left + g.Right) / 2, (g.Top + g.Bottom) / 2};
    Drag(Popup()->GetHandle(), from, POINT{from.X + dx, from.Y + dy});
    PumpMessages();
  }
  void MakeSizeable(TqvCustomDropDownEditProperties* AProps) {
    AProps->SetPopupAutoSize(false);
    AProps->SetPopupSizeable(true);
    AProps->SetPopupSysPanelStyle(true);
    AProps->SetPopupWidth(200);
    AProps->SetPopupHeight(100);
  }

  TTestDropDownEdit* Edit = nullptr;
  TqvTextEdit* Next = nullptr;
  Integer CloseUps = 0;
  bool PostingAtCloseUp = false;
};

// ---- Keys ----

// Alt+F4 is not the editor's: it opens no popup and closes the form, as from any other control.
TEST_F(TDropDownEditTest, F4AndAltUpOrDownToggleThePopupAltF4ClosesTheForm) {
  struct TCase {
    int Key;
    UINT Modifiers;
    bool Toggles;
  };
  const TCase cases[] = {{VK_F4, 0, true}, {VK_DOWN, MK_ALT, true}, {VK_UP, MK_ALT, true}, {VK_F4, MK_ALT, false}};
  for (const TCase& c : cases) {
    PressKey(c.Key, c.Modifiers);
    PumpMessages();
    EXPECT_EQ(Edit->HasOpenPopup(), c.Toggles) << c.Key << " " << c.Modifiers;
    if (!c.Toggles) continue;
    PressKey(c.Key, c.Modifiers);
    PumpMessages();
    EXPECT_FALSE(Edit->HasOpenPopup()) << c.Key;
    EXPECT_EQ(Edit->GetCloseReason(), qvcrToggle);
  }
  EXPECT_EQ(CloseUps, 3);
  EXPECT_FALSE(Form->GetVisible());
}

// The Escape that closes the popup is spent on it: the typed text stays, and only the next Escape
// is the editor's own, which gives back the value it had on entry.
TEST_F(TDropDownEditTest, EscapeClosesThePopupAndIsSpentOnIt) {
  TypeText("abc");
  PumpMessages();
  ASSERT_TRUE(Edit->HasOpenPopup()) << "typing opens it";
  EXPECT_EQ(GetFocus(), Inner(Edit)) << "and the text is typed into the editor";
  PressKey(VK_ESCAPE);
  PumpMessages();
  EXPECT_FALSE(Edit->HasOpenPopup());
  EXPECT_EQ(Edit->GetCloseReason(), qvcrEscape);
  EXPECT_EQ(Edit->GetDisplayText(), "abc");
  EXPECT_FALSE(Edit->GetEscapeSwallow()) << "its character was swallowed";
  EXPECT_TRUE(PostingAtCloseUp) << "the popup closes under the posting guard";
  EXPECT_FALSE(Edit->IsPosting());
  PressKey(VK_ESCAPE);
  PumpMessages();
  EXPECT_EQ(Edit->GetDisplayText(), "") << "the next Escape is the editor's";
  EXPECT_EQ(CloseUps, 1);
}

TEST_F(TDropDownEditTest, EnterClosesAsOkAndOnAReadOnlyEditorAsACancel) {
  Open();
  PressKey(VK_RETURN);
  PumpMessages();
  EXPECT_FALSE(Edit->HasOpenPopup());
  EXPECT_EQ(Edit->GetCloseReason(), qvcrEnter);
  Edit->GetProperties()->SetReadOnly(true);
  Open();
  PressKey(VK_RETURN);
  PumpMessages();
  EXPECT_FALSE(Edit->HasOpenPopup());
  EXPECT_EQ(Edit->GetCloseReason(), qvcrEscape);
  EXPECT_EQ(CloseUps, 2);
}

// ---- Events ----

TEST_F(TDropDownEditTest, ThePopupEventsComeInOrderFromTheOwnSettingsAndTheRepositoryItems) {
  auto* repository = new TqvEditRepository(Form);
  TqvEditRepositoryItem* item = repository->CreateItemEx(TDropDownRepositoryItem::StaticClass(), Form);
  std::vector<String> events;
  auto record = [&](TqvCustomDropDownEditProperties* AProps, const String& AWho) {
    AProps->SetOnInitPopup(TNotifyEvent::FromFunction([&events, AWho](TObject*) { events.push_back(AWho + " init"); }));
    AProps->SetOnPopup(TNotifyEvent::FromFunction([&events, AWho](TObject*) { events.push_back(AWho + " popup"); }));
    AProps->SetOnCloseUp(
        TNotifyEvent::FromFunction([&events, AWho](TObject*) { events.push_back(AWho + " closeup"); }));
    AProps->SetOnFinalizePopup(
        TNotifyEvent::FromFunction([&events, AWho](TObject*) { events.push_back(AWho + " finalize"); }));
  };
  record(Edit->GetProperties(), "own");
  auto* itemProps = static_cast<TqvCustomDropDownEditProperties*>(item->GetProperties());
  itemProps->SetPopupAutoSize(false);
  record(itemProps, "item");
  Edit->SetRepositoryItem(item);
  Open();
  PressKey(VK_F4);
  PumpMessages();
  EXPECT_EQ(events, (std::vector<String>{"own init", "item init", "own popup", "item popup", "own finalize",
                                         "item finalize", "own closeup", "item closeup"}));
}

TEST_F(TDropDownEditTest, AFailingInitLeavesThePopupClosedAndIsTriedAgainNextTime) {
  Integer inits = 0;
  Edit->GetProperties()->SetOnInitPopup(TNotifyEvent::FromFunction([&](TObject*) {
    if (++inits == 1) throw EqvEditError("没有数据");
  }));
  EXPECT_THROW(Edit->DropDown(), EqvEditError);
  PumpMessages();
  EXPECT_FALSE(Edit->HasOpenPopup());
  Open();
  EXPECT_EQ(inits, 2) << "not left initialized by the failure";
}

// A finalizing handler that fails as the popup closes keeps none of the later closing steps from
// running: the close-up is told, the failure is reported once, and the popup opens and closes again.
TEST_F(TDropDownEditTest, AFailingFinalizeStillTellsTheCloseUpAndReportsOnce) {
  std::vector<String> reported;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  Integer finalizes = 0;
  Edit->GetProperties()->SetOnFinalizePopup(TNotifyEvent::FromFunction([&](TObject*) {
    if (++finalizes == 1) throw EqvEditError("库存已锁定");
  }));
  Open();
  PressKey(VK_ESCAPE);
  PumpMessages();
  EXPECT_FALSE(Edit->HasOpenPopup());
  EXPECT_EQ(CloseUps, 1) << "told although finalizing failed";
  EXPECT_EQ(reported, std::vector<String>{"库存已锁定"});
  Open();
  PressKey(VK_F4);
  PumpMessages();
  EXPECT_FALSE(Edit->HasOpenPopup());
  EXPECT_EQ(CloseUps, 2);
  EXPECT_EQ(reported.size(), 1u);
}

// A close-up handler may free its editor, however the popup was closed: nothing of the freed
// editor is used any more, nothing stays captured, and the next key goes to the next control.
TEST_F(TDropDownEditTest, AnEditorFreedByItsOwnCloseUpHandlerLeavesTheFormWorking) {
  const std::vector<std::pair<const char*, std::function<void()>>> closings = {
      {"Escape", [] { PressKey(VK_ESCAPE); }},
      {"Enter", [] { PressKey(VK_RETURN); }},
      {"F4", [] { PressKey(VK_F4); }},
      {"a click on the next editor", [this] { Click(Inner(Next), 5, 5); }},
  };
  for (const auto& [how, close] : closings) {
    SCOPED_TRACE(how);
    Edit->GetProperties()->SetOnCloseUp(TNotifyEvent::FromFunction([this](TObject*) {
      ++CloseUps;
      delete std::exchange(Edit, nullptr);
    }));
    Open();
    close();
    PumpMessages();
    EXPECT_EQ(Edit, nullptr);
    EXPECT_EQ(CloseUps, 1);
    ExpectNothingCapturedAndTheKeyReaching(Next);
    CloseUps = 0;
    Edit = MakeEdit(false);
    Edit->SetBounds(20, 20, 150, 21);
    Edit->GetProperties()->SetPopupAutoSize(false);
    PumpMessages();
    Click(Inner(Edit), 5, 5);
    PumpMessages();
  }
}

TEST_F(TDropDownEditTest, TheCloseButtonClosesThePopupOnlyWhenTheCloseQueryAllows) {
  bool allow = false;
  Edit->GetProperties()->SetPopupSysPanelStyle(true);
  Edit->GetProperties()->SetOnCloseQuery(
      TCloseQueryEvent::FromFunction([&](TObject*, bool& CanClose) { CanClose = allow; }));
  Open();
  const TRect b = Popup()->GetViewInfo()->GetCloseButtonRect();
  ASSERT_FALSE(IsRectEmpty(b)) << "the style shows the close button";
  Click(Popup()->GetHandle(), (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
  PumpMessages();
  EXPECT_TRUE(Edit->HasOpenPopup()) << "refused";
  allow = true;
  Click(Popup()->GetHandle(), (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
  PumpMessages();
  EXPECT_FALSE(Edit->HasOpenPopup());
  EXPECT_EQ(Edit->GetCloseReason(), qvcrClosed);
}

TEST_F(TDropDownEditTest, TabClosesThePopupOnlyWhenItPostsOnTab) {
  Open();
  Edit->GetProperties()->SetPostPopupValueOnTab(true);
  PressKey(VK_TAB);
  PumpMessages();
  EXPECT_FALSE(Edit->HasOpenPopup());
  EXPECT_EQ(Edit->GetCloseReason(), qvcrTab);
}

// Leaving the editor by a click elsewhere or by Tab closes its list plainly: a highlighted item is
// not chosen, typed text is kept as the value.
TEST_F(TDropDownEditTest, LeavingTheEditorClosesTheListPlainlyKeepingTheTypedTextNotTheHighlight) {
  TqvComboBox* combo = MakeComboBox({"甲", "乙", "丙"});
  Integer closeUps = 0;
  combo->GetProperties()->SetOnCloseUp(TNotifyEvent::FromFunction([&](TObject*) { ++closeUps; }));
  combo->SetTabOrder(Next->GetTabOrder());
  PumpMessages();
  struct TCase {
    const char* How;
    bool ByTab;
  };
  for (const TCase c : {TCase{"by a click elsewhere", false}, TCase{"by Tab", true}}) {
    auto enterAndLeave = [&](const std::function<void()>& AInside) {
      PumpFor(GetDoubleClickTime() + 50);  // a click of its own, not the second of a double click
      Click(Inner(combo), 5, 5);
      PumpMessages();
      ASSERT_TRUE(combo->Focused()) << c.How;
      AInside();
      PumpMessages();
      ASSERT_TRUE(combo->HasOpenPopup()) << c.How;
      closeUps = 0;
      if (c.ByTab)
        PressKey(VK_TAB);
      else
        Click(Inner(Next), 5, 5);
      PumpMessages();
      EXPECT_FALSE(combo->HasOpenPopup()) << c.How;
      EXPECT_EQ(combo->GetCloseReason(), qvcrClosed) << c.How;
      EXPECT_EQ(closeUps, 1) << c.How;
      EXPECT_TRUE(Next->Focused()) << c.How;
    };
    combo->SetEditValue(Variant(String("丙")));
    enterAndLeave([] {
      PressKey(VK_F4);
      PumpMessages();
      PressKey(VK_UP);
    });
    EXPECT_EQ(VarToStr(combo->GetEditValue()), "丙") << c.How << ": the highlighted item is not chosen";
    combo->SetEditValue(Variant());
    enterAndLeave([] { TypeText("乙"); });
    EXPECT_EQ(combo->GetText(), "乙") << c.How;
    EXPECT_EQ(VarToStr(combo->GetEditValue()), "乙") << c.How << ": the typed text is the value";
  }
}

// A press on the text of an open fixed list closes the list; it does not open it again.
TEST_F(TDropDownEditTest, APressOnTheTextOfAnOpenFixedListClosesIt) {
  TqvComboBox* combo = MakeComboBox({"甲", "乙"});
  combo->GetProperties()->SetDropDownListStyle(lsFixedList);
  Integer popups = 0, closeUps = 0;
  combo->GetProperties()->SetOnPopup(TNotifyEvent::FromFunction([&](TObject*) { ++popups; }));
  combo->GetProperties()->SetOnCloseUp(TNotifyEvent::FromFunction([&](TObject*) { ++closeUps; }));
  PumpMessages();
  Click(combo->GetHandle(), 10, 5);
  PumpMessages();
  ASSERT_TRUE(combo->HasOpenPopup()) << "a click on the text opens it";
  PumpFor(GetDoubleClickTime() + 50);
  Click(combo->GetHandle(), 10, 5);
  PumpMessages();
  EXPECT_FALSE(combo->HasOpenPopup());
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(closeUps, 1);
  PumpFor(GetDoubleClickTime() + 50);
  Click(combo->GetHandle(), 10, 5);
  PumpMessages();
  EXPECT_TRUE(combo->HasOpenPopup()) << "and the next click opens it again";
  const TRect button = combo->GetEditViewInfo()->GetButton(0)->GetBounds();
  PumpFor(GetDoubleClickTime() + 50);
  Click(combo->GetHandle(), (button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
  PumpMessages();
  EXPECT_FALSE(combo->HasOpenPopup()) << "a press on its button closes it too";
  EXPECT_EQ(popups, 2);
}

// ---- Size ----

TEST_F(TDropDownEditTest, AZeroPopupWidthIsTheEditorsWidth) {
  Edit->GetProperties()->SetPopupHeight(90);
  Open();
  EXPECT_EQ(Popup()->GetWidth(), Edit->GetWidth());
  EXPECT_EQ(Popup()->GetHeight(), 90);
  PressKey(VK_F4);
  Edit->GetProperties()->SetPopupWidth(260);
  Open();
  EXPECT_EQ(Popup()->GetWidth(), 260);
}

TEST(TDropDownEditPropertiesTest, ThePopupHeightIsNeverBelowTheMinimumHeight) {
  TqvCustomDropDownEditProperties props(nullptr);
  struct TCase {
    Integer MinHeight, Height, Expected;
  };
  const TCase cases[] = {{0, 50, 50}, {80, 50, 80}, {80, 0, 80}, {80, 120, 120}, {-5, 30, 30}};
  for (const TCase& c : cases) {
    props.SetPopupHeight(0);
    props.SetPopupMinHeight(c.MinHeight);
    props.SetPopupHeight(c.Height);
    EXPECT_EQ(props.GetPopupHeight(), c.Expected) << c.MinHeight << " " << c.Height;
  }
  props.SetPopupMinHeight(0);
  props.SetPopupHeight(40);
  props.SetPopupMinHeight(70);
  EXPECT_EQ(props.GetPopupHeight(), 70) << "raising the minimum raises the height";
}

// A copy has the source's popup size whatever minimum the copy had before.
TEST(TDropDownEditPropertiesTest, AssignCopiesThePopupSizeWhateverTheTargetsMinimum) {
  TqvCustomDropDownEditProperties source(nullptr), copy(nullptr);
  source.SetPopupHeight(50);
  source.SetPopupWidth(60);
  copy.SetPopupMinHeight(100);
  copy.SetPopupMinWidth(100);
  copy.Assign(&source);
  EXPECT_EQ(copy.GetPopupMinHeight(), 0);
  EXPECT_EQ(copy.GetPopupMinWidth(), 0);
  EXPECT_EQ(copy.GetPopupHeight(), 50);
  EXPECT_EQ(copy.GetPopupWidth(), 60);
}

TEST_F(TDropDownEditTest, AStandAloneEditorKeepsAUserResizedPopupsSizeInItsSettings) {
  MakeSizeable(Edit->GetProperties());
  Open();
  const TSize before{Popup()->GetWidth(), Popup()->GetHeight()};
  DragGrip(40, 30);
  EXPECT_EQ(Popup()->GetWidth(), before.cx + 40);
  PressKey(VK_F4);
  PumpMessages();
  EXPECT_EQ(Edit->GetProperties()->GetPopupWidth(), before.cx + 40);
  EXPECT_EQ(Edit->GetProperties()->GetPopupHeight(), before.cy + 30);
  Open();
  EXPECT_EQ(Popup()->GetWidth(), before.cx + 40) << "opened again at the user's size";
  EXPECT_EQ(Popup()->GetHeight(), before.cy + 30);
}

TEST_F(TDropDownEditTest, AnInPlaceEditorKeepsAUserResizedPopupsSizeInItsEditData) {
  TTestDropDownEdit* edit = MakeEdit(true);
  edit->SetBounds(20, 60, 150, 21);
  MakeSizeable(edit->GetProperties());
  PumpMessages();
  TqvCustomEditData* data = nullptr;
  edit->Activate(data);
  auto* dropDownData = dynamic_cast<TqvCustomDropDownEditData*>(data);
  ASSERT_NE(dropDownData, nullptr) << "the editor names its own kind of edit data";
  EXPECT_FALSE(dropDownData->IsPopupResized());
  EXPECT_EQ(dropDownData->GetPopupWidth(), 200) << "a new edit data starts from the settings";
  EXPECT_EQ(dropDownData->GetPopupHeight(), 100);
  PressKey(VK_F4);
  PumpMessages();
  ASSERT_TRUE(edit->HasOpenPopup());
  const TSize before{edit->GetPopupWindow()->GetWidth(), edit->GetPopupWindow()->GetHeight()};
  const TRect g = edit->GetPopupWindow()->GetViewInfo()->GetGripSizingRect();
  const POINT from{(g.Left + g.Right) / 2, (g.Top + g.Bottom) / 2};
  Drag(edit->GetPopupWindow()->GetHandle(), from, POINT{from.X + 30, from.Y + 20});
  PumpMessages();
  EXPECT_TRUE(edit->Deactivate());
  EXPECT_FALSE(edit->HasOpenPopup());
  EXPECT_TRUE(dropDownData->IsPopupResized());
  EXPECT_EQ(dropDownData->GetPopupWidth(), before.cx + 30);
  EXPECT_EQ(dropDownData->GetPopupHeight(), before.cy + 20);
  EXPECT_EQ(edit->GetProperties()->GetPopupWidth(), 200) << "in place the settings keep their size";

  edit->Activate(data);
  EXPECT_TRUE(edit->IsPopupResizedByUser());
  PressKey(VK_F4);
  PumpMessages();
  ASSERT_TRUE(edit->HasOpenPopup());
  EXPECT_EQ(edit->GetPopupWindow()->GetWidth(), before.cx + 30) << "the next activation opens at that size";
  EXPECT_EQ(edit->GetPopupWindow()->GetHeight(), before.cy + 20);
  edit->Deactivate();

  data->Clear();
  edit->Activate(data);
  EXPECT_FALSE(dropDownData->IsPopupResized()) << "a cleared edit data starts from the settings again";
  EXPECT_EQ(dropDownData->GetPopupWidth(), 200);
  edit->Deactivate();
  delete data;
}

// ---- In-place activation ----

TEST_F(TDropDownEditTest, AnInPlaceEditorWithImmediatePopupOpensWhenActivated) {
  TTestDropDownEdit* edit = MakeEdit(true);
  edit->SetBounds(20, 60, 150, 21);
  edit->GetProperties()->SetImmediatePopup(true);
  PumpMessages();
  TqvCustomEditData* data = nullptr;
  edit->ActivateByKey(u'q', data);
  PumpMessages();
  EXPECT_TRUE(edit->HasOpenPopup());
  EXPECT_EQ(edit->GetDisplayText(), "q") << "without a focus-taking popup the key is typed";
  EXPECT_TRUE(edit->IsDefaultButtonKey('X', TShiftState{ssAlt})) << "in place, an open popup keeps Alt keys";
  EXPECT_TRUE(edit->IsDefaultButtonKey(VK_ESCAPE, TShiftState{})) << "and keys below the printable range";
  EXPECT_FALSE(edit->IsDefaultButtonKey('x', TShiftState{}));
  EXPECT_TRUE(edit->Deactivate());
  EXPECT_FALSE(edit->HasOpenPopup());
  delete data;
}

TEST_F(TDropDownEditTest, DeactivatingDropsAShowRequestNotYetHandledAndFinishesThePopup) {
  TTestDropDownEdit* edit = MakeEdit(true);
  edit->SetBounds(20, 60, 150, 21);
  Integer closeUps = 0;
  edit->GetProperties()->SetOnCloseUp(TNotifyEvent::FromFunction([&](TObject*) { ++closeUps; }));
  PumpMessages();
  TqvCustomEditData* data = nullptr;
  edit->Activate(data);
  edit->DropDown();
  EXPECT_FALSE(edit->HasOpenPopup()) << "the show request is posted";
  edit->Deactivate();
  EXPECT_EQ(closeUps, 1) << "the dropped request closes the popup as if it had been shown";
  PumpMessages();
  EXPECT_FALSE(edit->HasOpenPopup()) << "and it never shows";
  delete data;
}

TEST_F(TDropDownEditTest, AKeyThatActivatesAPopupEditInPlaceIsTypedIntoItsPopup) {
  auto* panel = new TPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(10, 150, 200, 60);
  panel->SetVisible(false);
  auto* box = new TEdit(panel);
  box->SetParent(panel);
  box->SetBounds(5, 5, 150, 21);
  auto* edit = new TqvPopupEdit(Form, true);
  edit->SetParent(Form);
  edit->SetBounds(20, 60, 150, 21);
  edit->GetProperties()->SetPopupControl(panel);
  PumpMessages();
  // The popup runs its own loop: when it first waits for input, the forwarded key has been typed.
  String typed = "(popup never opened)";
  Backend.SetOnWait([&] {
    if (!edit->HasOpenPopup()) return;
    typed = box->GetText();
    edit->ClosePopup(qvcrClosed);
    PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
  });
  TqvCustomEditData* data = nullptr;
  edit->ActivateByKey(u'z', data);
  PumpMessages();
  Backend.SetOnWait(nullptr);
  EXPECT_EQ(typed, "z");
  EXPECT_EQ(edit->GetDisplayText(), "") << "the key went to the popup, not to the editor";
  edit->Deactivate();
  delete data;
}

TEST(TDropDownEditActivationTest, TheActivationKeyGoesToTheEditorUnlessAFocusTakingPopupWantsIt) {
  TApplication app(nullptr);
  TForm* form = TForm::CreateNew(&app);
  auto* plain = new TTestDropDownEdit(form, true);
  auto* popupEdit = new TqvPopupEdit(form, true);
  struct TCase {
    TqvCustomDropDownEdit* Edit;
    bool ImmediateDropDown;
    char16_t Key;
    bool Forwards;
  };
  const TCase cases[] = {{plain, true, u'a', true},
                         {plain, false, u'a', true},
                         {popupEdit, true, u'a', false},
                         {popupEdit, true, u'\r', true},
                         {popupEdit, false, u'a', true}};
  for (const TCase& c : cases) {
    c.Edit->GetProperties()->SetImmediateDropDown(c.ImmediateDropDown);
    EXPECT_EQ(c.Edit->ForwardsActivationKey(c.Key), c.Forwards)
        << c.Edit->ClassName() << " " << c.ImmediateDropDown << " " << int(c.Key);
  }
}

TEST_F(TDropDownEditTest, TheClickThatActivatesAFixedListDoesNotDropItDown) {
  TqvComboBox* combo = MakeComboBox({"甲", "乙"}, true);
  combo->GetProperties()->SetDropDownListStyle(lsFixedList);
  PumpMessages();
  TqvCustomEditData* data = nullptr;
  combo->ActivateByMouse(TShiftState{ssLeft}, 30, 65, data);
  PumpMessages();
  EXPECT_TRUE(combo->Focused());
  EXPECT_FALSE(combo->HasOpenPopup());
  PumpFor(GetDoubleClickTime() + 50);
  Click(combo->GetHandle(), 10, 5);
  PumpMessages();
  EXPECT_TRUE(combo->HasOpenPopup()) << "a later click on the text opens the fixed list";
  combo->Deactivate();
  delete data;
}

// ---- The glyph button ----

TEST(TDropDownEditPropertiesTest, AGlyphMakesAGlyphButtonAndAnEmptyOneADropDownArrowAgain) {
  TqvCustomDropDownEditProperties props(nullptr);
  TqvEditButton* button = props.GetButtons()->GetItem(0);
  EXPECT_EQ(button->GetKind(), bkDown);
  TBitmap glyph;
  glyph.SetWidth(8);
  glyph.SetHeight(8);
  props.SetButtonGlyph(&glyph);
  EXPECT_EQ(button->GetKind(), bkGlyph);
  EXPECT_EQ(props.GetButtonGlyph()->GetWidth(), 8);
  EXPECT_TRUE(props.IsButtonGlyphStored());

  TqvCustomDropDownEditProperties copy(nullptr);
  copy.SetPopupMinWidth(30);
  props.SetImmediatePopup(true);
  props.SetPopupClientEdge(true);
  props.SetPopupSysPanelStyle(true);
  props.SetPostPopupValueOnTab(true);
  props.SetPopupAlignment(taRightJustify);
  copy.Assign(&props);
  EXPECT_EQ(copy.GetButtons()->GetItem(0)->GetKind(), bkGlyph);
  EXPECT_EQ(copy.GetButtonGlyph()->GetWidth(), 8);
  EXPECT_TRUE(copy.GetImmediatePopup());
  EXPECT_TRUE(copy.GetPopupClientEdge());
  EXPECT_TRUE(copy.GetPopupSysPanelStyle());
  EXPECT_TRUE(copy.GetPostPopupValueOnTab());
  EXPECT_EQ(copy.GetPopupAlignment(), taRightJustify);
  EXPECT_EQ(copy.GetPopupMinWidth(), 0);

  TBitmap empty;
  props.SetButtonGlyph(&empty);
  EXPECT_EQ(button->GetKind(), bkDown) << "an empty glyph turns the button back into an arrow";
  EXPECT_FALSE(props.IsButtonGlyphStored());
  props.GetButtonGlyph()->Assign(&glyph);
  EXPECT_EQ(button->GetKind(), bkGlyph) << "a change of the glyph itself is followed too";
  button->SetKind(bkEllipsis);
  EXPECT_EQ(button->GetKind(), bkGlyph) << "a button with a glyph stays a glyph button";
  props.GetButtonGlyph()->Assign(&empty);
  button->SetKind(bkEllipsis);
  EXPECT_EQ(button->GetKind(), bkEllipsis) << "without a glyph only a glyph button turns back";
}

TEST(TDropDownEditDescriptionTest, TheButtonGlyphIsWrittenToAndReadFromAFormDescription) {
  RegisterDropDownEditClasses();
  TApplication app(nullptr);
  TForm* form = TForm::CreateNew(&app);
  form->SetName("Form1");
  auto* popupEdit = new TqvPopupEdit(form);
  popupEdit->SetName("qvPopupEdit1");
  popupEdit->SetParent(form);
  TBitmap glyph;
  glyph.SetWidth(4);
  glyph.SetHeight(3);
  glyph.GetCanvas()->SetPixels(1, 1, clRed);
  popupEdit->GetProperties()->SetButtonGlyph(&glyph);
  popupEdit->GetEditStyle()->SetButtonStyle(btsFlat);
  const String text = WriteComponentToText(form);
  EXPECT_NE(text.find("Properties.ButtonGlyph.Data = {"), String::npos) << text;
  EXPECT_NE(text.find("Style.ButtonStyle = btsFlat"), String::npos) << "a drop-down editor stores its button style";

  TForm* readForm = TForm::CreateNew(&app);
  ReadComponentFromText(text, readForm);
  auto* read = static_cast<TqvPopupEdit*>(readForm->FindComponent("qvPopupEdit1"));
  ASSERT_NE(read, nullptr);
  TBitmap* readGlyph = read->GetProperties()->GetButtonGlyph();
  EXPECT_EQ(readGlyph->GetWidth(), 4);
  EXPECT_EQ(readGlyph->GetHeight(), 3);
  EXPECT_EQ(readGlyph->GetCanvas()->GetPixels(1, 1), clRed);
  EXPECT_EQ(read->GetProperties()->GetButtons()->GetItem(0)->GetKind(), bkGlyph);
  EXPECT_EQ(read->GetEditStyle()->GetButtonStyle(), btsFlat);
}

// ---- Look and feel, drawing, hints, docking, bidirectional mode, translucency ----

TEST_F(TDropDownEditTest, ThePopupsLookAndFeelFollowsTheButtonStyleAndTellsTheEditor) {
  struct TCase {
    TqvEditButtonStyle Style;
    TqvLookAndFeelKind Kind;
  };
  const TCase cases[] = {{btsUltraFlat, lfUltraFlat},
                         {btsHotFlat, lfFlat},
                         {bts3D, lfStandard},
                         {btsOffice11, lfOffice11},
                         {btsSimple, lfFlat}};
  for (const TCase& c : cases) {
    Edit->LookChanges.clear();
    Edit->GetEditStyle()->SetButtonStyle(c.Style);
    PumpMessages();
    EXPECT_EQ(Edit->GetPopupLookAndFeel()->GetKind(), c.Kind) << c.Style;
  }
  Edit->GetEditStyle()->SetButtonStyle(bts3D);
  Edit->LookChanges.clear();
  Edit->GetEditStyle()->SetButtonStyle(btsUltraFlat);
  ASSERT_EQ(Edit->LookChanges.size(), 1u) << "one change, told once";
  EXPECT_TRUE(Edit->LookChanges[0].Contains(lfvKind));
  EXPECT_FALSE(Edit->LookChanges[0].Contains(lfvNativeStyle));
  Edit->GetEditStyle()->SetButtonStyle(btsUltraFlat);
  EXPECT_EQ(Edit->LookChanges.size(), 1u) << "no change, nothing told";
}

TEST_F(TDropDownEditTest, KeepArrowButtonPressedDrawsTheArrowPressedWhileThePopupIsOpen) {
  for (bool keep : {false, true}) {
    Edit->GetProperties()->SetKeepArrowButtonPressed(keep);
    Open();
    Edit->RefreshViewInfoAtCursor();
    EXPECT_EQ(Edit->GetEditViewInfo()->GetButton(0)->GetData().State == ebstPressed, keep) << keep;
    PressKey(VK_F4);
    PumpMessages();
    Edit->RefreshViewInfoAtCursor();
    EXPECT_NE(Edit->GetEditViewInfo()->GetButton(0)->GetData().State, ebstPressed) << keep;
  }
}

// A focused fixed list shows its text selected while its list is closed; an open list shows the
// selection itself.
TEST_F(TDropDownEditTest, AFixedListDrawsItsTextSelectedOnlyWhileItsListIsClosed) {
  TqvComboBox* combo = MakeComboBox({"甲", "乙"});
  combo->GetProperties()->SetDropDownListStyle(lsFixedList);
  PumpMessages();
  auto drawnSelected = [&] {
    combo->RefreshViewInfoAtCursor();
    return static_cast<TqvCustomTextEditViewInfo*>(combo->GetEditViewInfo())->IsDrawnSelected();
  };
  EXPECT_FALSE(drawnSelected()) << "unfocused";
  combo->SetFocus();
  PumpMessages();
  EXPECT_TRUE(drawnSelected());
  PressKey(VK_F4);
  PumpMessages();
  ASSERT_TRUE(combo->HasOpenPopup());
  EXPECT_FALSE(drawnSelected());
  PressKey(VK_ESCAPE);
  PumpMessages();
  EXPECT_TRUE(drawnSelected());
}

TEST_F(TDropDownEditTest, NoHintShowsWhileThePopupIsOpen) {
  auto hintRefused = [](TControl* AControl) {
    THintInfo info;
    info.HintControl = AControl;
    info.HintStr = "提示";
    return AControl->Perform(CM_HINTSHOW, 0, LPARAM(&info)) != 0;
  };
  auto* inner = static_cast<TqvCustomInnerTextEdit*>(Edit->GetInnerTextEdit());
  EXPECT_NE(dynamic_cast<TqvCustomDropDownInnerEdit*>(inner), nullptr);
  EXPECT_FALSE(hintRefused(Edit));
  EXPECT_FALSE(hintRefused(inner));
  Open();
  EXPECT_TRUE(hintRefused(Edit));
  EXPECT_TRUE(hintRefused(inner));
  PressKey(VK_F4);
  PumpMessages();
  EXPECT_FALSE(hintRefused(Edit));
}

TEST_F(TDropDownEditTest, StartingToDockClosesThePopup) {
  Open();
  TDragObject* dragObject = nullptr;
  Edit->DoStartDock(dragObject);
  EXPECT_FALSE(Edit->HasOpenPopup());
  EXPECT_EQ(Edit->GetCloseReason(), qvcrClosed);
  EXPECT_EQ(CloseUps, 1);
}

TEST_F(TDropDownEditTest, ThePopupTakesTheEditorsBidiModeAndTheFormsTranslucency) {
  Open();
  Edit->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(Popup()->GetBiDiMode(), bdRightToLeft);
  PressKey(VK_F4);
  PumpMessages();
  Form->SetAlphaBlend(true);
  Form->SetAlphaBlendValue(200);
  Form->SetTransparentColor(true);
  Form->SetTransparentColorValue(clFuchsia);
  PumpMessages();
  Click(Inner(Edit), 5, 5);
  Open();
  EXPECT_TRUE(Popup()->GetAlphaBlend());
  EXPECT_EQ(Popup()->GetAlphaBlendValue(), 200);
  EXPECT_TRUE(Popup()->GetTransparentColor());
  EXPECT_EQ(Popup()->GetTransparentColorValue(), clFuchsia);
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(Popup()->GetHandle(), &key, &alpha, &flags))
      << "the popup's window is layered";
  EXPECT_EQ(alpha, 200);
  EXPECT_EQ(key, COLORREF(ColorToRGB(clFuchsia)));
  EXPECT_EQ(flags, DWORD(LWA_ALPHA | LWA_COLORKEY));
}

// ---- Paste into a combo box ----

TEST_F(TDropDownEditTest, PastingAnItemsTextOpensTheListOnThatItem) {
  TqvComboBox* combo = MakeComboBox({"北京机械厂", "上海浦东贸易", "上海重工"});
  PumpMessages();
  Click(Inner(combo), 5, 5);
  PumpMessages();
  ASSERT_TRUE(combo->Focused());
  Clipboard()->SetAsText("上海重工");
  PressKey('V', MK_CONTROL);
  PumpMessages();
  EXPECT_TRUE(combo->HasOpenPopup());
  EXPECT_EQ(combo->GetDisplayText(), "上海重工");
  EXPECT_EQ(combo->GetLookupData()->GetSelectedKey(), Variant(2)) << "the list stands on the pasted item";
  EXPECT_TRUE(combo->IsCompletionActive()) << "the caret is at the end of an item's text";
  EXPECT_FALSE(combo->IsPosting());
  PressKey(VK_ESCAPE);
  PumpMessages();
}

TEST_F(TDropDownEditTest, TheWheelOverAnEditorWithItsListOpenScrollsTheListNotTheText) {
  TqvComboBox* combo = MakeComboBox({});
  combo->GetProperties()->SetDropDownRows(4);
  for (int i = 0; i < 20; ++i) combo->GetProperties()->GetItems()->Add("公司" + std::to_string(i));
  combo->SetText("公司0");
  PumpMessages();
  Click(Inner(combo), 5, 5);
  PressKey(VK_F4);
  PumpMessages();
  ASSERT_TRUE(combo->HasOpenPopup());
  auto* list = static_cast<TCustomListBox*>(combo->GetLookupData()->GetListControl());
  const Integer top = list->GetTopIndex();
  MoveMouse(combo->GetHandle(), 10, 10);
  Wheel(-1);
  PumpMessages();
  EXPECT_GT(list->GetTopIndex(), top) << "the list scrolls";
  EXPECT_EQ(combo->GetDisplayText(), "公司0") << "the text stays";
  EXPECT_TRUE(combo->HasOpenPopup());
  PressKey(VK_ESCAPE);
  PumpMessages();
}

TEST_F(TDropDownEditTest, ChangedSettingsSetAnOpenPopupUpAgain) {
  Open();
  EXPECT_FALSE(Popup()->GetClientEdge());
  Edit->GetProperties()->SetPopupClientEdge(true);
  EXPECT_TRUE(Popup()->GetClientEdge());
  EXPECT_TRUE(Edit->HasOpenPopup());
}

TEST_F(TDropDownEditTest, RecreatingTheEditorsWindowClosesThePopupAndDropsItsWindow) {
  Open();
  ASSERT_TRUE(Popup()->HandleAllocated());
  Edit->RecreateWnd();
  PumpMessages();
  EXPECT_FALSE(Edit->HasOpenPopup());
  EXPECT_EQ(CloseUps, 1);
  EXPECT_FALSE(Popup()->HandleAllocated());
  Click(Inner(Edit), 5, 5);
  Open();
  EXPECT_TRUE(Popup()->HandleAllocated()) << "and opens again with a new one";
}

// ---- The filter helper ----

TEST(TFilterDropDownEditHelperTest, AFilterEditorKeepsTheDropDownEditorsButtons) {
  EXPECT_TRUE(qvFilterDropDownEditHelper.KeepsButtons());
  EXPECT_FALSE(qvFilterMaskEditHelper.KeepsButtons());
  TApplication app(nullptr);
  TForm* form = TForm::CreateNew(&app);
  auto* source = new TqvPopupEdit(form);
  source->GetProperties()->GetButtons()->Add()->SetKind(bkEllipsis);
  source->GetProperties()->SetReadOnly(true);
  auto* filterEdit = new TqvPopupEdit(form);
  qvFilterDropDownEditHelper.PrepareFilterEditor(filterEdit, source->GetProperties());
  EXPECT_EQ(filterEdit->GetProperties()->GetButtons()->GetCount(), 2);
  EXPECT_EQ(filterEdit->GetProperties()->GetButtons()->GetItem(1)->GetKind(), bkEllipsis);
  EXPECT_FALSE(filterEdit->GetProperties()->GetReadOnly());
  EXPECT_EQ(qvFilterDropDownEditHelper.FilterEditorClass(), TqvMaskEdit::StaticClass());
}

}  // namespace
