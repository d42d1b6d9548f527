#pragma once
// Everything a script can name: variables and constants, type names, parameters, script
// procedures with their local scopes, host classes with their members, and the member helpers
// through which a designator reaches host objects. Every symbol reads and writes one Variant.
//
// Host objects reach scripts as integers. Those integers are handles of the object table below,
// never addresses: a number that is not a live object is refused with a script error instead of
// being taken for an object.

#include <sanitizer/asan_interface.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Memory.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Units.h"
#include "platform/rtl/Variant.h"
#include "script/zn_types.h"

class TComponent;
class TznScript;
class TznMethodHelper;
class TznClassVariable;

// Errors the engine raises itself while a script runs.
VELMORA_EXCEPTION(EznScriptError, Exception)

// ---------------------------------------------------------------------------------------------
// The checked object table: handles of live host objects.

// The unit holding the process-wide object table (its handles and the hook that hears objects freed).
extern TUnit zn_symbolsUnit;

class TznObjectTable {
public:
  // The handle of Obj (0 for nullptr), registered on first use. The same object keeps its handle;
  // handles are never reused, so a stale handle never names a newer object. Every object leaves
  // the table when it is destroyed, whoever frees it.
  static Variant ToVariant(TObject* Obj);
  // The object of a handle: nullptr for Null, Empty and 0. A number that is no live object, and
  // an instance whose constructor has not run yet, raise EznScriptError.
  static TObject* ToObject(const Variant& Value);
  // Whether Value names a live object (0, Null and Empty do not).
  static bool IsObject(const Variant& Value);
  // A placeholder for an instance of Class that its constructor will replace.
  static Variant NewInstanceToken(TClass Class);
  // The class of a placeholder; nullptr when Value is none.
  static TClass TokenClass(const Variant& Value);
  // Drops a placeholder once its constructor has run.
  static void DropToken(const Variant& Value);
  // Marks the object a constructor called from a script made (Value is its handle): the script
  // owns it and may free it.
  static void NoteMadeByScript(const Variant& Value);
  static bool IsMadeByScript(TObject* Obj);
  // Marks an object a script put into a list, which keeps only its address: once the object is
  // freed, ToVariant of that address gives its old handle, which names no live object, until an
  // object is made there again.
  static void NoteHeld(TObject* Obj);
};

// ---------------------------------------------------------------------------------------------
// The blocks of the run-time objects a compile makes.

// A compile makes its statements, expressions, designators and symbols by the hundred, and a
// clear frees them all again. While an arena is in use, those objects are cut one after the
// other from its chunks, and freeing one only counts it off its chunk: a chunk whose objects are
// all gone is used again from its start, without a block being searched for or kept. Objects
// made while no arena is in use (binding modules' members, a host's declarations, a designator
// bound when it first runs) take spare blocks as before. An object may outlive its compile and
// its arena (a symbol taken out of the table, or one that a clear of other owners kept): its
// chunk stays until its last object is freed. An arena's objects are made and freed by one
// thread at a time, as its script is used.
class TznObjectArena {
public:
  TznObjectArena() = default;
  ~TznObjectArena();
  TznObjectArena(const TznObjectArena&) = delete;
  TznObjectArena& operator=(const TznObjectArena&) = delete;

  // While it lives, the run-time objects this thread makes come from Arena.
  class TUse {
  public:
    explicit TUse(TznObjectArena& Arena);
    ~TUse();
    TUse(const TUse&) = delete;
    TUse& operator=(const TUse&) = delete;

  private:
    TznObjectArena* previous_;
  };

