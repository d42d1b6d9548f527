#pragma once
// The main window's navigation bar as its form description sets it, on a form whose published
// methods record the clicks, in a headless window backend with a virtual clock.

#include <gtest/gtest.h>

#include <memory>

#include "controls/navbar/Zembar.h"
#include "platform/classes/Filer.h"
#include "platform/testing/TestFixtures.h"
#include "platform/vcl/Forms.h"

class TNavbarTestForm : public TForm {
  VCL_DECLARE_CLASS(TNavbarTestForm, TForm)
public:
  explicit TNavbarTestForm(TComponent* AOwner) : TForm(AOwner, CreateNewTag{}) {}
  static void DescribePublished(TPublishedInfo& P);
  TZembar* Zembar1 = nullptr;
  TImageList* ImageList1 = nullptr;
  std::vector<String> Clicks;
  void Zembar1Headers0Buttons0Click(TObject*) { Clicks.push_back("基础设置"); }
  void Zembar1Headers0Buttons1Click(TObject*) { Clicks.push_back("员工设置"); }
  void Zembar1Headers1Buttons0Click(TObject*) { Clicks.push_back("加工单"); }
  void Zembar1Headers1Buttons1Click(TObject*) { Clicks.push_back("选择查询"); }
  void Zembar1Headers1Buttons2Click(TObject*) { Clicks.push_back("到货查询"); }
  // The close header's drawing events, as a description assigns them.
  std::vector<String> CloseHeaderDraws;
  void Zembar1DrawCloseHeader(TObject*, TCanvas*, TRect) { CloseHeaderDraws.push_back("draw"); }
  void Zembar1AfterDrawCloseHeader(TObject*, TCanvas*, TRect) { CloseHeaderDraws.push_back("after"); }
  // The caption editor window's context menu, as a description assigns it.
  std::vector<TObject*> EditorPopups;
  void Zembar1EditorPopup(TObject* Sender, TPoint, bool& Handled) {
    EditorPopups.push_back(Sender);
    Handled = true;
  }
};

// The bar of the main window: two headers, their buttons with images and click handlers, the
// second header open.
extern const char* const kMainWindowBar;
// That description read onto a new form of Owner (not shown), with the bar's images.
TNavbarTestForm* MakeMainWindowBarForm(TComponent* Owner);

class NavbarTest : public THeadlessTest {
protected:
  std::unique_ptr<TApplication> App;
  TNavbarTestForm* Form = nullptr;

  void SetUp() override;
  void TearDown() override;
  // Reads the main window's description onto a new form (not shown).
  TZembar* MainWindowBar();
  void ShowForm(Integer Height = 420);
  // Moves to, presses and releases the left button at a client point of the bar.
  void ClickBar(TZembar* Bar, TPoint P);
  // Keys and the wheel go through the application's loop, which turns unwanted characters into
  // accelerators of the form's controls.
  void AppKey(int vk, bool alt = false);
  void AppWheel(int delta);
  // The main window's bar in the explorer view, both headers open, shown.
  TZembar* BothHeadersOpen();
  // The main window's bar shown with hints on, the mouse resting on its "选择查询" button, which
  // has that hint.
  TZembar* HintedButtonUnderTheMouse();
  // Whether the application's hint window is showing.
  bool IsHintShown() const;
  // The captions of a header's buttons in order.
  static std::vector<String> Captions(TfepHeader* H);
  // The centre of a rectangle.
  static TPoint Centre(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
};
