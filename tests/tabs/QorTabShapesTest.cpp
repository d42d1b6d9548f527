// Tab sizes, outlines of the five shapes, the mapping onto the four sides and tab regions.

#include <gtest/gtest.h>

#include "controls/tabs/QorTabShapes.h"
#include "platform/testing/TestExpect.h"

namespace {

TEST(QorTabShapes, OuterSizesOfTheFiveShapes) {
  struct Case {
    TQorTabStyle Style;
    TQorTabOrientation Orientation;
    bool VerticalText;
    Integer TabHeight;
    TSize Expected;
  };
  const TSize content{40, 13};
  for (Case c : {
           // overlap (13 + 6) div 2 = 9: 2*9 + 40 + 6 + 0
           Case{tsSingleSlant, toTop, false, 0, {64, 19}},
           Case{tsBackSlant, toBottom, false, 10, {69, 19}},  // + TabHeight div 2
           Case{tsSingleSlant, toLeft, false, 0, {46, 2 * 23 + 13 + 6}},
           Case{tsDoubleSlant, toTop, false, 0, {2 * 15 + 46, 19}},
           Case{tsDoubleSlant, toRight, false, 4, {46, 2 * 42 + 19 + 4}},
           Case{tsCutCorner, toTop, false, 0, {40 + 12 + 8, 20}},
           Case{tsCutCorner, toLeft, false, 0, {40 + 6 + 7, 23}},
           Case{tsCutCorner, toTop, true, 0, {50, 13 + 6 + 7}},
           Case{tsCutCorner, toRight, true, 0, {47, 13 + 12 + 8}},
           Case{tsRoundCorners, toBottom, false, 0, {56, 19}},
           Case{tsRoundCorners, toLeft, true, 0, {46, 29}},
       }) {
    TQorTabShapeMetrics m;
    m.Style = c.Style;
    m.Orientation = c.Orientation;
    m.VerticalText = c.VerticalText;
    m.TabHeight = c.TabHeight;
    TSize s = TabOuterSize(m, content);
    EXPECT_EQ(s.cx, c.Expected.cx) << c.Style << "/" << c.Orientation << "/" << c.VerticalText;
    EXPECT_EQ(s.cy, c.Expected.cy) << c.Style << "/" << c.Orientation << "/" << c.VerticalText;
  }
  TQorTabShapeMetrics cut;
  cut.Style = tsCutCorner;
  cut.TabOverlap = 3;
  EXPECT_EQ(TabOverlapFor(cut, 19), 3) << "cut and round corners overlap by TabOverlap";
}

TEST(QorTabShapes, OutlinesRunFromBottomLeftToBottomRight) {
  const TRect r(10, 0, 70, 19);  // H = 19
  struct Case {
    TQorTabStyle Style;
    bool Soft;
    std::vector<TPoint> Points;
  };
  for (const Case& c : std::vector<Case>{
           {tsSingleSlant, false, {{10, 19}, {10, 2}, {12, 0}, {51, 0}, {70, 19}}},
           {tsSingleSlant, true, {{10, 19}, {10, 2}, {12, 0}, {47, 0}, {53, 2}, {70, 19}}},
           {tsDoubleSlant, false, {{10, 19}, {29, 0}, {51, 0}, {70, 19}}},
           {tsDoubleSlant, true, {{10, 19}, {27, 2}, {33, 0}, {47, 0}, {53, 2}, {70, 19}}},
           {tsCutCorner, false, {{10, 19}, {10, 0}, {64, 0}, {70, 6}, {70, 19}}},
           {tsRoundCorners, false, {{10, 19}, {10, 2}, {12, 0}, {68, 0}, {70, 2}, {70, 19}}},
           {tsBackSlant, false, {{10, 19}, {29, 0}, {68, 0}, {70, 2}, {70, 19}}},
           {tsBackSlant, true, {{10, 19}, {27, 2}, {33, 0}, {68, 0}, {70, 2}, {70, 19}}},
       }) {
    std::vector<TPoint> points = TabShapePoints(c.Style, c.Soft, r, 6);
    EXPECT_EQ(points, c.Points) << c.Style << "/" << c.Soft;
    EXPECT_NO_THROW(CheckTabShapePoints(c.Style, c.Soft, points.size()));
  }
  EXPECT_NO_THROW(CheckTabShapePoints(tsCutCorner, true, 5)) << "soft corners do not cut";
  EXPECT_RAISES(CheckTabShapePoints(tsDoubleSlant, false, 5), EInvalidOperation,
                "Incorrect number of points in tab shape");
}

TEST(QorTabShapes, LayoutSpaceMapsOntoEachSideAndSequence) {
  const TRect area(0, 0, 200, 40);
  const TPoint p(30, 5);
  struct Case {
    TQorTabOrientation Orientation;
    TQorTabSequence Sequence;
    TPoint Expected;
  };
  for (Case c : {Case{toTop, tsStandard, {30 - 7, 5}}, Case{toTop, tsReverse, {230 - 7, 5}},
                 Case{toBottom, tsStandard, {23, 35}}, Case{toBottom, tsReverse, {223, 35}},
                 Case{toLeft, tsStandard, {5, 40 + 7 - 30}}, Case{toLeft, tsReverse, {5, 7 - 30}},
                 Case{toRight, tsStandard, {195, 30 - 7}}, Case{toRight, tsReverse, {195, 63}}}) {
    EXPECT_EQ(MapTabPoint(c.Orientation, c.Sequence, area, 7, p), c.Expected) << c.Orientation << "/" << c.Sequence;
  }
}

TEST(QorTabShapes, RegionsHoldTheOutlineAndRefuseTooFewPoints) {
  HRGN r = CreateTabRegion(TabShapePoints(tsDoubleSlant, false, TRect(0, 0, 60, 20), 6));
  EXPECT_TRUE(PtInRegion(r, 30, 10));
  EXPECT_FALSE(PtInRegion(r, 2, 2)) << "outside the slant";
  DeleteObject(r);
  EXPECT_RAISES(CreateTabRegion({{0, 0}, {5, 5}}), EInvalidOperation, "Error creating region");
}

}  // namespace
