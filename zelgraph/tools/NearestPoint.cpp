/*
 * Finds the series point nearest the mouse and marks it on the chart while the mouse moves. It
 * draws a marker shape and an optional line from the mouse to that point, and can show a marks
 * hint for it. On each move, GetNearestPoint picks the index, which is kept in Point along with
 * the mouse position in IMouse. PaintHint draws from those two values. When the canvas can draw in
 * XOR mode, the old drawing is painted a second time to erase it before the values change.
 * Otherwise a full repaint is requested and PaintHint runs again at tdePaintDone.
 */
#include "zelgraph/tools/NearestPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Math.h"
#include "platform/SysUtils.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/CanvasScopes.h"
#include "zelgraph/canvas/Geometry.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/ValueList.h"
#include "zelgraph/procs/Procs.h"
#include "zelgraph/tools/Cursor.h"
#include "zelgraph/tools/ToolTexts.h"

namespace zel {

namespace {

// The depth pixel of a point's "Z" value, when the series has such values.
bool PointDepth(TChartSeries* S, std::int32_t Index, std::int32_t& Z) {
  // Returns false without touching Z when there is no chart, no depth axis, no Z list, or Index
  // lies past that list, so callers keep their own default depth.
  if (!S->GetParentChart() || !S->GetParentChart()->GetDepthAxis()) return false;
  TChartValueList* L = S->GetZValueList();
  if (!L || Index >= L->GetCount()) return false;
  Z = S->GetParentChart()->GetDepthAxis()->CalcPosValue(L->Value[Index]);
  return true;
}

}  // namespace

ZEL_DEFINE_COMPONENT_CLASS(TNearestTool, TZelCustomToolSeries)

TNearestTool::TNearestTool(TComponent* AOwner) : TZelCustomToolSeries(AOwner) {
  FLinePen = CreateChartPen();
  GetBrush()->InitKind(TBrushKind::None);
  FPen->InitStyle(TPenStyle::psDot);
  FPen->InitColor(0xFFFFFFFF);
  FPen->InitWidth(3);
}

TNearestTool::~TNearestTool() { FreeAndNil(FLinePen); }

// The line pen's colour is set explicitly after Assign, both here and in SetLinePen, so that the
// copy ends with the source's colour.
void TNearestTool::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TNearestTool*>(Source)) {
    FDistance = S->FDistance;
    FFullRepaint = S->FFullRepaint;
    FHint = S->FHint;
    FHintStyle = S->FHintStyle;
    FLinePen->Assign(S->FLinePen);
    FLinePen->SetColor(S->FLinePen->GetColor());
    FSize = S->FSize;
    FStyle = S->FStyle;
  }
  TZelCustomToolSeries::Assign(Source);
}

String TNearestTool::Description() const { return ZelMsg_NearestTool; }

String TNearestTool::LongDescription() const { return ZelMsg_NearestToolDesc; }

bool TNearestTool::GetDrawLine() const { return FLinePen->GetVisible(); }
void TNearestTool::SetDrawLine(bool Value) { FLinePen->SetVisible(Value); }

// nullptr and the tool's own line pen are ignored; any other pen is copied, so the tool keeps its
// own pen object.
void TNearestTool::SetLinePen(TZelPen* Value) {
  if (!Value || Value == FLinePen) return;
  FLinePen->Assign(Value);
  FLinePen->SetColor(Value->GetColor());
}

void TNearestTool::SetStyle(TNearestToolStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Repaint();
}

std::int32_t TNearestTool::GetNearestPoint(TChartSeries* Series, std::int32_t X, std::int32_t Y,
                                           std::int32_t MaxDistance) {
  return GetNearestPoint(Series, X, Y, false, MaxDistance);
}

