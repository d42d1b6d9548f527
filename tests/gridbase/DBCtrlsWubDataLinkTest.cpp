// The field data link over a real SQLite dataset: unbound and bound states and the moves between
// them, edit state, the owner's four handlers, writing text and values into one or several fields.

#include <gtest/gtest.h>

#include "grid/base/DBCtrlsWubDataLink.h"
#include "platform/testing/TestExpect.h"
#include "tests/data/DataFixture.h"

namespace {

// Counts what the link tells its owner.
struct THandlerLog {
  int Records = 0, Editing = 0, Updates = 0, Active = 0;
  void Record(TObject*) { ++Records; }
  void Edit(TObject*) { ++Editing; }
  void Update(TObject*) { ++Updates; }
  void Activate(TObject*) { ++Active; }
  void Attach(TFieldDataLinkWub& Link) {
    Link.SetOnRecordChanged(TNotifyEvent::Bind<&THandlerLog::Record>(this));
    Link.SetOnEditingChanged(TNotifyEvent::Bind<&THandlerLog::Edit>(this));
    Link.SetOnUpdateData(TNotifyEvent::Bind<&THandlerLog::Update>(this));
    Link.SetOnActiveChanged(TNotifyEvent::Bind<&THandlerLog::Activate>(this));
  }
};

class FieldDataLinkWubTest : public DataFixture {
protected:
  TADOQuery* Q = nullptr;
  TDataSource* Source = nullptr;
  TFieldDataLinkWub Link;
  THandlerLog Log;

