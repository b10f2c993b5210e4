// What the chart control keeps to undo zooms and pans: the axis scales from before the first
// change, and the snapshots of the zoom history (one per rectangle zoom, oldest first).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Classes.h"

namespace zel {

class TChartAxis;
class TCustomAxisPanel;

// One axis' scale settings as they were before the chart first zoomed, panned or scrolled.
struct TAxisSavedScales {
  bool Auto = false;
  bool AutoMin = false;
  bool AutoMax = false;
  double Min = 0;
  double Max = 0;
};

// One entry per axis of the chart's axes list, in list order.
using TAllAxisSavedScales = std::vector<TAxisSavedScales>;

// The scales of every axis of Chart (depth axes keep a zero entry).
TAllAxisSavedScales SaveAxisScales(TCustomAxisPanel* Chart);
// Gives A the saved automatic flags and range exactly (without range checks, and without the
// span SetMinMax gives equal ends).
void RestoreAxisScale(TChartAxis* A, const TAxisSavedScales& S);
// Gives every non-depth axis its saved automatic flags and range (RestoreAxisScale), then
// empties Scales. Entries past the end of the axes list are ignored; axes without an entry are
// left alone.
void RestoreAxisScales(TCustomAxisPanel* Chart, TAllAxisSavedScales& Scales);

// One step of the zoom history: the ranges of the four standard axes and of the custom axes, with
// their automatic flags (an axis the zoom left alone stays automatic when the history steps back
// to it).
class TZoomSnapshot : public TObject {
  ZEL_CLASS(TZoomSnapshot, TObject)
 public:
  TZoomSnapshot() = default;

  // Minimum and maximum of the left, top, right and bottom axes, in that order.
  std::array<double, 8> AxesMinMax{};
  std::int32_t CustomCount = 0;
  // One (minimum, maximum) pair per custom axis, in collection order.
  std::vector<std::pair<double, double>> CustomMinMax;
  // Automatic, AutomaticMinimum and AutomaticMaximum of the left, top, right and bottom axes, then
  // of each custom axis.
  std::vector<std::array<bool, 3>> Automatic;

  // The ranges Chart's axes have now.
  void Take(TCustomAxisPanel* Chart);
  // Gives the left, top, right and bottom axes, then the custom axes, the stored ranges and flags
  // exactly (RestoreAxisScale). Custom axes added since the snapshot keep their range; removed
  // ones are skipped.
  void Apply(TCustomAxisPanel* Chart) const;
};

}  // namespace zel
