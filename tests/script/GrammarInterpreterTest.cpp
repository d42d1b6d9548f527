// The grammar interpreter over small grammars made for the test, so each rule of matching shows
// on its own; the four languages are tested with their own grammars elsewhere.
#include <gtest/gtest.h>

#include "platform/rtl/Files.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"
#include "script/zn_itools.h"
#include "script/zn_imessages.h"
#include "tests/script/CompileHost.h"

namespace {

// Statements "x;" or "x := y;" between begin and end, a uses clause of quoted names, a var
// list whose names end at a keyword, and bracketed report expressions.
const char kMini[] = R"xml(<?xml version="1.0"?>
<language text="Mini">
  <parser>
    <keywords><begin/><end/><uses/><var/></keywords>
    <errors>
      <err1 text="Identifier expected"/>
      <err2 text="';' expected"/>
      <err3 text="'END' expected"/>
      <err4 text="Expression expected"/>
    </errors>
  </parser>
  <types><word type="integer"/></types>
  <empty/>
  <program>
    <optional><uses/></optional>
    <optional><keyword text="VAR"/><loop><ident add="ident" err="err1" term="1"/><char text=";" err="err2"/></loop></optional>
    <keyword text="BEGIN"/>
    <optionalloop text=";"><stmt/></optionalloop>
    <keyword text="END" err="err3"/>
  </program>
  <uses node="uses"><keyword text="USES"/><loop text=","><string add="file" err="err1"/></loop><char text=";" err="err2"/></uses>
  <stmt node="stmt">
    <ident add="name"/>
    <optional><char text=":"/><char text="=" skip="0" add="op" addtext="assign"/><value err="err4"/></optional>
  </stmt>
  <value node="expr">
    <switch>
      <ident add="name"/>
      <number add="number"/>
      <sequence><char text="("/><value/><char text=")"/></sequence>
      <sequence><char text="&#60;"/><qestring/><char text="&#62;"/></sequence>
    </switch>
  </value>
</language>
)xml";

class GrammarInterpreterTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterLanguage("Mini", kMini); }
  TCompileHost Host;
};

TEST_F(GrammarInterpreterTest, NodesWrapWhatTheirTextProducedAndAddsHoldTheirTokens) {
  EXPECT_EQ(ILOf("Mini", "begin a := b; c end", &Host),
            "<program>"
            "<stmt pos=\"1:7\"><name text=\"a\" pos=\"1:8\"/><op text=\"assign\" pos=\"1:11\"/>"
            "<expr pos=\"1:12\" pos1=\"1:13\"><name text=\"b\" pos=\"1:13\"/></expr></stmt>"
            "<stmt pos=\"1:15\"><name text=\"c\" pos=\"1:16\"/></stmt>"
            "<types><word type=\"integer\"/></types></program>");
  EXPECT_EQ(Host.ErrorMsg, "");
  EXPECT_EQ(Host.ErrorPos, "");
}

