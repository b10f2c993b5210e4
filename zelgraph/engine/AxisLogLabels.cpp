// Axis labels: the logarithmic walk: its ends, the powers and their multiples, the steps of a
// decade, the even and strided labels of a narrow span, and the layout of its labels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Scope.h"
#include "platform/SysUtils.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisLabelWalks.h"

namespace zel {

bool TChartAxis::LogValueWalk() const {
  const TAxisOnGetNextLabel* E = ChartOnGetNextAxisLabel();
  // (Ends whose logarithms are one value map every value to the centre: the default walk labels
  // that value there, as it does on a linear axis over one value.)
  return !(E && *E) && FLogarithmic && FDesiredIncrement == 0 && !IRangeLogZero;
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

// The least gap between neighbours of ascending Values (at least two), where it is a positive
// number; else none.
std::optional<double> LeastGap(const std::vector<double>& Values) {
  double Least = std::numeric_limits<double>::infinity();
  for (std::size_t I = 1; I < Values.size(); ++I) Least = std::min(Least, Values[I] - Values[I - 1]);
  if (!(Least > 0) || !std::isfinite(Least)) return std::nullopt;
  return Least;
}

// Whether Ratio is a whole number, to a millionth of it.
bool WholeNumber(double Ratio) { return std::fabs(Ratio - std::nearbyint(Ratio)) <= 1e-6 * std::max(1.0, std::fabs(Ratio)); }

// Whether ascending Values step evenly in the numbers of a logarithmic axis of Growth: their
// least gap a step even in the base (a power of 2 for base 2, else 1, 2 or 5 times a power of
// ten), every gap a whole number of it, every value on its multiples (base 10: on a tenth of it,
// where a decade's own steps crowd towards its top). (Values on a sliver of one power are many
// millions of steps: a value a tenth of a step off them is off, however far from 0 it lies.)
bool EvenSteps(const std::vector<double>& Values, double Growth = 10) {
  if (Values.size() < 2) return true;
  const std::optional<double> Gap = LeastGap(Values);
  if (!Gap) return false;
  const double Least = *Gap;
  const double Even = Growth == 2 ? std::exp2(std::nearbyint(std::log2(Least))) : LadderStepAtLeast(Least);
  if (std::fabs(Even - Least) > 1e-6 * Least) return false;
  for (std::size_t I = 1; I < Values.size(); ++I)
    if (!WholeNumber((Values[I] - Values[I - 1]) / Least)) return false;
  const double On = Growth == 10 ? Least / 10 : Least;
  return std::all_of(Values.begin(), Values.end(), [On](double V) { return OnMultiple(V, On); });
}

// Whether ascending Values lie on the multiples of their least gap (1.5, 2.5, 4.5 do not: were
// the first two left out, the others would read off any step's multiples).
bool OnLeastGap(const std::vector<double>& Values) {
  if (Values.size() < 2) return true;
  const std::optional<double> Least = LeastGap(Values);
  return Least && std::all_of(Values.begin(), Values.end(), [&Least](double V) { return OnMultiple(V, *Least); });
}

// Whether ascending Values are powers of Growth at one stride (every k-th power).
bool EvenPowers(const std::vector<double>& Values, double Growth) {
  double Stride = 0;
  for (std::size_t I = 0; I < Values.size(); ++I) {
    const double E = PowerExponent(Growth, Values[I]);
    if (std::fabs(Values[I] - PowerAt(Growth, E)) > 1e-9 * Values[I]) return false;
    if (I == 0) continue;
    const double Gap = E - PowerExponent(Growth, Values[I - 1]);
    if (I > 1 && Gap != Stride) return false;
    Stride = Gap;
  }
  return true;
}

// Whether the labels a layout keeps step evenly in the numbers of an axis of Growth: powers at
// one stride, or a step even in the base.
bool KeptStepEvenly(const TAxisLabelLayout& Layout, double Growth) {
  std::vector<double> Kept;
  for (const TAxisLabel& A : Layout.GetLabels())
    if (A.Kept) Kept.push_back(A.Value);
  std::sort(Kept.begin(), Kept.end());
  return EvenPowers(Kept, Growth) || EvenSteps(Kept, Growth);
}

// Whether the labels a layout offers all fit and those it keeps read apart: neighbours that read
// the same (in a format the program sets, which may show fewer digits than the labels' step or
// the powers need, or where a double's digits run out) cannot be told apart. Where labels left
// out at the ends may leave the others (the drawing's layout, EndsLeftOut; labels a 3D view shows
// outside the panel, Unseen), those kept still step evenly in the numbers of an axis of Growth
// (a climb's, whose steps grow, may not): 0.6, 0.8, 1 and 5 step by tenths, 1 and 5 alone by 4.
bool FitApart(const TAxisLabelLayout& Layout, double Growth) {
  if (!Layout.AllFit()) return false;
  const String* Previous = nullptr;
  std::vector<double> Kept;
  bool Unseen = false;
  for (const TAxisLabel& A : Layout.GetLabels()) {
    Unseen = Unseen || A.Unseen;
    if (!A.Kept) continue;
    if (Previous && *Previous == A.Text) return false;
    Previous = &A.Text;
    Kept.push_back(A.Value);
  }
  if (!(Layout.GetGeometry().EndsLeftOut || Unseen) || Kept.size() == Layout.GetLabels().size()) return true;
  return KeptStepEvenly(Layout, Growth);
}

// The labels of a layout counted for LabelStepThatFits, where only labels that all fit and read
// apart fit, and labels giving way (which would step unevenly) count as more than one only then.
template <class TDrawn>
TDrawn EvenLogLabelsDrawn(TDrawn D, const TAxisLabelLayout& Layout, double Growth) {
  D.Fit = FitApart(Layout, Growth);
  D.Even = D.Fit || D.Drawn <= 1;
  return D;
}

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
    // A stride of several decades may pass over every power of a range that holds some (an
    // axis of a few pixels over many decades): the powers in it at the same stride, from the
    // first of them.
    if (const double Low = std::ceil(std::log(Bottom) / std::log(Growth) - 1e-9); PowerAt(Growth, Low) <= Top) {
      for (std::int32_t N = 0; N < MaxWalkSteps; ++N) {
        const double V = PowerAt(Growth, Low + N * Stride);
        if (!(V <= Top) || !std::isfinite(V)) break;
        Visit(V, 0.0);
      }
      return;
    }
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
  // The top end is read first: the labels are decided from it down.
  W.Reverse = true;
  const std::size_t Ticks = Tick.size();
  const auto Offer = [&](const TLogLabels& L) {
    TValueScope<TLabelTexts> Texts(ILabelTexts, LogLabelTexts(L.Values, L.Step));
    // (A value a set format rounds keeps its tick without a label.)
    for (double V : L.Values) InternalDrawLabel(W, V, LogLabelWritten(V));
    for (double V : L.Ticks) InternalDrawLabel(W, V, false);
    W.Layout.Arrange(W.Reverse);
  };
  Offer(LogLabels(Lowest, Start));
  // Where the drawing keeps fewer than two of them, leaves out one between two it keeps, or leaves
  // out one at an end (a pane's end, another part) so that those it keeps step unevenly (1E7, 5E7,
  // 1E8 of a decade's steps without 5E6) (it leaves out labels the choice took to fit), the labels
  // are chosen again with every choice laid out as drawn, and taken where the drawing keeps two
  // or more of them in one run, stepping evenly (as DrawnLabelStep chooses a step again).
  if ((W.Layout.KeptCount() < 2 || !FitApart(W.Layout, LogGrowth())) && IsLabelsVisible() && ChartCanvas()) {
    const TAxisLabelGeometry Drawing = W.Layout.GetGeometry();
    TValueScope<const TAxisLabelGeometry*> AsDrawn(IStepsAsDrawn, &Drawing);
    const TLogLabels Again = LogLabels(Lowest, Start);
    if (const TAxisLabelLayout Laid = LogLabelsLayout(Again); Laid.KeptCount() >= 2 && FitApart(Laid, LogGrowth())) {
      Tick.resize(Ticks);
      W.Layout = LabelLayout(true);
      Offer(Again);
    }
  }
  // Where the drawing still leaves out a label between two it keeps, and those it keeps step
  // unevenly, the longest run of them is drawn (of equal ones the top's, decided first).
  if (!W.Layout.InOneRun() && !KeptStepEvenly(W.Layout, LogGrowth())) W.Layout.KeepLongestRun(W.Reverse);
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
    return FitApart(LogLabelsLayout(L), LogGrowth());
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
      if (!(FitApart(Layout, LogGrowth()) && Layout.KeptCount() >= 2)) continue;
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
    if (!Measured) return Powers;
    // (A set format may round the powers, base e's all but 1, and a 3D view may show some outside
    // the panel, where they give way: the climbing labels where fewer than two are labelled.)
    // (Only a 3D view's axes, as they draw, see labels outside the panel.)
    TLogLabels Strided = PowerStrideLabels(std::move(Powers));
    bool Unseen = false;
    if (UnseenGiveWay()) {
      const TAxisLabelLayout Laid = LogLabelsLayout(Strided);
      Unseen = std::any_of(Laid.GetLabels().begin(), Laid.GetLabels().end(), [](const TAxisLabel& L) { return L.Unseen; });
    }
    return ClimbWhereBetter(Lowest, std::move(Strided), LogFormatGrain() > 0 || Unseen ? 2 : 1, false);
  }
  // Other bases: the powers, or a step even in the base over the whole span (never the
  // multiples of a fraction of a power, which for base e are no round numbers).
  if (Growth != 10) {
    TLogLabels Powers = LogLabelValues(Lowest, Start, 0);
    std::erase_if(Powers.Values, [Growth](double V) {
      return std::fabs(V - PowerAt(Growth, PowerExponent(Growth, V))) > 1e-12 * V;
    });
    Powers.Step = 0;
    return Measured ? ClimbWhereBetter(Lowest, EvenLogLabels(Lowest, std::move(Powers)), 2, true) : Powers;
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
        const TAxisLabelLayout Layout = LogLabelsLayout(LogLabelValues(Lowest, Start, K.Inc));
        return EvenLogLabelsDrawn(LabelsDrawn(Layout), Layout, LogGrowth());
      },
      false).Inc;
  // (A step of a whole decade is the powers alone, each read by its own leading digit.)
  const TLogLabels Uniform = LogLabelValues(Lowest, Start, Between >= Growth ? 0 : Between);
  TLogLabels Result = Uniform;
  // Where that step's labels do not all fit, step unevenly or draw fewer than two, base 10 steps
  // each decade at a step of its own.
  const TAxisLabelLayout Layout = LogLabelsLayout(Uniform);
  // (The powers alone step evenly, a decade apart.)
  if (FitApart(Layout, LogGrowth()) && Layout.KeptCount() >= 2 && (Between >= Growth || EvenSteps(Uniform.Values))) {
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
  if (IMaximum < Lowest * Growth) Result = EvenLogLabels(Lowest, std::move(Result));
  // (Base 10 steps each decade at a step of its own where a third is left without a label. As
  // drawn, where a label left out under another part cuts every step's run short, the climbing
  // labels step past it where they leave less of the axis bare.)
  return ClimbWhereBetter(Lowest, std::move(Result), 2, IStepsAsDrawn != nullptr);
}

