/*
 * Pens, brushes and corner sets that a canvas draws with, each reporting its edits through a
 * change callback. A pen keeps its colour in a fill brush that it creates on first use, so the
 * colour, gradient and image all live in that brush. A brush in turn creates its gradient and
 * picture on first use and passes them its own callback. The Init* setters set a value and its
 * default together without notifying, and the Is*Stored checks compare against those defaults when
 * properties are written. Corners build one closed outline from four per-corner styles, and the
 * published tables at the end use a thread-local record to reject a colour read twice with two
 * different values.
 */
#include "zelgraph/canvas/Pens.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/Exceptions.h"
#include "platform/Filer.h"
#include "platform/Math.h"
#include "zelgraph/canvas/Canvas.h"
#include "zelgraph/canvas/ColourReadTwice.h"
#include "zelgraph/canvas/Geometry.h"
#include "zelgraph/canvas/Gradient.h"
#include "zelgraph/canvas/Picture.h"

namespace zel {

// --- TZelPen ---

ZEL_DEFINE_CLASS(TZelPen, TPersistent)
ZEL_DEFINE_CLASS(TZelHiddenPen, TZelPen)
ZEL_DEFINE_CLASS(TDarkGrayPen, TZelPen)
ZEL_DEFINE_CLASS(TWhitePen, TZelPen)

TZelPen::TZelPen(TNotifyEvent OnChange) : FOnChange(std::move(OnChange)) {}

// The pen owns its fill brush; FreeAndNil also leaves the pointer null.
TZelPen::~TZelPen() { FreeAndNil(FFill); }

// The pen itself is the sender; with no handler set, nothing happens.
void TZelPen::Changed() {
  if (FOnChange) FOnChange(this);
}

// An existing fill gets the same handler, so brush edits reach the pen's listener. A fill created
// later gets it in GetPenBrush.
void TZelPen::SetOnChange(TNotifyEvent Value) {
  FOnChange = std::move(Value);
  if (FFill) FFill->SetOnChanged(FOnChange);
}

// Creates the fill on first access as opaque black, so reading a pen's colour or fill always
// yields a brush. The handler is attached only after InitColor, so creating the fill raises no
// notification.
TZelBrush* TZelPen::GetPenBrush() {
  if (!FFill) {
    FFill = Create<TZelBrush>(TNotifyEvent());
    FFill->InitColor(0xFF000000);
    FFill->SetOnChanged(FOnChange);
  }
  return FFill;
}

// A non-null value is copied into this pen's own fill, which is created if needed, so the pen does
// not keep Value itself. Null drops the fill, and the next read recreates it as black.
void TZelPen::SetPenBrush(TZelBrush* Value) {
  if (Value)
    GetPenBrush()->Assign(Value);
  else
    FreeAndNil(FFill);
}

TAlphaColor TZelPen::GetColor() { return GetPenBrush()->GetColor(); }

// An equal colour returns early and raises no notification.
void TZelPen::SetColor(TAlphaColor Value) {
  TZelBrush* B = GetPenBrush();
  if (B->GetColor() == Value) return;
  // One notification, from the pen.
  TNotifyEvent Saved = B->GetOnChanged();
  // The base TBrush setter runs with the brush's handler detached, so the brush does not also
  // report the change. The handler is put back before the pen notifies.
  B->OnChanged = nullptr;
  B->TBrush::SetColor(Value);
  B->OnChanged = std::move(Saved);
  Changed();
}

// Sets the fill colour and its default through the brush's InitColor, which mutes the brush's
// handler.
void TZelPen::InitColor(TAlphaColor Value) { GetPenBrush()->InitColor(Value); }

// Each Init* setter writes the value and its default together and never calls Changed. This way, a
// value set at construction counts as the default and is not written out.
void TZelPen::InitEndStyle(TPenEndStyle Value) {
  FEndStyle = Value;
  DefaultEnd = Value;
}

void TZelPen::InitJoinStyle(TPenJoinStyle Value) {
  FJoinStyle = Value;
  DefaultJoin = Value;
}

void TZelPen::InitVisible(bool Value) {
  FVisible = Value;
  DefaultVisible = Value;
}

void TZelPen::InitWidth(float Value) {
  FWidth = Value;
  DefaultWidth = Value;
}

void TZelPen::InitStyle(TPenStyle Value) {
  FStyle = Value;
  DefaultStyle = Value;
}

void TZelPen::SetStyle(TPenStyle Value) {
  if (FStyle != Value) {
    FStyle = Value;
    Changed();
  }
}

void TZelPen::SetWidth(float Value) {
  // Any difference counts, a NaN included.
  if (!(FWidth == Value)) {
    FWidth = Value;
    Changed();
  }
}

void TZelPen::SetEndStyle(TPenEndStyle Value) {
  if (FEndStyle != Value) {
    FEndStyle = Value;
    Changed();
  }
}

void TZelPen::SetJoinStyle(TPenJoinStyle Value) {
  if (FJoinStyle != Value) {
    FJoinStyle = Value;
    Changed();
  }
}

void TZelPen::SetSmallDots(bool Value) {
  if (FSmallDots != Value) {
    FSmallDots = Value;
    Changed();
  }
}

void TZelPen::SetSmallSpace(int Value) {
  if (FSmallSpace != Value) {
    FSmallSpace = Value;
    Changed();
  }
}

void TZelPen::SetVisible(bool Value) {
  if (FVisible != Value) {
    FVisible = Value;
    Changed();
  }
}

// Zero for a hidden pen or one no wider than 1. Otherwise it is half the width, rounded; for
// example, a width of 4 gives 2.
int TZelPen::HalfWidth() const {
  if (FVisible && FWidth > 1) return Round(FWidth * 0.5);
  return 0;
}

// Checks only an existing fill and never creates one, so a pen with no fill shows no gradient.
bool TZelPen::IsGradientVisible() const { return FFill && FFill->HasGradient(); }

// With no fill, the colour is never stored; otherwise the brush decides.
bool TZelPen::IsColorStored() const { return FFill && FFill->IsColorStored(); }

// Written as a negated equality, so a NaN width counts as stored.
bool TZelPen::IsWidthStored() const { return !(FWidth == DefaultWidth); }

// Non-pen sources are ignored. Fields are copied directly, so the pen raises no notification of
// its own; only the fill copy in SetPenBrush can notify. A source with no fill frees this pen's
// fill. The Default* values stay this pen's own.
void TZelPen::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TZelPen*>(Source);
  if (!S) return;
  FVisible = S->FVisible;
  FSmallDots = S->FSmallDots;
  FSmallSpace = S->FSmallSpace;
  FEndStyle = S->FEndStyle;
  FJoinStyle = S->FJoinStyle;
  SetPenBrush(S->FFill);
  FWidth = S->FWidth;
  FStyle = S->FStyle;
}

