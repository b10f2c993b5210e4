/*
 * Keeps and restores axis scale settings for undoing zooms and pans. SaveAxisScales records each
 * non-depth axis's automatic flags and range by its index in the axes list; RestoreAxisScales
 * writes them back over the part both lists share and empties the saved list. TZoomSnapshot::Take
 * records the four standard axes' ranges into AxesMinMax and the custom axes' into CustomMinMax,
 * with every axis's flags in Automatic in that same visiting order; Apply writes them back. Both
 * restores pass through RestoreAxisScale, which sets the flags and then the range through the
 * axis's internal setters.
 */
#include "zelgraph/chart/ZoomHistory.h"

#include <tuple>

#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/SeriesList.h"

namespace zel {

ZEL_DEFINE_CLASS(TZoomSnapshot, TObject)

namespace {

TAxisSavedScales SavedScale(const TChartAxis* A) {
  return {A->GetAutomatic(), A->GetAutomaticMinimum(), A->GetAutomaticMaximum(), A->GetMinimum(), A->GetMaximum()};
}

}  // namespace

TAllAxisSavedScales SaveAxisScales(TCustomAxisPanel* Chart) {
  TAllAxisSavedScales Result;
  // With no chart or no axes list, the result is empty, so a later restore changes nothing.
  if (!Chart || !Chart->GetAxes()) return Result;
  const TChartAxes* Axes = Chart->GetAxes();
  Result.resize(static_cast<std::size_t>(Axes->GetCount()));
  for (int I = 0; I < Axes->GetCount(); ++I) {
    TChartAxis* A = Axes->Get(I);
    // A depth axis keeps a default entry (all flags false, range 0 to 0), which RestoreAxisScales
    // skips as well.
    if (!A->IsDepthAxis()) Result[static_cast<std::size_t>(I)] = SavedScale(A);
  }
  return Result;
}

void RestoreAxisScale(TChartAxis* A, const TAxisSavedScales& S) {
  A->SetAutomatic(S.Auto);
  A->SetAutomaticMinimum(S.AutoMin);
  A->SetAutomaticMaximum(S.AutoMax);
  A->InternalSetMinimum(S.Min);
  A->InternalSetMaximum(S.Max);
}

void RestoreAxisScales(TCustomAxisPanel* Chart, TAllAxisSavedScales& Scales) {
  if (Chart && Chart->GetAxes()) {
    const TChartAxes* Axes = Chart->GetAxes();
    // Axes may have been added or removed since the scales were saved: only the common part.
    const int Count = std::min(Axes->GetCount(), static_cast<int>(Scales.size()));
    for (int I = 0; I < Count; ++I) {
      TChartAxis* A = Axes->Get(I);
      if (!A->IsDepthAxis()) RestoreAxisScale(A, Scales[static_cast<std::size_t>(I)]);
    }
  }
  // The saved scales are emptied even with no chart, so each saved set is restored at most once.
  Scales.clear();
}

void TZoomSnapshot::Take(TCustomAxisPanel* Chart) {
  // Keep appends flags in visiting order: indices 0 to 3 for the left, top, right and bottom axes,
  // then 4 onward for the custom axes. Apply looks them up by those indices.
  Automatic.clear();
  auto Keep = [this](const TChartAxis* A) {
    const TAxisSavedScales S = SavedScale(A);
    Automatic.push_back({S.Auto, S.AutoMin, S.AutoMax});
    return std::pair(S.Min, S.Max);
  };
  const TChartAxis* Std[4] = {Chart->GetLeftAxis(), Chart->GetTopAxis(), Chart->GetRightAxis(),
                              Chart->GetBottomAxis()};
  // Each standard axis fills two slots in order. For example, the right axis (I = 2) fills
  // AxesMinMax[4] and AxesMinMax[5].
  for (int I = 0; I < 4; ++I)
    std::tie(AxesMinMax[static_cast<std::size_t>(2 * I)], AxesMinMax[static_cast<std::size_t>(2 * I + 1)]) =
        Keep(Std[I]);
  CustomMinMax.clear();
  CustomCount = 0;
  if (TChartCustomAxes* C = Chart->GetCustomAxes()) {
    CustomCount = C->GetCount();
    CustomMinMax.reserve(static_cast<std::size_t>(CustomCount));
    for (int I = 0; I < CustomCount; ++I) CustomMinMax.push_back(Keep(C->Get(I)));
  }
}

void TZoomSnapshot::Apply(TCustomAxisPanel* Chart) const {
  // (A snapshot without flags, made by hand, leaves the axes fixed at its ranges.)
  auto Give = [this](TChartAxis* A, std::size_t Index, double Min, double Max) {
    // A flag entry missing from Automatic reads as all false.
    const std::array<bool, 3> F = Index < Automatic.size() ? Automatic[Index] : std::array<bool, 3>{};
    RestoreAxisScale(A, {F[0], F[1], F[2], Min, Max});
  };
  TChartAxis* Std[4] = {Chart->GetLeftAxis(), Chart->GetTopAxis(), Chart->GetRightAxis(), Chart->GetBottomAxis()};
  for (std::size_t I = 0; I < 4; ++I) Give(Std[I], I, AxesMinMax[2 * I], AxesMinMax[2 * I + 1]);
  if (TChartCustomAxes* C = Chart->GetCustomAxes()) {
    // Only the axes present now, counted by CustomCount and stored in CustomMinMax, are restored.
    // For example, 3 custom axes now against 2 saved restores only the first 2.
    const int Count = std::min({C->GetCount(), CustomCount, static_cast<int>(CustomMinMax.size())});
    for (int I = 0; I < Count; ++I) {
      const auto& [Min, Max] = CustomMinMax[static_cast<std::size_t>(I)];
      Give(C->Get(I), 4 + static_cast<std::size_t>(I), Min, Max);
    }
  }
}

}  // namespace zel
