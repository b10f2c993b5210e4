// Controls on Qt widgets: every control owns one widget that forwards its events.
#include "platform/Controls.h"

#include <QApplication>
#include <QBackingStore>
#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Forms.h"
#include "platform/Math.h"
#include "platform/SysUtils.h"
#include "platform/PainterCanvas.h"
#include "platform/Scope.h"

namespace zel {

ZEL_DEFINE_COMPONENT_CLASS(TControl, TComponent)

namespace {

// Upper bound, in units, for a control's width and height. SaneSize caps sizes at it, PixelRect
// clamps pixel coordinates to it, and SimulateWindowResize clamps to its int value, 65536.
constexpr float MaxControlSize = 65536;

// Several cursor values share one Qt shape, such as crDrag and crMultiDrag, or crNoDrop and crNo.
// Any value not listed falls back to the arrow. SetCursor handles crDefault separately and never
// passes it here.
Qt::CursorShape ToQtCursor(TCursor C) {
  switch (C) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crSQLWait:
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

// One Qt key code paired with one virtual key code. The table is searched in both directions.
struct TKeyPair {
  int Qt;
  Word Vk;
};
// Holds only the keys outside the letter, digit and F1–F12 ranges. Key_Return and Key_Enter both
// map to vkReturn, so QtFromVk(vkReturn) finds Key_Return first.
constexpr TKeyPair KeyTable[] = {
    {Qt::Key_Backspace, vkBack}, {Qt::Key_Tab, vkTab},         {Qt::Key_Return, vkReturn},
    {Qt::Key_Enter, vkReturn},   {Qt::Key_Shift, vkShift},     {Qt::Key_Control, vkControl},
    {Qt::Key_Alt, vkMenu},       {Qt::Key_Pause, vkPause},     {Qt::Key_Escape, vkEscape},
    {Qt::Key_Space, vkSpace},    {Qt::Key_PageUp, vkPrior},    {Qt::Key_PageDown, vkNext},
    {Qt::Key_End, vkEnd},        {Qt::Key_Home, vkHome},       {Qt::Key_Left, vkLeft},
    {Qt::Key_Up, vkUp},          {Qt::Key_Right, vkRight},     {Qt::Key_Down, vkDown},
    {Qt::Key_Insert, vkInsert},  {Qt::Key_Delete, vkDelete},   {Qt::Key_Asterisk, vkMultiply},
    {Qt::Key_Plus, vkAdd},       {Qt::Key_Minus, vkSubtract},  {Qt::Key_Slash, vkDivide},
};

// Letters, digits and F1–F12 are mapped by offset, so Qt::Key_C gives vkA + 2. Other keys are
// found by a linear search of KeyTable. An unknown key gives 0, and Key() drops the event when it
// also has no printable character.
Word VkFromQt(int Key) {
  if (Key >= Qt::Key_A && Key <= Qt::Key_Z) return Word(vkA + (Key - Qt::Key_A));
  if (Key >= Qt::Key_0 && Key <= Qt::Key_9) return Word(vk0 + (Key - Qt::Key_0));
  if (Key >= Qt::Key_F1 && Key <= Qt::Key_F12) return Word(vkF1 + (Key - Qt::Key_F1));
  for (const TKeyPair& P : KeyTable)
    if (P.Qt == Key) return P.Vk;
  return 0;
}

// Numpad digits map onto the main-row Qt digit keys. A numpad key sent through SimulateKey
// therefore comes back from VkFromQt as vk0..vk9, not as its numpad code. Unknown codes give
// Qt::Key_unknown.
int QtFromVk(Word Vk) {
  if (Vk >= vkA && Vk <= vkZ) return Qt::Key_A + (Vk - vkA);
  if (Vk >= vk0 && Vk <= vk9) return Qt::Key_0 + (Vk - vk0);
  if (Vk >= vkNumpad0 && Vk <= vkNumpad9) return Qt::Key_0 + (Vk - vkNumpad0);
  if (Vk >= vkF1 && Vk <= vkF12) return Qt::Key_F1 + (Vk - vkF1);
  for (const TKeyPair& P : KeyTable)
    if (P.Vk == Vk) return P.Qt;
  return Qt::Key_unknown;
}

// Merges keyboard modifiers and held mouse buttons into one set; Meta becomes ssCommand. Key()
// passes Qt::NoButton, so key events carry no button flags.
TShiftState ShiftFrom(Qt::KeyboardModifiers M, Qt::MouseButtons B) {
  TShiftState S;
  if (M & Qt::ShiftModifier) S.Include(TShiftStateItem::ssShift);
  if (M & Qt::ControlModifier) S.Include(TShiftStateItem::ssCtrl);
  if (M & Qt::AltModifier) S.Include(TShiftStateItem::ssAlt);
  if (M & Qt::MetaModifier) S.Include(TShiftStateItem::ssCommand);
  if (B & Qt::LeftButton) S.Include(TShiftStateItem::ssLeft);
  if (B & Qt::RightButton) S.Include(TShiftStateItem::ssRight);
  if (B & Qt::MiddleButton) S.Include(TShiftStateItem::ssMiddle);
  return S;
}

// Takes only the keyboard flags of the set; ButtonsFrom takes the button flags. Together they undo
// ShiftFrom for the simulation helpers.
Qt::KeyboardModifiers ModifiersFrom(TShiftState S) {
  Qt::KeyboardModifiers M;
  if (S.Contains(TShiftStateItem::ssShift)) M |= Qt::ShiftModifier;
  if (S.Contains(TShiftStateItem::ssCtrl)) M |= Qt::ControlModifier;
  if (S.Contains(TShiftStateItem::ssAlt)) M |= Qt::AltModifier;
  if (S.Contains(TShiftStateItem::ssCommand)) M |= Qt::MetaModifier;
  return M;
}

Qt::MouseButtons ButtonsFrom(TShiftState S) {
  Qt::MouseButtons B;
  if (S.Contains(TShiftStateItem::ssLeft)) B |= Qt::LeftButton;
  if (S.Contains(TShiftStateItem::ssRight)) B |= Qt::RightButton;
  if (S.Contains(TShiftStateItem::ssMiddle)) B |= Qt::MiddleButton;
  return B;
}

// Any button other than right or middle becomes the left button.
Qt::MouseButton QtButton(TMouseButton B) {
  switch (B) {
    case TMouseButton::mbRight: return Qt::RightButton;
    case TMouseButton::mbMiddle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
  }
}

// Returns false for back, forward and extra buttons, so Mouse() drops those events without calling
// any handler.
bool ButtonFrom(Qt::MouseButton B, TMouseButton& Out) {
  switch (B) {
    case Qt::LeftButton: Out = TMouseButton::mbLeft; return true;
    case Qt::RightButton: Out = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: Out = TMouseButton::mbMiddle; return true;
    default: return false;
  }
}

// Qt gives fractional positions; handlers receive them after Round, as floats.
float Coord(double V) { return float(Round(V)); }

// NaN, infinities and negative values become 0, and large values are capped: 70000 gives 65536.
float SaneSize(float V) {
  if (!std::isfinite(V) || V < 0) return 0;
  return std::min(V, MaxControlSize);
}

// Negative positions are allowed but kept within ±1e7, and NaN becomes 0, so Round in
// ApplyGeometry always gets a finite value.
float SanePos(float V) {
  if (!std::isfinite(V)) return 0;
  return std::clamp(V, -1e7f, 1e7f);
}

}  // namespace

// The widget of a control. Every event it forwards is wrapped; after a call into the control
// it checks that the control still exists (a handler may free it).
class TZelWidget : public QWidget {
 public:
  // Mouse tracking lets moves with no button held reach mouseMoveEvent. The widget takes no focus
  // until SetCanFocus changes the policy.
  explicit TZelWidget(TControl* C) : FControl(C) {
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground, false);
    setFocusPolicy(Qt::NoFocus);
  }
  // Back pointer to the owning control. The control's destructor sets it to null, and Forward, the
  // present timer and TReset test it to tell whether the control still exists.
  TControl* FControl;
  // Number of Forward calls now running on this widget. The destructor reads it to choose
  // deleteLater over delete.
  int FDepth = 0;
  int FWheelRest = 0;  // parts of a wheel notch not yet passed on

