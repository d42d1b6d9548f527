// The dataset model over a real database file: navigation, bookmarks, searching, fields and their
// conversions, field events, data links and their record window, filters, master/detail.

#include <functional>
#include <utility>

#include "platform/testing/TestExpect.h"
#include "tests/data/DataFixture.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/UILanguage.h"

namespace {

// A data link that writes down what it hears.
class RecordingLink : public TDataLink {
public:
  std::vector<String> log;
  std::vector<String> edgesWhenScrolled;  // "bof", "eof" as the dataset answered at each scroll
  Integer scrolled = 0;

protected:
  void ActiveChanged() override { log.push_back(GetActive() ? "active" : "inactive"); }
  void EditingChanged() override { log.push_back(GetEditing() ? "editing" : "browsing"); }
  void DataSetChanged() override { log.push_back("changed"); }
  void DataSetScrolled(Integer distance) override {
    scrolled += distance;
    log.push_back("scrolled");
    TDataSet* d = GetDataSet();
    edgesWhenScrolled.push_back(String(d->GetBof() ? "bof" : "") + (d->GetEof() ? "eof" : ""));
  }
  void RecordChanged(TField* field) override { log.push_back(field ? "field " + field->GetFieldName() : "record"); }
  void DataEvent(TDataEvent event, NativeInt info) override {
    if (event == deDisabledStateChange) log.push_back(info ? "enabled" : "disabled");
    if (event == deFieldListChange) log.push_back("field list");
    TDataLink::DataEvent(event, info);
  }
};

class DataSetTest : public DataFixture {
protected:
  // Count lines, open in id order behind Source.
  TADOQuery* OpenLinesBehind(TDataSource& Source, int Count) {
    AddLines(Count);
    TADOQuery* q = Query("select * from lines order by id");
    q->Open();
    Source.SetDataSet(q);
    return q;
  }
};

// A query whose records a descendant may show through its fields.
class TShowingQuery : public TADOQuery {
public:
  using TADOQuery::TADOQuery;
  using TDataSet::ShowRecordAt;
};

TEST_F(DataSetTest, ARecordShownThroughTheFieldsLeavesTheCursorAndItsLinksAlone) {
  AddLines(3);
  auto* query = Own(new TShowingQuery(nullptr));
  query->SetConnection(conn);
  query->GetSQL()->SetText("SELECT id, code FROM lines ORDER BY id");
  query->Open();
  query->Next();
  TDataSource source(nullptr);
  source.SetDataSet(query);
  RecordingLink link;
  link.SetDataSource(&source);
  link.log.clear();
  query->ShowRecordAt(2);
  EXPECT_EQ(query->FieldByName("code")->GetAsString(), "C3");
  query->ShowRecordAt(0);
  EXPECT_EQ(query->FieldByName("code")->GetAsString(), "C1");
  query->ShowRecordAt(-1);
  EXPECT_EQ(query->FieldByName("code")->GetAsString(), "C2");
  EXPECT_EQ(query->GetRecNo(), 2);
  EXPECT_TRUE(link.log.empty());
  // The cursor's record being edited shows its edits; the others their stored values.
  query->Edit();
  query->FieldByName("code")->SetAsString("X2");
  query->ShowRecordAt(0);
  EXPECT_EQ(query->FieldByName("code")->GetAsString(), "C1");
  query->ShowRecordAt(1);
  EXPECT_EQ(query->FieldByName("code")->GetAsString(), "X2");
  query->Cancel();
  EXPECT_RAISES(query->ShowRecordAt(3), EDatabaseError, "Record index out of range");
  EXPECT_EQ(query->FieldByName("code")->GetAsString(), "C2");
  link.SetDataSource(nullptr);
}

TEST_F(DataSetTest, NavigatesWithBofEofAndRecNo) {
  AddLines(5);
  TADOQuery* q = Query("select * from lines order by id");
  q->Open();
  EXPECT_EQ(q->GetRecordCount(), 5);
  EXPECT_TRUE(q->GetBof());
  EXPECT_FALSE(q->GetEof());
  for (int i = 0; i < 4; ++i) q->Next();
  EXPECT_EQ(q->GetRecNo(), 5);
  EXPECT_FALSE(q->GetEof());
  q->Next();
  EXPECT_TRUE(q->GetEof());
  EXPECT_EQ(q->GetRecNo(), 5);
  EXPECT_EQ(q->MoveBy(-10), -4);
  EXPECT_TRUE(q->GetBof());
  EXPECT_EQ(q->FieldByName("code")->GetAsString(), "C1");
  q->SetRecNo(3);
  EXPECT_EQ(q->FieldByName("code")->GetAsString(), "C3");
  q->Last();
  EXPECT_TRUE(q->GetEof());
  EXPECT_EQ(q->FieldByName("code")->GetAsString(), "C5");
}

TEST_F(DataSetTest, LinksHearOfFirstAndLastWithBofAndEofAlreadySet) {
  TDataSource source(nullptr);
  TADOQuery* q = OpenLinesBehind(source, 3);
  RecordingLink link;
  link.SetDataSource(&source);
  q->Last();
  q->First();
  EXPECT_EQ(link.edgesWhenScrolled, (std::vector<String>{"eof", "bof"}));
  link.SetDataSource(nullptr);
}

// A link that, hearing a scroll, makes another link (or another source) leave and join again, as
// one made where a freed one lived would join: the one that joined hears the next scroll only.
// A listener that writes down what it hears into a log shared with the dataset's handlers.
class LoggingListener : public TDataSetListener {
public:
  LoggingListener(String Name, std::vector<String>& Log) : name_(std::move(Name)), log_(Log) {}
  void DataSetNotify(TDataSet*, TDataSetNotifyKind Kind) override {
    log_.push_back(name_ + (Kind == dnBeforePost ? " before" : Kind == dnAfterPost ? " after" : " other"));
  }

private:
  String name_;
  std::vector<String>& log_;
};

// Listeners come and go in any order beside the handlers: a Before is heard after the handler
// (which may abort it), an After before the handler.
TEST_F(DataSetTest, ListenersHearBesideTheHandlersAndGoInAnyOrder) {
  AddLines(1);
  TADOQuery* q = Query("select * from lines order by id");
  q->Open();
  std::vector<String> log;
  LoggingListener first("first", log), second("second", log);
  q->AddListener(&first);
  q->AddListener(&second);
  q->SetBeforePost(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { log.push_back("handler before"); }));
  q->SetAfterPost(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { log.push_back("handler after"); }));
  q->RemoveListener(&first);
  q->Edit();
  log.clear();
  q->Post();
  EXPECT_EQ(log, (std::vector<String>{"handler before", "second before", "second after", "handler after"}));
  q->SetBeforePost(TDataSetNotifyEvent::FromFunction([](TDataSet*) { Abort(); }));
  q->Edit();
  log.clear();
  EXPECT_THROW(q->Post(), EAbort);
  EXPECT_TRUE(log.empty());
  q->Cancel();
  q->RemoveListener(&second);
}

TEST_F(DataSetTest, ALinkOrSourceThatLeftAndJoinedAgainDuringAnEventHearsOnlyTheNext) {
  AddLines(3);
  TADOQuery* q = Query("select * from lines order by id");
  q->Open();
  TDataSource first(nullptr), second(nullptr);
  first.SetDataSet(q);
  second.SetDataSet(q);
  struct TMeddlingLink : RecordingLink {
    std::function<void()> Meddle;
    void DataSetScrolled(Integer distance) override {
      RecordingLink::DataSetScrolled(distance);
      if (Meddle) std::exchange(Meddle, nullptr)();
    }
  } meddler;
  RecordingLink sameSource, otherSource;
  meddler.SetDataSource(&first);
  sameSource.SetDataSource(&first);
  otherSource.SetDataSource(&second);
  meddler.Meddle = [&] {
    sameSource.SetDataSource(nullptr);
    sameSource.SetDataSource(&first);
    second.SetDataSet(nullptr);
    second.SetDataSet(q);
  };
  q->Next();
  EXPECT_EQ(meddler.scrolled, 1);
  EXPECT_EQ(sameSource.scrolled, 0);
  EXPECT_EQ(otherSource.scrolled, 0);
  q->Next();
  EXPECT_EQ(sameSource.scrolled, 1);
  EXPECT_EQ(otherSource.scrolled, 1);
  for (RecordingLink* link : {static_cast<RecordingLink*>(&meddler), &sameSource, &otherSource})
    link->SetDataSource(nullptr);
}

