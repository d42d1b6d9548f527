// The order-entry form driven as a person drives it over the program's database: showing a new
// order, the checks and messages of "保存" in their order, saving in one transaction under the next
// free number, browsing, changing a saved order, deleting lines and whole orders, closing.
#include <vector>

#include "grid/data/DBGridWubInplaceEdit.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestPixels.h"
#include "tests/Screenshots.h"
#include "tests/grid/GridRowPicture.h"
#include "tests/application/ProcessInfoFixture.h"

namespace {

TEST_F(ProcessInfoTest, ShowingStartsANewOrderUnderThePeekedNumber) {
  EXPECT_EQ(Form->GetCaption(), "加工单输入");
  EXPECT_EQ(Form->GetTop(), 105);
  EXPECT_EQ(Form->GetLeft(), 130);
  EXPECT_FALSE(IsOrderEditMode());
  EXPECT_EQ(Form->Edit1->GetText(), Today(8));
  EXPECT_EQ(Form->Edit2->GetText(), "张三");
  EXPECT_TRUE(Form->qvComboBox1->Focused()) << "the company comes first";
  EXPECT_EQ(Stored("select Number from SysAddNumber"), "7") << "a peek changes nothing";
  EXPECT_EQ(Headers()->GetState(), dsInsert);
  EXPECT_EQ(Headers()->FieldByName("外协加工编号")->GetAsString(), Today(8));
  EXPECT_EQ(Lines()->GetState(), dsInsert);
  EXPECT_EQ(Lines()->FieldByName("编号")->GetAsString(), Today(8));
  EXPECT_EQ(Lines()->FieldByName("到货状况")->GetAsString(), "否");
  EXPECT_EQ(Lines()->FieldByName("发货日期")->GetAsDateTime(), Date());

  TStrings* companies = Form->qvComboBox1->GetProperties()->GetItems();
  ASSERT_EQ(companies->GetCount(), 3);
  EXPECT_EQ(companies->Get(1), "O'Brien 机加工");
  EXPECT_EQ(Form->qvComboBox1->GetProperties()->GetDropDownRows(), 16);
  TDBGridColumnsWub* columns = Form->DBGridWub1->GetColumns();
  ASSERT_EQ(columns->GetCount(), 10);
  for (Integer i = 0; i < 10; ++i) EXPECT_EQ(columns->GetItem(i)->GetWidth(), OrderLineColumnWidths[i]) << i;
  EXPECT_EQ(columns->GetItem(3)->GetPickList()->GetCount(), 16);
  EXPECT_EQ(columns->GetItem(6)->GetPickList()->GetCommaText(), "车削,镀锌,热处理");
  EXPECT_EQ(columns->GetItem(9)->GetPickList()->GetCommaText(), "一号线,二号线");
  for (Integer pick : {3, 4, 6, 9}) EXPECT_EQ(columns->GetItem(pick)->GetDropDownRows(), 16u);
  EXPECT_EQ(columns->GetItem(7)->GetTitle()->GetCaption(), "计划收货日期");
  EXPECT_EQ(columns->GetItem(1)->GetFooter()->GetValue(), "合计：");
  EXPECT_EQ(columns->GetItem(5)->GetFooter()->GetValueType(), fvtSum);
  EXPECT_TRUE(Form->DBGridWub1->GetOptions().Contains(dgEditing));

  EXPECT_FALSE(Form->ToolButton3->GetEnabled()) << "新增";
  EXPECT_FALSE(Form->ToolButton4->GetEnabled()) << "修改";
  EXPECT_FALSE(Form->ToolButton1->GetEnabled()) << "打印";
  EXPECT_FALSE(Form->ToolButton2->GetEnabled()) << "输出";
  EXPECT_FALSE(Form->BitBtn1->GetEnabled()) << "整张删除";
  EXPECT_TRUE(Form->ToolButton11->GetEnabled()) << "增行";
  EXPECT_TRUE(Form->ToolButton5->GetEnabled()) << "删  行";
  EXPECT_TRUE(Form->ToolButton13->GetEnabled()) << "选择";
  EXPECT_EQ(Form->qvComboBox1->GetText(), "");
  EXPECT_EQ(Form->Edit3->GetColor(), clBtnFace);
}

// The copy-line button carries only its picture: the glyph's sheets and lines in the middle, no
// caption beside them.
TEST_F(ProcessInfoTest, TheCopyLineButtonShowsOnlyItsPicture) {
  TBitBtn* copy = Form->BitBtn2;
  EXPECT_EQ(copy->GetCaption(), "");
  EXPECT_EQ(copy->GetGlyph()->GetWidth(), 16);
  const Integer width = copy->GetWidth(), height = copy->GetHeight();
  const std::vector<uint32_t> pixels = WindowPixels(copy->GetHandle(), RECT{0, 0, width, height});
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x2F6DB5u), 5 + 5 + 4) << "the front sheet's three lines";
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFF00FFu), 0) << "the glyph's background is transparent";
  // Inside the frame, beside the glyph, only the button's face: no letters.
  const auto ink = [](uint32_t p) { return (p >> 16 & 0xFF) < 0xA0 && (p >> 8 & 0xFF) < 0xA0 && (p & 0xFF) < 0xA0; };
  Integer letters = 0;
  for (Integer y = 3; y < height - 3; ++y)
    for (Integer x = 3; x < width - 3; ++x)
      if ((x < width / 2 - 10 || x >= width / 2 + 10) && ink(pixels[size_t(y * width + x)])) ++letters;
  EXPECT_EQ(letters, 0);
}

