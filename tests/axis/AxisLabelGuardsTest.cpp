// Two rules of the axes that nothing else holds to their figure: a logarithmic axis starts from
// the smallest positive value of its own series, not of every series on the chart; and two
// labels keep clear of each other by the room the labels' separation gives each of them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/Classes.h"
#include "platform/RecordingCanvas.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/series/FastLine.h"

namespace zel {
namespace {

// A logarithmic axis over {0, 0.01, 0.05} beside a series over {1e-9, 1} on the opposite axis:
// the axis starts at 0.01 (0 lies at its start), whatever the other series holds.
TEST(AxisLabelGuards, ALogarithmicAxisStartsFromItsOwnSeriesSmallestPositiveValue) {
  for (const bool Horizontal : {false, true}) {
    SCOPED_TRACE(Horizontal ? "bottom axis beside the top one" : "left axis beside the right one");
    TOwned<TChart> Chart(Create<TChart>(nullptr));
    Chart->SetView3D(false);
    Chart->SetBufferedDisplay(false);
    Chart->GetLegend()->SetVisible(false);
    auto* Own = Create<TFastLineSeries>(Chart.get());
    Own->SetParentChart(Chart.get());
    auto* Other = Create<TFastLineSeries>(Chart.get());
    Other->SetParentChart(Chart.get());
    if (Horizontal)
      Other->SetHorizAxis(THorizAxis::aTopAxis);
    else
      Other->SetVertAxis(TVertAxis::aRightAxis);
    const double OwnValues[] = {0, 0.01, 0.05}, OtherValues[] = {1e-9, 1};
    for (double V : OwnValues) Horizontal ? Own->AddXY(V, Own->Count()) : Own->AddXY(Own->Count(), V);
    for (double V : OtherValues) Horizontal ? Other->AddXY(V, Other->Count()) : Other->AddXY(Other->Count(), V);
    TChartAxis* A = Horizontal ? Chart->GetBottomAxis() : Chart->GetLeftAxis();
    A->SetLogarithmic(true);
    TRecordingCanvas Canvas(400, 300);
    Chart->Draw(&Canvas, TRectF(0, 0, 400, 300));
    // The axis starts at the power at or below 0.01, which is 0.01 itself (less the few pixels
    // of the line's margin).
    EXPECT_TRUE(A->IMinimum > 0.005 && A->IMinimum <= 0.01) << A->IMinimum;
    const std::int32_t Start = Horizontal ? A->IStartPos : A->IEndPos;
    EXPECT_LE(std::abs(A->CalcPosValue(0.01) - Start), 3) << "0.01 drawn away from the axis' start";
    EXPECT_EQ(A->CalcPosValue(0), Start);
  }
}

// The axis' own closeness test of two labels, open to the test.
class TClearanceAxis : public TChartAxis {
 public:
  using TChartAxis::TChartAxis;
  using TChartAxis::LabelsClear;
};

// Two labels keep clear along the axis when each keeps half its size and LabelsSeparation
// percent of it from the other, and their boxes never touch (two pixels between them): by the
// default separation of 10, two labels 100 pixels wide keep 20 pixels apart.
TEST(AxisLabelGuards, LabelsKeepClearByTheSeparationOfEach) {
  struct TCase {
    std::int32_t Separation;
    bool Horizontal;
    float SizeA, SizeB;  // along the axis
    float Gap;           // between the boxes along the axis
    bool Clear;
  };
  const TCase Cases[] = {
      // 10 % of each label's size on each side: 20 % of the size of two labels alike.
      {10, true, 100, 100, 15, false},
      {10, true, 100, 100, 19, false},
      {10, true, 100, 100, 20, true},
      {10, true, 100, 100, 25, true},
      // two sizes: 10 and 5
      {10, true, 100, 50, 14, false},
      {10, true, 100, 50, 15, true},
      // along a vertical axis the labels' heights
      {10, false, 40, 40, 7, false},
      {10, false, 40, 40, 8, true},
      // small labels keep two pixels between them, whatever the separation gives
      {10, true, 8, 8, 1, false},
      {10, true, 8, 8, 2, true},
      {0, true, 100, 100, 1, false},
      {0, true, 100, 100, 2, true},
      // a separation of 50: the size of two labels alike
      {50, true, 100, 100, 99, false},
      {50, true, 100, 100, 100, true},
  };
  TOwned<TChart> Chart(Create<TChart>(nullptr));
  auto* A = Create<TClearanceAxis>(static_cast<TCustomAxisPanel*>(Chart.get()));
  for (const TCase& C : Cases) {
    SCOPED_TRACE("separation " + std::to_string(C.Separation) + (C.Horizontal ? ", horizontal, " : ", vertical, ") +
                 std::to_string(static_cast<int>(C.SizeA)) + " and " + std::to_string(static_cast<int>(C.SizeB)) +
                 " px, " + std::to_string(static_cast<int>(C.Gap)) + " px apart");
    A->SetHorizontal(C.Horizontal);
    A->SetLabelsSeparation(C.Separation);
    const float Across = 14;
    const TRectF First = C.Horizontal ? TRectF(10, 0, 10 + C.SizeA, Across) : TRectF(0, 10, Across, 10 + C.SizeA);
    const float From = 10 + C.SizeA + C.Gap;
    const TRectF Second = C.Horizontal ? TRectF(From, 0, From + C.SizeB, Across) : TRectF(0, From, Across, From + C.SizeB);
    EXPECT_EQ(A->LabelsClear(First, Second), C.Clear);
    EXPECT_EQ(A->LabelsClear(Second, First), C.Clear);
  }
  // Labels on rows of their own (alternating) keep clear whatever their distance along the axis.
  A->SetHorizontal(true);
  A->SetLabelsSeparation(10);
  EXPECT_TRUE(A->LabelsClear(TRectF(0, 0, 100, 14), TRectF(50, 14, 150, 28)));
}

}  // namespace
}  // namespace zel
