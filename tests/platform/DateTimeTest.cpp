// Dates and times: encoding on the 1899-12-30 day count, formatting and reading text.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "platform/SysUtils.h"
#include "tests/support/SeededRandom.h"

using namespace zel;

namespace {

// Quiet NaN, which the decoders turn into all-zero fields, DayOfWeek into 0, and the formatter
// into zero digits with empty names.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Builds one value from a calendar date and a clock time. ComposeDateTime is used rather than
// plain addition because, before day 0, the time fraction runs away from zero: day -1 at 06:00 is
// -1.25, not -0.75. Fields out of range make the encoders throw EConvertError, so each caller must
// pass a real date and time.
TDateTime At(int Y, int Mo, int D, int H = 0, int Mi = 0, int S = 0, int Ms = 0) {
  return ComposeDateTime(EncodeDate(Y, Mo, D), EncodeTime(H, Mi, S, Ms));
}

}  // namespace

// Each row pins a date to its count of days from 1899-12-30 and to its weekday, then checks both
// directions and decoding with a time attached. The rows cover both sides of day 0, the century
// year 1900 (28 Feb is day 60 and 1 Mar is day 61, with no 29th between), the leap day of 2000,
// and the ends of the range: 0001-01-01 at -693593 and 9999-12-31 at 2958465.
TEST(CalendarTest, DayNumbersRoundTrip) {
  struct Case {
    int Y, M, D;
    double Day;
    int Weekday;  // 1 = Sunday
  } Cases[] = {
      {1899, 12, 30, 0, 7},       {1899, 12, 29, -1, 6},    {1900, 2, 28, 60, 4},   {1900, 3, 1, 61, 5},
      {1970, 1, 1, 25569, 5},     {2000, 2, 29, 36585, 3},  {2016, 4, 25, 42485, 2}, {2100, 3, 1, 73110, 2},
      {1600, 12, 31, -109206, 1}, {4, 2, 29, -692439, 1},   {1, 1, 1, -693593, 2},  {9999, 12, 31, 2958465, 6},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(EncodeDate(C.Y, C.M, C.D), C.Day) << C.Y << "-" << C.M << "-" << C.D;
    int Y, M, D;
    DecodeDate(C.Day, Y, M, D);
    // Packs year, month and day into one number so a mismatch shows as a single readable value;
    // for example, 2016-04-25 becomes 20160425.
    EXPECT_EQ(Y * 10000 + M * 100 + D, C.Y * 10000 + C.M * 100 + C.D) << C.Day;
    // The time of day does not change the date, on either side of day 0.
    DecodeDate(ComposeDateTime(C.Day, 0.75), Y, M, D);
    EXPECT_EQ(Y * 10000 + M * 100 + D, C.Y * 10000 + C.M * 100 + C.D) << C.Day << " with time";
    // Adding midday checks that the weekday comes from the day part alone. Day 0 is a Saturday (7)
    // and day -1 is a Friday (6).
    EXPECT_EQ(DayOfWeek(ComposeDateTime(C.Day, 0.5)), C.Weekday) << C.Day;
  }
}

// 1900 is not a leap year but 2000 is, following the century rule. A month outside 1..12 gives 0
// days rather than an error, whatever the year.
TEST(CalendarTest, LeapYearsAndMonthLengths) {
  struct Case {
    int Year, Month;
    bool Leap;
    int Days;
  } Cases[] = {
      {2016, 2, true, 29}, {2015, 2, false, 28}, {1900, 2, false, 28}, {2000, 2, true, 29},
      {2016, 4, true, 30}, {2015, 12, false, 31}, {2016, 13, true, 0}, {2016, 0, true, 0},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(IsLeapYear(C.Year), C.Leap) << C.Year;
    EXPECT_EQ(DaysInAMonth(C.Year, C.Month), C.Days) << C.Year << "/" << C.Month;
  }
}