  // Has the control paint its picture at Ratio device pixels per unit (its screen's, or that of
  // the device it is rendered to); false when there is nothing to show.
  bool RenderPicture(float Ratio);
  // Paints the control and puts only its picture on the window's backing store and screen;
  // true when it did.
  bool PaintAlone();
  // Puts the part Area (local pixels) of the control's picture on the window's backing store
  // and the screen, leaving the rest of the window as it is; true when any of it was shown.
  bool ShowPicture(const QRegion& Area);

 protected:
  // Input for a disabled control is dropped.
  template <typename F>
  void ForwardInput(F&& Fn) {
    // Enabled is checked only on entry; a handler that disables the control still finishes.
    if (FControl && FControl->GetEnabled()) Forward(Fn);
  }

  // Runs a call into the control and turns any exception into HandleEventException, so nothing is
  // thrown back into Qt's event loop.
  template <typename F>
  void Forward(F&& Fn) {
    // The control has been freed and the widget is waiting for deletion, so events are dropped.
    if (!FControl) return;
    ++FDepth;
    try {
      Fn();
    } catch (...) {
      HandleEventException();
    }
    // Reached on both the normal and the exception path, because the catch swallows everything, so
    // FDepth stays balanced.
    --FDepth;
  }

  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void moveEvent(QMoveEvent*) override;
  // All four mouse overrides go through Mouse, which maps the Qt event to the control's handlers
  // by kind.
  void mousePressEvent(QMouseEvent* E) override { Mouse(E, TSimMouseKind::Press); }
  void mouseReleaseEvent(QMouseEvent* E) override { Mouse(E, TSimMouseKind::Release); }
  void mouseMoveEvent(QMouseEvent* E) override { Mouse(E, TSimMouseKind::Move); }
  void mouseDoubleClickEvent(QMouseEvent* E) override { Mouse(E, TSimMouseKind::DoubleClickPress); }
  void wheelEvent(QWheelEvent* E) override;
  void keyPressEvent(QKeyEvent* E) override { Key(E, true); }
  void keyReleaseEvent(QKeyEvent* E) override { Key(E, false); }
  // Enter and leave use Forward, not ForwardInput, so a disabled control still gets them.
  void enterEvent(QEnterEvent*) override {
    Forward([&] { FControl->DoMouseEnter(); });
  }
  void leaveEvent(QEvent*) override {
    Forward([&] { FControl->DoMouseLeave(); });
  }
  void closeEvent(QCloseEvent* E) override;
  bool event(QEvent* E) override;

