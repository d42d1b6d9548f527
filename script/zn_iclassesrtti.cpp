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
    {"fmCreate", 65535},      {"fmOpenRead", 0},        {"fmOpenWrite", 1},      {"fmOpenReadWrite", 2},
    {"fmShareExclusive", 16}, {"fmShareDenyWrite", 32}, {"fmShareDenyNone", 64}, {"soFromBeginning", 0},
    {"soFromCurrent", 1},     {"soFromEnd", 2},
};

TStream* StreamArg(TznMethodHelper* Caller, Integer Index) { return NeedArg<TStream>(Caller, Index, "TStream"); }
TObject* ObjectArg(TznMethodHelper* Caller, Integer Index) { return ObjArg<TObject>(Caller, Index, "TObject"); }
Pointer ItemPointer(TznMethodHelper* Caller, Integer Index) { return ObjectArg(Caller, Index); }
// An object a script puts into a list: the list keeps its address whether or not it lives on.
TObject* HeldArg(TznMethodHelper* Caller, Integer Index) {
  TObject* obj = ObjectArg(Caller, Index);
  TznObjectTable::NoteHeld(obj);
  return obj;
}
TznXMLItem* ItemArg(TznMethodHelper* Caller, Integer Index) { return NeedArg<TznXMLItem>(Caller, Index, "TznXMLItem"); }

// The item a script puts into Into: one it made, or one inside a tree, which it leaves. The root
// of a tree its owner holds (a document's) would be freed twice, and Into itself or an item Into
// is inside would make a cycle.
TznXMLItem* ItemToPlace(TObject* Into, TznMethodHelper* Caller, Integer Index) {
  TznXMLItem* item = ItemArg(Caller, Index);
  if (!item->GetParent() && !TznObjectTable::IsMadeByScript(item))
    throw EznScriptError("The root of an XML tree its owner holds cannot be moved");
  for (TznXMLItem* at = As<TznXMLItem>(Into); at; at = at->GetParent())
    if (at == item) throw EznScriptError("An XML item cannot be put inside itself");
  return item;
}

// What a stream holds from its position to its end; counts a script gives are bounded by it.
Int64 Remaining(TStream* Stream) { return std::max<Int64>(0, Stream->GetSize() - Stream->GetPosition()); }

void FreeObject(TObject* Instance, TznMethodHelper*) {
  // A component leaves its owner as it goes; any other object a script did not make belongs
  // to the host (a bitmap's canvas, a control's lines, an XML item in its tree), which frees
  // it again later.
  if (!dynamic_cast<TComponent*>(Instance) && !TznObjectTable::IsMadeByScript(Instance))
    throw EznScriptError(Instance->ClassName() + " belongs to its owner; a script frees only what it made");
  delete Instance;
}

Variant StringListFind(TObject* Instance, TznMethodHelper* Caller) {
  Integer index = 0;
  bool found = As<TStringList>(Instance)->Find(StrArg(Caller, 0), index);
  Caller->SetParamValue(1, Variant(index));
  return Variant(found);
}

Variant StreamRead(TObject* Instance, TznMethodHelper* Caller) {
  // Never more than the stream holds, however large the count a script asks for.
  auto* stream = As<TStream>(Instance);
  Int64 count = std::clamp<Int64>(Int64Arg(Caller, 1), 0, Remaining(stream));
  String buffer(static_cast<size_t>(count), '\0');
  Integer read = stream->Read(buffer.data(), static_cast<Integer>(count));
  buffer.resize(static_cast<size_t>(std::max(read, 0)));
  Caller->SetParamValue(0, Variant(buffer));
  return Variant(read);
}

Variant StreamWrite(TObject* Instance, TznMethodHelper* Caller) {
  // Never more than the buffer holds.
  String buffer = StrArg(Caller, 0);
  Int64 count = std::clamp<Int64>(Int64Arg(Caller, 1), 0, static_cast<Int64>(buffer.size()));
  return Variant(As<TStream>(Instance)->Write(buffer.data(), static_cast<Integer>(count)));
}

Variant StreamSeek(TObject* Instance, TznMethodHelper* Caller) {
  Integer origin = IntArg(Caller, 1);
  if (origin < soBeginning || origin > soEnd) throw EznScriptError("Invalid seek origin " + IntToStr(origin));
  return Variant(As<TStream>(Instance)->Seek(Int64Arg(Caller, 0), static_cast<TSeekOrigin>(origin)));
}

