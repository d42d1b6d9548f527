#include <gtest/gtest.h>

#include "lookandfeel/qvControls.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "tests/lookandfeel/QvFormTest.h"
#include "platform/testing/TestPixels.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

class QvControlTest : public QvFormTest {
protected:
  void SetUp() override {
    QvFormTest::SetUp();
    Control = new TqvControl(Form);
    Control->SetBounds(20, 20, 100, 60);
    Control->SetParent(Form);
    Other = new TEdit(Form);
    Other->SetBounds(150, 20, 100, 24);
    Other->SetParent(Form);
    ShowForm();
  }
  TqvControl* Control = nullptr;
  TEdit* Other = nullptr;
};

TEST_F(QvControlTest, AClickFocusesUnlessFocusOnClickIsOff) {
  Integer downs = 0;
  Control->SetOnMouseDown(
      TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++downs; }));
  Other->SetFocus();
  Control->SetFocusOnClick(false);
  Click(Control->GetHandle(), 10, 10);
  EXPECT_TRUE(Other->Focused());
  EXPECT_EQ(downs, 1);
  Control->SetFocusOnClick(true);
  Click(Control->GetHandle(), 60, 40);  // elsewhere: not a double click
  EXPECT_TRUE(Control->Focused());
  EXPECT_EQ(downs, 2);
}

TEST_F(QvControlTest, AClickThatCannotFocusIsNoPress) {
  // A control that cannot take the focus (disabled form parent) but may be focused on click.
  class TStubborn : public TqvControl {
  public:
    using TqvControl::TqvControl;
    bool CanFocusOnClick() override { return true; }
    bool IsFocused() override { return false; }
  };
  auto* stubborn = new TStubborn(Form);
  stubborn->SetBounds(20, 100, 60, 40);
  stubborn->SetParent(Form);
  PumpMessages();
  Integer downs = 0;
  stubborn->SetOnMouseDown(
      TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++downs; }));
  Click(stubborn->GetHandle(), 10, 10);
  EXPECT_EQ(downs, 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(QvControlTest, WantedKeysAnswerDialogCodesButLeaveCtrlTab) {
  const HWND h = Control->GetHandle();
  EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), 0);
  Control->SetWantedKeys({wkArrows, wkChars, wkTab});
  EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB);
  KeyDown(VK_CONTROL);
  EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
  KeyUp(VK_CONTROL);
  Control->SetWantedKeys({wkAllKeys});
  EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
}

TEST_F(QvControlTest, PopupMenuIsAMenuOrNothing) {
  auto* menu = new TPopupMenu(Form);
  Control->SetPopupMenu(Other);
  EXPECT_EQ(Control->GetPopupMenu(), nullptr) << "an edit is no menu";
  Control->SetPopupMenu(menu);
  EXPECT_EQ(Control->GetPopupMenu(), menu);
  delete menu;
  EXPECT_EQ(Control->GetPopupMenu(), nullptr) << "cleared when the menu goes";
}

TEST_F(QvControlTest, APopupMenuReadWithTheFormIsTheControlsMenu) {
  RegisterClasses({TqvControl::StaticClass()});
  const String description = R"(object Stored: TForm
  object PopupMenu1: TPopupMenu
  end
  object Edit1: TEdit
  end
  object Control1: TqvControl
    PopupMenu = PopupMenu1
  end
  object Control2: TqvControl
    PopupMenu = Edit1
  end
end
)";
  std::unique_ptr<TForm> stored(TForm::CreateNew(nullptr));
  ReadComponentFromText(description, stored.get());
  auto* control = dynamic_cast<TqvControl*>(stored->FindComponent("Control1"));
  auto* other = dynamic_cast<TqvControl*>(stored->FindComponent("Control2"));
  ASSERT_TRUE(control && other);
  EXPECT_EQ(control->GetPopupMenu(), stored->FindComponent("PopupMenu1"));
  EXPECT_EQ(other->GetPopupMenu(), nullptr) << "an edit is no menu";
  const String written = WriteComponentToText(stored.get());
  EXPECT_NE(written.find("PopupMenu = PopupMenu1"), String::npos) << written;
  EXPECT_EQ(written.find("PopupMenu = Edit1"), String::npos) << written;
}

