#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"
#include "script/zn_xml.h"

namespace {

String Save(const TznXMLDocument& doc) {
  TStringStream stream;
  doc.SaveToStream(&stream);
  return stream.GetDataString();
}

void Load(TznXMLDocument& doc, const String& text) {
  TStringStream stream(text);
  doc.LoadFromStream(&stream);
}

TEST(XmlItemTest, FindItemAddsAMissingChildOnceAndFindIgnoresCase) {
  TznXMLItem root;
  TznXMLItem* first = root.FindItem("Keywords");
  EXPECT_EQ(root.GetCount(), 1);
  EXPECT_EQ(first->GetCount(), 0);
  EXPECT_EQ(root.FindItem("KEYWORDS"), first);
  EXPECT_EQ(root.GetCount(), 1);
  EXPECT_EQ(root.Find("keywords"), 0);
  EXPECT_EQ(root.Find("errors"), -1);
  EXPECT_EQ(first->GetRoot(), &root);
}

// Find on an item with many children must keep answering as a search from the first child does,
// whatever changed among the children since the last look-up.
TEST(XmlItemTest, FindOnManyChildrenFollowsEveryChange) {
  auto firstByScan = [](const TznXMLItem& item, const String& name) {
    for (Integer i = 0; i < item.GetCount(); ++i)
      if (AnsiSameText(item.GetItem(i)->GetName(), name)) return i;
    return Integer{-1};
  };
  TznXMLItem root, other;
  for (Integer i = 0; i < 40; ++i) root.Add()->SetName("v" + std::to_string(i % 30));  // v0..v9 twice
  struct Change {
    const char* what;
    std::function<void()> apply;
  } changes[] = {
      {"first look-up", [] {}},
      {"rename an earlier twin", [&] { root.GetItem(2)->SetName("renamed"); }},
      {"rename the last child", [&] { root.GetItem(root.GetCount() - 1)->SetName("V2"); }},
      {"rename the last child again", [&] { root.GetItem(root.GetCount() - 1)->SetName("last"); }},
      {"append and name", [&] { root.Add()->SetName("RENAMED"); }},
      {"insert in front",
       [&] {
         root.InsertItem(0, new TznXMLItem);
         root.GetItem(0)->SetName("V5");
       }},
      {"delete a child", [&] { delete root.GetItem(0); }},
      {"move a child away", [&] { other.AddItem(root.GetItem(6)); }},
      {"move a child to the end", [&] { root.AddItem(root.GetItem(1)); }},
      {"find or add", [&] { root.FindItem("new"); }},
      {"assign a child", [&] { root.GetItem(3)->Assign(root.GetItem(30)); }},
      {"release the descendants",
       [&] {
         std::vector<std::unique_ptr<TznXMLItem>> spare;
         root.ReleaseDescendants(spare);
         for (auto& item : spare) root.AddItem(item.release());
       }},
      {"clear and refill",
       [&] {
         root.Clear();
         for (Integer i = 0; i < 20; ++i) root.Add()->SetName(i % 2 ? "odd" : "even");
       }},
  };
  const String names[] = {"v0", "V1", "v2", "v5", "v9", "v10", "v29", "renamed", "last", "new", "odd", "EVEN", "none"};
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    for (const String& name : names) EXPECT_EQ(root.Find(name), firstByScan(root, name)) << name;
  }
}

TEST(XmlItemTest, ReleasedDescendantsComeInDocumentOrderWithoutTheirLinks) {
  TznXMLItem root;
  TznXMLItem* a = root.Add();
  a->SetName("a");
  a->SetText("x=\"1\"");
  a->Add()->SetName("a1");
  TznXMLItem* a2 = a->Add();
  a2->SetName("a2");
  a2->Add()->SetName("a21");
  root.Add()->SetName("b");
  std::vector<std::unique_ptr<TznXMLItem>> spare;
  spare.push_back(std::make_unique<TznXMLItem>());  // what the list held before stays first
  root.ReleaseDescendants(spare);
  std::vector<String> names;
  for (const auto& item : spare) {
    names.push_back(item->GetName());
    EXPECT_EQ(item->GetParent(), nullptr);
    EXPECT_EQ(item->GetCount(), 0);
  }
  EXPECT_EQ(names, (std::vector<String>{"", "a", "a1", "a2", "a21", "b"}));
  EXPECT_EQ(spare[1]->GetProp("x"), "1");
  EXPECT_EQ(root.GetCount(), 0);
}

