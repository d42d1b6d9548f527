#include "platform/classes/Filer.h"

#include <algorithm>
#include <mutex>
#include <string_view>

#include "platform/classes/LifeWatch.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

VCL_IMPLEMENT_CLASS(TFiler)
VCL_IMPLEMENT_CLASS(TReader)
VCL_IMPLEMENT_CLASS(TWriter)

void TComponent::ReadState(TReader* Reader) { Reader->ReadData(this); }
void TComponent::WriteState(TWriter* Writer) { Writer->WriteData(this); }

namespace {

String LinePrefix(int line) { return "Line " + std::to_string(line) + ": "; }

bool SameName(std::string_view a, std::string_view b) { return velmora::detail::NoCaseEqual{}(a, b); }

[[noreturn]] void ReadingFailed(int line, const String& path, const Exception& e) {
  throw EReadError(LinePrefix(line) + "Error reading " + path + ": " + e.GetMessage());
}

// Runs fn; an error that does not come from the filer itself is reported as an error reading
// the property or component at path, on that line.
template <class F>
void Wrap(int line, const String& path, F&& fn) {
  try {
    fn();
  } catch (const EFilerError&) {
    throw;
  } catch (const Exception& e) {
    ReadingFailed(line, path, e);
  }
}

// Runs the reading procedure of binary data. Nothing in it reads through the filer, so every
// error, a stream running short included, is reported as an error reading that property.
template <class F>
void WrapBinary(int line, const String& path, F&& fn) {
  try {
    fn();
  } catch (const Exception& e) {
    ReadingFailed(line, path, e);
  }
}

// A component reference waiting for its target.
struct Fixup {
  TPersistent* Instance;  // the object whose property refers
  TComponent* Holder;     // the component Instance belongs to; its end drops the fix-up
  const TPropInfo* Prop;
  String Reference;  // "Button1" or "DataModule1.ADOConnection1"
  String Path;       // for messages: "Form1.Grid1.DataSource"
  int Line;
};

void AssignFixup(const Fixup& f, TComponent* target) {
  Wrap(f.Line, f.Path, [&] { SetObjectProp(f.Instance, f.Prop, target); });
}

// Pending references to other roots and the procedures that find roots by name. Lives for the
// whole program: components may be destroyed during static destruction.
class GlobalFixups {
public:
  static GlobalFixups& Get() {
    static GlobalFixups* instance = new GlobalFixups;
    return *instance;
  }

  void Add(Fixup f) {
    std::lock_guard lock(mutex_);
    f.Holder->FreeNotification(watch_);
    pending_.push_back(std::move(f));
  }

  void AddFinder(TFindGlobalComponent Proc) {
    std::lock_guard lock(mutex_);
    finders_.push_back(Proc);
  }
  void RemoveFinder(TFindGlobalComponent Proc) {
    std::lock_guard lock(mutex_);
    std::erase(finders_, Proc);
  }
  TComponent* Find(const String& Name) {
    std::lock_guard lock(mutex_);
    for (TFindGlobalComponent find : finders_)
      if (TComponent* c = find(Name)) return c;
    return nullptr;
  }

  // Assigns every pending reference whose root can now be found; the first failure is raised
  // once all were tried.
  void Resolve();

private:
  GlobalFixups()
      : watch_(new TLifeWatch([this](TComponent* gone) {
          std::lock_guard lock(mutex_);
          std::erase_if(pending_, [gone](const Fixup& f) { return f.Holder == gone; });
        })) {}
  // Unlinks Holder from the watch when no pending fix-up needs it any more.
  void Release(TComponent* holder) {
    for (const Fixup& f : pending_)
      if (f.Holder == holder) return;
    holder->RemoveFreeNotification(watch_);
  }

