#include "script/zn_iclassesrtti.h"

#include <algorithm>

#include "platform/classes/Classes.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "script/zn_rttiargs.h"
#include "script/zn_iinterpreter.h"
#include "script/zn_xml.h"

using namespace zn_rtti;

Variant ZnConstructNamed(TznMethodHelper* Caller, TClass Declared, TObject* Arg) {
  TClass named = NamedClass(Caller, Declared);
  if (!named->CanCreate()) throw EznScriptError("Cannot create an instance of " + named->ClassName());
  return Obj(named->Create(Arg));
}

namespace zn_iclassesrtti {

namespace {

constexpr TConstant kConstants[] = {
    {"fmCreate", 65535},        {"fmOpenRead", 0},        {"fmOpenWrite", 1},
    {"fmOpenReadWrite", 2},     {"fmShareExclusive", 16}, {"fmShareDenyWrite", 32},
    {"fmShareDenyNone", 64},    {"soFromBeginning", 0},   {"soFromCurrent", 1},
    {"soFromEnd", 2},
};

const char* const kListMethods[] = {
    "function Add(Item: TObject): Integer", "procedure Clear", "procedure Delete(Index: Integer)",
    "function IndexOf(Item: TObject): Integer", "procedure Insert(Index: Integer; Item: TObject)",
    "function Remove(Item: TObject): Integer",
};

const char* const kStringsMethods[] = {
    "function Add(const S: string): Integer",
    "function AddObject(const S: string; AObject: TObject): Integer",
    "procedure Clear",
    "procedure Delete(Index: Integer)",
    "function IndexOf(const S: string): Integer",
    "function IndexOfName(const Name: string): Integer",
    "function IndexOfObject(AObject: TObject): Integer",
    "procedure Insert(Index: Integer; const S: string)",
    "procedure InsertObject(Index: Integer; const S: string; AObject: TObject)",
    "procedure LoadFromFile(const FileName: string)",
    "procedure LoadFromStream(Stream: TStream)",
    "procedure SaveToFile(const FileName: string)",
    "procedure Move(CurIndex, NewIndex: Integer)",
    "procedure SaveToStream(Stream: TStream)",
};

const char* const kStreamMethods[] = {
    "function Read(var Buffer: string; Count: Longint): Longint",
    "function Write(Buffer: string; Count: Longint): Longint",
    "function Seek(Offset: Longint; Origin: Word): Longint",
    "function CopyFrom(Source: TStream; Count: Longint): Longint",
};

const char* const kMemoryStreamMethods[] = {
    "procedure Clear", "procedure LoadFromStream(Stream: TStream)",
    "procedure LoadFromFile(Filename: String)", "procedure SaveToStream(Stream: TStream)",
    "procedure SaveToFile(Filename: String)",
};

const char* const kXMLItemMethods[] = {
    "constructor Create", "procedure AddItem(Item: TznXMLItem)", "procedure Clear",
    "procedure InsertItem(Index: Integer; Item: TznXMLItem)", "function Add: TznXMLItem",
    "function Find(const Name: String): Integer", "function FindItem(const Name: String): TznXMLItem",
    "function Root: TznXMLItem",
};

const char* const kXMLDocumentMethods[] = {
    "constructor Create", "procedure SaveToStream(Stream: TStream)",
    "procedure LoadFromStream(Stream: TStream)", "procedure SaveToFile(const FileName: String)",
    "procedure LoadFromFile(const FileName: String)",
};

template <size_t N>
void DeclareMethods(TznClassVariable* Class, const char* const (&Syntaxes)[N],
                    const TznInvokeMethodEvent& Callback) {
  for (const char* syntax : Syntaxes) {
    if (String(syntax).rfind("constructor", 0) == 0) Class->DeclareConstructor(syntax, Callback);
    else Class->DeclareMethod(syntax, Callback);
  }
}

TStream* StreamArg(TznMethodHelper* Caller, Integer Index) {
  return NeedArg<TStream>(Caller, Index, "TStream");
}

// What a stream holds from its position to its end; counts a script gives are bounded by it.
Int64 Remaining(TStream* Stream) { return std::max<Int64>(0, Stream->GetSize() - Stream->GetPosition()); }

Variant CallObject(TObject* Instance, const String& Name, TznMethodHelper* Caller) {
  if (Name == "CREATE") return ZnConstructNamed(Caller, TObject::StaticClass(), nullptr);
  if (!Instance) return Variant(0);
  if (Name == "CLASSNAME") return Variant(Instance->ClassName());
  if (Name == "FREE") {
    // A component leaves its owner as it goes; any other object a script did not make belongs
    // to the host (a bitmap's canvas, a control's lines, an XML item in its tree), which frees
    // it again later.
    if (!dynamic_cast<TComponent*>(Instance) && !TznObjectTable::IsMadeByScript(Instance))
      throw EznScriptError(Instance->ClassName() + " belongs to its owner; a script frees only what it made");
    delete Instance;
  }
  return Variant(0);
}

Variant CallList(TList* List, const String& Name, TznMethodHelper* Caller) {
  auto item = [&](Integer Index) { return static_cast<Pointer>(ObjArg<TObject>(Caller, Index, "TObject")); };
  if (Name == "ADD") return Variant(List->Add(item(0)));
  if (Name == "INDEXOF") return Variant(List->IndexOf(item(0)));
  if (Name == "REMOVE") return Variant(List->Remove(item(0)));
  if (Name == "ITEMS.GET") return Obj(static_cast<TObject*>(List->GetItems(IntArg(Caller, 0))));
  if (Name == "CLEAR") List->Clear();
  else if (Name == "DELETE") List->Delete(IntArg(Caller, 0));
  else if (Name == "INSERT") List->Insert(IntArg(Caller, 0), item(1));
  else if (Name == "ITEMS.SET") List->SetItems(IntArg(Caller, 0), item(1));
  return Variant(0);
}

Variant CallStrings(TStrings* Strings, const String& Name, TznMethodHelper* Caller) {
  if (Name == "ADD") return Variant(Strings->Add(StrArg(Caller, 0)));
  if (Name == "ADDOBJECT")
    return Variant(Strings->AddObject(StrArg(Caller, 0), ObjArg<TObject>(Caller, 1, "TObject")));
  if (Name == "INDEXOF") return Variant(Strings->IndexOf(StrArg(Caller, 0)));
  if (Name == "INDEXOFNAME") return Variant(Strings->IndexOfName(StrArg(Caller, 0)));
  if (Name == "INDEXOFOBJECT")
    return Variant(Strings->IndexOfObject(ObjArg<TObject>(Caller, 0, "TObject")));
  if (Name == "NAMES.GET") return Variant(Strings->GetNames(IntArg(Caller, 0)));
  if (Name == "OBJECTS.GET") return Obj(Strings->GetObjects(IntArg(Caller, 0)));
  if (Name == "VALUES.GET") return Variant(Strings->GetValues(StrArg(Caller, 0)));
  if (Name == "STRINGS.GET") return Variant(Strings->Get(IntArg(Caller, 0)));
  if (Name == "CLEAR") Strings->Clear();
  else if (Name == "DELETE") Strings->Delete(IntArg(Caller, 0));
  else if (Name == "INSERT") Strings->Insert(IntArg(Caller, 0), StrArg(Caller, 1));
  else if (Name == "INSERTOBJECT")
    Strings->InsertObject(IntArg(Caller, 0), StrArg(Caller, 1), ObjArg<TObject>(Caller, 2, "TObject"));
  else if (Name == "LOADFROMFILE") Strings->LoadFromFile(StrArg(Caller, 0));
  else if (Name == "LOADFROMSTREAM") Strings->LoadFromStream(StreamArg(Caller, 0));
  else if (Name == "SAVETOFILE") Strings->SaveToFile(StrArg(Caller, 0));
  else if (Name == "SAVETOSTREAM") Strings->SaveToStream(StreamArg(Caller, 0));
  else if (Name == "MOVE") Strings->Move(IntArg(Caller, 0), IntArg(Caller, 1));
  else if (Name == "OBJECTS.SET")
    Strings->SetObjects(IntArg(Caller, 0), ObjArg<TObject>(Caller, 1, "TObject"));
  else if (Name == "VALUES.SET") Strings->SetValues(StrArg(Caller, 0), StrArg(Caller, 1));
  else if (Name == "STRINGS.SET") Strings->Put(IntArg(Caller, 0), StrArg(Caller, 1));
  return Variant(0);
}

Variant CallStringList(TStringList* List, const String& Name, TznMethodHelper* Caller) {
  if (Name == "FIND") {
    Integer index = 0;
    bool found = List->Find(StrArg(Caller, 0), index);
    Caller->SetParamValue(1, Variant(index));
    return Variant(found);
  }
  if (Name == "SORT") List->Sort();
  return Variant(0);
}

Variant CallStream(TStream* Stream, const String& Name, TznMethodHelper* Caller) {
  if (Name == "READ") {
    // Never more than the stream holds, however large the count a script asks for.
    Int64 count = std::clamp<Int64>(Int64Arg(Caller, 1), 0, Remaining(Stream));
    String buffer(static_cast<size_t>(count), '\0');
    Integer read = Stream->Read(buffer.data(), static_cast<Integer>(count));
    buffer.resize(static_cast<size_t>(std::max(read, 0)));
    Caller->SetParamValue(0, Variant(buffer));
    return Variant(read);
  }
  if (Name == "WRITE") {
    // Never more than the buffer holds.
    String buffer = StrArg(Caller, 0);
    Int64 count = std::clamp<Int64>(Int64Arg(Caller, 1), 0, static_cast<Int64>(buffer.size()));
    return Variant(Stream->Write(buffer.data(), static_cast<Integer>(count)));
  }
  if (Name == "SEEK") {
    Integer origin = IntArg(Caller, 1);
    if (origin < soBeginning || origin > soEnd) throw EznScriptError("Invalid seek origin " + IntToStr(origin));
    return Variant(Stream->Seek(Int64Arg(Caller, 0), static_cast<TSeekOrigin>(origin)));
  }
  if (Name == "COPYFROM") {
    // A count beyond what the source holds copies what it holds instead of failing half-way
    // with part of the data written; 0 keeps its meaning of the whole source.
    TStream* source = StreamArg(Caller, 0);
    Int64 count = Int64Arg(Caller, 1);
    if (count < 0) throw EznScriptError("Invalid copy count " + IntToStr(count));
    if (count > 0) count = std::min(count, Remaining(source));
    if (count == 0 && Int64Arg(Caller, 1) != 0) return Variant(Int64{0});
    return Variant(Stream->CopyFrom(source, count));
  }
  return Variant(0);
}

Variant CallMemoryStream(TMemoryStream* Stream, const String& Name, TznMethodHelper* Caller) {
  if (Name == "CLEAR") Stream->Clear();
  else if (Name == "LOADFROMSTREAM") Stream->LoadFromStream(StreamArg(Caller, 0));
  else if (Name == "LOADFROMFILE") Stream->LoadFromFile(StrArg(Caller, 0));
  else if (Name == "SAVETOSTREAM") Stream->SaveToStream(StreamArg(Caller, 0));
  else if (Name == "SAVETOFILE") Stream->SaveToFile(StrArg(Caller, 0));
  return Variant(0);
}

TznXMLItem* ItemArg(TznMethodHelper* Caller, Integer Index) {
  return NeedArg<TznXMLItem>(Caller, Index, "TznXMLItem");
}

Variant CallXMLItem(TznXMLItem* Item, const String& Name, TznMethodHelper* Caller) {
  if (Name == "ADD") return Obj(Item->Add());
  if (Name == "FIND") return Variant(Item->Find(StrArg(Caller, 0)));
  if (Name == "FINDITEM") return Obj(Item->FindItem(StrArg(Caller, 0)));
  if (Name == "ROOT") return Obj(Item->GetRoot());
  if (Name == "ITEMS.GET") return Obj(Item->GetItem(IntArg(Caller, 0)));
  if (Name == "PROP.GET") return Variant(Item->GetProp(StrArg(Caller, 0)));
  if (Name == "PROP.SET") Item->SetProp(StrArg(Caller, 0), StrArg(Caller, 1));
  else if (Name == "CLEAR") Item->Clear();
  else if (Name == "ADDITEM") Item->AddItem(ItemArg(Caller, 0));
  else if (Name == "INSERTITEM") Item->InsertItem(IntArg(Caller, 0), ItemArg(Caller, 1));
  return Variant(0);
}

Variant CallXMLDocument(TznXMLDocument* Doc, const String& Name, TznMethodHelper* Caller) {
  if (Name == "SAVETOSTREAM") Doc->SaveToStream(StreamArg(Caller, 0));
  else if (Name == "LOADFROMSTREAM") Doc->LoadFromStream(StreamArg(Caller, 0));
  else if (Name == "SAVETOFILE") Doc->SaveToFile(StrArg(Caller, 0));
  else if (Name == "LOADFROMFILE") Doc->LoadFromFile(StrArg(Caller, 0));
  return Variant(0);
}

}  // namespace

TFunctions::TFunctions(TznScript* AScript) : TznRTTIModule(AScript) {
  TznScript* s = AScript;
  TznInvokeMethodEvent invoke = &TFunctions::InvokeMethod;
  TznReadPropertyEvent read = &TFunctions::ReadProperty;
  TznWritePropertyEvent write = &TFunctions::WriteProperty;
  for (const TConstant& c : kConstants) s->DeclareConstant(c.Name, "Integer", Variant(c.Value));
  s->DeclareEnum("TDuplicates", "dupIgnore, dupAccept, dupError");
  s->DeclareEnum("TPrinterOrientation", "poPortrait, poLandscape");

  TznClassVariable* c = s->DeclareClass(TObject::StaticClass(), "");
  c->DeclareConstructor("constructor Create", invoke);
  c->DeclareMethod("procedure Free", invoke);
  c->DeclareMethod("function ClassName: String", invoke);

  c = s->DeclareClass(TPersistent::StaticClass(), "TObject");
  c->DeclareMethod("procedure Assign(Source: TPersistent)", invoke);
  s->DeclareClass(TCollectionItem::StaticClass(), "TPersistent");
  c = s->DeclareClass(TCollection::StaticClass(), "TPersistent");
  c->DeclareMethod("procedure Clear", invoke);
  c->DeclareProperty("Count", "Integer", read);
  c->DeclareDefaultProperty("Items", "Integer", "TCollectionItem", invoke, true);

  c = s->DeclareClass(TList::StaticClass(), "TObject");
  DeclareMethods(c, kListMethods, invoke);
  c->DeclareProperty("Count", "Integer", read);
  c->DeclareDefaultProperty("Items", "Integer", "TObject", invoke, false);

  c = s->DeclareClass(TStrings::StaticClass(), "TPersistent");
  DeclareMethods(c, kStringsMethods, invoke);
  c->DeclareProperty("CommaText", "String", read, write);
  c->DeclareProperty("Count", "Integer", read);
  c->DeclareIndexedProperty("Names", "Integer", "String", invoke, true);
  c->DeclareIndexedProperty("Objects", "Integer", "TObject", invoke, false);
  c->DeclareIndexedProperty("Values", "String", "String", invoke, false);
  c->DeclareDefaultProperty("Strings", "Integer", "String", invoke, false);
  c->DeclareProperty("Text", "String", read, write);

  c = s->DeclareClass(TStringList::StaticClass(), "TStrings");
  c->DeclareMethod("function Find(s: String; var Index: Integer): Boolean", invoke);
  c->DeclareMethod("procedure Sort", invoke);
  c->DeclareProperty("Duplicates", "TDuplicates", read, write);
  c->DeclareProperty("Sorted", "Boolean", read, write);

  c = s->DeclareClass(TStream::StaticClass(), "TObject");
  DeclareMethods(c, kStreamMethods, invoke);
  c->DeclareProperty("Position", "Longint", read, write);
  c->DeclareProperty("Size", "Longint", read);
  c = s->DeclareClass(TFileStream::StaticClass(), "TStream");
  c->DeclareConstructor("constructor Create(Filename: String; Mode: Word)", invoke);
  c = s->DeclareClass(TMemoryStream::StaticClass(), "TStream");
  DeclareMethods(c, kMemoryStreamMethods, invoke);

  c = s->DeclareClass(TComponent::StaticClass(), "TPersistent");
  c->DeclareConstructor("constructor Create(AOwner: TComponent)", invoke);
  c->DeclareProperty("Owner", "TComponent", read);

  c = s->DeclareClass(TznXMLItem::StaticClass(), "TObject");
  DeclareMethods(c, kXMLItemMethods, invoke);
  c->DeclareProperty("Data", "Integer", read, write);
  c->DeclareProperty("Count", "Integer", read);
  c->DeclareDefaultProperty("Items", "Integer", "TznXMLItem", invoke, true);
  c->DeclareIndexedProperty("Prop", "String", "String", invoke, false);
  c->DeclareProperty("Name", "String", read, write);
  c->DeclareProperty("Parent", "TznXMLItem", read);
  c->DeclareProperty("Text", "String", read, write);

  c = s->DeclareClass(TznXMLDocument::StaticClass(), "TObject");
  DeclareMethods(c, kXMLDocumentMethods, invoke);
  c->DeclareProperty("Root", "TznXMLItem", read);
}

Variant TFunctions::InvokeMethod(TObject* Instance, TClass ClassType, const String& MethodName,
                                 TznMethodHelper* Caller) {
  const String& name = MethodName;
  if (ClassType == TObject::StaticClass()) return CallObject(Instance, name, Caller);
  if (ClassType == TComponent::StaticClass() && name == "CREATE")
    return ZnConstructNamed(Caller, ClassType, ObjArg<TComponent>(Caller, 0, "TComponent"));
  if (ClassType == TFileStream::StaticClass() && name == "CREATE") {
    Integer mode = IntArg(Caller, 1);
    if (mode < 0 || mode > 65535) throw EznScriptError("Invalid file mode " + IntToStr(mode));
    return Obj(new TFileStream(StrArg(Caller, 0), static_cast<Word>(mode)));
  }
  if (ClassType == TznXMLItem::StaticClass() && name == "CREATE") return Obj(new TznXMLItem);
  if (ClassType == TznXMLDocument::StaticClass() && name == "CREATE") return Obj(new TznXMLDocument);
  if (!Instance) return Variant(0);
  if (ClassType == TPersistent::StaticClass() && name == "ASSIGN") {
    static_cast<TPersistent*>(Instance)->Assign(ObjArg<TPersistent>(Caller, 0, "TPersistent"));
  } else if (ClassType == TCollection::StaticClass()) {
    auto* collection = static_cast<TCollection*>(Instance);
    if (name == "CLEAR") collection->Clear();
    if (name == "ITEMS.GET") return Obj(collection->GetItem(IntArg(Caller, 0)));
  } else if (ClassType == TList::StaticClass()) {
    return CallList(static_cast<TList*>(Instance), name, Caller);
  } else if (ClassType == TStrings::StaticClass()) {
    return CallStrings(static_cast<TStrings*>(Instance), name, Caller);
  } else if (ClassType == TStringList::StaticClass()) {
    return CallStringList(static_cast<TStringList*>(Instance), name, Caller);
  } else if (ClassType == TStream::StaticClass()) {
    return CallStream(static_cast<TStream*>(Instance), name, Caller);
  } else if (ClassType == TMemoryStream::StaticClass()) {
    return CallMemoryStream(static_cast<TMemoryStream*>(Instance), name, Caller);
  } else if (ClassType == TznXMLItem::StaticClass()) {
    return CallXMLItem(static_cast<TznXMLItem*>(Instance), name, Caller);
  } else if (ClassType == TznXMLDocument::StaticClass()) {
    return CallXMLDocument(static_cast<TznXMLDocument*>(Instance), name, Caller);
  }
  return Variant(0);
}

Variant TFunctions::ReadProperty(TObject* Instance, TClass ClassType, const String& PropName) {
  const String& name = PropName;
  if (!Instance) return Variant(0);
  if (ClassType == TCollection::StaticClass() && name == "COUNT")
    return Variant(static_cast<TCollection*>(Instance)->GetCount());
  if (ClassType == TList::StaticClass() && name == "COUNT")
    return Variant(static_cast<TList*>(Instance)->GetCount());
  if (ClassType == TStrings::StaticClass()) {
    auto* strings = static_cast<TStrings*>(Instance);
    if (name == "COMMATEXT") return Variant(strings->GetCommaText());
    if (name == "COUNT") return Variant(strings->GetCount());
    if (name == "TEXT") return Variant(strings->GetText());
  }
  if (ClassType == TStringList::StaticClass()) {
    auto* list = static_cast<TStringList*>(Instance);
    if (name == "DUPLICATES") return Variant(static_cast<Integer>(list->GetDuplicates()));
    if (name == "SORTED") return Variant(list->GetSorted());
  }
  if (ClassType == TStream::StaticClass()) {
    auto* stream = static_cast<TStream*>(Instance);
    if (name == "POSITION") return Variant(stream->GetPosition());
    if (name == "SIZE") return Variant(stream->GetSize());
  }
  if (ClassType == TComponent::StaticClass() && name == "OWNER")
    return Obj(static_cast<TComponent*>(Instance)->GetOwner());
  if (ClassType == TznXMLItem::StaticClass()) {
    auto* item = static_cast<TznXMLItem*>(Instance);
    if (name == "DATA") return Variant(item->GetData());
    if (name == "COUNT") return Variant(item->GetCount());
    if (name == "NAME") return Variant(item->GetName());
    if (name == "PARENT") return Obj(item->GetParent());
    if (name == "TEXT") return Variant(item->GetText());
  }
  if (ClassType == TznXMLDocument::StaticClass() && name == "ROOT")
    return Obj(static_cast<TznXMLDocument*>(Instance)->GetRoot());
  return Variant(0);
}

void TFunctions::WriteProperty(TObject* Instance, TClass ClassType, const String& PropName,
                               const Variant& Value) {
  const String& name = PropName;
  if (!Instance) return;
  if (ClassType == TStrings::StaticClass()) {
    auto* strings = static_cast<TStrings*>(Instance);
    if (name == "COMMATEXT") strings->SetCommaText(VarToStr(Value));
    if (name == "TEXT") strings->SetText(VarToStr(Value));
  } else if (ClassType == TStringList::StaticClass()) {
    auto* list = static_cast<TStringList*>(Instance);
    if (name == "SORTED") list->SetSorted(Value.AsBoolean());
    if (name == "DUPLICATES") {
      Integer v = Value.AsInteger();
      if (v < dupIgnore || v > dupError) throw EznScriptError("Invalid Duplicates value " + IntToStr(v));
      list->SetDuplicates(static_cast<TDuplicates>(v));
    }
  } else if (ClassType == TStream::StaticClass() && name == "POSITION") {
    static_cast<TStream*>(Instance)->SetPosition(Value.AsInt64());
  } else if (ClassType == TznXMLItem::StaticClass()) {
    auto* item = static_cast<TznXMLItem*>(Instance);
    if (name == "DATA") item->SetData(Value.AsInteger());
    if (name == "NAME") item->SetName(VarToStr(Value));
    if (name == "TEXT") item->SetText(VarToStr(Value));
  }
}

}  // namespace zn_iclassesrtti