 private:
  void Mouse(QMouseEvent* E, TSimMouseKind Kind);
  void Key(QKeyEvent* E, bool Press);
};

// State of a control kept out of its header: its widget, its picture and the bookkeeping for
// painting and presenting.
struct TControl::TImpl {
  TZelWidget* Widget = nullptr;
  // The picture the control paints into; its canvas is the control's canvas.
  TOwned<TBitmap> Buffer{new TBitmap()};
  // The size (units) the picture was last painted for; its bitmap scale is the ratio.
  QSize PictureSize;
  // Each accepted Repaint call adds one, even when Qt merges the updates; GetRepaintRequestCount
  // reads it.
  int RepaintRequests = 0;
  // One per RenderPicture call, counted before the size checks; GetPaintCount reads it.
  int Paints = 0;
  // Set by Repaint and cleared when RenderPicture starts. ProcessPendingPaint paints synchronously
  // only while it is set.
  bool PaintPending = false;
  // Drawing outside Paint: open brackets, the rectangles waiting to be shown (local pixels)
  // and the single-shot timer that shows them within one frame.
  int Drawing = 0;
  // Union of the rectangles passed to Present and PresentSoon that are not shown yet. Present
  // empties it, or keeps it while updates are held.
  QRect PresentArea;
  // Created on the first PresentSoon with the widget as its Qt parent, so Qt deletes it together
  // with the widget.
  QTimer* PresentTimer = nullptr;
  // One per Present that put pixels on the screen.
  int Presents = 0;
};

// Must be called inside a catch block: the bare throw rethrows the active exception so it can be
// sorted. EAbort is silent, std exceptions are reported through the application, and anything else
// is reported as an unknown exception. Each report is itself wrapped, so a failure while reporting
// cannot escape.
void HandleEventException() {
  try {
    throw;
  } catch (const EAbort&) {
  } catch (const std::exception& E) {
    try {
      Application->ShowException(E);
    } catch (...) {
    }
  } catch (...) {
    try {
      Application->ShowException(Exception("Unknown exception"));
    } catch (...) {
    }
  }
}

namespace {

// A device pixel ratio Qt gives, or 1 where it is not a sane one.
float SaneRatio(double R) { return R > 0 && R <= 16 ? float(R) : 1.0f; }

// The ratio of the screen a widget is on.
float WidgetRatio(const QWidget* W) { return SaneRatio(W->devicePixelRatioF()); }

// Draws a control's picture with its top-left at Offset (units of the painter): its device
// pixels onto the device pixels beneath, one to one, however dense the device is.
void DrawPicture(QPainter& Painter, QPointF Offset, const TBitmap& Picture) {
  // The Qt image behind the bitmap, whose size is in device pixels.
  const QImage& Image = BitmapImage(Picture);
  const float S = Picture.GetBitmapScale();
  // At scale 1, image pixels are painter units and the image is drawn as it is.
  if (S == 1) {
    Painter.drawImage(Offset, Image);
    return;
  }
  // Smoothing is off so the scaled draw maps pixels one to one. At scale 2, a 200x100 image goes
  // into a 100x50 unit rectangle, which is 200x100 device pixels on a ratio-2 device.
  Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  Painter.drawImage(QRectF(Offset, QSizeF(Image.width() / double(S), Image.height() / double(S))), Image,
                    QRectF(Image.rect()));
}

}  // namespace

bool TZelWidget::RenderPicture(float Ratio) {
  TControl* C = FControl;
  // Cleared first: the pending request counts as served even if the checks below decline to paint.
  C->FImpl->PaintPending = false;
  ++C->FImpl->Paints;
  int W = width(), H = height();
  // A widget of zero width or height has nothing to show.
  if (W <= 0 || H <= 0) return false;
  TBitmap* Buffer = C->FImpl->Buffer.get();
  // The picture covers the control's device pixels; its canvas draws in units at that scale.
  const int DW = ScaledPixels(float(W), Ratio), DH = ScaledPixels(float(H), Ratio);
  // A picture too large to hold is not painted (the bitmap refuses such sizes).
  if (DW <= 0 || DH <= 0 || Int64(DW) * DH > (Int64(1) << 28)) return false;
  // For an opaque control, Qt is told not to clear beneath the widget. A picture of unchanged size
  // is cleared to 0 only when the control is not opaque, so a transparent control does not show
  // the last frame through its gaps.
  const bool Opaque = C->PaintsOpaque();
  setAttribute(Qt::WA_OpaquePaintEvent, Opaque);
  if (Buffer->GetWidth() != DW || Buffer->GetHeight() != DH)
    Buffer->SetSize(DW, DH);
  else if (!Opaque)
    Buffer->Clear(0);
  // The scale is set after sizing so the canvas draws in units. The pixel-count limit above is
  // 2^28, so 16384x16384 still passes while one pixel more does not.
  Buffer->SetBitmapScale(Ratio);
  // BeginDraw compares against this unit size, and Present clips to it.
  C->FImpl->PictureSize = QSize(W, H);
  // While FPainting is set, Repaint, PaintImmediately and BeginDraw refuse. TReset clears it on
  // every exit, including an exception thrown from Paint, but only if the control still exists.
  C->FPainting = true;
  struct TReset {
    TZelWidget* W;
    ~TReset() {
      if (W->FControl) W->FControl->FPainting = false;
    }
  } Reset{this};
  C->Paint();
  // A paint handler may free the control; C would then dangle, and FControl is null.
  if (!FControl) return false;  // freed while painting
  // The bitmap canvas is suspended once painting ends, as ShowPicture and the simulation helpers
  // do before reading a bitmap's image.
  SuspendBitmapCanvas(*Buffer);
  return true;
}

// The ratio comes from the device actually painted on, so when PaintToBitmap renders into an image
// whose ratio is Scale, the control paints at that scale. When RenderPicture declines, nothing is
// drawn.
void TZelWidget::paintEvent(QPaintEvent*) {
  Forward([&] {
    QPainter Painter(this);
    // The device painted on now: the window's backing store, or a picture a program renders
    // the window into.
    const QPaintDevice* Target = Painter.paintEngine() ? Painter.paintEngine()->paintDevice() : Painter.device();
    if (!RenderPicture(SaneRatio((Target ? Target : Painter.device())->devicePixelRatioF()))) return;
    DrawPicture(Painter, QPointF(0, 0), *FControl->FImpl->Buffer);
  });
}

namespace {

// The backing store and screen window of a widget's top window, when it is on the screen.
bool ExposedStore(QWidget* W, QBackingStore*& Store, QWindow*& Window) {
  // Only the top-level widget has a backing store. The result is false while the native window is
  // not created or not exposed, for example when hidden.
  QWidget* Top = W->window();
  Window = Top->windowHandle();
  Store = Top->backingStore();
  return Window && Store && Window->isExposed();
}

}  // namespace

bool TZelWidget::ShowPicture(const QRegion& Area) {
  QBackingStore* Store = nullptr;
  QWindow* Window = nullptr;
  if (!FControl || !ExposedStore(this, Store, Window)) return false;
  // The backing store is in top-window coordinates, so local areas are shifted by the widget's
  // offset inside the window.
  const QPoint Offset = mapTo(window(), QPoint(0, 0));
  // The area is clipped to what is visible of this widget (not covered by siblings or cut by
  // parents), shifted, and clipped to the store. An area of 10x10 at (0,0) on a widget at (30,40)
  // becomes 10x10 at (30,40).
  const QRegion Shown = (Area & visibleRegion()).translated(Offset) & QRect(QPoint(0, 0), Store->size());
  if (Shown.isEmpty()) return false;
  TBitmap* Picture = FControl->FImpl->Buffer.get();
  // The picture's canvas is suspended before its image is read.
  SuspendBitmapCanvas(*Picture);
  // Writes straight into the backing store between beginPaint and endPaint, then flushes only that
  // region to the screen. No Qt paint event takes place.
  Store->beginPaint(Shown);
  {
    QPainter Painter(Store->paintDevice());
    Painter.setClipRegion(Shown);
    DrawPicture(Painter, QPointF(Offset), *Picture);
  }
  Store->endPaint();
  Store->flush(Shown, Window);
  return true;
}

// Paints at the backing store's ratio and shows the whole visible part at once, without waiting
// for Qt's paint cycle. Forward catches exceptions from Paint.
bool TZelWidget::PaintAlone() {
  QBackingStore* Store = nullptr;
  QWindow* Window = nullptr;
  if (!ExposedStore(this, Store, Window) || visibleRegion().isEmpty()) return false;
  bool Painted = false;
  Forward([&] {
    if (!RenderPicture(SaneRatio(Store->paintDevice()->devicePixelRatioF()))) return;
    Painted = ShowPicture(visibleRegion());
  });
  return Painted;
}

// A resize to the current rounded bounds came from ApplyGeometry and is ignored; otherwise
// SetBounds → setGeometry → resizeEvent would loop. Other resizes, such as the user dragging a
// window edge, feed back into the bounds.
void TZelWidget::resizeEvent(QResizeEvent*) {
  Forward([&] {
    TControl* C = FControl;
    int W = width(), H = height();
    if (W == Round(C->GetWidth()) && H == Round(C->GetHeight())) return;
    // A window may have been moved by the user meanwhile: keep where it is now.
    float L = isWindow() ? float(geometry().x()) : C->GetLeft();
    float T = isWindow() ? float(geometry().y()) : C->GetTop();
    C->SetBounds(L, T, float(W), float(H));
  });
}

// Writes FBounds directly rather than calling SetBounds, so there is no setGeometry, Realign or
// Resize, and the size stays as it is. Child widgets are skipped, since their moves come from
// ApplyGeometry.
void TZelWidget::moveEvent(QMoveEvent*) {
  // A window moved by the user: the bounds follow without moving it again.
  if (!FControl || !isWindow()) return;
  TRectF& B = FControl->FBounds;
  float W = B.Width(), H = B.Height();
  B.Left = float(geometry().x());
  B.Top = float(geometry().y());
  B.Right = B.Left + W;
  B.Bottom = B.Top + H;
}

bool TZelWidget::event(QEvent* E) {
  // On a screen of another ratio (the window moved, or the screen's scale changed) the control
  // paints again at the new ratio.
  if (E->type() == QEvent::ScreenChangeInternal && FControl && FControl->FImpl->PictureSize.isValid() &&
      FControl->FImpl->Buffer->GetBitmapScale() != WidgetRatio(this))
    update();
  // Every event, including the screen change, continues to QWidget's normal handling.
  return QWidget::event(E);
}

// Only a TForm can refuse closing; other controls always accept. If HandleCloseRequest throws,
// Accept keeps its initial true.
void TZelWidget::closeEvent(QCloseEvent* E) {
  bool Accept = true;
  Forward([&] {
    if (auto* F = dynamic_cast<TForm*>(FControl)) Accept = F->HandleCloseRequest();
  });
  if (Accept)
    E->accept();
  else
    E->ignore();
}

void TZelWidget::Mouse(QMouseEvent* E, TSimMouseKind Kind) {
  // Accepted even for a disabled control, so the event does not pass on to the parent widget.
  E->accept();
  ForwardInput([&] {
    float X = Coord(E->position().x()), Y = Coord(E->position().y());
    TShiftState Shift = ShiftFrom(E->modifiers(), E->buttons());
    TMouseButton B = TMouseButton::mbLeft;
    switch (Kind) {
      case TSimMouseKind::Move: FControl->MouseMove(Shift, X, Y); break;
      case TSimMouseKind::Press:
        if (!ButtonFrom(E->button(), B)) return;
        // FPressed records that a left press began on this control; only that allows a Click on
        // release.
        FControl->FPressed = B == TMouseButton::mbLeft;
        FControl->MouseDown(B, Shift, X, Y);
        break;
      case TSimMouseKind::DoubleClickPress:
        if (!ButtonFrom(E->button(), B)) return;
        // Clearing FPressed means the release after a double click gives no Click.
        // SimulateDoubleClick therefore yields MouseDown, MouseUp, Click, MouseDown with ssDouble,
        // DblClick, MouseUp.
        FControl->FPressed = false;
        Shift.Include(TShiftStateItem::ssDouble);
        FControl->MouseDown(B, Shift, X, Y);
        // The MouseDown handler may have freed the control, so FControl is checked again.
        if (FControl) FControl->DblClick();
        break;
      case TSimMouseKind::Release: {
        if (!ButtonFrom(E->button(), B)) return;
        // Read before MouseUp runs, because FPressed is cleared here and the handler may free the
        // control.
        bool WasPressed = FControl->FPressed && B == TMouseButton::mbLeft;
        if (B == TMouseButton::mbLeft) FControl->FPressed = false;
        FControl->MouseUp(B, Shift, X, Y);
        // Click needs the release inside the client rectangle. A press at (5,5) released at
        // (200,5) on a 100-wide control gives MouseUp only.
        if (WasPressed && FControl && FControl->GetClientRect().Contains(TPointF(X, Y))) FControl->Click();
        break;
      }
    }
  });
}

void TZelWidget::wheelEvent(QWheelEvent* E) {
  bool Handled = false;
  // Vertical movement wins; the x delta is used, with ssHorizontal, only when y is 0.
  int Delta = E->angleDelta().y();
  bool Horizontal = false;
  if (Delta == 0 && E->angleDelta().x() != 0) {
    Delta = E->angleDelta().x();
    Horizontal = true;
  }
  // Fine-grained wheels and touch pads send parts of a notch (or nothing but pixels): the parts
  // are gathered, and the control sees whole notches of 120 only, so that one notch is one
  // step of the chart whatever the device.
  if (Delta == 0) {
    // Pixel-only events are ignored so a parent widget may handle them.
    E->ignore();
    return;
  }
  // A change of direction discards the leftover, so a partial notch never cancels part of a notch
  // the other way.
  if ((FWheelRest > 0 && Delta < 0) || (FWheelRest < 0 && Delta > 0)) FWheelRest = 0;
  FWheelRest += Delta;
  // Integer division truncates toward zero. A rest of 50 plus a delta of 100 gives 150, so Whole
  // is 120 and 30 is kept; -150 gives -120 and keeps -30.
  int Whole = FWheelRest / 120 * 120;
  if (Whole == 0) {
    // A partial notch is accepted so a parent does not scroll on it meanwhile.
    E->accept();
    return;
  }
  // The whole notches are used up even when the control is disabled; Handled then stays false and
  // the event is ignored.
  FWheelRest -= Whole;
  ForwardInput([&] {
    TShiftState Shift = ShiftFrom(E->modifiers(), E->buttons());
    if (Horizontal) Shift.Include(TShiftStateItem::ssHorizontal);
    FControl->MouseWheel(Shift, Whole, Handled);
  });
  if (Handled)
    E->accept();
  else
    E->ignore();
}

void TZelWidget::Key(QKeyEvent* E, bool Press) {
  Word K = VkFromQt(E->key());
  char32_t Ch = 0;
  QString T = E->text();
  if (!T.isEmpty()) {
    QList<uint> U = T.toUcs4();
    // Control characters below 32 and DEL are not passed as characters. Tab gives Ch 0 but K
    // vkTab.
    if (!U.isEmpty() && U[0] >= 32 && U[0] != 127) Ch = char32_t(U[0]);
  }
  bool Handled = false;
  ForwardInput([&] {
    // Keys with neither a virtual code nor a printable character, such as Caps Lock, reach no
    // handler.
    if (K == 0 && Ch == 0) return;
    Word Key = K;
    char32_t KeyChar = Ch;
    TShiftState Shift = ShiftFrom(E->modifiers(), Qt::NoButton);
    if (Press)
      FControl->KeyDown(Key, KeyChar, Shift);
    else
      FControl->KeyUp(Key, KeyChar, Shift);
    // A handler marks a key handled by zeroing both Key and KeyChar. Otherwise the event is
    // ignored and passes to the parent widget.
    Handled = Key == 0 && KeyChar == 0;
  });
  if (Handled)
    E->accept();
  else
    E->ignore();
}

// ---------------------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<TImpl>()) {
  // A Qt application must exist before any QWidget is made.
  EnsureQtApplication();
  // The widget starts without a Qt parent; SetParent places it later.
  FImpl->Widget = new TZelWidget(this);
  // OnPaint draws into the picture, because the control's paint canvas is the buffer's canvas.
  FPaintCanvas = FImpl->Buffer->GetCanvas();
  FImpl->Widget->setAttribute(Qt::WA_DontShowOnScreen, false);
}

