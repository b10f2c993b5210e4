// Axis labels: the choice of the label step (the increment choosers of numbers, set and calendar
// date-time steps), the step whose labels fit as laid out, the strides that thin a walk to every
// k-th label, and the step the default walk keeps for the paint.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/Math.h"
#include "platform/Scope.h"
#include "platform/SysUtils.h"
#include "zelgraph/constants/Constants.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisLabelWalks.h"
#include "zelgraph/procs/DateTimeSteps.h"

namespace zel {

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
  // No step shorter than a pixel, nor one that a walk refuses (RangeOver(Inc) of 10000 or more),
  // nor one finer than a set format writes.
  const double Shortest =
      CalendarStepAtLeast(std::max({RangeOver(Pixels), RangeOver(5000), SmallestDateTimeIncrement()}));
  if (IRangeZero || !std::isfinite(Shortest)) return Shortest;
  // No label is narrower than half the smaller of the ends' default texts (the others only add
  // to them): shorter steps never draw them all.
  const std::int32_t Least = std::max(1, std::min(InternalLabelSize(IMinimum, FHorizontal),
                                                  InternalLabelSize(IMaximum, FHorizontal)) / 2);
  const double Start = std::max(Shortest, CalendarStepAtLeast(RangeOver(Pixels / Least)));
  return KeepDefaultLabelStep(LabelStepThatFits(Shortest, Start, NextCalendarStep,
                                                [this](const TLabelStep& S) { return DefaultLabelsDrawn(S); }, true));
}

double TChartAxis::ShortestLabelStep(double Lo, double Hi) {
  // No step of labels closer than half the smaller of the ends' default texts (shorter steps
  // never draw them all), nor one finer than the labels' digits show, nor one that the walk
  // refuses (10000 steps over the range or more).
  const double Pixels = std::max(1, std::abs(IAxisSize));
  // (The library's own texts of a step's labels carry the step's digits only: an end the format
  // writes in the general form, 15 digits of 3.92903462903339E306, stands for labels as short as
  // its leading digit, 4E306.)
  const auto Size = [this](double V) {
    const std::int32_t Own = InternalLabelSize(V, FHorizontal);
    if (FAxisValuesFormat != ZelMsg_DefValueFormat) return Own;
    TLabelTexts Leading;
    Leading.Active = Leading.Exponent = true;
    TValueScope<TLabelTexts> Texts(ILabelTexts, Leading);
    return std::min(Own, InternalLabelSize(V, FHorizontal));
  };
  const std::int32_t Least = std::max(1, std::min(Size(Lo), Size(Hi)) / 2);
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
  // (No step lies past the largest double: where the labels' size asks for one, the ladder's
  // last rung, 1e308, is the longest there is.)
  Shortest = std::min(Shortest, ZelDecimalStep(1, 308));
  if (!std::isfinite(Shortest)) return Inc;
  // (A step the walk refuses, 10000 steps over the range or more, offers no label, which no
  // layout fails: the search starts past it, at the shortest step worth laying out.)
  const bool Refused = !(std::fabs(RangeOver(Inc)) < 10000);
  return KeepDefaultLabelStep(LabelStepThatFits(Refused ? Shortest : std::min(Shortest, Inc),
                                                Refused ? std::max(Inc, Shortest) : Inc, ZelNextStep,
                                                [this](const TLabelStep& S) { return DefaultLabelsDrawn(S); }, true));
}

TAxisLabelLayout TChartAxis::DefaultLabelsLayout(const TLabelStep& S, bool Drawing) {
  TAxisLabelLayout L = LabelLayout(Drawing);
  TValueScope<TLabelTexts> Texts(ILabelTexts, ReadableLabels(S.Inc, LabelDateTimeStep(S.Inc)));
  return LayOutDefaultLabels(S, std::move(L));
}

