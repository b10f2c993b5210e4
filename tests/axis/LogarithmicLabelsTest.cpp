// Logarithmic axes over many decades on narrow and short charts: the labels drawn keep the axis'
// separation from each other, measured as the platform's font engine measures a window's texts;
// the top end's label is always drawn, every decade keeps its tick and grid line, and the labels'
// room holds the texts drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "support/ChartRoundTrip.h"
#include "support/DrawnText.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"
#include "zelgraph/series/FastLine.h"

namespace zel::testing {
namespace {

constexpr TAlphaColor LabelColor = 0xFF000011, GridColor = 0xFF112233, TitleColor = 0xFF000033;

class LogarithmicLabels : public ::testing::Test {
 protected:
  // A fresh chart holding a fast line over Lo .. Hi on the bottom or the left axis, which is
  // logarithmic, its labels, grid and title in colours of their own.
  TChartAxis* Line(bool Bottom, double Lo, double Hi) {
    Canvas.reset();
    Made = ChartOnForm("Chart1", 640, 640);
    Chart = Made.Chart;
    Chart->SetView3D(false);
    Chart->GetLegend()->SetVisible(false);
    Chart->SetBufferedDisplay(false);  // (drawn on the recording canvas itself)
    auto* S = Create<TFastLineSeries>(Chart);
    S->SetParentChart(Chart);
    for (int I = 0; I <= 50; ++I) {
      const double V = Lo * std::pow(Hi / Lo, I / 50.0);
      if (Bottom)
        S->AddXY(V, I);
      else
        S->AddXY(I, V);
    }
    TChartAxis* A = Bottom ? Chart->GetBottomAxis() : Chart->GetLeftAxis();
    A->SetLogarithmic(true);
    A->GetLabelsFont()->SetColor(LabelColor);
    A->GetGrid()->SetColor(GridColor);
    A->GetTitle()->SetCaption("Value");
    A->GetTitle()->GetFont()->SetColor(TitleColor);
    return A;
  }

  void Paint(int W, int H) {
    Canvas = std::make_unique<zeltest::TFontMeasuredCanvas>(W, H);
    Chart->SetBounds(0, 0, static_cast<float>(W), static_cast<float>(H));
    Chart->Draw(Canvas.get(), TRectF(0, 0, static_cast<float>(W), static_cast<float>(H)));
  }

  // The labels drawn, in order along the axis.
  std::vector<zeltest::TDrawnText> Drawn(TChartAxis* A) const {
    std::vector<zeltest::TDrawnText> R = zeltest::FontMeasuredTexts(*Canvas, LabelColor);
    const bool H = A->GetHorizontal();
    std::sort(R.begin(), R.end(), [H](const zeltest::TDrawnText& P, const zeltest::TDrawnText& Q) {
      return H ? P.Box.Left < Q.Box.Left : P.Box.Top < Q.Box.Top;
    });
    return R;
  }

  static String Listed(const std::vector<zeltest::TDrawnText>& T) {
    String R;
    for (const zeltest::TDrawnText& D : T) R += D.Text + " | ";
    return R;
  }