Variant StreamCopyFrom(TObject* Instance, TznMethodHelper* Caller) {
  // A count beyond what the source holds copies what it holds instead of failing half-way
  // with part of the data written; 0 keeps its meaning of the whole source.
  TStream* source = StreamArg(Caller, 0);
  Int64 count = Int64Arg(Caller, 1);
  if (count < 0) throw EznScriptError("Invalid copy count " + IntToStr(count));
  if (count > 0) count = std::min(count, Remaining(source));
  if (count == 0 && Int64Arg(Caller, 1) != 0) return Variant(Int64{0});
  return Variant(As<TStream>(Instance)->CopyFrom(source, count));
}

Variant FileStreamCreate(TObject*, TznMethodHelper* Caller) {
  Integer mode = IntArg(Caller, 1);
  if (mode < 0 || mode > 65535) throw EznScriptError("Invalid file mode " + IntToStr(mode));
  return Obj(new TFileStream(StrArg(Caller, 0), static_cast<Word>(mode)));
}

const TznMember kObjectMembers[] = {
    {"procedure Free", &FreeObject},
    {"function ClassName: String", [](TObject* I, TznMethodHelper*) { return Variant(I->ClassName()); }},
};

const TznMember kPersistentMembers[] = {
    {"procedure Assign(Source: TPersistent)",
     [](TObject* I, TznMethodHelper* C) { As<TPersistent>(I)->Assign(ObjArg<TPersistent>(C, 0, "TPersistent")); }},
};

const TznMember kCollectionMembers[] = {
    {"procedure Clear", [](TObject* I, TznMethodHelper*) { As<TCollection>(I)->Clear(); }},
};

const TznMember kListMembers[] = {
    {"function Add(Item: TObject): Integer",
     [](TObject* I, TznMethodHelper* C) { return Variant(As<TList>(I)->Add(HeldArg(C, 0))); }},
    {"procedure Clear", [](TObject* I, TznMethodHelper*) { As<TList>(I)->Clear(); }},
    {"procedure Delete(Index: Integer)", [](TObject* I, TznMethodHelper* C) { As<TList>(I)->Delete(IntArg(C, 0)); }},
    {"function IndexOf(Item: TObject): Integer",
     [](TObject* I, TznMethodHelper* C) { return Variant(As<TList>(I)->IndexOf(ItemPointer(C, 0))); }},
    {"procedure Insert(Index: Integer; Item: TObject)",
     [](TObject* I, TznMethodHelper* C) { As<TList>(I)->Insert(IntArg(C, 0), HeldArg(C, 1)); }},
    {"function Remove(Item: TObject): Integer",
     [](TObject* I, TznMethodHelper* C) { return Variant(As<TList>(I)->Remove(ItemPointer(C, 0))); }},
};

const TznMember kStringsMembers[] = {
    {"function Add(const S: string): Integer",
     [](TObject* I, TznMethodHelper* C) { return Variant(As<TStrings>(I)->Add(StrArg(C, 0))); }},
    {"function AddObject(const S: string; AObject: TObject): Integer",
     [](TObject* I, TznMethodHelper* C) { return Variant(As<TStrings>(I)->AddObject(StrArg(C, 0), HeldArg(C, 1))); }},
    {"procedure Clear", [](TObject* I, TznMethodHelper*) { As<TStrings>(I)->Clear(); }},
    {"procedure Delete(Index: Integer)", [](TObject* I, TznMethodHelper* C) { As<TStrings>(I)->Delete(IntArg(C, 0)); }},
    {"function IndexOf(const S: string): Integer",
     [](TObject* I, TznMethodHelper* C) { return Variant(As<TStrings>(I)->IndexOf(StrArg(C, 0))); }},
    {"function IndexOfName(const Name: string): Integer",
     [](TObject* I, TznMethodHelper* C) { return Variant(As<TStrings>(I)->IndexOfName(StrArg(C, 0))); }},
    {"function IndexOfObject(AObject: TObject): Integer",
     [](TObject* I, TznMethodHelper* C) { return Variant(As<TStrings>(I)->IndexOfObject(ObjectArg(C, 0))); }},
    {"procedure Insert(Index: Integer; const S: string)",
     [](TObject* I, TznMethodHelper* C) { As<TStrings>(I)->Insert(IntArg(C, 0), StrArg(C, 1)); }},
    {"procedure InsertObject(Index: Integer; const S: string; AObject: TObject)",
     [](TObject* I, TznMethodHelper* C) { As<TStrings>(I)->InsertObject(IntArg(C, 0), StrArg(C, 1), HeldArg(C, 2)); }},
    {"procedure LoadFromFile(const FileName: string)",
     [](TObject* I, TznMethodHelper* C) { As<TStrings>(I)->LoadFromFile(StrArg(C, 0)); }},
    {"procedure LoadFromStream(Stream: TStream)",
     [](TObject* I, TznMethodHelper* C) { As<TStrings>(I)->LoadFromStream(StreamArg(C, 0)); }},
    {"procedure SaveToFile(const FileName: string)",
     [](TObject* I, TznMethodHelper* C) { As<TStrings>(I)->SaveToFile(StrArg(C, 0)); }},
    {"procedure Move(CurIndex, NewIndex: Integer)",
     [](TObject* I, TznMethodHelper* C) { As<TStrings>(I)->Move(IntArg(C, 0), IntArg(C, 1)); }},
    {"procedure SaveToStream(Stream: TStream)",
     [](TObject* I, TznMethodHelper* C) { As<TStrings>(I)->SaveToStream(StreamArg(C, 0)); }},
};

