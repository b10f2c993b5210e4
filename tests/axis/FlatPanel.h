// A flat chart panel for axis tests: no walls, titles or legend, every colour free.
#pragma once

#include <gtest/gtest.h>

#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/Series.h"

namespace zel {

class TFlatTestPanel : public TCustomAxisPanel {
 public:
  explicit TFlatTestPanel(TComponent* AOwner) : TCustomAxisPanel(AOwner) {}
  bool IsFreeSeriesColor(TAlphaColor, bool, TChartSeries*) override { return true; }
  void DrawWalls() override {}
  void DrawTitlesAndLegend(bool) override {}
};

// A test of one flat 2D panel holding one plain series.
class FlatChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Chart = Create<TFlatTestPanel>(nullptr);
    Chart->SetView3D(false);
    Series = Create<TChartSeries>(nullptr);
    Chart->AddSeries(Series);
  }
  void TearDown() override { Chart->Free(); }

  TFlatTestPanel* Chart = nullptr;
  TChartSeries* Series = nullptr;
};

}  // namespace zel
