#include "grid/base/DBSumLst.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/rtl/Format.h"
#include "platform/testing/TestExpect.h"
#include "tests/data/DataFixture.h"

namespace {

// A query that cannot number its records, so the producer numbers them itself.
class TUnnumberedQuery : public TADOQuery {
public:
  using TADOQuery::TADOQuery;
  bool IsSequenced() const override { return false; }
};

class DBSumLstTest : public DataFixture {
protected:
  TCustomADODataSet* q = nullptr;
  std::unique_ptr<TDBSumListProducer> producer = std::make_unique<TDBSumListProducer>(nullptr);
  int changed = 0;

  void SetUp() override {
    producer->SetSumListChanged(TNotifyEvent::FromFunction([this](TObject*) { ++changed; }));
  }
  void TearDown() override { producer.reset(); }

  // Lines with the given quantities (nullopt: no quantity), in order of id.
  void AddQuantities(std::initializer_list<std::optional<double>> quantities) {
    int n = 0;
    for (auto qty : quantities) {
      String value = qty ? Format("%g", {*qty}) : String("NULL");
      conn->Execute("INSERT INTO lines (code, qty) VALUES ('L" + std::to_string(++n) + "', " + value + ")");
    }
  }
  TDataSet* OpenLines(TCustomADODataSet* query = nullptr) {
    q = query ? query : Query("SELECT id, code, qty FROM lines ORDER BY id");
    q->Open();
    return q;
  }
  TDBSum* AddSum(TGroupOperation operation, const String& fieldName) {
    TDBSum* sum = producer->GetSumCollection()->Add();
    sum->SetGroupOperation(operation);
    sum->SetFieldName(fieldName);
    return sum;
  }
  void Attach() { producer->SetDataSet(q); }
  // Lines of the given quantities over a dataset that cannot number its records, attached.
  void OpenUnnumberedLines(std::initializer_list<std::optional<double>> quantities) {
    AddQuantities(quantities);
    auto* query = Own(new TUnnumberedQuery(nullptr));
    query->SetConnection(conn);
    query->GetSQL()->SetText("SELECT id, code, qty FROM lines ORDER BY id");
    OpenLines(query);
    Attach();
  }
  void GoToCode(const String& code) { ASSERT_TRUE(q->Locate("code", code, {})); }
  void SetQty(const String& code, std::optional<double> qty) {
    GoToCode(code);
    q->Edit();
    if (qty)
      q->FieldByName("qty")->SetAsFloat(*qty);
    else
      q->FieldByName("qty")->Clear();
    q->Post();
  }
};

TEST_F(DBSumLstTest, WithoutADataSetTheRecordNumberIsUnknown) { EXPECT_EQ(producer->GetRecordNumber(), -1); }

TEST_F(DBSumLstTest, AverageOfValuesSkipsNullsAndFollowsDeletion) {
  AddQuantities({1.5, std::nullopt, 2.25});
  OpenLines();
  TDBSum* avg = AddSum(goAvg, "qty");
  Attach();
  EXPECT_EQ(avg->GetTotal().GetRaw(), 18750);
  EXPECT_EQ(avg->GetNonNullCount(), 2);
  GoToCode("L3");
  q->Delete();
  EXPECT_EQ(avg->GetTotal().GetRaw(), 15000);
  EXPECT_EQ(avg->GetNonNullCount(), 1);
}

TEST_F(DBSumLstTest, EditsChangeTheAggregatesByTheRecordsDifference) {
  AddQuantities({1.5, std::nullopt, 2.25});
  OpenLines();
  TDBSum* sum = AddSum(goSum, "qty");
  TDBSum* avg = AddSum(goAvg, "qty");
  TDBSum* values = AddSum(goCount, "qty");
  TDBSum* records = AddSum(goCount, "");
  Attach();
  struct Step {
    const char* code;
    std::optional<double> qty;
    Int64 sum, avg;
    Integer nonNull;
    Int64 values, records;
  };
  const Step steps[] = {
      {"L2", 5, 87500, 29167, 3, 30000, 30000},             // null -> 5
      {"L2", std::nullopt, 37500, 18750, 2, 20000, 30000},  // 5 -> null
      {"L1", 4, 62500, 31250, 2, 20000, 30000},             // 1.5 -> 4
      {"L1", 4, 62500, 31250, 2, 20000, 30000},             // unchanged
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.code);
    SetQty(step.code, step.qty);
    EXPECT_EQ(sum->GetTotal().GetRaw(), step.sum);
    EXPECT_EQ(avg->GetTotal().GetRaw(), step.avg);
    EXPECT_EQ(avg->GetNonNullCount(), step.nonNull);
    EXPECT_EQ(values->GetTotal().GetRaw(), step.values);
    EXPECT_EQ(records->GetTotal().GetRaw(), step.records);
  }
}

