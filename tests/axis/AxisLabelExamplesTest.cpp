// Axes whose labels once read wrong, one row each: every row keeps the rules of
// AxisLabelInvariants.h (labels apart, whole, true, enough, at nice steps, listed by the items),
// and what the row itself says of its labels: where they stand, how many there are, which ends
// the axis keeps. Each row is a test of its own (AxisLabelExamples/Named.<row>).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "axis/AxisLabelInvariants.h"
#include "platform/SysUtils.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"

namespace zel::axistest {
namespace {

struct TExample {
  const char* Name;
  TAxisCase Case;
  // Settings the case's chart takes before its paint (none when empty).
  std::function<void(TChart*, TChartAxis*)> Adjust;
  // What the row expects besides the rules (none when empty).
  std::function<void(const TPainted&, const std::vector<TLabel>&)> Expect;
};

TAxisCase Numbers(TSide Side, double Lo, double Hi, int Width, int Height, float Ratio = 1, bool Legend = false) {
  TAxisCase C;
  C.Side = Side;
  C.Lo = Lo;
  C.Hi = Hi;
  C.Width = Width;
  C.Height = Height;
  C.Ratio = Ratio;
  C.Legend = Legend;
  return C;
}

TAxisCase Logarithmic(TSide Side, double Lo, double Hi, int Width, int Height, bool SetByHand = false) {
  TAxisCase C = Numbers(Side, Lo, Hi, Width, Height);
  C.Kind = TKind::Logarithmic;
  C.SetByHand = SetByHand;
  return C;
}

TAxisCase Dates(TSide Side, double Lo, double Hi, int Width, int Height, bool Legend = false) {
  TAxisCase C = Numbers(Side, Lo, Hi, Width, Height, 1, Legend);
  C.Kind = TKind::DateTime;
  return C;
}

const double Hour = 1.0 / 24;

String Texts(const std::vector<TLabel>& Labels) {
  String R;
  for (const TLabel& L : Labels) R += "\"" + L.Text + "\" ";
  return R;
}

// The drawn labels' tick values, from the axis' items (labels without an item: none).
std::vector<double> Values(const TPainted& P, const std::vector<TLabel>& Labels) {
  std::vector<double> R;
  TAxisItems* Items = P.Axis->GetItems();
  for (const TLabel& L : Labels)
    for (std::int32_t I = 0; I < Items->GetCount(); ++I)
      if (Items->Get(I)->GetText() == L.Text) {
        R.push_back(Items->Get(I)->GetValue());
        break;
      }
  return R;
}

// Labels on the first day of a month at midnight, and on the quarters' starts or the first of
// January when they lie three or twelve months apart or more.
void ExpectMonthStarts(const TPainted& P, const std::vector<TLabel>& Labels) {
  const std::vector<double> V = Values(P, Labels);
  ASSERT_EQ(V.size(), Labels.size()) << Texts(Labels);
  ASSERT_GE(V.size(), 2u) << Texts(Labels);
  std::vector<int> Months;
  for (double D : V) {
    int Y, M, Day;
    DecodeDate(D, Y, M, Day);
    ASSERT_TRUE(Day == 1 && MsOfDay(D) == 0) << Stamp(D) << " is not the start of a month: " << Texts(Labels);
    Months.push_back(Y * 12 + M - 1);
  }
  int Least = Months[1] - Months[0];
  for (std::size_t I = 1; I < Months.size(); ++I) Least = std::min(Least, Months[I] - Months[I - 1]);
  for (int At : Months) {
    if (Least >= 12) {
      ASSERT_EQ(At % 12, 0) << "not the first of January: " << Texts(Labels);
    } else if (Least == 3) {
      ASSERT_EQ(At % 3, 0) << "not a quarter's start: " << Texts(Labels);
    }
  }
}

const TExample Examples[] = {
    // A wide axis at large magnitudes.
    {"LoneLabelAtLargeMagnitudes", Numbers(TSide::Bottom, 1.09e251, 1.81e251, 944, 400), {},
     [](const TPainted&, const std::vector<TLabel>& L) { EXPECT_GE(L.size(), 2u) << Texts(L); }},
    // Tiny spans and tiny values.
    {"CollapsedAxis", Numbers(TSide::Left, -6.99e-25, -6.03e-25, 400, 400), {},
     [](const TPainted& P, const std::vector<TLabel>& L) {
       // The data's ends, and at most the few pixels of the line's margin beyond them.
       EXPECT_FALSE(P.Axis->IRangeZero);
       EXPECT_TRUE(P.Axis->IMinimum <= -6.99e-25 && P.Axis->IMinimum > -7.1e-25) << P.Axis->IMinimum;
       EXPECT_TRUE(P.Axis->IMaximum >= -6.03e-25 && P.Axis->IMaximum < -5.9e-25) << P.Axis->IMaximum;
       EXPECT_GE(L.size(), 3u) << Texts(L);
     }},
    {"LogarithmicWithAPicoMaximum", Logarithmic(TSide::Bottom, 1e-14, 5e-13, 640, 300, true), {}, {}},
    // Date-time steps of a month or longer fall on the calendar.
    {"TwoYearsAtMonthStarts", Dates(TSide::Bottom, EncodeDate(2024, 3, 15), EncodeDate(2026, 3, 15), 900, 300), {},
     ExpectMonthStarts},
    {"TenYearsOnTheLeft", Dates(TSide::Left, EncodeDate(1991, 1, 1), EncodeDate(2001, 1, 1), 400, 700), {},
     ExpectMonthStarts},
    // Short spans far from today, and days with too few labels.
    {"SecondsInTheYear9667",
     Dates(TSide::Bottom, EncodeDate(9667, 7, 6), EncodeDate(9667, 7, 6) + EncodeTime(0, 0, 5, 700), 640, 300), {},
     [](const TPainted&, const std::vector<TLabel>& L) { EXPECT_GE(L.size(), 4u) << Texts(L); }},
    {"ADayAndAHalfInSixHours",
     Dates(TSide::Bottom, EncodeDate(2024, 3, 15), EncodeDate(2024, 3, 15) + 1.5, 900, 300), {},
     [](const TPainted& P, const std::vector<TLabel>& L) {
       const std::vector<double> V = Values(P, L);
       ASSERT_GE(V.size(), 5u) << Texts(L);
       for (std::size_t I = 1; I < V.size(); ++I) EXPECT_NEAR(V[I] - V[I - 1], 6 * Hour, Ms) << Texts(L);
     }},
    {"ASetIncrementOfSixHours",
     Dates(TSide::Bottom, EncodeDate(2024, 3, 15), EncodeDate(2024, 3, 15) + 1.5, 900, 300),
     [](TChart*, TChartAxis* A) { A->SetIncrement(6 * Hour); },
     [](const TPainted& P, const std::vector<TLabel>& L) {
       const std::vector<double> V = Values(P, L);
       ASSERT_GE(V.size(), 5u) << Texts(L);
       for (std::size_t I = 1; I < V.size(); ++I) EXPECT_NEAR(V[I] - V[I - 1], 6 * Hour, Ms) << Texts(L);
     }},
};

// (A failing row names itself by its name.)
void PrintTo(const TExample& E, std::ostream* Out) { *Out << E.Name; }

class AxisLabelExamples : public ::testing::TestWithParam<TExample> {};

TEST_P(AxisLabelExamples, Named) {
  const TExample& E = GetParam();
  SCOPED_TRACE(E.Case.Describe());
  TPainted P = Paint(E.Case, E.Adjust);
  for (const TFinding& F : CheckLabels(E.Case, P)) ADD_FAILURE() << "[" << FaultName(F.Fault) << "] " << F.Detail;
  ASSERT_TRUE(P.Error.empty()) << P.Error;
  if (E.Expect) E.Expect(P, LabelsDrawn(P));
}

INSTANTIATE_TEST_SUITE_P(Row, AxisLabelExamples, ::testing::ValuesIn(Examples),
                         [](const ::testing::TestParamInfo<TExample>& I) { return String(I.param.Name); });

}  // namespace
}  // namespace zel::axistest