// Each row breaks one rule: a year outside 1..9999, 29 February in a common year, a day past the
// month's end, or a month or day of 0 or 13. The Try form must return false and leave its output
// alone, while the plain form throws EConvertError with a fixed message.
TEST(CalendarTest, InvalidEncodeArguments) {
  struct DateCase {
    int Y, M, D;
  } Dates[] = {{0, 1, 1}, {10000, 1, 1}, {2015, 2, 29}, {2016, 2, 30}, {2016, 13, 1}, {2016, 0, 1}, {2016, 1, 0}, {2016, 4, 31}};
  for (const DateCase& C : Dates) {
    TDateTime V = 123;
    EXPECT_FALSE(TryEncodeDate(C.Y, C.M, C.D, V));
    // The output keeps its earlier 123, so a failed Try call writes no partial value.
    EXPECT_EQ(V, 123);
    try {
      EncodeDate(C.Y, C.M, C.D);
      // Reached only when EncodeDate did not throw; the row's date is printed so the failing case
      // is visible.
      ADD_FAILURE() << C.Y << "-" << C.M << "-" << C.D;
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.GetMessage(), "Invalid argument to date encode");
    }
  }
  struct TimeCase {
    int H, M, S, Ms;
  } Times[] = {{24, 0, 0, 0}, {-1, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {0, 0, 0, -1}};
  // Hours must be 0..23, minutes and seconds 0..59, and milliseconds 0..999; 24:00 and negative
  // fields are refused just like the dates above.
  for (const TimeCase& C : Times) {
    TDateTime V = 123;
    EXPECT_FALSE(TryEncodeTime(C.H, C.M, C.S, C.Ms, V));
    try {
      EncodeTime(C.H, C.M, C.S, C.Ms);
      ADD_FAILURE() << C.H << ":" << C.M << ":" << C.S << "." << C.Ms;
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.GetMessage(), "Invalid argument to time encode");
    }
  }
}

