// The editors' units: started with the program, they stop before the units they stand on, and a
// unit required again after stopping starts afresh with its registrations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

#include "editors/qvDropDownEdit.h"
#include "editors/qvFilterControlUtils.h"
#include "editors/qvMaskEdit.h"
#include "editors/qvTextEdit.h"
#include "lookandfeel/qvClasses.h"
#include "platform/rtl/StringList.h"

namespace {

// The units in the order FinalizeUnits stopped them, as they trace it.
std::vector<String> StopUnitsTracing() {
  ::setenv("VELMORA_TRACE_UNITS", "1", 1);
  testing::internal::CaptureStderr();
  FinalizeUnits();
  std::istringstream trace(testing::internal::GetCapturedStderr());
  ::unsetenv("VELMORA_TRACE_UNITS");
  std::vector<String> stopped;
  const String prefix = "unit stopped: ";
  for (String line; std::getline(trace, line);)
    if (line.rfind(prefix, 0) == 0) stopped.push_back(line.substr(prefix.size()));
  return stopped;
}

ptrdiff_t PlaceOf(const std::vector<String>& Names, const String& Name) {
  auto at = std::find(Names.begin(), Names.end(), Name);
  EXPECT_NE(at, Names.end()) << Name;
  return at - Names.begin();
}

}  // namespace

TEST(EditorUnitsTest, EachEditorStopsBeforeTheRegistriesItLeavesAndTheyBeforeTheLookAndFeel) {
  for (TUnit* unit : {&qvTextEditUnit, &qvMaskEditUnit, &qvDropDownEditUnit})
    EXPECT_TRUE(unit->IsStarted()) << unit->GetName();
  EXPECT_EQ(GetFilterEditsController().GetCount(), 3);

  const std::vector<String> stopped = StopUnitsTracing();
  for (const char* editor : {"qvMaskEdit", "qvDropDownEdit"})
    EXPECT_LT(PlaceOf(stopped, editor), PlaceOf(stopped, "qvTextEdit")) << editor;
  EXPECT_LT(PlaceOf(stopped, "qvTextEdit"), PlaceOf(stopped, "qvFilterControlUtils"));
  EXPECT_LT(PlaceOf(stopped, "qvFilterControlUtils"), PlaceOf(stopped, "qvEdit"));
  EXPECT_LT(PlaceOf(stopped, "qvEdit"), PlaceOf(stopped, "qvLookAndFeels"));
  EXPECT_LT(PlaceOf(stopped, "qvLookAndFeels"), PlaceOf(stopped, "zqThemeManager"));
  EXPECT_FALSE(qvEditUnit.IsStarted());
  EXPECT_FALSE(FilterEditsControllerExists()) << "each editor took its helper out before the registry went";
}

TEST(EditorUnitsTest, AnEditorRequiredAfterStoppingRegistersAfresh) {
  FinalizeUnits();
  RegisterMaskEditClasses();
  EXPECT_TRUE(qvTextEditUnit.IsStarted()) << "the masked editor stands on the text editor";
  EXPECT_FALSE(qvDropDownEditUnit.IsStarted());
  TqvFilterEditsController& controller = GetFilterEditsController();
  EXPECT_EQ(controller.GetCount(), 2);
  EXPECT_EQ(controller.FindHelper(TqvMaskEditProperties::StaticClass()), &qvFilterMaskEditHelper);
  EXPECT_GE(GetEditPropertiesRegistry().IndexOfClass(TqvTextEditProperties::StaticClass()), 0);
  EXPECT_EQ(GetClass("TqvMaskEdit"), TqvMaskEdit::StaticClass());
}

// The registry's texts are shown to the user, so each passes through the translation hook.
TEST(EditorUnitsTest, TheEditorsRegisterTheirSettingsClassesWithTranslatedTexts) {
  FinalizeUnits();
  const std::pair<TClass, String> registrations[] = {
      {TqvTextEditProperties::StaticClass(), "TextEdit|Represents a single line text editor"},
      {TqvMaskEditProperties::StaticClass(), "MaskEdit|Represents a generic masked edit control."},
      {TqvComboBoxProperties::StaticClass(), "ComboBox|Represents the combo box editor"},
      {TqvPopupEditProperties::StaticClass(), "PopupEdit|Represents an edit control with a dropdown list"}};
  auto* sources = new TStringList;
  auto* translations = new TStringList;
  for (const auto& [cls, text] : registrations) {
    sources->Add(text);
    translations->Add(text + " (translated)");
  }
  SetResStringTranslations(sources, translations);
  RegisterMaskEditClasses();
  RegisterDropDownEditClasses();
  TqvRegisteredClasses& registry = GetEditPropertiesRegistry();
  for (const auto& [cls, text] : registrations) {
    const Integer index = registry.IndexOfClass(cls);
    ASSERT_GE(index, 0) << text;
    EXPECT_EQ(registry.GetDescriptions(index), text + " (translated)");
  }
  SetResStringTranslations(nullptr, nullptr);
}
