/*
 * Implements a tool for drawing, selecting, moving and resizing lines, parallel pairs, rectangles
 * and ellipses on a chart, with each shape kept in axis values rather than pixels. TDrawLine items
 * live in the TDrawLines collection owned by TDrawLineTool; each keeps its two ends in single
 * precision and has either its own pen or one that mirrors the tool's pen. The tool converts
 * between values and pixels through its horizontal and vertical axes (AxisPoint, ScreenPoint) and
 * paints every item after the chart is painted. Mouse handling is a press/move/release cycle: a
 * press either starts a new shape (IDrawing) or selects an item and picks what moves (IHandle), a
 * move shifts FromPoint/ToPoint in pixels, and a release adds the shape or writes the moved ends
 * back. Between paints it either repaints fully or draws by XOR, erasing an outline by drawing it
 * again.
 */
#include "zelgraph/tools/DrawLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Math.h"
#include "platform/Scope.h"
#include "platform/Services.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/Geometry.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/Series.h"
#include "zelgraph/procs/Procs.h"
#include "zelgraph/tools/ToolTexts.h"

namespace zel {

namespace {
// An axis value as the items keep it, in single precision: beyond its range, its largest value.
float SingleValue(double V) {
  // Clamping keeps the cast in range, so 1e40 becomes the float maximum of about 3.4e38 and -1e40
  // its negative; a NaN fails both comparisons inside std::clamp and passes through unchanged.
  constexpr double Largest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(V, -Largest, Largest));
}
}  // namespace

// ---- TDrawLine ----

ZEL_DEFINE_CLASS(TDrawLine, TCollectionItem)

TDrawLine::TDrawLine(TCollection* ACollection) : TCollectionItem(ACollection) {
  // IParent is the owning tool only when the collection's owner is a TDrawLineTool, else nullptr;
  // every method that reaches the tool checks it first.
  if (ACollection) IParent = dynamic_cast<TDrawLineTool*>(ACollection->GetOwner());
}

// The coordinate constructor sets INotifyNew so that AfterConstruction announces the item once it
// is fully built; items made by Add() or AddLine do not set it.
TDrawLine::TDrawLine(TCollection* ACollection, double X0, double Y0, double X1, double Y1) : TDrawLine(ACollection) {
  StartPos.X = SingleValue(X0);
  StartPos.Y = SingleValue(Y0);
  EndPos.X = SingleValue(X1);
  EndPos.Y = SingleValue(Y1);
  INotifyNew = true;
}

void TDrawLine::AfterConstruction() {
  inherited::AfterConstruction();
  // The flag is cleared before the handler runs, so the item is announced at most once.
  if (INotifyNew && IParent) {
    INotifyNew = false;
    if (IParent->OnNewLine) IParent->OnNewLine(this);
    IParent->Repaint();
  }
}

TDrawLine::~TDrawLine() {
  // Clears the tool's selection so that it does not keep pointing at a freed item.
  if (IParent && IParent->ISelected == this) IParent->ISelected = nullptr;
  FreeAndNil(FPen);
}

void TDrawLine::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TDrawLine*>(Source);
  if (!S) {
    inherited::Assign(Source);
    return;
  }
  StartPos = S->StartPos;
  EndPos = S->EndPos;
  FStyle = S->FStyle;
  // A source with a pen gives this item its own copy; a source without one leaves this item
  // following the tool's pen again.
  if (TZelPen* Own = S->ExistingPen()) {
    TakeOwnPen()->Assign(Own);
  } else {
    FreeAndNil(FPen);
    IOwnPen = false;
  }
}

// The pen is created lazily, with a change handler that makes it the item's own and asks the tool
// to redraw, unless IFollowing shows the change comes from GetPen copying the tool's pen.
TZelPen* TDrawLine::MakePen() {
  if (!FPen) {
    // A change through the pen (a setter that changes a value) makes it the item's own.
    FPen = Create<TZelPen>(TNotifyEvent([this](TObject* Sender) {
      if (IFollowing) return;
      IOwnPen = true;
      if (IParent) IParent->CanvasChanged(Sender);
    }));
  }
  return FPen;
}