// Released from a child on, the children before it stay with their own descendants.
TEST(XmlItemTest, DescendantsAreReleasedFromTheChildAsked) {
  struct Case {
    Integer From;
    std::vector<String> Released, Kept;
  } cases[] = {
      {-1, {"a", "a1", "b", "b1", "c", "c1"}, {}},
      {0, {"a", "a1", "b", "b1", "c", "c1"}, {}},
      {1, {"b", "b1", "c", "c1"}, {"a"}},
      {2, {"c", "c1"}, {"a", "b"}},
      {3, {}, {"a", "b", "c"}},
      {9, {}, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.From);
    TznXMLItem root;
    for (const char* name : {"a", "b", "c"}) root.Add()->SetName(name);
    root.GetItem(0)->Add()->SetName("a1");
    root.GetItem(1)->Add()->SetName("b1");
    root.GetItem(2)->Add()->SetName("c1");
    // Many children are found through a name index, which must forget the released ones.
    for (Integer i = 0; i < 20; ++i) root.Add()->SetName("x");
    EXPECT_EQ(root.Find("x"), 3);
    std::vector<std::unique_ptr<TznXMLItem>> extra;
    root.ReleaseDescendants(extra, 3);
    EXPECT_EQ(extra.size(), 20u);
    EXPECT_EQ(root.Find("x"), -1);
    std::vector<std::unique_ptr<TznXMLItem>> spare;
    root.ReleaseDescendants(spare, c.From);
    std::vector<String> released, kept;
    for (const auto& item : spare) {
      released.push_back(item->GetName());
      EXPECT_EQ(item->GetParent(), nullptr);
      EXPECT_EQ(item->GetCount(), 0);
    }
    for (Integer i = 0; i < root.GetCount(); ++i) {
      kept.push_back(root.GetItem(i)->GetName());
      EXPECT_EQ(root.GetItem(i)->GetCount(), 1);
      EXPECT_EQ(root.Find(root.GetItem(i)->GetName()), i);
    }
    EXPECT_EQ(released, c.Released);
    EXPECT_EQ(kept, c.Kept);
    EXPECT_EQ(root.Find("c"), c.From >= 3 ? 2 : -1);
  }
}

TEST(XmlItemTest, AddItemMovesAnItemFromItsParentAndInsertItemPlacesIt) {
  TznXMLItem a, b;
  TznXMLItem* x = a.Add();
  TznXMLItem* y = a.Add();
  a.AddItem(x);  // already a child: moves to the end
  EXPECT_EQ(a.GetItem(0), y);
  EXPECT_EQ(a.GetItem(1), x);
  b.InsertItem(0, b.Add());
  b.InsertItem(0, x);
  EXPECT_EQ(a.GetCount(), 1);
  EXPECT_EQ(b.GetItem(0), x);
  EXPECT_EQ(x->GetParent(), &b);
  EXPECT_RAISES(a.GetItem(1), EListError, "List index out of bounds (1)");
  delete x;  // leaves its parent's list
  EXPECT_EQ(b.GetCount(), 1);
}

TEST(XmlItemTest, AssignCopiesDeeply) {
  TznXMLItem source;
  source.SetName("a");
  source.SetProp("x", "1");
  source.SetData(7);
  source.Add()->Add()->SetName("leaf");
  TznXMLItem copy;
  copy.Add();
  copy.Assign(&source);
  source.Clear();
  EXPECT_EQ(copy.GetName(), "a");
  EXPECT_EQ(copy.GetProp("X"), "1");
  EXPECT_EQ(copy.GetData(), 7);
  ASSERT_EQ(copy.GetCount(), 1);
  EXPECT_EQ(copy.GetItem(0)->GetItem(0)->GetName(), "leaf");
}

