// The registries of report object classes and property editors, and what each editor shows,
// lists and accepts.
#include <gtest/gtest.h>

#include <memory>

#include "ReportTestObjects.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/vcl/TestDialogs.h"
#include "platform/testing/TestExpect.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "report/qelDsgnIntf.h"

namespace {

// A component with a property of each type that has its own editor.
class TEditedThing : public TComponent {
  VCL_DECLARE_CLASS(TEditedThing, TComponent)
public:
  using TComponent::TComponent;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Color", &TEditedThing::color_, &TEditedThing::color_);
    P.Property("ModalResult", &TEditedThing::modalResult_, &TEditedThing::modalResult_);
    P.Property("ShortCut", &TEditedThing::shortCut_, &TEditedThing::shortCut_);
    P.Property("Cursor", &TEditedThing::cursor_, &TEditedThing::cursor_);
    P.Property("Charset", &TEditedThing::charset_, &TEditedThing::charset_);
    P.Property("When", &TEditedThing::when_, &TEditedThing::when_).AsDateTime();
    P.Property("Caption", &TEditedThing::caption_, &TEditedThing::caption_);
  }
  TColor color_ = clRed;
  TModalResult modalResult_ = 0;
  TShortCut shortCut_ = 0;
  TCursor cursor_ = crDefault;
  TFontCharset charset_ = TFontCharset(DEFAULT_CHARSET);
  double when_ = 0;
  String caption_;
};
VCL_IMPLEMENT_CLASS(TEditedThing)

template <class E>
std::unique_ptr<E> EditorOf(TEditedThing& a, TEditedThing* b, const char* prop) {
  auto editor = std::unique_ptr<E>(As<E>(E::StaticClass()->Create(nullptr)));
  editor->AddComponent(&a, GetPropInfo(&a, prop));
  if (b) editor->AddComponent(b, GetPropInfo(b, prop));
  return editor;
}

class qelBenchDataSet : public TqelUserDataSet {
  VCL_DECLARE_CLASS(qelBenchDataSet, TqelUserDataSet)
public:
  using TqelUserDataSet::TqelUserDataSet;
};
VCL_IMPLEMENT_CLASS(qelBenchDataSet)

TEST(qelObjectRegistryTest, OneItemPerClassAndSubKeyWithItsKind) {
  const Integer before = ObjectRegistry()->GetCount();
  RegisterObject(TTestView::StaticClass(), nullptr, "", "", 0, 3);
  RegisterObject(TTestView::StaticClass(), nullptr, "", "", 0, 4);
  EXPECT_EQ(ObjectRegistry()->GetCount(), before + 1);
  RegisterObject(TTestView::StaticClass(), new TBitmap(), "hint", "cat", 1, 5);
  EXPECT_EQ(ObjectRegistry()->GetCount(), before + 2);
  RegisterObject(qelBenchDataSet::StaticClass(), nullptr, "", "");
  RegisterObject(TqelDialogComponent::StaticClass(), nullptr, "", "");
  RegisterObject(TTestMemo::StaticClass(), nullptr, "", "", 0, 2, okDotMatrix);
  auto item = [&](Integer i) { return ObjectRegistry()->GetItems(before + i); };
  EXPECT_EQ(item(0)->GetToolImageIndex(), 3);
  EXPECT_EQ(item(0)->GetObjectKind(), okReportObject);
  EXPECT_EQ(item(1)->GetHint(), "hint");
  EXPECT_EQ(item(1)->GetCategoryName(), "cat");
  EXPECT_EQ(item(2)->GetObjectKind(), okDataComponent);
  EXPECT_EQ(item(3)->GetObjectKind(), okDialogControl);
  EXPECT_EQ(item(4)->GetObjectKind(), okDotMatrix);
  // Registered for report XML too.
  EXPECT_EQ(GetClass("qelBenchDataSet"), qelBenchDataSet::StaticClass());
  EXPECT_EQ(ExportFilterRegistry()->GetCount(), 0);
}

