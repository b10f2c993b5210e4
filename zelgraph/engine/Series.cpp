/*
 * Implements the shared base of chart elements, the series base, a per-point labels list, a
 * container of value lists and the data series that ties them together. Chart elements create
 * their pen and brush on demand and repaint their parent chart only when a property really
 * changes. A data series keeps its value lists, optional colour list, labels, visuals and marks
 * aligned point for point. Adds, deletes and swaps run under TChangeGuard, which holds back
 * value-list change notices until every list has changed. Afterwards NotifyValue passes the event
 * to linked dependent series, which follow according to their recalc options. An update bracket
 * (IUpdating) suppresses these notices until the outermost EndUpdate sends a single refresh.
 */
#include "zelgraph/engine/Series.h"
#include "platform/Filer.h"

#include <algorithm>
#include <cmath>

#include "platform/Scope.h"
#include "platform/SysUtils.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/engine/Function.h"
#include "zelgraph/engine/Marks.h"
#include "zelgraph/engine/PointLists.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/engine/Tools.h"
#include "zelgraph/constants/Constants.h"
#include "zelgraph/procs/Procs.h"

namespace zel {

namespace {
// Skips a missing chart or one being torn down, so series changes made during chart destruction do
// not reach the other series.
void Broadcast(TCustomAxisPanel* Chart, TCustomChartSeries* Series, TChartSeriesEvent Event) {
  if (Chart && !Chart->IsDestroying()) Chart->BroadcastSeriesEvent(Series, Event);
}
}  // namespace

// TCustomChartElement

ZEL_DEFINE_CLASS(TCustomChartElement, TComponent)

TCustomChartElement::TCustomChartElement(TComponent* AOwner) : TComponent(AOwner) { FPen = CreateChartPen(); }

// Creates the brush on first use, even from this const getter, and wires its change callback to
// CanvasChanged. The lambda captures a non-const Self because this is const here.
TZelBrush* TCustomChartElement::GetBrush() const {
  if (!FBrush) {
    auto* Self = const_cast<TCustomChartElement*>(this);
    FBrush = new TZelBrush([Self](TObject* Sender) { Self->CanvasChanged(Sender); });
  }
  return FBrush;
}

// Copies the source's brush when it has one. If it has none and this element has one, this brush
// is reset to a default brush's settings. If neither has a brush, no brush is created.
void TCustomChartElement::AssignBrushOf(TCustomChartElement* Source) {
  if (Source->FBrush) {
    SetBrush(Source->FBrush);
  } else if (FBrush) {
    // Source's brush, once made, would be a new brush.
    TOwned<TZelBrush> Plain(new TZelBrush);
    FBrush->Assign(Plain.get());
  }
}

// The pen and brush are owned and freed here; the parent chart is not owned, so only the reference
// is cleared.
TCustomChartElement::~TCustomChartElement() {
  FreeAndNil(FPen);
  FreeAndNil(FBrush);
  FParent = nullptr;
}

// Any change to the pen repaints the element through CanvasChanged.
TZelPen* TCustomChartElement::CreateChartPen() {
  return new TZelPen([this](TObject* Sender) { CanvasChanged(Sender); });
}

// Handles every chart element itself and returns without calling the inherited Assign. The pen is
// copied only when both sides have one, while the brush goes through AssignBrushOf so that no
// brush is created needlessly.
void TCustomChartElement::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TCustomChartElement*>(Source)) {
    SetActive(S->FActive);
    AssignBrushOf(S);
    if (S->FPen && FPen) SetPen(S->FPen);
    SetTag(S->GetTag());
    FTagObject = S->FTagObject;
    return;
  }
  inherited::Assign(Source);
}

// Brush and pen callbacks land here, so any visual change invalidates the parent chart.
void TCustomChartElement::CanvasChanged(TObject*) { Repaint(); }

void TCustomChartElement::SetActive(bool Value) { SetBooleanProperty(FActive, Value); }

void TCustomChartElement::SetParentChart(TCustomAxisPanel* Value) { FParent = Value; }

// Copies the settings into the existing pen rather than taking Value over. Null, the same pen, or
// an element without a pen leaves everything unchanged.
void TCustomChartElement::SetPen(TZelPen* Value) {
  if (FPen && Value && Value != FPen) FPen->Assign(Value);
}

// Unlike SetPen, this creates the brush through GetBrush if needed before copying Value into it.
void TCustomChartElement::SetBrush(TZelBrush* Value) {
  if (Value && Value != FBrush) GetBrush()->Assign(Value);
}

// Invalidates the chart only when neither this element nor the chart is being destroyed, so
// teardown never schedules a paint.
void TCustomChartElement::Repaint() {
  if (FParent && !IsDestroying() && !FParent->IsDestroying()) FParent->Invalidate();
}

// The Set*Property helpers share one rule: assign and repaint only on a real change, so setting an
// unchanged value costs no repaint.
void TCustomChartElement::SetBooleanProperty(bool& Variable, bool Value) {
  if (Variable != Value) {
    Variable = Value;
    Repaint();
  }
}

void TCustomChartElement::SetColorProperty(TAlphaColor& Variable, TAlphaColor Value) {
  if (Variable != Value) {
    Variable = Value;
    Repaint();
  }
}

// NaN compares unequal even to itself, so a NaN on either side always counts as a change: setting
// NaN over NaN repaints each time.
void TCustomChartElement::SetDoubleProperty(double& Variable, double Value) {
  if (Variable != Value || std::isnan(Variable) || std::isnan(Value)) {
    Variable = Value;
    Repaint();
  }
}

void TCustomChartElement::SetSingleProperty(float& Variable, float Value) {
  if (Variable != Value || std::isnan(Variable) || std::isnan(Value)) {
    Variable = Value;
    Repaint();
  }
}

void TCustomChartElement::SetIntegerProperty(std::int32_t& Variable, std::int32_t Value) {
  if (Variable != Value) {
    Variable = Value;
    Repaint();
  }
}

void TCustomChartElement::SetStringProperty(String& Variable, const String& Value) {
  if (Variable != Value) {
    Variable = Value;
    Repaint();
  }
}

// The parent component of a chart element is its chart.
TComponent* TCustomChartElement::GetParentComponent() const { return FParent; }

// Values that are not axis panels are ignored and leave the current chart in place; they do not
// clear it.
void TCustomChartElement::SetParentComponent(TComponent* Value) {
  if (auto* Panel = dynamic_cast<TCustomAxisPanel*>(Value)) SetParentChart(Panel);
}

// TCustomChartSeries

ZEL_DEFINE_CLASS(TCustomChartSeries, TCustomChartElement)

TCustomChartSeries::TCustomChartSeries(TComponent* AOwner) : TCustomChartElement(AOwner) {}

// The legend is released before the transform is deleted and nulled.
TCustomChartSeries::~TCustomChartSeries() {
  FLegend.reset();
  delete Transform;
  Transform = nullptr;
}

