// Charts in the states a user brings them to, for property tests. MakeChart builds a random
// chart description from (seed, index) the way a program sets a chart up: line, fast line,
// point and area series on every side and on stacked panes of custom axes, ranges from their
// data (now and then up to the ends of the doubles, or a single value), axis titles (some at
// angles of their own), labels turned at right and other angles in other fonts, inverted and logarithmic axes (bases 10, 2 and e),
// value and date-time formats, date-time values, 3D, a legend on any side, the chart's title and
// foot, 120 to 2,000 pixels each way on screens of ratio 1, 1.25 and 2. TStateChart builds the
// chart with the viewer's mouse settings (zoom with the right button and the wheel, pan with the
// left, an axis scroll tool, undo on a double click) and paints it with real font metrics (see
// axis/AxisLabelInvariants.h).
//
// A user's actions are steps (TStep) that write as text and read back (ReadSteps), so that a
// failing case replays alone from one line: box zooms with the mouse, ZoomRect, ZoomPercent,
// wheel turns, pans, axis drags, double clicks and UndoZoom. Positions are shares of the chart
// rectangle of the moment, so a step means the same after the steps before it were dropped.
// RunCase drives a chart through its steps, painting after each, and Shrink finds the shortest
// list of steps that still shows a fault.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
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
#include "platform/Scope.h"
#include "platform/SysUtils.h"
#include "support/SeededRandom.h"
#include "zelgraph/canvas/View3D.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/chart/Titles.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"
#include "zelgraph/engine/PanelExtended.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/series/Series.h"
#include "zelgraph/tools/AxisScroll.h"

