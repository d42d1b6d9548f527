#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Sanitizers.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"
#include "report/qelXML.h"

#if defined(VELMORA_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

String Read(const String& xml, TqelXMLDocument& doc, bool partial = false) {
  // After a partial read the document owns the stream.
  auto stream = std::make_unique<TStringStream>(xml);
  doc.ReadStream(partial ? stream.release() : stream.get(), partial);
  return doc.GetRoot()->GetName();
}

String Written(TqelXMLDocument& doc) {
  TStringStream out;
  doc.WriteStream(&out);
  return out.GetDataString();
}

// ---- escaping ----

struct EscapeCase {
  const char* Text;
  const char* Escaped;
};

TEST(qelXMLEscapeTest, EscapesTheSixCharactersAndEveryAmpersand) {
  const EscapeCase cases[] = {
      {"plain", "plain"},
      {"a<b>c", "a&#60;b&#62;c"},
      {"\"q\"", "&#34;q&#34;"},
      {"l1\r\nl2", "l1&#13;&#10;l2"},
      // A lone ampersand is escaped in a short text as in a long one.
      {"a&b", "a&#38;b"},
      {"a&#60;b", "a&#38;#60;b"},
      {"0123456789012345678901234567890123456789&", "0123456789012345678901234567890123456789&#38;"},
      // "&quot;" is taken for one quote already escaped.
      {"say &quot;hi", "say &#34;hi"},
      {"end &quot;", "end &#34;"},
      {"end &quot", "end &#38;quot"},
      {"\xE9\x9B\xB6\xE4\xBB\xB6", "\xE9\x9B\xB6\xE4\xBB\xB6"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeXML(c.Text), c.Escaped) << c.Text;
    // Appended, the text before stays as it was.
    String attributes = " l=\"1\"";
    AppendEscapedXML(attributes, c.Text);
    EXPECT_EQ(attributes, " l=\"1\"" + String(c.Escaped)) << c.Text;
    // From UTF-16 the same text comes out the same.
    String fromWide = " l=\"1\"";
    AppendEscapedXML(fromWide, Utf8ToWide(c.Text));
    EXPECT_EQ(fromWide, attributes) << c.Text;
  }
}

TEST(qelXMLEscapeTest, UTF16TextIsEncodedAsWideToUtf8EncodesIt) {
  const WideString texts[] = {u"零件<图号>", u"\U0001F600&", WideString(1, char16_t(0xD83D)) + u"a",
                              u"b" + WideString(1, char16_t(0xDE00)), WideString(1, char16_t(0xDE00)) + u"\"x",
                              // Where UTF-8 takes one more byte, and only references (the longest form).
                              u"\u007F\u0080\u00E9\u07FF\u0800\uD7FF\uE000\uFFFF", u"&&<>\"\r\n",
                              u"\U0010FFFF" + WideString(1, char16_t(0xD800)), WideString(), u"say &quot;hi",
                              // Longer than is encoded in one piece, with pairs across the pieces.
                              [] {
                                WideString text;
                                for (int i = 0; i < 100; ++i) text += u"a\u96F6&\U0001F600";
                                return text;
                              }()};
  for (const WideString& text : texts) {
    String escaped;
    AppendEscapedXML(escaped, text);
    EXPECT_EQ(escaped, EscapeXML(WideToUtf8(text))) << WideToUtf8(text);
    // The room made before writing in place is never short.
    EXPECT_GE(EscapedXMLBound(text), escaped.size()) << WideToUtf8(text);
  }
  // Without "&quot;" or surrogates it is exactly what is written.
  const WideString plain = u"\u007F\u0080\u07FF\u0800\uFFFF&<>\"\r\n";
  EXPECT_EQ(EscapedXMLBound(plain), EscapeXML(WideToUtf8(plain)).size());
}

TEST(qelXMLEscapeTest, EveryTextReadsBackAsItWas) {
  const char* texts[] = {
      "a&b", "a&#60;b", "&quot;", "&", "x&#", "<>\"\r\n&", "0123456789012345678901234567890123456789 & more", "&amp;"};
  for (const char* text : texts) {
    String back = UnescapeXML(EscapeXML(text));
    // "&quot;" is one quote by design: it is the escaped form of a quote.
    EXPECT_EQ(back, String(text) == "&quot;" ? "\"" : text) << text;
  }
}

