#include <gtest/gtest.h>

#include <functional>

#include "ReportTestObjects.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/testing/TestExpect.h"
#include "report/qelClassComponents.h"
#include "report/qelClassPages.h"
#include "report/qelClassViews.h"
#include "report/qelClassReport.h"
#include "report/qelClassDialogPage.h"

namespace {

class qelClassTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterTestObjects();
    report = new TqelReport(nullptr);
    page = new TTestPage(report);
    page->SetName("Page1");
    band = new TTestBand(page);
    band->SetName("Band1");
    band->SetBounds(0, 40, 700, 30);
    memo = new TTestMemo(band);
    memo->SetName("Memo27");
  }
  void TearDown() override { delete report; }

  std::vector<String> Names(const std::vector<TqelComponent*>& objects) {
    std::vector<String> names;
    for (TqelComponent* o : objects) names.push_back(o->GetName());
    return names;
  }

  TqelReport* report;
  TTestPage* page;
  TTestBand* band;
  TTestMemo* memo;
};

TEST_F(qelClassTest, TheReportOwnsWhatItsObjectsParent) {
  auto* view = new TTestView(band);
  EXPECT_EQ(view->GetOwner(), report);
  EXPECT_EQ(view->GetParent(), band);
  EXPECT_EQ(band->GetObjects().back(), view);
  EXPECT_EQ(view->GetReport(), report);
  EXPECT_EQ(report->GetReport(), report);
  // A report object made with another owner keeps it.
  TComponent form(nullptr);
  TTestView loose(&form);
  EXPECT_EQ(loose.GetOwner(), &form);
  EXPECT_EQ(loose.GetParent(), nullptr);
}

TEST_F(qelClassTest, AnObjectFindsItsReportAgainAfterItOrAnAncestorMoved) {
  auto* view = new TTestView(band);
  EXPECT_EQ(view->GetReport(), report);
  // The band taken out of the report, then put on a page of another report, takes the view along.
  band->SetParent(nullptr);
  EXPECT_EQ(view->GetReport(), nullptr);
  EXPECT_EQ(memo->GetReport(), nullptr);
  TqelReport other(nullptr);
  auto* otherPage = new TTestPage(&other);
  band->SetParent(otherPage);
  EXPECT_EQ(view->GetReport(), &other);
  // The view alone moved back; then the band too.
  view->SetParent(page);
  EXPECT_EQ(view->GetReport(), report);
  EXPECT_EQ(memo->GetReport(), &other);
  band->SetParent(page);
  EXPECT_EQ(memo->GetReport(), report);
  EXPECT_EQ(report->GetReport(), report);
  EXPECT_EQ(other.GetReport(), &other);
}

TEST_F(qelClassTest, EveryFontValueThatDiffersAloneIsStored) {
  struct TCase {
    const char* Stored;
    std::function<void(TFont*)> Change;
  } cases[] = {
      {"", [](TFont*) {}},
      {" Font.Name=\"Tahoma\"", [](TFont* f) { f->SetName("Tahoma"); }},
      {" Font.Size=\"12\"", [](TFont* f) { f->SetSize(12); }},
      {" Font.Color=\"255\"", [](TFont* f) { f->SetColor(clRed); }},
      {" Font.Style=\"2\"", [](TFont* f) { f->SetStyle(TFontStyles{fsItalic}); }},
      {" Font.Charset=\"134\"", [](TFont* f) { f->SetCharset(TFontCharset(134)); }},
  };
  TFont font;
  font.SetName("宋体");
  font.SetSize(9);
  for (const TCase& c : cases) {
    TTestMemo reference(nullptr);
    reference.SetFont(&font);
    memo->SetFont(&font);
    c.Change(memo->GetFont());
    EXPECT_EQ(memo->DiffText(&reference), c.Stored) << c.Stored;
  }
}

TEST_F(qelClassTest, EveryBoundAPrintChangedComesBack) {
  const std::function<void(TqelComponent*)> changes[] = {
      [](TqelComponent* o) { o->SetLeft(5); },
      [](TqelComponent* o) { o->SetTop(90); },
      [](TqelComponent* o) { o->SetWidth(8); },
      [](TqelComponent* o) { o->SetHeight(70); },
      [](TqelComponent* o) { o->SetBounds(1, 2, 3, 4); },
  };
  for (const auto& change : changes) {
    band->SaveState();
    change(band);
    band->RestoreState();
    EXPECT_EQ((std::vector<double>{band->GetLeft(), band->GetTop(), band->GetWidth(), band->GetHeight()}),
              (std::vector<double>{0, 40, 700, 30}));
  }
}

