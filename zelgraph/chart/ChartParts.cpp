// The chart's walls, titles and legend: creating and freeing them, their place in the paint
// sequence, and what the mouse handling asks of them.
#include <cstdlib>
#include "platform/Filer.h"
#include <optional>
#include <vector>

#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/CanvasScopes.h"
#include "zelgraph/canvas/Gradient.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/chart/Titles.h"
#include "zelgraph/chart/Walls.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/Series.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/engine/SeriesList.h"

namespace zel {

// ---------------------------------------------------------------------------------------------
// Creation, copy and freeing

void TCustomChart::CreateParts() {
  // In design mode, the class name becomes the title's first line; GetTitle creates the title here
  // if it does not exist yet. Walls and legend are always created, while the other titles wait
  // until a getter asks for them.
  if (IsDesigning()) GetTitle()->GetLines()->Add(ClassType()->Name);
  FWalls = Create<TChartWalls>(this);
  FLegend = Create<TChartLegend>(this);
}

// Each part's settings are copied through its setter. A title that Source never made (null) frees
// this chart's matching title, but a null legend or walls in Source leaves this chart's own
// unchanged.
void TCustomChart::AssignParts(TCustomChart* Source) {
  SetFoot(Source->FFoot);
  SetLegend(Source->FLegend);
  SetSubFoot(Source->FSubFoot);
  SetSubTitle(Source->FSubTitle);
  SetTitle(Source->FTitle);
  SetWalls(Source->FWalls);
}

// FreeAndNil leaves every field null. After this, the title getters create new titles, and code
// that reads the fields directly, such as FormattedLegend or TitleAt, sees no part.
void TCustomChart::FreeParts() {
  FreeAndNil(FSubTitle);
  FreeAndNil(FTitle);
  FreeAndNil(FSubFoot);
  FreeAndNil(FFoot);
  FreeAndNil(FWalls);
  FreeAndNil(FLegend);
}

namespace {

// Creates the title only on first use. TTitle picks the class that is made, while the field always
// has the base type.
template <typename TTitle>
TChartTitle* GetOrCreateTitle(TChartTitle*& Field, TCustomChart* Chart) {
  if (!Field) Field = Create<TTitle>(Chart);
  return Field;
}

// A null Value frees the title and repaints the chart. Value equal to the field does nothing. Any
// other Value has its settings copied into this chart's own title, which is created first if
// needed.
template <typename TTitle>
void SetTitleField(TChartTitle*& Field, TCustomChart* Chart, TChartTitle* Value) {
  if (!Value) {
    FreeAndNil(Field);
    Chart->Invalidate();
  } else if (Value != Field) {
    GetOrCreateTitle<TTitle>(Field, Chart)->Assign(Value);
  }
}

}  // namespace

// Title and subtitle are made as TChartTitle, foot and subfoot as TChartFootTitle. Calling a
// getter creates the part, so code that only inspects titles reads the fields instead.
TChartTitle* TCustomChart::GetTitle() { return GetOrCreateTitle<TChartTitle>(FTitle, this); }
void TCustomChart::SetTitle(TChartTitle* Value) { SetTitleField<TChartTitle>(FTitle, this, Value); }
TChartTitle* TCustomChart::GetSubTitle() { return GetOrCreateTitle<TChartTitle>(FSubTitle, this); }
void TCustomChart::SetSubTitle(TChartTitle* Value) { SetTitleField<TChartTitle>(FSubTitle, this, Value); }
TChartTitle* TCustomChart::GetFoot() { return GetOrCreateTitle<TChartFootTitle>(FFoot, this); }
void TCustomChart::SetFoot(TChartTitle* Value) { SetTitleField<TChartFootTitle>(FFoot, this, Value); }
TChartTitle* TCustomChart::GetSubFoot() { return GetOrCreateTitle<TChartFootTitle>(FSubFoot, this); }
void TCustomChart::SetSubFoot(TChartTitle* Value) { SetTitleField<TChartFootTitle>(FSubFoot, this, Value); }

// Legend and walls are never replaced, only given Value's settings; a null Value is ignored.
void TCustomChart::SetLegend(TChartLegend* Value) {
  if (Value && Value != FLegend) FLegend->Assign(Value);
}

void TCustomChart::SetWalls(TChartWalls* Value) {
  if (Value && Value != FWalls) FWalls->Assign(Value);
}

// The wall getters return null while the chart has no walls, for example after FreeParts.
TChartWall* TCustomChart::GetBackWall() const { return FWalls ? FWalls->GetBack() : nullptr; }
void TCustomChart::SetBackWall(TChartWall* Value) { FWalls->SetBack(Value); }
TChartWall* TCustomChart::GetLeftWall() const { return FWalls ? FWalls->GetLeft() : nullptr; }
void TCustomChart::SetLeftWall(TChartWall* Value) { FWalls->SetLeft(Value); }
TChartWall* TCustomChart::GetBottomWall() const { return FWalls ? FWalls->GetBottom() : nullptr; }
void TCustomChart::SetBottomWall(TChartWall* Value) { FWalls->SetBottom(Value); }
TChartWall* TCustomChart::GetRightWall() const { return FWalls ? FWalls->GetRight() : nullptr; }
void TCustomChart::SetRightWall(TChartWall* Value) { FWalls->SetRight(Value); }

// The frame is the back wall's pen, so it is null when there is no back wall.
TZelPen* TCustomChart::GetFrame() const {
  TChartWall* B = GetBackWall();
  return B ? B->GetPen() : nullptr;
}

void TCustomChart::SetFrame(TZelPen* Value) {
  if (TChartWall* B = GetBackWall()) B->SetPen(Value);
}

// ---------------------------------------------------------------------------------------------
// Colours and legend texts

TAlphaColor TCustomChart::GetBackColor() {
  // The back wall sets the colour only when 3D walls are shown and the wall is visible and opaque.
  // In that case a visible gradient gives its start colour, and otherwise the wall colour is used.
  // In every other case the panel's own colour applies.
  TChartWall* B = GetBackWall();
  if (B && GetView3DWalls() && B->GetVisible() && !B->GetTransparent()) {
    TZelGradient* G = B->GetBrush() ? B->GetBrush()->ExistingGradient() : nullptr;
    return (G && G->GetVisible()) ? G->GetStartColor() : B->GetColor();
  }
  return TCustomAxisPanel::GetBackColor();
}

void TCustomChart::SetBackColor(TAlphaColor Value) {
  TChartWall* B = GetBackWall();
  if (!B) return;
  B->SetColor(Value);
  // With a parent, and when the value is not being read back from storage, the brush becomes solid
  // so the colour set here is what gets painted.
  if (GetParent() && !ReadingStoredValue()) B->GetBrush()->SetKind(TBrushKind::Solid);
}

// A colour is free only if no other series holds it. With CheckBackground, it must also differ
// from the chart colour and the back wall colour, so a series does not vanish against its
// background.
bool TCustomChart::IsFreeSeriesColor(TAlphaColor AColor, bool CheckBackground, TChartSeries* Series) {
  if (IsSeriesColorHeld(AColor, Series)) return false;
  if (CheckBackground) {
    if (AColor == GetColor()) return false;
    if (TChartWall* B = GetBackWall(); B && AColor == B->GetColor()) return false;
  }
  return true;
}

// The text starts as the legend's own formatting. OnGetLegendText is then handed S and may replace
// it. The result is empty when there is no legend.
String TCustomChart::FormattedLegend(std::int32_t SeriesOrValueIndex) {
  if (!FLegend) return String();
  String S = FLegend->FormattedLegend(SeriesOrValueIndex);
  if (OnGetLegendText) OnGetLegendText(this, FLegend->GetInternalLegendStyle(), SeriesOrValueIndex, S);
  return S;
}

// A series whose legend shape is a TCustomChartLegend formats its values itself. The chart legend
// is used only otherwise.
String TCustomChart::FormattedValueLegend(TChartSeries* ASeries, std::int32_t ValueIndex) {
  if (!ASeries) return String();
  if (auto* Own = dynamic_cast<TCustomChartLegend*>(ASeries->GetLegendShape()))
    return Own->FormattedValue(ASeries, ValueIndex);
  return FLegend ? FLegend->FormattedValue(ASeries, ValueIndex) : String();
}

// The symbol is drawn in the canvas brush's current colour.
void TCustomChart::DrawLegendShape(const TRectF& Rect) {
  if (FLegend && GetCanvas()) FLegend->GetSymbol()->Draw(GetCanvas()->GetBrush()->GetColor(), Rect);
}

// ---------------------------------------------------------------------------------------------
// Draw order

namespace {

// Walls and late walls are drawn only when at least one active series uses axes.
bool SomeActiveSeriesUsesAxes(TCustomChart* C) {
  for (std::int32_t I = 0; I < C->SeriesCount(); ++I)
    if (C->GetSeries(I)->GetActive() && C->GetSeries(I)->UseAxis()) return true;
  return false;
}

// Draws an axis once more with one of its grids hidden.
void RedrawAxis(TChartAxis* A, bool HideBackGrid, bool HideSideGrid) {
  // Hidden or missing axes are skipped. The restore object clears both flags when the scope ends,
  // however Draw returns.
  if (!A || !A->IsVisible) return;
  A->IHideBackGrid = HideBackGrid;
  A->IHideSideGrid = HideSideGrid;
  TRestoreOnExit Restore([A] { A->IHideBackGrid = A->IHideSideGrid = false; });
  A->Draw(false);
}

}  // namespace

// Only titles whose custom-position flag equals CustomPosition are drawn: fixed titles before the
// series, custom ones after them. They are drawn in the order title, subtitle, foot, subfoot.
void TCustomChart::DrawTitles(bool CustomPosition) {
  TCanvas3D* C = GetCanvas();
  struct TEntry {
    TChartTitle* Title;
    const char* Entity;
  };
  // Fields are read directly, so titles that were never made are skipped rather than created.
  const TEntry Titles[] = {{FTitle, "Title"}, {FSubTitle, "Subtitle"}, {FFoot, "Foot"}, {FSubFoot, "Subfoot"}};
  // Opening the group only when a title is drawn keeps the canvas free of an empty "Titles" group.
  std::optional<TEntityScope> Group;  // opened with the first title drawn
  for (const TEntry& E : Titles) {
    TChartTitle* T = E.Title;
    if (!T || T->GetCustomPosition() != CustomPosition || !T->ShouldDraw()) continue;
    if (!Group) Group.emplace(C, "Titles");
    TEntityScope Entity(C, E.Entity, nullptr, T->Transform);
    T->DrawTitle();
  }
}

// Before the series, a vertical legend is laid out and possibly drawn ahead of the titles, and a
// horizontal one after them. In this pass the legend is drawn only if it goes behind and does not
// lie over the plot. After the series, a legend in front is drawn, then custom-positioned titles.
void TCustomChart::DrawTitlesAndLegend(bool BeforeSeries) {
  TCanvas3D* C = GetCanvas();
  {
    TFrontPlaneScope FrontPlane(C);
    if (BeforeSeries) {
      if (!FLegend->ShouldDraw()) {
        DrawTitles(false);
      } else if (FLegend->GetVertical()) {
        FLegend->CalcRect();
        if (DrawsLegendBehindNow()) FLegend->DrawLegend();
        DrawTitles(false);
      } else {
        DrawTitles(false);
        FLegend->CalcRect();
        if (DrawsLegendBehindNow()) FLegend->DrawLegend();
      }
    } else {
      // (A legend over the plot was laid out again on the plot the axes left: LayOutPartsOverPlot.)
      if (FLegend->ShouldDraw() && !FLegend->GetDrawBehind()) FLegend->DrawLegend();
      DrawTitles(true);
    }
  }
  // The late walls are drawn after the front-plane scope has closed, so they do not go on the
  // front plane.
  if (!BeforeSeries) DrawLateWalls();
}

void TCustomChart::LayOutPartsOverPlot() {
  // A legend that takes no room from the chart lies over the plot: laid out before the axes, it
  // reached into the labels under and beside the plot. It is laid out again on the plot the axes
  // left, where it is drawn (after the walls when behind the series, else after the series),
  // before the axes draw their labels clear of it.
  if (FLegend->ShouldDraw() && LegendLiesOverPlot()) FLegend->CalcRect();
}

// Late walls are only for canvases without full rotation, in 3D, with an axis-using series. They
// mirror the walls that DrawWallsOnly deferred. Each deferred side wall is followed by its axis
// redrawn with the back grid hidden, so the grid is not painted over the wall.
void TCustomChart::DrawLateWalls() {
  TCanvas3D* C = GetCanvas();
  if (C->GetSupportsFullRotation() || !GetView3D() || !SomeActiveSeriesUsesAxes(this)) return;
  if (FWalls->DrawRightWallAfter()) {
    // ExistingRight does not create a right wall; a chart that never made one draws none.
    if (TChartRightWall* R = FWalls->ExistingRight(); R && R->ShouldDraw()) FWalls->DrawRightWall();
    RedrawAxis(GetRightAxis(), true, false);
  }
  if (FWalls->DrawLeftWallFirst()) {
    if (FWalls->GetLeft()->ShouldDraw()) FWalls->DrawLeftWall();
    RedrawAxis(GetLeftAxis(), true, false);
  }
  // When the back wall comes after, the top and bottom axes draw their grids with the side grid
  // hidden, and the back wall is drawn last.
  if (DrawBackWallAfter(GetWidth3D())) {
    for (TChartAxis* A : {GetTopAxis(), GetBottomAxis()}) {
      if (!A->IsVisible) continue;
      TValueScope HideSideGrid(A->IHideSideGrid, true);
      A->DrawGrids(static_cast<std::int32_t>(A->Tick.size()));
    }
    if (FWalls->GetBack()->ShouldDraw()) FWalls->DrawBackWall();
  }
}

// A legend that takes no room from the chart lies over the plot: it is laid out again on the
// plot the axes left, so that it covers none of their labels (laid out before them, it reached
// into the labels under and beside the plot), and one drawn behind the series is drawn then,
// after the walls.
bool TCustomChart::LegendLiesOverPlot() const { return !FLegend->GetResizeChart() && !FLegend->GetCustomPosition(); }

// A legend lying over the plot is never drawn behind in the before-series pass: DrawWalls draws it
// after it has been laid out again.
bool TCustomChart::DrawsLegendBehindNow() const { return FLegend->GetDrawBehind() && !LegendLiesOverPlot(); }

void TCustomChart::DrawWalls() {
  DrawWallsOnly();
  // This legend is drawn after the walls so the walls do not cover it.
  if (FLegend->ShouldDraw() && FLegend->GetDrawBehind() && LegendLiesOverPlot()) {
    // (Laid out on the plot the axes left: LayOutPartsOverPlot.)
    TFrontPlaneScope FrontPlane(GetCanvas());
    FLegend->DrawLegend();
  }
}

// Walls are drawn in the order right, back, left, bottom. On a canvas with full rotation every
// visible wall is drawn here. Otherwise any wall that DrawLateWalls draws is skipped. Side and
// bottom walls also need 3D walls in a 3D view.
void TCustomChart::DrawWallsOnly() {
  if (!SomeActiveSeriesUsesAxes(this)) return;
  TCanvas3D* C = GetCanvas();
  const bool Full = C->GetSupportsFullRotation();
  const bool Walls3D = GetView3D() && GetView3DWalls();
  TEntityScope Entity(C, "Walls");
  if (Walls3D) {
    TChartRightWall* R = FWalls->ExistingRight();
    if (R && R->GetVisible() && (Full || !FWalls->DrawRightWallAfter())) FWalls->DrawRightWall();
  }
  if (GetView3DWalls() && FWalls->GetBack()->GetVisible() && (Full || !DrawBackWallAfter(GetWidth3D())))
    FWalls->DrawBackWall();
  if (Walls3D) {
    if (FWalls->GetLeft()->GetVisible() && (Full || !FWalls->DrawLeftWallFirst())) FWalls->DrawLeftWall();
    if (FWalls->GetBottom()->GetVisible()) FWalls->DrawBottomWall();
    // When the back wall would be drawn after at depth zero, the top and bottom axes are drawn
    // here, after the walls.
    if (!Full && DrawBackWallAfter(0)) {
      for (TChartAxis* A : {GetTopAxis(), GetBottomAxis()})
        if (A->IsVisible) A->Draw(true);
    }
  }
}

// In an orthogonal 3D view without a custom chart rectangle, the plot gives up room for depth.
// With Width3D -15 and a back wall of size 5, Depth is 20. At an angle of 90 or less, with a
// visible right wall of size 3, Right shrinks by 20 + 4 = 24.
void TCustomChart::CalcWallsRect() {
  CalcSize3DWalls();
  TView3DOptions* O = GetView3DOptions();
  if (!GetCustomChartRect() && GetView3D() && O->GetOrthogonal()) {
    // The back wall's thickness counts only when its walls are drawn, which requires an axis-using
    // series.
    const std::int32_t S = SomeActiveSeriesUsesAxes(this) ? FWalls->GetBack()->GetSize() : 0;
    const float Depth = static_cast<float>(std::abs(GetWidth3D()) + S);
    if (O->GetOrthoAngle() <= 90) {
      ChartRect.Right -= Depth;
      if (TChartRightWall* R = FWalls->ExistingRight(); R && R->GetVisible())
        ChartRect.Right -= static_cast<float>(R->GetSize() + 1);
    } else {
      ChartRect.Left += Depth;
      if (FWalls->GetLeft()->GetVisible()) ChartRect.Left += static_cast<float>(FWalls->GetLeft()->GetSize() + 1);
    }
    ChartRect.Top += static_cast<float>(std::abs(GetHeight3D()) + S);
  }
  // Width and height are derived again from the rectangle that was changed.
  ReCalcWidthHeight();
}

// The wall beside an axis gives the size: left, bottom or an existing right wall, and the back
// wall for any other axis. The result is 0 without walls, outside 3D walls, or when the wall is
// hidden.
std::int32_t TCustomChart::CalcWallSize(TChartAxis* Axis) {
  if (!FWalls || !GetView3D() || !GetView3DWalls()) return 0;
  TCustomChartWall* W;
  if (Axis == GetLeftAxis())
    W = FWalls->GetLeft();
  else if (Axis == GetBottomAxis())
    W = FWalls->GetBottom();
  else if (Axis == GetRightAxis())
    W = FWalls->ExistingRight();
  else
    W = FWalls->GetBack();
  return (W && W->GetVisible()) ? W->GetSize() : 0;
}

// ---------------------------------------------------------------------------------------------
// Mouse questions

std::int32_t TCustomChart::LegendItemAt(TPointF Pos, bool OverSeries) {
  if (!FLegend || !FLegend->GetVisible()) return -1;
  // A legend drawn over the series answers only when OverSeries is true, and one drawn behind
  // answers only when it is false, so each test matches where the legend is painted.
  if ((FLegend->GetCustomPosition() || !FLegend->GetDrawBehind()) != OverSeries) return -1;
  return FLegend->Clicked(Pos);
}

// The first title hit, in the order title, subtitle, foot, subfoot, wins. Part is written only on
// a hit.
TChartTitle* TCustomChart::TitleAt(TPointF Pos, TChartClickedPartStyle& Part) {
  // Titles that were never made were never drawn: nothing to hit, and nothing to create.
  struct TEntry {
    TChartTitle* Title;
    TChartClickedPartStyle Part;
  };
  const TEntry Titles[] = {{FTitle, TChartClickedPartStyle::cpTitle},
                           {FSubTitle, TChartClickedPartStyle::cpSubTitle},
                           {FFoot, TChartClickedPartStyle::cpFoot},
                           {FSubFoot, TChartClickedPartStyle::cpSubFoot}};
  for (const TEntry& E : Titles)
    if (E.Title && E.Title->Clicked(Pos)) {
      Part = E.Part;
      return E.Title;
    }
  return nullptr;
}

void TCustomChart::DoMouseLeave() {
  TCustomAxisPanel::DoMouseLeave();
  // Only a selection that already exists is cleared; leaving the chart creates none.
  if (TZelSelected* Sel = FLegend ? FLegend->ExistingSelected() : nullptr) Sel->SetHoverIndex(-1);
}

bool TCustomChart::LegendMouseDown(std::int32_t X, std::int32_t Y, std::int32_t Index) {
  // Without a legend the press is not handled.
  return FLegend && FLegend->DoMouseDown(X, Y, Index);
}

// The legend's cursor is shown over a legend item unless it is the default. The original cursor
// comes back only when the mouse is over no item, series or axis.
void TCustomChart::MoveWithoutDrag(std::int32_t X, std::int32_t Y) {
  const TCursor C = FLegend->CalcCursor();
  std::int32_t I = FLegend->Clicked(X, Y);
  if (C != crDefault && I != -1)
    SetCursor(C);
  else if (I == -1 && !CheckMouseSeries(X, Y) && !CheckMouseAxes(X, Y))
    SetCursor(FOriginalCursor);

  // Hover tracking needs the chart's hover settings to be visible.
  if (!GetHover() || !GetHover()->GetVisible()) return;
  // In a values legend, an item index is a value index of the legend series. Over an item, that
  // value's hover is set (GetSelected may create the selection). Off the items, the legend mirrors
  // the series' existing hover.
  if (FLegend->GetInternalLegendStyle() == TLegendStyle::lsValues) {
    TChartSeries* S = FLegend->GetLegendSeries();
    if (!S) {
      I = -1;
    } else if (I == -1) {
      I = S->ExistingSelected() ? S->ExistingSelected()->GetHoverIndex() : -1;
    } else {
      S->GetSelected()->SetHoverIndex(I);
    }
  } else if (I == -1) {
    for (std::int32_t K = SeriesCount() - 1; K >= 0; --K) {
      TChartSeries* S = GetSeries(K);
      if (S->GetActive() && S->ExistingSelected() && S->ExistingSelected()->GetHoverIndex() != -1) {
        I = K;
        break;
      }
    }
  }
  // The legend shows a hover only with its selection settings; moving the mouse makes none.
  if (TZelSelected* Sel = FLegend->ExistingSelected()) Sel->SetHoverIndex(I);
}

}  // namespace zel
