#include <gtest/gtest.h>

#include "grid/base/ToolCtrlsWubData.h"
#include "platform/testing/TestExpect.h"
#include "tests/data/DataFixture.h"

namespace {

// A bookmark list over one dataset that counts its comparisons and notifications.
class TCountingBMList : public TBMListWub {
public:
  explicit TCountingBMList(TDataSet* dataSet) : dataSet_(dataSet) {}
  int Compares = 0, Notified = 0, Invalidated = 0;

protected:
  TDataSet* GetDataSet() override { return dataSet_; }
  void NotifyChanged() override { ++Notified; }
  void InvalidateView() override { ++Invalidated; }

public:
  using TBMListWub::GetDataSet;
  Integer CountedCompare(const TBookmark& a, const TBookmark& b) {
    ++Compares;
    return CompareItems(a, b);
  }

private:
  TDataSet* dataSet_;
};

class WubBookmarkListTest : public DataFixture {
protected:
  TADOQuery* q = nullptr;
  std::unique_ptr<TCountingBMList> list;
  void SetUp() override {
    DataFixture::SetUp();
    AddLines(6);
    q = Query("SELECT * FROM lines ORDER BY id");
    q->Open();
    list = std::make_unique<TCountingBMList>(q);
    list->SetLinkActive(true);
  }
  void TearDown() override {
    list.reset();
    DataFixture::TearDown();
  }
  void SelectRow(int recNo, bool select = true) {
    q->SetRecNo(recNo);
    list->SelectCurrentRow(select);
  }
  // The record numbers of the listed bookmarks, in list order.
  std::vector<int> Listed() {
    std::vector<int> recNos;
    TBookmark here = q->GetBookmark();
    for (Integer i = 0; i < list->GetCount(); ++i) {
      q->GotoBookmark(list->GetBookmark(i));
      recNos.push_back(q->GetRecNo());
    }
    q->GotoBookmark(here);
    return recNos;
  }
  TBookmark BookmarkOf(int recNo) {
    q->SetRecNo(recNo);
    return q->GetBookmark();
  }
};

TEST_F(WubBookmarkListTest, SelectingKeepsTheDataSetsOrder) {
  struct Step {
    int recNo;
    bool select;
    std::vector<int> listed;
  } steps[] = {
      {3, true, {3}},           {1, true, {1, 3}},       {5, true, {1, 3, 5}},
      {2, true, {1, 2, 3, 5}},  {2, true, {1, 2, 3, 5}},  // selected twice: one entry
      {4, false, {1, 2, 3, 5}},                           // not listed: nothing changes
      {3, false, {1, 2, 5}},    {6, true, {1, 2, 5, 6}},
  };
  for (const Step& s : steps) {
    SelectRow(s.recNo, s.select);
    EXPECT_EQ(Listed(), s.listed) << s.recNo << (s.select ? " selected" : " unselected");
    q->SetRecNo(s.recNo);
    EXPECT_EQ(list->IsCurrentRowSelected(), s.select || std::count(s.listed.begin(), s.listed.end(), s.recNo) > 0);
  }
}

TEST_F(WubBookmarkListTest, FindAndLocate) {
  Integer index = -1;
  EXPECT_FALSE(list->Locate(BookmarkOf(2), index));
  EXPECT_EQ(index, 0) << "an empty list: not found, index 0";
  for (int recNo : {2, 4, 6}) SelectRow(recNo);
  struct Case {
    int recNo;
    bool found;
    Integer index;
  } cases[] = {{1, false, 0}, {2, true, 0}, {3, false, 1}, {4, true, 1}, {5, false, 2}, {6, true, 2}};
  for (const Case& c : cases) {
    TBookmark b = BookmarkOf(c.recNo);
    EXPECT_EQ(list->Locate(b, index), c.found) << c.recNo;
    EXPECT_EQ(index, c.index) << c.recNo;
    EXPECT_EQ(list->FindIndex(b), c.found ? c.index : -1) << c.recNo;
  }
}

// A bookmark list that counts how often it asks for its dataset: once per comparison.
class TCountingCompareList : public TBMListWub {
public:
  explicit TCountingCompareList(TDataSet* dataSet) : dataSet_(dataSet) {}
  int Compares = 0;

protected:
  TDataSet* GetDataSet() override {
    ++Compares;
    return dataSet_;
  }

private:
  TDataSet* dataSet_;
};

TEST_F(WubBookmarkListTest, LocateRemembersItsLastAnswerUntilTheListChanges) {
  TCountingCompareList counted(q);
  counted.SetLinkActive(true);
  for (int recNo : {3, 5}) counted.AppendItem(BookmarkOf(recNo));
  TBookmark b = BookmarkOf(3);
  Integer index;
  EXPECT_TRUE(counted.Locate(b, index));
  int first = counted.Compares;
  EXPECT_EQ(first, 1);
  EXPECT_TRUE(counted.Locate(b, index));
  EXPECT_EQ(counted.Compares, first) << "the second time answers from the cache";
  counted.InsertItem(0, BookmarkOf(1));
  EXPECT_TRUE(counted.Locate(b, index));
  EXPECT_GT(counted.Compares, first) << "a changed list searches again";
  EXPECT_EQ(index, 1);
}

TEST_F(WubBookmarkListTest, SortingAppendedBookmarks) {
  for (int recNo : {6, 2, 5, 1, 3, 4}) list->AppendItem(BookmarkOf(recNo));
  EXPECT_EQ(Listed(), (std::vector<int>{6, 2, 5, 1, 3, 4}));
  list->SortItems(0, [](TBMListWub* l, NativeInt, Integer i, Integer j) {
    return static_cast<TCountingBMList*>(l)->CountedCompare(l->GetBookmark(i), l->GetBookmark(j));
  });
  EXPECT_EQ(Listed(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  list->SortItems(1, [](TBMListWub* l, NativeInt, Integer i, Integer j) {
    return -static_cast<TCountingBMList*>(l)->CountedCompare(l->GetBookmark(i), l->GetBookmark(j));
  });
  EXPECT_EQ(Listed(), (std::vector<int>{6, 5, 4, 3, 2, 1}));
}

TEST_F(WubBookmarkListTest, DeletingTheListedRecords) {
  for (int recNo : {2, 4, 5}) SelectRow(recNo);
  list->Notified = 0;
  list->DeleteRecords();
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(q->GetRecordCount(), 3);
  EXPECT_FALSE(q->ControlsDisabled());
  EXPECT_EQ(list->Notified, 1);
  q->First();
  EXPECT_EQ(q->FieldByName("code")->GetAsString(), "C1");
  q->Next();
  EXPECT_EQ(q->FieldByName("code")->GetAsString(), "C3");
}

TEST_F(WubBookmarkListTest, AStaleBookmarkStopsTheDeletionAndKeepsWhatIsLeft) {
  for (int recNo : {1, 3, 5}) SelectRow(recNo);
  q->SetRecNo(3);
  q->Delete();  // the middle entry's record goes behind the list's back
  try {
    list->DeleteRecords();
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError&) {}
  EXPECT_FALSE(q->ControlsDisabled()) << "controls enabled again";
  EXPECT_EQ(list->GetCount(), 2) << "the last entry was deleted, the stale one and those before stay";
  EXPECT_EQ(q->GetRecordCount(), 4);
}

// A deletion that a handler refuses midway has already taken the later entries out of the list:
// whoever shows the selection must hear of that once, and the next deletion takes the rest.
TEST_F(WubBookmarkListTest, ARefusedDeletionStillReportsTheEntriesItTookOut) {
  for (int recNo : {1, 3, 5}) SelectRow(recNo);
  int deletes = 0;
  q->SetBeforeDelete(TDataSetNotifyEvent::FromFunction([&](TDataSet*) {
    if (++deletes == 2) throw EDatabaseError("locked");
  }));
  list->Notified = 0;
  EXPECT_THROW(list->DeleteRecords(), EDatabaseError);
  EXPECT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->Notified, 1) << "the list lost an entry";
  EXPECT_FALSE(q->ControlsDisabled());
  list->DeleteRecords();
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->Notified, 2);
  EXPECT_EQ(q->GetRecordCount(), 3);
}

TEST_F(WubBookmarkListTest, TheLinkEmptiesTheListAndGuardsTheCurrentBookmark) {
  SelectRow(2);
  list->Invalidated = 0;
  list->SetLinkActive(false);
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->Invalidated, 1);
  try {
    list->GetCurrentBookmark();
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.GetMessage(), "Cannot perform this operation on a closed dataset");
  }
  list->RemoveAll();  // an empty list: nothing happens
  EXPECT_EQ(list->Invalidated, 1);
}

