// How an axis reaches its chart panel and the series drawn on it. Every question has a neutral
// answer when the axis has no chart, so that an axis also works on its own.
#include <algorithm>

#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/View3D.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/Series.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/engine/SeriesList.h"

namespace zel {

// With no chart there is no canvas, so callers must handle a null result here.
TCanvas3D* TChartAxis::ChartCanvas() const { return FParentChart ? FParentChart->GetCanvas() : nullptr; }

// An empty rectangle at the origin stands in for the chart area when the axis has no chart.
TRectF TChartAxis::ChartRectOf() const { return FParentChart ? FParentChart->GetChartRect() : TRectF(0, 0, 0, 0); }

std::int32_t TChartAxis::ChartWidth3D() const { return FParentChart ? FParentChart->GetWidth3D() : 0; }

std::int32_t TChartAxis::ChartHeight3D() const { return FParentChart ? FParentChart->GetChartHeight() : 0; }

bool TChartAxis::ChartView3D() const { return FParentChart && FParentChart->GetView3D(); }

// True only in a 3D view of a chart whose IAxisParts holds a value. ChartView3D has already
// checked that the chart exists, so FParentChart is not null when it is read here.
bool TChartAxis::UnseenGiveWay() const { return ChartView3D() && FParentChart->IAxisParts.has_value(); }

bool TChartAxis::ChartOrthogonal() const {
  // An axis without a chart counts as orthogonal. So does a chart with no 3D options, an
  // orthogonal view, or a rotation of exactly 360.
  if (!FParentChart) return true;
  TView3DOptions* O = FParentChart->GetView3DOptions();
  return !O || O->GetOrthogonal() || O->GetRotation() == 360;
}


bool TChartAxis::ChartReading() const {
  // True only while the chart's component state contains csReading.
  return FParentChart && FParentChart->GetComponentState().Contains(TComponentStateItem::csReading);
}

bool TChartAxis::ChartFastCalc() const {
  return FParentChart && FParentChart->GetAxes() && FParentChart->GetAxes()->GetFastCalc();
}

bool TChartAxis::ChartAxisBehind() const { return FParentChart && FParentChart->GetAxisBehind(); }

double TChartAxis::ChartMinMax(bool IsMin) {
  // Passes this axis and its orientation so the chart can work out the extreme for it. Without a
  // chart the result is 0.
  return FParentChart ? FParentChart->InternalMinMax(this, IsMin, FHorizontal) : 0;
}

std::pair<double, double> TChartAxis::ChartMinMax() {
  // Gets both ends in one call; without a chart the pair is (0, 0).
  return FParentChart ? FParentChart->InternalMinMax(this, FHorizontal) : std::pair<double, double>(0, 0);
}

double TChartAxis::ChartMinPositive() const {
  // Climbs the FMaster chain to the topmost axis and asks that axis's chart, so an axis with a
  // master gets the master's smallest positive value. The loop assumes the chain ends.
  const TChartAxis* A = this;
  while (A->FMaster) A = A->FMaster;
  return A->FParentChart ? A->FParentChart->MinPositiveValue(const_cast<TChartAxis*>(A), A->FHorizontal) : 0;
}

void TChartAxis::ChartChangedAxisScale() {
  // Skipped while the chart is being destroyed, so no rescale reaches a chart that is being torn
  // down.
  if (FParentChart && !FParentChart->IsDestroying()) FParentChart->ChangedAxisScale(this);
}

std::int32_t TChartAxis::ChartWallSize(TChartAxis* Axis) const {
  // Returns 0 if either the chart or Axis is null.
  return (FParentChart && Axis) ? FParentChart->CalcWallSize(Axis) : 0;
}

bool TChartAxis::ChartIsAxisVisible() const {
  // Without a chart, the axis's own FVisible flag decides.
  return FParentChart ? FParentChart->IsAxisVisible(const_cast<TChartAxis*>(this)) : FVisible;
}

std::int32_t TChartAxis::ChartMaxMarkWidth() const { return FParentChart ? FParentChart->MaxMarkWidth() : 0; }

std::int32_t TChartAxis::ChartMaxTextWidth() const { return FParentChart ? FParentChart->MaxTextWidth() : 0; }

String TChartAxis::ChartSeriesTitleLegend(std::int32_t Index) const {
  return FParentChart ? FParentChart->SeriesTitleLegend(Index, true) : String();
}

const TAxisOnGetLabel* TChartAxis::ChartOnGetAxisLabel() const {
  // Returns the address of the chart's event member, or null without a chart. Callers test both
  // the pointer and whether a handler is set, as LogValueWalk does with E && *E.
  return FParentChart ? &FParentChart->OnGetAxisLabel : nullptr;
}

const TAxisOnGetNextLabel* TChartAxis::ChartOnGetNextAxisLabel() const {
  return FParentChart ? &FParentChart->OnGetNextAxisLabel : nullptr;
}

std::int32_t TChartAxis::ChartAxisIndex() const {
  // Returns -1 when there is no chart or no axes list; otherwise the result of IndexOf.
  if (!FParentChart || !FParentChart->GetAxes()) return -1;
  return FParentChart->GetAxes()->IndexOf(const_cast<TChartAxis*>(this));
}

TChartAxis* TChartAxis::ChartAxisAt(std::int32_t Index) const {
  if (!FParentChart || !FParentChart->GetAxes()) return nullptr;
  TChartAxes* A = FParentChart->GetAxes();
  // An index outside 0 to Count-1 yields null rather than reaching Get.
  return Index >= 0 && Index < A->GetCount() ? A->Get(Index) : nullptr;
}

const TAxisCalcPosLabels* TChartAxis::ChartCalcPosLabels() const {
  if (!FParentChart || !FParentChart->GetAxes()) return nullptr;
  return &FParentChart->GetAxes()->CalcPosLabels;
}

bool TChartAxis::ChartHoverHighlight() const {
  return FParentChart && FParentChart->GetHover() && FParentChart->GetHover()->GetVisible();
}

std::int32_t TChartAxis::ChartMultiLineTextWidth(const String& Text, std::int32_t& NumLines) const {
  // NumLines is set to 1 before any check, so callers get a defined line count even when the width
  // comes back as 0 for lack of a chart or canvas.
  NumLines = 1;
  if (!FParentChart || !FParentChart->GetCanvas()) return 0;
  return FParentChart->MultiLineTextWidth(Text, NumLines);
}

TCollection* TChartAxis::ChartCustomAxes() const { return FParentChart ? FParentChart->GetCustomAxes() : nullptr; }

void TChartAxis::ChartAddAxis() {
  if (!FParentChart || !FParentChart->GetAxes()) return;
  // The axis joins the chart's axes list first, then the chart's theme is applied to it.
  FParentChart->GetAxes()->Add(this);
  FParentChart->ApplyThemeAxes(this);
}

void TChartAxis::ChartRemoveAxis() {
  if (!FParentChart) return;
  // Series that used this axis as a custom axis went back to the standard axes when its free
  // notification ran (TChartSeries::Notification), wherever they are.
  if (TChartAxes* Axes = FParentChart->GetAxes()) {
    // Once this axis is out of the list, partner links that point to it are cleared, so no
    // remaining axis refers to it.
    Axes->Remove(this);
    // No axis left in the chart, nor any of their sub-axes, keeps this one as its partner.
    std::function<void(TChartAxis*)> Forget = [&](TChartAxis* A) {
      if (A->FPartnerAxis == this) A->FPartnerAxis = nullptr;
      // The lambda calls itself through FSubAxes, so sub-axes nested at any depth are cleared as
      // well.
      if (A->FSubAxes)
        for (std::int32_t I = 0; I < A->FSubAxes->GetCount(); ++I) Forget(A->FSubAxes->Get(I));
    };
    for (TChartAxis* A : Axes->GetList()) Forget(A);
  }
}

void TChartAxis::FreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  // A null AComponent is ignored. The ownerless relay component is created on the first request
  // and then reused for later ones.
  if (!FFreeNotifier) FFreeNotifier = Create<TComponent>(nullptr);
  FFreeNotifier->FreeNotification(AComponent);
}

void TChartAxis::RemoveFreeNotification(TComponent* AComponent) {
  // Does nothing if no relay component was ever created.
  if (AComponent && FFreeNotifier) FFreeNotifier->RemoveFreeNotification(AComponent);
}

void TChartAxis::ChartResetSubScales() {
  // Only runs when the chart exists and has a custom axes collection.
  if (FParentChart && FParentChart->GetCustomAxes()) FParentChart->GetCustomAxes()->ResetScales(this);
}

// --- series ---

bool TChartAxis::SeriesAssociated(TChartSeries* Series) const {
  // Series is dereferenced without a check, so it must not be null.
  return Series->AssociatedToAxis(const_cast<TChartAxis*>(this));
}

TChartValueList* TChartAxis::SeriesValueListOfAxis(TChartSeries* Series) const {
  return Series->ValueListOfAxis(const_cast<TChartAxis*>(this));
}

bool TChartAxis::SeriesHasPointLabels(TChartSeries* Series) const { return Series->HasPointLabels(); }

String TChartAxis::SeriesMarkText(TChartSeries* Series, std::int32_t Index) const { return Series->GetMarkText(Index); }

}  // namespace zel
