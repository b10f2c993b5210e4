/*
 * A 3D chart canvas that draws through a platform TCanvas, either straight onto a destination or
 * into an offscreen bitmap that is shown later. InitWindow sets the target, the buffer and the
 * projection mode, and Projection then fixes the centre and zoom. After that, the Calc3D* routines
 * map chart x, y and z into pixels for the solids (planes, cubes, pyramids, cones, pies), which
 * all end in the 2D primitives. Those primitives fill with the brush, stroke with the pen, and
 * reset the brush kind to solid after each fill. ShowImage closes the bitmap's scene and copies it
 * to the destination, while ReDrawBitmap and RenderToBitmap reuse a clean picture.
 */
#include "zelgraph/canvas/PlatformCanvas.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Bitmap.h"
#include "platform/Math.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/canvas/Gradient.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/canvas/Shadow.h"
#include "zelgraph/canvas/View3D.h"
#include "zelgraph/html/Html.h"
#include "zelgraph/canvas/CanvasScopes.h"

namespace zel {

namespace {
// Degrees to radians.
constexpr double PiStep = M_PI / 180.0;

// The grey of a colour's mean channel, as opaque as the colour itself.
TAlphaColor GreyOf(TAlphaColor C) {
  // Integer mean, truncated; for example, (255, 0, 0) gives 85 in each channel.
  int M = (RedOf(C) + GreenOf(C) + BlueOf(C)) / 3;
  return MakeColor(Byte(M), Byte(M), Byte(M), AlphaOf(C));
}
}  // namespace

// The class reference carries a factory, so that a panel can create its canvas from the
// render-class registry (the owner is not used: a canvas belongs to the panel that made it).
const TClass* TZelCanvas3D::StaticClass() {
  // Built once as a function-local static; the factory ignores the owner it is passed.
  static const TClass C{"TZelCanvas3D", TCanvas3D::StaticClass(),
                        [](TComponent*) -> TObject* { return Create<TZelCanvas3D>(); }, {}};
  return &C;
}

// Starts dirty, so the first paint draws rather than reusing a picture.
TZelCanvas3D::TZelCanvas3D() {
  FFontZoom = 100;
  IZoomText = true;
  FBufferedDisplay = true;
  FDirty = true;
}

TZelCanvas3D::~TZelCanvas3D() { DeleteBitmap(); }

// Marking the canvas dirty and repainting keeps a buffered picture made in the other mode from
// being reused.
void TZelCanvas3D::SetMonochrome(bool Value) {
  if (FMonochrome == Value) return;
  FMonochrome = Value;
  FDirty = true;
  if (F3DOptions) F3DOptions->Repaint();
}

// With no bitmap, only the flag changes. Turning buffering on targets the bitmap's canvas. Turning
// it off frees the bitmap unless IKeepBitmap is set, and marks the canvas dirty either way.
void TZelCanvas3D::SetUseBuffer(bool Value) {
  if (FBufferedDisplay == Value) return;
  FBufferedDisplay = Value;
  if (!FBitmap) return;
  if (Value) {
    SetCanvas(FBitmap->GetCanvas());
  } else {
    if (!IKeepBitmap) DeleteBitmap();
    FDirty = true;
  }
}

// Before the bitmap is freed, every reference to its canvas is dropped: the current canvas, saved
// clip states, the open scene and cached layouts. This way none of them is left pointing at a
// freed canvas.
void TZelCanvas3D::DeleteBitmap() {
  if (!FBitmap) return;
  TCanvas* C = FBitmap->GetCanvas();
  if (FCanvas == C) FCanvas = nullptr;
  std::erase_if(IClipStates, [C](const auto& S) { return S.first == C; });
  if (ISceneOpen == C) ISceneOpen = nullptr;
  IForgetLayouts(C);
  FreeAndNil(FBitmap);
}

bool TZelCanvas3D::PenVisible() {
  return FPen->GetVisible() && FPen->GetStyle() != TPenStyle::psClear;
}

// --- 2D primitives ---

void TZelCanvas3D::FillRect(const TRectF& R) {
  // Fills even when the brush kind is None, unlike Rectangle. The brush kind becomes Solid
  // afterwards, whatever it was before.
  if (!FCanvas) return;
  PrepareBrush();
  FCanvas->FillRect(R, 0, 0, AllCorners, Opacity());
  FBrush->SetKind(TBrushKind::Solid);
}

void TZelCanvas3D::EraseBackground(const TRectF& R) { FillRect(R); }

// The fill comes first, so the outline lies on top of it. Each part is skipped on its own: the
// fill when the brush kind is None, the outline when the pen is hidden or clear.
void TZelCanvas3D::Rectangle(float X0, float Y0, float X1, float Y1) {
  if (!FCanvas) return;
  TRectF R(X0, Y0, X1, Y1);
  if (FBrush->GetKind() != TBrushKind::None) {
    PrepareBrush();
    FCanvas->FillRect(R, 0, 0, AllCorners, Opacity());
    FBrush->SetKind(TBrushKind::Solid);
  }
  if (PenVisible()) FCanvas->DrawRect(R, 0, 0, AllCorners, Opacity());
}

void TZelCanvas3D::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  if (!FCanvas) return;
  TRectF R{float(X1), float(Y1), float(X2), float(Y2)};
  // Corner radii are half the given sizes, divided as integers; for example, X3 = 9 gives 4.
  float RX = float(X3 / 2), RY = float(Y3 / 2);
  if (FBrush->GetKind() != TBrushKind::None) {
    PrepareBrush();
    FCanvas->FillRect(R, RX, RY, AllCorners, Opacity());
    FBrush->SetKind(TBrushKind::Solid);
  }
  if (PenVisible()) FCanvas->DrawRect(R, RX, RY, AllCorners, Opacity());
}

void TZelCanvas3D::Ellipse(float X1, float Y1, float X2, float Y2) {
  if (!FCanvas) return;
  TRectF R(X1, Y1, X2, Y2);
  if (FBrush->GetKind() != TBrushKind::None) {
    PrepareBrush();
    FCanvas->FillEllipse(R, Opacity());
    FBrush->SetKind(TBrushKind::Solid);
  }
  if (PenVisible()) FCanvas->DrawEllipse(R, Opacity());
}

void TZelCanvas3D::MoveTo(float X, float Y) {
  FX = X;
  FY = Y;
}

// The current position moves even when there is no canvas to draw on.
void TZelCanvas3D::LineTo(float X, float Y) {
  if (FCanvas) FCanvas->DrawLine({FX, FY}, {X, Y}, Opacity());
  FX = X;
  FY = Y;
}

void TZelCanvas3D::FastLineTo(int X, int Y) { LineTo(float(X), float(Y)); }

void TZelCanvas3D::Polyline(const TPointF* P, int High) {
  // One call for the whole line: the platform merges points of one pixel column.
  if (!FCanvas || !P || High < 0) return;
  // High is the index of the last point, so High + 1 points are drawn; a negative High draws
  // nothing.
  FCanvas->DrawPolyline(P, std::size_t(High) + 1, Opacity());
}

// Each of these three asks the platform about the current opacity and is false with no canvas.
bool TZelCanvas3D::MergesPolylineColumns() const { return FCanvas && FCanvas->MergesPolylines(Opacity()); }

bool TZelCanvas3D::ReplacesPixels() const { return FCanvas && FCanvas->ReplacesPixels(Opacity()); }

bool TZelCanvas3D::MergesColumnStrokes() const { return FCanvas && FCanvas->MergesColumnStrokes(Opacity()); }

void TZelCanvas3D::Polygon(const TPointF* P, int High) {
  if (!FCanvas || !P || High < 0) return;
  TPolygon Points(P, P + High + 1);
  // PrepareBrush runs before the kind test here, unlike Rectangle and Ellipse.
  PrepareBrush();
  if (FBrush->GetKind() != TBrushKind::None) {
    FCanvas->FillPolygon(Points, Opacity());
    FBrush->SetKind(TBrushKind::Solid);
  }
  if (PenVisible()) FCanvas->DrawPolygon(Points, Opacity());
}

// Does not check FCanvas; its callers in this document check it first.
void TZelCanvas3D::FillAndStroke(const TPathData& Path) {
  if (FBrush->GetKind() != TBrushKind::None) {
    PrepareBrush();
    FCanvas->FillPath(Path, Opacity());
    FBrush->SetKind(TBrushKind::Solid);
  }
  if (PenVisible()) FCanvas->DrawPath(Path, Opacity());
}

void TZelCanvas3D::Arc(int Left, int Top, int Right, int Bottom, int StartX, int StartY, int EndX,
                       int EndY) {
  // Nothing is drawn with a hidden or clear pen, since an arc has no fill.
  if (!FCanvas || !PenVisible()) return;
  double S, E;
  CalcArcAngles(Left, Top, Right, Bottom, StartX, StartY, EndX, EndY, S, E);
  TPointF C{float((double(Left) + Right) / 2), float((double(Top) + Bottom) / 2)};
  TPointF Radius{float((double(Right) - Left) / 2), float((double(Bottom) - Top) / 2)};
  // A rectangle given top-to-bottom flips the start and the sweep, which turns the arc the other
  // way on screen.
  if (Top < Bottom)
    FCanvas->DrawArc(C, Radius, float(-S), float(S - E), Opacity());
  else
    FCanvas->DrawArc(C, Radius, float(S), float(E - S), Opacity());
}

void TZelCanvas3D::Donut(const TRectF& R, double StartAngle, double EndAngle,
                         double HolePercent) {
  if (!FCanvas) return;
  // The stroke thickness goes to DonutPath only when the pen will draw; otherwise it is 0.
  float T = PenVisible() ? FCanvas->GetStrokeThickness() : 0;
  // HolePercent arrives as a fraction and is turned back into a percentage for DonutPath.
  std::unique_ptr<TPathData> Path(DonutPath(R, StartAngle, EndAngle, HolePercent * 100, T));
  FillAndStroke(*Path);
}

