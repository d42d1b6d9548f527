#include "BindFixture.h"

#include <memory>

#include "platform/testing/TestInput.h"
#include "platform/testing/vcl/TestDialogs.h"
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

const char* const kPascalEvent =
    "var F: TForm; B: TButton; E: TEdit; clicks: Integer; log: String;\n"
    "procedure ButtonClick(Sender: TObject);\nbegin\n"
    "  if Sender = B then clicks := clicks + 1;\nend;\n"
    "procedure EditKeyPress(Sender: TObject; var Key: Char);\nbegin\n"
    "  log := log + Key;\n"
    "  if Key = 'a' then Key := 'Z';\n"
    "  if Key = 'b' then Key := '';\nend;\n"
    "begin\n"
    "  clicks := 0;\n  log := '';\n"
    "  F := TForm.Create(nil);\n"
    "  B := TButton.Create(F);\n  B.Parent := F;\n  B.SetBounds(10, 10, 80, 24);\n"
    "  E := TEdit.Create(F);\n  E.Parent := F;\n  E.SetBounds(10, 50, 120, 24);\n"
    "  B.OnClick := 'ButtonClick';\n  E.OnKeyPress := 'EditKeyPress';\n"
    "  F.Show;\nend.";

TEST_F(ScriptEventsTest, ScriptHandlersRunWhenTheControlsRaiseTheirEvents) {
  Run(kPascalEvent);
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
  // The handler saw each key as typed, turned 'a' into 'Z' before the edit received it and took
  // 'b' away with an empty string.
  EXPECT_EQ(Text("log"), "abc");
  EXPECT_EQ(f.Edit->GetText(), "Zc");

  // Clearing the program frees its adapters and takes them out of the controls' events.
  Script->ClearProgram();
  EXPECT_FALSE(f.Button->GetOnClick().Assigned());
  EXPECT_FALSE(f.Edit->GetOnKeyPress().Assigned());
  Click(f.Button->GetHandle(), 20, 10);
  EXPECT_EQ(f.Edit->GetText(), "Zc");
  f.Edit->SetFocus();
  PumpMessages();
  // Focusing the edit selects its text, so the key replaces it and reaches it unchanged.
  TypeText("a");
  EXPECT_EQ(f.Edit->GetText(), "a");
  delete f.Form;
}

// The report clears its program by owner, as it recompiles for each build: the handlers go with
// it, so the adapters that call them must leave the controls' events too, whoever declared the form.
TEST_F(ScriptEventsTest, ClearingTheOwnedProgramUnhooksItsHandlers) {
  const NativeInt kReport = kModuleOwnerTag + 1;
  Script->SetOwnerTag(kReport);
  Run(kPascalEvent);
  Script->SetOwnerTag(0);
  TBuiltForm f{static_cast<TForm*>(TznObjectTable::ToObject(Value("F"))),
               static_cast<TButton*>(TznObjectTable::ToObject(Value("B"))),
               static_cast<TEdit*>(TznObjectTable::ToObject(Value("E")))};
  ASSERT_NE(f.Form, nullptr);
  Click(f.Button->GetHandle(), 20, 10);
  EXPECT_EQ(Value("clicks"), V(1));

  Script->ClearOwnedSymbols(kReport);
  EXPECT_FALSE(f.Button->GetOnClick().Assigned());
  EXPECT_FALSE(f.Edit->GetOnKeyPress().Assigned());
  Click(f.Button->GetHandle(), 20, 10);
  f.Edit->SetFocus();
  PumpMessages();
  TypeText("a");
  EXPECT_EQ(f.Edit->GetText(), "a");
  // The same program compiled and run again hooks its new handlers.
  Script->SetOwnerTag(kReport);
  Run(kPascalEvent);
  Script->SetOwnerTag(0);
  auto* again = static_cast<TButton*>(TznObjectTable::ToObject(Value("B")));
  Click(again->GetHandle(), 20, 10);
  EXPECT_EQ(Value("clicks"), V(1));
  delete TznObjectTable::ToObject(Value("F"));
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
  for (const TCase& c : {TCase{"B.OnClick := 'NoSuchProc';", true},
                         {"B.OnClick := 'clicks';", true},
                         {"B.OnClick := 'ButtonClick';\n  B.OnClick := nil;", false}}) {
    SCOPED_TRACE(c.Assignment);
    String source = String(
                        "var F: TForm; B: TButton; clicks: Integer;\n"
                        "procedure ButtonClick(Sender: TObject);\nbegin\n"
                        "  clicks := clicks + 1;\nend;\n"
                        "begin\n  F := TForm.Create(nil);\n"
                        "  B := TButton.Create(F);\n  B.Parent := F;\n"
                        "  B.SetBounds(10, 10, 80, 24);\n  F.Show;\n  ") +
                    c.Assignment + "\nend.";
    ASSERT_TRUE(Compile(source)) << Script->GetErrorMsg();
    if (c.Raises)
      EXPECT_RAISES_CONTAINING(Script->RunProgram(), EznScriptError, "Event handler must be a procedure");
    else
      Script->RunProgram();
    auto* form = static_cast<TForm*>(TznObjectTable::ToObject(Value("F")));
    auto* button = static_cast<TButton*>(TznObjectTable::ToObject(Value("B")));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->GetOnClick().Assigned());
    delete form;
  }
}

