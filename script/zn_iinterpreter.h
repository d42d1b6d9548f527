#pragma once
// TznScript: one script program (its source in one of the registered languages, the symbol
// table of everything it can name, the compiled main statement, the run state and the last
// compile error). Procedures' local scopes are scripts too: a name is looked up here, then up
// the Parent chain.
//
// Compile errors are stored (GetErrorMsg, GetErrorPos "line:col", GetErrorUnit), never raised.
// Run-time errors propagate as exceptions; the statement they escaped from leaves its position
// (GetRunErrorPos, GetRunErrorUnit) in the scripts that were running, so the host can show where.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/Memory.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "script/zn_iilparser.h"
#include "script/zn_symbols.h"

class TznStatement;
class TznRTTIModule;
class TznScript;

// Events as a stored form binds them by name to methods of its root (published below).
using TznGetUnitEvent = TEvent<void(TznScript* Sender, const String& UnitName, String& UnitText)>;
using TznRunLineEvent = TEvent<void(TznScript* Sender, const String& UnitName, const String& SourcePos)>;

// The owner tag of everything binding modules declare.
constexpr NativeInt kModuleOwnerTag = 1;

class TznScript : public TComponent, public IznCompileHost {
  VCL_DECLARE_CLASS(TznScript, TComponent)
public:
  // Lines, SyntaxType and the events OnGetUnit, OnGetILUnit and OnRunLine, as a stored form
  // holds them.
  static void DescribePublished(TPublishedInfo& P);
  explicit TznScript(TComponent* AOwner);
  ~TznScript() override;

  // ---- source ----
  // Made when first asked for: a procedure's local scope, a script too, never has lines.
  TStrings* GetLines() const;
  void SetLines(TStrings* Value);
  const String& GetSyntaxType() const { return syntaxType_; }
  void SetSyntaxType(const String& Value) { syntaxType_ = Value; }
  void SetExtendedCharset(bool Value) { extendedCharset_ = Value; }
  const TznGetUnitEvent& GetOnGetUnit() const { return onGetUnit_; }
  void SetOnGetUnit(const TznGetUnitEvent& Value) { onGetUnit_ = Value; }
  const TznGetUnitEvent& GetOnGetILUnit() const { return onGetILUnit_; }
  void SetOnGetILUnit(const TznGetUnitEvent& Value) { onGetILUnit_ = Value; }
  const TznRunLineEvent& GetOnRunLine() const { return onRunLine_; }
  void SetOnRunLine(const TznRunLineEvent& Value);
  // The folders below which units named in a uses clause may be read from files; none: units
  // come only from OnGetUnit.
  std::vector<String> GetUnitFolders() const override { return unitFolders_; }
  void SetUnitFolders(const std::vector<String>& Value) { unitFolders_ = Value; }

  // ---- symbol table ----
  // Adds the entry in front of equal names (the newest is found first); a symbol takes the
  // current OwnerTag. The script owns Obj.
  void AddSymbol(const String& Name, TObject* Obj);
  TznCustomVariable* FindLocalSymbol(const String& Name) const;
  TznCustomVariable* FindSymbol(const String& Name) const;
  TznClassVariable* FindClassSymbol(const String& Name) const;
  // The lasting entries (binding modules and what was added under kModuleOwnerTag) come first,
  // then the program's, each part in the order of their names.
  Integer GetSymbolCount() const { return static_cast<Integer>(lasting_.GetCount() + program_.GetCount()); }
  TObject* GetSymbol(Integer Index) const { return EntryAt(Index).Obj; }
  const String& GetSymbolName(Integer Index) const { return EntryAt(Index).Name; }
  // Takes an entry out of the table without freeing it.
  void ExtractSymbol(TObject* Obj);

  TznScript* GetParent() const { return parent_; }
  void SetParent(TznScript* Value) { parent_ = Value; }
  NativeInt GetOwnerTag() const { return ownerTag_; }
  void SetOwnerTag(NativeInt Value) { ownerTag_ = Value; }

