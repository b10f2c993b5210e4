// The legend's model and layout: settings, symbol, items, title, the style rule, item texts and
// CalcRect. Drawing and clicks are in LegendDraw.cpp.
#include "zelgraph/chart/Legend.h"
#include "platform/Filer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Math.h"
#include "platform/StringList.h"
#include "platform/SysUtils.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/canvas/Gradient.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/canvas/Shadow.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/constants/Constants.h"
#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/Marks.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/procs/Procs.h"

namespace zel {

// ---------------------------------------------------------------------------------------------
// TLegendSymbol

ZEL_DEFINE_CLASS(TLegendSymbol, TPersistent)

TLegendSymbol::TLegendSymbol(TCustomChartLegend* ALegend) : ILegend(ALegend) {
  // Each of the four sub-objects below gets this callback, so a change to the symbol's pen,
  // gradient, shadow or emboss reaches Changed and repaints the owning legend.
  auto OnChange = [this](TObject*) { Changed(); };
  FPen = new TZelPen(OnChange);
  FGradient = new TZelGradient(OnChange);
  FShadow = new TZelShadow(OnChange);
  // Shadow and emboss start hidden with size 1 and keep the colour they were created with.
  FShadow->InitValues(false, FShadow->GetColor(), 1);
  FEmboss = new TZelEmboss(OnChange);
  FEmboss->InitValues(false, FEmboss->GetColor(), 1);
}

// Frees exactly the four objects the constructor created; the symbol owns them for its whole life.
TLegendSymbol::~TLegendSymbol() {
  FPen->Free();
  FGradient->Free();
  FShadow->Free();
  FEmboss->Free();
}

// A symbol without a legend has nothing to repaint, so changes are only stored.
void TLegendSymbol::Changed() {
  if (ILegend) ILegend->Repaint();
}

// Sub-objects are copied into the symbol's own pen, gradient, shadow and emboss rather than having
// their pointers replaced, so the destructor still frees only what this symbol created. A source
// of another type goes to the base Assign. Nothing here repaints.
void TLegendSymbol::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TLegendSymbol*>(Source)) {
    FContinuous = S->FContinuous;
    FDefaultPen = S->FDefaultPen;
    FEmboss->Assign(S->FEmboss);
    FGradient->Assign(S->FGradient);
    FHeight = S->FHeight;
    FHeightUnits = S->FHeightUnits;
    OnDraw = S->OnDraw;
    FPen->Assign(S->FPen);
    FPosition = S->FPosition;
    FShadow->Assign(S->FShadow);
    FSquared = S->FSquared;
    FVisible = S->FVisible;
    FWidth = S->FWidth;
    FWidthUnits = S->FWidthUnits;
    return;
  }
  TPersistent::Assign(Source);
}

void TLegendSymbol::SetContinuous(bool Value) { SetField(FContinuous, Value); }
void TLegendSymbol::SetDefaultPen(bool Value) { SetField(FDefaultPen, Value); }
void TLegendSymbol::SetHeight(std::int32_t Value) { SetField(FHeight, Value); }
void TLegendSymbol::SetHeightUnits(TLegendSymbolSize Value) { SetField(FHeightUnits, Value); }
void TLegendSymbol::SetPosition(TLegendSymbolPosition Value) { SetField(FPosition, Value); }
void TLegendSymbol::SetSquared(bool Value) { SetField(FSquared, Value); }
void TLegendSymbol::SetVisible(bool Value) { SetField(FVisible, Value); }
void TLegendSymbol::SetWidth(std::int32_t Value) { SetField(FWidth, Value); }
void TLegendSymbol::SetWidthUnits(TLegendSymbolSize Value) { SetField(FWidthUnits, Value); }
// The pen passed in is not kept: its settings go into the symbol's own pen, and the caller still
// owns Value. The three setters below work the same way.
void TLegendSymbol::SetPen(TZelPen* Value) { FPen->Assign(Value); }
void TLegendSymbol::SetGradient(TZelGradient* Value) { FGradient->Assign(Value); }
void TLegendSymbol::SetShadow(TZelShadow* Value) { FShadow->Assign(Value); }
void TLegendSymbol::SetEmboss(TZelEmboss* Value) { FEmboss->Assign(Value); }

// Pixels give FHeight as is. A percentage up to 100 is a share of the legend's row height less 4;
// for example, ItemHeight 20 and FHeight 50 give (20-4)*50*0.01 = 8. Above 100 the symbol takes
// the canvas font height, because CalcItemHeight has already grown the row for it. Without a chart
// or canvas the result is 0.
std::int32_t TLegendSymbol::CalcHeight() {
  if (FHeightUnits == TLegendSymbolSize::lcsPixels) return FHeight;
  if (FHeight <= 100) return Round((double(ILegend->ItemHeight) - 4) * FHeight * 0.01);
  TCustomAxisPanel* Chart = ILegend->GetChart();
  return Chart && Chart->GetCanvas() ? Chart->GetCanvas()->GetFontHeight() : 0;
}

// A hidden symbol takes no width. A squared one is as wide as it is high. Otherwise the width is
// pixels or a percentage of W, the width the caller passes; for example, FWidth 20 with W 150
// gives 30.
std::int32_t TLegendSymbol::CalcWidth(std::int32_t W) {
  if (!FVisible) return 0;
  if (FSquared) return CalcHeight();
  if (FWidthUnits == TLegendSymbolSize::lcsPixels) return FWidth;
  return Round(double(FWidth) * W * 0.01);
}

// ---------------------------------------------------------------------------------------------
// TLegendItem

ZEL_DEFINE_CLASS(TLegendItem, TPersistent)

TLegendItem::TLegendItem(TCustomChartLegend* ALegend) : ILegend(ALegend) {}

// The font exists only if GetFont or SetFont created it, so it is freed only then.
TLegendItem::~TLegendItem() {
  if (FFont) FFont->Free();
}

// The font goes through SetFont, so a source without its own font frees this item's font, while a
// source with one has its font copied into this item's font. No field is marked custom and nothing
// repaints.
void TLegendItem::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TLegendItem*>(Source)) {
    FAlign = S->FAlign;
    SetFont(S->FFont);
    FLeft = S->FLeft;
    FSymbol = S->FSymbol;
    FText = S->FText;
    FText2 = S->FText2;
    FTop = S->FTop;
    return;
  }
  TPersistent::Assign(Source);
}

// Any edit of one item turns the whole list custom, so CalcTotalItems then counts the stored items
// and CalcItemWidth reads their texts. Edits of position also set CustomPosition.
void TLegendItem::MarkCustom(bool Position) {
  if (!ILegend) return;
  ILegend->GetItems()->SetCustom(true);
  if (Position) ILegend->GetItems()->SetCustomPosition(true);
  ILegend->Repaint();
}

// An unchanged value returns early, so setting the same value neither marks the list custom nor
// repaints. The four setters below do the same.
void TLegendItem::SetAlign(std::int32_t Value) {
  if (FAlign == Value) return;
  FAlign = Value;
  MarkCustom(false);
}

void TLegendItem::SetText(const String& Value) {
  if (FText == Value) return;
  FText = Value;
  MarkCustom(false);
}

void TLegendItem::SetText2(const String& Value) {
  if (FText2 == Value) return;
  FText2 = Value;
  MarkCustom(false);
}

void TLegendItem::SetLeft(std::int32_t Value) {
  if (FLeft == Value) return;
  FLeft = Value;
  MarkCustom(true);
}

void TLegendItem::SetTop(std::int32_t Value) {
  if (FTop == Value) return;
  FTop = Value;
  MarkCustom(true);
}

// Created on first use as a copy of the legend's font. Its change callback repaints the legend.
// The scope object lives while the font is made and given the legend's font.
TZelFont* TLegendItem::GetFont() {
  if (!FFont) {
    TAutoRepaintScope Quiet(ILegend ? ILegend->GetParent() : nullptr, false);
    FFont = new TZelFont([this](TObject*) {
      if (ILegend) ILegend->Repaint();
    });
    if (ILegend) FFont->Assign(ILegend->GetFont());
  }
  return FFont;
}

