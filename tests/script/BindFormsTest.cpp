#include "BindFixture.h"

#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using BindFormsTest = BindUiTest;

// A form class with a component of its own, as a form description would make it.
class TScriptOrderForm : public TForm {
  VCL_DECLARE_CLASS(TScriptOrderForm, TForm)
public:
  explicit TScriptOrderForm(TComponent* AOwner) : TForm(AOwner, CreateNewTag{}), Edit1(new TEdit(this)) {
    Edit1->SetName("Edit1");
    Edit1->SetParent(this);
  }
  TEdit* Edit1;
};
VCL_IMPLEMENT_CLASS(TScriptOrderForm)

// The form class was declared from its first instance; every instance is served with its own
// components, also once the first is gone.
TEST_F(BindFormsTest, AFormsComponentsAreThoseOfTheInstanceTheScriptReaches) {
  auto* first = new TScriptOrderForm(nullptr);
  first->SetName("OrderForm");
  auto* second = new TScriptOrderForm(nullptr);
  first->Edit1->SetText("first");
  second->Edit1->SetText("second");
  Script->SetOwnerTag(kModuleOwnerTag);  // the host's forms stay when the program is cleared
  Script->DeclareComponent(first);
  Script->DeclareObject("Second", second);
  Script->SetOwnerTag(0);
  Run("var a, b: String;\nbegin\n  a := OrderForm.Edit1.Text;\n  b := Second.Edit1.Text;\n"
      "  Second.Edit1.Text := 'changed';\nend.");
  EXPECT_EQ(Text("a"), "first");
  EXPECT_EQ(Text("b"), "second");
  EXPECT_EQ(second->Edit1->GetText(), "changed");
  EXPECT_EQ(first->Edit1->GetText(), "first");
  delete first;
  Run("var b: String;\nbegin\n  b := Second.Edit1.Text;\nend.");
  EXPECT_EQ(Text("b"), "changed");
  delete second;
}

// A form the host gave as an object, its class declared without its components: a name that is
// no member of the class is the form's component of that name.
TEST_F(BindFormsTest, AComponentOfAFormTheHostGaveIsFoundByItsName) {
  std::unique_ptr<TForm> form(TForm::CreateNew(nullptr));
  auto* edit = new TEdit(form.get());
  edit->SetName("Edit1");
  edit->SetParent(form.get());
  edit->SetText("gear");
  Script->SetOwnerTag(kModuleOwnerTag);  // the host's form stays when the program is cleared
  Script->DeclareObject("Entry", form.get());
  Script->SetOwnerTag(0);
  Run("var t: String;\nbegin\n  t := Entry.Edit1.Text;\n  Entry.Edit1.Text := 'shaft';\nend.");
  EXPECT_EQ(Text("t"), "gear");
  EXPECT_EQ(edit->GetText(), "shaft");
  // A name that is neither a member nor a component stays unknown.
  EXPECT_FALSE(Compile("begin\n  Entry.Edit2.Text := '';\nend."));
  EXPECT_EQ(Script->GetErrorMsg(), "Undeclared identifier: 'Edit2'");
  EXPECT_EQ(Script->GetErrorPos(), "2:14");
}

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
