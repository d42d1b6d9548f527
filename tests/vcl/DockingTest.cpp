// Docking: a page-control-like dock site whose docked controls become sheets, docking and
// undocking by dragging with the mouse, floating forms, and a form description that binds the
// docking events.

#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/vcl/Docking.h"
#include "tests/vcl/VclFixture.h"

// A page of TTestPages: fills the site; its caption is its tab's text.
class TTestSheet : public TCustomControl {
  VCL_DECLARE_CLASS(TTestSheet, TCustomControl)
public:
  explicit TTestSheet(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(GetControlStyle() << csAcceptsControls);
    SetAlign(alClient);
  }
};

// The way a page control is a dock site: every docked control gets a sheet of its own, which
// goes again when the control leaves.
class TTestPages : public TCustomControl {
  VCL_DECLARE_CLASS(TTestPages, TCustomControl)
public:
  explicit TTestPages(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(GetControlStyle() << csAcceptsControls);
  }
  static void DescribeMessages(TMessageMapBuilder<TTestPages>& M) {
    M.On<&TTestPages::CMDockClient>(CM_DOCKCLIENT)
        .On<&TTestPages::CMUnDockClient>(CM_UNDOCKCLIENT)
        .On<&TTestPages::CMDockNotification>(CM_DOCKNOTIFICATION);
  }
  std::vector<TTestSheet*> Sheets;
  TTestSheet* ActivePage = nullptr;

  TTestSheet* SheetOf(TControl* Client) const {
    for (TTestSheet* s : Sheets)
      if (s->GetControlCount() > 0 && s->GetControl(0) == Client) return s;
    return nullptr;
  }
  void GetSiteInfo(TControl* Client, TRect& InfluenceRect, const TPoint& MousePos, bool& CanDock) override {
    CanDock = !SheetOf(Client);  // docked here already
    TCustomControl::GetSiteInfo(Client, InfluenceRect, MousePos, CanDock);
  }

protected:
  void DoAddDockClient(TControl* Client, const TRect& ARect) override {
    if (newSheet_) Client->SetParent(newSheet_);
  }
  void DoRemoveDockClient(TControl* Client) override {
    if (!undocking_ || GetComponentState().Contains(csDestroying)) return;
    std::erase(Sheets, undocking_);
    if (ActivePage == undocking_) ActivePage = Sheets.empty() ? nullptr : Sheets.back();
    delete undocking_;
    undocking_ = nullptr;
  }
  void CMDockClient(TMessage& Message) {
    auto* source = reinterpret_cast<TDragDockObject*>(Message.WParam);
    TControl* client = source->GetControl();
    auto* sheet = new TTestSheet(this);
    sheet->SetParent(this);
    sheet->SetCaption(client->GetCaption());
    newSheet_ = sheet;
    try {
      InheritedMessage<TTestPages>(Message);
    } catch (...) {
      newSheet_ = nullptr;
      delete sheet;
      throw;
    }
    newSheet_ = nullptr;
    Sheets.push_back(sheet);
    sheet->BringToFront();
    ActivePage = sheet;
    client->SetAlign(alClient);
  }
  void CMUnDockClient(TMessage& Message) {
    auto* client = reinterpret_cast<TControl*>(Message.LParam);
    undocking_ = SheetOf(client);
    if (undocking_) client->SetAlign(alNone);
  }
  void CMDockNotification(TMessage& Message) {
    auto* client = reinterpret_cast<TControl*>(Message.WParam);
    auto* rec = reinterpret_cast<TDockNotifyRec*>(Message.LParam);
    if (TTestSheet* sheet = SheetOf(client); sheet && rec->ClientMsg == CM_TEXTCHANGED)
      sheet->SetCaption(client->GetCaption());
  }

private:
  TTestSheet* newSheet_ = nullptr;
  TTestSheet* undocking_ = nullptr;
};

const char* const kDockDescription = R"(object DockHostForm: TDockHostForm
  Left = 100
  Top = 100
  Width = 400
  Height = 260
  BorderStyle = bsNone
  object Pages: TTestPages
    Left = 150
    Top = 10
    Width = 200
    Height = 150
    DockSite = True
    OnDockDrop = PagesDockDrop
    OnDockOver = PagesDockOver
    OnGetSiteInfo = PagesGetSiteInfo
    OnUnDock = PagesUnDock
  end
  object Other: TTestPanel
    Left = 150
    Top = 180
    Width = 200
    Height = 70
    DockSite = True
  end
  object Tool: TTestPanel
    Left = 10
    Top = 10
    Width = 100
    Height = 60
    Caption = 'Tools'
    DragKind = dkDock
    DragMode = dmAutomatic
    OnStartDock = ToolStartDock
    OnEndDock = ToolEndDock
  end
end
)";