// The other events of forms and controls, raised by showing and painting and by the input a
// person gives; an event raised again from inside its own handler does not run the handler a
// second time.
TEST_F(ScriptEventsTest, FormAndControlEventsReachTheirHandlers) {
  Run("var F: TForm; B: TButton; E1, E2: TEdit; C: TComboBox; log: String; resized: Integer; "
      "painted: Boolean;\n"
      "procedure FormShow(Sender: TObject);\nbegin\n  log := log + 'show ';\nend;\n"
      "procedure FormPaint(Sender: TObject);\nbegin\n  painted := True;\nend;\n"
      "procedure EditEnter(Sender: TObject);\nbegin\n  log := log + 'enter ';\nend;\n"
      "procedure EditExit(Sender: TObject);\nbegin\n  log := log + 'exit ';\nend;\n"
      "procedure EditKeyUp(Sender: TObject; var Key: Word; Shift: TShiftState);\nbegin\n"
      "  log := log + 'up' + IntToStr(Key) + ' ';\nend;\n"
      "procedure EditDblClick(Sender: TObject);\nbegin\n  log := log + 'dbl ';\nend;\n"
      "procedure ComboChange(Sender: TObject);\nbegin\n  log := log + 'change ';\nend;\n"
      "procedure ButtonResize(Sender: TObject);\nbegin\n  resized := resized + 1;\n"
      "  B.SetBounds(10, 10, B.Width + 1, 24);\nend;\n"
      "begin\n  log := '';\n  resized := 0;\n  painted := False;\n  F := TForm.Create(nil);\n"
      "  B := TButton.Create(F);\n  B.Parent := F;\n  B.SetBounds(10, 10, 40, 24);\n"
      "  E1 := TEdit.Create(F);\n  E1.Parent := F;\n  E1.SetBounds(10, 50, 80, 24);\n"
      "  E2 := TEdit.Create(F);\n  E2.Parent := F;\n  E2.SetBounds(10, 90, 80, 24);\n"
      "  C := TComboBox.Create(F);\n  C.Parent := F;\n  C.SetBounds(10, 130, 80, 24);\n"
      "  F.OnShow := 'FormShow';\n  F.OnPaint := 'FormPaint';\n"
      "  E1.OnEnter := 'EditEnter';\n  E1.OnExit := 'EditExit';\n  E1.OnKeyUp := 'EditKeyUp';\n"
      "  E2.OnDblClick := 'EditDblClick';\n  C.OnChange := 'ComboChange';\n"
      "  B.OnResize := 'ButtonResize';\n  B.SetBounds(10, 10, 50, 24);\n  F.Show;\nend.");
  auto* form = static_cast<TForm*>(TznObjectTable::ToObject(Value("F")));
  auto* button = static_cast<TButton*>(TznObjectTable::ToObject(Value("B")));
  auto* first = static_cast<TEdit*>(TznObjectTable::ToObject(Value("E1")));
  auto* second = static_cast<TEdit*>(TznObjectTable::ToObject(Value("E2")));
  auto* combo = static_cast<TComboBox*>(TznObjectTable::ToObject(Value("C")));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(Value("resized"), V(1));
  EXPECT_EQ(button->GetWidth(), 51);
  PumpMessages();
  Click(first->GetHandle(), 10, 10);
  PressKey('A');
  DoubleClick(second->GetHandle(), 10, 10);
  Click(combo->GetHandle(), 10, 10);
  TypeText("x");
  EXPECT_EQ(Text("log"), "show enter up65 exit dbl change ");
  EXPECT_EQ(Value("painted"), Variant(true));
  delete form;
}