  // Recursive: resolving a reference looks for roots (Find) and may read more.
  std::recursive_mutex mutex_;
  std::vector<TFindGlobalComponent> finders_;
  std::vector<Fixup> pending_;
  TLifeWatch* watch_;
};

TComponent* FindNested(TComponent* from, std::string_view path) {
  while (from && !path.empty()) {
    const size_t dot = path.find('.');
    from = from->FindComponent(String(path.substr(0, dot)));
    if (dot == std::string_view::npos) break;
    path.remove_prefix(dot + 1);
  }
  return from;
}

// "Name" or "Owner.Name": first within root, then among the roots found by name.
TComponent* ResolveReference(TComponent* root, std::string_view ref) {
  if (root)
    if (TComponent* c = FindNested(root, ref)) return c;
  const size_t dot = ref.find('.');
  TComponent* other = FindGlobalComponent(String(ref.substr(0, dot)));
  if (!other || dot == std::string_view::npos) return other;
  return FindNested(other, ref.substr(dot + 1));
}

bool ClassIsNamed(TClass cls, const String& name) {
  for (; cls; cls = cls->ClassParent())
    if (SameName(cls->ClassName(), name)) return true;
  return false;
}

// The name itself, or with _1, _2, ... when the owner already has a component of that name
// (a second instance of the same form).
String UniqueName(TComponent* component, const String& name) {
  TComponent* owner = component->GetOwner();
  String candidate = name;
  for (int n = 1; owner && owner->FindComponent(candidate); ++n) candidate = name + "_" + std::to_string(n);
  return candidate;
}

[[noreturn]] void BadValue() { throw EPropertyConvertError("Invalid property value"); }

// The one character of a Char or WideChar property value.
Int64 CharCode(const TFormValue& v) {
  if (v.Kind == TFormValueKind::Integer) return v.Int;
  if (v.Kind != TFormValueKind::String || v.Text.empty()) BadValue();
  size_t pos = 0;
  const char32_t ch = Utf8Next(v.Text, pos);
  if (pos != v.Text.size()) BadValue();
  return ch;
}

double FloatOf(const TFormValue& v) {
  switch (v.Kind) {
    case TFormValueKind::Integer: return static_cast<double>(v.Int);
    case TFormValueKind::Float:
    case TFormValueKind::Single: return v.Float;
    case TFormValueKind::Currency: return Currency::FromRaw(v.Int).ToDouble();
    default: BadValue();
  }
}

Variant VariantOf(const TFormValue& v) {
  switch (v.Kind) {
    case TFormValueKind::Integer: return Variant(v.Int);
    case TFormValueKind::Float: return Variant(v.Float);
    case TFormValueKind::Single: return Variant(static_cast<float>(v.Float));
    case TFormValueKind::Currency: return Variant(Currency::FromRaw(v.Int));
    case TFormValueKind::String: return Variant(v.Text);
    case TFormValueKind::Ident:
      if (SameName(v.Text, "True")) return Variant(true);
      if (SameName(v.Text, "False")) return Variant(false);
      if (SameName(v.Text, "Null")) return Variant::Null();
      BadValue();
    default: BadValue();
  }
}

// A number, or an identifier of an integer type with registered identifiers ("clBtnFace").
Int64 IntegerValue(const TTypeInfo* type, const TFormValue& v) {
  if (v.Kind == TFormValueKind::Integer) return v.Int;
  Integer value = 0;
  TIdentToInt identToInt = v.Kind == TFormValueKind::Ident ? FindIdentToInt(type) : nullptr;
  if (!identToInt || !identToInt(v.Text, value)) BadValue();
  return value;
}

Int64 EnumValue(const TTypeInfo* type, const TFormValue& v) {
  if (v.Kind != TFormValueKind::Ident) BadValue();
  const Int64 value = GetEnumValue(type, v.Text);
  if (value < 0) throw EPropertyConvertError("'" + v.Text + "' is not a value of " + type->GetName());
  return value;
}

Int64 SetBits(const TTypeInfo* type, const TFormValue& v) {
  if (v.Kind != TFormValueKind::Set) BadValue();
  UInt64 bits = 0;
  for (const String& name : v.Names) {
    const Int64 value = GetEnumValue(type->GetCompType(), name);
    if (value < 0 || value > 63) throw EPropertyConvertError("'" + name + "' is not an element of " + type->GetName());
    bits |= UInt64{1} << value;
  }
  return static_cast<Int64>(bits);
}

// The objects whose published methods a description's events name: the root, then its owner. A
// component stored by itself (a control saved and loaded without its form) keeps the handlers its
// form gave it; the root's own methods come first.
std::vector<TComponent*> MethodHolders(TComponent* Root) {
  std::vector<TComponent*> holders{Root};
  if (Root->GetOwner()) holders.push_back(Root->GetOwner());
  return holders;
}

}  // namespace

// ---- TReader ---------------------------------------------------------------------------------

struct TReader::Impl {
  Impl(TReader& reader, TFormObject tree)
      : reader(reader), tree(std::move(tree)), watch([this](TComponent* c) { Forget(c); }) {}

  // What DefineProperty is looking for, and the cursor its reading procedure moves.
  struct Frame {
    const TFormValue* items;
    size_t count;
    size_t index;
  };
  struct Defining {
    const TFormProperty* prop = nullptr;
    std::string_view name;
    String path;
    TComponent* holder = nullptr;
    bool found = false;
    std::vector<Frame> frames;
  };

  TReader& reader;
  TFormObject tree;
  const TFormObject* current = nullptr;  // the description ReadData applies
  std::vector<TComponent*> created;      // made by this read, destroyed if it fails
  std::vector<TComponent*> loaded;       // read by this read, in order, for Loaded
  std::vector<Fixup> fixups;
  Defining defining;
  TLifeWatch watch;  // while failing: drops destroyed components from the lists

  void Forget(TComponent* c) {
    std::erase(created, c);
    std::erase(loaded, c);
    std::erase_if(fixups, [c](const Fixup& f) { return f.Holder == c; });
  }

  // ---- components ----

  void ReadComponentBody(TComponent* c, const TFormObject& node) {
    IncludeState(c, csLoading);
    IncludeState(c, csReading);
    loaded.push_back(c);
    const TFormObject* outer = current;
    current = &node;
    c->ReadState(&reader);
    current = outer;
    ExcludeState(c, csReading);
  }