class TDockHostForm : public TForm {
  VCL_DECLARE_CLASS(TDockHostForm, TForm)
public:
  explicit TDockHostForm(TComponent* AOwner) : TForm(AOwner, CreateNewTag{}) {}
  void AfterConstruction() override {
    ReadComponentFromText(kDockDescription, this);
    DoCreate();
  }
  static void DescribePublished(TPublishedInfo& P) {
    P.Field("Pages", &TDockHostForm::Pages);
    P.Field("Other", &TDockHostForm::Other);
    P.Field("Tool", &TDockHostForm::Tool);
    P.Method("PagesDockDrop", &TDockHostForm::PagesDockDrop);
    P.Method("PagesDockOver", &TDockHostForm::PagesDockOver);
    P.Method("PagesGetSiteInfo", &TDockHostForm::PagesGetSiteInfo);
    P.Method("PagesUnDock", &TDockHostForm::PagesUnDock);
    P.Method("ToolStartDock", &TDockHostForm::ToolStartDock);
    P.Method("ToolEndDock", &TDockHostForm::ToolEndDock);
  }
  TTestPages* Pages = nullptr;
  TTestPanel* Other = nullptr;
  TTestPanel* Tool = nullptr;
  std::vector<String> Log;
  bool AllowUnDock = true;

  void PagesDockDrop(TObject*, TDragDockObject* Source, Integer X, Integer Y) {
    Log.push_back("drop " + Source->GetControl()->GetName());
  }
  void PagesDockOver(TObject*, TDragDockObject*, Integer, Integer, TDragState State, bool&) {
    static const char* names[] = {"enter", "leave", "move"};
    if (Log.empty() || Log.back() != String("over ") + names[State]) Log.push_back(String("over ") + names[State]);
  }
  void PagesGetSiteInfo(TObject*, TControl*, TRect&, TPoint, bool&) { ++SiteInfoAsked; }
  void PagesUnDock(TObject*, TControl* Client, TWinControl* NewTarget, bool& Allow) {
    Log.push_back("undock to " + (NewTarget ? NewTarget->GetName() : String("float")));
    Allow = AllowUnDock;
  }
  void ToolStartDock(TObject*, TDragDockObject*&) { Log.push_back("start"); }
  void ToolEndDock(TObject*, TObject* Target, Integer, Integer) {
    Log.push_back(Target ? "end on " + static_cast<TComponent*>(Target)->GetName() : String("end nowhere"));
  }
  int SiteInfoAsked = 0;
};

VCL_IMPLEMENT_CLASS(TTestSheet)
VCL_IMPLEMENT_CLASS(TTestPages)
VCL_IMPLEMENT_MESSAGES(TTestPages)
VCL_IMPLEMENT_CLASS(TDockHostForm)

class DockingTest : public VclTest {
protected:
  TDockHostForm* Form = nullptr;

  void SetUp() override {
    VclTest::SetUp();
    RegisterClasses({TTestPages::StaticClass(), TTestSheet::StaticClass()});
    Form = New<TDockHostForm>(App.get());
    Form->Show();
    Pump();
  }
  // Presses on the control, moves in steps to the target point (screen) and releases there.
  void DragTo(TControl* c, const TPoint& to) {
    TPoint from = At(c, 20, 20);
    InjectMouse(from.X, from.Y, TMouseAction::Move);
    InjectMouse(from.X, from.Y, TMouseAction::LeftDown);
    Pump();
    InjectMouse(from.X + 10, from.Y + 10, TMouseAction::Move);
    Pump();
    InjectMouse(to.X - 1, to.Y, TMouseAction::Move);
    Pump();
    InjectMouse(to.X, to.Y, TMouseAction::Move);
    Pump();
    InjectMouse(to.X, to.Y, TMouseAction::LeftUp);
    Pump();
  }
};

TEST_F(DockingTest, TheDescriptionBindsTheDockingEvents) {
  EXPECT_TRUE(Form->Pages->GetDockSite());
  EXPECT_TRUE(Form->Pages->GetOnDockDrop() && Form->Pages->GetOnDockOver() && Form->Pages->GetOnGetSiteInfo() &&
              Form->Pages->GetOnUnDock());
  EXPECT_TRUE(Form->Tool->GetOnStartDock() && Form->Tool->GetOnEndDock());
  EXPECT_EQ(Form->Tool->GetDragKind(), dkDock);
  EXPECT_FALSE(Form->Other->GetOnDockDrop());
  String written = WriteComponentToText(Form);
  EXPECT_NE(written.find("OnDockOver = PagesDockOver"), String::npos);
  EXPECT_NE(written.find("OnEndDock = ToolEndDock"), String::npos);
  EXPECT_NE(written.find("DockSite = True"), String::npos);
}