TEST_F(qelClassTest, AllObjectsAreDepthFirstAndFindObjectIgnoresCase) {
  auto* second = new TTestBand(page);
  second->SetName("Band2");
  auto* view = new TTestView(second);
  view->SetName("View1");
  EXPECT_EQ(Names(report->GetAllObjects()), (std::vector<String>{"Page1", "Band1", "Memo27", "Band2", "View1"}));
  EXPECT_TRUE(memo->GetAllObjects().empty());
  EXPECT_EQ(report->FindObject("memo27"), memo);
  EXPECT_EQ(report->FindObject("VIEW1"), view);
  EXPECT_EQ(report->FindObject("Nothing"), nullptr);
  // Unnamed objects share the empty name: the first in depth-first order is found.
  auto* a = new TTestView(band);
  new TTestView(second);
  EXPECT_EQ(report->FindObject(""), a);
}

TEST_F(qelClassTest, SetParentRefusesCycles) {
  auto* view = new TTestView(memo);
  EXPECT_THROW(band->SetParent(view), EInvalidOperation);
  EXPECT_THROW(band->SetParent(band), EInvalidOperation);
  EXPECT_EQ(band->GetParent(), page);
  EXPECT_EQ(view->GetParent(), memo);
  EXPECT_EQ(report->GetAllObjects().size(), 4u);
  view->SetParent(page);
  EXPECT_EQ(page->GetObjects().back(), view);
  EXPECT_TRUE(memo->GetObjects().empty());
}

TEST_F(qelClassTest, FontsAreInheritedDownTheTree) {
  auto* view = new TTestView(memo);
  auto* own = new TTestView(band);
  TFont font;
  font.SetName("Tahoma");
  own->SetFont(&font);
  EXPECT_FALSE(own->IsParentFont());
  const Integer ownSize = own->GetFont()->GetSize();
  font.SetSize(14);
  band->SetFont(&font);
  EXPECT_EQ(memo->GetFont()->GetSize(), 14);
  EXPECT_EQ(view->GetFont()->GetSize(), 14);
  EXPECT_TRUE(view->IsParentFont());
  EXPECT_EQ(own->GetFont()->GetSize(), ownSize);
  EXPECT_EQ(own->GetFont()->GetName(), "Tahoma");
  EXPECT_EQ(report->GetFont()->GetName(), "Arial");
}

TEST_F(qelClassTest, NamesAreUniqueInTheReport) {
  memo->SetName("MEMO27");
  EXPECT_EQ(memo->GetName(), "Memo27");
  EXPECT_RAISES(band->SetName("memo27"), EComponentError, "prDupl");
  EXPECT_EQ(band->GetName(), "Band1");
  memo->SetAncestor(true);
  EXPECT_RAISES(memo->SetName("Other"), EComponentError,
                "Could not rename Memo27, it was introduced in the ancestor report");
  memo->SetAncestor(false);
  auto* a = new TTestMemo(band);
  a->SetName("TestMemo1");
  auto* b = new TTestMemo(band);
  b->SetName("TestMemo3");
  auto* c = new TTestMemo(band);
  EXPECT_EQ(c->GetBaseName(), "TTestMemo");
  memo->SetName("TTestMemo1");
  c->CreateUniqueName();
  EXPECT_EQ(c->GetName(), "TTestMemo2");
}

TEST_F(qelClassTest, AbsolutePositionsAddUpTheParents) {
  page->SetBounds(10, 20, 800, 1000);
  memo->SetBounds(5, 6, 50, 20);
  EXPECT_DOUBLE_EQ(memo->GetAbsLeft(), 15);
  EXPECT_DOUBLE_EQ(memo->GetAbsTop(), 20 + 40 + 6);
  TRect r = memo->GetRealBounds();
  EXPECT_EQ(r, TRect(15, 66, 65, 86));
}

TEST_F(qelClassTest, RestrictionsHoldOnlyWhileDesigning) {
  memo->SetRestrictions(TqelRestrictions{rfDontMove, rfDontSize});
  memo->SetBounds(1, 2, 3, 4);
  EXPECT_DOUBLE_EQ(memo->GetLeft(), 1);
  memo->SetDesigning(true);
  memo->SetBounds(9, 9, 9, 9);
  EXPECT_DOUBLE_EQ(memo->GetLeft(), 1);
  EXPECT_DOUBLE_EQ(memo->GetHeight(), 4);
}