// A new order typed from scratch: the company chosen from its list, three lines with pick-list
// choices, the second without a quantity until the check names it.
TEST_F(ProcessInfoTest, ANewOrderTypedFromScratchIsSavedUnderTheNextNumber) {
  ChooseFirstCompany();
  EXPECT_EQ(Form->qvComboBox1->GetText(), "华东机械");
  EXPECT_EQ(GetFocus(), Form->DBGridWub1->GetHandle()) << "closing the list goes on to the lines";
  EXPECT_EQ(Form->Edit3->GetText(), "王工");
  EXPECT_EQ(Form->Edit4->GetText(), "021-5555");
  EXPECT_EQ(Form->Edit5->GetText(), "310101");

  auto typeLine = [&](const char* Drawing, const char* Name, const char* Quantity, Integer UnitDowns,
                      const char* Price) {
    Form->DBGridWub1->SetSelectedIndex(0);
    TypeText(Drawing);
    PressKey(VK_TAB);
    TypeText(Name);
    PressKey(VK_TAB);
    TypeText(Quantity);
    PressKey(VK_TAB);
    PressKey(VK_F2);
    PressKey(VK_DOWN, MK_ALT);  // 单位's list, nothing chosen: the first Down takes the first unit
    for (Integer i = 0; i < UnitDowns; ++i) PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    PressKey(VK_TAB);
    TypeText(Price);
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    PressKey(VK_F2);
    PressKey(VK_DOWN, MK_ALT);  // 加工内容's list
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    PressKey(VK_TAB);
    Pump();
  };
  typeLine("A-100", "轴", "2", 2, "12.5");
  ClickOn(Form->ToolButton11);
  typeLine("A-200", "齿轮", "", 3, "30");
  ClickOn(Form->ToolButton11);
  typeLine("A-300", "轴套", "10", 1, "1.75");

  Script->ClickMessageBox(IDOK);
  ClickOn(Form->ToolButton6);
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, "表格第2行数量不能为0！");
  EXPECT_EQ(Stored("select count(*) from 外协加工编号"), "2") << "nothing saved";
  EXPECT_EQ(Stored("select Number from SysAddNumber"), "7");

  ASSERT_TRUE(Lines()->Locate("零件图号", "A-200", {}));
  Form->DBGridWub1->SetSelectedIndex(2);
  Form->DBGridWub1->SetFocus();
  TypeText("4");
  PressKey(VK_TAB);
  Pump();
  PressKey(VK_UP);
  EXPECT_EQ(Form->DBGridWub1->FooterValueText(0, Form->DBGridWub1->GetColumns()->GetItem(5)), "162.5")
      << "25 + 120 + 17.5, once the line is left";

  Script->ClickMessageBox(IDOK);
  ClickOn(Form->ToolButton6);
  ASSERT_EQ(Script->GetBoxes().size(), 2u);
  EXPECT_EQ(Script->GetBoxes()[1].Text, SavedText);
  EXPECT_EQ(Script->GetBoxes()[1].Caption, "系统提示");
  const String number = Today(8);
  EXPECT_EQ(Form->Edit1->GetText(), number);
  EXPECT_EQ(Stored("select Number from SysAddNumber"), "8");
  EXPECT_EQ(Stored("select 加工单位 || '/' || 制表人 from 外协加工编号 where 外协加工编号='" + number + "'"),
            "华东机械/张三");
  EXPECT_EQ(Stored("select count(*) from 外协件加工统计表 where 编号='" + number +
                   "' and 加工单位='华东机械' and 联系人='王工' and 电话='021-5555' and 身份证ID='310101' "
                   "and 制表人='张三' and date(发货日期)=date('now','localtime') and [1st到货数量]=0 and "
                   "[2nd到货数量]=0 and [3rd到货数量]=0 and 计划单价=0 and 计划总价=0 and 到货状况='否'"),
            "3");
  EXPECT_EQ(Stored("select group_concat(零件图号 || ':' || 数量 || 单位 || '×' || 单价 || '=' || 总价 || ' ' || "
                   "加工内容, ', ') from (select * from 外协件加工统计表 where 编号='" +
                   number + "' order by 序号)"),
            "A-100:2.0个×12.5=25 车削, A-200:4.0套×30=120 车削, A-300:10.0件×1.75=17.5 车削");
  EXPECT_EQ(Lines()->GetRecordCount(), 3);
  EXPECT_FALSE(Form->DBGridWub1->GetOptions().Contains(dgEditing));
  EXPECT_TRUE(Form->qvComboBox1->GetProperties()->GetReadOnly());
  EXPECT_TRUE(Form->ToolButton3->GetEnabled());
  EXPECT_FALSE(Form->ToolButton11->GetEnabled());

  ClickOn(Form->ToolButton3);
  EXPECT_EQ(Form->Edit1->GetText(), Today(9)) << "the next new order is one higher";
}

// A new order's first line starts at the drawing number, whichever cell of the last order shown
// was current: a drawing number typed after the company is chosen lands in 零件图号.
TEST_F(ProcessInfoTest, ANewOrdersFirstLineStartsAtTheDrawingNumber) {
  for (Integer lastColumn : {5, 8}) {
    SCOPED_TRACE(lastColumn);
    ClickOn(Form->ToolButton14);  // 末张
    ClickGridCell(lastColumn, Form->DBGridWub1->GetRow());
    ASSERT_EQ(Form->DBGridWub1->GetSelectedIndex(), lastColumn);
    ClickOn(Form->ToolButton3);  // 新增
    ChooseFirstCompany();
    TypeText("C-7");
    PressKey(VK_TAB);
    Pump();
    EXPECT_EQ(Lines()->FieldByName("零件图号")->GetAsString(), "C-7");
    EXPECT_TRUE(Lines()->FieldByName("总价")->IsNull());
    EXPECT_TRUE(Lines()->FieldByName("备注")->IsNull());
  }
}

// A line added with 增行 starts at the drawing number too, whichever cell of the line before was
// current: what the clerk types next is the new line's 零件图号.
TEST_F(ProcessInfoTest, AnAddedLineStartsAtTheDrawingNumber) {
  ClickOn(Form->ToolButton3);  // 新增
  ChooseFirstCompany();
  TypeText("C-7");
  for (int tab = 0; tab < 8; ++tab) PressKey(VK_TAB);  // on to 备注
  Pump();
  ASSERT_EQ(Form->DBGridWub1->GetSelectedIndex(), 8);
  ClickOn(Form->ToolButton11);  // 增行
  TypeText("C-8");
  PressKey(VK_TAB);
  Pump();
  EXPECT_EQ(Lines()->FieldByName("零件图号")->GetAsString(), "C-8");
  EXPECT_TRUE(Lines()->FieldByName("备注")->IsNull());
}

