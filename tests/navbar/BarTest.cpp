// The bar's model: the main window's description, headers and buttons, the active header's
// events, names, storage.

#include <functional>

#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "tests/navbar/NavbarFixture.h"

namespace {
// Records the bar's and the headers' change events in order.
struct EventLog {
  std::vector<String> Lines;
  void Watch(TZembar* Bar) {
    Bar->SetOnCanChange(TfepEventCanChangeHeader::FromFunction(
        [this](TObject*, TfepHeader* h, bool&) { Lines.push_back("can " + String(h ? h->GetCaption() : "nil")); }));
    Bar->SetOnChange(TfepEventHeaderChange::FromFunction(
        [this](TObject*, Integer o, Integer n) { Lines.push_back("change " + IntToStr(o) + " " + IntToStr(n)); }));
    for (Integer i = 0; i < Bar->GetHeaderCount(); ++i)
      Bar->GetHeader(i)->SetOnChange(TNotifyEvent::FromFunction(
          [this](TObject* s) { Lines.push_back("header " + static_cast<TfepHeader*>(s)->GetCaption()); }));
  }
};

TfepHeader* AddHeader(TZembar& Bar) { return static_cast<TfepHeader*>(Bar.GetHeaders()->Add()); }

// A stream that refuses every write.
class TFullStream : public TMemoryStream {
public:
  Integer Write(const void*, Integer) override { throw EWriteError("Stream write error"); }
};
}  // namespace

TEST_F(NavbarTest, AnActiveHeaderDeletedWhileTheChangeIsRefusedIsNoLongerActive) {
  TZembar* bar = MainWindowBar();
  ASSERT_EQ(bar->GetActiveIndex(), 1);
  bar->SetOnCanChange(
      TfepEventCanChangeHeader::FromFunction([](TObject*, TfepHeader*, bool& CanChange) { CanChange = false; }));
  delete bar->GetHeader(1);
  EXPECT_EQ(bar->GetActiveHeader(), nullptr);
  bar->Repaint();  // paints without the header that went
  PumpMessages();
}

// A handler of the header change that raises as the active header goes (deleted by a button the
// person clicks) is shown like any handler's error; the header goes all the same.
TEST_F(NavbarTest, AnActiveHeaderDeletedWhileTheChangeRaisesGoesWithTheErrorShown) {
  TZembar* bar = BothHeadersOpen();
  ASSERT_EQ(bar->GetActiveIndex(), 1);
  std::vector<String> reports;
  App->SetOnException(TExceptionEvent::FromFunction([&](TObject*, Exception* E) {
    reports.push_back(E->GetMessage());
    bar->Repaint();  // the bar paints while the error is shown
  }));
  bar->SetOnChange(
      TfepEventHeaderChange::FromFunction([](TObject*, Integer, Integer) { throw Exception("不能切换"); }));
  TfepButton* button = bar->GetHeader(0)->GetButton(0);
  button->SetOnClick(TNotifyEvent::FromFunction([bar](TObject*) { bar->DeleteHeader(bar->GetHeader(1)); }));
  ClickBar(bar, Centre(button->GetButtonRect()));
  EXPECT_EQ(bar->GetHeaderCount(), 1);
  EXPECT_EQ(bar->GetActiveHeader(), nullptr);
  EXPECT_EQ(reports, std::vector<String>{"不能切换"});
  bar->Repaint();
  PumpMessages();
}

TEST_F(NavbarTest, MainWindowBarComesFromItsDescription) {
  TZembar* bar = MainWindowBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetAlign(), alLeft);
  ASSERT_EQ(bar->GetHeaderCount(), 2);
  EXPECT_EQ(bar->GetActiveIndex(), 1);
  EXPECT_EQ(bar->GetHeaderByIndex(0)->GetCaption(), "基础数据");
  EXPECT_EQ(bar->GetHeaderByIndex(1)->GetButtonByIndex(2)->GetCaption(), "到货查询");
  EXPECT_EQ(bar->GetHeaderByIndex(1)->GetImages()->GetList(1), Form->ImageList1);
  EXPECT_EQ(bar->GetHeaderByIndex(2), nullptr);
  EXPECT_EQ(bar->GetHeaderByIndex(0)->GetButtonByIndex(2), nullptr);
  EXPECT_THROW(bar->GetHeaderByIndex(-1), EListError);
  EXPECT_THROW(bar->GetHeaderByIndex(0)->GetButtonByIndex(-1), EListError);
  EXPECT_EQ(bar->GetCloseButton()->GetHeader()->GetButtonByIndex(0), nullptr);
  EXPECT_EQ(bar->GetHeader(0)->GetName(), "fepHeader1");
  EXPECT_EQ(bar->GetHeader(1)->GetButton(2)->GetName(), "fepButton3");
  bar->GetHeaderByIndex(1)->GetButtonByIndex(0)->Click();
  EXPECT_EQ(Form->Clicks, std::vector<String>{"加工单"});
}

