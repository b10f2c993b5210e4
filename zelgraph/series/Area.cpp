/*
 * Implements an area series on top of the custom series: it fills under its line with the area
 * brush, measured either from the inherited origin or from a fixed YOrigin. Stacking is exposed as
 * MultiArea, which maps one-to-one onto the inherited stacking mode. StackGroup further splits the
 * series that stack together, and CalcZOrder gives each such stack one shared depth slot. The
 * range methods widen the value extremes by the origin so that the filled region stays in view.
 * The file also registers the fast-line and area classes for streaming and declares the published
 * properties.
 */
#include "zelgraph/series/Area.h"
#include "zelgraph/series/Series.h"

#include <algorithm>

#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/CanvasScopes.h"
#include "zelgraph/canvas/Gradient.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/canvas/Picture.h"
#include "zelgraph/constants/Constants.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/Marks.h"

namespace zel {

ZEL_DEFINE_COMPONENT_CLASS(TAreaSeries, TCustomSeries)

TAreaSeries::TAreaSeries(TComponent* AOwner) : TCustomSeries(AOwner) {
  FDrawArea = true;
  FPointer->SetVisible(false);
  FPointer->DefaultVisible = false;  // an area's pointer is hidden unless stored otherwise
  // A lone point cannot enclose an area, so single-point drawing is switched off.
  AllowSinglePoint = false;
  DrawBetweenPoints = true;
}

void TAreaSeries::Assign(TPersistent* Source) {
  // The base copy runs first, so the settings below override whatever it took from Source.
  TCustomSeries::Assign(Source);
  auto* S = dynamic_cast<TChartSeries*>(Source);
  // A source that is not a chart series, or the series itself, keeps only what the base copy did.
  if (!S || S == this) return;
  SetDrawArea(true);
  SetDrawLine(true);
  // Origin and stack group are copied only from another area series. From any other kind the
  // pointer is hidden again, as the constructor leaves it.
  if (SameClass(S)) {
    if (auto* A = dynamic_cast<TAreaSeries*>(S)) {
      FOrigin = A->FOrigin;
      FStackGroup = A->FStackGroup;
      FUseOrigin = A->FUseOrigin;
    }
  } else {
    FPointer->SetVisible(false);
  }
}

void TAreaSeries::ResetBrush() {
  TCustomSeries::ResetBrush();
  FAreaBrush->SetKind(TBrushKind::Solid);
  FAreaBrush->SetColor(clZelDefault);
  FAreaBrush->SetBackColor(clZelDefault);
}

TZelGradient* TAreaSeries::GetGradient() { return FAreaBrush->GetGradient(); }

TMultiArea TAreaSeries::GetMultiArea() const {
  // Stacking modes other than the two listed read as maNone.
  switch (FStacked) {
    case TCustomSeriesStack::cssStack:
      return TMultiArea::maStacked;
    case TCustomSeriesStack::cssStack100:
      return TMultiArea::maStacked100;
    default:
      return TMultiArea::maNone;
  }
}

void TAreaSeries::SetMultiArea(TMultiArea Value) {
  // An unchanged value returns before SetStacked, so no restacking or repaint is triggered by a
  // redundant set.
  if (Value == GetMultiArea()) return;
  switch (Value) {
    case TMultiArea::maNone:
      SetStacked(TCustomSeriesStack::cssNone);
      break;
    case TMultiArea::maStacked:
      SetStacked(TCustomSeriesStack::cssStack);
      break;
    case TMultiArea::maStacked100:
      SetStacked(TCustomSeriesStack::cssStack100);
      break;
  }
}

bool TAreaSeries::SameClassOrigin(TChartSeries* Series) {
  auto* A = dynamic_cast<TAreaSeries*>(Series);
  // Two series stack together only when the base test holds, the other is an area series, and both
  // have equal StackGroup. A series of another class never matches.
  return TCustomSeries::SameClassOrigin(Series) && A && A->FStackGroup == FStackGroup;
}

std::int32_t TAreaSeries::GetOriginPos(std::int32_t ValueIndex) {
  // With UseYOrigin every point shares one base pixel, that of FOrigin, whatever ValueIndex is.
  if (FUseOrigin) return CalcPosValue(FOrigin);
  return TCustomSeries::GetOriginPos(ValueIndex);
}

double TAreaSeries::MaxYValue() {
  const double R = TCustomSeries::MaxYValue();
  // The origin joins the value range so the fill reaches it. For example, Y values 5..10 with
  // origin 0 give a range of 0..10. This holds only when Y is the mandatory axis; otherwise the X
  // extremes below take the origin.
  return FUseOrigin && YMandatory ? std::max(R, FOrigin) : R;
}

double TAreaSeries::MinYValue() {
  const double R = TCustomSeries::MinYValue();
  return FUseOrigin && YMandatory ? std::min(R, FOrigin) : R;
}

double TAreaSeries::MaxXValue() {
  const double R = TCustomSeries::MaxXValue();
  return FUseOrigin && !YMandatory ? std::max(R, FOrigin) : R;
}

double TAreaSeries::MinXValue() {
  const double R = TCustomSeries::MinXValue();
  return FUseOrigin && !YMandatory ? std::min(R, FOrigin) : R;
}

void TAreaSeries::CalcZOrder() {
  // Unstacked series, or series without a parent, use the base depth order unchanged.
  if (GetMultiArea() == TMultiArea::maNone || !FParent) {
    TCustomSeries::CalcZOrder();
    return;
  }
  for (std::int32_t I = 0; I < FParent->SeriesCount(); ++I) {
    TChartSeries* S = FParent->GetSeries(I);
    // Only series listed before this one are searched. The first active one in the same stack
    // lends its depth.
    if (S == this) break;
    if (S->GetActive() && SameClassOrigin(S)) {
      IZOrder = S->GetZOrder();
      return;
    }
  }
  // The first of its stack takes a depth slot of its own.
  const TCustomSeriesStack Saved = FStacked;
  // Clearing FStacked makes the base compute a fresh slot. The restore object puts the mode back
  // however the base call leaves.
  FStacked = TCustomSeriesStack::cssNone;
  TRestoreOnExit Restore([&] { FStacked = Saved; });
  TCustomSeries::CalcZOrder();
}

bool TAreaSeries::DrawSeriesForward(std::int32_t ValueIndex) {
  if (GetMultiArea() != TMultiArea::maNone) {
    TChartAxis* A = MandatoryAxis();
    // Stacked areas draw forward unless the mandatory axis is inverted. No axis also means
    // forward.
    return !(A && A->GetInverted());
  }
  return TCustomSeries::DrawSeriesForward(ValueIndex);
}

void TAreaSeries::PrepareLegendCanvas(std::int32_t, TAlphaColor& BackColor, TBrushKind& BrushKind) {
  if (!FParent || !FParent->GetCanvas()) return;
  TCanvas3D* Canvas = FParent->GetCanvas();
  // The legend's back colour comes from the area brush, resolved against the canvas brush's
  // current colour.
  BackColor = GetAreaBrushColor(Canvas->GetBrush()->GetColor());
  Canvas->AssignVisiblePenColor(FAreaLinesPen, FAreaLinesPen->GetColor());
  BrushKind = FAreaBrush->GetKind();
}

void TAreaSeries::DrawLegendShape(std::int32_t ValueIndex, const TRectF& Rect) {
  if (!FParent || !FParent->GetCanvas()) return;
  // With a gradient the area brush itself is set, so the legend swatch shows the gradient.
  if (FAreaBrush->HasGradient())
    FParent->SetBrushCanvas(GetSeriesColor(), FAreaBrush, GetBrush()->GetBackColor());
  else
    FParent->SetBrushCanvas(GetSeriesColor(), GetBrush(), GetBrush()->GetColor());
  if (FAreaBrush->HasImage() && FAreaBrush->ExistingImage()->Valid()) {
    TAlphaColor Color = FAreaBrush->GetColor();
    // A default image colour falls back to the legend colour of this item.
    if (Color == clZelDefault) Color = LegendItemColor(ValueIndex);
    TAlphaColor Back = GetAreaBrushColor(FParent->GetCanvas()->GetBrush()->GetColor());
    // A back colour equal to the front colour is not passed on unchanged.
    if (Back == Color) Back = static_cast<TAlphaColor>(-1);
    FParent->GetCanvas()->AssignBrush(FAreaBrush, Color, Back);
  }
  TCustomSeries::DrawLegendShape(ValueIndex, Rect);
}

void TAreaSeries::CreateSubGallery(const TAddSubChart& AddSubChart) {
  TCustomSeries::CreateSubGallery(AddSubChart);
  if (!AddSubChart) return;
  // Entries are added in the order SetSubGallery numbers them from 1: Stairs is 1 and Gradient is
  // 9.
  for (const String* Name : {&ZelMsg_Stairs, &ZelMsg_Marks, &ZelMsg_Colors, &ZelMsg_Hollow, &ZelMsg_NoLines,
                             &ZelMsg_Stack, &ZelMsg_Stack100, &ZelMsg_Points, &ZelMsg_Gradient})
    AddSubChart(*Name);
}

void TAreaSeries::SetSubGallery(TChartSeries* Series, std::int32_t Index) {
  auto* S = dynamic_cast<TAreaSeries*>(Series);
  // Series of other classes are ignored. Index 0 and indexes above 9 change nothing.
  if (!S) return;
  switch (Index) {
    case 1:
      S->SetStairs(true);
      break;
    case 2:
      S->GetMarks()->SetVisible(true);
      break;
    case 3:
      S->SetColorEachPoint(true);
      break;
    case 4:
      S->SetAreaBrushStyle(TBrushKind::None);
      break;
    case 5:
      S->GetAreaLinesPen()->SetVisible(false);
      break;
    case 6:
      S->SetMultiArea(TMultiArea::maStacked);
      break;
    case 7:
      S->SetMultiArea(TMultiArea::maStacked100);
      break;
    case 8:
      S->GetPointer()->SetVisible(true);
      break;
    case 9:
      S->GetGradient()->SetVisible(true);
      break;
    default:
      break;
  }
}

// The series kinds join the class registry for streaming by name; the gallery's series-type
// registry stays empty.
void ZelSeriesUnitStart() {
  RegisterClass(TFastLineSeries::StaticClass());
  RegisterClass(TAreaSeries::StaticClass());
}

void ZelSeriesUnitEnd() {
  // Classes are unregistered in the reverse of their registration order.
  UnRegisterClass(TAreaSeries::StaticClass());
  UnRegisterClass(TFastLineSeries::StaticClass());
}

// ---------------------------------------------------------------------------------------------
// Published properties

// The brush kind and gradient travel inside "AreaChartBrush"; "AreaBrush" and "Gradient" are read
// only. DrawArea's stored default is False and an area is made with it on, so either value is
// written.
ZEL_BEGIN_PUBLISHED(TAreaSeries)
  P::Prop("AreaBrush", &Self::GetAreaBrush, &Self::SetAreaBrushStyle, Never),
  P::Obj("AreaChartBrush", &Self::GetAreaChartBrush),
  P::Prop("AreaColor", &Self::GetAreaColor, &Self::SetAreaColor, Default(clZelDefault)),
  P::Obj("AreaLinesPen", &Self::GetAreaLinesPen),
  P::Prop("DrawArea", &Self::GetDrawArea, &Self::SetDrawArea, DefaultOrMade(false, true)),
  P::Obj("Gradient", &Self::GetGradient, [](Self*) -> TZelGradient* { return nullptr; }),
  P::Prop("MultiArea", &Self::GetMultiArea, &Self::SetMultiArea, Default(TMultiArea::maNone)),
  P::Prop("StackGroup", &Self::GetStackGroup, &Self::SetStackGroup, Default(0)),
  P::Prop("TreatNulls", &Self::GetTreatNulls, &Self::SetTreatNulls, Default(TTreatNullsStyle::tnDontPaint)),
  P::Prop("UseYOrigin", &Self::GetUseYOrigin, &Self::SetUseYOrigin, Default(false)),
  P::Prop("YOrigin", &Self::GetYOrigin, &Self::SetYOrigin, Default(0.0)),
ZEL_END_PUBLISHED

}  // namespace zel