  void ReadComponent(const TFormObject& node) {
    TComponent* c = node.Kind == TFormObjectKind::Object ? nullptr : FindAncestor(node);
    if (!c && node.Kind == TFormObjectKind::Inherited)
      throw EReadError(LinePrefix(node.Line) + "Inherited component " + node.Name + " not found");
    if (!c) c = CreateComponent(node);
    const String path = node.Name.empty() ? node.ClassName : node.Name;
    if (c->HasParent()) Wrap(node.Line, path, [&] { c->SetParentComponent(reader.parent_); });
    if (node.Index && reader.parent_) Wrap(node.Line, path, [&] { reader.parent_->SetChildOrder(c, *node.Index); });
    ReadComponentBody(c, node);
  }

  // An inherited or inline component: the owner's component of that name, else the one
  // OnAncestorNotFound gives (nullptr when neither has it).
  TComponent* FindAncestor(const TFormObject& node) {
    TComponent* c = reader.owner_->FindComponent(node.Name);
    if (!c && reader.GetOnAncestorNotFound())
      Wrap(node.Line, node.Name,
           [&] { reader.GetOnAncestorNotFound()(&reader, node.Name, GetClass(node.ClassName), c); });
    return c;
  }

  // The component OnCreateComponent gives, else a new one of the class (destroyed again when
  // the read fails).
  TComponent* CreateComponent(const TFormObject& node) {
    TClass cls = GetClass(node.ClassName);
    if (!cls) throw EClassNotFound(LinePrefix(node.Line) + "Class " + node.ClassName + " not found");
    if (!cls->InheritsFrom(TComponent::StaticClass()) || !cls->CanCreate())
      throw EReadError(LinePrefix(node.Line) + "Class " + node.ClassName +
                       " is not a component class that can be created");
    TComponent* c = nullptr;
    if (reader.GetOnCreateComponent())
      Wrap(node.Line, node.Name, [&] { reader.GetOnCreateComponent()(&reader, cls, c); });
    if (!c) {
      Wrap(node.Line, node.Name, [&] { c = static_cast<TComponent*>(cls->Create(reader.owner_)); });
      created.push_back(c);
      IncludeState(c, csLoading);
      IncludeState(c, csReading);
    }
    if (!node.Name.empty()) Wrap(node.Line, node.Name, [&] { c->SetName(node.Name); });
    return c;
  }

  // After a failure: no fix-up stays behind and no component of this read survives. The watch
  // is linked only now (linking every component of a large form costs more than the read) and
  // keeps the lists right while one destruction takes others with it (components found or given
  // rather than created may belong to created ones).
  void Abandon() {
    fixups.clear();
    for (TComponent* c : created) c->FreeNotification(&watch);
    for (TComponent* c : loaded) c->FreeNotification(&watch);
    while (!created.empty()) {
      TComponent* c = created.back();
      created.pop_back();
      delete c;  // Forget() drops it and whatever it owned from the lists
    }
    for (TComponent* c : loaded) {
      ExcludeState(c, csLoading);
      ExcludeState(c, csReading);
    }
    loaded.clear();
  }

  void ResolveFixups() {
    std::vector<Fixup> pending = std::move(fixups);
    fixups.clear();
    for (Fixup& f : pending) {
      if (TComponent* target = ResolveReference(reader.GetRoot(), f.Reference)) {
        AssignFixup(f, target);
      } else {
        GlobalFixups::Get().Add(std::move(f));
      }
    }
  }

  void CallLoaded() {
    for (size_t i = 0; i < loaded.size(); ++i) loaded[i]->Loaded();
    loaded.clear();
  }

  // ---- properties ----

  [[noreturn]] static void NoProperty(int line, const String& context, std::string_view name) {
    throw EReadError(LinePrefix(line) + "Error reading " + context + ": Property " + String(name) + " does not exist");
  }

  void ReadProperty(TPersistent* obj, TComponent* holder, const TFormProperty& prop, const String& context) {
    const String path = context + "." + prop.Name;
    std::string_view rest = prop.Name;
    for (size_t dot; (dot = rest.find('.')) != std::string_view::npos;) {
      const std::string_view part = rest.substr(0, dot);
      const TPropInfo* info = GetPropInfo(obj, part);
      if (!info) NoProperty(prop.Line, path, part);
      auto* sub =
          info->GetPropType()->GetKind() == tkClass ? dynamic_cast<TPersistent*>(GetObjectProp(obj, info)) : nullptr;
      if (!sub)
        throw EReadError(LinePrefix(prop.Line) + "Error reading " + path + ": " + String(part) + " is not an object");
      obj = sub;
      rest.remove_prefix(dot + 1);
    }
    if (const TPropInfo* info = GetPropInfo(obj, rest)) {
      Wrap(prop.Line, path, [&] { SetValue(obj, holder, info, prop.Value, path); });
    } else if (!ReadDefined(obj, holder, rest, prop, path) && !ReadStrings(obj, rest, prop, path) &&
               !PublishedInfoOf(obj->ClassType()).IsWithdrawn(rest)) {
      NoProperty(prop.Line, path, rest);
    }
  }

