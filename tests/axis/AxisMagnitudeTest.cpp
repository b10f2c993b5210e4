// Axes over data of any magnitude and any span, down to ends a few units in the last place
// apart: the ends are kept (ends that are one value get a span around it), the data spread over
// the axis, and the labels drawn name distinct values inside it. A property test over random
// ranges from a fixed seed, and the ranges once reported as a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/RecordingCanvas.h"
#include "platform/SysUtils.h"
#include "support/ChartRoundTrip.h"
#include "support/DrawnText.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"
#include "zelgraph/series/FastLine.h"

namespace zel::testing {
namespace {

constexpr TAlphaColor LabelColor = 0xFF000011;
constexpr int Width = 480, Height = 360;

// One axis to draw: its ends (automatic from a line over Lo .. Hi, or set), linear or
// logarithmic, bottom or left.
struct TAxisCase {
  double Lo = 0, Hi = 0;
  bool SetEnds = false;
  bool Logarithmic = false;
  bool Bottom = true;

  String Describe() const {
    std::ostringstream S;
    S.precision(17);
    S << "{" << Lo << ", " << Hi << ", " << (SetEnds ? "set" : "automatic") << ", "
      << (Logarithmic ? "logarithmic" : "linear") << ", " << (Bottom ? "bottom" : "left") << "}";
    return S.str();
  }
};

// What a drawn axis shows.
struct TDrawnAxis {
  TChartAxis* Axis = nullptr;
  TChartSeries* Series = nullptr;
  std::vector<zeltest::TDrawnText> Labels;  // in order along the axis
};

class AxisMagnitude : public ::testing::Test {
 public:
  // A fresh chart with a fast line of 21 points from Lo to Hi along the case's axis, painted.
  TDrawnAxis Draw(const TAxisCase& C) {
    Canvas.reset();
    Made = ChartOnForm("Chart1", Width, Height);
    TChart* Chart = Made.Chart;
    Chart->SetView3D(false);
    Chart->GetLegend()->SetVisible(false);
    Chart->SetBufferedDisplay(false);  // (drawn on the recording canvas itself)
    auto* S = Create<TFastLineSeries>(Chart);
    S->SetParentChart(Chart);
    constexpr int Last = 20;
    for (int I = 0; I <= Last; ++I) {
      // The ends exactly, values between them in order.
      const double V = I == 0 ? C.Lo : I == Last ? C.Hi : C.Lo + (C.Hi - C.Lo) * (I / double(Last));
      if (C.Bottom)
        S->AddXY(V, I);
      else
        S->AddXY(I, V);
    }
    TDrawnAxis D;
    D.Series = S;
    D.Axis = C.Bottom ? Chart->GetBottomAxis() : Chart->GetLeftAxis();
    D.Axis->GetLabelsFont()->SetColor(LabelColor);
    if (C.SetEnds) D.Axis->SetMinMax(C.Lo, C.Hi);
    if (C.Logarithmic) D.Axis->SetLogarithmic(true);
    Canvas = std::make_unique<TRecordingCanvas>(Width, Height);
    Chart->Draw(Canvas.get(), TRectF(0, 0, Width, Height));
    D.Labels = zeltest::DrawnTexts(*Canvas, LabelColor);
    const bool H = C.Bottom;
    std::sort(D.Labels.begin(), D.Labels.end(), [H](const zeltest::TDrawnText& P, const zeltest::TDrawnText& Q) {
      return H ? P.Box.Left < Q.Box.Left : P.Box.Top > Q.Box.Top;
    });
    return D;
  }