TEST(XmlItemTest, TheKindFollowsTheNameIgnoringOnlyAsciiCase) {
  const struct {
    const char* Name;
    TznILKind Kind;
  } cases[] = {
      {"assignstmt", TznILKind::AssignStmt},
      {"AssignStmt", TznILKind::AssignStmt},
      {"addr", TznILKind::Addr},
      {"WITH", TznILKind::With},
      {"caseselector", TznILKind::CaseSelector},
      {"types", TznILKind::Types},
      {"type", TznILKind::Type},
      {"varparams", TznILKind::VarParams},
      {"varparam", TznILKind::VarParam},
      {"typ", TznILKind::Other},
      {"typesx", TznILKind::Other},
      {"", TznILKind::Other},
      {"caseselectors", TznILKind::Other},
      {"n\xc3\xa4me", TznILKind::Other},
      {"parameter\xc5\xbf", TznILKind::Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ILKindOf(c.Name), c.Kind);
    // Named directly, renamed, copied and read from a document, an item has its name's kind.
    TznXMLItem item;
    item.SetName("expr");
    item.SetName(c.Name);
    EXPECT_EQ(item.GetKind(), c.Kind);
    TznXMLItem copy;
    copy.Assign(&item);
    EXPECT_EQ(copy.GetKind(), c.Kind);
    if (*c.Name) {
      TznXMLDocument doc;
      Load(doc, String("<?xml version=\"1.0\"?><r><") + c.Name + " pos=\"1:1\"/></r>");
      ASSERT_EQ(doc.GetRoot()->GetCount(), 1);
      EXPECT_EQ(doc.GetRoot()->GetItem(0)->GetKind(), c.Kind);
    }
  }
}

// A shared name names an item as its text does; naming the item otherwise in between, by text,
// by copy or from a document, is never mistaken for the name it had.
TEST(XmlItemTest, AnItemNamedFromASharedNameFollowsEveryOtherNaming) {
  const TznXMLName stmt("assignstmt"), sameText("assignstmt"), other("expr");
  EXPECT_NE(stmt.GetId(), sameText.GetId());
  EXPECT_EQ(TznXMLName(stmt).GetId(), stmt.GetId());
  TznXMLItem item;
  item.SetName(stmt);
  EXPECT_EQ(item.GetName(), "assignstmt");
  EXPECT_EQ(item.GetKind(), TznILKind::AssignStmt);
  item.SetName(String("callstmt"));
  item.SetName(stmt);
  EXPECT_EQ(item.GetName(), "assignstmt");
  EXPECT_EQ(item.GetKind(), TznILKind::AssignStmt);
  item.SetName(other);
  EXPECT_EQ(item.GetName(), "expr");
  item.SetName(sameText);
  EXPECT_EQ(item.GetName(), "assignstmt");
  TznXMLItem callStmt;
  callStmt.SetName(String("callstmt"));
  item.Assign(&callStmt);
  item.SetName(sameText);
  EXPECT_EQ(item.GetName(), "assignstmt");
  TznXMLDocument doc;
  doc.GetRoot()->SetName(stmt);
  Load(doc, "<?xml version=\"1.0\"?><ifstmt/>");
  doc.GetRoot()->SetName(stmt);
  EXPECT_EQ(doc.GetRoot()->GetName(), "assignstmt");
  EXPECT_EQ(doc.GetRoot()->GetKind(), TznILKind::AssignStmt);
}