TEST(CalendarTest, DecodeTimeAndEdges) {
  struct Case {
    TDateTime Value;
    int Y, Mo, D, H, Mi, S, Ms;
  } Cases[] = {
      {EncodeTime(13, 45, 10, 123), 1899, 12, 30, 13, 45, 10, 123},
      {EncodeTime(23, 59, 59, 999), 1899, 12, 30, 23, 59, 59, 999},
      // Before day 0 the fraction counts away from zero: -1.25 is the 29th at 06:00.
      {-1.25, 1899, 12, 29, 6, 0, 0, 0},
      {-0.5, 1899, 12, 30, 12, 0, 0, 0},
      {ComposeDateTime(-2, EncodeTime(18, 30, 0, 0)), 1899, 12, 28, 18, 30, 0, 0},
      // A time within half a millisecond of midnight belongs to the next day, date and time alike.
      {42485.9999999999, 2016, 4, 26, 0, 0, 0, 0},
      {-1.9999999999999, 1899, 12, 30, 0, 0, 0, 0},
      {-693593.5, 1, 1, 1, 12, 0, 0, 0},
      // Outside years 1..9999, and NaN, decode as zeros.
      {NaN, 0, 0, 0, 0, 0, 0, 0},
      {2958466.0, 0, 0, 0, 0, 0, 0, 0},
      {-693594.0, 0, 0, 0, 0, 0, 0, 0},
      {1e300, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& C : Cases) {
    int Y, Mo, D, H, Mi, S, Ms;
    DecodeDate(C.Value, Y, Mo, D);
    DecodeTime(C.Value, H, Mi, S, Ms);
    // Comparing whole vectors prints every field of a mismatching case, not just the first wrong
    // one.
    EXPECT_EQ((std::vector<int>{Y, Mo, D, H, Mi, S, Ms}), (std::vector<int>{C.Y, C.Mo, C.D, C.H, C.Mi, C.S, C.Ms}))
        << C.Value;
  }
  // 0 lies outside the 1..7 weekday range, so a value with no date has no weekday.
  EXPECT_EQ(DayOfWeek(NaN), 0);
  // For a negative day the fraction moves away from zero (-1 plus a quarter day is -1.25); for a
  // positive day it is plain addition.
  EXPECT_EQ(ComposeDateTime(-1, 0.25), -1.25);
  EXPECT_EQ(ComposeDateTime(1, 0.25), 1.25);
}

TEST(CalendarTest, NowAndDateAgree) {
  TDateTime D = Date(), N = Now();
  // Date() carries no time of day, so it equals its own truncation.
  EXPECT_EQ(D, std::trunc(D));
  // Now() may pass midnight after Date() was taken.
  EXPECT_TRUE(std::trunc(N) == D || std::trunc(N) == D + 1);
  int Y, M, Dd;
  DecodeDate(N, Y, M, Dd);
  // Checks that Now() decodes to a current year rather than the zero fields of an out-of-range
  // value.
  EXPECT_GE(Y, 2020);
}

// Runs each format over a fixed Monday afternoon. Token case does not matter. '/' and ':' in a
// format are replaced by the date separator '-' and the time separator ':'. m or mm means minutes
// right after an hour token and months elsewhere, so hh:nn dd/mm gives month 04. Text in single or
// double quotes, and characters that form no token, are copied as they stand.
TEST(FormatDateTimeTest, Tokens) {
  const TDateTime T = At(2016, 4, 25, 13, 45, 10, 123);  // a Monday
  // With twelve-hour tokens, am/pm and a/p keep the case written in the format, ampm prints upper
  // case, hour 0 shows as 12 am and hour 12 as 12 PM. For years, yyyy pads to four digits (year 5
  // is 0005), y and yy give the last two digits, and yyy gives four.
  struct Case {
    const char* Format;
    // c is the short date followed by the long time, with the time dropped at exactly midnight,
    // and an empty format acts as c. ddddd and dddddd are the short and long date; t and tt are
    // the short and long time.
    TDateTime Value;
    const char* Expected;
  } Cases[] = {
      {"yyyy-mm-dd hh:nn:ss.zzz", T, "2016-04-25 13:45:10.123"},
      {"d/m/yy", T, "25-4-16"},
      {"MM/DD/YYYY", T, "04-25-2016"},
      {"dd mmm yyyy", T, "25 Apr 2016"},
      {"dddd, mmmm d", T, "Monday, April 25"},
      {"ddd", T, "Mon"},
      {"ddddd", T, "2016-04-25"},
      {"dddddd", T, "Monday, April 25, 2016"},
      {"h:mm", T, "13:45"},
      {"hh:mm:ss", T, "13:45:10"},
      {"hh:nn dd/mm", T, "13:45 25-04"},  // a month after a day token
      {"mm", T, "04"},
      {"h:n:s z", At(2016, 4, 25, 3, 4, 5, 6), "3:4:5 6"},
      {"zzz", At(2016, 4, 25, 3, 4, 5, 6), "006"},
      {"h:nn am/pm", T, "1:45 pm"},
      {"h:nn AM/PM", T, "1:45 PM"},
      {"h a/p", T, "1 p"},
      {"hh ampm", T, "01 PM"},
      {"h:nn am/pm", At(2016, 4, 25, 0, 5), "12:05 am"},
      {"h:nn AM/PM", At(2016, 4, 25, 12, 0), "12:00 PM"},
      {"c", T, "2016-04-25 13:45:10"},
      {"c", At(2016, 4, 25), "2016-04-25"},
      {"", T, "2016-04-25 13:45:10"},
      {"t", T, "13:45"},
      {"tt", T, "13:45:10"},
      {"'at' hh\"h\"", T, "at 13h"},
      {"'yyyy'", T, "yyyy"},
      {"yyyy", At(5, 1, 1), "0005"},
      {"yy", At(2005, 1, 1), "05"},
      {"y", At(2016, 1, 1), "16"},
      {"yyy", At(2016, 1, 1), "2016"},
      {"[x] q", T, "[x] q"},
      {"yyyy-mm-dd hh:nn", -1.25, "1899-12-29 06:00"},
      {"yyyy-mm-dd ddd mmm", NaN, "0000-00-00  "},
  };
  // The format is printed with any failure because several rows share one value.
  for (const Case& C : Cases) EXPECT_EQ(FormatDateTime(C.Format, C.Value), C.Expected) << C.Format;
  // DateTimeToStr gives the same text as the c format.
  EXPECT_EQ(DateTimeToStr(T), "2016-04-25 13:45:10");
  // DateTimeToString takes its format first and matches FormatDateTime.
  EXPECT_EQ(DateTimeToString("dd", T), "25");
}

TEST(FormatDateTimeTest, SettingsAndNestedFormats) {
  const TDateTime T = At(2016, 4, 25, 13, 45, 10);
  TFormatSettings FS;
  FS.DateSeparator = '.';
  FS.TimeSeparator = 'h';
  FS.ShortDateFormat = "dd/mm/yyyy";
  FS.LongTimeFormat = "hh:nn";
  // ShortMonthNames is indexed from 0, so index 3 is April, the month of T.
  FS.ShortMonthNames[3] = "avr.";
  // c expands to ShortDateFormat plus LongTimeFormat, with '/' replaced by '.' and ':' by 'h', so
  // dd/mm/yyyy hh:nn becomes 25.04.2016 13h45.
  EXPECT_EQ(FormatDateTime("c", T, FS), "25.04.2016 13h45");
  EXPECT_EQ(FormatDateTime("d mmm", T, FS), "25 avr.");
  EXPECT_EQ(DateTimeToStr(T, FS), "25.04.2016 13h45");
  // Formats that refer to each other end instead of recursing forever.
  FS.ShortDateFormat = "c";
  // tt expands to LongTimeFormat, which is itself tt, and c expands to a ShortDateFormat of c.
  // Both refer back to themselves, and only the absence of an exception is checked, not the text.
  FS.LongTimeFormat = "tt";
  EXPECT_NO_THROW(FormatDateTime("c", T, FS));
}

// Parses with the default settings, where dates follow yyyy-mm-dd. Blanks around the text are
// skipped, and seconds or the whole date may be left out (a bare time lands on day 0). Fractions
// keep only milliseconds: .5 is 500 and .123456 is 123. am or pm may follow in any case, with or
// without a space, and 12 am is midnight. A two-digit year of 16 reads as 2016, and a missing year
// takes the current one.
TEST(StrToDateTimeTest, AcceptedTexts) {
  int CurrentYear, M, D;
  // The current year is needed for the row 04-25, whose text gives no year.
  DecodeDate(Date(), CurrentYear, M, D);
  struct Case {
    const char* Text;
    TDateTime Expected;
  } Cases[] = {
      {"2016-04-25 13:45:10", At(2016, 4, 25, 13, 45, 10)},
      {"2016-04-25", At(2016, 4, 25)},
      {"  2016-4-5   1:02  ", At(2016, 4, 5, 1, 2)},
      {"2016-04-25 13:45", At(2016, 4, 25, 13, 45)},
      {"2016-04-25 13:45:10.5", At(2016, 4, 25, 13, 45, 10, 500)},
      {"2016-04-25 13:45:10.123456", At(2016, 4, 25, 13, 45, 10, 123)},
      {"2016-04-25 1:45:10 PM", At(2016, 4, 25, 13, 45, 10)},
      {"2016-04-25 12:00 am", At(2016, 4, 25, 0, 0)},
      {"2016-04-25 12:30pm", At(2016, 4, 25, 12, 30)},
      {"13:45:10", EncodeTime(13, 45, 10, 0)},
      {"1899-12-29 06:00", -1.25},
      {"16-04-25", At(2016, 4, 25)},
      {"04-25", At(CurrentYear, 4, 25)},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(StrToDateTime(C.Text), C.Expected) << C.Text;
    TDateTime V = 0;
    // The Try form accepts every text the throwing form accepts; its value is not compared here.
    EXPECT_TRUE(TryStrToDateTime(C.Text, V)) << C.Text;
  }

  // Day-first settings with '/' between date fields, '.' between time fields and ',' before the
  // fraction, so ,25 of a second is 250 ms.
  TFormatSettings DMY;
  DMY.ShortDateFormat = "dd/mm/yyyy";
  DMY.DateSeparator = '/';
  DMY.TimeSeparator = '.';
  DMY.DecimalSeparator = ',';
  EXPECT_EQ(StrToDateTime("25/04/2016 13.45.10,25", DMY), At(2016, 4, 25, 13, 45, 10, 250));
  // Fields may be shorter than the format's dd and mm, so 5/4/2016 is 5 April.
  EXPECT_EQ(StrToDate("5/4/2016", DMY), At(2016, 4, 5));
  // StrToTime uses the settings' time separator, so 13.45 is 13:45.
  EXPECT_EQ(StrToTime("13.45", DMY), EncodeTime(13, 45, 0, 0));
  EXPECT_EQ(StrToDate("2016-04-25"), At(2016, 4, 25));
  // StrToTime trims surrounding blanks the same way StrToDateTime does.
  EXPECT_EQ(StrToTime(" 7:05 "), EncodeTime(7, 5, 0, 0));
}

// Both forms refuse every text here, and the message quotes the input. The texts include a '/' or
// a T where the defaults expect '-' or a blank, a dot with no fraction digits, PM after hour 13,
// AM after hour 0, a year with five or eleven digits, a fourth date field, and an hour with no
// minutes.
TEST(StrToDateTimeTest, RejectedTextsWithTheirMessages) {
  const char* Bad[] = {"",
                       "abc",
                       "2016-02-30",
                       "2016-04-25 25:00",
                       "2016-04-25 13:60",
                       "2016/04/25",
                       "2016-04-25x",
                       "2016-04-25T13:45:10",
                       "2016-04-25 13:45:10.",
                       "2016-04-25 13:45 PM",
                       "2016-04-25 0:30 AM",
                       "2016-04-25 13:45:10 XM",
                       "99999-01-01",
                       "2016-04-25-01",
                       "12345678901-01-01",
                       "2016-04-25 13"};
  for (const char* T : Bad) {
    TDateTime V = 7;
    EXPECT_FALSE(TryStrToDateTime(T, V)) << T;
    // V keeps 7, so a failed parse writes nothing.
    EXPECT_EQ(V, 7) << T;
    try {
      StrToDateTime(T);
      ADD_FAILURE() << "no error for " << T;
    } catch (const EConvertError& E) {
      // The message embeds the text as given, inside single quotes.
      EXPECT_EQ(E.GetMessage(), String("'") + T + "' is not a valid date and time");
    }
  }
  // StrToDate refuses a text that carries a time, StrToTime refuses one that carries a date, and
  // 24:00 is past the last valid hour.
  struct Case {
    const char* Text;
    bool Date;  // StrToDate, else StrToTime
    const char* Message;
  } Cases[] = {
      {"2016-04-25 13:45", true, "'2016-04-25 13:45' is not a valid date"},
      {"13:45", true, "'13:45' is not a valid date"},
      {"2016-04-25", false, "'2016-04-25' is not a valid time"},
      {"24:00", false, "'24:00' is not a valid time"},
  };
  for (const Case& C : Cases) {
    try {
      if (C.Date)
        StrToDate(C.Text);
      else
        StrToTime(C.Text);
      ADD_FAILURE() << "no error for " << C.Text;
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.GetMessage(), C.Message);
    }
  }
}