// The handler's close action is the form's; a number that names no close action leaves the
// form's own choice (hide) in place.
TEST_F(ScriptEventsTest, ACloseHandlerChoosesTheCloseAction) {
  Run("var F: TForm; choice: Integer;\n"
      "procedure FormClose(Sender: TObject; var Action: TCloseAction);\nbegin\n  Action := choice;\nend;\n"
      "begin\n  F := TForm.Create(nil);\n  F.OnClose := 'FormClose';\nend.");
  std::unique_ptr<TForm> form(static_cast<TForm*>(TznObjectTable::ToObject(Value("F"))));
  struct TCase {
    Integer Choice;
    bool StaysVisible;
  } cases[] = {{caNone, true}, {caHide, false}, {9, false}, {-1, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Choice);
    Script->FindSymbol("choice")->SetValue(V(c.Choice));
    form->Show();
    form->Close();
    EXPECT_EQ(form->GetVisible(), c.StaysVisible);
  }
}

// A modal form activates, closes through its button's modal result, deactivates and
// hides, and says so as it is freed; a combo box's list drops down and closes up from the keys.
TEST_F(ScriptEventsTest, ModalFormAndComboBoxListEventsReachTheirHandlers) {
  ASSERT_TRUE(
      Compile("var F: TForm; B: TButton; C: TComboBox; log: String; r: Integer;\n"
              "procedure FormActivate(Sender: TObject);\nbegin\n  log := log + 'activate ';\nend;\n"
              "procedure FormDeactivate(Sender: TObject);\nbegin\n  log := log + 'deactivate ';\nend;\n"
              "procedure FormHide(Sender: TObject);\nbegin\n  log := log + 'hide ';\nend;\n"
              "procedure FormDestroy(Sender: TObject);\nbegin\n  log := log + 'destroy ';\nend;\n"
              "procedure ComboDropDown(Sender: TObject);\nbegin\n  log := log + 'drop ';\nend;\n"
              "procedure ComboCloseUp(Sender: TObject);\nbegin\n  log := log + 'closeup ';\nend;\n"
              "begin\n  log := '';\n  F := TForm.Create(nil);\n"
              "  C := TComboBox.Create(F);\n  C.Parent := F;\n  C.SetBounds(10, 10, 80, 24);\n"
              "  C.Items.Add('a');\n  C.Items.Add('b');\n"
              "  B := TButton.Create(F);\n  B.Parent := F;\n  B.SetBounds(10, 50, 80, 24);\n"
              "  B.ModalResult := mrOk;\n"
              "  F.OnActivate := 'FormActivate';\n  F.OnDeactivate := 'FormDeactivate';\n"
              "  F.OnHide := 'FormHide';\n  F.OnDestroy := 'FormDestroy';\n"
              "  C.OnDropDown := 'ComboDropDown';\n  C.OnCloseUp := 'ComboCloseUp';\n"
              "  r := F.ShowModal;\n  F.Free;\nend."))
      << Script->GetErrorMsg();
  // The person's input goes into the queue the modal loop reads.
  AnswerNextModal([this](HWND) {
    static_cast<TComboBox*>(TznObjectTable::ToObject(Value("C")))->SetFocus();
    InjectKeyPress(VK_F4);
    InjectKeyPress(VK_ESCAPE);
    InjectClickOn(static_cast<TButton*>(TznObjectTable::ToObject(Value("B")))->GetHandle());
  });
  Script->RunProgram();
  EXPECT_EQ(Value("r"), V(mrOk));
  EXPECT_EQ(Text("log"), "activate drop closeup deactivate hide destroy ");
}