TControl::~TControl() {
  // Children are detached (their owners free them); the parent forgets this control.
  for (TControl* C : FControls) {
    C->FParent = nullptr;
    // Child widgets are hidden and taken out of this widget, because Qt deletes child widgets with
    // their parent and these belong to their own controls.
    if (C->FImpl->Widget) {
      C->FImpl->Widget->hide();
      C->FImpl->Widget->setParent(nullptr);
    }
  }
  FControls.clear();
  if (FParent) FParent->RemoveChild(this);
  FParent = nullptr;
  if (TZelWidget* W = FImpl->Widget) {
    FImpl->Widget = nullptr;
    // Nulling FControl stops Forward and the present timer from calling into the control being
    // destroyed.
    W->FControl = nullptr;
    W->hide();
    // Inside one of its own events the widget is still on the call stack: delete it later.
    if (W->FDepth > 0)
      W->deleteLater();
    else
      delete W;
  }
}

void TControl::Destroying() { inherited::Destroying(); }

QWidget* TControl::GetWidget() const { return FImpl->Widget; }

// Throws EListError for an index outside 0..count-1.
TControl* TControl::GetControl(int Index) const {
  if (Index < 0 || Index >= GetControlCount()) throw EListError(Format(SListIndexError, {Index}));
  return FControls[static_cast<std::size_t>(Index)];
}

// Starts at the control itself, so a form returns itself.
TForm* TControl::GetParentForm() const {
  for (const TControl* C = this; C; C = C->FParent)
    if (auto* F = dynamic_cast<const TForm*>(C)) return const_cast<TForm*>(F);
  return nullptr;
}

// Top of the parent chain; a control without a parent is its own root.
TControl* TControl::GetRoot() const {
  const TControl* C = this;
  while (C->FParent) C = C->FParent;
  return const_cast<TControl*>(C);
}

// When reading, only a control or null can be a parent; any other component raises EReadError.
void TControl::SetParentComponent(TComponent* Value) {
  if (Value && !dynamic_cast<TControl*>(Value))
    throw EReadError(Value->ClassName() + " cannot hold the control " + GetName());
  SetParent(static_cast<TControl*>(Value));
}

// Passes on only children whose owner is Root.
void TControl::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  TComponent::GetChildren(Proc, Root);
  // Controls another component made for itself (and owns) are not stored with this one.
  for (TControl* C : FControls)
    if (C->GetComponentOwner() == Root) Proc(C);
}