TZelPen* TDrawLine::TakeOwnPen() {
  MakePen();
  // Marked as own at once, even with no change yet, so that a copied or assigned pen is not
  // overwritten by the tool's pen on the next GetPen.
  IOwnPen = true;
  return FPen;
}

TZelPen* TDrawLine::GetPen() {
  MakePen();
  // Until it is changed, the pen shows the tool's pen as it is now: reading it changes nothing.
  if (!IOwnPen && IParent && IParent->GetPen()) {
    // IFollowing is held true around the copy so that the pen's change notifications from Assign
    // do not make it the item's own.
    TValueScope<bool> Following(IFollowing, true);
    FPen->Assign(IParent->GetPen());
  }
  return FPen;
}

void TDrawLine::SetPen(TZelPen* Value) {
  // nullptr drops the item's pen, so it follows the tool's pen again; passing the item's current
  // pen does nothing.
  if (!Value) {
    FreeAndNil(FPen);
    IOwnPen = false;
    RepaintTool();
  } else if (Value != FPen) {
    TakeOwnPen()->Assign(Value);
    RepaintTool();
  }
}

void TDrawLine::RepaintTool() {
  if (IParent) IParent->Repaint();
}

void TDrawLine::SetStyle(TDrawLineStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  RepaintTool();
}

void TDrawLine::SetCoord(float& Field, float Value) {
  // -0 is a value of its own: it is kept as given (and stored as such).
  if (Field == Value && std::signbit(Field) == std::signbit(Value)) return;
  Field = Value;
  RepaintTool();
}

TRectF TDrawLine::StartHandle() const {
  // The handle is built by RectFromCenter around the end's pixel with 3 and 3; without a tool it
  // is an empty rectangle at the origin.
  return IParent ? RectFromCenter(IParent->AxisPoint(StartPos), 3, 3) : TRectF(0, 0, 0, 0);
}

TRectF TDrawLine::EndHandle() const {
  return IParent ? RectFromCenter(IParent->AxisPoint(EndPos), 3, 3) : TRectF(0, 0, 0, 0);
}

void TDrawLine::DrawHandles() {
  if (!IParent) return;
  TCustomAxisPanel* Chart = IParent->GetParentChart();
  if (!Chart || !Chart->GetCanvas()) return;
  TCanvas3D* C = Chart->GetCanvas();
  // The handles are filled squares with no outline, and the brush contrasts with the chart: silver
  // on a black chart, black otherwise.
  TOwned<TZelPen> NoPen(Create<TZelPen>());
  NoPen->Hide();
  C->AssignVisiblePen(NoPen.get());
  C->GetBrush()->SetKind(TBrushKind::Solid);
  C->GetBrush()->SetColor(Chart->GetColor() == 0xFF000000 ? 0xFFC0C0C0 : 0xFF000000);
  C->RectangleWithZ(StartHandle(), 0);
  C->RectangleWithZ(EndHandle(), 0);
}

bool TDrawLine::Clicked(std::int32_t X, std::int32_t Y, TDrawLineHandle Handle, std::int32_t Tolerance) const {
  if (!IParent) return false;
  const TPointF P(static_cast<float>(X), static_cast<float>(Y));
  // Handle tests look only at the handle rectangle and ignore Tolerance; chNone tests the drawn
  // shape.
  if (Handle == TDrawLineHandle::chStart) return PointInRect(StartHandle(), P);
  if (Handle == TDrawLineHandle::chEnd) return PointInRect(EndHandle(), P);
  const TPointF S = IParent->AxisPoint(StartPos);
  const TPointF E = IParent->AxisPoint(EndPos);
  switch (FStyle) {
    case TDrawLineStyle::dlLine:
      return PointInLine(P, S, E, Tolerance);
    case TDrawLineStyle::dlHorizParallel:
      // Example: S=(10,20), E=(50,60) gives the segments (10,20)-(50,20) and (10,60)-(50,60).
      return PointInLine(P, S, TPointF(E.X, S.Y), Tolerance) || PointInLine(P, TPointF(S.X, E.Y), E, Tolerance);
    case TDrawLineStyle::dlVertParallel:
      return PointInLine(P, S, TPointF(S.X, E.Y), Tolerance) || PointInLine(P, TPointF(E.X, S.Y), E, Tolerance);
    case TDrawLineStyle::dlRectangle:
    case TDrawLineStyle::dlEllipse:
      // Drawn from any corner: the hit area is the same box.
      return PointInRect(OrientRectangle(S.X, S.Y, E.X, E.Y), P);
  }
  // Reached only for a style value outside the enumeration.
  return false;
}

