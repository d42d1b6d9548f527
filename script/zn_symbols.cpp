#include "script/zn_symbols.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/classes/Classes.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StackRoom.h"
#include "platform/rtl/Strings.h"
#include "script/zn_iinterpreter.h"
#include "script/zn_statements.h"

VCL_IMPLEMENT_CLASS(TznItemList)
VCL_IMPLEMENT_CLASS(TznCustomVariable)
VCL_IMPLEMENT_CLASS(TznVariable)
VCL_IMPLEMENT_CLASS(TznStringVariable)
VCL_IMPLEMENT_CLASS(TznParamItem)
VCL_IMPLEMENT_CLASS(TznProcVariable)
VCL_IMPLEMENT_CLASS(TznCustomHelper)
VCL_IMPLEMENT_CLASS(TznMethodHelper)
VCL_IMPLEMENT_CLASS(TznClassVariable)
VCL_IMPLEMENT_CLASS(TznStringHelper)

// ---------------------------------------------------------------------------------------------
// The object table.

namespace {

// Handles start far above the small numbers scripts compute with, so that an ordinary number is
// not mistaken for an object by chance.
constexpr Int64 kFirstHandle = 0x40000000;

struct TObjectEntry {
  TObject* Obj = nullptr;
  TClass TokenClass = nullptr;  // set for a placeholder awaiting its constructor
  bool MadeByScript = false;
};

// Every object leaves the table as it is destroyed, wherever it is freed (a component by its
// owner, a control's font or lines with the control, a list the host frees without telling
// anyone), through the object-freed hook. Frees may come from any thread, so the maps are
// guarded; no operation here frees an object while holding the guard.
//
// A list keeps nothing but the addresses of the objects a script puts into it, and an object
// may be freed while a list still holds it. The address of such an object keeps its old handle,
// which names no live object, until an object is made at that address again (the
// object-created hook): reading it back from the list then gives a handle whose use is a script
// error instead of a handle for freed memory.
class TObjectTableData {
public:
  TObjectTableData() {
    hooked_.store(this, std::memory_order_release);
    SetObjectFreedHook(&ObjectFreed);
    SetObjectCreatedHook(&ObjectCreated);
  }
  ~TObjectTableData() {
    SetObjectCreatedHook(nullptr);
    SetObjectFreedHook(nullptr);
    hooked_.store(nullptr, std::memory_order_release);
  }

  Int64 HandleOf(TObject* Obj) {
    std::lock_guard<std::mutex> lock(guard_);
    auto found = byObject_.find(Obj);
    if (found != byObject_.end()) return found->second;
    auto freed = freedHeld_.find(Obj);
    if (freed != freedHeld_.end()) return freed->second;
    Int64 handle = next_++;
    byObject_[Obj] = handle;
    byHandle_[handle] = TObjectEntry{Obj, nullptr};
    NoteGiven(Obj);
    return handle;
  }

  Int64 NewToken(TClass Class) {
    std::lock_guard<std::mutex> lock(guard_);
    Int64 handle = next_++;
    byHandle_[handle] = TObjectEntry{nullptr, Class};
    return handle;
  }

  std::optional<TObjectEntry> Find(Int64 Handle) const {
    std::lock_guard<std::mutex> lock(guard_);
    auto found = byHandle_.find(Handle);
    if (found == byHandle_.end()) return std::nullopt;
    return found->second;
  }

  void DropHandle(Int64 Handle) {
    std::lock_guard<std::mutex> lock(guard_);
    byHandle_.erase(Handle);
  }

  void NoteMadeByScript(Int64 Handle) {
    std::lock_guard<std::mutex> lock(guard_);
    auto found = byHandle_.find(Handle);
    if (found != byHandle_.end() && found->second.Obj) found->second.MadeByScript = true;
  }

  bool IsMadeByScript(TObject* Obj) const {
    std::lock_guard<std::mutex> lock(guard_);
    auto found = byObject_.find(Obj);
    return found != byObject_.end() && byHandle_.at(found->second).MadeByScript;
  }

  // Obj, which has a handle, was put into a list.
  void NoteHeld(TObject* Obj) {
    std::lock_guard<std::mutex> lock(guard_);
    if (byObject_.contains(Obj)) held_.insert(Obj);
  }

  void Forget(TObject* Obj) {
    if (!MayHaveHandle(Obj)) return;
    std::lock_guard<std::mutex> lock(guard_);
    auto found = byObject_.find(Obj);
    if (found == byObject_.end()) return;
    if (held_.erase(Obj)) {
      freedHeld_[Obj] = found->second;
      freedHeldCount_.store(freedHeld_.size(), std::memory_order_relaxed);
    }
    byHandle_.erase(found->second);
    byObject_.erase(found);
  }

