// A report stored in its form's description, as the program's screens keep their order notices:
// the report's objects are the form's children, and its dataset list is the "Datasets" extra
// naming the form's report dataset.
#include <gtest/gtest.h>

#include <memory>

#include "ReportTestObjects.h"
#include "platform/classes/Filer.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassReport.h"

namespace {

// Writes its components as a form does: those without a parent of their own.
class TNoticeForm : public TComponent {
  VCL_DECLARE_CLASS(TNoticeForm, TComponent)
public:
  using TComponent::TComponent;
  void GetChildren(TGetChildProc Proc, TComponent* Root) override {
    for (Integer i = 0; i < GetComponentCount(); ++i)
      if (!GetComponent(i)->HasParent()) Proc(GetComponent(i));
  }
};
VCL_IMPLEMENT_CLASS(TNoticeForm)

const char* const kNotice =
    "object NoticeForm: TNoticeForm\n"
    "  object qelDBDataset1: TqelDBDataset\n"
    "    UserName = 'qelDBDataset1'\n"
    "    FieldAliases.Strings = (\n"
    "      '\xE9\x9B\xB6\xE4\xBB\xB6\xE5\x9B\xBE\xE5\x8F\xB7=\xE9\x9B\xB6\xE4\xBB\xB6\xE5\x9B\xBE\xE5\x8F\xB7'\n"
    "      '\xE5\x8D\x95\xE4\xBB\xB7=\xE5\x8D\x95\xE4\xBB\xB7')\n"
    "  end\n"
    "  object qelReport1: TqelReport\n"
    "    Datasets = <\n"
    "      item\n"
    "        DataSet = qelDBDataset1\n"
    "        DataSetName = 'qelDBDataset1'\n"
    "      end>\n"
    "    object Page1: TTestPage\n"
    "      Width = 1122.51968503937\n"
    "      object PageHeader1: TTestBand\n"
    "        Top = 18.89765\n"
    "        object Memo27: TTestMemo\n"
    "          Left = 302.3624\n"
    "          Caption = '\xE6\x9F\x90\xE6\x9F\x90\xE6\x9C\xBA\xE6\xA2\xB0\xE5\x8E\x82'\n"
    "        end\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "end\n";

TEST(qelFormDescriptionTest, TheOrderNoticeIsReadIntoItsForm) {
  RegisterTestObjects();
  RegisterClasses({TNoticeForm::StaticClass(), TqelDBDataset::StaticClass()});
  auto form = std::unique_ptr<TComponent>(CreateComponentFromText(kNotice, nullptr));
  auto* report = dynamic_cast<TqelReport*>(form->FindComponent("qelReport1"));
  auto* ds = dynamic_cast<TqelDBDataset*>(form->FindComponent("qelDBDataset1"));
  ASSERT_NE(report, nullptr);
  ASSERT_NE(ds, nullptr);
  auto* memo = dynamic_cast<TTestMemo*>(report->FindObject("memo27"));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->GetName(), "Memo27");
  EXPECT_EQ(memo->GetOwner(), report);
  EXPECT_EQ(memo->GetParent()->GetName(), "PageHeader1");
  EXPECT_DOUBLE_EQ(memo->GetAbsTop(), 18.89765);
  EXPECT_EQ(memo->GetCaption(), "\xE6\x9F\x90\xE6\x9F\x90\xE6\x9C\xBA\xE6\xA2\xB0\xE5\x8E\x82");
  ASSERT_EQ(report->GetDataSets()->GetCount(), 1);
  EXPECT_EQ(report->GetDataSets()->GetItems(0)->GetDataSet(), ds);
  EXPECT_EQ(report->GetDataSets()->Find("QELDBDATASET1")->GetDataSet(), ds);
  EXPECT_EQ(ds->FieldsCount(), 2);
  // Written back, the form keeps its objects and its dataset list.
  const String written = WriteComponentToText(form.get());
  EXPECT_NE(written.find("    Datasets = <\n      item\n        DataSet = qelDBDataset1\n"), String::npos);
  form.reset();
  auto again = std::unique_ptr<TComponent>(CreateComponentFromText(written, nullptr));
  EXPECT_EQ(WriteComponentToText(again.get()), written);
}

}  // namespace