  TChartOnForm Made;
  TChart* Chart = nullptr;
  std::unique_ptr<zeltest::TFontMeasuredCanvas> Canvas;
};

TEST_F(LogarithmicLabels, LabelsOverManyDecadesKeepTheirSeparationAndEveryDecadeItsTick) {
  struct TCase {
    double Lo, Hi;
    const char* Top;  // the top end's label
  };
  const TCase Cases[] = {
      {1, 1e7, "10,000,000"},
      {1e-6, 0.1, "1E-1"},  // (the exponent form throughout, where one lies below a thousandth)
      {1e-12, 1, "1E0"},
      {1, 1000, "1,000"},
  };
  for (const bool Bottom : {true, false}) {
    for (const TCase& C : Cases) {
      for (const int Size : {120, 160, 200, 240, 320, 480, 640}) {
        SCOPED_TRACE(FloatToStr(C.Lo) + " .. " + FloatToStr(C.Hi) + (Bottom ? " bottom " : " left ") +
                     std::to_string(Size) + " px");
        TChartAxis* A = Line(Bottom, C.Lo, C.Hi);
        if (Bottom)
          Paint(Size, 300);
        else
          Paint(300, Size);
        const std::vector<zeltest::TDrawnText> T = Drawn(A);
        ASSERT_FALSE(T.empty());
        // The top end's label is drawn.
        EXPECT_TRUE(std::any_of(T.begin(), T.end(), [&](const zeltest::TDrawnText& D) { return D.Text == C.Top; }))
            << Listed(T);
        // Neighbours keep the separation: a tenth of the larger one's size along the axis.
        const float Separation = A->GetLabelsSeparation() / 100.0f;
        for (std::size_t I = 1; I < T.size(); ++I) {
          const TRectF& P = T[I - 1].Box;
          const TRectF& Q = T[I].Box;
          const float Gap = Bottom ? Q.Left - P.Right : Q.Top - P.Bottom;
          const float Larger = Bottom ? std::max(P.Width(), Q.Width()) : std::max(P.Height(), Q.Height());
          EXPECT_GE(Gap, Separation * Larger) << T[I - 1].Text << " and " << T[I].Text << ": " << Listed(T);
        }
        // Every decade keeps its tick and its grid line.
        // (Each decade's power itself, not a product that drifts off it.)
        for (double E = std::log10(C.Lo), V = C.Lo; V <= C.Hi * 1.000001; V = std::pow(10.0, ++E)) {
          const std::int32_t Pixel = A->CalcPosValue(V);
          EXPECT_NE(std::find(A->Tick.begin(), A->Tick.end(), Pixel), A->Tick.end()) << "no tick at " << V;
          bool Grid = false;
          for (const TCanvasRecord& R : Canvas->GetRecords()) {
            if (R.Kind != TRecordKind::DrawLine || R.Color != GridColor) continue;
            const float At = Bottom ? R.Points[0].X : R.Points[0].Y;
            Grid = Grid || std::fabs(At - Pixel) <= 1;
          }
          EXPECT_TRUE(Grid) << "no grid line at " << V;
        }
        // The room holds the texts drawn: no label runs into the axis title, and the widest
        // label the room is measured with is the widest drawn.
        const std::vector<zeltest::TDrawnText> Title = zeltest::FontMeasuredTexts(*Canvas, TitleColor);
        ASSERT_EQ(Title.size(), 1u);
        for (const zeltest::TDrawnText& D : T)
          EXPECT_FALSE(zeltest::OverlapOrTouch(D.Box, Title[0].Box)) << D.Text << " runs into the title";
        TCanvas3D* C3 = Chart->GetCanvas();
        C3->AssignFont(A->GetLabelsFont());
        std::int32_t Widest = 0;
        for (const zeltest::TDrawnText& D : T) Widest = std::max(Widest, C3->TextWidth(D.Text));
        EXPECT_EQ(A->MaxLabelsWidth(), Widest + C3->TextWidth(" ")) << Listed(T);
      }
    }
  }
}

TEST_F(LogarithmicLabels, LabelsWithRoomToSpareAreAllDrawnAsBefore) {
  // Four decades on a wide axis: every label is drawn, as with no separation to keep.
  TChartAxis* A = Line(true, 1, 1000);
  Paint(640, 300);
  const std::vector<zeltest::TDrawnText> T = Drawn(A);
  std::vector<String> Texts;
  for (const zeltest::TDrawnText& D : T) Texts.push_back(D.Text);
  EXPECT_EQ(Texts, (std::vector<String>{"1", "10", "100", "1,000"}));
  const std::vector<TCanvasRecord> Kept = Canvas->GetRecords();
  A->SetLabelsSeparation(0);
  Paint(640, 300);
  const std::vector<TCanvasRecord>& Plain = Canvas->GetRecords();
  ASSERT_EQ(Kept.size(), Plain.size());
  for (std::size_t I = 0; I < Kept.size(); ++I) {
    EXPECT_EQ(Kept[I].Kind, Plain[I].Kind) << I;
    EXPECT_EQ(Kept[I].Text, Plain[I].Text) << I;
    EXPECT_EQ(Kept[I].Rect, Plain[I].Rect) << I;
    EXPECT_EQ(Kept[I].Points, Plain[I].Points) << I;
  }
}

}  // namespace
}  // namespace zel::testing
