// Zooming to a rectangle or by a percentage, panning, wheel scrolling of the vertical axes, and
// undoing them through the zoom history or the scales saved before the first change.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "zelgraph/chart/Chart.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisPane.h"
#include "zelgraph/engine/Series.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/procs/FiniteRange.h"

namespace zel {

namespace {

bool AllFinite(std::initializer_list<double> Values) {
  for (double V : Values)
    if (!std::isfinite(V)) return false;
  return true;
}

// The axes a zoom gives a range: every axis of the chart's list but its depth axes (sub-axes are
// not in the list: they follow their master).
std::vector<TChartAxis*> ZoomedAxes(TCustomAxisPanel* Chart) {
  std::vector<TChartAxis*> Result;
  for (TChartAxis* A : Chart->GetAxes()->GetList())
    if (!A->IsDepthAxis()) Result.push_back(A);
  return Result;
}

bool InZoomDirection(const TChartAxis* A, TZelZoomDirection Dir) {
  return A->GetHorizontal() ? Dir != TZelZoomDirection::tzdVertical : Dir != TZelZoomDirection::tzdHorizontal;
}

// Whether Min .. Max can be the axis' range: both ends finite, and on a logarithmic axis that has
// a positive range, positive (Min .. Max then ascending). An end that is not positive, as the
// mapping of the axis' first pixel can be, becomes the lowest value the axis shows, or where the
// other end lies below that (values below the doubles), the smallest normal double.
bool UsableRange(const TChartAxis* A, double& Min, double& Max) {
  if (!AllFinite({Min, Max})) return false;
  if (!A->GetLogarithmic()) return true;
  if (!(A->ILogLowest > 0)) return false;
  constexpr double Smallest = std::numeric_limits<double>::min();
  if (Min > Max) std::swap(Min, Max);
  if (!(Min > 0)) Min = A->ILogLowest <= Max ? A->ILogLowest : Smallest;
  Min = std::max(Min, Smallest);
  Max = std::max(Max, Min);
  return true;
}

// The part of the box's pixels First .. Last (ordered) along A that lies over A's pane: where the
// pane ends inside the chart rectangle (a pane of stacked axes, or an axis over a share of the
// chart) the box is cut at that end; at the chart's own edges it is not, so that a box reaching
// past them maps past the ends shown. False when the box lies beyond the pane (not over it by
// more than its border): the axis is not under the box.
bool ClipToPane(const TRectF& ChartRect, const TChartAxis* A, std::int32_t& First, std::int32_t& Last) {
  const auto [Start, End] =
      ChartPaneSpan(ChartRect, A->GetHorizontal(), A->GetStartPosition(), A->GetEndPosition());
  if (A->GetStartPosition() > 0) {
    if (Last <= Start) return false;
    First = std::max(First, Start);
  }
  if (A->GetEndPosition() < 100) {
    if (First >= End) return false;
    Last = std::min(Last, End);
  }
  return true;
}

// Moves both ends of Lo .. Hi the share F of the range towards its middle (away from it when F is
// negative): the middle of the values on a linear axis, of their logarithms on a logarithmic one.
// A range widened past what doubles hold (past the largest double, or on a logarithmic axis to
// the smallest positive one) widens only as far as they reach, about the same middle.
// (Lo and Hi are a usable range.)
void ZoomAboutMiddle(const TChartAxis* A, double& Lo, double& Hi, double F) {
  if (Lo > Hi) std::swap(Lo, Hi);
  constexpr double Largest = std::numeric_limits<double>::max();
  if (A->GetLogarithmic()) {
    double Step = F * FiniteLogSpan(Lo, Hi);
    if (Step < 0)
      Step = std::max({Step, std::log(std::numeric_limits<double>::min()) - std::log(Lo), std::log(Hi) - std::log(Largest)});
    const double Factor = std::exp(Step);
    Lo = std::clamp(Lo * Factor, std::numeric_limits<double>::min(), Largest);
    Hi = std::clamp(Hi / Factor, std::numeric_limits<double>::min(), Largest);
    return;
  }
  // In halves: the span of ends near the largest doubles is no double.
  const double Middle = 0.5 * Lo + 0.5 * Hi;
  const double Half = std::min((0.5 * Hi - 0.5 * Lo) * (1 - 2 * F), Largest - std::fabs(Middle));
  Lo = std::clamp(Middle - Half, -Largest, Largest);
  Hi = std::clamp(Middle + Half, -Largest, Largest);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Saved scales

TAllAxisSavedScales TCustomChart::SaveScales() { return SaveAxisScales(this); }

void TCustomChart::RestoreScales(TAllAxisSavedScales& Scales) { RestoreAxisScales(this, Scales); }

void TCustomChart::CheckSaveScales() {
  if (!RestoredAxisScales) return;
  FSavedScales = SaveScales();
  RestoredAxisScales = false;
}

// ---------------------------------------------------------------------------------------------
// Zoom

void TCustomChart::DoZoomAnimated(const std::vector<TAxisZoom>& Ranges) {
  for (int Step = 1; Step < GetZoom()->GetAnimatedSteps(); ++Step) {
    for (const TAxisZoom& R : Ranges) {
      const double Min = R.Axis->GetMinimum();
      const double Max = R.Axis->GetMaximum();
      const double StepMin = Min + (R.Min - Min) / AnimatedZoomFactor;
      const double StepMax = Max - (Max - R.Max) / AnimatedZoomFactor;
      // A step between ends far apart near the double range overflows: that axis skips the step.
      if (AllFinite({StepMin, StepMax})) R.Axis->SetMinMax(StepMin, StepMax);
    }
    Invalidate();
    ProcessPendingPaint();
  }
}

void TCustomChart::DoZoom(double TopMin, double TopMax, double BottomMin, double BottomMax, double LeftMin,
                          double LeftMax, double RightMin, double RightMax) {
  ZoomAxes({{GetLeftAxis(), LeftMin, LeftMax},
            {GetRightAxis(), RightMin, RightMax},
            {GetTopAxis(), TopMin, TopMax},
            {GetBottomAxis(), BottomMin, BottomMax}});
}

void TCustomChart::ZoomAxes(const std::vector<TAxisZoom>& Ranges) {
  CheckSaveScales();
  std::vector<TAxisZoom> Covered;
  for (const TAxisZoom& R : Ranges)
    if (InZoomDirection(R.Axis, GetZoom()->GetDirection())) Covered.push_back(R);
  if (GetZoom()->GetAnimated()) DoZoomAnimated(Covered);
  for (const TAxisZoom& R : Covered) R.Axis->SetMinMax(R.Min, R.Max);
  SetZoomed(true);
  if (OnZoom) OnZoom(this);
}

void TCustomChart::ZoomRect(const TRectF& Rect) {
  TZelZoom* Z = GetZoom();
  Z->X0 = Round(Rect.Left);
  Z->Y0 = Round(Rect.Top);
  Z->X1 = Round(Rect.Right);
  Z->Y1 = Round(Rect.Bottom);
  CalcZoomPoints();
}

void TCustomChart::CalcZoomPoints() {
  TZelZoom* Z = GetZoom();
  Z->Check();
  TChartSeries* S = nullptr;
  for (std::int32_t I = SeriesCount() - 1; I >= 0; --I) {
    TChartSeries* T = GetSeries(I);
    if (T->GetActive() && T->CanZoomScroll()) {
      S = T;
      break;
    }
  }
  // The series maps the box for its own two axes; every other axis through its own scale.
  const bool BySeries = S && S->GetZoomSeries();
  auto Value = [&](TChartAxis* A, std::int32_t Pixel) {
    if (BySeries && A == S->GetGetHorizAxis()) return S->XScreenToValue(Pixel);
    if (BySeries && A == S->GetGetVertAxis()) return S->YScreenToValue(Pixel);
    return A->CalcPosPoint(Pixel);
  };
  std::vector<TAxisZoom> Ranges;
  for (TChartAxis* A : ZoomedAxes(this)) {
    // An axis left no pixels (a chart squeezed by its labels and legend) lies under no box.
    if (A->IAxisSize <= 0) continue;
    // Across the box along the axis; on a vertical axis Y1, the lower edge, gives the minimum.
    const bool H = A->GetHorizontal();
    std::int32_t First = H ? Z->X0 : Z->Y0, Last = H ? Z->X1 : Z->Y1;
    if (!ClipToPane(ChartRect, A, First, Last)) continue;
    double Min = Value(A, H ? First : Last);
    double Max = Value(A, H ? Last : First);
    // An axis that maps pixels to nothing usable (never laid out, or logarithmic without a
    // positive value) keeps its range.
    if (UsableRange(A, Min, Max)) Ranges.push_back({A, Min, Max});
  }
  if (Ranges.empty()) return;
  ZoomAxes(Ranges);
  if (Z->GetHistory()) AddZoomSnapshot();
}

void TCustomChart::ZoomPercent(double PercentZoom) {
  const TZelZoomDirection Dir = GetZoom()->GetDirection();
  std::vector<TAxisZoom> Ranges;
  for (TChartAxis* A : ZoomedAxes(this)) {
    if (!InZoomDirection(A, Dir)) continue;
    // The range shown now, end to end: what the axis' end pixels map to, read where the axis
    // holds it (an axis left no pixels maps them to nothing).
    double Min = A->IMinimum, Max = A->IMaximum;
    if (!UsableRange(A, Min, Max)) continue;
    ZoomAboutMiddle(A, Min, Max, (PercentZoom - 100) * 0.01);
    if (UsableRange(A, Min, Max)) Ranges.push_back({A, Min, Max});
  }
  ZoomAxes(Ranges);
  // Shown at once, not when the event loop next runs.
  Invalidate();
  ProcessPendingPaint();
}

// ---------------------------------------------------------------------------------------------
// History and undo

void TCustomChart::AddZoomSnapshot() {
  auto* S = Create<TZoomSnapshot>();
  S->Take(this);
  GetZoom()->GetAxesHistory()->Add(S);
}

void TCustomChart::RemoveZoomSnapshot() {
  TObjectList<TObject>* H = GetZoom()->ExistingAxesHistory();
  if (H && H->GetCount() > 0) H->Delete(H->GetCount() - 1);
}

void TCustomChart::ZoomBackOne() {
  TObjectList<TObject>* H = GetZoom()->ExistingAxesHistory();
  if (!H || H->GetCount() < 2) return;
  if (auto* S = dynamic_cast<TZoomSnapshot*>(H->GetItems(H->GetCount() - 2))) S->Apply(this);
}

void TCustomChart::UndoZoom() {
  TZelZoom* Z = GetZoom();
  TObjectList<TObject>* H = Z->ExistingAxesHistory();
  const int Count = H ? H->GetCount() : 0;
  if (Z->GetHistory() && Count > 1) {
    ZoomBackOne();
    RemoveZoomSnapshot();
  } else {
    if (Z->GetHistory() && Count == 1) RemoveZoomSnapshot();
    if (!RestoredAxisScales) {
      RestoreScales(FSavedScales);
      RestoredAxisScales = true;
    }
  }
  SetZoomed(false);
  TCustomAxisPanel::UndoZoom();
}

// ---------------------------------------------------------------------------------------------
// Panning and wheel scrolling

bool TCustomChart::PanAxis(bool Horizontal, std::int32_t Old, std::int32_t New) {
  if (New == Old) return false;
  const TPanningMode M = GetAllowPanning();
  const TPanningMode Own = Horizontal ? TPanningMode::pmHorizontal : TPanningMode::pmVertical;
  if (M != Own && M != TPanningMode::pmBoth) return false;
  for (TChartAxis* A : std::vector<TChartAxis*>(FAxes->GetList())) {
    if (A->IsDepthAxis() || A->GetHorizontal() != Horizontal) continue;
    double Min = A->GetMinimumOffset() != 0 ? A->GetMinimum() : A->IMinimum;
    double Max = A->GetMaximumOffset() != 0 ? A->GetMaximum() : A->IMaximum;
    double NewMin, NewMax;
    if (A->GetLogarithmic()) {
      // In logarithms: each end moves by the ratio of the values Delta pixels apart at it, so
      // the content follows the mouse and the ends stay positive. An axis without a positive
      // range, or one the move would take past the doubles, keeps its range.
      if (!UsableRange(A, Min, Max)) continue;
      const std::int32_t Delta = New - Old;
      const double VMin = A->CalcPosPoint(A->CalcPosValue(Min) + Delta);
      const double VMax = A->CalcPosPoint(A->CalcPosValue(Max) + Delta);
      NewMin = Min * (Min / VMin);
      NewMax = Max * (Max / VMax);
      // A pan that would carry the axis past its positive values, or past the doubles, leaves it.
      if (!(NewMin >= std::numeric_limits<double>::min() && NewMax <= std::numeric_limits<double>::max() &&
            NewMin <= NewMax)) {
        NewMin = Min;
        NewMax = Max;
      }
    } else {
      // Pixels of the chart, whatever the canvas scale: the content follows the mouse one to one.
      const double D = A->CalcPosPoint(Old) - A->CalcPosPoint(New);
      NewMin = Min + D;
      NewMax = Max + D;
    }
    bool AllowScroll = true;
    if (OnAllowScroll) OnAllowScroll(A, NewMin, NewMax, AllowScroll);
    // A range that is not a number (an axis never laid out) would leave the axis unusable.
    if (AllowScroll && AllFinite({NewMin, NewMax})) {
      A->SetMinMax(NewMin, NewMax);
      // The mapping takes the new range at once: the next move may come before the next paint,
      // and its step must start from where this one left the axis.
      A->AdjustMaxMin();
    }
  }
  return true;
}

bool TCustomChart::ProcessPanning(std::int32_t X, std::int32_t Y) {
  TZelPanning* P = GetPanning();
  const TPanningMode M = GetAllowPanning();
  const bool HOk = X != P->X1 && (M == TPanningMode::pmHorizontal || M == TPanningMode::pmBoth);
  const bool VOk = Y != P->Y1 && (M == TPanningMode::pmVertical || M == TPanningMode::pmBoth);
  if (HOk || VOk) CheckSaveScales();
  bool Scrolled = PanAxis(true, P->X1, X);
  if (PanAxis(false, P->Y1, Y)) Scrolled = true;
  return Scrolled;
}

void TCustomChart::ScrollVerticalAxes(bool Up) {
  CheckSaveScales();
  for (TChartAxis* A : std::vector<TChartAxis*>(FAxes->GetList())) {
    // Depth axes are neither saved nor restored: scrolling them could not be undone.
    if (A->GetHorizontal() || A->IsDepthAxis()) continue;
    if (A->GetLogarithmic()) {
      ScrollLogarithmicAxis(A, Up);
      continue;
    }
    double Offset = A->RangePart(0.03);
    if (!Up) Offset = -Offset;
    bool AllowScroll = true;
    if (OnAllowScroll) {
      double AMin = A->GetMinimum() + Offset;
      double AMax = A->GetMaximum() + Offset;
      OnAllowScroll(A, AMin, AMax, AllowScroll);
    }
    if (AllowScroll) A->Scroll(Offset, false);
  }
}

void TCustomChart::ScrollLogarithmicAxis(TChartAxis* A, bool Up) {
  // 3 percent of the range in logarithms: both ends by the same factor, so that they stay
  // positive. An axis without a positive range, or one the step would take past the doubles,
  // stays.
  double Min = A->GetMinimum(), Max = A->GetMaximum();
  if (!UsableRange(A, Min, Max) || !(Max > Min)) return;
  double Step = 0.03 * FiniteLogSpan(Min, Max);
  if (!Up) Step = -Step;
  const double Factor = std::exp(Step);
  double NewMin = Min * Factor, NewMax = Max * Factor;
  if (!(NewMin >= std::numeric_limits<double>::min() && NewMax <= std::numeric_limits<double>::max())) return;
  bool AllowScroll = true;
  if (OnAllowScroll) {
    double AMin = NewMin, AMax = NewMax;
    OnAllowScroll(A, AMin, AMax, AllowScroll);
  }
  if (AllowScroll) A->SetMinMax(NewMin, NewMax);
}

bool TCustomChart::ActiveSeriesCanZoomScroll() {
  bool AnyActive = false;
  for (std::int32_t I = 0; I < SeriesCount(); ++I) {
    TChartSeries* S = GetSeries(I);
    if (!S->GetActive()) continue;
    AnyActive = true;
    if (S->CanZoomScroll()) return true;
  }
  return !AnyActive;
}

}  // namespace zel
