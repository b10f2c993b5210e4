/*
 * Keeps the marks of a chart series: a label box per point, its stored position, optional
 * per-point items that override the marks' look, and the callout and symbol drawn with each box. A
 * paint brackets its work with BeginPlacing and EndPlacing. Each mark then goes through
 * AntiOverlap, which moves it off earlier placed marks using a grid of cells cached in TPlacing.
 * InternalDraw merges the computed position with any user-placed one (UsePosition) and DrawItem
 * paints the callout, the box and the symbol. Clicked hit-tests boxes through its own cached grid,
 * rebuilt when the positions' version, the DrawEvery step or the angle changes. MaxTextWidth
 * caches its widest text under a key, and items are streamed as a binary property.
 */
#include "zelgraph/engine/Marks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/Filer.h"
#include "platform/Math.h"
#include "platform/Streams.h"
#include "platform/Scope.h"
#include "platform/StringList.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/canvas/Gradient.h"
#include "zelgraph/canvas/Shadow.h"
#include "zelgraph/engine/Panel.h"
#include "zelgraph/engine/PointLists.h"
#include "zelgraph/engine/Series.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/procs/Procs.h"

namespace zel {

// Out is the overlap, built from the larger left/top and the smaller right/bottom. The comparisons
// are strict, so rectangles that only share an edge do not meet: (0,0,10,10) and (10,0,20,10) give
// Left = Right = 10, which returns false.
bool ZelRectIntersects(TRectF& Out, const TRectF& R1, const TRectF& R2) {
  Out = TRectF(std::max(R1.Left, R2.Left), std::max(R1.Top, R2.Top), std::min(R1.Right, R2.Right),
               std::min(R1.Bottom, R2.Bottom));
  if (Out.Right > Out.Left && Out.Bottom > Out.Top) return true;
  // With no overlap, Out is zeroed rather than left as an inverted rectangle.
  Out = TRectF(0, 0, 0, 0);
  return false;
}

// For callers that need only the yes/no answer.
bool ZelRectIntersects(const TRectF& R1, const TRectF& R2) {
  TRectF Out;
  return ZelRectIntersects(Out, R1, R2);
}

// ---------------------------------------------------------------------------------------------
// TAutomaticText

ZEL_DEFINE_CLASS(TAutomaticText, TPersistent)

void TAutomaticText::Assign(TPersistent* Source) {
  // The six options are written directly, so copying them never fires IOnChange; sources of other
  // types go to the base Assign.
  if (auto* S = dynamic_cast<TAutomaticText*>(Source)) {
    FHide = S->FHide;
    FMove = S->FMove;
    FResize = S->FResize;
    FRotate = S->FRotate;
    FTrim = S->FTrim;
    FWrap = S->FWrap;
  } else {
    inherited::Assign(Source);
  }
}

// IOnChange fires only on a real change, so setting the current value again is silent.
void TAutomaticText::SetOption(bool& Field, bool Value) {
  if (Field != Value) {
    Field = Value;
    if (IOnChange) IOnChange(this);
  }
}

// ---------------------------------------------------------------------------------------------
// TSeriesMarkPosition

void TSeriesMarkPosition::Assign(const TSeriesMarkPosition* Source) {
  // A null source leaves every field as it was.
  if (!Source) return;
  ArrowFrom = Source->ArrowFrom;
  ArrowFix = Source->ArrowFix;
  ArrowTo = Source->ArrowTo;
  Custom = Source->Custom;
  Height = Source->Height;
  LeftTop = Source->LeftTop;
  Width = Source->Width;
  MidPoint = Source->MidPoint;
  HasMid = Source->HasMid;
}

// Width and Height are added to LeftTop as floats to give the box's rectangle.
TRectF TSeriesMarkPosition::Bounds() const {
  return TRectF(LeftTop.X, LeftTop.Y, LeftTop.X + float(Width), LeftTop.Y + float(Height));
}

// Moves the box and the arrow's tip but not ArrowFrom, so the arrow stretches from its fixed
// origin to the moved mark; MidPoint moves only when HasMid is set.
void TSeriesMarkPosition::Offset(TPointF P) {
  LeftTop += P;
  ArrowTo += P;
  if (HasMid) MidPoint += P;
}

// ---------------------------------------------------------------------------------------------
// TSeriesMarksPositions

TSeriesMarkPosition* TSeriesMarksPositions::Get(std::int32_t Index) const {
  // Every call bumps FVersion, even an out-of-range one. The returned pointer may be written
  // through, so Clicked treats any Get as a possible change and rebuilds its cell cache; Clicked
  // itself reads through Peek.
  ++FVersion;
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<std::size_t>(Index)];
}

// Grows the list with null holes up to Index and creates the entry on demand. Changed is recorded
// only when a new entry is made; a negative index gives null.
TSeriesMarkPosition* TSeriesMarksPositions::Ensure(std::int32_t Index) {
  if (Index < 0) return nullptr;
  if (Index >= Count()) FItems.resize(static_cast<std::size_t>(Index) + 1, nullptr);
  TSeriesMarkPosition*& P = FItems[static_cast<std::size_t>(Index)];
  if (!P) {
    P = new TSeriesMarkPosition;
    Changed(Index);
  }
  return P;
}

// Copies Position into the slot and flags it Custom, meaning user-placed. The change is recorded
// even when the entry already existed.
void TSeriesMarksPositions::Put(std::int32_t Index, const TSeriesMarkPosition* Position) {
  TSeriesMarkPosition* P = Ensure(Index);
  if (!P) return;
  P->Assign(Position);
  P->Custom = true;
  Changed(Index);
}

// Goes through Get, so a missing entry stays missing. Clearing Custom lets the next draw overwrite
// the entry with the computed place (see UsePosition).
void TSeriesMarksPositions::Automatic(std::int32_t Index) {
  if (TSeriesMarkPosition* P = Get(Index)) P->Custom = false;
}

bool TSeriesMarksPositions::ExistCustom() const {
  for (const TSeriesMarkPosition* P : FItems)
    if (P && P->Custom) return true;
  return false;
}

// Both arrow ends collapse onto (X, Y), so no arrow line shows. The box is centred horizontally on
// X with its bottom just at Y + 1. The symbol, only if it already exists, follows 2 pixels inside
// the box's top-left.
void TSeriesMarksPositions::MoveTo(TSeriesMarkPosition* Position, float X, float Y) {
  if (!Position) return;
  Position->ArrowTo = TPointF(X, Y);
  Position->ArrowFrom = TPointF(X, Y);
  Position->LeftTop = TPointF(X - float(Position->Width / 2), Y - float(Position->Height) + 1);
  if (IMarks)
    if (TSeriesMarksSymbol* Symbol = IMarks->ExistingSymbol()) Symbol->MoveTo(Position->LeftTop.X + 2, Position->LeftTop.Y + 2);
}

// Invalid starts and non-positive counts do nothing. Entries after the range shift down, so the
// change is recorded from Start.
void TSeriesMarksPositions::Delete(std::int32_t Start, std::int32_t Quantity) {
  if (Start < 0 || Start >= Count() || Quantity <= 0) return;
  ErasePointRange(FItems, Start, Quantity, [](TSeriesMarkPosition* P) { delete P; });
  Changed(Start);
}

// The list grows to cover the larger index. Swapping with an index past the end moves the entry
// there and leaves a null hole behind, and the change is recorded from the smaller index.
void TSeriesMarksPositions::Exchange(std::int32_t A, std::int32_t B) {
  if (A < 0 || B < 0 || A == B || Count() == 0) return;
  const std::int32_t Needed = std::max(A, B) + 1;
  if (Needed > Count()) FItems.resize(static_cast<std::size_t>(Needed), nullptr);
  std::swap(FItems[static_cast<std::size_t>(A)], FItems[static_cast<std::size_t>(B)]);
  Changed(std::min(A, B));
}

// Entries are owned and deleted here. Changed(0) marks every index as changed, so any cached
// placing is dropped.
void TSeriesMarksPositions::Clear() {
  for (TSeriesMarkPosition* P : FItems) delete P;
  FItems.clear();
  Changed(0);
}