// Null drops the item's own font, repainting only if there was one, so a later GetFont starts
// again from the legend's font. Any other value is copied into the item's font, which is created
// first if needed.
void TLegendItem::SetFont(TZelFont* Value) {
  if (!Value) {
    if (FFont) {
      FFont->Free();
      FFont = nullptr;
      if (ILegend) ILegend->Repaint();
    }
    return;
  }
  GetFont()->Assign(Value);
}

// ---------------------------------------------------------------------------------------------
// TLegendItems

ZEL_DEFINE_CLASS(TLegendItems, TPersistent)

TLegendItems::~TLegendItems() { ClearItems(); }

// Reading past the end grows the list with empty slots and creates only the item asked for. For
// example, with 2 items, GetItem(5) leaves slots 2 to 4 null and slot 5 new. This never returns
// null, and a negative index throws.
TLegendItem* TLegendItems::GetItem(std::int32_t Index) {
  if (Index < 0) throw LegendException(Format("List index out of bounds (%d)", {Index}));
  if (Index >= Count()) FItems.resize(static_cast<std::size_t>(Index) + 1, nullptr);
  TLegendItem*& Item = FItems[static_cast<std::size_t>(Index)];
  if (!Item) Item = new TLegendItem(ILegend);
  return Item;
}

// Unlike GetItem, this never creates anything: an index out of range, or a gap GetItem left, gives
// null.
TLegendItem* TLegendItems::ExistingItem(std::int32_t Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<std::size_t>(Index)];
}

// Frees without repainting; the destructor uses it, while Clear adds the repaint.
void TLegendItems::ClearItems() {
  for (TLegendItem* I : FItems)
    if (I) I->Free();
  FItems.clear();
}

void TLegendItems::Clear() {
  ClearItems();
  if (ILegend) ILegend->Repaint();
}

// Repaints only on a real change; the same holds for SetCustomPosition.
void TLegendItems::SetCustom(bool Value) {
  if (FCustom == Value) return;
  FCustom = Value;
  if (ILegend) ILegend->Repaint();
}

void TLegendItems::SetCustomPosition(bool Value) {
  if (FCustomPosition == Value) return;
  FCustomPosition = Value;
  if (ILegend) ILegend->Repaint();
}

// ---------------------------------------------------------------------------------------------
// TLegendTitle

ZEL_DEFINE_CLASS(TLegendTitle, TStringsShape)

TLegendTitle::TLegendTitle(TCustomZelPanel* AOwner) : TStringsShape(AOwner) {
  // The title draws in 2D, starts transparent with a bold font, and gets the shadow values from
  // InitShadow.
  IDraw2D = true;
  InitTransparent(true);
  FFont->InitStyle(TFontStyles{TFontStyle::fsBold});
  InitShadow(FShadow);
}

// The lines are copied first, and then the base Assign copies the shape's other settings; a source
// of another type goes only to the base.
void TLegendTitle::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TLegendTitle*>(Source)) SetText(S->GetLines());
  TStringsShape::Assign(Source);
}

// Keeps the current visibility and sets a fixed colour and a size of 2.
void TLegendTitle::InitShadow(TZelShadow* Value) { Value->InitValues(Value->GetVisible(), 0xFFC0C0C0, 2); }

// The emboss gets the same colour and size as the shadow.
void TLegendTitle::InitEmboss(TZelEmboss* Value) { InitShadow(Value); }

// ---------------------------------------------------------------------------------------------
// TCustomChartLegend: settings

ZEL_DEFINE_CLASS(TCustomChartLegend, TZelCustomShapePosition)
ZEL_DEFINE_CLASS(TChartLegend, TCustomChartLegend)
ZEL_DEFINE_CLASS(TZelLegendEvent, TZelEvent)

TCustomChartLegend::TCustomChartLegend(TCustomZelPanel* AOwner) : TZelCustomShapePosition(AOwner) {
  // The brush gradient takes the same setup that series marks use.
  IDraw2D = true;
  TSeriesMarks::InitGradient(FBrush->GetGradient());
  // Dividing lines invalidate the parent directly instead of going through Repaint.
  FDividingLines = new TZelHiddenPen([this](TObject*) {
    if (FParent) FParent->Invalidate();
  });
  FItems = new TLegendItems(this);
  FSymbol = new TLegendSymbol(this);
}

// The cached item texts are cleared before the item list is freed. Selected and Title are freed
// only if they were created on first use.
TCustomChartLegend::~TCustomChartLegend() {
  if (FSelected) FSelected->Free();
  IItems.clear();
  FItems->Free();
  if (FTitle) FTitle->Free();
  FSymbol->Free();
  FDividingLines->Free();
}

// Null when the parent is not an axis panel; every layout and model method below returns early on
// null.
TCustomAxisPanel* TCustomChartLegend::GetChart() const { return dynamic_cast<TCustomAxisPanel*>(FParent); }

// Owned objects go through their setters, so a source with no Selected or Title frees ours, and
// dividing lines and symbol are copied into this legend's own objects. The base Assign runs
// afterwards in every case, also when Source is no legend.
void TCustomChartLegend::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TCustomChartLegend*>(Source)) {
    FAlignment = S->FAlignment;
    FCheckBoxes = S->FCheckBoxes;
    FCheckBoxesStyle = S->FCheckBoxesStyle;
    FCurrentPage = S->FCurrentPage;
    SetDividingLines(S->FDividingLines);
    FDrawBehind = S->FDrawBehind;
    FFirstValue = S->FFirstValue;
    FFontSeriesColor = S->FFontSeriesColor;
    FGlobalTransp = S->FGlobalTransp;
    FHorizJustify = S->FHorizJustify;
    FHorizMargin = S->FHorizMargin;
    FInverted = S->FInverted;
    FLeftPercent = S->FLeftPercent;
    FLegendStyle = S->FLegendStyle;
    FMaxNumRows = S->FMaxNumRows;
    FPosUnits = S->FPosUnits;
    FResizeChart = S->FResizeChart;
    SetSelected(S->FSelected);
    SetSymbol(S->FSymbol);
    FTextStyle = S->FTextStyle;
    SetTitle(S->FTitle);
    FTopLeftPos = S->FTopLeftPos;
    FTopPercent = S->FTopPercent;
    FVertMargin = S->FVertMargin;
    FVertSpacing = S->FVertSpacing;
  }
  TZelCustomShapePosition::Assign(Source);
}

void TCustomChartLegend::SetAlignment(TLegendAlignment Value) { SetField(FAlignment, Value); }

// Goes through CheckBoxChanged, so listeners get a legend event as well as the repaint.
void TCustomChartLegend::SetCheckBoxes(bool Value) {
  if (FCheckBoxes == Value) return;
  FCheckBoxes = Value;
  CheckBoxChanged();
}

// The read-only "ColorWidth" property reads the symbol's width; SetSymbolWidth writes it the same
// way.
std::int32_t TCustomChartLegend::GetColorWidth() const { return FSymbol->GetWidth(); }
void TCustomChartLegend::SetSymbolWidth(std::int32_t Value) { FSymbol->SetWidth(Value); }
void TCustomChartLegend::SetCurrentPage(bool Value) { SetField(FCurrentPage, Value); }
// Null is ignored, so the legend always keeps its own dividing-lines pen.
void TCustomChartLegend::SetDividingLines(TZelPen* Value) {
  if (Value) FDividingLines->Assign(Value);
}
void TCustomChartLegend::SetDrawBehind(bool Value) { SetField(FDrawBehind, Value); }

// A negative value throws before anything is stored.
void TCustomChartLegend::SetFirstValue(std::int32_t Value) {
  if (Value < 0) throw LegendException(ZelMsg_LegendFirstValue);
  SetField(FFirstValue, Value);
}

void TCustomChartLegend::SetFontSeriesColor(bool Value) { SetField(FFontSeriesColor, Value); }
void TCustomChartLegend::SetGlobalTransparency(TZelTransparency Value) { SetField(FGlobalTransp, Value); }
void TCustomChartLegend::SetHorizJustify(TLegendJustify Value) { SetField(FHorizJustify, Value); }
void TCustomChartLegend::SetHorizMargin(std::int32_t Value) { SetField(FHorizMargin, Value); }
void TCustomChartLegend::SetInverted(bool Value) { SetField(FInverted, Value); }
void TCustomChartLegend::SetLeftPercent(std::int32_t Value) { SetField(FLeftPercent, Value); }