class WubFieldValueListTest : public DataFixture {
protected:
  TADOQuery* q = nullptr;
  TDataSource* source = nullptr;
  TComPtr<TDatasetFieldValueListWub> values;
  void SetUp() override {
    DataFixture::SetUp();
    conn->BeginTrans();
    int i = 0;
    for (const char* name : {"轴承", "Bolt", "bolt", "Axle", "轴承", "Bolt", "Nut"})
      conn->Execute("INSERT INTO lines (code, name) VALUES ('C" + std::to_string(++i) + "', '" + name + "')");
    conn->CommitTrans();
    q = Query("SELECT * FROM lines ORDER BY id");
    q->Open();
    source = Own(new TDataSource(nullptr));
    source->SetDataSet(q);
    values = new TDatasetFieldValueListWub();
    values->SetDataSource(source);
    values->SetFieldName("name");
  }
  void TearDown() override {
    values = nullptr;
    DataFixture::TearDown();
  }
  std::vector<String> Texts() {
    std::vector<String> texts;
    TStringList* list = values->GetValues();
    for (Integer i = 0; i < list->GetCount(); ++i) texts.push_back(list->GetStrings(i));
    return texts;
  }
};

TEST_F(WubFieldValueListTest, EachTextOnceSorted) {
  EXPECT_EQ(Texts(), (std::vector<String>{"Axle", "Bolt", "Nut", "轴承"}));
  EXPECT_FALSE(values->GetObsolete());
  auto asInterface = Supports<IMemTableDataFieldValueListWub>(static_cast<TInterfacedObject*>(values.Get()));
  ASSERT_TRUE(asInterface);
  EXPECT_EQ(asInterface->GetValues(), values->GetValues());
}

