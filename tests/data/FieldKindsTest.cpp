// What a field accepts as typed characters, per field type, and the timestamp field class.

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/data/DataFixture.h"

class FieldKindsTest : public DataFixture {};

TEST_F(FieldKindsTest, ValidCharsFollowTheFieldType) {
  struct Case {
    TFieldType Type;
    const char* Accepted;
    const char* Refused;
  } cases[] = {
      {ftString, "az 09.,-E\x01\xff", ""}, {ftWideString, "az#", ""},      {ftMemo, "abc", ""},
      {ftDateTime, "09-/: ", ""},          {ftBoolean, "TtFf", ""},        {ftInteger, "0123456789+-", "aE.e, "},
      {ftSmallint, "09+-", "x."},          {ftLargeint, "09+-", "x."},     {ftAutoInc, "09", "a."},
      {ftFloat, "09+-.Ee", "ax,$ "},       {ftCurrency, "09+-.Ee", "ax$"}, {ftBCD, "09+-.", "Eeax"},
      {ftFMTBcd, "09+-.", "Ee"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TField> f(As<TField>(DefaultFieldClass(c.Type)->Create(nullptr)));
    for (const char* p = c.Accepted; *p; ++p)
      EXPECT_TRUE(f->IsValidChar(static_cast<unsigned char>(*p))) << f->ClassName() << " '" << *p << "'";
    for (const char* p = c.Refused; *p; ++p)
      EXPECT_FALSE(f->IsValidChar(static_cast<unsigned char>(*p))) << f->ClassName() << " '" << *p << "'";
  }
}

TEST_F(FieldKindsTest, CharactersBeyondOneByteSuitTextFieldsOnly) {
  TStringField text(nullptr);
  TIntegerField number(nullptr);
  TFloatField real(nullptr);
  for (WideChar ch : {u'中', u'\u00e9', u'\u2212', u'\uff11'}) {
    EXPECT_TRUE(text.IsValidChar(ch)) << int(ch);
    EXPECT_FALSE(number.IsValidChar(ch)) << int(ch);
    EXPECT_FALSE(real.IsValidChar(ch)) << int(ch);
  }
  // Narrowing a text field's characters narrows the wide ones too.
  text.SetValidChars(TFieldChars("ABC"));
  EXPECT_TRUE(text.IsValidChar(u'A'));
  EXPECT_FALSE(text.IsValidChar(u'a'));
  EXPECT_FALSE(text.IsValidChar(u'中'));
}

TEST_F(FieldKindsTest, FloatFieldsTakeTheDecimalSeparatorOfTheirCreation) {
  TFormatSettings saved = FormatSettings;
  FormatSettings.DecimalSeparator = ',';
  TFloatField comma(nullptr);
  TBCDField bcd(nullptr);
  FormatSettings = saved;
  EXPECT_TRUE(comma.IsValidChar(u','));
  EXPECT_FALSE(comma.IsValidChar(u'.'));
  EXPECT_TRUE(bcd.IsValidChar(u','));
  EXPECT_FALSE(bcd.IsValidChar(u'E'));
  // A field's characters can be set freely.
  comma.SetValidChars(comma.GetValidChars() + TFieldChars("$"));
  EXPECT_TRUE(comma.IsValidChar(u'$'));
}

TEST_F(FieldKindsTest, TimestampColumnsGetTheTimestampFieldClass) {
  EXPECT_EQ(DefaultFieldClass(ftTimeStamp), TSQLTimeStampField::StaticClass());
  EXPECT_EQ(DefaultFieldClass(ftDateTime), TDateTimeField::StaticClass());
  EXPECT_EQ(FindClass("TSQLTimeStampField"), TSQLTimeStampField::StaticClass());
  std::unique_ptr<TField> f(As<TField>(TSQLTimeStampField::StaticClass()->Create(nullptr)));
  EXPECT_EQ(f->GetDataType(), ftTimeStamp);
  EXPECT_TRUE(f->InheritsFrom(TDateTimeField::StaticClass()));
}

TEST_F(FieldKindsTest, PersistentTimestampFieldReadsWritesAndFormats) {
  AddLines(2);
  TADOQuery* q = Query("SELECT id, sent FROM lines ORDER BY id");
  auto* id = new TIntegerField(q);
  id->SetFieldName("id");
  id->SetDataSet(q);
  auto* sent = new TSQLTimeStampField(q);
  sent->SetFieldName("sent");
  sent->SetDataSet(q);
  sent->SetDisplayFormat("yyyy/mm/dd hh:nn");
  q->Open();
  EXPECT_EQ(sent->GetDisplayText(), "2024/03/02 08:30");
  q->Edit();
  sent->SetAsDateTime(EncodeDate(2025, 12, 31) + EncodeTime(23, 59, 58, 0));
  q->Post();
  q->Close();
  q->Open();
  EXPECT_EQ(sent->GetDisplayText(), "2025/12/31 23:59");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", sent->GetAsDateTime()), "2025-12-31 23:59:58");
}

// A date laid out by the field's edit mask is shown and edited in that layout whatever the short
// date format is: the text a person types into the mask is the text the field reads, and the
// field's text, and what its cell shows, fit the mask. Without such a mask the short date stays.
TEST_F(FieldKindsTest, ADateEditMaskAndTheFieldsTextAgreeUnderEveryShortDateFormat) {
  struct Case {
    const char* shortDate;
    const char* mask;
    const char* text;
  };
  const Case cases[] = {
      {"M/d/yyyy", "0000/00/00", "2026/01/05"},      {"yyyy/M/d", "0000/00/00", "2026/01/05"},
      {"d/M/yyyy", "!0000/00/00;1;_", "2026/01/05"}, {"M/d/yyyy", "99/99/0000;1;_", "01/05/2026"},
      {"d/M/yyyy", "00/00/0000", "05/01/2026"},      {"M/d/yyyy", "", "1/5/2026"},
      {"yyyy/M/d", "0000-00-00", "2026/1/5"},  // no date layout
      {"M/d/yyyy", "00/00/00", "1/5/2026"},
  };
  AddLines(1);
  TADOQuery* q = Query("SELECT id, sent FROM lines");
  auto* sent = new TDateTimeField(q);
  sent->SetFieldName("sent");
  sent->SetDataSet(q);
  q->Open();
  const TFormatSettings saved = FormatSettings;
  FormatSettings.DateSeparator = '/';
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.shortDate) + " " + c.mask);
    FormatSettings.ShortDateFormat = c.shortDate;
    sent->SetEditMask(c.mask);
    q->Edit();
    sent->SetText(c.text);
    EXPECT_EQ(sent->GetAsDateTime(), EncodeDate(2026, 1, 5));
    EXPECT_EQ(sent->GetText(), c.text);
    EXPECT_EQ(sent->GetDisplayText(), c.text) << "shown as it is typed";
    q->Cancel();
  }
  FormatSettings.ShortDateFormat = "M/d/yyyy";
  sent->SetEditMask("0000/00/00");
  q->Edit();
  sent->SetText("2026/01/05");
  sent->SetDisplayFormat("d.m.yyyy");
  EXPECT_EQ(sent->GetDisplayText(), "5.1.2026") << "a display format of its own wins";
  EXPECT_EQ(sent->GetText(), "2026/01/05");
  sent->SetDisplayFormat("");
  EXPECT_THROW(sent->SetText("1231/20/26"), EConvertError);
  sent->SetText("");
  EXPECT_TRUE(sent->IsNull());
  q->Cancel();
  FormatSettings = saved;
}