const TznMember kStringListMembers[] = {
    {"function Find(s: String; var Index: Integer): Boolean", &StringListFind},
    {"procedure Sort", [](TObject* I, TznMethodHelper*) { As<TStringList>(I)->Sort(); }},
};

const TznMember kStreamMembers[] = {
    {"function Read(var Buffer: string; Count: Longint): Longint", &StreamRead},
    {"function Write(Buffer: string; Count: Longint): Longint", &StreamWrite},
    {"function Seek(Offset: Longint; Origin: Word): Longint", &StreamSeek},
    {"function CopyFrom(Source: TStream; Count: Longint): Longint", &StreamCopyFrom},
};

const TznMember kMemoryStreamMembers[] = {
    {"procedure Clear", [](TObject* I, TznMethodHelper*) { As<TMemoryStream>(I)->Clear(); }},
    {"procedure LoadFromStream(Stream: TStream)",
     [](TObject* I, TznMethodHelper* C) { As<TMemoryStream>(I)->LoadFromStream(StreamArg(C, 0)); }},
    {"procedure LoadFromFile(Filename: String)",
     [](TObject* I, TznMethodHelper* C) { As<TMemoryStream>(I)->LoadFromFile(StrArg(C, 0)); }},
    {"procedure SaveToStream(Stream: TStream)",
     [](TObject* I, TznMethodHelper* C) { As<TMemoryStream>(I)->SaveToStream(StreamArg(C, 0)); }},
    {"procedure SaveToFile(Filename: String)",
     [](TObject* I, TznMethodHelper* C) { As<TMemoryStream>(I)->SaveToFile(StrArg(C, 0)); }},
};

const TznMember kXMLItemMembers[] = {
    {"constructor Create", [](TObject*, TznMethodHelper*) { return Obj(new TznXMLItem); }},
    {"procedure AddItem(Item: TznXMLItem)",
     [](TObject* I, TznMethodHelper* C) { As<TznXMLItem>(I)->AddItem(ItemToPlace(I, C, 0)); }},
    {"procedure Clear", [](TObject* I, TznMethodHelper*) { As<TznXMLItem>(I)->Clear(); }},
    {"procedure InsertItem(Index: Integer; Item: TznXMLItem)",
     [](TObject* I, TznMethodHelper* C) { As<TznXMLItem>(I)->InsertItem(IntArg(C, 0), ItemToPlace(I, C, 1)); }},
    {"function Add: TznXMLItem", [](TObject* I, TznMethodHelper*) { return Obj(As<TznXMLItem>(I)->Add()); }},
    {"function Find(const Name: String): Integer",
     [](TObject* I, TznMethodHelper* C) { return Variant(As<TznXMLItem>(I)->Find(StrArg(C, 0))); }},
    {"function FindItem(const Name: String): TznXMLItem",
     [](TObject* I, TznMethodHelper* C) { return Obj(As<TznXMLItem>(I)->FindItem(StrArg(C, 0))); }},
    {"function Root: TznXMLItem", [](TObject* I, TznMethodHelper*) { return Obj(As<TznXMLItem>(I)->GetRoot()); }},
};