// The company is chosen from its list, never typed: whatever key is pressed in the box goes on to
// the lines and leaves the box as it was, so that no order names a company without its contact.
TEST_F(ProcessInfoTest, AKeyPressedInTheCompanyBoxGoesOnToTheLines) {
  struct TCase {
    const char* Text;
    UINT Vk;
  };
  for (const TCase& c : {TCase{"华", 0}, TCase{"O", 0}, TCase{nullptr, VK_RETURN}, TCase{nullptr, VK_BACK}}) {
    Form->qvComboBox1->SetText("华南铸造");
    Form->qvComboBox1->SetFocus();
    ASSERT_TRUE(Form->qvComboBox1->Focused());
    if (c.Text)
      TypeText(c.Text);
    else
      PressKey(c.Vk);
    Pump();
    const String key = c.Text ? String(c.Text) : IntToStr(Integer(c.Vk));
    EXPECT_EQ(GetFocus(), Form->DBGridWub1->GetHandle()) << key;
    EXPECT_EQ(Form->qvComboBox1->GetText(), "华南铸造") << key;
    EXPECT_EQ(Form->Edit3->GetText(), "李工") << key;
    EXPECT_EQ(Lines()->FieldByName("零件图号")->GetAsString(), "") << key << ": nor is it typed into a line";
  }
}

// The maker of a new order is the operator; only while a saved order is being changed can it be
// changed too.
TEST_F(ProcessInfoTest, TheMakerBoxIsEditableOnlyWhileASavedOrderIsChanged) {
  EXPECT_FALSE(Form->Edit2->GetEnabled()) << "a new order on showing";
  ClickOn(Form->ToolButton14);
  EXPECT_FALSE(Form->Edit2->GetEnabled()) << "browsing";
  ClickOn(Form->ToolButton3);
  EXPECT_FALSE(Form->Edit2->GetEnabled()) << "新增";
  ClickOn(Form->ToolButton14);
  ClickOn(Form->ToolButton4);
  EXPECT_TRUE(Form->Edit2->GetEnabled()) << "修改";
  Script->ClickMessageBox(IDOK);
  ClickOn(Form->ToolButton6);
  EXPECT_FALSE(Form->Edit2->GetEnabled()) << "saved";
}

// Fills the first line's quantity and chooses a company, as typing would.
class ReadyOrderTest : public ProcessInfoTest {
protected:
  void SetUp() override {
    ProcessInfoTest::SetUp();
    Lines()->FieldByName("零件图号")->SetAsString("C-1");
    Lines()->FieldByName("数量")->SetAsFloat(3);
    Form->qvComboBox1->SetText("O'Brien 机加工");
  }
};

TEST_F(ProcessInfoTest, TheQuantityIsCheckedBeforeTheCompanyAndNothingIsSaved) {
  Script->ClickMessageBox(IDOK);
  Script->ClickMessageBox(IDOK);
  Form->ToolButton6Click(nullptr);
  Lines()->Edit();
  Lines()->FieldByName("数量")->SetAsFloat(0);
  Form->ToolButton6Click(nullptr);
  Lines()->Edit();
  Lines()->FieldByName("数量")->SetAsFloat(1);
  Script->ClickMessageBox(IDOK);
  Form->ToolButton6Click(nullptr);
  Pump();
  ASSERT_EQ(Script->GetBoxes().size(), 3u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, "表格第1行数量不能为0！");
  EXPECT_EQ(Script->GetBoxes()[1].Text, "表格第1行数量不能为0！") << "0 is no quantity either";
  EXPECT_EQ(Script->GetBoxes()[2].Text, MissingCompanyText);
  EXPECT_EQ(Script->GetBoxes()[2].Caption, "系统信息");
  EXPECT_EQ(Script->GetBoxes()[2].Flags & MB_ICONMASK, UINT(MB_ICONERROR));
  EXPECT_TRUE(Form->qvComboBox1->Focused());
  EXPECT_EQ(Stored("select count(*) from 外协加工编号"), "2");
  EXPECT_EQ(Stored("select count(*) from 外协件加工统计表"), "3");
  EXPECT_EQ(Headers()->GetState(), dsInsert) << "the order stays open for editing";
}

// Another workstation saved an order under the number this form shows: the order goes under the
// next free number, and the operator is told. The company's apostrophe reaches every line.
TEST_F(ReadyOrderTest, ANumberAnotherWorkstationTookIsNotSharedTheNextFreeOneIsUsed) {
  TADOConnection* other = Connect(Database);
  EXPECT_EQ(GetAddNumberOn(other, 1), 8);
  other->Execute("INSERT INTO 外协加工编号 (外协加工编号, 制表人, 加工单位) VALUES ('" + Today(8) +
                 "', '李四', '华南铸造')");
  EXPECT_EQ(Form->Edit1->GetText(), Today(8)) << "the number shown was peeked before";

  Script->ClickMessageBox(IDOK);
  Form->ToolButton6Click(nullptr);
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, RenumberedText(Today(8), Today(9)));
  EXPECT_EQ(Form->Edit1->GetText(), Today(9));
  EXPECT_EQ(Stored("select Number from SysAddNumber"), "9");
  EXPECT_EQ(Stored("select 加工单位 from 外协加工编号 where 外协加工编号='" + Today(8) + "'"), "华南铸造");
  EXPECT_EQ(Stored("select 加工单位 from 外协加工编号 where 外协加工编号='" + Today(9) + "'"), "O'Brien 机加工");
  EXPECT_EQ(Stored("select count(*) from 外协件加工统计表 where 编号='" + Today(8) + "'"), "0");
  EXPECT_EQ(
      Stored("select 零件图号 || '/' || 加工单位 || '/' || 联系人 from 外协件加工统计表 where 编号='" + Today(9) + "'"),
      "C-1/O'Brien 机加工/O'Neil");
  EXPECT_EQ(Lines()->FieldByName("编号")->GetAsString(), Today(9));
}

