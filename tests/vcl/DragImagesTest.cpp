// Drag images: the image of a class-library drag follows the mouse over controls that display it,
// lets the mouse through, is hidden while a window paints and goes when the drag ends.

#include "tests/vcl/VclFixture.h"

// A drag source with one 16 x 16 lime image whose top-left 4 x 4 corner is masked out (white).
class TImagePanel : public TTestPanel {
  VCL_DECLARE_CLASS(TImagePanel, TTestPanel)
public:
  explicit TImagePanel(TComponent* AOwner) : TTestPanel(AOwner), images_(std::make_unique<TDragImageList>(nullptr)) {
    TBitmap bmp;
    bmp.SetSize(16, 16);
    bmp.GetCanvas()->GetBrush()->SetColor(clLime);
    bmp.GetCanvas()->FillRect(Rect(0, 0, 16, 16));
    bmp.GetCanvas()->GetBrush()->SetColor(clWhite);
    bmp.GetCanvas()->FillRect(Rect(0, 0, 4, 4));
    images_->AddMasked(&bmp, clWhite);
    images_->SetDragImage(0, 8, 8);
  }
  TDragImageList* Images() const { return images_.get(); }

protected:
  TDragImageList* GetDragImages() override { return images_.get(); }

private:
  std::unique_ptr<TDragImageList> images_;
};
VCL_IMPLEMENT_CLASS(TImagePanel)

// Whether the drag image was on the screen each time this panel painted.
class TPaintRecorder : public TTestPanel {
  VCL_DECLARE_CLASS(TPaintRecorder, TTestPanel)
public:
  using TTestPanel::TTestPanel;
  std::vector<bool> ImageShownWhilePainting;

protected:
  void Paint() override {
    HWND image = FindWindow("VelmoraDragImage", "");
    ImageShownWhilePainting.push_back(image && IsWindowVisible(image));
    TTestPanel::Paint();
  }
};
VCL_IMPLEMENT_CLASS(TPaintRecorder)

class DragImagesTest : public VclTest {
protected:
  TForm* Form = nullptr;
  TImagePanel* Source = nullptr;
  TPaintRecorder* Target = nullptr;
  std::vector<String> Log;

  void SetUp() override {
    VclTest::SetUp();
    Form = TForm::CreateNew(App.get());
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 300, 200);
    Source = new TImagePanel(Form);
    Source->SetBounds(10, 10, 100, 100);
    Source->SetParent(Form);
    Source->SetDragMode(dmAutomatic);
    Target = new TPaintRecorder(Form);
    Target->SetBounds(150, 10, 100, 100);
    Target->SetParent(Form);
    Target->SetControlStyle(Target->GetControlStyle() << csDisplayDragImage);
    Target->SetOnDragOver(TDragOverEvent::FromFunction(
        [](TObject*, TObject*, Integer, Integer, TDragState, bool& Accept) { Accept = true; }));
    Target->SetOnDragDrop(
        TDragDropEvent::FromFunction([this](TObject*, TObject*, Integer X, Integer Y) { Log.push_back("drop"); }));
    Form->Show();
    Pump();
  }
  static HWND ImageWindow() { return FindWindow("VelmoraDragImage", ""); }
  static RECT WindowRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
  }
  void MoveMouse(const TPoint& p) {
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    Pump();
  }
  void Press(const TPoint& p) {
    MoveMouse(p);
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    Pump();
  }
};

TEST_F(DragImagesTest, TheImageFollowsTheMouseOverControlsThatDisplayIt) {
  TPoint from = At(Source, 20, 20);
  Press(from);
  EXPECT_EQ(ImageWindow(), nullptr);  // not dragging until the mouse leaves the threshold
  MoveMouse({from.X + 10, from.Y});
  ASSERT_NE(ImageWindow(), nullptr);
  EXPECT_FALSE(IsWindowVisible(ImageWindow()));  // the source does not display drag images

  TPoint over = At(Target, 30, 40);
  MoveMouse(over);
  HWND image = ImageWindow();
  ASSERT_TRUE(IsWindowVisible(image));
  RECT r = WindowRect(image);
  EXPECT_EQ(r.Left, over.X - 8);
  EXPECT_EQ(r.Top, over.Y - 8);
  EXPECT_EQ(r.Right - r.Left, 16);
  EXPECT_EQ(WindowFromPoint(POINT{over.X, over.Y}), Target->GetHandle());  // the mouse goes through
  EXPECT_NE(GetActiveWindow(), image);
  FlushWindowSurfaces();
  TPixelBuffer p = GetBitmapPixels(GetWindowSurface(image));
  EXPECT_EQ(p.Bits[10 * size_t(p.Stride) + 10] & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(p.Bits[10 * size_t(p.Stride) + 10] >> 24, 0xFFu);
  EXPECT_EQ(p.Bits[1 * size_t(p.Stride) + 1] >> 24, 0u);  // the masked corner is see-through

  MoveMouse({over.X + 5, over.Y + 3});
  r = WindowRect(image);
  EXPECT_EQ(r.Left, over.X + 5 - 8);
  EXPECT_EQ(r.Top, over.Y + 3 - 8);

  InjectMouse(over.X + 5, over.Y + 3, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(Log, (std::vector<String>{"drop"}));
  EXPECT_EQ(ImageWindow(), nullptr);
  EXPECT_FALSE(Source->Images()->GetDragging());
}

TEST_F(DragImagesTest, TheImageIsHiddenWhileATargetPaintsAndGoesWithACancelledDrag) {
  TPoint from = At(Source, 20, 20);
  Press(from);
  TPoint over = At(Target, 30, 40);
  MoveMouse({from.X + 10, from.Y});
  MoveMouse(over);
  ASSERT_TRUE(IsWindowVisible(ImageWindow()));
  Target->ImageShownWhilePainting.clear();
  Target->Repaint();
  EXPECT_EQ(Target->ImageShownWhilePainting, (std::vector<bool>{false}));
  EXPECT_TRUE(IsWindowVisible(ImageWindow()));  // back once the paint is done

  // What a control that paints itself during a drag calls.
  DragObject()->HideDragImage();
  EXPECT_FALSE(IsWindowVisible(ImageWindow()));
  DragObject()->ShowDragImage();
  EXPECT_TRUE(IsWindowVisible(ImageWindow()));

  Key(VK_ESCAPE);
  EXPECT_EQ(DragObject(), nullptr);
  EXPECT_EQ(ImageWindow(), nullptr);
  EXPECT_TRUE(Log.empty());
}

TEST_F(DragImagesTest, ADragImageNeedsAnImageOfTheList) {
  TDragImageList empty(nullptr);
  EXPECT_FALSE(empty.SetDragImage(0, 0, 0));
  EXPECT_FALSE(empty.BeginDrag(nullptr, 10, 10));
  EXPECT_FALSE(empty.GetDragging());
  EXPECT_FALSE(Source->Images()->SetDragImage(1, 0, 0));
  EXPECT_EQ(Source->Images()->GetHotSpot(), (TPoint{8, 8}));
  // Dragged by a list relative to a window: the hot spot goes to that window's client point.
  ASSERT_TRUE(Source->Images()->BeginDrag(Target->GetHandle(), 5, 6));
  TPoint at = At(Target, 5, 6);
  RECT r = WindowRect(FindWindow("VelmoraDragImage", ""));
  EXPECT_EQ(r.Left, at.X - 8);
  EXPECT_EQ(r.Top, at.Y - 8);
  EXPECT_TRUE(Source->Images()->EndDrag());
  EXPECT_FALSE(Source->Images()->EndDrag());
}
