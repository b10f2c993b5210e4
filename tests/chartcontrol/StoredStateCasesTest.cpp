// Charts brought to a state by what a user does, stored and read back into a fresh chart: the
// read-back writes the same text and paints the same pixels. One case per kind of state that once
// came back otherwise (the random run of RandomChartStreamTest finds them among others).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/Bitmap.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/canvas/View3D.h"
#include "zelgraph/engine/Marks.h"
#include "zelgraph/tools/DrawLine.h"
#include "zelgraph/tools/RotateTool.h"
#include "zelgraph/series/Area.h"
#include "tests/support/ChartRoundTrip.h"
#include "tests/support/StreamText.h"

namespace zel::testing {
namespace {

void PaintOnce(TChart* C) { TOwned<TBitmap> B(PaintToBitmap(C)); }

TEST(StoredStateCases, ComeBackAsTheyWere) {
  struct TCase {
    const char* Name;
    std::function<void(TChart*)> Build;
  };
  const std::vector<TCase> Cases = {
      {"3D turned by the rotate tool by fractions of a degree",
       [](TChart* C) {
         auto* R = AddToChart<TRotateTool>(C, "Rotate");
         C->SetView3D(true);
         R->DoRotation(-13.6, -7.4);
         R->DoRotation(0.2, 0.3);
       }},
      {"3D zoomed by the wheel and panned by fractions",
       [](TChart* C) {
         C->SetView3D(true);
         TView3DOptions* O = C->GetView3DOptions();
         O->SetOrthogonal(false);
         O->SetZoomFloat(O->GetZoomFloat() * 1.1 * 1.1);
         O->SetHorizOffsetFloat(12.4);
         O->SetVertOffsetFloat(-7.6);
         O->SetTiltFloat(3.3);
       }},
      {"marks placed at other zooms first",
       [](TChart* C) {
         TChartSeries* S = C->GetSeries(0);
         S->GetMarks()->SetVisible(true);
         PaintOnce(C);
         C->ZoomPercent(160);
         PaintOnce(C);
         C->ZoomPercent(40);
         PaintOnce(C);
         C->UndoZoom();
         PaintOnce(C);
       }},
      {"a point given exactly its series' colour", [](TChart* C) { C->GetSeries(0)->SetValueColor(2, C->GetSeries(0)->GetSeriesColor()); }},
      {"lines drawn at y -0",
       [](TChart* C) {
         auto* D = AddToChart<TDrawLineTool>(C, "Lines");
         D->GetLines()->AddLine(1, -0.0f, 5, 4);
         D->GetLines()->AddLine(-0.0f, 3, 6, -0.0f);
       }},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ExpectComesBackOnAFreshForm(Case.Build);
  }
}

// What a read-back holds beyond its pixels: a point's own colour equal to its series' survives a
// later change of the series' colour, and a drawn line's -0 stays -0.
TEST(StoredStateCases, OwnColoursAndNegativeZerosAreKept) {
  TChartOnForm A = ChartOnForm();
  auto* S = AddToChart<TAreaSeries>(A.Chart, "Series1");
  for (int I = 0; I < 4; ++I) S->AddXY(I, I);
  S->ManualData = true;
  S->SetValueColor(1, S->GetSeriesColor());
  const TAlphaColor Own = S->GetSeriesColor();
  auto* D = AddToChart<TDrawLineTool>(A.Chart, "Lines");
  D->GetLines()->AddLine(1, -0.0f, 5, 4);
  ASSERT_TRUE(std::signbit(D->GetLines()->Get(0)->GetY0()));
  TChartOnForm B = ReadOnFreshForm(Store(A.Chart));
  auto* BS = B.Chart->GetSeries(0);
  BS->SetSeriesColor(0xFF123456);
  EXPECT_EQ(BS->GetValueColor(1), Own);
  TComponent* Lines = B.Chart->FindComponent("Lines");
  auto* BD = dynamic_cast<TDrawLineTool*>(Lines ? Lines : B.Form->FindComponent("Lines"));
  ASSERT_NE(BD, nullptr);
  EXPECT_TRUE(std::signbit(BD->GetLines()->Get(0)->GetY0()));
}

// The view's fraction is written only where there is one: whole values are written as the
// integers they always were, and a stream of integers (an older one) still reads.
TEST(StoredStateCases, ViewAnglesWriteTheirFractionOnlyWhenTheyHaveOne) {
  TChartOnForm A = ChartOnForm();
  TView3DOptions* O = A.Chart->GetView3DOptions();
  O->SetRotationFloat(331.4);
  O->SetElevationFloat(348);
  const String Text = AsText(Store(A.Chart));
  EXPECT_NE(Text.find("View3DOptions.Rotation = 331.4\n"), String::npos) << Text;
  EXPECT_NE(Text.find("View3DOptions.Elevation = 348\n"), String::npos) << Text;
  TChartOnForm B = ChartOnForm();
  ReadText("object Chart1: TChart\n  View3DOptions.Rotation = 20\n  View3DOptions.Zoom = 120\nend\n", B.Chart);
  EXPECT_EQ(B.Chart->GetView3DOptions()->GetRotationFloat(), 20);
  EXPECT_EQ(B.Chart->GetView3DOptions()->GetZoomFloat(), 120);
}

}  // namespace
}  // namespace zel::testing
