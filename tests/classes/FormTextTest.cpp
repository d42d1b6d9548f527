#include "platform/classes/FormText.h"
#include "platform/testing/TestExpect.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

const TFormProperty& Prop(const TFormObject& obj, const String& name) {
  for (const TFormProperty& p : obj.Properties)
    if (p.Name == name) return p;
  throw std::runtime_error("no property " + name);
}

const char* kSample =
    "object Form1: TForm1\n"
    "  Left = -12\n"
    "  Color = $00FF8000\n"
    "  Ratio = 1.5E-3\n"
    "  Scale = 2.5s\n"
    "  Price = 123400c\n"
    "  Caption = '\xE8\xAE\xA2\xE5\x8D\x95 ''Q'''#13#10'x' +\n"
    "    'y'#20013#25991\n"
    "  Emoji = #55357#56832\n"
    "  Anchors = [akLeft, akTop]\n"
    "  Empty = []\n"
    "  Visible = False\n"
    "  Source = DataModule1.ADOConnection1\n"
    "  Items.Strings = (\n"
    "    'a'\n"
    "    1\n"
    "    ())\n"
    "  Columns = <\n"
    "    item\n"
    "      Title.Caption = 'T'\n"
    "    end\n"
    "    item\n"
    "    end>\n"
    "  Picture.Data = {\n"
    "    0A1B\n"
    "    ff}\n"
    "  inherited Panel1: TPanel [2]\n"
    "    object TTimer\n"
    "    end\n"
    "  end\n"
    "end\n";

TEST(FormText, ParsesEveryKindOfValue) {
  TFormObject root = ParseFormText(kSample);
  EXPECT_EQ(root.Name, "Form1");
  EXPECT_EQ(root.ClassName, "TForm1");
  EXPECT_EQ(Prop(root, "Left").Value.Int, -12);
  EXPECT_EQ(Prop(root, "Color").Value.Int, 0x00FF8000);
  EXPECT_EQ(Prop(root, "Ratio").Value.Kind, TFormValueKind::Float);
  EXPECT_DOUBLE_EQ(Prop(root, "Ratio").Value.Float, 1.5e-3);
  EXPECT_EQ(Prop(root, "Scale").Value.Kind, TFormValueKind::Single);
  EXPECT_EQ(Prop(root, "Price").Value.Kind, TFormValueKind::Currency);
  EXPECT_EQ(Prop(root, "Price").Value.Int, 123400);  // raw: 12.34
  EXPECT_EQ(Prop(root, "Caption").Value.Text,
            "\xE8\xAE\xA2\xE5\x8D\x95 'Q'\r\nxy\xE4\xB8\xAD\xE6\x96\x87");  // 订单 'Q' ... 中文
  EXPECT_EQ(Prop(root, "Caption").Line, 7);
  EXPECT_EQ(Prop(root, "Emoji").Value.Text, "\xF0\x9F\x98\x80");  // U+1F600 from a pair
  EXPECT_EQ(Prop(root, "Anchors").Value.Names, (std::vector<String>{"akLeft", "akTop"}));
  EXPECT_TRUE(Prop(root, "Empty").Value.Names.empty());
  EXPECT_EQ(Prop(root, "Visible").Value.Kind, TFormValueKind::Ident);
  EXPECT_EQ(Prop(root, "Source").Value.Text, "DataModule1.ADOConnection1");
  const TFormValue& list = Prop(root, "Items.Strings").Value;
  ASSERT_EQ(list.Items.size(), 3u);
  EXPECT_EQ(list.Items[0].Text, "a");
  EXPECT_EQ(list.Items[1].Int, 1);
  EXPECT_EQ(list.Items[2].Kind, TFormValueKind::List);
  const TFormValue& columns = Prop(root, "Columns").Value;
  ASSERT_EQ(columns.CollectionItems.size(), 2u);
  EXPECT_EQ(columns.CollectionItems[0].Properties[0].Name, "Title.Caption");
  EXPECT_TRUE(columns.CollectionItems[1].Properties.empty());
  EXPECT_EQ(Prop(root, "Picture.Data").Value.Bytes, (std::vector<Byte>{0x0A, 0x1B, 0xFF}));
  ASSERT_EQ(root.Children.size(), 1u);
  const TFormObject& panel = root.Children[0];
  EXPECT_EQ(panel.Kind, TFormObjectKind::Inherited);
  EXPECT_EQ(panel.Index, 2);
  EXPECT_EQ(panel.Line, 27);
  ASSERT_EQ(panel.Children.size(), 1u);
  EXPECT_EQ(panel.Children[0].Name, "");
  EXPECT_EQ(panel.Children[0].ClassName, "TTimer");
}

