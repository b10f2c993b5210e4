// A series' transparency on the pixels: a painted bitmap shows the series colour blended over
// what lies below it (50 %: half of each), and nothing of it at 100 %, for every kind that draws
// lines or areas, on screens of ratio 1, 1.25 and 2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/Bitmap.h"
#include "platform/Controls.h"
#include "platform/Scope.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/chart/Titles.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/series/Series.h"

namespace zel::lines {
namespace {

constexpr TAlphaColor Color = 0xFF1F77B4;

enum class TKind { FastLine, Line, Area, AreaStairs, AreaInverted };

struct TCase {
  const char* Name;
  TKind Kind;
};

TChartSeries* AddSeries(TChart* Chart, TKind Kind) {
  TCustomLineSeries* S = nullptr;
  if (Kind == TKind::FastLine) {
    S = Create<TFastLineSeries>(nullptr);
  } else if (Kind == TKind::Line) {
    auto* L = Create<TCustomSeries>(nullptr);
    L->SetDrawLine(true);
    L->GetPointer()->Hide();
    S = L;
  } else {
    auto* A = Create<TAreaSeries>(nullptr);
    A->SetStairs(Kind == TKind::AreaStairs);
    S = A;
  }
  S->GetPen()->SetWidth(5);
  Chart->AddSeries(S);
  S->SetSeriesColor(Color);
  // A level line off the grid's lines: the line lies at 47, the area fills below it.
  for (int I = 0; I <= 10; ++I) S->AddXY(I * 10.0, 47);
  return S;
}

int Channel(TAlphaColor C, int Shift) { return static_cast<int>((C >> Shift) & 0xFF); }

TEST(TransparencyPixels, SeriesBlendOverWhatLiesBelow) {
  const TCase Cases[] = {
      {"fast line", TKind::FastLine},
      {"line", TKind::Line},
      {"area", TKind::Area},
      {"area in steps", TKind::AreaStairs},
      {"area on an inverted bottom axis", TKind::AreaInverted},
  };
  for (const TCase& C : Cases)
    for (const float Ratio : {1.0f, 1.25f, 2.0f})
      for (const int Transparency : {50, 100}) {
        SCOPED_TRACE(::testing::Message() << C.Name << " ratio " << Ratio << " transparency " << Transparency);
        TChart* Chart = Create<TChart>(nullptr);
        TRestoreOnExit Free([&] { FreeAndNil(Chart); });
        Chart->SetView3D(false);
        Chart->GetLegend()->SetVisible(false);
        Chart->SetBounds(0, 0, 300, 200);
        Chart->GetBottomAxis()->SetMinMax(0, 100);
        Chart->GetLeftAxis()->SetMinMax(0, 100);
        Chart->GetBottomAxis()->SetInverted(C.Kind == TKind::AreaInverted);
        TChartSeries* S = AddSeries(Chart, C.Kind);
        const bool Area = C.Kind != TKind::FastLine && C.Kind != TKind::Line;
        // The pixel: on the line, or inside the area well below it.
        const double Level = Area ? 25 : 47;
        S->SetActive(false);
        std::unique_ptr<TBitmap> Bare(PaintToBitmap(Chart, Ratio));
        S->SetActive(true);
        S->SetTransparency(static_cast<Byte>(Transparency));
        std::unique_ptr<TBitmap> Painted(PaintToBitmap(Chart, Ratio));
        const int X = static_cast<int>(std::lround(Chart->GetBottomAxis()->CalcXPosValue(45) * Ratio));
        const int Y = static_cast<int>(std::lround(Chart->GetLeftAxis()->CalcYPosValue(Level) * Ratio));
        TBitmapData D0, D1;
        ASSERT_TRUE(Bare->Map(TMapAccess::Read, D0));
        ASSERT_TRUE(Painted->Map(TMapAccess::Read, D1));
        const TAlphaColor Below = D0.GetPixel(X, Y), Got = D1.GetPixel(X, Y);
        Bare->Unmap(D0);
        Painted->Unmap(D1);
        const double Share = (100 - Transparency) / 100.0;
        for (int Shift : {0, 8, 16}) {
          const double Want = Channel(Below, Shift) * (1 - Share) + Channel(Color, Shift) * Share;
          EXPECT_NEAR(Channel(Got, Shift), Want, 3) << std::hex << "pixel " << Got << " over " << Below;
        }
      }
}

}  // namespace
}  // namespace zel::lines
