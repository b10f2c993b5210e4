// Records of one sample in the viewer: each shows as a point of its record's colour at its place,
// alone or among longer records, on normal and inverted axes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Controls.h"
#include "tests/support/TempFiles.h"
#include "viewer/MainForm.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/Series.h"

namespace zel {
namespace {

// A session of Records records; record R has SamplesOf(R) samples between 1 and 9.
template <typename F>
std::string WriteSession(int Records, F SamplesOf) {
  std::string S = "Short records\ndate;time;samples\n";
  for (int R = 0; R < Records; ++R) {
    char Head[40];
    std::snprintf(Head, sizeof Head, "2016-04-25;%02d:%02d:%02d", 10 + R / 3600, R / 60 % 60, R % 60);
    S += Head;
    for (int I = 0, N = SamplesOf(R); I < N; ++I) S += ";" + std::to_string(1 + (R * 7 + I * 3) % 9) + ".5";
    S += "\n";
  }
  const std::string Name = zeltest::UniqueTempPath(".csv");
  std::ofstream(Name, std::ios::binary) << S;
  return Name;
}

// Loads the file into a window of 900 x 500, shows the chart without its legend (which would
// cover some records) on the axes' directions, and checks every record of one sample.
void ExpectOneSampleRecordsDrawn(const std::string& File, bool InvertX, bool InvertY) {
  SCOPED_TRACE("inverted " + std::to_string(InvertX) + std::to_string(InvertY));
  TOwned<TFrmMain> Form(Create<TFrmMain>(nullptr));
  Form->fileLoad(File);
  Form->SetBounds(0, 0, 900, 500);
  TChart* Chart = Form->chart_;
  Chart->GetLegend()->SetVisible(false);
  Chart->GetBottomAxis()->SetInverted(InvertX);
  Chart->GetLeftAxis()->SetInverted(InvertY);
  TOwned<TBitmap> B(PaintToBitmap(Chart));
  ASSERT_TRUE(B);
  int Checked = 0, OneSample = 0;
  const TRectF& Plot = Chart->ChartRect;
  for (int I = 0; I < Chart->SeriesCount(); ++I) {
    TChartSeries* S = Chart->GetSeries(I);
    if (S->Count() != 1) continue;
    ++OneSample;
    const int X = S->CalcXPos(0), Y = S->CalcYPos(0);
    // A point on the plot's edge lies under the axis line there, or outside the clip.
    if (X <= Plot.Left || X >= Plot.Right - 1 || Y <= Plot.Top || Y >= Plot.Bottom - 1) continue;
    EXPECT_EQ(B->GetPixel(X, Y), S->GetSeriesColor()) << "record " << I << " at " << X << "," << Y;
    ++Checked;
  }
  EXPECT_GE(Checked, OneSample * 3 / 4);
  EXPECT_GT(Checked, 0);
}

TEST(ShortRecords, RecordsOfOneSampleEachAreDrawn) {
  const std::string File = WriteSession(120, [](int) { return 1; });
  for (bool InvertX : {false, true})
    for (bool InvertY : {false, true}) ExpectOneSampleRecordsDrawn(File, InvertX, InvertY);
  std::remove(File.c_str());
}

TEST(ShortRecords, ARecordOfOneSampleAmongLongerOnesIsDrawn) {
  const std::string File = WriteSession(40, [](int R) { return R % 3 == 1 ? 1 : 6; });
  for (bool InvertX : {false, true})
    for (bool InvertY : {false, true}) ExpectOneSampleRecordsDrawn(File, InvertX, InvertY);
  std::remove(File.c_str());
}

}  // namespace
}  // namespace zel