  // ---- declarations ----
  TznCustomVariable* DeclareType(const String& Name, Byte TypeCode);
  TznClassVariable* DeclareClass(TClass ClassRef, const String& AncestorName);
  TznCustomVariable* DeclareConstant(const String& Name, const String& TypeName, const Variant& Value);
  TznCustomVariable* DeclareVariable(const String& Name, const String& TypeName, const Variant& Value);
  // A new variable in front of the symbols of that name, which it hides.
  TznCustomVariable* AddVariable(const String& Name, const String& TypeName, const Variant& Value);
  void SetOrDeclareVariable(const String& Name, const Variant& Value);
  void DeclareObject(const String& Name, TObject* Obj);
  void DeclareEnum(const String& TypeName, const String& Names);
  void DeclareSetEnum(const String& TypeName, const String& Names);
  TznMethodHelper* DeclareFunctionWithArgs(const String& Syntax, const String& Category, const String& Description,
                                           TznCallWithArgsEvent Callback);
  TznMethodHelper* DeclareFunction(const String& Syntax, const String& Category, const String& Description,
                                   TznInvokeMethodEvent Callback);
  void DeclareComponent(TComponent* Component);
  void DeclareForm(TComponent* Component) { DeclareComponent(Component); }

  // ---- binding modules ----
  void LoadBindingModules();
  void UnloadBindingModules();
  bool IsModulesLoaded() const { return modulesLoaded_; }

  // ---- program ----
  // Turns Lines, in the language SyntaxType names, into this script's symbols and main
  // statement. False with ErrorMsg, ErrorPos and ErrorUnit set on the first error; an unknown
  // language raises. Callers clear an earlier program first.
  bool CompileProgram();
  void RunProgram();
  void CallProcedure(const String& Name, const Variant& Args, Variant& Result);
  void CallProcedureByRef(const String& Name, Variant& Args, Variant& Result);
  void StopProgram();
  void ClearProgram();
  void ClearOwnedSymbols(NativeInt Owner);
  // Tells the nearest listener up the Parent chain that a line runs here. While no script has a
  // listener, a line costs no walk up the chain, nor the text of its position.
  void NotifyRunLine(const String& UnitName, const TznSourcePos& SourcePos) {
    if (runLineListeners_.load(std::memory_order_relaxed) > 0) TellRunLine(UnitName, SourcePos.ToString());
  }
  TznStatement* GetMainStatement() const { return mainStatement_.get(); }

  // ---- run state ----
  // Leaving a loop or a routine early travels as these flags of the scope it happens in.
  bool IsBreakRequested() const { return (flow_ & kBreak) != 0; }
  void SetBreakRequested(bool Value) { SetFlow(kBreak, Value); }
  bool IsContinueRequested() const { return (flow_ & kContinue) != 0; }
  void SetContinueRequested(bool Value) { SetFlow(kContinue, Value); }
  bool IsExitRequested() const { return (flow_ & kExit) != 0; }
  void SetExitRequested(bool Value) { SetFlow(kExit, Value); }
  bool IsTerminated() const { return (flow_ & kTerminated) != 0; }
  void SetTerminated(bool Value) { SetFlow(kTerminated, Value); }
  // Whether a statement list stops before its next statement: any of the four above.
  bool IsLeaving() const { return flow_ != 0; }
  // Clears the four flags: a run or a call starts and ends with none of them, so that a break or
  // continue outside any loop, which ends its list like an exit, cannot cut the next run short.
  void ClearLeaving() { flow_ = 0; }
  bool IsRunning() const { return running_; }
  void SetRunning(bool Value) { running_ = Value; }
  // Whether this scope is the program whose main block ran (the root of the scopes a run sees).
  bool IsMainProgram() const { return mainProgram_; }
  // A host that runs code of another script inside a run switches this off meanwhile, so that
  // the running procedure's scope is not recorded here.
  void SetMainProgram(bool Value) { mainProgram_ = Value; }
  TznScript* GetRunningScope() const { return runningScope_; }
  void SetRunningScope(TznScript* Value) { runningScope_ = Value; }