// A link or a state handler may free the source it hears through (a form dropping it): the event
// ends there, the source's own handlers and the links after it hear nothing, and the dataset goes on.
TEST_F(DataSetTest, ALinkOrHandlerThatFreesTheSourceEndsItsEvent) {
  AddLines(3);
  TADOQuery* q = Query("select * from lines order by id");
  q->Open();
  struct TFreeingLink : RecordingLink {
    std::function<void()> Free;
    void DataSetScrolled(Integer distance) override {
      RecordingLink::DataSetScrolled(distance);
      if (Free) std::exchange(Free, nullptr)();
    }
  };
  struct TCase {
    const char* name;
    bool byLink;  // or else by the state handler
  };
  for (const TCase& c : {TCase{"by a link", true}, TCase{"by the state handler", false}}) {
    SCOPED_TRACE(c.name);
    q->First();
    auto* source = new TDataSource(nullptr);
    int dataTold = 0;
    TFreeingLink freeing;
    RecordingLink later;
    freeing.SetDataSource(source);
    later.SetDataSource(source);
    source->SetOnDataChange(TDataChangeEvent::FromFunction([&](TObject*, TField*) { ++dataTold; }));
    if (c.byLink) {
      source->SetDataSet(q);
      dataTold = later.scrolled = 0;
      freeing.Free = [&] { delete source; };
      q->Next();
      EXPECT_EQ(later.scrolled, 0);
    } else {
      source->SetOnStateChange(TNotifyEvent::FromFunction([&](TObject*) { delete source; }));
      source->SetDataSet(q);
      EXPECT_TRUE(later.log.empty() || later.log.back() != "changed");
    }
    EXPECT_EQ(dataTold, 0);
    EXPECT_EQ(freeing.GetDataSource(), nullptr);
    EXPECT_EQ(later.GetDataSource(), nullptr);
    q->Next();
    EXPECT_EQ(q->GetRecNo(), c.byLink ? 3 : 2);
  }
}

// A link handing over its control's edit may be freed by it (the control's handler closing the form
// it sits on): its UpdateRecord answers false and touches nothing of it, and the post it served goes
// on, with the links after it still handing over theirs.
TEST_F(DataSetTest, ALinkFreedAsItHandsOverItsEditLetsThePostGoOn) {
  TDataSource source(nullptr);
  TADOQuery* q = OpenLinesBehind(source, 3);
  struct TFreeingLink : RecordingLink {
    std::function<void()> Free;
    Integer handed = 0;
    void UpdateData() override {
      ++handed;
      if (Free) std::exchange(Free, nullptr)();
    }
  };
  struct TCase {
    const char* name;
    bool byPost;  // or else by the control's own UpdateRecord
  };
  for (const TCase& c : {TCase{"by the dataset's post", true}, TCase{"by the control", false}}) {
    SCOPED_TRACE(c.name);
    auto* freeing = new TFreeingLink;
    TFreeingLink later;
    freeing->SetDataSource(&source);
    later.SetDataSource(&source);
    freeing->Free = [&] { delete std::exchange(freeing, nullptr); };
    q->Edit();
    q->FieldByName("code")->SetAsString(c.byPost ? "P1" : "U1");
    if (c.byPost) {
      q->Post();
      EXPECT_EQ(later.handed, 1);
    } else {
      EXPECT_FALSE(freeing->UpdateRecord());
      q->Post();
    }
    EXPECT_EQ(freeing, nullptr);
    EXPECT_EQ(q->GetState(), dsBrowse);
    EXPECT_EQ(q->FieldByName("code")->GetAsString(), c.byPost ? "P1" : "U1");
    EXPECT_TRUE(later.UpdateRecord()) << "a link that lives answers true";
    later.SetDataSource(nullptr);
  }
}

// A link asking its dataset to edit may be freed by the dataset's handlers (BeforeEdit closing the
// form the control sits on): its Edit answers false and touches nothing of it; the edit the
// handler allowed goes on.
TEST_F(DataSetTest, ALinkFreedAsItAsksForAnEditAnswersFalse) {
  TDataSource source(nullptr);
  TADOQuery* q = OpenLinesBehind(source, 1);
  auto* link = new RecordingLink;
  link->SetDataSource(&source);
  q->SetBeforeEdit(TDataSetNotifyEvent::FromFunction([&](TDataSet*) {
    if (link) delete std::exchange(link, nullptr);
  }));
  EXPECT_FALSE(link->Edit());
  EXPECT_EQ(link, nullptr);
  EXPECT_EQ(q->GetState(), dsEdit);
  q->Cancel();
  RecordingLink later;
  later.SetDataSource(&source);
  EXPECT_TRUE(later.Edit()) << "a link that lives answers whether its dataset edits";
  q->Cancel();
  later.SetDataSource(nullptr);
}

// A link told that it went active may be freed by it (the control's handler closing its form): its
// source goes on without it.
TEST_F(DataSetTest, ALinkFreedAsItGoesActiveLeavesItsSourceWorking) {
  TDataSource source(nullptr);
  OpenLinesBehind(source, 1);
  struct TFreeingLink : RecordingLink {
    std::function<void()> Free;
    void ActiveChanged() override {
      if (Free) std::exchange(Free, nullptr)();
    }
  };
  auto* freeing = new TFreeingLink;
  freeing->Free = [&] { delete std::exchange(freeing, nullptr); };
  freeing->SetDataSource(&source);
  EXPECT_EQ(freeing, nullptr);
  RecordingLink later;
  later.SetDataSource(&source);
  EXPECT_TRUE(later.GetActive());
  later.SetDataSource(nullptr);
}