  void SetValue(TPersistent* obj, TComponent* holder, const TPropInfo* info, const TFormValue& v, const String& path) {
    const TTypeInfo* type = info->GetPropType();
    switch (type->GetKind()) {
      case tkInteger: SetOrdProp(obj, info, IntegerValue(type, v)); break;
      case tkInt64:
        if (v.Kind != TFormValueKind::Integer) BadValue();
        SetInt64Prop(obj, info, v.Int);
        break;
      case tkChar:
      case tkWChar: SetOrdProp(obj, info, CharCode(v)); break;
      case tkEnumeration: SetOrdProp(obj, info, EnumValue(type, v)); break;
      case tkSet: SetOrdProp(obj, info, SetBits(type, v)); break;
      case tkFloat: SetFloatProp(obj, info, FloatOf(v)); break;
      case tkString:
      case tkLString:
      case tkWString:
        if (v.Kind != TFormValueKind::String) BadValue();
        SetStrProp(obj, info, v.Text);
        break;
      case tkVariant: SetVariantProp(obj, info, VariantOf(v)); break;
      case tkClass: SetObject(obj, holder, info, v, path); break;
      case tkMethod: SetMethod(obj, info, v); break;
      default: BadValue();
    }
  }

  void SetObject(TPersistent* obj, TComponent* holder, const TPropInfo* info, const TFormValue& v, const String& path) {
    if (v.Kind == TFormValueKind::Collection) {
      auto* collection = dynamic_cast<TCollection*>(GetObjectProp(obj, info));
      if (!collection) BadValue();
      ReadCollectionValue(collection, holder, v, path);
    } else if (v.Kind == TFormValueKind::Ident && info->IsWritable()) {
      if (SameName(v.Text, "nil"))
        SetObjectProp(obj, info, nullptr);
      else
        fixups.push_back(Fixup{obj, holder, info, v.Text, path, v.Line});
    } else {
      BadValue();
    }
  }

  void SetMethod(TPersistent* obj, const TPropInfo* info, const TFormValue& v) {
    if (v.Kind != TFormValueKind::Ident) BadValue();
    if (SameName(v.Text, "nil")) {
      SetMethodProp(obj, info, TMethod());
      return;
    }
    TComponent* root = reader.GetRoot();
    for (TComponent* holder : MethodHolders(root))
      if (const TMethodInfo* method = FindPublishedMethod(holder->ClassType(), v.Text))
        return SetMethodProp(obj, info, TMethod(holder, method));
    throw EPropertyError("Method " + v.Text + " not found in " + root->ClassName());
  }

  void ReadCollectionValue(TCollection* collection, TComponent* holder, const TFormValue& v, const String& path) {
    collection->BeginUpdate();
    auto endUpdate = Finally([collection] { collection->EndUpdate(); });
    collection->Clear();
    for (size_t i = 0; i < v.CollectionItems.size(); ++i) {
      TCollectionItem* item = collection->Add();
      const String itemPath = path + "[" + std::to_string(i) + "]";
      for (const TFormProperty& p : v.CollectionItems[i].Properties) ReadProperty(item, holder, p, itemPath);
    }
  }

  // A value that obj's DefineProperties reads; false when obj defines no such property.
  bool ReadDefined(TPersistent* obj, TComponent* holder, std::string_view name, const TFormProperty& prop,
                   const String& path) {
    Defining outer = std::move(defining);
    defining = Defining{&prop, name, path, holder, false, {}};
    auto restore = Finally([&] { defining = std::move(outer); });
    reader.CallDefineProperties(obj);
    return defining.found;
  }

  // "Items.Strings = ( ... )" onto a string list that does not define "Strings" itself.
  bool ReadStrings(TPersistent* obj, std::string_view name, const TFormProperty& prop, const String& path) {
    auto* strings = dynamic_cast<TStrings*>(obj);
    if (!strings || !SameName(name, "Strings")) return false;
    Wrap(prop.Line, path, [&] {
      if (prop.Value.Kind != TFormValueKind::List) BadValue();
      for (const TFormValue& item : prop.Value.Items)
        if (item.Kind != TFormValueKind::String) BadValue();
      strings->BeginUpdate();
      auto endUpdate = Finally([strings] { strings->EndUpdate(); });
      strings->Clear();
      for (const TFormValue& item : prop.Value.Items) strings->Add(item.Text);
    });
    return true;
  }

  // ---- the cursor of DefineProperties reading procedures ----

  [[noreturn]] void CursorError(const String& what) const {
    const int line = defining.prop ? defining.prop->Line : 0;
    throw EReadError(LinePrefix(line) + "Error reading " + defining.path + ": " + what);
  }
  bool AtEnd() const { return defining.frames.empty() || defining.frames.back().index >= defining.frames.back().count; }
  const TFormValue& Peek() const {
    if (AtEnd()) CursorError("No more values");
    const Frame& f = defining.frames.back();
    return f.items[f.index];
  }
  const TFormValue& Take(TFormValueKind kind) {
    const TFormValue& v = Peek();
    if (v.Kind != kind) CursorError("Invalid property value");
    ++defining.frames.back().index;
    return v;
  }
  const TFormValue& TakeAny() {
    const TFormValue& v = Peek();
    ++defining.frames.back().index;
    return v;
  }
  void Enter(const TFormValue& list) { defining.frames.push_back(Frame{list.Items.data(), list.Items.size(), 0}); }
};

TReader::TReader(const String& Text) : impl_(std::make_unique<Impl>(*this, ParseFormText(Text))) {}
TReader::~TReader() = default;

void TReader::IncludeState(TComponent* Component, TComponentStateE State) { Component->FComponentState << State; }
void TReader::ExcludeState(TComponent* Component, TComponentStateE State) { Component->FComponentState >> State; }

