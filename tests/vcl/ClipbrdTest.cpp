// The clipboard object: nested opening, emptying by the first write of an open, handles and text,
// and what an edit control copies and pastes through the keyboard.

#include <cstring>

#include "platform/rtl/CodePage.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/vcl/VclFixture.h"

class ClipbrdTest : public VclTest {
protected:
  UINT Csv = RegisterClipboardFormat("Csv");

  static HGLOBAL BlockWith(const String& bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
  }
  void CtrlKey(int vk) {
    InjectKey(VK_CONTROL, true);
    Key(vk);
    InjectKey(VK_CONTROL, false);
    Pump();
  }
  static String BytesOf(HANDLE h) {
    if (!h) return "<none>";
    String s(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
    GlobalUnlock(h);
    return s;
  }
};

TEST_F(ClipbrdTest, OnlyTheFirstWriteOfAnOpenEmptiesTheClipboard) {
  TClipboard* c = Clipboard();
  c->SetAsText("old");
  struct Case {
    bool OuterOpen;
    bool TextStays;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& k : cases) {
    if (k.OuterOpen) c->Open();
    c->SetAsText("id;qty");
    c->SetAsHandle(Word(Csv), BlockWith("1;2"));
    if (k.OuterOpen) c->Close();
    EXPECT_EQ(c->HasFormat(CF_UNICODETEXT), k.TextStays) << k.OuterOpen;
    EXPECT_TRUE(c->HasFormat(Word(Csv)));
    EXPECT_EQ(BytesOf(c->GetAsHandle(Word(Csv))), "1;2");
    c->Clear();
    EXPECT_FALSE(c->HasFormat(Word(Csv)));
  }
}

TEST_F(ClipbrdTest, OpeningNestsAndOnlyTheLastCloseLetsOthersIn) {
  TClipboard* c = Clipboard();
  HWND other = AllocateHWnd([](TMessage& m) { m.Result = 0; });
  c->Open();
  c->Open();
  c->Close();
  EXPECT_FALSE(OpenClipboard(other));  // still held by the outer open
  c->Close();
  c->Close();  // one too many: nothing happens
  ASSERT_TRUE(OpenClipboard(other));
  EXPECT_THROW(c->Open(), EClipboardException);
  // A block handed over while the clipboard cannot be opened is freed, not leaked or kept.
  HGLOBAL h = BlockWith("x");
  EXPECT_THROW(c->SetAsHandle(Word(Csv), h), EClipboardException);
  EXPECT_EQ(GlobalFree(h), h);  // no longer a live block
  CloseClipboard();
  c->SetAsText("after");
  EXPECT_EQ(c->GetAsText(), "after");
  DeallocateHWnd(other);
}

TEST_F(ClipbrdTest, TextIsUnicodeAndReadsBackInTheSystemCodePage) {
  TClipboard* c = Clipboard();
  c->SetAsText("壹亿零壹元整");
  EXPECT_EQ(c->GetAsText(), "壹亿零壹元整");
  EXPECT_TRUE(c->HasFormat(CF_TEXT));
  String ansi = BytesOf(c->GetAsHandle(CF_TEXT));
  EXPECT_EQ(ansi, Utf8ToAnsi936("壹亿零壹元整") + '\0');
  EXPECT_GE(c->GetFormatCount(), 2);
  EXPECT_THROW(c->GetFormats(c->GetFormatCount()), EListError);
  c->Clear();
  EXPECT_EQ(c->GetAsText(), "");
}

TEST_F(ClipbrdTest, AnEditCopiesToAndPastesFromTheClipboardObject) {
  TForm* form = TForm::CreateNew(App.get());
  form->SetBounds(50, 50, 240, 120);
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 200, 24);
  form->Show();
  Pump();
  edit->SetFocus();
  Clipboard()->SetAsText("加工单 17");
  CtrlKey('V');
  EXPECT_EQ(edit->GetText(), "加工单 17");
  edit->SetText("copied");
  edit->SelectAll();
  CtrlKey('C');
  EXPECT_EQ(Clipboard()->GetAsText(), "copied");
}
