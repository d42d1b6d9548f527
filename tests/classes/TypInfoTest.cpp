#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/classes/Classes.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/classes/TypInfo.h"
#include "platform/testing/TestExpect.h"

enum TShape { shCircle, shSquare, shTriangle };
VCL_ENUM_TYPEINFO(TShape, "shCircle", "shSquare", "shTriangle")
using TShapes = Set<TShape>;
enum TTool { tlFile, tlLathe };
VCL_ENUM_TYPEINFO(TTool, "tlFile", "tlLathe")
using TTools = Set<TTool>;
VCL_SET_TYPEINFO(TTools)

namespace {

class TPenSample : public TPersistent {
  VCL_DECLARE_CLASS(TPenSample, TPersistent)
public:
  Integer Width = 1;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Width", &TPenSample::Width, &TPenSample::Width).Default(1);
  }
};
VCL_IMPLEMENT_CLASS(TPenSample)

// One published property of every kind, reached through every getter and setter form.
class TSample : public TComponent {
  VCL_DECLARE_CLASS(TSample, TComponent)
public:
  using TComponent::TComponent;

  Integer GetCount() const { return count_; }
  void SetCount(Integer v) { count_ = v; }
  bool Active = false;
  TShape Shape = shCircle;
  TShapes Shapes{shCircle};
  Byte Level = 0;
  char16_t Letter = u'A';
  Int64 Big = 0;
  double Ratio = 0;
  float Scale = 0;
  TDateTime When = 0;
  Currency Price;
  const String& GetCaption() const { return caption_; }
  void SetCaption(const String& v) { caption_ = v; }
  WideString Title;
  Variant Extra;
  String Hint;
  bool IsHintStored() const { return Hint != "none"; }
  TPenSample* GetPen() const { return pen_.get(); }
  TComponent* Link = nullptr;
  TNotifyEvent FOnChange;

  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Count", &TSample::GetCount, &TSample::SetCount).Default(0);
    P.Property("Active", &TSample::Active, &TSample::Active).Default(false);
    P.Property("Shape", &TSample::Shape, &TSample::Shape).Default(shCircle);
    P.Property("Shapes", &TSample::Shapes, &TSample::Shapes).Default(TShapes{shCircle});
    P.Property(
        "Level", [](const TSample* s) { return s->Level; }, [](TSample* s, Byte v) { s->Level = v; });
    P.Property("Letter", &TSample::Letter, &TSample::Letter);
    P.Property("Big", &TSample::Big, &TSample::Big);
    P.Property("Ratio", &TSample::Ratio, &TSample::Ratio);
    P.Property("Scale", &TSample::Scale, &TSample::Scale);
    P.Property("When", &TSample::When, &TSample::When).AsDateTime();
    P.Property("Price", &TSample::Price, &TSample::Price);
    P.Property("Caption", &TSample::GetCaption, &TSample::SetCaption);
    P.Property("Title", &TSample::Title, &TSample::Title).NoDefault();
    P.Property("Extra", &TSample::Extra, &TSample::Extra);
    P.Property("Hint", &TSample::Hint, &TSample::Hint).Stored(&TSample::IsHintStored);
    P.Property("Pen", &TSample::GetPen);
    P.Property("Link", &TSample::Link, &TSample::Link);
    P.Event("OnChange", &TSample::FOnChange);
  }

private:
  Integer count_ = 0;
  String caption_;
  std::unique_ptr<TPenSample> pen_ = std::make_unique<TPenSample>();
};
VCL_IMPLEMENT_CLASS(TSample)

// Redeclares an inherited property with another default.
class TDerivedSample : public TSample {
  VCL_DECLARE_CLASS(TDerivedSample, TSample)
public:
  using TSample::TSample;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Count", &TSample::GetCount, &TSample::SetCount).Default(5);
  }
};
VCL_IMPLEMENT_CLASS(TDerivedSample)

// Does not offer two of its ancestor's properties.
class TNarrowedSample : public TSample {
  VCL_DECLARE_CLASS(TNarrowedSample, TSample)
public:
  using TSample::TSample;
  static void DescribePublished(TPublishedInfo& P) {
    P.Withdraw("Hint");
    P.Withdraw("letter");
  }
};
VCL_IMPLEMENT_CLASS(TNarrowedSample)