// Returns the lowest changed index and resets it to INT_MAX, meaning no change since. Each change
// is therefore seen by only one AntiOverlap call, which uses it to discard cached bounds that are
// out of date.
std::int32_t TSeriesMarksPositions::TakeLowestChanged() {
  const std::int32_t Result = FLowestChanged;
  FLowestChanged = INT_MAX;
  return Result;
}

// ---------------------------------------------------------------------------------------------
// TSeriesMarkShape

ZEL_DEFINE_CLASS(TSeriesMarkShape, TCustomTextShape)

TSeriesMarkShape::TSeriesMarkShape(TCustomZelPanel* AOwner) : TCustomTextShape(AOwner) {}

// The marker style is copied before the base Assign, which handles the shared shape settings.
void TSeriesMarkShape::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TSeriesMarkShape*>(Source)) FMarkerStyle = S->FMarkerStyle;
  inherited::Assign(Source);
}

// Repaints through the owning panel or, without one, through the series of IParent. For
// TSeriesMarks itself IParent is the marks.
void TSeriesMarkShape::SetStyle(TSeriesMarksStyle Value) {
  if (FMarkerStyle == Value) return;
  FMarkerStyle = Value;
  if (FParent)
    FParent->Invalidate();
  else if (IParent && IParent->GetSeries())
    IParent->GetSeries()->Repaint();
}

// ---------------------------------------------------------------------------------------------
// TMarksItem

ZEL_DEFINE_CLASS(TMarksItem, TCustomTextShape)

TMarksItem::TMarksItem(TCustomZelPanel* AOwner) : TCustomTextShape(AOwner) { FColor = 0xFFFFFFE1; }

// IText is created lazily by GetLines and owned by the item.
TMarksItem::~TMarksItem() { delete IText; }

// Marks the text as custom so that GiveText no longer replaces it with the series' text.
void TMarksItem::ChangedText() {
  ICustomText = true;
  inherited::ChangedText();
}

// IText is refilled from FText on every call. IFilling is set meanwhile so the OnChange that
// SetText fires is ignored by LinesChanged, and TRestoreOnExit clears it even if SetText throws.
TStringList* TMarksItem::GetLines() {
  if (!IText) {
    IText = new TStringList;
    IText->OnChange = [this](TObject*) { LinesChanged(); };
  }
  IFilling = true;
  TRestoreOnExit EndFilling([this] { IFilling = false; });
  IText->SetText(FText);
  return IText;
}

// The inverse of GetLines: the lines are joined with ZelLineSeparator back into FText. The text is
// flagged custom and the panel is told the canvas changed.
void TMarksItem::LinesChanged() {
  if (IFilling || !IText) return;
  String Joined;
  for (int I = 0; I < IText->GetCount(); ++I) {
    if (I > 0) Joined += ZelLineSeparator;
    Joined += IText->GetStrings(I);
  }
  FText = Joined;
  ICustomText = true;
  if (FParent) FParent->CanvasChanged(this);
}

// A null value drops the custom text, so the item shows the series' text again. Otherwise the
// value is assigned through GetLines, whose OnChange writes the lines back into FText.
void TMarksItem::SetLines(TStringList* Value) {
  if (!Value) {
    delete IText;
    IText = nullptr;
    FText.clear();
    ICustomText = false;
    Repaint();
    return;
  }
  GetLines()->Assign(Value);
}

// Each property is written only when its last argument holds. Text.Strings is written only for
// custom text. Color, Transparent and Visible are written only when they differ from the owning
// marks, or from the defaults when there is no owner.
void TMarksItem::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  TSeriesMarks* Marks = IMarks;
  Filer->DefineProperty(
      "Text.Strings",
      [this](TReader* R) {
        // The list is read back as one text, with the separator between strings, and flagged
        // custom.
        R->ReadListBegin();
        String Joined;
        bool First = true;
        while (!R->EndOfList()) {
          if (!First) Joined += ZelLineSeparator;
          Joined += R->ReadString();
          First = false;
        }
        R->ReadListEnd();
        FText = Joined;
        ICustomText = true;
      },
      [this](TWriter* W) {
        // Splits FText at each separator, one string per piece. A text with no separator writes a
        // single string, and a trailing separator writes a final empty one.
        W->WriteListBegin();
        std::size_t Start = 0;
        while (true) {
          const std::size_t End = FText.find(ZelLineSeparator, Start);
          W->WriteString(FText.substr(Start, End == String::npos ? String::npos : End - Start));
          if (End == String::npos) break;
          Start = End + 1;
        }
        W->WriteListEnd();
      },
      ICustomText);
  Filer->DefineProperty(
      "Color", [this](TReader* R) { FColor = static_cast<TAlphaColor>(R->ReadInteger()); },
      [this](TWriter* W) { W->WriteInteger(static_cast<std::int32_t>(FColor)); },
      Marks ? FColor != Marks->GetColor() : FColor != 0xFFFFFFE1);
  Filer->DefineProperty(
      "Transparent", [this](TReader* R) { FTransparent = R->ReadBoolean(); },
      [this](TWriter* W) { W->WriteBoolean(FTransparent); },
      Marks ? FTransparent != Marks->GetTransparent() : FTransparent != DefaultTransparent);
  Filer->DefineProperty(
      "Visible", [this](TReader* R) { FVisible = R->ReadBoolean(); }, [this](TWriter* W) { W->WriteBoolean(FVisible); },
      Marks ? FVisible != Marks->GetVisible() : FVisible != DefaultVisible);
}

// ---------------------------------------------------------------------------------------------
// TMarksItems

TMarksItem* TMarksItems::Get(std::int32_t Index) {
  // Unlike InternalGet, this creates the item on demand, parented to the marks' panel. A new item
  // is assigned from IMarks, so it starts looking exactly like the marks.
  if (Index < 0) return nullptr;
  if (Index >= Count()) FItems.resize(static_cast<std::size_t>(Index) + 1, nullptr);
  TMarksItem*& Item = FItems[static_cast<std::size_t>(Index)];
  if (!Item) {
    Item = Create<TMarksItem>(IMarks ? IMarks->GetParent() : nullptr);
    Item->IMarks = IMarks;
    if (IMarks) Item->Assign(IMarks);
  }
  return Item;
}

// Never creates anything; it returns null for holes and out-of-range indices.
TMarksItem* TMarksItems::InternalGet(std::int32_t Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<std::size_t>(Index)];
}

// Items in the range are freed; null holes are skipped.
void TMarksItems::Delete(std::int32_t Start, std::int32_t Quantity) {
  ErasePointRange(FItems, Start, Quantity, [](TMarksItem* Item) {
    if (Item) Item->Free();
  });
}

// The same swap as for positions, but no change is recorded.
void TMarksItems::Exchange(std::int32_t A, std::int32_t B) {
  if (A < 0 || B < 0 || A == B || Count() == 0) return;
  const std::int32_t Needed = std::max(A, B) + 1;
  if (Needed > Count()) FItems.resize(static_cast<std::size_t>(Needed), nullptr);
  std::swap(FItems[static_cast<std::size_t>(A)], FItems[static_cast<std::size_t>(B)]);
}

// Items are owned and freed; holes are skipped.
void TMarksItems::Clear() {
  for (TMarksItem* Item : FItems)
    if (Item) Item->Free();
  FItems.clear();
}

// ---------------------------------------------------------------------------------------------
// TSeriesMarksSymbol

ZEL_DEFINE_CLASS(TSeriesMarksSymbol, TZelCustomShape)

TSeriesMarksSymbol::TSeriesMarksSymbol(TCustomZelPanel* AOwner) : TZelCustomShape(AOwner) {
  // Automatic repaint is off while defaults are set. The symbol starts hidden and opaque, and its
  // shadow and emboss keep their visibility and colour but get size 1.
  TAutoRepaintScope Quiet(AOwner, false);
  FVisible = false;
  DefaultVisible = false;
  InitTransparent(false);
  FShadow->InitValues(FShadow->GetVisible(), FShadow->GetColor(), 1);
  TZelEmboss* E = GetEmboss();
  E->InitValues(E->GetVisible(), E->GetColor(), 1);
}