  // Called for every object made anywhere: nearly always there is no freed address to drop.
  void Reused(TObject* Obj) {
    if (freedHeldCount_.load(std::memory_order_relaxed) == 0) return;
    std::lock_guard<std::mutex> lock(guard_);
    if (freedHeld_.erase(Obj)) freedHeldCount_.store(freedHeld_.size(), std::memory_order_relaxed);
  }

private:
  static void ObjectFreed(TObject* Obj);
  static void ObjectCreated(TObject* Obj);
  // The table the hooks serve, set while they are installed: they are called for every object
  // made or freed anywhere, and reach it without asking for the unit each time.
  static inline std::atomic<TObjectTableData*> hooked_ = nullptr;

  // Every object freed anywhere passes through Forget, nearly all of them never given a handle
  // (the statements and expressions of every compile among them). A filter of the addresses
  // given one tells most of them apart without the guard and the look-up: an object whose bit
  // is clear never had a handle. Bits are never cleared; one set for an address that has no
  // handle (any more) only costs the look-up.
  static constexpr int kFilterOrder = 16;
  static constexpr size_t kFilterBits = size_t{1} << kFilterOrder;
  static size_t FilterBit(const TObject* Obj) {
    // Blocks are 16-byte aligned: the bits above, multiplied through, spread them over the filter.
    uint64_t spread = (reinterpret_cast<uintptr_t>(Obj) >> 4) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(spread >> (64 - kFilterOrder));
  }
  void NoteGiven(const TObject* Obj) {
    size_t bit = FilterBit(Obj);
    given_[bit / 64].fetch_or(uint64_t{1} << (bit % 64), std::memory_order_release);
  }
  bool MayHaveHandle(const TObject* Obj) const {
    size_t bit = FilterBit(Obj);
    return (given_[bit / 64].load(std::memory_order_acquire) >> (bit % 64)) & 1;
  }

  mutable std::mutex guard_;
  Int64 next_ = kFirstHandle;
  std::unordered_map<TObject*, Int64> byObject_;
  std::unordered_map<Int64, TObjectEntry> byHandle_;
  // Live objects a script put into a list, and the old handles of the freed ones.
  std::unordered_set<TObject*> held_;
  std::unordered_map<TObject*, Int64> freedHeld_;
  std::atomic<size_t> freedHeldCount_ = 0;
  std::array<std::atomic<uint64_t>, kFilterBits / 64> given_{};
};

constinit TUnitObject<TObjectTableData> gObjectTable;

}  // namespace

constinit TUnit zn_symbolsUnit("zn_symbols", {}, MakeUnitObject<gObjectTable>, FreeUnitObject<gObjectTable>);

namespace {

TObjectTableData& Table() { return gObjectTable.In(zn_symbolsUnit); }

void TObjectTableData::ObjectFreed(TObject* Obj) {
  if (TObjectTableData* table = hooked_.load(std::memory_order_acquire)) table->Forget(Obj);
}

void TObjectTableData::ObjectCreated(TObject* Obj) {
  if (TObjectTableData* table = hooked_.load(std::memory_order_acquire)) table->Reused(Obj);
}

// The handle a value carries, or 0 when it is no integer.
Int64 HandleOfValue(const Variant& Value) {
  if (VarIsNull(Value) || VarIsEmpty(Value)) return 0;
  if (!VarIsOrdinal(Value) || VarIsType(Value, varBoolean))
    throw EznScriptError("Object reference expected, got " + VarTypeAsText(Value.GetVType()));
  return Value.AsInt64();
}

}  // namespace

Variant TznObjectTable::ToVariant(TObject* Obj) {
  if (!Obj) return Variant(0);
  return Variant(Table().HandleOf(Obj));
}

TObject* TznObjectTable::ToObject(const Variant& Value) {
  Int64 handle = HandleOfValue(Value);
  if (handle == 0) return nullptr;
  std::optional<TObjectEntry> entry = Table().Find(handle);
  if (!entry) throw EznScriptError(IntToStr(handle) + " is not a live object");
  if (entry->TokenClass)
    throw EznScriptError("Instance of " + entry->TokenClass->ClassName() + " used before its constructor ran");
  return entry->Obj;
}

bool TznObjectTable::IsObject(const Variant& Value) {
  if (!VarIsOrdinal(Value) || VarIsType(Value, varBoolean)) return false;
  std::optional<TObjectEntry> entry = Table().Find(Value.AsInt64());
  return entry && entry->Obj;
}

Variant TznObjectTable::NewInstanceToken(TClass Class) { return Variant(Table().NewToken(Class)); }

TClass TznObjectTable::TokenClass(const Variant& Value) {
  if (!VarIsOrdinal(Value) || VarIsType(Value, varBoolean)) return nullptr;
  std::optional<TObjectEntry> entry = Table().Find(Value.AsInt64());
  return entry ? entry->TokenClass : nullptr;
}