  TChartOnForm Made;
  std::unique_ptr<TRecordingCanvas> Canvas;
};

String Listed(const std::vector<zeltest::TDrawnText>& T) {
  String R;
  for (const zeltest::TDrawnText& D : T) R += D.Text + " | ";
  return R;
}

// A label's text read back as a number ("" when it is not one).
bool ReadLabel(String Text, double& Value) {
  Text.erase(std::remove(Text.begin(), Text.end(), ','), Text.end());
  return TryStrToFloat(Text, Value);
}

// The value of the last digit a number's text shows ("4,784,441.302": 0.001, "6.81E-143": 1e-145).
double LastDigit(const String& Text) {
  const std::size_t E = Text.find_first_of("Ee");
  const String Mantissa = Text.substr(0, E);
  const std::size_t Point = Mantissa.find('.');
  const int Decimals = Point == String::npos ? 0 : static_cast<int>(Mantissa.size() - Point - 1);
  const int Exponent = E == String::npos ? 0 : std::atoi(Text.c_str() + E + 1);
  return std::pow(10.0, Exponent - Decimals);
}

// What is wrong with the drawn axis of case C (empty when nothing is).
String Fault(const TAxisCase& C, const TDrawnAxis& D) {
  TChartAxis* A = D.Axis;
  std::ostringstream Out;
  Out.precision(17);
  // (Ends a few units in the last place apart are one value.)
  const bool Equal = SameWithinUlps(C.Lo, C.Hi);
  // The ends.
  if (C.SetEnds && Equal) {
    // A span around the value, of EqualEndsHalfSpan each way, on the value's side of zero.
    const double Half = EqualEndsHalfSpan(std::midpoint(C.Lo, C.Hi));
    const double Min = A->GetMinimum(), Max = A->GetMaximum();
    const bool Around = Min <= C.Lo && Max >= C.Hi && (Max - Min) * 0.5 <= Half + UlpsTolerance(C.Hi);
    const bool Sign = !(C.Lo >= 0 && C.Hi > 0 && Min < 0) && !(C.Hi <= 0 && C.Lo < 0 && Max > 0);
    if (!Around || !Sign || SameWithinUlps(Min, Max))
      Out << "ends " << Min << " .. " << Max << " given to " << C.Lo << " .. " << C.Hi << "; ";
  } else if (C.SetEnds) {
    if (A->GetMinimum() != C.Lo || A->GetMaximum() != C.Hi)
      Out << "ends " << A->GetMinimum() << " .. " << A->GetMaximum() << " set as " << C.Lo << " .. " << C.Hi
          << "; ";
  } else if (A->GetMinimum() != C.Lo || A->GetMaximum() != C.Hi) {
    Out << "automatic ends " << A->GetMinimum() << " .. " << A->GetMaximum() << "; ";
  }
  const std::int32_t Lo = std::min(A->IStartPos, A->IEndPos), Hi = std::max(A->IStartPos, A->IEndPos);
  const std::int32_t MinEnd = C.Bottom ? A->IStartPos : A->IEndPos, MaxEnd = C.Bottom ? A->IEndPos : A->IStartPos;
  auto Pixel = [&](std::int32_t I) { return C.Bottom ? D.Series->CalcXPos(I) : D.Series->CalcYPos(I); };
  const std::int32_t First = Pixel(0), Last = Pixel(D.Series->Count() - 1);
  if (Equal && !C.SetEnds) {
    // One value with automatic ends: a range of none, drawn in the middle.
    if (!A->IRangeZero) Out << "equal automatic ends make a range; ";
    if (First != A->ICenterPos) Out << "the value drawn at " << First << ", not the centre " << A->ICenterPos << "; ";
  } else {
    // The data spread over the axis: the first and last points near their ends (a series may keep
    // a few pixels free) and apart. (Equal ends set lie in the middle of the span given them.)
    constexpr int Near = 4;
    const int FirstGap = std::abs(First - MinEnd), LastGap = std::abs(Last - MaxEnd);
    if (Equal) {
      if (std::min(First, Last) < Lo || std::max(First, Last) > Hi)
        Out << "the value drawn at " << First << " .. " << Last << ", off the axis; ";
    } else if (First == Last || FirstGap > Near || LastGap > Near) {
      Out << "data drawn at " << First << " .. " << Last << " on an axis over " << MinEnd << " .. " << MaxEnd
          << "; ";
    }
  }
  // One value with automatic ends: one label at most (written in the axis' own format).
  if (Equal && !C.SetEnds) {
    if (D.Labels.size() > 1) Out << D.Labels.size() << " labels on one value; ";
    const String R = Out.str();
    return R.empty() ? R : R + "labels: " + Listed(D.Labels);
  }
  // The labels: distinct texts, of values inside the axis' ends, drawn inside the axis.
  for (std::size_t I = 0; I < D.Labels.size(); ++I) {
    const zeltest::TDrawnText& L = D.Labels[I];
    if (I > 0 && L.Text == D.Labels[I - 1].Text) Out << "two labels read \"" << L.Text << "\"; ";
    double V = 0;
    if (!ReadLabel(L.Text, V)) {
      Out << "label \"" << L.Text << "\" is no number; ";
      continue;
    }
    // Within half a step of the range, as far as the text's digits tell (a label that reads 0
    // tells nothing else: 0 is in the range).
    const double Slack = std::fabs(A->IMaximum - A->IMinimum) * 0.5 + (V == 0 ? 0 : 0.5 * LastDigit(L.Text));
    if (!(V >= A->IMinimum - Slack && V <= A->IMaximum + Slack))
      Out << "label \"" << L.Text << "\" outside " << A->IMinimum << " .. " << A->IMaximum << "; ";
    const float Middle = C.Bottom ? (L.Box.Left + L.Box.Right) / 2 : (L.Box.Top + L.Box.Bottom) / 2;
    if (Middle < Lo - 1 || Middle > Hi + 1) Out << "label \"" << L.Text << "\" drawn off the axis; ";
  }
  // Small values label as values at 1 do: at least two labels on a range of a few digits.
  // (Their sample labels measure as "0", so that the step is not widened by a measure either;
  // label steps are normal numbers, so that ranges among the subnormals may show one label.)
  const double Magnitude = std::max(std::fabs(A->IMinimum), std::fabs(A->IMaximum));
  const double Range = std::fabs(A->IMaximum - A->IMinimum);
  if (!C.Logarithmic && Magnitude < 1e-4 && Range >= 1e-3 * Magnitude && Range >= 1e-300 && D.Labels.size() < 2)
    Out << D.Labels.size() << " label(s) on a range of small values; ";
  const String R = Out.str();
  return R.empty() ? R : R + "labels: " + Listed(D.Labels);
}

// Random ranges from a fixed generator, with distributions written here so that the seed gives
// the same cases with every standard library.
class TRanges {
 public:
  explicit TRanges(std::uint64_t Seed) : FGen(Seed) {}