TEST(qelPropertyEditorRegistryTest, HoldsTheStandardEditorsInOrder) {
  TqelPropertyEditorCollection* registry = PropertyEditorRegistry();
  ASSERT_GE(registry->GetCount(), 11);
  EXPECT_EQ(registry->GetItems(0)->GetPropertyName(), "Name");
  EXPECT_EQ(registry->GetItems(0)->GetEditorClass(), TqelNameProperty::StaticClass());
  EXPECT_EQ(registry->GetItems(3)->GetComponentClass(), TFont::StaticClass());
  EXPECT_EQ(registry->GetItems(10)->GetEditorClass(), TqelTimeProperty::StaticClass());
  RegisterPropertyEditor(TypeInfoOf<String>(), TTestView::StaticClass(), "Caption", TqelStringProperty::StaticClass());
  EXPECT_EQ(registry->GetItems(registry->GetCount() - 1)->GetPropertyName(), "Caption");
}

TEST(qelPropertyEditorTest, TheBaseKnowsNothingAndStepsThroughValues) {
  TEditedThing a(nullptr);
  auto base = EditorOf<TqelPropertyEditor>(a, nullptr, "Caption");
  EXPECT_EQ(base->GetValue(), "(Unknown)");
  EXPECT_EQ(base->GetName(), "Caption");
  EXPECT_EQ(base->GetExtraWidth(), 2);
  EXPECT_FALSE(base->Edit());
  auto modal = EditorOf<TqelModalResultProperty>(a, nullptr, "ModalResult");
  EXPECT_TRUE(modal->Edit());
  EXPECT_EQ(a.modalResult_, 1);
  a.modalResult_ = 10;
  EXPECT_TRUE(modal->Edit());
  EXPECT_EQ(a.modalResult_, 0);
}

// An editor given no object to edit has no value to read: asking for one is a clear error, and
// setting one changes nothing.
TEST(qelPropertyEditorTest, AnEditorOfNothingRaisesWhenItsValueIsRead) {
  auto modal = std::unique_ptr<TqelModalResultProperty>(
      As<TqelModalResultProperty>(TqelModalResultProperty::StaticClass()->Create(nullptr)));
  EXPECT_EQ(modal->GetName(), "");
  EXPECT_NO_THROW(modal->SetValue("mrOk"));
  EXPECT_RAISES(modal->GetValue(), EListError, "List index out of bounds (0)");
  EXPECT_RAISES(modal->Edit(), EListError, "List index out of bounds (0)");
  auto caption =
      std::unique_ptr<TqelStringProperty>(As<TqelStringProperty>(TqelStringProperty::StaticClass()->Create(nullptr)));
  EXPECT_RAISES(caption->GetValue(), EListError, "List index out of bounds (0)");
}

struct ModalCase {
  const char* Text;
  TModalResult Value;
  const char* Shown;
};

TEST(qelPropertyEditorTest, ModalResultsByNameOrNumber) {
  const ModalCase cases[] = {
      {"mrcancel", 2, "mrCancel"}, {"11", 11, "11"}, {"", 0, "mrNone"}, {"MRYESTOALL", 10, "mrYesToAll"}};
  TEditedThing a(nullptr), b(nullptr);
  auto editor = EditorOf<TqelModalResultProperty>(a, &b, "ModalResult");
  for (const auto& c : cases) {
    editor->SetValue(c.Text);
    EXPECT_EQ(a.modalResult_, c.Value) << c.Text;
    EXPECT_EQ(b.modalResult_, c.Value) << c.Text;
    EXPECT_EQ(editor->GetValue(), c.Shown) << c.Text;
  }
  editor->GetValues();
  EXPECT_EQ(editor->GetValueList()->GetCount(), 11);
  EXPECT_EQ(editor->GetAttributes(), 9);
}