void TznObjectTable::DropToken(const Variant& Value) {
  if (TokenClass(Value)) Table().DropHandle(Value.AsInt64());
}

void TznObjectTable::NoteMadeByScript(const Variant& Value) {
  if (IsObject(Value)) Table().NoteMadeByScript(Value.AsInt64());
}

bool TznObjectTable::IsMadeByScript(TObject* Obj) { return Table().IsMadeByScript(Obj); }

void TznObjectTable::NoteHeld(TObject* Obj) {
  if (Obj) Table().NoteHeld(Obj);
}

// ---------------------------------------------------------------------------------------------
// The arena of a compile's objects

TznObjectArena::~TznObjectArena() {
  for (TChunk* chunk : chunks_) {
    if (chunk->Live == 0)
      delete chunk;
    else
      chunk->Arena = nullptr;
  }
}

TznObjectArena::TUse::TUse(TznObjectArena& Arena) : previous_(inUse_) { inUse_ = &Arena; }

TznObjectArena::TUse::~TUse() { inUse_ = previous_; }

void* TznObjectArena::NewBlockElsewhere(size_t Total) {
  if (!inUse_ || Total > kLargestBlock) {
    auto* header = static_cast<THeader*>(NewSpareBlock(Total));
    header->Chunk = nullptr;
    return header + 1;
  }
  return Cut(inUse_->NextChunk(), Total);
}

TznObjectArena::TChunk* TznObjectArena::NextChunk() {
  if (!empty_.empty()) {
    current_ = empty_.back();
    empty_.pop_back();
    return current_;
  }
  chunks_.reserve(chunks_.size() + 1);
  // Every chunk but the current one may wait among the emptied ones: room for them all is made
  // here, so that freeing an object never needs memory.
  empty_.reserve(chunks_.size() + 1);
  auto* chunk = new TChunk;
  chunk->Arena = this;
  chunk->Live = 0;
  chunk->Used = 0;
  // The blocks not handed out are poisoned for the address sanitizer, as the freed ones are.
  ASAN_POISON_MEMORY_REGION(chunk->Data, kChunkData);
  chunks_.push_back(chunk);
  current_ = chunk;
  return chunk;
}

void TznObjectArena::DeleteStorage(void* Block, size_t Size) noexcept { DeleteBlock(Block, Size); }

void TznObjectArena::DeleteSpare(THeader* Header, size_t Size) noexcept { DeleteSpareBlock(Header, BlockSize(Size)); }

void TznObjectArena::Emptied(TChunk* Chunk) noexcept {
  TznObjectArena* arena = Chunk->Arena;
  if (!arena) {
    delete Chunk;
    return;
  }
  Chunk->Used = 0;
  if (Chunk != arena->current_) arena->empty_.push_back(Chunk);
}

// ---------------------------------------------------------------------------------------------

void TznItemList::Remove(TznItemList* Item) {
  auto found = std::find(items_.begin(), items_.end(), Item);
  if (found != items_.end()) items_.erase(found);
}

void TznItemList::Clear() {
  TItems items;
  items.swap(items_);
  for (TznItemList* item : items) delete item;
}

// Every expression, node and designator a compile builds is one of these, most of them without a
// name; the type name is copied without a temporary.
TznCustomVariable::TznCustomVariable(const String& Name, Byte TypeCode, const String& TypeName)
    : name_(Name), typeCode_(TypeCode), typeName_(TypeName, 0, kMaxTypeNameLength) {}

// Designators and expressions pass their type names on as they are finished, mostly to a symbol
// that has none yet: appending to an empty text takes fewer steps than replacing one.
void TznCustomVariable::SetTypeName(std::string_view Value) {
  Value = Value.substr(0, kMaxTypeNameLength);
  if (typeName_.empty())
    typeName_.append(Value);
  else
    typeName_.assign(Value);
}

void TznCustomVariable::SetValue(const Variant& Value) {
  if (!readOnly_) Storage().Value = Value;
}

Variant TznCustomVariable::GetValue() { return Storage().Value; }

String TznCustomVariable::GetTypeText() const {
  switch (typeCode_) {
    case ztInteger: return "Integer";
    case ztBoolean: return "Boolean";
    case ztFloat: return "Extended";
    case ztChar: return "Char";
    case ztString: return "String";
    case ztClass:
    case ztEnum: return typeName_;
    case ztArray: return "Array";
    default: return "Variant";
  }
}

Integer TznCustomVariable::GetRequiredParamCount() const {
  Integer n = 0;
  for (Integer i = 0; i < GetCount(); ++i)
    if (!GetParam(i)->IsOptional()) ++n;
  return n;
}

