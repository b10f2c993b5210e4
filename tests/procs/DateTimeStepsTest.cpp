#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "zelgraph/procs/DateTimeSteps.h"

using namespace zel;

namespace {

constexpr double Micro = 1.0 / 86400000000.0;

TDateTime D(int Y, int M, int Day) { return EncodeDate(Y, M, Day); }

String Text(TDateTime T) { return FormatDateTime("yyyy-mm-dd hh:nn:ss", T); }

// A date-time as milliseconds along the calendar (a day count below zero runs its time of day
// back from the day: the value alone does not follow time there).
std::int64_t Instant(TDateTime T) {
  int Y, M, Day, H, N, S, Z;
  DecodeDate(T, Y, M, Day);
  DecodeTime(T, H, N, S, Z);
  return static_cast<std::int64_t>(EncodeDate(Y, M, Day)) * 86400000 + ((H * 60 + N) * 60 + S) * 1000 + Z;
}

}  // namespace

TEST(DateTimeStepsTest, FindDateTimeStep) {
  // Every step's length finds the step itself; dsNone's length (one day) finds dsDay.
  for (int S = dsMicrosecond; S <= dsYear; ++S)
    EXPECT_EQ(FindDateTimeStep(DateTimeStep[S]), S) << S;
  const struct {
    double Days;
    TDateTimeStep Expected;
  } Cases[] = {
      {1, dsDay},          {1.5, dsNone},          {365, dsYear},
      {1 + Micro / 2, dsDay}, {1 + 2 * Micro, dsNone}, {0, dsNone},
      {-1, dsNone},        {400, dsNone},
  };
  for (const auto& C : Cases) EXPECT_EQ(FindDateTimeStep(C.Days), C.Expected) << C.Days;
}

TEST(DateTimeStepsTest, NextDateTimeStep) {
  const struct {
    double Days, Expected;
  } Cases[] = {
      {1, 2},        {364, 365},          {0, 365},           {365, 365},
      {1e9, 365},    {1.0 / 24, 2.0 / 24}, {0.3, 0.5},         {Micro, 1.0 / 86400000},
      {Micro / 2, 365}, {59, 60},          {182, 365},
  };
  for (const auto& C : Cases) EXPECT_DOUBLE_EQ(NextDateTimeStep(C.Days), C.Expected) << C.Days;
}

TEST(DateTimeStepsTest, DefaultFormatSwitchesAtOneDay) {
  EXPECT_EQ(DateTimeDefaultFormat(0.5), FormatSettings().ShortTimeFormat);
  EXPECT_EQ(DateTimeDefaultFormat(1), FormatSettings().ShortTimeFormat);
  EXPECT_EQ(DateTimeDefaultFormat(1.01), FormatSettings().ShortDateFormat);
}

