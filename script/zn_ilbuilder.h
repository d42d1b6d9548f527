#pragma once
// The program builder: walks an intermediate program (the XML the grammar interpreter writes)
// and creates the script's symbols, expressions, designators and statements. Names are resolved,
// types checked and argument counts verified here, so semantic errors are reported at compile
// time with their position; the first error ends the build and is stored in the script.

#include <vector>

#include "script/zn_designators.h"
#include "script/zn_iexpression.h"
#include "script/zn_statements.h"
#include "script/zn_xml.h"

class TznScript;
class TznParser;

class TznILBuilder {
public:
  // Lexer, when given, holds the compiled text: expressions keep their source text from it
  // (macro functions receive it).
  TznILBuilder(TznScript* Script, bool DeclarationsRequired, const TznParser* Lexer = nullptr,
               const String* Source = nullptr)
      : script_(Script), declarationsRequired_(DeclarationsRequired), lexer_(Lexer), source_(Source) {}

  // Builds the program element into the script and its main statement. False, with ErrorMsg,
  // ErrorPos and ErrorUnit of the script set, on the first error; what was built stays for the
  // caller's ClearProgram.
  bool BuildProgram(TznXMLItem* Program);

  TznExpression* BuildExpression(TznXMLItem* Element, TznScript* Script);
  enum class TMode { Normal, Constructor, Delete };
  TznDesignator* BuildDesignator(TznXMLItem* Element, TznScript* Script, TMode Mode = TMode::Normal);
  // Builds a designator kept for binding at run time, in the scope it was written in.
  static TznDesignator* BuildLate(TznScript* Script, TznXMLItem* Element);

private:
  // The kind the designator of Element will have when that is known before it is built;
  // zdGeneral otherwise.
  Byte ExpectedKind(TznXMLItem* Element, TMode Mode) const;
  void BuildBlock(TznXMLItem* Element, TznScript* Script);
  void DeclareRoutines(TznXMLItem* Element, TznScript* Script);
  void DeclareRoutine(TznXMLItem* Element, TznScript* Script);
  void BuildStatement(TznXMLItem* Element, TznScript* Script, TznStatement* List);
  void BuildStatements(TznXMLItem* Element, TznScript* Script, TznStatement* List);
  void BuildVar(TznXMLItem* Element, TznScript* Script, TznStatement* List, TznProcVariable* Routine, bool ByRef);
  void BuildConst(TznXMLItem* Element, TznScript* Script);
  void BuildAssign(TznXMLItem* Element, TznScript* Script, TznStatement* List);
  void BuildFor(TznXMLItem* Element, TznScript* Script, TznStatement* List, bool Basic);
  void BuildCase(TznXMLItem* Element, TznScript* Script, TznStatement* List);
  void BuildTry(TznXMLItem* Element, TznScript* Script, TznStatement* List);
  void BuildReturn(TznXMLItem* Element, TznScript* Script, TznStatement* List);
  void BuildUses(TznXMLItem* Element, TznScript* Script);
  void BuildWith(TznXMLItem* Element, TznScript* Script, TznStatement* List);
  // The first item of a designator as a member of an enclosing with's subject: false when no
  // with's subject has the member. Asked only inside a with.
  bool ResolveThroughWith(TznDesignator* D, TznXMLItem* Element, TznXMLItem* Node, TznScript* Script);
  // The source text of an expression element, between its pos and pos1; "" outside the
  // script's own source (a unit's, or a build when the script runs).
  String SourceTextOf(TznXMLItem* Element) const;
  // Appends the operands and operators of an expression element to operands_, those of the
  // bracketed expressions inside it in their place.
  void GatherOperands(TznXMLItem* Element);
  TznSetExpression* BuildSet(TznXMLItem* Element, TznScript* Script);
  // The symbol a name or index after Previous refers to; Known is the value of the designator so
  // far when the build knows it (nullptr otherwise).
  TznCustomVariable* ResolveNext(TznDesignator* D, TznCustomVariable* Previous, const String& Text,
                                 const Variant* Known);
  void CheckArguments(TznDesignator* D);

  void CheckRedeclared(TznScript* Script, const String& Name);
  TznClassVariable* FindClassOrFail(TznScript* Script, const String& Name);
  void CheckTypes(TznCustomVariable* Variable, TznCustomVariable* Expression, TznScript* Script);
  TznCustomVariable* FindOrDeclareVariable(TznScript* Script, const String& Name);
  Byte ResolveTypeCode(TznScript* Script, String& TypeName);
  // The element's position, which becomes the error position when the element has one. Inline:
  // the build asks it of nearly every element.
  TznSourcePos At(const TznXMLItem* Element) {
    TznSourcePos pos = Element->GetPos();
    if (pos.IsKnown()) errorPos_ = pos;
    return pos;
  }
  template <class T>
  T* NewStatement(TznXMLItem* Element, TznScript* Script, TznStatement* List);

  struct TWithEntry {
    String Name;
    TznCustomVariable* Variable;
  };

  TznScript* script_;
  bool declarationsRequired_;
  const TznParser* lexer_;
  const String* source_;
  std::vector<TWithEntry> withList_;
  // The flattened nodes of the expressions being built, the innermost last: one list serves every
  // expression of a build, instead of a list made for each. A build starts it empty and grows it
  // a few times, so its storage is cut from the compile's arena rather than taken from the heap.
  std::vector<TznXMLItem*, TznArenaAllocator<TznXMLItem*>> operands_;
  // The type lists that name aliases in the block being built: its own, then its document's.
  struct TTypeLists {
    TznXMLItem* Block = nullptr;
    TznXMLItem* Document = nullptr;
  };
  static TTypeLists TypeListsOf(TznXMLItem* Block);
  TTypeLists typeLists_;
  String currentUnit_;
  TznSourcePos errorPos_;
};
