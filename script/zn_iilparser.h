#pragma once
// The grammar interpreter: it turns script source into the intermediate program, an XML
// document whose elements name the constructs found, with identifiers, operators and literals
// as attributes and the source position of each. The loaded grammar decides what is read (its
// rules, interpreted over the lexer) and what is written (its node and add attributes).
//
// The intermediate program, as the program builder reads it (P is "line:column"; the elements
// the interpreter writes keep text, pos and pos1 as values, see TznXMLItem::SetMarks):
//   <program> ... declarations and statements ... <types>(the grammar's types)</types></program>
//   node elements    <name pos="P"> ... </name>, and <expr pos="P" pos1="Q"> where Q is the
//                    position where the expression's text ended
//   add elements     <name text="token or addtext" pos="P"/>, P just after the token
//   report brackets  <dsgn><node text="Get"/><expr><string text="'bracketed text'"/></expr></dsgn>
//   used units       <uses unit="name"><program> ... the unit's program ... </program></uses>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/rtl/Units.h"
#include "script/zn_iparser.h"
#include "script/zn_xml.h"

// What the interpreter needs of the script it compiles for; the script component provides it.
class IznCompileHost {
public:
  virtual ~IznCompileHost() = default;
  // Whether identifiers may hold the characters 128 to 255 (Chinese names in UTF-8).
  virtual bool GetExtendedCharset() const = 0;
  // The first compile error: its text, its "line:column" and the unit it occurred in ("" for
  // the script's own text).
  virtual String GetErrorMsg() const = 0;
  virtual void SetErrorMsg(const String& Value) = 0;
  virtual String GetErrorPos() const = 0;
  virtual void SetErrorPos(const String& Value) = 0;
  virtual String GetErrorUnit() const = 0;
  virtual void SetErrorUnit(const String& Value) = 0;
  // The source of a unit named in a uses clause, when the host supplies it (its OnGetUnit
  // event); false to have the unit read from a file.
  virtual bool GetUnitText(const String& UnitName, String& UnitText) = 0;
  // The folders below which unit files may be read. A unit name that leads outside all of them
  // (an absolute path, "..") is not read; with no folder no unit is read from a file.
  virtual std::vector<String> GetUnitFolders() const = 0;
};

// The unit holding the prepared grammars, each made again only when its language is registered
// again.
extern TUnit zn_iilparserUnit;

// A grammar text read and prepared for matching; shared by every parser of the language.
struct TznGrammar;
struct TznGrammarElement;

class TznILParser : public TObject {
  VCL_DECLARE_CLASS(TznILParser, TObject)
public:
  // Nesting of grammar rules beyond which a source is refused with a compile error instead of
  // exhausting the stack. It stays below the XML reader's limit, so every program accepted
  // loads as a document.
  static constexpr Integer kMaxRuleDepth = 3000;

  explicit TznILParser(IznCompileHost* Host);
  ~TznILParser() override;

  // Loads the grammar of a language from the registry and applies its lexical settings. An
  // unknown language raises "Language '<name>' not found".
  void LoadGrammar(const String& LanguageName);
  // Turns Text into the intermediate program in GetILDoc(); true when the text was accepted.
  // The host's ErrorMsg and ErrorPos are set in every case (to "" on success). A first line
  // "#language <name>" switches the grammar. The elements of the previous program are reused
  // for the new one, so a parser kept for many compiles allocates little.
  bool BuildILScript(const String& Text);

