/*
 * Implements a chart's paging state (TChartPage) and the axis-bearing chart panel
 * (TCustomAxisPanel), which owns the series list, the six standard axes, the custom axes, tools,
 * animations and hover. A paint runs through InternalDraw: titles and legend take their strips,
 * then CalcAxisRect and CalcSeriesRect lay the axes out in up to three rounds until their labels
 * fit, and DrawAxesSeries draws walls, axes, series and marks on that layout. ChartRect, FWidth3D,
 * FMaxZOrder, IAxesArea and IAxisParts are shared state that each step leaves for the next. The
 * page settings feed InternalMinMax, from which the axes take their ranges. The remaining methods
 * add, remove and swap series, relay events to tools, and handle themes, colours, hover,
 * data-source checks and streaming.
 */
#include "zelgraph/engine/AxisPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "platform/Filer.h"
#include "platform/Printer.h"
#include "platform/Scope.h"
#include "platform/SysUtils.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/engine/AxisItems.h"
#include "zelgraph/canvas/CanvasScopes.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/canvas/Shadow.h"
#include "zelgraph/canvas/Geometry.h"
#include "zelgraph/canvas/View3D.h"
#include "zelgraph/constants/Constants.h"
#include "zelgraph/engine/Function.h"
#include "zelgraph/engine/Marks.h"
#include "zelgraph/engine/Resources.h"
#include "zelgraph/engine/Series.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/engine/Tools.h"
#include "zelgraph/procs/Procs.h"

