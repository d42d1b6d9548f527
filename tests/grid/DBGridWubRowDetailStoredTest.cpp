// Controls a form stores on a grid's row detail panel: written as the grid's child together with
// the panel's container, read back onto the grid's own container, bound to their fields and shown
// when the panel opens.

#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/Filer.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Forms.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubPanels.h"

namespace {

const char* const kLinesForm =
    "object LinesForm: TForm\n"
    "  Width = 360\n"
    "  Height = 280\n"
    "  object LinesSource: TDataSource\n"
    "  end\n"
    "  object LinesGrid: TDBGridWub\n"
    "    Width = 340\n"
    "    Height = 240\n"
    "    DataSource = LinesSource\n"
    "    RowDetailPanel.Active = True\n"
    "    RowDetailPanel.Height = 60\n"
    "    object RowDetailData: TRowDetailPanelControlWub\n"
    "      object NameEdit: TDBEdit\n"
    "        Left = 8\n"
    "        Top = 8\n"
    "        Width = 120\n"
    "        Height = 21\n"
    "        DataField = 'name'\n"
    "        DataSource = LinesSource\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "end\n";

class DBGridWubRowDetailStoredTest : public GridFormTest {
protected:
  std::unique_ptr<TComponent> Read;
  TDBGridWub* LinesGrid = nullptr;
  TDBEdit* NameEdit = nullptr;

  void ReadForm(const String& Text) {
    RegisterDBGridWubClasses();
    Read.reset(CreateComponentFromText(Text, nullptr));
    LinesGrid = dynamic_cast<TDBGridWub*>(Read->FindComponent("LinesGrid"));
    NameEdit = dynamic_cast<TDBEdit*>(Read->FindComponent("NameEdit"));
  }
  Integer PanelContainers() {
    Integer count = 0;
    for (Integer i = 0; i < LinesGrid->GetControlCount(); ++i)
      if (dynamic_cast<TRowDetailPanelControlWub*>(LinesGrid->GetControl(i))) ++count;
    return count;
  }
};

TEST_F(DBGridWubRowDetailStoredTest, ControlsOnThePanelReadBackBoundAndShowWhenItOpens) {
  ReadForm(kLinesForm);
  ASSERT_TRUE(LinesGrid && NameEdit);
  EXPECT_EQ(NameEdit->GetParent(), LinesGrid->GetRowDetailControl()) << "on the grid's own container";
  EXPECT_EQ(NameEdit->GetOwner(), Read.get()) << "the form's component, as the form placed it";
  EXPECT_EQ(PanelContainers(), 1);

  Orders.AddLines(3);
  Query = Orders.Query("SELECT id, code, name FROM lines ORDER BY id");
  Query->Open();
  static_cast<TDataSource*>(Read->FindComponent("LinesSource"))->SetDataSet(Query);
  auto* form = static_cast<TForm*>(Read.get());
  form->Show();
  Pump();
  EXPECT_FALSE(IsWindowVisible(NameEdit->GetHandle())) << "closed until it opens";
  LinesGrid->SetFocus();
  InjectKey(VK_CONTROL, true);
  Key(VK_DOWN);
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_TRUE(IsWindowVisible(NameEdit->GetHandle()));
  EXPECT_EQ(NameEdit->GetText(), "Part 1");
}

TEST_F(DBGridWubRowDetailStoredTest, TheGridWritesItsPanelWithItsControls) {
  ReadForm(kLinesForm);
  const String written = WriteComponentToText(Read.get());
  EXPECT_NE(written.find("object RowDetailData: TRowDetailPanelControlWub"), String::npos) << written;
  ReadForm(written);
  ASSERT_TRUE(LinesGrid && NameEdit);
  EXPECT_EQ(NameEdit->GetParent(), LinesGrid->GetRowDetailControl());
  EXPECT_EQ(PanelContainers(), 1);

  // An empty panel is not written.
  delete NameEdit;
  EXPECT_EQ(WriteComponentToText(Read.get()).find("RowDetailData"), String::npos);
}

// The panel's colour comes back from the stream also when it equals the grid's changed FixedColor.
TEST_F(DBGridWubRowDetailStoredTest, ThePanelsColourReadsBackWhateverTheFixedColour) {
  ReadForm(kLinesForm);
  ASSERT_TRUE(LinesGrid);
  struct Case {
    TColor Fixed, Panel;
  } cases[] = {{clYellow, clYellow}, {clYellow, clBtnFace}, {clBtnFace, clAqua}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Panel);
    LinesGrid->SetFixedColor(c.Fixed);
    LinesGrid->GetRowDetailPanel()->SetColor(c.Panel);
    ReadForm(WriteComponentToText(Read.get()));
    ASSERT_TRUE(LinesGrid);
    EXPECT_EQ(LinesGrid->GetFixedColor(), c.Fixed);
    EXPECT_EQ(LinesGrid->GetRowDetailPanel()->GetColor(), c.Panel);
  }
}

}  // namespace
