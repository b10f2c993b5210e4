/*
 * Draws arrows at the start and/or end of one axis once the chart has painted, and scrolls that
 * axis by a share of its range when an arrow is pressed. ClickedArrow maps a mouse point to the
 * start arrow (0), the end arrow (1) or neither (-1). ChartMouseEvent uses that result for presses
 * and for the hand cursor on moves, and DoScroll applies the step after the chart's OnAllowScroll
 * has had a chance to refuse it. Every handler reads the axis through LiveAxis, so a freed axis
 * makes it do nothing.
 */
#include "zelgraph/tools/AxisArrow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Services.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/tools/ToolTexts.h"

namespace zel {

// Sets Other to the opposite axis of Axis' orientation: bottom for top, left for right, and top or
// left for any other axis. It returns true only when some series set to both axes of that
// orientation is associated with Axis. With no Axis or no chart, Other stays nullptr and the
// result is false.
bool AnySeriesBothAxis(TChartAxis* Axis, TChartAxis*& Other) {
  Other = nullptr;
  TCustomAxisPanel* Chart = Axis ? Axis->GetParentChart() : nullptr;
  if (!Chart) return false;
  const bool Horizontal = Axis->GetHorizontal();
  if (Horizontal)
    Other = Axis == Chart->GetTopAxis() ? Chart->GetBottomAxis() : Chart->GetTopAxis();
  else
    Other = Axis == Chart->GetLeftAxis() ? Chart->GetRightAxis() : Chart->GetLeftAxis();
  for (std::int32_t I = 0; I < Chart->SeriesCount(); ++I) {
    TChartSeries* S = Chart->GetSeries(I);
    const bool Both = Horizontal ? S->GetHorizAxis() == THorizAxis::aBothHorizAxis
                                 : S->GetVertAxis() == TVertAxis::aBothVertAxis;
    if (Both && S->AssociatedToAxis(Axis)) return true;
  }
  return false;
}

ZEL_DEFINE_COMPONENT_CLASS(TAxisArrowTool, TZelCustomToolAxis)

String TAxisArrowTool::Description() const { return ZelMsg_AxisArrowTool; }

String TAxisArrowTool::LongDescription() const { return ZelMsg_AxisArrowDesc; }

void TAxisArrowTool::SetPosition(TAxisArrowToolPosition Value) {
  if (Value == FPosition) return;
  FPosition = Value;
  Repaint();
}

TChartAxis* TAxisArrowTool::LiveAxis() const {
  // A custom axis may have been freed since it was given to the tool.
  return FParent ? FParent->OwnAxis(FAxis) : nullptr;
}

std::int32_t TAxisArrowTool::ClickedArrow(std::int32_t X, std::int32_t Y) {
  TChartAxis* A = LiveAxis();
  if (!A) return -1;
  const std::int32_t Across = A->GetHorizontal() ? Y : X;
  const std::int32_t AlongAxis = A->GetHorizontal() ? X : Y;
  // Across the axis the hit band is half the head width, but at least 3 pixels. With the default
  // HeadWidth of 8 the limit is 4, so a point hits only within 3 pixels of the axis line.
  if (std::abs(Across - A->GetPosAxis()) >= std::max(3, FHeadWidth / 2)) return -1;
  // The start arrow covers the open span from IStartPos to IStartPos + Length, summed in double so
  // a large Length cannot overflow. Start is tested first, so where both arrows overlap on a short
  // axis, the start arrow wins.
  if ((FPosition == TAxisArrowToolPosition::aaStart || FPosition == TAxisArrowToolPosition::aaBoth) &&
      A->IStartPos < AlongAxis && AlongAxis < double(A->IStartPos) + FLength)
    return 0;
  // The end arrow covers the open span from IEndPos - Length to IEndPos.
  if ((FPosition == TAxisArrowToolPosition::aaEnd || FPosition == TAxisArrowToolPosition::aaBoth) &&
      double(A->IEndPos) - FLength < AlongAxis && AlongAxis < A->IEndPos)
    return 1;
  return -1;
}

void TAxisArrowTool::ChartEvent(TChartToolEvent AEvent) {
  TZelCustomToolAxis::ChartEvent(AEvent);
  if (AEvent != TChartToolEvent::tdePaintDone) return;
  TChartAxis* A = LiveAxis();
  TCanvas3D* C = FParent ? FParent->GetCanvas() : nullptr;
  if (!A || !C) return;
  C->AssignBrush(GetBrush(), GetBrush()->GetColor(), GetBrush()->GetBackColor());
  C->AssignVisiblePen(FPen);
  // In 3D, an axis on the other side gets its arrows at the back depth; Z - 5 to Z + 5 gives the
  // arrow its depth.
  const std::int32_t Z = (FParent->GetView3D() && A->GetOtherSide()) ? FParent->GetWidth3D() : 0;
  const float Pos = static_cast<float>(A->GetPosAxis());
  // (Along the axis in double: a program may give any length.)
  auto Point = [&](double AlongAxis) {
    const float V = static_cast<float>(AlongAxis);
    return A->GetHorizontal() ? TPointF(V, Pos) : TPointF(Pos, V);
  };
  // The tail sits Length pixels inside the axis and the head at the axis' end, so each arrow
  // points outward.
  if (FPosition == TAxisArrowToolPosition::aaStart || FPosition == TAxisArrowToolPosition::aaBoth)
    C->Arrow(true, Point(double(A->IStartPos) + FLength), Point(A->IStartPos), FHeadWidth, FHeadWidth, Z - 5, Z + 5,
             FSizePercent);
  if (FPosition == TAxisArrowToolPosition::aaEnd || FPosition == TAxisArrowToolPosition::aaBoth)
    C->Arrow(true, Point(double(A->IEndPos) - FLength), Point(A->IEndPos), FHeadWidth, FHeadWidth, Z - 5, Z + 5,
             FSizePercent);
}

void TAxisArrowTool::DoScroll(TChartAxis* Axis, double Offset) {
  // A non-finite offset, from an infinite range say, is dropped before any handler sees it.
  if (!std::isfinite(Offset)) return;
  bool AllowScroll = true;
  if (auto* Chart = dynamic_cast<TCustomChart*>(FParent); Chart && Chart->OnAllowScroll) {
    // Only a refusal counts: the range the handler gets is a copy.
    double AMin = Axis->GetMinimum() + Offset;
    double AMax = Axis->GetMaximum() + Offset;
    Chart->OnAllowScroll(Axis, AMin, AMax, AllowScroll);
  }
  if (!AllowScroll) return;
  // The false argument scrolls without checking the data limits.
  Axis->Scroll(Offset, false);
  TChartAxis* Other = nullptr;
  // The opposite axis moves by the same offset when a series spans both, so that series stays
  // aligned on the two axes.
  if (AnySeriesBothAxis(Axis, Other) && Other) Other->Scroll(Offset, false);
  if (FParent && FParent->OnScroll) FParent->OnScroll(FParent);
}

void TAxisArrowTool::ChartMouseEvent(TChartMouseEvent AEvent, TMouseButton Button, TShiftState Shift,
                                     std::int32_t X, std::int32_t Y) {
  TZelCustomToolAxis::ChartMouseEvent(AEvent, Button, Shift, X, Y);
  TChartAxis* A = LiveAxis();
  if (!A || !A->GetVisible()) return;
  switch (AEvent) {
    case TChartMouseEvent::tmePress: {
      // A ScrollPercent of 0 turns pressing off, and the press is then not claimed.
      if (FScrollPercent == 0) break;
      const std::int32_t Hit = ClickedArrow(X, Y);
      if (Hit < 0) break;
      // With a range of 0..200 and ScrollPercent 10 the step is 20. The start arrow scrolls by +20
      // and the end arrow by -20, and ScrollInverted swaps the two. RangePart is used when the
      // product overflows.
      double Step = (A->GetMaximum() - A->GetMinimum()) * FScrollPercent / 100;
      if (!std::isfinite(Step)) Step = A->RangePart(FScrollPercent / 100.0);
      if (FScrollInverted) Step = -Step;
      DoScroll(A, Hit == 0 ? Step : -Step);
      // Claims the press so that other tools and the chart ignore it.
      FParent->SetCancelMouse(true);
      if (OnClick) OnClick(this, Hit == 0);
      break;
    }
    case TChartMouseEvent::tmeMove:
      // Hovering over an arrow shows the hand cursor and claims the move, even when ScrollPercent
      // is 0.
      if (ClickedArrow(X, Y) >= 0) {
        FParent->SetCursor(crHandPoint);
        FParent->SetCancelMouse(true);
      }
      break;
    case TChartMouseEvent::tmeRelease:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Published properties

ZEL_BEGIN_PUBLISHED(TAxisArrowTool)
  P::Obj("Brush", &Self::GetBrush),
  P::Prop("HeadWidth", &Self::GetHeadWidth, &Self::SetHeadWidth, Default(8)),
  P::Prop("Length", &Self::GetLength, &Self::SetLength, Default(16)),
  P::Obj("Pen", &Self::GetPen),
  P::Prop("Position", &Self::GetPosition, &Self::SetPosition, Default(TAxisArrowToolPosition::aaBoth)),
  P::Prop("ScrollInverted", &Self::GetScrollInverted, &Self::SetScrollInverted, Default(false)),
  P::Prop("ScrollPercent", &Self::GetScrollPercent, &Self::SetScrollPercent, Default(10)),
  P::Prop("SizePercent", &Self::GetSizePercent, &Self::SetSizePercent, Default(50)),
  P::Event("OnClick", &Self::OnClick),
ZEL_END_PUBLISHED

}  // namespace zel
