// Zooms, pans and undo on random charts in the states a user brings them to
// (support/StateCharts.h), with what a user relies on checked after every step:
// - a box zoom (the mouse's or ZoomRect) shows on each axis the values that lay under the part
//   of the box over the axis' pane, within a pixel (values closer than the axis' least range as
//   that range about their middle: a few units in the last place, a millisecond of dates); an
//   axis left no pixels, or whose pane the box misses, keeps its range;
// - a zoom about the middle (ZoomPercent, the wheel) keeps the middle value of each standard
//   axis and narrows (widens) a range that is not one value by its share: in the logarithm of
//   the values on a logarithmic axis, as far as the doubles reach, up to ends shown as one value;
// - undo (a double click, UndoZoom, a zoom drag up and to the left) gives back exactly the
//   ranges shown before the first change, or before the zoom the history steps back over;
// - every axis' range is finite and ordered, and positive on a logarithmic axis.
//
// One test per family, each run alone with --gtest_filter=ChartStateZoom.<Family>. A failing
// case prints one line that replays it (the first shrunk to its fewest steps); see RunCharts
// for the variables that choose the charts. Families whose fault is still open skip with their
// reason; ZEL_STATE_OPEN=1 runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "support/StateCharts.h"
#include "support/ZoomPanes.h"

namespace zeltest::state {
namespace {

using namespace zel;
using zel::axistest::Num;

// Over charts 0 .. 999 of 8 steps every family passed but "undo" at charts 545 and 946: 3D charts
// whose left axis took one pixel more on their second paint than on their first, so a repaint with
// nothing undone moved the horizontal axes' margins. The family "a repaint moves nothing" holds that
// class; over charts 0 .. 1,199 it still shows at 302, 414 and 605, 3D views with a depth axis and
// custom axes on panes, whose custom axis measures another room for its labels on the first paint
// (ZEL_STATE_CHART=302 build/test/tests/test_chartcontrol --gtest_filter=ChartStateZoom.ARepaintMovesNothing).
// The charts and steps of a run in CI (ZEL_STATE_CHARTS and ZEL_STATE_STEPS run more).
constexpr int Charts = 30;
constexpr int Steps = 8;
// The charts of a run over charts or steps of a family's own (each such run is one more).
constexpr int OwnCharts = 10;

constexpr const char* BoxFamily = "box zoom";
constexpr const char* MiddleFamily = "zoom about the middle";
constexpr const char* UndoFamily = "undo";
constexpr const char* FiniteFamily = "finite";

// An axis' range as shown after a paint, and its settings that undo gives back.
struct TAxisState {
  double Min = 0, Max = 0;
  bool Auto = true, AutoMin = true, AutoMax = true;
  bool operator==(const TAxisState&) const = default;
};
using TState = std::vector<TAxisState>;

TState StateOf(TStateChart& S) {
  TState R;
  for (TChartAxis* A : S.Axes())
    R.push_back({A->IMinimum, A->IMaximum, A->GetAutomatic(), A->GetAutomaticMinimum(),
                 A->GetAutomaticMaximum()});
  return R;
}

String StateText(const TAxisState& A) {
  return Num(A.Min) + " .. " + Num(A.Max) +
         (A.Auto      ? " automatic"
          : A.AutoMin ? " automatic minimum"
          : A.AutoMax ? " automatic maximum"
                      : "");
}

constexpr double Largest = std::numeric_limits<double>::max();
constexpr double Smallest = std::numeric_limits<double>::min();

// Whether a range reaches the end of the doubles (its rounding apart).
bool AtTheEnd(TChartAxis* A) {
  auto Far = [](double V) { return Largest - std::fabs(V) <= UlpsTolerance(Largest); };
  return Far(A->IMinimum) || Far(A->IMaximum) ||
         (A->GetLogarithmic() && A->IMinimum <= Smallest * (1 + 1e-9));
}

// Whether ends Lo and Hi lie closer than the least range an axis shows: a few units in the last
// place apart, and on a date-time axis less than a millisecond apart (its labels name whole
// milliseconds). Ends further apart are shown as they are.
bool OneValue(TChartAxis* A, double Lo, double Hi) {
  return SameWithinUlps(Lo, Hi) || (A->IsDateTime() && std::fabs(Hi - Lo) < DateTimeStep[dsMillisecond]);
}

// Half the range an axis shows ends closer than its least range as, about their middle At: a
// millisecond on a date-time axis (units in the last place where those are coarser), else the
// span equal ends take.
double LeastHalf(TChartAxis* A, double At) {
  return A->IsDateTime() ? std::max(DateTimeStep[dsMillisecond] / 2, UlpsTolerance(At)) : EqualEndsHalfSpan(At);
}

// Where a value lies along an axis: its logarithm on a logarithmic axis.
double Along(TChartAxis* A, double V) { return A->GetLogarithmic() ? std::log(V) : V; }

class TZoomCheck : public TStateCheck {
 public:
  void Before(TStateChart& S, const TStep&) override {
    FBefore = StateOf(S);
    FBeforeShown.clear();
    for (TChartAxis* A : S.Axes()) FBeforeShown.push_back({A->IStartPos, A->IEndPos});
    FBoxes.clear();
    FBoxSeen = false;
    FHistoryBefore = HistoryCount(S);
    FUndosBefore = S.Chart()->Undos;
  }