// Another workstation saved an order with its lines under the number a new order is then shown
// with: the new order starts with none of those lines, and its save leaves them where they are.
TEST_F(ProcessInfoTest, ANewOrderNeverTakesTheLinesOfAnOrderSavedUnderItsShownNumber) {
  TADOConnection* other = Connect(Database);
  other->Execute("INSERT INTO 外协加工编号 (外协加工编号, 制表人, 加工单位) VALUES ('" + Today(8) +
                 "', '李四', '华南铸造')");
  other->Execute("INSERT INTO 外协件加工统计表 (编号, 零件图号, 数量, 加工单位, 制表人) VALUES ('" + Today(8) +
                 "', 'OLD-1', 1, '华南铸造', '李四'), ('" + Today(8) + "', 'OLD-2', 2, '华南铸造', '李四')");
  Form->ToolButton3Click(nullptr);
  EXPECT_EQ(Form->Edit1->GetText(), Today(8)) << "the counter still says 7";
  EXPECT_EQ(Lines()->GetRecordCount(), 1) << "only the line the new order starts with";

  AddLines({"NEW-1", "NEW-2", "NEW-3"}, 5);
  Form->qvComboBox1->SetText("华东机械");
  Script->ClickMessageBox(IDOK);
  Form->ToolButton6Click(nullptr);
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, RenumberedText(Today(8), Today(9)));
  const String linesOf =
      "select group_concat(零件图号 || '/' || 加工单位 || '/' || 制表人, ',') from "
      "(select * from 外协件加工统计表 where 编号='";
  EXPECT_EQ(Stored(linesOf + Today(8) + "' order by 序号)"), "OLD-1/华南铸造/李四,OLD-2/华南铸造/李四");
  EXPECT_EQ(Stored(linesOf + Today(9) + "' order by 序号)"),
            "NEW-1/华东机械/张三,NEW-2/华东机械/张三,NEW-3/华东机械/张三");
  EXPECT_EQ(Lines()->GetRecordCount(), 3);
}

// A failure between the header and the lines leaves nothing saved and the order as it was on
// screen, ready to be saved again.
TEST_F(ReadyOrderTest, AFailureBetweenTheHeaderAndTheLinesLeavesNothingHalfSaved) {
  Execute("CREATE TRIGGER refuse_lines BEFORE INSERT ON 外协件加工统计表 BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  EXPECT_RAISES_CONTAINING(Form->ToolButton6Click(nullptr), Exception, "disk full");
  EXPECT_EQ(Stored("select count(*) from 外协加工编号"), "2");
  EXPECT_EQ(Stored("select count(*) from 外协件加工统计表"), "3");
  EXPECT_EQ(Stored("select Number from SysAddNumber"), "7");
  EXPECT_EQ(Headers()->GetState(), dsInsert);
  EXPECT_EQ(Form->Edit1->GetText(), Today(8));
  EXPECT_FALSE(IsOrderEditMode());

  Execute("DROP TRIGGER refuse_lines");
  Script->ClickMessageBox(IDOK);
  Form->ToolButton6Click(nullptr);
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, SavedText);
  EXPECT_EQ(Stored("select count(*) from 外协件加工统计表 where 编号='" + Today(8) + "' and 零件图号='C-1'"), "1");
  EXPECT_EQ(Stored("select count(*) from 外协加工编号 where 外协加工编号='" + Today(8) + "'"), "1");
}

TEST_F(ProcessInfoTest, BrowsingLeavesThePendingNewOrderAndShowsTheSavedOnes) {
  ClickOn(Form->ToolButton9);  // 上张 on the new order: the last saved one
  EXPECT_TRUE(IsOrderEditMode());
  EXPECT_EQ(Form->Edit1->GetText(), kSecondOrder);
  EXPECT_EQ(Form->qvComboBox1->GetText(), "华南铸造");
  EXPECT_EQ(Form->Edit2->GetText(), "李四");
  EXPECT_EQ(Form->Edit3->GetText(), "李工");
  EXPECT_EQ(Form->DateTimePicker1->GetDate(), EncodeDate(2024, 1, 3));
  EXPECT_EQ(Lines()->GetRecordCount(), 2);
  EXPECT_EQ(Stored("select count(*) from 外协加工编号"), "2") << "the new order was left";
  EXPECT_TRUE(Form->ToolButton4->GetEnabled());
  EXPECT_TRUE(Form->ToolButton3->GetEnabled());
  EXPECT_TRUE(Form->BitBtn1->GetEnabled());
  EXPECT_FALSE(Form->ToolButton11->GetEnabled());
  EXPECT_FALSE(Form->ToolButton13->GetEnabled());
  EXPECT_FALSE(Form->BitBtn2->GetEnabled());
  EXPECT_FALSE(Form->Edit2->GetEnabled());
  EXPECT_FALSE(Form->DBGridWub1->GetOptions().Contains(dgEditing));
  EXPECT_TRUE(Form->qvComboBox1->GetProperties()->GetReadOnly());

  ClickOn(Form->ToolButton9);
  EXPECT_EQ(Form->Edit1->GetText(), kFirstOrder);
  EXPECT_EQ(Form->Edit2->GetText(), "张三");
  ClickOn(Form->ToolButton12);  // 下张
  EXPECT_EQ(Form->Edit1->GetText(), kSecondOrder);
  ClickOn(Form->ToolButton9);
  ClickOn(Form->ToolButton14);  // 末张
  EXPECT_EQ(Form->Edit1->GetText(), kSecondOrder);
}

// Browsing to a header whose lines are gone shows its number and company over an empty list.
TEST_F(ProcessInfoTest, AHeaderWithoutLinesShowsAnEmptyLineList) {
  Execute("INSERT INTO 外协加工编号 (外协加工编号, 制表人, 加工单位) VALUES ('202401058', '张三', '华东机械')");
  ClickOn(Form->ToolButton14);
  ClickOn(Form->ToolButton3);  // 新增 reads the headers again
  ClickOn(Form->ToolButton14);
  EXPECT_EQ(Form->Edit1->GetText(), "202401058");
  EXPECT_EQ(Form->qvComboBox1->GetText(), "华东机械");
  EXPECT_TRUE(Lines()->IsEmpty());
  EXPECT_TRUE(Script->GetBoxes().empty());
}

