// The print dialog through a person's input, over the tests' print server with its two queues:
// the default "velmora" (A4, Letter, A3) and "office" (A4 and Letter).

#include "platform/rtl/Files.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestLocale.h"
#include "platform/testing/vcl/TestDialogs.h"
#include "report/qelPrintDialog.h"
#include "PrintTestSupport.h"

namespace {

class qelPrintDialogTest : public TPrintTest {
protected:
  void SetUp() override {
    TPrintTest::SetUp();
    if (IsSkipped()) return;
    MakePages(3);
    Options()->SetShowDialog(true);
  }
  TqelPrintOptions* Options() { return report->GetPrintOptions(); }
  // Prints through the dialog; Act works in it.
  bool PrintThroughDialog(const std::function<void(TqelPrintDialog*)>& Act) {
    script.Answer([&](HWND dialog) {
      auto* form = dynamic_cast<TqelPrintDialog*>(TWinControl::FindControl(dialog));
      ASSERT_NE(form, nullptr);
      Act(form);
    });
    return pages->Print();
  }
  static void ClickOn(TControl* Control) {
    auto* window = dynamic_cast<TWinControl*>(Control);
    Click(window ? window->GetHandle() : Control->GetParent()->GetHandle(), 5, 5);
  }
  // Chooses an item of a drop-down list by keys, as a person would.
  static void Choose(TComboBox* List, Integer Index) {
    List->SetFocus();
    PressKey(VK_HOME);
    for (Integer i = 0; i < Index; ++i) PressKey(VK_DOWN);
  }
  static std::vector<String> Items(TComboBox* List) {
    std::vector<String> items;
    for (Integer i = 0; i < List->GetItems()->GetCount(); ++i) items.push_back(List->GetItems()->Get(i));
    return items;
  }
  static Integer CurrentPrinter() { return ReportPrinters()->GetSelectedIndex(); }

  TDialogScript script;
};

using Strings = std::vector<String>;

TEST_F(qelPrintDialogTest, ItShowsTheTextsListsAndPrinterAndCancelPrintsNothing) {
  EXPECT_FALSE(PrintThroughDialog([](TqelPrintDialog* form) {
    EXPECT_EQ(form->GetCaption(), "Print");
    EXPECT_EQ(form->OtherGB->GetCaption(), "Other") << "the table's \"!Other\" without its mark";
    EXPECT_EQ(form->OrderL->GetCaption(), "Order");
    EXPECT_EQ(form->PagSizeL->GetCaption(), "Print on sheet");
    EXPECT_EQ(Items(form->PrintersCB), (Strings{"office", "velmora"}));
    EXPECT_EQ(form->PrintersCB->GetItemIndex(), 1);
    EXPECT_EQ(form->GetSavedPrinterIndex(), 1);
    EXPECT_EQ(form->WhereL1->GetCaption(), "file://" + CupsServer::Instance().Output().string());
    EXPECT_EQ(Items(form->OrderCB), (Strings{"Direct (1-9)", "Reverse (9-1)"}));
    EXPECT_EQ(Items(form->PrintPagesCB), (Strings{"All pages", "Odd pages", "Even pages"}));
    EXPECT_EQ(Items(form->DuplexCB), (Strings{"Default", "Vertical", "Horizontal", "Simplex"}));
    EXPECT_EQ(Items(form->PrintModeCB), (Strings{"Default", "Split big pages", "Join small pages", "Scale"}));
    EXPECT_EQ(Items(form->PagPageSizeCB), (Strings{"Default", "A4", "Letter", "A3"})) << "no custom size";
    EXPECT_FALSE(form->PagPageSizeCB->GetEnabled());
    EXPECT_TRUE(form->AllRB->GetChecked());
    EXPECT_TRUE(form->CollateCB->GetChecked());
    EXPECT_EQ(form->CopiesE->GetText(), "1");
    ClickOn(form->CancelB);
  }));
  EXPECT_EQ(pages->GetCopyNumber(), 0);
  EXPECT_TRUE(script.GetFailures().empty());
}

TEST_F(qelPrintDialogTest, AProgramReadingRightToLeftGetsItMirrored) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  Application->SetBiDiMode(bdRightToLeft);
  auto leftToRight = Finally([] { Application->SetBiDiMode(bdLeftToRight); });
  EXPECT_FALSE(PrintThroughDialog([](TqelPrintDialog* form) {
    EXPECT_TRUE(form->UseRightToLeftReading());
    // OK stood at 276 of 441 and 75 wide; Cancel is found where it is now.
    EXPECT_EQ(form->OkB->GetLeft(), 441 - 276 - 75);
    EXPECT_TRUE(form->CollateCB->UseRightToLeftReading());
    ClickOn(form->CancelB);
  }));
  EXPECT_EQ(pages->GetCopyNumber(), 0);
}

