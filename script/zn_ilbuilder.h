#pragma once
// The program builder: walks an intermediate program (the XML the grammar interpreter writes)
// and creates the script's symbols, expressions, designators and statements. Names are resolved,
// types checked and argument counts verified here, so semantic errors are reported at compile
// time with their position; the first error ends the build and is stored in the script.

#include <vector>

#include "script/zn_designators.h"
#include "script/zn_expressions.h"
#include "script/zn_statements.h"

class TznScript;
class TznXMLItem;

class TznILBuilder {
public:
  TznILBuilder(TznScript* Script, bool DeclarationsRequired)
      : script_(Script), declarationsRequired_(DeclarationsRequired) {}

  // Builds the program element into the script and its main statement. False, with ErrorMsg,
  // ErrorPos and ErrorUnit of the script set, on the first error; what was built stays for the
  // caller's ClearProgram.
  bool BuildProgram(TznXMLItem* Program);

  TznExpression* BuildExpression(TznXMLItem* Element, TznScript* Script);
  TznDesignator* BuildDesignator(TznXMLItem* Element, TznScript* Script, bool Constructor);

private:
  void BuildBlock(TznXMLItem* Element, TznScript* Script);
  void DeclareRoutines(TznXMLItem* Element, TznScript* Script);
  void DeclareRoutine(TznXMLItem* Element, TznScript* Script);
  void BuildStatement(TznXMLItem* Element, TznScript* Script, TznStatement* List);
  void BuildStatements(TznXMLItem* Element, TznScript* Script, TznStatement* List);
  void BuildVar(TznXMLItem* Element, TznScript* Script, TznStatement* List, TznProcVariable* Routine,
                bool ByRef);
  void BuildConst(TznXMLItem* Element, TznScript* Script);
  void BuildAssign(TznXMLItem* Element, TznScript* Script, TznStatement* List);
  void BuildFor(TznXMLItem* Element, TznScript* Script, TznStatement* List, bool Basic);
  void BuildCase(TznXMLItem* Element, TznScript* Script, TznStatement* List);
  void BuildTry(TznXMLItem* Element, TznScript* Script, TznStatement* List);
  void BuildReturn(TznXMLItem* Element, TznScript* Script, TznStatement* List);
  TznSetExpression* BuildSet(TznXMLItem* Element, TznScript* Script);
  TznCustomVariable* ResolveNext(TznDesignator* D, TznCustomVariable* Previous, const String& Text);
  void CheckArguments(TznDesignator* D);

  void CheckRedeclared(TznScript* Script, const String& Name);
  TznClassVariable* FindClassOrFail(TznScript* Script, const String& Name);
  void CheckTypes(TznCustomVariable* Variable, TznCustomVariable* Expression, TznScript* Script);
  TznCustomVariable* FindOrDeclareVariable(TznScript* Script, const String& Name);
  Byte ResolveTypeCode(TznScript* Script, String& TypeName);
  void At(TznXMLItem* Element);
  template <class T> T* NewStatement(TznXMLItem* Element, TznScript* Script, TznStatement* List);

  TznScript* script_;
  bool declarationsRequired_;
  TznXMLItem* blockRoot_ = nullptr;
  String currentUnit_;
  String errorPos_;
};
