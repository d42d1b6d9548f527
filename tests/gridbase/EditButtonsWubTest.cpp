#include <gtest/gtest.h>

#include "grid/base/EditButtonsWub.h"

namespace {

bool Stored(TObject* o, const char* name) { return IsStoredProp(o, RequirePropInfo(o, name)); }
bool AtDefault(TObject* o, const char* name) { return IsDefaultPropValue(o, RequirePropInfo(o, name)); }

TEST(WubEditButtons, DefaultsOfTheButtonAndItsVariants) {
  TEditButtonsWub plain(nullptr, TEditButtonWub::StaticClass());
  TEditButtonWub* b = plain.Add();
  EXPECT_TRUE(b->GetEnabled());
  EXPECT_FALSE(b->GetVisible());
  EXPECT_EQ(b->GetShortCut(), 0);
  EXPECT_EQ(b->GetNumGlyphs(), 1);
  EXPECT_EQ(b->GetStyle(), ebsDropDownWub);
  EXPECT_TRUE(b->GetGlyph()->GetTransparent());
  TEditButtonsWub dropDowns(nullptr, TDropDownEditButtonWub::StaticClass());
  TEditButtonWub* d = dropDowns.Add();
  EXPECT_EQ(d->GetShortCut(), kAltDownShortCutWub);
  EXPECT_EQ(ShortCutToText(d->GetShortCut()), "Alt+Down");
  EXPECT_TRUE(AtDefault(d, "ShortCut")) << "a description without the entry gives Alt+Down";
  EXPECT_FALSE(d->GetVisible());
  TVisibleEditButtonWub v(static_cast<TWinControl*>(nullptr));
  EXPECT_TRUE(v.GetVisible());
  EXPECT_TRUE(AtDefault(&v, "Visible"));
  EXPECT_EQ(v.GetShortCut(), kAltDownShortCutWub);
}

TEST(WubEditButtons, SettersKeepTheirRangesAndReportChanges) {
  TEditButtonsWub buttons(nullptr, TEditButtonWub::StaticClass());
  std::vector<TCollectionItem*> updates;
  buttons.SetOnInternalUpdate(
      TEvent<void(TCollectionItem*)>::FromFunction([&](TCollectionItem* i) { updates.push_back(i); }));
  TEditButtonWub* b = buttons.Add();
  updates.clear();
  struct Case {
    Integer set, stored;
  } cases[] = {{0, 1}, {-3, 1}, {2, 2}, {4, 4}, {9, 4}};
  for (const Case& c : cases) {
    b->SetNumGlyphs(c.set);
    EXPECT_EQ(b->GetNumGlyphs(), c.stored) << c.set;
  }
  EXPECT_EQ(updates.size(), 2u) << "only 2 and 4 change the value";
  updates.clear();
  b->SetStyle(ebsUpDownWub);
  b->SetStyle(ebsUpDownWub);
  b->SetHint("Pick a supplier");
  b->SetWidth(18);
  b->SetGlyph(b->GetGlyph());            // a picture is always a change
  b->SetShortCut(TextToShortCut("F4"));  // a plain field
  EXPECT_EQ(updates, (std::vector<TCollectionItem*>{b, b, b, b}));
  // A button of an editor tells the editor instead.
  TEditButtonWub own(static_cast<TWinControl*>(nullptr));
  int heard = 0;
  own.SetOnInternalChange(TNotifyEvent::FromFunction([&](TObject* s) { heard += s == &own; }));
  own.SetEnabled(false);
  own.SetVisible(true);
  EXPECT_EQ(heard, 2);
}

TEST(WubEditButtons, AssignCopiesEverything) {
  TEditButtonWub a(static_cast<TWinControl*>(nullptr)), b(static_cast<TWinControl*>(nullptr));
  a.SetStyle(ebsEllipsisWub);
  a.SetHint("…");
  a.SetNumGlyphs(2);
  a.SetShortCut(TextToShortCut("Ctrl+Enter"));
  a.SetVisible(true);
  a.SetWidth(21);
  a.SetEnabled(false);
  a.GetGlyph()->SetSize(4, 3);
  int clicks = 0;
  a.SetOnClick(TButtonClickEventWub::FromFunction([&](TObject*, bool&) { ++clicks; }));
  b.Assign(&a);
  EXPECT_EQ(b.GetStyle(), ebsEllipsisWub);
  EXPECT_EQ(b.GetHint(), "…");
  EXPECT_EQ(b.GetNumGlyphs(), 2);
  EXPECT_EQ(b.GetShortCut(), a.GetShortCut());
  EXPECT_TRUE(b.GetVisible());
  EXPECT_EQ(b.GetWidth(), 21);
  EXPECT_FALSE(b.GetEnabled());
  EXPECT_EQ(b.GetGlyph()->GetWidth(), 4);
  EXPECT_NE(b.GetGlyph(), a.GetGlyph()) << "the picture is copied";
  bool handled = false;
  b.HandleClick(&b, handled);
  EXPECT_EQ(clicks, 1);
}

TEST(WubEditButtons, AnActionGivesItsValuesAndLinkedValuesAreNotStored) {
  TActionList list(nullptr);
  TAction action(nullptr);
  action.SetActionList(&list);
  action.SetHint("Choose");
  action.SetShortCut(TextToShortCut("F4"));
  TEditButtonsWub buttons(nullptr, TEditButtonWub::StaticClass());
  TEditButtonWub* b = buttons.Add();
  b->SetAction(&action);
  EXPECT_EQ(b->GetAction(), &action);
  EXPECT_EQ(b->GetHint(), "Choose");
  EXPECT_EQ(b->GetShortCut(), TextToShortCut("F4"));
  EXPECT_TRUE(b->GetVisible()) << "the action is visible";
  EXPECT_FALSE(Stored(b, "Hint")) << "the same hint as the action";
  EXPECT_FALSE(Stored(b, "ShortCut"));
  action.SetHint("Choose a supplier");
  EXPECT_EQ(b->GetHint(), "Choose a supplier") << "a linked hint follows";
  b->SetHint("Mine");
  EXPECT_TRUE(Stored(b, "Hint")) << "a hint of its own is stored";
  action.SetHint("Another");
  EXPECT_EQ(b->GetHint(), "Mine") << "and no longer follows";
  action.SetEnabled(false);
  EXPECT_FALSE(b->GetEnabled());
  b->SetAction(nullptr);
  EXPECT_EQ(b->GetAction(), nullptr);
  EXPECT_TRUE(Stored(b, "Enabled"));
}

TEST(WubEditButtons, AClickRunsTheActionForTheEditorUnlessHandled) {
  TAction action(nullptr);
  int runs = 0;
  action.SetOnExecute(TNotifyEvent::FromFunction([&](TObject*) { ++runs; }));
  TEditButtonWub b(static_cast<TWinControl*>(nullptr));
  bool handled = false;
  b.HandleClick(&b, handled);
  EXPECT_FALSE(handled) << "no handler, no action";
  b.SetAction(&action);
  b.HandleClick(&b, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(runs, 1);
  b.SetOnClick(TButtonClickEventWub::FromFunction([&](TObject*, bool& h) { h = false; }));
  handled = false;
  b.HandleClick(&b, handled);
  EXPECT_EQ(runs, 1) << "the handler replaces the action";
  EXPECT_FALSE(handled);
  b.SetAction(nullptr);
}

// An action freed while a button follows it runs no more, and the click is left to the editor.
TEST(WubEditButtons, AClickAfterTheActionWasFreedIsNotHandled) {
  TEditButtonWub b(static_cast<TWinControl*>(nullptr));
  int runs = 0;
  auto* action = new TAction(nullptr);
  action->SetOnExecute(TNotifyEvent::FromFunction([&](TObject*) { ++runs; }));
  b.SetAction(action);
  delete action;
  EXPECT_EQ(b.GetAction(), nullptr);
  bool handled = false;
  b.HandleClick(&b, handled);
  EXPECT_FALSE(handled);
  EXPECT_EQ(runs, 0);
}

}  // namespace