TEST_F(GrammarInterpreterTest, TheFirstSyntaxErrorWinsWithItsLineAndColumn) {
  struct Case {
    const char* Source;
    const char* Message;
    const char* Pos;
  } cases[] = {
      {"begin a := ; end", "Expression expected", "1:12"},
      {"begin\r\n  a :=\r\n\r\n  ;\r\nend", "Expression expected", "4:3"},
      {"begin\n  a :=\n\n  ;\nend", "Expression expected", "4:3"},
      {"begin a :=", "Expression expected", "1:11"},
      {"begin a b end", "'END' expected", "1:9"},
      {"begin 中文 := 1 end", "'END' expected", "1:7"},
      {"var begin end", "Identifier expected", "1:5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Source);
    TCompileHost host;
    EXPECT_EQ(ILOf("Mini", c.Source, &host), "");
    EXPECT_EQ(host.ErrorMsg, c.Message);
    EXPECT_EQ(host.ErrorPos, c.Pos);
  }
}

TEST_F(GrammarInterpreterTest, AnErrorMarkedTermEndsALoopThatRanMoreThanOnce) {
  // The third iteration fails at "begin"; its ident carries term="1", so the loop ends cleanly.
  EXPECT_NE(ILOf("Mini", "var a; b; begin end", &Host), "");
  EXPECT_EQ(Host.ErrorMsg, "");
  // A char after a later ident is no term: the error stays.
  EXPECT_EQ(ILOf("Mini", "var a; b begin end", &Host), "");
  EXPECT_EQ(Host.ErrorMsg, "';' expected");
  EXPECT_EQ(Host.ErrorPos, "1:10");
}

TEST_F(GrammarInterpreterTest, ASecondCharWithoutSkipMustFollowDirectly) {
  EXPECT_EQ(ILOf("Mini", "begin a : = b end", &Host), "");
  EXPECT_EQ(Host.ErrorMsg, "'END' expected");
}

TEST_F(GrammarInterpreterTest, ABracketedReportExpressionBecomesACallOfGet) {
  String il = ILOf("Mini", "begin a := <Lines.\"名称\"> end", &Host);
  // Every position is that of the closing bracket, column 23 counting characters.
  EXPECT_NE(il.find("<dsgn pos=\"1:23\"><node text=\"Get\" pos=\"1:23\"/>"
                    "<expr pos=\"1:23\" pos1=\"1:23\"><string text=\"'Lines.&#34;名称&#34;'\" "
                    "pos=\"1:23\"/></expr></dsgn>"),
            String::npos)
      << il;
}

TEST_F(GrammarInterpreterTest, ValuesAreEncodedSoAnyTextSurvives) {
  const char kAmp[] = R"xml(<?xml version="1.0"?><language><program>
    <char text="&#38;" add="op"/><char text="&#60;" add="op"/><char text="&#34;" add="op"/>
  </program></language>)xml";
  RegisterLanguage("Amp", kAmp);
  TznILParser parser(&Host);
  parser.LoadGrammar("Amp");
  ASSERT_TRUE(parser.BuildILScript("&<\""));
  TznXMLItem* program = parser.GetILDoc()->GetRoot();
  ASSERT_EQ(program->GetCount(), 4);
  EXPECT_EQ(program->GetItem(0)->GetProp("text"), "&");
  EXPECT_EQ(program->GetItem(1)->GetProp("text"), "<");
  EXPECT_EQ(program->GetItem(2)->GetProp("text"), "\"");
}

// Alternatives are tried only where their first token can stand, so what stands there decides
// whatever kind of token it is, however a keyword is spelt and whatever characters a name has.
TEST_F(GrammarInterpreterTest, AnAlternativeIsChosenByTheTokenItBeginsWith) {
  auto grammar = [](const char* CaseSetting) {
    return String(R"xml(<?xml version="1.0"?><language><parser>)xml") + CaseSetting +
           R"xml(<keywords><begin/><end/><stop/></keywords><errors><err1 text="'END' expected"/></errors></parser>
    <program><keyword text="BEGIN"/><optionalloop text=";"><item/></optionalloop><keyword text="END" err="err1"/></program>
    <item><switch><keyword text="STOP" add="stop"/><ident add="name"/><number add="number"/>
      <string add="string"/><paren/><char text="-" add="minus"/></switch></item>
    <paren node="inner"><char text="("/><item/><char text=")"/></paren></language>)xml";
  };
  struct Case {
    const char* CaseSetting;
    const char* Source;
    const char* Outline;
  } cases[] = {
      {"", "begin Stop; x; 中文; $1F; 12.5; #65'a'; (sToP); ((-)) END",
       "program(stop:Stop name:x name:中文 number:$1F number:12.5 string:'Aa' inner(stop:sToP) "
       "inner(inner(minus:-)))"},
      // Matching case, the keyword is only its exact spelling; another is a name.
      {R"xml(<casesensitive text="1"/>)xml", "begin stop; Stop; (STOP) end",
       "program(stop:stop name:Stop inner(name:STOP))"},
      {"", "begin x; ; end", "error 'END' expected at 1:10"},
      {"", "begin (end) end", "error 'END' expected at 1:7"},
  };
  for (const Case& c : cases) {
    RegisterLanguage("Alts", grammar(c.CaseSetting));
    Host.ExtendedCharset = true;
    TznILParser parser(&Host);
    parser.LoadGrammar("Alts");
    String outline = parser.BuildILScript(c.Source) ? Outline(parser.GetILDoc()->GetRoot())
                                                    : "error " + Host.ErrorMsg + " at " + Host.ErrorPos;
    EXPECT_EQ(outline, c.Outline) << c.Source;
  }
}

