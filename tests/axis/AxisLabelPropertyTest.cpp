// Axes on random ranges from a fixed seed, one test per kind of axis (linear, logarithmic,
// date-time, custom items, depth): every side, charts 160 to 1,600 pixels each way, screen
// ratios 1 and 2, with and without the legend. Each chart is painted on a recording canvas that
// measures texts with the platform's font engine, and the labels drawn must keep the rules of
// AxisLabelInvariants.h. Ranges are mostly those met every day (magnitudes 1e-6 to 1e9, dates
// 1970 to 2100), the rest anywhere in the doubles and in years 1 to 9999.
//
// Each failing case prints one line: its class, the case, what broke, and how to replay it.
//   ZEL_AXIS_CASE=17    runs case 17 alone (with --gtest_filter=AxisLabelProperty.<Kind>) and
//                       lists its labels and items;
//   ZEL_AXIS_CASES=5000 runs more cases than the default;
//   ZEL_AXIS_TRACE=1    prints each case before it is painted (a case that hangs is the last).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "axis/AxisLabelInvariants.h"
#include "support/SeededRandom.h"
#include "platform/SysUtils.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"

namespace zel::axistest {
namespace {

using TRandom = zeltest::TSeededRandom;

constexpr std::uint64_t Seed = 0x2A3C5E7091B3D5F7ull;

constexpr double Max = DBL_MAX;

struct TRange {
  double Lo, Hi;
};

// A range of the magnitude 10^Exponent: across zero, or away from it by a relative span of
// 10^Relative.
TRange RangeAt(TRandom& R, double Exponent, double Relative) {
  const double Magnitude = std::pow(10.0, Exponent);
  if (R.Chance(0.2)) return {-Magnitude * R.Uniform(0.05, 1), Magnitude * R.Uniform(0.05, 1)};
  const double Centre = (R.Chance(0.5) ? -1 : 1) * Magnitude * R.Uniform(1, 10);
  const double Span = std::fabs(Centre) * std::pow(10.0, Relative);
  const double Lo = Centre - Span * R.Uniform();
  return {Lo, Lo + Span};
}

// Settings a program makes, drawn from a source of their own (the cases' ranges stay those of
// the same index without them): logarithmic bases 2 and e, a number or date-time format set by
// the program, custom items in formats of their own with larger fonts.
void AddSettings(TAxisCase& C, int Index) {
  TRandom R(Seed ^ 0x5EC0DD5E77135ull ^ (static_cast<std::uint64_t>(C.Kind) << 44) ^
            (static_cast<std::uint64_t>(Index) * 0xC2B2AE3D27D4EB4Full));
  switch (C.Kind) {
    case TKind::Logarithmic: {
      const double U = R.Uniform();
      C.LogBase = U < 0.5 ? 10 : U < 0.75 ? 2 : std::exp(1.0);
      break;
    }
    case TKind::Linear: {
      // A fixed number of decimals whose last digit steps the range's span five times at least
      // (or one more), up to six.
      const double Span = C.Hi - C.Lo;
      if (!R.Chance(0.2) || !(Span > 0) || !std::isfinite(Span) || std::fabs(C.Hi) > 1e12 || std::fabs(C.Lo) > 1e12) break;
      const int Least = std::max(0, static_cast<int>(std::ceil(-std::log10(Span / 5) - 1e-9)));
      const int Decimals = Least + R.Int(0, 1);
      if (Decimals > 6) break;
      C.Format = Decimals == 0 ? String(R.Chance(0.5) ? "#,##0" : "0")
                               : (R.Chance(0.5) ? "#,##0." : "0.") + String(static_cast<std::size_t>(Decimals), '0');
      break;
    }
    case TKind::DateTime: {
      // A format that tells the range's days (hours, seconds) apart, without the year, the
      // date or the day where the range is within one of them.
      if (!R.Chance(0.2)) break;
      const double Span = C.Hi - C.Lo;
      if (Span > 3 * 365.25) {
        const char* Formats[] = {"yyyy", "mmm yyyy", "dd/mm/yyyy"};
        C.Format = R.Pick(Formats);
      } else if (Span > 20) {
        const char* Formats[] = {"mmm yyyy", "d mmm yyyy", "d mmm"};
        C.Format = Span > 300 ? String(R.Pick(Formats)) : "d mmm";
      } else if (Span > 2) {
        const char* Formats[] = {"d mmm", "dd/mm hh:nn", "ddd d"};
        C.Format = R.Pick(Formats);
      } else if (Span > 20.0 / 1440) {
        const char* Formats[] = {"hh:nn", "h:nn", "d mmm hh:nn"};
        C.Format = R.Pick(Formats);
      } else if (Span > 20.0 / 86400) {
        C.Format = "hh:nn:ss";
      }
      break;
    }
    case TKind::CustomItems:
      if (R.Chance(0.4)) C.ItemFontSize = R.Int(12, 22);
      break;
    case TKind::Depth:
      break;
  }
}

TAxisCase MakeCase(TKind Kind, int Index, bool Settings = true) {
  TRandom R(Seed ^ (static_cast<std::uint64_t>(Kind) << 40) ^ (static_cast<std::uint64_t>(Index) * 0x9E3779B97F4A7C15ull));
  TAxisCase C;
  C.Kind = Kind;
  const double Side = R.Uniform();
  C.Side = Side < 0.35 ? TSide::Left : Side < 0.7 ? TSide::Bottom : Side < 0.85 ? TSide::Right : TSide::Top;
  C.Width = static_cast<int>(std::round(R.Spread(160, 1600)));
  C.Height = static_cast<int>(std::round(R.Spread(160, 1600)));
  C.Ratio = R.Chance(0.5) ? 1.0f : 2.0f;
  C.Legend = R.Chance(0.5);
  C.SetByHand = R.Chance(0.35);
  const double U = R.Uniform();
  switch (Kind) {
    case TKind::Linear: {
      TRange Range{0, 1};
      if (U < 0.7) {
        Range = RangeAt(R, R.Uniform(-6, 9), R.Uniform(-6, 0.3));
      } else if (U < 0.9) {
        // Anywhere in the doubles; now and then a span finer than the digits labels can show.
        Range = RangeAt(R, R.Uniform(-300, 300), R.Chance(0.15) ? R.Uniform(-15, -9) : R.Uniform(-9, 0.3));
      } else {
        const TRange Extremes[] = {
            {-Max, Max},       {0, Max},          {-Max, -Max / 2},      {Max / 3, Max},       {-1e308, 1e308},
            {1e-300, 3e-300},  {-6.99e-25, -6.03e-25}, {-6.26e-149, 5.77e-149}, {1.09e251, 1.81e251},
            {1e9, 1e9 + 1e-6}, {1, 1 + 4 * DBL_EPSILON}, {5, 5},       {0, 1e-310},          {4.9e-324, 1e-320},
            {-1e-320, 1e-320}, {0, 0},            {-2.2531e-4, -2.2480e-4}, {695, 2850},      {-8.03e7, -7.67e7}};
        Range = R.Pick(Extremes);
      }
      C.Lo = Range.Lo;
      C.Hi = Range.Hi;
      break;
    }
    case TKind::Logarithmic: {
      // Within two decades nearly half the time.
      const double Decades = R.Chance(0.45) ? R.Uniform(0.02, 2) : R.Uniform(2, 12);
      if (U < 0.7) {
        C.Lo = std::pow(10.0, R.Uniform(-6, 8));
      } else if (U < 0.9) {
        C.Lo = std::pow(10.0, R.Uniform(-305, 295));
      } else {
        const TRange Extremes[] = {{4.75e-286, 7.13e-285}, {1e-300, 1e300}, {22.9, 113},    {3.7e74, 8.1e74},
                                   {1e-14, 5e-13},         {1e-323, 1e-310}, {1, Max},      {0.5, 0.5000001}};
        const TRange& E = R.Pick(Extremes);
        C.Lo = E.Lo;
        C.Hi = E.Hi;
      }
      if (U < 0.9) C.Hi = std::min(C.Lo * std::pow(10.0, Decades), Max);
      C.ZeroInData = R.Chance(0.1);
      break;
    }
    case TKind::DateTime: {
      const double First = EncodeDate(1, 1, 1), Last = EncodeDate(9999, 12, 31) + 1 - Ms;
      const bool Everyday = U < 0.8;
      double Lo = Everyday ? R.Uniform(EncodeDate(1970, 1, 1), EncodeDate(2100, 12, 31)) : R.Uniform(First, Last);
      // From a whole day or hour now and then, as data often starts.
      const double Whole = R.Uniform();
      if (Whole < 0.15)
        Lo = std::floor(Lo);
      else if (Whole < 0.3)
        Lo = std::floor(Lo * 24) / 24;
      const double Span = R.Spread(2 * Ms, Everyday ? 100 * 365.25 : 2000 * 365.25);
      // Now and then from the calendar's first day or up to its last millisecond.
      if (U > 0.92) Lo = R.Chance(0.5) ? First : Last - Span;
      double Hi = Lo + Span;
      if (Hi > Last) {
        Hi = Last;
        Lo = std::max(First, Last - Span);
      }
      C.Lo = Lo;
      C.Hi = Hi;
      break;
    }
    case TKind::CustomItems: {
      // Items where a program puts them: on multiples of a round step, some too close for their
      // texts; values the default format writes whole.
      const TRange Range = RangeAt(R, R.Uniform(-1, 6), R.Uniform(-3, 0.3));
      C.Lo = Range.Lo;
      C.Hi = Range.Hi;
      const double Raw = (C.Hi - C.Lo) / R.Int(2, 40);
      double Step = std::pow(10.0, std::ceil(std::log10(Raw)));
      if (Step / 5 >= Raw) Step /= 5;
      else if (Step / 2 >= Raw) Step /= 2;
      Step = std::max(Step, 0.01);
      for (double K = std::ceil(C.Lo / Step); K * Step <= C.Hi && C.Items.size() < 60; ++K)
        C.Items.push_back(K * Step == 0 ? 0 : K * Step);
      if (C.Items.empty()) C.Items.push_back(std::round((C.Lo + C.Hi) / 2));
      break;
    }
    case TKind::Depth:
      C.Series = R.Int(2, 14);
      C.SetByHand = false;
      break;
  }
  if (Settings) AddSettings(C, Index);
  return C;
}

int EnvInt(const char* Name, int Default) {
  const char* V = std::getenv(Name);
  return V && *V ? std::atoi(V) : Default;
}

// Runs Count cases of Kind (or the one ZEL_AXIS_CASE names), printing a line for each finding.
void RunCases(TKind Kind, int Count) {
  const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
  const String Test = String(Info->test_suite_name()) + "." + Info->name();
  const int Only = EnvInt("ZEL_AXIS_CASE", -1);
  const bool Trace = EnvInt("ZEL_AXIS_TRACE", 0) != 0;
  int First = 0, End = EnvInt("ZEL_AXIS_CASES", Count);
  if (Only >= 0) First = Only, End = Only + 1;
  std::map<TFault, int> ByFault;
  int Failed = 0;
  for (int I = First; I < End; ++I) {
    const TAxisCase C = MakeCase(Kind, I);
    if (Trace) {
      std::printf("case %d: %s\n", I, C.Describe().c_str());
      std::fflush(stdout);
    }
    TPainted P = Paint(C);
    const std::vector<TFinding> Found = CheckLabels(C, P);
    if (Only >= 0 && P.Axis && P.Canvas) {
      std::printf("%s case %d: %s\n  axis %s .. %s, pixels %d .. %d\n  drawn:", Test.c_str(), I, C.Describe().c_str(),
                  Num(P.Axis->IMinimum).c_str(), Num(P.Axis->IMaximum).c_str(), P.Axis->IStartPos, P.Axis->IEndPos);
      for (const zeltest::TDrawnText& D : zeltest::FontMeasuredTexts(*P.Canvas, LabelColor))
        std::printf(" \"%s\" %g,%g..%g,%g |", D.Text.c_str(), D.Box.Left, D.Box.Top, D.Box.Right, D.Box.Bottom);
      std::printf("\n  items:");
      for (std::int32_t J = 0; J < P.Axis->GetItems()->GetCount(); ++J)
        std::printf(" \"%s\" %s |", P.Axis->GetItems()->Get(J)->GetText().c_str(),
                    Num(P.Axis->GetItems()->Get(J)->GetValue()).c_str());
      std::printf("\n");
    }
    for (const TFinding& F : Found) {
      ++ByFault[F.Fault];
      std::printf("[%s] %s case %d: %s: %s | replay: ZEL_AXIS_CASE=%d build/test/tests/test_axis --gtest_filter=%s\n",
                  FaultName(F.Fault), Test.c_str(), I, C.Describe().c_str(), F.Detail.c_str(), I, Test.c_str());
    }
    if (!Found.empty()) ++Failed;
  }
  std::fflush(stdout);
  String Summary;
  for (TFault F : AllFaults)
    if (ByFault.count(F)) Summary += String(Summary.empty() ? "" : ", ") + FaultName(F) + " " + std::to_string(ByFault[F]);
  EXPECT_EQ(Failed, 0) << Failed << " of " << (End - First) << " " << KindName(Kind) << " axes break a rule (" << Summary
                       << "); each is listed above with its replay";
}

// Axes whose labels were thinned unevenly: where the step that fits draws fewer than two, a
// shorter step's labels gave way at places of their own (-6.8E-25, -6.2E-25: 6e-26 apart;
// 23:49:23, 23:49:26; 9998-04-01, 9999-07-01), and logarithmic axes within two decades thinned
// each decade from the top (30,000, 50,000, 70,000, 100,000; 2,000, 3,500; 9E-286, 2E-285,
// 7E-285) or left most of a decade above without a label (0.02 alone over 0.01 .. 0.027). Their
// labels must step evenly by the rule of nice steps: every k-th label of a shorter step, from a
// phase, or each decade at a step of its own; and, where marked, leave enough labels.
TEST(AxisLabelProperty, ThinnedLabelsStepEvenly) {
  struct TNamed {
    TKind Kind;
    int Index;
    bool Enough;  // also no "too few" or "sparse" finding
    int Labels;   // the least number of labels drawn (one where no two of an even step fit)
  };
  const TNamed Named[] = {
      {TKind::Linear, 37, false, 1},      {TKind::Linear, 28, true, 1},       {TKind::Logarithmic, 15, false, 2},
      {TKind::Logarithmic, 38, false, 2}, {TKind::Logarithmic, 86, false, 2}, {TKind::Logarithmic, 91, false, 2},
      {TKind::Logarithmic, 97, true, 1},  {TKind::Logarithmic, 105, true, 1}, {TKind::Logarithmic, 113, true, 2},
      {TKind::Logarithmic, 8, true, 2},   {TKind::Logarithmic, 96, true, 2},
      // Within two decades, where one step's labels crowd towards the top: 1E8 and 3E8 (a step
      // of 2E8 from a label of the step below), 2E-6 and 1.2E-5, not a power alone.
      {TKind::Logarithmic, 3839, true, 2}, {TKind::Logarithmic, 2701, true, 2}, {TKind::DateTime, 29, true, 2},
      {TKind::DateTime, 48, true, 1},     {TKind::DateTime, 69, true, 1},     {TKind::DateTime, 91, true, 1},
      {TKind::DateTime, 130, true, 1},    {TKind::DateTime, 147, true, 1},    {TKind::DateTime, 156, true, 1},
      // Two labels only at every other label of a 1 s step (2 s: no step of the ladder's own),
      // one only at a shorter step's (03:36:00, not "03:36" of a step with one label).
      {TKind::DateTime, 458, true, 2},    {TKind::DateTime, 594, true, 2},    {TKind::DateTime, 854, true, 2},
      {TKind::DateTime, 849, true, 1}};
  for (const TNamed& N : Named) {
    const TAxisCase C = MakeCase(N.Kind, N.Index, false);
    SCOPED_TRACE(C.Describe());
    TPainted P = Paint(C);
    // (The rule of steps needs two labels to check: a row that came to draw fewer would pass
    // whatever its step.)
    EXPECT_GE(LabelsDrawn(P).size(), static_cast<std::size_t>(N.Labels)) << KindName(N.Kind) << " case " << N.Index;
    for (const TFinding& F : CheckLabels(C, P)) {
      EXPECT_NE(F.Fault, TFault::Step) << KindName(N.Kind) << " case " << N.Index << ": " << F.Detail;
      if (N.Enough) {
        EXPECT_NE(F.Fault, TFault::TooFew) << KindName(N.Kind) << " case " << N.Index << ": " << F.Detail;
        EXPECT_NE(F.Fault, TFault::Sparse) << KindName(N.Kind) << " case " << N.Index << ": " << F.Detail;
      }
    }
  }
}

// Logarithmic axes over a sliver of one power: ends of one value widened (as SetMinMax widens
// them) or a zoom to a hundred-millionth of the values and more, in bases 10, 2 and e, on every
// side, level and turned, on axes long and short. Their labels step between the powers as a
// linear axis' do, at one step even in the base, on its multiples: not a climb's labels half a
// step off them (0.023949086491 and 0.023949086608, 205721086.5 and 205721087.5 times 2^-33),
// and at least one label where none of two fits (a short axis left bare).
TEST(AxisLabelProperty, SliversOfOnePowerStepEvenlyAndReadTrue) {
  const double Values[] = {1.0640001135345732e-05, 0.001367067072977616, 0.023949086551947364, 0.19683707286908922,
                           0.55, 3.3, 77777.7};
  // (0: ends of one value, widened by 1e-10 each way; else the span relative to the value.)
  const double Spans[] = {0, 1e-8, 1e-6, 1e-4, 1e-2};
  for (const double Base : {10.0, 2.0, std::exp(1.0)})
    for (const double V : Values)
      for (const double Span : Spans)
        for (const TSide Side : {TSide::Bottom, TSide::Left, TSide::Top, TSide::Right})
          for (const int Angle : {0, 90})
            for (const int Size : {300, 140}) {
            TAxisCase C;
            C.Kind = TKind::Logarithmic;
            C.LogBase = Base;
            C.Side = Side;
            C.SetByHand = true;
            C.Lo = Span == 0 ? V - 1e-10 : V * (1 - Span / 2);
            C.Hi = Span == 0 ? V + 1e-10 : V * (1 + Span / 2);
            C.Width = C.Height = Size;
            // (Ends of one value widened by less than the rules can tell apart are left out.)
            if (!C.Fine()) continue;
            SCOPED_TRACE(C.Describe() + ", labels at " + std::to_string(Angle) + " degrees");
            TPainted P = Paint(C, [Angle](TChart*, TChartAxis* A) { A->SetLabelsAngle(Angle); });
            for (const TFinding& F : CheckLabels(C, P)) ADD_FAILURE() << "[" << FaultName(F.Fault) << "] " << F.Detail;
            EXPECT_FALSE(LabelsDrawn(P).empty());
          }
}

// A short logarithmic axis over a sliver of one power, its labels turned along it in a large
// font: no two labels of an even step fit, and the top one is drawn alone, not none (the labels
// of every step gave way to each other and the walk fell back on the powers, of which the range
// holds none).
TEST(AxisLabelProperty, AShortSliverOfOnePowerKeepsOneLabel) {
  for (const double Base : {10.0, 2.0, std::exp(1.0)})
    for (int Height = 160; Height <= 250; Height += 10)
      for (const int Angle : {90, 270}) {
        TAxisCase C;
        C.Kind = TKind::Logarithmic;
        C.LogBase = Base;
        C.Side = TSide::Left;
        C.SetByHand = true;
        C.Lo = 0.026787583112067834;
        C.Hi = 0.026787583407438198;
        C.Width = 400;
        C.Height = Height;
        SCOPED_TRACE(C.Describe() + ", labels at " + std::to_string(Angle) + " degrees in 13 pt");
        TPainted P = Paint(C, [Angle](TChart*, TChartAxis* A) {
          A->SetLabelsAngle(Angle);
          A->GetLabelsFont()->SetSize(13);
        });
        EXPECT_FALSE(LabelsDrawn(P).empty());
        for (const TFinding& F : CheckLabels(C, P)) ADD_FAILURE() << "[" << FaultName(F.Fault) << "] " << F.Detail;
      }
}

// An axis whose data is one value, linear or logarithmic in any base, labels that value alone
// and reads it true: 1.064E-5, not "0"; 0.001367, not "0.001".
TEST(AxisLabelProperty, AnAxisOfOneValueReadsIt) {
  const double Values[] = {1.0640001135345732e-05, 0.001367067072977616, 0.19683707286908922, 3.3, 1234.5, 3e-200, -0.0004};
  for (const double Base : {0.0, 10.0, 2.0, std::exp(1.0)})
    for (const double V : Values) {
      if (Base > 0 && V <= 0) continue;
      TAxisCase C;
      C.Kind = Base > 0 ? TKind::Logarithmic : TKind::Linear;
      C.LogBase = Base > 0 ? Base : 10;
      C.Lo = C.Hi = V;
      SCOPED_TRACE(C.Describe());
      TPainted P = Paint(C);
      ASSERT_TRUE(P.Error.empty()) << P.Error;
      const std::vector<TLabel> Labels = LabelsDrawn(P);
      ASSERT_EQ(Labels.size(), 1u);
      double Read = 0;
      ASSERT_TRUE(ReadNumber(Labels[0].Text, Read)) << Labels[0].Text;
      EXPECT_LE(std::fabs(Read - V), 1e-3 * std::fabs(V)) << Labels[0].Text;
    }
}

// An axis whose start and end positions are equal has no pixels: every value lies on one, which
// holds one tick at most, over any data (up to the ends of the doubles), on every side, linear,
// logarithmic or of dates, set by hand or from the data.
TEST(AxisLabelProperty, AnAxisOfNoPixelsDrawsOneTickAtMost) {
  const TRange Ranges[] = {{-1e308, 1e308}, {0, Max}, {-Max, Max}, {1e306, 1.5e308}, {0, 100},
                           {-2.5, 7.5},     {1e-300, 3e-300}, {5, 5}, {0.001, 1e9}};
  for (const TKind Kind : {TKind::Linear, TKind::Logarithmic, TKind::DateTime})
    for (const TRange& R : Ranges)
      for (const TSide Side : {TSide::Left, TSide::Bottom, TSide::Right, TSide::Top})
        for (const bool ByHand : {false, true})
          for (const double At : {0.0, 40.0, 100.0}) {
            TAxisCase C;
            C.Kind = Kind;
            C.Side = Side;
            C.SetByHand = ByHand;
            C.Lo = R.Lo;
            C.Hi = R.Hi;
            if (Kind == TKind::Logarithmic && !(C.Lo > 0)) continue;
            if (Kind == TKind::DateTime) {
              if (!(C.Lo >= 0 && C.Hi <= 1e6)) continue;
              C.Lo += 40000;
              C.Hi += 40000;
            }
            SCOPED_TRACE(C.Describe() + ", start and end at " + Num(At) + "%");
            TPainted P = Paint(C, [At](TChart*, TChartAxis* A) {
              A->SetStartPosition(At);
              A->SetEndPosition(At);
            });
            ASSERT_TRUE(P.Error.empty()) << P.Error;
            ASSERT_EQ(P.Axis->IStartPos, P.Axis->IEndPos);
            for (const TFinding& F : CheckLabels(C, P)) ADD_FAILURE() << "[" << FaultName(F.Fault) << "] " << F.Detail;
          }
}

// An axis in a set format over a range whose every value that format writes alike ("204" for
// 204.1 .. 204.4 in "0") has room for a label and no value the format writes exactly: it draws
// one label, that text, at a tick inside the range (it reads true: the format tells no value of
// the range from another).
TEST(AxisLabelProperty, ARangeItsFormatWritesAsOneTextShowsIt) {
  struct TRow {
    const char* Format;
    double Lo, Hi;
    const char* Text;
  };
  const TRow Rows[] = {{"0", 204.1, 204.4, "204"},       {"#,##0", 1204.55, 1204.9, "1,205"},
                       {"0.0", -3.34, -3.26, "-3.3"},    {"#,##0.00", 0.1234, 0.1236, "0.12"},
                       {"0", 7.5000001, 7.9, "8"}};
  for (const TRow& Row : Rows)
    for (const TSide Side : {TSide::Left, TSide::Bottom, TSide::Right, TSide::Top})
      for (const int Size : {160, 800}) {
        TAxisCase C;
        C.Kind = TKind::Linear;
        C.Side = Side;
        C.SetByHand = true;
        C.Lo = Row.Lo;
        C.Hi = Row.Hi;
        C.Format = Row.Format;
        C.Width = C.Height = Size;
        SCOPED_TRACE(C.Describe());
        TPainted P = Paint(C);
        ASSERT_TRUE(P.Error.empty()) << P.Error;
        const std::vector<TLabel> Labels = LabelsDrawn(P);
        EXPECT_EQ(Labels.size(), 1u);
        if (Labels.size() == 1) {
          EXPECT_EQ(Labels[0].Text, Row.Text);
        }
        for (const TFinding& F : CheckLabels(C, P)) ADD_FAILURE() << "[" << FaultName(F.Fault) << "] " << F.Detail;
      }
}

TEST(AxisLabelProperty, Linear) { RunCases(TKind::Linear, 160); }
TEST(AxisLabelProperty, Logarithmic) { RunCases(TKind::Logarithmic, 120); }
TEST(AxisLabelProperty, DateTime) { RunCases(TKind::DateTime, 160); }
TEST(AxisLabelProperty, CustomItems) { RunCases(TKind::CustomItems, 50); }
TEST(AxisLabelProperty, Depth) { RunCases(TKind::Depth, 30); }

}  // namespace
}  // namespace zel::axistest