// InitVisible makes hidden the default too, so a hidden pen of this class does not store Visible.
TZelHiddenPen::TZelHiddenPen(TNotifyEvent OnChange) : TZelPen(std::move(OnChange)) {
  InitVisible(false);
}

// InitColor makes this colour the default as well as the value.
TDarkGrayPen::TDarkGrayPen(TNotifyEvent OnChange) : TZelPen(std::move(OnChange)) {
  InitColor(0xFFA9A9A9);
}

TWhitePen::TWhitePen(TNotifyEvent OnChange) : TZelPen(std::move(OnChange)) { InitColor(0xFFFFFFFF); }

// --- TZelBrush ---

ZEL_DEFINE_CLASS(TZelBrush, TBrush)

TZelBrush::TZelBrush(TNotifyEvent OnChange) : TBrush(TBrushKind::Solid, 0x00FFFFFF) {
  // The callback is set directly, so construction raises no notification.
  OnChanged = std::move(OnChange);
}

// The brush owns its gradient and picture.
TZelBrush::~TZelBrush() {
  FreeAndNil(FGradient);
  FreeAndNil(FImage);
}

void TZelBrush::Changed() {
  if (OnChanged) OnChanged(this);
}

// Existing gradient and picture get the new handler; ones created later get it in their getters.
void TZelBrush::SetOnChanged(TNotifyEvent Value) {
  OnChanged = std::move(Value);
  if (FGradient) FGradient->SetOnChange(OnChanged);
  if (FImage) FImage->OnChange = OnChanged;
}