// ---------------------------------------------------------------------------------------------
// TSeriesMarks

ZEL_DEFINE_CLASS(TSeriesMarks, TSeriesMarkShape)

TSeriesMarks::TSeriesMarks(TChartSeries* ASeries)
    : TSeriesMarkShape(nullptr), FSeries(ASeries) {
  // The marks act as their own IParent, so SetStyle on them falls back to the marks' own series
  // when there is no panel.
  IParent = this;
  // Child shapes of the marks are made as TSeriesMarkShape.
  FChildren->IShapeClass = GetChildClass();
  // Changes to the automatic-text options are reported through the marks' change handler.
  FAutomatic = new TAutomaticText(ChangeHandler());
  InitTextAlignment(TAlignment::taCenter);
  // Horizontal margins of 20.
  FMargins->InitHoriz(20);
  InitGradient(FBrush->GetGradient());
  FRoundSize = 4;
  FShapeStyle = TChartObjectShapeStyle::fosRoundRectangle;
  FColor = 0xFFFFFFE1;
  FVisible = false;
  DefaultVisible = false;
  InitShadow(FShadow);
  // The callout (its arrow, the arrow length that lifts each mark) is made with the marks: made
  // on first use, a program only looking at the marks' arrow would make the arrows appear.
  GetCallout();
}

// Frees the owned automatic options, symbol and callout, then every position and item. The items
// are detached from the marks before they are freed.
TSeriesMarks::~TSeriesMarks() {
  FAutomatic->Free();
  if (FSymbol) FSymbol->Free();
  if (FCallout) FCallout->Free();
  FPositions.Clear();
  FItems.IMarks = nullptr;
  FItems.Clear();
}

// Sets the default start and end colours, then resets the gradient so it takes them.
void TSeriesMarks::InitGradient(TZelGradient* Value) {
  if (!Value) return;
  Value->InitDirection(TGradientDirection::gdRightLeft);
  Value->IDefStart = 0xFFC0C0C0;
  Value->IDefEnd = 0xFFFFFFFF;
  Value->ResetColors();
}

// Grey emboss of size 3; its visibility is kept.
void TSeriesMarks::InitEmboss(TZelEmboss* Value) { Value->InitValues(Value->GetVisible(), 0xFF808080, 3); }

// Grey shadow of size 3; its visibility is kept.
void TSeriesMarks::InitShadow(TZelShadow* Value) { Value->InitValues(Value->GetVisible(), 0xFF808080, 3); }

TZelCustomShapeClass TSeriesMarks::GetChildClass() const { return ShapeClassOf<TSeriesMarkShape>(); }

// Self-assignment is ignored. The callout and the symbol are copied, or freed when the source has
// none. The items are rebuilt: each non-null source item is recreated at the same index, first as
// a copy of these marks (through Get), then assigned from the source item. ICustomText is copied
// explicitly so each text stays custom or not, as in the source. The shared shape settings come
// last, from the base Assign.
void TSeriesMarks::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (auto* S = dynamic_cast<TSeriesMarks*>(Source)) {
    FAutomatic->Assign(S->FAutomatic);
    if (S->FCallout)
      GetCallout()->Assign(S->FCallout);
    else
      SetCallout(nullptr);
    FClip = S->FClip;
    FDrawEvery = S->FDrawEvery;
    FFontSeriesColor = S->FFontSeriesColor;
    FMultiLine = S->FMultiLine;
    FOnTop = S->FOnTop;
    FSoftClip = S->FSoftClip;
    SetSymbol(S->FSymbol);
    FUseSeriesTransparency = S->FUseSeriesTransparency;
    FZPosition = S->FZPosition;
    FItems.Clear();
    for (std::int32_t I = 0; I < S->FItems.Count(); ++I)
      if (TMarksItem* Item = S->FItems.InternalGet(I)) {
        TMarksItem* Mine = FItems.Get(I);
        Mine->Assign(Item);
        Mine->ICustomText = Item->ICustomText;
      }
  }
  inherited::Assign(Source);
}

// The panel reaches the callout and the symbol only when they already exist.
void TSeriesMarks::SetParent(TCustomZelPanel* Value) {
  inherited::SetParent(Value);
  if (FCallout) FCallout->SetParent(Value);
  if (FSymbol) FSymbol->SetParent(Value);
}

// Keeps the axis panel as well as the generic parent.
void TSeriesMarks::SetParent(TCustomAxisPanel* Value) {
  FParentChart = Value;
  SetParent(static_cast<TCustomZelPanel*>(Value));
}

// Repaints through the panel or, without one, through the series.
void TSeriesMarks::Repaint() {
  if (FParent)
    FParent->Invalidate();
  else if (FSeries)
    FSeries->Repaint();
}

// Properties

void TSeriesMarks::SetSeriesBool(bool& Field, bool Value) {
  // With a series, the change goes through the series' setter. Without one, the field is set and
  // the marks repaint only on a real change.
  if (FSeries) {
    FSeries->SetBooleanProperty(Field, Value);
  } else if (Field != Value) {
    Field = Value;
    Repaint();
  }
}

// The integer counterpart of SetSeriesBool, with the same series-or-local rule.
void TSeriesMarks::SetSeriesInt(std::int32_t& Field, std::int32_t Value) {
  if (FSeries) {
    FSeries->SetIntegerProperty(Field, Value);
  } else if (Field != Value) {
    Field = Value;
    Repaint();
  }
}

void TSeriesMarks::SetAngle(std::int32_t Value) { SetSeriesInt(FAngle, Value); }
void TSeriesMarks::SetClip(bool Value) { SetSeriesBool(FClip, Value); }
// DrawEvery is at least 1: 0 or -3 become 1, so Clicked's modulo and stepping stay valid.
void TSeriesMarks::SetDrawEvery(std::int32_t Value) { SetSeriesInt(FDrawEvery, std::max(Value, 1)); }
void TSeriesMarks::SetFontSeriesColor(bool Value) { SetSeriesBool(FFontSeriesColor, Value); }
void TSeriesMarks::SetMultiLine(bool Value) { SetSeriesBool(FMultiLine, Value); }
void TSeriesMarks::SetOnTop(bool Value) { SetSeriesBool(FOnTop, Value); }
void TSeriesMarks::SetSoftClip(bool Value) { SetSeriesBool(FSoftClip, Value); }
void TSeriesMarks::SetUseSeriesTransparency(bool Value) { SetSeriesBool(FUseSeriesTransparency, Value); }

// Made on first use, attached to the current panel and bound to the series.
TMarksCallout* TSeriesMarks::GetCallout() {
  if (!FCallout) {
    FCallout = new TMarksCallout(FSeries);
    FCallout->SetParent(FParent);
  }
  return FCallout;
}

// Null frees the callout. Any other value is copied into the marks' own callout, never adopted;
// passing the current callout does nothing.
void TSeriesMarks::SetCallout(TMarksCallout* Value) {
  if (!Value) {
    FreeAndNil(FCallout);
  } else if (Value != FCallout) {
    GetCallout()->Assign(Value);
  }
}

// The arrow settings live in the callout, so reading or writing them creates it.
TZelPen* TSeriesMarks::GetArrow() { return GetCallout()->GetArrow(); }
void TSeriesMarks::SetArrow(TZelPen* Value) { GetCallout()->SetArrow(Value); }
std::int32_t TSeriesMarks::GetArrowLength() { return GetCallout()->GetLength(); }
void TSeriesMarks::SetArrowLength(std::int32_t Value) { GetCallout()->SetLength(Value); }

// Made on first use on the current panel.
TSeriesMarksSymbol* TSeriesMarks::GetSymbol() {
  if (!FSymbol) FSymbol = Create<TSeriesMarksSymbol>(FParent);
  return FSymbol;
}

