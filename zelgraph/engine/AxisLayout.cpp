// Axis layout: its pixel extent, the room it takes from the chart rectangle, the value-to-pixel
// mappings and back, hit area, scrolling and drawing at a place of the caller's choosing.
#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/Geometry.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"
#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/AxisPane.h"
#include "zelgraph/engine/Series.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/procs/FiniteRange.h"
#include "zelgraph/procs/Procs.h"

namespace zel {

// --- mapping ---

void TChartAxis::SetCalcPosValue() {
  TCalcKind K;
  if (IDepthAxis)
    K = TCalcKind::ckDepth;
  else if (FLogarithmic)
    K = TCalcKind::ckLog;
  else if (ChartFastCalc())
    K = TCalcKind::ckLinear;
  else
    K = TCalcKind::ckLinearCheck;
  IXCalc = K;
  IYCalc = K;
}

std::int32_t TChartAxis::ClampedPosValue(double Value, bool X) const {
  if (IRangeZero) return ICenterPos;
  const double D = OffsetPixels(Value);
  const bool FromStart = X != FInverted;
  const double P = FromStart ? IStartPos + D : IEndPos - D;
  if (P > ZelMaxPixelPos) return ZelMaxPixelPos;
  if (P < -ZelMaxPixelPos) return -ZelMaxPixelPos;
  return X ? XPosValue(Value) : YPosValue(Value);
}

std::int32_t TChartAxis::LogXPosValue(double Value) const {
  if (IRangeLogZero) return ICenterPos;
  if (Value <= 0) return FInverted ? IEndPos : IStartPos;
  const double L = LogOffset(Value);
  const double D = std::nearbyint(FInverted ? (IRangeLog - L) * IAxisLogSizeRange : L * IAxisLogSizeRange);
  return ZelClampPixel(IStartPos + D);
}

std::int32_t TChartAxis::LogYPosValue(double Value) const {
  if (IRangeLogZero) return ICenterPos;
  if (Value <= 0) return FInverted ? IStartPos : IEndPos;
  const double L = LogOffset(Value);
  const double D = std::nearbyint(FInverted ? (IRangeLog - L) * IAxisLogSizeRange : L * IAxisLogSizeRange);
  return ZelClampPixel(IEndPos - D);
}

std::int32_t TChartAxis::InternalCalcDepthPosValue(double Value) const {
  if (IRangeZero) return ICenterPos;
  return ZelClampPixel(
      std::nearbyint(FInverted ? IAxisSizeRange * Span(Value, IMaximum) : IAxisSizeRange * Span(IMinimum, Value)));
}

double TChartAxis::InternalCalcPosPoint(std::int32_t Value) const {
  // The axis' ends are its end values exactly (the arithmetic may miss them by a rounding error).
  const bool StartIsMin = FHorizontal != FInverted;
  if (FLogarithmic) {
    if (Value == IStartPos) return StartIsMin ? IMinimum : IMaximum;
    if (Value == IEndPos) return StartIsMin ? IMaximum : IMinimum;
    if (IRangeLogZero || IAxisSize == 0) return IMinimum;
    const double T = (FInverted ? static_cast<double>(IEndPos) - Value : static_cast<double>(Value) - IStartPos) *
                     IRangeLog / IAxisSize;
    return ClampFinite(LogValueAt(FHorizontal ? T : IRangeLog - T));
  }
  if (IAxisSize <= 0) return 0;
  if (Value == IStartPos) return StartIsMin ? IMinimum : IMaximum;
  if (Value == IEndPos) return StartIsMin ? IMaximum : IMinimum;
  // The share of the axis from its minimum end, finite on any range: a pixel beyond the axis
  // gives a value beyond its ends, the largest double at most.
  const double Offset = FInverted ? static_cast<double>(IEndPos) - Value : static_cast<double>(Value) - IStartPos;
  return FHorizontal ? FiniteLerp(IMinimum, IMaximum, Offset, IAxisSize) : FiniteLerp(IMaximum, IMinimum, Offset, IAxisSize);
}

std::int32_t TChartAxis::CalcSizeValue(double Start, double Finish) const {
  if (!(std::fabs(Finish - Start) > 0)) return 0;
  if (FLogarithmic) {
    // A signed difference of two clamped pixels.
    return ZelClampPixel(static_cast<double>(CalcPosValue(Finish)) - CalcPosValue(Start));
  }
  if (IRangeZero) return 0;
  return ZelClampPixel(std::nearbyint(std::fabs(Span(Start, Finish)) * IAxisSizeRange));
}

// --- positions ---

void TChartAxis::InternalCalcPositions() {
  std::tie(IStartPos, IEndPos) = IDepthAxis
                                     ? PaneSpan(0, ChartWidth3D(), FStartPosition, FEndPosition)
                                     : ChartPaneSpan(ChartRectOf(), FHorizontal, FStartPosition, FEndPosition);
  RecalcSizeCenter();
}

void TChartAxis::RecalcSizeCenter() {
  IAxisSize = SaturateInt(static_cast<double>(IEndPos) - IStartPos);
  ICenterPos = static_cast<std::int32_t>((static_cast<std::int64_t>(IStartPos) + IEndPos) / 2);
  InternalCalcRange();
}

std::int32_t TChartAxis::CalcZPos() {
  const double Size = IDepthAxis ? ChartHeight3D() : ChartWidth3D();
  return Round(Size * FZPosition * 0.01);
}

void TChartAxis::AdjustMaxMinRect(const TRectF& Rect) {
  const std::int32_t StartMargin = Round(FHorizontal ? Rect.Left : Rect.Top);
  const std::int32_t EndMargin = Round(FHorizontal ? Rect.Right : Rect.Bottom);
  const std::int32_t OldStart = IStartPos;
  const std::int32_t OldEnd = IEndPos;
  IStartPos = ZelClampPixel(static_cast<double>(IStartPos) + StartMargin);
  IEndPos = ZelClampPixel(static_cast<double>(IEndPos) - EndMargin);
  IAxisSize = SaturateInt(static_cast<double>(IEndPos) - IStartPos);
  // (Margins that leave the axis no pixels map every pixel to nothing.)
  const bool Room = IAxisSize > 0;
  double NewMin = InternalCalcPosPoint(OldStart);
  double NewMax = InternalCalcPosPoint(OldEnd);
  InternalCalcPositions();
  if (NewMin > NewMax) std::swap(NewMin, NewMax);
  // Ends near the largest double could grow past it: the axis then keeps its ends, and a range.
  if (Room && std::isfinite(NewMax - NewMin)) {
    IMinimum = NewMin;
    IMaximum = NewMax;
  }
  InternalCalcRange();
  if (FSubAxes) {
    for (int I = 0; I < FSubAxes->GetCount(); ++I) {
      auto* Sub = static_cast<TChartAxis*>(FSubAxes->GetItem(I));
      Sub->IMinimum = IMinimum;
      Sub->IMaximum = IMaximum;
      Sub->InternalCalcRange();
      Sub->InternalCalcPositions();
    }
  }
}

std::int32_t TChartAxis::GetRectangleEdge(const TRectF& R) const {
  if (FHorizontal) return FOtherSide ? Round(R.Top) : Round(R.Bottom);
  return FOtherSide ? Round(R.Right) : Round(R.Left);
}

std::int32_t TChartAxis::ApplyPosition(std::int32_t APos, const TRectF& R) const {
  if (FPositionPercent == 0) return APos;
  std::int32_t Shift;
  if (FPosUnits == TAxisPosUnits::muPixels) {
    Shift = Round(FPositionPercent);
  } else {
    const double Size = FHorizontal ? Round(R.Bottom - R.Top) : Round(R.Right - R.Left);
    Shift = Round(FPositionPercent * 0.01 * Size);
  }
  if (FOtherSide) Shift = -Shift;
  return SaturateInt(FHorizontal ? static_cast<double>(APos) - Shift : static_cast<double>(APos) + Shift);
}

std::int32_t TChartAxis::InflateAxisPos(std::int32_t Value, std::int32_t Amount) const {
  const bool Outwards = FHorizontal ? !FOtherSide : FOtherSide;  // bottom and right grow
  return SaturateInt(Outwards ? static_cast<double>(Value) + Amount : static_cast<double>(Value) - Amount);
}

void TChartAxis::InflateAxisRect(TRectF& R, std::int32_t Value) const {
  if (FHorizontal) {
    if (FOtherSide)
      R.Top = std::min(R.Bottom - 1, R.Top + Value);
    else
      R.Bottom = std::max(R.Top + 1, R.Bottom - Value);
  } else {
    if (FOtherSide)
      R.Right = std::max(R.Left + 1, R.Right - Value);
    else
      R.Left = std::min(R.Right - 1, R.Left + Value);
  }
}

std::int32_t TChartAxis::SizeTickAxis(bool DrawTicks) {
  std::int32_t Result = FAxis->GetVisible() ? Round(FAxis->GetWidth() + 1.0) : 0;
  if (DrawTicks && FTicks->GetVisible()) Result += FTickLength;
  if (FMinorTicks->GetVisible()) Result = std::max(Result, FMinorTickLength);
  return Result;
}

std::int32_t TChartAxis::InternalCalcSize(TCustomTextShape* Shape, std::int32_t Angle, const String& Text,
                                          std::int32_t Size) {
  if (Size != 0) return Size;
  TCanvas3D* C = ChartCanvas();
  if (!C) return 0;
  C->AssignFont(Shape->GetFont());
  const bool Across = FHorizontal ? (Angle % 180 == 0) : (Angle == 90 || Angle == 270);
  std::int32_t Result;
  if (Text.empty()) {
    // The labels: what the widest label covers across the axis, turned by Angle, as the layout
    // turns each label's box (LabelCover), so that the room holds every label drawn.
    const std::int32_t Line = C->TextHeight("W");
    const bool Wide = FHorizontal ? Angle % 180 != 0 : Angle % 180 != 90;
    std::int32_t Widest = 0;
    if (Wide) {
      Widest = MaxLabelsWidth();
      C->AssignFont(Shape->GetFont());
    }
    const TPointF Turned = LabelCover(static_cast<float>(Widest), static_cast<float>(Line), Angle);
    Result = static_cast<std::int32_t>(std::ceil(FHorizontal ? Turned.Y : Turned.X));
  } else if (Angle % 90 != 0) {
    // A title turned by other than a right angle: as far as its box, turned, covers across the
    // axis (as TitleBounds lays it out).
    Shape->CalcBounds(FParentChart);
    const TPointF Turned = LabelCover(static_cast<float>(Round(Shape->GetWidth())),
                                      static_cast<float>(Round(Shape->GetHeight())), Angle);
    Result = static_cast<std::int32_t>(std::ceil(FHorizontal ? Turned.Y : Turned.X));
  } else if (Across) {
    Result = C->TextHeight("W");
  } else if (Shape->GetTextFormat() != TTextFormat::ttfNormal) {
    std::int32_t Lines = 0;
    Result = ChartMultiLineTextWidth(Text, Lines);
  } else {
    Result = C->TextWidth(Text);
  }
  if (Shape->GetTransparent()) return Result;
  TAxisLabelsFormat* F = FAxisItems->GetFormat();
  if (F->GetPen()->GetVisible()) Result += 2 * Round(F->GetPen()->GetWidth());
  if (F->GetShadow() && F->GetShadow()->GetVisible()) Result += std::abs(F->GetShadowSize());
  return Result;
}

std::int32_t TChartAxis::SizeLabels() {
  if (FLabels->IHeightFactor == 0) FLabels->IHeightFactor = 1;
  if (FHorizontal && GetLabelsAngle() == 0 && FAxisItems->GetAuto()) {
    CalcAllSeries();
    const TAxisLabelStyle Style = CalcLabelStyle();
    // Only series texts (or the chart's label event) can give a point a label: skip the walk
    // over the points when there are none.
    const TAxisOnGetLabel* OnLabel = ChartOnGetAxisLabel();
    const bool PointTexts = Style == TAxisLabelStyle::talMark || Style == TAxisLabelStyle::talText ||
                            Style == TAxisLabelStyle::talPointValue || (OnLabel && *OnLabel);
    if (!PointTexts) ISeriesList.clear();
    for (TChartSeries* S : ISeriesList) {
      if (S->GetFirstVisibleIndex() < 0) continue;
      // Texts of the series' own labels with no event to change them: none holds more lines than
      // the most any label of the series holds, and that is one for most series.
      if (Style == TAxisLabelStyle::talText && !(OnLabel && *OnLabel) &&
          S->GetLabels()->MaxLines() <= FLabels->IHeightFactor)
        continue;
      for (std::int32_t I = S->GetFirstVisibleIndex(); I <= S->GetLastVisibleIndex(); ++I) {
        double Value;
        String Text;
        if (GetAxisSeriesLabel(Style, S, I, Value, Text) && Value >= IMinimum && Value <= IMaximum) {
          const std::int32_t Lines = static_cast<std::int32_t>(std::count(Text.begin(), Text.end(), ZelLineSeparator)) + 1;
          FLabels->IHeightFactor = std::max(FLabels->IHeightFactor, Lines);
        }
      }
    }
    ISeriesList.clear();
  }
  std::int32_t Result = InternalCalcSize(FAxisItems->GetFormat(), GetLabelsAngle(), String(), GetLabelsSize()) *
                        FLabels->IHeightFactor;
  if (GetLabelsAlternate()) Result *= 2;
  return Result;
}

std::int32_t TChartAxis::DepthLabelShift() const {
  TCanvas3D* C = ChartCanvas();
  if (!C || !ChartOrthogonal()) return 0;
  C->AssignFont(GetLabelsFont());
  const std::int32_t Line = C->TextHeight("W");
  // Where the depth runs back to the left (an angle above 90), from the axis at the chart
  // rectangle's right, its labels come back over the end of the bottom axis' labels: they lie
  // as deep as it takes to rise a line above them.
  constexpr float Step = 100;
  const TPointF Front = C->Calculate3DPosition(0.0f, 0.0f, 0.0f);
  const TPointF Back = C->Calculate3DPosition(0.0f, 0.0f, Step);
  const float Rise = (Front.Y - Back.Y) / Step;
  if (!FOtherSide || !(Back.X < Front.X) || !(Rise > 0)) return Line / 2;
  return std::max(Line / 2, static_cast<std::int32_t>(std::ceil(Line / Rise)));
}

std::int32_t TChartAxis::LabelsRoom() {
  FLabels->IHeightFactor = 0;
  std::int32_t S = SizeLabels();
  if (TCanvas3D* C = ChartCanvas(); C && IDepthAxis && ChartView3D()) {
    // The depth axis' labels lie deeper than their ticks: that depth carries them further out.
    const float Reach = C->Calculate3DPosition(0.0f, 0.0f, static_cast<float>(DepthLabelShift())).X -
                        C->Calculate3DPosition(0.0f, 0.0f, 0.0f).X;
    S += static_cast<std::int32_t>(std::ceil(std::fabs(Reach))) + 1;
  }
  if (const float K = AcrossScale3D(); K < 1) {
    // A rotated view draws the room across the axis shorter, and the labels' text at its size:
    // the room grows so that the labels still end where it does (to four times the labels' size
    // at most, beyond which they give way to the title). It grows to a quarter of the chart
    // across the axis at most: the plot keeps the rest (a plot left a pixel or two would be
    // drawn in a perspective that folds the axes back over themselves).
    const TRectF Chart = FParentChart->GetChartBounds();
    const float Quarter = (FHorizontal ? Chart.Height() : Chart.Width()) / 4;
    const auto Grown = static_cast<std::int32_t>(std::ceil(S / std::max(K, 0.25f)));
    S = std::max(S, std::min(Grown, static_cast<std::int32_t>(Quarter)));
  }
  if (const TAxisCalcPosLabels* Hook = ChartCalcPosLabels(); Hook && *Hook) S = (*Hook)(this, S);
  return std::max(S, ILabelsRoomAtLeast);
}

float TChartAxis::AcrossScale3D() const {
  TCanvas3D* C = ChartCanvas();
  if (!C || IDepthAxis || !ChartView3D() || ChartOrthogonal()) return 1;
  // How far a step across the axis, at its edge of the chart rectangle and its depth, is drawn,
  // the least at either end of the axis (with perspective it changes along the axis).
  const TRectF R = ChartRectOf();
  const auto Edge = static_cast<float>(GetRectangleEdge(R));
  const auto Z = static_cast<float>(IZPos);
  constexpr float Step = 100;
  float Least = 1;
  for (const std::int32_t At : {IStartPos, IEndPos}) {
    const auto A = static_cast<float>(At);
    const TPointF P0 = FHorizontal ? C->Calculate3DPosition(A, Edge, Z) : C->Calculate3DPosition(Edge, A, Z);
    const TPointF P1 = FHorizontal ? C->Calculate3DPosition(A, Edge + Step, Z) : C->Calculate3DPosition(Edge + Step, A, Z);
    const float Drawn = FHorizontal ? P1.Y - P0.Y : P1.X - P0.X;
    if (std::isfinite(Drawn)) Least = std::min(Least, std::fabs(Drawn) / Step);
  }
  return Least;
}

bool TChartAxis::LabelsNeedMoreRoom() {
  if (!ILabelsRoomTaken || !GetLabels()) return false;
  const std::int32_t Need = LabelsRoom();
  if (Need <= ILabelsRoom) return false;
  ILabelsRoomAtLeast = Need;
  return true;
}

void TChartAxis::AssignToSub(TChartAxis* Sub) {
  Sub->FHorizontal = FHorizontal;
  Sub->FOtherSide = FOtherSide;
  Sub->FInverted = FInverted;
  Sub->FLogarithmic = FLogarithmic;
  Sub->FLogarithmicBase = FLogarithmicBase;
  Sub->SetCalcPosValue();
}

void TChartAxis::CalcRect(TRectF& R, bool InflateChartRectangle) {
  if (FSubAxes) {
    for (int I = 0; I < FSubAxes->GetCount(); ++I) {
      auto* Sub = static_cast<TChartAxis*>(FSubAxes->GetItem(I));
      if (!Sub->GetVisible()) continue;
      AssignToSub(Sub);
      Sub->InternalCalcPositions();
      Sub->AdjustMaxMin();
      Sub->CalcRect(R, true);
      Sub->FPosAxis = ApplyPosition(GetRectangleEdge(R), R);
    }
  }
  if (!InflateChartRectangle) {
    FPosAxis = ApplyPosition(GetRectangleEdge(R), R);
    FPosLabels = InflateAxisPos(FPosAxis, SizeTickAxis(true));
    FPosTitle = InflateAxisPos(FPosLabels, SizeLabels());
    return;
  }
  if (IExtraSpace > 0) InflateAxisRect(R, IExtraSpace);
  if (IDepthAxis) {
    FPosTitle = FOtherSide ? Round(R.Right) : Round(R.Left);
  } else if (FAxisTitle && FAxisTitle->GetVisible() && !FAxisTitle->GetCaption().empty()) {
    InflateAxisRect(R, InternalCalcSize(FAxisTitle, FAxisTitle->GetAngle(), FAxisTitle->GetCaption(), FTitleSize));
    FPosTitle = GetRectangleEdge(R);
  }
  ILabelsRoomTaken = true;
  if (GetLabels()) {
    const std::int32_t S = ILabelsRoom = LabelsRoom();
    // The labels' line lies their whole room in from the edge. Where the rectangle keeps less
    // than that (a narrow chart, its width taken by the legend), the labels' band starts no
    // further out than the rectangle's other side, as the band of an axis on the near side (left,
    // top) starts at its own edge: the labels stay whole inside the chart.
    const std::int32_t Edge = GetRectangleEdge(R);
    const bool Outwards = FHorizontal ? !FOtherSide : FOtherSide;  // bottom and right grow
    const std::int32_t Near = FHorizontal ? Round(R.Top) : Round(R.Left);
    InflateAxisRect(R, S);
    FPosLabels = InflateAxisPos(Edge, -S);
    if (Outwards) FPosLabels = std::max(FPosLabels, std::min(Near, Edge));
  }
  const std::int32_t S = ChartWallSize(this) + SizeTickAxis(GetLabelsPosition() == TAxisLabelsPosition::lpAtTick);
  if (S > 0) InflateAxisRect(R, S);
  FPosTitle = ApplyPosition(FPosTitle, R);
  FPosLabels = ApplyPosition(FPosLabels, R);
}

void TChartAxis::PlaceInLane(std::int32_t Inward, std::int32_t Inner, const TRectF& R) {
  FPosLabels = InflateAxisPos(FPosLabels, -Inward);
  FPosAxis = ApplyPosition(Inner, R);
  IAxisLineLaid = true;
}

TRectF TChartAxis::LabelsArea() const {
  if (IDepthAxis) return FParentChart->GetChartBounds();
  return WithinPane(FParentChart->GetChartBounds());
}

TRectF TChartAxis::WithinPane(TRectF Area) const {
  float Lo = static_cast<float>(std::min(IStartPos, IEndPos));
  float Hi = static_cast<float>(std::max(IStartPos, IEndPos));
  if (FStartPosition != 0 || FEndPosition != 100) {
    // A pane's labels keep to the pane: its ends as they are seen on the labels' line in 3D.
    if (TCanvas3D* C = ChartCanvas(); C && ChartView3D()) {
      const auto Line = static_cast<float>(FPosLabels), Z = static_cast<float>(IZPos);
      const TPointF A = FHorizontal ? C->Calculate3DPosition(Lo, Line, Z) : C->Calculate3DPosition(Line, Lo, Z);
      const TPointF B = FHorizontal ? C->Calculate3DPosition(Hi, Line, Z) : C->Calculate3DPosition(Line, Hi, Z);
      const float SeenLo = FHorizontal ? A.X : A.Y, SeenHi = FHorizontal ? B.X : B.Y;
      Lo = std::min(SeenLo, SeenHi);
      Hi = std::max(SeenLo, SeenHi);
    }
    if (FHorizontal) {
      Area.Left = std::max(Area.Left, Lo);
      Area.Right = std::min(Area.Right, Hi);
    } else {
      Area.Top = std::max(Area.Top, Lo);
      Area.Bottom = std::min(Area.Bottom, Hi);
    }
  }
  return Area;
}

std::vector<TRectF> TChartAxis::LabelsKeepOff() const {
  std::vector<TRectF> Boxes;
  if (!FParentChart || !FParentChart->IAxisParts) return Boxes;
  for (const TCustomAxisPanel::TAxisPart& P : *FParentChart->IAxisParts)
    if (P.Title || P.Axis != this) Boxes.push_back(P.Box);
  return Boxes;
}

// --- hit area ---

TRectF TChartAxis::AxisRect() const {
  const std::int32_t Start = std::min(IStartPos, IEndPos);
  const std::int32_t End = std::max(IStartPos, IEndPos);
  std::int32_t Lo, Hi;
  if (GetLabels()) {
    if (FPosLabels < FPosAxis) {
      Lo = FPosLabels;
      Hi = FPosAxis + ZelAxisClickGap;
    } else {
      Lo = FPosAxis - ZelAxisClickGap;
      Hi = FPosLabels;
    }
  } else {
    Lo = FPosAxis;
    Hi = FPosAxis;
  }
  if (FHorizontal) return TRectF(Start, Lo, End, Hi);
  return TRectF(Lo, Start, Hi, End);
}

bool TChartAxis::Clicked(const TPointF& P) {
  if (!ChartIsAxisVisible()) return false;
  TRectF R = AxisRect();
  if (ChartView3D()) {
    if (TCanvas3D* C = ChartCanvas()) R = C->CalcRect3D(R, FOtherSide ? ChartWidth3D() : 0);
  }
  return PointInRect(R, P);
}

// --- scrolling ---

double TChartAxis::RangePart(double F) const {
  const double R = (FMaximumValue - FMinimumValue) * F;
  return std::isfinite(R) ? R : FMaximumValue * F - FMinimumValue * F;
}

void TChartAxis::Scroll(double Offset, bool CheckLimits) {
  bool Apply = Offset != 0;
  if (Apply && CheckLimits) {
    if (Offset > 0)
      Apply = ChartMinMax(false) - Offset > FMaximumValue;
    else
      Apply = FMinimumValue > ChartMinMax(true) - Offset;
  }
  // A shift that would carry an end past the double range (or is no number) is not made.
  if (!Apply || !std::isfinite(FMaximumValue + Offset) || !std::isfinite(FMinimumValue + Offset)) return;
  FAutomatic = false;
  FAutomaticMaximum = false;
  FAutomaticMinimum = false;
  FMaximumValue += Offset;
  FMinimumValue += Offset;
  Invalidate();
}

// --- drawing at a custom place ---

void TChartAxis::CustomDrawStartEnd(std::int32_t APosLabels, std::int32_t APosTitle, std::int32_t APosAxis,
                                    bool GridVisible, std::int32_t AStartPos, std::int32_t AEndPos) {
  FPosLabels = APosLabels;
  FPosTitle = APosTitle;
  FPosAxis = APosAxis;
  IStartPos = AStartPos;
  IEndPos = AEndPos;
  RecalcSizeCenter();
  const bool OldVisible = FGrid->GetVisible();
  TNotifyEvent OldChange = FGrid->GetOnChange();
  FGrid->SetOnChange(nullptr);
  FGrid->SetVisible(GridVisible);
  TRestoreOnExit Restore([&] {
    FGrid->SetVisible(OldVisible);
    FGrid->SetOnChange(OldChange);
    InternalCalcPositions();
  });
  Draw(false);
}

void TChartAxis::CustomDraw(std::int32_t APosLabels, std::int32_t APosTitle, std::int32_t APosAxis, bool GridVisible) {
  InternalCalcPositions();
  CustomDrawStartEnd(APosLabels, APosTitle, APosAxis, GridVisible, IStartPos, IEndPos);
}

void TChartAxis::CustomDrawMinMaxStartEnd(std::int32_t APosLabels, std::int32_t APosTitle, std::int32_t APosAxis,
                                          bool GridVisible, double AMinimum, double AMaximum, double AIncrement,
                                          std::int32_t AStartPos, std::int32_t AEndPos) {
  const double OldMin = FMinimumValue;
  const double OldMax = FMaximumValue;
  const double OldInc = FDesiredIncrement;
  const bool OldAuto = FAutomatic;
  TRestoreOnExit Restore([&] {
    FMinimumValue = OldMin;
    FMaximumValue = OldMax;
    FDesiredIncrement = OldInc;
    FAutomatic = OldAuto;
    IMinimum = FMinimumValue;
    IMaximum = FMaximumValue;
    InternalCalcRange();
  });
  FAutomatic = false;
  FMinimumValue = AMinimum;
  FMaximumValue = AMaximum;
  FDesiredIncrement = AIncrement;
  IMinimum = FMinimumValue;
  IMaximum = FMaximumValue;
  InternalCalcRange();
  CustomDrawStartEnd(APosLabels, APosTitle, APosAxis, GridVisible, AStartPos, AEndPos);
}

void TChartAxis::CustomDrawMinMax(std::int32_t APosLabels, std::int32_t APosTitle, std::int32_t APosAxis,
                                  bool GridVisible, double AMinimum, double AMaximum, double AIncrement) {
  InternalCalcPositions();
  CustomDrawMinMaxStartEnd(APosLabels, APosTitle, APosAxis, GridVisible, AMinimum, AMaximum, AIncrement, IStartPos,
                           IEndPos);
}

}  // namespace zel