// A loop whose first iteration fails part way has read nothing: the alternative after it starts
// where the loop did, so no token it read is dropped and none is missed.
TEST_F(GrammarInterpreterTest, ALoopThatFailsLeavesTheNextAlternativeWhereItBegan) {
  RegisterLanguage("LoopAlts", R"xml(<?xml version="1.0"?><language><program>
    <switch><loop><ident add="item"/><char text=";"/></loop><ident add="last"/></switch><char text="."/>
  </program></language>)xml");
  struct Case {
    const char* Source;
    const char* Outline;
  } cases[] = {
      {"x; y;.", "program(item:x item:y)"},
      {"y.", "program(last:y)"},
      {"x y.", "error Statement expected at 1:1"},
  };
  for (const Case& c : cases) {
    TznILParser parser(&Host);
    parser.LoadGrammar("LoopAlts");
    String outline = parser.BuildILScript(c.Source) ? Outline(parser.GetILDoc()->GetRoot())
                                                    : "error " + Host.ErrorMsg + " at " + Host.ErrorPos;
    EXPECT_EQ(outline, c.Outline) << c.Source;
  }
}

TEST_F(GrammarInterpreterTest, AReferenceToNoRuleIsAnInvalidLanguageWhenReached) {
  RegisterLanguage("Broken", R"xml(<?xml version="1.0"?><language><program>
    <optional><keyword text="X"/><nosuchrule/></optional></program></language>)xml");
  TznILParser parser(&Host);
  parser.LoadGrammar("Broken");
  EXPECT_TRUE(parser.BuildILScript("y"));
  EXPECT_RAISES(parser.BuildILScript("x"), Exception, "Invalid language definition");
}

// The failing element names an error the grammar lacks; the failure still carries a message, so
// that it is never taken for success.
TEST_F(GrammarInterpreterTest, AGrammarWithoutErrorsOrKeywordsLoadsAndItsFailuresStillHaveAMessage) {
  RegisterLanguage("Bare", R"xml(<?xml version="1.0"?><language><program>
    <keyword text="GO" err="err1"/></program></language>)xml");
  TznILParser parser(&Host);
  parser.LoadGrammar("Bare");
  EXPECT_TRUE(parser.BuildILScript("go"));
  EXPECT_FALSE(parser.BuildILScript("stop"));
  EXPECT_EQ(Host.ErrorMsg, "Statement expected");
  EXPECT_EQ(Host.ErrorPos, "1:1");
  RegisterLanguage("Empty", R"xml(<?xml version="1.0"?><language/>)xml");
  parser.LoadGrammar("Empty");
  EXPECT_TRUE(parser.BuildILScript("anything"));
}

TEST_F(GrammarInterpreterTest, AFailedTextLeavesNoProgramBehind) {
  TznILParser parser(&Host);
  EXPECT_RAISES(parser.BuildILScript("begin end"), Exception, "Language '' not found");
  parser.LoadGrammar("Mini");
  ASSERT_TRUE(parser.BuildILScript("begin a end"));
  EXPECT_FALSE(parser.BuildILScript("begin a := end"));
  EXPECT_EQ(parser.GetILDoc()->GetRoot()->GetCount(), 0);
  EXPECT_EQ(parser.GetILDoc()->GetRoot()->GetName(), "");
}

TEST_F(GrammarInterpreterTest, AMalformedGrammarIsAnInvalidFileFormat) {
  RegisterLanguage("Torn", "<?xml version=\"1.0\"?><language><program></keyword>");
  TznILParser parser(&Host);
  EXPECT_RAISES(parser.LoadGrammar("Torn"), Exception, "Invalid file format");
}