// Labels take the first format, from the range's default on, under which no two neighbours read
// the same.
TEST(DateTimeStepsTest, LabelFormatTellsNeighboursApart) {
  const double Hour = 1.0 / 24, Second = Hour / 3600;
  const TDateTime Day = D(2024, 3, 15);
  // Whole: the format also names each value itself, not a time before it (labels at steps).
  const struct {
    double Range, First, Step;
    int Count;
    String Expected, Whole;
  } Cases[] = {
      {1.5, Day, 6 * Hour, 7, "yyyy-MM-dd hh:nn", "yyyy-MM-dd hh:nn"},  // dates repeat: the time joins
      {5, Day, 1, 6, "yyyy-MM-dd", "yyyy-MM-dd"},                       // dates differ: kept
      {1, Day, 6 * Hour, 5, "hh:nn", "hh:nn"},                          // times differ: kept
      {1, Day, 1, 2, "yyyy-MM-dd hh:nn", "yyyy-MM-dd hh:nn"},           // a day apart: the same time
      {2.0 / 1440, Day, 10 * Second, 13, "hh:nn:ss", "hh:nn:ss"},       // steps below a minute
      {2 * Second, Day, 0.1 * Second, 21, "hh:nn:ss.zzz", "hh:nn:ss.zzz"},  // steps below a second
      {1, Day + 0.25, 1e-4 * Second, 2, "yyyy-MM-dd hh:nn:ss.zzz", "yyyy-MM-dd hh:nn:ss.zzz"},  // nothing tells them apart
      // Noon a day apart: the dates alone differ, but name the midnights before.
      {1.5, Day + 0.5, 1, 2, "yyyy-MM-dd", "yyyy-MM-dd hh:nn"},
      // Half minutes and half seconds: whole minutes (seconds) would name the times before.
      {1.0 / 1440, Day + 30 * Second, 30 * Second, 2, "hh:nn", "hh:nn:ss"},
      {2 * Second, Day + 0.5 * Second, 0.5 * Second, 2, "hh:nn:ss", "hh:nn:ss.zzz"},
      // Past the calendar no text names anything: the first format that reads apart.
      {1e6, 3e6, 1e5, 3, "yyyy-MM-dd hh:nn:ss.zzz", "yyyy-MM-dd hh:nn:ss.zzz"},
  };
  for (const auto& C : Cases) {
    std::vector<double> Values;
    for (int I = 0; I < C.Count; ++I) Values.push_back(C.First + I * C.Step);
    const std::vector<String> Formats = DateTimeLabelFormats(C.Range);
    EXPECT_EQ(Formats.front(), DateTimeDefaultFormat(C.Range));
    EXPECT_EQ(Formats[FirstDistinctFormat(Formats, Values)], C.Expected) << C.Range << " " << C.Step;
    EXPECT_EQ(Formats[FirstDistinctFormat(Formats, Values, true)], C.Whole) << C.Range << " " << C.Step;
  }
}

TEST(DateTimeStepsTest, FormatGrainIsTheFinestUnitShown) {
  const double Hour = 1.0 / 24, Minute = Hour / 60, Second = Minute / 60;
  const struct {
    String Format;
    double Grain;
  } Cases[] = {
      {"yyyy-MM-dd", 1},
      {"hh:nn", Minute},
      {"hh:nn:ss", Second},
      {"hh:nn:ss.zzz", Second / 1000},
      {"yyyy-MM-dd hh", Hour},
      {"hh:mm", Minute},           // minutes after the hour
      {"yyyy 'hh:nn'", 1},         // quoted text is literal
      {"tt", Second},              // the long time format
  };
  for (const auto& C : Cases) EXPECT_DOUBLE_EQ(DateTimeFormatGrain(C.Format), C.Grain) << C.Format;
}

// The steps a date-time axis takes by itself, in order, each named by the labels: milliseconds
// 1-2-5 below a second, then the table's entries from a second on without its 1-2-5 of days.
TEST(DateTimeStepsTest, CalendarStepsClimbTheLadder) {
  const double MSec = 1.0 / 86400000, Sec = 1000 * MSec, Min = 60 * Sec, Hour = 60 * Min;
  const double Ladder[] = {MSec,      2 * MSec, 5 * MSec, 10 * MSec, 20 * MSec, 50 * MSec, 100 * MSec, 200 * MSec,
                           500 * MSec, Sec,     5 * Sec,  10 * Sec,  15 * Sec,  30 * Sec,  Min,        5 * Min,
                           10 * Min,  15 * Min, 30 * Min, Hour,      2 * Hour,  6 * Hour,  12 * Hour,  1,
                           2,         3,        7,        15,        30,        60,        90,         120,
                           182,       365,      730,      1460};
  double Step = CalendarStepAtLeast(0);
  for (const double Expected : Ladder) {
    EXPECT_DOUBLE_EQ(Step, Expected);
    EXPECT_DOUBLE_EQ(CalendarStepAtLeast(Expected), Expected);  // a step is its own least
    Step = NextCalendarStep(Step);
  }
  const struct {
    double Days, Expected;
  } Cases[] = {
      {-1, MSec},          {1.5 * MSec, 2 * MSec}, {0.3 * Sec, 500 * MSec},
      {0.6 * Sec, Sec},    {2 * Sec, 5 * Sec},     {20 * Sec, 30 * Sec},
      {45 * Sec, Min},     {1.5, 2},               {200, 365},
      {366, 730},          {1000, 1460},           {1e300, 365 * std::ldexp(1.0, 989)},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max()},
      {std::numeric_limits<double>::quiet_NaN(), MSec},
  };
  for (const auto& C : Cases) EXPECT_DOUBLE_EQ(CalendarStepAtLeast(C.Days), C.Expected) << C.Days;
}