namespace zel {

namespace {

// The visible point range of every active series, for the axes: labels taken from the points
// (and the height of their band) need it before the series draw.
void CalcVisibleRanges(TChartSeriesList* List) {
  // Loops over a vector built from the list, so the loop itself is not disturbed if the series
  // list changes while it runs.
  for (TChartSeries* S : std::vector<TChartSeries*>(List->GetList()))
    if (S->GetActive()) S->CalcFirstLastVisibleIndex();
}

// A series kind may add margins of its own to an axis; the base series adds none.
template <typename TSeries>
void RecalcAxisMarginsOf(TSeries* S, TChartAxis* Axis, TRectF& M) {
  // The call is compiled only when the static type TSeries has a matching RecalcAxisMargins.
  // Otherwise M is left as it was. CalcSeriesRect passes TChartSeries*, so that type alone decides
  // whether the call exists.
  if constexpr (requires { S->RecalcAxisMargins(Axis, M); }) S->RecalcAxisMargins(Axis, M);
}

// Bounds less the parts drawn in the strips taken from the sides of Free, which are now those of
// Taken: a side that moved in ends at the parts that lie beyond it (Parts), on the pixel they
// reach into (labels are drawn on whole pixels, and may touch them).
TRectF LessPartsTaken(const TRectF& Bounds, const TRectF& Free, const TRectF& Taken, const std::vector<TRectF>& Parts) {
  // A side counts as taken only where Taken differs from Free on that side. Only parts lying
  // wholly beyond the taken side can pull R in, and std::max/std::min keep the part that reaches
  // furthest in. Example: Free.Left 0, Taken.Left 40, legend part with Right 35.6 gives R.Left =
  // floor(35.6) = 35.
  TRectF R = Bounds;
  for (const TRectF& P : Parts) {
    if (Taken.Left != Free.Left && P.Right <= Taken.Left) R.Left = std::max(R.Left, std::floor(P.Right));
    if (Taken.Top != Free.Top && P.Bottom <= Taken.Top) R.Top = std::max(R.Top, std::floor(P.Bottom));
    if (Taken.Right != Free.Right && P.Left >= Taken.Right) R.Right = std::min(R.Right, std::ceil(P.Left));
    if (Taken.Bottom != Free.Bottom && P.Top >= Taken.Bottom) R.Bottom = std::min(R.Bottom, std::ceil(P.Top));
  }
  return R;
}

// An end is automatic when the whole axis is automatic or that end alone is.
bool IsAutoMin(TChartAxis* A) { return A->GetAutomatic() || A->GetAutomaticMinimum(); }
bool IsAutoMax(TChartAxis* A) { return A->GetAutomatic() || A->GetAutomaticMaximum(); }

}  // namespace

// TChartPage

ZEL_DEFINE_CLASS(TZelSeriesEvent, TZelEvent)
ZEL_DEFINE_CLASS(TChartChangePage, TZelEvent)
ZEL_DEFINE_CLASS(TChartPage, TPersistent)

void TChartPage::Changed() {
  // Without a parent a change only updates the fields.
  if (IParent) IParent->Invalidate();
}

void TChartPage::Assign(TPersistent* Source) {
  // Copies the fields directly rather than through the setters, so FCurrent is not clamped to
  // Count() and no page-change event is broadcast. The single Changed() only invalidates the
  // parent.
  if (auto* P = dynamic_cast<TChartPage*>(Source)) {
    FAutoScale = P->FAutoScale;
    FCurrent = P->FCurrent;
    FPointsPerPage = P->FPointsPerPage;
    FScaleLastPage = P->FScaleLastPage;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

void TChartPage::SetAutoScale(bool Value) {
  if (FAutoScale == Value) return;
  FAutoScale = Value;
  Changed();
}

void TChartPage::SetScaleLastPage(bool Value) {
  if (FScaleLastPage == Value) return;
  FScaleLastPage = Value;
  Changed();
}

// While the parent is being read, SetCurrent and SetPointsPerPage skip the upper clamp against
// Count(), which depends on series and points. This keeps a stored page number as it was read.
bool TChartPage::Reading() const {
  return IParent && IParent->GetComponentState().Contains(TComponentStateItem::csReading);
}

std::int32_t TChartPage::FirstValueIndex() const {
  // Pages are numbered from 1. The product is formed in 64 bits and capped, so a large page times
  // a large page size cannot wrap. Example: page 3 with 10 points per page starts at index 20.
  const std::int64_t First = (std::int64_t(FCurrent) - 1) * FPointsPerPage;
  return static_cast<std::int32_t>(std::min<std::int64_t>(First, INT32_MAX));
}

void TChartPage::SetCurrent(std::int32_t Value) {
  // The upper clamp comes first and the lower clamp last, so the result is always at least 1. When
  // reading, only the lower clamp applies. Example: 0 becomes 1.
  if (!Reading()) Value = std::min(Value, Count());
  if (Value < 1) Value = 1;
  // An unchanged value raises no Changed, no broadcast and no OnPageChange.
  if (Value == FCurrent) return;
  FCurrent = Value;
  Changed();
  if (IParent) {
    // Listeners hear the page change before the user's OnPageChange handler, which receives this
    // page object.
    IParent->BroadcastZelEventClass<TChartChangePage>();
    if (IParent->OnPageChange) IParent->OnPageChange(this);
  }
}

void TChartPage::SetPointsPerPage(std::int32_t Value) {
  // Negative sizes throw. Zero switches paging off: Count() then returns 1, and NextPage and
  // PreviousPage do nothing.
  if (Value < 0) throw ChartException(ZelMsg_MaxPointsPerPage);
  if (FPointsPerPage != Value) {
    FPointsPerPage = Value;
    Changed();
  }
  // A smaller page size can leave the current page past the last one, so it is pulled back. The
  // broadcast below is sent even when the size did not change, and also after any broadcast
  // SetCurrent already sent.
  const std::int32_t N = Count();
  if (N < FCurrent && !Reading()) SetCurrent(N);
  if (IParent) {
    IParent->BroadcastZelEventClass<TChartChangePage>();
  }
}

void TChartPage::NextPage() {
  // Stops at the last page; does nothing when paging is off.
  if (FPointsPerPage > 0 && FCurrent < Count()) SetCurrent(FCurrent + 1);
}

void TChartPage::PreviousPage() {
  if (FPointsPerPage > 0 && FCurrent > 1) SetCurrent(FCurrent - 1);
}

std::int32_t TChartPage::Count() const {
  // A single page when paging is off, there is no parent, or there are no series.
  if (FPointsPerPage <= 0 || !IParent || IParent->SeriesCount() == 0) return 1;
  TChartAxis* A;
  TChartAxis* B;
  // The first series alone decides the orientation. When Y is its mandatory value, points are
  // paged along X, on the top and bottom axes; otherwise along the left and right axes.
  if (IParent->GetSeries(0)->YMandatory) {
    A = IParent->GetTopAxis();
    B = IParent->GetBottomAxis();
  } else {
    A = IParent->GetLeftAxis();
    B = IParent->GetRightAxis();
  }
  // Pages for one axis: the largest point count among the active series on it, divided by the page
  // size and rounded up. Example: 25 points at 10 per page gives (25 + 9) / 10 = 3.
  auto PagesOf = [this](TChartAxis* Axis) -> std::int32_t {
    std::int32_t M = 0;
    bool Found = false;
    for (std::int32_t I = 0; I < IParent->SeriesCount(); ++I) {
      TChartSeries* S = IParent->GetSeries(I);
      if (!S->GetActive() || !S->AssociatedToAxis(Axis)) continue;
      if (!Found || S->Count() > M) M = S->Count();
      Found = true;
    }
    if (M <= 0) return 1;
    // Computed in 64 bits so that M + FPointsPerPage - 1 cannot overflow.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(M) + FPointsPerPage - 1) / FPointsPerPage);
  };
  // The axis that needs more pages sets the count.
  return std::max(PagesOf(A), PagesOf(B));
}

// TCustomAxisPanel

ZEL_DEFINE_CLASS(TCustomAxisPanel, TCustomZelPanelExtended)

TCustomAxisPanel::TCustomAxisPanel(TComponent* AOwner) : TCustomZelPanelExtended(AOwner) {
  TAutoRepaintScope Quiet(this, false);
  F3DPercent = 15;
  FAnimations = new TChartAnimations(this);
  FTools = new TChartTools(this);
  FAxisBehind = true;
  FAxisVisible = true;
  FSeriesList = new TChartSeriesList(this);
  FView3DWalls = true;
  FClipPoints = true;
  FAxes = new TChartAxes(this);
  FCustomAxes = new TChartCustomAxes(this);

  // Tags an axis with its ID and lists it once, whether or not creating it already put it in
  // FAxes. The order of the calls below fixes FAxes as Bottom, Top, Left, Right, Depth, DepthTop
  // (indexes 0 to 5). CalcAxisRect and TakeCustomAxesRoom rely on those indexes, with custom axes
  // from index 6 onwards.
  auto Standard = [this](TChartAxis* A, const char* Id) {
    A->IAxisID = Id;
    if (FAxes->IndexOf(A) < 0) FAxes->Add(A);
    return A;
  };
  FBottomAxis = Standard(Create<TChartAxis>(this, static_cast<TCollection*>(nullptr)), "Bottom");
  FBottomAxis->InitHorizontal(true);
  FTopAxis = Standard(Create<TChartAxis>(this, static_cast<TCollection*>(nullptr)), "Top");
  FTopAxis->InitHorizontal(true);
  FTopAxis->InitOtherSide(true);
  // The top and right axes, and their grids, sit at depth position 100, opposite the bottom and
  // left axes, which keep their defaults. IDefaultZ records 100 as the grid's default.
  FTopAxis->InitZPosition(100);
  FTopAxis->GetGrid()->SetZPosition(100);
  FTopAxis->GetGrid()->IDefaultZ = 100;
  FLeftAxis = Standard(Create<TChartAxis>(this, static_cast<TCollection*>(nullptr)), "Left");
  FRightAxis = Standard(Create<TChartAxis>(this, static_cast<TCollection*>(nullptr)), "Right");
  FRightAxis->InitOtherSide(true);
  FRightAxis->InitZPosition(100);
  FRightAxis->GetGrid()->SetZPosition(100);
  FRightAxis->GetGrid()->IDefaultZ = 100;
  FDepthAxis = static_cast<TChartDepthAxis*>(
      Standard(Create<TChartDepthAxis>(this, static_cast<TCollection*>(nullptr)), "Depth"));
  // Depth axes start hidden. Even when made visible they show only in 3D (CalcIsAxisVisible).
  FDepthAxis->SetVisible(false);
  FDepthAxis->IDepthAxis = true;
  FDepthAxis->InitOtherSide(true);
  FDepthTopAxis = static_cast<TChartDepthAxis*>(
      Standard(Create<TChartDepthAxis>(this, static_cast<TCollection*>(nullptr)), "DepthTop"));
  FDepthTopAxis->SetVisible(false);
  FDepthTopAxis->IDepthAxis = true;
  FBottomAxis->SetCalcPosValue();
  FTopAxis->SetCalcPosValue();
  FDepthAxis->SetCalcPosValue();
  FDepthTopAxis->SetCalcPosValue();

  FPage = new TChartPage(this);
  FHover = Create<TZelHover>(this);
}

TCustomAxisPanel::~TCustomAxisPanel() {
  // The destroying state is set first, so RemoveSeries, reached as the series are freed, sends no
  // events and no invalidation to a half-destroyed panel.
  if (!IsDestroying()) Destroying();
  // Series go before the axes and the series list, so a series leaving the chart still finds the
  // axes and the list it refers to.
  FreeAllSeries(nullptr);
  if (FAnimations) {
    FAnimations->Clear();
    delete FAnimations;
    FAnimations = nullptr;
  }
  FreeAndNil(FPage);
  if (FAxes) FAxes->Clear();
  // The standard axes were cleared from FAxes just before, and their pointers are nulled so
  // nothing reaches them through these fields afterwards.
  FBottomAxis = FTopAxis = FLeftAxis = FRightAxis = nullptr;
  FDepthAxis = FDepthTopAxis = nullptr;
  delete FAxes;
  FAxes = nullptr;
  FreeAndNil(FCustomAxes);
  delete FSeriesList;
  FSeriesList = nullptr;
  delete Designer;
  Designer = nullptr;
  if (FTools) {
    FTools->Clear();
    delete FTools;
    FTools = nullptr;
  }
  FreeAndNil(FHover);
}

// --- the paint sequence ---

void TCustomAxisPanel::InternalDraw(const TRectF& UserRectangle) {
  TAutoRepaintScope NoRepaint(this, false);
  // The axes measure each label step once in this paint (the room of their labels, asked again
  // as the layout settles, and their drawing take the same steps); forgotten when it ends.
  for (TChartAxis* A : FAxes->GetList()) A->KeepLabelSteps(true);
  // Runs on every exit from the paint, including one by exception, so no axis keeps label steps
  // into the next paint.
  TRestoreOnExit ForgetLabelSteps([this] {
    for (TChartAxis* A : FAxes->GetList()) A->KeepLabelSteps(false);
  });
  TCanvas3D* C = GetCanvas();
  CalcInvertedRotation();
  const bool FullRotation = C->GetSupportsFullRotation();
  // Without full rotation the panel background is painted at once. With it, painting waits until
  // the projection is set below.
  if (!FullRotation) PanelPaint(UserRectangle);
  BroadcastToolEvent(TChartToolEvent::tdePaintStart);
  BroadcastAnimationEvent(TChartToolEvent::tdePaintStart);
  DoOnBeforeDrawChart();
  for (TChartSeries* S : std::vector<TChartSeries*>(FSeriesList->GetList()))
    if (S->GetActive()) S->DoBeforeDrawChart();
  // With full rotation the z order and wall sizes are needed first, because Projection takes
  // FWidth3D, which CalcWallsRect computes.
  if (FullRotation) {
    SetSeriesZOrder();
    CalcWallsRect();
  }
  if (!IsEmbedded) {
    if (FullRotation) {
      C->Projection(FWidth3D, GetChartBounds(), ChartRect);
      PanelPaint(UserRectangle);
    }
    // The rectangle before titles and legend take their strips. Comparing it with the reduced
    // ChartRect shows LessPartsTaken which sides were taken.
    const TRectF Free = ChartRect;
    DrawTitlesAndLegend(true);
    IAxesArea = LessPartsTaken(GetChartBounds(), Free, ChartRect, PartsAroundPlot());
  } else {
    // Embedded charts draw no titles or legend here, so the axes get the whole bounds.
    IAxesArea = GetChartBounds();
  }
  // Without full rotation the wall depth is measured on the rectangle left after titles and
  // legend, since CalcSize3DWalls scales by the chart width.
  if (!FullRotation) {
    SetSeriesZOrder();
    CalcWallsRect();
  }
  for (TChartSeries* S : std::vector<TChartSeries*>(FSeriesList->GetList()))
    if (S->GetActive()) S->BeforeCalcAxis();
  {
    // The axes take the room of their labels from the chart rectangle; where the labels drawn on
    // the final layout (the axes' lengths and ends laid out) need more, the axes take it again.
    const TRectF Before = ChartRect;
    // In 3D the room of labels is measured in the view's projection, so the layout starts from
    // the projection of the rectangle before the axes took their room and is laid out again in
    // the projection of the first layout: what a paint lays out follows from the chart alone,
    // never from the projection an earlier paint left behind.
    const bool Projected = !IsEmbedded && !FullRotation && GetView3D();
    for (int Pass = 0; Pass < (Projected ? 2 : 1); ++Pass) {
      if (Projected) {
        C->Projection(FWidth3D, GetChartBounds(), ChartRect);
        ChartRect = Before;
        ReCalcWidthHeight();
      }
      // Reset once per pass, not per round, so any value an axis sets here during a round carries
      // into the next round of the same pass.
      for (TChartAxis* A : FAxes->GetList()) {
        A->ILabelsRoomAtLeast = 0;
        A->ILabelsRoomTaken = false;
      }
      // At most three layouts (rounds 0, 1 and 2). Each retry restarts from Before, so room is
      // never taken twice from an already shrunken rectangle.
      for (int Round = 0;; ++Round) {
        CalcAxisRect();
        SetSeriesZPositions();
        CalcSeriesRect();
        bool More = false;
        for (TChartAxis* A : FAxes->GetList())
          if (A->IsVisible && A->LabelsNeedMoreRoom()) More = true;
        if (!More || Round == 2) break;
        ChartRect = Before;
        ReCalcWidthHeight();
      }
    }
  }
  // Sets the final projection for the settled ChartRect. With full rotation the projection was
  // already set before the titles.
  if (!IsEmbedded && !FullRotation) C->Projection(FWidth3D, GetChartBounds(), ChartRect);
  // (Each axis' title is laid out once for the paint, LayTitle: the axes draw it, those drawn
  // again over a wall drawn late too, where the labels keep off it.)
  TRestoreOnExit ForgetTitles([this] {
    for (TChartAxis* A : FAxes->GetList()) A->ForgetTitle();
  });
  {
    // Every axis' labels keep clear of the chart's titles and legend, of the axes' titles, which
    // lie where the layout put them before any axis draws, and of the labels of the axes drawn
    // before it.
    LayOutPartsOverPlot();
    // IAxisParts exists only while the axes and series draw. Each entry holds the owning axis
    // (null for chart parts), whether it is a title, and its rectangle. Titles with no width or
    // height are left out.
    IAxisParts.emplace();
    TRestoreOnExit EndParts([this] { IAxisParts.reset(); });
    for (const TRectF& R : PartsAroundPlot()) IAxisParts->push_back({nullptr, false, R});
    for (TChartAxis* A : FAxes->GetList())
      if (A->IsVisible)
        if (const TRectF T = A->LayTitle(); T.Width() > 0 && T.Height() > 0) IAxisParts->push_back({A, true, T});
    DrawAxesSeries();
  }
  // The second call of the pair; the first (true) took room before the layout. In this class both
  // calls do nothing.
  DrawTitlesAndLegend(false);
  if (GetZoom()->GetActive()) DrawZoomRectangle();
  BroadcastToolEvent(TChartToolEvent::tdePaintDone);
  BroadcastAnimationEvent(TChartToolEvent::tdePaintDone);
  // The canvas state is reset before OnAfterDraw, so the handler starts from a clean canvas state.
  C->ResetState();
  DoOnAfterDraw();
}

void TCustomAxisPanel::CalcWallsRect() {
  CalcSize3DWalls();
  ReCalcWidthHeight();
}

std::int32_t TCustomAxisPanel::CalcWallSize(TChartAxis*) { return 0; }

void TCustomAxisPanel::DoOnAfterDraw() {
  if (OnAfterDraw) OnAfterDraw(this);
}
void TCustomAxisPanel::DoOnBeforeDrawAxes() {
  if (OnBeforeDrawAxes) OnBeforeDrawAxes(this);
}
void TCustomAxisPanel::DoOnBeforeDrawChart() {
  if (OnBeforeDrawChart) OnBeforeDrawChart(this);
}
void TCustomAxisPanel::DoOnBeforeDrawSeries() {
  if (OnBeforeDrawSeries) OnBeforeDrawSeries(this);
}

void TCustomAxisPanel::DrawTitlesAndLegend(bool) {}
void TCustomAxisPanel::DrawLegendShape(const TRectF&) {}
void TCustomAxisPanel::DrawWalls() {}

// Always false with full rotation. Otherwise true when the chart rectangle's four points at depth
// Z are not culled. DrawAllAxis skips the bottom axis when this holds at depth 0.
bool TCustomAxisPanel::DrawBackWallAfter(std::int32_t Z) {
  TCanvas3D* C = GetCanvas();
  if (C->GetSupportsFullRotation()) return false;
  return !ZelCull(C->FourPointsFromRect(ChartRect, Z));
}

String TCustomAxisPanel::FormattedValueLegend(TChartSeries*, std::int32_t) { return String(); }

void TCustomAxisPanel::CalcInvertedRotation() {
  if (!GetView3D()) {
    InvertedRotation = false;
    return;
  }
  TView3DOptions* O = GetView3DOptions();
  // Orthogonal views invert beyond an ortho angle of 90; others below a rotation of 180. Example:
  // rotation 345 gives false, rotation 90 gives true.
  InvertedRotation = O->GetOrthogonal() ? O->GetOrthoAngle() > 90 : O->GetRotation() < 180;
}

void TCustomAxisPanel::CalcSize3DWalls() {
  if (!GetView3D()) {
    // In 2D every depth is zero, so projections and clips have no depth.
    FSeriesWidth3D = FSeriesHeight3D = FWidth3D = FHeight3D = 0;
    return;
  }
  // One depth slot per z order when z ordering applies, never fewer than one, since FMaxZOrder can
  // be left at -1.
  const std::int32_t N = FApplyZOrder ? std::max(1, FMaxZOrder + 1) : 1;
  TView3DOptions* O = GetView3DOptions();
  // Example: F3DPercent 15 gives 0.015, doubled to 0.03 in perspective. On a 600-pixel-wide chart
  // with ratio 1 that is an 18-pixel slot, and with three slots FWidth3D is 54. With ratio 2 the
  // width becomes 9 and the height 18.
  double F = F3DPercent * 0.001;
  if (!O->GetOrthogonal()) F *= 2;
  FSeriesWidth3D = Round(F * GetChartWidth());
  const double R = O->CalcOrthoRatio();
  if (R > 1) FSeriesWidth3D = Round(FSeriesWidth3D / R);
  FSeriesHeight3D = Round(FSeriesWidth3D * R);
  FHeight3D = N * FSeriesHeight3D;
  FWidth3D = N * FSeriesWidth3D;
}

void TCustomAxisPanel::SetSeriesZOrder() {
  FMaxZOrder = 0;
  const bool Apply = FApplyZOrder && GetView3D();
  const std::vector<TChartSeries*> List = FSeriesList->GetList();
  if (Apply) {
    // Set to -1 before the series compute their z orders. It is then read as the highest slot in
    // use.
    FMaxZOrder = -1;
    for (TChartSeries* S : List)
      if (S->GetActive() && !S->IInternalUse) S->CalcZOrder();
  }
  // Auto z order counts from the back. Example: FMaxZOrder 2 puts a series with z order 0 at auto
  // position 2. With the depth axis inverted, auto z orders are left as they were.
  if (!FDepthAxis->GetInverted())
    for (TChartSeries* S : List)
      if (S->GetActive() && !S->IInternalUse) S->SetAutoZOrder(Apply ? FMaxZOrder - S->GetZOrder() : 0);
}

void TCustomAxisPanel::SetSeriesZPositions() {
  for (TChartSeries* S : std::vector<TChartSeries*>(FSeriesList->GetList()))
    if (S->GetActive()) S->CalcDepthPositions();
}

void TCustomAxisPanel::CalcAxisRect() {
  const std::vector<TChartAxis*> Axes = FAxes->GetList();
  // Each axis takes its length on this layout before its ends: rounding the ends (MinimumRound,
  // MaximumRound) steps by labels that fit that length, not the length of the last paint.
  for (TChartAxis* A : Axes) {
    A->IsVisible = CalcIsAxisVisible(A);
    A->InternalCalcPositions();
    A->AdjustMaxMin();
  }
  // Visible ranges are taken after every axis has its ends, because labels drawn from the points
  // depend on them.
  CalcVisibleRanges(FSeriesList);
  TRectF R = ChartRect;
  // Custom axes at the chart's edges take their room before the standard axes, so the standard
  // axes lie inside them.
  TakeCustomAxesRoom(R, Axes);
  for (std::size_t I = 0; I < Axes.size(); ++I) {
    TChartAxis* A = Axes[I];
    // Axes already placed in a lane by TakeCustomAxesRoom are skipped, so their room is not taken
    // twice.
    if (A->IAxisLineLaid) continue;
    if (A->IsVisible) {
      TRectF T = R;
      // The flag is true for the first five axes in FAxes (Bottom, Top, Left, Right, Depth) and
      // false for DepthTop and the custom axes.
      A->CalcRect(T, I < 5);
      // An axis rectangle that does not overlap R leaves R unchanged rather than reducing it to
      // nothing.
      if (T.IntersectsWith(R)) R = TRectF::Intersect(T, R);
    } else if (FAxes->CalcPosLabels) {
      // A hidden axis still reserves room when the CalcPosLabels callback gives it some.
      A->InflateAxisRect(R, FAxes->CalcPosLabels(A, 0));
    }
  }
  ChartRect = R;
  ReCalcWidthHeight();
  // Positions are computed again on the final rectangle, because the earlier positions used
  // ChartRect before any room was taken.
  for (TChartAxis* A : Axes) A->InternalCalcPositions();
}

void TCustomAxisPanel::TakeCustomAxesRoom(TRectF& R, const std::vector<TChartAxis*>& Axes) {
  // A custom axis at an edge of the chart rectangle (stacked panes, each over its own stretch
  // of the side) takes the room of its title, labels and ticks as the standard axes do, outside
  // them: the custom axes of one side lie in lanes, each axis in the first lane whose axes lie
  // over other stretches of the side, and each lane as wide as its widest axis needs. An axis'
  // labels and title lie against its axis line, at the lane's inner edge.
  struct TLane {
    TChartAxis* First;
    std::vector<TChartAxis*> Axes;
  };
  std::vector<TLane> Lanes;
  auto Stretch = [](const TChartAxis* A) {
    return std::pair(std::min(A->GetStartPosition(), A->GetEndPosition()),
                     std::max(A->GetStartPosition(), A->GetEndPosition()));
  };
  // Starts at index 5 so DepthTop's lane flag is reset too. The I < 6 test below then keeps it out
  // of the lanes, leaving only custom axes from index 6.
  for (std::size_t I = 5; I < Axes.size(); ++I) {
    TChartAxis* A = Axes[I];
    A->IAxisLineLaid = false;
    // Hidden axes, depth axes and axes placed at a position percent inside the chart are left to
    // CalcAxisRect.
    if (I < 6 || !A->IsVisible || A->IsDepthAxis() || A->GetPositionPercent() != 0) continue;
    // Start and end are ordered, so an axis whose start percent is larger than its end gets the
    // same stretch.
    const std::pair<double, double> Span = Stretch(A);
    const double Lo = Span.first, Hi = Span.second;
    auto Fits = [&](const TLane& L) {
      // A lane holds axes of one side only: same orientation and same side.
      if (L.First->GetHorizontal() != A->GetHorizontal() || L.First->GetOtherSide() != A->GetOtherSide()) return false;
      return std::all_of(L.Axes.begin(), L.Axes.end(), [&](const TChartAxis* B) {
        const auto [BLo, BHi] = Stretch(B);
        // Stretches that only touch count as apart. Example: 0–50 and 50–100 share a lane; 0–60
        // and 40–100 need two lanes.
        return Hi <= BLo || BHi <= Lo;
      });
    };
    const auto Lane = std::find_if(Lanes.begin(), Lanes.end(), Fits);
    if (Lane == Lanes.end())
      Lanes.push_back({A, {A}});
    else
      Lane->Axes.push_back(A);
  }
  for (const TLane& L : Lanes) {
    // Edge is measured on R before this lane takes its room. Later lanes therefore measure from
    // the inner edge of earlier ones, and the first lane lies outermost.
    const std::int32_t Edge = L.First->GetRectangleEdge(R);
    // The lane's titles lie outermost, each against the lane's labels: the labels' band starts
    // where the widest title ends.
    std::vector<std::int32_t> Titles, Rooms;
    std::int32_t Title = 0, Room = 0;
    for (TChartAxis* A : L.Axes) {
      TRectF T = R;
      A->CalcRect(T, true);
      const TChartAxisTitle* AT = A->ExistingTitle();
      // The title depth is the distance from the edge to the title's position, or 0 when the axis
      // has no visible captioned title.
      Titles.push_back(AT && AT->GetVisible() && !AT->GetCaption().empty() ? std::abs(A->GetPosTitle() - Edge) : 0);
      Title = std::max(Title, Titles.back());
    }
    for (std::size_t K = 0; K < L.Axes.size(); ++K) {
      TRectF T = R;
      // Each axis is moved inward by the gap between its own title depth and the widest one.
      // Example: title depths 20 and 0 move the second axis in by 20, so both label bands start at
      // the same place.
      L.Axes[K]->InflateAxisRect(T, Title - Titles[K]);
      L.Axes[K]->CalcRect(T, true);
      Rooms.push_back(std::abs(L.Axes[K]->GetRectangleEdge(T) - Edge));
      Room = std::max(Room, Rooms.back());
    }
    // The lane takes its widest axis' room from R. Each axis then gets its slack (Room - Rooms[K])
    // and the lane's inner edge, so it can sit against that edge.
    L.First->InflateAxisRect(R, Room);
    const std::int32_t Inner = L.First->GetRectangleEdge(R);
    for (std::size_t K = 0; K < L.Axes.size(); ++K) {
      TChartAxis* A = L.Axes[K];
      A->PlaceInLane(Room - Rooms[K], Inner, R);
    }
  }
}

void TCustomAxisPanel::CalcSeriesAxisRect(TChartAxis* Axis) {
  // Depth axes have no extent in 2D.
  if (Axis->IsDepthAxis() && !GetView3D()) return;
  TRectF M;
  const bool AutoMin = IsAutoMin(Axis);
  const bool AutoMax = IsAutoMax(Axis);
  const std::vector<TChartSeries*> List = FSeriesList->GetList();
  // (The series' margins lie in the plot's width and height, not along its depth: on the depth
  // axis they would move its labels off their series' depths, and take a depth of a few pixels
  // whole, leaving the axis one value and no label.)
  if ((AutoMin || AutoMax) && !Axis->IsDepthAxis()) {
    // M collects, in pixels, the largest margin any series on the axis asks for at each automatic
    // end. On vertical axes the minimum lies at the bottom, so B feeds Bottom and A feeds Top.
    for (TChartSeries* S : List) {
      if (!S->GetActive() || !S->AssociatedToAxis(Axis)) continue;
      std::int32_t A = 0, B = 0;
      if (Axis->GetHorizontal()) {
        S->CalcHorizMargins(A, B);
        if (AutoMin) M.Left = std::max(M.Left, static_cast<float>(A));
        if (AutoMax) M.Right = std::max(M.Right, static_cast<float>(B));
      } else {
        S->CalcVerticalMargins(A, B);
        if (AutoMin) M.Bottom = std::max(M.Bottom, static_cast<float>(B));
        if (AutoMax) M.Top = std::max(M.Top, static_cast<float>(A));
      }
    }
  }
  // References into M, so the offsets below add to the margin on the side where each end is drawn.
  float& MinSide = Axis->GetHorizontal() ? M.Left : M.Bottom;
  float& MaxSide = Axis->GetHorizontal() ? M.Right : M.Top;
  const bool Offset = Axis->GetMinimumOffset() != 0 || Axis->GetMaximumOffset() != 0;
  if (Offset) {
    // On an inverted axis the minimum is drawn at the maximum side, so the offsets swap sides.
    if (Axis->GetInverted()) {
      MinSide += static_cast<float>(Axis->GetMaximumOffset());
      MaxSide += static_cast<float>(Axis->GetMinimumOffset());
    } else {
      MinSide += static_cast<float>(Axis->GetMinimumOffset());
      MaxSide += static_cast<float>(Axis->GetMaximumOffset());
    }
  }
  // The gap goes on the maximum side, or on the minimum side when inverted.
  if (Axis->IGapSize > 0) (Axis->GetInverted() ? MinSide : MaxSide) += static_cast<float>(Axis->IGapSize);
  // The margins are applied before the ends are rounded, so rounding works on the range widened by
  // the margins.
  Axis->AdjustMaxMinRect(M);
  Axis->CalcRoundScales();
  // With offsets the title is set just past the labels' band, measured from the labels' position.
  if (Offset && Axis->GetLabels())
    Axis->SetPosTitle(Axis->InflateAxisPos(Axis->GetPosLabels(), Axis->SizeLabels()));
}

void TCustomAxisPanel::CalcSeriesRect() {
  const std::vector<TChartAxis*> Axes = FAxes->GetList();
  for (TChartAxis* A : Axes) CalcSeriesAxisRect(A);
  for (TChartAxis* A : Axes) {
    // A second pass for margins only some series kinds give. An axis with fixed ends gets none,
    // and all-zero margins leave the ends untouched.
    if (!IsAutoMin(A) && !IsAutoMax(A)) continue;
    TRectF M;
    for (TChartSeries* S : std::vector<TChartSeries*>(FSeriesList->GetList()))
      if (S->GetActive()) RecalcAxisMarginsOf(S, A, M);
    if (M.Left != 0 || M.Top != 0 || M.Right != 0 || M.Bottom != 0) A->AdjustMaxMinRect(M);
  }
}

void TCustomAxisPanel::DrawAxesSeries() {
  CalcVisibleRanges(FSeriesList);  // now on the final layout
  // Counts paints; incremented before anything is drawn.
  ++IPaintNumber;
  DrawWalls();
  // Axes drawn behind go before the series, otherwise after them. Tools and animations hear
  // tdeAxesStart in both orders.
  if (FAxisBehind) {
    BroadcastToolEvent(TChartToolEvent::tdeAxesStart);
    BroadcastAnimationEvent(TChartToolEvent::tdeAxesStart);
    DrawAllAxis();
  }
  BroadcastToolEvent(TChartToolEvent::tdeSeriesStart);
  BroadcastAnimationEvent(TChartToolEvent::tdeSeriesStart);
  // Series preparation is spread over threads before OnBeforeDrawSeries. DrawSeries then skips the
  // preparation for series that could be done in parallel.
  if (ParallelThreads > 1) TryParallelSeries();
  DoOnBeforeDrawSeries();
  DrawAllSeries();
  BroadcastToolEvent(TChartToolEvent::tdeSeriesDone);
  BroadcastAnimationEvent(TChartToolEvent::tdeSeriesDone);
  if (!FAxisBehind) {
    BroadcastToolEvent(TChartToolEvent::tdeAxesStart);
    BroadcastAnimationEvent(TChartToolEvent::tdeAxesStart);
    DrawAllAxis();
  }
}

void TCustomAxisPanel::DrawAllAxis() {
  if (!FAxisVisible) return;
  TCanvas3D* C = GetCanvas();
  TEntityScope Entity(C, "Axes");
  DoOnBeforeDrawAxes();
  // Asked once per draw: when true, the bottom axis is left out of this loop.
  const bool WallsDrawBottom = DrawBackWallAfter(0);
  for (TChartAxis* A : std::vector<TChartAxis*>(FAxes->GetList())) {
    if (!A->IsVisible) continue;
    if (A == FBottomAxis && WallsDrawBottom) continue;
    A->Draw(true);
  }
}

void TCustomAxisPanel::DrawAllSeries() {
  TCanvas3D* C = GetCanvas();
  TEntityScope Entity(C, "Series");
  const std::vector<TChartSeries*> List = FSeriesList->GetList();
  if (!List.empty()) {
    std::vector<TChartSeries*> Order = List;
    // Without full rotation the first series decides the order for all of them.
    if (!C->GetSupportsFullRotation() && !List.front()->DrawSeriesAscending()) std::reverse(Order.begin(), Order.end());
    // A series taken out of the chart while another draws is not drawn.
    const std::uint64_t Removals = FSeriesList->GetRemovals();
    auto Listed = [&](TChartSeries* S) { return FSeriesList->GetRemovals() == Removals || FSeriesList->IndexOf(S) >= 0; };
    for (TChartSeries* S : Order)
      if (S->GetActive() && Listed(S)) DrawSeries(S);
    // Marks on top are drawn after every series, so they lie over the points of all series.
    for (TChartSeries* S : Order) {
      if (!S->GetActive() || !S->HasMarks() || !S->GetMarks()->GetOnTop() || !Listed(S)) continue;
      // Entity names are used only where the canvas supports IDs: the series name, or its index
      // when unnamed.
      const String Name = !C->SupportsID     ? String()
                          : S->GetName().empty() ? IntToStr(S->GetIndex())
                                                 : S->GetName();
      TEntityScope Top(C, Name + "_Top", nullptr, nullptr, C->SupportsID);
      DrawMarksSeries(S);
    }
  }
}

void TCustomAxisPanel::ClipRegionCreate() {
  if (!CanClip()) return;
  TRectF R = ChartRect;
  // The clip reaches one pixel past the top and bottom. DrawsOutsidePlot uses the same bounds. In
  // depth it runs from 0 to FWidth3D.
  R.Top -= 1;
  R.Bottom += 1;
  GetCanvas()->ClipCube(R, 0, FWidth3D);
  // FClipped makes ClipRegionDone do nothing when no clip is open, so it can be called more than
  // once.
  FClipped = true;
}

void TCustomAxisPanel::ClipRegionDone() {
  if (!FClipped) return;
  FClipped = false;
  GetCanvas()->UnClipRectangle();
}

void TCustomAxisPanel::DrawMarksSeries(TChartSeries* S) {
  if (!S->HasMarks() || S->Count() == 0) return;
  TSeriesMarks* Marks = S->GetMarks();
  if (!Marks->GetVisible()) return;
  if (Marks->GetClip()) ClipRegionCreate();
  // Always set, even when the marks are not clipped; ClipRegionDone then does nothing.
  TRestoreOnExit ClipDone([this] { ClipRegionDone(); });
  TEntityScope Entity(GetCanvas(), "Marks");
  S->DrawMarks();
}

void TCustomAxisPanel::DrawSeries(TChartSeries* S) {
  // Series sharing a z slot in 3D are drawn together, interleaved point by point. Only the first
  // in the slot draws the whole slot; the others return without drawing.
  if (!GetCanvas()->GetSupportsFullRotation() && GetView3D() && S->MoreSameZOrder()) {
    if (S->FirstInZOrder()) DrawSeriesSharedSlot(S);
    return;
  }
  S->CalcFirstLastVisibleIndex();
  // -1 means no visible point.
  if (S->GetFirstVisibleIndex() == -1) return;
  if (DrawsOutsidePlot(S)) {
    ++ISeriesSkipped;
    return;
  }
  const bool Hides = S->GetHideWhenVisible();
  // Points are clipped only when they are drawn, the series uses axes and ClipPoints is on.
  if (!Hides && S->UseAxis() && FClipPoints) ClipRegionCreate();
  S->BeginEntity();
  // A failing series leaves no clip and no open entity behind for the next paint.
  TRestoreOnExit EndEntity([this] { GetCanvas()->EndEntity(); });
  TRestoreOnExit ClipDone([this] { ClipRegionDone(); });
  S->DoBeforeDrawValues();
  if (!Hides) {
    // The exact complement of the series TryParallelSeries prepares, so every drawn series is
    // prepared once.
    if (ParallelThreads < 2 || !S->CanBeforeParallel()) S->DoBeforeParallel();
    S->DrawAllValues();
    // Closed before the marks, so marks can draw outside the plot. The second ClipRegionDone below
    // covers the hidden case and does nothing if no clip is open.
    ClipRegionDone();
    if (!S->HasMarks() || !S->GetMarks()->GetOnTop()) DrawMarksSeries(S);
  }
  ClipRegionDone();
  S->DoAfterDrawValues();
}

bool TCustomAxisPanel::DrawsOutsidePlot(TChartSeries* S) {
  // Skipping applies only in 2D to clipped series on axes that draw their points and have no draw
  // handlers, enabled transform or visible marks. Any of these could draw or report something
  // outside the plot.
  if (!ISkipSeriesOutsidePlot || GetView3D() || !FClipPoints || !S->UseAxis() || S->GetHideWhenVisible()) return false;
  if (S->BeforeDrawValues || S->AfterDrawValues || (S->GetTransform() && S->GetTransform()->Enabled)) return false;
  if (S->HasMarks() && S->GetMarks()->GetVisible()) return false;
  const float Reach = S->PointReach();
  // A negative reach means the series gives no reach, so it is drawn.
  if (Reach < 0 || !CanClip()) return false;
  TChartValueList* List = S->NotMandatoryValueList;
  if (List->GetOrder() != TChartListOrder::loAscending) return false;
  // The points drawn: the visible range and the one before it, from which a line comes in.
  // Where X ascends (asked last: the first time it walks the values), their pixels run
  // monotonely from the first to the last.
  const std::int32_t First = std::max(S->GetFirstVisibleIndex() - 1, 0), Last = S->GetLastVisibleIndex();
  float A, B, Low, High;
  if (S->YMandatory) {
    A = static_cast<float>(S->CalcXPos(First));
    B = static_cast<float>(S->CalcXPos(Last));
    Low = ChartRect.Left;
    High = ChartRect.Right;
  } else {
    A = static_cast<float>(S->CalcYPos(First));
    B = static_cast<float>(S->CalcYPos(Last));
    Low = ChartRect.Top - 1;  // the clip of the points (ClipRegionCreate)
    High = ChartRect.Bottom + 1;
  }
  // Skips only when both ends lie beyond the same side by more than the reach. Example: plot right
  // edge 500, reach 4, pixels 520 and 900 both exceed 504, so the series is not drawn.
  if (!((A > High + Reach && B > High + Reach) || (A < Low - Reach && B < Low - Reach))) return false;
  // An active tool that hears series events is given the series drawn.
  if (FTools)
    for (TZelCustomTool* T : FTools->GetList())
      if (T->GetActive() && T->HearsSeriesEvents()) return false;
  // Asked last; the earlier checks avoid walking the values.
  return List->IsAscendingFinite();
}

void TCustomAxisPanel::DrawSeriesSharedSlot(TChartSeries* S) {
  const std::vector<TChartSeries*> List = FSeriesList->GetList();
  // Only series from S onwards in the list take part.
  const std::int32_t Start = std::max(FSeriesList->IndexOf(S), 0);
  const std::int32_t Slot = S->GetZOrder();
  std::int32_t First = -1, Last = -1;
  std::vector<TChartSeries*> Drawn;
  TRestoreOnExit ClipDone([this] { ClipRegionDone(); });
  for (std::size_t I = static_cast<std::size_t>(Start); I < List.size(); ++I) {
    TChartSeries* T = List[I];
    if (!T->GetActive() || T->GetZOrder() != Slot) continue;
    T->CalcFirstLastVisibleIndex();
    if (T->GetFirstVisibleIndex() == -1) continue;
    // The drawn point range is the union of the visible ranges of the slot's series.
    First = Drawn.empty() ? T->GetFirstVisibleIndex() : std::min(First, T->GetFirstVisibleIndex());
    Last = Drawn.empty() ? T->GetLastVisibleIndex() : std::max(Last, T->GetLastVisibleIndex());
    T->DoBeforeDrawValues();
    // One clip covers the whole slot and is opened once, for the first series drawn.
    if (Drawn.empty() && FClipPoints) ClipRegionCreate();
    Drawn.push_back(T);
  }
  if (!Drawn.empty()) {
    // S decides, for the whole slot, the direction and any sorted order of points.
    const bool Forward = S->DrawValuesForward();
    const std::vector<std::int32_t> Order = S->SortDrawPoints(First, Last, Forward);
    if (!Order.empty()) {
      if (Forward)
        for (std::int32_t V : Order) DrawSlotValue(S, V, List, Start);
      else
        for (auto It = Order.rbegin(); It != Order.rend(); ++It) DrawSlotValue(S, *It, List, Start);
    } else if (Forward) {
      for (std::int32_t V = First; V <= Last; ++V) DrawSlotValue(S, V, List, Start);
    } else {
      for (std::int32_t V = Last; V >= First; --V) DrawSlotValue(S, V, List, Start);
    }
  }
  ClipRegionDone();  // the marks are not clipped with the points
  // Marks and the after-draw hooks run per series only after every point of the slot is drawn.
  for (TChartSeries* T : Drawn) {
    if (!T->HasMarks() || !T->GetMarks()->GetOnTop()) DrawMarksSeries(T);
    T->DoAfterDrawValues();
  }
}

void TCustomAxisPanel::DrawSlotValue(TChartSeries* S, std::int32_t ValueIndex, const std::vector<TChartSeries*>& List,
                                     std::int32_t Start) {
  const std::int32_t Count = static_cast<std::int32_t>(List.size());
  const std::int32_t Slot = S->GetZOrder();
  auto DrawOne = [&](std::int32_t I) {
    if (I < 0 || I >= Count) return;  // an order may name no series
    TChartSeries* T = List[static_cast<std::size_t>(I)];
    // Only series of the slot that hold this point and have no z values draw it.
    if (T->GetActive() && T->GetZOrder() == Slot && T->Count() > ValueIndex && !T->HasZValues) T->DrawValue(ValueIndex);
  };
  // Backward is asked only for a point S itself holds; otherwise the order is forward.
  const bool Backward = ValueIndex < S->Count() && !S->DrawSeriesForward(ValueIndex);
  // The series' own order for this point; without one, the series from S onwards.
  const std::vector<std::int32_t> Order = S->SortDrawSeries(Start, Count, ValueIndex);
  if (!Order.empty()) {
    if (Backward)
      for (auto It = Order.rbegin(); It != Order.rend(); ++It) DrawOne(*It);
    else
      for (std::int32_t I : Order) DrawOne(I);
  } else if (Backward) {
    for (std::int32_t I = Count - 1; I >= Start; --I) DrawOne(I);
  } else {
    for (std::int32_t I = Start; I < Count; ++I) DrawOne(I);
  }
}

// --- axes ---

bool TCustomAxisPanel::IsAxisVisible(TChartAxis* Axis) const { return Axis && Axis->IsVisible; }

bool TCustomAxisPanel::CalcIsAxisVisible(TChartAxis* Axis) {
  if (!FAxisVisible || !Axis->GetVisible()) return false;
  // Depth axes show only in 3D, whether or not series use them.
  if (Axis->IsDepthAxis()) return GetView3D();
  // With no active series at all the axis shows.
  return HasActiveSeries(Axis, true);
}

bool TCustomAxisPanel::HasActiveSeries(TChartAxis* Axis, bool Default) {
  bool AnyActive = false;
  for (TChartSeries* S : FSeriesList->GetList()) {
    if (!S->GetActive()) continue;
    AnyActive = true;
    // The list order decides: an active series that does not use axes, met before any series on
    // this axis, makes the answer false. One on this axis met first makes it true.
    if (!S->UseAxis()) return false;
    if (S->AssociatedToAxis(Axis)) return true;
  }
  // Active series exist but none is on the axis, so false; with no active series the caller's
  // default applies.
  return AnyActive ? false : Default;
}

bool TCustomAxisPanel::NoActiveSeries(TChartAxis* Axis) {
  for (TChartSeries* S : FSeriesList->GetList())
    if (S->GetActive() && S->AssociatedToAxis(Axis)) return false;
  return true;
}

void TCustomAxisPanel::ChangedAxisScale(TChartAxis*) {
  // Every series hears the change, whatever axes it uses.
  for (TChartSeries* S : std::vector<TChartSeries*>(FSeriesList->GetList())) S->ChangedAxisScale();
  Invalidate();
}

// --- tools and animations ---

namespace {
// Each receiver in list order that is still listed and active when its turn comes.
template <typename F>
void WalkTools(TChartTools* List, F&& Each) {
  if (!List) return;
  // Walks a snapshot. A receiver that a handler removes or switches off before its turn is
  // skipped, and a false return from Each stops the walk.
  const std::vector<TZelCustomTool*> Snapshot = List->GetList();
  for (TZelCustomTool* T : Snapshot) {
    if (!List->Contains(T) || !T->GetActive()) continue;
    if (!Each(T)) break;
  }
}
}  // namespace

void TCustomAxisPanel::BroadcastToolEvent(TChartToolEvent AEvent) {
  WalkTools(FTools, [&](TZelCustomTool* T) {
    T->ChartEvent(AEvent);
    return true;
  });
}

void TCustomAxisPanel::BroadcastAnimationEvent(TChartToolEvent AEvent) {
  WalkTools(FAnimations, [&](TZelCustomTool* T) {
    T->ChartEvent(AEvent);
    return true;
  });
}

void TCustomAxisPanel::BroadcastSeriesToolEvent(TChartToolEvent AEvent, TChartSeries* Series) {
  WalkTools(FTools, [&](TZelCustomTool* T) {
    T->SeriesEvent(AEvent, Series);
    return true;
  });
}

void TCustomAxisPanel::BroadcastToolMouseEvent(TChartMouseEvent AEvent, TMouseButton Button, TShiftState Shift,
                                           std::int32_t X, std::int32_t Y) {
  auto Each = [&](TZelCustomTool* T) {
    T->ChartMouseEvent(AEvent, Button, Shift, X, Y);
    // Each list's walk stops after the receiver that leaves GetCancelMouse set.
    return !GetCancelMouse();
  };
  WalkTools(FTools, Each);
  WalkTools(FAnimations, Each);
}

void TCustomAxisPanel::BroadcastToolWheelEvent(TWheelMouseEvent AEvent, std::int32_t Delta, std::int32_t X,
                                           std::int32_t Y) {
  // Wheel events reach tools only, not animations.
  WalkTools(FTools, [&](TZelCustomTool* T) {
    T->WheelMouseEvent(AEvent, Delta, X, Y);
    return !GetCancelMouse();
  });
}

void TCustomAxisPanel::BroadcastToolKeyEvent(TChartKeyEvent AEvent, Word& Key, char32_t& KeyChar, TShiftState Shift) {
  WalkTools(FTools, [&](TZelCustomTool* T) {
    T->ChartKeyEvent(AEvent, Key, KeyChar, Shift);
    return true;
  });
}

void TCustomAxisPanel::BroadcastToolDragDropEvent(TChartDragDropEvent AEvent, TObject* Source, std::int32_t X,
                                              std::int32_t Y, TDragState State, bool& Accept,
                                              TDragObject*& DragObject) {
  WalkTools(FTools, [&](TZelCustomTool* T) {
    T->ChartDragDropEvent(AEvent, Source, X, Y, State, Accept, DragObject);
    return true;
  });
}

// --- series ---

TCustomChartSeries* TCustomAxisPanel::AddSeries(TCustomChartSeries* Series) {
  // Joining happens through the series' SetParentChart. A null series is returned as it is.
  if (Series) Series->SetParentChart(this);
  return Series;
}

void TCustomAxisPanel::AddSeries(const std::vector<TCustomChartSeries*>& SeriesArray) {
  for (TCustomChartSeries* S : SeriesArray) AddSeries(S);
}

TCustomChartSeries* TCustomAxisPanel::AddSeries(const TClass* SeriesClass) {
  // Only a class descending from TCustomChartSeries can be made.
  if (!SeriesClass || !SeriesClass->InheritsFrom(TCustomChartSeries::StaticClass()))
    throw EInvalidCast("Invalid class typecast");
  auto* S = static_cast<TCustomChartSeries*>(SeriesClass->Create(GetComponentOwner()));
  // If adding throws, the series just created is freed.
  TUndoOnFailure FreeSeries([S] { S->Free(); });
  return AddSeries(S);
}

void TCustomAxisPanel::InternalAddSeries(TCustomChartSeries* Series) {
  if (!Series) return;
  auto* S = dynamic_cast<TChartSeries*>(Series);
  if (!S) throw EInvalidCast("Invalid class typecast");
  // Adding a series twice does nothing.
  if (FSeriesList->IndexOf(S) >= 0) return;
  // The theme's look is applied before the series joins the list and listeners hear of it.
  ApplyThemeSeries(S);
  S->FParent = this;
  S->Added();
  FSeriesList->Add(S);
  BroadcastSeriesEvent(S, TChartSeriesEvent::seAdd);
  if (OnAddSeries) OnAddSeries(S);
  Invalidate();
}

void TCustomAxisPanel::RemoveSeries(std::int32_t Index) {
  // An index out of range is ignored.
  if (Index < 0 || Index >= SeriesCount()) return;
  TChartSeries* S = FSeriesList->Get(Index);
  // During destruction no events, handlers or invalidation run.
  const bool Notify = !IsDestroying();
  if (Notify) BroadcastSeriesEvent(S, TChartSeriesEvent::seRemove);
  S->Removed();
  FSeriesList->Remove(S);
  // A series that leaves the chart leaves its groups too: they would point at it once freed.
  TSeriesGroups* G = FSeriesList->GetGroups();
  // Every occurrence is removed from every group.
  for (std::int32_t I = 0; I < G->GetCount(); ++I)
    while (G->Get(I)->GetSeries()->Remove(S) >= 0) {
    }
  if (Notify && OnRemoveSeries) OnRemoveSeries(S);
  if (Notify) BroadcastSeriesEvent(S, TChartSeriesEvent::seAfterRemove);
  if (Notify) Invalidate();
}

void TCustomAxisPanel::RemoveSeries(TCustomChartSeries* Series) { RemoveSeries(IndexOfSeries(Series)); }

void TCustomAxisPanel::FreeAllSeries(const TClass* SeriesClass) {
  std::int32_t I = 0;
  while (I < SeriesCount()) {
    TChartSeries* S = FSeriesList->Get(I);
    if (!SeriesClass || S->InheritsFrom(SeriesClass)) {
      S->SetParentChart(nullptr);
      // A series that did not leave the list by itself is taken out here.
      if (I < SeriesCount() && FSeriesList->Get(I) == S) FSeriesList->Delete(I);
      S->Free();
    } else {
      ++I;
    }
  }
}

void TCustomAxisPanel::ExchangeSeries(std::int32_t A, std::int32_t B) {
  const std::int32_t N = SeriesCount();
  // Moves an index to the next series not for internal use, or keeps it when none follows.
  // Example: [S0, internal, S2] moves index 1 to 2.
  auto SkipInternal = [&](std::int32_t I) {
    std::int32_t J = I;
    while (J < N && FSeriesList->Get(J)->IInternalUse) ++J;
    return J < N ? J : I;
  };
  // Both indexes are checked before internal series are skipped.
  if (A < 0 || A >= N || B < 0 || B >= N) ListIndexError(A < 0 || A >= N ? A : B);
  A = SkipInternal(A);
  B = SkipInternal(B);
  FSeriesList->Exchange(A, B);
  TChartSeries* SA = FSeriesList->Get(A);
  TChartSeries* SB = FSeriesList->Get(B);
  // Their places among their owner's components too (the order they are stored in).
  const std::int32_t IA = SA->GetComponentIndex(), IB = SB->GetComponentIndex();
  if (IA >= 0 && IB >= 0) {
    SA->SetComponentIndex(IB);
    SB->SetComponentIndex(IA);
  }
  TSeriesGroups* Groups = FSeriesList->GetGroups();
  // Only the group holding SA is changed, and only when SB is in it too.
  const std::int32_t G = Groups->Contains(SA);
  if (G >= 0) {
    TCustomSeriesList* L = Groups->Get(G)->GetSeries();
    const std::int32_t IA = L->IndexOf(SA);
    const std::int32_t IB = L->IndexOf(SB);
    if (IA >= 0 && IB >= 0) L->Exchange(IA, IB);
  }
  BroadcastSeriesEvent(nullptr, TChartSeriesEvent::seSwap);
  Invalidate();
}

void TCustomAxisPanel::ExchangeSeries(TCustomChartSeries* SeriesA, TCustomChartSeries* SeriesB) {
  if (!SeriesA || !SeriesB || SeriesA == SeriesB) return;
  TCustomAxisPanel* CA = SeriesA->GetParentChart();
  TCustomAxisPanel* CB = SeriesB->GetParentChart();
  if (CA == CB) {
    if (CA) CA->ExchangeSeries(SeriesA->GetIndex(), SeriesB->GetIndex());
    return;
  }
  // Series of different charts change charts; a series without a chart moves into the other's
  // chart, and the other leaves its chart.
  SeriesA->SetParentChart(CB);
  SeriesB->SetParentChart(CA);
}

void TCustomAxisPanel::BroadcastSeriesEvent(TCustomChartSeries* Series, TChartSeriesEvent Event) {
  // With broadcasting off or nobody listening, no event object is made.
  if (DoNotBroadcast || GetListeners().empty()) return;
  TOwned<TZelSeriesEvent> E(Create<TZelSeriesEvent>());
  E->Event = Event;
  E->Series = Series;
  BroadcastZelEvent(E.get());
}

void TCustomAxisPanel::RefreshDesigner() {
  if (Designer) Designer->Refresh();
}

TChartSeries* TCustomAxisPanel::GetSeries(std::int32_t Index) const { return FSeriesList->Get(Index); }

std::int32_t TCustomAxisPanel::SeriesCount() const { return FSeriesList ? FSeriesList->GetCount() : 0; }

std::int32_t TCustomAxisPanel::IndexOfSeries(const TCustomChartSeries* Series) const {
  if (!FSeriesList) return -1;
  // Anything that is not a TChartSeries is looked up as null.
  return FSeriesList->IndexOf(const_cast<TChartSeries*>(dynamic_cast<const TChartSeries*>(Series)));
}

std::int32_t TCustomAxisPanel::CountActiveSeries() const {
  std::int32_t N = 0;
  for (TChartSeries* S : FSeriesList->GetList())
    if (S->GetActive()) ++N;
  return N;
}

std::int32_t TCustomAxisPanel::GetMaxValuesCount() const {
  std::int32_t N = 0;
  for (TChartSeries* S : FSeriesList->GetList())
    if (S->GetActive()) N = std::max(N, S->Count());
  return N;
}

TChartSeries* TCustomAxisPanel::GetAxisSeries(TChartAxis* Axis) const {
  TChartSeries* Any = nullptr;
  for (TChartSeries* S : FSeriesList->GetList()) {
    if (!S->AssociatedToAxis(Axis)) continue;
    // The first active series on the axis, else the first on it at all, else null.
    if (S->GetActive()) return S;
    if (!Any) Any = S;
  }
  return Any;
}

TChartSeries* TCustomAxisPanel::GetAxisSeriesMaxPoints(TChartAxis* Axis) const {
  bool HasActive = false;
  for (TChartSeries* S : FSeriesList->GetList())
    if (S->GetActive() && S->AssociatedToAxis(Axis)) HasActive = true;
  TChartSeries* Best = nullptr;
  for (TChartSeries* S : FSeriesList->GetList()) {
    // When an active series is on the axis only active ones count. Ties keep the earlier series.
    if (!S->AssociatedToAxis(Axis) || (HasActive && !S->GetActive())) continue;
    if (!Best || S->Count() > Best->Count()) Best = S;
  }
  return Best;
}

// --- questions of the axes and the legend ---

double TCustomAxisPanel::InternalMinMax(TChartAxis* Axis, bool IsMin, bool IsX) {
  const std::pair<double, double> R = InternalMinMax(Axis, IsX);
  return IsMin ? R.first : R.second;
}

std::pair<double, double> TCustomAxisPanel::InternalMinMax(TChartAxis* Axis, bool IsX) {
  if (!Axis) return {0, 0};
  if (Axis->IsDepthAxis()) {
    auto* D = dynamic_cast<TChartDepthAxis*>(Axis);
    // With series titles as depth labels the range runs from -0.5 to FMaxZOrder + 0.5, centring
    // each slot on a whole number. Example: FMaxZOrder 2 gives -0.5 to 2.5.
    if (D && Axis->GetLabelStyle() != TAxisLabelStyle::talValue && D->GetLabelsAsSeriesTitles())
      return {-0.5, FMaxZOrder + 0.5};
    bool First = true;
    double Min = 0, Max = 0;
    for (TChartSeries* S : FSeriesList->GetList()) {
      if (!S->GetActive()) continue;
      const double Lo = S->MinZValue(), Hi = S->MaxZValue();
      // Z range of the active series; 0 to 0 when none is active.
      if (First || Lo < Min) Min = Lo;
      if (First || Hi > Max) Max = Hi;
      First = false;
    }
    return {Min, Max};
  }
  const std::int32_t PerPage = FPage->GetMaxPointsPerPage();
  if (PerPage > 0) {
    TChartSeries* AS = GetAxisSeries(Axis);
    // The paged direction is X when the axis' series has Y as its mandatory value, or when the
    // axis has no series; otherwise Y. Only the paged direction uses the page's ends.
    const bool Paged = (!AS || AS->YMandatory) ? IsX : !IsX;
    TChartSeries* M = Paged ? GetAxisSeriesMaxPoints(Axis) : nullptr;
    if (M && M->Count() > 0) {
      std::int32_t FirstIndex = 0, LastIndex = 0;
      M->CalcFirstLastPage(FirstIndex, LastIndex);
      TChartValueList* V = IsX ? M->GetXValues() : M->GetYValues();
      LastIndex = std::min(LastIndex, M->Count() - 1);
      // The page's ends are its first and last finite values.
      while (FirstIndex <= LastIndex && FirstIndex >= 0 && !std::isfinite(V->Value[FirstIndex])) ++FirstIndex;
      while (LastIndex >= FirstIndex && !std::isfinite(V->Value[LastIndex])) --LastIndex;
      if (FirstIndex < 0 || FirstIndex > LastIndex) return {0, 0};
      const double Lo = V->Value[FirstIndex];
      double Max = V->Value[LastIndex];
      const std::int32_t N = LastIndex - FirstIndex + 1;
      // A short last page keeps the scale of a full page. Example: 10 per page with 4 points from
      // 30 to 33 gives Max = 30 + 10 · 3 / 4 = 37.5; all four at 30 give 30 + 10 / 4 = 32.5.
      if (!FPage->GetScaleLastPage() && N < PerPage) {
        if (Max == Lo)
          Max = Lo + static_cast<double>(PerPage) / N;
        else
          Max = Lo + PerPage * (Max - Lo) / N;
      }
      return {Lo, Max};
    }
  }
  // One walk for both ends: the extent of the active series on the axis, or of every series on
  // it where none of those is active. Values that are not finite take no part: a series
  // without a finite value adds nothing.
  struct TExtent {
    bool AnyMin = false, AnyMax = false;
    double Min = 0, Max = 0;
    void Add(double Lo, double Hi) {
      if (std::isfinite(Lo) && (!AnyMin || Lo < Min)) {
        Min = Lo;
        AnyMin = true;
      }
      if (std::isfinite(Hi) && (!AnyMax || Hi > Max)) {
        Max = Hi;
        AnyMax = true;
      }
    }
  };
  TExtent Active, All;
  bool AnyActive = false;
  // With auto-scaling each series is measured only over the current page's index window, From to
  // From + PerPage.
  const bool PageScale = PerPage > 0 && FPage->GetAutoScale();
  const std::int32_t From = PageScale ? FPage->FirstValueIndex() : 0;
  for (TChartSeries* S : FSeriesList->GetList()) {
    const bool On = S->GetActive();
    if (On && !AnyActive && S->AssociatedToAxis(Axis)) AnyActive = true;
    // Inactive series are measured too, into All, for use when no active series is on the axis.
    if (S->Count() == 0 || !InAxisExtent(S, Axis, IsX, true)) continue;
    double Lo, Hi;
    if (PageScale) {
      // A series that ends before the page starts adds nothing.
      if (From >= S->Count()) continue;
      const std::int32_t To = std::min(S->Count(), From + PerPage);
      TChartValueList* L = IsX ? S->GetXValues() : S->GetYValues();
      TValueStatistics Page;
      for (std::int32_t I = From; I < To; ++I) Page.Add(L->Value[I]);
      if (Page.Finite == 0) continue;
      Lo = Page.Min;
      Hi = Page.Max;
    } else if (!(IsX ? S->GetXValues() : S->GetYValues())->HasFiniteValue()) {
      continue;
    } else if (IsX) {
      Lo = S->MinXValue();
      Hi = S->MaxXValue();
    } else {
      Lo = S->MinYValue();
      Hi = S->MaxYValue();
    }
    if (On) Active.Add(Lo, Hi);
    All.Add(Lo, Hi);
  }
  // The active series' extent when any active series is on the axis, else that of all series. With
  // no finite value either way the range is 0 to 0.
  const TExtent& E = AnyActive ? Active : All;
  return {E.Min, E.Max};
}

bool TCustomAxisPanel::InAxisExtent(TChartSeries* S, TChartAxis* Axis, bool IsX, bool AnyOnAxis) const {
  if (S->Count() == 0 || (!S->GetActive() && !AnyOnAxis)) return false;
  // A series set to both axes of a direction counts for each of them.
  return IsX ? (S->GetHorizAxis() == THorizAxis::aBothHorizAxis || S->GetGetHorizAxis() == Axis)
             : (S->GetVertAxis() == TVertAxis::aBothVertAxis || S->GetGetVertAxis() == Axis);
}

double TCustomAxisPanel::MinPositiveValue(TChartAxis* Axis, bool IsX) {
  if (!Axis || Axis->IsDepthAxis()) return 0;
  // Inactive series count only when no active series is on the axis.
  const bool AnyOnAxis = NoActiveSeries(Axis);
  double Result = 0;
  for (TChartSeries* S : FSeriesList->GetList()) {
    if (!InAxisExtent(S, Axis, IsX, AnyOnAxis)) continue;
    const double V = (IsX ? S->GetXValues() : S->GetYValues())->GetMinPositiveValue();
    // Stays 0 when no series on the axis has a positive value.
    if (V > 0 && (Result == 0 || V < Result)) Result = V;
  }
  return Result;
}

TChartSeries* TCustomAxisPanel::SeriesLegend(std::int32_t ItemIndex, bool OnlyActive) const {
  std::int32_t N = 0;
  for (TChartSeries* S : FSeriesList->GetList()) {
    // Item indexes count only series shown in the legend, and only active ones when OnlyActive is
    // set.
    if (!S->GetShowInLegend() || (OnlyActive && !S->GetActive())) continue;
    if (N == ItemIndex) return S;
    ++N;
  }
  return nullptr;
}

String TCustomAxisPanel::SeriesTitleLegend(std::int32_t ItemIndex, bool OnlyActive) const {
  TChartSeries* S = SeriesLegend(ItemIndex, OnlyActive);
  if (!S) return String();
  const String T = S->GetLegendTitle();
  // A series' own legend title wins, and is shown on one line.
  if (!T.empty()) return RemoveLineBreaks(T);
  return TChartSeries::SeriesTitleOrName(S, true);
}

String TCustomAxisPanel::RemoveLineBreaks(const String& Text) {
  String S = Text;
  std::replace(S.begin(), S.end(), ZelColumnSeparator, ' ');
  // One CR/LF pair, in either order, loses a character so it becomes a single space. Later pairs
  // become two spaces. Example: "A\r\nB\r\nC" becomes "A B  C".
  std::size_t P = S.find("\n\r");
  if (P == String::npos) P = S.find("\r\n");
  if (P != String::npos) S.erase(P, 1);
  for (char& Ch : S)
    if (Ch == '\r' || Ch == '\n') Ch = ' ';
  return S;
}

std::int32_t TCustomAxisPanel::MaxTextWidth() {
  TTextWidthKey Key;
  Key.Stamps.reserve(FSeriesList->GetList().size());
  for (TChartSeries* S : FSeriesList->GetList()) Key.Stamps.push_back(S->GetLabels()->GetStamp());
  AddTextMetrics(Key);
  // The cached width holds while the label stamps and text metrics match the key; a negative width
  // means nothing is cached.
  if (FLabelsWidth.Width >= 0 && FLabelsWidth.Key == Key) return FLabelsWidth.Width;
  std::int32_t W = 0;
  for (TChartSeries* S : FSeriesList->GetList())
    for (const String& Label : S->GetLabels()->GetList()) {
      if (Label.empty()) continue;
      std::int32_t Lines = 0;
      // Empty labels are skipped, and a multi-line label counts its widest line.
      W = std::max(W, MultiLineTextWidth(Label, Lines));
    }
  FLabelsWidth = {std::move(Key), W};
  return W;
}

std::int32_t TCustomAxisPanel::MaxMarkWidth() {
  std::int32_t W = 0;
  for (TChartSeries* S : FSeriesList->GetList())
    if (S->GetActive()) W = std::max(W, S->MaxMarkWidth());
  return W;
}

// --- colours ---

TAlphaColor TCustomAxisPanel::GetDefaultColor(std::int32_t Index) const {
  if (ColorPalette.empty()) return zel::GetDefaultColor(Index);
  const std::int32_t N = static_cast<std::int32_t>(ColorPalette.size());
  std::int32_t I = Index % N;
  // Negative indexes wrap too. Example: -1 with 5 colours gives 4.
  if (I < 0) I += N;
  return ColorPalette[static_cast<std::size_t>(I)];
}

TAlphaColor TCustomAxisPanel::GetFreeSeriesColor(bool CheckBackground, TChartSeries* Series) {
  const std::vector<TAlphaColor> Palette =
      ColorPalette.empty() ? std::vector<TAlphaColor>(ZelColorPalette) : ColorPalette;
  for (TAlphaColor C : Palette)
    if (IsFreeSeriesColor(C, CheckBackground, Series)) return C;
  // When every palette colour is taken, the colour comes by index: the foreseen count while
  // reading, else the series count.
  return GetDefaultColor(FColorForesight.Index < 0 ? SeriesCount() : FColorForesight.Count);
}

TAlphaColor TCustomAxisPanel::GetReadSeriesColor(TChartSeries* Series) {
  // The reader makes the stored series in list order, each joining before its values are read.
  TColorForesight Foresight;
  for (std::int32_t I = 0; I < SeriesCount() && Foresight.Index < 0; ++I) {
    TChartSeries* S = GetSeries(I);
    // Counted before the match, so Count includes Series itself when it is stored. Example: [A, B
    // (not stored), C] gives C Index 2 and Count 2.
    if (!S->DontSerialize) ++Foresight.Count;
    if (S == Series) Foresight.Index = I;
  }
  if (Foresight.Index < 0) return GetFreeSeriesColor(true, Series);
  // The foresight holds only for this call. IsSeriesColorHeld then looks only at the stored series
  // before this one, as the reader will have made them.
  TValueScope<TColorForesight> Scope(FColorForesight, Foresight);
  return GetFreeSeriesColor(true, Series);
}

bool TCustomAxisPanel::IsSeriesColorHeld(TAlphaColor AColor, TChartSeries* Series) const {
  const bool Foreseeing = FColorForesight.Index >= 0;
  const std::int32_t Count = Foreseeing ? FColorForesight.Index : SeriesCount();
  for (std::int32_t I = 0; I < Count; ++I) {
    TChartSeries* S = GetSeries(I);
    // While foreseeing, series that are not stored do not hold their colours.
    if (S != Series && !(Foreseeing && S->DontSerialize) && S->GetSeriesColor() == AColor) return true;
  }
  return false;
}

void TCustomAxisPanel::ColorPaletteChanged() {
  for (TChartSeries* S : std::vector<TChartSeries*>(FSeriesList->GetList()))
    if (!S->IsColorStored()) S->ChangeInternalColor(GetFreeSeriesColor(true, S));
}

// --- themes ---

void TCustomAxisPanel::ApplyThemeSeries(TCustomChartSeries* Series) {
  auto* Theme = dynamic_cast<TCustomAxisPanel*>(GetTheme());
  auto* S = dynamic_cast<TChartSeries*>(Series);
  // A chart that is its own theme, or no theme, changes nothing.
  if (!Theme || Theme == this || !S) return;
  auto FirstOf = [&](auto Matches) -> TChartSeries* {
    for (TChartSeries* T : Theme->FSeriesList->GetList())
      if (Matches(T)) return T;
    return nullptr;
  };
  // A series of the same kind, else the theme's general look, else the theme's first series (a
  // theme without series is given a plain one). Only an empty theme gets one: a plain series
  // added later would match every kind and give the next series of a kind another look.
  TChartSeries* From = FirstOf([&](TChartSeries* T) { return T->SameClass(S); });
  if (!From) From = FirstOf([](TChartSeries* T) { return dynamic_cast<TThemedSeries*>(T) != nullptr; });
  if (!From) {
    if (Theme->SeriesCount() == 0) Theme->AddSeries(Create<TChartSeries>(Theme));
    From = Theme->GetSeries(0);
  }
  // A series is not assigned from itself.
  if (From != S) S->AssignFormatting(From);
}

void TCustomAxisPanel::ApplyThemeTools(TZelCustomTool* Tool) {
  auto* Theme = dynamic_cast<TCustomAxisPanel*>(GetTheme());
  if (!Theme || Theme == this || !Tool) return;
  TZelCustomTool* From = nullptr;
  // The theme's first tool of the same class, else its first tool; an empty theme is given a plain
  // one.
  for (TZelCustomTool* T : Theme->FTools->GetList())
    if (T->SameClass(Tool)) {
      From = T;
      break;
    }
  if (!From) {
    if (Theme->FTools->GetCount() == 0) Theme->FTools->Add(Create<TZelCustomTool>(Theme));
    From = Theme->FTools->Get(0);
  }
  if (From != Tool) Tool->Assign(From);
}

void TCustomAxisPanel::ApplyThemeAxes(TChartAxis* Axis) {
  auto* Theme = dynamic_cast<TCustomAxisPanel*>(GetTheme());
  if (!Theme || Theme == this || !Axis) return;
  TChartAxis* From = nullptr;
  for (TChartAxis* A : Theme->FAxes->GetList())
    if (A->GetVisible() && A->GetHorizontal() == Axis->GetHorizontal()) {
      From = A;
      break;
    }
  if (!From) {
    if (Theme->FCustomAxes->GetCount() == 0) Theme->FCustomAxes->Add();
    From = Theme->FCustomAxes->Get(0);
  }
  // An axis is not assigned from itself.
  if (From != Axis) Axis->Assign(From);
}

// --- hover ---

bool TCustomAxisPanel::CheckMouseAxes(std::int32_t X, std::int32_t Y) {
  if (!FHover || !FHover->GetVisible()) return false;
  bool Found = false;
  const TPointF P(static_cast<float>(X), static_cast<float>(Y));
  for (TChartAxis* A : std::vector<TChartAxis*>(FAxes->GetList())) {
    if (!A->GetVisible()) continue;
    TZelSelected* Sel = A->GetLabelsObject()->GetSelected();
    if (!Sel || !Sel->GetHover() || !Sel->GetHover()->GetVisible()) continue;
    std::int32_t Hit = -1;
    const std::vector<TRectF> Rects = A->LabelItemRects();
    // (An item whose label was not drawn has no rectangle.)
    for (std::size_t I = 0; I < Rects.size(); ++I)
      if (!Rects[I].IsEmpty() && Rects[I].Contains(P)) {
        Hit = static_cast<std::int32_t>(I);
        break;
      }
    // Every axis with a visible hover gets its index set, -1 where the pointer misses, so an
    // earlier hover is cleared. The first rectangle hit wins.
    Sel->SetHoverIndex(Hit);
    if (Hit != -1) Found = true;
  }
  return Found;
}

bool TCustomAxisPanel::CheckMouseSeries(std::int32_t X, std::int32_t Y) {
  bool Result = false;
  const std::vector<TChartSeries*> List = FSeriesList->GetList();
  // Topmost series first, and every series is asked without stopping, so each updates its own
  // hover. Series removed by an earlier handler are skipped.
  for (auto It = List.rbegin(); It != List.rend(); ++It)
    if ((*It)->GetActive() && FSeriesList->IndexOf(*It) >= 0 && (*It)->CheckMouse(X, Y)) Result = true;
  return Result;
}

void TCustomAxisPanel::DoMouseLeave() {
  // Clears every axis and series hover index, then tells tools and animations.
  TCustomZelPanelExtended::DoMouseLeave();
  for (TChartAxis* A : std::vector<TChartAxis*>(FAxes->GetList()))
    if (TZelSelected* Sel = A->GetLabelsObject()->GetSelected()) Sel->SetHoverIndex(-1);
  for (TChartSeries* S : std::vector<TChartSeries*>(FSeriesList->GetList()))
    if (TZelSelected* Sel = S->ExistingSelected()) Sel->SetHoverIndex(-1);
  BroadcastToolEvent(TChartToolEvent::tdeMouseLeft);
  BroadcastAnimationEvent(TChartToolEvent::tdeMouseLeft);
}

// --- data sources ---

void TCustomAxisPanel::CheckDatasource(TChartSeries* ASeries) {
  if (ASeries) ASeries->RefillFromSources();
}

bool TCustomAxisPanel::IsValidDataSource(TChartSeries* ASeries, TComponent* AComponent) {
  // OnValidDataSource is consulted only when the series accepts the component. Otherwise a series
  // source is accepted when it is available to this chart.
  bool Result = ASeries && ASeries->IsValidDataSource(AComponent);
  if (!Result) {
    if (auto* Source = dynamic_cast<TZelSeriesSource*>(AComponent)) Result = Source->Available(this);
  } else if (OnValidDataSource) {
    OnValidDataSource(ASeries, AComponent, Result);
  }
  return Result;
}

void TCustomAxisPanel::RemovedDataSource(TChartSeries* ASeries, TComponent* AComponent) {
  auto* Source = dynamic_cast<TZelSeriesSource*>(AComponent);
  // Detaches the source only when it is the series' current data source.
  if (Source && ASeries && ASeries->GetDataSource() == Source) Source->SetSeries(nullptr);
}

void TCustomAxisPanel::CheckOtherSeries(TChartSeries* Dest, TChartSeries* Source) {
  // Walked with a list of visited series, so that a chain that loops elsewhere ends.
  std::vector<TChartSeries*> Pending{Source};
  std::vector<TChartSeries*> Seen;
  while (!Pending.empty()) {
    TChartSeries* Other = Pending.back();
    Pending.pop_back();
    if (!Other || std::find(Seen.begin(), Seen.end(), Other) != Seen.end()) continue;
    Seen.push_back(Other);
    TDataSourcesList* L = Other->ExistingDataSources();
    if (!L) continue;
    for (std::int32_t I = 0; I < L->Count(); ++I) {
      // Throws when Dest can be reached from Source through data sources. Example: making A a
      // source of B fails when B already feeds A.
      if (L->Get(I) == Dest) throw ChartException(ZelMsg_CircularSeries);
      if (auto* S = dynamic_cast<TChartSeries*>(L->Get(I))) Pending.push_back(S);
    }
  }
}

TChartAxis* TCustomAxisPanel::OwnAxis(TChartAxis* Axis) const {
  // Null during destruction and for axes not listed in FAxes.
  if (!Axis || IsDestroying() || !FAxes) return nullptr;
  return FAxes->IndexOf(Axis) >= 0 ? Axis : nullptr;
}

// --- paging ---

std::int32_t TCustomAxisPanel::GetPage() const { return FPage->GetCurrent(); }
void TCustomAxisPanel::SetPage(std::int32_t Value) { FPage->SetCurrent(Value); }
std::int32_t TCustomAxisPanel::GetPointsPerPage() const { return FPage->GetMaxPointsPerPage(); }
void TCustomAxisPanel::SetPointsPerPage(std::int32_t Value) { FPage->SetPointsPerPage(Value); }
bool TCustomAxisPanel::GetScaleLastPage() const { return FPage->GetScaleLastPage(); }
void TCustomAxisPanel::SetScaleLastPage(bool Value) { FPage->SetScaleLastPage(Value); }
std::int32_t TCustomAxisPanel::NumPages() const { return FPage->Count(); }

// --- parallel preparation ---

void TCustomAxisPanel::TryParallelSeries() {
  bool Any = false;
  for (TChartSeries* S : FSeriesList->GetList())
    if (S->GetActive() && S->CanBeforeParallel()) Any = true;
  // No threads are started when no active series can be prepared in parallel.
  if (!Any) return;
  TZelCPU::ParallelFor(0, SeriesCount() - 1, ParallelThreads, [this](int I) { DoSeriesParallel(I); },
                       TThreadPriority::tpHigher);
}

void TCustomAxisPanel::DoSeriesParallel(std::int32_t Index) {
  TChartSeries* S = GetSeries(Index);
  if (S->GetActive() && S->CanBeforeParallel()) S->DoBeforeParallel();
}

// --- properties ---

void TCustomAxisPanel::SetChart3DPercent(std::int32_t Value) {
  // Values outside 1 to 100 throw, with those bounds in the message.
  if (Value < 1 || Value > 100) throw Exception(Format(ZelMsg_3dPercent, {1, 100}));
  // Stored as a tenth of a percent of the chart width by CalcSize3DWalls.
  SetIntegerProperty(F3DPercent, Value);
}

void TCustomAxisPanel::SetAxisBehind(bool Value) { SetBooleanProperty(FAxisBehind, Value); }
void TCustomAxisPanel::SetAxisVisible(bool Value) { SetBooleanProperty(FAxisVisible, Value); }
void TCustomAxisPanel::SetClipPoints(bool Value) { SetBooleanProperty(FClipPoints, Value); }
void TCustomAxisPanel::SetView3DWalls(bool Value) { SetBooleanProperty(FView3DWalls, Value); }
// Copies into the owned axis; the pointer stays the same.
void TCustomAxisPanel::SetBottomAxis(TChartAxis* Value) { FBottomAxis->Assign(Value); }
void TCustomAxisPanel::SetTopAxis(TChartAxis* Value) { FTopAxis->Assign(Value); }
void TCustomAxisPanel::SetLeftAxis(TChartAxis* Value) { FLeftAxis->Assign(Value); }
void TCustomAxisPanel::SetRightAxis(TChartAxis* Value) { FRightAxis->Assign(Value); }
void TCustomAxisPanel::SetDepthAxis(TChartDepthAxis* Value) { FDepthAxis->Assign(Value); }
void TCustomAxisPanel::SetDepthTopAxis(TChartDepthAxis* Value) { FDepthTopAxis->Assign(Value); }
void TCustomAxisPanel::SetCustomAxes(TChartCustomAxes* Value) { FCustomAxes->Assign(Value); }
void TCustomAxisPanel::SetHover(TZelHover* Value) { FHover->Assign(Value); }
TSeriesGroups* TCustomAxisPanel::GetSeriesGroups() const { return FSeriesList->GetGroups(); }
void TCustomAxisPanel::SetSeriesGroups(TSeriesGroups* Value) { FSeriesList->SetGroups(Value); }

// --- streaming and assignment ---

void TCustomAxisPanel::ReadState(TReader* Reader) {
  TSeriesGroups* G = FSeriesList->GetGroups();
  // On a failed read, the series indexes the groups hold until resolution are dropped.
  TUndoOnFailure DropTemp([G] {
    for (std::int32_t I = 0; I < G->GetCount(); ++I) G->Get(I)->DropTempSeries();
  });
  TCustomZelPanelExtended::ReadState(Reader);
  // Every series is read now: a group that names one the stream does not hold fails the read
  // here, while what the read created is still freed with it.
  for (std::int32_t I = 0; I < G->GetCount(); ++I) G->Get(I)->TempSeriesIndexes(SeriesCount());
}

void TCustomAxisPanel::Loaded() {
  TCustomZelPanelExtended::Loaded();
  // Every group drops its indexes, also when one fails; the first failure goes on.
  TSeriesGroups* G = FSeriesList->GetGroups();
  std::exception_ptr First;
  for (std::int32_t I = 0; I < G->GetCount(); ++I) {
    try {
      G->Get(I)->ResolveTempSeries();
    } catch (...) {
      if (!First) First = std::current_exception();
    }
  }
  // Only the first failure is rethrown, after every group has been resolved.
  if (First) std::rethrow_exception(First);
}

void TCustomAxisPanel::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  TCustomZelPanelExtended::GetChildren(Proc, Root);
  // Series marked not to serialize are left out of the stored children.
  for (TChartSeries* S : std::vector<TChartSeries*>(FSeriesList->GetList()))
    if (!S->DontSerialize) Proc(S);
}

void TCustomAxisPanel::DefineProperties(TFiler* Filer) {
  TCustomZelPanelExtended::DefineProperties(Filer);
  // Names of older stored charts: read, never written.
  Filer->DefineProperty(
      "MaxPointsPerPage", [this](TReader* R) { FPage->SetPointsPerPage(R->ReadInteger()); }, nullptr, false);
  Filer->DefineProperty("Page", [this](TReader* R) { FPage->SetCurrent(R->ReadInteger()); }, nullptr, false);
  Filer->DefineProperty(
      "ScaleLastPage", [this](TReader* R) { FPage->SetScaleLastPage(R->ReadBoolean()); }, nullptr, false);
}

void TCustomAxisPanel::Assign(TPersistent* Source) {
  if (auto* P = dynamic_cast<TCustomAxisPanel*>(Source)) {
    // Fields are copied directly without invalidating; FPage->Assign calls Changed itself.
    F3DPercent = P->F3DPercent;
    FAxisBehind = P->FAxisBehind;
    FAxisVisible = P->FAxisVisible;
    FBottomAxis->Assign(P->FBottomAxis);
    FClipPoints = P->FClipPoints;
    ColorPalette = P->ColorPalette;
    FCustomAxes->Assign(P->FCustomAxes);
    FCustomWidth3D = P->FCustomWidth3D;
    FHover->Assign(P->FHover);
    FLeftAxis->Assign(P->FLeftAxis);
    FDepthAxis->Assign(P->FDepthAxis);
    FDepthTopAxis->Assign(P->FDepthTopAxis);
    FPage->Assign(P->FPage);
    FRightAxis->Assign(P->FRightAxis);
    FTopAxis->Assign(P->FTopAxis);
    FView3DWalls = P->FView3DWalls;
  }
  // The base class's assignment runs for every source, after the fields above.
  TCustomZelPanelExtended::Assign(Source);
}

void TCustomAxisPanel::PrintPages(std::int32_t FromPage, std::int32_t ToPage) {
  TPrinter* P = Printer();
  if (!GetName().empty()) P->SetTitle(GetName());
  P->BeginDoc();
  // 0 means up to the last page; FromPage 0 means the first.
  if (ToPage == 0) ToPage = NumPages();
  if (FromPage == 0) FromPage = 1;
  const std::int32_t OldPage = FPage->GetCurrent();
  // Restores the viewed page and ends the document even if printing throws.
  TRestoreOnExit Finish([&] {
    FPage->SetCurrent(OldPage);
    P->EndDoc();
  });
  const TRectF R = ChartPrintRect();
  for (std::int32_t Page = FromPage; Page <= ToPage; ++Page) {
    FPage->SetCurrent(Page);
    PrintPartial(R);
    // Page breaks go only between pages, never after the last.
    if (Page < ToPage) P->NewPage();
  }
}

// ---------------------------------------------------------------------------------------------
// Published properties

ZEL_BEGIN_PUBLISHED(TChartPage)
  P::Prop("AutoScale", &Self::GetAutoScale, &Self::SetAutoScale, Default(false)),
  P::Prop("MaxPointsPerPage", &Self::GetMaxPointsPerPage, &Self::SetMaxPointsPerPage, Default(0)),
  P::Prop("ScaleLastPage", &Self::GetScaleLastPage, &Self::SetScaleLastPage, Default(true)),
  P::Prop("Current", &Self::GetCurrent, &Self::SetCurrent, Default(1)),
ZEL_END_PUBLISHED

ZEL_BEGIN_PUBLISHED(TCustomAxisPanel)
  P::Prop("AxisBehind", &Self::GetAxisBehind, &Self::SetAxisBehind, Default(true)),
  P::Prop("AxisVisible", &Self::GetAxisVisible, &Self::SetAxisVisible, Default(true)),
  P::Obj("BottomAxis", &Self::GetBottomAxis),
  P::Prop("Chart3DPercent", &Self::GetChart3DPercent, &Self::SetChart3DPercent, Default(15)),
  P::Prop("ClipPoints", &Self::GetClipPoints, &Self::SetClipPoints, Default(true)),
  P::Obj("CustomAxes", &Self::GetCustomAxes),
  P::Obj("DepthAxis", &Self::GetDepthAxis),
  P::Obj("DepthTopAxis", &Self::GetDepthTopAxis),
  P::Obj("Hover", &Self::GetHover),
  P::Obj("LeftAxis", &Self::GetLeftAxis),
  P::Obj("Pages", &Self::GetPages),
  P::Obj("RightAxis", &Self::GetRightAxis),
  P::Obj("SeriesGroups", &Self::GetSeriesGroups),
  P::Obj("TopAxis", &Self::GetTopAxis),
  P::Obj("View3DOptions", &Self::GetView3DOptions),
  P::Prop("View3DWalls", &Self::GetView3DWalls, &Self::SetView3DWalls, Default(true)),
  P::Event("OnAddSeries", &Self::OnAddSeries),
  P::Event("OnBeforeDrawAxes", &Self::OnBeforeDrawAxes),
  P::Event("OnBeforeDrawChart", &Self::OnBeforeDrawChart),
  P::Event("OnBeforeDrawSeries", &Self::OnBeforeDrawSeries),
  P::Event("OnGetAxisLabel", &Self::OnGetAxisLabel),
  P::Event("OnGetNextAxisLabel", &Self::OnGetNextAxisLabel),
  P::Event("OnPageChange", &Self::OnPageChange),
  P::Event("OnRemoveSeries", &Self::OnRemoveSeries),
ZEL_END_PUBLISHED

}  // namespace zel