std::int32_t TNearestTool::GetNearestPoint(TChartSeries* Series, std::int32_t X, std::int32_t Y, bool IncludeNulls,
                                           std::int32_t MaxDistance) {
  if (!Series || !Series->GetParentChart()) return -1;
  // A hit on the series' own shape wins outright, even when it lies outside MaxDistance.
  const std::int32_t Hit = Series->Clicked(X, Y);
  if (Hit != -1) return Hit;
  std::int32_t First = 0, Last = -1;
  if (!ZelGetFirstLastSeries(Series, First, Last)) return -1;
  TCustomAxisPanel* Chart = Series->GetParentChart();
  TCanvas3D* C = Chart->GetCanvas();
  const TRectF& ChartRect = Chart->GetChartRect();
  std::int32_t Result = -1;
  // Starting the best distance at 10000 means a point that far or farther is never returned.
  std::int32_t Best = 10000;
  // The nearest point: the smallest distance, on equal distances the lowest index. A point that
  // cannot be placed is never the nearest, nulls included or not.
  auto Consider = [&](std::int32_t I) {
    ++NearestVisits;
    // NearestVisits counts every index examined, including those rejected right here.
    if (!Series->IsFinitePoint(I) || (!IncludeNulls && Series->IsNull(I))) return;
    std::int32_t PX = 0, PY = 0;
    Series->CalcSelectionPos(I, PX, PY);
    std::int32_t Depth = 0;
    // A Z-valued series is projected through the 3D canvas when its depth is known, and it skips
    // the chart-rectangle test that 2D points must pass.
    if (Series->HasZValues) {
      if (C && PointDepth(Series, I, Depth)) {
        const TPointF P = C->Calculate3DPosition(PX, PY, Depth);
        PX = Round(P.X);
        PY = Round(P.Y);
      }
    } else if (!PointInRect(ChartRect, static_cast<float>(PX), static_cast<float>(PY))) {
      return;
    }
    const std::int32_t D = Round(std::hypot(static_cast<double>(X) - PX, static_cast<double>(Y) - PY));
    // MaxDistance 0 means no limit; otherwise the distance must be strictly below it.
    if ((MaxDistance == 0 || D < MaxDistance) && (D < Best || (D == Best && I < Result))) {
      Result = I;
      Best = D;
    }
  };
  // The visible range is clamped to the existing points before either scan reads them.
  Last = std::min(Last, Series->Count() - 1);
  TChartAxis* H = Series->GetGetHorizAxis();
  TChartValueList* XV = Series->GetXValues();
  // The plain scan covers everything the search below cannot rely on, including ranges of fewer
  // than nine points (Last - First < 8).
  if (Series->HasZValues || !Series->YMandatory || !H || H->GetLogarithmic() || Last - First < 8 ||
      XV->GetOrder() != TChartListOrder::loAscending || !XV->IsAscendingFinite()) {
    for (std::int32_t I = First; I <= Last; ++I) Consider(I);
    return Result;
  }
  // X in order on a linear axis: the columns are monotonic in the index. From the mouse's column
  // outwards, a point whose column lies farther than the best distance cannot be nearer (the
  // distance is at least the horizontal one), nor can any point beyond it.
  const bool Increasing = !H->GetInverted();
  auto Column = [&](std::int32_t I) { return static_cast<std::int64_t>(Series->CalcXPos(I)); };
  // Binary search for the first index whose column reaches X, or falls to X on an inverted axis.
  // For columns 10, 20, 30, 40 and X = 25, A ends at 2 (column 30), so the scan starts right at 2
  // and left at 1.
  std::int32_t A = First, B = Last + 1;
  while (A < B) {
    const std::int32_t M = A + (B - A) / 2;
    if (Increasing ? Column(M) < X : Column(M) > X)
      A = M + 1;
    else
      B = M;
  }
  auto Far = [&](std::int32_t I) {
    const std::int64_t DX = std::abs(Column(I) - X);
    // The test is strictly greater than Best, so a column exactly at the best distance is still
    // visited and may win a tie on a lower index.
    return DX > Best || (MaxDistance != 0 && DX >= MaxDistance);
  };
  std::int32_t Left = A - 1, Right = A;
  bool LeftOpen = Left >= First, RightOpen = Right <= Last;
  // Each round takes one step on each side. Once a side meets a far column it closes, and as Best
  // shrinks the remaining side closes sooner.
  while (LeftOpen || RightOpen) {
    if (RightOpen) {
      if (Far(Right)) {
        RightOpen = false;
      } else {
        Consider(Right);
        RightOpen = ++Right <= Last;
      }
    }
    if (LeftOpen) {
      if (Far(Left)) {
        LeftOpen = false;
      } else {
        Consider(Left);
        LeftOpen = --Left >= First;
      }
    }
  }
  return Result;
}