TEST_F(GrammarInterpreterTest, RegisteringAgainInOtherCaseReplacesTheGrammar) {
  RegisterLanguage("mini", R"xml(<?xml version="1.0"?><language><program><number add="n"/></program></language>)xml");
  EXPECT_EQ(ILOf("MINI", "42"), "<program><n text=\"42\" pos=\"1:3\"/><types/></program>");
}

TEST_F(GrammarInterpreterTest, AnUnknownLanguageIsRaisedWithItsName) {
  TznILParser parser(&Host);
  parser.LoadGrammar("Mini");
  EXPECT_RAISES(parser.LoadGrammar("Cobol"), Exception, "Language 'Cobol' not found");
  EXPECT_EQ(parser.GetLanguageName(), "Mini");  // the grammar loaded before stays
  EXPECT_NE(ILOf(parser, "begin a end"), "");
  EXPECT_RAISES(parser.BuildILScript("#language Cobol\r\nbegin end"), Exception, "Language 'Cobol' not found");
}

TEST_F(GrammarInterpreterTest, TheLanguageLineSwitchesTheGrammarWhateverTheLineEnds) {
  RegisterLanguage("Numbers", R"xml(<?xml version="1.0"?><language><program>
    <loop><number add="n"/></loop></program></language>)xml");
  for (const char* eol : {"\r\n", "\n"}) {
    SCOPED_TRACE(testing::PrintToString(eol));
    TCompileHost host;
    TznILParser parser(&host);
    parser.LoadGrammar("Mini");
    String il = ILOf(parser, String("#language Numbers ") + eol + "1 2");
    EXPECT_EQ(il, "<program><n text=\"1\" pos=\"2:2\"/><n text=\"2\" pos=\"2:4\"/><types/></program>");
    EXPECT_EQ(parser.GetLanguageName(), "Numbers");
  }
  TCompileHost host;
  TznILParser parser(&host);
  parser.LoadGrammar("Mini");
  EXPECT_EQ(ILOf(parser, " #language Numbers\n1"), "");  // only at the very start
}

TEST_F(GrammarInterpreterTest, DeepNestingIsACompileErrorNotAStackOverflow) {
  String deep = "begin a := " + String(200000, '(') + "b end";
  EXPECT_EQ(ILOf("Mini", deep, &Host), "");
  EXPECT_EQ(Host.ErrorMsg, "Source nested too deeply");
  EXPECT_EQ(Host.ErrorPos.substr(0, 2), "1:");
  // Nesting the limit allows still gives a document the XML reader takes back.
  String fits = "begin a := " + String(300, '(') + "b" + String(300, ')') + " end";
  EXPECT_NE(ILOf("Mini", fits, &Host), "");
}

// The elements of a program are reused for the next one; one its reader renamed in between (or
// one renamed and named back) takes the name the new program gives it.
TEST_F(GrammarInterpreterTest, AProgramBuiltAgainAfterItsElementsWereRenamedIsAsBefore) {
  const char kText[] = "begin a := b; c end";
  const String expected = ILOf("Mini", kText, &Host);
  TznILParser parser(&Host);
  parser.LoadGrammar("Mini");
  ASSERT_EQ(ILOf(parser, kText), expected);
  TznXMLItem* program = parser.GetILDoc()->GetRoot();
  TznXMLItem* first = program->GetItem(0);
  TznXMLItem* second = program->GetItem(1);
  const String secondName = second->GetName();
  first->SetName("renamed");
  second->SetName("renamed");
  second->SetName(secondName);
  first->GetItem(0)->SetName("Name");  // another case is another name
  EXPECT_EQ(ILOf(parser, kText), expected);
}

class GrammarUnitsTest : public GrammarInterpreterTest {};

