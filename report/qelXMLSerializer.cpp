#include "report/qelXMLSerializer.h"

#include <cmath>

#include "platform/classes/Classes.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/qelRes.h"
#include "report/qelUtils.h"
#include "report/qelClassMemo.h"
#include "report/qelClassReport.h"

namespace {

constexpr double kFloatTolerance = 1e-6;

bool IsOrdinalKind(TTypeKind kind) {
  return kind == tkInteger || kind == tkChar || kind == tkEnumeration || kind == tkSet || kind == tkWChar ||
         kind == tkInt64;
}

String OrdinalText(TObject* obj, const TPropInfo* prop) {
  Int64 value = GetOrdProp(obj, prop);
  if (prop->GetPropType()->GetKind() == tkEnumeration) return GetEnumName(prop->GetPropType(), value);
  return IntToStr(value);
}

// A string list's text without its one trailing line break.
String ListText(TStrings* list) {
  String text = list->GetText();
  if (text.ends_with("\r\n")) text.resize(text.size() - 2);
  return text;
}

// An attribute value kept in the system code page, as wide text.
WideString AnsiValueToWide(const String& value) { return Utf8ToWide(Ansi936ToUtf8(UnescapeXML(value))); }

String MemoTextUtf8(IqelMemoText* memo) {
  String text = WideToUtf8(memo->GetMemoText());
  if (text.ends_with("\r\n")) text.resize(text.size() - 2);
  return text;
}

// Attribute text scanned name by name: spaces skipped, the name up to "=", the value between
// the next two double quotes.
template <class F>
void ForEachAttribute(const String& text, F&& apply) {
  size_t i = 0;
  const size_t n = text.size();
  for (;;) {
    while (i < n && text[i] == ' ') ++i;
    size_t eq = text.find('=', i);
    if (eq == String::npos) return;
    String name = TrimRight(text.substr(i, eq - i));
    if (name.empty()) return;
    size_t open = text.find('"', eq + 1);
    if (open == String::npos) return;
    size_t close = text.find('"', open + 1);
    if (close == String::npos) return;
    apply(name, text.substr(open + 1, close - open - 1));
    i = close + 1;
  }
}

// The data an object stores through DefineProperties, as the platform's writer writes it.
String DefinedData(TPersistent* obj, TComponent* root) { return TWriter().WriteDefinedProperties(obj, root); }

Cardinal DataCRC32(const String& data) {
  TStringStream stream(data);
  return StreamCRC32(&stream);
}

// A text object: a memo view is told by its run-time class, far cheaper than the C++ run-time's
// search of the class graph for the interface, which only other kinds of object need.
IqelMemoText* MemoTextOf(TPersistent* Target) {
  if (auto* memo = ClassCast<TqelCustomMemoView>(Target)) return memo;
  return dynamic_cast<IqelMemoText*>(Target);
}

bool IsReportObjectClass(TClass cls) { return cls && cls->InheritsFrom(TqelComponent::StaticClass()); }

}  // namespace

TqelXMLSerializer::TqelXMLSerializer(TStream* Stream) : errors_(std::make_unique<TStringList>()), stream_(Stream) {
  errors_->SetSorted(true);
  errors_->SetDuplicates(dupIgnore);
}

TqelXMLSerializer::~TqelXMLSerializer() = default;

// ---------------------------------------------------------------------------------------------
// Writing

