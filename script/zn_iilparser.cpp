#include "script/zn_iilparser.h"

#include <algorithm>
#include <bitset>
#include <filesystem>
#include <cstdint>
#include <span>
#include <utility>

#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/ScopeGuard.h"
#include "script/zn_itools.h"
#include "script/zn_imessages.h"

VCL_IMPLEMENT_CLASS(TznILParser)

enum class TznElementKind {
  Rule,
  Char,
  Keyword,
  Ident,
  Number,
  String,
  QEString,
  Eol,
  Sequence,
  Switch,
  OptionalSwitch,
  Loop,
  OptionalLoop,
  Optional,
  Reference
};

// The tokens an element's match can begin with. Keyword texts are numbered per grammar
// (TznGrammar::TWordInfo::KeywordId).
struct TznFirstTokens {
  static constexpr size_t kMaxKeywordTexts = 256;
  // The other kinds of token, as bits: the lookahead describes the token it found with the same
  // bits (TznILParser::TLookahead::Kinds), so one test tells whether any of them fits.
  enum : Byte {
    tkWord = 1,         // any identifier, keyword or not
    tkIdent = 2,        // an identifier that is no keyword
    tkNumber = 4,       //
    tkString = 8,       //
    tkForeignWord = 16  // a word beyond ASCII, which any keyword text might equal
  };
  // Punctuation read after blanks and comments by its character, then the keyword texts by
  // their numbers: the lookahead gives its token one index here (TznILParser::TLookahead::Index),
  // so one test tells whether either fits. The characters span a byte, so any first character
  // indexes them without a range check; NUL, the end of the source, is never set.
  static constexpr size_t kKeywordsAt = 256;
  std::bitset<kKeywordsAt + kMaxKeywordTexts> Tokens;
  Byte Kinds = 0;

  // Adds From; true when anything was new.
  bool Merge(const TznFirstTokens& From) {
    TznFirstTokens before = *this;
    Tokens |= From.Tokens;
    Kinds |= From.Kinds;
    return Tokens != before.Tokens || Kinds != before.Kinds;
  }
};

// How an element is tried where its first tokens cannot stand (see TznGrammarElement::Nullable).
enum class TznTry : Byte {
  Always,          // it is run wherever it is tried
  IfFirstFits,     // it fails without running
  EmptyUnlessFits  // it matches empty without running
};

// Laid out for the tries, which visit many elements and read little of each: what a try asks of
// most elements (the tokens it begins with, its kind, flags and links) comes first, in 128
// bytes; the texts and names, read where a token is compared or emitted, follow. The elements
// of a grammar stand in one array, the children of each side by side (see CompileGrammar), so
// the alternatives a switch tries one after the other lie one after the other.
struct TznGrammarElement {
  TznFirstTokens First;
  TznElementKind Kind = TznElementKind::Reference;
  TznTry Try = TznTry::Always;  // from Nullable, Opaque and EmptyDepth
  bool NoSkip = false;          // skip="0": no blanks before a char
  bool ClearsError = false;     // skip="1": a loop that ran twice clears a pending error
  bool Term = false;
  bool ExprNode = false, UsesNode = false;  // Node is "expr" (which keeps its end) or "uses"
  // A reference with nothing of its own (no node, add, error or children): running it is
  // running its rule.
  bool Forward = false;
  // A rule or sequence that neither wraps nor adds anything (most rules): running it is running
  // its children in turn, which Run does without the general runner of an element.
  bool ChildrenOnly = false;
  // A token that wraps nothing and has no children: it is read, and added where it adds, by Run.
  bool TokenOnly = false;
  // The number of the keyword text a keyword element requires (TznGrammar::TWordInfo), -1 for
  // none or a text beyond those numbered.
  Integer KeywordId = -1;
  // For an element that can match empty and is not opaque: how much deeper than its own try the
  // nesting gets while it matches empty where none of its first tokens stands, so that match is
  // made without running it and the same sources still reach the nesting limit. -1 when such a
  // match could read something (a loop's separator after an empty iteration).
  Integer EmptyDepth = -1;
  // The one child of a rule or sequence that only runs its children, when that child is more
  // than a lone token (a rule of one switch, most of the grammar's chains): the child is tried
  // in the same call as its parent. Null for every other element.
  const TznGrammarElement* Lone = nullptr;
  const TznGrammarElement* Rule = nullptr;  // what a reference names; null: no such rule
  std::span<const TznGrammarElement> Children;

  String Text;           // lower case: a token's required text, a loop's separator
  String ErrorText;      // the message Err names ("" when the grammar has none)
  TznXMLName Add, Node;  // the names of the elements it adds and wraps its match in
  String AddText, Err;
  String Name;            // lower case
  bool AsciiText = true;  // Text holds no byte beyond ASCII
  // Whether the element can match without reading a token, which tokens a longer match begins
  // with (First), and whether trying it where none of them stands could do more than fail:
  // record an error, emit, or read what the first tokens do not describe (line ends, bracketed
  // report text, a character without blanks before it). An element that is neither
  // empty-matching nor such is not tried where its first tokens cannot stand, which saves most
  // of the backtracking.
  bool Nullable = false;
  bool Opaque = false;
};

struct TznGrammar {
  std::shared_ptr<const String> Text;  // as registered: a new registration is a new text
  TznXMLDocument Doc;
  TznParser Lexer;  // the lexical settings of the parser section, copied into each parser
  bool DeclarationsRequired = true;
  // Every element, the rules first and then breadth first, so the children of each stand side by
  // side; made once at its final size, as elements refer to one another.
  std::vector<TznGrammarElement> Elements;
  const TznGrammarElement* Start = nullptr;
  const TznXMLItem* Types = nullptr;  // the types section, which every program gets a copy of
  // The words a lookahead tells apart: the lower-case texts keyword elements require, numbered,
  // and the keywords of the parser section, which no identifier is. Both are kept in one table,
  // so each word the lookahead sees is looked up once, as it stands in the source, with no text
  // made of it.
  struct TWordInfo {
    Integer KeywordId = -1;  // the keyword text the word is; -1: none, or beyond those numbered
    bool Reserved = false;   // a keyword of the parser section
  };
  // Open addressing over a few letters of each word: nearly every word of a source is looked
  // up, most are no keyword, and a hash over all their letters cost more than the look-up.
  class TWords {
  public:
    // The entry of Word as kept (exactly), made when missing.
    TWordInfo& Entry(const String& Word);
    // The entry a word of the source is, compared exactly or, with FoldCase, ignoring ASCII
    // case with the texts kept (lower case then); null when none.
    const TWordInfo* Find(std::string_view Word, bool FoldCase) const {
      for (size_t i = SlotOf(Word);; i = (i + 1) & (slots_.size() - 1)) {
        const TSlot& slot = slots_[i];
        if (!slot.Used) return nullptr;
        if (slot.Text.size() == Word.size() && (FoldCase ? SameFolded(Word, slot.Text) : Word == slot.Text))
          return &slot.Info;
      }
    }