// InternalLegendStyle is worked out again at once, so FormattedLegend and the mouse code see the
// new style before the next CalcRect.
void TCustomChartLegend::SetLegendStyle(TLegendStyle Value) {
  if (FLegendStyle == Value) return;
  FLegendStyle = Value;
  CalcLegendStyle();
  Repaint();
}

void TCustomChartLegend::SetMaxNumRows(std::int32_t Value) { SetField(FMaxNumRows, Value); }
void TCustomChartLegend::SetPositionUnits(TZelUnits Value) { SetField(FPosUnits, Value); }
void TCustomChartLegend::SetResizeChart(bool Value) { SetField(FResizeChart, Value); }

// Created on first use, owned by the legend and given the legend's parent.
TZelSelected* TCustomChartLegend::GetSelected() {
  if (!FSelected) {
    FSelected = Create<TZelSelected>(static_cast<TObject*>(this));
    FSelected->SetParent(FParent);
  }
  return FSelected;
}

// Null frees the selection object, so a later GetSelected makes a new one. Any other value is
// copied into ours.
void TCustomChartLegend::SetSelected(TZelSelected* Value) {
  if (!Value) {
    if (FSelected) {
      FSelected->Free();
      FSelected = nullptr;
    }
    return;
  }
  GetSelected()->Assign(Value);
}

// Only the pointer is kept; GetLegendSeries checks that it is still one of the chart's series
// before using it.
void TCustomChartLegend::SetSeries(TChartSeries* Value) {
  if (FSeries == Value) return;
  FSeries = Value;
  Repaint();
}

void TCustomChartLegend::SetTextStyle(TLegendTextStyle Value) { SetField(FTextStyle, Value); }
void TCustomChartLegend::SetTextSymbolGap(std::int32_t Value) { SetField(FTextSymbolGap, Value); }

// Created on first use with the legend's parent; CalcRect draws it only when it is visible and has
// lines.
TLegendTitle* TCustomChartLegend::GetTitle() {
  if (!FTitle) FTitle = Create<TLegendTitle>(FParent);
  return FTitle;
}

// Null frees the title and repaints; any other value is copied into ours, which is created first
// if needed.
void TCustomChartLegend::SetTitle(TLegendTitle* Value) {
  if (!Value) {
    if (FTitle) {
      FTitle->Free();
      FTitle = nullptr;
      Repaint();
    }
    return;
  }
  GetTitle()->Assign(Value);
}

void TCustomChartLegend::SetTopPos(std::int32_t Value) { SetField(FTopLeftPos, Value); }
void TCustomChartLegend::SetTopPercent(std::int32_t Value) { SetField(FTopPercent, Value); }
void TCustomChartLegend::SetVertMargin(std::int32_t Value) { SetField(FVertMargin, Value); }
void TCustomChartLegend::SetVertSpacing(std::int32_t Value) { SetField(FVertSpacing, Value); }

// ---------------------------------------------------------------------------------------------
// Model

std::int32_t TCustomChartLegend::ShownSeriesCount() const {
  // With check boxes, inactive series stay listed so that they can be checked again; without them,
  // only active series that show in the legend count.
  TCustomAxisPanel* Chart = GetChart();
  if (!Chart) return 0;
  std::int32_t N = 0;
  for (std::int32_t I = 0; I < Chart->SeriesCount(); ++I) {
    TChartSeries* S = Chart->GetSeries(I);
    if (S->GetShowInLegend() && (FCheckBoxes || S->GetActive())) ++N;
  }
  return N;
}

// An explicit style is used as it is. Automatic lists series when check boxes are on or more than
// one active series shows in the legend, and otherwise the values of one series. Two active shown
// series give lsSeries; one gives lsValues. Unlike ShownSeriesCount, inactive series never count
// here.
TLegendStyle TCustomChartLegend::CalcLegendStyle() {
  if (FLegendStyle != TLegendStyle::lsAuto) {
    InternalLegendStyle = FLegendStyle;
  } else {
    std::int32_t Active = 0;
    if (TCustomAxisPanel* Chart = GetChart())
      for (std::int32_t I = 0; I < Chart->SeriesCount(); ++I) {
        TChartSeries* S = Chart->GetSeries(I);
        if (S->GetActive() && S->GetShowInLegend()) ++Active;
      }
    InternalLegendStyle = FCheckBoxes || Active > 1 ? TLegendStyle::lsSeries : TLegendStyle::lsValues;
  }
  return InternalLegendStyle;
}

String TCustomChartLegend::FormattedValue(TChartSeries* Series, std::int32_t ValueIndex) {
  // An index the series does not have gives no text rather than reading past its values.
  if (!Series || ValueIndex < 0 || ValueIndex >= Series->CountLegendItems()) return String();
  // Line separators become spaces, so each value stays on one row of the legend.
  String S = Series->LegendString(ValueIndex, FTextStyle);
  std::replace(S.begin(), S.end(), ZelLineSeparator, ' ');
  return S;
}

String TCustomChartLegend::FormattedLegend(std::int32_t Index) {
  TCustomAxisPanel* Chart = GetChart();
  if (!Chart) return String();
  // Depends on InternalLegendStyle, so CalcLegendStyle must have run first. The series styles pass
  // whether check boxes are off. lsLastValues gives the last value of the series at Index, and the
  // automatic style gives no text.
  switch (InternalLegendStyle) {
    case TLegendStyle::lsSeries:
      return Chart->SeriesTitleLegend(Index, !FCheckBoxes);
    case TLegendStyle::lsValues:
      return FormattedValue(GetLegendSeries(), Index);
    case TLegendStyle::lsLastValues: {
      TChartSeries* S = Chart->SeriesLegend(Index, !FCheckBoxes);
      return S ? FormattedValue(S, S->CountLegendItems() - 1) : String();
    }
    case TLegendStyle::lsSeriesGroups: {
      TSeriesGroups* G = Chart->GetSeriesGroups();
      if (G && Index >= 0 && Index < G->GetCount()) return G->Get(Index)->GetName();
      return String();
    }
    case TLegendStyle::lsAuto:
      break;
  }
  return String();
}

TChartSeries* TCustomChartLegend::GetLegendSeries() const {
  TCustomAxisPanel* Chart = GetChart();
  if (!Chart) return nullptr;
  // A series that left the chart (or was freed) is no longer listed: fall back to the automatic
  // choice instead of reading through a stale reference.
  if (FSeries && Chart->IndexOfSeries(FSeries) >= 0) return FSeries;
  // Without a usable FSeries, the choice falls to the first active series that shows in the
  // legend, then to the first active series at all, and then to null.
  TChartSeries* FirstActive = nullptr;
  for (std::int32_t I = 0; I < Chart->SeriesCount(); ++I) {
    TChartSeries* S = Chart->GetSeries(I);
    if (!S->GetActive()) continue;
    if (!FirstActive) FirstActive = S;
    if (S->GetShowInLegend()) return S;
  }
  return FirstActive;
}

// The series' own order flips the legend only in the values style; the Inverted property then
// turns it back.
bool TCustomChartLegend::CalcInverted() {
  bool Result = FInverted;
  if (InternalLegendStyle == TLegendStyle::lsValues)
    if (TChartSeries* S = GetLegendSeries(); S && S->InvertedLegend()) Result = !Result;
  return Result;
}

bool TCustomChartLegend::HasCheckBoxes() const {
  // With check boxes the automatic style always lists series.
  return FCheckBoxes && FLegendStyle != TLegendStyle::lsValues;
}

// With check boxes the legend shows even when every series is unchecked, so that they can be
// checked again; otherwise it needs at least one active series.
bool TCustomChartLegend::ShouldDraw() const {
  if (!FVisible) return false;
  if (HasCheckBoxes()) return true;
  TCustomAxisPanel* Chart = GetChart();
  return Chart && Chart->CountActiveSeries() > 0;
}

TCursor TCustomChartLegend::CalcCursor() const {
  // A visible selection shows a hand cursor over the legend; otherwise the legend's own cursor is
  // used.
  return FSelected && FSelected->GetVisible() ? crHandPoint : FCursor;
}

void TCustomChartLegend::CheckBoxChanged() {
  // Repaints first, then tells the chart's listeners through a legend event.
  Repaint();
  if (TCustomAxisPanel* Chart = GetChart()) Chart->BroadcastZelEventClass<TZelLegendEvent>();
}