// A stored form whose handler counts the focus changes of its control.
class TFocusForm : public TForm {
  VCL_DECLARE_CLASS(TFocusForm, TForm)
public:
  explicit TFocusForm(TComponent* AOwner) : TForm(AOwner, CreateNewTag{}) {}
  static void DescribePublished(TPublishedInfo& P) {
    P.Method("Control1FocusChanged", &TFocusForm::Control1FocusChanged);
  }
  Integer FocusChanges = 0;
  void Control1FocusChanged(TObject*) { ++FocusChanges; }
};
VCL_IMPLEMENT_CLASS(TFocusForm)

TEST_F(QvControlTest, OnFocusChangedIsBoundByTheStoredForm) {
  RegisterClasses({TqvControl::StaticClass()});
  const String description = R"(object Stored: TFocusForm
  Left = 300
  Top = 100
  Width = 200
  Height = 100
  object Control1: TqvControl
    Left = 10
    Top = 10
    Width = 60
    Height = 30
    OnFocusChanged = Control1FocusChanged
  end
  object Edit1: TEdit
    Left = 100
    Top = 10
    Width = 60
    Height = 24
  end
end
)";
  std::unique_ptr<TFocusForm> stored(new TFocusForm(nullptr));
  ReadComponentFromText(description, stored.get());
  stored->Show();
  PumpMessages();
  auto* control = dynamic_cast<TqvControl*>(stored->FindComponent("Control1"));
  ASSERT_TRUE(control);
  auto* edit = dynamic_cast<TEdit*>(stored->FindComponent("Edit1"));
  Click(edit->GetHandle(), 5, 5);
  const Integer before = stored->FocusChanges;
  Click(control->GetHandle(), 5, 5);
  Click(edit->GetHandle(), 5, 5);
  EXPECT_EQ(stored->FocusChanges, before + 2) << "focused, then left";
}

// A popup-menu component of its own kind that records where it was asked to show.
class TRecordingMenu : public TComponent, public IqvPopupMenuHandler {
public:
  using TComponent::TComponent;
  std::vector<TPoint> Shown;
  bool IsShortCut(TWMKey&) override { return false; }
  void Popup(Integer X, Integer Y) override { Shown.emplace_back(X, Y); }
};

TEST_F(QvControlTest, ContextMenuFromTheKeyboardShowsAtTheClientOrigin) {
  auto* menu = new TRecordingMenu(Form);
  Control->SetPopupMenu(menu);
  Control->SetFocus();
  PressKey(VK_APPS);
  ASSERT_EQ(menu->Shown.size(), 1u);
  EXPECT_EQ(menu->Shown[0], Control->ClientToScreen(TPoint(0, 0)));
  Click(Control->GetHandle(), 30, 25, TTestButton::Right);
  ASSERT_EQ(menu->Shown.size(), 2u);
  EXPECT_EQ(menu->Shown[1], Control->ClientToScreen(TPoint(30, 25)));
}