// ---- TDrawLines ----

ZEL_DEFINE_CLASS(TDrawLines, TOwnedCollection)

TDrawLines::TDrawLines(TDrawLineTool* AOwner) : TOwnedCollection(AOwner, ItemClassOf<TDrawLine>()) {}

TDrawLine* TDrawLines::Get(std::int32_t Index) const { return static_cast<TDrawLine*>(GetItem(Index)); }

void TDrawLines::Put(std::int32_t Index, TDrawLine* Line) { SetItem(Index, Line); }

// Each coordinate goes through its setter, so every change repaints the tool; no new-line event is
// raised, because Add() does not use the coordinate constructor.
TDrawLine* TDrawLines::AddLine(float X0, float Y0, float X1, float Y1) {
  auto* L = static_cast<TDrawLine*>(Add());
  L->SetX0(X0);
  L->SetY0(Y0);
  L->SetX1(X1);
  L->SetY1(Y1);
  return L;
}

// nullptr when the collection is empty.
TDrawLine* TDrawLines::Last() const { return GetCount() == 0 ? nullptr : Get(GetCount() - 1); }

// ---- TDrawLineTool ----

ZEL_DEFINE_COMPONENT_CLASS(TDrawLineTool, TZelCustomToolSeries)

TDrawLineTool::TDrawLineTool(TComponent* AOwner) : TZelCustomToolSeries(AOwner) {
  FLines = Create<TDrawLines>(this);
}

TDrawLineTool::~TDrawLineTool() {
  // Cleared before the lines are freed, so the item destructors find no selection to reset.
  ISelected = nullptr;
  FreeAndNil(FLines);
}

void TDrawLineTool::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TDrawLineTool*>(Source)) {
    FButton = S->FButton;
    FClick = S->FClick;
    FEnableDraw = S->FEnableDraw;
    FEnableSelect = S->FEnableSelect;
    FFullRepaint = S->FFullRepaint;
    // The items are copied through the collection's Assign; the selection and any drag in progress
    // are not copied.
    FLines->Assign(S->FLines);
    FSelectNew = S->FSelectNew;
    FStyle = S->FStyle;
  }
  inherited::Assign(Source);
}

String TDrawLineTool::Description() const { return ZelMsg_DrawLineTool; }

String TDrawLineTool::LongDescription() const { return ZelMsg_DrawLineDesc; }

// Values to pixels; without both axes every point maps to (0,0).
TPointF TDrawLineTool::AxisPoint(const TFloatPoint& P) const {
  TChartAxis* H = GetHorizAxis();
  TChartAxis* V = GetVertAxis();
  if (!H || !V) return TPointF(0, 0);
  return TPointF(static_cast<float>(H->CalcPosValue(P.X)), static_cast<float>(V->CalcPosValue(P.Y)));
}

// Pixels to values: each pixel is rounded to an integer first, so 120.6 is read as pixel 121, and
// the result is clamped to single range; without both axes the default TFloatPoint is returned.
TFloatPoint TDrawLineTool::ScreenPoint(const TPointF& P) const {
  TChartAxis* H = GetHorizAxis();
  TChartAxis* V = GetVertAxis();
  TFloatPoint R;
  if (!H || !V) return R;
  R.X = SingleValue(H->CalcPosPoint(Round(P.X)));
  R.Y = SingleValue(V->CalcPosPoint(Round(P.Y)));
  return R;
}

