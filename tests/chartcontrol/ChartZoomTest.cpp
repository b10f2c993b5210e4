// Zooming by rectangle and percentage, the zoom history, undo, and the saved scales.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/chartcontrol/ChartFixture.h"
#include "zelgraph/engine/SeriesList.h"

namespace zel::testing {
namespace {

class ChartZoomTest : public ChartFixture {
 protected:
  // The shown range of the four standard axes: left, top, right, bottom.
  std::vector<double> Ranges() {
    std::vector<double> R;
    for (TChartAxis* A : {Chart->GetLeftAxis(), Chart->GetTopAxis(), Chart->GetRightAxis(), Chart->GetBottomAxis()}) {
      R.push_back(A->GetMinimum());
      R.push_back(A->GetMaximum());
    }
    return R;
  }
  void ZoomTo(float L, float T, float R, float B) {
    Chart->ZoomRect(TRectF(Inside(L, T).X, Inside(L, T).Y, Inside(R, B).X, Inside(R, B).Y));
    Paint();
  }
};

TEST_F(ChartZoomTest, ZeroWidthAndDeepZoomsMapFarPointsToThePixelLimit) {
  // A zoom to a zero-width rectangle gives equal ends (widened by 1e-10 each way); zooming in
  // again and again gives a deep zoom. The data's far points map to the pixel limit.
  ZoomTo(100, 10, 100, 150);
  TChartAxis* B = Chart->GetBottomAxis();
  EXPECT_NEAR(B->GetMaximum() - B->GetMinimum(), 2e-10, 1e-11);
  for (double X : {0.0, 10.0}) EXPECT_EQ(std::abs(B->CalcXPosValue(X)), ZelPixelLimit) << X;
  Chart->UndoZoom();
  Paint();
  for (int I = 0; I < 40; ++I) ZoomTo(150, 10, 151, 150);
  EXPECT_LT(B->GetMaximum() - B->GetMinimum(), 1e-9);
  for (double X : {0.0, 10.0}) EXPECT_EQ(std::abs(B->CalcXPosValue(X)), ZelPixelLimit) << X;
}

TEST_F(ChartZoomTest, UndoBeforeAnyZoomOnlyFiresTheEvent) {
  const std::vector<double> Before = Ranges();
  int Undos = 0;
  Chart->OnUndoZoom = [&](TObject*) { ++Undos; };
  Chart->UndoZoom();
  EXPECT_EQ(Undos, 1);
  EXPECT_EQ(Ranges(), Before);
  EXPECT_TRUE(Chart->GetBottomAxis()->GetAutomatic());
  EXPECT_FALSE(Chart->GetZoomed());
}

TEST_F(ChartZoomTest, HistoryStepsBackOneZoomAtATime) {
  Chart->GetZoom()->SetHistory(true);
  ZoomTo(10, 10, 200, 150);
  const std::vector<double> Zoom1 = Ranges();
  ZoomTo(20, 20, 150, 120);
  const std::vector<double> Zoom2 = Ranges();
  ZoomTo(30, 30, 100, 80);
  EXPECT_EQ(Chart->GetZoom()->GetAxesHistory()->GetCount(), 3);

  Chart->UndoZoom();
  EXPECT_EQ(Ranges(), Zoom2);
  Chart->UndoZoom();
  EXPECT_EQ(Ranges(), Zoom1);
  Chart->UndoZoom();
  for (TChartAxis* A : {Chart->GetLeftAxis(), Chart->GetBottomAxis()}) EXPECT_TRUE(A->GetAutomatic());
  EXPECT_EQ(Chart->GetZoom()->GetAxesHistory()->GetCount(), 0);
  Paint();
  const std::vector<double> Restored = Ranges();
  Chart->UndoZoom();
  Paint();
  EXPECT_EQ(Ranges(), Restored);
}

TEST_F(ChartZoomTest, WithoutHistoryOneUndoReturnsToTheStart) {
  TChartAxis* H = Chart->GetBottomAxis();
  H->SetMinMax(1, 7);  // the user's own range, before any zoom
  Paint();
  ZoomTo(10, 10, 200, 150);
  ZoomTo(20, 20, 150, 120);
  EXPECT_EQ(Chart->GetZoom()->ExistingAxesHistory(), nullptr);
  Chart->UndoZoom();
  EXPECT_FALSE(H->GetAutomatic());
  EXPECT_EQ(H->GetMinimum(), 1);
  EXPECT_EQ(H->GetMaximum(), 7);
  EXPECT_TRUE(Chart->GetLeftAxis()->GetAutomatic());
}

TEST_F(ChartZoomTest, SnapshotHoldsStandardAndCustomAxes) {
  TChartAxis* Custom = Chart->GetCustomAxes()->Add();
  Custom->SetMinMax(-5, 5);
  Paint();
  Chart->GetZoom()->SetHistory(true);
  ZoomTo(10, 10, 200, 150);
  auto* S = dynamic_cast<TZoomSnapshot*>(Chart->GetZoom()->GetAxesHistory()->Last());
  ASSERT_NE(S, nullptr);
  const std::vector<double> R = Ranges();
  EXPECT_EQ(std::vector<double>(S->AxesMinMax.begin(), S->AxesMinMax.end()), R);
  EXPECT_EQ(S->CustomCount, 1);
  ASSERT_EQ(S->CustomMinMax.size(), 1u);
  // The box zoomed the custom axis too, to values inside its range.
  EXPECT_EQ(S->CustomMinMax[0].first, Custom->GetMinimum());
  EXPECT_EQ(S->CustomMinMax[0].second, Custom->GetMaximum());
  EXPECT_GT(Custom->GetMinimum(), -5);
  EXPECT_LT(Custom->GetMaximum(), 5);
}

TEST_F(ChartZoomTest, HistoryStepsCustomAxesBackToo) {
  TChartAxis* Custom = Chart->GetCustomAxes()->Add();
  Custom->SetMinMax(-5, 5);
  Paint();
  Chart->GetZoom()->SetHistory(true);
  ZoomTo(10, 10, 200, 150);
  const TRange Zoom1 = RangeOf(Custom);
  Custom->SetMinMax(0, 1);
  Paint();
  ZoomTo(20, 20, 150, 120);
  Custom->SetMinMax(3, 4);
  Chart->UndoZoom();
  EXPECT_EQ(Custom->GetMinimum(), Zoom1.Min);
  EXPECT_EQ(Custom->GetMaximum(), Zoom1.Max);
  // a snapshot taken with more custom axes than there are now skips the missing ones
  Custom->Free();
  ZoomTo(10, 10, 200, 150);
  Chart->UndoZoom();
  EXPECT_EQ(Chart->GetCustomAxes()->GetCount(), 0);
}

// Two panes stacked on custom vertical axes: one of data about 4.75e6, one of +-0.003.
class ChartZoomPanesTest : public ChartZoomTest {
 protected:
  void SetUp() override {
    ChartZoomTest::SetUp();
    Chart->FreeAllSeries();
    Series = nullptr;
    Upper = Chart->GetCustomAxes()->Add();
    Lower = Chart->GetCustomAxes()->Add();
    Upper->SetEndPosition(50);
    Lower->SetStartPosition(50);
    std::vector<double> X, High, Low;
    for (int I = 0; I <= 100; I += 10) {
      X.push_back(I);
      High.push_back(4749000 + 20 * I);
      Low.push_back(I % 20 == 0 ? -0.003 : 0.003);
    }
    AddSeries(X, High)->SetCustomVertAxis(Upper);
    AddSeries(X, Low)->SetCustomVertAxis(Lower);
    Paint();
  }
  // A box from x = From to x = To (bottom axis values) over the pixel rows Top .. Bottom.
  void Box(double From, double To, std::int32_t Top, std::int32_t Bottom) {
    TChartAxis* B = Chart->GetBottomAxis();
    Chart->ZoomRect(TRectF(static_cast<float>(B->CalcXPosValue(From)), static_cast<float>(Top),
                           static_cast<float>(B->CalcXPosValue(To)), static_cast<float>(Bottom)));
  }
  // A pixel's worth of value on axis A.
  static double Pixel(TChartAxis* A) { return std::fabs(A->CalcPosPoint(A->ICenterPos) - A->CalcPosPoint(A->ICenterPos + 1)); }
  TChartAxis* Upper = nullptr;
  TChartAxis* Lower = nullptr;
};

TEST_F(ChartZoomPanesTest, AFullHeightBoxGivesEachPaneItsOwnPart) {
  // Each pane's axis takes the part of the box over its pane: its whole pane, the values it
  // showed, not the values its scale gives the other pane's pixels.
  const TRange Up = ShownOf(Upper), Low = ShownOf(Lower);
  const double UpPixel = Pixel(Upper), LowPixel = Pixel(Lower);
  const TRectF R = Chart->GetChartRect();
  Box(20, 60, static_cast<std::int32_t>(R.Top), static_cast<std::int32_t>(R.Bottom));
  EXPECT_NEAR(Upper->GetMinimum(), Up.Min, UpPixel);
  EXPECT_NEAR(Upper->GetMaximum(), Up.Max, UpPixel);
  EXPECT_NEAR(Lower->GetMinimum(), Low.Min, LowPixel);
  EXPECT_NEAR(Lower->GetMaximum(), Low.Max, LowPixel);
  const double XPixel = Pixel(Chart->GetBottomAxis());
  EXPECT_NEAR(Chart->GetBottomAxis()->GetMinimum(), 20, XPixel);
  EXPECT_NEAR(Chart->GetBottomAxis()->GetMaximum(), 60, XPixel);
}

TEST_F(ChartZoomPanesTest, ABoxOverOnePaneLeavesTheOther) {
  // A box over the upper half of the upper pane: that axis takes the values under it, the lower
  // pane's axis keeps its range and stays automatic.
  const std::int32_t Top = Upper->IStartPos, Middle = (Upper->IStartPos + Upper->IEndPos) / 2;
  const double High = Upper->CalcPosPoint(Top), Mid = Upper->CalcPosPoint(Middle);
  const double UpPixel = Pixel(Upper);
  Box(20, 60, Top, Middle);
  EXPECT_NEAR(Upper->GetMinimum(), Mid, UpPixel);
  EXPECT_NEAR(Upper->GetMaximum(), High, UpPixel);
  EXPECT_TRUE(Lower->GetAutomatic());
  // A box that ends on the border of the panes is over none of the lower one.
  Chart->UndoZoom();
  Paint();
  Box(20, 60, Upper->IStartPos, Lower->IStartPos);
  EXPECT_TRUE(Lower->GetAutomatic());
  EXPECT_FALSE(Upper->GetAutomatic());
}

// A box zoomed into the last digits a double holds, on a top or left axis, inverted or not, in 2D
// and 3D, of numbers or dates: the axis shows the values under the box where they lie further
// apart than its least range (a few units in the last place; a millisecond for dates), else the
// least range about their middle.
TEST_F(ChartZoomTest, ABoxIntoTheLastDigitsShowsWhatLayUnderIt) {
  const double Ms = 1.0 / 86400000;
  // (Shown about -79.1463630399 days: the range the axis shows before the box, and how many of
  // its pixels the box spans.)
  struct TCase {
    bool Dates;
    double Range;
    int Pixels;
  };
  const TCase Cases[] = {{true, 4 * Ms, 60}, {true, 4 * Ms, 120}, {true, 4 * Ms, 250}, {false, 2e-8, 100},
                         {false, 1e-12, 100}, {false, 1e-13, 100}, {false, 3e-14, 10}};
  for (const TCase& C : Cases)
    for (bool Vertical : {false, true})
      for (bool Inverted : {false, true})
        for (bool View3D : {false, true}) {
          SCOPED_TRACE(std::string(C.Dates ? "dates" : "numbers") + " over " + std::to_string(C.Range) + ", " +
                       std::to_string(C.Pixels) + " px" + (Vertical ? ", left" : ", top") +
                       (Inverted ? ", inverted" : "") + (View3D ? ", 3D" : ""));
          TearDown();
          SetUp();
          Chart->SetView3D(View3D);
          const double Middle = -79.14636303994373;
          Series->Clear();
          for (int I = 0; I < 5; ++I) Series->AddXY(Middle + (I - 2) * C.Range / 4, Middle + (I - 2) * C.Range / 4);
          Series->GetXValues()->SetDateTime(C.Dates);
          Series->GetYValues()->SetDateTime(C.Dates);
          Series->SetHorizAxis(THorizAxis::aTopAxis);
          TChartAxis* A = Vertical ? Chart->GetLeftAxis() : Chart->GetTopAxis();
          A->SetInverted(Inverted);
          A->SetMinMax(Middle - C.Range / 2, Middle + C.Range / 2);
          Paint();
          const std::int32_t From = (A->IStartPos + A->IEndPos) / 2 - C.Pixels / 2, To = From + C.Pixels;
          const double U = A->CalcPosPoint(From), V = A->CalcPosPoint(To);
          const double Lo = std::min(U, V), Hi = std::max(U, V);
          const TRectF R = Chart->GetChartRect();
          if (Vertical)
            Chart->ZoomRect(TRectF(R.Left + 5, static_cast<float>(From), R.Right - 5, static_cast<float>(To)));
          else
            Chart->ZoomRect(TRectF(static_cast<float>(From), R.Top + 5, static_cast<float>(To), R.Bottom - 5));
          Paint();
          const bool Apart = C.Dates ? Hi - Lo >= Ms : !SameWithinUlps(Lo, Hi);
          if (Apart) {
            EXPECT_EQ(A->GetMinimum(), Lo);
            EXPECT_EQ(A->GetMaximum(), Hi);
          } else {
            const double Half = C.Dates ? Ms / 2 : EqualEndsHalfSpan(Lo / 2 + Hi / 2);
            EXPECT_NEAR(A->GetMinimum(), Lo / 2 + Hi / 2 - Half, UlpsTolerance(Middle));
            EXPECT_NEAR(A->GetMaximum(), Lo / 2 + Hi / 2 + Half, UlpsTolerance(Middle));
          }
          EXPECT_EQ(A->IMinimum, A->GetMinimum());
          EXPECT_EQ(A->IMaximum, A->GetMaximum());
        }
}

// An axis with one end set by the program and the other automatic, and the ways to change and
// undo its range: undo gives back both flags and the set end, and the automatic end follows the
// data again.
TEST_F(ChartZoomTest, UndoGivesBackAnEndSetApartFromTheOther) {
  struct TEnds {
    const char* Name;
    bool AutoMin, AutoMax;
  };
  const TEnds Ends[] = {{"minimum set", false, true}, {"maximum set", true, false}};
  enum class TChange { Box, TwoBoxes, Pan, Percent, WheelScroll };
  enum class TUndo { Call, DoubleClick, DragBack };
  for (const TEnds& E : Ends)
    for (TChange Change : {TChange::Box, TChange::TwoBoxes, TChange::Pan, TChange::Percent, TChange::WheelScroll})
      for (TUndo Undo : {TUndo::Call, TUndo::DoubleClick, TUndo::DragBack})
        for (bool History : {false, true}) {
          SCOPED_TRACE(std::string(E.Name) + ", change " + std::to_string(static_cast<int>(Change)) + ", undo " +
                       std::to_string(static_cast<int>(Undo)) + (History ? ", history" : ""));
          TearDown();
          SetUp();
          Chart->OnDblClick = [this](TObject*) { Chart->UndoZoom(); };
          Chart->GetZoom()->SetHistory(History);
          Chart->GetPanning()->SetMouseWheel(TMouseWheelStyle::pmwNormal);
          Chart->GetZoom()->SetMouseWheel(TMouseWheelStyle::pmwNone);
          // The data span 0 .. 10 across and 0 .. 100 up; the set ends lie beyond them.
          TChartAxis* Axes[] = {Chart->GetBottomAxis(), Chart->GetLeftAxis()};
          const double SetEnd[2][2] = {{-3, 14}, {-30, 140}};
          for (int I = 0; I < 2; ++I) {
            TChartAxis* A = Axes[I];
            A->SetMinMax(SetEnd[I][0], SetEnd[I][1]);
            A->SetAutomaticMinimum(E.AutoMin);
            A->SetAutomaticMaximum(E.AutoMax);
          }
          Paint();
          struct TSeen {
            bool Auto, AutoMin, AutoMax;
            double Min, Max;
            bool operator==(const TSeen&) const = default;
          };
          auto Seen = [&] {
            std::vector<TSeen> R;
            for (TChartAxis* A : Axes)
              R.push_back({A->GetAutomatic(), A->GetAutomaticMinimum(), A->GetAutomaticMaximum(), A->IMinimum,
                           A->IMaximum});
            return R;
          };
          const std::vector<TSeen> Before = Seen();
          // (The set end and the data's end, as the rule gives them.)
          for (int I = 0; I < 2; ++I) {
            EXPECT_EQ(Before[I].Min, E.AutoMin ? 0 : SetEnd[I][0]);
            EXPECT_EQ(Before[I].Max, E.AutoMax ? (I == 0 ? 10 : 100) : SetEnd[I][1]);
          }
          const TPointF P = Inside(60, 40);
          switch (Change) {
            case TChange::Box:
              Drag(TMouseButton::mbLeft, P.X, P.Y, P.X + 120, P.Y + 100);
              break;
            case TChange::TwoBoxes:
              Drag(TMouseButton::mbLeft, P.X, P.Y, P.X + 120, P.Y + 100);
              Paint();
              Drag(TMouseButton::mbLeft, P.X + 10, P.Y + 10, P.X + 100, P.Y + 80);
              break;
            case TChange::Pan:
              Chart->SetScrollMouseButton(TMouseButton::mbRight);
              Drag(TMouseButton::mbRight, P.X, P.Y, P.X + 50, P.Y + 30);
              break;
            case TChange::Percent:
              Chart->ZoomPercent(120);
              break;
            case TChange::WheelScroll: {
              bool Handled = false;
              Chart->MouseWheel({}, 120, Handled);
              break;
            }
          }
          Paint();
          EXPECT_NE(Seen(), Before) << "the change changed nothing";
          // Undo until the chart has nothing more to give back.
          for (int Step = 0; Step < 3; ++Step) {
            switch (Undo) {
              case TUndo::Call:
                Chart->UndoZoom();
                break;
              case TUndo::DoubleClick:
                SimulateDoubleClick(Chart, TMouseButton::mbLeft, P.X, P.Y);
                break;
              case TUndo::DragBack:
                Drag(TMouseButton::mbLeft, P.X + 100, P.Y + 100, P.X, P.Y);
                break;
            }
            Paint();
          }
          const std::vector<TSeen> After = Seen();
          for (int I = 0; I < 2; ++I) {
            EXPECT_EQ(After[I].Auto, Before[I].Auto) << I;
            EXPECT_EQ(After[I].AutoMin, Before[I].AutoMin) << I;
            EXPECT_EQ(After[I].AutoMax, Before[I].AutoMax) << I;
            EXPECT_EQ(After[I].Min, Before[I].Min) << I;
            EXPECT_EQ(After[I].Max, Before[I].Max) << I;
          }
        }
}

TEST_F(ChartZoomTest, PercentZoomNarrowsAroundTheCentre) {
  TChartAxis* H = Chart->GetBottomAxis();
  const double A = H->CalcPosPoint(H->IStartPos), B = H->CalcPosPoint(H->IEndPos);
  Chart->ZoomPercent(110);
  Paint();
  Chart->ZoomPercent(110);
  const double W = B - A;
  EXPECT_NEAR(H->GetMaximum() - H->GetMinimum(), W * 0.8 * 0.8, 1e-9 * W);
  EXPECT_NEAR((H->GetMaximum() + H->GetMinimum()) / 2, (A + B) / 2, 1e-9 * W);
  // Percent zooms add no snapshots even with the history on.
  Chart->GetZoom()->SetHistory(true);
  Chart->ZoomPercent(90);
  EXPECT_EQ(Chart->GetZoom()->GetAxesHistory()->GetCount(), 0);
}

TEST_F(ChartZoomTest, PercentZoomKeepsAxesOutsideTheDirection) {
  Chart->GetZoom()->SetDirection(TZelZoomDirection::tzdVertical);
  Chart->ZoomPercent(110);
  EXPECT_TRUE(Chart->GetBottomAxis()->GetAutomatic());
  EXPECT_FALSE(Chart->GetLeftAxis()->GetAutomatic());
}

TEST_F(ChartZoomTest, AnimatedZoomEndsOnTheExactRange) {
  struct Case {
    int Steps;
  };
  for (const Case C : {Case{1}, Case{2}, Case{8}}) {
    SCOPED_TRACE(C.Steps);
    Chart->UndoZoom();
    Paint();
    Chart->GetZoom()->SetAnimated(true);
    Chart->GetZoom()->SetAnimatedSteps(C.Steps);
    std::vector<double> Seen;
    // Each step sets the range; count the distinct minimums of the bottom axis.
    Chart->OnZoom = [&](TObject*) { Seen.push_back(Chart->GetBottomAxis()->GetMinimum()); };
    Chart->DoZoom(1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(Chart->GetTopAxis()->GetMinimum(), 1);
    EXPECT_EQ(Chart->GetBottomAxis()->GetMinimum(), 3);
    EXPECT_EQ(Chart->GetBottomAxis()->GetMaximum(), 4);
    EXPECT_EQ(Chart->GetLeftAxis()->GetMaximum(), 6);
    EXPECT_EQ(Chart->GetRightAxis()->GetMinimum(), 7);
    EXPECT_EQ(Seen.size(), 1u);
  }
}

// Records the bottom axis' minimum at every repaint request: each animation step asks for one.
class TRecordingChart : public TChart {
 public:
  using TChart::TChart;
  void Invalidate() override {
    if (Record && (Mins.empty() || Mins.back() != GetBottomAxis()->GetMinimum()))
      Mins.push_back(GetBottomAxis()->GetMinimum());
    TChart::Invalidate();
  }
  bool Record = false;
  std::vector<double> Mins;
};

TEST_F(ChartZoomTest, AnimationMovesAThirdOfTheRemainingWayPerStep) {
  TOwned<TRecordingChart> C(Create<TRecordingChart>(nullptr));
  TChartAxis* H = C->GetBottomAxis();
  H->SetMinMax(0, 90);
  C->GetZoom()->SetAnimated(true);
  C->GetZoom()->SetAnimatedSteps(3);
  C->GetZoom()->SetDirection(TZelZoomDirection::tzdHorizontal);
  C->Mins = {0};
  C->Record = true;
  C->DoZoom(0, 90, 30, 60, 0, 0, 0, 0);
  C->Record = false;
  // Two steps of a third of the remaining way (0 -> 10 -> 16.67), then the exact range.
  ASSERT_EQ(C->Mins.size(), 4u);
  EXPECT_DOUBLE_EQ(C->Mins[1], 10);
  EXPECT_DOUBLE_EQ(C->Mins[2], 10 + 20.0 / 3);
  EXPECT_EQ(C->Mins[3], 30);
  EXPECT_EQ(H->GetMinimum(), 30);
  EXPECT_EQ(H->GetMaximum(), 60);
  // The vertical axes were outside the direction.
  EXPECT_TRUE(C->GetLeftAxis()->GetAutomatic());
}

TEST_F(ChartZoomTest, VerticalScrollAsksOnAllowScroll) {
  std::vector<TChartAxis*> Asked;
  Chart->OnAllowScroll = [&](TChartAxis* A, double&, double&, bool& Allow) {
    Asked.push_back(A);
    Allow = A != Chart->GetLeftAxis();
  };
  const TRange Left = RangeOf(Chart->GetLeftAxis());
  Chart->ScrollVerticalAxes(true);
  EXPECT_EQ(RangeOf(Chart->GetLeftAxis()).Min, Left.Min);
  EXPECT_EQ(RangeOf(Chart->GetLeftAxis()).Max, Left.Max);
  for (TChartAxis* A : Asked) EXPECT_FALSE(A->GetHorizontal());
  EXPECT_FALSE(Chart->GetRestoredAxisScales());
}

TEST_F(ChartZoomTest, PanAsksOnAllowScrollWhichMayChangeTheRange) {
  Chart->SetAllowPanning(TPanningMode::pmHorizontal);
  Chart->OnAllowScroll = [&](TChartAxis* A, double& AMin, double& AMax, bool&) {
    if (A == Chart->GetBottomAxis()) {
      AMin = 100;
      AMax = 200;
    }
  };
  Drag(TMouseButton::mbRight, Inside(100, 100).X, Inside(100, 100).Y, Inside(150, 100).X, Inside(150, 100).Y);
  EXPECT_EQ(Chart->GetBottomAxis()->GetMinimum(), 100);
  EXPECT_EQ(Chart->GetBottomAxis()->GetMaximum(), 200);
}

// The pan follows the mouse one to one, whatever scale the canvas the chart draws on reports,
// also over several moves between two paints.
TEST_F(ChartZoomTest, PanFollowsTheMouseOnAScaledCanvas) {
  class TScaledCanvas : public TRecordingCanvas {
   public:
    using TRecordingCanvas::TRecordingCanvas;
    float GetScale() const override { return 2; }
  };
  TScaledCanvas Scaled(Width, Height);
  Chart->GetCanvas()->SetCanvas(&Scaled);
  TChartAxis* H = Chart->GetBottomAxis();
  const double Min = H->IMinimum, Max = H->IMaximum;
  const TPointF A = Inside(100, 100), B = Inside(150, 100);
  const double D = H->CalcPosPoint(Round(A.X)) - H->CalcPosPoint(Round(B.X));
  Chart->MouseDown(TMouseButton::mbRight, {}, A.X, A.Y);
  Chart->MouseMove({}, A.X + 20, A.Y);
  Chart->MouseMove({}, B.X, B.Y);
  Chart->MouseUp(TMouseButton::mbRight, {}, B.X, B.Y);
  Chart->GetCanvas()->SetCanvas(nullptr);
  EXPECT_DOUBLE_EQ(H->GetMinimum(), Min + D);
  EXPECT_DOUBLE_EQ(H->GetMaximum(), Max + D);
}

// A drag on a logarithmic axis moves its range in logarithms: the content follows the mouse, the
// ends stay positive and keep their ratio, however far the drag; one past what doubles hold
// leaves the range.
TEST_F(ChartZoomTest, PanOnALogarithmicAxisMovesItsRangeInLogarithms) {
  TChartAxis* H = Chart->GetBottomAxis();
  Series->Clear();
  for (double X : {1.0, 10.0, 100.0, 1000.0}) Series->AddXY(X, X);
  H->SetLogarithmic(true);
  Chart->SetAllowPanning(TPanningMode::pmHorizontal);
  for (float Distance : {60.0f, 2000.0f, 200000.0f}) {
    SCOPED_TRACE(Distance);
    Chart->UndoZoom();
    Paint();
    const TRange Before = ShownOf(H);
    const double PerPixel = std::log(Before.Max / Before.Min) / H->IAxisSize;
    const TPointF A = Inside(5, 50);
    Chart->MouseDown(TMouseButton::mbRight, {}, A.X, A.Y);
    Chart->MouseMove({}, A.X + Distance, A.Y);
    Chart->MouseUp(TMouseButton::mbRight, {}, A.X + Distance, A.Y);
    if (Distance * PerPixel > 1500) {
      EXPECT_EQ(H->GetMinimum(), Before.Min);
      EXPECT_EQ(H->GetMaximum(), Before.Max);
      continue;
    }
    // Dragged to the right: the values Distance pixels to the left of the ends come to them.
    EXPECT_NEAR(std::log(H->GetMinimum()), std::log(Before.Min) - Distance * PerPixel, PerPixel);
    EXPECT_NEAR(std::log(H->GetMaximum() / H->GetMinimum()), std::log(Before.Max / Before.Min), 1e-9);
  }
}

TEST_F(ChartZoomTest, ActiveSeriesDecideWhetherZoomingIsPossible) {
  struct Case {
    bool Active, CanZoom;
    bool Expect;
  };
  for (const Case& C : {Case{true, true, true}, Case{true, false, false}, Case{false, false, true}}) {
    Series->SetActive(C.Active);
    Series->ZoomScroll = C.CanZoom;
    EXPECT_EQ(Chart->ActiveSeriesCanZoomScroll(), C.Expect);
  }
}

}  // namespace
}  // namespace zel::testing
