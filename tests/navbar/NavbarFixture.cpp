#include "tests/navbar/NavbarFixture.h"
#include "platform/classes/PublishedDescription.h"

VCL_IMPLEMENT_CLASS(TNavbarTestForm)

void TNavbarTestForm::DescribePublished(TPublishedInfo& P) {
  P.Field("Zembar1", &TNavbarTestForm::Zembar1);
  P.Field("ImageList1", &TNavbarTestForm::ImageList1);
  P.Method("Zembar1Headers0Buttons0Click", &TNavbarTestForm::Zembar1Headers0Buttons0Click);
  P.Method("Zembar1Headers0Buttons1Click", &TNavbarTestForm::Zembar1Headers0Buttons1Click);
  P.Method("Zembar1Headers1Buttons0Click", &TNavbarTestForm::Zembar1Headers1Buttons0Click);
  P.Method("Zembar1Headers1Buttons1Click", &TNavbarTestForm::Zembar1Headers1Buttons1Click);
  P.Method("Zembar1Headers1Buttons2Click", &TNavbarTestForm::Zembar1Headers1Buttons2Click);
  P.Method("Zembar1DrawCloseHeader", &TNavbarTestForm::Zembar1DrawCloseHeader);
  P.Method("Zembar1AfterDrawCloseHeader", &TNavbarTestForm::Zembar1AfterDrawCloseHeader);
  P.Method("Zembar1EditorPopup", &TNavbarTestForm::Zembar1EditorPopup);
}

const char* const kMainWindowBar = R"(object F_main: TNavbarTestForm
  Left = 0
  Top = 0
  Width = 240
  Height = 420
  BorderStyle = bsNone
  object Zembar1: TZembar
    Left = 0
    Top = 0
    Width = 120
    Height = 420
    Background.Color = clGray
    Background.Gradient.BeginColor = clBtnFace
    Background.AlphaBlend = 255
    BevelOuter = bvLowered
    BorderStyle = bsNone
    CommonStyle = True
    Border.Top = 5
    Border.Bottom = 5
    Border.Left = 5
    Border.Right = 5
    Border.Separator = 5
    Options = [boAcceptOLEDrop, boAutoScroll, boAutoChangeHeader, boFocusOnMouseEnter, boHeaderFrame, boInternalDrop]
    Settings.ButtonStyle = bsLarge
    Settings.ButtonView = bvNormal
    Settings.Height = 22
    Settings.LargeWidth = 60
    Settings.LargeHeight = 60
    Settings.SmallHeight = 20
    Settings.PicLabDistance = 8
    Settings.ExplorerAddOn = 12
    Headers = <
      item
        Caption = '基础数据'
        FirstButtonTop = 10
        Opened = True
        Options = [hoButtonDown]
        Images.Normal = ImageList1
        Buttons = <
          item
            AutoSize = True
            ButtonStyle = bsLarge
            Caption = '基础设置'
            ImageIndex = 0
            Options = [boAutoWidthLabel, boUnderlineFont]
            OnClick = Zembar1Headers0Buttons0Click
          end
          item
            AutoSize = True
            ButtonStyle = bsLarge
            Caption = '员工设置'
            ImageIndex = 1
            Options = [boAutoWidthLabel, boUnderlineFont]
            OnClick = Zembar1Headers0Buttons1Click
          end>
      end
      item
        Caption = '外协系统'
        FirstButtonTop = 10
        Opened = True
        Options = [hoButtonDown]
        Images.Normal = ImageList1
        Buttons = <
          item
            AutoSize = True
            ButtonStyle = bsLarge
            Caption = '加工单'
            ImageIndex = 2
            Options = [boAutoWidthLabel, boUnderlineFont]
            OnClick = Zembar1Headers1Buttons0Click
          end
          item
            AutoSize = True
            ButtonStyle = bsLarge
            Caption = '选择查询'
            ImageIndex = 3
            Options = [boAutoWidthLabel, boUnderlineFont]
            OnClick = Zembar1Headers1Buttons1Click
          end
          item
            AutoSize = True
            ButtonStyle = bsLarge
            Caption = '到货查询'
            ImageIndex = 4
            Options = [boAutoWidthLabel, boUnderlineFont]
            OnClick = Zembar1Headers1Buttons2Click
          end>
      end>
    AlignInfo = 'alLeft'
    ActiveIndex = 1
  end
end
)";

void NavbarTest::SetUp() {
  THeadlessTest::SetUp();
  App.reset(new TApplication(nullptr));
  RegisterZembarClasses();
}

void NavbarTest::TearDown() {
  delete Form;
  Form = nullptr;
  App.reset();
  THeadlessTest::TearDown();
}

TNavbarTestForm* MakeMainWindowBarForm(TComponent* Owner) {
  auto* form = new TNavbarTestForm(Owner);
  // The images: five 32 x 32 squares of distinct colours with a dark frame.
  form->ImageList1 = new TImageList(form);
  form->ImageList1->SetName("ImageList1");
  form->ImageList1->SetWidth(32);
  form->ImageList1->SetHeight(32);
  const TColor colours[] = {clRed, clGreen, clBlue, clOlive, clPurple};
  for (TColor c : colours) {
    TBitmap b;
    b.SetSize(32, 32);
    b.GetCanvas()->GetBrush()->SetColor(c);
    b.GetCanvas()->GetPen()->SetColor(clNavy);
    b.GetCanvas()->Rectangle(TRect(0, 0, 32, 32));
    form->ImageList1->Add(&b, nullptr);
  }
  ReadComponentFromText(kMainWindowBar, form);
  return form;
}

TZembar* NavbarTest::MainWindowBar() {
  Form = MakeMainWindowBarForm(App.get());
  return Form->Zembar1;
}

TZembar* NavbarTest::BothHeadersOpen() {
  TZembar* bar = MainWindowBar();
  bar->SetViewStyle(vsExplorerBar);
  ShowForm(600);
  return bar;
}

std::vector<String> NavbarTest::Captions(TfepHeader* H) {
  std::vector<String> c;
  for (Integer i = 0; i < H->GetButtonCount(); ++i) c.push_back(H->GetButton(i)->GetCaption());
  return c;
}

void NavbarTest::ShowForm(Integer Height) {
  Form->SetBounds(0, 0, 240, Height);
  Form->Show();
  PumpMessages();
}

void NavbarTest::ClickBar(TZembar* Bar, TPoint P) {
  HWND h = Bar->GetHandle();
  MoveMouse(h, P.X, P.Y);
  Click(h, P.X, P.Y);
}

void NavbarTest::AppKey(int vk, bool alt) {
  if (alt) InjectKey(VK_MENU, true);
  InjectKey(vk, true);
  InjectKey(vk, false);
  if (alt) InjectKey(VK_MENU, false);
  App->ProcessMessages();
}

void NavbarTest::AppWheel(int delta) {
  InjectWheel(delta);
  App->ProcessMessages();
}

TZembar* NavbarTest::HintedButtonUnderTheMouse() {
  TZembar* bar = MainWindowBar();
  bar->SetShowHint(true);
  TfepButton* b = bar->GetHeader(1)->GetButton(1);
  b->SetHint("选择查询");
  ShowForm();
  MoveMouse(bar->GetHandle(), Centre(b->GetButtonRect()).X, Centre(b->GetButtonRect()).Y);
  return bar;
}

bool NavbarTest::IsHintShown() const {
  THintWindow* hint = App->GetHintWindow();
  return hint && hint->HandleAllocated() && IsWindowVisible(hint->GetHandle());
}