TEST(FormText, PrintedTextParsesToTheSameTree) {
  const String once = PrintFormText(ParseFormText(kSample));
  EXPECT_EQ(PrintFormText(ParseFormText(once)), once);
}

TEST(FormText, PrintsTheFamiliarLayout) {
  TFormObject root;
  root.Name = "Form1";
  root.ClassName = "TForm1";
  root.Properties.push_back({"Caption", TFormValue::MakeString("\xE4\xB8\xAD'a'\r\n"), 0});
  root.Properties.push_back({"Width", TFormValue::MakeFloat(100), 0});
  root.Properties.push_back(
      {"Lines.Strings", TFormValue::MakeList({TFormValue::MakeString("x"), TFormValue::MakeInteger(2)}), 0});
  TFormCollectionItem item;
  item.Properties.push_back({"Width", TFormValue::MakeInteger(64), 0});
  root.Properties.push_back({"Columns", TFormValue::MakeCollection({item}), 0});
  root.Properties.push_back({"Data", TFormValue::MakeBinary(std::vector<Byte>(33, 0xAB)), 0});
  TFormObject child;
  child.Name = "Button1";
  child.ClassName = "TButton";
  child.Properties.push_back({"Anchors", TFormValue::MakeSet({"akLeft", "akTop"}), 0});
  root.Children.push_back(child);

  EXPECT_EQ(PrintFormText(root),
            "object Form1: TForm1\n"
            "  Caption = '\xE4\xB8\xAD''a'''#13#10\n"
            "  Width = 100.0\n"
            "  Lines.Strings = (\n"
            "    'x'\n"
            "    2)\n"
            "  Columns = <\n"
            "    item\n"
            "      Width = 64\n"
            "    end>\n"
            "  Data = {\n"
            "    ABABABABABABABABABABABABABABABABABABABABABABABABABABABABABABABAB\n"
            "    AB}\n"
            "  object Button1: TButton\n"
            "    Anchors = [akLeft, akTop]\n"
            "  end\n"
            "end\n");
}

TEST(FormText, LongStringsContinueOnTheNextLineWithPlus) {
  TFormObject root;
  root.Name = "F";
  root.ClassName = "TF";
  String longText;
  for (int i = 0; i < 70; ++i) longText += "\xE4\xB8\xAD";  // 70 Chinese characters
  root.Properties.push_back({"Caption", TFormValue::MakeString(longText), 0});
  const String text = PrintFormText(root);
  EXPECT_NE(text.find("' +\n    '"), String::npos) << text;
  EXPECT_EQ(ParseFormText(text).Properties[0].Value.Text, longText);
}

