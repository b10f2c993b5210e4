/*
 * Implements the 3D view options. Each setter stores a value only when it differs from the one
 * held, then calls Repaint, which forwards to the owner's OnInvalidate handler. The offset setters
 * also fire OnScrolled after the repaint, while the zoom setter fires OnChangedZoom before it
 * stores. Angles, offsets and zoom are held as doubles, and the integer getters return them
 * rounded. Assign copies the viewing fields straight across, and the published table streams each
 * double so that its fraction survives a write and a read.
 */
#include "zelgraph/canvas/View3D.h"

#include <cmath>
#include <numbers>

#include "platform/Filer.h"
#include "platform/Math.h"

namespace zel {

ZEL_DEFINE_CLASS(TView3DOptions, TPersistent)

TView3DOptions::TView3DOptions(TControl* Parent) : FParent(Parent) {}

// Without a handler the change is only stored; the options reach no canvas of their own.
void TView3DOptions::Repaint() {
  if (OnInvalidate) OnInvalidate(this);
}

// Shared by the integer and boolean setters: writing the value already held causes no repaint.
void TView3DOptions::SetIntegerProperty(int& Field, int Value) {
  if (Field != Value) {
    Field = Value;
    Repaint();
  }
}

void TView3DOptions::SetBooleanProperty(bool& Field, bool Value) {
  if (Field != Value) {
    Field = Value;
    Repaint();
  }
}

// Stores Value when it differs (a NaN on either side always differs); true when it stored.
bool TView3DOptions::SetDoubleProperty(double& Field, double Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

// For example, an elevation of 344.6 reads here as 345; the double keeps 344.6.
int TView3DOptions::GetElevation() const { return Round(FElevation); }
int TView3DOptions::GetHorizOffset() const { return Round(FHorizOffset); }
int TView3DOptions::GetRotation() const { return Round(FRotation); }
int TView3DOptions::GetTilt() const { return Round(FTilt); }
int TView3DOptions::GetVertOffset() const { return Round(FVertOffset); }
int TView3DOptions::GetZoom() const { return Round(FZoom); }

void TView3DOptions::SetFontZoom(int Value) { SetIntegerProperty(FFontZoom, Value); }
void TView3DOptions::SetOrthoAngle(int Value) { SetIntegerProperty(FOrthoAngle, Value); }
void TView3DOptions::SetOrthogonal(bool Value) { SetBooleanProperty(FOrthogonal, Value); }
// The cap is upper only: 150 stores 100, and negatives pass unchanged. Setting 150 while 100 is
// held causes no repaint.
void TView3DOptions::SetPerspective(int Value) { SetIntegerProperty(FPerspective, std::min(Value, 100)); }

// Because SetDoubleProperty reports whether it stored, setting the same angle twice repaints only
// once.
void TView3DOptions::SetElevationFloat(double Value) {
  if (SetDoubleProperty(FElevation, Value)) Repaint();
}
void TView3DOptions::SetRotationFloat(double Value) {
  if (SetDoubleProperty(FRotation, Value)) Repaint();
}
void TView3DOptions::SetTiltFloat(double Value) {
  if (SetDoubleProperty(FTilt, Value)) Repaint();
}

void TView3DOptions::SetHorizOffsetFloat(double Value) {
  if (!SetDoubleProperty(FHorizOffset, Value)) return;
  Repaint();
  if (OnScrolled) OnScrolled(true);
}
void TView3DOptions::SetVertOffsetFloat(double Value) {
  if (!SetDoubleProperty(FVertOffset, Value)) return;
  Repaint();
  if (OnScrolled) OnScrolled(false);
}
// The depth offset reports itself as a vertical scroll (false), so an OnScrolled handler cannot
// tell it from a VertOffset change.
void TView3DOptions::SetZOffset(double Value) {
  if (!SetDoubleProperty(FZOffset, Value)) return;
  Repaint();
  if (OnScrolled) OnScrolled(false);
}

void TView3DOptions::SetZoomFloat(double Value) {
  // The comparison is made here rather than through SetDoubleProperty, because the handler must
  // run between the check and the store. For example, going from 100 to 120.4 calls the handler
  // with 120 while GetZoom still returns 100.
  if (FZoom == Value) return;
  // The handler sees the old zoom still in place.
  if (OnChangedZoom) OnChangedZoom(Round(Value));
  FZoom = Value;
  Repaint();
}

void TView3DOptions::SetZoomText(TCanvasZoomText Value) {
  // A raw value of 255 is dropped, and the current setting stays.
  if (static_cast<unsigned char>(Value) == 255) return;
  if (FZoomText != Value) {
    FZoomText = Value;
    Repaint();
  }
}

// Angles past 90 are mirrored, so 135 works like 45. The default of 45 gives a ratio of about 1,
// and 30 gives about 0.577. A rotated (non-orthogonal) view always gives 1.
double TView3DOptions::CalcOrthoRatio() const {
  if (!FOrthogonal) return 1;
  int Angle = FOrthoAngle > 90 ? 180 - FOrthoAngle : FOrthoAngle;
  return std::tan(Angle * std::numbers::pi / 180.0);
}

bool TView3DOptions::BackFaced() const {
  // This uses the rounded rotation and does not normalise it. Rotation 180 is back-faced, 90 and
  // 270 are not, and 450 counts as front.
  int R = GetRotation();
  return !FOrthogonal && R > 90 && R < 270;
}

void TView3DOptions::Assign(TPersistent* Source) {
  // A source of another class is ignored. Fields are written directly, so no Repaint, OnScrolled
  // or OnChangedZoom fires, and FZOffset and the parent are left as they were.
  auto* S = dynamic_cast<TView3DOptions*>(Source);
  if (!S) return;
  FElevation = S->FElevation;
  FFontZoom = S->FFontZoom;
  FHorizOffset = S->FHorizOffset;
  FOrthoAngle = S->FOrthoAngle;
  FOrthogonal = S->FOrthogonal;
  FPerspective = S->FPerspective;
  FRotation = S->FRotation;
  FTilt = S->FTilt;
  FVertOffset = S->FVertOffset;
  FZoom = S->FZoom;
  FZoomText = S->FZoomText;
}

// ---------------------------------------------------------------------------------------------
// Published properties

namespace {

// The table line of an angle, offset or zoom. The view holds it as a double (a drag with the
// rotate tool, a 3D pan or a wheel zoom leaves fractions), and the chart paints the double: it
// is written as an integer when it is one, as before, and as a float otherwise, so that what is
// read back paints as it was painted. Both forms read.
template <double (TView3DOptions::*Get)() const, void (TView3DOptions::*Set)(double)>
TPropInfo WithFraction(TPropInfo Line) {
  Line.Write = [](TObject* O, TWriter* W) {
    const double V = (static_cast<TView3DOptions*>(O)->*Get)();
    // A whole value that fits in 32 bits is written as an integer, so 345.0 becomes 345. The value
    // 12.5, a NaN (trunc never equals it), anything beyond the int range, and -0 are written as
    // floats, so the sign of -0 survives.
    if (std::trunc(V) == V && std::fabs(V) <= 2147483647.0 && !(V == 0 && std::signbit(V)))
      published_detail::WriteInt(W, static_cast<Int64>(V));
    else
      published_detail::WriteFloatValue(W, V);
  };
  // The value is read back through the setter, so a loaded change repaints and fires the scroll or
  // zoom handlers like any other change.
  Line.Read = [](TObject* O, TReader* R) { (static_cast<TView3DOptions*>(O)->*Set)(published_detail::ReadFloatValue(R)); };
  return Line;
}

}  // namespace

ZEL_BEGIN_PUBLISHED(TView3DOptions)
  WithFraction<&Self::GetElevationFloat, &Self::SetElevationFloat>(
      P::Prop("Elevation", &Self::GetElevationFloat, &Self::SetElevationFloat, &Self::IsElevationStored)),
  P::Prop("FontZoom", &Self::GetFontZoom, &Self::SetFontZoom, &Self::IsFontZoomStored),
  WithFraction<&Self::GetHorizOffsetFloat, &Self::SetHorizOffsetFloat>(
      P::Prop("HorizOffset", &Self::GetHorizOffsetFloat, &Self::SetHorizOffsetFloat, &Self::IsHorizOffsetStored)),
  P::Prop("OrthoAngle", &Self::GetOrthoAngle, &Self::SetOrthoAngle, &Self::IsOrthoAngleStored),
  P::Prop("Orthogonal", &Self::GetOrthogonal, &Self::SetOrthogonal, &Self::IsOrthogonalStored),
  P::Prop("Perspective", &Self::GetPerspective, &Self::SetPerspective, &Self::IsPerspectiveStored),
  WithFraction<&Self::GetRotationFloat, &Self::SetRotationFloat>(
      P::Prop("Rotation", &Self::GetRotationFloat, &Self::SetRotationFloat, &Self::IsRotationStored)),
  WithFraction<&Self::GetTiltFloat, &Self::SetTiltFloat>(
      P::Prop("Tilt", &Self::GetTiltFloat, &Self::SetTiltFloat, &Self::IsTiltStored)),
  WithFraction<&Self::GetVertOffsetFloat, &Self::SetVertOffsetFloat>(
      P::Prop("VertOffset", &Self::GetVertOffsetFloat, &Self::SetVertOffsetFloat, &Self::IsVertOffsetStored)),
  WithFraction<&Self::GetZoomFloat, &Self::SetZoomFloat>(
      P::Prop("Zoom", &Self::GetZoomFloat, &Self::SetZoomFloat, &Self::IsZoomStored)),
  P::Prop("ZoomText", &Self::GetZoomText, &Self::SetZoomText, &Self::IsZoomTextStored),
ZEL_END_PUBLISHED

}  // namespace zel
