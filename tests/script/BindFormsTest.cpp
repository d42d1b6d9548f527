#include "BindFixture.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using BindFormsTest = BindUiTest;

TEST_F(BindFormsTest, AScriptBuildsAFormWithControls) {
  Run("var F: TForm; B: TButton; E: TEdit; L: TListBox; ok: Boolean; w, m, sel: Integer; "
      "t: String;\nbegin\n"
      "  F := TForm.Create(nil);\n"
      "  B := TButton.Create(F);\n  B.Parent := F;\n  B.SetBounds(10, 20, 80, 24);\n"
      "  B.Caption := 'OK';\n"
      "  E := TEdit.Create(F);\n  E.Parent := F;\n  E.Text := 'gear';\n"
      "  L := TListBox.Create(F);\n  L.Parent := F;\n  L.Items.Add('a');\n  L.Items.Add('b');\n"
      "  L.ItemIndex := 1;\n  sel := L.ItemIndex;\n"
      "  ok := (B.Parent = F) and (B.Owner = F);\n  w := B.Width + B.Left;\n"
      "  t := B.Caption + '/' + E.Text;\n"
      "  F.ModalResult := mrOk;\n  m := F.ModalResult;\n"
      "  F.Free;\nend.");
  EXPECT_EQ(Value("ok"), Variant(true));
  EXPECT_EQ(Value("w"), V(90));
  EXPECT_EQ(Text("t"), "OK/gear");
  EXPECT_EQ(Value("sel"), V(1));
  EXPECT_EQ(Value("m"), V(1));
}

TEST_F(BindFormsTest, FormConstants) {
  Run("var a, b, c: Integer;\nbegin\n  a := VK_F1;\n  b := VK_F3;\n  c := crSize - crSizeAll;\nend.");
  EXPECT_EQ(Value("a"), V(112));
  EXPECT_EQ(Value("b"), V(114));
  EXPECT_EQ(Value("c"), V(0));
}

}  // namespace