// A resize asked for inside the can-resize handler raises the event again while the handler
// runs: that call does not run the handler, and its size stays the one asked for instead of
// taking the sizes a finished run of the handler left.
TEST_F(ScriptEventsTest, AnEventRaisedInsideItsHandlerKeepsItsOwnArguments) {
  Run("var F: TForm; B: TButton; inner: String; calls: Integer;\n"
      "procedure ButtonCanResize(Sender: TObject; var NewWidth, NewHeight: Integer; var Resize: Boolean);\n"
      "begin\n  calls := calls + 1;\n"
      "  if NewWidth = 60 then\n  begin\n    B.SetBounds(10, 10, 70, 40);\n"
      "    inner := IntToStr(B.Width) + 'x' + IntToStr(B.Height);\n  end;\nend;\n"
      "begin\n  calls := 0;\n  F := TForm.Create(nil);\n"
      "  B := TButton.Create(F);\n  B.Parent := F;\n  B.SetBounds(10, 10, 80, 24);\n"
      "  B.OnCanResize := 'ButtonCanResize';\n"
      "  B.SetBounds(10, 10, 150, 24);\n  B.SetBounds(10, 10, 60, 30);\nend.");
  auto* form = static_cast<TForm*>(TznObjectTable::ToObject(Value("F")));
  auto* button = static_cast<TButton*>(TznObjectTable::ToObject(Value("B")));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(Text("inner"), "70x40");
  EXPECT_EQ(Value("calls"), V(2));
  EXPECT_EQ(button->GetWidth(), 60);
  EXPECT_EQ(button->GetHeight(), 30);
  delete form;
}

// Forms publish their events from TForm on; a plain custom form has none to hook, and the
// assignment says so instead of leaving a handler that never runs.
TEST_F(ScriptEventsTest, AnEventTheInstanceDoesNotPublishIsAScriptError) {
  std::unique_ptr<TCustomForm> bare(TCustomForm::CreateNew(nullptr));
  Script->SetOwnerTag(kModuleOwnerTag);  // the host's form stays when the program is cleared
  Script->DeclareObject("Bare", bare.get());
  Script->SetOwnerTag(0);
  ASSERT_TRUE(
      Compile("procedure Shown(Sender: TObject);\nbegin\nend;\n\n"
              "begin\n  Bare.OnShow := 'Shown';\nend."))
      << Script->GetErrorMsg();
  EXPECT_RAISES(Script->RunProgram(), EznScriptError, "TCustomForm has no event OnShow");
}

}  // namespace

namespace {

// The same handlers in every language: a click, key-down and key-press with their var arguments
// written back, the mouse with buttons, shift state and coordinates, and a can-resize that caps
// the width and refuses a height.
const char* const kPascalHandlers = R"(var F: TForm; B: TButton; E: TEdit; trace, moved: String;
procedure ButtonClick(Sender: TObject);
begin
  if Sender = B then trace := trace + 'click ';
end;
procedure EditKeyDown(Sender: TObject; var Key: Word; Shift: TShiftState);
begin
  if Key = 113 then trace := trace + 'F2/' + IntToStr(Shift) + ' ';
  if Key = 46 then Key := 0;
end;
procedure EditKeyPress(Sender: TObject; var Key: Char);
begin
  trace := trace + Key;
  if Key = 'a' then Key := 'Z';
end;
procedure FormMouseDown(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer);
begin
  trace := trace + ' down' + IntToStr(Button) + '/' + IntToStr(Shift) + '@' + IntToStr(X) + ',' + IntToStr(Y);
end;
procedure FormMouseUp(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer);
begin
  trace := trace + ' up' + IntToStr(Button) + '/' + IntToStr(Shift) + '@' + IntToStr(X) + ',' + IntToStr(Y);
end;
procedure FormMouseMove(Sender: TObject; Shift: TShiftState; X, Y: Integer);
begin
  moved := IntToStr(Shift) + '@' + IntToStr(X) + ',' + IntToStr(Y);
end;
procedure ButtonCanResize(Sender: TObject; var NewWidth, NewHeight: Integer; var Resize: Boolean);
begin
  if NewWidth > 100 then NewWidth := 100;
  Resize := NewHeight < 40;
end;
begin
  trace := '';
  moved := '';
  F := TForm.Create(nil);
  B := TButton.Create(F);
  B.Parent := F;
  B.SetBounds(10, 10, 80, 24);
  E := TEdit.Create(F);
  E.Parent := F;
  E.SetBounds(10, 50, 80, 24);
  B.OnClick := 'ButtonClick';
  E.OnKeyDown := 'EditKeyDown';
  E.OnKeyPress := 'EditKeyPress';
  F.OnMouseDown := 'FormMouseDown';
  F.OnMouseUp := 'FormMouseUp';
  F.OnMouseMove := 'FormMouseMove';
  B.OnCanResize := 'ButtonCanResize';
  B.SetBounds(10, 10, 150, 24);
  B.SetBounds(10, 10, 150, 60);
  F.Show;
end.)";