// Falls through to the inherited Assign for series too, so the base element's active state, brush,
// pen and tag are copied after these fields. A source without a legend makes this series drop its
// own.
void TCustomChartSeries::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TCustomChartSeries*>(Source)) {
    FIdentifier = S->FIdentifier;
    SetLegend(S->FLegend.get());
    FStyle = S->FStyle;
    SetTitle(S->FTitle);
  }
  inherited::Assign(Source);
}

// Created on demand with the series' current chart as parent, so a series that never touches its
// legend holds none.
TSeriesLegend* TCustomChartSeries::GetLegend() {
  if (!FLegend) {
    FLegend = std::make_unique<TSeriesLegend>(this);
    FLegend->SetParent(FParent);
  }
  return FLegend.get();
}

// Null drops the legend, the own legend is ignored, and any other legend is copied into this
// series' legend, creating it first if needed.
void TCustomChartSeries::SetLegend(TSeriesLegend* Value) {
  if (!Value)
    FLegend.reset();
  else if (Value != FLegend.get())
    GetLegend()->Assign(Value);
}

// Without a legend the title reads as empty and ShowInLegend reads as true. The setters below
// compare with these values first, so setting a default never creates a legend.
String TCustomChartSeries::GetLegendTitle() const { return FLegend ? FLegend->GetText() : String(); }

void TCustomChartSeries::SetLegendTitle(const String& Value) {
  if (Value == GetLegendTitle()) return;
  GetLegend()->SetText(Value);
}

bool TCustomChartSeries::GetShowInLegend() const { return FLegend ? FLegend->GetVisible() : true; }

void TCustomChartSeries::SetShowInLegend(bool Value) {
  if (Value == GetShowInLegend()) return;
  GetLegend()->SetVisible(Value);
}

// The early return keeps an unchanged value from broadcasting. SetBooleanProperty repaints, and
// then the chart hears seChangeActive and its designer refreshes.
void TCustomChartSeries::SetActive(bool Value) {
  if (FActive == Value) return;
  SetBooleanProperty(FActive, Value);
  Broadcast(FParent, this, TChartSeriesEvent::seChangeActive);
  if (FParent) FParent->RefreshDesigner();
}

// A plain series asks the axes for no extra horizontal or vertical room, so both margins are zero.
void TCustomChartSeries::CalcHorizMargins(std::int32_t& LeftMargin, std::int32_t& RightMargin) {
  LeftMargin = 0;
  RightMargin = 0;
}

void TCustomChartSeries::CalcVerticalMargins(std::int32_t& TopMargin, std::int32_t& BottomMargin) {
  TopMargin = 0;
  BottomMargin = 0;
}

// Forwards the gallery's 3D choice to the chart's view.
void TCustomChartSeries::GalleryChanged3D(bool Is3D) {
  if (FParent) FParent->SetView3D(Is3D);
}

// Detaches the series and its legend from the chart.
void TCustomChartSeries::Removed() {
  FParent = nullptr;
  if (FLegend) FLegend->SetParent(nullptr);
}

// Gives the position in the chart's series list, or -1 when the series has no chart.
std::int32_t TCustomChartSeries::GetIndex() const { return FParent ? FParent->IndexOfSeries(this) : -1; }

// True when either class derives from the other. A class and its subclass match in both
// directions, while two sibling classes do not.
bool TCustomChartSeries::SameClass(const TCustomChartSeries* Series) const {
  if (!Series) return false;
  return InheritsFrom(Series->ClassType()) || Series->InheritsFrom(ClassType());
}

// SetStringProperty repaints only on a change, but the broadcast and designer refresh run on every
// call.
void TCustomChartSeries::SetTitle(const String& Value) {
  SetStringProperty(FTitle, Value);
  Broadcast(FParent, this, TChartSeriesEvent::seChangeTitle);
  if (FParent) FParent->RefreshDesigner();
}

// TLabelsList

String TLabelsList::GetLabel(std::int32_t Index) const {
  // Out-of-range indexes read as empty, so the list may be shorter than the series' point count.
  if (Index < 0 || Index >= Count()) return String();
  return List[static_cast<std::size_t>(Index)];
}

// One counter is shared by all label lists, so no two changes anywhere ever get the same stamp.
std::uint64_t TLabelsList::NewStamp() {
  static std::uint64_t Last = 0;
  return ++Last;
}

// A new stamp marks the cached MaxLines result as stale.
void TLabelsList::Changed() { FStamp = NewStamp(); }

// Recounts only when the list changed since the last count. Each label has separator count + 1
// lines: labels "a" and "b", separator, "c", separator, "d" give 3. An empty list gives 1.
std::int32_t TLabelsList::MaxLines() const {
  if (FLinesStamp != FStamp) {
    std::int32_t Lines = 1;
    for (const String& Label : List)
      Lines = std::max(Lines, static_cast<std::int32_t>(std::count(Label.begin(), Label.end(), ZelLineSeparator)) + 1);
    FMaxLines = Lines;
    FLinesStamp = FStamp;
  }
  return FMaxLines;
}

// Negative indexes are ignored. Non-empty text grows the list with empty labels up to Index: with
// Count 2, SetLabel(5, "x") gives size 6 with entries 2 to 4 empty. Empty text never grows the
// list and clears an existing entry. The series repaints in every non-negative case.
void TLabelsList::SetLabel(std::int32_t Index, const String& Text) {
  if (Index < 0) return;
  if (!Text.empty()) {
    if (Index >= Count()) List.resize(static_cast<std::size_t>(Index) + 1);
    List[static_cast<std::size_t>(Index)] = Text;
    Changed();
  } else if (Index < Count()) {
    List[static_cast<std::size_t>(Index)].clear();
    Changed();
  }
  if (Series) Series->Repaint();
}

// Inside the list, the label shifts later ones up: with Count 3, InsertLabel(1, "b") moves the old
// 1 and 2 to 2 and 3. At or past the end, the list is padded and the label is placed at Index
// without shifting. An empty label into an empty list is skipped, which keeps unlabelled series
// label-free. Unlike SetLabel, there is no repaint here.
void TLabelsList::InsertLabel(std::int32_t Index, const String& Text) {
  if (Index < 0) return;
  if (Text.empty() && List.empty()) return;
  if (Index >= Count())
    List.resize(static_cast<std::size_t>(Index) + 1);
  else
    List.insert(List.begin() + Index, String());
  List[static_cast<std::size_t>(Index)] = Text;
  Changed();
}

void TLabelsList::DeleteLabel(std::int32_t Index) { DeleteLabels(Index, 1); }

// A start outside the list or a non-positive quantity changes nothing and leaves the stamp as it
// was.
void TLabelsList::DeleteLabels(std::int32_t Start, std::int32_t Quantity) {
  if (Start < 0 || Start >= Count() || Quantity <= 0) return;
  ErasePointRange(List, Start, Quantity);
  Changed();
}

