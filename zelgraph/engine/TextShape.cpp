/*
 * Provides the text shapes of a panel. TMargins turns four margin numbers into pixel offsets,
 * using a percentage of the font height, a percentage of the box size, or plain pixels.
 * TCustomTextShape measures its text to grow its bounds and then draws it line by line.
 * TZelCustomShapePosition adds a left-top position that can be set by hand. CalcBounds sets
 * INumLines and, through Calculate, the margins' ILast; DoDraw and FirstChildPos read both, so
 * they depend on CalcBounds having run. Most setters change a field only when the value differs
 * and then ask for a repaint.
 */
#include "zelgraph/engine/TextShape.h"

#include <cmath>

#include "platform/Math.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/CanvasScopes.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/canvas/Geometry.h"
#include "zelgraph/engine/Panel.h"
#include "zelgraph/procs/Procs.h"

namespace zel {

// ---------------------------------------------------------------------------------------------
// TMargins

ZEL_DEFINE_CLASS(TMargins, TPersistent)

TMargins::TMargins(TZelCustomShapeBrushPen* AParent) : IParent(AParent) {}

// Copies the raw numbers and the units with no repaint; ILast stays as it was until the next
// Calculate.
void TMargins::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TMargins*>(Source)) {
    FLeft = S->FLeft;
    FTop = S->FTop;
    FRight = S->FRight;
    FBottom = S->FBottom;
    FUnits = S->FUnits;
  } else {
    inherited::Assign(Source);
  }
}

// A repaint is asked for only on a real change, and only when there is a parent.
void TMargins::SetValue(std::int32_t& Field, std::int32_t Value) {
  if (Field != Value) {
    Field = Value;
    if (IParent) IParent->Repaint();
  }
}

void TMargins::SetLeft(std::int32_t Value) { SetValue(FLeft, Value); }
void TMargins::SetTop(std::int32_t Value) { SetValue(FTop, Value); }
void TMargins::SetRight(std::int32_t Value) { SetValue(FRight, Value); }
void TMargins::SetBottom(std::int32_t Value) { SetValue(FBottom, Value); }

void TMargins::SetUnits(TMarginUnits Value) {
  if (FUnits != Value) {
    FUnits = Value;
    if (IParent) IParent->Repaint();
  }
}

// Example: with maPercentFont, a font height of 20 and Left of 50 give 10 px. With maPercentSize,
// a width of 200 and Left of 10 give 20 px.
void TMargins::Calculate(std::int32_t Width, std::int32_t Height, std::int32_t FontSize) {
  switch (FUnits) {
    case TMarginUnits::maPercentFont: {
      const float F = float(FontSize) * 0.01f;
      ILast = TRectF(float(FLeft) * F, float(FTop) * F, float(FRight) * F, float(FBottom) * F);
      break;
    }
    case TMarginUnits::maPercentSize: {
      const float W = float(Width) * 0.01f, H = float(Height) * 0.01f;
      ILast = TRectF(float(FLeft) * W, float(FTop) * H, float(FRight) * W, float(FBottom) * H);
      break;
    }
    case TMarginUnits::maPixels: ILast = TRectF(float(FLeft), float(FTop), float(FRight), float(FBottom)); break;
  }
}

// The sum is rounded once: 2.4 + 2.4 gives 5, not 4.
std::int32_t TMargins::HorizSize() const { return Round(double(ILast.Left) + ILast.Right); }
std::int32_t TMargins::VertSize() const { return Round(double(ILast.Top) + ILast.Bottom); }

// ---------------------------------------------------------------------------------------------
// TCustomTextShape

ZEL_DEFINE_CLASS(TCustomTextShape, TZelCustomShape)

TCustomTextShape::TCustomTextShape(TCustomZelPanel* AOwner) : TZelCustomShape(AOwner) {
  // Children added to this shape are created as the class GetChildClass names.
  FChildren->IShapeClass = GetChildClass();
  FMargins = new TMargins(this);
}