// The same rule as SetCallout: null frees, and any other value is copied, never adopted.
void TSeriesMarks::SetSymbol(TSeriesMarksSymbol* Value) {
  if (!Value) {
    FreeAndNil(FSymbol);
  } else if (Value != FSymbol) {
    GetSymbol()->Assign(Value);
  }
}

// Positions and items

void TSeriesMarks::UsePosition(std::int32_t Index, TSeriesMarkPosition*& Position) {
  // Merges the computed position with the stored one for Index, and records the mark as placed for
  // this paint. A custom (user-placed) entry replaces Position, so the mark is drawn where the
  // user put it; ArrowFrom is kept from the computed value when either side fixes the arrow.
  // Otherwise the stored entry is refreshed from the computed place and flagged changed, so
  // overlap tests and clicks see where the mark now lies.
  TSeriesMarkPosition* Entry = FPositions.Ensure(Index);
  if (!Entry || !Position) return;
  NotePlaced(Index);
  if (Entry->Custom) {
    const TPointF From = Position->ArrowFrom;
    const bool KeepFrom = Entry->ArrowFix || Position->ArrowFix;
    Position->Assign(Entry);
    if (KeepFrom) Position->ArrowFrom = From;
    Position->Custom = false;
  } else {
    Entry->Assign(Position);
    FPositions.Changed(Index);
  }
}

// A point with no item of its own is drawn with the marks' own shape settings.
TZelCustomShape* TSeriesMarks::MarkItem(std::int32_t Index) const {
  if (TMarksItem* Item = FItems.InternalGet(Index)) return Item;
  return const_cast<TSeriesMarks*>(this);
}

// Without a callout the position is left unchanged.
void TSeriesMarks::ApplyArrowLength(TSeriesMarkPosition* Position) const {
  if (FCallout) FCallout->ApplyArrowLength(Position);
}

// Clears the Custom flag of every existing entry, so the next paint computes each place again;
// going through Get also bumps the version.
void TSeriesMarks::ResetPositions() {
  for (std::int32_t I = 0; I < FPositions.Count(); ++I)
    if (TSeriesMarkPosition* P = FPositions.Get(I)) P->Custom = false;
  if (FSeries) FSeries->Repaint();
}

// While ILoadingCustom is set (ReadItems sets it), the items are kept, so items just read from a
// stream are not dropped by a clear of the points.
void TSeriesMarks::Clear() {
  FPositions.Clear();
  if (!FItems.ILoadingCustom) FItems.Clear();
}

// Positions and items stay aligned with the series' point indices.
void TSeriesMarks::DeletePoints(std::int32_t Start, std::int32_t Quantity) {
  FPositions.Delete(Start, Quantity);
  FItems.Delete(Start, Quantity);
}

// Swaps keep positions and items aligned with the swapped points.
void TSeriesMarks::SwapPoints(std::int32_t A, std::int32_t B) {
  FPositions.Exchange(A, B);
  FItems.Exchange(A, B);
}

// Geometry

bool TSeriesMarks::DrawnFlat() const {
  // True when there is no panel or canvas, the view is 2D, or the canvas draws 3D text itself; in
  // all those cases coordinates are used as they are.
  return !FParent || !FParent->GetCanvas() || !FParent->GetView3D() || FParent->GetCanvas()->GetSupports3DText();
}

// Projects the anchor Q at FZPosition and shifts P by the same amount, keeping P's offset from Q.
// For example Q (100,50), P (90,20) and a projected Q of (110,45) give (100,15).
TPointF TSeriesMarks::ConvertTo2D(TPointF Q, TPointF P) const {
  if (DrawnFlat()) return P;
  TCanvas3D* C = FParent->GetCanvas();
  const TPointF Projected = C->Calculate3DPosition(Q, FZPosition);
  return TPointF(Projected.X - (Q.X - P.X), Projected.Y - (Q.Y - P.Y));
}

// The bounds of the marks of one paint already met by the overlap test, bucketed in cells of
// about one mark's size: a test meets the marks of the cells the new mark covers.
class TSeriesMarks::TPlacing {
 public:
  TFrameMargins Own;  // of the marks themselves, worked out once a paint
  // The shape last measured by NoteMeasured, and its text then; DrawItem skips measuring it again
  // when both still match.
  const TCustomTextShape* Measured = nullptr;
  String MeasuredText;
  // The marks of First .. Next - 1 are in the cells.
  std::int32_t First = 0, Next = 0;

  // The marks placed (drawn) in this paint, by index: only they keep a later mark away. An
  // entry left from an earlier paint (a mark not drawn now) is not where anything is now, and a
  // chart read back has no such entries.
  void NotePlaced(std::int32_t Index) {
    if (Index < 0) return;
    const auto K = static_cast<std::size_t>(Index);
    // Grows with false entries, so indices never noted read as not placed.
    if (Placed.size() <= K) Placed.resize(K + 1, false);
    Placed[K] = true;
  }
  bool WasPlaced(std::int32_t Index) const {
    return Index >= 0 && static_cast<std::size_t>(Index) < Placed.size() && Placed[static_cast<std::size_t>(Index)];
  }

  // Empties the cells and bounds and starts again at AFirst. The cell size and Placed are kept, so
  // the cells keep the size chosen from the first finite rectangle for the whole paint.
  void Reset(std::int32_t AFirst) {
    First = Next = AFirst;
    Bounds.clear();
    Cells.clear();
    Wide = TList();
  }

  // Bounds are kept by Index - First, and gaps get Missing(), which meets nothing. Calls come with
  // rising indices, which keeps every list sorted as MeetLatest needs. The cell size comes from
  // the first finite rectangle, at least 8: a first mark 40 x 14 gives 40 x 14 cells, and a box
  // (100,20)-(140,34) then covers cells X 2..3 and Y 1..2, which is four cells. A box covering too
  // many cells goes to Wide.
  void Insert(std::int32_t Index, const TRectF& R) {
    const std::size_t K = static_cast<std::size_t>(Index - First);
    if (Bounds.size() <= K) Bounds.resize(K + 1, Missing());
    Bounds[K] = R;
    if (CellW == 0 && Finite(R)) {
      CellW = std::max(8.0f, R.Width());
      CellH = std::max(8.0f, R.Height());
    }
    TCellRange C;
    if (!CellsOf(R, C)) {
      Wide.Add({Index, R});
      return;
    }
    for (std::int64_t X = C.X0; X <= C.X1; ++X)
      for (std::int64_t Y = C.Y0; Y <= C.Y1; ++Y) Cells[Key(X, Y)].Add({Index, R});
  }

  // Valid only for indices already inserted since the last Reset.
  const TRectF& BoundsOf(std::int32_t Index) const { return Bounds[static_cast<std::size_t>(Index - First)]; }

  // The latest mark below Bound whose bounds meet R, -1 for none.
  std::int32_t Latest(const TRectF& R, std::int32_t Bound, std::int64_t& Tests) const {
    // The answer is the largest index over every list searched. A mark listed in several cells is
    // harmless, because each list only raises Best.
    std::int32_t Best = -1;
    TCellRange C;
    if (!CellsOf(R, C)) {
      // Too wide to name its cells: every mark, latest first.
      const std::int32_t Top = std::min<std::int64_t>(Bound, First + static_cast<std::int64_t>(Bounds.size()));
      for (std::int32_t J = Top - 1; J >= First && Best < 0; --J) {
        ++Tests;
        if (ZelRectIntersects(Bounds[static_cast<std::size_t>(J - First)], R)) Best = J;
      }
      return Best;
    }
    for (std::int64_t X = C.X0; X <= C.X1; ++X)
      for (std::int64_t Y = C.Y0; Y <= C.Y1; ++Y) {
        const auto It = Cells.find(Key(X, Y));
        if (It != Cells.end()) It->second.MeetLatest(R, Bound, Best, Tests);
      }
    Wide.MeetLatest(R, Bound, Best, Tests);
    return Best;
  }