String TqelXMLSerializer::PropsToText(TPersistent* Obj, const String& Prefix, TPersistent* Base) {
  auto* component = dynamic_cast<TqelComponent*>(Obj);
  const bool wasWriting = component && component->IsWriting();
  if (component) component->SetWriting(true);
  // A value that cannot be written (a variant array has no text) ends the write, not the flag.
  auto restore = Finally([component, wasWriting] {
    if (component) component->SetWriting(wasWriting);
  });
  if (!Base && onGetAncestor_ && component) Base = onGetAncestor_(component->GetName());
  // A component's name is the element's "Name" attribute, written apart.
  const bool isComponent = dynamic_cast<TComponent*>(Obj) != nullptr;
  String text;
  for (const TPropInfo* prop : GetPropList(Obj)) {
    if (!IsStoredProp(Obj, prop) || (isComponent && SameText(prop->GetName(), "Name"))) continue;
    text += PropText(Obj, prop, Prefix, Base);
  }
  if (auto* memo = dynamic_cast<IqelMemoText*>(Obj)) {
    auto* baseMemo = dynamic_cast<IqelMemoText*>(Base);
    if (!baseMemo || baseMemo->GetMemoText() != memo->GetMemoText())
      text += " " + Prefix + "Text=\"" + EscapeXML(MemoTextUtf8(memo)) + "\"";
  }
  // Last the data the object defines itself, unless the base has the same.
  String data = DefinedData(Obj, owner_);
  if (!data.empty() && !(Base && DataCRC32(DefinedData(Base, owner_)) == DataCRC32(data))) {
    TStringStream stream(data);
    text += " " + Prefix + "PropData=\"" + StreamToHex(&stream) + "\"";
  }
  return text;
}

String TqelXMLSerializer::PropText(TPersistent* Obj, const TPropInfo* Prop, const String& Prefix, TPersistent* Base) {
  const TTypeKind kind = Prop->GetPropType()->GetKind();
  const bool always = serializeDefaultValues_;
  auto attr = [&](const String& name, const String& value) { return " " + Prefix + name + "=\"" + value + "\""; };
  if (IsOrdinalKind(kind)) {
    bool differs = Base ? GetOrdProp(Base, Prop) != GetOrdProp(Obj, Prop) : !IsDefaultPropValue(Obj, Prop);
    return always || differs ? attr(Prop->GetName(), OrdinalText(Obj, Prop)) : String();
  }
  switch (kind) {
    case tkFloat: {
      double value = GetFloatProp(Obj, Prop);
      bool differs = !Base || std::fabs(GetFloatProp(Base, Prop) - value) >= kFloatTolerance;
      return always || differs ? attr(Prop->GetName(), FloatToStr(value)) : String();
    }
    case tkString:
    case tkLString:
    case tkWString: {
      String value = GetStrProp(Obj, Prop);
      bool differs = Base ? GetStrProp(Base, Prop) != value : !value.empty();
      return always || differs ? attr(Prop->GetName(), EscapeXML(value)) : String();
    }
    case tkVariant: {
      Variant value = GetVariantProp(Obj, Prop);
      bool differs = !Base || !VarSameValue(GetVariantProp(Base, Prop), value);
      return always || differs ? attr(Prop->GetName(), EscapeXML(VarToStr(value))) : String();
    }
    case tkClass: break;
    default: return String();
  }
  TObject* value = GetObjectProp(Obj, Prop);
  TObject* baseValue = Base ? GetObjectProp(Base, Prop) : nullptr;
  if (Prop->GetPropType()->GetClassType()->InheritsFrom(TComponent::StaticClass())) {
    auto* ref = static_cast<TComponent*>(value);
    auto* baseRef = static_cast<TComponent*>(baseValue);
    bool differs = Base ? (!ref != !baseRef) || (ref && !SameText(ref->GetName(), baseRef->GetName())) : ref != nullptr;
    if (!differs) return String();
    return attr(Prop->GetName(), ref ? GetComponentFullName(owner_, ref) : String("nil"));
  }
  if (auto* list = dynamic_cast<TStrings*>(value)) {
    auto* baseList = dynamic_cast<TStrings*>(baseValue);
    if (Base && baseList && ListText(baseList) == ListText(list)) return String();
    return attr(Prop->GetName() + ".Text", EscapeXML(ListText(list)));
  }
  // A text object's lines are its "Text" attribute, written apart.
  if (dynamic_cast<TWideStrings*>(value)) return String();
  if (auto* sub = dynamic_cast<TPersistent*>(value))
    return PropsToText(sub, Prefix + Prop->GetName() + ".", dynamic_cast<TPersistent*>(baseValue));
  return String();
}

