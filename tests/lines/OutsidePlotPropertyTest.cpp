// Property tests of what a paint may leave out for speed, over random charts from a fixed seed:
//  - a series wholly beyond the plot along its own axis is not drawn: every chart must paint the
//    same pixels with that skip as with every series drawn in full (many series of every line
//    kind, sorted and unsorted X, NaN and nulls, pointers, marks, zoomed and panned, inverted and
//    logarithmic axes, panes of custom axes, the top and right axes, horizontal series, 3D);
//  - the automatic ends of the axes follow the values through random changes (add, delete,
//    change, clear, NaN, series switched off), against a model taken straight from the values.
// ZEL_OUTSIDE_PLOT_CASES widens the run (default 100 charts and 60 series of changes), ZEL_OUTSIDE_PLOT_CASE=n replays case n
// alone. A failure prints its case number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Controls.h"
#include "support/SeededRandom.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/canvas/View3D.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/chart/Titles.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/Marks.h"
#include "zelgraph/engine/Pointer.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/series/Series.h"

namespace zel::lines {
namespace {

using zeltest::TSeededRandom;

constexpr std::uint64_t Seed = 0x0B5E4D0E5C1A55EDull;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

int EnvInt(const char* Name, int Default) {
  const char* V = std::getenv(Name);
  return V && *V ? std::atoi(V) : Default;
}

// The cases to run: one replayed, or the first Count.
std::vector<int> Cases(int Default) {
  const int One = EnvInt("ZEL_OUTSIDE_PLOT_CASE", -1);
  if (One >= 0) return {One};
  std::vector<int> All(static_cast<std::size_t>(EnvInt("ZEL_OUTSIDE_PLOT_CASES", Default)));
  for (std::size_t I = 0; I < All.size(); ++I) All[I] = static_cast<int>(I);
  return All;
}

// A random chart of many short series spread along X, of which a zoomed view shows a few.
TOwned<TChart> RandomChart(int Case, std::ostringstream& Told) {
  TSeededRandom R(Seed + static_cast<std::uint64_t>(Case) * 7919);
  TOwned<TChart> Chart(Create<TChart>(nullptr));
  TChart* C = Chart.get();
  C->SetBufferedDisplay(false);
  C->GetTitle()->SetVisible(R.Chance(0.3));
  C->GetLegend()->SetVisible(R.Chance(0.3));
  const int W = R.Int(160, 520), H = R.Int(120, 400);
  C->SetBounds(0, 0, static_cast<float>(W), static_cast<float>(H));
  const bool View3D = R.Chance(0.2);
  C->SetView3D(View3D);
  if (View3D) C->GetView3DOptions()->SetOrthogonal(R.Chance(0.5));
  Told << "case " << Case << ": " << W << " x " << H << (View3D ? ", 3D" : "");

  // Panes: two custom vertical axes, one over the other.
  TChartAxis* Upper = nullptr;
  TChartAxis* Lower = nullptr;
  if (R.Chance(0.25)) {
    Upper = C->GetCustomAxes()->Add();
    Upper->SetHorizontal(false);
    Upper->SetStartPosition(0);
    Upper->SetEndPosition(48);
    Lower = C->GetCustomAxes()->Add();
    Lower->SetHorizontal(false);
    Lower->SetStartPosition(52);
    Lower->SetEndPosition(100);
    Told << ", panes";
  }
  const bool Log = R.Chance(0.2);  // logarithmic axes: positive values
  const int Series = R.Int(3, 40);
  std::vector<double> Firsts, Lasts;  // the series' first and last places along their axes
  for (int K = 0; K < Series; ++K) {
    TChartSeries* S = nullptr;
    const int Kind = R.Int(0, 3);
    if (Kind == 0) {
      auto* F = Create<TFastLineSeries>(nullptr);
      F->GetLinePen()->SetWidth(static_cast<float>(R.Int(1, 4)));
      F->SetStairs(R.Chance(0.2));
      S = F;
    } else {
      TCustomSeries* CS = Kind == 3 ? Create<TAreaSeries>(nullptr) : Create<TCustomSeries>(nullptr);
      if (Kind == 1) CS->SetDrawLine(true);
      if (Kind == 2) CS->SetDrawLine(false);  // points
      CS->GetPointer()->SetVisible(Kind == 2 || R.Chance(0.5));
      CS->GetPointer()->SetHorizSize(R.Int(1, 9));
      CS->GetPointer()->SetVertSize(R.Int(1, 9));
      CS->GetLinePen()->SetWidth(static_cast<float>(R.Int(1, 4)));
      CS->SetStairs(R.Chance(0.2));
      S = CS;
    }
    C->AddSeries(S);
    if (R.Chance(0.15)) S->SetHorizontal();
    if (S->YMandatory) {
      if (R.Chance(0.2)) S->SetHorizAxis(THorizAxis::aTopAxis);
      if (Upper && R.Chance(0.7)) {
        S->SetCustomVertAxis(R.Chance(0.5) ? Upper : Lower);
      } else if (R.Chance(0.2)) {
        S->SetVertAxis(TVertAxis::aRightAxis);
      }
    } else if (R.Chance(0.3)) {
      S->SetVertAxis(TVertAxis::aRightAxis);
    }
    const bool Sorted = R.Chance(0.8);
    if (!Sorted) S->NotMandatoryValueList->SetOrder(TChartListOrder::loNone);
    // Each series a short run somewhere along 0 .. 1000 of its own axis.
    const int N = R.Int(1, 30);
    const double Start = Log ? R.Spread(1, 1000) : R.Uniform(-50, 1000);
    const double Step = Log ? R.Spread(0.001, 2) : R.Uniform(0.05, 8);
    for (int I = 0; I < N; ++I) {
      double P = Log ? Start * (1 + Step * I / N) : Start + Step * I;
      if (!Sorted) P = Log ? R.Spread(1, 2000) : R.Uniform(-50, 1000);
      double V = Log ? R.Spread(0.5, 200) : R.Uniform(-100, 100);
      if (R.Chance(0.03)) V = NaN;
      if (R.Chance(0.02)) P = NaN;
      const std::int32_t At = S->YMandatory ? S->AddXY(P, V) : S->AddXY(V, P);
      if (R.Chance(0.05)) S->SetNull(At);
    }
    if (R.Chance(0.1)) S->GetMarks()->SetVisible(true);
    if (const double P = S->NotMandatoryValueList->Value[0]; std::isfinite(P)) Firsts.push_back(P);
    if (const double P = S->NotMandatoryValueList->Value[S->Count() - 1]; std::isfinite(P)) Lasts.push_back(P);
  }

  // The view: the series' own axes zoomed to a window of some of them, or left automatic.
  auto View = [&](TChartAxis* A, bool Along) {
    A->SetInverted(R.Chance(0.25));
    if (Along && Log) A->SetLogarithmic(true);
    if (!R.Chance(0.8)) return;
    double Lo = Along && Log ? R.Spread(1, 1000) : R.Uniform(-60, 1000);
    double Hi = Along && Log ? Lo * R.Spread(1.01, 10) : Lo + R.Spread(0.5, 300);
    // Often an end just short of where a series starts or ends: its pointers and lines then
    // reach over the edge.
    const bool Below = R.Chance(0.7);  // the upper end below a series' start, or the lower above an end
    const std::vector<double>& Ends = Below ? Firsts : Lasts;
    if (!Ends.empty() && R.Chance(0.7)) {
      const double P = Ends[static_cast<std::size_t>(R.Int(0, static_cast<int>(Ends.size()) - 1))];
      const double Short = R.Uniform(0, 0.04);
      if (Log) {
        const double Ratio = Hi / Lo;
        if (Below) {
          Hi = P / std::pow(Ratio, Short);
          Lo = Hi / Ratio;
        } else {
          Lo = P * std::pow(Ratio, Short);
          Hi = Lo * Ratio;
        }
      } else {
        const double Span = Hi - Lo;
        Hi = Below ? P - Span * Short : P + Span * (1 + Short);
        Lo = Hi - Span;
      }
    }
    A->SetMinMax(Lo, Hi);
  };
  View(C->GetBottomAxis(), true);
  View(C->GetTopAxis(), true);
  View(C->GetLeftAxis(), true);
  View(C->GetRightAxis(), true);
  Told << ", " << Series << " series" << (Log ? ", logarithmic" : "");
  return Chart;
}

// The number of pixels in which the two pictures differ, with the first of them.
int Differences(TBitmap* A, TBitmap* B, std::ostringstream& First) {
  if (A->GetWidth() != B->GetWidth() || A->GetHeight() != B->GetHeight()) return -1;
  int N = 0;
  for (int Y = 0; Y < A->GetHeight(); ++Y)
    for (int X = 0; X < A->GetWidth(); ++X)
      if (A->GetPixel(X, Y) != B->GetPixel(X, Y) && N++ == 0)
        First << " first at (" << X << ", " << Y << "): " << std::hex << A->GetPixel(X, Y) << " with the skip, "
              << B->GetPixel(X, Y) << " drawn in full" << std::dec;
  return N;
}

TEST(OutsidePlotProperty, SkippedSeriesPaintAsDrawnInFull) {
  std::int64_t Skipped = 0;
  int Failed = 0;
  for (int Case : Cases(100)) {
    std::ostringstream Told;
    TOwned<TChart> Chart = RandomChart(Case, Told);
    std::unique_ptr<TBitmap>(PaintToBitmap(Chart.get()));  // the first paint settles the layout
    Chart->Invalidate();
    Chart->ISeriesSkipped = 0;
    Chart->ISkipSeriesOutsidePlot = true;
    std::unique_ptr<TBitmap> Fast(PaintToBitmap(Chart.get()));
    const std::int64_t Before = Chart->ISeriesSkipped;
    Chart->ISkipSeriesOutsidePlot = false;
    Chart->Invalidate();
    std::unique_ptr<TBitmap> Full(PaintToBitmap(Chart.get()));
    Skipped += Before;
    std::ostringstream First;
    const int N = Differences(Fast.get(), Full.get(), First);
    if (N != 0 && Failed++ < 5) {
      ADD_FAILURE() << Told.str() << ": " << N << " pixels differ (" << Before << " series skipped)" << First.str()
                    << "\n  replay: ZEL_OUTSIDE_PLOT_CASE=" << Case;
    }
  }
  // The charts must give the skip work to do, or the comparison shows nothing.
  if (EnvInt("ZEL_OUTSIDE_PLOT_CASE", -1) < 0) {
    EXPECT_GT(Skipped, 20);
  }
}

// The automatic ends of an axis, taken straight from the values: those of the active series on
// it, or of all its series where none is active; values that are not finite take no part.
struct TModelEnds {
  bool Any = false;
  double Min = 0, Max = 0;
};

TModelEnds ModelEnds(TChart* C, TChartAxis* Axis) {
  TModelEnds Active, All;
  bool AnyActive = false;
  for (std::int32_t K = 0; K < C->SeriesCount(); ++K) {
    TChartSeries* S = C->GetSeries(K);
    if (S->GetGetVertAxis() != Axis) continue;
    if (S->GetActive()) AnyActive = true;
    for (std::int32_t I = 0; I < S->Count(); ++I) {
      const double V = S->GetYValues()->Value[I];
      if (!std::isfinite(V)) continue;
      for (TModelEnds* E : {&All, S->GetActive() ? &Active : nullptr}) {
        if (!E) continue;
        E->Min = E->Any ? std::min(E->Min, V) : V;
        E->Max = E->Any ? std::max(E->Max, V) : V;
        E->Any = true;
      }

    }
  }
  return AnyActive ? Active : All;
}

TEST(OutsidePlotProperty, AxisEndsFollowEveryChangeOfTheValues) {
  int Failed = 0;
  for (int Case : Cases(60)) {
    TSeededRandom R(Seed ^ (static_cast<std::uint64_t>(Case) * 104729));
    TOwned<TChart> Chart(Create<TChart>(nullptr));
    TChart* C = Chart.get();
    C->SetBounds(0, 0, 300, 200);
    std::vector<TChartSeries*> Series;
    const int Count = R.Int(1, 6);
    for (int K = 0; K < Count; ++K) {
      const int Kind = R.Int(0, 2);
      TChartSeries* S = Kind == 0   ? static_cast<TChartSeries*>(Create<TFastLineSeries>(nullptr))
                        : Kind == 1 ? Create<TCustomSeries>(nullptr)
                                    : Create<TAreaSeries>(nullptr);
      C->AddSeries(S);
      if (R.Chance(0.3)) S->SetVertAxis(TVertAxis::aRightAxis);
      Series.push_back(S);
    }
    std::ostringstream Steps;
    for (int Step = 0; Step < 40; ++Step) {
      TChartSeries* S = Series[static_cast<std::size_t>(R.Int(0, Count - 1))];
      const int What = R.Int(0, 9);
      const double V = R.Chance(0.1) ? NaN : R.Uniform(-1e3, 1e3);
      if (What <= 3 || S->Count() == 0) {
        S->AddXY(S->Count(), V);
        Steps << " add " << V;
      } else if (What == 4) {
        const int I = R.Int(0, S->Count() - 1);
        S->Delete(I);
        Steps << " delete " << I;
      } else if (What == 5) {
        const int I = R.Int(0, S->Count() - 1);
        S->SetYValue(I, V);
        Steps << " set " << I << " " << V;
      } else if (What == 6) {
        const int I = R.Int(0, S->Count() - 1);
        S->GetYValues()->SetValue(I, V);
        Steps << " list-set " << I << " " << V;
      } else if (What == 7) {
        S->Delete(0, std::min(S->Count(), R.Int(1, 4)));
        Steps << " delete-run";
      } else if (What == 8) {
        if (R.Chance(0.3)) {
          S->Clear();
          Steps << " clear";
        } else {
          S->SetActive(!S->GetActive());
          Steps << " active " << S->GetActive();
        }
      } else {
        const int N = R.Int(1, 5);
        for (int I = 0; I < N; ++I) S->AddXY(S->Count(), R.Uniform(-1e4, 1e4));
        Steps << " add " << N;
      }
      for (TChartAxis* Axis : {C->GetLeftAxis(), C->GetRightAxis()}) {
        const TModelEnds E = ModelEnds(C, Axis);
        if (!E.Any) continue;  // no finite value: the ends are left as they are
        const double Min = C->MinYValue(Axis), Max = C->MaxYValue(Axis);
        Axis->AdjustMaxMin();
        if ((Min != E.Min || Max != E.Max || Axis->GetMinimum() != E.Min || Axis->GetMaximum() != E.Max) &&
            Failed++ < 5) {
          ADD_FAILURE() << "case " << Case << ", step " << Step << ": the ends " << Min << " .. " << Max
                        << " (axis " << Axis->GetMinimum() << " .. " << Axis->GetMaximum() << "), the values' "
                        << E.Min << " .. " << E.Max << "\n  steps:" << Steps.str()
                        << "\n  replay: ZEL_OUTSIDE_PLOT_CASE=" << Case;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zel::lines