TEST(XmlItemTest, ValuesSurviveWritingAndReading) {
  const String values[] = {"plain", "a\"b",   "<tag>", "line\r\nnext", "a & b",
                           "&#65;", "&quot;", "&",     "中文 & 文字",  ""};
  for (const String& value : values) {
    SCOPED_TRACE(value);
    TznXMLDocument doc;
    doc.GetRoot()->SetName("r");
    doc.GetRoot()->SetProp("v", value);
    TznXMLItem* child = doc.GetRoot()->Add();
    child->SetName("c");
    child->SetProp("w", value);
    TznXMLDocument back;
    Load(back, Save(doc));
    EXPECT_EQ(back.GetRoot()->GetProp("v"), value);
    EXPECT_EQ(back.GetRoot()->GetItem(0)->GetProp("w"), value);
  }
}

TEST(XmlItemTest, EncodingUsesDecimalReferencesAndAlwaysEncodesTheAmpersand) {
  EXPECT_EQ(StrToXML("a<b>\"\n\r&c"), "a&#60;b&#62;&#34;&#10;&#13;&#38;c");
  EXPECT_EQ(StrToXML("&quot;"), "&#38;quot;");
  EXPECT_EQ(StrToXML("é中"), "é中");
}

TEST(XmlItemTest, DecodingReadsReferencesAndLeavesOtherAmpersandsAlone) {
  struct Case {
    const char* Stored;
    const char* Value;
  } cases[] = {
      {"&#65;", "A"},     {"&quot;x&quot;", "\"x\""}, {"a&amp;b", "a&amp;b"}, {"R&D", "R&D"},
      {"&#20013;", "中"}, {"&#65", "&#65"},           {"x&#", "x&#"},         {"&#38;#65;", "&#65;"},
  };
  for (const Case& c : cases) EXPECT_EQ(XMLToStr(c.Stored), c.Value) << c.Stored;
  EXPECT_THROW(XMLToStr("&#6x;"), EConvertError);
  EXPECT_THROW(XMLToStr("&#99999999;"), EConvertError);
}

TEST(XmlItemTest, PropMatchesNamesIgnoringCaseOnlyAfterABlankAndKeepsThePlace) {
  TznXMLItem item;
  item.SetText("xname=\"1\" name=\"2\" other=\"3\"");
  EXPECT_EQ(item.GetProp("NAME"), "2");
  EXPECT_EQ(item.GetProp("missing"), "");
  item.SetProp("Name", "zwei");
  EXPECT_EQ(item.GetText(), "xname=\"1\" Name=\"zwei\" other=\"3\"");
  item.SetProp("new", "4");
  EXPECT_EQ(item.GetText(), "xname=\"1\" Name=\"zwei\" other=\"3\" new=\"4\"");
  TznXMLItem empty;
  empty.SetProp("a", "1");
  EXPECT_EQ(empty.GetText(), "a=\"1\"");
}

