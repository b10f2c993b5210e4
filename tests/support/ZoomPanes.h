// Where a box zoom meets an axis' pane, as the zoom tests expect it: the box is cut to the part
// that lies over the pane (a pane of stacked axes, or an axis over a share of the chart); an
// axis whose pane the box misses keeps its range.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "zelgraph/chart/Chart.h"
#include "zelgraph/engine/Axis.h"

namespace zeltest {

// The pixels of an axis' pane along it: its StartPosition .. EndPosition share of the chart
// rectangle (whole pixels, halves to even).
inline std::pair<std::int32_t, std::int32_t> PaneOf(zel::TCustomAxisPanel* C, const zel::TChartAxis* A) {
  const zel::TRectF R = C->GetChartRect();
  const double From = std::nearbyint(A->GetHorizontal() ? R.Left : R.Top);
  const double To = std::nearbyint(A->GetHorizontal() ? R.Right : R.Bottom);
  auto At = [&](double Percent) {
    return static_cast<std::int32_t>(From + std::nearbyint((To - From) * Percent / 100));
  };
  return {At(A->GetStartPosition()), At(A->GetEndPosition())};
}

// Cuts the box's pixels First .. Last (ordered) along an axis to the part over its pane, at the
// pane's ends inside the chart rectangle (not at the chart's own edges, where a box reaching past
// them maps past the ends shown). False where the box lies beyond the pane, over no more of it
// than its border.
inline bool OverPane(zel::TCustomAxisPanel* C, const zel::TChartAxis* A, std::int32_t& First,
                     std::int32_t& Last) {
  const auto [Start, End] = PaneOf(C, A);
  if (A->GetStartPosition() > 0) {
    if (Last <= Start) return false;
    First = std::max(First, Start);
  }
  if (A->GetEndPosition() < 100) {
    if (First >= End) return false;
    Last = std::min(Last, End);
  }
  return true;
}

}  // namespace zeltest
