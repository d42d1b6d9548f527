// Collections kept inside form descriptions: the attribute form the report XML serializer
// writes, the platform's collection value, and the decoding of the older high bytes.

#include <gtest/gtest.h>

#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "platform/testing/TestExpect.h"
#include "report/qelUtils.h"

namespace {

class TTestDataItem : public TCollectionItem {
  VCL_DECLARE_CLASS(TTestDataItem, TCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
  String DataSetName;
  WideString Caption;
  Variant Tag;
  Integer Width = 0;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("DataSetName", &TTestDataItem::DataSetName, &TTestDataItem::DataSetName);
    P.Property("Caption", &TTestDataItem::Caption, &TTestDataItem::Caption);
    P.Property("Tag", &TTestDataItem::Tag, &TTestDataItem::Tag);
    P.Property("Width", &TTestDataItem::Width, &TTestDataItem::Width).Default(0);
  }
};
VCL_IMPLEMENT_CLASS(TTestDataItem)

// A report-like holder whose "Datasets" extra is written by the collection routines; a test
// stands in for the serializer with a small attribute form of its own.
class TTestHolder : public TComponent {
  VCL_DECLARE_CLASS(TTestHolder, TComponent)
public:
  explicit TTestHolder(TComponent* AOwner) : TComponent(AOwner), Items(TTestDataItem::StaticClass()) {}
  TCollection Items;
  bool WritingAttributes = false;
  TqelItemAttributes Attributes{[](TPersistent* item) {
                                  auto* i = static_cast<TTestDataItem*>(item);
                                  return "DataSet=\"" + i->DataSetName + "\" Width=\"" + IntToStr(i->Width) + "\"";
                                },
                                [](TPersistent* item, const String& text) {
                                  auto* i = static_cast<TTestDataItem*>(item);
                                  const size_t first = text.find('"') + 1, end = text.find('"', first);
                                  i->DataSetName = text.substr(first, end - first);
                                  const size_t width = text.find("Width=\"") + 7;
                                  i->Width = StrToInt(text.substr(width, text.find('"', width) - width));
                                }};

protected:
  void DefineProperties(TFiler* Filer) override {
    Filer->DefineProperty(
        "Datasets", [this](TReader* r) { ReadCollection(&Items, r, Attributes); },
        [this](TWriter* w) { WriteCollection(&Items, w, WritingAttributes ? &Attributes : nullptr); },
        Items.GetCount() > 0);
  }
};
VCL_IMPLEMENT_CLASS(TTestHolder)

class qelCollectionTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterClasses({TTestHolder::StaticClass(), TTestDataItem::StaticClass()}); }
  static TTestDataItem* Item(TTestHolder& h, Integer i) { return static_cast<TTestDataItem*>(h.Items.GetItem(i)); }
};

TEST_F(qelCollectionTest, TheAttributeFormRoundTrips) {
  TTestHolder holder(nullptr);
  holder.SetName("qelReport1");
  auto* a = static_cast<TTestDataItem*>(holder.Items.Add());
  a->DataSetName = "qelDBDataset1";
  a->Width = 5;
  static_cast<TTestDataItem*>(holder.Items.Add())->DataSetName = "Query_Company_DB";
  holder.WritingAttributes = true;
  const String text = WriteComponentToText(&holder);
  EXPECT_NE(text.find("Datasets = (\n    (\n      'DataSet=\"qelDBDataset1\" Width=\"5\"')"), String::npos) << text;
  TTestHolder read(nullptr);
  read.Items.Add();  // cleared by the read
  ReadComponentFromText(text, &read);
  ASSERT_EQ(read.Items.GetCount(), 2);
  EXPECT_EQ(Item(read, 0)->DataSetName, "qelDBDataset1");
  EXPECT_EQ(Item(read, 0)->Width, 5);
  EXPECT_EQ(Item(read, 1)->DataSetName, "Query_Company_DB");
}

TEST_F(qelCollectionTest, ThePlatformsCollectionValueIsDecoded) {
  TTestHolder holder(nullptr);
  const String stored =
      "object qelReport1: TTestHolder\n  Datasets = <\n    item\n"
      "      DataSetName = 'a'#1'5'#1'%'#1'<'#1'['\n"
      "      Caption = 'x'#1'A'\n      Tag = 'v'#1'5'#1'%'\n      Width = 3\n"
      "    end>\nend\n";
  ReadComponentFromText(stored, &holder);
  ASSERT_EQ(holder.Items.GetCount(), 1);
  // The bytes 0xB5 0xA5 0xBC 0xDB are "单价" in the system code page.
  EXPECT_EQ(Item(holder, 0)->DataSetName, "a单价");
  EXPECT_EQ(Item(holder, 0)->Caption, Utf8ToWide("x" + Ansi936ToUtf8("\xC1")));
  EXPECT_EQ(VarToStr(Item(holder, 0)->Tag), "v单");
  EXPECT_EQ(Item(holder, 0)->Width, 3);
  // Written back the standard way.
  const String text = WriteComponentToText(&holder);
  EXPECT_NE(text.find("Datasets = <"), String::npos) << text;
}

TEST_F(qelCollectionTest, HighByteDecodingCases) {
  struct Case {
    String text;
    String decoded;
  };
  const Case cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"\x01", "\x01"},  // a final 1 stays
      {"a\x01", "a\x01"},
      {"\x01"
       "5\x01%",
       "单"},
      {"单价", "单价"},  // text without escapes is untouched
      {"\x01"
       "5\x01% ok",
       "单 ok"},
      // Found by fuzzing: a 1 before a character beyond ASCII is no escape, and the text stays
      // whole UTF-8.
      {"a\x01中", "a\x01中"},
      {"\x01\xF0\xA0\xAE\xB7", "\x01\xF0\xA0\xAE\xB7"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeHighBytes(c.text), c.decoded) << c.text;
}

TEST_F(qelCollectionTest, AMalformedListIsAReadError) {
  for (const char* body : {"Datasets = (\n    (\n      1)\n  )", "Datasets = (\n    ()\n  )", "Datasets = (\n    'x')",
                           "Datasets = (\n    (\n      'DataSet=\"a\" Width=\"q\"')\n  )"}) {
    TTestHolder holder(nullptr);
    const String text = String("object qelReport1: TTestHolder\n  ") + body + "\nend\n";
    EXPECT_ANY_THROW(ReadComponentFromText(text, &holder)) << body;
  }
}

}  // namespace
