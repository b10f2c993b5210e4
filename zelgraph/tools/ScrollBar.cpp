/*
 * Draws and drives a chart scroll bar: a track, optional arrow buttons and a thumb, all laid out
 * from TotalCount, CurrentCount and GetPosition, which subclasses override. A press goes through
 * ProcessClick to ApplyScroll, and a timer repeats that press; a drag goes through MouseMove and
 * CalcDelta, which turn pixels into position units. Draw stores ThumbBegin and ThumbEnd, and the
 * hit tests read them, so clicks are judged against the thumb as last painted. TAxisScrollBarTool
 * maps positions to thousandths of an axis' data range. It reserves room beside the axis through
 * IExtraSpace and moves the thumb to the axis' range after each paint.
 */
#include "zelgraph/tools/ScrollBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Bitmap.h"
#include "platform/ExtCtrls.h"
#include "platform/Filer.h"
#include "platform/Math.h"
#include "platform/Services.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/Geometry.h"
#include "zelgraph/canvas/Gradient.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/canvas/Picture.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/Resources.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/procs/FiniteRange.h"
#include "zelgraph/tools/AxisArrow.h"
#include "zelgraph/tools/ToolTexts.h"

namespace zel {

// --- TScrollBarThumb ---

ZEL_DEFINE_CLASS(TScrollBarThumb, TZelCustomShapeBrushPen)

TScrollBarThumb::TScrollBarThumb(TZelScrollBar* AScroll) : IScroll(AScroll) {
  // Thumb brush colours; the pen starts hidden, so Draw fills the thumb's whole rectangle without
  // insetting it.
  FBrush->InitColor(0xFFC0C0C0);
  FBrush->InitBackColor(0xFFC0C0C0);
  FPen->InitVisible(false);
}

// Size and style are copied straight into the fields, so SetStyle's picture loading and size
// update do not run; brush and pen come from the inherited Assign.
void TScrollBarThumb::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TScrollBarThumb*>(Source)) {
    FSize = S->FSize;
    FStyle = S->FStyle;
  }
  inherited::Assign(Source);
}

// With an owning bar, the change goes through the bar's SetIntegerProperty; a thumb without a bar
// just stores the value.
void TScrollBarThumb::SetSize(std::int32_t Value) {
  if (IScroll)
    IScroll->SetIntegerProperty(FSize, Value);
  else
    FSize = Value;
}

// Custom style empties any held picture to 0 by 0, and any other style loads the bitmap named for
// it. Outside of reading, a non-empty picture then sets the thumb size to its width and the bar
// size to its height.
void TScrollBarThumb::SetStyle(TScrollThumbStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  // Read, the style leaves the picture and both sizes as they were stored; only a stream that
  // holds no picture takes the style's.
  const bool Reading = ReadingStoredValue();
  TZelPicture* Held = FBrush->ExistingImage();
  // True only while a stored value is being read and the brush already holds a non-empty picture
  // read with it.
  const bool KeepsPicture = Reading && Held && !Held->IsEmpty();
  if (!KeepsPicture && FStyle == TScrollThumbStyle::stsCustom) {
    if (Held) Held->SetSize(0, 0);
  } else if (!KeepsPicture) {
    static const char* const Names[] = {"", "ZelThumb1", "ZelThumb2", "ZelThumb3", "ZelThumb4"};
    // Names is indexed by the style's ordinal.
    ZelLoadBitmap(FBrush->GetImage(), Names[static_cast<int>(FStyle)]);
  }
  // The bar's FSize is written directly, bypassing SetSize, so OnChangeSize does not fire for a
  // size taken from a picture.
  if (TZelPicture* P = FBrush->ExistingImage(); !Reading && P && !P->IsEmpty()) {
    FSize = P->GetWidth();
    if (IScroll) IScroll->FSize = P->GetHeight();
  }
  // Lets the bar react to the thumb's new look, as any other canvas change would.
  if (IScroll) IScroll->CanvasChanged(this);
}

TZelGradient* TScrollBarThumb::GetGradient() { return FBrush->GetGradient(); }
void TScrollBarThumb::SetGradient(TZelGradient* Value) { FBrush->SetGradient(Value); }
TZelPicture* TScrollBarThumb::GetImage() { return FBrush->GetImage(); }
void TScrollBarThumb::SetImage(TZelPicture* Value) { FBrush->SetImage(Value); }

// --- TZelScrollBar ---

ZEL_DEFINE_CLASS(TZelScrollBar, TZelCustomTool)

TZelScrollBar::TZelScrollBar(TComponent* AOwner) : TZelCustomTool(AOwner) {
  // The thumb is given this bar, so its SetSize goes through the bar and SetStyle can set the
  // bar's size.
  FThumb = Create<TScrollBarThumb>(this);
  // Both arrow brushes report changes through CanvasChanged, so restyling an arrow is handled like
  // any other change to the bar.
  auto Changed = [this](TObject* Sender) { CanvasChanged(Sender); };
  FArrowBrush = new TZelBrush(Changed);
  FArrowBrush->InitBackColor(0xFFA9A9A9);
  FDisabledArrow = new TZelBrush(Changed);
  FDisabledArrow->InitBackColor(0xFFFFFFFF);
  GetBrush()->InitColor(0xFFFFFFFF);
  GetBrush()->InitBackColor(DefaultBackColor);
  FPen->InitColor(0xFFA9A9A9);
}

// The timer is freed first, since its OnTimer handler calls back into this bar.
TZelScrollBar::~TZelScrollBar() {
  FreeAndNil(FTimer);
  FreeAndNil(FThumb);
  FreeAndNil(FArrowBrush);
  FreeAndNil(FDisabledArrow);
}