// A control told of a move, or a listener told that one is over, may free the dataset (a form
// closing what it shows): the move ends there, and the dataset's own handler hears nothing of it.
TEST_F(DataSetTest, AControlOrListenerThatFreesTheDataSetEndsTheMove) {
  AddLines(3);
  struct TFreeingLink : RecordingLink {
    TDataEvent FreeOn = deDataSetScroll;
    std::function<void()> Free;
    void DataEvent(TDataEvent event, NativeInt info) override {
      RecordingLink::DataEvent(event, info);
      if (event == FreeOn && Free) std::exchange(Free, nullptr)();
    }
  };
  struct TFreeingListener : TDataSetListener {
    std::function<void()> Free;
    void DataSetNotify(TDataSet*, TDataSetNotifyKind Kind) override {
      if (Kind == dnAfterScroll && Free) std::exchange(Free, nullptr)();
    }
  };
  struct TCase {
    const char* name;
    TDataEvent freeOn;
    bool byListener;
    std::function<void(TDataSet*)> move;
  };
  const TCase cases[] = {
      {"Next", deDataSetScroll, false, [](TDataSet* d) { d->Next(); }},
      {"Prior", deDataSetScroll, false, [](TDataSet* d) { d->Prior(); }},
      {"First", deDataSetScroll, false, [](TDataSet* d) { d->First(); }},
      {"Last", deDataSetScroll, false, [](TDataSet* d) { d->Last(); }},
      {"RecNo", deDataSetScroll, false, [](TDataSet* d) { d->SetRecNo(3); }},
      {"Locate", deDataSetScroll, false, [](TDataSet* d) { d->Locate("code", Variant(String("C3")), {}); }},
      {"EnableControls", deDisabledStateChange, false, [](TDataSet* d) { d->EnableControls(); }},
      {"Next heard by a listener", deDataSetScroll, true, [](TDataSet* d) { d->Next(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* query = new TADOQuery(nullptr);
    query->SetConnection(conn);
    query->GetSQL()->SetText("SELECT id, code FROM lines ORDER BY id");
    query->Open();
    query->Next();
    TDataSource source(nullptr);
    source.SetDataSet(query);
    TFreeingLink link;
    link.SetDataSource(&source);
    TFreeingListener listener;
    query->AddListener(&listener);
    int handlerTold = 0;
    query->SetAfterScroll(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { ++handlerTold; }));
    if (c.freeOn == deDisabledStateChange) query->DisableControls();
    (c.byListener ? listener.Free : link.Free) = [&] { delete query; };
    link.FreeOn = c.freeOn;
    c.move(query);
    EXPECT_EQ(handlerTold, 0);
    EXPECT_EQ(source.GetDataSet(), nullptr);
    EXPECT_FALSE(link.GetActive());
  }
}

// A handler run by the dataset's own operation may free the dataset (a form closing the data it
// shows): the operation ends there without touching the dataset again, nothing after the handler
// is told, and the source, link and fields that outlive it are told that it went. A call-out from
// inside the reading of records (a filter, a calculation) cannot end the reading quietly: it raises
// the silent Abort instead.
TEST_F(DataSetTest, AHandlerThatFreesItsOwnDataSetEndsTheOperation) {
  AddLines(3);
  struct TFreeingLink : RecordingLink {
    TDataEvent FreeOn = deUpdateRecord;
    std::function<void()> Free;
    void DataEvent(TDataEvent event, NativeInt info) override {
      RecordingLink::DataEvent(event, info);
      if (event == FreeOn && Free) Free();
    }
  };
  struct TCountingListener : TDataSetListener {
    int heard = 0;
    void DataSetNotify(TDataSet*, TDataSetNotifyKind) override { ++heard; }
  };
  struct TSurvivors {
    TDataSource& source;
    TFreeingLink& link;
    TField& code;
    TField& shown;
  };
  using TNotify = TDataSetNotifyEvent;
  struct TCase {
    const char* name;
    std::function<void(TDataSet*, TSurvivors&, const TNotify&)> hook;
    std::function<void(TDataSet*)> run;
    bool aborts;
  };
  auto edit = [](TDataSet* d) {
    d->Edit();
    d->FieldByName("code")->SetAsString("X");
  };
  const TCase cases[] = {
      {"BeforeScroll", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetBeforeScroll(f); },
       [](TDataSet* d) { d->Next(); }, false},
      {"BeforeScroll of Locate", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetBeforeScroll(f); },
       [](TDataSet* d) { d->Locate("code", Variant(String("C3")), {}); }, false},
      {"BeforeScroll of First", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetBeforeScroll(f); },
       [](TDataSet* d) { d->First(); }, false},
      {"BeforeScroll of a filter", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetBeforeScroll(f); },
       [](TDataSet* d) {
         d->SetFilter("code = 'C2'");
         d->SetFiltered(true);
       },
       false},
      {"BeforePost", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetBeforePost(f); },
       [&](TDataSet* d) {
         edit(d);
         d->Post();
       },
       false},
      {"BeforeEdit", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetBeforeEdit(f); },
       [](TDataSet* d) { d->Edit(); }, false},
      {"BeforeInsert", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetBeforeInsert(f); },
       [](TDataSet* d) { d->Append(); }, false},
      {"OnNewRecord", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetOnNewRecord(f); },
       [](TDataSet* d) { d->Append(); }, false},
      {"AfterInsert", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetAfterInsert(f); },
       [](TDataSet* d) { d->Insert(); }, false},
      {"BeforeCancel", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetBeforeCancel(f); },
       [&](TDataSet* d) {
         edit(d);
         d->Cancel();
       },
       false},
      {"BeforeDelete", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetBeforeDelete(f); },
       [](TDataSet* d) { d->Delete(); }, false},
      {"AfterDelete", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetAfterDelete(f); },
       [](TDataSet* d) { d->Delete(); }, false},
      {"BeforeRefresh", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetBeforeRefresh(f); },
       [](TDataSet* d) { d->Refresh(); }, false},
      {"BeforeClose", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetBeforeClose(f); },
       [](TDataSet* d) { d->Close(); }, false},
      {"BeforeOpen", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetBeforeOpen(f); },
       [](TDataSet* d) {
         d->Close();
         d->Open();
       },
       false},
      {"BeforeClose of a change of connection",
       [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetBeforeClose(f); },
       [](TDataSet* d) { static_cast<TADOQuery*>(d)->SetConnection(nullptr); }, false},
      {"BeforeClose of a change of command", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetBeforeClose(f); },
       [](TDataSet* d) { static_cast<TADOQuery*>(d)->SetCommandType(cmdTable); }, false},
      {"AfterOpen", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetAfterOpen(f); },
       [](TDataSet* d) {
         d->Close();
         d->Open();
       },
       false},
      {"the code's OnChange",
       [&](TDataSet*, TSurvivors& s, const TNotify& f) {
         s.code.SetOnChange(TFieldNotifyEvent::FromFunction([f](TField*) { f(nullptr); }));
       },
       edit, false},
      {"the code's OnChange while clearing the fields",
       [&](TDataSet*, TSurvivors& s, const TNotify& f) {
         s.code.SetOnChange(TFieldNotifyEvent::FromFunction([f](TField*) { f(nullptr); }));
       },
       [](TDataSet* d) {
         d->Edit();
         d->ClearFields();
       },
       false},
      {"the code's OnChange while setting several values",
       [&](TDataSet*, TSurvivors& s, const TNotify& f) {
         s.code.SetOnChange(TFieldNotifyEvent::FromFunction([f](TField*) { f(nullptr); }));
       },
       [](TDataSet* d) {
         d->Edit();
         d->SetFieldValues("code;qty", VarArrayOf({Variant(String("X")), Variant(2)}));
       },
       false},
      {"the code's OnValidate",
       [&](TDataSet*, TSurvivors& s, const TNotify& f) {
         s.code.SetOnValidate(TFieldNotifyEvent::FromFunction([f](TField*) { f(nullptr); }));
       },
       edit, false},
      {"the source's OnStateChange",
       [](TDataSet*, TSurvivors& s, const TNotify& f) {
         s.source.SetOnStateChange(TNotifyEvent::FromFunction([f](TObject*) { f(nullptr); }));
       },
       [](TDataSet* d) { d->Edit(); }, false},
      {"a control writing its value at Post",
       [](TDataSet*, TSurvivors& s, const TNotify& f) { s.link.Free = [f] { f(nullptr); }; },
       [&](TDataSet* d) {
         edit(d);
         d->Post();
       },
       false},
      {"OnPostError asking for a retry",
       [](TDataSet* d, TSurvivors&, const TNotify& f) {
         d->SetOnPostError(TDataSetErrorEvent::FromFunction([f](TDataSet*, EDatabaseError*, TDataAction& action) {
           f(nullptr);
           action = daRetry;
         }));
       },
       [](TDataSet* d) {
         d->Edit();
         d->FieldByName("code")->Clear();  // the column refuses Null
         d->Post();
       },
       true},
      {"OnCalcFields", [](TDataSet* d, TSurvivors&, const TNotify& f) { d->SetOnCalcFields(f); },
       [](TDataSet* d) {
         d->Next();
         d->FieldByName("shown")->GetAsString();
       },
       true},
      {"OnFilterRecord",
       [](TDataSet* d, TSurvivors&, const TNotify& f) {
         d->SetOnFilterRecord(TFilterRecordEvent::FromFunction([f](TDataSet*, bool&) { f(nullptr); }));
       },
       [](TDataSet* d) { d->SetFiltered(true); }, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* form = Own(new TComponent(nullptr));
    auto* query = new TADOQuery(nullptr);
    query->SetConnection(conn);
    query->GetSQL()->SetText("SELECT id, code, qty FROM lines ORDER BY id");
    auto* code = new TWideStringField(form);
    code->SetFieldName("code");
    code->SetDataSet(query);
    auto* qty = new TFloatField(form);
    qty->SetFieldName("qty");
    qty->SetDataSet(query);
    auto* shown = new TWideStringField(form);
    shown->SetFieldName("shown");
    shown->SetFieldKind(fkCalculated);
    shown->SetDataSet(query);
    query->Open();
    query->Next();
    TDataSource source(nullptr);
    source.SetDataSet(query);
    TFreeingLink link;
    link.SetDataSource(&source);
    TCountingListener listener;
    query->AddListener(&listener);
    int dataTold = 0;
    source.SetOnDataChange(TDataChangeEvent::FromFunction([&](TObject*, TField*) { ++dataTold; }));
    bool freed = false;
    int heardWhenFreed = 0, dataToldWhenFreed = 0;
    TNotify freeIt = TNotify::FromFunction([&](TDataSet*) {
      if (std::exchange(freed, true)) return;
      delete query;
      heardWhenFreed = listener.heard;
      dataToldWhenFreed = dataTold;
    });
    TSurvivors survivors{source, link, *code, *shown};
    c.hook(query, survivors, freeIt);
    if (c.aborts)
      EXPECT_THROW(c.run(query), EAbort);
    else
      EXPECT_NO_THROW(c.run(query));
    ASSERT_TRUE(freed);
    EXPECT_EQ(listener.heard, heardWhenFreed);
    EXPECT_EQ(dataTold, dataToldWhenFreed);
    EXPECT_EQ(source.GetDataSet(), nullptr);
    EXPECT_FALSE(link.GetActive());
    EXPECT_EQ(code->GetDataSet(), nullptr);
    EXPECT_EQ(shown->GetDataSet(), nullptr);
    link.Free = nullptr;
  }
}