void TZelCanvas3D::Donut(int XCenter, int YCenter, int XRadius, int YRadius, double StartAngle,
                         double EndAngle, double HolePercent) {
  TRectF R(float(XCenter - XRadius), float(YCenter - YRadius), float(XCenter + XRadius),
           float(YCenter + YRadius));
  // Radians become degrees and a percentage becomes a fraction; for example, 50 becomes 0.5, which
  // the other overload multiplies back to 50.
  Donut(R, StartAngle * 180 / M_PI, EndAngle * 180 / M_PI, HolePercent * 0.01);
}

void TZelCanvas3D::Pie(const TRectF& R, double StartAngle, double EndAngle) {
  Donut(R, StartAngle, EndAngle, 0.0);
}

void TZelCanvas3D::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  float S, E;
  CalcPieAngles(X1, Y1, X2, Y2, X3, Y3, X4, Y4, S, E);
  Pie(TRectF(float(X1), float(Y1), float(X2), float(Y2)), S, E);
}

void TZelCanvas3D::CalcPieAngles(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4,
                                 float& StartAngle, float& EndAngle) {
  // Angles run counterclockwise from +x, with screen y flipped, within 0..360. For example, centre
  // (50, 50) and point (50, 0) give atan2(50, 0) = 90 degrees.
  float CX = X1 + (X2 - X1) / 2.0f, CY = Y1 + (Y2 - Y1) / 2.0f;
  auto AngleOf = [&](int X, int Y) {
    float A = std::atan2(CY - float(Y), float(X) - CX);
    if (A < 0) A += float(2 * M_PI);
    return A * float(180 / M_PI);
  };
  StartAngle = AngleOf(X3, Y3);
  EndAngle = AngleOf(X4, Y4);
  // A start of 360 becomes 0 and an end of 0 becomes 360, so a slice ending on the +x axis runs to
  // the full turn.
  if (StartAngle == 360) StartAngle = 0;
  if (EndAngle == 0) EndAngle = 360;
}

void TZelCanvas3D::Draw(int X, int Y, TBitmap* Bitmap) {
  if (!FCanvas || !Bitmap || Bitmap->IsEmpty()) return;
  float W = float(Bitmap->GetWidth()), H = float(Bitmap->GetHeight());
  // The last argument is true only when the stretch quality is low.
  FCanvas->DrawBitmap(Bitmap, TRectF(0, 0, W, H), TRectF(float(X), float(Y), X + W, Y + H),
                      Opacity(), FStretchQuality == TCanvasStretchQuality::sqLow);
}

void TZelCanvas3D::StretchDraw(const TRectF& R, TBitmap* Bitmap) {
  if (!FCanvas || !Bitmap || Bitmap->IsEmpty()) return;
  FCanvas->DrawBitmap(Bitmap, TRectF(0, 0, float(Bitmap->GetWidth()), float(Bitmap->GetHeight())),
                      R, Opacity(), FStretchQuality == TCanvasStretchQuality::sqLow);
}

void TZelCanvas3D::GradientFill(const TRectF& R, TAlphaColor StartColor, TAlphaColor EndColor,
                                TGradientDirection Direction, int, int RadialX, int RadialY) {
  if (!FCanvas) return;
  TBrush* Fill = FCanvas->GetFill();
  TGradient* G = Fill->GetGradient();
  // The fill runs in the direction asked for, whatever the previous fill left.
  TPointF Start, Stop;
  bool Reversed = false;
  // GradientDirectionLine gives the line's ends and whether the two colours must swap to keep the
  // asked direction.
  GradientDirectionLine(Direction, Start, Stop, Reversed);
  G->SetColor(Reversed ? EndColor : StartColor);
  G->SetColor1(Reversed ? StartColor : EndColor);
  if (Direction == TGradientDirection::gdRadial) {
    // The centre moves by the offsets and turns about the middle of the rectangle.
    TRadialTransform T = G->GetRadialTransform();
    T.RotationCenter = TRadialTransform().RotationCenter;
    // Offsets are percentages of the rectangle; for example, RadialX = 20 moves the centre by 0.2.
    T.Position = {float(RadialX) * 0.01f, float(RadialY) * 0.01f};
    G->SetRadialTransform(T);
    G->SetStyle(TGradientStyle::Radial);
  } else {
    G->SetStartPosition(Start);
    G->SetStopPosition(Stop);
    G->SetStyle(TGradientStyle::Linear);
  }
  Fill->SetKind(TBrushKind::Gradient);
  // Drawn at full opacity whatever Opacity() returns, then the fill goes back to solid.
  FCanvas->FillRect(R, 0, 0, AllCorners, 1);
  Fill->SetKind(TBrushKind::Solid);
}

void TZelCanvas3D::GradientFill(TZelGradient* G, const TRectF& R) {
  if (!G || !FCanvas) return;
  // The angle is the gradient's own: a fill without one does not inherit the last fill's.
  TRadialTransform T = FCanvas->GetFill()->GetGradient()->GetRadialTransform();
  T.RotationAngle = float(G->GetAngle());
  FCanvas->GetFill()->GetGradient()->SetRadialTransform(T);
  TAlphaColor Start = G->GetStartColor(), Mid = G->GetMidColor(), End = G->GetEndColor();
  if (FMonochrome) {
    Start = GreyOf(Start);
    // A middle colour of 0 means none, and it stays 0 in monochrome so the checks below still see
    // no middle colour.
    Mid = Mid ? GreyOf(Mid) : 0;
    End = GreyOf(End);
  }
  using enum TGradientDirection;
  TGradientDirection D = G->GetDirection();
  // A middle colour splits the rectangle across the direction; both halves are filled top to
  // bottom or left to right, so a reversed direction swaps which end shows the start colour.
  const bool Reversed = D == gdBottomTop || D == gdRightLeft;
  // Example: gdBottomTop with a middle colour fills the top half from End to Mid and the bottom
  // half from Mid to Start.
  const TAlphaColor First = Reversed ? End : Start, Last = Reversed ? Start : End;
  if (D == gdRadial) {
    GradientFill(R, Start, End, D, G->GetBalance(), G->GetRadialX(), G->GetRadialY());
  } else if (Mid != 0 && (D == gdTopBottom || D == gdBottomTop)) {
    float MY = (R.Top + R.Bottom) / 2;
    GradientFill(TRectF(R.Left, R.Top, R.Right, MY), First, Mid, gdTopBottom, 50, 0, 0);
    GradientFill(TRectF(R.Left, MY, R.Right, R.Bottom), Mid, Last, gdTopBottom, 50, 0, 0);
  } else if (Mid != 0 && (D == gdLeftRight || D == gdRightLeft)) {
    float MX = (R.Left + R.Right) / 2;
    GradientFill(TRectF(R.Left, R.Top, MX, R.Bottom), First, Mid, gdLeftRight, 50, 0, 0);
    GradientFill(TRectF(MX, R.Top, R.Right, R.Bottom), Mid, Last, gdLeftRight, 50, 0, 0);
  } else if (Mid != 0 && D != gdDiagonalUp && D != gdDiagonalDown) {
    GradientFill(R, Start, End, D, 50, 0, 0);
  } else {
    // Diagonals, and gradients with no middle colour, keep the gradient's own balance.
    GradientFill(R, Start, End, D, G->GetBalance(), 0, 0);
  }
}

void TZelCanvas3D::ClipRectangle(const TRectF& R) { ClipCanvas(FCanvas, R); }

void TZelCanvas3D::UnClipRectangle() { UnClipCanvas(FCanvas); }

// Clip states form a stack: each clip pushes its canvas and the saved state, so clip and unclip
// calls must pair in order.
void TZelCanvas3D::ClipCanvas(TCanvas* Canvas, const TRectF& R) {
  if (!Canvas) return;
  IClipStates.emplace_back(Canvas, Canvas->SaveState());
  Canvas->IntersectClipRect(R);
}

void TZelCanvas3D::UnClipCanvas(TCanvas* Canvas) {
  if (IClipStates.empty()) return;
  auto [C, S] = IClipStates.back();
  IClipStates.pop_back();
  // The popped state is restored only if it belongs to the canvas given; otherwise it is just
  // dropped.
  if (C == Canvas && Canvas) Canvas->RestoreState(S);
}

TAlphaColor TZelCanvas3D::GetPixel(int X, int Y) {
  // Points outside the bitmap, or no bitmap at all, read as 0xFFFFFFFF.
  if (!FBitmap || X < 0 || Y < 0 || X >= FBitmap->GetWidth() || Y >= FBitmap->GetHeight())
    return 0xFFFFFFFF;
  return FBitmap->GetPixel(X, Y);
}

void TZelCanvas3D::SetPixel(int X, int Y, TAlphaColor Color) {
  // Points outside the bitmap are ignored.
  if (!FBitmap || X < 0 || Y < 0 || X >= FBitmap->GetWidth() || Y >= FBitmap->GetHeight())
    return;
  FBitmap->SetPixel(X, Y, Color);
}

// --- text ---

void TZelCanvas3D::TextOut(float X, float Y, const String& Text) {
  // Level text is placed on whole pixels.
  DirectTextOut(float(Round(X)), float(Round(Y)), Text);
}

void TZelCanvas3D::DirectTextOut(float X, float Y, const String& Text, bool Exact) {
  if (!FCanvas) return;
  TZelBrush* FontBrush = FFont->GetBrush();
  // The base TBrush copy puts the font brush's colour and kind onto the canvas fill.
  FCanvas->GetFill()->TBrush::Assign(FontBrush);
  // The shadow uses factor 1 and the emboss -1, which offsets the emboss the opposite way. Both
  // may shift X and Y for the main text.
  if (TZelShadow* S = FFont->ExistingShadow()) DoFontShadow(S, 1, X, Y, Text, Exact);
  if (TZelEmboss* E = FFont->ExistingEmboss()) DoFontShadow(E, -1, X, Y, Text, Exact);
  if (FontBrush->HasGradient()) {
    PrepareGradient(FontBrush->GetGradient(), *FCanvas->GetFill()->GetGradient());
    FCanvas->GetFill()->SetKind(TBrushKind::Gradient);
  }
  InternalTextOut(X, Y, Text, true, Exact);
}