 private:
  // The index and bounds of one inserted mark.
  struct TEntry {
    std::int32_t Index;
    TRectF Bounds;
  };
  // Whether a rectangle inside U can meet R: when not, none of those inside U meets R.
  static bool MayMeet(const TRectF& U, const TRectF& R) {
    return U.Left < R.Right && U.Right > R.Left && U.Top < R.Bottom && U.Bottom > R.Top;
  }
  static TRectF Union(const TRectF& A, const TRectF& B) {
    return TRectF(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                  std::max(A.Bottom, B.Bottom));
  }
  // The marks of one cell in rising order, with the bounds around each run of Small and of
  // Large of them: a search skips a whole run that cannot meet the new mark, so that a crowded
  // cell whose latest marks all lie beside the new one is passed in a few steps.
  class TList {
   public:
    // Entry K joins small run K / 16 and large run K / 256: K = 37 goes to small run 2 and large
    // run 0.
    void Add(const TEntry& E) {
      const std::size_t K = Entries.size();
      Entries.push_back(E);
      Grow(Smalls, K / Small, E.Bounds);
      Grow(Larges, K / Large, E.Bounds);
    }
    // Raises Best to the latest mark below Bound meeting R, when it is later than Best.
    void MeetLatest(const TRectF& R, std::int32_t Bound, std::int32_t& Best, std::int64_t& Tests) const {
      // Finds the first entry whose index is at least Bound, so only the entries below it are
      // looked at.
      const auto Top = std::lower_bound(Entries.begin(), Entries.end(), Bound,
                                        [](const TEntry& E, std::int32_t B) { return E.Index < B; });
      for (std::size_t K = static_cast<std::size_t>(Top - Entries.begin()); K > 0;) {
        // K entries remain; a whole run ending at K is skipped when it cannot meet R.
        if (K % Large == 0 && !MayMeet(Larges[K / Large - 1], R)) {
          K -= Large;
          continue;
        }
        if (K % Small == 0 && !MayMeet(Smalls[K / Small - 1], R)) {
          K -= Small;
          continue;
        }
        const TEntry& E = Entries[--K];
        // Everything further down is older, so it cannot raise Best.
        if (E.Index <= Best) return;
        ++Tests;
        if (ZelRectIntersects(E.Bounds, R)) {
          Best = E.Index;
          return;
        }
      }
    }

   private:
    // Run lengths, so a crowded cell is passed in blocks of 256 and then 16.
    static constexpr std::size_t Small = 16, Large = 256;
    // A run holding a rectangle that is not finite is never skipped.
    static void Grow(std::vector<TRectF>& Runs, std::size_t Run, const TRectF& B) {
      constexpr float Inf = std::numeric_limits<float>::infinity();
      const TRectF U = Finite(B) ? B : TRectF(-Inf, -Inf, Inf, Inf);
      // Runs are filled in order, so Run is at most one past the last run and push_back starts the
      // next run exactly.
      if (Runs.size() <= Run)
        Runs.push_back(U);
      else
        Runs[Run] = Union(Runs[Run], U);
    }
    std::vector<TEntry> Entries;
    std::vector<TRectF> Smalls, Larges;
  };
  struct TCellRange {
    std::int64_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  };
  // The most cells a rectangle may list. With 40 x 14 cells, a 400 x 100 box covers 11 x 8 = 88,
  // so it goes to Wide when inserted, or to the linear scan when searched for.
  static constexpr std::int64_t MaxCells = 64;
  // Marks with no position entry: a rectangle that meets nothing.
  static TRectF Missing() { return TRectF(1, 0, 0, 0); }
  static bool Finite(const TRectF& R) {
    return std::isfinite(R.Left) && std::isfinite(R.Top) && std::isfinite(R.Right) && std::isfinite(R.Bottom);
  }
  // The clamp keeps every cell index within 32 bits, so Key's truncation keeps distinct cells
  // distinct, even for enormous coordinates.
  static std::int64_t Cell(float V, float Size) {
    return static_cast<std::int64_t>(std::clamp(std::floor(double(V) / double(Size)), -2.0e9, 2.0e9));
  }
  // X goes in the high 32 bits and Y in the low 32 bits; negative indices wrap, so -1 becomes the
  // top 32-bit value.
  static std::uint64_t Key(std::int64_t X, std::int64_t Y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(X)) << 32) | static_cast<std::uint32_t>(Y);
  }
  // The cells R covers; false when it covers too many to list (or none can be named).
  bool CellsOf(const TRectF& R, TCellRange& C) const {
    if (CellW == 0 || !Finite(R)) return false;
    C.X0 = Cell(R.Left, CellW);
    C.X1 = Cell(R.Right, CellW);
    C.Y0 = Cell(R.Top, CellH);
    C.Y1 = Cell(R.Bottom, CellH);
    // An inverted rectangle, such as Missing(), still gives an ordered range.
    if (C.X1 < C.X0) std::swap(C.X0, C.X1);
    if (C.Y1 < C.Y0) std::swap(C.Y0, C.Y1);
    return (C.X1 - C.X0 + 1) * (C.Y1 - C.Y0 + 1) <= MaxCells;
  }

  // Zero means no cell size yet: until a finite rectangle arrives, CellsOf fails and marks go to
  // Wide.
  float CellW = 0, CellH = 0;
  // Not cleared by Reset: the placed marks are known for the whole paint.
  std::vector<bool> Placed;
  std::vector<TRectF> Bounds;  // of First + K
  // The marks of each cell, and those covering too many cells (met by every test), in rising
  // order.
  std::unordered_map<std::uint64_t, TList> Cells;
  TList Wide;
};

// A transparent shape adds no margins, only its box. Otherwise the pen, shadow and emboss sizes
// are taken. The emboss always comes from the marks themselves, even when Shape is an item.
TSeriesMarks::TFrameMargins TSeriesMarks::FrameMargins(const TZelCustomShape* Shape) const {
  TFrameMargins M;
  if (Shape->GetTransparent()) return M;
  M.Opaque = true;
  TZelPen* Pen = Shape->GetPen();
  M.Pen = Pen->GetVisible();
  M.PenWidth = Pen->GetWidth();
  TZelShadow* Shadow = Shape->GetShadow();
  M.Shadow = Shadow->GetVisible();
  M.ShadowH = Shadow->GetHorizSize();
  M.ShadowV = Shadow->GetVertSize();
  M.Emboss = FEmboss && FEmboss->GetVisible();
  if (M.Emboss) {
    M.EmbossH = FEmboss->GetHorizSize();
    M.EmbossV = FEmboss->GetVertSize();
  }
  return M;
}

// The pen widens the box right and down. The shadow extends the side it is cast to: positive sizes
// go right or down, negative ones left or up. The emboss extends the opposite side. For example a
// box (0,0,50,20) with a pen of 1 and a shadow of 3,3 becomes (0,0,54,24).
TRectF TSeriesMarks::TotalBounds(const TFrameMargins& M, TSeriesMarkPosition* Position) const {
  TRectF R = Position->Bounds();
  if (M.Opaque) {
    if (M.Pen) {
      R.Right += M.PenWidth;
      R.Bottom += M.PenWidth;
    }
    if (M.Shadow) {
      const int HS = M.ShadowH, VS = M.ShadowV;
      if (HS > 0)
        R.Right += float(HS);
      else
        R.Left += float(HS);
      if (VS > 0)
        R.Bottom += float(VS);
      else
        R.Top += float(VS);
    }
    if (M.Emboss) {
      const int HS = M.EmbossH, VS = M.EmbossV;
      if (HS > 0)
        R.Left -= float(HS);
      else
        R.Right -= float(HS);
      if (VS > 0)
        R.Top -= float(VS);
      else
        R.Bottom -= float(VS);
    }
  }
  // The 3D shift of the top-left corner moves the whole rectangle, keeping its size.
  const TPointF Corner = ConvertTo2D(Position->ArrowTo, TPointF(R.Left, R.Top));
  const float DX = Corner.X - R.Left, DY = Corner.Y - R.Top;
  return TRectF(R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY);
}

