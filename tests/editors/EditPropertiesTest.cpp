// The editors' settings objects: notices to their one listener (once per update, none when
// nothing changed), read-only as set or from the defaults provider, the alignment handed out and
// written back, assignment, the buttons collection, the provider letting go of the settings that
// hold it, and the texts shown to the user through the resource-string hook.

#include <gtest/gtest.h>

#include "editors/qvEdit.h"
#include "editors/qvEditUtils.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/StringList.h"

namespace {

class TEditPropertiesTest : public ::testing::Test {
protected:
  TEditPropertiesTest() {
    Properties.SetOnSettingsChanged(TNotifyEvent::FromFunction([this](TObject*) { ++Notices; }));
  }
  TqvCustomEditProperties Properties{nullptr};
  int Notices = 0;
};

TEST_F(TEditPropertiesTest, ReadOnlyIsStoredOnlyOnceWrittenAndNotifiesOnlyOnChange) {
  EXPECT_FALSE(Properties.GetReadOnly());
  EXPECT_FALSE(Properties.IsReadOnlyStored());
  Properties.SetReadOnly(false);
  EXPECT_TRUE(Properties.IsReadOnlyStored());
  EXPECT_EQ(Notices, 1);
  Properties.SetReadOnly(false);
  EXPECT_EQ(Notices, 1);
  Properties.SetReadOnly(true);
  EXPECT_TRUE(Properties.GetReadOnly());
  EXPECT_FALSE(Properties.CanModify());
  Properties.RestoreDefaults();
  EXPECT_FALSE(Properties.GetReadOnly());
  EXPECT_FALSE(Properties.IsReadOnlyStored());
  EXPECT_TRUE(Properties.CanModify());
  EXPECT_EQ(Notices, 3);
}

TEST_F(TEditPropertiesTest, ChangesInsideAnUpdateMakeAtMostOneNoticeAtItsEnd) {
  struct TCase {
    const char* Name;
    std::function<void(TqvCustomEditProperties&)> Changes;
    bool InvokeChanged;
    int Expected;
  };
  const TCase cases[] = {
      {"three changes",
       [](auto& p) { p.SetAutoSelect(false), p.SetIsTransparent(true), p.SetButtonsLayout(blButtonsOnly); }, true, 1},
      {"no change", [](auto& p) { p.SetAutoSelect(true); }, true, 0},
      {"dropped", [](auto& p) { p.SetAutoSelect(false); }, false, 0},
      {"nested", [](auto& p) { p.BeginUpdate(), p.SetAutoSelect(false), p.EndUpdate(true); }, true, 1},
  };
  for (const TCase& c : cases) {
    TqvCustomEditProperties properties(nullptr);
    int notices = 0;
    properties.SetOnSettingsChanged(TNotifyEvent::FromFunction([&](TObject*) { ++notices; }));
    properties.BeginUpdate();
    c.Changes(properties);
    EXPECT_EQ(notices, 0) << c.Name;
    properties.EndUpdate(c.InvokeChanged);
    properties.EndUpdate(true);  // unmatched: nothing
    EXPECT_EQ(notices, c.Expected) << c.Name;
  }
}

TEST_F(TEditPropertiesTest, LockedNotificationsAreRecordedAndGivenAtTheNextUpdateEnd) {
  Properties.SetNotificationsLocked(true);
  Properties.SetAutoSelect(false);
  EXPECT_EQ(Notices, 0);
  EXPECT_TRUE(Properties.HasPendingChange());
  Properties.SetNotificationsLocked(false);
  Properties.BeginUpdate();
  Properties.SetAutoSelect(true);
  Properties.EndUpdate(true);
  EXPECT_EQ(Notices, 1);
}

TEST_F(TEditPropertiesTest, TheAlignmentHandedOutIsNotStoredUntilChangedAndChangesWriteItBack) {
  TqvCustomEditDefaultValuesProvider provider(nullptr);  // answers the default horizontal value
  Properties.StoreDefaultsProvider(&provider);
  TqvEditAlignment* alignment = Properties.GetAlignment();
  EXPECT_EQ(alignment->GetHorz(), taLeftJustify);
  EXPECT_EQ(alignment->GetVert(), taTopJustify);
  EXPECT_FALSE(Properties.IsAlignmentStored());
  alignment->SetVert(taVCenter);
  EXPECT_EQ(Notices, 1);
  EXPECT_TRUE(Properties.IsAlignmentStored());
  EXPECT_FALSE(Properties.GetAlignment()->IsHorzAssigned());  // the default horizontal value stays a default
  Properties.GetAlignment()->SetHorz(taRightJustify);
  EXPECT_EQ(Properties.GetAlignment()->GetHorz(), taRightJustify);
  EXPECT_EQ(Properties.GetAlignment()->GetVert(), taVCenter);
  Properties.RestoreDefaults();
  EXPECT_EQ(Properties.GetAlignment()->GetHorz(), taLeftJustify);
  EXPECT_EQ(Properties.GetAlignment()->GetVert(), taVCenter);
}

TEST_F(TEditPropertiesTest, AssignCopiesTheSettingsAndTheirEventsButNotThePopupOrListenerOnes) {
  TqvCustomEditProperties source(nullptr);
  int validated = 0, closed = 0;
  source.SetOnValidate(TqvEditValidateEvent::FromFunction([&](TObject*, Variant&, String&, bool&) { ++validated; }));
  source.SetOnPopupClosed(TqvEditPopupClosedEvent::FromFunction([&](TObject*, Integer) { ++closed; }));
  source.SetAutoSelect(false);
  source.SetClearKey(46);
  source.GetButtons()->Add()->SetKind(bkEllipsis);
  source.GetAlignment()->SetHorz(taCenter);
  Properties.Assign(&source);
  EXPECT_EQ(Notices, 1);
  EXPECT_FALSE(Properties.GetAutoSelect());
  EXPECT_EQ(Properties.GetClearKey(), 46);
  ASSERT_EQ(Properties.GetButtons()->GetCount(), 1);
  EXPECT_EQ(Properties.GetButtons()->GetItem(0)->GetKind(), bkEllipsis);
  EXPECT_EQ(Properties.GetAlignment()->GetHorz(), taCenter);
  EXPECT_FALSE(Properties.IsReadOnlyStored());  // not set in the source: not set here
  Variant v;
  String text;
  bool error = false;
  Properties.GetOnValidate()(nullptr, v, text, error);
  Properties.GetOnPopupClosed()(nullptr, 1);
  EXPECT_EQ(validated, 1);
  EXPECT_EQ(closed, 0);

  source.SetReadOnly(true);
  Properties.Assign(&source);
  EXPECT_TRUE(Properties.GetReadOnly());
  EXPECT_TRUE(Properties.IsReadOnlyStored());
}

TEST_F(TEditPropertiesTest, ButtonsTellTheSettingsAndOnlyOneIsDefault) {
  TqvEditButton* a = Properties.GetButtons()->Add();
  TqvEditButton* b = Properties.GetButtons()->Add();
  const int afterAdding = Notices;
  EXPECT_EQ(afterAdding, 2) << "one notice for each button added";
  a->SetDefault(true);
  b->SetDefault(true);
  EXPECT_FALSE(a->GetDefault());
  EXPECT_TRUE(b->GetDefault());
  a->SetCaption("&OK");
  EXPECT_EQ(a->GetDisplayCaption(), "OK");
  b->SetVisible(false);
  EXPECT_EQ(Properties.GetButtons()->GetVisibleCount(), 1);
  EXPECT_EQ(Properties.GetCapabilities(), Word(1u << 5));
  a->SetWidth(-3);  // refused
  EXPECT_EQ(a->GetWidth(), 0);
  EXPECT_GT(Notices, afterAdding);
  a->GetGlyph()->SetSize(4, 4);
  const int afterGlyph = Notices;
  a->SetGlyph(nullptr);
  EXPECT_FALSE(a->HasGlyph());
  EXPECT_EQ(Notices, afterGlyph + 1);
}

TEST_F(TEditPropertiesTest, AProviderThatGoesLeavesNoSettingsHoldingIt) {
  TqvCustomEditProperties other(nullptr);
  {
    TqvCustomEditDefaultValuesProvider provider(nullptr);
    Properties.StoreDefaultsProvider(&provider);
    other.StoreDefaultsProvider(&provider);
    EXPECT_EQ(Properties.GetDefaultsProvider(), &provider);
    EXPECT_TRUE(Properties.CanModify());
  }
  EXPECT_EQ(Properties.GetDefaultsProvider(), nullptr);
  EXPECT_EQ(other.GetDefaultsProvider(), nullptr);
}

TEST_F(TEditPropertiesTest, EverySettingsObjectIsListedWhileItLives) {
  const auto& all = TqvCustomEditProperties::AllProperties();
  const size_t before = all.size();
  {
    std::unique_ptr<TqvCustomEditProperties> copy(Properties.CreateEmptyCopy());
    EXPECT_EQ(copy->ClassType(), Properties.ClassType());
    EXPECT_EQ(all.size(), before + 1);
  }
  EXPECT_EQ(all.size(), before);
  EXPECT_NE(std::find(all.begin(), all.end(), &Properties), all.end());
}

TEST_F(TEditPropertiesTest, TheErrorTextGoesThroughTheResourceStringHook) {
  EXPECT_EQ(GetEditResStringHook(), &TranslateResString);
  EXPECT_EQ(Properties.GetDefaultErrorText(), "Invalid input value. Use escape key to abandon changes");
  auto* sources = new TStringList;
  auto* translations = new TStringList;
  sources->Add("Invalid input value. Use escape key to abandon changes");
  translations->Add("输入值无效。按 Esc 键放弃修改");
  SetResStringTranslations(sources, translations);
  EXPECT_EQ(Properties.GetDefaultErrorText(), "输入值无效。按 Esc 键放弃修改");
  SetResStringTranslations(nullptr, nullptr);
}

TEST(TEditUtilsTest, SmallRoutines) {
  for (char16_t c : {0, 9, 10, 12, 13, 32}) EXPECT_TRUE(IsBlankChar(c)) << int(c);
  for (char16_t c : {11, int('a'), 0x3000}) EXPECT_FALSE(IsBlankChar(c)) << int(c);
  EXPECT_EQ(MouseButtonToShift(mbRight), TShiftState{ssRight});
  EXPECT_EQ(EditMouseButtonToShift(embNone), TShiftState{});
  EXPECT_EQ(EditMouseButtonToShift(embMiddle), TShiftState{ssMiddle});
  TSize size{3, 9};
  EnlargeSize(size, TSize{5, 2});
  EXPECT_EQ(size.cx, 5);
  EXPECT_EQ(size.cy, 9);
  EXPECT_TRUE(VarEqualsWithType(Variant(1), Variant(1)));
  EXPECT_FALSE(VarEqualsWithType(Variant(1), Variant(String("1"))));
  TqvRegion empty, box(0, 0, 4, 4);
  EXPECT_TRUE(IsRegionEmpty(empty));
  CombineRegionsOr(empty, box);
  EXPECT_FALSE(IsRegionEmpty(empty));
}

}  // namespace