// For a negative size, the shadow stays at the point and the text moves. With F = 1 and H = -3,
// the shadow is at X and the text at X + 3. With H = 3, the shadow is at X + 3 and the text stays.
// For an emboss (F = -1) with H = 3, the copy is at X - 3.
void TZelCanvas3D::DoFontShadow(TZelShadow* S, int F, float& X, float& Y, const String& Text, bool Exact) {
  if (!S || !S->GetVisible()) return;
  int H = S->GetHorizSize(), V = S->GetVertSize();
  if (H == 0 && V == 0) return;
  float CX, CY;
  if (H < 0) {
    CX = X;
    X -= float(F * H);
  } else {
    CX = X + float(F * H);
  }
  if (V < 0) {
    CY = Y;
    Y -= float(F * V);
  } else {
    CY = Y + float(F * V);
  }
  TBlendingScope Blending(this, ZelZeroRectF, std::int8_t(S->GetTransparency()),
                          S->GetTransparency() != 0);
  TBrush* Fill = FCanvas->GetFill();
  // The fill's colour and kind come back on every exit, including a throw from the text drawing.
  TRestoreOnExit RestoreFill([Fill, Old = Fill->GetColor(), OldKind = Fill->GetKind()] {
    Fill->SetColor(Old);
    Fill->SetKind(OldKind);
  });
  Fill->SetKind(TBrushKind::Solid);
  Fill->SetColor(S->GetColor());
  InternalTextOut(CX, CY, Text, false, Exact);
}

void TZelCanvas3D::InternalTextOut(float X, float Y, const String& Text, bool WithOutline, bool Exact) {
  // Level text keeps to whole pixels: X and Y come whole, and so are its measures (centred, its
  // left edge is floor(X - w / 2 + 0.5)). Exact text (turned) lies where its measure puts it, to
  // the fraction of a pixel.
  int A = GetTextAlign();
  // A value above 7 carries a bit (8) that lifts the text by its height. That bit is then removed,
  // leaving the horizontal alignment.
  if (A > 7) {
    Y -= Exact ? TextSize(Text).Y : float(TextHeight(Text));
    A -= 8;
  }
  if (A == ZelTextAlignCenter)
    X = Exact ? X - TextSize(Text).X / 2 : std::floor(X - float(TextWidth(Text)) / 2 + 0.5f);
  else if (A == ZelTextAlignRight)
    X -= Exact ? TextSize(Text).X : float(TextWidth(Text));
  std::unique_ptr<TPathData> Path;
  TZelHiddenPen* OutLine = FFont->ExistingOutLine();
  bool OutLineVisible = OutLine && OutLine->GetVisible();
  // An outline path is built only for a gradient or a visible outline. If TextToPath fails, there
  // is no path, and so no outline.
  if (WithOutline && (FFont->GetBrush()->HasGradient() || OutLineVisible)) {
    Path = std::make_unique<TPathData>();
    if (!FCanvas->TextToPath(*Path, TRectF(0, 0, 10000, 10000), Text, false, TTextAlign::Leading,
                             TTextAlign::Leading))
      Path.reset();
  }
  // The text is drawn first and the outline stroked on top. The path was laid out at the origin,
  // so it is moved to X, Y.
  ICachedLayout(X, Y, Text)->RenderLayout(FCanvas);
  if (WithOutline && OutLineVisible && Path) {
    AssignVisiblePenColor(OutLine, OutLine->GetColor());
    Path->Translate(X, Y);
    FCanvas->DrawPath(*Path, Opacity());
  }
}

void TZelCanvas3D::RotateLabel(float X, float Y, const String& Text, double Angle, bool) {
  // A zero or non-finite angle, or no canvas, falls back to level text.
  if (Angle == 0 || !FCanvas || !std::isfinite(Angle)) {
    TextOut(X, Y, Text);
    return;
  }
  TPointF C = IUseTextCenter ? ITextCenter : TPointF(X, Y);
  TMatrix M0 = FCanvas->GetMatrix();
  // The rotation runs about the stored text centre when IUseTextCenter is set, otherwise about the
  // point. It is composed before the current matrix, and that matrix comes back on exit.
  TMatrix M = TMatrix::CreateTranslation(-C.X, -C.Y) *
              TMatrix::CreateRotation(float(-Angle * PiStep)) *
              TMatrix::CreateTranslation(C.X, C.Y) * M0;
  TCanvas* Canvas = FCanvas;
  Canvas->SetMatrix(M);
  TRestoreOnExit RestoreMatrix([Canvas, M0] { Canvas->SetMatrix(M0); });
  DirectTextOut(X, Y, Text, true);
}

void TZelCanvas3D::SmoothShadow(TZelShadow* Shadow, const TRectF& R, bool IsEllipse,
                                int RoundSize, const TPointF* Points, int High, int Hole,
                                double StartAngle, double EndAngle) {
  if (!FCanvas || !Shadow) return;
  std::unique_ptr<TPathData> Path;
  // The shape is chosen in order: the given points; a rounded rectangle (radius RoundSize, or 4)
  // for any non-ellipse; a donut for a hole or partial sweep; otherwise a full ellipse.
  if (Points && High >= 0) {
    Path = PointsPath(Points, High, true);
  } else if (RoundSize != 0 || !IsEllipse) {
    Path = std::make_unique<TPathData>();
    float Radius = RoundSize != 0 ? float(RoundSize) : 4.0f;
    Path->AddRectangle(R, Radius, Radius);
  } else if (Hole > 0 || EndAngle - StartAngle != 360) {
    Path.reset(DonutPath(R, StartAngle, EndAngle, Hole, 0));
  } else {
    Path = std::make_unique<TPathData>();
    Path->AddEllipse(R);
  }
  TBrush* Fill = FCanvas->GetFill();
  TGradientPoints& Stops = Fill->GetGradient()->GetPoints();
  // The fill gradient's stops are replaced: colour 0 at the start, then the shadow colour from 0.1
  // to the end.
  Stops.Clear();
  Stops.Add(0, 0);
  Stops.Add(Shadow->GetColor(), 0.1f);
  Stops.Add(Shadow->GetColor(), 1.0f);
  Fill->SetKind(TBrushKind::Gradient);
  FCanvas->FillPath(*Path, Opacity());
  Fill->SetKind(TBrushKind::Solid);
}

// --- projection and window cycle ---

TRectF TZelCanvas3D::InitWindow(TCanvas* DestCanvas, TView3DOptions* Options,
                                TAlphaColor BackColor, bool Is3D, const TRectF& UserRect) {
  // Reads font zoom and text zoom from the options. The projection below starts flat and unzoomed,
  // and is fixed later by Projection.
  FBounds = UserRect;
  F3DOptions = Options;
  if (Options) {
    FFontZoom = Options->GetFontZoom();
    IZoomText = Options->GetZoomText() != TCanvasZoomText::ztNo;
  }
  FIs3D = Is3D;
  FIsOrthogonal = false;
  IZoomFactor = 1;
  if (Is3D) {
    if (Options) {
      FIsOrthogonal = Options->GetOrthogonal();
      if (FIsOrthogonal) {
        double A = Options->GetOrthoAngle();
        // Angles above 90 mirror the x shear; for example, 120 becomes 60 with IOrthoX = -1.
        // IOrthoY is tan(A), so 45 gives 1, and angles whose cosine is under 0.01 use 1.
        if (A > 90) {
          IOrthoX = -1;
          A = 180 - A;
        } else {
          IOrthoX = 1;
        }
        double C = std::cos(A * PiStep);
        IOrthoY = C < 0.01 ? 1 : std::sin(A * PiStep) / C;
      }
    }
    CalcTrigValues();
  }
  TRectF Result = UserRect;
  if (GetUseBuffer()) {
    // A window with no area (or a bad rectangle) makes an empty picture: drawing does nothing.
    int W = std::max(0, Round(UserRect.Width())), H = std::max(0, Round(UserRect.Height()));
    float Scale = DestCanvas ? DestCanvas->GetScale() : 1;
    if (!(Scale > 0) || !std::isfinite(Scale)) Scale = 1;
    // The picture covers the destination's device pixels (a fractional scale rounds up, so
    // that no device pixel at the edge is left out), and follows the destination's scale: a
    // window moved to a screen of another ratio draws at that ratio.
    const int BW = ScaledPixels(float(W), Scale), BH = ScaledPixels(float(H), Scale);
    if (!FBitmap) FBitmap = new TBitmap();
    ZelSetBitmapSize(FBitmap, BW, BH);
    FBitmap->SetBitmapScale(Scale);
    SetCanvas(FBitmap->GetCanvas());
    // A scene already open on the bitmap's canvas is ended first, so BeginScene is never nested.
    if (ISceneOpen == FCanvas) FCanvas->EndScene();
    FCanvas->BeginScene();
    ISceneOpen = FCanvas;
    // A back colour that lets what is behind show through is laid on a clear picture, not on
    // the last paint (which it would darken paint after paint).
    if (AlphaOf(BackColor) == 0)
      FBitmap->Clear(BackColor);
    else if (AlphaOf(BackColor) != 0xFF)
      FBitmap->Clear(TAlphaColors::Null);
    // Drawing into the bitmap uses its own origin, so the caller gets the window's size at (0, 0).
    Result = TRectF(0, 0, float(W), float(H));
  } else {
    SetCanvas(DestCanvas);
  }
  SetBackMode(TCanvasBackMode::cbmOpaque);
  return Result;
}