TEST(qelPropertyEditorTest, ShortCutsListNoneAndTheHundredAndEightKeys) {
  TEditedThing a(nullptr);
  auto editor = EditorOf<TqelShortCutProperty>(a, nullptr, "ShortCut");
  EXPECT_EQ(editor->GetValue(), "(None)");
  editor->GetValues();
  TStrings* values = editor->GetValueList();
  ASSERT_EQ(values->GetCount(), 109);
  EXPECT_EQ((*values)[0], "(None)");
  EXPECT_EQ((*values)[1], "Ctrl+A");
  EXPECT_EQ((*values)[108], ShortCutToText(ShortCut(VK_BACK, TShiftState{ssShift, ssAlt})));
  editor->SetValue("Ctrl+S");
  EXPECT_EQ(a.shortCut_, ShortCut('S', TShiftState{ssCtrl}));
  editor->SetValue("(none)");
  EXPECT_EQ(a.shortCut_, 0);
}

// A text that names no key is a typing error: taken as no shortcut, it would clear the one every
// edited object had without a word.
TEST(qelPropertyEditorTest, AShortCutTextThatNamesNoKeyIsAnErrorAndKeepsTheKeys) {
  TEditedThing a(nullptr), b(nullptr);
  auto editor = EditorOf<TqelShortCutProperty>(a, &b, "ShortCut");
  editor->SetValue("Ctrl+S");
  const TShortCut ctrlS = ShortCut('S', TShiftState{ssCtrl});
  for (const char* text : {"Ctrl+Foo", "Ctrl+", "Shift+Alt+", " Ctrl+S", "None"}) {
    EXPECT_RAISES(editor->SetValue(text), EConvertError, "'" + String(text) + "' is not a valid shortcut");
    EXPECT_EQ(a.shortCut_, ctrlS) << text;
    EXPECT_EQ(b.shortCut_, ctrlS) << text;
  }
  editor->SetValue("");
  EXPECT_EQ(a.shortCut_, 0);
  EXPECT_EQ(b.shortCut_, 0);
}

TEST(qelPropertyEditorTest, NamedIntegersReadAndWriteTheirNames) {
  TEditedThing a(nullptr);
  auto color = EditorOf<TqelColorProperty>(a, nullptr, "Color");
  EXPECT_EQ(color->GetValue(), "clRed");
  color->SetValue("clBlue");
  EXPECT_EQ(a.color_, clBlue);
  color->SetValue("255");
  EXPECT_EQ(color->GetValue(), "clRed");
  color->GetValues();
  EXPECT_GT(color->GetValueList()->IndexOf("clWindow"), 0);
  EXPECT_EQ(color->GetAttributes(), 73);
  auto charset = EditorOf<TqelFontCharsetProperty>(a, nullptr, "Charset");
  charset->SetValue("GB2312_CHARSET");
  EXPECT_EQ(static_cast<Integer>(a.charset_), 134);
  EXPECT_EQ(charset->GetValue(), "GB2312_CHARSET");
  charset->SetValue("3");
  EXPECT_EQ(charset->GetValue(), "3");
  auto cursor = EditorOf<TqelCursorProperty>(a, nullptr, "Cursor");
  cursor->SetValue("crHandPoint");
  EXPECT_EQ(a.cursor_, crHandPoint);
  cursor->GetValues();
  EXPECT_GE(cursor->GetValueList()->IndexOf("crDefault"), 0);
}

TEST(qelPropertyEditorTest, DatesAreEmptyForZero) {
  TEditedThing a(nullptr);
  auto editor = EditorOf<TqelDateTimeProperty>(a, nullptr, "When");
  EXPECT_EQ(editor->GetValue(), "");
  editor->SetValue(DateTimeToStr(45000.5));
  EXPECT_DOUBLE_EQ(a.when_, 45000.5);
  editor->SetValue("");
  EXPECT_DOUBLE_EQ(a.when_, 0);
  auto date = EditorOf<TqelDateProperty>(a, nullptr, "When");
  date->SetValue(DateToStr(45000));
  EXPECT_EQ(date->GetValue(), DateToStr(45000));
}