// A root whose published methods events are bound to by name.
class TRootSample : public TComponent {
  VCL_DECLARE_CLASS(TRootSample, TComponent)
public:
  using TComponent::TComponent;
  int clicks = 0;
  TObject* lastSender = nullptr;
  void SampleChanged(TObject* Sender) {
    ++clicks;
    lastSender = Sender;
  }
  void Resized(TObject* Sender, Integer& Width) {}
  static void DescribePublished(TPublishedInfo& P) {
    P.Method("SampleChanged", &TRootSample::SampleChanged);
    P.Method("Resized", &TRootSample::Resized);
  }
};
VCL_IMPLEMENT_CLASS(TRootSample)

class TypInfoTest : public ::testing::Test {
protected:
  TSample sample{nullptr};
};

}  // namespace

TEST(SetOfEnum, MembersAndOperators) {
  constexpr TShapes a{shCircle, shTriangle};
  static_assert(a.Contains(shTriangle) && !a.Contains(shSquare));
  TShapes b;
  EXPECT_TRUE(b.IsEmpty());
  b << shSquare << shTriangle;
  EXPECT_EQ(a + b, (TShapes{shCircle, shSquare, shTriangle}));
  EXPECT_EQ(a - b, TShapes{shCircle});
  EXPECT_EQ(a * b, TShapes{shTriangle});
  b >> shSquare;
  EXPECT_EQ(b, TShapes{shTriangle});
  EXPECT_EQ(a.Bits(), 0b101u);
  EXPECT_EQ(TShapes::FromBits(0b10), TShapes{shSquare});
  EXPECT_THROW(b.Include(static_cast<TShape>(64)), ERangeError);
}

TEST_F(TypInfoTest, EveryKindHasItsTypeAndDeclarationOrder) {
  struct Case {
    const char* name;
    TTypeKind kind;
    const char* type;
  } cases[] = {
      {"Name", tkLString, "String"},      {"Tag", tkInt64, "Int64"},
      {"Count", tkInteger, "Integer"},    {"Active", tkEnumeration, "Boolean"},
      {"Shape", tkEnumeration, "TShape"}, {"Shapes", tkSet, "set of TShape"},
      {"Level", tkInteger, "Byte"},       {"Letter", tkWChar, "WideChar"},
      {"Big", tkInt64, "Int64"},          {"Ratio", tkFloat, "Double"},
      {"Scale", tkFloat, "Single"},       {"When", tkFloat, "TDateTime"},
      {"Price", tkFloat, "Currency"},     {"Caption", tkLString, "String"},
      {"Title", tkWString, "WideString"}, {"Extra", tkVariant, "Variant"},
      {"Hint", tkLString, "String"},      {"Pen", tkClass, "TPenSample"},
      {"Link", tkClass, "TComponent"},    {"OnChange", tkMethod, "void (TObject*)"},
  };
  const auto& list = GetPropList(&sample);
  ASSERT_EQ(list.size(), std::size(cases));
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(list[i]->GetName(), cases[i].name);
    EXPECT_EQ(PropType(&sample, cases[i].name), cases[i].kind);
    EXPECT_EQ(list[i]->GetPropType()->GetName(), cases[i].type);
  }
  EXPECT_TRUE(IsDateTimeType(GetPropInfo(&sample, "When")->GetPropType()));
  EXPECT_FALSE(IsDateTimeType(GetPropInfo(&sample, "Ratio")->GetPropType()));
  EXPECT_EQ(GetPropInfo(&sample, "Price")->GetPropType()->GetFloatType(), ftCurr);
  EXPECT_EQ(GetPropInfo(&sample, "Shapes")->GetPropType()->GetCompType(), TypeInfoOf<TShape>());
  EXPECT_EQ(GetPropInfo(&sample, "OnChange")->GetPropType()->GetSignature(), &typeid(void(TObject*)));
}

// A set type shows its own name where its alias is named, else that of its element.
TEST(SetOfEnum, ANamedSetTypeShowsItsName) {
  EXPECT_EQ(TypeInfoOf<TTools>()->GetName(), "TTools");
  EXPECT_EQ(TypeInfoOf<TTools>()->GetKind(), tkSet);
  EXPECT_EQ(TypeInfoOf<TTools>()->GetCompType(), TypeInfoOf<TTool>());
  EXPECT_EQ(TypeInfoOf<TShapes>()->GetName(), "set of TShape");
}

