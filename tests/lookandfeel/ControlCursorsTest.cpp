#include <gtest/gtest.h>

#include <set>

#include "lookandfeel/qvControls.h"
#include "platform/windows/WindowBackend.h"
#include "tests/lookandfeel/QvFormTest.h"

namespace {

using QvControlCursorsTest = QvFormTest;

// The program's cursor pictures (resources/cursors) are in the screen's table once a control is
// made, each a 32 x 32 picture of its own with its hot spot where the picture points.
TEST_F(QvControlCursorsTest, TheScreenCursorsComeFromTheProgramsResources) {
  new TqvControl(Form);
  const struct {
    Integer Index;
    POINT HotSpot;
  } cases[] = {{2100, {0, 0}},   {2101, {15, 15}}, {2102, {15, 15}}, {2103, {15, 15}}, {2104, {15, 15}},
               {2105, {15, 15}}, {2106, {15, 15}}, {2107, {15, 15}}, {2108, {0, 0}},   {2109, {15, 15}},
               {2110, {15, 15}}, {2111, {0, 0}},   {2112, {15, 15}}, {2113, {0, 0}}};
  std::set<HCURSOR> distinct;
  for (const auto& c : cases) {
    const HCURSOR cursor = Screen->GetCursors(c.Index);
    TCursorImage image;
    ASSERT_TRUE(GetCursorImage(cursor, &image)) << c.Index;
    EXPECT_EQ(image.Width, 32) << c.Index;
    EXPECT_EQ(image.Height, 32) << c.Index;
    EXPECT_EQ(image.HotSpot, c.HotSpot) << c.Index;
    distinct.insert(cursor);
  }
  EXPECT_EQ(distinct.size(), std::size(cases));
  EXPECT_EQ(Screen->GetCursors(-2099), LoadCursor(nullptr, IDC_HAND));
}

}  // namespace