TChartAxis::TLogLabels TChartAxis::ClimbWhereBetter(double Lowest, TLogLabels Chosen, std::int32_t Fewer,
                                                     bool Stretches) {
  TAxisLabelLayout Layout = LogLabelsLayout(Chosen);
  if (!FitApart(Layout, LogGrowth())) {
    // Labels that do not all fit would be thinned unevenly: the first the layout keeps (the
    // top's) stands alone, the others keep their ticks.
    const auto First = std::find_if(Layout.GetLabels().begin(), Layout.GetLabels().end(),
                                    [](const TAxisLabel& L) { return L.Decided && L.Kept; });
    TLogLabels Alone;
    Alone.Between = Chosen.Between;
    Alone.Step = Chosen.Step;
    Alone.Ticks = std::move(Chosen.Ticks);
    for (double V : Chosen.Values)
      (First != Layout.GetLabels().end() && std::fabs(V - First->Value) <= 1e-12 * V ? Alone.Values : Alone.Ticks).push_back(V);
    Chosen = std::move(Alone);
    Layout = LogLabelsLayout(Chosen);
  }
  const std::int32_t Kept = Layout.KeptCount();
  const std::int32_t Stretch = LongestUnlabelled(Layout);
  if (Kept >= Fewer && !(Stretches && 3 * Stretch > std::abs(IEndPos - IStartPos))) return Chosen;
  TLogLabels Climbing = ClimbingLogLabels(Lowest);
  if (Climbing.Values.size() < 2) return Chosen;
  if (Kept >= Fewer && !(LongestUnlabelled(LogLabelsLayout(Climbing)) < Stretch)) return Chosen;
  // (The values chosen keep their ticks.)
  for (const std::vector<double>* From : {&Chosen.Values, &Chosen.Ticks})
    for (double V : *From)
      if (std::none_of(Climbing.Values.begin(), Climbing.Values.end(), [V](double C) { return std::fabs(C - V) <= 1e-12 * V; }))
        Climbing.Ticks.push_back(V);
  return Climbing;
}