// Copies the settings field by field; Size goes through SetSize so OnChangeSize and any subclass
// override run.
void TZelScrollBar::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TZelScrollBar*>(Source)) {
    FAllowResize = S->FAllowResize;
    FArrowBrush->Assign(S->FArrowBrush);
    FArrows = S->FArrows;
    FAutoRepeat = S->FAutoRepeat;
    SetBackColor(S->GetBackColor());
    FBevel = S->FBevel;
    FDisabledArrow->Assign(S->FDisabledArrow);
    FDrawStyle = S->FDrawStyle;
    // The source's gradient is looked up through ExistingGradient; when it has none, this bar's
    // gradient is cleared rather than kept.
    if (TZelGradient* G = S->GetBrush()->ExistingGradient())
      GetBrush()->SetGradient(G);
    else
      GetBrush()->SetGradient(nullptr);
    FInitial = S->FInitial;
    FMinSize = S->FMinSize;
    FRoundSize = S->FRoundSize;
    SetSize(S->FSize);
    // The thumb is assigned after SetSize, so its own size and style are taken as stored and
    // SetStyle does not run.
    FThumb->Assign(S->FThumb);
  }
  TZelCustomTool::Assign(Source);
}

// The thumb follows the bar into the new chart, and the bar repaints there.
void TZelScrollBar::SetParentChart(TCustomAxisPanel* Value) {
  TZelCustomTool::SetParentChart(Value);
  FThumb->SetParent(Value);
  Repaint();
}

String TZelScrollBar::Description() const { return ZelMsg_ZelScrollBar; }

// Base behaviour of the overridable operations.

std::int32_t TZelScrollBar::CurrentCount() { return ThumbLength; }
std::int32_t TZelScrollBar::TotalCount() { return Max; }
std::int32_t TZelScrollBar::GetPosition() { return FPosition; }
// A page click moves a quarter of the visible count: CurrentCount 200 gives 50. Integer division
// makes counts under 4 give 0.
std::int32_t TZelScrollBar::DeltaMain() { return CurrentCount() / 4; }

// The base ignores which edge is dragged and keeps the length at least 1: length 3 with Delta -5
// gives 1.
void TZelScrollBar::InflateThumbLength(bool, double Delta) {
  ThumbLength = std::max(1, ThumbLength + Round(Delta));
}

// The base leaves the rectangle as it is and only asks for a positive total; the axis tool
// overrides this to set the rectangle.
bool TZelScrollBar::ShouldDraw(TRectF&) { return TotalCount() > 0; }

// An unchanged value returns early, so OnChangeSize fires only on a real change.
void TZelScrollBar::SetSize(std::int32_t Value) {
  if (Value == FSize) return;
  SetIntegerProperty(FSize, Value);
  if (OnChangeSize) OnChangeSize(this);
}

// No clamping happens here: callers keep the value in range, and OnSetPosition fires even when the
// value is unchanged.
void TZelScrollBar::SetPosition(std::int32_t Value) {
  SetIntegerProperty(FPosition, Value);
  if (OnSetPosition) OnSetPosition(this, Value);
}

// Turns the pixel distance between A (new) and B (old) into position units: TotalCount × |A − B| /
// track length. With total 1000, a 200-pixel track and a 10-pixel move, the result is 50, negative
// when A lies before B.
double TZelScrollBar::CalcDelta(float A, float B) {
  if (A == B) return 0;
  const TRectF S = ScrollRect();
  const double Len = FHorizontal ? S.Right - S.Left : S.Bottom - S.Top;
  // A bar with no track length has no pixels to spread the positions over.
  if (Len <= 0) return 0;
  const double D = static_cast<double>(TotalCount()) * std::fabs(static_cast<double>(A) - B) / Len;
  return A < B ? -D : D;
}

// Scrolls the least needed to show Index. With position 10 and count 5, index 20 gives position
// 16, so index 20 is the last one shown; index 7 gives position 7.
void TZelScrollBar::EnsureVisible(std::int32_t Index) {
  if (Index < GetPosition())
    SetPosition(Index);
  else if (Index >= GetPosition() + CurrentCount())
    SetPosition(Index - CurrentCount() + 1);
}

// Property setters.

void TZelScrollBar::SetArrowBrush(TZelBrush* Value) {
  // A null brush is ignored, and the value is copied into the owned brush, which stays this bar's.
  if (Value) FArrowBrush->Assign(Value);
}
void TZelScrollBar::SetDisabledArrow(TZelBrush* Value) {
  if (Value) FDisabledArrow->Assign(Value);
}
void TZelScrollBar::SetThumb(TScrollBarThumb* Value) {
  if (Value) FThumb->Assign(Value);
}
void TZelScrollBar::SetArrows(bool Value) { SetBooleanProperty(FArrows, Value); }
// Bevel repaints directly instead of going through the property helpers.
void TZelScrollBar::SetBevel(TPanelBevel Value) {
  if (Value == FBevel) return;
  FBevel = Value;
  Repaint();
}
void TZelScrollBar::SetRoundSize(std::int32_t Value) { SetIntegerProperty(FRoundSize, Value); }
void TZelScrollBar::SetMinThumbSize(std::int32_t Value) { SetIntegerProperty(FMinSize, Value); }
void TZelScrollBar::SetHorizontal(bool Value) { SetBooleanProperty(FHorizontal, Value); }
TAlphaColor TZelScrollBar::GetBackColor() const { return GetBrush()->GetBackColor(); }
void TZelScrollBar::SetBackColor(TAlphaColor Value) { GetBrush()->SetBackColor(Value); }
TZelGradient* TZelScrollBar::GetGradient() { return GetBrush()->GetGradient(); }
void TZelScrollBar::SetGradient(TZelGradient* Value) { GetBrush()->SetGradient(Value); }
TZelBrush* TZelScrollBar::GetThumbBrush() const { return FThumb->GetBrush(); }
// A null brush is ignored; otherwise it is handed to the thumb.
void TZelScrollBar::SetThumbBrush(TZelBrush* Value) {
  if (Value) FThumb->SetBrush(Value);
}
std::int32_t TZelScrollBar::GetThumbSize() const { return FThumb->GetSize(); }
void TZelScrollBar::SetThumbSize(std::int32_t Value) { FThumb->SetSize(Value); }

