// Colour lines (position by style, grabbing, dragging within the axis, drawing with and without a
// label) and colour bands (their rectangle, dragging, edges and transparency) on a laid-out chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/RecordingCanvas.h"
#include "tests/chartcontrol/ChartFixture.h"
#include "tests/support/SeededRandom.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/procs/FiniteRange.h"
#include "zelgraph/tools/Annotation.h"
#include "zelgraph/tools/ColorLine.h"

namespace zel::testing {
namespace {

using TMB = TMouseButton;
// Moves during drags pass this state, so each move reads as one made with the left button held
// down, even when the press and release use another button.
constexpr TShiftState LeftDown{TShiftStateItem::ssLeft};

// Fixes the bottom axis at 0 .. 10 and paints into a recording canvas, so tests can look up the
// primitives a tool drew and aim presses at the pixels of axis values.
class ColorToolFixture : public ChartFixture {
 protected:
  void SetUp() override {
    ChartFixture::SetUp();
    Bottom = Chart->GetBottomAxis();
    Bottom->SetMinMax(0, 10);
    // The first paint lays out the chart, so CalcPosValue, IStartPos, IEndPos and GetChartRect
    // give real pixels before any test reads them.
    PaintRecorded();
  }
  void PaintRecorded() {
    Chart->GetCanvas()->SetUseBuffer(false);
    // Records from earlier paints are dropped, so each check sees only the primitives of the
    // latest paint.
    Canvas.ClearRecords();
    Chart->SetBounds(0, 0, static_cast<float>(Width), static_cast<float>(Height));
    Chart->Draw(&Canvas, TRectF(0, 0, static_cast<float>(Width), static_cast<float>(Height)));
  }
  // Pixel column of a bottom-axis value; presses and line lookups aim at Px of a tool's value, so
  // they follow zooming and inversion once a paint has laid the axis out again.
  float Px(double V) const { return float(Bottom->CalcPosValue(V)); }
  // Halfway between the chart rectangle's top and bottom, so presses land inside a vertical line's
  // span and away from the axes.
  float MidY() const { return (Chart->GetChartRect().Top + Chart->GetChartRect().Bottom) / 2; }
  // Vertical lines drawn at pixel column X, in drawing order.
  std::vector<TCanvasRecord> LinesAt(float X, TAlphaColor Color) const {
    std::vector<TCanvasRecord> Result;
    // Keeps two-point segments whose ends both lie within one pixel of X and whose Y values
    // differ: vertical lines only. A line split around its label gives two records here.
    for (const TCanvasRecord& R : Canvas.RecordsOf(TRecordKind::DrawLine))
      if (R.Color == Color && R.Points.size() == 2 && std::abs(R.Points[0].X - X) <= 1 &&
          std::abs(R.Points[1].X - X) <= 1 && R.Points[0].Y != R.Points[1].Y)
        Result.push_back(R);
    return Result;
  }
  // Every filled rectangle in the given colour; a band's fill is found this way.
  std::vector<TCanvasRecord> FillsOf(TAlphaColor Color) const {
    std::vector<TCanvasRecord> Result;
    for (const TCanvasRecord& R : Canvas.RecordsOf(TRecordKind::FillRect))
      if (R.Color == Color) Result.push_back(R);
    return Result;
  }

  // Holds every primitive drawn since the last PaintRecorded, in drawing order; GetRecords indexes
  // are compared with the counts TMarkTool notes.
  TRecordingCanvas Canvas{400, 300};
  TChartAxis* Bottom = nullptr;
};

// A colour line on the bottom axis whose pen colour lets LinesAt pick out its segments from the
// chart's other lines.
class ColorLineTest : public ColorToolFixture {
 protected:
  void SetUp() override {
    ColorToolFixture::SetUp();
    Line = Create<TColorLineTool>(Chart);
    Line->SetAxis(Bottom);
    Line->GetPen()->SetColor(LineColor);
  }
  // Press, one move and release, all at MidY. The button goes to the press and release only, so a
  // right-button drag still moves with the left held.
  void DragLine(float FromX, float ToX, TMB Button = TMB::mbLeft) {
    Chart->MouseDown(Button, {}, FromX, MidY());
    Chart->MouseMove(LeftDown, ToX, MidY());
    Chart->MouseUp(Button, {}, ToX, MidY());
  }

