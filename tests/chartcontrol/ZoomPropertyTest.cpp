// Zooms, pans, wheel turns and undo on random charts: series on every side and on panes of custom
// axes, logarithmic (bases 10, 2 and e) and inverted axes, dates, data up to +-1e308, flat series
// and single points. After every step: a box zoom shows on each axis the values that lay under the
// box on that axis (within a pixel); a zoom about the middle keeps the middle value (its logarithm
// on a logarithmic axis); undo gives the ranges back exactly; every range stays finite and
// ordered; an axis that shows data shows at least one label. The examples that showed each fault
// are named rows below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/RecordingCanvas.h"
#include "support/SeededRandom.h"
#include "support/ZoomPanes.h"
#include "tests/chartcontrol/ChartFixture.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/engine/ValueList.h"

namespace zel::testing {
namespace {

constexpr double Largest = std::numeric_limits<double>::max();

// The shortest text that reads back as the same double.
std::string Num(double V) {
  std::ostringstream S;
  S.precision(17);
  S << V;
  return S.str();
}

// One axis' scale as undo must give it back.
struct TScale {
  bool Auto, AutoMin, AutoMax;
  double Min, Max;
  bool operator==(const TScale&) const = default;
};

// A chart on a recording canvas with a label colour of its own for each axis, driven by the mouse,
// the wheel and the zoom calls, with what undo must give back kept beside it.
class TZoomBench {
 public:
  TZoomBench(int AWidth, int AHeight) : Width(AWidth), Height(AHeight), Canvas(AWidth, AHeight) {
    Chart.reset(Create<TChart>(nullptr));
    Chart->SetView3D(false);
    Chart->SetBufferedDisplay(false);  // (drawn on the recording canvas itself)
    Chart->GetLegend()->SetVisible(false);
    Chart->OnUndoZoom = [this](TObject*) { CheckUndo(); };
  }

  // Every axis that zooms (the axes list without its depth axes), each with its label colour.
  void CollectAxes() {
    Axes.clear();
    for (int I = 0; I < Chart->GetAxes()->GetCount(); ++I) {
      TChartAxis* A = Chart->GetAxes()->Get(I);
      if (A->IsDepthAxis()) continue;
      A->GetLabelsFont()->SetColor(LabelColour(Axes.size()));
      Axes.push_back(A);
    }
  }
  static TAlphaColor LabelColour(std::size_t I) { return 0xFF10A0B0 + static_cast<TAlphaColor>(I) * 0x000101; }

  TPointSeries* AddSeries(const std::vector<double>& X, const std::vector<double>& Y) {
    auto* S = Create<TPointSeries>(nullptr);
    for (std::size_t I = 0; I < X.size(); ++I) S->AddXY(X[I], Y[I]);
    Chart->AddSeries(S);
    return S;
  }

  void Paint() {
    Canvas.ClearRecords();
    Chart->SetBounds(0, 0, static_cast<float>(Width), static_cast<float>(Height));
    Chart->Draw(&Canvas, TRectF(0, 0, static_cast<float>(Width), static_cast<float>(Height)));
  }

  // --- what undo gives back ---

  std::vector<TScale> Scales() const {
    std::vector<TScale> R;
    for (TChartAxis* A : Axes)
      R.push_back({A->GetAutomatic(), A->GetAutomaticMinimum(), A->GetAutomaticMaximum(), A->GetMinimum(),
                   A->GetMaximum()});
    return R;
  }
  int HistoryCount() const {
    TObjectList<TObject>* H = Chart->GetZoom()->ExistingAxesHistory();
    return H ? H->GetCount() : 0;
  }
  // Runs one user step, keeping what undo must give back: the scales from before the first change
  // since the last full undo, and the ranges after each zoom the history recorded.
  void Step(const std::function<void()>& Do) {
    const bool Restored = Chart->GetRestoredAxisScales();
    const std::vector<TScale> Before = Scales();
    const int Count = HistoryCount();
    Do();
    if (Restored && !Chart->GetRestoredAxisScales() && !HaveSaved) {
      Saved = Before;
      HaveSaved = true;
    }
    if (HistoryCount() > Count) Snapshots.push_back(Scales());
  }
  // Called by the chart's undo, after it set the axes: compares them with what the model expects.
  void CheckUndo() {
    std::vector<TScale> Now = Scales();
    const bool History = Chart->GetZoom()->GetHistory();
    if (History && Snapshots.size() > 1) {
      const std::vector<TScale>& Back = Snapshots[Snapshots.size() - 2];
      for (std::size_t I = 0; I < Axes.size(); ++I)
        if (!(Now[I] == Back[I]))
          Fail("undo gave axis " + std::to_string(I) + " " + Num(Now[I].Min) + " .. " + Num(Now[I].Max) +
               ", the history held " + Num(Back[I].Min) + " .. " + Num(Back[I].Max));
      Snapshots.pop_back();
      return;
    }
    Snapshots.clear();
    if (!HaveSaved) return;
    for (std::size_t I = 0; I < Axes.size(); ++I)
      if (!(Now[I] == Saved[I]))
        Fail("undo gave axis " + std::to_string(I) + " " + Num(Now[I].Min) + " .. " + Num(Now[I].Max) +
             " (automatic " + std::to_string(Now[I].Auto) + "), saved " + Num(Saved[I].Min) + " .. " +
             Num(Saved[I].Max) + " (automatic " + std::to_string(Saved[I].Auto) + ")");
    HaveSaved = false;
  }