void TZelCanvas3D::CalcTrigValues() {
  // Orthogonal views use IOrthoX and IOrthoY instead of these values.
  if (FIsOrthogonal) return;
  double E = 0, R = 0, T = 0;
  if (F3DOptions) {
    E = -F3DOptions->GetElevationFloat();
    R = -F3DOptions->GetRotationFloat();
    // Tilt is rounded to whole degrees. IHasTilt then tells Calc3DPos whether the in-plane turn is
    // needed.
    T = Round(F3DOptions->GetTiltFloat());
  }
  // Perspective is cleared here and set again by CalcPerspective in Projection, so Projection must
  // follow InitWindow.
  IHasPerspec = false;
  IZoomPerspec = 0;
  s1 = std::sin(E * PiStep);
  c1 = std::cos(E * PiStep);
  s2 = std::sin(R * PiStep);
  c2 = std::cos(R * PiStep);
  s3 = std::sin(T * PiStep);
  c3 = std::cos(T * PiStep);
  IHasTilt = T != 0;
  c2s3 = c2 * s3;
  // Both products are floored at 1e-5, which keeps them positive and never zero.
  c2c3 = std::max(1e-5, c2 * c3);
  tempXX = std::max(1e-5, s1 * s2 * s3 + c1 * c3);
  tempYX = c3 * s1 * s2 - c1 * s3;
  tempXZ = c1 * s2 * s3 - c3 * s1;
  tempYZ = c1 * c3 * s2 + s1 * s3;
}

void TZelCanvas3D::Projection(int MaxDepth, const TRectF&, const TRectF& R) {
  // The centre is the rounded middle of R plus the rotation centre. The depth centre is half of
  // MaxDepth, and the first rectangle is not used.
  FXCenter = Round((double(R.Left) + R.Right) / 2) + Round(RotationCenter.X);
  FYCenter = Round((double(R.Top) + R.Bottom) / 2) + Round(RotationCenter.Y);
  FZCenter = Round(MaxDepth * 0.5 + RotationCenter.Z);
  XCenterOffset = FXCenter;
  YCenterOffset = FYCenter;
  if (!F3DOptions) return;
  XCenterOffset += F3DOptions->GetHorizOffset();
  YCenterOffset += F3DOptions->GetVertOffset();
  // The zoom percentage becomes a factor only in 3D; for example, 150 gives 1.5.
  if (FIs3D) IZoomFactor = F3DOptions->GetZoomFloat() * 0.01;
  CalcPerspective(R);
}

void TZelCanvas3D::CalcPerspective(const TRectF& R) {
  if (!F3DOptions) return;
  int P = F3DOptions->GetPerspective();
  IHasPerspec = P > 0;
  if (IHasPerspec)
    IZoomPerspec = IZoomFactor * P / 120.0 / std::max(1.0, double(R.Right) - R.Left);
}

// In 3D, the point is turned about the vertical axis (c2, s2), then by elevation (c1, s1), then by
// tilt in the screen plane (c3, s3). It is then scaled by F, which shrinks far points when
// perspective is on. The orthogonal view shears by Z; a flat view only zooms.
void TZelCanvas3D::Calc3DPoint(TPointF& P, float X, float Y, float Z) {
  const double Zf = IZoomFactor;
  if (FIsOrthogonal) {
    P.X = float(Zf * (X - FXCenter + IOrthoX * Z) + XCenterOffset);
    P.Y = float(Zf * (Y - FYCenter - IOrthoY * Z) + YCenterOffset);
  } else if (FIs3D) {
    float DX = X - float(FXCenter), DY = Y - float(FYCenter), DZ = Z - float(FZCenter);
    float X1 = float(DX * c2 + DZ * s2);
    float Z1 = float(DZ * c2 - DX * s2);
    float Y1 = float(DY * c1 - Z1 * s1);
    float F = IHasPerspec ? float(Zf / (IZoomPerspec * (Z1 * c1 + DY * s1) + 1)) : float(Zf);
    P.X = float((X1 * c3 - Y1 * s3) * F + XCenterOffset);
    P.Y = float((Y1 * c3 + X1 * s3) * F + YCenterOffset);
  } else {
    P.X = float(Zf * (X - FXCenter) + XCenterOffset);
    P.Y = float(Zf * (Y - FYCenter) + YCenterOffset);
  }
}

// Integer form of Calc3DPoint, nearest-rounded and clamped. In a view that is neither orthogonal
// nor 3D, it leaves X and Y as given.
void TZelCanvas3D::Calc3DPos(int& X, int& Y, int Z) {
  // Projected pixels keep to the pixel limit, as mapped ones do.
  const double Zf = IZoomFactor;
  if (FIsOrthogonal) {
    if (Z == 0) {
      X = ZelClampPixel(std::nearbyint(Zf * (double(X) - FXCenter)) + XCenterOffset);
      Y = ZelClampPixel(std::nearbyint(Zf * (double(Y) - FYCenter)) + YCenterOffset);
    } else {
      X = ZelClampPixel(std::nearbyint(Zf * (double(X) - FXCenter + IOrthoX * Z)) + XCenterOffset);
      Y = ZelClampPixel(std::nearbyint(Zf * (double(Y) - FYCenter - IOrthoY * Z)) + YCenterOffset);
    }
  } else if (FIs3D) {
    const double DX = double(X) - FXCenter, DY = double(Y) - FYCenter, DZ = double(Z) - FZCenter;
    float X1 = float(DX * c2 + DZ * s2);
    float Z1 = float(DZ * c2 - DX * s2);
    float Y1 = float(DY * c1 - Z1 * s1);
    float F = IHasPerspec ? float(Zf / (IZoomPerspec * (Z1 * c1 + DY * s1) + 1)) : float(Zf);
    if (IHasTilt) {
      X = ZelClampPixel(std::nearbyint((X1 * c3 - Y1 * s3) * F) + XCenterOffset);
      Y = ZelClampPixel(std::nearbyint((Y1 * c3 + X1 * s3) * F) + YCenterOffset);
    } else {
      // With no tilt, c3 = 1 and s3 = 0, so the formula reduces to the plain rotation.
      X = ZelClampPixel(std::nearbyint(double(X1) * F) + XCenterOffset);
      Y = ZelClampPixel(std::nearbyint((DY * c1 - Z1 * s1) * F) + YCenterOffset);
    }
  }
}

void TZelCanvas3D::Calc3DPoint(TPointF& P, int X, int Y, int Z) {
  Calc3DPos(X, Y, Z);
  P = {float(X), float(Y)};
}

void TZelCanvas3D::Calc3DTPoint(TPointF& P, int Z) { Calc3DPoint(P, P.X, P.Y, float(Z)); }

TPointF TZelCanvas3D::Calculate3DPosition(int X, int Y, int Z) {
  Calc3DPos(X, Y, Z);
  return {float(X), float(Y)};
}

TPointF TZelCanvas3D::Calculate3DPosition(float X, float Y, float Z) {
  TPointF P;
  Calc3DPoint(P, X, Y, Z);
  return P;
}

void TZelCanvas3D::Calculate2DPosition(int& X, int& Y, int Z) {
  // A zero or non-finite zoom, or a flat view, leaves X and Y as given.
  if (IZoomFactor == 0 || !std::isfinite(IZoomFactor)) return;
  const double K = 1 / IZoomFactor;
  if (FIsOrthogonal) {
    X = ZelClampPixel(std::nearbyint((double(X) - XCenterOffset) * K - IOrthoX * Z) + FXCenter);
    Y = ZelClampPixel(std::nearbyint((double(Y) - YCenterOffset) * K + IOrthoY * Z) + FYCenter);
    return;
  }
  if (!FIs3D) return;
  // The rotated view: undo the tilt, then solve the rotation and the perspective divisor
  // (linear in dx, dy and the divisor w) for the point at depth Z.
  double U = (double(X) - XCenterOffset) * K, V = (double(Y) - YCenterOffset) * K;
  double A = U * c3 + V * s3, B = V * c3 - U * s3;
  double DZ = double(Z) - FZCenter;
  double P = IHasPerspec ? IZoomPerspec : 0;
  double M[3][3] = {{c2, 0, -A}, {s1 * s2, c1, -B}, {P * c1 * s2, -P * s1, 1}};
  double RHS[3] = {-s2 * DZ, s1 * c2 * DZ, P * c1 * c2 * DZ + 1};
  auto Det = [](double (&Q)[3][3]) {
    return Q[0][0] * (Q[1][1] * Q[2][2] - Q[1][2] * Q[2][1]) -
           Q[0][1] * (Q[1][0] * Q[2][2] - Q[1][2] * Q[2][0]) +
           Q[0][2] * (Q[1][0] * Q[2][1] - Q[1][1] * Q[2][0]);
  };
  // Solved by Cramer's rule. A nearly singular system leaves X and Y unchanged, as does a divisor
  // that is not positive (a point not in front of the eye).
  double D = Det(M);
  if (std::fabs(D) < 1e-9 || !std::isfinite(D)) return;
  double Sol[3];
  for (int Col = 0; Col < 3; ++Col) {
    double Q[3][3];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) Q[r][c] = c == Col ? RHS[r] : M[r][c];
    Sol[Col] = Det(Q) / D;
  }
  if (!(Sol[2] > 0) || !std::isfinite(Sol[0]) || !std::isfinite(Sol[1])) return;
  X = ZelClampPixel(std::nearbyint(Sol[0]) + FXCenter);
  Y = ZelClampPixel(std::nearbyint(Sol[1]) + FYCenter);
}

// EnableRotation restores the 3D flag saved by the last DisableRotation.
void TZelCanvas3D::DisableRotation() {
  FWas3D = FIs3D;
  FIs3D = false;
}

void TZelCanvas3D::EnableRotation() { FIs3D = FWas3D; }