// The handler is muted only while the colour is set; DefaultColor is then set to the same value.
void TZelBrush::InitColor(TAlphaColor Value) {
  TEventMute Mute(OnChanged);
  SetColor(Value);
  DefaultColor = Value;
}

void TZelBrush::SetBackColor(TAlphaColor Value) {
  if (FBackColor != Value) {
    FBackColor = Value;
    Changed();
  }
}

// Created on first access with the brush's current handler and a back link to this brush.
TZelGradient* TZelBrush::GetGradient() {
  if (!FGradient) {
    FGradient = Create<TZelGradient>(OnChanged);
    FGradient->SetBrush(this);
  }
  return FGradient;
}

// A non-null value is copied into this brush's own gradient; null frees it. Either way one Changed
// follows, even when there was no gradient to free.
void TZelBrush::SetGradient(TZelGradient* Value) {
  if (Value)
    GetGradient()->Assign(Value);
  else
    FreeAndNil(FGradient);
  Changed();
}

// Checks only an existing gradient and never creates one.
bool TZelBrush::HasGradient() const { return FGradient && FGradient->GetVisible(); }

// Created on first access with the brush's handler attached.
TZelPicture* TZelBrush::GetImage() {
  if (!FImage) {
    FImage = Create<TZelPicture>();
    FImage->OnChange = OnChanged;
  }
  return FImage;
}

// Three cases. The brush's own picture only notifies. Any other picture is copied into the brush's
// own. Null frees the brush's picture and notifies only if one existed, so null with no picture
// does nothing.
void TZelBrush::SetImage(TZelPicture* Value) {
  if (Value && Value == FImage) {
    Changed();
  } else if (Value) {
    // One notification, from the brush.
    TZelPicture* Image = GetImage();
    {
      // The picture's handler is the brush's, so muting it during Assign leaves a single
      // notification from the brush.
      TEventMute Mute(Image->OnChange);
      Image->Assign(Value);
    }
    Changed();
  } else if (FImage) {
    FreeAndNil(FImage);
    Changed();
  }
}

// Kind None, the picture freed (which notifies if one existed), and the gradient freed without
// notifying.
void TZelBrush::Clear() {
  SetKind(TBrushKind::None);
  SetImage(nullptr);
  FreeAndNil(FGradient);
}

// Self-assignment returns at once. From a TZelBrush it copies the picture, the back colour
// (silently) and the gradient. Base Assign then runs for any source to copy the rest.
void TZelBrush::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (auto* S = dynamic_cast<TZelBrush*>(Source)) {
    SetImage(S->FImage);
    FBackColor = S->FBackColor;
    if (S->FGradient)
      SetGradient(S->FGradient);
    else
      FreeAndNil(FGradient);
  }
  TBrush::Assign(Source);
}

// --- corners ---

ZEL_DEFINE_CLASS(TZelCorner, TPersistent)
ZEL_DEFINE_CLASS(TZelCorners, TPersistent)

TZelCorner::TZelCorner(TNotifyEvent OnChange) : IChanged(std::move(OnChange)) {}

// Notifies only on a real change, with the corner as sender.
void TZelCorner::SetStyle(TZelCornerStyle Value) {
  if (FStyle != Value) {
    FStyle = Value;
    if (IChanged) IChanged(this);
  }
}

// Copies the style silently; a non-corner source goes to the base Assign.
void TZelCorner::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TZelCorner*>(Source))
    FStyle = S->FStyle;
  else
    TPersistent::Assign(Source);
}

// All four corners share the owner's callback.
TZelCorners::TZelCorners(TNotifyEvent OnChange)
    : FLeftBottom(Create<TZelCorner>(OnChange)),
      FLeftTop(Create<TZelCorner>(OnChange)),
      FRightBottom(Create<TZelCorner>(OnChange)),
      FRightTop(Create<TZelCorner>(OnChange)) {}

TZelCorners::~TZelCorners() {
  FreeAndNil(FRightTop);
  FreeAndNil(FRightBottom);
  FreeAndNil(FLeftTop);
  FreeAndNil(FLeftBottom);
}