void TznStringVariable::SetValue(const Variant& Value) {
  if (!IsReadOnly()) Storage().Text = VarToStr(Value);
}

TznParamItem::TznParamItem(const String& Name, Byte TypeCode, const String& TypeName, bool Optional, bool VarParam)
    : TznCustomVariable(Name, TypeCode, TypeName), optional_(Optional), varParam_(VarParam) {}

// ---------------------------------------------------------------------------------------------
// Procedures.

namespace {

// Script recursion has no natural end; each nested call takes native stack, so the depth is
// bounded well below what the stack holds and a runaway recursion becomes a script error. A call
// whose arguments nest further calls takes a frame for each of them too: the stack left is asked
// as well, keeping room for the deepest expression the compiler accepts between two calls.
constexpr Integer kMaxCallDepth = 400;
constexpr size_t kStackReserve = size_t{1} << 20;
Integer callDepth = 0;

bool IsStackNearlyUsedUp() {
  static const size_t reserve = std::min(kStackReserve, StackSize() / 4);
  return StackRoomLeft() < reserve;
}

// One level deeper for the scope, or the script error when the limit is reached.
[[nodiscard]] auto EnterCall(const String& Name) {
  if (callDepth >= kMaxCallDepth)
    throw EznScriptError("Too deep recursion: more than " + IntToStr(kMaxCallDepth) + " nested calls of procedures (" +
                         Name + ")");
  if (IsStackNearlyUsedUp())
    throw EznScriptError("Too deep recursion: nested calls of procedures (" + Name + ") fill the stack");
  return SaveAndRestore(callDepth, callDepth + 1);
}

TznScript* MainProgramOf(TznScript* Scope) {
  for (TznScript* s = Scope; s; s = s->GetParent())
    if (s->IsMainProgram()) return s;
  return nullptr;
}

}  // namespace

std::vector<Variant> TznKeptValues::stack_;

TznProcVariable::TznProcVariable(const String& Name, Byte TypeCode, const String& TypeName, bool IsFunction,
                                 TznScript* DeclaringScript)
    : TznCustomVariable(Name, TypeCode, TypeName), isFunction_(IsFunction), localScope_(new TznScript(nullptr)) {
  SetReadOnly(true);
  localScope_->SetParent(DeclaringScript);
  if (IsFunction) {
    // Every function of every compile declares it: its name is made once.
    static const String kResultName = "Result";
    auto* result = new TznVariable(kResultName, TypeCode, TypeName);
    localScope_->AddSymbol(kResultName, result);
    SetRefSymbol(result);
  }
}

TznProcVariable::~TznProcVariable() {
  // The parameters are this symbol's items; the local scope must not free them a second time.
  for (Integer i = 0; i < GetCount(); ++i) localScope_->ExtractSymbol(GetItem(i));
  delete localScope_;
}

void TznProcVariable::LayOutFrame() {
  laidOut_ = true;
  auto addSlot = [this](TznCustomVariable* Local) {
    TznSlot slot;
    if (auto* text = ClassCast<TznStringVariable>(Local)) {
      slot.Text = text->GetText();
      textSlots_.push_back(base_.size());
    } else {
      slot.Value = Local->GetStoredValue();
    }
    base_.push_back(std::move(slot));
    Local->BindToFrame(&current_, static_cast<Integer>(base_.size() - 1));
  };
  for (Integer i = 0; i < GetCount(); ++i) {
    addSlot(GetParam(i));
    if (GetParam(i)->IsVarParam()) hasVarParams_ = true;
  }
  // The parameters are entries of the scope too, laid out above.
  for (Integer i = 0; i < localScope_->GetSymbolCount(); ++i)
    if (auto* local = ClassCast<TznVariable>(localScope_->GetSymbol(i))) addSlot(local);
  initial_ = base_;
}

TznProcVariable::TCall::TCall(TznProcVariable* Proc) : proc_(Proc), previous_(Proc->current_) {
  if (!proc_->laidOut_) proc_->LayOutFrame();
  auto& frames = proc_->frames_;
  if (proc_->depth_ == frames.size()) frames.push_back(std::make_unique<TznFrame>(proc_->initial_));
  frame_ = frames[proc_->depth_++].get();
  const TznFrame& initial = proc_->initial_;
  for (size_t i = static_cast<size_t>(proc_->GetCount()); i < initial.size(); ++i)
    (*frame_)[i].Value = initial[i].Value;
  for (size_t i : proc_->textSlots_) (*frame_)[i].Text = initial[i].Text;
}

void TznProcVariable::TCall::Enter() {
  const TznFrame& initial = proc_->initial_;
  for (size_t i = given_; i < static_cast<size_t>(proc_->GetCount()); ++i) (*frame_)[i].Value = initial[i].Value;
  proc_->current_ = frame_;
}

