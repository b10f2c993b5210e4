// The axis label rules of AxisLabelInvariants.h on random charts in the states a user brings
// them to (support/StateCharts.h): after the first paint and after every zoom, pan, wheel turn,
// axis drag and undo, every axis drawn keeps its labels apart, whole, true, enough, at nice
// steps and as its items list them; and no label lies over another axis' labels, an axis title,
// the chart's title or foot or the legend, nor (on a pane) outside its own axis' span.
//
// ChartStateLabels.EveryFamily paints the charts once and tells every family of findings (the
// label rules' fault classes, and the rules between parts of the chart); ZEL_STATE_FAMILY=<name>
// tells one alone. A failing case prints one line that replays it (the first shrunk to its
// fewest steps); see RunCharts for the variables that choose the charts; ZEL_STATE_LABELS=1 lists
// the labels drawn. Families whose fault is still open are not told, with their reason;
// ZEL_STATE_OPEN=1 tells them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "axis/AxisLabelInvariants.h"
#include "support/DrawnText.h"
#include "support/StateCharts.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/chart/Titles.h"

namespace zeltest::state {
namespace {

using namespace zel;
using zel::axistest::Num;

// The charts and steps of a run in CI (ZEL_STATE_CHARTS and ZEL_STATE_STEPS run more): painted
// once for every family (EveryFamily), so 96 charts take less than the 24 of ten tests did.
constexpr int Charts = 96;
constexpr int Steps = 6;

// Family names: the label rules' fault classes, and the two rules between parts of the chart.
constexpr const char* Others = "over other parts";
constexpr const char* Pane = "outside the pane";
// A label of the step drawn left out where no part of the chart lies (the parts as drawn: the
// legend's frame, the titles' and foot's texts, the axes' titles and labels), inside the chart and
// the axis' pane and as far from the labels drawn as they keep from each other.
constexpr const char* UnderNoPart = "left out under no part";
// The step rule's findings on logarithmic axes of base 2 or e (the rule takes the axis' own
// base: labels on its powers at an even stride, or one step even in it) are a family of their own.
constexpr const char* OtherBaseStep = "step in base 2 or e";

axistest::TKind KindOf(const TAxisSpec& A) {
  if (A.Log()) return axistest::TKind::Logarithmic;
  return A.Scale == TScale::DateTime ? axistest::TKind::DateTime : axistest::TKind::Linear;
}

// Boxes that share more than a pixel each way.
using axistest::BoxesOverlap;

String BoxText(const TRectF& R) {
  return Num(std::round(R.Left)) + "," + Num(std::round(R.Top)) + ".." + Num(std::round(R.Right)) +
         "," + Num(std::round(R.Bottom));
}

// A box to a hundredth of a pixel.
String ExactBox(const TRectF& R) {
  char Text[96];
  std::snprintf(Text, sizeof Text, "%.2f,%.2f..%.2f,%.2f", R.Left, R.Top, R.Right, R.Bottom);
  return Text;
}

// Boxes nearer than a pixel (touching counts as over: a label left out there may be).
bool BoxesNear(const TRectF& A, const TRectF& B) {
  return std::min(A.Right, B.Right) - std::max(A.Left, B.Left) > -1 && std::min(A.Bottom, B.Bottom) - std::max(A.Top, B.Top) > -1;
}

// The labels of a linear axis' step drawn left out where nothing keeps them out: the values of
// the step, next to the labels drawn (before the first, after the last, and between two drawn
// apart by more than the step), that lie on the axis, whose text at its tick lies whole inside the
// chart (and the axis' pane), clear of every part drawn (Parts) and as far from the labels drawn
// beside it as those keep from each other. The step is the least gap between the values drawn,
// which every other gap is a multiple of; each text's box is taken at least as large as the
// largest label drawn, across the axis where the labels drawn lie (in 3D where the view carries
// it). "" when none is, else the first.
String LeftOutUnderNoPart(TChart& C, TChartAxis& A, const std::vector<TDrawnText>& Drawn,
                          const std::vector<TRectF>& Parts, int Width, int Height) {
  const bool H = A.GetHorizontal();
  TAxisItems* Items = A.GetItems();
  std::vector<double> Values;
  for (std::int32_t K = 0; K < Items->GetCount(); ++K)
    if (!Items->Get(K)->GetText().empty()) Values.push_back(Items->Get(K)->GetValue());
  if (Values.size() < 2) return "";
  std::sort(Values.begin(), Values.end());
  double Step = HUGE_VAL;
  for (std::size_t K = 1; K < Values.size(); ++K) Step = std::min(Step, Values[K] - Values[K - 1]);
  const double Big = std::max(std::fabs(Values.front()), std::fabs(Values.back()));
  if (!(Step > 1e-9 * Big) || !std::isfinite(Step)) return "";
  std::vector<double> Missing;
  for (std::size_t K = 1; K < Values.size(); ++K) {
    const double Gaps = (Values[K] - Values[K - 1]) / Step;
    if (std::fabs(Gaps - std::round(Gaps)) > 1e-6) return "";  // (not one step)
    for (int J = 1; J < static_cast<int>(std::round(Gaps)) && J < 50; ++J) Missing.push_back(Values[K - 1] + J * Step);
  }
  const double Slack = 1e-9 * Step;
  if (Values.front() - Step >= A.IMinimum - Slack) Missing.push_back(Values.front() - Step);
  if (Values.back() + Step <= A.IMaximum + Slack) Missing.push_back(Values.back() + Step);
  if (Missing.empty()) return "";
  // What the labels drawn cover: along the axis at most, across it the band they lie in.
  float Along = 0, Across = 0, Near = HUGE_VALF, Far = -HUGE_VALF;
  for (const TDrawnText& D : Drawn) {
    Along = std::max(Along, H ? D.Box.Width() : D.Box.Height());
    Across = std::max(Across, H ? D.Box.Height() : D.Box.Width());
    Near = std::min(Near, H ? D.Box.Top : D.Box.Left);
    Far = std::max(Far, H ? D.Box.Bottom : D.Box.Right);
  }
  const bool View3D = C.GetView3D();
  const std::int32_t Lo = std::min(A.IStartPos, A.IEndPos), Hi = std::max(A.IStartPos, A.IEndPos);
  const std::int32_t Separation = A.GetLabelsSeparation();
  for (const double V : Missing) {
    const String Text = A.LabelValue(V);
    // (The axis' own format may write a value of a fine step short of its digits: the walk writes
    // such a label longer, by a size unknown here.)
    double Read = 0;
    if (!axistest::ReadNumber(Text, Read) || !(std::fabs(Read - V) <= Step / 2)) continue;
    const float Size = std::max(Along, axistest::TextAlong(C, A, Text));
    const float Out = std::max(Across, axistest::TextAcross(C, A, Text));
    const std::int32_t At = A.CalcPosValue(V);
    if (At < Lo || At > Hi) continue;
    TRectF Box;
    if (View3D) {
      Box = axistest::TextCover(C, A, static_cast<float>(At), Size, Out);
    } else {
      const float Mid = static_cast<float>(At);
      Box = H ? TRectF(Mid - Size / 2, Near, Mid + Size / 2, Far) : TRectF(Near, Mid - Size / 2, Far, Mid + Size / 2);
    }
    if (!(Box.Left >= 0 && Box.Top >= 0 && Box.Right <= static_cast<float>(Width) && Box.Bottom <= static_cast<float>(Height)))
      continue;
    if (A.GetStartPosition() != 0 || A.GetEndPosition() != 100) {
      // (On a pane, inside its span where it is seen.)
      TCanvas3D* C3 = C.GetCanvas();
      const auto Line = static_cast<float>(A.GetPosLabels()), Z = static_cast<float>(A.IZPos);
      auto Seen = [&](std::int32_t P) {
        if (!View3D) return static_cast<float>(P);
        const TPointF S = H ? C3->Calculate3DPosition(static_cast<float>(P), Line, Z) : C3->Calculate3DPosition(Line, static_cast<float>(P), Z);
        return H ? S.X : S.Y;
      };
      const float S0 = std::min(Seen(Lo), Seen(Hi)), S1 = std::max(Seen(Lo), Seen(Hi));
      if ((H ? Box.Left : Box.Top) < S0 || (H ? Box.Right : Box.Bottom) > S1) continue;
    }
    if (std::any_of(Parts.begin(), Parts.end(), [&Box](const TRectF& P) { return BoxesNear(Box, P); })) continue;
    // (As far from the labels drawn as they keep: their separation and a pixel.)
    const bool Crowded = std::any_of(Drawn.begin(), Drawn.end(), [&](const TDrawnText& D) {
      const bool Apart = H ? (D.Box.Bottom <= Box.Top || Box.Bottom <= D.Box.Top) : (D.Box.Right <= Box.Left || Box.Right <= D.Box.Left);
      if (Apart) return false;
      const float Distance = H ? std::fabs((D.Box.Left + D.Box.Right) / 2 - (Box.Left + Box.Right) / 2)
                               : std::fabs((D.Box.Top + D.Box.Bottom) / 2 - (Box.Top + Box.Bottom) / 2);
      return Distance < axistest::NeededDistance(Size, H ? D.Box.Width() : D.Box.Height(), Separation) + 1;
    });
    if (Crowded) continue;
    return "\"" + Text + "\" (" + Num(V) + ", the step " + Num(Step) + ") is not drawn at " + BoxText(Box) +
           ", where no part lies";
  }
  return "";
}

// Whether an active series of the chart is drawn on axis I.
bool ShowsASeries(TStateChart& S, std::size_t I) {
  const std::vector<TSeriesSpec>& Series = S.Spec().Series;
  for (std::size_t K = 0; K < Series.size() && static_cast<std::int32_t>(K) < S.Chart()->SeriesCount(); ++K)
    if ((Series[K].HAxis == static_cast<int>(I) || Series[K].VAxis == static_cast<int>(I)) &&
        S.Chart()->GetSeries(static_cast<std::int32_t>(K))->GetActive())
      return true;
  return false;
}

class TLabelCheck : public TStateCheck {
 public:
  // ZEL_STATE_LABELS=1 lists each axis' labels as drawn after every step.
  TLabelCheck() : FListLabels(EnvInt("ZEL_STATE_LABELS", 0) != 0) {}
  void After(TStateChart& S, int, const TStep*, std::vector<TFound>& Found) override {
    axistest::TPainted& P = S.Painted();
    TChart* C = S.Chart();
    const TChartSpec& Spec = S.Spec();
    if (!P.Error.empty() || !P.Canvas) {
      Found.push_back({axistest::FaultName(axistest::TFault::Exception), P.Error});
      return;
    }
    // What other parts the labels must keep clear of: each part's boxes and its name.
    struct TPart {
      String Name;
      std::vector<TDrawnText> Boxes;
    };
    std::vector<TPart> Parts;
    std::vector<std::vector<TDrawnText>> Labels(S.Axes().size());
    for (std::size_t I = 0; I < S.Axes().size(); ++I) {
      Labels[I] = FontMeasuredTexts(*P.Canvas, LabelColorOf(I));
      Parts.push_back({"the labels of axis " + std::to_string(I), Labels[I]});
      Parts.push_back({"the title of axis " + std::to_string(I),
                       FontMeasuredTexts(*P.Canvas, TitleColorOf(I))});
    }
    // (The depth axis, shown in 3D, labels the series at their depths.)
    const std::vector<TDrawnText> DepthLabels = FontMeasuredTexts(*P.Canvas, DepthLabelColor);
    Parts.push_back({"the depth axis' labels", DepthLabels});
    Parts.push_back({"the chart's title", FontMeasuredTexts(*P.Canvas, ChartTitleColor)});
    Parts.push_back({"the foot", FontMeasuredTexts(*P.Canvas, FootColor)});
    // (The legend's frame as drawn: one with nothing to list, on a plot too short for a row,
    // draws nothing.)
    if (TChartLegend* L = C->GetLegend(); Spec.Legend && L->GetVisible() && L->ILastValue >= L->GetFirstValue())
      Parts.push_back({"the legend", {{"legend", L->GetRectLegend()}}});

    if (C->IsAxisVisible(C->GetDepthAxis())) {
      // The depth axis' labels: whole inside the chart, and clear of the other parts (the axes'
      // labels are told below).
      const String Name = "the depth axis (" + Spec.View() + ")";
      for (const TDrawnText& L : DepthLabels)
        if (L.Box.Left < -1 || L.Box.Top < -1 || L.Box.Right > Spec.Width + 1 || L.Box.Bottom > Spec.Height + 1) {
          Found.push_back({axistest::FaultName(axistest::TFault::Cut),
                           Name + ": \"" + L.Text + "\" at " + BoxText(L.Box) + " crosses the chart's edge"});
          break;
        }
      bool Over = false;
      for (std::size_t K = 0; K < Parts.size() && !Over; ++K) {
        if (K == 2 * S.Axes().size() || (K < 2 * S.Axes().size() && K % 2 == 0)) continue;
        for (const TDrawnText& L : DepthLabels)
          for (const TDrawnText& O : Parts[K].Boxes)
            if (!Over && BoxesOverlap(L.Box, O.Box)) {
              Found.push_back({Others, Name + ": \"" + L.Text + "\" at " + BoxText(L.Box) + " lies over " +
                                           Parts[K].Name + " (\"" + O.Text + "\" at " + BoxText(O.Box) + ")"});
              Over = true;
            }
      }
    }
    for (std::size_t I = 0; I < S.Axes().size(); ++I) {
      TChartAxis* A = S.Axes()[I];
      // (An axis whose series are all hidden, by the legend's check boxes, labels no values.)
      if (!S.Used(I) || !C->IsAxisVisible(A) || !ShowsASeries(S, I)) continue;
      const TAxisSpec& AS = Spec.Axes[I];
      const TRectF& Plot = C->GetChartRect();
      const String Name = "axis " + std::to_string(I) + " (" + AS.Describe() + ", shown " +
                          Num(A->IMinimum) + " .. " + Num(A->IMaximum) + "; plot area " +
                          Num(std::round(Plot.Right - Plot.Left)) + "x" +
                          Num(std::round(Plot.Bottom - Plot.Top)) + " px)";
      axistest::TAxisCase Case;
      Case.Kind = KindOf(AS);
      Case.Side = AS.Side;
      Case.Lo = A->IMinimum;
      Case.Hi = A->IMaximum;
      if (AS.Log()) Case.LogBase = A->GetLogarithmicBase();
      Case.Width = Spec.Width;
      Case.Height = Spec.Height;
      Case.Ratio = Spec.Ratio;
      Case.Legend = Spec.Legend;
      Case.Format = AS.Format;
      if (FListLabels) {
        std::printf("  %s, pixels %d .. %d:", Name.c_str(), A->IStartPos, A->IEndPos);
        for (const TDrawnText& L : Labels[I])
          std::printf(" \"%s\" %s |", L.Text.c_str(), BoxText(L.Box).c_str());
        std::printf("\n");
      }
      P.Axis = A;
      P.Color = LabelColorOf(I);
      P.AlongScale = nullptr;
      P.SeenLength = 0;
      P.KeepOff.clear();
      for (std::size_t K = 0; K < Parts.size(); ++K)
        if (K != 2 * I)  // (its own labels)
          for (const TDrawnText& O : Parts[K].Boxes) P.KeepOff.push_back(O.Box);
      std::function<float(float)> SeenAt;  // (3D: where a pixel of the scale is seen on the labels' line)
      if (C->GetView3D()) {
        // The 3D view draws the axis at its depth, its labels from their line: the place on the
        // scale whose point on that line is seen where a label is centred (seen further along
        // the axis for further along the scale, however the view turns it).
        TCanvas3D* C3 = C->GetCanvas();
        const bool H = A->GetHorizontal();
        const auto Line = static_cast<float>(A->GetPosLabels());
        const auto Z = static_cast<float>(A->IZPos);
        auto Seen = [C3, H, Line, Z](float At) {
          const TPointF P3 = H ? C3->Calculate3DPosition(At, Line, Z) : C3->Calculate3DPosition(Line, At, Z);
          return H ? P3.X : P3.Y;
        };
        const float Lo = static_cast<float>(std::min(A->IStartPos, A->IEndPos));
        const float Hi = static_cast<float>(std::max(A->IStartPos, A->IEndPos));
        SeenAt = Seen;
        P.SeenLength = std::fabs(Seen(Hi) - Seen(Lo));
        // The view sees a line's points at a ratio of two linear functions of where they lie (its
        // perspective divides by their depth), which any three points fix: the place on the scale
        // seen at At is read back exactly, also where the eye lies beside the axis' line and the
        // view sends a point of it off to infinity, seeing the scale on either side of it in
        // order but the whole out of order. The three points are those of the axis seen nearest
        // the chart's middle (away from such a point).
        const float Step = std::max((Hi - Lo) / 4, 1.0f);
        const float Middle = (H ? Spec.Width : Spec.Height) / 2.0f;
        std::vector<std::pair<double, double>> Fix;  // (place on the scale, where seen)
        for (int K = 0; K <= 4; ++K) Fix.emplace_back(Lo + K * Step, Seen(Lo + K * Step));
        std::sort(Fix.begin(), Fix.end(), [Middle](const auto& X, const auto& Y) {
          return std::fabs(X.second - Middle) < std::fabs(Y.second - Middle);
        });
        P.AlongScale = [T0 = Fix[0].first, S0 = Fix[0].second, T1 = Fix[1].first, S1 = Fix[1].second,
                        T2 = Fix[2].first, S2 = Fix[2].second](float At) {
          // (The cross ratio of the place and the three is that of where they are seen.)
          const double N = (At - S1) * (S0 - S2), D = (At - S2) * (S0 - S1);
          const double Below = (T0 - T2) * D - (T0 - T1) * N;
          const double T = (T1 * (T0 - T2) * D - T2 * (T0 - T1) * N) / Below;
          return static_cast<float>(std::isfinite(T) ? std::clamp(T, -1e9, 1e9) : 1e9);
        };
      }
      // A rotated view draws its perspective by the plot's width: where the axes leave the plot
      // no area, it folds every axis back over itself, and no label can be read back at its
      // tick. The labels there only lie whole inside the chart and apart.
      const bool Folded = C->GetView3D() && !Spec.Orthogonal && (Plot.Right - Plot.Left < 2 || Plot.Bottom - Plot.Top < 2);
      for (const axistest::TFinding& F : axistest::CheckLabels(Case, P)) {
        if (Folded && F.Fault != axistest::TFault::Cut && F.Fault != axistest::TFault::Overlap) continue;
        const bool OtherBase =
            F.Fault == axistest::TFault::Step && AS.Log() && AS.Scale != TScale::Log10;
        Found.push_back(
            {OtherBase ? OtherBaseStep : axistest::FaultName(F.Fault), Name + ": " + F.Detail});
      }

      // Over other parts of the chart.
      bool Over = false;
      for (std::size_t K = 0; K < Parts.size() && !Over; ++K) {
        if (K == 2 * I) continue;  // (its own labels)
        for (const TDrawnText& L : Labels[I]) {
          for (const TDrawnText& O : Parts[K].Boxes)
            if (BoxesOverlap(L.Box, O.Box)) {
              Found.push_back({Others, Name + ": \"" + L.Text + "\" at " + BoxText(L.Box) +
                                           " lies over " + Parts[K].Name + " (\"" + O.Text +
                                           "\" at " + BoxText(O.Box) + ")"});
              Over = true;
              break;
            }
          if (Over) break;
        }
      }

      // Left out where no part keeps a label out.
      if (Case.Kind == axistest::TKind::Linear && Case.Fine() && AS.Format.empty() && !Folded &&
          axistest::PlotAreaLeft(*C) && A->GetItems()->GetAuto() && !A->IRangeZero) {
        const String Why = LeftOutUnderNoPart(*C, *A, Labels[I], P.KeepOff, Spec.Width, Spec.Height);
        if (!Why.empty()) Found.push_back({UnderNoPart, Name + ": " + Why});
      }

      // On a pane: inside the axis' own span (where both are seen).
      if (AS.Start != 0 || AS.End != 100) {
        const bool H = A->GetHorizontal();
        float Lo = static_cast<float>(std::min(A->IStartPos, A->IEndPos));
        float Hi = static_cast<float>(std::max(A->IStartPos, A->IEndPos));
        if (SeenAt) {
          const float SeenLo = SeenAt(Lo), SeenHi = SeenAt(Hi);
          Lo = std::min(SeenLo, SeenHi);
          Hi = std::max(SeenLo, SeenHi);
        }
        Lo -= 1;
        Hi += 1;
        for (const TDrawnText& L : Labels[I]) {
          const float A0 = H ? L.Box.Left : L.Box.Top, A1 = H ? L.Box.Right : L.Box.Bottom;
          if (A0 < Lo || A1 > Hi) {
            Found.push_back({Pane, Name + ": \"" + L.Text + "\" spans " + Num(std::round(A0)) +
                                       " .. " + Num(std::round(A1)) + " outside the axis' " +
                                       Num(Lo + 1) + " .. " + Num(Hi - 1)});
            break;
          }
        }
      }
    }
  }