// Geometry.

TRectF TZelScrollBar::MainRect() const {
  const float S = static_cast<float>(FSize);
  if (FHorizontal) return TRectF(R.Left, R.Bottom, R.Right, R.Bottom + S);
  return TRectF(R.Right - S - 1, R.Top, R.Right, R.Bottom);
}

// The decrement button is the FSize square at the start of the bar: its left end, or its top when
// vertical.
TRectF TZelScrollBar::DecArrowRect() const {
  const float S = static_cast<float>(FSize);
  if (FHorizontal) return TRectF(R.Left, R.Bottom, R.Left + S, R.Bottom + S);
  return TRectF(R.Right - S - 1, R.Top, R.Right, R.Top + S);
}

// The increment button is the FSize square at the bar's far end.
TRectF TZelScrollBar::IncArrowRect() const {
  const float S = static_cast<float>(FSize);
  if (FHorizontal) return TRectF(R.Right - S, R.Bottom, R.Right, R.Bottom + S);
  return TRectF(R.Right - S - 1, R.Bottom - S, R.Right, R.Bottom);
}

// The part of the bar between the arrows; CalcDelta spreads the positions over its length.
TRectF TZelScrollBar::ScrollRect() const {
  TRectF M = MainRect();
  if (FArrows) {
    const float S = static_cast<float>(FSize);
    if (FHorizontal) {
      M.Left += S;
      M.Right -= S;
    } else {
      M.Top += S;
      M.Bottom -= S;
    }
  }
  return M;
}

// Built from ThumbBegin and ThumbEnd as set by the last Draw. A horizontal thumb is inset one
// pixel top and bottom and widened by one pixel when it would be under 2 wide.
TRectF TZelScrollBar::ThumbRect() const {
  const float S = static_cast<float>(FSize);
  if (FHorizontal) {
    TRectF T(ThumbBegin, R.Bottom + 1, ThumbEnd, R.Bottom + S - 1);
    if (T.Right - T.Left < 2) T.Right += 1;
    return T;
  }
  return TRectF(R.Right - S, ThumbBegin, R.Right, ThumbEnd);
}

// Triangle points inside the chosen button, using integer divisions of FSize. For FSize 18, K is 3
// and Half is 9, so a horizontal increment arrow has its tip at Right − 3 and its base at Right −
// 15, from Top + 3 to Bottom − 3.
void TZelScrollBar::ArrowPoints(bool IsInc, TPointF (&P)[3]) const {
  const TRectF B = IsInc ? IncArrowRect() : DecArrowRect();
  const float S = static_cast<float>(FSize);
  const float K = static_cast<float>(FSize / 6);
  const float Half = static_cast<float>(FSize / 2);
  const float L = B.Left, T = B.Top, Rt = B.Right, Bt = B.Bottom;
  if (FHorizontal) {
    if (IsInc) {
      P[0] = TPointF(Rt - K, T + Half);
      P[1] = TPointF(Rt - S + K, T + K);
      P[2] = TPointF(Rt - S + K, Bt - K);
    } else {
      P[0] = TPointF(L + K, T + Half);
      P[1] = TPointF(L + S - K, T + K);
      P[2] = TPointF(L + S - K, Bt - K);
    }
  } else if (IsInc) {
    P[0] = TPointF(L + K, Bt - S + 2 * K);
    P[1] = TPointF(L + Half, Bt - K);
    P[2] = TPointF(L + S - K, Bt - S + 2 * K);
  } else {
    P[0] = TPointF(L + K, T + S - 2 * K);
    P[1] = TPointF(L + Half, T + K);
    P[2] = TPointF(L + S - K, T + S - 2 * K);
  }
}

// Drawing.

void TZelScrollBar::ChartEvent(TChartToolEvent AEvent) {
  TZelCustomTool::ChartEvent(AEvent);
  // The bar is drawn on top once the chart has finished painting.
  if (AEvent == TChartToolEvent::tdePaintDone) Draw();
  // The mouse left the chart: no arrow is hovered any more.
  if (AEvent == TChartToolEvent::tdeMouseLeft) SetArrowOutlines(false, false);
}

bool TZelScrollBar::CanXorOutline() const {
  return ZelCanDrawXor(FParent);
}

