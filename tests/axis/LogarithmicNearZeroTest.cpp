// Logarithmic axes over small positive values with zeros (and negatives) among them: where the
// axis starts, where each value is drawn, and the labels and ticks such an axis makes, for a fast
// line and an area on the left and on the bottom axis, before and after a zoom is undone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/RecordingCanvas.h"
#include "tests/support/ChartRoundTrip.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"
#include "zelgraph/engine/Marks.h"
#include "zelgraph/series/Area.h"
#include "zelgraph/series/FastLine.h"

namespace zel::testing {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct TDataCase {
  const char* Name;
  std::vector<double> Values;
  // The value the axis starts at (the pixel of the minimum end, less the series' margin).
  double Start;
};

const TDataCase DataCases[] = {
    {"ZeroAndHundredths", {0, 0.01, 0.05}, 0.01},
    {"ZeroAndDecadesBelow", {0, 1e-6, 1e-3, 0.02}, 1e-6},
    {"ZeroAndPicos", {0, 1e-12, 1e-9}, 1e-12},
    // ends far less than 1e-12 apart
    {"ZeroAndFemtos", {0, 1e-15, 3e-15, 1e-13}, 1e-15},
    {"BelowTheTenth", {0, 0.5, 0.05, 0.005}, 0.001},
    // a power as the maximum: the axis starts a power lower
    {"ZeroAndOnePower", {0, 0.01}, 0.01 / 10},
    // no power of 10 lies at or below the smallest double: the scale starts at that value
    {"Denormals", {4.9e-324, 1e-320, 0, 2e-310}, 4.9e-324},
    {"NotFinite", {0, NaN, 0.01, Inf, 0.05, -Inf}, 0.01},
    // the smallest positive value at or above 0.1 keeps the start at 0.1
    {"AboveTheTenth", {0, 0.2, 5}, 0.1},
    {"AtTheTenth", {0, 0.1, 5}, 0.1},
    // a negative minimum starts at 1e-10, or lower where a positive value lies below it
    {"Negative", {-3, 0, 1e-4, 1}, 1e-10},
    {"NegativeAndFemtos", {-3, 1e-15, 1}, 1e-15},
};

enum class TKind { FastLine, Area };

// The pixels a series' margin may widen the axis by at the minimum end.
constexpr int MarginPixels = 3;

class LogarithmicNearZero : public ::testing::Test {
 protected:
  void SetUp() override {
    Made = ChartOnForm("Chart1", 400, 300);
    Chart = Made.Chart;
    Chart->SetView3D(false);
    Chart->GetZoom()->SetHistory(true);
  }

  TChartSeries* AddSeries(TKind Kind) {
    TChartSeries* S = Kind == TKind::FastLine ? static_cast<TChartSeries*>(Create<TFastLineSeries>(Chart))
                                              : static_cast<TChartSeries*>(Create<TAreaSeries>(Chart));
    S->SetParentChart(Chart);
    return S;
  }

  void Paint() {
    TRecordingCanvas Canvas(400, 300);
    Chart->SetBufferedDisplay(false);
    Chart->Draw(&Canvas, TRectF(0, 0, 400, 300));
  }