  TznXMLDocument* GetILDoc() const { return ilDoc_.get(); }
  // The loaded grammar; parsers of one language share it, so it is only read.
  TznXMLDocument* GetGrammarDoc() const;
  TznParser* GetLexer() const { return lexer_.get(); }
  const String& GetLanguageName() const { return languageName_; }
  // False when the grammar lets variables be used without declaration.
  bool GetDeclarationsRequired() const { return declarationsRequired_; }
  const String& GetCurrentUnit() const { return currentUnit_; }
  void SetCurrentUnit(const String& Value) { currentUnit_ = Value; }
  IznCompileHost* GetHost() const { return host_; }

private:
  // An element as emitted: its name, the text of an add element and the source positions of an
  // element; positions become line and column only for the elements the program keeps. It holds
  // no text of its own, so pieces move cheaply as backtracking adds and drops them.
  struct TTag {
    const TznXMLName* Name = nullptr;  // the grammar's node or add name (a whole element has none)
    Integer Text = -1;                 // an add element's text in texts_; -1: none
    Integer Pos = 0;                   // 0: none
    Integer Pos1 = 0;                  // an expression's end; 0: none
  };
  // One piece of the intermediate program in document order: the opening of an element that
  // holds no other piece, an add element, or a whole element made apart (a unit's uses element,
  // a bracketed report expression).
  struct TOutput {
    enum TKind : Byte { okOpen, okAdd, okWhole };
    TOutput(TKind AKind, TTag ATag, Integer AWhole = -1) : Kind(AKind), Tag(ATag), Whole(AWhole) {}
    TKind Kind;
    // How many open elements end after this piece: an element that matched ends after the last
    // piece there was then, and backtracking that drops the piece drops the element's opening
    // too. Counted on the piece rather than added as pieces of their own, which every element
    // would add and BuildTree would walk.
    Integer Closes = 0;
    TTag Tag;
    // A whole element's place in wholes_, -1 for the other pieces: pieces hold nothing they own,
    // so backtracking copies and drops them as plain values.
    Integer Whole;
    // The openings of elements that begin here, wrapped around what was emitted from here on
    // once they had matched: the outermost in opens_, which links to the next one in (-1: none).
    Integer Opens = -1;
  };
  struct TOpen {
    TTag Tag;
    Integer Next;
  };
  // A token as a kind of read found it at a position: backtracking reads the same token again
  // and again, each alternative of a rule from the same place.
  struct TTokenMemo {
    size_t Read = 0;  // the read of a source it was kept in (tokenRead_)
    Integer Start = 0;
    Integer End = 0;
    Integer How = 0;
    String Token;
  };
  struct TDepthExceeded {};
  // The next token where the lexer stands, as a grammar's first tokens describe it.
  struct TLookahead {
    static constexpr Integer kAnyKeywordText = -2;  // a word a keyword text might equal
    Integer Pos = 0;                                // 0: not looked at
    // The token as the lexer found it past blanks and comments; its word and punctuation view
    // the lexer's source, which stays while the lookahead is kept (a new source forgets it).
    TznParser::TPeek Token;
    bool Keyword = false;
    Byte Kinds = 0;          // what the token is beyond its first character (TznFirstTokens::Kinds)
    Integer KeywordId = -1;  // the grammar's keyword text the word is, -1 none
    Integer Index = 0;       // the token's place in a grammar's first tokens (TznFirstTokens::Tokens)
  };