TEST_F(TypInfoTest, LookupIgnoresCaseAndReportsAbsence) {
  EXPECT_EQ(GetPropInfo(&sample, "cApTiOn"), GetPropInfo(TSample::StaticClass(), "Caption"));
  EXPECT_EQ(GetPropInfo(&sample, "Nope"), nullptr);
  EXPECT_TRUE(IsPublishedProp(&sample, "onchange"));
  EXPECT_FALSE(IsPublishedProp(TComponent::StaticClass(), "Caption"));
  EXPECT_RAISES(GetOrdProp(&sample, "Nope"), EPropertyError, "Property Nope does not exist");
}

TEST_F(TypInfoTest, OrdinalValuesRoundTripByName) {
  struct Case {
    const char* name;
    Int64 value;
  } cases[] = {
      {"Count", -7},  {"Active", 1},      {"Shape", shTriangle},   {"Shapes", 0b110},
      {"Level", 255}, {"Letter", 0x4E2D}, {"Big", Int64{1} << 40}, {"Tag", -5},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    SetOrdProp(&sample, c.name, c.value);
    EXPECT_EQ(GetOrdProp(&sample, c.name), c.value);
  }
  EXPECT_EQ(sample.GetCount(), -7);
  EXPECT_TRUE(sample.Active);
  EXPECT_EQ(sample.Shape, shTriangle);
  EXPECT_EQ(sample.Shapes, (TShapes{shSquare, shTriangle}));
  EXPECT_EQ(sample.Letter, u'\u4E2D');
  EXPECT_EQ(sample.GetTag(), -5);
  EXPECT_EQ(GetInt64Prop(&sample, "Big"), Int64{1} << 40);
}

TEST_F(TypInfoTest, OrdinalsOutsideTheirRangeAreRejectedAndLeaveTheValue) {
  struct Case {
    const char* name;
    Int64 value;
  } cases[] = {
      {"Level", 256},
      {"Level", -1},
      {"Active", 2},
      {"Shape", 3},
      {"Shape", -1},
      {"Shapes", 0b1000},
      {"Count", Int64{1} << 31},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.value);
    Int64 before = GetOrdProp(&sample, c.name);
    EXPECT_RAISES(SetOrdProp(&sample, c.name, c.value), EPropertyConvertError,
                  "Value " + std::to_string(c.value) + " is out of range for property " + c.name);
    EXPECT_EQ(GetOrdProp(&sample, c.name), before);
  }
}

TEST_F(TypInfoTest, FloatsDatesAndCurrency) {
  SetFloatProp(&sample, "Ratio", 2.5);
  SetFloatProp(&sample, "When", 45000.75);
  SetFloatProp(&sample, "Price", 12.34565);
  EXPECT_EQ(sample.Ratio, 2.5);
  EXPECT_EQ(sample.When, 45000.75);
  EXPECT_EQ(sample.Price.GetRaw(), 123456);  // rounded half to even at four decimals
  EXPECT_DOUBLE_EQ(GetFloatProp(&sample, "Price"), 12.3456);
}

// A finite value a single cannot hold would become infinity; infinity itself stays.
TEST_F(TypInfoTest, SinglesOutsideTheirRangeAreRejectedAndLeaveTheValue) {
  SetFloatProp(&sample, "Scale", 1.5);
  for (double value : {1e39, -1e300}) {
    EXPECT_RAISES(SetFloatProp(&sample, "Scale", value), EPropertyConvertError,
                  (value > 0 ? "Value 1e+39" : "Value -1e+300") + String(" is out of range for property Scale"))
        << value;
    EXPECT_EQ(sample.Scale, 1.5f);
  }
  SetFloatProp(&sample, "Scale", HUGE_VAL);
  EXPECT_EQ(sample.Scale, HUGE_VALF);
}