const char* const kCppHandlers = R"(TForm F; TButton B; TEdit E; string trace, moved;
void ButtonClick(TObject Sender)
{
  if (Sender == B) trace = trace + "click ";
}
void EditKeyDown(TObject Sender, int &Key, int Shift)
{
  if (Key == 113) trace = trace + "F2/" + IntToStr(Shift) + " ";
  if (Key == 46) Key = 0;
}
void EditKeyPress(TObject Sender, string &Key)
{
  trace = trace + Key;
  if (Key == "a") Key = "Z";
}
void FormMouseDown(TObject Sender, int Button, int Shift, int X, int Y)
{
  trace = trace + " down" + IntToStr(Button) + "/" + IntToStr(Shift) + "@" + IntToStr(X) + "," + IntToStr(Y);
}
void FormMouseUp(TObject Sender, int Button, int Shift, int X, int Y)
{
  trace = trace + " up" + IntToStr(Button) + "/" + IntToStr(Shift) + "@" + IntToStr(X) + "," + IntToStr(Y);
}
void FormMouseMove(TObject Sender, int Shift, int X, int Y)
{
  moved = IntToStr(Shift) + "@" + IntToStr(X) + "," + IntToStr(Y);
}
void ButtonCanResize(TObject Sender, int &NewWidth, int &NewHeight, bool &Resize)
{
  if (NewWidth > 100) NewWidth = 100;
  Resize = NewHeight < 40;
}
{
  trace = "";
  moved = "";
  F = new TForm(nil);
  B = new TButton(F);
  B.Parent = F;
  B.SetBounds(10, 10, 80, 24);
  E = new TEdit(F);
  E.Parent = F;
  E.SetBounds(10, 50, 80, 24);
  B.OnClick = "ButtonClick";
  E.OnKeyDown = "EditKeyDown";
  E.OnKeyPress = "EditKeyPress";
  F.OnMouseDown = "FormMouseDown";
  F.OnMouseUp = "FormMouseUp";
  F.OnMouseMove = "FormMouseMove";
  B.OnCanResize = "ButtonCanResize";
  B.SetBounds(10, 10, 150, 24);
  B.SetBounds(10, 10, 150, 60);
  F.Show;
})";

const char* const kBasicHandlers = R"(Dim F, B, E, trace, moved
Sub ButtonClick(Sender)
  If Sender = B Then
    trace = trace & "click "
  End If
End Sub
Sub EditKeyDown(Sender, ByRef Key, Shift)
  If Key = 113 Then
    trace = trace & "F2/" & IntToStr(Shift) & " "
  End If
  If Key = 46 Then
    Key = 0
  End If
End Sub
Sub EditKeyPress(Sender, ByRef Key)
  trace = trace & Key
  If Key = "a" Then
    Key = "Z"
  End If
End Sub
Sub FormMouseDown(Sender, Button, Shift, X, Y)
  trace = trace & " down" & IntToStr(Button) & "/" & IntToStr(Shift) & "@" & IntToStr(X) & "," & IntToStr(Y)
End Sub
Sub FormMouseUp(Sender, Button, Shift, X, Y)
  trace = trace & " up" & IntToStr(Button) & "/" & IntToStr(Shift) & "@" & IntToStr(X) & "," & IntToStr(Y)
End Sub
Sub FormMouseMove(Sender, Shift, X, Y)
  moved = IntToStr(Shift) & "@" & IntToStr(X) & "," & IntToStr(Y)
End Sub
Sub ButtonCanResize(Sender, ByRef NewWidth, ByRef NewHeight, ByRef Resize)
  If NewWidth > 100 Then
    NewWidth = 100
  End If
  Resize = NewHeight < 40