TDrawLine* TDrawLineTool::InternalClicked(std::int32_t X, std::int32_t Y, TDrawLineHandle Handle,
                                          std::int32_t Tolerance) const {
  // X and Y are first passed to the canvas's Calculate2DPosition at depth 0.
  if (FParent && FParent->GetCanvas()) FParent->GetCanvas()->Calculate2DPosition(X, Y, 0);
  // The selected item is tested first, so it wins where items overlap; after it, the first hit in
  // collection order is returned.
  if (ISelected && ISelected->Clicked(X, Y, Handle, Tolerance)) return ISelected;
  for (std::int32_t I = 0; I < FLines->GetCount(); ++I) {
    TDrawLine* L = FLines->Get(I);
    if (L->Clicked(X, Y, Handle, Tolerance)) return L;
  }
  return nullptr;
}

// Shapes are tried before start handles and start handles before end handles, each pass across all
// items.
TDrawLine* TDrawLineTool::Clicked(std::int32_t X, std::int32_t Y, std::int32_t Tolerance) const {
  if (TDrawLine* L = InternalClicked(X, Y, TDrawLineHandle::chNone, Tolerance)) return L;
  if (TDrawLine* L = InternalClicked(X, Y, TDrawLineHandle::chStart, Tolerance)) return L;
  return InternalClicked(X, Y, TDrawLineHandle::chEnd, Tolerance);
}

// Resets any drawing or handle drag and clears the selection before freeing the item, so the
// item's destructor and later paints do not meet it.
void TDrawLineTool::DeleteSelected() {
  if (!ISelected) return;
  IDrawing = false;
  IHandle = TDrawLineHandle::chNone;
  TDrawLine* L = ISelected;
  ISelected = nullptr;
  L->Free();
  Repaint();
}

void TDrawLineTool::SetSelected(TDrawLine* Value) {
  ISelected = Value;
  Repaint();
}

void TDrawLineTool::SetEnableSelect(bool Value) {
  if (FEnableSelect == Value) return;
  FEnableSelect = Value;
  // Turning selection off also drops the current selection and any handle drag.
  if (!Value && ISelected) {
    ISelected = nullptr;
    IHandle = TDrawLineHandle::chNone;
    Repaint();
  }
}

void TDrawLineTool::SetFullRepaint(bool Value) { SetBooleanProperty(FFullRepaint, Value); }

void TDrawLineTool::SetLines(TDrawLines* Value) {
  // The items are copied in; nullptr or the tool's own collection is ignored.
  if (Value && Value != FLines) FLines->Assign(Value);
}

bool TDrawLineTool::ShouldForceRepaint() const {
  // XOR drawing is used only when FullRepaint is off and the canvas can draw by XOR.
  return FFullRepaint || !ZelCanDrawXor(FParent);
}

// Points are in pixels; the 3D branches draw at depth 0, and rectangles and ellipses use P0 and P1
// as opposite corners of their box.
void TDrawLineTool::DrawLine(const TPointF& P0, const TPointF& P1, TDrawLineStyle AStyle) {
  if (!FParent || !FParent->GetCanvas()) return;
  TCanvas3D* C = FParent->GetCanvas();
  const bool Is3D = FParent->GetView3D();
  switch (AStyle) {
    case TDrawLineStyle::dlLine:
      if (Is3D) {
        C->MoveTo3D(P0.X, P0.Y, 0);
        C->LineTo3D(P1.X, P1.Y, 0);
      } else {
        C->Line(P0, P1);
      }
      break;
    case TDrawLineStyle::dlHorizParallel:
      if (Is3D) {
        C->HorizLine3D(P0.X, P1.X, P0.Y, 0);
        C->HorizLine3D(P0.X, P1.X, P1.Y, 0);
      } else {
        C->DoHorizLine(P0.X, P1.X, P0.Y);
        C->DoHorizLine(P0.X, P1.X, P1.Y);
      }
      break;
    case TDrawLineStyle::dlVertParallel:
      if (Is3D) {
        C->VertLine3D(P0.X, P0.Y, P1.Y, 0);
        C->VertLine3D(P1.X, P0.Y, P1.Y, 0);
      } else {
        C->DoVertLine(P0.X, P0.Y, P1.Y);
        C->DoVertLine(P1.X, P0.Y, P1.Y);
      }
      break;
    case TDrawLineStyle::dlRectangle:
      if (Is3D)
        C->RectangleWithZ(TRectF(P0.X, P0.Y, P1.X, P1.Y), 0);
      else
        C->Rectangle(P0.X, P0.Y, P1.X, P1.Y);
      break;
    case TDrawLineStyle::dlEllipse:
      if (Is3D)
        C->EllipseWithZ(P0.X, P0.Y, P1.X, P1.Y, 0);
      else
        C->Ellipse(P0.X, P0.Y, P1.X, P1.Y);
      break;
  }
}