TEST_F(DataSetTest, EditingAnEmptyDatasetInserts) {
  TADOQuery* q = Query("select * from lines");
  q->Open();
  EXPECT_TRUE(q->IsEmpty());
  EXPECT_TRUE(q->GetBof() && q->GetEof());
  q->Edit();
  EXPECT_EQ(q->GetState(), dsInsert);
  q->FieldByName("code")->SetAsString("N1");
  q->Post();
  EXPECT_EQ(q->GetRecordCount(), 1);
  EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 1);   // read back after the insert
  EXPECT_EQ(q->FieldByName("1st")->GetAsInteger(), 0);  // the column's default
}

// An appended record stands after the last one, so the dataset is at its end while it is new; an
// inserted one stands in the records' midst.
TEST_F(DataSetTest, AnAppendedRecordIsAtTheEndAnInsertedOneIsNot) {
  AddLines(3);
  TADOQuery* q = Query("select * from lines order by id");
  q->Open();
  q->Append();
  EXPECT_TRUE(q->GetEof());
  EXPECT_FALSE(q->GetBof());
  q->Cancel();
  q->First();
  q->Insert();
  EXPECT_FALSE(q->GetEof());
  EXPECT_FALSE(q->GetBof());
  q->Cancel();
}

// A new record starts with every field empty, whatever the record edited, cancelled or posted
// before it left in the edit buffer, whether posts are written at once or held for a batch.
TEST_F(DataSetTest, ANewRecordStartsEmptyWhateverTheEditBeforeItHeld) {
  for (TADOLockType lock : {ltOptimistic, ltBatchOptimistic}) {
    conn->Execute("DELETE FROM lines");
    AddLines(1);
    TADOQuery* q = Query("select * from lines order by id", lock);
    q->Open();
    auto emptyFields = [&] {
      String set;
      for (Integer i = 0; i < q->GetFields().GetCount(); ++i)
        if (!q->GetFields()[i]->IsNull()) set += q->GetFields()[i]->GetFieldName() + " ";
      return set;
    };
    q->Edit();  // the buffer holds every value of the record
    q->FieldByName("name")->SetAsString("Longer than a short string");
    q->Post();
    q->Append();
    EXPECT_EQ(emptyFields(), "") << "after a post, lock " << lock;
    q->FieldByName("code")->SetAsString("CANCELLED");
    q->FieldByName("qty")->SetAsFloat(4);
    q->FieldByName("note")->SetAsString("A note that is long enough to live outside the string itself");
    q->Cancel();
    q->Append();
    EXPECT_EQ(emptyFields(), "") << "after a cancel, lock " << lock;
    q->FieldByName("code")->SetAsString("POSTED");
    q->FieldByName("sent")->SetAsDateTime(45356.5);
    q->Post();
    q->Append();
    EXPECT_EQ(emptyFields(), "") << "after an appended record's post, lock " << lock;
    q->FieldByName("code")->SetAsString("LAST");
    // A cell that held a text and was emptied holds no trace of it when it gets one again.
    TField* note = q->FieldByName("note");
    note->SetAsString("A note that is long enough to live outside the string itself");
    note->Clear();
    EXPECT_TRUE(note->IsNull());
    EXPECT_EQ(note->GetAsString(), "");
    note->SetAsString("N");
    note->Clear();
    q->Post();
    if (lock == ltBatchOptimistic) q->UpdateBatch();
    EXPECT_EQ(Db.Stored("select code || ':' || ifnull(qty, '') || ':' || ifnull(sent, '') || ':' || ifnull(note, '') "
                        "from lines order by id"),
              "C1:10.0:2024-03-02 08:30:00:|POSTED::2024-03-05 12:00:00:|LAST:::")
        << "lock " << lock;
  }
}

TEST_F(DataSetTest, BookmarksCompareInDatasetOrderAndDieWithTheirRecord) {
  AddLines(5);
  TADOQuery* q = Query("select * from lines order by id");
  q->Open();
  q->SetRecNo(2);
  TBookmark second = q->GetBookmark();
  q->SetRecNo(4);
  TBookmark fourth = q->GetBookmark();
  EXPECT_LT(q->CompareBookmarks(second, fourth), 0);
  EXPECT_GT(q->CompareBookmarks(fourth, second), 0);
  EXPECT_EQ(q->CompareBookmarks(second, second), 0);
  q->GotoBookmark(second);
  EXPECT_EQ(q->FieldByName("code")->GetAsString(), "C2");
  q->Delete();
  EXPECT_FALSE(q->BookmarkValid(second));
  EXPECT_RAISES(q->GotoBookmark(second), EDatabaseError, "Record not found");
  q->Close();
  q->Open();
  EXPECT_FALSE(q->BookmarkValid(fourth));
}

struct LocateCase {
  const char* fields;
  Variant values;
  TLocateOptions options;
  bool found;
  const char* code;
};

TEST_F(DataSetTest, LocateHonoursOptionsAndSeveralFields) {
  AddLines(5);
  TADOQuery* q = Query("select * from lines order by id");
  q->Open();
  const LocateCase cases[] = {
      {"code", Variant("C3"), {}, true, "C3"},
      {"code", Variant("c3"), {}, false, nullptr},
      {"code", Variant("c3"), {loCaseInsensitive}, true, "C3"},
      {"name", Variant("Part"), {}, false, nullptr},
      {"name", Variant("part 4"), {loPartialKey, loCaseInsensitive}, true, "C4"},
      {"qty", Variant(20), {}, true, "C2"},
      {"code;qty", VarArrayOf({Variant("C5"), Variant(50.0)}), {}, true, "C5"},
      {"code;qty", VarArrayOf({Variant("C5"), Variant(40.0)}), {}, false, nullptr},
      {"note", Null(), {}, true, "C1"},
      // A flag stored as 1 is found by true, which as a number is -1.
      {"settled", Variant(true), {}, true, "C1"},
      {"settled", Variant(false), {}, true, "C2"},
      {"code;settled", VarArrayOf({Variant("C3"), Variant(true)}), {}, true, "C3"},
  };
  for (const LocateCase& c : cases) {
    q->SetRecNo(2);
    EXPECT_EQ(q->Locate(c.fields, c.values, c.options), c.found) << c.fields;
    EXPECT_EQ(q->FieldByName("code")->GetAsString(), c.found ? c.code : "C2") << c.fields;
  }
  q->SetRecNo(2);
  EXPECT_EQ(VarToStr(q->Lookup("code", "C4", "name")), "Part 4");
  EXPECT_TRUE(VarIsNull(q->Lookup("code", "none", "name")));
  EXPECT_EQ(VarToStr(q->Lookup("settled", true, "code")), "C1");
  EXPECT_EQ(q->GetRecNo(), 2);
  EXPECT_THROW(q->Locate("nope", "x", {}), EDatabaseError);
}

