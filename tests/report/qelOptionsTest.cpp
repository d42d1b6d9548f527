// Variables, options and styles of a report, and how they are stored with its design.
#include <gtest/gtest.h>

#include "ReportTestObjects.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TestExpect.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassVariables.h"
#include "report/qelClassOptions.h"
#include "report/qelClassStyles.h"
#include "report/qelClassPages.h"
#include "report/qelClassViews.h"
#include "report/qelClassReport.h"

namespace {

TEST(qelVariablesTest, LookupsTakeTheFirstMatchIgnoringCase) {
  TqelVariables vars;
  EXPECT_TRUE(VarIsNull(vars.GetVariable("Total")));
  vars.SetVariable("Total", 1);
  vars.SetVariable("total", 2);
  EXPECT_EQ(vars.GetCount(), 1);
  EXPECT_EQ(vars.GetItems(0)->GetName(), "Total");
  EXPECT_EQ(vars.GetVariable("TOTAL").AsInteger(), 2);
  TqelVariable* second = vars.Add();
  second->SetName("TOTAL");
  EXPECT_TRUE(VarIsNull(second->GetValue()));
  EXPECT_EQ(vars.IndexOf("total"), 0);
  // Assigning something else than a variable leaves it as it is.
  TqelStyles styles(nullptr);
  second->Assign(styles.Add());
  EXPECT_EQ(second->GetName(), "TOTAL");
  second->Assign(vars.GetItems(0));
  EXPECT_EQ(second->GetValue().AsInteger(), 2);
}

TEST(qelVariablesTest, ArrayKeysAreTheirText) {
  TqelArray array;
  array.SetVariable(1, "one");
  array.SetVariable("1", "uno");
  EXPECT_EQ(array.GetCount(), 1);
  EXPECT_EQ(array.GetVariable(1).AsString(), "uno");
  EXPECT_TRUE(VarIsNull(array.GetVariable(2)));
  qelGlobalVariables()->SetVariable("CopyName0", "Original");
  EXPECT_EQ(qelGlobalVariables()->GetVariable("copyname0").AsString(), "Original");
}

TEST(qelOptionsTest, ClearResetsOnlyPartOfTheOptions) {
  TqelReport report(nullptr);
  report.GetEngineOptions()->SetPrintIfEmpty(false);
  report.GetEngineOptions()->SetMaxMemSize(64);
  report.GetEngineOptions()->SetConvertNulls(false);
  report.GetEngineOptions()->SetDoublePass(true);
  report.GetPreviewOptions()->SetZoom(2);
  report.GetPreviewOptions()->SetOutlineWidth(300);
  report.GetPrintOptions()->SetCopies(3);
  report.GetReportOptions()->SetAuthor("张三");
  report.GetVariables()->SetVariable("x", 1);
  report.GetStyles()->Add()->SetName("Title");
  report.Clear();
  EXPECT_FALSE(report.GetEngineOptions()->IsPrintIfEmpty());
  EXPECT_EQ(report.GetEngineOptions()->GetMaxMemSize(), 64);
  EXPECT_TRUE(report.GetEngineOptions()->IsConvertNulls());
  EXPECT_FALSE(report.GetEngineOptions()->IsDoublePass());
  EXPECT_DOUBLE_EQ(report.GetPreviewOptions()->GetZoom(), 2);
  EXPECT_EQ(report.GetPreviewOptions()->GetOutlineWidth(), 120);
  EXPECT_EQ(report.GetPrintOptions()->GetCopies(), 1);
  EXPECT_EQ(report.GetPrintOptions()->GetPrinter(), "Default");
  EXPECT_EQ(report.GetReportOptions()->GetAuthor(), "");
  EXPECT_EQ(report.GetVariables()->GetCount(), 0);
  EXPECT_EQ(report.GetStyles()->GetCount(), 0);
}

TEST(qelOptionsTest, AssigningEngineOptionsLeavesTheRunSettings) {
  TqelReport a(nullptr), b(nullptr);
  b.GetEngineOptions()->SetRestoreAfterBuild(false);
  b.GetEngineOptions()->SetThreadSafeMode(true);
  b.GetEngineOptions()->SetTempDir("/tmp/x");
  a.SetEngineOptions(b.GetEngineOptions());
  EXPECT_TRUE(a.GetEngineOptions()->IsRestoreAfterBuild());
  EXPECT_FALSE(a.GetEngineOptions()->IsThreadSafeMode());
  EXPECT_EQ(a.GetEngineOptions()->GetTempDir(), "/tmp/x");
  TqelEngineOptions* options = a.GetEngineOptions();
  options->SetNewSilentMode(simReThrow);
  EXPECT_FALSE(options->IsSilentMode());
  options->SetSilentMode(false);
  EXPECT_EQ(options->GetNewSilentMode(), simMessageBoxes);
  options->SetSilentMode(true);
  EXPECT_EQ(options->GetNewSilentMode(), simSilent);
  EXPECT_EQ(TqelPreviewOptions().GetButtons().Bits(), 4095u);
}

TEST(qelOptionsTest, StyleNamesAreUnique) {
  TqelStyles styles(nullptr);
  TqelStyleItem* title = styles.Add();
  title->SetName("Title");
  TqelStyleItem* body = styles.Add();
  body->SetName("Body");
  EXPECT_RAISES(body->SetName("TITLE"), EStringListError, "Duplicate name");
  EXPECT_EQ(body->GetName(), "Body");
  EXPECT_EQ(styles.Find("body"), body);
  EXPECT_EQ(body->GetColor(), clTransparent);
  body->SetColor(clRed);
  title->Assign(body);
  EXPECT_EQ(title->GetName(), "Body");
  EXPECT_EQ(title->GetColor(), clRed);
}

TEST(qelOptionsTest, VariablesStylesAndDatasetsTravelWithTheDesign) {
  RegisterTestObjects();
  TComponent form(nullptr);
  auto* report = new TqelReport(&form);
  auto* ds = new TqelUserDataSet(&form);
  ds->SetName("qelDBDataset1");
  report->GetDataSets()->Add()->SetDataSet(ds);
  report->GetVariables()->SetVariable("标题", "外协加工单");
  report->GetVariables()->SetVariable("Count", 3);
  TqelStyleItem* style = report->GetStyles()->Add();
  style->SetName("Header");
  style->SetColor(clYellow);
  style->GetFont()->SetName("黑体");
  style->GetFrame()->SetTyp(TqelFrameTypes() << ftTop << ftBottom);
  style->GetFrame()->SetWidth(2);
  style->GetFrame()->GetBottomLine()->SetStyle(fsDouble);
  auto* page = new TTestPage(report);
  page->SetName("Page1");
  // Every design read has its data page.
  report->EnsureDataPage();
  TStringStream first;
  report->SaveToStream(&first);
  EXPECT_NE(first.GetDataString().find(" PropData=\""), String::npos);

  auto* loaded = new TqelReport(&form);
  first.SetPosition(0);
  loaded->LoadFromStream(&first);
  EXPECT_EQ(loaded->GetErrors()->GetCount(), 0) << loaded->GetErrors()->GetText();
  ASSERT_EQ(loaded->GetDataSets()->GetCount(), 1);
  EXPECT_EQ(loaded->GetDataSets()->GetItems(0)->GetDataSet(), ds);
  EXPECT_EQ(loaded->GetVariables()->GetVariable("标题").AsString(), "外协加工单");
  EXPECT_EQ(loaded->GetVariables()->GetVariable("count").AsString(), "3");
  ASSERT_EQ(loaded->GetStyles()->GetCount(), 1);
  EXPECT_EQ(loaded->GetStyles()->GetItems(0)->GetColor(), clYellow);
  EXPECT_EQ(loaded->GetStyles()->GetItems(0)->GetFont()->GetName(), "黑体");
  TqelFrame* frame = loaded->GetStyles()->GetItems(0)->GetFrame();
  EXPECT_TRUE(frame->GetTyp() == (TqelFrameTypes() << ftTop << ftBottom));
  EXPECT_EQ(frame->GetTopLine()->GetWidth(), 2);
  EXPECT_EQ(frame->GetTopLine()->GetStyle(), fsSolid);
  EXPECT_EQ(frame->GetBottomLine()->GetStyle(), fsDouble);
  TqelStyleItem copy(nullptr);
  copy.Assign(loaded->GetStyles()->GetItems(0));
  EXPECT_EQ(copy.GetFrame()->GetBottomLine()->GetStyle(), fsDouble);
  EXPECT_EQ(copy.GetName(), "Header");
  EXPECT_NE(loaded->FindObject("page1"), nullptr);
  TStringStream second;
  loaded->SaveToStream(&second);
  EXPECT_EQ(second.GetDataString(), first.GetDataString());
}

}  // namespace