  // --- the mapping before a step ---

  // Every axis' value at each pixel from -Reach to 2 x Reach, as the axis mapped before the step.
  struct TMapping {
    int Reach = 0;
    std::vector<std::vector<double>> Values;
    double At(std::size_t Axis, int P) const { return Values[Axis][static_cast<std::size_t>(P + Reach)]; }
    bool Has(int P) const { return P >= -Reach && P < 2 * Reach; }
  };
  TMapping Mapping() const {
    TMapping M;
    M.Reach = 2 * std::max(Width, Height);
    for (TChartAxis* A : Axes) {
      std::vector<double> V;
      V.reserve(static_cast<std::size_t>(3 * M.Reach));
      for (int P = -M.Reach; P < 2 * M.Reach; ++P) V.push_back(A->CalcPosPoint(P));
      M.Values.push_back(std::move(V));
    }
    return M;
  }

  void Fail(const std::string& What) {
    if (Failure.empty()) Failure = What;
  }

  int Width, Height;
  TRecordingCanvas Canvas;
  TOwned<TChart> Chart;
  std::vector<TChartAxis*> Axes;
  std::string Failure;

  std::vector<TScale> Saved;
  bool HaveSaved = false;
  std::vector<std::vector<TScale>> Snapshots;
};

bool Covered(const TChartAxis* A, TZelZoomDirection D) {
  return A->GetHorizontal() ? D != TZelZoomDirection::tzdVertical : D != TZelZoomDirection::tzdHorizontal;
}

// The distance of two values, in the axis' own measure: their logarithms on a logarithmic axis.
double Apart(const TChartAxis* A, double U, double V) {
  if (A->GetLogarithmic()) return std::fabs(std::log(U) - std::log(V));
  return std::fabs(0.5 * U - 0.5 * V) * 2;
}

// What is wrong with the axes after a box zoom to the corners the chart holds now, given the
// mapping before it ("" when nothing is).
std::string BoxZoomFault(TZoomBench& B, const TZoomBench::TMapping& M, const std::vector<TScale>& Before) {
  const TZelZoom* Z = B.Chart->GetZoom();
  const int X0 = std::min(Z->X0, Z->X1), X1 = std::max(Z->X0, Z->X1);
  const int Y0 = std::min(Z->Y0, Z->Y1), Y1 = std::max(Z->Y0, Z->Y1);
  if (!M.Has(X0) || !M.Has(X1) || !M.Has(Y0) || !M.Has(Y1)) return "";
  for (std::size_t I = 0; I < B.Axes.size(); ++I) {
    TChartAxis* A = B.Axes[I];
    const double Min = A->GetMinimum(), Max = A->GetMaximum();
    auto Where = [&] {
      return "axis " + std::to_string(I) + (A->GetHorizontal() ? " (horizontal" : " (vertical") +
             (A->GetLogarithmic() ? ", log" : "") + (A->GetInverted() ? ", inverted" : "") + ") box " +
             std::to_string(X0) + "," + std::to_string(Y0) + " .. " + std::to_string(X1) + "," + std::to_string(Y1) +
             ": ";
    };
    if (!Covered(A, Z->GetDirection())) {
      if (Min != Before[I].Min || Max != Before[I].Max) return Where() + "outside the zoom direction, yet changed";
      continue;
    }
    // The pixels across the part of the box over the axis' pane, as the axis mapped them; an
    // axis whose pane the box misses keeps its range.
    std::int32_t First = A->GetHorizontal() ? X0 : Y0, Last = A->GetHorizontal() ? X1 : Y1;
    if (!zeltest::OverPane(B.Chart.get(), A, First, Last)) {
      if (!(B.Scales()[I] == Before[I])) return Where() + "off the box's pane, yet changed";
      continue;
    }
    const int P0 = A->GetHorizontal() ? First : Last, P1 = A->GetHorizontal() ? Last : First;
    const double U = M.At(I, P0), V = M.At(I, P1);
    if (!std::isfinite(U) || !std::isfinite(V)) continue;
    // (On a logarithmic axis a box may reach below the smallest double: nothing to compare.)
    if (A->GetLogarithmic() && !(std::min(U, V) >= std::numeric_limits<double>::min())) continue;
    const double Lo = std::min(U, V), Hi = std::max(U, V);
    // A pixel's worth of value at each side of the box.
    auto Pixel = [&](int P) {
      return std::max(Apart(A, M.At(I, P), M.At(I, P + 1)), Apart(A, M.At(I, P), M.At(I, P - 1)));
    };
    const double Slack = 1.001 * std::max(Pixel(P0), Pixel(P1));
    const bool Ends = Apart(A, Min, Lo) <= Slack + UlpsTolerance(Lo) && Apart(A, Max, Hi) <= Slack + UlpsTolerance(Hi);
    if (Ends) continue;
    // Ends too close for any label to tell apart are one value, which the axis shows with a
    // narrow span around it (on a date-time axis, a span that holds a millisecond, which its
    // labels name).
    const double Size = std::max(std::fabs(Lo), std::fabs(Hi));
    const bool OneValue =
        Hi - Lo <= 1e-12 * Size || Hi - Lo <= 1e-300 || (A->IsDateTime() && Hi - Lo < 1.0 / 86400000);
    const double Narrow = std::max(1e-6 * Size + 1e-9, A->IsDateTime() ? 2.5 / 86400000 : 0.0);
    const bool Around = Min <= Lo && Max >= Hi && Max - Min <= Narrow;
    if (OneValue && Around) continue;
    return Where() + "shows " + Num(Min) + " .. " + Num(Max) + ", the box covered " + Num(Lo) + " .. " + Num(Hi);
  }
  return "";
}

// The range an axis showed end to end, as ZoomPercent reads it.
struct TShown {
  double A, B;
};
std::vector<TShown> ShownRanges(const TZoomBench& B) {
  std::vector<TShown> R;
  for (TChartAxis* A : B.Axes) {
    const bool H = A->GetHorizontal();
    R.push_back({A->CalcPosPoint(H ? A->IStartPos : A->IEndPos), A->CalcPosPoint(H ? A->IEndPos : A->IStartPos)});
  }
  return R;
}

// What is wrong after a zoom about the middle ("" when nothing is).
std::string MiddleFault(TZoomBench& B, const std::vector<TShown>& Shown, const std::vector<TScale>& Before,
                        TZelZoomDirection D) {
  for (std::size_t I = 0; I < B.Axes.size(); ++I) {
    TChartAxis* A = B.Axes[I];
    const double Min = A->GetMinimum(), Max = A->GetMaximum();
    const std::string Where = "axis " + std::to_string(I) + (A->GetLogarithmic() ? " (log)" : "") + " showed " +
                              Num(Shown[I].A) + " .. " + Num(Shown[I].B) + ", now " + Num(Min) + " .. " + Num(Max);
    if (!Covered(A, D)) {
      if (Min != Before[I].Min || Max != Before[I].Max) return Where + ": outside the zoom direction, yet changed";
      continue;
    }
    const double U = Shown[I].A, V = Shown[I].B;
    if (!std::isfinite(U) || !std::isfinite(V)) continue;
    if (A->GetLogarithmic()) {
      if (!(U >= std::numeric_limits<double>::min() && V >= std::numeric_limits<double>::min())) continue;
      if (!(Min > 0)) return Where + ": a logarithmic axis' minimum is not positive";
      const double Mid = 0.5 * std::log(U) + 0.5 * std::log(V), Now = 0.5 * std::log(Min) + 0.5 * std::log(Max);
      const double Span = std::fabs(std::log(V) - std::log(U));
      if (std::fabs(Now - Mid) > 1e-9 * Span + 1e-13 * std::fabs(Mid) + 1e-300)
        return Where + ": the middle moved from " + Num(std::exp(Mid)) + " to " + Num(std::exp(Now));
    } else {
      const double Mid = 0.5 * U + 0.5 * V, Now = 0.5 * Min + 0.5 * Max;
      const double Half = std::fabs(0.5 * V - 0.5 * U);
      if (std::fabs(Now - Mid) > 1e-9 * Half + UlpsTolerance(std::max(std::fabs(U), std::fabs(V))))
        return Where + ": the middle moved from " + Num(Mid) + " to " + Num(Now);
    }
  }
  return "";
}

// Whether an active series on the axis has a value the axis shows now.
bool ShowsData(TChart* Chart, TChartAxis* A) {
  for (std::int32_t I = 0; I < Chart->SeriesCount(); ++I) {
    TChartSeries* S = Chart->GetSeries(I);
    if (!S->GetActive() || !S->AssociatedToAxis(A)) continue;
    TChartValueList* L = A->GetHorizontal() ? S->GetXValues() : S->GetYValues();
    for (std::int32_t J = 0; J < S->Count(); ++J) {
      const double V = L->Value[J];
      if (A->GetLogarithmic() && !(V > 0)) continue;
      if (V >= A->IMinimum && V <= A->IMaximum) return true;
    }
  }
  return false;
}

// What is wrong with the axes after a paint ("" when nothing is): ranges that are not finite or
// not ordered, and axes that show data without a label.
std::string AxesFault(TZoomBench& B) {
  for (std::size_t I = 0; I < B.Axes.size(); ++I) {
    TChartAxis* A = B.Axes[I];
    const std::string Where = "axis " + std::to_string(I) + " ";
    for (const auto& [Lo, Hi] : {std::pair(A->GetMinimum(), A->GetMaximum()), std::pair(A->IMinimum, A->IMaximum)})
      if (!std::isfinite(Lo) || !std::isfinite(Hi) || Lo > Hi) return Where + "range " + Num(Lo) + " .. " + Num(Hi);
    if (A->GetLogarithmic() && !A->GetAutomatic() && !(A->GetMinimum() > 0) && A->GetMaximum() > 0 &&
        B.Chart->GetZoomed())
      return Where + "a zoomed logarithmic axis from " + Num(A->GetMinimum());
    // (An axis squeezed to a few dozen pixels by the labels of the others may have no room for
    // a label: the label layout's own tests see to that.)
    if (!A->IsVisible || !A->GetLabels() || std::abs(A->IAxisSize) < 100 || !ShowsData(B.Chart.get(), A)) continue;
    int Labels = 0;
    for (const TCanvasRecord& R : B.Canvas.GetRecords())
      if (R.Kind == TRecordKind::FillText && R.Color == TZoomBench::LabelColour(I) && !R.Text.empty()) ++Labels;
    if (Labels == 0)
      return Where + "shows data over " + Num(A->IMinimum) + " .. " + Num(A->IMaximum) + " without a label";
  }
  return "";
}

// ---------------------------------------------------------------------------------------------
// Random charts

enum class TData { Plain, Wide, Extreme, Flat, Single, Dates };
const char* DataName(TData D) {
  switch (D) {
    case TData::Plain: return "plain";
    case TData::Wide: return "wide";
    case TData::Extreme: return "extreme";
    case TData::Flat: return "flat";
    case TData::Single: return "single";
    case TData::Dates: return "dates";
  }
  return "?";
}

// N values of one kind on an axis (positive on a logarithmic one), ascending when Sorted.
std::vector<double> Values(zeltest::TSeededRandom& R, TData Kind, int N, bool Log, bool Sorted) {
  std::vector<double> V;
  const double Sign = Log || R.Chance(0.6) ? 1 : -1;
  const double Centre = Sign * R.Pick({1.0, 12345.678, 1e5, 0.001, 3e4, 7e-7, 1e12})* R.Uniform(0.5, 2);
  switch (Kind) {
    case TData::Flat:
    case TData::Single:
      V.assign(static_cast<std::size_t>(N), Centre);
      break;
    case TData::Extreme:
      for (int I = 0; I < N; ++I)
        V.push_back(Log ? R.Spread(1e-300, Largest) : R.Uniform(-1, 1) * Largest);
      if (N > 1) {
        V[0] = Log ? 1e-300 : -Largest;
        V[1] = Log ? 1e300 : Largest;
      }
      break;
    case TData::Wide:
      for (int I = 0; I < N; ++I) V.push_back(Log ? R.Spread(1e-6, 1e9) : R.Uniform(-1e9, 1e9));
      break;
    case TData::Dates:
      for (int I = 0; I < N; ++I) V.push_back(45000 + R.Uniform(0, 40));
      break;
    case TData::Plain: {
      const double Width = std::fabs(Centre) * R.Spread(1e-3, 10);
      for (int I = 0; I < N; ++I) V.push_back(Log ? Centre * R.Spread(1, 1 + Width / std::fabs(Centre)) : Centre + R.Uniform(-Width, Width));
      break;
    }
  }
  if (Sorted) std::sort(V.begin(), V.end());
  return V;
}

struct TCase {
  std::unique_ptr<TZoomBench> Bench;
  std::string Description;
};

// Chart N of the run: its axes, panes and series from the seed.
TCase RandomChart(zeltest::TSeededRandom& R) {
  TCase C;
  C.Bench = std::make_unique<TZoomBench>(R.Int(360, 900), R.Int(280, 700));
  TZoomBench& B = *C.Bench;
  TChart* Chart = B.Chart.get();
  std::ostringstream D;
  D << B.Width << "x" << B.Height;
  // Panes of custom vertical axes, one above the other, and a custom horizontal axis.
  const int Panes = R.Int(0, 2);
  std::vector<TChartAxis*> Vertical = {Chart->GetLeftAxis(), Chart->GetRightAxis()};
  std::vector<TChartAxis*> Horizontal = {Chart->GetBottomAxis(), Chart->GetTopAxis()};
  for (int P = 0; P < Panes; ++P) {
    TChartAxis* A = Chart->GetCustomAxes()->Add();
    A->SetStartPosition(100.0 * P / Panes);
    A->SetEndPosition(100.0 * (P + 1) / Panes);
    Vertical.push_back(A);
  }
  if (R.Chance(0.25)) {
    TChartAxis* A = Chart->GetCustomAxes()->Add();
    A->SetHorizontal(true);
    A->SetOtherSide(R.Chance(0.5));
    Horizontal.push_back(A);
  }
  D << ", " << Panes << " panes" << (Horizontal.size() > 2 ? ", custom horizontal axis" : "");
  B.CollectAxes();
  std::vector<bool> Log(B.Axes.size());
  std::vector<double> Base(B.Axes.size(), 10);
  auto Index = [&B](TChartAxis* A) {
    return static_cast<std::size_t>(std::find(B.Axes.begin(), B.Axes.end(), A) - B.Axes.begin());
  };
  for (std::size_t I = 0; I < B.Axes.size(); ++I) {
    Log[I] = R.Chance(0.3);
    Base[I] = R.Pick({10.0, 2.0, std::exp(1.0)});
    if (R.Chance(0.25)) B.Axes[I]->SetInverted(true);
  }
  const int Count = R.Int(1, 4);
  for (int S = 0; S < Count; ++S) {
    TChartAxis* H = Horizontal[static_cast<std::size_t>(R.Int(0, static_cast<int>(Horizontal.size()) - 1))];
    TChartAxis* V = Vertical[static_cast<std::size_t>(R.Int(0, static_cast<int>(Vertical.size()) - 1))];
    const TData XKind = R.Pick({TData::Plain, TData::Plain, TData::Wide, TData::Extreme, TData::Flat, TData::Dates});
    const TData YKind = XKind == TData::Single ? TData::Single
                                                : R.Pick({TData::Plain, TData::Plain, TData::Wide, TData::Extreme,
                                                          TData::Flat, TData::Single});
    const bool Single = YKind == TData::Single;
    const int N = Single ? 1 : R.Int(2, 40);
    const bool XLog = Log[Index(H)], YLog = Log[Index(V)];
    const TData XUsed = XLog && XKind == TData::Dates ? TData::Plain : XKind;
    TPointSeries* P = B.AddSeries(Values(R, Single ? TData::Single : XUsed, N, XLog, true), Values(R, YKind, N, YLog, false));
    if (XUsed == TData::Dates) P->GetXValues()->SetDateTime(true);
    if (H == Chart->GetTopAxis()) P->SetHorizAxis(THorizAxis::aTopAxis);
    else if (H != Chart->GetBottomAxis()) P->SetCustomHorizAxis(H);
    if (V == Chart->GetRightAxis()) P->SetVertAxis(TVertAxis::aRightAxis);
    else if (V != Chart->GetLeftAxis()) P->SetCustomVertAxis(V);
    D << "; series " << S << " on axes " << Index(H) << "/" << Index(V) << " " << DataName(XUsed) << "/"
      << DataName(YKind) << " x" << N;
  }
  for (std::size_t I = 0; I < B.Axes.size(); ++I) {
    if (!Log[I]) continue;
    B.Axes[I]->SetLogarithmicBase(Base[I]);
    B.Axes[I]->SetLogarithmic(true);
    D << "; axis " << I << " log " << Num(Base[I]);
  }
  for (std::size_t I = 0; I < B.Axes.size(); ++I)
    if (B.Axes[I]->GetInverted()) D << "; axis " << I << " inverted";
  // The buttons as the viewer has them, or as a chart starts.
  if (R.Chance(0.5)) {
    Chart->GetZoom()->SetMouseButton(TMouseButton::mbRight);
    Chart->SetScrollMouseButton(TMouseButton::mbLeft);
    D << "; zoom right button";
  }
  Chart->GetZoom()->SetKeepAspectRatio(R.Chance(0.3));
  Chart->GetZoom()->SetHistory(R.Chance(0.5));
  Chart->GetZoom()->SetDirection(R.Pick({TZelZoomDirection::tzdBoth, TZelZoomDirection::tzdBoth,
                                         TZelZoomDirection::tzdHorizontal, TZelZoomDirection::tzdVertical}));
  Chart->GetZoom()->SetAnimated(R.Chance(0.15));
  D << "; aspect " << Chart->GetZoom()->GetKeepAspectRatio() << ", history " << Chart->GetZoom()->GetHistory()
    << ", direction " << static_cast<int>(Chart->GetZoom()->GetDirection()) << ", animated "
    << Chart->GetZoom()->GetAnimated();
  C.Description = D.str();
  return C;
}

// One random user step on the chart, checked; what it was goes to Steps.
std::string RandomStep(zeltest::TSeededRandom& R, TZoomBench& B, std::string& Steps) {
  TChart* Chart = B.Chart.get();
  const TRectF Rect = Chart->GetChartRect();
  auto InChart = [&](double Margin) {
    return TPointF(static_cast<float>(R.Uniform(Rect.Left + Margin, Rect.Right - Margin)),
                   static_cast<float>(R.Uniform(Rect.Top + Margin, Rect.Bottom - Margin)));
  };
  const std::vector<TScale> Before = B.Scales();
  const TZelZoomDirection Dir = Chart->GetZoom()->GetDirection();
  std::ostringstream S;
  std::string Fault;
  switch (R.Int(0, 9)) {
    case 0:
    case 1: {  // a box drawn with the mouse, most often towards the lower right
      const TPointF P = InChart(2);
      const float DX = static_cast<float>(R.Uniform(-40, Rect.Right - P.X));
      const float DY = static_cast<float>(R.Uniform(-40, Rect.Bottom - P.Y));
      const TZoomBench::TMapping M = B.Mapping();
      int Zooms = 0;
      Chart->OnZoom = [&](TObject*) { ++Zooms; };
      const TMouseButton Button = Chart->GetZoom()->GetMouseButton();
      B.Step([&] {
        Chart->MouseDown(Button, {}, P.X, P.Y);
        Chart->MouseMove({}, P.X + DX / 2, P.Y + DY / 2);
        Chart->MouseMove({}, P.X + DX, P.Y + DY);
        Chart->MouseUp(Button, {}, P.X + DX, P.Y + DY);
      });
      Chart->OnZoom = nullptr;
      S << "mouse box " << P.X << "," << P.Y << " by " << DX << "," << DY;
      if (Zooms > 0) Fault = BoxZoomFault(B, M, Before);
      break;
    }
    case 2: {  // ZoomRect
      const TPointF P = InChart(0), Q = InChart(0);
      const TZoomBench::TMapping M = B.Mapping();
      B.Step([&] { Chart->ZoomRect(TRectF(P.X, P.Y, Q.X, Q.Y)); });
      S << "ZoomRect " << P.X << "," << P.Y << "," << Q.X << "," << Q.Y;
      Fault = BoxZoomFault(B, M, Before);
      break;
    }
    case 3:
    case 4: {  // ZoomPercent or the wheel
      const std::vector<TShown> Shown = ShownRanges(B);
      if (R.Chance(0.5)) {
        const double P = R.Chance(0.5) ? R.Pick({110.0, 90.0}) : R.Uniform(55, 145);
        B.Step([&] { Chart->ZoomPercent(P); });
        S << "ZoomPercent " << Num(P);
      } else {
        const int Delta = R.Chance(0.5) ? 120 : -120;
        Chart->GetZoom()->SetMouseWheel(TMouseWheelStyle::pmwNormal);
        Chart->GetPanning()->SetMouseWheel(TMouseWheelStyle::pmwNone);
        bool Handled = false;
        B.Step([&] { Chart->MouseWheel({}, Delta, Handled); });
        S << "wheel " << Delta;
      }
      Fault = MiddleFault(B, Shown, Before, Dir);
      break;
    }
    case 5:
    case 6: {  // a pan
      const TPointF P = InChart(2);
      const float DX = static_cast<float>(R.Uniform(-300, 300)), DY = static_cast<float>(R.Uniform(-300, 300));
      const TMouseButton Button = Chart->GetScrollMouseButton();
      B.Step([&] {
        Chart->MouseDown(Button, {}, P.X, P.Y);
        Chart->MouseMove({}, P.X + DX / 3, P.Y + DY / 3);
        Chart->MouseMove({}, P.X + DX, P.Y + DY);
        Chart->MouseUp(Button, {}, P.X + DX, P.Y + DY);
      });
      S << "pan " << P.X << "," << P.Y << " by " << DX << "," << DY;
      break;
    }
    case 7: {  // the wheel scrolling the vertical axes
      Chart->GetPanning()->SetMouseWheel(TMouseWheelStyle::pmwNormal);
      bool Handled = false;
      const int Delta = R.Chance(0.5) ? 120 : -120;
      B.Step([&] { Chart->MouseWheel({}, Delta, Handled); });
      S << "wheel scroll " << Delta;
      break;
    }
    default:
      B.Step([&] { Chart->UndoZoom(); });
      S << "undo";
      break;
  }
  Steps += (Steps.empty() ? "" : ", ") + S.str();
  B.Paint();
  if (Fault.empty()) Fault = B.Failure;
  if (Fault.empty()) Fault = AxesFault(B);
  return Fault;
}

// ---------------------------------------------------------------------------------------------
// The examples that showed each fault

// A chart of 640 x 480 with the series Setup adds, painted; then Act's steps, each checked.
struct TExample {
  const char* Name;
  std::function<void(TZoomBench&)> Setup;
  std::function<std::string(TZoomBench&)> Act;
};

// A box zoom to the chart rectangle's share (L, T) .. (R, B), checked.
std::string BoxZoom(TZoomBench& B, double L, double T, double R, double Bottom) {
  const TRectF C = B.Chart->GetChartRect();
  auto X = [&](double F) { return static_cast<float>(C.Left + F * (C.Right - C.Left)); };
  auto Y = [&](double F) { return static_cast<float>(C.Top + F * (C.Bottom - C.Top)); };
  const TZoomBench::TMapping M = B.Mapping();
  const std::vector<TScale> Before = B.Scales();
  B.Step([&] { B.Chart->ZoomRect(TRectF(X(L), Y(T), X(R), Y(Bottom))); });
  std::string F = BoxZoomFault(B, M, Before);
  B.Paint();
  return F.empty() ? AxesFault(B) : F;
}

std::string Percent(TZoomBench& B, double P) {
  const std::vector<TShown> Shown = ShownRanges(B);
  const std::vector<TScale> Before = B.Scales();
  B.Step([&] { B.Chart->ZoomPercent(P); });
  std::string F = MiddleFault(B, Shown, Before, B.Chart->GetZoom()->GetDirection());
  B.Paint();
  return F.empty() ? AxesFault(B) : F;
}

std::string Pan(TZoomBench& B, float DX, float DY) {
  const TRectF C = B.Chart->GetChartRect();
  const float X = (C.Left + C.Right) / 2, Y = (C.Top + C.Bottom) / 2;
  const TMouseButton Button = B.Chart->GetScrollMouseButton();
  B.Step([&] {
    B.Chart->MouseDown(Button, {}, X, Y);
    B.Chart->MouseMove({}, X + DX, Y + DY);
    B.Chart->MouseUp(Button, {}, X + DX, Y + DY);
  });
  B.Paint();
  return AxesFault(B);
}

std::vector<double> Steps(double From, double To, int N) {
  std::vector<double> V;
  for (int I = 0; I < N; ++I) V.push_back(From + (To - From) * I / (N - 1));
  return V;
}

const TExample Examples[] = {
    {"a series on the left axis and one on the right: each axis keeps its own values",
     [](TZoomBench& B) {
       B.AddSeries(Steps(0, 10, 11), Steps(-0.5, -0.1, 11));
       B.AddSeries(Steps(0, 10, 11), Steps(0.0009, 0.0011, 11))->SetVertAxis(TVertAxis::aRightAxis);
     },
     [](TZoomBench& B) {
       std::string F = BoxZoom(B, 0.2, 0.2, 0.7, 0.8);
       TChartAxis* R = B.Chart->GetRightAxis();
       if (F.empty() && !(R->GetMinimum() > 0.0008 && R->GetMaximum() < 0.0012))
         F = "the right axis shows " + Num(R->GetMinimum()) + " .. " + Num(R->GetMaximum());
       return F;
     }},
    {"dates on the top axis beside numbers on the bottom one",
     [](TZoomBench& B) {
       B.AddSeries(Steps(0, 1e6, 9), Steps(0, 8, 9));
       TPointSeries* S = B.AddSeries(Steps(45000, 45030, 9), Steps(0, 8, 9));
       S->GetXValues()->SetDateTime(true);
       S->SetHorizAxis(THorizAxis::aTopAxis);
     },
     [](TZoomBench& B) {
       std::string F = BoxZoom(B, 0.3, 0.1, 0.6, 0.9);
       TChartAxis* T = B.Chart->GetTopAxis();
       if (F.empty() && !(T->GetMinimum() > 45000 && T->GetMaximum() < 45030))
         F = "the top axis shows " + Num(T->GetMinimum()) + " .. " + Num(T->GetMaximum());
       return F;
     }},
    {"custom axes of two stacked panes",
     [](TZoomBench& B) {
       for (int P = 0; P < 2; ++P) {
         TChartAxis* A = B.Chart->GetCustomAxes()->Add();
         A->SetStartPosition(50.0 * P);
         A->SetEndPosition(50.0 * (P + 1));
         B.AddSeries(Steps(0, 10, 11), P == 0 ? Steps(0, 1, 11) : Steps(1000, 2000, 11))->SetCustomVertAxis(A);
       }
       B.CollectAxes();
     },
     [](TZoomBench& B) { return BoxZoom(B, 0.1, 0.3, 0.9, 0.7); }},
    {"a logarithmic axis zoomed about its middle, in and out",
     [](TZoomBench& B) {
       B.AddSeries(Steps(0, 10, 11), {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 2e6, 3e6, 4e6, 5e6});
       B.Chart->GetLeftAxis()->SetLogarithmic(true);
     },
     [](TZoomBench& B) {
       for (double P : {110.0, 110.0}) {
         if (std::string F = Percent(B, P); !F.empty()) return F;
       }
       // Far out: the ends stay positive, the middle stays.
       for (int I = 0; I < 60; ++I)
         if (std::string F = Percent(B, 90); !F.empty()) return "out " + std::to_string(I) + ": " + F;
       return std::string();
     }},
    {"flat series and a single point near 1e4 .. 1e6, zoomed and panned",
     [](TZoomBench& B) {
       B.AddSeries(Steps(0, 10, 11), std::vector<double>(11, 12345.678));
       B.AddSeries({3e4}, {123456.789})->SetVertAxis(TVertAxis::aRightAxis);
       B.Chart->GetRightAxis()->SetLogarithmic(true);
     },
     [](TZoomBench& B) {
       for (auto Do : {std::function<std::string()>([&] { return BoxZoom(B, 0.2, 0.2, 0.8, 0.8); }),
                       std::function<std::string()>([&] { return Pan(B, 30, 40); }),
                       std::function<std::string()>([&] { return Percent(B, 120); })})
         if (std::string F = Do(); !F.empty()) return F;
       return std::string();
     }},
};

TEST(ZoomProperty, TheExamples) {
  for (const TExample& E : Examples) {
    TZoomBench B(640, 480);
    E.Setup(B);
    B.CollectAxes();
    B.Chart->GetZoom()->SetHistory(true);
    B.Paint();
    std::string F = AxesFault(B);
    if (F.empty()) F = E.Act(B);
    if (F.empty()) {
      // Undo all the way gives back the start.
      while (B.HistoryCount() > 0 || !B.Chart->GetRestoredAxisScales()) B.Step([&] { B.Chart->UndoZoom(); });
      F = B.Failure;
    }
    EXPECT_EQ(F, "") << E.Name;
  }
}

TEST(ZoomProperty, RandomChartsKeepEveryAxisTrue) {
  constexpr std::uint64_t Seed = 0x4020C0DE;
  // ZEL_ZOOM_CASES=n runs n charts; ZEL_ZOOM_CASE=n replays chart n alone.
  const char* Many = std::getenv("ZEL_ZOOM_CASES");
  const int Cases = Many && *Many ? std::max(1, std::atoi(Many)) : 200;
  const char* Only = std::getenv("ZEL_ZOOM_CASE");
  const int First = Only ? std::atoi(Only) : 0, Last = Only ? First : Cases - 1;
  int Failed = 0;
  for (int N = First; N <= Last && Failed < 5; ++N) {
    zeltest::TSeededRandom R(Seed + static_cast<std::uint64_t>(N) * 0x9E3779B97F4A7C15ull);
    TCase C = RandomChart(R);
    std::string Steps, Fault;
    try {
      C.Bench->Paint();
      Fault = AxesFault(*C.Bench);
      for (int I = 0, Count = R.Int(6, 18); I < Count && Fault.empty(); ++I) Fault = RandomStep(R, *C.Bench, Steps);
    } catch (const std::exception& E) {
      Fault = std::string("raised ") + E.what();
    }
    if (!Fault.empty()) {
      ++Failed;
      ADD_FAILURE() << "ZEL_ZOOM_CASE=" << N << " (" << C.Description << "; " << Steps << "): " << Fault;
    }
  }
}

}  // namespace
}  // namespace zel::testing