struct FieldTypeCase {
  const char* name;
  const char* className;
  Integer size;
  bool readOnly;
};

TEST_F(DataSetTest, DefaultFieldsFollowTheDeclaredColumnTypes) {
  AddLines(1);  // the computed column takes the type of its first value
  TADOQuery* q = Query("select *, qty * 2 as doubled from lines");
  q->Open();
  const FieldTypeCase cases[] = {
      {"id", "TAutoIncField", 0, true},        {"code", "TWideStringField", 12, false},
      {"name", "TWideStringField", 30, false}, {"qty", "TFloatField", 0, false},
      {"price", "TBCDField", 2, false},        {"sent", "TDateTimeField", 0, false},
      {"settled", "TBooleanField", 0, false},  {"note", "TWideMemoField", 0, false},
      {"1st", "TIntegerField", 0, false},      {"doubled", "TFloatField", 0, true},
  };
  ASSERT_EQ(q->GetFields().GetCount(), 10);
  for (const FieldTypeCase& c : cases) {
    TField* f = q->FieldByName(c.name);
    EXPECT_EQ(f->ClassName(), c.className) << c.name;
    EXPECT_EQ(f->GetSize(), c.size) << c.name;
    EXPECT_EQ(f->GetReadOnly(), c.readOnly) << c.name;
  }
  EXPECT_EQ(static_cast<TBCDField*>(q->FieldByName("price"))->GetPrecision(), 6);
  q->Close();
  EXPECT_EQ(q->GetFields().GetCount(), 0);  // default fields go with the opening
}

TEST_F(DataSetTest, PersistentFieldsAreBoundByNameAtOpen) {
  AddLines(2);
  auto* form = Own(new TComponent(nullptr));
  TADOQuery* q = Query("select * from lines order by id");
  auto* code = new TWideStringField(form);
  code->SetName("qCode");
  code->SetFieldName("code");
  code->SetDataSet(q);
  q->SetName("ADO_lines");
  q->Open();
  EXPECT_FALSE(q->GetDefaultFields());
  ASSERT_EQ(q->GetFields().GetCount(), 1);
  EXPECT_EQ(code->GetAsString(), "C1");
  EXPECT_RAISES(q->FieldByName("qty"), EDatabaseError, "ADO_lines: Field 'qty' not found");
  q->Close();
  auto* missing = new TFloatField(form);
  missing->SetFieldName("nope");
  missing->SetDataSet(q);
  EXPECT_THROW(q->Open(), EDatabaseError);
  EXPECT_FALSE(q->GetActive());
  delete missing;
  q->Open();  // a destroyed field leaves its dataset
  EXPECT_EQ(q->GetFields().GetCount(), 1);
}

struct ConversionCase {
  const char* field;
  const char* text;
  const char* error;    // nullptr: accepted
  const char* chinese;  // the error where the user interface speaks Chinese
};

// What a person typed into a field and the field refused is told in the user interface's language.
TEST_F(DataSetTest, FieldConversionsRaiseThePlatformErrors) {
  conn->Execute("CREATE TABLE t (i INTEGER, s SMALLINT, b YESNO, d DATE, v VARCHAR(3), f DOUBLE)");
  conn->Execute("INSERT INTO t VALUES (1, 1, 1, '2024-01-02 00:00:00', 'abc', 1.5)");
  TADOQuery* q = Query("select * from t");
  q->Open();
  q->Edit();
  const ConversionCase cases[] = {
      {"i", "12", nullptr, nullptr},
      {"i", "abc", "'abc' is not a valid integer value", "“abc”不是有效的整数。"},
      {"s", "40000", "40000 is not a valid value for field 's'. The allowed range is -32768 to 32767",
       "40000 不是字段“s”的有效值，允许的范围是 -32768 到 32767。"},
      {"b", "maybe", "'maybe' is not a valid boolean value for field 'b'", "“maybe”不是字段“b”的有效逻辑值。"},
      {"b", "f", nullptr, nullptr},
      {"v", "abcd", "Value of field 'v' is longer than its 3 characters", "字段“v”的值超过了它的 3 个字符。"},
      {"f", "1.5x", "'1.5x' is not a valid floating point value", "“1.5x”不是有效的数值。"},
      {"d", "2024-13-45", "'2024-13-45' is not a valid date and time", "“2024-13-45”不是有效的日期和时间。"},
  };
  auto restore = Finally([language = GetUserInterfaceLocale()] { SetUserInterfaceLocale(language); });
  for (const char* language : {"en_US.UTF-8", "zh_CN.UTF-8"}) {
    SetUserInterfaceLocale(language);
    const bool chinese = IsChineseUserInterface();
    for (const ConversionCase& c : cases) {
      try {
        q->FieldByName(c.field)->SetAsString(c.text);
        EXPECT_EQ(c.error, nullptr) << c.field << " " << c.text;
      } catch (const Exception& e) {
        ASSERT_NE(c.error, nullptr) << e.what();
        EXPECT_EQ(e.GetMessage(), chinese ? c.chinese : c.error);
      }
    }
  }
  EXPECT_EQ(q->FieldByName("i")->GetAsInteger(), 12);
  EXPECT_FALSE(q->FieldByName("b")->GetAsBoolean());
  EXPECT_EQ(q->FieldByName("s")->GetAsInteger(), 1);  // a refused value leaves the old one
  EXPECT_RAISES(q->FieldByName("d")->GetAsInteger(), EDatabaseError, "Cannot access field 'd' as type Integer");
  q->Cancel();
  EXPECT_RAISES(q->FieldByName("i")->SetAsInteger(3), EDatabaseError, "Dataset not in edit or insert mode");
}

// A stored number beyond the range of 64-bit integers has no whole value: reading it as one is
// refused, as reading a number beyond 32 bits as an Integer is.
TEST_F(DataSetTest, ANumberBeyondSixtyFourBitsIsNoLargeInt) {
  conn->Execute("CREATE TABLE big (i INTEGER, f REAL)");
  conn->Execute("INSERT INTO big VALUES (1e30, -1e19), (7.5, -2.5)");
  TADOQuery* q = Query("select * from big");
  q->Open();
  for (const char* name : {"i", "f"})
    EXPECT_RAISES(q->FieldByName(name)->GetAsLargeInt(), EDatabaseError,
                  "Cannot access field '" + String(name) + "' as type LargeInt");
  q->Next();
  EXPECT_EQ(q->FieldByName("i")->GetAsLargeInt(), 8);
  EXPECT_EQ(q->FieldByName("f")->GetAsLargeInt(), -3);
  q->Edit();
  EXPECT_RAISES(q->FieldByName("i")->SetAsFloat(1e30), EDatabaseError,
                "1E30 is not a valid value for field 'i'. The allowed range is -2147483648 to 2147483647");
  q->Cancel();
}

TEST_F(DataSetTest, ReadOnlyAndRequiredFieldsAreEnforced) {
  AddLines(1);
  TADOQuery* q = Query("select * from lines");
  q->Open();
  q->Edit();
  EXPECT_THROW(q->FieldByName("id")->SetAsInteger(9), EDatabaseError);
  q->Cancel();
  q->Append();
  q->FieldByName("code")->SetRequired(true);
  EXPECT_RAISES(q->Post(), EDatabaseError, "Field 'code' must have a value");
  EXPECT_EQ(q->GetState(), dsInsert);
}

TEST_F(DataSetTest, BooleanAndDateDisplayTexts) {
  AddLines(1);
  TADOQuery* q = Query("select * from lines");
  q->Open();
  auto* settled = static_cast<TBooleanField*>(q->FieldByName("settled"));
  settled->SetDisplayValues("是;否");
  EXPECT_EQ(settled->GetDisplayText(), "是");
  TField* sent = q->FieldByName("sent");
  sent->SetDisplayFormat("yyyy/mm/dd hh:nn");
  EXPECT_EQ(sent->GetDisplayText(), "2024/03/02 08:30");
  q->FieldByName("price")->SetOnGetText(TFieldGetTextEvent::FromFunction(
      [](TField* f, String& text, bool display) { text = display ? "¥" + f->GetAsString() : "raw"; }));
  EXPECT_EQ(q->FieldByName("price")->GetDisplayText(), "¥1.5");
  EXPECT_EQ(q->FieldByName("price")->GetText(), "raw");
}

