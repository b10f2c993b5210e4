// The ladder of date-time steps that date axes walk, and calendar-aware date stepping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Types.h"

namespace zel {

enum TDateTimeStep : std::uint8_t {
  dsMicrosecond,
  dsMillisecond,
  dsSecond,
  dsSeconds5,
  dsSeconds10,
  dsSeconds15,
  dsSeconds30,
  dsMinute,
  dsMinutes5,
  dsMinutes10,
  dsMinutes15,
  dsMinutes30,
  dsHour,
  dsHours2,
  dsHours6,
  dsHours12,
  dsDay,
  dsDays2,
  dsDays3,
  dsWeek,
  dsHalfMonth,
  dsMonth,
  dsMonths2,
  dsMonths3,
  dsMonths4,
  dsMonths6,
  dsYear,
  dsNone
};

// Length of each step in days (dsNone counts as one day).
inline constexpr double DateTimeStep[dsNone + 1] = {
    1.0 / 86400000000.0,  // dsMicrosecond
    1.0 / 86400000.0,     // dsMillisecond
    1.0 / 86400.0,        // dsSecond
    5.0 / 86400.0,        // dsSeconds5
    10.0 / 86400.0,       // dsSeconds10
    15.0 / 86400.0,       // dsSeconds15
    30.0 / 86400.0,       // dsSeconds30
    1.0 / 1440.0,         // dsMinute
    5.0 / 1440.0,         // dsMinutes5
    10.0 / 1440.0,        // dsMinutes10
    15.0 / 1440.0,        // dsMinutes15
    30.0 / 1440.0,        // dsMinutes30
    1.0 / 24.0,           // dsHour
    2.0 / 24.0,           // dsHours2
    0.25,                 // dsHours6
    0.5,                  // dsHours12
    1,                    // dsDay
    2,                    // dsDays2
    3,                    // dsDays3
    7,                    // dsWeek
    15,                   // dsHalfMonth
    30,                   // dsMonth
    60,                   // dsMonths2
    90,                   // dsMonths3
    120,                  // dsMonths4
    182,                  // dsMonths6
    365,                  // dsYear
    1                     // dsNone
};

// The step whose length is within one microsecond of StepInDays, searched from a year down;
// dsNone when there is none.
TDateTimeStep FindDateTimeStep(double StepInDays);

// Length of the step after the longest step not longer than StepInDays; a year when StepInDays
// is below one microsecond.
double NextDateTimeStep(double StepInDays);

// The steps a date-time axis takes by itself, from the shortest: 1, 2, 5, 10, 20, 50, 100, 200 and
// 500 milliseconds; 1, 5, 10, 15 and 30 seconds; the table's entries from a minute to a year; then
// years doubling. The shortest of them at or above StepInDays (the largest finite double when a
// doubling would overflow; a millisecond for anything below it, NaN included).
double CalendarStepAtLeast(double StepInDays);
// The step after Step (a step of the ladder above) on that ladder.
double NextCalendarStep(double Step);

// The calendar unit a step of that ladder from a month on moves by: dsMonth, dsMonths2,
// dsMonths3, dsMonths4 and dsMonths6 for 30, 60, 90, 120 and 182 days, dsYear for a year and its
// doublings; dsNone for shorter steps (and anything else).
TDateTimeStep CalendarLadderStep(double Step);

// The last boundary of that unit at or before Date, for a step of the ladder from a month on: the
// first of a month at midnight whose month counts whole steps from January (every month; odd
// months; quarters; January, May and September; half years), or 1 January of a year that is a
// whole multiple of the step's years (0001-01-01 where none lies at or before Date). A date
// outside the calendar (IsCalendarDate), or a shorter step, leaves Date as it is.
TDateTime CalendarBoundaryAtOrBefore(TDateTime Date, double Step);

// Date on its nearest whole millisecond where Step (in days) is a whole number of milliseconds,
// else Date itself (and where the day count has no milliseconds to spare, past about 100 million
// days). Labels whole steps apart then name their own times exactly: a value a rounding error
// past midnight before 1899-12-30 (a negative day count, whose time of day counts back from its
// day) reads as the midnight two days on.
double OnStepMilliseconds(double Date, double Step);

// Whether Date falls on a day of the calendar (years 1 to 9999).
bool IsCalendarDate(TDateTime Date);
// The calendar's first and last instants that labels may name, short of its very ends: day counts
// of the first day run from just above -693594 up to -693593, as its time counts back from the
// day; those of the last from 2958465 up to just below 2958466 (whose last millisecond would show
// as the day after).
inline constexpr double CalendarFirst = -693594 + 1e-6;
inline constexpr double CalendarLast = 2958466 - 1e-6;
// Narrows Lo .. Hi to its part in the calendar, short of its very ends (the last millisecond of
// 9999-12-31 would show as the day after), where that part is at least half of it; false, Lo and
// Hi as they are, where it is not.
bool CalendarPart(double& Lo, double& Hi);

// The finest unit a date-time format shows, in days: a millisecond (z), a second (s), a minute
// (n), an hour (h), else a day. Text in quotes is literal.
double DateTimeFormatGrain(const String& Format);

// Default label format for a date range: the short time format up to one day, else the short
// date format.
String DateTimeDefaultFormat(double RangeInDays);

// The formats date-time labels over a range may take when the program sets none, in the order
// they are tried: the default one (DateTimeDefaultFormat); when that is the time, the time with
// seconds and with milliseconds; then the date with the short time, the long time and the time
// with milliseconds. A format that comes out as one listed before is left out.
std::vector<String> DateTimeLabelFormats(double RangeInDays);

// Index of the first of Formats under which no two neighbouring Values read the same and, with
// Whole, each value is a whole number of the format's grain (the text names the value itself, not
// a time before it); the last index when none is (Formats must not be empty).
std::size_t FirstDistinctFormat(const std::vector<String>& Formats, const std::vector<double>& Values,
                                bool Whole = false);

// Date rounded to a step boundary: days, two or three days and weeks (day counts 2 + 7k) round
// to the nearest; half months, months and years go back to their first day at midnight. Steps
// below a day and a date of 0 leave it unchanged, and so do the calendar steps a date outside the
// calendar (IsCalendarDate).
TDateTime ZelRoundDate(TDateTime Date, TDateTimeStep Step);

// Moves Value one step up (Increment) or down. Numbers (not IsDateTime), fixed-length steps and
// values outside the calendar move by Amount; half months, months and years move along the
// calendar and drop the time of day. Yearly steps move by as many whole years as Amount holds
// 365 days, rounded up (at least one), so that at least Amount days are covered and a step of
// 365 x N days is N years wherever it starts. A day the target month lacks (29 February a year
// on) becomes that month's last day. A calendar step that would leave the calendar raises
// EConvertError and keeps Value.
void ZelDateTimeIncrement(bool IsDateTime, bool Increment, double& Value, double Amount,
                          TDateTimeStep Step);
// The same step, false (Value kept) where ZelDateTimeIncrement raises.
bool ZelTryDateTimeIncrement(bool IsDateTime, bool Increment, double& Value, double Amount,
                             TDateTimeStep Step);

}  // namespace zel
