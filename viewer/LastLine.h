// A session file's last line without its line end: whether a load leaves it out as a line a
// program may still be writing. A viewer cannot see whether a program still holds the file open,
// so time decides; what the line holds only makes the wait longer.
//
// The rule:
// - Left out while it may be written: while the file was last written less than a window W ago,
//   an unended last line is left out, and the load says when it will load: in Wait whole
//   seconds, rounded up, so that a load that much later takes it (unless the file is written
//   again meanwhile).
// - W is twice the longest time between two neighbouring records of the file (by their date and
//   time fields), kept between 10 s and 5 minutes; with fewer than two records to go by, 2
//   minutes (a logger writing a record a minute through a small buffer leaves a part of its
//   record in the file until the next one pushes it out).
// - A line that shows a cut (LastLineShowsCut) keeps twice that window, so no window is longer
//   than 10 minutes: a file left alone longer is finished.
// - A file whose time lies ahead of the clock counts its age from that time; more than 10
//   minutes ahead it tells no age (a clock set wrong), and the line loads.
// - Past the window the line is a record like any other.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/SysUtils.h"
#include "platform/Types.h"

namespace zel {

// The window's bounds, in seconds.
inline constexpr int ShortestLastLineWindow = 10;
inline constexpr int LongestPaceWindow = 300;   // from the records' pace
inline constexpr int FirstRecordWindow = 120;   // with nothing to go by
inline constexpr int LongestLastLineWindow = 600;

// The longest time between neighbouring records, given their times in file order.
class TRecordPace {
 public:
  void Add(TDateTime When);
  // Milliseconds; -1 before two records were given. A time earlier than the one before it (a
  // clock set back) gives no gap.
  Int64 GetLongestGapMs() const { return FLongestMs; }

 private:
  bool FAny = false;
  TDateTime FLast = 0;
  Int64 FLongestMs = -1;
};

// Whether an unended last line shows a cut: it ends inside a character; or, a record
// (IsRecord: not the title), its last field does not end in a digit (a sample or a time cut
// short: "", "-", "3.", "1e-", "13:45:") or it has fewer fields than the record before it
// (FieldsBefore; -1 for none).
bool LastLineShowsCut(std::string_view Line, bool IsRecord, int FieldsBefore);

// What the rule goes by.
struct TLastLineFacts {
  Int64 NowNs = 0;       // the clock, in nanoseconds since 1970-01-01 UTC
  Int64 ModifiedNs = 0;  // the file's last write, the same way
  Int64 LongestGapMs = -1;  // TRecordPace's
  bool ShowsCut = false;
};

struct TLastLineVerdict {
  bool LeftOut = false;
  int Window = 0;  // W, in seconds
  int Wait = 0;    // when left out: the whole seconds until it loads, rounded up
  double Age = 0;  // the seconds since the file was written (below 0: its time lies ahead)
};

TLastLineVerdict JudgeLastLine(const TLastLineFacts& Facts);

// A clock in nanoseconds since 1970-01-01 UTC; the system's real-time clock.
using TClock = std::function<Int64()>;
Int64 SystemClockNs();

}  // namespace zel