// White space around a date, a time and between them is skipped; a NUL or another control byte is
// no blank, wherever it stands (a record's date and time with a NUL in them is not read).
TEST(StrToDateTimeTest, WhiteSpaceIsSkippedAndNoOtherControlByte) {
  using std::string_literals::operator""s;
  const TDateTime Expected = At(6611, 10, 30, 2, 33, 23);
  // Text is a std::string built with the s suffix so embedded NULs stay part of it; a plain
  // literal turned into a string would end at the first NUL.
  struct Case {
    std::string Text;
    bool Ok;
  } Cases[] = {
      {" \t6611-10-30 \t\v\f 02:33:23\r\n", true}, {"6611-10-30\0 02:33:23"s, false},
      {"6611-10-30 \0 02:33:23"s, false},          {"\0006611-10-30 02:33:23"s, false},
      {"6611-10-30 02:33:23\0"s, false},           {"6611-10-30 02:33:23 \0\0\0"s, false},
      {"6611-10-30\x01 02:33:23", false},          {"6611-10-30 02:33:23\x1F", false},
  };
  for (const Case& C : Cases) {
    TDateTime V = 7;
    // PrintToString escapes control bytes, so the failing text shows where its NUL sits.
    EXPECT_EQ(TryStrToDateTime(C.Text, V), C.Ok) << ::testing::PrintToString(C.Text);
    // On success V takes the parsed value; on failure it keeps 7.
    EXPECT_EQ(V, C.Ok ? Expected : 7) << ::testing::PrintToString(C.Text);
  }
  TDateTime V = 7;
  // The date-only and time-only readers refuse a NUL at the end or the start in the same way.
  EXPECT_FALSE(TryStrToDate("2016-04-25\0"s, V, FormatSettings()));
  EXPECT_FALSE(TryStrToTime("\00013:45:10"s, V, FormatSettings()));
}