void TControl::SetParent(TControl* AParent) {
  if (AParent == FParent) return;
  // Walks up from the new parent; meeting this control means the move would make a cycle.
  for (TControl* P = AParent; P; P = P->FParent)
    if (P == this) throw EInvalidOperation("A control cannot be placed inside itself");
  // A parent that is being destroyed is treated as null, so the control ends up without a parent.
  if (AParent && AParent->IsDestroying()) AParent = nullptr;
  TControl* Old = FParent;
  if (Old) Old->RemoveChild(this);
  FParent = AParent;
  // Appended at the end, so children with the same Align are laid out in the order they were
  // added.
  if (AParent) AParent->FControls.push_back(this);
  if (QWidget* W = FImpl->Widget) {
    W->setParent(AParent ? AParent->FImpl->Widget : nullptr);
    // Qt hides a widget when its parent changes, so visibility is applied again. A control left
    // without a parent stays hidden here.
    if (AParent) W->setVisible(FVisible);
    // Bounds are relative to the new parent's widget, so the geometry is applied again.
    ApplyGeometry();
  }
  // The old parent lays out again only if this child took part in its layout. The new parent
  // always does.
  if (Old && !Old->IsDestroying()) {
    if (FAlign != TAlignLayout::None) Old->Realign();
    Old->ChildChanged(this, false);
  }
  if (AParent) {
    AParent->Realign();
    AParent->ChildChanged(this, true);
  }
}

// Removing a child that is not in the list does nothing.
void TControl::RemoveChild(TControl* Child) {
  auto It = std::find(FControls.begin(), FControls.end(), Child);
  if (It != FControls.end()) FControls.erase(It);
}

void TControl::ChildChanged(TControl*, bool) {}

// Each field is rounded separately: Left 10.4 and Width 20.4 give x 10 and width 20.
void TControl::ApplyGeometry() {
  QWidget* W = FImpl->Widget;
  if (!W) return;
  W->setGeometry(Round(FBounds.Left), Round(FBounds.Top), Round(FBounds.Width()), Round(FBounds.Height()));
}

void TControl::SetBounds(float ALeft, float ATop, float AWidth, float AHeight) {
  ALeft = SanePos(ALeft);
  ATop = SanePos(ATop);
  AWidth = SaneSize(AWidth);
  AHeight = SaneSize(AHeight);
  TRectF New(ALeft, ATop, ALeft + AWidth, ATop + AHeight);
  // Compared with the old size before FBounds is overwritten.
  bool SizeChanged = AWidth != FBounds.Width() || AHeight != FBounds.Height();
  // Unchanged bounds cause no geometry, layout or resize work.
  if (!SizeChanged && New.Left == FBounds.Left && New.Top == FBounds.Top) return;
  FBounds = New;
  ApplyGeometry();
  // A control being destroyed gets its geometry but no layout or OnResize.
  if (IsDestroying()) return;
  // A new size lays out this control's own children.
  if (SizeChanged) Realign();
  // When the parent is itself laying out this child, FRealigning stops a nested Realign of the
  // parent.
  if (FParent && FAlign != TAlignLayout::None && !FParent->FRealigning) FParent->Realign();
  // Resize comes after layout, so OnResize sees the children already in place.
  if (SizeChanged) Resize();
}

// The size given here is recorded in FMadeWidth and FMadeHeight, which the Width and Height
// published properties refer to.
void TControl::InitSize(float AWidth, float AHeight) {
  SetBounds(GetLeft(), GetTop(), AWidth, AHeight);
  FMadeWidth = GetWidth();
  FMadeHeight = GetHeight();
}

void TControl::SetAlign(TAlignLayout V) {
  if (V == FAlign) return;
  FAlign = V;
  if (FParent) FParent->Realign();
}

void TControl::SetMargins(const TRectF& V) {
  if (V == FMargins) return;
  FMargins = V;
  // Margins matter only to aligned children, so others do not trigger a layout.
  if (FParent && FAlign != TAlignLayout::None) FParent->Realign();
}

void TControl::Realign() {
  // A nested Realign of the same control, started from a child's handler, returns at once.
  if (FRealigning || IsDestroying()) return;
  TValueScope Realigning(FRealigning, true);
  DoRealign();
}

// R is the space still free. Each pass places the children with that Align value, and the Most*
// kinds come first so they take the outer edges. On a 200x100 client area, a Top child of height
// 20 gets (0,0,200,20), R.Top moves to 20, and a Client child then fills 200x80 below it.
void TControl::DoRealign() {
  using A = TAlignLayout;
  TRectF R = GetClientRect();
  static constexpr A Order[] = {A::MostTop, A::MostBottom, A::MostLeft, A::MostRight, A::Top,
                                A::Bottom,  A::Left,       A::Right,    A::Client,    A::Contents};
  for (A Pass : Order) {
    // A copy: a child's handlers may change the list.
    std::vector<TControl*> Children = FControls;
    for (TControl* C : Children) {
      // Hidden children take no space.
      if (C->FAlign != Pass || !C->FVisible) continue;
      const TRectF& M = C->FMargins;
      float W = C->GetWidth(), H = C->GetHeight();
      switch (Pass) {
        case A::MostTop:
        case A::Top:
          C->SetBounds(R.Left + M.Left, R.Top + M.Top, R.Width() - M.Left - M.Right, H);
          R.Top += H + M.Top + M.Bottom;
          break;
        case A::MostBottom:
        case A::Bottom:
          C->SetBounds(R.Left + M.Left, R.Bottom - M.Bottom - H, R.Width() - M.Left - M.Right, H);
          R.Bottom -= H + M.Top + M.Bottom;
          break;
        case A::MostLeft:
        case A::Left:
          C->SetBounds(R.Left + M.Left, R.Top + M.Top, W, R.Height() - M.Top - M.Bottom);
          R.Left += W + M.Left + M.Right;
          break;
        case A::MostRight:
        case A::Right:
          C->SetBounds(R.Right - M.Right - W, R.Top + M.Top, W, R.Height() - M.Top - M.Bottom);
          R.Right -= W + M.Left + M.Right;
          break;
        case A::Client:
          C->SetBounds(R.Left + M.Left, R.Top + M.Top, R.Width() - M.Left - M.Right, R.Height() - M.Top - M.Bottom);
          break;
        case A::Contents:
          // Contents ignores R and covers the whole control inside its own margins.
          C->SetBounds(M.Left, M.Top, GetWidth() - M.Left - M.Right, GetHeight() - M.Top - M.Bottom);
          break;
        case A::None: break;
      }
      // The free space never goes negative. Once it is used up, later children get zero width or
      // height, because SaneSize turns negative sizes into 0.
      if (R.Bottom < R.Top) R.Bottom = R.Top;
      if (R.Right < R.Left) R.Right = R.Left;
    }
  }
}

void TControl::SetVisible(bool V) {
  if (V == FVisible) return;
  FVisible = V;
  // The widget is shown or hidden only when the control has a parent.
  if (FParent && FImpl->Widget) FImpl->Widget->setVisible(V);
  if (FParent && FAlign != TAlignLayout::None) FParent->Realign();
}

void TControl::SetEnabled(bool V) {
  if (V == FEnabled) return;
  FEnabled = V;
  if (FImpl->Widget) FImpl->Widget->setEnabled(V);
  // Repaints so the control can draw its enabled or disabled look.
  Repaint();
}