void TznProcVariable::TCall::End() {
  if (!proc_) return;
  --proc_->depth_;
  proc_->current_ = previous_;
  proc_ = nullptr;
}

Variant TznProcVariable::GetValue() {
  auto depth = EnterCall(GetName());
  const bool wasExecuting = executing_;
  auto executing = RaiseFlag(executing_);
  TznScript* main = MainProgramOf(localScope_);
  TznScript* savedScope = main ? main->GetRunningScope() : nullptr;
  if (main) main->SetRunningScope(localScope_);
  auto restore = Finally([this, wasExecuting, main, savedScope] {
    const bool stopped = localScope_->IsTerminated();
    localScope_->ClearLeaving();
    // A stop also ends the calls of this procedure that are still running further out, which
    // share its scope.
    if (wasExecuting) localScope_->SetTerminated(stopped);
    localScope_->SetRunning(false);
    if (main) main->SetRunningScope(savedScope);
  });
  localScope_->ClearLeaving();
  localScope_->SetRunning(true);
  localScope_->GetMainStatement()->Execute();
  return isFunction_ ? GetRefSymbol()->GetValue() : Null();
}

// ---------------------------------------------------------------------------------------------
// Member helpers.

namespace {

TObject* InstanceOf(const Variant& ParentValue) { return TznObjectTable::ToObject(ParentValue); }

Variant PublishedValue(TObject* Instance, const TPropInfo* Prop) {
  const TTypeInfo* type = Prop->GetPropType();
  switch (type->GetKind()) {
    case tkChar:
    case tkWChar: return Variant(String(1, static_cast<char>(GetOrdProp(Instance, Prop))));
    case tkFloat: return Variant(GetFloatProp(Instance, Prop));
    case tkString:
    case tkLString:
    case tkWString: return Variant(GetStrProp(Instance, Prop));
    case tkVariant: return GetVariantProp(Instance, Prop);
    case tkInteger:
    case tkEnumeration:
    case tkSet: return Variant(static_cast<Integer>(GetOrdProp(Instance, Prop)));
    case tkClass: return TznObjectTable::ToVariant(GetObjectProp(Instance, Prop));
    // Pointer-sized properties (Tag) are 64 bits wide here; leaving them out would make them
    // read as Null and ignore writes.
    case tkInt64: return Variant(GetInt64Prop(Instance, Prop));
    default: return Null();
  }
}

void SetPublishedValue(TObject* Instance, const TPropInfo* Prop, const Variant& V, bool Boolean) {
  const TTypeInfo* type = Prop->GetPropType();
  switch (type->GetKind()) {
    case tkChar:
    case tkWChar: {
      String s = VarToStr(V);
      SetOrdProp(Instance, Prop, s.empty() ? 0 : static_cast<unsigned char>(s[0]));
      break;
    }
    case tkFloat: SetFloatProp(Instance, Prop, V.AsDouble()); break;
    case tkString:
    case tkLString: SetStrProp(Instance, Prop, VarToStr(V)); break;
    case tkWString: SetWideStrProp(Instance, Prop, VarToWideStr(V)); break;
    case tkVariant: SetVariantProp(Instance, Prop, V); break;
    case tkInteger:
    case tkEnumeration:
    case tkSet:
      if (Boolean)
        SetOrdProp(Instance, Prop, V == Variant(true) ? 1 : 0);
      else
        SetOrdProp(Instance, Prop, V.AsInt64());
      break;
    case tkClass: SetObjectProp(Instance, Prop, TznObjectTable::ToObject(V)); break;
    case tkInt64: SetInt64Prop(Instance, Prop, V.AsInt64()); break;
    default: break;
  }
}

}  // namespace

TznPropertyHelper::TznPropertyHelper(const String& Name, Byte TypeCode, const String& TypeName, TClass ClassRef,
                                     TznReadPropertyEvent Getter, TznWritePropertyEvent Setter)
    : TznCustomHelper(Name, TypeCode, TypeName),
      classRef_(ClassRef),
      getter_(std::move(Getter)),
      setter_(std::move(Setter)) {
  SetReadOnly(!setter_ && getter_);
}

Variant TznPropertyHelper::GetValue() {
  Variant value = Null();
  TObject* instance = InstanceOf(GetParentValue());
  if (!getter_) {
    if (instance)
      if (const TPropInfo* prop = GetPropInfo(instance, GetName())) value = PublishedValue(instance, prop);
  } else {
    value = getter_(instance, classRef_, GetUpperName());
  }
  if (GetTypeCode() == ztBoolean && !VarIsNull(value)) value = Variant(value != Variant(0));
  return value;
}

