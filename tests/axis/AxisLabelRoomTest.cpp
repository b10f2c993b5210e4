// Axis labels on whole charts where several axes compete for the room: series on two or three
// panes of custom axes (placed along the chart by their start and end percentages, on the left or
// the right, titled, with the legend on any side), and 3D charts with the depth axis shown (depth
// percent and orthogonal angle varied). Each chart is painted on a recording
// canvas that measures its texts with the platform's font engine; every axis' labels, every axis
// title, the chart's title and foot and the legend are drawn in colours of their own, and the
// texts are read as drawn:
//   whole   every label lies inside the chart;
//   apart   no two labels overlap or touch;
//   span    a pane's labels lie within the pane's own stretch of the axis;
//   clear   no label lies over an axis title, the chart's title or foot, or the legend;
//   again   an axis drawn again in the paint draws the same labels;
//   at its tick  in 3D a left or bottom label stands over a tick of its axis where both are seen.
// The depth axis, where it is shown on a chart of ordinary size, labels its series (in a rotated
// view, as many as have room where they are seen).
//
// Each failing case prints one line: the case, what broke, and how to replay it
// (ZEL_ROOM_CASE=N with the test's filter runs case N alone and lists what it drew;
// ZEL_ROOM_CASES=N runs more cases).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "axis/AxisLabelInvariants.h"
#include "platform/Bitmap.h"
#include "platform/Controls.h"
#include "support/DrawnText.h"
#include "support/SeededRandom.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/View3D.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/chart/Titles.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/series/FastLine.h"