// The list is what adding each record's text, in the records' order, to a sorted list that
// ignores duplicates gives: the same texts in the same order, and of texts the comparison takes
// for equal the first record's.
TEST_F(WubFieldValueListTest, TheSameItemsInTheSameOrderAsAddingEachRecordsText) {
  const std::vector<std::vector<const char*>> cases = {
      {"bolt", "Bolt", "BOLT", "axle", "Axle", "bolt"},
      {"BOLT", "bolt", "Bolt", "Axle", "axle"},
      {"", nullptr, "", "x", nullptr, " "},
      {"轴承", "轴承 ", " 轴承", "零件10", "零件9", "零件 9", "螺母", "轴承"},
      {"Ärger", "ärger", "arger", "ÄRGER", "Σίσυφος", "σίσυφος", "ΣΊΣΥΦΟΣ", "Straße", "STRASSE"},
      {"a-b", "a_b", "ab", "a b", "A B", "a.b", "A-B", "~", "{", "[", "10", "9", "-1"},
  };
  for (const auto& texts : cases) {
    conn->Execute("DELETE FROM lines");
    for (const char* text : texts)
      conn->Execute("INSERT INTO lines (code, name) VALUES ('C', " + (text ? "'" + String(text) + "'" : "NULL") + ")");
    q->Close();
    q->Open();
    TStringList addedInOrder;
    addedInOrder.SetSorted(true);
    addedInOrder.SetDuplicates(dupIgnore);
    for (q->First(); !q->GetEof(); q->Next()) addedInOrder.Add(q->FieldByName("name")->GetAsString());
    values->SetFieldName("code");
    values->SetFieldName("name");  // obsolete: the next request reads again
    std::vector<String> expected;
    for (Integer i = 0; i < addedInOrder.GetCount(); ++i) expected.push_back(addedInOrder.GetStrings(i));
    EXPECT_EQ(Texts(), expected) << texts.front();
  }
}

TEST_F(WubFieldValueListTest, AFilterTextKeepsTheValuesOfTheRecordsItSelects) {
  q->SetRecNo(3);
  values->SetFilter("code in ('C2', 'C4', 'C6') or name like '%t'");
  EXPECT_EQ(Texts(), (std::vector<String>{"Axle", "Bolt", "Nut"}));
  EXPECT_EQ(q->GetRecNo(), 3);
  values->SetFilter("[code] = 'C9'");
  EXPECT_EQ(Texts(), std::vector<String>{});
  values->SetFilter("");
  EXPECT_EQ(Texts().size(), 4u);
}

TEST_F(WubFieldValueListTest, AFilterTextThatDoesNotReadKeepsTheFormerFilter) {
  values->SetFilter("code = 'C7'");
  EXPECT_RAISES(values->SetFilter("code in 'C1'"), EDatabaseError,
                "Filter expression error at position 9: '(' expected");
  EXPECT_EQ(values->GetFilter(), "code = 'C7'");
  EXPECT_EQ(Texts(), std::vector<String>{"Nut"});
  // A filter that reads but names no field of the dataset fails when the values are read.
  values->SetFilter("nosuch = 1");
  EXPECT_RAISES_CONTAINING(values->GetValues(), EDatabaseError, "nosuch");
  EXPECT_EQ(q->GetRecNo(), 1);
}