void TReader::ReadRootComponent(TComponent* Root) {
  Impl& d = *impl_;
  if (!ClassIsNamed(Root->ClassType(), d.tree.ClassName))
    throw EReadError(LinePrefix(d.tree.Line) + "The description is of class " + d.tree.ClassName + ", not of " +
                     Root->ClassName());
  SetRoot(Root);
  owner_ = parent_ = Root;
  {
    auto abandon = OnFailure([&] { d.Abandon(); });
    if (Root->GetName().empty() && !d.tree.Name.empty())
      Wrap(d.tree.Line, d.tree.Name, [&] { Root->SetName(UniqueName(Root, d.tree.Name)); });
    d.ReadComponentBody(Root, d.tree);
    d.ResolveFixups();
  }
  d.CallLoaded();
  GlobalFixupReferences();
}

TComponent* TReader::CreateRootComponent(TComponent* Owner) {
  const TFormObject& tree = impl_->tree;
  TClass cls = GetClass(tree.ClassName);
  if (!cls) throw EClassNotFound(LinePrefix(tree.Line) + "Class " + tree.ClassName + " not found");
  if (!cls->InheritsFrom(TComponent::StaticClass()) || !cls->CanCreate())
    throw EReadError(LinePrefix(tree.Line) + "Class " + tree.ClassName +
                     " is not a component class that can be created");
  auto* root = static_cast<TComponent*>(cls->Create(Owner));
  auto freeRoot = OnFailure([&] { delete root; });
  ReadRootComponent(root);
  return root;
}

void TReader::ReadData(TComponent* Instance) {
  Impl& d = *impl_;
  if (!d.current) throw EReadError("ReadData called while no description is being read");
  const TFormObject& node = *d.current;
  const String context = Instance->GetName().empty() ? Instance->ClassName() : Instance->GetName();
  for (const TFormProperty& p : node.Properties) d.ReadProperty(Instance, Instance, p, context);

  auto keepOwner = SaveAndRestore(owner_);
  auto keepParent = SaveAndRestore(parent_, Instance->GetChildParent());
  owner_ = Instance->GetChildOwner();
  if (!owner_) owner_ = GetRoot();
  for (const TFormObject& child : node.Children) d.ReadComponent(child);
}

void TReader::ReadDefinedProperties(TPersistent* Instance, TComponent* Root) {
  SetRoot(Root);
  Impl& d = *impl_;
  const String context = Instance->ClassName();
  for (const TFormProperty& prop : d.tree.Properties)
    if (!d.ReadDefined(Instance, Root, prop.Name, prop, context + "." + prop.Name))
      Impl::NoProperty(prop.Line, context, prop.Name);
  d.ResolveFixups();
}

void TReader::DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) {
  Impl& d = *impl_;
  Impl::Defining& def = d.defining;
  if (def.found || !def.prop || !SameName(Name, def.name)) return;
  def.found = true;
  if (!ReadData) d.CursorError("Property " + Name + " cannot be read");
  def.frames = {Impl::Frame{&def.prop->Value, 1, 0}};
  Wrap(def.prop->Line, def.path, [&] { ReadData(this); });
  if (def.frames.size() != 1 || !d.AtEnd()) d.CursorError("The value was not read completely");
}

void TReader::DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData, bool HasData) {
  Impl& d = *impl_;
  Impl::Defining& def = d.defining;
  if (def.found || !def.prop || !SameName(Name, def.name)) return;
  def.found = true;
  if (!ReadData) d.CursorError("Property " + Name + " cannot be read");
  if (def.prop->Value.Kind != TFormValueKind::Binary) d.CursorError("Binary data expected");
  const std::vector<Byte>& bytes = def.prop->Value.Bytes;
  TMemoryStream stream;
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  stream.SetPosition(0);
  WrapBinary(def.prop->Line, def.path, [&] { ReadData(&stream); });
}

TValueType TReader::NextValue() const {
  const Impl& d = *impl_;
  if (d.AtEnd()) return vaNull;  // the end of a list
  const TFormValue& v = d.Peek();
  switch (v.Kind) {
    case TFormValueKind::Integer:
      if (v.Int >= INT8_MIN && v.Int <= INT8_MAX) return vaInt8;
      if (v.Int >= INT16_MIN && v.Int <= INT16_MAX) return vaInt16;
      if (v.Int >= INT32_MIN && v.Int <= INT32_MAX) return vaInt32;
      return vaInt64;
    case TFormValueKind::Float: return vaExtended;
    case TFormValueKind::Single: return vaSingle;
    case TFormValueKind::Currency: return vaCurrency;
    case TFormValueKind::String: return vaUTF8String;
    case TFormValueKind::Ident:
      if (SameName(v.Text, "True")) return vaTrue;
      if (SameName(v.Text, "False")) return vaFalse;
      if (SameName(v.Text, "nil")) return vaNil;
      if (SameName(v.Text, "Null")) return vaNull;
      return vaIdent;
    case TFormValueKind::Set: return vaSet;
    case TFormValueKind::List: return vaList;
    case TFormValueKind::Collection: return vaCollection;
    case TFormValueKind::Binary: return vaBinary;
  }
  return vaNull;
}