  // A colour that no other chart line is drawn in, so a count of its segments counts this tool's
  // lines only.
  static constexpr TAlphaColor LineColor = 0xFF00AA00;
  TColorLineTool* Line = nullptr;
};

TEST_F(ColorLineTest, StyleChoosesTheValueAndFollowsTheAxis) {
  struct Case {
    TColorLineStyle Style;
    double OnTen, OnTwenty;
  };
  // Expected values on axes 0 .. 10 and 0 .. 20: the custom style keeps the set value 3, maximum
  // and minimum follow the axis ends, centre is their midpoint (5, then 10).
  const Case Cases[] = {
      {TColorLineStyle::clCustom, 3, 3},
      {TColorLineStyle::clMaximum, 10, 20},
      {TColorLineStyle::clCenter, 5, 10},
      {TColorLineStyle::clMinimum, 0, 0},
  };
  // Set once: only the custom style reads it, so the other styles give the same results whatever
  // it holds.
  Line->SetValue(3);
  for (const Case& C : Cases) {
    Line->SetStyle(C.Style);
    Bottom->SetMinMax(0, 10);
    EXPECT_DOUBLE_EQ(Line->CalcValue(), C.OnTen);
    Bottom->SetMinMax(0, 20);
    EXPECT_DOUBLE_EQ(Line->CalcValue(), C.OnTwenty);
  }
  // the centre of ends near the largest double: halved before adding
  Line->SetStyle(TColorLineStyle::clCenter);
  // Added first, the ends make 3.2e308, past the largest double (about 1.8e308); as halves they
  // make 0.75e308 + 0.85e308 = 1.6e308.
  Bottom->SetMinMax(1.5e308, 1.7e308);
  EXPECT_DOUBLE_EQ(Line->CalcValue(), 1.6e308);
}

TEST_F(ColorLineTest, DraggingMovesTheLineAndMakesItCustom) {
  Line->SetStyle(TColorLineStyle::clCenter);
  std::vector<String> Events;
  Line->OnBeginDragLine = [&](TColorLineTool*) { Events.push_back("begin"); };
  Line->OnDragLine = [&](TColorLineTool*) { Events.push_back("drag"); };
  // The end is reported while the drag still runs.
  Line->OnEndDragLine = [&](TColorLineTool* L) {
    Events.push_back(L->GetDragging() ? "end" : "end after the drag");
  };
  // Pressed at the centre (5) and released at 7. The value is matched within 0.05 because it comes
  // back from a whole pixel.
  DragLine(Px(5), Px(7));
  EXPECT_FALSE(Line->GetDragging());
  EXPECT_EQ(Line->GetStyle(), TColorLineStyle::clCustom);
  EXPECT_NEAR(Line->GetValue(), 7, 0.05);
  EXPECT_EQ(Events, (std::vector<String>{"begin", "drag", "end"}));
  EXPECT_FALSE(Chart->GetZoomed());  // the tool claimed the press
}

TEST_F(ColorLineTest, GrabToleranceIsStrict) {
  Line->SetValue(5);
  // A whole pixel, so the offsets below are exact: 2 pixels off the line still grabs, 3 does not,
  // with the default tolerance.
  const std::int32_t P = Bottom->CalcPosValue(5);
  const TRectF R = Chart->GetChartRect();
  struct Case {
    int X, Y;
    bool On;
  };
  // Vertically the grab runs from the chart rectangle's top to its bottom inclusive; one pixel
  // beyond either end misses.
  const Case Cases[] = {
      {P, Round(MidY()), true},          {P + 2, Round(MidY()), true},   {P - 2, Round(MidY()), true},
      {P + 3, Round(MidY()), false},     {P, Round(R.Top), true},        {P, Round(R.Bottom), true},
      {P, Round(R.Top) - 1, false},      {P, Round(R.Bottom) + 1, false},
  };
  for (const Case& C : Cases) EXPECT_EQ(Line->Clicked(C.X, C.Y), C.On) << C.X - P << "," << C.Y;
  // A wider tolerance lets a press 4 pixels away grab the line.
  Line->SetClickTolerance(5);
  EXPECT_TRUE(Line->Clicked(P + 4, Round(MidY())));
}

TEST_F(ColorLineTest, DragStopsAtTheAxisEndUnlessUnlimited) {
  Line->SetValue(8);
  // 40 pixels past the plot area's right edge, so the drag runs off the axis.
  const float Beyond = Chart->GetChartRect().Right + 40;
  DragLine(Px(8), Beyond);
  // A limited drag stops at the axis maximum of 10.
  EXPECT_NEAR(Line->GetValue(), 10, 1e-6);

  Line->SetNoLimitDrag(true);
  // Starts at Px(10), where the first drag left the line; without the limit the value follows the
  // pointer past the axis end.
  DragLine(Px(10), Beyond);
  EXPECT_GT(Line->GetValue(), 10.5);
}

// After zooming to 0 .. 5, the value 9 lies outside; the paint moves it to 5, the nearer end, and
// one line is drawn there.
TEST_F(ColorLineTest, ZoomingPullsTheLineToTheNearerEndAtTheNextPaint) {
  Line->SetValue(9);
  Bottom->SetMinMax(0, 5);
  PaintRecorded();
  EXPECT_NEAR(Line->GetValue(), 5, 1e-6);
  EXPECT_EQ(LinesAt(Px(5), LineColor).size(), 1u);
}

TEST_F(ColorLineTest, FarValuesOnANarrowAxisArePulledToTheNearerEnd) {
  // Equal ends given to SetMinMax (5 +/- 1e-10): 0 and 9 map far beyond any canvas, to the pixel
  // limit, and the distances to the axis ends stay defined.
  struct Case {
    double Value;
    bool Inverted, ToMaximum;
  };
  // Value 0 goes to the minimum and 9 to the maximum, on a plain and an inverted axis.
  const Case Cases[] = {{0, false, false}, {9, false, true}, {0, true, false}, {9, true, true}};
  for (const Case& C : Cases) {
    Bottom->SetInverted(C.Inverted);
    // The axis is widened to 0 .. 10 before each value is set, so the value sticks before the
    // narrow range pulls it in.
    Bottom->SetMinMax(0, 10);
    Line->SetValue(C.Value);
    Bottom->SetMinMax(5, 5);
    PaintRecorded();
    const double End = C.ToMaximum ? Bottom->GetMaximum() : Bottom->GetMinimum();
    EXPECT_NEAR(Line->GetValue(), End, 1e-12) << C.Value << " inverted " << C.Inverted;
    // The maximum's pixel is IEndPos unless the axis is inverted: ToMaximum true with Inverted
    // false gives IEndPos, with Inverted true gives IStartPos.
    const std::int32_t EndPixel = (C.ToMaximum != C.Inverted) ? Bottom->IEndPos : Bottom->IStartPos;
    EXPECT_EQ(LinesAt(float(EndPixel), LineColor).size(), 1u) << C.Value << " inverted " << C.Inverted;
  }
}

TEST_F(ColorLineTest, OnlyTheLeftButtonGrabs) {
  Line->SetValue(5);
  // A right-button press neither moves the line nor starts a drag.
  DragLine(Px(5), Px(7), TMB::mbRight);
  EXPECT_DOUBLE_EQ(Line->GetValue(), 5);
  EXPECT_FALSE(Line->GetDragging());
  // With dragging off, the left button does not move the line either.
  Line->SetAllowDrag(false);
  DragLine(Px(5), Px(7));
  EXPECT_DOUBLE_EQ(Line->GetValue(), 5);
}

TEST_F(ColorLineTest, DrawsAcrossTheChartOrAroundItsLabel) {
  Line->SetValue(4);
  PaintRecorded();
  const TRectF R = Chart->GetChartRect();
  auto Lines = LinesAt(Px(4), LineColor);
  ASSERT_EQ(Lines.size(), 1u);
  // Without a label a single line spans the chart rectangle from its top to its bottom.
  EXPECT_FLOAT_EQ(std::min(Lines[0].Points[0].Y, Lines[0].Points[1].Y), R.Top);
  EXPECT_FLOAT_EQ(std::max(Lines[0].Points[0].Y, Lines[0].Points[1].Y), R.Bottom);

  // With a label showing the value the line leaves a gap for it, and the label shows the axis' text.
  Line->SetAnnotationValue(true);
  // Called for its effect: it makes the label before the paint; the result is not used here.
  Line->GetAnnotation();
  PaintRecorded();
  Lines = LinesAt(Px(4), LineColor);
  ASSERT_EQ(Lines.size(), 2u);
  bool LabelDrawn = false;
  for (const String& T : Canvas.Texts())
    if (T == Bottom->LabelValue(4)) LabelDrawn = true;
  EXPECT_TRUE(LabelDrawn);
  const TRectF Box = Line->GetAnnotation()->GetShape()->ShapeBounds;
  // The upper segment's lower end and the lower segment's upper end bound the gap; these meet the
  // label box's top and bottom within a pixel.
  const float GapTop = std::max(Lines[0].Points[0].Y, Lines[0].Points[1].Y);
  const float GapBottom = std::min(Lines[1].Points[0].Y, Lines[1].Points[1].Y);
  EXPECT_NEAR(GapTop, Box.Top, 1);
  EXPECT_NEAR(GapBottom, Box.Bottom, 1);
  EXPECT_NEAR((Box.Left + Box.Right) / 2, Px(4), 1);  // centred on the line
}

TEST_F(ColorLineTest, LineOutsideTheAxisIsNotDrawnWhenFreeToLeave) {
  Line->SetNoLimitDrag(true);
  // Without the limit, 15 stays as set on an axis of 0 .. 10 and no line is drawn at its pixel.
  Line->SetValue(15);
  PaintRecorded();
  EXPECT_TRUE(LinesAt(Px(15), LineColor).empty());
  EXPECT_DOUBLE_EQ(Line->GetValue(), 15);
}

// Notes how many primitives the canvas holds when each drawing event reaches it.
class TMarkTool : public TZelCustomTool {
 public:
  // Keeps a pointer to the fixture's canvas; the canvas is not owned and must outlive the tool.
  TMarkTool(TComponent* AOwner, const TRecordingCanvas* ACanvas) : TZelCustomTool(AOwner), Canvas(ACanvas) {}
  // Notes the canvas' record count when the series pass starts and when it ends; a line's record
  // index is then compared with these counts.
  void ChartEvent(TChartToolEvent E) override {
    if (E == TChartToolEvent::tdeSeriesStart) AtSeriesStart = Canvas->GetRecords().size();
    if (E == TChartToolEvent::tdeSeriesDone) AtSeriesDone = Canvas->GetRecords().size();
  }
  const TRecordingCanvas* Canvas;
  std::size_t AtSeriesStart = 0, AtSeriesDone = 0;
};

TEST_F(ColorLineTest, BehindLinesAreDrawnWithTheSeriesPassOthersAtTheEnd) {
  auto* Mark = Create<TMarkTool>(Chart, &Canvas);
  Chart->GetTools()->Add(Mark);  // after the line: sees each event once the line has drawn
  Line->SetValue(4);
  for (const bool Behind : {true, false}) {
    Line->SetDrawBehind(Behind);
    PaintRecorded();
    std::vector<std::size_t> At;
    const auto& Records = Canvas.GetRecords();
    for (std::size_t I = 0; I < Records.size(); ++I)
      if (Records[I].Kind == TRecordKind::DrawLine && Records[I].Color == LineColor) At.push_back(I);
    ASSERT_EQ(At.size(), 1u) << Behind;
    // A line drawn behind comes before the series pass starts; otherwise it comes after the series
    // pass ends.
    if (Behind)
      EXPECT_LT(At[0], Mark->AtSeriesStart);
    else
      EXPECT_GE(At[0], Mark->AtSeriesDone);
  }
}

TEST_F(ColorLineTest, In3DDepthLinesJoinTheFrontAndBackLines) {
  Chart->SetView3D(true);
  Line->SetValue(4);
  struct Case {
    bool DrawBehind, Draw3D;
    std::size_t Lines;  // depth lines, the back line, the front line
  };
  // With 3D drawing on, a front line gives four segments and a line drawn behind gives three; with
  // it off, one segment either way.
  const Case Cases[] = {{false, true, 4}, {true, true, 3}, {false, false, 1}, {true, false, 1}};
  for (const Case& C : Cases) {
    Line->SetDrawBehind(C.DrawBehind);
    Line->SetDraw3D(C.Draw3D);
    PaintRecorded();
    std::size_t N = 0;
    for (const TCanvasRecord& R : Canvas.RecordsOf(TRecordKind::DrawLine))
      if (R.Color == LineColor) ++N;
    EXPECT_EQ(N, C.Lines) << C.DrawBehind << C.Draw3D;
  }
}

// The label belongs to the line, not to the chart's tools, and is the line's only child.
// ExistingAnnotation reads it without making one, so after SetAnnotation(nullptr) it is null.
TEST_F(ColorLineTest, LabelIsOwnedAndCanBeRemoved) {
  TAnnotationTool* A = Line->GetAnnotation();
  EXPECT_EQ(A->GetOwner(), Line);
  EXPECT_TRUE(A->GetShape()->GetVisible());
  EXPECT_EQ(Chart->GetTools()->IndexOf(A), -1);
  std::vector<TComponent*> Children;
  Line->GetChildren([&](TComponent* C) { Children.push_back(C); }, nullptr);
  EXPECT_EQ(Children, std::vector<TComponent*>{A});
  Line->SetAnnotation(nullptr);
  EXPECT_EQ(Line->ExistingAnnotation(), nullptr);
}

// Colour band

TEST_F(ColorLineTest, ShowingTheValueAloneMakesTheLabel) {
  Line->SetValue(4);
  Line->SetAnnotationValue(true);
  // Nothing has made the label yet; the value flag alone must make it during the paint.
  ASSERT_EQ(Line->ExistingAnnotation(), nullptr);
  PaintRecorded();
  bool LabelDrawn = false;
  for (const String& T : Canvas.Texts())
    if (T == Bottom->LabelValue(4)) LabelDrawn = true;
  EXPECT_TRUE(LabelDrawn);
  EXPECT_EQ(LinesAt(Px(4), LineColor).size(), 2u);  // around the label
}

// A band from 2 to 4 on the bottom axis, in a colour FillsOf can find, painted once so its pixels
// are laid out.
class ColorBandTest : public ColorToolFixture {
 protected:
  void SetUp() override {
    ColorToolFixture::SetUp();
    Band = Create<TColorBandTool>(Chart);
    Band->SetAxis(Bottom);
    Band->SetColor(BandColor);
    Band->SetStartValue(2);
    Band->SetEndValue(4);
    PaintRecorded();
  }
  // Moves halfway, then to the end, so the drag goes through two move events before the release.
  void Drag(float FromX, float ToX, TMB Button = TMB::mbLeft) {
    Chart->MouseDown(Button, {}, FromX, MidY());
    Chart->MouseMove(LeftDown, (FromX + ToX) / 2, MidY());
    Chart->MouseMove(LeftDown, ToX, MidY());
    Chart->MouseUp(Button, {}, ToX, MidY());
  }

