// Whole programs over the host bindings, the same in every language: a small form whose button
// click asks a question (answered by the test), keeps the answer and the edited text in an ini
// file and reads them back, draws on a bitmap, and fills a string list and a stream; a key
// handler turns what is typed into capitals.

#include "BindFixture.h"

#include "platform/testing/TestInput.h"
#include "platform/testing/vcl/TestDialogs.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

namespace {

class BindProgramsTest : public BindUiTest {
protected:
  void TearDown() override {
    for (const String& failure : Answers.GetFailures()) ADD_FAILURE() << failure;
    BindUiTest::TearDown();
  }
  TDialogScript Answers;
};

const char* const kPascal = R"(var F: TForm; B: TButton; E: TEdit;
procedure EditKeyPress(Sender: TObject; var Key: Char);
begin
  Key := UpperCase(Key);
end;
procedure ButtonClick(Sender: TObject);
var I: TIniFile; Bmp: TBitmap; L: TStringList; S: TMemoryStream; answer, pixel: Integer; got: String;
begin
  answer := MessageDlg('Save ' + E.Text + '?', mtConfirmation, [mbYes, mbNo], 0);
  I := TIniFile.Create(IniName);
  I.WriteString('Order', 'Part', E.Text);
  I.WriteInteger('Order', 'Answer', answer);
  I.Free;
  I := TIniFile.Create(IniName);
  got := I.ReadString('Order', 'Part', '') + '/' + IntToStr(I.ReadInteger('Order', 'Answer', 0));
  I.Free;
  Bmp := TBitmap.Create;
  Bmp.Width := 20;
  Bmp.Height := 20;
  Bmp.Canvas.Brush.Color := clRed;
  Bmp.Canvas.Rectangle(0, 0, 20, 20);
  pixel := Bmp.Canvas.Pixels[5, 5];
  Bmp.Free;
  L := TStringList.Create;
  L.Add(got);
  L.Add(IntToStr(pixel));
  S := TMemoryStream.Create;
  L.SaveToStream(S);
  Out := L.CommaText + ';' + IntToStr(S.Size);
  S.Free;
  L.Free;
end;
begin
  F := TForm.Create(nil);
  B := TButton.Create(F);
  B.Parent := F;
  B.SetBounds(10, 10, 80, 24);
  E := TEdit.Create(F);
  E.Parent := F;
  E.SetBounds(10, 50, 120, 24);
  B.OnClick := 'ButtonClick';
  E.OnKeyPress := 'EditKeyPress';
  F.Show;
end.)";

const char* const kCpp = R"(TForm F; TButton B; TEdit E;
void EditKeyPress(TObject Sender, string &Key)
{
  Key = UpperCase(Key);
}
void ButtonClick(TObject Sender)
{
  TIniFile I; TBitmap Bmp; TStringList L; TMemoryStream S; int answer, pixel; string got;
  answer = MessageDlg("Save " + E.Text + "?", mtConfirmation, mbYes + mbNo, 0);
  I = new TIniFile(IniName);
  I.WriteString("Order", "Part", E.Text);
  I.WriteInteger("Order", "Answer", answer);
  I.Free;
  I = new TIniFile(IniName);
  got = I.ReadString("Order", "Part", "") + "/" + IntToStr(I.ReadInteger("Order", "Answer", 0));
  I.Free;
  Bmp = new TBitmap;
  Bmp.Width = 20;
  Bmp.Height = 20;
  Bmp.Canvas.Brush.Color = clRed;
  Bmp.Canvas.Rectangle(0, 0, 20, 20);
  pixel = Bmp.Canvas.Pixels[5, 5];
  Bmp.Free;
  L = new TStringList;
  L.Add(got);
  L.Add(IntToStr(pixel));
  S = new TMemoryStream;
  L.SaveToStream(S);
  Out = L.CommaText + ";" + IntToStr(S.Size);
  S.Free;
  L.Free;
}
{
  F = new TForm(nil);
  B = new TButton(F);
  B.Parent = F;
  B.SetBounds(10, 10, 80, 24);
  E = new TEdit(F);
  E.Parent = F;
  E.SetBounds(10, 50, 120, 24);
  B.OnClick = "ButtonClick";
  E.OnKeyPress = "EditKeyPress";
  F.Show;
})";

const char* const kBasic = R"(Dim F, B, E
Sub EditKeyPress(Sender, ByRef Key)
  Key = UpperCase(Key)