// A description sets the close header's drawing through the bar's own events; they are written
// back and the paint of the close header fires them.
TEST_F(NavbarTest, TheCloseHeadersDrawingEventsAreTheBars) {
  Form = new TNavbarTestForm(App.get());
  ReadComponentFromText(R"(object F_main: TNavbarTestForm
  object Zembar1: TZembar
    CloseButton.Visible = True
    OnDrawCloseHeader = Zembar1DrawCloseHeader
    OnAfterDrawCloseHeader = Zembar1AfterDrawCloseHeader
  end
end
)",
                        Form);
  TZembar* bar = Form->Zembar1;
  String text = WriteComponentToText(Form);
  EXPECT_NE(text.find("OnDrawCloseHeader = Zembar1DrawCloseHeader"), String::npos) << text;
  EXPECT_NE(text.find("OnAfterDrawCloseHeader = Zembar1AfterDrawCloseHeader"), String::npos);
  ShowForm();
  ASSERT_GE(Form->CloseHeaderDraws.size(), 2u);
  EXPECT_EQ(Form->CloseHeaderDraws[0], "draw");
  EXPECT_EQ(Form->CloseHeaderDraws[1], "after");
  EXPECT_TRUE(bar->GetCloseButton()->GetHeader()->GetOnDrawHeaderButton());
}

TEST_F(NavbarTest, WrittenBarStoresOnlyWhatDiffersFromTheDefaults) {
  TZembar* bar = MainWindowBar();
  String text = WriteComponentToText(bar);
  EXPECT_NE(text.find("AlignInfo = 'alLeft'"), String::npos) << text;
  EXPECT_NE(text.find("ActiveIndex = 1"), String::npos);
  EXPECT_NE(text.find("Version = '2.13'"), String::npos);
  EXPECT_EQ(text.find("PreSet"), String::npos);
  EXPECT_EQ(text.find("HeaderScrollValue"), String::npos);
  EXPECT_EQ(text.find("ActiveHeader"), String::npos);
  String form = WriteComponentToText(Form);
  EXPECT_NE(form.find("OnClick = Zembar1Headers1Buttons2Click"), String::npos);
}

TEST_F(NavbarTest, SaveAndLoadKeepHeadersButtonsSettingsAndTheActiveHeader) {
  TZembar* bar = MainWindowBar();
  bar->GetSettings()->SetPicLabDistance(3);
  bar->GetHeader(0)->GetButton(1)->SetEnabled(false);
  TMemoryStream stream;
  bar->SaveToStream(&stream);
  EXPECT_EQ(bar->GetName(), "Zembar1");
  auto* copy = new TZembar(Form);
  copy->SetName("Copy");
  EventLog log;
  copy->SetOnChange(
      TfepEventHeaderChange::FromFunction([&](TObject*, Integer, Integer) { log.Lines.push_back("change"); }));
  stream.SetPosition(0);
  copy->LoadFromStream(&stream);
  EXPECT_EQ(copy->GetName(), "Copy");
  ASSERT_EQ(copy->GetHeaderCount(), 2);
  EXPECT_EQ(copy->GetActiveIndex(), 1);
  EXPECT_TRUE(log.Lines.empty());
  EXPECT_EQ(copy->GetSettings()->GetPicLabDistance(), 3);
  EXPECT_FALSE(copy->GetHeader(0)->GetButton(1)->GetEnabled());
  EXPECT_EQ(copy->GetHeader(1)->GetButton(1)->GetCaption(), "选择查询");
  auto body = [](TZembar* b) {
    String text = WriteComponentToText(b);
    return text.substr(text.find("Background."));
  };
  EXPECT_EQ(body(copy), body(bar));
}

// A bar saved and loaded again, once or twice, is still the bar a person clicks: each button runs
// the handler its form gave it, and the stream names those handlers.
TEST_F(NavbarTest, ABarSavedAndLoadedAgainStillRunsItsButtons) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  TMemoryStream stream;
  bar->SaveToStream(&stream);
  String text(static_cast<const char*>(stream.GetMemory()), size_t(stream.GetSize()));
  EXPECT_NE(text.find("OnClick = Zembar1Headers1Buttons1Click"), String::npos);
  for (int load = 1; load <= 2; ++load) {
    stream.SetPosition(0);
    bar->LoadFromStream(&stream);
    PumpMessages();
    Form->Clicks.clear();
    TfepHeader* orders = bar->GetHeader(1);
    for (Integer i = 0; i < orders->GetButtonCount(); ++i) ClickBar(bar, Centre(orders->GetButton(i)->GetButtonRect()));
    EXPECT_EQ(Form->Clicks, (std::vector<String>{"加工单", "选择查询", "到货查询"})) << load;
  }
}