double TChartAxis::LogFormatGrain() const {
  if (!IsAxisValuesFormatStored()) return 0;
  const std::int32_t Decimals = FormatFloatDecimals(FAxisValuesFormat);
  return Decimals >= 0 ? ZelDecimalStep(1, -Decimals) : 0;
}

bool TChartAxis::LogLabelWritten(double Value) const {
  const double Grain = LogFormatGrain();
  if (!(Grain > 0)) return true;
  const double Units = Value / Grain;
  return std::isfinite(Units) && std::fabs(Units - std::nearbyint(Units)) <= 1e-9 * std::max(1.0, std::fabs(Units));
}

TChartAxis::TLogLabels TChartAxis::ClimbLogLabels(double Lowest, double First, bool Phased) {
  TLogLabels L;
  L.Step = First;
  const bool Binary = LogGrowth() == 2;
  TAxisLabelLayout Layout = LabelLayout(false);
  TValueScope<TLabelTexts> Texts(ILabelTexts, LogLabelTexts({Lowest, IMaximum}, First));
  const double Top = IMaximum + LabelEndTolerance(IMaximum, First);
  double Step = First;
  // The next value after V at the step: its next multiple, or (Phased) V and the step.
  const auto After = [&](double V) { return Phased ? V + Step : (std::nearbyint(V / Step) + 1) * Step; };
  double V = std::ceil((Lowest - LabelEndTolerance(Lowest, First)) / Step) * Step;
  std::int32_t Missed = 0;
  for (std::int32_t N = 0; N < MaxWalkSteps && std::isfinite(V); ++N) {
    if (!(V <= Top)) break;
    bool Kept = false;
    if (V > 0 && LogLabelWritten(V)) {
      const double Shown = ShownLabelValue(V);
      const std::int32_t Pos = CalcPosValue(Shown);
      Kept = LabelOnAxis(Pos) && Layout.Add(Shown, Pos, LabelValue(Shown));
    }
    if (Kept) L.Values.push_back(V);
    // (The lowest values a set format rounds give way to the first it writes; a climb whose
    // first label finds no place within a few steps gives up.)
    if (Kept || (L.Values.empty() && ++Missed < 16)) {
      V = After(V);
      continue;
    }
    if (L.Values.empty()) break;
    // The next step a whole number of this one (base 2: twice it; else 1 -> 2, 2 -> 10, 5 ->
    // 10), from the last label: its first multiple above it, or (Phased) a step above it.
    if (Binary) {
      Step *= 2;
    } else {
      const double Lead = Step / std::pow(10.0, std::floor(std::log10(Step) + 1e-9));
      Step = LadderStepAtLeast(Step * (Lead > 1.5 && Lead < 3 ? 4.9 : 1.9));
    }
    if (!(Step > 0) || !std::isfinite(Step)) break;
    const double Last = L.Values.back();
    V = Phased ? Last + Step : (std::floor(Last / Step + 1e-9) + 1) * Step;
  }
  return L;
}