TRectF TSeriesMarks::TotalBounds(std::int32_t Index, TSeriesMarkPosition* Position) const {
  TMarksItem* Item = FItems.InternalGet(Index);
  // A point without an item uses the margins worked out once in BeginPlacing, not new ones each
  // time.
  if (!Item && FPlacing) return TotalBounds(FPlacing->Own, Position);
  return TotalBounds(FrameMargins(Item ? static_cast<const TZelCustomShape*>(Item) : this), Position);
}

// Starts a paint's placing cache. Reset(-1) makes the first AntiOverlap call rebuild from its own
// First.
void TSeriesMarks::BeginPlacing() {
  FPlacing = std::make_unique<TPlacing>();
  FPlacing->Own = FrameMargins(this);
  FPlacing->Reset(-1);
}

// Drops the cache, so AntiOverlap falls back to its linear scan and DrawItem measures every mark.
void TSeriesMarks::EndPlacing() { FPlacing.reset(); }

void TSeriesMarks::NotePlaced(std::int32_t Index) {
  if (FPlacing) FPlacing->NotePlaced(Index);
}

// Records what was just measured, so DrawItem can tell the mark has not changed since.
void TSeriesMarks::NoteMeasured(TCustomTextShape* Shape) {
  if (!FPlacing) return;
  FPlacing->Measured = Shape;
  FPlacing->MeasuredText = Shape ? Shape->GetText() : String();
}

// True when the mark meets none of the marks First .. Index - 1, or was moved clear of each one it
// met. False when a move left it still meeting one. Each mark met is handled newest first, and
// later tests use the moved box.
bool TSeriesMarks::AntiOverlap(std::int32_t First, std::int32_t Index, TSeriesMarkPosition* Position) {
  if (First >= Index || !Position) return true;
  TRectF R = TotalBounds(Index, Position);
  // Moves the mark out of the way of R2 (which it meets); false when it still meets it.
  auto MoveAway = [&](const TRectF& R2) {
    const TPointF D = FSeries ? FSeries->MarkOverlap(Index, R, R2) : TPointF(0, 0);
    Position->Offset(D);
    R = TRectF(R.Left + D.X, R.Top + D.Y, R.Right + D.X, R.Bottom + D.Y);
    ++IOverlapTests;
    return !ZelRectIntersects(R2, R);
  };
  // Without a cache, every existing earlier entry is tested, drawn this paint or not.
  if (!FPlacing) {
    for (std::int32_t I = Index - 1; I >= First; --I) {
      TSeriesMarkPosition* Entry = FPositions.Get(I);
      if (!Entry) continue;
      const TRectF R2 = TotalBounds(I, Entry);
      ++IOverlapTests;
      if (ZelRectIntersects(R2, R) && !MoveAway(R2)) return false;
    }
    return true;
  }
  // The same outcome from the marks near the new one: the latest earlier mark that meets it,
  // then the latest before that one which meets it where it was moved, and so on.
  TPlacing& P = *FPlacing;
  // The cache is rebuilt from First when another range starts, when Index goes back, or when an
  // already cached index changed. Otherwise only marks Next .. Index - 1 are added. With calls for
  // 0, 1, 2, each call adds one mark; if entry 1 then changes, Changed = 1 < Next = 3 forces a
  // rebuild.
  const std::int32_t Changed = FPositions.TakeLowestChanged();
  if (P.First != First || Index < P.Next || Changed < P.Next) P.Reset(First);
  // Only marks noted as placed in this paint enter the cells.
  for (; P.Next < Index; ++P.Next)
    if (TSeriesMarkPosition* Entry = FPositions.Get(P.Next); Entry && P.WasPlaced(P.Next))
      P.Insert(P.Next, TotalBounds(P.Next, Entry));
  // Bound falls strictly with each mark met, so the loop ends: each search finds the newest mark
  // older than the last one that meets the moved box.
  for (std::int32_t Bound = Index;;) {
    ++IOverlapSearches;
    const std::int32_t J = P.Latest(R, Bound, IOverlapTests);
    if (J < 0) return true;
    if (!MoveAway(P.BoundsOf(J))) return false;
    Bound = J;
  }
}

// The cells for hit tests, with the version, step and angle they were built for.
struct TSeriesMarks::TClickCells {
  std::uint64_t Version = 0;
  std::int32_t Every = 0, Angle = 0;
  TPlacing Cells;
};

// Returns the highest-index shown mark whose box holds P, or -1. Only indices that are multiples
// of DrawEvery count.
std::int32_t TSeriesMarks::Clicked(TPointF P) {
  constexpr float Inf = std::numeric_limits<float>::infinity();
  const std::int32_t Every = std::max(FDrawEvery, 1);
  // The box at its projected place, the same way DrawItem places it.
  auto BoxOf = [&](const TSeriesMarkPosition* Entry) {
    const TPointF LT = ConvertTo2D(Entry->ArrowTo, Entry->LeftTop);
    return TRectF(LT.X, LT.Y, LT.X + float(Entry->Width), LT.Y + float(Entry->Height));
  };
  auto Hit = [&](std::int32_t I) {
    ++IClickTests;
    return ClickedShape(P, BoxOf(FPositions.Peek(I)));
  };
  // In 3D each box is projected again on every test, so every shown box is tried, highest first.
  if (!DrawnFlat()) {
    // Where the marks lie depends on the projection: each box is worked out again.
    for (std::int32_t I = FPositions.Count() - 1; I >= 0; --I)
      if (I % Every == 0 && FPositions.Peek(I) && Hit(I)) return I;
    return -1;
  }
  TClickCells* K = FClickCells.get();
  // The cells are rebuilt when the positions may have changed (any Get bumps the version), or when
  // the step or the angle changed.
  if (!K || K->Version != FPositions.Version() || K->Every != Every || K->Angle != FAngle) {
    FClickCells = std::make_unique<TClickCells>();
    K = FClickCells.get();
    K->Version = FPositions.Version();
    K->Every = Every;
    K->Angle = FAngle;
    K->Cells.Reset(0);
    for (std::int32_t I = 0; I < FPositions.Count(); I += Every) {
      const TSeriesMarkPosition* Entry = FPositions.Peek(I);
      if (!Entry) continue;
      // A rectangle around every point the box takes (turned about its centre when the marks
      // are turned), with a pixel to spare, and strictly around it however large the numbers.
      const TRectF B = BoxOf(Entry);
      float L = std::min(B.Left, B.Right), T = std::min(B.Top, B.Bottom);
      float R = std::max(B.Left, B.Right), Bo = std::max(B.Top, B.Bottom);
      // A turned box fits in a square of half-side (w + h) / 2 about its centre, because the
      // half-diagonal is never longer. For w = 40 and h = 10, the half-side is 25 against a
      // half-diagonal of about 20.6.
      if (FAngle % 360 != 0) {
        const float CX = (B.Left + B.Right) / 2, CY = (B.Top + B.Bottom) / 2;
        const float Half = (std::fabs(B.Width()) + std::fabs(B.Height())) / 2;
        L = CX - Half;
        T = CY - Half;
        R = CX + Half;
        Bo = CY + Half;
      }
      // Subtracting 1 does nothing to a large float (at 1e9, V - 1 == V), so nextafter guarantees
      // a rectangle strictly around the value.
      auto Below = [](float V) { return std::min(V - 1, std::nextafter(V, -Inf)); };
      auto Above = [](float V) { return std::max(V + 1, std::nextafter(V, Inf)); };
      K->Cells.Insert(I, TRectF(Below(L), Below(T), Above(R), Above(Bo)));
    }
  }
  // The boxes near P, highest index first.
  const TRectF Near(std::nextafter(P.X, -Inf), std::nextafter(P.Y, -Inf), std::nextafter(P.X, Inf),
                    std::nextafter(P.Y, Inf));
  for (std::int32_t Bound = INT_MAX;;) {
    // The cells give only a candidate whose bounding box meets P. Hit makes the exact test, and a
    // miss continues below J.
    const std::int32_t J = K->Cells.Latest(Near, Bound, IClickTests);
    if (J < 0) return -1;
    if (Hit(J)) return J;
    Bound = J;
  }
}