  // Tries El where the lexer stands; true when it matched, the lexer then past what it read.
  bool Run(const TznGrammarElement& El);
  // A lone token, which can start at Start.
  bool RunToken(const TznGrammarElement& El, Integer Start);
  // Any other element, which can start at Start and matches more than empty there.
  bool RunNested(const TznGrammarElement& El, Integer Start);
  // El, which can start at Start, once Run has counted its nesting.
  bool RunElement(const TznGrammarElement& El, Integer Start);
  // Whether trying El at Start is decided without running it, and then whether it matched
  // (Matched): no token it can begin with stands there, so it would only fail, or only match
  // empty, reading, emitting and recording nothing. Raises where trying it would have gone too
  // deep.
  bool Decided(const TznGrammarElement& El, Integer Start, bool& Matched);
  // Whether the token at Start is one El's match can begin with.
  bool FirstTokenFits(const TznGrammarElement& El, Integer Start);
  void LookAt(Integer Start);
  bool RunChildren(const TznGrammarElement& El);
  bool RunSwitch(const TznGrammarElement& El, Integer Start);
  bool RunLoop(const TznGrammarElement& El, Integer Start);
  bool RunOptional(const TznGrammarElement& El, Integer Start);
  // Reads a loop's separator (one punctuation character after blanks) where the lexer stands;
  // false, moving nothing, when another token stands there.
  bool ReadSeparator(const TznGrammarElement& Loop);
  // Reads the token El reads where the lexer stands into Token ("" when there is none); true when
  // it is one El accepts. Token views the source or a kept token, so it holds only until the
  // next token is read.
  bool ReadToken(const TznGrammarElement& El, std::string_view& Token);
  // A word, or punctuation after blanks, as the lookahead at the lexer's position describes it.
  bool ReadLookaheadToken(const TznGrammarElement& El, std::string_view& Token);
  // Any other token, read by the lexer and kept for the next read of its kind at its position.
  std::string_view ReadKeptToken(const TznGrammarElement& El);
  String LexToken(const TznGrammarElement& El);
  // Whether Token, read for El, is one El accepts.
  bool TokenFits(const TznGrammarElement& El, std::string_view Token) const;
  // Forgets the tokens read and the lookahead (a new source or language).
  void ForgetTokens();
  // The program element built from what was emitted, the grammar's types last.
  void BuildTree(TznXMLItem* Program);
  // Turns Text into the program with the units loaded so far (a unit's parser starts with its
  // includer's).
  bool Build(const String& Text);
  // A new last child of Parent, taken from the elements of the previous program when any is left.
  TznXMLItem* NewElement(TznXMLItem* Parent);
  // While BuildTree runs: the next child of the innermost open element, and that child made the
  // element Tag describes (an add element, Add, with its text; any other with an expression's end
  // when Tag has one).
  TznXMLItem* NextElement();
  TznXMLItem* PlaceElement(const TTag& Tag, bool Add);
  // Keeps a whole element for a piece, which names it by the index returned.
  Integer AddWhole(std::unique_ptr<TznXMLItem> Item);
  void Wrap(const TznGrammarElement& El, size_t Entry, Integer Start);
  void EmitAdd(const TznGrammarElement& El, std::string_view Token);
  void EmitBracketed(const String& Text);
  // Keeps El's error at the token after Start unless an error is kept already.
  void RecordError(const TznGrammarElement& El, Integer Start);
  bool HasError() const;
  // Keeps an error made elsewhere (the nesting, a unit), in place of any kept before.
  void SetError(const String& Msg, const String& Pos);
  void ForgetError();
  // Where the token after Start begins (past blanks and comments).
  Integer StartPosition(Integer Start);
  void LoadUnits(size_t Entry);
  std::unique_ptr<TznXMLItem> LoadUnit(const String& Name, const String& Pos);
  bool ReadUnitFile(const String& Name, String& Text) const;
  bool IsLoaded(const String& Name) const;

  IznCompileHost* host_;
  std::shared_ptr<const TznGrammar> grammar_;
  std::unique_ptr<TznXMLDocument> ilDoc_;
  std::unique_ptr<TznParser> lexer_;
  String languageName_, currentUnit_;
  bool declarationsRequired_ = true;
  bool extendedChars_ = false;  // whether the lexer's identifiers take the bytes 128 to 255
  std::vector<String> loadedUnits_;
  // Elements of the previous program, without parent or children, for the next one to take.
  std::vector<std::unique_ptr<TznXMLItem>> spare_;
  size_t nextSpare_ = 0;  // the first of spare_ still to take; those before it are taken
  // The elements BuildTree has open, innermost last, each with the number of children it has
  // been given; kept from program to program so that its room is allocated once.
  struct TOpenItem {
    TznXMLItem* Item;
    Integer Count;
  };
  std::vector<TOpenItem> openItems_;

  // While BuildILScript runs.
  std::vector<TOutput> out_;
  std::vector<TOpen> opens_;  // the openings TOutput::Opens lists, kept apart from the pieces
  // The texts of add elements (TTag::Text); those of pieces backtracking dropped stay until the
  // build ends.
  std::vector<String> texts_;
  // The whole elements (TOutput::Whole); those of pieces backtracking dropped stay until the
  // build ends too.
  std::vector<std::unique_ptr<TznXMLItem>> wholes_;
  std::vector<TTokenMemo> tokens_ = std::vector<TTokenMemo>(64);
  size_t tokenRead_ = 0;  // counts the sources read; a memo holds only for the one it was kept in
  // Where the token after a position begins, as LookAt found it, by the position: an element
  // that wraps its match asks where its first token began, which the look at that token, made
  // when the element was tried, told already.
  struct TTokenStart {
    size_t Read = 0;  // as TTokenMemo::Read
    Integer Pos = 0;
    Integer At = 0;
  };
  std::array<TTokenStart, 64> tokenStarts_{};
  TLookahead lookahead_;
  // The error kept: an element's (errorEl_, its text and position made when the build ends) or
  // one made elsewhere (errorMsg_ and errorPos_).
  const TznGrammarElement* errorEl_ = nullptr;
  Integer errorStart_ = 0;
  String errorMsg_, errorPos_;
  bool errorTerm_ = false;
  Integer depth_ = 0;
};