  // A block of Size bytes: from the arena in use, else a spare block. Defined here, as
  // DeleteBlock is: nearly every block of a compile is cut from the current chunk, in fewer
  // instructions than a call takes.
  static void* NewBlock(size_t Size) {
    const size_t total = BlockSize(Size);
    TChunk* chunk = inUse_ ? inUse_->current_ : nullptr;
    if (chunk && total <= kLargestBlock && chunk->Used + total <= kChunkData) return Cut(chunk, total);
    return NewBlockElsewhere(total);
  }
  // Frees a block NewBlock gave for the same Size. Defined here: every object of a compile is
  // freed through it, mostly by counting it off its chunk, which takes fewer instructions than
  // a call would.
  static void DeleteBlock(void* Block, size_t Size) noexcept {
    if (!Block) return;
    THeader* header = static_cast<THeader*>(Block) - 1;
    TChunk* chunk = header->Chunk;
    if (!chunk) {
      DeleteSpare(header, Size);
      return;
    }
    // Freed blocks are poisoned for the address sanitizer, so that an object used after it was
    // freed is still caught.
    ASAN_POISON_MEMORY_REGION(header, BlockSize(Size));
    if (--chunk->Live == 0) Emptied(chunk);
  }
  // DeleteBlock for the storage of containers, which is freed from the many places that grow
  // or free them: a call there keeps that code small enough to be taken in where it is used.
  static void DeleteStorage(void* Block, size_t Size) noexcept;

private:
  // A chunk holds a few dozen objects; an object of more than an eighth of it takes a spare block.
  static constexpr size_t kChunkData = 16384 - 64;
  static constexpr size_t kLargestBlock = kChunkData / 8;
  struct TChunk {
    TznObjectArena* Arena;  // nullptr once the arena went before the chunk's objects
    size_t Live;            // objects cut from the chunk and not freed
    size_t Used;            // bytes of Data cut off
    alignas(16) std::byte Data[kChunkData];
  };
  struct alignas(16) THeader {
    TChunk* Chunk;  // nullptr for a spare block
  };
  // Blocks are cut at multiples of the header's alignment, so every object is aligned as it.
  static constexpr size_t BlockSize(size_t Size) {
    return sizeof(THeader) + (Size + alignof(THeader) - 1) / alignof(THeader) * alignof(THeader);
  }
  static void* Cut(TChunk* Chunk, size_t Total) noexcept {
    auto* header = reinterpret_cast<THeader*>(Chunk->Data + Chunk->Used);
    ASAN_UNPOISON_MEMORY_REGION(header, Total);
    Chunk->Used += Total;
    ++Chunk->Live;
    header->Chunk = Chunk;
    return header + 1;
  }
  // A block of Total bytes (the header included) where the current chunk has no room for it: a
  // spare block while no arena is in use or for a large object, else the arena's next chunk.
  static void* NewBlockElsewhere(size_t Total);
  // Makes an emptied chunk, else a new one, the current chunk.
  TChunk* NextChunk();
  static void Emptied(TChunk* Chunk) noexcept;
  static void DeleteSpare(THeader* Header, size_t Size) noexcept;

  // The arena this thread's run-time objects come from, if any.
  static inline constinit thread_local TznObjectArena* inUse_ = nullptr;
  std::vector<TChunk*> chunks_;  // every chunk of the arena
  std::vector<TChunk*> empty_;   // emptied chunks, other than the current one, waiting to be used
  TChunk* current_ = nullptr;    // the chunk blocks are cut from
};

// An allocator of the arena in use, for the containers of run-time objects: what a compile grows
// goes with its objects.
template <class T>
struct TznArenaAllocator {
  using value_type = T;
  TznArenaAllocator() = default;
  template <class U>
  TznArenaAllocator(const TznArenaAllocator<U>&) {}
  T* allocate(size_t Count) { return static_cast<T*>(TznObjectArena::NewBlock(Count * sizeof(T))); }
  void deallocate(T* Block, size_t Count) noexcept { TznObjectArena::DeleteStorage(Block, Count * sizeof(T)); }
  friend bool operator==(const TznArenaAllocator&, const TznArenaAllocator&) { return true; }
};

// ---------------------------------------------------------------------------------------------
// Item lists: symbols, statements and designators own their items.

class TznItemList : public TObject {
  VCL_DECLARE_CLASS(TznItemList, TObject)
  TznItemList() = default;
  // Frees the items from the first to the last. Defined here so that each kind's destructor
  // takes it in, rather than calling down one more level for the list most objects leave empty.
  ~TznItemList() override {
    for (TznItemList* item : items_) delete item;
  }
  // Statements, expressions, designators and symbols are made by the hundred at each compile and
  // freed at each clear: a compile's come from its script's arena.
  static void* operator new(size_t Size) { return TznObjectArena::NewBlock(Size); }
  static void operator delete(void* Block, size_t Size) noexcept { TznObjectArena::DeleteBlock(Block, Size); }

  Integer GetCount() const { return static_cast<Integer>(items_.size()); }
  void Add(TznItemList* Item) { items_.push_back(Item); }
  // Unlinks without freeing.
  void Remove(TznItemList* Item);
  TznItemList* GetItem(Integer Index) const { return items_.at(static_cast<size_t>(Index)); }
  template <class T>
  T* GetItemAs(Integer Index) const {
    return static_cast<T*>(GetItem(Index));
  }
  // Their storage comes from where the items come from.
  using TItems = std::vector<TznItemList*, TznArenaAllocator<TznItemList*>>;
  const TItems& GetItems() const { return items_; }
  // Frees the items from the first to the last and empties the list.
  void Clear();
  // Exchanges the items with Other's.
  void SwapItems(TznItemList& Other) { items_.swap(Other.items_); }

private:
  TItems items_;
};

