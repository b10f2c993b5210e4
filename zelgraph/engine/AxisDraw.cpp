// Axis drawing: back shape, title, labels, axis line, ticks, minor ticks, grid and sub-axes, each
// inside its named canvas entity.
#include <algorithm>
#include <cmath>
#include <optional>

#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/CanvasScopes.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/canvas/Shadow.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"
#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/engine/Series.h"

namespace zel {

namespace {
constexpr TAlphaColor DefaultGridColor = 0xFF808080;

// While the title a 3D view turns is laid out or drawn as one of the axis' labels: its exponent
// is not raised.
class TTitleAsLabel {
 public:
  explicit TTitleAsLabel(TChartAxis* Axis) : FLabels(Axis->GetLabelsObject()), FOld(FLabels->GetExponent()) {
    FLabels->SetExponentPlain(false);
  }
  ~TTitleAsLabel() { FLabels->SetExponentPlain(FOld); }
  TTitleAsLabel(const TTitleAsLabel&) = delete;
  TTitleAsLabel& operator=(const TTitleAsLabel&) = delete;

 private:
  TAxisLabels* FLabels;
  bool FOld;
};

// How far the stretch Lo..Hi moves to lie a pixel inside From..To (text is drawn on whole pixels,
// up to one off its box): its far end in first, then its near end, which wins where both cannot
// be. WholePixels moves by whole pixels, away from the edge.
float ShiftWithin(float Lo, float Hi, float From, float To, bool WholePixels) {
  float Shift = 0;
  if (Hi > To - 1) Shift = WholePixels ? std::floor(To - 1 - Hi) : To - 1 - Hi;
  if (Lo + Shift < From + 1) Shift = WholePixels ? std::ceil(From + 1 - Lo) : From + 1 - Lo;
  return Shift;
}
}  // namespace

void TChartAxis::Draw(bool CalcPosAxis) {
  TCanvas3D* C = ChartCanvas();
  if (!C) return;
  std::optional<TEntityScope> Entity(std::in_place, C, IAxisID, nullptr, Transform);
  IAxisDateTime = FMaster ? FMaster->IAxisDateTime : IsDateTime();
  const TRectF CR = ChartRectOf();
  if (CalcPosAxis && !IAxisLineLaid) FPosAxis = ApplyPosition(GetRectangleEdge(CR), CR);

  // Back shape of the labels band.
  if (FShape && FShape->GetVisible()) {
    // The labels' boxes take their format's margins (none when it is see-through), worked out
    // here for this paint's labels, not left from the last label drawn.
    TAxisLabelsFormat* Format = FAxisItems->GetFormat();
    TMargins* M = Format->GetMargins();
    const std::int32_t Labels = SizeLabels();
    if (Format->GetTransparent()) {
      M->Reset();
    } else {
      C->AssignFont(Format->GetFont());
      const std::int32_t FontHeight = C->TextHeight("W");
      M->Calculate(FHorizontal ? 0 : Labels, FHorizontal ? Labels : FontHeight, FontHeight);
    }
    const std::int32_t Band = Labels + (FHorizontal ? M->VertSize() : M->HorizSize());
    std::int32_t D = GetLabelsPosition() != TAxisLabelsPosition::lpAtTick ? std::max(SizeTickAxis(true) - 2, Band)
                                                                          : SizeTickAxis(true) + Band;
    if (FOtherSide) D = -D;
    TRectF R = FHorizontal ? TRectF(IStartPos, FPosAxis, IEndPos, FPosAxis + D)
                           : TRectF(FPosAxis - D, IStartPos, FPosAxis, IEndPos);
    FShape->ShapeBounds = R.Normalized();
    FShape->Draw(FParentChart, FShape->ShapeBounds, 0, IZPos);
  }

  // Title.
  if (TitleShown()) {
    const TPoint At = TitleAnchor();
    DrawTitle(At.X, At.Y);
  }

  const bool Again = LaidInThisPaint();
  TLabelWalk W;
  if (Again) {
    W = ILaid.Walk;
  } else {
    DrawLabelsStep(W);
    if (FParentChart && ChartView3D())
      ILaid = {FParentChart->IPaintNumber, FPosLabels, IStartPos, IEndPos, IMinimum, IMaximum, W};
  }
  auto DrawLabelsAgain = [&] {
    TEntityScope Labels(C, "Labels");
    for (const TAxisLabel& L : W.Layout.GetLabels())
      if (L.Kept) DrawThisLabel(W.Layout, L);
  };
  if (Again && GetLabelsBehind()) DrawLabelsAgain();
  DrawTicksAndGrid();

  if (!GetLabelsBehind()) {
    if (Again) {
      DrawLabelsAgain();
    } else {
      TEntityScope Labels(C, "Labels");
      DrawLaidLabels(W);
    }
  }
  Entity.reset();  // sub-axes are entities of their own

  if (FSubAxes) {
    for (int I = 0; I < FSubAxes->GetCount(); ++I) {
      auto* Sub = static_cast<TChartAxis*>(FSubAxes->GetItem(I));
      if (!Sub->GetVisible()) continue;
      AssignToSub(Sub);
      Sub->IStartPos = IStartPos;
      Sub->IEndPos = IEndPos;
      Sub->RecalcSizeCenter();
      Sub->Draw(false);
    }
  }
}

bool TChartAxis::LaidInThisPaint() const {
  return FParentChart && ChartView3D() && ILaid.Paint == FParentChart->IPaintNumber && ILaid.Paint != 0 &&
         ILaid.Line == FPosLabels && ILaid.Start == IStartPos && ILaid.End == IEndPos && ILaid.Minimum == IMinimum &&
         ILaid.Maximum == IMaximum;
}

bool TChartAxis::TitleShown() const {
  return FAxisTitle && FAxisTitle->GetVisible() && !FAxisTitle->GetCaption().empty();
}

TRectF TChartAxis::TitleLabelCover(TPoint At, std::int32_t Z) {
  TTitleAsLabel Plain(this);
  return PlaceAxisLabel(At.X, At.Y, FAxisTitle->GetAngle(), FAxisTitle->GetCaption(), FAxisTitle, Z)
      .GetLabels()
      .front()
      .Covered;
}

TRectF TChartAxis::LayTitle() {
  ITitleLaid.reset();
  if (TitleShown()) ITitleLaid = TitleAnchor();
  return TitleCover();
}

TPoint TChartAxis::TitleAnchor() {
  if (ITitleLaid) return *ITitleLaid;
  std::int32_t Pos = ICenterPos;
  TAxisTitlePosition TP = FAxisTitle->GetPosition();
  if (TP != TAxisTitlePosition::tpCenter) {
    FAxisTitle->CalcBounds(FParentChart);
    const std::int32_t W = Round(FAxisTitle->GetWidth());
    const bool Swap = FHorizontal ? FInverted : !FInverted;
    if (Swap) TP = TP == TAxisTitlePosition::tpStart ? TAxisTitlePosition::tpEnd : TAxisTitlePosition::tpStart;
    Pos = TP == TAxisTitlePosition::tpStart ? IStartPos + W / 2 : IEndPos - W / 2;
  }
  if (IDepthAxis) {
    // The depth axis' title: at its title line across the chart, at the height its labels start
    // from, moved as far as it takes to lie whole inside the chart where it is seen (it takes no
    // room of its own).
    // (A rotated view draws a move shorter or longer than it is: moved again, a few times.)
    TPoint At(FPosTitle, DepthAxisPos());
    const TRectF In = FParentChart->GetChartBounds();
    for (int K = 0; K < 4; ++K) {
      const TRectF Cover = TitleLabelCover(At, TitleDepth());
      const auto X = static_cast<std::int32_t>(ShiftWithin(Cover.Left, Cover.Right, In.Left, In.Right, true));
      const auto Y = static_cast<std::int32_t>(ShiftWithin(Cover.Top, Cover.Bottom, In.Top, In.Bottom, true));
      if (X == 0 && Y == 0) break;
      At.X += X;
      At.Y += Y;
    }
    return At;
  }
  const TPoint At = FHorizontal ? TPoint(Pos, FPosTitle) : TPoint(FPosTitle, Pos);
  return ChartView3D() && !ChartOrthogonal() ? OutOfTheSlant(At, Pos) : At;
}

TPoint TChartAxis::OutOfTheSlant(TPoint At, std::int32_t Pos) {
  TCanvas3D* C = ChartCanvas();
  if (!C || !FParentChart) return At;
  // Where the labels' line is seen across the axis, at the title's middle and as far along as a
  // label that reaches the title's ends may stand: a label is carried by its tick, and its box
  // reaches half its size along the axis from there (the widest label's, turned by the labels'
  // angle).
  const TLabelExtent W = MeasureLabel("W", nullptr);
  const TPointF Label = LabelCover(static_cast<float>(W.Width - W.TextWidth + MaxLabelsWidth()),
                                   static_cast<float>(W.Height), GetLabelsAngle());
  const TRectF Cover = TitleLabelCover(At, 0);
  const float Outward = FHorizontal != FOtherSide ? 1.0f : -1.0f;  // (bottom and right grow)
  // The title's side facing the axis, and its other side, across the axis where it is seen.
  const auto NearOf = [this, Outward](const TRectF& R) {
    return FHorizontal ? (Outward > 0 ? R.Top : R.Bottom) : (Outward > 0 ? R.Left : R.Right);
  };
  const auto FarOf = [this, Outward](const TRectF& R) {
    return FHorizontal ? (Outward > 0 ? R.Bottom : R.Top) : (Outward > 0 ? R.Right : R.Left);
  };
  const float Half = ((FHorizontal ? Cover.Width() : Cover.Height()) + (FHorizontal ? Label.X : Label.Y)) / 2;
  const auto Line = static_cast<float>(FPosLabels), Z = static_cast<float>(IZPos);
  const auto Seen = [&](float Along) {
    return FHorizontal ? C->Calculate3DPosition(Along, Line, Z) : C->Calculate3DPosition(Line, Along, Z);
  };
  const auto Across = [&](float Along) { return FHorizontal ? Seen(Along).Y : Seen(Along).X; };
  const float Middle = Across(static_cast<float>(Pos));
  const float Slant = std::max({0.0f, Outward * (Across(Pos - Half) - Middle), Outward * (Across(Pos + Half) - Middle)});
  // How far the title may move out and stay whole inside R (a pixel in: text is drawn on whole
  // pixels).
  const auto RoomIn = [&](const TRectF& R) {
    return std::max(0.0f, Outward * ((Outward > 0 ? (FHorizontal ? R.Bottom : R.Right) : (FHorizontal ? R.Top : R.Left)) -
                                     Outward - FarOf(Cover)));
  };
  const TRectF In = FParentChart->GetChartBounds();
  float Shift = std::min(Slant, RoomIn(In));
  // The labels' text is drawn flat, at its size, from their line where the view carries it: a
  // view that draws the room across the axis shorter than it is (AcrossScale3D grows the room
  // only so far) leaves the title among the labels beside it. The title moves out beyond the
  // band of every label that may lie beside it (its tick within the widest label's half of
  // the title's ends, where seen), as far as the axes' area keeps it clear of the chart's
  // titles and legend.
  if (IsLabelsVisible()) {
    const float Reach = (FHorizontal ? Label.X : Label.Y) / 2;
    const float Lo = (FHorizontal ? Cover.Left : Cover.Top) - Reach;
    const float Hi = (FHorizontal ? Cover.Right : Cover.Bottom) + Reach;
    const auto Band = static_cast<float>(SizeLabels());
    float Beyond = 0;
    // (Every pixel of the axis, no more than a few thousand places along it.)
    const double From = std::min(IStartPos, IEndPos), To = std::max(IStartPos, IEndPos);
    const double Every = std::max(1.0, (To - From) / 4096);
    for (double T = From; T <= To; T += Every) {
      const TPointF P = Seen(static_cast<float>(T));
      const float Along = FHorizontal ? P.X : P.Y;
      if (!(Along >= Lo && Along <= Hi)) continue;
      // (Labels and the title keep off each other by the whole pixels each covers.)
      const float Far = std::ceil(Outward * ((FHorizontal ? P.Y : P.X) + Outward * Band));
      Beyond = std::max(Beyond, Far - Outward * NearOf(Cover) + 1);
    }
    const TRectF& Free = FParentChart->IAxesArea;
    Shift = std::max(Shift, std::min(Beyond, RoomIn(Free.Width() > 0 && Free.Height() > 0 ? Free : In)));
  }
  if (!std::isfinite(Shift) || !(Shift > 0)) return At;
  // The view draws a move across the axis shorter or longer than it is: moved by what it is
  // seen to move, a few times, until the title is seen as far out as asked (never beyond the
  // room it was given).
  // (Beyond the band, the first whole pixel past it: labels keep off the title by the whole
  // pixels each covers.)
  const float Target = NearOf(Cover) + Outward * Shift;
  TPoint To = At;
  for (int K = 0; K < 4; ++K) {
    const float Left = Outward * (Target - NearOf(TitleLabelCover(To, 0)));
    if (Left < 0.5f) break;
    // (Across the axis, where the anchor is seen, and where it is seen a pixel further out.)
    const auto X = static_cast<float>(To.X), Y = static_cast<float>(To.Y);
    const TPointF Here = C->Calculate3DPosition(X, Y, 0.0f);
    const TPointF Out = FHorizontal ? C->Calculate3DPosition(X, Y + Outward, 0.0f) : C->Calculate3DPosition(X + Outward, Y, 0.0f);
    const float Rate = Outward * (FHorizontal ? Out.Y - Here.Y : Out.X - Here.X);  // (seen out per pixel out)
    if (!(Rate > 0.05f) || !std::isfinite(Rate)) break;
    const auto By = static_cast<std::int32_t>(std::ceil(std::min(Left / Rate, 1e6f))) * static_cast<std::int32_t>(Outward);
    if (FHorizontal)
      To.Y += By;
    else
      To.X += By;
  }
  // (A view that draws a move longer than it is may carry the last pixel past the room.)
  const float Edge = Outward > 0 ? (FHorizontal ? In.Bottom : In.Right) : (FHorizontal ? In.Top : In.Left);
  for (int K = 0; K < 4 && Outward * (FarOf(TitleLabelCover(To, 0)) - Edge) > 0; ++K) {
    if (FHorizontal)
      To.Y -= static_cast<std::int32_t>(Outward);
    else
      To.X -= static_cast<std::int32_t>(Outward);
  }
  return To;
}

TRectF TChartAxis::TitleBounds(std::int32_t X, std::int32_t Y) const {
  // The title's text turns about its box' centre: what it covers turned (LabelCover, as the
  // room CalcRect took for it) lies outward from the title's line, centred in that room to the
  // fraction of a pixel (turned text is drawn there), and along the axis centred on its place.
  // (A shadow below and to the right moves a title on the top or left out by it.)
  const std::int32_t W = Round(FAxisTitle->GetWidth());
  const std::int32_t H = Round(FAxisTitle->GetHeight());
  TZelShadow* Sh = FAxisTitle->GetShadow();
  const std::int32_t ShadowV = (Sh && Sh->GetVisible()) ? Sh->GetVertSize() : 0;
  const TPointF Cover = LabelCover(static_cast<float>(W), static_cast<float>(H), FAxisTitle->GetAngle());
  const auto Across = static_cast<std::int32_t>(std::ceil(FHorizontal ? Cover.Y : Cover.X));
  const float Line = static_cast<float>(FHorizontal ? Y : X);
  const float Outward = FHorizontal != FOtherSide ? 1.0f : -1.0f;  // (bottom and right grow)
  const float Centre = Outward > 0 ? Line + Across / 2.0f : Line - static_cast<float>(ShadowV) - Across / 2.0f;
  float Left, Top;
  if (FHorizontal) {
    Left = static_cast<float>(X - W / 2);
    Top = Centre - H / 2.0f;
  } else {
    Left = Centre - W / 2.0f;
    Top = static_cast<float>(Y - H / 2);
  }
  return TRectF(Left, Top, Left + static_cast<float>(W), Top + static_cast<float>(H));
}

TRectF TChartAxis::CarriedTitle(TRectF B) {
  TCanvas3D* C = ChartCanvas();
  // (A canvas that turns text in full draws it at its depth itself.)
  if (!C || !FParentChart || !ChartView3D() || IDepthAxis || C->GetSupportsFullRotation()) return B;
  const TPointF Cover = LabelCover(B.Width(), B.Height(), FAxisTitle->GetAngle());
  const float CX = (B.Left + B.Right) / 2, CY = (B.Top + B.Bottom) / 2;
  // (The axis' line lies below a top axis' title, right of a left axis' one.)
  const TPointF Anchor = FHorizontal ? TPointF(CX, FOtherSide ? CY + Cover.Y / 2 : CY - Cover.Y / 2)
                                     : TPointF(FOtherSide ? CX - Cover.X / 2 : CX + Cover.X / 2, CY);
  const TPointF Seen = C->Calculate3DPosition(Anchor.X, Anchor.Y, static_cast<float>(IZPos));
  float DX = Seen.X - Anchor.X, DY = Seen.Y - Anchor.Y;
  if (!std::isfinite(DX) || !std::isfinite(DY)) return B;
  const TRectF& Free = FParentChart->IAxesArea;
  const TRectF In = Free.Width() > 0 && Free.Height() > 0 ? Free : FParentChart->GetChartBounds();
  DX += ShiftWithin(CX + DX - Cover.X / 2, CX + DX + Cover.X / 2, In.Left, In.Right, false);
  DY += ShiftWithin(CY + DY - Cover.Y / 2, CY + DY + Cover.Y / 2, In.Top, In.Bottom, false);
  // (Level text starts on a whole pixel.)
  if (FAxisTitle->GetAngle() % 180 == 0) {
    DX = std::round(DX);
    DY = std::round(DY);
  }
  B.Offset(DX, DY);
  return B;
}

TRectF TChartAxis::TitleCover() {
  TCanvas3D* C = ChartCanvas();
  if (!C || !TitleShown()) return TRectF(0, 0, 0, 0);
  const TPoint At = TitleAnchor();
  if (IDepthAxis || (ChartView3D() && !ChartOrthogonal())) {
    // (Drawn as a label, where it is seen.)
    return TitleLabelCover(At, IDepthAxis ? TitleDepth() : 0);
  }
  FAxisTitle->CalcBounds(FParentChart);
  const TRectF B = CarriedTitle(TitleBounds(At.X, At.Y));
  const TPointF Cover = LabelCover(B.Width(), B.Height(), FAxisTitle->GetAngle());
  const float CX = (B.Left + B.Right) / 2, CY = (B.Top + B.Bottom) / 2;
  return TRectF(CX - Cover.X / 2, CY - Cover.Y / 2, CX + Cover.X / 2, CY + Cover.Y / 2);
}

void TChartAxis::DrawTitle(std::int32_t X, std::int32_t Y) {
  TCanvas3D* C = ChartCanvas();
  if (!C || !FAxisTitle) return;
  TEntityScope Entity(C, "Title");
  C->AssignFont(FAxisTitle->GetFont());
  C->SetBackMode(TCanvasBackMode::cbmTransparent);
  const std::int32_t Angle = FAxisTitle->GetAngle();
  const String Caption = FAxisTitle->GetCaption();
  if (!IDepthAxis && (!ChartView3D() || ChartOrthogonal())) {
    FAxisTitle->CalcBounds(FParentChart);
    const TRectF B = CarriedTitle(TitleBounds(X, Y));
    FAxisTitle->MoveTo(B.Left, B.Top);
    FAxisTitle->Draw(FParentChart, FAxisTitle->ShapeBounds, Angle, IZPos);
  } else {
    TTitleAsLabel Plain(this);
    DrawAxisLabel(X, Y, Angle, Caption, FAxisTitle, IDepthAxis ? TitleDepth() : 0);
  }
}

void TChartAxis::DrawTicksAndGrid() {
  TCanvas3D* C = ChartCanvas();
  if (!C) return;
  C->GetBrush()->Clear();
  C->SetBackMode(TCanvasBackMode::cbmTransparent);
  IWallSize = ChartWallSize(this);
  if (FAxis->GetVisible()) {
    C->AssignVisiblePen(FAxis);
    if (FAxis->GetLineMode() != TPenLineMode::lmLine) {
      const TAlphaColor Color = FAxis->GetColor();
      C->GetPen()->SetStyle(TPenStyle::psClear);
      C->AssignBrush(C->GetBrush(), Color);
      C->GetBrush()->SetKind(TBrushKind::Solid);
    }
    if (OnDrawAxis)
      OnDrawAxis(this);
    else
      DrawLineSegment(IStartPos, IEndPos);
  }
  if (FTickLength != 0) {
    TEntityScope Ticks(C, "Ticks");
    C->AssignVisiblePen(FTicks);
    for (std::int32_t P : Tick) InternalDrawTick(P, 1, FTickLength);
  }
  DrawGrids(static_cast<std::int32_t>(Tick.size()));
  if (FTickInnerLength != 0) {
    TEntityScope InnerTicks(C, "InnerTicks");
    C->AssignVisiblePen(FTicksInner);
    for (std::int32_t P : Tick) InternalDrawTick(P, -1, -FTickInnerLength);
  }
  if (!Tick.empty()) {
    const bool MinorTicks = FMinorTickLength != 0 && FMinorTicks->GetVisible();
    const bool MinorGrid = FMinorGrid->GetVisible();
    if (MinorTicks || MinorGrid) {
      const std::vector<std::int32_t> Minor = MinorPositions();
      if (MinorTicks) {
        TEntityScope MinorTicksEntity(C, "MinorTicks");
        C->AssignVisiblePen(FMinorTicks);
        for (std::int32_t P : Minor) InternalDrawTick(P, 1, FMinorTickLength);
      }
      if (MinorGrid) {
        C->AssignVisiblePen(FMinorGrid);
        for (std::int32_t P : Minor) DrawGridLine(P);
      }
    }
  }
  C->SetBackMode(TCanvasBackMode::cbmOpaque);
}

void TChartAxis::InternalDrawTick(std::int32_t Pos, std::int32_t Offset, std::int32_t Length) {
  TCanvas3D* C = ChartCanvas();
  const std::int32_t PenW = Round(FAxis->GetWidth());
  const float P = static_cast<float>(Pos);
  if (IDepthAxis) {
    const float Y = static_cast<float>(DepthAxisPos());
    if (FOtherSide)
      C->HorizLine3D(FPosAxis + Offset, FPosAxis + Offset + Length, Y, P);
    else
      C->HorizLine3D(FPosAxis - Offset, FPosAxis - Offset - Length, Y, P);
    return;
  }
  if (FHorizontal) {
    if (!FOtherSide) {
      Offset += IWallSize;
      const std::int32_t M = PenW + Offset + FPosAxis - 1;
      C->VertLine3D(P, M, M + Length, IZPos);
    } else {
      C->VertLine3D(P, FPosAxis - Offset, FPosAxis - Offset - Length, IZPos);
    }
  } else if (!FOtherSide) {
    Offset += IWallSize;
    const std::int32_t M = FPosAxis - Offset - PenW + 1;
    C->HorizLine3D(M, M - Length, P, IZPos);
  } else {
    Offset += IWallSize;
    C->HorizLine3D(FPosAxis + Offset, FPosAxis + Offset + Length, P, IZPos);
  }
}

std::vector<std::int32_t> TChartAxis::MinorPositions() {
  std::vector<std::int32_t> Result;
  const std::int32_t K = FMinorTickCount;
  const std::size_t N = Tick.size();
  if (K <= 0 || N == 0) return Result;
  const double F = 1.0 / (K + 1);
  const std::int32_t Lo = std::min(IStartPos, IEndPos);
  const std::int32_t Hi = std::max(IStartPos, IEndPos);
  auto Add = [&](double P) {
    const std::int32_t Pix = SaturateInt(P);
    if (Lo < Pix && Pix < Hi) Result.push_back(Pix);
  };
  if (!FLogarithmic) {
    for (std::size_t I = 1; I < N; ++I) {
      const double D = (static_cast<double>(Tick[I]) - Tick[I - 1]) * F;
      for (std::int32_t J = 1; J <= K; ++J) Add(Tick[I] - static_cast<double>(Round(J * D)));
    }
    if (N >= 2) {
      const double D0 = (static_cast<double>(Tick[1]) - Tick[0]) * F;
      for (std::int32_t J = 1; J <= K; ++J) {
        Add(Tick[0] - static_cast<double>(Round(J * D0)));
        Add(Tick[N - 1] + static_cast<double>(Round(J * D0)));
      }
    }
    return Result;
  }
  // Logarithmic: minor values between each decade value the axis touches and the next, from the
  // decade the minimum lies in (also below the first tick and inside a single decade).
  if (!(IMinimum > 0) || !(IMaximum >= IMinimum) || !std::isfinite(IMaximum)) return Result;
  double X = FloorLogPower(IMinimum);
  // Between ticks as the label walk places them (every k-th decade over very many).
  const double Stride = LogStride(X);
  for (std::int32_t N = 0; X <= IMaximum && std::isfinite(X) && X > 0 && N < 5000; ++N, X *= Stride) {
    for (std::int32_t J = 1; J <= K; ++J) {
      const double V = X + J * (X * Stride - X) * F;
      if (V >= IMinimum && V <= IMaximum) Add(CalcPosValue(V));
    }
  }
  return Result;
}

void TChartAxis::DrawGrids(std::int32_t NumTicks) {
  if (OnDrawGrids) OnDrawGrids(this);
  if (!FGrid->GetVisible()) return;
  TCanvas3D* C = ChartCanvas();
  if (!C) return;
  NumTicks = std::min(NumTicks, static_cast<std::int32_t>(Tick.size()));
  TEntityScope Entity(C, "Grid");
  C->SetBackMode(TCanvasBackMode::cbmTransparent);
  C->GetBrush()->Clear();
  const TAlphaColor Color = FGrid->GetColor();
  C->AssignVisiblePenColor(FGrid, Color == clZelDefault ? DefaultGridColor : Color);
  const std::int32_t Step = std::max(1, FGrid->GetDrawEvery());
  if (FGrid->GetCentered()) {
    for (std::int32_t I = 1; I < NumTicks; ++I)
      if (I % Step == 0) DrawGridLine(Round((static_cast<double>(Tick[I]) + Tick[I - 1]) * 0.5));
  } else {
    for (std::int32_t I = 0; I < NumTicks; ++I)
      if (I % Step == 0) DrawGridLine(Tick[I]);
  }
}

void TChartAxis::DrawGridLine(std::int32_t Pos) {
  if (!(IStartPos < Pos && Pos < IEndPos)) return;
  TCanvas3D* C = ChartCanvas();
  if (!C) return;
  const TRectF CR = ChartRectOf();
  const float L = static_cast<float>(Round(CR.Left));
  const float T = static_cast<float>(Round(CR.Top));
  const float R = static_cast<float>(Round(CR.Right));
  const float B = static_cast<float>(Round(CR.Bottom));
  const float P = static_cast<float>(Pos);
  if (IDepthAxis) {
    C->VertLine3D(L, T, B, P);
    C->HorizLine3D(L, R, B, P);
    return;
  }
  if (!ChartView3D()) {
    if (FHorizontal) {
      float Y0 = T + 1, Y1 = B;
      if (FUsePartnerAxis && FPartnerAxis) {
        Y0 = static_cast<float>(FPartnerAxis->CalcPosValue(FPartnerAxis->GetMinimum()));
        Y1 = static_cast<float>(FPartnerAxis->CalcPosValue(FPartnerAxis->GetMaximum()));
      }
      C->VertLine3D(P, Y0, Y1, 0);
    } else {
      float X0 = L + 1, X1 = R;
      if (FUsePartnerAxis && FPartnerAxis) {
        X0 = static_cast<float>(FPartnerAxis->CalcPosValue(FPartnerAxis->GetMinimum()));
        X1 = static_cast<float>(FPartnerAxis->CalcPosValue(FPartnerAxis->GetMaximum()));
      }
      C->HorizLine3D(X0, X1, P, 0);
    }
    return;
  }
  if (!ChartAxisBehind()) {
    if (FHorizontal)
      C->VertLine3D(P, T, B, 0);
    else
      C->HorizLine3D(L, R, P, 0);
    return;
  }
  const std::int32_t W3 = ChartWidth3D();
  if (!IHideBackGrid) {
    if (FHorizontal)
      C->VertLine3D(P, T, B, W3);
    else
      C->HorizLine3D(L, R, P, W3);
  }
  if (!IHideSideGrid) {
    const std::int32_t Z = Round(W3 * FGrid->GetZPosition() * 0.01);
    if (Z != W3) {
      if (FHorizontal)
        C->ZLine3D(P, FPosAxis, Z, W3);
      else
        C->ZLine3D(FPosAxis, P, Z, W3);
    }
  }
}

void TChartAxis::DrawLineSegment(std::int32_t Start, std::int32_t End) {
  TCanvas3D* C = ChartCanvas();
  if (!C) return;
  const bool View3D = ChartView3D();
  const TRectF CR = ChartRectOf();
  const std::int32_t PenW = Round(FAxis->GetWidth());
  const std::int32_t Half = Round(FAxis->GetWidth() * 0.5);
  if (IDepthAxis) {
    if (!View3D) return;
    const std::int32_t Y =
        (FOtherSide ? Round(CR.Bottom) + ChartWallSize(ChartAxisAt(0)) : Round(CR.Top)) - IZPos;
    C->ZLine3D(FPosAxis, Y, Start, End);
    return;
  }
  const TPenLineMode Mode = FAxis->GetLineMode();
  if (FHorizontal) {
    std::int32_t X0 = Start, X1 = End, Y = FPosAxis;
    if (!FOtherSide) {
      X0 -= ChartWallSize(ChartAxisAt(2));
      X1 += ChartWallSize(ChartAxisAt(3));
      Y = FPosAxis + IWallSize + Half;
    }
    if (!View3D || Mode == TPenLineMode::lmLine)
      C->HorizLine3D(X0, X1, Y, View3D ? IZPos : 0);
    else if (Mode == TPenLineMode::lmCylinder)
      C->Cylinder(false, X0, Y - PenW, X1, Y + PenW, IZPos - PenW, IZPos + PenW, true);
    else
      C->Cube(X0, X1, Y - PenW, Y + PenW, IZPos - PenW, IZPos + PenW, true, 0);
    return;
  }
  const std::int32_t X = FOtherSide ? FPosAxis + IWallSize + Half : FPosAxis - (IWallSize + Half);
  const std::int32_t Y0 = Start;
  const std::int32_t Y1 = End + ChartWallSize(ChartAxisAt(0));
  if (!View3D || Mode == TPenLineMode::lmLine)
    C->VertLine3D(X, Y0, Y1, View3D ? IZPos : 0);
  else if (Mode == TPenLineMode::lmCylinder)
    C->Cylinder(true, X - PenW, Y0, X + PenW, Y1, IZPos - PenW, IZPos + PenW, true);
  else
    C->Cube(X - PenW, X + PenW, Y0, Y1, IZPos - PenW, IZPos + PenW, true, 0);
}

}  // namespace zel