struct UnescapeCase {
  const char* Escaped;
  const char* Text;
};

TEST(qelXMLEscapeTest, UnescapesReferencesAndLeavesTheRest) {
  const UnescapeCase cases[] = {
      {"a&#60;b", "a<b"}, {"&#34;x&#34;", "\"x\""}, {"&quot;", "\""}, {"a & b", "a & b"}, {"&#65", "&#65"},
      {"&#", "&#"},       {"x&#321;", "xA"},  // low 8 bits of 321
      {"&amp;", "&amp;"}, {"&#9;&#10;", "\t\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnescapeXML(c.Escaped), c.Text) << c.Escaped;
  EXPECT_THROW(UnescapeXML("&#1x;"), EConvertError);
}

TEST(qelXMLEscapeTest, ValuesAsAttributeText) {
  EXPECT_EQ(ValueToXML(Variant(42)), "42");
  EXPECT_EQ(ValueToXML(Variant(true)), "1");
  EXPECT_EQ(ValueToXML(Variant(false)), "0");
  EXPECT_EQ(ValueToXML(Variant(String("a<b"))), "a&#60;b");
  EXPECT_EQ(ValueToXML(Variant(2.5)), "2.5");
  EXPECT_EQ(ValueToXML(Variant()), "");
  EXPECT_EQ(ValueToXML(Null()), "");
}

// ---- attributes ----

TEST(qelXMLAttrTest, FindsNamesIgnoringCaseAndKeepsTheirOrder) {
  TqelXMLItem item;
  item.SetText(" name=\"Memo1\" l=\"10\" t=\"20\"");
  EXPECT_EQ(item.GetAttr("NAME"), "Memo1");
  EXPECT_EQ(item.GetAttr("T"), "20");
  EXPECT_EQ(item.GetAttr("w"), "");
  item.SetAttr("L", "11");
  EXPECT_EQ(item.GetText(), " name=\"Memo1\" L=\"11\" t=\"20\"");
  item.SetAttr("w", "a\"b");
  EXPECT_EQ(item.GetText(), " name=\"Memo1\" L=\"11\" t=\"20\" w=\"a&#34;b\"");
  EXPECT_EQ(item.GetAttr("w"), "a\"b");
}

TEST(qelXMLAttrTest, ANameInsideAValueIsNotAnAttribute) {
  // A memo text ending in ' l=' (escaped, its quote a reference) must not be taken for "l".
  TqelXMLItem item;
  item.SetAttr("Text", "x l=\"5\" y");
  item.SetAttr("w", "3");
  EXPECT_EQ(item.GetAttr("l"), "");
  item.SetAttr("l", "7");
  EXPECT_EQ(item.GetAttr("Text"), "x l=\"5\" y");
  EXPECT_EQ(item.GetAttr("l"), "7");
  EXPECT_EQ(item.GetText(), "Text=\"x l=&#34;5&#34; y\" w=\"3\" l=\"7\"");
  // Even a raw quote left in a value by hand does not shift the names after it.
  item.SetText(" a=\"u v=\" v=\"2\"");
  EXPECT_EQ(item.GetAttr("v"), "2");
}

TEST(qelXMLAttrTest, ANameIsFoundOnlyRightBeforeEqualsAndQuote) {
  TqelXMLItem item;
  item.SetText(" a = \"1\" b =\"2\" c= \"3\" d=\"4\"");
  for (const char* name : {"a", "b", "c"}) EXPECT_EQ(item.GetAttr(name), "") << name;
  EXPECT_EQ(item.GetAttr("d"), "4");
  item.SetAttr("a", "5");
  EXPECT_EQ(item.GetText(), " a = \"1\" b =\"2\" c= \"3\" d=\"4\" a=\"5\"");
  EXPECT_EQ(item.GetAttr("a"), "5");
}

TEST(qelXMLAttrTest, ChildByNameFindsOrCreates) {
  TqelXMLItem root;
  TqelXMLItem* a = root.ChildByName("Page");
  EXPECT_EQ(root.GetChildCount(), 1);
  EXPECT_EQ(root.ChildByName("PAGE"), a);
  EXPECT_EQ(root.IndexOfName("page"), 0);
  EXPECT_EQ(root.IndexOfName("Band"), -1);
  TqelXMLItem* b = root.AddChild();
  root.InsertItemAt(0, b);
  EXPECT_EQ(root.IndexOfItem(b), 0);
  EXPECT_EQ(root.IndexOfItem(a), 1);
  delete b;
  EXPECT_EQ(root.GetChildCount(), 1);
  TqelXMLItem other;
  other.AppendItem(a);
  EXPECT_EQ(root.GetChildCount(), 0);
  EXPECT_EQ(a->GetParent(), &other);
}

// Elements are made in the storage of freed ones; a thread that frees elements made by another,
// and makes its own, ends without leaving any behind (the leak checker of sanitized builds would
// see them), and every element keeps what was put into it.
TEST(qelXMLItemTest, ElementsMadeAndFreedAcrossThreadsKeepTheirContent) {
  auto fill = [](TqelXMLItem& Root, int Count) {
    for (int i = 0; i < Count; ++i) {
      TqelXMLItem* item = Root.AddChild();
      item->SetName("m" + IntToStr(i));
      item->SetText("u=\"" + IntToStr(i) + "\"");
    }
  };
  auto holds = [](const TqelXMLItem& Root, int Count) {
    if (Root.GetChildCount() != Count) return false;
    for (int i = 0; i < Count; ++i)
      if (Root.ChildAt(i)->GetName() != "m" + IntToStr(i) || Root.ChildAt(i)->GetAttr("u") != IntToStr(i)) return false;
    return true;
  };
  TqelXMLItem root;
  fill(root, 70000);
  std::thread worker([&root, &fill, &holds] {
    root.RemoveChildren();
    TqelXMLItem own;
    for (int round = 0; round < 2; ++round) {
      fill(own, 1000);
      EXPECT_TRUE(holds(own, 1000));
      own.RemoveChildren();
    }
    fill(root, 500);
  });
  worker.join();
  EXPECT_TRUE(holds(root, 500));
  root.RemoveChildren();
  fill(root, 2000);
  EXPECT_TRUE(holds(root, 2000));
}

// The leak checker asked in the middle of a run, as the fuzzer asks it after an input that made
// more than it freed: the freed elements kept for the next ones are no leak, however many.
TEST(qelXMLItemTest, FreedElementsKeptForTheNextAreNoLeak) {
#if defined(VELMORA_ADDRESS_SANITIZER)
  {
    TqelXMLDocument doc;
    Read(
        "<?xml version=\"1.0\"?><TqelReport><TqelReportPage Name=\"Page1\">"
        "<a/><b/><c/><d/><e/><f/><g/><h/><i/><j/><k/><l/><m/></TqelReportPage></TqelReport>",
        doc);
    ASSERT_EQ(13, doc.GetRoot()->ChildAt(0)->GetChildCount());
  }
  EXPECT_EQ(0, __lsan_do_recoverable_leak_check());
#else
  GTEST_SKIP() << "only the leak checker of sanitized builds can tell";
#endif
}

// ---- writing and reading ----

TEST(qelXMLDocumentTest, WritesIndentedWithCRLF) {
  TqelXMLDocument doc;
  doc.SetAutoIndent(true);
  doc.GetRoot()->SetName("TqelReport");
  TqelXMLItem* page = doc.GetRoot()->AddChild();
  page->SetName("TqelReportPage");
  page->SetAttr("Name", "Page1");
  page->AddChild()->SetName("TqelMasterData");
  EXPECT_EQ(Written(doc),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
            "<TqelReport>\r\n"
            "  <TqelReportPage Name=\"Page1\">\r\n"
            "    <TqelMasterData/>\r\n"
            "  </TqelReportPage>\r\n"
            "</TqelReport>\r\n");
  doc.SetAutoIndent(false);
  EXPECT_EQ(Written(doc),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><TqelReport><TqelReportPage Name=\"Page1\">"
            "<TqelMasterData/></TqelReportPage></TqelReport>");
}

TEST(qelXMLDocumentTest, ReadsWhatItWroteAndSkipsComments) {
  TqelXMLDocument doc;
  Read(
      "<?xml version=\"1.0\"?>\r\n<!-- made -- by hand -->"
      "<R a=\"&#60;1&#62;\"><!-- x ---> still comment --><C/><D b=\"2\"/>text<E></E></R>",
      doc);
  TqelXMLItem* root = doc.GetRoot();
  EXPECT_EQ(root->GetName(), "R");
  EXPECT_EQ(root->GetAttr("a"), "<1>");
  ASSERT_EQ(root->GetChildCount(), 3);
  EXPECT_EQ(root->ChildAt(0)->GetName(), "C");
  EXPECT_EQ(root->ChildAt(1)->GetAttr("b"), "2");
  EXPECT_EQ(root->ChildAt(2)->GetName(), "E");
  TqelXMLDocument copy;
  Read(Written(doc), copy);
  EXPECT_EQ(Written(copy), Written(doc));
}

struct BadXMLCase {
  const char* Xml;
  const char* Why;
};

TEST(qelXMLDocumentTest, MalformedInputIsInvalidFileFormat) {
  const BadXMLCase cases[] = {
      {"<R/>", "no header"},
      {"<?xml?><R><C></D></R>", "end tag of another element"},
      {"<?xml?><R a<b/>", "< inside a tag"},
      {"<?xml?><R><C", "end of stream inside a tag"},
      {"<?xml?><R><!-- never closed", "end of stream inside a comment"},
      {"<?xml?><R><a// b=\"1\"/></R>", "a slash left in a name"},
      {"<?xml?><R><a/b><c/></a/b></R>", "a slash inside a name"},
  };
  for (const auto& c : cases) {
    TqelXMLDocument doc;
    EXPECT_RAISES(Read(c.Xml, doc), TqelInvalidXMLException, "Invalid file format") << c.Why;
  }
}

struct RoundTripCase {
  const char* Xml;
  const char* Text;  // the first child's attribute text as read
};

// What a document writes reads back as the same tree, whatever spaces and line breaks its names
// and attribute texts hold (found by fuzzing the reader).
TEST(qelXMLDocumentTest, WhatIsWrittenReadsBackTheSame) {
  const RoundTripCase cases[] = {
      {"<?xml?><R><a  ><b/></a></R>", " "},
      {"<?xml?><R><a   ><b/></a></R>", "  "},
      {"<?xml?><R><a x=\"1\"  ><b/></a></R>", " x=\"1\" "},
      {"<?xml?><R><a  /></R>", "  "},
      {"<?xml?><R><a\r\n x=\"1\"><b/></a\r\n></R>", " x=\"1\""},
      {"<?xml?><R><a\nb  ld=\"0\"><b/></a\nb></R>", " "},
      {"<?xml?><R><a/ x=\"1\"></R>", " x=\"1\""},
  };
  for (const auto& c : cases) {
    TqelXMLDocument doc;
    Read(c.Xml, doc);
    ASSERT_GE(doc.GetRoot()->GetChildCount(), 1) << c.Xml;
    EXPECT_EQ(doc.GetRoot()->ChildAt(0)->GetText(), c.Text) << c.Xml;
    for (bool indent : {false, true}) {
      doc.SetAutoIndent(indent);
      const String written = Written(doc);
      TqelXMLDocument copy;
      Read(written, copy);
      EXPECT_EQ(copy.GetRoot()->ChildAt(0)->GetName(), doc.GetRoot()->ChildAt(0)->GetName()) << c.Xml;
      EXPECT_EQ(copy.GetRoot()->ChildAt(0)->GetText(), c.Text) << c.Xml;
      copy.SetAutoIndent(indent);
      EXPECT_EQ(Written(copy), written) << c.Xml;
    }
  }
}

TEST(qelXMLDocumentTest, AHeaderAloneLeavesAnEmptyRoot) {
  TqelXMLDocument doc;
  Read("<?xml?><R a=\"1\"><C/></R>", doc);
  Read("<?xml?>", doc);
  EXPECT_EQ(doc.GetRoot()->GetName(), "");
  EXPECT_EQ(doc.GetRoot()->GetText(), "");
  EXPECT_EQ(doc.GetRoot()->GetChildCount(), 0);
}

TEST(qelXMLDocumentTest, WhatWasReadBeforeAnErrorStaysAttached) {
  TqelXMLDocument doc;
  EXPECT_THROW(Read("<?xml?><R><A/><B><C x", doc), TqelInvalidXMLException);
  ASSERT_EQ(doc.GetRoot()->GetChildCount(), 2);
  EXPECT_EQ(doc.GetRoot()->ChildAt(0)->GetName(), "A");
}

struct PartReadCase {
  const char* Xml;
  const char* Written;  // the document written after the failed read, without its header
};

// After a failed read the document holds what was read, each element with its name and
// attributes, and writes it so that it reads back the same.
TEST(qelXMLDocumentTest, WhatWasReadBeforeAnErrorIsWrittenAsItWasRead) {
  const PartReadCase cases[] = {
      {"<?xml?><R a=\"1\"><A/><B b=\"2\"></Z></R>", "<R a=\"1\"><A/><B b=\"2\"/></R>"},
      {"<?xml?><R a=\"1\"><A/><B b=\"2\"><C x", "<R a=\"1\"><A/><B b=\"2\"/></R>"},
      {"<?xml?><R a=\"1\"><A><!-- never closed", "<R a=\"1\"><A/></R>"},
      {"<?xml?><R><a// b=\"1\"/></R>", "<R/>"},
      {"<?xml?><R><P x=\"1\" ld=\"0\"><Q/><Q", "<R><P x=\"1\"><Q/></P></R>"},
  };
  for (const auto& c : cases) {
    TqelXMLDocument doc;
    EXPECT_THROW(Read(c.Xml, doc), TqelInvalidXMLException) << c.Xml;
    const String written = Written(doc);
    EXPECT_EQ(written, String("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + c.Written) << c.Xml;
    TqelXMLDocument copy;
    EXPECT_NO_THROW(Read(written, copy)) << c.Xml;
    EXPECT_EQ(Written(copy), written) << c.Xml;
  }
}

TEST(qelXMLDocumentTest, AnElementLeftOpenAtTheEndIsAccepted) {
  TqelXMLDocument doc;
  Read("<?xml?><R><A><B/>", doc);
  ASSERT_EQ(doc.GetRoot()->GetChildCount(), 1);
  EXPECT_EQ(doc.GetRoot()->ChildAt(0)->GetChildCount(), 1);
}

TEST(qelXMLDocumentTest, DeepNestingIsRefusedNotOverflowed) {
  String deep = "<?xml?>";
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  TqelXMLDocument doc;
  EXPECT_RAISES(Read(deep, doc), TqelInvalidXMLException, "Invalid file format");
  String fine = "<?xml?>";
  for (int i = 0; i < kqelXMLMaxDepth; ++i) fine += "<a>";
  EXPECT_NO_THROW(Read(fine, doc));
}

// ---- parking ----

class qelXMLParkingTest : public TTempFolderTest {
protected:
  // A report of three pages, the second parkable.
  void Fill(TqelXMLDocument& doc) {
    doc.SetTempDir(GetDir());
    doc.GetRoot()->SetName("R");
    for (int i = 0; i < 3; ++i) {
      TqelXMLItem* page = doc.GetRoot()->AddChild();
      page->SetName("page");
      page->AddChild()->SetText(" n=\"" + IntToStr(i) + "\"");
      page->ChildAt(0)->SetName("obj");
    }
    doc.GetRoot()->ChildAt(1)->SetUnloadable(true);
  }
};

TEST_F(qelXMLParkingTest, AParkedElementIsWrittenWholeAndParkedAgain) {
  TqelXMLDocument doc;
  Fill(doc);
  String before = Written(doc);
  TqelXMLItem* page = doc.GetRoot()->ChildAt(1);
  doc.UnloadItem(page);
  EXPECT_FALSE(page->IsLoaded());
  EXPECT_EQ(page->GetChildCount(), 0);
  EXPECT_TRUE(FileExists(doc.GetTempFile()));
  EXPECT_EQ(ExtractFileName(doc.GetTempFile()).substr(0, 2), "qe");
  EXPECT_EQ(Written(doc), before);
  EXPECT_EQ(page->GetChildCount(), 0);
  page->SetAttr("seen", "1");
  doc.LoadItem(page);
  EXPECT_TRUE(page->IsLoaded());
  ASSERT_EQ(page->GetChildCount(), 1);
  EXPECT_EQ(page->ChildAt(0)->GetAttr("n"), "1");
  EXPECT_EQ(page->GetAttr("seen"), "1");
  String name = doc.GetTempFile();
  doc.Clear();
  EXPECT_FALSE(FileExists(name));
}

// A target that takes nothing.
class TFullStream : public TMemoryStream {
public:
  Integer Write(const void*, Integer) override { return 0; }
};

// Whatever fails while a parked element is read back or written, it stays parked as it was,
// with the attributes it has in memory, and the next try meets the same element.
TEST_F(qelXMLParkingTest, AParkedElementStaysParkedWhenReadingOrWritingItFails) {
  TqelXMLDocument doc;
  Fill(doc);
  TqelXMLItem* page = doc.GetRoot()->ChildAt(1);
  // Longer than the writer's block: the write fails while the page is read back.
  page->ChildAt(0)->SetAttr("long", String(5000, 'x'));
  doc.UnloadItem(page);
  page->SetAttr("seen", "1");
  const String text = page->GetText();
  TFullStream full;
  EXPECT_THROW(doc.WriteStream(&full), EWriteError);
  EXPECT_FALSE(page->IsLoaded());
  EXPECT_EQ(page->GetChildCount(), 0);
  {
    // The copy in the file loses its end.
    TFileStream file(doc.GetTempFile(), fmOpenReadWrite);
    file.SetSize(file.GetSize() - 6);
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_RAISES(doc.LoadItem(page), TqelInvalidXMLException, "Invalid file format");
    TStringStream out;
    EXPECT_RAISES(doc.WriteStream(&out), TqelInvalidXMLException, "Invalid file format");
    EXPECT_FALSE(page->IsLoaded()) << attempt;
    EXPECT_EQ(page->GetChildCount(), 0) << attempt;
    EXPECT_EQ(page->GetText(), text) << attempt;
  }
}

TEST_F(qelXMLParkingTest, ALongTempDirIsUsedAsItIs) {
  String dir = IncludeTrailingPathDelimiter(GetDir()) + String(80, 'd');
  ASSERT_TRUE(ForceDirectories(dir));
  TqelXMLDocument doc;
  Fill(doc);
  doc.SetTempDir(dir);
  doc.UnloadItem(doc.GetRoot()->ChildAt(1));
  EXPECT_EQ(ExtractFileDir(doc.GetTempFile()), dir);
  doc.DropTempFile();
}

TEST_F(qelXMLParkingTest, PartialLoadLeavesMarkedPagesParked) {
  TqelXMLDocument doc;
  Fill(doc);
  String text = Written(doc);
  EXPECT_NE(text.find("<page ld=\"0\">"), String::npos);
  size_t marked = text.find("<page ld");
  TqelXMLDocument partial;
  partial.SetTempDir(GetDir());
  Read(text, partial, true);
  TqelXMLItem* page = partial.GetRoot()->ChildAt(1);
  EXPECT_EQ(page->GetChildCount(), 0);
  EXPECT_TRUE(page->IsUnloadable());
  EXPECT_FALSE(page->IsLoaded());
  EXPECT_EQ(page->GetText(), "");
  // The offset is just after the previous tag, from where the element's tag is found again.
  EXPECT_EQ(static_cast<size_t>(page->GetOffset()), text.rfind('>', marked) + 1);
  // Parking another page after a partial load keeps the loaded pages' offsets valid.
  TqelXMLItem* last = partial.GetRoot()->ChildAt(2);
  last->SetUnloadable(true);
  partial.UnloadItem(last);
  partial.LoadItem(page);
  partial.LoadItem(last);
  ASSERT_EQ(page->GetChildCount(), 1);
  EXPECT_EQ(page->ChildAt(0)->GetAttr("n"), "1");
  EXPECT_EQ(last->ChildAt(0)->GetAttr("n"), "2");
  // A complete load keeps everything.
  TqelXMLDocument whole;
  Read(text, whole);
  EXPECT_EQ(whole.GetRoot()->ChildAt(1)->GetChildCount(), 1);
  EXPECT_FALSE(whole.GetRoot()->ChildAt(1)->IsUnloadable());
}

// ---- packing ----

// A page of two objects, one holding a child, with texts the writer must escape or keep spaced.
TqelXMLItem* AddPackablePage(TqelXMLDocument& doc) {
  TqelXMLItem* page = doc.GetRoot()->AddChild();
  page->SetName("page0");
  page->SetText(" n=\"1\"");
  TqelXMLItem* band = page->AddChild();
  band->SetName("b1");
  band->SetAttr("t", "20");
  TqelXMLItem* memo = band->AddChild();
  memo->SetName("m1");
  memo->SetAttr("u", "a<b & \"c\"\r\n");
  TqelXMLItem* spaced = page->AddChild();
  spaced->SetName("m2");
  spaced->SetText("l=\"3\" ");
  return page;
}

TEST(qelXMLPackingTest, APackedElementReadsWritesAndChangesAsBefore) {
  TqelXMLDocument doc;
  doc.GetRoot()->SetName("R");
  TqelXMLItem* page = AddPackablePage(doc);
  const String before = Written(doc);
  page->Pack();
  EXPECT_TRUE(page->IsPacked());
  // Written as it is, and still packed afterwards.
  EXPECT_EQ(Written(doc), before);
  EXPECT_TRUE(page->IsPacked());
  // Asked for, the children come back as they were.
  ASSERT_EQ(page->GetChildCount(), 2);
  EXPECT_FALSE(page->IsPacked());
  EXPECT_EQ(page->ChildAt(0)->ChildAt(0)->GetAttr("u"), "a<b & \"c\"\r\n");
  EXPECT_EQ(page->ChildAt(1)->GetAttr("l"), "3");
  EXPECT_EQ(page->GetAttr("n"), "1");
  EXPECT_EQ(Written(doc), before);
  // A child added to a packed element goes after the packed ones.
  page->Pack();
  page->AddChild()->SetName("m3");
  EXPECT_EQ(page->GetChildCount(), 3);
  EXPECT_EQ(page->ChildAt(2)->GetName(), "m3");
  EXPECT_EQ(page->IndexOfName("M2"), 1);
  // Freed, a packed element leaves nothing behind.
  page->Pack();
  page->RemoveChildren();
  EXPECT_FALSE(page->IsPacked());
  EXPECT_EQ(page->GetChildCount(), 0);
}

TEST(qelXMLPackingTest, AnUnpackedCopyReadsTheMarkupAndLeavesTheElementPacked) {
  TqelXMLDocument doc;
  doc.GetRoot()->SetName("R");
  TqelXMLItem* page = AddPackablePage(doc);
  const String before = Written(doc);
  page->Pack();
  std::unique_ptr<TqelXMLItem> copy = page->UnpackedCopy();
  EXPECT_TRUE(page->IsPacked());
  EXPECT_EQ(Written(doc), before);
  EXPECT_EQ(copy->GetParent(), nullptr);
  EXPECT_EQ(copy->GetName(), "page0");
  EXPECT_EQ(copy->GetAttr("n"), "1");
  ASSERT_EQ(copy->GetChildCount(), 2);
  EXPECT_EQ(copy->ChildAt(0)->GetAttr("t"), "20");
  EXPECT_EQ(copy->ChildAt(0)->ChildAt(0)->GetAttr("u"), "a<b & \"c\"\r\n");
  EXPECT_EQ(copy->ChildAt(1)->GetAttr("l"), "3");
}

TEST(qelXMLPackingTest, OnlyElementsWithoutUnloadableDescendantsArePacked) {
  TqelXMLDocument doc;
  TqelXMLItem* pages = doc.GetRoot()->AddChild();
  pages->AddChild()->SetUnloadable(true);
  pages->Pack();
  EXPECT_FALSE(pages->IsPacked());
  TqelXMLItem* empty = doc.GetRoot()->AddChild();
  empty->Pack();
  EXPECT_FALSE(empty->IsPacked());
}

TEST_F(qelXMLParkingTest, APackedElementIsParkedAndBroughtBack) {
  TqelXMLDocument doc;
  doc.SetTempDir(GetDir());
  Fill(doc);
  TqelXMLItem* page = doc.GetRoot()->ChildAt(1);
  const String before = Written(doc);
  page->Pack();
  doc.UnloadItem(page);
  EXPECT_FALSE(page->IsLoaded());
  EXPECT_FALSE(page->IsPacked());
  EXPECT_EQ(Written(doc), before);
  doc.LoadItem(page);
  ASSERT_EQ(page->GetChildCount(), 1);
  EXPECT_EQ(page->ChildAt(0)->GetAttr("n"), "1");
}

TEST(qelXMLReaderTest, LeavesTheStreamAfterWhatItConsumed) {
  TStringStream stream("<?xml?><A/><B/>");
  {
    TqelXMLReader reader(&stream);
    reader.ReadHeader();
    TqelXMLItem item;
    EXPECT_TRUE(reader.ReadItem(&item, true));
    EXPECT_EQ(item.GetName(), "A");
  }
  EXPECT_EQ(stream.GetPosition(), 11);
}

}  // namespace