void TLabelsList::Clear() {
  List.clear();
  Changed();
}

// The list grows to cover the higher index, so swapping with a missing label works. With Count 2,
// Exchange(0, 4) gives size 5 and moves label 0 to position 4.
void TLabelsList::Exchange(std::int32_t Index1, std::int32_t Index2) {
  std::int32_t High = std::max(Index1, Index2);
  if (Index1 < 0 || Index2 < 0) return;
  if (High >= Count()) List.resize(static_cast<std::size_t>(High) + 1);
  std::swap(List[static_cast<std::size_t>(Index1)], List[static_cast<std::size_t>(Index2)]);
  Changed();
}

// Returns the first match or -1. The case-insensitive search compares upper-cased copies of both
// sides.
std::int32_t TLabelsList::IndexOfLabel(const String& Text, bool CaseSensitive) const {
  if (CaseSensitive) {
    for (std::int32_t I = 0; I < Count(); ++I)
      if (List[static_cast<std::size_t>(I)] == Text) return I;
    return -1;
  }
  String Upper = UpperCase(Text);
  for (std::int32_t I = 0; I < Count(); ++I)
    if (UpperCase(List[static_cast<std::size_t>(I)]) == Upper) return I;
  return -1;
}

// Leading empty labels may be dropped on copy. For a source of "" and "a", the first insert is
// skipped and the second pads to size 2, giving the same labels. A source of two empties gives an
// empty list, which GetLabel reads the same way.
void TLabelsList::Assign(const TLabelsList* Source) {
  Clear();
  if (!Source) return;
  for (std::int32_t I = 0; I < Source->Count(); ++I) InsertLabel(I, Source->List[static_cast<std::size_t>(I)]);
  FCaseSensitive = Source->FCaseSensitive;
}

// Only the flag and a repaint change; the labels and the stamp are untouched.
void TLabelsList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  if (Series) Series->Repaint();
}

// TChartValueLists

std::int32_t TChartValueLists::IndexOf(const TChartValueList* List) const {
  // Looks the list up by identity and returns -1 when it is absent.
  auto It = std::find(FItems.begin(), FItems.end(), List);
  return It == FItems.end() ? -1 : static_cast<std::int32_t>(It - FItems.begin());
}

// The index is clamped to [0, Count], so an out-of-range index prepends or appends instead of
// failing.
void TChartValueLists::Insert(std::int32_t Index, TChartValueList* List) {
  Index = std::clamp(Index, 0, Count());
  FItems.insert(FItems.begin() + Index, List);
}

// Removes the first occurrence without freeing it; the caller takes over the list. An absent list
// is ignored.
void TChartValueLists::Extract(TChartValueList* List) {
  auto It = std::find(FItems.begin(), FItems.end(), List);
  if (It != FItems.end()) FItems.erase(It);
}

// Frees from the back, and each list leaves the container before it is freed.
void TChartValueLists::Clear() {
  while (!FItems.empty()) {
    TChartValueList* L = FItems.back();
    FItems.pop_back();
    L->Free();
  }
}

// TChartSeries

ZEL_DEFINE_COMPONENT_CLASS(TChartSeries, TCustomChartSeries)
ZEL_DEFINE_COMPONENT_CLASS(TThemedSeries, TChartSeries)

// Holds back the value lists' change notices while an operation changes several lists, so that
// dependents only ever see the lists in step; also restores the count on failure.
class TChartSeries::TChangeGuard {
 public:
  // Only the outermost guard resets the pending flag, so nested guards collect into one pending
  // notice. The destructor only lowers the depth, and callers decide whether to send that notice.
  explicit TChangeGuard(TChartSeries* S) : FSeries(S) {
    if (FSeries->IChanging++ == 0) FSeries->IPendingModified = false;
  }
  ~TChangeGuard() { --FSeries->IChanging; }
  TChangeGuard(const TChangeGuard&) = delete;
  TChangeGuard& operator=(const TChangeGuard&) = delete;

 private:
  TChartSeries* FSeries;
};

// X starts as the ascending, non-mandatory list and Y as the mandatory one, matching a vertical
// series. SetHorizontal swaps these roles.
TChartSeries::TChartSeries(TComponent* AOwner)
    : TCustomChartSeries(AOwner), FValuesList(std::make_unique<TChartValueLists>()) {
  FX = new TChartValueList(this, ZelMsg_ValuesX);
  FX->FOrder = FX->IDefOrder = TChartListOrder::loAscending;
  NotMandatoryValueList = FX;
  FY = new TChartValueList(this, ZelMsg_ValuesY);
  MandatoryValueList = FY;
  YMandatory = true;
  FValueFormat = ZelMsg_DefValueFormat;
  FPercentFormat = ZelMsg_DefPercentFormat;
  // A series reacts only to its function, sources, dependents and visuals template, all of which
  // it is linked with by FreeNotification: the chart need not tell it of every other component.
  SetHearsOwnerNotifications(false);
}

// Leaving the chart comes first, so the chart's series list never holds a half-destroyed series.
// The function's back pointer and notification are cut before it is freed, so its destruction does
// not reach back into this series.
TChartSeries::~TChartSeries() {
  if (FParent) SetParentChart(nullptr);
  if (FZelFunction) {
    TZelFunction* F = FZelFunction;
    FZelFunction = nullptr;
    F->FParent = nullptr;
    F->RemoveFreeNotification(this);
    F->Free();
  }
  // Dependent series stop following this one; sources forget it.
  for (TChartSeries* S : std::vector<TChartSeries*>(FLinkedSeries)) {
    // The copy is walked because InternalRemoveDataSource on a dependent may change this series'
    // link list.
    RemoveFreeNotification(S);
    if (S->FDataSources && S->FDataSources->IndexOf(this) >= 0) S->InternalRemoveDataSource(this);
  }
  // Each source also drops this series from its dependents and stops notifying it, so no source
  // later calls into freed memory.
  FLinkedSeries.clear();
  if (FDataSources) {
    for (TComponent* C : FDataSources->List) {
      if (auto* Src = dynamic_cast<TChartSeries*>(C)) Src->RemoveLinkedSeries(this);
      C->RemoveFreeNotification(this);
    }
    FDataSources.reset();
  }
  // The points go as by Clear (OnClearValues fires); the function is already gone, and dependent
  // series no longer follow, so only the series' own lists and handler see it.
  Clear();
  // Visuals, marks, selection and the value lists go only after Clear has emptied them, and FX and
  // FY are nulled with the lists they pointed into.
  FVisuals.reset();
  if (FMarks) FMarks->Free();
  FMarks = nullptr;
  if (FSelected) FSelected->Free();
  FSelected = nullptr;
  FValuesList.reset();
  FX = FY = nullptr;
}