class TznParamItem;

// Values kept aside while calls run, last in first out: a member's arguments until they are
// passed, and var parameters' results until they are handed back. One stack serves every call,
// so calls allocate nothing once it has grown to the deepest recursion. A keeper takes the values
// it pushed off the stack when it goes; keepers end in the reverse order of their making, as the
// objects of nested scopes do, and each pushes before the next is made. A value read with Get
// lasts until the next push.
class TznKeptValues {
public:
  TznKeptValues() : base_(stack_.size()) {}
  ~TznKeptValues() { stack_.resize(base_); }
  TznKeptValues(const TznKeptValues&) = delete;
  TznKeptValues& operator=(const TznKeptValues&) = delete;

  void Push(Variant Value) { stack_.push_back(std::move(Value)); }
  Integer GetCount() const { return static_cast<Integer>(stack_.size() - base_); }
  const Variant& Get(Integer Index) const { return stack_[base_ + static_cast<size_t>(Index)]; }

private:
  static std::vector<Variant> stack_;
  size_t base_;
};

// What a variable holds: its value, or for a string variable its text (indexed in place).
struct TznSlot {
  Variant Value = Null();
  String Text;
};

// The values of one call of a procedure: a slot for each of its parameters and variables.
using TznFrame = std::vector<TznSlot>;

class TznCustomVariable : public TznItemList {
  VCL_DECLARE_CLASS(TznCustomVariable, TznItemList)
  TznCustomVariable(const String& Name, Byte TypeCode, const String& TypeName);
  // A nameless Variant, as every expression and designator is: made many times per compile,
  // so without texts to copy.
  TznCustomVariable() = default;

  virtual void SetValue(const Variant& Value);
  virtual Variant GetValue();
  // The value as a condition (GetValue read as a Boolean); kinds that can tell it without a
  // Variant do.
  virtual bool GetBoolean() { return GetValue().AsBoolean(); }
  // Forgets what running a program left here that points into it (a helper's parent and
  // script), before the program is freed; symbols that keep nothing of a run do nothing.
  virtual void Unbind() {}

  const String& GetName() const { return name_; }
  Byte GetTypeCode() const { return typeCode_; }
  void SetTypeCode(Byte Value) { typeCode_ = Value; }
  const String& GetTypeName() const { return typeName_; }
  void SetTypeName(std::string_view Value);
  // "Integer", "Boolean", "Extended", "Char", "String", the class or enumeration name, "Array",
  // "Variant".
  String GetTypeText() const;
  TznTypedItem GetTypedItem() const { return {typeCode_, typeName_}; }

  // The stored value, without the kind's read operation.
  const Variant& GetStoredValue() const { return Storage().Value; }
  void SetStoredValue(const Variant& Value) { Storage().Value = Value; }
  // The stored value for changes in place (array elements).
  Variant& GetStoredValueRef() { return Storage().Value; }

  // A parameter or variable of a procedure keeps what it holds in the frame of the call that
  // runs (*Frame), at Slot, instead of in the symbol.
  void BindToFrame(TznFrame* const* Frame, Integer Slot) {
    frame_ = Frame;
    slot_ = static_cast<size_t>(Slot);
  }
  bool IsBoundToFrame() const { return frame_ != nullptr; }

  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value) { readOnly_ = Value; }
  bool IsMacro() const { return isMacro_; }
  void SetMacro(bool Value) { isMacro_ = Value; }
  bool GetNeedResult() const { return needResult_; }
  void SetNeedResult(bool Value) { needResult_ = Value; }
  NativeInt GetOwnerTag() const { return ownerTag_; }
  void SetOwnerTag(NativeInt Value) { ownerTag_ = Value; }
  TznCustomVariable* GetRefSymbol() const { return refSymbol_; }
  void SetRefSymbol(TznCustomVariable* Value) { refSymbol_ = Value; }
  const TznSourcePos& GetSourcePos() const { return sourcePos_; }
  void SetSourcePos(const TznSourcePos& Value) { sourcePos_ = Value; }

  TznParamItem* GetParam(Integer Index) const { return GetItemAs<TznParamItem>(Index); }
  // Parameters that are not optional.
  Integer GetRequiredParamCount() const;