  TChartOnForm Made;
  TChart* Chart = nullptr;
};

// Every value of the data on Axis: the finite positive ones inside the axis, further from its
// minimum end as they grow, the others at the minimum end; the axis starts at Start; its ticks
// lie on it and its labels name values inside its ends.
void CheckAxis(TChartAxis* A, TChartSeries* S, const TDataCase& D) {
  const bool Horizontal = A->GetHorizontal();
  const std::int32_t MinEnd = Horizontal ? A->IStartPos : A->IEndPos;
  const std::int32_t Lo = std::min(A->IStartPos, A->IEndPos), Hi = std::max(A->IStartPos, A->IEndPos);
  // Pixels counted from the minimum end towards the maximum.
  auto Along = [&](std::int32_t Pixel) { return Horizontal ? Pixel - MinEnd : MinEnd - Pixel; };
  ASSERT_GT(Hi - Lo, 100);
  EXPECT_TRUE(A->IMinimum > 0 && A->IMinimum < A->IMaximum) << A->IMinimum << " .. " << A->IMaximum;
  const std::int32_t StartAt = Along(A->CalcPosValue(D.Start));
  EXPECT_GE(StartAt, 0) << "the start value lies below the axis";
  EXPECT_LE(StartAt, MarginPixels) << "the axis starts below its start value";
  struct TPlaced {
    double Value;
    std::int32_t Along;
  };
  std::vector<TPlaced> Positive;
  for (std::int32_t I = 0; I < S->Count(); ++I) {
    const double V = Horizontal ? S->GetxValue(I) : S->GetyValue(I);
    if (!std::isfinite(V)) continue;
    const std::int32_t Pixel = Horizontal ? S->CalcXPos(I) : S->CalcYPos(I);
    if (V <= 0) {
      EXPECT_EQ(Pixel, MinEnd) << V << " off the axis' start";
      continue;
    }
    EXPECT_TRUE(Pixel >= Lo && Pixel <= Hi) << V << " drawn at " << Pixel << ", off the axis " << Lo << ".." << Hi;
    Positive.push_back({V, Along(Pixel)});
  }
  std::sort(Positive.begin(), Positive.end(), [](const TPlaced& P, const TPlaced& Q) { return P.Value < Q.Value; });
  for (std::size_t I = 1; I < Positive.size(); ++I)
    EXPECT_GT(Positive[I].Along, Positive[I - 1].Along)
        << Positive[I].Value << " not above " << Positive[I - 1].Value << " on the axis";
  EXPECT_FALSE(A->Tick.empty()) << "no tick over " << A->IMinimum << " .. " << A->IMaximum;
  for (std::int32_t T : A->Tick) EXPECT_TRUE(T >= Lo - 1 && T <= Hi + 1) << "tick at " << T;
  // Labels name values inside the ends, each its own.
  std::vector<double> Labelled;
  for (std::int32_t I = 0; I < A->GetItems()->GetCount(); ++I) {
    const double V = A->GetItems()->Get(I)->GetValue();
    EXPECT_TRUE(V >= A->IMinimum && V <= A->IMaximum)
        << "label " << A->GetItems()->Get(I)->GetText() << " off the ends " << A->IMinimum << " .. " << A->IMaximum;
    Labelled.push_back(V);
  }
  std::sort(Labelled.begin(), Labelled.end());
  EXPECT_TRUE(std::adjacent_find(Labelled.begin(), Labelled.end()) == Labelled.end())
      << "two labels at one value";
}

TEST_F(LogarithmicNearZero, EveryValueLiesOnTheAxisAndTheAxisStartsAtThePowerBelowTheSmallest) {
  for (TKind Kind : {TKind::FastLine, TKind::Area}) {
    for (bool Horizontal : {false, true}) {
      for (const TDataCase& D : DataCases) {
        SCOPED_TRACE(std::string(D.Name) + (Kind == TKind::FastLine ? " fast line" : " area") +
                     (Horizontal ? " bottom" : " left"));
        while (Chart->SeriesCount() > 0) Chart->GetSeries(0)->Free();
        TChartAxis* A = Horizontal ? Chart->GetBottomAxis() : Chart->GetLeftAxis();
        A->SetLogarithmic(true);
        TChartSeries* S = AddSeries(Kind);
        for (std::size_t I = 0; I < D.Values.size(); ++I) {
          const double Other = static_cast<double>(I + 1);
          if (Horizontal)
            S->AddXY(D.Values[I], Other);
          else
            S->AddXY(Other, D.Values[I]);
        }
        Paint();
        CheckAxis(A, S, D);
        // A zoom undone gives the axis its automatic ends again.
        const TRectF R = Chart->GetChartRect();
        Chart->ZoomRect(TRectF(R.Left + R.Width() / 4, R.Top + R.Height() / 4, R.Right - R.Width() / 4,
                               R.Bottom - R.Height() / 4));
        Paint();
        Chart->UndoZoom();
        Paint();
        CheckAxis(A, S, D);
        A->SetLogarithmic(false);
      }
    }
  }
}

TEST_F(LogarithmicNearZero, AMinimumOfZeroSetByHandStartsBelowTheSmallestValueShown) {
  // Values above the maximum are not shown: they do not lower the start.
  struct TCase {
    double Min, Max;
    std::vector<double> Values;
    double Start;
  };
  const TCase Cases[] = {
      {0, 1, {0, 0.001, 0.5}, 0.001},
      {0, 100, {0.2, 50}, 0.1},
      {0, 0.05, {2, 3}, 0.01},
      {0, 0.05, {0.0002, 2}, 0.0001},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Min) + ".." + std::to_string(C.Max));
    while (Chart->SeriesCount() > 0) Chart->GetSeries(0)->Free();
    TChartSeries* S = AddSeries(TKind::FastLine);
    for (double V : C.Values) S->AddXY(S->Count(), V);
    TChartAxis* L = Chart->GetLeftAxis();
    L->SetMinMax(C.Min, C.Max);
    L->SetLogarithmic(true);
    Paint();
    // (No margin: the ends are set by hand.)
    EXPECT_EQ(L->CalcPosValue(C.Start), L->IEndPos);
    EXPECT_EQ(L->CalcPosValue(0), L->IEndPos);
    EXPECT_EQ(L->CalcPosValue(C.Max), L->IStartPos);
    for (std::int32_t I = 0; I < S->Count(); ++I) {
      if (S->GetyValue(I) > C.Max) continue;
      EXPECT_LE(S->CalcYPos(I), L->IEndPos) << S->GetyValue(I);
    }
    L->SetLogarithmic(false);
    L->SetAutomatic(true);
  }
}

