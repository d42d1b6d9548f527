#include "BindFixture.h"

#include "platform/classes/Classes.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"

namespace {

// A host component with a collection of parts, each with a published caption.
class TScriptPart : public TCollectionItem {
  VCL_DECLARE_CLASS(TScriptPart, TCollectionItem)
public:
  explicit TScriptPart(TCollection* Collection) : TCollectionItem(Collection) {}
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Caption", &TScriptPart::GetCaption, &TScriptPart::SetCaption);
  }
  const String& GetCaption() const { return caption_; }
  void SetCaption(const String& Value) { caption_ = Value; }
  void Assign(TPersistent* Source) override {
    if (auto* part = dynamic_cast<TScriptPart*>(Source))
      caption_ = part->caption_;
    else
      TCollectionItem::Assign(Source);
  }

private:
  String caption_;
};
VCL_IMPLEMENT_CLASS(TScriptPart)

class TScriptAssembly : public TComponent {
  VCL_DECLARE_CLASS(TScriptAssembly, TComponent)
public:
  explicit TScriptAssembly(TComponent* AOwner) : TComponent(AOwner), parts_(TScriptPart::StaticClass()) {}
  static void DescribePublished(TPublishedInfo& P) { P.Property("Parts", &TScriptAssembly::GetParts); }
  TCollection* GetParts() { return &parts_; }

private:
  TCollection parts_;
};
VCL_IMPLEMENT_CLASS(TScriptAssembly)

using BindClassesTest = BindTest;

TEST_F(BindClassesTest, EachLanguageFillsAStringListAndAStream) {
  struct Case {
    const char* Language;
    const char* Source;
  } cases[] = {
      {"PascalScript",
       "var L: TStringList; S: TMemoryStream; t: String; n: Integer;\nbegin\n"
       "  L := TStringList.Create;\n  L.Add('b'); L.Add('a');\n  L.Sorted := True;\n"
       "  S := TMemoryStream.Create;\n  S.Write(L.CommaText, 100);\n"
       "  S.Position := 0;\n  n := S.Read(t, 100);\n"
       "  Out := t + ':' + IntToStr(n) + ':' + IntToStr(L.Count);\n"
       "  S.Free; L.Free;\nend."},
      {"C++Script",
       "TStringList L; TMemoryStream S; string t; int n;\n{\n"
       "  L = new TStringList;\n  L.Add(\"b\"); L.Add(\"a\");\n  L.Sorted = true;\n"
       "  S = new TMemoryStream;\n  S.Write(L.CommaText, 100);\n"
       "  S.Position = 0;\n  n = S.Read(t, 100);\n"
       "  Out = t + \":\" + IntToStr(n) + \":\" + IntToStr(L.Count);\n"
       "  S.Free; L.Free;\n}"},
      {"BasicScript",
       "Dim L, S, t, n\nSet L = New TStringList\nL.Add(\"b\")\nL.Add(\"a\")\n"
       "L.Sorted = True\nSet S = New TMemoryStream\nS.Write(L.CommaText, 100)\n"
       "S.Position = 0\nt = \"\"\nn = S.Read(t, 100)\n"
       "Out = t & \":\" & IntToStr(n) & \":\" & IntToStr(L.Count)\nS.Free\nL.Free\n"},
      {"JScript",
       "var L, S, t, n;\nL = new TStringList;\nL.Add(\"b\"); L.Add(\"a\");\n"
       "L.Sorted = true;\nS = new TMemoryStream;\nS.Write(L.CommaText, 100);\n"
       "S.Position = 0;\nt = \"\";\nn = S.Read(t, 100);\n"
       "Out = t + \":\" + IntToStr(n) + \":\" + IntToStr(L.Count);\nS.Free; L.Free;\n"},
  };
  for (const Case& c : cases) {
    DeclareHostVariable("Out");
    Run(c.Source, c.Language);
    // The write took only the three characters the text holds; the read gave them back.
    EXPECT_EQ(Text("Out"), "a,b:3:2") << c.Language;
  }
}

