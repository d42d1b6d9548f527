#include "BindFixture.h"

#include "platform/backend/graphics/Cups.h"
#include "platform/print/Printers.h"
#include "platform/testing/vcl/TestDialogs.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"

namespace {

class BindDialogsTest : public BindUiTest {
protected:
  void TearDown() override {
    for (const String& failure : Answers.GetFailures()) ADD_FAILURE() << failure;
    BindUiTest::TearDown();
  }
  TDialogScript Answers;
};

TEST_F(BindDialogsTest, MessageDlgAnswersTheButtonPressed) {
  std::vector<String> texts;
  auto click = [&](int Result) {
    return [&texts, Result](HWND dialog) {
      String text;
      EnumChildWindows(
          dialog,
          [](HWND child, LPARAM found) {
            if (GetClassName(child) == "TStaticText") *reinterpret_cast<String*>(found) = GetWindowText(child);
            return TRUE;
          },
          LPARAM(&text));
      texts.push_back(text);
      InjectClickOn(GetDlgItem(dialog, Result));
    };
  };
  Answers.Answer(click(mrYes));
  Answers.Answer(click(mrNo));
  Run("var r1, r2: Integer;\nbegin\n"
      "  r1 := MessageDlg('Save the order?', mtConfirmation, [mbYes, mbNo], 0);\n"
      "  r2 := MessageDlg('Print it?', mtConfirmation, [mbYes, mbNo], 0);\nend.");
  EXPECT_EQ(Value("r1"), V(6));
  EXPECT_EQ(Value("r2"), V(7));
  EXPECT_EQ(texts, (std::vector<String>{"Save the order?", "Print it?"}));
}

TEST_F(BindDialogsTest, InputQueryWritesTheTextBackWhetherOrNotConfirmed) {
  ASSERT_TRUE(
      Compile("var s: String; ok: Boolean;\nbegin\n  s := 'old';\n"
              "  ok := InputQuery('Order', 'Number:', s);\nend."))
      << Script->GetErrorMsg();
  Answers.TypeAndEnter("A7");
  Script->RunProgram();
  EXPECT_EQ(Text("s"), "A7");
  EXPECT_EQ(Value("ok"), Variant(true));
  Answers.Answer([](HWND) {
    InjectTyping("B8");
    InjectKeyPress(VK_ESCAPE);
  });
  Script->RunProgram();
  EXPECT_EQ(Text("s"), "B8");
  EXPECT_EQ(Value("ok"), Variant(false));
}

TEST_F(BindDialogsTest, InputBoxAndBadDialogArguments) {
  Answers.TypeAndEnter("x");
  Run("var s: String;\nbegin\n  s := InputBox('Order', 'Number:', 'A');\nend.");
  EXPECT_EQ(Text("s"), "x");
  // Values outside the declared types are refused before any dialog shows.
  ASSERT_TRUE(Compile("begin\n  MessageDlg('x', 9, [mbOK], 0);\nend."));
  EXPECT_RAISES(Script->RunProgram(), EznScriptError, "Invalid dialog type 9");
  ASSERT_TRUE(Compile("begin\n  MessageDlg('x', mtError, 4096, 0);\nend."));
  EXPECT_RAISES(Script->RunProgram(), EznScriptError, "Invalid dialog buttons 4096");
}

TEST_F(BindDialogsTest, ACommonDialogRunsFromAScript) {
  Answers.CancelNextDialog();
  Run("var D: TColorDialog; ok: Boolean;\nbegin\n  D := TColorDialog.Create(nil);\n"
      "  ok := D.Execute;\n  D.Free;\nend.");
  EXPECT_EQ(Value("ok"), Variant(false));
}

// The file and font dialogs answered through their own controls; the print dialogs, with no print
// server to reach, tell that no printer is installed and return false.
TEST_F(BindDialogsTest, TheOtherCommonDialogsRunFromAScript) {
  WriteBytes(Folder.Path("order.txt"), "x");
  Answers.FillFileDialog(Folder.Path("order.txt"));
  Answers.FillFileDialog(Folder.Path("copy.txt"));
  Answers.Answer([](HWND) { InjectKeyPress(VK_RETURN); });
  Answers.CancelNextDialog();
  struct TNoPrintServer {
    TNoPrintServer() {
      backend::cups::SetServer("127.0.0.1:1");  // nothing listens there
      delete SetPrinter(new TPrinter);
    }
    ~TNoPrintServer() {
      delete SetPrinter(nullptr);
      backend::cups::SetServer("");
    }
  } noPrintServer;
  Answers.ClickMessageBox(IDOK);
  Answers.ClickMessageBox(IDOK);
  Run("var O: TOpenDialog; S: TSaveDialog; F: TFontDialog; P: TPrintDialog; PS: TPrinterSetupDialog;\n"
      "  opened, saved, font, cancelled, printed, setup: Boolean; name, saveName: String; size: Integer;\n"
      "begin\n"
      "  O := TOpenDialog.Create(nil);\n  opened := O.Execute;\n  name := O.FileName;\n  O.Free;\n"
      "  S := TSaveDialog.Create(nil);\n  saved := S.Execute;\n  saveName := S.FileName;\n  S.Free;\n"
      "  F := TFontDialog.Create(nil);\n  F.Font.Size := 14;\n  font := F.Execute;\n"
      "  size := F.Font.Size;\n  cancelled := not F.Execute;\n  F.Free;\n"
      "  P := TPrintDialog.Create(nil);\n  printed := P.Execute;\n  P.Free;\n"
      "  PS := TPrinterSetupDialog.Create(nil);\n  setup := PS.Execute;\n  PS.Free;\nend.");
  EXPECT_EQ(Value("opened"), Variant(true));
  EXPECT_EQ(Text("name"), Folder.Path("order.txt"));
  EXPECT_EQ(Value("saved"), Variant(true));
  EXPECT_EQ(Text("saveName"), Folder.Path("copy.txt"));
  EXPECT_EQ(Value("font"), Variant(true));
  EXPECT_EQ(Value("size"), V(14));
  EXPECT_EQ(Value("cancelled"), Variant(true));
  EXPECT_EQ(Value("printed"), Variant(false));
  EXPECT_EQ(Value("setup"), Variant(false));
  ASSERT_EQ(Answers.GetBoxes().size(), 2u);
  EXPECT_EQ(Answers.GetBoxes()[0].Caption, "Print");
  EXPECT_EQ(Answers.GetBoxes()[1].Caption, "Print Setup");
}

}  // namespace
