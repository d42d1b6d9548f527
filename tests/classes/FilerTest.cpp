#include "platform/classes/Filer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TestExpect.h"

// ---- a small component family covering every kind of stored value ---------------------------
// (in an unnamed namespace: the class macros compare the addresses of the DescribePublished
// functions at compile time, which the sanitizer build allows only for internal linkage)

namespace {

enum TTestAlign { taNone, taLeft, taRight };
VCL_ENUM_TYPEINFO(TTestAlign, "taNone", "taLeft", "taRight")
enum TTestSide { sdLeft, sdTop, sdRight, sdBottom };
VCL_ENUM_TYPEINFO(TTestSide, "sdLeft", "sdTop", "sdRight", "sdBottom")
using TTestSides = Set<TTestSide>;

std::vector<String> gLoadedLog;  // names, in the order Loaded() ran

class TTestFont : public TPersistent {
  VCL_DECLARE_CLASS(TTestFont, TPersistent)
public:
  String Name;
  Integer Size = 8;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Name", &TTestFont::Name, &TTestFont::Name);
    P.Property("Size", &TTestFont::Size, &TTestFont::Size).Default(8);
  }
};
VCL_IMPLEMENT_CLASS(TTestFont)

class TTestColumn : public TCollectionItem {
  VCL_DECLARE_CLASS(TTestColumn, TCollectionItem)
public:
  explicit TTestColumn(TCollection* c) : TCollectionItem(c) {}
  String Title;
  Integer Width = 64;
  TTestFont Font;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Title", &TTestColumn::Title, &TTestColumn::Title);
    P.Property("Width", &TTestColumn::Width, &TTestColumn::Width).Default(64);
    P.Property("Font", [](TTestColumn* c) { return &c->Font; });
  }
};
VCL_IMPLEMENT_CLASS(TTestColumn)

class TTestControl : public TComponent {
  VCL_DECLARE_CLASS(TTestControl, TComponent)
public:
  explicit TTestControl(TComponent* AOwner) : TComponent(AOwner), Columns(TTestColumn::StaticClass()) {}
  ~TTestControl() override {
    if (parent_) std::erase(parent_->children_, this);
    for (TTestControl* c : children_) c->parent_ = nullptr;
  }

  String Caption;
  bool CaptionSetWhileLoading = false, CaptionSetWhileReading = false;
  Integer Left = 0;
  TTestAlign Align = taNone;
  TTestSides Anchors{sdLeft, sdTop};
  double Ratio = 0;
  float Scale = 0;
  Currency Price;
  bool Enabled = true;
  WideString Wide;
  TTestFont Font;
  TStringList Lines;
  TCollection Columns;
  TNotifyEvent OnClick;
  std::vector<Byte> Blob;       // stored through DefineBinaryProperty
  std::vector<Integer> Points;  // stored through DefineProperty as a list
  Integer Version = 0;          // stored through DefineBinaryProperty as four bytes

  void SetCaption(String v) {
    Caption = std::move(v);
    CaptionSetWhileLoading = GetComponentState().Contains(csLoading);
    CaptionSetWhileReading = GetComponentState().Contains(csReading);
  }
  TComponent* GetLink() const { return link_; }
  void SetLink(TComponent* v) {
    if (v) v->FreeNotification(this);
    link_ = v;
  }

  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Caption", &TTestControl::Caption, &TTestControl::SetCaption);
    P.Property("Left", &TTestControl::Left, &TTestControl::Left).Default(0);
    P.Property("Align", &TTestControl::Align, &TTestControl::Align).Default(taNone);
    P.Property("Anchors", &TTestControl::Anchors, &TTestControl::Anchors).Default(TTestSides{sdLeft, sdTop});
    P.Property("Ratio", &TTestControl::Ratio, &TTestControl::Ratio);
    P.Property("Scale", &TTestControl::Scale, &TTestControl::Scale);
    P.Property("Price", &TTestControl::Price, &TTestControl::Price);
    P.Property("Enabled", &TTestControl::Enabled, &TTestControl::Enabled).Default(true);
    P.Property("Wide", &TTestControl::Wide, &TTestControl::Wide);
    P.Property("Font", [](TTestControl* c) { return &c->Font; });
    P.Property("Lines", [](TTestControl* c) { return static_cast<TStrings*>(&c->Lines); });
    P.Property("Columns", [](TTestControl* c) { return &c->Columns; });
    P.Property("Link", &TTestControl::GetLink, &TTestControl::SetLink);
    P.Event("OnClick", &TTestControl::OnClick);
  }

  TComponent* GetParentComponent() override { return parent_; }
  bool HasParent() override { return true; }
  void SetParentComponent(TComponent* Value) override {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = dynamic_cast<TTestControl*>(Value);
    if (parent_) parent_->children_.push_back(this);
  }
  // Child controls first, then, for the root, the components it owns that have no parent.
  void GetChildren(TGetChildProc Proc, TComponent* Root) override {
    for (TTestControl* c : children_)
      if (c->GetOwner() == Root) Proc(c);
    if (Root != this) return;
    for (Integer i = 0; i < GetComponentCount(); ++i)
      if (!GetComponent(i)->HasParent()) Proc(GetComponent(i));
  }
  void Loaded() override {
    TComponent::Loaded();
    gLoadedLog.push_back(GetName());
  }
  const std::vector<TTestControl*>& Children() const { return children_; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == link_) link_ = nullptr;
  }
  void DefineProperties(TFiler* Filer) override {
    Filer->DefineBinaryProperty(
        "Blob",
        [this](TStream* s) {
          Blob.resize(static_cast<size_t>(s->GetSize()));
          s->ReadBuffer(Blob.data(), static_cast<Integer>(Blob.size()));
        },
        [this](TStream* s) { s->WriteBuffer(Blob.data(), static_cast<Integer>(Blob.size())); }, !Blob.empty());
    Filer->DefineProperty(
        "Points",
        [this](TReader* r) {
          Points.clear();
          r->ReadListBegin();
          while (!r->EndOfList()) Points.push_back(r->ReadInteger());
          r->ReadListEnd();
        },
        [this](TWriter* w) {
          w->WriteListBegin();
          for (Integer p : Points) w->WriteInteger(p);
          w->WriteListEnd();
        },
        !Points.empty());
    Filer->DefineBinaryProperty(
        "Version", [this](TStream* s) { s->ReadBuffer(&Version, sizeof Version); },
        [this](TStream* s) { s->WriteBuffer(&Version, sizeof Version); }, Version != 0);
  }