// Random dates and times with a byte that is neither white space nor text put in anywhere are
// rejected; with white space put around them they read as without it. A failure prints its case
// on one line.
TEST(StrToDateTimeTest, AControlByteAnywhereMakesADateUnreadable) {
  zeltest::TSeededRandom Random(4102);
  // Bytes below 0x20 other than tab, LF, VT, FF and CR, plus 0x7F; the excluded ones count as
  // white space and are skipped.
  const char Controls[] = {'\0', '\x01', '\x08', '\x0E', '\x1B', '\x1F', '\x7F'};
  // Pads a number below 10 with one leading zero, so 7 becomes 07.
  auto Two = [](unsigned N) { return (N < 10 ? "0" : "") + std::to_string(N); };
  for (int Trial = 0; Trial < 2000; ++Trial) {
    // Years fall in 1900..9899 and days in 1..28, so every generated date exists whatever the
    // month.
    const String Text = std::to_string(1900 + Random.Next() % 8000) + "-" +
                        Two(1 + Random.Next() % 12) + "-" + Two(1 + Random.Next() % 28) + " " +
                        Two(Random.Next() % 24) + ":" + Two(Random.Next() % 60) + ":" +
                        Two(Random.Next() % 60);
    // Any position from before the first character to after the last, hence size plus one choices.
    const std::size_t At = Random.Next() % (Text.size() + 1);
    const char Byte = Controls[Random.Next() % std::size(Controls)];
    String Damaged = Text;
    Damaged.insert(At, 1, Byte);
    String Padded = Text;
    // Puts a tab and a blank before the single blank between date and time, then adds blanks at
    // both ends.
    Padded.insert(Text.find(' '), "\t ");
    Padded = " \t" + Padded + "\r\n";
    // Names the trial, the clean text, the byte's numeric value and where it went, all on one
    // line.
    const String Replay = "trial " + std::to_string(Trial) + ": \"" + Text + "\" with byte " +
                          std::to_string(static_cast<unsigned char>(Byte)) + " at " +
                          std::to_string(At);
    TDateTime V = 0, W = 0;
    // The clean text must parse; otherwise the remaining checks of the trial mean nothing, so the
    // test stops.
    ASSERT_TRUE(TryStrToDateTime(Text, V)) << Replay;
    EXPECT_FALSE(TryStrToDateTime(Damaged, W)) << Replay;
    ASSERT_TRUE(TryStrToDateTime(Padded, W)) << Replay;
    // Padding alone must leave the parsed value unchanged.
    EXPECT_EQ(W, V) << Replay;
  }
}