// The key of the last measure and the width it gave; -1 before any measure.
struct TSeriesMarks::TWidest {
  TTextWidthKey Key;
  std::int32_t Width = -1;
};

// The widest text among shown marks, or 0 when nothing is shown or there is no canvas. The key
// collects each item's index, visibility and custom flag, plus its custom text.
std::int32_t TSeriesMarks::MaxTextWidth() {
  if (!FSeries) return 0;
  const std::int32_t N = FSeries->Count();
  // The points with an item of their own: which of those are shown, and their own texts.
  TTextWidthKey Key;
  std::int32_t WithItem = 0;
  bool ItemShown = false;
  for (std::int32_t I = 0, Last = std::min(FItems.Count(), N); I < Last; ++I) {
    const TMarksItem* Item = FItems.InternalGet(I);
    if (!Item) continue;
    ++WithItem;
    ItemShown = ItemShown || Item->GetVisible();
    Key.Numbers.insert(Key.Numbers.end(), {double(I), double(Item->GetVisible()), double(Item->ICustomText)});
    if (Item->ICustomText) Key.Texts.push_back(Item->GetText());
  }
  // No mark shown, or nowhere to measure: nothing is measured.
  if (!((GetVisible() && WithItem < N) || ItemShown) || !FParent || !FParent->GetCanvas()) return 0;
  auto Measure = [&] {
    std::int32_t Result = 0;
    for (std::int32_t I = 0; I < N; ++I) {
      TZelCustomShape* Item = MarkItem(I);
      if (Item && Item->GetVisible()) Result = std::max(Result, TextWidth(I));
    }
    return Result;
  };
  const TSeriesMarksStyle Style = GetStyle();
  // For a text event and these styles, the text is not covered by the key, so the width is
  // measured every time and the cache is dropped.
  if (FSeries->OnGetMarkText || Style == TSeriesMarksStyle::smsXValue || Style == TSeriesMarksStyle::smsXY ||
      Style == TSeriesMarksStyle::smsLegend) {
    FWidest.reset();
    return Measure();
  }
  // The texts of the other styles come from the values, the labels, the formats and the title.
  PrepareFont(FParent);
  // The key also holds the panel's text metrics, the point count, the format, style, line mode and
  // visibility, and the series' text sources. An equal key returns the cached width without
  // measuring.
  FParent->AddTextMetrics(Key);
  Key.Numbers.insert(Key.Numbers.end(), {double(N), double(FTextFormat), double(Style), double(FMultiLine),
                                         double(GetVisible())});
  FSeries->AddTextSources(Key);
  if (FWidest && FWidest->Key == Key) return FWidest->Width;
  const std::int32_t Result = Measure();
  FWidest = std::make_unique<TWidest>(TWidest{std::move(Key), Result});
  return Result;
}

// The mark text's width, measured as multi-line text and rounded; the line count is not used.
std::int32_t TSeriesMarks::TextWidth(std::int32_t Index) {
  if (!FParent || !FParent->GetCanvas() || !FSeries) return 0;
  ++ITextWidths;
  PrepareFont(FParent);
  const String Text = FSeries->GetMarkText(Index);
  std::int32_t Lines = 0;
  return Round(FParent->MultiLineTextSize(Text, FTextFormat, Lines).X);
}

// Drawing

void TSeriesMarks::InternalDraw(std::int32_t Index, TAlphaColor AColor, const String& St,
                                TSeriesMarkPosition* Position) {
  // The position is merged first, so the shape is drawn at a user-placed spot when there is one.
  UsePosition(Index, Position);
  TZelCustomShape* Shape = MarkItem(Index);
  // The mark under the mouse takes the hover font's style for this drawing.
  TOwned<TZelFont> Saved;
  if (FSeries && FSeries->HoverEnabled() && Index == FSeries->HoverIndex()) {
    Saved.reset(new TZelFont);
    Saved->Assign(Shape->GetFont());
    Shape->GetFont()->SetStyle(FSeries->GetSelected()->GetHover()->GetFont()->GetStyle());
  }
  // Puts back the saved font after drawing, even if drawing throws; with no hover the font is not
  // touched.
  TRestoreOnExit RestoreFont([&] {
    if (Saved) Shape->GetFont()->Assign(Saved.get());
  });
  DrawItem(Shape, AColor, St, Position);
}

// Items holding custom text keep it; the marks and other items take St.
void TSeriesMarks::GiveText(TCustomTextShape* Shape, const String& St) {
  auto* Item = dynamic_cast<TMarksItem*>(Shape);
  if (!Item || !Item->ICustomText) Shape->InternalSetText(St);
}

// Paints the callout first, then the box with its text, then the symbol, so the box lies over its
// arrow. Automatic repaint is off for the whole draw.
void TSeriesMarks::DrawItem(TZelCustomShape* Shape, TAlphaColor AColor, const String& St,
                            TSeriesMarkPosition* Position) {
  if (!Shape || !Position || !FParent || !FParent->GetCanvas()) return;
  TCanvas3D* C = FParent->GetCanvas();
  TAutoRepaintScope Quiet(FParent, false);

  // 1. Callout.
  if (FCallout && (FCallout->GetVisible() || FCallout->GetArrow()->GetVisible())) {
    // With transparency, a canvas with alpha blends over a zero rectangle; any other canvas gets
    // the rectangle between the arrow's ends.
    const bool Blend = FCallout->GetTransparency() != 0;
    if (Blend) {
      const TRectF BR = C->GetSupportsAlpha() ? ZelZeroRectF
                                              : OrientRectangle(Position->ArrowFrom.X, Position->ArrowFrom.Y,
                                                                Position->ArrowTo.X, Position->ArrowTo.Y);
      C->BeginBlending(BR, static_cast<std::int8_t>(FCallout->GetTransparency()));
    }
    TRestoreOnExit EndBlend([&] {
      if (Blend) C->EndBlending(nullptr);
    });
    FCallout->Draw(FParent, AColor, Position->ArrowFrom, Position->MidPoint, Position->ArrowTo, FZPosition,
                   Position->HasMid);
  }

  // 2. The box.
  Position->LeftTop = ConvertTo2D(Position->ArrowTo, Position->LeftTop);
  TRectF R = Position->Bounds();
  // A custom position is taken as relative to the chart bounds' top-left and shifted onto it.
  if (Position->Custom) {
    const TRectF& CB = FParent->GetChartBounds();
    R = TRectF(R.Left + CB.Left, R.Top + CB.Top, R.Right + CB.Left, R.Bottom + CB.Top);
  }

  // 3. Clipping of shadow and emboss, the font colour.
  Shape->GetShadow()->SetClip(FClip);
  if (TZelEmboss* E = Shape->ExistingEmboss()) E->SetClip(FClip);
  TZelFont* Font = Shape->GetFont();
  const TAlphaColor OldFontColor = Font->GetColor();
  // The series colour is used for this draw only; RestoreFontColor puts the old colour back once
  // the shape is drawn, before the symbol.
  if (FFontSeriesColor) Font->SetColor(AColor);

  // 4. The shape with its text.
  {
    TRestoreOnExit RestoreFontColor([&] {
      if (FFontSeriesColor) Font->SetColor(OldFontColor);
    });
    if (auto* T = dynamic_cast<TCustomTextShape*>(Shape)) {
      GiveText(T, St);
      // A mark just measured for its position keeps that measure (the font's colour may differ
      // now, its size not); child shapes are measured with it.
      const bool Measured = FPlacing && FPlacing->Measured == T && FPlacing->MeasuredText == T->GetText() &&
                            (!T->GetChildren() || T->GetChildren()->GetCount() == 0);
      // The recorded measure serves one draw only.
      if (FPlacing) FPlacing->Measured = nullptr;
      if (!Measured) T->CalcBounds(FParent);
    }
    Shape->ShapeBounds = R;
    Shape->Draw(FParent, R, FAngle % 360, FZPosition);
  }

  // 5. Symbol.
  if (FSymbol && FSymbol->ShouldDraw()) {
    FSymbol->SetColor(AColor);
    FSymbol->SetTransparent(false);
    C->AssignFont(Font);
    const int H = C->GetFontHeight();
    const int W = Shape->GetPen()->HalfWidth() + FSymbol->GetPen()->HalfWidth();
    const TRectF SR(R.Left + float(W + 4), R.Top + float(W + 3), R.Left + float(2 * W + H - 1),
                    R.Top + float(2 * W + H - 2));
    FSymbol->ShapeBounds = SR;
    FSymbol->Draw(FParent, SR, FAngle % 360, FZPosition);
  }
}