  // ---- errors ----
  // Where the last run-time error escaped a statement.
  const String& GetRunErrorPos() const { return runErrorPos_; }
  const String& GetRunErrorUnit() const { return runErrorUnit_; }
  // Records where a run-time error escaped a statement: in this script and every script up the
  // Parent chain that has no position yet.
  void NoteRunError(const String& SourcePos, const String& UnitName);
  // Forgets the positions up the Parent chain (an error was handled).
  void ClearRunError();

  // ---- what the grammar interpreter asks of its host ----
  bool GetExtendedCharset() const override { return extendedCharset_; }
  String GetErrorMsg() const override { return errorMsg_; }
  void SetErrorMsg(const String& Value) override { errorMsg_ = Value; }
  String GetErrorPos() const override { return errorPos_; }
  void SetErrorPos(const String& Value) override { errorPos_ = Value; }
  String GetErrorUnit() const override { return errorUnit_; }
  void SetErrorUnit(const String& Value) override { errorUnit_ = Value; }
  bool GetUnitText(const String& UnitName, String& UnitText) override;

private:
  // Calls the named procedure with Args; with Back, the parameters' values after the call are
  // written into it (arguments passed by reference).
  void RunProcedure(const String& Name, const Variant& Args, Variant& Result, Variant* Back);
  // A name with its hash (AnsiTextHash), for the look-ups of one name in several tables.
  struct THashedName {
    explicit THashedName(const String& AName) : Name(AName), Hash(AnsiTextHash(AName)) {}
    THashedName(const String& AName, size_t AHash) : Name(AName), Hash(AHash) {}
    const String& Name;
    size_t Hash;
  };
  // Whether a hashed name is the same name as a table's (without regard to case). A name is
  // mostly looked up as it was declared: that is told without folding case.
  static bool SameName(const THashedName& A, const String& B) { return A.Name == B || AnsiCompareText(A.Name, B) == 0; }
  TznCustomVariable* FindLocalSymbol(const THashedName& Name) const;
  struct TEntry {
    String Name;
    TObject* Obj;
    // What Obj is, told once when it is added rather than at every clearing of the program.
    TznCustomVariable* Symbol;  // Obj as a symbol, or nullptr
    bool Module;                // Obj is a binding module
    uint64_t Serial;            // order of adding: of two equal names the later one is found
    size_t Hash;                // AnsiTextHash of Name
  };
  // A table's entries and the objects it gives up live in spare blocks: every routine's scope is
  // a table of a few entries, made and freed at each compile.
  using TEntries = std::vector<TEntry, TSpareAllocator<TEntry>>;
  using TObjects = std::vector<TObject*, TSpareAllocator<TObject*>>;
  // The newest entry of each name of a large table. A look-up reads the slot its hash leads to
  // and mostly no other: open addressing over a power-of-two array at most half full, the hash
  // kept in the slot, where a node map takes a division and chases a bucket and its nodes.
  class TNewest {
  public:
    const TEntry* Find(const THashedName& Name) const;
    // Enters Entry as its name's newest, unless a newer entry of the name is there.
    void Enter(const TEntry& Entry);
    // Takes the entry of Name out.
    void Erase(const THashedName& Name);
    void Clear();

  private:
    // The slot of Name, or the empty slot where its probe ends. The array is not empty.
    size_t SlotOf(const THashedName& Name) const;
    void Grow();

    std::vector<TEntry> slots_;  // an empty slot has Serial 0
    size_t count_ = 0;
  };
  // Entries in the order of their names (without regard to case), the newest first among equal
  // names. A program of thousands of declarations is built one name at a time, each looked up
  // before it is added: so a name is found through an index of each name's newest entry, and the
  // added entries wait unsorted until the order is next asked for, when they are merged in at once.
  // A table of a few entries (a procedure's scope, a short program) is searched without the
  // index, which would cost more to build and free than the search.
  class TTable {
  public:
    void Add(TEntry Entry);
    // The newest entry of Name, or nullptr; valid until the table next changes.
    const TEntry* Find(const THashedName& Name) const;
    size_t GetCount() const { return sorted_.size() + pending_.size(); }
    const TEntries& GetEntries() const;
    // Takes the entry of Obj out; false when the table has none.
    bool Extract(const TObject* Obj);
    // Takes the Selected entries out, the others keeping their order; their objects, in order.
    TObjects Take(const std::function<bool(const TEntry&)>& Selected);
    // Takes every entry out; their objects in no particular order (a program's thousands of
    // symbols are freed without first being sorted).
    TObjects TakeAll();