void TControl::SetCursor(TCursor V) {
  if (V == FCursor) return;
  FCursor = V;
  if (QWidget* W = FImpl->Widget) {
    // crDefault removes the widget's own cursor, so Qt shows the parent's.
    if (V == crDefault)
      W->unsetCursor();
    else
      W->setCursor(ToQtCursor(V));
  }
}

void TControl::SetHint(const String& V) {
  if (V == FHint) return;
  FHint = V;
  // The string's bytes are read as UTF-8.
  if (QWidget* W = FImpl->Widget) W->setToolTip(QString::fromUtf8(V.data(), qsizetype(V.size())));
}

void TControl::SetShowHint(bool V) { FShowHint = V; }

void TControl::SetCanFocus(bool V) {
  FCanFocus = V;
  // StrongFocus takes focus from both Tab and click.
  if (QWidget* W = FImpl->Widget) W->setFocusPolicy(V ? Qt::StrongFocus : Qt::NoFocus);
}

bool TControl::IsFocused() const { return FImpl->Widget && FImpl->Widget->hasFocus(); }

void TControl::SetFocus() {
  // Does nothing unless CanFocus is set.
  if (FCanFocus && FImpl->Widget) FImpl->Widget->setFocus(Qt::OtherFocusReason);
}

void TControl::Invalidate() { Repaint(); }

void TControl::Repaint() {
  // Requests during Paint are ignored; the paint in progress already covers them.
  if (IsDestroying() || FPainting || !FImpl->Widget) return;
  // While updates are held, the request is only remembered; the outermost EndUpdate replays it.
  if (FUpdating > 0) {
    FRepaintDropped = true;
    return;
  }
  ++FImpl->RepaintRequests;
  FImpl->PaintPending = true;
  // Qt merges the update into one later paintEvent, but each call still counts in RepaintRequests.
  FImpl->Widget->update();
}

int TControl::GetRepaintRequestCount() const { return FImpl->RepaintRequests; }

int TControl::GetPaintCount() const { return FImpl->Paints; }

// Paints synchronously and shows the result without waiting for Qt's paint cycle. Returns false
// when this is not possible: destroying, painting, updates held, no widget or hidden.
bool TControl::PaintImmediately() {
  TZelWidget* W = FImpl->Widget;
  if (IsDestroying() || FPainting || FUpdating > 0 || !W || !W->isVisible()) return false;
  return W->PaintAlone();
}

bool TControl::BeginDraw() {
  TZelWidget* W = FImpl->Widget;
  if (IsDestroying() || FPainting || !W) return false;
  // The picture must be the last paint's at the control's size on the screen it is on now.
  const TBitmap* Picture = FImpl->Buffer.get();
  if (Picture->IsEmpty() || FImpl->PictureSize != W->size() || Picture->GetBitmapScale() != WidgetRatio(W))
    return false;
  // Brackets nest; EndDraw ignores a call with none open.
  ++FImpl->Drawing;
  FPaintCanvas->BeginScene();
  return true;
}

void TControl::EndDraw() {
  if (FImpl->Drawing == 0) return;
  --FImpl->Drawing;
  FPaintCanvas->EndScene();
}

bool TControl::IsDrawing() const { return FImpl->Drawing > 0; }

namespace {

// For corners (1.2,3.5) and (4.0,7.1), L is 1, T is 3, Rt is 4 and B is 8, giving a QRect from
// (1,3) to (3,7), which is 3x5 pixels. Swapped corners are put in order first. An all-zero
// rectangle gives an empty QRect, so Present(TRectF()) adds nothing and shows only what is already
// gathered.
QRect PixelRect(const TRectF& R) {
  if (!std::isfinite(R.Left) || !std::isfinite(R.Top) || !std::isfinite(R.Right) || !std::isfinite(R.Bottom))
    return {};
  // Every pixel the rectangle touches, within the largest control.
  auto Lo = [](float V) { return int(std::clamp(std::floor(V), -1.0f, MaxControlSize)); };
  auto Hi = [](float V) { return int(std::clamp(std::ceil(V), -1.0f, MaxControlSize)); };
  const int L = Lo(std::min(R.Left, R.Right)), T = Lo(std::min(R.Top, R.Bottom));
  const int Rt = Hi(std::max(R.Left, R.Right)), B = Hi(std::max(R.Top, R.Bottom));
  return QRect(QPoint(L, T), QPoint(Rt - 1, B - 1));
}

}  // namespace

void TControl::Present(const TRectF& R) {
  TImpl& I = *FImpl;
  I.PresentArea |= PixelRect(R);
  // Everything gathered is shown now, so a pending timer is no longer needed.
  if (I.PresentTimer) I.PresentTimer->stop();
  // Clipped to the picture, since pixels outside it are not painted.
  const QRect Area = I.PresentArea & QRect(QPoint(0, 0), I.PictureSize);
  // Cleared before the early returns, so an area that cannot be shown is dropped, except while
  // updates are held.
  I.PresentArea = QRect();
  if (FUpdating > 0) {
    I.PresentArea = Area;  // shown after the outermost EndUpdate
    return;
  }
  if (Area.isEmpty() || IsDestroying() || !I.Widget || !I.Widget->isVisible()) return;
  // The picture is read: a drawing bracket still open reopens its painter when it next draws.
  if (I.Widget->ShowPicture(Area)) ++I.Presents;
}

void TControl::PresentSoon(const TRectF& R) {
  TImpl& I = *FImpl;
  I.PresentArea |= PixelRect(R);
  // An empty area on its own does not start the timer.
  if (I.PresentArea.isEmpty() || IsDestroying() || !I.Widget) return;
  if (!I.PresentTimer) {
    I.PresentTimer = new QTimer(I.Widget);
    I.PresentTimer->setSingleShot(true);
    I.PresentTimer->setInterval(16);
    TZelWidget* W = I.Widget;
    // The lambda captures the widget, not the control, and finds the control through FControl when
    // it fires, so a freed control is skipped.
    QObject::connect(I.PresentTimer, &QTimer::timeout, W, [W] {
      if (TControl* C = W->FControl) {
        try {
          // An empty rectangle shows only what has been gathered.
          C->Present(TRectF());
        } catch (...) {
          HandleEventException();
        }
      }
    });
  }
  // The first rectangle of a frame starts the timer; later ones join it.
  if (!I.PresentTimer->isActive()) I.PresentTimer->start();
}

int TControl::GetPresentCount() const { return FImpl->Presents; }

void TControl::BeginUpdate() { ++FUpdating; }

void TControl::EndUpdate() {
  // Unbalanced calls are ignored; only the outermost EndUpdate replays a dropped repaint and
  // schedules deferred presents.
  if (FUpdating == 0) return;
  if (--FUpdating > 0) return;
  if (FRepaintDropped) {
    FRepaintDropped = false;
    Repaint();
  }
  if (!FImpl->PresentArea.isEmpty()) PresentSoon(TRectF());
}

void TControl::ProcessPendingPaint() {
  // repaint() runs paintEvent synchronously, and only when a Repaint is still waiting.
  if (FImpl->PaintPending && FImpl->Widget && FImpl->Widget->isVisible()) FImpl->Widget->repaint();
}

// Only the flag is kept.
void TControl::Capture() { FCaptured = true; }
void TControl::ReleaseCapture() { FCaptured = false; }