private:
  TComponent* link_ = nullptr;
  TTestControl* parent_ = nullptr;
  std::vector<TTestControl*> children_;
};
VCL_IMPLEMENT_CLASS(TTestControl)

class TTestForm : public TTestControl {
  VCL_DECLARE_CLASS(TTestForm, TTestControl)
public:
  using TTestControl::TTestControl;
  int Clicks = 0;
  TTestControl* Button1 = nullptr;
  void ButtonClick(TObject*) { ++Clicks; }
  bool HasParent() override { return false; }
  static void DescribePublished(TPublishedInfo& P) {
    P.Method("ButtonClick", &TTestForm::ButtonClick);
    P.Field("Button1", &TTestForm::Button1);
  }
};
VCL_IMPLEMENT_CLASS(TTestForm)

class TTestForm2 : public TTestForm {
  VCL_DECLARE_CLASS(TTestForm2, TTestForm)
public:
  using TTestForm::TTestForm;
};
VCL_IMPLEMENT_CLASS(TTestForm2)

// A control that no longer offers its ancestor's Align.
class TTestLabel : public TTestControl {
  VCL_DECLARE_CLASS(TTestLabel, TTestControl)
public:
  using TTestControl::TTestControl;
  static void DescribePublished(TPublishedInfo& P) { P.Withdraw("Align"); }
};
VCL_IMPLEMENT_CLASS(TTestLabel)

// A control with a detail control of its own, written among its children. Reading hands the
// stored detail to that existing control instead of creating a second one, through the reader's
// hooks, which it replaces only while its own children are read (as a grid with a detail panel
// does). "DetailData" is the name inherited descriptions give the detail.
class TTestDetail : public TTestControl {
  VCL_DECLARE_CLASS(TTestDetail, TTestControl)
public:
  using TTestControl::TTestControl;
};
VCL_IMPLEMENT_CLASS(TTestDetail)

class TTestGrid : public TTestControl {
  VCL_DECLARE_CLASS(TTestGrid, TTestControl)
public:
  explicit TTestGrid(TComponent* AOwner) : TTestControl(AOwner), Detail(new TTestDetail(this)) {
    Detail->SetName("Detail");
    Detail->SetParentComponent(this);
  }
  TTestDetail* Detail;

  void GetChildren(TGetChildProc Proc, TComponent* Root) override {
    Proc(Detail);
    TTestControl::GetChildren(Proc, Root);
  }
  void ReadState(TReader* Reader) override {
    struct Restore {
      TReader* reader;
      TCreateComponentEvent create;
      TAncestorNotFoundEvent ancestor;
      ~Restore() {
        reader->SetOnCreateComponent(create);
        reader->SetOnAncestorNotFound(ancestor);
      }
    } restore{Reader, Reader->GetOnCreateComponent(), Reader->GetOnAncestorNotFound()};
    Reader->SetOnCreateComponent(TCreateComponentEvent::FromFunction([this](TReader*, TClass cls, TComponent*& c) {
      if (cls->InheritsFrom(TTestDetail::StaticClass())) c = Detail;
    }));
    Reader->SetOnAncestorNotFound(
        TAncestorNotFoundEvent::FromFunction([this](TReader* r, const String& name, TClass, TComponent*& c) {
          if (name == "DetailData" && r->GetRoot()) c = Detail;
        }));
    TTestControl::ReadState(Reader);
  }
};
VCL_IMPLEMENT_CLASS(TTestGrid)