// Leaves the old chart before joining the new one, and marks and legend follow the series. Passing
// the current chart does nothing.
void TChartSeries::SetParentChart(TCustomAxisPanel* Value) {
  if (Value == FParent) return;
  if (FParent) FParent->RemoveSeries(this);
  FParent = Value;
  if (FMarks) FMarks->SetParent(Value);
  if (FLegend) FLegend->SetParent(Value);
  if (Value) Value->InternalAddSeries(this);
}

// A series still on the default colour takes a free palette colour from the chart. Through
// ChangeInternalColor this sets only the internal colour, so the choice is not stored.
void TChartSeries::Added() {
  TCustomChartSeries::Added();
  if (FLegend) FLegend->SetParent(FParent);
  if (FParent && FColor == clZelDefault) {
    ChangeInternalColor(FParent->GetFreeSeriesColor(true, this));
    NotifyColorChanged();
  }
  RecalcGetAxis();
  // Leaving a chart dropped the links to the source series; joining one restores them, so that
  // a series moved between charts keeps following its sources.
  if (FDataSources)
    for (TComponent* C : FDataSources->List)
      if (auto* S = dynamic_cast<TChartSeries*>(C)) S->AddLinkedSeries(this);
  CheckDataSource();
}

// An automatically chosen colour equals what the chart would read back, so it is not written. Only
// a colour differing from it, or one the base stores, is written.
bool TChartSeries::IsSeriesColorStored() const {
  if (IsColorStored()) return true;
  return FParent && ISeriesColor != FParent->GetReadSeriesColor(const_cast<TChartSeries*>(this));
}

// If the chart shows this series' cursor, the chart's original cursor comes back. The axis lookups
// are cleared since they belong to the chart being left.
void TChartSeries::Removed() {
  if (FParent && FParent->GetCursor() == FCursor) FParent->SetCursor(FParent->GetOriginalCursor());
  RemoveAllLinkedSeries();
  TCustomChartSeries::Removed();
  FGetHorizAxis = nullptr;
  FGetVertAxis = nullptr;
}

// Writes in place without changing the count or order, marks the list modified and repaints; no
// bounds check happens here.
void TChartSeries::SetXValue(std::int32_t Index, double Value) {
  FX->Value[Index] = Value;
  FX->SetModified(true);
  Repaint();
}

void TChartSeries::SetYValue(std::int32_t Index, double Value) {
  FY->Value[Index] = Value;
  FY->SetModified(true);
  Repaint();
}

// Adding

std::int32_t TChartSeries::AddXY(double X, double Y, const String& Label, TAlphaColor Color) {
  // The temporary values are set before OnBeforeAdd, so the handler can read them. Returning false
  // cancels the add with -1 and nothing stored. The other value lists use whatever FTempValue
  // their callers set before this call.
  FX->FTempValue = X;
  FY->FTempValue = Y;
  if (OnBeforeAdd && !OnBeforeAdd(this)) return -1;
  std::int32_t Index;
  {
    TChangeGuard Guard(this);
    // X decides where the point goes, and every other list then inserts at that same index to stay
    // aligned.
    Index = FX->AppendTemp();
    const std::int32_t Lists = FValuesList->Count();
    std::int32_t Done = 1;
    // On failure the point leaves the lists that took it, so that they stay in step.
    TUndoOnFailure TakeOut([&] {
      for (std::int32_t I = 0; I < Done; ++I) {
        TChartValueList* L = FValuesList->Get(I);
        if (L->FCount > Index) L->Delete(Index);
      }
      if (FColors && static_cast<std::int32_t>(FColors->size()) > Count()) FColors->erase(FColors->begin() + Index);
    });
    // Starts at 1 because list 0 is taken to be X, which already holds the point.
    for (; Done < Lists; ++Done) {
      TChartValueList* L = FValuesList->Get(Done);
      L->InsertChartValue(Index, L->FTempValue);
    }
    // A colour list is created only for a non-default colour. With 3 earlier points and a red one
    // added, the X count is 4, GrowColors(3) gives three defaults, and red is inserted at Index.
    if (FColors) {
      FColors->insert(FColors->begin() + Index, Color);
    } else if (Color != clZelDefault) {
      GrowColors(FX->FCount - 1);  // the X list holds the new point already
      FColors->insert(FColors->begin() + Index, Color);
    }
    // Labels are touched only when this point has one or earlier points do, so unlabelled series
    // keep an empty label list.
    if (!Label.empty() || FLabels.Count() > 0) FLabels.InsertLabel(Index, Label);
  }
  // The point is in every list; the value lists' own change notices are covered by this one.
  if (IUpdating == 0) NotifyNewValue(this, Index);
  return Index;
}

// The missing coordinate becomes the next position. A vertical series with 3 points turns Add(7)
// into AddXY(3, 7); a horizontal one uses the Y count for Y instead.
std::int32_t TChartSeries::Add(double Value, const String& Label, TAlphaColor Color) {
  if (YMandatory) return AddXY(Count(), Value, Label, Color);
  return AddXY(Value, FY->GetCount(), Label, Color);
}

std::int32_t TChartSeries::AddX(double X, const String& Label, TAlphaColor Color) {
  return AddXY(X, Count(), Label, Color);
}

std::int32_t TChartSeries::AddY(double Y, const String& Label, TAlphaColor Color) {
  return AddXY(Count(), Y, Label, Color);
}

// Colour 0 is the null marker, as in SetNull, so these points are added as nulls. The label form
// uses FDefaultNull as the value.
std::int32_t TChartSeries::AddNull(double Value) { return Add(Value, String(), 0); }

std::int32_t TChartSeries::AddNull(const String& Label) { return Add(FDefaultNull, Label, 0); }

std::int32_t TChartSeries::AddNullXY(double X, double Y, const String& Label) { return AddXY(X, Y, Label, 0); }

namespace {
// Adds Values[0..LastIndex] through the series' virtual Add, inside one update bracket.
template <typename T>
std::int32_t AddArrayOf(TChartSeries& Series, const T* Values, std::int32_t LastIndex) {
  // Each point goes through the virtual Add, so subclasses still handle them. The return value is
  // the number of entries, or 0 when LastIndex is negative.
  WithinUpdate(Series, [&] {
    for (std::int32_t I = 0; I <= LastIndex; ++I) Series.Add(Values[I]);
  });
  return LastIndex + 1 > 0 ? LastIndex + 1 : 0;
}
}  // namespace

std::int32_t TChartSeries::AddArray(const double* Values, std::int32_t LastIndex) {
  return AddArrayOf(*this, Values, LastIndex);
}

std::int32_t TChartSeries::AddArray(const std::int32_t* Values, std::int32_t LastIndex) {
  return AddArrayOf(*this, Values, LastIndex);
}

// An empty vector gives LastIndex -1, so nothing is read or added and 0 is returned.
std::int32_t TChartSeries::AddArray(const std::vector<double>& Values) {
  return AddArray(Values.data(), static_cast<std::int32_t>(Values.size()) - 1);
}