TChartAxis::TLogLabels TChartAxis::ClimbingLogLabels(double Lowest) {
  const double Growth = LogGrowth();
  const bool Binary = Growth == 2;
  const double Range = IMaximum - Lowest;
  if (!(Range > 0) || !std::isfinite(Range) || !(Lowest > 0)) return {};
  // The first step tried: labels a pixel apart at the lowest value, no finer than the labels'
  // digits or a set format write.
  const double Pixels = std::max(1, std::abs(IEndPos - IStartPos));
  double First = std::max({Lowest * std::log(IMaximum / Lowest) / Pixels, SmallestIncrement(), LogFormatGrain()});
  First = Binary ? std::exp2(std::ceil(std::log2(First) - 1e-9)) : LadderStepAtLeast(First);
  TLogLabels Best, Phased, Past;
  std::int32_t BestStretch = 0, BestKept = 0, PastStretch = 0;
  for (std::int32_t N = 0; N < 30 && First > 0 && First <= Range; ++N, First = Binary ? 2 * First : ZelNextStep(First)) {
    for (const bool Phase : {false, true}) {
      TLogLabels L = ClimbLogLabels(Lowest, First, Phase);
      if (L.Values.size() < 2 || !EvenSteps(L.Values, Growth)) continue;
      const TAxisLabelLayout Layout = LogLabelsLayout(L);
      const std::int32_t Kept = Layout.KeptCount();
      if (!FitApart(Layout, LogGrowth()) || Kept < 2) continue;
      const std::int32_t Stretch = LongestUnlabelled(Layout);
      if (Phase) {
        // (Of the labels off their step's multiples, those of the longest first step: the
        // roundest values; and of those on the multiples of their least gap, those that leave
        // the least of the axis bare, of equal ones the longest first step's.)
        if (OnLeastGap(L.Values) && (Past.Values.empty() || Stretch <= PastStretch)) {
          Past = L;
          PastStretch = Stretch;
        }
        Phased = std::move(L);
        continue;
      }
      if (Best.Values.empty() || Stretch < BestStretch || (Stretch == BestStretch && Kept > BestKept)) {
        Best = std::move(L);
        BestStretch = Stretch;
        BestKept = Kept;
      }
    }
  }
  // Labels on their steps' multiples first; but where those leave over a third of the axis bare
  // (a climb on multiples gives up at a label left out under another part: the next multiples of
  // its longer steps fall under it too), the phased labels that step past it and leave less.
  if (Best.Values.empty()) return Phased;
  if (3 * BestStretch > std::abs(IEndPos - IStartPos) && !Past.Values.empty() && PastStretch < BestStretch) return Past;
  return Best;
}