  // The values under each edge of the box the chart zooms to on each axis that shows data: those
  // of the pixels either side of the edge, by the axis' own scale before the zoom.
  void Box(TStateChart& S, const TRect& Box) override {
    FBoxSeen = true;
    FBox = Box;
    FBoxes.clear();
    for (std::size_t I = 0; I < S.Axes().size(); ++I) {
      TChartAxis* A = S.Axes()[I];
      TEdges E;
      if (S.Used(I) && !A->IsDepthAxis() && A->IAxisSize <= 0) {
        // No pixels: nothing of it lies under a box, and its settings stay.
        E.Keep = true;
        E.Kept = {A->GetMinimum(), A->GetMaximum(), A->GetAutomatic(), A->GetAutomaticMinimum(),
                  A->GetAutomaticMaximum()};
      } else if (S.Used(I) && !A->IsDepthAxis()) {
        const bool H = A->GetHorizontal();
        std::int32_t Edges[] = {H ? Box.Left : Box.Top, H ? Box.Right : Box.Bottom};
        if (!zeltest::OverPane(S.Chart(), A, Edges[0], Edges[1])) {
          // The box lies beyond the axis' pane: nothing of the pane is under it.
          E.Keep = true;
          E.Kept = {A->GetMinimum(), A->GetMaximum(), A->GetAutomatic(), A->GetAutomaticMinimum(),
                    A->GetAutomaticMaximum()};
          FBoxes.push_back(E);
          continue;
        }
        for (int K = 0; K < 2; ++K) {
          const double V1 = A->CalcPosPoint(Edges[K] - 1), V2 = A->CalcPosPoint(Edges[K] + 1);
          E.Lo[K] = std::min(V1, V2);
          E.Hi[K] = std::max(V1, V2);
          E.At[K] = A->CalcPosPoint(Edges[K]);
        }
        E.Set = true;
      }
      FBoxes.push_back(E);
    }
  }