TValueType TReader::ReadValue() {
  const TValueType type = NextValue();
  if (impl_->AtEnd())
    ReadListEnd();
  else if (type == vaList)
    ReadListBegin();
  else
    SkipValue();
  return type;
}

void TReader::SkipValue() { impl_->TakeAny(); }

bool TReader::EndOfList() const { return impl_->AtEnd(); }

void TReader::ReadListBegin() {
  Impl& d = *impl_;
  d.Enter(d.Take(TFormValueKind::List));
}

void TReader::ReadListEnd() {
  Impl& d = *impl_;
  if (d.defining.frames.size() < 2) d.CursorError("No list to end");
  if (!d.AtEnd()) d.CursorError("The list holds more values than were read");
  d.defining.frames.pop_back();
}

Integer TReader::ReadInteger() {
  const Int64 v = ReadInt64();
  if (v < INT32_MIN || v > INT32_MAX) impl_->CursorError("Number out of range");
  return static_cast<Integer>(v);
}

Int64 TReader::ReadInt64() { return impl_->Take(TFormValueKind::Integer).Int; }

double TReader::ReadFloat() {
  Impl& d = *impl_;
  const TFormValue& v = d.Peek();
  if (v.Kind != TFormValueKind::Integer && v.Kind != TFormValueKind::Float && v.Kind != TFormValueKind::Single &&
      v.Kind != TFormValueKind::Currency)
    d.CursorError("Invalid property value");
  d.TakeAny();
  return FloatOf(v);
}

Currency TReader::ReadCurrency() {
  Impl& d = *impl_;
  if (d.Peek().Kind == TFormValueKind::Currency) return Currency::FromRaw(d.TakeAny().Int);
  return Currency::FromDouble(ReadFloat());
}

String TReader::ReadString() { return impl_->Take(TFormValueKind::String).Text; }
String TReader::ReadIdent() { return impl_->Take(TFormValueKind::Ident).Text; }

bool TReader::ReadBoolean() {
  Impl& d = *impl_;
  const String& text = d.Peek().Text;
  const bool isTrue = SameName(text, "True");
  if (d.Peek().Kind != TFormValueKind::Ident || (!isTrue && !SameName(text, "False")))
    d.CursorError("Invalid property value");
  d.TakeAny();
  return isTrue;
}

void TReader::ReadCollection(TCollection* Collection) {
  Impl& d = *impl_;
  const TFormValue& v = d.Take(TFormValueKind::Collection);
  d.ReadCollectionValue(Collection, d.defining.holder, v, d.defining.path);
}

// ---- TWriter ---------------------------------------------------------------------------------

struct TWriter::Impl {
  explicit Impl(TWriter& writer) : writer(writer) {}

  struct Defining {
    std::vector<TFormProperty>* props = nullptr;
    String prefix;
    bool stringsDefined = false;
  };

  TWriter& writer;
  TFormObject* current = nullptr;
  Defining defining;
  std::vector<std::vector<TFormValue>> frames;  // values written by DefineProperties procedures

  void WriteComponent(TComponent* c, TFormObject& node) {
    node.Name = c->GetName();
    node.ClassName = c->ClassName();
    IncludeState(c, csWriting);
    auto notWriting = Finally([c] { ExcludeState(c, csWriting); });
    auto keepCurrent = SaveAndRestore(current, &node);
    c->WriteState(&writer);
  }

  [[noreturn]] static void WriteError(const String& path, const String& what) {
    throw EWriteError("Error writing " + path + ": " + what);
  }

  void WriteObject(TPersistent* obj, const String& prefix, std::vector<TFormProperty>& props) {
    for (const TPropInfo* info : GetPropList(obj)) {
      if (!IsStoredProp(obj, info)) continue;
      const String name = prefix + info->GetName();
      const TTypeKind kind = info->GetPropType()->GetKind();
      if (kind == tkClass) {
        WriteObjectProp(obj, info, name, props);
      } else if (!info->IsWritable()) {
        continue;
      } else if (kind == tkMethod) {
        const TMethod method = GetMethodProp(obj, info);
        if (!method.Assigned()) continue;
        for (TComponent* holder : MethodHolders(writer.GetRoot())) {
          const String methodName = MethodName(holder, method);
          if (methodName.empty()) continue;
          props.push_back({name, TFormValue::MakeIdent(methodName), 0});
          break;
        }
      } else if (!IsDefaultPropValue(obj, info)) {
        props.push_back({name, ValueOf(obj, info, name), 0});
      }
    }
    WriteDefined(obj, prefix, props);
  }

  void WriteObjectProp(TPersistent* obj, const TPropInfo* info, const String& name, std::vector<TFormProperty>& props) {
    TObject* value = GetObjectProp(obj, info);
    if (!value) return;
    if (auto* component = dynamic_cast<TComponent*>(value)) {
      const String ref = ReferenceName(component);
      if (info->IsWritable() && !ref.empty()) props.push_back({name, TFormValue::MakeIdent(ref), 0});
    } else if (auto* collection = dynamic_cast<TCollection*>(value)) {
      if (collection->GetCount() > 0) props.push_back({name, CollectionValue(collection), 0});
    } else if (auto* persistent = dynamic_cast<TPersistent*>(value)) {
      WriteObject(persistent, name + ".", props);
    }
  }