TChartAxis::TLogLabels TChartAxis::EvenLogLabels(double Lowest, TLogLabels ByPowers) {
  // Steps even in the base: powers of 2 for base 2 (their multiples hold the powers), else the
  // 1-2-5 ladder (no fraction of a power of e reads as a round number).
  const bool Binary = LogGrowth() == 2;
  double Shortest = std::max(ShortestLabelStep(Lowest, IMaximum), LogFormatGrain());
  if (Binary && Shortest > 0 && std::isfinite(Shortest)) Shortest = std::exp2(std::ceil(std::log2(Shortest) - 1e-9));
  if (!(Shortest > 0) || !(Shortest < IMaximum - Lowest)) return ByPowers;
  const auto Next = [Binary](double S) { return Binary ? 2 * S : ZelNextStep(S); };
  const auto EvenLayout = [&](double S) { return LogLabelsLayout(LogEvenLabelValues(Lowest, S)); };
  const double Step = LabelStepThatFits(
                          Shortest, Shortest, Next,
                          [&](const TLabelStep& S) {
                            const TAxisLabelLayout Layout = EvenLayout(S.Inc);
                            return EvenLogLabelsDrawn(LabelsDrawn(Layout), Layout, LogGrowth());
                          },
                          false)
                          .Inc;
  // Those labels stand in where they all fit and are more, and either the powers' labels are
  // fewer than two or the even ones leave no stretch of the axis as long without a label.
  const TAxisLabelLayout Even = EvenLayout(Step), Powers = LogLabelsLayout(ByPowers);
  const std::int32_t Kept = Powers.KeptCount();
  if (FitApart(Even, LogGrowth()) && Even.KeptCount() > Kept &&
      (Kept < 2 || LongestUnlabelled(Even) < LongestUnlabelled(Powers)))
    return LogEvenLabelValues(Lowest, Step);
  // Where the decades' labels are none (a sliver of a decade holds no multiple of their steps),
  // the even ones stand in where the layout keeps one: one label rather than none (where they do
  // not all fit, ClimbWhereBetter keeps the first the layout keeps alone).
  if (ByPowers.Values.empty() && Even.KeptCount() > 0) return LogEvenLabelValues(Lowest, Step);
  return ByPowers;
}