void TNearestTool::InternalShowHint(TChartSeries* Series, std::int32_t ValueIndex, TSeriesMarksStyle Style, TPointF P,
                                    const TMarksTipGetText& OnGetText, TMarksTipTool* Tool, TAlphaColor, TZelFont*) {
  // The colour and font parameters are unused; the tip is shown through the shared marks-tip
  // routine.
  ZelShowMarksTip(Series, ValueIndex, Style, P, OnGetText, Tool);
}

bool TNearestTool::ShouldForceRepaint() const {
  return FFullRepaint || !ZelCanDrawXor(FParent);
}

// Force draws plainly for a full repaint; otherwise the XOR pen lets a second identical drawing
// erase the first.
void TNearestTool::PreparePen(TZelPen* Pen, bool Force) {
  if (Force)
    FParent->GetCanvas()->AssignVisiblePen(Pen);
  else
    ZelPrepareXorPen(FParent, Pen);
}

void TNearestTool::PaintHint() {
  // Point can be stale after the series shrinks, hence the count check.
  if (!FParent || !FParent->GetCanvas() || !FSeries || !FSeries->GetActive()) return;
  if (Point == -1 || Point >= FSeries->Count()) return;
  TCanvas3D* C = FParent->GetCanvas();
  const bool Force = ShouldForceRepaint();
  const bool Is3D = FParent->GetView3D();
  PreparePen(FPen, Force);
  std::int32_t X = 0, Y = 0;
  FSeries->CalcSelectionPos(Point, X, Y);
  // The series' StartZ is the depth unless the point has its own Z value.
  std::int32_t Z0 = FSeries->StartZ;
  PointDepth(FSeries, Point, Z0);
  if (FStyle != TNearestToolStyle::hsNone) {
    const TRectF R = RectFromCenter(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(FSize),
                                    static_cast<float>(FSize));
    C->AssignBrush(GetBrush(), 0xFF000000);
    C->SetBackMode(TCanvasBackMode::cbmTransparent);
    switch (FStyle) {
      case TNearestToolStyle::hsCircle:
        if (Is3D)
          C->EllipseWithZ(R, Z0);
        else
          C->Ellipse(R.Left, R.Top, R.Right, R.Bottom);
        break;
      case TNearestToolStyle::hsRectangle:
        if (Is3D)
          C->RectangleWithZ(R, Z0);
        else
          C->Rectangle(R.Left, R.Top, R.Right, R.Bottom);
        break;
      case TNearestToolStyle::hsDiamond:
        // The diamond is given the depth in 2D views as well.
        C->Diamond(R, Z0, Z0);
        break;
      case TNearestToolStyle::hsSeries: {
        // The series draws the point with the tool's pen in place of its own.
        TOwned<TZelPen> Saved(Create<TZelPen>());
        Saved->Assign(FSeries->GetPen());
        Saved->SetColor(FSeries->GetPen()->GetColor());
        FSeries->GetPen()->Assign(FPen);
        FSeries->GetPen()->SetColor(FPen->GetColor());
        // The series pen is restored on every way out of this block, including when DrawValue
        // throws.
        TRestoreOnExit RestorePen([&] {
          FSeries->GetPen()->Assign(Saved.get());
          FSeries->GetPen()->SetColor(Saved->GetColor());
        });
        FSeries->DrawValue(Point);
        break;
      }
      case TNearestToolStyle::hsNone:
        break;
    }
  }
  if (GetDrawLine()) {
    PreparePen(FLinePen, Force);
    if (Is3D) {
      C->MoveTo(IMouse.X, IMouse.Y);
      C->LineTo3D(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z0));
    } else {
      C->Line(IMouse.X, IMouse.Y, static_cast<float>(X), static_cast<float>(Y));
    }
  }
  // After XOR drawing the canvas pen goes back to copy mode, so later drawing on the canvas is not
  // inverted.
  if (!Force) {
    C->GetPen()->SetMode(TPenMode::pmCopy);
    C->SetPenMode(C->GetPen());
  }
}