void TZelCanvas3D::ShowImage(TCanvas* DestCanvas, TCanvas* DefaultCanvas, const TRectF& UserRect) {
  // The default canvas comes back on every exit, whether or not there was a picture to show.
  TRestoreOnExit Default([this, DefaultCanvas] { SetCanvas(DefaultCanvas); });
  if (GetUseBuffer() && FBitmap) {
    // The bitmap's scene is closed before its pixels are copied.
    if (ISceneOpen) {
      ISceneOpen->EndScene();
      ISceneOpen = nullptr;
    }
    // The picture counts as shown and the default canvas comes back whatever the transfer does.
    TRestoreOnExit Shown([this] { FDirty = false; });
    if (DestCanvas) {
      const bool Began = DestCanvas->BeginScene();
      // EndScene runs on exit even when BeginScene returned false; the bitmap is drawn only when
      // it returned true.
      TRestoreOnExit EndScene([DestCanvas] { DestCanvas->EndScene(); });
      if (Began) TransferBitmap(Round(UserRect.Left), Round(UserRect.Top), DestCanvas);
    }
  }
}

void TZelCanvas3D::TransferBitmap(int Left, int Top, TCanvas* Canvas) {
  if (!Canvas || !FBitmap || FBitmap->IsEmpty()) return;
  float Scale = Canvas->GetScale();
  if (!(Scale > 0) || !std::isfinite(Scale)) Scale = 1;
  // Device pixel onto device pixel: the size in units is not rounded, which would stretch the
  // picture at a fractional scale.
  float W = float(FBitmap->GetWidth()), H = float(FBitmap->GetHeight());
  // Example: 300 device pixels at scale 1.5 cover 200 units.
  Canvas->DrawBitmap(FBitmap, TRectF(0, 0, W, H),
                     TRectF(float(Left), float(Top), float(Left + W / Scale), float(Top + H / Scale)), 1, true);
}

bool TZelCanvas3D::ReDrawBitmap() {
  // False tells the caller to draw again: the picture is dirty, there is no bitmap, or there is no
  // canvas.
  if (FDirty || !FBitmap || !FCanvas) return false;
  // A picture made at another scale (the window is on a screen of another ratio now) is drawn
  // again.
  if (FBitmap->GetBitmapScale() != FCanvas->GetScale()) return false;
  TransferBitmap(0, 0, FCanvas);
  return true;
}

bool TZelCanvas3D::RenderToBitmap(TBitmap*& Bitmap, const TRectF& R) {
  // Copies only a clean buffered picture at scale 1 whose size matches R exactly at the origin. A
  // null Bitmap is allocated here and belongs to the caller.
  if (FDirty || !FBufferedDisplay || !FBitmap) return false;
  // A picture at the screen's ratio is not one of the chart's size: it is drawn afresh.
  if (FBitmap->GetBitmapScale() != 1) return false;
  if (!(R == TRectF(0, 0, float(FBitmap->GetWidth()), float(FBitmap->GetHeight())))) return false;
  if (!Bitmap) Bitmap = new TBitmap();
  Bitmap->Assign(FBitmap);
  return true;
}

void TZelCanvas3D::ClipCube(const TRectF& R, int MinZ, int MaxZ) {
  if (FIs3D) {
    std::vector<TPointF> Hull = CubeHull(R, MinZ, MaxZ);
    // In 3D, the clip is the projected hull of the box. In 2D, it is the rectangle inset by one
    // pixel at the left, top and bottom.
    ClipPolygon(Hull.data(), int(Hull.size()) - 1, int(Hull.size()), false);
  } else {
    ClipRectangle(TRectF(R.Left + 1, R.Top + 1, R.Right, R.Bottom - 1));
  }
}

void TZelCanvas3D::TextOut3D(int X, int Y, int Z, const String& Text, bool AllowHtml) {
  // Projects first, then draws level text or HTML at the projected point.
  Calc3DPos(X, Y, Z);
  if (AllowHtml)
    HtmlTextOut(this, float(X), float(Y), Text);
  else
    TextOut(float(X), float(Y), Text);
}

void TZelCanvas3D::RotateLabel3D(int X, int Y, int Z, const String& Text, double Angle,
                                 bool AllowHtml) {
  // The label turns about the projected point.
  Calc3DPos(X, Y, Z);
  RotateLabel(X, Y, Text, Angle, AllowHtml);
}

TAlphaColor TZelCanvas3D::GetPixel3D(int X, int Y, int Z) {
  // The pixel is read or written at the projected point, with the same bounds rules as in 2D.
  Calc3DPos(X, Y, Z);
  return GetPixel(X, Y);
}

void TZelCanvas3D::SetPixel3D(int X, int Y, int Z, TAlphaColor Color) {
  Calc3DPos(X, Y, Z);
  SetPixel(X, Y, Color);
}

// --- 3D solids ---

void TZelCanvas3D::Plane3D(const TPointF& A, const TPointF& B, int Z0, int Z1) {
  // A quad from A to B at Z0 and back at Z1, drawn by PolygonFour from IPoints.
  IPoints = {Calculate3DPosition(A.X, A.Y, float(Z0)), Calculate3DPosition(B.X, B.Y, float(Z0)),
             Calculate3DPosition(B.X, B.Y, float(Z1)), Calculate3DPosition(A.X, A.Y, float(Z1))};
  PolygonFour();
}

void TZelCanvas3D::PlaneWithZ(const TPointF& P1, const TPointF& P2, const TPointF& P3,
                              const TPointF& P4, int Z) {
  float FZ = float(Z);
  IPoints = {Calculate3DPosition(P1.X, P1.Y, FZ), Calculate3DPosition(P2.X, P2.Y, FZ),
             Calculate3DPosition(P3.X, P3.Y, FZ), Calculate3DPosition(P4.X, P4.Y, FZ)};
  PolygonFour();
}

void TZelCanvas3D::PlaneFour3D(const TFourPoints& P, int Z0, int Z1) {
  // The first two points lie at Z0 and the last two at Z1.
  IPoints = {Calculate3DPosition(P[0].X, P[0].Y, float(Z0)),
             Calculate3DPosition(P[1].X, P[1].Y, float(Z0)),
             Calculate3DPosition(P[2].X, P[2].Y, float(Z1)),
             Calculate3DPosition(P[3].X, P[3].Y, float(Z1))};
  PolygonFour();
}

void TZelCanvas3D::RectangleWithZ(const TRectF& R, int Z) {
  IPoints = FourPointsFromRect(R, Z);
  PolygonFour();
}

void TZelCanvas3D::RectangleY(float Left, float Top, float Right, int Z0, int Z1) {
  // A flat quad at y = Top, from Left to Right, spanning Z0 to Z1.
  IPoints = {Calculate3DPosition(Left, Top, float(Z0)), Calculate3DPosition(Right, Top, float(Z0)),
             Calculate3DPosition(Right, Top, float(Z1)), Calculate3DPosition(Left, Top, float(Z1))};
  PolygonFour();
}

void TZelCanvas3D::RectangleZ(float Left, float Top, float Bottom, int Z0, int Z1) {
  // A flat quad at x = Left, from Top to Bottom, spanning Z0 to Z1.
  IPoints = {Calculate3DPosition(Left, Top, float(Z0)), Calculate3DPosition(Left, Top, float(Z1)),
             Calculate3DPosition(Left, Bottom, float(Z1)),
             Calculate3DPosition(Left, Bottom, float(Z0))};
  PolygonFour();
}

void TZelCanvas3D::Polygon3D(const TPoint3D* P, int High) {
  // Each vertex is projected, then drawn with the same High.
  if (!P || High < 0) return;
  std::vector<TPointF> Q;
  Q.reserve(std::size_t(High) + 1);
  for (int i = 0; i <= High; ++i) Q.push_back(Calculate3DPosition(P[i]));
  Polygon(Q.data(), High);
}

void TZelCanvas3D::Triangle3D(const std::array<TPoint3D, 3>& P,
                              const std::array<TAlphaColor, 3>& Colors) {
  std::array<TPointF, 3> Q = TrianglePointsTo2D(P);
  // Only the first colour is used, and it stays on the brush afterwards; a brush of kind None
  // keeps its colour.
  if (FBrush->GetKind() != TBrushKind::None) FBrush->SetColor(Colors[0]);
  Polygon(Q.data(), 2);
}

void TZelCanvas3D::TriangleWithZ(const TPointF& P1, const TPointF& P2, const TPointF& P3, int Z) {
  float FZ = float(Z);
  TPointF Q[3] = {Calculate3DPosition(P1.X, P1.Y, FZ), Calculate3DPosition(P2.X, P2.Y, FZ),
                  Calculate3DPosition(P3.X, P3.Y, FZ)};
  Polygon(Q, 2);
}

void TZelCanvas3D::EllipseWithZ(float X1, float Y1, float X2, float Y2, int Z) {
  // Orthogonal: two projected corners give an axis-aligned ellipse. 3D: a ring of points, filled
  // if the brush has a kind, else stroked if the pen is not clear. Flat: the ellipse grows by one
  // pixel at the right and bottom.
  if (FIsOrthogonal) {
    TPointF A = Calculate3DPosition(X1, Y1, float(Z));
    TPointF B = Calculate3DPosition(X2, Y2, float(Z));
    Ellipse(A.X, A.Y, B.X, B.Y);
  } else if (FIs3D) {
    TCirclePoints P;
    GetCirclePoints(P, X1, Y1, X2, Y2);
    if (FBrush->GetKind() != TBrushKind::None)
      PolygonWithZ(P.data(), NumCirclePoints - 1, Z);
    else if (FPen->GetStyle() != TPenStyle::psClear)
      PolylineWithZ(P.data(), NumCirclePoints - 1, Z);
  } else {
    Ellipse(X1, Y1, X2 + 1, Y2 + 1);
  }
}

void TZelCanvas3D::GetCirclePoints(TCirclePoints& P, float X1, float Y1, float X2, float Y2) {
  // NumCirclePoints - 1 steps, so the last point repeats the first. Point 0 lies at the middle of
  // the Y2 edge.
  const float Step = 360.0f / (NumCirclePoints - 1);
  for (int i = 0; i < NumCirclePoints; ++i) {
    double A = double(float(i) * Step) * PiStep;
    P[std::size_t(i)] = {float((X1 + X2) / 2 + (X2 - X1) / 2 * std::sin(A)),
                         float((Y1 + Y2) / 2 + (Y2 - Y1) / 2 * std::cos(A))};
  }
}