namespace zel::axistest {
namespace {

using TRandom = zeltest::TSeededRandom;
constexpr std::uint64_t Seed = 0x51A7E0C3D2B4F689ull;

struct TPane {
  double Start = 0, End = 100;  // percent of the chart's height
  double Lo = 0, Hi = 1;        // the data's range
  bool Title = false;
};

struct TRoomCase {
  int Width = 600, Height = 400;
  float Ratio = 1;
  // Panes of custom vertical axes (none: the standard axes only).
  std::vector<TPane> Panes;
  bool PanesRight = false;
  bool LeftTitle = false, BottomTitle = false;
  bool Legend = false;
  TLegendAlignment LegendSide = TLegendAlignment::laRight;
  bool ChartTitle = false, Foot = false;
  // 3D, with the depth axis shown.
  bool View3D = false;
  int Series = 2;
  int Percent = 15;
  bool Orthogonal = true;
  int OrthoAngle = 45, Rotation = 345, Elevation = 345;
  int BottomAngle = 0;
  double Lo = 0, Hi = 100;  // the standard axes' data
  // A series on the left axis besides the panes; the panes' value format; the legend listing
  // the values of a lone series.
  bool LeftSeries = false;
  String PaneFormat;
  bool LegendValues = false;
  String Describe() const {
    String R = std::to_string(Width) + "x" + std::to_string(Height) + " px, ratio " + Num(Ratio);
    if (!Panes.empty()) {
      R += ", " + std::to_string(Panes.size()) + " panes " + (PanesRight ? "right" : "left") + ":";
      for (const TPane& P : Panes)
        R += " [" + Num(P.Start) + "-" + Num(P.End) + "% " + Num(P.Lo) + ".." + Num(P.Hi) + (P.Title ? " titled" : "") + "]";
    }
    if (View3D) {
      R += ", 3D " + std::to_string(Series) + " series, " + std::to_string(Percent) + "%, " +
           (Orthogonal ? "orthogonal " + std::to_string(OrthoAngle) + " deg"
                       : "rotation " + std::to_string(Rotation) + " elevation " + std::to_string(Elevation));
    }
    R += ", data " + Num(Lo) + ".." + Num(Hi);
    if (LeftSeries) R += " on the left axis";
    if (!PaneFormat.empty()) R += ", panes' format " + PaneFormat;
    if (LegendValues) R += ", the legend lists the values";
    if (BottomAngle) R += ", bottom labels at " + std::to_string(BottomAngle);
    if (LeftTitle) R += ", left title";
    if (BottomTitle) R += ", bottom title";
    if (ChartTitle) R += ", chart title";
    if (Foot) R += ", foot";
    if (Legend) {
      const char* Sides[] = {"left", "right", "top", "bottom"};
      R += ", legend " + String(Sides[static_cast<int>(LegendSide)]);
    }
    return R;
  }
};

// The colours the parts are drawn in: each axis' labels 0xFF2000xx (xx its index among the
// chart's axes), the axes' titles, the chart's title and foot, and the legend.
constexpr TAlphaColor AxisLabelColor(std::size_t Index) { return 0xFF200000u + static_cast<TAlphaColor>(Index); }
constexpr TAlphaColor AxisTitleColor = 0xFF30A000;
constexpr TAlphaColor ChartTitleColor = 0xFF4000B0;
constexpr TAlphaColor FootColor = 0xFF5000C0;
constexpr TAlphaColor LegendColor = 0xFF6000D0;

struct TRoomPainted {
  TOwned<TChart> Chart;
  std::unique_ptr<TRatioCanvas> Canvas;
  std::vector<TChartAxis*> PaneAxes;
  String Error;
};

// Paints the chart of case C (Adjust, when given, sets it further before it is painted).
TRoomPainted PaintRoom(const TRoomCase& C, const std::function<void(TChart*)>& Adjust = {}) {
  TRoomPainted P;
  P.Chart.reset(Create<TChart>(nullptr));
  TChart* Chart = P.Chart.get();
  try {
    Chart->SetBufferedDisplay(false);
    Chart->SetView3D(C.View3D);
    Chart->GetLegend()->SetVisible(C.Legend);
    Chart->GetLegend()->SetAlignment(C.LegendSide);
    Chart->GetLegend()->GetFont()->SetColor(LegendColor);
    if (C.ChartTitle) {
      Chart->GetTitle()->SetCaption("Captured channels of the logger");
      Chart->GetTitle()->GetFont()->SetColor(ChartTitleColor);
    }
    if (C.Foot) {
      Chart->GetFoot()->SetCaption("Session of 12 December");
      Chart->GetFoot()->GetFont()->SetColor(FootColor);
      Chart->GetFoot()->SetVisible(true);
    }
    auto AddLine = [Chart](const String& Title, double Lo, double Hi, int Points) {
      auto* Line = Create<TFastLineSeries>(Chart);
      Line->SetTitle(Title);
      Line->SetParentChart(Chart);
      for (int I = 0; I < Points; ++I) {
        const double T = Points > 1 ? static_cast<double>(I) / (Points - 1) : 0;
        Line->AddXY(I, I % 2 ? Lo + (Hi - Lo) * T : Hi - (Hi - Lo) * T);
      }
      return Line;
    };
    if (C.View3D) {
      TView3DOptions* O = Chart->GetView3DOptions();
      O->SetOrthogonal(C.Orthogonal);
      O->SetOrthoAngle(C.OrthoAngle);
      O->SetRotation(C.Rotation);
      O->SetElevation(C.Elevation);
      Chart->SetChart3DPercent(C.Percent);
      const char* Names[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta"};
      for (int S = 0; S < C.Series; ++S) AddLine(Names[S % 6], C.Lo, C.Hi * (S + 1), 12);
      Chart->GetDepthAxis()->SetVisible(true);
    } else if (C.Panes.empty() || C.LeftSeries) {
      AddLine("Samples", C.Lo, C.Hi, C.LegendValues ? 40 : 12);
    }
    if (C.LegendValues) Chart->GetLegend()->SetLegendStyle(TLegendStyle::lsValues);
    for (std::size_t I = 0; I < C.Panes.size(); ++I) {
      const TPane& Pane = C.Panes[I];
      TChartAxis* A = Chart->GetCustomAxes()->Add();
      A->SetStartPosition(Pane.Start);
      A->SetEndPosition(Pane.End);
      A->SetOtherSide(C.PanesRight);
      if (!C.PaneFormat.empty()) A->SetAxisValuesFormat(C.PaneFormat);
      if (Pane.Title) A->GetTitle()->SetCaption("Channel " + std::to_string(I + 1));
      auto* Line = AddLine("Channel " + std::to_string(I + 1), Pane.Lo, Pane.Hi, 12);
      Line->SetCustomVertAxis(A);
      P.PaneAxes.push_back(A);
    }
    if (C.LeftTitle) Chart->GetLeftAxis()->GetTitle()->SetCaption("Amplitude (mV)");
    if (C.BottomTitle) Chart->GetBottomAxis()->GetTitle()->SetCaption("Sample");
    Chart->GetBottomAxis()->SetLabelsAngle(C.BottomAngle);
    const std::vector<TChartAxis*> Axes = Chart->GetAxes()->GetList();
    for (std::size_t I = 0; I < Axes.size(); ++I) {
      Axes[I]->GetLabelsFont()->SetColor(AxisLabelColor(I));
      Axes[I]->GetTitle()->GetFont()->SetColor(AxisTitleColor);
    }
    if (Adjust) Adjust(Chart);
    DrawAtRatio(P, Chart, C.Width, C.Height, C.Ratio);
  } catch (const std::exception& E) {
    KeepError(P, E);
  }
  return P;
}

String BoxText(const TRectF& B) {
  return Num(std::round(B.Left)) + "," + Num(std::round(B.Top)) + " .. " + Num(std::round(B.Right)) + "," +
         Num(std::round(B.Bottom));
}

// Boxes that share more than a pixel's sliver (text lands on whole pixels).
bool Overlap(const TRectF& A, const TRectF& B) {
  return A.Left < B.Right - 0.5f && B.Left < A.Right - 0.5f && A.Top < B.Bottom - 0.5f && B.Top < A.Bottom - 0.5f;
}

struct TDrawnLabel {
  String Text;
  TRectF Box;
  std::size_t Axis;
};

// How many of the series' labels on the depth axis have room where the painted chart shows the
// axis: the point a label starts from (the depth axis' label line at its series' depth) is seen
// inside the chart by a label's room each way (the widest series title, and two lines), off the
// legend, the chart's title and foot and the other axes' labels and titles by as much, and off
// the rooms of the labels counted before it (a few pixels of depth apart, they lie over each
// other).
int DepthLabelRooms(const TRoomCase& C, TRoomPainted& P) {
  TChart* Chart = P.Chart.get();
  TChartAxis* D = Chart->GetDepthAxis();
  TCanvas3D* C3 = Chart->GetCanvas();
  C3->AssignFont(D->GetLabelsFont());
  const float Wide = static_cast<float>(C3->TextWidth("Epsilon"));
  const float Line = static_cast<float>(C3->TextHeight("W"));
  std::vector<TRectF> Parts;
  const std::vector<TChartAxis*> Axes = Chart->GetAxes()->GetList();
  for (std::size_t I = 0; I < Axes.size(); ++I)
    if (Axes[I] != D)
      for (const zeltest::TDrawnText& T : zeltest::FontMeasuredTexts(*P.Canvas, AxisLabelColor(I))) Parts.push_back(T.Box);
  for (const TAlphaColor Color : {AxisTitleColor, ChartTitleColor, FootColor})
    for (const zeltest::TDrawnText& T : zeltest::FontMeasuredTexts(*P.Canvas, Color)) Parts.push_back(T.Box);
  if (C.Legend && Chart->GetLegend()->GetVisible()) Parts.push_back(Chart->GetLegend()->GetRectLegend());
  const auto X = static_cast<float>(D->GetPosLabels()), Y = static_cast<float>(D->DepthAxisPos());
  int Rooms = 0;
  for (const std::int32_t Tick : D->Tick) {
    const TPointF At = C3->Calculate3DPosition(X, Y, static_cast<float>(Tick));
    const TRectF Room(At.X - Wide, At.Y - 2 * Line, At.X + Wide, At.Y + 2 * Line);
    if (Room.Left < 0 || Room.Top < 0 || Room.Right > C.Width || Room.Bottom > C.Height) continue;
    if (std::any_of(Parts.begin(), Parts.end(), [&Room](const TRectF& R) { return Overlap(Room, R); })) continue;
    Parts.push_back(Room);
    ++Rooms;
  }
  return Rooms;
}

// What the case's painted chart breaks: one line per finding ("" when none).
std::vector<String> CheckRoom(const TRoomCase& C, TRoomPainted& P) {
  std::vector<String> Found;
  if (!P.Error.empty()) return {"raised: " + P.Error};
  TChart* Chart = P.Chart.get();
  const std::vector<TChartAxis*> Axes = Chart->GetAxes()->GetList();
  auto Name = [&Axes](std::size_t I) {
    const char* Standard[] = {"bottom", "top", "left", "right", "depth", "depth top"};
    return I < 6 ? String(Standard[I]) : "custom " + std::to_string(I - 5);
  };
  std::vector<TDrawnLabel> Labels;
  for (std::size_t I = 0; I < Axes.size(); ++I) {
    // An axis drawn again over a wall drawn after it draws its labels once more, in place: the
    // same labels each time (as many times each).
    std::vector<int> Times;
    const std::size_t First = Labels.size();
    for (const zeltest::TDrawnText& D : zeltest::FontMeasuredTexts(*P.Canvas, AxisLabelColor(I))) {
      const auto Again = std::find_if(Labels.begin() + static_cast<std::ptrdiff_t>(First), Labels.end(),
                                      [&](const TDrawnLabel& L) {
                                        return L.Text == D.Text && L.Box.Left == D.Box.Left && L.Box.Top == D.Box.Top;
                                      });
      if (Again != Labels.end()) {
        ++Times[static_cast<std::size_t>(Again - Labels.begin()) - First];
        continue;
      }
      Labels.push_back({D.Text, D.Box, I});
      Times.push_back(1);
    }
    if (std::adjacent_find(Times.begin(), Times.end(), std::not_equal_to<>()) != Times.end())
      Found.push_back("again: the " + Name(I) + " axis drawn again in the paint draws other labels than before");
  }
  auto Quote = [&Name](const TDrawnLabel& L) { return Name(L.Axis) + " \"" + L.Text + "\" at " + BoxText(L.Box); };
  for (const TDrawnLabel& L : Labels)
    if (L.Box.Left < -1 || L.Box.Top < -1 || L.Box.Right > C.Width + 1 || L.Box.Bottom > C.Height + 1)
      Found.push_back("whole: " + Quote(L) + " crosses the chart's edge");
  // Where the titles, the legend and the axes leave no plot area, no axis can read right: the
  // labels only stay inside the chart.
  const TRectF Plot = Chart->GetChartRect();
  if (Plot.Width() < 2 || Plot.Height() < 2) return Found;
  for (std::size_t I = 0; I < Labels.size(); ++I)
    for (std::size_t J = I + 1; J < Labels.size(); ++J)
      if (Overlap(Labels[I].Box, Labels[J].Box))
        Found.push_back("apart: " + Quote(Labels[I]) + " and " + Quote(Labels[J]) + " overlap");
  for (TChartAxis* A : P.PaneAxes) {
    const std::size_t I = static_cast<std::size_t>(std::find(Axes.begin(), Axes.end(), A) - Axes.begin());
    const float Lo = static_cast<float>(std::min(A->IStartPos, A->IEndPos));
    const float Hi = static_cast<float>(std::max(A->IStartPos, A->IEndPos));
    for (const TDrawnLabel& L : Labels)
      if (L.Axis == I && (L.Box.Top < Lo - 1 || L.Box.Bottom > Hi + 1))
        Found.push_back("span: " + Quote(L) + " leaves its pane " + Num(Lo) + " .. " + Num(Hi));
  }
  struct TOther {
    String What;
    TRectF Box;
  };
  std::vector<TOther> Others;
  for (const zeltest::TDrawnText& D : zeltest::FontMeasuredTexts(*P.Canvas, AxisTitleColor))
    Others.push_back({"the axis title \"" + D.Text + "\"", D.Box});
  for (const zeltest::TDrawnText& D : zeltest::FontMeasuredTexts(*P.Canvas, ChartTitleColor))
    Others.push_back({"the chart's title", D.Box});
  for (const zeltest::TDrawnText& D : zeltest::FontMeasuredTexts(*P.Canvas, FootColor))
    Others.push_back({"the foot", D.Box});
  if (C.Legend && Chart->GetLegend()->GetVisible()) {
    const TRectF R = Chart->GetLegend()->GetRectLegend();
    if (R.Width() > 0 && R.Height() > 0) Others.push_back({"the legend", R});
  }
  for (const TDrawnLabel& L : Labels)
    for (const TOther& O : Others)
      if (Overlap(L.Box, O.Box)) Found.push_back("clear: " + Quote(L) + " lies over " + O.What + " at " + BoxText(O.Box));
  // In 3D each label of the left and bottom axes stands at a tick of its axis where both are
  // seen: a label moved inside the chart at an end of the axis by no more than its half.
  if (C.View3D) {
    TCanvas3D* C3 = Chart->GetCanvas();
    for (std::size_t I : {std::size_t{0}, std::size_t{2}}) {
      TChartAxis* A = Axes[I];
      const bool H = A->GetHorizontal();
      const auto Line = static_cast<float>(A->GetPosLabels()), Z = static_cast<float>(A->IZPos);
      for (const TDrawnLabel& L : Labels) {
        if (L.Axis != I) continue;
        const float Lo = (H ? L.Box.Left : L.Box.Top) - 1, Hi = (H ? L.Box.Right : L.Box.Bottom) + 1;
        const bool AtTick = std::any_of(A->Tick.begin(), A->Tick.end(), [&](std::int32_t T) {
          const TPointF At = H ? C3->Calculate3DPosition(static_cast<float>(T), Line, Z)
                               : C3->Calculate3DPosition(Line, static_cast<float>(T), Z);
          const float Seen = H ? At.X : At.Y;
          return Seen >= Lo && Seen <= Hi;
        });
        if (!AtTick) Found.push_back("at its tick: " + Quote(L) + " stands at no tick of its axis where it is seen");
      }
    }
  }
  // On a chart of ordinary size the depth axis labels its series, however shallow the depth: in
  // an orthogonal view, which keeps the depth's room beside the plot, with one label at least;
  // in a rotated one (which may carry the depth axis out of the chart) with as many labels as
  // have room where they are seen.
  if (C.View3D && C.Width >= 400 && C.Height >= 300 && Chart->GetWidth3D() >= 1) {
    const auto Drawn = static_cast<int>(
        std::count_if(Labels.begin(), Labels.end(), [](const TDrawnLabel& L) { return L.Axis == 4; }));
    const int Rooms = C.Orthogonal ? 1 : DepthLabelRooms(C, P);
    if (Drawn < Rooms)
      Found.push_back("depth: " + std::to_string(Drawn) + " depth label(s) where " + std::to_string(Rooms) +
                      " have room on a chart of ordinary size");
  }
  return Found;
}

void ListDrawn(TRoomPainted& P) {
  const std::vector<TChartAxis*> Axes = P.Chart->GetAxes()->GetList();
  for (std::size_t I = 0; I < Axes.size(); ++I) {
    std::printf("  axis %zu: %d .. %d, labels line %d, axis line %d\n", I, Axes[I]->IStartPos, Axes[I]->IEndPos,
                Axes[I]->GetPosLabels(), Axes[I]->GetPosAxis());
    for (const zeltest::TDrawnText& D : zeltest::FontMeasuredTexts(*P.Canvas, AxisLabelColor(I)))
      std::printf("    \"%s\" %s\n", D.Text.c_str(), BoxText(D.Box).c_str());
  }
  const TRectF R = P.Chart->GetChartRect();
  std::printf("  chart rectangle %s, legend %s\n", BoxText(R).c_str(), BoxText(P.Chart->GetLegend()->GetRectLegend()).c_str());
}

// Values a program's data takes: across zero or away from it, of magnitudes from a thousandth
// to ten million, with digits after the point.
void RandomRange(TRandom& R, double& Lo, double& Hi) {
  const double Magnitude = std::pow(10.0, R.Uniform(-3, 7));
  if (R.Chance(0.3)) {
    Lo = -Magnitude * R.Uniform(0.1, 1);
    Hi = Magnitude * R.Uniform(0.1, 1);
  } else {
    Lo = (R.Chance(0.3) ? -1 : 1) * Magnitude * R.Uniform(1, 10);
    Hi = Lo + std::fabs(Lo) * std::pow(10.0, R.Uniform(-4, 0.5));
  }
}

void RandomFrame(TRandom& R, TRoomCase& C) {
  constexpr float Ratios[] = {1.0f, 1.25f, 2.0f};
  C.Width = static_cast<int>(std::round(R.Spread(120, 2000)));
  C.Height = static_cast<int>(std::round(R.Spread(120, 2000)));
  C.Ratio = R.Pick(Ratios);
  C.Legend = R.Chance(0.6);
  constexpr TLegendAlignment Sides[] = {TLegendAlignment::laLeft, TLegendAlignment::laRight, TLegendAlignment::laTop,
                                        TLegendAlignment::laBottom};
  C.LegendSide = R.Pick(Sides);
  C.ChartTitle = R.Chance(0.4);
  C.Foot = R.Chance(0.2);
  C.LeftTitle = R.Chance(0.5);
  C.BottomTitle = R.Chance(0.4);
  RandomRange(R, C.Lo, C.Hi);
}

TRandom CaseRandom(std::uint64_t Kind, int Index) {
  return TRandom(Seed ^ (Kind << 40) ^ (static_cast<std::uint64_t>(Index) * 0x9E3779B97F4A7C15ull));
}

TRoomCase PanesCase(int Index) {
  TRandom R = CaseRandom(1, Index);
  TRoomCase C;
  RandomFrame(R, C);
  const int Count = R.Int(2, 3);
  C.PanesRight = R.Chance(0.35);
  // Panes stacked from the top, with or without a gap between them, now and then overlapping.
  double At = R.Chance(0.5) ? 0 : R.Uniform(0, 10);
  for (int I = 0; I < Count; ++I) {
    TPane P;
    const double Left = 100 - At;
    const double Share = I == Count - 1 ? Left : Left * R.Uniform(0.3, 0.7);
    P.Start = std::round(At);
    P.End = std::round(std::min(100.0, At + Share));
    if (P.End - P.Start < 5) P.End = std::min(100.0, P.Start + 5);
    At = P.End + (R.Chance(0.5) ? 0 : R.Uniform(0, 5)) - (R.Chance(0.1) ? 5 : 0);
    At = std::clamp(At, 0.0, 95.0);
    RandomRange(R, P.Lo, P.Hi);
    P.Title = R.Chance(0.4);
    C.Panes.push_back(P);
  }
  return C;
}

TRoomCase DepthCase(int Index) {
  TRandom R = CaseRandom(2, Index);
  TRoomCase C;
  RandomFrame(R, C);
  C.View3D = true;
  C.Series = R.Int(1, 6);
  C.Percent = R.Int(5, 60);
  C.OrthoAngle = R.Int(20, 70);
  C.BottomAngle = R.Chance(0.3) ? (R.Chance(0.5) ? 90 : 270) : 0;
  // The same charts seen otherwise (their own draws, so the orthogonal cases above stay as they
  // were): the depth running up to the left (an angle above 90), a depth of a few pixels, and
  // rotated views from either side and from above or below.
  TRandom V = CaseRandom(3, Index);
  const double Look = V.Uniform();
  if (Look < 0.25) {
    C.OrthoAngle = V.Int(110, 160);
  } else if (Look < 0.7) {
    C.Orthogonal = false;
    C.Rotation = V.Chance(0.5) ? V.Int(280, 359) : V.Int(1, 80);
    C.Elevation = V.Chance(0.8) ? V.Int(280, 359) : V.Int(1, 60);
  }
  if (V.Chance(0.2)) C.Percent = V.Int(1, 3);
  return C;
}

// Rotated views of charts of ordinary size, two series or more: from either side and from
// above or below, at depths from shallow to deep, with and without the legend and titles.
TRoomCase RotatedCase(int Index) {
  TRandom R = CaseRandom(4, Index);
  TRoomCase C;
  RandomFrame(R, C);
  C.Width = R.Int(500, 1200);
  C.Height = R.Int(350, 800);
  C.View3D = true;
  C.Orthogonal = false;
  C.Series = R.Int(2, 6);
  C.Percent = R.Int(5, 60);
  C.Rotation = R.Chance(0.5) ? R.Int(300, 359) : R.Int(1, 60);
  C.Elevation = R.Chance(0.7) ? R.Int(300, 359) : R.Int(1, 40);
  C.BottomAngle = R.Chance(0.3) ? (R.Chance(0.5) ? 90 : 270) : 0;
  return C;
}

int EnvInt(const char* Name, int Default) {
  const char* V = std::getenv(Name);
  return V && *V ? std::atoi(V) : Default;
}

void RunCases(TRoomCase (*Make)(int), int Count) {
  const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
  const String Test = String(Info->test_suite_name()) + "." + Info->name();
  const int Only = EnvInt("ZEL_ROOM_CASE", -1);
  const int End = Only >= 0 ? Only + 1 : EnvInt("ZEL_ROOM_CASES", Count);
  int Failed = 0;
  for (int I = Only >= 0 ? Only : 0; I < End; ++I) {
    const TRoomCase C = Make(I);
    TRoomPainted P = PaintRoom(C);
    const std::vector<String> Found = CheckRoom(C, P);
    if (Only >= 0) {
      std::printf("case %d: %s\n", I, C.Describe().c_str());
      if (P.Canvas) ListDrawn(P);
      if (const char* Picture = std::getenv("ZEL_ROOM_PICTURE"); Picture && *Picture) {
        const std::unique_ptr<TBitmap> Bitmap(PaintToBitmap(P.Chart.get(), C.Ratio));
        Bitmap->SaveToFile(Picture);
      }
    }
    if (Found.empty()) continue;
    ++Failed;
    ADD_FAILURE() << "case " << I << ": " << C.Describe() << ": " << Found.front()
                  << (Found.size() > 1 ? " (and " + std::to_string(Found.size() - 1) + " more)" : String())
                  << "; replay: ZEL_ROOM_CASE=" << I << " build/test/tests/test_axis --gtest_filter=" << Test;
    if (Failed >= 20) {
      ADD_FAILURE() << "stopped after 20 failing cases";
      return;
    }
  }
}

// The labels drawn by one axis (the texts, in drawing order).
std::vector<String> AxisTexts(TRoomPainted& P, TChartAxis* A) {
  const std::vector<TChartAxis*> Axes = P.Chart->GetAxes()->GetList();
  const std::size_t I = static_cast<std::size_t>(std::find(Axes.begin(), Axes.end(), A) - Axes.begin());
  std::vector<String> Texts;
  for (const zeltest::TDrawnText& D : zeltest::FontMeasuredTexts(*P.Canvas, AxisLabelColor(I))) Texts.push_back(D.Text);
  return Texts;
}

struct TNamedRoom {
  const char* Name;
  TRoomCase Case;
};

TRoomCase Named(int Width, int Height) {
  TRoomCase C;
  C.Width = Width;
  C.Height = Height;
  return C;
}

// A rotated 3D view of Series series at Percent depth over Lo .. Hi.
TRoomCase Rotated(int Width, int Height, int Series, int Percent, int Rotation, int Elevation, double Lo, double Hi) {
  TRoomCase C = Named(Width, Height);
  C.View3D = true;
  C.Orthogonal = false;
  C.Series = Series;
  C.Percent = Percent;
  C.Rotation = Rotation;
  C.Elevation = Elevation;
  C.Lo = Lo;
  C.Hi = Hi;
  return C;
}

std::vector<TNamedRoom> NamedRooms() {
  std::vector<TNamedRoom> Rows;
  {
    // Two panes of millions with cents, on the left of a left axis with a title.
    TRoomCase C = Named(600, 400);
    C.Panes = {{0, 50, 4750071.94, 4750099.37, false}, {50, 100, 4750000.12, 4750071.94, false}};
    C.PaneFormat = "#,##0.00";
    C.LeftSeries = true;
    C.LeftTitle = true;
    C.Legend = true;
    Rows.push_back({"MillionsWithCentsBesideTheLeftTitle", C});
  }
  {
    // Three touching panes: the end labels of neighbours meet at each border.
    TRoomCase C = Named(500, 300);
    C.Panes = {{0, 33, 0, 100, true}, {33, 66, -50, 50, true}, {66, 100, 0, 1, true}};
    C.LegendSide = TLegendAlignment::laLeft;
    C.Legend = true;
    Rows.push_back({"ThreeTouchingPanesWithTitles", C});
  }
  {
    TRoomCase C = Named(500, 300);
    C.Panes = {{0, 40, 0, 1000, false}, {40, 100, 0, 1000, false}};
    C.PanesRight = true;
    C.ChartTitle = true;
    C.Legend = true;
    C.LegendSide = TLegendAlignment::laRight;
    Rows.push_back({"PanesOnTheRightBesideTheLegend", C});
  }
  {
    TRoomCase C = Named(600, 400);
    C.View3D = true;
    Rows.push_back({"DepthAxisOfTwoSeries", C});
  }
  {
    // 3D: turned bottom labels under a bottom title, the legend on the right, the chart's title.
    TRoomCase C = Named(600, 400);
    C.View3D = true;
    C.BottomAngle = 90;
    C.BottomTitle = true;
    C.LeftTitle = true;
    C.Legend = true;
    C.ChartTitle = true;
    C.Lo = 1000000;
    C.Hi = 9000000;
    Rows.push_back({"TurnedBottomLabelsIn3D", C});
  }
  {
    TRoomCase C = Named(600, 400);
    C.View3D = true;
    C.Series = 4;
    C.Percent = 40;
    C.Legend = true;
    C.LegendSide = TLegendAlignment::laLeft;
    Rows.push_back({"DeepSeriesBesideTheLegend", C});
  }
  // Rotated views draw the room across the left and bottom axes shorter than it is: labels at
  // their size reach past it (out of the chart, or into the axis' title) unless the room grows.
  {
    TRoomCase C = Rotated(528, 479, 6, 35, 341, 342, 1004.4039674627651, 1006.7538191180248);
    C.Ratio = 2;
    C.Foot = true;
    Rows.push_back({"RotatedViewOfAShortChart", C});
  }
  {
    TRoomCase C = Rotated(919, 601, 6, 44, 318, 354, 6763545.255411345, 15457219.385468245);
    C.BottomAngle = 270;
    C.LeftTitle = C.BottomTitle = C.ChartTitle = C.Legend = true;
    C.LegendSide = TLegendAlignment::laBottom;
    Rows.push_back({"RotatedViewOfTitledAxes", C});
  }
  {
    // A narrow chart: the room the rotated view adds across the left axis, where it draws it a
    // quarter of its size, would leave the plot no width (and a perspective of no width folds
    // every axis back over itself).
    TRoomCase C = Rotated(278, 1617, 3, 7, 284, 347, 342760388.42599046, 342775612.6618961);
    C.LeftTitle = C.ChartTitle = C.Foot = C.Legend = true;
    C.LegendSide = TLegendAlignment::laTop;
    Rows.push_back({"RotatedViewOfANarrowChart", C});
  }
  return Rows;
}

class AxisLabelRoomRows : public ::testing::TestWithParam<TNamedRoom> {};

TEST_P(AxisLabelRoomRows, LabelsWholeApartAndClear) {
  const TRoomCase& C = GetParam().Case;
  TRoomPainted P = PaintRoom(C);
  const std::vector<String> Found = CheckRoom(C, P);
  for (const String& F : Found) ADD_FAILURE() << C.Describe() << ": " << F;
  if (!P.Canvas) return;
  if (C.View3D) {
    // The depth axis names its series, each at its depth: the deepest at least (the series lie
    // a few pixels apart in depth, too close for every title to be drawn whole and apart).
    const std::vector<String> Texts = AxisTexts(P, P.Chart->GetDepthAxis());
    const char* Names[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta"};
    EXPECT_FALSE(Texts.empty()) << "no depth label";
    for (const String& T : Texts)
      EXPECT_NE(std::find(std::begin(Names), std::begin(Names) + C.Series, T), std::begin(Names) + C.Series) << T;
  }
  for (TChartAxis* A : P.PaneAxes) EXPECT_GE(AxisTexts(P, A).size(), 2u) << "a pane of " << C.Describe();
  if (C.View3D && !C.Orthogonal) {
    // Rotated: the plot keeps an area, and the left axis keeps labels (drawn whole, clear of
    // its title) along its whole height.
    const TRectF Plot = P.Chart->GetChartRect();
    EXPECT_GE(Plot.Width(), C.Width / 4.0f) << "the plot of " << C.Describe();
    std::vector<String> Texts = AxisTexts(P, P.Chart->GetLeftAxis());
    std::sort(Texts.begin(), Texts.end());
    Texts.erase(std::unique(Texts.begin(), Texts.end()), Texts.end());
    EXPECT_GE(Texts.size(), 3u) << "the left axis of " << C.Describe();
  }
}

// An axis drawn again in a paint (over a wall drawn after it) draws the labels it laid out the
// first time: its labels are laid out once a paint. The program's label event here reads a
// state that the axis' own drawing changes (the program draws the axis line and counts it), so
// a layout made again in the paint would draw other texts over the first ones.
TEST(AxisLabelRoom, AnAxisDrawnTwiceInAPaintDrawsOneLayout) {
  int Twice = 0;
  for (const int Rotation : {300, 320, 340, 355, 5, 20, 40, 60}) {
    for (const int Elevation : {345, 15}) {
      const TRoomCase C = Rotated(600, 400, 2, 15, Rotation, Elevation, 1000, 9000);
      int Draws = 0;
      TRoomPainted P = PaintRoom(C, [&Draws](TChart* Chart) {
        TChartAxis* Left = Chart->GetLeftAxis();
        Left->OnDrawAxis = [&Draws](TObject*) { ++Draws; };
        Chart->OnGetAxisLabel = [&Draws, Left](TChartAxis* A, TChartSeries*, std::int32_t, String& Text) {
          if (A == Left && Draws > 0) Text = "drawn " + Text;
        };
      });
      ASSERT_TRUE(P.Error.empty()) << P.Error;
      if (Draws < 2) continue;
      ++Twice;
      const std::vector<String> Texts = AxisTexts(P, P.Chart->GetLeftAxis());
      EXPECT_FALSE(Texts.empty()) << C.Describe();
      for (const String& T : Texts)
        EXPECT_EQ(T.find("drawn"), String::npos) << C.Describe() << ": the second drawing laid out \"" << T << "\"";
      const std::vector<String> Found = CheckRoom(C, P);
      for (const String& F : Found) ADD_FAILURE() << C.Describe() << ": " << F;
    }
  }
  if (Twice == 0) GTEST_SKIP() << "no view drew the left axis twice in a paint";
}

INSTANTIATE_TEST_SUITE_P(Row, AxisLabelRoomRows, ::testing::ValuesIn(NamedRooms()),
                         [](const ::testing::TestParamInfo<TNamedRoom>& I) { return String(I.param.Name); });

TEST(AxisLabelRoom, PanesOfCustomAxes) { RunCases(PanesCase, 300); }

TEST(AxisLabelRoom, ThreeDimensionalCharts) { RunCases(DepthCase, 300); }

TEST(AxisLabelRoom, RotatedViewsLabelTheirDepth) { RunCases(RotatedCase, 300); }

}  // namespace
}  // namespace zel::axistest