// Changing a saved order writes the header's columns into its lines and keeps what the arrival
// query recorded; only empty arrival and planned columns start at 0.
TEST_F(ProcessInfoTest, ChangingASavedOrderKeepsItsRecordedArrivals) {
  Execute(String("UPDATE 外协件加工统计表 SET [2nd到货数量]=NULL, 计划单价=NULL WHERE 零件图号='B-2'"));
  ClickOn(Form->ToolButton14);
  ClickOn(Form->ToolButton4);  // 修改
  EXPECT_EQ(Headers()->GetState(), dsEdit);
  EXPECT_FALSE(Form->qvComboBox1->GetProperties()->GetReadOnly());
  EXPECT_FALSE(Form->ToolButton4->GetEnabled());
  EXPECT_FALSE(Form->BitBtn1->GetEnabled());
  EXPECT_TRUE(Form->DBGridWub1->GetOptions().Contains(dgEditing));
  Form->qvComboBox1->SetText("华东机械");
  EXPECT_EQ(Form->Edit3->GetText(), "王工");

  Script->ClickMessageBox(IDOK);
  ClickOn(Form->ToolButton6);
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, ChangedText);
  EXPECT_EQ(Stored("select Number from SysAddNumber"), "7") << "a saved order keeps its number";
  EXPECT_EQ(Stored(String("select 加工单位 from 外协加工编号 where 外协加工编号='") + kSecondOrder + "'"), "华东机械");
  EXPECT_EQ(Stored(String("select group_concat(零件图号 || ' ' || 加工单位 || ' ' || 联系人 || ' ' || 制表人 || ' ' || "
                          "[1st到货数量] || '+' || [2nd到货数量] || ' ' || 累计到货数量 || ' ' || 剩余累计 || ' ' || "
                          "到货状况 || ' ' || 计划单价 || ' ' || 计划总价, '; ') from (select * from 外协件加工统计表 "
                          "where 编号='") +
                   kSecondOrder + "' order by 序号)"),
            "B-1 华东机械 王工 李四 6.0+0.0 6.0 4.0 是 1.5 6.0; B-2 华东机械 王工 李四 0.0+0.0 0.0 5.0 否 0.0 0.0");
}

// The arrival query and the work-in-progress list leave out lines without a maker: a maker the
// clerk emptied while changing a saved order is refused as an empty company is, before anything
// is written, and the order is saved once a maker is typed.
TEST_F(ProcessInfoTest, AnEmptiedMakerIsRefusedBeforeAnythingIsWritten) {
  ClickOn(Form->ToolButton14);  // 末张
  ClickOn(Form->ToolButton4);   // 修改
  Form->qvComboBox1->SetText("华东机械");
  ClickOn(Form->Edit2);
  PressKey(VK_END);
  PressKey(VK_HOME, MK_SHIFT);
  PressKey(VK_DELETE);
  ASSERT_EQ(Form->Edit2->GetText(), "");
  const String stored = String(
                            "select group_concat(制表人 || ' ' || 加工单位, '; ') from (select 制表人, 加工单位 from "
                            "外协加工编号 where 外协加工编号='") +
                        kSecondOrder + "' union all select 制表人, 加工单位 from 外协件加工统计表 where 编号='" +
                        kSecondOrder + "')";
  const String before = Stored(stored);
  ASSERT_EQ(before, "李四 华南铸造; 李四 华南铸造; 李四 华南铸造");

  Script->ClickMessageBox(IDOK);
  ClickOn(Form->ToolButton6);  // 保存
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, MissingMakerText);
  EXPECT_EQ(Script->GetBoxes()[0].Caption, "系统信息");
  EXPECT_EQ(Script->GetBoxes()[0].Flags & MB_ICONMASK, UINT(MB_ICONERROR));
  EXPECT_TRUE(Form->Edit2->Focused());
  EXPECT_EQ(Stored(stored), before);
  EXPECT_EQ(Headers()->GetState(), dsEdit) << "the order stays open for editing";

  TypeText("王五");
  Script->ClickMessageBox(IDOK);
  ClickOn(Form->ToolButton6);
  ASSERT_EQ(Script->GetBoxes().size(), 2u);
  EXPECT_EQ(Script->GetBoxes()[1].Text, ChangedText);
  EXPECT_EQ(Stored(stored), "王五 华东机械; 王五 华东机械; 王五 华东机械");
}

// The order line as the over-delivery warning finds it: 数量 总价 剩余累计 两清状况.
std::vector<String>& LinesAtWarning() {
  static std::vector<String> seen;
  return seen;
}

int RecordLineAtWarning(const String& Text, const String& Caption, UINT Flags) {
  TDataSet* lines = DataModule1->ADO_process_info;
  LinesAtWarning().push_back(
      lines->FieldByName("数量")->GetAsString() + " " + lines->FieldByName("总价")->GetAsString() + " " +
      lines->FieldByName("剩余累计")->GetAsString() + " " + lines->FieldByName("两清状况")->GetAsString());
  return RecordMessage(Text, Caption, Flags);
}

