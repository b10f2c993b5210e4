// The legend's drawing (frame, title, texts, symbols, check boxes, dividing lines), its symbol
// and the hit test of its items.
#include <algorithm>
#include <string>

#include "platform/Math.h"
#include "platform/StringList.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/CanvasScopes.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/canvas/Geometry.h"
#include "zelgraph/canvas/Gradient.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/canvas/Shadow.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/engine/SeriesList.h"

namespace zel {

namespace {

// Whether the first text column is right-aligned for text style S: the styles that show a value,
// percent or X value there. Callers skip this for the lsSeries legend style, whose texts stay
// left-aligned.
bool RightAlignsFirst(TLegendTextStyle S) {
  switch (S) {
    case TLegendTextStyle::ltsLeftValue:
    case TLegendTextStyle::ltsLeftPercent:
    case TLegendTextStyle::ltsXValue:
    case TLegendTextStyle::ltsValue:
    case TLegendTextStyle::ltsPercent:
    case TLegendTextStyle::ltsXAndValue:
    case TLegendTextStyle::ltsXAndPercent:
      return true;
    default:
      return false;
  }
}

// Whether the second text column is right-aligned for S. The two X-and-value styles appear in both
// switches, so they right-align both columns.
bool RightAlignsSecond(TLegendTextStyle S) {
  switch (S) {
    case TLegendTextStyle::ltsRightValue:
    case TLegendTextStyle::ltsRightPercent:
    case TLegendTextStyle::ltsXAndValue:
    case TLegendTextStyle::ltsXAndPercent:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TLegendSymbol::Draw

void TLegendSymbol::Draw(TAlphaColor Color, const TRectF& R) {
  // With no legend link, no chart or no canvas, the symbol draws nothing.
  TCustomAxisPanel* Chart = ILegend ? ILegend->GetChart() : nullptr;
  if (!Chart || !Chart->GetCanvas()) return;
  TCanvas3D* C = Chart->GetCanvas();
  const bool Full = C->GetSupportsFullRotation();
  // Drawing the shadow and the emboss can change the canvas brush. Its colour and kind are put
  // back afterwards, so the fill below and the brush-kind test at the end see the brush as the
  // caller left it.
  if (FShadow->ShouldDraw() || FEmboss->ShouldDraw()) {
    TZelBrush* B = C->GetBrush();
    const TAlphaColor OldColor = B->GetColor();
    const TBrushKind OldKind = B->GetKind();
    for (TZelShadow* S : {static_cast<TZelShadow*>(FShadow), static_cast<TZelShadow*>(FEmboss)}) {
      if (!S->ShouldDraw()) continue;
      // On a canvas that supports full rotation, each shadow's ZPosition is set to 0.5 before it
      // draws.
      if (Full) S->ZPosition = 0.5;
      S->Draw(C, R);
    }
    B->SetColor(OldColor);
    B->SetKind(OldKind);
  }
  // A symbol with its own pen makes it the canvas pen. With the default pen, the canvas keeps
  // whatever pen is already set.
  if (!FDefaultPen) C->AssignVisiblePen(FPen);
  if (FGradient->GetVisible()) {
    // The gradient's end colour becomes the item's colour, so each item's gradient ends in its own
    // colour.
    FGradient->SetEndColor(Color);
    C->GetBrush()->SetGradient(FGradient);
  } else {
    // Without a gradient, a brush still in gradient mode is switched back to solid, so the plain
    // item colour fills the symbol.
    if (C->GetBrush()->GetKind() == TBrushKind::Gradient) C->GetBrush()->SetKind(TBrushKind::Solid);
    C->GetBrush()->SetColor(Color);
  }
  TZelPen* P = C->GetPen();
  if (P->GetVisible() && P->GetStyle() != TPenStyle::psClear) {
    const TAlphaColor BC = C->GetBrush()->GetColor();
    // With the default pen, an opaque black fill (0xFF000000) that also equals the chart's
    // LegendColor gets a white outline.
    if (FDefaultPen && BC == Chart->LegendColor && BC == 0xFF000000) P->SetColor(0xFFFFFFFF);
    const float W = P->GetWidth();
    // The rectangle is inset by the pen width on every side, so the outline stays inside R. For
    // example, R from 10 to 30 with a pen width of 2 draws from 12 to 28.
    C->Rectangle(R.Left + W, R.Top + W, R.Right - W, R.Bottom - W);
  } else if (C->GetBrush()->GetKind() != TBrushKind::None) {
    // With no visible pen but a brush that fills, the fill is drawn one pixel wider at the right
    // and one pixel taller at the bottom.
    C->Rectangle(R.Left, R.Top, R.Right + 1, R.Bottom + 1);
  }
}

// ---------------------------------------------------------------------------------------------
// TCustomChartLegend: drawing

void TCustomChartLegend::DrawLegend() {
  TCustomAxisPanel* Chart = GetChart();
  if (!Chart || !Chart->GetCanvas()) return;
  TCanvas3D* C = Chart->GetCanvas();
  {
    TEntityScope Entity(C, "Legend", FVisual, Transform);
    // The frame, title and items are drawn only when the visible range holds at least one item
    // (ILastValue >= FFirstValue). The entity scope is opened in either case.
    if (ILastValue >= FFirstValue) {
      // Blending is switched on only for a nonzero global transparency. Its scope covers the
      // frame, the title and the items.
      const bool Blend = FGlobalTransp != 0;
      TBlendingScope Blending(C, ShapeBounds, static_cast<std::int8_t>(FGlobalTransp), Blend);
      if (C->GetSupportsFullRotation())
        Draw(ShapeBounds, 0, 1);
      else
        Draw(ShapeBounds, 0, 0);
      if (IDrawTitle) DrawTitle();
      // The items get their own entity scope, nested inside "Legend".
      TEntityScope Items(C, "Items");
      DrawItems();
    }
  }
  // With a custom position, ShapeBounds is turned back into offsets from the chart bounds'
  // top-left corner once the scopes above have closed. For example, chart bounds Left 10 and
  // legend Left 110 give a stored Left of 100.
  if (FCustomPosition) {
    const TRectF& B = Chart->GetChartBounds();
    ShapeBounds = TRectF(ShapeBounds.Left - B.Left, ShapeBounds.Top - B.Top, ShapeBounds.Right - B.Left,
                         ShapeBounds.Bottom - B.Top);
  }
}

void TCustomChartLegend::DrawTitle() {
  if (!FTitle) return;
  TCustomAxisPanel* Chart = GetChart();
  const float W = FTitle->GetWidth(), H = FTitle->GetHeight();
  float X = ShapeBounds.Left + 2;
  // A centred title starts half its TitleWidth() left of the legend's middle. For example, Left
  // 100, Right 300 and a width of 80 give X = (400 - 80) / 2 = 160. A right-justified title ends 2
  // pixels inside the right edge; any other alignment starts 2 pixels inside the left edge.
  if (FTitle->GetAlignment() == TAlignment::taCenter)
    X = (ShapeBounds.Left + ShapeBounds.Right - float(TitleWidth())) * 0.5f;
  else if (FTitle->GetAlignment() == TAlignment::taRightJustify)
    X = ShapeBounds.Right - W - 2;
  const float Y = ShapeBounds.Top + 2;
  FTitle->ShapeBounds = TRectF(X, Y, X + W, Y + H);
  FTitle->Draw();
  // PrepareFont runs again after the title draws, so the items that follow start from the legend's
  // font settings.
  PrepareFont(Chart);
}

void TCustomChartLegend::DrawItems() {
  // Each drawn text sets ICustomFont again, depending on whether its item has a font of its own.
  ICustomFont = false;
  // A non-custom item list is emptied on every draw. DrawLegendItem then refills each position's
  // record with its texts and where it was drawn; custom items keep their stored texts and
  // positions.
  if (!FItems->GetCustom()) FItems->ClearItems();
  ForEachItemPlace([this](const TItemPlace& Place) {
    DrawLegendItem(Place);
    return true;
  });
}

std::int32_t TCustomChartLegend::RowTop(std::int32_t Row) {
  // For example, FirstItemTop 20, ItemsTopMargin 3 and ItemHeight 15 put row 2 at 20 + 3 + 1 + 30
  // = 54.
  return FirstItemTop() + ItemsTopMargin + 1 + Row * ItemHeight;
}

void TCustomChartLegend::ForEachItemPlace(const std::function<bool(const TItemPlace&)>& Fn) {
  const bool Vertical = GetVertical();
  // A horizontal legend with no columns has no places to visit.
  if (!Vertical && NumCols <= 0) return;
  const bool Inverted = CalcInverted();
  // The visible range is capped by the item count. For example, FFirstValue 2 and ILastValue 9
  // give 8 places, but with ITotalItems 5 only 5 are visited.
  const std::int32_t Shown = std::min(ILastValue - FFirstValue + 1, ITotalItems);
  // Justified columns are IColumnWidth apart; flowing items each take their own width (and the
  // dividing line's) along their row.
  const std::int32_t Divider = FDividingLines->GetVisible() ? Round(FDividingLines->GetWidth()) + 2 : 0;
  TItemPlace P;
  for (; P.Position < Shown; ++P.Position) {
    // An inverted legend walks its range from the end: Position 0 gets Index ILastValue.
    P.Index = Inverted ? ILastValue - P.Position : FFirstValue + P.Position;
    if (Vertical) {
      // In a vertical legend each item is its own row and spans the legend's whole rounded width.
      P.Row = P.Position;
      P.Width = Round(ShapeBounds.Right) - Round(ShapeBounds.Left);
    } else {
      // For example, with NumCols 3, Position 4 lies in row 1. On entering a new row, the shift
      // along the row starts again at 0.
      const std::int32_t Row = P.Position / NumCols;
      if (Row != P.Row) P.Shift = 0;
      P.Row = Row;
      if (IJustify) {
        // Justified places sit at fixed column offsets. For example, IColumnWidth 60 puts Position
        // 4 of 3 columns at shift 60.
        P.Shift = IColumnWidth * (P.Position % NumCols);
        P.Width = IColumnWidth;
      } else {
        // A flowing item takes the width of its own text columns plus the dividing line's room.
        P.Width = AllColumnsWidth(FFirstValue + P.Position) + Divider;
      }
    }
    // A callback returning false ends the walk, as the hit test does once it has its answer.
    if (!Fn(P)) return;
    // The shift grows only after the callback, so each callback sees the flowing item's own start.
    if (!Vertical && !IJustify) P.Shift += P.Width;
  }
}

// Returns where the item's last non-empty text column ends, starting from X. A right-aligned
// column ends at its column's right edge; a left-aligned one ends at its text width minus
// FTextSymbolGap. For example, X 50, a first column of 40 left-aligned with a gap of 4, and an
// empty second column give 86.
std::int32_t TCustomChartLegend::TextsRight(std::int32_t Position, std::int32_t X) {
  const bool Fixed = GetVertical() || IJustify;
  std::int32_t TX = X, End = X;
  for (int Col = 0; Col < 2; ++Col) {
    const std::int32_t W = CalcItemWidth(Col, FFirstValue + Position);
    const std::int32_t ColW = Fixed ? ColumnWidths[static_cast<std::size_t>(Col)] : W;
    const bool Right = InternalLegendStyle != TLegendStyle::lsSeries &&
                       (Col == 0 ? RightAlignsFirst(FTextStyle) : RightAlignsSecond(FTextStyle));
    if (W > 0) End = Right ? TX + ColW : TX + W - FTextSymbolGap;
    TX += ColW + ISpaceWidth;
  }
  return End;
}

TCustomChartLegend::TItemSpan TCustomChartLegend::ItemSpan(const TItemPlace& Place) {
  TItemSpan S;
  const bool Vertical = GetVertical();
  // The right limit of every item: the legend's right edge minus the frame and one pixel.
  const std::int32_t Inner = Round(ShapeBounds.Right) - FrameSize() - 1;
  const std::int32_t CellLeft = Round(ShapeBounds.Left) + Place.Shift;
  // A place ends where the next one's first part (its check box, symbol or text) begins.
  const std::int32_t Lead =
      (HasCheckBoxes() ? XLegendBox : std::min(XLegendColor, XLegendText - 2)) - Round(ShapeBounds.Left);
  // A vertical legend's item reaches the inner edge. A horizontal one ends just before the next
  // place's lead, and never past Inner.
  const std::int32_t CellRight = Vertical ? Inner : std::min(CellLeft + Place.Width + Lead - 1, Inner);
  // The texts start 2 pixels before XLegendText, moved along the row by the place's shift.
  S.TextLeft = XLegendText + Place.Shift - 2;
  S.SymbolLeft = XLegendColor + Place.Shift;
  S.TextRight = CellRight;
  const std::int32_t Texts = TextsRight(Place.Position, S.TextLeft);
  const bool HasSymbol = FSymbol->GetVisible() && InternalLegendStyle != TLegendStyle::lsSeriesGroups && IColorWidth > 0;
  const bool TextFirst = !FSymbol->GetVisible() || FSymbol->GetPosition() == TLegendSymbolPosition::spRight ||
                         InternalLegendStyle == TLegendStyle::lsSeriesGroups;
  if (TextFirst && HasSymbol) {
    // A symbol after the texts follows the item's own texts in a flowing row, the column's in a
    // column; it stays whole inside the item's place, and the texts give way to it.
    if (!Vertical && !IJustify) S.SymbolLeft = Texts + FTextSymbolGap + 2;
    // The symbol is kept whole inside the cell, and the texts end FTextSymbolGap before it. For
    // example, CellRight 200 and IColorWidth 20 put the symbol at 180 at most.
    S.SymbolLeft = std::min(S.SymbolLeft, CellRight - IColorWidth);
    S.TextRight = S.SymbolLeft - FTextSymbolGap;
  }
  // The texts are cut when their right end passes the room left to them.
  S.CutText = Texts > S.TextRight;
  S.Left = CellLeft;
  if (Vertical)
    S.Right = CellRight;
  else
    S.Right = std::max(std::min(TextFirst && HasSymbol ? S.SymbolLeft + IColorWidth : Texts, CellRight), CellLeft);
  return S;
}

void TCustomChartLegend::DrawBox(bool Ticked, std::int32_t Offset, std::int32_t Y) {
  TCanvas3D* C = GetChart()->GetCanvas();
  // Only a horizontal legend moves the box along the row by the place's shift.
  const std::int32_t X = XLegendBox + (GetVertical() ? 0 : Offset);
  // The 11-pixel box is centred in the row height less the vertical spacing, then raised 1 pixel.
  // For example, ItemHeight 20 and FVertSpacing 2 give (20 - 2 - 11) / 2 = 3, so the box sits at Y
  // + 2.
  const std::int32_t YY = Y + (ItemHeight - FVertSpacing - 11) / 2 - 1;
  C->DrawCheckBox(X, YY, Ticked, FColor, FCheckBoxesStyle == TCheckBoxesStyle::cbsCheck);
}

void TCustomChartLegend::DrawSymbol(TChartSeries* Series, std::int32_t ValueIndex, std::int32_t Index,
                                    const TRectF& R) {
  TCanvas3D* C = GetChart()->GetCanvas();
  // An OnDraw handler replaces the default symbol drawing entirely. Without one, a symbol is drawn
  // only when IColorWidth is positive, and an item without a series gets a white symbol.
  if (FSymbol->OnDraw) {
    FSymbol->OnDraw(FSymbol, Series, ValueIndex, R);
  } else if (IColorWidth > 0) {
    if (Series)
      Series->DrawLegend(ValueIndex, R);
    else
      FSymbol->Draw(0xFFFFFFFF, R);
  }
  // The selected item gets an outline with no fill over its symbol rectangle. This is drawn
  // whether or not OnDraw drew the symbol.
  if (FSelected && FSelected->GetVisible() && Index == FSelected->GetItemIndex()) {
    C->AssignVisiblePen(FSelected->GetPen());
    C->GetBrush()->SetKind(TBrushKind::None);
    C->Rectangle(R);
  }
}

void TCustomChartLegend::DrawLegendItem(const TItemPlace& Place) {
  const std::int32_t Index = Place.Index, Position = Place.Position;
  TCustomAxisPanel* Chart = GetChart();
  TCanvas3D* C = Chart->GetCanvas();
  auto* TheChart = dynamic_cast<TCustomChart*>(FParent);
  // Each item is its own entity, named by its position, when the canvas supports IDs.
  TEntityScope Entity(C, C->SupportsID ? std::to_string(Position) : String(), nullptr, nullptr, C->SupportsID);

  // 2. Canvas state.
  C->GetBrush()->SetColor(FColor);
  // With no brush and a transparent back mode, the texts draw without a background box.
  C->GetBrush()->SetKind(TBrushKind::None);
  C->SetBackMode(TCanvasBackMode::cbmTransparent);
  // The chart's LegendPen is cleared for a symbol with the default pen; otherwise it is the
  // symbol's pen.
  Chart->LegendPen = FSymbol->GetDefaultPen() ? nullptr : FSymbol->GetPen();

  // 3-4. Where the item goes.
  const bool Vertical = GetVertical();
  const std::int32_t Row = Place.Row;
  const TItemSpan Span = ItemSpan(Place);
  // OnGetLegendPos may move the text start, the row top and the symbol's left. The check box keeps
  // the place's own shift.
  std::int32_t X = XLegendText + Place.Shift, XC = Span.SymbolLeft, BoxOffset = Place.Shift;
  // The item's top: its row top plus half the vertical spacing.
  std::int32_t Y = RowTop(Row) + FVertSpacing / 2;
  if (TheChart && TheChart->OnGetLegendPos) TheChart->OnGetLegendPos(TheChart, Index, X, Y, XC);

  // 5. The divider offset of a horizontal legend.
  std::int32_t TX = X - 2;
  // D is the offset from the legend's left edge of a horizontal legend's dividing line: 4 before
  // the symbol, or before the texts for series groups, and 15 more before a check box. For
  // example, XC 130 with Left 100 gives 26, or 11 with check boxes.
  std::int32_t D = (InternalLegendStyle == TLegendStyle::lsSeriesGroups ? TX : XC) - Round(ShapeBounds.Left) - 4;
  if (HasCheckBoxes()) D -= 15;

  // 6. The colour of the texts with FontSeriesColor.
  bool UseSeriesColor = false;
  TAlphaColor SeriesColor = 0;
  if (FFontSeriesColor) {
    TChartSeries* S = nullptr;
    std::int32_t V = -1;
    if (InternalLegendStyle == TLegendStyle::lsSeries || InternalLegendStyle == TLegendStyle::lsLastValues) {
      S = Chart->SeriesLegend(Index, !FCheckBoxes);
    } else if (InternalLegendStyle == TLegendStyle::lsValues) {
      S = GetLegendSeries();
      if (S) V = S->LegendToValueIndex(Index);
    }
    if (S) {
      UseSeriesColor = true;
      // A value style takes the point's colour when the value index is valid. Otherwise, and for
      // the series styles, it takes the series colour.
      SeriesColor = V >= 0 && V < S->Count() ? S->GetValueColor(V) : S->GetSeriesColor();
    }
  } else {
    C->GetBrush()->SetColor(FFont->GetColor());
  }

  // 7. The two text columns.
  const bool Custom = ItemIsCustom(Position);
  const bool CustomPos = Custom && FItems->GetCustomPosition();
  TLegendItem* Item = Custom ? FItems->GetItem(Position) : nullptr;
  const bool Checks = HasCheckBoxes();
  // A hover style applies only when the chart's hover is visible, the legend has selection
  // settings with a visible hover, and their hover index is this item.
  const bool Hovered = [&] {
    TZelHover* ChartHover = Chart->GetHover();
    if (!ChartHover || !ChartHover->GetVisible() || !FSelected) return false;
    return FSelected->GetHover()->GetVisible() && FSelected->GetHoverIndex() == Index;
  }();
  // Without a custom item, the texts come from IItems; a position past its end shows no text.
  const auto* Pair = Position < static_cast<std::int32_t>(IItems.size()) ? &IItems[static_cast<std::size_t>(Position)]
                                                                          : nullptr;
  // Texts wider than their room are cut at its end (the check box and symbol stay whole).
  const bool Cut = Span.CutText && !CustomPos;
  {
    // The clip covers only the text room, across the legend's full height. The max keeps its width
    // from going negative.
    if (Cut)
      C->ClipRectangle(TRectF(float(Span.TextLeft), ShapeBounds.Top, float(std::max(Span.TextRight, Span.TextLeft)),
                              ShapeBounds.Bottom));
    TUnClipScope UnClip(C, Cut);
    for (int Col = 0; Col < 2; ++Col) {
      String Text;
      if (Item)
        Text = Col == 0 ? Item->GetText() : Item->GetText2();
      else if (Pair)
        Text = Col == 0 ? Pair->first : Pair->second;
      const bool Fixed = Vertical || IJustify;
      auto ColumnWidth = [&]() {
        // Fixed layouts use the shared column width. A flowing item uses its measured text width
        // plus the gap, or 0 for an empty text.
        if (Fixed) return ColumnWidths[static_cast<std::size_t>(Col)];
        std::int32_t Lines = 0;
        return Text.empty() ? 0 : Round(Chart->MultiLineTextSize(Text, FTextFormat, Lines).X) + FTextSymbolGap;
      };
      bool RightAlign = false;
      if (InternalLegendStyle != TLegendStyle::lsSeries)
        RightAlign = Col == 0 ? RightAlignsFirst(FTextStyle) : RightAlignsSecond(FTextStyle);
      bool Moved = false;
      // A right-aligned text is drawn at its column's right edge, so TX moves before drawing; a
      // left-aligned one moves after. Either way, each column advances TX by its width plus
      // ISpaceWidth.
      if (RightAlign) {
        C->SetTextAlign(ZelTextAlignRight);
        TX += ColumnWidth();
        Moved = true;
      } else {
        C->SetTextAlign(ZelTextAlignLeft);
      }
      if (!Text.empty()) {
        // With check boxes, the texts are drawn one pixel lower.
        std::int32_t TY = Checks ? Y + 1 : Y;
        std::int32_t DrawX = TX;
        // A computed item's record keeps where its first text was drawn, the alignment, and both
        // texts. A custom item with CustomPosition draws at its stored place; one without it
        // stores the place it is drawn at.
        if (!Item) {
          if (Col == 0) {
            TLegendItem* Rec = FItems->GetItem(Position);
            Rec->FLeft = TX;
            Rec->FTop = TY;
            Rec->FAlign = C->GetTextAlign();
            Rec->FText = Text;
            Rec->FText2 = Pair ? Pair->second : String();
          }
        } else if (Col == 0) {
          if (CustomPos) {
            DrawX = Item->FLeft;
            TY = Item->FTop;
            C->SetTextAlign(Item->FAlign);
          } else {
            Item->FLeft = TX;
            Item->FTop = TY;
            Item->FAlign = C->GetTextAlign();
          }
        }
        // The second text of a custom-positioned item shares the top of its first text.
        if (CustomPos && Col == 1) TY = Item->FTop;
        // The legend's font, or the item's own; then the series colour and the hover style.
        if (Item && Item->ExistingFont()) {
          ICustomFont = true;
          C->AssignFont(Item->ExistingFont());
        } else {
          ICustomFont = false;
          PrepareFont(Chart);
        }
        if (UseSeriesColor) C->GetFont()->SetColor(SeriesColor);
        if (Hovered) C->GetFont()->SetStyle(FSelected->GetHover()->GetFont()->GetStyle());
        // The text is drawn as HTML only when the legend's text format is ttfHtml.
        C->TextOut(float(DrawX), float(TY), Text, FTextFormat == TTextFormat::ttfHtml);
      }
      if (!Moved) TX += ColumnWidth();
      TX += ISpaceWidth;
    }
  }
  // The text alignment goes back to left for whatever draws next.
  C->SetTextAlign(ZelTextAlignLeft);

  // 8. The symbol's rectangle.
  TRectF R;
  // A custom-positioned item reuses its stored symbol rectangle. Any other item's rectangle is
  // computed here and stored in its record.
  if (Item && CustomPos) {
    R = Item->FSymbol;
  } else {
    R.Left = float(XC);
    R.Right = float(XC + IColorWidth);
    R.Top = float(Y);
    if (FSymbol->GetHeightUnits() == TLegendSymbolSize::lcsPixels) {
      R.Bottom = float(Y + FSymbol->GetHeight());
    } else {
      // With a height in percent, the full height runs from Y + 2 to Y + ItemHeight + 1 -
      // (FVertSpacing + 3), and FSymbol's height takes that share of it. Continuous symbols start
      // at Y after the first item and keep the full bottom before the last, so they join. For
      // example, Y 50, ItemHeight 20, spacing 2 and 50% give 52 to 59.
      const std::int32_t Last = ILastValue - FFirstValue;
      float Bottom = float(Y + ItemHeight + 1);
      if (!(FSymbol->GetContinuous() && Position > 0)) R.Top = float(Y + 2);
      if (!(FSymbol->GetContinuous() && Position != Last)) Bottom -= float(FVertSpacing + 3);
      if (FSymbol->GetHeight() <= 100)
        Bottom = R.Top + float(Round(FSymbol->GetHeight() * (double(Bottom) - R.Top) * 0.01));
      R.Bottom = Bottom;
    }
    FItems->GetItem(Position)->FSymbol = R;
  }

  // 9. Check box and symbol by style.
  switch (InternalLegendStyle) {
    // Series groups draw only a check box, ticked when the group's Active is not gaNo, and no
    // symbol.
    case TLegendStyle::lsSeriesGroups:
      if (FCheckBoxes) {
        TSeriesGroups* G = Chart->GetSeriesGroups();
        const bool Ticked = G && Index >= 0 && Index < G->GetCount() &&
                            G->Get(Index)->GetActive() != TSeriesGroupActive::gaNo;
        DrawBox(Ticked, BoxOffset, Y);
      }
      break;
    case TLegendStyle::lsSeries:
    case TLegendStyle::lsLastValues:
      // With check boxes, every legend series gets a box ticked by its Active flag. Without them,
      // the item's series comes from ActiveSeriesLegend.
      if (FCheckBoxes) {
        TChartSeries* S = Chart->SeriesLegend(Index, false);
        DrawBox(S && S->GetActive(), BoxOffset, Y);
        if (S) DrawSymbol(S, -1, Index, R);
      } else if (TChartSeries* S = Chart->ActiveSeriesLegend(Index)) {
        DrawSymbol(S, -1, Index, R);
      }
      break;
    case TLegendStyle::lsValues:
    case TLegendStyle::lsAuto:
      // Value legends map the item index to the point's value index. With no legend series, a
      // default white symbol is drawn.
      if (TChartSeries* S = GetLegendSeries())
        DrawSymbol(S, S->LegendToValueIndex(Index), Index, R);
      else
        DrawSymbol(nullptr, -1, Index, R);
      break;
  }

  // 10. Dividing lines.
  if (Position > 0 && FDividingLines->GetVisible() && (Vertical || Row == 0)) {
    C->AssignVisiblePen(FDividingLines);
    C->SetBackMode(TCanvasBackMode::cbmTransparent);
    // The lines are inset by half the frame pen's width, rounded. For example, a pen width of 3
    // gives Round(4) / 2 = 2.
    const std::int32_t E = FPen->GetVisible() ? Round(FPen->GetWidth() + 1) / 2 : 0;
    if (Vertical)
      C->DoHorizLine(float(Round(ShapeBounds.Left + E)), float(Round(ShapeBounds.Right - E)),
                     float(Y - FVertSpacing / 2));
    else
      C->DoVertLine(float(Round(ShapeBounds.Left + D + 2)), float(Round(ShapeBounds.Top + E)),
                    float(Round(ShapeBounds.Bottom - E)));
  }

}

// ---------------------------------------------------------------------------------------------
// Hit test

std::int32_t TCustomChartLegend::Clicked(TPointF P) {
  TCustomAxisPanel* Chart = GetChart();
  if (!Chart || !Chart->GetCanvas()) return -1;
  TRectF R = ShapeBounds;
  // The width that OnCalcSize reports is taken off the right side of the area that can be hit.
  if (OnCalcSize) {
    std::int32_t W = 0;
    OnCalcSize(this, W);
    R.Right -= float(W);
  }
  // A point outside the legend hits no item and returns -1.
  if (!PointInRect(R, P)) return -1;
  // The legend's font is prepared before the item spans are measured.
  PrepareFont(Chart);
  // The item whose row holds P and whose span across holds it: nothing between items or in an
  // empty place of a row.
  std::int32_t Result = -1;
  ForEachItemPlace([&](const TItemPlace& Place) {
    const std::int32_t Top = RowTop(Place.Row);
    // Rows are visited top-down, so a point above this row lies above or between rows, and the
    // walk stops with -1.
    if (P.Y < float(Top)) return false;
    // A point below this row goes on to the next places.
    if (P.Y >= float(Top + ItemHeight)) return true;
    const TItemSpan Span = ItemSpan(Place);
    // In a flowing row, a point beside this item's span may still lie in a later item of the same
    // row. The span's right edge is included.
    if (P.X < float(Span.Left) || P.X >= float(Span.Right + 1)) return true;
    Result = Place.Index;
    return false;
  });
  return Result;
}

}  // namespace zel