  static constexpr TAlphaColor BandColor = 0xFFCC3300;
  TColorBandTool* Band = nullptr;
};

TEST_F(ColorBandTest, RectangleRunsFromTheLowerToTheHigherValue) {
  struct Case {
    double Start, End;
    bool Inverted;
  };
  // Both orders of the ends, on a plain and an inverted axis.
  const Case Cases[] = {{2, 8, false}, {8, 2, false}, {8, 2, true}, {2, 8, true}};
  for (const Case& C : Cases) {
    Bottom->SetInverted(C.Inverted);
    // Repainted after inverting so that Px reads the new axis pixels.
    PaintRecorded();
    Band->SetStartValue(C.Start);
    Band->SetEndValue(C.End);
    const TRectF R = Band->BoundsRect();
    const float A = Px(2), B = Px(8);
    // The left edge is the smaller pixel of 2 and 8 whatever the order or inversion; the right
    // edge is one past the larger.
    EXPECT_EQ(R.Left, std::min(A, B));
    EXPECT_EQ(R.Right, std::max(A, B) + 1);  // the outline's pixel
    EXPECT_EQ(R.Top, Chart->GetChartRect().Top);
    EXPECT_EQ(R.Bottom, Chart->GetChartRect().Bottom);
  }
}

TEST_F(ColorBandTest, IsFilledInItsColourAndBlendedByItsTransparency) {
  // A transparency of 50 gives a fill opacity of 0.5.
  Band->SetTransparency(50);
  PaintRecorded();
  const auto Fills = FillsOf(BandColor);
  ASSERT_EQ(Fills.size(), 1u);
  EXPECT_NEAR(Fills[0].Opacity, 0.5, 1e-6);
  EXPECT_NEAR(Fills[0].Rect.Left, Px(2), 1);
  EXPECT_NEAR(Fills[0].Rect.Right, Px(4) + 1, 1);
}

TEST_F(ColorBandTest, OutsideTheAxisDrawsNothingButItsEdgesAreAsked) {
  Band->GetStartLine()->GetPen()->SetColor(0xFF0000FF);
  Band->SetStartValue(12);
  Band->SetEndValue(15);
  // Both ends lie past the axis maximum of 10, so there is no fill and the bounds rectangle is
  // empty.
  PaintRecorded();
  EXPECT_TRUE(FillsOf(BandColor).empty());
  EXPECT_TRUE(Band->BoundsRect().IsEmpty());
  // The start line is limited to the axis' end when it is drawn.
  EXPECT_EQ(LinesAt(Px(10), 0xFF0000FF).size(), 1u);
}

TEST_F(ColorBandTest, ABandAcrossANarrowAxisFillsIt) {
  // both ends far off an axis 2e-10 wide, on either side: the band covers the whole axis
  Band->SetStartValue(0);
  Band->SetEndValue(9);
  // Equal ends, as in the colour line test: the band's ends at 0 and 9 lie on either side of the
  // narrow axis.
  Bottom->SetMinMax(5, 5);
  PaintRecorded();
  const auto Fills = FillsOf(BandColor);
  ASSERT_EQ(Fills.size(), 1u);
  EXPECT_NEAR(Fills[0].Rect.Left, Bottom->IStartPos, 1);
  EXPECT_NEAR(Fills[0].Rect.Right, Bottom->IEndPos + 1, 1);
}

TEST_F(ColorBandTest, DraggingKeepsTheWidthAndStopsAtTheVisibleEnd) {
  Band->SetNoLimitDrag(false);
  // A press at 3, inside the band from 2 to 4, moved to 5: the whole band moves by 2, to 4 .. 6.
  Drag(Px(3), Px(5));
  EXPECT_NEAR(Band->GetStartValue(), 4, 0.05);
  EXPECT_NEAR(Band->GetEndValue() - Band->GetStartValue(), 2, 1e-9);
  EXPECT_FALSE(Chart->GetZoomed());
  PaintRecorded();
  // Dragged far past the right edge: the end stops at 10 and the start at 8, so the width of 2 is
  // kept.
  Drag(Px(5), Chart->GetChartRect().Right + 60);
  EXPECT_NEAR(Band->GetEndValue(), 10, 1e-6);
  EXPECT_NEAR(Band->GetStartValue(), 8, 1e-6);
}

TEST_F(ColorBandTest, ABandGivenHighToLowStopsWhereItsLowToHighTwinStops) {
  // A band from 6 down to 4, dragged far left on an axis over 0 .. 10, covers 0 .. 2 as the
  // band from 4 to 6 does: its lower end stops at the axis' start.
  Band->SetNoLimitDrag(false);
  for (const bool HighToLow : {false, true}) {
    SCOPED_TRACE(HighToLow);
    Band->SetStartValue(HighToLow ? 6 : 4);
    Band->SetEndValue(HighToLow ? 4 : 6);
    // Repainted so that Px(5), the press point, lies inside the band from 4 to 6.
    PaintRecorded();
    Drag(Px(5), Chart->GetChartRect().Left - 80);
    EXPECT_DOUBLE_EQ(std::min(Band->GetStartValue(), Band->GetEndValue()), 0);
    EXPECT_DOUBLE_EQ(std::max(Band->GetStartValue(), Band->GetEndValue()), 2);
    EXPECT_EQ(Band->GetStartValue() > Band->GetEndValue(), HighToLow);
  }
}

TEST_F(ColorBandTest, DragsNearTheEndsOfTheDoublesStayFinite) {
  constexpr double Largest = std::numeric_limits<double>::max();
  for (const bool Limited : {false, true}) {
    SCOPED_TRACE(Limited);
    Band->SetNoLimitDrag(!Limited);
    // An axis over every finite double; the band is given high to low, from half the largest
    // double down to minus half of it.
    Bottom->SetMinMax(-Largest, Largest);
    Band->SetStartValue(0.5 * Largest);
    Band->SetEndValue(-0.5 * Largest);
    PaintRecorded();
    // Pressed at 0, inside the band, and dragged far right; the higher end, the start, ends at
    // exactly the largest double in both modes, and the order holds.
    Drag(Px(0), Chart->GetChartRect().Right + 80);
    EXPECT_TRUE(std::isfinite(Band->GetStartValue())) << Band->GetStartValue();
    EXPECT_TRUE(std::isfinite(Band->GetEndValue())) << Band->GetEndValue();
    EXPECT_GT(Band->GetStartValue(), Band->GetEndValue());
    EXPECT_DOUBLE_EQ(Band->GetStartValue(), Largest);
  }
}

// Bands over random axes (up to the ends of the doubles), given in either order, with and
// without the limit, dragged to random pixels inside and far outside the axis: the ends stay
// finite and keep their order, a limited band stays on the axis, and the band given high to low
// always lands where its low-to-high twin lands.
TEST_F(ColorBandTest, RandomDragsKeepBandsFiniteOnTheAxisAndIndependentOfTheirOrder) {
  constexpr double Largest = std::numeric_limits<double>::max();
  const double Ends[] = {0, 1, 10, 1e6, 1e300, 1e306, 1e307, 0.5 * Largest, Largest};
  // A second band on the same axis, given low to high where Band is given high to low.
  auto* Twin = Create<TColorBandTool>(Chart);
  Twin->SetAxis(Bottom);
  for (std::uint64_t Seed = 1; Seed <= 120; ++Seed) {
    zeltest::TSeededRandom Rnd(Seed);
    const double A = Rnd.Pick(Ends) * (Rnd.Chance(0.5) ? -1 : 1), B = Rnd.Pick(Ends) * (Rnd.Chance(0.5) ? -1 : 1);
    // Equal ends give an axis of no width; that draw is skipped.
    if (A == B) continue;
    Bottom->SetMinMax(std::min(A, B), std::max(A, B));
    const double Lo = FiniteLerp(Bottom->GetMinimum(), Bottom->GetMaximum(), Rnd.Uniform(-0.3, 0.9), 1);
    const double Hi = FiniteLerp(Lo, Bottom->GetMaximum(), Rnd.Uniform(0.01, 1.2), 1);
    const bool Limited = Rnd.Chance(0.5);
    const std::string Case = "seed " + std::to_string(Seed);
    SCOPED_TRACE(Case);
    for (TColorBandTool* T : {Band, Twin}) {
      T->SetNoLimitDrag(!Limited);
      // (the band is dragged, not its edges)
      T->SetResizeStart(false);
      T->SetResizeEnd(false);
    }
    // Band runs Hi to Lo, Twin Lo to Hi over the same extent.
    Band->SetStartValue(Hi);
    Band->SetEndValue(Lo);
    Twin->SetStartValue(Lo);
    Twin->SetEndValue(Hi);
    std::vector<std::pair<float, float>> Drags;
    // Drags are drawn once per seed and replayed on both bands, so both get the same moves.
    for (int I = 0; I < 3; ++I) {
      const TRectF& R = Chart->GetChartRect();
      Drags.emplace_back(float(Rnd.Int(int(R.Left), int(R.Right))), float(Rnd.Int(int(R.Left) - 300, int(R.Right) + 300)));
    }
    for (TColorBandTool* T : {Band, Twin}) {
      // Only the band being dragged is active, so the presses reach it and not the other band
      // lying at the same pixels.
      Band->SetActive(T == Band);
      Twin->SetActive(T == Twin);
      PaintRecorded();
      for (const auto& [From, To] : Drags) {
        // grabbed inside the band, wherever it lies now
        const float Left = std::max(float(std::min(Px(T->GetStartValue()), Px(T->GetEndValue()))), Chart->GetChartRect().Left);
        const float Right = std::min(float(std::max(Px(T->GetStartValue()), Px(T->GetEndValue()))), Chart->GetChartRect().Right);
        // The press is kept 4 pixels inside the band's visible part; a part narrower than 8 pixels
        // is pressed at its middle.
        const float At = Right - Left < 8 ? (Left + Right) / 2 : std::clamp(From, Left + 4, Right - 4);
        const double Before = T->GetStartValue();
        // The target moves by the same offset as the press point, so the drag keeps its planned
        // distance To - From.
        Drag(At, To + (At - From));
        PaintRecorded();
        ASSERT_TRUE(std::isfinite(T->GetStartValue()) && std::isfinite(T->GetEndValue()))
            << T->GetStartValue() << " " << T->GetEndValue();
        // Only a drag that moved the band is checked against the axis pixels.
        if (Limited && T->GetStartValue() != Before) {
          // A band moved with the limit lies within the axis' end pixels (its higher end does
          // when the band is wider than the axis).
          const bool Fits = Hi - Lo <= Bottom->GetMaximum() - Bottom->GetMinimum();
          EXPECT_LE(Bottom->CalcPosValue(std::max(T->GetStartValue(), T->GetEndValue())), Bottom->IEndPos);
          if (Fits) {
            EXPECT_GE(Bottom->CalcPosValue(std::min(T->GetStartValue(), T->GetEndValue())), Bottom->IStartPos);
          }
        }
      }
    }
    // The high-to-low band keeps its order and ends as the mirror of its twin.
    EXPECT_EQ(Band->GetStartValue() >= Band->GetEndValue(), Hi >= Lo);
    EXPECT_DOUBLE_EQ(Band->GetStartValue(), Twin->GetEndValue());
    EXPECT_DOUBLE_EQ(Band->GetEndValue(), Twin->GetStartValue());
  }
}

TEST_F(ColorBandTest, AnyButtonDragsTheBandAndClicksAreReported) {
  int Clicks = 0;
  TMB Pressed = TMB::mbLeft;
  Band->OnClick = [&](TObject*, TMB B, TShiftState, float, float) {
    ++Clicks;
    Pressed = B;
  };
  // A right-button drag still moves the band, and OnClick reports one click with the right button.
  Drag(Px(3), Px(5), TMB::mbRight);
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(Pressed, TMB::mbRight);
  EXPECT_NEAR(Band->GetStartValue(), 4, 0.05);
  EXPECT_FALSE(Band->GetDragging());

  // With dragging off, the same kind of drag leaves the start where it was.
  Band->SetAllowDrag(false);
  PaintRecorded();
  const double Start = Band->GetStartValue();
  Drag(Px(5), Px(7), TMB::mbRight);
  EXPECT_DOUBLE_EQ(Band->GetStartValue(), Start);
}

TEST_F(ColorBandTest, DraggingAnEdgeResizesTheBand) {
  int Resizing = 0, Resized = 0;
  Band->OnResizing = [&](TObject*) { ++Resizing; };
  Band->OnResized = [&](TObject*) { ++Resized; };
  // The end edge at 4 moves to 6; the start stays.
  Drag(Px(4), Px(6));
  EXPECT_NEAR(Band->GetEndValue(), 6, 0.05);
  EXPECT_DOUBLE_EQ(Band->GetStartValue(), 2);
  EXPECT_GT(Resizing, 0);
  EXPECT_EQ(Resized, 1);

  // Without resizing at the start, a press there drags the whole band.
  Band->SetResizeStart(false);
  PaintRecorded();
  const double Width = Band->GetEndValue() - Band->GetStartValue();
  // One pixel inside the start edge, which no longer resizes, so the whole band moves from 2 to 3
  // and its width is kept.
  Drag(Px(2) + 1, Px(3) + 1);
  EXPECT_NEAR(Band->GetStartValue(), 3, 0.05);
  EXPECT_NEAR(Band->GetEndValue() - Band->GetStartValue(), Width, 1e-9);
}

TEST_F(ColorBandTest, EdgesAreDrawnByTheBandNotByTheChart) {
  // The edges are not chart tools; the band draws them itself.
  EXPECT_EQ(Chart->GetTools()->IndexOf(Band->GetStartLine()), -1);
  EXPECT_EQ(Chart->GetTools()->IndexOf(Band->GetEndLine()), -1);
  EXPECT_EQ(Band->GetStartLine()->GetAxis(), Bottom);
  Band->GetEndLine()->GetPen()->SetColor(0xFF00FF00);
  PaintRecorded();
  // The end line, in its own pen colour, is drawn once at the end value 4.
  EXPECT_EQ(LinesAt(Px(4), 0xFF00FF00).size(), 1u);
  std::vector<TComponent*> Children;
  Band->GetChildren([&](TComponent* C) { Children.push_back(C); }, nullptr);
  // The start line, then the end line, are the band's children.
  EXPECT_EQ(Children, (std::vector<TComponent*>{Band->GetStartLine(), Band->GetEndLine()}));
}

TEST_F(ColorBandTest, ChangesAreReported) {
  int Changes = 0;
  Band->OnChanged = [&](TObject*) { ++Changes; };
  // Setting the value the start already holds fires no change, so two of the three calls are
  // counted.
  Band->SetStartValue(2);  // unchanged
  Band->SetStartValue(3);
  Band->SetEndValue(5);
  EXPECT_EQ(Changes, 2);
  // Each edge line takes the value of its end of the band.
  EXPECT_DOUBLE_EQ(Band->GetStartLine()->GetValue(), 3);
  EXPECT_DOUBLE_EQ(Band->GetEndLine()->GetValue(), 5);
}

TEST_F(ColorBandTest, In3DTheBandIsDrawnAtTheBackWallOrInFront) {
  Chart->SetView3D(true);
  for (const bool Behind : {true, false}) {
    Band->SetDrawBehind(Behind);
    PaintRecorded();
    // Behind, the band sits at the back wall, at the chart's 3D depth; in front, at depth 0.
    EXPECT_EQ(Band->ZPosition(), Behind ? Chart->GetWidth3D() : 0);
    std::vector<TCanvasRecord> Fills;
    for (const TCanvasRecord& R : Canvas.GetRecords())
      if ((R.Kind == TRecordKind::FillRect || R.Kind == TRecordKind::FillPolygon) && R.Color == BandColor)
        Fills.push_back(R);
    ASSERT_EQ(Fills.size(), 1u) << Behind;
  }
  EXPECT_GT(Chart->GetWidth3D(), 0);
}

TEST_F(ColorBandTest, ThePictureLiesOnTheBandsPlane) {
  // In a rotated 3D view the picture is drawn onto the band's plane, cell by cell; in 2D and
  // in the orthogonal view it is stretched into the projected rectangle.
  constexpr TAlphaColor Cell = 0xFF123456;
  // A picture of 2 by 2 cells in one colour: in a rotated view each cell is drawn as its own
  // polygon, four in all.
  Band->GetPicture()->SetSize(2, 2);
  Band->GetPicture()->Clear(Cell);
  struct Case {
    bool View3D, Orthogonal;
    std::size_t Bitmaps, Cells;
  };
  const Case Cases[] = {{false, true, 1, 0}, {true, true, 1, 0}, {true, false, 0, 4}};
  for (const Case& C : Cases) {
    Chart->SetView3D(C.View3D);
    Chart->GetView3DOptions()->SetOrthogonal(C.Orthogonal);
    PaintRecorded();
    std::size_t Cells = 0;
    for (const TCanvasRecord& R : Canvas.RecordsOf(TRecordKind::FillPolygon))
      Cells += R.Color == Cell;
    EXPECT_EQ(Canvas.RecordsOf(TRecordKind::DrawBitmap).size(), C.Bitmaps) << C.View3D << C.Orthogonal;
    EXPECT_EQ(Cells, C.Cells) << C.View3D << C.Orthogonal;
  }
}

TEST_F(ColorBandTest, FreeingTheChartFreesTheBandAndItsEdges) {
  // Run under the sanitizers: nothing may be left or freed twice.
  Band->GetStartLine()->GetAnnotation();
  FreeAndNil(Chart);
}

}  // namespace
}  // namespace zel::testing