// Paints, in order, the track, the arrow buttons and their triangles, the thumb (picture or
// shape), and then the bevel; ThumbBegin and ThumbEnd are recomputed on each paint.
void TZelScrollBar::Draw() {
  if (!FParent || !FParent->GetCanvas()) return;
  // ShouldDraw may also move R, which all the geometry methods read afterwards.
  if (!ShouldDraw(R)) return;
  TCanvas3D* C = FParent->GetCanvas();

  // The track.
  C->AssignVisiblePen(FPen);
  C->AssignBrush(GetBrush());
  const TRectF Main = MainRect();
  if (FRoundSize != 0)
    C->RoundRect(Main, FRoundSize, FRoundSize);
  else
    C->Rectangle(Main);

  // The arrow buttons.
  const std::int32_t Total = TotalCount();
  // The counts are read once, so every part of this paint uses the same values, even where
  // subclasses compute them from an axis.
  const std::int32_t Current = CurrentCount();
  const std::int32_t Pos = GetPosition();
  if (FArrows) {
    C->Rectangle(DecArrowRect());
    C->Rectangle(IncArrowRect());
    // The pen is cleared, so the triangles are filled with no outline.
    C->GetPen()->SetStyle(TPenStyle::psClear);
    for (bool IsInc : {false, true}) {
      // An arrow takes the disabled brush while it is pressed, or when the position sits exactly
      // at its end: 0 for decrement, Total − Current for increment.
      const bool Disabled = IsInc ? (FIn == TZelScrollBarPart::spArrowInc || Pos == Total - Current)
                                  : (FIn == TZelScrollBarPart::spArrowDec || Pos == 0);
      C->AssignBrush(Disabled ? FDisabledArrow : FArrowBrush);
      TPointF P[3];
      ArrowPoints(IsInc, P);
      C->Polygon(P, 2);
    }
    // A fresh paint has wiped any XOR outline, so the flags are reset and the next hover change
    // draws them again.
    if (CanXorOutline()) {
      FDecOutline = false;
      FIncOutline = false;
    } else {
      // Without XOR drawing the hover outlines are part of the picture until the mouse leaves.
      if (FDecOutline) DrawArrowOutline(false);
      if (FIncOutline) DrawArrowOutline(true);
    }
  }

  // The thumb.
  if (Total == 0) return;
  // Example: a bar from 0 to 200 with 18-pixel arrows leaves Len 164. With total 1000 and current
  // 200, P is 0.164 pixels per unit and the length is max(4, round(32.8)), which is 33. Position
  // 300 gives a begin of 18 + 49 = 67 and an end of 67 + 33 + 1 = 101.
  const float A = FArrows ? static_cast<float>(FSize) : 0.0f;
  const float Start = FHorizontal ? R.Left : R.Top;
  const float End = FHorizontal ? R.Right : R.Bottom;
  const double Len = static_cast<double>(End - Start) - 2.0 * A;
  double P;
  std::int32_t Length;
  // A fixed thumb size spreads the positions over Total − Current + 1 steps; the max keeps the
  // divisor at least 1.
  if (FThumb->GetSize() != 0) {
    P = Len / std::max(1, Total - Current + 1);
    Length = FThumb->GetSize();
  } else {
    // Total is non-zero here because of the return above, so this division is defined.
    P = Len / Total;
    Length = std::max(FMinSize, Round(Current * P));
  }
  ThumbBegin = Start + A + static_cast<float>(Round(Pos * P));
  ThumbEnd = ThumbBegin + static_cast<float>(Length) + 1;
  // Positions outside 0 .. TotalCount (an axis showing more than its data) keep the thumb on the
  // track instead of drawing it over the arrows or beyond the bar.
  ThumbBegin = std::clamp(ThumbBegin, Start + A, std::max(Start + A, End - A));
  ThumbEnd = std::clamp(ThumbEnd, ThumbBegin, std::max(ThumbBegin, End - A));

  TRectF T = ThumbRect();
  TZelPicture* Image = FThumb->GetBrush()->ExistingImage();
  TBitmap* Pic = (Image && Image->Valid()) ? Image->Filtered() : nullptr;
  // A valid, non-empty thumb picture is stretched over the thumb, minus its last column, in place
  // of the brush shape.
  if (Pic && !Pic->IsEmpty()) {
    C->StretchDraw(TRectF(T.Left, T.Top, T.Right - 1, T.Bottom), Pic);
  } else {
    TZelPen* ThumbPen = FThumb->GetPen();
    C->AssignVisiblePen(ThumbPen);
    C->AssignBrush(FThumb->GetBrush());
    TRectF Body = T;
    // A visible pen is inset by half its width, so the outline stays inside the thumb rectangle.
    if (ThumbPen->GetVisible()) {
      const float H = ThumbPen->GetWidth() / 2;
      Body = TRectF(Body.Left + H, Body.Top + H, Body.Right - H, Body.Bottom - H);
    }
    // Rounded corners are used only on a bar without arrows.
    if (FArrows || FRoundSize == 0)
      C->Rectangle(Body);
    else
      C->RoundRect(Body, FRoundSize, FRoundSize);
  }
  if (FBevel != TPanelBevel::bvNone) {
    TRectF B(T.Left, T.Top, T.Right - 1, T.Bottom);
    DrawBevel(C, FBevel, B, 1, 0);
  }
}

// Outlines an arrow with no fill. In XOR mode a second call restores the pixels, and the mode goes
// back to copy afterwards so later drawing is not XORed.
void TZelScrollBar::DrawArrowOutline(bool IsInc) {
  TCanvas3D* C = FParent ? FParent->GetCanvas() : nullptr;
  if (!C) return;
  TPointF P[3];
  ArrowPoints(IsInc, P);
  C->GetBrush()->SetKind(TBrushKind::None);
  TZelPen* Pen = C->GetPen();
  Pen->SetStyle(TPenStyle::psSolid);
  Pen->SetColor(0xFFC0C0C0);
  Pen->SetWidth(2);
  if (CanXorOutline()) Pen->SetMode(TPenMode::pmXor);
  C->SetPenMode(Pen);
  C->Polygon(P, 2);
  Pen->SetMode(TPenMode::pmCopy);
  C->SetPenMode(Pen);
}

// Mouse.

void TZelScrollBar::ChartMouseEvent(TChartMouseEvent AEvent, TMouseButton Button, TShiftState Shift, std::int32_t X,
                                    std::int32_t Y) {
  // Presses, moves and releases are dispatched to ProcessClick, MouseMove and MouseUp after the
  // base tool has handled the event.
  TZelCustomTool::ChartMouseEvent(AEvent, Button, Shift, X, Y);
  switch (AEvent) {
    case TChartMouseEvent::tmePress:
      ProcessClick(TPointF(static_cast<float>(X), static_cast<float>(Y)));
      break;
    case TChartMouseEvent::tmeMove:
      MouseMove(X, Y);
      break;
    case TChartMouseEvent::tmeRelease:
      MouseUp();
      break;
  }
}