// Both arrays must hold LastIndex + 1 entries; each pair goes through AddXY inside one update
// bracket.
std::int32_t TChartSeries::AddArray(const double* XValues, std::int32_t LastIndex, const double* YValues) {
  WithinUpdate(*this, [&] {
    for (std::int32_t I = 0; I <= LastIndex; ++I) AddXY(XValues[I], YValues[I]);
  });
  return LastIndex + 1 > 0 ? LastIndex + 1 : 0;
}

// Replaces any existing colour list with Points default entries; a negative count gives an empty
// list.
void TChartSeries::GrowColors(std::int32_t Points) {
  FColors = std::make_unique<std::vector<TAlphaColor>>(static_cast<std::size_t>(std::max(Points, 0)), clZelDefault);
}

// Deleting and clearing

void TChartSeries::Delete(std::int32_t ValueIndex) {
  // Out-of-range indexes throw, with the message naming the index and the last valid one: with
  // Count 3, Delete(5) reports 5 and 2.
  if (ValueIndex < 0 || ValueIndex >= Count())
    throw ChartException(Format(ZelMsg_SeriesDelete, {ValueIndex, Count() - 1}));
  {
    TChangeGuard Guard(this);
    for (std::int32_t L = 0; L < FValuesList->Count(); ++L) {
      TChartValueList* List = FValuesList->Get(L);
      // Lists shorter than the index are skipped, since not every list need cover every point.
      if (List->FCount > ValueIndex) List->Delete(ValueIndex);
    }
    if (FColors && ValueIndex < static_cast<std::int32_t>(FColors->size()))
      FColors->erase(FColors->begin() + ValueIndex);
    FLabels.DeleteLabel(ValueIndex);
    if (FVisuals) FVisuals->DeleteVisual(ValueIndex);
    if (FMarks) FMarks->DeletePoint(ValueIndex);
  }
  // The single notice goes out after every list has lost the point, and dependents with rOnDelete
  // delete the same index.
  NotifyValue(TValueEvent::vnDeleted, ValueIndex);
  if (FActive) Repaint();
}

// The asserts check the arguments. A start outside the data then returns silently, and a quantity
// running past the end is cut to the remaining points.
void TChartSeries::Delete(std::int32_t Start, std::int32_t Quantity, bool RemoveGap) {
  Assert(Quantity > 0, "Quantity of data points to delete must be greater than zero.", EngineUnit);
  Assert(Start + Quantity - 1 < Count(), "Quantity of data to delete must be less than Count.", EngineUnit);
  if (Start < 0 || Start >= Count()) return;
  Quantity = std::min(Quantity, Count() - Start);
  {
    TChangeGuard Guard(this);
    for (std::int32_t L = 0; L < FValuesList->Count(); ++L) {
      TChartValueList* List = FValuesList->Get(L);
      if (List->FCount > Start) List->Delete(Start, std::min(Quantity, List->FCount - Start));
    }
    if (FColors) {
      ErasePointRange(*FColors, Start, Quantity);
      // A colour list left empty is dropped, so that InternalColor falls back to defaults.
      if (FColors->empty()) FColors.reset();
    }
    FLabels.DeleteLabels(Start, Quantity);
    if (FVisuals) FVisuals->DeleteVisuals(Start, Quantity);
    if (FMarks) FMarks->DeletePoints(Start, Quantity);
  }
  // Index -1 tells dependents that no single point was removed, so they copy this series again.
  NotifyValue(TValueEvent::vnDeleted, -1);
  if (FActive) Repaint();
  // FillSequence on the non-mandatory list runs only after the notices and repaint.
  if (RemoveGap) NotMandatoryValueList->FillSequence();
}

// The value lists stay in place and only lose their values; the colour list itself goes away.
void TChartSeries::ClearLists() {
  for (std::int32_t L = 0; L < FValuesList->Count(); ++L) FValuesList->Get(L)->ClearValues();
  FColors.reset();
  FLabels.Clear();
  if (FMarks) FMarks->Clear();
  if (FVisuals) FVisuals->Clear();
}

// The visible range is reset, then OnClearValues runs before dependents hear vnCleared and before
// the function clears. No repaint happens while the chart is being destroyed.
void TChartSeries::Clear() {
  FFirstVisibleIndex = -1;
  FLastVisibleIndex = -1;
  ClearLists();
  if (OnClearValues) OnClearValues(this);
  NotifyValue(TValueEvent::vnCleared, 0);
  if (FZelFunction) FZelFunction->Clear();
  if (FActive && FParent && !FParent->IsDestroying()) Repaint();
}

// Every value list swaps. Colours are padded with defaults to cover the higher index, while labels
// and visuals are swapped only when they exist. Any modify notices raised by the lists are held
// and sent once, for A.
void TChartSeries::SwapValueIndex(std::int32_t A, std::int32_t B) {
  {
    TChangeGuard Guard(this);
    for (std::int32_t L = 0; L < FValuesList->Count(); ++L) FValuesList->Get(L)->Exchange(A, B);
    if (FColors) {
      const std::int32_t High = std::max(A, B);
      if (High >= static_cast<std::int32_t>(FColors->size()))
        FColors->resize(static_cast<std::size_t>(High) + 1, clZelDefault);
      std::swap((*FColors)[static_cast<std::size_t>(A)], (*FColors)[static_cast<std::size_t>(B)]);
    }
    if (FLabels.Count() > 0) FLabels.Exchange(A, B);
    if (FVisuals && FVisuals->Count() > 0) FVisuals->Exchange(A, B);
  }
  if (IPendingModified) {
    IPendingModified = false;
    NotifyValue(TValueEvent::vnModified, A);
  }
}

// While a guard is active, the notice is only recorded, keeping the first index; outside a guard
// it goes to dependents at once.
void TChartSeries::ValueListModified(std::int32_t Index) {
  if (IChanging > 0) {
    if (!IPendingModified) IPendingIndex = Index;
    IPendingModified = true;
    return;
  }
  NotifyValue(TValueEvent::vnModified, Index);
}

// Update bracket and notification

void TChartSeries::EndUpdate() {
  // An unmatched EndUpdate is ignored. Only the outermost one refreshes dependents and the chart
  // and then repaints.
  if (IUpdating <= 0) return;
  if (--IUpdating == 0) {
    RefreshSeries();
    if (FActive) Repaint();
  }
}

// Every dependent recopies on a refresh, whatever its recalc options.
void TChartSeries::RefreshSeries() {
  NotifyValue(TValueEvent::vnRefreshed, 0);
  Broadcast(FParent, this, TChartSeriesEvent::seDataChanged);
}

// OnAfterAdd runs before dependents are told of the new point.
void TChartSeries::NotifyNewValue(TChartSeries*, std::int32_t ValueIndex) {
  if (OnAfterAdd) OnAfterAdd(this, ValueIndex);
  NotifyValue(TValueEvent::vnAdded, ValueIndex);
  if (FActive) Repaint();
}