void TZelCorners::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TZelCorners*>(Source)) {
    FLeftBottom->Assign(S->FLeftBottom);
    FLeftTop->Assign(S->FLeftTop);
    FRightBottom->Assign(S->FRightBottom);
    FRightTop->Assign(S->FRightTop);
  } else {
    TPersistent::Assign(Source);
  }
}

// True only when all four corners are round.
bool TZelCorners::IsAllRound() const {
  for (const TZelCorner* C : {FLeftBottom, FLeftTop, FRightBottom, FRightTop})
    if (C->GetStyle() != TZelCornerStyle::cosRound) return false;
  return true;
}

// TOwned frees the path if AddPath throws; on success the caller owns the returned path.
TZelBasePath* TZelCorners::GetPath(TZelCanvas* Canvas, const TRectF& R, int X, int Y) {
  TOwned<TZelBasePath> Path(Canvas->CreatePath());
  AddPath(Path.get(), R, X, Y);
  return Path.release();
}

// One closed figure, clockwise from the top edge: right-top, right-bottom, left-bottom and
// left-top corners, each rounded (an arc fitting a cw x ch box), bevelled (a cut of hw x hh) or
// square; straight edges join them.
void TZelCorners::AddPath(TZelBasePath* Path, const TRectF& R, int X, int Y) const {
  using enum TZelCornerStyle;
  // Each corner box is rounded down to an even size, at least 1, then capped by the rectangle's
  // size. For example, X = 7 gives cw = 6 and hw = 3, and X = 0 gives cw = 1 and hw = 0. A width
  // of 4 with X = 10 gives cw = 4.
  int cw = std::max(2 * (X / 2), 1);
  int ch = std::max(2 * (Y / 2), 1);
  // abs keeps the caps positive for a rectangle given right-to-left or bottom-to-top.
  cw = std::min(cw, std::abs(Round(double(R.Right) - R.Left)));
  ch = std::min(ch, std::abs(Round(double(R.Bottom) - R.Top)));
  const int hw = cw / 2;
  const int hh = ch / 2;
  const float L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
  const TZelCornerStyle RT = FRightTop->GetStyle(), RB = FRightBottom->GetStyle(),
                        LB = FLeftBottom->GetStyle(), LT = FLeftTop->GetStyle();

  // Right-top: the figure starts here.
  switch (RT) {
    case cosRound:
      // With a square left-top corner, the figure starts at (L, T) and draws the top edge here.
      // The left-top step at the end then adds no line, and Close supplies the left edge.
      if (LT == cosNone) {
        Path->MoveTo(L, T);
        Path->LineTo(Rt - cw, T);
      } else {
        // Otherwise the start is the middle of the top of the right-top box, where the arc begins.
        Path->MoveTo(Rt - hw, T);
      }
      Path->ArcTo(Rt - cw, T, cw, ch, 270, 90);
      break;
    case cosBevel:
      Path->MoveTo(Rt - hw, T);
      Path->LineTo(Rt, T + hh);
      break;
    case cosNone:
      Path->MoveTo(Rt, T);
      break;
  }
  // Right-bottom.
  if (RB == cosRound) {
    Path->LineTo(Rt, B - hh);
    Path->ArcTo(Rt - cw, B - ch, cw, ch, 0, 90);
  } else if (RB == cosBevel) {
    Path->LineTo(Rt, B - hh);
    Path->LineTo(Rt - hw, B);
  } else {
    Path->LineTo(Rt, B);
  }
  // Left-bottom.
  if (LB == cosRound) {
    Path->LineTo(L + hw, B);
    Path->ArcTo(L, B - ch, cw, ch, 90, 90);
  } else if (LB == cosBevel) {
    Path->LineTo(L + hw, B);
    Path->LineTo(L, B - hh);
  } else {
    Path->LineTo(L, B);
  }
  // Left-top.
  if (LT == cosRound) {
    Path->LineTo(L, T + hh);
    Path->ArcTo(L, T, cw, ch, 180, 90);
  } else if (LT == cosBevel) {
    Path->LineTo(L, T + hh);
    Path->LineTo(L + hw, T);
  } else if (RT != cosRound) {
    Path->LineTo(L, T);
  }
  Path->Close();
}

// ---------------------------------------------------------------------------------------------
// Published properties