// True when resizing is allowed, P lies strictly inside the thumb's width across the bar, and
// Along(P) is within 3 pixels of the chosen edge.
bool TZelScrollBar::ClickedResize(bool IsInc, const TPointF& P) const {
  if (!FAllowResize) return false;
  const TRectF T = ThumbRect();
  const bool Across = FHorizontal ? (P.Y > T.Top && P.Y < T.Bottom) : (P.X > T.Left && P.X < T.Right);
  if (!Across) return false;
  const float Edge = IsInc ? (FHorizontal ? T.Right : T.Bottom) : (FHorizontal ? T.Left : T.Top);
  return std::fabs(Along(P) - Edge) < 3;
}

// The tests run in order: arrows, then both resize edges (which lie inside the thumb, so they come
// before it), then the thumb. A point outside the bar does nothing. Only arrow clicks and page
// clicks before or after the thumb scroll and may start the repeat; OldPoint is kept for the timer
// and for drags.
void TZelScrollBar::ProcessClick(const TPointF& P) {
  OldPoint = P;
  FIn = TZelScrollBarPart::spNone;
  double Step;
  if (FArrows && PointInRect(DecArrowRect(), P)) {
    FIn = TZelScrollBarPart::spArrowDec;
    Step = -1;
  } else if (FArrows && PointInRect(IncArrowRect(), P)) {
    FIn = TZelScrollBarPart::spArrowInc;
    Step = 1;
  } else if (ClickedResize(true, P)) {
    FIn = TZelScrollBarPart::spResizeInc;
    return;
  } else if (ClickedResize(false, P)) {
    FIn = TZelScrollBarPart::spResizeDec;
    return;
  } else if (PointInRect(ThumbRect(), P)) {
    FIn = TZelScrollBarPart::spThumb;
    return;
  } else if (!PointInRect(MainRect(), P)) {
    return;
  } else if (Along(P) < ThumbBegin) {
    Step = -DeltaMain();
  } else if (Along(P) > ThumbEnd) {
    Step = DeltaMain();
  } else {
    // A press on the track between ThumbBegin and ThumbEnd but outside ThumbRect scrolls nothing.
    return;
  }
  ApplyScroll(Step, true);
}

void TZelScrollBar::StopTimer() {
  if (FTimer) FTimer->SetEnabled(false);
}

// Decrementing moves by at most the position: position 10 with Delta −50 gives D = −10 and target
// 0, and position 0 stops the timer without scrolling. Incrementing snaps to Last and stops: with
// total 1000, current 200, position 790 and Delta 50, Last is 800, and 800 > 839 fails, so the
// target is 800.
void TZelScrollBar::ApplyScroll(double Delta, bool StartTimer) {
  const double Pos = GetPosition();
  double Target;
  bool Stop = false;
  if (Delta < 0) {
    const double D = std::max(-Pos, Delta);
    if (Pos > D + 1) {
      Target = Pos + D;
    } else {
      StopTimer();
      return;
    }
  } else {
    const double Last = static_cast<double>(TotalCount()) - CurrentCount();
    if (Last > Pos + Delta - 1) {
      Target = Pos + Delta;
    } else {
      Target = Last;
      Stop = true;
    }
  }
  SetPosition(Round(Target));
  if (OnScrolled) OnScrolled(this);
  if (Stop) {
    StopTimer();
  } else if (StartTimer && FirstTime && FAutoRepeat) {
    if (!FTimer) {
      // The timer has no owner; the destructor frees it.
      FTimer = Create<TTimer>(static_cast<TComponent*>(nullptr));
      FTimer->SetEnabled(false);
      FTimer->SetOnTimer([this](TObject*) { DoTimer(); });
    }
    FTimer->SetInterval(static_cast<Cardinal>(std::max(0, FInitial)));
    FTimer->SetEnabled(true);
  }
}

// Each tick repeats the press at the saved point. A page repeat therefore ends once the thumb
// reaches that point, and ticks after the first come at most 50 ms apart.
void TZelScrollBar::DoTimer() {
  ProcessClick(OldPoint);
  if (FTimer && FTimer->GetInterval() > 50) FTimer->SetInterval(50);
}

void TZelScrollBar::MouseMove(std::int32_t X, std::int32_t Y) {
  const TPointF P(static_cast<float>(X), static_cast<float>(Y));
  switch (FIn) {
    case TZelScrollBarPart::spResizeInc:
    case TZelScrollBarPart::spResizeDec: {
      // CalcDelta(new, old) is positive when the pointer moved toward the bar's end.
      const double Delta = CalcDelta(Along(P), Along(OldPoint));
      // Moves under one unit leave OldPoint where it was, so slow drags add up until they reach a
      // whole step.
      if (std::fabs(Delta) >= 1) {
        InflateThumbLength(FIn == TZelScrollBarPart::spResizeInc, Delta);
        OldPoint = P;
        Repaint();
      }
      return;
    }
    case TZelScrollBarPart::spThumb: {
      const double Delta = CalcDelta(Along(P), Along(OldPoint));
      if (std::fabs(Delta) >= 1) {
        ApplyScroll(Delta, false);
        OldPoint = P;
      }
      return;
    }
    default:
      break;
  }
  // With no part pressed, the move only updates hovering.
  if (!FParent) return;
  // Hovering: outlines on the arrows that can move, split cursors at the thumb's edges.
  const bool OverDec = FArrows && PointInRect(DecArrowRect(), P) && GetPosition() >= 1;
  const bool OverInc =
      FArrows && PointInRect(IncArrowRect(), P) && GetPosition() < TotalCount() - CurrentCount();
  SetArrowOutlines(OverDec, OverInc);
  // Over a thumb edge that can be resized, the split cursor is shown, and SetCancelMouse(true) is
  // called on the chart.
  if (!OverDec && !OverInc && (ClickedResize(true, P) || ClickedResize(false, P))) {
    FParent->SetCursor(FHorizontal ? crHSplit : crVSplit);
    FParent->SetCancelMouse(true);
  }
}