TEST_F(QvControlTest, MouseCaptureObjectIsToldWhenReplaced) {
  struct TCapturer : TObject, IqvMouseCaptureObject {
    Integer Cancelled = 0;
    void CancelMode() override { ++Cancelled; }
  } first, second;
  Control->SetMouseCaptureObject(&first);
  EXPECT_EQ(GetCapture(), Control->GetHandle());
  Control->SetMouseCaptureObject(&second);
  EXPECT_EQ(first.Cancelled, 1);
  Control->SetMouseCaptureObject(nullptr);
  EXPECT_EQ(second.Cancelled, 1);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(QvControlTest, BorderIsPaintedByTheLookAndFeelsPainter) {
  Control->SetBorderStyle(bsSingle);
  Control->GetLookAndFeel()->SetKind(lfStandard);
  EXPECT_EQ(Control->GetBorderWidth(), 2);
  EXPECT_EQ(Control->GetClientBounds(), TRect(2, 2, 98, 58));
  UpdateWindow(Control->GetHandle());
  EXPECT_EQ(PaintedPixel(Control->GetHandle(), 0, 0), ColorToRGB(clBtnShadow));
  EXPECT_EQ(PaintedPixel(Control->GetHandle(), 1, 1), ColorToRGB(cl3DDkShadow));
  Control->GetLookAndFeel()->SetKind(lfUltraFlat);
  EXPECT_EQ(Control->GetBorderWidth(), 1);
}

TEST_F(QvControlTest, FocusAndMouseEvents) {
  Integer focusChanges = 0, enters = 0, leaves = 0;
  Control->SetOnFocusChanged(TNotifyEvent::FromFunction([&](TObject*) { ++focusChanges; }));
  Control->SetOnMouseEnter(TNotifyEvent::FromFunction([&](TObject* s) { enters += s == Control; }));
  Control->SetOnMouseLeave(TNotifyEvent::FromFunction([&](TObject* s) { leaves += s == Control; }));
  Other->SetFocus();
  const Integer before = focusChanges;
  Control->SetFocus();
  Other->SetFocus();
  EXPECT_EQ(focusChanges, before + 2);
  MoveMouse(Form->GetHandle(), 5, 5);
  RunIdle();
  MoveMouse(Control->GetHandle(), 10, 10);
  RunIdle();
  MoveMouse(Form->GetHandle(), 5, 5);
  RunIdle();
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(leaves, 1);
}

TEST_F(QvControlTest, MouseEventsNameTheControlAlsoWhenItsChildIsEntered) {
  auto* child = new TEdit(Form);
  child->SetParent(Control);
  child->SetBounds(10, 10, 50, 24);
  PumpMessages();
  std::vector<TObject*> senders;
  const auto record = TNotifyEvent::FromFunction([&](TObject* s) { senders.push_back(s); });
  Control->SetOnMouseEnter(record);
  Control->SetOnMouseLeave(record);
  MoveMouse(Form->GetHandle(), 5, 5);
  RunIdle();
  MoveMouse(child->GetHandle(), 5, 5);
  RunIdle();
  MoveMouse(Form->GetHandle(), 5, 5);
  RunIdle();
  ASSERT_FALSE(senders.empty());
  for (TObject* sender : senders) EXPECT_EQ(sender, Control);
}

TEST_F(QvControlTest, APressOnAGraphicChildOfAnAutomaticDragControlReachesTheChild) {
  Control->SetDragMode(dmAutomatic);
  auto* child = new TPaintBox(Form);
  child->SetParent(Control);
  child->SetBounds(10, 10, 40, 30);
  Integer childDowns = 0, controlDowns = 0;
  child->SetOnMouseDown(
      TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++childDowns; }));
  Control->SetOnMouseDown(
      TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++controlDowns; }));
  PumpMessages();
  Click(Control->GetHandle(), 20, 20);
  EXPECT_EQ(childDowns, 1);
  EXPECT_EQ(controlDowns, 0);
  Click(Control->GetHandle(), 80, 50);
  EXPECT_EQ(controlDowns, 1) << "beside the child the control has it";
}

TEST_F(QvControlTest, AControlFreedByItsOwnPressUnderAutomaticDragIsLeftAlone) {
  auto* doomed = Place<TqvControl>(TRect(20, 100, 80, 140));
  doomed->SetDragMode(dmAutomatic);
  PumpMessages();
  const HWND handle = doomed->GetHandle();
  doomed->SetOnMouseDown(TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState, Integer, Integer) {
    TqvControl* victim = doomed;
    doomed = nullptr;
    delete victim;  // the handler itself goes with the control: nothing is touched after
  }));
  Click(handle, 10, 10);
  EXPECT_EQ(doomed, nullptr);
  EXPECT_FALSE(IsWindow(handle));
}