// A non-visual component, as data modules hold them.
class TTestConn : public TComponent {
  VCL_DECLARE_CLASS(TTestConn, TComponent)
public:
  using TComponent::TComponent;
  String Database;
  // Stored through DefineProperty as ( 'name' scale flag ).
  String OptionName;
  double OptionScale = 0;
  bool OptionFlag = false;
  std::vector<TValueType> SeenTypes;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Database", &TTestConn::Database, &TTestConn::Database);
  }

protected:
  void DefineProperties(TFiler* Filer) override {
    Filer->DefineProperty(
        "Options",
        [this](TReader* r) {
          SeenTypes.push_back(r->NextValue());
          r->ReadListBegin();
          for (TValueType t = r->NextValue(); t != vaNull; t = r->NextValue()) {
            SeenTypes.push_back(t);
            if (t == vaUTF8String)
              OptionName = r->ReadString();
            else if (t == vaExtended)
              OptionScale = r->ReadFloat();
            else
              OptionFlag = r->ReadBoolean();
          }
          r->ReadListEnd();
        },
        [this](TWriter* w) {
          w->WriteListBegin();
          w->WriteString(OptionName);
          w->WriteFloat(OptionScale);
          w->WriteBoolean(OptionFlag);
          w->WriteListEnd();
        },
        !OptionName.empty());
  }
};
VCL_IMPLEMENT_CLASS(TTestConn)

class TTestDataModule : public TComponent {
  VCL_DECLARE_CLASS(TTestDataModule, TComponent)
public:
  using TComponent::TComponent;
  void GetChildren(TGetChildProc Proc, TComponent* Root) override {
    for (Integer i = 0; i < GetComponentCount(); ++i) Proc(GetComponent(i));
  }
};
VCL_IMPLEMENT_CLASS(TTestDataModule)

// Forms and data modules are found by name among the components of the test's application.
TComponent* gApplication = nullptr;
TComponent* FindRoot(const String& name) { return gApplication ? gApplication->FindComponent(name) : nullptr; }

class FilerTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterClasses({TTestControl::StaticClass(), TTestForm::StaticClass(), TTestForm2::StaticClass(),
                     TTestConn::StaticClass(), TTestDataModule::StaticClass(), TTestDetail::StaticClass(),
                     TTestGrid::StaticClass(), TTestLabel::StaticClass()});
    app_ = std::make_unique<TComponent>(nullptr);
    gApplication = app_.get();
    RegisterFindGlobalComponentProc(&FindRoot);
    gLoadedLog.clear();
  }
  void TearDown() override {
    UnregisterFindGlobalComponentProc(&FindRoot);
    app_.reset();
    gApplication = nullptr;
  }
  TTestForm* CreateForm(const String& text) { return As<TTestForm>(CreateComponentFromText(text, app_.get())); }
  std::unique_ptr<TComponent> app_;
};

// 订单 'A' CR LF 第二行, with a code-point escape of 中 and a surrogate pair for U+1D11E.
const char* kForm =
    "object Form1: TTestForm\n"
    "  Caption = '\xE8\xAE\xA2\xE5\x8D\x95 ''A'''#13#10'\xE7\xAC\xAC\xE4\xBA\x8C\xE8\xA1\x8C' +\n"
    "    #20013\n"
    "  Left = 10\n"
    "  object Panel1: TTestControl\n"
    "    Align = taLeft\n"
    "    Anchors = [sdLeft, sdBottom]\n"
    "    Ratio = 0.125\n"
    "    Price = 123456c\n"
    "    Enabled = False\n"
    "    Wide = 'x'#55348#56606\n"
    "    Font.Name = 'Tahoma'\n"
    "    Font.Size = 11\n"
    "    Lines.Strings = (\n"
    "      'one'\n"
    "      '\xE4\xBA\x8C'\n"
    "      '')\n"
    "    Columns = <\n"
    "      item\n"
    "        Title = 'A'\n"
    "        Font.Size = 9\n"
    "      end\n"
    "      item\n"
    "        Width = 100\n"
    "      end>\n"
    "    Blob = {\n"
    "      00017F80\n"
    "      FF}\n"
    "    Points = (\n"
    "      1\n"
    "      -2\n"
    "      300000)\n"
    "    object Button1: TTestControl\n"
    "      Caption = 'Go'\n"
    "      Link = Panel1\n"
    "      OnClick = ButtonClick\n"
    "    end\n"
    "  end\n"
    "  object Conn1: TTestConn\n"
    "    Database = 'orders.db'\n"
    "  end\n"
    "end\n";

