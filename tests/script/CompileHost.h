#pragma once
// A stand-in for the script component where the grammar interpreter meets it: error fields,
// units supplied by name, the folders units may be read from, and the extended character set.

#include <map>

#include "platform/rtl/Strings.h"
#include "platform/rtl/Streams.h"
#include "script/zn_iilparser.h"

class TCompileHost : public IznCompileHost {
public:
  bool ExtendedCharset = false;
  String ErrorMsg, ErrorPos, ErrorUnit;
  std::map<String, String> Units;  // unit texts the host supplies, by name as written
  std::vector<String> Folders;
  std::vector<String> Asked;  // the units asked for, in order

  bool GetExtendedCharset() const override { return ExtendedCharset; }
  String GetErrorMsg() const override { return ErrorMsg; }
  void SetErrorMsg(const String& Value) override { ErrorMsg = Value; }
  String GetErrorPos() const override { return ErrorPos; }
  void SetErrorPos(const String& Value) override { ErrorPos = Value; }
  String GetErrorUnit() const override { return ErrorUnit; }
  void SetErrorUnit(const String& Value) override { ErrorUnit = Value; }
  bool GetUnitText(const String& UnitName, String& UnitText) override {
    Asked.push_back(UnitName);
    auto it = Units.find(UnitName);
    if (it == Units.end()) return false;
    UnitText = it->second;
    return true;
  }
  std::vector<String> GetUnitFolders() const override { return Folders; }
};

// The intermediate program of a source as one line of XML, or "" when it was not accepted.
inline String ILOf(TznILParser& parser, const String& source) {
  if (!parser.BuildILScript(source)) return String();
  TStringStream out;
  parser.GetILDoc()->SaveToStream(&out);
  return out.GetDataString().substr(String("<?xml version=\"1.0\"?>").size());
}

// The same, compiled afresh in a language.
inline String ILOf(const String& language, const String& source, TCompileHost* host = nullptr) {
  TCompileHost local;
  TznILParser parser(host ? host : &local);
  parser.LoadGrammar(language);
  return ILOf(parser, source);
}

// The shape of an intermediate program without positions: each element as its name, ":" and its
// text attribute when it has one, children in parentheses; the trailing types element is left
// out. "assignstmt(dsgn(node:a) expr(number:1))".
inline String Outline(const TznXMLItem* item) {
  String out = item->GetName();
  String text = item->GetProp("text");
  if (!text.empty()) out += ":" + text;
  if (item->GetCount() == 0) return out;
  out += "(";
  for (Integer i = 0; i < item->GetCount(); ++i) {
    const TznXMLItem* child = item->GetItem(i);
    if (child->GetName() == "types" && child->GetParent()->GetName() == "program") continue;
    if (out.back() != '(') out += " ";
    out += Outline(child);
  }
  return out + ")";
}

// The outline of a source compiled in a language, or "error <message> at <pos>".
inline String OutlineOf(const String& language, const String& source) {
  TCompileHost host;
  TznILParser parser(&host);
  parser.LoadGrammar(language);
  if (!parser.BuildILScript(source)) return "error " + host.ErrorMsg + " at " + host.ErrorPos;
  return Outline(parser.GetILDoc()->GetRoot());
}