  private:
    struct TSlot {
      String Text;
      TWordInfo Info;
      bool Used = false;
    };
    static bool SameFolded(std::string_view Word, std::string_view Kept) {
      return std::equal(Word.begin(), Word.end(), Kept.begin(), [](char C, char K) { return AsciiLower(C) == K; });
    }
    // The first slot to try for Word: from its length and its first, middle and last byte, each
    // with the bit that tells ASCII cases apart set, so every spelling of a word lands alike.
    size_t SlotOf(std::string_view Word) const {
      uint64_t key = Word.size();
      if (!Word.empty()) {
        auto byte = [&](size_t At) { return static_cast<uint64_t>(static_cast<unsigned char>(Word[At]) | 0x20); };
        key |= byte(0) << 8 | byte(Word.size() / 2) << 16 | byte(Word.size() - 1) << 24;
      }
      return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_);
    }
    void Grow();

    std::vector<TSlot> slots_ = std::vector<TSlot>(64);  // a power of two, at most a quarter used
    Integer shift_ = 58;                                 // 64 - log2 of the slots
    size_t count_ = 0;
  };
  // Keyword texts are kept as written and parser keywords as matched: exactly when the language
  // matches case, else in lower case.
  TWords Words;
  Integer KeywordTexts = 0;
};

TznGrammar::TWordInfo& TznGrammar::TWords::Entry(const String& Word) {
  for (size_t i = SlotOf(Word);; i = (i + 1) & (slots_.size() - 1)) {
    TSlot& slot = slots_[i];
    if (slot.Used) {
      if (slot.Text == Word) return slot.Info;
      continue;
    }
    if ((count_ + 1) * 4 > slots_.size()) {
      Grow();
      return Entry(Word);
    }
    slot.Text = Word;
    slot.Used = true;
    ++count_;
    return slot.Info;
  }
}

void TznGrammar::TWords::Grow() {
  std::vector<TSlot> old = std::exchange(slots_, std::vector<TSlot>(slots_.size() * 2));
  --shift_;
  for (TSlot& slot : old) {
    if (!slot.Used) continue;
    size_t i = SlotOf(slot.Text);
    while (slots_[i].Used) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = std::move(slot);
  }
}