TEST_F(DockingTest, ADraggedControlDocksIntoASheetOfItsOwn) {
  DragTo(Form->Tool, At(Form->Pages, 100, 70));
  EXPECT_EQ(Form->Log, (std::vector<String>{"start", "over enter", "over move", "drop Tool", "end on Pages"}));
  EXPECT_EQ(Form->SiteInfoAsked, 2) << "once for each drag over the site";
  ASSERT_EQ(Form->Pages->Sheets.size(), 1u);
  TTestSheet* sheet = Form->Pages->Sheets[0];
  EXPECT_EQ(sheet->GetCaption(), "Tools");
  EXPECT_EQ(Form->Tool->GetParent(), sheet);
  EXPECT_EQ(Form->Tool->GetHostDockSite(), Form->Pages);
  EXPECT_EQ(Form->Pages->GetDockClientCount(), 1);
  EXPECT_EQ(Form->Pages->GetDockClients(0), Form->Tool);
  EXPECT_EQ(Form->Tool->GetAlign(), alClient);
  EXPECT_EQ(Form->Tool->GetBoundsRect(), sheet->GetClientRect());
  // A docked control's new caption renames its sheet.
  Form->Tool->SetCaption("Tool box");
  EXPECT_EQ(sheet->GetCaption(), "Tool box");
}

TEST_F(DockingTest, EscapeOrARefusingSiteLeavesTheControlWhereItWas) {
  Form->Pages->SetOnDockOver(TDockOverEvent::FromFunction(
      [](TObject*, TDragDockObject*, Integer, Integer, TDragState, bool& Accept) { Accept = false; }));
  DragTo(Form->Tool, At(Form->Pages, 100, 70));
  EXPECT_EQ(Form->Tool->GetParent(), Form);
  EXPECT_EQ(Form->Tool->GetHostDockSite(), nullptr);
  EXPECT_TRUE(Form->Pages->Sheets.empty());
  EXPECT_EQ(Form->Log.back(), "end nowhere");

  Form->Log.clear();
  TPoint from = At(Form->Tool, 20, 20), over = At(Form->Other, 50, 30);
  InjectMouse(from.X, from.Y, TMouseAction::Move);
  InjectMouse(from.X, from.Y, TMouseAction::LeftDown);
  InjectMouse(over.X, over.Y, TMouseAction::Move);
  Pump();
  Key(VK_ESCAPE);
  InjectMouse(over.X, over.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(Form->Tool->GetParent(), Form);
  EXPECT_EQ(Form->Other->GetDockClientCount(), 0);
  EXPECT_EQ(Form->Log, (std::vector<String>{"start", "end nowhere"}));
}

TEST_F(DockingTest, UndockingFreesTheSheetAndOnUnDockMayKeepTheControl) {
  ASSERT_TRUE(Form->Tool->ManualDock(Form->Pages));
  ASSERT_EQ(Form->Pages->Sheets.size(), 1u);
  Pump();

  Form->AllowUnDock = false;
  DragTo(Form->Tool, At(Form->Other, 100, 35));
  EXPECT_EQ(Form->Tool->GetHostDockSite(), Form->Pages);
  EXPECT_EQ(Form->Pages->Sheets.size(), 1u);
  EXPECT_EQ(Form->Log.back(), "end nowhere");

  Form->AllowUnDock = true;
  Form->Log.clear();
  DragTo(Form->Tool, At(Form->Other, 100, 35));
  EXPECT_EQ(Form->Log, (std::vector<String>{"start", "undock to Other", "end on Other"}));
  EXPECT_EQ(Form->Tool->GetHostDockSite(), Form->Other);
  EXPECT_EQ(Form->Tool->GetParent(), Form->Other);
  EXPECT_EQ(Form->Tool->GetAlign(), alNone);
  EXPECT_TRUE(Form->Pages->Sheets.empty());
  EXPECT_EQ(Form->Pages->GetControlCount(), 0);
  EXPECT_EQ(Form->Pages->GetDockClientCount(), 0);
  EXPECT_EQ(Form->Other->GetDockClientCount(), 1);
}

TEST_F(DockingTest, DroppedWhereNoSiteTakesItTheControlFloatsInAFormOfItsOwn) {
  int ownedBefore = App->GetComponentCount();  // floating forms belong to the application
  TPoint empty = At(Form, 40, 200);            // the form itself is no dock site
  DragTo(Form->Tool, empty);
  auto* floating = dynamic_cast<TCustomDockForm*>(Form->Tool->GetHostDockSite());
  ASSERT_NE(floating, nullptr);
  EXPECT_EQ(Form->Tool->GetParent(), floating);
  EXPECT_TRUE(IsWindowVisible(floating->GetHandle()));
  EXPECT_EQ(floating->GetCaption(), "Tools");
  EXPECT_EQ(App->GetComponentCount(), ownedBefore + 1);
  EXPECT_EQ(Form->Log.back(), "end nowhere");  // no site: it floats

  // Docked again, the control leaves its floating form, which goes.
  ASSERT_TRUE(Form->Tool->ManualDock(Form->Pages));
  Pump();
  EXPECT_EQ(App->GetComponentCount(), ownedBefore);
  EXPECT_EQ(Form->Tool->GetHostDockSite(), Form->Pages);
}

TEST_F(DockingTest, ADockedControlThatIsFreedLeavesItsSite) {
  ASSERT_TRUE(Form->Tool->ManualDock(Form->Pages));
  delete Form->Tool;
  Form->Tool = nullptr;
  EXPECT_EQ(Form->Pages->GetDockClientCount(), 0);
}
