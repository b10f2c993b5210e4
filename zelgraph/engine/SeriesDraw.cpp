// The drawing side of series: visible range, positions through the axes, the drawing hooks the
// chart's pipeline calls, legend and mark texts, and the mouse (clicks, hover, enter and leave).
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Math.h"
#include "platform/Services.h"
#include "platform/SysUtils.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/CanvasScopes.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/canvas/View3D.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/constants/Constants.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/Series.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/engine/Tools.h"
#include "zelgraph/procs/Procs.h"

namespace zel {

// Mouse-position hook. ChartMousePos calls it first with the chart and a point to fill; when it is
// set and returns true, that point is used and the platform mouse service is not asked.
TZelMousePosFunc ZelGetChartMousePos;

// Axis resolution

void TChartSeries::RecalcGetAxis() {
  // With no parent there are no axes to resolve. Both resolved axes become null, so the position
  // and text helpers below fall back to 0 or to the value format.
  if (!FParent) {
    FGetHorizAxis = nullptr;
    FGetVertAxis = nullptr;
    return;
  }
  // A custom axis is taken only when the setting asks for it and one is set. Every other case,
  // aBothHorizAxis included, resolves to the bottom axis; the vertical side does the same with the
  // left axis.
  if (FHorizAxis == THorizAxis::aTopAxis)
    FGetHorizAxis = FParent->GetTopAxis();
  else if (FHorizAxis == THorizAxis::aCustomHorizAxis && FCustomHorizAxis)
    FGetHorizAxis = FCustomHorizAxis;
  else
    FGetHorizAxis = FParent->GetBottomAxis();
  if (FVertAxis == TVertAxis::aRightAxis)
    FGetVertAxis = FParent->GetRightAxis();
  else if (FVertAxis == TVertAxis::aCustomVertAxis && FCustomVertAxis)
    FGetVertAxis = FCustomVertAxis;
  else
    FGetVertAxis = FParent->GetLeftAxis();
}

// Visible range

namespace {
// The first index I in [From, N) whose value is not below V (values ascending), else N.
std::int32_t FirstNotBelow(const double* Values, std::int32_t From, std::int32_t N, double V) {
  // The result counts from the start of Values, not from From. For example, with {1,3,5} and From
  // 0, V=4 gives 2 and V=6 gives 3 (N).
  return static_cast<std::int32_t>(std::lower_bound(Values + From, Values + N, V) - Values);
}
}  // namespace

// Both indices start at -1, so every early return below leaves nothing visible, which VisibleCount
// and DrawAllValues read as empty.
void TChartSeries::CalcFirstLastVisibleIndex() {
  FFirstVisibleIndex = -1;
  FLastVisibleIndex = -1;
  const std::int32_t N = Count();
  if (N == 0) return;
  // The searched list is the one that does not drive the axis's values. It is compared against the
  // axis that places it: the horizontal axis when YMandatory, else the vertical one.
  TChartValueList* List = NotMandatoryValueList;
  TChartAxis* Axis = YMandatory ? FGetHorizAxis : FGetVertAxis;
  // A list kept in order but holding values that cannot be placed (NaN, infinities) is not in
  // order around them: no search can tell its range, and every point is drawn.
  if (!CalcVisiblePoints || List->GetOrder() == TChartListOrder::loNone || !Axis || !FParent ||
      (List->GetOrder() == TChartListOrder::loAscending && !List->AllFinite())) {
    FFirstVisibleIndex = 0;
    FLastVisibleIndex = N - 1;
    return;
  }
  // The chart rectangle is rounded to whole pixels, because the axis converts integer screen
  // positions back to values.
  const TRectF CR = FParent->GetChartRect();
  const std::int32_t L = Round(CR.Left), T = Round(CR.Top), R = Round(CR.Right), B = Round(CR.Bottom);
  const bool Inverted = Axis->GetInverted();
  const std::int32_t MinOff = Axis->GetMinimumOffset(), MaxOff = Axis->GetMaximumOffset();
  const bool Offsets = MinOff != 0 || MaxOff != 0;
  std::int32_t PStart, PEnd;
  // Horizontal placing runs from the left edge, or from the right when the axis is inverted. For
  // example, L=10 with MinOff=5 gives PStart=14.
  if (YMandatory) {
    PStart = Inverted ? R : L;
    PEnd = Inverted ? L : R;
    if (Offsets) {
      PStart += MinOff - 1;
      PEnd -= MaxOff - 1;
    }
  } else {
    // Vertical placing starts at the bottom edge, since screen Y grows downward, and at the top
    // when the axis is inverted. Offsets move the ends by MaxOff and MinOff.
    PStart = Inverted ? T : B;
    PEnd = Inverted ? B : T;
    if (Offsets) {
      PStart -= MaxOff;
      PEnd += MinOff;
    }
  }
  // VS and VE are the values at the two ends of the visible span. The sorted list is searched
  // against them.
  const double VS = Axis->CalcPosPoint(PStart);
  const double VE = Axis->CalcPosPoint(PEnd);
  const double* V = std::as_const(List->Value).Data();
  if (List->GetOrder() == TChartListOrder::loAscending) {
    // Binary searches that give what the walks over the points give.
    std::int32_t First = 0;
    // A start below the first value keeps First at 0. For example, with values {1,3,5,7}, VS=2
    // gives First=1, and VS=8 gives 4, which returns with nothing visible.
    if (VS >= V[0]) First = FirstNotBelow(V, 0, N, VS);
    if (First >= N) return;
    std::int32_t Last;
    if (VE >= V[N - 1]) {
      Last = N - 1;
    } else {
      // Step up while ve > value[last] (stopping at the last index) ...
      Last = std::min(FirstNotBelow(V, First, N, VE), N - 1);
      // ... then down while ve < value[last].
      if (!DrawBetweenPoints && VE < V[Last])
        Last = std::max<std::int32_t>(0, static_cast<std::int32_t>(std::upper_bound(V, V + Last + 1, VE) - V) - 1);
    }
    FFirstVisibleIndex = First;
    FLastVisibleIndex = Last;
    return;
  }
  // Descending order: the start walk stops at once unless the start lies beyond the largest
  // value, and the end walk never moves off the first index.
  if (VS > V[0]) return;
  FFirstVisibleIndex = 0;
  FLastVisibleIndex = VE >= V[N - 1] ? N - 1 : 0;
}

// Counts points whose values lie inside the axis limits, which can be fewer than the visible index
// range holds.
std::int32_t TChartSeries::VisibleCount() {
  const std::int32_t N = Count();
  if (FFirstVisibleIndex == -1 || FLastVisibleIndex == -1) return 0;
  // A range covering the whole series returns N without checking any value against the axes.
  if (FFirstVisibleIndex == 0 && FLastVisibleIndex == N - 1) return N;
  std::int32_t Result = 0;
  // CalcFirstLastVisibleIndex gives an unordered list the full range, which the check above
  // answers with N. This loop therefore runs only when the stored indices no longer span the
  // series, and it then tests every point against both axes.
  if (NotMandatoryValueList->GetOrder() == TChartListOrder::loNone) {
    if (!FGetHorizAxis || !FGetVertAxis) return 0;
    const double XMin = FGetHorizAxis->GetMinimum(), XMax = FGetHorizAxis->GetMaximum();
    const double YMin = FGetVertAxis->GetMinimum(), YMax = FGetVertAxis->GetMaximum();
    for (std::int32_t I = 0; I < N; ++I) {
      const double X = FX->Value[I], Y = FY->Value[I];
      if (X >= XMin && X <= XMax && Y >= YMin && Y <= YMax) ++Result;
    }
    return Result;
  }
  TChartAxis* Axis = MandatoryAxis();
  if (!Axis) return 0;
  const double Min = Axis->GetMinimum(), Max = Axis->GetMaximum();
  // Ordered lists test only the visible index range, against the limits of the mandatory axis.
  for (std::int32_t I = std::max(FFirstVisibleIndex, 0); I <= FLastVisibleIndex && I < N; ++I) {
    const double V = MandatoryValueList->Value[I];
    if (V >= Min && V <= Max) ++Result;
  }
  return Result;
}

std::int32_t TChartSeries::GetFirstDisplayedIndex() const {
  // The const_cast is there because DrawValuesForward is not const. A backward drawing order swaps
  // which stored index is displayed first.
  return const_cast<TChartSeries*>(this)->DrawValuesForward() ? FFirstVisibleIndex : FLastVisibleIndex;
}

std::int32_t TChartSeries::GetLastDisplayedIndex() const {
  return const_cast<TChartSeries*>(this)->DrawValuesForward() ? FLastVisibleIndex : FFirstVisibleIndex;
}

// A horizontal axis draws forward when the chart's inverted rotation and the axis inversion agree,
// both set or both clear. A vertical axis draws forward unless it is inverted.
bool TChartSeries::DrawValuesForward() {
  if (YMandatory) {
    const bool Rotated = FParent && FParent->InvertedRotation;
    const bool Inverted = FGetHorizAxis && FGetHorizAxis->GetInverted();
    return Rotated == Inverted;
  }
  return !(FGetVertAxis && FGetVertAxis->GetInverted());
}

bool TChartSeries::DrawSeriesForward(std::int32_t) { return !(FParent && FParent->InvertedRotation); }

// Ascending unless the depth axis is inverted. In 3D, on a canvas without full rotation, a
// rotation in [90, 270) flips the result; for example, 180 flips it and 270 does not.
bool TChartSeries::DrawSeriesAscending() {
  if (!FParent) return true;
  TChartAxis* Depth = FParent->GetDepthAxis();
  bool Result = !(Depth && Depth->GetInverted());
  if (FParent->GetView3D()) {
    TView3DOptions* V = FParent->GetView3DOptions();
    TCanvas3D* C = FParent->GetCanvas();
    const std::int32_t Rotation = V ? V->GetRotation() : 0;
    if (C && !C->GetSupportsFullRotation() && Rotation >= 90 && Rotation < 270) Result = !Result;
  }
  return Result;
}

// An empty result means no custom order, and DrawAllValues then walks the index range.
// SortDrawSeries follows the same convention.
std::vector<std::int32_t> TChartSeries::SortDrawPoints(std::int32_t, std::int32_t, bool) { return {}; }

std::vector<std::int32_t> TChartSeries::SortDrawSeries(std::int32_t, std::int32_t, std::int32_t) { return {}; }

void TChartSeries::DrawAllValues() {
  if (FFirstVisibleIndex < 0 || FLastVisibleIndex < 0) return;
  TCanvas3D* Canvas = FParent ? FParent->GetCanvas() : nullptr;
  // Each point gets its own entity only when the canvas supports IDs and any visuals template can
  // be cloned.
  const bool Entities = Canvas && Canvas->SupportsID &&
                        !(FVisuals && FVisuals->GetTemplate() && !FVisuals->GetTemplate()->IsCloneable);
  auto DrawOne = [&](std::int32_t I) {
    // The entity is named by the point index, so each drawn value can be told apart on canvases
    // that keep IDs.
    TEntityScope Entity(Canvas, Entities ? ZelStr(I) : String(), FVisuals && Entities ? FVisuals->GetVisual(I) : nullptr,
                        nullptr, Entities);
    // A chart-level OnDrawValue replaces DrawValue entirely, so the series' own drawing is skipped
    // for that point.
    if (FParent && FParent->OnDrawValue)
      FParent->OnDrawValue(this, I);
    else
      DrawValue(I);
  };
  const bool Forward = DrawValuesForward();
  // A custom order is walked reversed when drawing backward, the same as the plain index walk
  // below.
  const std::vector<std::int32_t> Order = SortDrawPoints(FFirstVisibleIndex, FLastVisibleIndex, true);
  if (!Order.empty()) {
    if (Forward)
      for (std::int32_t I : Order) DrawOne(I);
    else
      for (auto It = Order.rbegin(); It != Order.rend(); ++It) DrawOne(*It);
    return;
  }
  if (Forward)
    for (std::int32_t I = FFirstVisibleIndex; I <= FLastVisibleIndex; ++I) DrawOne(I);
  else
    for (std::int32_t I = FLastVisibleIndex; I >= FFirstVisibleIndex; --I) DrawOne(I);
}

void TChartSeries::BroadcastEvent(TChartToolEvent Event) {
  if (!FParent) return;
  // Tools see the series as the source of the event; without a parent nobody is told.
  FParent->BroadcastSeriesToolEvent(Event, this);
}

void TChartSeries::DoBeforeDrawValues() {
  // Tools hear of the start before the series' own BeforeDrawValues handler runs.
  // DoAfterDrawValues keeps the same order.
  BroadcastEvent(TChartToolEvent::tdeSeriesStart);
  if (BeforeDrawValues) BeforeDrawValues(this);
}

void TChartSeries::DoAfterDrawValues() {
  BroadcastEvent(TChartToolEvent::tdeSeriesDone);
  if (AfterDrawValues) AfterDrawValues(this);
}

void TChartSeries::BeginEntity() {
  if (!FParent) return;
  TCanvas3D* Canvas = FParent->GetCanvas();
  if (!Canvas) return;
  // The transform pivots on the chart centre, and it must be set before BeginEntity hands it to
  // the canvas.
  if (Transform) Transform->Origin = TPointF(static_cast<float>(FParent->GetChartXCenter()),
                                              static_cast<float>(FParent->GetChartYCenter()));
  Canvas->BeginEntity(Canvas->SupportsID ? SeriesNameOrIndex(this) : String(), nullptr, Transform);
}

// Depth

void TChartSeries::CalcZOrder() {
  if (!FParent) return;
  // -1 means automatic. In 3D each automatic series takes the next number after the chart's
  // maximum, for example 3 when the maximum is 2. In 2D all automatic series share depth 0.
  if (FZOrder == -1) {
    if (FParent->GetView3D()) {
      FParent->SetMaxZOrder(FParent->GetMaxZOrder() + 1);
      IZOrder = FParent->GetMaxZOrder();
    } else {
      IZOrder = 0;
    }
  } else {
    // An explicit order only raises the chart's maximum, so later automatic series are placed
    // behind it. IZOrder is left as it is.
    FParent->SetMaxZOrder(std::max(FParent->GetMaxZOrder(), FZOrder));
  }
}

// Needs IZOrder from CalcZOrder. For example, IZOrder 2 with width 15 and FDepth -1 gives StartZ
// 30, EndZ 45 and MiddleZ 37 (integer division). Marks are placed at the middle depth.
void TChartSeries::CalcDepthPositions() {
  const std::int32_t Width = FParent ? FParent->GetSeriesWidth3D() : 0;
  StartZ = IZOrder * Width;
  EndZ = StartZ + (FDepth == -1 ? Width : FDepth);
  MiddleZ = (StartZ + EndZ) / 2;
  if (FMarks) FMarks->SetZPosition(MiddleZ);
}

bool TChartSeries::MoreSameZOrder() {
  // Only matters when the chart applies z-ordering. Series with their own Z values are not counted
  // as sharing a depth.
  if (!FParent || !FParent->GetApplyZOrder()) return false;
  for (std::int32_t I = 0; I < FParent->SeriesCount(); ++I) {
    auto* S = dynamic_cast<TChartSeries*>(FParent->GetSeries(I));
    if (S && S != this && S->GetActive() && !S->HasZValues && S->GetZOrder() == GetZOrder()) return true;
  }
  return false;
}

// Only series listed before this one are checked. The first active series at a given z-order
// answers true, and an inactive one never does.
bool TChartSeries::FirstInZOrder() {
  if (!FActive) return false;
  if (!FParent) return true;
  for (std::int32_t I = 0; I < FParent->SeriesCount(); ++I) {
    auto* S = dynamic_cast<TChartSeries*>(FParent->GetSeries(I));
    if (S == this) break;
    if (S && S->GetActive() && S->GetZOrder() == GetZOrder()) return false;
  }
  return true;
}

// Positions

std::int32_t TChartSeries::CalcPosValue(double Value) {
  // Maps a value along the mandatory axis: Y positions when YMandatory, X otherwise.
  return YMandatory ? CalcYPosValue(Value) : CalcXPosValue(Value);
}

// Without a resolved axis, sizes, positions and screen values come back as 0.
std::int32_t TChartSeries::CalcXSizeValue(double Value) { return FGetHorizAxis ? FGetHorizAxis->CalcSizeValue(Value) : 0; }

std::int32_t TChartSeries::CalcYSizeValue(double Value) { return FGetVertAxis ? FGetVertAxis->CalcSizeValue(Value) : 0; }

double TChartSeries::XScreenToValue(std::int32_t ScreenPos) {
  return FGetHorizAxis ? FGetHorizAxis->CalcPosPoint(ScreenPos) : 0.0;
}

double TChartSeries::YScreenToValue(std::int32_t ScreenPos) {
  return FGetVertAxis ? FGetVertAxis->CalcPosPoint(ScreenPos) : 0.0;
}

// Axis label formatting is preferred, so marks match the axis text; the series value format is
// used only without an axis.
String TChartSeries::XValueToText(double Value) {
  return FGetHorizAxis ? FGetHorizAxis->LabelValue(Value) : FormatFloat(FValueFormat, Value);
}

String TChartSeries::YValueToText(double Value) {
  return FGetVertAxis ? FGetVertAxis->LabelValue(Value) : FormatFloat(FValueFormat, Value);
}

void TChartSeries::CalcSelectionPos(std::int32_t ValueIndex, std::int32_t& X, std::int32_t& Y) {
  X = CalcXPos(ValueIndex);
  Y = CalcYPos(ValueIndex);
}

// The edges are inclusive, in the chart's float coordinates.
bool TChartSeries::IsPointInChartRect(std::int32_t ValueIndex) {
  if (!FParent) return false;
  const TRectF R = FParent->GetChartRect();
  const float X = static_cast<float>(CalcXPos(ValueIndex)), Y = static_cast<float>(CalcYPos(ValueIndex));
  return X >= R.Left && X <= R.Right && Y >= R.Top && Y <= R.Bottom;
}

bool TChartSeries::AssociatedToAxis(TChartAxis* Axis) {
  // Series that do not use axes are tied to none. The depth axis counts as tied for every series
  // that uses axes.
  if (!Axis || !UseAxis()) return false;
  if (Axis->IsDepthAxis()) return true;
  // The both-axes setting ties the series to either horizontal axis, whichever one is resolved;
  // the vertical side does the same.
  if (Axis->GetHorizontal()) return FHorizAxis == THorizAxis::aBothHorizAxis || Axis == FGetHorizAxis;
  return FVertAxis == TVertAxis::aBothVertAxis || Axis == FGetVertAxis;
}

TChartValueList* TChartSeries::ValueListOfAxis(TChartAxis* Axis) {
  if (!AssociatedToAxis(Axis)) return nullptr;
  return Axis->GetHorizontal() ? FX : FY;
}

// With 10 points, 4 per page and page 3, First is 8 and Last is 11, which is cut to 10%4+8-1=9.
// For page 5, First 16 is past the end, so it falls back to 4*(10/4-1)=4, and the page covers
// 4..7.
void TChartSeries::CalcFirstLastPage(std::int32_t& First, std::int32_t& Last) {
  const std::int32_t N = Count();
  if (N == 0) {
    First = Last = -1;
    return;
  }
  const std::int32_t PerPage = FParent ? FParent->GetPointsPerPage() : 0;
  // Zero or negative points per page, or no chart, means one page holding every point.
  if (PerPage <= 0) {
    First = 0;
    Last = N - 1;
    return;
  }
  const std::int32_t Page = FParent->GetPage();
  First = PerPage == 1 ? Page - 1 : PerPage * (Page - 1);
  if (First >= N) First = PerPage * std::max(0, N / PerPage - 1);
  Last = First + PerPage - 1;
  if (Last >= N) Last = (N % PerPage) + First - 1;
}

void TChartSeries::ColorRange(TChartValueList* List, double FromValue, double ToValue, TAlphaColor Color) {
  if (!List) return;
  // The range is inclusive at both ends, and null points keep their color. One Repaint follows all
  // the changes.
  for (std::int32_t I = 0; I < Count() && I < List->GetCount(); ++I) {
    const double V = List->Value[I];
    if (V >= FromValue && V <= ToValue && !IsNull(I)) SetValueColor(I, Color);
  }
  Repaint();
}

// Legend

bool TChartSeries::HasLabels() const {
  for (const String& L : FLabels.GetList())
    if (!L.empty()) return true;
  return false;
}

namespace {
String DateTimeText(double Value) { return DateTimeToString(String(), Value); }
// Changes a brush's kind for the duration of one drawing, telling nobody.
void SetKindQuiet(TZelBrush* Brush, TBrushKind Kind) {
  const TNotifyEvent Saved = Brush->GetOnChanged();
  Brush->SetOnChanged(nullptr);
  Brush->SetKind(Kind);
  Brush->SetOnChanged(Saved);
}
}  // namespace

String TChartSeries::LegendString(std::int32_t LegendIndex, TLegendTextStyle LegendTextStyle) {
  // Legend positions are mapped to value indices first, since the legend need not list every
  // point.
  const std::int32_t I = LegendToValueIndex(LegendIndex);
  const String Label = GetMarkLabel(I);
  auto ValueText = [&]() {
    const double V = GetMarkValue(I);
    return MandatoryValueList->GetDateTime() ? DateTimeText(V) : FormatFloat(FValueFormat, V);
  };
  auto PercentText = [&]() {
    const double Total = MandatoryValueList->GetTotalABS();
    // Unlike MarkPercent, the signed value is used. With values 2, -3 and 5, the total of absolute
    // values is 10, so -3 gives -30. A zero total shows 100.
    const double P = Total == 0 ? 100.0 : GetMarkValue(I) * 100.0 / Total;
    return FormatFloat(FPercentFormat, P);
  };
  // The legend's X text is of the X value, whichever list is mandatory.
  auto XText = [&]() { return XValueToText(FX->Value[I]); };
  const String S(1, ZelColumnSeparator);
  switch (LegendTextStyle) {
    case TLegendTextStyle::ltsPlain:
      return Label;
    case TLegendTextStyle::ltsLeftValue:
      // With no label, only the value is shown, so the separator never stands alone.
      return Label.empty() ? ValueText() : ValueText() + S + Label;
    case TLegendTextStyle::ltsRightValue:
      return Label.empty() ? ValueText() : Label + S + ValueText();
    case TLegendTextStyle::ltsLeftPercent:
      return Label.empty() ? PercentText() : PercentText() + S + Label;
    case TLegendTextStyle::ltsRightPercent:
      return Label.empty() ? PercentText() : Label + S + PercentText();
    case TLegendTextStyle::ltsXValue:
      return XText();
    case TLegendTextStyle::ltsValue:
      return ValueText();
    case TLegendTextStyle::ltsPercent:
      return PercentText();
    case TLegendTextStyle::ltsXAndValue:
      return XText() + S + ValueText();
    case TLegendTextStyle::ltsXAndPercent:
      return XText() + S + PercentText();
    case TLegendTextStyle::ltsXAndText:
      return XText() + S + Label;
  }
  // Reached only for a style outside the listed cases.
  return Label;
}

void TChartSeries::DrawLegend(std::int32_t ValueIndex, const TRectF& Rect) {
  if (!FParent) return;
  TCanvas3D* Canvas = FParent->GetCanvas();
  if (!Canvas) return;
  TAutoRepaintScope Quiet(FParent, false);
  {
    // Index -1 means the series as a whole. A legend picture takes precedence, and a color of 0
    // draws no symbol.
    const TAlphaColor C = ValueIndex == -1 ? GetSeriesColor() : LegendItemColor(ValueIndex);
    if (FLegend && FLegend->HasPicture()) {
      Canvas->StretchDraw(Rect, FLegend->GetPicture());
    } else if (C != 0) {
      Canvas->GetBrush()->SetColor(C);
      TAlphaColor Back = FParent->LegendColor;
      TBrushKind Kind = GetBrush()->GetKind();
      Canvas->AssignVisiblePenColor(FPen, FPen->GetColor());
      // Back and Kind start from the chart legend color and the series brush kind, and are passed
      // to PrepareLegendCanvas before use.
      PrepareLegendCanvas(ValueIndex, Back, Kind);
      if (FParent->LegendPen) Canvas->AssignVisiblePen(FParent->LegendPen);
      const float Half = static_cast<float>(Round(Rect.Height() * 0.5f));
      // The pen is capped at half the symbol height. For example, a height of 10 caps an 8-wide
      // pen at 5.
      if (Canvas->GetPen()->GetWidth() > Half) Canvas->GetPen()->SetWidth(Half);
      // A default background falls back to the chart legend color, then to the chart's back color.
      if (Back == clZelDefault) {
        Back = FParent->LegendColor;
        if (Back == clZelDefault) Back = FParent->GetBackColor();
      }
      const TBrushKind OldKind = GetBrush()->GetKind();
      // The series brush kind is swapped only when it differs and the brush has no bitmap.
      // RestoreKind puts it back when the block ends, after the shape is drawn.
      const bool ChangeKind = Kind != OldKind && !GetBrush()->GetBitmap();
      if (ChangeKind) SetKindQuiet(GetBrush(), Kind);
      TRestoreOnExit RestoreKind([&] {
        if (ChangeKind) SetKindQuiet(GetBrush(), OldKind);
      });
      FParent->SetBrushCanvas(Canvas->GetBrush()->GetColor(), GetBrush(), Back);
      DrawLegendShape(ValueIndex, Rect);
    }
  }
}

void TChartSeries::DrawLegendShape(std::int32_t ValueIndex, const TRectF& Rect) {
  if (!FParent) return;
  TCanvas3D* Canvas = FParent->GetCanvas();
  // Blending applies only with transparency above 0. A per-item index recolors the brush after
  // DrawLegend has set it.
  TBlendingScope Blending(Canvas, Rect, FTransparency, FTransparency > 0);
  if (ValueIndex != -1) Canvas->GetBrush()->SetColor(LegendItemColor(ValueIndex));
  FParent->DrawLegendShape(Rect);
}

String TChartSeries::SeriesNameOrIndex(TCustomChartSeries* Series) {
  if (!Series) return String();
  String Result = Series->GetName();
  // An unnamed series in a chart gets the series message plus its 1-based index, so index 0 gives
  // a name ending in 1. Outside a chart it stays empty.
  if (Result.empty() && Series->GetParentChart())
    Result = ZelMsg_Series + std::to_string(Series->GetIndex() + 1);
  return Result;
}

String TChartSeries::SeriesTitleOrName(TCustomChartSeries* Series, bool RemoveBreaks) {
  if (!Series) return String();
  const String& Title = Series->GetTitle();
  // A title of only whitespace counts as missing.
  if (Trim(Title).empty()) return SeriesNameOrIndex(Series);
  return RemoveBreaks ? TCustomAxisPanel::RemoveLineBreaks(Title) : Title;
}

// Marks

String TChartSeries::MarkPercent(std::int32_t ValueIndex, bool AddTotal) {
  const double Total = MandatoryValueList->GetTotalABS();
  // The absolute value is used. With values 2, -3 and 5, -3 shows 30; a zero total shows 100.
  const double P = Total == 0 ? 100.0 : std::fabs(GetMarkValue(ValueIndex)) * 100.0 / Total;
  String Result = FormatFloat(FPercentFormat, P);
  if (AddTotal) {
    const bool Multi = FMarks && FMarks->GetMultiLine();
    // The multi-line marks setting chooses which message formats the percent together with the
    // total.
    Result = Format(Multi ? ZelMsg_DefaultPercentOf2 : ZelMsg_DefaultPercentOf,
                    {Result, FormatFloat(FValueFormat, Total)});
  }
  return Result;
}

String TChartSeries::GetMarkTextStyle(bool MultiLine, std::int32_t ValueIndex, TSeriesMarksStyle Style) {
  // Multi-line marks put each part on its own line; otherwise the parts are joined with a space.
  const String Sep = MultiLine ? String(1, ZelLineSeparator) : String(" ");
  auto ValueText = [&]() { return FormatFloat(FValueFormat, GetMarkValue(ValueIndex)); };
  auto Label = [&]() { return GetMarkLabel(ValueIndex); };
  auto LabelOrValue = [&]() {
    String L = Label();
    return L.empty() ? ValueText() : L;
  };
  // Unlike LegendString, the X text is taken from the not-mandatory list.
  auto XText = [&]() { return XValueToText(NotMandatoryValueList->Value[ValueIndex]); };
  switch (Style) {
    case TSeriesMarksStyle::smsValue:
      return ValueText();
    case TSeriesMarksStyle::smsPercent:
      return MarkPercent(ValueIndex, false);
    case TSeriesMarksStyle::smsLabel:
      return Label();
    case TSeriesMarksStyle::smsLabelPercent:
      return LabelOrValue() + Sep + MarkPercent(ValueIndex, false);
    case TSeriesMarksStyle::smsLabelValue: {
      const String L = Label();
      return L.empty() ? ValueText() : L + Sep + ValueText();
    }
    case TSeriesMarksStyle::smsLegend: {
      String Text = FParent ? FParent->FormattedValueLegend(this, ValueIndex) : String();
      // Legend columns are joined with spaces when the mark has a single line.
      if (!MultiLine) std::replace(Text.begin(), Text.end(), ZelColumnSeparator, ' ');
      return Text;
    }
    case TSeriesMarksStyle::smsPercentTotal:
      return MarkPercent(ValueIndex, true);
    case TSeriesMarksStyle::smsLabelPercentTotal:
      return LabelOrValue() + Sep + MarkPercent(ValueIndex, true);
    case TSeriesMarksStyle::smsXValue:
      return XText();
    case TSeriesMarksStyle::smsXY:
      return XText() + Sep + ValueText();
    case TSeriesMarksStyle::smsSeriesTitle:
      return SeriesTitleOrName(this, false);
    case TSeriesMarksStyle::smsPointIndex:
      return std::to_string(ValueIndex);
    case TSeriesMarksStyle::smsPercentRelative: {
      double P = 100.0;
      // The first point is always 100. For example, a first value of 4 makes a value of 6 show
      // 150, and a first value of 0 or not finite gives 0.
      if (ValueIndex != 0) {
        const double First = GetMarkValue(0);
        // A first value that is not finite relates nothing, as a first value of 0.
        P = First != 0 && std::isfinite(First) ? GetMarkValue(ValueIndex) * 100.0 / First : 0.0;
      }
      return FormatFloat(FPercentFormat, P);
    }
    case TSeriesMarksStyle::smsLabelPercentValue:
      return LabelOrValue() + Sep + MarkPercent(ValueIndex, false) + Sep + ValueText();
    case TSeriesMarksStyle::smsLabelOrValue:
      return LabelOrValue();
  }
  return LabelOrValue();
}

String TChartSeries::GetMarkText(std::int32_t ValueIndex) {
  String Result;
  TMarksItem* Item = FMarks ? FMarks->GetItems()->InternalGet(ValueIndex) : nullptr;
  // Custom text set on a mark item is used instead of the style text, with one trailing CRLF
  // removed.
  if (Item && Item->ICustomText) {
    Result = Item->GetText();
    if (Result.size() >= 2 && Result.compare(Result.size() - 2, 2, "\r\n") == 0) Result.resize(Result.size() - 2);
  } else {
    const bool Multi = FMarks && FMarks->GetMultiLine();
    const TSeriesMarksStyle Style = FMarks ? FMarks->GetStyle() : TSeriesMarksStyle::smsLabelOrValue;
    Result = GetMarkTextStyle(Multi, ValueIndex, Style);
  }
  // The handler may rewrite every text, custom ones included. An empty result makes DrawMarks skip
  // the mark.
  if (OnGetMarkText) OnGetMarkText(this, ValueIndex, Result);
  return Result;
}

void TChartSeries::DrawMarks() {
  if (!FMarks || !FParent) return;
  TCanvas3D* Canvas = FParent->GetCanvas();
  if (!Canvas) return;
  const bool Blend = FMarks->GetUseSeriesTransparency() && FTransparency > 0;
  TBlendingScope Blending(Canvas, FParent->GetChartRect(), FTransparency, Blend);
  TSeriesMarkPosition Position;
  const bool Hover = HoverEnabled();
  const std::int32_t Hovered = Hover ? HoverIndex() : -1;
  // A setting of 0 or below draws every mark. The step counts from index 0, not from the first
  // visible index, so 3 draws 0, 3, 6 and so on.
  const std::int32_t Every = std::max(1, FMarks->GetDrawEvery());
  TMarksPlacingScope Placing(FMarks);
  // The FFirstVisibleIndex check stops the loop at once when nothing is visible.
  for (std::int32_t I = std::max(FFirstVisibleIndex, 0); FFirstVisibleIndex >= 0 && I <= FLastVisibleIndex; ++I) {
    if (I % Every != 0 || IsNull(I)) continue;
    if (FMarks->GetSoftClip() && !IsPointInChartRect(I)) continue;
    const String Text = GetMarkText(I);
    if (Text.empty()) continue;
    TZelCustomShape* Item = FMarks->MarkItem(I);
    if (!Item || !Item->GetVisible()) continue;
    // Child shapes show the text of their own style.
    if (TZelShapes* Kids = FMarks->GetChildren())
      for (int C = 0; C < Kids->GetCount(); ++C)
        if (auto* Child = dynamic_cast<TSeriesMarkShape*>(Kids->Get(C)->GetShape()))
          Child->SetText(GetMarkTextStyle(FMarks->GetMultiLine(), I, Child->GetStyle()));
    auto* Shape = dynamic_cast<TCustomTextShape*>(Item);
    TZelFont* Font = Item->GetFont();
    const TFontStyles OldStyle = Font->GetStyle();
    const bool HoverStyle = I == Hovered && FSelected->GetHover()->GetFont();
    {
      // The hover font style is applied only while the mark is measured, and is put back before
      // DrawMark.
      TRestoreOnExit RestoreStyle([&] {
        if (HoverStyle) Font->SetStyle(OldStyle);
      });
      if (HoverStyle) Font->SetStyle(FSelected->GetHover()->GetFont()->GetStyle());
      // Marks whose item is not a text shape are measured with the marks object itself. Position
      // is reused from one point to the next.
      CalculateMarkPosition(Shape ? Shape : FMarks, Text, CalcXPos(I), CalcYPos(I), &Position);
    }
    TEntityScope Entity(Canvas, Canvas->SupportsID ? ZelStr(I) : String(), nullptr, nullptr, Canvas->SupportsID);
    DrawMark(I, Text, &Position);
  }
}

void TChartSeries::DrawMark(std::int32_t ValueIndex, const String& St, TSeriesMarkPosition* APosition) {
  if (!FMarks) return;
  // Auto positioning lets AntiOverlap move the mark against those already placed from the first
  // visible index. A false result skips drawing it.
  if (FMarks->GetAutoPosition() && !FMarks->AntiOverlap(std::max(FFirstVisibleIndex, 0), ValueIndex, APosition))
    return;
  FMarks->InternalDraw(ValueIndex, GetValueColor(ValueIndex), St, APosition);
}

void TChartSeries::CalculateMarkPosition(TCustomTextShape* AShape, const String& St, std::int32_t X, std::int32_t Y,
                                         TSeriesMarkPosition* APosition) {
  if (!AShape || !APosition || !FParent) return;
  // The text is given to the shape before CalcBounds, so the measured size fits this mark's text.
  TSeriesMarks::GiveText(AShape, St);
  AShape->CalcBounds(FParent);
  if (FMarks) FMarks->NoteMeasured(AShape);
  const TRectF B = AShape->ShapeBounds;
  const std::int32_t W = Round(B.Width()), H = Round(B.Height());
  APosition->Width = W;
  APosition->Height = H;
  if (FMarks) {
    if (TSeriesMarksSymbol* Symbol = FMarks->ExistingSymbol(); Symbol && Symbol->ShouldDraw()) {
      // A symbol adds an H-sized square to the width. For example, text 40 by 12 becomes 48 wide,
      // and a pen of width 3 makes it 51 by 15.
      APosition->Width = W + H - 4;
      if (Symbol->GetPen()->GetWidth() > 1) {
        const std::int32_t PW = Round(Symbol->GetPen()->GetWidth());
        APosition->Width += PW;
        APosition->Height = H + PW;
      }
      Symbol->ShapeBounds = TRectF(0, 0, static_cast<float>(H), static_cast<float>(H));
    }
    // The final box is moved to the point's screen position, so the point must be computed before
    // this call.
    FMarks->GetPositions()->MoveTo(APosition, static_cast<float>(X), static_cast<float>(Y));
  }
}

TPointF TChartSeries::MarkOverlap(std::int32_t, const TRectF& R1, const TRectF& R2) {
  // Overlaps are resolved along the value direction. For example, R1 spanning 10..30 and R2
  // starting at 20 shift by -10 vertically when YMandatory.
  if (YMandatory) return TPointF(0, R2.Top > R1.Top ? -(R1.Bottom - R2.Top) : R2.Bottom - R1.Top);
  return TPointF(R2.Left > R1.Left ? -(R1.Right - R2.Left) : R2.Right - R1.Left, 0);
}

std::int32_t TChartSeries::MaxMarkWidth() { return FMarks ? FMarks->MaxTextWidth() : 0; }

void TChartSeries::AddTextSources(TTextWidthKey& Key) {
  for (std::int32_t L = 0; L < FValuesList->Count(); ++L) {
    const TChartValueList* List = FValuesList->Get(L);
    // Each list's identity and change stamp go into the key, so any change to list contents yields
    // a different key.
    Key.Stamps.insert(Key.Stamps.end(), {reinterpret_cast<std::uintptr_t>(List), List->Value.Stamp()});
    Key.Numbers.insert(Key.Numbers.end(), {double(List->GetCount()), double(List->GetDateTime())});
  }
  Key.Stamps.insert(Key.Stamps.end(), {reinterpret_cast<std::uintptr_t>(MandatoryValueList), FLabels.GetStamp()});
  // Count and total are included because percent texts depend on them.
  Key.Numbers.insert(Key.Numbers.end(), {double(Count()), MandatoryValueList->GetTotalABS()});
  const TFormatSettings& F = FormatSettings();
  // Formats, messages and locale separators shape every number and date text, so a change to any
  // of them also changes the key.
  Key.Texts.insert(Key.Texts.end(),
                   {FValueFormat, FPercentFormat, SeriesTitleOrName(this, false), ZelMsg_DefaultPercentOf,
                    ZelMsg_DefaultPercentOf2, ZelMsg_Series,
                    String{F.DecimalSeparator, F.ThousandSeparator, F.DateSeparator, F.TimeSeparator},
                    F.ShortDateFormat, F.LongTimeFormat, F.TimeAMString, F.TimePMString});
}

// Mouse and hover

std::int32_t TChartSeries::Clicked(float X, float Y) { return Clicked(Round(X), Round(Y)); }

std::int32_t TChartSeries::Clicked(TPointF P) { return Clicked(Round(P.X), Round(P.Y)); }

bool TChartSeries::ClickedPointer(std::int32_t ValueIndex, TPointF P) {
  return ClickedPointer(ValueIndex, Round(P.X), Round(P.Y));
}

void TChartSeries::MouseDown(std::int32_t ValueIndex, TMouseButton Button, TShiftState Shift, std::int32_t X,
                             std::int32_t Y) {
  // A double click goes only to OnDblClick and never also fires OnClick.
  if (Shift.Contains(TShiftStateItem::ssDouble)) {
    if (OnDblClick) OnDblClick(this, ValueIndex, Button, Shift, X, Y);
  } else if (OnClick) {
    OnClick(this, ValueIndex, Button, Shift, X, Y);
  }
}

bool TChartSeries::HoverEnabled() {
  // Inside a chart, hover needs the chart's own hover settings to exist and be visible. A series
  // with no chart skips this check.
  if (FParent && !(FParent->GetHover() && FParent->GetHover()->GetVisible())) return false;
  // Before the selection settings exist, the pending values stand in for them.
  if (!FSelected) return ISelectedOnUse.Pending && ISelectedOnUse.HoverVisible;
  return FSelected->GetHover()->GetVisible();
}

std::int32_t TChartSeries::HoverIndex() const { return FSelected ? FSelected->GetHoverIndex() : -1; }

bool TChartSeries::PrepareHoverPen(std::int32_t ValueIndex) {
  // ValueIndex must be the hovered index, which is never -1 without FSelected, so the hover pen
  // below can be read.
  if (ValueIndex == -1 || !HoverEnabled() || ValueIndex != HoverIndex() || !FParent) return false;
  TCanvas3D* Canvas = FParent->GetCanvas();
  if (!Canvas) return false;
  TZelPen* Pen = FSelected->GetHover()->GetPen();
  Canvas->AssignVisiblePenColor(Pen, Pen->GetColor());
  return true;
}

bool TChartSeries::CheckMouse(std::int32_t X, std::int32_t Y) {
  // The result is true only on a hit and only when a cursor or enter/leave handler is set. With
  // none of these and hover off, nothing is checked at all.
  bool Result = FCursor != 0 || bool(OnMouseEnter) || bool(OnMouseLeave);
  if (!Result && !HoverEnabled()) return false;
  std::int32_t V = Clicked(X, Y);
  if (V == -1) {
    // A miss on the points falls back to the visible marks, so hovering a mark still counts as
    // inside.
    if (FMarks && FMarks->GetVisible()) V = FMarks->Clicked(X, Y);
    // Enter and leave fire only on transitions, tracked by IsMouseInside.
    if (V == -1 && IsMouseInside) {
      IsMouseInside = false;
      if (OnMouseLeave) OnMouseLeave(this);
    }
    Result = false;
  } else {
    if (FCursor != 0 && FParent) FParent->SetCursor(FCursor);
    if (!IsMouseInside) {
      IsMouseInside = true;
      if (OnMouseEnter) OnMouseEnter(this);
    }
  }
  // Settings not made yet are made by the first point the mouse finds.
  if (FSelected || (ISelectedOnUse.Pending && V != -1)) GetSelected()->SetHoverIndex(V);
  return Result;
}

namespace {
// The mouse position in the chart's coordinates: the hook when set, else the platform's mouse
// service (screen coordinates) taken to the chart; a fixed point when neither is available.
TPointF ChartMousePos(TCustomAxisPanel* Chart) {
  // Without the hook or a mouse service, the point (0,0) is returned.
  TPointF P(0, 0);
  if (ZelGetChartMousePos && ZelGetChartMousePos(Chart, P)) return P;
  if (auto* Mouse = TPlatformServices::Current().GetMouseService()) {
    Mouse->GetMousePos(P.X, P.Y);
    if (Chart) P = Chart->ScreenToLocal(P);
  }
  return P;
}
}  // namespace

std::int32_t TChartSeries::GetCursorValueIndex() {
  const TPointF P = ChartMousePos(FParent);
  return Clicked(P);
}

void TChartSeries::GetCursorValues(double& X, double& Y) {
  const TPointF P = ChartMousePos(FParent);
  // The position is rounded to pixels before the axes turn it into values; a missing axis gives 0.
  X = FGetHorizAxis ? FGetHorizAxis->CalcPosPoint(Round(P.X)) : 0.0;
  Y = FGetVertAxis ? FGetVertAxis->CalcPosPoint(Round(P.Y)) : 0.0;
}

TZelSelected* TChartSeries::GetSelected() {
  if (!FSelected) {
    FSelected = Create<TZelSelected>(static_cast<TObject*>(this));
    // Pending settings from ShowSelection or AssignSelected are applied once, then cleared.
    if (ISelectedOnUse.Pending) {
      // No panel: these store without repainting, as on a new series.
      TZelHover* Hover = FSelected->GetHover();
      Hover->DefaultVisible = ISelectedOnUse.HoverDefaultVisible;
      Hover->SetVisible(ISelectedOnUse.HoverVisible);
      FSelected->SetVisible(ISelectedOnUse.Visible);
    }
    ISelectedOnUse = TSelectedOnUse();
  }
  return FSelected;
}

void TChartSeries::SetSelected(TZelSelected* Value) {
  if (!Value) {
    // Null frees any made settings and drops pending ones too. Passing the current object changes
    // nothing; any other object is copied into this series' own settings.
    if (FSelected) FSelected->Free();
    FSelected = nullptr;
    ISelectedOnUse = TSelectedOnUse();
  } else if (Value != FSelected) {
    GetSelected()->Assign(Value);
  }
}

void TChartSeries::ShowSelection(bool Selection, bool Hover) {
  if (FSelected) {
    FSelected->GetHover()->SetVisible(Hover);
    FSelected->SetVisible(Selection);
    return;
  }
  // The first call with no settings starts a pending record with hover default visible, then
  // stores both flags.
  if (!ISelectedOnUse.Pending) ISelectedOnUse = TSelectedOnUse{true, false, true, true};
  ISelectedOnUse.Visible = Selection;
  ISelectedOnUse.HoverVisible = Hover;
}

void TChartSeries::AssignSelected(TChartSeries* S) {
  // Made settings are copied. When S has no settings and none pending, this series drops its own.
  if (S->FSelected) {
    SetSelected(S->FSelected);
  } else if (!S->ISelectedOnUse.Pending) {
    SetSelected(nullptr);
  } else if (FSelected) {
    // What S would make, copied into the made settings (their stored defaults stay).
    TOwned<TZelSelected> Made(Create<TZelSelected>(static_cast<TObject*>(nullptr)));
    Made->GetHover()->SetVisible(S->ISelectedOnUse.HoverVisible);
    Made->SetVisible(S->ISelectedOnUse.Visible);
    FSelected->Assign(Made.get());
  } else {
    // Both unmade: S's values over this series' own stored defaults.
    const bool HoverDefault = ISelectedOnUse.Pending ? ISelectedOnUse.HoverDefaultVisible : true;
    ISelectedOnUse = TSelectedOnUse{true, S->ISelectedOnUse.Visible, S->ISelectedOnUse.HoverVisible, HoverDefault};
  }
}

TZelSelected* TChartSeries::StoredSelected() const {
  // Pending settings are made here, so whatever reads the stored parts sees them as a real object.
  if (FSelected || !ISelectedOnUse.Pending) return FSelected;
  // Settings that exist are stored (and seen by whatever walks the stored parts) as they are
  // made: made now.
  return const_cast<TChartSeries*>(this)->GetSelected();
}

}  // namespace zel
