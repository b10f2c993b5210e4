// Axis labels: the text of a value, the label style, label sizes, and the walks that choose which
// labels and ticks exist in one drawing, and how one label is placed and drawn.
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
#include "zelgraph/engine/Series.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/constants/Constants.h"
#include "zelgraph/procs/Procs.h"

namespace zel {

namespace {
// Walks stop after this many steps even when a hook keeps moving the value back.
constexpr std::int32_t MaxWalkSteps = 20000;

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

template <class TVisit>
void TChartAxis::ForEachDefaultLabel(double Inc, TDateTimeStep Step, TVisit&& Visit) {
  // (No label from 10000 steps over the range on.)
  if (!(std::fabs(RangeOver(Inc)) < 10000)) return;
  const TLabelEnds Ends = ValueLabelEnds(Inc, Step);
  double Value = Ends.First;
  if (!IRangeZero) {
    if (OnCalcMaxLabel) {
      for (int K = 0; K < 2; ++K) {
        double Delta = Value;
        bool Stop = false;
        OnCalcMaxLabel(this, -1, Delta, Stop);
        Value += Delta;
      }
    }
    if (!SameWithinUlps(IMinimum, IMaximum) && Value - Inc != Value) {
      // Values are the first less whole steps, not a sum of steps that drifts over many labels
      // (unless a hook moves them or the steps are calendar units).
      const double First = Value;
      const bool Exact = !OnNextLabelValue && !CalendarStep(Step, IAxisDateTime);
      for (std::int32_t N = 0; Value >= Ends.Limit && N < MaxWalkSteps; ++N) {
        if (OnNextLabelValue) {
          OnNextLabelValue(this, Value);
          if (Value < Ends.Limit) break;
        }
        // (Dates whole steps of milliseconds below the first are whole milliseconds.)
        const double Label = Exact && IAxisDateTime ? OnStepMilliseconds(Value, Inc) : Value;
        if (!Visit(ShownLabelValue(Label))) return;
        // The walk goes on from the value as it was, not as it was shown, while a step lowers
        // it (by however little: a step of a millisecond is a ten-billionth of a day count in
        // year 9999).
        const double Was = Value;
        if (Exact)
          Value = LabelBelow(First, N + 1, Inc);
        else
          IncDecDateTime(false, Value, Inc, Step);
        if (!(Value < Was)) break;
        // Stepping down by a huge increment leaves rounding noise where the walk crosses zero,
        // which the general number form would show as a label: it is zero.
        if (std::fabs(Value) < std::fabs(Inc) * 1e-9) Value = 0;
      }
      return;
    }
  }
  Visit(ShownLabelValue(Value));
}

// --- text and sizes ---

String TChartAxis::LabelValue(double Value) {
  String Result;
  if (IAxisDateTime) {
    const String& Fmt = FDateTimeFormat.empty() ? ILabelTexts.DateTimeFormat : FDateTimeFormat;
    Result = DateTimeToString(Fmt.empty() ? DateTimeDefaultFormat(IRange) : Fmt, Value);
  } else if (ILabelTexts.Active) {
    const double Q = ILabelTexts.Quantum;
    double V = Value;
    if (Q > 0) {
      const double Rounded = std::nearbyint(Value / Q) * Q;
      if (std::isfinite(Rounded)) V = Rounded;
    }
    if (V == 0) V = 0;  // no "-0"
    if (const std::int32_t S = ILabelTexts.Significant; S > 0 && V != 0 && std::isfinite(V)) {
      // Significant digits of the value's own, from its leading one.
      const std::int32_t Lead = Trunc(std::floor(std::log10(std::fabs(V))));
      if (ILabelTexts.Exponent) {
        Result = FormatFloat("0." + String(static_cast<std::size_t>(S - 1), '#') + "E-0", V);
      } else {
        const std::int32_t Decimals = std::max(0, S - 1 - Lead);
        Result = FormatFloat(Decimals == 0 ? String("#,##0") : "#,##0." + String(static_cast<std::size_t>(Decimals), '#'), V);
      }
    } else if (!ILabelTexts.Exponent) {
      Result = FormatFloat(ILabelTexts.Format.empty() ? FAxisValuesFormat : ILabelTexts.Format, V);
    } else if (V == 0) {
      Result = "0";
    } else {
      // The mantissa keeps the digits down to the step's last one; without a step, the leading
      // digit alone (a power of ten).
      const double Digits = Q > 0 ? std::floor(std::log10(std::fabs(V))) - std::round(std::log10(Q)) : 0;
      const std::int32_t D = std::clamp(Trunc(Digits), 0, 14);
      Result = FormatFloat(D == 0 ? String("0E-0") : "0." + String(D, '#') + "E-0", V);
    }
  } else {
    Result = FormatFloat(FAxisValuesFormat, Value);
  }
  if (const TAxisOnGetLabel* E = ChartOnGetAxisLabel(); E && *E) (*E)(this, nullptr, -1, Result);
  if (GetLabelsMultiLine()) std::replace(Result.begin(), Result.end(), ' ', ZelLineSeparator);
  return Result;
}

std::int32_t TChartAxis::InternalLabelSize(double Value, bool IsWidth) {
  if (GetLabelsGridIgnoresLabelSize()) return 1;
  return LabelTextSize(LabelValue(Value), IsWidth);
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

std::int32_t TChartAxis::MaxLabelsWidth() {
  TCanvas3D* C = ChartCanvas();
  if (!FAxisItems->GetAuto()) {
    // The texts the items draw (DoCustomItems).
    TValueScope<TLabelTexts> Texts(ILabelTexts, CustomItemsLabelTexts());
    std::int32_t Result = 0;
    for (std::int32_t I = 0; I < FAxisItems->GetCount(); ++I) {
      TAxisItem* Item = FAxisItems->Get(I);
      const String Text = CustomItemText(Item);
      if (C) C->AssignFont(Item->ActiveFormat()->GetFont());
      std::int32_t Lines = 1;
      Result = std::max(Result, ChartMultiLineTextWidth(Text, Lines));
    }
    return Result;
  }
  switch (const TAxisLabelStyle Style = CalcLabelStyle()) {
    case TAxisLabelStyle::talValue:
    case TAxisLabelStyle::talPointValue: {
      // The texts of the labels the walk makes: the same ends, the same steps. Ends that lie the
      // wrong way round (a maximum below the minimum) are put in order before the axis draws
      // (AdjustMaxMinRect), and the walk labels them in order.
      const double Lo = IMinimum, Hi = IMaximum;
      const bool Reversed = Hi < Lo;
      TRestoreOnExit Ends([&] {
        if (!Reversed) return;
        IMinimum = Lo;
        IMaximum = Hi;
        InternalCalcRange();
      });
      if (Reversed) {
        IMinimum = Hi;
        IMaximum = Lo;
        InternalCalcRange();
      }
      const double Inc = CalcIncrement();
      const std::int32_t Space = C ? C->TextWidth(" ") : 0;
      // The widest label a walk's layout keeps at the step, measured once in a paint (the step's
      // memo keeps it).
      const auto WidestOnce = [&](auto&& Layout) {
        TStepMemo* M = FindStepMemo();
        if (M && M->Widest >= 0) return M->Widest + Space;
        const std::int32_t Widest = Layout().WidestKept();
        if (M) M->Widest = Widest;
        return Widest + Space;
      };
      if (double Lowest, Start; Inc > 0 && Style == TAxisLabelStyle::talValue && LogValueWalk()) {
        // The texts of the labels the logarithmic walk draws.
        if (!LogWalkEnds(Lowest, Start)) return Space;
        return WidestOnce([&] { return LogLabelsLayout(LogLabels(Lowest, Start)); });
      }
      if (Inc > 0 && Style == TAxisLabelStyle::talValue && DefaultValueWalk())
        // The texts of the labels the default walk draws at the step.
        return WidestOnce([&] { return DefaultLabelsLayout(DefaultLabelStep(Inc)); });
      std::int32_t Result = 0;
      auto Measure = [&](double V) {
        std::int32_t Lines = 1;
        Result = std::max(Result, ChartMultiLineTextWidth(LabelValue(V), Lines));
      };
      if (Inc > 0) {
        const TDateTimeStep Step = LabelDateTimeStep(Inc);
        // The texts in the format the labels take (DrawLabelsStep).
        TLabelTexts T;
        if (Style == TAxisLabelStyle::talPointValue && IAxisDateTime)
          T = PointValueLabelTexts(Inc, Step);
        else if (DefaultValueWalk())
          T = ReadableLabels(Inc, Step);
        TValueScope<TLabelTexts> Texts(ILabelTexts, std::move(T));
        ForEachDefaultLabel(Inc, Step, [&](double V) {
          Measure(V);
          return true;
        });
      } else {
        Measure(IMaximum);
        Measure(IMinimum);
      }
      return Result + Space;
    }
    case TAxisLabelStyle::talMark:
      return ChartMaxMarkWidth();
    case TAxisLabelStyle::talText: {
      if (auto* D = dynamic_cast<TChartDepthAxis*>(this); IDepthAxis && D && D->GetLabelsAsSeriesTitles()) {
        // The series' titles the depth axis draws (its ticks as they were).
        TValueScope<std::vector<std::int32_t>> Ticks(Tick, Tick);
        TLabelWalk W;
        W.Layout = LabelLayout(false);
        DoSeriesTitleLabels(W);
        std::int32_t Result = 0;
        for (const TAxisLabel& L : W.Layout.GetLabels()) Result = std::max(Result, L.Extent.TextWidth);
        return Result;
      }
      const TAxisOnGetLabel* E = ChartOnGetAxisLabel();
      if (!E || !*E) return ChartMaxTextWidth();
      std::int32_t Result = 0;
      for (std::int32_t I = 0; I < FParentChart->SeriesCount(); ++I) {
        auto* S = dynamic_cast<TChartSeries*>(FParentChart->GetSeries(I));
        if (!S) continue;
        for (std::int32_t J = 0; J < S->Count(); ++J) {
          String Text = S->GetXLabel(J);
          (*E)(this, S, J, Text);
          std::int32_t Lines = 1;
          if (!Text.empty()) Result = std::max(Result, ChartMultiLineTextWidth(Text, Lines));
        }
      }
      return Result;
    }
    default:
      return 0;
  }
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
            } else if (FLogarithmic && FDesiredIncrement == 0) {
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
  const std::int32_t Pos = CalcPosValue(Shown);
  if (!LabelOnAxis(Pos)) return;
  // (With TickOnLabelsOnly the label adds the tick.)
  if (!FTickOnLabelsOnly || !Labelled) Tick.push_back(Pos);
  if (Labelled && (IsLabelsVisible() || IsGridVisibleAlways()))
    AddTickAndSaveLabel(W, Shown, Pos, LabelValue(Shown), nullptr);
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
  return !(E && *E) && !(FLogarithmic && FDesiredIncrement == 0);
}

TChartAxis::TLabelTexts TChartAxis::ReadableLabels(double Inc, TDateTimeStep Step) {
  // Only the library's own number format is adapted: a format a program sets is its choice.
  if (IAxisDateTime) return DateTimeLabelTexts(Inc, Step);
  TLabelTexts T;
  if (FAxisValuesFormat != ZelMsg_DefValueFormat || !(Inc > 0) || !std::isfinite(Inc)) return T;
  T.Active = true;
  // The step's last significant digit.
  const double E = std::floor(std::log10(Inc));
  double Quantum = std::pow(10.0, E);
  for (std::int32_t D = 0; D <= 15; ++D) {
    Quantum = std::pow(10.0, E - D);
    if (std::fabs(std::nearbyint(Inc / Quantum) * Quantum - Inc) <= 1e-9 * Inc) break;
  }
  // Labels are multiples of the step only when the first one is rounded to it.
  if (GetRoundFirstLabel() && !SameWithinUlps(IMinimum, IMaximum)) T.Quantum = Quantum;
  // A range the format writes in the general form (very large values) is written in the
  // exponent form throughout, not part fixed and part exponent.
  const double Big = std::max(std::fabs(IMinimum), std::fabs(IMaximum));
  if (std::isfinite(Big) && FormatFloat(FAxisValuesFormat, Big).find_first_of("Ee") != String::npos) {
    T.Exponent = true;
    return T;
  }
  // More decimals only when the format would write two neighbouring labels alike, every value
  // of the range as 0 (very small values, a single label), or a label without its step's last
  // digit (a single label: 0.0015 read as "0.002").
  const std::size_t Dot = FAxisValuesFormat.find('.');
  const std::int32_t Shown = Dot == String::npos ? 0 : static_cast<std::int32_t>(std::count_if(
                                                           FAxisValuesFormat.begin() + static_cast<std::ptrdiff_t>(Dot),
                                                           FAxisValuesFormat.end(), [](char C) { return C == '#' || C == '0'; }));
  const double Scale = std::pow(10.0, Shown);
  bool Alike = false, Any = false, Dropped = false;
  String Previous;
  ForEachDefaultLabel(Inc, Step, [&](double V) {
    const double R = T.Quantum > 0 ? std::nearbyint(V / T.Quantum) * T.Quantum : V;
    String Text = FormatFloat(FAxisValuesFormat, R);
    Alike = Any && Text == Previous;
    Any = true;
    Previous = std::move(Text);
    if (Quantum * Scale < 1 - 1e-9 && std::fabs(R * Scale - std::nearbyint(R * Scale)) > 1e-6) Dropped = true;
    return !Alike;
  });
  // (Values below the default format's last decimal, a thousandth, have no digit of their own in
  // its texts: they read as 0 or 0.001.)
  const bool Small = Big > 0 && Big < 1e-3;
  if (!Alike && !Dropped && !Small) return T;
  const std::int32_t Decimals = std::max(0, -Trunc(std::floor(std::log10(Quantum) + 1e-9)));
  // Very small values read better as exponents than as a run of zeros. Larger ones (a fine step
  // over values of a thousandth or more) lead with few zeros or none: their exponent form would
  // only add its "E" and power to the same digits, and take more room along the axis than the
  // labels need.
  if (Decimals > 6 && Small)
    T.Exponent = true;
  else
    T.Format = "#,##0." + String(Decimals, '#');
  return T;
}

namespace {

// Where Format stands in Formats (a chosen label format; empty is the default, the first).
std::size_t FormatIndex(const std::vector<String>& Formats, const String& Format) {
  const auto Found = std::find(Formats.begin(), Formats.end(), Format);
  return Found == Formats.end() ? 0 : static_cast<std::size_t>(Found - Formats.begin());
}

}  // namespace

String TChartAxis::DistinctDateTimeFormat(const std::vector<double>& Values, bool Whole) const {
  const std::vector<String> Formats = DateTimeLabelFormats(IRange);
  const std::size_t Chosen = FirstDistinctFormat(Formats, Values, Whole);
  return Chosen > 0 ? Formats[Chosen] : String();
}

TChartAxis::TLabelTexts TChartAxis::DateTimeLabelTexts(double Inc, TDateTimeStep Step) {
  TLabelTexts T;
  if (!FDateTimeFormat.empty() || !(Inc > 0)) return T;
  std::vector<double> Values;
  ForEachDefaultLabel(Inc, Step, [&Values](double V) {
    Values.push_back(V);
    return true;
  });
  if (Values.empty()) return T;
  // Each label at a step names its own tick's time, not a time before it.
  T.DateTimeFormat = DistinctDateTimeFormat(Values, true);
  return T;
}

TChartAxis::TLabelTexts TChartAxis::PointValueLabelTexts(double Inc, TDateTimeStep Step) {
  TLabelTexts T;
  if (!IAxisDateTime || !FDateTimeFormat.empty() || !DefaultValueWalk()) return T;
  T = DateTimeLabelTexts(Inc, Step);
  const std::vector<String> Formats = DateTimeLabelFormats(IRange);
  std::size_t I = FormatIndex(Formats, T.DateTimeFormat);
  // Which points get a label depends on the texts' sizes: each format is tried with the labels it
  // would draw.
  TLabelWalk W;
  W.Style = TAxisLabelStyle::talPointValue;
  std::vector<TDrawnLabel> Drawn;
  for (; I + 1 < Formats.size(); ++I) {
    T.DateTimeFormat = I == 0 ? String() : Formats[I];
    Drawn.clear();
    {
      TValueScope<TLabelTexts> Texts(ILabelTexts, T);
      DoSeriesLabels(W, &Drawn);
    }
    std::stable_sort(Drawn.begin(), Drawn.end(),
                     [](const TDrawnLabel& A, const TDrawnLabel& B) { return A.Pos < B.Pos; });
    const auto Same = std::adjacent_find(Drawn.begin(), Drawn.end(), [](const TDrawnLabel& A, const TDrawnLabel& B) {
      return A.Text == B.Text;
    });
    if (Same == Drawn.end()) return T;
  }
  T.DateTimeFormat = I == 0 ? String() : Formats[I];
  return T;
}

TChartAxis::TLabelTexts TChartAxis::CustomItemsLabelTexts() {
  TLabelTexts T;
  if (!IAxisDateTime || !FDateTimeFormat.empty()) return T;
  std::vector<double> Values;
  for (std::int32_t I = 0; I < FAxisItems->GetCount(); ++I) {
    TAxisItem* Item = FAxisItems->Get(I);
    if (Item->GetText().empty() && CustomItemOnAxis(Item) && Item->ActiveFormat()->GetVisible())
      Values.push_back(Item->GetValue());
  }
  // Neighbours along the axis; items at one value are one label.
  std::sort(Values.begin(), Values.end());
  Values.erase(std::unique(Values.begin(), Values.end()), Values.end());
  if (Values.size() < 2) return T;
  T.DateTimeFormat = DistinctDateTimeFormat(Values);
  return T;
}

bool TChartAxis::CustomItemOnAxis(TAxisItem* Item) const {
  const double Value = Item->GetValue();
  return Value >= FMinimumValue && Value <= FMaximumValue;
}

String TChartAxis::CustomItemText(TAxisItem* Item) {
  return Item->GetText().empty() ? LabelValue(Item->GetValue()) : Item->GetText();
}

double TChartAxis::DateTimeLabelsIncrement(double Inc) {
  // Only value labels take the format; a step measured inside a chosen format stays as it is.
  if (!IAxisDateTime || !FDateTimeFormat.empty() || !ILabelTexts.DateTimeFormat.empty() ||
      !DefaultValueWalk())
    return Inc;
  const TAxisLabelStyle Style = CalcLabelStyle();
  if (Style != TAxisLabelStyle::talValue && Style != TAxisLabelStyle::talPointValue) return Inc;
  const std::vector<String> Formats = DateTimeLabelFormats(IRange);
  // Each round either ends or measures a format further down the list, so the rounds end. The
  // labels then take a format no further down the list (in practice no wider) than the one
  // their step was measured with.
  std::size_t Measured = 0;
  for (;;) {
    const TLabelTexts Texts = DateTimeLabelTexts(Inc, LabelDateTimeStep(Inc));
    const std::size_t Chosen = FormatIndex(Formats, Texts.DateTimeFormat);
    if (Chosen <= Measured) return Inc;
    Measured = Chosen;
    TValueScope<TLabelTexts> Scope(ILabelTexts, Texts);
    Inc = CalcIncrement();
  }
}

bool TChartAxis::DateTimeValueLabels() {
  return IAxisDateTime && DefaultValueWalk() && CalcLabelStyle() == TAxisLabelStyle::talValue;
}

bool TChartAxis::AutomaticDateTimeSteps() { return FDesiredIncrement == 0 && DateTimeValueLabels(); }

double TChartAxis::SetDateTimeLabelsIncrement(double Inc) {
  if (!DateTimeValueLabels() || FDesiredIncrement == 0 || IRangeZero) return Inc;
  // A step from the set one up, no shorter than a pixel, may stand in for one that draws fewer
  // than two labels.
  const double Pixels = std::max(1, std::abs(IAxisSize));
  double Shortest = std::max(FDesiredIncrement, DateTimeStep[dsMicrosecond]);
  for (std::int32_t N = 0; N < 100 && Shortest < Inc && RangeOver(Shortest) > Pixels; ++N)
    Shortest = NextSetDateTimeStep(Shortest);
  return KeepDefaultLabelStep(LabelStepThatFits(std::min(Shortest, Inc), Inc, NextSetDateTimeStep,
                                                [this](const TLabelStep& S) { return DefaultLabelsDrawn(S); }, true));
}

double TChartAxis::CalendarLabelsIncrement() {
  const double Pixels = std::max(1, std::abs(IAxisSize));
  // No step shorter than a pixel, nor one that a walk refuses (RangeOver(Inc) of 10000 or more).
  const double Shortest = CalendarStepAtLeast(std::max(RangeOver(Pixels), RangeOver(5000)));
  if (IRangeZero || !std::isfinite(Shortest)) return Shortest;
  // No label is narrower than half the smaller of the ends' default texts (the others only add
  // to them): shorter steps never draw them all.
  const std::int32_t Least = std::max(1, std::min(InternalLabelSize(IMinimum, FHorizontal),
                                                  InternalLabelSize(IMaximum, FHorizontal)) / 2);
  const double Start = std::max(Shortest, CalendarStepAtLeast(RangeOver(Pixels / Least)));
  return KeepDefaultLabelStep(LabelStepThatFits(Shortest, Start, NextCalendarStep,
                                                [this](const TLabelStep& S) { return DefaultLabelsDrawn(S); }, true));
}

namespace {

// A step that labels every Stride-th value of a walk at Inc: its labels Long = Stride x Inc apart.
struct TThinnedStep {
  double Long;
  double Inc;
  std::int32_t Stride;
};

// Whether Value lies on a whole multiple of Step (within a millionth of the step).
bool OnMultiple(double Value, double Step) { return std::fabs(Value / Step - std::nearbyint(Value / Step)) <= 1e-6; }

// The smallest step of the 1-2-5 ladder at or above Value (a step a rounding error below a rung
// is that rung).
double LadderStepAtLeast(double Value) {
  if (!(Value > 0) || !std::isfinite(Value)) return Value;
  // (The first rung above the double just below the least one taken: rungs are the doubles
  // nearest to them, as ZelNextStep gives them.)
  const double Below = std::nextafter(Value * (1 - 1e-9), 0.0);
  return Below > 0 ? ZelNextStep(Below) : Value;
}

}  // namespace

double TChartAxis::ShortestLabelStep(double Lo, double Hi) {
  // No step of labels closer than half the smaller of the ends' default texts (shorter steps
  // never draw them all), nor one finer than the labels' digits show, nor one that the walk
  // refuses (10000 steps over the range or more).
  const double Pixels = std::max(1, std::abs(IAxisSize));
  const std::int32_t Least =
      std::max(1, std::min(InternalLabelSize(Lo, FHorizontal), InternalLabelSize(Hi, FHorizontal)) / 2);
  // (A range wider than the largest double divides in halves: RangeOver.)
  const double Span = Hi - Lo;
  const auto Over = [&](double Divisor) { return std::isfinite(Span) ? Span / Divisor : RangeOver(Divisor); };
  return LadderStepAtLeast(std::max({std::fabs(Over(Pixels / Least)), std::fabs(Over(5000)), SmallestIncrement()}));
}

double TChartAxis::ValueLabelsIncrement(double Inc) {
  if (IAxisDateTime || !DefaultValueWalk() || CalcLabelStyle() != TAxisLabelStyle::talValue || !IsLabelsVisible() ||
      GetLabelsGridIgnoresLabelSize() || IRangeZero || !(Inc > 0) || !std::isfinite(Inc) || !ChartCanvas())
    return Inc;
  if (FDesiredIncrement > 0) {
    // A set increment grows as CalcLabelsIncrement grows it, and never below itself.
    const double Growth = FLogarithmic ? LogGrowth() : 2;
    const double Shortest = std::max(FDesiredIncrement, SmallestIncrement());
    return KeepDefaultLabelStep(LabelStepThatFits(std::min(Shortest, Inc), Inc, [Growth](double S) { return S * Growth; },
                                                  [this](const TLabelStep& S) { return DefaultLabelsDrawn(S); }, true));
  }
  double Shortest = ShortestLabelStep(IMinimum, IMaximum);
  // An axis that shows few points of a series gets no fractional step (CalcLabelsIncrement).
  if (const double Whole = std::floor(RangeOver(1)) + 1; Inc >= 1 && IRange >= 1.1 && Whole < 1e9 &&
                                                          FewPointsOnAxis(static_cast<std::int32_t>(Whole)))
    Shortest = std::max(Shortest, 1.0);
  if (!std::isfinite(Shortest)) return Inc;
  return KeepDefaultLabelStep(LabelStepThatFits(std::min(Shortest, Inc), Inc, ZelNextStep,
                                                [this](const TLabelStep& S) { return DefaultLabelsDrawn(S); }, true));
}

TAxisLabelLayout TChartAxis::DefaultLabelsLayout(const TLabelStep& S) {
  TAxisLabelLayout L = LabelLayout(false);
  const TDateTimeStep Step = LabelDateTimeStep(S.Inc);
  TValueScope<TLabelTexts> Texts(ILabelTexts, ReadableLabels(S.Inc, Step));
  // The labels DoDefaultLabels offers (InternalDrawLabel).
  if (IsLabelsVisible()) {
    std::int32_t N = 0;
    ForEachDefaultLabel(S.Inc, Step, [&](double Value) {
      if (!S.Labelled(N++)) return true;
      const std::int32_t Pos = CalcPosValue(Value);
      if (LabelOnAxis(Pos)) L.Offer(Value, Pos, LabelValue(Value));
      return true;
    });
  }
  L.Arrange();
  return L;
}

TChartAxis::TLabelsDrawn TChartAxis::LabelsDrawn(const TAxisLabelLayout& Layout) const {
  std::int32_t GaveWay = 0;
  for (const TAxisLabel& L : Layout.GetLabels())
    if (L.Moved && !L.Kept) ++GaveWay;
  return {Layout.Offered(), Layout.KeptCount(), Layout.AllFit(), GaveWay};
}

TChartAxis::TLabelStep TChartAxis::LabelStepThatFits(double Shortest, double Start,
                                                     const std::function<double(double)>& Next,
                                                     const std::function<TLabelsDrawn(const TLabelStep&)>& Drawn,
                                                     bool Strides) {
  // The first step from Start whose labels fit (an end label moved inside the panel may give
  // way rather than rule out its step)...
  double Inc = Start;
  TLabelsDrawn D;
  double Most = Start;  // the shortest step that draws the most labels evenly
  std::int32_t MostDrawn = -1;
  for (std::int32_t N = 0; N < 100; ++N) {
    D = Drawn({Inc});
    if (D.Even && D.Drawn > MostDrawn) Most = Inc, MostDrawn = D.Drawn;
    const double After = Next(Inc);
    if (D.Fit || !(After > Inc) || !std::isfinite(After)) break;
    Inc = After;
  }
  // ... unless a longer step draws as many labels with none giving way...
  for (double Longer = Inc; D.Fit && D.GaveWay > 0;) {
    const double After = Next(Longer);
    if (!(After > Longer) || !std::isfinite(After)) break;
    Longer = After;
    const TLabelsDrawn L = Drawn({Longer});
    if (L.Drawn < D.Drawn) break;
    if (L.Fit && L.GaveWay == 0) {
      Inc = Longer;
      D = L;
    }
  }
  const std::int32_t Count = D.Drawn;
  if (Count >= 2) return {Inc};
  // ... and where that draws fewer than two, a shorter step S, or every k-th of its labels
  // (Strides): the longest step k x S whose two or more labels all fit and step evenly, those
  // on whole multiples of it before the others (labels giving way wherever the layout drops
  // them would step unevenly).
  std::vector<TThinnedStep> Thinned;
  std::int32_t N = 0;
  for (double S = Shortest; S < Inc && N < 100; S = Next(S), ++N) {
    const TLabelsDrawn L = Drawn({S});
    if (L.Even && L.Drawn > MostDrawn) Most = S, MostDrawn = L.Drawn;
    if (L.Fit && L.Drawn >= 1) Thinned.push_back({S, S, 1});
    if (Strides)
      for (const std::int32_t K : LabelStrides(S, Next, L.Labels)) Thinned.push_back({K * S, S, K});
    if (!(Next(S) > S)) break;
  }
  // (The longest shorter than the step that fits first, then the shortest from it on; of equal
  // ones the least stride, the fewest ticks.)
  const auto Longer = [Inc](const TThinnedStep& T) { return T.Long >= Inc * (1 - 1e-9); };
  std::stable_sort(Thinned.begin(), Thinned.end(), [&Longer](const TThinnedStep& A, const TThinnedStep& B) {
    if (Longer(A) != Longer(B)) return Longer(B);
    if (std::fabs(A.Long - B.Long) > 1e-9 * B.Long) return Longer(A) ? A.Long < B.Long : A.Long > B.Long;
    return A.Stride < B.Stride;
  });
  std::optional<TLabelStep> Unaligned, One, OneUnaligned;
  for (const TThinnedStep& T : Thinned) {
    for (std::int32_t Phase = 0; Phase < T.Stride; ++Phase) {
      const TLabelStep Step{T.Inc, T.Stride, Phase};
      const TLabelsDrawn L = Drawn(Step);
      if (L.Fit && L.Even && L.Drawn == 1) {
        if (L.Aligned && !One) One = Step;
        if (!OneUnaligned) OneUnaligned = Step;
      }
      if (!(L.Fit && L.Even && L.Drawn >= 2)) continue;
      if (L.Aligned) return Step;
      // (Numbers off the multiples of their step, 30,000 and 50,000 at a step of 20,000, read as
      // no step at all; dates off them still lie on a calendar unit: EvenStride.)
      if (!Unaligned && (IAxisDateTime || !GetRoundFirstLabel())) Unaligned = Step;
    }
  }
  if (Unaligned) return *Unaligned;
  // Where none is, one label rather than none: that of the first of them that draws one (in
  // the texts of a step shorter than the one that fits, which name it to the axis' own grain).
  if (One) return *One;
  if (OneUnaligned) return *OneUnaligned;
  return {Count < MostDrawn ? Most : Inc};
}

namespace {

// The months of a calendar step of months or years (0: none).
std::int64_t MonthsOfStep(TDateTimeStep Step, double Inc) {
  switch (Step) {
    case dsMonth: return 1;
    case dsMonths2: return 2;
    case dsMonths3: return 3;
    case dsMonths4: return 4;
    case dsMonths6: return 6;
    case dsYear: return 12 * std::max<std::int64_t>(1, std::llround(Inc / DateTimeStep[dsYear]));
    default: return 0;
  }
}

// Whether a step of Months (a whole multiple of a calendar step of months) is itself one: a
// month, 2, 3, 4 or 6 of them, or a year times a power of two (the calendar ladder's).
bool MonthsUnit(std::int64_t Months) {
  if (Months <= 6) return Months >= 1 && Months != 5;
  if (Months % 12 != 0) return false;
  const std::int64_t Years = Months / 12;
  return (Years & (Years - 1)) == 0;
}

// The strides that thin a walk of Labels values to every k-th: two labels need k + 1 values.
constexpr std::int32_t MostStride = 100;

// The fixed date-time steps a walk may be thinned to, in milliseconds: the calendar ladder's
// (CalendarStepAtLeast) and the steps between its rungs into which a minute, an hour or a day
// divides whole (2 and 20 s, 2 and 20 min, 3, 4 and 8 h), and 5, 10 and 14 days.
constexpr double ThinnedDateTimeUnits[] = {
    1,        2,        5,        10,       20,       50,       100,       200,       500,
    1e3,      2e3,      5e3,      10e3,     15e3,     20e3,     30e3,      60e3,      120e3,
    300e3,    600e3,    900e3,    1200e3,   1800e3,   3600e3,   7200e3,    10800e3,   14400e3,
    21600e3,  28800e3,  43200e3,  86400e3,  2 * 86400e3, 3 * 86400e3, 5 * 86400e3, 7 * 86400e3,
    10 * 86400e3, 14 * 86400e3, 15 * 86400e3};

}  // namespace

std::vector<std::int32_t> TChartAxis::LabelStrides(double Inc, const std::function<double(double)>& Next,
                                                   std::int32_t Labels) const {
  std::vector<std::int32_t> Result;
  const std::int32_t Most = std::min(Labels - 1, MostStride);
  const TDateTimeStep Step = LabelDateTimeStep(Inc);
  if (IAxisDateTime && CalendarStep(Step, true) && Step >= dsMonth) {
    // Months and years: k times the step's months a calendar unit of them.
    const std::int64_t Months = MonthsOfStep(Step, Inc);
    for (std::int32_t K = 2; K <= Most; ++K)
      if (MonthsUnit(Months * K)) Result.push_back(K);
    return Result;
  }
  if (IAxisDateTime) {
    // Fixed date-time steps: the units above Inc that are whole multiples of it.
    const double Ms = Inc * 86400000.0;
    for (const double Unit : ThinnedDateTimeUnits) {
      const double K = std::nearbyint(Unit / Ms);
      if (K > Most) break;
      if (K >= 2 && std::fabs(K * Ms - Unit) <= 1e-6 * Unit) Result.push_back(static_cast<std::int32_t>(K));
    }
    return Result;
  }
  // The steps of the ladder above Inc that are whole multiples of it.
  double Rung = Inc;
  for (std::int32_t N = 0; N < 100; ++N) {
    const double After = Next(Rung);
    if (!(After > Rung) || !std::isfinite(After)) break;
    Rung = After;
    const double K = std::nearbyint(Rung / Inc);
    if (K > Most) break;
    if (K >= 2 && std::fabs(K * Inc - Rung) <= 1e-9 * Rung) Result.push_back(static_cast<std::int32_t>(K));
  }
  return Result;
}

TChartAxis::TLabelStep TChartAxis::DefaultLabelStep(double Inc) const {
  if (IDefaultLabelStep.Inc == Inc && IDefaultLabelStep.Stride > 1) return IDefaultLabelStep;
  return {Inc};
}

double TChartAxis::KeepDefaultLabelStep(const TLabelStep& Step) {
  IDefaultLabelStep = Step;
  return Step.Inc;
}

void TChartAxis::EvenStride(const std::vector<double>& Values, const TLabelStep& Step, TLabelsDrawn& D) const {
  D.Aligned = true;
  if (Step.Stride <= 1) {
    // The step's own labels: even where they all fit (or one is drawn, or none).
    D.Even = D.Fit || D.Drawn <= 1;
    return;
  }
  const std::int32_t K = Step.Stride;
  const double Long = K * Step.Inc;
  const TDateTimeStep Calendar = LabelDateTimeStep(Step.Inc);
  if (IAxisDateTime && CalendarStep(Calendar, true) && Calendar >= dsMonth) {
    // Months and years: k times the step a calendar unit, the labels on its own boundaries
    // (quarters' starts, 1 January of a whole multiple of its years).
    const std::int64_t Months = MonthsOfStep(Calendar, Step.Inc) * K;
    D.Even = MonthsUnit(Months);
    for (double V : Values) {
      int Y, M, Day;
      DecodeDate(V, Y, M, Day);
      if (Y == 0 || ((std::int64_t(Y) * 12 + (M - 1)) % Months) != 0) D.Even = D.Aligned = false;
    }
    return;
  }
  if (!IAxisDateTime) {
    // Numbers: on a tenth of the longer step (the stride divides 10).
    D.Even = 10 % K == 0;
    for (double V : Values)
      if (!OnMultiple(V, Long)) D.Aligned = false;
    return;
  }
  // Fixed date-time steps: not a calendar step of months (fixed days do not fall on month
  // starts), the labels on the whole milliseconds, seconds, minutes, hours or days of the step.
  D.Even = true;
  if (const TDateTimeStep Longer = LabelDateTimeStep(Long); Longer != dsNone && CalendarStep(Longer, true))
    D.Even = false;
  const double StepMs = std::nearbyint(Long * 86400000.0);
  const double Unit = StepMs >= 86400000 ? 86400000 : StepMs >= 3600000 ? 3600000
                      : StepMs >= 60000 ? 60000 : StepMs >= 1000 ? 1000 : 1;
  bool Whole = true;
  for (double V : Values) {
    const double Ms = std::nearbyint(V * 86400000.0);
    if (!(std::fabs(Ms) < 1e15)) D.Even = false;
    if (std::fmod(Ms, Unit) != 0) Whole = false;
    if (!(StepMs >= 1) || std::fmod(Ms, StepMs) != 0) D.Aligned = false;
  }
  // Off the whole units of the step (a day's labels at noon, a second's at half past), the labels
  // still lie on a calendar unit the step divides into at most ten: where no labels on whole
  // units fit two, a day's step at 12:00 reads as evenly as at midnight.
  if (!Whole) {
    for (auto It = std::rbegin(ThinnedDateTimeUnits); It != std::rend(ThinnedDateTimeUnits) && !Whole; ++It) {
      const double U = *It;
      if (U * 10 < StepMs) break;
      if (std::fmod(StepMs, U) != 0) continue;
      Whole = std::all_of(Values.begin(), Values.end(),
                          [U](double V) { return std::fmod(std::nearbyint(V * 86400000.0), U) == 0; });
    }
  }
  if (!Whole) D.Even = false;
}

TChartAxis::TLabelsDrawn TChartAxis::DefaultLabelsDrawn(const TLabelStep& Step) {
  const TAxisLabelLayout Layout = DefaultLabelsLayout(Step);
  TLabelsDrawn D = LabelsDrawn(Layout);
  // A step whose neighbouring labels read the same in a format the program sets (which shows
  // fewer digits or a coarser date than the step) does not fit: a reader could not tell them
  // apart. (The library's own formats take the digits the step needs: ReadableLabels.)
  if (IAxisDateTime ? !FDateTimeFormat.empty() : FAxisValuesFormat != ZelMsg_DefValueFormat) {
    const String* Previous = nullptr;
    for (const TAxisLabel& L : Layout.GetLabels()) {
      if (!L.Kept) continue;
      if (Previous && *Previous == L.Text) D.Fit = D.Even = false;
      Previous = &L.Text;
    }
  }
  std::vector<double> Values;
  if (Step.Stride > 1)
    for (const TAxisLabel& L : Layout.GetLabels())
      if (L.Kept) Values.push_back(L.Value);
  EvenStride(Values, Step, D);
  return D;
}

void TChartAxis::DoDefaultLabels(TLabelWalk& W) {
  // (Values off the stride the step was chosen with keep their ticks.)
  const TLabelStep Step = DefaultLabelStep(W.Inc);
  std::int32_t N = 0;
  ForEachDefaultLabel(W.Inc, W.Step, [&](double Value) {
    InternalDrawLabel(W, Value, Step.Labelled(N++));
    return true;
  });
}

bool TChartAxis::LogValueWalk() const {
  const TAxisOnGetNextLabel* E = ChartOnGetNextAxisLabel();
  return !(E && *E) && FLogarithmic && FDesiredIncrement == 0;
}

bool TChartAxis::LogWalkEnds(double& Lowest, double& Start) const {
  // (No positive value lies on an axis whose maximum is not positive; ends whose logarithms are
  // equal map every value to the centre, however small and far apart the ends are.)
  if (!(IMaximum > 0) || IRangeLogZero) return false;
  if (IMinimum > 0) {
    Lowest = IMinimum;
    // The decade the minimum lies in: a start rounded up past the minimum would leave a range
    // in the upper part of one decade (5 .. 9.5) without a single label.
    Start = FloorLogPower(IMinimum);
  } else {
    Lowest = Start = LogLowest();
  }
  return true;
}

namespace {

// The power of a logarithmic axis' growth (base) at a whole Exponent, and the exponent of a Power.
double PowerAt(double Growth, double Exponent) { return std::pow(Growth, Exponent); }
double PowerExponent(double Growth, double Power) { return std::nearbyint(std::log(Power) / std::log(Growth)); }

}  // namespace

template <class TVisit>
void TChartAxis::ForEachLogLabel(double Lowest, double Start, double Between, TVisit&& Visit) const {
  // A base below 1 walks by its inverse so that values still grow.
  const double Growth = LogGrowth();
  if (Between == 0) {
    bool Counted = false;
    double Value = Start;
    // Powers equal to an end within the tolerance of the logarithms (a ratio, not a difference:
    // ends of 1e-13 lie far less than a difference of 1e-12 apart).
    const double Top = IMaximum * (1 + 1e-12);
    const double Bottom = Lowest * (1 - 1e-12);
    // Never more ticks than the axis has pixels: over more decades, every k-th decade. (Each
    // power is the base raised to its exponent, not a product that drifts: 1E147, not
    // 9.99999999999999E146.)
    const double Stride = std::nearbyint(std::log(LogStride(Start)) / std::log(Growth));
    const double First = PowerExponent(Growth, Start);
    for (std::int32_t N = 0; Value <= Top && std::isfinite(Value) && N < MaxWalkSteps; ++N) {
      if (Value >= Bottom) {
        Visit(Value, 0.0);
        Counted = true;
      }
      Value = PowerAt(Growth, First + (N + 1) * Stride);
    }
    if (Counted) return;
    // The range lies inside one decade: its multiples of a tenth of the decade (for base 10).
    Between = 1 / Growth;
  }
  // Each decade from Start's up: its power and the multiples of Between times its power that lie
  // in it (the next power starts the next decade).
  const double First = PowerExponent(Growth, Start);
  double Power = Start;
  for (std::int32_t D = 0; D < MaxWalkSteps; ++D, Power = PowerAt(Growth, First + D)) {
    const double Step = Between * Power;
    if (!(Step > 0) || !std::isfinite(Step)) return;
    const double StepTop = IMaximum + LabelEndTolerance(IMaximum, Step);
    const double StepBottom = Lowest - LabelEndTolerance(Lowest, Step);
    if (Power > StepTop) return;
    const double Next = Power * Growth * (1 - 1e-12);
    if (Between < 1) {
      // (A large base puts the minimum many steps above the decade's start.)
      const double First = std::max(0.0, std::floor((StepBottom - Power) / Step));
      for (std::int32_t N = 0; N < MaxWalkSteps; ++N) {
        const double V = Power + (First + N) * Step;
        if (V > StepTop || V >= Next) break;
        if (V >= StepBottom) Visit(V, Step);
      }
    } else {
      if (Power >= StepBottom) Visit(Power, Step);
      const double First = std::max(1.0, std::floor(StepBottom / Step));
      for (std::int32_t N = 0; N < MaxWalkSteps; ++N) {
        const double V = (First + N) * Step;
        if (V > StepTop || V >= Next) break;
        if (V > Power && V >= StepBottom) Visit(V, Step);
      }
    }
  }
}

TChartAxis::TLabelTexts TChartAxis::LogLabelTexts(const std::vector<double>& Values, double Step) const {
  // Only the library's own number format is adapted: a format a program sets is its choice.
  TLabelTexts T;
  if (FAxisValuesFormat != ZelMsg_DefValueFormat || Values.empty()) return T;
  const double Largest = *std::max_element(Values.begin(), Values.end());
  if (const double Growth = LogGrowth(); Growth != 10 && (Step == 0 || Growth == 2)) {
    // The powers of another base, and the steps of a power of 2 between the powers of 2, have no
    // last decimal digit: each reads as its own value to four significant digits (2.718, 0.25,
    // 1,024, 20.09), or more where a step is finer than that against the largest; the exponent
    // form where one would lead with more than three zeros or carry over twelve integer digits.
    const double Smallest = *std::min_element(Values.begin(), Values.end());
    T.Active = true;
    T.Significant = 4;
    if (Step > 0 && Largest > 0)
      T.Significant = std::clamp(2 + Trunc(std::ceil(std::log10(Largest / Step))), 4, 15);
    T.Exponent = Smallest < 1e-3 || Largest >= 1e12;
    return T;
  }
  // Each label's last digit: the power's leading digit, or the step's last one.
  double Quantum = 0;
  if (Step > 0) {
    Quantum = std::pow(10.0, std::floor(std::log10(Step) + 1e-9));
  } else {
    for (double V : Values) {
      const double Q = std::pow(10.0, std::floor(std::log10(V) + 1e-9));
      if (Q > 0 && (Quantum == 0 || Q < Quantum)) Quantum = Q;
    }
  }
  if (!(Quantum > 0)) return T;
  // The default format writes three decimals.
  const std::int32_t Decimals = std::max(0, -Trunc(std::floor(std::log10(Quantum) + 1e-9)));
  if (Decimals <= 3) return T;
  T.Active = true;
  // Very small values read better as exponents than as a run of zeros; powers keep their own
  // leading digit (no common quantum), multiples of a step the step's last digit. A fine step
  // over values of a thousandth or more takes more decimals, as linear labels do (ReadableLabels).
  if (Decimals > 6 && (Step == 0 || Largest < 1e-3)) {
    T.Exponent = true;
    if (Step > 0) T.Quantum = Quantum;
  } else {
    T.Format = "#,##0." + String(Decimals, '#');
  }
  return T;
}

void TChartAxis::DoDefaultLogLabels(TLabelWalk& W) {
  double Lowest, Start;
  if (!LogWalkEnds(Lowest, Start)) return;
  // The lowest value stands for a minimum that is not positive for the rest of the drawing.
  IMinimum = Lowest;
  const double Base = FLogarithmicBase;
  const bool Minor = FMinorGrid->GetVisible();
  if (Minor) {
    const double Below = Start >= IMinimum ? std::pow(Base, std::log(IMinimum) / std::log(Base) - 1) : Start;
    if (Below < IMinimum) Tick.push_back(CalcPosValue(Below));
  }
  const TLogLabels L = LogLabels(Lowest, Start);
  TValueScope<TLabelTexts> Texts(ILabelTexts, LogLabelTexts(L.Values, L.Step));
  for (double V : L.Values) InternalDrawLabel(W, V);
  for (double V : L.Ticks) InternalDrawLabel(W, V, false);
  // The top end is read first: the labels are decided from it down.
  W.Reverse = true;
  if (Minor && Start > IMaximum) Tick.push_back(CalcPosValue(Start));
}

TChartAxis::TLogLabels TChartAxis::LogLabelValues(double Lowest, double Start, double Between) const {
  TLogLabels Result;
  Result.Between = Between;
  ForEachLogLabel(Lowest, Start, Between, [&Result](double V, double Step) {
    Result.Values.push_back(V);
    if (Step > 0 && (Result.Step == 0 || Step < Result.Step)) Result.Step = Step;
  });
  return Result;
}

namespace {

// Whether ascending Values step evenly: their least gap 1, 2 or 5 times a power of ten, every
// gap a whole number of it, every value on a tenth of it.
bool EvenSteps(const std::vector<double>& Values) {
  if (Values.size() < 2) return true;
  double Least = std::numeric_limits<double>::infinity();
  for (std::size_t I = 1; I < Values.size(); ++I) Least = std::min(Least, Values[I] - Values[I - 1]);
  if (!(Least > 0) || !std::isfinite(Least)) return false;
  if (std::fabs(LadderStepAtLeast(Least) - Least) > 1e-6 * Least) return false;
  auto Whole = [](double Ratio) { return std::fabs(Ratio - std::nearbyint(Ratio)) <= 1e-6 * std::max(1.0, std::fabs(Ratio)); };
  for (std::size_t I = 1; I < Values.size(); ++I)
    if (!Whole((Values[I] - Values[I - 1]) / Least)) return false;
  for (double V : Values)
    if (!Whole(V / (Least / 10))) return false;
  return true;
}

}  // namespace

TChartAxis::TLogLabels TChartAxis::DecadeStepLabels(double Lowest, double Start) {
  // The multiples of a decade's power a step of it takes: 1-2-5 times a tenth of it, of it.
  constexpr double Multiples[] = {0.1, 0.2, 0.5, 1, 2, 5};
  std::vector<double> Powers;
  for (double P = Start; P <= IMaximum * (1 + 1e-12) && Powers.size() < 4; P *= 10) Powers.push_back(P);
  TLogLabels Best;
  // The labels of a decade from Power at Step: its multiples of Step from the range's bottom (or
  // the power) to its top (or the next power), each power exactly itself.
  auto DecadeValues = [&](double Power, double Step, std::vector<double>& Values) {
    const double Lo = std::max(Lowest, Power), Hi = std::min(IMaximum, 10 * Power);
    const double Bottom = Lo - LabelEndTolerance(Lo, Step), Top = Hi + LabelEndTolerance(Hi, Step);
    const double From = std::ceil(Bottom / Step), To = std::floor(Top / Step);
    for (double K = From; K <= To && K - From < 1000; ++K) {
      double V = K * Step;
      for (double P : {Power, 10 * Power})
        if (std::fabs(V - P) <= 1e-9 * P) V = P;
      if (V >= Lowest * (1 - 1e-12) && V <= IMaximum * (1 + 1e-12)) Values.push_back(V);
    }
  };
  auto Fits = [&](const std::vector<double>& Values, double Step) {
    TLogLabels L;
    L.Values = Values;
    L.Step = Step;
    return LogLabelsLayout(L).AllFit();
  };
  for (double First : Multiples) {
    // The lowest decade at First times a tenth of its power; each decade above at the least
    // multiple of its own that is a whole number of the step below and whose labels fit.
    std::vector<double> Values, Steps;
    bool Ok = true;
    for (std::size_t D = 0; D < Powers.size() && Ok; ++D) {
      const double Power = Powers[D];
      bool Found = false;
      for (double M : Multiples) {
        const double Step = M * Power;
        if (D == 0 ? M != First : (Step < Steps.back() * (1 - 1e-9) ||
                                   std::fabs(Step / Steps.back() - std::nearbyint(Step / Steps.back())) > 1e-9 * (Step / Steps.back())))
          continue;
        std::vector<double> Decade;
        DecadeValues(Power, Step, Decade);
        if (!Fits(Decade, Step)) continue;
        Steps.push_back(Step);
        for (double V : Decade)
          if (Values.empty() || V > Values.back() * (1 + 1e-9)) Values.push_back(V);
        Found = true;
        break;
      }
      Ok = Found;
    }
    if (!Ok || Values.size() < 2 || !EvenSteps(Values) || !Fits(Values, Steps.front())) continue;
    Best.Values = std::move(Values);
    Best.Step = Steps.front();
    Best.Between = First / 10;
    break;
  }
  return Best;
}

std::int32_t TChartAxis::LongestUnlabelled(const TAxisLabelLayout& Layout) const {
  // From an end to the first label's tick, between neighbours' ticks, from the last to the other end.
  std::vector<std::int32_t> At{IStartPos, IEndPos};
  for (const TAxisLabel& L : Layout.GetLabels())
    if (L.Kept) At.push_back(CalcPosValue(L.Value));
  std::sort(At.begin(), At.end());
  std::int32_t Longest = 0;
  for (std::size_t I = 1; I < At.size(); ++I) Longest = std::max(Longest, At[I] - At[I - 1]);
  return Longest;
}

TChartAxis::TLogLabels TChartAxis::StridedLogLabels(double Lowest) {
  // (A span under 1e-11 of its values is left to the powers' walk: its labels' digits would run
  // into a double's last ones, which differ at every magnitude.)
  const double Range = IMaximum - Lowest;
  if (!(Range > 1e-11 * IMaximum) || !std::isfinite(Range)) return {};
  // The walk's step: a power of ten that puts its values 10 to 100 pixels apart on average, so
  // that the ticks depend on the axis' pixels and not on its texts; the labels are every k-th
  // of the multiples of a step of the ladder from it on (each a whole number of it).
  const double Pixels = std::max(1, std::abs(IEndPos - IStartPos));
  const double Walk = std::pow(10.0, std::ceil(std::log10(Range * 10 / Pixels)));
  if (!(Walk > 0) || !std::isfinite(Walk)) return {};
  std::vector<TThinnedStep> Thinned;
  std::int32_t N = 0;
  for (double S = Walk; S <= Range * (1 + 1e-9) && N < 100; S = ZelNextStep(S), ++N) {
    for (const std::int32_t K : {1, 2, 5, 10}) {
      const double Long = K * S;
      if (Long <= Range * (1 + 1e-9) && std::fabs(LadderStepAtLeast(Long) - Long) <= 1e-9 * Long)
        Thinned.push_back({Long, S, K});
    }
    if (!(ZelNextStep(S) > S)) break;
  }
  // (The shortest first; of equal ones the least stride, the fewest ticks.)
  std::stable_sort(Thinned.begin(), Thinned.end(), [](const TThinnedStep& A, const TThinnedStep& B) {
    return A.Long < B.Long * (1 - 1e-9) || (A.Long <= B.Long * (1 + 1e-9) && A.Stride < B.Stride);
  });
  std::optional<TLogLabels> Unaligned;
  // The walk: the multiples of its step in the range, from the top down.
  const double Top = std::floor((IMaximum + LabelEndTolerance(IMaximum, Walk)) / Walk);
  const double Bottom = std::ceil((Lowest - LabelEndTolerance(Lowest, Walk)) / Walk);
  // (Multiples a double counts exactly, no more than a walk draws.)
  if (!(Top >= Bottom) || Top - Bottom > 1000 || !(Top < 0x1p52)) return {};
  const auto Count = static_cast<std::int32_t>(Top - Bottom);
  for (const TThinnedStep& T : Thinned) {
    // Every k-th multiple of S from a phase: every K-th of the walk's from those on S.
    const auto Stride = static_cast<std::int64_t>(std::nearbyint(T.Long / Walk));
    for (std::int32_t Phase = 0; Phase < T.Stride; ++Phase) {
      TLogLabels L;
      L.Step = T.Inc;
      bool Aligned = true;
      // (The first multiple of S from the top, then Phase of them down.)
      const auto PerStep = static_cast<std::int64_t>(std::nearbyint(T.Inc / Walk));
      const std::int64_t First = (static_cast<std::int64_t>(Top) % PerStep + std::int64_t(Phase) * PerStep);
      for (std::int32_t J = 0; J <= Count; ++J) {
        const double V = (Top - J) * Walk;
        if (!(V > 0)) break;
        if (J < First || (J - First) % Stride != 0) {
          L.Ticks.push_back(V);
          continue;
        }
        L.Values.push_back(V);
        if (!OnMultiple(V, T.Long)) Aligned = false;
      }
      if (L.Values.size() < 2) continue;
      std::reverse(L.Values.begin(), L.Values.end());
      const TAxisLabelLayout Layout = LogLabelsLayout(L);
      if (!(Layout.AllFit() && Layout.KeptCount() >= 2)) continue;
      // (Neighbours a double's digits cannot tell apart.)
      bool Distinct = true;
      const String* Previous = nullptr;
      for (const TAxisLabel& A : Layout.GetLabels()) {
        if (!A.Kept) continue;
        if (Previous && *Previous == A.Text) Distinct = false;
        Previous = &A.Text;
      }
      if (!Distinct) continue;
      if (Aligned) return L;
      // (Within a decade the labels of one step crowd towards its top: two that fit may lie off
      // the multiples of their step, each still on a tenth of it.)
      if (!Unaligned) Unaligned = std::move(L);
    }
  }
  return Unaligned ? *Unaligned : TLogLabels();
}

TChartAxis::TLogLabels TChartAxis::LogLabels(double Lowest, double Start) {
  const double Growth = LogGrowth();
  // Over two decades or more, the powers; over less, their multiples too.
  const double Decades = std::log(IMaximum / Lowest) / std::log(Growth);
  const bool Measured = !GetLabelsGridIgnoresLabelSize() && ChartCanvas();
  if (!(Decades < 2 - 1e-9)) {
    TLogLabels Powers = LogLabelValues(Lowest, Start, 0);
    return Measured ? PowerStrideLabels(std::move(Powers)) : Powers;
  }
  // Other bases: the powers, or a step even in the base over the whole span (never the
  // multiples of a fraction of a power, which for base e are no round numbers).
  if (Growth != 10) {
    TLogLabels Powers = LogLabelValues(Lowest, Start, 0);
    std::erase_if(Powers.Values, [Growth](double V) {
      return std::fabs(V - PowerAt(Growth, PowerExponent(Growth, V))) > 1e-12 * V;
    });
    Powers.Step = 0;
    return Measured ? EvenLogLabels(Lowest, std::move(Powers)) : Powers;
  }
  // From the multiples of a tenth of each decade's power (for base 10), as a range within one
  // decade is labelled, along the 1-2-5 ladder up to the powers alone.
  const double Least = 1 / Growth;
  if (!Measured) return LogLabelValues(Lowest, Start, Least);
  const double Between = LabelStepThatFits(
      // (Past the power itself, a step of 2 or 5 powers would put the decade's power and its
      // multiples unevenly apart: the powers alone follow.)
      Least, Least, [Growth](double K) { return K >= 1 ? Growth : std::min(ZelNextStep(K), Growth); },
      [&](const TLabelStep& K) {
        // (Labels giving way within a decade would step unevenly: only a step whose labels all
        // fit counts as drawing more than one.)
        TLabelsDrawn D = LabelsDrawn(LogLabelsLayout(LogLabelValues(Lowest, Start, K.Inc)));
        D.Even = D.Fit || D.Drawn <= 1;
        return D;
      },
      false).Inc;
  // (A step of a whole decade is the powers alone, each read by its own leading digit.)
  const TLogLabels Uniform = LogLabelValues(Lowest, Start, Between >= Growth ? 0 : Between);
  TLogLabels Result = Uniform;
  // Where that step's labels do not all fit, step unevenly or draw fewer than two, base 10 steps
  // each decade at a step of its own.
  const TAxisLabelLayout Layout = LogLabelsLayout(Uniform);
  // (The powers alone step evenly, a decade apart.)
  if (Layout.AllFit() && Layout.KeptCount() >= 2 && (Between >= Growth || EvenSteps(Uniform.Values))) {
    // Where they leave over a third of the axis without a label (a decade above whose step
    // is too long for the part of it the axis shows), each decade at a step of its own, where
    // that leaves less.
    const std::int32_t Stretch = LongestUnlabelled(Layout);
    if (Growth == 10 && 3 * Stretch > std::abs(IEndPos - IStartPos))
      if (TLogLabels L = DecadeStepLabels(Lowest, Start);
          L.Values.size() >= 2 && LongestUnlabelled(LogLabelsLayout(L)) < Stretch)
        Result = std::move(L);
  } else if (Growth == 10) {
    if (TLogLabels L = DecadeStepLabels(Lowest, Start); L.Values.size() >= 2)
      Result = std::move(L);
    // Where no decade step does, every k-th multiple of a step over the range.
    else if (TLogLabels S = StridedLogLabels(Lowest); S.Values.size() >= 2)
      Result = std::move(S);
  }
  // A span narrower than a decade may be labelled as a linear axis of that span would be, at one
  // 1-2-5 step throughout from the shortest step worth laying out: a tenth of the decade's power
  // may draw a label or two where many fit, and past a power the next decade's step is ten
  // times longer.
  if (!(IMaximum < Lowest * Growth)) return Result;
  return EvenLogLabels(Lowest, std::move(Result));
}

TChartAxis::TLogLabels TChartAxis::EvenLogLabels(double Lowest, TLogLabels ByPowers) {
  // Steps even in the base: powers of 2 for base 2 (their multiples hold the powers), else the
  // 1-2-5 ladder (no fraction of a power of e reads as a round number).
  const bool Binary = LogGrowth() == 2;
  double Shortest = ShortestLabelStep(Lowest, IMaximum);
  if (Binary && Shortest > 0 && std::isfinite(Shortest)) Shortest = std::exp2(std::ceil(std::log2(Shortest) - 1e-9));
  if (!(Shortest > 0) || !(Shortest < IMaximum - Lowest)) return ByPowers;
  const auto Next = [Binary](double S) { return Binary ? 2 * S : ZelNextStep(S); };
  const auto EvenLayout = [&](double S) { return LogLabelsLayout(LogEvenLabelValues(Lowest, S)); };
  const double Step = LabelStepThatFits(
                          Shortest, Shortest, Next,
                          [&](const TLabelStep& S) {
                            TLabelsDrawn D = LabelsDrawn(EvenLayout(S.Inc));
                            D.Even = D.Fit || D.Drawn <= 1;
                            return D;
                          },
                          false)
                          .Inc;
  // Those labels stand in where they all fit and are more, and either the powers' labels are
  // fewer than two or the even ones leave no stretch of the axis as long without a label.
  const TAxisLabelLayout Even = EvenLayout(Step), Powers = LogLabelsLayout(ByPowers);
  const std::int32_t Kept = Powers.KeptCount();
  if (Even.AllFit() && Even.KeptCount() > Kept &&
      (Kept < 2 || LongestUnlabelled(Even) < LongestUnlabelled(Powers)))
    return LogEvenLabelValues(Lowest, Step);
  return ByPowers;
}

TChartAxis::TLogLabels TChartAxis::PowerStrideLabels(TLogLabels Powers) {
  // Where not every power's label fits, every k-th power from the highest down (k of 2, 5, 10,
  // 20 ...) is labelled, the others keep their ticks: the least k whose two labels or more all
  // fit; where none does, the top power's label alone.
  if (Powers.Values.size() < 2 || LogLabelsLayout(Powers).AllFit()) return Powers;
  const double Growth = LogGrowth();
  const double Top = PowerExponent(Growth, Powers.Values.back());
  std::optional<TLogLabels> One;
  for (double K = 2; K < 2 * static_cast<double>(MaxWalkSteps); K = ZelNextStep(K)) {
    TLogLabels L;
    L.Between = Powers.Between;
    L.Ticks = Powers.Ticks;
    for (double V : Powers.Values) {
      const double E = PowerExponent(Growth, V);
      (std::fmod(Top - E, K) == 0 ? L.Values : L.Ticks).push_back(V);
    }
    if (L.Values.empty()) break;
    const TAxisLabelLayout Layout = LogLabelsLayout(L);
    if (!Layout.AllFit()) continue;
    if (L.Values.size() >= 2) return L;
    if (!One) One = std::move(L);
  }
  return One ? *One : Powers;
}

TChartAxis::TLogLabels TChartAxis::LogEvenLabelValues(double Lowest, double Step) const {
  TLogLabels Result;
  if (!(Step > 0) || !std::isfinite(Step)) return Result;
  Result.Step = Step;
  const double Top = IMaximum + LabelEndTolerance(IMaximum, Step);
  const double Bottom = Lowest - LabelEndTolerance(Lowest, Step);
  // (No label from MaxWalkSteps steps over the range on; none at 0 or below.)
  if (!((Top - Bottom) / Step < MaxWalkSteps)) return Result;
  for (double K = std::ceil(Bottom / Step);; ++K) {
    const double V = K * Step;
    if (V > Top) break;
    if (V > 0) Result.Values.push_back(V);
  }
  return Result;
}

TAxisLabelLayout TChartAxis::LogLabelsLayout(const TLogLabels& L) {
  TAxisLabelLayout Layout = LabelLayout(false);
  TValueScope<TLabelTexts> Texts(ILabelTexts, LogLabelTexts(L.Values, L.Step));
  // The labels DoDefaultLogLabels offers (InternalDrawLabel), decided from the top end down.
  for (double V : L.Values) {
    const double Shown = ShownLabelValue(V);
    const std::int32_t Pos = CalcPosValue(Shown);
    if (LabelOnAxis(Pos)) Layout.Offer(Shown, Pos, LabelValue(Shown));
  }
  Layout.Arrange(true);
  return Layout;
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
          return Drawn || HadTick || W.Layout.Add(Value, Pos, Text);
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
  // The logarithmic value labels are decided from the first offered, which stays (the top
  // end's), and so are date-time value labels on alternate rows (the rows of the labels after an
  // end label drawn follow it). Elsewhere (custom items and the depth axis' labels too) a label
  // moved inside the panel at an end gives way to the others.
  G.EndsGiveWay = !(DateTimeValueLabels() && GetLabelsAlternate()) && !LogValueWalk();
  TCanvas3D* C = ChartCanvas();
  if (!C || !FParentChart) return G;
  const bool View3D = ChartView3D();
  G.Panel = LabelsArea(false);
  G.Inside = LabelsArea(true);
  G.ShiftInside = true;
  if (View3D)
    G.Project = [C](float X, float Y, std::int32_t Z) { return C->Calculate3DPosition(X, Y, static_cast<float>(Z)); };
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
    if (FShape && FShape->GetVisible() && !FShape->GetTransparent() && !View3D) {
      G.ClipToBack = true;
      G.Clip = FShape->ShapeBounds;
    }
  }
  return G;
}

TAxisLabelLayout TChartAxis::LabelLayout(bool Drawing) {
  return TAxisLabelLayout(LabelGeometry(Drawing),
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
  TRectF R = L.Box;
  TRectF Covered = L.Covered;
  if (ChartView3D()) {
    const TPointF P = C->Calculate3DPosition(R.Left, R.Top, static_cast<float>(L.Z));
    R = TRectF(P.X, P.Y, P.X + R.Width(), P.Y + R.Height());
  }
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
    C->TextOut3D(Round(TX), Round(TY), L.Z, Mantissa);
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
    C->TextOut3D(Round(PX), Round(TY - L.Extent.LineHeight / 2.0f + 2), L.Z, Power);
    C->AssignFont(Font);
    return true;
  }
  F->ShapeBounds = R;
  F->Draw(FParentChart, R, Angle, L.Z);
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
  DrawThisLabel(Layout, L);
}

}  // namespace zel