TEST_F(TypInfoTest, StringsConvertBetweenUtf8AndUtf16) {
  SetStrProp(&sample, "Caption", "订单 Orders");
  EXPECT_EQ(sample.GetCaption(), "订单 Orders");
  EXPECT_EQ(GetWideStrProp(&sample, "Caption"), u"订单 Orders");
  SetStrProp(&sample, "Title", "标题");
  EXPECT_EQ(sample.Title, u"标题");
  SetWideStrProp(&sample, "Title", u"Ti");
  EXPECT_EQ(GetStrProp(&sample, "Title"), "Ti");
}

TEST_F(TypInfoTest, ObjectsAndReferences) {
  EXPECT_EQ(GetObjectProp(&sample, "Pen"), sample.GetPen());
  TSample other(nullptr);
  SetObjectProp(&sample, "Link", &other);
  EXPECT_EQ(sample.Link, &other);
  TPenSample pen;
  EXPECT_THROW(SetObjectProp(&sample, "Link", &pen), EPropertyConvertError);
  EXPECT_EQ(sample.Link, &other);
  SetObjectProp(&sample, "Link", nullptr);
  EXPECT_EQ(sample.Link, nullptr);
  EXPECT_RAISES(SetObjectProp(&sample, "Pen", &pen), EPropertyError, "Property Pen is read-only");
  // Nested properties of a sub-object are reached through the sub-object.
  SetOrdProp(GetObjectProp(&sample, "Pen"), "Width", 3);
  EXPECT_EQ(sample.GetPen()->Width, 3);
}

TEST_F(TypInfoTest, AccessOfTheWrongKindIsRejected) {
  auto expectInvalid = [](auto&& call) { EXPECT_RAISES(call(), EPropertyConvertError, "Invalid property value"); };
  expectInvalid([&] { GetStrProp(&sample, "Count"); });
  expectInvalid([&] { SetOrdProp(&sample, "Caption", 1); });
  expectInvalid([&] { GetFloatProp(&sample, "Shape"); });
  expectInvalid([&] { GetObjectProp(&sample, "Ratio"); });
  expectInvalid([&] { GetMethodProp(&sample, "Caption"); });
  expectInvalid([&] { SetPropValue(&sample, "OnChange", Variant(1)); });
  TPenSample pen;
  EXPECT_THROW(GetOrdProp(&pen, GetPropInfo(&sample, "Count")), EPropertyError);
}

TEST_F(TypInfoTest, EnumerationNames) {
  const TTypeInfo* shape = TypeInfoOf<TShape>();
  EXPECT_EQ(GetEnumName(shape, shSquare), "shSquare");
  EXPECT_EQ(GetEnumName(TypeInfoOf<bool>(), 1), "True");
  EXPECT_THROW(GetEnumName(shape, 3), ERangeError);
  struct Case {
    const TTypeInfo* type;
    const char* name;
    Int64 value;
  } cases[] = {
      {shape, "shTriangle", 2}, {shape, "SHTRIANGLE", 2},         {shape, "shHexagon", -1},
      {shape, "", -1},          {TypeInfoOf<bool>(), "false", 0}, {TypeInfoOf<bool>(), "TRUE", 1},
  };
  for (auto c : cases) EXPECT_EQ(GetEnumValue(c.type, c.name), c.value) << c.name;
  EXPECT_EQ(GetEnumValue(TypeInfoOf<Integer>(), "12"), 12);
  EXPECT_EQ(GetEnumValue(TypeInfoOf<Integer>(), "12x"), -1);
  EXPECT_EQ(GetEnumName(TypeInfoOf<Integer>(), -3), "-3");

  SetEnumProp(&sample, "Shape", "shsquare");
  EXPECT_EQ(sample.Shape, shSquare);
  EXPECT_EQ(GetEnumProp(&sample, "Shape"), "shSquare");
  EXPECT_EQ(GetEnumProp(&sample, "Active"), "False");
  EXPECT_RAISES(SetEnumProp(&sample, "Shape", "shHexagon"), EPropertyConvertError,
                "Invalid property element: shHexagon");
}