void TZelCanvas3D::GetCirclePoints(TCirclePoints& P, int X1, int Y1, int X2, int Y2, int Z) {
  GetCirclePoints(P, float(X1), float(Y1), float(X2), float(Y2));
  for (TPointF& Q : P) Q = Calculate3DPosition(Q, Z);
}

void TZelCanvas3D::Sphere(int X, int Y, int Z, double Radius) {
  // The radius is rounded to whole pixels.
  int R = Round(Radius);
  EllipseWithZ(float(X - R), float(Y - R), float(X + R), float(Y + R), Z);
}

void TZelCanvas3D::Surface3D(TZelCanvasSurfaceStyle, bool, bool, bool, int, int,
                             const TZelSurfaceVertex&, TZelCachedObject*&) {}

void TZelCanvas3D::Arrow(bool Filled, const TPointF& From, const TPointF& To, int ArrowWidth,
                         int ArrowHeight, int Z0, int Z1, double ArrowPercent) {
  // The arrow lies at the middle depth. An empty point list draws nothing.
  const int Z = (Z0 + Z1) / 2;
  std::vector<TPointF> P =
      GetArrowPoints(float(ArrowPercent), From, To, ArrowWidth, ArrowHeight, Z);
  if (P.empty()) return;
  if (Filled) {
    // Filled, the arrow is one polygon of seven points. Unfilled, it is three segments starting
    // from the projected From.
    Polygon(P.data(), 6);
  } else {
    TPointF F = Calculate3DPosition(From, Z);
    TZelCanvas::Line(F, P[4]);
    TZelCanvas::LineTo(P[5]);
    TZelCanvas::Line(P[4], P[3]);
  }
}

void TZelCanvas3D::Cube(int Left, int Right, int Top, int Bottom, int Z0, int Z1, int,
                        bool DarkSides, int RoundSize) {
  // The unnamed int is not used.
  Cube(Left, Right, Top, Bottom, Z0, Z1, DarkSides, RoundSize);
}

void TZelCanvas3D::Cube(int Left, int Right, int Top, int Bottom, int Z0, int Z1, bool DarkSides,
                        int) {
  TBrushKind Kind = FBrush->GetKind();
  const bool NoBrush = Kind == TBrushKind::None;
  // Shading starts from the brush colour for solid or gradient brushes, otherwise from the back
  // colour.
  const TAlphaColor Base =
      Kind == TBrushKind::Solid || Kind == TBrushKind::Gradient ? FBrush->GetColor() : GetBackColor();
  auto P = [this](int X, int Y, int Z) { return Calculate3DPosition(X, Y, Z); };
  // V and W are 2D cross products of a face's edges at corner 2 and corner 0. Their sign tells
  // whether the face turns toward the viewer.
  auto V = [](const TFourPoints& Q) {
    return (Q[3].X - Q[2].X) * (Q[1].Y - Q[2].Y) - (Q[1].X - Q[2].X) * (Q[3].Y - Q[2].Y);
  };
  auto W = [](const TFourPoints& Q) {
    return (Q[3].X - Q[0].X) * (Q[1].Y - Q[0].Y) - (Q[1].X - Q[0].X) * (Q[3].Y - Q[0].Y);
  };
  // With shading, a gradient from the base colour to a darker one is made visible for this face
  // only, then hidden again.
  auto Shade = [&](TGradientDirection D, Byte Quantity) {
    if (!DarkSides || NoBrush) {
      PolygonFour();
      return;
    }
    TZelGradient* G = GetGradient();
    G->SetDirection(D);
    G->SetStartColor(Base);
    G->SetEndColor(ApplyDark(Base, Quantity));
    G->SetVisible(true);
    PolygonFour();
    G->SetVisible(false);
  };
  IPoints = {P(Left, Top, Z0), P(Right, Top, Z0), P(Right, Bottom, Z0), P(Left, Bottom, Z0)};
  bool FrontSeen = V(IPoints) > 0;
  // With no brush every face is drawn, as a wire frame. Otherwise the front face is drawn when it
  // faces the viewer, and the back one when it does not.
  if (NoBrush || FrontSeen) PolygonFour();
  if (NoBrush || !FrontSeen) {
    IPoints = {P(Left, Top, Z1), P(Right, Top, Z1), P(Right, Bottom, Z1), P(Left, Bottom, Z1)};
    PolygonFour();
  }
  IPoints = {P(Right, Top, Z0), P(Right, Top, Z1), P(Right, Bottom, Z1), P(Right, Bottom, Z0)};
  // The side faces are shaded darker than the top and bottom.
  if (NoBrush || V(IPoints) > 0) Shade(TGradientDirection::gdLeftRight, DarkerColorQuantity);
  IPoints = {P(Left, Top, Z0), P(Left, Top, Z1), P(Left, Bottom, Z1), P(Left, Bottom, Z0)};
  if (NoBrush || W(IPoints) > 0) Shade(TGradientDirection::gdRightLeft, DarkerColorQuantity);
  IPoints = {P(Left, Top, Z0), P(Right, Top, Z0), P(Right, Top, Z1), P(Left, Top, Z1)};
  {
    const TPointF &LT0 = IPoints[0], &RT0 = IPoints[1], &RT1 = IPoints[2];
    float T = (LT0.X - RT0.X) * (RT1.Y - RT0.Y) - (RT1.X - RT0.X) * (LT0.Y - RT0.Y);
    if (NoBrush || T > 0) Shade(TGradientDirection::gdBottomTop, DarkColorQuantity);
  }
  IPoints = {P(Left, Bottom, Z0), P(Left, Bottom, Z1), P(Right, Bottom, Z1), P(Right, Bottom, Z0)};
  if (NoBrush || V(IPoints) < 0) Shade(TGradientDirection::gdTopBottom, DarkColorQuantity);
}

void TZelCanvas3D::Pyramid(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                           bool DarkSides) {
  TBrushKind Kind = FBrush->GetKind();
  const TAlphaColor Base =
      Kind == TBrushKind::Solid || Kind == TBrushKind::Gradient ? FBrush->GetColor() : GetBackColor();
  const int ZC = (Z0 + Z1) / 2;
  auto P = [this](int X, int Y, int Z) { return Calculate3DPosition(X, Y, Z); };
  auto Tri = [this](const TPointF& A, const TPointF& B, const TPointF& C) {
    TPointF Q[3] = {A, B, C};
    Polygon(Q, 2);
  };
  if (Vertical) {
    // The apex sits over the middle of the top edge at mid depth, above a base at Bottom.
    TPointF A = P((Left + Right) / 2, Top, ZC);
    TPointF P00 = P(Left, Bottom, Z0), P10 = P(Right, Bottom, Z0), P01 = P(Left, Bottom, Z1),
            P11 = P(Right, Bottom, Z1);
    // Up flips each cull test, so a pyramid drawn downwards keeps the right faces.
    bool Up = Top < Bottom;
    if (Top != Bottom) {
      Tri(P00, P10, A);
      bool C = ZelCull(P00, A, P01);
      if (Up != C) Tri(P00, P01, A);
      // InternalDark shades the faces drawn after it, so the order of darkening and drawing
      // matters.
      if (DarkSides) InternalDark(Base, DarkerColorQuantity);
      C = ZelCull(P10, A, P11);
      if (Up == C) Tri(P10, P11, A);
      if (Up && ZelCull(A, P01, P11)) Tri(A, P01, P11);
    }
    bool C = ZelCull(P00, P10, P01);
    if (Up == C) {
      if (DarkSides) InternalDark(Base, DarkColorQuantity);
      RectangleY(float(Left), float(Bottom), float(Right), Z0, Z1);
    }
  } else {
    // The horizontal pyramid points right, with its apex at mid height and mid depth.
    TPointF A = P(Right, (Top + Bottom) / 2, ZC);
    TPointF P00 = P(Left, Top, Z0), P10 = P(Left, Bottom, Z0), P01 = P(Left, Top, Z1),
            P11 = P(Left, Bottom, Z1);
    bool RightWards = Left < Right;
    if (Left != Right) {
      Tri(P00, P10, A);
      if (RightWards != ZelCull(P01, A, P11)) Tri(P01, P11, A);
      if (DarkSides) InternalDark(Base, DarkColorQuantity);
      if (RightWards != ZelCull(P00, A, P01)) Tri(P00, P01, A);
      if (RightWards != ZelCull(P11, A, P10)) Tri(P11, P10, A);
    }
    if (RightWards == ZelCull(P00, P10, P01)) {
      if (DarkSides) InternalDark(Base, DarkerColorQuantity);
      RectangleZ(float(Left), float(Top), float(Bottom), Z0, Z1);
    }
  }
}

namespace {
// The 32 points of a cylinder ring.
std::array<TPoint3D, ZelNumCylinderSides> CylinderRing(bool Vertical, int Pos, int C, int R,
                                                      int ZC, int ZR) {
  // Ring point 0 lies at ZC - ZR, with sin giving the offset across the axis. A vertical ring
  // varies in x at y = Pos; a horizontal ring varies in y at x = Pos.
  std::array<TPoint3D, ZelNumCylinderSides> Ring{};
  const double Step = 2 * M_PI / ZelNumCylinderSides;
  for (int i = 0; i < ZelNumCylinderSides; ++i) {
    int Across = C + Round(std::sin(i * Step) * R);
    int Z = ZC - Round(std::cos(i * Step) * ZR);
    Ring[std::size_t(i)] = Vertical ? TPoint3D{Across, Pos, Z} : TPoint3D{Pos, Across, Z};
  }
  return Ring;
}
}  // namespace

void TZelCanvas3D::Cylinder(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0,
                            int Z1, bool Dark3D) {
  // A cylinder is a cone whose top ring keeps the full size.
  Cone(Vertical, Left, Top, Right, Bottom, Z0, Z1, Dark3D, 100);
}

