// Axes whose labels once read wrong, one row each: every row keeps the rules of
// AxisLabelInvariants.h (labels apart, whole, true, enough, at nice steps, listed by the items),
// and what the row itself says of its labels: where they stand, how many there are, which ends
// the axis keeps. Each row is a test of its own (AxisLabelExamples/Named.<row>).
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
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

TAxisCase SetByHand(TAxisCase C) {
  C.SetByHand = true;
  return C;
}

// Custom items without texts of their own at the multiples of Step over Lo .. Hi (the axis' ends
// set by hand).
TAxisCase CustomItems(TSide Side, double Lo, double Hi, double Step, int Width, int Height, float Ratio, bool Legend) {
  TAxisCase C = SetByHand(Numbers(Side, Lo, Hi, Width, Height, Ratio, Legend));
  C.Kind = TKind::CustomItems;
  for (double K = std::ceil(Lo / Step); K * Step <= Hi; ++K) C.Items.push_back(K * Step);
  return C;
}

// The depth axis of a 3D chart with Series titled series.
TAxisCase Depth(int Series, int Width, int Height, float Ratio, bool Legend) {
  TAxisCase C = Numbers(TSide::Bottom, 0, 1, Width, Height, Ratio, Legend);
  C.Kind = TKind::Depth;
  C.Series = Series;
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

// Items too close for their labels: each keeps its tick, the labels that gave way are not drawn
// and keep no rectangle, and the labels drawn are a few of them, every one in its item's
// rectangle.
void ExpectSomeItemsGiveWay(const TPainted& P, const std::vector<TLabel>& Labels) {
  TAxisItems* Items = P.Axis->GetItems();
  EXPECT_EQ(P.Axis->Tick.size(), static_cast<std::size_t>(Items->GetCount()));
  EXPECT_GE(Labels.size(), 2u) << Texts(Labels);
  EXPECT_LT(Labels.size(), static_cast<std::size_t>(Items->GetCount())) << Texts(Labels);
  const std::vector<TRectF> Rects = P.Axis->LabelItemRects();
  EXPECT_EQ(std::count_if(Rects.begin(), Rects.end(), [](const TRectF& R) { return !R.IsEmpty(); }),
            static_cast<std::ptrdiff_t>(Labels.size()));
}

// The depth axis' items are its labels drawn (At least of them).
std::function<void(const TPainted&, const std::vector<TLabel>&)> DepthLabelsDrawn(std::size_t AtLeast) {
  return [AtLeast](const TPainted& P, const std::vector<TLabel>& Labels) {
    EXPECT_GE(Labels.size(), AtLeast) << Texts(Labels);
    EXPECT_EQ(P.Axis->GetItems()->GetCount(), static_cast<std::int32_t>(Labels.size())) << Texts(Labels);
  };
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

TAxisCase Logarithmic(TAxisCase C) {
  C.Kind = TKind::Logarithmic;
  return C;
}

TAxisCase AtRatio(TAxisCase C, float Ratio) {
  C.Ratio = Ratio;
  return C;
}

// At least AtLeast labels, one step apart (a label at either end of the list, which may have
// given way to the end's own, aside, where labels lie between them), written in the fixed form
// (the values are about 1 or more).
std::function<void(const TPainted&, const std::vector<TLabel>&)> OneStepApart(std::size_t AtLeast) {
  return [AtLeast](const TPainted& P, const std::vector<TLabel>& L) {
    const std::vector<double> V = Values(P, L);
    ASSERT_EQ(V.size(), L.size()) << Texts(L);
    ASSERT_GE(V.size(), AtLeast) << Texts(L);
    for (const TLabel& X : L) EXPECT_EQ(X.Text.find_first_of("Ee"), String::npos) << Texts(L);
    if (V.size() < 2) return;
    const bool Inner = V.size() >= 4;
    const double Step = Inner ? V[2] - V[1] : V[1] - V[0];
    EXPECT_NE(NiceStep(Step, 0), 0) << Texts(L);
    for (std::size_t I = Inner ? 2 : 1; I < (Inner ? V.size() - 1 : V.size()); ++I)
      EXPECT_NEAR(V[I] - V[I - 1], Step, 1e-6 * Step) << "from " << V[I - 1] << ": " << Texts(L);
  };
}

TAxisCase InBase(TAxisCase C, double Base) {
  C.Kind = TKind::Logarithmic;
  C.LogBase = Base;
  return C;
}

TAxisCase WithFormat(TAxisCase C, const char* Format) {
  C.Format = Format;
  return C;
}

const double E = std::exp(1.0);

// The labels drawn include these texts.
std::function<void(const TPainted&, const std::vector<TLabel>&)> Reads(std::vector<String> Wanted) {
  return [Wanted](const TPainted&, const std::vector<TLabel>& L) {
    for (const String& W : Wanted)
      EXPECT_TRUE(std::any_of(L.begin(), L.end(), [&W](const TLabel& X) { return X.Text == W; })) << W << ": " << Texts(L);
  };
}

// At least N labels (the rules check their steps).
std::function<void(const TPainted&, const std::vector<TLabel>&)> AtLeast(std::size_t N) {
  return [N](const TPainted&, const std::vector<TLabel>& L) { EXPECT_GE(L.size(), N) << Texts(L); };
}

// A label drawn reads as Value (to a thousandth of it).
std::function<void(const TPainted&, const std::vector<TLabel>&)> ReadsAbout(double Value) {
  return [Value](const TPainted&, const std::vector<TLabel>& L) {
    EXPECT_TRUE(std::any_of(L.begin(), L.end(), [Value](const TLabel& X) {
      double V;
      return ReadNumber(X.Text, V) && std::fabs(V - Value) <= 1e-3 * std::fabs(Value);
    })) << Num(Value) << ": " << Texts(L);
  };
}

// Exactly N labels (the rules check them).
std::function<void(const TPainted&, const std::vector<TLabel>&)> Count(std::size_t N) {
  return [N](const TPainted&, const std::vector<TLabel>& L) { EXPECT_EQ(L.size(), N) << Texts(L); };
}

// The chart's plot area a pixel or two wide, between wide margins.
void OnAPixelOrTwo(TChart* Chart, TChartAxis*) {
  Chart->SetMarginLeft(48);
  Chart->SetMarginRight(48);
}

const TExample Examples[] = {
    // Ends the default format writes in the general form, 15 digits long: a step's labels read
    // 1E307, as short as a leading digit, and a step fits on a hundred pixels.
    {"HugeEndsInTheGeneralForm", SetByHand(Numbers(TSide::Left, 3.929034629033394e306, 1.9436089262468955e307, 400, 150)),
     {}, AtLeast(1)},
    {"HugeEndsInTheGeneralFormOnANarrowAxis",
     SetByHand(Numbers(TSide::Bottom, 3.929034629033394e306, 1.9436089262468955e307, 150, 300)), {}, AtLeast(1)},
    // Logarithmic axes of bases 2 and e: labels on the powers of the base, each reading as its
    // own value (2.718, not "3E0"; 0.25, not "3E-1"); between and inside the powers, steps even
    // in the base.
    {"BaseEPowers", InBase(Numbers(TSide::Left, 1, std::exp(12.0), 400, 700), E), {},
     Reads({"1", "2.718", "7.389", "20.09", "54.6", "148.4"})},
    {"BaseEPowersOnAShortAxis", InBase(Numbers(TSide::Left, std::exp(-3.0), std::exp(30.0), 400, 260), E), {}, AtLeast(3)},
    {"BaseTwoPowersAboutOne", InBase(Numbers(TSide::Bottom, 0.25, 64, 640, 300), 2), {},
     Reads({"0.25", "0.5", "1", "2", "4", "64"})},
    {"BaseTwoSmallPowers", InBase(Numbers(TSide::Left, std::ldexp(1.0, -30), 0.25, 400, 600), 2), {}, AtLeast(4)},
    {"BaseEBetweenThePowers", InBase(SetByHand(Numbers(TSide::Bottom, 150, 400, 640, 300)), E), {}, AtLeast(4)},
    {"BaseEInsideOnePowerOn477Pixels", InBase(SetByHand(Numbers(TSide::Bottom, 160, 190, 477, 300)), E), {}, AtLeast(3)},
    {"BaseEInsideOnePowerOn1001Pixels", InBase(SetByHand(Numbers(TSide::Left, 160, 190, 400, 1001)), E), {}, AtLeast(5)},
    {"BaseTwoInsideOnePower", InBase(SetByHand(Numbers(TSide::Bottom, 300, 500, 477, 300)), 2), {}, AtLeast(3)},
    {"BaseTwoAcrossAPower", InBase(SetByHand(Numbers(TSide::Left, 200, 700, 400, 500)), 2), {}, AtLeast(4)},
    // A logarithmic axis over one value labels it, at its centre, as a linear axis does.
    {"LogarithmicOverOneValue", Logarithmic(TSide::Left, 123456.789, 123456.789, 400, 400), {}, ReadsAbout(123456.789)},
    {"BaseTwoOverOneValue", InBase(Numbers(TSide::Bottom, 1479859932464.5439, 1479859932464.5439, 640, 300), 2), {},
     ReadsAbout(1479859932464.5439)},
    {"BaseEOverOneValue", InBase(Numbers(TSide::Left, 1.8461043934449592, 1.8461043934449592, 400, 300), E), {},
     ReadsAbout(1.8461043934449592)},
    // Base e over two powers or more is labelled at its powers alone, on long axes too: as many as
    // the rule of enough labels asks for.
    {"BaseEOverTwoPowersOnATallAxis", InBase(Numbers(TSide::Left, 1, std::exp(2.2), 400, 900), E), {}, AtLeast(2)},
    {"BaseEOverThreePowersOnAWideAxis", InBase(SetByHand(Numbers(TSide::Bottom, 3, std::exp(3.0), 1500, 300)), E), {},
     AtLeast(2)},
    // Powers where not all fit: every k-th, k the same throughout.
    {"PowersAtAnEvenStride", Logarithmic(TSide::Left, 1e226, 1e240, 400, 160, true), {}, AtLeast(2)},
    {"SmallPowersAtAnEvenStride", Logarithmic(TSide::Bottom, 1e-120, 1e-94, 190, 300, true), {}, AtLeast(2)},
    {"BasePowersAtAnEvenStride", InBase(SetByHand(Numbers(TSide::Bottom, 1, std::ldexp(1.0, 60), 300, 300)), 2), {},
     AtLeast(2)},
    // Powers of ten far from 1 read as themselves, and are labelled where they have room.
    {"LargePowersOfTen", Logarithmic(TSide::Left, 1e140, 1e150, 400, 600, true), {}, Reads({"1E147"})},
    {"PowersOfTenFromTinyToHuge", Logarithmic(TSide::Left, 1e-20, 1e160, 400, 900, true), {}, AtLeast(4)},
    // (1e-11 times ten, 73 times over, is 9.99999999999999E61.)
    {"PowersOfTenFromAHundredBillionth", Logarithmic(TSide::Left, 1e-11, 1e62, 400, 900, true), {}, Reads({"1E62"})},
    {"PowersOfTenWithRoom", Logarithmic(TSide::Left, 9e281, 1.2e283, 400, 400, true), {}, Reads({"1E282", "1E283"})},
    {"PowersOfTenWithRoomOnAShortAxis", Logarithmic(TSide::Left, 9e281, 1.2e283, 400, 140, true), {},
     Reads({"1E282", "1E283"})},
    {"PowersOfTenWithRoomOnANarrowAxis", Logarithmic(TSide::Bottom, 9e281, 1.2e283, 190, 300, true), {},
     Reads({"1E282", "1E283"})},
    // A format the program sets: the step is one its labels tell apart.
    {"SetFormatOfHundredths", WithFormat(Numbers(TSide::Left, -0.2, -0.15, 400, 900), "#,##0.00"), {}, AtLeast(3)},
    {"SetFormatOfHundredthsSetByHand", WithFormat(SetByHand(Numbers(TSide::Left, -0.2, -0.15, 400, 900)), "#,##0.00"), {},
     AtLeast(3)},
    {"SetDateFormatOfDays",
     WithFormat(Dates(TSide::Bottom, EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 3) + 0.5, 1200, 300), "d mmm"), {},
     AtLeast(2)},
    {"SetTimeFormatOfMinutes",
     WithFormat(Dates(TSide::Left, EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 1) + 3 * Hour, 400, 900), "hh:nn"), {},
     AtLeast(3)},
    // A format the program sets on a logarithmic axis: between the powers a step its labels
    // tell apart, and where the powers read alike in it, an even stride of them.
    {"LogarithmicSetFormatOfUnits", WithFormat(Logarithmic(TSide::Left, 2, 8, 400, 900), "0"), {}, AtLeast(3)},
    {"LogarithmicSetFormatOfHundredths", WithFormat(Logarithmic(TSide::Bottom, 0.02, 0.09, 1200, 300), "0.00"), {},
     AtLeast(3)},
    {"LogarithmicSetFormatOfTenthsSetByHand", WithFormat(Logarithmic(TSide::Left, 1.5, 1.9, 400, 900, true), "0.0"), {},
     AtLeast(2)},
    {"BaseTwoSetFormat", WithFormat(InBase(Numbers(TSide::Bottom, 300, 500, 900, 300), 2), "0"), {}, AtLeast(2)},
    {"BaseESetFormat", WithFormat(InBase(Numbers(TSide::Left, 150, 400, 400, 900), E), "#,##0"), {}, AtLeast(2)},
    // Axes a pixel or two long over many powers, whose stride of powers passes over every
    // power of the range: the powers in it, read as powers (not "86,593,400,423,993,600", the
    // multiples of a fraction of a power of e).
    {"BaseEOverManyPowersOnAnAxisOfAPixel", SetByHand(InBase(Numbers(TSide::Bottom, 15366.4221, 1.1128570417899e17, 400, 200), E)),
     OnAPixelOrTwo, AtLeast(1)},
    {"BaseTwoOverManyPowersOnAnAxisOfAPixel", SetByHand(InBase(Numbers(TSide::Bottom, 3e-9, 7e12, 400, 200), 2)),
     OnAPixelOrTwo, AtLeast(1)},
    {"BaseTenOverManyPowersOnAnAxisOfAPixel", SetByHand(Logarithmic(Numbers(TSide::Bottom, 3e-9, 7e42, 400, 200))),
     OnAPixelOrTwo, AtLeast(1)},
    // Powers a set format rounds ("0.0" at 0.001, 0.25 in "0.0", e^5 in "#,##0") keep their ticks
    // without a label; the powers it writes, or the steps between them, are labelled.
    {"LogarithmicPowersInASetFormat", WithFormat(Logarithmic(TSide::Left, 0.001, 1000, 400, 900, true), "0.0"), {},
     Reads({"0.1", "1.0", "1000.0"})},
    {"LogarithmicPowersInASetFormatWithSeparators",
     WithFormat(Logarithmic(TSide::Bottom, 1e-5, 1e5, 1200, 300, true), "#,##0.0"), {}, Reads({"0.1", "100,000.0"})},
    {"BaseTwoPowersInASetFormat", WithFormat(SetByHand(InBase(Numbers(TSide::Left, 1.0 / 64, 64, 400, 900), 2)), "0.0"),
     {}, Reads({"0.5", "1.0", "64.0"})},
    {"BaseEPowersInASetFormat", WithFormat(SetByHand(InBase(Numbers(TSide::Left, 0.01, 5000, 400, 900), E)), "#,##0"),
     {}, AtLeast(2)},
    {"BaseEPowersInASetFormatOnABottomAxis",
     WithFormat(SetByHand(InBase(Numbers(TSide::Bottom, 0.5, 3e6, 1000, 300), E)), "0.00"), {}, AtLeast(2)},
    // A set format's labels stand on values it writes exactly; a range that holds one draws it
    // alone; a range that holds none, every value of which the format writes alike ("0" over
    // -0.05645 .. -0.05643 in "#,##0", "-104.26" over -104.2645 .. -104.2627 in "#,##0.00"), draws
    // that one text, true of all of them.
    {"SetFormatOfUnitsOverAHundredthOfOne",
     WithFormat(Numbers(TSide::Top, -0.05645083334716139, -0.05643010431894801, 988, 173), "#,##0"), {},
     [](const TPainted& P, const std::vector<TLabel>& L) {
       Reads({"0"})(P, L);
       Count(1)(P, L);
     }},
    {"SetFormatOfHundredthsOverAFifthOfOne",
     WithFormat(Numbers(TSide::Right, -104.2645324719991, -104.26272819396985, 183, 217), "#,##0.00"), {},
     [](const TPainted& P, const std::vector<TLabel>& L) {
       Reads({"-104.26"})(P, L);
       Count(1)(P, L);
     }},
    {"SetFormatOfTenthsOverOneOfThem", WithFormat(SetByHand(Numbers(TSide::Left, 0.96, 1.04, 400, 600)), "0.0"), {},
     [](const TPainted& P, const std::vector<TLabel>& L) {
       Reads({"1.0"})(P, L);
       Count(1)(P, L);
     }},
    {"SetFormatOfMinutesInsideAMinute",
     WithFormat(SetByHand(Dates(TSide::Bottom, EncodeDate(1981, 7, 20) + 16 * Hour + 5.5 / 1440,
                                EncodeDate(1981, 7, 20) + 16 * Hour + 5.9 / 1440, 500, 300)),
                "hh:nn"),
     {}, [](const TPainted& P, const std::vector<TLabel>& L) {
       Reads({"16:05"})(P, L);
       Count(1)(P, L);
     }},
    {"SetFormatOfDaysInsideADay",
     WithFormat(SetByHand(Dates(TSide::Bottom, EncodeDate(2012, 10, 13) + 11 * Hour, EncodeDate(2012, 10, 13) + 16 * Hour,
                                500, 300)),
                "yyyy-mm-dd"),
     {}, [](const TPainted& P, const std::vector<TLabel>& L) {
       Reads({"2012-10-13"})(P, L);
       Count(1)(P, L);
     }},
    // A pane's end label moved inside its pane stays on its own tick.
    {"PaneEndLabelsTurnedOnTheirTicks", SetByHand(Numbers(TSide::Left, -1e308, 1e308, 800, 450)),
     [](TChart*, TChartAxis* A) {
       A->SetEndPosition(49);
       A->SetLabelsAngle(270);
       A->GetLabelsFont()->SetSize(10);
       A->GetLabelsFont()->SetStyle(TFontStyles{TFontStyle::fsBold});
     },
     Reads({"1E308", "-1E308"})},
    // A narrow axis of millions: a step of the ladder (5,000,000 or 2,000,000), not 4,000,000.
    {"MillionsOn150Pixels", SetByHand(Numbers(TSide::Bottom, 3.9e6, 8.1e6, 150, 300)), {}, {}},
    {"MillionsOn175Pixels", SetByHand(Numbers(TSide::Bottom, 3.9e6, 8.1e6, 175, 300)), {}, {}},
    {"MillionsOn200Pixels", SetByHand(Numbers(TSide::Bottom, 3.9e6, 8.1e6, 200, 300)), {}, {}},
    // A tiny span about a half: the fixed form, every label with its step's digits.
    {"TenMillionthOfAHalf", SetByHand(Numbers(TSide::Bottom, 0.5, 0.5000001, 256, 300)), {}, OneStepApart(2)},
    {"TenMillionthOfAHalfOnANarrowAxis", SetByHand(Numbers(TSide::Bottom, 0.5, 0.5000001, 160, 300)), {}, OneStepApart(1)},
    {"LogarithmicTenMillionthOfAHalfOnANarrowAxis",
     SetByHand(Logarithmic(Numbers(TSide::Bottom, 0.5, 0.5000001, 190, 300))), {}, OneStepApart(1)},

    // Labels measured with one text and drawn with another.
    {"FinerStepsNeedMoreDigits", Numbers(TSide::Bottom, 0.006647, 0.006784, 1329, 400), {}, {}},
    {"NegativeTenThousandths", Numbers(TSide::Bottom, -2.2531e-4, -2.2480e-4, 709, 400), {}, {}},
    {"ExponentTexts", Numbers(TSide::Bottom, 5.709e-6, 1.951e-5, 804, 400), {}, {}},
    {"HundredthsWideAxis", Numbers(TSide::Bottom, 0.0155269, 0.0155738, 1319, 400), {}, {}},
    {"HundredthsAtRatioTwo", Numbers(TSide::Bottom, 0.01769, 0.01772, 333, 300, 2), {}, {}},
    {"LeftLabelsTouching", Numbers(TSide::Left, 695, 2850, 400, 200), {}, {}},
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
    {"EndsSetByHandAreKept", SetByHand(Numbers(TSide::Bottom, -6.26e-149, 5.77e-149, 640, 400)), {},
     [](const TPainted& P, const std::vector<TLabel>& L) {
       EXPECT_EQ(P.Axis->GetMinimum(), -6.26e-149);
       EXPECT_EQ(P.Axis->GetMaximum(), 5.77e-149);
       EXPECT_EQ(P.Axis->IMinimum, -6.26e-149);
       EXPECT_EQ(P.Axis->IMaximum, 5.77e-149);
       EXPECT_GE(L.size(), 3u) << Texts(L);
     }},
    {"LogarithmicWithTinyPositiveEnds", Logarithmic(TSide::Left, 4.75e-286, 7.13e-285, 400, 400, true), {},
     [](const TPainted& P, const std::vector<TLabel>& L) {
       EXPECT_EQ(P.Axis->GetMinimum(), 4.75e-286);
       EXPECT_EQ(P.Axis->GetMaximum(), 7.13e-285);
       EXPECT_GE(L.size(), 2u) << Texts(L);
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
    // Logarithmic axes within about a decade.
    {"LogarithmicWithinADecadeAndAHalf", Logarithmic(TSide::Left, 22.9, 113, 400, 284), {},
     [](const TPainted& P, const std::vector<TLabel>& L) {
       // Between the powers at even steps of the power below: 30, 40, ... 100.
       ASSERT_GE(L.size(), 3u) << Texts(L);
       for (double V : Values(P, L)) EXPECT_TRUE(MultipleOf(V, 10, 1e-9)) << V << ": " << Texts(L);
     }},
    {"LogarithmicThinnedWithinADecade", Logarithmic(TSide::Left, 3.7e74, 8.1e74, 217, 365, true), {},
     [](const TPainted& P, const std::vector<TLabel>& L) {
       const std::vector<double> V = Values(P, L);
       ASSERT_GE(V.size(), 4u) << Texts(L);
       // One even step between the labels inside the axis (a label at an end may give way).
       for (std::size_t I = 3; I + 1 < V.size(); ++I)
         EXPECT_NEAR(V[I] - V[I - 1], V[2] - V[1], 1e-9 * V[I]) << Texts(L);
     }},
    // Logarithmic spans far narrower than a decade: labelled as a linear axis of the span is, at
    // one step throughout (past a power too), not at a tenth of the decade's power, which drew a
    // label or two where many fit.
    {"LogarithmicTenMillionthOfTheEnd",
     SetByHand(Logarithmic(Numbers(TSide::Right, 0.5, 0.5000001, 957, 500))), {}, OneStepApart(10)},
    {"LogarithmicTenMillionthOfTheEndOnAShortAxis",
     SetByHand(Logarithmic(Numbers(TSide::Bottom, 0.5, 0.5000001, 256, 981, 1, true))), {}, OneStepApart(2)},
    {"LogarithmicTenthOfADecadeOnATallAxis",
     Logarithmic(Numbers(TSide::Left, 2.9540872603818826, 3.2245704619800954, 1360, 1079)), {}, OneStepApart(20)},
    {"LogarithmicAcrossAThousand",
     Logarithmic(Numbers(TSide::Left, 753.4594158066282, 1172.3775336547185, 696, 741, 2, true)), {}, OneStepApart(15)},
    // Over more than a decade each decade may take a step of its own (0.007, 0.008, ... 0.01,
    // 0.012, ...): the rules' even steps, and labels along the whole axis.
    {"LogarithmicAcrossAHundredth",
     Logarithmic(Numbers(TSide::Left, 0.006396786619530006, 0.02708697358882617, 1213, 373, 2)), {},
     [](const TPainted&, const std::vector<TLabel>& L) { EXPECT_GE(L.size(), 8u) << Texts(L); }},
    {"LogarithmicAcrossTenMillion",
     Logarithmic(Numbers(TSide::Right, 6254350.561238368, 14873084.808868442, 357, 609, 1, true)), {}, OneStepApart(10)},
    // Ends at the largest doubles set by hand: the ladder's last rung, not a step past them.
    {"WholeDoublesSetByHand", SetByHand(Numbers(TSide::Bottom, -DBL_MAX, DBL_MAX, 719, 950, 2, true)), {},
     [](const TPainted&, const std::vector<TLabel>& L) { EXPECT_EQ(Texts(L), "\"-1E308\" \"0\" \"1E308\" "); }},
    // The ends of the double range on narrow axes: the ladder's last rung, not a step past it,
    // nor the range itself as a step (0 and 1.797E308), nor a step the walk refuses.
    {"WholeDoublesOnANarrowAxis", SetByHand(Numbers(TSide::Bottom, -DBL_MAX, DBL_MAX, 120, 300)), {}, AtLeast(1)},
    {"LargestDoubleFromZero", SetByHand(Numbers(TSide::Bottom, 0, DBL_MAX, 300, 300)), {}, Reads({"0", "1E308"})},
    {"LargestDoubleFromZeroOnANarrowAxis", SetByHand(Numbers(TSide::Bottom, 0, DBL_MAX, 120, 300)), {}, AtLeast(1)},
    // Under a second from a whole second on a short axis: labels of milliseconds are too wide
    // for two to fit, and one is drawn (at its tick, as the rules check).
    {"UnderASecondOnAShortAxis", AtRatio(Dates(TSide::Top, 58297, 58297.00000860277, 169, 282), 2), {},
     [](const TPainted& P, const std::vector<TLabel>& L) {
       EXPECT_EQ(L.size(), 1u) << Texts(L);
       EXPECT_EQ(Values(P, L).size(), L.size()) << Texts(L);
     }},
    // A fine step over values about 1 or more: more decimals, not the wider exponent form.
    {"FineStepOverValuesAboutOne", SetByHand(Numbers(TSide::Bottom, 2.9999999999, 3.0000000001, 260, 300)), {},
     [](const TPainted&, const std::vector<TLabel>& L) {
       ASSERT_GE(L.size(), 2u) << Texts(L);
       for (const TLabel& X : L) EXPECT_EQ(X.Text.find_first_of("Ee"), String::npos) << Texts(L);
     }},
    {"FineStepOverLargeValues", SetByHand(Numbers(TSide::Left, 1234.5678901, 1234.5678905, 400, 300)), {},
     [](const TPainted&, const std::vector<TLabel>& L) {
       ASSERT_GE(L.size(), 2u) << Texts(L);
       for (const TLabel& X : L) EXPECT_EQ(X.Text.find_first_of("Ee"), String::npos) << Texts(L);
     }},
    // Exponent labels many steps from zero lie on the multiples of their step.
    {"ExponentLabelsOnTheirSteps", Numbers(TSide::Bottom, -1.005862227655423e-277, -1.0058620945677249e-277, 1119, 799),
     {}, {}},
    {"ExponentLabelsOnTheirStepsOnALeftAxis",
     Numbers(TSide::Left, -1.4415851760540388e-136, -1.441585019620111e-136, 361, 216, 2, true), {}, {}},
    // Labels outside a narrow chart.
    {"NarrowChartWithTheLegend", Numbers(TSide::Left, -8.03e7, -7.67e7, 184, 300, 2, true), {}, {}},
    // The legend's values leave a right axis less room than its labels take: the labels' band
    // starts inside the chart, not past its left edge.
    {"NarrowChartWithTheLegendOnTheRight", Numbers(TSide::Right, -8.03e7, -7.67e7, 184, 300, 2, true), {}, {}},
    {"NarrowChartDatesOnTheRight",
     SetByHand(Dates(TSide::Right, EncodeDate(2610, 3, 17) + 0.3416, EncodeDate(2610, 3, 19) + 0.0131, 168, 1472, true)), {},
     {}},
    // The axis' items say what is drawn.
    {"ItemsAreTheLabelsDrawn", Dates(TSide::Bottom, EncodeDate(2024, 3, 15), EncodeDate(2024, 3, 16), 320, 240), {},
     [](const TPainted& P, const std::vector<TLabel>& L) {
       TAxisItems* Items = P.Axis->GetItems();
       ASSERT_EQ(Items->GetCount(), static_cast<std::int32_t>(L.size())) << Texts(L);
       const std::vector<TRectF> Rects = P.Axis->LabelItemRects();
       for (std::size_t I = 0; I < Rects.size(); ++I) {
         EXPECT_GE(Rects[I].Left, 0) << Items->Get(static_cast<std::int32_t>(I))->GetText();
         EXPECT_LE(Rects[I].Right, 320) << Items->Get(static_cast<std::int32_t>(I))->GetText();
         for (std::size_t J = I + 1; J < Rects.size(); ++J)
           EXPECT_FALSE(zeltest::OverlapOrTouch(Rects[I], Rects[J]))
               << Items->Get(static_cast<std::int32_t>(I))->GetText() << " and "
               << Items->Get(static_cast<std::int32_t>(J))->GetText();
       }
     }},
    // Custom items, which the program places, and the depth axis' labels: those too close to a
    // label decided before them (from the axis' maximum down; on the depth axis overlapping or
    // touching) give way, and a depth label that would cross the chart's edge is not drawn.
    {"CustomItemsTooCloseOnTheBottom", CustomItems(TSide::Bottom, 2362.480150969391, 2377.1100210270743, 1, 428, 618, 1, true),
     {}, ExpectSomeItemsGiveWay},
    {"CustomItemsTooCloseOnTheLeft", CustomItems(TSide::Left, 1943.2024893380128, 2039.0980259843145, 5, 1063, 325, 1, true),
     {}, ExpectSomeItemsGiveWay},
    {"CustomItemsInLargerFormatsOfTheirOwn",
     [] {
       TAxisCase C = CustomItems(TSide::Bottom, 0, 100, 5, 640, 300, 1, false);
       C.ItemFontSize = 22;
       return C;
     }(),
     {}, {}},
    {"CustomItemsInLargerFormatsOfTheirOwnOnTheLeft",
     [] {
       TAxisCase C = CustomItems(TSide::Left, 0, 100, 2, 400, 300, 1, false);
       C.ItemFontSize = 20;
       return C;
     }(),
     {}, {}},
    {"CustomItemsTooCloseAtRatioTwo", CustomItems(TSide::Right, -1487.8502613617175, -1035.8469823562023, 20, 262, 280, 2, true),
     {}, ExpectSomeItemsGiveWay},
    {"DepthLabelsTouching", Depth(3, 904, 173, 1, true), {}, DepthLabelsDrawn(2)},
    {"DepthLabelsOverlappingAndPastTheEdge", Depth(14, 847, 223, 2, false), {}, DepthLabelsDrawn(2)},
    {"DepthLabelsAllPastTheEdge", Depth(2, 622, 449, 2, false), {}, DepthLabelsDrawn(0)},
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

// Axes at the calendar's ends, their ends rounded out past it (automatic) or set there: no label
// names a value outside the calendar ("0000-00-00"), however the end's tolerance or the rounding
// to whole milliseconds moves a label.
TEST(AxisLabelCalendarEnds, NoLabelNamesAValueOutsideTheCalendar) {
  const double Last = EncodeDate(9999, 12, 31) + 1 - Ms, First = EncodeDate(1, 1, 1);
  struct TRow {
    double Lo, Hi;
    int Width;
    bool ByHand;
  };
  const TRow Rows[] = {{2958464.820720888, Last, 302, false}, {2958464.820720888, Last, 302, true},
                       {Last - 2.2, Last, 640, false},         {Last - 9.7, Last, 900, false},
                       {Last - 0.4, Last, 500, false},         {First, First + 1.3, 302, false},
                       {First, First + 5.5, 640, false},       {First - 0.99, First + 2.5, 640, true},
                       // (A day count before 1899-12-30 carries its time downwards: 23:45 of the
                       // first day lies below its midnight.)
                       {First - 0.98958333333333337, First + 1, 302, false},
                       {First - 0.98958333333333337, First + 1, 640, false},
                       {First - 0.5, First + 1, 900, false},
                       {First - 1 + 1e-7, First + 9, 400, true}};
  for (const TRow& R : Rows) {
    for (const TSide Side : {TSide::Bottom, TSide::Left}) {
      TAxisCase C = Dates(Side, R.Lo, R.Hi, R.Width, 300, true);
      C.SetByHand = R.ByHand;
      SCOPED_TRACE(C.Describe());
      const TPainted P = Paint(C);
      ASSERT_TRUE(P.Error.empty()) << P.Error;
      TAxisItems* Items = P.Axis->GetItems();
      for (std::int32_t I = 0; I < Items->GetCount(); ++I) {
        EXPECT_TRUE(IsCalendarDate(Items->Get(I)->GetValue())) << Items->Get(I)->GetText();
        EXPECT_NE(Items->Get(I)->GetText().rfind("0000", 0), 0u) << Items->Get(I)->GetText();
      }
    }
  }
}

}  // namespace
}  // namespace zel::axistest