void TznPropertyHelper::SetValue(const Variant& Value) {
  if (IsReadOnly()) return;
  TObject* instance = InstanceOf(GetParentValue());
  if (!getter_) {
    if (!instance) return;
    if (const TPropInfo* prop = GetPropInfo(instance, GetName()))
      SetPublishedValue(instance, prop, Value, GetTypeCode() == ztBoolean);
  } else if (setter_) {
    setter_(instance, classRef_, GetUpperName(), Value);
  }
}

std::atomic<uint64_t> TznCustomHelper::bindings_{0};

// Only a helper hands its name to a callback: the variables, parameters and procedures a compile
// declares are not case-mapped.
TznCustomHelper::TznCustomHelper(const String& Name, Byte TypeCode, const String& TypeName)
    : TznCustomVariable(Name, TypeCode, TypeName), upperName_(AnsiUpperCase(Name)) {}

void TznCustomHelper::Unbind() {
  parentRef_ = nullptr;
  parentValue_ = Null();
  script_ = nullptr;
}

TznMethodHelper::TznMethodHelper(const String& Name, Byte TypeCode, const String& TypeName)
    : TznCustomHelper(Name, TypeCode, TypeName), description_(Name) {
  SetReadOnly(true);
}

TznMethodHelper* TznMethodHelper::FromDeclaration(const String& Syntax, TznScript* Script) {
  std::unique_ptr<TznCustomVariable> decl = ParseDeclaration(Syntax, Script);
  auto* helper = new TznMethodHelper(decl->GetName(), decl->GetTypeCode(), decl->GetTypeName());
  helper->SwapItems(*decl);
  helper->SetMacro(decl->IsMacro());
  helper->syntax_ = Syntax;
  return helper;
}

TObject* TznMethodHelper::GetInstance() {
  // Only a constructor may be called on an instance that is not constructed yet; any other
  // member finds the placeholder refused by the object table.
  TClass token = GetTypeCode() == ztConstructor ? TznObjectTable::TokenClass(GetParentValue()) : nullptr;
  if (token) {
    newInstanceClass_ = token;
    return nullptr;
  }
  newInstanceClass_ = nullptr;
  return VarIsNull(GetParentValue()) ? nullptr : InstanceOf(GetParentValue());
}

Variant TznMethodHelper::CallWithArgs(const String& Name, Integer Extra, const Variant& Assigned) {
  Integer n = GetCount();
  Variant params = n + Extra > 0 ? VarArrayCreate({0, n + Extra - 1}, varVariant) : Null();
  for (Integer i = 0; i < n; ++i) params.PutElement({i}, GetParam(i)->GetValue());
  if (Extra) params.PutElement({n}, Assigned);
  Variant result = callWithArgs_(GetInstance(), classRef_, Name, params);
  if (!Extra)
    for (Integer i = 0; i < n; ++i)
      if (GetParam(i)->IsVarParam()) GetParam(i)->SetValue(params.GetElement({i}));
  return result;
}

Variant TznMethodHelper::GetValue() {
  String name = indexedProperty_ ? GetUpperName() + ".GET" : GetUpperName();
  Variant token = GetParentValue();
  Variant result;
  if (callWithArgs_)
    result = CallWithArgs(name, 0, Null());
  else if (invoke_)
    result = invoke_(GetInstance(), classRef_, name, this);
  else
    result = Variant(0);
  // A constructor has replaced its placeholder with the object it made, which the script owns.
  if (newInstanceClass_) {
    TznObjectTable::DropToken(token);
    TznObjectTable::NoteMadeByScript(result);
    newInstanceClass_ = nullptr;
  }
  return result;
}

void TznMethodHelper::SetValue(const Variant& Value) {
  if (!indexedProperty_) return;
  String name = GetUpperName() + ".SET";
  if (callWithArgs_) {
    CallWithArgs(name, 1, Value);
  } else if (invoke_) {
    assignedValue_ = Value;
    auto restoreAssignedValue = Finally([&] { assignedValue_ = Null(); });
    invoke_(GetInstance(), classRef_, name, this);
  }
}

Variant TznMethodHelper::GetParamValue(Integer Index) {
  if (Index == GetCount()) return assignedValue_;
  if (Index < 0 || Index > GetCount()) throw EznScriptError(GetName() + ": no parameter " + IntToStr(Index));
  return GetParam(Index)->GetValue();
}

void TznMethodHelper::SetParamValue(Integer Index, const Variant& Value) {
  if (Index < 0 || Index >= GetCount()) throw EznScriptError(GetName() + ": no parameter " + IntToStr(Index));
  GetParam(Index)->SetValue(Value);
}

// ---------------------------------------------------------------------------------------------
// Classes.

