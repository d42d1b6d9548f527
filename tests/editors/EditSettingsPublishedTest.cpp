// The editors' settings publish exactly their settings, in their order, and an editor left at its
// defaults writes none of them: a form description holds only what its author changed, and every
// class of the family describes its shared settings from one place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/qvDropDownEdit.h"
#include "platform/classes/Filer.h"
#include "platform/classes/TypInfo.h"
#include "tests/editors/EditorFormFixture.h"

namespace {

std::vector<std::string> PublishedNames(TClass AClass) {
  std::vector<std::string> names;
  for (const TPropInfo* prop : PublishedInfoOf(AClass).GetProperties()) names.push_back(prop->GetName());
  return names;
}

struct TPublishedCase {
  TClass Class;
  std::vector<std::string> Names;
};

TEST(EditSettingsPublishedTest, EachSettingsClassPublishesItsSettingsInItsOrder) {
  const TPublishedCase cases[] = {
      {TqvTextEditProperties::StaticClass(), {"Alignment",         "AssignedValues",
                                              "AutoSelect",        "BeepOnError",
                                              "CharCase",          "ClearKey",
                                              "EchoMode",          "HideSelection",
                                              "ImeMode",           "ImeName",
                                              "IncrementalSearch", "LookupItems",
                                              "LookupItemsSorted", "MaxLength",
                                              "OEMConvert",        "PasswordChar",
                                              "ReadOnly",          "UseLeftAlignmentOnEditing",
                                              "ValidateOnEnter",   "IsDisplayFormatAssigned",
                                              "OnChange",          "OnEditValueChanged",
                                              "OnValidate",        "OnNewLookupDisplayText"}},
      {TqvMaskEditProperties::StaticClass(),
       {"Alignment",
        "AlwaysShowBlanksAndLiterals",
        "AssignedValues",
        "AutoSelect",
        "BeepOnError",
        "CaseInsensitive",
        "CharCase",
        "ClearKey",
        "EchoMode",
        "HideSelection",
        "IgnoreMaskBlank",
        "ImeMode",
        "ImeName",
        "IncrementalSearch",
        "LookupItems",
        "LookupItemsSorted",
        "MaskKind",
        "EditMask",
        "MaxLength",
        "OEMConvert",
        "PasswordChar",
        "ReadOnly",
        "UseLeftAlignmentOnEditing",
        "ValidateOnEnter",
        "OnChange",
        "OnEditValueChanged",
        "OnNewLookupDisplayText",
        "OnValidate"}},
      {TqvComboBoxProperties::StaticClass(),
       {"Alignment",
        "AssignedValues",
        "AutoSelect",
        "BeepOnError",
        "ButtonGlyph",
        "CaseInsensitive",
        "CharCase",
        "ClearKey",
        "DropDownAutoWidth",
        "DropDownListStyle",
        "DropDownRows",
        "DropDownSizeable",
        "DropDownWidth",
        "HideSelection",
        "IgnoreMaskBlank",
        "ImeMode",
        "ImeName",
        "ImmediateDropDown",
        "ImmediatePost",
        "ImmediateUpdateText",
        "IncrementalSearch",
        "ItemHeight",
        "Items",
        "MaskKind",
        "EditMask",
        "MaxLength",
        "OEMConvert",
        "PopupAlignment",
        "PostPopupValueOnTab",
        "ReadOnly",
        "Revertable",
        "Sorted",
        "UseLeftAlignmentOnEditing",
        "ValidateOnEnter",
        "OnChange",
        "OnCloseUp",
        "OnDrawItem",
        "OnEditValueChanged",
        "OnInitPopup",
        "OnMeasureItem",
        "OnNewLookupDisplayText",
        "OnPopup",
        "OnValidate"}},
      {TqvPopupEditProperties::StaticClass(),
       {"Alignment",
        "AssignedValues",
        "AutoSelect",
        "BeepOnError",
        "ButtonGlyph",
        "CaseInsensitive",
        "CharCase",
        "ClearKey",
        "EchoMode",
        "HideSelection",
        "IgnoreMaskBlank",
        "ImeMode",
        "ImeName",
        "ImmediateDropDown",
        "ImmediatePopup",
        "IncrementalSearch",
        "LookupItems",
        "LookupItemsSorted",
        "MaxLength",
        "MaskKind",
        "EditMask",
        "OEMConvert",
        "PasswordChar",
        "PopupAlignment",
        "PopupAutoSize",
        "PopupClientEdge",
        "PopupControl",
        "PopupHeight",
        "PopupMinHeight",
        "PopupMinWidth",
        "PopupSizeable",
        "PopupSysPanelStyle",
        "PopupWidth",
        "ReadOnly",
        "UseLeftAlignmentOnEditing",
        "ValidateOnEnter",
        "OnChange",
        "OnCloseQuery",
        "OnCloseUp",
        "OnEditValueChanged",
        "OnInitPopup",
        "OnPopup",
        "OnValidate"}},
  };
  for (const TPublishedCase& c : cases) EXPECT_EQ(PublishedNames(c.Class), c.Names) << c.Class->ClassName();
}

class TEditSettingsDefaultsTest : public TEditorFormTest {};

TEST_F(TEditSettingsDefaultsTest, EditorsLeftAtTheirDefaultsWriteNoSettings) {
  OpenForm();
  Form->SetName("Defaults");
  AddEditor<TqvTextEdit>(8, 8)->SetName("Text");
  AddEditor<TqvMaskEdit>(8, 36)->SetName("Mask");
  AddEditor<TqvComboBox>(8, 64)->SetName("Combo");
  AddEditor<TqvPopupEdit>(8, 92)->SetName("Popup");
  const String written = WriteComponentToText(Form);
  EXPECT_EQ(SettingLines(written), std::vector<String>{}) << written;
}

TEST_F(TEditSettingsDefaultsTest, ATextEditsPasswordCharacterIsWrittenAndReadBack) {
  OpenForm();
  Form->SetName("Secret");
  auto* edit = AddEditor<TqvTextEdit>(8, 8);
  edit->SetName("Password");
  edit->GetProperties()->SetPasswordChar(u'*');
  const String written = WriteComponentToText(Form);
  EXPECT_EQ(SettingLines(written), std::vector<String>{"Properties.PasswordChar = '*'"}) << written;
  TForm* copy = TForm::CreateNew(App.get());
  ReadComponentFromText(written, copy);
  auto* read = static_cast<TqvTextEdit*>(copy->FindComponent("Password"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetProperties()->GetPasswordChar(), u'*');
}

}  // namespace
