/*
 * Draws a series whose points are joined by a line, an area or stairs, with optional pointers, in
 * 2D or 3D, and also stacks it on series of its class, smooths it through an internal copy,
 * answers clicks, draws legend symbols and sizes axis margins. DrawAllValues draws the shadow and
 * emboss copies, then the outline, then the series itself: either as one polyline or polygon
 * (DoDrawAll) or through RunPointLoop, which walks the points one call of DrawValue at a time.
 * DrawValue carries the pen's previous point across calls in OldX, OldY, OldIndex, OldColor and
 * OldBottomPos, so each walk must begin at its first displayed point. RunPointLoop can send the
 * walk's output into merged area columns, merged line strokes or gathered pointers, each painted
 * once the walk ends.
 */
#include "zelgraph/series/LineSeries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/Math.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/CanvasScopes.h"
#include "zelgraph/canvas/Geometry.h"
#include "zelgraph/canvas/Gradient.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/canvas/Picture.h"
#include "zelgraph/canvas/Shadow.h"
#include "zelgraph/canvas/View3D.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/Callout.h"
#include "zelgraph/engine/Function.h"
#include "zelgraph/engine/Marks.h"
#include "zelgraph/engine/PointLists.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/procs/Procs.h"
#include "zelgraph/series/Area.h"
#include "zelgraph/series/Spline.h"