void TZelCanvas3D::Cone(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                        bool Dark3D, int ConePercent) {
  if (ConePercent == 0) ConePercent = ZelDefaultConePercent;
  const int N = ZelNumCylinderSides;
  const int ZR = (Z1 - Z0) / 2, ZC = (Z0 + Z1) / 2;
  const int R = Vertical ? (Right - Left) / 2 : (Bottom - Top) / 2;
  const int C = Vertical ? (Left + Right) / 2 : (Top + Bottom) / 2;
  auto Base = CylinderRing(Vertical, Vertical ? Bottom : Left, C, R, ZC, ZR);
  auto Project = [this](const std::array<TPoint3D, ZelNumCylinderSides>& Ring) {
    std::array<TPointF, ZelNumCylinderSides> Q{};
    for (std::size_t i = 0; i < Ring.size(); ++i) Q[i] = Calculate3DPosition(Ring[i]);
    return Q;
  };
  auto BaseQ = Project(Base);
  const bool HasTop = ConePercent != 0;
  std::array<TPointF, ZelNumCylinderSides> Q = BaseQ;
  if (HasTop) {
    // The top ring is scaled by the percentage; for example, R = 40 at 50 percent gives 20.
    int TR = Round(ConePercent * R * 0.01), TZR = Round(ConePercent * ZR * 0.01);
    Q = Project(CylinderRing(Vertical, Vertical ? Top : Right, C, TR, ZC, TZR));
  }
  // Cover means the base ring lies in front. It is then drawn last, over the body; otherwise the
  // top ring is drawn first, under it.
  bool Cover;
  if (Vertical) {
    Cover = Bottom < Top;
  } else {
    // A horizontal cone decides by culling a probe triangle at the origin, flipped when Right <
    // Left.
    Cover = ZelCull(Calculate3DPosition(0, 0, 0),
                    Calculate3DPosition(0, 10, 0),
                    Calculate3DPosition(0, 10, 10));
    if (Right < Left) Cover = !Cover;
  }
  if (HasTop && !Cover) Polygon(Q.data(), N - 1);
  // The extremes of the top ring along the across axis (x when vertical, y when horizontal) mark
  // the silhouette.
  int IMin = 0, IMax = 0;
  for (int i = 1; i < N; ++i) {
    float V = Vertical ? Q[std::size_t(i)].X : Q[std::size_t(i)].Y;
    if (V < (Vertical ? Q[std::size_t(IMin)].X : Q[std::size_t(IMin)].Y)) IMin = i;
    if (V > (Vertical ? Q[std::size_t(IMax)].X : Q[std::size_t(IMax)].Y)) IMax = i;
  }
  std::vector<TPointF> Body;
  // Forward along the top ring from IMin to IMax, then back along the base ring from IMax to IMin,
  // which makes one closed outline of the body.
  for (int i = IMin;; i = (i + 1) % N) {
    Body.push_back(Q[std::size_t(i)]);
    if (i == IMax) break;
  }
  if (HasTop) {
    for (int i = IMax;; i = (i + N - 1) % N) {
      Body.push_back(BaseQ[std::size_t(i)]);
      if (i == IMin) break;
    }
  } else {
    // The apex lies on the ring's axis at the far end of the body.
    Body.push_back(Vertical ? Calculate3DPosition(float(C), float(Top), float(ZC))
                            : Calculate3DPosition(float(Right), float(C), float(ZC)));
  }
  TAlphaColor Color = FBrush->GetColor();
  TZelGradient* G = GetGradient();
  // The body gradient runs across the axis from the plain or brightened colour to a darker one,
  // with no middle colour.
  G->SetMidColor(0);
  G->SetStartColor(Dark3D ? ApplyBright(Color, DarkColorQuantity) : Color);
  G->SetEndColor(ApplyDark(Color, Dark3D ? DarkerColorQuantity : DarkColorQuantity));
  G->SetDirection(Vertical ? TGradientDirection::gdLeftRight : TGradientDirection::gdTopBottom);
  G->SetVisible(true);
  Polygon(Body.data(), int(Body.size()) - 1);
  if (Cover) Polygon(BaseQ.data(), N - 1);
}

namespace {

// Draws one slice of a 3D pie: the far parts first, then the sides, the rim and the top.
class TPieDrawer {
 public:
  TPieDrawer(TZelCanvas3D* C, int XCenter, int YCenter, int XRadius, int YRadius, int Z0, int Z1,
             double StartAngle, double EndAngle, bool ADrawSides, int DonutPercent,
             int BevelPercent, std::int8_t Transparency, int ABevelBright, bool ABevelBorder,
             bool AHideSides)
      : ICanvas(C), BevelBright(ABevelBright), BevelBorder(ABevelBorder), HideSides(AHideSides),
        DrawSidesFlag(ADrawSides) {
    // zPos is the slice's thickness; the lower rectangles are moved down by it in y.
    zPos = Z1 - Z0;
    z0Rect = TRectF(float(XCenter - XRadius), float(YCenter - YRadius), float(XCenter + XRadius),
                    float(YCenter + YRadius));
    z1Rect = Moved(z0Rect, float(zPos));
    // Angles become whole degrees, and an end below the start is lifted a turn. For example, 350
    // to 10 becomes 350 to 370, a sweep of 20. Equal ends make a full turn.
    iStartAngle = Round(StartAngle * 180 / M_PI);
    iEndAngle = Round(EndAngle * 180 / M_PI);
    Full360 = StartAngle == EndAngle || iEndAngle - iStartAngle == 360;
    if (iEndAngle < iStartAngle) iEndAngle += 360;
    if (Full360 && iEndAngle == iStartAngle) iEndAngle = iStartAngle + 360;
    Pie3DUsingArcs = C->Pie3DUsingArcs;
    TZelBrush* B = C->GetBrush();
    OldColor = B->GetKind() == TBrushKind::Solid ? B->GetColor() : C->GetBackColor();
    // A transparent slice shows everything behind it, so all its parts are drawn unless sides are
    // hidden.
    drawEntirePie = Transparency != 0 && !HideSides;
    if (DonutPercent > 0) {
      // Example: radius 100 at 50 percent gives a hole of radius 50.
      int RX = Round(XRadius * DonutPercent / 100.0), RY = Round(YRadius * DonutPercent / 100.0);
      z0DonutRect = TRectF(float(XCenter - RX), float(YCenter - RY), float(XCenter + RX),
                           float(YCenter + RY));
      z1DonutRect = Moved(z0DonutRect, float(zPos));
      startD0 = At(iStartAngle, z0DonutRect);
      endD0 = At(iEndAngle, z0DonutRect);
      startD1 = At(iStartAngle, z1DonutRect);
      endD1 = At(iEndAngle, z1DonutRect);
      isDonut = true;
    }
    if (BevelPercent > 0) {
      // Example: 10 percent of a thickness of 20 gives V = 2, shrinking the radii by 2.
      double V = BevelPercent * zPos * 0.01;
      int RX = Round(XRadius - V), RY = Round(YRadius - V);
      z0BevelRect = TRectF(float(XCenter - RX), float(YCenter - RY), float(XCenter + RX),
                           float(YCenter + RY));
      z1BevelRect = Moved(z0Rect, float(Round(V)));
      startB0 = At(iStartAngle, z0BevelRect);
      endB0 = At(iEndAngle, z0BevelRect);
      startB1 = At(iStartAngle, z1BevelRect);
      endB1 = At(iEndAngle, z1BevelRect);
      hasBevel = true;
    }
    middle0 = C->Calculate3DPosition(float(XCenter), float(YCenter), float(zPos));
    middle1 = C->Calculate3DPosition(float(XCenter), float(YCenter + zPos), float(zPos));
    start0 = At(iStartAngle, z0Rect);
    end0 = At(iEndAngle, z0Rect);
    start1 = At(iStartAngle, z1Rect);
    end1 = At(iEndAngle, z1Rect);
    sweepAngle = iEndAngle - iStartAngle;
  }

  void DrawBottom() { DrawTopBottom(iStartAngle, iEndAngle, middle1, z1Rect, z1DonutRect); }
  void DrawTop() {
    DrawTopBottom(iStartAngle, iEndAngle, middle0, hasBevel ? z0BevelRect : z0Rect, z0DonutRect);
  }

  // The walls are ordered by where the end, centre and start lie on screen x, so farther parts
  // paint first and nearer ones cover them.
  void DoDrawSides(int a, int b) {
    if (a == b) return;
    float xe = end0.X, xm = middle0.X, xs = start0.X;
    bool Wide = sweepAngle > 180;
    if (xe > xm && xm > xs) {
      DrawBack();
      DrawRight();
      DrawLeft();
      // With both ends on one side of the centre, a sweep over 180 draws only the front half, 180
      // to 360.
      if (b - a > 180) {
        a = std::max(a, 180);
        b = std::min(b, 360);
      }
      DrawFront(a, b);
    } else if (xe > xm) {
      if (Wide) {
        DrawBack(); DrawRight(); DrawLeft(); DrawFront(a, b);
      } else {
        DrawLeft(); DrawBack(); DrawFront(a, b); DrawRight();
      }
    } else if (xm > xs) {
      if (Wide) {
        DrawBack(); DrawLeft(); DrawRight(); DrawFront(a, b);
      } else {
        DrawRight(); DrawBack(); DrawFront(a, b); DrawLeft();
      }
    } else if (Wide) {
      DrawBack(); DrawLeft(); DrawFront(a, b); DrawRight();
    } else {
      DrawBack(); DrawFront(a, b); DrawRight(); DrawLeft();
    }
  }

  TZelCanvas3D* ICanvas;
  int iStartAngle = 0, iEndAngle = 0;
  TAlphaColor OldColor = 0;

