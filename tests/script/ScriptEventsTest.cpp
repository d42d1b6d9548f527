#include "BindFixture.h"

#include "platform/testing/TestInput.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using ScriptEventsTest = BindUiTest;

// The form a script built, with its button and edit. The form has no owner, so the test frees it.
struct TBuiltForm {
  TForm* Form;
  TButton* Button;
  TEdit* Edit;
};

const char* const kPascal =
    "var F: TForm; B: TButton; E: TEdit; clicks: Integer; log: String;\n"
    "procedure ButtonClick(Sender: TObject);\nbegin\n"
    "  if Sender = B then clicks := clicks + 1;\nend;\n"
    "procedure EditKeyPress(Sender: TObject; var Key: Char);\nbegin\n"
    "  log := log + Key;\n"
    "  if Key = 'a' then Key := 'Z';\nend;\n"
    "begin\n"
    "  clicks := 0;\n  log := '';\n"
    "  F := TForm.Create(nil);\n"
    "  B := TButton.Create(F);\n  B.Parent := F;\n  B.SetBounds(10, 10, 80, 24);\n"
    "  E := TEdit.Create(F);\n  E.Parent := F;\n  E.SetBounds(10, 50, 120, 24);\n"
    "  B.OnClick := 'ButtonClick';\n  E.OnKeyPress := 'EditKeyPress';\n"
    "  F.Show;\nend.";

TEST_F(ScriptEventsTest, ScriptHandlersRunWhenTheControlsRaiseTheirEvents) {
  Run(kPascal);
  TBuiltForm f{static_cast<TForm*>(TznObjectTable::ToObject(Value("F"))),
               static_cast<TButton*>(TznObjectTable::ToObject(Value("B"))),
               static_cast<TEdit*>(TznObjectTable::ToObject(Value("E")))};
  ASSERT_NE(f.Form, nullptr);

  Click(f.Button->GetHandle(), 20, 10);
  Click(f.Button->GetHandle(), 20, 10);
  EXPECT_EQ(Value("clicks"), V(2));

  f.Edit->SetFocus();
  PumpMessages();
  TypeText("abc");
  // The handler saw each key as typed and turned 'a' into 'Z' before the edit received it.
  EXPECT_EQ(Text("log"), "abc");
  EXPECT_EQ(f.Edit->GetText(), "Zbc");

  // Clearing the program frees its adapters and takes them out of the controls' events.
  Script->ClearProgram();
  EXPECT_FALSE(f.Button->OnClick.Assigned());
  EXPECT_FALSE(f.Edit->OnKeyPress.Assigned());
  Click(f.Button->GetHandle(), 20, 10);
  EXPECT_EQ(f.Edit->GetText(), "Zbc");
  f.Edit->SetFocus();
  PumpMessages();
  // Focusing the edit selects its text, so the key replaces it and reaches it unchanged.
  TypeText("a");
  EXPECT_EQ(f.Edit->GetText(), "a");
  delete f.Form;
}

TEST_F(ScriptEventsTest, AKeyDownHandlerSeesKeyAndShiftAndCanEatTheKey) {
  Run("var F: TForm; E: TEdit; log: String;\n"
      "procedure EditKeyDown(Sender: TObject; var Key: Word; Shift: TShiftState);\nbegin\n"
      "  if (Key = 113) or (Key = 46) then log := log + IntToStr(Key) + '/' + IntToStr(Shift) + ' ';\n"
      "  if Key = 46 then Key := 0;\nend;\n"
      "begin\n  log := '';\n  F := TForm.Create(nil);\n"
      "  E := TEdit.Create(F);\n  E.Parent := F;\n  E.SetBounds(10, 10, 120, 24);\n"
      "  E.OnKeyDown := 'EditKeyDown';\n  F.Show;\nend.");
  auto* form = static_cast<TForm*>(TznObjectTable::ToObject(Value("F")));
  auto* edit = static_cast<TEdit*>(TznObjectTable::ToObject(Value("E")));
  ASSERT_NE(edit, nullptr);
  edit->SetFocus();
  PumpMessages();
  TypeText("ab");
  PressKey(VK_F2, MK_SHIFT);
  // Key := 0 in the handler eats the Delete key: the edit keeps its text.
  PressKey(VK_HOME);
  PressKey(VK_DELETE);
  EXPECT_EQ(Text("log"), "113/1 46/0 ");
  EXPECT_EQ(edit->GetText(), "ab");
  delete form;
}

TEST_F(ScriptEventsTest, ACloseQueryHandlerThatRefusesKeepsTheFormOpen) {
  Run("var F: TForm; B: TButton; asked: Integer;\n"
      "procedure FormCloseQuery(Sender: TObject; var CanClose: Boolean);\nbegin\n"
      "  asked := asked + 1;\n  CanClose := asked > 1;\nend;\n"
      "procedure ButtonClick(Sender: TObject);\nbegin\n  F.Close;\nend;\n"
      "begin\n  asked := 0;\n  F := TForm.Create(nil);\n"
      "  B := TButton.Create(F);\n  B.Parent := F;\n  B.SetBounds(10, 10, 80, 24);\n"
      "  B.OnClick := 'ButtonClick';\n  F.OnCloseQuery := 'FormCloseQuery';\n  F.Show;\nend.");
  auto* form = static_cast<TForm*>(TznObjectTable::ToObject(Value("F")));
  auto* button = static_cast<TButton*>(TznObjectTable::ToObject(Value("B")));
  ASSERT_NE(button, nullptr);
  Click(button->GetHandle(), 20, 10);
  EXPECT_EQ(Value("asked"), V(1));
  EXPECT_TRUE(form->GetVisible());
  Click(button->GetHandle(), 20, 10);
  EXPECT_EQ(Value("asked"), V(2));
  EXPECT_FALSE(form->GetVisible());
  delete form;
}

TEST_F(ScriptEventsTest, OnlyAProcedureCanHandleAnEventAndNilUnhooks) {
  struct TCase {
    const char* Assignment;
    bool Raises;
  };
  for (const TCase& c : {TCase{"B.OnClick := 'NoSuchProc';", true}, {"B.OnClick := 'clicks';", true},
                         {"B.OnClick := 'ButtonClick';\n  B.OnClick := nil;", false}}) {
    SCOPED_TRACE(c.Assignment);
    String source = String("var F: TForm; B: TButton; clicks: Integer;\n"
                           "procedure ButtonClick(Sender: TObject);\nbegin\n"
                           "  clicks := clicks + 1;\nend;\n"
                           "begin\n  F := TForm.Create(nil);\n"
                           "  B := TButton.Create(F);\n  B.Parent := F;\n"
                           "  B.SetBounds(10, 10, 80, 24);\n  F.Show;\n  ") +
                    c.Assignment + "\nend.";
    ASSERT_TRUE(Compile(source)) << Script->ErrorMsg;
    if (c.Raises)
      EXPECT_RAISES_CONTAINING(Script->RunProgram(), EznScriptError, "Event handler must be a procedure");
    else
      Script->RunProgram();
    auto* form = static_cast<TForm*>(TznObjectTable::ToObject(Value("F")));
    auto* button = static_cast<TButton*>(TznObjectTable::ToObject(Value("B")));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->OnClick.Assigned());
    delete form;
  }
}

}  // namespace