TEST_F(DBSumLstTest, InsertsCountOnceAndCancelledInsertsNotAtAll) {
  AddQuantities({1, 2});
  OpenLines();
  TDBSum* records = AddSum(goCount, "");
  TDBSum* values = AddSum(goCount, "qty");
  Attach();
  q->SetOnNewRecord(TDataSetNotifyEvent::FromFunction([](TDataSet* d) { d->FieldByName("qty")->SetAsFloat(7); }));
  q->Append();
  q->FieldByName("code")->SetAsString("N1");
  q->Post();
  EXPECT_EQ(records->GetTotal().GetRaw(), 30000);
  EXPECT_EQ(values->GetTotal().GetRaw(), 30000);
  q->Append();
  q->Cancel();
  EXPECT_EQ(records->GetTotal().GetRaw(), 30000);
  EXPECT_EQ(values->GetTotal().GetRaw(), 30000);
}

// A full recalculation while a record is being edited or inserted posts it on the way; the
// record is counted once, with its new value, as after posting it first.
TEST_F(DBSumLstTest, ARecalculationDuringAnEditCountsTheRecordOnce) {
  const struct {
    const char* change;
    std::function<void(TDataSet*)> begin;
    Int64 sum, records;
  } cases[] = {
      {"edit", [](TDataSet* d) { d->Edit(); }, 110000, 30000},
      {"insert",
       [](TDataSet* d) {
         d->Append();
         d->FieldByName("code")->SetAsString("N1");
       },
       180000, 40000},
  };
  AddQuantities({1, 2, 3});
  OpenLines();
  TDBSum* sum = AddSum(goSum, "qty");
  TDBSum* records = AddSum(goCount, "");
  Attach();
  for (const auto& c : cases) {
    GoToCode("L2");
    c.begin(q);
    q->FieldByName("qty")->SetAsFloat(7);
    producer->RecalculateAll();
    EXPECT_EQ(q->GetState(), dsBrowse) << c.change;
    EXPECT_EQ(sum->GetTotal().GetRaw(), c.sum) << c.change;
    EXPECT_EQ(records->GetTotal().GetRaw(), c.records) << c.change;
  }
}

TEST_F(DBSumLstTest, AveragesRoundHalvesToEven) {
  AddQuantities({0.0001, 0.0002, 0.0004, 0.0001});
  OpenLines();
  q->SetFilter("code = 'L1' or code = 'L2'");
  q->SetFiltered(true);
  TDBSum* avg = AddSum(goAvg, "qty");
  Attach();
  EXPECT_EQ(avg->GetTotal().GetRaw(), 2);  // 3 / 2 = 1.5 -> 2
  q->SetFilter("code = 'L3' or code = 'L4'");
  q->First();
  EXPECT_EQ(avg->GetTotal().GetRaw(), 2);  // 5 / 2 = 2.5 -> 2
}

TEST_F(DBSumLstTest, AChangedFilterRecalculatesAtTheNextScroll) {
  AddQuantities({1, 2, 3});
  OpenLines();
  TDBSum* sum = AddSum(goSum, "qty");
  Attach();
  EXPECT_EQ(sum->GetTotal().GetRaw(), 60000);
  q->SetFilter("qty > 1");
  q->SetFiltered(true);
  q->First();
  EXPECT_EQ(sum->GetTotal().GetRaw(), 50000);
  q->SetFiltered(false);
  q->Last();
  EXPECT_EQ(sum->GetTotal().GetRaw(), 60000);
}

TEST_F(DBSumLstTest, ExternalRecalcLeavesTheWalkToTheApplication) {
  AddQuantities({1, 2, 3});
  OpenLines();
  TDBSum* sum = AddSum(goSum, "qty");
  Attach();
  int recalcs = 0, afterRecalcs = 0;
  producer->SetOnRecalcAll(TNotifyEvent::FromFunction([&](TObject*) { ++recalcs; }));
  producer->SetOnAfterRecalcAll(TNotifyEvent::FromFunction([&](TObject*) { ++afterRecalcs; }));
  changed = 0;
  producer->SetExternalRecalc(true);
  EXPECT_EQ(recalcs, 1);
  EXPECT_EQ(afterRecalcs, 0);
  EXPECT_EQ(changed, 2) << "the values reset, then the recalculation ended";
  EXPECT_EQ(sum->GetTotal().GetRaw(), 0);
}