const TznMember kXMLDocumentMembers[] = {
    {"constructor Create", [](TObject*, TznMethodHelper*) { return Obj(new TznXMLDocument); }},
    {"procedure SaveToStream(Stream: TStream)",
     [](TObject* I, TznMethodHelper* C) { As<TznXMLDocument>(I)->SaveToStream(StreamArg(C, 0)); }},
    {"procedure LoadFromStream(Stream: TStream)",
     [](TObject* I, TznMethodHelper* C) { As<TznXMLDocument>(I)->LoadFromStream(StreamArg(C, 0)); }},
    {"procedure SaveToFile(const FileName: String)",
     [](TObject* I, TznMethodHelper* C) { As<TznXMLDocument>(I)->SaveToFile(StrArg(C, 0)); }},
    {"procedure LoadFromFile(const FileName: String)",
     [](TObject* I, TznMethodHelper* C) { As<TznXMLDocument>(I)->LoadFromFile(StrArg(C, 0)); }},
};

// The properties and constructors a class declares besides its listed members, declared with
// the class: a descendant takes its ancestor's default property when it is declared.
using TDeclareMore = void (*)(TznClassVariable* Class, const TznMemberTable& Members);

// A class with its ancestor, the members listed above and what it declares besides.
struct TListedClass {
  TClass Class;
  const char* Ancestor;
  const TznMember* Members = nullptr;
  size_t Count = 0;
  TDeclareMore More = nullptr;
};

template <size_t N>
TListedClass Listed(TClass Class, const char* Ancestor, const TznMember (&Members)[N], TDeclareMore More = nullptr) {
  return {Class, Ancestor, Members, N, More};
}

const std::vector<TListedClass>& ListedClasses() {
  static const std::vector<TListedClass> classes = {
      Listed(TObject::StaticClass(), "", kObjectMembers,
             [](TznClassVariable* C, const TznMemberTable& M) {
               C->DeclareConstructor("constructor Create", M.Invoker());
             }),
      Listed(TPersistent::StaticClass(), "TObject", kPersistentMembers),
      {TCollectionItem::StaticClass(), "TPersistent"},
      Listed(TCollection::StaticClass(), "TPersistent", kCollectionMembers,
             [](TznClassVariable* C, const TznMemberTable& M) {
               C->DeclareProperty("Count", "Integer", M.Reader());
               C->DeclareDefaultProperty("Items", "Integer", "TCollectionItem", M.Invoker(), true);
             }),
      Listed(TList::StaticClass(), "TObject", kListMembers,
             [](TznClassVariable* C, const TznMemberTable& M) {
               C->DeclareProperty("Count", "Integer", M.Reader());
               C->DeclareDefaultProperty("Items", "Integer", "TObject", M.Invoker(), false);
             }),
      Listed(TStrings::StaticClass(), "TPersistent", kStringsMembers,
             [](TznClassVariable* C, const TznMemberTable& M) {
               C->DeclareProperty("CommaText", "String", M.Reader(), M.Writer());
               C->DeclareProperty("Count", "Integer", M.Reader());
               C->DeclareIndexedProperty("Names", "Integer", "String", M.Invoker(), true);
               C->DeclareIndexedProperty("Objects", "Integer", "TObject", M.Invoker(), false);
               C->DeclareIndexedProperty("Values", "String", "String", M.Invoker(), false);
               C->DeclareDefaultProperty("Strings", "Integer", "String", M.Invoker(), false);
               C->DeclareProperty("Text", "String", M.Reader(), M.Writer());
             }),
      Listed(TStringList::StaticClass(), "TStrings", kStringListMembers,
             [](TznClassVariable* C, const TznMemberTable& M) {
               C->DeclareProperty("Duplicates", "TDuplicates", M.Reader(), M.Writer());
               C->DeclareProperty("Sorted", "Boolean", M.Reader(), M.Writer());
             }),
      Listed(TStream::StaticClass(), "TObject", kStreamMembers,
             [](TznClassVariable* C, const TznMemberTable& M) {
               C->DeclareProperty("Position", "Longint", M.Reader(), M.Writer());
               C->DeclareProperty("Size", "Longint", M.Reader());
             }),
      {TFileStream::StaticClass(), "TStream", nullptr, 0,
       [](TznClassVariable* C, const TznMemberTable& M) {
         C->DeclareConstructor("constructor Create(Filename: String; Mode: Word)", M.Invoker());
       }},
      Listed(TMemoryStream::StaticClass(), "TStream", kMemoryStreamMembers),
      {TComponent::StaticClass(), "TPersistent", nullptr, 0,
       [](TznClassVariable* C, const TznMemberTable& M) {
         C->DeclareConstructor("constructor Create(AOwner: TComponent)", M.Invoker());
         C->DeclareProperty("Owner", "TComponent", M.Reader());
       }},
      Listed(TznXMLItem::StaticClass(), "TObject", kXMLItemMembers,
             [](TznClassVariable* C, const TznMemberTable& M) {
               C->DeclareProperty("Data", "Integer", M.Reader(), M.Writer());
               C->DeclareProperty("Count", "Integer", M.Reader());
               C->DeclareDefaultProperty("Items", "Integer", "TznXMLItem", M.Invoker(), true);
               C->DeclareIndexedProperty("Prop", "String", "String", M.Invoker(), false);
               C->DeclareProperty("Name", "String", M.Reader(), M.Writer());
               C->DeclareProperty("Parent", "TznXMLItem", M.Reader());
               C->DeclareProperty("Text", "String", M.Reader(), M.Writer());
             }),
      Listed(
          TznXMLDocument::StaticClass(), "TObject", kXMLDocumentMembers,
          [](TznClassVariable* C, const TznMemberTable& M) { C->DeclareProperty("Root", "TznXMLItem", M.Reader()); }),
  };
  return classes;
}