TEST_F(LogarithmicNearZero, OtherBasesStartAtTheirOwnPower) {
  struct TCase {
    double Base;
    std::vector<double> Values;
    double Start;
  };
  const TCase Cases[] = {
      {2, {0, 0.01, 0.05}, 1.0 / 128},
      {2, {0, 0.2, 3}, 0.1},
      {0.5, {0, 0.01, 0.05}, 1.0 / 128},
      {3, {0, 0.01, 0.05}, 1.0 / 243},
      {16, {0, 1e-6, 1}, 1.0 / 1048576},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE("base " + std::to_string(C.Base));
    while (Chart->SeriesCount() > 0) Chart->GetSeries(0)->Free();
    TChartSeries* S = AddSeries(TKind::Area);
    for (double V : C.Values) S->AddXY(S->Count(), V);
    TChartAxis* L = Chart->GetLeftAxis();
    L->SetLogarithmicBase(C.Base);
    L->SetLogarithmic(true);
    Paint();
    CheckAxis(L, S, {"base", C.Values, C.Start});
    L->SetLogarithmic(false);
    L->SetLogarithmicBase(10);
  }
}

TEST_F(LogarithmicNearZero, ACustomAxisAndTheLegendTakeTheSameStart) {
  TChartSeries* S = AddSeries(TKind::FastLine);
  for (double V : {0.0, 0.01, 0.05}) S->AddXY(S->Count(), V);
  auto* Custom = Create<TChartAxis>(static_cast<TCustomAxisPanel*>(Chart));
  S->SetCustomVertAxis(Custom);
  Custom->SetLogarithmic(true);
  Chart->GetLegend()->SetVisible(true);
  S->GetMarks()->SetVisible(true);
  Paint();
  CheckAxis(Custom, S, {"custom", {0, 0.01, 0.05}, 0.01});
}

}  // namespace
}  // namespace zel::testing
