#include "zelgraph/procs/DateTimeSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Math.h"
#include "platform/SysUtils.h"

namespace zel {

TDateTimeStep FindDateTimeStep(double StepInDays) {
  for (int I = dsYear; I >= dsMicrosecond; --I)
    if (std::fabs(DateTimeStep[I] - StepInDays) < DateTimeStep[dsMicrosecond])
      return static_cast<TDateTimeStep>(I);
  return dsNone;
}

double NextDateTimeStep(double StepInDays) {
  for (int I = dsMonths6; I >= dsMicrosecond; --I)
    if (DateTimeStep[I] <= StepInDays) return DateTimeStep[I + 1];
  return DateTimeStep[dsYear];
}

namespace {

constexpr double MSec = DateTimeStep[dsMillisecond];
constexpr std::int64_t MSecsPerDay = 86400000;

// The steps below a year of CalendarStepAtLeast, from the shortest.
constexpr double CalendarSteps[] = {
    MSec,       2 * MSec,   5 * MSec,   10 * MSec,  20 * MSec,  50 * MSec,  100 * MSec, 200 * MSec, 500 * MSec,
    DateTimeStep[dsSecond],    DateTimeStep[dsSeconds5],  DateTimeStep[dsSeconds10], DateTimeStep[dsSeconds15],
    DateTimeStep[dsSeconds30], DateTimeStep[dsMinute],    DateTimeStep[dsMinutes5],  DateTimeStep[dsMinutes10],
    DateTimeStep[dsMinutes15], DateTimeStep[dsMinutes30], DateTimeStep[dsHour],     DateTimeStep[dsHours2],
    DateTimeStep[dsHours6],    DateTimeStep[dsHours12],   DateTimeStep[dsDay],       DateTimeStep[dsDays2],
    DateTimeStep[dsDays3],     DateTimeStep[dsWeek],      DateTimeStep[dsHalfMonth], DateTimeStep[dsMonth],
    DateTimeStep[dsMonths2],   DateTimeStep[dsMonths3],   DateTimeStep[dsMonths4],   DateTimeStep[dsMonths6]};

// A step counts as reached a rounding error below it.
bool Reaches(double Step, double StepInDays) { return Step >= StepInDays * (1 - 1e-9); }

// The milliseconds into its day that a date's text shows (as DateTimeToString rounds them).
std::int64_t MSecOfDay(double Date) {
  const double Whole = std::trunc(Date);
  return static_cast<std::int64_t>(std::nearbyint(std::fabs(Date - Whole) * MSecsPerDay)) % MSecsPerDay;
}

// Whether the text of Date under a format of grain GrainMSec names Date itself.
bool ShownWhole(double Date, std::int64_t GrainMSec) {
  return !IsCalendarDate(Date) || MSecOfDay(Date) % GrainMSec == 0;
}

}  // namespace

double CalendarStepAtLeast(double StepInDays) {
  if (!(StepInDays > MSec)) return MSec;
  for (const double Step : CalendarSteps)
    if (Reaches(Step, StepInDays)) return Step;
  double Step = DateTimeStep[dsYear];
  while (!Reaches(Step, StepInDays)) {
    if (Step > std::numeric_limits<double>::max() / 2) return std::numeric_limits<double>::max();
    Step *= 2;
  }
  return Step;
}

double NextCalendarStep(double Step) { return CalendarStepAtLeast(Step * (1 + 1e-6)); }

namespace {

// The whole years of a step of N x 365 days (N of the ladder's doublings, or any count).
double YearsOf(double Step) { return std::nearbyint(Step / DateTimeStep[dsYear]); }

}  // namespace

TDateTimeStep CalendarLadderStep(double Step) {
  if (!(Step >= DateTimeStep[dsMonth] * (1 - 1e-9))) return dsNone;
  if (Step >= DateTimeStep[dsYear] * (1 - 1e-9)) return dsYear;
  const TDateTimeStep Found = FindDateTimeStep(Step);
  return Found >= dsMonth && Found <= dsMonths6 ? Found : dsNone;
}

TDateTime CalendarBoundaryAtOrBefore(TDateTime Date, double Step) {
  const TDateTimeStep Unit = CalendarLadderStep(Step);
  if (Unit == dsNone || !IsCalendarDate(Date)) return Date;
  int Year, Month, Day;
  DecodeDate(Date, Year, Month, Day);
  // (Read to the millisecond, as the labels show it: a time a rounding error before midnight is
  // the next day.)
  if (Unit == dsYear) {
    const double Years = std::max(1.0, YearsOf(Step));
    const double Whole = std::floor(Year / Years) * Years;
    return Whole >= 1 ? EncodeDate(static_cast<int>(Whole), 1, 1) : EncodeDate(1, 1, 1);
  }
  int Months = 1;
  switch (Unit) {
    case dsMonths2: Months = 2; break;
    case dsMonths3: Months = 3; break;
    case dsMonths4: Months = 4; break;
    case dsMonths6: Months = 6; break;
    default: break;
  }
  return EncodeDate(Year, (Month - 1) / Months * Months + 1, 1);
}

double OnStepMilliseconds(double Date, double Step) {
  const double StepMSecs = Step * MSecsPerDay;
  const double Whole = std::nearbyint(StepMSecs);
  if (!(Whole >= 1) || std::fabs(StepMSecs - Whole) > 1e-6 * Whole || !(std::fabs(Date) < 1e8)) return Date;
  return std::nearbyint(Date * MSecsPerDay) / MSecsPerDay;
}

bool IsCalendarDate(TDateTime Date) {
  int Year, Month, Day;
  DecodeDate(Date, Year, Month, Day);
  return Year != 0;
}

bool CalendarPart(double& Lo, double& Hi) {
  const double From = std::max(Lo, CalendarFirst), To = std::min(Hi, CalendarLast);
  // (In halves: the whole span may exceed the largest double.)
  if (!(From <= To) || !(0.5 * To - 0.5 * From >= 0.25 * Hi - 0.25 * Lo)) return false;
  Lo = From;
  Hi = To;
  return true;
}

double DateTimeFormatGrain(const String& Format) {
  // The first unit whose step changes the text of a date with every field set.
  const TDateTime Sample = EncodeDate(2001, 2, 3) + EncodeTime(4, 5, 6, 7);
  const String Text = DateTimeToString(Format, Sample);
  for (const TDateTimeStep Step : {dsMillisecond, dsSecond, dsMinute, dsHour})
    if (DateTimeToString(Format, Sample + DateTimeStep[Step]) != Text) return DateTimeStep[Step];
  return DateTimeStep[dsDay];
}

String DateTimeDefaultFormat(double RangeInDays) {
  return RangeInDays <= 1 ? FormatSettings().ShortTimeFormat : FormatSettings().ShortDateFormat;
}

std::vector<String> DateTimeLabelFormats(double RangeInDays) {
  const TFormatSettings& F = FormatSettings();
  const String Millis = F.LongTimeFormat + F.DecimalSeparator + "zzz";
  std::vector<String> Result{DateTimeDefaultFormat(RangeInDays)};
  auto Add = [&Result](const String& Format) {
    if (std::find(Result.begin(), Result.end(), Format) == Result.end()) Result.push_back(Format);
  };
  // Within a day the time alone tells labels apart unless the step is finer than it shows;
  // neighbours a whole day apart (or more) need the date.
  if (Result.front() == F.ShortTimeFormat) {
    Add(F.LongTimeFormat);
    Add(Millis);
  }
  for (const String& Time : {F.ShortTimeFormat, F.LongTimeFormat, Millis})
    Add(F.ShortDateFormat + ' ' + Time);
  return Result;
}

std::size_t FirstDistinctFormat(const std::vector<String>& Formats, const std::vector<double>& Values,
                                bool Whole) {
  for (std::size_t I = 0; I + 1 < Formats.size(); ++I) {
    if (Whole) {
      const auto Grain = static_cast<std::int64_t>(std::nearbyint(DateTimeFormatGrain(Formats[I]) * MSecsPerDay));
      if (!std::all_of(Values.begin(), Values.end(), [Grain](double V) { return ShownWhole(V, Grain); })) continue;
    }
    bool Distinct = true;
    String Previous;
    for (std::size_t N = 0; N < Values.size() && Distinct; ++N) {
      String Text = DateTimeToString(Formats[I], Values[N]);
      Distinct = N == 0 || Text != Previous;
      Previous = std::move(Text);
    }
    if (Distinct) return I;
  }
  return Formats.size() - 1;
}

TDateTime ZelRoundDate(TDateTime Date, TDateTimeStep Step) {
  if (Date == 0 || !std::isfinite(Date)) return Date;
  switch (Step) {
    case dsDay:
      return std::nearbyint(Date);
    case dsDays2:
      return std::nearbyint(Date / 2) * 2;
    case dsDays3:
      return std::nearbyint(Date / 3) * 3;
    case dsWeek:
      return std::nearbyint((Date - 2) / 7) * 7 + 2;
    default:
      break;
  }
  if (Step < dsHalfMonth || !IsCalendarDate(Date)) return Date;
  int Year, Month, Day;
  DecodeDate(Date, Year, Month, Day);
  switch (Step) {
    case dsHalfMonth:
      Day = Day < 15 ? 1 : 15;
      break;
    case dsYear:
      Day = 1;
      Month = 1;
      break;
    case dsNone:
      break;
    default:  // dsMonth .. dsMonths6
      Day = 1;
      break;
  }
  return EncodeDate(Year, Month, Day);
}

namespace {

// Moves Year/Month by Months (1..12) up or down; the caller sets the day.
void MoveMonths(int& Year, int& Month, int Months, bool Up) {
  if (Up) {
    Month += Months;
    if (Month > 12) {
      ++Year;
      Month -= 12;
    }
  } else if (Months < Month) {
    Month -= Months;
  } else {
    --Year;
    Month = Month + 12 - Months;
  }
}

int MonthsOf(TDateTimeStep Step) {
  switch (Step) {
    case dsMonth:
      return 1;
    case dsMonths2:
      return 2;
    case dsMonths3:
      return 3;
    case dsMonths4:
      return 4;
    case dsMonths6:
      return 6;
    default:
      return 0;
  }
}

// One step of ZelDateTimeIncrement; Encode(Year, Month, Day, Date) makes the date it lands on,
// false where there is none.
template <class TEncode>
bool DateTimeIncrement(bool IsDateTime, bool Increment, double& Value, double Amount, TDateTimeStep Step,
                       TEncode&& Encode) {
  const bool Calendar = Step == dsHalfMonth || Step == dsYear || MonthsOf(Step) > 0;
  // Values without a calendar date (not finite, or outside years 1 to 9999) move as plain numbers.
  if (!IsDateTime || !Calendar || !IsCalendarDate(Value)) {
    Value = Increment ? Value + Amount : Value - Amount;
    return true;
  }
  const double Target = Increment ? Value + Amount : Value - Amount;
  if (SameValue(Target, Value)) return true;

  int Year, Month, Day;
  DecodeDate(Value, Year, Month, Day);
  int NewDay = Day;
  if (Step == dsHalfMonth) {
    if (Increment) {
      if (Day < 15) {
        NewDay = 15;
      } else {
        MoveMonths(Year, Month, 1, true);
        NewDay = 1;
      }
    } else if (Day > 15) {
      NewDay = 15;
    } else if (Day > 1) {
      NewDay = 1;
    } else {
      MoveMonths(Year, Month, 1, false);
      NewDay = 15;
    }
  } else if (Step == dsYear) {
    // Whole years of 365 days, rounded up; the day stays, so that 29 February comes back in leap
    // years. (A count past the calendar's years leaves it: the encoding refuses it.)
    double Years = std::ceil(Amount / DateTimeStep[dsYear] * (1 - 1e-12));
    Years = Years >= 1 ? std::min(Years, 20000.0) : 1;
    Year += static_cast<int>(Increment ? Years : -Years);
  } else {
    MoveMonths(Year, Month, MonthsOf(Step), Increment);
    NewDay = 1;
  }
  if (Year >= 1 && Year <= 9999) NewDay = std::min(NewDay, DaysInAMonth(Year, Month));
  double Result = 0;
  if (!Encode(Year, Month, NewDay, Result)) return false;  // Value kept
  Value = Result;
  return true;
}

}  // namespace

void ZelDateTimeIncrement(bool IsDateTime, bool Increment, double& Value, double Amount,
                          TDateTimeStep Step) {
  DateTimeIncrement(IsDateTime, Increment, Value, Amount, Step, [](int Year, int Month, int Day, double& Date) {
    Date = EncodeDate(Year, Month, Day);  // raises where there is no such day
    return true;
  });
}

bool ZelTryDateTimeIncrement(bool IsDateTime, bool Increment, double& Value, double Amount,
                             TDateTimeStep Step) {
  return DateTimeIncrement(IsDateTime, Increment, Value, Amount, Step,
                           [](int Year, int Month, int Day, double& Date) { return TryEncodeDate(Year, Month, Day, Date); });
}

}  // namespace zel