namespace zel {

ZEL_DEFINE_COMPONENT_CLASS(TCustomSeries, TCustomLineSeries)

namespace {

// Pixel positions are whole numbers; the canvas takes floats.
TPointF Pt(std::int32_t X, std::int32_t Y) { return TPointF(static_cast<float>(X), static_cast<float>(Y)); }

// The pen term of the axis margins.
std::int32_t PenTerm(const TZelPen* Pen, bool Stairs) {
  const double W = Pen->GetWidth();
  if (Stairs) return Round(W);
  // With stairs the margin is the rounded pen width. Otherwise a pen of width 1 or less needs no
  // margin, and a wider one needs half its width, rounded, plus one: width 4 gives 3.
  return W <= 1 ? 0 : Round(W * 0.5) + 1;
}

// The brush holds a picture with pixels.
bool HasPicture(const TZelBrush* B) { return B->HasImage() && B->ExistingImage()->Valid(); }

// The colour a pointer is drawn in for a point of Color: its own brush colour when it has one.
TAlphaColor PointerColor(TSeriesPointer* P, TAlphaColor Color) {
  const TZelBrush* B = P->GetBrush();
  // Only a brush with a colour of its own that also paints overrides the point's colour: a colour
  // other than the default and a kind other than None. A null brush keeps Color.
  return B && B->GetColor() != clZelDefault && B->GetKind() != TBrushKind::None ? B->GetColor() : Color;
}

// Changes a pen's visibility without telling its owner.
void SetPenVisibleQuiet(TZelPen* Pen, bool Visible) {
  const TNotifyEvent Saved = Pen->GetOnChange();
  // The handler is taken off for this one change and set back after, so the pen's owner sees no
  // change event for a visibility flip that callers undo afterwards.
  Pen->SetOnChange(nullptr);
  Pen->SetVisible(Visible);
  Pen->SetOnChange(Saved);
}

}  // namespace

// Construction

TCustomSeries::TCustomSeries(TComponent* AOwner) : TCustomLineSeries(AOwner) {
  // The series brush starts on the default colours, which DrawPoint reads as "use the area colour
  // of the point". Its changes go through ChangedBrush.
  GetBrush()->SetColor(clZelDefault);
  GetBrush()->SetBackColor(clZelDefault);
  GetBrush()->SetOnChanged([this](TObject* Sender) { ChangedBrush(Sender); });
  // The area brush, emboss and shadow share this one handler, so a change to any of them reaches
  // CanvasChanged.
  auto Changed = [this](TObject* Sender) { CanvasChanged(Sender); };
  FAreaBrush = new TZelBrush(Changed);
  FAreaBrush->InitColor(0xFF808080);
  FAreaBrush->InitBackColor(clZelDefault);
  FAreaLinesPen = CreateChartPen();
  FEmboss = new TZelEmboss(Changed);
  FShadow = new TZelShadow(Changed);
  // FOutLine is not made here. GetOutLine makes it the first time it is asked for, and until then
  // drawing and the margins see no outline.
  FPointer = new TSeriesPointerItems(this);
}

TCustomSeries::~TCustomSeries() {
  // The smoothing copy is let go first: FreeSmoothSeries unlinks it from this series' data source
  // before it frees it.
  FreeSmoothSeries();
  FreeAndNil(FAreaBrush);
  FreeAndNil(FAreaLinesPen);
  FreeAndNil(FEmboss);
  FreeAndNil(FShadow);
  FreeAndNil(FOutLine);
  FreeAndNil(FPointer);
}

void TCustomSeries::ChangedBrush(TObject* Sender) {
  // A plain TBrush that reports a change sets the series colour from its own colour. A TZelBrush
  // does not, and the series' own brush is one. Either way the canvas is told of the change.
  if (auto* B = dynamic_cast<TBrush*>(Sender); B && !dynamic_cast<TZelBrush*>(Sender)) SetSeriesColor(B->GetColor());
  CanvasChanged(Sender);
}

void TCustomSeries::Assign(TPersistent* Source) {
  // Self-assignment copies nothing here, but the base Assign runs in every case, whatever the kind
  // of the source.
  if (auto* S = dynamic_cast<TCustomSeries*>(Source); S && S != this) {
    FClickableLine = S->FClickableLine;
    FClickTolerance = S->FClickTolerance;
    FDrawStyle = S->FDrawStyle;
    FStacked = S->FStacked;
  }
  TCustomLineSeries::Assign(Source);
}

void TCustomSeries::AssignFormatting(TChartSeries* Source) {
  // Copies the looks only. SetOutLine with a source that has no outline frees this series'
  // outline, so both end up without one.
  if (auto* S = dynamic_cast<TCustomSeries*>(Source); S && S != this) {
    FAreaBrush->Assign(S->FAreaBrush);
    FAreaColor = S->FAreaColor;
    FAreaLinesPen->Assign(S->FAreaLinesPen);
    FColorEachLine = S->FColorEachLine;
    FDark3D = S->FDark3D;
    FDrawArea = S->FDrawArea;
    FDrawLine = S->FDrawLine;
    FInflateMargins = S->FInflateMargins;
    FInvertedStairs = S->FInvertedStairs;
    FLineHeight = S->FLineHeight;
    FPointer->Assign(S->FPointer);
    FPointerBehind = S->FPointerBehind;
    FStairs = S->FStairs;
    SetOutLine(S->FOutLine);
    FEmboss->Assign(S->FEmboss);
    FShadow->Assign(S->FShadow);
  }
  TCustomLineSeries::AssignFormatting(Source);
}

void TCustomSeries::SetParentChart(TCustomAxisPanel* Value) {
  TCustomLineSeries::SetParentChart(Value);
  // The pointer follows the series to its new parent: ZelPointerDrawLegend takes its canvas from
  // the pointer's parent.
  if (FPointer) FPointer->SetParent(Value);
}

// Properties

void TCustomSeries::SetAreaChartBrush(TZelBrush* Value) {
  // Like the other object setters here, this copies Value's settings into the owned object. A null
  // Value, or the object itself, changes nothing, and the series never keeps the Value pointer.
  if (Value && Value != FAreaBrush) FAreaBrush->Assign(Value);
}

// The area's brush kind is the area brush's. The line's brush kind is the series brush's, which
// LinePrepareCanvas also uses to fill 3D line planes.
TBrushKind TCustomSeries::GetAreaBrush() const { return FAreaBrush->GetKind(); }
void TCustomSeries::SetAreaBrushStyle(TBrushKind Value) { FAreaBrush->SetKind(Value); }
TBrushKind TCustomSeries::GetLineBrush() const { return GetBrush()->GetKind(); }
void TCustomSeries::SetLineBrush(TBrushKind Value) { GetBrush()->SetKind(Value); }

void TCustomSeries::SetAreaLinesPen(TZelPen* Value) {
  if (Value && Value != FAreaLinesPen) FAreaLinesPen->Assign(Value);
}

void TCustomSeries::SetDrawStyle(TCustomSeriesDrawStyle Value) {
  // Only a real change repaints.
  if (FDrawStyle != Value) {
    FDrawStyle = Value;
    Repaint();
  }
}

void TCustomSeries::SetEmboss(TZelEmboss* Value) {
  if (Value && Value != FEmboss) FEmboss->Assign(Value);
}

void TCustomSeries::SetShadow(TZelShadow* Value) {
  if (Value && Value != FShadow) FShadow->Assign(Value);
}

TZelPen* TCustomSeries::GetOutLine() {
  // Created hidden on the first call, so reading the property always gives a pen. Its changes
  // reach CanvasChanged.
  if (!FOutLine) FOutLine = new TZelHiddenPen([this](TObject* Sender) { CanvasChanged(Sender); });
  return FOutLine;
}

void TCustomSeries::SetOutLine(TZelPen* Value) {
  // A null Value removes the outline altogether; it does not copy an empty pen.
  if (!Value) {
    FreeAndNil(FOutLine);
    return;
  }
  if (Value != FOutLine) GetOutLine()->Assign(Value);
}

void TCustomSeries::SetPointer(TSeriesPointer* Value) {
  if (Value && Value != FPointer) FPointer->Assign(Value);
}

void TCustomSeries::SetStacked(TCustomSeriesStack Value) {
  // The same mode again changes nothing and repaints nothing.
  if (FStacked == Value) return;
  FStacked = Value;
  // The stacking mode is shared. Every other TCustomSeries of the parent whose class this series'
  // class inherits from (its own class or a base of it) gets the same mode. It is written to the
  // field directly, so only the one Repaint below follows.
  if (FParent)
    for (std::int32_t I = 0; I < FParent->SeriesCount(); ++I)
      if (auto* S = dynamic_cast<TCustomSeries*>(FParent->GetSeries(I)); S && S != this && InheritsFrom(S->ClassType()))
        S->FStacked = Value;
  Repaint();
}

void TCustomSeries::SetSmoothed(bool Value) { SetBooleanProperty(FSmoothed, Value); }

TZelGradient* TCustomSeries::GetGradient() { return GetBrush()->GetGradient(); }

void TCustomSeries::ResetBrush() {
  // Back to a solid brush on the default colours, then to the default series colour.
  GetBrush()->SetKind(TBrushKind::Solid);
  GetBrush()->SetColor(clZelDefault);
  GetBrush()->SetBackColor(clZelDefault);
  SetDefaultColor();
  Repaint();
}

// Points

void TCustomSeries::Clear() {
  TCustomLineSeries::Clear();
  // Marks the smoothing copy stale, so SmoothSeries refills it from the points on the next draw.
  FDirty = true;
}

void TCustomSeries::Delete(std::int32_t ValueIndex) {
  TCustomLineSeries::Delete(ValueIndex);
  // Per-point pointer items are deleted at the same index, so the later items stay with their
  // points.
  FPointer->Delete(ValueIndex);
}

void TCustomSeries::SwapValueIndex(std::int32_t A, std::int32_t B) {
  TCustomLineSeries::SwapValueIndex(A, B);
  // The per-point pointer list may hold fewer items than there are points. Items are swapped only
  // when both indexes have one.
  if (A < FPointer->Count() && B < FPointer->Count()) FPointer->Exchange(A, B);
}

// Stacking

bool TCustomSeries::SameClassOrigin(TChartSeries* Series) { return SameClass(Series); }

// Sums the values at ValueIndex of the active same-class series that have that point. Without
// SumAll the sum stops at this series, giving the level it stands on. With SumAll it runs over
// every such series, this one and those after it included, in absolute values, giving the total
// for percentages. Example: the series before this one hold 3 and -2 and this one holds 5: the
// origin is 1 and the total is 10. Scale multiplies each term. With no parent the result is 0.
double TCustomSeries::PointOrigin(std::int32_t ValueIndex, bool SumAll, double Scale) {
  double Result = 0;
  if (!FParent) return Result;
  for (std::int32_t I = 0; I < FParent->SeriesCount(); ++I) {
    TChartSeries* S = FParent->GetSeries(I);
    if (!SumAll && S == this) break;
    if (S->GetActive() && SameClassOrigin(S) && S->Count() > ValueIndex) {
      const double V = S->GetOriginValue(ValueIndex);
      // A value that is not finite is a null point's: it stacks nothing.
      if (std::isfinite(V)) Result += (SumAll ? std::fabs(V) : V) * Scale;
    }
  }
  return Result;
}

double TCustomSeries::StackedValue(std::int32_t ValueIndex, double Value) {
  const double Origin = PointOrigin(ValueIndex, false);
  const double V = Value + Origin;
  // A sum of two finite values that overflows is held at the largest double of its sign: max plus
  // max gives max. A sum made from a value that was already not finite stays as it is.
  if (std::isfinite(V) || !std::isfinite(Value) || !std::isfinite(Origin)) return V;
  return std::copysign(std::numeric_limits<double>::max(), V);
}

double TCustomSeries::StackedPercent(std::int32_t ValueIndex, double Value) {
  return StackedPercent(ValueIndex, Value, PointOrigin(ValueIndex, true));
}

double TCustomSeries::StackedPercent(std::int32_t ValueIndex, double Value, double Total) {
  // A zero total has no shares. The NaN is read as "no level" by LevelPixel and is left out by
  // MinYValue. Example of a normal case: value 5 on origin 1 with total 10 gives (5 + 1) * 100 /
  // 10 = 60.
  if (Total == 0) return std::numeric_limits<double>::quiet_NaN();
  const double Result = (Value + PointOrigin(ValueIndex, false)) * 100 / Total;
  if (std::isfinite(Result) || !std::isfinite(Value)) return Result;
  // Sums near the largest double overflow: the same shares at 2^-64 of the scale (exact).
  constexpr double Scale = 0x1p-64;
  // The total is summed again at the same scale rather than taken from Total, so the numerator and
  // the denominator share the factor and it cancels.
  return (Value * Scale + PointOrigin(ValueIndex, false, Scale)) * 100 / PointOrigin(ValueIndex, true, Scale);
}

std::int32_t TCustomSeries::CalcStackedPos(std::int32_t ValueIndex, double Value) {
  TChartAxis* Axis = MandatoryAxis();
  const std::int32_t End = Axis ? Axis->IEndPos : 0;
  if (FStacked == TCustomSeriesStack::cssStack100) {
    const double Total = PointOrigin(ValueIndex, true);
    // With a zero total the point is placed at the axis' IEndPos.
    if (Total == 0) return End;
    return CalcPosValue(StackedPercent(ValueIndex, Value, Total));
  }
  // The stacked pixel is held at no more than IEndPos.
  return std::min(End, CalcPosValue(StackedValue(ValueIndex, Value)));
}

std::int32_t TCustomSeries::GetOriginPos(std::int32_t ValueIndex) {
  // A stacked series stands on the series below it: its origin is the pixel of a zero value
  // stacked there.
  if (FStacked == TCustomSeriesStack::cssStack || FStacked == TCustomSeriesStack::cssStack100)
    return CalcStackedPos(ValueIndex, 0);
  // Unstacked, the origin is the value axis' edge. For a vertical axis that is its end position
  // (its start when inverted); for a horizontal axis its start position (its end when inverted).
  // Without an axis it is 0.
  if (YMandatory) {
    TChartAxis* A = FGetVertAxis;
    return A ? (A->GetInverted() ? A->IStartPos : A->IEndPos) : 0;
  }
  TChartAxis* A = FGetHorizAxis;
  return A ? (A->GetInverted() ? A->IEndPos : A->IStartPos) : 0;
}

namespace {
bool Stacks(TCustomSeriesStack S) { return S == TCustomSeriesStack::cssStack || S == TCustomSeriesStack::cssStack100; }
}  // namespace

std::int32_t TCustomSeries::CalcYPos(std::int32_t ValueIndex) {
  // Only the value axis stacks: Y for a vertical series and, below, X for a horizontal one.
  if (YMandatory && Stacks(FStacked)) return CalcStackedPos(ValueIndex, FY->Value[ValueIndex]);
  return TCustomLineSeries::CalcYPos(ValueIndex);
}

std::int32_t TCustomSeries::CalcXPos(std::int32_t ValueIndex) {
  if (!YMandatory && Stacks(FStacked)) return CalcStackedPos(ValueIndex, FX->Value[ValueIndex]);
  return TCustomLineSeries::CalcXPos(ValueIndex);
}

void TCustomSeries::CalcZOrder() {
  if (FStacked != TCustomSeriesStack::cssNone && FParent)
    IZOrder = FParent->GetMaxZOrder();
  else
    TCustomLineSeries::CalcZOrder();
}

namespace {
// The extent of stacked sums leaves out a sum that is not finite.
double FiniteMin(double A, double B) { return std::isfinite(B) ? std::min(A, B) : A; }
// FiniteMax(5, NaN) is 5: a stacked sum that is NaN or infinite leaves the extent where it was.
double FiniteMax(double A, double B) { return std::isfinite(B) ? std::max(A, B) : A; }
}  // namespace

double TCustomSeries::CalcMinMaxValue(bool IsMin) {
  // Gives the extent of the mandatory values over the points that are drawn at their values. A
  // null point counts only where nulls are ignored and the point is finite. With no such point the
  // result is 0.
  bool Any = false;
  double Result = 0;
  const bool All = FTreatNulls == TTreatNullsStyle::tnIgnore;
  for (std::int32_t I = 0; I < Count(); ++I) {
    if ((!All || !IsFinitePoint(I)) && IsNull(I)) continue;
    const double V = MandatoryValueList->Value[I];
    if (!Any || (IsMin ? V < Result : V > Result)) Result = V;
    Any = true;
  }
  return Result;
}

double TCustomSeries::MaxYValue() {
  if (!YMandatory) return TCustomLineSeries::MaxYValue();
  // A 100% stack always reaches 100. A plain stack reaches the largest of the raw values and the
  // finite stacked sums.
  if (FStacked == TCustomSeriesStack::cssStack100) return 100;
  double Result = CalcMinMaxValue(false);
  if (FStacked == TCustomSeriesStack::cssStack)
    for (std::int32_t I = 0; I < Count(); ++I) Result = FiniteMax(Result, StackedValue(I, FY->Value[I]));
  return Result;
}

double TCustomSeries::MinYValue() {
  double Result = YMandatory ? CalcMinMaxValue(true) : TCustomLineSeries::MinYValue();
  if (FStacked == TCustomSeriesStack::cssStack) {
    for (std::int32_t I = 0; I < Count(); ++I) Result = FiniteMin(Result, StackedValue(I, FY->Value[I]));
  } else if (FStacked == TCustomSeriesStack::cssStack100) {
    // A 100% stack starts at 0 unless a negative share goes below it. A series with no points
    // gives 0.
    if (Count() == 0) return 0;
    Result = 0;
    for (std::int32_t I = 0; I < Count(); ++I) {
      Result = FiniteMin(Result, StackedPercent(I, FY->Value[I]));
    }
  }
  return Result;
}

double TCustomSeries::MaxXValue() {
  if (YMandatory) return TCustomLineSeries::MaxXValue();
  // For a horizontal series a 100% stack spans 0 .. 100. A plain stack's sums are added only to
  // the maximum.
  if (FStacked == TCustomSeriesStack::cssStack100) return 100;
  double Result = CalcMinMaxValue(false);
  if (FStacked == TCustomSeriesStack::cssStack)
    for (std::int32_t I = 0; I < Count(); ++I) Result = FiniteMax(Result, StackedValue(I, FX->Value[I]));
  return Result;
}

double TCustomSeries::MinXValue() {
  if (YMandatory) return TCustomLineSeries::MinXValue();
  if (FStacked == TCustomSeriesStack::cssStack100) return 0;
  return CalcMinMaxValue(true);
}

// Smoothing

void TCustomSeries::DoBeforeDrawChart() {
  TCustomLineSeries::DoBeforeDrawChart();
  // The smoothing copy and its function are set up, or taken down, before the drawing.
  SmoothSeries();
}

void TCustomSeries::SmoothSeries() {
  // Nothing is smoothed or restored while the series draws neither a line nor an area.
  if (!FDrawArea && !FDrawLine) return;
  // The copy is made once, kept out of the editor and the legend, and made horizontal like this
  // series when X is the value axis.
  if (FSmoothed && !FSmoothSeries) {
    FSmoothSeries = Create<TCustomSeries>(this);
    FSmoothSeries->IInternalUse = true;
    FSmoothSeries->SetShowInEditor(false);
    FSmoothSeries->SetShowInLegend(false);
    if (!YMandatory) FSmoothSeries->SetHorizontal();
  }
  if (FSmoothed && FSmoothSeries) {
    // The copy is refilled only when it is empty or when FDirty is set (Clear sets it), and the
    // refill is done inside one update of the copy.
    if (FSmoothSeries->Count() == 0 || FDirty) {
      // The copy keeps the points as they were added; this series then holds the curve.
      FSmoothSeries->Clear();
      WithinUpdate(*FSmoothSeries, [&] {
        for (std::int32_t I = 0; I < Count(); ++I) FSmoothSeries->AddXY(FX->Value[I], FY->Value[I]);
      });
    }
    // A smoothing function (interpolating, factor 8) is made only when the series has none. The
    // data source then becomes the copy, so the function rebuilds this series from the copy's
    // points. OldDataSource keeps the source to return to. A function already in place with
    // nothing changed leaves everything as it is.
    if (!(FZelFunction && !FDirty)) {
      if (!FZelFunction) {
        FSmoothFunction = Create<TSmoothingFunction>(FParent);
        FSmoothFunction->SetInterpolate(true);
        FSmoothFunction->SetFactor(8);
        SetFunction(FSmoothFunction);
      }
      OldDataSource = GetDataSource();
      SetDataSource(FSmoothSeries);
      FDirty = false;
    }
    return;
  }
  // Smoothing was turned off while this series still holds the curve, which has more points than
  // the copy. The function and the source are taken off. The original data then comes back from
  // the saved data source, or, when there was none, from the copy's points.
  if (!FSmoothed && FSmoothSeries && FSmoothSeries->Count() < Count()) {
    TComponent* Old = OldDataSource;
    OldDataSource = nullptr;
    SetDataSource(nullptr);
    if (FZelFunction == FSmoothFunction) SetFunction(nullptr);
    FSmoothFunction = nullptr;
    if (Old && Old != FSmoothSeries) {
      SetDataSource(Old);
      CheckDataSource();
    } else {
      WithinUpdate(*this, [&] {
        TCustomLineSeries::Clear();
        for (std::int32_t I = 0; I < FSmoothSeries->Count(); ++I)
          AddXY(FSmoothSeries->FX->Value[I], FSmoothSeries->FY->Value[I]);
      });
    }
    // The copy is freed only after its points have been read back.
    FreeSmoothSeries();
    RefreshSeries();
  }
}

void TCustomSeries::FreeSmoothSeries() {
  // The member is cleared before anything else, so a call that comes back here finds no copy.
  // While this series or the copy is being destroyed, the copy is only let go of here, not freed.
  if (!FSmoothSeries) return;
  TCustomSeries* S = FSmoothSeries;
  FSmoothSeries = nullptr;
  if (IsDestroying() || S->IsDestroying()) return;
  if (GetDataSource() == S) SetDataSource(nullptr);
  S->Clear();
  S->Free();
}

// Pointers and colours

TAlphaColor TCustomSeries::GetAreaBrushColor(TAlphaColor Color) {
  // A series coloured per point fills each piece in the point's colour and never uses FAreaColor.
  if (FColorEachPoint) return Color;
  return FAreaColor != clZelDefault ? FAreaColor : Color;
}

TSeriesPointerStyle TCustomSeries::DoGetPointerStyle(std::int32_t ValueIndex) {
  // The event, when it is set, chooses the style instead of the pointer item.
  if (OnGetPointerStyle) return OnGetPointerStyle(this, ValueIndex);
  return FPointer->InternalGet(ValueIndex)->GetStyle();
}

void TCustomSeries::DrawPointer(std::int32_t X, std::int32_t Y, TAlphaColor Color, std::int32_t ValueIndex) {
  if (!FParent) return;
  TSeriesPointer* P = FPointer->InternalGet(ValueIndex);
  // A pointer item that is hidden draws nothing.
  if (!P->GetVisible()) return;
  Color = PointerColor(P, Color);
  TCanvas3D* Canvas = FParent->GetCanvas();
  P->PrepareCanvas(Canvas, Color);
  PrepareHoverPen(ValueIndex);
  const TSeriesPointerStyle Style = DoGetPointerStyle(ValueIndex);
  if (OnGetPointerStyle) P->PrepareCanvas(Canvas, Color);
  TEntityScope Entity(Canvas, "SeriesPointer");
  // Visual blocks per point have no drawing of their own here.
  if (Style != TSeriesPointerStyle::psVisual) P->Draw(X, Y, Color, Style);
}

void TCustomSeries::LinePrepareCanvas(TCanvas3D* Canvas, TAlphaColor Color) {
  // A monochrome canvas draws every line in the one colour 0xFFFFFFFF.
  if (Canvas->GetMonochrome()) Color = 0xFFFFFFFF;
  // In 3D the line is a plane. Its face takes the series brush in Color (with the brush's picture,
  // when it has one), and its edges take the pen's own colour.
  if (Is3D()) {
    if (HasPicture(GetBrush()))
      Canvas->AssignBrush(GetBrush(), Color, GetBrush()->GetBackColor());
    else {
      Canvas->GetBrush()->SetKind(GetBrush()->GetKind());
      Canvas->GetBrush()->SetColor(Color);
    }
    Canvas->AssignVisiblePenColor(FPen, FPen->GetColor());
    return;
  }
  Canvas->GetBrush()->SetKind(TBrushKind::None);
  // In 2D, with no area and no pointers, a hidden pen would leave nothing to see. The pen is shown
  // only for the assignment and hidden again, so the canvas gets a visible pen in Color while the
  // series' pen setting is unchanged.
  const bool Show = !FDrawArea && !FPointer->GetVisible() && !FPen->GetVisible();
  if (Show) SetPenVisibleQuiet(FPen, true);
  Canvas->AssignVisiblePenColor(FPen, Color);
  if (Show) SetPenVisibleQuiet(FPen, false);
}

bool TCustomSeries::Is3D() const { return FParent && FParent->GetView3D(); }

bool TCustomSeries::HoverPrevious(std::int32_t ValueIndex) {
  // The previous point of the walk is one index lower going forwards and one higher going
  // backwards. Callers assign their own pen only when PrepareHoverPen returns false.
  const std::int32_t Prev = DrawValuesForward() ? ValueIndex - 1 : ValueIndex + 1;
  return PrepareHoverPen(Prev);
}

// Gives the level pixel, on the value axis, of the segment from point IndexA to IndexB at the
// position value Position, as the segment is drawn. Example on linear axes: A is at position pixel
// 100 and level pixel 50, B at 200 and 150. Position at pixel 150 gives 50 + (150 - 100) / 100 *
// 100 = 100. Two points at the same position give A's level.
std::int32_t TCustomSeries::CalcPosLeftRight(double Position, std::int32_t IndexB, std::int32_t IndexA) {
  const double A = NotMandatoryValueList->Value[IndexA];
  const double D = NotMandatoryValueList->Value[IndexB] - A;
  TChartAxis* Level = MandatoryAxis();
  // The levels as the points are drawn: stacked on the series below, where the series stacks.
  auto LevelOf = [&](std::int32_t I) {
    const double Raw = MandatoryValueList->Value[I];
    if (FStacked == TCustomSeriesStack::cssStack) return StackedValue(I, Raw);
    if (FStacked == TCustomSeriesStack::cssStack100) return StackedPercent(I, Raw);
    return Raw;
  };
  auto LevelPixel = [&](double V) {
    const std::int32_t End = Level ? Level->IEndPos : 0;
    if (FStacked == TCustomSeriesStack::cssStack100 && !std::isfinite(V)) return End;
    const std::int32_t P = YMandatory ? CalcYPosValue(V) : CalcXPosValue(V);
    return FStacked == TCustomSeriesStack::cssStack ? std::min(End, P) : P;
  };
  double V = LevelOf(IndexA);
  if (D == 0) return LevelPixel(V);
  const double VB = LevelOf(IndexB);
  const bool Log = Level && Level->GetLogarithmic();
  // On the segment as the two points draw it: between their pixels (a stack's level held at
  // the axis' end included), where both have one.
  if (!Log || (V > 0 && VB > 0)) {
    auto PosPixel = [&](double Value) { return YMandatory ? CalcXPosValue(Value) : CalcYPosValue(Value); };
    const std::int64_t PA = PosPixel(A), PB = PosPixel(A + D), LA = LevelPixel(V), LB = LevelPixel(VB);
    const std::int64_t Max = ZelMaxPixelPos;
    // Interpolating between pixels needs two distinct position pixels and every pixel within
    // ZelMaxPixelPos. The differences are taken in 64 bits and then double, so they cannot
    // overflow.
    if (PA != PB && std::llabs(PA) < Max && std::llabs(PB) < Max && std::llabs(LA) < Max && std::llabs(LB) < Max)
      return static_cast<std::int32_t>(
          Round(double(LA) + (double(PosPixel(Position)) - double(PA)) / double(PB - PA) * double(LB - LA)));
  }
  // Else through the values. The share of the way first: a product of two differences of tiny
  // values underflows.
  const double Share = (Position - A) / D;
  // On a log axis the level moves geometrically: halfway between 10 and 1000 is 100. A level that
  // is not above zero has no logarithm and gives level 0.
  if (Log) {
    if (V <= 0 || VB <= 0)
      V = 0;
    else
      V = std::exp(std::log(V) + Share * (std::log(VB) - std::log(V)));
  } else {
    V = V + Share * (VB - V);
  }
  return LevelPixel(V);
}

// Point-by-point drawing

void TCustomSeries::FixOverflow(std::int32_t ValueIndex, std::int32_t& P, std::int32_t& L) {
  // Only a position beyond ±ZelMaxPixelPos is changed. It is clamped to that bound, and its level
  // L is recomputed where the segment crosses the clamped position. While the level is still out
  // of range, the position moves to a third of its value and the level is tried again, at most
  // five times. The level is clamped last in every case.
  const std::int32_t Max = ZelMaxPixelPos;
  if (P >= -Max && P <= Max) return;
  TChartAxis* PosAxis = YMandatory ? FGetHorizAxis : FGetVertAxis;
  P = P > 0 ? Max : -Max;
  // The level comes from the segment being drawn, between this point and the one the pen comes
  // from (after it when the walk goes backwards); without one only the clamp below applies.
  const std::int32_t A = OldIndex;
  if (PosAxis && ValueIndex >= 0 && ValueIndex < Count() && A >= 0 && A < Count() && A != ValueIndex) {
    for (int K = 0; K < 5; ++K) {
      const double V = PosAxis->CalcPosPoint(P);
      L = CalcPosLeftRight(V, ValueIndex, A);
      if (L >= -Max && L <= Max) break;
      // Integer division by 3: 3000, then 1000, then 333.
      P = P / 3;
    }
  }
  L = std::clamp(L, -Max, Max);
}

// For a vertical series X is the position. The pen's start is fixed only when it lies off the
// chart's width, and then the new point is fixed. A horizontal series does the same with Y and the
// height. Both change OldX, OldY and the point's X, Y in place, before the step is drawn.
void TCustomSeries::FixOverflows(std::int32_t ValueIndex, std::int32_t& X, std::int32_t& Y) {
  if (!FParent) return;
  if (YMandatory) {
    const float W = FParent->GetWidth();
    if (!(OldX >= 0 && OldX <= W)) FixOverflow(ValueIndex, OldX, OldY);
    FixOverflow(ValueIndex, X, Y);
  } else {
    const float H = FParent->GetHeight();
    if (!(OldY >= 0 && OldY <= H)) FixOverflow(ValueIndex, OldY, OldX);
    FixOverflow(ValueIndex, Y, X);
  }
}

// Draws the pointer of the point before ValueIndex in the walk, clamped into the visible range, in
// the colour the walk had there. At the last displayed point it also draws that point's own
// pointer. The neighbour's pointer is placed from its own values, not from the pen.
void TCustomSeries::DrawPointers(std::int32_t ValueIndex, TAlphaColor, bool) {
  const TAlphaColor Color = GetValueColor(ValueIndex);
  const bool Forward = DrawValuesForward();
  const std::int32_t Neighbour =
      Forward ? std::max(ValueIndex - 1, FFirstVisibleIndex) : std::min(ValueIndex + 1, FLastVisibleIndex);
  TAlphaColor Prev = OldColor;
  // A previous point that was null (colour 0) still gets a pointer where nulls are not gaps, in
  // this point's colour. Where nulls are ignored it gets one in the series colour.
  if (Prev == 0 && FTreatNulls != TTreatNullsStyle::tnDontPaint) Prev = Color;
  // An ignored null point is drawn at its value, its pointer in the series' colour.
  const TAlphaColor Ignored = FTreatNulls == TTreatNullsStyle::tnIgnore ? GetSeriesColor() : 0;
  if (Prev == 0) Prev = Ignored;
  // The neighbour's pointer stands on its own point: the pen's start (OldX, OldY) is elsewhere
  // where the line enters from the chart's edge or joins over a null point.
  if (Prev != 0 && Neighbour >= 0 && Neighbour < Count() && IsFinitePoint(Neighbour) &&
      (FTreatNulls == TTreatNullsStyle::tnIgnore || GetValueColor(Neighbour) != 0))
    PointerAt(CalcXPos(Neighbour), CalcYPos(Neighbour), Prev, Neighbour);
  if (ValueIndex == GetLastDisplayedIndex() && IsFinitePoint(ValueIndex) && (Color != 0 || Ignored != 0))
    PointerAt(CalcXPos(ValueIndex), CalcYPos(ValueIndex), Color != 0 ? Color : Ignored, ValueIndex);
}

// Draws the step of the walk that ends at point ValueIndex: the segment, area piece or stair from
// the pen (OldX, OldY) to this point, with its pointers, and then moves the pen here. The walk may
// go up or down the indexes (DrawValuesForward). Its first displayed point resets the state, and
// its last point closes the run.
void TCustomSeries::DrawValue(std::int32_t ValueIndex) {
  if (!FParent || ValueIndex < 0 || ValueIndex >= Count()) return;
  TCanvas3D* Canvas = FParent->GetCanvas();
  const bool Forward = DrawValuesForward();
  // Whether the point is null is its own colour's to say, whichever way the walk goes; an area
  // piece walked backwards (from point i + 1 down to i) takes the colour of its upper point, as
  // it does walked forwards.
  const TAlphaColor TmpColor = GetValueColor(ValueIndex);
  TAlphaColor PieceColor = TmpColor;
  // Example, walking backwards over an area: the piece from point 4 to point 5 takes point 5's
  // colour, as it would going forwards, unless either colour is 0.
  if (FDrawArea && !Forward && TmpColor != 0 && ValueIndex + 1 < Count())
    if (const TAlphaColor Upper = GetValueColor(ValueIndex + 1); Upper != 0) PieceColor = Upper;
  std::int32_t X = CalcXPos(ValueIndex), Y = CalcYPos(ValueIndex);
  const std::int32_t FirstDisplayed = GetFirstDisplayedIndex();
  const bool IsFirst = ValueIndex == FirstDisplayed;
  // The previous point of the walk is unknown at its start: nothing lies before it.
  if (IsFirst) {
    OldColor = TmpColor;
    OldIndex = -1;
    IRunOpen = false;
    // Single-pixel dots are wanted only for a bare line; an area or pointers already mark such a
    // point.
    IRunDots = FDrawLine && !FDrawArea && !FPointer->GetVisible();
  }
  std::int32_t PointIndex = ValueIndex;  // the point whose pixel (X, Y) is
  // A skipped null point joins its neighbours. Inside the walk the pen stays where it is, on the
  // previous point's pixel. At the walk's start the line begins at the first point that is not
  // null, in the walk's direction.
  if (IsNull(ValueIndex) && TreatNullsOf(ValueIndex) == TTreatNullsStyle::tnSkip) {
    if (IsFirst) {
      // The line starts at the first point the walk reaches that is not null, whichever way it
      // goes.
      PointIndex = -1;
      const std::int32_t Step = Forward ? 1 : -1;
      for (std::int32_t J = ValueIndex + Step; J >= 0 && J < Count(); J += Step)
        if (!IsNull(J)) {
          X = CalcXPos(J);
          Y = CalcYPos(J);
          PointIndex = J;
          break;
        }
      if (PointIndex < 0) {
        // Nothing to draw from here on: every point left is null.
        OldColor = 0;
        return;
      }
    } else {
      X = OldX;
      Y = OldY;
      PointIndex = OldIndex;
    }
  }
  // After a gap (previous colour 0 with nulls drawn as gaps) the pen jumps to this point.
  // DrawPoint then sees X == OldX and Y == OldY and draws no segment.
  if (OldColor == 0 && FTreatNulls == TTreatNullsStyle::tnDontPaint) {
    OldX = X;
    OldY = Y;
    OldIndex = PointIndex;
  }
  // The run is followed before drawing, at the point the pen stands on (PointIndex). A skipped
  // null stands on the previous pixel and leaves the run as it was.
  if (IRunDots) FollowRun(ValueIndex, PointIndex, X, Y, TmpColor);
  // BottomPos is the origin at this point, and OldBottomPos, set at the end of the step, is the
  // origin at the previous point. The area piece spans the two.
  BottomPos = GetOriginPos(ValueIndex);
  const bool IsLast = ValueIndex == GetLastDisplayedIndex();
  if (Canvas->GetBrush()->GetColor() != PieceColor) Canvas->GetBrush()->SetColor(PieceColor);
  const bool FullRotation = Canvas->GetSupportsFullRotation();
  // An ignored null point's pointer stands at its value, in the series' colour.
  const TAlphaColor PointerColor =
      TmpColor != 0 ? TmpColor
      : FTreatNulls == TTreatNullsStyle::tnIgnore && IsFinitePoint(ValueIndex) ? GetSeriesColor()
                                                                               : 0;
  const bool PointerOn = FPointer->GetVisible() && PointerColor != 0;
  // The walk's first point has no segment yet. It sets the Dark3D ratio, draws the segment that
  // enters from outside the visible range when the walk starts at the first visible point, draws
  // its pointer, and in full-rotation 3D draws the area's end face.
  if (IsFirst) {
    if (!HasTemplate && FDark3D) {
      const std::int32_t W = FParent->GetSeriesWidth3D();
      // The depth ratio is the 3D height over the 3D width; a zero width gives 1.
      tmpDark3DRatio = W == 0 ? 1 : std::fabs(double(FParent->GetSeriesHeight3D()) / W);
    }
    if (FirstDisplayed == FFirstVisibleIndex) DrawEntering(ValueIndex, PointIndex, X, Y);
    if (PointerOn && (IsLast || FullRotation)) PointerAt(X, Y, PointerColor, ValueIndex);
    if (!HasTemplate && FDrawArea && Is3D() && FullRotation && IsFinitePoint(PointIndex))
      Canvas->RectangleZ(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(BottomPos), StartZ, EndZ);
  } else if (IsLast) {
    // The last point draws its segment, with its pointers inside DrawPoint unless the canvas
    // rotates fully, in which case they are drawn just after.
    DrawPoint(ValueIndex, X, Y, PieceColor, !FullRotation);
    // A walk that goes down the indexes starts at the last visible point. Its last point is then
    // the first visible one, and the segment from outside the range is drawn there.
    if (FirstDisplayed == FLastVisibleIndex) {
      // (The walk goes down the indexes: this segment goes up them, from the point before.)
      ISegmentUp = true;
      TRestoreOnExit Up([this] { ISegmentUp = false; });
      DrawEntering(ValueIndex, PointIndex, X, Y);
    }
    if (FullRotation && PointerOn) PointerAt(X, Y, PointerColor, ValueIndex);
  } else if (FullRotation) {
    // With full rotation the pointer is drawn here, after the segment, rather than inside
    // DrawPoint.
    DrawPoint(ValueIndex, X, Y, PieceColor, false);
    if (PointerOn) PointerAt(X, Y, PointerColor, ValueIndex);
  } else {
    DrawPoint(ValueIndex, X, Y, PieceColor, true);
  }
  // The pen moves to this point for the next call. After a skipped null these are the previous
  // point's own values again.
  OldX = X;
  OldY = Y;
  OldIndex = PointIndex;
  OldBottomPos = BottomPos;
  OldColor = TmpColor;
  if (IsLast) CloseRun();
}

// Tracks the run of the line that may end up drawn as a dot. A point not drawn where it lies ends
// the run where nulls leave gaps, and leaves the run open where the line joins over it. The first
// point of a run records its pixel, and any later point on another pixel makes the run long.
void TCustomSeries::FollowRun(std::int32_t ValueIndex, std::int32_t PointIndex, std::int32_t X, std::int32_t Y,
                              TAlphaColor Color) {
  const TTreatNullsStyle Nulls = TreatNullsOf(ValueIndex);
  if (PointIndex < 0 || !IsFinitePoint(PointIndex) || (Color == 0 && Nulls == TTreatNullsStyle::tnDontPaint)) {
    // A gap ends the run; a point skipped over leaves it as it is.
    if (Nulls == TTreatNullsStyle::tnDontPaint) CloseRun();
    return;
  }
  if (!IRunOpen) {
    IRunOpen = true;
    IRunLong = false;
    IRunIndex = PointIndex;
    IRunX = X;
    IRunY = Y;
  } else if (X != IRunX || Y != IRunY) {
    IRunLong = true;
  }
}

// Ends the run. A run that stayed on one pixel left no stroke, so it gets a dot in the colour its
// segments would have had; a long run needs nothing. Merged strokes are finished first, so the dot
// comes after them.
void TCustomSeries::CloseRun() {
  if (!IRunOpen) return;
  IRunOpen = false;
  if (IRunLong || !FParent) return;
  FinishLineStrokes();
  // The colour its segments would have (DrawPoint).
  TAlphaColor Color = GetValueColor(IRunIndex);
  if (Color == 0) Color = GetSeriesColor();
  if (!FColorEachLine && FPen->GetColor() != GetSeriesColor()) Color = FPen->GetColor();
  if (!FColorEachLine && !FColorEachPoint) Color = GetSeriesColor();
  TCanvas3D* Canvas = FParent->GetCanvas();
  if (Canvas->GetMonochrome()) Color = 0xFFFFFFFF;
  // DrawLineDot draws nothing with a hidden pen, so the pen is shown only for the assignment and
  // then hidden again.
  const bool Show = !FPen->GetVisible();
  if (Show) SetPenVisibleQuiet(FPen, true);
  Canvas->AssignVisiblePenColor(FPen, Color);
  if (Show) SetPenVisibleQuiet(FPen, false);
  DrawLineDot(IRunX, IRunY, MiddleZ);
}

// Draws the segment that comes into the visible range from the last point drawn before it, when
// there is one; point 0 has none. A pen start off the target's pixel makes the run long, because
// that segment leaves a stroke.
void TCustomSeries::DrawEntering(std::int32_t ValueIndex, std::int32_t Target, std::int32_t X, std::int32_t Y) {
  if (ValueIndex == 0 || !DrawPreviousPoint(ValueIndex, Target)) return;
  IRunLong = IRunLong || OldX != X || OldY != Y;
  DrawPoint(Target, X, Y, GetValueColor(Target), false);
}

bool TCustomSeries::DrawPreviousPoint(std::int32_t ValueIndex, std::int32_t Target) {
  // A target that is missing or not finite has no segment entering it.
  if (Target < 0 || Target >= Count() || !IsFinitePoint(Target)) return false;
  // Looks down from ValueIndex - 1 for the nearest point drawn where it lies. A point on the way
  // that nulls make a gap ends the search, and so does running out of points; in both cases
  // nothing enters.
  std::int32_t P = ValueIndex - 1;
  for (; P >= 0 && !DrawnAt(P); --P)
    if (TreatNullsOf(P) == TTreatNullsStyle::tnDontPaint) return false;
  if (P < 0) return false;
  OldIndex = P;  // the pen starts at that point, or on the segment from it
  // An area starts its piece at that point itself, on that point's origin.
  if (FDrawArea) {
    OldX = CalcXPos(P);
    OldY = CalcYPos(P);
    OldBottomPos = GetOriginPos(P);
  } else if (YMandatory) {
    const TRectF& R = FParent->GetChartRect();
    OldX = Round(FGetHorizAxis && FGetHorizAxis->GetInverted() ? R.Right : R.Left);
    // (With stairs the level the step holds at the edge: the point's before it, or the target's
    // where the step rises first.)
    OldY = FStairs ? CalcYPos(FInvertedStairs ? Target : P) : CalcPosLeftRight(XScreenToValue(OldX), Target, P);
  } else {
    const TRectF& R = FParent->GetChartRect();
    OldY = Round(FGetVertAxis && FGetVertAxis->GetInverted() ? R.Top : R.Bottom);
    OldX = FStairs ? CalcXPos(FInvertedStairs ? Target : P) : CalcPosLeftRight(YScreenToValue(OldY), Target, P);
  }
  // DrawPointers reads OldColor as the colour of the previous point.
  OldColor = GetValueColor(P);
  return true;
}

// Draws the step from the pen (OldX, OldY) to (X, Y): a 3D line plane or stairs, an area piece, or
// a 2D segment. The pointers behind come before the step and those in front after it, even where
// the step is skipped. A point on the pen's pixel, or a null point where nulls are not ignored,
// draws no step.
void TCustomSeries::DrawPoint(std::int32_t ValueIndex, std::int32_t X, std::int32_t Y, TAlphaColor Color,
                              bool DrawPointers_) {
  TCanvas3D* Canvas = FParent->GetCanvas();
  const bool PointerOn = FPointer->GetVisible() && DrawPointers_;
  TAlphaColor TmpColor = Color;
  if (PointerOn && FPointerBehind) DrawPointers(ValueIndex, TmpColor, true);
  // The pointers in front come after the segment, also where no segment is drawn (a null point
  // ends the line, or the point lies on the previous pixel).
  TRestoreOnExit Front([&] {
    if (PointerOn && !FPointerBehind) DrawPointers(ValueIndex, TmpColor, false);
  });
  if (X == OldX && Y == OldY) return;
  if (TmpColor == 0 && FTreatNulls != TTreatNullsStyle::tnIgnore) return;
  // An ignored null point is drawn at its value: in the series colour, not in its own colour 0
  // (which would make the segment and area piece invisible).
  if (TmpColor == 0) TmpColor = GetSeriesColor();
  const bool View3D = Is3D();
  if (View3D && (FDrawArea || FDrawLine)) {
    TAlphaColor Face;
    // The 3D face is in the series colour for a plain line without ColorEachLine. Otherwise it
    // takes the area colour for the point's colour, or for the series brush's own colour when the
    // brush has one.
    if (!FColorEachLine && !FDrawArea)
      Face = GetSeriesColor();
    else if (GetBrush()->GetColor() == clZelDefault)
      Face = GetAreaBrushColor(TmpColor);
    else
      Face = GetAreaBrushColor(GetBrush()->GetColor());
    if (HasPicture(GetBrush()))
      FParent->SetBrushCanvas(Face, GetBrush(), static_cast<TAlphaColor>(-1));
    else {
      Canvas->GetBrush()->SetColor(Face);
      Canvas->GetBrush()->SetKind(GetBrush()->GetKind());
    }
    if (!HoverPrevious(ValueIndex)) Canvas->AssignVisiblePenColor(FPen, FPen->GetColor());
    if (FStairs)
      DrawStairs3D(ValueIndex, X, Y);
    else
      DrawLinePlane(ValueIndex, X, Y);
  }
  if (FDrawArea) {
    // While columns are merged, a piece that stays in the current pixel column is only recorded. A
    // piece that cannot be recorded first paints what was gathered and starts a new column, then
    // is drawn on the canvas; the next pieces in that column can be gathered after it.
    if (IMergeArea) {
      if (GatherAreaPiece(ValueIndex, X, Y, TmpColor)) return;
      FlushAreaColumn();
      IAreaRun = !View3D && !FStairs;
      IAreaColumn = X;
      IAreaColor = TmpColor;
      IAreaValueColor = GetValueColor(ValueIndex);
    }
    const TAlphaColor Back = FAreaBrush->GetBackColor();
    // The area brush's back colour, when it is not the default, stands in for the point's colour
    // before the area colour rules apply.
    const TAlphaColor BrushColor = GetAreaBrushColor(Back == clZelDefault ? TmpColor : Back);
    Canvas->GetBrush()->SetColor(BrushColor);
    if (!HoverPrevious(ValueIndex)) {
      const TAlphaColor LinesColor = FAreaLinesPen->GetColor();
      Canvas->AssignVisiblePenColor(
          FAreaLinesPen, FAreaLinesPen->GetVisible() && LinesColor != clZelDefault ? LinesColor : TmpColor);
    }
    FixOverflows(ValueIndex, X, Y);
    DrawArea2D3D(ValueIndex, X, Y, BrushColor);
  } else if (!View3D && FDrawLine) {
    // The line's colour is the point's own with ColorEachLine (unless that is 0); otherwise it is
    // the pen's colour when that differs from the series colour.
    if (FColorEachLine)
      TmpColor = GetValueColor(ValueIndex) == 0 ? TmpColor : GetValueColor(ValueIndex);
    else if (FPen->GetColor() != GetSeriesColor())
      TmpColor = FPen->GetColor();
    // The segment's box, made at least one pixel wide each way, is tested against the client
    // rectangle, so a segment wholly outside it is not drawn.
    TRectF R(static_cast<float>(std::min(OldX, X)), static_cast<float>(std::min(OldY, Y)),
             static_cast<float>(std::max(OldX, X)), static_cast<float>(std::max(OldY, Y)));
    if (R.Right - R.Left < 1) R.Right = R.Left + 1;
    if (R.Bottom - R.Top < 1) R.Bottom = R.Top + 1;
    // The stroke is in the series colour unless lines are coloured one by one, or points are
    // coloured one by one with no pointers shown.
    const TAlphaColor LineColor =
        !FColorEachLine && (!FColorEachPoint || FPointer->GetVisible()) ? GetSeriesColor() : TmpColor;
    if (ZelRectIntersects(R, IClientRect)) {
      FixOverflows(ValueIndex, X, Y);
      if (ILineStrokes) {
        // No hover, no blending: only the pen's colour can change from one segment to the next.
        DrawLineSegment(X, Y, LineColor);
      } else {
        if (!HoverPrevious(ValueIndex)) LinePrepareCanvas(Canvas, LineColor);
        TRectF BlendRect;
        // A canvas without alpha blends inside a rectangle: the segment's box grown by the pen
        // width.
        if (FTransparency != 0 && !Canvas->GetSupportsAlpha()) {
          const float W = FPen->GetWidth();
          BlendRect = TRectF(R.Left - W, R.Top - W, R.Right + W, R.Bottom + W);
        }
        TBlendingScope Blending(Canvas, BlendRect, static_cast<std::int8_t>(FTransparency), FTransparency != 0);
        DrawSegmentOnCanvas(X, Y);
      }
    }
  }
}

// Sends a segment to the merged strokes. The pen is set on the canvas for the first segment and
// whenever the colour changes, after the strokes so far are finished in the old colour. Where the
// canvas cannot merge with this pen, the segment is drawn directly and the strokes' position is
// forgotten.
void TCustomSeries::DrawLineSegment(std::int32_t X, std::int32_t Y, TAlphaColor Color) {
  TCanvas3D* Canvas = FParent->GetCanvas();
  if (!ILinePenSet || Color != ILineColor) {
    // The lines so far are drawn in their colour before the pen changes.
    ILineStrokes->Finish();
    LinePrepareCanvas(Canvas, Color);
    ILinePenSet = true;
    ILineColor = Color;
    ILineMerges = Canvas->MergesColumnStrokes();
  }
  if (!ILineMerges) {
    DrawSegmentOnCanvas(X, Y);
    // NaN never compares equal, so the next merged segment begins with a MoveTo.
    ILineAt = TPointF(NAN, NAN);
    return;
  }
  const TPointF From = Pt(OldX, OldY);
  // A segment that starts where the last one ended continues its path; any other segment moves
  // first.
  if (!(ILineAt == From)) ILineStrokes->MoveTo(From);
  // The stair's corner: below or above the previous point (inverted), else level with it.
  if (FStairs) ILineStrokes->LineTo(StairsVertFirst() ? Pt(OldX, Y) : Pt(X, OldY));
  ILineAt = Pt(X, Y);
  ILineStrokes->LineTo(ILineAt);
}

void TCustomSeries::DrawSegmentOnCanvas(std::int32_t X, std::int32_t Y) {
  TCanvas3D* Canvas = FParent->GetCanvas();
  if (!FStairs) {
    Canvas->Line(static_cast<float>(OldX), static_cast<float>(OldY), static_cast<float>(X), static_cast<float>(Y));
    return;
  }
  // A stair draws its corner leg first, vertical or horizontal as StairsVertFirst says, then a
  // LineTo to the point.
  if (StairsVertFirst())
    Canvas->DoVertLine(static_cast<float>(OldX), static_cast<float>(OldY), static_cast<float>(Y));
  else
    Canvas->DoHorizLine(static_cast<float>(OldX), static_cast<float>(X), static_cast<float>(OldY));
  Canvas->LineTo(static_cast<float>(X), static_cast<float>(Y));
}

void TCustomSeries::FinishLineStrokes() {
  if (!ILineStrokes) return;
  // Forgetting the pen too means the next segment sets it again on the canvas.
  ILineStrokes->Finish();
  // The canvas pen stands where the strokes left it, as if they had been drawn on it.
  if (std::isfinite(ILineAt.X)) FParent->GetCanvas()->MoveTo(ILineAt);
  ILineAt = TPointF(NAN, NAN);
  ILinePenSet = false;
}

bool TCustomSeries::CanMergeLineStrokes(std::optional<TColumnStrokes>& Strokes) {
  // Strokes are merged only for a plain 2D line: no area, no pointers, no value event, no
  // transparency and no hovered point. The series must be of exactly this class, on a canvas that
  // has an underlying canvas, no IDs and no full rotation.
  if (!ZelMergeSamePixels || !FDrawLine || FDrawArea || Is3D() || FPointer->GetVisible() || !FParent ||
      FParent->OnDrawValue || FTransparency != 0 || (HoverEnabled() && HoverIndex() >= 0))
    return false;
  if (ClassType() != TCustomSeries::StaticClass()) return false;
  TCanvas3D* Canvas = FParent->GetCanvas();
  if (!Canvas || Canvas->SupportsID || !Canvas->GetCanvas() || Canvas->GetSupportsFullRotation()) return false;
  // The pen as the segments set it, tried on the canvas, whose pen is put back after: the
  // strokes keep its caps.
  TOwned<TZelPen> SavedPen(new TZelPen());
  SavedPen->Assign(Canvas->GetPen());
  SavedPen->SetColor(Canvas->GetPen()->GetColor());
  const TBrushKind SavedBrush = Canvas->GetBrush()->GetKind();
  TRestoreOnExit Restore([&] {
    Canvas->GetPen()->Assign(SavedPen.get());
    Canvas->GetPen()->SetColor(SavedPen->GetColor());
    Canvas->DoChangedPen();
    Canvas->GetBrush()->SetKind(SavedBrush);
  });
  // The pen is tried in the test colour 0xFF000000. A gradient pen, or one the canvas cannot
  // merge, rules merging out.
  LinePrepareCanvas(Canvas, 0xFF000000);
  if (Canvas->GetPen()->IsGradientVisible() || !Canvas->MergesColumnStrokes()) return false;
  Strokes.emplace(Canvas->GetCanvas(), Canvas->Opacity());
  return true;
}

void TCustomSeries::DrawLinePlane(std::int32_t ValueIndex, std::int32_t X, std::int32_t Y) {
  TCanvas3D* Canvas = FParent->GetCanvas();
  // A 3D line with a height draws a band FLineHeight below the line on the front face, and an end
  // face at the last point.
  if (FLineHeight != 0 && !FDrawArea) {
    // (Below the line in double: a program may give any height.)
    const float OldBelow = static_cast<float>(double(OldY) + FLineHeight);
    const float Below = static_cast<float>(double(Y) + FLineHeight);
    const TFourPoints P = {Pt(X, Y), Pt(OldX, OldY), TPointF(static_cast<float>(OldX), OldBelow),
                           TPointF(static_cast<float>(X), Below)};
    Canvas->PlaneFour3D(P, StartZ, StartZ);
    if (ValueIndex == GetLastDisplayedIndex())
      Canvas->RectangleZ(static_cast<float>(X), static_cast<float>(Y), Below, StartZ, EndZ);
  }
  TAlphaColor BrushColor = Canvas->GetBrush()->GetColor();
  // Dark3D darkens a segment whose slope is above the depth ratio. Example: with ratio 0.5, OldY -
  // Y = 10 over X - OldX = 10 gives 1, so the segment is darkened.
  if (FDark3D && !Canvas->GetSupportsFullRotation() && X != OldX && tmpDark3DRatio != 0 &&
      tmpDark3DRatio < double(OldY - Y) / double(X - OldX))
    BrushColor = ApplyDark(BrushColor, DarkColorQuantity);
  if (Canvas->GetMonochrome()) BrushColor = 0xFFFFFFFF;
  FParent->SetBrushCanvas(BrushColor, GetBrush(), GetBrush()->GetBackColor());
  Canvas->Plane3D(Pt(OldX, OldY), Pt(X, Y), StartZ, EndZ);
}

// Each step is a tread at one level and a riser at one position. Normal stairs hold the level of
// the earlier end, as SegmentForward orders the two ends, and rise at the later one. Inverted
// stairs rise first and hold the later level. With Dark3D the riser is drawn darker and the brush
// colour is put back after it.
void TCustomSeries::DrawStairs3D(std::int32_t, std::int32_t X, std::int32_t Y) {
  TCanvas3D* Canvas = FParent->GetCanvas();
  const bool Forward = SegmentForward();
  const TAlphaColor Color = Canvas->GetBrush()->GetColor();
  auto Tread = [&](std::int32_t Level) {
    if (YMandatory)
      Canvas->RectangleY(static_cast<float>(OldX), static_cast<float>(Level), static_cast<float>(X), StartZ, EndZ);
    else
      Canvas->RectangleZ(static_cast<float>(Level), static_cast<float>(OldY), static_cast<float>(Y), StartZ, EndZ);
  };
  auto Riser = [&](std::int32_t Pos) {
    if (FDark3D) Canvas->GetBrush()->SetColor(ApplyDark(Color, DarkColorQuantity));
    if (YMandatory)
      Canvas->RectangleZ(static_cast<float>(Pos), static_cast<float>(OldY), static_cast<float>(Y), StartZ, EndZ);
    else
      Canvas->RectangleY(static_cast<float>(OldX), static_cast<float>(Pos), static_cast<float>(X), StartZ, EndZ);
    if (FDark3D) Canvas->GetBrush()->SetColor(Color);
  };
  const std::int32_t OldLevel = YMandatory ? OldY : OldX, Level = YMandatory ? Y : X;
  const std::int32_t OldPos = YMandatory ? OldX : OldY, Pos = YMandatory ? X : Y;
  if (!FInvertedStairs) {
    Tread(Forward ? OldLevel : Level);
    Riser(Forward ? Pos : OldPos);
  } else {
    Riser(Forward ? OldPos : Pos);
    Tread(Forward ? Level : OldLevel);
  }
}

// Fills the area piece between the pen and (X, Y) down to their origins, as a four-point polygon
// or, with stairs, a rectangle, and draws its top edge in the line pen.
void TCustomSeries::DrawArea2D3D(std::int32_t ValueIndex, std::int32_t X, std::int32_t Y, TAlphaColor BrushColor) {
  TCanvas3D* Canvas = FParent->GetCanvas();
  TBlendingScope Blending(Canvas, TRectF(), static_cast<std::int8_t>(FTransparency), FTransparency != 0);
  TAlphaColor AreaColor = FAreaBrush->GetColor() == clZelDefault ? GetSeriesColor() : FAreaBrush->GetColor();
  if (HasPicture(FAreaBrush) && AreaColor == BrushColor) AreaColor = static_cast<TAlphaColor>(-1);
  FParent->SetBrushCanvas(BrushColor, FAreaBrush, AreaColor);
  const bool View3D = Is3D();
  const bool FullRotation = Canvas->GetSupportsFullRotation();
  if (View3D) {
    const bool NextNull = ValueIndex + 1 < Count() && IsNull(ValueIndex + 1);
    const bool PrevGap = OldColor == 0 && FTreatNulls == TTreatNullsStyle::tnDontPaint;
    // In 3D an end face closes the area where it stops: at the last point, before a null point and
    // after a gap.
    if (ValueIndex == GetLastDisplayedIndex() || NextNull || PrevGap) {
      const TAlphaColor Saved = Canvas->GetBrush()->GetColor();
      if (FDark3D) Canvas->GetBrush()->SetColor(ApplyDark(Saved, DarkColorQuantity));
      if (YMandatory)
        Canvas->RectangleZ(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(BottomPos), StartZ, EndZ);
      else
        Canvas->RectangleY(static_cast<float>(BottomPos), static_cast<float>(Y), static_cast<float>(X), StartZ, EndZ);
      FParent->SetBrushCanvas(BrushColor, FAreaBrush, AreaColor);
    }
  }
  const bool LinePen = FPen->GetVisible();
  auto PrepareEdge = [&] {
    if (!HoverPrevious(ValueIndex)) Canvas->AssignVisiblePenColor(FPen, FPen->GetColor() == clZelDefault ? GetValueColor(ValueIndex) : FPen->GetColor());
  };
  // The polygon runs from the previous origin up to the previous point, across to this point and
  // down to its origin. 3 is the last index of the four points.
  if (!FStairs) {
    TFourPoints P;
    if (YMandatory)
      P = {Pt(OldX, OldBottomPos), Pt(OldX, OldY), Pt(X, Y), Pt(X, BottomPos)};
    else
      P = {Pt(OldBottomPos, OldY), Pt(OldX, OldY), Pt(X, Y), Pt(BottomPos, Y)};
    if (!View3D) {
      static_cast<TZelCanvas*>(Canvas)->Polygon(P.data(), 3);
    } else {
      // A rotation below 91 or above 269 draws the face at StartZ, any other rotation at EndZ;
      // full rotation draws both faces.
      const std::int32_t Rotation = FParent->GetView3DOptions() ? FParent->GetView3DOptions()->GetRotation() : 0;
      Canvas->PlaneWithZ(P[0], P[1], P[2], P[3], (Rotation < 91 || Rotation > 269) ? StartZ : EndZ);
      if (FullRotation) Canvas->PlaneWithZ(P[0], P[1], P[2], P[3], EndZ);
    }
    if (HoverPrevious(ValueIndex) || LinePen) {
      PrepareEdge();
      Canvas->LineWithZ(static_cast<float>(OldX), static_cast<float>(OldY), static_cast<float>(X),
                        static_cast<float>(Y), static_cast<float>(StartZ));
    }
    return;
  }
  // The step holds the previous point's level going forwards with normal stairs, or backwards with
  // inverted ones; otherwise it holds this point's level. The rectangle reaches one pixel past the
  // point's side.
  const bool UsePrevLevel = SegmentForward() != FInvertedStairs;
  // The step stands on the origin of the point whose level it holds.
  const std::int32_t Origin = UsePrevLevel ? OldBottomPos : BottomPos;
  TRectF R;
  if (YMandatory) {
    const std::int32_t Level = UsePrevLevel ? OldY : Y;
    R = TRectF(static_cast<float>(std::min(OldX, X + 1)), static_cast<float>(std::min(Level, Origin)),
               static_cast<float>(std::max(OldX, X + 1)), static_cast<float>(std::max(Level, Origin)));
  } else {
    const std::int32_t Level = UsePrevLevel ? OldX : X;
    R = TRectF(static_cast<float>(std::min(Origin, Level + 1)), static_cast<float>(std::min(OldY + 1, Y)),
               static_cast<float>(std::max(Origin, Level + 1)), static_cast<float>(std::max(OldY + 1, Y)));
  }
  if (!View3D) {
    Canvas->Rectangle(R.Left, R.Top, R.Right, R.Bottom);
  } else {
    Canvas->RectangleWithZ(R, StartZ);
    if (FullRotation) Canvas->RectangleWithZ(R, EndZ);
  }
  if (LinePen) {
    PrepareEdge();
    const float Z = static_cast<float>(StartZ);
    if (YMandatory) {
      const std::int32_t Level = UsePrevLevel ? OldY : Y;
      Canvas->LineWithZ(static_cast<float>(OldX), static_cast<float>(Level), static_cast<float>(X),
                        static_cast<float>(Level), Z);
      // The first displayed point has no step before it, so it gets no riser.
      if (ValueIndex != GetFirstDisplayedIndex()) {
        const std::int32_t RiserX = StairsVertFirst() ? OldX : X;
        Canvas->LineWithZ(static_cast<float>(RiserX), static_cast<float>(OldY), static_cast<float>(RiserX),
                          static_cast<float>(Y), Z);
      }
    } else {
      const std::int32_t Level = UsePrevLevel ? OldX : X;
      Canvas->LineWithZ(static_cast<float>(Level), static_cast<float>(OldY), static_cast<float>(Level),
                        static_cast<float>(Y), Z);
      if (ValueIndex != GetFirstDisplayedIndex()) {
        const std::int32_t RiserY = StairsVertFirst() ? OldY : Y;
        Canvas->LineWithZ(static_cast<float>(OldX), static_cast<float>(RiserY), static_cast<float>(X),
                          static_cast<float>(RiserY), Z);
      }
    }
  }
}

// Draws up to a point that stands for a hidden range of values, LowValue to HighValue, along Axis.
// The pen goes to the range's pixel, offset by half a PixelStep, with a clear pen when the
// previous point's value lies inside the range. Merged areas and strokes are painted first,
// because this draws straight on the canvas.
void TCustomSeries::DrawHiddenValue(std::int32_t ValueIndex, double LowValue, double HighValue,
                                    std::int32_t PixelStep, TChartAxis* Axis) {
  if (!FParent || !Axis || ValueIndex < 0 || ValueIndex >= Count()) return;
  FlushAreaColumn();
  FinishLineStrokes();
  TCanvas3D* Canvas = FParent->GetCanvas();
  std::int32_t Pos = CalcXPos(ValueIndex), Level = CalcYPos(ValueIndex);
  const std::int32_t Half = PixelStep / 2;
  const bool VInv = FGetVertAxis && FGetVertAxis->GetInverted();
  const bool HInv = FGetHorizAxis && FGetHorizAxis->GetInverted();
  const bool Horizontal = Axis->GetHorizontal();
  const std::int32_t Offset = ((Horizontal || VInv) && (!Horizontal || !HInv)) ? Half : -Half;
  if (Horizontal)
    Pos = CalcXPosValue(LowValue) + Offset;
  else
    Level = CalcYPosValue(LowValue) + Offset;
  const double Prev = ValueIndex > 0 ? (Horizontal ? FX->Value[ValueIndex - 1] : FY->Value[ValueIndex - 1]) : LowValue;
  const bool Between = Horizontal ? (LowValue >= Prev && Prev >= HighValue) : (LowValue <= Prev && Prev <= HighValue);
  if (Between)
    Canvas->GetPen()->SetStyle(TPenStyle::psClear);
  else
    Canvas->AssignVisiblePenColor(FPen, FPen->GetColor());
  Canvas->Line(static_cast<float>(OldX), static_cast<float>(OldY), static_cast<float>(Pos), static_cast<float>(Level));
  if (FPointer->GetVisible()) {
    TAlphaColor C = OldColor;
    if (C == 0 && FTreatNulls != TTreatNullsStyle::tnDontPaint) C = Canvas->GetBrush()->GetColor();
    if (C != 0 && ValueIndex > 0) PointerAt(OldX, OldY, C, ValueIndex - 1);
  }
  OldX = Pos;
  OldY = Level;
  OldIndex = -1;  // a pixel of a value range, on no segment of the series
}

// Whole-series drawing

void TCustomSeries::RunPointLoop() {
  // The walk runs in one of four ways, tried in this order: area pieces merged per pixel column,
  // line segments merged into column strokes, pointers gathered and drawn after the walk, or plain
  // drawing. Scope guards clear the merge state when the walk ends.
  if (CanMergeAreaColumns()) {
    IMergeArea = true;
    IAreaRun = false;
    IAreaSpans.clear();
    TRestoreOnExit Stop([this] {
      IMergeArea = false;
      IAreaSpans.clear();
    });
    TCustomLineSeries::DrawAllValues();
    // The last column gathered is painted after the walk.
    FlushAreaColumn();
    return;
  }
  if (std::optional<TColumnStrokes> Strokes; CanMergeLineStrokes(Strokes)) {
    ILineStrokes = &*Strokes;
    ILinePenSet = false;
    ILineAt = TPointF(NAN, NAN);
    TRestoreOnExit Stop([this] {
      FinishLineStrokes();
      ILineStrokes = nullptr;
    });
    TCustomLineSeries::DrawAllValues();
    return;
  }
  if (!CanMergePointers(true)) {
    TCustomLineSeries::DrawAllValues();
    return;
  }
  std::vector<TPointerDraw> Draws;
  {
    IGatherPointers = &Draws;
    TRestoreOnExit Stop([this] { IGatherPointers = nullptr; });
    TCustomLineSeries::DrawAllValues();
  }
  // The gathered pointers are drawn after the whole walk, leaving out the ones a later pointer
  // covers.
  DrawGatheredPointers(Draws);
}

// While pointers are being gathered they are only recorded.
void TCustomSeries::PointerAt(std::int32_t X, std::int32_t Y, TAlphaColor Color, std::int32_t ValueIndex) {
  if (IGatherPointers)
    IGatherPointers->push_back({X, Y, Color, ValueIndex});
  else
    DrawPointer(X, Y, Color, ValueIndex);
}

bool TCustomSeries::CanMergePointers(bool InPointLoop) {
  // Pointers may be gathered only when nothing reads them while they are drawn. That means no
  // value event, no style event and no per-point pointer items, a series of this class or
  // TAreaSeries, and a canvas without IDs or full rotation that replaces pixels. In the point loop
  // a line or an area rules gathering out; DoDrawAll passes false.
  if (!ZelMergeSamePixels || (InPointLoop && (FDrawLine || FDrawArea)) || !FPointer->GetVisible() || !FParent ||
      FParent->OnDrawValue || OnGetPointerStyle || FPointer->Count() != 0)
    return false;
  // A kind of series made elsewhere may draw its pointers its own way.
  if (ClassType() != TCustomSeries::StaticClass() && ClassType() != TAreaSeries::StaticClass()) return false;
  TCanvas3D* Canvas = FParent->GetCanvas();
  return Canvas && !Canvas->SupportsID && !Canvas->GetSupportsFullRotation() && Canvas->ReplacesPixels();
}

bool TCustomSeries::CanMergeAreaColumns() {
  // Column merging needs a flat 2D area with no stairs, pointers, transparency, value event or
  // hovered point. It also needs a colour canvas that replaces pixels, and visible pens whose
  // column strokes that canvas can merge. The line pen's flat cap is recorded for GatherAreaPiece.
  if (!ZelMergeSamePixels || !FDrawArea || FStairs || Is3D() || FPointer->GetVisible() || !FParent ||
      FTransparency != 0 ||
      FParent->OnDrawValue || (HoverEnabled() && HoverIndex() >= 0))
    return false;
  if (ClassType() != TCustomSeries::StaticClass() && ClassType() != TAreaSeries::StaticClass()) return false;
  TCanvas3D* Canvas = FParent->GetCanvas();
  if (!Canvas || Canvas->SupportsID || Canvas->GetMonochrome() || !Canvas->GetCanvas() || !Canvas->ReplacesPixels())
    return false;
  // Both pens must draw vertical lines whose pixels are known: tried on the canvas, whose pen
  // is put back after.
  TOwned<TZelPen> SavedPen(new TZelPen());
  SavedPen->Assign(Canvas->GetPen());
  SavedPen->SetColor(Canvas->GetPen()->GetColor());
  TRestoreOnExit Restore([&] {
    Canvas->GetPen()->Assign(SavedPen.get());
    Canvas->GetPen()->SetColor(SavedPen->GetColor());
    Canvas->DoChangedPen();
  });
  for (TZelPen* Pen : {FAreaLinesPen, static_cast<TZelPen*>(FPen)}) {
    if (!Pen->GetVisible()) continue;
    Canvas->AssignVisiblePenColor(Pen, 0xFF000000);
    if (Pen->IsGradientVisible() || !Canvas->MergesColumnStrokes()) return false;
    if (Pen == FPen) IAreaFlatCap = Canvas->GetCanvas()->GetStroke()->GetCap() == TStrokeCap::Flat;
  }
  return true;
}

bool TCustomSeries::GatherAreaPiece(std::int32_t ValueIndex, std::int32_t X, std::int32_t Y, TAlphaColor Color) {
  // A piece inside one pixel column is a polygon of no width (its fill sets nothing) outlined by
  // the area lines' pen, then the vertical line from the previous point in the line's pen: both
  // set whole rows of the column, drawn opaque.
  constexpr std::int32_t Limit = 1 << 22;
  // Returns false, recording nothing, when the piece must be drawn instead: it lies in another
  // column, the pen starts elsewhere, the origin, colour or point colour differs, or a coordinate
  // is beyond 2^22.
  if (!IAreaRun || X != IAreaColumn || OldX != X || OldBottomPos != BottomPos || Color != IAreaColor ||
      GetValueColor(ValueIndex) != IAreaValueColor || std::abs(OldY) > Limit || std::abs(Y) > Limit ||
      std::abs(BottomPos) > Limit)
    return false;
  const std::int32_t B = BottomPos;
  const std::size_t Before = IAreaSpans.size();
  if (FAreaLinesPen->GetVisible()) {
    // The outline's lower end is not certain when the piece ends on the origin from above it.
    if (Y == B && OldY < B) return false;
    // The area lines' pen uses its own colour unless that is the default; a colour that is not
    // fully opaque cannot be merged.
    const TAlphaColor Lines = FAreaLinesPen->GetColor();
    const TAlphaColor C = Lines != clZelDefault ? Lines : Color;
    if (AlphaOf(C) != 0xFF) return false;
    // Example: with origin 300, previous point at 120 and this point at 80, the outline covers
    // rows 80 .. 300.
    IAreaSpans.push_back({std::min({B, OldY, Y}), std::max({B, OldY, Y}), C});
  }
  // The line's span runs from the previous point to this one, without the origin. Example with a
  // flat cap: from 120 to 80 it covers rows 80 .. 119.
  if (FPen->GetVisible()) {
    const TAlphaColor C = FPen->GetColor() == clZelDefault ? GetValueColor(ValueIndex) : FPen->GetColor();
    if (AlphaOf(C) != 0xFF) {
      // A line colour that cannot be merged takes back the outline span just added, so nothing of
      // the piece stays recorded.
      IAreaSpans.resize(Before);
      return false;
    }
    // A flat-capped line leaves out its lower end.
    IAreaSpans.push_back({std::min(OldY, Y), std::max(OldY, Y) - (IAreaFlatCap ? 1 : 0), C});
  }
  return true;
}

// Paints the spans gathered for column IAreaColumn, each row in the colour of the last span that
// covers it, as one-pixel-wide rectangles.
void TCustomSeries::FlushAreaColumn() {
  if (IAreaSpans.empty()) return;
  // Painted backwards: each stroke shows on the rows no later stroke set. The working lists are
  // the series' own, kept from one column to the next.
  std::vector<TColumnSpan>& Shown = IAreaShown;
  std::vector<TColumnSpan>& Covered = IAreaCovered;
  std::vector<TColumnSpan>& Next = IAreaNext;
  Shown.clear();
  Covered.clear();
  // Example: spans 10 .. 50 in red, then 30 .. 70 in blue. Walked backwards, blue shows on 30 ..
  // 70 and red only on 10 .. 29.
  for (auto It = IAreaSpans.rbegin(); It != IAreaSpans.rend(); ++It) {
    std::int32_t From = It->Top;
    for (const TColumnSpan& C : Covered) {
      if (C.Bottom < From) continue;
      if (C.Top > It->Bottom) break;
      if (C.Top > From) Shown.push_back({From, C.Top - 1, It->Color});
      From = std::max(From, C.Bottom + 1);
    }
    if (From <= It->Bottom) Shown.push_back({From, It->Bottom, It->Color});
    // The covered rows, kept sorted and joined.
    TColumnSpan N{It->Top, It->Bottom, 0};
    Next.clear();
    bool Placed = false;
    for (const TColumnSpan& C : Covered) {
      // A covered span that ends more than a row above N stays as it is, and one that starts more
      // than a row below N comes after it; spans that touch or overlap N merge into it. Example:
      // Covered 10 .. 20 and 40 .. 50 with N at 21 .. 39 becomes 10 .. 50.
      if (C.Bottom + 1 < N.Top) {
        Next.push_back(C);
      } else if (C.Top > N.Bottom + 1) {
        if (!Placed) Next.push_back(N);
        Placed = true;
        Next.push_back(C);
      } else {
        N.Top = std::min(N.Top, C.Top);
        N.Bottom = std::max(N.Bottom, C.Bottom);
      }
    }
    if (!Placed) Next.push_back(N);
    Covered.swap(Next);
  }
  IAreaSpans.clear();
  TCanvas3D* Canvas = FParent->GetCanvas();
  TCanvas* C = Canvas->GetCanvas();
  // The canvas state is saved around the solid fills and put back after them, so the fill settings
  // used here do not stay on the canvas.
  TCanvasSaveState* Saved = C->SaveState();
  TRestoreOnExit Restore([&] { C->RestoreState(Saved); });
  C->GetFill()->SetKind(TBrushKind::Solid);
  const float Left = static_cast<float>(IAreaColumn);
  for (const TColumnSpan& S : Shown) {
    C->GetFill()->SetColor(S.Color);
    C->FillRect(TRectF(Left, static_cast<float>(S.Top), Left + 1, static_cast<float>(S.Bottom) + 1), 0, 0, AllCorners,
                Canvas->Opacity());
  }
}

void TCustomSeries::DrawGatheredPointers(std::vector<TPointerDraw>& Draws) {
  // On a canvas that replaces pixels, a pointer drawn again at the same pixel in opaque colours
  // sets every pixel the earlier one set (the pointers differ only in colour, which does not
  // change their pixels), whatever was drawn in between: only the last one shows. Walking
  // backwards, a pointer is left out when a later opaque one took its pixel. The hovered point's
  // pointer has a pen of its own: it neither hides nor is hidden.
  constexpr std::int32_t Margin = 64;
  // One bit per pixel over the parent's size plus a 64-pixel margin on each side, so pointers a
  // little outside still count. Pointers further out are always drawn.
  const std::int32_t W = Round(FParent->GetWidth()) + 2 * Margin, H = Round(FParent->GetHeight()) + 2 * Margin;
  const std::size_t Bits = static_cast<std::size_t>(std::max(W, 0)) * static_cast<std::size_t>(std::max(H, 0));
  IPixelsTaken.assign((Bits + 63) / 64, 0);
  const std::int32_t Hovered = HoverEnabled() ? HoverIndex() : -1;
  TSeriesPointer* P = FPointer;
  constexpr std::int32_t Skip = -2;
  for (auto It = Draws.rbegin(); It != Draws.rend(); ++It) {
    const std::int32_t X = It->X + Margin, Y = It->Y + Margin;
    if (It->Index == Hovered || X < 0 || Y < 0 || X >= W || Y >= H) continue;
    const std::size_t Bit = static_cast<std::size_t>(Y) * static_cast<std::size_t>(W) + static_cast<std::size_t>(X);
    std::uint64_t& Word = IPixelsTaken[Bit / 64];
    const std::uint64_t Mask = std::uint64_t(1) << (Bit % 64);
    // A taken pixel hides this pointer. A free pixel is taken only when this pointer paints
    // opaquely, so a translucent pointer hides none of those before it.
    if (Word & Mask)
      It->Index = Skip;
    else if (P->DrawsOpaque(PointerColor(P, It->Color)))
      Word |= Mask;
  }
  // The remaining pointers are drawn in their original order.
  for (const TPointerDraw& D : Draws)
    if (D.Index != Skip) DrawPointer(D.X, D.Y, D.Color, D.Index);
}

// Draws the whole series again in the copy's colour, shifted by the copy's size, by moving the
// axes' pixel ends. DrawAllValues passes Sign 1 for the shadow and -1 for the emboss. Pointers and
// the line pen are hidden, and per-line colours are off, while it draws; everything is put back
// when the scope ends.
void TCustomSeries::DrawCopy(TZelShadow* Copy, std::int32_t Sign) {
  if (!Copy || !Copy->GetVisible() || Copy->GetSize() == 0) return;
  const TAlphaColor SavedColor = FColor, SavedInternal = ISeriesColor;
  const bool SavedEachLine = FColorEachLine;
  const bool SavedPointer = FPointer->GetVisible();
  const bool SavedPen = FPen->GetVisible();
  TChartAxis* H = FGetHorizAxis;
  TChartAxis* V = FGetVertAxis;
  const std::int32_t DH = Sign * Copy->GetHorizSize(), DV = Sign * Copy->GetVertSize();
  FColor = Copy->GetColor();
  ISeriesColor = FColor;
  FColorEachLine = false;
  FPointer->SetVisible(false);
  SetPenVisibleQuiet(FPen, false);
  if (H) H->IStartPos += DH, H->IEndPos += DH;
  if (V) V->IStartPos += DV, V->IEndPos += DV;
  TRestoreOnExit Restore([&] {
    if (H) H->IStartPos -= DH, H->IEndPos -= DH;
    if (V) V->IStartPos -= DV, V->IEndPos -= DV;
    FColor = SavedColor;
    ISeriesColor = SavedInternal;
    FColorEachLine = SavedEachLine;
    FPointer->SetVisible(SavedPointer);
    SetPenVisibleQuiet(FPen, SavedPen);
  });
  RunPointLoop();
}

void TCustomSeries::DrawOutlinePoints() {
  TOwned<TZelPen> SavedPen(new TZelPen());
  SavedPen->Assign(FPen);
  SavedPen->SetColor(FPen->GetColor());
  const TAlphaColor SavedColor = FColor, SavedInternal = ISeriesColor;
  const TNotifyEvent Saved = FPen->GetOnChange();
  const float LineWidth = FPen->GetVisible() ? FPen->GetWidth() : 1.0f;
  FPen->SetOnChange(nullptr);
  TRestoreOnExit Restore([&] {
    FPen->Assign(SavedPen.get());
    FPen->SetColor(SavedPen->GetColor());
    FPen->SetOnChange(Saved);
    FColor = SavedColor;
    ISeriesColor = SavedInternal;
  });
  FColor = FOutLine->GetColor();
  ISeriesColor = FColor;
  FPen->Assign(FOutLine);
  FPen->SetColor(FOutLine->GetColor());
  FPen->SetWidth(2 * FOutLine->GetWidth() + LineWidth);
  RunPointLoop();
}

void TCustomSeries::DrawAllValues() {
  if (!FParent || !FParent->GetCanvas()) return;
  // Segments whose box misses this rectangle are not drawn (DrawPoint).
  IClientRect = FParent->GetChartBounds();
  TChartAxes* Axes = FParent->GetAxes();
  const bool OldFast = Axes && Axes->GetFastCalc();
  // A chart that draws the points itself gets exact positions.
  const bool SetFast = Axes && FDrawLine && !FParent->OnDrawValue && !OldFast;
  if (SetFast) Axes->SetFastCalc(true);
  TRestoreOnExit Restore([&] {
    if (SetFast) Axes->SetFastCalc(OldFast);
  });
  // Template blocks have no drawing of their own: the series draws itself.
  HasTemplate = false;
  // Order matters: first the shadow and emboss copies, then the outline, then the series itself,
  // each drawn over the one before.
  DrawCopy(FShadow, 1);
  DrawCopy(FEmboss, -1);
  if (FOutLine && FOutLine->GetVisible())
    if (!DoDrawAll(FOutLine, FOutLine->GetColor(), false)) DrawOutlinePoints();
  // A 2D line with a hidden pen has its pen shown, since the line is all this series draws.
  if (!Is3D() && FDrawLine && !FPen->GetVisible() && !FDrawArea) FPen->Show();
  if (!DoDrawAll(FPen, GetSeriesColor(), true)) {
    // The point loop starts with the canvas brush taken from the series brush.
    FParent->GetCanvas()->AssignBrush(GetBrush(), GetBrush()->GetColor(), GetBrush()->GetBackColor());
    RunPointLoop();
  }
}

bool TCustomSeries::DoDrawAll(TZelPen* APen, TAlphaColor AColor, bool Main) {
  // Draws the visible points in one call when nothing needs the point loop: a polyline or curve
  // for a line, a polygon or closed curve for an area. It returns false, leaving the drawing to
  // the point loop, for colours per point and per line together, the segments draw style, 3D,
  // fewer than two points, or any point that is not finite.
  if ((FColorEachPoint && FColorEachLine) || !(FDrawArea || FDrawLine) ||
      FDrawStyle == TCustomSeriesDrawStyle::dsSegments || Is3D())
    return false;
  if (FFirstVisibleIndex < 0 || FLastVisibleIndex < 0) return false;
  // The points in index order, from the one before the visible range.
  const std::int32_t First = FFirstVisibleIndex > 0 ? FFirstVisibleIndex - 1 : FFirstVisibleIndex;
  std::int32_t Last = std::min(FLastVisibleIndex, Count() - 1);
  // With DisplayLast below 1 only that share of the points is drawn: 0.5 of 100 points ends at
  // index 50.
  if (DisplayLast < 1) Last = std::max(First, std::min(Count() - 1, static_cast<std::int32_t>(DisplayLast * Count())));
  if (Last - First < 1) return false;
  TCanvas3D* Canvas = FParent->GetCanvas();
  std::vector<TPointF> P;
  // Stairs add a corner after every point but the last: at the next point's X and this point's Y,
  // or, with inverted stairs, at this point's X and the next point's Y.
  P.reserve(static_cast<std::size_t>(Last - First + 1) * (FStairs ? 2 : 1));
  for (std::int32_t I = First; I <= Last; ++I) {
    // A point that cannot be placed is drawn by the point loop, as its null rule says.
    if (!IsFinitePoint(I)) return false;
    const std::int32_t X = CalcXPos(I), Y = CalcYPos(I);
    P.push_back(Pt(X, Y));
    if (FStairs && I < Last) {
      const std::int32_t NX = CalcXPos(I + 1), NY = CalcYPos(I + 1);
      P.push_back(FInvertedStairs ? Pt(X, NY) : Pt(NX, Y));
    }
  }
  auto Pointers = [&](bool Behind) {
    // Only the main pass draws pointers, and only on the side PointerBehind asks for.
    if (!Main || !FPointer->GetVisible() || FPointerBehind != Behind) return;
    // One after another with nothing between: gathered where a later one may hide an earlier.
    std::vector<TPointerDraw> Draws;
    const bool Merge = CanMergePointers(false);
    {
      IGatherPointers = Merge ? &Draws : nullptr;
      TRestoreOnExit Stop([this] { IGatherPointers = nullptr; });
      // Pointers start at the first visible point, not at the extra point before it.
      for (std::int32_t I = std::max(FFirstVisibleIndex, 0); I <= Last; ++I)
        if (!IsNull(I) || (FTreatNulls == TTreatNullsStyle::tnIgnore && IsFinitePoint(I)))
          PointerAt(CalcXPos(I), CalcYPos(I), GetValueColor(I), I);
    }
    if (Merge) DrawGatheredPointers(Draws);
  };
  TBlendingScope Blending(Canvas, TRectF(), static_cast<std::int8_t>(FTransparency), FTransparency != 0);
  Pointers(true);
  const int High = static_cast<int>(P.size()) - 1;
  if (FDrawArea) {
    // The area closes down to the origin of the last point, used at both ends.
    const std::int32_t Origin = GetOriginPos(Last);
    Canvas->AssignVisiblePenColor(APen, APen->GetColor());
    Canvas->AssignBrush(GetBrush(), GetSeriesColor(), GetBrush()->GetBackColor());
    const TPointF FirstP = P.front(), LastP = P.back();
    std::vector<TPointF> Poly = P;
    if (YMandatory) {
      Poly.push_back(TPointF(LastP.X, static_cast<float>(Origin)));
      Poly.push_back(TPointF(FirstP.X, static_cast<float>(Origin)));
    } else {
      Poly.push_back(TPointF(static_cast<float>(Origin), LastP.Y));
      Poly.push_back(TPointF(static_cast<float>(Origin), FirstP.Y));
    }
    if (FDrawStyle == TCustomSeriesDrawStyle::dsAll) {
      Canvas->PolygonWithZ(Poly.data(), static_cast<int>(Poly.size()) - 1, StartZ);
    } else {
      TOwned<TZelBasePath> Path(Canvas->CreatePath());
      // A curved area follows the points with a curve, then closes along the origin.
      Path->Curve(P.data(), High, 0.5f, false);
      Path->LineTo(Poly[Poly.size() - 2]);
      Path->LineTo(Poly.back());
      Path->Close();
      Path->Draw(Canvas);
    }
    if (FAreaLinesPen->GetVisible()) {
      Canvas->AssignVisiblePenColor(FAreaLinesPen, FAreaLinesPen->GetColor());
      // The area lines go from the origin to every point after the first.
      for (std::size_t K = 1; K < P.size(); ++K) {
        if (YMandatory)
          Canvas->VertLine3D(P[K].X, static_cast<float>(Origin), P[K].Y, static_cast<float>(StartZ));
        else
          Canvas->HorizLine3D(static_cast<float>(Origin), P[K].X, P[K].Y, static_cast<float>(StartZ));
      }
    }
  } else {
    Canvas->AssignVisiblePenColor(APen, AColor);
    if (FDrawStyle == TCustomSeriesDrawStyle::dsAll) {
      static_cast<TZelCanvas*>(Canvas)->Polyline(P.data(), High);
    } else {
      Canvas->GetBrush()->SetKind(TBrushKind::None);
      Canvas->Curve(P.data(), High, 0.5f, false, 0);
    }
    // A line whose points all lie on one pixel draws no stroke: it shows as a dot.
    if (!FPointer->GetVisible() && std::all_of(P.begin(), P.end(), [&P](const TPointF& Q) { return Q == P.front(); }))
      DrawLineDot(static_cast<std::int32_t>(P.front().X), static_cast<std::int32_t>(P.front().Y), StartZ);
  }
  Pointers(false);
  return true;
}

// Legend

namespace {
// The symbol settings of the legend of Panel, when Panel is a chart with a legend.
TLegendSymbol* LegendSymbolOf(TCustomZelPanel* Panel) {
  auto* Chart = dynamic_cast<TCustomChart*>(Panel);
  TChartLegend* Legend = Chart ? Chart->GetLegend() : nullptr;
  return Legend ? Legend->GetSymbol() : nullptr;
}
}  // namespace

// Draws the legend's line symbol: a horizontal line through the middle of the rectangle, or a
// rectangle when Form3D is set. A pen of colour 0xFF000000 gives way to the item's colour.
void TCustomSeries::DrawLegendLine(std::int32_t ValueIndex, const TRectF& Rect, TAlphaColor Color, bool Form3D) {
  TCanvas3D* Canvas = FParent->GetCanvas();
  TBlendingScope Blending(Canvas, Rect, static_cast<std::int8_t>(FTransparency), FTransparency != 0);
  // A legend symbol with a pen of its own keeps it (the legend put it on the canvas).
  const TLegendSymbol* Symbol = LegendSymbolOf(FParent);
  if (!PrepareHoverPen(ValueIndex) && (!Symbol || Symbol->GetDefaultPen()))
    LinePrepareCanvas(Canvas, FPen->GetColor() == 0xFF000000 ? Color : FPen->GetColor());
  // The pen is kept to half the rectangle's height, so it stays inside: a height of 10 caps it at
  // 5.
  const float Cap = static_cast<float>(Round((Rect.Bottom - Rect.Top) * 0.5));
  if (Canvas->GetPen()->GetWidth() > Cap) Canvas->GetPen()->SetWidth(Cap);
  if (Form3D)
    Canvas->Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  else
    Canvas->DoHorizLine(Rect.Left, Rect.Right, static_cast<float>(Trunc((Rect.Top + Rect.Bottom) / 2)));
}

void TCustomSeries::DrawLegendPointer(std::int32_t ValueIndex, const TRectF& Rect, TAlphaColor Color) {
  // ValueIndex -1 is the whole series' entry: the shared pointer, with no style event. With the
  // event, a point's entry uses the item's own colour.
  TSeriesPointer* P = ValueIndex == -1 ? FPointer : FPointer->InternalGet(ValueIndex);
  TSeriesPointerStyle Style = P->GetStyle();
  if (OnGetPointerStyle && ValueIndex != -1) {
    Style = OnGetPointerStyle(this, ValueIndex);
    Color = P->GetColor();
  }
  if (Style == TSeriesPointerStyle::psVisual) return;
  ZelPointerDrawLegend(P, Color, Rect, FPen->GetVisible(), Style);
}

void TCustomSeries::DrawLegendShape(std::int32_t ValueIndex, const TRectF& Rect) {
  if (!FParent || !FParent->GetCanvas()) return;
  // Visible pointers give a line (when drawn) with the pointer behind or in front of it. A bare
  // line gives a line, as a rectangle in 3D. Anything else gives the base symbol.
  const TAlphaColor Color = ValueIndex == -1 ? GetSeriesColor() : LegendItemColor(ValueIndex);
  TSeriesPointer* P = ValueIndex == -1 ? FPointer : FPointer->InternalGet(ValueIndex);
  if (P->GetVisible()) {
    if (FPointerBehind) DrawLegendPointer(ValueIndex, Rect, Color);
    if (FDrawLine) DrawLegendLine(ValueIndex, Rect, Color, false);
    if (!FPointerBehind) DrawLegendPointer(ValueIndex, Rect, Color);
  } else if (FDrawLine && !FDrawArea) {
    DrawLegendLine(ValueIndex, Rect, Color, Is3D());
  } else {
    PrepareHoverPen(ValueIndex);
    TCustomLineSeries::DrawLegendShape(ValueIndex, Rect);
  }
}

void ZelPointerLegendSizes(TSeriesPointer* Pointer, const TRectF& Rect, bool DrawPen, bool Continuous,
                           std::int32_t& H, std::int32_t& V) {
  // Gives the half sizes of a legend pointer: half the rectangle (one more without a pen), less
  // half the shadow, kept to the pointer's proportions unless the symbol is continuous, and never
  // above the pointer's own sizes. Example: a 20 by 10 rectangle with a pen and a 4 by 4 pointer
  // give 10 and 5, then H = min(10, 5) = 5 by the ratio 1, and both end at 4.
  const std::int32_t L = Round(Rect.Left), T = Round(Rect.Top), R = Round(Rect.Right), B = Round(Rect.Bottom);
  const std::int32_t W = R - L, Ht = B - T;
  if (DrawPen) {
    H = W / 2;
    V = Ht / 2;
  } else {
    H = W / 2 + 1;
    V = Ht / 2 + 1;
  }
  if (TZelShadow* S = Pointer->ExistingShadow(); S && S->GetVisible()) H -= S->GetHorizSize() / 2;
  const std::int32_t HS = Pointer->GetHorizSize(), VS = Pointer->GetVertSize();
  if (!Continuous) {
    // The pointer's own proportions.
    const double Ratio = HS == 0 ? 1.0 : double(VS) / double(HS);
    if (V * Ratio > H)
      V = std::min(V, Round(H * Ratio));
    else
      H = std::min(H, Round(V / Ratio));
  }
  H = std::min(H, HS);
  V = std::min(V, VS);
}

void ZelPointerDrawLegend(TSeriesPointer* Pointer, TAlphaColor AColor, const TRectF& Rect, bool DrawPen,
                          TSeriesPointerStyle AStyle) {
  // A legend symbol with a pen of its own replaces the pointer's pen, and a pen wider than half
  // the rectangle is narrowed. The pointer is drawn in pixel units at the rectangle's centre,
  // moved left by half its shadow, and its units are put back after.
  if (!Pointer || !Pointer->GetParent()) return;
  TCanvas3D* Canvas = Pointer->GetParent()->GetCanvas();
  if (!Canvas) return;
  Pointer->PrepareCanvas(Canvas, AColor);
  std::int32_t PenWidth = Pointer->GetPen()->GetVisible() ? Round(Pointer->GetPen()->GetWidth()) : 0;
  TLegendSymbol* Symbol = LegendSymbolOf(Pointer->GetParent());
  if (Symbol && !Symbol->GetDefaultPen()) {
    TZelPen* Pen = Symbol->GetPen();
    Canvas->AssignVisiblePen(Pen);
    DrawPen = Pen->GetVisible();
    PenWidth = DrawPen ? Round(Pen->GetWidth()) : 0;
  }
  const std::int32_t L = Round(Rect.Left), T = Round(Rect.Top), R = Round(Rect.Right), B = Round(Rect.Bottom);
  if (DrawPen && (R - L < 2 * PenWidth || B - T < 2 * PenWidth))
    Canvas->GetPen()->SetWidth(static_cast<float>(std::min(R - L, B - T) / 2));
  std::int32_t H, V;
  ZelPointerLegendSizes(Pointer, Rect, DrawPen, Symbol && Symbol->GetContinuous(), H, V);
  std::int32_t CX = (L + R) / 2;
  if (TZelShadow* S = Pointer->ExistingShadow(); S && S->GetVisible()) CX -= S->GetHorizSize() / 2;
  const TPointerSizeUnits Units = Pointer->GetSizeUnits();
  Pointer->SetSizeUnits(TPointerSizeUnits::suPixels);
  TRestoreOnExit RestoreUnits([&] { Pointer->SetSizeUnits(Units); });
  Pointer->DrawPointer(Canvas, false, CX, (T + B) / 2, H, V, AColor, AStyle);
}

void TCustomSeries::DrawMark(std::int32_t ValueIndex, const String& St, TSeriesMarkPosition* APosition) {
  // Marks take the series' front depth StartZ, and only a vertical series applies the arrow length
  // to the position.
  if (FMarks) {
    FMarks->SetZPosition(StartZ);
    if (YMandatory) FMarks->ApplyArrowLength(APosition);
  }
  TCustomLineSeries::DrawMark(ValueIndex, St, APosition);
}

// Mouse

bool TCustomSeries::RaiseClicked() {
  // A click also counts when pointers are visible and have a click event.
  return TCustomLineSeries::RaiseClicked() || (FPointer->GetVisible() && bool(OnClickPointer));
}

void TCustomSeries::MouseDown(std::int32_t ValueIndex, TMouseButton Button, TShiftState Shift, std::int32_t X,
                              std::int32_t Y) {
  TCustomLineSeries::MouseDown(ValueIndex, Button, Shift, X, Y);
  // After the base handling, OnClickPointer fires when the click lands on the point's pointer,
  // unless the parent cancelled the mouse.
  if (!OnClickPointer || ValueIndex < 0 || ValueIndex >= Count() || !FPointer->GetVisible()) return;
  if (FParent && FParent->GetCancelMouse()) return;
  if (ClickedPointer(ValueIndex, CalcXPos(ValueIndex), CalcYPos(ValueIndex), X, Y)) OnClickPointer(this, ValueIndex, X, Y);
}

bool TCustomSeries::ClickedPointer(std::int32_t ValueIndex, std::int32_t X, std::int32_t Y) {
  if (ValueIndex < 0 || ValueIndex >= Count()) return false;
  return ClickedPointer(ValueIndex, CalcXPos(ValueIndex), CalcYPos(ValueIndex), X, Y);
}

bool TCustomSeries::ClickedPointer(std::int32_t ValueIndex, std::int32_t PointX, std::int32_t PointY,
                                   std::int32_t MouseX, std::int32_t MouseY) {
  // A hit means the mouse is closer than the pointer's half size plus the tolerance on both axes.
  // Example: half size 4 with tolerance 2 hits a mouse 5 pixels off but not one 6 pixels off.
  if (DoGetPointerStyle(ValueIndex) == TSeriesPointerStyle::psNothing) return false;
  PreparePointer(ValueIndex);
  int H = 0, V = 0;
  FPointer->CalcSize(H, V);
  // (Widened: a program may give any half size and tolerance.)
  const std::int64_t DX = std::abs(std::int64_t(PointX) - MouseX), DY = std::abs(std::int64_t(PointY) - MouseY);
  return DX < std::int64_t(H) + FClickTolerance && DY < std::int64_t(V) + FClickTolerance;
}

std::int32_t TCustomSeries::Clicked(std::int32_t X, std::int32_t Y) {
  // Returns the index hit at (X, Y), or -1, after the point is mapped into the series' depth
  // plane. Points are visited in drawing order within the range ClickRange narrows. A pointer, or
  // the exact pixel, returns the point itself; a segment, stair or area piece returns the point it
  // starts from.
  if (FParent && FParent->GetCanvas()) FParent->GetCanvas()->Calculate2DPosition(X, Y, StartZ);
  if (FFirstVisibleIndex < 0 || FLastVisibleIndex < 0) return -1;
  const TPointF M = Pt(X, Y);
  // With clickable lines the point before the visible range is included, for the segment coming
  // in.
  std::int32_t First = FClickableLine ? std::max(FFirstVisibleIndex - 1, 0) : FFirstVisibleIndex;
  std::int32_t Last = std::min(FLastVisibleIndex, Count() - 1);
  TChartAxis* PosAxis = YMandatory ? FGetHorizAxis : FGetVertAxis;
  const bool Down = PosAxis && PosAxis->GetInverted();
  const bool Is3DView = Is3D();
  const std::int32_t W3 = FParent ? FParent->GetSeriesWidth3D() : 0, H3 = FParent ? FParent->GetSeriesHeight3D() : 0;
  ClickRange(X, Is3DView ? W3 : 0, First, Last);
  TPointF Prev(0, 0);
  std::int32_t PrevIndex = -1;
  // Steps and area pieces are those drawn between the lower point (A) and the upper one (B) of
  // each pair, whichever way the walk goes.
  auto SegmentHit = [&](const TPointF& P) {
    // In 3D a segment is the band between it and its copy shifted by the depth.
    if (Is3DView) {
      const TPointF Q[4] = {P, TPointF(P.X + W3, P.Y - H3), TPointF(Prev.X + W3, Prev.Y - H3), Prev};
      return PointInPolygon(M, Q, 3);
    }
    if (FStairs) {
      const TPointF& A = Down ? P : Prev;
      const TPointF& B = Down ? Prev : P;
      const TPointF Corner = FInvertedStairs ? TPointF(A.X, B.Y) : TPointF(B.X, A.Y);
      return PointInLine(M, A, Corner, FClickTolerance) || PointInLine(M, Corner, B, FClickTolerance);
    }
    return PointInLine(M, P, Prev, FClickTolerance);
  };
  auto AreaPieceHit = [&](std::int32_t Lower, const TPointF& Lo, std::int32_t Upper, const TPointF& Up) {
    const float OI = static_cast<float>(GetOriginPos(Upper)), OP = static_cast<float>(GetOriginPos(Lower));
    TPointF Q[4];
    if (YMandatory) {
      float TopPrev = Lo.Y, TopCur = Up.Y, BotPrev = OP, BotCur = OI;
      if (FStairs) {
        TopPrev = TopCur = FInvertedStairs ? Up.Y : Lo.Y;
        BotPrev = BotCur = FInvertedStairs ? OI : OP;
      }
      Q[0] = TPointF(Lo.X, TopPrev);
      Q[1] = TPointF(Up.X, TopCur);
      Q[2] = TPointF(Up.X, BotCur);
      Q[3] = TPointF(Lo.X, BotPrev);
    } else {
      float OutPrev = Lo.X, OutCur = Up.X;
      if (FStairs) OutPrev = OutCur = FInvertedStairs ? Up.X : Lo.X;
      Q[0] = TPointF(OutPrev, Lo.Y);
      Q[1] = TPointF(OutCur, Up.Y);
      Q[2] = TPointF(OI, Up.Y);
      Q[3] = TPointF(OP, Lo.Y);
    }
    return PointInPolygon(M, Q, 3);
  };
  auto Visit = [&](std::int32_t I) -> std::int32_t {
    ++IClickVisits;
    if (!DrawnAt(I)) {
      // Drawn nowhere: neither it nor a segment to it is hit. Where nulls leave a gap no segment
      // joins over it either.
      if (TreatNullsOf(I) == TTreatNullsStyle::tnDontPaint) PrevIndex = -1;
      return -1;
    }
    const TPointF P = Pt(CalcXPos(I), CalcYPos(I));
    if ((FPointer->GetVisible() && ClickedPointer(I, static_cast<std::int32_t>(P.X), static_cast<std::int32_t>(P.Y), X, Y)) ||
        (P.X == M.X && P.Y == M.Y))
      return I;
    if (PrevIndex >= 0 && FClickableLine &&
        (SegmentHit(P) ||
         (FDrawArea && (Down ? AreaPieceHit(I, P, PrevIndex, Prev) : AreaPieceHit(PrevIndex, Prev, I, P)))))
      return PrevIndex;
    Prev = P;
    PrevIndex = I;
    return -1;
  };
  if (!Down) {
    for (std::int32_t I = First; I <= Last; ++I)
      if (const std::int32_t R = Visit(I); R != -1) return R;
  } else {
    for (std::int32_t I = Last; I >= First; --I)
      if (const std::int32_t R = Visit(I); R != -1) return R;
  }
  return -1;
}

void TCustomSeries::ClickRange(std::int32_t X, std::int32_t Shift3D, std::int32_t& First,
                               std::int32_t& Last) {
  // With X values ascending (finite) on a linear horizontal axis the pixel columns are monotonic in
  // the index: a point is hit only within its pointer's half size plus the tolerance of its column,
  // a segment or area piece only within the tolerance plus one pixel of its ends' columns (shifted
  // by the depth in 3D). The points wholly on one side of that band cannot be hit; the point just
  // outside each end stays, for the segment that crosses into the band.
  if (!YMandatory || !FGetHorizAxis || FGetHorizAxis->GetLogarithmic() || Last - First < 8) return;
  if (FX->GetOrder() != TChartListOrder::loAscending || !FX->IsAscendingFinite()) return;
  int H = 0, V = 0;
  FPointer->CalcSize(H, V);
  // Example: half size 4, tolerance 2 and no 3D give a band of 8, so a click at column 300 keeps
  // the points whose columns lie in 292 .. 308.
  const std::int64_t Band = std::int64_t(std::max(std::abs(H), 1)) +
                            std::max<std::int32_t>(FClickTolerance, 0) +
                            std::abs(std::int64_t(Shift3D)) + 2;
  const std::int64_t Lo = std::int64_t(X) - Band, Hi = std::int64_t(X) + Band;
  const bool Increasing = !FGetHorizAxis->GetInverted();
  NarrowToPixelBand(First, Last, Lo, Hi, Increasing, [this](std::int32_t I) { return CalcXPos(I); });
  ClickFromDrawnPoint(FClickableLine ? std::max(FFirstVisibleIndex - 1, 0) : FFirstVisibleIndex, First);
}

// Margins and visible range

std::int32_t TCustomSeries::CalcMarkLength() {
  // Marks reach their callout's length plus its distance; without marks the length is 0.
  if (!FMarks) return 0;
  TMarksCallout* C = FMarks->GetCallout();
  return C->GetLength() + C->GetDistance();
}

void TCustomSeries::InternalCalcMargin(bool MarkSide, bool Horizontal, std::int32_t& A, std::int32_t& B) {
  // Margins come from the pointers: horizontally, with per-point items, the first point's item
  // sets the left side and the last point's item the right. InflateMargins widens them by the
  // pens, and visible marks widen the value side (A for a vertical series, B for a horizontal
  // one).
  int IA = A, IB = B;
  if (!Horizontal) {
    FPointer->CalcVerticalMargins(IA, IB);
  } else if (Count() > 0 && FPointer->Count() > 0) {
    int Dummy = 0;
    FPointer->InternalGet(0)->CalcHorizMargins(IA, Dummy);
    Dummy = 0;
    FPointer->InternalGet(Count() - 1)->CalcHorizMargins(Dummy, IB);
  } else {
    FPointer->CalcHorizMargins(IA, IB);
  }
  A = IA;
  B = IB;
  if (FInflateMargins) {
    if (FDrawLine) {
      const std::int32_t T = PenTerm(FPen, FStairs);
      A = std::max(A, T);
      B = std::max(B, T);
      if (FOutLine && FOutLine->GetVisible()) {
        const std::int32_t O = Round(FOutLine->GetWidth());
        A = std::max(A, O);
        B = std::max(B, O);
      }
    }
    if (FDrawArea && FPen->GetVisible()) {
      const std::int32_t T = PenTerm(FPen, FStairs);
      A = std::max(A, T);
      B = std::max(B, T);
    }
  }
  if (MarkSide && FMarks && FMarks->GetVisible()) {
    const std::int32_t L = CalcMarkLength();
    if (YMandatory)
      A = std::max(A, L);
    else
      B = std::max(B, L);
  }
}

void TCustomSeries::CalcHorizMargins(std::int32_t& LeftMargin, std::int32_t& RightMargin) {
  TCustomLineSeries::CalcHorizMargins(LeftMargin, RightMargin);
  // Marks count on the value axis' side: the vertical margins of a vertical series.
  InternalCalcMargin(!YMandatory, true, LeftMargin, RightMargin);
}

void TCustomSeries::CalcVerticalMargins(std::int32_t& TopMargin, std::int32_t& BottomMargin) {
  TCustomLineSeries::CalcVerticalMargins(TopMargin, BottomMargin);
  InternalCalcMargin(YMandatory, false, TopMargin, BottomMargin);
  // The 3D line height adds to the bottom margin.
  if (Is3D() && FLineHeight > 0 && !FDrawArea && FInflateMargins) BottomMargin = std::max(BottomMargin, FLineHeight);
}

bool TCustomSeries::IsPointInChartRect(std::int32_t ValueIndex) {
  if (!FParent) return false;
  // Tests whether the shared pointer's box around the point touches the chart rectangle.
  const float X = static_cast<float>(CalcXPos(ValueIndex)), Y = static_cast<float>(CalcYPos(ValueIndex));
  const float H = static_cast<float>(FPointer->GetHorizSize()), V = static_cast<float>(FPointer->GetVertSize());
  return ZelRectIntersects(TRectF(X - H, Y - V, X + H, Y + V), FParent->GetChartRect());
}

float TCustomSeries::PointReach() {
  // Gives how many pixels around a point its drawing can reach: the widest pen (at least 1) plus
  // 2, or, with pointers, twice their largest size plus their pen width plus 2. Example: a pen of
  // 3 and a pointer of size 4 with a pen of 1 give max(3, 9) + 2 = 11. The result is -1 when these
  // settings cannot tell the reach.
  float Reach = std::max({FPen->GetWidth(), FAreaLinesPen->GetWidth(), 1.0f});
  if (FPointer->GetVisible()) {
    // Pointers of their own per point, a style or shadow chosen while drawing, or sizes in axis
    // units reach where only the drawing knows.
    if (FPointer->Count() > 0 || OnGetPointerStyle || FPointer->ExistingShadow() ||
        FPointer->GetSizeUnits() != TPointerSizeUnits::suPixels)
      return -1;
    const float Size = std::max({static_cast<float>(FPointer->GetHorizSize()),
                                 static_cast<float>(FPointer->GetVertSize()), std::fabs(FPointer->GetSizeFloat())});
    Reach = std::max(Reach, 2 * Size + FPointer->GetPen()->GetWidth());
  }
  return Reach + 2;
}

void TCustomSeries::CalcFirstLastVisibleIndex() {
  TCustomLineSeries::CalcFirstLastVisibleIndex();
  // Widens the base's range outward while the neighbours' pointers still touch the chart
  // rectangle, then over points at the same position as the range's ends.
  if (FFirstVisibleIndex < 0 || FLastVisibleIndex < 0) return;
  const std::int32_t N = Count();
  const double* Pos = NotMandatoryValueList->Value.Data();
  while (FLastVisibleIndex < N - 1 && IsPointInChartRect(FLastVisibleIndex + 1)) ++FLastVisibleIndex;
  while (FLastVisibleIndex < N - 1 && Pos[FLastVisibleIndex + 1] == Pos[FLastVisibleIndex]) ++FLastVisibleIndex;
  while (FFirstVisibleIndex > 0 && IsPointInChartRect(FFirstVisibleIndex - 1)) --FFirstVisibleIndex;
  while (FFirstVisibleIndex > 0 && Pos[FFirstVisibleIndex - 1] == Pos[FFirstVisibleIndex]) --FFirstVisibleIndex;
  // A line or an area goes on from the last point inside to the next one drawn beyond the end
  // (the range may stop short of it where the series does not draw between points).
  if ((FDrawLine || FDrawArea) && !DrawBetweenPoints && FLastVisibleIndex < N - 1 &&
      NotMandatoryValueList->GetOrder() != TChartListOrder::loNone) {
    // Example: the range ends at 40, and points 41 and 42 are null where nulls leave gaps. The
    // range takes 41, then runs on to 43, the next point drawn.
    ++FLastVisibleIndex;
    while (FLastVisibleIndex < N - 1 && !DrawnAt(FLastVisibleIndex)) ++FLastVisibleIndex;
  }
}

// ---------------------------------------------------------------------------------------------
// Published properties

ZEL_BEGIN_PUBLISHED(TCustomSeries)
  P::Prop("ClickableLine", &Self::GetClickableLine, &Self::SetClickableLine, Default(true)),
  P::Prop("ClickTolerance", &Self::GetClickTolerance, &Self::SetClickTolerance, Default(0)),
  P::Prop("ColorEachLine", &Self::GetColorEachLine, &Self::SetColorEachLine, Default(true)),
  P::Prop("Dark3D", &Self::GetDark3D, &Self::SetDark3D, Default(true)),
  P::Prop("DrawStyle", &Self::GetDrawStyle, &Self::SetDrawStyle, Default(TCustomSeriesDrawStyle::dsSegments)),
  P::Prop("InflateMargins", &Self::GetInflateMargins, &Self::SetInflateMargins, Default(true)),
  P::Prop("InvertedStairs", &Self::GetInvertedStairs, &Self::SetInvertedStairs, Default(false)),
  P::Obj("Pointer", &Self::GetPointer),
  P::Prop("PointerBehind", &Self::GetPointerBehind, &Self::SetPointerBehind, Default(false)),
  P::Prop("Stairs", &Self::GetStairs, &Self::SetStairs, Default(false)),
  P::Event("OnClickPointer", &Self::OnClickPointer),
  P::Event("OnGetPointerStyle", &Self::OnGetPointerStyle),
ZEL_END_PUBLISHED

}  // namespace zel