TCustomTextShape::~TCustomTextShape() { FMargins->Free(); }

void TCustomTextShape::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TCustomTextShape*>(Source)) {
    FClipText = S->FClipText;
    FCursor = S->FCursor;
    FMargins->Assign(S->FMargins);
    FText = S->FText;
    FTextAlign = S->FTextAlign;
    FTextFormat = S->FTextFormat;
    FVertTextAlign = S->FVertTextAlign;
  }
  inherited::Assign(Source);
}

TZelCustomShapeClass TCustomTextShape::GetChildClass() const { return ShapeClassOf<TTextShape>(); }

// Unlike SetTextAlign, this also sets IDefaultTextAlign and asks for no repaint.
void TCustomTextShape::InitTextAlignment(TAlignment Value) {
  FTextAlign = Value;
  IDefaultTextAlign = Value;
}

void TCustomTextShape::SetClipText(bool Value) {
  if (FClipText != Value) {
    FClipText = Value;
    Repaint();
  }
}

void TCustomTextShape::SetTextAlign(TAlignment Value) {
  if (FTextAlign != Value) {
    FTextAlign = Value;
    Repaint();
  }
}

void TCustomTextShape::SetTextFormat(TTextFormat Value) {
  if (FTextFormat != Value) {
    FTextFormat = Value;
    Repaint();
  }
}

void TCustomTextShape::SetVertTextAlign(TVertTextAlign Value) {
  if (FVertTextAlign != Value) {
    FVertTextAlign = Value;
    Repaint();
  }
}

void TCustomTextShape::SetText(const String& Value) {
  if (FText != Value) {
    FText = Value;
    ChangedText();
  }
}

void TCustomTextShape::ChangedText() { Repaint(); }

// 2D drawing assigns the font to the canvas directly; otherwise the panel prepares it for 3D.
void TCustomTextShape::PrepareFont(TCustomZelPanel* Panel) {
  if (IDraw2D)
    Panel->GetCanvas()->AssignFont(FFont);
  else
    Panel->PrepareFont3D(FFont);
}

TPointF TCustomTextShape::CalcTextSize(TCustomZelPanel* Panel, const String& AText, TTextFormat Format,
                                       std::int32_t& NumLines) {
  return Panel->MultiLineTextSize(AText, Format, NumLines);
}

void TCustomTextShape::CalcBounds(TCustomZelPanel* Panel) {
  inherited::CalcBounds(Panel);
  // The count is reset first, so empty text or a missing canvas leaves 0 lines, and DoDraw then
  // draws none.
  INumLines = 0;
  if (FText.empty() || !Panel || !Panel->GetCanvas()) return;
  PrepareFont(Panel);
  const TPointF S = CalcTextSize(Panel, FText, FTextFormat, INumLines);
  // Without AutoSize the bounds stay as they are, but INumLines is already set for drawing.
  if (!FAutoSize) return;
  int W = Round(S.X), H = Round(S.Y);
  // F is the text height before the pen's growth. Calculate uses it as the font size for
  // maPercentFont: a height of 16 and Left of 50 give 8 px.
  const int F = H;
  if (!FTransparent && FPen->GetVisible()) {
    // A visible frame pen grows both sizes by its rounded width plus one.
    const int Grow = Round(FPen->GetWidth()) + 1;
    W += Grow;
    H += Grow;
  }
  if (FTransparent)
    FMargins->Reset();
  else
    FMargins->Calculate(W, H, F);
  // Example: a text width of 100 with 5 px on each side gives W = 100 + 2 * 10 = 120.
  W += 2 * FMargins->HorizSize();
  // Top-bottom layout widens the box to at least W and grows its height by the margins and the
  // text; left-right layout does the same with the two axes exchanged.
  if (FChildLayout == TZelShapeLayout::slTopBottom) {
    if (ShapeBounds.Width() < float(W)) ShapeBounds.Right = ShapeBounds.Left + float(W);
    ShapeBounds.Bottom += float(FMargins->VertSize() + H);
  } else {
    if (ShapeBounds.Height() < float(H)) ShapeBounds.Bottom = ShapeBounds.Top + float(H);
    ShapeBounds.Right += float(FMargins->HorizSize() + W);
  }
}