// Streaming of the custom items

void TSeriesMarks::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // The items are stored only when there is at least one slot.
  Filer->DefineBinaryProperty(
      "Items", [this](TStream* S) { ReadItems(S); }, [this](TStream* S) { WriteItems(S); }, FItems.Count() > 0);
}

// The count comes first, then one list per slot; holes write an empty list, so indices survive the
// round trip.
void TSeriesMarks::WriteItems(TStream* Stream) {
  const std::int32_t N = FItems.Count();
  Stream->WriteBuffer(&N, sizeof(N));
  if (N <= 0) return;
  TWriter Writer(Stream);
  for (std::int32_t I = 0; I < N; ++I) {
    Writer.WriteListBegin();
    if (TMarksItem* Item = FItems.InternalGet(I)) Writer.WriteProperties(Item);
    Writer.WriteListEnd();
  }
}

// Each slot is read into Get(I), which first copies the marks. Properties not stored therefore
// equal the marks' values, and a hole written as an empty list comes back as an item identical to
// the marks.
void TSeriesMarks::ReadItems(TStream* Stream) {
  std::int32_t N = 0;
  Stream->ReadBuffer(&N, sizeof(N));
  if (N <= 0) return;  // no items
  // Every item takes at least its two list markers: a count beyond that is damaged data.
  if (Int64(N) * 2 > Stream->GetSize() - Stream->GetPosition()) throw EReadError(SInvalidPropertyValue);
  FItems.ILoadingCustom = true;
  TReader Reader(Stream);
  for (std::int32_t I = 0; I < N; ++I) {
    Reader.ReadListBegin();
    Reader.ReadProperties(FItems.Get(I));
    Reader.ReadListEnd();
  }
}

// ---------------------------------------------------------------------------------------------
// Published properties

// An item stores what differs from its marks, through DefineProperties ("Text.Strings",
// "Color", "Transparent", "Visible"); the shape's own lines are read but not written here.
ZEL_BEGIN_PUBLISHED(TMarksItem)
  P::Obj("Brush", &Self::GetBrush, &Self::GetBrush, [](Self*) { return false; }),
  P::Obj("Pen", &Self::GetPen, &Self::GetPen, [](Self*) { return false; }),
  P::Prop("Visible", &Self::GetVisible, &Self::SetVisible, Never),
  P::Prop("Alignment", &Self::GetAlignment, &Self::SetAlignment, Never),
  P::Prop("Angle", &Self::GetAngle, &Self::SetAngle, Never),
  P::Prop("Bevel", &Self::GetBevel, &Self::SetBevel, Never),
  P::Prop("BevelWidth", &Self::GetBevelWidth, &Self::SetBevelWidth, Never),
  P::Prop("ChildLayout", &Self::GetChildLayout, &Self::SetChildLayout, Never),
  P::Prop("Color", &Self::GetColor, &Self::SetColor, Never),
  P::Obj("Emboss", &Self::GetEmboss, &Self::ExistingEmboss, [](Self*) { return false; }),
  P::Obj("Font", &Self::GetFont, &Self::GetFont, [](Self*) { return false; }),
  P::Obj("Picture", &Self::GetPicture, &Self::ExistingPicture, [](Self*) { return false; }),
  P::Prop("RoundSize", &Self::GetRoundSize, &Self::SetRoundSize, Never),
  P::Obj("Shadow", &Self::GetShadow, &Self::GetShadow, [](Self*) { return false; }),
  P::Obj("ShapeCallout", &Self::GetShapeCallout, &Self::ExistingShapeCallout, [](Self*) { return false; }),
  P::Prop("ShapeStyle", &Self::GetShapeStyle, &Self::SetShapeStyle, Never),
  P::Prop("Transparency", &Self::GetTransparency, &Self::SetTransparency, Never),
  P::Prop("Transparent", &Self::GetTransparent, &Self::SetTransparent, Never),
  P::Prop("ClipText", &Self::GetClipText, &Self::SetClipText, Never),
  P::Obj("Margins", &Self::GetMargins, &Self::GetMargins, [](Self*) { return false; }),
  P::Prop("TextAlignment", &Self::GetTextAlignment, &Self::SetTextAlignment, Never),
  P::Prop("TextFormat", &Self::GetTextFormat, &Self::SetTextFormat, Never),
  P::Prop("VertTextAlign", &Self::GetVertTextAlign, &Self::SetVertTextAlign, Never),
ZEL_END_PUBLISHED

ZEL_BEGIN_PUBLISHED(TSeriesMarkShape)
  P::Prop("Style", &Self::GetStyle, &Self::SetStyle, Default(TSeriesMarksStyle::smsLabelOrValue)),
ZEL_END_PUBLISHED

// The symbol takes the point's colour on every draw; its Color is read, not written.
ZEL_BEGIN_PUBLISHED(TSeriesMarksSymbol)
  P::Prop("Color", &Self::GetColor, &Self::SetColor, Never),
  P::Prop("Visible", &Self::GetVisible, &Self::SetVisible, &Self::IsVisibleStored),
ZEL_END_PUBLISHED

// The arrow pen travels inside "Callout"; "Arrow" and "ArrowLength" name the same settings and
// are read only.
ZEL_BEGIN_PUBLISHED(TSeriesMarks)
  P::Prop("Angle", &Self::GetAngle, &Self::SetAngle, Default(0)),
  P::Obj("Arrow", &Self::GetArrow, [](Self*) -> TZelPen* { return nullptr; }),
  P::Prop("ArrowLength", &Self::GetArrowLength, &Self::SetArrowLength, Never),
  P::Prop("AutoPosition", &Self::GetAutoPosition, &Self::SetAutoPosition, Default(true)),
  P::Prop("BackColor", &Self::GetBackColor, &Self::SetBackColor, Never),
  P::Obj("Callout", &Self::GetCallout, &Self::ExistingCallout),
  P::Prop("Clip", &Self::GetClip, &Self::SetClip, Default(false)),
  P::Prop("Color", &Self::GetColor, &Self::SetColor, Default(TAlphaColor(0xFFFFFFE1))),
  P::Prop("DrawEvery", &Self::GetDrawEvery, &Self::SetDrawEvery, Default(1)),
  P::Prop("FontSeriesColor", &Self::GetFontSeriesColor, &Self::SetFontSeriesColor, Default(false)),
  P::Prop("MultiLine", &Self::GetMultiLine, &Self::SetMultiLine, Default(false)),
  P::Prop("OnTop", &Self::GetOnTop, &Self::SetOnTop, Default(false)),
  P::Prop("RoundSize", &Self::GetRoundSize, &Self::SetRoundSize, Default(4)),
  P::Prop("ShapeStyle", &Self::GetShapeStyle, &Self::SetShapeStyle, Default(TChartObjectShapeStyle::fosRoundRectangle)),
  P::Prop("SoftClip", &Self::GetSoftClip, &Self::SetSoftClip, Default(false)),
  P::Obj("Symbol", &Self::GetSymbol, &Self::ExistingSymbol),
  // Marks write their text alignment as TextAlign; TextAlignment is read, not written.
  P::Prop("TextAlign", &Self::GetTextAlignment, &Self::SetTextAlignment, &Self::IsTextAlignStored),
  P::Prop("TextAlignment", &Self::GetTextAlignment, &Self::SetTextAlignment, Never),
  P::Prop("UseSeriesTransparency", &Self::GetUseSeriesTransparency, &Self::SetUseSeriesTransparency, Default(true)),
ZEL_END_PUBLISHED

}  // namespace zel