namespace {

const char kNestedTooDeeply[] = "Source nested too deeply";
// The start rule failed where no element records an error (a BasicScript text whose first line
// cannot begin a statement): a failure is never left without a message.
const char kStatementExpected[] = "Statement expected";
const char kUnitNotFound[] = "Unit '%s' not found";

TznElementKind KindOf(const String& Name) {
  static const std::pair<const char*, TznElementKind> kKinds[] = {
      {"char", TznElementKind::Char},         {"keyword", TznElementKind::Keyword},
      {"ident", TznElementKind::Ident},       {"number", TznElementKind::Number},
      {"string", TznElementKind::String},     {"qestring", TznElementKind::QEString},
      {"eol", TznElementKind::Eol},           {"sequence", TznElementKind::Sequence},
      {"switch", TznElementKind::Switch},     {"optionalswitch", TznElementKind::OptionalSwitch},
      {"loop", TznElementKind::Loop},         {"optionalloop", TznElementKind::OptionalLoop},
      {"optional", TznElementKind::Optional},
  };
  for (const auto& [name, kind] : kKinds)
    if (Name == name) return kind;
  return TznElementKind::Reference;
}

bool IsToken(TznElementKind Kind) {
  return Kind == TznElementKind::Char || Kind == TznElementKind::Keyword || Kind == TznElementKind::Ident ||
         Kind == TznElementKind::Number || Kind == TznElementKind::String || Kind == TznElementKind::QEString;
}

bool IsAsciiText(std::string_view Text) {
  return std::all_of(Text.begin(), Text.end(), [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}

// Whether a token read is the text an element requires (lower case), ignoring case as
// AnsiCompareText does. Two ASCII texts, nearly every token and text of a grammar, are compared
// without decoding characters.
bool SameTokenText(std::string_view Token, const TznGrammarElement& El) {
  if (!El.AsciiText || !IsAsciiText(Token)) return AnsiCompareText(String(Token), El.Text) == 0;
  return std::equal(Token.begin(), Token.end(), El.Text.begin(), El.Text.end(),
                    [](char C, char T) { return AsciiLower(C) == T; });
}

// Attribute text as the document keeps it: name="value" pairs one blank apart, values encoded.
String Attributes(std::initializer_list<std::pair<const char*, String>> Pairs) {
  String text;
  for (const auto& [name, value] : Pairs) {
    if (!text.empty()) text += ' ';
    text += name;
    text += "=\"";
    AppendXML(text, value);
    text += '"';
  }
  return text;
}

TznXMLItem* Element(TznXMLItem* Item, const String& Name, const String& AttributeText) {
  Item->SetName(Name);
  Item->SetText(AttributeText);
  return Item;
}

// Prepares every element of a grammar once, so matching reads no attribute text. References are
// resolved here; one that names no rule stays unresolved and raises only when reached. The
// sections looked up later are made here when missing, so the shared document is only read.
void CompileGrammar(TznGrammar& G) {
  TznXMLItem* root = G.Doc.GetRoot();
  TznXMLItem* errors = root->FindItem("parser")->FindItem("errors");
  root->FindItem("parser")->FindItem("keywords");
  G.Types = root->FindItem("types");
  root->FindItem("program");  // a grammar without it has an empty start rule
  // The items of the elements, breadth first (no recursion over a grammar of any depth): the
  // children of each item follow one another, where the element of its first child is.
  std::vector<const TznXMLItem*> items;
  std::vector<size_t> firstChild;
  const size_t rules = static_cast<size_t>(root->GetCount());
  for (size_t i = 0; i < rules; ++i) items.push_back(root->GetItem(static_cast<Integer>(i)));
  for (size_t next = 0; next < items.size(); ++next) {
    firstChild.push_back(items.size());
    const TznXMLItem* item = items[next];
    for (Integer i = 0; i < item->GetCount(); ++i) items.push_back(item->GetItem(i));
  }
  G.Elements.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const TznXMLItem* item = items[i];
    TznGrammarElement& el = G.Elements[i];
    el.Name = LowerCase(item->GetName());
    el.Kind = i < rules ? TznElementKind::Rule : KindOf(el.Name);
    el.Text = LowerCase(item->GetProp("text"));
    el.AsciiText = IsAsciiText(el.Text);
    el.Node = TznXMLName(item->GetProp("node"));
    el.ExprNode = SameText(el.Node.GetText(), "expr");
    el.UsesNode = SameText(el.Node.GetText(), "uses");
    el.Add = TznXMLName(item->GetProp("add"));
    el.AddText = item->GetProp("addtext");
    el.Err = item->GetProp("err");
    if (!el.Err.empty()) el.ErrorText = errors->FindItem(el.Err)->GetProp("text");
    String skip = item->GetProp("skip");
    el.NoSkip = skip == "0";
    el.ClearsError = skip == "1";
    el.Term = item->GetProp("term") == "1";
    el.ChildrenOnly = (el.Kind == TznElementKind::Rule || el.Kind == TznElementKind::Sequence) && el.Node.IsEmpty() &&
                      el.Add.IsEmpty();
    el.Children =
        std::span<const TznGrammarElement>(G.Elements).subspan(firstChild[i], static_cast<size_t>(item->GetCount()));
  }
  G.Start = &G.Elements[static_cast<size_t>(root->Find("program"))];
  for (auto& el : G.Elements)
    el.TokenOnly = IsToken(el.Kind) && el.Kind != TznElementKind::QEString && el.Node.IsEmpty() && el.Children.empty();
  for (auto& el : G.Elements)
    if (el.ChildrenOnly && el.Children.size() == 1 && !el.Children.front().TokenOnly) el.Lone = &el.Children.front();
  for (auto& el : G.Elements)
    if (el.Kind == TznElementKind::Reference) {
      Integer at = root->Find(el.Name);
      if (at >= 0) el.Rule = &G.Elements[static_cast<size_t>(at)];
      el.Forward = el.Rule && el.Node.IsEmpty() && el.Add.IsEmpty() && el.ErrorText.empty() && el.Children.empty();
    }
}

bool IsNullableNow(const TznGrammarElement& El) {
  auto nullable = [](const TznGrammarElement& C) { return C.Nullable; };
  const auto& children = El.Children;
  switch (El.Kind) {
    case TznElementKind::OptionalSwitch:
    case TznElementKind::OptionalLoop:
    case TznElementKind::Optional: return true;
    case TznElementKind::Switch: return std::any_of(children.begin(), children.end(), nullable);
    case TznElementKind::Rule:
    case TznElementKind::Sequence:
    case TznElementKind::Loop: return std::all_of(children.begin(), children.end(), nullable);
    case TznElementKind::Reference:
      return El.Rule && El.Rule->Nullable && std::all_of(children.begin(), children.end(), nullable);
    default: return false;  // a token or a line end reads something
  }
}

// The elements that can be tried where El begins, before El has read a token.
template <class F>
void ForEachFirst(const TznGrammarElement& El, F Visit) {
  auto sequence = [&](std::span<const TznGrammarElement> Children) {
    for (const TznGrammarElement& child : Children) {
      Visit(child);
      if (!child.Nullable) return;
    }
  };
  switch (El.Kind) {
    case TznElementKind::Switch:
    case TznElementKind::OptionalSwitch:
      for (const TznGrammarElement& child : El.Children) Visit(child);
      return;
    case TznElementKind::Reference:
      if (!El.Rule) return;
      Visit(*El.Rule);
      if (El.Rule->Nullable) sequence(El.Children);  // the reference's own children follow the rule
      return;
    case TznElementKind::Rule:
    case TznElementKind::Sequence:
    case TznElementKind::Loop:
    case TznElementKind::OptionalLoop:
    case TznElementKind::Optional: sequence(El.Children); return;
    default: return;  // a token's children follow the token
  }
}

Integer KeywordIdOf(TznGrammar& G, const String& Text) {
  TznGrammar::TWordInfo& info = G.Words.Entry(Text);
  if (info.KeywordId < 0 && G.KeywordTexts < static_cast<Integer>(TznFirstTokens::kMaxKeywordTexts))
    info.KeywordId = G.KeywordTexts++;
  return info.KeywordId;
}

// The tokens El itself begins with, and whether El on its own is opaque (see TznGrammarElement).
bool PrepareOwnFirst(TznGrammar& G, TznGrammarElement& El) {
  TznFirstTokens& first = El.First;
  switch (El.Kind) {
    case TznElementKind::Char:
      if (El.NoSkip || El.Text.size() > 1 || !IsAsciiText(El.Text)) return true;
      if (El.Text.empty()) {
        for (size_t c = 33; c < 127; ++c) first.Tokens.set(c);
      } else {
        first.Tokens.set(static_cast<size_t>(El.Text[0]));
      }
      return false;
    case TznElementKind::Keyword:
      if (El.Text.empty()) {
        first.Kinds |= TznFirstTokens::tkWord;
        return false;
      }
      if (!IsAsciiText(El.Text)) return true;
      if (Integer id = KeywordIdOf(G, El.Text); id >= 0) {
        El.KeywordId = id;
        first.Tokens.set(TznFirstTokens::kKeywordsAt + static_cast<size_t>(id));
        return false;
      }
      return true;
    case TznElementKind::Ident: first.Kinds |= TznFirstTokens::tkIdent; return false;
    case TznElementKind::Number: first.Kinds |= TznFirstTokens::tkNumber; return false;
    case TznElementKind::String: first.Kinds |= TznFirstTokens::tkString; return false;
    case TznElementKind::Eol:
    case TznElementKind::QEString: return true;
    case TznElementKind::Reference: return El.Rule == nullptr;
    default: return false;
  }
}

// Nullable, First and Opaque of every element: each grows until nothing changes, as the rules
// refer to one another in cycles.
void PrepareLookahead(TznGrammar& G) {
  for (bool changed = true; changed;) {
    changed = false;
    for (auto& el : G.Elements)
      if (!el.Nullable && IsNullableNow(el)) el.Nullable = changed = true;
  }
  for (auto& el : G.Elements) {
    bool emitsUnread =
        (!el.Node.IsEmpty() || !el.Add.IsEmpty()) && (el.Kind == TznElementKind::Sequence || el.Nullable);
    el.Opaque = PrepareOwnFirst(G, el) || !el.ErrorText.empty() || emitsUnread;
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (auto& el : G.Elements)
      ForEachFirst(el, [&](const TznGrammarElement& First) {
        if (el.First.Merge(First.First)) changed = true;
        if (First.Opaque && !el.Opaque) el.Opaque = changed = true;
      });
  }
  for (auto& el : G.Elements)
    if ((el.First.Tokens >> TznFirstTokens::kKeywordsAt).any()) el.First.Kinds |= TznFirstTokens::tkForeignWord;
}

// EmptyDepth of every element that can match empty. The elements such a match tries are those
// ForEachFirst visits, as far as RunElement gets: the alternatives of a switch up to the first
// that can match empty, the children of a sequence up to the first that cannot. Each
// of them that cannot match empty fails at its own try. The depths grow until nothing changes;
// a rule that reaches itself this way reaches the limit.
void PrepareEmptyDepths(TznGrammar& G) {
  constexpr Integer kLimit = TznILParser::kMaxRuleDepth;
  for (auto& el : G.Elements)
    if (el.Nullable) el.EmptyDepth = 0;
  auto emptyDepth = [&](const TznGrammarElement& El) {
    Integer deepest = 0;
    bool reads = false;
    auto tried = [&](const TznGrammarElement& Child) {
      if (!Child.Nullable) return;
      if (Child.EmptyDepth < 0) reads = true;
      deepest = std::max(deepest, Child.EmptyDepth);
    };
    if (El.Forward) {
      tried(*El.Rule);
    } else if (El.Kind == TznElementKind::Switch || El.Kind == TznElementKind::OptionalSwitch) {
      // The first alternative that matches empty ends the switch.
      for (const TznGrammarElement& child : El.Children) {
        tried(child);
        if (child.Nullable) break;
      }
    } else {
      ForEachFirst(El, tried);
    }
    const bool loop = El.Kind == TznElementKind::Loop || El.Kind == TznElementKind::OptionalLoop;
    if (loop && !El.Text.empty() &&
        std::all_of(El.Children.begin(), El.Children.end(), [](const auto& C) { return C.Nullable; }))
      reads = true;
    return reads ? -1 : std::min(deepest + 1, kLimit);
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (auto& el : G.Elements) {
      if (!el.Nullable || el.EmptyDepth < 0) continue;
      Integer depth = emptyDepth(el);
      if (depth != el.EmptyDepth && (depth < 0 || depth > el.EmptyDepth)) {
        el.EmptyDepth = depth;
        changed = true;
      }
    }
  }
}

void PrepareTries(TznGrammar& G) {
  for (auto& el : G.Elements) {
    if (el.Opaque || (el.Nullable && el.EmptyDepth < 0))
      el.Try = TznTry::Always;
    else
      el.Try = el.Nullable ? TznTry::EmptyUnlessFits : TznTry::IfFirstFits;
  }
}

// The lexer settings and keywords of the grammar's parser section, read once with the grammar.
void ReadLexicalSettings(TznGrammar& G) {
  TznParser& lexer = G.Lexer;
  TznXMLItem* parser = G.Doc.GetRoot()->FindItem("parser");
  TznXMLItem* keywords = parser->FindItem("keywords");
  for (Integer i = 0; i < parser->GetCount(); ++i) {
    const TznXMLItem* setting = parser->GetItem(i);
    String name = LowerCase(setting->GetName()), text = setting->GetProp("text");
    if (name == "commentline1")
      lexer.SetLineComment1(text);
    else if (name == "commentline2")
      lexer.SetLineComment2(text);
    else if (name == "commentblock1")
      lexer.SetBlockComment1(text);
    else if (name == "commentblock2")
      lexer.SetBlockComment2(text);
    else if (name == "stringquotes")
      lexer.SetQuoteChars(text);
    else if (name == "hexsequence")
      lexer.SetHexPrefix(text);
    else if (name == "identchars")
      lexer.SetIdentChars(text);
    else if (name == "declarevars" && text == "0")
      G.DeclarationsRequired = false;
    else if (name == "skipeol" && text == "0")
      lexer.SetSkipLineEnds(false);
    else if (name == "skipchar")
      lexer.SetContinuationChar(text);
    else if (name == "casesensitive" && text == "1")
      lexer.SetMatchCase(true);
  }
  for (Integer i = 0; i < keywords->GetCount(); ++i) {
    const String& keyword = keywords->GetItem(i)->GetName();
    lexer.AddKeyword(keyword);
    String word = keyword;
    if (!lexer.GetMatchCase()) std::transform(word.begin(), word.end(), word.begin(), AsciiLower<char>);
    G.Words.Entry(word).Reserved = true;
  }
}

// The prepared grammar of a language, made again only when the language is registered again:
// scripts compile one expression at a time, and reading the grammar each time would cost more
// than the expression.
using TGrammarCache = std::vector<std::pair<String, std::shared_ptr<const TznGrammar>>>;
constinit TUnitObject<TGrammarCache> gGrammars;

}  // namespace

constinit TUnit zn_iilparserUnit("zn_iilparser", {&zn_ilanguagesUnit}, MakeUnitObject<gGrammars>,
                                 FreeUnitObject<gGrammars>);

namespace {

std::shared_ptr<const TznGrammar> SharedGrammar(const String& LanguageName, const std::shared_ptr<const String>& Text) {
  TGrammarCache& cache = gGrammars.In(zn_iilparserUnit);
  String key = UpperCase(LanguageName);
  for (auto& [name, grammar] : cache)
    if (name == key && grammar->Text == Text) return grammar;
  auto grammar = std::make_shared<TznGrammar>();
  grammar->Text = Text;
  TStringStream stream(*Text);
  grammar->Doc.LoadFromStream(&stream);
  CompileGrammar(*grammar);
  PrepareLookahead(*grammar);
  PrepareEmptyDepths(*grammar);
  PrepareTries(*grammar);
  ReadLexicalSettings(*grammar);
  std::erase_if(cache, [&](const auto& entry) { return entry.first == key; });
  cache.emplace_back(key, grammar);
  return grammar;
}

}  // namespace

TznILParser::TznILParser(IznCompileHost* Host)
    : host_(Host), ilDoc_(std::make_unique<TznXMLDocument>()), lexer_(std::make_unique<TznParser>()) {}

TznILParser::~TznILParser() = default;

TznXMLDocument* TznILParser::GetGrammarDoc() const {
  return grammar_ ? const_cast<TznXMLDocument*>(&grammar_->Doc) : nullptr;
}

// ---- Loading a grammar

void TznILParser::LoadGrammar(const String& LanguageName) {
  // An unknown language or a malformed grammar raises before anything here changes.
  std::shared_ptr<const String> text = GetLanguageGrammar(LanguageName);
  const bool extendedChars = host_ && host_->GetExtendedCharset();
  // A script loads its grammar before every compile, nearly always the one it has, made from
  // the text still registered: the lexer then holds its settings already, and looking the
  // grammar up and copying them again would cost more than a short text.
  if (grammar_ && grammar_->Text == text && extendedChars == extendedChars_) {
    languageName_ = LanguageName;
    return;
  }
  std::shared_ptr<const TznGrammar> grammar = SharedGrammar(LanguageName, text);
  languageName_ = LanguageName;
  grammar_ = std::move(grammar);
  extendedChars_ = extendedChars;
  lexer_->CopySettings(grammar_->Lexer);
  declarationsRequired_ = grammar_->DeclarationsRequired;
  if (extendedChars) lexer_->AddIdentChars(128, 255);
}

// ---- Turning source into the intermediate program

bool TznILParser::BuildILScript(const String& Text) {
  loadedUnits_.clear();
  return Build(Text);
}

bool TznILParser::Build(const String& Text) {
  if (!grammar_) throw Exception(Format(SLangNotFound, {languageName_}));
  // A program from an earlier text never stands in for this one's; its elements are kept for
  // this one to reuse, in place where the new program has an element at the same place (see
  // BuildTree), and are all released, the root left nameless, when no new program is made. The
  // root keeps its name while the text is read: naming it anew for every program costs a rename.
  TznXMLItem* program = ilDoc_->GetRoot();
  spare_.erase(spare_.begin(), spare_.begin() + static_cast<std::ptrdiff_t>(nextSpare_));
  nextSpare_ = 0;
  bool built = false;
  auto releaseUnbuilt = Finally([&] {
    if (built) return;
    program->ReleaseDescendants(spare_);
    Element(program, String(), String());
  });
  out_.clear();
  opens_.clear();
  texts_.clear();
  wholes_.clear();
  // About one piece of program for every two characters of a small text; backtracking adds and
  // drops pieces, and growing by copies would move them all.
  out_.reserve(std::min<size_t>(Text.size() / 2, 4096));
  ForgetError();
  lexer_->SetSource(Text);
  Integer begin = 1;
  if (lexer_->ReadPunctuation() == "#" && CompareText(lexer_->ReadIdentifier(), "language") == 0) {
    size_t from = static_cast<size_t>(lexer_->GetPosition() - 1);
    size_t lineEnd = Text.find_first_of("\r\n", from);
    String name = Trim(Text.substr(from, lineEnd == String::npos ? String::npos : lineEnd - from));
    LoadGrammar(name);  // keeps the source
    if (lineEnd == String::npos) {
      begin = static_cast<Integer>(Text.size()) + 1;
    } else {
      // CR LF, or a lone LF or CR, ends the line alike.
      size_t after = lineEnd + 1;
      if (Text[lineEnd] == '\r' && after < Text.size() && Text[after] == '\n') ++after;
      begin = static_cast<Integer>(after) + 1;
    }
  }
  lexer_->MoveTo(begin);
  ForgetTokens();
  // Run leaves the nesting count raised when a rule raises.
  auto depth = SaveAndRestore(depth_);
  bool matched = false;
  try {
    matched = Run(*grammar_->Start);
  } catch (const TDepthExceeded&) {
    SetError(kNestedTooDeeply, lexer_->PositionToLineCol());
  }
  if (!matched && !HasError()) {
    // Nothing but blanks, comments and line ends is an empty program, as a lone line end is.
    lexer_->MoveTo(begin);
    while (lexer_->ReadLineEnd()) {}
    if (lexer_->GetPosition() > lexer_->GetSourceSize()) {
      matched = true;
    } else {
      SetError(kStatementExpected, lexer_->PositionToLineCol());
    }
  }
  bool ok = matched && !HasError();
  if (ok) {
    BuildTree(Element(program, "program", String()));
    built = true;
  }
  out_.clear();
  opens_.clear();
  texts_.clear();
  wholes_.clear();
  if (errorEl_) SetError(errorEl_->ErrorText, lexer_->PositionToLineCol(StartPosition(errorStart_)));
  if (host_) {
    host_->SetErrorPos(errorPos_);
    host_->SetErrorMsg(errorMsg_);
  }
  return ok;
}

Integer TznILParser::StartPosition(Integer Start) {
  const TTokenStart& known = tokenStarts_[static_cast<size_t>(Start) % tokenStarts_.size()];
  if (known.Pos == Start && known.Read == tokenRead_) return known.At;
  Integer saved = lexer_->GetPosition();
  lexer_->MoveTo(Start);
  lexer_->SkipBlanksAndComments();
  Integer pos = lexer_->GetPosition();
  lexer_->MoveTo(saved);
  return pos;
}

void TznILParser::Wrap(const TznGrammarElement& El, size_t Entry, Integer Start) {
  TTag open{&El.Node, -1, StartPosition(Start), El.ExprNode ? lexer_->GetPosition() : 0};
  // The opening goes before what was emitted from Entry on, without moving it: every entry
  // still pending belongs to an enclosing element and lies at or before Entry. The element ends
  // after the last piece, its own opening when it emitted nothing.
  if (Entry < out_.size()) {
    opens_.push_back(TOpen{open, out_[Entry].Opens});
    out_[Entry].Opens = static_cast<Integer>(opens_.size() - 1);
  } else {
    out_.emplace_back(TOutput::okOpen, open);
  }
  ++out_.back().Closes;
}

void TznILParser::EmitAdd(const TznGrammarElement& El, std::string_view Token) {
  if (El.AddText.empty())
    texts_.emplace_back(Token);
  else
    texts_.push_back(El.AddText);
  out_.emplace_back(TOutput::okAdd, TTag{&El.Add, static_cast<Integer>(texts_.size() - 1), lexer_->GetPosition()});
}

// A report expression between angle brackets becomes a call of the script function Get with
// the bracketed text as its one string argument.
void TznILParser::EmitBracketed(const String& Text) {
  String pos = lexer_->PositionToLineCol();
  auto dsgn = std::make_unique<TznXMLItem>();
  Element(dsgn.get(), "dsgn", Attributes({{"pos", pos}}));
  Element(dsgn->Add(), "node", Attributes({{"text", "Get"}, {"pos", pos}}));
  TznXMLItem* expr = Element(dsgn->Add(), "expr", Attributes({{"pos", pos}, {"pos1", pos}}));
  Element(expr->Add(), "string", Attributes({{"text", "'" + Text + "'"}, {"pos", pos}}));
  out_.emplace_back(TOutput::okWhole, TTag{}, AddWhole(std::move(dsgn)));
}

Integer TznILParser::AddWhole(std::unique_ptr<TznXMLItem> Item) {
  wholes_.push_back(std::move(Item));
  return static_cast<Integer>(wholes_.size() - 1);
}

TznXMLItem* TznILParser::NewElement(TznXMLItem* Parent) {
  // Taken in the order they were released, that of the document they stood in.
  if (nextSpare_ == spare_.size()) return Parent->Add();
  TznXMLItem* item = spare_[nextSpare_++].release();
  Parent->AddItem(item);
  return item;
}

// NextElement and PlaceElement are made inline in BuildTree, which places every element of every
// program with them: as calls they cost about an eighth of building the tree.
[[gnu::always_inline]] inline TznXMLItem* TznILParser::NextElement() {
  TOpenItem& parent = openItems_.back();
  TznXMLItem* item =
      parent.Count < parent.Item->GetCount() ? parent.Item->GetItem(parent.Count) : NewElement(parent.Item);
  ++parent.Count;
  return item;
}

[[gnu::always_inline]] inline TznXMLItem* TznILParser::PlaceElement(const TTag& Tag, bool Add) {
  TznXMLItem* item = NextElement();
  item->SetName(*Tag.Name);
  item->SetData(0);
  // Every element has a position; an add element its text, an expression its end.
  item->SetMarks(Add ? &texts_[static_cast<size_t>(Tag.Text)] : nullptr, lexer_->LineColOf(Tag.Pos),
                 !Add && Tag.Pos1 ? lexer_->LineColOf(Tag.Pos1) : TPoint());
  return item;
}

void TznILParser::BuildTree(TznXMLItem* Program) {
  // The open elements are a list rather than recursion, for programs of any depth. The previous
  // program's element at the place of a new one is taken as it stands, its children kept for the
  // new one's; a program built again as it was so moves nothing, and what the new one has no
  // place for is released when its parent closes.
  std::vector<TOpenItem>& open = openItems_;
  open.assign(1, TOpenItem{Program, 0});
  // Most elements take the place of one with as many children: nothing is left to release.
  auto releaseFrom = [&](TznXMLItem* Item, Integer Count) {
    if (Item->GetCount() > Count) Item->ReleaseDescendants(spare_, Count);
  };
  auto close = [&] {
    releaseFrom(open.back().Item, open.back().Count);
    open.pop_back();
  };
  for (TOutput& o : out_) {
    for (Integer k = o.Opens; k >= 0; k = opens_[static_cast<size_t>(k)].Next)
      open.push_back({PlaceElement(opens_[static_cast<size_t>(k)].Tag, false), 0});
    switch (o.Kind) {
      case TOutput::okOpen: open.push_back({PlaceElement(o.Tag, false), 0}); break;
      case TOutput::okAdd: releaseFrom(PlaceElement(o.Tag, true), 0); break;
      case TOutput::okWhole: {
        TOpenItem& parent = open.back();
        releaseFrom(parent.Item, parent.Count);
        parent.Item->AddItem(wholes_[static_cast<size_t>(o.Whole)].release());
        ++parent.Count;
        break;
      }
    }
    for (Integer k = o.Closes; k > 0 && open.size() > 1; --k) close();
  }
  // The program ends with a copy of the grammar's types, taken into the place of the previous
  // program's copy rather than released and made again.
  while (open.size() > 1) close();
  NextElement()->Assign(grammar_->Types);
  close();
}

void TznILParser::RecordError(const TznGrammarElement& El, Integer Start) {
  if (HasError() || El.ErrorText.empty()) return;
  // Most errors recorded while trying are cleared again by a loop that goes on: the text and
  // the line and column are made only for the one the build ends with.
  errorEl_ = &El;
  errorStart_ = Start;
  errorTerm_ = El.Term;
}

bool TznILParser::HasError() const { return errorEl_ || !errorMsg_.empty(); }

void TznILParser::SetError(const String& Msg, const String& Pos) {
  errorEl_ = nullptr;
  errorMsg_ = Msg;
  errorPos_ = Pos;
}

void TznILParser::ForgetError() {
  errorEl_ = nullptr;
  errorMsg_.clear();
  errorPos_.clear();
  errorTerm_ = false;
}

void TznILParser::ForgetTokens() {
  // The tokens kept so far belong to the previous source; they are left where they are, no
  // longer of the read that the memos are now for.
  ++tokenRead_;
  lookahead_.Pos = 0;
}

void TznILParser::LookAt(Integer Start) {
  TLookahead& la = lookahead_;
  const TznParser::TPeek& token = la.Token;
  lexer_->Peek(la.Token);
  la.Pos = Start;
  tokenStarts_[static_cast<size_t>(Start) % tokenStarts_.size()] = {tokenRead_, Start, token.At};
  la.Index = static_cast<unsigned char>(token.First);
  la.Kinds = (token.Number ? TznFirstTokens::tkNumber : 0) | (token.Quote ? TznFirstTokens::tkString : 0);
  la.Keyword = false;
  la.KeywordId = -1;
  if (token.Word.empty()) return;
  // Words compare exactly when the language matches case, else ignoring ASCII case.
  const bool foldCase = !lexer_->GetMatchCase();
  if (const TznGrammar::TWordInfo* info = grammar_->Words.Find(token.Word, foldCase)) {
    la.Keyword = info->Reserved;
    la.KeywordId = info->KeywordId;
  }
  // A word beyond ASCII is left to the comparison keyword elements make.
  if (foldCase && !token.AsciiWord) la.KeywordId = TLookahead::kAnyKeywordText;
  la.Kinds |= TznFirstTokens::tkWord | (la.Keyword ? 0 : TznFirstTokens::tkIdent) |
              (la.KeywordId == TLookahead::kAnyKeywordText ? TznFirstTokens::tkForeignWord : 0);
  // A keyword text is told by its number: its letters are no punctuation a first character
  // could stand for.
  if (la.KeywordId >= 0) la.Index = static_cast<Integer>(TznFirstTokens::kKeywordsAt) + la.KeywordId;
}

[[gnu::always_inline]] inline bool TznILParser::Decided(const TznGrammarElement& El, Integer Start, bool& Matched) {
  if (El.Try == TznTry::Always || FirstTokenFits(El, Start)) return false;
  Matched = El.Try == TznTry::EmptyUnlessFits;
  if (Matched && depth_ + El.EmptyDepth >= kMaxRuleDepth) throw TDepthExceeded();
  return true;
}

// Asked before nearly every element is tried, and mostly answered in a few tests: made inline
// in its callers, as a call cost about as much as the answer.
[[gnu::always_inline]] inline bool TznILParser::FirstTokenFits(const TznGrammarElement& El, Integer Start) {
  if (lookahead_.Pos != Start) LookAt(Start);
  const TLookahead& la = lookahead_;
  const TznFirstTokens& first = El.First;
  if (la.Kinds & first.Kinds) return true;
  return first.Tokens[static_cast<size_t>(la.Index)];
}

// ReadToken and ReadLookaheadToken are made inline where a token is read, nearly every try that
// gets past its first token: as calls, their saving and restoring cost about as much as the read.
[[gnu::always_inline]] inline bool TznILParser::ReadToken(const TznGrammarElement& El, std::string_view& Token) {
  const bool lookahead = El.Kind == TznElementKind::Keyword || El.Kind == TznElementKind::Ident ||
                         (El.Kind == TznElementKind::Char && !El.NoSkip);
  if (lookahead) return ReadLookaheadToken(El, Token);
  Token = ReadKeptToken(El);
  return TokenFits(El, Token);
}

[[gnu::always_inline]] inline bool TznILParser::ReadLookaheadToken(const TznGrammarElement& El,
                                                                   std::string_view& Token) {
  const Integer position = lexer_->GetPosition();
  if (lookahead_.Pos != position) LookAt(position);
  const TLookahead& la = lookahead_;
  bool fits;
  if (El.Kind == TznElementKind::Char) {
    // A punctuation character is no letter: it equals the text it fits in any case.
    Token = la.Token.Punctuation;
    fits = !Token.empty() && (El.Text.empty() || Token == El.Text);
  } else {
    Token = El.Kind == TznElementKind::Ident && la.Keyword ? std::string_view() : la.Token.Word;
    // The lookahead found which numbered keyword text the word is; only a word it could not tell
    // (beyond ASCII) or a text without a number is compared.
    const bool numbered = El.KeywordId >= 0 && la.KeywordId != TLookahead::kAnyKeywordText;
    fits = !Token.empty() && (El.Text.empty() || (numbered ? la.KeywordId == El.KeywordId : TokenFits(El, Token)));
  }
  // Where a read of the token would stop; an empty one fails, and the position is then restored.
  lexer_->MoveTo(la.Token.At + static_cast<Integer>(Token.size()));
  return fits;
}

std::string_view TznILParser::ReadKeptToken(const TznGrammarElement& El) {
  const Integer start = lexer_->GetPosition();
  const Integer how = static_cast<Integer>(El.Kind) * 2 + (El.NoSkip ? 1 : 0);
  TTokenMemo& memo = tokens_[static_cast<size_t>(start * 32 + how) % tokens_.size()];
  if (memo.Start == start && memo.How == how && memo.Read == tokenRead_) {
    lexer_->MoveTo(memo.End);
    return memo.Token;
  }
  memo = {tokenRead_, start, 0, how, LexToken(El)};
  memo.End = lexer_->GetPosition();
  return memo.Token;
}

String TznILParser::LexToken(const TznGrammarElement& El) {
  switch (El.Kind) {
    case TznElementKind::Char: return lexer_->ReadPunctuation();  // right where the lexer stands
    case TznElementKind::Number: return lexer_->ReadNumberToken();
    case TznElementKind::String: return lexer_->ReadStringToken();
    default: return lexer_->ReadBracketed();
  }
}

inline bool TznILParser::TokenFits(const TznGrammarElement& El, std::string_view Token) const {
  return !Token.empty() && (El.Text.empty() || (lexer_->GetMatchCase() ? Token == El.Text : SameTokenText(Token, El)));
}

// RunChildren, RunSwitch and RunLoop are made inline in RunElement, which runs one of them for
// most elements it tries: as functions of their own, such a try made two calls instead of one.
[[gnu::always_inline]] inline bool TznILParser::RunChildren(const TznGrammarElement& El) {
  bool result = true;
  for (const TznGrammarElement& child : El.Children) {
    result = Run(child);
    if (!result) break;
  }
  return result;
}

[[gnu::always_inline]] inline bool TznILParser::RunSwitch(const TznGrammarElement& El, Integer Start) {
  const size_t entry = out_.size();
  for (const TznGrammarElement& child : El.Children) {
    if (Run(child)) return true;
    // What an alternative made before it failed is not part of the one tried next.
    out_.erase(out_.begin() + static_cast<std::ptrdiff_t>(entry), out_.end());
  }
  if (El.Kind == TznElementKind::OptionalSwitch) return true;
  RecordError(El, Start);
  lexer_->MoveTo(Start);
  return false;
}

[[gnu::always_inline]] inline bool TznILParser::RunLoop(const TznGrammarElement& El, Integer Start) {
  Integer iterations = 0, lastEnd = Start;
  bool result = false;
  for (;;) {
    Integer iterationStart = lexer_->GetPosition();
    ++iterations;
    result = RunChildren(El);
    lastEnd = lexer_->GetPosition();
    if (!result) break;
    if (!El.Text.empty() && !ReadSeparator(El)) {
      lexer_->MoveTo(lastEnd);
      break;
    }
    // An empty iteration ends the loop; one followed by its separator has made progress.
    if (lexer_->GetPosition() == iterationStart) break;
  }
  if (iterations > 1) {
    if (El.ClearsError || errorTerm_) ForgetError();
    lexer_->MoveTo(lastEnd);
    return true;
  }
  // A first iteration that failed part way is undone: the lexer goes back to where the loop
  // began, so whatever is tried next there (another alternative) reads from the same place.
  if (!result) lexer_->MoveTo(Start);
  return result || El.Kind == TznElementKind::OptionalLoop;
}

bool TznILParser::ReadSeparator(const TznGrammarElement& Loop) {
  // The punctuation after blanks, as the lookahead describes it: the next iteration or the
  // element after the loop looks at the same place anyway.
  const Integer position = lexer_->GetPosition();
  if (lookahead_.Pos != position) LookAt(position);
  if (lookahead_.Token.Punctuation != Loop.Text) return false;
  lexer_->MoveTo(lookahead_.Token.At + 1);
  return true;
}

bool TznILParser::RunOptional(const TznGrammarElement& El, Integer Start) {
  if (!RunChildren(El)) lexer_->MoveTo(Start);
  return true;
}

// Made inline in every caller: most elements tried fail or match empty on their first token, or
// are a lone token, and are so done without a call.
[[gnu::always_inline]] inline bool TznILParser::Run(const TznGrammarElement& El) {
  if (depth_ >= kMaxRuleDepth) throw TDepthExceeded();
  const Integer start = lexer_->GetPosition();
  if (bool matched; Decided(El, start, matched)) return matched;
  if (El.TokenOnly) return RunToken(El, start);
  return RunNested(El, start);
}

[[gnu::always_inline]] inline bool TznILParser::RunToken(const TznGrammarElement& El, Integer Start) {
  std::string_view token;
  if (!ReadToken(El, token)) {
    RecordError(El, Start);
    lexer_->MoveTo(Start);
    return false;
  }
  if (!El.Add.IsEmpty()) EmitAdd(El, token);
  return true;
}

bool TznILParser::RunNested(const TznGrammarElement& El, Integer Start) {
  const Integer depth = depth_;
  const TznGrammarElement* el = &El;
  bool result = false, decided = false, passed = false;
  for (;;) {
    ++depth_;
    if (el->Forward) {
      // A reference that adds nothing to its rule runs the rule in its place; the nesting still
      // counts both, so the same sources reach the limit. The rule begins with the reference's
      // tokens and is tried as the reference is (see PrepareTries), so what Run decided for the
      // reference holds for the rule; and a rule is never a reference itself.
      if (depth_ >= kMaxRuleDepth) throw TDepthExceeded();
      ++depth_;
      el = el->Rule;
    }
    if (!el->Lone) break;
    // The lone child is tried as Run would try it, its nesting counted alike, without a call of
    // its own; where the try is decided without running it, the parent's result is that.
    if (depth_ >= kMaxRuleDepth) throw TDepthExceeded();
    if ((decided = Decided(*el->Lone, Start, result))) break;
    el = el->Lone;
    passed = true;
  }
  if (!decided) result = el->ChildrenOnly ? RunChildren(*el) : RunElement(*el, Start);
  // A rule or sequence that only runs its children leaves the lexer where it began when they
  // fail; what RunElement runs restores the lexer as its kind does.
  if (!result && (el->ChildrenOnly || passed)) lexer_->MoveTo(Start);
  depth_ = depth;
  return result;
}

// Made inline in RunNested, its one caller: a nested element that is neither a forward reference
// nor a plain list of children is so tried with one call instead of two.
[[gnu::always_inline]] inline bool TznILParser::RunElement(const TznGrammarElement& El, Integer Start) {
  const size_t entry = out_.size();
  switch (El.Kind) {
    case TznElementKind::Switch:
    case TznElementKind::OptionalSwitch: return RunSwitch(El, Start);
    case TznElementKind::Loop:
    case TznElementKind::OptionalLoop: return RunLoop(El, Start);
    case TznElementKind::Optional: return RunOptional(El, Start);
    default: break;
  }
  bool matched = true;
  const bool isToken = IsToken(El.Kind);
  std::string_view token;
  if (isToken) {
    matched = ReadToken(El, token);
    if (matched && El.Kind == TznElementKind::QEString) EmitBracketed(String(token));
  } else if (El.Kind == TznElementKind::Eol) {
    matched = lexer_->ReadLineEnd();
  } else if (El.Kind == TznElementKind::Reference) {
    if (!El.Rule) throw Exception(SInvalidLanguage);
    matched = Run(*El.Rule);
  }
  bool result = matched;
  if (matched) {
    if (El.Kind != TznElementKind::Rule && !El.Node.IsEmpty()) Wrap(El, entry, Start);
    if (!El.Add.IsEmpty()) EmitAdd(El, token);
    result = RunChildren(El);
  } else {
    RecordError(El, Start);
  }
  if (!result) lexer_->MoveTo(Start);
  if (El.Kind == TznElementKind::Rule && !El.Node.IsEmpty()) {
    if (El.UsesNode)
      LoadUnits(entry);
    else if (result)
      Wrap(El, entry, Start);
    else
      out_.erase(out_.begin() + static_cast<std::ptrdiff_t>(entry), out_.end());
  }
  return result;
}

// ---- Units

void TznILParser::LoadUnits(size_t Entry) {
  std::vector<TOutput> files(out_.begin() + static_cast<std::ptrdiff_t>(Entry), out_.end());
  out_.erase(out_.begin() + static_cast<std::ptrdiff_t>(Entry), out_.end());
  // From the last named unit backwards, each inserted where the clause began: the units of one
  // clause end up in reverse order.
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    const String& quoted = texts_[static_cast<size_t>(it->Tag.Text)];
    String name = quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : String();
    std::unique_ptr<TznXMLItem> uses = LoadUnit(name, lexer_->PositionToLineCol(it->Tag.Pos));
    if (!uses) continue;
    out_.insert(out_.begin() + static_cast<std::ptrdiff_t>(Entry),
                TOutput(TOutput::okWhole, TTag{}, AddWhole(std::move(uses))));
    ++Entry;
  }
}