// Only the flags that change cause drawing. With XOR, each change toggles the outline in place;
// otherwise a repaint lets Draw add or drop it.
void TZelScrollBar::SetArrowOutlines(bool Dec, bool Inc) {
  const bool Xor = CanXorOutline();
  for (bool IsInc : {false, true}) {
    bool& Flag = IsInc ? FIncOutline : FDecOutline;
    const bool Over = IsInc ? Inc : Dec;
    if (Over == Flag) continue;
    Flag = Over;
    if (Xor)
      DrawArrowOutline(IsInc);  // drawn once to show, again to erase
    else
      Repaint();
  }
}

void TZelScrollBar::SetActive(bool Value) {
  // Turning the tool off during a press, a drag or a repeat ends that interaction first.
  if (!Value && (FIn != TZelScrollBarPart::spNone || (FTimer && FTimer->GetEnabled()))) MouseUp();
  TZelCustomTool::SetActive(Value);
}

// Ends any press, drag or repeat, and repaints so the arrow drawn as pressed goes back to its
// normal brush.
void TZelScrollBar::MouseUp() {
  FIn = TZelScrollBarPart::spNone;
  FirstTime = true;
  StopTimer();
  Repaint();
}

// --- TAxisScrollBarTool ---

ZEL_DEFINE_COMPONENT_CLASS(TAxisScrollBarTool, TZelScrollBar)

TAxisScrollBarTool::TAxisScrollBarTool(TComponent* AOwner) : TZelScrollBar(AOwner) {
  // A Max of 1000 matches the thousandths of the data range that the axis overrides use.
  FAllowResize = true;
  FMargin = 5;
  Max = 1000;
}

// Gives the axis back the room the bar reserved.
TAxisScrollBarTool::~TAxisScrollBarTool() { ReleaseAxisSpace(); }

TChartAxis* TAxisScrollBarTool::GetAxis() const {
  // The axis is used only while it is in the tool's chart.
  return FParent ? FParent->OwnAxis(FAxis) : nullptr;
}

// Sets the axis' reserved room back to 0, if the axis is still in this chart.
void TAxisScrollBarTool::ReleaseAxisSpace() {
  if (TChartAxis* A = GetAxis()) A->IExtraSpace = 0;
}

// The axis and margin are taken before the base Assign, whose SetSize then sets the margin on the
// new axis.
void TAxisScrollBarTool::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TAxisScrollBarTool*>(Source)) {
    ZelLinkAxis(this, FAxis, S->FAxis);
    FMargin = S->FMargin;
  }
  TZelScrollBar::Assign(Source);
}

// The axis is stored as its index in the chart's axes, and only when an axis is resolved at that
// point; the writer puts −1 if none is found when writing.
void TAxisScrollBarTool::DefineProperties(TFiler* Filer) {
  TZelScrollBar::DefineProperties(Filer);
  TChartAxis* A = GetAxis();
  Filer->DefineProperty(
      "AxisID",
      [this](TReader* Reader) {
        const std::int32_t Index = Reader->ReadInteger();
        // Without a chart yet the stored index cannot be resolved and is dropped.
        if (FParent) SetAxis(FParent->GetAxes()->Get(Index));
      },
      [this](TWriter* Writer) {
        TChartAxis* Axis = GetAxis();
        Writer->WriteInteger(Axis ? FParent->GetAxes()->IndexOf(Axis) : -1);
      },
      A != nullptr);
}

void TAxisScrollBarTool::SetAxis(TChartAxis* Value) {
  // Returns early when Value is already this tool's axis and lies in this tool's chart (or both
  // are null).
  if (Value == FAxis && (!Value || Value->GetParentChart() == FParent)) return;
  // The old axis gets its room back before the link moves.
  ReleaseAxisSpace();
  ZelLinkAxis(this, FAxis, Value);
  // Moving to the axis' chart keeps this axis (SetParentChart sees it belongs there).
  TZelScrollBar::SetParentChart(Value ? Value->GetParentChart() : nullptr);
  PrepareScrollBar();
  // Orientation comes from the new axis before its room is reserved.
  PrepareMargin();
}

void TAxisScrollBarTool::SetParentChart(TCustomAxisPanel* Value) {
  if (Value == FParent) {
    TZelScrollBar::SetParentChart(Value);
    return;
  }
  // The axis belongs to the old chart: remember its place there and give it its room back.
  std::int32_t Index = -1;
  if (TChartAxis* A = GetAxis()) {
    Index = FParent->GetAxes()->IndexOf(A);
    A->IExtraSpace = 0;
  }
  ZelLinkAxis(this, FAxis, nullptr);
  TZelScrollBar::SetParentChart(Value);
  if (!FParent) return;
  TChartAxes* Axes = FParent->GetAxes();
  // In the new chart, the axis at the old index is taken if there is one; otherwise the bottom
  // axis.
  TChartAxis* NewAxis = (Index >= 0 && Index < Axes->GetCount()) ? Axes->Get(Index) : FParent->GetBottomAxis();
  SetAxis(NewAxis);
}

void TAxisScrollBarTool::Notification(TComponent* AComponent, TOperation Operation) {
  TZelScrollBar::Notification(AComponent, Operation);
  ZelAxisFreed(FAxis, AComponent, Operation);
}

// Active, size, margin and canvas changes all refresh the room reserved on the axis.
void TAxisScrollBarTool::SetActive(bool Value) {
  TZelScrollBar::SetActive(Value);
  PrepareMargin();
}

void TAxisScrollBarTool::CanvasChanged(TObject* Sender) {
  PrepareMargin();
  TZelScrollBar::CanvasChanged(Sender);
}

void TAxisScrollBarTool::SetSize(std::int32_t Value) {
  TZelScrollBar::SetSize(Value);
  PrepareMargin();
}