End Sub
trace = ""
moved = ""
Set F = New TForm(nil)
Set B = New TButton(F)
B.Parent = F
B.SetBounds(10, 10, 80, 24)
Set E = New TEdit(F)
E.Parent = F
E.SetBounds(10, 50, 80, 24)
B.OnClick = "ButtonClick"
E.OnKeyDown = "EditKeyDown"
E.OnKeyPress = "EditKeyPress"
F.OnMouseDown = "FormMouseDown"
F.OnMouseUp = "FormMouseUp"
F.OnMouseMove = "FormMouseMove"
B.OnCanResize = "ButtonCanResize"
B.SetBounds(10, 10, 150, 24)
B.SetBounds(10, 10, 150, 60)
F.Show
)";

const char* const kJScriptHandlers = R"(var F, B, E, trace, moved;
function ButtonClick(Sender) {
  if (Sender == B) trace = trace + "click ";
}
function EditKeyDown(Sender, &Key, Shift) {
  if (Key == 113) trace = trace + "F2/" + IntToStr(Shift) + " ";
  if (Key == 46) Key = 0;
}
function EditKeyPress(Sender, &Key) {
  trace = trace + Key;
  if (Key == "a") Key = "Z";
}
function FormMouseDown(Sender, Button, Shift, X, Y) {
  trace = trace + " down" + IntToStr(Button) + "/" + IntToStr(Shift) + "@" + IntToStr(X) + "," + IntToStr(Y);
}
function FormMouseUp(Sender, Button, Shift, X, Y) {
  trace = trace + " up" + IntToStr(Button) + "/" + IntToStr(Shift) + "@" + IntToStr(X) + "," + IntToStr(Y);
}
function FormMouseMove(Sender, Shift, X, Y) {
  moved = IntToStr(Shift) + "@" + IntToStr(X) + "," + IntToStr(Y);
}
function ButtonCanResize(Sender, &NewWidth, &NewHeight, &Resize) {
  if (NewWidth > 100) NewWidth = 100;
  Resize = NewHeight < 40;
}
trace = "";
moved = "";
F = new TForm(nil);
B = new TButton(F);
B.Parent = F;
B.SetBounds(10, 10, 80, 24);
E = new TEdit(F);
E.Parent = F;
E.SetBounds(10, 50, 80, 24);
B.OnClick = "ButtonClick";
E.OnKeyDown = "EditKeyDown";
E.OnKeyPress = "EditKeyPress";
F.OnMouseDown = "FormMouseDown";
F.OnMouseUp = "FormMouseUp";
F.OnMouseMove = "FormMouseMove";
B.OnCanResize = "ButtonCanResize";
B.SetBounds(10, 10, 150, 24);
B.SetBounds(10, 10, 150, 60);
F.Show;
)";

TEST_F(ScriptEventsTest, EachLanguageHandlesClicksKeysAndTheMouse) {
  struct TCase {
    const char* Language;
    const char* Source;
  } cases[] = {{"PascalScript", kPascalHandlers},
               {"C++Script", kCppHandlers},
               {"BasicScript", kBasicHandlers},
               {"JScript", kJScriptHandlers}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Language);
    Run(c.Source, c.Language);
    auto* form = static_cast<TForm*>(TznObjectTable::ToObject(Value("F")));
    auto* button = static_cast<TButton*>(TznObjectTable::ToObject(Value("B")));
    auto* edit = static_cast<TEdit*>(TznObjectTable::ToObject(Value("E")));
    ASSERT_NE(edit, nullptr);
    // The button's width was capped at 100 and the taller size refused.
    EXPECT_EQ(button->GetWidth(), 100);
    EXPECT_EQ(button->GetHeight(), 24);

    Click(button->GetHandle(), 20, 10);
    edit->SetFocus();
    PumpMessages();
    TypeText("ab");
    PressKey(VK_F2, MK_SHIFT);
    PressKey(VK_HOME);
    PressKey(VK_DELETE);
    // The key-press handler turned 'a' into 'Z'; Key := 0 ate the Delete key.
    EXPECT_EQ(edit->GetText(), "Zb");

    Click(form->GetHandle(), 200, 120);
    Click(form->GetHandle(), 210, 130, TTestButton::Right, MK_CONTROL);
    MoveMouse(form->GetHandle(), 150, 100);
    EXPECT_EQ(Text("trace"), "click abF2/1  down0/8@200,120 up0/0@200,120 down1/20@210,130 up1/4@210,130");
    EXPECT_EQ(Text("moved"), "0@150,100");
    delete form;
  }
}

}  // namespace