TEST_F(BindClassesTest, CollectionsAndAssign) {
  TScriptAssembly first(nullptr), second(nullptr);
  for (const char* caption : {"gear", "shaft"}) static_cast<TScriptPart*>(first.GetParts()->Add())->SetCaption(caption);
  second.GetParts()->Add();
  Script->SetOwnerTag(kModuleOwnerTag);  // the host's objects stay when the program is cleared
  Script->DeclareClass(TScriptPart::StaticClass(), "TCollectionItem");
  Script->DeclareClass(TScriptAssembly::StaticClass(), "TComponent");
  Script->DeclareObject("A1", &first);
  Script->DeclareObject("A2", &second);
  Script->SetOwnerTag(0);
  Run("var F1, F2: TFont; L1, L2: TStringList; n, copied, cleared, size: Integer; caption, lines: String;\n"
      "begin\n"
      "  n := A1.Parts.Count;\n  caption := TScriptPart(A1.Parts[1]).Caption;\n"
      "  A2.Parts.Assign(A1.Parts);\n  copied := A2.Parts.Count;\n"
      "  caption := caption + '/' + TScriptPart(A2.Parts[0]).Caption;\n"
      "  A1.Parts.Clear;\n  cleared := A1.Parts.Count;\n"
      "  F1 := TFont.Create;\n  F1.Size := 17;\n  F2 := TFont.Create;\n  F2.Assign(F1);\n"
      "  size := F2.Size;\n"
      "  L1 := TStringList.Create;\n  L1.Add('a');\n  L1.Add('b');\n"
      "  L2 := TStringList.Create;\n  L2.Assign(L1);\n  lines := L2.CommaText;\n"
      "  L1.Free; L2.Free; F1.Free; F2.Free;\nend.");
  EXPECT_EQ(Value("n"), V(2));
  EXPECT_EQ(Value("copied"), V(2));
  EXPECT_EQ(Text("caption"), "shaft/gear");
  EXPECT_EQ(Value("cleared"), V(0));
  EXPECT_EQ(second.GetParts()->GetCount(), 2);
  EXPECT_EQ(Value("size"), V(17));
  EXPECT_EQ(Text("lines"), "a,b");
  // Assigning across unrelated classes, and reading past the collection, are errors the script sees.
  ASSERT_TRUE(
      Compile("var F: TFont; L: TStringList;\nbegin\n  F := TFont.Create;\n"
              "  L := TStringList.Create;\n  try\n    L.Assign(F);\n  finally\n    L.Free; F.Free;\n"
              "  end;\nend."));
  EXPECT_RAISES(Script->RunProgram(), EConvertError, "Cannot assign a TFont to a TStringList");
  ASSERT_TRUE(Compile("var p: TCollectionItem;\nbegin\n  p := A2.Parts[5];\nend."));
  EXPECT_RAISES_CONTAINING(Script->RunProgram(), Exception, "5");
}

