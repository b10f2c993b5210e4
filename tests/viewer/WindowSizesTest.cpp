// The viewer's window at every size it allows, with any number of records: every tool bar button
// lies whole on the tool bar, the legend lies inside the plot (clear of the axes' labels and the
// title), its check boxes inside the window, and every record can be brought into the legend with
// the wheel and switched. Sizes are logical units: the screen's pixel ratio only enters the
// pictures, so these hold at every screen scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "platform/Controls.h"
#include "platform/RecordingCanvas.h"
#include "platform/Scope.h"
#include "platform/StdCtrls.h"
#include "support/SeededRandom.h"
#include "viewer/MainForm.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/Series.h"

namespace zel {
namespace {

class TTempFile {
 public:
  explicit TTempFile(const std::string& Text) {
    char Name[] = "/tmp/zel_window_XXXXXX";
    const int Fd = mkstemp(Name);
    if (Fd >= 0) close(Fd);
    FName = Name;
    std::ofstream(FName, std::ios::binary) << Text;
  }
  ~TTempFile() { std::remove(FName.c_str()); }
  const std::string& Name() const { return FName; }

 private:
  std::string FName;
};

std::string Session(int Records, bool LongSamples) {
  std::string S = "A session of a logger with a long title line\ndate;time;samples\n";
  for (int R = 0; R < Records; ++R) {
    char Head[40];
    std::snprintf(Head, sizeof Head, "2016-04-25;%02d:%02d:%02d", 10 + R / 3600, R / 60 % 60, R % 60);
    S += Head;
    for (int I = 0; I < 5; ++I) S += LongSamples ? ";-123456789.25" : ";1.5";
    S += "\n";
  }
  return S;
}

struct TWindowCase {
  float Width, Height;
  int Records;
  bool LongSamples;
  std::string Replay() const {
    return "WindowSizes width=" + std::to_string(Width) + " height=" + std::to_string(Height) +
           " records=" + std::to_string(Records) + " long=" + std::to_string(LongSamples);
  }
};

// Lays the window out at the case's size and paints its chart as the window would.
void PaintChart(TChart* Chart) {
  const float W = Chart->GetWidth(), H = Chart->GetHeight();
  TRecordingCanvas C(static_cast<int>(W), static_cast<int>(H));
  Chart->SetBufferedDisplay(false);
  Chart->Draw(&C, TRectF(0, 0, W, H));
}

// What is wrong with the window at this case ("" when nothing is).
std::string CheckWindow(const TWindowCase& Case) {
  TOwned<TFrmMain> Form(Create<TFrmMain>(nullptr));
  TTempFile File(Session(Case.Records, Case.LongSamples));
  Form->fileLoad(File.Name());
  Form->SetBounds(0, 0, Case.Width, Case.Height);
  const float FormW = Form->GetWidth(), FormH = Form->GetHeight();
  if (FormW < TFrmMain::MinClientWidth || FormH < TFrmMain::MinClientHeight) return "the window is below its minimum";

  // Every button whole on the tool bar, inside the window.
  for (TSpeedButton* B : {Form->SpeedButton1, Form->SpeedButton2}) {
    const float Right = Form->layTb_->GetLeft() + B->GetLeft() + B->GetWidth();
    const float Bottom = Form->layTb_->GetTop() + B->GetTop() + B->GetHeight();
    if (B->GetLeft() < 0 || B->GetTop() < 0 || Right > Form->tb_->GetWidth() || Bottom > Form->tb_->GetHeight() ||
        Form->tb_->GetWidth() > FormW)
      return "the button \"" + B->GetText() + "\" is not whole on the tool bar";
  }

  TChart* Chart = Form->chart_;
  PaintChart(Chart);
  TChartLegend* L = Chart->GetLegend();
  if (Case.Records == 0) return L->GetVisible() ? "a legend without records" : "";
  if (!L->GetVisible()) return "no legend";
  const TRectF Plot = Chart->ChartRect;
  if (Plot.Width() <= 0 || Plot.Height() <= 0) return "no plot area";

  // Every record is listed at some wheel position, each with its check box inside the plot.
  std::set<int> Listed;
  const TPointF Over((L->GetRectLegend().Left + L->GetRectLegend().Right) / 2,
                     (L->GetRectLegend().Top + L->GetRectLegend().Bottom) / 2);
  for (int Turn = 0; Turn <= Case.Records; ++Turn) {
    const TRectF R = L->GetRectLegend();
    // Inside the plot: clear of the axes' labels, which lie outside it, and of the title above.
    if (R.Left < Plot.Left || R.Right > Plot.Right + 1 || R.Top < Plot.Top || R.Bottom > Plot.Bottom)
      return "the legend (" + std::to_string(R.Left) + "," + std::to_string(R.Top) + " .. " +
             std::to_string(R.Right) + "," + std::to_string(R.Bottom) + ") leaves the plot (" +
             std::to_string(Plot.Left) + "," + std::to_string(Plot.Top) + " .. " + std::to_string(Plot.Right) +
             "," + std::to_string(Plot.Bottom) + ")";
    if (L->NumRows < 1) return "the legend lists no record";
    if (L->XLegendBox < Plot.Left || L->XLegendBox + 11 > Plot.Right) return "a check box lies outside the plot";
    for (int I = L->GetFirstValue(); I <= L->ILastValue; ++I) Listed.insert(I);
    if (!Form->ScrollLegendAt(Over, -120)) break;
    PaintChart(Chart);
  }
  if (static_cast<int>(Listed.size()) != Case.Records)
    return std::to_string(Listed.size()) + " of " + std::to_string(Case.Records) + " records can be listed";
  return "";
}

TEST(WindowSizes, EveryButtonAndEveryRecordsCheckBoxCanBeReachedAtAnySize) {
  // Named rows: the sizes of windows 300 px wide and 200 px high on screens of ratio 1.5 and 2,
  // and 25 records in the stored size.
  const TWindowCase Named[] = {
      {150, 200, 3, false}, {200, 267, 3, false}, {320, 100, 3, false}, {640, 480, 25, false},
      {640, 480, 60, true}, {150, 400, 25, true}, {320, 240, 1, false},
  };
  for (const TWindowCase& Case : Named) {
    const std::string Fault = CheckWindow(Case);
    EXPECT_EQ(Fault, "") << "replay: " << Case.Replay();
  }
  zeltest::TSeededRandom Random(0x5EED0741);
  for (int I = 0; I < 40; ++I) {
    const TWindowCase Case{static_cast<float>(Random.Int(100, 2000)), static_cast<float>(Random.Int(80, 1500)),
                           Random.Int(0, 60), Random.Chance(0.5)};
    const std::string Fault = CheckWindow(Case);
    ASSERT_EQ(Fault, "") << "replay: " << Case.Replay();
  }
}

// The wheel over a legend that lists part of the records scrolls it a page of rows a step and
// leaves the axes alone; away from the legend it zooms as before. The wheel comes as the window
// system sends it, through the form's own handler.
TEST(WindowSizes, AWheelStepOverAPartListScrollsAPageInsteadOfZooming) {
  TOwned<TFrmMain> Form(Create<TFrmMain>(nullptr));
  constexpr int Records = 200;
  TTempFile File(Session(Records, false));
  Form->fileLoad(File.Name());
  Form->SetBounds(0, 0, 640, 480);
  TChart* Chart = Form->chart_;
  PaintChart(Chart);
  TChartLegend* L = Chart->GetLegend();
  const int Rows = L->NumRows;
  ASSERT_GT(Rows, 1);
  ASSERT_LT(3 * Rows, Records);
  const TRectF R = L->GetRectLegend();
  TPointF At((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  ZelGetChartMousePos = [&At](TCustomAxisPanel*, TPointF& P) {
    P = At;
    return true;
  };
  TRestoreOnExit NoMousePos([] { ZelGetChartMousePos = nullptr; });
  TChartAxis* Bottom = Chart->GetBottomAxis();
  const double Min = Bottom->GetMinimum(), Max = Bottom->GetMaximum();
  auto Wheel = [&](int Delta) {
    SimulateWheel(Chart, Delta, At.X, At.Y);
    PaintChart(Chart);
  };
  Wheel(-120);
  EXPECT_EQ(L->GetFirstValue(), Rows);
  Wheel(-120);
  EXPECT_EQ(L->GetFirstValue(), 2 * Rows);
  EXPECT_EQ(Bottom->GetMinimum(), Min);
  EXPECT_EQ(Bottom->GetMaximum(), Max);
  // The last page ends at the last record; the first one starts at the first.
  for (int Step = 0; Step < Records; ++Step) Wheel(-120);
  EXPECT_EQ(L->GetFirstValue() + L->NumRows, Records);
  EXPECT_EQ(L->ILastValue, Records - 1);
  for (int Step = 0; Step < Records; ++Step) Wheel(120);
  EXPECT_EQ(L->GetFirstValue(), 0);
  EXPECT_EQ(Bottom->GetMinimum(), Min);
  EXPECT_EQ(Bottom->GetMaximum(), Max);

  At = TPointF(Chart->ChartRect.Left + 5, Chart->ChartRect.Top + 5);  // away from the legend
  Wheel(120);
  EXPECT_EQ(L->GetFirstValue(), 0);
  EXPECT_GT(Bottom->GetMinimum(), Min);
}

}  // namespace
}  // namespace zel