  void SetUp() override {
    AddLines(3);
    Q = Query("SELECT id, code, name, qty, note FROM lines ORDER BY id");
    Q->Open();
    Source = Own(new TDataSource(nullptr));
    Source->SetDataSet(Q);
    Log.Attach(Link);
  }
  void TearDown() override { Link.AssignDataSource(nullptr); }
};

TEST_F(FieldDataLinkWubTest, ANewLinkIsUnboundActiveModifiableAndEditsUnlessReadOnly) {
  EXPECT_TRUE(Link.GetUnbound());
  EXPECT_TRUE(VarIsNull(Link.GetUnboundValue()));
  EXPECT_TRUE(Link.IsLinkActive());
  EXPECT_TRUE(Link.CanModifyValue());
  EXPECT_TRUE(Link.StartEditing());
  EXPECT_EQ(Log.Editing, 1);
  EXPECT_TRUE(Link.StartEditing());  // already editing: no second notice
  EXPECT_EQ(Log.Editing, 1);

  TFieldDataLinkWub readOnly;
  readOnly.SetReadOnly(true);
  EXPECT_FALSE(readOnly.StartEditing());
  EXPECT_TRUE(readOnly.GetReadOnly());
}

TEST_F(FieldDataLinkWubTest, UnboundWritesKeepTheOwnValueAndTellTheOwner) {
  Link.WriteText("typed");
  EXPECT_EQ(VarToStr(Link.GetUnboundValue()), "typed");
  EXPECT_EQ(Log.Records, 1);
  Link.WriteValue(Variant(42));
  EXPECT_EQ(Link.GetUnboundValue(), Variant(42));
  EXPECT_EQ(Log.Records, 2);
  EXPECT_EQ(Q->FieldByName("code")->GetAsString(), "C1");  // nothing reaches a dataset
}

TEST_F(FieldDataLinkWubTest, UnboundUpdateRunsTheHandlerOnlyWhenModifiedAndLeavesEditState) {
  Link.StartEditing();
  Link.UpdateRecord();
  EXPECT_EQ(Log.Updates, 0);
  EXPECT_FALSE(Link.GetInEditState());
  Link.StartEditing();
  Link.MarkModified();
  int editingNotices = Log.Editing;
  Link.UpdateRecord();
  EXPECT_EQ(Log.Updates, 1);
  EXPECT_FALSE(Link.GetInEditState());
  EXPECT_FALSE(Link.GetValueModified());
  EXPECT_EQ(Log.Editing, editingNotices);  // leaving edit state this way is not announced
}

TEST_F(FieldDataLinkWubTest, BindingDropsTheOwnValueAndUnbindingMakesTheOwnerReRead) {
  Link.WriteText("own");
  Link.AssignDataSource(Source);
  EXPECT_FALSE(Link.GetUnbound());
  EXPECT_TRUE(VarIsNull(Link.GetUnboundValue()));
  EXPECT_FALSE(Link.IsLinkActive());  // a source but no field yet
  EXPECT_FALSE(Link.CanModifyValue());
  Link.SetDataFieldName("code");
  EXPECT_TRUE(Link.IsLinkActive());
  EXPECT_EQ(Link.GetLinkedField(), Q->FieldByName("code"));

  Link.SetDataFieldName("");
  Link.AssignDataSource(nullptr);
  EXPECT_TRUE(Link.GetUnbound());
  EXPECT_EQ(Link.GetLinkedField(), nullptr);
  int records = Log.Records;
  Link.AssignDataSource(Source);
  Link.AssignDataSource(nullptr);  // unbound again: the owner re-reads its (empty) own value
  EXPECT_GT(Log.Records, records);
}

TEST_F(FieldDataLinkWubTest, AFieldNameAloneMakesTheLinkBoundWithoutAField) {
  Link.SetDataFieldName("code");
  EXPECT_FALSE(Link.GetUnbound());
  EXPECT_FALSE(Link.IsLinkActive());
  EXPECT_FALSE(Link.StartEditing());
  Link.WriteText("lost?");  // no field to write into: nothing is touched
  EXPECT_EQ(Q->FieldByName("code")->GetAsString(), "C1");
}

TEST_F(FieldDataLinkWubTest, StartEditingPutsTheDataSetInEditAndTheNotificationSetsEditState) {
  Link.AssignDataSource(Source);
  Link.SetDataFieldName("name");
  int editing = Log.Editing;
  EXPECT_TRUE(Link.StartEditing());
  EXPECT_EQ(Q->GetState(), dsEdit);
  EXPECT_TRUE(Link.GetInEditState());
  EXPECT_EQ(Log.Editing, editing + 1);
  Q->Cancel();
  EXPECT_FALSE(Link.GetInEditState());
  EXPECT_EQ(Log.Editing, editing + 2);

  Link.SetReadOnly(true);  // a read-only link does not put the dataset into edit state
  EXPECT_FALSE(Link.StartEditing());
  EXPECT_EQ(Q->GetState(), dsBrowse);
}

TEST_F(FieldDataLinkWubTest, ChangesOfOtherFieldsLeaveThePendingValueAlone) {
  Link.AssignDataSource(Source);
  Link.SetDataFieldName("name");
  Link.StartEditing();
  Link.MarkModified();
  int records = Log.Records;
  Q->FieldByName("code")->SetAsString("X");
  EXPECT_TRUE(Link.GetValueModified());
  EXPECT_EQ(Log.Records, records);
  Q->FieldByName("name")->SetAsString("Y");
  EXPECT_FALSE(Link.GetValueModified());
  EXPECT_EQ(Log.Records, records + 1);
  Q->Cancel();
}

TEST_F(FieldDataLinkWubTest, PostingAsksTheOwnerForTheValueOnlyWhenModified) {
  Link.AssignDataSource(Source);
  Link.SetDataFieldName("name");
  Link.SetOnUpdateData(TNotifyEvent::FromFunction([&](TObject*) {
    ++Log.Updates;
    Link.WriteText("from owner");
  }));
  Link.StartEditing();
  Q->Post();
  EXPECT_EQ(Log.Updates, 0);
  Link.StartEditing();
  Link.MarkModified();
  Q->Post();
  EXPECT_EQ(Log.Updates, 1);
  EXPECT_EQ(Db.Stored("SELECT name FROM lines WHERE id = 1"), "from owner");
}

TEST_F(FieldDataLinkWubTest, TextGoesInAsEditTextOrAsAMemoWholeText) {
  Link.AssignDataSource(Source);
  struct Case {
    const char* Field;
    const char* Text;
    const char* Stored;
  } cases[] = {{"qty", "12.5", "12.5"}, {"note", "two\nlines", "two\nlines"}, {"code", "K9", "K9"}};
  for (const Case& c : cases) {
    Link.SetDataFieldName(c.Field);
    Link.StartEditing();
    Link.WriteText(c.Text);
    Q->Post();
    EXPECT_EQ(Db.Stored(String("SELECT ") + c.Field + " FROM lines WHERE id = 1"), c.Stored) << c.Field;
  }
  Link.SetDataFieldName("qty");
  Link.StartEditing();
  // The field's own conversion error, unchanged.
  EXPECT_RAISES(Link.WriteText("abc"), EConvertError, "'abc' is not a valid floating point value");
  Q->Cancel();
}

TEST_F(FieldDataLinkWubTest, SeveralFieldsTakeArrayElementsAndNullClearsThemAll) {
  Link.SetAllowFieldList(true);
  Link.AssignDataSource(Source);
  Link.SetDataFieldName("code;name");
  ASSERT_EQ(Link.GetLinkedFieldCount(), 2);
  EXPECT_EQ(Link.LinkedFieldAt(1), Q->FieldByName("name"));
  EXPECT_EQ(Link.LinkedFieldAt(2), nullptr);
  EXPECT_TRUE(Link.ContainsField(Q->FieldByName("code")));
  EXPECT_FALSE(Link.ContainsField(Q->FieldByName("qty")));

  Link.StartEditing();
  Link.WriteValue(VarArrayOf({Variant("A"), Variant("B")}));
  EXPECT_EQ(Q->FieldByName("code")->GetAsString(), "A");
  EXPECT_EQ(Q->FieldByName("name")->GetAsString(), "B");
  Link.WriteValue(Null());
  EXPECT_TRUE(Q->FieldByName("code")->IsNull());
  EXPECT_TRUE(Q->FieldByName("name")->IsNull());
  Q->Cancel();
}

// A value that does not give every linked field an element is refused before any field is
// written, so that a key of several fields is never left half replaced.
TEST_F(FieldDataLinkWubTest, AValueThatDoesNotCoverEveryFieldIsRefusedWithNoFieldChanged) {
  Link.SetAllowFieldList(true);
  Link.AssignDataSource(Source);
  Link.SetDataFieldName("code;name;note");
  Link.StartEditing();
  Variant fromOne = VarArrayCreate({1, 3}, varVariant);
  Variant twoDimensions = VarArrayCreate({0, 2, 0, 0}, varVariant);
  struct {
    const char* Name;
    Variant Value;
  } cases[] = {{"shorter", VarArrayOf({Variant("A"), Variant("B")})},
               {"no array", Variant("A")},
               {"indexed from 1", fromOne},
               {"two dimensions", twoDimensions}};
  const char* refusal = "Fields 'code;name;note' need an array of 3 values indexed from 0";
  for (auto& c : cases) {
    EXPECT_RAISES(Link.WriteValue(c.Value), EDatabaseError, refusal) << c.Name;
    EXPECT_EQ(Q->FieldByName("code")->GetAsString(), "C1") << c.Name;
    EXPECT_EQ(Q->FieldByName("name")->GetAsString(), "Part 1") << c.Name;
  }
  Link.WriteValue(VarArrayOf({Variant("A"), Variant("B"), Variant("n"), Variant("extra")}));
  EXPECT_EQ(Q->FieldByName("note")->GetAsString(), "n") << "a longer array gives the fields its first elements";
  Q->Cancel();
}

// A field that refuses its element leaves no field written: the ones before it get their values
// back, the field's own error goes on unchanged, and the owner keeps its pending value.
TEST_F(FieldDataLinkWubTest, AFieldThatRefusesItsElementLeavesEveryFieldAsItWas) {
  Link.SetAllowFieldList(true);
  Link.AssignDataSource(Source);
  Link.SetDataFieldName("code;qty;name");
  Link.StartEditing();
  Q->FieldByName("name")->SetOnValidate(TFieldNotifyEvent::FromFunction([](TField* f) {
    if (f->GetAsString() == "bad") DatabaseError("Name 'bad' is not allowed");
  }));
  const int records = Log.Records;
  Link.MarkModified();
  EXPECT_RAISES(Link.WriteValue(VarArrayOf({Variant("A"), Variant("abc"), Variant("B")})), EConvertError,
                "'abc' is not a valid floating point value");
  EXPECT_RAISES(Link.WriteValue(VarArrayOf({Variant("A"), Variant(7.0), Variant("bad")})), EDatabaseError,
                "Name 'bad' is not allowed");
  EXPECT_EQ(Q->FieldByName("code")->GetAsString(), "C1");
  EXPECT_EQ(Q->FieldByName("qty")->GetAsString(), "10");
  EXPECT_EQ(Q->FieldByName("name")->GetAsString(), "Part 1");
  EXPECT_TRUE(Link.GetValueModified());
  EXPECT_EQ(Log.Records, records);

  Link.WriteValue(VarArrayOf({Variant("A"), Variant(7.0), Variant("B")}));
  EXPECT_EQ(Q->FieldByName("qty")->GetAsString(), "7");
  EXPECT_EQ(Log.Records, records + 1) << "told once, when every field is written";
  EXPECT_FALSE(Link.GetValueModified());
  Q->Cancel();
}

TEST_F(FieldDataLinkWubTest, UnknownFieldNamesRaiseTheFieldNotFoundError) {
  Link.AssignDataSource(Source);
  EXPECT_RAISES(Link.SetDataFieldName("nope"), EDatabaseError, "Field 'nope' not found");
  Link.SetDataFieldName("");
  Link.SetAllowFieldList(true);
  EXPECT_RAISES(Link.SetDataFieldName("code;nope"), EDatabaseError, "Field 'nope' not found");
}

TEST_F(FieldDataLinkWubTest, OpeningAndClosingRebuildsTheFieldsAndTellsTheOwner) {
  Link.AssignDataSource(Source);
  Link.SetDataFieldName("code");
  int active = Log.Active;
  Q->Close();
  EXPECT_EQ(Link.GetLinkedField(), nullptr);
  EXPECT_FALSE(Link.IsLinkActive());
  Q->Open();
  EXPECT_EQ(Link.GetLinkedField(), Q->FieldByName("code"));
  EXPECT_EQ(Log.Active, active + 2);
}

}  // namespace
