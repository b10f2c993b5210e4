// The axis' text shapes and its label items.
#include "zelgraph/engine/AxisItems.h"

#include <algorithm>

#include "platform/Scope.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/canvas/Shadow.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/procs/Procs.h"

namespace zel {

ZEL_DEFINE_CLASS(TChartAxisTitle, TCustomTextShape)
ZEL_DEFINE_CLASS(TAxisBackShape, TZelShape)
ZEL_DEFINE_CLASS(TAxisLabelsFormat, TCustomTextShape)
ZEL_DEFINE_CLASS(TAxisItem, TObject)

// --- title ---

TChartAxisTitle::TChartAxisTitle(TCustomZelPanel* AOwner) : TCustomTextShape(AOwner) {
  InitTextAlignment(TAlignment::taCenter);
  InitTransparent(true);
}

void TChartAxisTitle::Assign(TPersistent* Source) {
  // The position is copied before the base Assign, and only when Source is a title; any other text
  // shape passes on only its text-shape values.
  if (auto* T = dynamic_cast<TChartAxisTitle*>(Source)) FPosition = T->FPosition;
  TCustomTextShape::Assign(Source);
}

String TChartAxisTitle::GetCaption() const {
  const String& T = GetText();
  // Caption is the text up to the first ZelLineSeparator; when there is no separator the whole
  // text is returned.
  const std::size_t P = T.find(ZelLineSeparator);
  return P == String::npos ? T : T.substr(0, P);
}

void TChartAxisTitle::SetPosition(TAxisTitlePosition Value) {
  // Setting the same position returns early, so no repaint is requested.
  if (FPosition == Value) return;
  FPosition = Value;
  Repaint();
}

bool TChartAxisTitle::Clicked(TPointF P) const {
  // The point is rounded to whole coordinates before the hit test against ShapeBounds, so (10.4,
  // 20.6) is tested as (10, 21).
  const TPointF Rounded(static_cast<float>(Round(P.X)), static_cast<float>(Round(P.Y)));
  return GetVisible() && !GetCaption().empty() && ClickedShape(Rounded, ShapeBounds);
}

// --- back shape and labels format ---

TAxisBackShape::TAxisBackShape(TCustomZelPanel* AOwner) : TZelShape(AOwner) {
  FVisible = false;
  DefaultVisible = false;
  // This keeps the shadow's colour and size but passes false as its first value. It is skipped
  // when the shape has no shadow.
  if (TZelShadow* Sh = GetShadow()) Sh->InitValues(false, Sh->GetColor(), Sh->GetSize());
  FDraw3D = true;
}

TAxisLabelsFormat::TAxisLabelsFormat(TCustomZelPanel* AOwner) : TCustomTextShape(AOwner) {
  InitTextAlignment(TAlignment::taCenter);
  InitTransparent(true);
  IOwnerShows = true;  // the axis publishes the visibility as Labels
}

// --- items ---

TAxisItem::~TAxisItem() { FreeAndNil(FFormat); }

TCustomTextShape* TAxisItem::GetFormat() {
  if (!FFormat) {
    // The format's owner is the chart when the item belongs to a list with an axis, and null
    // otherwise. The item's destructor frees it.
    TChartAxis* Axis = IAxisItems ? IAxisItems->GetAxis() : nullptr;
    FFormat = Create<TCustomTextShape>(Axis ? Axis->GetParentChart() : nullptr);
    FFormat->InitTransparent(true);
  }
  return FFormat;
}

void TAxisItem::SetFormat(TCustomTextShape* Value) {
  // A null value frees the own format, so ActiveFormat falls back to the list's format. Otherwise
  // the values are copied into the own format, which is created first if needed.
  if (!Value)
    FreeAndNil(FFormat);
  else
    GetFormat()->Assign(Value);
}

TCustomTextShape* TAxisItem::ActiveFormat() const {
  // Unlike GetFormat, reading here never creates the item's own format.
  if (FFormat) return FFormat;
  return IAxisItems->GetFormat();
}

namespace {
void InvalidateChartOf(TAxisItems* Items) {
  // Nothing is invalidated for a list without an axis, or while the chart is being destroyed.
  if (!Items || !Items->GetAxis()) return;
  if (TCustomAxisPanel* P = Items->GetAxis()->GetParentChart())
    if (!P->IsDestroying()) P->Invalidate();
}
}  // namespace

void TAxisItem::SetText(const String& Value) {
  // An unchanged text returns early, so the chart is not invalidated.
  if (FText == Value) return;
  FText = Value;
  InvalidateChartOf(IAxisItems);
}

void TAxisItem::SetValue(double Value) {
  if (FValue == Value) return;
  FValue = Value;
  InvalidateChartOf(IAxisItems);
}

TAxisItems::TAxisItems(TChartAxis* AAxis) : TObjectList<TAxisItem>(true), IAxis(AAxis) {
  FFormat = Create<TAxisLabelsFormat>(AAxis ? AAxis->GetParentChart() : nullptr);
}

TAxisItems::~TAxisItems() {
  Clear();
  FreeAndNil(FSelected);
  FreeAndNil(FFormat);
}

TAxisItem* TAxisItems::InternalAdd(double Value, const String& Text) {
  // The fields are set directly rather than through SetText or SetValue, so no invalidation
  // happens. The list was built owning its items and frees them.
  auto* Item = new TAxisItem(this);
  Item->FValue = Value;
  Item->FText = Text;
  TObjectList<TAxisItem>::Add(Item);
  return Item;
}

TAxisItem* TAxisItems::Add(double Value, const String& Text) {
  // Any explicit add turns the list into custom labels; the chart is then invalidated once.
  FAuto = false;
  TAxisItem* Item = InternalAdd(Value, Text);
  InvalidateChartOf(this);
  return Item;
}

void TAxisItems::SetFormat(TAxisLabelsFormat* Value) {
  // A null value is ignored, so the list always keeps its own format. Values are copied rather
  // than the pointer being taken.
  if (Value) FFormat->Assign(Value);
}

TZelSelected* TAxisItems::GetSelected() {
  if (!FSelected) {
    TCustomAxisPanel* Chart = IAxis ? IAxis->GetParentChart() : nullptr;
    // The hover starts as a copy of the labels format with bold added to its font style.
    FSelected = Create<TZelSelected>(static_cast<TObject*>(Chart));
    if (TZelHover* Hover = FSelected->GetHover()) {
      Hover->SetParent(Chart);
      Hover->Assign(FFormat);
      TFontStyles Styles = Hover->GetFont()->GetStyle();
      Hover->GetFont()->SetStyle(Styles.Include(TFontStyle::fsBold));
    }
  }
  return FSelected;
}

void TAxisItems::CopyFrom(TAxisItems* Source) {
  // A null source or a self-copy does nothing. Items are replaced only when the source holds
  // custom labels; from an automatic source the current items remain.
  if (!Source || Source == this) return;
  FFormat->Assign(Source->FFormat);
  if (Source->FSelected) GetSelected()->Assign(Source->FSelected);
  if (!Source->FAuto) {
    Clear();
    FAuto = false;
    for (std::int32_t I = 0; I < Source->GetCount(); ++I) {
      TAxisItem* S = Source->Get(I);
      TAxisItem* Item = InternalAdd(S->FValue, S->FText);
      // An item's format is copied only when the source item had created its own; the others keep
      // using the list's format.
      if (S->FFormat) Item->GetFormat()->Assign(S->FFormat);
    }
  }
}

void TAxisItems::InitCalcRect() {
  TCustomAxisPanel* Chart = IAxis->GetParentChart();
  TCanvas3D* C = Chart ? Chart->GetCanvas() : nullptr;
  if (!C) return;
  C->AssignFont(FFormat->GetFont());
  // The line height is the height of "W" in the labels font, which is assigned to the canvas just
  // before.
  IHeight = C->TextHeight("W");
  const float P = static_cast<float>(IAxis->GetPosLabels());
  // On a horizontal axis the band spans IHeight from the labels position. On the other side it
  // grows upward: P=300 and height 12 give Top 288 and Bottom 300. Otherwise it grows downward. On
  // a vertical axis only the edge at P is set, Left on the other side and Right otherwise.
  if (IAxis->GetHorizontal()) {
    if (IAxis->GetOtherSide()) {
      IRect.Bottom = P;
      IRect.Top = P - IHeight;
    } else {
      IRect.Top = P;
      IRect.Bottom = P + IHeight;
    }
  } else if (IAxis->GetOtherSide()) {
    IRect.Left = P;
  } else {
    IRect.Right = P;
  }
}

TRectF TAxisItems::RectOf(std::int32_t Index) const { return Get(Index)->GetLabelRect(); }

void TAxisItems::ClearLabelRects() {
  // Every rectangle is emptied, so items that the next drawing skips read as empty.
  for (std::int32_t I = 0; I < GetCount(); ++I) Get(I)->SetLabelRect(TRectF(0, 0, 0, 0));
}

std::vector<TRectF> TChartAxis::LabelItemRects() {
  std::vector<TRectF> Result;
  // One rectangle is returned per item, in item order, including empty ones.
  for (std::int32_t I = 0; I < FAxisItems->GetCount(); ++I) Result.push_back(FAxisItems->RectOf(I));
  return Result;
}

// ---------------------------------------------------------------------------------------------
// Published properties

// The whole text is written (Caption, its first line, is read); the angle against the one the
// axis gave the title.
ZEL_BEGIN_PUBLISHED(TChartAxisTitle)
  P::Prop("Angle", &Self::GetAngle, &Self::SetGivenAngle, &Self::IsAngleStored),
  P::Prop("Caption", &Self::GetCaption, &Self::SetCaption, Never),
  P::Prop("Position", &Self::GetPosition, &Self::SetPosition, Default(TAxisTitlePosition::tpCenter)),
  P::Prop("Text", &Self::GetText, &Self::SetText, Default(String())),
ZEL_END_PUBLISHED

}  // namespace zel