bool TznILParser::IsLoaded(const String& Name) const {
  return std::any_of(loadedUnits_.begin(), loadedUnits_.end(), [&](const String& u) { return SameText(u, Name); });
}

bool TznILParser::ReadUnitFile(const String& Name, String& Text) const {
  namespace fs = std::filesystem;
  if (!host_ || Name.empty()) return false;
  const fs::path relative(Name);
  if (relative.is_absolute() || relative.has_root_name()) return false;
  for (const String& folder : host_->GetUnitFolders()) {
    std::error_code ec;
    fs::path base = fs::weakly_canonical(fs::path(folder), ec);
    if (ec) continue;
    fs::path file = fs::weakly_canonical(base / relative, ec);
    if (ec) continue;
    // Only files inside the folder: ".." and links that lead out are refused.
    auto [baseEnd, fileIt] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (baseEnd != base.end() || !fs::is_regular_file(file, ec)) continue;
    try {
      TFileStream stream(file.string(), fmOpenRead | fmShareDenyWrite);
      Text.resize(static_cast<size_t>(stream.GetSize()));
      stream.ReadBuffer(Text.data(), static_cast<Integer>(Text.size()));
      return true;
    } catch (const EStreamError&) {
      continue;
    }
  }
  return false;
}

// The unit's uses element; nullptr when the unit was included already. A unit that cannot be
// read or does not compile makes its error the compilation's.
std::unique_ptr<TznXMLItem> TznILParser::LoadUnit(const String& Name, const String& Pos) {
  if (IsLoaded(Name)) return nullptr;
  loadedUnits_.push_back(Name);
  String text;
  bool supplied = host_ && host_->GetUnitText(Name, text);
  if (!supplied && !ReadUnitFile(Name, text)) {
    SetError(StringReplace(kUnitNotFound, "%s", Name, {}), Pos);
    if (host_ && host_->GetErrorUnit().empty()) host_->SetErrorUnit(currentUnit_);
    return nullptr;
  }
  auto uses = std::make_unique<TznXMLItem>();
  Element(uses.get(), "uses", Attributes({{"unit", Name}}));
  if (!text.empty()) {
    TznILParser unit(host_);
    unit.currentUnit_ = Name;
    unit.depth_ = depth_;
    unit.LoadGrammar(languageName_);
    unit.loadedUnits_ = loadedUnits_;
    if (unit.Build(text)) {
      loadedUnits_ = unit.loadedUnits_;
      uses->Add()->Assign(unit.ilDoc_->GetRoot());
    } else {
      SetError(host_ ? host_->GetErrorMsg() : String(), host_ ? host_->GetErrorPos() : String());
      if (host_ && host_->GetErrorUnit().empty()) host_->SetErrorUnit(Name);
    }
  }
  return uses;
}