// A saved line's quantity or price changed in order entry keeps what arrived for it: what is
// still outstanding, the arrival state and the settled flag follow its arrivals as the arrival
// query keeps them. B-1 was sent 10 at 3 each. A line left with more arrived than sent is an
// over-delivery: the clerk gets the arrival query's warning, the line already whole, and the
// values stay as they do there.
TEST_F(ProcessInfoTest, ChangingQuantityOrPriceOfASavedLineKeepsWhatArrived) {
  struct Case {
    int arrived;
    Integer column;  // 2 数量, 4 单价
    const char* typed;
    const char* stored;    // 数量 剩余累计 到货状况 两清状况
    const char* warnedOn;  // the line as the warning found it, or none
  };
  const Case cases[] = {
      {0, 4, "4", "10.0 10.0 否 0", nullptr},            // nothing arrived, the price only
      {6, 4, "4", "10.0 4.0 是 0", nullptr},             // part arrived
      {10, 4, "4", "10.0 0.0 是 1", nullptr},            // all arrived
      {12, 4, "4", "10.0 -2.0 是 0", "10 40 -2 False"},  // more than was sent
      {6, 2, "12", "12.0 6.0 是 0", nullptr},            // the quantity raised above what arrived
      {10, 2, "12", "12.0 2.0 是 0", nullptr},           // a settled line is outstanding again
      {6, 2, "6", "6.0 0.0 是 1", nullptr},              // lowered to what arrived
      {6, 2, "4", "4.0 -2.0 是 0", "4 12 -2 False"},     // lowered below it
  };
  ShowMessageBox = RecordLineAtWarning;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.arrived << " arrived, typed " << c.typed << " in column " << c.column);
    ShownMessages().clear();
    LinesAtWarning().clear();
    const String arrived = IntToStr(c.arrived);
    Execute("UPDATE 外协件加工统计表 SET 数量=10, 单价=3, 总价=30, [1st到货数量]=" + arrived +
            ", 累计到货数量=" + arrived + ", 剩余累计=10-" + arrived + ", 到货状况='" + (c.arrived > 0 ? "是" : "否") +
            "', 两清状况=" + (c.arrived == 10 ? "1" : "0") + " WHERE 零件图号='B-1'");
    ClickOn(Form->ToolButton14);  // 末张
    ClickOn(Form->ToolButton4);   // 修改
    ASSERT_TRUE(Lines()->Locate("零件图号", "B-1", {}));
    Pump();
    ClickGridCell(c.column, Form->DBGridWub1->GetRow());
    TypeText(c.typed);
    PressKey(VK_TAB);
    Pump();
    Script->ClickMessageBox(IDOK);
    ClickOn(Form->ToolButton6);  // 保存
    EXPECT_EQ(Stored("select 数量 || ' ' || 剩余累计 || ' ' || 到货状况 || ' ' || 两清状况 from 外协件加工统计表 "
                     "where 零件图号='B-1'"),
              c.stored);
    EXPECT_EQ(Stored("select 累计到货数量 from 外协件加工统计表 where 零件图号='B-1'"), arrived);
    if (!c.warnedOn) {
      EXPECT_TRUE(ShownMessages().empty());
      continue;
    }
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].Text, OverDeliveryText);
    EXPECT_EQ(ShownMessages()[0].Caption, OverDeliveryCaption);
    EXPECT_EQ(ShownMessages()[0].Flags, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(LinesAtWarning()[0], c.warnedOn);
  }
}

// A saved line being changed shows every cell at once, the one typed and those the data module
// computes from it, through the keys that follow and before the line is posted: B-1's 12 at 3
// each is 36 as soon as Tab leaves the quantity.
TEST_F(ProcessInfoTest, ALineBeingChangedShowsItsComputedTotalAtOnce) {
  ClickOn(Form->ToolButton14);  // 末张
  ClickOn(Form->ToolButton4);   // 修改
  ASSERT_TRUE(Lines()->Locate("零件图号", "B-1", {}));
  Pump();
  ClickGridCell(2, Form->DBGridWub1->GetRow());
  ExpectRowShownAtOnceAfterEach(Form->DBGridWub1, {
                                                      {"1", [] { TypeText("1"); }},
                                                      {"2", [] { TypeText("2"); }},
                                                      {"Tab", [] { PressKey(VK_TAB); }},
                                                      {"Tab", [] { PressKey(VK_TAB); }},
                                                      {"Tab", [] { PressKey(VK_TAB); }},
                                                  });
  EXPECT_EQ(Lines()->GetState(), dsEdit) << "the line is still being changed";
  EXPECT_EQ(Lines()->FieldByName("总价")->GetAsString(), "36");
}

// 计划收货日期's mask takes the year, the month and the day; what is typed into it is the date
// taken under either short date format, and so is the calendar's choice.
TEST_F(ProcessInfoTest, APlannedReceiveDateIsTypedOrChosenUnderEitherShortDateFormat) {
  TField* planned = Lines()->FieldByName("收货日期");
  ClickGridCell(7, Form->DBGridWub1->GetRow());
  for (const char* shortDate : {"M/d/yyyy", "yyyy/M/d"}) {
    SCOPED_TRACE(shortDate);
    FormatSettings.ShortDateFormat = shortDate;
    TypeText("20261231");
    PressKey(VK_TAB);
    Pump();
    EXPECT_EQ(planned->GetAsDateTime(), EncodeDate(2026, 12, 31));
    PressKey(VK_TAB, MK_SHIFT);
    PressKey(VK_F2);
    PressKey(VK_DOWN, MK_ALT);  // the calendar, on the cell's day
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(Form->DBGridWub1->GetInplaceEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsListVisible());
    PressKey(VK_RIGHT);
    PressKey(VK_RETURN);
    PressKey(VK_TAB);
    Pump();
    EXPECT_EQ(planned->GetAsDateTime(), EncodeDate(2027, 1, 1));
    EXPECT_TRUE(Script->GetBoxes().empty());
    EXPECT_TRUE(ShownMessages().empty());
    PressKey(VK_TAB, MK_SHIFT);
  }
}