// The arrival rule: a field's change handler that edits, posts and edits again.
TEST_F(DataSetTest, FieldChangeHandlerMayEditAndPost) {
  AddLines(1);
  TADOQuery* q = Query("select * from lines");
  q->Open();
  TField* first = q->FieldByName("1st");
  int calls = 0;
  first->SetOnChange(TFieldNotifyEvent::FromFunction([&](TField* f) {
    ++calls;
    TDataSet* ds = f->GetDataSet();
    ds->Edit();
    ds->FieldByName("name")->SetAsString("arrived " + f->GetAsString());
    ds->Post();
    ds->Edit();
    ds->FieldByName("settled")->SetAsBoolean(f->GetAsInteger() >= 10);
    ds->Post();
    ds->Edit();
  }));
  q->Edit();
  first->SetAsInteger(10);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(q->GetState(), dsEdit);
  q->Post();
  TADOQuery* check = Query("select name, settled, [1st] from lines");
  check->Open();
  EXPECT_EQ(check->FieldByName("name")->GetAsString(), "arrived 10");
  EXPECT_TRUE(check->FieldByName("settled")->GetAsBoolean());
  EXPECT_EQ(check->FieldByName("1st")->GetAsInteger(), 10);
}

TEST_F(DataSetTest, ValidateHandlerCanRefuseAValue) {
  AddLines(1);
  TADOQuery* q = Query("select * from lines");
  q->Open();
  q->FieldByName("qty")->SetOnValidate(TFieldNotifyEvent::FromFunction([](TField* f) {
    if (f->GetAsFloat() < 0) throw EDatabaseError("Quantity must not be negative");
  }));
  String seen;
  q->FieldByName("name")->SetOnValidate(TFieldNotifyEvent::FromFunction([&](TField* f) {
    seen = f->GetAsString();
    if (seen.empty()) throw EDatabaseError("A name is needed");
  }));
  q->Edit();
  EXPECT_THROW(q->FieldByName("qty")->SetAsFloat(-1), EDatabaseError);
  EXPECT_EQ(q->FieldByName("qty")->GetAsFloat(), 10);
  EXPECT_FALSE(q->GetModified());
  // The handler sees the value it judges; a refused one gives the field its text back.
  const String before = q->FieldByName("name")->GetAsString();
  EXPECT_THROW(q->FieldByName("name")->SetAsString(""), EDatabaseError);
  EXPECT_EQ(seen, "");
  EXPECT_EQ(q->FieldByName("name")->GetAsString(), before);
  const String longer = "Longer than a short string";
  q->FieldByName("name")->SetAsString(longer);
  EXPECT_EQ(seen, longer);
  EXPECT_EQ(q->FieldByName("name")->GetAsString(), longer);
  EXPECT_TRUE(q->GetModified());
}

TEST_F(DataSetTest, DisableControlsHoldsNotificationsUntilEnabled) {
  AddLines(3);
  TADOQuery* q = Query("select * from lines order by id");
  auto* ds = Own(new TDataSource(nullptr));
  ds->SetDataSet(q);
  RecordingLink link;
  link.SetDataSource(ds);
  q->Open();
  EXPECT_EQ(link.log, (std::vector<String>{"active"}));
  link.log.clear();
  q->DisableControls();
  q->Next();
  q->Last();
  q->First();
  q->EnableControls();
  EXPECT_EQ(link.log, (std::vector<String>{"disabled", "enabled", "changed"}));
  link.log.clear();
  q->Next();
  q->Edit();
  q->FieldByName("name")->SetAsString("x");
  q->Post();
  EXPECT_EQ(link.log, (std::vector<String>{"scrolled", "editing", "record", "field name", "browsing", "changed"}));
  q->Close();
  EXPECT_EQ(link.log.back(), "inactive");
}

// Watches fields go: at each, writes down what the dataset then offers to one who looks its fields
// up again by name.
class TFieldWatcher : public TComponent {
public:
  using TComponent::TComponent;
  TDataSet* DataSet = nullptr;
  std::vector<String> Seen;  // per field gone: its name, then the names still found, then "default"

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    auto* field = dynamic_cast<TField*>(AComponent);
    if (Operation != opRemove || !field) return;
    String seen = field->GetFieldName() + ":";
    for (const char* name : {"id", "code", "qty"})
      if (DataSet->FindField(name)) seen += String(" ") + name;
    Seen.push_back(seen + (DataSet->GetDefaultFields() ? " default" : ""));
  }
};

// A control bound to a field hears it go and may look for its field again: it must not find the
// field going (already out of its dataset's list), and a closed dataset's own fields stay its own
// to the last (a control binds to no default field of a closed dataset), or the control would
// hold a freed field.
TEST_F(DataSetTest, AFieldGoingIsFoundNoMoreByThoseWhoHearItGo) {
  AddLines(1);
  auto* form = Own(new TComponent(nullptr));
  auto* watcher = Own(new TFieldWatcher(nullptr));
  TADOQuery* q = Query("select id, code, qty from lines");
  watcher->DataSet = q;
  q->Open();
  for (Integer i = 0; i < q->GetFields().GetCount(); ++i) q->GetFields()[i]->FreeNotification(watcher);
  q->Close();
  EXPECT_EQ(watcher->Seen, (std::vector<String>{"id: code qty default", "code: qty default", "qty: default"}));
  EXPECT_FALSE(q->GetDefaultFields());

  watcher->Seen.clear();
  for (const char* name : {"id", "code"}) {
    auto* field = new TWideStringField(form);
    field->SetFieldName(name);
    field->SetDataSet(q);
    field->FreeNotification(watcher);
  }
  delete q->FindField("id");
  EXPECT_EQ(watcher->Seen, (std::vector<String>{"id: code"}));
}

// A field that moves changes the open dataset's field list: its links hear the layout change, then
// the field-list change, so that one keeping a view of the fields looks again. The fields a closed
// dataset makes and frees as it opens and closes reach its links only as its opening and closing.
TEST_F(DataSetTest, LinksHearTheFieldListChangeWhenAFieldOfTheOpenDataSetMoves) {
  AddLines(2);
  TADOQuery* q = Query("select id, code, qty from lines order by id");
  auto* ds = Own(new TDataSource(nullptr));
  ds->SetDataSet(q);
  RecordingLink link;
  link.SetDataSource(ds);
  auto fieldNames = [&] {
    std::vector<String> names;
    q->GetFields().GetFieldNames(names);
    return names;
  };
  const struct {
    const char* what;
    std::function<void()> act;
    std::vector<String> heard;
    std::vector<String> fields;
  } cases[] = {
      {"opening", [&] { q->Open(); }, {"active"}, {"id", "code", "qty"}},
      {"moving to the front",
       [&] { q->FieldByName("qty")->SetIndex(0); },
       {"changed", "field list"},
       {"qty", "id", "code"}},
      {"moving past the end",
       [&] { q->FieldByName("qty")->SetIndex(9); },
       {"changed", "field list"},
       {"id", "code", "qty"}},
      {"moving to where it is", [&] { q->FieldByName("code")->SetIndex(1); }, {}, {"id", "code", "qty"}},
      {"closing", [&] { q->Close(); }, {"inactive"}, {}},
      {"opening with other fields",
       [&] {
         q->GetSQL()->SetText("select name, code from lines");
         q->Open();
       },
       {"active"},
       {"name", "code"}},
  };
  for (const auto& c : cases) {
    link.log.clear();
    c.act();
    EXPECT_EQ(link.log, c.heard) << c.what;
    EXPECT_EQ(fieldNames(), c.fields) << c.what;
  }
}

TEST_F(DataSetTest, ALinkHearsItsOpenDataSetGoBeforeAnotherComes) {
  AddLines(2);
  TADOQuery* first = Query("select * from lines order by id");
  TADOQuery* second = Query("select * from lines order by id desc");
  first->Open();
  second->Open();
  auto* ds = Own(new TDataSource(nullptr));
  ds->SetDataSet(first);
  RecordingLink link;
  link.SetDataSource(ds);
  link.log.clear();
  ds->SetDataSet(second);
  EXPECT_EQ(link.log, (std::vector<String>{"inactive", "active", "changed"}));
  EXPECT_EQ(link.GetDataSet(), second);
}

