// Edit styles on their own: button style per state, the values the normal style holds for all
// states, values taken from a style controller, their names, and the default controller that
// serves every style without its own.

#include <gtest/gtest.h>

#include "editors/qvEdit.h"
#include "platform/testing/TestFixtures.h"

namespace {

class TEditStyleTest : public THeadlessTest {
protected:
  TqvContainerStyles Styles{nullptr, ContainerStyleClassOf<TqvEditStyle>};
  TqvEditStyle* Style(TqvContainerStateItem AState) { return static_cast<TqvEditStyle*>(Styles.GetStyleFor(AState)); }
};

TEST_F(TEditStyleTest, TheButtonStyleIsPerStateTheOtherValuesAreTheNormalStyles) {
  TqvEditStyle* normal = Style(cstNormal);
  EXPECT_EQ(normal->GetButtonStyle(), btsDefault);
  EXPECT_FALSE(normal->IsValueAssigned(svButtonStyle));
  Style(cstFocused)->SetButtonStyle(btsFlat);
  EXPECT_EQ(Style(cstFocused)->GetButtonStyle(), btsFlat);
  EXPECT_EQ(normal->GetButtonStyle(), btsDefault);
  EXPECT_EQ(Style(cstHot)->GetButtonStyle(), btsDefault) << "a state without its own follows the normal style";
  normal->SetButtonStyle(bts3D);
  EXPECT_EQ(Style(cstHot)->GetButtonStyle(), bts3D);

  normal->SetButtonTransparency(ebtInactive);
  EXPECT_EQ(Style(cstFocused)->GetButtonTransparency(), ebtInactive);
  Style(cstHot)->SetPopupBorderStyle(epbsFlat);
  EXPECT_EQ(normal->GetPopupBorderStyle(), epbsFlat) << "written through the hot style, held by the normal one";
  Style(cstDisabled)->SetShowPopupCloseButton(false);
  EXPECT_FALSE(normal->GetShowPopupCloseButton());
}

TEST_F(TEditStyleTest, ValuesNotSetComeFromTheStyleController) {
  TqvEditStyleController controller(nullptr);
  controller.GetStyle()->SetButtonStyle(bts3D);
  controller.GetStyle()->SetButtonTransparency(ebtAlways);
  Style(cstNormal)->SetStyleController(&controller);
  EXPECT_EQ(Style(cstNormal)->GetButtonStyle(), bts3D);
  EXPECT_TRUE(Style(cstNormal)->IsValueAssigned(svButtonStyle));
  EXPECT_EQ(Style(cstFocused)->GetButtonTransparency(), ebtAlways);
  Style(cstNormal)->SetButtonStyle(btsFlat);  // its own wins
  EXPECT_EQ(Style(cstNormal)->GetButtonStyle(), btsFlat);
  int notices = 0;
  Styles.SetOnChanged(TqvContainerStyleChangedEvent::FromFunction([&](TqvContainerStyle*) { ++notices; }));
  controller.GetStyle()->SetPopupBorderStyle(epbsFrame3D);
  EXPECT_EQ(Style(cstNormal)->GetPopupBorderStyle(), epbsFrame3D);
  EXPECT_EQ(notices, 1) << "the styles hear their controller's change once";
  Style(cstNormal)->SetStyleController(nullptr);
}

TEST_F(TEditStyleTest, TheDefaultControllerServesStylesWithoutTheirOwn) {
  TqvEditStyleController* fallback = GetDefaultEditStyleController();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(GetDefaultStyleController(), fallback) << "installed as every container style's default";
  fallback->GetStyle()->SetButtonStyle(btsUltraFlat);
  EXPECT_EQ(Style(cstNormal)->GetButtonStyle(), btsUltraFlat);
  fallback->GetStyle()->RestoreDefaults();
  EXPECT_EQ(Style(cstNormal)->GetButtonStyle(), btsDefault);
  EXPECT_EQ(GetControllerStateStyle(fallback, cstHot), fallback->GetStyleHot());
}

TEST_F(TEditStyleTest, EditValuesHaveNamesAfterTheContainersOnes) {
  const std::pair<Integer, const char*> names[] = {{1, "BorderStyle"},
                                                   {10, "ButtonStyle"},
                                                   {11, "ButtonTransparency"},
                                                   {12, "PopupBorderStyle"},
                                                   {13, "GradientButtons"}};
  String name;
  for (auto [value, expected] : names) {
    EXPECT_TRUE(Style(cstNormal)->LookupStyleValueName(TqvContainerStyleValue(value), name));
    EXPECT_EQ(name, expected);
  }
  EXPECT_FALSE(Style(cstNormal)->LookupStyleValueName(TqvContainerStyleValue(14), name));
  EXPECT_EQ(Style(cstNormal)->GetStyleValueCount(), 14);
  EXPECT_EQ(Style(cstNormal)->GetSharedStyleValues().Bits(), 0x3A78u);
}

TEST_F(TEditStyleTest, AssignCopiesTheEditValuesWithTheContainerOnes) {
  TqvContainerStyles other(nullptr, ContainerStyleClassOf<TqvEditStyle>);
  auto* source = static_cast<TqvEditStyle*>(other.GetNormalStyle());
  source->SetButtonStyle(btsOffice11);
  source->SetGradientButtons(true);
  source->SetBorderStyle(ebs3D);
  source->SetShowPopupCloseButton(false);
  Style(cstNormal)->Assign(source);
  EXPECT_EQ(Style(cstNormal)->GetButtonStyle(), btsOffice11);
  EXPECT_TRUE(Style(cstNormal)->GetGradientButtons());
  EXPECT_EQ(Style(cstNormal)->GetBorderStyle(), ebs3D);
  EXPECT_FALSE(Style(cstNormal)->GetShowPopupCloseButton());
}

}  // namespace