TEST_F(qelClassTest, DiffTextListsWhatDiffers) {
  memo->SetBounds(10, 20, 30, 40);
  EXPECT_EQ(memo->DiffText(memo), "");
  TTestMemo other(nullptr);
  other.SetBounds(10.00005, 20, 30, 40);
  EXPECT_EQ(memo->DiffText(&other), "");
  other.SetBounds(11, 20, 30, 40.5);
  other.SetVisible(false);
  other.SetTag(3);
  EXPECT_EQ(memo->DiffText(&other), " l=\"10\" h=\"40\" Visible=\"1\" Tag=\"0\"");
  TFont font;
  font.SetName("Tahoma");
  font.SetSize(10);
  font.SetStyle(TFontStyles{fsBold, fsUnderline});
  font.SetColor(clBlack);
  memo->SetFont(&font);
  memo->SetBounds(11, 20, 30, 40.5);
  other.SetVisible(true);
  other.SetTag(0);
  EXPECT_EQ(memo->DiffText(&other), " Font.Name=\"Tahoma\" Font.Style=\"5\" ParentFont=\"0\"");
  // A band always stores its top.
  EXPECT_EQ(band->DiffText(band), " t=\"40\"");
}

TEST_F(qelClassTest, StoredPlacesAreWrittenAsFloatToStrHoweverOftenTheyRecur) {
  // Many places, each met twice (so that some share a slot of the kept texts), then again with
  // another decimal separator.
  TTestMemo reference(nullptr);
  auto stored = [&](double Left) {
    memo->SetBounds(Left, 0, 0, 0);
    return memo->DiffText(&reference);
  };
  for (int round = 0; round < 2; ++round)
    for (int i = 1; i <= 600; ++i) {
      const double left = i * 3.7795275590551185 - 7;
      EXPECT_EQ(stored(left), " l=\"" + FloatToStr(left) + "\"") << i;
    }
  EXPECT_EQ(stored(-0.0), "");
  EXPECT_EQ(stored(12.5), " l=\"12.5\"");
  const char separator = FormatSettings.DecimalSeparator;
  auto restore = Finally([separator] { FormatSettings.DecimalSeparator = separator; });
  FormatSettings.DecimalSeparator = ',';
  EXPECT_EQ(stored(12.5), " l=\"12,5\"");
}

TEST_F(qelClassTest, AlignChildrenPlacesLeftWidthAndRightViews) {
  band->SetBounds(0, 0, 500, 30);
  auto view = [&](double left, double width, TqelAlign align) {
    auto* v = new TTestView(band);
    v->SetBounds(left, 0, width, 20);
    v->SetAlign(align);
    return v;
  };
  memo->SetBounds(0, 100, 10, 10);  // another line: not a neighbour
  TTestView* first = view(50, 40, baLeft);
  TTestView* second = view(200, 60, baLeft);
  TTestView* stretched = view(300, 10, baWidth);
  TTestView* right = view(400, 30, baRight);
  TTestView* centred = view(0, 100, baCenter);
  centred->SetTop(50);
  band->AlignChildren();
  EXPECT_DOUBLE_EQ(first->GetLeft(), 0);
  EXPECT_DOUBLE_EQ(second->GetLeft(), 40);
  EXPECT_DOUBLE_EQ(stretched->GetLeft(), 100);
  EXPECT_DOUBLE_EQ(right->GetLeft(), 470);
  EXPECT_DOUBLE_EQ(stretched->GetWidth(), 370);
  EXPECT_DOUBLE_EQ(centred->GetLeft(), 200);
}

TEST_F(qelClassTest, AssignCopiesPropertiesAndAssignAllTheTree) {
  memo->SetBounds(1, 2, 3, 4);
  memo->SetCaption("c");
  memo->SetMemoText(u"text");
  new TTestView(memo);
  TTestMemo copy(nullptr);
  new TTestView(&copy);
  copy.Assign(memo);
  EXPECT_DOUBLE_EQ(copy.GetHeight(), 4);
  EXPECT_EQ(copy.GetCaption(), "c");
  EXPECT_EQ(copy.GetMemoText(), u"text");
  EXPECT_TRUE(copy.GetObjects().empty());
  TTestPage pageCopy(nullptr);
  pageCopy.AssignAll(page);
  ASSERT_EQ(pageCopy.GetObjects().size(), 1u);
  ASSERT_EQ(pageCopy.GetObjects()[0]->GetObjects().size(), 1u);
  EXPECT_EQ(pageCopy.GetObjects()[0]->GetObjects()[0]->GetName(), "Memo27");
}

TEST_F(qelClassTest, ClearKeepsInheritedChildrenAndFreesTheRest) {
  new TTestView(page);
  page->Clear();
  EXPECT_TRUE(page->GetObjects().empty());
  EXPECT_EQ(report->GetComponentCount(), 1);
}

}  // namespace
