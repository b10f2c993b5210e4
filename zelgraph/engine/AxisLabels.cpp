// Axis labels: the label style, the walks that choose which labels and ticks exist in one drawing
// (the default, custom, series, series title and custom item walks), and how one label is laid
// out, measured and drawn. The steps the walks take are AxisLabelSteps.cpp, the logarithmic walk
// AxisLogLabels.cpp, the texts AxisLabelTexts.cpp; what they share AxisLabelWalks.h.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/Scope.h"
#include "platform/SysUtils.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/CanvasScopes.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"
#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/AxisLabelWalks.h"
#include "zelgraph/engine/Series.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/constants/Constants.h"
#include "zelgraph/procs/Procs.h"

namespace zel {

namespace {

std::int32_t CountLines(const String& Text) {
  return static_cast<std::int32_t>(std::count(Text.begin(), Text.end(), ZelLineSeparator)) + 1;
}

// Drops the last character (a whole UTF-8 sequence).
void DropLastChar(String& Text) {
  if (Text.empty()) return;
  std::size_t I = Text.size() - 1;
  while (I > 0 && (static_cast<unsigned char>(Text[I]) & 0xC0) == 0x80) --I;
  Text.erase(I);
}
}  // namespace

bool RectangleContains(const TRectF& Outer, const TRectF& Inner) {
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
         Inner.Bottom <= Outer.Bottom;
}

// --- the default walk's values ---

double TChartAxis::ShownLabelValue(double Value) const {
  // The walks take an end within a tolerance: a value a rounding error past it is the end (the
  // labels drawn are those within the ends).
  return IMinimum <= IMaximum ? std::clamp(Value, IMinimum, IMaximum) : Value;
}

TAxisLabelStyle TChartAxis::CalcLabelStyle() {
  const TAxisLabelStyle S = GetLabelStyle();
  return S == TAxisLabelStyle::talAuto ? InternalCalcLabelStyle() : S;
}

TAxisLabelStyle TChartAxis::InternalCalcLabelStyle() {
  if (FMaster) return FMaster->CalcLabelStyle();
  if (!FParentChart) return TAxisLabelStyle::talNone;
  bool Any = false;
  for (std::int32_t I = 0; I < FParentChart->SeriesCount(); ++I) {
    auto* S = dynamic_cast<TChartSeries*>(FParentChart->GetSeries(I));
    if (!S || !S->GetActive() || !SeriesAssociated(S)) continue;
    Any = true;
    const bool NotMandatory = FHorizontal ? S->YMandatory : !S->YMandatory;
    if (S->HasZValues || !NotMandatory) continue;
    if (SeriesHasPointLabels(S)) return TAxisLabelStyle::talPointValue;
    if (S->HasLabels()) return TAxisLabelStyle::talText;
  }
  return Any ? TAxisLabelStyle::talValue : TAxisLabelStyle::talNone;
}

TAxisLabelStyle TChartDepthAxis::InternalCalcLabelStyle() {
  TCustomAxisPanel* P = GetParentChart();
  if (P) {
    for (std::int32_t I = 0; I < P->SeriesCount(); ++I) {
      auto* S = dynamic_cast<TChartSeries*>(P->GetSeries(I));
      if (S && S->GetActive() && (S->HasZValues || S->MinZValue() != S->MaxZValue()))
        return TAxisLabelStyle::talValue;
    }
  }
  return TAxisLabelStyle::talText;
}

void TChartAxis::CalcAllSeries() {
  ISeriesList.clear();
  if (!FParentChart) return;
  for (std::int32_t I = 0; I < FParentChart->SeriesCount(); ++I) {
    auto* S = dynamic_cast<TChartSeries*>(FParentChart->GetSeries(I));
    if (S && S->GetActive() && SeriesAssociated(S)) ISeriesList.push_back(S);
  }
}

bool TChartAxis::GetAxisSeriesLabel(TAxisLabelStyle AStyle, TChartSeries* Series, std::int32_t ValueIndex,
                                    double& Value, String& Text) {
  if (ValueIndex < Series->GetFirstVisibleIndex() || ValueIndex > Series->GetLastVisibleIndex()) return false;
  if (ValueIndex < 0 || ValueIndex >= Series->Count()) return false;
  switch (AStyle) {
    case TAxisLabelStyle::talMark:
      Text = SeriesMarkText(Series, ValueIndex);
      break;
    case TAxisLabelStyle::talText:
      Text = Series->GetXLabel(ValueIndex);
      break;
    case TAxisLabelStyle::talPointValue: {
      TChartValueList* Mandatory = Series->MandatoryValueList;
      TChartValueList* Own = SeriesValueListOfAxis(Series);
      TChartValueList* L = (Own && Own == Mandatory) ? Mandatory : Series->NotMandatoryValueList;
      Text = L ? LabelValue(L->Value[ValueIndex]) : String();
      break;
    }
    default:
      Text.clear();
      break;
  }
  if (const TAxisOnGetLabel* E = ChartOnGetAxisLabel(); E && *E) (*E)(this, Series, ValueIndex, Text);
  if (Text.empty()) return false;
  if (IDepthAxis) {
    TChartValueList* L = SeriesValueListOfAxis(Series);
    Value = L ? L->Value[ValueIndex] : 0;
  } else if (SeriesHasPointLabels(Series)) {
    Value = ValueIndex;
  } else {
    Value = FHorizontal ? Series->GetxValue(ValueIndex) : Series->GetyValue(ValueIndex);
  }
  return true;
}

std::int32_t TChartAxis::DepthAxisPos() {
  const TRectF R = ChartRectOf();
  return FOtherSide ? Round(R.Bottom - CalcZPos()) : Round(R.Top + CalcZPos());
}

// --- the walks ---

bool TChartAxis::IsLabelsVisible() const { return GetLabels(); }
bool TChartAxis::IsGridVisibleAlways() const { return FGrid->GetVisible() && FGrid->GetDrawAlways(); }

void TChartAxis::DrawLabelsStep(TLabelWalk& W) {
  TCanvas3D* C = ChartCanvas();
  const bool Behind = GetLabelsBehind();
  TEntityScope Labels(C, "Labels", nullptr, nullptr, Behind);
  Tick.clear();
  W.Layout = LabelLayout(true);
  if (!FAxisItems->GetAuto()) {
    DoCustomItems(W);
  } else {
    FAxisItems->Clear();
    W.Style = CalcLabelStyle();
    if (W.Style != TAxisLabelStyle::talNone || IsGridVisibleAlways()) {
      if (C) C->AssignFont(GetLabelsFont());
      W.Inc = CalcIncrement();
      W.Step = LabelDateTimeStep(W.Inc);
      const bool LongStep = W.Step >= dsHalfMonth && W.Step <= dsYear;
      if ((W.Inc > 0 || LongStep) && IMaximum >= IMinimum) {
        switch (W.Style) {
          case TAxisLabelStyle::talValue: {
            const TAxisOnGetNextLabel* E = ChartOnGetNextAxisLabel();
            if (E && *E) {
              DoCustomLabels(W);
            } else if (LogValueWalk()) {
              DoDefaultLogLabels(W);
            } else {
              TValueScope<TLabelTexts> Texts(ILabelTexts, ReadableLabels(W.Inc, W.Step));
              DoDefaultLabels(W);
            }
            break;
          }
          case TAxisLabelStyle::talText: {
            auto* D = dynamic_cast<TChartDepthAxis*>(this);
            if (IDepthAxis && D && D->GetLabelsAsSeriesTitles())
              DoSeriesTitleLabels(W);
            else
              DoSeriesLabels(W);
            break;
          }
          case TAxisLabelStyle::talMark:
            DoSeriesLabels(W);
            break;
          case TAxisLabelStyle::talPointValue: {
            // The points' values in the format the room was measured with (MaxLabelsWidth).
            TValueScope<TLabelTexts> Texts(ILabelTexts, PointValueLabelTexts(W.Inc, W.Step));
            DoSeriesLabels(W);
            break;
          }
          default:
            break;
        }
      }
    }
  }
  // An axis of no pixels (its start and end on one) has every tick there: one says it.
  if (IStartPos == IEndPos && Tick.size() > 1) Tick.erase(Tick.begin() + 1, Tick.end());
  LayOutLabels(W);
}

void TChartAxis::LayOutLabels(TLabelWalk& W) {
  W.Layout.Arrange(W.Reverse);
  // The automatic items are the labels drawn.
  for (TAxisLabel& L : W.Layout.GetLabels()) {
    if (!L.Kept || L.Format) continue;
    TAxisItem* Item = FAxisItems->InternalAdd(L.Value, L.Text);
    Item->SetLabelPos(L.Pos);
    L.Item = FAxisItems->GetCount() - 1;
  }
  if (GetLabelsBehind()) DrawLaidLabels(W);
}

bool TChartAxis::LabelOnAxis(std::int32_t Pos) const {
  return (GetLabelsOnAxis() && IGapSize < 1) || (IStartPos < Pos && Pos < IEndPos);
}

void TChartAxis::InternalDrawLabel(TLabelWalk& W, double Value, bool Labelled) {
  const double Shown = ShownLabelValue(Value);
  std::int32_t Pos = 0;
  if (!ValueTick(Shown, Labelled, Pos)) return;
  if (Labelled && IsLabelsVisible() && Shown >= IMinimum && Shown <= IMaximum)
    W.Layout.Offer(Shown, Pos, LabelValue(Shown));
}

bool TChartAxis::ValueTick(double Value, bool Labelled, std::int32_t& Pos) {
  Pos = CalcPosValue(Value);
  if (!LabelOnAxis(Pos)) return false;
  // (With TickOnLabelsOnly the label adds the tick: a labelled value has none where the labels
  // are hidden and the grid is not drawn always.)
  if (!FTickOnLabelsOnly || !Labelled || IsLabelsVisible() || IsGridVisibleAlways()) Tick.push_back(Pos);
  return true;
}

void TChartAxis::AddTickAndSaveLabel(TLabelWalk& W, double Value, std::int32_t Pos, const String& Text,
                                     TCustomTextShape* Format, std::int32_t ItemIndex) {
  if (FTickOnLabelsOnly) Tick.push_back(Pos);
  // A label is drawn when its format is visible (the labels' own for a value label) and its value
  // lies within the ends of this drawing (or every custom item, with IDrawAll).
  const bool Visible = Format ? Format->GetVisible() : IsLabelsVisible();
  const bool Within = (Value >= IMinimum && Value <= IMaximum) || (Format && FAxisItems->IDrawAll);
  if (Visible && Within) W.Layout.Offer(Value, Pos, Text, Format, ItemIndex);
}

TDateTimeStep TChartAxis::LabelDateTimeStep(double Inc) const {
  if (!IAxisDateTime || !FExactDateTime) return dsNone;
  // A step the axis takes by itself from a month on moves by its calendar unit.
  if (FDesiredIncrement == 0) return CalendarLadderStep(Inc);
  TDateTimeStep Step = FindDateTimeStep(FDesiredIncrement);
  if (Step != dsNone)
    while (Inc > DateTimeStep[Step] && Step < dsYear) Step = static_cast<TDateTimeStep>(Step + 1);
  return Step;
}

double TChartAxis::LabelEndTolerance(double End, double Inc) const {
  // The equality tolerance of the end, never more than a hundredth of a step; at least a
  // millionth of a step, far more than a walk of 10000 steps drifts by, but no more than a
  // millionth of the range (less than a pixel): a step far larger than the range puts no label
  // off the axis.
  const double Step = std::fabs(Inc);
  const double Equal = UlpsTolerance(End);
  double Drift = 1e-6 * Step;
  if (!IRangeZero && std::isfinite(IRange)) Drift = std::min(Drift, 1e-6 * std::fabs(IRange));
  return std::max(Drift, Step > 0 ? std::min(Equal, 0.01 * Step) : Equal);
}

double TChartAxis::LabelBelow(double First, std::int64_t N, double Inc) const {
  const double Steps = static_cast<double>(N);
  if (IRangeHalved) return 2 * (0.5 * First - Steps * (0.5 * Inc));
  return First - Steps * Inc;
}

TChartAxis::TLabelEnds TChartAxis::ValueLabelEnds(double Inc, TDateTimeStep Step) const {
  // (Ends at the largest doubles: past them lies no label, only an overflow to infinity.)
  constexpr double Largest = std::numeric_limits<double>::max();
  // A date-time axis mostly in the calendar that reaches past an end of it labels its dates
  // only: a value past it has no text that names it. (An axis mostly past it labels where the
  // numbers fall.)
  double Lo = IMinimum, Hi = IMaximum;
  const bool Calendar = IAxisDateTime && CalendarPart(Lo, Hi);
  // (Nor does an end's tolerance take a label past the calendar's ends.)
  double Top = std::min(Hi + LabelEndTolerance(Hi, Inc), Largest);
  if (Calendar) Top = std::min(Top, CalendarLast);
  TLabelEnds Ends;
  if (IAxisDateTime && FExactDateTime && Step >= dsDay && Step <= dsYear) {
    // A step the axis takes by itself starts on its unit's own boundaries (quarters, whole
    // multiples of its years); a set one at the maximum's month (year).
    Ends.First = FDesiredIncrement == 0 ? CalendarBoundaryAtOrBefore(Hi, Inc) : ZelRoundDate(Hi, Step);
  } else if (SameWithinUlps(IMinimum, IMaximum) || !GetRoundFirstLabel() || !(Inc > 0)) {
    Ends.First = Hi;
  } else {
    // A maximum that is a multiple of the step may divide to just below that multiple.
    double K = std::trunc(Hi / Inc);
    // (Near the largest double the next multiple may not exist.)
    if (const double Next = Inc * (K + 1); std::isfinite(Next) && Next <= Top) K += 1;
    Ends.First = Inc * K;
  }
  // (Down while a step lowers it, by however little: see ForEachDefaultLabel.)
  for (std::int32_t N = 0; Ends.First > Top && N < MaxWalkSteps; ++N) {
    const double Was = Ends.First;
    IncDecDateTime(false, Ends.First, Inc, Step);
    if (!(Ends.First < Was)) break;
  }
  Ends.Limit = std::max(Lo - LabelEndTolerance(Lo, Inc), -Largest);
  if (Calendar) Ends.Limit = std::max(Ends.Limit, CalendarFirst);
  return Ends;
}

bool TChartAxis::DefaultValueWalk() const {
  const TAxisOnGetNextLabel* E = ChartOnGetNextAxisLabel();
  return !(E && *E) && !LogValueWalk();
}

bool TChartAxis::CustomItemOnAxis(TAxisItem* Item) const {
  const double Value = Item->GetValue();
  return Value >= FMinimumValue && Value <= FMaximumValue;
}

void TChartAxis::DoDefaultLabels(TLabelWalk& W) {
  // The labels are laid out once: the drawing's layout that DrawnLabelStep chose the step drawn
  // on is the walk's. The walk adds the ticks (values off the stride the step was chosen with
  // keep theirs).
  const TLabelStep Step = DrawnLabelStep(W.Inc, W.Layout);
  // (A step chosen again as drawn has its own ticks.)
  if (Step.Inc != W.Inc) {
    W.Inc = Step.Inc;
    W.Step = LabelDateTimeStep(W.Inc);
  }
  std::int32_t N = 0;
  ForEachDefaultLabel(W.Inc, W.Step, [&](double Value) {
    std::int32_t Pos = 0;
    ValueTick(Value, Step.Labelled(N++), Pos);
    return true;
  });
}

void TChartAxis::DoCustomLabels(TLabelWalk& W) {
  const TAxisOnGetNextLabel& E = *ChartOnGetNextAxisLabel();
  double Value = IMinimum;
  bool Stop = true;
  std::int32_t Index = 0;
  E(this, Index, Value, Stop);
  if (Stop) {
    if (FLogarithmic && FDesiredIncrement == 0)
      DoDefaultLogLabels(W);
    else
      DoDefaultLabels(W);
    return;
  }
  // A value a little past an end still labels it: within 1e-7, or within a millionth of the
  // range (under a pixel) on an axis narrower than a tenth, so no label lands off the axis.
  double Band = 1e-7;
  if (!IRangeZero && std::isfinite(IRange)) Band = std::min(Band, 1e-6 * std::fabs(IRange));
  for (std::int32_t Count = 0; Count <= 2000; ++Count) {
    if (Value < IMinimum - Band || Value > IMaximum + Band) break;
    InternalDrawLabel(W, Value);
    E(this, ++Index, Value, Stop);
    if (Stop) break;
  }
}

namespace {
// The first index in [From, To) whose value (Values[I], or I when Values is null) passes Test, for
// a Test false then true along the ordered values.
template <class TTest>
std::int32_t FirstIndexOf(const double* Values, std::int32_t From, std::int32_t To, TTest Test) {
  while (From < To) {
    const std::int32_t Mid = From + (To - From) / 2;
    if (Test(Values ? Values[Mid] : static_cast<double>(Mid)))
      To = Mid;
    else
      From = Mid + 1;
  }
  return From;
}
}  // namespace

void TChartAxis::DoSeriesLabels(TLabelWalk& W, std::vector<TDrawnLabel>* Drawn) {
  // A walk that only looks works on a list of its own: it may run inside a walk over the series
  // list (a label drawn in the walk measures the labels' room), whose list it must not touch.
  std::optional<TValueScope<std::vector<TChartSeries*>>> OwnList;
  if (Drawn) OwnList.emplace(ISeriesList, std::vector<TChartSeries*>());
  CalcAllSeries();
  std::int32_t First = INT_MAX;
  std::int32_t Last = -1;
  for (TChartSeries* S : ISeriesList) {
    if (S->GetFirstVisibleIndex() >= 0) First = std::min(First, S->GetFirstVisibleIndex());
    Last = std::max(Last, S->GetLastVisibleIndex());
  }
  if (First != INT_MAX && Last >= First) {
    const bool Trim = FLabels->GetAutomatic() && FLabels->GetAutomatic()->GetTrim();
    // The positions in Tick, to tell a new one without a walk over the list for every point.
    std::unordered_set<std::int32_t> Ticked;
    if (!Drawn) Ticked.insert(Tick.begin(), Tick.end());
    // The positions a label was laid out at (by any series): a label there is the one drawn.
    std::unordered_set<std::int32_t> Labelled;
    for (TChartSeries* S : ISeriesList) {
      TLabelFit Fit(GetLabelsSeparation());
      // One point: its tick and, when it fits, its label. False when it has no label on the axis.
      auto Visit = [&](std::int32_t I, std::int32_t& Pos) -> bool {
        double Value = 0;
        String Text;
        if (!GetAxisSeriesLabel(W.Style, S, I, Value, Text) || Value < IMinimum || Value > IMaximum) return false;
        Pos = CalcPosValue(Value);
        const bool HadTick = Ticked.count(Pos) != 0;
        if (!FTickOnLabelsOnly && !HadTick) {
          if (!Drawn) Tick.push_back(Pos);
          Ticked.insert(Pos);
        }
        if (!IsLabelsVisible() || Text.empty()) return true;
        // No text (not even trimmed) fits inside the previous label's room: nothing is measured.
        if (Fit.Blocked(Pos)) return true;
        std::int32_t Half = 0;
        // The walk's room from its last label, and the label laid out clear of the labels drawn
        // (those of the other series too) when it is drawn.
        auto Fits = [&]() {
          if (Text.empty() || !Fit.Fits(Pos, LabelSizeAlongAxis(Text), Half)) return false;
          if (Drawn || Labelled.count(Pos) != 0) return true;
          if (!W.Layout.Add(Value, Pos, Text)) return false;
          Labelled.insert(Pos);
          return true;
        };
        bool Ok = Fits();
        if (!Ok && Trim) {
          while (!Ok && !Text.empty()) {
            DropLastChar(Text);
            Ok = Fits();
          }
        }
        if (!Ok) return true;
        if (!HadTick) {
          if (Drawn)
            Drawn->push_back({Pos, Text});
          else if (FTickOnLabelsOnly)
            Tick.push_back(Pos);
        }
        Fit.Take(Pos, Half);
        return true;
      };
      const std::int32_t From = std::max(First, S->GetFirstVisibleIndex());
      const std::int32_t To = std::min(Last, S->GetLastVisibleIndex());
      std::int32_t Pos = 0;
      const TAxisPointValues Values = AxisPointValues(S);
      if (!Values.Ordered) {
        for (std::int32_t I = From; I <= To; ++I) Visit(I, Pos);
        continue;
      }
      // Ordered values: the points on the axis are one run of indexes, and the points of one pixel
      // follow each other. The first point of a pixel with a label holds that pixel's tick and
      // label; the rest of the pixel is found by binary search and passed over, so the walk costs
      // the pixels (times log N), not the points.
      std::int32_t I = std::max(From, 0);
      std::int32_t End = To + 1;
      I = FirstIndexOf(Values.Values, I, End, [&](double V) { return V >= IMinimum; });
      End = FirstIndexOf(Values.Values, I, End, [&](double V) { return V > IMaximum; });
      while (I < End) {
        if (!Visit(I, Pos)) {
          ++I;
          continue;
        }
        const std::int32_t Column = Pos;
        I = FirstIndexOf(Values.Values, I + 1, End, [&](double V) { return CalcPosValue(V) != Column; });
      }
    }
  }
  ISeriesList.clear();
}

TChartAxis::TAxisPointValues TChartAxis::AxisPointValues(TChartSeries* S) {
  // The value a point's label stands at (GetAxisSeriesLabel): its index, or its value on this
  // axis. Positions follow the values monotonically where the axis is linear, or logarithmic over
  // positive values.
  TAxisPointValues Result;
  if (IDepthAxis || (FLogarithmic && !(IMinimum > 0))) return Result;
  if (SeriesHasPointLabels(S)) {
    Result.Ordered = true;
    return Result;
  }
  TChartValueList* L = FHorizontal ? S->GetXValues() : S->GetYValues();
  if (!L || !L->IsAscendingFinite()) return Result;
  Result.Ordered = true;
  Result.Values = std::as_const(L->Value).Data();
  return Result;
}

void TChartAxis::DoSeriesTitleLabels(TLabelWalk& W) {
  if (!FParentChart) return;
  bool AnyActive = false;
  for (std::int32_t I = 0; I < FParentChart->SeriesCount() && !AnyActive; ++I)
    AnyActive = FParentChart->GetSeries(I)->GetActive();
  if (!AnyActive) return;
  // The ends of a very wide range saturate: an index past the int32 range names no series (it is
  // held at the int32 end, where none is), never a series by a wrapped index.
  const std::int64_t From = Round64(std::trunc(IMinimum));
  const std::int64_t To = Round64(std::trunc(IMaximum));
  const TAxisOnGetLabel* E = ChartOnGetAxisLabel();
  for (std::int64_t K = From, N = 0; K <= To && N < MaxWalkSteps; ++K, ++N) {
    const double Value = IMaximum - static_cast<double>(K) - 0.5;
    const std::int32_t Pos = CalcPosValue(Value);
    if (!FTickOnLabelsOnly) Tick.push_back(Pos);
    if (IsLabelsVisible()) {
      const std::int32_t Index = SaturateInt(static_cast<double>(K));
      String Text = ChartSeriesTitleLegend(Index);
      if (E && *E) (*E)(this, nullptr, Index, Text);
      // (A depth with no series, or one the event left without a text, shows no label: nothing
      // that would keep its neighbours away, and no item.)
      if (!Text.empty()) AddTickAndSaveLabel(W, Value, Pos, Text, nullptr);
    }
    if (K == To) break;  // (no step past the largest int64)
  }
}

void TChartAxis::DoCustomItems(TLabelWalk& W) {
  // The texts measured for the items' room (MaxLabelsWidth).
  TValueScope<TLabelTexts> Texts(ILabelTexts, CustomItemsLabelTexts());
  // Only the labels this drawing draws keep a rectangle (DrawThisLabel gives it).
  FAxisItems->ClearLabelRects();
  // Each item on the axis has its tick (in the list's order).
  std::vector<std::int32_t> Order;
  Order.reserve(static_cast<std::size_t>(FAxisItems->GetCount()));
  for (std::int32_t I = 0; I < FAxisItems->GetCount(); ++I) {
    TAxisItem* Item = FAxisItems->Get(I);
    if (!CustomItemOnAxis(Item)) continue;
    const std::int32_t Pos = CalcPosValue(Item->GetValue());
    Item->SetLabelPos(Pos);
    if (!FTickOnLabelsOnly) Tick.push_back(Pos);
    Order.push_back(I);
  }
  // Their labels give way as the other walks' do: offered along the axis from its maximum down,
  // the first kept (of items at one value, the first in the list), and the labels moved inside
  // the panel at an end decided after the others. A label that gives way leaves its item and
  // its tick.
  std::stable_sort(Order.begin(), Order.end(), [this](std::int32_t A, std::int32_t B) {
    return FAxisItems->Get(A)->GetValue() > FAxisItems->Get(B)->GetValue();
  });
  for (const std::int32_t I : Order) {
    TAxisItem* Item = FAxisItems->Get(I);
    TCustomTextShape* Format = Item->ActiveFormat();
    if (Format->GetVisible())
      AddTickAndSaveLabel(W, Item->GetValue(), Item->GetLabelPos(), CustomItemText(Item), Format, I);
  }
}

// --- the layout and one label ---

TLabelExtent TChartAxis::MeasureLabel(const String& Text, TCustomTextShape* Format) {
  TLabelExtent E;
  TCanvas3D* C = ChartCanvas();
  if (!C || !FParentChart) return E;
  // (The shared format's texts once in a paint.)
  const bool Memo = IStepMemoOn && !Format;
  if (Memo) {
    if (const auto Found = IExtentMemo.find(Text); Found != IExtentMemo.end()) return Found->second;
  }
  TCustomTextShape* F = Format ? Format : FAxisItems->GetFormat();
  C->AssignFont(F->GetFont());
  E.LineHeight = C->TextHeight("W");
  {
    // The box the format takes around this text, measured on the format, which keeps its own
    // text and bounds.
    const String OwnText = F->GetText();
    const TRectF OwnBounds = F->ShapeBounds;
    TRestoreOnExit Restore([&] {
      F->InternalSetText(OwnText);
      F->ShapeBounds = OwnBounds;
    });
    F->InternalSetText(Text);
    F->CalcBounds(FParentChart);
    E.Width = Round(F->GetWidth());
    E.Height = Round(F->GetHeight());
    E.Lines = F->GetTextFormat() == TTextFormat::ttfNormal ? CountLines(Text) : std::max(1, F->INumLines);
  }
  C->AssignFont(F->GetFont());
  std::int32_t Lines = 1;
  E.TextWidth = ChartMultiLineTextWidth(Text, Lines);
  if (Memo) IExtentMemo.emplace(Text, E);
  return E;
}

TAxisLabelGeometry TChartAxis::LabelGeometry(bool Drawing) {
  TAxisLabelGeometry G;
  G.Horizontal = FHorizontal;
  G.OtherSide = FOtherSide;
  G.Depth = IDepthAxis;
  G.Align = GetLabelsAlign();
  G.Position = GetLabelsPosition();
  G.Angle = GetLabelsAngle();
  G.Exponent = GetLabelsExponent();
  G.Alternate = GetLabelsAlternate();
  G.Separation = GetLabelsSeparation();
  G.Line = FPosLabels;
  G.Z = IZPos;
  G.AxisFrom = static_cast<float>(IStartPos);
  G.AxisTo = static_cast<float>(IEndPos);
  // The logarithmic value labels are decided from the first offered, which stays (the top
  // end's), and so are date-time value labels on alternate rows (the rows of the labels after an
  // end label drawn follow it). Elsewhere (custom items and the depth axis' labels too) a label
  // moved inside the panel at an end gives way to the others.
  G.EndsGiveWay = !(DateTimeValueLabels() && GetLabelsAlternate()) && !LogValueWalk();
  G.EndsLeftOut = Drawing;
  TCanvas3D* C = ChartCanvas();
  if (!C || !FParentChart) return G;
  const bool View3D = ChartView3D();
  // (Labels lie beside the chart's titles and legend, in the strips those took, whole inside the
  // chart and off those parts' own boxes, LabelsKeepOff: a label at an end of a vertical axis
  // beside the title's text, rather than below the whole strip.)
  G.Panel = LabelsArea();
  G.ShiftInside = true;
  if (View3D)
    G.Project = [C](float X, float Y, std::int32_t Z) { return C->Calculate3DPosition(X, Y, static_cast<float>(Z)); };
  G.UnseenGiveWay = UnseenGiveWay();
  C->AssignFont(GetLabelsFont());
  G.Space = C->TextWidth(" ");
  if (IDepthAxis) {
    G.DepthX = FOtherSide ? FPosLabels : FPosLabels - C->TextWidth("W") / 2 - 2;
    G.DepthY = DepthAxisPos();
    G.DepthShift = DepthLabelShift();
  }
  if (Drawing) {
    // The band holds centred labels and those aligned to its far side.
    const TAxisLabelAlign Align = GetLabelsAlign();
    if (Align == TAxisLabelAlign::alCenter || (!FHorizontal && Align == TAxisLabelAlign::alOpposite)) G.Band = SizeLabels();
    // The second row of a vertical axis lies as far out as the room of its labels; of turned
    // labels, a row's room out.
    const bool Turned = G.Angle % 180 != 0;
    if (G.Alternate && Turned) G.AlternateRoom = SizeLabels() / 2;
    else if (G.Alternate && !FHorizontal) G.AlternateRoom = MaxLabelsWidth();
    G.KeepWhole = true;
    // The labels keep off what the panel gathers while it draws the axes: the titles, the parts
    // around the plot, and the labels the other axes drew before them.
    G.KeepOff = LabelsKeepOff();
    if (FShape && FShape->GetVisible() && !FShape->GetTransparent() && !View3D) {
      G.ClipToBack = true;
      G.Clip = FShape->ShapeBounds;
    }
  }
  return G;
}

TAxisLabelLayout TChartAxis::LabelLayout(bool Drawing) {
  // (Steps chosen again as drawn are laid out in the drawing's own geometry.)
  return TAxisLabelLayout(IStepsAsDrawn ? *IStepsAsDrawn : LabelGeometry(Drawing),
                          [this](const String& Text, TCustomTextShape* Format) { return MeasureLabel(Text, Format); });
}

void TChartAxis::DrawLaidLabels(TLabelWalk& W) {
  std::vector<std::int32_t> Refused;
  for (const TAxisLabel& L : W.Layout.GetLabels())
    if (L.Kept && !DrawThisLabel(W.Layout, L) && !L.Format && L.Item >= 0) Refused.push_back(L.Item);
  // (From the last, so that the indexes of the others stay.)
  for (auto It = Refused.rbegin(); It != Refused.rend(); ++It) FAxisItems->Delete(*It);
}

bool TChartAxis::DrawThisLabel(const TAxisLabelLayout& Layout, const TAxisLabel& Label) {
  TCanvas3D* C = ChartCanvas();
  if (!C || !FParentChart) return false;
  TCustomTextShape* F = Label.Format ? Label.Format : FAxisItems->GetFormat();
  TAxisLabel L = Label;
  if (ChartHoverHighlight() && L.Item >= 0) {
    TZelSelected* Sel = FAxisItems->ExistingSelected();
    if (Sel && Sel->GetHover() && Sel->GetHover()->GetVisible() && L.Item == Sel->GetHoverIndex()) {
      // The label under the mouse, in the hover format, where it was laid out.
      F = Sel->GetHover();
      F->GetFont()->SetSize(GetLabelsFont()->GetSize());
      L.Extent = MeasureLabel(L.Text, F);
      Layout.Place(L, L.Outer);
    }
  }
  C->AssignFont(F->GetFont());
  C->SetBackMode(TCanvasBackMode::cbmTransparent);
  String Text = L.Text;
  F->SetText(Text);
  F->CalcBounds(FParentChart);
  // Where the 3D view carries the box, as the layout carried it.
  TRectF R = L.Box;
  R.Offset(L.Shift.X, L.Shift.Y);
  const TRectF Covered = L.Covered;
  if (OnDrawLabel) {
    std::int32_t X = L.X, Y = L.Y, Z = L.Z;
    bool DrawLabel = true;
    OnDrawLabel(this, X, Y, Z, Text, DrawLabel);
    if (!DrawLabel) return false;
    if (Text != L.Text) F->SetText(Text);
  }
  if (L.Item >= 0 && L.Item < FAxisItems->GetCount()) FAxisItems->Get(L.Item)->SetLabelRect(Covered);
  C->SetTextAlign(L.TextAlign);
  const std::int32_t Angle = Layout.GetGeometry().Angle;
  // (The layout raises the exponent of unturned labels only.)
  const std::size_t EPos = GetLabelsExponent() && Angle % 180 == 0 ? Text.find_first_of("Ee") : String::npos;
  if (EPos != String::npos) {
    const String Mantissa = Text.substr(0, EPos);
    const String Power = Text.substr(EPos + 1);
    const std::int32_t Horiz = L.TextAlign & ZelTextAlignCenter;
    float TX = (Horiz == ZelTextAlignCenter) ? (R.Left + R.Right) / 2 : (Horiz == ZelTextAlignRight ? R.Right : R.Left);
    float TY = R.Top;
    if (!F->GetTransparent()) {
      TX += F->GetMargins()->GetLeft();
      TY += F->GetMargins()->GetTop();
    }
    // (R lies where the label is seen: the text is drawn there, flat.)
    C->TextOut(static_cast<float>(Round(TX)), static_cast<float>(Round(TY)), Mantissa);
    const std::int32_t MW = C->TextWidth(Mantissa);
    TZelFont* Font = F->GetFont();
    const float OldSize = Font->GetSize();
    C->AssignFontSize(Font, OldSize * 0.75f);
    const std::int32_t PW = C->TextWidth(Power);
    float PX;
    if (Horiz == ZelTextAlignCenter)
      PX = TX + (MW + 1) / 2.0f + PW / 2.0f;
    else
      PX = TX + MW + 1;
    C->TextOut(static_cast<float>(Round(PX)), static_cast<float>(Round(TY - L.Extent.LineHeight / 2.0f + 2)), Power);
    C->AssignFont(Font);
  } else {
    F->ShapeBounds = R;
    F->Draw(FParentChart, R, Angle, L.Z);
  }
  // (The titles are there from the start of the paint.)
  if (FParentChart->IAxisParts && F != FAxisTitle) FParentChart->IAxisParts->push_back({this, false, Covered});
  return true;
}

std::int32_t TChartAxis::LabelSizeAlongAxis(const String& Text) const { return LabelTextSize(Text, FHorizontal); }

std::int32_t TChartAxis::LabelTextSize(const String& Text, bool IsWidth) const {
  // What the text covers turned by the labels' angle (LabelCover, as the layout turns its box):
  // its width counts unless it runs across the direction measured, its lines' height unless
  // they run along it.
  const std::int32_t Angle = GetLabelsAngle() % 180;
  const bool Wide = Angle != (IsWidth ? 90 : 0);
  const bool Tall = Angle != (IsWidth ? 0 : 90);
  std::int32_t Lines = CountLines(Text);
  std::int32_t Width = 0, Height = 0;
  if (Wide) Width = ChartMultiLineTextWidth(Text, Lines);
  if (Tall) {
    TCanvas3D* C = ChartCanvas();
    Height = C ? C->TextHeight("W") * Lines : 0;
  }
  const TPointF Size = LabelCover(static_cast<float>(Width), static_cast<float>(Height), Angle);
  return static_cast<std::int32_t>(std::ceil(IsWidth ? Size.X : Size.Y));
}

bool TChartAxis::LabelsClear(const TRectF& A, const TRectF& B) const {
  return TAxisLabelLayout::LabelsClear(A, B, FHorizontal, GetLabelsSeparation());
}

void TChartAxis::DrawAxisLabel(std::int32_t X, std::int32_t Y, std::int32_t Angle, const String& St,
                               TCustomTextShape* Format, std::int32_t Z) {
  if (!ChartCanvas() || !FParentChart) return;
  const TAxisLabelLayout Layout = PlaceAxisLabel(X, Y, Angle, St, Format, Z);
  DrawThisLabel(Layout, Layout.GetLabels().front());
}

TAxisLabelLayout TChartAxis::PlaceAxisLabel(std::int32_t X, std::int32_t Y, std::int32_t Angle, const String& St,
                                            TCustomTextShape* Format, std::int32_t Z) {
  // One label placed from (X, Y) (at depth Z on the depth axis) as a walk's label is placed from
  // its tick and line.
  TAxisLabelGeometry G = LabelGeometry(false);
  const TAxisLabelAlign Align = GetLabelsAlign();
  if (Align == TAxisLabelAlign::alCenter || (!FHorizontal && Align == TAxisLabelAlign::alOpposite)) G.Band = SizeLabels();
  G.Angle = Angle;
  G.Position = TAxisLabelsPosition::lpAtTick;
  std::int32_t Pos;
  if (IDepthAxis) {
    G.DepthX = X;
    G.DepthY = Y;
    G.DepthShift = 0;
    Pos = Z;
  } else {
    G.Line = FHorizontal ? Y : X;
    Pos = FHorizontal ? X : Y;
  }
  TAxisLabelLayout Layout(G, [this](const String& Text, TCustomTextShape* F) { return MeasureLabel(Text, F); });
  Layout.Offer(0, Pos, St, Format ? Format : FAxisItems->GetFormat());
  TAxisLabel& L = Layout.GetLabels().front();
  Layout.Place(L, false);
  L.Item = -1;
  return Layout;
}


}  // namespace zel