  // The name the reader resolves back to the component: its own within the root, else
  // "Owner.Name".
  String ReferenceName(TComponent* c) const {
    if (c->GetName().empty()) return {};
    if (c == writer.GetRoot() || c->GetOwner() == writer.GetRoot()) return c->GetName();
    if (!c->GetOwner() || c->GetOwner()->GetName().empty()) return {};
    return c->GetOwner()->GetName() + "." + c->GetName();
  }

  TFormValue CollectionValue(TCollection* collection) {
    std::vector<TFormCollectionItem> items(static_cast<size_t>(collection->GetCount()));
    for (Integer i = 0; i < collection->GetCount(); ++i)
      WriteObject(collection->GetItem(i), "", items[static_cast<size_t>(i)].Properties);
    return TFormValue::MakeCollection(std::move(items));
  }

  static TFormValue CharValue(Int64 code) {
    String text;
    Utf8Append(text, static_cast<char32_t>(code));
    return TFormValue::MakeString(std::move(text));
  }

  static TFormValue ValueOf(TPersistent* obj, const TPropInfo* info, const String& path) {
    const TTypeInfo* type = info->GetPropType();
    switch (type->GetKind()) {
      case tkInteger: return IntegerFormValue(type, GetOrdProp(obj, info));
      case tkInt64: return TFormValue::MakeInteger(GetInt64Prop(obj, info));
      case tkChar:
      case tkWChar: return CharValue(GetOrdProp(obj, info));
      case tkEnumeration: return TFormValue::MakeIdent(GetEnumName(type, GetOrdProp(obj, info)));
      case tkSet: return SetValue(type, static_cast<UInt64>(GetOrdProp(obj, info)));
      case tkFloat: {
        const double value = GetFloatProp(obj, info);
        if (type->GetFloatType() == ftSingle) return TFormValue::MakeSingle(static_cast<float>(value));
        if (type->GetFloatType() == ftCurr) return TFormValue::MakeCurrency(Currency::FromDouble(value));
        return TFormValue::MakeFloat(value);
      }
      case tkString:
      case tkLString:
      case tkWString: return TFormValue::MakeString(GetStrProp(obj, info));
      case tkVariant: return VariantValue(GetVariantProp(obj, info), path);
      default: WriteError(path, "This kind of property cannot be stored");
    }
  }

  static TFormValue IntegerFormValue(const TTypeInfo* type, Int64 value) {
    String ident;
    TIntToIdent intToIdent = FindIntToIdent(type);
    if (intToIdent && intToIdent(static_cast<Integer>(value), ident)) return TFormValue::MakeIdent(std::move(ident));
    return TFormValue::MakeInteger(value);
  }

  static TFormValue SetValue(const TTypeInfo* type, UInt64 bits) {
    std::vector<String> names;
    for (Int64 n = 0; n < 64; ++n)
      if (bits & (UInt64{1} << n)) names.push_back(GetEnumName(type->GetCompType(), n));
    return TFormValue::MakeSet(std::move(names));
  }

  static TFormValue VariantValue(const Variant& v, const String& path) {
    if (VarIsNull(v)) return TFormValue::MakeIdent("Null");
    if (VarType(v) == varBoolean) return TFormValue::MakeIdent(v.AsBoolean() ? "True" : "False");
    if (VarType(v) == varCurrency) return TFormValue::MakeCurrency(v.AsCurrency());
    if (VarIsOrdinal(v)) return TFormValue::MakeInteger(v.AsInt64());
    if (VarIsFloat(v) || VarType(v) == varDate) return TFormValue::MakeFloat(v.AsDouble());
    if (VarIsStr(v)) return TFormValue::MakeString(v.AsString());
    WriteError(path, "A Variant of type " + VarTypeAsText(VarType(v)) + " cannot be stored");
  }

  void WriteDefined(TPersistent* obj, const String& prefix, std::vector<TFormProperty>& props) {
    Defining outer = std::move(defining);
    defining = Defining{&props, prefix, false};
    auto restore = Finally([&] { defining = std::move(outer); });
    writer.CallDefineProperties(obj);
    auto* strings = dynamic_cast<TStrings*>(obj);
    if (strings && !defining.stringsDefined && strings->GetCount() > 0) {
      std::vector<TFormValue> lines;
      for (Integer i = 0; i < strings->GetCount(); ++i) lines.push_back(TFormValue::MakeString(strings->Get(i)));
      props.push_back({prefix + "Strings", TFormValue::MakeList(std::move(lines)), 0});
    }
  }

  void Append(TFormValue v) {
    if (frames.empty()) throw EWriteError("Values can only be written for a defined property");
    frames.back().push_back(std::move(v));
  }
};

TWriter::TWriter() : impl_(std::make_unique<Impl>(*this)) {}
TWriter::~TWriter() = default;

void TWriter::IncludeState(TComponent* Component, TComponentStateE State) { Component->FComponentState << State; }
void TWriter::ExcludeState(TComponent* Component, TComponentStateE State) { Component->FComponentState >> State; }