TEST_F(DBSumLstTest, VirtualRecordsNumberAnUnnumberedDataSet) {
  OpenUnnumberedLines({1, 2, 3});
  EXPECT_FALSE(producer->HasRecordNumbers());
  producer->SetVirtualRecords(true);
  EXPECT_EQ(producer->GetRecordTotal(), 3);
  GoToCode("L2");
  EXPECT_EQ(producer->GetRecordNumber(), 2);
  producer->GoToRecordNumber(3);
  EXPECT_EQ(q->FieldByName("code")->GetAsString(), "L3");
  q->Append();
  q->FieldByName("code")->SetAsString("L4");
  q->Post();
  EXPECT_EQ(producer->GetRecordTotal(), 4);
  EXPECT_EQ(producer->GetRecordNumber(), 4);
  GoToCode("L1");
  q->Delete();
  EXPECT_EQ(producer->GetRecordTotal(), 3);
  GoToCode("L4");
  EXPECT_EQ(producer->GetRecordNumber(), 3);
}

// Records inserted amid the others, and inserts given up, change the dataset under the numbering
// list: after each step the list numbers every record as the dataset orders it, and no more.
TEST_F(DBSumLstTest, VirtualRecordsFollowInsertsAmidTheRecordsAndCancelledInserts) {
  OpenUnnumberedLines({1, 2, 3});
  producer->SetVirtualRecords(true);
  auto insertAt = [this](const char* before, const char* code) {
    GoToCode(before);
    q->Insert();
    q->FieldByName("code")->SetAsString(code);
  };
  const struct {
    const char* step;
    std::function<void()> run;
  } steps[] = {
      {"insert before L2, posted",
       [&] {
         insertAt("L2", "N1");
         q->Post();
       }},
      {"insert before L1, cancelled",
       [&] {
         insertAt("L1", "N2");
         q->Cancel();
       }},
      {"append, cancelled",
       [&] {
         q->Append();
         q->Cancel();
       }},
      {"insert before L3, deleted unposted",
       [&] {
         insertAt("L3", "N3");
         q->Delete();
       }},
      {"L2 deleted",
       [&] {
         GoToCode("L2");
         q->Delete();
       }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    step.run();
    EXPECT_EQ(producer->GetRecordTotal(), q->GetRecordCount());
    for (q->First(); !q->GetEof(); q->Next())
      EXPECT_EQ(producer->GetRecordNumber(), q->GetRecNo()) << q->FieldByName("code")->GetAsString();
  }
}

// The owner hands over its dataset while that dataset is being destroyed: the producer lets it
// go instead of listening to it again.
TEST_F(DBSumLstTest, ADataSetBeingDestroyedIsLetGo) {
  AddQuantities({1, 2});
  OpenLines();
  TDBSum* sum = AddSum(goSum, "qty");
  Attach();
  EXPECT_EQ(sum->GetTotal().GetRaw(), 30000);
  q->Destroying();
  producer->SetDataSet(q);
  EXPECT_EQ(producer->GetDataSet(), nullptr);
  EXPECT_FALSE(producer->IsEventsHooked());
  EXPECT_EQ(sum->GetTotal().GetRaw(), 0);
}

TEST_F(DBSumLstTest, FindSumIgnoresCaseButNotTheOperation) {
  TDBSum* sum = AddSum(goSum, "QTY");
  EXPECT_EQ(producer->GetSumCollection()->FindSum(goSum, "qty"), sum);
  EXPECT_EQ(producer->GetSumCollection()->FindSum(goAvg, "qty"), nullptr);
}

TEST_F(DBSumLstTest, TheDataSetKeepsItsHandlerWhileTheProducerListens) {
  AddQuantities({1, 2});
  OpenLines();
  int posted = 0;
  TDataSetNotifyEvent own = TDataSetNotifyEvent::FromFunction([&](TDataSet*) { ++posted; });
  q->SetAfterPost(own);
  TDBSum* sum = AddSum(goSum, "qty");
  Attach();
  EXPECT_TRUE(producer->IsEventsHooked());
  EXPECT_TRUE(q->GetAfterPost() == own);
  SetQty("L1", 5);
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(sum->GetTotal().GetRaw(), 70000);
  producer->SetActive(false);
  EXPECT_FALSE(producer->IsEventsHooked());
  EXPECT_TRUE(q->GetAfterPost() == own);
  EXPECT_EQ(sum->GetTotal().GetRaw(), 0);
  producer->SetActive(true);
  EXPECT_EQ(sum->GetTotal().GetRaw(), 70000);
}

// Grids over one dataset come and go in any order (two screens over a shared query, closed as the
// user pleases): every producer left still hears every post, and so does the dataset's own
// handler, set before the producers came or after.
TEST_F(DBSumLstTest, ProducersOverOneDataSetGoInAnyOrder) {
  const std::vector<std::vector<int>> goingOrders = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {1, 2, 0}, {0, 2, 1}};
  AddQuantities({1, 2});
  OpenLines();
  for (const auto& order : goingOrders) {
    SCOPED_TRACE(::testing::PrintToString(order));
    int posted = 0;
    q->SetAfterPost(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { ++posted; }));
    std::vector<std::unique_ptr<TDBSumListProducer>> producers;
    for (int i = 0; i < 3; ++i) {
      producers.push_back(std::make_unique<TDBSumListProducer>(nullptr));
      producers.back()->GetSumCollection()->Add()->SetFieldName("qty");
      producers.back()->SetDataSet(q);
    }
    double qty = 10;
    for (int going : order) {
      producers[going].reset();
      SetQty("L1", ++qty);
      for (const auto& left : producers) {
        if (!left) continue;
        EXPECT_EQ(left->GetSumCollection()->GetItem(0)->GetTotal().GetRaw(), static_cast<Int64>((qty + 2) * 10000));
      }
    }
    EXPECT_EQ(posted, 3);
  }
}