TEST_F(TypInfoTest, SetText) {
  const TPropInfo* shapes = GetPropInfo(&sample, "Shapes");
  EXPECT_EQ(SetToString(shapes, 0b101, true), "[shCircle,shTriangle]");
  EXPECT_EQ(SetToString(shapes, 0b101), "shCircle,shTriangle");
  EXPECT_EQ(SetToString(shapes, 0, true), "[]");
  struct Good {
    const char* text;
    Int64 bits;
  } good[] = {
      {"[shCircle,shTriangle]", 0b101}, {" [ shTriangle , shcircle ] ", 0b101}, {"shSquare", 0b010}, {"[]", 0}, {"", 0},
  };
  for (auto g : good) EXPECT_EQ(StringToSet(shapes, g.text), g.bits) << g.text;
  struct Bad {
    const char* text;
    const char* element;
  } bad[] = {
      {"[shCircle,shHexagon]", "shHexagon"},
      {"[shCircle,,shSquare]", ""},
      {"[shCircle,]", ""},
      {"[shCircle", "[shCircle"},
  };
  for (auto b : bad) {
    EXPECT_RAISES(StringToSet(shapes, b.text), EPropertyConvertError, String("Invalid property element: ") + b.element)
        << b.text;
  }
  SetSetProp(&sample, "Shapes", "[shSquare]");
  EXPECT_EQ(sample.Shapes, TShapes{shSquare});
  EXPECT_EQ(GetSetProp(&sample, "Shapes", true), "[shSquare]");
}

TEST_F(TypInfoTest, VariantValuesUseNamesForEnumerationsAndSets) {
  sample.Shape = shTriangle;
  sample.Shapes = {shCircle, shSquare};
  sample.Active = true;
  sample.When = 45000.5;
  sample.Price = Currency::FromRaw(15000);
  EXPECT_EQ(GetPropValue(&sample, "Shape").AsString(), "shTriangle");
  EXPECT_EQ(GetPropValue(&sample, "Shapes").AsString(), "shCircle,shSquare");
  EXPECT_EQ(VarType(GetPropValue(&sample, "Active")), varBoolean);
  EXPECT_EQ(VarType(GetPropValue(&sample, "When")), varDate);
  EXPECT_EQ(VarType(GetPropValue(&sample, "Price")), varCurrency);
  EXPECT_EQ(GetPropValue(&sample, "Price").AsCurrency().GetRaw(), 15000);

  SetPropValue(&sample, "Shape", Variant("SHSQUARE"));
  SetPropValue(&sample, "Shapes", Variant("[shTriangle]"));
  SetPropValue(&sample, "Active", Variant(false));
  SetPropValue(&sample, "Count", Variant(12));
  SetPropValue(&sample, "Caption", Variant(u"wide"));
  SetVariantProp(&sample, "Extra", Variant(3.5));
  EXPECT_EQ(sample.Shape, shSquare);
  EXPECT_EQ(sample.Shapes, TShapes{shTriangle});
  EXPECT_FALSE(sample.Active);
  EXPECT_EQ(sample.GetCount(), 12);
  EXPECT_EQ(sample.GetCaption(), "wide");
  EXPECT_EQ(GetVariantProp(&sample, "Extra").AsDouble(), 3.5);
  EXPECT_THROW(SetPropValue(&sample, "Shape", Variant("shHexagon")), EPropertyConvertError);
}

TEST_F(TypInfoTest, DefaultsAndStoredRules) {
  struct Case {
    const char* name;
    bool isDefault;
  } fresh[] = {
      {"Count", true},  {"Active", true}, {"Shape", true},    {"Shapes", true},
      {"Level", false},  // an ordinal without a default is always written
      {"Ratio", true},  {"When", true},   {"Price", true},    {"Caption", true},
      {"Title", false},  // NoDefault: written even when empty
      {"Extra", true},  {"Link", true},   {"OnChange", true}, {"Tag", true},
  };
  for (auto c : fresh) EXPECT_EQ(IsDefaultPropValue(&sample, GetPropInfo(&sample, c.name)), c.isDefault) << c.name;

  sample.SetCount(1);
  sample.Shapes = {};
  sample.Ratio = 0.5;
  sample.SetCaption("x");
  sample.Extra = Variant(1);
  sample.FOnChange = TNotifyEvent::FromFunction([](TObject*) {});
  for (const char* name : {"Count", "Shapes", "Ratio", "Caption", "Extra", "OnChange"})
    EXPECT_FALSE(IsDefaultPropValue(&sample, GetPropInfo(&sample, name))) << name;

  EXPECT_FALSE(IsStoredProp(&sample, GetPropInfo(&sample, "Name")));
  EXPECT_TRUE(IsStoredProp(&sample, GetPropInfo(&sample, "Hint")));
  sample.Hint = "none";
  EXPECT_FALSE(IsStoredProp(&sample, GetPropInfo(&sample, "Hint")));
  EXPECT_TRUE(IsStoredProp(&sample, GetPropInfo(&sample, "Count")));
}