void ExpectFormContent(TTestForm* form) {
  EXPECT_EQ(form->GetName(), "Form1");
  EXPECT_EQ(form->Caption, "\xE8\xAE\xA2\xE5\x8D\x95 'A'\r\n\xE7\xAC\xAC\xE4\xBA\x8C\xE8\xA1\x8C\xE4\xB8\xAD");
  EXPECT_EQ(form->Left, 10);
  auto* panel = dynamic_cast<TTestControl*>(form->FindComponent("Panel1"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetOwner(), form);
  EXPECT_EQ(panel->GetParentComponent(), form);
  EXPECT_EQ(panel->Align, taLeft);
  EXPECT_EQ(panel->Anchors, (TTestSides{sdLeft, sdBottom}));
  EXPECT_DOUBLE_EQ(panel->Ratio, 0.125);
  EXPECT_EQ(panel->Price.GetRaw(), 123456);
  EXPECT_FALSE(panel->Enabled);
  EXPECT_EQ(panel->Wide, u"x\U0001D11E");
  EXPECT_EQ(panel->Font.Name, "Tahoma");
  EXPECT_EQ(panel->Font.Size, 11);
  ASSERT_EQ(panel->Lines.GetCount(), 3);
  EXPECT_EQ(panel->Lines[1], "\xE4\xBA\x8C");
  EXPECT_EQ(panel->Lines[2], "");
  ASSERT_EQ(panel->Columns.GetCount(), 2);
  auto* col0 = As<TTestColumn>(panel->Columns.GetItem(0));
  auto* col1 = As<TTestColumn>(panel->Columns.GetItem(1));
  EXPECT_EQ(col0->Title, "A");
  EXPECT_EQ(col0->Font.Size, 9);
  EXPECT_EQ(col0->Width, 64);
  EXPECT_EQ(col1->Width, 100);
  EXPECT_EQ(panel->Blob, (std::vector<Byte>{0x00, 0x01, 0x7F, 0x80, 0xFF}));
  EXPECT_EQ(panel->Points, (std::vector<Integer>{1, -2, 300000}));
  auto* button = dynamic_cast<TTestControl*>(form->FindComponent("Button1"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(form->Button1, button);  // the published field
  EXPECT_EQ(button->GetOwner(), form);
  EXPECT_EQ(button->GetParentComponent(), panel);
  EXPECT_EQ(button->GetLink(), panel);
  button->OnClick(button);
  EXPECT_EQ(form->Clicks, 1);
  auto* conn = dynamic_cast<TTestConn*>(form->FindComponent("Conn1"));
  ASSERT_NE(conn, nullptr);
  EXPECT_EQ(conn->Database, "orders.db");
}

TEST_F(FilerTest, ReadsEveryKindOfValueOntoTheComponents) {
  TTestForm* form = CreateForm(kForm);
  ExpectFormContent(form);
  EXPECT_EQ(form->GetOwner(), app_.get());
}

TEST_F(FilerTest, RoundTripKeepsTheTree) {
  TTestForm* first = CreateForm(kForm);
  const String written = WriteComponentToText(first);
  delete first;
  TTestForm* second = CreateForm(written);
  ExpectFormContent(second);
  EXPECT_EQ(WriteComponentToText(second), written);
  // The writer's own layout: Chinese stays readable, control characters become codes.
  EXPECT_NE(written.find("'\xE8\xAE\xA2\xE5\x8D\x95 ''A'''#13#10'"), String::npos) << written;
  EXPECT_NE(written.find("Link = Panel1\n"), String::npos) << written;
  EXPECT_NE(written.find("OnClick = ButtonClick\n"), String::npos) << written;
}

TEST_F(FilerTest, DefinedPropertiesReadAndWriteTypedValues) {
  const String text =
      "object M: TTestDataModule\n"
      "  object Conn1: TTestConn\n"
      "    Options = (\n"
      "      'main'\n"
      "      2.5\n"
      "      True)\n"
      "  end\n"
      "end\n";
  TComponent* module = CreateComponentFromText(text, app_.get());
  auto* conn = As<TTestConn>(module->FindComponent("Conn1"));
  EXPECT_EQ(conn->OptionName, "main");
  EXPECT_DOUBLE_EQ(conn->OptionScale, 2.5);
  EXPECT_TRUE(conn->OptionFlag);
  EXPECT_EQ(conn->SeenTypes, (std::vector<TValueType>{vaList, vaUTF8String, vaExtended, vaTrue}));
  EXPECT_EQ(WriteComponentToText(module), text);
}

TEST_F(FilerTest, DefinedPropertiesAloneRoundTrip) {
  TTestControl source(nullptr);
  source.Points = {3, 1, 4};
  source.Blob = {0x00, 0xFF};
  source.SetCaption("not written");
  const String text = TWriter().WriteDefinedProperties(&source, nullptr);
  EXPECT_EQ(text.find("Caption"), String::npos);
  TTestControl target(nullptr);
  TReader(text).ReadDefinedProperties(&target, nullptr);
  EXPECT_EQ(target.Points, source.Points);
  EXPECT_EQ(target.Blob, source.Blob);
  EXPECT_EQ(TWriter().WriteDefinedProperties(&target, nullptr), text);
  TTestControl empty(nullptr);
  EXPECT_EQ(TWriter().WriteDefinedProperties(&empty, nullptr), "");
  EXPECT_THROW(TReader("object TTestControl\n  Caption = 'x'\nend\n").ReadDefinedProperties(&empty, nullptr),
               EReadError);
}

TEST_F(FilerTest, LoadingStatesAndLoadedOrder) {
  TTestForm* form = CreateForm(kForm);
  auto* button = As<TTestControl>(form->FindComponent("Button1"));
  EXPECT_TRUE(button->CaptionSetWhileLoading);
  EXPECT_TRUE(button->CaptionSetWhileReading);
  EXPECT_FALSE(button->GetComponentState().Contains(csLoading));
  EXPECT_FALSE(button->GetComponentState().Contains(csReading));
  EXPECT_FALSE(form->GetComponentState().Contains(csLoading));
  // Conn1 is no TTestControl and does not log.
  EXPECT_EQ(gLoadedLog, (std::vector<String>{"Form1", "Panel1", "Button1"}));
}

TEST_F(FilerTest, WriterOmitsDefaultsAndUnstoredValues) {
  TTestForm form(nullptr);
  form.SetName("Form9");
  auto* plain = new TTestControl(&form);
  plain->SetName("Plain");
  plain->SetParentComponent(&form);
  plain->SetCaption("c");
  EXPECT_EQ(WriteComponentToText(&form),
            "object Form9: TTestForm\n"
            "  object Plain: TTestControl\n"
            "    Caption = 'c'\n"
            "  end\n"
            "end\n");
}

// A description stored while the property was offered still loads; the value is passed by, and
// writing leaves the property out.
TEST_F(FilerTest, AWithdrawnPropertyIsReadPastAndNotWritten) {
  TTestForm* form = CreateForm(
      "object Form1: TTestForm\n"
      "  object Label1: TTestLabel\n"
      "    Align = taRight\n"
      "    Caption = '\xE6\xA0\x87\xE7\xAD\xBE'\n"
      "  end\n"
      "end\n");
  auto* label = dynamic_cast<TTestLabel*>(form->FindComponent("Label1"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Align, taNone);
  EXPECT_EQ(label->Caption, "\xE6\xA0\x87\xE7\xAD\xBE") << "what follows is read";
  label->Align = taLeft;
  EXPECT_EQ(WriteComponentToText(form),
            "object Form1: TTestForm\n"
            "  object Label1: TTestLabel\n"
            "    Caption = '\xE6\xA0\x87\xE7\xAD\xBE'\n"
            "  end\n"
            "end\n");
  delete form;
}

TEST_F(FilerTest, ReferenceToALaterRootIsResolvedWhenItLoads) {
  TTestForm* form = CreateForm(
      "object Form1: TTestForm\n"
      "  Link = DataModule1.Conn1\n"
      "end\n");
  EXPECT_EQ(form->GetLink(), nullptr);
  TComponent* module = CreateComponentFromText(
      "object DataModule1: TTestDataModule\n"
      "  object Conn1: TTestConn\n"
      "  end\n"
      "end\n",
      app_.get());
  EXPECT_EQ(form->GetLink(), module->FindComponent("Conn1"));
  // Written back under the other root's name.
  EXPECT_NE(WriteComponentToText(form).find("Link = DataModule1.Conn1\n"), String::npos);
}

TEST_F(FilerTest, ReferenceToAnExistingRootIsResolvedAtOnce) {
  CreateComponentFromText("object DataModule1: TTestDataModule\n  object Conn1: TTestConn\n  end\nend\n", app_.get());
  TTestForm* form = CreateForm("object Form1: TTestForm\n  Link = DataModule1.Conn1\nend\n");
  EXPECT_NE(form->GetLink(), nullptr);
}

TEST_F(FilerTest, PendingReferenceOfADestroyedFormIsDropped) {
  TTestForm* form = CreateForm("object Form1: TTestForm\n  Link = DataModule1.Conn1\nend\n");
  delete form;
  // Must not write into the destroyed form.
  TComponent* module = CreateComponentFromText(
      "object DataModule1: TTestDataModule\n  object Conn1: TTestConn\n  end\nend\n", app_.get());
  EXPECT_NE(module, nullptr);
}

// A component written and read by itself (a control saved without its form) keeps the handlers
// its form gave it: the events name the form's methods, and reading binds them to the form again.
// Where the owner has no such method, reading says so.
TEST_F(FilerTest, AComponentStoredByItselfKeepsItsOwnersHandlers) {
  TTestForm* form = CreateForm(kForm);
  TTestControl* button = form->Button1;
  const String written = WriteComponentToText(button);
  EXPECT_NE(written.find("OnClick = ButtonClick\n"), String::npos) << written;
  button->OnClick = {};
  ReadComponentFromText(written, button);
  button->OnClick(button);
  EXPECT_EQ(form->Clicks, 1);
  EXPECT_EQ(WriteComponentToText(button), written);
  TTestControl lone(nullptr);
  EXPECT_THROW(ReadComponentFromText(written, &lone), EReadError);
}

TEST_F(FilerTest, SecondInstanceOfAFormGetsAUniqueName) {
  CreateForm("object Form1: TTestForm\nend\n");
  EXPECT_EQ(CreateForm("object Form1: TTestForm\nend\n")->GetName(), "Form1_1");
}

TEST_F(FilerTest, ReadsOntoAnExistingRootAndChecksItsClass) {
  TTestForm form(nullptr);
  ReadComponentFromText("object Form1: TTestForm\n  Left = 3\nend\n", &form);
  EXPECT_EQ(form.Left, 3);
  EXPECT_EQ(form.GetName(), "Form1");
  TTestDataModule module(nullptr);
  EXPECT_THROW(ReadComponentFromText("object Form1: TTestForm\nend\n", &module), EReadError);
}

TEST_F(FilerTest, InheritedFormReadsTheAncestorsDescriptionFirst) {
  static const char base[] =
      "object Form1: TTestForm\n"
      "  Left = 1\n"
      "  object Panel1: TTestControl\n"
      "    Caption = 'base'\n"
      "  end\n"
      "end\n";
  static const char derived[] =
      "inherited Form2: TTestForm2\n"
      "  Left = 2\n"
      "  inherited Panel1: TTestControl\n"
      "    Caption = 'derived'\n"
      "  end\n"
      "  object Extra: TTestControl\n"
      "  end\n"
      "end\n";
  static const TResourceEntry entries[] = {
      {"TTESTFORM", RT_RCDATA, reinterpret_cast<const Byte*>(base), sizeof base - 1},
      {"TTESTFORM2", RT_RCDATA, reinterpret_cast<const Byte*>(derived), sizeof derived - 1}};
  RegisterResources(entries, 2);

  TTestForm2 form(nullptr);
  EXPECT_TRUE(InitInheritedComponent(&form, TTestControl::StaticClass()));
  EXPECT_EQ(form.GetName(), "Form1");
  EXPECT_EQ(form.Left, 2);
  EXPECT_EQ(As<TTestControl>(form.FindComponent("Panel1"))->Caption, "derived");
  EXPECT_NE(form.FindComponent("Extra"), nullptr);
  EXPECT_EQ(form.GetComponentCount(), 2);

  TTestConn noDescription(nullptr);
  EXPECT_FALSE(ReadComponentRes("TTESTCONN", &noDescription));
}

struct BadForm {
  const char* text;
  const char* message;  // expected part of the message
  bool classNotFound;
};

class FilerErrors : public FilerTest, public ::testing::WithParamInterface<BadForm> {};

TEST_P(FilerErrors, NameTheLineAndLeaveNothingBehind) {
  try {
    CreateComponentFromText(GetParam().text, app_.get());
    FAIL() << "no error";
  } catch (const EClassNotFound& e) {
    EXPECT_TRUE(GetParam().classNotFound) << e.GetMessage();
    EXPECT_NE(e.GetMessage().find(GetParam().message), String::npos) << e.GetMessage();
  } catch (const EReadError& e) {
    EXPECT_FALSE(GetParam().classNotFound) << e.GetMessage();
    EXPECT_NE(e.GetMessage().find(GetParam().message), String::npos) << e.GetMessage();
  }
  EXPECT_EQ(app_->GetComponentCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, FilerErrors,
    ::testing::Values(
        BadForm{"object Form1: TTestForm\n  Caption = 'abc\nend\n",
                "Line 2: Invalid value of property 'Caption': Unterminated string", false},
        BadForm{"object Form1: TTestForm\n  object P: TTestControl\n  end\n", "Line 3: Missing 'end' of object 'Form1'",
                false},
        BadForm{"object Form1: TTestForm\n  Anchors = [sdLeft sdTop]\nend\n",
                "Line 2: Invalid value of property 'Anchors': Invalid set", false},
        BadForm{"object Form1: TTestForm\n  Anchors = [sdLeft, sdMiddle]\nend\n",
                "Line 2: Error reading Form1.Anchors: 'sdMiddle' is not an element", false},
        BadForm{"object Form1: TTestForm\n  Left = 1O\nend\n",
                "Line 2: Invalid value of property 'Left': Invalid number", false},
        BadForm{"object Form1: TTestForm\n  Left = 'ten'\nend\n",
                "Line 2: Error reading Form1.Left: Invalid property value", false},
        BadForm{"object Form1: TTestForm\n  Align = taMiddle\nend\n",
                "Line 2: Error reading Form1.Align: 'taMiddle' is not a value of TTestAlign", false},
        BadForm{"object Form1: TTestForm\n  object B: TTestControl\n    Colour = 1\n  end\nend\n",
                "Line 3: Error reading B.Colour: Property Colour does not exist", false},
        BadForm{"object Form1: TTestForm\n  Font.Nme = 'x'\nend\n",
                "Line 2: Error reading Form1.Font.Nme: Property Nme does not exist", false},
        BadForm{"object Form1: TTestForm\n  Columns = <\n    item\n      Wide = 1\n    end>\nend\n",
                "Line 4: Error reading Form1.Columns[0].Wide: Property Wide does not exist", false},
        BadForm{"object Form1: TTestForm\n  object B: TTestControl\n  end\n  object C: TNoSuchClass\n  end\nend\n",
                "Line 4: Class TNoSuchClass not found", true},
        BadForm{"object Form1: TNoSuchForm\nend\n", "Line 1: Class TNoSuchForm not found", true},
        BadForm{"object Form1: TTestForm\n  object B: TTestControl\n    OnClick = NoSuchHandler\n  end\nend\n",
                "Line 3: Error reading B.OnClick: Method NoSuchHandler not found in TTestForm", false},
        BadForm{"object Form1: TTestForm\n  Points = (1 'x')\nend\n",
                "Line 2: Error reading Form1.Points: Invalid property value", false},
        BadForm{"object Form1: TTestForm\n  Points = (1 2) \n  Blob = (1)\nend\n",
                "Line 3: Error reading Form1.Blob: Binary data expected", false},
        BadForm{"object Form1: TTestForm\n  object B: TTestControl\n  end\n  object B: TTestControl\n  end\nend\n",
                "Line 4: Error reading B: A component named B already exists", false},
        // A single-precision property cannot hold what would load as infinity.
        BadForm{"object Form1: TTestForm\n  Scale = 1e39\nend\n",
                "Line 2: Error reading Form1.Scale: Value 1e+39 is out of range for property Scale", false},
        BadForm{"object Form1: TTestForm\n  Scale = 1e39s\nend\n",
                "Line 2: Invalid value of property 'Scale': Number out of range", false},
        // Binary data shorter than its reader expects.
        BadForm{"object Form1: TTestForm\n  object B: TTestControl\n    Version = {0500}\n  end\nend\n",
                "Line 3: Error reading B.Version: Stream read error", false}));

TEST_F(FilerTest, LargestSingleIsReadAndWrittenBack) {
  const String text = "object Form1: TTestForm\n  Scale = 3.4028235e+38s\nend\n";
  TTestForm* form = CreateForm(text);
  EXPECT_EQ(form->Scale, FLT_MAX);
  EXPECT_EQ(WriteComponentToText(form), text);
}

// The deepest description the parser accepts is read, written and read again.
TEST_F(FilerTest, DeepestNestingIsReadAndWritten) {
  String text = "object Form1: TTestForm\n";
  for (int i = 1; i < kFormTextMaxNesting; ++i)
    text += String(i * 2, ' ') + "object C" + std::to_string(i) + ": TTestControl\n";
  for (int i = kFormTextMaxNesting - 1; i >= 0; --i) text += String(i * 2, ' ') + "end\n";
  TTestForm* form = CreateForm(text);
  EXPECT_EQ(form->GetComponentCount(), kFormTextMaxNesting - 1);
  const String written = WriteComponentToText(form);
  EXPECT_EQ(written, text);
  delete form;
  EXPECT_EQ(WriteComponentToText(CreateForm(written)), text);
}

TEST_F(FilerTest, CreateComponentHookGivesTheComponentToRead) {
  TComponent keeper(nullptr);
  auto* given = new TTestControl(&keeper);
  const String body =
      "object Form1: TTestForm\n"
      "  object Panel1: TTestControl\n"
      "    Caption = 'p'\n"
      "  end\n"
      "  object Conn1: TTestConn\n"
      "  end\n";
  std::vector<TClass> asked;
  auto hook = [&](TReader* reader, TClass cls, TComponent*& c) {
    EXPECT_NE(reader, nullptr);
    asked.push_back(cls);
    if (cls == TTestControl::StaticClass()) c = given;
  };
  TReader reader(body + "end\n");
  reader.SetOnCreateComponent(TCreateComponentEvent::FromFunction(hook));
  auto* form = As<TTestForm>(reader.CreateRootComponent(app_.get()));
  EXPECT_EQ(asked, (std::vector<TClass>{TTestControl::StaticClass(), TTestConn::StaticClass()}));
  EXPECT_EQ(given->GetName(), "Panel1");
  EXPECT_EQ(given->Caption, "p");
  EXPECT_EQ(given->GetParentComponent(), form);
  EXPECT_EQ(given->GetOwner(), &keeper);
  EXPECT_NE(form->FindComponent("Conn1"), nullptr);
  delete form;

  // A failing read destroys what it created, not what the hook gave.
  TReader failing(body + "  object Bad: TTestConn\n    Database = 1\n  end\nend\n");
  failing.SetOnCreateComponent(TCreateComponentEvent::FromFunction(hook));
  asked.clear();
  EXPECT_THROW(failing.CreateRootComponent(app_.get()), EReadError);
  EXPECT_EQ(asked.size(), 3u);  // Panel1, Conn1 and Bad were read before the error
  EXPECT_EQ(app_->GetComponentCount(), 0);
  ASSERT_EQ(keeper.GetComponentCount(), 1);
  EXPECT_FALSE(given->GetComponentState().Contains(csLoading));
  EXPECT_FALSE(given->GetComponentState().Contains(csReading));
}

TEST_F(FilerTest, AncestorNotFoundHookGivesTheInheritedComponent) {
  TComponent keeper(nullptr);
  auto* given = new TTestControl(&keeper);
  std::vector<std::pair<String, TClass>> asked;
  auto hook = [&](TReader*, const String& name, TClass cls, TComponent*& c) {
    asked.emplace_back(name, cls);
    if (name == "Panel1") c = given;
  };
  TTestForm form(nullptr);
  TReader reader(
      "object Form1: TTestForm\n"
      "  inherited Panel1: TTestControl\n"
      "    Caption = 'x'\n"
      "  end\n"
      "  inline Frame1: TTestControl\n"
      "  end\n"
      "end\n");
  reader.SetOnAncestorNotFound(TAncestorNotFoundEvent::FromFunction(hook));
  reader.ReadRootComponent(&form);
  EXPECT_EQ(given->Caption, "x");
  EXPECT_NE(form.FindComponent("Frame1"), nullptr);  // inline and not given: created
  EXPECT_EQ(asked, (std::vector<std::pair<String, TClass>>{{"Panel1", TTestControl::StaticClass()},
                                                           {"Frame1", TTestControl::StaticClass()}}));

  asked.clear();
  TTestForm other(nullptr);
  TReader missing("object Form1: TTestForm\n  inherited Gone: TNoSuchClass\n  end\nend\n");
  missing.SetOnAncestorNotFound(TAncestorNotFoundEvent::FromFunction(hook));
  EXPECT_RAISES(missing.ReadRootComponent(&other), EReadError, "Line 2: Inherited component Gone not found");
  EXPECT_EQ(asked, (std::vector<std::pair<String, TClass>>{{"Gone", nullptr}}));
}

TEST_F(FilerTest, ComponentReplacesTheHooksWhileItsChildrenAreRead) {
  TTestForm* form = CreateForm(
      "object Form1: TTestForm\n"
      "  object Grid1: TTestGrid\n"
      "    object Detail: TTestDetail\n"
      "      Caption = 'rows'\n"
      "    end\n"
      "  end\n"
      "  object Other: TTestDetail\n"
      "  end\n"
      "end\n");
  auto* grid = As<TTestGrid>(form->FindComponent("Grid1"));
  EXPECT_EQ(grid->Detail->Caption, "rows");
  EXPECT_EQ(grid->GetComponentCount(), 1);  // no second detail
  // The form's own detail is created: the grid's hooks ended with its children.
  auto* other = As<TTestDetail>(form->FindComponent("Other"));
  EXPECT_NE(other, grid->Detail);
  EXPECT_EQ(form->GetComponentCount(), 2);

  const String written = WriteComponentToText(form);
  EXPECT_NE(written.find("    object Detail: TTestDetail\n      Caption = 'rows'\n"), String::npos) << written;

  // An inherited description names the detail "DetailData".
  ReadComponentFromText(
      "object Form1: TTestForm\n"
      "  inherited Grid1: TTestGrid\n"
      "    inherited DetailData: TTestDetail\n"
      "      Caption = 'inherited rows'\n"
      "    end\n"
      "  end\n"
      "end\n",
      form);
  EXPECT_EQ(grid->Detail->Caption, "inherited rows");
  EXPECT_THROW(ReadComponentFromText("object Form1: TTestForm\n  inherited DetailData: TTestDetail\n"
                                     "  end\nend\n",
                                     form),
               EReadError);
}

}  // namespace