  // Ends at a magnitude from 1e-300 to 1e300: equal, a few units in the last place apart, apart
  // by a share of the magnitude down to 1e-15 of it, or from zero; negative or across zero on
  // linear axes.
  TAxisCase Next() {
    TAxisCase C;
    const double Magnitude = (1 + 9 * Unit()) * std::pow(10.0, Between(-300, 300));
    C.Lo = C.Hi = Magnitude;
    const int Kind = Between(0, 9);
    if (Kind <= 2) {
      // (More than SameWithinUlps takes as one value.)
      for (int K = Between(10, 64); K > 0; --K) C.Hi = std::nextafter(C.Hi, INFINITY);
    } else if (Kind <= 7) {
      C.Hi = Magnitude * (1 + std::pow(10.0, -15 * Unit()));
    } else if (Kind == 8) {
      C.Lo = 0;
    }
    C.Logarithmic = Between(0, 2) == 0;
    if (!C.Logarithmic) {
      const int Sign = Between(0, 3);
      if (Sign == 1) {
        const double Lo = C.Lo;
        C.Lo = -C.Hi;
        C.Hi = -Lo;
      } else if (Sign == 2 && C.Lo != C.Hi) {
        C.Lo = -C.Hi * Unit();
      }
    }
    C.SetEnds = Between(0, 1) == 1;
    C.Bottom = Between(0, 1) == 1;
    return C;
  }

  // Ends anywhere in -DBL_MAX .. DBL_MAX, the extremes and the subnormals among them.
  TAxisCase NextExtreme() {
    constexpr double Max = std::numeric_limits<double>::max(), Min = std::numeric_limits<double>::min();
    constexpr double Sub = std::numeric_limits<double>::denorm_min();
    auto End = [&] {
      const double Fixed[] = {Max, Max / 2, Min, Sub, 3 * Sub, 0, 1};
      const double V = Between(0, 1) == 0 ? Fixed[Between(0, 6)]
                                          : (1 + 9 * Unit()) * std::pow(10.0, Between(-323, 307));
      return Between(0, 1) == 0 ? -V : V;
    };
    TAxisCase C;
    C.Lo = End();
    C.Hi = Between(0, 4) == 0 ? C.Lo : End();
    if (C.Lo > C.Hi) std::swap(C.Lo, C.Hi);
    // (Equal ends at 0 set get a span across zero, which no logarithmic scale takes.)
    C.Logarithmic = C.Lo >= 0 && C.Hi > 0 && Between(0, 1) == 0;
    C.SetEnds = Between(0, 1) == 1;
    C.Bottom = Between(0, 1) == 1;
    return C;
  }