void AddIndexedProperties(TznMemberTable& T) {
  T.Method(TCollection::StaticClass(), "ITEMS.GET",
           [](TObject* I, TznMethodHelper* C) { return Obj(As<TCollection>(I)->GetItem(IntArg(C, 0))); });
  T.Method(TList::StaticClass(), "ITEMS.GET", [](TObject* I, TznMethodHelper* C) {
    return Obj(static_cast<TObject*>(As<TList>(I)->GetItems(IntArg(C, 0))));
  });
  T.Method(TList::StaticClass(), "ITEMS.SET",
           [](TObject* I, TznMethodHelper* C) { As<TList>(I)->SetItems(IntArg(C, 0), HeldArg(C, 1)); });
  TClass strings = TStrings::StaticClass();
  T.Method(strings, "NAMES.GET",
           [](TObject* I, TznMethodHelper* C) { return Variant(As<TStrings>(I)->GetNames(IntArg(C, 0))); });
  T.Method(strings, "OBJECTS.GET",
           [](TObject* I, TznMethodHelper* C) { return Obj(As<TStrings>(I)->GetObjects(IntArg(C, 0))); });
  T.Method(strings, "OBJECTS.SET",
           [](TObject* I, TznMethodHelper* C) { As<TStrings>(I)->SetObjects(IntArg(C, 0), HeldArg(C, 1)); });
  T.Method(strings, "VALUES.GET",
           [](TObject* I, TznMethodHelper* C) { return Variant(As<TStrings>(I)->GetValues(StrArg(C, 0))); });
  T.Method(strings, "VALUES.SET",
           [](TObject* I, TznMethodHelper* C) { As<TStrings>(I)->SetValues(StrArg(C, 0), StrArg(C, 1)); });
  T.Method(strings, "STRINGS.GET",
           [](TObject* I, TznMethodHelper* C) { return Variant(As<TStrings>(I)->Get(IntArg(C, 0))); });
  T.Method(strings, "STRINGS.SET",
           [](TObject* I, TznMethodHelper* C) { As<TStrings>(I)->Put(IntArg(C, 0), StrArg(C, 1)); });
  TClass item = TznXMLItem::StaticClass();
  T.Method(item, "ITEMS.GET",
           [](TObject* I, TznMethodHelper* C) { return Obj(As<TznXMLItem>(I)->GetItem(IntArg(C, 0))); });
  T.Method(item, "PROP.GET",
           [](TObject* I, TznMethodHelper* C) { return Variant(As<TznXMLItem>(I)->GetProp(StrArg(C, 0))); });
  T.Method(item, "PROP.SET",
           [](TObject* I, TznMethodHelper* C) { As<TznXMLItem>(I)->SetProp(StrArg(C, 0), StrArg(C, 1)); });
}

void SetDuplicates(TObject* Instance, const Variant& Value) {
  Integer v = Value.AsInteger();
  if (v < dupIgnore || v > dupError) throw EznScriptError("Invalid Duplicates value " + IntToStr(v));
  As<TStringList>(Instance)->SetDuplicates(static_cast<TDuplicates>(v));
}