namespace zeltest::state {

using zel::String;

// The fixed seed of the state tests (ZEL_STATE_SEED replaces it).
constexpr std::uint64_t DefaultSeed = 0x5EED0039C4A27B11ull;

inline int EnvInt(const char* Name, int Default) {
  const char* V = std::getenv(Name);
  return V && *V ? std::atoi(V) : Default;
}

inline std::uint64_t StateSeed() {
  const char* V = std::getenv("ZEL_STATE_SEED");
  return V && *V ? std::strtoull(V, nullptr, 0) : DefaultSeed;
}

enum class TScale { Linear, Log10, Log2, LogE, DateTime };

inline const char* ScaleName(TScale S) {
  switch (S) {
    case TScale::Linear:
      return "linear";
    case TScale::Log10:
      return "log10";
    case TScale::Log2:
      return "log2";
    case TScale::LogE:
      return "loge";
    case TScale::DateTime:
      return "date-time";
  }
  return "?";
}

// One axis of the chart: a standard one (Side) or a custom vertical one on a pane.
struct TAxisSpec {
  bool Custom = false;
  zel::axistest::TSide Side = zel::axistest::TSide::Left;  // (a custom axis: left or right)
  double Start = 0, End = 100;  // the pane, in percent of the chart's height
  TScale Scale = TScale::Linear;
  bool Inverted = false;
  int Angle = 0;
  String Font = "DejaVu Sans";
  int FontSize = 10;
  bool Bold = false;
  String Title;
  int TitleAngle = -1;  // the title's angle (-1: the side's own)
  String Format;  // ValueFormat or DateTimeFormat ("" for the default)
  // The data's range on the axis (equal ends: one value).
  double Lo = 0, Hi = 1;
  // An end the program set, the other automatic (AutomaticMinimum apart from
  // AutomaticMaximum): the minimum at FixedMin, or the maximum at FixedMax.
  enum class TFixed { None, Minimum, Maximum } Fixed = TFixed::None;
  double FixedMin = 0, FixedMax = 0;
  bool Horizontal() const {
    return !Custom && (Side == zel::axistest::TSide::Bottom || Side == zel::axistest::TSide::Top);
  }
  bool Log() const {
    return Scale == TScale::Log10 || Scale == TScale::Log2 || Scale == TScale::LogE;
  }
  String Describe() const {
    using namespace zel::axistest;
    String R = String(Custom ? "custom " : "") + SideName(Side) + " " + ScaleName(Scale);
    if (Start != 0 || End != 100) R += " pane " + Num(Start) + ".." + Num(End) + "%";
    R += " " +
         (Scale == TScale::DateTime ? Stamp(Lo) + " .. " + Stamp(Hi) : Num(Lo) + " .. " + Num(Hi));
    if (Inverted) R += " inverted";
    if (Angle) R += " angle " + std::to_string(Angle);
    R += " " + Font + " " + std::to_string(FontSize) + (Bold ? " bold" : "");
    if (!Title.empty()) R += " titled";
    if (TitleAngle >= 0) R += " at " + std::to_string(TitleAngle);
    if (!Format.empty()) R += " format \"" + Format + "\"";
    if (Fixed == TFixed::Minimum) R += " minimum set " + Num(FixedMin);
    if (Fixed == TFixed::Maximum) R += " maximum set " + Num(FixedMax);
    return R;
  }
};

enum class TSeriesKind { FastLine, Line, Points, Area };

struct TSeriesSpec {
  TSeriesKind Kind = TSeriesKind::FastLine;
  int HAxis = 1, VAxis = 0;  // indexes into the chart's axes
  int Points = 20;
};

struct TChartSpec {
  std::uint64_t Seed = 0;
  int Index = 0;
  int Width = 640, Height = 400;
  float Ratio = 1;
  bool View3D = false;
  // The 3D view: orthogonal at an angle (above 90 the depth runs up to the left) or rotated, the
  // depth in percent of the chart's width (1..3: a few pixels), and the depth axis shown.
  bool Orthogonal = true;
  int OrthoAngle = 45, Rotation = 345, Elevation = 345;
  int Depth = 15;
  bool DepthAxis = false;
  bool Legend = false;
  zel::TLegendAlignment LegendSide = zel::TLegendAlignment::laRight;
  // A legend over the plot that takes no room from it (as the viewer's), with check boxes.
  bool LegendOverPlot = false, LegendBoxes = false;
  bool Title = false, Foot = false;
  bool History = false;
  bool KeepAspect = false;
  // Left, bottom, right, top, then the custom axes.
  std::vector<TAxisSpec> Axes;
  String View() const {
    return (Orthogonal ? "orthogonal " + std::to_string(OrthoAngle)
                       : "rotation " + std::to_string(Rotation) + " elevation " + std::to_string(Elevation)) +
           " depth " + std::to_string(Depth) + "%" + (DepthAxis ? " depth axis" : "");
  }
  std::vector<TSeriesSpec> Series;
  String Describe() const {
    static const char* Sides[] = {"left", "right", "top", "bottom"};
    String R = std::to_string(Width) + "x" + std::to_string(Height) + " px ratio " +
               zel::axistest::Num(Ratio) + (View3D ? " 3D " + View() : "") +
               (Legend ? String(" legend ") + Sides[static_cast<int>(LegendSide)] +
                             (LegendOverPlot ? " over the plot" : "") + (LegendBoxes ? " with check boxes" : "")
                       : "") +
               (Title ? " title" : "") + (Foot ? " foot" : "") + (History ? " history" : "") +
               (KeepAspect ? " aspect" : "");
    for (std::size_t I = 0; I < Axes.size(); ++I) {
      bool Used = false;
      for (const TSeriesSpec& S : Series)
        Used = Used || S.HAxis == static_cast<int>(I) || S.VAxis == static_cast<int>(I);
      if (Used) R += "; " + Axes[I].Describe();
    }
    R += "; " + std::to_string(Series.size()) + " series";
    return R;
  }
};

inline zel::axistest::TSide StandardSide(int I) {
  using zel::axistest::TSide;
  static const TSide Sides[] = {TSide::Left, TSide::Bottom, TSide::Right, TSide::Top};
  return Sides[I];
}

// The data's range of an axis of the scale: magnitudes met every day mostly, now and then far
// out in the doubles or a single value.
inline void RandomRange(TSeededRandom& R, TAxisSpec& A) {
  const double U = R.Uniform();
  if (A.Scale == TScale::DateTime) {
    A.Lo = R.Uniform(zel::EncodeDate(1970, 1, 1), zel::EncodeDate(2060, 1, 1));
    if (R.Chance(0.3)) A.Lo = std::floor(A.Lo * 24) / 24;
    A.Hi = A.Lo + R.Spread(60.0 / 86400, 30 * 365.25);
  } else if (A.Log()) {
    A.Lo = std::pow(10.0, U < 0.85 ? R.Uniform(-6, 8) : R.Uniform(-250, 250));
    A.Hi = A.Lo * std::pow(10.0, R.Chance(0.5) ? R.Uniform(0.05, 2) : R.Uniform(2, 10));
  } else {
    const double Magnitude = std::pow(10.0, U < 0.85 ? R.Uniform(-4, 8) : R.Uniform(-200, 200));
    if (R.Chance(0.3)) {
      A.Lo = -Magnitude * R.Uniform(0.05, 1);
      A.Hi = Magnitude * R.Uniform(0.05, 1);
    } else {
      const double Centre = (R.Chance(0.5) ? -1 : 1) * Magnitude * R.Uniform(1, 10);
      const double Span = std::fabs(Centre) * std::pow(10.0, R.Uniform(-5, 0.3));
      A.Lo = Centre - Span * R.Uniform();
      A.Hi = A.Lo + Span;
    }
  }
  if (A.Scale == TScale::Linear && R.Chance(0.05)) {
    // Data up to the ends of the doubles.
    static const double Extremes[][2] = {
        {-1e308, 1e308}, {0, DBL_MAX}, {-DBL_MAX, -1e307}, {1e306, 1.5e308}, {-1e300, 1e306}};
    const auto& E = R.Pick(Extremes);
    A.Lo = E[0];
    A.Hi = E[1];
  }
  if (R.Chance(0.04)) A.Hi = A.Lo;  // a flat series: an axis of one value
}

// The chart (Seed, Index) describes.
inline TChartSpec MakeChart(std::uint64_t Seed, int Index) {
  using zel::axistest::TSide;
  TSeededRandom R(Seed ^ (static_cast<std::uint64_t>(Index) + 1) * 0x9E3779B97F4A7C15ull);
  TChartSpec C;
  C.Seed = Seed;
  C.Index = Index;
  C.Width = static_cast<int>(std::round(R.Spread(120, 2000)));
  C.Height = static_cast<int>(std::round(R.Spread(120, 2000)));
  static const float Ratios[] = {1.0f, 1.25f, 2.0f};
  C.Ratio = R.Pick(Ratios);
  C.View3D = R.Chance(0.2);
  {
    // The 3D view, from draws of its own (the charts' other draws stay as they were).
    TSeededRandom V(Seed ^ 0x3D3D3Dull ^ (static_cast<std::uint64_t>(Index) + 1) * 0xC2B2AE3D27D4EB4Full);
    const double Look = V.Uniform();
    if (Look < 0.3) {
      C.OrthoAngle = V.Int(110, 160);
    } else if (Look < 0.65) {
      C.Orthogonal = false;
      C.Rotation = V.Chance(0.5) ? V.Int(280, 359) : V.Int(1, 80);
      C.Elevation = V.Chance(0.8) ? V.Int(280, 359) : V.Int(1, 60);
    } else if (Look < 0.8) {
      C.OrthoAngle = V.Int(20, 70);
    }
    C.Depth = V.Chance(0.2) ? V.Int(1, 3) : V.Int(5, 60);
    C.DepthAxis = V.Chance(0.5);
  }
  C.Legend = R.Chance(0.5);
  static const zel::TLegendAlignment LegendSides[] = {
      zel::TLegendAlignment::laLeft, zel::TLegendAlignment::laRight, zel::TLegendAlignment::laTop,
      zel::TLegendAlignment::laBottom};
  C.LegendSide = R.Pick(LegendSides);
  {
    // The legend's layout, from draws of its own.
    TSeededRandom L(Seed ^ 0x1E6E4Dull ^ (static_cast<std::uint64_t>(Index) + 1) * 0x94D049BB133111EBull);
    C.LegendOverPlot = L.Chance(0.35);
    C.LegendBoxes = L.Chance(0.35);
  }
  C.Title = R.Chance(0.6);
  C.Foot = R.Chance(0.3);
  C.History = R.Chance(0.3);
  C.KeepAspect = R.Chance(0.3);

  static const char* Fonts[] = {"DejaVu Sans", "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};
  static const int OtherAngles[] = {30, 45, 60, 135, 315};
  static const char* Titles[] = {"Volts", "Pressure (kPa)", "Time", "Samples per second", "T"};
  // Titles at angles of their own come from a stream of their own, so that the charts are
  // otherwise those the seed always made.
  TSeededRandom TitleR(Seed ^ 0x7171E0ull ^ (static_cast<std::uint64_t>(Index) + 1) * 0xA24BAED4963EE407ull);
  static const int TitleAngles[] = {0, 90, 270, 30, 45, 60, 135, 315};
  static const char* ValueFormats[] = {"#,##0.00", "0.0", "#,##0", "0.###"};
  static const char* DateFormats[] = {"yyyy-mm-dd", "hh:nn", "yyyy-mm-dd hh:nn"};
  auto RandomAxis = [&](TAxisSpec& A) {
    const double S = R.Uniform();
    const bool Horizontal = A.Horizontal();
    if (S < (Horizontal ? 0.25 : 0.05))
      A.Scale = TScale::DateTime;
    else if (S < (Horizontal ? 0.4 : 0.25))
      A.Scale = R.Chance(0.5) ? TScale::Log10 : R.Chance(0.5) ? TScale::Log2 : TScale::LogE;
    A.Inverted = R.Chance(0.15);
    const double G = R.Uniform();
    A.Angle = G < 0.6 ? 0 : G < 0.8 ? (R.Chance(0.5) ? 90 : 270) : R.Pick(OtherAngles);
    A.Font = R.Pick(Fonts);
    A.FontSize = R.Int(7, 16);
    A.Bold = R.Chance(0.2);
    if (R.Chance(0.5)) A.Title = R.Pick(Titles);
    if (!A.Title.empty() && TitleR.Chance(0.3)) A.TitleAngle = TitleR.Pick(TitleAngles);
    if (R.Chance(0.25))
      A.Format = A.Scale == TScale::DateTime ? R.Pick(DateFormats)
                 : A.Log()                   ? ""
                                             : R.Pick(ValueFormats);
    RandomRange(R, A);
  };
  for (int I = 0; I < 4; ++I) {
    TAxisSpec A;
    A.Side = StandardSide(I);
    RandomAxis(A);
    C.Axes.push_back(A);
  }
  // Stacked panes: the left axis takes the first, custom axes the others.
  std::vector<int> Panes{0};
  if (R.Chance(0.3)) {
    const int Count = R.Int(2, 3);
    const double Gap = R.Chance(0.5) ? 0 : R.Int(2, 8);
    const double Each = (100 - Gap * (Count - 1)) / Count;
    C.Axes[0].Start = 0;
    C.Axes[0].End = std::round(Each);
    for (int P = 1; P < Count; ++P) {
      TAxisSpec A;
      A.Custom = true;
      A.Side = R.Chance(0.7) ? TSide::Left : TSide::Right;
      RandomAxis(A);
      A.Start = std::round(P * (Each + Gap));
      A.End = P == Count - 1 ? 100 : std::round(P * (Each + Gap) + Each);
      Panes.push_back(static_cast<int>(C.Axes.size()));
      C.Axes.push_back(A);
    }
  }
  // Series: on the bottom or the top axis, and on the left or right axis or a pane; every pane
  // gets one.
  const int Count = R.Int(1, 4) + static_cast<int>(Panes.size()) - 1;
  for (int I = 0; I < Count; ++I) {
    TSeriesSpec S;
    const double K = R.Uniform();
    S.Kind = K < 0.35   ? TSeriesKind::FastLine
             : K < 0.65 ? TSeriesKind::Line
             : K < 0.85 ? TSeriesKind::Points
                        : TSeriesKind::Area;
    S.HAxis = R.Chance(0.7) ? 1 : 3;
    S.VAxis = I < static_cast<int>(Panes.size()) ? Panes[static_cast<std::size_t>(I)]
              : R.Chance(0.6)                    ? 0
                                                 : 2;
    if (S.Kind == TSeriesKind::Area && C.Axes[static_cast<std::size_t>(S.VAxis)].Log())
      S.Kind = TSeriesKind::Line;
    S.Points = static_cast<int>(std::round(R.Spread(2, 200)));
    C.Series.push_back(S);
  }
  return C;
}

// Colours that tell the parts apart on the recording canvas.
constexpr zel::TAlphaColor LabelColorOf(std::size_t Axis) {
  return 0xFF0A1000u + static_cast<zel::TAlphaColor>(Axis);
}
constexpr zel::TAlphaColor TitleColorOf(std::size_t Axis) {
  return 0xFF0B2000u + static_cast<zel::TAlphaColor>(Axis);
}
constexpr zel::TAlphaColor ChartTitleColor = 0xFF0C3001u;
constexpr zel::TAlphaColor DepthLabelColor = 0xFF0D4001u;
constexpr zel::TAlphaColor FootColor = 0xFF0C3002u;

// The chart a program makes, observed: the pixel box each zoom to a box maps (the mouse's,
// after its corner was settled, or ZoomRect's), told before the axes change, and the undos.
class TObservedChart : public zel::TChart {
 public:
  using TChart::TChart;
  void CalcZoomPoints() override {
    const zel::TZelZoom* Z = GetZoom();
    if (OnZoomBox) OnZoomBox(zel::TRect(Z->X0, Z->Y0, Z->X1, Z->Y1));
    TChart::CalcZoomPoints();
  }
  std::function<void(const zel::TRect&)> OnZoomBox;
  int Undos = 0;
};

// A chart built from its description, with the canvas of its last paint.
class TStateChart {
 public:
  explicit TStateChart(const TChartSpec& Spec) : FSpec(Spec) { Build(); }
  const TChartSpec& Spec() const { return FSpec; }
  TObservedChart* Chart() const { return static_cast<TObservedChart*>(FPainted.Chart.get()); }
  // The axis of each description (left, bottom, right, top, then the custom ones).
  const std::vector<zel::TChartAxis*>& Axes() const { return FAxes; }
  // The chart and its last paint, as the label rules read them.
  zel::axistest::TPainted& Painted() { return FPainted; }
  // Whether axis I carries an active series.
  bool Used(std::size_t I) const {
    for (const TSeriesSpec& S : FSpec.Series)
      if (S.HAxis == static_cast<int>(I) || S.VAxis == static_cast<int>(I)) return true;
    return false;
  }
  // Paints the chart on a new recording canvas; what the paint raised is kept in Error.
  void Paint() {
    FPainted.Error.clear();
    try {
      auto Canvas =
          std::make_unique<zel::axistest::TRatioCanvas>(FSpec.Width, FSpec.Height, FSpec.Ratio);
      const auto W = static_cast<float>(FSpec.Width), H = static_cast<float>(FSpec.Height);
      Chart()->Draw(Canvas.get(), zel::TRectF(0, 0, W, H));
      FPainted.Canvas = std::move(Canvas);
    } catch (const std::exception& E) {
      zel::axistest::KeepError(FPainted, E);
    }
  }

 private:
  void Build() {
    using namespace zel;
    FPainted.Chart.reset(Create<TObservedChart>(nullptr));
    TObservedChart* C = Chart();
    C->OnUndoZoom = [C](TObject*) { ++C->Undos; };
    C->SetBufferedDisplay(false);  // (drawn on the recording canvas itself)
    C->SetView3D(FSpec.View3D);
    if (FSpec.View3D) {
      TView3DOptions* O = C->GetView3DOptions();
      O->SetOrthogonal(FSpec.Orthogonal);
      O->SetOrthoAngle(FSpec.OrthoAngle);
      O->SetRotation(FSpec.Rotation);
      O->SetElevation(FSpec.Elevation);
      C->SetChart3DPercent(FSpec.Depth);
      C->GetDepthAxis()->SetVisible(FSpec.DepthAxis);
      C->GetDepthAxis()->GetLabelsFont()->SetColor(DepthLabelColor);
    }
    C->SetBounds(0, 0, static_cast<float>(FSpec.Width), static_cast<float>(FSpec.Height));
    // The viewer's mouse: zoom with the right button and the wheel, pan with the left, drag
    // an axis to scroll it, a double click undoes.
    C->GetZoom()->SetMouseButton(TMouseButton::mbRight);
    C->GetZoom()->SetMouseWheel(TMouseWheelStyle::pmwNormal);
    C->GetZoom()->SetHistory(FSpec.History);
    C->GetZoom()->SetKeepAspectRatio(FSpec.KeepAspect);
    C->GetPanning()->SetMouseWheel(TMouseWheelStyle::pmwNone);
    C->SetScrollMouseButton(TMouseButton::mbLeft);
    C->OnDblClick = [C](TObject*) { C->UndoZoom(); };
    auto* Scroll = Create<TAxisScrollTool>(C);
    Scroll->SetAxis(C->GetLeftAxis());

    TChartLegend* L = C->GetLegend();
    L->SetVisible(FSpec.Legend);
    L->SetAlignment(FSpec.LegendSide);
    L->SetResizeChart(!FSpec.LegendOverPlot);
    L->SetCheckBoxes(FSpec.LegendBoxes);
    C->GetTitle()->SetVisible(FSpec.Title);
    C->GetTitle()->SetCaption(FSpec.Title ? "Captured session of the logger" : "");
    C->GetTitle()->GetFont()->SetColor(ChartTitleColor);
    if (FSpec.Foot) {
      C->GetFoot()->SetCaption("Channel 2, 10 kS/s");
      C->GetFoot()->GetFont()->SetColor(FootColor);
    }
    for (std::size_t I = 0; I < FSpec.Axes.size(); ++I) {
      const TAxisSpec& S = FSpec.Axes[I];
      TChartAxis* A = S.Custom ? C->GetCustomAxes()->Add() : axistest::SideAxis(C, S.Side);
      if (S.Custom) A->SetOtherSide(S.Side == axistest::TSide::Right);
      A->SetStartPosition(S.Start);
      A->SetEndPosition(S.End);
      A->SetInverted(S.Inverted);
      if (S.Log()) {
        A->SetLogarithmic(true);
        A->SetLogarithmicBase(S.Scale == TScale::Log10  ? 10
                              : S.Scale == TScale::Log2 ? 2
                                                        : std::exp(1.0));
      }
      A->SetLabelsAngle(S.Angle);
      TZelFont* F = A->GetLabelsFont();
      F->SetName(S.Font);
      F->SetSize(static_cast<float>(S.FontSize));
      if (S.Bold) F->SetStyle(TFontStyles{TFontStyle::fsBold});
      F->SetColor(LabelColorOf(I));
      if (!S.Title.empty()) {
        A->GetTitle()->SetCaption(S.Title);
        A->GetTitle()->GetFont()->SetColor(TitleColorOf(I));
        if (S.TitleAngle >= 0) A->GetTitle()->SetAngle(S.TitleAngle);
      }
      if (!S.Format.empty()) {
        if (S.Scale == TScale::DateTime)
          A->SetDateTimeFormat(S.Format);
        else
          A->SetAxisValuesFormat(S.Format);
      }
      // One end set, the other automatic.
      if (S.Fixed == TAxisSpec::TFixed::Minimum) {
        A->SetMinMax(S.FixedMin, std::max(S.FixedMin, S.Hi));
        A->SetAutomaticMaximum(true);
      } else if (S.Fixed == TAxisSpec::TFixed::Maximum) {
        A->SetMinMax(std::min(S.Lo, S.FixedMax), S.FixedMax);
        A->SetAutomaticMinimum(true);
      }
      FAxes.push_back(A);
    }
    TSeededRandom R(FSpec.Seed ^ 0xDA7Au ^ (static_cast<std::uint64_t>(FSpec.Index) << 20));
    for (std::size_t I = 0; I < FSpec.Series.size(); ++I) {
      const TSeriesSpec& S = FSpec.Series[I];
      TChartSeries* Series = nullptr;
      switch (S.Kind) {
        case TSeriesKind::FastLine:
          Series = Create<TFastLineSeries>(C);
          break;
        case TSeriesKind::Line:
          Series = Create<TCustomSeries>(C);
          break;
        case TSeriesKind::Points: {
          auto* P = Create<TCustomSeries>(C);
          P->GetPointer()->SetVisible(true);
          Series = P;
          break;
        }
        case TSeriesKind::Area:
          Series = Create<TAreaSeries>(C);
          break;
      }
      Series->SetTitle("Record " + std::to_string(I + 1));
      Series->SetParentChart(C);
      const TAxisSpec& H = FSpec.Axes[static_cast<std::size_t>(S.HAxis)];
      const TAxisSpec& V = FSpec.Axes[static_cast<std::size_t>(S.VAxis)];
      if (S.HAxis == 3) Series->SetHorizAxis(THorizAxis::aTopAxis);
      if (S.VAxis == 2) Series->SetVertAxis(TVertAxis::aRightAxis);
      if (V.Custom) Series->SetCustomVertAxis(FAxes[static_cast<std::size_t>(S.VAxis)]);
      Series->GetXValues()->SetDateTime(H.Scale == TScale::DateTime);
      Series->GetYValues()->SetDateTime(V.Scale == TScale::DateTime);
      auto Along = [](const TAxisSpec& A, double T) {
        return A.Log() ? std::exp(std::log(A.Lo) + T * (std::log(A.Hi) - std::log(A.Lo)))
                       : A.Lo + T * (A.Hi - A.Lo);
      };
      for (int P = 0; P < S.Points; ++P) {
        const double T = S.Points == 1 ? 0 : static_cast<double>(P) / (S.Points - 1);
        const double Y = P == 0 ? V.Lo : P == S.Points - 1 ? V.Hi : Along(V, R.Uniform());
        Series->AddXY(std::clamp(Along(H, T), std::min(H.Lo, H.Hi), std::max(H.Lo, H.Hi)),
                      std::clamp(Y, std::min(V.Lo, V.Hi), std::max(V.Lo, V.Hi)));
      }
    }
  }

  TChartSpec FSpec;
  zel::axistest::TPainted FPainted;
  std::vector<zel::TChartAxis*> FAxes;
};

// ---------------------------------------------------------------------------------------------
// Steps

enum class TStepKind { Box, Back, Rect, Percent, Wheel, Pan, AxisDrag, DoubleClick, Undo };

// A user's action. Box, Back, Rect and Pan: from (A, B) to (C, D), shares of the chart
// rectangle; Percent: ZoomPercent(A); Wheel: A notches; AxisDrag: the chart's axis A (its
// index in the description) by B of its length.
struct TStep {
  TStepKind Kind = TStepKind::Undo;
  double A = 0, B = 0, C = 0, D = 0;
  String Text() const;
};

// The steps' names in their text, and how many numbers each takes.
struct TStepName {
  TStepKind Kind;
  const char* Name;
  int Numbers;
};
inline constexpr TStepName StepNames[] = {
    {TStepKind::Box, "box", 4},       {TStepKind::Back, "back", 4},
    {TStepKind::Rect, "rect", 4},     {TStepKind::Pan, "pan", 4},
    {TStepKind::Percent, "pct", 1},   {TStepKind::Wheel, "wheel", 1},
    {TStepKind::AxisDrag, "axis", 2}, {TStepKind::DoubleClick, "dbl", 0},
    {TStepKind::Undo, "undo", 0}};

inline String TStep::Text() const {
  const double Numbers[] = {A, B, C, D};
  for (const TStepName& N : StepNames) {
    if (N.Kind != Kind) continue;
    String R = N.Name;
    for (int I = 0; I < N.Numbers; ++I) {
      char Buf[32];
      std::snprintf(Buf, sizeof Buf, "%g", Numbers[I]);
      R += (I ? "," : "(") + String(Buf);
    }
    return N.Numbers ? R + ")" : R;
  }
  return "?";
}

inline String StepsText(const std::vector<TStep>& Steps) {
  String R;
  for (const TStep& S : Steps) R += (R.empty() ? "" : ";") + S.Text();
  return R;
}

// The steps a text lists (as StepsText writes them); false when it lists something else.
inline bool ReadSteps(const String& Text, std::vector<TStep>& Steps) {
  Steps.clear();
  std::size_t At = 0;
  while (At < Text.size()) {
    std::size_t End = Text.find(';', At);
    if (End == String::npos) End = Text.size();
    const String Part = Text.substr(At, End - At);
    At = End + 1;
    if (Part.empty()) continue;
    const std::size_t Open = Part.find('(');
    const String Name = Part.substr(0, Open);
    TStep S;
    bool Known = false;
    for (const TStepName& N : StepNames)
      if (Name == N.Name) S.Kind = N.Kind, Known = true;
    if (!Known) return false;
    if (Open != String::npos) {
      double* Slots[] = {&S.A, &S.B, &S.C, &S.D};
      const char* P = Part.c_str() + Open + 1;
      for (double* Slot : Slots) {
        char* Next = nullptr;
        *Slot = std::strtod(P, &Next);
        if (Next == P) break;
        P = Next;
        if (*P == ',') ++P;
      }
    }
    Steps.push_back(S);
  }
  return true;
}

// A share rounded to three decimals (so that its text reads back as the same step).
inline double Share(TSeededRandom& R, double Lo, double Hi) {
  return std::round(R.Uniform(Lo, Hi) * 1000) / 1000;
}

// A pan from a random point about the middle of the chart rectangle, up to 0.4 of it each way.
inline TStep RandomPan(TSeededRandom& R) {
  TStep S;
  S.Kind = TStepKind::Pan;
  S.A = Share(R, 0.2, 0.8);
  S.B = Share(R, 0.2, 0.8);
  S.C = std::clamp(S.A + Share(R, -0.4, 0.4), 0.02, 0.98);
  S.D = std::clamp(S.B + Share(R, -0.4, 0.4), 0.02, 0.98);
  return S;
}

// Count random steps of chart (Seed, Index): zooms in more often than anything else, a few
// pans, wheel turns, axis drags and undos.
inline std::vector<TStep> MakeSteps(const TChartSpec& Chart, int Count) {
  TSeededRandom R(Chart.Seed ^ 0x57E95ull ^
                  (static_cast<std::uint64_t>(Chart.Index) + 1) * 0xD1B54A32D192ED03ull);
  std::vector<TStep> Steps;
  for (int I = 0; I < Count; ++I) {
    TStep S;
    const double K = R.Uniform();
    if (K < 0.25 || (K >= 0.35 && K < 0.45)) {
      S.Kind = K < 0.25 ? TStepKind::Box : TStepKind::Rect;
      S.A = Share(R, 0.02, 0.7);
      S.B = Share(R, 0.02, 0.7);
      S.C = std::min(0.98, S.A + Share(R, 0.1, 0.9));
      S.D = std::min(0.98, S.B + Share(R, 0.1, 0.9));
    } else if (K < 0.35) {
      static const double Percents[] = {110, 90, 120, 80, 140, 70};
      S.Kind = TStepKind::Percent;
      S.A = R.Pick(Percents);
    } else if (K < 0.58) {
      S.Kind = TStepKind::Wheel;
      S.A = R.Chance(0.6) ? 1 : -1;
    } else if (K < 0.72) {
      S = RandomPan(R);
    } else if (K < 0.82) {
      S.Kind = TStepKind::AxisDrag;
      S.A = R.Int(0, static_cast<int>(Chart.Axes.size()) - 1);
      S.B = Share(R, -0.3, 0.3);
    } else if (K < 0.88) {
      S.Kind = TStepKind::DoubleClick;
    } else if (K < 0.94) {
      S.Kind = TStepKind::Undo;
    } else {
      S.Kind = TStepKind::Back;
      S.A = Share(R, 0.5, 0.9);
      S.B = Share(R, 0.5, 0.9);
      S.C = Share(R, 0.1, 0.4);
      S.D = Share(R, 0.1, 0.4);
    }
    Steps.push_back(S);
  }
  return Steps;
}

// Count random steps of chart (Seed, Index) that zoom to boxes anywhere, across the panes: the
// mouse's from a press inside the chart rectangle to a release anywhere, ZoomRect over any
// rectangle (full height, past the chart's edges, beyond a pane), with undos, pans and zooms
// about the middle between them.
inline std::vector<TStep> MakePaneSteps(const TChartSpec& Chart, int Count) {
  TSeededRandom R(Chart.Seed ^ 0xB0C5ull ^
                  (static_cast<std::uint64_t>(Chart.Index) + 1) * 0x94D049BB133111EBull);
  std::vector<TStep> Steps;
  auto Across = [&R](double& From, double& To) {
    const double K = R.Uniform();
    if (K < 0.3) {  // the chart's whole extent, or past it
      From = R.Chance(0.5) ? 0 : -Share(R, 0.01, 0.15);
      To = R.Chance(0.5) ? 1 : 1 + Share(R, 0.01, 0.15);
    } else {
      From = Share(R, -0.15, 1.1);
      To = std::max(From, Share(R, -0.1, 1.15));
    }
  };
  for (int I = 0; I < Count; ++I) {
    TStep S;
    const double K = R.Uniform();
    if (K < 0.7) {
      S.Kind = R.Chance(0.5) ? TStepKind::Rect : TStepKind::Box;
      Across(S.A, S.C);
      Across(S.B, S.D);
      if (S.Kind == TStepKind::Box) {
        // (The press inside the chart rectangle, where a drag starts a zoom.)
        S.A = std::clamp(S.A, 0.02, 0.9);
        S.B = std::clamp(S.B, 0.02, 0.9);
        S.C = std::max(S.C, S.A + 0.1);
      }
    } else if (K < 0.8) {
      S.Kind = R.Chance(0.5) ? TStepKind::Undo : TStepKind::DoubleClick;
    } else if (K < 0.9) {
      S = RandomPan(R);
    } else {
      static const double Percents[] = {110, 90, 120, 80};
      S.Kind = TStepKind::Percent;
      S.A = R.Pick(Percents);
    }
    Steps.push_back(S);
  }
  return Steps;
}

// How a run makes its charts and their steps: MakeChart and MakeSteps, or a family's own (steps
// of another kind, charts changed after MakeChart made them).
struct TRunKind {
  std::function<std::vector<TStep>(const TChartSpec&, int Count)> StepsOf = MakeSteps;
  std::function<void(TChartSpec&)> Adjust;
  TChartSpec ChartOf(std::uint64_t Seed, int Index) const {
    TChartSpec C = MakeChart(Seed, Index);
    if (Adjust) Adjust(C);
    return C;
  }
};

// The pixel at a share of the chart rectangle.
inline zel::TPoint PixelAt(zel::TChart* C, double X, double Y) {
  const zel::TRectF& Rect = C->GetChartRect();
  return zel::TPoint(
      static_cast<std::int32_t>(std::lround(Rect.Left + X * (Rect.Right - Rect.Left))),
      static_cast<std::int32_t>(std::lround(Rect.Top + Y * (Rect.Bottom - Rect.Top))));
}

// Runs Step on the chart as the window system delivers it. Before a box zoom takes place (the
// mouse's release, or ZoomRect), Box is told the pixel rectangle the chart zooms to.
inline void RunStep(TStateChart& S, const TStep& Step,
                    const std::function<void(const zel::TRect&)>& Box = {}) {
  using namespace zel;
  TObservedChart* C = S.Chart();
  C->OnZoomBox = Box;
  TRestoreOnExit Forget([C] { C->OnZoomBox = nullptr; });
  auto Drag = [C](TMouseButton Button, TPoint From, TPoint To) {
    const TShiftState Held{Button == TMouseButton::mbRight ? TShiftStateItem::ssRight
                                                           : TShiftStateItem::ssLeft};
    const auto X0 = static_cast<float>(From.X), Y0 = static_cast<float>(From.Y);
    const auto X1 = static_cast<float>(To.X), Y1 = static_cast<float>(To.Y);
    SimulateMouse(C, TSimMouseKind::Press, Button, {}, X0, Y0);
    SimulateMouse(C, TSimMouseKind::Move, Button, Held, std::round((X0 + X1) / 2),
                  std::round((Y0 + Y1) / 2));
    SimulateMouse(C, TSimMouseKind::Move, Button, Held, X1, Y1);
    SimulateMouse(C, TSimMouseKind::Release, Button, {}, X1, Y1);
  };
  const TPoint P0 = PixelAt(C, Step.A, Step.B), P1 = PixelAt(C, Step.C, Step.D);
  switch (Step.Kind) {
    case TStepKind::Box:
    case TStepKind::Back:
      Drag(TMouseButton::mbRight, P0, P1);
      break;
    case TStepKind::Rect:
      C->ZoomRect(TRectF(static_cast<float>(P0.X), static_cast<float>(P0.Y),
                         static_cast<float>(P1.X), static_cast<float>(P1.Y)));
      break;
    case TStepKind::Pan:
      Drag(TMouseButton::mbLeft, P0, P1);
      break;
    case TStepKind::Percent:
      C->ZoomPercent(Step.A);
      break;
    case TStepKind::Wheel: {
      const TPoint M = PixelAt(C, 0.5, 0.5);
      SimulateWheel(C, static_cast<int>(Step.A) * 120, static_cast<float>(M.X),
                    static_cast<float>(M.Y));
      break;
    }
    case TStepKind::AxisDrag: {
      const auto I = static_cast<std::size_t>(Step.A);
      if (I >= S.Axes().size()) break;
      TChartAxis* A = S.Axes()[I];
      if (!C->IsAxisVisible(A)) break;
      const TRectF R = A->AxisRect();
      const TPoint From(static_cast<std::int32_t>(std::lround((R.Left + R.Right) / 2)),
                        static_cast<std::int32_t>(std::lround((R.Top + R.Bottom) / 2)));
      const auto Delta =
          static_cast<std::int32_t>(std::lround(Step.B * std::abs(A->IEndPos - A->IStartPos)));
      Drag(TMouseButton::mbLeft, From,
           A->GetHorizontal() ? TPoint(From.X + Delta, From.Y) : TPoint(From.X, From.Y + Delta));
      break;
    }
    case TStepKind::DoubleClick: {
      const TPoint M = PixelAt(C, 0.5, 0.5);
      SimulateDoubleClick(C, TMouseButton::mbLeft, static_cast<float>(M.X),
                          static_cast<float>(M.Y));
      break;
    }
    case TStepKind::Undo:
      C->UndoZoom();
      break;
  }
}

// What a check found after a step: its family, and what it saw.
struct TFound {
  String Family;
  String Detail;
};

// A check run after the first paint (Step -1, Done nullptr) and after each step; Before is
// called before each step (with the chart painted in the state the step starts from).
class TStateCheck {
 public:
  virtual ~TStateCheck() = default;
  virtual void Before(TStateChart&, const TStep&) {}
  virtual void After(TStateChart& S, int Step, const TStep* Done, std::vector<TFound>& Found) = 0;
  // What RunStep tells of a box zoom about to take place.
  virtual void Box(TStateChart&, const zel::TRect&) {}
};

using TMakeCheck = std::function<std::unique_ptr<TStateCheck>()>;

// Paints the chart of Spec and drives it through Steps, painting after each, with a new check
// from Make after the first paint (Step -1, Done nullptr) and after each step. Found is told
// each finding and says whether to go on; AtEnd (when given) sees the chart after the last step.
inline void DriveChart(const TChartSpec& Spec, const std::vector<TStep>& Steps,
                       const TMakeCheck& Make,
                       const std::function<bool(int Step, const TStep* Done, const TFound&)>& Found,
                       const std::function<void(TStateChart&)>& AtEnd = {}) {
  TStateChart S(Spec);
  std::unique_ptr<TStateCheck> Check = Make();
  bool Going = true;
  auto Look = [&](int Index, const TStep* Done) {
    std::vector<TFound> List;
    Check->After(S, Index, Done, List);
    for (const TFound& F : List) Going = Found(Index, Done, F) && Going;
  };
  S.Paint();
  Look(-1, nullptr);
  for (std::size_t I = 0; I < Steps.size() && Going; ++I) {
    Check->Before(S, Steps[I]);
    RunStep(S, Steps[I], [&](const zel::TRect& R) { Check->Box(S, R); });
    S.Paint();
    Look(static_cast<int>(I), &Steps[I]);
  }
  if (AtEnd) AtEnd(S);
}

// The first finding of Family after the chart of Spec went through Steps, and where it came
// (the step's index, -1 after the first paint).
struct TOutcome {
  bool Failed = false;
  int Step = -1;
  TFound Found;
};

inline TOutcome RunCase(const TChartSpec& Spec, const std::vector<TStep>& Steps,
                        const TMakeCheck& Make, const String& Family) {
  TOutcome Out;
  DriveChart(Spec, Steps, Make, [&](int Index, const TStep*, const TFound& F) {
    if (!Out.Failed && F.Family == Family) Out = {true, Index, F};
    return !Out.Failed;
  });
  return Out;
}

// The shortest list of Steps (dropping one step at a time while the fault stays) after which
// the chart still shows a finding of Family. Tries is the budget of replays.
inline std::vector<TStep> Shrink(const TChartSpec& Spec, std::vector<TStep> Steps,
                                 const TMakeCheck& Make, const String& Family, int Tries = 60) {
  const TOutcome First = RunCase(Spec, Steps, Make, Family);
  if (!First.Failed) return Steps;
  Steps.resize(static_cast<std::size_t>(First.Step + 1));
  bool Dropped = true;
  while (Dropped && Tries > 0) {
    Dropped = false;
    for (std::size_t I = 0; I < Steps.size() && Tries > 0; ++I) {
      std::vector<TStep> Fewer = Steps;
      Fewer.erase(Fewer.begin() + static_cast<std::ptrdiff_t>(I));
      --Tries;
      const TOutcome O = RunCase(Spec, Fewer, Make, Family);
      if (O.Failed) {
        Fewer.resize(static_cast<std::size_t>(O.Step + 1));
        Steps = Fewer;
        Dropped = true;
        break;
      }
    }
  }
  return Steps;
}

// ---------------------------------------------------------------------------------------------
// The run over many charts

// A finding in a case: the chart's index, the step after which it came (-1: the first paint)
// and the steps the chart went through.
struct TCaseFinding {
  int Chart = 0;
  int Step = -1;
  TFound Found;
  std::vector<TStep> Steps;
};

struct TStateRun {
  int Charts = 0, Steps = 0;
  std::map<String, std::vector<TCaseFinding>> ByFamily;
};

// Runs the charts of the seed (ZEL_STATE_SEED, a number in any base strtoull reads) through
// their steps with a new check from Make for each, and gathers what the checks found by family:
//   ZEL_STATE_CHARTS=N, ZEL_STATE_STEPS=N  more (or fewer) charts and steps than the defaults;
//   ZEL_STATE_FIRST=I                      starts at chart I (a long run split over processes);
//   ZEL_STATE_CHART=I                      chart I alone, with its own random steps;
//   ZEL_STATE_REPLAY='I:steps'             chart I through the steps listed (as a failing case
//                                          prints them);
//   ZEL_STATE_TRACE=1                      prints each chart before it is driven;
//   ZEL_STATE_PICTURE=file.png             writes the picture of the one chart run after its
//                                          last step;
//   ZEL_STATE_LIST=N                       lists up to N failing charts of a family (25).
inline TStateRun RunCharts(const TMakeCheck& Make, int Charts, int Steps, const TRunKind& Kind = {}) {
  TStateRun Run;
  const std::uint64_t Seed = StateSeed();
  int First = std::max(0, EnvInt("ZEL_STATE_FIRST", 0)), End = EnvInt("ZEL_STATE_CHARTS", Charts);
  const int StepCount = EnvInt("ZEL_STATE_STEPS", Steps);
  const int Only = EnvInt("ZEL_STATE_CHART", -1);
  if (Only >= 0) First = Only, End = Only + 1;
  const char* Replay = std::getenv("ZEL_STATE_REPLAY");
  std::vector<TStep> Listed;
  if (Replay && *Replay) {
    const String Text(Replay);
    const std::size_t Colon = Text.find(':');
    First = std::atoi(Text.substr(0, Colon).c_str());
    End = First + 1;
    if (Colon == String::npos || !ReadSteps(Text.substr(Colon + 1), Listed)) {
      std::printf("ZEL_STATE_REPLAY is not 'chart:steps': %s\n", Replay);
      Listed.clear();
    }
  }
  const bool Trace = EnvInt("ZEL_STATE_TRACE", 0) != 0;
  for (int I = First; I < End; ++I) {
    const TChartSpec Spec = Kind.ChartOf(Seed, I);
    const std::vector<TStep> List = Replay && *Replay ? Listed : Kind.StepsOf(Spec, StepCount);
    if (Trace || Only >= 0 || (Replay && *Replay)) {
      std::printf("chart %d: %s\n  steps: %s\n", I, Spec.Describe().c_str(),
                  StepsText(List).c_str());
      std::fflush(stdout);
    }
    const bool Tell = Trace || Only >= 0 || (Replay && *Replay);
    // Each family once per chart: its first finding, at the step it came.
    std::map<String, bool> Seen;
    DriveChart(
        Spec, List, Make,
        [&](int Index, const TStep* Done, const TFound& F) {
          if (Tell)
            std::printf("  after %s: [%s] %s\n", Done ? Done->Text().c_str() : "the first paint",
                        F.Family.c_str(), F.Detail.c_str());
          if (!Seen[F.Family]) Run.ByFamily[F.Family].push_back({I, Index, F, List});
          Seen[F.Family] = true;
          return true;
        },
        [&](TStateChart& S) {
          const char* Picture = std::getenv("ZEL_STATE_PICTURE");
          if (!Picture || !*Picture || End - First != 1) return;
          // The chart's picture after the last step, as a window of the chart's ratio shows it.
          const std::unique_ptr<zel::TBitmap> Bitmap(zel::PaintToBitmap(S.Chart(), Spec.Ratio));
          Bitmap->SaveToFile(Picture);
        });
    ++Run.Charts;
    Run.Steps += static_cast<int>(List.size());
  }
  std::fflush(stdout);
  return Run;
}

// Why a run checked nothing: ZEL_STATE_CHARTS is where the charts end, not how many there are, so
// a first chart at or past it leaves no chart to run.
inline String NoChartsRun() {
  return "no chart was run: ZEL_STATE_FIRST=" + std::to_string(EnvInt("ZEL_STATE_FIRST", 0)) +
         " is not below ZEL_STATE_CHARTS=" + std::to_string(EnvInt("ZEL_STATE_CHARTS", 0)) +
         " (the index the charts end at, not a count)";
}

// Prints the findings of Family in Run, those after the fewest steps first, one line each; the
// first (at most Shrunk) are replayed to the shortest list of steps that still shows them.
// Returns the number of charts that show the family.
inline int ReportFamily(const TStateRun& Run, const String& Family, const String& Filter,
                        const String& Binary, const TMakeCheck& Make, int Shrunk = 1,
                        const TRunKind& Kind = {}) {
  const auto It = Run.ByFamily.find(Family);
  if (It == Run.ByFamily.end()) return 0;
  const std::uint64_t Seed = StateSeed();
  // The findings after the fewest steps first: theirs are the shortest replays.
  std::vector<TCaseFinding> Listed = It->second;
  std::stable_sort(Listed.begin(), Listed.end(),
                   [](const TCaseFinding& X, const TCaseFinding& Y) { return X.Step < Y.Step; });
  const int Most = EnvInt("ZEL_STATE_LIST", 25);
  int Printed = 0;
  for (const TCaseFinding& F : Listed) {
    if (Printed++ >= Most) {
      std::printf("[%s] ... and %zu more charts\n", Family.c_str(), It->second.size() - static_cast<std::size_t>(Most));
      break;
    }
    const TChartSpec Spec = Kind.ChartOf(Seed, F.Chart);
    std::vector<TStep> Steps(F.Steps.begin(), F.Steps.begin() + (F.Step + 1));
    if (Printed <= Shrunk) Steps = Shrink(Spec, Steps, Make, Family);
    // (The seed is named where it is not the default.)
    char SeedText[48] = "";
    if (Seed != DefaultSeed)
      std::snprintf(SeedText, sizeof SeedText, "ZEL_STATE_SEED=0x%llx ",
                    static_cast<unsigned long long>(Seed));
    std::printf(
        "[%s] chart %d after %s: %s\n  chart: %s\n  replay: %sZEL_STATE_REPLAY='%d:%s' %s "
        "--gtest_filter=%s\n",
        Family.c_str(), F.Chart,
        F.Step < 0 ? "the first paint" : F.Steps[static_cast<std::size_t>(F.Step)].Text().c_str(),
        F.Found.Detail.c_str(), Spec.Describe().c_str(), SeedText, F.Chart,
        StepsText(Steps).c_str(), Binary.c_str(), Filter.c_str());
  }
  std::fflush(stdout);
  return static_cast<int>(It->second.size());
}

// A family of findings whose fault is still open, and what is wrong (with a line replaying it).
struct TOpenFamily {
  const char* Family;
  const char* Reason;
};

// The test of one family of the findings of checks of TCheck over Charts charts of Steps steps
// (the run made on first use, shared by the tests of a process): fails with every chart that
// shows it, or skips where the family is listed in Open (unless ZEL_STATE_OPEN=1,
// ZEL_STATE_REPLAY or ZEL_STATE_CHART runs the open families too). Binary names the test
// program in the replay lines.
template <class TCheck, std::size_t N>
void CheckStateFamily(const String& Family, const TOpenFamily (&Open)[N], int Charts, int Steps,
                      const String& Binary, const TRunKind& Kind = {}) {
  const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
  const String Filter = String(Info->test_suite_name()) + "." + Info->name();
  // (A replay or a chart asked for by its index runs whatever family it is asked for.)
  const char* Replay = std::getenv("ZEL_STATE_REPLAY");
  const bool Asked = (Replay && *Replay) || EnvInt("ZEL_STATE_CHART", -1) >= 0;
  if (EnvInt("ZEL_STATE_OPEN", 0) == 0 && !Asked)
    for (const TOpenFamily& O : Open)
      if (Family == O.Family) GTEST_SKIP() << "known open fault: " << O.Reason;
  const TMakeCheck Make = [] { return std::unique_ptr<TStateCheck>(std::make_unique<TCheck>()); };
  static const TStateRun Run = RunCharts(Make, Charts, Steps, Kind);
  if (Run.Charts == 0) GTEST_SKIP() << NoChartsRun();
  const int Failed = ReportFamily(Run, Family, Filter, Binary, Make, 1, Kind);
  EXPECT_EQ(Failed, 0) << Failed << " of " << Run.Charts << " charts (" << Run.Steps
                       << " steps) show \"" << Family << "\"; each is listed above with its replay";
}

}  // namespace zeltest::state