  void After(TStateChart& S, int, const TStep* Done, std::vector<TFound>& Found) override {
    TObservedChart* C = S.Chart();
    const TState Now = StateOf(S);

    // Finite and ordered, every axis.
    for (std::size_t I = 0; I < S.Axes().size(); ++I) {
      TChartAxis* A = S.Axes()[I];
      const double Values[] = {A->IMinimum, A->IMaximum, A->GetMinimum(), A->GetMaximum()};
      const bool Finite = std::all_of(std::begin(Values), std::end(Values),
                                      [](double V) { return std::isfinite(V); });
      // (A logarithmic axis over positive data shows positive values.)
      const bool Positive = !A->GetLogarithmic() || !S.Used(I) || A->IMinimum > 0;
      if (!Finite || !Positive || !(A->IMinimum <= A->IMaximum) ||
          !(A->GetMinimum() <= A->GetMaximum())) {
        Found.push_back({FiniteFamily, Name(S, I) + " shows " + Num(A->IMinimum) + " .. " +
                                           Num(A->IMaximum) + " (set " + Num(A->GetMinimum()) +
                                           " .. " + Num(A->GetMaximum()) + ")"});
        break;
      }
    }
    if (!Done) return;

    // What undo gives back: the state before the first change, or the history's snapshots.
    if (C->Undos != FUndosBefore) {
      TState Expected = FBefore;
      const bool History = C->GetZoom()->GetHistory();
      if (History && FStack.size() > 1) {
        FStack.pop_back();
        Expected = FStack.back();
      } else {
        if (History && FStack.size() == 1) FStack.pop_back();
        if (!FRestored) Expected = FSaved;
        FRestored = true;
      }
      for (std::size_t I = 0; I < Now.size(); ++I)
        if (!(Now[I] == Expected[I])) {
          Found.push_back({UndoFamily, Name(S, I) + " shows " + StateText(Now[I]) + " after " +
                                           Done->Text() + ", where it showed " +
                                           StateText(Expected[I])});
          break;
        }
    } else {
      // The chart saves its scales at the first change after an undo.
      if (FRestored && !C->GetRestoredAxisScales()) {
        FSaved = FBefore;
        FRestored = false;
      }
      if (HistoryCount(S) > FHistoryBefore) FStack.push_back(Now);
    }

    // A box zoom: each axis that shows data shows what lay under the box.
    if (FBoxSeen) {
      for (std::size_t I = 0; I < S.Axes().size(); ++I) {
        const TEdges& E = FBoxes[I];
        TChartAxis* A = S.Axes()[I];
        const TAxisState Set{A->GetMinimum(), A->GetMaximum(), A->GetAutomatic(),
                             A->GetAutomaticMinimum(), A->GetAutomaticMaximum()};
        if (E.Keep && !(Set == E.Kept)) {
          Found.push_back({BoxFamily, Name(S, I) + " is set to " + StateText(Set) +
                                          " after a box zoom, where it had no pixels or its pane "
                                          "lay beyond the box, and was set to " + StateText(E.Kept)});
          break;
        }
        if (!E.Set) continue;
        auto Within = [&E](double V, int K) {
          const double Slack = 1e-12 * std::max(std::fabs(E.Lo[K]), std::fabs(E.Hi[K]));
          return V >= E.Lo[K] - Slack && V <= E.Hi[K] + Slack;
        };
        bool Shown = (Within(A->IMinimum, 0) && Within(A->IMaximum, 1)) ||
                     (Within(A->IMinimum, 1) && Within(A->IMaximum, 0));
        if (!Shown && OneValue(A, E.At[0], E.At[1])) {
          // Less than the least range lay under the box: the axis shows the least range about
          // its middle and no more, or as far as the doubles reach.
          // (The middle of the logarithms on a logarithmic axis.)
          const double Lo = std::min(E.At[0], E.At[1]), Hi = std::max(E.At[0], E.At[1]);
          const double Value = Along(A, Lo) / 2 + Along(A, Hi) / 2;
          const double Middle = Along(A, A->IMinimum) / 2 + Along(A, A->IMaximum) / 2;
          const double Rounding =
              UlpsTolerance(Value) + (A->GetLogarithmic() ? UlpsTolerance(1) : 0);
          const double At = Lo / 2 + Hi / 2;
          const double Half = LeastHalf(A, At);
          const bool Least = A->GetMaximum() - A->GetMinimum() <= 2 * Half * (1 + 1e-6) + UlpsTolerance(At);
          Shown = (AtTheEnd(A) || (std::fabs(Middle - Value) <= Rounding && Least)) && A->IMinimum <= Lo &&
                  Hi <= A->IMaximum;
        }
        if (!Shown) {
          const double Lo = std::min(E.At[0], E.At[1]), Hi = std::max(E.At[0], E.At[1]);
          Found.push_back(
              {BoxFamily, Name(S, I) + " shows " + Num(A->IMinimum) + " .. " + Num(A->IMaximum) +
                              " after a box over pixels " + std::to_string(FBox.Left) + "," +
                              std::to_string(FBox.Top) + " .. " + std::to_string(FBox.Right) + "," +
                              std::to_string(FBox.Bottom) + ", under which lay " + Num(Lo) +
                              " .. " + Num(Hi)});
          break;
        }
      }
    }

    // A zoom about the middle: the standard axes that show data keep their middle, and their
    // range changes by the share.
    if (Done->Kind == TStepKind::Percent || Done->Kind == TStepKind::Wheel) {
      const double Percent = Done->Kind == TStepKind::Percent ? Done->A : Done->A > 0 ? 110 : 90;
      const double Share = 1 - 2 * (Percent - 100) / 100;
      for (std::size_t I = 0; I < 4 && I < S.Axes().size(); ++I) {
        TChartAxis* A = S.Axes()[I];
        if (!S.Used(I)) continue;
        const TAxisState& Was = FBefore[I];
        if (A->GetLogarithmic() && !(Was.Min > 0)) continue;  // (nothing shown in logarithms)
        const double A0 = Along(A, Was.Min), A1 = Along(A, Was.Max);
        const double B0 = Along(A, A->IMinimum), B1 = Along(A, A->IMaximum);
        // Half a pixel of the range before or after, whichever is wider, is what a reader sees.
        const double Pixels = std::max(1, std::abs(FBeforeShown[I].second - FBeforeShown[I].first));
        const double Pixel = std::max(A1 / 2 - A0 / 2, B1 / 2 - B0 / 2) * 2 / Pixels;
        const double MidWas = A0 / 2 + A1 / 2, MidNow = B0 / 2 + B1 / 2;
        const double SpanWas = A1 / 2 - A0 / 2, SpanNow = B1 / 2 - B0 / 2;
        // New ends are doubles: each lies within half a unit in the last place of where the
        // share puts it (its logarithm within that share of the value, and its own rounding).
        const double Rounding =
            UlpsTolerance(std::max({std::fabs(A0), std::fabs(A1), std::fabs(B0), std::fabs(B1)})) +
            (A->GetLogarithmic() ? UlpsTolerance(1) : 0);
        // A range widened past the doubles widens as far as they reach; one narrowed to ends
        // the axis cannot tell apart shows them as one value, widened as equal ends are.
        const bool AtEnd = AtTheEnd(A);
        const double Expected = SpanWas * Share;
        auto Value = [A](double At) { return A->GetLogarithmic() ? std::exp(At) : At; };
        const bool Widened = OneValue(A, Value(MidWas - Expected), Value(MidWas + Expected));
        // (A range that widens against the end of the doubles stops there: its middle moves in.)
        const bool HeldAtTheEnd = AtEnd && B0 <= A0 && A1 <= B1;
        String Wrong;
        if (!HeldAtTheEnd && !(std::fabs(MidNow - MidWas) <= 0.5 * Pixel + 1e-12 * std::fabs(MidWas)))
          Wrong = "its middle moved from " + Num(A->GetLogarithmic() ? std::exp(MidWas) : MidWas) +
                  " to " + Num(A->GetLogarithmic() ? std::exp(MidNow) : MidNow);
        else if (SpanWas > 0 && !(AtEnd && SpanNow < Expected) && !(Widened && SpanNow > Expected) &&
                 !(std::fabs(SpanNow - Expected) <= 1e-6 * SpanWas + Rounding))
          Wrong = "its range changed by " + Num(SpanNow / SpanWas) + " where " + Num(Percent) +
                  " percent gives " + Num(Share);
        if (!Wrong.empty()) {
          Found.push_back({MiddleFamily, Name(S, I) + " shows " + Num(A->IMinimum) + " .. " +
                                             Num(A->IMaximum) + " after " + Done->Text() +
                                             " from " + Num(Was.Min) + " .. " + Num(Was.Max) +
                                             ": " + Wrong});
          break;
        }
      }
    }
  }