TEST_F(GrammarUnitsTest, EachUnitIsIncludedOnceAndAClauseInsertsItsUnitsInReverse) {
  Host.Units["a"] = "uses 'b'; begin x end";
  Host.Units["b"] = "uses 'a'; begin y end";
  Host.Units["c"] = "begin z end";
  String il = ILOf("Mini", "uses 'a', 'c', 'c'; begin end", &Host);
  EXPECT_EQ(il,
            "<program>"
            "<uses unit=\"c\"><program><stmt pos=\"1:7\"><name text=\"z\" pos=\"1:8\"/></stmt>"
            "<types><word type=\"integer\"/></types></program></uses>"
            "<uses unit=\"a\"><program>"
            "<uses unit=\"b\"><program><stmt pos=\"1:17\"><name text=\"y\" pos=\"1:18\"/></stmt>"
            "<types><word type=\"integer\"/></types></program></uses>"
            "<stmt pos=\"1:17\"><name text=\"x\" pos=\"1:18\"/></stmt>"
            "<types><word type=\"integer\"/></types></program></uses>"
            "<types><word type=\"integer\"/></types></program>");
  EXPECT_EQ(Host.Asked, (std::vector<String>{"c", "a", "b"}));
}

TEST_F(GrammarUnitsTest, AParserKeptForManyTextsGivesEachTheProgramAFreshParserGives) {
  // The kept parser reuses the elements of each program for the next one: texts longer and
  // shorter than the one before, refused ones between them, and units included afresh each time.
  Host.Units["a"] = "begin x := <Get(1)> end";
  const char* const kTexts[] = {
      "uses 'a'; begin a := (b); c := <Lines.\"x\">; d end", "begin e end",
      "uses 'a'; begin a := (b); c := <Lines.\"x\">; d end", "begin a := ; end",
      "var p; q; begin r := ((s)); t := 1; u end",           "uses 'a'; begin end",
  };
  TznILParser kept(&Host);
  kept.LoadGrammar("Mini");
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    TCompileHost fresh;
    fresh.Units = Host.Units;
    String expected = ILOf("Mini", text, &fresh);
    Host.Asked.clear();
    EXPECT_EQ(ILOf(kept, text), expected);
    EXPECT_EQ(Host.ErrorMsg, fresh.ErrorMsg);
    EXPECT_EQ(Host.ErrorPos, fresh.ErrorPos);
    EXPECT_EQ(Host.Asked, fresh.Asked);
  }
}

TEST_F(GrammarUnitsTest, AUnitsErrorBecomesTheCompilationsWithTheUnitsName) {
  Host.Units["outer"] = "uses 'inner'; begin end";
  Host.Units["inner"] = "begin a := ; end";
  EXPECT_EQ(ILOf("Mini", "uses 'outer'; begin end", &Host), "");
  EXPECT_EQ(Host.ErrorMsg, "Expression expected");
  EXPECT_EQ(Host.ErrorPos, "1:12");
  EXPECT_EQ(Host.ErrorUnit, "inner");
}

TEST_F(GrammarUnitsTest, UnitFilesAreReadOnlyBelowTheFoldersTheHostAllows) {
  TTempFolder folder;
  ForceDirectories(folder.Path("units"));
  {
    TFileStream inside(folder.Path("units/lib.pas"), fmCreate);
    inside.WriteBuffer("begin q end", 11);
    TFileStream outside(folder.Path("secret.pas"), fmCreate);
    outside.WriteBuffer("begin s end", 11);
  }
  Host.Folders = {folder.Path("units")};
  EXPECT_NE(ILOf("Mini", "uses 'lib.pas'; begin end", &Host).find("<uses unit=\"lib.pas\">"), String::npos);
  for (String name : {String("../secret.pas"), folder.Path("secret.pas"), String("none.pas")}) {
    SCOPED_TRACE(name);
    TCompileHost host;
    host.Folders = Host.Folders;
    EXPECT_EQ(ILOf("Mini", "uses '" + name + "'; begin end", &host), "");
    EXPECT_EQ(host.ErrorMsg, "Unit '" + name + "' not found");
    EXPECT_EQ(host.ErrorUnit, "");
  }
}

}  // namespace