 private:
  // 0 .. 1, 53 random bits.
  double Unit() { return static_cast<double>(FGen() >> 11) * 0x1p-53; }
  int Between(int Lo, int Hi) { return Lo + static_cast<int>(FGen() % static_cast<std::uint64_t>(Hi - Lo + 1)); }
  std::mt19937_64 FGen;
};

// Draws the case and tells what is wrong with it, or what it raised.
template <class TFixture>
String Check(TFixture& F, const TAxisCase& C) {
  try {
    return Fault(C, F.Draw(C));
  } catch (const std::exception& E) {
    return String("raised: ") + E.what();
  }
}

// A logarithmic axis over positive ends a decade or more apart has as many ticks as the same
// range at about 1 (its values are powers, or multiples of the decade's tenth: none depends on a
// text's size). A narrower one may be labelled as a linear axis of its span is, at a step its
// texts' sizes choose, and texts at 1e78 or 1e11 (an exponent, thousands separators) are wider
// than the same digits at 1.
template <class TFixture>
String LogTicksAsAtOne(TFixture& F, const TAxisCase& C) {
  if (!C.Logarithmic || !(C.Lo > 0) || SameWithinUlps(C.Lo, C.Hi) || C.Hi < 10 * C.Lo) return String();
  TAxisCase AtOne = C;
  const double Scale = std::pow(10.0, -std::floor(std::log10(C.Hi)));
  AtOne.Lo *= Scale;
  AtOne.Hi *= Scale;
  const std::size_t Ticks = F.Draw(C).Axis->Tick.size();
  const std::size_t TicksAtOne = F.Draw(AtOne).Axis->Tick.size();
  if (Ticks == TicksAtOne) return String();
  return std::to_string(Ticks) + " ticks, " + std::to_string(TicksAtOne) + " over " + AtOne.Describe();
}

TEST_F(AxisMagnitude, AnyMagnitudeAndSpanDrawsAndLabelsAsAtOne) {
  TRanges Ranges(20240611);
  int Failed = 0;
  for (int N = 0; N < 500 && Failed < 5; ++N) {
    const TAxisCase C = Ranges.Next();
    String Problem = Check(*this, C);
    if (Problem.empty()) Problem = LogTicksAsAtOne(*this, C);
    if (!Problem.empty()) {
      ++Failed;
      ADD_FAILURE() << "case " << N << " " << C.Describe() << ": " << Problem;
    }
  }
}

TEST_F(AxisMagnitude, AnyRangeOfDoublesDrawsWithoutFault) {
  TRanges Ranges(7);
  int Failed = 0;
  for (int N = 0; N < 400 && Failed < 5; ++N) {
    const TAxisCase C = Ranges.NextExtreme();
    if (const String Problem = Check(*this, C); !Problem.empty()) {
      ++Failed;
      ADD_FAILURE() << "case " << N << " " << C.Describe() << ": " << Problem;
    }
  }
}

TEST_F(AxisMagnitude, RangesOnceCollapsedOrReplaced) {
  const TAxisCase Cases[] = {
      // a line small in every value: drawn as one vertical line under the label "0"
      {-6.99e-25, -6.03e-25, false, false, true},
      {-6.99e-25, -6.03e-25, false, false, false},
      // set ends replaced by -1e-10 .. 1e-10
      {-6.26e-149, 5.77e-149, true, false, true},
      // positive ends that a logarithmic scale refused
      {4.75e-286, 7.13e-285, true, true, false},
      {0, 5.6e-13, true, true, true},
      {1e-13, 5.6e-13, true, true, true},
      // equal ends at 1e-300 and at 1e20, set: a span of their own size
      {1e-300, 1e-300, true, false, true},
      {1e-300, 1e-300, true, true, true},
      {1e20, 1e20, true, false, false},
  };
  for (const TAxisCase& C : Cases) EXPECT_EQ(Check(*this, C), "") << C.Describe();
}

}  // namespace
}  // namespace zel::testing