TEST_F(NavbarTest, FailedSaveGivesTheBarItsNameBack) {
  TZembar* bar = MainWindowBar();
  TFullStream full;
  EXPECT_THROW(bar->SaveToStream(&full), EWriteError);
  EXPECT_EQ(bar->GetName(), "Zembar1");
}

// A handler that raises while the bar holds its redrawing back lets the bar redraw again: a bar
// left in update would never repaint what changes after.
TEST_F(NavbarTest, AHandlerRaisingInsideAnUpdateLeavesTheBarRedrawing) {
  TZembar* bar = MainWindowBar();
  bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"active header",
       [bar] {
         bar->SetOnCanChange(TfepEventCanChangeHeader::FromFunction(
             [](TObject*, TfepHeader*, bool&) { throw EInvalidOperation("refused"); }));
         bar->SetActiveHeader(bar->GetHeader(0));
       }},
      {"preset",
       [bar] {
         bar->SetOnAfterChangeStyle(
             TfepEventAfterChangeStyle::FromFunction([](TObject*, TfepPreSet) { throw EInvalidOperation("refused"); }));
         bar->SetPreSet(psOfficeXP);
       }},
  };
  for (const auto& [name, step] : steps) {
    EXPECT_THROW(step(), EInvalidOperation) << name;
    EXPECT_FALSE(bar->IsUpdating()) << name;
  }
}

TEST_F(NavbarTest, StoredAlignmentAndActiveIndexAreCheckedOnLoad) {
  struct Case {
    const char* Align;
    const char* Index;
    TAlign Expected;
    Integer Active;
  } cases[] = {{"alLeft", "1", alLeft, 1}, {"ALLEFT", "0", alTop, 0}, {"alRight", "5", alRight, -1}};
  for (const Case& c : cases) {
    TZembar bar(nullptr);
    AddHeader(bar);
    AddHeader(bar);
    bar.SetAlign(alTop);
    String text = String("object Bar: TZembar\n  Headers = <\n    item\n    end\n    item\n    end>\n  AlignInfo = '") +
                  c.Align + "'\n  ActiveIndex = " + c.Index + "\nend\n";
    ReadComponentFromText(text, &bar);
    EXPECT_EQ(bar.GetAlign(), c.Expected) << c.Align;
    EXPECT_EQ(bar.GetActiveIndex(), c.Active) << c.Index;
  }
}

TEST_F(NavbarTest, ActiveHeaderChangeAsksAndTells) {
  TZembar* bar = MainWindowBar();
  bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
  EventLog log;
  log.Watch(bar);
  bar->SetActiveHeader(bar->GetHeader(1));  // the active one again: events, no change
  bar->SetActiveHeader(bar->GetHeader(0));
  bar->SetActiveHeader(nullptr);
  EXPECT_EQ(log.Lines, (std::vector<String>{"can 外协系统", "change 1 1", "header 外协系统", "can 基础数据",
                                            "change 1 0", "header 基础数据", "can nil", "change 0 -1"}));
  log.Lines.clear();
  bar->SetOnCanChange(TfepEventCanChangeHeader::FromFunction([](TObject*, TfepHeader*, bool& can) { can = false; }));
  bar->SetActiveHeader(bar->GetHeader(1));
  EXPECT_EQ(bar->GetActiveHeader(), nullptr);
  EXPECT_TRUE(log.Lines.empty());
  bar->SetOnCanChange({});
  bar->GetHeader(1)->SetEnabled(false);
  bar->SetActiveHeader(bar->GetHeader(1));
  EXPECT_EQ(bar->GetActiveHeader(), nullptr);
  bar->SetOptions(bar->GetOptions() + TfepBarOptions{boChangeToDisabled});
  bar->SetActiveHeader(bar->GetHeader(1));
  EXPECT_EQ(bar->GetActiveHeader(), bar->GetHeader(1));
  log.Lines.clear();
  bar->GetHeader(1)->SetVisible(false);  // hiding the active header: no events
  EXPECT_EQ(bar->GetActiveHeader(), nullptr);
  EXPECT_TRUE(log.Lines.empty());
}