TAxisLabelLayout TChartAxis::LayOutDefaultLabels(const TLabelStep& S, TAxisLabelLayout L) {
  // The labels of the default walk (every value it labels on the axis, in its order).
  if (IsLabelsVisible()) {
    std::int32_t N = 0;
    ForEachDefaultLabel(S.Inc, LabelDateTimeStep(S.Inc), [&](double Value) {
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
    // (Years past any calendar's are held where their months, times a stride, still count.)
    case dsYear: return 12 * std::max<std::int64_t>(1, std::llround(std::min(Inc / DateTimeStep[dsYear], 1e15)));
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
    // (1 January of a whole multiple of its years) first. Off them, labels on the starts of
    // quarters (a step of 3 months) or years (a step of years) still read as that unit: 1997 and
    // 1999 step by two years as 1998 and 2000 do.
    const std::int64_t Months = MonthsOfStep(Calendar, Step.Inc) * K;
    const std::int64_t Unit = Months >= 12 ? 12 : Months == 3 ? 3 : 1;
    D.Even = MonthsUnit(Months);
    for (double V : Values) {
      int Y, M, Day;
      DecodeDate(V, Y, M, Day);
      const std::int64_t At = std::int64_t(Y) * 12 + (M - 1);
      if (Y == 0 || At % Unit != 0) D.Even = false;
      if (Y == 0 || At % Months != 0) D.Aligned = false;
    }
    return;
  }
  if (!IAxisDateTime) {
    // Numbers: on a tenth of the longer step (the stride divides 10), or on its own multiples
    // (every 4th of a step of 5: 2, 4, 6, a step of the ladder however its ticks divide it).
    for (double V : Values)
      if (!OnMultiple(V, Long)) D.Aligned = false;
    D.Even = 10 % K == 0 || D.Aligned;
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

bool TChartAxis::LabelsInSetFormat() const {
  return IAxisDateTime ? !FDateTimeFormat.empty() : FAxisValuesFormat != ZelMsg_DefValueFormat;
}

bool TChartAxis::KeptLabelsReadAlike(const TAxisLabelLayout& Layout) const {
  // (The library's own formats take the digits the step needs, ReadableLabels, and tell two
  // labels a step or more apart: only a format the program sets, which shows fewer digits or a
  // coarser date than the step, can write neighbours alike.)
  if (!LabelsInSetFormat()) return false;
  const String* Previous = nullptr;
  for (const TAxisLabel& L : Layout.GetLabels()) {
    if (!L.Kept) continue;
    if (Previous && *Previous == L.Text) return true;
    Previous = &L.Text;
  }
  return false;
}

TChartAxis::TLabelsDrawn TChartAxis::DefaultLabelsDrawn(const TLabelStep& Step) {
  const TAxisLabelLayout Layout = DefaultLabelsLayout(Step);
  TLabelsDrawn D = LabelsDrawn(Layout);
  // As drawn (EndsLeftOut), labels left out between two kept (under another part) fit where those
  // kept still step evenly: 1, 3 and 4 of a step do, 2 and 4 of a step of 2 (4 apart) do not.
  if (!D.Fit && Layout.GetGeometry().EndsLeftOut && D.Drawn >= 2 && KeptOnEvenStride(Layout, Step)) D.Fit = true;
  // A step whose neighbouring labels read the same does not fit: a reader could not tell them
  // apart.
  if (KeptLabelsReadAlike(Layout)) D.Fit = D.Even = false;
  std::vector<double> Values;
  if (Step.Stride > 1)
    for (const TAxisLabel& L : Layout.GetLabels())
      if (L.Kept) Values.push_back(L.Value);
  EvenStride(Values, Step, D);
  return D;
}

TChartAxis::TLabelStep TChartAxis::DrawnLabelStep(double Inc, TAxisLabelLayout& Laid) {
  const TLabelStep Step = DefaultLabelStep(Inc);
  // (Each step tried is laid out in the drawing's layout as it came, with nothing offered.)
  const TAxisLabelLayout Drawing = std::move(Laid);
  Laid = LayOutDefaultLabels(Step, Drawing);
  if (!IsLabelsVisible() || IRangeZero || !(Inc > 0) || !ChartCanvas()) return Step;
  // The step chosen again with every step tried laid out as drawn (IStepsAsDrawn): the first
  // whose drawing keeps its labels in one run or stepping evenly, and where that is fewer than
  // two, a shorter step or stride of it that keeps two or more. Taken (into Laid) where its
  // drawing keeps two or more so, none of them reading alike.
  const auto ChosenAgain = [&]() -> std::optional<TLabelStep> {
    TLabelStep Again;
    TAxisLabelLayout AgainLaid;
    {
      TValueScope<const TAxisLabelGeometry*> AsDrawn(IStepsAsDrawn, &Drawing.GetGeometry());
      TValueScope<TLabelStep> Chosen(IDefaultLabelStep, IDefaultLabelStep);
      {
        // (Measured with the texts each step's labels take, as CalcIncrement measures.)
        TValueScope<TLabelTexts> Texts(ILabelTexts, TLabelTexts());
        Again = DefaultLabelStep(MeasureIncrement());
      }
      TValueScope<TLabelTexts> Texts(ILabelTexts, ReadableLabels(Again.Inc, LabelDateTimeStep(Again.Inc)));
      AgainLaid = LayOutDefaultLabels(Again, Drawing);
    }
    if (AgainLaid.KeptCount() < 2 || !(AgainLaid.InOneRun() || KeptOnEvenStride(AgainLaid, Again)) ||
        KeptLabelsReadAlike(AgainLaid))
      return std::nullopt;
    Laid = std::move(AgainLaid);
    return Again;
  };
  // Where the drawing keeps fewer than two labels of the step (it left out labels the choice took
  // to fit, under other parts of the chart, off the panel or as their turned covers lie), the
  // step is chosen again as drawn.
  if (Laid.KeptCount() < 2) return ChosenAgain().value_or(Step);
  // Labels the drawing leaves out at the ends of the walk (beyond a panel's edge, under another
  // part) leave the others stepping as they did; so do labels left out between two it keeps
  // where those kept are every k-th of the walk on an even stride, gaps and all (1, 2, 4 and 5
  // of a step, the third under another part). Others do not (every other label of a step of 5
  // kept as the labels crowd: 5, 15, 25, or 2,000,000 and 2,400,000 of a step of 200,000).
  // (Where two kept on either side of one left out read the same in a format the program sets,
  // days at "hh:nn", the step is chosen again as drawn, below.)
  if ((Laid.InOneRun() || KeptOnEvenStride(Laid, Step)) && !KeptLabelsReadAlike(Laid)) return Step;
  const auto Next = [this](double S) { return NextDefaultLabelStep(S); };
  const std::int32_t Labels = Step.Stride <= 1 ? Laid.Offered() : LayOutDefaultLabels({Inc}, Drawing).Offered();
  std::optional<TLabelStep> Unaligned;
  TAxisLabelLayout UnalignedLaid;
  for (const std::int32_t K : LabelStrides(Inc, Next, Labels)) {
    if (K <= Step.Stride) continue;
    for (std::int32_t Phase = 0; Phase < K; ++Phase) {
      const TLabelStep Thinned{Inc, K, Phase};
      TAxisLabelLayout Layout = LayOutDefaultLabels(Thinned, Drawing);
      if (Layout.KeptCount() < 2 || !Layout.InOneRun()) continue;
      TLabelsDrawn D = LabelsDrawn(Layout);
      std::vector<double> Values;
      for (const TAxisLabel& L : Layout.GetLabels())
        if (L.Kept) Values.push_back(L.Value);
      EvenStride(Values, Thinned, D);
      if (!D.Even || KeptLabelsReadAlike(Layout)) continue;
      if (D.Aligned) {
        Laid = std::move(Layout);
        return Thinned;
      }
      if (!Unaligned && (IAxisDateTime || !GetRoundFirstLabel())) {
        Unaligned = Thinned;
        UnalignedLaid = std::move(Layout);
      }
    }
  }
  if (Unaligned) {
    Laid = std::move(UnalignedLaid);
    return *Unaligned;
  }
  // No stride keeps two or more in one run: the step is chosen again as drawn, and where that
  // keeps fewer than two, the drawing keeps the longest run of the labels it keeps (of equal ones
  // the top's, offered first), which step as the step does.
  if (const std::optional<TLabelStep> Again = ChosenAgain()) return *Again;
  Laid.KeepLongestRun(false);
  return Step;
}

double TChartAxis::NextDefaultLabelStep(double Inc) const {
  // (ValueLabelsIncrement's ladder: a set increment grows by doubling, or by the base on a
  // logarithmic axis; date-time strides go by the calendar's units, whatever the ladder.)
  if (FDesiredIncrement > 0) return Inc * (FLogarithmic ? LogGrowth() : 2);
  return ZelNextStep(Inc);
}

bool TChartAxis::KeptOnEvenStride(const TAxisLabelLayout& Laid, const TLabelStep& Step) const {
  // The labels kept, by where the walk offered them (every Stride-th of its values).
  std::vector<std::int32_t> At;
  std::vector<double> Values;
  const std::vector<TAxisLabel>& Offered = Laid.GetLabels();
  for (std::size_t I = 0; I < Offered.size(); ++I)
    if (Offered[I].Kept) {
      At.push_back(static_cast<std::int32_t>(I));
      Values.push_back(Offered[I].Value);
    }
  if (At.size() < 2) return true;
  // Every gap a whole number of the least, which is the step's own or a stride it may thin to.
  std::int32_t Least = At[1] - At[0];
  for (std::size_t I = 2; I < At.size(); ++I) Least = std::min(Least, At[I] - At[I - 1]);
  for (std::size_t I = 1; I < At.size(); ++I)
    if ((At[I] - At[I - 1]) % Least != 0) return false;
  if (Least == 1) return true;
  // (The walk holds at least every Stride-th value offered and those between: enough for any
  // stride two labels kept lie apart.)
  const std::int32_t Stride = std::max(1, Step.Stride);
  const std::int32_t K = Least * Stride;
  const std::vector<std::int32_t> Strides =
      LabelStrides(Step.Inc, [this](double S) { return NextDefaultLabelStep(S); }, Laid.Offered() * Stride);
  if (std::find(Strides.begin(), Strides.end(), K) == Strides.end()) return false;
  // (As the strides are taken: numbers off the longer step's multiples only where the first
  // label is not rounded to the step.)
  TLabelsDrawn D;
  D.Fit = true;
  EvenStride(Values, {Step.Inc, K, 0}, D);
  return D.Even && (D.Aligned || IAxisDateTime || !GetRoundFirstLabel());
}

}  // namespace zel