void TChartSeries::NotifyValue(TValueEvent ValueEvent, std::int32_t ValueIndex) {
  // Nothing is sent inside an update bracket, without dependents, or while this series is being
  // destroyed.
  if (IUpdating > 0 || FLinkedSeries.empty() || IsDestroying()) return;
  // A dependent may unlink itself while following; walk a copy.
  const std::vector<TChartSeries*> Linked = FLinkedSeries;
  for (TChartSeries* S : Linked) {
    // Skips a dependent that an earlier one in this pass has already unlinked.
    if (std::find(FLinkedSeries.begin(), FLinkedSeries.end(), S) == FLinkedSeries.end()) continue;
    const TSeriesRecalcOptions& O = S->FRecalcOptions;
    switch (ValueEvent) {
      case TValueEvent::vnCleared:
        if (O.Contains(TSeriesRecalcOption::rOnClear)) S->Clear();
        break;
      case TValueEvent::vnAdded:
        // Per-point insert and delete events are ignored by dependents with a function, which
        // recompute only on modify, clear or refresh.
        if (O.Contains(TSeriesRecalcOption::rOnInsert) && !S->FZelFunction) S->AddedValue(this, ValueIndex);
        break;
      case TValueEvent::vnDeleted:
        if (O.Contains(TSeriesRecalcOption::rOnDelete) && !S->FZelFunction) {
          // A range delete names no single point: the dependent copies its source again.
          if (ValueIndex < 0)
            S->AddValues(this);
          else
            S->DeletedValue(this, ValueIndex);
        }
        break;
      case TValueEvent::vnModified:
        if (O.Contains(TSeriesRecalcOption::rOnModify)) S->AddValues(this);
        break;
      case TValueEvent::vnRefreshed:
        S->AddValues(this);
        break;
    }
  }
}

// Rebuilds from scratch inside an update bracket, so its own dependents get one refresh at the
// end. A function gets the source's date-time settings and then computes the points; otherwise
// each point is copied. A null source leaves the series empty.
void TChartSeries::AddValues(TChartSeries* Source) {
  WithinUpdate(*this, [&] {
    Clear();
    if (FZelFunction) {
      if (Source) {
        FX->SetCalculatedDateTime(Source->FX->GetDateTime());
        FY->SetCalculatedDateTime(Source->FY->GetDateTime());
        FZelFunction->AddPoints(Source);
      }
    } else if (Source && IsValidSourceOf(Source)) {
      for (std::int32_t I = 0; I < Source->Count(); ++I) AddedValue(Source, I);
    }
  });
}

// Dependents that compute from this series re-check their source, so the date-time setting reaches
// them.
void TChartSeries::DateTimeTurned() {
  const std::vector<TChartSeries*> Linked = FLinkedSeries;
  for (TChartSeries* S : Linked)
    if (S->FZelFunction && S->GetDataSource() == this) S->CheckDataSource();
}

// Copies one source point, with its colour and label, to the index this series chose. With 4
// uncoloured points and a red source point, the count is 5 after the insert, GrowColors(4) adds
// four defaults, and red goes in at J.
void TChartSeries::AddedValue(TChartSeries* Source, std::int32_t ValueIndex) {
  std::int32_t J = AddChartValue(Source, ValueIndex);
  if (Source->FColors && ValueIndex < static_cast<std::int32_t>(Source->FColors->size())) {
    // The value lists already hold the new point: a new colour list covers the others.
    if (!FColors) GrowColors(Count() - 1);
    std::int32_t Pos = std::min<std::int32_t>(J, static_cast<std::int32_t>(FColors->size()));
    FColors->insert(FColors->begin() + Pos, (*Source->FColors)[static_cast<std::size_t>(ValueIndex)]);
  } else if (FColors && static_cast<std::int32_t>(FColors->size()) < Count()) {
    FColors->insert(FColors->begin() + std::min<std::int32_t>(J, static_cast<std::int32_t>(FColors->size())),
                    clZelDefault);
  }
  if (ValueIndex < Source->FLabels.Count()) FLabels.InsertLabel(J, Source->FLabels.GetLabel(ValueIndex));
  if (IUpdating == 0) NotifyNewValue(this, J);
}

// When the two series differ in orientation, X and Y swap so the source's mandatory value stays
// mandatory: a vertical point X=2, Y=10 lands in a horizontal series as X=10, Y=2.
std::int32_t TChartSeries::AddChartValue(TChartSeries* Source, std::int32_t ValueIndex) {
  double X = Source->FX->Value[ValueIndex];
  double Y = Source->FY->Value[ValueIndex];
  if (YMandatory != Source->YMandatory) std::swap(X, Y);
  std::int32_t Index;
  {
    TChangeGuard Guard(this);
    Index = FX->AddChartValue(X);
    FY->InsertChartValue(Index, Y);
    // Lists from index 2 on take the source's list at the same position, or 0 when the source has
    // fewer lists.
    for (std::int32_t L = 2; L < FValuesList->Count(); ++L) {
      double V = L < Source->FValuesList->Count() ? Source->FValuesList->Get(L)->Value[ValueIndex] : 0.0;
      FValuesList->Get(L)->InsertChartValue(Index, V);
    }
  }
  return Index;
}

// Removes the same index as the source, relying on the two series being aligned point for point.
void TChartSeries::DeletedValue(TChartSeries*, std::int32_t ValueIndex) { Delete(ValueIndex); }

// Colours

TAlphaColor TChartSeries::InternalColor(std::int32_t ValueIndex) const {
  // With no colour list, or an index outside it, the point reads as default.
  if (FColors && ValueIndex >= 0 && ValueIndex < static_cast<std::int32_t>(FColors->size()))
    return (*FColors)[static_cast<std::size_t>(ValueIndex)];
  return clZelDefault;
}

// A non-finite point in range reads as 0, the null colour. Otherwise the order is: an explicit
// point colour, then a per-point palette colour from the chart or the global palette, then the
// series colour.
TAlphaColor TChartSeries::GetValueColor(std::int32_t ValueIndex) {
  if (ValueIndex >= 0 && ValueIndex < Count() && !IsFinitePoint(ValueIndex)) return 0;
  TAlphaColor C = InternalColor(ValueIndex);
  if (C != clZelDefault) return C;
  if (FColorEachPoint) return FParent ? FParent->GetDefaultColor(ValueIndex) : zel::GetDefaultColor(ValueIndex);
  return GetSeriesColor();
}

// Setting a default colour with no colour list does nothing. Otherwise the series is padded with
// null points up to ValueIndex: with Count 2, setting index 4 first adds points 2, 3 and 4.
void TChartSeries::SetValueColor(std::int32_t ValueIndex, TAlphaColor Color) {
  if (ValueIndex < 0)
    throw ChartException(Format("Series ValueColor: ValueIndex %d must not be negative.", {ValueIndex}));
  if (!FColors && Color == clZelDefault) return;
  while (Count() <= ValueIndex) AddNull(String());
  if (!FColors) GrowColors(Count());
  if (static_cast<std::int32_t>(FColors->size()) <= ValueIndex)
    FColors->resize(static_cast<std::size_t>(ValueIndex) + 1, clZelDefault);
  (*FColors)[static_cast<std::size_t>(ValueIndex)] = Color;
  NotifyColorChange(ValueIndex);
}