// Freeing what the host owns used to delete it under its owner, which freed it again later.
TEST_F(BindClassesTest, AScriptFreesOnlyWhatItMade) {
  struct TCase {
    const char* Body;
    const char* Message;
    Integer Items;  // in the document's root afterwards
  } cases[] = {
      {"B.Canvas.Free;", "TCanvas belongs to its owner", 0},
      {"D.Root.Add.Free;", "TznXMLItem belongs to its owner", 1},
      {"L.Free;\n    L := nil;", nullptr, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    ASSERT_TRUE(Compile(String("var B: TBitmap; D: TznXMLDocument; L: TStringList; n: Integer;\nbegin\n"
                               "  B := TBitmap.Create;\n  D := TznXMLDocument.Create;\n"
                               "  L := TStringList.Create;\n  try\n    ") +
                        c.Body +
                        "\n  finally\n    n := D.Root.Count;\n    B.Canvas.Pixels[0, 0] := clRed;\n"
                        "    L.Free;\n    D.Free;\n    B.Free;\n  end;\nend."))
        << Script->GetErrorMsg();
    if (c.Message)
      EXPECT_RAISES_CONTAINING(Script->RunProgram(), EznScriptError, c.Message);
    else
      Script->RunProgram();
    EXPECT_EQ(Value("n"), V(c.Items));
  }
}

TEST_F(BindClassesTest, StringListMembers) {
  Run("var L: TStringList; i: Integer; found: Boolean; t, v, n: String;\nbegin\n"
      "  L := TStringList.Create;\n  L.Add('one=1'); L.Add('two=2');\n  t := L.Text;\n"
      "  L.Sorted := True;\n  found := L.Find('two=2', i);\n"
      "  v := L.Values['one'];\n  L.Values['three'] := '3';\n  n := L.Names[0] + L[2];\n"
      "  L.Free;\nend.");
  EXPECT_EQ(Text("t"), "one=1\r\ntwo=2\r\n");
  EXPECT_EQ(Value("found"), Variant(true));
  EXPECT_EQ(Value("i"), V(2 - 1));
  EXPECT_EQ(Text("v"), "1");
  // A sorted list puts the new line in order.
  EXPECT_EQ(Text("n"), "onetwo=2");
}

TEST_F(BindClassesTest, StreamCountsAreBoundedByWhatTheStreamAndBufferHold) {
  Run("var S, D: TMemoryStream; a, b, c: String; r1, r2, w, w0, cp, at: Integer;\nbegin\n"
      "  S := TMemoryStream.Create;\n  D := TMemoryStream.Create;\n"
      "  w := S.Write('abcdef', 1000000000);\n  w0 := S.Write('xyz', -5);\n"
      "  S.Seek(2, soFromBeginning);\n  r1 := S.Read(a, 3);\n  r2 := S.Read(b, 2000000000);\n"
      "  S.Position := 1;\n  cp := D.CopyFrom(S, 1000);\n  at := S.Position;\n"
      "  D.Position := 0;\n  D.Read(c, D.Size);\n"
      "  S.Free; D.Free;\nend.");
  EXPECT_EQ(Value("w"), V(6));
  EXPECT_EQ(Value("w0"), V(0));
  EXPECT_EQ(Value("r1"), V(3));
  EXPECT_EQ(Text("a"), "cde");
  // Reading beyond the end returns what was left, in a shorter buffer.
  EXPECT_EQ(Value("r2"), V(1));
  EXPECT_EQ(Text("b"), "f");
  // Copying more than the source holds copies what it holds, whole.
  EXPECT_EQ(Value("cp"), V(5));
  EXPECT_EQ(Value("at"), V(6));
  EXPECT_EQ(Text("c"), "bcdef");
}

TEST_F(BindClassesTest, BadStreamArgumentsAreScriptErrors) {
  struct Case {
    const char* Body;
    const char* Message;
  } cases[] = {
      {"S.Seek(0, 7);", "Invalid seek origin 7"},
      {"S.CopyFrom(S2, -1);", "Invalid copy count -1"},
      {"S.CopyFrom(nil, 1);", "TStream expected, not nil"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Compile(String("var S, S2: TMemoryStream;\nbegin\n  S := TMemoryStream.Create;\n"
                               "  S2 := TMemoryStream.Create;\n  try\n    ") +
                        c.Body + "\n  finally\n    S.Free; S2.Free;\n  end;\nend."))
        << Script->GetErrorMsg();
    EXPECT_RAISES(Script->RunProgram(), EznScriptError, c.Message);
  }
}

// A cast claims a class the object does not have: its members refuse the object instead of
// treating a stream as a list.
TEST_F(BindClassesTest, AMemberOfAClassTheObjectLacksIsAScriptError) {
  struct Case {
    const char* Body;
    const char* Message;
  } cases[] = {
      {"TStringList(S).Add('x');", "TStrings expected, not TMemoryStream"},
      {"n := TStringList(S).Count;", "TStrings expected, not TMemoryStream"},
      {"TStringList(S).Sorted := True;", "TStringList expected, not TMemoryStream"},
      {"TStringList(S)[0] := 'x';", "TStrings expected, not TMemoryStream"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Compile(String("var S: TMemoryStream; n: Integer;\nbegin\n  S := TMemoryStream.Create;\n"
                               "  try\n    ") +
                        c.Body + "\n  finally\n    S.Free;\n  end;\nend."))
        << c.Body << ": " << Script->GetErrorMsg();
    EXPECT_RAISES(Script->RunProgram(), EznScriptError, c.Message);
  }
}

TEST_F(BindClassesTest, FileStreamsListsAndComponents) {
  Run("var F: TFileStream; L: TList; O, P: TComponent; n, k: Integer; cls: String; same: Boolean;\n"
      "begin\n"
      "  F := TFileStream.Create(" +
      Quoted("out.txt") +
      ", fmCreate);\n"
      "  F.Write('hello', 5);\n  F.Free;\n"
      "  O := TComponent.Create(nil);\n  P := TComponent.Create(O);\n"
      "  L := TList.Create;\n  L.Add(O); L.Add(P);\n  n := L.Count;\n  k := L.IndexOf(P);\n"
      "  same := L[1] = P;\n  cls := P.ClassName;\n  same := same and (P.Owner = O);\n"
      "  L.Free;\n  O.Free;\nend.");
  EXPECT_EQ(ReadBytes(Folder.Path("out.txt")), "hello");
  EXPECT_EQ(Value("n"), V(2));
  EXPECT_EQ(Value("k"), V(1));
  EXPECT_EQ(Value("same"), Variant(true));
  EXPECT_EQ(Text("cls"), "TComponent");
}

// Lists keep bare addresses: an object freed while a list still held it was read back from that
// address as if alive, and the program crashed. Reading it is a script error like the use of any
// freed object, and the list keeps its entries.
TEST_F(BindClassesTest, AnObjectFreedWhileAListHoldsItIsNoLongerAnObject) {
  struct Case {
    const char* Language;
    const char* Source;
  } cases[] = {
      {"PascalScript",
       "var C: TComponent; L: TList; n: String;\nbegin\n  C := TComponent.Create(nil);\n  C.Name := 'Part';\n"
       "  L := TList.Create;\n  L.Add(C);\n  C.Free;\n  Held := L;\n  n := TComponent(L[0]).Name;\nend."},
      {"PascalScript",
       "var C: TComponent; S: TStringList; n: String;\nbegin\n  C := TComponent.Create(nil);\n"
       "  C.Name := 'Part';\n  S := TStringList.Create;\n  S.AddObject('a', C);\n  C.Free;\n  Held := S;\n"
       "  n := TComponent(S.Objects[0]).Name;\nend."},
      {"C++Script",
       "TComponent C; TList L; string n;\n{\n  C = new TComponent(nil);\n  C.Name = \"Part\";\n"
       "  L = new TList;\n  L.Add(C);\n  C.Free;\n  Held = L;\n  n = TComponent(L[0]).Name;\n}"},
      {"C++Script",
       "TComponent C; TStringList S; string n;\n{\n  C = new TComponent(nil);\n  C.Name = \"Part\";\n"
       "  S = new TStringList;\n  S.AddObject(\"a\", C);\n  C.Free;\n  Held = S;\n  n = "
       "TComponent(S.Objects[0]).Name;\n}"},
  };
  // The list, for the test to look into and free.
  Script->SetOwnerTag(kModuleOwnerTag);
  Script->DeclareVariable("Held", "TObject", Variant(0));
  Script->SetOwnerTag(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Source);
    ASSERT_TRUE(Compile(c.Source, c.Language)) << Script->GetErrorMsg();
    EXPECT_RAISES_CONTAINING(Script->RunProgram(), EznScriptError, "is not a live object");
    std::unique_ptr<TObject> held(TznObjectTable::ToObject(Value("Held")));
    if (auto* list = dynamic_cast<TList*>(held.get())) {
      EXPECT_EQ(list->GetCount(), 1);
    } else {
      EXPECT_EQ(As<TStrings>(held.get())->Get(0), "a");
    }
  }
}