TEST(DateTimeStepsTest, CalendarDatesRunFromYearOneToYear9999) {
  const struct {
    double Date;
    bool Expected;
  } Cases[] = {
      {0, true},
      {D(1, 1, 1), true},
      {D(1, 1, 1) - 0.5, true},  // (noon: the time counts back from the day)
      {D(1, 1, 1) - 1, false},
      {D(9999, 12, 31) + 0.5, true},
      {D(9999, 12, 31) + 1, false},
      {1e300, false},
      {-std::numeric_limits<double>::max(), false},
      {std::numeric_limits<double>::infinity(), false},
      {std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const auto& C : Cases) EXPECT_EQ(IsCalendarDate(C.Date), C.Expected) << C.Date;
}

TEST(DateTimeStepsTest, RoundDateByFixedSteps) {
  const struct {
    TDateTime Date;
    TDateTimeStep Step;
    TDateTime Expected;
  } Cases[] = {
      {0, dsYear, 0},  // zero is never rounded
      {45000.3, dsHours12, 45000.3},
      {45000.3, dsMicrosecond, 45000.3},
      {2.5, dsDay, 2},  // halves go to even
      {3.5, dsDay, 4},
      {3, dsDays2, 4},  // 3 / 2 = 1.5 -> 2
      {5, dsDays2, 4},  // 5 / 2 = 2.5 -> 2
      {4.4, dsDays3, 3},
      {10, dsWeek, 9},
      {12.9, dsWeek, 16},
      {5.5, dsWeek, 2},  // (5.5 - 2) / 7 = 0.5 -> 0
      {-3, dsWeek, -5},
      {3e6 + 0.4, dsDay, 3e6},  // past the calendar fixed steps still round
      {1e300, dsHalfMonth, 1e300},  // and calendar ones leave the date as it is
      {-1e6, dsMonth, -1e6},
      {std::numeric_limits<double>::max(), dsYear, std::numeric_limits<double>::max()},
  };
  for (const auto& C : Cases)
    EXPECT_DOUBLE_EQ(ZelRoundDate(C.Date, C.Step), C.Expected) << C.Date << " step " << int(C.Step);
}

TEST(DateTimeStepsTest, RoundDateByCalendarSteps) {
  const TDateTime Afternoon = 0.6;
  const struct {
    TDateTime Date;
    TDateTimeStep Step;
    TDateTime Expected;
  } Cases[] = {
      {D(2024, 3, 20) + Afternoon, dsHalfMonth, D(2024, 3, 15)},
      {D(2024, 3, 3) + Afternoon, dsHalfMonth, D(2024, 3, 1)},
      {D(2024, 3, 15), dsHalfMonth, D(2024, 3, 15)},
      {D(2024, 3, 14), dsHalfMonth, D(2024, 3, 1)},
      {D(2024, 3, 31) + Afternoon, dsMonth, D(2024, 3, 1)},
      {D(2024, 8, 20), dsMonths6, D(2024, 8, 1)},
      {D(2024, 8, 20) + Afternoon, dsYear, D(2024, 1, 1)},
      {D(2024, 8, 20) + Afternoon, dsNone, D(2024, 8, 20)},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(Text(ZelRoundDate(C.Date, C.Step)), Text(C.Expected)) << Text(C.Date);
}

TEST(DateTimeStepsTest, IncrementWalksCalendarSequences) {
  const struct {
    TDateTime Start;
    bool Up;
    TDateTimeStep Step;
    TDateTime Expected[3];
  } Cases[] = {
      {D(2024, 5, 20), false, dsHalfMonth, {D(2024, 5, 15), D(2024, 5, 1), D(2024, 4, 15)}},
      {D(2024, 5, 3), true, dsHalfMonth, {D(2024, 5, 15), D(2024, 6, 1), D(2024, 6, 15)}},
      {D(2024, 12, 20), true, dsHalfMonth, {D(2025, 1, 1), D(2025, 1, 15), D(2025, 2, 1)}},
      {D(2024, 1, 31), true, dsMonth, {D(2024, 2, 1), D(2024, 3, 1), D(2024, 4, 1)}},
      {D(2024, 1, 1), false, dsMonths2, {D(2023, 11, 1), D(2023, 9, 1), D(2023, 7, 1)}},
      {D(2024, 3, 10), false, dsMonths3, {D(2023, 12, 1), D(2023, 9, 1), D(2023, 6, 1)}},
      {D(2024, 9, 30), true, dsMonths6, {D(2025, 3, 1), D(2025, 9, 1), D(2026, 3, 1)}},
      {D(2024, 11, 5), true, dsMonths4, {D(2025, 3, 1), D(2025, 7, 1), D(2025, 11, 1)}},
      // A yearly step from 29 February lands on the last day of February and comes back to
      // the 29th in the next leap year.
      {D(2024, 2, 29), true, dsYear, {D(2025, 2, 28), D(2026, 2, 28), D(2027, 2, 28)}},
      {D(2024, 2, 29), false, dsYear, {D(2023, 2, 28), D(2022, 2, 28), D(2021, 2, 28)}},
  };
  for (const auto& C : Cases) {
    double V = C.Start + 0.25;  // the time of day is dropped
    for (TDateTime E : C.Expected) {
      const double Amount = C.Step == dsYear ? 1 : DateTimeStep[C.Step];
      ZelDateTimeIncrement(true, C.Up, V, Amount, C.Step);
      EXPECT_EQ(Text(V), Text(E)) << "from " << Text(C.Start) << " step " << int(C.Step);
    }
  }
}

TEST(DateTimeStepsTest, YearlyStepsCoverTheAmount) {
  double V = D(2001, 1, 1);
  ZelDateTimeIncrement(true, true, V, 730, dsYear);
  EXPECT_EQ(Text(V), Text(D(2003, 1, 1)));

  V = D(2004, 2, 29);
  ZelDateTimeIncrement(true, true, V, 4 * 365, dsYear);
  EXPECT_EQ(Text(V), Text(D(2008, 2, 29)));

  V = D(2003, 6, 1);
  ZelDateTimeIncrement(true, false, V, 800, dsYear);
  EXPECT_EQ(Text(V), Text(D(2000, 6, 1)));
}

TEST(DateTimeStepsTest, IncrementByPlainAmounts) {
  const struct {
    bool IsDateTime, Up;
    TDateTimeStep Step;
    double Start, Amount, Expected;
  } Cases[] = {
      {false, true, dsMonth, 10.5, 3, 13.5},  // numbers ignore the step
      {false, false, dsYear, 10.5, 3, 7.5},
      {true, true, dsDay, 45000.25, 1, 45001.25},  // fixed steps keep the time of day
      {true, false, dsHours6, 45000.25, 0.25, 45000},
      {true, true, dsMonth, 45000.25, 0, 45000.25},  // no distance: nothing moves
      {true, true, dsYear, 45000.25, 1e-13, 45000.25},
  };
  for (const auto& C : Cases) {
    double V = C.Start;
    ZelDateTimeIncrement(C.IsDateTime, C.Up, V, C.Amount, C.Step);
    EXPECT_DOUBLE_EQ(V, C.Expected) << C.Start << " step " << int(C.Step);
  }
}

TEST(DateTimeStepsTest, StepPastTheCalendarRaisesAndKeepsTheValue) {
  const double Start = D(9999, 12, 20);
  for (TDateTimeStep Step : {dsYear, dsMonth, dsHalfMonth}) {
    double V = Start;
    EXPECT_THROW(ZelDateTimeIncrement(true, true, V, 400, Step), EConvertError) << int(Step);
    EXPECT_EQ(V, Start);
  }
  double V = D(2000, 1, 1);
  EXPECT_THROW(ZelDateTimeIncrement(true, true, V, 1e7, dsYear), EConvertError);
  EXPECT_EQ(V, D(2000, 1, 1));
}

// The step that does not raise: false and the value kept where the calendar ends; values past its
// ends have no months and move by the amount.
TEST(DateTimeStepsTest, TryStepStopsAtTheCalendarsEnds) {
  const struct {
    double Start;
    bool Up;
    TDateTimeStep Step;
    double Amount;
    bool Moved;
    double Expected;
  } Cases[] = {
      {D(9999, 12, 20), true, dsMonth, 30, false, D(9999, 12, 20)},
      {D(9999, 12, 20), true, dsHalfMonth, 15, false, D(9999, 12, 20)},
      {D(9999, 6, 1), true, dsYear, 365, false, D(9999, 6, 1)},
      {D(1, 1, 10), false, dsHalfMonth, 15, true, D(1, 1, 1)},
      {D(1, 1, 1), false, dsHalfMonth, 15, false, D(1, 1, 1)},
      {D(1, 3, 1), false, dsMonths6, 182, false, D(1, 3, 1)},
      {D(2024, 3, 20), false, dsMonth, 30, true, D(2024, 2, 1)},
      {1e300, false, dsMonth, 30, true, 1e300 - 30},
      {-1e6, true, dsYear, 365, true, -1e6 + 365},
      {D(9999, 12, 31) + 10, false, dsMonth, 30, true, D(9999, 12, 31) - 20},
  };
  for (const auto& C : Cases) {
    double V = C.Start;
    EXPECT_EQ(ZelTryDateTimeIncrement(true, C.Up, V, C.Amount, C.Step), C.Moved) << C.Start << " step " << int(C.Step);
    EXPECT_DOUBLE_EQ(V, C.Expected) << C.Start << " step " << int(C.Step);
  }
}

// The calendar unit of each step an axis takes by itself from a month on.
TEST(DateTimeStepsTest, CalendarLadderStepsFromAMonthOn) {
  const struct {
    double Step;
    TDateTimeStep Unit;
  } Cases[] = {
      {15, dsNone},        {29, dsNone},   {30, dsMonth},     {60, dsMonths2}, {90, dsMonths3},
      {120, dsMonths4},    {182, dsMonths6}, {365, dsYear},   {730, dsYear},   {365 * 1024.0, dsYear},
      {100, dsNone},       {0, dsNone},    {std::numeric_limits<double>::quiet_NaN(), dsNone},
  };
  for (const auto& C : Cases) EXPECT_EQ(CalendarLadderStep(C.Step), C.Unit) << C.Step;
}

// The boundary of a step's unit at or before a date: the first of a month that counts whole
// steps from January, 1 January of a multiple of the years; dates outside the calendar and
// shorter steps stay as they are.
TEST(DateTimeStepsTest, CalendarBoundaryOfEachUnit) {
  const TDateTime Noon = 0.5;
  const struct {
    TDateTime Date;
    double Step;
    TDateTime Expected;
  } Cases[] = {
      {D(2024, 6, 7) + Noon, 30, D(2024, 6, 1)},
      {D(2024, 6, 7) + Noon, 60, D(2024, 5, 1)},
      {D(2024, 6, 7) + Noon, 90, D(2024, 4, 1)},
      {D(2024, 3, 31) + Noon, 90, D(2024, 1, 1)},
      {D(2024, 12, 31), 120, D(2024, 9, 1)},
      {D(2024, 6, 30), 182, D(2024, 1, 1)},
      {D(2024, 7, 1), 182, D(2024, 7, 1)},  // a boundary is its own
      {D(2024, 6, 7), 365, D(2024, 1, 1)},
      {D(2025, 6, 7), 730, D(2024, 1, 1)},
      {D(2031, 6, 7), 8 * 365, D(2024, 1, 1)},
      {D(9999, 12, 31) + Noon, 2048 * 365, D(8192, 1, 1)},
      {D(5, 6, 7), 8 * 365, D(1, 1, 1)},  // no multiple of 8 years yet: the calendar's first day
      {D(1, 1, 1) - Noon, 90, D(1, 1, 1)},  // noon of the first day (its time counts back)
      {D(1781, 5, 25) + 0.3, 30, D(1781, 5, 1)},  // a day count below zero
      {D(2024, 6, 7) + Noon, 15, D(2024, 6, 7) + Noon},  // shorter steps: as it is
      {3e6, 365, 3e6},  // outside the calendar: as it is
      {-1e6, 30, -1e6},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(Text(CalendarBoundaryAtOrBefore(C.Date, C.Step)), Text(C.Expected)) << Text(C.Date) << " by " << C.Step;
  EXPECT_EQ(CalendarBoundaryAtOrBefore(3e6, 365), 3e6);
}

// For random dates of the calendar and every step from a month on: the boundary is a first of
// the month at midnight, of a month (year) counting whole steps, at or before the date (to the
// millisecond), and the next one after it (a step up) lies past the date.
TEST(DateTimeStepsTest, CalendarBoundariesOfRandomDates) {
  std::uint64_t State = 0xCA1E4DA2ull;
  auto Uniform = [&State]() {
    std::uint64_t Z = (State += 0x9E3779B97F4A7C15ull);
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<double>((Z ^ (Z >> 31)) >> 11) * 0x1.0p-53;
  };
  const double Steps[] = {30, 60, 90, 120, 182, 365, 730, 1460, 2920, 5840, 11680, 365 * 1024.0};
  const double First = D(1, 1, 1) - 0.999, Last = D(9999, 12, 31) + 0.999;
  for (int N = 0; N < 2000; ++N) {
    const double Date = First + (Last - First) * Uniform();
    for (const double Step : Steps) {
      const TDateTime B = CalendarBoundaryAtOrBefore(Date, Step);
      int Y, M, Dd, H, Mi, S, Z;
      DecodeDate(B, Y, M, Dd);
      DecodeTime(B, H, Mi, S, Z);
      const int Months = Step >= 365 ? 12 * static_cast<int>(std::lround(Step / 365)) : Step >= 182 ? 6 : static_cast<int>(Step / 30);
      const String Case = "case " + std::to_string(N) + ": " + Text(Date) + " (" + std::to_string(Date) + ") by " +
                          std::to_string(Step) + " -> " + Text(B);
      ASSERT_EQ(Dd, 1) << Case;
      ASSERT_EQ(H + Mi + S + Z, 0) << Case;
      ASSERT_TRUE((std::int64_t(Y) * 12 + M - 1) % Months == 0 || (Y == 1 && M == 1)) << Case;
      // At or before the date as the labels read it (to the millisecond), the next one after it.
      ASSERT_LE(Instant(B), Instant(Date)) << Case;
      double Next = B;
      if (ZelTryDateTimeIncrement(true, true, Next, Step, CalendarLadderStep(Step))) {
        ASSERT_GT(Instant(Next), Instant(Date)) << Case;
      }
    }
  }
}

// A yearly step of N x 365 days moves N whole years wherever it starts, also where leap days
// add up to more than a year (a step of 2048 years), and covers at least Amount days.
TEST(DateTimeStepsTest, YearlyStepsOfManyYearsMoveWholeYears) {
  const struct {
    TDateTime Start;
    bool Up;
    double Amount;
    TDateTime Expected;
  } Cases[] = {
      {D(8192, 1, 1), false, 2048 * 365.0, D(6144, 1, 1)},
      {D(2048, 1, 1), true, 2048 * 365.0, D(4096, 1, 1)},
      {D(2000, 1, 1), false, 1024 * 365.0, D(976, 1, 1)},
      {D(2003, 6, 1), false, 800, D(2000, 6, 1)},  // 2.2 years of 365 days: three
      {D(2004, 2, 29), true, 365, D(2005, 2, 28)},
  };
  for (const auto& C : Cases) {
    double V = C.Start;
    ZelDateTimeIncrement(true, C.Up, V, C.Amount, dsYear);
    EXPECT_EQ(Text(V), Text(C.Expected)) << Text(C.Start) << " by " << C.Amount;
    EXPECT_GE(std::fabs(V - C.Start), C.Amount);
  }
}

// Labels whole steps of milliseconds apart lie on whole milliseconds; other steps, and day
// counts past what a double holds to the millisecond, stay as they are.
TEST(DateTimeStepsTest, LabelsOnWholeMilliseconds) {
  const double Ms = 1.0 / 86400000;
  // Midnight before 1899-12-30 a rounding error up reads as the midnight two days on.
  const double Midnight = D(1781, 5, 25);
  const double Up = std::nextafter(Midnight, 0.0);
  EXPECT_NE(Text(Up), Text(Midnight));
  EXPECT_EQ(OnStepMilliseconds(Up, 0.25), Midnight);
  EXPECT_EQ(Text(OnStepMilliseconds(Up, 0.25)), Text(Midnight));
  EXPECT_EQ(OnStepMilliseconds(45000 + 0.1 * Ms, 5 * Ms), std::nearbyint((45000 + 0.1 * Ms) * 86400000) / 86400000);
  EXPECT_EQ(OnStepMilliseconds(45000 + 0.1 * Ms, 0.5 * Ms), 45000 + 0.1 * Ms);  // below a millisecond
  EXPECT_EQ(OnStepMilliseconds(45000 + 0.1 * Ms, 1.5 * Ms), 45000 + 0.1 * Ms);  // no whole number of them
  EXPECT_EQ(OnStepMilliseconds(1e9 + 0.3, Ms), 1e9 + 0.3);
}

// The part of a range in the calendar, where that is most of it.
TEST(DateTimeStepsTest, CalendarPartOfARange) {
  const double Max = std::numeric_limits<double>::max();
  const struct {
    double Lo, Hi;
    bool Narrowed;
    double ExpectedLo, ExpectedHi;
  } Cases[] = {
      {D(9960, 1, 1), D(9999, 12, 31) + 40, true, D(9960, 1, 1), D(9999, 12, 31) + 1 - 1e-6},
      {D(1, 1, 1) - 30, D(40, 1, 1), true, D(1, 1, 1) - 1 + 1e-6, D(40, 1, 1)},
      {D(2000, 1, 1), D(2001, 1, 1), true, D(2000, 1, 1), D(2001, 1, 1)},
      {0, Max, false, 0, Max},  // mostly past the calendar
      {-Max, Max, false, -Max, Max},
      {3e6, 4e6, false, 3e6, 4e6},
  };
  for (const auto& C : Cases) {
    double Lo = C.Lo, Hi = C.Hi;
    EXPECT_EQ(CalendarPart(Lo, Hi), C.Narrowed) << C.Lo << " .. " << C.Hi;
    EXPECT_DOUBLE_EQ(Lo, C.ExpectedLo) << C.Lo << " .. " << C.Hi;
    EXPECT_DOUBLE_EQ(Hi, C.ExpectedHi) << C.Lo << " .. " << C.Hi;
  }
}
