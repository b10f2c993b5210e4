// What the axis label files share (AxisLabels.cpp, AxisLabelSteps.cpp, AxisLogLabels.cpp,
// AxisLabelTexts.cpp): the default walk over the values of a step, the bound on a walk's steps and
// the small helpers two of them use. Private to the engine: not installed, never included by a
// public header.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/procs/DateTimeSteps.h"

namespace zel {

// Walks stop after this many steps even when a hook keeps moving the value back.
inline constexpr std::int32_t MaxWalkSteps = 20000;

// A step that labels every Stride-th value of a walk at Inc: its labels Long = Stride x Inc apart.
struct TThinnedStep {
  double Long;
  double Inc;
  std::int32_t Stride;
};

// Whether Value lies on a whole multiple of Step: within a millionth of the step, or within the
// few units in the last place that Value's own digits carry (a value of 0.2 on a step of 1e-11).
inline bool OnMultiple(double Value, double Step) {
  const double Units = Value / Step;
  return std::fabs(Units - std::nearbyint(Units)) <= 1e-6 + 16 * DBL_EPSILON * std::fabs(Units);
}

// The smallest step of the 1-2-5 ladder at or above Value (a step a rounding error below a rung
// is that rung).
inline double LadderStepAtLeast(double Value) {
  if (!(Value > 0) || !std::isfinite(Value)) return Value;
  // (The first rung above the double just below the least one taken: rungs are the doubles
  // nearest to them, as ZelNextStep gives them.)
  const double Below = std::nextafter(Value * (1 - 1e-9), 0.0);
  return Below > 0 ? ZelNextStep(Below) : Value;
}

// Where Format stands in Formats (a chosen label format; empty is the default, the first).
inline std::size_t FormatIndex(const std::vector<String>& Formats, const String& Format) {
  const auto Found = std::find(Formats.begin(), Formats.end(), Format);
  return Found == Formats.end() ? 0 : static_cast<std::size_t>(Found - Formats.begin());
}

// --- the default walk's values ---

template <class TVisit>
void TChartAxis::ForEachDefaultLabel(double Inc, TDateTimeStep Step, TVisit&& Visit) {
  // (No label from 10000 steps over the range on.)
  if (!(std::fabs(RangeOver(Inc)) < 10000)) return;
  const TLabelEnds Ends = ValueLabelEnds(Inc, Step);
  double Value = Ends.First;
  bool Visited = false;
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
        Visited = true;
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
      // A format the program set that writes every value of the axis alike ("204" for 204.1 ..
      // 204.4 in "0") leaves the walk no value it writes exactly: that one text, true of every
      // value, names the middle. (The library's own formats tell the ends apart.)
      if (!Visited && LabelsInSetFormat() && LabelValue(IMinimum) == LabelValue(IMaximum))
        Visit(ShownLabelValue(0.5 * IMinimum + 0.5 * IMaximum));
      return;
    }
  }
  Visit(ShownLabelValue(Value));
}

}  // namespace zel