protected:
  TznSlot& Storage() const { return frame_ ? (**frame_)[slot_] : own_; }

private:
  NativeInt ownerTag_ = 0;
  bool isMacro_ = false;
  bool readOnly_ = false;
  String name_;
  bool needResult_ = true;
  TznCustomVariable* refSymbol_ = nullptr;
  TznSourcePos sourcePos_;
  Byte typeCode_ = ztVariant;
  String typeName_;
  mutable TznSlot own_;
  TznFrame* const* frame_ = nullptr;
  size_t slot_ = 0;
};

// Variables and constants (read-only), enumeration types and values.
class TznVariable : public TznCustomVariable {
  VCL_DECLARE_CLASS(TznVariable, TznCustomVariable)
  using TznCustomVariable::TznCustomVariable;
};

// A type name with its code.
class TznTypeVariable : public TznCustomVariable {
public:
  using TznCustomVariable::TznCustomVariable;
};

// A variable holding its value as a native string, indexed in place by the string designator.
class TznStringVariable : public TznVariable {
  VCL_DECLARE_CLASS(TznStringVariable, TznVariable)
  using TznVariable::TznVariable;
  void SetValue(const Variant& Value) override;
  Variant GetValue() override { return Variant(Storage().Text); }
  String& GetText() { return Storage().Text; }
};

class TznParamItem : public TznCustomVariable {
  VCL_DECLARE_CLASS(TznParamItem, TznCustomVariable)
  TznParamItem(const String& Name, Byte TypeCode, const String& TypeName, bool Optional, bool VarParam);
  bool IsOptional() const { return optional_; }
  bool IsVarParam() const { return varParam_; }
  const Variant& GetDefValue() const { return defValue_; }
  void SetDefValue(const Variant& Value) { defValue_ = Value; }

private:
  bool optional_;
  bool varParam_;
  Variant defValue_ = Null();
};

// A script procedure or function; its parameters are its items and also entries of its local
// scope.
//
// Every call runs on a frame of its own: the parameters and variables of the local scope (Result
// among them) keep their values in the frame of the call that runs, which starts with the values
// they were built with. A recursive call therefore leaves the running call's values untouched,
// and nothing is read back from a call that has ended.
class TznProcVariable : public TznCustomVariable {
  VCL_DECLARE_CLASS(TznProcVariable, TznCustomVariable)
  TznProcVariable(const String& Name, Byte TypeCode, const String& TypeName, bool IsFunction,
                  TznScript* DeclaringScript);
  ~TznProcVariable() override;
  // Runs the body in the local scope, on the frame of the call made for it; a function yields
  // its Result variable.
  Variant GetValue() override;
  void SetValue(const Variant&) override {}
  bool IsExecuting() const { return executing_; }
  bool IsFunction() const { return isFunction_; }
  TznScript* GetLocalScope() const { return localScope_; }
  // Whether a parameter is a var parameter, whose value goes back to its argument; known from
  // the first call on.
  bool HasVarParams() const { return hasVarParams_; }

  // One call. Made before its arguments are evaluated, it takes the frame of the next depth and
  // gives its variables the values every call starts with; the arguments, evaluated while the
  // caller's frame is still current, go straight into the new frame (Give, parameter by
  // parameter from the first). Enter starts the parameters that were not given as they were
  // built and makes the new frame current for the body; End makes the frame that was current
  // before the call current again, once the results have been read: its maker runs it however
  // the call's scope is left (`auto end = Finally([&] { call.End(); });`). A call made while
  // another one's arguments are evaluated takes the depth after it and leaves the frames as it
  // found them.
  class TCall {
  public:
    explicit TCall(TznProcVariable* Proc);
    TCall(const TCall&) = delete;
    TCall& operator=(const TCall&) = delete;
    // Parameter Index, the one after those given so far, takes Value (a parameter is never
    // read-only).
    void Give(Integer Index, Variant&& Value) {
      given_ = static_cast<size_t>(Index) + 1;
      (*frame_)[static_cast<size_t>(Index)].Value = std::move(Value);
    }
    void Enter();
    void End();

  private:
    TznProcVariable* proc_;
    TznFrame* frame_;
    TznFrame* previous_;
    size_t given_ = 0;
  };

private:
  // Binds the parameters and variables of the local scope to frame slots, once, before the first
  // call: the parameters take the first slots, in their order. What the scope gains later
  // (nested routines, types) holds nothing of a call.
  void LayOutFrame();