// A fixed source refuses to be changed by the link's owner, but one that goes away is let go all
// the same: the link hears its dataset go and keeps its fixed mark.
TEST_F(DataSetTest, ALinkWithAFixedSourceLetsGoOfTheSourceThatGoesAway) {
  AddLines(1);
  TADOQuery* q = Query("select * from lines");
  q->Open();
  RecordingLink link;
  link.SetDataSourceFixed(true);
  auto* made = new TDataSource(nullptr);
  made->SetDataSet(q);
  EXPECT_RAISES(link.SetDataSource(made), EDatabaseError, "Operation not allowed in a DBCtrlGrid");
  link.SetDataSourceFixed(false);
  link.SetDataSource(made);
  link.SetDataSourceFixed(true);
  EXPECT_RAISES(link.SetDataSource(nullptr), EDatabaseError, "Operation not allowed in a DBCtrlGrid");
  link.log.clear();
  delete made;
  EXPECT_EQ(link.GetDataSource(), nullptr);
  EXPECT_EQ(link.log, (std::vector<String>{"inactive"}));
  EXPECT_TRUE(link.GetDataSourceFixed());
  {
    TDataSource local(nullptr);  // destroyed without delete
    link.SetDataSourceFixed(false);
    link.SetDataSource(&local);
    link.SetDataSourceFixed(true);
  }
  EXPECT_EQ(link.GetDataSource(), nullptr);
}

TEST_F(DataSetTest, DataLinkShowsAWindowOfRecords) {
  AddLines(10);
  TADOQuery* q = Query("select * from lines order by id");
  auto* ds = Own(new TDataSource(nullptr));
  ds->SetDataSet(q);
  RecordingLink link;
  link.SetBufferCount(3);
  link.SetDataSource(ds);
  q->Open();
  EXPECT_EQ(link.GetRecordCount(), 3);
  EXPECT_EQ(link.GetActiveRecord(), 0);
  q->SetRecNo(3);
  EXPECT_EQ(link.GetActiveRecord(), 2);
  EXPECT_EQ(link.scrolled, 0);
  q->Next();
  EXPECT_EQ(link.GetActiveRecord(), 2);
  EXPECT_EQ(link.scrolled, 1);
  // Painting the window reads each record through the link, without moving the dataset.
  // RecNo is the number of the record shown, as a cell painter numbering its rows reads it.
  std::vector<String> shown;
  std::vector<Integer> numbers;
  Integer saved = link.GetActiveRecord();
  for (Integer i = 0; i < link.GetRecordCount(); ++i) {
    link.SetActiveRecord(i);
    shown.push_back(q->FieldByName("code")->GetAsString());
    numbers.push_back(q->GetRecNo());
    EXPECT_EQ(link.GetActiveRecord(), i);
  }
  link.SetActiveRecord(saved);
  EXPECT_EQ(shown, (std::vector<String>{"C2", "C3", "C4"}));
  EXPECT_EQ(numbers, (std::vector<Integer>{2, 3, 4}));
  EXPECT_EQ(q->FieldByName("code")->GetAsString(), "C4");
  EXPECT_EQ(q->GetRecNo(), 4);
  q->Last();
  EXPECT_EQ(link.GetActiveRecord(), 2);
  link.SetActiveRecord(0);
  EXPECT_EQ(q->FieldByName("code")->GetAsString(), "C8");
  link.SetActiveRecord(2);
}

TEST_F(DataSetTest, DataSourceReportsStateAndDataChanges) {
  AddLines(2);
  TADOQuery* q = Query("select * from lines");
  auto* ds = Own(new TDataSource(nullptr));
  std::vector<String> log;
  ds->SetOnStateChange(
      TNotifyEvent::FromFunction([&](TObject*) { log.push_back("state " + std::to_string(ds->GetState())); }));
  ds->SetOnDataChange(TDataChangeEvent::FromFunction(
      [&](TObject*, TField* f) { log.push_back(f ? "data " + f->GetFieldName() : "data"); }));
  ds->SetDataSet(q);
  q->Open();
  ds->Edit();
  EXPECT_EQ(q->GetState(), dsEdit);
  q->FieldByName("qty")->SetAsFloat(3);
  q->Cancel();
  EXPECT_EQ(log, (std::vector<String>{"state 1", "data", "state 2", "data", "data qty", "state 1", "data"}));
  ds->SetAutoEdit(false);
  ds->Edit();
  EXPECT_EQ(q->GetState(), dsBrowse);
  ds->SetOnStateChange(nullptr);  // the handlers use this test's locals
  ds->SetOnDataChange(nullptr);
}

TEST_F(DataSetTest, FilterTextAndFilterEvent) {
  AddLines(6);
  TADOQuery* q = Query("select * from lines order by id");
  q->Open();
  q->SetFilter("qty > 20 and not name = 'Part 5'");
  q->SetFiltered(true);
  EXPECT_EQ(q->GetRecordCount(), 3);
  q->SetFilter("name = 'Part 1*' or code = 'C6'");
  EXPECT_EQ(q->GetRecordCount(), 2);
  q->SetFilterOptions({foNoPartialCompare});
  EXPECT_EQ(q->GetRecordCount(), 1);
  q->SetFilter("");
  q->SetOnFilterRecord(TFilterRecordEvent::FromFunction(
      [](TDataSet* d, bool& accept) { accept = d->FieldByName("settled")->GetAsBoolean(); }));
  q->SetFiltered(false);
  q->SetFiltered(true);
  EXPECT_EQ(q->GetRecordCount(), 3);
  EXPECT_RAISES(q->SetFilter("qty >"), EDatabaseError,
                "Filter expression error at position 6: value or field name expected");
  EXPECT_EQ(q->GetFilter(), "");
}