// The printer and print-mode lists draw their items: their fields are as high as the form gives
// their items (34 for the two-line print modes), and the boxes three pixels more on each side.
TEST_F(qelPrintDialogTest, ItsOwnerDrawnListsAreAsHighAsTheirItems) {
  EXPECT_FALSE(PrintThroughDialog([](TqelPrintDialog* form) {
    for (TComboBox* list : {form->PrintersCB, form->PrintModeCB}) {
      SCOPED_TRACE(list->GetName());
      const Integer itemHeight = list->GetItemHeight();
      EXPECT_EQ(SendMessage(list->GetHandle(), CB_GETITEMHEIGHT, WPARAM(-1), 0), itemHeight);
      EXPECT_EQ(list->GetHeight(), itemHeight + 6);
    }
    EXPECT_EQ(form->PrintModeCB->GetItemHeight(), 34);
    ClickOn(form->CancelB);
  }));
}

TEST_F(qelPrintDialogTest, CancelAfterChoosingAnotherPrinterGivesTheFirstOneBack) {
  EXPECT_FALSE(PrintThroughDialog([](TqelPrintDialog* form) {
    Choose(form->PrintersCB, 0);
    EXPECT_EQ(CurrentPrinter(), 0) << "the choice is the printer layer's at once";
    EXPECT_EQ(form->WhereL1->GetCaption(),
              "file://" + (CupsServer::Instance().Folder() / "out" / "office.out").string());
    EXPECT_EQ(Items(form->PagPageSizeCB), (Strings{"Default", "A4", "Letter"}));
    ClickOn(form->CancelB);
  }));
  EXPECT_EQ(CurrentPrinter(), 1);
}

TEST_F(qelPrintDialogTest, ItOpensWithTheOptionsOfTheReport) {
  Options()->SetPageNumbers("1,3,5-12");
  Options()->SetCopies(4);
  Options()->SetCollate(false);
  Options()->SetReverse(true);
  Options()->SetPrintPages(ppEven);
  Options()->SetPrintMode(pmSplit);
  Options()->SetPrintOnSheet(8);
  PrintThroughDialog([](TqelPrintDialog* form) {
    EXPECT_TRUE(form->PageNumbersRB->GetChecked());
    EXPECT_EQ(form->PageNumbersE->GetText(), "1,3,5-12");
    EXPECT_EQ(form->CopiesE->GetText(), "4");
    EXPECT_FALSE(form->CollateCB->GetChecked());
    EXPECT_EQ(form->OrderCB->GetItemIndex(), 1);
    EXPECT_EQ(form->PrintPagesCB->GetItemIndex(), 2);
    EXPECT_EQ(form->PrintModeCB->GetItemIndex(), 1);
    EXPECT_TRUE(form->PagPageSizeCB->GetEnabled());
    EXPECT_EQ(form->PagPageSizeCB->GetText(), "A3");
    ClickOn(form->CancelB);
  });
}

TEST_F(qelPrintDialogTest, TheModeDecidesTheSheetAndAPrinterWithoutTheSheetGoesBackToDefault) {
  PrintThroughDialog([](TqelPrintDialog* form) {
    Choose(form->PrintModeCB, 1);
    EXPECT_TRUE(form->PagPageSizeCB->GetEnabled());
    EXPECT_EQ(form->PagPageSizeCB->GetText(), "A4") << "a sheet mode on Default takes A4";
    Choose(form->PrintModeCB, 0);
    EXPECT_FALSE(form->PagPageSizeCB->GetEnabled());
    EXPECT_EQ(form->PagPageSizeCB->GetItemIndex(), 0);
    Choose(form->PrintModeCB, 3);
    Choose(form->PagPageSizeCB, 2);
    EXPECT_EQ(form->PagPageSizeCB->GetText(), "Letter");
    Choose(form->PrintersCB, 0);
    EXPECT_EQ(form->PagPageSizeCB->GetText(), "Letter") << "the other printer has it too";
    Choose(form->PrintersCB, 1);
    Choose(form->PagPageSizeCB, 3);
    EXPECT_EQ(form->PagPageSizeCB->GetText(), "A3");
    Choose(form->PrintersCB, 0);
    EXPECT_EQ(form->PagPageSizeCB->GetItemIndex(), 0) << "office has no A3";
    ClickOn(form->CancelB);
  });
  EXPECT_EQ(CurrentPrinter(), 1);
}

TEST_F(qelPrintDialogTest, OkPrintsWithWhatWasChosenForThisRunOnly) {
  EXPECT_TRUE(PrintThroughDialog([](TqelPrintDialog* form) {
    ClickOn(form->PageNumbersE);
    EXPECT_TRUE(form->PageNumbersRB->GetChecked()) << "entering the pages box chooses it";
    TypeText("2-");
    ClickOn(form->CopiesE);
    PressKey(VK_END);
    PressKey(VK_BACK);
    TypeText("x2");  // the letter does not go in
    EXPECT_EQ(form->CopiesE->GetText(), "2");
    ClickOn(form->CollateCB);
    EXPECT_FALSE(form->CollateCB->GetChecked());
    Choose(form->OrderCB, 1);
    ClickOn(form->OkB);
  }));
  EXPECT_EQ(ReadPdfPages(CupsServer::Instance().TakeOutput()).size(), 2u);
  const std::vector<std::string> jobs = CupsServer::Instance().TakeJobs();
  EXPECT_EQ(jobs, std::vector<std::string>{"|2|iso_a4_210x297mm|one-sided"});
  EXPECT_EQ(Options()->GetCopies(), 1) << "the report's options are as they were";
  EXPECT_EQ(Options()->GetPageNumbers(), "");
  EXPECT_TRUE(Options()->IsCollate());
}