  bool executing_ = false;
  bool laidOut_ = false;
  bool hasVarParams_ = false;
  bool isFunction_;
  TznScript* localScope_;
  TznFrame base_;                                  // what the locals hold while no call runs
  TznFrame initial_;                               // what every call starts with
  std::vector<size_t> textSlots_;                  // the slots of text variables, the only ones holding text
  std::vector<std::unique_ptr<TznFrame>> frames_;  // one per depth of recursion, kept for reuse
  size_t depth_ = 0;
  TznFrame* current_ = &base_;
};

// ---------------------------------------------------------------------------------------------
// Host classes and member helpers.

class TznCustomHelper : public TznCustomVariable {
  VCL_DECLARE_CLASS(TznCustomHelper, TznCustomVariable)
  TznCustomHelper(const String& Name, Byte TypeCode, const String& TypeName);
  // The name as binding modules' callbacks receive it.
  const String& GetUpperName() const { return upperName_; }
  TznCustomVariable* GetParentRef() const { return parentRef_; }
  void SetParentRef(TznCustomVariable* Value) {
    NoteBinding();
    parentRef_ = Value;
  }
  const Variant& GetParentValue() const { return parentValue_; }
  void SetParentValue(const Variant& Value) {
    NoteBinding();
    parentValue_ = Value;
  }
  TznScript* GetScript() const { return script_; }
  void SetScript(TznScript* Value) {
    NoteBinding();
    script_ = Value;
  }
  void Unbind() override;
  // Changes whenever any helper is given a parent or a script: while it stays the same, helpers
  // unbound before are unbound still, and a script clearing its program need not walk them again.
  static uint64_t GetBindings() { return bindings_.load(std::memory_order_relaxed); }

private:
  // Counted without a locked instruction: a binding is made at every step of a designator that
  // runs. Two threads counting at once may count one, which still tells that bindings were made.
  static void NoteBinding() {
    bindings_.store(bindings_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  }
  static std::atomic<uint64_t> bindings_;

  String upperName_;
  TznCustomVariable* parentRef_ = nullptr;
  Variant parentValue_ = Null();
  TznScript* script_ = nullptr;
};

// Callbacks of binding modules. The member name arrives in upper case, with ".GET" or ".SET"
// appended for indexed properties.
using TznInvokeMethodEvent =
    std::function<Variant(TObject* Instance, TClass ClassType, const String& MethodName, TznMethodHelper* Caller)>;
using TznCallWithArgsEvent =
    std::function<Variant(TObject* Instance, TClass ClassType, const String& MethodName, Variant& Params)>;
using TznReadPropertyEvent = std::function<Variant(TObject* Instance, TClass ClassType, const String& PropName)>;
using TznWritePropertyEvent =
    std::function<void(TObject* Instance, TClass ClassType, const String& PropName, const Variant& Value)>;

class TznPropertyHelper : public TznCustomHelper {
public:
  TznPropertyHelper(const String& Name, Byte TypeCode, const String& TypeName, TClass ClassRef,
                    TznReadPropertyEvent Getter, TznWritePropertyEvent Setter);
  Variant GetValue() override;
  void SetValue(const Variant& Value) override;
  TClass GetClassRef() const { return classRef_; }

private:
  TClass classRef_;
  TznReadPropertyEvent getter_;
  TznWritePropertyEvent setter_;
};

class TznMethodHelper : public TznCustomHelper {
  VCL_DECLARE_CLASS(TznMethodHelper, TznCustomHelper)
  TznMethodHelper(const String& Name, Byte TypeCode, const String& TypeName);
  Variant GetValue() override;
  void SetValue(const Variant& Value) override;

  // For callbacks: parameter Index (0-based); Index = the parameter count gives the value being
  // assigned during a ".SET" call.
  Variant GetParamValue(Integer Index);
  void SetParamValue(Integer Index, const Variant& Value);
  // During a constructor call: the class the script named, whose instance the callback makes.
  TClass GetNewInstanceClass() const { return newInstanceClass_; }

