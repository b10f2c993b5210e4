/*
 * Implements TZelCanvas, a drawing layer that keeps its own pen, brush and font and copies them
 * onto an attached platform TCanvas (its stroke, fill and font) whenever they change. The change
 * callbacks of the pen, brush and font go through ChangedPen, ChangedBrush and ChangedFont to the
 * matching DoChanged method. The Assign methods detach those callbacks while they copy and
 * recolour, then push the result once. Transparency is saved on a stack by BeginBlending and
 * restored by EndBlending, so the two must be paired. Text is measured through cached layouts that
 * are rebuilt whenever the platform canvas changes, and the file also has geometry helpers for
 * arrows, hulls, arc angles and donut paths.
 */
#include "zelgraph/canvas/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Math.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/canvas/Geometry.h"
#include "zelgraph/canvas/Gradient.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/canvas/Picture.h"
#include "zelgraph/canvas/Shadow.h"
#include "zelgraph/html/Html.h"
#include "zelgraph/canvas/CanvasScopes.h"

namespace zel {

namespace {
const char* const CanvasUnit = "Zelgraph.Canvas";
const char* const STranspStackCorrupt = "Canvas Transparency Stack might be corrupt";
// Degrees to radians: an angle in degrees times PiStep is the same angle in radians.
constexpr double PiStep = M_PI / 180.0;

// Adding to a byte channel can go past 255, so the sum is clamped. For example 200 + 100 = 300
// gives 255.
Byte ClampChannel(int V) { return static_cast<Byte>(std::clamp(V, 0, 255)); }
}  // namespace

// When set, DoChangedPen turns a non-solid pen of width 1 into width 0, which is then stroked at
// 0.1.
bool ZelCheckPenWidth = false;

// Subtracts Quantity from R, G and B, stopping at 0; alpha is kept. For example R = 50 with
// Quantity 80 gives 0, and R = 200 gives 120.
TAlphaColor ApplyDark(TAlphaColor Color, Byte Quantity) {
  TAlphaColorRec C(Color);
  C.R = Quantity < C.R ? Byte(C.R - Quantity) : 0;
  C.G = Quantity < C.G ? Byte(C.G - Quantity) : 0;
  C.B = Quantity < C.B ? Byte(C.B - Quantity) : 0;
  return C.Color();
}

// Adds Quantity to R, G and B through ClampChannel; alpha is kept. For example R = 200 with
// Quantity 100 gives 255.
TAlphaColor ApplyBright(TAlphaColor Color, Byte Quantity) {
  TAlphaColorRec C(Color);
  C.R = ClampChannel(C.R + Quantity);
  C.G = ClampChannel(C.G + Quantity);
  C.B = ClampChannel(C.B + Quantity);
  return C.Color();
}

ZEL_DEFINE_CLASS(TZelCanvas, TObject)

TZelCanvas::TZelCanvas() {
  // Each attribute reports its own changes back to this canvas, so that setting a property on it
  // reaches the platform canvas.
  FPen.reset(new TZelPen([this](TObject* S) { ChangedPen(S); }));
  FBrush.reset(new TZelBrush([this](TObject* S) { ChangedBrush(S); }));
  FFont.reset(new TZelFont([this](TObject* S) { ChangedFont(S); }));
  FSupportsAlpha = true;
  FSupportsConcave = true;
}

TZelCanvas::~TZelCanvas() {
  // A null canvas matches every layout, so all cached layouts go before the pen, brush and font
  // are released.
  IForgetLayouts(nullptr);
  FPen.reset();
  FBrush.reset();
  FFont.reset();
}

// Transparency is a percentage: 150 is stored as 100, and -5 as 0.
void TZelCanvas::SetTransparency(int V) { FTransparency = static_cast<Byte>(std::clamp(V, 0, 100)); }

void TZelCanvas::ChangedPen(TObject*) { DoChangedPen(); }
void TZelCanvas::ChangedBrush(TObject*) { DoChangedBrush(FBrush.get()); }
// While AssignFontSize is changing several font properties, IChangingFont is set so that each
// change does not push the font. AssignFontSize then pushes it once.
void TZelCanvas::ChangedFont(TObject*) {
  if (!IChangingFont) DoChangedFont();
}

void TZelCanvas::SetCanvas(TCanvas* ACanvas) {
  // The same canvas again returns early, so the attributes are not pushed a second time.
  if (FCanvas == ACanvas) return;
  FCanvas = ACanvas;
  // A new platform canvas starts from its own state: give it the current attributes.
  if (FCanvas) {
    DoChangedPen();
    DoChangedBrush(FBrush.get());
    DoChangedFont();
  }
}

void TZelCanvas::DoChangedBrush(TZelBrush* ABrush) {
  if (!ABrush) return;
  if (FCanvas) FCanvas->GetFill()->TBrush::Assign(ABrush);
  // No back colour or no fill makes the background transparent. Pattern, gradient and bitmap kinds
  // paint an opaque background in the brush's back colour. A solid brush with a back colour leaves
  // the back mode as it was.
  if (ABrush->GetBackColor() == 0 || ABrush->GetKind() == TBrushKind::None)
    SetBackMode(TCanvasBackMode::cbmTransparent);
  else if (ABrush->GetKind() != TBrushKind::Solid) {
    SetBackMode(TCanvasBackMode::cbmOpaque);
    SetBackColor(ABrush->GetBackColor());
  }
}

void TZelCanvas::DoChangedFont() {
  if (!FFont) return;
  // The inter-character size is passed on even without a platform canvas. SetInterCharSize does
  // nothing at this level.
  SetInterCharSize(FFont->GetInterCharSize());
  if (FCanvas) FCanvas->GetFont()->TFont::Assign(FFont.get());
}

void TZelCanvas::DoChangedPen() {
  if (!FPen) return;
  TZelPen* P = FPen.get();
  // A pen hidden by its style draws nothing, like a pen that is not visible.
  bool Visible = P->GetVisible() && P->GetStyle() != TPenStyle::psClear;
  // Without a platform canvas there is no stroke to update.
  if (!FCanvas) return;
  TStrokeBrush* Stroke = FCanvas->GetStroke();
  if (!Visible) {
    // The kind is only written when it differs, so a hidden pen leaves an already empty stroke
    // untouched.
    if (Stroke->GetKind() != TBrushKind::None) Stroke->SetKind(TBrushKind::None);
    return;
  }
  if (ZelCheckPenWidth && P->GetStyle() != TPenStyle::psSolid && P->GetWidth() == 1) {
    // OnChange is detached around SetWidth so that the width change does not call DoChangedPen
    // again from inside itself.
    TNotifyEvent Saved = P->GetOnChange();
    P->SetOnChange(nullptr);
    P->SetWidth(0);
    P->SetOnChange(Saved);
  }
  if (P->IsGradientVisible()) {
    PrepareGradient(P->GetPenBrush()->GetGradient(), *Stroke->GetGradient());
    Stroke->SetKind(TBrushKind::Gradient);
  } else {
    // Kind, colour, gradient and bitmap of the pen's own fill: a gradient or bitmap kind draws
    // with the pen's, never with what an earlier pen left on the stroke.
    Stroke->TBrush::Assign(P->GetPenBrush());
  }
  float W = P->GetWidth();
  // A width of 0 or NaN strokes at 0.1, and a negative width strokes at its magnitude: -3 gives 3.
  Stroke->SetThickness(W == 0 || std::isnan(W) ? 0.1f : std::fabs(W));
  // Join styles other than these three leave the stroke's join as it was.
  switch (P->GetJoinStyle()) {
    case TPenJoinStyle::jsRound: Stroke->SetJoin(TStrokeJoin::Round); break;
    case TPenJoinStyle::jsBevel: Stroke->SetJoin(TStrokeJoin::Bevel); break;
    case TPenJoinStyle::jsMitter: Stroke->SetJoin(TStrokeJoin::Miter); break;
  }
  Stroke->SetCap(P->GetEndStyle() == TPenEndStyle::esFlat ? TStrokeCap::Flat : TStrokeCap::Round);
  // Small dots are dashes of 1 unit on and SmallSpace + 1 off. For example SmallSpace 2 gives {1,
  // 3}.
  if (P->GetSmallDots())
    Stroke->SetCustomDash({1.0f, static_cast<float>(P->GetSmallSpace()) + 1.0f}, 0);
  else
    switch (P->GetStyle()) {
      case TPenStyle::psSolid:
      case TPenStyle::psInsideFrame:  // drawn as a solid line
        Stroke->SetDash(TStrokeDash::Solid);
        break;
      case TPenStyle::psDash: Stroke->SetDash(TStrokeDash::Dash); break;
      case TPenStyle::psDot: Stroke->SetDash(TStrokeDash::Dot); break;
      case TPenStyle::psDashDot: Stroke->SetDash(TStrokeDash::DashDot); break;
      case TPenStyle::psDashDotDot: Stroke->SetDash(TStrokeDash::DashDotDot); break;
      // Any other style leaves the dash as it was. psClear never gets here because a clear pen
      // returns earlier.
      default: break;
    }
}

// FastLineTo draws through LineTo with float coordinates. The three setters after it do nothing at
// this level.
void TZelCanvas::FastLineTo(int X, int Y) { LineTo(static_cast<float>(X), static_cast<float>(Y)); }
void TZelCanvas::SetAntiAlias(bool) {}
void TZelCanvas::SetInterCharSize(int) {}
void TZelCanvas::SetPenMode(TZelPen*) {}

void TZelCanvas::AssignBrush(TZelBrush* ABrush, TAlphaColor AColor, TAlphaColor ABackColor) {
  if (!ABrush) return;
  {
    // TRestoreOnExit puts the callback back even if the copy raises. Until then, the copy and the
    // colour changes do not each push the brush.
    TRestoreOnExit Reattach([this, Saved = FBrush->GetOnChanged()] { FBrush->SetOnChanged(Saved); });
    FBrush->SetOnChanged(nullptr);
    bool Mono = GetMonochrome();
    if (ABrush != FBrush.get()) FBrush->Assign(ABrush);
    // A brush without a fill keeps its colour. Otherwise the fill is white on a monochrome canvas,
    // else AColor.
    if (ABrush->GetKind() != TBrushKind::None) FBrush->SetColor(Mono ? 0xFFFFFFFF : AColor);
    FBrush->SetBackColor(ABackColor);
  }
  DoChangedBrush(FBrush.get());
}

void TZelCanvas::AssignVisiblePenColor(TZelPen* APen, TAlphaColor AColor) {
  if (!APen) return;
  {
    TRestoreOnExit Reattach([this, Saved = FPen->GetOnChange()] { FPen->SetOnChange(Saved); });
    FPen->SetOnChange(nullptr);
    // A visible pen is copied and recoloured, black on a monochrome canvas. For a hidden pen only
    // the current pen's style becomes psClear, so DoChangedPen clears the stroke and the current
    // pen's other properties stay.
    if (APen->GetVisible()) {
      bool Mono = GetMonochrome();
      if (APen != FPen.get()) FPen->Assign(APen);
      FPen->SetColor(Mono ? 0xFF000000 : AColor);
    } else if (FPen->GetStyle() != TPenStyle::psClear) {
      FPen->SetStyle(TPenStyle::psClear);
    }
  }
  DoChangedPen();
}

void TZelCanvas::PushTransp() { ITranspStack.push_back(FTransparency); }

void TZelCanvas::PopTransp() {
  // A pop without a matching push fails this assertion rather than reading an empty stack.
  Assert(!ITranspStack.empty(), STranspStackCorrupt, CanvasUnit);
  FTransparency = ITranspStack.back();
  ITranspStack.pop_back();
}

TZelBlend* TZelCanvas::BeginBlending(const TRectF&, std::int8_t T) {
  PushTransp();
  // T goes through Byte, so a negative T such as -1 reads as 255 and is capped at 100.
  int Amount = std::min<int>(static_cast<Byte>(T), 100);
  // Opacities multiply. Current transparency 20 (opacity 80) with T = 50 gives 100 - Round(80 * 50
  // * 0.01) = 60. No blend object is made: EndBlending only pops.
  SetTransparency(100 - Round((100 - FTransparency) * (100 - Amount) * 0.01));
  return nullptr;
}

void TZelCanvas::EndBlending(TZelBlend*) { PopTransp(); }

void TZelCanvas::Arc(int Left, int Top, int Right, int Bottom, double StartAngle,
                     double EndAngle) {
  // A and B are the half-width and half-height, truncated toward zero for odd sizes.
  int A = (Right - Left) / 2, B = (Bottom - Top) / 2;
  int CX = Left + A, CY = Top + B;
  auto PointAt = [&](double Angle, int& X, int& Y) {
    double R = Angle * PiStep;
    X = CX + Round(A * std::cos(R));
    // Angles go counter-clockwise in degrees with screen Y pointing down. With the rectangle (0,
    // 0, 100, 100) and an angle of 90, the point is X = 50 + 0 = 50 and Y = 50 - 50 = 0, the top.
    Y = CY - Round(B * std::sin(R));
  };
  int SX, SY, EX, EY;
  // The smaller angle always gives the start point, whichever order the angles came in.
  if (StartAngle < EndAngle) {
    PointAt(StartAngle, SX, SY);
    PointAt(EndAngle, EX, EY);
  } else {
    PointAt(EndAngle, SX, SY);
    PointAt(StartAngle, EX, EY);
  }
  Arc(Left, Top, Right, Bottom, SX, SY, EX, EY);
}

// ArcTo and Donut draw nothing at this level.
void TZelCanvas::ArcTo(int, int, int, int, int, int, int, int, bool) {}
void TZelCanvas::Donut(const TRectF&, double, double, double) {}

void TZelCanvas::Frame3D(TRectF& R, TAlphaColor TopColor, TAlphaColor BottomColor, int Width) {
  TNotifyEvent Saved = FPen->GetOnChange();
  // Width, style and gradient are changed with OnChange detached, then pushed once by
  // DoChangedPen.
  FPen->SetOnChange(nullptr);
  FPen->SetWidth(1);
  FPen->SetStyle(TPenStyle::psSolid);
  if (TZelBrush* Fill = FPen->ExistingFill())
    if (TZelGradient* G = Fill->ExistingGradient()) G->SetVisible(false);
  FPen->SetOnChange(Saved);
  DoChangedPen();

  const TRectF Original = R;
  // The right and bottom edges move in by one so that the lines fall inside the rectangle.
  R.Bottom -= 1;
  R.Right -= 1;
  // Frames beyond the middle of the rectangle draw nothing new: stop there (a huge width must
  // not keep the paint busy), and give R back shrunk by the full width.
  double Limit = std::max(std::fabs(double(R.Width())), std::fabs(double(R.Height()))) / 2 + 2;
  // A 100 x 40 rectangle becomes 99 x 39 after the shrink, so Limit = 99 / 2 + 2 = 51.5. A Width
  // of 1000 then draws 51 frames, and a NaN limit draws none.
  int Frames = std::isfinite(Limit) ? int(std::min<double>(Width, Limit)) : 0;
  for (int i = 0; i < Frames; ++i) {
    FPen->SetColor(TopColor);
    TPointF Top[3] = {{R.Left, R.Bottom}, {R.Left, R.Top}, {R.Right, R.Top}};
    // The second argument is the index of the last point, so 2 draws all three points of the
    // top-left corner in TopColor.
    Polyline(Top, 2);
    FPen->SetColor(BottomColor);
    // The bottom edge runs one unit past the left edge before the next frame moves inward.
    TPointF Bottom[3] = {{R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left - 1, R.Bottom}};
    Polyline(Bottom, 2);
    R.Inflate(-1, -1);
  }
  R = Original;
  // R is given back shrunk by the full Width, however many frames were drawn. A Width of 0 or less
  // leaves R unchanged.
  if (Width > 0) R.Inflate(-float(Width), -float(Width));
}


namespace {
// A layout measures as the canvas it was made for; a new platform canvas gets a new one, so that
// no layout outlives the canvas it refers to.
TTextLayout* LayoutFor(std::unique_ptr<TTextLayout>& Layout, TCanvas* Canvas) {
  if (!Layout || Layout->GetCanvas() != Canvas) {
    // A new layout draws without wrapping, from the top left, left to right.
    Layout = TTextLayoutManager::TextLayoutByCanvas(Canvas);
    Layout->SetWordWrap(false);
    Layout->SetHorizontalAlign(TTextAlign::Leading);
    Layout->SetVerticalAlign(TTextAlign::Leading);
    Layout->SetRightToLeft(false);
  }
  return Layout.get();
}
}  // namespace

void TZelCanvas::IForgetLayouts(const TCanvas* C) {
  // With a canvas given, only the layouts made for that canvas are dropped.
  if (ILayout && (!C || ILayout->GetCanvas() == C)) ILayout.reset();
  for (TMeasureSlot& S : IMeasure)
    if (S.Layout && (!C || S.Layout->GetCanvas() == C)) S.Layout.reset();
}

TTextLayout* TZelCanvas::IMeasureLayout(const String& Text) {
  // The slot that laid out Text last, else the one used longest ago. Each slot is set up as
  // ICachedLayout sets its layout, so it measures the same; it lays out again only when the
  // text, the font or the canvas changed.
  TMeasureSlot* Slot = &IMeasure[0];
  // A slot already holding Text wins at once. Otherwise the slot with the smallest Used stamp is
  // kept.
  for (TMeasureSlot& S : IMeasure) {
    if (S.Layout && S.Layout->GetText() == Text) {
      Slot = &S;
      break;
    }
    if (S.Used < Slot->Used) Slot = &S;
  }
  // An ever-growing counter stamps the chosen slot, so the slot that was used longest ago has the
  // smallest stamp.
  Slot->Used = ++IMeasureUses;
  return ICachedLayout(Slot->Layout, 0, 0, Text);
}

TTextLayout* TZelCanvas::ICachedLayout(float X, float Y, const String& Text) {
  return ICachedLayout(ILayout, X, Y, Text);
}

TTextLayout* TZelCanvas::ICachedLayout(std::unique_ptr<TTextLayout>& Layout, float X, float Y, const String& Text) {
  TTextLayout* L = LayoutFor(Layout, FCanvas);
  // Properties are set inside one update bracket so that the text is laid out once, not once per
  // setter.
  WithinUpdate(*L, [&] {
    L->SetTopLeft({X, Y});
    L->SetMaxSize({10000, 10000});
    L->SetText(Text);
    // The font and colour come from the platform canvas when one is attached, otherwise from the
    // canvas's own font.
    if (FCanvas) {
      L->SetFont(FCanvas->GetFont());
      L->SetColor(FCanvas->GetFill()->GetColor());
    } else {
      L->SetFont(FFont.get());
      L->SetColor(FFont->GetColor());
    }
    L->SetOpacity(Opacity());
  });
  return L;
}

namespace {
// Extra extent of a visible font shadow and emboss.
void ShadowExtent(TZelFont* F, float& DX, float& DY) {
  DX = DY = 0;
  if (!F) return;
  if (TZelShadow* S = F->ExistingShadow(); S && S->GetVisible()) {
    DX += std::abs(S->GetHorizSize());
    DY += std::abs(S->GetVertSize());
  }
  if (TZelEmboss* E = F->ExistingEmboss(); E && E->GetVisible()) {
    DX += std::abs(E->GetHorizSize());
    DY += std::abs(E->GetVertSize());
  }
}
}  // namespace

int TZelCanvas::TextWidth(const String& Text) {
  // The measure layout sits at (0, 0), so the right edge of its text rectangle is the text's
  // width.
  TRectF R = IMeasureLayout(Text)->GetTextRect();
  float DX, DY;
  ShadowExtent(FFont.get(), DX, DY);
  // A right edge of 41.6 and DX = 4 give 42 + 4 = 46.
  return Round(R.Right) + static_cast<int>(DX);
}

int TZelCanvas::TextHeight(const String& Text) {
  TRectF R = IMeasureLayout(Text)->GetTextRect();
  float DX, DY;
  ShadowExtent(FFont.get(), DX, DY);
  return Round(R.Bottom) + static_cast<int>(DY);
}

TPointF TZelCanvas::TextSize(const String& Text) {
  TRectF R = IMeasureLayout(Text)->GetTextRect();
  float DX, DY;
  ShadowExtent(FFont.get(), DX, DY);
  return {R.Right + DX, R.Bottom + DY};
}

// These clip variants ignore their extra arguments. Ellipses and polygons clip to their bounding
// rectangle.
void TZelCanvas::ClipRectangle(const TRectF& R, int, int) { ClipRectangle(R); }
void TZelCanvas::ClipEllipse(const TRectF& R, bool) { ClipRectangle(R); }
void TZelCanvas::ClipPolygon(const TPointF* P, int High, int, bool) {
  ClipRectangle(PolygonBounds(P, High));
}

TZelBasePath* TZelCanvas::CreatePath() { return new TZelPath(this); }

// The tension arguments are ignored: the points are joined by straight lines.
void TZelCanvas::Curve(const TPointF* P, int High, float, bool Closed, float) {
  if (Closed)
    Polygon(P, High);
  else
    Polyline(P, High);
}

void TZelCanvas::DoHorizLine(float X0, float X1, float Y) {
  MoveTo(X0, Y);
  LineTo(X1, Y);
}

void TZelCanvas::DoVertLine(float X, float Y0, float Y1) {
  MoveTo(X, Y0);
  LineTo(X, Y1);
}

void TZelCanvas::Line(float X0, float Y0, float X1, float Y1) {
  MoveTo(X0, Y0);
  LineTo(X1, Y1);
}

void TZelCanvas::PolygonConcave(const TPointF* P, int High) { Polygon(P, High); }

// Draws a 12-unit box at X, Y. The top-left edge is grey, the bottom-right edge is silver on a
// white back colour and white otherwise, and a black inner edge sits inside them. A radio button
// draws an ellipse instead. The pen and brush are left changed.
void TZelCanvas::DrawCheckBox(int X, int Y, bool Checked, TAlphaColor ABackColor, bool CheckBox) {
  auto L = [this](int X0, int Y0, int X1, int Y1, int X2, int Y2) {
    MoveTo(float(X0), float(Y0));
    LineTo(float(X1), float(Y1));
    LineTo(float(X2), float(Y2));
  };
  FPen->SetStyle(TPenStyle::psSolid);
  FPen->SetWidth(1);
  FPen->SetColor(0xFF808080);
  FBrush->SetKind(TBrushKind::Solid);
  if (TZelGradient* G = FBrush->ExistingGradient()) G->SetVisible(false);
  FBrush->SetColor(0xFFFFFFFF);
  if (CheckBox) {
    L(X + 11, Y, X, Y, X, Y + 12);
    FPen->SetColor(ABackColor == 0xFFFFFFFF ? 0xFFC0C0C0 : 0xFFFFFFFF);
    L(X, Y + 12, X + 12, Y + 12, X + 12, Y - 1);
    FPen->SetColor(0xFF000000);
    L(X + 10, Y + 1, X + 1, Y + 1, X + 1, Y + 11);
    FPen->SetStyle(TPenStyle::psClear);
    // The interior is filled white with no outline, inside the drawn edges.
    Rectangle(float(X + 2), float(Y + 2), float(X + 12), float(Y + 12));
  } else {
    Ellipse(float(X), float(Y), float(X + 12), float(Y + 12));
  }
  if (Checked) {
    FPen->SetStyle(TPenStyle::psSolid);
    FPen->SetColor(0xFF000000);
    if (CheckBox) {
      // The tick: seven columns of 4 units, from X + 3 on, whose tops go down 2 units and up 4
      // (the short arm's columns 4 units from Y + 5 on, the long arm's from Y + 6 up to Y + 3).
      // It is filled as one shape of whole units, not stroked column by column: a fill covers
      // the device pixels of its units at any screen ratio, so the tick keeps its shape and
      // width where a unit is 1.25 or 1.5 device pixels, as at 1 and 2. (Thin strokes are
      // widened to whole device pixels so that those in neighbouring units meet; seven of them
      // side by side would fill the box between the tick's arms.)
      constexpr int Tops[] = {5, 6, 7, 6, 5, 4, 3};
      constexpr int Columns = 7, Height = 4;
      // The outline has 28 points: 14 along the tops from left to right and 14 back along the
      // bottoms. Column 0 spans (X + 3, Y + 5) to (X + 4, Y + 5) on top and ends at (X + 3, Y + 9)
      // below.
      TPointF Outline[4 * Columns];
      int N = 0;
      for (int C = 0; C < Columns; ++C) {  // the top edge, left to right
        Outline[N++] = {float(X + 3 + C), float(Y + Tops[C])};
        Outline[N++] = {float(X + 4 + C), float(Y + Tops[C])};
      }
      for (int C = Columns - 1; C >= 0; --C) {  // the bottom edge, right to left
        Outline[N++] = {float(X + 4 + C), float(Y + Tops[C] + Height)};
        Outline[N++] = {float(X + 3 + C), float(Y + Tops[C] + Height)};
      }
      FPen->SetStyle(TPenStyle::psClear);
      FBrush->SetColor(0xFF000000);
      // N - 1 = 27 is the index of the last point.
      Polygon(Outline, N - 1);
      FPen->SetStyle(TPenStyle::psSolid);
      FBrush->SetColor(0xFFFFFFFF);
    } else {
      FBrush->SetColor(0xFF000000);
      Ellipse(float(X + 3), float(Y + 3), float(X + 9), float(Y + 9));
    }
  }
}

// --- non-virtual operations ---

void TZelCanvas::AssignBrush(TZelBrush* B) {
  if (B) AssignBrush(B, B->GetBackColor(), B->GetColor());
}
void TZelCanvas::AssignBrush(TZelBrush* B, TAlphaColor C) {
  if (B) AssignBrush(B, C, B->GetColor());
}
void TZelCanvas::AssignBrushColor(TZelBrush* B, TAlphaColor C, TAlphaColor Back) {
  // Passes the colours on in the order they were given.
  AssignBrush(B, C, Back);
}
void TZelCanvas::AssignVisiblePen(TZelPen* P) {
  if (P) AssignVisiblePenColor(P, P->GetColor());
}
void TZelCanvas::AssignFont(TZelFont* F) {
  // The font's own size goes through AssignFontSize, so the text zoom applies to it.
  if (F) AssignFontSize(F, F->GetSizeFloat());
}

void TZelCanvas::AssignFontSize(TZelFont* F, float Size) {
  if (!F) return;
  // With zoom 150 a size of 10 becomes 15. A result below 1 becomes 1.
  if (IZoomText && FFontZoom != 100)
    Size = std::max(1.0f, static_cast<float>(Size * FFontZoom * 0.01));
  {
    IChangingFont = true;
    // The flag is cleared even if Assign raises. DoChangedFont then pushes the font once.
    TRestoreOnExit Done([this] { IChangingFont = false; });
    if (F != FFont.get()) FFont->Assign(F);
    FFont->SetSizeFloat(Size);
    // Monochrome text is black; the fill brush is left alone (monochrome fills are white).
    if (GetMonochrome()) FFont->SetColor(0xFF000000);
  }
  DoChangedFont();
}

void TZelCanvas::Rectangle(const TRectF& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
void TZelCanvas::DoRectangle(const TRectF& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }

void TZelCanvas::Ellipse(const TRectF& R) {
  // The corners are rounded to whole units before drawing.
  Ellipse(float(Round(R.Left)), float(Round(R.Top)), float(Round(R.Right)), float(Round(R.Bottom)));
}

void TZelCanvas::RoundRect(const TRectF& R, int X, int Y, TZelCorners* Corners) {
  if (Corners) {
    // The corner path is owned here and released after drawing. A null path draws nothing.
    TOwned<TZelBasePath> Path(Corners->GetPath(this, R, X, Y));
    if (Path) Path->Draw(this);
  } else {
    RoundRect(Round(R.Left), Round(R.Top), Round(R.Right), Round(R.Bottom), X, Y);
  }
}

void TZelCanvas::TextOut(float X, float Y, const String& Text, bool AllowHtml) {
  // HTML text starts at whole-unit coordinates.
  if (AllowHtml)
    HtmlTextOut(this, float(Round(X)), float(Round(Y)), Text);
  else
    TextOut(X, Y, Text);
}

void TZelCanvas::Line(const TPointF& From, const TPointF& To) { Line(From.X, From.Y, To.X, To.Y); }
void TZelCanvas::LineTo(const TPointF& P) { LineTo(P.X, P.Y); }
void TZelCanvas::MoveTo(const TPointF& P) { MoveTo(P.X, P.Y); }

std::vector<TPointF> TZelCanvas::GetArrowPoints(float ArrowPercent, const TPointF& From,
                                               const TPointF& To, int ArrowWidth,
                                               int ArrowHeight) {
  // DY is From.Y - To.Y because screen Y grows downward. The points are rotated so that the shaft
  // lies along U, and Back turns (U, V) into screen coordinates.
  double DX = double(To.X) - From.X, DY = double(From.Y) - To.Y;
  double L = std::sqrt(DX * DX + DY * DY);
  // A zero-length or non-finite shaft gives no points.
  if (!(L > 0) || !std::isfinite(L)) return {};
  // The head's length is capped at the shaft's length.
  double H = std::min<double>(Round(L), ArrowHeight);
  double S = DY / L, C = DX / L;
  auto Back = [&](double U, double V) {
    return TPointF(float(Round(U * C + V * S)), float(Round(-U * S + V * C)));
  };
  double VM = To.X * S + To.Y * C;
  double U1 = To.X * C - To.Y * S - H;
  double U0 = From.X * C - From.Y * S;
  // Width 20 with percent 50 gives G = 5, so the shaft is 10 wide, half the head's width.
  double G = ArrowWidth * double(ArrowPercent) * 0.005;
  double HalfW = ArrowWidth / 2.0;
  // From (0, 0) to (100, 0) with width 20, height 20 and percent 50, the points are (0, 5), (0,
  // -5), (80, -5), (80, -10), the tip (100, 0), (80, 10) and (80, 5).
  return {Back(U0, VM + G), Back(U0, VM - G), Back(U1, VM - G), Back(U1, VM - HalfW),
          To,               Back(U1, VM + HalfW), Back(U1, VM + G)};
}

void TZelCanvas::Arrow(bool Filled, double ArrowPercent, const TPointF& From, const TPointF& To,
                       int ArrowWidth, int ArrowHeight) {
  std::vector<TPointF> P =
      GetArrowPoints(float(ArrowPercent), From, To, ArrowWidth, ArrowHeight);
  if (P.empty()) return;
  if (Filled) {
    // Index 6 is the last point, so all seven points are filled.
    Polygon(P.data(), 6);
  } else {
    // Outline mode draws the shaft, then one barb from the tip to P[5], then the other from the
    // tip to P[3].
    Line(From, To);
    LineTo(P[5]);
    Line(To, P[3]);
  }
}

TZelGradient* TZelCanvas::GetGradient() { return FBrush->GetGradient(); }

bool TZelCanvas::IsGradientVisible() {
  // A gradient only counts while the brush fills.
  return FBrush->GetKind() != TBrushKind::None && FBrush->HasGradient();
}

void TZelCanvas::InternalDark(TAlphaColor C, Byte Quantity) {
  TAlphaColor D = ApplyDark(C, Quantity);
  // A solid brush takes the darker colour as its fill, and the platform fill is set directly as
  // well. Other kinds darken the back colour instead.
  if (FBrush->GetKind() == TBrushKind::Solid) {
    FBrush->SetColor(D);
    if (FCanvas) FCanvas->GetFill()->SetColor(D);
  } else {
    SetBackColor(D);
  }
}

void TZelCanvas::ResetState() {
  FPen->SetColor(0xFF000000);
  FPen->SetWidth(1);
  FPen->SetStyle(TPenStyle::psSolid);
  FBrush->SetColor(0xFFFFFFFF);
  FBrush->SetKind(TBrushKind::Solid);
  if (FBrush->HasImage()) FBrush->SetImage(nullptr);
  FFont->SetColor(0xFF000000);
  FFont->SetStyle(TFontStyles());
  // An empty default name or a size of 0 or less leaves the font's family or size as it was.
  if (!GetDefaultFontName.empty()) FFont->SetFamily(GetDefaultFontName);
  if (GetDefaultFontSize > 0) FFont->SetSize(float(GetDefaultFontSize));
  GetGradient()->InitDefaults();
  SetBackColor(0xFFFFFFFF);
  SetBackMode(TCanvasBackMode::cbmTransparent);
  SetTextAlign(0);
}

void TZelCanvas::PrepareBrush() {
  if (!FCanvas) return;
  TBrush* Fill = FCanvas->GetFill();
  // A visible gradient is converted into the platform fill's gradient. Otherwise the whole brush
  // is copied.
  if (IsGradientVisible()) {
    PrepareGradient(FBrush->GetGradient(), *Fill->GetGradient());
    Fill->SetKind(TBrushKind::Gradient);
  } else {
    Fill->TBrush::Assign(FBrush.get());
  }
}

bool TZelCanvas::IsConvexPolygon(const std::vector<TPointF>& P) {
  std::size_t N = P.size();
  if (N < 3) return false;
  int Flags = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const TPointF& A = P[i];
    const TPointF& B = P[(i + 1) % N];
    const TPointF& C = P[(i + 2) % N];
    // The cross product's sign gives the turn direction at B. Bit 1 marks a negative turn and bit
    // 2 a positive one, and both together mean the polygon is not convex.
    double Cross = double(B.X - A.X) * (C.Y - B.Y) - double(B.Y - A.Y) * (C.X - B.X);
    if (Cross < 0)
      Flags |= 1;
    else if (Cross > 0)
      Flags |= 2;
    if (Flags == 3) return false;
  }
  // Collinear points only (every cross product 0) are not convex. For example the square (0,0),
  // (1,0), (1,1), (0,1) has every cross product at 1, so it is convex.
  return Flags != 0;
}

bool TZelCanvas::ConvexHull(std::vector<TPointF>& P) {
  // Three points are returned as they are, and fewer than three give false.
  if (P.size() == 3) return true;
  if (P.size() < 3) return false;
  std::size_t PivotIndex = 0;
  // The pivot is the point with the lowest Y, taking the rightmost X on a tie. It is removed by
  // moving the last point into its place.
  for (std::size_t i = 1; i < P.size(); ++i)
    if (P[i].Y < P[PivotIndex].Y || (P[i].Y == P[PivotIndex].Y && P[i].X > P[PivotIndex].X))
      PivotIndex = i;
  TPointF Pivot = P[PivotIndex];
  P[PivotIndex] = P.back();
  P.pop_back();
  auto Key = [&](const TPointF& Q) {
    double D = std::hypot(double(Pivot.X) - Q.X, double(Pivot.Y) - Q.Y);
    // The key is the negated cosine of the direction from the pivot. With the pivot at (0, 0), the
    // point (1, 1) has key -0.707, so points to the right sort first. A point on top of the pivot
    // has key 0.
    return D == 0 ? 0.0 : (double(Pivot.X) - Q.X) / D;
  };
  std::stable_sort(P.begin(), P.end(),
                   [&](const TPointF& A, const TPointF& B) { return Key(A) < Key(B); });
  std::size_t i = 1;
  while (i < P.size()) {
    const TPointF& Q = P[i];
    const TPointF& Prev = P[i - 1];
    const TPointF& Next = i + 1 < P.size() ? P[i + 1] : Pivot;
    double Cross = (double(Prev.X) - Q.X) * (double(Next.Y) - Q.Y) -
                   (double(Next.X) - Q.X) * (double(Prev.Y) - Q.Y);
    // A point that does not make a strict negative turn between its neighbours is erased. The walk
    // then steps back one to check the previous point again. The last point's next neighbour is
    // the pivot.
    if (Cross < 0) {
      ++i;
    } else {
      P.erase(P.begin() + static_cast<std::ptrdiff_t>(i));
      if (i > 1) --i;
    }
  }
  // The pivot ends up as the last point of the hull.
  P.push_back(Pivot);
  return true;
}

void TZelCanvas::CalcArcAngles(int Left, int Top, int Right, int Bottom, int StartX, int StartY,
                               int EndX, int EndY, double& StartAngle, double& EndAngle) {
  double CX = (double(Left) + Right) / 2, CY = (double(Top) + Bottom) / 2;
  auto AngleOf = [&](int X, int Y) {
    double A = std::atan2(CY - Y, X - CX);
    // Angles are in degrees from 0 up to 360. With the centre at (50, 50), the point (50, 0) gives
    // 90 and the point (50, 100) gives -90 + 360 = 270.
    if (A < 0) A += 2 * M_PI;
    return A / PiStep;
  };
  StartAngle = AngleOf(StartX, StartY);
  EndAngle = AngleOf(EndX, EndY);
}

void TZelCanvas::PrepareGradient(TCustomZelGradient* G, TGradient& Target) {
  // A null gradient leaves Target as it was.
  if (G) G->PrepareGradient(Target);
}

TPathData* TZelCanvas::DonutPath(const TRectF& R, double StartAngle, double EndAngle,
                                 double HolePercent, float PenWidth) {
  // The path is allocated here and returned to the caller.
  auto* Path = new TPathData();
  TPointF C = R.CenterPoint();
  // Without a hole the path starts at the centre, making a pie slice.
  if (HolePercent == 0) Path->MoveTo(C);
  // The radius is shrunk by the pen width so that the stroke stays inside R. A width of 100 with
  // pen 2 gives a radius of 49.
  TPointF Radius{(R.Width() - PenWidth) / 2, (R.Height() - PenWidth) / 2};
  float Sweep = float(EndAngle - StartAngle);
  Path->AddArc(C, Radius, float(360 - EndAngle), Sweep);
  if (HolePercent != 0) {
    float K = float(HolePercent * 0.01);
    // The inner arc runs back over the same sweep at HolePercent of the radius. A hole of 50 gives
    // 24.5.
    Path->AddArc(C, Radius * K, float(360 - StartAngle), -Sweep);
  } else {
    Path->LineTo(C);
  }
  Path->ClosePath();
  return Path;
}

}  // namespace zel
