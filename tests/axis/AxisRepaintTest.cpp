// A paint keeps the label steps and label texts it measured until it ends. A chart changed and
// painted again must draw the labels a chart made with the change draws: nothing measured for
// one paint may stand in the next.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "axis/AxisLabelInvariants.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/engine/Axis.h"

namespace zel::axistest {
namespace {

using TChange = std::function<void(TChart*, TChartAxis*)>;

// The labels drawn on Canvas in the axis' colour, as "text@left,top" in drawing order.
std::vector<String> Drawn(TRatioCanvas& Canvas) {
  std::vector<String> R;
  for (const zeltest::TDrawnText& D : zeltest::FontMeasuredTexts(Canvas, LabelColor))
    R.push_back(D.Text + "@" + Num(D.Box.Left) + "," + Num(D.Box.Top));
  return R;
}

struct TRow {
  const char* Name;
  TChange Change;
  int Width, Height;  // the size of the second paint
};

TEST(AxisRepaint, AChangedChartPaintedAgainDrawsTheLabelsOfAChartMadeWithTheChange) {
  TAxisCase Base;
  Base.Kind = TKind::Linear;
  Base.Side = TSide::Bottom;
  Base.Lo = 0.006647;
  Base.Hi = 0.006784;
  Base.Width = 900;
  Base.Height = 400;
  const TRow Rows[] = {
      {"narrower", [](TChart*, TChartAxis*) {}, 420, 400},
      {"wider", [](TChart*, TChartAxis*) {}, 1500, 400},
      {"other ends", [](TChart*, TChartAxis* A) { A->SetMinMax(-3, 250); }, 900, 400},
      {"larger labels", [](TChart*, TChartAxis* A) { A->GetLabelsFont()->SetSize(15); }, 900, 400},
      {"a set increment", [](TChart*, TChartAxis* A) { A->SetIncrement(0.00005); }, 900, 400},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    TPainted P = Paint(Base);
    ASSERT_TRUE(P.Error.empty()) << P.Error;
    Row.Change(P.Chart.get(), P.Axis);
    TRatioCanvas Again(Row.Width, Row.Height, Base.Ratio);
    P.Chart->SetBounds(0, 0, static_cast<float>(Row.Width), static_cast<float>(Row.Height));
    P.Chart->Draw(&Again, TRectF(0, 0, static_cast<float>(Row.Width), static_cast<float>(Row.Height)));

    TAxisCase Fresh = Base;
    Fresh.Width = Row.Width;
    Fresh.Height = Row.Height;
    TPainted Q = Paint(Fresh, Row.Change);
    ASSERT_TRUE(Q.Error.empty()) << Q.Error;
    const std::vector<String> Want = Drawn(*Q.Canvas);
    EXPECT_FALSE(Want.empty());
    EXPECT_EQ(Drawn(Again), Want);
  }
}

}  // namespace
}  // namespace zel::axistest