  private:
    // The size from which a table keeps its index.
    static constexpr size_t kIndexedFrom = 16;
    void Merge() const;
    // Drops the index of an emptied table.
    void Unindex();
    // Name's newest entry is looked for again, after entries of it went.
    void Reindex(const String& Name);

    mutable TEntries sorted_, pending_;
    // Kept from kIndexedFrom entries on until the table is emptied.
    bool indexed_ = false;
    TNewest newest_;
  };
  const TEntry& EntryAt(Integer Index) const;
  // Frees what a table gave up, the last first with FromLast. Entries are taken out before they
  // are freed: freeing one may look names up.
  static void FreeEntries(TObjects Doomed, bool FromLast);
  void RunGuarded(const std::function<void()>& Run);
  void TellRunLine(const String& UnitName, const String& SourcePos);
  TznProcVariable* FindProcedure(const String& Name) const;
  // A function of Syntax added to the table, its callback still to be given.
  TznMethodHelper* DeclareFunctionHelper(const String& Syntax, const String& Category, const String& Description);
  // The helpers that stay (module members) forget the symbols and values of the cleared program.
  void UnbindHelpers();

  // The source. Every compile reads the lines as one text, which is joined once and kept for the
  // compiles that follow until the lines change (every change of a string list passes through
  // Changed).
  class TLines : public TStringList {
  public:
    // The lines' text: the kept one, else joined now. Handed back with KeepText after the compile.
    String TakeText();
    // Keeps Text for the next compile, unless the lines changed since it was taken.
    void KeepText(String&& Text);

  protected:
    void Changed() override;

  private:
    String kept_;
    bool isKept_ = false;   // kept_ is the text of the lines as they are
    bool isTaken_ = false;  // the text is out, and the lines did not change since
  };

  // What a compile makes comes from here; declared first, so that it goes after everything made
  // from it that this script holds.
  TznObjectArena arena_;
  TLines& Lines() const;
  mutable std::unique_ptr<TLines> lines_;
  String syntaxType_ = "PascalScript";
  bool extendedCharset_ = false;
  // The binding modules' thousand-odd entries stay from compile to compile in lasting_; a
  // program's own symbols go to program_, so compiling and clearing a program leave lasting_ be.
  TTable lasting_;
  TTable program_;
  uint64_t nextSerial_ = 0;
  uint64_t lastingNewest_ = 0;  // Serial of the newest lasting entry
  // When the lasting entries were last unbound: the helper bindings counted then and the newest
  // lasting entry (a symbol added later may come bound). None yet: the first clear walks them.
  struct TUnbound {
    uint64_t Bindings = UINT64_MAX;
    uint64_t Newest = 0;
  };
  TUnbound unboundAt_;
  TznScript* parent_ = nullptr;
  NativeInt ownerTag_ = 0;
  bool modulesLoaded_ = false;
  std::unique_ptr<TznStatement> mainStatement_;
  // Made by the first compile and kept for the next ones, whose intermediate programs reuse its
  // elements.
  std::unique_ptr<TznILParser> parser_;
  TznScript* runningScope_ = nullptr;
  std::vector<String> unitFolders_;
  TznGetUnitEvent onGetUnit_;
  TznGetUnitEvent onGetILUnit_;
  TznRunLineEvent onRunLine_;
  // How many scripts have an OnRunLine listener.
  static std::atomic<Integer> runLineListeners_;
  enum : Byte { kBreak = 1, kContinue = 2, kExit = 4, kTerminated = 8 };
  void SetFlow(Byte Flag, bool Value) { flow_ = static_cast<Byte>(Value ? flow_ | Flag : flow_ & ~Flag); }
  // The flags of leaving early, one bit each, so that a list tests them all at once.
  Byte flow_ = 0;
  bool running_ = false;
  bool mainProgram_ = false;
  String errorMsg_;
  String errorPos_;
  String errorUnit_;
  String runErrorPos_;
  String runErrorUnit_;
};