String Repeat(const String& piece, int times) {
  String s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// Every level counts: the root object, nested objects, lists and collections.
TEST(FormText, NestingUpToTheLimitIsRead) {
  const int lists = kFormTextMaxNesting - 1;  // inside the root object
  const TFormObject root = ParseFormText("object A: TA\n  L = " + Repeat("(", lists) + Repeat(")", lists) + "\nend\n");
  const TFormValue* v = &root.Properties[0].Value;
  for (int i = 1; i < lists; ++i) v = &v->Items.at(0);
  EXPECT_TRUE(v->Items.empty());
}

TEST(FormText, NestingBeyondTheLimitIsRefusedNamingTheLine) {
  const struct {
    String text;
    String expected;
  } cases[] = {
      {Repeat("object B: TB\n", 129), "Line 129: Nesting deeper than 128 levels"},
      {Repeat("object B: TB\n", 100000), "Line 129: Nesting deeper than 128 levels"},
      {"object A: TA\n  L = " + Repeat("(", 100000),
       "Line 2: Invalid value of property 'L': Nesting deeper than 128 levels"},
      {"object A: TA\n" + Repeat("  C = <\n    item\n", 100000),
       "Line 256: Invalid value of property 'C': Nesting deeper than 128 levels"},
      {Repeat("object B: TB\n", 100) + "L = " + Repeat("(", 100000),
       "Line 101: Invalid value of property 'L': Nesting deeper than 128 levels"},
  };
  for (const auto& c : cases) {
    EXPECT_RAISES(ParseFormText(c.text), EReadError, c.expected) << c.expected;
  }
}

TEST(FormText, SingleValuesOutsideTheirRangeAreRefused) {
  // The largest single, as the printer writes it, is not an overflow.
  const String largest = "object A: TA\n  S = 3.4028235e+38s\nend\n";
  const TFormObject root = ParseFormText(largest);
  EXPECT_EQ(static_cast<float>(root.Properties[0].Value.Float), FLT_MAX);
  EXPECT_EQ(PrintFormText(root), largest);
  for (const char* value : {"1e39s", "-3.5e38s", "1e999", "1e999s"}) {
    EXPECT_RAISES(ParseFormText(String("object A: TA\n  S = ") + value + "\nend\n"), EReadError,
                  "Line 2: Invalid value of property 'S': Number out of range")
        << value;
  }
}

struct BadText {
  const char* text;
  const char* expected;  // a part of the message, with the line
};

class FormTextErrors : public ::testing::TestWithParam<BadText> {};

TEST_P(FormTextErrors, NameTheLine) {
  EXPECT_RAISES_CONTAINING(ParseFormText(GetParam().text), EReadError, GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, FormTextErrors,
    ::testing::Values(
        BadText{"object A: TA\n  Caption = 'abc\nend\n",
                "Line 2: Invalid value of property 'Caption': Unterminated string"},
        BadText{"object A: TA\n  object B: TB\n  end\n  Left = 1\n",
                "Line 4: Missing 'end' of object 'A' (started on line 1)"},
        BadText{"object A: TA\n  Anchors = [akLeft akTop]\nend\n",
                "Line 2: Invalid value of property 'Anchors': Invalid set"},
        BadText{"object A: TA\n  Anchors = [akLeft,\nend\n",
                "Line 3: Invalid value of property 'Anchors': Invalid set"},
        BadText{"object A: TA\n\n  Left = 12x\nend\n", "Line 3: Invalid value of property 'Left': Invalid number"},
        BadText{"object A: TA\n  Left = 99999999999999999999\nend\n",
                "Line 2: Invalid value of property 'Left': Number out of range"},
        BadText{"object A: TA\n  Left = -\nend\n", "Line 2: Invalid value of property 'Left': Invalid number"},
        BadText{"object A: TA\n  Caption = #55357'x'\nend\n",
                "Line 2: Invalid value of property 'Caption': Unpaired surrogate"},
        BadText{"object A: TA\n  Caption = #56832\nend\n",
                "Line 2: Invalid value of property 'Caption': Unpaired surrogate"},
        BadText{"object A: TA\n  Caption = 'a' +\n  Left = 1\nend\n",
                "Line 3: Invalid value of property 'Caption': Expected a string after '+'"},
        BadText{"object A: TA\n  Data = {0A1}\nend\n", "Line 2: Invalid value of property 'Data': Invalid binary data"},
        BadText{"object A: TA\n  Cols = <\n    item\n      W = ?\n    end>\nend\n",
                "Line 4: Invalid value of property 'W': Unexpected character '?'"},
        BadText{"object A: TA\n  Left 1\nend\n", "Line 2: Expected '=' after property name 'Left'"},
        BadText{"object A: TA\nend\nobject B: TB\nend\n", "Line 3: Text after the final 'end'"},
        BadText{"thing A: TA\nend\n", "Line 1: Expected 'object'"},
        BadText{"object A: TA\n  Caption = '\xC3'\nend\n",
                "Line 2: Invalid value of property 'Caption': Invalid UTF-8"}));

}  // namespace
