#pragma once
// Prepared pages over the small design of TReportDesignTest, whose data band "MasterData1" holds
// the text object "Memo1", written by the report's engine, which places nothing and is in its
// final pass unless a test says otherwise. Markup shows an element of the document as it is written.

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/Streams.h"
#include "report/qelPreviewPages.h"
#include "ReportEngineTestSupport.h"

inline String Markup(TqelXMLItem* Item) {
  TStringStream stream;
  {
    TqelXMLWriter writer(&stream, nullptr);
    writer.WriteItem(Item);
  }
  return stream.GetDataString();
}

class TPreviewPagesTest : public TReportDesignTest {
protected:
  void SetUp() override {
    TReportDesignTest::SetUp();
    band->SetBounds(0, 20, 700, 30);
    memo = new TqelMemoView(band);
    memo->SetName("Memo1");
    memo->SetBounds(10, 0, 200, 20);
    pages = std::make_unique<TqelPreviewPages>(report.get());
    engine = TestEngineOf(report.get());
    engine->SetFinalPass(true);
    pages->SetEngine(engine);
  }
  void TearDown() override {
    pages.reset();
    TReportDesignTest::TearDown();
  }

  // The memo printed with Text, the band holding it appended.
  void AppendBand(const WideString& Text) {
    memo->GetMemo()->SetText(Text);
    pages->AppendObject(band);
  }
  TqelXMLItem* Element(const String& Name) { return pages->GetDocument()->GetRoot()->ChildByName(Name); }
  String PagesMarkup() { return Markup(Element("previewpages")); }

  TqelMemoView* memo = nullptr;
  std::unique_ptr<TqelPreviewPages> pages;
  TTestEngine* engine = nullptr;
};
