// The pane of an axis: the share of the chart rectangle its StartPosition and EndPosition give it
// along its direction (stacked panes of custom axes, or an axis over a part of the chart).
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/Geometry.h"
#include "zelgraph/canvas/Geometry.h"
#include "platform/Math.h"

namespace zel {

// The first and last pixel of the share StartPercent .. EndPercent of Size pixels from Origin.
inline std::pair<std::int32_t, std::int32_t> PaneSpan(std::int32_t Origin, double Size, double StartPercent,
                                                      double EndPercent) {
  return {ZelClampPixel(Origin + std::nearbyint(Size * 0.01 * StartPercent)),
          ZelClampPixel(Origin + std::nearbyint(Size * 0.01 * EndPercent))};
}

// The same share of the chart rectangle ChartRect across (Horizontal) or down, in whole pixels.
inline std::pair<std::int32_t, std::int32_t> ChartPaneSpan(const TRectF& ChartRect, bool Horizontal,
                                                           double StartPercent, double EndPercent) {
  const std::int32_t From = Round(Horizontal ? ChartRect.Left : ChartRect.Top);
  const std::int32_t To = Round(Horizontal ? ChartRect.Right : ChartRect.Bottom);
  return PaneSpan(From, static_cast<double>(To) - From, StartPercent, EndPercent);
}

}  // namespace zel