TEST_F(BindClassesTest, XmlTreesBuiltSavedAndReadBack) {
  Run("var D, E: TznXMLDocument; I: TznXMLItem; S: TMemoryStream; t: String; n: Integer;\nbegin\n"
      "  D := TznXMLDocument.Create;\n  D.Root.Name := 'order';\n"
      "  I := D.Root.Add;\n  I.Name := 'part';\n  I.Prop['no'] := 'A<1>';\n"
      "  S := TMemoryStream.Create;\n  D.SaveToStream(S);\n  S.Position := 0;\n"
      "  E := TznXMLDocument.Create;\n  E.LoadFromStream(S);\n"
      "  I := E.Root.FindItem('part');\n  t := E.Root.Name + '/' + I.Prop['no'] + '/' + I.Parent.Name;\n"
      "  n := E.Root.Count + E.Root.Find('part');\n  t := t + '/' + I.Root.Name;\n"
      "  S.Free; D.Free; E.Free;\nend.");
  EXPECT_EQ(Text("t"), "order/A<1>/order/order");
  EXPECT_EQ(Value("n"), V(1));
}

// A cast takes one value; a second was dropped without a word. It is refused like any surplus
// argument.
TEST_F(BindClassesTest, ACastOfMoreThanOneValueIsRefused) {
  EXPECT_FALSE(Compile("var L: TStringList; n: Integer;\nbegin\n  n := TStringList(L, L).Count;\nend."));
  EXPECT_EQ(Script->GetErrorMsg(), "Too many actual parameters");
  EXPECT_EQ(Script->GetErrorPos(), "3:19");
}