void TNearestTool::ChartEvent(TChartToolEvent AEvent) {
  TZelCustomToolSeries::ChartEvent(AEvent);
  if (AEvent == TChartToolEvent::tdePaintDone) {
    PaintHint();
  } else if (AEvent == TChartToolEvent::tdeMouseLeft && Point != -1) {
    const bool Force = ShouldForceRepaint();
    // In XOR mode the marker is erased by drawing it once more. In forced mode, clearing Point
    // makes the requested repaint draw nothing.
    if (!Force) PaintHint();
    Point = -1;
    if (Force) Repaint();
  }
}

void TNearestTool::ChartMouseEvent(TChartMouseEvent AEvent, TMouseButton Button, TShiftState Shift, std::int32_t X,
                                   std::int32_t Y) {
  TZelCustomToolSeries::ChartMouseEvent(AEvent, Button, Shift, X, Y);
  if (AEvent != TChartMouseEvent::tmeMove || !FSeries || !FParent) return;
  const bool Force = ShouldForceRepaint();
  // The erase must come before Point and IMouse change, because only the identical drawing cancels
  // the old one.
  if (!Force) PaintHint();
  Point = GetNearestPoint(FSeries, X, Y, FDistance);
  IMouse = TPointF(static_cast<float>(X), static_cast<float>(Y));
  if (!Force) PaintHint();
  if (OnChange) OnChange(this);
  if (Force) Repaint();
  // The hint follows each move: it is cancelled when no point is near enough, otherwise shown at
  // the mouse for the new point.
  if (FHint) {
    if (Point == -1)
      InternalCancelHint(FParent);
    else
      InternalShowHint(FSeries, Point, FHintStyle, IMouse, OnGetHint, nullptr);
  }
}

// ---------------------------------------------------------------------------------------------
// Published properties

// DrawLine is the line pen's visibility: read under that name, written under "LinePen".
ZEL_BEGIN_PUBLISHED(TNearestTool)
  P::Obj("Brush", &Self::GetBrush),
  P::Prop("Distance", &Self::GetDistance, &Self::SetDistance, Default(0)),
  P::Prop("DrawLine", &Self::GetDrawLine, &Self::SetDrawLine, Never),
  P::Prop("FullRepaint", &Self::GetFullRepaint, &Self::SetFullRepaint, Default(true)),
  P::Prop("Hint", &Self::GetHint, &Self::SetHint, Default(false)),
  P::Prop("HintStyle", &Self::GetHintStyle, &Self::SetHintStyle, Default(TSeriesMarksStyle::smsLabelValue)),
  P::Obj("LinePen", &Self::GetLinePen),
  P::Obj("Pen", &Self::GetPen),
  P::Prop("Size", &Self::GetSize, &Self::SetSize, Default(20)),
  P::Prop("Style", &Self::GetStyle, &Self::SetStyle, Default(TNearestToolStyle::hsCircle)),
  P::Event("OnChange", &Self::OnChange),
  P::Event("OnGetHint", &Self::OnGetHint),
ZEL_END_PUBLISHED

}  // namespace zel