String TWriter::WriteRootComponent(TComponent* Root) {
  SetRoot(Root);
  TFormObject node;
  impl_->WriteComponent(Root, node);
  return PrintFormText(node);
}

void TWriter::WriteData(TComponent* Instance) {
  Impl& d = *impl_;
  if (!d.current) throw EWriteError("WriteData called while no component is being written");
  TFormObject& node = *d.current;
  d.WriteObject(Instance, "", node.Properties);
  Instance->GetChildren(
      [&](TComponent* child) {
        TFormObject childNode;
        d.WriteComponent(child, childNode);
        node.Children.push_back(std::move(childNode));
      },
      GetRoot());
}

String TWriter::WriteDefinedProperties(TPersistent* Instance, TComponent* Root) {
  SetRoot(Root);
  TFormObject node;
  node.ClassName = Instance->ClassName();
  impl_->WriteDefined(Instance, "", node.Properties);
  return node.Properties.empty() ? String() : PrintFormText(node);
}

void TWriter::DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) {
  Impl& d = *impl_;
  if (!d.defining.props) return;
  if (SameName(Name, "Strings")) d.defining.stringsDefined = true;
  if (!HasData || !WriteData) return;
  const String path = d.defining.prefix + Name;
  d.frames.emplace_back();
  auto pop = Finally([&d] { d.frames.pop_back(); });
  WriteData(this);
  if (d.frames.back().size() != 1) Impl::WriteError(path, "The property must be written as exactly one value");
  d.defining.props->push_back({path, std::move(d.frames.back().front()), 0});
}

void TWriter::DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData, bool HasData) {
  Impl& d = *impl_;
  if (!d.defining.props || !HasData || !WriteData) return;
  TMemoryStream stream;
  WriteData(&stream);
  const auto* bytes = static_cast<const Byte*>(stream.GetMemory());
  std::vector<Byte> data(bytes, bytes + stream.GetSize());
  d.defining.props->push_back({d.defining.prefix + Name, TFormValue::MakeBinary(std::move(data)), 0});
}

void TWriter::WriteListBegin() { impl_->frames.emplace_back(); }

void TWriter::WriteListEnd() {
  Impl& d = *impl_;
  if (d.frames.size() < 2) throw EWriteError("WriteListEnd without WriteListBegin");
  std::vector<TFormValue> items = std::move(d.frames.back());
  d.frames.pop_back();
  d.Append(TFormValue::MakeList(std::move(items)));
}

void TWriter::WriteInteger(Int64 Value) { impl_->Append(TFormValue::MakeInteger(Value)); }
void TWriter::WriteFloat(double Value) { impl_->Append(TFormValue::MakeFloat(Value)); }
void TWriter::WriteCurrency(Currency Value) { impl_->Append(TFormValue::MakeCurrency(Value)); }
void TWriter::WriteString(const String& Value) { impl_->Append(TFormValue::MakeString(Value)); }
void TWriter::WriteIdent(const String& Value) { impl_->Append(TFormValue::MakeIdent(Value)); }
void TWriter::WriteBoolean(bool Value) { impl_->Append(TFormValue::MakeIdent(Value ? "True" : "False")); }
void TWriter::WriteCollection(TCollection* Collection) { impl_->Append(impl_->CollectionValue(Collection)); }

// ---- entry points ----------------------------------------------------------------------------

void ReadComponentFromText(const String& Text, TComponent* Root) { TReader(Text).ReadRootComponent(Root); }

TComponent* CreateComponentFromText(const String& Text, TComponent* Owner) {
  return TReader(Text).CreateRootComponent(Owner);
}

String WriteComponentToText(TComponent* Root) { return TWriter().WriteRootComponent(Root); }

bool ReadComponentRes(const String& ResName, TComponent* Instance) {
  TResourceData data;
  if (!FindResourceData(ResName, RT_RCDATA, data)) return false;
  ReadComponentFromText(String(reinterpret_cast<const char*>(data.Data), data.Size), Instance);
  return true;
}

bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor) {
  std::vector<TClass> chain;
  for (TClass c = Instance->ClassType(); c && c != RootAncestor; c = c->ClassParent()) chain.push_back(c);
  bool found = false;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    found = ReadComponentRes(UpperCase((*it)->ClassName()), Instance) || found;
  return found;
}

void RegisterFindGlobalComponentProc(TFindGlobalComponent Proc) { GlobalFixups::Get().AddFinder(Proc); }

void UnregisterFindGlobalComponentProc(TFindGlobalComponent Proc) { GlobalFixups::Get().RemoveFinder(Proc); }

TComponent* FindGlobalComponent(const String& Name) { return GlobalFixups::Get().Find(Name); }

void GlobalFixups::Resolve() {
  std::lock_guard lock(mutex_);
  std::optional<EReadError> firstError;
  for (size_t i = 0; i < pending_.size();) {
    TComponent* target = ResolveReference(nullptr, pending_[i].Reference);
    if (!target) {
      ++i;
      continue;
    }
    const Fixup f = std::move(pending_[i]);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    Release(f.Holder);
    try {
      AssignFixup(f, target);
    } catch (const EReadError& e) {
      if (!firstError) firstError = e;
    }
  }
  if (firstError) throw *firstError;
}

void GlobalFixupReferences() { GlobalFixups::Get().Resolve(); }