TEST_F(DBSumLstTest, AHandlerSetAfterTheProducerCameIsCalledBesideIt) {
  AddQuantities({1, 2});
  OpenLines();
  TDBSum* sum = AddSum(goSum, "qty");
  Attach();
  int posted = 0;
  q->SetAfterPost(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { ++posted; }));
  SetQty("L1", 5);
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(sum->GetTotal().GetRaw(), 70000);
}

TEST_F(DBSumLstTest, ClosingResetsAndOpeningRecalculates) {
  AddQuantities({1, 2});
  OpenLines();
  TDBSum* sum = AddSum(goSum, "qty");
  Attach();
  q->Close();
  EXPECT_EQ(sum->GetTotal().GetRaw(), 0);
  q->Open();
  EXPECT_EQ(sum->GetTotal().GetRaw(), 30000);
}

TEST_F(DBSumLstTest, AMasterScrollRecalculatesTheDetail) {
  AddQuantities({1, 2, 4});
  TADOQuery* master = Query("SELECT id, code FROM lines ORDER BY id");
  master->Open();
  auto* source = Own(new TDataSource(nullptr));
  source->SetDataSet(master);
  auto* detail = Own(new TADODataSet(nullptr));
  detail->SetConnection(conn);
  detail->SetCommandText("SELECT id, code, qty FROM lines ORDER BY id");
  detail->SetMasterSource(source);
  detail->SetMasterFields("code");
  OpenLines(detail);
  TDBSum* sum = AddSum(goSum, "qty");
  Attach();
  EXPECT_EQ(producer->GetMasterDataSet(), master);
  EXPECT_EQ(sum->GetTotal().GetRaw(), 10000);
  master->Last();
  EXPECT_EQ(sum->GetTotal().GetRaw(), 40000);
}

// A value too large for the fixed-point total raises a clear error instead of wrapping around,
// and the dataset's controls work again afterwards.
TEST_F(DBSumLstTest, AnOverflowingSumRaisesAndLeavesTheControlsEnabled) {
  AddQuantities({1, 1e16});
  OpenLines();
  Attach();
  EXPECT_RAISES(AddSum(goSum, "qty"), EOverflow, "The aggregate of field 'qty' is out of range");
  EXPECT_FALSE(q->ControlsDisabled());
  EXPECT_FALSE(producer->IsInRecalc());
}

TEST_F(DBSumLstTest, AnUnknownFieldRaisesTheDataSetsError) {
  AddQuantities({1});
  OpenLines();
  Attach();
  EXPECT_RAISES_CONTAINING(AddSum(goSum, "weight"), EDatabaseError, "weight");
  EXPECT_FALSE(q->ControlsDisabled());
}

}  // namespace
