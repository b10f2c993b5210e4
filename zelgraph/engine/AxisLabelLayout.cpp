// The layout of an axis' labels: their boxes, their rows, their moves inside the panel and which
// of them are drawn.
#include "zelgraph/engine/AxisLabelLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/Math.h"
#include "zelgraph/canvas/Canvas.h"
#include "zelgraph/engine/Axis.h"

namespace zel {

namespace {
TRectF InflatedBy(TRectF R, float Amount) {
  R.Inflate(Amount, Amount);
  return R;
}
// The whole pixels a box touches: text drawn on whole pixels from a box that lies between them
// lands inside them.
TRectF OnWholePixels(const TRectF& R) {
  return TRectF(std::floor(R.Left), std::floor(R.Top), std::ceil(R.Right), std::ceil(R.Bottom));
}
// The box on the pixels nearest its edges.
TRectF OnNearestPixels(const TRectF& R) {
  return TRectF(std::round(R.Left), std::round(R.Top), std::round(R.Right), std::round(R.Bottom));
}
}  // namespace

TAxisLabelLayout::TAxisLabelLayout(const TAxisLabelGeometry& Geometry, TLabelMeasure Measure)
    : FGeometry(Geometry), FMeasure(std::move(Measure)) {
  FGeometry.Angle %= 360;
  if (FGeometry.Angle < 0) FGeometry.Angle += 360;
  FAlternateRoom = std::max(0, FGeometry.AlternateRoom);
  // The first row of a vertical axis is its outer one.
  FOuter = !FGeometry.Horizontal;
}

TAxisLabel TAxisLabelLayout::Measured(double Value, std::int32_t Pos, const String& Text, TCustomTextShape* Format,
                                      std::int32_t Item) const {
  TAxisLabel L;
  L.Value = Value;
  L.Text = Text;
  L.Format = Format;
  L.Item = Item;
  if (FMeasure) L.Extent = FMeasure(Text, Format);
  // A label before or after its tick lies half its width from it.
  const std::int32_t Half = L.Extent.TextWidth / 2;
  if (FGeometry.Position == TAxisLabelsPosition::lpAfterTick)
    Pos = SaturateInt(static_cast<double>(Pos) + Half);
  else if (FGeometry.Position != TAxisLabelsPosition::lpAtTick)
    Pos = SaturateInt(static_cast<double>(Pos) - Half);
  L.Pos = Pos;
  return L;
}

void TAxisLabelLayout::Offer(double Value, std::int32_t Pos, const String& Text, TCustomTextShape* Format,
                             std::int32_t Item) {
  FLabels.push_back(Measured(Value, Pos, Text, Format, Item));
}

bool TAxisLabelLayout::Add(double Value, std::int32_t Pos, const String& Text, TCustomTextShape* Format,
                           std::int32_t Item) {
  TAxisLabel L = Measured(Value, Pos, Text, Format, Item);
  Place(L, FOuter);
  L.Decided = true;
  L.Kept = Keeps(L);
  if (!L.Kept) return false;
  FKept.push_back(FLabels.size());
  FLabels.push_back(std::move(L));
  FOuter = !FOuter;
  return true;
}

std::int32_t TAxisLabelLayout::Inflate(std::int32_t Value, std::int32_t Amount) const {
  const bool Outwards = FGeometry.Horizontal ? !FGeometry.OtherSide : FGeometry.OtherSide;  // bottom and right grow
  return SaturateInt(Outwards ? static_cast<double>(Value) + Amount : static_cast<double>(Value) - Amount);
}

float TAxisLabelLayout::ShiftInside(float Centre, float Half) const {
  // A label at an end of the axis that would cross the panel's edge moves along the axis until
  // it is whole; the others stay where their ticks are. (A label on the depth axis stays as it
  // is.)
  const TAxisLabelGeometry& G = FGeometry;
  if (G.Depth || !G.ShiftInside) return 0;
  if (!(G.Panel.Width() > 0) || !(G.Panel.Height() > 0)) return 0;
  // (Text is drawn on whole pixels, up to one pixel off its box: the box keeps one pixel in.)
  const TRectF& In = G.Panel;
  const float Lo = (G.Horizontal ? In.Left : In.Top) + 1;
  const float Hi = (G.Horizontal ? In.Right : In.Bottom) - 1;
  float Shift = 0;
  if (Centre + Half > Hi) Shift = Hi - (Centre + Half);
  if (Centre - Half + Shift < Lo) Shift = Lo - (Centre - Half);
  // Never off its own tick: a tick at the edge (a pane's end) keeps the label's end on it.
  return std::clamp(Shift, -Half, Half);
}

TRectF TAxisLabelLayout::PartCover(const TRectF& R) const { return FGeometry.Project ? OnWholePixels(R) : OnNearestPixels(R); }

bool TAxisLabelLayout::OverAPart(const TRectF& Covered) const {
  const TRectF Off = PartCover(Covered);
  return std::any_of(FGeometry.KeepOff.begin(), FGeometry.KeepOff.end(),
                     [&](const TRectF& Part) { return Off.IntersectsWith(PartCover(Part)); });
}

float TAxisLabelLayout::ShiftClear(const TRectF& Covered, float Shifted, float Half) const {
  // A label that lies over another part moves along the axis as little as lays it clear of every
  // part (touching is clear), no further off its tick than its half in all, and inside the panel
  // where labels move inside it; where no such move does, it stays (and is not drawn). (Place
  // asks for labels at an end of the axis only.)
  const TAxisLabelGeometry& G = FGeometry;
  if (G.KeepOff.empty() || G.Depth || !OverAPart(Covered)) return 0;
  const bool Inside = G.ShiftInside && G.Panel.Width() > 0 && G.Panel.Height() > 0;
  const float Lo = (G.Horizontal ? G.Panel.Left : G.Panel.Top) + 1;
  const float Hi = (G.Horizontal ? G.Panel.Right : G.Panel.Bottom) - 1;
  const float From = G.Horizontal ? Covered.Left : Covered.Top;
  const float To = G.Horizontal ? Covered.Right : Covered.Bottom;
  const auto Moved = [&](float By) {
    TRectF R = Covered;
    if (G.Horizontal)
      R.Offset(By, 0);
    else
      R.Offset(0, By);
    return R;
  };
  // (Its start on the part's far side, or its end on the part's near side, on whole pixels; in 3D,
  // where a move lands within half a pixel of where it is seen, a pixel beyond.)
  const float Margin = G.Project ? 1.0f : 0.0f;
  float Best = 0;
  bool Found = false;
  for (const TRectF& Part : G.KeepOff) {
    const TRectF P = PartCover(Part);
    for (const float By : {(G.Horizontal ? P.Right : P.Bottom) + Margin - From, (G.Horizontal ? P.Left : P.Top) - Margin - To}) {
      if (By == 0 || (Found && std::fabs(By) >= std::fabs(Best))) continue;
      if (std::fabs(Shifted + By) > Half) continue;
      if (Inside && (From + By < Lo || To + By > Hi)) continue;
      if (OverAPart(Moved(By))) continue;
      Best = By;
      Found = true;
    }
  }
  return Best;
}

TPointF LabelCover(float Width, float Height, std::int32_t Angle) {
  Angle %= 360;
  if (Angle < 0) Angle += 360;
  if (Angle % 180 == 0) return TPointF(Width, Height);
  if (Angle % 90 == 0) return TPointF(Height, Width);
  const double Rad = Angle * M_PI / 180.0;
  const double C = std::fabs(std::cos(Rad)), S = std::fabs(std::sin(Rad));
  const double W = Width + 0.5, H = Height + 0.5;
  return TPointF(static_cast<float>(W * C + H * S), static_cast<float>(W * S + H * C));
}

void TAxisLabelLayout::Place(TAxisLabel& L, bool Outer) const {
  const TAxisLabelGeometry& G = FGeometry;
  const TLabelExtent& E = L.Extent;
  const std::int32_t H = E.LineHeight;
  const std::int32_t Angle = G.Angle;
  // A turned label (by other than a half turn) lies as the box it covers, turned, lies: centred
  // on its tick along the axis, and across it from the band's line outward.
  const bool Turned = Angle % 180 != 0;
  L.Outer = Outer;
  // The point the label is placed from: its tick along the axis and its row's line across it
  // (the depth axis' labels: their line and height, at their depth).
  std::int32_t X, Y;
  if (G.Depth) {
    X = G.DepthX;
    Y = G.DepthY;
    L.Z = SaturateInt(static_cast<double>(L.Pos) + G.DepthShift);
  } else {
    std::int32_t Line = G.Line;
    // (The second row of unturned labels on a horizontal axis lies a text line further out;
    // otherwise a row's room.)
    if (G.Alternate && Outer) Line = Inflate(Line, G.Horizontal && !Turned ? H : FAlternateRoom);
    X = G.Horizontal ? L.Pos : Line;
    Y = G.Horizontal ? Line : L.Pos;
    L.Z = G.Z;
  }
  // The line the labels' band starts from, across the axis: y on horizontal axes, x on vertical
  // ones (the depth axis' labels start at its label line).
  const std::int32_t BandStart = G.Depth ? G.Line : G.Horizontal ? Y : X;
  // The row's line and the point along the axis a turned label is centred on (on the depth axis,
  // where an unturned label's centre lies below its height).
  const std::int32_t RowLine = G.Horizontal ? Y : X;
  const float Along = G.Depth ? static_cast<float>(Y) + E.Height / 2.0f : static_cast<float>(G.Horizontal ? X : Y);
  std::int32_t Align;
  const bool Centred = G.Align == TAxisLabelAlign::alCenter;
  const bool Opposite = !Centred && !G.Horizontal && G.Align == TAxisLabelAlign::alOpposite;
  if (Centred) {
    Align = ZelTextAlignCenter;
  } else if (!Opposite) {
    if (G.Horizontal)
      Align = G.OtherSide ? ZelTextAlignCenter + ZelTextAlignBottom : ZelTextAlignCenter;
    else
      Align = G.OtherSide ? ZelTextAlignLeft : ZelTextAlignRight;
  } else if (G.OtherSide) {
    Align = ZelTextAlignRight;
    X = SaturateInt(static_cast<double>(X) + G.Band);
  } else {
    Align = ZelTextAlignLeft;
    X = SaturateInt(static_cast<double>(X) - G.Band);
  }
  if (!G.Horizontal && !G.Depth) Y -= H / 2;
  const std::int32_t W = E.Width;
  const std::int32_t HH = E.Height;
  const std::int32_t Lines = std::max(1, E.Lines);
  // (The raised exponent is drawn on unturned labels only.)
  std::int32_t ShiftX = 0, Down = 0;
  if (G.Exponent && !Turned) {
    if (G.Horizontal) {
      ShiftX = Round(W * 0.1);
      Down = HH / 2;
    } else {
      Down = HH / 8;
    }
  }
  Y -= G.Horizontal ? H : Round(H * 0.5 * (Lines + 1));
  L.X = X;
  L.Y = Y;
  L.TextAlign = Align;

  // The label's band: from its row's line outward (bottom and right grow), the labels' size deep.
  const std::int32_t Band = G.Alternate ? G.Band / 2 : G.Band;
  const float Mid = static_cast<float>(Inflate(BandStart, Band / 2));
  TRectF R;
  if (Turned) {
    const TPointF Size = LabelCover(static_cast<float>(W), static_cast<float>(HH), Angle);
    const float HalfAcross = (G.Horizontal ? Size.Y : Size.X) / 2;
    const bool Outwards = G.Horizontal ? !G.OtherSide : G.OtherSide;
    const float Out = Outwards ? 1.0f : -1.0f;
    // Across: beside the row's line, in the middle of the band, or at its far side.
    float Across;
    if (Centred)
      Across = Mid;
    else if (Opposite)
      Across = static_cast<float>(RowLine) + Out * (static_cast<float>(G.Band) - HalfAcross);
    else
      Across = static_cast<float>(RowLine) + Out * HalfAcross;
    // Centred on its tick's pixel along the axis; across it, on the whole pixel next towards the
    // row's line. (Turned text is drawn where its box lies, to the fraction of a pixel, turned
    // about the box's centre.)
    const float Inward = Out > 0 ? std::floor(Across) : std::ceil(Across);
    const float CX = G.Horizontal ? static_cast<float>(Round(Along)) : Inward;
    const float CY = G.Horizontal ? Inward : static_cast<float>(Round(Along));
    R = TRectF(CX - W / 2.0f, CY - HH / 2.0f, CX + W / 2.0f, CY + HH / 2.0f);
  } else {
    float Left = static_cast<float>(X - ShiftX);
    float Top = static_cast<float>(Y + H + Down);
    if (Align & ZelTextAlignBottom) Top -= static_cast<float>(H * Lines);
    const std::int32_t Horiz = Align & ZelTextAlignCenter;
    if (Horiz == ZelTextAlignCenter)
      Left -= W / 2.0f;
    else if (Horiz == ZelTextAlignRight)
      Left -= static_cast<float>(W);
    R = TRectF(Left, Top, Left + W, Top + HH);
    if (Centred) {
      // The label's box sits in the middle of its band, on whichever side of the chart the band
      // lies; labels alternating between two rows use half the band.
      if (G.Horizontal && !G.Depth) {
        const float Shift = Mid + Down - (R.Top + R.Bottom) / 2;
        R.Top += Shift;
        R.Bottom += Shift;
      } else {
        const float Shift = Mid - (R.Left + R.Right) / 2;
        R.Left += Shift;
        R.Right += Shift;
      }
    }
  }
  // What the label covers: its box turned about its centre.
  const TPointF Size = LabelCover(R.Width(), R.Height(), Angle);
  const float Half = (G.Horizontal ? Size.X : Size.Y) / 2;
  auto CentreOf = [&G](const TRectF& B) { return G.Horizontal ? (B.Left + B.Right) / 2 : (B.Top + B.Bottom) / 2; };
  auto MoveAlong = [&G, &R](float Shift) {
    if (G.Horizontal) {
      R.Left += Shift;
      R.Right += Shift;
    } else {
      R.Top += Shift;
      R.Bottom += Shift;
    }
  };
  // What the label covers where it is seen, and how far the 3D view carried it there: in 3D the
  // labels lie at their depths (the depth axis' labels at their own), carried by their anchor,
  // the middle of the box's side that faces the axis line (the depth axis' line, across the
  // panel). (The line lies after the box, right of it or below it, on a top and a left axis.)
  const bool LineAfter = G.Depth || !G.Horizontal ? !G.OtherSide : G.OtherSide;
  TRectF Covered;
  TPointF Anchor;
  auto Carry = [&] {
    Covered = R;
    if (Turned) {
      const float CX = (R.Left + R.Right) / 2, CY = (R.Top + R.Bottom) / 2;
      Covered = TRectF(CX - Size.X / 2, CY - Size.Y / 2, CX + Size.X / 2, CY + Size.Y / 2);
    }
    L.Shift = TPointF(0, 0);
    if (!G.Project) return;
    if (G.Horizontal && !G.Depth)
      Anchor = TPointF((R.Left + R.Right) / 2, LineAfter ? Covered.Bottom : Covered.Top);
    else
      Anchor = TPointF(LineAfter ? Covered.Right : Covered.Left, (R.Top + R.Bottom) / 2);
    const TPointF P = G.Project(Anchor.X, Anchor.Y, L.Z);
    L.Shift = TPointF(P.X - Anchor.X, P.Y - Anchor.Y);
    Covered.Offset(L.Shift.X, L.Shift.Y);
  };
  // At an end of the axis the label moves inside the panel, where it is seen. A rotated 3D view
  // draws the axis shorter (or longer) than its scale: the box moves by the move seen over how
  // far its move along the axis is seen, until it lies inside.
  L.Moved = false;
  L.OffTick = false;
  // (At its tick, reaching past an end of the axis: it may move off another part there.)
  const float AxisLo = std::min(G.AxisFrom, G.AxisTo), AxisHi = std::max(G.AxisFrom, G.AxisTo);
  const bool AtAnEnd = AxisHi > AxisLo && (CentreOf(R) - Half < AxisLo || CentreOf(R) + Half > AxisHi);
  if (!G.Project) {
    float Shift = ShiftInside(CentreOf(R), Half);
    MoveAlong(Shift);
    Carry();
    // (At an end, off another part it lies over, as far as it still covers its tick.)
    if (const float Clear = AtAnEnd ? ShiftClear(Covered, Shift, Half) : 0; Clear != 0) {
      MoveAlong(Clear);
      Carry();
      Shift += Clear;
    }
    L.Moved = Shift != 0;  // (never more than its half: it covers its tick)
  } else {
    Carry();
    // Where the label is to be seen: moved inside once from where its tick carries it, and so
    // never more than its half off its tick however the steps along the axis are seen; then, at
    // an end, off another part it is seen over, as far.
    const float Start = CentreOf(Covered);
    const auto MoveTo = [&](float Target) {
      for (int K = 0; K < 4; ++K) {
        const float Seen = Target - CentreOf(Covered);
        if (std::fabs(Seen) < 0.5f) break;
        const TPointF A0 = G.Project(Anchor.X, Anchor.Y, L.Z);
        const TPointF A1 = G.Horizontal ? G.Project(Anchor.X + 1, Anchor.Y, L.Z) : G.Project(Anchor.X, Anchor.Y + 1, L.Z);
        const float Pixel = G.Horizontal ? A1.X - A0.X : A1.Y - A0.Y;
        if (!(std::fabs(Pixel) > 0.05f)) break;
        MoveAlong(Seen / Pixel);
        Carry();
        L.Moved = true;
      }
    };
    const float Target = Start + ShiftInside(Start, Half);
    MoveTo(Target);
    if (const float Clear = AtAnEnd ? ShiftClear(Covered, CentreOf(Covered) - Start, Half) : 0; Clear != 0)
      MoveTo(CentreOf(Covered) + Clear);
    // (A view whose steps along the axis are seen unevenly may still carry it past its tick: half
    // a pixel allowed for where the move lands.)
    L.OffTick = std::fabs(CentreOf(Covered) - Start) > Half + 0.5f;
  }
  L.Box = R;
  L.Covered = Covered;
  L.Unseen = SeenOutside(L);
}

bool TAxisLabelLayout::SeenOutside(const TAxisLabel& L) const {
  const TAxisLabelGeometry& G = FGeometry;
  if (!G.Project || !G.UnseenGiveWay || G.Depth || !(G.Panel.Width() > 0) || !(G.Panel.Height() > 0)) return false;
  // Along the axis by what it covers; across it by its side that faces the axis' line (the band
  // beyond is the labels' room, which the layouts that try a step do not lay out as the drawing
  // does: its rows, its centring).
  const TRectF& P = G.Panel;
  const TRectF& C = L.Covered;
  const bool LineAfter = !G.Horizontal ? !G.OtherSide : G.OtherSide;
  const float Near = G.Horizontal ? (LineAfter ? C.Bottom : C.Top) : (LineAfter ? C.Right : C.Left);
  return G.Horizontal ? C.Left < P.Left || C.Right > P.Right || Near < P.Top || Near > P.Bottom
                      : C.Top < P.Top || C.Bottom > P.Bottom || Near < P.Left || Near > P.Right;
}

std::int32_t TAxisLabelLayout::HalfRoom(std::int32_t Size, std::int32_t Separation) {
  return (Size + Trunc(Size * 0.02 * Separation)) / 2;
}

bool TAxisLabelLayout::LabelsClear(const TRectF& A, const TRectF& B, bool Horizontal, std::int32_t Separation) {
  // Across the axis the boxes may touch (labels on alternate lines); along it they keep the
  // room the series labels keep, and never touch: text is drawn on whole pixels, up to a pixel
  // off its box, so the boxes keep two pixels apart.
  const bool Apart = Horizontal ? (A.Bottom <= B.Top || B.Bottom <= A.Top) : (A.Right <= B.Left || B.Right <= A.Left);
  if (Apart) return true;
  const float CentreA = Horizontal ? (A.Left + A.Right) / 2 : (A.Top + A.Bottom) / 2;
  const float CentreB = Horizontal ? (B.Left + B.Right) / 2 : (B.Top + B.Bottom) / 2;
  const float SizeA = Horizontal ? A.Width() : A.Height();
  const float SizeB = Horizontal ? B.Width() : B.Height();
  const float Distance = std::fabs(CentreA - CentreB);
  return Distance >= (SizeA + SizeB) / 2 + 2 &&
         Distance >= HalfRoom(Round(SizeA), Separation) + HalfRoom(Round(SizeB), Separation);
}

bool TAxisLabelLayout::Keeps(const TAxisLabel& L) const {
  const TAxisLabelGeometry& G = FGeometry;
  // Drawn whole, by what it covers turned and where it is seen: inside the opaque back of the
  // band (whose clip is not projected), and inside the panel.
  if (G.ClipToBack && !RectangleContains(G.Clip, G.Project ? L.Box : L.Covered)) return false;
  // A label drawn reads at its tick: one moved off it to lie whole is not drawn. (In 3D one seen
  // outside the panel is drawn by no layout: the steps are tried among those that can be drawn.)
  if (L.Unseen || (G.KeepWhole && (L.OffTick || !RectangleContains(G.Panel, L.Covered)))) return false;
  // Clear of the other parts, where seen: in 3D by the whole pixels each covers (the text is
  // drawn on whole pixels of a box that lies between them); touching is clear, as in 2D, by the
  // whole pixels the boxes lie on (a turned label's cover, half a pixel larger each way than its
  // text, lies between them: on the nearest). (A blanket pixel apart left out every label along the
  // axis' own title, which lies where the labels' room ends.)
  if (OverAPart(L.Covered)) return false;
  // (Along the axis where they are seen; across it by their rows, what they cover before the view
  // carries them: a rotated view draws an axis aslant, and neighbours a row's height apart across
  // it still lie over each other. A turned label's row is its cover, not its unturned box.)
  auto Seen = [&G](const TAxisLabel& A) {
    if (!G.Project || G.Depth) return A.Covered;
    TRectF R = A.Covered;
    TRectF Row = A.Covered.Normalized();
    Row.Offset(-A.Shift.X, -A.Shift.Y);
    if (G.Horizontal) {
      R.Top = Row.Top;
      R.Bottom = Row.Bottom;
    } else {
      R.Left = Row.Left;
      R.Right = Row.Right;
    }
    return R;
  };
  const TRectF Mine = G.Depth ? InflatedBy(L.Covered, 1) : Seen(L);
  for (std::size_t K : FKept) {
    // The depth axis' labels lie along no one direction of the panel: they only never overlap
    // nor touch (text is drawn on whole pixels, up to a pixel off its box: two pixels apart).
    const bool Clear = G.Depth ? !Mine.IntersectsWith(InflatedBy(FLabels[K].Covered, 1))
                               : LabelsClear(Mine, Seen(FLabels[K]), G.Horizontal, G.Separation);
    if (!Clear) return false;
  }
  return true;
}

void TAxisLabelLayout::Arrange(bool Reverse) {
  // The second row of a vertical axis lies beyond the widest label; of turned labels, beyond the
  // deepest any covers across the axis.
  if (FGeometry.AlternateRoom < 0) {
    const bool Turned = FGeometry.Angle % 180 != 0;
    std::int32_t Widest = 0;
    for (const TAxisLabel& L : FLabels) {
      if (!Turned) {
        Widest = std::max(Widest, L.Extent.TextWidth);
        continue;
      }
      const TPointF Size = LabelCover(static_cast<float>(L.Extent.Width), static_cast<float>(L.Extent.Height),
                                      FGeometry.Angle);
      Widest = std::max(Widest, static_cast<std::int32_t>(std::ceil(FGeometry.Horizontal ? Size.Y : Size.X)));
    }
    FAlternateRoom = Widest + FGeometry.Space;
  }
  // Which labels move inside the panel does not depend on their row.
  std::vector<std::size_t> Order;
  for (std::size_t I = 0; I < FLabels.size(); ++I) {
    const std::size_t K = Reverse ? FLabels.size() - 1 - I : I;
    if (FLabels[K].Decided) continue;
    Place(FLabels[K], false);
    Order.push_back(K);
  }
  if (FGeometry.EndsGiveWay)
    std::stable_partition(Order.begin(), Order.end(), [this](std::size_t I) { return !FLabels[I].Moved; });
  for (std::size_t I : Order) {
    TAxisLabel& L = FLabels[I];
    if (FGeometry.Alternate) Place(L, FOuter);
    L.Decided = true;
    L.Kept = Keeps(L);
    if (!L.Kept) continue;
    FKept.push_back(I);
    FOuter = !FOuter;
  }
}

std::int32_t TAxisLabelLayout::KeptCount() const { return static_cast<std::int32_t>(FKept.size()); }

bool TAxisLabelLayout::InOneRun() const {
  const auto First = std::find_if(FLabels.begin(), FLabels.end(), [](const TAxisLabel& L) { return L.Kept; });
  const auto Last = std::find_if(FLabels.rbegin(), FLabels.rend(), [](const TAxisLabel& L) { return L.Kept; });
  return First == FLabels.end() || std::all_of(First, Last.base(), [](const TAxisLabel& L) { return L.Kept; });
}

bool TAxisLabelLayout::AllFit() const {
  if (FGeometry.EndsLeftOut) return FLabels.empty() || (!FKept.empty() && InOneRun());
  const bool EndsGiveWay = FGeometry.EndsGiveWay;
  return std::all_of(FLabels.begin(), FLabels.end(),
                     [EndsGiveWay](const TAxisLabel& L) { return L.Kept || L.Unseen || (EndsGiveWay && L.Moved); });
}

void TAxisLabelLayout::KeepLongestRun(bool Later) {
  std::size_t Best = 0, BestLength = 0;
  for (std::size_t I = 0; I < FLabels.size();) {
    if (!FLabels[I].Kept) {
      ++I;
      continue;
    }
    std::size_t End = I;
    while (End < FLabels.size() && FLabels[End].Kept) ++End;
    if (End - I > BestLength || (Later && End - I == BestLength)) Best = I, BestLength = End - I;
    I = End;
  }
  for (std::size_t I = 0; I < FLabels.size(); ++I)
    if (I < Best || I >= Best + BestLength) FLabels[I].Kept = false;
  std::erase_if(FKept, [this](std::size_t K) { return !FLabels[K].Kept; });
}

std::int32_t TAxisLabelLayout::WidestKept() const {
  std::int32_t Widest = 0;
  for (std::size_t K : FKept) Widest = std::max(Widest, FLabels[K].Extent.TextWidth);
  return Widest;
}

// --- the fit test of the series walk ---

bool TLabelFit::Blocked(std::int32_t Pos) const {
  if (FSeparation == 0 || !FHavePrevious) return false;
  return (Pos > FPreviousPos ? Pos - FPreviousPos - FPreviousHalf : FPreviousPos - FPreviousHalf - Pos) < 0;
}

bool TLabelFit::Fits(std::int32_t Pos, std::int32_t Size, std::int32_t& Half) const {
  // The first label keeps its room too, so that the next one keeps clear of it as of any other.
  Half = TAxisLabelLayout::HalfRoom(Size, FSeparation);
  if (FSeparation == 0 || !FHavePrevious) return true;
  if (Pos > FPreviousPos) return Pos - Half >= FPreviousPos + FPreviousHalf;
  return Pos + Half <= FPreviousPos - FPreviousHalf;
}

void TLabelFit::Take(std::int32_t Pos, std::int32_t Half) {
  FHavePrevious = true;
  FPreviousPos = Pos;
  FPreviousHalf = Half;
}

}  // namespace zel
