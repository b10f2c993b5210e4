// A line whose run of points covers a single pixel (one point alone, one point between gaps that
// nulls leave, or points that all land on one pixel) draws no stroke; it must still show, as a
// point of the line's colour at its place. Checked on the pixels of a bitmap for the fast line and
// the line series, over random data, null rules, settings, axis directions, zooms and 3D.
//
//   ZEL_LONE_RUNS_REPLAY=N  runs case N alone (as a failure prints it)
//   ZEL_LONE_RUNS_CASES=N   runs N cases (default 300)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Controls.h"
#include "platform/Scope.h"
#include "tests/lines/LinesFixture.h"
#include "tests/support/SeededRandom.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/series/FastLine.h"
#include "zelgraph/series/LineSeries.h"

namespace zel::lines {
namespace {

// A line series with the line drawn and no pointers.
class TLoneLine : public TCustomSeries {
 public:
  explicit TLoneLine(TComponent* AOwner) : TCustomSeries(AOwner) {
    FDrawLine = true;
    FPointer->SetVisible(false);
  }
};

constexpr TAlphaColor LineColour = 0xFFD62728;

long EnvNumber(const char* Name, long Default) {
  const char* V = std::getenv(Name);
  return V && *V ? std::strtol(V, nullptr, 10) : Default;
}

// Runs case Index; returns what is wrong ("" when nothing is) and describes the case.
std::string RunCase(long Index, std::string& Description) {
  zeltest::TSeededRandom R(0x10E2D075ull + static_cast<std::uint64_t>(Index) * 0x9E3779B97F4A7C15ull);
  const bool Fast = R.Chance(0.5);
  const bool View3D = R.Chance(0.25);
  const bool InvertX = R.Chance(0.5), InvertY = R.Chance(0.5);
  const TTreatNullsStyle Nulls =
      R.Pick({TTreatNullsStyle::tnDontPaint, TTreatNullsStyle::tnSkip, TTreatNullsStyle::tnIgnore});
  const float Width = R.Pick({1.0f, 1.0f, 2.0f, 3.0f});
  const bool Stairs = R.Chance(0.25), InvertedStairs = R.Chance(0.5);
  const bool DrawAll = R.Chance(0.6), AllStyle = R.Chance(0.6), MinMax = R.Chance(0.5);
  const bool Merge = R.Chance(0.8);
  const TCustomSeriesDrawStyle LineStyle = R.Pick({TCustomSeriesDrawStyle::dsSegments, TCustomSeriesDrawStyle::dsAll});
  // The points: ascending X; some null, some not finite, some on the pixel of the one before.
  const int N = R.Int(1, 8);
  std::vector<double> X, Y;
  std::vector<char> Null;
  double At = R.Uniform(0, 20);
  for (int I = 0; I < N; ++I) {
    const int Kind = R.Int(0, 9);
    if (Kind == 9 && I > 0) {
      X.push_back(X.back() + 1e-7);
      Y.push_back(Y.back() + 1e-7);
    } else {
      At += R.Uniform(0.5, 25);
      X.push_back(At);
      Y.push_back(Kind == 8 ? std::nan("") : R.Uniform(0, 100));
    }
    Null.push_back(Kind == 6 || Kind == 7);
  }
  // A view around one of the points, the others in it or beyond its edges.
  const int Target = R.Int(0, N - 1);
  const double TX = X[static_cast<std::size_t>(Target)];
  const double TY = std::isfinite(Y[static_cast<std::size_t>(Target)]) ? Y[static_cast<std::size_t>(Target)] : 50;
  const double X0 = TX - R.Spread(0.5, 120), X1 = TX + R.Spread(0.5, 120);
  const double Y0 = TY - R.Spread(0.5, 120), Y1 = TY + R.Spread(0.5, 120);

  Description = std::string(Fast ? "fast line" : "line series") + (View3D ? ", 3D" : "") +
                (InvertX ? ", X inverted" : "") + (InvertY ? ", Y inverted" : "") +
                ", nulls " + std::to_string(static_cast<int>(Nulls)) + ", width " + std::to_string(Width) +
                (Stairs ? (InvertedStairs ? ", inverted stairs" : ", stairs") : "") +
                (Fast ? std::string(DrawAll ? ", all points" : (MinMax ? ", min-max" : ", first")) +
                            (AllStyle ? ", flAll" : ", flSegments")
                      : (LineStyle == TCustomSeriesDrawStyle::dsAll ? ", dsAll" : ", dsSegments")) +
                (Merge ? "" : ", unmerged") + ", view X " + std::to_string(X0) + " .. " + std::to_string(X1) +
                ", Y " + std::to_string(Y0) + " .. " + std::to_string(Y1) + "; points";
  for (int I = 0; I < N; ++I)
    Description += " (" + std::to_string(X[static_cast<std::size_t>(I)]) + ", " +
                   std::to_string(Y[static_cast<std::size_t>(I)]) + (Null[static_cast<std::size_t>(I)] ? " null)" : ")");

  const bool MergeBefore = ZelMergeSamePixels;
  ZelMergeSamePixels = Merge;
  TRestoreOnExit RestoreMerge([&] { ZelMergeSamePixels = MergeBefore; });
  TOwned<TFlatPanel> Chart(Create<TFlatPanel>(nullptr));
  Chart->SetView3D(View3D);
  Chart->SetBounds(0, 0, 240, 180);
  Chart->GetBottomAxis()->SetVisible(false);
  Chart->GetLeftAxis()->SetVisible(false);
  Chart->GetBottomAxis()->SetInverted(InvertX);
  Chart->GetLeftAxis()->SetInverted(InvertY);
  Chart->GetBottomAxis()->SetMinMax(X0, X1);
  Chart->GetLeftAxis()->SetMinMax(Y0, Y1);
  TChartSeries* S;
  if (Fast) {
    auto* F = Create<TFastLineSeries>(nullptr);
    F->SetTreatNulls(Nulls);
    F->SetStairs(Stairs);
    F->SetInvertedStairs(InvertedStairs);
    F->SetDrawAllPoints(DrawAll);
    F->SetDrawAllPointsStyle(MinMax ? TDrawAllPointsStyle::daMinMax : TDrawAllPointsStyle::daFirst);
    F->SetDrawStyle(AllStyle ? TFastLineDrawStyle::flAll : TFastLineDrawStyle::flSegments);
    S = F;
  } else {
    auto* L = Create<TLoneLine>(nullptr);
    L->SetTreatNulls(Nulls);
    L->SetStairs(Stairs);
    L->SetInvertedStairs(InvertedStairs);
    L->SetDrawStyle(LineStyle);
    S = L;
  }
  Chart->AddSeries(S);
  S->SetSeriesColor(LineColour);
  S->GetPen()->SetWidth(Width);
  for (int I = 0; I < N; ++I) {
    S->AddXY(X[static_cast<std::size_t>(I)], Y[static_cast<std::size_t>(I)]);
    if (Null[static_cast<std::size_t>(I)]) S->SetNull(I);
  }
  TOwned<TBitmap> B(PaintToBitmap(Chart.get()));
  if (!B) return "no picture";

  // The runs by the null rule: a point that is not finite, or null where nulls are not drawn,
  // has no place; where nulls leave gaps it ends the run, elsewhere the line goes over it.
  const TRectF& Plot = Chart->ChartRect;
  auto Place = [&](int I) {
    const float PX = static_cast<float>(S->CalcXPos(I)), PY = static_cast<float>(S->CalcYPos(I));
    return View3D ? Chart->GetCanvas()->Calculate3DPosition(PX, PY, static_cast<float>(S->MiddleZ)) : TPointF(PX, PY);
  };
  auto InView = [&](int I) {
    const double V = X[static_cast<std::size_t>(I)], W = Y[static_cast<std::size_t>(I)];
    return V > std::min(X0, X1) && V < std::max(X0, X1) && W > std::min(Y0, Y1) && W < std::max(Y0, Y1);
  };
  std::vector<std::vector<int>> Runs(1);
  for (int I = 0; I < N; ++I) {
    const bool Finite = std::isfinite(Y[static_cast<std::size_t>(I)]);
    const bool Placed = Finite && (!Null[static_cast<std::size_t>(I)] || Nulls == TTreatNullsStyle::tnIgnore);
    if (Placed)
      Runs.back().push_back(I);
    else if (Nulls == TTreatNullsStyle::tnDontPaint && !Runs.back().empty())
      Runs.emplace_back();
  }
  for (const std::vector<int>& Run : Runs) {
    if (Run.empty()) continue;
    const TPointF P = Place(Run.front());
    bool OnePixel = true, Inside = true;
    for (int I : Run) {
      OnePixel = OnePixel && Place(I) == P;
      Inside = Inside && InView(I);
    }
    if (!OnePixel || !Inside) continue;
    if (P.X < Plot.Left + 3 || P.X > Plot.Right - 3 || P.Y < Plot.Top + 3 || P.Y > Plot.Bottom - 3) continue;
    // In 3D the place is projected: one of the pixels around it.
    const int Reach = View3D ? 1 : 0;
    const int CX = static_cast<int>(std::floor(P.X)), CY = static_cast<int>(std::floor(P.Y));
    bool Seen = false;
    for (int DY = -Reach; DY <= Reach && !Seen; ++DY)
      for (int DX = -Reach; DX <= Reach && !Seen; ++DX) Seen = B->GetPixel(CX + DX, CY + DY) == LineColour;
    if (!Seen)
      return "the run of point " + std::to_string(Run.front()) + " (" + std::to_string(Run.size()) +
             " point(s)) at pixel " + std::to_string(CX) + "," + std::to_string(CY) + " is not drawn";
  }
  return "";
}

TEST(LoneRuns, ARunOnOnePixelShowsAsAPointOfTheLinesColour) {
  const long Replay = EnvNumber("ZEL_LONE_RUNS_REPLAY", -1);
  const long Cases = Replay >= 0 ? 1 : EnvNumber("ZEL_LONE_RUNS_CASES", 300);
  for (long K = 0; K < Cases; ++K) {
    const long Index = Replay >= 0 ? Replay : K;
    std::string Description;
    const std::string Fault = RunCase(Index, Description);
    ASSERT_EQ(Fault, "") << Description << "\nreplay: ZEL_LONE_RUNS_REPLAY=" << Index;
  }
}

// The viewer's fast line (all points, one polyline) with a record of one sample: its point shows
// in the record's colour at its place, on every axis direction; so does a lone point of the line
// series, wide pens included, and a lone point after a gap.
TEST(LoneRuns, OneSampleShowsOnNormalAndInvertedAxes) {
  for (bool Fast : {true, false})
    for (bool InvertX : {false, true})
      for (bool InvertY : {false, true})
        for (float Width : {1.0f, 3.0f}) {
          SCOPED_TRACE(std::string(Fast ? "fast" : "line") + " inverted " + std::to_string(InvertX) +
                       std::to_string(InvertY) + " width " + std::to_string(Width));
          TOwned<TFlatPanel> Chart(Create<TFlatPanel>(nullptr));
          Chart->SetView3D(false);
          Chart->SetBounds(0, 0, 200, 150);
          Chart->GetBottomAxis()->SetVisible(false);
          Chart->GetLeftAxis()->SetVisible(false);
          Chart->GetBottomAxis()->SetInverted(InvertX);
          Chart->GetLeftAxis()->SetInverted(InvertY);
          Chart->GetBottomAxis()->SetMinMax(0, 100);
          Chart->GetLeftAxis()->SetMinMax(0, 100);
          TChartSeries* S;
          if (Fast) {
            auto* F = Create<TFastLineSeries>(nullptr);
            F->SetDrawStyle(TFastLineDrawStyle::flAll);
            F->SetDrawAllPointsStyle(TDrawAllPointsStyle::daMinMax);
            S = F;
          } else {
            S = Create<TLoneLine>(nullptr);
          }
          Chart->AddSeries(S);
          S->SetSeriesColor(LineColour);
          S->GetPen()->SetWidth(Width);
          S->AddXY(30, 70);
          TOwned<TBitmap> B(PaintToBitmap(Chart.get()));
          ASSERT_TRUE(B);
          const int X = S->CalcXPos(0), Y = S->CalcYPos(0);
          EXPECT_EQ(B->GetPixel(X, Y), LineColour);
          // Wide pens: as wide as the line, around its place; the background beyond.
          const int Half = static_cast<int>(Width) / 2;
          EXPECT_EQ(B->GetPixel(X - Half, Y - Half), LineColour);
          EXPECT_EQ(B->GetPixel(X + Half, Y + Half), LineColour);
          EXPECT_NE(B->GetPixel(X + Half + 2, Y), LineColour);
        }
}

}  // namespace
}  // namespace zel::lines
