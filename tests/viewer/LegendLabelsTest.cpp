// The viewer's legend lies over the plot and takes no room from it: the bottom axis draws the same
// labels with the legend shown and hidden, for any number of records, at every window size from
// the minimum up, on screens of ratio 1 and 2, and after a zoom. (The labels once kept off the box
// of the legend's first layout, laid out before the axes took their room: a column down to the
// chart's bottom, over the labels of the right part of the axis.)
//
// A failing case prints a line that names it; ZEL_LEGEND_LABELS_CASES=N runs N random cases more
// (from the fixed seed) than the named ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "axis/AxisLabelInvariants.h"
#include "support/DrawnText.h"
#include "support/SeededRandom.h"
#include "support/TempFiles.h"
#include "viewer/MainForm.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/engine/Axis.h"

namespace zel {
namespace {

constexpr TAlphaColor BottomLabelColor = 0xFF0E5001u;

// A session file of Records records of a few samples each.
std::string WriteSession(int Records) {
  const std::string Name = zeltest::UniqueTempPath(".csv");
  std::ofstream Out(Name, std::ios::binary);
  Out << "A session of the logger\ndate;time;samples\n";
  for (int R = 0; R < Records; ++R) {
    char Head[40];
    std::snprintf(Head, sizeof Head, "2016-04-25;%02d:%02d:%02d", 10 + R / 3600, R / 60 % 60, R % 60);
    Out << Head << ";1.5;2.5;0.5;3.25\n";
  }
  return Name;
}

struct TLegendCase {
  int Records;
  float Width, Height;  // the window's client size, logical units
  float Ratio;
  bool Zoomed;
  std::string Text() const {
    char T[160];
    std::snprintf(T, sizeof T, "%d records, window %gx%g, ratio %g%s", Records, Width, Height, Ratio,
                  Zoomed ? ", zoomed" : "");
    return T;
  }
};

// The bottom axis' labels as the window's chart draws them, left to right.
std::vector<String> BottomLabels(TChart* Chart, float Ratio) {
  const auto W = static_cast<int>(Chart->GetWidth()), H = static_cast<int>(Chart->GetHeight());
  axistest::TRatioCanvas C(W, H, Ratio);
  Chart->SetBufferedDisplay(false);
  Chart->Draw(&C, TRectF(0, 0, static_cast<float>(W), static_cast<float>(H)));
  std::vector<zeltest::TDrawnText> Drawn = zeltest::FontMeasuredTexts(C, BottomLabelColor);
  std::sort(Drawn.begin(), Drawn.end(), [](const auto& A, const auto& B) { return A.Box.Left < B.Box.Left; });
  std::vector<String> Texts;
  for (const zeltest::TDrawnText& D : Drawn) Texts.push_back(D.Text);
  return Texts;
}

String Joined(const std::vector<String>& Texts) {
  String R;
  for (const String& T : Texts) R += (R.empty() ? "" : " | ") + T;
  return R;
}

// What differs between the bottom labels drawn with the legend shown and hidden ("" when none).
std::string CheckCase(const TLegendCase& Case) {
  TOwned<TFrmMain> Form(Create<TFrmMain>(nullptr));
  const std::string File = WriteSession(Case.Records);
  Form->fileLoad(File);
  std::remove(File.c_str());
  Form->SetBounds(0, 0, Case.Width, Case.Height);
  TChart* Chart = Form->chart_;
  TChartAxis* Bottom = Chart->GetBottomAxis();
  Bottom->GetLabelsFont()->SetColor(BottomLabelColor);
  TChartLegend* L = Chart->GetLegend();
  if (!L->GetVisible()) return "no legend after the load";
  if (Case.Zoomed) {
    // A zoom to the right part of the plot, where the legend lies.
    BottomLabels(Chart, Case.Ratio);
    const TRectF& R = Chart->GetChartRect();
    Chart->ZoomRect(TRectF(R.Left + R.Width() * 0.4f, R.Top + R.Height() * 0.1f, R.Right - 2, R.Bottom - 2));
  }
  const std::vector<String> Shown = BottomLabels(Chart, Case.Ratio);
  const TRectF Box = L->GetRectLegend();
  L->SetVisible(false);
  const std::vector<String> Hidden = BottomLabels(Chart, Case.Ratio);
  if (Shown == Hidden) return "";
  char Where[120];
  std::snprintf(Where, sizeof Where, " (the legend at %.0f,%.0f .. %.0f,%.0f)", Box.Left, Box.Top, Box.Right, Box.Bottom);
  return "legend shown: " + Joined(Shown) + "; hidden: " + Joined(Hidden) + Where;
}

TEST(ViewerLegendLabels, TheBottomAxisDrawsTheSameLabelsWithTheLegendShownAndHidden) {
  std::vector<TLegendCase> Cases;
  for (const int Records : {5, 25, 60, 200})
    for (const float Ratio : {1.0f, 2.0f})
      for (const auto& [W, H] : {std::pair{TFrmMain::MinClientWidth, TFrmMain::MinClientHeight}, std::pair{640.0f, 480.0f},
                                 std::pair{1024.0f, 700.0f}, std::pair{1920.0f, 1080.0f}})
        for (const bool Zoomed : {false, true}) Cases.push_back({Records, W, H, Ratio, Zoomed});
  zeltest::TSeededRandom Random(0x1E6E4D5ull);
  const char* More = std::getenv("ZEL_LEGEND_LABELS_CASES");
  const int Extra = More ? std::atoi(More) : 8;
  for (int I = 0; I < Extra; ++I)
    Cases.push_back({Random.Int(5, 200), static_cast<float>(Random.Int(320, 2400)), static_cast<float>(Random.Int(240, 1400)),
                     Random.Chance(0.5) ? 1.0f : 2.0f, Random.Chance(0.3)});
  for (const TLegendCase& Case : Cases) {
    const std::string Fault = CheckCase(Case);
    EXPECT_EQ(Fault, "") << Case.Text();
  }
}

}  // namespace
}  // namespace zel