TznClassVariable::TznClassVariable(TClass ClassRef, const String& AncestorName, TznScript* Script)
    : TznCustomVariable(ClassRef->ClassName(), ztClass, ClassRef->ClassName()),
      ancestorName_(AncestorName),
      classRef_(ClassRef),
      script_(Script) {
  Add(new TznParamItem("", ztVariant, "", true, false));
  // Published properties other than events, in alphabetical order of their names.
  std::vector<const TPropInfo*> props;
  for (const TPropInfo* prop : GetPropList(ClassRef))
    if (prop->GetPropType()->GetKind() != tkMethod) props.push_back(prop);
  std::stable_sort(props.begin(), props.end(),
                   [](const TPropInfo* a, const TPropInfo* b) { return CompareText(a->GetName(), b->GetName()) < 0; });
  for (const TPropInfo* prop : props) {
    const TTypeInfo* type = prop->GetPropType();
    Byte code = ztInteger;
    String typeName;
    switch (type->GetKind()) {
      case tkChar:
      case tkWChar: code = ztChar; break;
      case tkEnumeration:
        code = SameText(type->GetName(), "Boolean") || SameText(type->GetName(), "bool") ? ztBoolean : ztEnum;
        typeName = type->GetName();
        break;
      case tkFloat: code = ztFloat; break;
      case tkString:
      case tkLString:
      case tkWString: code = ztString; break;
      case tkSet:
        code = ztEnum;
        typeName = type->GetName();
        break;
      case tkClass:
        code = ztClass;
        typeName = type->GetClassType() ? type->GetClassType()->ClassName() : type->GetName();
        break;
      case tkVariant: code = ztVariant; break;
      default: break;
    }
    auto* helper = new TznPropertyHelper(prop->GetName(), code, typeName, ClassRef, {}, {});
    helper->SetReadOnly(!prop->IsWritable());
    members_.Add(helper);
  }
}

TznClassVariable::~TznClassVariable() = default;

void TznClassVariable::Unbind() {
  for (Integer i = 0; i < members_.GetCount(); ++i) members_.GetItemAs<TznCustomVariable>(i)->Unbind();
}

Variant TznClassVariable::GetValue() {
  TznParamItem* cast = GetParam(0);
  Variant result =
      VarIsNull(cast->GetStoredValue()) ? TznObjectTable::NewInstanceToken(classRef_) : cast->GetStoredValue();
  cast->SetStoredValue(Null());
  return result;
}

TznCustomVariable* TznClassVariable::FindMember(const String& Name) const {
  // The chain is followed by name at the time of the lookup; a cycle of ancestor names ends.
  const TznClassVariable* cls = this;
  for (int guard = 0; cls && guard < 256; ++guard) {
    for (Integer i = 0; i < cls->members_.GetCount(); ++i) {
      auto* member = cls->members_.GetItemAs<TznCustomVariable>(i);
      if (AnsiSameText(member->GetName(), Name)) return member;
    }
    if (cls->ancestorName_.empty()) return nullptr;
    cls = script_->FindClassSymbol(cls->ancestorName_);
  }
  return nullptr;
}

TznMethodHelper* TznClassVariable::DeclareMethod(const String& Syntax, TznInvokeMethodEvent Callback) {
  TznMethodHelper* helper = TznMethodHelper::FromDeclaration(Syntax, script_);
  helper->SetClassRef(classRef_);
  helper->SetInvoke(std::move(Callback));
  members_.Add(helper);
  return helper;
}

TznMethodHelper* TznClassVariable::DeclareConstructor(const String& Syntax, TznInvokeMethodEvent Callback) {
  size_t blank = Syntax.find(' ');
  String rest = blank == String::npos ? String() : Syntax.substr(blank);
  return DeclareMethod("function" + rest + ": Constructor", std::move(Callback));
}

TznPropertyHelper* TznClassVariable::DeclareProperty(const String& Name, const String& TypeName,
                                                     TznReadPropertyEvent Getter, TznWritePropertyEvent Setter) {
  Byte code = TypeCodeOf(TypeName, script_);
  bool readOnly = !Setter;
  auto* helper = new TznPropertyHelper(Name, code, TypeName, classRef_, std::move(Getter), std::move(Setter));
  helper->SetReadOnly(readOnly);
  members_.Add(helper);
  return helper;
}

TznMethodHelper* TznClassVariable::DeclareIndexedProperty(const String& Name, const String& IndexTypes,
                                                          const String& ResultType, TznInvokeMethodEvent Callback,
                                                          bool ReadOnly) {
  String params;
  Integer i = 0;
  for (const String& type : SplitCommaList(IndexTypes))
    params += String(params.empty() ? "" : "; ") + "p" + IntToStr(i++) + ": " + type;
  TznMethodHelper* helper = DeclareMethod(
      "function " + Name + (params.empty() ? "" : "(" + params + ")") + ": " + ResultType, std::move(Callback));
  helper->SetIndexedProperty(true);
  helper->SetReadOnly(ReadOnly);
  return helper;
}