// A person who types pages the report does not have gets an error, not the whole report.
TEST_F(qelPrintDialogTest, TypedPagesThatAreNotInTheReportPrintNothing) {
  EXPECT_RAISES(PrintThroughDialog([](TqelPrintDialog* form) {
                  ClickOn(form->PageNumbersE);
                  TypeText("5-9");
                  ClickOn(form->OkB);
                }),
                Exception, "The page numbers \"5-9\" select none of the 3 pages");
  EXPECT_FALSE(ReportPrinters()->CurrentPrinter()->IsPrinting());
  EXPECT_EQ(Options()->GetPageNumbers(), "") << "the report's options are as they were";
  EXPECT_TRUE(script.GetFailures().empty());
  // The next print is not disturbed and sends only its own page.
  Options()->SetShowDialog(false);
  Options()->SetPageNumbers("2");
  EXPECT_TRUE(pages->Print());
  EXPECT_EQ(ReadPdfPages(CupsServer::Instance().TakeOutput()).size(), 1u);
  EXPECT_EQ(CupsServer::Instance().TakeJobs().size(), 1u);
}

// Without a preview no page is the current one: "Current page" prints the first, as the
// current-page export does, instead of nothing.
TEST_F(qelPrintDialogTest, CurrentPageWithoutAPreviewPrintsTheFirst) {
  ASSERT_EQ(report->GetPreview(), nullptr);
  EXPECT_TRUE(PrintThroughDialog([](TqelPrintDialog* form) {
    ClickOn(form->CurPageRB);
    ClickOn(form->OkB);
  }));
  const PdfFacts printed = Received();
  EXPECT_EQ(printed.pages, 1);
  EXPECT_NE(printed.mappedCharacters.find(U'1'), std::u32string::npos);
  EXPECT_TRUE(script.GetFailures().empty());
}

TEST_F(qelPrintDialogTest, PrintToFileWritesThePagesToTheNameGivenWithTheExtensionPrn) {
  TTempFolder folder;
  script.Answer([&](HWND dialog) {
    auto* form = dynamic_cast<TqelPrintDialog*>(TWinControl::FindControl(dialog));
    ClickOn(form->FileCB);
    ClickOn(form->OkB);
  });
  script.FillFileDialog(folder.Path("orders.pdf"));
  EXPECT_TRUE(pages->Print());
  const String file = folder.Path("orders.prn");
  EXPECT_EQ(ReportPrinters()->CurrentPrinter()->GetOutputFile(), file);
  EXPECT_EQ(ReadPdfPages(ReadBytes(file)).size(), 3u);
  EXPECT_TRUE(script.GetFailures().empty());
}

TEST_F(qelPrintDialogTest, CancellingTheFileDialogPrintsNothingAndKeepsTheChosenPrinter) {
  script.Answer([&](HWND dialog) {
    auto* form = dynamic_cast<TqelPrintDialog*>(TWinControl::FindControl(dialog));
    Choose(form->PrintersCB, 0);
    ClickOn(form->FileCB);
    Choose(form->OrderCB, 1);
    ClickOn(form->OkB);
  });
  script.CancelNextDialog();
  EXPECT_FALSE(pages->Print());
  EXPECT_EQ(CurrentPrinter(), 0) << "office stays chosen";
  EXPECT_FALSE(Options()->IsReverse());
  EXPECT_TRUE(script.GetFailures().empty());
}

TEST_F(qelPrintDialogTest, ACopiesTextThatIsNoNumberKeepsTheDialogOpen) {
  static TqelPrintDialog* shown = nullptr;
  static std::vector<String> boxes;
  script.Answer([&](HWND dialog) {
    shown = dynamic_cast<TqelPrintDialog*>(TWinControl::FindControl(dialog));
    ClickOn(shown->CopiesE);
    PressKey(VK_END);
    PressKey(VK_BACK);
    EXPECT_EQ(shown->CopiesE->GetText(), "");
    ClickOn(shown->OkB);
  });
  // The error is told while the dialog stays open; the person then cancels it.
  const TMessageBoxProc saved = MessageBoxProc;
  MessageBoxProc = [](const String& Text, const String&, UINT Flags) {
    boxes.push_back(Text);
    EXPECT_TRUE(shown->GetVisible());
    PostMessage(shown->CancelB->GetHandle(), BM_CLICK, 0, 0);
    return DefaultMessageBoxAnswer(Flags);
  };
  EXPECT_FALSE(pages->Print());
  MessageBoxProc = saved;
  EXPECT_EQ(boxes, std::vector<String>{"'' is not a valid integer value."});
  EXPECT_EQ(Options()->GetCopies(), 1);
  EXPECT_TRUE(script.GetFailures().empty());
}

}  // namespace