 private:
  struct TEdges {
    bool Set = false, Keep = false;
    double Lo[2] = {0, 0}, Hi[2] = {0, 0}, At[2] = {0, 0};
    TAxisState Kept;
  };
  static String Name(TStateChart& S, std::size_t I) {
    return "axis " + std::to_string(I) + " (" + S.Spec().Axes[I].Describe() + ")";
  }
  static int HistoryCount(TStateChart& S) {
    TObjectList<TObject>* H = S.Chart()->GetZoom()->ExistingAxesHistory();
    return H ? H->GetCount() : 0;
  }

  TState FBefore, FSaved;
  std::vector<std::pair<std::int32_t, std::int32_t>> FBeforeShown;
  std::vector<TState> FStack;
  bool FRestored = true;
  int FHistoryBefore = 0, FUndosBefore = 0;
  std::vector<TEdges> FBoxes;
  TRect FBox;
  bool FBoxSeen = false;
};

// Families whose faults are still open: each skips with what is wrong and a line replaying it.
// None is open now (a family of no name matches none).
constexpr TOpenFamily Open[] = {{"", "no family is open"}};

void CheckFamily(const String& Family) {
  CheckStateFamily<TZoomCheck>(Family, Open, Charts, Steps, "build/test/tests/test_chartcontrol");
}

// The same checks over boxes anywhere (MakePaneSteps): across stacked panes, the chart's whole
// height, past its edges and beyond a pane.
class TPaneZoomCheck : public TZoomCheck {};

// Charts whose axes have one end set by the program and the other automatic (AutomaticMinimum
// apart from AutomaticMaximum), each axis' choice from a stream of its own: undo gives back both
// flags and the set end.
class TEndsApartCheck : public TZoomCheck {};

void SetEndsApart(TChartSpec& C) {
  TSeededRandom R(C.Seed ^ 0xE4D5ull ^ (static_cast<std::uint64_t>(C.Index) + 1) * 0xBF58476D1CE4E5B9ull);
  for (TAxisSpec& A : C.Axes) {
    const double K = R.Uniform(), T = R.Uniform(-0.5, 0.5);
    // A set end about the data's own, a share of their span (their ratio) beyond or inside it.
    auto Near = [&](double End) {
      if (A.Log()) return End * std::pow(A.Hi / A.Lo, T);
      const double Span = A.Hi != A.Lo ? A.Hi - A.Lo : std::max(1.0, std::fabs(A.Lo));
      return End + T * Span;
    };
    if (K < 0.35) {
      A.Fixed = TAxisSpec::TFixed::Minimum;
      A.FixedMin = Near(A.Lo);
    } else if (K < 0.7) {
      A.Fixed = TAxisSpec::TFixed::Maximum;
      A.FixedMax = Near(A.Hi);
    }
    if (!std::isfinite(A.FixedMin) || !std::isfinite(A.FixedMax) || (A.Log() && !(A.FixedMin >= 0)))
      A.Fixed = TAxisSpec::TFixed::None;
  }
}

// Charts whose data on each axis span a few units in the last place to a millionth of their
// middle (numbers of any sign and magnitude, dates, logarithmic values), each axis' from a stream
// of its own: box zooms go into the last digits a double holds.
class TLastDigitsCheck : public TZoomCheck {};

void SetDataInTheLastDigits(TChartSpec& C) {
  TSeededRandom R(C.Seed ^ 0x1A57ull ^ (static_cast<std::uint64_t>(C.Index) + 1) * 0xD6E8FEB86659FD93ull);
  for (TAxisSpec& A : C.Axes) {
    double Middle;
    if (A.Scale == TScale::DateTime)
      Middle = R.Uniform(zel::EncodeDate(1970, 1, 1), zel::EncodeDate(2060, 1, 1));
    else
      Middle = (A.Log() || R.Chance(0.5) ? 1 : -1) * std::pow(10.0, R.Uniform(-12, 12)) * R.Uniform(1, 10);
    const double Ulps = std::pow(10.0, R.Uniform(0.3, 10));
    const double Span = std::min(Ulps * UlpsTolerance(Middle) / ZelSameUlps, 1e-6 * std::fabs(Middle));
    A.Lo = Middle - Span / 2;
    A.Hi = Middle + Span / 2;
  }
}

// A paint lays the chart out from its state alone: painted again with nothing changed, every
// axis shows the same range at the same place, and the plot keeps its rectangle.
constexpr const char* RepaintFamily = "a repaint moves nothing";

class TRepaintCheck : public TStateCheck {
 public:
  void After(TStateChart& S, int, const TStep*, std::vector<TFound>& Found) override {
    const TState Was = StateOf(S);
    const TRectF Rect = S.Chart()->GetChartRect();
    std::vector<std::array<std::int32_t, 3>> Places;
    for (TChartAxis* A : S.Axes()) Places.push_back({A->IStartPos, A->IEndPos, A->GetPosAxis()});
    S.Paint();
    const TState Now = StateOf(S);
    const TRectF After = S.Chart()->GetChartRect();
    if (!(After == Rect)) {
      Found.push_back({RepaintFamily, "the plot moved from " + Num(Rect.Left) + ", " + Num(Rect.Top) + ", " +
                                          Num(Rect.Right) + ", " + Num(Rect.Bottom) + " to " + Num(After.Left) +
                                          ", " + Num(After.Top) + ", " + Num(After.Right) + ", " +
                                          Num(After.Bottom)});
      return;
    }
    for (std::size_t I = 0; I < Now.size() && I < Was.size(); ++I) {
      TChartAxis* A = S.Axes()[I];
      const std::array<std::int32_t, 3> Place{A->IStartPos, A->IEndPos, A->GetPosAxis()};
      if (Now[I] == Was[I] && Place == Places[I]) continue;
      Found.push_back({RepaintFamily, "axis " + std::to_string(I) + " (" + S.Spec().Axes[I].Describe() + ") shows " + StateText(Now[I]) + " from pixel " +
                                          std::to_string(Place[0]) + " to " + std::to_string(Place[1]) +
                                          " on a second paint, where the first showed " + StateText(Was[I]) +
                                          " from " + std::to_string(Places[I][0]) + " to " +
                                          std::to_string(Places[I][1])});
      return;
    }
  }
};

TEST(ChartStateZoom, ARepaintMovesNothing) {
  CheckStateFamily<TRepaintCheck>(RepaintFamily, Open, Charts, Steps, "build/test/tests/test_chartcontrol");
}

TEST(ChartStateZoom, BoxZoomShowsTheValuesUnderTheBox) { CheckFamily(BoxFamily); }
TEST(ChartStateZoom, BoxIntoTheLastDigitsShowsWhatLayUnderIt) {
  CheckStateFamily<TLastDigitsCheck>(BoxFamily, Open, OwnCharts, Steps, "build/test/tests/test_chartcontrol",
                                     TRunKind{MakeSteps, SetDataInTheLastDigits});
}
TEST(ChartStateZoom, BoxAnywhereGivesEachPaneItsPart) {
  CheckStateFamily<TPaneZoomCheck>(BoxFamily, Open, OwnCharts, Steps, "build/test/tests/test_chartcontrol",
                                   TRunKind{MakePaneSteps, {}});
}
TEST(ChartStateZoom, ZoomAboutTheMiddleKeepsTheMiddle) { CheckFamily(MiddleFamily); }
TEST(ChartStateZoom, UndoGivesTheRangesBackExactly) { CheckFamily(UndoFamily); }
TEST(ChartStateZoom, UndoGivesBackEndsSetApart) {
  CheckStateFamily<TEndsApartCheck>(UndoFamily, Open, OwnCharts, Steps, "build/test/tests/test_chartcontrol",
                                    TRunKind{MakeSteps, SetEndsApart});
}
TEST(ChartStateZoom, RangesStayFiniteAndOrdered) { CheckFamily(FiniteFamily); }

}  // namespace
}  // namespace zeltest::state