TEST_F(QvControlTest, AControlFreedByItsContextPopupHandlerIsLeftAlone) {
  auto* doomed = Place<TqvControl>(TRect(20, 100, 80, 140));
  PumpMessages();
  const HWND handle = doomed->GetHandle();
  doomed->SetOnContextPopup(TContextPopupEvent::FromFunction([&](TObject*, TPoint, bool&) {
    TqvControl* victim = doomed;
    doomed = nullptr;
    delete victim;  // the handler itself goes with the control: nothing is touched after
  }));
  doomed->SetFocus();
  PressKey(VK_APPS);
  EXPECT_EQ(doomed, nullptr);
  EXPECT_FALSE(IsWindow(handle));
}

TEST_F(QvControlTest, MouseEventsBoundAsAFormBindsThemAreToldOnceAlsoThroughAChild) {
  auto* child = new TEdit(Form);
  child->SetParent(Control);
  child->SetBounds(10, 10, 50, 24);
  PumpMessages();
  Integer enters = 0, leaves = 0;
  // A stored form binds the published events, which are the platform control's.
  TControl* bound = Control;
  bound->SetOnMouseEnter(TNotifyEvent::FromFunction([&](TObject* s) { enters += s == Control; }));
  bound->SetOnMouseLeave(TNotifyEvent::FromFunction([&](TObject* s) { leaves += s == Control; }));
  MoveMouse(Form->GetHandle(), 5, 5);
  RunIdle();
  MoveMouse(child->GetHandle(), 5, 5);
  RunIdle();
  MoveMouse(Form->GetHandle(), 5, 5);
  RunIdle();
  EXPECT_EQ(enters, 1) << "entered through the child";
  EXPECT_EQ(leaves, 1);
  MoveMouse(Control->GetHandle(), 80, 50);
  RunIdle();
  MoveMouse(Form->GetHandle(), 5, 5);
  RunIdle();
  EXPECT_EQ(enters, 2) << "entered directly, told once";
  EXPECT_EQ(leaves, 2);
}

// Ctrl and a key through the application's key handling, as typed.
void PressCtrlKey(TApplication* App, int Vk) {
  InjectKey(VK_CONTROL, true);
  InjectKey(Vk, true);
  InjectKey(Vk, false);
  InjectKey(VK_CONTROL, false);
  App->ProcessMessages();
}

TEST_F(QvControlTest, ItsPopupMenusShortcutsWorkFromAChildControl) {
  auto* menu = new TPopupMenu(Form);
  auto* item = new TMenuItem(menu);
  item->SetShortCut(ShortCut('K', TShiftState{ssCtrl}));
  Integer clicks = 0;
  item->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
  menu->GetItems()->Add(item);
  Control->SetPopupMenu(menu);
  auto* child = new TEdit(Form);
  child->SetParent(Control);
  child->SetBounds(10, 10, 50, 24);
  child->SetFocus();
  PressCtrlKey(App.get(), 'K');
  EXPECT_EQ(clicks, 1);
  Control->SetFocus();
  PressCtrlKey(App.get(), 'K');
  EXPECT_EQ(clicks, 2);
}

// Hears font changes and may stop listening while told.
struct TFontWatcher : IqvFontListener {
  TqvControl* Control = nullptr;
  Integer Heard = 0;
  bool Leave = false;
  void Changed(TObject*, TFont*) override {
    ++Heard;
    if (Leave) Control->RemoveFontListener(this);
  }
};

TEST_F(QvControlTest, FontListenersHearEveryChange) {
  TFontWatcher a, b;
  a.Control = b.Control = Control;
  a.Leave = true;
  Control->AddFontListener(&a);
  Control->AddFontListener(&a);
  Control->AddFontListener(&b);
  Control->GetFont()->SetSize(14);
  Control->GetFont()->SetSize(16);
  EXPECT_EQ(a.Heard, 1);
  EXPECT_EQ(b.Heard, 2);
  Control->RemoveFontListener(&b);
}