  void SetInvoke(TznInvokeMethodEvent Value) { invoke_ = std::move(Value); }
  void SetCallWithArgs(TznCallWithArgsEvent Value) { callWithArgs_ = std::move(Value); }
  TClass GetClassRef() const { return classRef_; }
  void SetClassRef(TClass Value) { classRef_ = Value; }
  bool IsIndexedProperty() const { return indexedProperty_; }
  void SetIndexedProperty(bool Value) { indexedProperty_ = Value; }
  const String& GetCategory() const { return category_; }
  void SetCategory(const String& Value) { category_ = Value; }
  const String& GetDescription() const { return description_; }
  void SetDescription(const String& Value) { description_ = Value; }
  const String& GetSyntax() const { return syntax_; }
  // A helper with the name, result type, parameters and macro flag of a declaration string;
  // its types are resolved in Script.
  static TznMethodHelper* FromDeclaration(const String& Syntax, TznScript* Script);

private:
  TObject* GetInstance();
  Variant CallWithArgs(const String& Name, Integer Extra, const Variant& Assigned);

  String category_;
  TClass classRef_ = nullptr;
  String description_;
  bool indexedProperty_ = false;
  TznCallWithArgsEvent callWithArgs_;
  TznInvokeMethodEvent invoke_;
  Variant assignedValue_ = Null();
  String syntax_;
  TClass newInstanceClass_ = nullptr;
};

// A declared host class. Its one item is the untyped parameter of a cast.
class TznClassVariable : public TznCustomVariable {
  VCL_DECLARE_CLASS(TznClassVariable, TznCustomVariable)
  TznClassVariable(TClass ClassRef, const String& AncestorName, TznScript* Script);
  ~TznClassVariable() override;
  // The cast value when one was given, else a placeholder for a new instance.
  Variant GetValue() override;
  void SetValue(const Variant&) override {}

  // The member of that name, here first, then in the ancestors (looked up by name now).
  TznCustomVariable* FindMember(const String& Name) const;
  TClass GetClassRef() const { return classRef_; }
  const String& GetAncestorName() const { return ancestorName_; }
  TznCustomVariable* GetDefaultProperty() const { return defaultProperty_; }
  void SetDefaultProperty(TznCustomVariable* Value) { defaultProperty_ = Value; }
  TznScript* GetScript() const { return script_; }
  TznItemList& GetMembers() { return members_; }
  // Unbinds every member.
  void Unbind() override;

  // Declarations of a binding module (member types resolved in the class's script).
  TznMethodHelper* DeclareMethod(const String& Syntax, TznInvokeMethodEvent Callback);
  TznMethodHelper* DeclareConstructor(const String& Syntax, TznInvokeMethodEvent Callback);
  TznPropertyHelper* DeclareProperty(const String& Name, const String& TypeName, TznReadPropertyEvent Getter,
                                     TznWritePropertyEvent Setter = {});
  TznMethodHelper* DeclareIndexedProperty(const String& Name, const String& IndexTypes, const String& ResultType,
                                          TznInvokeMethodEvent Callback, bool ReadOnly);
  TznMethodHelper* DeclareDefaultProperty(const String& Name, const String& IndexTypes, const String& ResultType,
                                          TznInvokeMethodEvent Callback, bool ReadOnly);

private:
  String ancestorName_;
  TClass classRef_;
  TznCustomVariable* defaultProperty_ = nullptr;
  TznItemList members_;
  TznScript* script_;
};

// A named child component of a declared form. It names the component of that name owned by the
// form instance the designator reached, so every instance of the form class is served with its
// own components, not those of the instance that was declared.
class TznComponentHelper : public TznCustomHelper {
public:
  explicit TznComponentHelper(TComponent* Component);
  Variant GetValue() override;
  void SetValue(const Variant&) override {}
};

// Element access into a Variant array held by the parent symbol.
class TznArrayHelper : public TznCustomHelper {
public:
  // Dimensions index parameters; with Optional, the first is required and the others optional.
  TznArrayHelper(const String& Name, Integer Dimensions, bool Optional);
  Variant GetValue() override;
  void SetValue(const Variant& Value) override;
};

// Character access into a string held by the parent symbol.
class TznStringHelper : public TznCustomHelper {
  VCL_DECLARE_CLASS(TznStringHelper, TznCustomHelper)
  explicit TznStringHelper(const String& Name);
  Variant GetValue() override;
  void SetValue(const Variant& Value) override;
};

// The byte index of a string element, checked against the string: a script error outside
// 1..Length.
size_t CheckedStringIndex(const String& Text, const Variant& Index);
// Replaces the character of Text at Index (checked as above) with the first character of
// Value's string form. An empty value has no character to give: a script error, and Text stays
// as it was (writing a NUL into it would cut the text wherever it is passed on).
void ReplaceStringChar(String& Text, const Variant& Index, const Variant& Value);