void TCustomChartLegend::SetCheckBoxesStyle(TCheckBoxesStyle Value) {
  if (FCheckBoxesStyle == Value) return;
  FCheckBoxesStyle = Value;
  TCustomAxisPanel* Chart = GetChart();
  // Switching to radio leaves at most one item on, though not while stored values are read. In the
  // group style, the first group that is not gaNo stays and later ones are hidden. Otherwise, the
  // first active series shown in the legend stays and later ones are deactivated.
  if (Value == TCheckBoxesStyle::cbsRadio && Chart && !ReadingStoredValue()) {
    if (InternalLegendStyle == TLegendStyle::lsAuto) CalcLegendStyle();
    if (InternalLegendStyle == TLegendStyle::lsSeriesGroups) {
      TSeriesGroups* G = Chart->GetSeriesGroups();
      bool Found = false;
      for (std::int32_t I = 0; G && I < G->GetCount(); ++I) {
        if (G->Get(I)->GetActive() == TSeriesGroupActive::gaNo) continue;
        if (Found)
          G->Get(I)->Hide();
        else
          Found = true;
      }
    } else {
      bool Found = false;
      for (std::int32_t I = 0; I < Chart->SeriesCount(); ++I) {
        TChartSeries* S = Chart->GetSeries(I);
        if (!S->GetShowInLegend() || !S->GetActive()) continue;
        if (Found)
          S->SetActive(false);
        else
          Found = true;
      }
    }
  }
  // Runs for every real change of style, also when no radio pass was made.
  CheckBoxChanged();
}