// Putting an item inside itself made a cycle, and moving a document's root into another tree
// freed the root twice: both crashed the program. The tree refuses them and stays as it was.
TEST_F(BindClassesTest, AnXmlItemIsNeverPutInsideItselfNorADocumentsRootMoved) {
  struct TCase {
    const char* Body;
    const char* Message;
  } cases[] = {
      {"I.AddItem(I);", "An XML item cannot be put inside itself"},
      {"J := I.Add;\n    J.Add.AddItem(I);", "An XML item cannot be put inside itself"},
      {"D.Root.AddItem(E.Root);", "The root of an XML tree its owner holds cannot be moved"},
      {"D.Root.InsertItem(0, E.Root);", "The root of an XML tree its owner holds cannot be moved"},
  };
  const String program =
      "var D, E: TznXMLDocument; I, J: TznXMLItem; n: Integer;\nbegin\n"
      "  D := TznXMLDocument.Create;\n  E := TznXMLDocument.Create;\n"
      "  E.Root.Add;\n  I := TznXMLItem.Create;\n  try\n    ";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    ASSERT_TRUE(Compile(program + c.Body +
                        "\n  finally\n    n := D.Root.Count * 10 + E.Root.Count;\n"
                        "    I.Free;\n    D.Free;\n    E.Free;\n  end;\nend."))
        << Script->GetErrorMsg();
    EXPECT_RAISES(Script->RunProgram(), EznScriptError, c.Message);
    EXPECT_EQ(Value("n"), V(1));
  }
  // An item inside a tree moves to another, which then holds it.
  Run(program +
      "J := D.Root.Add;\n    E.Root.AddItem(J);\n    I.AddItem(E.Root.Items[0]);\n"
      "  finally\n    n := D.Root.Count * 100 + E.Root.Count * 10 + I.Count;\n"
      "    I.Free;\n    D.Free;\n    E.Free;\n  end;\nend.");
  EXPECT_EQ(Value("n"), V(11));
}

}  // namespace
