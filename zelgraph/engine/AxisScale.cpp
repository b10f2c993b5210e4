// The axis scale: the ends of one drawing, their rounding, the logarithmic terms and the step
// between labels (numeric, logarithmic and date-time).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <system_error>

#include "platform/SysUtils.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/Series.h"
#include "zelgraph/procs/DateTimeSteps.h"

namespace zel {

double ZelDecimalStep(std::int32_t Mantissa, std::int32_t Exponent) {
  // Read from its decimal text, which rounds once, correctly: a power of ten built by repeated
  // multiplication (or pow) and then times the mantissa gathers an error at each rounding, and
  // labels that are many such steps from zero drift off the multiples they name.
  // (Two 32-bit integers and the "e" take at most 23 characters.)
  char Text[32];
  const std::to_chars_result M = std::to_chars(Text, Text + sizeof Text - 1, Mantissa);
  if (M.ec != std::errc()) return std::numeric_limits<double>::quiet_NaN();
  char* End = M.ptr;
  *End++ = 'e';
  End = std::to_chars(End, Text + sizeof Text, Exponent).ptr;
  double Result = 0;
  if (std::from_chars(Text, End, Result).ec == std::errc::result_out_of_range)
    return Exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return Result;
}

double ZelNextStep(double Value) {
  // Callers pass positive steps; anything else (0, negative, NaN) restarts the ladder at 1.
  if (std::isinf(Value) || !(Value > 0)) return 1;
  // The decade Value lies in (10^E <= Value < 10^(E+1), as doubles: the logarithm may be a
  // rounding error off at a decade's start), then its first rung above Value. Below the normal
  // range a rung may round to Value itself or below: the next decade's rungs follow.
  std::int32_t E = static_cast<std::int32_t>(std::floor(std::log10(Value)));
  if (ZelDecimalStep(1, E) > Value)
    --E;
  else if (ZelDecimalStep(1, E + 1) <= Value)
    ++E;
  for (std::int32_t Decade = E; Decade <= E + 1; ++Decade)
    for (const std::int32_t M : {2, 5, 10})
      if (const double Rung = ZelDecimalStep(M, Decade); Rung > Value) return Rung;
  return std::nextafter(Value, std::numeric_limits<double>::infinity());
}

void TChartAxis::CalcMinMax(double& AMin, double& AMax) {
  // A sub-axis takes its automatic ends from its master's scale.
  const bool AutoMax = FAutomatic || FAutomaticMaximum, AutoMin = FAutomatic || FAutomaticMinimum;
  if (!AutoMax && !AutoMin) return;
  const std::pair<double, double> Ends = FMaster ? std::pair(FMaster->IMinimum, FMaster->IMaximum) : ChartMinMax();
  if (AutoMax) AMax = Ends.second;
  if (AutoMin) AMin = Ends.first;
}

void TChartAxis::AdjustMaxMin() {
  // Rounding the ends steps by labels of the kind this axis shows now (dates or numbers), not
  // the kind the last layout found.
  IAxisDateTime = IsDateTime();
  CalcMinMax(FMinimumValue, FMaximumValue);
  IMaximum = FMaximumValue;
  IMinimum = FMinimumValue;
  if (OnCalcMaxLabel) {
    double Value = IMaximum;
    bool Stop = false;
    OnCalcMaxLabel(this, -1, Value, Stop);
    IMaximum -= Value;
  }
  InternalCalcRange();
  CalcRoundScales();
}

void TChartAxis::InternalCalcRange() {
  IRange = IMaximum - IMinimum;
  // Ends a few units in the last place apart are one value, at any magnitude.
  IRangeZero = SameWithinUlps(IMinimum, IMaximum);
  // Finite ends further apart than the largest double: map in halves (see OffsetPixels).
  IRangeHalved = std::isinf(IRange) && std::isfinite(IMinimum) && std::isfinite(IMaximum);
  // A range so narrow that pixels per unit would overflow: distances are taken at a power of
  // two that brings it near 1 (exact: the distance of two close values keeps its digits).
  constexpr double Narrowest = 0x1p-960;
  IRangeScale = IRangeHalved                                          ? 0.5
                : !IRangeZero && std::fabs(IRange) < Narrowest ? std::ldexp(1.0, std::min(1023, -std::ilogb(IRange)))
                                                               : 1;
  IAxisSizeRange = IRangeZero ? 0 : IAxisSize / Span(IMinimum, IMaximum);
  if (FLogarithmic) {
    // A minimum that is not positive maps as the lowest value the labels start from.
    const double Lowest = IMinimum <= 0 ? LogLowest() : IMinimum;
    const bool Positive = Lowest > 0 && IMaximum > 0;
    ILogLowest = Lowest > 0 ? Lowest : 0;
    ILogMin = Lowest <= 0 ? 0 : std::log(Lowest);
    ILogMax = IMaximum <= 0 ? 0 : std::log(IMaximum);
    IRangeLog = Positive ? LogOffset(IMaximum) : ILogMax - ILogMin;
    // (An axis without two positive ends has no logarithmic range.)
    IRangeLogZero = !Positive || SameWithinUlps(Lowest, IMaximum);
    IAxisLogSizeRange = IRangeLogZero ? 0 : IAxisSize / IRangeLog;
  }
  IZPos = CalcZPos();
}

double TChartAxis::LogOffset(double Value) const {
  // The logarithm of the ratio keeps the digits that the difference of two large logarithms
  // loses (ends a few units in the last place apart at 1e-300). Near the lowest value the
  // difference is exact and log1p keeps its digits, which a ratio rounded near 1 would lose; a
  // ratio beyond the normal range is far from 1, where the difference of logarithms will do.
  const double Ratio = Value / ILogLowest;
  if (Ratio >= 0.5 && Ratio <= 2) return std::log1p((Value - ILogLowest) / ILogLowest);
  return std::isnormal(Ratio) ? std::log(Ratio) : std::log(Value) - ILogMin;
}

double TChartAxis::LogValueAt(double Offset) const {
  // (The inverse of LogOffset, with the same care near the lowest value.)
  if (std::fabs(Offset) < 0.5) return ILogLowest + ILogLowest * std::expm1(Offset);
  const double Value = ILogLowest * std::exp(Offset);
  return std::isnormal(Value) ? Value : std::exp(ILogMin + Offset);
}

void TChartAxis::CalcRoundScales() {
  if (IAxisSize == 0 || IRangeZero) return;
  const bool RoundMax = FMaximumRound && (FAutomatic || FAutomaticMaximum);
  const bool RoundMin = FMinimumRound && (FAutomatic || FAutomaticMinimum);
  double Inc = 0;
  // An end whose rounding would leave the double range (or a step that already has) stays as it is.
  auto Rounded = [&Inc](double End, double Multiple) { return std::isfinite(Inc * Multiple) ? Inc * Multiple : End; };
  if (RoundMax) {
    Inc = CalcIncrement();
    if (Inc != 0) IMaximum = Rounded(IMaximum, std::ceil(IMaximum / Inc));
  }
  if (RoundMin) {
    if (Inc == 0) Inc = CalcIncrement();
    if (Inc != 0) IMinimum = Rounded(IMinimum, std::floor(IMinimum / Inc));
  }
  if (RoundMax || RoundMin) InternalCalcRange();
}

TChartAxis::TStepMemo* TChartAxis::FindStepMemo() {
  // (Steps chosen as drawn are chosen on another layout: never kept.)
  if (!IStepMemoOn || IStepsAsDrawn) return nullptr;
  // (Ends compared bit for bit: a NaN end is never the same, and is measured each time.)
  for (TStepMemo& M : IStepMemo)
    if (M.Minimum == IMinimum && M.Maximum == IMaximum && M.StartPos == IStartPos && M.EndPos == IEndPos &&
        M.AxisSize == IAxisSize && M.Texts == ILabelTexts && M.UnseenGiveWay == UnseenGiveWay())
      return &M;
  return nullptr;
}

double TChartAxis::CalcIncrement() {
  if (const TStepMemo* M = FindStepMemo()) {
    IDefaultLabelStep = M->Step;
    return M->Inc;
  }
  const double Inc = MeasureIncrement();
  if (IStepMemoOn && !IStepsAsDrawn) {
    // (A paint measures a few sets at most; a hook that moves the ends at every call does not
    // grow the list without end.)
    if (IStepMemo.size() >= 8) IStepMemo.erase(IStepMemo.begin());
    IStepMemo.push_back(
        {IMinimum, IMaximum, IStartPos, IEndPos, IAxisSize, ILabelTexts, Inc, IDefaultLabelStep, UnseenGiveWay()});
  }
  return Inc;
}

double TChartAxis::MeasureIncrement() {
  // (The step choice keeps the stride of the default walk's labels it draws at, if any.)
  IDefaultLabelStep = {};
  if (AutomaticDateTimeSteps()) {
    // Measured with the texts each step's labels take, not those of a walk under way.
    TValueScope<TLabelTexts> Texts(ILabelTexts, TLabelTexts());
    return CalendarLabelsIncrement();
  }
  double Lo = IMinimum;
  double Hi = IMaximum;
  if (GetRoundFirstLabel() && FDesiredIncrement != 0) {
    Lo = std::fabs(IMinimum) > 9.223372036854776e18 ? FDesiredIncrement * IMinimum
                                                    : FDesiredIncrement * static_cast<double>(Round64(IMinimum));
    Hi = FDesiredIncrement * std::trunc(IMaximum);
  }
  // Halve whole samples so that the sample shows decimals.
  auto WithDecimals = [](double V) {
    while (std::isfinite(V) && V != 0 && V == std::trunc(V)) V *= 0.5;
    return V;
  };
  const double Mid = std::midpoint(Lo, Hi);
  std::int32_t Size = std::max({InternalLabelSize(WithDecimals(Mid), FHorizontal),
                                InternalLabelSize(Lo, FHorizontal), InternalLabelSize(Hi, FHorizontal)});
  // A range across zero: its middle may be 0, which shows no decimals, and labels below zero
  // carry a sign; a sample from each half.
  if (Lo < 0 && Hi > 0)
    Size = std::max({Size, InternalLabelSize(WithDecimals(0.5 * Lo), FHorizontal),
                     InternalLabelSize(WithDecimals(0.5 * Hi), FHorizontal)});
  if (FDesiredIncrement != 0) {
    Size = std::max(Size, InternalLabelSize(Lo + FDesiredIncrement, FHorizontal));
    Size = std::max(Size, InternalLabelSize(Hi - FDesiredIncrement, FHorizontal));
  }
  double Result = CalcXYIncrement(Size);
  if (GetLabelsAlternate()) Result = FLogarithmic ? Result / FLogarithmicBase : Result * 0.5;
  return ValueLabelsIncrement(SetDateTimeLabelsIncrement(DateTimeLabelsIncrement(Result)));
}

double TChartAxis::CalcXYIncrement(std::int32_t MaxLabelSize) {
  std::int32_t N = 1;
  double Size = MaxLabelSize;
  if (MaxLabelSize > 0 && IAxisSize > 0) {
    const std::int32_t Sep = GetLabelsSeparation();
    if (Sep > 0) Size += Round(Sep * 0.01 * Size);
    N = Round(IAxisSize / Size);
  }
  return CalcLabelsIncrement(N);
}

double TChartAxis::RoundLogPower(double Value) const {
  return std::pow(FLogarithmicBase, Round(std::log(Value) / std::log(FLogarithmicBase)));
}

double TChartAxis::LogLowest() const {
  // 0.1 below a minimum of 0, a power near MinAxisRange below a negative one ...
  double Lowest = IMinimum < 0 ? RoundLogPower(MinAxisRange) : 0.1;
  // (An axis without a positive value shows nothing of a logarithmic scale.)
  if (!(IMaximum > 0)) return std::min(Lowest, IMaximum);
  // ... lowered to the decade of the smallest positive value shown, which then lies on the axis
  // above the values that are not positive ...
  const double Smallest = ChartMinPositive();
  const bool Shown = Smallest > 0 && Smallest <= IMaximum;
  if (Shown && Smallest < Lowest) Lowest = std::min(FloorLogPower(Smallest), Smallest);
  // ... and below the maximum, whatever the base (a power of 2 near 1e-10 lies above 1e-10), so
  // that the axis keeps a range.
  if (!(Lowest < IMaximum)) {
    Lowest = FloorLogPower(IMaximum);
    if (!(Lowest < IMaximum)) Lowest /= LogGrowth();
  }
  // (A maximum at the smallest double has no double below it.)
  return Lowest > 0 ? Lowest : IMaximum;
}

double TChartAxis::LogGrowth() const { return FLogarithmicBase >= 1 ? FLogarithmicBase : 1 / FLogarithmicBase; }

double TChartAxis::LogStride(double Start) const {
  const double Growth = LogGrowth();
  const double Decades = std::floor((std::log(IMaximum) - std::log(Start)) / std::log(Growth)) + 1;
  const double Pixels = std::max(1, std::abs(IAxisSize));
  return Decades > Pixels ? std::pow(Growth, std::ceil(Decades / Pixels)) : Growth;
}

double TChartAxis::FloorLogPower(double Value) const {
  const double Growth = LogGrowth();
  // A value a rounding error below a power belongs to that power's decade.
  const double Exponent = std::floor(std::log(Value) / std::log(Growth) + 1e-9);
  const double Power = std::pow(Growth, Exponent);
  // Below the smallest double no power exists: the decade's end is the first one there is.
  return Power > 0 ? Power : std::pow(Growth, Exponent + 1);
}

double TChartAxis::CalcLabelsIncrement(std::int32_t MaxNumLabels) {
  if (MaxNumLabels <= 0) return IAxisDateTime ? DateTimeStep[dsMicrosecond] : SmallestIncrement();
  if (IAxisDateTime) return CalcDateTimeIncrement(MaxNumLabels);

  double Step;
  if (FDesiredIncrement > 0) {
    Step = FDesiredIncrement;
  } else if (IRangeZero) {
    Step = 1;
  } else {
    Step = std::fabs(RangeOver(MaxNumLabels + 1.0));
    if (FLogarithmic) Step = RoundLogPower(Step);
    if (IRange >= 1.1 && Step < 1 && FewPointsOnAxis(MaxNumLabels)) Step = 1;
  }
  // (A range among the subnormals divides to 0, whose power is 0 too, and a range that is not a
  // number to no step: neither would ever grow.)
  if (!(Step > 0)) Step = SmallestIncrement();
  // A logarithmic base below 1 grows the step by its inverse.
  auto Grow = [&](bool Doubling) {
    if (FLogarithmic)
      Step *= LogGrowth();
    else if (Doubling)
      Step *= 2;
    else
      Step = ZelNextStep(Step);
  };
  std::int64_t C = MaxNumLabels + 1;
  double Finite = Step;  // the last step before one past the largest double
  do {
    Finite = Step;
    const double Q = RangeOver(Step);
    if (std::fabs(Q) < 2147483647.0) {
      C = Round(Q);
      if (C > MaxNumLabels) Grow(FDesiredIncrement > 0);
    } else {
      Grow(false);
    }
  } while (C > MaxNumLabels && !(Step > IRange) && !std::isinf(Step));
  // (A step past the largest double: where it grew along the 1-2-5 ladder, the ladder's last
  // rung (1e308), whose labels at -1e308, 0 and 1e308 the whole doubles still hold, not the
  // range itself, which labels only the ends (0 and 1.797E308); else the range, or where that is
  // wider than the largest double, the last step there was.)
  if (std::isinf(Step)) {
    if (FDesiredIncrement <= 0 && !FLogarithmic) return std::min(Finite, ZelDecimalStep(1, 308));
    return std::isfinite(IRange) ? IRange : Finite;
  }
  return std::max(Step, SmallestIncrement());
}

double TChartAxis::SmallestIncrement() const {
  // MinAxisIncrement where it is a step at the ends' magnitude: below the range and no finer
  // than labels tell apart (1e-12 is no step at 1e-149 nor at 1e20); else the first 1-2-5 step
  // past the finest one, which is also more than what the ends take as one value. Steps stay in
  // the normal range: a subnormal one has too few digits to be multiplied into labels.
  // A number format the program sets writes the multiples of its last digit exactly: a finer
  // step would label values it rounds ("0" at -0.05644 in "#,##0"), or two alike.
  const std::int32_t Decimals = IsAxisValuesFormatStored() && !FLogarithmic && !IAxisDateTime
                                    ? FormatFloatDecimals(FAxisValuesFormat)
                                    : -1;
  const double Written = Decimals >= 0 ? ZelDecimalStep(1, -Decimals) : 0;
  // (Finite ends further apart than the largest double have a magnitude all the same.)
  const double Magnitude = std::max(std::fabs(IMinimum), std::fabs(IMaximum));
  if (!std::isfinite(Magnitude)) return std::max(MinAxisIncrement, Written);
  const double Finest =
      std::max({FinestLabelStep * Magnitude, UlpsTolerance(Magnitude), std::numeric_limits<double>::min()});
  // (MinAxisIncrement only where the range holds four of it: on a narrower range, 2.35e-12 at
  // 2.5e-9, its two or three labels would leave a third of the axis bare where finer steps fit.)
  if (4 * MinAxisIncrement <= std::fabs(IRange) && MinAxisIncrement >= Finest)
    return std::max(MinAxisIncrement, Written);
  return std::max(ZelNextStep(Finest), Written);
}

bool TChartAxis::FewPointsOnAxis(std::int32_t MaxNumLabels) const {
  if (!FParentChart) return false;
  // A series of few points on its non-mandatory axis gets no fractional step.
  for (std::int32_t I = 0; I < FParentChart->SeriesCount(); ++I) {
    auto* S = dynamic_cast<TChartSeries*>(FParentChart->GetSeries(I));
    if (!S || !S->GetActive()) continue;
    const bool NotMandatory = FHorizontal ? S->YMandatory : !S->YMandatory;
    if (NotMandatory && SeriesAssociated(S) && S->Count() <= MaxNumLabels) return true;
  }
  return false;
}

double TChartAxis::RangeOver(double Divisor) const {
  // A range wider than the largest double divides in halves (a quotient above it is infinite).
  return IRangeHalved ? 2 * (Span(IMinimum, IMaximum) / Divisor) : IRange / Divisor;
}

double NextSetDateTimeStep(double Step) {
  if (Step >= DateTimeStep[dsYear]) return Step * 2;
  // (Below a second by milliseconds 1-2-5, which the labels name exactly.)
  return Step < DateTimeStep[dsSecond] ? NextCalendarStep(Step) : NextDateTimeStep(Step);
}

double TChartAxis::SmallestDateTimeIncrement() const {
  const double Finest = DateTimeStep[dsMicrosecond];
  return FDateTimeFormat.empty() ? Finest : std::max(Finest, DateTimeFormatGrain(FDateTimeFormat));
}

double TChartAxis::CalcDateTimeIncrement(std::int32_t MaxNumLabels) {
  if (FDesiredIncrement == 0) {
    // Steps the labels name exactly: calendar steps from a millisecond on.
    double Step = CalendarStepAtLeast(std::max(RangeOver(std::min(MaxNumLabels + 0.5, 1000000.0)),
                                               SmallestDateTimeIncrement()));
    while (Round(RangeOver(Step)) > MaxNumLabels && Step < std::numeric_limits<double>::max())
      Step = NextCalendarStep(Step);
    return Step;
  }
  double Step = std::max(FDesiredIncrement, SmallestDateTimeIncrement());
  if (Step > 0 && MaxNumLabels > 0) {
    if (RangeOver(Step) > 1000000) Step = RangeOver(1000000);
    std::int32_t C;
    do {
      C = Round(RangeOver(Step));
      if (C > MaxNumLabels) Step = NextSetDateTimeStep(Step);
    } while (C > MaxNumLabels && std::isfinite(Step));
  }
  return std::max(Step, DateTimeStep[dsMicrosecond]);
}

bool TChartAxis::IsDateTime() const {
  const TChartAxis* A = this;
  while (A->FMaster) A = A->FMaster;
  if (!A->FParentChart) return false;
  for (std::int32_t I = 0; I < A->FParentChart->SeriesCount(); ++I) {
    auto* S = dynamic_cast<TChartSeries*>(A->FParentChart->GetSeries(I));
    if (!S || !S->GetActive()) continue;
    if (TChartValueList* L = A->SeriesValueListOfAxis(S)) return L->GetDateTime();
  }
  return false;
}

bool TChartAxis::IncDecDateTime(bool Increment, double& Value, double AnIncrement,
                                TDateTimeStep tmpWhichDateTime) const {
  return IncDecDateTime(Increment, Value, AnIncrement, tmpWhichDateTime, IAxisDateTime);
}

bool TChartAxis::CalendarStep(TDateTimeStep Step, bool DateTime) const {
  return FExactDateTime && DateTime && Step >= dsHalfMonth && Step != dsNone;
}

bool TChartAxis::IncDecDateTime(bool Increment, double& Value, double AnIncrement, TDateTimeStep tmpWhichDateTime,
                                bool DateTime) const {
  const double Old = Value;
  const bool Exact = CalendarStep(tmpWhichDateTime, DateTime);
  // Past the calendar's ends (years 1 and 9999) there are no months to step by: the value moves
  // by the plain amount, so that an axis over any range draws.
  if (!ZelTryDateTimeIncrement(Exact, Increment, Value, AnIncrement, tmpWhichDateTime))
    ZelDateTimeIncrement(false, Increment, Value, AnIncrement, tmpWhichDateTime);
  return !SameWithinUlps(Old, Value);
}

void TChartAxis::SetMinMax(double AMin, double AMax) {
  FAutomatic = false;
  FAutomaticMinimum = false;
  FAutomaticMaximum = false;
  InternalSetMinimum(std::min(AMin, AMax));
  InternalSetMaximum(std::max(AMin, AMax));
  // Ends closer than the least range the axis shows are shown as that range about their middle:
  // on a date-time axis, whose labels name whole milliseconds, a millisecond (the ends' own units
  // in the last place where those are coarser); otherwise ends a few units in the last place
  // apart are one value, shown with a span around it that holds a label (EqualEndsHalfSpan).
  // Ends further apart are shown as they are, however close: a box zoomed into the last digits a
  // double holds shows what lay under it.
  const bool DateTime = IsDateTime();
  const double Least = DateTimeStep[dsMillisecond];
  const bool OneValue =
      SameWithinUlps(FMinimumValue, FMaximumValue) || (DateTime && FMaximumValue - FMinimumValue < Least);
  if (OneValue && std::isfinite(FMinimumValue) && std::isfinite(FMaximumValue)) {
    const double Middle = std::midpoint(FMinimumValue, FMaximumValue);
    const double Half = DateTime ? std::max(Least / 2, UlpsTolerance(Middle)) : EqualEndsHalfSpan(Middle);
    constexpr double Largest = std::numeric_limits<double>::max();
    double Lo = std::max(Middle - Half, -Largest), Hi = std::min(Middle + Half, Largest);
    if (FLogarithmic && Middle > 0) {
      // The same factor each way: the middle of the logarithms stays the value's.
      const double Factor = 1 + Half / Middle;
      Lo = Middle / Factor;
      Hi = std::min(Middle * Factor, Largest);
    }
    // Ends on one side of zero stay there (among the subnormals a span around them would not).
    if (FMinimumValue >= 0 && FMaximumValue > 0) Lo = std::max(Lo, 0.0);
    if (FMaximumValue <= 0 && FMinimumValue < 0) Hi = std::min(Hi, 0.0);
    // (The span holds the ends themselves, whatever the rounding of the middle.)
    InternalSetMinimum(std::min(Lo, FMinimumValue));
    InternalSetMaximum(std::max(Hi, FMaximumValue));
  }
  ChartResetSubScales();
}

double EqualEndsHalfSpan(double Value) {
  // MinAxisRange where it makes a range around the value that labels can show: neither so wide
  // that it takes ends of both signs around a value that is not zero (an axis around 1e-300 from
  // -1e-10, which no logarithmic scale takes) nor so narrow beside the value that no label step
  // fits in it (labels show 15 significant digits: around 1e5, 1e-10 is finer than any step
  // they name, and around 1e20 the ends would stay one value). Else the share EqualEndsShare of
  // the value, and never less than the ends tell apart.
  const double Size = std::fabs(Value);
  if (Size == 0 || (MinAxisRange < Size && MinAxisRange >= EqualEndsShare * Size)) return MinAxisRange;
  return std::max(EqualEndsShare * Size, UlpsTolerance(Size));
}

}  // namespace zel