String TqelXMLSerializer::ObjectText(TPersistent* Obj) { return Obj->ClassName() + PropsToText(Obj, "", nullptr); }

void TqelXMLSerializer::WriteShortTag(TqelComponent* Obj) {
  String tag = "<" + ObjectText(Obj) + "/>";
  stream_->WriteBuffer(tag.data(), static_cast<Integer>(tag.size()));
}

void TqelXMLSerializer::WriteTree(TqelComponent* Obj, bool WriteChildren, TqelXMLItem* Item) {
  if (!owner_) owner_ = Obj;
  if (Item) {
    WriteElement(Obj, WriteChildren, Item, true);
    return;
  }
  TqelXMLDocument doc;
  doc.SetAutoIndent(true);
  WriteElement(Obj, WriteChildren, doc.GetRoot(), true);
  doc.WriteStream(stream_);
}

void TqelXMLSerializer::WriteElement(TqelComponent* Obj, bool WriteChildren, TqelXMLItem* Item, bool IsRoot) {
  Item->SetName(Obj->IsAncestor() ? String("inherited") : Obj->ClassName());
  String text = PropsToText(Obj, "", nullptr);
  if (!IsRoot) text = " Name=\"" + Obj->GetName() + "\"" + text;
  Item->SetText(text);
  if (!WriteChildren) return;
  for (TqelComponent* child : Obj->GetObjects()) WriteElement(child, true, Item->AddChild(), false);
}

// ---------------------------------------------------------------------------------------------
// Reading

void TqelXMLSerializer::TextToProps(const String& Text, TPersistent* Obj) {
  ForEachAttribute(
      Text, [&](const String& name, const String& value) { Guarded([&] { ApplyAttribute(Obj, name, value); }); });
}

template <class F>
void TqelXMLSerializer::Guarded(F&& Apply) {
  try {
    Apply();
  } catch (const TqelInvalidLengthException& e) {
    // A length that cannot be drawn makes the file malformed; the object keeps its own value.
    lengthRefused_ = true;
    errors_->Add(TqelInvalidXMLException().GetMessage());
    errors_->Add(e.GetMessage());
  } catch (const Exception& e) {
    errors_->Add(e.GetMessage());
  }
}

// "Font.Style": every part but the last names a published object property; Name is left with
// the last part. nullptr when a part names none.
TPersistent* TqelXMLSerializer::AttributeTarget(TPersistent* Obj, String& Name, std::vector<const TPropInfo*>* Path) {
  TPersistent* target = Obj;
  for (size_t dot = Name.find('.'); dot != String::npos; dot = Name.find('.')) {
    const TPropInfo* prop = GetPropInfo(target, Name.substr(0, dot));
    if (!prop || prop->GetPropType()->GetKind() != tkClass) return nullptr;
    target = ClassCast<TPersistent>(GetObjectProp(target, prop));
    if (!target) return nullptr;
    if (Path) Path->push_back(prop);
    Name.erase(0, dot + 1);
  }
  return target;
}

TqelXMLSerializer::TAttributeKind TqelXMLSerializer::KindOf(TPersistent* Target, const String& Name,
                                                            TqelComponent** Component, IqelMemoText** Memo) {
  // The names are looked at before the casts: a cast to an interface searches the whole class
  // graph, and every attribute of every object read passes here.
  if (Name.size() == 1 && String("ltwh").find(Name[0]) != String::npos &&
      (*Component = ClassCast<TqelComponent>(Target)))
    return akBound;
  if ((Name == "u" || Name == "Text" || Name == "x") && (*Memo = MemoTextOf(Target)))
    return Name == "x" ? akAnsiMemoText : akMemoText;
  if (Name == "Text" && dynamic_cast<TStrings*>(Target)) return akListText;
  if (Name == "Text" && dynamic_cast<TWideStrings*>(Target)) return akWideListText;
  if (Name == "PropData") return akPropData;
  if (Name == "Name" && ClassCast<TqelReport>(Target)) return akIgnored;
  return akProperty;
}