// An element given its attributes as values reads, writes, copies and changes as one given the
// same attributes as text.
TEST(XmlItemTest, MarkedAttributesReadAndChangeAsTheirText) {
  const String token = "a\"<&#65;>";
  struct Case {
    const String* Text;
    TPoint Pos, Pos1;
    const char* Written;
  } cases[] = {
      {&token, TPoint(3, 12), TPoint(), "text=\"a&#34;&#60;&#38;#65;&#62;\" pos=\"12:3\""},
      {nullptr, TPoint(1, 1), TPoint(9, 2), "pos=\"1:1\" pos1=\"2:9\""},
      {nullptr, TPoint(7, 4), TPoint(), "pos=\"4:7\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Written);
    TznXMLItem marked, written;
    marked.SetText("stale=\"1\"");
    marked.SetMarks(&token, TPoint(1, 1), TPoint());  // a text the next marks may lack
    marked.SetMarks(c.Text, c.Pos, c.Pos1);
    written.SetText(c.Written);
    for (const char* name : {"text", "POS", "pos1", "stale"})
      EXPECT_EQ(marked.GetProp(name), written.GetProp(name)) << name;
    EXPECT_EQ(marked.GetTextProp(), written.GetProp("text"));
    EXPECT_EQ(written.GetTextProp(), written.GetProp("text"));
    // The positions as numbers name what their text names.
    EXPECT_EQ(marked.GetPos().ToString(), written.GetProp("pos"));
    EXPECT_EQ(written.GetPos().ToString(), written.GetProp("pos"));
    EXPECT_EQ(marked.GetEndPos().ToString(), written.GetProp("pos1"));
    EXPECT_EQ(written.GetEndPos().ToString(), written.GetProp("pos1"));
    TznXMLItem copy;
    copy.Assign(&marked);
    EXPECT_EQ(copy.GetText(), c.Written);
    EXPECT_EQ(marked.GetText(), c.Written);
    marked.SetProp("pos", "5:5");
    written.SetProp("pos", "5:5");
    EXPECT_EQ(marked.GetText(), written.GetText());
    EXPECT_EQ(marked.GetTextProp(), written.GetProp("text"));
    EXPECT_EQ(marked.GetPos().ToString(), "5:5");
    copy.SetText("x=\"1\"");
    EXPECT_EQ(copy.GetProp("pos"), "");
    EXPECT_FALSE(copy.GetPos().IsKnown());
  }
  // A position text that names no line and column is no position.
  TznXMLItem odd;
  odd.SetText("pos=\"12\"");
  EXPECT_FALSE(odd.GetPos().IsKnown());
}

TEST(XmlDocumentTest, EmptyElementsInEveryFormHaveNoChildren) {
  TznXMLDocument doc;
  Load(doc, "<?xml version=\"1.0\"?><r><a/><b x=\"1\"/><c y=\"2\"></c><d></d></r>");
  TznXMLItem* root = doc.GetRoot();
  EXPECT_EQ(root->GetName(), "r");
  ASSERT_EQ(root->GetCount(), 4);
  const char* names[] = {"a", "b", "c", "d"};
  for (Integer i = 0; i < 4; ++i) {
    EXPECT_EQ(root->GetItem(i)->GetName(), names[i]);
    EXPECT_EQ(root->GetItem(i)->GetCount(), 0);
  }
  EXPECT_EQ(root->GetItem(1)->GetProp("x"), "1");
  EXPECT_EQ(root->GetItem(1)->GetText(), "x=\"1\"");
  EXPECT_EQ(root->GetItem(2)->GetProp("y"), "2");
}

TEST(XmlDocumentTest, MalformedInputIsInvalidFileFormat) {
  const char* texts[] = {
      "<r></r>",                                   // no header
      "<?xml version=\"1.0\"?><r><a></b></r>",     // closing tag of another name
      "<?xml version=\"1.0\"?><r><a <b></a></r>",  // "<" inside a tag
      "<?xml version=\"1.0\"?><r><a",              // the end inside a tag
  };
  for (const char* text : texts) {
    TznXMLDocument doc;
    EXPECT_RAISES(Load(doc, text), Exception, "Invalid file format") << text;
  }
}

TEST(XmlDocumentTest, TheEndOfTheStreamClosesOpenElementsAndItemsReadStay) {
  TznXMLDocument doc;
  Load(doc, "<?xml version=\"1.0\"?><r><a><b/>");
  ASSERT_EQ(doc.GetRoot()->GetCount(), 1);
  EXPECT_EQ(doc.GetRoot()->GetItem(0)->GetItem(0)->GetName(), "b");
  TznXMLDocument broken;
  EXPECT_THROW(Load(broken, "<?xml version=\"1.0\"?><r><a/><b></c>"), Exception);
  ASSERT_EQ(broken.GetRoot()->GetCount(), 1);
  EXPECT_EQ(broken.GetRoot()->GetItem(0)->GetName(), "a");
}

TEST(XmlDocumentTest, ACommentEndsOnlyAtTwoDashesDirectlyBeforeTheBracket) {
  TznXMLDocument doc;
  Load(doc, "<?xml version=\"1.0\"?><!-- a <b> ---> still --><r><!-- x --><a/></r>");
  EXPECT_EQ(doc.GetRoot()->GetName(), "r");
  ASSERT_EQ(doc.GetRoot()->GetCount(), 1);
  EXPECT_EQ(doc.GetRoot()->GetItem(0)->GetName(), "a");
}

TEST(XmlDocumentTest, SavingWithoutIndentIsOneLineAndWithIndentOneLinePerTag) {
  TznXMLDocument doc;
  doc.GetRoot()->SetName("r");
  doc.GetRoot()->SetProp("k", "v");
  doc.GetRoot()->Add()->SetName("a");
  EXPECT_EQ(Save(doc), "<?xml version=\"1.0\"?><r k=\"v\"><a/></r>");
  doc.SetAutoIndent(true);
  EXPECT_EQ(Save(doc), "<?xml version=\"1.0\"?>\r\n<r k=\"v\">\r\n  <a/>\r\n</r>\r\n");
}

TEST(XmlDocumentTest, ALargeTreeRoundTrips) {
  TznXMLDocument doc;
  doc.GetRoot()->SetName("r");
  for (int i = 0; i < 2000; ++i) {
    TznXMLItem* child = doc.GetRoot()->Add();
    child->SetName("item");
    child->SetProp("n", std::to_string(i));
  }
  TznXMLDocument back;
  Load(back, Save(doc));
  ASSERT_EQ(back.GetRoot()->GetCount(), 2000);
  EXPECT_EQ(back.GetRoot()->GetItem(1999)->GetProp("n"), "1999");
}

TEST(XmlDocumentTest, TheStreamStandsAfterTheDocumentWhenTheReaderIsDone) {
  const String document = "<?xml version=\"1.0\"?><r/>";
  TStringStream stream(document + "rest");
  TznXMLDocument doc;
  doc.LoadFromStream(&stream);
  EXPECT_EQ(stream.GetPosition(), static_cast<Int64>(document.size()));
}

TEST(XmlDocumentTest, NestingBeyondTheLimitIsAnErrorNotAStackOverflow) {
  String deep = "<?xml version=\"1.0\"?>";
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  TznXMLDocument doc;
  EXPECT_RAISES_CONTAINING(Load(doc, deep), Exception, "nested deeper");
  String fits = "<?xml version=\"1.0\"?>";
  for (int i = 0; i < TznXMLReader::kMaxDepth; ++i) fits += "<a>";
  TznXMLDocument ok;
  Load(ok, fits);
  EXPECT_EQ(ok.GetRoot()->GetName(), "a");
}

TEST(XmlDocumentTest, ATreeBuiltDeeperThanAnyStackCopiesWritesAndGoes) {
  auto deep = std::make_unique<TznXMLItem>();
  deep->SetName("a");
  TznXMLItem* leaf = deep.get();
  for (int i = 0; i < 200000; ++i) {
    leaf = leaf->Add();
    leaf->SetName("a");
  }
  leaf->SetProp("end", "yes");
  TznXMLDocument doc;
  doc.GetRoot()->Assign(deep.get());
  deep.reset();
  TStringStream stream;
  doc.SaveToStream(&stream);
  String text = stream.GetDataString();
  EXPECT_EQ(text.size(), String("<?xml version=\"1.0\"?>").size() + 200000 * 7 + String("<a end=\"yes\"/>").size());
  EXPECT_NE(text.find("<a><a end=\"yes\"/></a></a>"), String::npos);
  TznXMLDocument back;
  EXPECT_RAISES_CONTAINING(Load(back, text), Exception, "nested deeper");
}

TEST(XmlDocumentTest, FilesRoundTrip) {
  TTempFolder folder;
  String file = folder.Path("g.xml");
  TznXMLDocument doc;
  doc.GetRoot()->SetName("language");
  TznXMLItem* child = doc.GetRoot()->Add();
  child->SetName("keyword");
  child->SetProp("text", "a&b");
  doc.SaveToFile(file);
  TznXMLDocument back;
  back.LoadFromFile(file);
  EXPECT_EQ(back.GetRoot()->GetItem(0)->GetProp("text"), "a&b");
  EXPECT_THROW(back.LoadFromFile(folder.Path("missing.xml")), EFOpenError);
}

}  // namespace