TEST_F(ProcessInfoTest, TheLocateDialogShowsTheOrderTypedOrSaysThereIsNone) {
  Script->Answer([](HWND) {
    InjectTyping(kFirstOrder);
    InjectKeyPress(VK_RETURN);
  });
  ClickOn(Form->ToolButton7);  // 定位
  EXPECT_TRUE(IsOrderEditMode());
  EXPECT_FALSE(F_process_info_dialog->GetVisible());
  EXPECT_EQ(Form->Edit1->GetText(), kFirstOrder);
  EXPECT_EQ(Form->qvComboBox1->GetText(), "华东机械");
  EXPECT_EQ(Lines()->FieldByName("零件图号")->GetAsString(), "A-1");
  EXPECT_TRUE(Form->ToolButton4->GetEnabled());
  EXPECT_FALSE(Form->ToolButton11->GetEnabled());

  TF_process_info_dialog* dialog = F_process_info_dialog;
  dialog->Show();
  Pump();
  EXPECT_EQ(dialog->GetTop(), 177);
  EXPECT_EQ(dialog->GetLeft(), 190);
  EXPECT_EQ(dialog->GetCaption(), "定位号");
  for (const char* typed : {"", "2024'01", "999"}) {
    Script->ClickMessageBox(IDOK);
    dialog->Edit1->SetFocus();
    TypeText(typed);
    PressKey(VK_RETURN);
    Pump();
    EXPECT_TRUE(dialog->GetVisible()) << typed;
    EXPECT_EQ(dialog->Edit1->GetText(), "") << typed;
  }
  ASSERT_EQ(Script->GetBoxes().size(), 3u);
  for (const TMessageBoxContent& box : Script->GetBoxes()) {
    EXPECT_EQ(box.Text, NoSuchOrderText);
    EXPECT_EQ(box.Caption, "系统信息");
  }
  TypeText(kSecondOrder);
  PressKey(VK_RETURN);
  Pump();
  EXPECT_FALSE(dialog->GetVisible());
  EXPECT_EQ(Form->Edit1->GetText(), kSecondOrder);
}

TEST_F(ReadyOrderTest, TheCopyButtonAppendsTheLineWithoutItsQuantity) {
  Lines()->FieldByName("零件名称")->SetAsString("法兰");
  Lines()->FieldByName("单价")->SetAsFloat(4);
  Lines()->FieldByName("加工内容")->SetAsString("镀锌");
  ClickOn(Form->BitBtn2);
  EXPECT_EQ(Lines()->GetRecordCount(), 2);
  EXPECT_EQ(Lines()->GetRecNo(), 2);
  EXPECT_EQ(Lines()->FieldByName("零件图号")->GetAsString(), "C-1");
  EXPECT_EQ(Lines()->FieldByName("零件名称")->GetAsString(), "法兰");
  EXPECT_EQ(Lines()->FieldByName("加工内容")->GetAsString(), "镀锌");
  for (const char* empty : {"数量", "单价", "总价", "剩余累计"})
    EXPECT_TRUE(Lines()->FieldByName(empty)->IsNull()) << empty;
  EXPECT_EQ(Lines()->FieldByName("3rd到货数量")->GetAsFloat(), 0);
  EXPECT_EQ(Lines()->FieldByName("到货状况")->GetAsString(), "否");
  Script->ClickMessageBox(IDOK);
  ClickOn(Form->ToolButton6);
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, "表格第2行数量不能为0！");
}

// The database counts a text column's size in characters, as the grid does: a part name of 30
// Chinese characters is typed whole, the 31st is refused, and the line is saved with all 30.
TEST_F(ReadyOrderTest, ATextCellTakesAsManyChineseCharactersAsItsColumnIsWide) {
  String thirty;
  for (Integer i = 0; i < 15; ++i) thirty += "齿轮";
  Form->DBGridWub1->SetFocus();
  Form->DBGridWub1->SetSelectedIndex(1);  // 零件名称, text 30
  TypeText(thirty + "轴");
  ASSERT_TRUE(Form->DBGridWub1->GetEditorMode());
  EXPECT_EQ(Form->DBGridWub1->GetInplaceEditor()->GetText(), thirty) << "the 31st character is refused";
  PressKey(VK_TAB);
  EXPECT_EQ(Lines()->FieldByName("零件名称")->GetAsString(), thirty);
  Script->ClickMessageBox(IDOK);
  ClickOn(Form->ToolButton6);
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, SavedText);
  EXPECT_EQ(Stored("select 零件名称 from 外协件加工统计表 where 零件图号='C-1'"), thirty);
}

// "选择" opens the summary query with "复制" enabled; "复制" appends its current line.
TEST_F(ReadyOrderTest, ALineChosenInTheSummaryQueryIsAppendedWithoutItsQuantity) {
  Script->Answer([](HWND) { InjectClickOn(F_process_find->BitBtn9->GetHandle()); });
  ClickOn(Form->ToolButton13);
  EXPECT_FALSE(F_process_find->GetVisible());
  EXPECT_TRUE(F_process_find->BitBtn9->GetEnabled());
  ASSERT_EQ(Lines()->GetRecordCount(), 2);
  EXPECT_EQ(Lines()->FieldByName("零件图号")->GetAsString(), "B-2") << "the summary's last line";
  EXPECT_EQ(Lines()->FieldByName("零件名称")->GetAsString(), "轴套");
  EXPECT_EQ(Lines()->FieldByName("单位")->GetAsString(), "个");
  EXPECT_EQ(Lines()->FieldByName("单价")->GetAsFloat(), 2);
  EXPECT_EQ(Lines()->FieldByName("制表人")->GetAsString(), "张三");
  EXPECT_EQ(Lines()->FieldByName("编号")->GetAsString(), Today(8));
  for (const char* empty : {"数量", "总价", "剩余累计", "收货日期"})
    EXPECT_TRUE(Lines()->FieldByName(empty)->IsNull()) << empty;

  // A double click on a line does the same while "复制" is enabled, and nothing when it is not.
  F_process_find->Show();
  Pump();
  TDBGrid* grid = F_process_find->DBGrid1;
  TRect row = grid->CellRect(1, 1);
  DoubleClick(grid->GetHandle(), row.Left + 5, row.Top + 3);
  Pump();
  EXPECT_EQ(Lines()->GetRecordCount(), 3);
  EXPECT_EQ(Lines()->FieldByName("零件图号")->GetAsString(), "A-1");
  EXPECT_FALSE(F_process_find->GetVisible());
  F_process_find->BitBtn9->SetEnabled(false);
  F_process_find->Show();
  Pump();
  DoubleClick(grid->GetHandle(), row.Left + 5, row.Top + 3);
  Pump();
  EXPECT_EQ(Lines()->GetRecordCount(), 3);
  EXPECT_TRUE(F_process_find->GetVisible());
}