// A null Line draws the shape being drawn, FromPoint to ToPoint in the tool's Style; an item uses
// its own pen when it has one, else the tool's pen.
void TDrawLineTool::RedrawLine(TDrawLine* Line) {
  if (!FParent || !FParent->GetCanvas()) return;
  TCanvas3D* C = FParent->GetCanvas();
  TZelPen* P = Line && Line->ExistingPen() ? Line->ExistingPen() : GetPen();
  C->GetBrush()->SetKind(TBrushKind::None);
  C->SetBackMode(TCanvasBackMode::cbmTransparent);
  const bool Force = ShouldForceRepaint();
  if (Force)
    C->AssignVisiblePenColor(P, P->GetColor());
  else
    ZelPrepareXorPen(FParent, P);
  if (Line)
    DrawLine(AxisPoint(Line->StartPos), AxisPoint(Line->EndPos), Line->GetStyle());
  else
    DrawLine(FromPoint, ToPoint, FStyle);
  // After an XOR pass the pen goes back to copy mode so that later drawing on the canvas is not
  // inverted.
  if (!Force) C->GetPen()->SetMode(TPenMode::pmCopy);
}

void TDrawLineTool::ClipDrawingRegion() {
  if (!FParent || !FParent->GetCanvas()) return;
  TRectF R = FParent->GetChartRect();
  // With a series, the clip is the rectangle spanned by its axes' start and end pixels instead of
  // the whole chart rectangle.
  if (FSeries) {
    TChartAxis* H = GetHorizAxis();
    TChartAxis* V = GetVertAxis();
    if (H && V)
      R = TRectF(static_cast<float>(H->IStartPos), static_cast<float>(V->IStartPos), static_cast<float>(H->IEndPos),
                 static_cast<float>(V->IEndPos));
  }
  // IClipped is set only when the panel can clip, so the paint pass removes only a clip it opened.
  if (FParent->CanClip()) {
    FParent->GetCanvas()->ClipCube(R, 0, FParent->GetWidth3D());
    IClipped = true;
  }
}

void TDrawLineTool::ChartEvent(TChartToolEvent AEvent) {
  inherited::ChartEvent(AEvent);
  // Only the end-of-paint event draws: the items, then the selection's handles unless a handle
  // drag is under way, then the shape being drawn.
  if (AEvent != TChartToolEvent::tdePaintDone || !FParent || !FParent->GetCanvas()) return;
  TCanvas3D* C = FParent->GetCanvas();
  C->SetBackMode(TCanvasBackMode::cbmTransparent);
  IClipped = false;
  ClipDrawingRegion();
  // Only a clip this tool opened is taken away again.
  TRestoreOnExit Unclip([this, C] {
    if (IClipped) C->UnClipRectangle();
    IClipped = false;
  });
  for (std::int32_t I = 0; I < FLines->GetCount(); ++I) RedrawLine(FLines->Get(I));
  if (ISelected && IHandle == TDrawLineHandle::chNone) ISelected->DrawHandles();
  if (IDrawing) RedrawLine(nullptr);
}

// Cross over the selected item's handles, hand over any item; the result tells the caller whether
// the tool claims the mouse.
bool TDrawLineTool::CheckCursor(std::int32_t X, std::int32_t Y) {
  if (ISelected && (InternalClicked(X, Y, TDrawLineHandle::chStart) == ISelected ||
                    InternalClicked(X, Y, TDrawLineHandle::chEnd) == ISelected)) {
    FParent->SetCursor(crCross);
    return true;
  }
  if (Clicked(X, Y)) {
    FParent->SetCursor(crHandPoint);
    return true;
  }
  return false;
}

