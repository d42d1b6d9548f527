#pragma once
// Report XML: one element per report object (named after its class, "inherited" for an object of
// an ancestor report), one attribute per published property that differs from its reference
// (the class default, or a base object such as the ancestor report's). The same attribute syntax
// serves report files, the objects kept in prepared pages and collection items streamed as text.
//
// Reading never stops at a bad attribute or an unknown class: the messages collect in Errors
// (each once) and the caller hands them on; a length that cannot be drawn is also flagged
// (IsLengthRefused) for readers that refuse such a file whole. Only report objects (TqelComponent
// descendants) are ever created from a file; any other class name is "Cannot find class <name>".

#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/StringList.h"
#include "report/qelClassComponents.h"
#include "report/qelXML.h"

class IqelMemoText;

// A pending reference: Object's property Prop names the object Value.
struct TqelFixupItem {
  TPersistent* Object;
  const TPropInfo* Prop;
  String Value;
};

// An object text read once for many objects made from it (the prepared pages make every object
// of a page from its source object's text): its class, and its attributes, each that sets a
// plain property with the property it sets, resolved on the object the text was written from,
// so that putting them on another object of the class looks nothing up by name, and with the
// value converted for it once.
class TqelAttributePlan {
private:
  friend class TqelXMLSerializer;
  // An ordinal, a float or a string property's value; none for what is set from the text alone.
  using TValue = std::variant<std::monostate, Int64, double, String>;
  struct TAttribute {
    String Name, Value;
    std::vector<const TPropInfo*> Path;  // the object properties leading to the target
    TClass TargetClass = nullptr;
    const TPropInfo* Prop = nullptr;  // nullptr: applied by name
    TValue Converted;
  };
  TClass class_ = nullptr;
  std::vector<TAttribute> attributes_;
};

// Given an object's name, the object of an ancestor report it is compared with (or nullptr).
using TqelGetAncestorFunc = std::function<TPersistent*(const String& Name)>;

class TqelXMLSerializer : public TObject {
public:
  // Stream: where WriteTree and WriteShortTag write, and ReadTree reads, when no element is given.
  explicit TqelXMLSerializer(TStream* Stream);
  ~TqelXMLSerializer() override;

  // Writes Obj (and its descendants when WriteChildren) into Item; with no Item, into an
  // indented document saved to the stream.
  void WriteTree(TqelComponent* Obj, bool WriteChildren, TqelXMLItem* Item);
  // Reads an element tree into Obj and its children; with no Item, from the stream.
  void ReadTree(TqelComponent* Obj, TqelXMLItem* Item);
  // The attributes of Obj's stored properties that differ from Base (or from their defaults).
  String PropsToText(TPersistent* Obj, const String& Prefix, TPersistent* Base);
  // Applies attribute text to Obj; a bad attribute adds its message to Errors.
  void TextToProps(const String& Text, TPersistent* Obj);
  // The class name followed by all the object's attributes.
  String ObjectText(TPersistent* Obj);
  // "<" + ObjectText + "/>" to the stream.
  void WriteShortTag(TqelComponent* Obj);
  // A new object, child of Owner, from ObjectText. An unknown class raises EClassNotFound.
  TqelComponent* ObjectFromText(TqelComponent* Owner, const String& Text, bool DropReferences);
  // The plan of ObjectText, resolved on Sample (the object it was written from); an unknown
  // class raises EClassNotFound.
  TqelAttributePlan PlanObject(TPersistent* Sample, const String& Text);
  // A new object, child of Owner, as ObjectFromText makes it from the plan's text followed by the
  // attribute text Text.
  TqelComponent* ObjectFromPlan(TqelComponent* Owner, const TqelAttributePlan& Plan, const String& Text,
                                bool DropReferences);
  // Attribute text applied to a collection item, references resolved at once.
  void TextToItem(TPersistent* Item, const String& Text);

  void AddFixup(TPersistent* Obj, const TPropInfo* Prop, const String& Value);
  // Stores the objects pending references name (those found nowhere are left as they are).
  void ResolveFixups();
  void ClearFixups() { fixups_.clear(); }

  TStringList* GetErrors() const { return errors_.get(); }
  // Whether an attribute was refused as a length that cannot be drawn (a page size, a margin or a
  // frame width); Errors then holds "Invalid file format" and the refusal.
  bool IsLengthRefused() const { return lengthRefused_; }
  TqelComponent* GetOwner() const { return owner_; }
  void SetOwner(TqelComponent* Value) { owner_ = Value; }
  bool IsSerializeDefaultValues() const { return serializeDefaultValues_; }
  void SetSerializeDefaultValues(bool Value) { serializeDefaultValues_ = Value; }
  void SetOnGetAncestor(TqelGetAncestorFunc Value) { onGetAncestor_ = std::move(Value); }

private:
  void WriteElement(TqelComponent* Obj, bool WriteChildren, TqelXMLItem* Item, bool IsRoot);
  void ReadElement(TqelXMLItem* Item, TqelComponent* Obj, TqelComponent* Parent, std::vector<TqelComponent*>& Read);
  String PropText(TPersistent* Obj, const TPropInfo* Prop, const String& Prefix, TPersistent* Base);
  // What an attribute sets on its target.
  enum TAttributeKind {
    akBound,
    akMemoText,
    akAnsiMemoText,
    akListText,
    akWideListText,
    akPropData,
    akIgnored,
    akProperty
  };
  static TPersistent* AttributeTarget(TPersistent* Obj, String& Name, std::vector<const TPropInfo*>* Path);
  // Component or Memo is set to Target for a bound or a memo text.
  static TAttributeKind KindOf(TPersistent* Target, const String& Name, TqelComponent** Component, IqelMemoText** Memo);
  void ApplyAttribute(TPersistent* Obj, const String& Name, const String& Value);
  // A bad attribute adds its message to Errors.
  template <class F>
  void Guarded(F&& Apply);
  static TqelAttributePlan PlanAttributes(TPersistent* Sample, const String& Text);
  void ApplyPlan(const TqelAttributePlan& Plan, TPersistent* Obj);
  static TClass ClassOfText(const String& Text, String& Attributes);
  TqelComponent* NewObject(TqelComponent* Owner, TClass Class, bool DropReferences,
                           const std::function<void(TqelComponent*)>& Read);
  void ApplyProperty(TPersistent* Obj, const TPropInfo* Prop, const String& Value);
  // Value as ApplyProperty sets it on Prop; none for a reference, a variant, or a value that
  // does not convert (applied from the text, which reports the error, every time).
  static TqelAttributePlan::TValue ConvertedValue(const TPropInfo* Prop, const String& Value);
  static void SetConverted(TPersistent* Obj, const TPropInfo* Prop, const TqelAttributePlan::TValue& Value);
  void ReadDefinedData(TPersistent* Obj, const String& Hex);
  TComponent* FindReferenced(const String& Name, TClass Wanted) const;

  std::unique_ptr<TStringList> errors_;
  std::vector<TqelFixupItem> fixups_;
  TqelComponent* owner_ = nullptr;
  bool serializeDefaultValues_ = false;
  bool lengthRefused_ = false;
  TStream* stream_;
  TqelGetAncestorFunc onGetAncestor_;
};
