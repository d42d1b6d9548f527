#include <gtest/gtest.h>

#include "grid/base/PropFilerWub.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/vcl/VclFixture.h"

namespace {

// A second interceptor for forms, to register over the first.
class TOtherFormInterceptor : public TStoragePropertyInterceptor {
  VCL_DECLARE_CLASS(TOtherFormInterceptor, TStoragePropertyInterceptor)
public:
  using TStoragePropertyInterceptor::TStoragePropertyInterceptor;
};
VCL_IMPLEMENT_CLASS(TOtherFormInterceptor)

TEST(WubInterceptorRegistry, OneInterceptorPerTargetClass) {
  TClass form = TCustomForm::StaticClass(), standard = TFormStoragePropertyInterceptor::StaticClass(),
         other = TOtherFormInterceptor::StaticClass();
  EXPECT_EQ(FindPropertyInterceptorClass(form), standard) << "registered from the start";
  AddPropertyInterceptorClass(form, other);
  EXPECT_EQ(FindPropertyInterceptorClass(form), other) << "the second replaces the first";
  RemovePropertyInterceptorClass(form, standard);  // not registered any more: nothing changes
  EXPECT_EQ(FindPropertyInterceptorClass(form), other);
  RemovePropertyInterceptorClass(form, other);
  EXPECT_EQ(FindPropertyInterceptorClass(form), nullptr);
  AddPropertyInterceptorClass(form, standard);
  EXPECT_EQ(FindPropertyInterceptorClass(form), standard);
  EXPECT_EQ(FindPropertyInterceptorClass(TForm::StaticClass()), nullptr) << "exact classes only";
}

class WubFormInterceptorTest : public VclTest {
protected:
  TForm* form = nullptr;
  void SetUp() override {
    VclTest::SetUp();
    form = new TForm(App.get());
    form->SetBounds(100, 80, 300, 200);
  }
  // An interceptor made through the registry, as a reader of stored values would make it.
  std::unique_ptr<TFormStoragePropertyInterceptor> Interceptor() {
    TObject* made = FindPropertyInterceptorClass(TCustomForm::StaticClass())->Create(form);
    return std::unique_ptr<TFormStoragePropertyInterceptor>(As<TFormStoragePropertyInterceptor>(made));
  }
  // Stored values as a description reader gives them, by property name.
  static void Read(TObject* interceptor, std::initializer_list<std::pair<const char*, Int64>> values) {
    for (const auto& [name, value] : values) SetOrdProp(interceptor, name, value);
  }
};

TEST_F(WubFormInterceptorTest, CapturesTheFormsNormalPlace) {
  auto i = Interceptor();
  EXPECT_TRUE(i->WantsIntercept());
  EXPECT_EQ(GetOrdProp(i.get(), "Left"), 100);
  EXPECT_EQ(GetOrdProp(i.get(), "Width"), 300);
  EXPECT_EQ(i->GetPixelsPerInch(), form->GetPixelsPerInch());
  form->Show();
  form->SetWindowState(wsMaximized);
  Pump();
  auto maximized = Interceptor();
  EXPECT_EQ(GetOrdProp(maximized.get(), "Height"), 200) << "the restored size, not the maximized one";
  EXPECT_EQ(maximized->GetWindowState(), wsMaximized);
  TStoragePropertyInterceptor plain(nullptr);
  TFormStoragePropertyInterceptor noForm(&plain);
  EXPECT_EQ(noForm.GetWidth(), 0);
}

TEST_F(WubFormInterceptorTest, BoundsFollowThePixelDensity) {
  struct Case {
    Integer storedPpi;
    TRect stored, applied;
  } cases[] = {
      {120, {50, 25, 550, 425}, {40, 20, 440, 340}},  // stored at 120, read on this 96 screen
      {96, {50, 25, 550, 425}, {50, 25, 550, 425}},
      {0, {50, 25, 550, 425}, {50, 25, 550, 425}},  // unknown density: taken as it is
      {-5, {50, 25, 550, 425}, {50, 25, 550, 425}},
  };
  ASSERT_EQ(Screen->GetPixelsPerInch(), 96);
  for (const Case& c : cases) {
    auto i = Interceptor();
    Read(i.get(), {{"PixelsPerInch", c.storedPpi},
                   {"Left", c.stored.Left},
                   {"Top", c.stored.Top},
                   {"Width", c.stored.GetWidth()},
                   {"Height", c.stored.GetHeight()}});
    i->AfterPropertiesRead();
    EXPECT_EQ(form->GetBoundsRect(), c.applied) << c.storedPpi;
  }
}

TEST_F(WubFormInterceptorTest, AMaximizedFormKeepsItsStateAndRestoresToTheStoredPlace) {
  form->Show();
  Pump();
  auto i = Interceptor();
  Read(i.get(), {{"PixelsPerInch", 96},
                 {"Left", 30},
                 {"Top", 40},
                 {"Width", 320},
                 {"Height", 240},
                 {"WindowState", wsMaximized}});
  i->AfterPropertiesRead();
  Pump();
  EXPECT_EQ(form->GetWindowState(), wsMaximized);
  EXPECT_TRUE(IsZoomed(form->GetHandle()));
  form->SetWindowState(wsNormal);
  Pump();
  EXPECT_EQ(form->GetBoundsRect(), TRect(30, 40, 350, 280));
}

TEST_F(WubFormInterceptorTest, AStoredPlaceWinsOverCentring) {
  struct Case {
    TPosition position;
    bool placeRead;
    TPosition after;
  } cases[] = {
      {poScreenCenter, true, poDesigned},
      {poDesktopCenter, true, poDesigned},
      {poScreenCenter, false, poScreenCenter},
      {poDefault, true, poDefault},
  };
  for (const Case& c : cases) {
    form->SetPosition(c.position);
    auto i = Interceptor();
    Read(i.get(), {{"Width", 320}, {"Height", 240}});
    if (c.placeRead) Read(i.get(), {{"Left", 10}, {"Top", 10}});
    EXPECT_EQ(i->GetPositionRead(), c.placeRead);
    i->AfterPropertiesRead();
    EXPECT_EQ(form->GetPosition(), c.after) << c.position << (c.placeRead ? " read" : "");
  }
}

// The control that was active when the place was stored may have been hidden since: the stored
// place is still applied, and the refusal of that control reaches the reader.
TEST_F(WubFormInterceptorTest, AStoredActiveControlThatCannotFocusLosesNotThePlace) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  form->SetPosition(poScreenCenter);
  form->Show();
  form->SetActiveControl(edit);
  auto i = Interceptor();
  Read(i.get(), {{"Left", 10}, {"Top", 20}, {"Width", 250}, {"Height", 150}});
  edit->SetVisible(false);
  EXPECT_THROW(i->AfterPropertiesRead(), EInvalidOperation);
  EXPECT_EQ(form->GetBoundsRect(), TRect(10, 20, 260, 170));
  EXPECT_EQ(form->GetPosition(), poDesigned);
}

}  // namespace