namespace {

// The strides of powers an axis may keep evenly: 1, 2, 3 and 5 times a power of ten.
double NextPowerStride(double K) {
  const double Power = std::pow(10.0, std::floor(std::log10(K) + 1e-9));
  const double Lead = std::nearbyint(K / Power);
  return (Lead < 2 ? 2 : Lead < 3 ? 3 : Lead < 5 ? 5 : 10) * Power;
}

}  // namespace

TChartAxis::TLogLabels TChartAxis::EvenlyKept(const TLogLabels& Powers, double Stride, double Phase) const {
  // (Each power's exponent counted from a multiple of the stride: the labels on multiples of it
  // at phase 0.)
  const double Growth = LogGrowth();
  TLogLabels L;
  L.Between = Powers.Between;
  L.Ticks = Powers.Ticks;
  for (double V : Powers.Values) {
    const double Off = std::fmod(PowerExponent(Growth, V) - Phase, Stride);
    (Off == 0 ? L.Values : L.Ticks).push_back(V);
  }
  return L;
}

TChartAxis::TLogLabels TChartAxis::PowerStrideLabels(TLogLabels Powers) {
  // Where not every power's label fits, every k-th power is labelled (k of 2, 3, 5, 10, 20 ...),
  // the others keep their ticks: the least k whose two labels or more all fit, each a multiple of
  // k powers from the highest (EvenlyKept); where none does, the highest power's label alone.
  // (Never the powers kept greedily, which the layout would thin at uneven strides.)
  if (Powers.Values.size() < 2 || FitApart(LogLabelsLayout(Powers), LogGrowth())) return Powers;
  // (k counts exponents, up to their span: the walk itself may list every few powers only, on an
  // axis of fewer pixels than powers.)
  const double Top = PowerExponent(LogGrowth(), Powers.Values.back());
  const double Span = Top - PowerExponent(LogGrowth(), Powers.Values.front());
  for (double K = 2; K <= Span; K = NextPowerStride(K)) {
    // (From the top end's power: the labels are decided from it down, and it stays.)
    TLogLabels L = EvenlyKept(Powers, K, Top);
    const TAxisLabelLayout Laid = LogLabelsLayout(L);
    if (L.Values.size() >= 2 && FitApart(Laid, LogGrowth())) return L;
    // As a 3D view draws them, a power carried under another part of the chart (left out between
    // two kept) rules out every stride whose phase holds it: the stride's other phases, the one
    // leaving the least of the axis bare (of equal ones the nearest the top), before a longer
    // stride. (In 2D the top's power stays: a longer stride keeps it.)
    if (!IStepsAsDrawn || !ChartView3D() || Laid.InOneRun()) continue;
    std::optional<TLogLabels> Shifted;
    std::int32_t Least = 0;
    for (double Phase = 1; Phase < K; ++Phase) {
      TLogLabels P = EvenlyKept(Powers, K, Top - Phase);
      if (P.Values.size() < 2) continue;
      const TAxisLabelLayout Layout = LogLabelsLayout(P);
      if (!FitApart(Layout, LogGrowth())) continue;
      if (const std::int32_t Stretch = LongestUnlabelled(Layout); !Shifted || Stretch < Least) {
        Shifted = std::move(P);
        Least = Stretch;
      }
    }
    if (Shifted) return *Shifted;
  }
  // (One label: the highest power's, where it fits alone.)
  TLogLabels L = EvenlyKept(Powers, std::numeric_limits<double>::infinity(), Top);
  return FitApart(LogLabelsLayout(L), LogGrowth()) ? L : Powers;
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
    if (!LogLabelWritten(V)) continue;
    const double Shown = ShownLabelValue(V);
    const std::int32_t Pos = CalcPosValue(Shown);
    if (LabelOnAxis(Pos)) Layout.Offer(Shown, Pos, LabelValue(Shown));
  }
  Layout.Arrange(true);
  return Layout;
}

}  // namespace zel