 private:
  static TRectF Moved(TRectF R, float DY) {
    R.Offset(0, DY);
    return R;
  }
  // A point on R at a whole-degree angle, at the slice's depth.
  TPointF At(int Degrees, const TRectF& R) {
    return ICanvas->PointFromCircle(R, Degrees, zPos, false);
  }
  // One point per whole degree from A to B on R (stepping down when A > B).
  void Loop(int A, int B, const TRectF& R) {
    // Both ends are included, so A == B gives a single point.
    int Step = A <= B ? 1 : -1;
    for (int D = A;; D += Step) {
      list.push_back(At(D, R));
      if (D == B) break;
    }
  }
  void DrawPoints() {
    // Fewer than two points draw nothing; the list is cleared either way.
    if (list.size() >= 2) ICanvas->Polygon(list.data(), int(list.size()) - 1);
    list.clear();
  }
  // A band between two arcs: forward along R1, then back along R2, drawn as one closed polygon.
  void DrawLoops(int A, int B, const TRectF& R1, const TRectF& R2) {
    Loop(A, B, R1);
    Loop(B, A, R2);
    DrawPoints();
  }
  void DrawTopBottom(int A, int B, const TPointF& Centre, const TRectF& R, const TRectF& HoleR) {
    // A partial slice with no hole is closed through the centre at both ends. A donut adds the
    // hole's arc backwards, and a full pie is just the ring.
    bool Closed = !Full360 && !isDonut;
    if (Pie3DUsingArcs) {
      // The arcs are drawn by the arc hook; only the straight edges here.
      if (Closed) {
        ICanvas->TZelCanvas::Line(Centre, At(A, R));
        ICanvas->TZelCanvas::Line(Centre, At(B, R));
      }
      return;
    }
    if (Closed) list.push_back(Centre);
    Loop(A, B, R);
    if (isDonut) Loop(B, A, HoleR);
    if (Closed) list.push_back(Centre);
    DrawPoints();
  }
  // Side walls exist only for a partial slice, and only when the whole pie is drawn or sides were
  // asked for.
  bool SidesShown() const { return sweepAngle < 360 && (drawEntirePie || DrawSidesFlag); }
  void Wall(std::initializer_list<TPointF> P) {
    list.assign(P.begin(), P.end());
    DrawPoints();
  }
  // The wall at the end angle.
  void DrawLeft() {
    if (!SidesShown()) return;
    // Each wall runs from the inner edge (hole, or centre) out to the rim, down the thickness and
    // back.
    if (isDonut && hasBevel) Wall({endD0, endB0, endB1, end1, endD1});
    else if (isDonut) Wall({endD0, end0, end1, endD1});
    else if (hasBevel) Wall({middle0, endB0, endB1, end1, middle1});
    else Wall({middle0, end0, end1, middle1});
  }
  // The wall at the start angle.
  void DrawRight() {
    if (!SidesShown()) return;
    if (isDonut && hasBevel) Wall({startD0, startB0, startB1, start1, startD1});
    else if (isDonut) Wall({startD0, start0, start1, startD1});
    else if (hasBevel) Wall({middle0, startB0, startB1, start1, middle1});
    else Wall({middle0, start0, start1, middle1});
  }
  // The hole's inner wall.
  void DrawBack() {
    if (!isDonut || HideSides) return;
    // An opaque slice under 180 degrees whose ends lie below the centre hides its inner wall, so
    // the wall is skipped.
    if (!drawEntirePie && start0.Y >= middle0.Y && middle0.Y <= end0.Y && sweepAngle < 180) return;
    DrawLoops(iStartAngle, iEndAngle, z0DonutRect, z1DonutRect);
  }
  void DrawBevel(int A, int B) {
    if (!hasBevel) return;
    TZelBrush* Brush = ICanvas->GetBrush();
    TAlphaColor Old = Brush->GetColor();
    TPenStyle OldStyle = ICanvas->GetPen()->GetStyle();
    // The bevel is brightened or darkened by BevelBright, capped at 255. The pen is cleared unless
    // there is a border, and both come back afterwards.
    if (BevelBright > 0)
      Brush->SetColor(ApplyBright(Old, Byte(std::min(BevelBright, 255))));
    else if (BevelBright < 0)
      Brush->SetColor(ApplyDark(Old, Byte(std::min(-BevelBright, 255))));
    if (!BevelBorder) ICanvas->GetPen()->SetStyle(TPenStyle::psClear);
    DrawLoops(A, B, z0BevelRect, z1BevelRect);
    ICanvas->GetPen()->SetStyle(OldStyle);
    Brush->SetColor(Old);
  }
  // Into 0..360: above 360 down by whole turns, below -360 up, then negatives up one turn.
  static int Normalized(int A) {
    // Examples: 370 becomes 10, 360 stays 360, 720 becomes 360, -30 becomes 330, and -400 becomes
    // -40 and then 320.
    if (A > 360) A = (A - 1) % 360 + 1;
    if (A < -360) A %= 360;
    if (A < 0) A += 360;
    return A;
  }
  void DrawFront(int a, int b) {
    const TRectF& Upper = hasBevel ? z1BevelRect : z0Rect;
    int s = Normalized(a), e = Normalized(b);
    // A full pie draws its rim in two half bands.
    if (Full360) {
      DrawLoops(0, 180, Upper, z1Rect);
      DrawLoops(180, 360, Upper, z1Rect);
      if (!drawEntirePie) DrawBevel(0, 360);
      return;
    }
    // The cases depend on whether the start and end edges lie above or below the centre on screen,
    // which picks the part of the rim that faces the viewer.
    float m = middle0.Y, ys = start0.Y, ye = end0.Y;
    if (m >= ys && m >= ye) {
      if (sweepAngle < 180) {
        if (drawEntirePie) DrawLoops(a, b, Upper, z1Rect);
        else DrawBevel(iStartAngle, iEndAngle);
      } else {
        DrawLoops(a, b, Upper, z1Rect);
        if (!drawEntirePie) DrawBevel(iStartAngle, iEndAngle);
      }
      return;
    }
    if (m < ys && m > ye) {
      if (drawEntirePie) DrawLoops(0, e, Upper, z1Rect);
      if (s > 0) DrawLoops(360, s, z1Rect, Upper);
    } else if (m > ys && m < ye) {
      if (drawEntirePie) DrawLoops(180, s, Upper, z1Rect);
      DrawLoops(180, e, z1Rect, Upper);
    } else if (m <= ys && m < ye && sweepAngle > 180) {
      DrawLoops(180, 0, Upper, z1Rect);
      DrawLoops(e, 180, z1Rect, Upper);
      if (s > 0) DrawLoops(360, s, z1Rect, Upper);
    } else if (m <= ys && m <= ye) {
      if (e < s) e += 360;
      // In arc mode, only the two vertical edges at the ends are drawn here.
      if (Pie3DUsingArcs) {
        ICanvas->TZelCanvas::Line(At(s, Upper), At(s, z1Rect));
        ICanvas->TZelCanvas::Line(At(e, Upper), At(e, z1Rect));
      } else {
        DrawLoops(s, e, Upper, z1Rect);
      }
    }
    DrawBevel(iStartAngle, iEndAngle);
  }

  TRectF z0Rect, z1Rect, z0DonutRect, z1DonutRect, z0BevelRect, z1BevelRect;
  int zPos = 0;
  std::vector<TPointF> list;
  TPointF middle0, middle1, start0, end0, start1, end1;
  TPointF startD0, endD0, startD1, endD1, startB0, endB0, startB1, endB1;
  int sweepAngle = 0;
  bool isDonut = false, drawEntirePie = false, hasBevel = false, Full360 = false;
  bool Pie3DUsingArcs = false;
  int BevelBright;
  bool BevelBorder, HideSides, DrawSidesFlag;
};

}  // namespace

void TZelCanvas3D::Pie3D(int XCenter, int YCenter, int XRadius, int YRadius, int Z0, int Z1,
                         double StartAngle, double EndAngle, bool DarkSides, bool DrawSides,
                         int DonutPercent, TCustomZelGradient* Gradient, int BevelPercent,
                         TEdgeStyle EdgeStyle, std::int8_t Transparency, int BevelBright,
                         bool BevelBorder, bool HideSides) {
  // Angles that make no slice (not finite, beyond a million radians, or sweeping more than two
  // turns) draw nothing rather than loop over millions of degrees.
  if (!std::isfinite(StartAngle) || !std::isfinite(EndAngle) || std::fabs(StartAngle) > 1e6 ||
      std::fabs(EndAngle) > 1e6 || std::fabs(EndAngle - StartAngle) > 4 * M_PI)
    return;
  // Order: the bottom (only when transparent and sides show), then the sides with darkened
  // colours, then the restored colours, the top and the lighting. This way, nearer parts cover
  // farther ones.
  TPieDrawer D(this, XCenter, YCenter, XRadius, YRadius, Z0, Z1, StartAngle, EndAngle, DrawSides,
               DonutPercent, BevelPercent, Transparency, BevelBright, BevelBorder, HideSides);
  TBlendingScope Blending(this, ZelZeroRectF, Transparency, Transparency != 0);
  {
    if (Transparency != 0 && !HideSides) D.DrawBottom();
    bool PenDarkened = false;
    if (DarkSides) {
      if (FBrush->GetKind() != TBrushKind::None)
        FBrush->SetColor(ApplyDark(FBrush->GetColor(), 32));
      // The pen is darkened by 32 only when it matched the slice colour, so a contrasting outline
      // keeps its colour.
      if (FPen->GetColor() == D.OldColor) {
        FPen->SetColor(ApplyDark(D.OldColor, 32));
        PenDarkened = true;
      }
    }
    D.DoDrawSides(D.iStartAngle, D.iEndAngle);
    if (DarkSides) {
      // A solid brush gets its colour back. Otherwise, OldColor was the back colour, so the back
      // colour is restored instead.
      if (FBrush->GetKind() == TBrushKind::Solid)
        FBrush->SetColor(D.OldColor);
      else
        SetBackColor(D.OldColor);
      if (PenDarkened) FPen->SetColor(D.OldColor);
    }
    D.DrawTop();
    if ((Gradient && Gradient->GetVisible()) || EdgeStyle != TEdgeStyle::edNone)
      DrawLighting(EdgeStyle, 0, TRectF(), TRectF(), TRectF(), Z0, Z1, TPointF(), false);
  }
}

}  // namespace zel