 private:
  bool FListLabels;
};

// Families whose faults are still open: each skips with what is wrong and a line replaying it.
// None at the charts run here. Over charts 0 .. 4,999 of 6 steps (ZEL_STATE_CHARTS=5000, run in
// three parts with ZEL_STATE_FIRST) every family is clean in 2D; in 3D views "too few" shows on 14
// charts (545, 698, 840, 1031, 1672, 3387, 3519, 3835 a "0.0" format over +-0.0007, 3965, 4096,
// 4156, 4279, 4486, 4929), "sparse" on 5 (288, 1526, 3950, 4470, 4524 a logarithmic pane) and
// "left out under no part" on 3 (3071, 4096, 4874). Replay one with, for example,
// ZEL_STATE_REPLAY='3835:' build/test/tests/test_axis --gtest_filter=ChartStateLabels.EveryFamily.
// Rotated views of the grid below at every 3 degrees (ZEL_ROTATED_EVERY=3) show "sparse" on the
// top and bottom axes at rotation 354 or 6, elevation 351 or 357, 900 x 600, labels turned 90.
constexpr TOpenFamily Open[] = {{"", "no family is open"}};

// Every family, from one run of the charts: ctest runs each test in a process of its own, and a
// test per family would paint the same charts once for each. ZEL_STATE_FAMILY names one family
// to report alone ("too few"); ZEL_STATE_OPEN=1 reports the open ones too.
TEST(ChartStateLabels, EveryFamily) {
  using axistest::FaultName;
  using axistest::TFault;
  std::vector<String> Families;
  for (const TFault F : axistest::AllFaults) Families.push_back(FaultName(F));
  Families.insert(Families.end(), {OtherBaseStep, Others, Pane, UnderNoPart});
  const char* Only = std::getenv("ZEL_STATE_FAMILY");
  const char* Replay = std::getenv("ZEL_STATE_REPLAY");
  const bool Asked = (Replay && *Replay) || EnvInt("ZEL_STATE_CHART", -1) >= 0 || EnvInt("ZEL_STATE_OPEN", 0) != 0;
  const TMakeCheck Make = [] { return std::unique_ptr<TStateCheck>(std::make_unique<TLabelCheck>()); };
  const TStateRun Run = RunCharts(Make, Charts, Steps);
  if (Run.Charts == 0) GTEST_SKIP() << NoChartsRun();
  for (const auto& [Family, Found] : Run.ByFamily)
    if (std::find(Families.begin(), Families.end(), Family) == Families.end()) Families.push_back(Family);
  for (const String& Family : Families) {
    if (Only && *Only && Family != Only) continue;
    const auto Open = std::find_if(std::begin(::zeltest::state::Open), std::end(::zeltest::state::Open),
                                   [&Family](const TOpenFamily& O) { return Family == O.Family; });
    if (Open != std::end(::zeltest::state::Open) && !Asked) {
      std::printf("[%s] known open fault, not told: %s\n", Family.c_str(), Open->Reason);
      continue;
    }
    const int Failed = ReportFamily(Run, Family, "ChartStateLabels.EveryFamily", "build/test/tests/test_axis", Make);
    EXPECT_EQ(Failed, 0) << Failed << " of " << Run.Charts << " charts (" << Run.Steps << " steps) show \"" << Family
                         << "\"; each is listed above with its replay";
  }
  // (The charts each family showed on, for a run over many.)
  for (const String& Family : Families) {
    const auto It = Run.ByFamily.find(Family);
    std::printf("[count] %s: %zu of %d charts\n", Family.c_str(), It == Run.ByFamily.end() ? 0 : It->second.size(),
                Run.Charts);
  }
}

// A lone series of 40 values on a chart of 220 x 160 whose legend lists every value: the legend
// leaves the plot next to no width, and the bottom axis' labels (numbers of eight digits in a
// large font) more than it.
TChartSpec LegendOfEveryValue() {
  TChartSpec C;
  C.Width = 220;
  C.Height = 160;
  C.Legend = true;
  C.LegendSide = TLegendAlignment::laRight;
  for (int I = 0; I < 4; ++I) {
    TAxisSpec A;
    A.Side = StandardSide(I);
    A.Lo = 0;
    A.Hi = 100;
    C.Axes.push_back(A);
  }
  C.Axes[1].Lo = 1000000;
  C.Axes[1].Hi = 1000003.5;
  C.Axes[1].FontSize = 14;
  C.Series.push_back({TSeriesKind::Line, 1, 0, 40});
  return C;
}

// Charts in states that once showed a family's fault (labels over other parts unless named),
// each checked by the same rules through the steps that showed it: a chart of the seed's
// (Chart) or one described here (Make).
struct TNamedChart {
  const char* Name;
  int Chart;
  const char* Steps;
  TChartSpec (*Make)();
  const char* Family = Others;  // the family the state must not show
  bool SideTitles = false;      // titles at their sides' own angles, as when the state was named
};
constexpr TNamedChart NamedCharts[] = {
    {"a bottom axis' end label over a right axis' labels turned 135", 40, "", nullptr},
    {"a left axis' end label turned 45 over a top axis' labels", 122, "", nullptr},
    {"a right axis' label turned 30 over the chart's title, after a pan", 76,
     "undo;back(0.539,0.815,0.202,0.295);pan(0.466,0.233,0.584,0.527);axis(4,-0.019);undo;"
     "rect(0.63,0.559,0.98,0.98);back(0.543,0.559,0.149,0.287);pan(0.695,0.382,0.54,0.467)",
     nullptr},
    {"a left axis' label turned 270 over the chart's title", 235, "", nullptr},
    {"a bottom axis' label turned 135 over the left axis' title", 243, "", nullptr},
    {"a top axis' label over the legend, after a zoom", 433,
     "axis(1,0.105);pan(0.467,0.636,0.767,0.42);box(0.393,0.554,0.71,0.818);axis(0,-0.165);undo;"
     "rect(0.065,0.585,0.38,0.806)",
     nullptr},
    {"no plot area: a pane's labels turned 60 over a right axis' labels", 346, "", nullptr},
    {"no plot area: a bottom axis' labels over a top axis' labels", 2, "", nullptr},
    {"no plot area: a left axis' labels over a right axis' labels", 9, "", nullptr},
    {"no plot area: a top axis' date over the legend", 84, "", nullptr},
    {"no plot area: a legend of 40 values on 220 x 160", -1, "", LegendOfEveryValue},
    // A 3D view drew every other label of its step (odd multiples of 5E-7): the drawing's layout
    // left out labels between two it kept.
    {"a 3D view's drawing thinning greedily", 300,
     "rect(0.273,0.527,0.98,0.947);box(0.335,0.568,0.98,0.98);box(0.472,0.258,0.98,0.388);"
     "rect(0.294,0.559,0.685,0.98)",
     nullptr, "step", true},
    // The drawing leaves out the bottom labels of a 3D view's perspective: the others step as
    // they did, not thinned to two.
    {"a 3D view's labels left out at an end", 323, "box(0.15,0.52,0.686,0.928)", nullptr, "too few", true},
    // A 3D view turned by 60 degrees draws the bottom axis at half its scale's length, its
    // labels' text at its size: fewer labels fit than the scale's pixels hold.
    {"a 3D view drawing the axis shorter than its scale", 133, "wheel(1);box(0.145,0.374,0.98,0.864)", nullptr, "too few", true},
    // Years at an angle of 315: every other year (1997, 1999) where a year's labels do not fit.
    {"a stride of years off the even years", 490, "pct(80)", nullptr, "too few", true},
    // Labels of a step carry its digits (0.1955), wider than the ends' texts (0.195): one label.
    {"labels as wide as their step's digits", 152, "box(0.495,0.296,0.637,0.628)", nullptr, "too few", true},
    // Values of 1e-83 read 5E-83, never 0: one label on 63 px.
    {"tiny values in the exponent form", 199, "", nullptr, "too few", true},
    // The drawing kept one label of the step chosen (it leaves out labels the choice took to fit):
    // the step chosen again as drawn.
    {"a left axis' step chosen again as drawn", 139,
     "box(0.096,0.228,0.223,0.362);box(0.294,0.271,0.514,0.582)", nullptr, "too few"},
    {"a turned base e axis' labels chosen again as drawn, on a pane", 63, "pan(0.246,0.505,0.26,0.378)", nullptr,
     "too few"},
    // Labels of a logarithmic axis that did not all fit were thinned by the drawing at uneven
    // gaps (0.12, 0.32, 0.99; 130,000, 320,000, 740,000), and a power left out between two kept
    // left the powers of 2 at uneven strides: one label alone, or an even stride of powers.
    {"a logarithmic axis' labels thinned unevenly", 287, "box(0.435,0.477,0.98,0.872)", nullptr, "step"},
    {"a logarithmic axis' labels turned 315 thinned unevenly", 129, "pct(120);pan(0.56,0.675,0.395,0.423)", nullptr,
     "step"},
    {"powers of 2 with one left out between two kept", 450, "", nullptr, "step in base 2 or e"},
    // Chosen again as drawn: labels left out at the ends of the drawing's run leave a step that
    // fits, and a logarithmic climb whose lowest labels are left out no longer steps evenly.
    {"a 3D view's step chosen again with its end labels left out", 325, "rect(0.488,0.318,0.98,0.936)", nullptr,
     "too few"},
    {"a 3D view's logarithmic labels chosen again as drawn", 133, "wheel(1);box(0.145,0.374,0.98,0.864)", nullptr,
     "step", true},
    // A title turned 90 was drawn up to a pixel off the box the other labels keep off: a bottom
    // axis' label over it.
    {"a bottom axis' label over its title turned 90", 843, "", nullptr},
    {"a bottom axis' label over its title turned 90, after a zoom", 891,
     "box(0.19,0.082,0.84,0.386);pan(0.451,0.318,0.321,0.353);rect(0.524,0.326,0.98,0.98)", nullptr},
    {"a bottom date-time axis' label over its title turned 90", 1860, "", nullptr},
    {"an inverted bottom axis' label over its title turned 90, after a zoom", 1671, "box(0.15,0.231,0.74,0.98)",
     nullptr},
    // In 3D labels kept a pixel clear of every part, so those along the axis' own title (which
    // starts where their room ends) were left out: a stretch bare, or a step off its multiples.
    {"a 3D view's bottom labels along their title, after a pan", 491, "pan(0.506,0.717,0.898,0.98)", nullptr,
     "too few"},
    {"a 3D view's date-time labels along their title turned 315, after zooms", 72,
     "rect(0.399,0.309,0.775,0.428);undo;wheel(-1);pct(80)", nullptr, "too few"},
    {"a 3D view's bold labels along their title turned 30, after a wheel turn", 313,
     "axis(0,0.185);back(0.629,0.611,0.138,0.386);wheel(1)", nullptr, "too few"},
    {"a 3D view's labels along their title turned 30 at a step off its multiples", 313, "box(0.442,0.229,0.679,0.433)",
     nullptr, "step"},
    {"a 3D view's labels near the largest double along their title", 216, "", nullptr, "step"},
    // Labels left out under another axis' labels in a rotated view thinned to every 10th of a
    // step of 5 (a stride of 4, to 2, did not count as even); a range of 2.35e-12 at 2.5e-9 was
    // held to steps of 1e-12 (MinAxisIncrement): three labels.
    {"a rotated view's labels left out under another axis', thinned", 300, "wheel(1);rect(0.273,0.527,0.98,0.947)",
     nullptr, "too few"},
    {"a rotated view's axis zoomed to 2.35e-12 at 2.5e-9", 92,
     "pan(0.798,0.783,0.98,0.784);pan(0.594,0.747,0.802,0.967);box(0.626,0.402,0.98,0.658)", nullptr, "too few"},
    // Turned labels were drawn up to a pixel or more off their layout's boxes: closer than their
    // separation, or off their ticks and the items that list them.
    {"bottom labels turned 60 closer than their separation", 896, "rect(0.456,0.498,0.98,0.881)", nullptr, "overlap"},
    {"a pane's labels turned 60 off their ticks", 849, "", nullptr, "untrue"},
    {"a pane's labels turned 60 off their ticks, on a left axis", 940, "", nullptr, "untrue"},
    {"a pane's labels turned 30 off their ticks, after a zoom", 786, "box(0.4,0.163,0.715,0.84);wheel(1);pct(90)",
     nullptr, "untrue"},
    // A 3D view draws part of an axis outside the chart: its labels there are not drawn, and the
    // step was chosen by them (too few drawn), or the checker counted on the whole axis.
    {"a 3D view's logarithmic axis running out of the chart: the step chosen by labels not drawn", 414, "", nullptr,
     "too few"},
    {"a 3D view's top axis partly out of the chart, after zooms", 325,
     "box(0.366,0.603,0.98,0.98);wheel(1);pan(0.74,0.77,0.581,0.782);pan(0.633,0.207,0.649,0.155);"
     "rect(0.488,0.318,0.98,0.936)",
     nullptr, "too few"},
    {"a 3D view's right axis on a plot of 7 x 34 px, seen partly outside the chart", 302, "", nullptr, "too few"},
    {"a 3D view's right axis partly out of the chart, after zooms", 135,
     "undo;pct(140);pan(0.435,0.563,0.545,0.864);axis(0,-0.023);pan(0.248,0.217,0.427,0.02);dbl;"
     "box(0.442,0.667,0.98,0.98)",
     nullptr, "too few"},
    {"a pane's labels turned 45 off their ticks, after zooms", 914,
     "pct(140);box(0.586,0.539,0.957,0.769);pct(140);box(0.427,0.572,0.82,0.98);box(0.331,0.316,0.641,0.496)", nullptr,
     "untrue"},
    // Labels turned in 3D were kept apart across the axis by their unturned boxes: two of
    // different lengths on one row drawn over each other.
    {"a 3D view's labels turned 90 on an axis of a pixel", 77, "rect(0.304,0.64,0.98,0.864);pct(140)", nullptr,
     "overlap"},
    {"a 3D view's labels turned 30 on a plot of 61 x 28", 1509, "wheel(1);pan(0.584,0.402,0.824,0.691)", nullptr,
     "overlap"},
    // A rotated view whose perspective sees part of a left axis' line at infinity: the labels
    // on either side of it stand at their ticks as seen, read through the view's perspective.
    {"a left axis to 1.8E308 seen through infinity", 884, "", nullptr, "untrue"},
    {"a left axis to 1.8E308 seen through infinity, its items", 884, "", nullptr, "items"},
    {"a base 2 axis seen through infinity", 1183, "", nullptr, "untrue"},
    {"a base 2 axis seen through infinity, its items", 1183, "", nullptr, "items"},
    // A 3D view lays an axis' title flush with its labels' band; labels kept a pixel clear of
    // other parts everywhere left every label touching the title out: none of a set format's
    // one value (0 in "#,##0"), one of "0.0"'s step.
    {"a 3D view's set-format label touching its title", 309, "", nullptr, "too few"},
    {"a 3D view's set-format labels touching their title, but one", 64, "", nullptr, "too few"},
    // A power of 2 under another part, left out between two kept: the drawing keeps the longest
    // run of powers at one stride.
    {"a 3D view's powers of 2 with one under another part", 878, "", nullptr, "step in base 2 or e"},
    // A raised view shows the higher power of a logarithmic axis outside the chart: one power
    // drawn where the climbing labels draw many.
    {"a 3D view's logarithmic axis with a power seen outside the chart", 159, "", nullptr, "too few"},
    // An orthogonal view drew a top axis' title flat where its labels lie once carried to the
    // back: the labels under it gave way, and powers of 2 kept at a stride of two.
    {"a 3D view's top axis' title among its labels, after zooms", 450,
     "axis(0,-0.201);back(0.531,0.784,0.102,0.267);box(0.579,0.021,0.98,0.631);box(0.282,0.466,0.576,0.811)", nullptr,
     "too few"},
    {"a 3D view's top axis' title among its labels, after a zoom", 309,
     "box(0.532,0.581,0.742,0.98);back(0.77,0.678,0.176,0.253);box(0.314,0.209,0.826,0.634)", nullptr, "too few"},
    // The largest double's one label in the exponent form, "-2E308", read as no number.
    {"an axis of the largest double alone", 1902, "", nullptr, "untrue"},
    // A power of ten under another part cut every step's run of a logarithmic axis short as
    // drawn: the labels above it drew, the decade and more below it was left bare.
    {"a 3D view's logarithmic axis with a power under another part, after a pan", 1927,
     "back(0.852,0.646,0.236,0.331);rect(0.193,0.098,0.812,0.5);pan(0.758,0.683,0.944,0.705)", nullptr, "too few"},
    // Labels left out under another part in the middle of a logarithmic axis inside a decade: the
    // climbing labels on their steps' multiples gave up at it (every longer step's next multiple
    // fell under it too), two labels drew where a hundred fit.
    {"a 3D view's logarithmic axis inside a decade with labels under another part", 1293,
     "box(0.696,0.346,0.98,0.606);pan(0.748,0.445,0.479,0.549);pct(140)", nullptr, "too few"},
    {"a 3D view's logarithmic axis with a power under another part, after pans and zooms", 1927,
     "back(0.852,0.646,0.236,0.331);rect(0.193,0.098,0.812,0.5);pan(0.758,0.683,0.944,0.705);wheel(1);"
     "box(0.529,0.201,0.743,0.98);pan(0.737,0.609,0.98,0.272)", nullptr, "too few"},
    // A raised view showed a decade's steps 0.6 and 0.8 outside the chart: the layout let them
    // give way, and 1 and 5 drew alone, 4 apart.
    {"a 3D view's decade steps seen outside the chart, after zooms", 961,
     "wheel(1);box(0.194,0.378,0.956,0.98);rect(0.28,0.61,0.98,0.98)", nullptr, "step"},
    // Climbing labels off the multiples of their least gap (1.5, 2.5, 4.5, 14.5, 34.5): the
    // drawing left the first two out under another part, the others read off any step.
    {"a 3D view's climbing logarithmic labels off their step, after a zoom", 545, "box(0.393,0.361,0.86,0.868)",
     nullptr, "step"},
    // Powers of 2 over far more powers than the axis has pixels, the walk listing every other
    // one: strides of powers stopped at the number listed (30), short of the exponents' span,
    // and one power drew where a stride of 50 keeps two.
    {"a 3D view's powers of 2 on a short pane axis, after zooms", 1784, "pct(80);rect(0.11,0.313,0.235,0.98)",
     nullptr, "too few"},
    {"a 3D view's powers of 2 on a short pane axis, after a zoom", 1893, "rect(0.442,0.088,0.616,0.913)", nullptr,
     "too few"},
    // A left axis' end label beside the bottom axis' first label turned 60, whose cover reached
    // a tenth of a pixel into it: the left axis kept one label on 70 px.
    {"a left axis' end label touching a bottom label turned 60, after a pan", 1276, "pan(0.341,0.344,0.486,0.622)",
     nullptr, "too few"},
    // A rotated view draws a pane's left axis aslant and its title flat at the pane's middle: the
    // labels' line, seen further out towards the title's top end, ran into it, and one label was
    // kept on the pane's 312 px.
    {"a rotated view's pane title across its aslant labels, after a zoom", 485, "box(0.449,0.195,0.98,0.682)", nullptr,
     "too few"},
    // The same view's pane titles drawn across the panes' aslant labels: the bottom axis, laid
    // out among what the panes drew, left "8.565E22" off its steps.
    {"a rotated view's bottom axis beside aslant panes' titles, after zooms and a pan", 1749,
     "box(0.61,0.454,0.882,0.963);pan(0.336,0.335,0.561,0.041);rect(0.659,0.561,0.98,0.98)", nullptr, "step"},
    // A legend on the right of a chart 185 px wide: the axes' rooms leave a plot of one pixel,
    // and the right axis 30 px between it and the legend's strip, where only "0" of its labels
    // fits. The checker counted its labels along its 508 px: the plot, held at one pixel, measured
    // a hair over it.
    {"no plot area: a right axis between a plot of a pixel and the legend", 2518, "", nullptr, "too few"},
    // Days at "hh:nn" (a set format) on a top axis turned 90: a label left out under the bottom
    // axis' labels between two kept, and no stride of 12 hours that keeps two, drew "00:00" beside
    // "00:00"; strides of whole days read alike too.
    {"a set time format's labels read alike on either side of one left out, after pans", 3550,
     "pan(0.333,0.283,0.19,0.02);pan(0.262,0.543,0.452,0.367)", nullptr, "untrue"},
    // An end label over another axis' title or labels beyond the axis' end was left out where a
    // move along the axis, still over its tick, clears them: a month's first label beside a left
    // title turned 60, a right axis' lowest label turned 270 over the bottom axis' last label.
    {"a top date-time axis' first label beside a left title turned 60, after zooms", 3816,
     "box(0.14,0.124,0.697,0.52);rect(0.654,0.518,0.98,0.98)", nullptr, "too few"},
    {"a right axis' end label turned 270 over the bottom axis' last label, after zooms", 3948,
     "axis(3,-0.044);undo;wheel(1);dbl;axis(2,-0.004);box(0.466,0.208,0.649,0.499)", nullptr, "too few"},
    // A logarithmic pane zoomed to a sliver of a decade (0.0267875831 .. 0.0267875834) whose
    // labels, ten digits each, do not fit two: none was drawn, where one fits.
    {"a 3D view's logarithmic pane over a sliver of a decade, after zooms", 2442,
     "box(0.413,0.543,0.98,0.98);box(0.052,0.679,0.757,0.925)", nullptr, "too few"},
    // A rotated view's pane title lay within the pixel its aslant labels' line reaches at its end
    // (moved out by whole pixels short of the line): the labels there gave way, every other step.
    {"a rotated view's pane title a pixel into its aslant labels", 2591, "", nullptr, "too few"},
    // A power of ten under the axis' title: every stride whose phase from the top holds it was
    // ruled out, and a stride of 3 powers left a third of the axis bare.
    {"a 3D view's powers of ten with one under the axis' title", 2873, "", nullptr, "too few"},
    // A view that carries the labels' line under other parts (the chart's title or foot, the
    // depth axis' labels) leaves no room for a label there: the rule counts the stretch a label
    // can reach.
    {"a 3D view's top date-time labels carried under the chart's title, after a zoom", 2845, "pct(110)", nullptr,
     "too few"},
    {"a 3D view's base e axis mostly under the chart's title, after zooms", 3387, "wheel(1);box(0.329,0.683,0.98,0.98)",
     nullptr, "too few"},
    {"a 3D view's logarithmic pane under the depth axis' labels", 3724, "", nullptr, "too few"},
    {"a 3D view's base 2 labels carried beside the foot, after zooms", 3848,
     "box(0.22,0.035,0.506,0.707);box(0.59,0.644,0.98,0.868);rect(0.588,0.023,0.98,0.19);rect(0.66,0.142,0.98,0.357)",
     nullptr, "too few"},
    // A rotated view draws the room across an axis short, and the labels' text at its size: the
    // title, laid at the room's end, lay among the labels beside it (a pixel into labels turned
    // 90, in the middle of labels turned 45), which gave way to it and left a stretch bare.
    {"a rotated view's bottom title a pixel into its labels turned 90, after a zoom and a wheel turn", 2502,
     "box(0.536,0.311,0.98,0.8);wheel(-1)", nullptr, "too few"},
    {"a rotated view's top title among its labels turned 45, after a zoom", 2590, "box(0.092,0.374,0.802,0.98)",
     nullptr, "too few"},
    {"a rotated view's right title among its labels, after a zoom", 3955, "box(0.19,0.289,0.812,0.961)", nullptr,
     "too few"},
    // The same title over the middle label of an aslant inverted bottom axis, whose label at the
    // near end the view carries beside the foot: one label on 447 px.
    {"a rotated view's bottom title over its middle label, an end label beside the foot", 3748, "", nullptr,
     "too few"},
    // A view that carries labels beside the chart's title or foot, into the strips those parts
    // took from the chart, left them out there (as outside the axes' area), though they lie clear
    // of the parts: none of a set format's labels, or one.
    {"a 3D view's top labels beside the chart's title", 3513, "", nullptr, "too few"},
    {"a 3D view's bottom labels beside the foot, after a zoom", 3424, "rect(0.264,0.538,0.408,0.98)", nullptr,
     "too few"},
    {"a 3D view's right labels beside the chart's title", 3561, "", nullptr, "too few"},
    // A rotated view draws the bottom axis' labels across the right axis' labels: one of these
    // under them left out between two kept, every other label drew, and 377 px of 860 lay bare.
    {"a rotated view's right labels crossed by the bottom labels, after a wheel turn", 1877, "wheel(1)", nullptr,
     "too few"},
    // A pane's axis drawn again over a wall drawn late laid its title out again, elsewhere than
    // where the other labels had kept off it.
    {"a rotated view's title drawn again over a late wall where the labels kept off it", 729,
     "rect(0.617,0.652,0.98,0.98)", nullptr},
    // A rotated view's label under its axis' title, left out between two kept, and no stride of
    // the step that keeps two in one run: the two kept drew 2 steps of 2 apart (-10.9955,
    // -10.99546; 2,000,000, 2,400,000), or odd multiples of 500 a step of 1,000 apart.
    {"a rotated view's label under its title between two kept, after a zoom", 2100, "rect(0.617,0.26,0.98,0.975)",
     nullptr, "step"},
    {"a rotated view's label under its title turned 270 between two kept, after a zoom", 3071,
     "rect(0.649,0.631,0.98,0.98)", nullptr, "step"},
    {"a rotated view's labels turned 45 between two kept, after zooms", 3965,
     "wheel(1);pct(120);rect(0.24,0.675,0.98,0.98)", nullptr, "step"},
    {"a rotated view's labels turned 45 off their stride's multiples, after zooms", 3965,
     "rect(0.127,0.573,0.941,0.869);wheel(1);pct(120);rect(0.24,0.675,0.98,0.98)", nullptr, "step"},
    {"a rotated view's set-format labels between two kept, after a zoom", 1534, "pct(120)", nullptr, "step"},
    // The aslant labels' line was looked at over the title's own length only, and the title moved
    // out to the whole pixel below the move asked: a label whose tick lies beyond the title's end
    // but whose box reaches along it, seen further out, ran into it. The labels either side drew
    // 2 steps of 2E-4 apart, and, kept evenly, one label alone on 392 px.
    {"a rotated view's inverted left axis' label under its aslant title", 3311, "", nullptr, "step"},
    {"a rotated view's inverted left axis' label under its aslant title: one label", 3311, "", nullptr, "too few"},
    // Labels left out between two kept where those kept still step evenly (two of a step of 1E-5
    // under another axis' label): the step stays, not thinned to two labels on 860 px.
    {"a rotated view's labels with two under another axis' label, after a wheel turn", 1877, "wheel(1)", nullptr,
     "too few"},
    // A label at its tick lay over another part, where moving it along the axis within its half
    // laid it clear: a top axis' first label over the left axis' title, which rises above the
    // plot, and a bottom axis' first label under the box the left axis' title turned 60 covers.
    // Each was left out, and one label drew where two of its step fit.
    {"a top axis' first label over the left axis' title, after a zoom", 4842, "box(0.139,0.427,0.614,0.98)", nullptr,
     "too few"},
    {"a bottom axis' first label under a left axis' title turned 60, after a zoom", 4744,
     "rect(0.608,0.32,0.98,0.461)", nullptr, "too few"},
    // A logarithmic pane's lowest label, 5E6 at the pane's very end, cannot lie whole inside the
    // pane as drawn: left out, it left 1E7, 5E7, 1E8 four and five apart.
    {"a logarithmic pane's lowest label left out at the pane's end, after a zoom", 4745, "pct(80)", nullptr, "step"},
    // Logarithmic axes of one value widened, zoomed to a sliver of one power: the climbing
    // labels stepped half a step off their multiples (205721086.5 and 205721087.5 times 2^-33;
    // 1.063991E-5 and 1.064001E-5 at a step of 1E-10), taken as on them by a tolerance that grew
    // with the millions of steps the values are.
    {"a logarithmic axis of base 2 and one value, after a zoom", 2654, "rect(0.437,0.058,0.98,0.724)", nullptr,
     OtherBaseStep},
    {"a logarithmic top axis of base 2 and one value, after a wheel turn", 2769, "wheel(-1)", nullptr, OtherBaseStep},
    {"a logarithmic axis of base e and one value, labels turned 90, after a zoom", 3430, "box(0.106,0.559,0.862,0.98)",
     nullptr, OtherBaseStep},
    // A rotated view drew a logarithmic bottom axis of one value steeply, its labels turned 90
    // drawn flat down from their line, and the axis' title where the view carried it across the
    // labels' room drawn short: the labels under it gave way, one label on 134 px.
    {"a rotated view's steep bottom axis and its title over its turned labels, after a pan", 2041,
     "pan(0.324,0.696,0.701,0.942)", nullptr, "too few"},
    // A rotated view moves an axis' title out past the band of the labels beside it, those whose
    // tick lies within the widest label's half of the title's ends too (a label's box reaches
    // that far from its tick): moved past those under its length alone, it lay over the labels
    // reaching along it, which gave way: none of a set format's one value (5.5), one label of a
    // logarithmic axis of base 2 on 437 px.
    {"a rotated view's top title beyond labels reaching along it, after zooms and a pan", 2591,
     "box(0.107,0.578,0.245,0.68);rect(0.642,0.058,0.98,0.871);wheel(1);wheel(1);pan(0.594,0.464,0.444,0.401)", nullptr,
     "too few"},
    {"a rotated view's bottom title beyond labels reaching along it, after zooms", 4952,
     "pct(70);box(0.304,0.243,0.425,0.962);back(0.554,0.78,0.295,0.326);box(0.546,0.7,0.98,0.98);wheel(1);"
     "box(0.454,0.265,0.564,0.813)",
     nullptr, "too few"},
    // Labels at an end of a vertical axis beside the chart's title or foot kept below the whole
    // strip the title took, across the chart, rather than off its text: a label left out where
    // no part lies.
    {"a left axis' top label beside the chart's title", 376, "", nullptr, UnderNoPart},
    {"a right axis' top label beside the chart's title", 2443, "", nullptr, UnderNoPart},
    {"a left axis' bottom label beside the foot, the legend on the left", 3784, "", nullptr, UnderNoPart},
    {"a right axis' top label beside the chart's title, after zooms", 1384,
     "pct(90);axis(3,-0.204);axis(2,0.21);rect(0.541,0.025,0.98,0.219);axis(1,-0.23);box(0.515,0.489,0.98,0.98)",
     nullptr, UnderNoPart},
    // A level label of an odd width, centred on its box, was drawn a pixel past it every other
    // time (its centre rounded half to even, then the text centred on it): over the legend's
    // frame beside it.
    {"a right axis' label a pixel past its box, over the legend, after a wheel turn", 4021, "wheel(-1)", nullptr},
    {"a top axis' end label a pixel past its box, over the legend, after zooms", 1789,
     "box(0.051,0.521,0.172,0.848);pct(120);axis(0,0.295);box(0.518,0.362,0.98,0.98)", nullptr},
};

TEST(ChartStateLabels, NamedStates) {
  const TMakeCheck Make = [] { return std::unique_ptr<TStateCheck>(std::make_unique<TLabelCheck>()); };
  for (const TNamedChart& Row : NamedCharts) {
    TChartSpec Spec = Row.Make ? Row.Make() : MakeChart(DefaultSeed, Row.Chart);
    if (Row.SideTitles)
      for (TAxisSpec& A : Spec.Axes) A.TitleAngle = -1;
    std::vector<TStep> Steps;
    ASSERT_TRUE(ReadSteps(Row.Steps, Steps)) << Row.Name;
    // (A row of "too few" was found before a bare stretch had a family of its own: it holds both.)
    const bool Enough = String(Row.Family) == axistest::FaultName(axistest::TFault::TooFew);
    DriveChart(Spec, Steps, Make, [&Row, Enough](int, const TStep* Done, const TFound& F) {
      if (F.Family == Row.Family || (Enough && F.Family == axistest::FaultName(axistest::TFault::Sparse)))
        ADD_FAILURE() << Row.Name << ", after " << (Done ? Done->Text() : String("the first paint")) << ": "
                      << F.Detail;
      return true;
    });
  }
}

// An axis title at any angle, in two sizes, lies in the room the layout took for it: beyond the
// line its room starts at (on the side away from the plot) and inside the chart, on every side;
// and inside the box the other axes' labels keep off (TitleCover). Within half a pixel: its text
// is measured on whole pixels (a level title's text is drawn on whole pixels too, its centre
// rounded: inside its cover within a pixel).
TEST(ChartStateLabels, TitlesAtAnyAngleLieInTheirRoom) {
  constexpr float Slack = 0.5f;
  for (const int Angle : {0, 30, 45, 60, 90, 135, 270, 315})
  for (const float Size : {8.0f, 17.0f}) {
    TChartSpec Spec;
    Spec.Width = 640;
    Spec.Height = 480;
    for (int I = 0; I < 4; ++I) {
      TAxisSpec A;
      A.Side = StandardSide(I);
      A.Lo = 0;
      A.Hi = 1000;
      A.Title = "Samples per second";
      A.TitleAngle = Angle;
      Spec.Axes.push_back(A);
    }
    Spec.Series = {{TSeriesKind::Line, 1, 0, 20}, {TSeriesKind::Line, 3, 2, 20}};
    TStateChart S(Spec);
    for (TChartAxis* A : S.Axes()) A->GetTitle()->GetFont()->SetSize(Size);
    S.Paint();
    ASSERT_TRUE(S.Painted().Error.empty()) << S.Painted().Error;
    for (std::size_t I = 0; I < 4; ++I) {
      TChartAxis* A = S.Axes()[I];
      const std::vector<TDrawnText> Title = FontMeasuredTexts(*S.Painted().Canvas, TitleColorOf(I));
      const String What = "the title of axis " + std::to_string(I) + " at " + std::to_string(Angle) + " in " +
                          Num(Size) + " pt";
      ASSERT_EQ(Title.size(), 1u) << What;
      const TRectF& B = Title[0].Box;
      const auto At = static_cast<float>(A->GetPosTitle());
      const bool Beyond = A->GetHorizontal() ? (A->GetOtherSide() ? B.Bottom <= At + Slack : B.Top >= At - Slack)
                                             : (A->GetOtherSide() ? B.Left >= At - Slack : B.Right <= At + Slack);
      EXPECT_TRUE(Beyond) << What << " lies at " << ExactBox(B) << ", inside its room's line " << At;
      EXPECT_TRUE(B.Left >= -Slack && B.Top >= -Slack && B.Right <= Spec.Width + Slack &&
                  B.Bottom <= Spec.Height + Slack)
          << What << " lies at " << ExactBox(B) << ", off the chart";
      const TRectF Cover = A->TitleCover();
      const float In = Angle % 180 == 0 ? 1.0f : Slack;
      EXPECT_TRUE(B.Left >= Cover.Left - In && B.Top >= Cover.Top - In && B.Right <= Cover.Right + In &&
                  B.Bottom <= Cover.Bottom + In)
          << What << " lies at " << ExactBox(B) << ", outside the box labels keep off, " << ExactBox(Cover);
    }
  }
}

// A 3D chart of Width x Height, its four axes over 0 .. Hi, in an orthogonal view at Angle or a
// rotated one (Rotation, Elevation), Depth percent deep, the depth axis shown where asked.
struct TView3D {
  bool Orthogonal;
  int Angle, Rotation, Elevation;
};
constexpr TView3D Views3D[] = {{true, 45, 0, 0}, {true, 135, 0, 0}, {false, 0, 345, 345}, {false, 0, 20, 340}};
TChartSpec ThreeDChart(const TView3D& V, int Width, int Height, double Hi, int Depth, bool DepthAxis) {
  TChartSpec Spec;
  Spec.Width = Width;
  Spec.Height = Height;
  Spec.View3D = true;
  Spec.Orthogonal = V.Orthogonal;
  Spec.OrthoAngle = V.Angle;
  Spec.Rotation = V.Rotation;
  Spec.Elevation = V.Elevation;
  Spec.Depth = Depth;
  Spec.DepthAxis = DepthAxis;
  for (int I = 0; I < 4; ++I) {
    TAxisSpec A;
    A.Side = StandardSide(I);
    A.Lo = 0;
    A.Hi = Hi;
    Spec.Axes.push_back(A);
  }
  return Spec;
}

// In 3D the count of labels (rule (d)) is told on the stretch of an axis seen whole inside the
// chart: an axis the view shows whole keeps the whole rule. A bottom axis seen whole that draws
// one label (the label event refuses the others) is too few, in every view; drawing its own
// labels, it is not.
TEST(ChartStateLabels, AnAxisSeenWholeIn3DKeepsTheWholeCount) {
  for (const TView3D& V : Views3D)
  for (const bool One : {false, true}) {
    TChartSpec Spec = ThreeDChart(V, 800, 500, 1000, 15, false);
    Spec.Series = {{TSeriesKind::Line, 1, 0, 20}};
    TStateChart S(Spec);
    String First;
    if (One)
      S.Axes()[1]->OnDrawLabel = [&First](TChartAxis*, std::int32_t&, std::int32_t&, std::int32_t&, String& Text,
                                          bool& Draw) {
        if (First.empty()) First = Text;
        Draw = Text == First;
      };
    S.Paint();
    TLabelCheck Check;
    std::vector<TFound> Found;
    Check.After(S, 0, nullptr, Found);
    String TooFew;
    for (const TFound& F : Found)
      if (F.Family == axistest::FaultName(axistest::TFault::TooFew) && F.Detail.rfind("axis 1 ", 0) == 0) TooFew = F.Detail;
    const String What = Spec.View() + (One ? ", one label drawn" : ", its own labels");
    EXPECT_EQ(!TooFew.empty(), One) << What << (TooFew.empty() ? String(": no finding") : ": " + TooFew);
  }
}

// The depth axis' title, in every view, lies whole inside the chart beside the plot, and inside the box the other
// labels keep off (TitleCover, within a pixel: its text is drawn on whole pixels), and no depth
// label lies over it.
TEST(ChartStateLabels, DepthAxisTitleLiesInsideTheChart) {
  constexpr TAlphaColor DepthTitleColor = 0xFF5A1E02u;
  for (const TView3D& V : Views3D)
  for (const int Width : {640, 1200}) {
    TChartSpec Spec = ThreeDChart(V, Width, 400, 100, 30, true);
    Spec.Series = {{TSeriesKind::Line, 1, 0, 20}, {TSeriesKind::Line, 1, 0, 20}};
    TStateChart S(Spec);
    TChartAxis* D = S.Chart()->GetDepthAxis();
    D->GetTitle()->SetCaption("Depth of the series");
    D->GetTitle()->GetFont()->SetColor(DepthTitleColor);
    S.Paint();
    ASSERT_TRUE(S.Painted().Error.empty()) << S.Painted().Error;
    const String What = Spec.View() + " at " + std::to_string(Width) + " px";
    const std::vector<TDrawnText> Title = FontMeasuredTexts(*S.Painted().Canvas, DepthTitleColor);
    ASSERT_EQ(Title.size(), 1u) << What;
    const TRectF& B = Title[0].Box;
    EXPECT_TRUE(B.Left >= -1 && B.Top >= -1 && B.Right <= Spec.Width + 1 && B.Bottom <= Spec.Height + 1)
        << "the depth axis' title lies at " << ExactBox(B) << ", off the chart, " << What;
    // (Beside the depth axis: right of the plot where it is seen at the middle of the depth.)
    const float PlotRight = S.Chart()->GetCanvas()->Calculate3DPosition(
        S.Chart()->GetChartRect().Right, (B.Top + B.Bottom) / 2, S.Chart()->GetWidth3D() / 2.0f).X;
    EXPECT_GE(B.Left, PlotRight - 1) << "the depth axis' title lies at " << ExactBox(B) << ", over the plot, " << What;
    const TRectF Cover = D->TitleCover();
    EXPECT_TRUE(B.Left >= Cover.Left - 1 && B.Top >= Cover.Top - 1 && B.Right <= Cover.Right + 1 &&
                B.Bottom <= Cover.Bottom + 1)
        << "the depth axis' title lies at " << ExactBox(B) << ", outside the box labels keep off, "
        << ExactBox(Cover) << ", " << What;
    for (const TDrawnText& L : FontMeasuredTexts(*S.Painted().Canvas, DepthLabelColor))
      EXPECT_FALSE(BoxesOverlap(L.Box, B)) << "\"" << L.Text << "\" at " << BoxText(L.Box)
                                      << " lies over the depth axis' title at " << BoxText(B) << ", " << What;
  }
}

// Rotated 3D views of a chart of many series and titled axes, the view turned and raised each way
// about the front, the labels level and turned along a vertical axis, in two sizes of chart and
// font: every rule holds (the depth axis' labels whole inside the chart and off the legend; no
// label under an axis title, which a rotated view moves out past the labels beside it, those
// whose box reaches along it from a tick beyond its ends too). ZEL_ROTATED_EVERY=N steps the
// rotation and the elevation by N degrees (default 15) over the same arcs.
TEST(ChartStateLabels, RotatedViewsKeepEveryRule) {
  const int Every = std::max(1, EnvInt("ZEL_ROTATED_EVERY", 15));
  std::vector<int> Rotations, Elevations;
  for (int R = -45; R <= 45; R += Every) Rotations.push_back((R + 360) % 360);
  for (int E = -30; E <= 15; E += Every) Elevations.push_back((E + 360) % 360);
  int Charts = 0;
  for (const int Rotation : Rotations)
  for (const int Elevation : Elevations)
  for (const int Angle : {0, 90})
  for (const bool Large : {false, true}) {
    TChartSpec Spec = ThreeDChart({false, 0, Rotation, Elevation}, Large ? 900 : 600, Large ? 600 : 400, 60, 30, true);
    Spec.Legend = true;
    for (TAxisSpec& A : Spec.Axes) {
      A.Angle = Angle;
      A.FontSize = Large ? 14 : 10;
      A.Title = "Amplitude (mV)";
    }
    for (int K = 0; K < 6; ++K) Spec.Series.push_back({TSeriesKind::Line, K % 2 ? 3 : 1, K % 3 == 2 ? 2 : 0, 20});
    TStateChart S(Spec);
    S.Paint();
    TLabelCheck Check;
    std::vector<TFound> Found;
    Check.After(S, 0, nullptr, Found);
    ++Charts;
    for (const TFound& F : Found)
      ADD_FAILURE() << Spec.Describe() << ", labels at " << Angle << ": [" << F.Family << "] " << F.Detail;
  }
  std::printf("%d rotated views\n", Charts);
}

}  // namespace
}  // namespace zeltest::state