TEST_F(ProcessInfoTest, DeletingTheWholeOrderAsksAndTakesHeaderAndLinesAtOnce) {
  ClickOn(Form->ToolButton14);
  ASSERT_EQ(Form->Edit1->GetText(), kSecondOrder);
  Script->ClickMessageBox(IDCANCEL);
  ClickOn(Form->BitBtn1);
  EXPECT_EQ(Stored(String("select count(*) from 外协件加工统计表 where 编号='") + kSecondOrder + "'"), "2");
  Script->ClickMessageBox(IDOK);
  ClickOn(Form->BitBtn1);
  ASSERT_EQ(Script->GetBoxes().size(), 2u);
  EXPECT_EQ(Script->GetBoxes()[1].Text, DeleteOrderQuestion);
  EXPECT_EQ(Script->GetBoxes()[1].Caption, "提示");
  EXPECT_EQ(Stored(String("select count(*) from 外协件加工统计表 where 编号='") + kSecondOrder + "'"), "0");
  EXPECT_EQ(Stored(String("select count(*) from 外协加工编号 where 外协加工编号='") + kSecondOrder + "'"), "0");
  EXPECT_EQ(Stored("select count(*) from 外协件加工统计表"), "1");
  EXPECT_EQ(Form->Edit1->GetText(), kFirstOrder) << "the order before the last one deleted shows";
}

TEST_F(ProcessInfoTest, DeletingALineAsksFirstAndAnEmptyOrderSaysSo) {
  Script->ClickMessageBox(IDCANCEL);
  Script->ClickMessageBox(IDOK);
  Script->ClickMessageBox(IDOK);
  ClickOn(Form->ToolButton5);
  EXPECT_FALSE(Lines()->IsEmpty() && Lines()->GetState() != dsInsert);
  ClickOn(Form->ToolButton5);
  ClickOn(Form->ToolButton5);
  ASSERT_EQ(Script->GetBoxes().size(), 3u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, DeleteLineQuestion);
  EXPECT_EQ(Script->GetBoxes()[1].Text, DeleteLineQuestion);
  EXPECT_EQ(Script->GetBoxes()[2].Text, EmptyOrderDeleteText);
  EXPECT_EQ(Script->GetBoxes()[2].Caption, "错误提示");
  EXPECT_TRUE(Lines()->IsEmpty());
}

TEST_F(ProcessInfoTest, TheWheelMovesThroughTheLines) {
  ClickOn(Form->ToolButton14);
  ASSERT_EQ(Lines()->GetRecNo(), 1);
  MoveMouse(Form->GetHandle(), 300, 300);
  Wheel(-1);
  Pump();
  EXPECT_EQ(Lines()->GetRecNo(), 2);
  Wheel(1);
  Pump();
  EXPECT_EQ(Lines()->GetRecNo(), 1);
}

// Closing with a new order pending asks first; No leaves nothing behind, Cancel stays, and Yes
// saves, closing only when the save went through.
class ClosingTest : public ProcessInfoTest {};

TEST_F(ClosingTest, CancelKeepsTheFormOpen) {
  Script->ClickMessageBox(IDCANCEL);
  Form->Close();
  Pump();
  EXPECT_EQ(F_process_info, Form);
  EXPECT_TRUE(Form->GetVisible());
  ASSERT_EQ(Script->GetBoxes().size(), 1u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, SaveOnCloseQuestion);
}

TEST_F(ClosingTest, NoLeavesNoHeaderAndNoLineBehind) {
  Lines()->FieldByName("数量")->SetAsFloat(3);
  Script->ClickMessageBox(IDNO);
  ClickOn(Form->ToolButton10);  // 退   出
  EXPECT_EQ(F_process_info, nullptr) << "the form freed itself";
  EXPECT_EQ(Stored("select count(*) from 外协加工编号"), "2");
  EXPECT_EQ(Stored("select count(*) from 外协件加工统计表"), "3");
  EXPECT_FALSE(Lines()->GetActive());
}

TEST_F(ClosingTest, YesSavesAndClosesOnlyWhenTheSaveWentThrough) {
  Script->ClickMessageBox(IDYES);
  Script->ClickMessageBox(IDOK);  // the quantity is missing: the form stays
  Form->Close();
  Pump();
  EXPECT_EQ(F_process_info, Form);
  Lines()->Edit();
  Lines()->FieldByName("数量")->SetAsFloat(3);
  Form->qvComboBox1->SetText("华东机械");
  Script->ClickMessageBox(IDYES);
  Script->ClickMessageBox(IDOK);
  Form->Close();
  Pump();
  EXPECT_EQ(F_process_info, nullptr);
  ASSERT_EQ(Script->GetBoxes().size(), 4u);
  EXPECT_EQ(Script->GetBoxes()[3].Text, SavedText);
  EXPECT_EQ(Stored("select count(*) from 外协件加工统计表 where 编号='" + Today(8) + "'"), "1");
}

TEST_F(ClosingTest, AShownSavedOrderClosesWithoutAsking) {
  ClickOn(Form->ToolButton14);
  Form->Close();
  Pump();
  EXPECT_EQ(F_process_info, nullptr);
  EXPECT_TRUE(Script->GetBoxes().empty());
}

TEST_F(ProcessInfoTest, ThePictureOfAnOrderWithThreeLinesAndItsTotal) {
  Execute(String("INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单位, 单价, 总价, 加工单位, 加工内容, "
                 "收货日期, "
                 "备注, 项目名称, 发货日期, 制表人, 联系人, 电话, 身份证ID) VALUES ('") +
          kSecondOrder +
          "', 'B-3', '法兰盘', 4, '件', 12.5, 50, '华南铸造', '热处理', '2024-02-01 00:00:00', '加急', '一号线', "
          "'2024-01-03 00:00:00', '李四', '李工', '020-8888', '440101')");
  ClickOn(Form->ToolButton14);
  ClickOn(Form->ToolButton4);
  ASSERT_EQ(Lines()->GetRecordCount(), 3);
  Lines()->First();
  Pump();
  EXPECT_EQ(Form->DBGridWub1->FooterValueText(0, Form->DBGridWub1->GetColumns()->GetItem(5)), "90");
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "order-entry.png"));
}

}  // namespace