End Sub
Sub ButtonClick(Sender)
  Dim I, Bmp, L, S, answer, pixel, got
  answer = MessageDlg("Save " & E.Text & "?", mtConfirmation, mbYes + mbNo, 0)
  Set I = New TIniFile(IniName)
  I.WriteString("Order", "Part", E.Text)
  I.WriteInteger("Order", "Answer", answer)
  I.Free
  Set I = New TIniFile(IniName)
  got = I.ReadString("Order", "Part", "") & "/" & IntToStr(I.ReadInteger("Order", "Answer", 0))
  I.Free
  Set Bmp = New TBitmap
  Bmp.Width = 20
  Bmp.Height = 20
  Bmp.Canvas.Brush.Color = clRed
  Bmp.Canvas.Rectangle(0, 0, 20, 20)
  pixel = Bmp.Canvas.Pixels[5, 5]
  Bmp.Free
  Set L = New TStringList
  L.Add(got)
  L.Add(IntToStr(pixel))
  Set S = New TMemoryStream
  L.SaveToStream(S)
  Out = L.CommaText & ";" & IntToStr(S.Size)
  S.Free
  L.Free
End Sub
Set F = New TForm(nil)
Set B = New TButton(F)
B.Parent = F
B.SetBounds(10, 10, 80, 24)
Set E = New TEdit(F)
E.Parent = F
E.SetBounds(10, 50, 120, 24)
B.OnClick = "ButtonClick"
E.OnKeyPress = "EditKeyPress"
F.Show
)";

const char* const kJScript = R"(var F, B, E;
function EditKeyPress(Sender, &Key) {
  Key = UpperCase(Key);
}
function ButtonClick(Sender) {
  var I, Bmp, L, S, answer, pixel, got;
  answer = MessageDlg("Save " + E.Text + "?", mtConfirmation, mbYes + mbNo, 0);
  I = new TIniFile(IniName);
  I.WriteString("Order", "Part", E.Text);
  I.WriteInteger("Order", "Answer", answer);
  I.Free;
  I = new TIniFile(IniName);
  got = I.ReadString("Order", "Part", "") + "/" + IntToStr(I.ReadInteger("Order", "Answer", 0));
  I.Free;
  Bmp = new TBitmap;
  Bmp.Width = 20;
  Bmp.Height = 20;
  Bmp.Canvas.Brush.Color = clRed;
  Bmp.Canvas.Rectangle(0, 0, 20, 20);
  pixel = Bmp.Canvas.Pixels[5, 5];
  Bmp.Free;
  L = new TStringList;
  L.Add(got);
  L.Add(IntToStr(pixel));
  S = new TMemoryStream;
  L.SaveToStream(S);
  Out = L.CommaText + ";" + IntToStr(S.Size);
  S.Free;
  L.Free;
}
F = new TForm(nil);
B = new TButton(F);
B.Parent = F;
B.SetBounds(10, 10, 80, 24);
E = new TEdit(F);
E.Parent = F;
E.SetBounds(10, 50, 120, 24);
B.OnClick = "ButtonClick";
E.OnKeyPress = "EditKeyPress";
F.Show;
)";

TEST_F(BindProgramsTest, EachLanguageRunsTheSameSmallFormProgram) {
  struct TCase {
    const char* Language;
    const char* Source;
  } cases[] = {{"PascalScript", kPascal}, {"C++Script", kCpp}, {"BasicScript", kBasic}, {"JScript", kJScript}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Language);
    const String ini = Folder.Path(String(c.Language) + ".ini");
    DeclareHostVariable("Out");
    DeclareHostVariable("IniName");
    Script->FindSymbol("IniName")->SetValue(Variant(ini));
    Run(c.Source, c.Language);
    auto* form = static_cast<TForm*>(TznObjectTable::ToObject(Value("F")));
    auto* button = static_cast<TButton*>(TznObjectTable::ToObject(Value("B")));
    auto* edit = static_cast<TEdit*>(TznObjectTable::ToObject(Value("E")));
    ASSERT_NE(edit, nullptr);
    edit->SetFocus();
    PumpMessages();
    TypeText("gear");
    EXPECT_EQ(edit->GetText(), "GEAR");
    // The question is answered with its own Yes button.
    Answers.Answer([](HWND Dialog) { InjectClickOn(GetDlgItem(Dialog, mrYes)); });
    Click(button->GetHandle(), 20, 10);
    // The ini file holds what the script wrote; the list and the stream what it read back.
    EXPECT_EQ(ReadBytes(ini), "[Order]\r\nPart=GEAR\r\nAnswer=6\r\n");
    EXPECT_EQ(Text("Out"), "GEAR/6,255;13");
    delete form;
  }
}

}  // namespace