// 0 marks the point as null, and clearing restores the default colour.
void TChartSeries::SetNull(std::int32_t ValueIndex, bool Null) { SetValueColor(ValueIndex, Null ? 0 : clZelDefault); }

// While no explicit colour is set, passing the current automatic colour changes nothing, so it
// stays unstored.
void TChartSeries::SetSeriesColor(TAlphaColor Value) {
  if (FColor == clZelDefault && Value == ISeriesColor) return;
  SetColorProperty(FColor, Value);
  ISeriesColor = Value;
  NotifyColorChanged();
}

// Setting ISeriesColor first makes SetSeriesColor return early when FColor is default, so only the
// internal colour changes. A series with an explicit colour takes Value as its new explicit
// colour.
void TChartSeries::ChangeInternalColor(TAlphaColor Value) {
  ISeriesColor = Value;
  SetSeriesColor(Value);
}

// Both colours go back to default, and the chart's palette change can hand out a fresh automatic
// colour.
void TChartSeries::SetDefaultColor() {
  if (FColor == clZelDefault) return;
  FColor = clZelDefault;
  ISeriesColor = clZelDefault;
  if (FParent) FParent->ColorPaletteChanged();
  Repaint();
}

void TChartSeries::SetColorEachPoint(bool Value) {
  if (FColorEachPoint == Value) return;
  FColorEachPoint = Value;
  NotifyColorChange(-1);
}

// The base reaction ignores the index and repaints the whole series.
void TChartSeries::NotifyColorChange(std::int32_t) { Repaint(); }

void TChartSeries::NotifyColorChanged() {
  Broadcast(FParent, this, TChartSeriesEvent::seChangeColor);
  if (FParent) FParent->RefreshDesigner();
}

// Dependent series

void TChartSeries::AddLinkedSeries(TChartSeries* Series) {
  // Null, self and duplicates are ignored. FreeNotification lets this series drop the dependent
  // when it is freed.
  if (!Series || Series == this) return;
  if (std::find(FLinkedSeries.begin(), FLinkedSeries.end(), Series) != FLinkedSeries.end()) return;
  FLinkedSeries.push_back(Series);
  FreeNotification(Series);
}

void TChartSeries::RemoveLinkedSeries(TChartSeries* Series) {
  auto It = std::find(FLinkedSeries.begin(), FLinkedSeries.end(), Series);
  if (It == FLinkedSeries.end()) return;
  // Only the list entry goes; the free notification set up in AddLinkedSeries stays.
  FLinkedSeries.erase(It);
}

void TChartSeries::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Only removals matter. The freed component is dropped from every role it may hold here, and the
  // function is only forgotten, since it is already being freed.
  if (Operation != TOperation::opRemove) return;
  auto It = std::find(FLinkedSeries.begin(), FLinkedSeries.end(), AComponent);
  if (It != FLinkedSeries.end()) FLinkedSeries.erase(It);
  if (AComponent == FZelFunction) {
    FZelFunction = nullptr;
  } else if (FDataSources && FDataSources->IndexOf(AComponent) >= 0) {
    InternalRemoveDataSource(AComponent);
  } else if (FVisuals && AComponent == FVisuals->GetTemplate()) {
    FVisuals->TemplateRemoved();
  }
  // A custom axis freed, in this series' chart or any other: back on the standard axes.
  const bool Horiz = ZelAxisFreed(FCustomHorizAxis, AComponent, Operation);
  const bool Vert = ZelAxisFreed(FCustomVertAxis, AComponent, Operation);
  if (Horiz) SetCustomHorizAxis(nullptr);
  if (Vert) SetCustomVertAxis(nullptr);
}

void TChartSeries::LinkCustomAxis(TChartAxis*& Field, TChartAxis* Value) {
  // Both fields may hold one axis: the link stays while the other one does.
  ZelLinkAxis(this, Field, Value, {&Field == &FCustomHorizAxis ? FCustomVertAxis : FCustomHorizAxis});
}

// The old function is owned and freed, with its back pointer cut first. A function taken from
// another series is detached there, and data then comes only from the function, so ManualData is
// cleared.
void TChartSeries::SetFunction(TZelFunction* Value) {
  if (Value == FZelFunction) return;
  if (FZelFunction) {
    TZelFunction* Old = FZelFunction;
    FZelFunction = nullptr;
    Old->RemoveFreeNotification(this);
    Old->FParent = nullptr;
    Old->Free();
  }
  FZelFunction = Value;
  if (Value) {
    if (Value->FParent && Value->FParent != this) Value->FParent->FZelFunction = nullptr;
    Value->FParent = this;
    ManualData = false;
    Value->FreeNotification(this);
  }
  CheckDataSource();
}

// Value lists

void TChartSeries::SetXValues(TChartValueList* Value) {
  // Copies Value's settings and data into the existing X list; the list object itself stays.
  FX->Assign(Value);
  Repaint();
}

void TChartSeries::SetYValues(TChartValueList* Value) {
  FY->Assign(Value);
  Repaint();
}

// X becomes the mandatory list, so Add then fills X and numbers Y.
void TChartSeries::SetHorizontal() {
  MandatoryValueList = FX;
  NotMandatoryValueList = FY;
  YMandatory = false;
}

// The new list is pulled out first if it is already present, and the old position is looked up
// again. For X, N, Y, O, replacing O with N gives X, Y, N. The new list takes the old one's name,
// owner and roles, and the old list is freed.
void TChartSeries::ReplaceList(TChartValueList* OldList, TChartValueList* NewList) {
  if (!OldList || !NewList || OldList == NewList) return;
  std::int32_t Pos = FValuesList->IndexOf(OldList);
  if (Pos < 0) return;
  FValuesList->Extract(NewList);
  Pos = FValuesList->IndexOf(OldList);
  FValuesList->Extract(OldList);
  FValuesList->Insert(Pos, NewList);
  NewList->SetName(OldList->GetName());
  NewList->FOwner = this;
  if (OldList == FX) FX = NewList;
  if (OldList == FY) FY = NewList;
  if (MandatoryValueList == OldList) MandatoryValueList = NewList;
  if (NotMandatoryValueList == OldList) NotMandatoryValueList = NewList;
  OldList->Free();
}

// Offers a single "Normal" entry, and only when a callback is given.
void TChartSeries::CreateSubGallery(const TAddSubChart& AddSubChart) {
  if (AddSubChart) AddSubChart(ZelMsg_Normal);
}

// Copies into this series' own marks, created on demand, and never takes Value over.
void TChartSeries::SetMarks(TSeriesMarks* Value) {
  if (Value && Value != FMarks) GetMarks()->Assign(Value);
}