// Either a full repaint or an XOR redraw of the selected item.
void TDrawLineTool::ShowMoving() {
  if (ShouldForceRepaint())
    Repaint();
  else
    RedrawLine(ISelected);
}

void TDrawLineTool::ChartMouseEvent(TChartMouseEvent AEvent, TMouseButton Button, TShiftState Shift,
                                    std::int32_t X, std::int32_t Y) {
  inherited::ChartMouseEvent(AEvent, Button, Shift, X, Y);
  if (!FParent) return;
  const TPointF P(static_cast<float>(X), static_cast<float>(Y));
  switch (AEvent) {
    case TChartMouseEvent::tmePress: {
      // Only the configured button starts drawing or dragging.
      if (Button != FButton) return;
      IMoved = false;
      // With selection disabled, every press is a press on empty space.
      TDrawLine* L = FEnableSelect ? Clicked(X, Y) : nullptr;
      if (!L) {
        ISelected = nullptr;
        if (FEnableDraw) {
          IDrawing = true;
          FromPoint = P;
          ToPoint = P;
          if (ShouldForceRepaint())
            Repaint();
          else
            RedrawLine(nullptr);
          FParent->SetCancelMouse(true);
        } else {
          Repaint();
        }
        return;
      }
      // The item's ends become pixel points, and IPoint records where the drag started; chSeries
      // means the whole item moves.
      FromPoint = AxisPoint(L->StartPos);
      ToPoint = AxisPoint(L->EndPos);
      IPoint = P;
      IHandle = TDrawLineHandle::chSeries;
      if (L == ISelected) {
        // Only the selected item's own handles move one end.
        if (InternalClicked(X, Y, TDrawLineHandle::chStart) == ISelected)
          IHandle = TDrawLineHandle::chStart;
        else if (InternalClicked(X, Y, TDrawLineHandle::chEnd) == ISelected)
          IHandle = TDrawLineHandle::chEnd;
      } else {
        bool AllowSelect = true;
        if (OnSelecting) OnSelecting(this, L, AllowSelect);
        if (AllowSelect) {
          ISelected = L;
          if (OnSelect) OnSelect(this);
        } else {
          // A refused item is not dragged: its moved points would land in another item.
          IHandle = TDrawLineHandle::chNone;
        }
      }
      Repaint();
      FParent->SetCancelMouse(true);
      return;
    }
    case TChartMouseEvent::tmeMove: {
      // A handle drag counts only while an item is selected.
      const bool Dragging = IHandle != TDrawLineHandle::chNone && ISelected;
      if (!IDrawing && !Dragging) {
        if (FEnableSelect) FParent->SetCancelMouse(CheckCursor(X, Y));
        return;
      }
      // In XOR mode the old outline is drawn once more, which erases it before the points change.
      if (!ShouldForceRepaint()) RedrawLine(IDrawing ? nullptr : ISelected);
      if (IDrawing) {
        ToPoint = P;
      } else {
        switch (IHandle) {
          case TDrawLineHandle::chStart:
            FromPoint = P;
            break;
          case TDrawLineHandle::chEnd:
            ToPoint = P;
            break;
          default: {
            // Example: IPoint (100,50) and P (104,48) give DX=4, DY=-2; both ends shift by that,
            // and IPoint becomes P so the next move is measured from here.
            const float DX = P.X - IPoint.X, DY = P.Y - IPoint.Y;
            FromPoint = TPointF(FromPoint.X + DX, FromPoint.Y + DY);
            ToPoint = TPointF(ToPoint.X + DX, ToPoint.Y + DY);
            IPoint = P;
            break;
          }
        }
        // Only the ends this drag moves take new values: an end left alone keeps its exact value
        // instead of one rounded to a pixel.
        if (IHandle != TDrawLineHandle::chEnd) ISelected->StartPos = ScreenPoint(FromPoint);
        if (IHandle != TDrawLineHandle::chStart) ISelected->EndPos = ScreenPoint(ToPoint);
      }
      if (ShouldForceRepaint())
        Repaint();
      else
        RedrawLine(IDrawing ? nullptr : ISelected);
      FParent->SetCancelMouse(true);
      IMoved = true;
      if (OnDragLine) OnDragLine(this);
      return;
    }
    case TChartMouseEvent::tmeRelease: {
      if (Button != FButton) return;
      // A release with no item drag can only finish a new shape.
      if (IHandle == TDrawLineHandle::chNone || !ISelected) {
        IHandle = TDrawLineHandle::chNone;
        // A press and release at the same pixel adds nothing.
        if (IDrawing && (FromPoint.X != ToPoint.X || FromPoint.Y != ToPoint.Y)) {
          auto* L = static_cast<TDrawLine*>(FLines->Add());
          L->StartPos = ScreenPoint(FromPoint);
          L->EndPos = ScreenPoint(ToPoint);
          L->SetStyle(FStyle);
          // With SelectNewLines the new item is selected at once, and its pixel ends are prepared
          // for a drag that may follow.
          if (FSelectNew) {
            ISelected = L;
            FromPoint = AxisPoint(L->StartPos);
            ToPoint = AxisPoint(L->EndPos);
            IPoint = P;
          }
          IDrawing = false;
          Repaint();
          if (OnNewLine) OnNewLine(this);
        }
        IDrawing = false;
        IMoved = false;
        return;
      }
      // A click without a move leaves the item's values as they were (no round trip through
      // pixels).
      if (IMoved) {
        // chStart writes only the start, chEnd only the end, and chSeries both.
        if (IHandle == TDrawLineHandle::chStart || IHandle == TDrawLineHandle::chSeries)
          ISelected->StartPos = ScreenPoint(FromPoint);
        if (IHandle == TDrawLineHandle::chEnd || IHandle == TDrawLineHandle::chSeries)
          ISelected->EndPos = ScreenPoint(ToPoint);
      }
      IHandle = TDrawLineHandle::chNone;
      Repaint();
      // OnDraggedLine fires only when the item actually moved.
      if (IMoved) {
        IMoved = false;
        if (OnDraggedLine) OnDraggedLine(this);
      }
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Published properties

ZEL_BEGIN_PUBLISHED(TDrawLine)
  P::Obj("Pen", &Self::GetPen, &Self::ExistingPen),
  P::Prop("Style", &Self::GetStyle, &Self::SetStyle, Default(TDrawLineStyle::dlLine)),
  P::Prop("X0", &Self::GetX0, &Self::SetX0, Always),
  P::Prop("Y0", &Self::GetY0, &Self::SetY0, Always),
  P::Prop("X1", &Self::GetX1, &Self::SetX1, Always),
  P::Prop("Y1", &Self::GetY1, &Self::SetY1, Always),
ZEL_END_PUBLISHED

ZEL_BEGIN_PUBLISHED(TDrawLineTool)
  P::Prop("Button", &Self::GetButton, &Self::SetButton, Default(TMouseButton::mbLeft)),
  P::Prop("ClickTolerance", &Self::GetClickTolerance, &Self::SetClickTolerance, Default(0)),
  P::Prop("EnableDraw", &Self::GetEnableDraw, &Self::SetEnableDraw, Default(true)),
  P::Prop("EnableSelect", &Self::GetEnableSelect, &Self::SetEnableSelect, Default(true)),
  P::Prop("FullRepaint", &Self::GetFullRepaint, &Self::SetFullRepaint, Default(false)),
  P::Obj("Lines", &Self::GetLines),
  P::Obj("Pen", &Self::GetPen),
  P::Prop("SelectNewLines", &Self::GetSelectNewLines, &Self::SetSelectNewLines, Default(true)),
  P::Prop("Style", &Self::GetStyle, &Self::SetStyle, Default(TDrawLineStyle::dlLine)),
  P::Event("OnDraggedLine", &Self::OnDraggedLine),
  P::Event("OnDragLine", &Self::OnDragLine),
  P::Event("OnNewLine", &Self::OnNewLine),
  P::Event("OnSelect", &Self::OnSelect),
  P::Event("OnSelecting", &Self::OnSelecting),
ZEL_END_PUBLISHED

}  // namespace zel