TznMethodHelper* TznClassVariable::DeclareDefaultProperty(const String& Name, const String& IndexTypes,
                                                          const String& ResultType, TznInvokeMethodEvent Callback,
                                                          bool ReadOnly) {
  TznMethodHelper* helper = DeclareIndexedProperty(Name, IndexTypes, ResultType, std::move(Callback), ReadOnly);
  defaultProperty_ = helper;
  return helper;
}

TznComponentHelper::TznComponentHelper(TComponent* Component)
    : TznCustomHelper(Component->GetName(), ztClass, Component->ClassName()) {}

Variant TznComponentHelper::GetValue() {
  auto* owner = dynamic_cast<TComponent*>(InstanceOf(GetParentValue()));
  if (!owner) throw EznScriptError("Component " + GetName() + " needs the form it belongs to");
  return TznObjectTable::ToVariant(owner->FindComponent(GetName()));
}

// ---------------------------------------------------------------------------------------------
// Array and string helpers.

TznArrayHelper::TznArrayHelper(const String& Name, Integer Dimensions, bool Optional)
    : TznCustomHelper(Name, ztVariant, "") {
  for (Integer i = 0; i < Dimensions; ++i)
    Add(new TznParamItem("p" + IntToStr(i), ztVariant, "", Optional && i > 0, false));
}

namespace {

// The indexes of the array's dimensions; false when the array has more than three.
bool ArrayIndexes(TznCustomVariable* Helper, const Variant& Array, std::vector<Integer>& Indexes) {
  Integer dims = VarArrayDimCount(Array);
  if (!VarIsArray(Array)) throw EznScriptError("Array expected, got " + VarTypeAsText(Array.GetVType()));
  if (dims < 1 || dims > 3 || dims > Helper->GetCount()) return false;
  for (Integer i = 0; i < dims; ++i) {
    Variant index = Helper->GetParam(i)->GetValue();
    if (VarIsNull(index) || VarIsEmpty(index))
      throw EznScriptError("Array of " + IntToStr(dims) + " dimensions needs " + IntToStr(dims) + " indexes");
    Indexes.push_back(index.AsInteger());
  }
  return true;
}

[[noreturn]] void ArrayIndexError(const std::vector<Integer>& Indexes) {
  String text;
  for (Integer i : Indexes) text += (text.empty() ? "" : ", ") + IntToStr(i);
  throw EznScriptError("Array index out of bounds [" + text + "]");
}

}  // namespace

Variant TznArrayHelper::GetValue() {
  TznCustomVariable* parent = GetParentRef();
  if (!parent) return Null();
  std::vector<Integer> indexes;
  if (!ArrayIndexes(this, parent->GetStoredValue(), indexes)) return Null();
  try {
    return parent->GetStoredValue().GetElement(indexes);
  } catch (const EVariantBadIndexError&) {
    ArrayIndexError(indexes);
  }
}

void TznArrayHelper::SetValue(const Variant& Value) {
  TznCustomVariable* parent = GetParentRef();
  if (!parent) return;
  std::vector<Integer> indexes;
  Variant& array = parent->GetStoredValueRef();
  if (!ArrayIndexes(this, array, indexes)) return;
  try {
    array.PutElement(indexes, Value);
  } catch (const EVariantBadIndexError&) {
    ArrayIndexError(indexes);
  }
}

size_t CheckedStringIndex(const String& Text, const Variant& Index) {
  Int64 i = Index.AsInt64();
  if (i < 1 || i > static_cast<Int64>(Text.size()))
    throw EznScriptError("String index " + IntToStr(i) + " out of bounds 1.." + IntToStr(Text.size()));
  return static_cast<size_t>(i - 1);
}

void ReplaceStringChar(String& Text, const Variant& Index, const Variant& Value) {
  size_t at = CheckedStringIndex(Text, Index);
  String with = VarToStr(Value);
  if (with.empty()) throw EznScriptError("A character of a string cannot be replaced by an empty string");
  Text[at] = with[0];
}

TznStringHelper::TznStringHelper(const String& Name) : TznCustomHelper(Name, ztChar, "") {
  Add(new TznParamItem("p0", ztInteger, "", false, false));
}

Variant TznStringHelper::GetValue() {
  String text = VarToStr(GetParentValue());
  return Variant(String(1, text[CheckedStringIndex(text, GetParam(0)->GetValue())]));
}

void TznStringHelper::SetValue(const Variant& Value) {
  String text = VarToStr(GetParentValue());
  ReplaceStringChar(text, GetParam(0)->GetValue(), Value);
  if (GetParentRef()) GetParentRef()->SetValue(Variant(text));
}