int TCustomTextShape::FirstChildPos() {
  int Result = inherited::FirstChildPos();
  // Half the rounded pen width clears the frame line.
  if (!FTransparent && FPen->GetVisible()) Result += Round(FPen->GetWidth()) / 2;
  if (!FParent || !FParent->GetCanvas()) return Result;
  PrepareFont(FParent);
  if (FChildLayout == TZelShapeLayout::slLeftRight) {
    std::int32_t Lines = 0;
    // Left-right layout places the first child after the left margin and the measured text width.
    Result += Round(FMargins->ILast.Left) + Round(FParent->MultiLineTextSize(FText, FTextFormat, Lines).X);
  } else {
    // Top-bottom layout places the first child below the lines counted in CalcBounds and the top
    // margin.
    Result += FParent->GetCanvas()->GetFontHeight() * INumLines + Round(FMargins->ILast.Top);
  }
  return Result;
}

// Left and right alignment step inside the margins; centred text ignores them and takes the box's
// middle.
void TCustomTextShape::CalcTextAlign(TCustomZelPanel* Panel, float& X, const TRectF& R, const String&) {
  TCanvas3D* C = Panel->GetCanvas();
  switch (FTextAlign) {
    case TAlignment::taLeftJustify:
      C->SetTextAlign(ZelTextAlignLeft);
      X = R.Left + FMargins->ILast.Left;
      break;
    case TAlignment::taCenter:
      C->SetTextAlign(ZelTextAlignCenter);
      X = (R.Left + R.Right) * 0.5f;
      break;
    case TAlignment::taRightJustify:
      C->SetTextAlign(ZelTextAlignRight);
      X = R.Right - FMargins->ILast.Right;
      break;
  }
}

void TCustomTextShape::DrawString(TCustomZelPanel* Panel, float X, float Y, int Z, const String& AText,
                                  bool AllowHtml, int Angle, TPointF Center) {
  TCanvas3D* C = Panel->GetCanvas();
  // Text is drawn flat in 2D, or at depth 0 on a canvas that cannot fully rotate text.
  const bool Flat = IDraw2D || (Z == 0 && !C->GetSupportsFullRotation());
  if (Angle != 0) {
    C->IUseTextCenter = true;
    C->ITextCenter = Center;
    // The rotation centre holds only for this call; leaving the scope switches it off again.
    TRestoreOnExit EndCenter([C] { C->IUseTextCenter = false; });
    if (Flat)
      C->RotateLabel(X, Y, AText, Angle, AllowHtml);
    else
      C->RotateLabel3D(Round(X), Round(Y), Z, AText, Angle, AllowHtml);
  } else if (Flat) {
    C->TextOut(X, Y, AText, AllowHtml);
  } else {
    C->TextOut3D(Round(X), Round(Y), Z, AText);
  }
}

