// The platform's dialogs answered as a person answers them: message boxes, message dialogs, the
// input query, the file, colour, font and print dialogs.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/backend/graphics/Cups.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/UILanguage.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/vcl/TestDialogs.h"
#include "platform/vcl/PrintDlgs.h"
#include "platform/windows/StdCtrls.h"
#include "tests/Screenshots.h"
#include "tests/print/CupsServer.h"

namespace fs = std::filesystem;

class DialogsTest : public THeadlessTest {
protected:
  std::unique_ptr<TApplication> App;
  std::unique_ptr<TDialogScript> Script;
  TFormatSettings savedSettings_ = FormatSettings;
  String savedLanguage_ = GetUserInterfaceLocale();
  size_t ExpectedFailures = 0;

  void SetUp() override {
    THeadlessTest::SetUp();
    Speak(false);
    App.reset(new TApplication(nullptr));
    App->SetTitle("Velmora");
    // The program's window, which the dialogs block while they run.
    TForm* main = TForm::CreateNew(App.get());
    main->SetCaption("Velmora");
    main->Show();
    Script = std::make_unique<TDialogScript>();
  }
  void TearDown() override {
    if (Script->GetFailures().size() != ExpectedFailures)
      for (const String& failure : Script->GetFailures()) ADD_FAILURE() << failure;
    Script.reset();
    App.reset();
    FormatSettings = savedSettings_;
    SetUserInterfaceLocale(savedLanguage_);
    THeadlessTest::TearDown();
  }
  // A desktop whose language and formats are both Chinese or both American English.
  static void Speak(bool chinese) {
    FormatSettings = GetLocaleFormatSettings(chinese ? "zh_CN" : "en_US");
    SetUserInterfaceLocale(chinese ? "zh_CN.UTF-8" : "en_US.UTF-8");
  }
  static void Chinese() { Speak(true); }

  // Clicks the centre of item `index` of a list box (twice for a double click); the keys of
  // modifiers go down before and up after, as a person holds them.
  static void ClickListItem(HWND list, int index, bool twice = false, UINT modifiers = 0) {
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, WPARAM(index), LPARAM(&r));
    int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    if (twice)
      DoubleClick(list, x, y, TTestButton::Left, modifiers);
    else
      Click(list, x, y, TTestButton::Left, modifiers);
  }
  static std::vector<String> ListItems(HWND list) {
    std::vector<String> items;
    for (LRESULT i = 0, n = SendMessage(list, LB_GETCOUNT); i < n; ++i) {
      char buf[256]{};
      SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(buf));
      items.push_back(buf);
    }
    return items;
  }
  // Replaces the text of an edit of the dialog as typed.
  static void Retype(HWND dialog, int id, const String& text) {
    InjectClickOn(GetDlgItem(dialog, id));
    InjectKeyPress(VK_HOME);
    InjectKeyPress(VK_END, MK_SHIFT);
    InjectTyping(text);
  }
};

// ==== Message boxes ====================================================================================

TEST_F(DialogsTest, EveryButtonOfEverySetAnswersItsResultByClick) {
  const std::vector<std::pair<UINT, std::vector<int>>> sets = {{MB_OK, {IDOK}},
                                                               {MB_OKCANCEL, {IDOK, IDCANCEL}},
                                                               {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
                                                               {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
                                                               {MB_YESNO, {IDYES, IDNO}},
                                                               {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}}};
  for (const auto& [set, results] : sets)
    for (int result : results) {
      Script->ClickMessageBox(result);
      EXPECT_EQ(MessageBox(nullptr, "Save the order?", "Orders", set | MB_ICONQUESTION), result) << "set " << set;
    }
  ASSERT_EQ(Script->GetBoxes().size(), 13u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, "Save the order?");
  EXPECT_EQ(Script->GetBoxes()[0].Caption, "Orders");
  EXPECT_EQ(Script->GetBoxes()[0].Flags, MB_OK | MB_ICONQUESTION);
}

TEST_F(DialogsTest, EnterAnswersTheDefaultButtonAndEscOnlyWhatCancels) {
  struct Case {
    UINT Flags;
    int Key;
    int Result;
  };
  const Case cases[] = {
      {MB_OKCANCEL, VK_RETURN, IDOK},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, VK_RETURN, IDNO},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, VK_RETURN, IDIGNORE},
      {MB_RETRYCANCEL | MB_DEFBUTTON2, VK_RETURN, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON4, VK_RETURN, IDYES},  // no fourth button: the first is default
      {MB_OK, VK_ESCAPE, IDOK},
      {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_RETRYCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_YESNOCANCEL, 'N', IDNO},
      {MB_ABORTRETRYIGNORE, 'R', IDRETRY},
  };
  for (const Case& c : cases) {
    Script->PressKeyInMessageBox(c.Key);
    EXPECT_EQ(MessageBox(nullptr, "Text", "Caption", c.Flags), c.Result) << c.Flags << " key " << c.Key;
  }
}