namespace {
// The last colour a pen's Color property gave to its fill while reading, kept for ReadBrushColor
// to compare against.
struct TColourRead {
  const TZelBrush* Holder = nullptr;
  TAlphaColor Value = 0;
};
// thread_local, so reads running on different threads never see each other's record.
thread_local TColourRead GColourRead;

// Sets the pen's colour and then records it against the pen's fill.
void ReadPenColor(TZelPen* Pen, TAlphaColor Value) {
  Pen->SetColor(Value);
  NoteColourRead(Pen->GetPenBrush(), Value);
}
}  // namespace

// Records only while a stored value is being read; other colour sets leave the record alone.
void NoteColourRead(const TZelBrush* Holder, TAlphaColor Value) {
  if (ReadingStoredValue()) GColourRead = {Holder, Value};
}

// The record is taken and cleared, so it matches only the next brush colour read. It throws when
// that brush was just given a different colour by its pen's Color. For example, pen Color
// 0xFF000000 followed by Fill.Color 0xFFFF0000 on the same fill raises EReadError. Equal values,
// or a different brush, pass.
void ReadBrushColor(TZelBrush* Brush, TAlphaColor Value) {
  const TColourRead Read = std::exchange(GColourRead, TColourRead());
  if (ReadingStoredValue() && Read.Holder == Brush && Read.Value != Value)
    throw EReadError("A colour stored twice reads as two: Color and the Color of its brush differ");
  Brush->SetColor(Value);
}

// The pen's Color is read through ReadPenColor, which notes the value so the fill's own Color
// reader can check it.
ZEL_BEGIN_PUBLISHED(TZelPen)
  P::Prop("Color", &Self::GetColor, &ReadPenColor, &Self::IsColorStored),
  P::Prop("Mode", &Self::GetMode, &Self::SetMode, &Self::IsModeStored),
  P::Prop("Style", &Self::GetStyle, &Self::SetStyle, &Self::IsStyleStored),
  P::Prop("Width", &Self::GetWidth, &Self::SetWidth, &Self::IsWidthStored),
  P::Prop("EndStyle", &Self::GetEndStyle, &Self::SetEndStyle, &Self::IsEndStored),
  P::Obj("Fill", &Self::GetPenBrush, &Self::ExistingFill),
  P::Prop("JoinStyle", &Self::GetJoinStyle, &Self::SetJoinStyle, &Self::IsJoinStored),
  P::Prop("SmallDots", &Self::GetSmallDots, &Self::SetSmallDots, &Self::IsSmallDotsStored),
  P::Prop("SmallSpace", &Self::GetSmallSpace, &Self::SetSmallSpace, &Self::IsSmallSpaceStored),
  P::Prop("Visible", &Self::GetVisible, &Self::SetVisible, &Self::IsVisibleStored),
ZEL_END_PUBLISHED

ZEL_BEGIN_PUBLISHED(TZelBrush)
  P::Prop("Kind", &Self::GetKind, &Self::SetKind, &Self::IsKindStored),
  P::Prop("BackColor", &Self::GetBackColor, &Self::SetBackColor, &Self::IsBackColorStored),
  P::Prop("Color", &Self::GetColor, &ReadBrushColor, &Self::IsColorStored),
  P::Obj("Gradient", &Self::GetGradient, &Self::ExistingGradient),
  P::Obj("Image", &Self::GetImage, &Self::ExistingImage),
ZEL_END_PUBLISHED

// Corners are made by looking at them; made, they are still round, so a round corner writes
// nothing and a shape draws all-round corners as it draws none (reading makes no corners then).
ZEL_BEGIN_PUBLISHED(TZelCorner)
  P::Prop("Style", &Self::GetStyle, &Self::SetStyle, Default(TZelCornerStyle::cosRound)),
ZEL_END_PUBLISHED

ZEL_BEGIN_PUBLISHED(TZelCorners)
  P::Obj("LeftBottom", &Self::GetLeftBottom),
  P::Obj("LeftTop", &Self::GetLeftTop),
  P::Obj("RightBottom", &Self::GetRightBottom),
  P::Obj("RightTop", &Self::GetRightTop),
ZEL_END_PUBLISHED

}  // namespace zel