TEST_F(TypInfoTest, RedeclaredPropertyKeepsItsPlaceWithTheNewDefault) {
  TDerivedSample derived(nullptr);
  const auto& base = GetPropList(TSample::StaticClass());
  const auto& list = GetPropList(&derived);
  ASSERT_EQ(list.size(), base.size());
  EXPECT_EQ(list[2]->GetName(), "Count");
  EXPECT_NE(list[2], base[2]);
  EXPECT_FALSE(IsDefaultPropValue(&derived, list[2]));
  derived.SetCount(5);
  EXPECT_TRUE(IsDefaultPropValue(&derived, list[2]));
  EXPECT_FALSE(IsDefaultPropValue(&derived, base[2]));
}

TEST_F(TypInfoTest, AWithdrawnPropertyIsNeitherListedNorSetByName) {
  TNarrowedSample narrowed(nullptr);
  const auto& base = GetPropList(TSample::StaticClass());
  const auto& list = GetPropList(&narrowed);
  ASSERT_EQ(list.size(), base.size() - 2);
  for (const char* name : {"Hint", "Letter"}) {
    EXPECT_FALSE(IsPublishedProp(&narrowed, name)) << name;
    EXPECT_TRUE(PublishedInfoOf(narrowed.ClassType()).IsWithdrawn(name)) << name;
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](const TPropInfo* p) { return p->GetName() == name; }), 0);
  }
  EXPECT_RAISES(SetStrProp(&narrowed, "Hint", "x"), EPropertyError, "Property Hint does not exist");
  EXPECT_EQ(narrowed.Hint, "");
  EXPECT_TRUE(IsPublishedProp(&sample, "Hint")) << "the ancestor still offers it";
  EXPECT_FALSE(PublishedInfoOf(sample.ClassType()).IsWithdrawn("Hint"));
}

TEST_F(TypInfoTest, EventsBindToPublishedMethodsByName) {
  TRootSample root(nullptr);
  const TMethodInfo* changed = FindPublishedMethod(root.ClassType(), "samplechanged");
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(FindPublishedMethod(root.ClassType(), "Missing"), nullptr);

  SetMethodProp(&sample, "OnChange", TMethod(&root, changed));
  sample.FOnChange(&sample);
  EXPECT_EQ(root.clicks, 1);
  EXPECT_EQ(root.lastSender, &sample);

  TMethod bound = GetMethodProp(&sample, "OnChange");
  EXPECT_EQ(bound, TMethod(&root, changed));
  EXPECT_EQ(bound.GetData(), static_cast<void*>(&root));
  EXPECT_EQ(MethodName(&root, bound), "SampleChanged");
  TRootSample otherRoot(nullptr);
  EXPECT_EQ(MethodName(&otherRoot, bound), "");
  EXPECT_NE(bound, TMethod(&otherRoot, changed));

  const TMethodInfo* resized = FindPublishedMethod(root.ClassType(), "Resized");
  EXPECT_RAISES(SetMethodProp(&sample, "OnChange", TMethod(&root, resized)), EPropertyError,
                "Method Resized does not match the signature of event OnChange");
  EXPECT_EQ(GetMethodProp(&sample, "OnChange"), bound);  // unchanged

  SetMethodProp(&sample, "OnChange", TMethod());
  EXPECT_FALSE(sample.FOnChange.Assigned());
  EXPECT_EQ(MethodName(&root, GetMethodProp(&sample, "OnChange")), "");
  sample.FOnChange = TNotifyEvent::FromFunction([](TObject*) {}, &root);
  EXPECT_EQ(MethodName(&root, GetMethodProp(&sample, "OnChange")), "");
  EXPECT_THROW(TMethod(&sample, changed), EInvalidCast);  // not an instance of the root class
}