TEST_F(DialogsTest, EscDoesNothingWithoutCancelAndTabMovesTheActiveButton) {
  // Esc is ignored by Yes/No; Tab moves to No, and Enter presses the focused button.
  Script->Answer([](HWND) {
    InjectKeyPress(VK_ESCAPE);
    InjectKeyPress(VK_TAB);
    InjectKeyPress(VK_RETURN);
  });
  EXPECT_EQ(MessageBox(nullptr, "Delete?", "Orders", MB_YESNO), IDNO);
  // The close command cannot end Abort/Retry/Ignore either.
  Script->Answer([](HWND box) {
    PostMessage(box, WM_CLOSE);
    InjectKeyPress('I');
  });
  EXPECT_EQ(MessageBox(nullptr, "Failed", "Orders", MB_ABORTRETRYIGNORE), IDIGNORE);
}

// The dialogs' buttons are the standard push buttons: the default one shows its frame, a focused
// button takes Enter while it has the focus, and with the focus back in an edit the default
// button takes it again.
TEST_F(DialogsTest, AFocusedButtonTakesEnterOnlyWhileItHasTheFocus) {
  auto isDefault = [](HWND button) { return (GetWindowLongPtr(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; };
  Script->Answer([&](HWND box) {
    EXPECT_TRUE(isDefault(GetDlgItem(box, IDYES)));
    EXPECT_FALSE(isDefault(GetDlgItem(box, IDNO)));
    InjectKeyPress(VK_TAB);
    InjectKeyPress(VK_RETURN);
  });
  EXPECT_EQ(MessageDlg("Save?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo, mbCancel}, 0), mrNo);

  char pattern[] = "/tmp/velmora-buttons-XXXXXX";
  fs::path dir = mkdtemp(pattern);
  std::ofstream(dir / "orders.txt") << "x";
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(dir.string());
  // From the file types to Cancel: Enter cancels.
  Script->Answer([&](HWND dlg) {
    EXPECT_TRUE(isDefault(GetDlgItem(dlg, IDOK)));
    InjectClickOn(GetDlgItem(dlg, cmb1));
    InjectKeyPress(VK_ESCAPE);  // closes the drop-down list only
    InjectKeyPress(VK_TAB);
    InjectKeyPress(VK_RETURN);
  });
  EXPECT_FALSE(dialog.Execute());
  // Through Cancel and back into the name: Enter opens.
  Script->Answer([&](HWND dlg) {
    InjectClickOn(GetDlgItem(dlg, cmb1));
    InjectKeyPress(VK_ESCAPE);
    InjectKeyPress(VK_TAB);
    InjectClickOn(GetDlgItem(dlg, edt1));
    InjectKeyPress(VK_END);
    InjectKeyPress(VK_HOME, MK_SHIFT);
    InjectTyping("orders.txt");
    InjectKeyPress(VK_RETURN);
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(fs::path(dialog.GetFileName()).filename(), "orders.txt");
  fs::remove_all(dir);
}

TEST_F(DialogsTest, ButtonTextsFollowTheUsersLanguage) {
  struct Case {
    bool Chinese;
    UINT Flags;
    std::vector<std::pair<int, String>> Texts;
  };
  const Case cases[] = {
      {false, MB_YESNOCANCEL, {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}}},
      {false, MB_ABORTRETRYIGNORE, {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}},
      {false, MB_OK, {{IDOK, "OK"}}},
      {true, MB_YESNOCANCEL, {{IDYES, "是(&Y)"}, {IDNO, "否(&N)"}, {IDCANCEL, "取消"}}},
      {true, MB_ABORTRETRYIGNORE, {{IDABORT, "中止(&A)"}, {IDRETRY, "重试(&R)"}, {IDIGNORE, "忽略(&I)"}}},
      {true, MB_OKCANCEL, {{IDOK, "确定"}, {IDCANCEL, "取消"}}},
  };
  for (const Case& c : cases) {
    Speak(c.Chinese);
    std::vector<String> shown;
    Script->Answer([&](HWND box) {
      for (const auto& [id, text] : c.Texts) shown.push_back(GetWindowText(GetDlgItem(box, id)));
      InjectClickOn(GetDlgItem(box, c.Texts.back().first));
    });
    MessageBox(nullptr, "文本", "标题", c.Flags);
    ASSERT_EQ(shown.size(), c.Texts.size());
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], c.Texts[i].second);
  }
}

TEST_F(DialogsTest, CtrlCCopiesTheBoxInThePlatformsLayout) {
  Script->Answer([](HWND box) {
    InjectKeyPress('C', MK_CONTROL);
    InjectClickOn(GetDlgItem(box, IDNO));
  });
  EXPECT_EQ(MessageBox(nullptr, "Line one\nLine two", "Orders", MB_YESNO | MB_ICONWARNING), IDNO);
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE mem = GetClipboardData(CF_UNICODETEXT);
  String copied = mem ? WideToUtf8(static_cast<const char16_t*>(GlobalLock(mem))) : String();
  if (mem) GlobalUnlock(mem);
  CloseClipboard();
  const String line = "---------------------------\r\n";
  EXPECT_EQ(copied, line + "Orders\r\n" + line + "Line one\r\nLine two\r\n" + line + "Yes   No   \r\n" + line);
}

TEST_F(DialogsTest, LongTextWrapsAtTheMaximumWidthAndLinesStack) {
  String longText;
  for (int i = 0; i < 40; ++i) longText += "word" + std::to_string(i) + " ";
  RECT wide{}, tall{};
  Script->Answer([&](HWND box) {
    GetClientRect(box, &wide);
    InjectKeyPress(VK_RETURN);
  });
  MessageBox(nullptr, longText, "Caption", MB_OK | MB_ICONINFORMATION);
  Script->Answer([&](HWND box) {
    GetClientRect(box, &tall);
    InjectKeyPress(VK_RETURN);
  });
  MessageBox(nullptr, "one\ntwo\nthree\nfour\nfive\nsix", "Caption", MB_OK);
  EXPECT_LE(wide.Right, 12 + 32 + 12 + 420 + 12 + 1);
  EXPECT_GT(wide.Bottom, 2 * 13 + 23 + 24);  // wrapped to several lines
  EXPECT_GE(tall.Bottom, 6 * 13 + 23 + 24);
}

TEST_F(DialogsTest, ApplicationMessageBoxAndExceptionsShowTheRealBox) {
  Script->ClickMessageBox(IDNO);
  EXPECT_EQ(App->MessageBox("Continue?", "Orders", MB_YESNO), IDNO);
  // The sentence gets its end once: a message that ends with a stop of its own, English or
  // Chinese, gets none added.
  const std::pair<const char*, const char*> messages[] = {
      {"Disk full", "Disk full."},  {"Disk full.", "Disk full."}, {"磁盘已满", "磁盘已满."},
      {"磁盘已满。", "磁盘已满。"}, {"磁盘已满！", "磁盘已满！"}, {"是否继续？", "是否继续？"},
  };
  for (const auto& [message, shown] : messages) {
    Script->ClickMessageBox(IDOK);
    App->ShowException(Exception(message));
    EXPECT_EQ(Script->GetBoxes().back().Text, shown);
    EXPECT_EQ(Script->GetBoxes().back().Flags, UINT(MB_OK | MB_ICONSTOP));
  }
  EXPECT_EQ(Script->GetBoxes().size(), 1 + std::size(messages));
}

TEST_F(DialogsTest, AfterTheApplicationWentABoxIsWrittenAsBeforeTheDialogsCame) {
  App.reset();
  ASSERT_EQ(Application, nullptr);
  testing::internal::CaptureStderr();
  const int answer = MessageBoxProc("Disk full", "Orders", MB_OKCANCEL | MB_DEFBUTTON2);
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, IDCANCEL) << "the default button answers";
  EXPECT_NE(written.find("Orders: Disk full"), std::string::npos) << written;
  EXPECT_TRUE(Script->GetBoxes().empty()) << "no box was shown";
}

TEST_F(DialogsTest, ABoxWithoutAnAnswerFailsTheScriptInsteadOfHanging) {
  EXPECT_EQ(MessageBox(nullptr, "Unexpected", "Orders", MB_OKCANCEL), IDCANCEL);
  ASSERT_EQ(Script->GetFailures().size(), 1u);
  EXPECT_NE(Script->GetFailures()[0].find("Unexpected"), String::npos);
  ExpectedFailures = 1;
}

// ==== Message dialogs and the input query ===================================================================

TEST_F(DialogsTest, MessageDlgCaptionsPerTypeAndLanguage) {
  struct Case {
    TMsgDlgType Type;
    const char* English;
    const char* Chinese;
  };
  const Case cases[] = {{mtWarning, "Warning", "警告"},
                        {mtError, "Error", "错误"},
                        {mtInformation, "Information", "信息"},
                        {mtConfirmation, "Confirm", "确认"},
                        {mtCustom, "Velmora", "Velmora"}};
  for (bool chinese : {false, true}) {
    Speak(chinese);
    for (const Case& c : cases) {
      String caption;
      Script->Answer([&](HWND dlg) {
        caption = GetWindowText(dlg);
        InjectKeyPress(VK_RETURN);
      });
      EXPECT_EQ(MessageDlg("Text", c.Type, TMsgDlgButtons{mbOK}, 0), mrOk);
      EXPECT_EQ(caption, chinese ? c.Chinese : c.English);
    }
  }
}

TEST_F(DialogsTest, MessageDlgButtonsAnswerTheirResults) {
  struct Case {
    TMsgDlgButtons Buttons;
    std::function<void(HWND)> Answer;
    Integer Result;
  };
  auto click = [](int id) { return [id](HWND dlg) { InjectClickOn(GetDlgItem(dlg, id)); }; };
  auto key = [](int vk) { return [vk](HWND) { InjectKeyPress(vk); }; };
  const Case cases[] = {
      {TMsgDlgButtons{mbYes, mbNo}, click(mrNo), mrNo},
      {TMsgDlgButtons{mbYes, mbNo}, key(VK_RETURN), mrYes},
      {TMsgDlgButtons{mbYes, mbNo}, key(VK_ESCAPE), mrNo},
      {mbYesNoCancel, key(VK_ESCAPE), mrCancel},
      {mbYesAllNoAllCancel, click(mrYesToAll), mrYesToAll},
      {mbYesAllNoAllCancel, click(mrNoToAll), mrNoToAll},
      {TMsgDlgButtons{mbAll, mbIgnore}, click(mrAll), mrAll},
      {mbAbortRetryIgnore, key(VK_RETURN), mrAbort},
      {mbOKCancel, key(VK_ESCAPE), mrCancel},
  };
  for (const Case& c : cases) {
    Script->Answer(c.Answer);
    EXPECT_EQ(MessageDlg("Question", mtConfirmation, c.Buttons, 0), c.Result);
  }
}

TEST_F(DialogsTest, ShowMessageShowsTheTextUnderTheApplicationsTitle) {
  String caption, text;
  Script->Answer([&](HWND dlg) {
    caption = GetWindowText(dlg);
    EnumChildWindows(
        dlg,
        [](HWND child, LPARAM found) {
          if (GetClassName(child) == "TStaticText") *reinterpret_cast<String*>(found) = GetWindowText(child);
          return TRUE;
        },
        LPARAM(&text));
    InjectKeyPress(VK_RETURN);
  });
  ShowMessageFmt("Saved %d orders", {3});
  EXPECT_EQ(caption, "Velmora");
  EXPECT_EQ(text, "Saved 3 orders");
}

TEST_F(DialogsTest, InputQueryReturnsTheTypedTextAndWritesItBackOnCancelToo) {
  String value = "old";
  Script->TypeAndEnter("新的 value");
  EXPECT_TRUE(InputQuery("Rename", "New name:", value));
  EXPECT_EQ(value, "新的 value");

  Script->Answer([](HWND) {
    InjectTyping("typed");
    InjectKeyPress(VK_ESCAPE);
  });
  EXPECT_FALSE(InputQuery("Rename", "New name:", value));
  EXPECT_EQ(value, "typed");

  Script->CancelNextDialog();
  EXPECT_EQ(InputBox("Rename", "New name:", "default"), "default");
  Script->TypeAndEnter("chosen");
  EXPECT_EQ(InputBox("Rename", "New name:", "default"), "chosen");
}

// ==== File dialogs ============================================================================================

class FileDialogTest : public DialogsTest {
protected:
  TTempFolder Folder{"dialogs"};
  fs::path Dir = Folder.GetName();
  void SetUp() override {
    DialogsTest::SetUp();
    fs::create_directory(Dir / "sub");
    for (const char* name : {"a.txt", "b.TXT", "c.doc", "sub/d.txt"}) std::ofstream(Dir / name) << "x";
  }
  String In(const char* name) const { return (Dir / name).string(); }
};

TEST_F(FileDialogTest, ListsFoldersAndFilteredFilesAndSwitchesFilter) {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter("Text files (*.txt)|*.txt|All files (*.*)|*.*");
  dialog.SetInitialDir(Dir.string());
  std::vector<String> first, second;
  int typeChanges = 0;
  dialog.SetOnTypeChange(TNotifyEvent::FromFunction([&](TObject*) { ++typeChanges; }));
  // Reads the list, picks the second filter in the filter list with the keyboard, cancels.
  Script->Answer([&](HWND dlg) {
    first = ListItems(GetDlgItem(dlg, lst1));
    InjectClickOn(GetDlgItem(dlg, cmb1));
    InjectKeyPress(VK_DOWN);
    InjectKeyPress(VK_RETURN);
    InjectKeyPress(VK_ESCAPE);
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(first, (std::vector<String>{"[..]", "[sub]", "a.txt", "b.TXT"}));
  EXPECT_EQ(dialog.GetFilterIndex(), 1);  // cancelled: unchanged
  EXPECT_EQ(typeChanges, 1);

  dialog.SetFilterIndex(2);
  Script->Answer([&](HWND dlg) {
    second = ListItems(GetDlgItem(dlg, lst1));
    InjectKeyPress(VK_ESCAPE);
  });
  dialog.Execute();
  EXPECT_EQ(second, (std::vector<String>{"[..]", "[sub]", "a.txt", "b.TXT", "c.doc"}));
}

TEST_F(FileDialogTest, DoubleClickOpensAFolderAndTheNameIsTakenThere) {
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(Dir.string());
  int folderChanges = 0;
  dialog.SetOnFolderChange(TNotifyEvent::FromFunction([&](TObject*) { ++folderChanges; }));
  Script->Answer([&](HWND dlg) {
    HWND list = GetDlgItem(dlg, lst1);
    ClickListItem(list, 1, true);  // [sub]
    InjectClickOn(GetDlgItem(dlg, edt1));
    InjectTyping("d.txt");
    InjectKeyPress(VK_RETURN);
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.GetFileName(), In("sub/d.txt"));
  EXPECT_EQ(folderChanges, 1);

  // A typed folder name opens the folder too; ".." goes back up.
  Script->Answer([&](HWND dlg) {
    Retype(dlg, edt1, "sub");
    InjectKeyPress(VK_RETURN);
    InjectTyping("../a.txt");
    InjectKeyPress(VK_RETURN);
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.GetFileName(), In("a.txt"));
}

TEST_F(FileDialogTest, AMissingFileIsRefusedWhenItMustExist) {
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(Dir.string());
  dialog.SetOptions(TOpenOptions{ofFileMustExist, ofHideReadOnly});
  HWND fileDialog = nullptr;
  Script->Answer([&](HWND dlg) {
    fileDialog = dlg;
    Retype(dlg, edt1, "missing.txt");
    InjectKeyPress(VK_RETURN);
  });
  // The message keeps the dialog open: after OK the person types an existing name.
  Script->Answer([&](HWND box) {
    TMessageBoxContent content;
    ASSERT_TRUE(GetMessageBoxContent(box, content));
    EXPECT_EQ(content.Text, In("missing.txt") + "\nFile not found.\nCheck the file name and try again.");
    InjectClickOn(GetDlgItem(box, IDOK));
    Retype(fileDialog, edt1, "a.txt");
    InjectKeyPress(VK_RETURN);
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.GetFileName(), In("a.txt"));
  EXPECT_EQ(dialog.GetFiles()->GetCount(), 1);
}

// Given with its dot (as a program or a script may write it) the extension still gets one dot.
TEST_F(FileDialogTest, DefaultExtensionIsAppendedToANameWithoutOne) {
  TSaveDialog dialog(nullptr);
  dialog.SetInitialDir(Dir.string());
  struct TCase {
    const char *DefaultExt, *Typed, *Chosen;
  };
  for (auto [ext, typed, chosen] : {TCase{"bak", "backup", "backup.bak"},
                                    {"bak", "backup.2024", "backup.2024"},
                                    {".bak", "备份", "备份.bak"},
                                    {".bak", "备份.2024", "备份.2024"},
                                    {"", "backup", "backup"}}) {
    dialog.SetDefaultExt(ext);
    Script->FillFileDialog(typed);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.GetFileName(), In(chosen)) << ext << " " << typed;
    EXPECT_EQ(dialog.GetDefaultExt(), ext);
  }
}

TEST_F(FileDialogTest, MultiSelectReturnsEveryChosenFile) {
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(Dir.string());
  dialog.SetOptions(TOpenOptions{ofAllowMultiSelect, ofFileMustExist});
  Script->Answer([&](HWND dlg) {
    HWND list = GetDlgItem(dlg, lst1);
    ClickListItem(list, 2);                     // a.txt
    ClickListItem(list, 4, false, MK_CONTROL);  // c.doc
    InjectClickOn(GetDlgItem(dlg, IDOK));
  });
  ASSERT_TRUE(dialog.Execute());
  ASSERT_EQ(dialog.GetFiles()->GetCount(), 2);
  EXPECT_EQ(dialog.GetFiles()->Get(0), In("a.txt"));
  EXPECT_EQ(dialog.GetFiles()->Get(1), In("c.doc"));
  EXPECT_EQ(dialog.GetFileName(), In("a.txt"));
}

TEST_F(FileDialogTest, OverwritePromptNoKeepsTheDialogOpenYesChoosesTheFile) {
  for (bool chinese : {false, true}) {
    if (chinese) Chinese();
    TSaveDialog dialog(nullptr);
    dialog.SetInitialDir(Dir.string());
    dialog.SetOptions(TOpenOptions{ofOverwritePrompt, ofHideReadOnly});
    HWND fileDialog = nullptr;
    Script->Answer([&](HWND dlg) {
      fileDialog = dlg;
      Retype(dlg, edt1, "a.txt");
      InjectKeyPress(VK_RETURN);
    });
    // No: the dialog stays; pressing its OK again asks again.
    Script->Answer([&](HWND box) {
      InjectClickOn(GetDlgItem(box, IDNO));
      InjectClickOn(GetDlgItem(fileDialog, IDOK));
    });
    Script->ClickMessageBox(IDYES);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.GetFileName(), In("a.txt"));
    ASSERT_FALSE(Script->GetBoxes().empty());
    EXPECT_EQ(Script->GetBoxes().back().Text,
              In("a.txt") + (chinese ? " 已存在。\n要替换它吗?" : " already exists.\nDo you want to replace it?"));
    EXPECT_EQ(Script->GetBoxes().back().Flags, UINT(MB_YESNO | MB_ICONWARNING));
  }
}

TEST_F(FileDialogTest, CancelLeavesTheNameAndTheCanCloseEventCanRefuse) {
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(Dir.string());
  dialog.SetFileName("before.txt");
  Script->CancelNextDialog();
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.GetFileName(), "before.txt");

  int asked = 0;
  dialog.SetOnCanClose(TCloseQueryEvent::FromFunction([&](TObject*, bool& canClose) { canClose = ++asked > 1; }));
  Script->Answer([&](HWND dlg) {
    Retype(dlg, edt1, "a.txt");
    InjectKeyPress(VK_RETURN);  // refused
    InjectKeyPress(VK_RETURN);  // accepted
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(dialog.GetFileName(), In("a.txt"));
}

// ==== Colour and font ===========================================================================================

TEST_F(DialogsTest, ColorDialogAnswersTheClickedCellOrKeepsTheColourOnCancel) {
  TColorDialog dialog(nullptr);
  dialog.SetColor(clBlue);
  auto clickCell = [](HWND dlg, int column, int row) {
    POINT p{8 + column * 24 + 12, 26 + row * 22 + 11};
    ClientToScreen(dlg, &p);
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  };
  Script->Answer([&](HWND dlg) {
    clickCell(dlg, 0, 1);  // red
    InjectKeyPress(VK_ESCAPE);
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.GetColor(), clBlue);
  Script->Answer([&](HWND dlg) {
    clickCell(dlg, 0, 1);
    InjectClickOn(GetDlgItem(dlg, IDOK));
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(ColorToRGB(dialog.GetColor()), RGB(255, 0, 0));

  dialog.SetOptions(TColorDialogOptions{cdFullOpen});
  Script->Answer([&](HWND dlg) {
    Retype(dlg, edt1, "10");
    Retype(dlg, edt2, "20");
    Retype(dlg, edt3, "300");  // beyond 255: 255
    InjectKeyPress(VK_RETURN);
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(ColorToRGB(dialog.GetColor()), RGB(10, 20, 255));
}

TEST_F(DialogsTest, FontDialogAnswersFaceStyleSizeAndEffects) {
  TFontDialog dialog(nullptr);
  dialog.GetFont()->SetName("Arial");
  dialog.GetFont()->SetSize(10);
  Script->Answer([&](HWND dlg) {
    HWND faces = GetDlgItem(dlg, cmb1);
    ClickListItem(faces, int(SendMessage(faces, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Courier New"))));
    ClickListItem(GetDlgItem(dlg, cmb2), 3);  // Bold Italic
    InjectClickOn(GetDlgItem(dlg, chx2));     // underline
    Retype(dlg, cmb3, "14");
    InjectKeyPress(VK_RETURN);
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.GetFont()->GetName(), "Courier New");
  EXPECT_EQ(dialog.GetFont()->GetSize(), 14);
  EXPECT_EQ(dialog.GetFont()->GetStyle(), (TFontStyles{fsBold, fsItalic, fsUnderline}));

  // A size outside the limits is refused with a message; the dialog stays open.
  dialog.SetOptions(TFontDialogOptions{fdEffects, fdLimitSize});
  dialog.SetMinFontSize(8);
  dialog.SetMaxFontSize(20);
  HWND fontDialog = nullptr;
  Script->Answer([&](HWND dlg) {
    fontDialog = dlg;
    Retype(dlg, cmb3, "40");
    InjectKeyPress(VK_RETURN);
  });
  Script->Answer([&](HWND box) {
    InjectClickOn(GetDlgItem(box, IDOK));
    Retype(fontDialog, cmb3, "12");
    InjectKeyPress(VK_RETURN);
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.GetFont()->GetSize(), 12);
}

// ==== Print dialogs ==============================================================================================

class PrintDialogTest : public DialogsTest {
protected:
  void TearDown() override {
    delete SetPrinter(nullptr);
    backend::cups::SetServer("");
    DialogsTest::TearDown();
  }
};

TEST_F(PrintDialogTest, WithNoPrinterBothDialogsSaySoAndAnswerFalse) {
  backend::cups::SetServer("127.0.0.1:1");  // nothing listens there
  delete SetPrinter(new TPrinter);
  Script->ClickMessageBox(IDOK);
  TPrintDialog print(nullptr);
  EXPECT_FALSE(print.Execute());
  Script->ClickMessageBox(IDOK);
  TPrinterSetupDialog setup(nullptr);
  EXPECT_FALSE(setup.Execute());
  ASSERT_EQ(Script->GetBoxes().size(), 2u);
  EXPECT_EQ(Script->GetBoxes()[0].Text, "No printer is installed.\nInstall a printer, then try again.");
  EXPECT_EQ(Script->GetBoxes()[0].Caption, "Print");
  EXPECT_EQ(Script->GetBoxes()[1].Caption, "Print Setup");
}

TEST_F(PrintDialogTest, PageRangeCopiesAndCollationReachTheDialogAndThePrinter) {
  CupsServer& server = CupsServer::Instance();
  if (!server.Available()) GTEST_SKIP() << server.Why();
  backend::cups::SetServer(server.Address());
  delete SetPrinter(new TPrinter);
  TPrintDialog dialog(nullptr);
  dialog.SetOptions(TPrintDialogOptions{poPageNums});
  dialog.SetMinPage(1);
  dialog.SetMaxPage(10);
  HWND printDialog = nullptr;
  Script->Answer([&](HWND dlg) {
    printDialog = dlg;
    InjectClickOn(GetDlgItem(dlg, rad3));
    Retype(dlg, edt1, "3");
    Retype(dlg, edt2, "20");  // beyond MaxPage
    Retype(dlg, edt3, "2");
    InjectClickOn(GetDlgItem(dlg, chx2));
    InjectClickOn(GetDlgItem(dlg, IDOK));
  });
  Script->Answer([&](HWND box) {
    InjectClickOn(GetDlgItem(box, IDOK));
    Retype(printDialog, edt2, "5");
    InjectClickOn(GetDlgItem(printDialog, IDOK));
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.GetPrintRange(), prPageNums);
  EXPECT_EQ(dialog.GetFromPage(), 3);
  EXPECT_EQ(dialog.GetToPage(), 5);
  EXPECT_EQ(dialog.GetCopies(), 2);
  EXPECT_TRUE(dialog.GetCollate());
  EXPECT_EQ(Printer()->GetCopies(), 2);
  String device, driver, port;
  DEVMODE mode;
  Printer()->GetPrinter(device, driver, port, mode);
  EXPECT_EQ(mode.dmCollate, DMCOLLATE_TRUE);
}

TEST_F(PrintDialogTest, SetupWritesPaperSourceAndOrientationToTheDeviceMode) {
  CupsServer& server = CupsServer::Instance();
  if (!server.Available()) GTEST_SKIP() << server.Why();
  backend::cups::SetServer(server.Address());
  delete SetPrinter(new TPrinter);
  std::vector<String> papers;
  Script->Answer([&](HWND dlg) {
    HWND paper = GetDlgItem(dlg, cmb2);
    for (LRESULT i = 0, n = SendMessage(paper, CB_GETCOUNT); i < n; ++i) {
      char buf[80]{};
      SendMessage(paper, CB_GETLBTEXT, WPARAM(i), LPARAM(buf));
      papers.push_back(buf);
    }
    InjectClickOn(GetDlgItem(dlg, rad2));
    InjectClickOn(GetDlgItem(dlg, IDOK));
  });
  TPrinterSetupDialog setup(nullptr);
  ASSERT_TRUE(setup.Execute());
  EXPECT_EQ(papers.size(), 3u);
  EXPECT_EQ(Printer()->GetOrientation(), poLandscape);
}

// ==== Screenshots ======================================================================================

// The locale variables of a desktop session for a scope, read as at start-up; the variables and
// the system locale read from them are put back afterwards (the fixture puts back the rest).
class TDesktopLocale {
public:
  TDesktopLocale(const char* lang, const char* time) {
    for (const char* name : kNames)
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
    for (const char* name : kNames) unsetenv(name);
    setenv("LANG", lang, 1);
    setenv("LC_TIME", time, 1);
    ReadLocaleSettings();
  }
  ~TDesktopLocale() {
    for (const char* name : kNames) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    SysLocale = savedSysLocale_;
  }

private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LC_TIME", "LANG"};
  std::vector<std::pair<String, String>> saved_;
  TSysLocale savedSysLocale_ = SysLocale;
};

// What the platform's windows say follows the desktop's language of messages, not the way it
// writes dates: LANG=zh_CN.UTF-8 with American dates (LC_TIME) gets the Chinese box and save
// dialog, LANG=en_US.UTF-8 with Chinese dates the English ones.
TEST_F(DialogsTest, TheDesktopsLanguageNotItsDateFormatsDecidesWhatTheyRead) {
  struct Case {
    const char* Lang;
    const char* Time;
    const char* ShortDate;
    std::vector<String> Buttons;
    const char* Reference;
    const char* SaveCaption;
  };
  const Case cases[] = {
      {"zh_CN.UTF-8", "en_US.UTF-8", "M/d/yyyy", {"是(&Y)", "否(&N)", "取消"}, "vcl-messagebox-zh.png", "另存为"},
      {"en_US.UTF-8", "zh_CN.UTF-8", "yyyy-M-d", {"&Yes", "&No", "Cancel"}, "vcl-messagebox.png", "Save As"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Lang);
    TDesktopLocale desktop(c.Lang, c.Time);
    EXPECT_EQ(FormatSettings.ShortDateFormat, c.ShortDate);
    const bool chinese = c.Buttons.front() == "是(&Y)";
    std::vector<String> buttons;
    Script->Answer([&](HWND box) {
      for (int id : {IDYES, IDNO, IDCANCEL}) buttons.push_back(GetWindowText(GetDlgItem(box, id)));
      EXPECT_TRUE(MatchesReference(box, c.Reference));
      InjectKeyPress(VK_ESCAPE);
    });
    MessageBox(nullptr,
               chinese ? "订单已修改。\n要在关闭前保存修改吗?"
                       : "The order has changed.\nDo you want to save the changes before closing?",
               chinese ? "加工单输入" : "Order entry", MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(buttons, c.Buttons);
    String caption;
    Script->Answer([&](HWND dialog) {
      caption = GetWindowText(dialog);
      InjectKeyPress(VK_ESCAPE);
    });
    TSaveDialog save(nullptr);
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(caption, c.SaveCaption);
  }
}

TEST_F(DialogsTest, Screenshots) {
  for (bool chinese : {false, true}) {
    if (chinese) Chinese();
    Script->Answer([&](HWND box) {
      EXPECT_TRUE(MatchesReference(box, chinese ? "vcl-messagebox-zh.png" : "vcl-messagebox.png"));
      InjectKeyPress(VK_ESCAPE);
    });
    MessageBox(nullptr,
               chinese ? "订单已修改。\n要在关闭前保存修改吗?"
                       : "The order has changed.\nDo you want to save the changes before closing?",
               chinese ? "加工单输入" : "Order entry", MB_YESNOCANCEL | MB_ICONQUESTION);
  }
  Speak(false);
  TTempFolder folder("shot");
  fs::path dir = folder.GetName();
  fs::create_directory(dir / "Backups");
  for (const char* name : {"orders.txt", "notes.txt", "summary.csv"}) std::ofstream(dir / name) << "x";
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(dir.string());
  dialog.SetFilter("Text files (*.txt)|*.txt|All files (*.*)|*.*");
  Script->Answer([&](HWND dlg) {
    // The temporary folder's name, shown after "Look in:", is random.
    POINT client{0, 0};
    ClientToScreen(dlg, &client);
    RECT frame;
    GetWindowRect(dlg, &frame);
    RECT folderName{92, 10, 412, 26};
    OffsetRect(folderName, client.X - frame.Left, client.Y - frame.Top);
    EXPECT_TRUE(MatchesReference(dlg, "vcl-opendialog.png", {folderName}));
    InjectKeyPress(VK_ESCAPE);
  });
  dialog.Execute();
}