TEST_F(WubFieldValueListTest, ReadingLeavesTheRecordItsEditsAndTheStateAlone) {
  struct Case {
    const char* what;
    std::function<void()> start;
    TDataSetState state;
  } cases[] = {
      {"browsing", [&] { q->SetRecNo(4); }, dsBrowse},
      {"editing",
       [&] {
         q->SetRecNo(4);
         q->Edit();
         q->FieldByName("name")->SetAsString("Gear");
       },
       dsEdit},
      {"inserting",
       [&] {
         q->SetRecNo(4);
         q->Insert();
         q->FieldByName("name")->SetAsString("Cog");
       },
       dsInsert},
  };
  for (const Case& c : cases) {
    c.start();
    Integer recNo = q->GetRecNo();
    String shown = q->FieldByName("name")->GetAsString();
    bool modified = q->GetModified();
    values->SetFieldName("code");
    values->SetFieldName("name");  // obsolete: the next request reads again
    std::vector<String> texts = Texts();
    EXPECT_EQ(q->GetState(), c.state) << c.what;
    EXPECT_EQ(q->GetRecNo(), recNo) << c.what;
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), shown) << c.what;
    EXPECT_EQ(q->GetModified(), modified) << c.what;
    EXPECT_EQ(q->GetRecordCount(), c.state == dsInsert ? 8 : 7) << c.what;
    EXPECT_TRUE(std::count(texts.begin(), texts.end(), shown)) << c.what << ": the record as it shows";
    EXPECT_TRUE(std::count(texts.begin(), texts.end(), "Nut")) << c.what;
    q->Cancel();
    EXPECT_EQ(q->FieldByName("name")->GetAsString(), "Axle") << c.what << ": nothing was posted";
  }
}

// Reopening the dataset, and requerying it (which closes and opens it), brings the records as they
// are now: the next request must read them, not answer what the former records held.
TEST_F(WubFieldValueListTest, ReopeningOrRequeryingMakesTheListReadAgain) {
  EXPECT_EQ(Texts().size(), 4u);
  q->Close();
  conn->Execute("INSERT INTO lines (code, name) VALUES ('C8', 'Washer')");
  q->Open();
  EXPECT_EQ(Texts(), (std::vector<String>{"Axle", "Bolt", "Nut", "Washer", "轴承"}));
  conn->Execute("INSERT INTO lines (code, name) VALUES ('C9', 'Gear')");
  q->Requery();
  EXPECT_EQ(Texts(), (std::vector<String>{"Axle", "Bolt", "Gear", "Nut", "Washer", "轴承"}));
}

TEST_F(WubFieldValueListTest, ChangesMakeTheListReadAgain) {
  EXPECT_EQ(Texts().size(), 4u);
  q->SetRecNo(7);
  q->Edit();
  q->FieldByName("name")->SetAsString("Washer");
  q->Post();
  EXPECT_TRUE(values->GetObsolete());
  EXPECT_EQ(Texts(), (std::vector<String>{"Axle", "Bolt", "Washer", "轴承"}));
  values->SetFieldName("nothing such");
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(values->GetObsolete()) << "a missing field keeps the list obsolete";
  values->SetFieldName("name");
  q->Close();
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(values->GetObsolete());
}

// A field moved in the open dataset (as a grid's default column dragged elsewhere moves its field)
// changes the field list the values were read by: the next request reads them again.
TEST_F(WubFieldValueListTest, AFieldMovedInTheOpenDataSetMakesTheListReadAgain) {
  EXPECT_EQ(Texts().size(), 4u);
  q->FieldByName("name")->SetIndex(0);
  EXPECT_TRUE(values->GetObsolete());
  EXPECT_EQ(Texts(), (std::vector<String>{"Axle", "Bolt", "Nut", "轴承"}));
  EXPECT_FALSE(values->GetObsolete());
}

TEST_F(WubFieldValueListTest, FieldListRoutines) {
  q->SetName("Lines");
  auto* owner = Own(new TDataSource(nullptr));
  owner->SetName("Grid1");
  TFieldsArrWub fields = GetFieldsArrayByNames(q, owner, "code;name; qty");
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[2], q->FieldByName("qty"));
  TFieldsArrWub collected;
  try {
    CollectFieldsByNames(&collected, q, owner, "code;nope;name");
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.GetMessage(), "Grid1: Field 'nope' not found");
  }
  EXPECT_EQ(collected.size(), 1u) << "the fields before the unknown one";
  CollectFieldsByNames(nullptr, q, nullptr, "code");
  q->SetRecNo(2);
  q->Edit();
  AssignDataSetFieldValues(q, "name;qty", VarArrayOf({String("Spring"), 12}));
  EXPECT_EQ(q->FieldByName("name")->GetAsString(), "Spring");
  EXPECT_EQ(q->FieldByName("qty")->GetAsInteger(), 12);
  AssignDataSetFieldValues(q, "name;qty", Null());
  EXPECT_TRUE(q->FieldByName("name")->IsNull());
  EXPECT_TRUE(q->FieldByName("qty")->IsNull());
  q->Cancel();
}

}  // namespace
