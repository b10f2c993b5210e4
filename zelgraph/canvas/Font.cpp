/*
 * Implements TZelFont, a font whose colour, gradient and picture live in an owned brush, with
 * outline, shadow and emboss objects made on first access and sharing the font's change handler.
 * It also sets the process-wide default font size and name, taken from the platform's system font
 * service or, without one, from message constants. It converts heights from old streams into point
 * sizes. Most setters call Changed only when the value really differs. The published Color is read
 * through a check that the brush's colour, stored under a second name, agrees.
 */
#include "zelgraph/canvas/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Filer.h"
#include "platform/Math.h"
#include "platform/Services.h"
#include "platform/SysUtils.h"
#include "zelgraph/canvas/ColourReadTwice.h"
#include "zelgraph/canvas/Gradient.h"
#include "zelgraph/canvas/Picture.h"
#include "zelgraph/canvas/Shadow.h"
#include "zelgraph/constants/Constants.h"

namespace zel {

// Set by ZelDefaultFont and left at 0 and empty until it runs; ZelFontSizeFromHeight uses at least
// 1 from it.
int GetDefaultFontSize = 0;
String GetDefaultFontName;

void ZelDefaultFont() {
  if (ISystemFontService* S = TPlatformServices::Current().GetSystemFontService()) {
    // The service's size is rounded to a whole number of points.
    GetDefaultFontSize = Round(S->GetDefaultFontSize());
    GetDefaultFontName = S->GetDefaultFontFamilyName();
  } else {
    // Falls back to 11 when the message text is not a valid integer.
    GetDefaultFontSize = StrToIntDef(ZelMsg_DefaultFontSize, 11);
    GetDefaultFontName = ZelMsg_DefaultFontName;
  }
}

// Old streams stored the font height in pixels at 96 dots per inch, negative for the character
// height. A positive (cell) height is taken by its magnitude and 0 means the default size; the
// result is kept within 1 .. ZelMaxLegacyFontSize, computed in double so nothing overflows.
float ZelFontSizeFromHeight(std::int64_t Height) {
  // A zero height gives the default size, and 1 when ZelDefaultFont has not run yet.
  if (Height == 0) return static_cast<float>(std::max(GetDefaultFontSize, 1));
  // Example: a stored height of -16 gives 16 * 72 / 96 = 12 points, and 96 gives 72 before the
  // upper clamp.
  double Size = std::fabs(static_cast<double>(Height)) * 72.0 / 96.0;
  Size = std::clamp(Size, 1.0, static_cast<double>(ZelMaxLegacyFontSize));
  return static_cast<float>(Size);
}

ZEL_DEFINE_CLASS(TZelFont, TFont)

TZelFont::TZelFont(TNotifyEvent OnChange) {
  FQuality = TFontQuality::fqDefault;
  // The brush starts with no handler so InitColor below notifies nobody; OnChange is attached to
  // the brush and the font only afterwards, so later brush changes reach the font's owner.
  FBrush = Create<TZelBrush>(TNotifyEvent());
  InitColor(0xFF000000);
  FBrush->SetOnChanged(OnChange);
  OnChanged = std::move(OnChange);
}

TZelFont::~TZelFont() {
  FreeAndNil(FBrush);
  FreeAndNil(FOutLine);
  FreeAndNil(FShadow);
  FreeAndNil(FEmboss);
}

void TZelFont::Changed() {
  if (OnChanged) OnChanged(this);
}

void TZelFont::InitColor(TAlphaColor C) {
  FBrush->InitColor(C);
  // While muted, setting the colour raises no change notice, so initialising a default is silent.
  TEventMute Mute(OnChanged);
  SetColor(C);
  IDefColor = C;
}

void TZelFont::InitStyle(TFontStyles S) {
  TEventMute Mute(OnChanged);
  SetStyle(S);
  IDefStyle = S;
}

TAlphaColor TZelFont::GetColor() const { return FBrush->GetColor(); }

void TZelFont::SetColor(TAlphaColor Value) { FBrush->SetColor(Value); }

void TZelFont::SetSizeFloat(float Value) {
  // Calls SetSize only on a different value, so an equal size raises no change.
  if (!(GetSize() == Value)) SetSize(Value);
}

void TZelFont::SetBrush(TZelBrush* Value) { FBrush->Assign(Value); }

void TZelFont::SetDepth(double Value) {
  if (!(FDepth == Value)) {
    FDepth = Value;
    Changed();
  }
}

void TZelFont::SetInterCharSize(int Value) {
  if (FInterCharSize != Value) {
    FInterCharSize = Value;
    Changed();
  }
}

void TZelFont::SetQuality(TFontQuality Value) {
  if (FQuality != Value) {
    FQuality = Value;
    Changed();
  }
}

TZelHiddenPen* TZelFont::GetOutLine() {
  // Made on first access with the font's handler, so merely reading OutLine creates it.
  if (!FOutLine) FOutLine = Create<TZelHiddenPen>(OnChanged);
  return FOutLine;
}

void TZelFont::SetOutLine(TZelHiddenPen* Value) {
  // Null frees the outline; otherwise Value's settings are copied into the font's own outline, and
  // the font never takes ownership of Value.
  if (!Value)
    FreeAndNil(FOutLine);
  else if (Value != FOutLine)
    GetOutLine()->Assign(Value);
}

TZelShadow* TZelFont::GetShadow() {
  if (!FShadow) FShadow = Create<TZelShadow>(OnChanged);
  return FShadow;
}

void TZelFont::SetShadow(TZelShadow* Value) {
  if (!Value)
    FreeAndNil(FShadow);
  else if (Value != FShadow)
    GetShadow()->Assign(Value);
}

TZelEmboss* TZelFont::GetEmboss() {
  if (!FEmboss) FEmboss = Create<TZelEmboss>(OnChanged);
  return FEmboss;
}

void TZelFont::SetEmboss(TZelEmboss* Value) {
  if (!Value)
    FreeAndNil(FEmboss);
  else if (Value != FEmboss)
    GetEmboss()->Assign(Value);
}

TZelGradient* TZelFont::GetGradient() { return FBrush->GetGradient(); }
void TZelFont::SetGradient(TZelGradient* Value) { FBrush->SetGradient(Value); }
TZelPicture* TZelFont::GetPicture() { return FBrush->GetImage(); }
void TZelFont::SetPicture(TZelPicture* Value) { FBrush->SetImage(Value); }

void TZelFont::Assign(TPersistent* Source) {
  // Assigning a font to itself does nothing.
  if (Source == this) return;
  if (auto* S = dynamic_cast<TZelFont*>(Source)) {
    FBrush->Assign(S->FBrush);
    // Depth, InterCharSize and Quality are copied into the fields directly, bypassing their
    // setters and the Changed calls they make.
    FDepth = S->FDepth;
    SetEmboss(S->FEmboss);
    FInterCharSize = S->FInterCharSize;
    SetOutLine(S->FOutLine);
    FQuality = S->FQuality;
    SetShadow(S->FShadow);
  }
  TFont::Assign(Source);
}

void TZelFont::DefineProperties(TFiler* Filer) {
  TFont::DefineProperties(Filer);
  // Registered with a reader only and no writer, so pixel heights from old streams are converted
  // on load but never written back.
  Filer->DefineProperty("Height", [this](TReader* Reader) { ReadHeight(Reader); }, nullptr, false);
}

void TZelFont::ReadHeight(TReader* Reader) { SetSize(ZelFontSizeFromHeight(Reader->ReadInteger())); }

// ---------------------------------------------------------------------------------------------
// Published properties

namespace {
// The font's colour is its brush's, written under both names (ColourReadTwice.h).
void ReadFontColor(TZelFont* Font, TAlphaColor Value) {
  Font->SetColor(Value);
  // Noting the brush lets a following Brush.Color read that gives a different colour be refused
  // with EReadError.
  NoteColourRead(Font->GetBrush(), Value);
}
}  // namespace

ZEL_BEGIN_PUBLISHED(TZelFont)
  P::Prop("Color", &Self::GetColor, &ReadFontColor, &Self::IsColorStored),
  P::Prop("Name", &Self::GetName, &Self::SetName, Never),
  P::Prop("Family", &Self::GetFamily, &Self::SetFamily, &Self::IsNameStored),
  P::Prop("Size", &Self::GetSize, &Self::SetSize, &Self::IsHeightStored),
  P::Prop("SizeFloat", &Self::GetSizeFloat, &Self::SetSizeFloat, Never),
  P::Obj("Brush", &Self::GetBrush),
  P::Prop("Depth", &Self::GetDepth, &Self::SetDepth, &Self::IsDepthStored),
  P::Obj("Emboss", &Self::GetEmboss, &Self::ExistingEmboss),
  P::Obj("Gradient", &Self::GetGradient, &Self::GetGradient, [](Self*) { return false; }),
  P::Prop("InterCharSize", &Self::GetInterCharSize, &Self::SetInterCharSize, Default(0)),
  P::Obj("OutLine", &Self::GetOutLine, &Self::ExistingOutLine),
  P::Obj("Picture", &Self::GetPicture, &Self::GetPicture, [](Self*) { return false; }),
  P::Prop("Quality", &Self::GetQuality, &Self::SetQuality, &Self::IsQualityStored),
  P::Obj("Shadow", &Self::GetShadow, &Self::ExistingShadow),
  P::Prop("Style", &Self::GetStyle, &Self::SetStyle, &Self::IsStyleStored),
ZEL_END_PUBLISHED

}  // namespace zel