void TAxisScrollBarTool::SetMargin(std::int32_t Value) {
  SetIntegerProperty(FMargin, Value);
  PrepareMargin();
}

void TAxisScrollBarTool::PrepareMargin() {
  // Reserves the bar's size plus the margin (18 + 5 = 23 by default) while active, and nothing
  // while inactive.
  if (TChartAxis* A = GetAxis()) A->IExtraSpace = GetActive() ? FSize + FMargin : 0;
}

void TAxisScrollBarTool::PrepareScrollBar() {
  // The bar lies horizontal when its axis does.
  if (TChartAxis* A = GetAxis()) SetHorizontal(A->GetHorizontal());
}

String TAxisScrollBarTool::Description() const { return ZelMsg_AxisScrollBarTool; }

String TAxisScrollBarTool::LongDescription() const { return ZelMsg_AxisScrollBarDesc; }

void TAxisScrollBarTool::ChartEvent(TChartToolEvent AEvent) {
  if (GetAxis()) {
    // The bar lies along its axis as the axis is now, which may have turned since it was hooked.
    if (AEvent == TChartToolEvent::tdePaintStart) PrepareScrollBar();
    // The thumb shows the range the axis was painted with (an automatic axis has its ends only
    // once the paint has worked them out); painting never moves the axis.
    if (AEvent == TChartToolEvent::tdePaintDone) Reposition();
  }
  TZelScrollBar::ChartEvent(AEvent);
}

// Fills in the axis' visible width and the chart's data ends along that axis; false means no axis
// or a non-finite or negative value.
bool TAxisScrollBarTool::GetAxisLimits(double& ARange, double& AMin, double& AMax) {
  TChartAxis* A = GetAxis();
  if (!A) return false;
  ARange = A->GetMaximum() - A->GetMinimum();
  if (A->GetHorizontal()) {
    AMin = FParent->MinXValue(A);
    AMax = FParent->MaxXValue(A);
  } else {
    AMin = FParent->MinYValue(A);
    AMax = FParent->MaxYValue(A);
  }
  // Positions stand for shares of the data range: finite ends are needed (their distance may
  // pass the largest double, the shares are taken in halves then), and an axis range that is
  // one number wide.
  return std::isfinite(ARange) && ARange >= 0 && std::isfinite(AMin) && std::isfinite(AMax);
}

// When AnySeriesBothAxis returns true and reports another axis, that axis gets the same range.
void TAxisScrollBarTool::ChangeAxisMinMax(double NewMin, double NewMax) {
  TChartAxis* A = GetAxis();
  if (!A) return;
  A->SetMinMax(NewMin, NewMax);
  TChartAxis* Other = nullptr;
  if (AnySeriesBothAxis(A, Other) && Other) Other->SetMinMax(NewMin, NewMax);
}

// The visible share of the data in thousandths: data 0 to 100 with an axis 20 wide gives 200.
// Equal data ends give 0, and so does a failed lookup.
std::int32_t TAxisScrollBarTool::CurrentCount() {
  double ARange = 0, AMin = 0, AMax = 0;
  if (!GetAxisLimits(ARange, AMin, AMax)) return 0;
  if (SameWithinUlps(AMin, AMax)) return 0;
  // ARange / (AMax - AMin) thousandths, the data's width taken in halves where it overflows.
  double Count = ARange * 1000 / (AMax - AMin);
  // Halving both ends keeps the difference finite when AMax − AMin overflows.
  if (!std::isfinite(Count)) Count = 1000 * (0.5 * ARange / (0.5 * AMax - 0.5 * AMin));
  return Round(Count);
}

void TAxisScrollBarTool::SetPosition(std::int32_t Value) {
  TZelScrollBar::SetPosition(Value);
  double ARange = 0, AMin = 0, AMax = 0;
  // A zero-width axis has no window to slide, so only the bar's position changes.
  if (!GetAxisLimits(ARange, AMin, AMax) || ARange == 0) return;
  // The position's share of the data from its start (a vertical bar starts at the top), the
  // axis' width kept and its ends within the doubles.
  const double Pos = GetPosition();
  // For a vertical bar the lerp runs from the data's top and the range is subtracted: data 0 to
  // 100, range 20 and position 0 give 80 to 100.
  const double NewMin = FHorizontal ? FiniteLerp(AMin, AMax, Pos, 1000) : FiniteLerp(AMax, AMin, Pos, 1000) - ARange;
  constexpr double Largest = std::numeric_limits<double>::max();
  // Clamping the minimum to Largest − ARange keeps Lo + ARange within the doubles.
  const double Lo = std::clamp(NewMin, -Largest, Largest - ARange);
  // (Largest - ARange + ARange may round past the largest double.)
  const double Hi = ClampFinite(Lo + ARange);
  TChartAxis* A = GetAxis();
  // An automatic axis that already shows these ends is left alone.
  if (A->GetAutomatic() && A->GetMinimum() == Lo && A->GetMaximum() == Hi) return;
  ChangeAxisMinMax(Lo, Hi);
}

void TAxisScrollBarTool::Reposition() {
  double ARange = 0, AMin = 0, AMax = 0;
  // The thumb shows the axis as it is now, never a place an earlier range left it at (which a
  // chart read back could not know): an axis of no width still shows its one value, and where the
  // data give no share to place the thumb by, it rests at the start.
  if (!GetAxisLimits(ARange, AMin, AMax) || AMax - AMin == 0) {
    TZelScrollBar::SetPosition(0);
    return;
  }
  // Only the thumb moves: the axis keeps its ends, which a rounded position would shift.
  TChartAxis* A = GetAxis();
  // The axis' start in thousandths of the data from its start (the top for a vertical bar).
  const double Share = FHorizontal ? FiniteShare(A->GetMinimum(), AMin, AMax) : FiniteShare(A->GetMaximum(), AMax, AMin);
  // Sets the position through the base setter, so the axis' range is not set again.
  TZelScrollBar::SetPosition(Round(Share * 1000));
}