// Counts the notices of the control base.
class THooked : public TqvControl {
public:
  using TqvControl::TqvControl;
  Integer Colors = 0, Visibles = 0, Texts = 0, Bounds = 0, Backgrounds = 0;
  TCursor EdgeCursor = crHandPoint;
  TCursor GetDefaultCursor(Integer X, Integer Y) override {
    return X < 10 ? EdgeCursor : TqvControl::GetDefaultCursor(X, Y);
  }

protected:
  void HandleColorChange() override { ++Colors; }
  void HandleVisibleChange() override { ++Visibles; }
  void HandleTextChange() override { ++Texts; }
  void HandleBoundsChange() override {
    ++Bounds;
    TqvControl::HandleBoundsChange();
  }
  void ParentBackgroundChanged() override { ++Backgrounds; }
};

TEST_F(QvControlTest, ChangesReachTheirHooks) {
  auto* hooked = new THooked(Form);
  hooked->SetParent(Form);
  hooked->SetBounds(20, 100, 80, 40);
  PumpMessages();
  hooked->Colors = hooked->Visibles = hooked->Texts = hooked->Bounds = 0;
  hooked->SetColor(clRed);
  hooked->SetVisible(false);
  hooked->SetVisible(true);
  hooked->SetText("x");
  hooked->SetBounds(20, 100, 90, 40);
  EXPECT_EQ(hooked->Colors, 1);
  EXPECT_EQ(hooked->Visibles, 2);
  EXPECT_EQ(hooked->Texts, 1);
  EXPECT_EQ(hooked->Bounds, 1);
  hooked->SetParentBackground(false);
  UpdateWindow(hooked->GetHandle());
  EXPECT_EQ(hooked->Backgrounds, 1) << "told at the next paint";
  hooked->Invalidate();
  UpdateWindow(hooked->GetHandle());
  EXPECT_EQ(hooked->Backgrounds, 1);
  IqvLookAndFeelContainer* owner = hooked;
  EXPECT_EQ(owner->GetLookAndFeel(), hooked->GetLookAndFeel());
}

TEST_F(QvControlTest, TheMouseShowsTheDefaultCursorOfThePlaceWhichFollowsCursor) {
  auto* hooked = new THooked(Form);
  hooked->SetParent(Form);
  hooked->SetBounds(20, 100, 80, 40);
  hooked->SetCursor(crIBeam);
  PumpMessages();
  MoveMouse(hooked->GetHandle(), 5, 5);
  EXPECT_EQ(hooked->GetCursor(), crHandPoint);
  EXPECT_EQ(hooked->GetDefaultCursor(50, 5), crIBeam) << "the default cursor stays";
  MoveMouse(hooked->GetHandle(), 50, 5);
  EXPECT_EQ(hooked->GetCursor(), crIBeam);
  hooked->SetCursor(crCross);
  EXPECT_EQ(hooked->GetDefaultCursor(50, 5), crCross);
}

TEST_F(QvControlTest, ChildComponentsForgetAControlThatGoesFirst) {
  auto* child = new TqvControlChildComponent(Control, true);
  EXPECT_EQ(child->GetOwner(), Form);
  EXPECT_EQ(child->GetControl(), Control);
  EXPECT_TRUE(child->HasParent());
  EXPECT_EQ(child->GetParentComponent(), Control);
  delete Control;
  Control = nullptr;
  EXPECT_EQ(child->GetControl(), nullptr);
  EXPECT_FALSE(child->HasParent());
  delete child;
  auto* other = new TqvControl(Form);
  auto* loose = new TqvControlChildComponent(other, false);
  EXPECT_EQ(loose->GetOwner(), nullptr);
  delete loose;  // leaves the control first
  delete other;
}

}  // namespace