TSeriesMarks* TChartSeries::GetMarks() {
  if (!FMarks) {
    FMarks = new TSeriesMarks(this);
    FMarks->SetParent(FParent);
  }
  return FMarks;
}

// Properties

void TChartSeries::SetTransparency(Byte Value) {
  // Repaints only on a change.
  if (FTransparency == Value) return;
  FTransparency = Value;
  Repaint();
}

// -1 is stored as given but counts as 0 in IZOrder.
void TChartSeries::SetZOrder(std::int32_t Value) {
  SetIntegerProperty(FZOrder, Value);
  IZOrder = Value == -1 ? 0 : Value;
}

void TChartSeries::SetHorizAxis(THorizAxis Value) {
  FHorizAxis = Value;
  // Choosing a standard axis drops the custom link, except while a stored value is being read.
  if (Value != THorizAxis::aCustomHorizAxis && !ReadingStoredValue()) LinkCustomAxis(FCustomHorizAxis, nullptr);
  RecalcGetAxis();
  Repaint();
}

void TChartSeries::SetVertAxis(TVertAxis Value) {
  FVertAxis = Value;
  if (Value != TVertAxis::aCustomVertAxis && !ReadingStoredValue()) LinkCustomAxis(FCustomVertAxis, nullptr);
  RecalcGetAxis();
  Repaint();
}

// A null axis puts the series back on the bottom axis, and a non-null one selects the custom
// horizontal axis.
void TChartSeries::SetCustomHorizAxis(TChartAxis* Value) {
  LinkCustomAxis(FCustomHorizAxis, Value);
  FHorizAxis = Value ? THorizAxis::aCustomHorizAxis : THorizAxis::aBottomAxis;
  RecalcGetAxis();
  Repaint();
}

// A null axis puts the series back on the left axis.
void TChartSeries::SetCustomVertAxis(TChartAxis* Value) {
  LinkCustomAxis(FCustomVertAxis, Value);
  FVertAxis = Value ? TVertAxis::aCustomVertAxis : TVertAxis::aLeftAxis;
  RecalcGetAxis();
  Repaint();
}

// Rarely set values share one block made on first write; the getters read empty text without
// creating it.
TChartSeries::TRareSettings& TChartSeries::Rare() {
  if (!FRare) FRare = std::make_unique<TRareSettings>();
  return *FRare;
}

const String& TChartSeries::GetColorSource() const { return FRare ? FRare->ColorSource : NoText(); }

// A changed source name makes the series check its data source again.
void TChartSeries::SetColorSource(const String& Value) {
  if (GetColorSource() == Value) return;
  Rare().ColorSource = Value;
  CheckDataSource();
}

const String& TChartSeries::GetXLabelsSource() const { return FRare ? FRare->LabelsSource : NoText(); }

void TChartSeries::SetXLabelsSource(const String& Value) {
  if (GetXLabelsSource() == Value) return;
  Rare().LabelsSource = Value;
  CheckDataSource();
}

// ---------------------------------------------------------------------------------------------
// Published properties

bool TChartSeries::IsValueFormatStored() const { return FValueFormat != ZelMsg_DefValueFormat; }
// Formats are written only when they differ from the defaults. A data source is written only when
// there is exactly one.
bool TChartSeries::IsPercentFormatStored() const { return FPercentFormat != ZelMsg_DefPercentFormat; }
bool TChartSeries::IsDataSourceStored() const { return FDataSources && FDataSources->Count() == 1; }

// Each entry names a published property with its accessors and a default or a stored test. Marks
// and Legend are written only when they already exist.
ZEL_BEGIN_PUBLISHED(TChartSeries)
  P::Prop("Active", &Self::GetActive, &Self::SetActive, Default(true)),
  P::Prop("ColorEachPoint", &Self::GetColorEachPoint, &Self::SetColorEachPoint, Default(false)),
  P::Prop("ColorSource", &Self::GetColorSource, &Self::SetColorSource, Default(String())),
  P::Prop("Cursor", &Self::GetCursor, &Self::SetCursor, Default(TCursor(0))),
  P::Prop("DataSource", &Self::GetDataSource, &Self::SetDataSource, &Self::IsDataSourceStored),
  P::Prop("Depth", &Self::GetDepth, &Self::SetDepth, Default(-1)),
  P::Prop("HorizAxis", &Self::GetHorizAxis, &Self::SetHorizAxis, Default(THorizAxis::aBottomAxis)),
  P::Obj("Legend", &Self::GetLegend, &Self::ExistingLegend),
  P::Prop("LegendTitle", &Self::GetLegendTitle, &Self::SetLegendTitle, Default(String())),
  P::Obj("Marks", &Self::GetMarks, [](Self* S) { return S->HasMarks() ? S->GetMarks() : nullptr; }),
  // A series is written inside its chart; a stream that keeps it elsewhere names its chart.
  P::Prop("ParentChart", &Self::GetParentChart, &Self::SetParentChart, Never),
  P::Prop("PercentFormat", &Self::GetPercentFormat, &Self::SetPercentFormat, &Self::IsPercentFormatStored),
  P::Prop("SeriesColor", &Self::GetSeriesColor, &Self::SetSeriesColor, &Self::IsSeriesColorStored),
  P::Obj("Selected", &Self::GetSelected, &Self::StoredSelected),
  P::Prop("ShowInLegend", &Self::GetShowInLegend, &Self::SetShowInLegend, Default(true)),
  P::Prop("Title", &Self::GetTitle, &Self::SetTitle, Default(String())),
  P::Prop("Transparency", &Self::GetTransparency, &Self::SetTransparency, Default(Byte(0))),
  P::Prop("ValueFormat", &Self::GetValueFormat, &Self::SetValueFormat, &Self::IsValueFormatStored),
  P::Prop("VertAxis", &Self::GetVertAxis, &Self::SetVertAxis, Default(TVertAxis::aLeftAxis)),
  P::Prop("XLabelsSource", &Self::GetXLabelsSource, &Self::SetXLabelsSource, Default(String())),
  P::Obj("XValues", &Self::GetXValues),
  P::Obj("YValues", &Self::GetYValues),
  P::Event("AfterDrawValues", &Self::AfterDrawValues),
  P::Event("BeforeDrawValues", &Self::BeforeDrawValues),
  P::Event("OnAfterAdd", &Self::OnAfterAdd),
  P::Event("OnBeforeAdd", &Self::OnBeforeAdd),
  P::Event("OnClearValues", &Self::OnClearValues),
  P::Event("OnClick", &Self::OnClick),
  P::Event("OnDblClick", &Self::OnDblClick),
  P::Event("OnGetMarkText", &Self::OnGetMarkText),
  P::Event("OnMouseEnter", &Self::OnMouseEnter),
  P::Event("OnMouseLeave", &Self::OnMouseLeave),
ZEL_END_PUBLISHED

}  // namespace zel