void TAxisScrollBarTool::InflateThumbLength(bool IsInc, double Delta) {
  double ARange = 0, AMin = 0, AMax = 0;
  if (!GetAxisLimits(ARange, AMin, AMax)) return;
  TChartAxis* A = GetAxis();
  double NewMin = A->GetMinimum();
  double NewMax = A->GetMaximum();
  if (NewMax - NewMin == 0) return;
  // The thumb edges are flipped for a vertical bar, so the dragged edge moves the matching axis
  // end in the right direction.
  if (!FHorizontal) {
    // The increment edge of a vertical bar is its bottom: the axis' minimum end.
    IsInc = !IsInc;
    Delta = -Delta;
  }
  // The edge moves by Delta thousandths of the data's width, within the doubles; a step that
  // would cross the other end is not made.
  const double D = 2 * (Delta * (0.5 * AMax - 0.5 * AMin) / 1000);
  if (IsInc) {
    const double E = ClampFinite(NewMax + D);
    if (E > NewMin) NewMax = E;
  } else {
    const double E = ClampFinite(NewMin + D);
    if (NewMax > E) NewMin = E;
  }
  ChangeAxisMinMax(NewMin, NewMax);
  // The thumb then follows the axis' new ends.
  Reposition();
}

// Places the bar beside the axis rectangle, past the axis' own thickness plus the margin, and for
// a vertical axis also past its widest label. The bar is placed on the other side when the axis is
// on its other side.
bool TAxisScrollBarTool::ShouldDraw(TRectF& Rect) {
  TChartAxis* A = GetAxis();
  if (!A || !A->GetVisible()) return false;
  Rect = A->AxisRect();
  const float S = static_cast<float>(FSize);
  if (A->GetHorizontal()) {
    const float D = static_cast<float>(FMargin) + Rect.Bottom - Rect.Top;
    if (A->GetOtherSide()) {
      Rect.Bottom = Rect.Top - S;
      Rect.Top -= D;
      Rect.Bottom -= D;
    } else {
      Rect.Top += D;
      Rect.Bottom += D;
    }
  } else {
    const float D = static_cast<float>(A->MaxLabelsWidth() + FMargin) + Rect.Right - Rect.Left;
    if (A->GetOtherSide()) {
      Rect.Right = Rect.Left + S;
      Rect.Left += D;
      Rect.Right += D;
    } else {
      Rect.Left -= D;
      Rect.Right -= D;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Published properties

// Gradient and Image are the brush's: read under these names, written once under "Brush".
ZEL_BEGIN_PUBLISHED(TScrollBarThumb)
  P::Obj("Gradient", &Self::GetGradient, &Self::GetGradient, [](Self*) { return false; }),
  P::Obj("Image", &Self::GetImage, &Self::GetImage, [](Self*) { return false; }),
  P::Prop("Size", &Self::GetSize, &Self::SetSize, Default(0)),
  P::Prop("Style", &Self::GetStyle, &Self::SetStyle, Default(TScrollThumbStyle::stsCustom)),
ZEL_END_PUBLISHED

// Gradient (the element brush's), ThumbBrush and ThumbSize (the thumb's) are read under these
// names and written once, under "Brush" and "Thumb".
ZEL_BEGIN_PUBLISHED(TZelScrollBar)
  P::Prop("AllowResize", &Self::GetAllowResize, &Self::SetAllowResize, Default(false)),
  P::Obj("ArrowBrush", &Self::GetArrowBrush),
  P::Prop("Arrows", &Self::GetArrows, &Self::SetArrows, Default(true)),
  P::Prop("AutoRepeat", &Self::GetAutoRepeat, &Self::SetAutoRepeat, Default(true)),
  P::Prop("BackColor", &Self::GetBackColor, &Self::SetBackColor, &Self::IsBackColorStored),
  P::Prop("Bevel", &Self::GetBevel, &Self::SetBevel, Default(TPanelBevel::bvRaised)),
  P::Obj("Brush", &Self::GetBrush),
  P::Obj("DisabledArrow", &Self::GetDisabledArrow),
  P::Prop("DrawStyle", &Self::GetDrawStyle, &Self::SetDrawStyle, Default(TZelScrollBarDrawStyle::dsAlways)),
  P::Obj("Gradient", &Self::GetGradient, &Self::GetGradient, [](Self*) { return false; }),
  P::Prop("InitialDelay", &Self::GetInitialDelay, &Self::SetInitialDelay, Default(250)),
  P::Prop("MinThumbSize", &Self::GetMinThumbSize, &Self::SetMinThumbSize, Default(4)),
  P::Obj("Pen", &Self::GetPen),
  P::Prop("RoundSize", &Self::GetRoundSize, &Self::SetRoundSize, Default(0)),
  P::Prop("Size", &Self::GetSize, &Self::SetSize, Default(18)),
  P::Obj("Thumb", &Self::GetThumb),
  P::Obj("ThumbBrush", &Self::GetThumbBrush, &Self::GetThumbBrush, [](Self*) { return false; }),
  P::Prop("ThumbSize", &Self::GetThumbSize, &Self::SetThumbSize, Never),
  P::Event("OnChangeSize", &Self::OnChangeSize),
  P::Event("OnScrolled", &Self::OnScrolled),
  P::Event("OnSetPosition", &Self::OnSetPosition),
ZEL_END_PUBLISHED

ZEL_BEGIN_PUBLISHED(TAxisScrollBarTool)
  P::Prop("AllowResize", &Self::GetAllowResize, &Self::SetAllowResize, Default(true)),
  P::Prop("Margin", &Self::GetMargin, &Self::SetMargin, Default(5)),
ZEL_END_PUBLISHED

}  // namespace zel