// Records filtered anew put the dataset on its first record, announced as any move there is: the
// handlers that follow the records shown (a footer's sums) heard nothing of a filter changed by
// code.
TEST_F(DataSetTest, FilteringAnewIsAnnouncedAsAScrollToTheFirstRecord) {
  AddLines(6);
  TADOQuery* q = Query("select * from lines order by id");
  q->Open();
  q->SetRecNo(4);
  std::vector<String> log;
  q->SetBeforeScroll(TDataSetNotifyEvent::FromFunction(
      [&](TDataSet* d) { log.push_back("before " + std::to_string(d->GetRecordCount())); }));
  q->SetAfterScroll(TDataSetNotifyEvent::FromFunction([&](TDataSet* d) {
    log.push_back("after " + std::to_string(d->GetRecordCount()) + " at " + std::to_string(d->GetRecNo()));
  }));
  struct Case {
    const char* change;
    std::function<void()> apply;
    std::vector<String> heard;
  };
  const Case cases[] = {
      {"filter text while not filtered", [&] { q->SetFilter("qty > 20"); }, {}},
      {"filter on", [&] { q->SetFiltered(true); }, {"before 6", "after 4 at 1"}},
      {"filter text", [&] { q->SetFilter("qty > 40"); }, {"before 4", "after 2 at 1"}},
      {"filter options", [&] { q->SetFilterOptions({foCaseInsensitive}); }, {"before 2", "after 2 at 1"}},
      {"filter off", [&] { q->SetFiltered(false); }, {"before 2", "after 6 at 1"}},
      {"filter off again", [&] { q->SetFiltered(false); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    log.clear();
    c.apply();
    EXPECT_EQ(log, c.heard);
  }
  // A filter that cannot be applied moves nothing and announces nothing.
  q->SetFiltered(true);
  log.clear();
  EXPECT_RAISES(q->SetFilter("nosuchfield = 1"), EDatabaseError, "Field 'nosuchfield' not found");
  EXPECT_EQ(q->GetRecordCount(), 2);
  q->SetBeforeScroll(nullptr);  // the handlers use this test's locals
  q->SetAfterScroll(nullptr);
}

TEST_F(DataSetTest, CalculatedAndLookupFields) {
  AddLines(2);
  conn->Execute("CREATE TABLE parts (code TEXT(12), maker TEXT(20))");
  conn->Execute("INSERT INTO parts VALUES ('C2', 'Acme'), ('C3', 'Apex')");
  TADOQuery* parts = Query("select * from parts");
  parts->Open();
  auto* form = Own(new TComponent(nullptr));
  TADOQuery* q = Query("select * from lines order by id");
  TField* stored[] = {new TWideStringField(form), new TFloatField(form), new TFloatField(form)};
  const char* names[] = {"code", "qty", "price"};
  for (int i = 0; i < 3; ++i) {
    stored[i]->SetFieldName(names[i]);
    stored[i]->SetDataSet(q);
  }
  auto* total = new TFloatField(form);
  total->SetFieldName("total");
  total->SetFieldKind(fkCalculated);
  total->SetDataSet(q);
  auto* maker = new TWideStringField(form);
  maker->SetFieldName("maker");
  maker->SetFieldKind(fkLookup);
  maker->SetKeyFields("code");
  maker->SetLookupKeyFields("code");
  maker->SetLookupResultField("maker");
  maker->SetLookupDataSet(parts);
  maker->SetDataSet(q);
  q->SetOnCalcFields(TDataSetNotifyEvent::FromFunction([](TDataSet* d) {
    d->FieldByName("total")->SetAsFloat(d->FieldByName("qty")->GetAsFloat() * d->FieldByName("price")->GetAsFloat());
  }));
  q->Open();
  EXPECT_DOUBLE_EQ(total->GetAsFloat(), 15);
  EXPECT_TRUE(maker->IsNull());
  q->Next();
  EXPECT_EQ(maker->GetAsString(), "Acme");
  q->Edit();
  q->FieldByName("qty")->SetAsFloat(4);
  EXPECT_DOUBLE_EQ(total->GetAsFloat(), 10);  // recalculated while editing
  EXPECT_THROW(total->SetAsFloat(1), EDatabaseError);
  q->FieldByName("code")->SetAsString("C3");
  EXPECT_EQ(maker->GetAsString(), "Apex") << "looked up again for the new key";
  Integer changes = 0;
  auto* watch = Own(new TDataSource(nullptr));
  watch->SetDataSet(q);
  watch->SetOnDataChange(TDataChangeEvent::FromFunction([&](TObject*, TField* Field) { changes += Field == maker; }));
  maker->SetText("Apex");
  EXPECT_EQ(changes, 1) << "the lookup field of the edited record takes a written text";
  q->Cancel();
  EXPECT_DOUBLE_EQ(total->GetAsFloat(), 50);
  EXPECT_EQ(maker->GetAsString(), "Acme");
  EXPECT_THROW(maker->SetText("Apex"), EDatabaseError) << "not outside editing";
}

// A calculated field of either kind answers that it can be modified exactly when a write is
// taken: while the dataset calculates, not while it edits a record.
TEST_F(DataSetTest, CalculatedFieldsCanBeModifiedOnlyWhileCalculated) {
  AddLines(1);
  for (TFieldKind kind : {fkCalculated, fkInternalCalc}) {
    SCOPED_TRACE(kind == fkCalculated ? "fkCalculated" : "fkInternalCalc");
    auto* form = Own(new TComponent(nullptr));
    TADOQuery* q = Query("select * from lines order by id");
    auto* qty = new TFloatField(form);
    qty->SetFieldName("qty");
    qty->SetDataSet(q);
    auto* twice = new TFloatField(form);
    twice->SetFieldName("twice");
    twice->SetFieldKind(kind);
    twice->SetDataSet(q);
    bool modifiableWhileCalculating = false;
    q->SetOnCalcFields(TDataSetNotifyEvent::FromFunction([&](TDataSet* d) {
      modifiableWhileCalculating = twice->CanModify();
      twice->SetAsFloat(2 * d->FieldByName("qty")->GetAsFloat());
    }));
    q->Open();
    EXPECT_DOUBLE_EQ(twice->GetAsFloat(), 2 * qty->GetAsFloat());
    EXPECT_TRUE(modifiableWhileCalculating);
    q->Edit();
    EXPECT_TRUE(qty->CanModify());
    EXPECT_FALSE(twice->CanModify());
    EXPECT_THROW(twice->SetAsFloat(1), EDatabaseError);
    q->Cancel();
  }
}

TEST_F(DataSetTest, DetailFollowsItsMaster) {
  AddLines(4);
  conn->Execute("CREATE TABLE heads (code TEXT(12))");
  conn->Execute("INSERT INTO heads VALUES ('C1'), ('C3'), ('X')");
  TADOQuery* heads = Query("select * from heads");
  auto* source = Own(new TDataSource(nullptr));
  source->SetDataSet(heads);
  TADOQuery* lines = Query("select * from lines");
  lines->SetMasterFields("code");
  lines->SetMasterSource(source);
  heads->Open();
  lines->Open();
  EXPECT_EQ(lines->GetRecordCount(), 1);
  EXPECT_EQ(lines->FieldByName("name")->GetAsString(), "Part 1");
  heads->Next();
  EXPECT_EQ(lines->FieldByName("name")->GetAsString(), "Part 3");
  heads->Next();
  EXPECT_TRUE(lines->IsEmpty());
  EXPECT_THROW(heads->SetMasterSource(source), EDatabaseError);  // circular
}

// A new record whose OnNewRecord fails is taken away again: the dataset browses its records as
// before, and the next new record starts empty.
TEST_F(DataSetTest, ANewRecordWhoseOnNewRecordFailsIsDropped) {
  AddLines(2);
  TADOQuery* q = Query("select * from lines order by id");
  bool fail = true;
  q->SetOnNewRecord(TDataSetNotifyEvent::FromFunction([&](TDataSet* d) {
    d->FieldByName("code")->SetAsString("HALF");
    if (fail) throw EDatabaseError("no new record now");
  }));
  q->Open();
  q->Last();
  EXPECT_THROW(q->Append(), EDatabaseError);
  EXPECT_EQ(q->GetState(), dsBrowse);
  EXPECT_EQ(q->GetRecordCount(), 2);
  EXPECT_EQ(q->FieldByName("code")->GetAsString(), "C2");
  fail = false;
  q->Append();
  EXPECT_EQ(q->FieldByName("code")->GetAsString(), "HALF");
  EXPECT_TRUE(q->FieldByName("name")->IsNull());
  q->Cancel();
  EXPECT_EQ(q->GetRecordCount(), 2);
}

TEST_F(DataSetTest, EventsRunInOrderAndCanBeReplaced) {
  AddLines(1);
  TADOQuery* q = Query("select * from lines");
  std::vector<String> log;
  auto note = [&](const char* what) {
    return TDataSetNotifyEvent::FromFunction([&log, what](TDataSet*) { log.push_back(what); });
  };
  q->SetBeforeEdit(note("BeforeEdit"));
  q->SetAfterEdit(note("AfterEdit"));
  q->SetBeforePost(note("BeforePost"));
  q->SetAfterPost(note("AfterPost"));
  q->SetBeforeInsert(note("BeforeInsert"));
  q->SetOnNewRecord(TDataSetNotifyEvent::FromFunction([&](TDataSet* d) {
    log.push_back("OnNewRecord");
    d->FieldByName("code")->SetAsString("NEW");
  }));
  q->SetAfterInsert(note("AfterInsert"));
  q->Open();
  q->Edit();
  q->FieldByName("qty")->SetAsFloat(1);
  q->Post();
  q->Append();
  EXPECT_FALSE(q->GetModified());
  q->Next();  // unmodified new record: cancelled by the scroll
  EXPECT_EQ(q->GetRecordCount(), 1);
  q->SetAfterPost(note("replaced"));
  q->Edit();
  q->Post();
  EXPECT_EQ(log,
            (std::vector<String>{"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeInsert", "OnNewRecord",
                                 "AfterInsert", "BeforeEdit", "AfterEdit", "BeforePost", "replaced"}));
}

}  // namespace