// Adds the Left and Top of this control and of each ancestor below the first form, giving
// form-relative coordinates. A child at (10,5) in a panel at (20,30) on a form maps (0,0) to
// (30,35).
TPointF TControl::LocalToAbsolute(TPointF P) const {
  for (const TControl* C = this; C && !dynamic_cast<const TForm*>(C); C = C->FParent) {
    P.X += C->GetLeft();
    P.Y += C->GetTop();
  }
  return P;
}

// Subtracts the form-relative origin that LocalToAbsolute gives for (0,0).
TPointF TControl::AbsoluteToLocal(TPointF P) const {
  TPointF Origin = LocalToAbsolute(TPointF(0, 0));
  return TPointF(P.X - Origin.X, P.Y - Origin.Y);
}

TPointF TControl::LocalToScreen(TPointF P) const {
  // Without a widget, the point is returned unchanged.
  if (!FImpl->Widget) return P;
  QPointF G = FImpl->Widget->mapToGlobal(QPointF(P.X, P.Y));
  return TPointF(float(G.x()), float(G.y()));
}

TPointF TControl::ScreenToLocal(TPointF P) const {
  if (!FImpl->Widget) return P;
  QPointF L = FImpl->Widget->mapFromGlobal(QPointF(P.X, P.Y));
  return TPointF(float(L.x()), float(L.y()));
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  // A focusable control takes focus before its handler runs.
  if (FCanFocus && !IsFocused()) SetFocus();
  if (OnMouseDown) {
    // The handler is copied before the call, so a handler that reassigns OnMouseDown does not
    // destroy the function while it runs; the other events do the same.
    auto Handler = OnMouseDown;
    Handler(this, Button, Shift, X, Y);
  }
}

void TControl::MouseMove(TShiftState Shift, float X, float Y) {
  if (OnMouseMove) {
    auto Handler = OnMouseMove;
    Handler(this, Shift, X, Y);
  }
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  if (OnMouseUp) {
    auto Handler = OnMouseUp;
    Handler(this, Button, Shift, X, Y);
  }
}

// Handled is passed by reference; wheelEvent accepts the Qt event only if a handler sets it.
void TControl::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
  if (OnMouseWheel) {
    auto Handler = OnMouseWheel;
    Handler(this, Shift, WheelDelta, Handled);
  }
}

void TControl::Click() {
  if (OnClick) {
    auto Handler = OnClick;
    Handler(this);
  }
}

void TControl::DblClick() {
  if (OnDblClick) {
    auto Handler = OnDblClick;
    Handler(this);
  }
}

void TControl::DoMouseEnter() {
  if (OnMouseEnter) {
    auto Handler = OnMouseEnter;
    Handler(this);
  }
}

void TControl::DoMouseLeave() {
  if (OnMouseLeave) {
    auto Handler = OnMouseLeave;
    Handler(this);
  }
}

// Key and KeyChar are references; a handler that sets both to 0 marks the key handled.
void TControl::KeyDown(Word& Key, char32_t& KeyChar, TShiftState Shift) {
  if (OnKeyDown) {
    auto Handler = OnKeyDown;
    Handler(this, Key, KeyChar, Shift);
  }
}

void TControl::KeyUp(Word& Key, char32_t& KeyChar, TShiftState Shift) {
  if (OnKeyUp) {
    auto Handler = OnKeyUp;
    Handler(this, Key, KeyChar, Shift);
  }
}

void TControl::Resize() {
  if (OnResize) {
    auto Handler = OnResize;
    Handler(this);
  }
}

// Draws on the picture's canvas, over the client rectangle.
void TControl::Paint() {
  if (OnPaint) {
    auto Handler = OnPaint;
    Handler(this, FPaintCanvas, GetClientRect());
  }
}

// ---------------------------------------------------------------------------------------------
// Simulated input

namespace {

QWidget* WidgetOf(TControl* Control) {
  // No control raises EArgumentException; a control without a widget raises EInvalidOperation.
  if (!Control) throw EArgumentException("No control to send the event to");
  QWidget* W = Control->GetWidget();
  if (!W) throw EInvalidOperation("The control has no window");
  return W;
}

}  // namespace

void SimulateMouse(TControl* Control, TSimMouseKind Kind, TMouseButton Button, TShiftState Shift, float X, float Y) {
  QWidget* W = WidgetOf(Control);
  QPointF Local(X, Y);
  QPointF Global = W->mapToGlobal(Local);
  // The held buttons come from Shift. A press adds its button and a release removes it, as in Qt,
  // where buttons() is the state after the event.
  Qt::MouseButtons Buttons = ButtonsFrom(Shift);
  Qt::MouseButton B = QtButton(Button);
  QEvent::Type Type = QEvent::MouseMove;
  switch (Kind) {
    case TSimMouseKind::Press: Type = QEvent::MouseButtonPress; Buttons |= B; break;
    case TSimMouseKind::DoubleClickPress: Type = QEvent::MouseButtonDblClick; Buttons |= B; break;
    case TSimMouseKind::Release: Type = QEvent::MouseButtonRelease; Buttons &= ~Qt::MouseButtons(B); break;
    case TSimMouseKind::Move: B = Qt::NoButton; break;
  }
  QMouseEvent E(Type, Local, Local, Global, B, Buttons, ModifiersFrom(Shift));
  // sendEvent delivers synchronously through the widget's overrides, so a disabled control ignores
  // simulated input just like real input.
  QCoreApplication::sendEvent(W, &E);
}

// Gives Click only for the left button and a point inside the client rectangle.
void SimulateClick(TControl* Control, TMouseButton Button, float X, float Y, TShiftState Shift) {
  SimulateMouse(Control, TSimMouseKind::Press, Button, Shift, X, Y);
  SimulateMouse(Control, TSimMouseKind::Release, Button, Shift, X, Y);
}

// The two clicks are sent as press, release, double-click press, release, so the second release
// gives no second Click.
void SimulateDoubleClick(TControl* Control, TMouseButton Button, float X, float Y, TShiftState Shift) {
  SimulateClick(Control, Button, X, Y, Shift);
  SimulateMouse(Control, TSimMouseKind::DoubleClickPress, Button, Shift, X, Y);
  SimulateMouse(Control, TSimMouseKind::Release, Button, Shift, X, Y);
}