bool TCustomChartLegend::DoMouseDown(std::int32_t, std::int32_t, std::int32_t ItemIndex) {
  // The clicked index is recorded even without check boxes; -1 means no item was hit. The result
  // is true only when the click was taken as a check-box click.
  GetSelected()->SetItemIndex(ItemIndex);
  if (!HasCheckBoxes() || ItemIndex == -1) return false;
  TCustomAxisPanel* Chart = GetChart();
  if (!Chart) return false;
  if (InternalLegendStyle == TLegendStyle::lsAuto) CalcLegendStyle();
  const bool Radio = FCheckBoxesStyle == TCheckBoxesStyle::cbsRadio;
  if (InternalLegendStyle == TLegendStyle::lsSeriesGroups) {
    TSeriesGroups* G = Chart->GetSeriesGroups();
    if (!G) return true;
    // Radio sets only the clicked group to gaYes and every other to gaNo. A check box toggles:
    // gaNo becomes gaYes, and any other state becomes gaNo.
    if (Radio) {
      for (std::int32_t I = 0; I < G->GetCount(); ++I)
        G->Get(I)->SetActive(I == ItemIndex ? TSeriesGroupActive::gaYes : TSeriesGroupActive::gaNo);
    } else if (ItemIndex >= 0 && ItemIndex < G->GetCount()) {
      TSeriesGroup* Group = G->Get(ItemIndex);
      Group->SetActive(Group->GetActive() == TSeriesGroupActive::gaNo ? TSeriesGroupActive::gaYes
                                                                        : TSeriesGroupActive::gaNo);
    }
    return true;
  }
  if (Radio) {
    // Walks the legend's series until SeriesLegend gives null, so that only the clicked one stays
    // active.
    for (std::int32_t I = 0;; ++I) {
      TChartSeries* S = Chart->SeriesLegend(I, false);
      if (!S) break;
      S->SetActive(I == ItemIndex);
    }
  } else if (TChartSeries* S = Chart->SeriesLegend(ItemIndex, false)) {
    S->SetActive(!S->GetActive());
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Layout

std::int32_t TCustomChartLegend::FrameSize() {
  // Pen width when the pen is visible, plus the bevel width when there is a bevel; for example,
  // pen 1 and bevel 2 give 3.
  std::int32_t F = FPen->GetVisible() ? Round(FPen->GetWidth()) : 0;
  if (FBevel != TPanelBevel::bvNone) F += FBevelWidth;
  return F;
}

// Starts from the font height. A symbol in pixels can only raise it, and a percentage above 100
// scales it (font 12 at 150 gives 18); smaller percentages shrink the symbol in CalcHeight
// instead. Check boxes need at least 17. Vertical spacing is added, and in a vertical legend the
// dividing-line width is added too.
std::int32_t TCustomChartLegend::CalcItemHeight() {
  TCustomAxisPanel* Chart = GetChart();
  if (!Chart || !Chart->GetCanvas()) return 0;
  std::int32_t H = Chart->GetCanvas()->GetFontHeight();
  if (FSymbol->GetVisible()) {
    if (FSymbol->GetHeightUnits() == TLegendSymbolSize::lcsPixels)
      H = std::max(H, FSymbol->GetHeight());
    else if (FSymbol->GetHeight() > 100)
      H = Round(double(H) * FSymbol->GetHeight() * 0.01);
  }
  if (HasCheckBoxes()) H = std::max(H, 17);
  std::int32_t Result = H + FVertSpacing;
  if (GetVertical() && FDividingLines->GetVisible()) Result += Round(FDividingLines->GetWidth());
  return Result;
}

std::int32_t TCustomChartLegend::FirstItemTop() {
  // Uses IDrawTitle from the last CalcRect, so it is valid only after layout.
  std::int32_t Result = Round(ShapeBounds.Top);
  if (FPen->GetVisible()) Result += Round(FPen->GetWidth()) / 2;
  if (IDrawTitle && FTitle) Result += Round(FTitle->GetHeight()) + 2;
  return Result;
}

bool TCustomChartLegend::ItemIsCustom(std::int32_t Position) const {
  return FItems->GetCustom() && Position >= 0 && Position < FItems->Count();
}

// Index is an absolute item number, and P is its place from FFirstValue, the same place
// GetItemsTexts used to fill IItems. A custom item with a gap gives no text. No text gives 0
// without the gap; otherwise the result is the text width plus the gap.
std::int32_t TCustomChartLegend::CalcItemWidth(std::int32_t Column, std::int32_t Index) {
  TCustomAxisPanel* Chart = GetChart();
  if (!Chart || !Chart->GetCanvas()) return 0;
  const std::int32_t P = Index - FFirstValue;
  String Text;
  if (ItemIsCustom(P)) {
    if (TLegendItem* I = FItems->ExistingItem(P)) Text = Column == 0 ? I->GetText() : I->GetText2();
  } else if (P >= 0 && P < static_cast<std::int32_t>(IItems.size())) {
    Text = Column == 0 ? IItems[static_cast<std::size_t>(P)].first : IItems[static_cast<std::size_t>(P)].second;
  }
  if (Text.empty()) return 0;
  std::int32_t Lines = 0;
  return Round(Chart->MultiLineTextSize(Text, FTextFormat, Lines).X) + FTextSymbolGap;
}

std::int32_t TCustomChartLegend::CalcItemWidthColor(std::int32_t W) {
  // Adds the symbol width, the gap, and 23 with check boxes or 8 without.
  return W + IColorWidth + FTextSymbolGap + (HasCheckBoxes() ? 23 : 8);
}

std::int32_t TCustomChartLegend::AllColumnsWidth(std::int32_t Index) {
  // The second column is drawn a space after the first.
  const std::int32_t Second = CalcItemWidth(1, Index);
  // For example, a first column of 40 and a second of 30 with a space of 4 give 74; a 16-wide
  // symbol with gap 2 and no check boxes then makes 74+16+2+8 = 100.
  return CalcItemWidthColor(CalcItemWidth(0, Index) + (Second > 0 ? Second + ISpaceWidth : 0));
}

std::int32_t TCustomChartLegend::TitleWidth() {
  TCustomAxisPanel* Chart = GetChart();
  if (!FTitle || !Chart || !Chart->GetCanvas()) return 0;
  TCanvas3D* C = Chart->GetCanvas();
  // The space is measured in the title's font, and PrepareFont then runs again so that the item
  // texts measured later do not use the title's font.
  C->AssignFont(FTitle->GetFont());
  const std::int32_t Space = C->TextWidth(" ");
  PrepareFont(Chart);
  return Round(FTitle->GetWidth()) + Space + 8;
}

std::int32_t TCustomChartLegend::CalcTotalItems() {
  TCustomAxisPanel* Chart = GetChart();
  std::int32_t N = 0;
  // A custom list counts its stored items and ignores FFirstValue. The other styles subtract
  // FFirstValue; for example, 5 shown series with FirstValue 2 give 3. The result is never below
  // 0.
  if (FItems->GetCustom()) {
    N = FItems->Count();
  } else if (!Chart) {
    N = 0;
  } else {
    switch (InternalLegendStyle) {
      case TLegendStyle::lsSeriesGroups: {
        TSeriesGroups* G = Chart->GetSeriesGroups();
        N = G ? G->GetCount() - FFirstValue : 0;
        break;
      }
      case TLegendStyle::lsValues: {
        TChartSeries* S = GetLegendSeries();
        N = S && S->GetShowInLegend() ? S->CountLegendItems() - FFirstValue : 0;
        break;
      }
      default:
        N = ShownSeriesCount() - FFirstValue;
        break;
    }
  }
  return std::max(N, 0);
}

String TCustomChartLegend::ItemText(std::int32_t Index) {
  String Text = FormattedLegend(Index);
  if (auto* Chart = dynamic_cast<TCustomChart*>(FParent))
    if (Chart->OnGetLegendText) Chart->OnGetLegendText(Chart, InternalLegendStyle, Index, Text);
  return Text;
}

void TCustomChartLegend::GetItemsTexts(bool Inverted) {
  // The cached widths are keyed on the old texts.
  FItemsWidths.reset();  // the texts change here
  // Position P holds item FFirstValue+P, or ILastValue-P when inverted. For example, with items 0
  // to 4 inverted, P 0 holds item 4. Text is split at its first column separator into the two
  // columns.
  const std::int32_t N = std::max(ILastValue - FFirstValue + 1, 0);
  IItems.assign(static_cast<std::size_t>(N), {});
  for (std::int32_t P = 0; P < N; ++P) {
    const String Text = ItemText(Inverted ? ILastValue - P : FFirstValue + P);
    const std::size_t Sep = Text.find(ZelColumnSeparator);
    auto& Pair = IItems[static_cast<std::size_t>(P)];
    if (Sep == String::npos) {
      Pair.first = Text;
    } else {
      Pair.first = Text.substr(0, Sep);
      Pair.second = Text.substr(Sep + 1);
    }
  }
}

std::int32_t TCustomChartLegend::ItemsTextsAndWidths(bool Inverted) {
  TCustomAxisPanel* Chart = GetChart();
  TChartSeries* S = InternalLegendStyle == TLegendStyle::lsValues ? GetLegendSeries() : nullptr;
  auto* Owner = dynamic_cast<TCustomChart*>(FParent);
  const bool AxisText = FTextStyle == TLegendTextStyle::ltsXValue || FTextStyle == TLegendTextStyle::ltsXAndValue ||
                        FTextStyle == TLegendTextStyle::ltsXAndPercent || FTextStyle == TLegendTextStyle::ltsXAndText;
  // Only automatic widths for the values of one series are cached. Custom items, texts built from
  // X values and the text event all recompute every time.
  if (!S || !Chart || !Chart->GetCanvas() || FItems->GetCustom() || !ColumnWidthAuto || AxisText ||
      (Owner && Owner->OnGetLegendText)) {
    GetItemsTexts(Inverted);
    return CalcColumnsWidth();
  }
  // The key holds the series' text sources, the chart's text metrics, the series itself and every
  // number that shapes the texts. On an equal key, the stored widths are reused and the texts are
  // not read again.
  TTextWidthKey Key;
  S->AddTextSources(Key);
  Chart->AddTextMetrics(Key);
  Key.Stamps.push_back(reinterpret_cast<std::uintptr_t>(S));
  Key.Numbers.insert(Key.Numbers.end(), {double(FFirstValue), double(ILastValue), double(Inverted), double(FTextStyle),
                                         double(FTextFormat), double(FTextSymbolGap), double(ISpaceWidth),
                                         double(S->CountLegendItems())});
  if (FItemsWidths && FItemsWidths->Key == Key) {
    ColumnWidths = FItemsWidths->ColumnWidths;
    return FItemsWidths->Width;
  }
  // GetItemsTexts resets the cache, so the new entry can only be stored after it has run.
  GetItemsTexts(Inverted);
  const std::int32_t Width = CalcColumnsWidth();
  FItemsWidths = std::make_unique<TItemsWidths>(TItemsWidths{std::move(Key), ColumnWidths, Width});
  return Width;
}

std::int32_t TCustomChartLegend::CalcColumnsWidth() {
  // With automatic widths, each column is as wide as its widest item, the gap included; otherwise
  // the widths already in ColumnWidths are used.
  if (ColumnWidthAuto)
    for (std::int32_t C = 0; C < 2; ++C) {
      std::int32_t W = 0;
      for (std::int32_t I = FFirstValue; I <= ILastValue; ++I) W = std::max(W, CalcItemWidth(C, I));
      ColumnWidths[static_cast<std::size_t>(C)] = W;
    }
  std::int32_t Result = 0;
  for (std::int32_t W : ColumnWidths)
    if (W > 0) Result += W + ISpaceWidth - 1;
  return Result;
}

float TCustomChartLegend::ChartOffsetP() const {
  if (FCustomPosition || !FParent) return 0;
  // TopLeftPos is a percentage of the chart bounds' width; for example, 10 on 600 gives 60. It is
  // 0 at a custom position.
  return float(FTopLeftPos * FParent->GetChartBounds().Width() * 0.01);
}

namespace {

// Moves [Lo, Hi] by the least that brings it inside [Min, Max] (to Min where it is longer).
void KeepWithin(float& Lo, float& Hi, float Min, float Max) {
  // For example, [90,120] inside [0,100] gives a shift of max(-90, -20) = -20, so it ends at
  // [70,100]; [-10,150] gives a shift of 10, so it ends at [0,160].
  const float Shift = std::max(Min - Lo, std::min(0.0f, Max - Hi));
  Lo += Shift;
  Hi += Shift;
}

}  // namespace

// This is the width the items of a horizontal legend may take. With the chart resized, a bounds
// width of 600, frame 1, no border or margin and an offset of 60 give 538, and after FrameExtra of
// 11, 527.
std::int32_t TCustomChartLegend::RowRoom() {
  const TRectF& B = FParent->GetChartBounds();
  const std::int32_t F = FrameSize();
  // At a custom position, the room runs from the legend's left to the chart's right.
  if (FCustomPosition) return Round(B.Right - ShapeBounds.Left) - F - FrameExtra() - 1;
  // Over the plot (taking no room) the items keep within the plot, off its axes.
  if (!FResizeChart) return Round(FParent->ChartRect.Width()) - 2 * F - 6 - FrameExtra();
  const float BW = B.Width();
  return Round(BW - 2.0 * F - (FParent->BorderSize() + FHorizMargin * BW * 0.01) - ChartOffsetP()) - FrameExtra();
}

// The frame plus 10 pixels of padding inside it.
std::int32_t TCustomChartLegend::FrameExtra() { return FrameSize() + 10; }

// The room less margins, frame and title, divided into whole rows; for example, 200 less 30 with
// rows of 17 gives 10. The cap keeps the cast in range.
std::int32_t TCustomChartLegend::RowsThatFit(double Room) {
  Room -= HeightBesideRows();
  if (Room <= 0 || ItemHeight <= 0) return 0;
  return static_cast<std::int32_t>(std::min(Room / ItemHeight, 1e9));
}

// Returns the number of columns and sets TotalWidth to the width they take.
std::int32_t TCustomChartLegend::MaxLegendColumns(TLegendJustify Justify, std::int32_t Room, std::int32_t& TotalWidth) {
  TotalWidth = 0;
  if (ITotalItems <= 0 || Room <= 0) return 0;
  if (Justify != TLegendJustify::ljYes) {
    // Items flow along the row, each as wide as its own texts.
    const std::int32_t Divider = FDividingLines->GetVisible() ? Round(FDividingLines->GetWidth()) + 2 : 0;
    std::int32_t Sum = 0, N = 0;
    for (std::int32_t I = FFirstValue; I <= ILastValue; ++I) {
      // For example, with room 300 and items 100, 120 and 90 wide, the third would reach 310, so 2
      // items flow in a width of 220.
      const std::int32_t IW = AllColumnsWidth(I) + Divider;
      if (Sum + IW > Room) break;
      Sum += IW;
      ++N;
    }
    // Not even the first item fits: unless the items must flow, they take equal columns; else
    // the first one takes the row and its text is cut.
    if (N > 0 || Justify == TLegendJustify::ljNo) {
      if (N == 0) IColorWidth = std::min(IColorWidth, ItemHeight);
      TotalWidth = N > 0 ? Sum : Room;
      return std::max(N, 1);
    }
  }
  // Set here for CalcRect, which then sizes every column by IColumnWidth.
  IJustify = true;
  // A column wider than the row: a symbol as wide as a share of the texts gives way to a square
  // of the row first, then the texts are cut.
  if (CalcItemWidthColor(IMaxWidth) > Room) IColorWidth = std::min(IColorWidth, ItemHeight);
  const std::int32_t Column = CalcItemWidthColor(IMaxWidth);
  // The columns are as many as fit, at most one per item and at least one. For example, room 500,
  // columns 120 wide and 7 items give 4 columns of 120, 480 in all.
  const std::int32_t N = std::max(std::min(Room / std::max(Column, 1), ITotalItems), 1);
  IColumnWidth = std::min(Column, Room / N);
  TotalWidth = N * IColumnWidth;
  return N;
}

void TCustomChartLegend::CalcSymbolTextPos(std::int32_t X) {
  // With the symbol hidden or on the right, or in the group style, the text comes first and the
  // symbol follows the widest text. Otherwise the symbol is first; for example, X 100 with frame 2
  // puts the symbol at 107 and, with a 16-wide symbol and gap 2, the text at 129.
  X += FrameSize() / 2;
  if (!FSymbol->GetVisible() || FSymbol->GetPosition() == TLegendSymbolPosition::spRight ||
      InternalLegendStyle == TLegendStyle::lsSeriesGroups) {
    XLegendText = X + (FSymbol->GetVisible() ? 6 : 8);
    XLegendColor = XLegendText + IMaxWidth + FTextSymbolGap;
  } else {
    XLegendColor = X + 6;
    XLegendText = XLegendColor + IColorWidth + FTextSymbolGap + 4;
    TZelShadow* S = FSymbol->GetShadow();
    // A shadow cast sideways moves the text further right; one cast to the left also moves the
    // symbol right by the same amount, so that the shadow stays inside the frame.
    if (S->GetVisible() && S->GetHorizSize() != 0) {
      XLegendText += std::abs(S->GetHorizSize());
      if (S->GetHorizSize() < 0) XLegendColor += std::abs(S->GetHorizSize());
    }
  }
}

// IMaxWidth and IColorWidth are set here as well. For example, texts 80 wide with gap 2 give 88; a
// symbol at 25 percent is 22, which adds 26; frame 1 makes 115. The size event may change it, and
// a wider drawn title wins.
std::int32_t TCustomChartLegend::CalcWidths() {
  IMaxWidth = CalcColumnsWidth();
  std::int32_t W = IMaxWidth + FTextSymbolGap + 6;
  IColorWidth = InternalLegendStyle == TLegendStyle::lsSeriesGroups ? 0 : FSymbol->CalcWidth(W);
  if (FSymbol->GetVisible()) {
    W += IColorWidth + 4;
    if (FSymbol->GetShadow()->GetVisible()) W += std::abs(FSymbol->GetShadow()->GetHorizSize());
    if (FSymbol->GetEmboss()->GetVisible()) W += std::abs(FSymbol->GetEmboss()->GetHorizSize());
  }
  W += FrameSize();
  if (OnCalcSize) OnCalcSize(this, W);
  if (IDrawTitle) W = std::max(W, TitleWidth());
  return W;
}

void TCustomChartLegend::CalcVerticalPositions() {
  const TRectF& CR = FParent->ChartRect;
  const std::int32_t F = FrameSize();
  // Check boxes take 15 pixels beside the items.
  const std::int32_t Box = HasCheckBoxes() ? 15 : 0;
  std::int32_t W = CalcWidths();
  // A column takes at most a share of the chart's width (from its left to the chart's right at
  // a custom position), but never less than its check boxes and symbols whole: texts wider than
  // that are cut.
  const std::int32_t Most = FCustomPosition ? Round(FParent->GetChartBounds().Right - ShapeBounds.Left) - 1
                                            : static_cast<std::int32_t>(CR.Width() / MaxShareDivisor);
  if (W + Box > Most) {
    // A symbol as wide as a share of the texts gives way too, down to a square of the row.
    const std::int32_t Beside = F + 6 + FTextSymbolGap + 4 + 8;
    // The symbol keeps its width where the room allows and never goes below a square of the row;
    // the texts take the cut.
    IColorWidth = std::min(IColorWidth, std::max(Most - Box - Beside, std::min(IColorWidth, ItemHeight)));
    W = std::max(Most - Box, Beside + IColorWidth);
  }
  if (FCustomPosition || FAlignment == TLegendAlignment::laLeft) {
    // A left-aligned legend sits one pixel beyond the frame from the chart rectangle's left; a
    // custom position keeps its own left.
    if (!FCustomPosition) ShapeBounds.Left = CR.Left + float(F + 1);
  } else {
    // A right-aligned legend ends before the chart rectangle's right, less any shadow and emboss
    // offsets and half the frame.
    float Right = CR.Right;
    if (FShadow->GetVisible()) Right -= float(FShadow->GetHorizSize());
    if (FEmboss && FEmboss->GetVisible()) Right -= float(FEmboss->GetHorizSize());
    Right -= float(F / 2 + 1);
    ShapeBounds.Left = Right - float(W + Box);
  }
  ShapeBounds.Right = ShapeBounds.Left + float(W + Box);
  // Within the chart, also beside a plot the axes pushed out of it.
  const TRectF& B = FParent->GetChartBounds();
  KeepWithin(ShapeBounds.Left, ShapeBounds.Right, B.Left, B.Right - 1);
  std::int32_t Start = Round(ShapeBounds.Left);
  if (HasCheckBoxes()) {
    // The box sits 4 pixels in, and the items start 11 pixels after it.
    XLegendBox = Round(ShapeBounds.Left) + 4;
    Start = XLegendBox + 11;
  }
  CalcSymbolTextPos(Start);
}

void TCustomChartLegend::CalcHorizontalPositions(std::int32_t TotalWidth) {
  // A title wider than the items widens the legend, but only up to the row room.
  const std::int32_t W = std::max(TotalWidth + FrameExtra(), IDrawTitle ? std::min(TitleWidth(), RowRoom()) : 0);
  if (!FCustomPosition) {
    // Centred on the plot, within the chart.
    ShapeBounds.Left = float(FParent->GetChartXCenter() - W / 2);
  }
  ShapeBounds.Right = ShapeBounds.Left + float(W);
  if (!FCustomPosition)
    KeepWithin(ShapeBounds.Left, ShapeBounds.Right, FParent->GetChartBounds().Left, FParent->GetChartBounds().Right);
  std::int32_t Start = Round(ShapeBounds.Left);
  if (HasCheckBoxes()) {
    XLegendBox = Round(ShapeBounds.Left) + 4;
    // Check boxes push the items 15 pixels to the right.
    Start += 15;
  }
  CalcSymbolTextPos(Start);
}

std::int32_t TCustomChartLegend::HeightBesideRows() {
  // Also sets ItemsTopMargin, a tenth of the row height, which other code reads after layout. For
  // example, rows of 20 and frame 1 give 2*2+1+2 = 7.
  ItemsTopMargin = Round(ItemHeight * 0.1);
  std::int32_t H = 2 * ItemsTopMargin + FrameSize() + 2;
  if (IDrawTitle && FTitle) H += Round(FTitle->GetHeight()) + 4;
  if (FSymbol->GetVisible()) {
    const std::int32_t Sixth = ItemHeight / 6;
    // Shadow or emboss offsets down beyond a sixth of a row add height; for example, rows of 20
    // give a sixth of 3, so an offset of 5 adds 2.
    if (FSymbol->GetShadow()->GetVisible() && FSymbol->GetShadow()->GetVertSize() > Sixth)
      H += FSymbol->GetShadow()->GetVertSize() - Sixth;
    if (FSymbol->GetEmboss()->GetVisible() && FSymbol->GetEmboss()->GetVertSize() > Sixth)
      H += FSymbol->GetEmboss()->GetVertSize() - Sixth;
  }
  return H;
}

void TCustomChartLegend::ResizeVertical() {
  // A bottom-aligned legend grows upward from its bottom; every other one grows down from its top.
  const std::int32_t H = ItemHeight * NumRows + HeightBesideRows();
  if (FAlignment == TLegendAlignment::laBottom && !FCustomPosition)
    ShapeBounds.Top = ShapeBounds.Bottom - float(H);
  else
    ShapeBounds.Bottom = ShapeBounds.Top + float(H);
}

void TCustomChartLegend::TryResizeChartRect() {
  // Only a legend that takes room and sits in its aligned place moves the chart rectangle.
  if (!FResizeChart || FCustomPosition) return;
  TCustomZelPanel* P = FParent;
  TRectF& CR = P->ChartRect;
  switch (FAlignment) {
    case TLegendAlignment::laLeft:
      CR.Left = ShapeBounds.Right;
      break;
    case TLegendAlignment::laRight:
      CR.Right = ShapeBounds.Left;
      break;
    case TLegendAlignment::laTop: {
      float Top = ShapeBounds.Bottom;
      if (P->GetShadow() && P->GetShadow()->GetVisible()) Top += float(P->GetShadow()->GetVertSize());
      if (P->GetEmboss() && P->GetEmboss()->GetVisible()) Top += float(P->GetEmboss()->GetVertSize());
      CR.Top = Top;
      break;
    }
    case TLegendAlignment::laBottom:
      CR.Bottom = ShapeBounds.Top;
      break;
  }
  if (GetVertical()) {
    // A zero margin means 3 percent of the chart width (18 on 600) beside a vertical legend, or 4
    // percent of the height (16 on 400) for a horizontal one.
    const std::int32_t M = FHorizMargin != 0 ? FHorizMargin : P->GetChartWidth() * 3 / 100;
    if (FAlignment == TLegendAlignment::laLeft)
      CR.Left += float(M);
    else
      CR.Right -= float(M);
  } else {
    const std::int32_t M = FVertMargin != 0 ? FVertMargin : P->GetChartHeight() * 4 / 100;
    if (FAlignment == TLegendAlignment::laTop)
      CR.Top += float(M);
    else
      CR.Bottom -= float(M);
  }
  // The chart's sizes are then worked out again from the changed rectangle.
  P->ReCalcWidthHeight();
}

void TCustomChartLegend::CalcRect() {
  TCustomAxisPanel* Chart = GetChart();
  if (!Chart || !Chart->GetCanvas()) return;
  TCanvas3D* C = Chart->GetCanvas();
  // 1. The style in use.
  CalcLegendStyle();
  // 2. A custom position, relative to the chart bounds.
  if (FCustomPosition) {
    if (FPosUnits == TZelUnits::muPercent) {
      const float W = ShapeBounds.Width(), H = ShapeBounds.Height();
      // Percent units turn the stored left and top into pixels and keep the previous width and
      // height.
      ShapeBounds.Left = float(FLeftPercent * Chart->GetWidth() * 0.01);
      ShapeBounds.Top = float(FTopPercent * Chart->GetHeight() * 0.01);
      ShapeBounds.Right = ShapeBounds.Left + W;
      ShapeBounds.Bottom = ShapeBounds.Top + H;
    }
    const TRectF& B = Chart->GetChartBounds();
    ShapeBounds = TRectF(ShapeBounds.Left + B.Left, ShapeBounds.Top + B.Top, ShapeBounds.Right + B.Left,
                         ShapeBounds.Bottom + B.Top);
  }
  // Kept is restored in step 9 when nothing is listed.
  const TRectF Kept = ShapeBounds;
  // The frame stays empty unless the layout reaches its end.
  IFrameRect = TRectF();
  IColumnWidth = 0;
  // 3-4. Paging and the number of items.
  TChartPage* Page = Chart->GetPages();
  const bool Paging = Page && Page->GetMaxPointsPerPage() > 0;
  const bool PagedValues = Paging && InternalLegendStyle == TLegendStyle::lsValues && FCurrentPage;
  // Paging of values on the current page replaces FFirstValue with the page's first value, and
  // other paging sets it to 0; without paging, the property's value stands.
  if (Paging) FFirstValue = PagedValues ? std::max(Page->FirstValueIndex(), 0) : 0;
  ITotalItems = CalcTotalItems();
  if (PagedValues) ITotalItems = std::min(ITotalItems, Page->GetMaxPointsPerPage());
  // 5. Font and heights.
  Chart->LegendColor = FColor;
  PrepareFont(Chart);
  // Measured after PrepareFont, so the space is in the legend's font.
  ISpaceWidth = C->TextWidth(" ");
  // Needed before HeightBesideRows and RowsThatFit, which divide by it.
  ItemHeight = CalcItemHeight();
  // 6. The title.
  IDrawTitle = FTitle && FTitle->GetVisible() && FTitle->GetLines()->GetCount() > 0;
  if (IDrawTitle) {
    FTitle->CalcBounds(Chart);
    PrepareFont(Chart);
  }
  const bool Inverted = CalcInverted();
  const std::int32_t F = FrameSize();
  const TRectF& CR = Chart->ChartRect;
  std::int32_t TotalWidth = 0;
  IJustify = false;
  if (GetVertical()) {
    // 7. One column of rows that fit the chart's height.
    if (!FCustomPosition) {
      const float H = ShapeBounds.Height();
      // TopLeftPos is a percentage of the chart rectangle's height; for example, top 40 and bottom
      // 440 with 10 give 80, plus half the frame.
      ShapeBounds.Top = float(CR.Top + FTopLeftPos * (double(CR.Bottom) - CR.Top) * 0.01 + F / 2);
      // (kept within the chart, where one row fits, also over a plot the axes left no room)
      float RowBottom = ShapeBounds.Top + float(HeightBesideRows() + ItemHeight);
      KeepWithin(ShapeBounds.Top, RowBottom, Chart->GetChartBounds().Top, Chart->GetChartBounds().Bottom);
      ShapeBounds.Bottom = ShapeBounds.Top + H;
    }
    // The rows that fit are those of a legend that ends above the chart rectangle's bottom (the
    // chart's, at a custom position) with its margins, frame and title.
    NumCols = 1;
    // Where not even one row fits there (a legend over a low plot), one row may reach down to the
    // chart's bottom.
    const float Bottom = FCustomPosition ? Chart->GetChartBounds().Bottom : std::min(CR.Bottom, Chart->GetChartBounds().Bottom);
    NumRows = RowsThatFit(Bottom - ShapeBounds.Top);
    // Here at most one row is allowed, and it may reach the chart bounds' bottom.
    if (NumRows == 0) NumRows = std::min(RowsThatFit(Chart->GetChartBounds().Bottom - ShapeBounds.Top), 1);
    NumRows = std::min(NumRows, ITotalItems);
    if (FMaxNumRows > 0) NumRows = std::min(NumRows, FMaxNumRows);
    NumRows = std::max(NumRows, 0);
    // At most NumRows items show; the rest do not appear in one column.
    ILastValue = FFirstValue + std::min(ITotalItems, NumRows) - 1;
    GetItemsTexts(Inverted);
  } else {
    // 8. Rows of items across the chart.
    ILastValue = FFirstValue + ITotalItems - 1;
    IMaxWidth = ItemsTextsAndWidths(Inverted);
    // A percentage symbol is sized against the full width of the texts.
    IColorWidth = FSymbol->CalcWidth(IMaxWidth);
    if (!FCustomPosition) {
      if (FAlignment == TLegendAlignment::laBottom) {
        std::int32_t B = F / 2 + 1;
        if (FShadow->GetVisible()) B += FShadow->GetVertSize();
        if (FEmboss && FEmboss->GetVisible()) B += FEmboss->GetVertSize();
        // The event may change the gap kept below the legend.
        if (OnCalcSize) OnCalcSize(this, B);
        const float H = ShapeBounds.Height();
        ShapeBounds.Bottom = CR.Bottom - float(B);
        ShapeBounds.Top = ShapeBounds.Bottom - H;
      } else {
        const float H = ShapeBounds.Height();
        ShapeBounds.Top = CR.Top + float(F / 2 + 1);
        ShapeBounds.Bottom = ShapeBounds.Top + H;
      }
      // Within the chart where one row fits, also over a plot the axes left no room.
      const float Row = float(HeightBesideRows() + ItemHeight);
      float Lo = FAlignment == TLegendAlignment::laBottom ? ShapeBounds.Bottom - Row : ShapeBounds.Top;
      float Hi = Lo + Row;
      const float Was = Lo;
      KeepWithin(Lo, Hi, Chart->GetChartBounds().Top, Chart->GetChartBounds().Bottom);
      ShapeBounds.Top += Lo - Was;
      ShapeBounds.Bottom += Lo - Was;
    }
    // Rows up to the row limit (10 without one) that fit in a share of the chart's height (at
    // least one where one fits at all; at a custom position, down to the chart's bottom).
    std::int32_t MaxRows = FMaxNumRows > 0 ? FMaxNumRows : 10;
    if (FCustomPosition) {
      MaxRows = std::min(MaxRows, RowsThatFit(Chart->GetChartBounds().Bottom - ShapeBounds.Top));
    } else {
      const double Height = double(CR.Bottom) - CR.Top;
      // If not even one row fits in that share, one row may take up to the larger of the chart
      // rectangle and the chart bounds.
      std::int32_t Fit = RowsThatFit(Height / MaxShareDivisor);
      if (Fit == 0) Fit = std::min(RowsThatFit(std::max(Height, double(Chart->GetChartBounds().Height()))), 1);
      MaxRows = std::min(MaxRows, Fit);
    }
    const std::int32_t Room = RowRoom();
    NumCols = MaxLegendColumns(FHorizJustify, Room, TotalWidth);
    // Items that take more than one row go in equal columns: judged before the row limit, so
    // that a limit of one row lists the items of one row, not all of them past its frame.
    if (!IJustify && NumCols > 0 && (ITotalItems + NumCols - 1) / NumCols > 1)
      NumCols = MaxLegendColumns(TLegendJustify::ljYes, Room, TotalWidth);
    // Rows round up; for example, 7 items in 4 columns give 2 rows, and then the row limit
    // applies.
    NumRows = NumCols > 0 ? std::min((ITotalItems + NumCols - 1) / NumCols, MaxRows) : 0;
    if (IJustify) TotalWidth = NumCols * IColumnWidth;
    // Items beyond columns times rows do not show.
    const std::int32_t Shown = std::min(ITotalItems, NumCols * NumRows);
    ILastValue = FFirstValue + Shown - 1;
    // Listed from the last one shown: the texts were taken from the last of all the items.
    if (Inverted && Shown > 0 && Shown < ITotalItems) GetItemsTexts(Inverted);
  }
  // 9. Nothing to show: the legend keeps its bounds and takes no room.
  if (ILastValue < FFirstValue) {
    ShapeBounds = Kept;
    return;
  }
  // 10-11. Height and placement across.
  ResizeVertical();
  if (GetVertical())
    CalcVerticalPositions();
  else
    CalcHorizontalPositions(TotalWidth);
  // 12. The user may change the rectangle.
  if (auto* Ch = dynamic_cast<TCustomChart*>(FParent))
    if (Ch->OnGetLegendRect) Ch->OnGetLegendRect(Ch, ShapeBounds);
  // Set after the event, so user changes count for the frame and for the room the chart rectangle
  // gives up.
  IFrameRect = ShapeBounds;
  // 13. The chart rectangle gives up the legend's room.
  TryResizeChartRect();
}

// ---------------------------------------------------------------------------------------------
// Published properties

ZEL_BEGIN_PUBLISHED(TLegendSymbol)
  P::Prop("Continuous", &Self::GetContinuous, &Self::SetContinuous, Default(false)),
  P::Prop("DefaultPen", &Self::GetDefaultPen, &Self::SetDefaultPen, Default(true)),
  P::Obj("Emboss", &Self::GetEmboss),
  P::Obj("Gradient", &Self::GetGradient),
  P::Prop("Height", &Self::GetHeight, &Self::SetHeight, Default(100)),
  P::Prop("HeightUnits", &Self::GetHeightUnits, &Self::SetHeightUnits, Default(TLegendSymbolSize::lcsPercent)),
  P::Obj("Pen", &Self::GetPen),
  P::Prop("Position", &Self::GetPosition, &Self::SetPosition, Default(TLegendSymbolPosition::spLeft)),
  P::Obj("Shadow", &Self::GetShadow),
  P::Prop("Squared", &Self::GetSquared, &Self::SetSquared, Default(true)),
  P::Prop("Visible", &Self::GetVisible, &Self::SetVisible, Default(true)),
  P::Prop("Width", &Self::GetWidth, &Self::SetWidth, Default(20)),
  P::Prop("WidthUnits", &Self::GetWidthUnits, &Self::SetWidthUnits, Default(TLegendSymbolSize::lcsPercent)),
ZEL_END_PUBLISHED

// The symbol's width travels once, inside "Symbol"; "ColorWidth" is read only.
ZEL_BEGIN_PUBLISHED(TCustomChartLegend)
  P::Prop("Alignment", &Self::GetAlignment, &Self::SetAlignment, Default(TLegendAlignment::laRight)),
  P::Prop("CheckBoxes", &Self::GetCheckBoxes, &Self::SetCheckBoxes, Default(false)),
  P::Prop("CheckBoxesStyle", &Self::GetCheckBoxesStyle, &Self::SetCheckBoxesStyle, Default(TCheckBoxesStyle::cbsCheck)),
  P::Prop("ColorWidth", &Self::GetColorWidth, &Self::SetColorWidth, Never),
  P::Prop("CurrentPage", &Self::GetCurrentPage, &Self::SetCurrentPage, Default(true)),
  P::Obj("DividingLines", &Self::GetDividingLines),
  P::Prop("DrawBehind", &Self::GetDrawBehind, &Self::SetDrawBehind, Default(false)),
  P::Prop("FirstValue", &Self::GetFirstValue, &Self::SetFirstValue, Default(0)),
  P::Prop("FontSeriesColor", &Self::GetFontSeriesColor, &Self::SetFontSeriesColor, Default(false)),
  P::Prop("GlobalTransparency", &Self::GetGlobalTransparency, &Self::SetGlobalTransparency, Default(TZelTransparency(0))),
  P::Prop("HorizJustify", &Self::GetHorizJustify, &Self::SetHorizJustify, Default(TLegendJustify::ljAutomatic)),
  P::Prop("HorizMargin", &Self::GetHorizMargin, &Self::SetHorizMargin, Default(0)),
  P::Prop("Inverted", &Self::GetInverted, &Self::SetInverted, Default(false)),
  P::Prop("LeftPercent", &Self::GetLeftPercent, &Self::SetLeftPercent, Default(0)),
  P::Prop("LegendStyle", &Self::GetLegendStyle, &Self::SetLegendStyle, Default(TLegendStyle::lsAuto)),
  P::Prop("MaxNumRows", &Self::GetMaxNumRows, &Self::SetMaxNumRows, Default(0)),
  P::Prop("PositionUnits", &Self::GetPositionUnits, &Self::SetPositionUnits, Default(TZelUnits::muPixels)),
  P::Prop("ResizeChart", &Self::GetResizeChart, &Self::SetResizeChart, Default(true)),
  P::Obj("Selected", &Self::GetSelected, &Self::ExistingSelected),
  P::Obj("Symbol", &Self::GetSymbol),
  P::Prop("TextStyle", &Self::GetTextStyle, &Self::SetTextStyle, Default(TLegendTextStyle::ltsLeftValue)),
  P::Prop("TextSymbolGap", &Self::GetTextSymbolGap, &Self::SetTextSymbolGap, Default(2)),
  P::Obj("Title", &Self::GetTitle, &Self::ExistingTitle),
  P::Prop("TopPercent", &Self::GetTopPercent, &Self::SetTopPercent, Default(0)),
  P::Prop("TopPos", &Self::GetTopPos, &Self::SetTopPos, Default(10)),
  P::Prop("VertMargin", &Self::GetVertMargin, &Self::SetVertMargin, Default(0)),
  P::Prop("VertSpacing", &Self::GetVertSpacing, &Self::SetVertSpacing, Default(0)),
ZEL_END_PUBLISHED

}  // namespace zel