TEST_F(NavbarTest, HeaderAndButtonNamesAreUniqueIgnoringCase) {
  TZembar bar(nullptr);
  TfepHeader* a = AddHeader(bar);
  TfepHeader* b = AddHeader(bar);
  EXPECT_EQ(a->GetName(), "fepHeader1");
  EXPECT_EQ(b->GetName(), "fepHeader2");
  try {
    b->SetName("FEPHEADER1");
    FAIL() << "a duplicate name was taken";
  } catch (const Exception& e) {
    EXPECT_EQ(String(e.GetMessage()),
              "This bar already contains header with name FEPHEADER1\n\rPlease type another one to continue.");
  }
  EXPECT_EQ(b->GetName(), "fepHeader2");
  bar.DeleteHeader(a);
  EXPECT_EQ(AddHeader(bar)->GetName(), "fepHeader1");
  TfepButton* x = b->AddButton();
  TfepButton* y = b->AddButton();
  EXPECT_THROW(y->SetName(x->GetName()), Exception);
}

TEST_F(NavbarTest, ButtonStateRulesHold) {
  std::unique_ptr<TForm> host(TForm::CreateNew(nullptr));  // a window, where a change shows as a repaint
  TZembar& bar = *new TZembar(host.get());
  bar.SetParent(host.get());
  host->Show();
  TfepHeader* h = AddHeader(bar);
  for (int i = 0; i < 3; ++i) h->AddButton();
  auto repainted = [&] {
    RECT dirty;
    const bool result = GetUpdateRect(bar.GetHandle(), &dirty, false);
    ValidateRect(bar.GetHandle(), nullptr);
    return result;
  };
  repainted();
  TfepButton* b = h->GetButton(0);
  b->SetEnabled(true);
  EXPECT_FALSE(repainted());
  b->SetEnabled(false);
  EXPECT_TRUE(repainted());
  b->SetChecked(true);
  EXPECT_EQ(b->GetCheckState(), cbChecked);
  b->SetCheckState(cbGrayed);
  EXPECT_TRUE(b->GetChecked());
  h->SetSelectedIndex(7);
  EXPECT_EQ(h->GetSelectedIndex(), -1);
  h->SetAllowSelected(true);
  h->SetSelectedIndex(7);
  EXPECT_EQ(h->GetSelectedIndex(), 2);
  bar.SetHeaderScrollValue(0);
  EXPECT_EQ(bar.GetHeaderScrollValue(), 1);
  bar.SetVersion("9.9");
  EXPECT_EQ(bar.GetVersion(), "2.13");
}

// The handlers of a header change the person makes may close the form part that holds the bar
// (freeing it) or delete the header being opened. The change stops there: nothing more is read of
// the bar or the header that went, and the form (or the bar, with its open header) goes on working.
TEST_F(NavbarTest, AHeaderChangeWhoseHandlerFreesTheBarOrTheHeaderStopsThere) {
  enum Handler { CanChange, BarChange, HeaderChange };
  for (Handler handler : {CanChange, BarChange, HeaderChange}) {
    for (bool freeBar : {true, false}) {
      SCOPED_TRACE(testing::Message() << "handler " << handler << (freeBar ? " frees the bar" : " deletes the header"));
      TZembar* bar = MainWindowBar();
      ShowForm();
      TfepHeader* opening = bar->GetHeader(0);
      auto act = [this, freeBar, opening] {
        if (!Form->Zembar1) return;
        if (freeBar)
          delete std::exchange(Form->Zembar1, nullptr);
        else
          Form->Zembar1->DeleteHeader(opening);
      };
      if (handler == CanChange)
        bar->SetOnCanChange(TfepEventCanChangeHeader::FromFunction([&](TObject*, TfepHeader*, bool&) { act(); }));
      else if (handler == BarChange)
        bar->SetOnChange(TfepEventHeaderChange::FromFunction([&](TObject*, Integer, Integer) { act(); }));
      else
        opening->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { act(); }));
      ClickBar(bar, Centre(opening->GetCaptionRect()));
      PumpFor(2000);
      if (freeBar) {
        EXPECT_EQ(Form->Zembar1, nullptr);
      } else {
        ASSERT_EQ(bar->GetHeaderCount(), 1);
        EXPECT_EQ(bar->GetActiveHeader(), bar->GetHeader(0));
        EXPECT_FALSE(bar->IsSliding());
        ClickBar(bar, Centre(bar->GetHeader(0)->GetButton(2)->GetButtonRect()));
        EXPECT_EQ(Form->Clicks, std::vector<String>{"到货查询"});
      }
      delete Form;
      Form = nullptr;
    }
  }
}