void TqelXMLSerializer::ApplyAttribute(TPersistent* Obj, const String& Name, const String& Value) {
  String name = Name;
  TPersistent* target = AttributeTarget(Obj, name, nullptr);
  if (!target) return;
  TqelComponent* component = nullptr;
  IqelMemoText* memo = nullptr;
  switch (KindOf(target, name, &component, &memo)) {
    case akBound: {
      const double value = StrToFloatAny(Value);
      switch (name[0]) {
        case 'l': component->SetLeft(value); break;
        case 't': component->SetTop(value); break;
        case 'w': component->SetWidth(value); break;
        default: component->SetHeight(value); break;
      }
      break;
    }
    case akMemoText: memo->SetMemoText(Utf8ToWide(UnescapeXML(Value))); break;
    case akAnsiMemoText: memo->SetMemoText(AnsiValueToWide(Value)); break;
    case akListText: dynamic_cast<TStrings*>(target)->SetText(UnescapeXML(Value)); break;
    case akWideListText: dynamic_cast<TWideStrings*>(target)->SetText(AnsiValueToWide(Value)); break;
    case akPropData: ReadDefinedData(target, Value); break;
    case akIgnored: break;
    case akProperty:
      if (const TPropInfo* prop = GetPropInfo(target, name); prop && prop->IsWritable())
        ApplyProperty(target, prop, Value);
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Attribute plans

TqelAttributePlan TqelXMLSerializer::PlanAttributes(TPersistent* Sample, const String& Text) {
  TqelAttributePlan plan;
  ForEachAttribute(Text, [&](const String& name, const String& value) {
    TqelAttributePlan::TAttribute& attribute = plan.attributes_.emplace_back();
    attribute.Name = name;
    attribute.Value = value;
    String last = name;
    TPersistent* target = Sample ? AttributeTarget(Sample, last, &attribute.Path) : nullptr;
    TqelComponent* component = nullptr;
    IqelMemoText* memo = nullptr;
    const TPropInfo* prop =
        target && KindOf(target, last, &component, &memo) == akProperty ? GetPropInfo(target, last) : nullptr;
    if (!prop || !prop->IsWritable()) return;
    attribute.Prop = prop;
    attribute.TargetClass = target->ClassType();
    attribute.Converted = ConvertedValue(prop, value);
  });
  return plan;
}

void TqelXMLSerializer::ApplyPlan(const TqelAttributePlan& Plan, TPersistent* Obj) {
  for (const TqelAttributePlan::TAttribute& attribute : Plan.attributes_)
    Guarded([&] {
      TPersistent* target = attribute.Prop ? Obj : nullptr;
      for (size_t i = 0; target && i < attribute.Path.size(); ++i)
        target = ClassCast<TPersistent>(GetObjectProp(target, attribute.Path[i]));
      // An object whose parts are not those of the sample is read by name.
      if (!target || target->ClassType() != attribute.TargetClass)
        ApplyAttribute(Obj, attribute.Name, attribute.Value);
      else if (attribute.Converted.index() != 0)
        SetConverted(target, attribute.Prop, attribute.Converted);
      else
        ApplyProperty(target, attribute.Prop, attribute.Value);
    });
}

TqelAttributePlan::TValue TqelXMLSerializer::ConvertedValue(const TPropInfo* Prop, const String& Value) {
  try {
    switch (Prop->GetPropType()->GetKind()) {
      case tkEnumeration: {
        Integer number;
        if (TryStrToInt(Value, number)) return Int64(number);
        const Int64 ordinal = GetEnumValue(Prop->GetPropType(), Value);
        return ordinal < 0 ? TqelAttributePlan::TValue() : ordinal;
      }
      case tkFloat: return double(StrToFloatAny(Value));
      case tkString:
      case tkLString:
      case tkWString: return UnescapeXML(Value);
      case tkInteger:
      case tkChar:
      case tkSet:
      case tkWChar: return Int64(StrToInt(Value));
      case tkInt64: return StrToInt64(Value);
      default: return {};
    }
  } catch (const Exception&) {
    return {};
  }
}

void TqelXMLSerializer::SetConverted(TPersistent* Obj, const TPropInfo* Prop, const TqelAttributePlan::TValue& Value) {
  if (auto* ordinal = std::get_if<Int64>(&Value))
    SetOrdProp(Obj, Prop, *ordinal);
  else if (auto* real = std::get_if<double>(&Value))
    SetFloatProp(Obj, Prop, *real);
  else if (auto* text = std::get_if<String>(&Value))
    SetStrProp(Obj, Prop, *text);
}

void TqelXMLSerializer::ReadDefinedData(TPersistent* Obj, const String& Hex) {
  TStringStream stream;
  HexToStream(Hex, &stream);
  try {
    TReader(stream.GetDataString()).ReadDefinedProperties(Obj, owner_);
  } catch (const Exception&) {
    // What was read stays; the rest of the data is given up, as a damaged block would be.
  }
}

void TqelXMLSerializer::ApplyProperty(TPersistent* Obj, const TPropInfo* Prop, const String& Value) {
  switch (Prop->GetPropType()->GetKind()) {
    case tkEnumeration: {
      Integer number;
      // Numbers are checked against the type's range by the property.
      if (TryStrToInt(Value, number))
        SetOrdProp(Obj, Prop, number);
      else
        SetEnumProp(Obj, Prop, Value);
      break;
    }
    case tkFloat: SetFloatProp(Obj, Prop, StrToFloatAny(Value)); break;
    case tkString:
    case tkLString:
    case tkWString: SetStrProp(Obj, Prop, UnescapeXML(Value)); break;
    case tkClass:
      if (Prop->GetPropType()->GetClassType()->InheritsFrom(TComponent::StaticClass())) AddFixup(Obj, Prop, Value);
      break;
    case tkVariant: SetVariantProp(Obj, Prop, Variant(UnescapeXML(Value))); break;
    case tkInteger:
    case tkChar:
    case tkSet:
    case tkWChar: SetOrdProp(Obj, Prop, StrToInt(Value)); break;
    case tkInt64: SetOrdProp(Obj, Prop, StrToInt64(Value)); break;
    default: break;
  }
}

void TqelXMLSerializer::ReadTree(TqelComponent* Obj, TqelXMLItem* Item) {
  if (!owner_) owner_ = Obj;
  std::unique_ptr<TqelXMLDocument> doc;
  if (!Item) {
    doc = std::make_unique<TqelXMLDocument>();
    doc->ReadStream(stream_, false);
    Item = doc->GetRoot();
  }
  std::vector<TqelComponent*> read;
  ReadElement(Item, Obj, nullptr, read);
  ResolveFixups();
  for (TqelComponent* object : read) {
    object->SetLoading(false);
    if (!ClassCast<TqelReport>(object)) object->Loaded();
  }
}

void TqelXMLSerializer::ReadElement(TqelXMLItem* Item, TqelComponent* Obj, TqelComponent* Parent,
                                    std::vector<TqelComponent*>& Read) {
  const String& className = Item->GetName();
  const bool inherited = SameText(className, "inherited");
  TClass cls = inherited ? nullptr : GetClass(className);
  if (!inherited && !IsReportObjectClass(cls)) {
    errors_->Add(Resources()->GetText("xrCantFindClass") + " " + className);
    return;
  }
  if (!Obj) {
    String name;
    try {
      name = Item->GetAttr("Name");
    } catch (const Exception& e) {
      // A malformed character reference in the name: the element is skipped, the load goes on.
      errors_->Add(e.GetMessage());
      return;
    }
    Obj = dynamic_cast<TqelComponent*>(owner_->FindComponent(name));
    if (!Obj && inherited) return;
    if (!Obj) {
      try {
        Obj = As<TqelComponent>(cls->Create(Parent));
      } catch (const Exception& e) {
        errors_->Add(e.GetMessage());
        return;
      }
    }
  }
  Obj->SetLoading(true);
  TextToProps(Item->GetText(), Obj);
  Read.push_back(Obj);
  for (Integer i = 0; i < Item->GetChildCount(); ++i) ReadElement(Item->ChildAt(i), nullptr, Obj, Read);
}

// The class an object text names and the attribute text after it; an unknown class raises
// EClassNotFound. nullptr for an empty text.
TClass TqelXMLSerializer::ClassOfText(const String& Text, String& Attributes) {
  String text = Trim(Text);
  if (text.empty()) return nullptr;
  const size_t space = text.find(' ');
  String className = text.substr(0, space);
  TClass cls = FindClass(className);
  if (!IsReportObjectClass(cls)) throw EClassNotFound("Class " + className + " not found");
  Attributes = space == String::npos ? String() : text.substr(space);
  return cls;
}

TqelComponent* TqelXMLSerializer::NewObject(TqelComponent* Owner, TClass Class, bool DropReferences,
                                            const std::function<void(TqelComponent*)>& Read) {
  auto* obj = As<TqelComponent>(Class->Create(Owner));
  obj->SetLoading(true);
  {
    auto undo = OnFailure([&] {
      ClearFixups();
      obj->SetLoading(false);
    });
    Read(obj);
  }
  if (DropReferences)
    ClearFixups();
  else
    ResolveFixups();
  obj->SetLoading(false);
  if (!ClassCast<TqelReport>(obj)) obj->Loaded();
  return obj;
}

TqelComponent* TqelXMLSerializer::ObjectFromText(TqelComponent* Owner, const String& Text, bool DropReferences) {
  String attributes;
  TClass cls = ClassOfText(Text, attributes);
  if (!cls) return nullptr;
  return NewObject(Owner, cls, DropReferences, [&](TqelComponent* obj) { TextToProps(attributes, obj); });
}

TqelAttributePlan TqelXMLSerializer::PlanObject(TPersistent* Sample, const String& Text) {
  String attributes;
  TClass cls = ClassOfText(Text, attributes);
  TqelAttributePlan plan = PlanAttributes(Sample && Sample->ClassType() == cls ? Sample : nullptr, attributes);
  plan.class_ = cls;
  return plan;
}

TqelComponent* TqelXMLSerializer::ObjectFromPlan(TqelComponent* Owner, const TqelAttributePlan& Plan,
                                                 const String& Text, bool DropReferences) {
  if (!Plan.class_) return nullptr;
  return NewObject(Owner, Plan.class_, DropReferences, [&](TqelComponent* obj) {
    ApplyPlan(Plan, obj);
    TextToProps(Text, obj);
  });
}

void TqelXMLSerializer::TextToItem(TPersistent* Item, const String& Text) {
  TextToProps(Text, Item);
  ResolveFixups();
}

// ---------------------------------------------------------------------------------------------
// References

void TqelXMLSerializer::AddFixup(TPersistent* Obj, const TPropInfo* Prop, const String& Value) {
  fixups_.push_back({Obj, Prop, Value});
}

TComponent* TqelXMLSerializer::FindReferenced(const String& Name, TClass Wanted) const {
  if (!owner_) return nullptr;
  TComponent* found = owner_->FindObject(Name);
  if (!found) return FindComponentByPath(owner_, Name);
  if (found->InheritsFrom(Wanted)) return found;
  // A report object that the property cannot hold is not the one meant: a data page that a load
  // named "Data" stands beside the form's dataset "Data" that a band refers to.
  TComponent* form = owner_->GetOwner();
  TComponent* outside = form ? form->FindComponent(Name) : nullptr;
  return outside && outside->InheritsFrom(Wanted) ? outside : found;
}

void TqelXMLSerializer::ResolveFixups() {
  std::vector<TqelFixupItem> fixups;
  fixups.swap(fixups_);
  for (const TqelFixupItem& fixup : fixups) {
    try {
      if (TComponent* found = FindReferenced(fixup.Value, fixup.Prop->GetPropType()->GetClassType()))
        SetObjectProp(fixup.Object, fixup.Prop, found);
    } catch (const Exception& e) {
      errors_->Add(e.GetMessage());
    }
  }
}