void AddProperties(TznMemberTable& T) {
  T.Property(TCollection::StaticClass(), "Count", [](TObject* I) { return Variant(As<TCollection>(I)->GetCount()); });
  T.Property(TList::StaticClass(), "Count", [](TObject* I) { return Variant(As<TList>(I)->GetCount()); });
  TClass strings = TStrings::StaticClass();
  T.Property(
      strings, "CommaText", [](TObject* I) { return Variant(As<TStrings>(I)->GetCommaText()); },
      [](TObject* I, const Variant& V) { As<TStrings>(I)->SetCommaText(VarToStr(V)); });
  T.Property(strings, "Count", [](TObject* I) { return Variant(As<TStrings>(I)->GetCount()); });
  T.Property(
      strings, "Text", [](TObject* I) { return Variant(As<TStrings>(I)->GetText()); },
      [](TObject* I, const Variant& V) { As<TStrings>(I)->SetText(VarToStr(V)); });
  TClass list = TStringList::StaticClass();
  T.Property(
      list, "Duplicates", [](TObject* I) { return Variant(static_cast<Integer>(As<TStringList>(I)->GetDuplicates())); },
      &SetDuplicates);
  T.Property(
      list, "Sorted", [](TObject* I) { return Variant(As<TStringList>(I)->GetSorted()); },
      [](TObject* I, const Variant& V) { As<TStringList>(I)->SetSorted(V.AsBoolean()); });
  T.Property(
      TStream::StaticClass(), "Position", [](TObject* I) { return Variant(As<TStream>(I)->GetPosition()); },
      [](TObject* I, const Variant& V) { As<TStream>(I)->SetPosition(V.AsInt64()); });
  T.Property(TStream::StaticClass(), "Size", [](TObject* I) { return Variant(As<TStream>(I)->GetSize()); });
  T.Property(TComponent::StaticClass(), "Owner", [](TObject* I) { return Obj(As<TComponent>(I)->GetOwner()); });
  TClass item = TznXMLItem::StaticClass();
  T.Property(
      item, "Data", [](TObject* I) { return Variant(As<TznXMLItem>(I)->GetData()); },
      [](TObject* I, const Variant& V) { As<TznXMLItem>(I)->SetData(V.AsInteger()); });
  T.Property(item, "Count", [](TObject* I) { return Variant(As<TznXMLItem>(I)->GetCount()); });
  T.Property(
      item, "Name", [](TObject* I) { return Variant(As<TznXMLItem>(I)->GetName()); },
      [](TObject* I, const Variant& V) { As<TznXMLItem>(I)->SetName(VarToStr(V)); });
  T.Property(item, "Parent", [](TObject* I) { return Obj(As<TznXMLItem>(I)->GetParent()); });
  T.Property(
      item, "Text", [](TObject* I) { return Variant(As<TznXMLItem>(I)->GetText()); },
      [](TObject* I, const Variant& V) { As<TznXMLItem>(I)->SetText(VarToStr(V)); });
  T.Property(TznXMLDocument::StaticClass(), "Root", [](TObject* I) { return Obj(As<TznXMLDocument>(I)->GetRoot()); });
}

const TznMemberTable& ClassMembers() {
  static const TznMemberTable table = [] {
    TznMemberTable t;
    for (const TListedClass& c : ListedClasses()) t.Declared(c.Class, c.Members, c.Count);
    t.Constructor(TObject::StaticClass(),
                  [](TObject*, TznMethodHelper* C) { return ZnConstructNamed(C, TObject::StaticClass(), nullptr); });
    t.Constructor(TComponent::StaticClass(), [](TObject*, TznMethodHelper* C) {
      return ZnConstructNamed(C, TComponent::StaticClass(), ObjArg<TComponent>(C, 0, "TComponent"));
    });
    t.Constructor(TFileStream::StaticClass(), &FileStreamCreate);
    AddIndexedProperties(t);
    AddProperties(t);
    return t;
  }();
  return table;
}

}  // namespace

void DeclareInto(TznScript* Script) {
  const TznMemberTable& members = ClassMembers();
  TznInvokeMethodEvent invoke = members.Invoker();
  for (const TConstant& c : kConstants) Script->DeclareConstant(c.Name, "Integer", Variant(c.Value));
  Script->DeclareEnum("TDuplicates", "dupIgnore, dupAccept, dupError");
  Script->DeclareEnum("TPrinterOrientation", "poPortrait, poLandscape");
  for (const TListedClass& listed : ListedClasses()) {
    TznClassVariable* c = Script->DeclareClass(listed.Class, listed.Ancestor);
    DeclareMembers(c, listed.Members, listed.Count, invoke);
    if (listed.More) listed.More(c, members);
  }
}

}  // namespace zn_iclassesrtti