// The delta passes through the widget's notch gathering: two calls of 60 give one MouseWheel of
// 120, on the second call.
void SimulateWheel(TControl* Control, int WheelDelta, float X, float Y, TShiftState Shift) {
  QWidget* W = WidgetOf(Control);
  QPointF Local(X, Y);
  QPoint Angle = Shift.Contains(TShiftStateItem::ssHorizontal) ? QPoint(WheelDelta, 0) : QPoint(0, WheelDelta);
  QWheelEvent E(Local, W->mapToGlobal(Local), QPoint(), Angle, ButtonsFrom(Shift), ModifiersFrom(Shift),
                Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(W, &E);
}

void SimulateKey(TControl* Control, bool Press, Word Key, char32_t KeyChar, TShiftState Shift) {
  QWidget* W = WidgetOf(Control);
  QString Text;
  // An empty text means no character; Key() then relies on the virtual code alone.
  if (KeyChar) Text = QString::fromUcs4(&KeyChar, 1);
  // QtFromVk sends numpad digits as main-row digits.
  QKeyEvent E(Press ? QEvent::KeyPress : QEvent::KeyRelease, QtFromVk(Key), ModifiersFrom(Shift), Text);
  QCoreApplication::sendEvent(W, &E);
}

void SimulateMouseEnter(TControl* Control) {
  QWidget* W = WidgetOf(Control);
  QEnterEvent E(QPointF(0, 0), QPointF(0, 0), W->mapToGlobal(QPointF(0, 0)));
  QCoreApplication::sendEvent(W, &E);
}

void SimulateMouseLeave(TControl* Control) {
  QWidget* W = WidgetOf(Control);
  QEvent E(QEvent::Leave);
  QCoreApplication::sendEvent(W, &E);
}

void SimulateWindowResize(TControl* Control, int Width, int Height) {
  QWidget* W = WidgetOf(Control);
  // Clamped to 0..65536 before reaching Qt.
  Width = std::clamp(Width, 0, int(MaxControlSize));
  Height = std::clamp(Height, 0, int(MaxControlSize));
  QSize Old = W->size();
  W->resize(Width, Height);
  // A hidden widget gets no resize event at once from Qt, so one is sent here to make the bounds
  // follow now.
  if (!W->isVisible() && W->size() != Old) {
    QResizeEvent E(W->size(), Old);
    QCoreApplication::sendEvent(W, &E);
  }
}

TBitmap* PaintToBitmap(TControl* Control, float Scale) {
  CheckPictureScale(Scale);
  QWidget* W = WidgetOf(Control);
  TOwned<TBitmap> B(new TBitmap(ScaledPixels(float(Round(Control->GetWidth())), Scale),
                                ScaledPixels(float(Round(Control->GetHeight())), Scale)));
  B->SetBitmapScale(Scale);
  // A zero-sized control gives an empty bitmap without rendering.
  if (B->IsEmpty()) return B.release();
  SuspendBitmapCanvas(*B);
  QImage& Image = BitmapImage(*B);
  // The image's own ratio tells each control's paint the ratio it draws at (the device painted
  // on); the bitmap's canvas scales by its bitmap scale itself, so the image goes back to 1.
  Image.setDevicePixelRatio(Scale);
  // The ratio returns to 1 on every exit, including an exception from render.
  TRestoreOnExit RatioBack([&Image] { Image.setDevicePixelRatio(1); });
  QPainter P(&Image);
  // render calls paintEvent on the widget and its children, each of which paints at the device's
  // ratio, Scale. The caller owns the returned bitmap.
  W->render(&P, QPoint(), QRegion(), QWidget::DrawChildren);
  P.end();
  return B.release();
}

TBitmap* PresentedPicture(TControl* Control) {
  QWidget* W = WidgetOf(Control);
  TOwned<TBitmap> B(new TBitmap());
  QBackingStore* Store = nullptr;
  QWindow* Window = nullptr;
  // A hidden or unexposed control gives an empty bitmap.
  if (!W->isVisible() || !ExposedStore(W, Store, Window)) return B.release();
  QPaintDevice* Device = Store->paintDevice();
  // Only a backing store painting into a QImage can be read back; otherwise the bitmap stays
  // empty.
  if (!Device || Device->devType() != QInternal::Image) return B.release();
  const QImage& Screen = *static_cast<QImage*>(Device);
  // The window's device pixels under the control, at the screen's ratio.
  const double Ratio = Screen.devicePixelRatio();
  // At ratio 2, a widget at (10,20) of size 30x40 covers the device area at (20,40) of 60x80.
  // toAlignedRect widens fractional edges to whole pixels.
  const QRect Area =
      QRectF(QPointF(W->mapTo(W->window(), QPoint(0, 0))) * Ratio, QSizeF(W->size()) * Ratio).toAlignedRect() &
      Screen.rect();
  if (Area.isEmpty()) return B.release();
  B->SetSize(Area.width(), Area.height());
  B->SetBitmapScale(float(Ratio));
  SuspendBitmapCanvas(*B);
  QImage Part = Screen.copy(Area);
  // With the ratio back at 1, drawing at (0,0) copies pixel for pixel.
  Part.setDevicePixelRatio(1);
  QImage& Image = BitmapImage(*B);
  QPainter P(&Image);
  // Source mode copies alpha as well, instead of blending onto the bitmap's contents.
  P.setCompositionMode(QPainter::CompositionMode_Source);
  P.drawImage(QPoint(0, 0), Part);
  P.end();
  return B.release();
}

// ---------------------------------------------------------------------------------------------
// Published properties

ZEL_BEGIN_PUBLISHED(TControl)
  P::Prop("Align", &Self::GetAlign, &Self::SetAlign, Default(TAlignLayout::None)),
  P::Prop("Left", &Self::GetLeft, &Self::SetLeft, Default(0.0f)),
  P::Prop("Top", &Self::GetTop, &Self::SetTop, Default(0.0f)),
  P::Prop("Width", &Self::GetWidth, &Self::SetWidth, DefaultOrMade(0.0f, &Self::FMadeWidth)),
  P::Prop("Height", &Self::GetHeight, &Self::SetHeight, DefaultOrMade(0.0f, &Self::FMadeHeight)),
  P::Prop("Margins.Left", [](Self* C) { return C->GetMargins().Left; },
          [](Self* C, float V) { TRectF M = C->GetMargins(); M.Left = V; C->SetMargins(M); }, Default(0.0f)),
  P::Prop("Margins.Top", [](Self* C) { return C->GetMargins().Top; },
          [](Self* C, float V) { TRectF M = C->GetMargins(); M.Top = V; C->SetMargins(M); }, Default(0.0f)),
  P::Prop("Margins.Right", [](Self* C) { return C->GetMargins().Right; },
          [](Self* C, float V) { TRectF M = C->GetMargins(); M.Right = V; C->SetMargins(M); }, Default(0.0f)),
  P::Prop("Margins.Bottom", [](Self* C) { return C->GetMargins().Bottom; },
          [](Self* C, float V) { TRectF M = C->GetMargins(); M.Bottom = V; C->SetMargins(M); }, Default(0.0f)),
  P::Prop("Visible", &Self::GetVisible, &Self::SetVisible, Default(true)),
  P::Prop("Enabled", &Self::GetEnabled, &Self::SetEnabled, Default(true)),
  P::Prop("Hint", &Self::GetHint, &Self::SetHint, Default(String())),
  P::Prop("ShowHint", &Self::GetShowHint, &Self::SetShowHint, Default(false)),
  P::Prop("CanFocus", &Self::GetCanFocus, &Self::SetCanFocus, Default(false)),
  P::Prop("ClipChildren", &Self::GetClipChildren, &Self::SetClipChildren, Default(false)),
  P::Prop("TabOrder", &Self::GetTabOrder, &Self::SetTabOrder, Default(-1)),
  P::Event("OnClick", &Self::OnClick),
  P::Event("OnDblClick", &Self::OnDblClick),
  P::Event("OnMouseDown", &Self::OnMouseDown),
  P::Event("OnMouseMove", &Self::OnMouseMove),
  P::Event("OnMouseUp", &Self::OnMouseUp),
  P::Event("OnMouseWheel", &Self::OnMouseWheel),
  P::Event("OnMouseEnter", &Self::OnMouseEnter),
  P::Event("OnMouseLeave", &Self::OnMouseLeave),
  P::Event("OnKeyDown", &Self::OnKeyDown),
  P::Event("OnKeyUp", &Self::OnKeyUp),
  P::Event("OnResize", &Self::OnResize),
  P::Event("OnPaint", &Self::OnPaint),
ZEL_END_PUBLISHED

}  // namespace zel