void TCustomTextShape::DoDraw(TCustomZelPanel* Panel, const TRectF& R, int Angle, int AZ) {
  inherited::DoDraw(Panel, R, Angle, AZ);
  if (!Panel) return;
  TCanvas3D* C = Panel->GetCanvas();
  if (!C) return;
  C->SetBackMode(TCanvasBackMode::cbmTransparent);
  PrepareFont(Panel);
  String T = ReplaceChar(FText, '\n');
  // Empty text becomes a single space.
  if (T.empty()) T = " ";
  // The line's top is summed in double and held to the pixel limit when drawn: a box far
  // off the chart (a mark of a point far off its axis) stays far off, whatever is added to it.
  // Level text starts on a whole pixel; turned text where its box puts it, as it turns about
  // the box' centre.
  double Y = R.Top + FMargins->ILast.Top;
  // nearbyint rounds in the current rounding mode, which is half to even by default: 10.5 becomes
  // 10 and 11.5 becomes 12.
  if (Angle == 0) Y = std::nearbyint(Y);
  // The text starts below half the frame pen plus one pixel, as in FirstChildPos.
  if (!FTransparent && FPen->GetVisible()) Y += Round(FPen->GetWidth()) / 2 + 1;
  float X = 0;
  CalcTextAlign(Panel, X, R, T);
  // (Level text centred on X starts at the whole pixel floor(X - width / 2 + 0.5), from X rounded
  // half to even: a centre half a pixel past a whole one, that of a text of an odd width in a box
  // of its width, is taken down, so that the text starts at the box' left rather than a pixel past
  // it every other time.)
  if (Angle == 0 && FTextAlign == TAlignment::taCenter) X = std::floor(X);
  X += float(ITextOffset);
  const TPointF Center((R.Left + R.Right) * 0.5f, (R.Top + R.Bottom) * 0.5f);
  // Clipping applies only when ClipText is set and the text is shifted, or the box is fixed in
  // size and the text is level.
  const bool Clip = FClipText && (ITextOffset != 0 || (!FAutoSize && Angle == 0));
  if (Clip) C->ClipRectangle(R);
  TUnClipScope UnClip(C, Clip);
  const bool Html = FTextFormat == TTextFormat::ttfHtml;
  // A depth is passed only to a canvas that can fully rotate text.
  const int Z = C->GetSupportsFullRotation() ? AZ : 0;
  int PlainHeight = -1;
  for (int I = 1; I <= INumLines; ++I) {
    const String Line = ZelExtractField(T, I, String(1, ZelLineSeparator));
    // An empty line draws nothing but still moves Y down to the next line.
    if (!Line.empty()) DrawString(Panel, X, ZelClampPlace(Y), Z, Line, Html, Angle, Center);
    // A single line never moves Y.
    if (INumLines > 1) {
      if (Html) {
        std::int32_t N = 0;
        // Each HTML line is measured on its own, because its height can vary. Plain lines all take
        // the font height, which is fetched once.
        Y += Round(Panel->MultiLineTextSize(Line, FTextFormat, N).Y);
      } else {
        if (PlainHeight < 0) PlainHeight = C->GetFontHeight();
        Y += PlainHeight;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// TZelCustomShapePosition

ZEL_DEFINE_CLASS(TZelCustomShapePosition, TCustomTextShape)

void TZelCustomShapePosition::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TZelCustomShapePosition*>(Source)) {
    FCustomPosition = S->FCustomPosition;
    // The source's left-top is taken, and this shape's own width and height are kept.
    if (FCustomPosition) {
      const float W = ShapeBounds.Width(), H = ShapeBounds.Height();
      ShapeBounds.Left = float(S->GetLeft());
      ShapeBounds.Top = float(S->GetTop());
      ShapeBounds.Right = ShapeBounds.Left + W;
      ShapeBounds.Bottom = ShapeBounds.Top + H;
    }
  }
  inherited::Assign(Source);
}

void TZelCustomShapePosition::SetCustomPosition(bool Value) {
  if (FCustomPosition != Value) {
    FCustomPosition = Value;
    // The parent is invalidated, not just this shape repainted, because the position changes the
    // layout.
    if (FParent) FParent->Invalidate();
  }
}

std::int32_t TZelCustomShapePosition::GetLeft() const { return Round(ShapeBounds.Left); }
std::int32_t TZelCustomShapePosition::GetTop() const { return Round(ShapeBounds.Top); }

void TZelCustomShapePosition::SetEdge(float& Edge, float Value) {
  // With a parent, the edge is set through SetSingleProperty; without one, it is written directly.
  if (FParent)
    FParent->SetSingleProperty(Edge, Value);
  else
    Edge = Value;
}

void TZelCustomShapePosition::SetLeft(std::int32_t Value) {
  // Setting either coordinate turns custom position on first. Only that one edge moves, and the
  // opposite edge stays where it was.
  SetCustomPosition(true);
  SetEdge(ShapeBounds.Left, float(Value));
}

void TZelCustomShapePosition::SetTop(std::int32_t Value) {
  SetCustomPosition(true);
  SetEdge(ShapeBounds.Top, float(Value));
}

ZEL_DEFINE_CLASS(TTextShape, TZelCustomShapePosition)

// ---------------------------------------------------------------------------------------------
// Published properties

ZEL_BEGIN_PUBLISHED(TMargins)
  P::Prop("Left", &Self::GetLeft, &Self::SetLeft, &Self::IsLeftStored),
  P::Prop("Top", &Self::GetTop, &Self::SetTop, &Self::IsTopStored),
  P::Prop("Right", &Self::GetRight, &Self::SetRight, &Self::IsRightStored),
  P::Prop("Bottom", &Self::GetBottom, &Self::SetBottom, &Self::IsBottomStored),
  P::Prop("Units", &Self::GetUnits, &Self::SetUnits, &Self::IsUnitsStored),
ZEL_END_PUBLISHED

// ClipText, Cursor, TextAlignment, AutoSize and Text are left to an owner that publishes them.
ZEL_BEGIN_PUBLISHED(TCustomTextShape)
  P::Prop("Visible", &Self::GetVisible, &Self::SetVisible, [](Self* S) { return !S->IOwnerShows && S->IsVisibleStored(); }),
  P::Prop("ClipText", &Self::GetClipText, &Self::SetClipText, [](Self* S) { return !S->IOwnerPublishes && !S->GetClipText(); }),
  P::Obj("Margins", &Self::GetMargins),
  P::Prop("TextAlignment", &Self::GetTextAlignment, &Self::SetTextAlignment,
          [](Self* S) { return !S->IOwnerPublishes && S->IsTextAlignStored(); }),
  P::Prop("TextFormat", &Self::GetTextFormat, &Self::SetTextFormat, Default(TTextFormat::ttfNormal)),
  P::Prop("VertTextAlign", &Self::GetVertTextAlign, &Self::SetVertTextAlign, Default(TVertTextAlign::vtaCenter)),
ZEL_END_PUBLISHED

// The frame pen is published as "Frame"; the brush-pen base's "Pen" is read, not written.
ZEL_BEGIN_PUBLISHED(TZelCustomShapePosition)
  P::Obj("Pen", &Self::GetPen, &Self::GetPen, [](Self*) { return false; }),
  P::Obj("Frame", &Self::GetFrame),
  P::Prop("Cursor", &Self::GetCursor, &Self::SetCursor, [](Self* S) { return !S->IOwnerPublishes && S->IsCursorStored(); }),
  P::Prop("CustomPosition", &Self::GetCustomPosition, &Self::SetCustomPosition, &Self::IsCustomPositionStored),
  P::Prop("Left", &Self::GetLeft, &Self::SetLeft, &Self::IsPositionStored),
  P::Prop("Top", &Self::GetTop, &Self::SetTop, &Self::IsPositionStored),
ZEL_END_PUBLISHED

ZEL_BEGIN_PUBLISHED(TTextShape)
  P::Prop("AutoSize", &Self::GetAutoSize, &Self::SetAutoSize, [](Self* S) { return !S->IOwnerPublishes && S->IsAutoSizeStored(); }),
  P::Prop("Text", &Self::GetText, &Self::SetText,
          [](Self* S) { return !S->IOwnerPublishes && !S->IOwnerShows && !S->GetText().empty(); }),
ZEL_END_PUBLISHED

}  // namespace zel