TEST(qelPropertyEditorTest, FontNamesAreTheInstalledFamilies) {
  TFont font;
  auto editor = std::unique_ptr<TqelFontNameProperty>(new TqelFontNameProperty(nullptr));
  editor->AddComponent(&font, GetPropInfo(&font, "Name"));
  editor->GetValues();
  EXPECT_GT(editor->GetValueList()->GetCount(), 0);
  EXPECT_EQ(editor->GetValue(), font.GetName());
}

// A report object whose font and colour are written through setters that count the writes and can
// refuse them, with a second font property that can only be read.
class TDialogEditedThing : public TComponent {
  VCL_DECLARE_CLASS(TDialogEditedThing, TComponent)
public:
  using TComponent::TComponent;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Color", &TDialogEditedThing::GetColor, &TDialogEditedThing::SetColor);
    P.Property("Font", &TDialogEditedThing::GetFont, &TDialogEditedThing::SetFont);
    P.Property("TitleFont", &TDialogEditedThing::GetFont);
  }
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value) {
    Write();
    color_ = Value;
  }
  TFont* GetFont() const { return font_.get(); }
  void SetFont(TFont* Value) {
    Write();
    font_->Assign(Value);
  }
  TColor color_ = clRed;
  std::unique_ptr<TFont> font_ = std::make_unique<TFont>();
  int Writes = 0;
  bool Refuses = false;

private:
  void Write() {
    ++Writes;
    if (Refuses) throw Exception("对象已锁定");
  }
};
VCL_IMPLEMENT_CLASS(TDialogEditedThing)

// The colour and font editors open their dialogs in a running program; a person answers them.
class qelPropertyEditorDialogTest : public THeadlessTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    App = std::make_unique<TApplication>(nullptr);
    TForm::CreateNew(App.get())->Show();
    Script = std::make_unique<TDialogScript>();
  }
  void TearDown() override {
    for (const String& failure : Script->GetFailures()) ADD_FAILURE() << failure;
    Script.reset();
    App.reset();
    THeadlessTest::TearDown();
  }
  template <class E>
  std::unique_ptr<E> EditorOf(std::initializer_list<std::pair<TDialogEditedThing*, const char*>> AEdited) {
    auto editor = std::unique_ptr<E>(As<E>(E::StaticClass()->Create(nullptr)));
    for (const auto& [thing, prop] : AEdited) editor->AddComponent(thing, GetPropInfo(thing, prop));
    return editor;
  }
  // Answers the font dialog with the size typed into its size box.
  void ChooseFontSize(const char* ASize) {
    Script->Answer([ASize](HWND dlg) {
      InjectClickOn(GetDlgItem(dlg, cmb3));
      InjectKeyPress(VK_HOME);
      InjectKeyPress(VK_END, MK_SHIFT);
      InjectTyping(ASize);
      InjectKeyPress(VK_RETURN);
    });
  }

  std::unique_ptr<TApplication> App;
  std::unique_ptr<TDialogScript> Script;
};

// The chosen font is written as the property is: through the setter of every object whose font
// can be written, and not into a font that is only shown.
TEST_F(qelPropertyEditorDialogTest, TheChosenFontIsWrittenThroughEachWritableFontProperty) {
  TDialogEditedThing a(nullptr), b(nullptr), shown(nullptr);
  a.font_->SetSize(10);
  b.font_->SetSize(20);
  shown.font_->SetSize(30);
  auto editor = EditorOf<TqelFontProperty>({{&a, "Font"}, {&b, "Font"}, {&shown, "TitleFont"}});
  Script->CancelNextDialog();
  EXPECT_FALSE(editor->Edit());
  EXPECT_EQ(a.Writes + b.Writes, 0);
  EXPECT_EQ(b.font_->GetSize(), 20);
  ChooseFontSize("14");
  EXPECT_TRUE(editor->Edit());
  EXPECT_EQ(a.font_->GetSize(), 14);
  EXPECT_EQ(b.font_->GetSize(), 14);
  EXPECT_EQ(a.Writes, 1);
  EXPECT_EQ(b.Writes, 1);
  EXPECT_EQ(shown.font_->GetSize(), 30) << "a font that is only shown is not written";
}

}  // namespace
